/*
 * Reads HTTP/1.1 requests from loopback sockets, records them and answers from a table of
 * handlers, with replay by idempotency key and planned loss of answers on top. Bytes gather per
 * socket in buffers_, onReadyRead cuts whole requests out of them, and respond picks the answer,
 * counts the record and then sends, delays, holds or drops it. Routes, first answers, record
 * counts and losses share the string made by key(), so setup and lookup meet only when method and
 * path agree. Work is driven by socket signals, so a test must let the event loop run before a
 * request shows up.
 */
#include "fake_backend.h"
#include "event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace testsupport {

// The first match wins when a name was sent twice. A header that is absent and one that is empty
// both give an empty value, which is why an empty "Idempotency-Key" counts as none in respond.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    return {};
}

CannedResponse CannedResponse::json(const nlohmann::ordered_json& j, int status) {
    CannedResponse r;
    r.status = status;
    r.body = QByteArray::fromStdString(j.dump());
    return r;
}

CannedResponse CannedResponse::raw(const QByteArray& body, int status, const QByteArray& contentType) {
    CannedResponse r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

QStringList FakeBackend::keyedRoutes() {
    return {
        // documents, GRNs and procurement customers
        "purchase-orders", "rfqs", "quotations", "proforma-invoices", "sales-orders", "invoices", "delivery-notes",
        "call-offs", "credit-notes", "sales-returns", "goods-received-notes", "procurement-customers",
        "market-categories",
        // stock
        "warehouse_items/create", "storage_updates/create", "stock_takes/create", "stock_transfers/quick_receive",
        "stock_take_participants/add", "stock_take_adjustments/approve_all", "stock_take_adjustments/apply",
        // a business's modules, and listings linked to a category
        "modules/install", "modules/uninstall", "categories/add_this_business_price",
        // expenses, leads, reminders, custom orders
        "expenses/create", "expense_categories/create", "leads/create", "lead_engagements/create", "reminders/create",
        "custom_orders/create", "custom_order_files/create",
        // the parked cart
        "held_receipts/create",
        // people, businesses, the catalogue and the shop's own lists
        "business/create", "business_users/create", "business_users/create_customer", "products/create",
        "categories/create", "inventory_batches/create", "bundles/create", "suppliers/create", "custom_receipts/create",
        "suggestions/create", "library-items/create", "pos_operators/create",
        // a desk terminal's account, made when it is paired
        "connected-devices/pair",
        // what the local network's cloud sync uploads besides sales and holds
        "business_prices/create", "payments/create",
        // real estate
        "properties", "property-units", "tenancies",
        // money
        "orders/create", "orders/initiate-payment", "orders/pay-for-order", "orders/mark_cash_payment", "wallets/update",
        "tenancy-invoices/initiate-payment", "invoices/*/record-payment", "custom_order_payments/record",
        "gaming_sessions/initiate-payment", "gaming_sessions/create-with-instant-payment",
        "business_users/initiate-membership-payment", "business_users/initiate-subscription-payment",
    };
}

bool FakeBackend::needsKey(const RecordedRequest& req) const {
    if (req.method.compare("POST", Qt::CaseInsensitive) != 0 || !req.path.startsWith("/api/v1/")) return false;
    const QStringList segments = req.apiPath.split('/');
    for (const QString& route : keyedRoutes_) {
        const QStringList want = route.split('/');
        if (want.size() != segments.size()) continue;
        bool same = true;
        for (int i = 0; same && i < want.size(); ++i) same = want[i] == "*" ? !segments[i].isEmpty() : want[i] == segments[i];
        if (same) return true;
    }
    return false;
}

FakeBackend::FakeBackend(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &FakeBackend::onNewConnection);
    // respond calls fallback_ without testing it for empty, so it has to be callable from the
    // start, and setFallback must be given a callable too.
    fallback_ = [](const RecordedRequest&) { return CannedResponse::json({{"message", "Not found"}}, 404); };
}

FakeBackend::~FakeBackend() {
    server_.close();
    // Open connections die with the server; they must not call back into
    // members that are already gone.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) {
        // server_ is declared before the other members and so is destroyed after them. Left to it,
        // its child sockets would outlive buffers_, which the disconnected handler touches.
        socket->disconnect(this);
        delete socket;
    }
}

