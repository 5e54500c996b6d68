#include "lan/sync/cloud_sync_scheduler.h"

#include "lan/models/lan_config_service.h"
#include "lan/lan_server_manager.h"
#include "lan/sync/cloud_sync_service.h"
#include "offline/connectivity_service.h"
#include "offline/database/database_helper.h"
#include "offline/sync_service.h"
#include "services_and_utils/support/api_service.h"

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
    connect(&timer_, &QTimer::timeout, this, [this] { runNow(); });
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &CloudSyncScheduler::onRetryTick);
    soon_.setSingleShot(true);
    soon_.setInterval(int(kNewItemDelay.count()));
    connect(&soon_, &QTimer::timeout, this, [this] { runNow(); });
}

CloudSyncScheduler::~CloudSyncScheduler() = default;

void CloudSyncScheduler::start(LanServerManager* manager) {
    connect(&connectivity_, &ConnectivityService::internetChanged, this, &CloudSyncScheduler::onInternetChanged,
            Qt::UniqueConnection);
    if (manager) connect(manager, &LanServerManager::changed, this, &CloudSyncScheduler::refresh, Qt::UniqueConnection);
    if (!started_) {
        started_ = true;
        ApiService::addAnsweredHandler(this, [this] { onAnswered(); });
        // What the offline upload or a sync changed in the queue arms or disarms.
        connect(&SyncService::instance(), &SyncService::queueChanged, this, &CloudSyncScheduler::rearm);
    }
    refresh();
}

std::chrono::milliseconds CloudSyncScheduler::retryDelay() const {
    std::chrono::milliseconds delay = retryInterval_;
    for (int i = 0; i < waitingRuns_ && delay < maxRetryDelay_; ++i) delay *= 2;
    return std::min(delay, std::max(maxRetryDelay_, retryInterval_));
}

std::optional<QDateTime> CloudSyncScheduler::nextTryAt() const {
    const QDateTime now = QDateTime::currentDateTime();
    if (retry_.isActive()) return now.addMSecs(retry_.remainingTime());
    if (timer_.isActive()) return now.addMSecs(timer_.remainingTime());
    return std::nullopt;
}

void CloudSyncScheduler::rearm() {
    const std::optional<int64_t> business = servingBusiness_();
    bool owed = false;
    int64_t count = 0;
    if (business) {
        const auto read = DatabaseHelper::instance().getPendingLanSyncItemsCount(*business);
        if (read) count = read.value;
        owed = count > 0;
    }
    // A new item: up soon while the back end answers, as a sale of this
    // till's own queue is, not at the next periodic run.
    if (count > owedCount_ && connectivity_.isOnline()) {
        if (running_) cameDuringRun_ = true;
        else if (!soon_.isActive()) soon_.start();
    }
    owedCount_ = count;
    const bool was = armed_;
    armed_ = owed;
    if (!owed) silent_ = true;
    if (!owed) retry_.stop();
    else if (!retry_.isActive() && !running_) retry_.start(retryDelay());
    if (was != armed_ || owed) Q_EMIT scheduleChanged();
}

void CloudSyncScheduler::onRetryTick() {
    rearm();
    if (armed_ && connectivity_.isOnline()) runNow();
}

void CloudSyncScheduler::onAnswered() {
    // The back end answers: what waits goes up now, whatever the
    // connectivity flags said meanwhile.
    if (armed_ && silent_ && !running_) runNow(true);
}

void CloudSyncScheduler::refresh() {
    const std::optional<int64_t> business = servingBusiness_();
    rearm();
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

void CloudSyncScheduler::runNow(bool answered) {
    const std::optional<int64_t> business = servingBusiness_();
    if (!business || (!answered && !connectivity_.isOnline()) || running_) return;
    if (CloudSyncService::isBusinessSyncing(*business) || SyncQueueManager::isBusinessProcessing(*business)) {
        rearm();  // another run has it; the retry looks again later
        return;
    }
    retry_.stop();
    soon_.stop();
    cameDuringRun_ = false;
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
        silent_ = (status.pushResult && status.pushResult->unanswered) ||
                  (status.pullResult && status.pullResult->unanswered) || (!status.pushResult && !status.pullResult);
        refresh();
        // Items that came while the run had passed their kind go up next,
        // unless the back end stopped answering.
        if (cameDuringRun_ && !waited && owedCount_ > 0) soon_.start();
        cameDuringRun_ = false;
        Q_EMIT runFinished(status.success);
    });
}

}  // namespace app
