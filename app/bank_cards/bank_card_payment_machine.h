#pragma once
// The steps of one card checkout without its screens: load the saved cards
// and the fee, build the charge, start it at the caller's endpoint, hand
// 3-D Secure to the browser, follow the payment with the shared poller and
// report once. Card details go only to the back end: every request here
// skips the shop-floor network, and no body is stored or logged.

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/support/requests_in_flight.h"
#include "services_and_utils/unsettled_payments.h"
#include "bank_cards/card_validation.h"
#include "bank_cards/saved_bank_card.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

class PaymentStatusPoller;

enum class BankCardPaymentStep { selectCard, enterNewCard, initiatingPayment, threeDsAuth, waitingForPayment, success, failed };

class BankCardPaymentMachine : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    struct Inputs {
        double amount = 0;  // before the fee; sent as "amount"
        QString currency;
        QString initiateEndpoint;
        std::shared_ptr<const Json> paymentData;  // the caller's own request data
        std::function<void()> onSuccess;
        std::function<void(QString)> onFailure;
        std::function<void()> onCancel;
        // What the charge pays for: its key is that subject's in the record
        // of unsettled payments, so a charge whose outcome is unknown when
        // the page closes (Cancel, a failure, the program stopped) is resent
        // under its key, or asked about, when any page pays for it again.
        // Without one, the subject is the caller's request data at its
        // endpoint.
        std::optional<PaymentSubject> subject;
    };

    explicit BankCardPaymentMachine(Inputs inputs, QObject* parent = nullptr);
    ~BankCardPaymentMachine() override;

    // The pause between "Payment Successful!" and onSuccess (1 s).
    static void setSuccessDelay(std::chrono::milliseconds delay);

    void start();
    // The cards and the fee read again after a load that failed.
    void reloadOptions();

    BankCardPaymentStep step() const { return step_; }
    bool isLoading() const { return loadingCards_ || loadingConfig_; }
    // Why the cards or the fee could not be read; empty when both were.
    const QString& loadError() const { return loadError_; }
    double commissionPercentage() const { return commission_; }
    const QList<SavedBankCard>& savedCards() const { return savedCards_; }
    const std::optional<SavedBankCard>& selectedCard() const { return selectedCard_; }
    const std::optional<CardInputData>& cardData() const { return cardData_; }
    bool useNewCard() const { return useNewCard_; }
    std::optional<int64_t> paymentId() const { return paymentId_; }
    const std::optional<QString>& actionUrl() const { return actionUrl_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    // On the failed step: the checks ran out without an answer, so the
    // payment may still go through (never said as failed).
    bool outcomeUnknown() const { return outcomeUnknown_; }
    int pollCount() const;
    const Inputs& inputs() const { return in_; }
    QString idempotencyKey() const { return UnsettledPayments::keyOf(subject_).current(); }

    double totalAmount() const;
    // "Pay UGX 10,300.00": the figure the card is charged, fee included.
    QString payLabel() const;
    bool canPay() const;
    // "Time remaining: 2m 55s".
    QString timeRemainingText() const;

    void selectCard(const SavedBankCard& card);
    void addNewCard();
    void backToSavedCards();
    void setCardData(const CardInputData& data);
    void pay();
    // The person's answer to earlierPaymentUnconfirmed: true charges the
    // card as a new payment under a new key, false sends nothing.
    void earlierPaymentAnswered(bool sendNew);
    // "Check again" found the earlier charge paid: this payment succeeded.
    void earlierPaymentMade(const UnsettledPayments::CheckAnswer& check);
    // It found the charge failed: the card page stays where it is, the
    // question's words said it.
    void earlierPaymentFailed(const UnsettledPayments::CheckAnswer&) {}
    // What the charge pays for.
    const PaymentSubject& subject() const { return subject_; }
    // The browser step is over (the dialog closed, or the browser did not open).
    void threeDsFinished();
    void retry();
    void cancel();
    // The page is going: no further checks; a success already reached still
    // reaches the caller.
    void shutDown();

    // The body of the charge as it is sent (tests read it; never logged).
    Json buildBody() const;

Q_SIGNALS:
    void changed();
    // A red bar at the bottom of the page.
    void snackError(const QString& text);
    // The browser opened for 3-D Secure: the page shows its dialog and calls
    // threeDsFinished() when the person is done.
    void threeDsDialogRequested();
    // Pay was pressed for another card or body while the charge sent before
    // has no certain answer: nothing went out; the page asks the person.
    void earlierPaymentUnconfirmed(const QString& toSend);

private:
    void setStep(BankCardPaymentStep step);
    void send(const Json& body, bool savedCard);
    void onInitiated(const ApiResponse& response);
    void runThreeDs();
    void startPolling(bool firstCheckAtOnce = true);
    void succeed();
    void fail(const QString& reason, bool attemptOver = true);
    void unconfirmed();
    static std::optional<int64_t> readPaymentId(const Json& body);
    static std::optional<QString> redirectLink(const Json& body);

    Inputs in_;
    PaymentStatusPoller* poller_;
    BankCardPaymentStep step_ = BankCardPaymentStep::selectCard;
    bool loadingCards_ = true;
    bool loadingConfig_ = true;
    double commission_ = 3.0;
    QString cardsError_;
    QString loadError_;
    QList<SavedBankCard> savedCards_;
    std::optional<SavedBankCard> selectedCard_;
    std::optional<CardInputData> cardData_;
    bool useNewCard_ = false;
    std::optional<int64_t> paymentId_;
    std::optional<QString> actionUrl_;
    std::optional<QString> errorMessage_;
    // One key per attempt, kept across resends until the attempt is known
    // to have ended; a payment whose end is unknown is looked at before any
    // new charge. The key is the record's of unsettled payments, by what the
    // charge pays for, never one of this machine's own.
    PaymentSubject subject_;
    EarlierActionGate earlierGate_;
    std::optional<int64_t> unsettledPayment_;
    // The card is being authenticated in the browser: the payment is under
    // way, its status followed once that ends.
    std::shared_ptr<RequestsInFlight::Mark> authenticating_;
    quint64 attempt_ = 0;
    bool outcomeUnknown_ = false;
    bool reported_ = false;  // success scheduled
    bool closed_ = false;
};

}  // namespace app
