#include "lan/server/lan_http_listener.h"

#include "lan/server/lan_host_guard.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <sys/socket.h>

#include <memory>

namespace app {

namespace lan_http_listener {

// What the socket may hold unread: the kernel keeps the rest, so a sender
// that is not read from is slowed, never buffered.
constexpr qint64 kSocketBuffer = 64 * 1024;
// After an answer that ends the connection.
constexpr qint64 kDiscardBytes = 256 * 1024;
constexpr int kGraceMs = 1000;
// Connections turned away at the cap that are still being told why; at this
// many, further ones wait in the kernel's queue until one of them is done,
// so a flood cannot use up the process's files and each hears its 503.
constexpr int kMaxTurnedAway = 512;
// Room for a burst of tills connecting at once, beyond the default 50.
constexpr int kListenBacklog = 512;
// Answers not yet taken by a peer that keeps sending: past this, its further
// requests wait in the kernel until it reads.
constexpr qint64 kMaxUnsentBytes = 256 * 1024;

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return status < 400 ? "OK" : "Error";
    }
}

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return QByteArray("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray& text) {
    if (text.isEmpty()) return false;
    for (char c : text)
        if (!isTokenChar(c)) return false;
    return true;
}

bool isDigits(const QByteArray& text) {
    if (text.isEmpty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A Host value: a name or IPv4 address, or a bracketed IPv6 address, with at
// most a numeric port. Anything else (user-info, paths, spaces) is not a host.
bool isHostValue(const QByteArray& value) {
    if (value.isEmpty() || value.size() > 255) return false;
    QByteArray host = value;
    QByteArray port;
    if (host.startsWith('[')) {
        const auto end = host.indexOf(']');
        if (end < 0) return false;
        const QByteArray inside = host.mid(1, end - 1);
        const QByteArray rest = host.mid(end + 1);
        if (!rest.isEmpty() && (!rest.startsWith(':') || !isDigits(rest.mid(1)) || rest.size() > 6)) return false;
        QHostAddress address;
        return address.setAddress(QString::fromLatin1(inside)) && address.protocol() == QAbstractSocket::IPv6Protocol;
    }
    if (const auto colon = host.indexOf(':'); colon >= 0) {
        port = host.mid(colon + 1);
        host = host.left(colon);
        if (!isDigits(port) || port.size() > 5) return false;
    }
    if (host.isEmpty()) return false;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return false;
    return true;
}

struct Head {
    QByteArray method;
    QByteArray target;
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The request line and headers, strictly: CRLF lines, token names, no
// folded lines. Empty text: read well.
QString parseHead(const QByteArray& text, Head* head) {
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].endsWith('\r') && i + 1 < lines.size()) return QStringLiteral("Malformed line ending");
    auto line = [&](qsizetype i) { return lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i]; };
    const QList<QByteArray> parts = line(0).split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty()) return QStringLiteral("Malformed request line");
    head->method = parts[0];
    head->target = parts[1];
    head->version = parts[2];
    if (head->version != "HTTP/1.1" && head->version != "HTTP/1.0") return QStringLiteral("Unsupported HTTP version");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray l = line(i);
        if (l.isEmpty()) continue;
        if (l.contains('\r')) return QStringLiteral("Malformed header");
        const auto colon = l.indexOf(':');
        if (colon <= 0) return QStringLiteral("Malformed header");
        const QByteArray name = l.left(colon);
        if (!isToken(name)) return QStringLiteral("Malformed header");  // also a folded line or a space before ':'
        head->headers.append({name, l.mid(colon + 1).trimmed()});
    }
    return QString();
}

QList<QByteArray> valuesOf(const Head& head, const char* name) {
    QList<QByteArray> out;
    for (const auto& [k, v] : head.headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0) out << v;
    return out;
}

}  // namespace lan_http_listener

// A child of its socket: it is freed with the socket's deferred deletion,
// never while a call on it is still on the stack. `done` tells such a call
// that the connection ended under it.
struct LanHttpListener::Connection : QObject {
    explicit Connection(QTcpSocket* s) : QObject(s), socket(s) {}
    QTcpSocket* socket = nullptr;
    QString peer;
    QByteArray buffer;
    QTimer timer;              // the whole request must arrive before it fires
    bool done = false;
    QElapsedTimer idleSince;   // for choosing which idle connection gives way
    bool haveHead = false;
    lan_http_listener::Head head;
    qint64 bodyLength = 0;
    bool closing = false;
    qint64 discardBudget = 0;  // what may still be read and thrown away after the last answer
};

