#pragma once
// The step machine of one payment against a custom order: the amount and
// payer, the method, then cash or an outside payment recorded after a
// question, mobile money followed by the shared poller, or the card
// checkout. Its screen only shows the step and calls the actions here.

#include "custom_orders/models/custom_order_model.h"
#include "services_and_utils/amount_input.h"
#include "payments/models/payment_flow_common.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/unsettled_payments.h"

#include <nlohmann/json_fwd.hpp>

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class ApiResponse;
class Business;
class PaymentStatusPoller;

enum class CustomOrderPaymentStep {
    enterDetails,
    selectPaymentMethod,
    enterPhone,
    initiatingPayment,
    waitingForPayment,
    success,
    failed
};
using CustomOrderPaymentMethod = PaymentChoice;

class CustomOrderPaymentFlow : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit CustomOrderPaymentFlow(CustomOrderModel order, QObject* parent = nullptr);
    ~CustomOrderPaymentFlow() override;

    // The surroundings, read again whenever they change; the first binding
    // chooses the method.
    void bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId);

    const CustomOrderModel& order() const { return order_; }
    CustomOrderPaymentStep step() const { return step_; }
    std::optional<CustomOrderPaymentMethod> method() const { return method_; }
    QList<CustomOrderPaymentMethod> offeredMethods() const;
    static CustomOrderPaymentMethod defaultMethod(const Business* business);
    std::optional<QString> failureReason() const { return failureReason_; }
    // On the failed step: the wait ran out without an answer, so the payment
    // may still go through (never said as failed).
    bool outcomeUnknown() const { return outcomeUnknown_; }
    std::optional<int64_t> paymentId() const { return paymentId_; }
    const PaymentStatusPoller* poller() const { return poller_; }
    const Business* business() const { return business_.get(); }
    QString currencyCode() const;    // the business's; empty when unknown
    QString currencySymbol() const;  // the business's (its code without one); empty when unknown
    // The order's worth with the order's currency symbol, else the
    // business's: it stands beside amounts in the business's currency.
    QString totalWorthText() const;
    std::optional<int64_t> currencyId() const;
    // The amount with "#,###" (0 when none): "UGX 50,000".
    QString amountText() const;
    // What the success says was paid: the amount sent, or the earlier
    // payment's own amount when Check again found that one made.
    QString paidText() const;
    // What a confirmation records: "UGX 50,000.00".
    QString exactAmountText() const;
    // The "Idempotency-Key" of the action under way (empty between actions).
    // What this payment pays for: the custom order, in the business. Its key
    // is the record's of unsettled payments, so a payment without a certain
    // answer outlives this flow.
    PaymentSubject subject() const;
    QString actionKey() const { return UnsettledPayments::keyOf(subject()).current(); }
    bool hasPaid() const { return paid_; }

    // The details form's fields, as typed.
    void setAmountText(const QString& t) { amount_ = t; }
    void setNotes(const QString& t) { notes_ = t; }
    void setPayerName(const QString& t) { payerName_ = t; }
    void setPayerPhone(const QString& t) { payerPhone_ = t; }
    const QString& amountField() const { return amount_; }
    const QString& notes() const { return notes_; }
    const QString& payerName() const { return payerName_; }
    const QString& payerPhone() const { return payerPhone_; }
    std::optional<double> parsedAmount() const;
    // The typed amount as the one amount field reads it: more than 0 in the
    // business's currency.
    AmountReading amountReading() const;

    // --- actions ---
    void proceedToPaymentMethod();
    void selectMethod(CustomOrderPaymentMethod method);
    void backToDetails();
    void backToMethods();
    // Cash and outside payments ask confirmRequested, a card asks
    // cardRequested, mobile money moves to the phone step.
    void handlePaymentMethodSelected();
    void confirmAnswered(bool confirmed);
    // The person's answer to earlierPaymentUnconfirmed: true sends the
    // payment held back under a new key.
    void earlierPaymentAnswered(bool sendNew);
    // Check again found the earlier payment made: the flow ends as paid,
    // for the amount that payment was sent with.
    void earlierPaymentMade(const UnsettledPayments::CheckAnswer& check);
    // Check again found it refused or failed: the flow says why.
    void earlierPaymentFailed(const UnsettledPayments::CheckAnswer& check);
    // A check's answer still changes the flow (not sending, waiting or done).
    bool settledByCheck() const;
    void initiateMobileMoney(const QString& phoneText, const QString& callingCode);
    void cardSucceeded();
    void cardFailed(const QString& message);
    void cardCancelled();
    // "Try Again": after a time-out the earlier prompt is looked at first.
    void retry();
    // Closing: nothing is followed any more.
    void shutDown();

    // The bodies as they go out.
    Json recordBody(int64_t methodId, const std::optional<QString>& payerPhone) const;
    Json cardBody() const;
    static constexpr const char* kRecordPath = "custom_order_payments/record";

Q_SIGNALS:
    void changed();
    void confirmRequested(app::PaymentChoice method, const QString& exactAmount);
    // Another payment would go out while the one sent before got no certain
    // answer: the screen asks the person (earlierPaymentAnswered).
    void earlierPaymentUnconfirmed(const QString& toSend);
    void cardRequested(double amount, const QString& currency, const QString& path,
                       std::shared_ptr<const nlohmann::ordered_json> body);

private:
    // The subject's key in the record of unsettled payments (the card page
    // takes the same by the subject), so every method of this payment passes
    // the one question while an earlier one is unknown.
    void setStep(CustomOrderPaymentStep step);
    void fail(const QString& reason, bool outcomeUnknown = false);
    void succeed();
    // The id of a method slug, from the cache or the list; nullopt with the
    // reason when it cannot be had.
    void paymentMethodId(const QString& slug, std::function<void(std::optional<int64_t>, QString)> done);
    void record(const QString& slug, const std::optional<QString>& payerPhone, bool mobileMoney);
    void sendRecord(const nlohmann::ordered_json& body, bool mobileMoney, const QString& slug);
    bool alive(CustomOrderPaymentStep expected) const { return !closed_ && step_ == expected; }

    CustomOrderModel order_;
    std::shared_ptr<const Business> business_;
    std::optional<int64_t> businessId_;
    CustomOrderPaymentStep step_ = CustomOrderPaymentStep::enterDetails;
    std::optional<CustomOrderPaymentMethod> method_;
    std::optional<CustomOrderPaymentMethod> asking_;
    QString amount_, notes_, payerName_, payerPhone_;
    std::optional<QString> failureReason_;
    std::optional<int64_t> paymentId_;
    std::optional<QHash<QString, int64_t>> methodIds_;
    PaymentStatusPoller* poller_;
    EarlierPaymentCheck earlier_{poller_};
    // Holds another payment for the person while one sent before is unknown.
    EarlierActionGate earlierGate_;
    bool paid_ = false;
    std::optional<double> paidAmount_;  // the earlier payment's, found made by Check again
    bool outcomeUnknown_ = false;
    bool closed_ = false;
};

}  // namespace app
