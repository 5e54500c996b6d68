#pragma once
// The step machine of the check-in's payment: mobile money followed by the
// shared poller, cash and outside payments that create the session at once,
// the card checkout, and the refusal of a member whose annual fee is unpaid
// (pay it, or a grace period, then the same check-in again). Its screen
// only shows the step and calls the actions here.

#include "business_user/business_user.h"
#include "country/list/country_list.h"
#include "payments/models/payment_flow_common.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/unsettled_payments.h"

#include <nlohmann/json_fwd.hpp>

#include <QDate>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class ApiResponse;
class Business;
class EntityManagement;
class PaymentStatusPoller;
class PosSessionProvider;

enum class GamingPaymentStep { enterPhone, initiatingPayment, waitingForPayment, success, failed };
using PaymentMethodType = PaymentChoice;

struct GamingPaymentInputs {
    BusinessUser businessUser;
    bool isMember = false;
    bool isMinor = false;
    std::optional<QString> guestPhone;
    double totalAmount = 0;
    QString currency;
    bool greenFeesPaid = false;
    bool rangeFeesPaid = false;
    bool annualSubscriptionPaid = false;
    double greenFeesAmount = 0;
    double rangeFeesAmount = 0;
    double annualSubscriptionAmount = 0;
};

class GamingSessionPaymentFlow : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    // Waits `delay`, then runs the action (tests put a fake clock here).
    using Wait = std::function<void(std::chrono::milliseconds delay, std::function<void()> then)>;

    explicit GamingSessionPaymentFlow(GamingPaymentInputs inputs, QObject* parent = nullptr);
    ~GamingSessionPaymentFlow() override;

    // The surroundings, read again whenever they change; the acting desk
    // operator (for "pos_operator_id" and who may grant grace) is read at
    // each request.
    void bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId,
              const PosSessionProvider* session = nullptr, const EntityManagement* entity = nullptr);
    void setWait(Wait wait) { wait_ = std::move(wait); }
    static constexpr int kSessionIdTries = 3;
    static constexpr std::chrono::milliseconds kSessionIdDelay{2000};

    const GamingPaymentInputs& inputs() const { return in_; }
    QString displayName() const;
    // The phone Part of the guest block before its "+" ("guestPhone", else
    // the person's phone on record).
    std::optional<QString> guestPhoneOnRecord() const;
    GamingPaymentStep step() const { return step_; }
    PaymentMethodType method() const { return method_; }
    QList<PaymentMethodType> offeredMethods() const;
    static PaymentMethodType defaultMethod(const Business* business);
    std::optional<QString> failureReason() const { return failureReason_; }
    // On the failed step: the wait ran out without an answer, so the payment
    // may still go through (never said as failed).
    bool outcomeUnknown() const { return outcomeUnknown_; }
    std::optional<int64_t> paymentId() const { return paymentId_; }
    std::optional<int64_t> gamingSessionId() const { return gamingSessionId_; }
    bool isFetchingSessionId() const { return fetchingSessionId_; }
    const PaymentStatusPoller* poller() const { return poller_; }
    const QString& phoneText() const { return phone_; }
    const Country& country() const { return country_; }
    const QString& email() const { return email_; }
    QString money(double amount) const;       // "UGX 50,000"
    // What the success says was paid: the check-in's total, or the earlier
    // payment's own amount when Check again found that one made.
    double paidAmount() const { return paidAmount_.value_or(in_.totalAmount); }
    QString exactMoney(double amount) const;  // "UGX 50,000.00"
    // What this payment pays for: this person's check-in of the day, in the
    // business. Its key is the record's of unsettled payments, so a check-in
    // without a certain answer outlives this flow.
    PaymentSubject subject() const;
    QString actionKey() const { return UnsettledPayments::keyOf(subject()).current(); }
    // The session code: {"type":"session","id":"N"}.
    std::optional<QString> sessionCode() const;

    void setPhoneText(const QString& t) { phone_ = t; }
    void setCountry(const Country& c) { country_ = c; }
    void setEmail(const QString& t) { email_ = t; }
    void selectMethod(PaymentMethodType method);
    // The main button: mobile money starts at once, cash and outside
    // payments ask confirmRequested, a card asks cardRequested.
    void proceed();
    void initiatePayment();
    void confirmAnswered(bool confirmed);
    // The person's answer to earlierPaymentUnconfirmed: true sends the
    // check-in held back under a new key.
    void earlierPaymentAnswered(bool sendNew);
    // Check again found the earlier check-in made: the flow ends as paid,
    // with the session its answer named.
    void earlierPaymentMade(const UnsettledPayments::CheckAnswer& check);
    // Check again found it refused or failed: the flow says why.
    void earlierPaymentFailed(const UnsettledPayments::CheckAnswer& check);
    // A check's answer still changes the flow (choosing, or not confirmed).
    bool settledByCheck() const;
    void cardSucceeded();
    void cardFailed(const QString& message);
    void cardCancelled();
    // The annual-fee sheet's two roads.
    void payAnnualFeeNow();
    void subscriptionPaymentClosed(bool paid);
    void grantGracePeriod(std::optional<QDate> until);
    // "Try Again": after a time-out the earlier prompt is looked at first.
    void retry();
    void shutDown();

    // The bodies as they go out.
    Json mobileMoneyBody(const QString& fullPhone) const;
    Json instantBody(bool external) const;
    Json cardBody() const;
    std::optional<QString> fullPhoneNumber() const;
    // "+" put before a phone that lacks it; none for none or empty.
    static std::optional<QString> ensurePhonePrefix(const std::optional<QString>& phone);
    // The prefill of the phone field: the local digits and the country.
    static std::pair<QString, std::optional<Country>> prefill(const std::optional<QString>& phone);

