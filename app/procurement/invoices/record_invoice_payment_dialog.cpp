/*
 * Shows a small payment form for one invoice and sends what is entered, guarding against recording
 * the same payment twice. record() validates the amount, freezes the entries into a request and
 * passes it to earlierGate_, which holds it back while an earlier, different payment is still
 * unsettled. The request itself runs through UnsettledPayments, filed under subject(), so its key
 * and its settling do not depend on this dialog staying open. The reply reaches answered(), which
 * ends the busy state, sorts the reply with outcomeOf(), closes the dialog or keeps it, and tells
 * the caller.
 */
#include "procurement/invoices/record_invoice_payment_dialog.h"
#include "business/entity_management.h"
#include "procurement/models/document_calls.h"
#include "services_and_utils/ui/my_app.h"

#include "procurement/models/document_view_rules.h"
#include "procurement/models/procurement_invoice.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/money_text.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/record_reader.h"
#include "widgets/amount_field.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace record_invoice_payment_dialog_cpp {

QLineEdit* field(const char* name, QWidget* parent) {
    auto e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(40);
    e->setStyleSheet(QStringLiteral("border: 1px solid rgba(158,158,158,120); border-radius: 10px; padding: 6px;"));
    return e;
}

}  // namespace record_invoice_payment_dialog_cpp

using namespace record_invoice_payment_dialog_cpp;

// The balance is there to be read: it is not kept, and the amount is not compared with it.
// currency_ is set in the initializer list because the balance text and the amount rules below
// already use it.
RecordInvoicePaymentDialog::RecordInvoicePaymentDialog(int64_t invoiceId, std::optional<double> balanceDue,
                                                       std::optional<QString> currency,
                                                       std::function<void(Outcome)> answered, QWidget* parent)
    : QWidget(parent), invoiceId_(invoiceId), currency_(std::move(currency)), onAnswer_(std::move(answered)) {
    setObjectName(QStringLiteral("recordPaymentDialog"));
    setMinimumWidth(420);
    auto card = look::plainCard(this);
    card->setRadius(16);
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(22, 20, 22, 16);
    v->setSpacing(8);
    v->addWidget(look::text(QStringLiteral("Record Payment"), 14, 700, QColor(), card));
    // A missing balance is shown as zero, since moneyText() treats no value as 0.
    balance_ = look::text(QStringLiteral("Balance due: ") + moneyText(balanceDue, currency_),
                          11, 700, QColor(), card);
    balance_->setObjectName(QStringLiteral("paymentBalance"));
    v->addWidget(balance_);
    v->addSpacing(4);
    v->addWidget(look::text(QStringLiteral("Amount"), 9, 500, look::argb(look::kTextGrey), card));
    amount_ = new AmountField(amountRules(currency_), card);
    amount_->setObjectName(QStringLiteral("paymentAmount"));
    amount_->setMinimumHeight(40);
    amount_->setStyleSheet(QStringLiteral("border: 1px solid rgba(158,158,158,120); border-radius: 10px; padding: 6px;"));
    v->addWidget(amount_);
    v->addWidget(amount_->sentenceLabel(card));
    toSend_ = look::text(QString(), 9, 600, look::argb(look::kGreen), card);
    toSend_->setObjectName(QStringLiteral("paymentToSend"));
    v->addWidget(toSend_);
    v->addWidget(look::text(QStringLiteral("Payment Reference (optional)"), 9, 500, look::argb(look::kTextGrey), card));
    reference_ = field("paymentReference", card);
    v->addWidget(reference_);
    v->addWidget(look::text(QStringLiteral("Notes (optional)"), 9, 500, look::argb(look::kTextGrey), card));
    notes_ = field("paymentNotes", card);
    v->addWidget(notes_);
    v->addSpacing(6);
    auto buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), card);
    cancel_->setObjectName(QStringLiteral("paymentCancel"));
    cancel_->setFlat(true);
    cancel_->setMinimumHeight(40);
    buttons->addWidget(cancel_);
    ProceedButton::Options o;
    o.label = QStringLiteral("Record");
    // Capturing the bare pointer works here because the button is a descendant of the dialog and
    // is deleted with it.
    o.onTap = [this] { record(); };
    o.color = look::argb(look::kGreen);
    record_ = new ProceedButton(o, card);
    record_->setObjectName(QStringLiteral("paymentRecord"));
    record_->setMinimumWidth(160);
    buttons->addWidget(record_);
    v->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Leaving is held back while a request runs, so the user sees how the payment ended. The
        // button is disabled then too; this test covers the handler itself.
        if (!sending_) NavigationService::pop(this, false);
    });
    connect(amount_, &QLineEdit::textChanged, this, &RecordInvoicePaymentDialog::showAmountToSend);
    // Enter in the amount field acts like the Record button and meets the same guards in record().
    // The reference and notes fields have no such shortcut.
    connect(amount_, &QLineEdit::returnPressed, this, &RecordInvoicePaymentDialog::record);
    amount_->setFocus();
    // No text change has happened yet, so the line is brought in step with the empty field by
    // hand.
    showAmountToSend();
}

