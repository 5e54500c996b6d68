#include "lan/client/lan_connection_monitor.h"

#include "offline/connectivity_service.h"

#include <QDebug>
#include <QPointer>

namespace app {

QString lanConnectionStatusText(LanConnectionStatus status) {
    switch (status) {
    case LanConnectionStatus::disconnected: return QStringLiteral("LanConnectionStatus.disconnected");
    case LanConnectionStatus::connected: return QStringLiteral("LanConnectionStatus.connected");
    case LanConnectionStatus::reconnecting: return QStringLiteral("LanConnectionStatus.reconnecting");
    case LanConnectionStatus::error: return QStringLiteral("LanConnectionStatus.error");
    }
    return {};
}

LanConnectionMonitor::LanConnectionMonitor(LanServerInfo server, std::optional<int64_t> businessId,
                                           ConnectivityService* connectivity, QObject* parent)
    : QObject(parent), server_(std::move(server)), businessId_(businessId), connectivity_(connectivity) {
    connect(&timer_, &QTimer::timeout, this, &LanConnectionMonitor::checkConnection);
}

LanConnectionMonitor::~LanConnectionMonitor() { timer_.stop(); }

ConnectivityService& LanConnectionMonitor::connectivity() const {
    return connectivity_ ? *connectivity_ : ConnectivityService::instance();
}

void LanConnectionMonitor::startMonitoring() {
    if (disposed_) return;
    if (timer_.isActive()) {
        qDebug().noquote() << "LanConnectionMonitor: Already monitoring";
        return;
    }
    probe_ = std::make_unique<LanClientApiService>(server_, timeout_, businessId_);
    ++generation_;
    checkConnection();
    timer_.start(interval_);
    qDebug().noquote() << QStringLiteral("LanConnectionMonitor: Started monitoring ") + server_.url();
}

void LanConnectionMonitor::checkConnection() {
    if (!probe_) return;
    QPointer<LanConnectionMonitor> self(this);
    const int generation = generation_;
    probe_->isServerReachable([self, generation](bool reachable) {
        if (!self || self->generation_ != generation || !self->timer_.isActive()) return;
        if (reachable) {
            self->reconnectAttempts_ = 0;
            self->updateStatus(LanConnectionStatus::connected);
        } else {
            self->handleConnectionFailure(QStringLiteral("Server not reachable"));
        }
    });
}

void LanConnectionMonitor::handleConnectionFailure(const QString& reason) {
    switch (status_) {
    case LanConnectionStatus::connected:
        reconnectAttempts_ = 1;
        updateStatus(LanConnectionStatus::reconnecting);
        break;
    case LanConnectionStatus::reconnecting:
        ++reconnectAttempts_;
        if (reconnectAttempts_ >= kMaxReconnectAttempts) {
            updateStatus(LanConnectionStatus::error);
            qDebug().noquote() << "LanConnectionMonitor: Max reconnect attempts reached";
        }
        break;
    case LanConnectionStatus::disconnected:
    case LanConnectionStatus::error:
        updateStatus(LanConnectionStatus::error);
        break;
    }
    qDebug().noquote() << QStringLiteral("LanConnectionMonitor: Connection failed - %1 (attempt %2)")
                              .arg(reason)
                              .arg(reconnectAttempts_);
}

void LanConnectionMonitor::updateStatus(LanConnectionStatus status) {
    if (status == status_) return;
    status_ = status;
    connectivity().setLanConnected(status == LanConnectionStatus::connected);
    Q_EMIT statusChanged(status_);
}

void LanConnectionMonitor::stopMonitoring() {
    timer_.stop();
    ++generation_;
    status_ = LanConnectionStatus::disconnected;
    connectivity().setLanConnected(false);
    Q_EMIT statusChanged(status_);
    qDebug().noquote() << "LanConnectionMonitor: Stopped monitoring";
}

void LanConnectionMonitor::dispose() {
    stopMonitoring();
    disposed_ = true;
    disconnect(this, &LanConnectionMonitor::statusChanged, nullptr, nullptr);
}

}  // namespace app
