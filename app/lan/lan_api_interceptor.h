#pragma once
// The process-wide router between the cloud and the local network. A request
// is diverted only when its method and path name a route that the local
// network actually serves (this till's own local API in server mode, the
// serving till's HTTP routes in client mode); every other request goes to
// the cloud. A client till uses its server only while the connection
// monitor says it answers.

#include "lan/models/lan_config.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class LanClientApiService;
class LanConnectionMonitor;
class LocalApiService;

enum class LanApiMode { cloud, lanServer, lanClient };

QString lanApiModeText(LanApiMode mode);  // "LanApiMode.lanServer"

class LanApiInterceptor : public QObject {
    Q_OBJECT
public:
    // Created on first use, in cloud mode.
    static LanApiInterceptor& instance();
    ~LanApiInterceptor() override;

    LanApiMode mode() const { return mode_; }
    // The business whose routing was chosen last, none before the first.
    std::optional<int64_t> businessId() const { return businessId_; }

    // Chooses the routing for the business being opened from its
    // local-network configuration; a business without one stays on the
    // cloud road. Completes before it returns; a client till's first probe
    // is not waited for. A saved change of that business's role, server or
    // token chooses again at once, without reopening the business.
    void initialize(int64_t businessId);

    // True when the request's method and path name a route that the local
    // network of the present mode serves. A query in the path is ignored.
    bool shouldUseLan(const QString& method, const QString& path) const;
    bool isLanAvailable() const;
    // The serving till's client, only in client mode while it answers.
    std::shared_ptr<LanClientApiService> getApiService(const QString& method, const QString& path) const;
    // This till's own local API, in server mode.
    std::shared_ptr<LocalApiService> localApiService() const { return localApi_; }
    LanConnectionMonitor* connectionMonitor() const { return monitor_.get(); }

    // The route tables (method and path relative to "api/v1/").
    static bool servedLocally(const QString& method, const QString& path);
    static bool servedByServer(const QString& method, const QString& path);

signals:
    // The mode after every set-up that changed it.
    void modeChanged(app::LanApiMode mode);
    // Whether the local network can answer now may have changed.
    void availabilityChanged();

private:
    LanApiInterceptor();
    void setMode(LanApiMode mode);
    void dropClient();

    LanApiMode mode_ = LanApiMode::cloud;
    std::optional<int64_t> businessId_;
    // What the routing was chosen from: a save of the open business that
    // changes any of it chooses again at once.
    struct Routing {
        LanRole role = LanRole::none;
        std::optional<QString> serverAddress, serverPassword, deviceId;
        bool operator==(const Routing&) const = default;
    };
    static Routing routingOf(const LanConfig& config);
    std::optional<Routing> routing_;
    std::shared_ptr<LocalApiService> localApi_;
    std::shared_ptr<LanClientApiService> client_;
    std::unique_ptr<LanConnectionMonitor> monitor_;
};

}  // namespace app
