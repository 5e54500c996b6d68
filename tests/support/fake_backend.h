#pragma once
// A fake REST back end on a loopback port: routes answer with canned JSON,
// status codes and delays, and every request is recorded with its method,
// path, query, headers (in order) and parsed body.

#include "support/state_deadline.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <functional>

namespace testsupport {

struct RecordedRequest {
    QString method;
    QString path;     // as sent, without the query: "/api/v1/auth/login"
    QString apiPath;  // relative to "/api/v1/": "auth/login"
    QString rawQuery;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;  // in the order sent
    QByteArray body;
    nlohmann::ordered_json json;  // parsed body, discarded when it is not JSON
    bool bodyIsJson = false;
    // A repeat of an "Idempotency-Key" that an earlier request of the same
    // route made a record with: answered with that first answer, the route
    // not run again.
    bool replayed = false;

    QByteArray header(const QByteArray& name) const;  // case-insensitive
};

struct CannedResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;
    // The request was handled (a record made when the status is 2xx), but
    // its answer is lost: neverAnswer keeps the connection open and silent,
    // dropConnection closes it at once. A repeat with the same key gets the
    // answer.
    bool neverAnswer = false;
    bool dropConnection = false;
    // Kept back until releaseHeld(), which sends every answer held so far in
    // the order the requests came: a test decides when it comes, not a clock.
    bool held = false;

    static CannedResponse json(const nlohmann::ordered_json& j, int status = 200);
    static CannedResponse raw(const QByteArray& body, int status = 200, const QByteArray& contentType = "text/plain");
};

class FakeBackend : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<CannedResponse(const RecordedRequest&)>;

    explicit FakeBackend(QObject* parent = nullptr);
    ~FakeBackend() override;

    bool start(quint16 port = 0);  // 127.0.0.1; 0 picks a free port
    void stop() { server_.close(); }
    quint16 port() const;
    QString origin() const;   // "http://127.0.0.1:<port>"
    QString baseUrl() const;  // origin + "/api/v1/"

    // A path without a leading "/" is relative to "/api/v1/"; with one it is
    // the whole path. The query never takes part in matching.
    void on(const QString& method, const QString& path, CannedResponse response);
    void on(const QString& method, const QString& path, Handler handler);
    // The routes set with on(), as "METHOD /whole/path".
    QStringList routeKeys() const { return routes_.keys(); }
    // Answers for unknown routes (404 {"message":"Not found"} by default).
    void setFallback(Handler handler);

    // POST routes that create a record or move money (relative to
    // "/api/v1/", "*" standing for one path segment): a request to one of
    // them without an "Idempotency-Key" is answered 400 "Idempotency-Key
    // required" and reaches no handler. The table of this file by default.
    static QStringList keyedRoutes();
    void setKeyedRoutes(const QStringList& routes) { keyedRoutes_ = routes; }
    bool needsKey(const RecordedRequest& req) const;

    // Requests with an "Idempotency-Key" whose first answer was 2xx are
    // remembered per route: a repeat gets that answer and makes nothing.
    // Requests without a key are always handled.
    //
    // Records made at a route: its 2xx answers to requests that were not
    // repeats (for creation routes, the records on the server).
    int recordsMade(const QString& path) const;
    // The remembered first answers, to keep them across a restart.
    nlohmann::ordered_json replayState() const;
    void restoreReplayState(const nlohmann::ordered_json& state);

    const QList<RecordedRequest>& requests() const { return requests_; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void clearRequests() { requests_.clear(); }
    // Spins the event loop until `count` requests have arrived.
    bool waitForRequests(int count, int timeoutMs = kStateDeadlineMs);
    // The next request to the route is handled as its handler says (a
    // record made, a key remembered), whoever serves the route, but its
    // answer is lost: dropped with the connection, or held back until
    // releaseHeld(). Each call loses one more of the route's answers, in
    // the order they come.
    enum class Loss { drop, hold };
    void loseNextAnswer(const QString& method, const QString& path, Loss loss = Loss::drop) {
        losses_[key(method, path)].append(loss);
    }
    // Answers held back so far (see CannedResponse::held), and sending them.
    int heldCount() const { return int(held_.size()); }
    void releaseHeld();

Q_SIGNALS:
    void requestReceived(const testsupport::RecordedRequest& request);
    // The answer given (also a replayed one), as it goes out.
    void answered(const testsupport::RecordedRequest& request, int status, const QByteArray& body);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const RecordedRequest& req);
    static QString key(const QString& method, const QString& path);

    QTcpServer server_;
    QHash<QString, Handler> routes_;
    Handler fallback_;
    QList<RecordedRequest> requests_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QString, CannedResponse> firstAnswers_;  // by route and key
    QHash<QString, int> records_;                  // by route
    QList<std::function<void()>> held_;
    QHash<QString, QList<Loss>> losses_;  // by route: how its next answers are lost
    QStringList keyedRoutes_ = keyedRoutes();
};

}  // namespace testsupport
