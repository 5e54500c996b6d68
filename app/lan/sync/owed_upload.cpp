/*
 * Runs the offline upload first, then a full cloud sync for each business whose shop-floor role on
 * this till is server. One shared state travels through the callbacks, so it lives until the last
 * of them has run. Each sync starts only when the one before has ended, and a failed one is
 * recorded without stopping the rest. The caller gets a single report at the end.
 */
#include "lan/sync/owed_upload.h"

#include "lan/models/lan_config_service.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace app {

bool OwedUploadResult::cloudFailed() const {
    for (const auto& [business, status] : cloud)
        if (!status.success) return true;
    return false;
}

QString OwedUploadResult::cloudFailures() const {
    QStringList lines;
    for (const auto& [business, status] : cloud)
        if (!status.success) lines << status.message;
    return lines.join(QLatin1Char('\n'));
}

std::vector<int64_t> OwedUpload::servedBusinesses() {
    std::vector<int64_t> served;
    LanConfigService& configs = LanConfigService::instance();
    for (int64_t id : configs.getConfiguredBusinessIds())
        if (configs.getConfig(id).role == LanRole::server) served.push_back(id);
    return served;
}

namespace owed_upload {

struct Run {
    OwedUploadResult result;
    std::vector<int64_t> businesses;
    size_t next = 0;
    SyncQueueManager::Progress progress;
    OwedUpload::Done done;
};

// The end of each sync calls this again. With businesses {4, 9}, `next` goes 0, 1, 2, and the
// third call reports.
void nextBusiness(std::shared_ptr<Run> run) {
    if (run->next >= run->businesses.size()) {
        if (run->done) run->done(run->result);
        return;
    }
    const int64_t business = run->businesses[run->next++];
    // Owned by the application: a sync under way finishes even when the
    // screen that asked is gone.
    auto* sync = new CloudSyncService(business, QCoreApplication::instance());
    sync->performFullSync(run->progress, [sync, run, business](const CloudSyncStatus& status) {
        run->result.cloud.emplace_back(business, status);
        sync->deleteLater();
        nextBusiness(run);
    });
}

}  // namespace owed_upload

void OwedUpload::run(QObject* context, Done done, SyncQueueManager::Progress progress) {
    auto run = std::make_shared<owed_upload::Run>();
    run->progress = std::move(progress);
    QPointer<QObject> guard(context);
    // A null guard alone cannot tell a context that was never given from one destroyed since.
    const bool hadContext = context != nullptr;
    run->done = [guard, hadContext, done = std::move(done)](const OwedUploadResult& r) {
        if (hadContext && !guard) return;
        if (done) done(r);
    };
    SyncService::instance().syncAll([run](const SyncResult& offline) {
        run->result.offline = offline;
        // Read after the offline upload, so the roles held at that moment decide.
        run->businesses = servedBusinesses();
        owed_upload::nextBusiness(run);
    });
}

}  // namespace app
