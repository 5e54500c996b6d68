/*
 * Turns each call into an HTTP exchange and hands the outcome to the caller's callback as an
 * ApiResponse. The public verbs only fill a Request; request() then offers it to the local-network
 * diversion and, if that declines, builds the network request, starts an inactivity timer and
 * decodes the reply once it finishes. A reply passes through decodeBody, parseBody and answerOf,
 * unless the caller asked for the raw bytes of a 200. The handlers, the diversion, the time-out
 * and the record of a silent back end are statics shared by all ApiService objects without a lock,
 * so they belong to one thread.
 */
#include "api_service.h"

#include "app_settings.h"
#include "embedding/json_values.h"
#include "prefs_service.h"
#include "requests_in_flight.h"
#include "text_service.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDebug>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <vector>

namespace app {
namespace {

// The static sits inside a function so that it is built on first use, whatever the start-up order.
// The returned reference serves both to read the handler and to replace it.
std::function<void()>& unauthenticatedHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& answeredHandler() {
    static std::function<void()> handler;
    return handler;
}

// The QPointer turns null when its owner is destroyed, so an owner needs no call to unregister.
// The dead entry stays in the list until runAnsweredHandlers() sweeps it out.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& ownedAnsweredHandlers() {
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> handlers;
    return handlers;
}

// Asked before a run is scheduled, so no timer is posted when nobody listens. Entries whose owner
// is gone do not count.
bool anyAnsweredHandler() {
    if (answeredHandler()) return true;
    for (const auto& [owner, handler] : ownedAnsweredHandlers())
        if (owner) return true;
    return false;
}

void runAnsweredHandlers() {
    if (auto& handler = answeredHandler()) handler();
    auto& owned = ownedAnsweredHandlers();
    std::erase_if(owned, [](const auto& entry) { return entry.first.isNull(); });
    const auto now = owned;  // a handler may add another
    // The owner is tested again although dead entries were just erased: a handler run earlier in
    // this round may have destroyed the owner of a later one.
    for (const auto& [owner, handler] : now)
        if (owner) handler();
}

// The back end (by its base address) whose latest request that ended heard
// no answer at all; empty once one is heard.
QString& silence() {
    static QString silent;
    return silent;
}

std::chrono::milliseconds& timeoutSetting() {
    static std::chrono::milliseconds timeout = ApiService::kDefaultRequestTimeout;
    return timeout;
}

// A list repeats its key: "ids" with "1" and "2", then "q" with "a b", gives
// "ids=1&ids=2&q=a%20b". An empty list adds no pair at all. Keys and values are percent-encoded
// one by one, so an "&" or "=" inside them cannot split a pair.
QString encodeQuery(const ApiService::QueryParams& params) {
    QStringList pairs;
    auto add = [&pairs](const QString& key, const QString& value) {
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    };
    for (const auto& [key, value] : params) {
        if (const auto* text = std::get_if<QString>(&value)) {
            add(key, *text);
        } else {
            for (const QString& element : std::get<QStringList>(value)) add(key, element);
        }
    }
    return pairs.join('&');
}

// The parameter name is matched without regard to case, and the value loses its quotes but keeps
// its case: for text/html; Charset="ISO-8859-1" the result is ISO-8859-1. Empty when no charset is
// named.
QByteArray charsetOf(const QByteArray& contentType) {
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset=")) {
            QByteArray name = p.mid(8).trimmed();
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) name = name.mid(1, name.size() - 2);
            return name;
        }
    }
    return {};
}

// The charset the content type names; a JSON type without one is UTF-8 (as
// JSON on the wire always is), anything else Latin-1.
QString decodeBody(const QByteArray& raw, const QByteArray& contentType) {
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) return decoder.decode(raw);
    }
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    // A charset that is named but unknown to the decoder also gets here. Its name is not empty, so
    // it skips Latin-1 and the body is read as UTF-8.
    if (charset.isEmpty() && !type.contains("json")) return QString::fromLatin1(raw);
    return QString::fromUtf8(raw);
}

