#pragma once
// The HTTP/1.1 listener under the local-network server. It reads each
// request line and its headers on the socket itself, strictly, and refuses
// what is too big, too slow, ambiguous or one connection too many before a
// body is buffered or a token looked at; a request that passes is handed
// whole to one function, and its answer is written back with Content-Type
// and Content-Length (a HEAD answer keeps the headers and drops the body).

#include "lan/server/shared/lan_http.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace app {

class LanHttpListener : public QObject {
    Q_OBJECT
public:
    using Dispatch = std::function<LanHttpResponse(LanHttpRequest&)>;

    using Limits = LanHttpLimits;

    explicit LanHttpListener(Dispatch dispatch, QObject* parent = nullptr);
    ~LanHttpListener() override;

    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }

    // Listens on all IPv4 interfaces; false with the reason when the port
    // cannot be bound.
    bool open(quint16 port, QString* error);
    // Closes the port and drops every open connection.
    void closeAll();
    QString boundAddress() const;
    quint16 port() const;
    int openConnections() const { return int(connections_.size()); }

private:
    struct Connection;

    void accept();
    void readFrom(QTcpSocket* socket);
    // One request out of the connection's buffer; false when it needs more bytes
    // or the connection is finished.
    bool takeRequest(Connection& c);
    void answer(Connection& c, const LanHttpResponse& response, bool head, bool close);
    void refuse(Connection& c, int status, const QString& text);
    // Takes a connection out of the listener's hands (it stays allocated
    // until its socket's deferred deletion) and ends it.
    Connection* retire(QTcpSocket* socket);
    void drop(QTcpSocket* socket);
    int fromPeer(const QString& peer) const;
    bool evictIdle();
    // Answers 503 to a connection over the cap and closes it so that the
    // peer reads the answer.
    void turnAway(QTcpSocket* socket);

    Dispatch dispatch_;
    Limits limits_;
    QTcpServer* tcp_ = nullptr;
    QHash<QTcpSocket*, Connection*> connections_;
    QSet<QTcpSocket*> turnedAway_;
};

}  // namespace app
