#pragma once
// Mirrors the till operators to the back end. Every change is made in the
// local cache first; the back end is told when the internet is up, and what
// it did not confirm is sent by the pending upload. Back-end failures never
// escape: they become the result records below.

#include "pos_mode/services/operator_cache_service.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

struct OperatorSyncResult {
    bool success = false;         // the local change was made
    bool syncedToServer = false;  // the back end confirmed it
    std::optional<QString> message;
};

struct SyncPendingResult {
    bool success = false;
    int syncedCount = 0;
    int failedCount = 0;
    std::optional<QString> message;  // only when the run could not start
};

struct OperatorFetchResult {
    bool success = false;
    bool fromCache = false;
    std::optional<QString> message;
};

class OperatorSyncService {
public:
    // Every callback is optional: an empty one means "do the work, tell no one".
    template <typename T>
    using Done = std::function<void(const T&)>;

    static OperatorSyncService& instance();

    void createAndSync(const OperatorCacheService::NewOperator& values, Done<OperatorSyncResult> done);
    void updateAndSync(int64_t localId, const OperatorCacheService::Changes& changes, Done<OperatorSyncResult> done);
    void deactivateAndSync(int64_t localId, Done<OperatorSyncResult> done);
    void reactivateAndSync(int64_t localId, Done<OperatorSyncResult> done);
    // Deactivates on the back end, then removes the local row; while the
    // back end has not confirmed, a hidden tombstone keeps its server id so
    // a later merge cannot bring the operator back.
    void deleteAndSync(int64_t localId, Done<OperatorSyncResult> done);
    // One run per business for the whole process: a call while one runs
    // joins it and gets its result.
    void syncPendingOperators(int64_t businessId, Done<SyncPendingResult> done);
    bool isSyncRunning(int64_t businessId) const { return pendingRuns_.contains(businessId); }
    // Pending creations and local changes (deletions included).
    int getPendingSyncCount(int64_t businessId) const;
    void fetchAndMergeFromServer(int64_t businessId, Done<OperatorFetchResult> done);

    // The key a creation carries: the same for a local row on every run.
    static QString idempotencyKey(const PosOperator& op);
    // The body of a create or update.
    static nlohmann::ordered_json serverBody(const PosOperator& op);

private:
    void runPending(int64_t businessId, QList<PosOperator> creations, QList<PosOperator> changes,
                    SyncPendingResult tally);
    void finishPending(int64_t businessId, const SyncPendingResult& result);
    void merge(int64_t businessId, const nlohmann::ordered_json& list);

    QHash<int64_t, QList<Done<SyncPendingResult>>> pendingRuns_;
};

}  // namespace app
