/*
 * Chooses, for a request the REST client offers, whether the cloud, this till's own local API or a
 * serving till answers it. initialize reads a business's saved configuration, sets the mode and
 * builds what that mode needs: a client with its connection monitor, or the local API. divert,
 * installed in the REST client by the constructor, then checks the route tables and hands the
 * request on; where it returns false the request goes to the cloud. Saving a changed configuration
 * for the open business runs initialize again.
 */
#include "lan_api_interceptor.h"

#include "lan/client/lan_client_api_service.h"
#include "lan/client/lan_connection_monitor.h"
#include "lan/models/lan_config_service.h"
#include "lan/models/provisional_id_service.h"
#include "lan/server/lan_server.h"
#include "lan/server/shared/local_api_service.h"
#include "services_and_utils/support/api_service.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace app {
namespace lan_api_interceptor {

struct Route {
    const char* method;
    const char* path;  // "<id>" matches one non-empty segment
};

// What this till's own local API answers.
constexpr Route kLocalRoutes[] = {
    {"POST", "orders/create"},
    {"GET", "orders"},
    {"POST", "business_prices/list"},
    {"POST", "business_prices/search"},
    {"POST", "categories/get_my_categories"},
    {"POST", "held_receipts/create"},
    {"POST", "held_receipts/list"},
    {"DELETE", "held_receipts/<id>"},
    {"POST", "payment_methods/list"},
};

// What a serving till's HTTP server answers to a paired till's requests.
constexpr Route kServerRoutes[] = {
    {"POST", "orders/create"},
    {"GET", "orders"},
    {"GET", "orders/<id>"},
    {"POST", "business_prices/list"},
    {"GET", "business_prices/<id>"},
    {"POST", "business_prices/search"},
    {"POST", "categories/get_my_categories"},
    {"POST", "held_receipts/create"},
    {"POST", "held_receipts/list"},
    {"DELETE", "held_receipts/<id>"},
    {"POST", "payment_methods/list"},
};

// The leading slash goes before the prefix is tested, as the prefix is compared without it:
// /api/v1/orders/5?x=1 becomes orders/5.
QString normalised(const QString& raw) {
    QString path = raw.section(QLatin1Char('?'), 0, 0);
    if (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    if (path.startsWith(QLatin1String("api/v1/"))) path.remove(0, 7);
    return path;
}

// Compares segment by segment. For DELETE, held_receipts/12 matches; held_receipts/ splits into
// two segments of which the second is empty and fails, and held_receipts/12/x fails on the count.
// The method ignores case, the path does not.
template <size_t N>
bool matches(const Route (&table)[N], const QString& method, const QString& rawPath) {
    const QStringList segments = normalised(rawPath).split(QLatin1Char('/'));
    for (const Route& route : table) {
        if (method.compare(QLatin1String(route.method), Qt::CaseInsensitive) != 0) continue;
        const QStringList pattern = QString::fromLatin1(route.path).split(QLatin1Char('/'));
        if (pattern.size() != segments.size()) continue;
        bool same = true;
        for (qsizetype i = 0; i < pattern.size() && same; ++i) {
            if (pattern[i] == QLatin1String("<id>")) same = !segments[i].isEmpty();
            else same = pattern[i] == segments[i];
        }
        if (same) return true;
    }
    return false;
}

void log(const QString& line) { qDebug().noquote() << QStringLiteral("LanApiInterceptor: ") + line; }

// The REST client's two local roads; false when the request takes the cloud
// road.
bool divert(const ApiService::Diverted& r, const ApiService::Callback& deliver) {
    using Json = nlohmann::ordered_json;
    LanApiInterceptor& interceptor = LanApiInterceptor::instance();
    // Such a request gives up the local road only in server mode; on a client till it can still go
    // to the serving till.
    if (r.skipWhenServing && interceptor.mode() == LanApiMode::lanServer) return false;
    const QString& method = r.method;
    if (!interceptor.shouldUseLan(method, r.path)) return false;

    std::optional<Json> body;
    if (r.body) {
        body = Json::parse(r.body->toStdString(), nullptr, false);
        if (body->is_discarded()) body.reset();
    }
    auto toResponse = [](int status, const std::optional<QString>& error, const std::optional<Json>& data) {
        auto shared = data ? std::make_shared<Json>(*data) : std::shared_ptr<Json>();
        auto response = ApiResponse::fromValues(status, error, std::shared_ptr<const Json>(shared));
        return response ? *response : ApiResponse::failure(QStringLiteral("The answer's \"message\" is not a text"));
    };

    // Null unless this is a client till with a working connection. While the link is down the code
    // runs on to the last return, so the request goes to the cloud.
    if (auto client = interceptor.getApiService(method, r.path)) {
        auto done = [deliver, toResponse](const LanApiResponse& a) {
            if (a.notSent) return deliver(ApiResponse::notSent(a.error.value_or(QStringLiteral("Not sent"))));
            deliver(toResponse(a.statusCode, a.error, a.data));
        };
        // The path's own query, then the given parameters.
        LanClientApiService::Query query;
        const QString path = r.path.section(QLatin1Char('?'), 0, 0);
        // The path's query counts only when no parameters are given: orders?page=2 alone sends
        // page=2, but with queryParams set only those are sent.
        if (r.path.contains(QLatin1Char('?')) && !r.queryParams) {
            const QUrlQuery inPath(r.path.section(QLatin1Char('?'), 1));
            for (const auto& [k, v] : inPath.queryItems(QUrl::FullyDecoded)) query.append({k, v});
        }
        if (r.queryParams) {
            // A list becomes one pair for each element, so ids with 3 and 4 is sent as ids=3 and
            // ids=4.
            for (const auto& [key, value] : *r.queryParams) {
                if (const auto* text = std::get_if<QString>(&value)) query.append({key, *text});
                else for (const QString& element : std::get<QStringList>(value)) query.append({key, element});
            }
        }
        if (method == QLatin1String("GET")) client->get(path, query, done);
        else if (method == QLatin1String("POST")) client->post(path, body, done, QString::fromUtf8(r.idempotencyKey));
        else if (method == QLatin1String("PUT")) client->put(path, body, done);
        else client->del(path, done);
        return true;
    }
    if (interceptor.mode() == LanApiMode::lanServer) {
        if (auto local = interceptor.localApiService()) {
            const std::optional<QString> key =
                r.idempotencyKey.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(r.idempotencyKey));
            LocalApiResponse a;
            // A std::exception from the handler becomes an answer with status 500, so the caller
            // still hears back.
            try {
                a = local->handleRequest(method, r.path, body, key);
            } catch (const std::exception& e) {
                a = LocalApiResponse{500, std::nullopt, QString::fromUtf8(e.what())};
            }
            // The answer is ready already but is delivered from the event loop, so the callback
            // does not run before the caller's own request call has returned. It is captured by
            // value because the locals here are gone by then.
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [deliver, response = toResponse(a.statusCode, a.error, a.data)] { deliver(response); });
            return true;
        }
    }
    return false;
}

}  // namespace lan_api_interceptor

