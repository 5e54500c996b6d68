#include "lan/server/lan_http_listener.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>

namespace app {

namespace lan_http_listener {

QString methodName(QHttpServerRequest::Method m) {
    switch (m) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Connect: return QStringLiteral("CONNECT");
    case QHttpServerRequest::Method::Trace: return QStringLiteral("TRACE");
    default: return QStringLiteral("UNKNOWN");
    }
}

}  // namespace lan_http_listener

LanHttpListener::LanHttpListener(Dispatch dispatch, QObject* parent)
    : QAbstractHttpServer(parent), dispatch_(std::move(dispatch)) {}

bool LanHttpListener::open(quint16 port, QString* error) {
    auto* tcp = new QTcpServer(this);
    if (!tcp->listen(QHostAddress::AnyIPv4, port)) {
        if (error) *error = tcp->errorString();
        delete tcp;
        return false;
    }
    bind(tcp);
    tcp_ = tcp;
    return true;
}

void LanHttpListener::closeAll() {
    if (!tcp_) return;
    tcp_->close();
    // The connections are the listening socket's children.
    for (QTcpSocket* s : tcp_->findChildren<QTcpSocket*>()) s->abort();
    tcp_ = nullptr;
}

QString LanHttpListener::boundAddress() const {
    return tcp_ ? tcp_->serverAddress().toString() : QString();
}

bool LanHttpListener::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    LanHttpRequest r;
    r.method = lan_http_listener::methodName(request.method());
    const QUrl url = request.url();
    r.path = url.path(QUrl::FullyEncoded);
    if (r.path.isEmpty()) r.path = QStringLiteral("/");
    for (const QString& s : r.path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        r.segments << QUrl::fromPercentEncoding(s.toUtf8());
    r.query = request.query();
    r.headers = request.headers();
    r.body = request.body();
    r.peer = socket->peerAddress();

    const LanHttpResponse answer = dispatch_(r);
    QHttpServerResponder responder = makeResponder(request, socket);
    const auto status = QHttpServerResponder::StatusCode(answer.status);
    if (r.method != QLatin1String("HEAD")) {
        // Status line, headers, length and body in one go.
        responder.write(answer.body, {{"Content-Type", "application/json"}}, status);
        return true;
    }
    // HEAD: the headers GET would have, without the body.
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", "application/json");
    responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    responder.writeBody("", 0);
    return true;
}

void LanHttpListener::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // handleRequest answers everything; kept for the base class.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace app
