/*
 * Sends one business's queued items to the back end, one at a time and kind by kind, through a
 * push function the caller supplies. Control goes from the queue's start to the next kind, the
 * next item, its attempts and its settling, then back to the next item until a single finish
 * reports the result. The state of the pass is shared by the callbacks, while a process-wide set
 * keeps two managers from working on the same business at once. Silence from the back end ends the
 * pass; a refusal is retried and then counted as failed.
 */
#include "lan/sync/sync_queue_manager.h"

#include "auth/auth_service.h"
#include "offline/database/database_helper.h"

#include <QDebug>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace app {
namespace sync_queue_manager {

// Shared by every manager in the process and held without a lock, so managers belong on one
// thread.
QSet<int64_t>& running() {
    static QSet<int64_t> businesses;
    return businesses;
}

void log(const QString& line) { qDebug().noquote() << QStringLiteral("SyncQueueManager: ") + line; }

}  // namespace sync_queue_manager

namespace sync_queue_manager {
// The state an item is claimed from, to put it back there.
QString claimedStatus(const nlohmann::ordered_json& row) {
    const auto it = row.find("sync_status");
    // Any other value, or none, counts as pending.
    if (it != row.end() && it->is_string() && it->get<std::string>() == "failed") return QStringLiteral("failed");
    return QStringLiteral("pending");
}
}  // namespace sync_queue_manager

// Callbacks hold this by shared pointer, so it survives the pauses between attempts. The kind
// counters feed progress and restart with each kind that has items; `result` adds up the whole
// pass.
struct SyncQueueManager::Run {
    Progress progress;
    Push push;
    Done done;
    LanSyncResult result;
    // The user signed in at the start; items are listed and claimed for this user only.
    int64_t owner = 0;
    // nextKind increments before it reads, so -1 makes the first kind index 0.
    int kindIndex = -1;
    std::vector<Json> items;
    size_t itemIndex = 0;
    int kindSynced = 0;
    int kindFailed = 0;
    // The item under way.
    int64_t rowId = 0;
    QString provisionalId;
    QString claimedFrom;  // "pending" or "failed"
    Json data;
    // Refusals of the current item in this pass; an unanswered push does not add to it.
    int attempts = 0;
};