QString lanApiModeText(LanApiMode mode) {
    switch (mode) {
    case LanApiMode::cloud: return QStringLiteral("LanApiMode.cloud");
    case LanApiMode::lanServer: return QStringLiteral("LanApiMode.lanServer");
    case LanApiMode::lanClient: return QStringLiteral("LanApiMode.lanClient");
    }
    return {};
}

LanApiInterceptor& LanApiInterceptor::instance() {
    // Made at the first call and never deleted, so the function and the callback registered by the
    // constructor stay valid until the process ends.
    static LanApiInterceptor* interceptor = new LanApiInterceptor();
    return *interceptor;
}

// From now on the REST client asks this router first. Before it exists no
// business has chosen a local network, so every request took the cloud road.
LanApiInterceptor::LanApiInterceptor() {
    ApiService::setDiversion(&lan_api_interceptor::divert);
    LanConfigService::instance().onSaved([this](const LanConfig& saved) {
        if (!businessId_ || saved.businessId != *businessId_) return;
        // A save that leaves the routing fields alone must not tear down a working connection.
        if (routing_ && *routing_ == routingOf(saved)) return;
        lan_api_interceptor::log(QStringLiteral("The configuration of the open business changed, choosing again"));
        initialize(saved.businessId);
    });
}

// The fields whose change makes a save choose the road again. A setting that initialize comes to
// depend on belongs here too, or saving it has no effect until the next initialize.
LanApiInterceptor::Routing LanApiInterceptor::routingOf(const LanConfig& config) {
    return {config.role, config.serverAddress, config.serverPassword, config.deviceId};
}
LanApiInterceptor::~LanApiInterceptor() = default;

bool LanApiInterceptor::servedLocally(const QString& method, const QString& path) {
    return lan_api_interceptor::matches(lan_api_interceptor::kLocalRoutes, method, path);
}

bool LanApiInterceptor::servedByServer(const QString& method, const QString& path) {
    return lan_api_interceptor::matches(lan_api_interceptor::kServerRoutes, method, path);
}