// The body in UTF-8, decoded as decodeBody does; UTF-8 itself is passed on
// as it came (the reader checks it).
QByteArray utf8Body(QByteArray raw, const QByteArray& contentType) {
    const QByteArray charset = charsetOf(contentType).toLower();
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    // Returning the bytes untouched spares a large body two conversions. It also keeps malformed
    // sequences visible to the reader, where decoding would have put replacement characters in
    // their place.
    if (charset == "utf-8" || charset == "utf8" || (charset.isEmpty() && type.contains("json"))) return raw;
    return decodeBody(raw, contentType).toUtf8();
}

// Holds one of three outcomes: empty is true for a blank body, json is set for a parsed one, and
// with neither the parse failed and error says why.
struct Parsed {
    bool empty = true;
    std::shared_ptr<nlohmann::ordered_json> json;  // set when the body is JSON
    QString error;
};

Parsed parseBody(const QString& text) {
    Parsed p;
    if (text.trimmed().isEmpty()) return p;
    p.empty = false;
    const std::string utf8 = text.toStdString();
    // Asked before parsing, so a body that is nested too deeply is never built into a tree.
    if (embedding::jsonNestedDeeperThan(utf8)) {
        p.error = QStringLiteral("answer nested too deeply");
        return p;
    }
    try {
        p.json = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::parse(utf8));
    } catch (const nlohmann::ordered_json::exception& e) {
        QString what = QString::fromUtf8(e.what());
        if (what.startsWith('[')) what = what.mid(what.indexOf(']') + 1).trimmed();
        p.error = what;
    }
    return p;
}

// A decoded body's answer: a failure for a body that is not JSON.
ApiResponse answerOf(int statusCode, Parsed body) {
    if (!body.empty && !body.json) {
        qDebug().noquote() << "An answer could not be decoded:" << body.error;
        return ApiResponse::unreadableBody(body.error);
    }
    // A blank body arrives here with a null json pointer and is not a failure in itself; the
    // status code goes along to describe the answer.
    auto response = ApiResponse::fromValues(statusCode, std::nullopt, std::move(body.json));
    return response ? *response : ApiResponse::failure(QStringLiteral("The answer's \"message\" is not a text"));
}

