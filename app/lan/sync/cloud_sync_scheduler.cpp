#include "lan/sync/cloud_sync_scheduler.h"

#include "lan/models/lan_config_service.h"
#include "lan/lan_server_manager.h"
#include "lan/sync/cloud_sync_service.h"
#include "offline/connectivity_service.h"

#include <QDebug>

#include <algorithm>

namespace app {

CloudSyncScheduler& CloudSyncScheduler::instance() {
    static CloudSyncScheduler* scheduler = new CloudSyncScheduler(ConnectivityService::instance(), [] {
        LanServerManager& m = LanServerManager::instance();
        return m.isRunning() ? m.currentBusinessId() : std::nullopt;
    });
    return *scheduler;
}

CloudSyncScheduler::CloudSyncScheduler(ConnectivityService& connectivity,
                                       std::function<std::optional<int64_t>()> servingBusiness, QObject* parent)
    : QObject(parent), connectivity_(connectivity), servingBusiness_(std::move(servingBusiness)) {
    connect(&timer_, &QTimer::timeout, this, &CloudSyncScheduler::runNow);
}

CloudSyncScheduler::~CloudSyncScheduler() = default;

void CloudSyncScheduler::start(LanServerManager* manager) {
    connect(&connectivity_, &ConnectivityService::internetChanged, this, &CloudSyncScheduler::onInternetChanged,
            Qt::UniqueConnection);
    if (manager) connect(manager, &LanServerManager::changed, this, &CloudSyncScheduler::refresh, Qt::UniqueConnection);
    refresh();
}

void CloudSyncScheduler::refresh() {
    const std::optional<int64_t> business = servingBusiness_();
    if (!business || !connectivity_.isOnline()) {
        timer_.stop();
        return;
    }
    const int minutes = std::max(1, LanConfigService::instance().getConfig(*business).cloudSyncIntervalMinutes);
    // After runs that found the back end silent, each wait is twice the last.
    const auto interval = minute_ * minutes * (1 << std::min(waitingRuns_, kMaxDoublings));
    if (timer_.isActive() && std::chrono::milliseconds(timer_.interval()) == interval) return;
    timer_.start(interval);
}

void CloudSyncScheduler::onInternetChanged(bool online) {
    refresh();
    if (online) runNow();
}

void CloudSyncScheduler::runNow() {
    const std::optional<int64_t> business = servingBusiness_();
    if (!business || !connectivity_.isOnline() || running_) return;
    if (CloudSyncService::isBusinessSyncing(*business) || SyncQueueManager::isBusinessProcessing(*business)) return;
    running_ = new CloudSyncService(*business, this);
    running_->performFullSync({}, [this](const CloudSyncStatus& status) {
        qDebug().noquote() << QStringLiteral("CloudSyncScheduler: ") + status.message;
        CloudSyncService* done = running_;
        running_ = nullptr;
        if (done) done->deleteLater();
        // The back end heard nothing, on the push or on a pull: wait longer.
        const bool waited =
            (status.pushResult && status.pushResult->waiting) || (status.pullResult && status.pullResult->waiting);
        waitingRuns_ = waited ? waitingRuns_ + 1 : 0;
        refresh();
        Q_EMIT runFinished(status.success);
    });
}

}  // namespace app