void LanApiInterceptor::dropClient() {
    if (monitor_) {
        // Stopped while monitor_ still points to it, because a stop emits statusChanged, which is
        // passed on as availabilityChanged to listeners that may ask for the state.
        monitor_->stopMonitoring();
        monitor_.reset();
    }
    client_.reset();
}

void LanApiInterceptor::setMode(LanApiMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Q_EMIT modeChanged(mode_);
}

void LanApiInterceptor::initialize(int64_t businessId) {
    using lan_api_interceptor::log;
    const LanConfig config = LanConfigService::instance().getConfig(businessId);
    businessId_ = businessId;
    routing_ = routingOf(config);
    dropClient();
    localApi_.reset();

    switch (config.role) {
    case LanRole::client: {
        const QString address = config.serverAddress.value_or(QString());
        if (address.isEmpty()) {
            setMode(LanApiMode::cloud);
            log(QStringLiteral("Client mode but no server configured, using cloud"));
            break;
        }
        // till-1:9000 gives the host till-1 and port 9000; till-1 alone or till-1:abc keeps the
        // default port.
        const QStringList pieces = address.split(QLatin1Char(':'));
        int port = LanConfig::kDefaultPort;
        if (pieces.size() >= 2) {
            bool ok = false;
            const int parsed = pieces[1].toInt(&ok, 10);
            if (ok) port = parsed;
        }
        LanServerInfo server(pieces[0], QString(), QString(), QStringLiteral("LAN Server"), port);
        client_ = std::make_shared<LanClientApiService>(server, LanClientApiService::kRequestTimeout, businessId);
        monitor_ = std::make_unique<LanConnectionMonitor>(server, businessId);
        // Connected before monitoring starts, so that the first probe's result is not missed.
        connect(monitor_.get(), &LanConnectionMonitor::statusChanged, this,
                [this] { Q_EMIT availabilityChanged(); });
        setMode(LanApiMode::lanClient);
        // The mode is already client here, but until the first probe succeeds isLanAvailable is
        // false and requests take the cloud road.
        monitor_->startMonitoring();
        log(QStringLiteral("Using LAN client mode"));
        break;
    }
    case LanRole::server:
        // Built before the mode changes, so a request made by a listener of modeChanged already
        // finds it.
        localApi_ = std::make_shared<LocalApiService>(businessId);
        setMode(LanApiMode::lanServer);
        log(QStringLiteral("Using LAN server mode"));
        break;
    case LanRole::none:
        setMode(LanApiMode::cloud);
        log(QStringLiteral("Using cloud mode"));
        break;
    }
    // Sent even if the mode is the same as before, as the server behind it may be another.
    Q_EMIT availabilityChanged();
}

// Looks at the mode and the route only; whether the serving till can be reached is added by
// getApiService.
bool LanApiInterceptor::shouldUseLan(const QString& method, const QString& path) const {
    // A sale's own order: the shop floor holds it only under its provisional
    // id; an order the cloud made is the cloud's to answer.
    if (method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0 &&
        lan_api_interceptor::normalised(path) == QLatin1String("orders/get_this_order")) {
        // Only the path's own query is searched: orders/get_this_order?order_id=5 gives 5, and
        // without a query the id is empty.
        const QString id = QUrlQuery(path.section(QLatin1Char('?'), 1))
                               .queryItemValue(QStringLiteral("order_id"), QUrl::FullyDecoded);
        return mode_ != LanApiMode::cloud && ProvisionalIdService::isProvisional(id);
    }
    switch (mode_) {
    case LanApiMode::cloud: return false;
    case LanApiMode::lanServer: return servedLocally(method, path);
    case LanApiMode::lanClient: return servedByServer(method, path);
    }
    return false;
}

bool LanApiInterceptor::isLanAvailable() const {
    switch (mode_) {
    // Reconnecting and error count as unavailable, so requests go to the cloud while the monitor
    // is still trying.
    case LanApiMode::lanClient: return monitor_ && monitor_->status() == LanConnectionStatus::connected;
    // divert does not ask this in server mode: this till's own requests are answered through the
    // local API even when the server is not running.
    case LanApiMode::lanServer: return LanServer::instance().isRunning();
    case LanApiMode::cloud: return false;
    }
    return false;
}

std::shared_ptr<LanClientApiService> LanApiInterceptor::getApiService(const QString& method,
                                                                      const QString& path) const {
    if (mode_ != LanApiMode::lanClient || !shouldUseLan(method, path) || !isLanAvailable()) return nullptr;
    return client_;
}

}  // namespace app
