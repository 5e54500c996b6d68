#pragma once
// Everything this till owes the back end, in one run: the offline upload of
// its queued orders and held receipts, then, for each business it serves on
// the shop floor, that business's cloud sync (the sales the paired tills
// made, and its own shop-floor sales, which the offline upload never sends).
// The sign-out warning, the terminal reset and the Offline Center all run it.

#include "lan/sync/cloud_sync_service.h"
#include "offline/sync_service.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QObject;

namespace app {

struct OwedUploadResult {
    SyncResult offline;
    // One final status per served business, in the order they ran.
    std::vector<std::pair<int64_t, CloudSyncStatus>> cloud;
    bool cloudFailed() const;
    // The end messages of the failed cloud syncs, one per line.
    QString cloudFailures() const;
};

class OwedUpload {
public:
    using Done = std::function<void(const OwedUploadResult&)>;
    // The businesses this till serves on the shop floor.
    static std::vector<int64_t> servedBusinesses();
    // Runs the whole upload; `done` runs however it ended, unless the
    // context was given and is gone by then (the upload itself goes on).
    static void run(QObject* context, Done done, SyncQueueManager::Progress progress = {});
};

}  // namespace app
