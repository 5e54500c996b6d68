/*
 * Runs the server's life cycle and the chain each request passes through. start() loads the paired
 * clients, builds the handlers and routes for one business, and only then opens the listener,
 * which calls dispatch() for each request. From there control goes through authenticated() and
 * logged() to the router, which picks a handler object or one of the server's own routes.
 * listener_ doubles as the running flag, and businessId_ limits which tokens and provisional IDs
 * are accepted. Registration ties the pairing code, the database and the in-memory client registry
 * together, so the order of steps there matters.
 */
#include "lan/server/lan_server.h"

#include "lan/models/lan_time.h"
#include "lan/models/provisional_id_service.h"
#include "lan/server/handlers/orders_handler.h"
#include "lan/server/handlers/products_handler.h"
#include "lan/server/handlers/receipts_handler.h"
#include "lan/server/handlers/sync_handler.h"
#include "lan/server/shared/lan_http.h"
#include "lan/server/lan_http_listener.h"
#include "lan/server/shared/lan_request_log.h"
#include "lan/server/lan_router.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QElapsedTimer>
#include <QLoggingCategory>

namespace app {

namespace lan_server {

using Json = nlohmann::ordered_json;

void log(const QString& text) { qDebug().noquote() << "LanServer: " + text; }

QString now() { return lanNowText(); }

}  // namespace lan_server

LanServer& LanServer::instance() {
    // Created on first use and never deleted, so its destructor does not run during static
    // destruction at program exit.
    static LanServer* server = new LanServer(DatabaseHelper::instance());
    return *server;
}

LanServer::LanServer(DatabaseHelper& db, QObject* parent) : QObject(parent), db_(db) {}

LanServer::~LanServer() {
    // listener_ is declared before the router and handlers, so it would be destroyed after them;
    // closing here drops the connections while everything dispatch() uses still exists.
    if (listener_) listener_->closeAll();
}

bool LanServer::isRunning() const { return bool(listener_); }

int LanServer::openConnections() const { return listener_ ? listener_->openConnections() : 0; }

std::optional<QString> LanServer::url() const {
    if (!listener_ || !port_) return std::nullopt;
    return QStringLiteral("http://%1:%2").arg(listener_->boundAddress()).arg(*port_);
}

void LanServer::setClock(std::function<QDateTime()> clock) {
    // Both must follow the same clock; the first call gets a copy because the second one moves the
    // function away.
    pairing_.setClock(clock);
    clients_.setClock(std::move(clock));
}

bool LanServer::start(int64_t businessId, int port) {
    if (listener_) {
        lan_server::log("Server already running on port " + QString::number(port_.value_or(port)));
        return true;
    }
    // Checked before the cast to quint16 below, which would wrap silently: 70000 would become
    // 4464, and 65536 would become 0, meaning any free port.
    if (port < 0 || port > 65535) {
        lastError_ = QStringLiteral("port %1 is out of range").arg(port);
        lan_server::log("Failed to start: " + lastError_);
        return false;
    }
    QString error;
    // The registry has to be filled before the port opens, because authenticated() looks tokens up
    // there; a failed load therefore stops the start.
    if (!clients_.load(db_, &error)) {
        lastError_ = error;
        lan_server::log("Failed to start: " + error);
        return false;
    }
    businessId_ = businessId;
    orders_ = std::make_unique<OrdersHandler>(db_, businessId);
    products_ = std::make_unique<ProductsHandler>(db_, businessId);
    receipts_ = std::make_unique<ReceiptsHandler>(db_, businessId);
    sync_ = std::make_unique<SyncHandler>(db_, businessId);
    // Handlers and routes are ready before the listener exists, since dispatch() uses router_
    // without a null check.
    buildRouter();

    auto listener = std::make_unique<LanHttpListener>([this](LanHttpRequest& r) { return dispatch(r); });
    listener->setLimits(limits_);
    if (!listener->open(quint16(port), &error)) {
        lastError_ = error;
        lan_server::log("Failed to start: " + error);
        return false;
    }
    // Stored only once the port is bound, because a non-null listener_ is what isRunning(), url()
    // and a second start() take as running. On a failed open the local pointer deletes the
    // listener.
    listener_ = std::move(listener);
    // With port 0 the system chooses, so the real number is read back from the listener; url() and
    // status() then report that one and not 0.
    port_ = port == 0 ? int(listener_->port()) : port;
    lastError_.clear();
    lan_server::log("Started on " + listener_->boundAddress() + ":" + QString::number(*port_));
    return true;
}

void LanServer::stop() {
    if (!listener_) {
        lan_server::log(QStringLiteral("Server not running"));
        return;
    }
    listener_->closeAll();
    // Deleted on the event loop: stop may be asked from inside a request.
    listener_.release()->deleteLater();
    port_.reset();
    lan_server::log(QStringLiteral("Stopped"));
}

bool LanServer::forgetClient(const QString& deviceId) {
    // The database row goes first: if that fails, the registry is left alone and the till stays
    // paired in both places. Once the row is gone, the token is dropped from memory too.
    if (auto s = db_.forgetConnectedClient(deviceId); !s) return false;
    clients_.remove(deviceId);
    return true;
}

void LanServer::buildRouter() {
    router_ = std::make_unique<LanRouter>();
    LanRouter& r = *router_;
    // Wraps a member function as a route handler bound to this server. The other lambdas also
    // capture only this and read the handler pointer at call time, so they use whichever handler
    // object start() made last.
    auto own = [this](LanHttpResponse (LanServer::*f)(LanHttpRequest&)) {
        return [this, f](LanHttpRequest& q) { return (this->*f)(q); };
    };
    r.add("GET", "/health", own(&LanServer::health));
    r.add("GET", "/api/v1/lan/status", own(&LanServer::status));
    r.add("GET", "/api/v1/lan/business_info", own(&LanServer::businessInfo));
    r.add("POST", "/api/v1/lan/connect", own(&LanServer::connectClient));
    r.add("POST", "/api/v1/orders/create", [this](LanHttpRequest& q) { return orders_->createOrder(q); });
    r.add("GET", "/api/v1/orders", [this](LanHttpRequest& q) { return orders_->getOrders(q); });
    r.add("GET", "/api/v1/orders/<id>", [this](LanHttpRequest& q) { return orders_->getOrder(q); });
    r.add("POST", "/api/v1/business_prices/list", [this](LanHttpRequest& q) { return products_->listPrices(q); });
    // The "<id>" here would also match "list" or "search"; those routes stay distinct because they
    // are POST and this one is GET. A new GET route with a fixed last segment must be added before
    // this line, as the first match wins.
    r.add("GET", "/api/v1/business_prices/<id>", [this](LanHttpRequest& q) { return products_->getPrice(q); });
    r.add("POST", "/api/v1/business_prices/search", [this](LanHttpRequest& q) { return products_->searchPrices(q); });
    r.add("POST", "/api/v1/categories/get_my_categories",
          [this](LanHttpRequest& q) { return products_->getCategories(q); });
    r.add("POST", "/api/v1/held_receipts/create", [this](LanHttpRequest& q) { return receipts_->createReceipt(q); });
    r.add("POST", "/api/v1/held_receipts/list", [this](LanHttpRequest& q) { return receipts_->listReceipts(q); });
    r.add("DELETE", "/api/v1/held_receipts/<id>", [this](LanHttpRequest& q) { return receipts_->deleteReceipt(q); });
    r.add("POST", "/api/v1/payment_methods/list", [this](LanHttpRequest& q) { return products_->getPaymentMethods(q); });
    r.add("GET", "/api/v1/sync/changes", [this](LanHttpRequest& q) { return sync_->getChangesSince(q); });
    r.add("POST", "/api/v1/sync/push", [this](LanHttpRequest& q) { return sync_->pushChanges(q); });
    r.add("GET", "/api/v1/lookup/provisional/<id>", own(&LanServer::lookupProvisional));
    r.setCatchAll(own(&LanServer::notFound));
}

// ---------------------------------------------------------------- the chain

LanHttpResponse LanServer::dispatch(LanHttpRequest& request) {
    // A request without a Host header is checked as an empty name.
    if (!hosts_.isAllowed(request.header("Host").value_or(QByteArray())))
        return LanHttpResponse::error(403, QStringLiteral("Host not allowed"));
    // Keeps an exception from a handler or from JSON work from escaping into the listener; the
    // caller gets an error answer instead.
    try {
        return authenticated(request);
    } catch (const std::exception& e) {
        lan_server::log("Request failed: " + QString::fromUtf8(e.what()));
        return LanHttpResponse::failure(QStringLiteral("Internal error: "), QString::fromUtf8(e.what()));
    }
}

LanHttpResponse LanServer::authenticated(LanHttpRequest& request) {
    // Registration is open for POST only, since a new till has no token yet; any other method on
    // that path needs a token like the rest.
    const bool open = request.path == QLatin1String("/health") ||
                      (request.path == QLatin1String("/api/v1/lan/connect") && request.method == QLatin1String("POST"));
    if (open) return logged(request);
    const auto client = clients_.authenticate(request.header("X-LAN-Auth").value_or(QByteArray()).trimmed());
    // A valid token issued for another business gets the same 401 as an unknown one, so after
    // start() with a different business the earlier tills must pair again.
    if (!client || client->businessId != businessId_)
        return LanHttpResponse::error(401, QStringLiteral("Unauthorized: pair this till with the server first"));
    // The till is the one its token names, whatever it says of itself.
    request.clientDeviceId = client->deviceId;
    const QString address = request.peerText();
    // shouldRecord() decides whether this sighting is worth a database write, so not every request
    // has to cause one.
    if (clients_.shouldRecord(client->deviceId, address)) db_.recordClientSighting(client->deviceId, address);
    return logged(request);
}

LanHttpResponse LanServer::logged(LanHttpRequest& request) {
    QElapsedTimer timer;
    timer.start();
    LanHttpResponse answer = router_->route(request);
    // The message is built only when the category is enabled, which spares the string work on each
    // request.
    if (!lcLanRequests().isDebugEnabled()) return answer;
    qCDebug(lcLanRequests).noquote() << QStringLiteral("LanServer: %1 %2 - %3 (%4ms)")
                                            .arg(request.method, request.path)
                                            .arg(answer.status)
                                            .arg(timer.elapsed());
    return answer;
}

// ---------------------------------------------------------------- own routes

LanHttpResponse LanServer::health(LanHttpRequest&) {
    return LanHttpResponse::json(200, lan_server::Json{{"status", "ok"}, {"timestamp", lan_server::now().toStdString()}});
}

LanHttpResponse LanServer::status(LanHttpRequest&) {
    // Asked every few seconds by every till: the count stands until the
    // database is written again.
    const QString stamp = db_.writeStamp();
    // The stamp is read before counting, so a write that lands in between leaves an older stamp
    // stored and the next request counts again. An empty stamp never matches and always forces a
    // count; a failed count leaves the stored pair untouched.
    if (stamp.isEmpty() || stamp != pendingStamp_) {
        auto pending = db_.getPendingLanSyncItemsCount(businessId_);
        if (!pending) return LanHttpResponse::failure(QStringLiteral("Failed to get status: "), pending.error);
        pendingStamp_ = stamp;
        pendingCount_ = pending.value;
    }
    // Written out directly: numbers and a time stamp need no escaping, and
    // this answer is the one every till asks for most.
    QByteArray out;
    out.reserve(160);
    out += R"({"status":"running","port":)";
    out += QByteArray::number(port_.value_or(0));
    out += R"(,"business_id":)";
    out += QByteArray::number(qint64(businessId_));
    out += R"(,"connected_clients":)";
    out += QByteArray::number(clients_.countFor(businessId_));
    out += R"(,"pending_sync_items":)";
    out += QByteArray::number(qint64(pendingCount_));
    out += R"(,"timestamp":")";
    out += lan_server::now().toLatin1();
    out += "\"}";
    return {200, std::move(out)};
}