LanHttpListener::LanHttpListener(Dispatch dispatch, QObject* parent) : QObject(parent), dispatch_(std::move(dispatch)) {}

LanHttpListener::~LanHttpListener() { closeAll(); }

bool LanHttpListener::open(quint16 port, QString* error) {
    auto* tcp = new QTcpServer(this);
    tcp->setListenBacklogSize(lan_http_listener::kListenBacklog);
    if (!tcp->listen(QHostAddress::AnyIPv4, port)) {
        if (error) *error = tcp->errorString();
        delete tcp;
        return false;
    }
    connect(tcp, &QTcpServer::newConnection, this, &LanHttpListener::accept);
    tcp_ = tcp;
    return true;
}

void LanHttpListener::closeAll() {
    for (QTcpSocket* s : std::as_const(turnedAway_)) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    turnedAway_.clear();
    const auto all = connections_.keys();
    for (QTcpSocket* s : all) drop(s);
    if (!tcp_) return;
    tcp_->close();
    tcp_->deleteLater();
    tcp_ = nullptr;
}

QString LanHttpListener::boundAddress() const { return tcp_ ? tcp_->serverAddress().toString() : QString(); }

quint16 LanHttpListener::port() const { return tcp_ ? tcp_->serverPort() : 0; }

int LanHttpListener::fromPeer(const QString& peer) const {
    int n = 0;
    for (const Connection* c : connections_)
        if (c->peer == peer) ++n;
    return n;
}

// At the cap, a connection that has sent nothing for longest makes room, so a
// crowd of silent connections cannot keep every till out.
bool LanHttpListener::evictIdle() {
    Connection* oldest = nullptr;
    for (Connection* c : connections_)
        if (c->buffer.isEmpty() && !c->haveHead && !c->closing &&
            (!oldest || c->idleSince.elapsed() > oldest->idleSince.elapsed()))
            oldest = c;
    if (!oldest) return false;
    // It may have a request on the way: it hears why it is closed.
    QTcpSocket* socket = oldest->socket;
    retire(socket);
    turnAway(socket);
    return true;
}

void LanHttpListener::turnAway(QTcpSocket* socket) {
    using namespace lan_http_listener;
    turnedAway_.insert(socket);
    socket->setReadBufferSize(4 * 1024);
    const LanHttpResponse busy = LanHttpResponse::error(503, QStringLiteral("Too many connections; try again shortly"));
    socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(busy.body.size()) + "\r\nConnection: close\r\n\r\n" + busy.body);
    // Closing with the request unread would make the kernel answer with a
    // reset that can overtake the 503: the sending side is shut once the
    // answer is out, and what the peer sends is read and dropped until it
    // closes, a little of it and for a short grace only.
    auto budget = std::make_shared<qint64>(kDiscardBytes / 4);
    auto* grace = new QTimer(socket);
    grace->setSingleShot(true);
    auto end = [this, socket] {
        if (!turnedAway_.remove(socket)) return;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        // Room again for those waiting in the kernel's queue.
        if (tcp_ && turnedAway_.size() < kMaxTurnedAway) {
            tcp_->resumeAccepting();
            QTimer::singleShot(0, this, &LanHttpListener::accept);
        }
    };
    auto shutWrite = [socket] {
        if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    auto discard = [socket, budget, end] {
        while (socket->bytesAvailable() > 0 && *budget > 0)
            *budget -= socket->read(qMin<qint64>(*budget, 4 * 1024)).size();
        if (*budget <= 0) end();
    };
    connect(socket, &QTcpSocket::bytesWritten, this, shutWrite);
    connect(socket, &QTcpSocket::readyRead, this, discard);
    connect(socket, &QTcpSocket::disconnected, this, end);
    connect(socket, &QAbstractSocket::errorOccurred, this, end);
    connect(grace, &QTimer::timeout, this, end);
    grace->start(kGraceMs);
    socket->flush();
    shutWrite();
    discard();
}