// Returns false when the port cannot be listened on. port(), and with it origin() and baseUrl(),
// is meaningful only after this has succeeded.
bool FakeBackend::start(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }
quint16 FakeBackend::port() const { return server_.serverPort(); }
QString FakeBackend::origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
QString FakeBackend::baseUrl() const { return origin() + "/api/v1/"; }

// Only the method is normalised, the path stays case-sensitive: "post" and "auth/login" give "POST
// /api/v1/auth/login". A recorded path that starts with "/" is taken whole.
QString FakeBackend::key(const QString& method, const QString& path) {
    QString p = path.startsWith('/') ? path : "/api/v1/" + path;
    return method.toUpper() + " " + p;
}

// Gives the same response to every request on the route. Setting a route again replaces its
// earlier handler, whichever overload set it.
void FakeBackend::on(const QString& method, const QString& path, CannedResponse response) {
    routes_[key(method, path)] = [response](const RecordedRequest&) { return response; };
}

void FakeBackend::on(const QString& method, const QString& path, Handler handler) {
    routes_[key(method, path)] = std::move(handler);
}

void FakeBackend::setFallback(Handler handler) { fallback_ = std::move(handler); }

// respond counts 2xx answers under any method, but only POST and PUT are added up here. A route
// never hit counts 0.
int FakeBackend::recordsMade(const QString& path) const { return records_.value(key("POST", path)) + records_.value(key("PUT", path)); }

// Bodies go out as base64 because they may hold any bytes, while JSON text has to be valid UTF-8.
// Delay and loss flags are left out, since respond clears them before it remembers an answer.
nlohmann::ordered_json FakeBackend::replayState() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = firstAnswers_.cbegin(); it != firstAnswers_.cend(); ++it)
        out[it.key().toStdString()] = {{"status", it->status},
                                       {"content_type", it->contentType.toStdString()},
                                       {"body", it->body.toBase64().toStdString()}};
    return out;
}

// Merges into what is already remembered, replacing equal keys. Entries without an integer status
// are skipped; a missing content type becomes empty, and respond then sends no Content-Type line.
void FakeBackend::restoreReplayState(const nlohmann::ordered_json& state) {
    if (!state.is_object()) return;
    for (auto it = state.begin(); it != state.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_object() || !v.value("status", nlohmann::ordered_json()).is_number_integer()) continue;
        CannedResponse r;
        r.status = v["status"].get<int>();
        r.contentType = QByteArray::fromStdString(v.value("content_type", std::string()));
        r.body = QByteArray::fromBase64(QByteArray::fromStdString(v.value("body", std::string())));
        firstAnswers_.insert(QString::fromStdString(it.key()), r);
    }
}

QList<RecordedRequest> FakeBackend::requestsTo(const QString& path) const {
    QList<RecordedRequest> out;
    const QString full = path.startsWith('/') ? path : "/api/v1/" + path;
    for (const auto& r : requests_)
        if (r.path == full) out.push_back(r);
    return out;
}

// Counts requests recorded since the last clearRequests(), including those that came before this
// call, so it may return at once.
bool FakeBackend::waitForRequests(int count, int timeoutMs) {
    return waitUntil([&] { return requests_.size() >= count; }, timeoutMs);
}

