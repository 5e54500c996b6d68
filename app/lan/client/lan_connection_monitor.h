#pragma once
// Watches the serving till a client till uses: probes it at once and then on
// every tick, keeps the link's status and tells the connectivity watch each
// change between connected and not connected. Only `connected` lets diverted
// requests go to the serving till.

#include "lan/client/lan_client_api_service.h"
#include "lan/models/lan_server_info.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace app {

class ConnectivityService;

enum class LanConnectionStatus { disconnected, connected, reconnecting, error };

QString lanConnectionStatusText(LanConnectionStatus status);

class LanConnectionMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCheckInterval{10000};
    static constexpr int kMaxReconnectAttempts = 10;

    // connectivity: the watch to tell; none is the process-wide one.
    explicit LanConnectionMonitor(LanServerInfo server, std::optional<int64_t> businessId = std::nullopt,
                                  ConnectivityService* connectivity = nullptr, QObject* parent = nullptr);
    ~LanConnectionMonitor() override;

    const LanServerInfo& server() const { return server_; }
    LanConnectionStatus status() const { return status_; }
    int reconnectAttempts() const { return reconnectAttempts_; }
    bool isMonitoring() const { return timer_.isActive(); }

    void startMonitoring();
    void stopMonitoring();
    void dispose();

    // Tests: a shorter tick and probe time-out.
    void setCheckInterval(std::chrono::milliseconds interval) { interval_ = interval; }
    void setCheckTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

signals:
    // After every change of the status and after every stop.
    void statusChanged(app::LanConnectionStatus status);

private:
    void checkConnection();
    void handleConnectionFailure(const QString& reason);
    void updateStatus(LanConnectionStatus status);
    ConnectivityService& connectivity() const;

    LanServerInfo server_;
    std::optional<int64_t> businessId_;
    ConnectivityService* connectivity_;
    std::chrono::milliseconds interval_{kCheckInterval};
    std::chrono::milliseconds timeout_{LanClientApiService::kProbeTimeout};
    LanConnectionStatus status_ = LanConnectionStatus::disconnected;
    int reconnectAttempts_ = 0;
    std::unique_ptr<LanClientApiService> probe_;
    QTimer timer_;
    // Probes answered after a stop or a restart are dropped.
    int generation_ = 0;
    bool disposed_ = false;
};

}  // namespace app