void LanHttpListener::accept() {
    while (tcp_ && tcp_->hasPendingConnections()) {
        // As many are being told why as may be: the rest wait to hear it.
        if (turnedAway_.size() >= lan_http_listener::kMaxTurnedAway) {
            tcp_->pauseAccepting();
            return;
        }
        QTcpSocket* socket = tcp_->nextPendingConnection();
        if (!socket) break;
        QHostAddress address = socket->peerAddress();
        bool v4 = false;
        const quint32 plain = address.toIPv4Address(&v4);
        if (v4) address = QHostAddress(plain);
        const QString peer = address.toString();
        const bool peerFull = fromPeer(peer) >= limits_.maxConnectionsPerPeer;
        const bool full = !peerFull && int(connections_.size()) >= limits_.maxConnections && !evictIdle();
        if (peerFull || full) {
            turnAway(socket);
            continue;
        }
        socket->setReadBufferSize(lan_http_listener::kSocketBuffer);
        auto* c = new Connection(socket);
        c->peer = peer;
        c->idleSince.start();
        c->timer.setSingleShot(true);
        c->timer.setInterval(limits_.requestTimeoutMs);
        connect(&c->timer, &QTimer::timeout, this, [this, socket] {
            if (Connection* c = connections_.value(socket)) {
                if (c->buffer.isEmpty() && !c->haveHead) return drop(socket);  // idle: closed quietly
                refuse(*c, 408, QStringLiteral("The request did not arrive in time"));
            }
        });
        c->timer.start();
        connections_.insert(socket, c);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] {
            if (socket->state() != QAbstractSocket::ConnectedState) drop(socket);
        });
        // A peer that reads its answers again lets its waiting requests on.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            const Connection* c = connections_.value(socket);
            if (c && !c->closing && socket->bytesToWrite() < lan_http_listener::kMaxUnsentBytes &&
                (socket->bytesAvailable() > 0 || !c->buffer.isEmpty()))
                readFrom(socket);
        });
        if (socket->bytesAvailable() > 0) readFrom(socket);
    }
}

LanHttpListener::Connection* LanHttpListener::retire(QTcpSocket* socket) {
    Connection* c = connections_.take(socket);
    if (!c) return nullptr;
    c->done = true;
    c->timer.stop();
    c->timer.disconnect(this);
    socket->disconnect(this);
    return c;
}

void LanHttpListener::drop(QTcpSocket* socket) {
    if (!retire(socket)) return;
    socket->abort();
    socket->deleteLater();  // the connection goes with it
}

void LanHttpListener::readFrom(QTcpSocket* socket) {
    Connection* c = connections_.value(socket);
    if (!c) return;
    const QPointer<QTcpSocket> alive(socket);
    if (c->closing) {
        // After a refusal: what is still in flight is read and thrown away, a
        // little of it, so the peer sees the answer rather than a reset.
        while (socket->bytesAvailable() > 0 && c->discardBudget > 0)
            c->discardBudget -= socket->read(qMin<qint64>(c->discardBudget, 16 * 1024)).size();
        if (c->discardBudget <= 0) drop(socket);
        return;
    }
    // Never more than the request may hold: the head's cap, then its body.
    const qint64 room = c->haveHead ? c->bodyLength - c->buffer.size() : limits_.maxHeaderBytes + 4 - c->buffer.size();
    if (room > 0) c->buffer += socket->read(room);
    auto open = [&] { return alive && !c->done && !c->closing; };
    auto caughtUp = [&] { return socket->bytesToWrite() < lan_http_listener::kMaxUnsentBytes; };
    while (open() && caughtUp() && takeRequest(*c)) {
    }
    if (!open() || !caughtUp()) return;  // a peer behind on its answers goes on when it reads them
    // What a finished request left unread (a pipelined one) is taken on.
    if (socket->bytesAvailable() > 0 && (c->haveHead ? c->buffer.size() < c->bodyLength
                                                     : c->buffer.size() < limits_.maxHeaderBytes + 4))
        QTimer::singleShot(0, this, [this, alive] {
            if (alive) readFrom(alive);
        });
}

