#pragma once
// The one road to the back end's REST API. Paths are relative to the API base
// ("auth/login"); every call completes on the event loop with an ApiResponse
// and never fails: a transport failure, a time-out or a body that is not JSON
// is status 500 with the failure's text.
//
// ApiService holds no state; make one where it is needed and drop it. A
// request outlives the object that started it. When a context object is
// given, the callback is skipped once that object is gone.

#include "api_response.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QObject;
class QNetworkAccessManager;

namespace app {

class ApiService {
public:
    using Json = nlohmann::ordered_json;
    using Callback = std::function<void(const ApiResponse&)>;
    // A query value is a text or a list of texts (one pair per element).
    using QueryValue = std::variant<QString, QStringList>;
    using QueryParams = QList<QPair<QString, QueryValue>>;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct GetOptions {
        // When given they replace any query written into the path.
        std::optional<QueryParams> queryParams{};
        // The answer is a JSON list: a 401 does not sign out.
        bool bodyIsList = false;
        // A 200 answer is handed over as its bytes (UTF-8) instead of
        // decoded (ApiResponse::rawBody), for readers of large lists.
        bool keepRawBody = false;
    };

    struct PostOptions {
        // Set only by requests made while signing out: their 401 answers do
        // not sign out again.
        bool weAreInLogoutSystem = false;
        // Sent as "Idempotency-Key" when not empty: a receiver that has seen
        // the key answers with what it made the first time, so a repeat
        // after a lost answer makes nothing new.
        QString idempotencyKey{};
        // Sent in place of the stored token (a token being checked before it
        // is stored); its 401 never signs the stored user out.
        std::optional<QString> bearerToken{};
        // A 401 "Unauthenticated." is left to the caller: no sign-out.
        bool keepSignInOn401 = false;
        // A 200 answer is handed over as its bytes (UTF-8) instead of
        // decoded (ApiResponse::rawBody), for readers of large pages.
        bool keepRawBody = false;
    };

    explicit ApiService(QObject* context = nullptr);

    // This object's requests go to the back end in every local-network mode
    // (uploads and downloads of this till's own data, the cloud sync).
    ApiService& skipLanDiversion() {
        skipLan_ = true;
        return *this;
    }
    // The same, only while this till is the serving till: its own offline
    // uploads and downloads are for the back end, not for its local API.
    ApiService& skipLanDiversionWhenServing() {
        skipLanWhenServing_ = true;
        return *this;
    }

    void get(const QString& path, Callback done);
    void get(const QString& path, Callback done, GetOptions options);
    // Without a body the JSON null is sent. weAreInLogoutSystem is set only by
    // requests made while signing out: their 401 answers do not sign out again.
    void post(const QString& path, Callback done, bool weAreInLogoutSystem = false);
    void post(const QString& path, const Json& body, Callback done, bool weAreInLogoutSystem = false);
    void post(const QString& path, const Json& body, Callback done, PostOptions options);
    void put(const QString& path, const Json& body, Callback done);
    void del(const QString& path, Callback done);
    void del(const QString& path, const Json& body, Callback done);

    // The headers of a cloud request, in the order they are sent.
    static Headers getHeaders();
    // The answer the decoding road makes of a body's UTF-8 bytes, for a
    // reader of a raw body that leaves the body to the general reader.
    static ApiResponse decodedAnswer(int statusCode, const QByteArray& utf8Body);

    // Started (not awaited) when an answer says the sign-in has expired: a 401
    // whose "message" is "Unauthenticated.", to a request that carried the
    // token stored now (an answer to an earlier sign-in's token never signs
    // out the present one). Wired by start-up to the sign-out.
    static void setUnauthenticatedHandler(std::function<void()> handler);
    // Run on a later turn after a back-end request is answered with a 2xx:
    // the back end answers again (set by the upload of queued work).
    static void setAnsweredHandler(std::function<void()> handler);
    // Another such handler, kept while its owner lives.
    static void addAnsweredHandler(QObject* owner, std::function<void()> handler);

    // The latest back-end request that ended heard no answer at all
    // (refused, cut off, timed out): a start-up step that has what it needs
    // saved on this computer uses that instead of waiting as long again.
    static bool isBackEndSilent();

    // A request that receives nothing for this long ends as status 500.
    static void setRequestTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds requestTimeout();
    static constexpr std::chrono::milliseconds kDefaultRequestTimeout{60000};

    // The one network access manager of the application.
    static QNetworkAccessManager* networkAccessManager();

    // A request as the local-network diversion sees it.
    struct Diverted {
        QString method;  // "GET", "POST", "PUT" or "DELETE"
        QString path;    // as given, with any query written into it
        std::optional<QByteArray> body;  // the JSON text sent, if any
        std::optional<QueryParams> queryParams{};
        QByteArray idempotencyKey{};
        bool skipWhenServing = false;  // skipLanDiversionWhenServing()
    };
    // True when it took the request: it then calls `deliver` once.
    using Diversion = std::function<bool(const Diverted& request, const Callback& deliver)>;
    // Asked first by every request not marked skipLanDiversion(). The local
    // network's router sets it when it is made; until then every request
    // takes the cloud road, as in cloud mode.
    static void setDiversion(Diversion diversion);

private:
    enum class Method { get, post, put, del };
    struct Request;
    void request(Request r);

    QPointer<QObject> context_;
    bool hasContext_ = false;
    bool skipLan_ = false;
    bool skipLanWhenServing_ = false;
};

}  // namespace app