QString LanSyncResult::toString() const {
    return QStringLiteral("SyncResult(success: %1, processed: %2, success: %3, failed: %4)")
        .arg(success ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(processed)
        .arg(succeeded)
        .arg(failed);
}

const QStringList& SyncQueueManager::entityKinds() {
    // The order matters: members and listings go before the orders that may refer to them, and
    // orders before their payments.
    static const QStringList kinds{"business_user", "business_price", "order", "payment", "held_receipt"};
    return kinds;
}

SyncQueueManager::SyncQueueManager(int64_t businessId, QObject* parent)
    : SyncQueueManager(businessId, DatabaseHelper::instance(), parent) {}

SyncQueueManager::SyncQueueManager(int64_t businessId, DatabaseHelper& db, QObject* parent)
    : QObject(parent), businessId_(businessId), db_(db) {
    // The timer is tied to this object, so a retry still pending is dropped when the manager is
    // destroyed.
    pause_ = [this](std::chrono::milliseconds ms, std::function<void()> then) {
        QTimer::singleShot(ms, this, std::move(then));
    };
    signedInUser_ = [] { return AuthService::signedInUserId(); };
}

SyncQueueManager::~SyncQueueManager() {
    // Frees the business if destroyed in mid-run, or later runs would be turned away. The check
    // keeps an idle manager from removing another's entry.
    if (processing_) sync_queue_manager::running().remove(businessId_);
}

bool SyncQueueManager::isBusinessProcessing(int64_t businessId) {
    return sync_queue_manager::running().contains(businessId);
}

std::vector<SyncQueueManager::Json> SyncQueueManager::getPendingItems(const QString& kind) {
    auto rows = db_.getPendingLanSyncItems(businessId_, kind);
    if (!rows) {
        sync_queue_manager::log("Could not read the queue: " + rows.error);
        return {};
    }
    return rows.value;
}

std::vector<std::pair<QString, int>> SyncQueueManager::getPendingSummary() {
    std::vector<std::pair<QString, int>> summary;
    // An item under way still waits: it counts until the back end has it.
    for (const QString& kind : entityKinds()) {
        const auto n = db_.countOwedLanSyncItems(businessId_, kind);
        if (!n) sync_queue_manager::log("Could not count the " + kind + " items: " + n.error);
        else if (n.value > 0) summary.emplace_back(kind, int(n.value));
    }
    return summary;
}

// When turned away, `done` comes from the event loop, after this call has returned. With nothing
// to upload, the pass ends at once and `done` runs before the return.
void SyncQueueManager::processQueue(Progress progress, Push push, Done done) {
    using sync_queue_manager::log;
    if (processing_ || isBusinessProcessing(businessId_) || disposed_) {
        log(QStringLiteral("Sync already in progress"));
        LanSyncResult busy{false, QStringLiteral("Sync already in progress"), 0, 0, 0};
        QTimer::singleShot(0, this, [done, busy] {
            if (done) done(busy);
        });
        return;
    }
    const std::optional<int64_t> owner = signedInUser_ ? signedInUser_() : std::nullopt;
    if (!owner) {
        log(QStringLiteral("No sign-in held, skipping sync"));
        LanSyncResult waiting{false, QStringLiteral("No sign-in held, skipping sync"), 0, 0, 0, true};
        QTimer::singleShot(0, this, [done, waiting] {
            if (done) done(waiting);
        });
        return;
    }
    processing_ = true;
    cancelRequested_ = false;
    sync_queue_manager::running().insert(businessId_);
    // No run of this business is under way in this process: an item still
    // "syncing" was left by one that died.
    if (auto s = db_.resetStuckLanSyncItems(businessId_); !s) log("Could not reset stuck items: " + s.error);
    auto run = std::make_shared<Run>();
    run->progress = std::move(progress);
    run->push = std::move(push);
    run->done = std::move(done);
    run->owner = *owner;
    nextKind(run);
}

// Only sets a flag, read between kinds, between items and before each attempt. A push already
// under way is not interrupted, and its answer is still settled.
void SyncQueueManager::cancelSync() {
    if (!processing_) return;
    cancelRequested_ = true;
    sync_queue_manager::log(QStringLiteral("Sync cancellation requested"));
}

void SyncQueueManager::nextKind(std::shared_ptr<Run> run) {
    while (true) {
        ++run->kindIndex;
        if (cancelRequested_ || run->kindIndex >= entityKinds().size()) return finish(run);
        const QString kind = entityKinds()[run->kindIndex];
        // Listed once per pass: an item queued after this waits for a later run.
        auto rows = db_.getUploadableLanSyncItems(businessId_, kind, run->owner);
        if (!rows) {
            // The kind cannot be read at all: counted once, the next kind goes on.
            sync_queue_manager::log("Could not read the " + kind + " items: " + rows.error);
            ++run->result.failed;
            continue;
        }
        if (rows.value.empty()) continue;
        run->items = std::move(rows.value);
        run->itemIndex = 0;
        run->kindSynced = 0;
        run->kindFailed = 0;
        sync_queue_manager::log(QStringLiteral("Processing %1 %2 items").arg(run->items.size()).arg(kind));
        return nextItem(run);
    }
}

void SyncQueueManager::nextItem(std::shared_ptr<Run> run) {
    const QString kind = entityKinds()[run->kindIndex];
    const int total = int(run->items.size());
    // Progress is also reported after the last item, so three accepted items show 0, 1, 2 and
    // finally 3 synced.
    if (cancelRequested_ || run->itemIndex >= run->items.size()) {
        if (run->progress) run->progress({kind, total, run->kindSynced, run->kindFailed});
        return nextKind(run);
    }
    const Json& row = run->items[run->itemIndex];
    if (run->progress) run->progress({kind, total, run->kindSynced, run->kindFailed});

    // A row that cannot be read is marked failed with its reason.
    QString unreadable;
    const auto id = row.find("id");
    const auto pid = row.find("provisional_id");
    const auto text = row.find("entity_data");
    if (id == row.end() || !id->is_number_integer()) unreadable = QStringLiteral("the row has no numeric id");
    else if (pid == row.end() || !pid->is_string()) unreadable = QStringLiteral("the row has no provisional id");
    else if (text == row.end() || !text->is_string()) unreadable = QStringLiteral("the row has no entity data");
    Json data;
    if (unreadable.isEmpty()) {
        // Parsing without exceptions: bad text gives a discarded value, caught by the next check.
        data = Json::parse(text->get<std::string>(), nullptr, false);
        if (data.is_discarded() || !data.is_object()) unreadable = QStringLiteral("the entity data is not a JSON object");
    }
    if (!unreadable.isEmpty()) {
        sync_queue_manager::log("Unreadable queue row: " + unreadable);
        if (id != row.end() && id->is_number_integer()) {
            if (auto s = db_.markLanSyncItemUnreadable(id->get<int64_t>(), unreadable); !s)
                sync_queue_manager::log("Could not mark the row: " + s.error);
        }
        ++run->kindFailed;
        ++run->result.failed;
        ++run->result.processed;
        ++run->itemIndex;
        return nextItem(run);
    }
    run->rowId = id->get<int64_t>();
    run->provisionalId = QString::fromStdString(pid->get<std::string>());
    run->attempts = 0;
    // The sign-in must still be the run's, and the item still waiting.
    if (signedInUser_() != std::optional<int64_t>(run->owner)) {
        sync_queue_manager::log(QStringLiteral("The sign-in changed; the rest waits"));
        run->result.waiting = true;
        return finish(run);
    }
    // Taken from the listed row, before the claim changes the status; a wait restores it.
    run->claimedFrom = sync_queue_manager::claimedStatus(row);
    auto claimed = db_.claimLanSyncItem(run->rowId, run->owner);
    if (!claimed || !claimed.value) {
        // Deleted, recalled or taken since the list was read: not sent.
        if (!claimed) sync_queue_manager::log("Could not claim " + run->provisionalId + ": " + claimed.error);
        ++run->itemIndex;
        return nextItem(run);
    }
    // Read again after the claim: the item as it is now is what goes.
    auto fresh = db_.getLanSyncItem(run->rowId);
    // If the second read fails or does not parse, the data from the list is sent.
    if (fresh && fresh.value) {
        const auto t = fresh.value->find("entity_data");
        if (t != fresh.value->end() && t->is_string()) {
            Json now = Json::parse(t->get<std::string>(), nullptr, false);
            if (!now.is_discarded() && now.is_object()) data = std::move(now);
        }
    }
    // The key the sale was made under travels with it to the back end.
    const Json& stored = fresh && fresh.value ? *fresh.value : row;
    if (const auto key = stored.find("idempotency_key"); key != stored.end() && key->is_string() &&
                                                        !key->get<std::string>().empty())
        data["idempotency_key"] = *key;
    else
        data.erase("idempotency_key");
    run->data = std::move(data);
    attempt(run, std::chrono::milliseconds(1000));
}

// `pause` is the wait after this attempt if it is refused: 1000 ms, then 2000, then 4000, for as
// long as kMaxAttempts allows.
void SyncQueueManager::attempt(std::shared_ptr<Run> run, std::chrono::milliseconds pause) {
    // A cancellation during the pause lands here, and the item goes back to the queue.
    if (cancelRequested_) return settleItem(run, Outcome::wait);
    QPointer<SyncQueueManager> self(this);
    const QString kind = entityKinds()[run->kindIndex];
    run->push(kind, run->data, Pushed([self, run, pause](Outcome outcome, const QString& reason) {
        if (!self) return;
        if (outcome != Outcome::refused) return self->settleItem(run, outcome);
        ++run->attempts;
        const QString why = reason.isEmpty() ? QStringLiteral("Refused by the server") : reason;
        if (auto s = self->db_.countLanSyncAttempt(run->rowId, why); !s)
            sync_queue_manager::log("Could not count the attempt of " + run->provisionalId + ": " + s.error);
        // Cancelled after a refusal, the item settles as refused with fewer attempts than the
        // limit, which settleItem does not treat as final.
        if (run->attempts >= kMaxAttempts || self->cancelRequested_)
            return self->settleItem(run, Outcome::refused, reason);
        self->pause_(pause, [self, run, pause] {
            if (self) self->attempt(run, pause * 2);
        });
    }));
}

// Records the outcome of the claimed item, then continues with the next item or ends the pass.
void SyncQueueManager::settleItem(std::shared_ptr<Run> run, Outcome outcome, const QString& reason) {
    using sync_queue_manager::log;
    switch (outcome) {
    case Outcome::accepted:
        if (auto s = db_.markLanSyncItemSynced(run->rowId); !s) log("Could not mark " + run->provisionalId + ": " + s.error);
        ++run->kindSynced;
        ++run->result.succeeded;
        break;
    case Outcome::refused: {
        const QString kind = entityKinds()[run->kindIndex];
        if (auto s = db_.updateLanSyncItemStatus(run->rowId, reason); !s)
            log("Could not mark " + run->provisionalId + ": " + s.error);
        // Refused for good, the serving till's own copy of a sale says so too.
        if (run->attempts >= kMaxAttempts && kind == QLatin1String("order"))
            if (auto s = db_.markPendingOrderRefusedByProvisionalId(businessId_, run->provisionalId, reason); !s)
                log("Could not mark order " + run->provisionalId + ": " + s.error);
        if (run->attempts >= kMaxAttempts) {
            // For example, "held_receipt" gives "Held receipt refused: " and the reason.
            QString label = kind;
            label.replace(QLatin1Char('_'), QLatin1Char(' '));
            label[0] = label[0].toUpper();
            run->result.refusals << label + QStringLiteral(" refused: ") +
                                        (reason.isEmpty() ? QStringLiteral("no reason given") : reason);
        }
        ++run->kindFailed;
        ++run->result.failed;
        break;
    }
    case Outcome::wait:
        // Not an attempt: the item is as it was, and the rest of the queue
        // waits for a later run rather than meeting the same silence.
        if (auto s = db_.releaseLanSyncItem(run->rowId, run->claimedFrom); !s)
            log("Could not put back " + run->provisionalId + ": " + s.error);
        // A cancelled item is put back yet counted as failed; nextItem then sees the flag and
        // leads to finish.
        if (!cancelRequested_) {
            run->result.waiting = true;
            return finish(run);
        }
        ++run->kindFailed;
        ++run->result.failed;
        break;
    }
    ++run->result.processed;
    ++run->itemIndex;
    nextItem(run);
}

void SyncQueueManager::finish(std::shared_ptr<Run> run) {
    LanSyncResult& r = run->result;
    // Cancellation outranks waiting, and waiting outranks failures, in the message. Five accepted
    // and two refused give "Completed with 2 failures" and no success.
    r.success = r.failed == 0 && !cancelRequested_ && !r.waiting;
    if (cancelRequested_) r.message = QStringLiteral("Sync cancelled");
    else if (r.waiting) r.message = QStringLiteral("The back end could not be reached; the rest waits for the next run");
    else if (r.failed > 0) r.message = QStringLiteral("Completed with %1 failures").arg(r.failed);
    else r.message = QStringLiteral("Sync completed successfully");
    // Cleared before `done` runs, so that callback may start another run of the business.
    processing_ = false;
    cancelRequested_ = false;
    sync_queue_manager::running().remove(businessId_);
    if (run->done) run->done(r);
}

void SyncQueueManager::dispose() {
    disposed_ = true;
    // A run under way winds down as cancelled and still reports; an idle manager keeps no leftover
    // request.
    cancelRequested_ = processing_;
}

}  // namespace app
