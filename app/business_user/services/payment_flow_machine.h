#pragma once
// The step machine behind the membership-fee and annual-subscription
// payments: it loads what is owed, takes the amount and the method, sends
// the payment, follows a mobile-money payment with the shared poller and ends
// in success or failure. The screens only show its state and call its
// actions; questions and the card page are asked of the screen by signals.

#include "services_and_utils/amount_input.h"
#include "payments/models/payment_flow_common.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/unsettled_payments.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class ApiResponse;

class Business;
class PaymentStatusPoller;

// `showFee` is the subscription flow's options step; `loading` its status load.
enum class PaymentFlowStep {
    loading,
    showFee,
    enterCustomAmount,
    selectPaymentMethod,
    enterPhone,
    initiatingPayment,
    waitingForPayment,
    success,
    failed
};
using MemberPaymentMethod = PaymentChoice;

// Who pays the membership fee. A user id of 0 or below counts as none: the
// person is then new and travels with their details.
struct MemberPaymentPerson {
    std::optional<int64_t> userId{};
    QString name{};
    std::optional<QString> userName{};
    std::optional<QString> profileImage{};
    std::optional<QString> email{};
    std::optional<QString> phoneNumber{};
    std::optional<QString> gender{};
    std::optional<QString> providedProfileImage{};
    std::optional<QString> providedImage{};
    std::shared_ptr<const nlohmann::ordered_json> referees{};
};

class PaymentFlowMachine : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    enum class Kind { membership, subscription };

    PaymentFlowMachine(MemberPaymentPerson person, QObject* parent = nullptr);
    // The annual subscription of the member with this business-user id.
    PaymentFlowMachine(int64_t businessUserId, QString memberName, std::optional<QString> memberImage,
                       QObject* parent = nullptr);
    ~PaymentFlowMachine() override;

    Kind kind() const { return kind_; }
    const MemberPaymentPerson& person() const { return person_; }
    std::optional<int64_t> knownUserId() const;

    // The surroundings: read again whenever they change; the first binding
    // chooses the default method.
    void bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId);
    // Loads the fee (or the subscription status).
    void begin();

    // --- state ---
    PaymentFlowStep step() const { return step_; }
    std::optional<MemberPaymentMethod> method() const { return method_; }
    QList<MemberPaymentMethod> offeredMethods() const;
    MemberPaymentMethod defaultMethod() const;
    double annualFee() const { return annualFee_; }
    std::optional<double> firstTimeAmount() const { return firstTimeAmount_; }
    QString currencyCode() const { return currency_; }
    bool paysFullAmount() const { return paysFull_; }
    std::optional<double> customAmount() const { return customAmount_; }
    std::optional<QString> amountError() const { return amountError_; }
    // The typed amount's rules, the field's and the check's: more than 0 in
    // the fee's currency.
    AmountRules amountRules() const;
    // The most a part payment may be; 0 bounds nothing.
    double partPaymentLimit() const;
    // What this payment charges as the flow names it (questions, card).
    double amountToPay() const;
    std::optional<double> remainingBalance() const { return remaining_; }
    std::optional<QString> failureReason() const { return failureReason_; }
    // On the failed step: the wait ran out without an answer, so the payment
    // may still go through (never said as failed).
    bool outcomeUnknown() const { return outcomeUnknown_; }
    std::shared_ptr<const Json> memberRecord() const { return memberRecord_; }
    std::optional<int64_t> paymentId() const { return paymentId_; }
    // Subscription status.
    bool isFullyPaid() const;
    double amountPaidThisYear() const { return paidThisYear_; }
    std::optional<QString> lastPaymentDate() const { return lastPaymentDate_; }
    std::optional<int64_t> subscriptionYear() const { return subscriptionYear_; }
    const PaymentStatusPoller* poller() const { return poller_; }
    QString businessName() const;

    // The currency code, a blank and "#,###": "UGX 150,000".
    QString money(double amount) const;
    static QString moneyText(const QString& currency, double amount);
    // What a confirmation sends, with two decimals: "UGX 150,000.00".
    QString exactMoney(double amount) const;
    // What this payment pays for: the member and the fee's year, in the
    // business. Its key is the record's of unsettled payments, so a payment
    // without a certain answer outlives this flow.
    PaymentSubject subject() const;
    // The "Idempotency-Key" of the payment under way (empty between actions).
    QString actionKey() const { return UnsettledPayments::keyOf(subject()).current(); }

    // --- actions ---
    void selectFullAmount();
    void goToCustomAmount();
    void amountEdited();
    void validateCustomAmount(const QString& text);
    void selectMethod(MemberPaymentMethod method);
    void back();  // to the fee or options step
    // Cash and external payments ask confirmRequested first; a bank card asks
    // cardPaymentRequested; mobile money moves to the phone step.
    void continueWithMethod();
    void confirmAnswered(bool confirmed);
    // The person's answer to earlierPaymentUnconfirmed: true sends the
    // payment held back under a new key.
    void earlierPaymentAnswered(bool sendNew);
    // Check again found the earlier payment made: the flow ends as paid,
    // with the member its answer named.
    void earlierPaymentMade(const UnsettledPayments::CheckAnswer& check);
    // Check again found it refused or failed: the flow says why.
    void earlierPaymentFailed(const UnsettledPayments::CheckAnswer& check);
    // A check's answer still changes the flow (not sending, waiting or done).
    bool settledByCheck() const;
    void initiateMobileMoney(const QString& phoneText, const QString& callingCode);
    void cardSucceeded();
    void cardFailed(const QString& message);
    void cardCancelled();
    void retry();
    // Closing the flow: nothing followed any more.
    void shutDown();
    // The user id of the member record after a settled payment (0 or below: none).
    std::optional<int64_t> memberRecordUserId() const;

    QString initiationPath() const;
    // The body handed to the card checkout.
    Json cardBaseBody() const;
    Json mobileMoneyBody(const QString& phoneNumber) const;
    Json recordedPaymentBody(const QString& slug) const;