void FakeBackend::onNewConnection() {
    while (auto socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The buffer goes first, so no entry stays under a pointer that a later socket could
        // reuse. deleteLater is needed because this runs inside a signal of the socket itself.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }
}

// One readyRead may bring half a request or several at once. Bytes stay in the buffer until a
// header block and its body are complete, and the loop then takes out as many whole requests as
// there are.
void FakeBackend::onReadyRead(QTcpSocket* socket) {
    QByteArray& buf = buffers_[socket];
    buf += socket->readAll();
    for (;;) {
        const int headerEnd = buf.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
        if (lines.isEmpty()) return;
        const QList<QByteArray> start = lines[0].trimmed().split(' ');
        if (start.size() < 2) {
            socket->disconnectFromHost();
            return;
        }
        RecordedRequest req;
        req.method = QString::fromLatin1(start[0]);
        const QByteArray target = start[1];
        // "/api/v1/rfqs?page=2" gives path "/api/v1/rfqs", rawQuery "page=2" and apiPath "rfqs",
        // the prefix being 8 characters long. The path is not percent-decoded here, so routes are
        // matched as sent.
        const int q = target.indexOf('?');
        req.path = QString::fromUtf8(q < 0 ? target : target.left(q));
        req.rawQuery = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
        req.query = QUrlQuery(req.rawQuery);
        req.apiPath = req.path.startsWith("/api/v1/") ? req.path.mid(8) : req.path;
        qsizetype length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0) continue;
            QByteArray name = line.left(colon).trimmed();
            QByteArray value = line.mid(colon + 1).trimmed();
            // Without this header, or with a value that is no number, the length is 0 and the
            // request ends at the blank line.
            if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
            req.headers.push_back({name, value});
        }
        if (buf.size() < headerEnd + 4 + length) return;  // wait for the body
        req.body = buf.mid(headerEnd + 4, length);
        // Removes just this request, with 4 bytes for the blank line. The start of a following
        // request on the same connection stays for the next pass.
        buf.remove(0, headerEnd + 4 + length);
        if (!req.body.isEmpty()) {
            // Parses without exceptions: bad JSON gives a discarded value instead. An empty body
            // is not parsed and leaves bodyIsJson false.
            req.json = nlohmann::ordered_json::parse(req.body.toStdString(), nullptr, false);
            req.bodyIsJson = !req.json.is_discarded();
        }
        const QByteArray idem = req.header("Idempotency-Key");
        // Must be settled before respond runs, because respond relies on the flag and stores the
        // first answer under this very key. Later the test would find the request's own answer.
        req.replayed = !idem.isEmpty() && firstAnswers_.contains(key(req.method, req.path) + " " + idem);
        requests_.push_back(req);
        Q_EMIT requestReceived(req);
        respond(socket, req);
    }
}

void FakeBackend::respond(QTcpSocket* socket, const RecordedRequest& req) {
    const QString route = key(req.method, req.path);
    const QByteArray idem = req.header("Idempotency-Key");
    CannedResponse r;
    if (req.replayed) {
        r = firstAnswers_.value(route + " " + idem);
    } else if (idem.isEmpty() && needsKey(req)) {
        r = CannedResponse::json({{"message", "Idempotency-Key required"}}, 400);
    } else {
        auto it = routes_.find(route);
        r = it != routes_.end() ? (*it)(req) : fallback_(req);
        // Only a 2xx answer makes a record and is remembered. After a 4xx or 5xx, a repeat with
        // the same key runs the route again.
        if (r.status >= 200 && r.status < 300) {
            records_[route]++;
            if (!idem.isEmpty()) {
                CannedResponse first = r;
                // The remembered copy loses its flags and delay, so a repeat is answered plainly:
                // a handler that returns 201 with neverAnswer leaves the first request in silence,
                // and the repeat gets the 201 at once.
                first.neverAnswer = first.dropConnection = first.held = false;
                first.delayMs = 0;
                firstAnswers_.insert(route + " " + idem, first);
            }
        }
    }
    // Applied after the handling, so the record stands although the answer is lost. One loss is
    // used up per request: with drop and then hold queued, the first answer is dropped, the second
    // held, the third sent. Replays and the 400 for a missing key use up losses too.
    if (const auto loss = losses_.find(route); loss != losses_.end() && !loss->isEmpty()) {
        (loss->takeFirst() == Loss::hold ? r.held : r.dropConnection) = true;
        if (loss->isEmpty()) losses_.erase(loss);
    }
    // Leaves before answered is emitted, as does a dropped connection. A held or delayed answer
    // emits it now, before its bytes go out.
    if (r.neverAnswer) return;
    if (r.dropConnection) {
        socket->abort();
        return;
    }
    Q_EMIT answered(req, r.status, r.body);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
    if (!r.contentType.isEmpty()) out += "Content-Type: " + r.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    out += r.body;
    // A held or delayed answer may outlive its connection. The guarded pointer turns null when the
    // socket is deleted, and the answer is then discarded.
    QPointer<QTcpSocket> s(socket);
    auto send = [s, out] {
        if (s && s->state() == QAbstractSocket::ConnectedState) s->write(out);
    };
    // Holding comes before the delay, so a held answer ignores delayMs.
    if (r.held)
        held_.append(send);
    // Precise: a coarse timer may answer 5% late and skew timings.
    else if (r.delayMs > 0)
        QTimer::singleShot(r.delayMs, Qt::PreciseTimer, this, send);
    else
        send();
}

void FakeBackend::releaseHeld() {
    // The list is emptied before sending, so an answer held meanwhile waits for the next release.
    for (const auto& send : std::exchange(held_, {})) send();
}

}  // namespace testsupport
