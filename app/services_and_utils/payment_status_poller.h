#pragma once
// Follows one mobile-money or card payment to its end: asks
// "payments/<id>/status" every period (5 s unless set otherwise), at most 36
// times, until "status" reads as paid ("successful" or "completed", any case,
// through PaymentStatus) or failed ("failed", "declined"...); the tick after the last
// check is a time-out. Every screen that waits for a payment uses this one
// poller, and checkOnce() lets a retry after a time-out look at the earlier
// payment before anything new is initiated, so nobody is charged twice.

#include "services_and_utils/support/requests_in_flight.h"

#include <nlohmann/json_fwd.hpp>

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace app {

class ApiResponse;

class PaymentStatusPoller : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    enum class Outcome { open, successful, failed };
    struct Answer {
        Outcome outcome = Outcome::open;
        std::optional<QString> reasonForFailure;  // on failed
        std::shared_ptr<const Json> body;         // the status answer, when one came
    };

    static constexpr int kMaxChecks = 36;
    // The period of every poller made from now on (tests shorten it).
    static void setDefaultInterval(std::chrono::milliseconds interval);
    static std::chrono::milliseconds defaultInterval();

    explicit PaymentStatusPoller(QObject* parent = nullptr);

    // Starts following `paymentId` from check 0; stops anything followed
    // before. The first check comes after one period, or at once.
    void start(int64_t paymentId, bool firstCheckAtOnce = false);
    // No further checks; answers still under way are dropped.
    void stop();
    bool isPolling() const;
    std::optional<int64_t> paymentId() const { return paymentId_; }
    int checksStarted() const { return count_; }

    // One status request outside the polling (a retry's look at an earlier
    // payment). `done` runs only while the poller exists.
    void checkOnce(int64_t paymentId, std::function<void(const Answer&)> done);

    // The one reading of a status answer, for every screen that waits.
    static Answer read(const ApiResponse& response, const std::shared_ptr<const Json>& body);
    // Whether a payment's status text counts as paid, in any case: the one
    // reading lists, totals and files share.
    static bool countsAsPaid(const QString& status);
    // Status requests go to the back end in every local-network mode (card
    // payments never touch the shop-floor network).
    void setCloudOnly(bool on) { cloudOnly_ = on; }

    // A wait that ran out without an answer is no failure: the payment may
    // still go through. Every waiting screen says so in these words, with
    // what stays pending meanwhile (`pending`, "The order stays pending.").
    static QString unconfirmedTitle();
    // `withRetry`: the screen offers Try Again, which looks at it again.
    static QString unconfirmedReason(const QString& pending, bool withRetry = true);

Q_SIGNALS:
    void settled(const app::PaymentStatusPoller::Answer& answer);  // successful or failed
    void timedOut();
    // A check was sent (checksStarted() has grown).
    void checkStarted();
    // A status answer that settled nothing (pending, or asking for action).
    void stillOpen(const app::PaymentStatusPoller::Answer& answer);

private:
    void tick();
    static void readEnd(const QString& status, const Json& body, Answer& a);

    QTimer* timer_;
    std::optional<int64_t> paymentId_;
    int count_ = 0;
    quint64 generation_ = 0;
    int inFlight_ = 0;     // checks sent whose answers have not come
    bool expired_ = false; // no more checks go out; the last answers may still settle it
    bool cloudOnly_ = false;
    std::shared_ptr<RequestsInFlight::Mark> following_;  // while this run still waits on the payment
};

}  // namespace app