LanHttpResponse LanServer::businessInfo(LanHttpRequest&) {
    auto business = db_.getBusiness(businessId_);
    if (!business) return LanHttpResponse::failure(QStringLiteral("Failed to get business info: "), business.error);
    // Two different misses: the check above catches a failed query, this one a query that worked
    // but found no row.
    if (!business.value) return LanHttpResponse::error(404, QStringLiteral("Business not found"));
    auto count = db_.getBusinessPricesCount(businessId_);
    if (!count) return LanHttpResponse::failure(QStringLiteral("Failed to get business info: "), count.error);
    lan_server::Json out = lan_server::Json::object();
    out["business"] = std::move(*business.value);
    out["products_count"] = count.value;
    return LanHttpResponse::json(200, out);
}

LanHttpResponse LanServer::connectClient(LanHttpRequest& request) {
    using lan_server::Json;
    const QString lead = QStringLiteral("Failed to register client: ");
    auto body = lanJsonObjectBody(request.body, false);
    if (!body) return body.refusal();
    // Gives nullopt for a missing key as well as for a value that is not a string, so callers need
    // only one test.
    auto textOf = [&](const char* key) -> std::optional<QString> {
        const Json& v = lenient::at(body.value, key);
        if (v.is_string()) return QString::fromStdString(v.get<std::string>());
        return std::nullopt;
    };
    // The field checks come before the pairing code is consumed, so a malformed request costs
    // neither the code nor one of its tries.
    for (const char* key : {"device_id", "device_name", "platform"}) {
        if (const auto in = lanTextValue(body.value, key); !in) return in.refusal();
    }
    const auto deviceId = textOf("device_id");
    if (!deviceId || deviceId->isEmpty()) return LanHttpResponse::error(400, QStringLiteral("device_id is required"));
    const QString code = lenient::textAt(body.value, "pairing_code").trimmed();
    // Success uses the code up at once, before the database write; if registration then fails, the
    // till needs a fresh code.
    if (!pairing_.consume(code))
        return LanHttpResponse::error(401, QStringLiteral("Invalid or expired pairing code"));

    const QString token = LanClientRegistry::newToken();
    // Only the hash goes to the database and the registry. The token itself appears in this one
    // answer, so a till that loses it has to pair again.
    const QString hash = LanClientRegistry::tokenHash(token);
    const QString address = request.peerText();
    const auto name = textOf("device_name");
    if (auto s = db_.registerConnectedClient(*deviceId, address, name, textOf("platform"), hash, businessId_); !s)
        return LanHttpResponse::failure(lead, s.error);
    // Added only after the row is stored, so a failed registration leaves no working token in
    // memory.
    clients_.add(*deviceId, hash, businessId_);
    // The result is not needed: the registration above has already given the address to the
    // database.
    clients_.shouldRecord(*deviceId, address);
    lan_server::log("Client connected - " + *deviceId + " (" + name.value_or(QString()) + ") from " + address);

    Json out = Json::object();
    out["success"] = true;
    out["message"] = "Connected successfully";
    out["server_time"] = lan_server::now().toStdString();
    out["business_id"] = businessId_;
    out["access_token"] = token.toStdString();
    return LanHttpResponse::json(200, out);
}

