#pragma once
// The HTTP listener under the local-network server: Qt's HTTP server core
// with our own dispatch. Every request is handed whole to one function, and
// its answer is written back with Content-Type and Content-Length; a HEAD
// answer keeps the headers and drops the body.

#include "lan/server/lan_http.h"

#include <QAbstractHttpServer>

#include <functional>

class QTcpServer;

namespace app {

class LanHttpListener : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Dispatch = std::function<LanHttpResponse(LanHttpRequest&)>;

    explicit LanHttpListener(Dispatch dispatch, QObject* parent = nullptr);

    // Listens on all IPv4 interfaces; false with the reason when the port
    // cannot be bound.
    bool open(quint16 port, QString* error);
    // Closes the port and drops every open connection.
    void closeAll();
    QString boundAddress() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Dispatch dispatch_;
    QTcpServer* tcp_ = nullptr;
};

}  // namespace app
