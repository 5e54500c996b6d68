#pragma once
// A fake REST back end on a loopback port: routes answer with canned JSON,
// status codes and delays, and every request is recorded with its method,
// path, query, headers (in order) and parsed body.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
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

    QByteArray header(const QByteArray& name) const;  // case-insensitive
};

struct CannedResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;
    bool neverAnswer = false;  // keeps the connection open and silent

    static CannedResponse json(const nlohmann::ordered_json& j, int status = 200);
    static CannedResponse raw(const QByteArray& body, int status = 200, const QByteArray& contentType = "text/plain");
};

class FakeBackend : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<CannedResponse(const RecordedRequest&)>;

    explicit FakeBackend(QObject* parent = nullptr);
    ~FakeBackend() override;

    bool start();  // 127.0.0.1 on a free port
    quint16 port() const;
    QString origin() const;   // "http://127.0.0.1:<port>"
    QString baseUrl() const;  // origin + "/api/v1/"

    // A path without a leading "/" is relative to "/api/v1/"; with one it is
    // the whole path. The query never takes part in matching.
    void on(const QString& method, const QString& path, CannedResponse response);
    void on(const QString& method, const QString& path, Handler handler);
    // Answers for unknown routes (404 {"message":"Not found"} by default).
    void setFallback(Handler handler);

    const QList<RecordedRequest>& requests() const { return requests_; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void clearRequests() { requests_.clear(); }
    // Spins the event loop until `count` requests have arrived.
    bool waitForRequests(int count, int timeoutMs = 5000);

Q_SIGNALS:
    void requestReceived(const testsupport::RecordedRequest& request);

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
};

}  // namespace testsupport