QLineEdit* RecordInvoicePaymentDialog::amountField() const { return amount_; }

// One set of rules serves both the field and amountOf(), so the two cannot disagree about a typed
// amount. A missing currency is passed on as an empty code, and both kinds of refusal share one
// sentence.
AmountRules RecordInvoicePaymentDialog::amountRules(const std::optional<QString>& currency) {
    return AmountRules::money(currency.value_or(QString())).positive().saying(QStringLiteral("Enter a valid amount"),
                                                                              QStringLiteral("Enter a valid amount"));
}

std::optional<double> RecordInvoicePaymentDialog::amountOf(const QString& typed, const std::optional<QString>& currency) {
    return readAmount(typed, amountRules(currency)).value;
}

// No value counts as 0, and the number of decimals is chosen from the value itself, so the figure
// and its format must come from the same v.
QString RecordInvoicePaymentDialog::fmtNum(const std::optional<double>& value) {
    const double v = value.value_or(0);
    return MoneyText::figure(v, MoneyText::wholeOrCents(v, false));
}

QString RecordInvoicePaymentDialog::moneyText(const std::optional<double>& value, const std::optional<QString>& currency) {
    const double v = value.value_or(0);
    return MoneyText::of(v, procurement_view::currencyOf(currency), MoneyText::wholeOrCents(v, false));
}

// Unlike moneyText(), this keeps the cents on whole amounts: 250 reads "KES 250.00" here and "KES
// 250" there. The user sees the exact figure before it is sent.
QString RecordInvoicePaymentDialog::sentText(double amount, const std::optional<QString>& currency) {
    return MoneyText::of(amount, procurement_view::currencyOf(currency), MoneyText::cents());
}

// Reads the reply by the rules of this invoice's payment route. An unclear reply falls out of the
// switch and is split once more: one that reports a creation without a readable payment is
// notConfirmed, and anything else, such as a time-out, is unanswered. The difference matters
// because answered() closes the dialog for the first and keeps it open for the second.
RecordInvoicePaymentDialog::Outcome RecordInvoicePaymentDialog::outcomeOf(const ApiResponse& r) const {
    switch (ActionKey::read(DocumentCalls::recordPaymentPath(invoiceId_), r).outcome) {
    case ActionKey::Outcome::made: return Outcome::recorded;
    case ActionKey::Outcome::refused: return Outcome::refused;
    case ActionKey::Outcome::unknown: break;
    }
    return r.created() ? Outcome::notConfirmed : Outcome::unanswered;
}

// Follows each keystroke. An amount the field does not accept has no value, so the line goes blank
// and does not promise a payment that would not be sent.
void RecordInvoicePaymentDialog::showAmountToSend() {
    const auto amount = amount_->value();
    toSend_->setText(amount ? QStringLiteral("Will record ") + sentText(*amount, currency_) : QString());
}

