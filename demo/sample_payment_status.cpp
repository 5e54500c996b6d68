// The mobile-money payments the sample back end started, followed as a
// phone would answer them: "pending" twice, then "successful".

#include "sample_backend.h"

#include <QHash>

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

int startSamplePayment(std::function<Json()> settle) {
    const int id = nextPaymentId()++;
    StartedPayment p;
    p.settle = std::move(settle);
    startedPayments().insert(id, std::move(p));
    return id;
}

void SampleBackend::addPaymentStatusRoutes() {
    // The routes exist before any payment does (a route is never added while
    // the back end answers).
    for (int id = kFirstPaymentId; id < kFirstPaymentId + kPaymentIds; ++id)
        onSignedIn("GET", QStringLiteral("payments/%1/status").arg(id), [id](const Account&, const Request&) {
            auto it = startedPayments().find(id);
            if (it == startedPayments().end()) return CannedResponse::json({{"message", "Payment not found"}}, 404);
            if (++it->checks <= 2) return CannedResponse::json({{"status", "pending"}, {"payment_id", id}});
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
