#pragma once
// The serving till's full exchange with the back end for one business: the
// queue of what the paired tills made is pushed (member, listing, order,
// payment, held receipt, with back-end ids in place of provisional ones),
// then members, listings, payment methods and categories are pulled into
// the local database. Every request skips the local-network diversion.
// One full sync per business for the whole process.

#include "lan/sync/provisional_id_resolver.h"
#include "lan/sync/sync_queue_manager.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace app {

class DatabaseHelper;

enum class CloudSyncPhase { idle, starting, pushing, pulling, completed, error };

QString cloudSyncPhaseText(CloudSyncPhase phase);

// An item the back end refused for good: what it is and why.
struct LanRefusal {
    QString kind;    // "order", "held_receipt", ...
    QString what;    // "Order LAN-1767..." or the item's provisional id
    QString reason;  // the back end's own words
};

struct CloudSyncStatus {
    bool success = false;
    QString message;
    CloudSyncPhase phase = CloudSyncPhase::idle;
    std::optional<LanSyncResult> pushResult;
    std::optional<LanSyncResult> pullResult;
};

class CloudSyncService : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using StatusDone = std::function<void(const CloudSyncStatus&)>;
    using ResultDone = std::function<void(const LanSyncResult&)>;

    explicit CloudSyncService(int64_t businessId, QObject* parent = nullptr);
    CloudSyncService(int64_t businessId, DatabaseHelper& db, QObject* parent = nullptr);
    ~CloudSyncService() override;

    int64_t businessId() const { return businessId_; }
    bool isSyncing() const { return syncing_; }
    // Whether any service runs a full sync of the business now.
    static bool isBusinessSyncing(int64_t businessId);

    void performFullSync(SyncQueueManager::Progress progress, StatusDone done = {});
    void syncToCloud(SyncQueueManager::Progress progress, ResultDone done);
    void syncFromCloud(ResultDone done);
    void cancelSync();
    Json getSyncStats();
    // What the back end refused, newest first; no longer counted as waiting.
    std::vector<LanRefusal> refusedItems();
    void dispose();

    SyncQueueManager& queue() { return queue_; }
    ProvisionalIdResolver& resolver() { return resolver_; }

signals:
    // The statuses of the running sync, in order; none after dispose.
    void statusChanged(const app::CloudSyncStatus& status);

private:
    void send(const CloudSyncStatus& status);
    void pushEntity(const QString& kind, const Json& data, SyncQueueManager::Pushed pushed);
    void post(const QString& path, const Json& body, const QString& key, const QString& provisionalId,
              const QString& kind, SyncQueueManager::Pushed pushed);
    void accepted(const QString& kind, const QString& provisionalId, std::optional<int64_t> id);
    struct Pull;
    void pullStep(std::shared_ptr<Pull> pull);
    void pullPage(std::shared_ptr<Pull> pull, int page);

    int64_t businessId_;
    DatabaseHelper& db_;
    SyncQueueManager queue_;
    ProvisionalIdResolver resolver_;
    bool syncing_ = false;
    QString waitReason_;  // why the last push waits, for the end's message
    bool unanswered_ = false;  // the last push met a back end that did not answer
    bool disposed_ = false;
};

}  // namespace app