Q_SIGNALS:
    void changed();
    void confirmRequested(app::PaymentChoice method, const QString& exactAmount);
    // Another check-in would go out while the one sent before got no certain
    // answer: the screen asks the person (earlierPaymentAnswered).
    void earlierPaymentUnconfirmed(const QString& toSend);
    void cardRequested(double amount, const QString& currency, const QString& path,
                       std::shared_ptr<const nlohmann::ordered_json> body);
    // The annual fee is due: the sheet, with its grant button only when the
    // acting person may grant grace.
    void annualFeeRefused(std::shared_ptr<const nlohmann::ordered_json> details, bool mayGrantGrace);
    void subscriptionPaymentRequested(qint64 memberId, const QString& memberName, const std::optional<QString>& memberImage);
    void gracePeriodDateRequested();

private:
    // The subject's key in the record of unsettled payments (the card page
    // takes the same by the subject), so every method of this check-in
    // passes the one question while an earlier one is unknown.
    void setStep(GamingPaymentStep step);
    void fail(const QString& reason, bool outcomeUnknown = false);
    // No certain answer: the check-in may have been made (never said as failed).
    void unconfirmed();
    void succeed(std::optional<int64_t> sessionId, bool fetchWhenMissing);
    void sendInitiation(const QString& fullPhone);
    void sendInstant(bool external);
    bool passEarlier(const QString& route, const nlohmann::ordered_json& body, std::function<void()> send);
    void postInitiation(const QString& route, const nlohmann::ordered_json& body);
    void postInstant(const QString& route, const nlohmann::ordered_json& body, bool external);
    void fetchSessionId(int tryNumber);
    void addPerson(Json& b) const;
    void addFlags(Json& b) const;
    void addFees(Json& b) const;
    void addGuest(Json& b) const;
    void addOperator(Json& b) const;
    int64_t refusalMemberId() const;
    bool alive(GamingPaymentStep s) const { return !closed_ && step_ == s; }

    GamingPaymentInputs in_;
    std::shared_ptr<const Business> business_;
    std::optional<int64_t> businessId_;
    const PosSessionProvider* session_ = nullptr;
    const EntityManagement* entity_ = nullptr;
    bool bound_ = false;
    GamingPaymentStep step_ = GamingPaymentStep::enterPhone;
    PaymentMethodType method_ = PaymentChoice::mobileMoney;
    std::optional<PaymentMethodType> asking_;
    QString phone_, email_;
    Country country_;
    std::optional<QString> failureReason_;
    std::optional<int64_t> paymentId_;
    std::optional<int64_t> gamingSessionId_;
    bool fetchingSessionId_ = false;
    std::shared_ptr<const Json> refusal_;
    PaymentStatusPoller* poller_;
    EarlierPaymentCheck earlier_{poller_};
    EarlierActionGate earlierGate_;
    Wait wait_;
    bool outcomeUnknown_ = false;
    std::optional<double> paidAmount_;  // the earlier payment's, found made by Check again
    bool closed_ = false;
};

}  // namespace app
