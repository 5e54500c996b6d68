/*
 * Sends the orders and held receipts queued on this computer to the back end, one row after
 * another, and then the queued deletes of held receipts. A full run passes through these three
 * stages in that order, carrying one shared Run object from callback to callback until finishRun
 * closes it. Each row is read again at its turn, claimed in the database, posted under its stored
 * key and then settled by the verdict on the answer. running_ keeps a full run and a single-order
 * upload from overlapping, while armed_, failedRuns_ and the retry timer govern when another run
 * starts. initialize has to be called first, since it requeues interrupted rows and ties
 * reconnecting, signing in, newly queued orders and answered requests to the upload.
 */
#include "offline/sync_service.h"

#include "checkout/models/open_sales.h"
#include "offline/database/offline_log.h"

#include "auth/auth_service.h"
#include "offline/connectivity_service.h"
#include "offline/database/database_helper.h"
#include "offline/offline_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <exception>

namespace app {

namespace {

using Json = nlohmann::ordered_json;


// Keys the queue adds to a stored order; they never travel as they are.
bool isQueueKey(const std::string& key) {
    // orderUploadBody copies each order key that is not in this list, so a new queue column has to
    // be added here or it goes out with the order. Some of these values still travel in another
    // form: customer_ids as business_user_ids, wallet_snapshot as offline_wallet_snapshot, and
    // idempotency_key through the post options.
    static const char* const keys[] = {"local_id",        "local_order_number", "sync_status",
                                       "sync_attempts",   "error_message",      "created_at",
                                       "customer_ids",    "customer_snapshot",  "wallet_snapshot",
                                       "force_wallet_deduction", "owner_user_id", "idempotency_key",
                                       "queued_sale_id", "queued_business_id"};
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

QString messageOr(const ApiResponse& r, const QString& fallback) { return r.messageToShow(fallback); }

// Why a row waits: the back end's message, else the failure on the way.
QString waitReason(const ApiResponse& r) {
    // With neither a message nor a transport error the status itself is the reason, so a bare 503
    // is stored as "HTTP 503".
    return messageOr(r, r.error().value_or(QStringLiteral("HTTP %1").arg(r.statusCode())));
}

// What an answer means for the row. Only the back end's refusal of the row
// itself counts an attempt: an outage, a time-out or an expired sign-in says
// nothing about the row, and counting them would fail good sales for good.
enum class Verdict { accepted, refused, retryNext, stopRun };

// The first test that matches wins, so the status code is looked at only when neither the body nor
// a transport error has settled the matter. Thus 422 is a refusal, 429 stops the run and 503 moves
// on to the next row.
Verdict verdictOf(const ApiResponse& r) {
    if (r.created()) return Verdict::accepted;
    if (r.saysSuccessFalse()) return Verdict::refused;
    // Nothing usable came back (no connection, no answer in time, a body
    // that is not JSON): the back end is not reachable as it should be.
    if (r.error()) return Verdict::stopRun;
    const int status = r.statusCode();
    // These three concern the sign-in, the timing or the request rate rather than this row, so the
    // next row would most likely meet the same answer; the run ends instead of trying it.
    if (status == 401 || status == 408 || status == 429) return Verdict::stopRun;
    if (status >= 400 && status < 500) return Verdict::refused;
    // What is left, such as a 500, keeps this row waiting but says little about the others, so the
    // run goes on.
    return Verdict::retryNext;
}

}  // namespace

// State of one full run. The callbacks hold it by shared_ptr, so it lives until the last of them
// is gone, and finishRun hands its result to done.
struct SyncService::Run {
    SyncResult result;
    // The account signed in when the run began. It is compared with the current sign-in before
    // each row, so one account's work is not sent under another's session.
    int64_t owner = 0;
    std::vector<int64_t> ids;  // the rows read; each is read again at its turn
    // Moved on before the upload of a row starts, so a row gets one try per run whatever its
    // outcome.
    size_t next = 0;
    // Set by waiting and stopped outcomes but not by refusals; finishRun uses it to keep the retry
    // timer and armed_ going.
    bool waited = false;    // a row waits for a later run
    bool uploaded = false;  // a row was accepted
    std::function<void(const SyncResult&)> done;
};

// Created on first use and never deleted, so it is not torn down during static destruction, when
// the application object may already be gone.
SyncService& SyncService::instance() {
    static SyncService* service = new SyncService(ConnectivityService::instance());
    return *service;
}

SyncService::SyncService(ConnectivityService& connectivity, QObject* parent)
    : QObject(parent), connectivity_(connectivity) {
    connect(&retry_, &QTimer::timeout, this, &SyncService::onRetryTick);
}

void SyncService::initialize() {
    if (initialized_) return;
    initialized_ = true;
    DatabaseHelper& db = DatabaseHelper::instance();
    // The ids are taken before the rows are reset below, so that uploadOrder can later tell a sale
    // cut off by a stop from one that was simply queued.
    if (auto ids = db.getInterruptedPendingOrderIds(); ids) interrupted_ = std::move(ids.value);
    // A process that died mid-upload left its row "syncing"; nothing else
    // would ever pick it up again. Posting it again is harmless: it carries
    // the same idempotency key.
    const auto orders = db.resetSyncingPendingOrders();
    const auto receipts = db.resetSyncingHeldReceipts();
    if (!orders || !receipts)
        debugLine("SyncService: could not reset interrupted uploads: " + orders.error + receipts.error);
    else if (orders.value + receipts.value > 0)
        debugLine(QStringLiteral("SyncService: %1 interrupted uploads queued again").arg(orders.value + receipts.value));

    // The handlers below are kept outside this object and may outlive it; the guarded pointer
    // turns a late call into nothing.
    QPointer<SyncService> self(this);
    connectivity_.setRestoredHandler([self] {
        if (self) self->onConnectivityRestored();
    });
    AuthService::setSignedInHandler([self] {
        if (self) self->onSignedIn();
    });
    connect(&OfflineService::instance(), &OfflineService::orderQueued, this, &SyncService::uploadSoon);
    // An answer to a request shows that the back end can be reached, so waiting work goes up
    // without waiting for the timer. armed_ keeps ordinary traffic from starting runs when nothing
    // waits, and running_ keeps answers that arrive during a run from starting another.
    ApiService::setAnsweredHandler([self] {
        if (self && self->armed_ && !self->running_) self->syncAll();
    });
    debugLine("SyncService initialized");

    // Returning here loses nothing: the handlers are already in place, so reconnecting, or signing
    // in for the check below, starts the run later.
    if (!connectivity_.isOnline()) return;
    const std::optional<int64_t> owner = AuthService::signedInUserId();
    if (!owner) return;
    const auto queuedOrders = db.countUploadablePendingOrders(*owner, kMaxAttempts);
    const auto queuedReceipts = db.getUploadableHeldReceipts(*owner);
    const int64_t queued = (queuedOrders ? queuedOrders.value : 0) +
                           (queuedReceipts ? int64_t(queuedReceipts.value.rows.size()) : 0);
    const auto queuedDeletes = db.getHeldReceiptDeletes();
    // A queued delete alone is enough to start a run: with 0 orders, 0 receipts and 1 delete this
    // line does not return. A count that could not be read is taken as zero.
    if (queued == 0 && (!queuedDeletes || queuedDeletes.value.empty())) return;
    debugLine(QStringLiteral("SyncService: %1 queued items found at start - starting sync").arg(queued));
    armed_ = true;
    // The run starts on a later turn of the event loop, after initialize has returned to its
    // caller.
    QTimer::singleShot(0, this, [self] {
        if (self) self->syncAll();
    });
    startPeriodicRetry();
}

void SyncService::onConnectivityRestored() {
    debugLine("Connectivity restored - starting sync");
    // Cleared before the timer is started, so the spacing begins again at the base interval
    // instead of the delay built up during the outage.
    failedRuns_ = 0;
    syncAll();
    startPeriodicRetry();
}

void SyncService::onSignedIn() {
    // Work kept through an automatic sign-out uploads now, under this sign-in
    // when it belongs to the same account.
    debugLine("Signed in - starting sync");
    syncAll();
    // A timer already running keeps its remaining time here, whereas a restored connection
    // restarts it.
    if (!retry_.isActive()) startPeriodicRetry();
}

// The delay doubles with each failed run after the first, up to the cap. With an interval of 1
// minute and a cap of 5, failedRuns_ of 0 or 1 gives 1 minute, 2 gives 2, 3 gives 4, and 4 reaches
// 8, which is cut to 5.
std::chrono::milliseconds SyncService::currentRetryDelay() const {
    std::chrono::milliseconds delay = retryInterval_;
    // Doubling stops once the cap is reached, so a long series of failed runs cannot overflow the
    // value.
    for (int i = 1; i < failedRuns_ && delay < maxRetryDelay_; ++i) delay *= 2;
    // An interval set longer than the cap wins over it: an interval of 10 minutes with a cap of 5
    // gives 10, not 5.
    return std::min(delay, std::max(maxRetryDelay_, retryInterval_));
}

void SyncService::startPeriodicRetry() {
    stopPeriodicRetry();
    retry_.start(int(currentRetryDelay().count()));
    debugLine("Started periodic retry timer");
}

void SyncService::stopPeriodicRetry() { retry_.stop(); }

void SyncService::uploadSoon() {
    // Set even when no run can start now, so that while offline the next answered request sends
    // the order.
    armed_ = true;
    if (!retry_.isActive()) startPeriodicRetry();
    QPointer<SyncService> self(this);
    // Deferred so that the code that queued the order finishes first. running_ is tested at that
    // later moment; a run already under way has its list of ids and does not take in the new
    // order, which the retry timer started above can pick up.
    QTimer::singleShot(0, this, [self] {
        if (self && !self->running_) self->syncAll();
    });
}

void SyncService::onRetryTick() {
    if (!connectivity_.isOnline() || running_) return;
    const std::optional<int64_t> owner = AuthService::signedInUserId();
    if (!owner) return;
    // A count is enough to decide, so a tick with an empty queue reads no orders and starts no
    // run. A failed count is treated like an empty queue and the next tick asks again.
    const auto count = DatabaseHelper::instance().countUploadablePendingOrders(*owner, kMaxAttempts);
    if (!count || count.value <= 0) return;
    debugLine(QStringLiteral("Periodic retry: %1 pending orders").arg(count.value));
    syncAll();
}

// ---------------------------------------------------------------- runs

void SyncService::syncAll(std::function<void(const SyncResult&)> done) {
    // A run that cannot start still answers, at once and with an empty result, so a caller never
    // waits in vain but cannot tell this from a run that found nothing. The lambda holds done by
    // reference and must not be used after done is moved into the run below.
    auto notStarted = [&done](const char* why) {
        debugLine(QString::fromUtf8(why));
        if (done) done(SyncResult{});
    };
    if (running_) return notStarted("Sync already in progress, skipping");
    if (!connectivity_.isOnline()) return notStarted("No connectivity, skipping sync");
    const std::optional<int64_t> owner = AuthService::signedInUserId();
    if (!owner) return notStarted("No sign-in held, skipping sync");
    DatabaseHelper& db = DatabaseHelper::instance();

    // From here each path has to end in finishRun, the place where a full run clears this mark. A
    // path that returned without it would block later runs and single uploads alike.
    running_ = true;
    auto run = std::make_shared<Run>();
    run->owner = *owner;
    run->done = std::move(done);

    if (const auto left = db.deleteUploadedPendingOrders(); left && left.value > 0)
        debugLine(QStringLiteral("Removed %1 uploaded orders").arg(left.value));
    const auto orders = db.getUploadablePendingOrders(run->owner);
    if (!orders) {
        // The held receipts are read and sent all the same.
        debugLine("Error syncing pending orders: " + orders.error);
        startReceipts(run);
        return;
    }
    debugLine(QStringLiteral("Found %1 pending orders to sync")
                  .arg(orders.value.rows.size() + orders.value.unreadable.size()));
    // Rows that do not decode are marked with their reason and counted as failed up front, so one
    // damaged order does not keep the readable ones from going up.
    for (const auto& bad : orders.value.unreadable) {
        debugLine(QStringLiteral("Order %1 cannot be read: %2").arg(bad.localId).arg(bad.reason));
        if (const DbStatus s = db.markPendingOrderUnreadable(bad.localId, bad.reason, kMaxAttempts); !s)
            debugLine(QStringLiteral("Order %1 sync exception: %2").arg(bad.localId).arg(s.error));
        run->result.ordersFailed++;
    }
    // Only the ids are kept, because an order can be deleted or sent by other means while the ones
    // before it wait for their answers.
    for (const Json& order : orders.value.rows) run->ids.push_back(lenient::intAt(order, "local_id"));
    uploadNextOrder(run);
}

// Comparing the optional with the owner is also false when nobody is signed in, so a sign-out
// stops the run just as a change of account does.
bool SyncService::sessionStillHeld(const Run& run) const { return AuthService::signedInUserId() == run.owner; }

void SyncService::uploadNextOrder(std::shared_ptr<Run> run) {
    // An empty list comes straight through here too, so the receipts have their turn even when no
    // order was queued.
    if (run->next >= run->ids.size()) return startReceipts(run);
    if (!sessionStillHeld(*run)) {
        debugLine("The sign-in changed - sync stopped");
        return finishRun(run);
    }
    const int64_t localId = run->ids[run->next++];
    QPointer<SyncService> self(this);
    uploadOrder(localId, run->owner, [self, run](Outcome outcome) {
        if (!self) return;
        // False means the back end cannot be reached usefully, so receipts and deletes are not
        // tried either. Orders not yet reached keep their state and are not counted in the result.
        if (!countOutcome(*run, outcome, run->result.ordersSynced, run->result.ordersFailed)) return self->finishRun(run);
        self->uploadNextOrder(run);
    });
}

void SyncService::startReceipts(std::shared_ptr<Run> run) {
    DatabaseHelper& db = DatabaseHelper::instance();
    const auto receipts = db.getUploadableHeldReceipts(run->owner);
    if (!receipts) {
        debugLine("Error syncing held receipts: " + receipts.error);
        // Without the list of receipts the run ends here, and the queued deletes wait for a later
        // run.
        return finishRun(run);
    }
    debugLine(QStringLiteral("Found %1 unsynced held receipts")
                  .arg(receipts.value.rows.size() + receipts.value.unreadable.size()));
    for (const auto& bad : receipts.value.unreadable) {
        debugLine(QStringLiteral("Held receipt %1 cannot be read: %2").arg(bad.localId).arg(bad.reason));
        if (const DbStatus s = db.markHeldReceiptUnreadable(bad.localId, bad.reason); !s)
            debugLine(QStringLiteral("Held receipt %1 sync exception: %2").arg(bad.localId).arg(s.error));
        run->result.receiptsFailed++;
    }
    run->ids.clear();
    // The list and the index are shared with the orders stage. After 3 orders next stands at 3,
    // and without this reset the first 3 receipts would be passed over.
    run->next = 0;
    for (const Json& receipt : receipts.value.rows) run->ids.push_back(lenient::intAt(receipt, "local_id"));
    uploadNextReceipt(run);
}

void SyncService::uploadNextReceipt(std::shared_ptr<Run> run) {
    // The deletes come last, once each receipt of this run has had its try.
    if (run->next >= run->ids.size()) return startReceiptDeletes(run);
    if (!sessionStillHeld(*run)) {
        debugLine("The sign-in changed - sync stopped");
        return finishRun(run);
    }
    const int64_t localId = run->ids[run->next++];
    QPointer<SyncService> self(this);
    uploadReceipt(localId, run->owner, [self, run](Outcome outcome) {
        if (!self) return;
        if (!countOutcome(*run, outcome, run->result.receiptsSynced, run->result.receiptsFailed)) return self->finishRun(run);
        self->uploadNextReceipt(run);
    });
}

// Receipts used or deleted while offline whose back-end copy still exists.
void SyncService::startReceiptDeletes(std::shared_ptr<Run> run) {
    const auto deletes = DatabaseHelper::instance().getHeldReceiptDeletes();
    if (!deletes) {
        debugLine("Error reading queued held receipt deletes: " + deletes.error);
        return finishRun(run);
    }
    // Pairs of local id and back-end id. The list is shared so that each callback in the chain
    // passes on the same copy, not a new one.
    auto queue = std::make_shared<std::vector<std::pair<int64_t, int64_t>>>(deletes.value);
    sendNextReceiptDelete(run, queue, 0);
}

void SyncService::sendNextReceiptDelete(std::shared_ptr<Run> run,
                                        std::shared_ptr<std::vector<std::pair<int64_t, int64_t>>> queue, size_t next) {
    if (next >= queue->size()) return finishRun(run);
    if (!sessionStillHeld(*run)) return finishRun(run);
    const auto [localId, serverId] = (*queue)[next];
    QPointer<SyncService> self(this);
    ApiService(this).skipLanDiversionWhenServing().post("held_receipts/delete", Json{{"id", serverId}}, [self, run, queue, next, localId](const ApiResponse& r) {
        if (!self) return;
        DatabaseHelper& db = DatabaseHelper::instance();
        // Already gone on the back end counts as done.
        const Verdict verdict = r.statusCode() == 404 ? Verdict::accepted : verdictOf(r);
        switch (verdict) {
        case Verdict::accepted:
            // When the local row cannot be removed, the failure is only logged; a repeated delete
            // that then meets a 404 is counted as done.
            if (const DbStatus s = db.deleteHeldReceipt(localId); !s)
                debugLine(QStringLiteral("Held receipt %1 delete exception: %2").arg(localId).arg(s.error));
            // Counts as progress for the retry spacing, although SyncResult gets no number for a
            // delete that went through.
            run->uploaded = true;
            break;
        case Verdict::refused:
            // A refused delete never blocks the ones after it.
            db.markHeldReceiptDeleteFailed(localId, waitReason(r));
            run->result.receiptsFailed++;
            break;
        case Verdict::retryNext: run->waited = true; break;
        // Ends the run at this delete; the ones after it stay queued.
        case Verdict::stopRun: run->waited = true; return self->finishRun(run);
        }
        self->sendNextReceiptDelete(run, queue, next + 1);
    });
}

// Adds one outcome to the totals and tells whether the run may go on to the next row; only stopped
// ends it. Rows that merely wait are counted as failed as well, so outcomes uploaded, waiting and
// skipped give 1 synced and 1 failed.
bool SyncService::countOutcome(Run& run, Outcome outcome, int& synced, int& failed) {
    switch (outcome) {
    case Outcome::uploaded:
        synced++;
        run.uploaded = true;
        return true;
    // A refused or unreadable row does not set waited, so by itself it neither lengthens the retry
    // delay nor keeps the upload armed.
    case Outcome::failed: failed++; return true;
    case Outcome::waiting:
        failed++;
        run.waited = true;
        return true;
    case Outcome::stopped:
        failed++;
        run.waited = true;
        return false;
    case Outcome::skipped: return true;
    }
    return true;
}

void SyncService::finishRun(std::shared_ptr<Run> run) {
    // Cleared before queueChanged and done are sent, so that a listener may start a new run from
    // either of them.
    running_ = false;
    // Runs that only met failures that wait space the next tick out; a
    // success brings the interval back.
    if (run->waited && !run->uploaded) failedRuns_ = std::min(failedRuns_ + 1, 30);
    else failedRuns_ = 0;
    // Nothing waits for the back end any more: a refused row waits for the
    // person, not for the next answer.
    if (!run->waited) armed_ = false;
    // Restarted even when already active, because failedRuns_ has just changed and with it the
    // delay. With nothing waiting and the timer idle, it stays idle.
    if (run->waited || retry_.isActive()) retry_.start(int(currentRetryDelay().count()));
    // The cashier hears once that a sale cut off by the program's stop went up.
    if (const int uploaded = std::exchange(interruptedUploaded_, 0); uploaded > 0) {
        // A single upload through syncPendingOrder raises the same counter but shows no message,
        // so its sale is told at the end of the next full run.
        if (uploaded == 1)
            CommunicationServices::showSuccessToast(
                QStringLiteral("A sale interrupted when the program stopped has now been uploaded"));
        else if (uploaded > 1)
            CommunicationServices::showSuccessToast(
                QStringLiteral("%1 sales interrupted when the program stopped have now been uploaded").arg(uploaded));
    }
    Q_EMIT queueChanged();
    if (run->done) run->done(run->result);
}

void SyncService::syncPendingOrder(int64_t localId, std::function<void(bool)> done) {
    // False covers each case but an upload: offline, busy, signed out, refused, waiting or
    // skipped.
    auto answer = [done](bool ok) {
        if (done) done(ok);
    };
    if (!connectivity_.isOnline()) return answer(false);
    // The same mark as a full run: an order a run has already read is never
    // posted a second time by a single upload, nor the other way round.
    if (running_) {
        debugLine("Sync already in progress, skipping");
        return answer(false);
    }
    const std::optional<int64_t> owner = AuthService::signedInUserId();
    if (!owner) {
        debugLine("No sign-in held, skipping sync");
        return answer(false);
    }
    running_ = true;
    QPointer<SyncService> self(this);
    uploadOrder(localId, *owner, [self, answer](Outcome outcome) {
        if (self) {
            // Cleared before the signal and the answer, as in finishRun, so either of them may
            // start the next upload.
            self->running_ = false;
            // A success shows that the back end answers again. The timer is left alone, so the
            // shorter delay applies from its next start.
            if (outcome == Outcome::uploaded) self->failedRuns_ = 0;
            Q_EMIT self->queueChanged();
        }
        answer(outcome == Outcome::uploaded);
    });
}

// ---------------------------------------------------------------- one row

void SyncService::uploadOrder(int64_t localId, int64_t owner, std::function<void(Outcome)> done) {
    DatabaseHelper& db = DatabaseHelper::instance();
    const QString id = QString::number(localId);
    // Outcomes known before any request still reach the caller on a later
    // turn, so a long run of them never deepens the stack.
    QPointer<SyncService> self(this);
    auto now = [self, done](Outcome outcome) {
        if (self) QTimer::singleShot(0, self.data(), [done, outcome] { done(outcome); });
    };

    // The row is read afresh, since the id may come from a list made several uploads ago or
    // straight from a caller.
    const auto read = db.readPendingOrder(localId);
    if (!read) {
        debugLine("Order " + id + " sync exception: " + read.error);
        return now(Outcome::failed);
    }
    if (!read.value.unreadable.empty()) {
        const QString reason = read.value.unreadable.front().reason;
        debugLine("Order " + id + " cannot be read: " + reason);
        db.markPendingOrderUnreadable(localId, reason, kMaxAttempts);
        return now(Outcome::failed);
    }
    if (read.value.rows.empty()) {
        debugLine("Pending order " + id + " not found");
        return now(Outcome::skipped);
    }
    const Json& order = read.value.rows.front();
    const QString status = lenient::textAt(order, "sync_status");
    // A failed order may be tried again as long as it has attempts left. Other states are passed
    // over, such as "sending", where a checkout still waits for its own answer, or "synced", where
    // only the removal is outstanding.
    if (status != "pending" && status != "failed") {
        debugLine("Order " + id + " is no longer queued (" + status + ")");
        return now(Outcome::skipped);
    }
    // A row without an owner passes this test and goes up under the current sign-in.
    if (const auto queuedBy = lenient::optIntAt(order, "owner_user_id"); queuedBy && *queuedBy != owner) {
        debugLine("Order " + id + " waits for the account that queued it");
        return now(Outcome::skipped);
    }
    // A missing count reads as 0. Were the limit 5, an order with 4 refusals would still be sent
    // and one with 5 would not.
    if (lenient::optIntAt(order, "sync_attempts").value_or(0) >= kMaxAttempts) {
        debugLine("Order " + id + " exceeded max retry attempts");
        return now(Outcome::failed);
    }
    Json body;
    try {
        // Built before the claim, so an order whose body cannot be made is marked failed without a
        // claim to undo.
        body = orderUploadBody(order);
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        db.updatePendingOrderStatus(localId, "failed", error);
        debugLine("Order " + id + " sync exception: " + error);
        return now(Outcome::failed);
    }
    // The claim: only one road posts a row, and a row deleted since the run
    // read the queue is not posted at all.
    const auto claimed = db.claimPendingOrder(localId, owner, kMaxAttempts);
    if (!claimed) {
        debugLine("Order " + id + " sync exception: " + claimed.error);
        return now(Outcome::failed);
    }
    // Someone else took or removed the row between the read and the claim. That is no failure of
    // the order, so it is skipped and not counted.
    if (!claimed.value) {
        debugLine("Order " + id + " is no longer queued");
        return now(Outcome::skipped);
    }
    // From here the row is claimed, and each way out has to delete it or give it another status;
    // one left as it is would wait until initialize resets it at the next start.
    Q_EMIT uploadStep(Queue::orders, localId, Step::claimed);

    // The row's stored key (a sale queued after a lost answer keeps its
    // checkout's): every upload of the row sends the same one.
    const auto key = storedUploadKey(Queue::orders, localId, order);
    // Without a kept key nothing is sent: if the answer got lost, the repeat could not be
    // recognised and might create a second order. The row returns to pending for a later run.
    if (!key) {
        db.updatePendingOrderStatus(localId, "pending", key.error);
        debugLine("Order " + id + " waits for the next sync: " + key.error);
        return now(Outcome::waiting);
    }
    ApiService::PostOptions options;
    options.idempotencyKey = key.value;
    const QString saleId = lenient::textAt(order, "queued_sale_id");
    const int64_t businessId = lenient::intAt(order, "queued_business_id");
    ApiService(this).skipLanDiversionWhenServing().post(
        "orders/create", body,
        [self, localId, id, done, saleId, businessId](const ApiResponse& r) {
            // With the service gone the row stays claimed; the next start queues it again and it
            // is posted under the same key.
            if (!self) return;
            // Sent before the new state is stored, while settled follows after, so a listener that
            // reads the row at this step still finds the claimed one.
            Q_EMIT self->uploadStep(Queue::orders, localId, Step::answered);
            DatabaseHelper& db = DatabaseHelper::instance();
            Outcome outcome = Outcome::failed;
            switch (verdictOf(r)) {
            case Verdict::accepted:
                // A row that cannot be deleted is marked uploaded: it is
                // never sent again, and the next run removes it.
                if (const DbStatus s = db.deletePendingOrder(localId); !s) {
                    const DbStatus marked = db.updatePendingOrderStatus(localId, "synced");
                    debugLine("Order " + id + " synced but its row stays: " + s.error +
                              (marked ? QString() : " (" + marked.error + ")"));
                }
                debugLine("Order " + id + " synced successfully");
                // A sale cut off by a stop, or still open in its cart, is
                // said with its order; others once, together.
                if (const bool interrupted = std::erase(self->interrupted_, localId) > 0;
                    !saleId.isEmpty() && (interrupted || OpenSales::isOpen(businessId, saleId)))
                    OpenSales::instance().recordedAway(businessId, saleId, OpenSales::orderOf(r));
                else if (interrupted)
                    ++self->interruptedUploaded_;
                outcome = Outcome::uploaded;
                break;
            case Verdict::refused: {
                const QString error = messageOr(r, "Unknown error");
                if (const DbStatus s = db.markPendingOrderRefused(localId, error); !s)
                    debugLine("Order " + id + " sync exception: " + s.error);
                debugLine("Order " + id + " sync failed: " + error);
                outcome = Outcome::failed;
                break;
            }
            case Verdict::retryNext:
            case Verdict::stopRun: {
                const QString reason = waitReason(r);
                // An order that only waits returns to pending with its reason and does not go
                // through markPendingOrderRefused, so an outage does not use up its attempts.
                if (const DbStatus s = db.updatePendingOrderStatus(localId, "pending", reason); !s)
                    debugLine("Order " + id + " sync exception: " + s.error);
                debugLine("Order " + id + " waits for the next sync: " + reason);
                // Both cases leave the row in the same state and differ only in whether the run
                // goes on to the next order.
                outcome = verdictOf(r) == Verdict::stopRun ? Outcome::stopped : Outcome::waiting;
                break;
            }
            }
            Q_EMIT self->uploadStep(Queue::orders, localId, Step::settled);
            // Called last, because in a full run it starts the next row, which must not happen
            // before this one is settled.
            done(outcome);
        },
        options);
}

// Takes the same road as uploadOrder: read, check, build, claim, key, post, settle. It differs in
// that there is no limit on attempts, an accepted receipt is kept and marked with its back-end id
// instead of being deleted, and a refused one is released with the message.
void SyncService::uploadReceipt(int64_t localId, int64_t owner, std::function<void(Outcome)> done) {
    DatabaseHelper& db = DatabaseHelper::instance();
    const QString id = QString::number(localId);
    QPointer<SyncService> self(this);
    auto now = [self, done](Outcome outcome) {
        if (self) QTimer::singleShot(0, self.data(), [done, outcome] { done(outcome); });
    };

    const auto read = db.readUnsyncedHeldReceipt(localId);
    if (!read) {
        debugLine("Held receipt " + id + " sync exception: " + read.error);
        return now(Outcome::failed);
    }
    if (!read.value.unreadable.empty()) {
        const QString reason = read.value.unreadable.front().reason;
        debugLine("Held receipt " + id + " cannot be read: " + reason);
        db.markHeldReceiptUnreadable(localId, reason);
        return now(Outcome::failed);
    }
    // The test for an empty result has to come first, since front() on an empty list is undefined.
    if (read.value.rows.empty() || lenient::textAt(read.value.rows.front(), "sync_status") != "pending") {
        debugLine("Held receipt " + id + " is no longer queued");
        return now(Outcome::skipped);
    }
    const Json& receipt = read.value.rows.front();
    if (const auto queuedBy = lenient::optIntAt(receipt, "owner_user_id"); queuedBy && *queuedBy != owner) {
        debugLine("Held receipt " + id + " waits for the account that queued it");
        return now(Outcome::skipped);
    }
    Json body;
    try {
        body = heldReceiptUploadBody(receipt);
    } catch (const std::exception& e) {
        debugLine("Held receipt " + id + " sync exception: " + QString::fromUtf8(e.what()));
        return now(Outcome::failed);
    }
    // A receipt recalled into a cart since the run read the queue is gone:
    // posting it would bring it back to be sold twice.
    const auto claimed = db.claimHeldReceipt(localId, owner);
    if (!claimed) {
        debugLine("Held receipt " + id + " sync exception: " + claimed.error);
        return now(Outcome::failed);
    }
    if (!claimed.value) {
        debugLine("Held receipt " + id + " is no longer queued");
        return now(Outcome::skipped);
    }
    Q_EMIT uploadStep(Queue::heldReceipts, localId, Step::claimed);

    const auto key = storedUploadKey(Queue::heldReceipts, localId, receipt);
    // As with orders, a receipt whose key cannot be kept is not sent; the claim is given back so
    // that a later run can take it.
    if (!key) {
        db.releaseHeldReceipt(localId, key.error);
        debugLine("Held receipt " + id + " waits for the next sync: " + key.error);
        return now(Outcome::waiting);
    }
    ApiService::PostOptions options;
    options.idempotencyKey = key.value;
    ApiService(this).skipLanDiversionWhenServing().post(
        "held_receipts/create", body,
        [self, localId, id, done](const ApiResponse& r) {
            if (!self) return;
            Q_EMIT self->uploadStep(Queue::heldReceipts, localId, Step::answered);
            DatabaseHelper& db = DatabaseHelper::instance();
            Outcome outcome = Outcome::failed;
            switch (verdictOf(r)) {
            case Verdict::accepted: {
                const std::optional<int64_t> serverId =
                    r.data().is_object() ? extractServerId(r.data()) : std::nullopt;
                // The back-end id is stored with the row, as a later delete of the receipt has to
                // name it. It may be absent, and the receipt is then marked without one.
                const auto marked = db.markClaimedHeldReceiptSynced(localId, serverId);
                if (!marked) {
                    // Still "syncing": queued again at the next start, and its
                    // key makes the repeat harmless.
                    debugLine("Held receipt " + id + " sync exception: " + marked.error);
                    outcome = Outcome::failed;
                    break;
                }
                // False means the row was no longer claimed when the answer came. The outcome is
                // still uploaded, because the post itself was accepted.
                if (!marked.value) self->dropRecalledReceiptCopy(localId, serverId);
                debugLine("Held receipt " + id + " synced successfully (server_id: " +
                          (serverId ? QString::number(*serverId) : QStringLiteral("null")) + ")");
                outcome = Outcome::uploaded;
                break;
            }
            case Verdict::refused: {
                const QString error = messageOr(r, "Unknown error");
                // The claim is given back with the message. The run counts a failure but not a
                // wait, so this refusal alone does not bring the next run closer.
                db.releaseHeldReceipt(localId, error);
                debugLine("Held receipt " + id + " sync failed: " + error);
                outcome = Outcome::failed;
                break;
            }
            case Verdict::retryNext:
            case Verdict::stopRun: {
                const QString reason = waitReason(r);
                db.releaseHeldReceipt(localId, reason);
                debugLine("Held receipt " + id + " waits for the next sync: " + reason);
                outcome = verdictOf(r) == Verdict::stopRun ? Outcome::stopped : Outcome::waiting;
                break;
            }
            }
            Q_EMIT self->uploadStep(Queue::heldReceipts, localId, Step::settled);
            done(outcome);
        },
        options);
}

void SyncService::dropRecalledReceiptCopy(int64_t localId, std::optional<int64_t> serverId) {
    // Recalled into a cart while its upload was on the way: the back end's
    // new copy must go too, or the next download brings the sale back.
    const QString id = QString::number(localId);
    // The delete names the receipt by its back-end id, so without one there is nothing to ask for.
    if (!serverId) {
        debugLine("Held receipt " + id + " was recalled during its upload; its copy on the server has no id");
        return;
    }
    debugLine("Held receipt " + id + " was recalled during its upload - removing its copy on the server");
    // Sent beside the run, which does not wait for it. A failure is only logged and the delete is
    // not queued for another try here.
    ApiService(this).skipLanDiversionWhenServing().post("held_receipts/delete", Json{{"id", *serverId}}, [id](const ApiResponse& r) {
        if (!r.deleted()) debugLine("Held receipt " + id + " copy on the server stays: " + waitReason(r));
    });
}

// Gives the counts for the current sign-in; when they cannot be read, the status keeps its default
// values.
SyncStatus SyncService::getSyncStatus() const {
    SyncStatus status;
    // Counted, not read: a row that does not decode still counts.
    if (const auto counts = DatabaseHelper::instance().getQueueCounts(AuthService::signedInUserId())) {
        status.pendingOrders = int(counts.value.pendingOrders);
        status.failedOrders = int(counts.value.failedOrders);
        status.unsyncedReceipts = int(counts.value.unsyncedReceipts);
    }
    return status;
}

DbResult<QString> SyncService::storedUploadKey(Queue queue, int64_t localId, const Json& row) {
    // A missing key and an empty one are treated alike, and both lead to a new one being made.
    const QString stored = lenient::optTextAt(row, "idempotency_key").value_or(QString());
    if (!stored.isEmpty()) return DbResult<QString>::of(stored);
    // Every queued row is stored with its key and older rows get theirs when
    // the file is opened; one without is given a key that is kept before it
    // is ever sent, or it is not sent.
    DatabaseHelper& db = DatabaseHelper::instance();
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Stored before it is returned, so the key that is sent is the one a later upload of the same
    // row will find.
    const DbStatus s = queue == Queue::orders ? db.setPendingOrderIdempotencyKey(localId, key)
                                              : db.setHeldReceiptIdempotencyKey(localId, key);
    if (!s) return DbResult<QString>::failure("its upload key cannot be stored: " + s.error);
    return DbResult<QString>::of(key);
}

// ---------------------------------------------------------------- bodies

Json SyncService::orderUploadBody(const Json& order) {
    auto stored = [&](const char* key) -> Json { return lenient::at(order, key); };
    // The fields named here go in first, so the loop below, which skips keys already present,
    // cannot overwrite them. An order with local_id 12, customer_ids [7] and pos_operator_id 3 is
    // sent with business_user_ids [7] and pos_operator_id 3, but without local_id.
    Json body = Json::object();
    body["payment_method_slug"] = stored("payment_method_slug");
    body["sub_total"] = stored("sub_total");
    body["discount"] = stored("discount");
    body["currency_id"] = stored("currency_id");
    body["note"] = stored("note");
    body["walk_in"] = stored("walk_in");
    body["business_id"] = stored("business_id");
    body["products"] = stored("products");
    // The lambda returns by value, and binding the result to a const reference keeps it alive to
    // the end of the function.
    const Json& customers = stored("customer_ids");
    // A sale without customers is sent with an empty list, not null.
    body["business_user_ids"] = customers.is_null() ? Json::array() : customers;
    body["grand_total"] = stored("grand_total");
    body["order_source"] = stored("order_source");
    // Every other key of the order travels as stored ("customer_amounts",
    // "pos_operator_id", ...): the back end needs them to rebuild the sale.
    if (order.is_object())
        for (auto it = order.begin(); it != order.end(); ++it)
            if (!isQueueKey(it.key()) && !body.contains(it.key()) && it.key() != "offline_wallet_snapshot")
                body[it.key()] = it.value();
    // The flag travels only when it is true, and the wallet snapshot only together with it. An
    // order with a snapshot but no forced deduction is sent with neither key.
    if (lenient::boolAt(order, "force_wallet_deduction")) {
        body["force_wallet_deduction"] = true;
        const Json& snapshot = stored("wallet_snapshot");
        if (!snapshot.is_null()) body["offline_wallet_snapshot"] = snapshot;
    }
    return body;
}

Json SyncService::heldReceiptUploadBody(const Json& receipt) {
    auto stored = [&](const char* key) -> Json { return lenient::at(receipt, key); };
    // Unlike an order, a receipt sends only the fields named here; a new field of a held receipt
    // does not travel until it is added.
    Json body = Json::object();
    body["business_id"] = stored("business_id");
    body["business_user_id"] = stored("business_user_id");
    const Json& products = stored("products");
    // The lines may be stored under either name, and products wins when both are present.
    body["products"] = products.is_null() ? stored("held_receipt_products") : products;
    body["grand_total"] = stored("grand_total");
    body["currency_id"] = stored("currency_id");
    body["note"] = stored("note");
    return body;
}

// Finds the new receipt's id in several shapes of answer: {"id": 12}, {"id": "12"},
// {"held_receipt": {"id": 12}} and {"data": {"id": 12}} each give 12.
std::optional<int64_t> SyncService::extractServerId(const Json& answer) {
    auto read = [](const Json& v) -> std::optional<int64_t> {
        if (v.is_number()) return lenient::optInt(v);
        return lenient::optInt(Json(lenient::toText(v).toStdString()));
    };
    if (!answer.is_object()) return std::nullopt;
    // A null id at the top does not end the search; the nested objects are still tried.
    if (answer.contains("id") && !answer["id"].is_null()) return read(answer["id"]);
    for (const char* nested : {"held_receipt", "data"}) {
        const Json& inner = lenient::at(answer, nested);
        // The first nested object found decides, so once held_receipt is an object, data is not
        // looked at.
        if (inner.is_object()) return read(lenient::at(inner, "id"));
    }
    return std::nullopt;
}

}  // namespace app
