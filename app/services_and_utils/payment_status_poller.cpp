/*
 * Asks for a payment's status on a timer and reports the end of it through signals. Each run begun
 * by start() carries a generation number; stop() raises it, so answers belonging to an earlier run
 * are recognised and ignored. The timer does not wait for answers, so several checks can be under
 * way together, and the first that settles the payment ends the run. read() turns an answer into
 * an outcome for both the polling and checkOnce().
 */
#include "services_and_utils/payment_status_poller.h"

#include "services_and_utils/payment_status.h"

#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QTimer>

namespace app {

namespace {
// Set by tests; otherwise the setting (5 s unless configured).
std::optional<std::chrono::milliseconds> pollerInterval;
}  // namespace

// The period is read again by each start(), so a poller that already exists takes up a new value
// on its next run.
void PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds interval) { pollerInterval = interval; }
std::chrono::milliseconds PaymentStatusPoller::defaultInterval() {
    if (pollerInterval) return *pollerInterval;
    return std::chrono::milliseconds(AppSettings::current().paymentStatusIntervalMs);
}

QString PaymentStatusPoller::unconfirmedTitle() { return QStringLiteral("Payment Not Confirmed Yet"); }

QString PaymentStatusPoller::unconfirmedReason(const QString& pending, bool withRetry) {
    return QStringLiteral("The outcome of this payment is not known yet: it may still go through. ") + pending +
           (withRetry ? QStringLiteral(" Press Try Again to check it again, or look")
                      : QStringLiteral(" Look")) +
           QStringLiteral(" in the payment history before taking another payment.");
}

PaymentStatusPoller::PaymentStatusPoller(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setInterval(defaultInterval());
    connect(timer_, &QTimer::timeout, this, &PaymentStatusPoller::tick);
}

void PaymentStatusPoller::start(int64_t paymentId, bool firstCheckAtOnce) {
    stop();
    paymentId_ = paymentId;
    following_ = RequestsInFlight::follow(paymentId);
    count_ = 0;
    timer_->setInterval(defaultInterval());
    timer_->start();
    if (firstCheckAtOnce) tick();
}

// Raising the generation and zeroing inFlight_ belong together: a dropped answer returns before it
// would lower the count, so the next run's count stays right. paymentId_ and count_ are kept and
// can still be read after the run.
void PaymentStatusPoller::stop() {
    timer_->stop();
    ++generation_;
    inFlight_ = 0;
    expired_ = false;
    following_.reset();
}

// Stays true after the timer has stopped for as long as a late answer could still settle the
// payment.
bool PaymentStatusPoller::isPolling() const { return timer_->isActive() || (expired_ && inFlight_ > 0); }

PaymentStatusPoller::Answer PaymentStatusPoller::read(const ApiResponse& response, const std::shared_ptr<const Json>& body) {
    Answer a;
    a.body = body;
    // A failed request or a body that is not an object leaves the outcome open, so a lost
    // connection is not taken for a failed payment.
    if (!response.succeeded() || !body || !body->is_object()) return a;
    const QString status = lenient::textAt(*body, "status").trimmed().toLower();
    if (countsAsPaid(status)) a.outcome = Outcome::successful;
    else readEnd(status, *body, a);
    return a;
}

// A payment that has ended without being paid (failed, declined, cancelled,
// expired...), which no later check can turn into a payment. The reason is
// the back end's, else one that says which end it was.
void PaymentStatusPoller::readEnd(const QString& status, const Json& body, Answer& a) {
    if (PaymentStatus::of(status) != PaymentStatus::State::failed) return;
    const QString s = status.trimmed().toLower();
    const bool cancelled = s == QLatin1String("cancelled") || s == QLatin1String("canceled");
    const bool expired = s == QLatin1String("expired");
    a.outcome = Outcome::failed;
    a.reasonForFailure = lenient::optTextAt(body, "reason_for_failure");
    // An empty reason counts as none, so that the cancelled and expired texts below can fill in.
    // Other failed statuses then carry no reason.
    if (a.reasonForFailure && a.reasonForFailure->isEmpty()) a.reasonForFailure.reset();
    if (!a.reasonForFailure && cancelled) a.reasonForFailure = QStringLiteral("The payment was cancelled");
    if (!a.reasonForFailure && expired) a.reasonForFailure = QStringLiteral("The payment expired before it was completed");
}

bool PaymentStatusPoller::countsAsPaid(const QString& status) {
    return PaymentStatus::isPaid(status);
}

void PaymentStatusPoller::tick() {
    if (!paymentId_ || !timer_->isActive()) return;
    ++count_;
    // Ticks 1 to 36 send a check and tick 37 ends the sending. At 5 s that is 185 s after start(),
    // or 180 s when the first check went out at once.
    if (count_ > kMaxChecks) {
        // A check still on its way may say the payment went through: the
        // time-out comes only once no answer is outstanding.
        timer_->stop();
        expired_ = true;
        if (inFlight_ == 0) {
            stop();
            emit timedOut();
        }
        return;
    }
    const quint64 generation = generation_;
    // A slot on checkStarted may delete this poller, stop it or start another payment; the pointer
    // and the generation reveal each case before a request is sent.
    QPointer<PaymentStatusPoller> self(this);
    emit checkStarted();
    if (!self || generation != generation_) return;
    ApiService api(this);
    if (cloudOnly_) api.skipLanDiversion();
    ++inFlight_;
    api.get(QStringLiteral("payments/%1/status").arg(*paymentId_), [self, generation](const ApiResponse& r) {
        // Only an answer for the payment still followed counts.
        if (!self || generation != self->generation_) return;
        --self->inFlight_;
        if (r.gotNoAnswer() && r.error()) qDebug().noquote() << "Poll error: " + *r.error();
        std::shared_ptr<const Json> body = r.hasData() ? std::make_shared<const Json>(r.data()) : nullptr;
        const Answer a = read(r, body);
        if (a.outcome == Outcome::open) {
            if (r.succeeded() && body) emit self->stillOpen(a);
            // Tested afresh because a stillOpen slot may have deleted or restarted the poller.
            // When the last outstanding answer is still open, the time-out held back by tick() is
            // sent from here.
            if (self && self->expired_ && self->inFlight_ == 0 && generation == self->generation_) {
                self->stop();
                emit self->timedOut();
            }
            return;
        }
        // Followed until what it settled has been handled.
        const auto following = self->following_;
        // Stopping comes before the signal, so a slot may call start() for another payment without
        // that new run being stopped here.
        self->stop();
        emit self->settled(a);
    });
}

// Leaves the timer, the counters and the generation alone, so start() and stop() do not cause its
// answer to be dropped. An unanswered request reaches `done` as an open outcome.
void PaymentStatusPoller::checkOnce(int64_t paymentId, std::function<void(const Answer&)> done) {
    ApiService api(this);
    if (cloudOnly_) api.skipLanDiversion();
    api.get(QStringLiteral("payments/%1/status").arg(paymentId), [done](const ApiResponse& r) {
        std::shared_ptr<const Json> body = r.hasData() ? std::make_shared<const Json>(r.data()) : nullptr;
        if (done) done(read(r, body));
    });
}

}  // namespace app
