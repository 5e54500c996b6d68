#pragma once
// This process's till in a role on the shop-floor network, for tests of the
// requests that must, or must not, go through it.

#include "lan/client/lan_client_api_service.h"
#include "lan/lan_api_interceptor.h"
#include "lan/models/lan_config_service.h"
#include "lan/server/lan_server.h"
#include "offline/database/database_helper.h"
#include "support/fake_channels.h"

#include <chrono>
#include <optional>

namespace testsupport {

// Routes this till's requests as a serving till (on) or straight to the cloud.
inline bool serveLocally(int64_t businessId, bool on) {
    app::LanConfig c = app::LanConfig::defaults(businessId);
    c.role = on ? app::LanRole::server : app::LanRole::none;
    const bool saved = app::LanConfigService::instance().saveConfig(c);
    app::LanApiInterceptor::instance().initialize(businessId);
    return saved;
}

// A client till paired over loopback with a serving till on `db`, routing
// through the interceptor until it is destroyed.
class PairedClientTill {
public:
    explicit PairedClientTill(app::DatabaseHelper& db, int64_t businessId = 7, QString deviceId = QStringLiteral("till-9"))
        : server_(db), businessId_(businessId), deviceId_(std::move(deviceId)), config_(app::LanConfig::defaults(businessId)) {}
    ~PairedClientTill() {
        config_.role = app::LanRole::none;
        app::LanConfigService::instance().saveConfig(config_);
        app::LanApiInterceptor::instance().initialize(businessId_);
        server_.stop();
    }
    PairedClientTill(const PairedClientTill&) = delete;
    PairedClientTill& operator=(const PairedClientTill&) = delete;

    app::LanServer& server() { return server_; }

    // Starts the serving till, pairs with it and waits until the interceptor
    // reaches it.
    bool connect() {
        if (!server_.start(businessId_, 0)) return false;
        std::optional<app::LanApiResponse> paired;
        app::LanServerInfo info(QStringLiteral("127.0.0.1"), QString(), QString(), QStringLiteral("LAN Server"), *server_.port());
        app::LanClientApiService(info, std::chrono::milliseconds(3000))
            .post("lan/connect",
                  nlohmann::ordered_json{{"device_id", deviceId_.toStdString()}, {"device_name", "Till 9"}, {"platform", "linux"},
                       {"pairing_code", server_.pairing().current().toStdString()}},
                  [&](const app::LanApiResponse& a) { paired = a; });
        if (!waitUntil([&] { return paired.has_value(); }) || !paired->data) return false;
        config_.role = app::LanRole::client;
        config_.serverAddress = QStringLiteral("127.0.0.1:%1").arg(*server_.port());
        config_.serverPassword = QString::fromStdString(paired->data->value("access_token", ""));
        config_.deviceId = deviceId_;
        if (!app::LanConfigService::instance().saveConfig(config_)) return false;
        auto& interceptor = app::LanApiInterceptor::instance();
        interceptor.initialize(businessId_);
        return interceptor.mode() == app::LanApiMode::lanClient && waitUntil([&] { return interceptor.isLanAvailable(); });
    }

private:
    app::LanServer server_;
    int64_t businessId_;
    QString deviceId_;
    app::LanConfig config_;
};

}  // namespace testsupport
