#pragma once
// A loopback fake of the cloud platform: the sign-in endpoints (custom
// token, account look-up, token refresh) and the document store (get,
// commit, structured queries), with documents kept in memory as typed
// fields. Built on FakeBackend, so every request is recorded.

#include "fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace testsupport {

class FakeCloud : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* kApiKey = "test-api-key";
    static constexpr const char* kProjectId = "tavu-test";

    explicit FakeCloud(QObject* parent = nullptr);
    bool start(quint16 port = 0);
    FakeBackend& backend() { return backend_; }
    const FakeBackend& backend() const { return backend_; }
    // Accounts, tokens and documents, to keep them across a restart.
    Json state() const;
    void restoreState(const Json& state);

    QString authEndpoint() const { return backend_.origin() + "/identitytoolkit/v1"; }
    QString tokenEndpoint() const { return backend_.origin() + "/securetoken/v1"; }
    QString documentsEndpoint() const { return backend_.origin() + "/firestore/v1"; }
    // Paths of the recorded requests.
    static QString signInPath() { return "/identitytoolkit/v1/accounts:signInWithCustomToken"; }
    static QString lookupPath() { return "/identitytoolkit/v1/accounts:lookup"; }
    static QString refreshPath() { return "/securetoken/v1/token"; }
    // Requests that reached the document store.
    QList<RecordedRequest> documentRequests() const;

    // Accounts. `profile` may carry "email", "displayName", "phoneNumber".
    void addCustomToken(const QString& token, const QString& uid, const Json& profile = Json::object());
    void setProfile(const QString& uid, const Json& profile);
    void deleteAccount(const QString& uid);  // its tokens stop working
    // Lifetimes (seconds) of id tokens given at sign-in and at refresh.
    void setIdTokenLifetimes(int atSignIn, int atRefresh);
    QString lastIssuedIdToken() const { return lastIdToken_; }
    // The user of a valid, unexpired id token (for the other fakes of the
    // platform, such as FakeStorage).
    std::optional<QString> uidOfIdToken(const QString& idToken) const { return validUid(idToken); }
    // Reads of the store without a valid id token are refused (403).
    void setRequireSignIn(bool on) { requireSignIn_ = on; }
    // An outage of the document store: every request is answered 503
    // UNAVAILABLE until it is switched off.
    void setDocumentsUnavailable(bool on) { documentsUnavailable_ = on; }

    // Documents by relative path ("search_history/abc"), typed fields.
    void putDocument(const QString& path, const Json& fields);
    std::optional<Json> documentFields(const QString& path) const;
    QStringList documentPaths() const;

private:
    struct Account {
        Json profile = Json::object();
        bool deleted = false;
    };
    struct IdToken {
        QString uid;
        qint64 expiresAtMs = 0;
    };
    struct Document {
        Json fields = Json::object();
        QString createTime, updateTime;
    };

    CannedResponse signIn(const RecordedRequest& r);
    CannedResponse lookup(const RecordedRequest& r);
    CannedResponse refresh(const RecordedRequest& r);
    CannedResponse documents(const RecordedRequest& r);
    CannedResponse commit(const RecordedRequest& r);
    CannedResponse runQuery(const QString& parent, const RecordedRequest& r);
    QString issueIdToken(const QString& uid, int lifetime);
    std::optional<QString> validUid(const QString& idToken) const;
    Json documentJson(const QString& path, const Document& d) const;
    QString namePrefix() const;

    FakeBackend backend_;
    QHash<QString, QString> customTokens_;   // token -> uid
    QHash<QString, Account> accounts_;
    QHash<QString, IdToken> idTokens_;
    QHash<QString, QString> refreshTokens_;  // token -> uid
    int signInLifetime_ = 3600, refreshLifetime_ = 3600;
    int issued_ = 0;
    QString lastIdToken_;
    bool requireSignIn_ = false;
    bool documentsUnavailable_ = false;
    std::map<QString, Document> docs_;
};

}  // namespace testsupport