Q_SIGNALS:
    void changed();
    void closeRequested(const QVariant& result);
    void confirmRequested(app::MemberPaymentMethod method, const QString& amountText);
    // Another payment would go out while the one sent before got no certain
    // answer: the screen asks the person (earlierPaymentAnswered).
    void earlierPaymentUnconfirmed(const QString& toSend);
    void cardPaymentRequested(double amount, const QString& currency, const QString& path,
                              std::shared_ptr<const nlohmann::ordered_json> body);

private:
    // The subject's key in the record of unsettled payments (the card page
    // takes the same by the subject), so every method of this payment passes
    // the one question while an earlier one is unknown.
    void setStep(PaymentFlowStep step);
    void fail(const QString& reason, bool outcomeUnknown = false);
    // No certain answer: the payment may have been made (never said as failed).
    void unconfirmed();
    void succeed(std::shared_ptr<const Json> member);
    void onFeeAnswer(const ApiResponse& r);
    void onStatusAnswer(const ApiResponse& r);
    // Runs `start` unless an earlier payment that timed out may still go
    // through: that one is looked at first.
    void beforeInitiation(std::function<void()> start);
    void sendMobileMoney(const QString& phoneNumber);
    void sendRecorded(const QString& slug);
    bool passEarlier(const Json& body, PaymentFlowStep back, std::function<void()> send);
    void postMobileMoney(const Json& body);
    void postRecorded(const Json& body);
    void commonMembershipKeys(Json& body, bool withAmount) const;

    Kind kind_;
    MemberPaymentPerson person_;
    int64_t businessUserId_ = 0;
    std::shared_ptr<const Business> business_;
    std::optional<int64_t> businessId_;
    bool bound_ = false;

    PaymentFlowStep step_ = PaymentFlowStep::loading;
    std::optional<MemberPaymentMethod> method_;
    std::optional<MemberPaymentMethod> asking_;
    double annualFee_ = 0;
    std::optional<double> firstTimeAmount_;
    QString currency_;  // none: amounts stand without a code
    bool paysFull_ = true;
    std::optional<double> customAmount_;
    std::optional<QString> amountError_;
    std::optional<double> remaining_;
    double paidThisYear_ = 0;
    std::optional<QString> lastPaymentDate_;
    std::optional<int64_t> subscriptionYear_;
    bool fullyPaid_ = false;
    double subscriptionAmount_ = 0;
    std::optional<QString> failureReason_;
    std::shared_ptr<const Json> memberRecord_;
    std::optional<int64_t> paymentId_;
    PaymentStatusPoller* poller_;
    // A mobile-money payment whose wait timed out: it may still go through.
    EarlierPaymentCheck earlier_{poller_};
    bool outcomeUnknown_ = false;
    EarlierActionGate earlierGate_;
    bool closed_ = false;
};

}  // namespace app

