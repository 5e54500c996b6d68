#pragma once
// The cloud platform as the three cloud plug-ins share it: the options the
// application initialised it with, one network manager, and the signed-in
// session. There is one platform per messenger (per engine), so a new engine
// starts from what is stored on disk, as a restarted program would.

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

class QNetworkAccessManager;
namespace embedding { class BinaryMessenger; }

namespace cloud {

using Json = nlohmann::ordered_json;

struct CloudOptions {
    QString apiKey;
    QString projectId;
    QString authEndpoint = QStringLiteral("https://identitytoolkit.googleapis.com/v1");
    QString tokenEndpoint = QStringLiteral("https://securetoken.googleapis.com/v1");
    QString documentsEndpoint = QStringLiteral("https://firestore.googleapis.com/v1");
    QString storageEndpoint = QStringLiteral("https://firebasestorage.googleapis.com/v0");
    QString storageBucket;  // file storage is off without one
    int pollIntervalMs = 2000;  // document and query watches
    int timeoutMs = 30000;      // every request
};

// A failure as it crosses the channel: a short code ("not-found",
// "network-request-failed", ...) and a text for people. Never a token.
struct CloudError {
    std::string code;
    std::string message;
};

// One HTTP answer. status 0: no answer at all (network failure, time-out).
struct HttpAnswer {
    int status = 0;
    std::shared_ptr<const Json> body;  // null JSON when empty or not JSON
    QString networkError;
    bool ok() const { return status >= 200 && status < 300; }
    const Json& json() const;
};

class CloudSession;

class CloudPlatform : public QObject {
    Q_OBJECT
public:
    static CloudPlatform* forMessenger(embedding::BinaryMessenger* messenger);

    bool isInitialized() const { return initialized_; }
    const CloudOptions& options() const { return options_; }
    // A second call replaces the options; the stored session is read again
    // when the project changes.
    void initialize(const CloudOptions& options);
    CloudSession* session() const { return session_; }

    // `done` runs later on the event loop, exactly once.
    void send(const QByteArray& verb, const QUrl& url, const QByteArray& body, const QByteArray& contentType,
              const QString& bearer, std::function<void(const HttpAnswer&)> done);
    // The same with the whole "Authorization" value given (none when empty).
    void sendAuthorized(const QByteArray& verb, const QUrl& url, const QByteArray& body, const QByteArray& contentType,
                        const QByteArray& authorization, std::function<void(const HttpAnswer&)> done);

Q_SIGNALS:
    void initialized();

private:
    explicit CloudPlatform(QObject* parent);
    bool initialized_ = false;
    CloudOptions options_;
    // Made for the first request: the plug-ins are registered before the
    // window's first frame, and the platform sends nothing before it.
    QNetworkAccessManager* network_ = nullptr;
    CloudSession* session_;
};

}  // namespace cloud
