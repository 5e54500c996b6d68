#pragma once
// Uploads the work queued while offline once the internet is back: orders
// that checkout stored offline, then held receipts parked on this till.
//
// Uploads run only while a sign-in is held, and only for work queued under
// that account (or under none). One run at a time: a second trigger while a
// run (of everything or of one order) is under way does nothing. Each row is
// claimed ("syncing") just before its request and posted with its own
// idempotency key, so a repeat after a lost answer, a time-out or a kill
// makes nothing new on the back end. Only a refusal by the back end counts
// an attempt; anything else waits for a later run, with a delay that grows
// while the failures last. Rows that a dead process left "syncing" go back
// to "pending" when the service starts.

#include "offline/database/db_result.h"

#include <nlohmann/json_fwd.hpp>

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace app {

class ConnectivityService;

// The counts of one upload run; all zero when the run did not start.
struct SyncResult {
    int ordersSynced = 0;
    int ordersFailed = 0;  // failed or skipped
    int receiptsSynced = 0;
    int receiptsFailed = 0;
    bool hasFailures() const { return ordersFailed + receiptsFailed > 0; }
};

// The queue as the Offline Center and the offline banner show it.
struct SyncStatus {
    int pendingOrders = 0;
    int failedOrders = 0;
    int unsyncedReceipts = 0;
    bool hasPendingItems() const { return pendingOrders + unsyncedReceipts >= 1 || failedOrders >= 1; }
};

class SyncService : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxAttempts = 10;
    static constexpr std::chrono::milliseconds kRetryInterval{30000};
    static constexpr std::chrono::milliseconds kMaxRetryDelay{15 * 60 * 1000};

    enum class Queue { orders, heldReceipts };
    Q_ENUM(Queue)
    // The steps of one row's upload: claimed just before its request,
    // answered when the answer (or the failure) is in, settled once the row
    // was removed, marked or released.
    enum class Step { claimed, answered, settled };
    Q_ENUM(Step)

    // The process-wide instance, watching the process-wide connectivity.
    static SyncService& instance();
    // A separate instance (tests, tools).
    explicit SyncService(ConnectivityService& connectivity, QObject* parent = nullptr);

    // Once per process, after ConnectivityService::initialize: registers for
    // the return of the internet and for sign-ins, returns stuck rows to
    // "pending", and starts an upload (with the retry timer) when work is
    // queued, a sign-in is held and the internet is up. Returns at once.
    void initialize();

    // Uploads every queued order of the signed-in account, oldest first,
    // then its unsynced held receipts. Upload failures become counts, row
    // states and debug lines.
    void syncAll(std::function<void(const SyncResult&)> done = {});
    // Uploads one queued order ("pending" or "failed"); false when offline,
    // signed out, not found, another account's, refused, or another run is
    // under way.
    void syncPendingOrder(int64_t localId, std::function<void(bool)> done = {});
    SyncStatus getSyncStatus() const;

    // (Re)starts the retry: each tick uploads while the internet is up, a
    // sign-in is held, no run is under way and orders of that account are
    // queued. After runs that only met failures the ticks come later: the
    // interval doubles up to the maximum, and is back to the interval after
    // an upload succeeds or the internet returns.
    void startPeriodicRetry();
    void stopPeriodicRetry();
    // A sale was queued: the upload is armed until a run leaves nothing
    // waiting. It runs now when it can, on each retry tick, and after the
    // first answer of any request while armed, so it goes up as soon as the
    // back end answers again, whatever the connectivity flags did meanwhile.
    void uploadSoon();
    bool isArmed() const { return armed_; }
    bool isRetryRunning() const { return retry_.isActive(); }
    bool isSyncing() const { return running_; }
    std::chrono::milliseconds currentRetryDelay() const;

    void setRetryInterval(std::chrono::milliseconds interval) { retryInterval_ = interval; }
    void setMaxRetryDelay(std::chrono::milliseconds delay) { maxRetryDelay_ = delay; }

    // The bodies posted for a queued order and an unsynced held receipt.
    static nlohmann::ordered_json orderUploadBody(const nlohmann::ordered_json& order);
    static nlohmann::ordered_json heldReceiptUploadBody(const nlohmann::ordered_json& receipt);
    // "id", else "held_receipt"."id", else "data"."id" of an answer.
    static std::optional<int64_t> extractServerId(const nlohmann::ordered_json& answer);
    // The "Idempotency-Key" of a row: the key stored with it (never made from
    // this terminal's identity, which a reset deletes). A row without one is
    // given one that is stored before it is used.
    static DbResult<QString> storedUploadKey(Queue queue, int64_t localId, const nlohmann::ordered_json& row);

Q_SIGNALS:
    void uploadStep(app::SyncService::Queue queue, qint64 localId, app::SyncService::Step step);
    // The queue may have changed: after each run and single upload, and when
    // a row is queued or deleted. Listeners read getSyncStatus then, so
    // nothing has to read the database while it paints.
    void queueChanged();

private:
    struct Run;
    // What one row's upload came to: uploaded; failed (refused, unreadable or
    // out of attempts); waiting (for a later run, the run goes on); stopped
    // (waiting, and so does the rest of the run); skipped (no longer queued).
    enum class Outcome { uploaded, failed, waiting, stopped, skipped };
    void onConnectivityRestored();
    void onSignedIn();
    void onRetryTick();
    void uploadNextOrder(std::shared_ptr<Run> run);
    void startReceipts(std::shared_ptr<Run> run);
    void uploadNextReceipt(std::shared_ptr<Run> run);
    void finishRun(std::shared_ptr<Run> run);
    // Adds one row's outcome to the run's counts; false when the run stops.
    static bool countOutcome(Run& run, Outcome outcome, int& synced, int& failed);
    bool sessionStillHeld(const Run& run) const;
    void uploadOrder(int64_t localId, int64_t owner, std::function<void(Outcome)> done);
    void uploadReceipt(int64_t localId, int64_t owner, std::function<void(Outcome)> done);
    void startReceiptDeletes(std::shared_ptr<Run> run);
    void sendNextReceiptDelete(std::shared_ptr<Run> run, std::shared_ptr<std::vector<std::pair<int64_t, int64_t>>> queue,
                               size_t next);
    void dropRecalledReceiptCopy(int64_t localId, std::optional<int64_t> serverId);

    ConnectivityService& connectivity_;
    QTimer retry_;
    std::chrono::milliseconds retryInterval_ = kRetryInterval;
    std::chrono::milliseconds maxRetryDelay_ = kMaxRetryDelay;
    int failedRuns_ = 0;  // runs in a row that met only failures that wait
    bool running_ = false;
    bool initialized_ = false;
    bool armed_ = false;
    // Sales a stopped program left on their way, until the back end has them.
    std::vector<int64_t> interrupted_;
    int interruptedUploaded_ = 0;
};

}  // namespace app
