#pragma once
// The step machine of the two order payment flows: paying while checkout
// creates the order ("orders/initiate-payment") and collecting the payment
// of an existing order ("orders/pay-for-order"). Mobile money is followed
// with the shared payment poller. A payment that timed out, or that the
// cashier left while it was waiting, is looked at again before anything new
// is initiated for the same sale, so nobody pays twice.

#include "payments/models/payment_flow_common.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/earlier_action_gate.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class Business;
class PaymentStatusPoller;

enum class OrderPaymentStep { method, enterPhone, initiatingPayment, waitingForPayment, success, failed };
using OrderPaymentMethod = PaymentChoice;

class OrderPaymentMachine : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    enum class Kind { creation, collection };

    struct Creation {
        Json orderData;
        double amount = 0;
        QString currencyCode;
        int productCount = 0;
        QStringList customerNames;
        // The sale it pays for (checkout's); without one, a sale of its own
        // for the life of the page.
        std::optional<PaymentSubject> subject;
        // The method checkout chose: the page opens on it.
        std::optional<PaymentChoice> openedFor;
    };
    struct Collection {
        int64_t orderId = 0;
        std::optional<QString> orderNumber;
        double grandTotal = 0;
        QString customerLine;
        std::optional<QString> phone;
    };

    explicit OrderPaymentMachine(Creation creation, QObject* parent = nullptr);
    explicit OrderPaymentMachine(Collection collection, QObject* parent = nullptr);
    ~OrderPaymentMachine() override;

    void bind(std::shared_ptr<const Business> business, std::optional<int64_t> businessId);

    Kind kind() const { return kind_; }
    const Creation& creation() const { return creation_; }
    const Collection& collection() const { return collection_; }
    OrderPaymentStep step() const { return step_; }
    std::optional<OrderPaymentMethod> method() const { return method_; }
    QList<OrderPaymentMethod> offeredMethods() const;
    static OrderPaymentMethod defaultMethod(const Business* business);
    std::optional<QString> failureReason() const { return failureReason_; }
    // On the failed step: the wait ran out without an answer, so the payment
    // may still go through (never said as failed); Try Again looks at it.
    bool outcomeUnknown() const { return outcomeUnknown_; }
    std::optional<QString> completedOrderId() const { return completedOrderId_; }
    std::optional<int64_t> paymentId() const { return paymentId_; }
    const PaymentStatusPoller* poller() const { return poller_; }
    QString currency() const;
    double amount() const;
    QString amountLine() const;  // "UGX 10,000"
    // The amount a confirmation sends: "UGX 10,000.00".
    QString confirmAmountLine() const;
    // The "Idempotency-Key" of the payment under way (empty between actions).
    QString actionKey() const { return UnsettledPayments::keyOf(subject()).current(); }
    // What the payment pays for: the sale, or the order collected. Its key
    // is the record's of unsettled payments: the card page this machine
    // opens charges under it, and a payment whose outcome is unknown when a
    // page closes is still the sale's or the order's.
    PaymentSubject subject() const;
    // The collection flow's phone prefill: the input text and the calling
    // code it picks (none: keep the country).
    static std::pair<QString, std::optional<QString>> prefill(const std::optional<QString>& phone);

    void selectMethod(OrderPaymentMethod method);
    // Acts on the selection: cash and external ask confirmRequested, a card
    // asks cardRequested, mobile money moves to the phone step.
    void continueWithMethod();
    void confirmAnswered(bool confirmed);
    // The person's answer to earlierPaymentUnconfirmed: true sends the held
    // payment under a new key, false drops it.
    void earlierPaymentAnswered(bool sendNew);
    // "Check again" found the earlier payment made: this one is paid.
    void earlierPaymentMade(const UnsettledPayments::CheckAnswer& check);
    // It found it refused or failed: a payment shown as not confirmed says why.
    void earlierPaymentFailed(const UnsettledPayments::CheckAnswer& check);
    void backToMethods();
    void initiateMobileMoney(const QString& phoneText, const QString& callingCode);
    void cardSucceeded();
    void cardFailed(const QString& message);
    void cardCancelled();
    void retry();
    // The page closes: polling stops; a payment still open is remembered
    // for the next attempt of the same sale.
    void shutDown();
    // The value the page closes with on "Done".
    QVariant doneResult() const;

    QString initiationPath() const;
    Json mobileMoneyBody(const QString& phone) const;
    Json recordedBody(const QString& slug) const;
    Json cardBody() const;

Q_SIGNALS:
    void changed();
    void confirmRequested(app::OrderPaymentMethod method);
    void cardRequested(double amount, const QString& currency, const QString& path, const QString& bodyJson);
    // Another method or phone while the payment sent before has no certain
    // answer: nothing went out; the screen asks the person.
    void earlierPaymentUnconfirmed(const QString& toSend);

private:
    void setStep(OrderPaymentStep step);
    void fail(const QString& reason);
    void unconfirmed();
    // The initiation's answer did not come (or named nothing): said as not
    // confirmed, never as failed.
    void notConfirmed(const QString& why);
    void succeed(const Json* answer);
    void beforeInitiation(std::function<void()> start);
    void followEarlier(std::function<void()> start);
    void sendOrAsk(const Json& body, bool mobileMoney, const QString& slug);
    void send(const Json& body, bool mobileMoney, const QString& slug);
    // An earlier payment of the same subject is asked about once it is held.
    void askEarlier(const QString& toSend);
    // The till's sale whose payment the order's unsettled record is about,
    // looked up while that record is there.
    void noteSale();
    // The order is paid: the sale that made it is recorded, its cart
    // emptied wherever the till left it.
    void collected();

    Kind kind_;
    Creation creation_;
    const QString ownSale_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Collection collection_;
    std::shared_ptr<const Business> business_;
    std::optional<int64_t> businessId_;
    OrderPaymentStep step_ = OrderPaymentStep::method;
    std::optional<OrderPaymentMethod> method_;
    std::optional<OrderPaymentMethod> asking_;
    std::optional<QString> failureReason_;
    std::optional<QString> completedOrderId_;
    std::optional<int64_t> paymentId_;
    PaymentStatusPoller* poller_;
    // The payment of this sale that may still go through, kept by sale.
    EarlierPaymentCheck earlier_{poller_};
    EarlierPaymentCheck& earlier();
    EarlierActionGate earlierGate_;
    bool outcomeUnknown_ = false;
    bool closed_ = false;
    QString sale_;  // the sale that made the collected order, when known
};

}  // namespace app