void RecordInvoicePaymentDialog::record() {
    if (sending_) return;  // one request per press
    // This has to come before value() is dereferenced below: past this line the amount is known to
    // be present.
    if (!amount_->check()) return CommunicationServices::showErrorToast(amount_->problem());
    const auto amount = amount_->value();
    const QString notes = notes_->text().trimmed();
    const QString reference = reference_->text().trimmed();
    // Text that is blank after trimming counts as absent, so "   " gives no note at all. The
    // request body and the later call are built from the same two optionals and therefore agree.
    const std::optional<QString> noted = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
    const std::optional<QString> referenced = reference.isEmpty() ? std::nullopt : std::optional<QString>(reference);
    const nlohmann::ordered_json body = DocumentCalls::recordPaymentBody(*amount, noted, referenced);
    // The key belongs to this invoice (the record of unsettled payments),
    // its payment route and this body: the dialog opened again resends the
    // same payment under it.
    const QString route = DocumentCalls::recordPaymentPath(invoiceId_);
    QPointer<RecordInvoicePaymentDialog> self(this);
    // The send may be held until a question is answered, so it captures copies. What goes out is
    // what stood in the fields when Record was pressed, even if they have been edited since.
    const double sending = *amount;
    const auto send = [self, route, body, sending, noted, referenced] {
        // Tested again because time may have passed since the press: the dialog may be gone, or
        // another send may have started.
        if (!self || self->sending_) return;
        const PaymentSubject paid = self->subject();
        // The amount and currency are noted with the record of unsettled payments before the
        // request leaves, so they are there if no answer comes.
        UnsettledPayments::instance().show(paid, sending, self->currency_.value_or(QString()), QString());
        const int64_t invoiceId = self->invoiceId_;
        // The busy state is set before the request starts. Set afterwards, it could overwrite the
        // reset done by an answer that came at once and leave the dialog locked.
        self->sending_ = true;
        self->record_->setBusy(true);
        self->cancel_->setEnabled(false);
        Q_EMIT self->sendingChanged(true);
        // The record settles the payment even when the dialog has gone meanwhile.
        UnsettledPayments::send(
            paid, route, body,
            [invoiceId, sending, noted, referenced](const QString& key, UnsettledPayments::Reply reply) {
                // Works from copied values and the key it is handed, without touching the dialog,
                // so it can still run once the dialog has been deleted.
                ProcurementInvoice::recordPayment(invoiceId, sending, noted, referenced, key, std::move(reply), nullptr);
            },
            [self](const ApiResponse& r, const UnsettledPayments::Sent&) {
                // Just the display needs the dialog; if it has gone, the reply is dropped here.
                if (self) self->answered(r);
            });
    };
    // True means nothing is left to ask. Otherwise the send stays held in the gate: if 250.00 went
    // out without a certain answer and 300.00 is now entered, the body differs and the user is
    // asked first.
    if (earlierGate_.pass(subject(), route, body, send)) return;
    // The payment sent before may have been recorded: the invoice is read
    // again before another one goes out under a new key.
    askEarlierPaymentOrLook(this, subject(),
                            QStringLiteral("Check the invoice before sending %1?").arg(sentText(*amount, currency_)),
                            QStringLiteral("Send as a new payment"), QStringLiteral("Check invoice"),
                            [self](bool sendNew) {
                                if (!self) return;
                                if (!sendNew) {
                                    // The held send is let go before the dialog closes, so
                                    // choosing to check the invoice cannot send the new payment as
                                    // well.
                                    self->earlierGate_.drop();
                                    return self->checkEarlierPayment();
                                }
                                // Releases the held send as a new payment; the lambda above then
                                // runs with its own checks.
                                self->earlierGate_.answer(self->subject(), true);
                            });
}

// Names what is being paid, and is worked out afresh on each call from the current business.
// Invoice 42 becomes "procurement:42" of kind "invoice". Two dialogs for the same invoice and
// business get equal subjects and so meet the same unsettled payment. Without a current business
// the id is 0.
PaymentSubject RecordInvoicePaymentDialog::subject() const {
    MyApp* root = MyApp::of(this);
    // The dialog may not sit below the application's root widget, so the global instance is the
    // fallback.
    if (!root) root = MyApp::instance();
    const auto business = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    return PaymentSubject::of(business.value_or(0), QStringLiteral("invoice"), QStringLiteral("procurement:%1").arg(invoiceId_));
}

// Closes with false, as no payment was recorded by this press, and reports unanswered so that the
// caller learns the earlier payment is still open.
void RecordInvoicePaymentDialog::checkEarlierPayment() {
    // Copied first because closing may delete the dialog, and onAnswer_ with it.
    auto done = onAnswer_;
    NavigationService::pop(this, false);
    if (done) done(Outcome::unanswered);
}

// Ends the busy state before anything else, whatever the reply says. Otherwise a refused or lost
// payment would leave Record blocked and Cancel disabled in a dialog that stays open.
void RecordInvoicePaymentDialog::answered(const ApiResponse& r) {
    sending_ = false;
    record_->setBusy(false);
    cancel_->setEnabled(true);
    Q_EMIT sendingChanged(false);
    const Outcome outcome = outcomeOf(r);
    switch (outcome) {
    case Outcome::recorded:
        CommunicationServices::showSuccessToast(QStringLiteral("Payment recorded"));
        break;
    case Outcome::notConfirmed:
        // Answered without the payment: it may be recorded; the invoice is
        // read again to tell.
        CommunicationServices::showErrorToast(
            QStringLiteral("Payment not confirmed: the answer did not name a recorded payment. Check the invoice's payments."));
        break;
    // The dialog stays open after a refusal as well, so the entries can be corrected and sent
    // again.
    case Outcome::refused:
        CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
        break;
    case Outcome::unanswered:
        // It may have been recorded: the same key goes with the resend.
        CommunicationServices::showWarningToast(QStringLiteral(
            "Payment not confirmed: no certain answer came and it may have been recorded. Check the invoice's payments "
            "before recording another."));
        break;
    }
    // Taken before the possible pop, since the dialog may be gone afterwards. From there on just
    // this copy and the local outcome are used.
    auto done = onAnswer_;
    // Recorded or answered for certain: the dialog closes; a lost answer
    // keeps it open with its entries for the resend.
    if (outcome == Outcome::recorded || outcome == Outcome::notConfirmed) NavigationService::pop(this, outcome == Outcome::recorded);
    // Runs for all four outcomes, after any closing, so the caller can refresh the invoice even
    // when the payment is uncertain.
    if (done) done(outcome);
}

}  // namespace app