// Writes compact JSON. The replace handler puts a replacement character where a string holds
// invalid UTF-8; with the default handler dump() would throw.
QByteArray encodeJson(const nlohmann::ordered_json& body) {
    return QByteArray::fromStdString(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// A POST body that can be read once. Qt resends a request by itself when a
// kept-alive connection closes before the answer, also a POST that the
// receiver may already have acted on; it must rewind the body to do so, and
// this body refuses once any of it was read, so the request fails instead
// and the caller decides whether to repeat it.
class OneShotBody : public QIODevice {
public:
    // Unbuffered matters for read_: with a buffer QIODevice would read ahead, and bytes that were
    // never handed out would count as read.
    OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return bytes_.size(); }
    // Moving back once anything was read would send those bytes again.
    bool seek(qint64 pos) override {
        // Before the first read read_ is 0, so seek(0) passes. After 10 bytes have gone out
        // seek(0) fails, while seek(10) is still allowed.
        if (pos < read_) return false;
        return QIODevice::seek(pos);
    }
    bool reset() override { return read_ == 0 && QIODevice::reset(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 from = pos();
        // Clamped to what is left: with a body of 10 bytes, position 8 and room for 16, 2 bytes
        // are copied. At the end the count is 0.
        const qint64 n = std::max<qint64>(0, std::min(maxSize, qint64(bytes_.size()) - from));
        std::memcpy(data, bytes_.constData() + from, size_t(n));
        read_ = std::max(read_, from + n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 read_ = 0;  // the furthest byte handed out
};

// Looked up at each call and not kept here, so request() can compare the token it sent with the
// one stored when the answer arrives.
std::optional<QString> storedToken() { return PrefsService::getString("server_access_token"); }

ApiService::Diversion& diversionSetting() {
    static ApiService::Diversion diversion;
    return diversion;
}

// The names must stay in the order of ApiService::Method, because the enumerator's value is the
// index: del is 3 and gives "DELETE".
const char* methodName(int m) {
    static const char* names[] = {"GET", "POST", "PUT", "DELETE"};
    return names[m];
}

}  // namespace

// Everything request() needs, so that the verbs share one road. An unset body means none is sent,
// and unset queryParams leave a query written into the path alone.
struct ApiService::Request {
    Method method = Method::get;
    QString path;
    bool logout = false;
    bool bodyIsList = false;
    std::optional<QString> bearerToken;
    QByteArray idempotencyKey;
    bool keepRawBody = false;
    std::optional<QByteArray> body;
    std::optional<QueryParams> queryParams;
    Callback done;
};

// hasContext_ remembers whether a context was given at all. A null context_ alone could not tell
// "none given" from "given and since destroyed", and only the second suppresses the callback.
ApiService::ApiService(QObject* context) : context_(context), hasContext_(context != nullptr) {}

void ApiService::get(const QString& path, Callback done) { get(path, std::move(done), GetOptions()); }

void ApiService::get(const QString& path, Callback done, GetOptions options) {
    Request r;
    r.method = Method::get;
    r.path = path;
    r.bodyIsList = options.bodyIsList;
    r.keepRawBody = options.keepRawBody;
    r.queryParams = std::move(options.queryParams);
    r.done = std::move(done);
    request(std::move(r));
}

void ApiService::post(const QString& path, Callback done, bool weAreInLogoutSystem) {
    post(path, nlohmann::ordered_json(), std::move(done), weAreInLogoutSystem);
}

void ApiService::post(const QString& path, const Json& body, Callback done, bool weAreInLogoutSystem) {
    // The braces fill PostOptions by position, the flag first and then an empty key, so the order
    // of its members matters here.
    post(path, body, std::move(done), PostOptions{weAreInLogoutSystem, {}});
}

void ApiService::post(const QString& path, const Json& body, Callback done, PostOptions options) {
    Request r;
    r.method = Method::post;
    r.path = path;
    // Both options come down to the same flag, because each asks only that a 401 does not start
    // the sign-out.
    r.logout = options.weAreInLogoutSystem || options.keepSignInOn401;
    r.bearerToken = std::move(options.bearerToken);
    r.idempotencyKey = options.idempotencyKey.toUtf8();
    r.keepRawBody = options.keepRawBody;
    r.body = encodeJson(body);
    r.done = std::move(done);
    request(std::move(r));
}

void ApiService::put(const QString& path, const Json& body, Callback done) {
    Request r;
    r.method = Method::put;
    r.path = path;
    r.body = encodeJson(body);
    r.done = std::move(done);
    request(std::move(r));
}

void ApiService::del(const QString& path, Callback done) {
    Request r;
    r.method = Method::del;
    r.path = path;
    r.done = std::move(done);
    request(std::move(r));
}

void ApiService::del(const QString& path, const Json& body, Callback done) {
    Request r;
    r.method = Method::del;
    r.path = path;
    r.body = encodeJson(body);
    r.done = std::move(done);
    request(std::move(r));
}

// Without a stored token the authorization header is still sent, with the text "null" in the
// token's place.
ApiService::Headers ApiService::getHeaders() {
    const std::optional<QString> token = storedToken();
    return {
        {"accept", "application/json"},
        {"authorization", "Bearer " + (token ? token->toUtf8() : QByteArray("null"))},
        {"lang", "en"},
        {"Content-Type", "application/json; charset=UTF-8"},
    };
}

void ApiService::setUnauthenticatedHandler(std::function<void()> handler) {
    unauthenticatedHandler() = std::move(handler);
}

void ApiService::setAnsweredHandler(std::function<void()> handler) { answeredHandler() = std::move(handler); }

// A null owner counts as one already gone, so its handler would never run.
void ApiService::addAnsweredHandler(QObject* owner, std::function<void()> handler) {
    ownedAnsweredHandlers().emplace_back(QPointer<QObject>(owner), std::move(handler));
}

// Replaces the previous diversion. An empty function removes it, and requests then go straight to
// the cloud road.
void ApiService::setDiversion(Diversion diversion) { diversionSetting() = std::move(diversion); }

// Applies to requests started from now on; those under way keep the interval their timer was
// given.
void ApiService::setRequestTimeout(std::chrono::milliseconds timeout) { timeoutSetting() = timeout; }

std::chrono::milliseconds ApiService::requestTimeout() { return timeoutSetting(); }

// The application object owns the manager and deletes it. The QPointer then turns null, so a later
// call makes a new manager instead of returning a dangling pointer.
QNetworkAccessManager* ApiService::networkAccessManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

void ApiService::request(Request r) {
    // A keyed write is in flight from here until its answer has been
    // handled (or the request is gone without one).
    std::shared_ptr<RequestsInFlight::Mark> flight;
    if (!r.idempotencyKey.isEmpty()) flight = RequestsInFlight::send(QString::fromUtf8(r.idempotencyKey));
    // The callback is skipped once the caller's context is gone.
    auto deliver = [done = std::move(r.done), context = context_, hasContext = hasContext_,
                    flight](const ApiResponse& response) {
        // Without a context the callback runs whenever the answer comes.
        if (!hasContext || context)
            if (done) done(response);
        // Ended after the callback, so code called from it still finds the keyed write in flight.
        // This also happens when the callback was skipped.
        if (flight) flight->end();
    };
    // Answers never arrive inside the call that asked.
    auto deliverLater = [deliver](const ApiResponse& response) {
        QTimer::singleShot(0, QCoreApplication::instance(), [deliver, response] { deliver(response); });
    };

    // skipLan_ bypasses the diversion here, while skipLanWhenServing_ is only passed along for the
    // diversion to weigh.
    if (!skipLan_ && diversionSetting()) {
        const Diverted diverted{QString::fromLatin1(methodName(int(r.method))), r.path, r.body, r.queryParams,
                                r.idempotencyKey, skipLanWhenServing_};
        auto deliverMarked = [deliver](const ApiResponse& response) {
            ApiResponse marked = response;
            deliver(marked.markFromShopFloor());
        };
        // A diversion that returns false must not have called deliver, or the callback would run
        // twice. The request goes on unharmed in that case, since Diverted holds copies of its
        // fields.
        if (diversionSetting()(diverted, deliverMarked)) return;
    }

    // Plain joining of texts: the base ends with a slash, as AppSettings::load() sees to, so the
    // path should start without one.
    QUrl url(AppSettings::current().apiBaseUrl + r.path);
    if (!url.isValid()) {
        deliverLater(ApiResponse::failure(url.errorString()));
        return;
    }
    // An empty parameter list passes a null string, which removes the query together with its "?".
    // The encoded text is already percent-encoded, hence StrictMode.
    if (r.queryParams) url.setQuery(r.queryParams->isEmpty() ? QString() : encodeQuery(*r.queryParams), QUrl::StrictMode);

    QNetworkRequest req(url);
    // The token this request carries: a 401 signs out only while it is still
    // the stored one.
    const std::optional<QString> sentToken = r.bearerToken ? r.bearerToken : storedToken();
    for (const auto& [name, value] : getHeaders()) req.setRawHeader(name, value);
    // Has to follow the loop above: setRawHeader replaces the value of the same name, so the given
    // token takes the place of the stored one.
    if (r.bearerToken) req.setRawHeader("authorization", "Bearer " + r.bearerToken->toUtf8());
    if (!r.idempotencyKey.isEmpty()) req.setRawHeader("Idempotency-Key", r.idempotencyKey);

    QNetworkAccessManager* nam = networkAccessManager();
    QNetworkReply* reply = nullptr;
    switch (r.method) {
    case Method::get: reply = nam->get(req); break;
    case Method::post: {
        const QByteArray bytes = r.body.value_or("null");
        req.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        auto* body = new OneShotBody(bytes, nullptr);
        reply = nam->post(req, body);
        // The body must live as long as the upload, but the reply that is to own it exists only
        // once post() has returned.
        body->setParent(reply);
        break;
    }
    // PUT and DELETE give Qt the plain bytes, which it can rewind and send again by itself; only
    // POST goes through OneShotBody.
    case Method::put: reply = nam->put(req, r.body.value_or("null")); break;
    case Method::del:
        // deleteResource() cannot carry a body, so a DELETE with one goes out as a custom request.
        reply = r.body ? nam->sendCustomRequest(req, "DELETE", *r.body) : nam->deleteResource(req);
        break;
    }

    // A request that hears nothing for the time-out is given up.
    const auto timeout = requestTimeout();
    // As a child of the reply the timer cannot outlive it.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(timeout);
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        // abort() leads to the finished signal, whose handler reads the flag, so the flag has to
        // be set first.
        reply->abort();
    });
    // start() on a running timer begins the interval anew, so the limit is on silence and not on
    // the whole duration. With 60000 ms, an answer that brings a piece every 30 seconds is never
    // cut off.
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, qOverload<>(&QTimer::start));
    timer->start();

    const bool bodyIsList = r.bodyIsList;
    const bool logout = r.logout;
    const bool keepRaw = r.keepRawBody;
    // The base address is taken when the request starts. If the settings are reloaded meanwhile,
    // silence is still recorded against the back end that was really asked.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, timer, timedOut, timeout, deliver, bodyIsList, logout, sentToken, keepRaw,
                      base = AppSettings::current().apiBaseUrl] {
        timer->stop();
        // Deletion waits for the event loop, so the reply can still be read in the rest of this
        // handler.
        reply->deleteLater();
        // Tested before the status, because a reply aborted in the middle of its body may already
        // carry one.
        if (*timedOut) {
            silence() = base;
            deliver(ApiResponse::unanswered(TextService::noAnswerWithin(timeout.count())));
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Any HTTP status clears the record, an error status too: the back end did answer.
        silence() = status.isValid() ? QString() : base;
        if (!status.isValid()) {
            // ContentReSendError is what Qt reports when it had to send the request again and
            // OneShotBody refused to be rewound.
            deliver(ApiResponse::unanswered(
                reply->error() == QNetworkReply::ContentReSendError
                    ? QStringLiteral("The connection closed before the answer arrived; the request was not repeated")
                    : reply->errorString()));
            return;
        }
        const int statusCode = status.toInt();
        // Only a plain 200 is handed over raw. Other statuses are decoded below, so that an
        // error's message can be read.
        if (keepRaw && statusCode == 200) {
            deliver(ApiResponse::undecoded(
                statusCode, std::make_shared<const QByteArray>(utf8Body(reply->readAll(), reply->rawHeader("Content-Type")))));
            return;
        }
        Parsed body = parseBody(decodeBody(reply->readAll(), reply->rawHeader("Content-Type")));

        // A 401 with a blank body skips this block and is delivered like any other answer.
        if (statusCode == 401 && !bodyIsList && !body.empty) {
            if (!body.json || !body.json->is_object()) {
                deliver(body.json ? ApiResponse::failure(QStringLiteral("Unexpected answer to a 401: not a JSON object"))
                                  : ApiResponse::unreadableBody(body.error));
                return;
            }
            auto message = body.json->find("message");
            // The type is checked before get<std::string>(), which would throw for a message that
            // is a number or an object.
            const bool expired = message != body.json->end() && message->is_string() &&
                                 message->get<std::string>() == "Unauthenticated.";
            if (expired && !logout && storedToken() == sentToken) {
                // Started before the answer is delivered, so the caller's callback runs after it.
                if (auto& handler = unauthenticatedHandler()) handler();
            }
        }

        deliver(answerOf(statusCode, std::move(body)));
        // Only the status counts here: a 2xx whose body could not be decoded still shows that the
        // back end answers.
        if (ApiResponse::successStatus(statusCode) && anyAnsweredHandler())
            QTimer::singleShot(0, qApp, [] { runAnsweredHandlers(); });
    });
}

// The recorded base must match the present one, so silence heard from one back end says nothing
// about another after the settings change.
bool ApiService::isBackEndSilent() {
    return !silence().isEmpty() && silence() == AppSettings::current().apiBaseUrl;
}

// Takes the same parseBody and answerOf steps as a reply from the network, but starts no sign-out
// and no answered handlers, whatever the status.
ApiResponse ApiService::decodedAnswer(int statusCode, const QByteArray& utf8Body) {
    return answerOf(statusCode, parseBody(QString::fromUtf8(utf8Body)));
}

}  // namespace app