LanHttpResponse LanServer::lookupProvisional(LanHttpRequest& request) {
    using lan_server::Json;
    if (request.params.isEmpty() || request.params[0].isEmpty())
        return LanHttpResponse::error(400, QStringLiteral("Provisional ID required"));
    const QString id = request.params[0];
    const auto parts = ProvisionalIdService::parse(id);
    if (!parts) return LanHttpResponse::error(400, QStringLiteral("Invalid provisional ID format"));
    // The business is read from the ID itself, so an ID of another business is answered with 404
    // before any database lookup.
    if (parts->businessId != businessId_) return LanHttpResponse::error(404, QStringLiteral("Provisional ID not found"));
    auto serverId = db_.getServerIdForProvisional(id);
    if (!serverId) return LanHttpResponse::failure(QStringLiteral("Failed to look up provisional ID: "), serverId.error);
    Json out = Json::object();
    out["provisional_id"] = id.toStdString();
    // An ID that has no server ID yet is still a 200 answer, with server_id null and is_resolved
    // false, so a till can ask again later.
    out["server_id"] = serverId.value ? Json(*serverId.value) : Json();
    out["entity_type"] = parts->entityType.toStdString();
    out["business_id"] = parts->businessId;
    out["created_at"] = lanTimeText(parts->createdAt()).toStdString();
    out["is_resolved"] = serverId.value.has_value();
    return LanHttpResponse::json(200, out);
}

// Reached only after the access check, so an unpaired till asking for an unknown path gets 401 and
// not this 404.
LanHttpResponse LanServer::notFound(LanHttpRequest& request) {
    lan_server::Json out = lan_server::Json::object();
    out["error"] = "Endpoint not found";
    out["path"] = request.path.toStdString();
    return LanHttpResponse::json(404, out);
}

}  // namespace app
