#pragma once
// "Record Payment" on a sent invoice: the balance due, the amount, an
// optional reference and notes. The dialog stays open while its request
// runs (its button busy) and carries one "Idempotency-Key" (a QUuid) that
// every resend of this payment repeats until the back end has answered it
// for certain, so a payment sent again after a time-out or a lost answer is
// recorded once. It shows the amount that will be sent ("KES 250.00").

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/unsettled_payments.h"
#include "services_and_utils/amount_input.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class AmountField;
class ApiResponse;
class ProceedButton;

class RecordInvoicePaymentDialog : public QWidget {
    Q_OBJECT
public:
    enum class Outcome { recorded, notConfirmed, refused, unanswered };
    // `answered` runs after every answer (the screen reloads the invoice).
    RecordInvoicePaymentDialog(int64_t invoiceId, std::optional<double> balanceDue, std::optional<QString> currency,
                               std::function<void(Outcome)> answered, QWidget* parent = nullptr);

    QLineEdit* amountField() const;
    QLineEdit* referenceField() const { return reference_; }
    QLineEdit* notesField() const { return notes_; }
    QLabel* balanceLabel() const { return balance_; }
    QLabel* amountToSend() const { return toSend_; }
    ProceedButton* recordButton() const { return record_; }
    bool isSending() const { return sending_; }
    const ActionKey& actionKey() const { return UnsettledPayments::keyOf(subject()); }
    // What the payment pays for: the invoice, in the business. Its key is the
    // record's of unsettled payments, so a payment without a certain answer
    // outlives this dialog.
    PaymentSubject subject() const;

    // "Record": a valid amount is sent once; anything else shows why under
    // the field and sends nothing. A second press while the request runs
    // does nothing. Another amount, reference or note while an earlier
    // payment is unanswered first asks to check the invoice.
    void record();

    // The amount field's rules: above 0 in the invoice's currency.
    static AmountRules amountRules(const std::optional<QString>& currency);
    // The amount typed, as the one amount field reads it; none when refused.
    static std::optional<double> amountOf(const QString& typed, const std::optional<QString>& currency = std::nullopt);
    // The money text of the invoice screens: none "0", whole 1500, else 1500.50.
    static QString fmtNum(const std::optional<double>& value);
    // The same labelled with the invoice's currency ("KES 1500"), alone without one.
    static QString moneyText(const std::optional<double>& value, const std::optional<QString>& currency);
    // What will be sent: "KES 250.00" (the amount alone without a currency).
    static QString sentText(double amount, const std::optional<QString>& currency);
    // The answer read by the invoice's payment route: recorded only with
    // the payment it names.
    Outcome outcomeOf(const ApiResponse& r) const;

Q_SIGNALS:
    void sendingChanged(bool sending);

private:
    void showAmountToSend();
    void answered(const ApiResponse& r);
    // Closes for the screen to read the invoice again (its payments tell
    // whether the earlier payment went through).
    void checkEarlierPayment();

    int64_t invoiceId_;
    std::optional<QString> currency_;
    std::function<void(Outcome)> onAnswer_;
    bool sending_ = false;
    EarlierActionGate earlierGate_;  // the send held while the earlier payment is asked about
    QLabel* balance_;
    AmountField* amount_;
    QLabel* toSend_;
    QLineEdit* reference_;
    QLineEdit* notes_;
    QPushButton* cancel_;
    ProceedButton* record_;
};

}  // namespace app