bool LanHttpListener::takeRequest(Connection& c) {
    using namespace lan_http_listener;
    if (!c.haveHead) {
        const auto end = c.buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (c.buffer.size() > limits_.maxHeaderBytes) {
                refuse(c, 431, QStringLiteral("Request headers are too large"));
                return false;
            }
            return false;
        }
        if (end + 4 > limits_.maxHeaderBytes) {
            refuse(c, 431, QStringLiteral("Request headers are too large"));
            return false;
        }
        Head head;
        const QString bad = parseHead(c.buffer.left(end), &head);
        if (!bad.isEmpty()) {
            refuse(c, 400, bad);
            return false;
        }
        // One Host, well formed; a target in absolute form names that host.
        const QList<QByteArray> hosts = valuesOf(head, "Host");
        if (hosts.size() != 1 || !isHostValue(hosts[0])) {
            refuse(c, 400, QStringLiteral("Exactly one valid Host header is required"));
            return false;
        }
        if (!head.target.startsWith('/')) {
            const QUrl url = QUrl::fromEncoded(head.target, QUrl::StrictMode);
            const QByteArray authority = url.authority(QUrl::FullyEncoded).toLatin1();
            if (!url.isValid() || (url.scheme() != QLatin1String("http")) || !url.userInfo().isEmpty() ||
                authority.compare(hosts[0], Qt::CaseInsensitive) != 0) {
                refuse(c, 400, QStringLiteral("The request target names another host"));
                return false;
            }
            QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
            if (target.isEmpty()) target = "/";
            if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
            head.target = target;
        }
        // A body is framed one way only: one Content-Length, no chunks.
        const QList<QByteArray> lengths = valuesOf(head, "Content-Length");
        const bool chunked = !valuesOf(head, "Transfer-Encoding").isEmpty();
        if (lengths.size() > 1 || (chunked && !lengths.isEmpty())) {
            refuse(c, 400, QStringLiteral("The request body is framed more than one way"));
            return false;
        }
        if (chunked) {
            refuse(c, 411, QStringLiteral("A request body needs a Content-Length"));
            return false;
        }
        qint64 length = 0;
        if (!lengths.isEmpty()) {
            if (!isDigits(lengths[0]) || lengths[0].size() > 18) {
                refuse(c, 400, QStringLiteral("Invalid Content-Length"));
                return false;
            }
            length = lengths[0].toLongLong();
        }
        if (length > limits_.maxBodyBytes) {
            refuse(c, 413, QStringLiteral("Request body is too large"));
            return false;
        }
        c.head = std::move(head);
        c.bodyLength = length;
        c.haveHead = true;
        c.buffer.remove(0, end + 4);
    }
    if (c.buffer.size() < c.bodyLength) return false;

    LanHttpRequest r;
    r.method = QString::fromLatin1(c.head.method).toUpper();
    const QUrl url = QUrl::fromEncoded(c.head.target);
    r.path = url.path(QUrl::FullyEncoded);
    if (r.path.isEmpty()) r.path = QStringLiteral("/");
    for (const QString& s : r.path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        r.segments << QUrl::fromPercentEncoding(s.toUtf8());
    r.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    r.headers = c.head.headers;
    r.body = c.buffer.left(c.bodyLength);
    r.peer = c.socket->peerAddress();
    c.buffer.remove(0, c.bodyLength);

    const QList<QByteArray> connection = valuesOf(c.head, "Connection");
    auto says = [&](const char* word) {
        for (const QByteArray& v : connection)
            for (const QByteArray& part : v.split(','))
                if (part.trimmed().compare(word, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    const bool close = c.head.version == "HTTP/1.0" ? !says("keep-alive") : says("close");
    const bool head = r.method == QLatin1String("HEAD");
    c.haveHead = false;
    c.bodyLength = 0;
    c.head = {};

    const QPointer<QTcpSocket> socket(c.socket);
    const LanHttpResponse response = dispatch_(r);
    if (!socket || c.done) return false;  // stopped from inside the request
    answer(c, response, head, close);
    return socket && !c.done && !c.closing;
}

void LanHttpListener::answer(Connection& c, const LanHttpResponse& response, bool head, bool close) {
    using namespace lan_http_listener;
    const int status = response.status;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + lan_http_listener::reason(status) + "\r\n";
    out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (close) out += "Connection: close\r\n";
    out += "\r\n";
    if (!head) out += response.body;
    QTcpSocket* socket = c.socket;
    if (!close) {
        socket->write(out);  // buffered: sent from the event loop
        c.idleSince.restart();
        c.timer.start();  // the next request has its own time
        return;
    }
    c.closing = true;
    c.discardBudget = kDiscardBytes;
    c.timer.disconnect(this);
    connect(&c.timer, &QTimer::timeout, this, [this, socket] { drop(socket); });
    c.timer.start(kGraceMs);
    // Once the answer is out, the sending side is shut; the peer's close (or
    // the grace above) ends the connection. A peer that has gone makes the
    // write fail and the connection end here: nothing of it is used after.
    auto finish = [this, socket] {
        const Connection* c = connections_.value(socket);
        if (!c || socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState) return;
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket, &QTcpSocket::bytesWritten, this, finish);
    socket->write(out);
    const QPointer<QTcpSocket> alive(socket);
    socket->flush();
    if (alive && !c.done) finish();
}

void LanHttpListener::refuse(Connection& c, int status, const QString& text) {
    // The rest of what the peer sends is never read: the connection ends.
    answer(c, LanHttpResponse::error(status, text), false, true);
}

}  // namespace app
