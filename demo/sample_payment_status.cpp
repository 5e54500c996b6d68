// The payments the sample back end started, followed as a payer would
// answer them: a phone's prompt "pending" twice, then "successful"; a card
// "pending" until its delay has passed, then the outcome the back end was
// started with ("never" stays pending until the back end is set to end
// cards another way).

#include "sample_backend.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

constexpr int kFirstPaymentId = 9001;
constexpr int kPaymentIds = 200;

struct StartedPayment {
    int checks = 0;
    std::function<Json()> settle;
    Json settled;
    bool done = false;
    // A card's: its end, and how long after the start it comes.
    bool card = false;
    CardOutcome outcome = CardOutcome::successful;
    int delayMs = 0;
    QElapsedTimer since;
    std::function<void()> failed;
};

QHash<int, StartedPayment>& startedPayments() {
    static QHash<int, StartedPayment> payments;
    return payments;
}

int& nextPaymentId() {
    static int id = kFirstPaymentId;
    return id;
}

}  // namespace

int nextSamplePaymentId() { return nextPaymentId(); }

void continueSamplePaymentsFrom(int id) { nextPaymentId() = std::max(nextPaymentId(), id); }

int startSamplePayment(std::function<Json()> settle) {
    const int id = nextPaymentId()++;
    StartedPayment p;
    p.settle = std::move(settle);
    startedPayments().insert(id, std::move(p));
    return id;
}

int startSampleCardPayment(CardOutcome outcome, int delayMs, std::function<Json()> settle, std::function<void()> failed) {
    const int id = nextPaymentId()++;
    StartedPayment p;
    p.card = true;
    p.outcome = outcome;
    p.delayMs = delayMs;
    p.since.start();
    p.settle = std::move(settle);
    p.failed = std::move(failed);
    startedPayments().insert(id, std::move(p));
    return id;
}

std::optional<CardOutcome> cardOutcomeOf(const QString& name) {
    if (name == QLatin1String("successful")) return CardOutcome::successful;
    if (name == QLatin1String("failed")) return CardOutcome::failed;
    if (name == QLatin1String("never")) return CardOutcome::never;
    return std::nullopt;
}

void SampleBackend::addPaymentStatusRoutes(int from) {
    // The routes exist before any payment does (a route is never added while
    // the back end answers).
    for (int id = std::max(from, kFirstPaymentId); id < std::max(from, kFirstPaymentId) + kPaymentIds; ++id)
        onSignedIn("GET", QStringLiteral("payments/%1/status").arg(id), [this, id](const Account&, const Request&) {
            auto it = startedPayments().find(id);
            if (it == startedPayments().end()) return CannedResponse::json({{"message", "Payment not found"}}, 404);
            ++it->checks;
            // A card that was to stay pending ends once the back end is told
            // how cards end: its bank answers late.
            if (it->card && it->outcome == CardOutcome::never && cardOutcome_ != CardOutcome::never) {
                it->outcome = cardOutcome_;
                it->delayMs = 0;
            }
            const bool open = it->card ? it->outcome == CardOutcome::never || it->since.elapsed() < it->delayMs
                                       : it->checks <= 2;
            if (open) return CannedResponse::json({{"status", "pending"}, {"payment_id", id}});
            if (it->card && it->outcome == CardOutcome::failed) {
                if (!it->done && it->failed) it->failed();
                it->done = true;
                return CannedResponse::json({{"status", "failed"}, {"payment_id", id},
                                             {"reason_for_failure", "The card was declined by its bank"}});
            }
            if (!it->done) {
                it->done = true;
                it->settled = it->settle ? it->settle() : Json::object();
            }
            Json body{{"status", "successful"}, {"payment_id", id}};
            if (it->settled.is_object())
                for (auto kv = it->settled.begin(); kv != it->settled.end(); ++kv) body[kv.key()] = kv.value();
            return CannedResponse::json(body);
        });
}

}  // namespace demo
