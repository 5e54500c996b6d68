/*
 * Shows the payment form for one invoice and takes what was typed through checks, a confirmation
 * and the request to a result the person can act on. _submit() validates and asks, send() posts,
 * and answered() turns the outcome into a closed screen, an error or a warning. The subject, made
 * from the business and invoice ids, names the payment in the record of unsettled payments, so it
 * has to come out the same in each step. submitting_ covers the time from post to answer and
 * blocks a second post.
 */
#include "real_estate/ui/record_payment_view.h"
#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "country/ui/country_picker.h"
#include "currency/currency_model.h"
#include "services_and_utils/ui/my_app.h"
#include "real_estate/payer_phone.h"
#include "real_estate/ui/real_estate_ui_kit.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/earlier_payment_question.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/support/text_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace real_estate;

namespace {
const QString kPaymentRoute = QStringLiteral("tenancy-invoices/initiate-payment");
}  // namespace

RecordPaymentView::RecordPaymentView(int64_t invoiceId, std::optional<double> balance, std::optional<QString> existingPhone,
                                     QWidget* parent)
    : QWidget(parent), invoiceId_(invoiceId), balance_(balance), country_(CountryList::defaultSelectedCountry()) {
    setObjectName(QStringLiteral("recordPaymentView"));
    formPage(this, QStringLiteral("Record Payment"), [&](QWidget* inner, QVBoxLayout* form) {
        auto title = textLabel(QStringLiteral("Record Payment"), 20, true, {}, inner);
        form->addWidget(title);
        if (balance_) {
            auto line = textLabel(PaymentForm::balanceLine(*balance_), 13, true, toneColor(Tone::orange), inner);
            line->setObjectName(QStringLiteral("balanceLine"));
            form->addWidget(line);
        }
        method_ = new QComboBox;
        method_->setObjectName(QStringLiteral("paymentMethod"));
        // The enum value is stored as the entry's data, so the order here decides only how the
        // list looks and which method starts selected: the first, external payment.
        for (auto m : {PaymentMethodChoice::externalPayment, PaymentMethodChoice::cash, PaymentMethodChoice::mobileMoney})
            method_->addItem(PaymentForm::labelOf(m), int(m));
        form->addWidget(new FormField(QStringLiteral("Payment Method *"), method_, inner));
        amount_ = lineInput(QStringLiteral("Enter amount"), QStringLiteral("paymentAmount"));
        amount_->setText(PaymentForm::amountStart(balance_));
        amountField_ = new FormField(QStringLiteral("Amount *"), amount_, inner);
        form->addWidget(amountField_);
        auto phoneBox = new QWidget;
        auto phoneLine = new QHBoxLayout(phoneBox);
        phoneLine->setContentsMargins(0, 0, 0, 0);
        prefix_ = new QToolButton(phoneBox);
        prefix_->setObjectName(QStringLiteral("countryPrefix"));
        prefix_->setMinimumHeight(38);
        prefix_->setCursor(Qt::PointingHandCursor);
        phoneLine->addWidget(prefix_);
        phone_ = lineInput(QStringLiteral("e.g. 0771234567"), QStringLiteral("payerPhone"), phoneBox);
        phoneLine->addWidget(phone_, 1);
        phoneField_ = new FormField(QStringLiteral("Payer Phone *"), phoneBox, inner);
        form->addWidget(phoneField_);
        reference_ = lineInput(QStringLiteral("e.g. MTN trxn ID: 12345ABC"), QStringLiteral("paymentReference"));
        // textEdited is emitted for typing but not for setText(), so the rewrite below does not
        // call this handler again.
        connect(reference_, &QLineEdit::textEdited, this, [this](const QString& t) {
            // Every character in capitals, as the field asks.
            if (t != t.toUpper()) {
                // setText() moves the cursor to the end; putting it back lets a letter in the
                // middle be corrected.
                const int at = reference_->cursorPosition();
                reference_->setText(t.toUpper());
                reference_->setCursorPosition(at);
            }
        });
        referenceField_ = new FormField(QStringLiteral("Reference"), reference_, inner);
        form->addWidget(referenceField_);
        ProceedButton::Options b;
        b.label = QStringLiteral("Submit Payment");
        b.onTap = [this] { _submit(); };
        submit_ = new ProceedButton(b, inner);
        submit_->setObjectName(QStringLiteral("submitPaymentButton"));
        form->addWidget(submit_);
    });

    // Connected only after the form is built: adding the first entry already moves the combo's
    // index from -1 to 0, and showMethodFields() would then use phoneField_ and referenceField_
    // before they are set.
    connect(method_, &QComboBox::currentIndexChanged, this, [this] { showMethodFields(); });
    QPointer<RecordPaymentView> self(this);
    connect(prefix_, &QToolButton::clicked, this, [self] {
        if (!self) return;
        UIServices::showDatSheet(new CountryPicker, true, self, 550, [self](const QVariant& result) {
            // An invalid result, or a code the list does not know, leaves the current country as
            // it is.
            if (!self || !result.isValid()) return;
            if (const auto c = CountryList::byCountryCode(result.toString())) self->selectCountry(*c);
        });
    });
    // The order matters: the prefix is filled from the default country first, and an existing
    // number may then replace it, since the split is given country_ as it stands.
    selectCountry(country_);
    if (existingPhone) _initPhoneFromExisting(*existingPhone);
    // The method selected while the form was built reached no handler, so the first show and hide
    // is done by hand.
    showMethodFields();
}

void RecordPaymentView::_initPhoneFromExisting(const QString& phone) {
    if (phone.isEmpty()) return;
    const PayerPhone split = splitPayerPhone(phone, country_);
    selectCountry(split.country);
    phone_->setText(split.localNumber);
}

// Keeps country_ and the prefix text in step; input() takes the calling code from country_, not
// from the button. A phoneCode of 256 is shown as the flag followed by " + 256".
void RecordPaymentView::selectCountry(const Country& country) {
    country_ = country;
    prefix_->setText(country.flagEmoji + QStringLiteral(" + ") + country.phoneCode);
}

void RecordPaymentView::selectMethod(PaymentMethodChoice method) { method_->setCurrentIndex(method_->findData(int(method))); }

// Cash shows neither field. Hiding does not clear a field, so a phone typed before a switch of
// method is there again on switching back, and input() reads it in between.
void RecordPaymentView::showMethodFields() {
    const auto m = PaymentMethodChoice(method_->currentData().toInt());
    phoneField_->setVisible(m == PaymentMethodChoice::mobileMoney);
    referenceField_->setVisible(m == PaymentMethodChoice::externalPayment);
}

// Takes a fresh snapshot of the form at each call. Amount, phone and reference are passed on as
// typed, whatever the method; checking them is left to PaymentForm.
PaymentInput RecordPaymentView::input() const {
    PaymentInput in;
    in.invoiceId = invoiceId_;
    in.method = PaymentMethodChoice(method_->currentData().toInt());
    in.amount = amount_->text();
    in.phone = phone_->text();
    in.reference = reference_->text();
    in.callingCode = country_.phoneCode;
    in.currencyCode = currencyCode();
    return in;
}

QString RecordPaymentView::currencyCode() const {
    MyApp* root = MyApp::of(this);
    return MoneyText::currencyOf(root ? root->holder<EntityManagement>()->getCurrentBusiness() : nullptr);
}

// For invoice 42 the last part is "rent:42". Without an open business the business id is 0. The
// application object is looked up from this widget first and then globally.
PaymentSubject RecordPaymentView::subject() const {
    MyApp* root = MyApp::of(this);
    if (!root) root = MyApp::instance();
    const auto business = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    return PaymentSubject::of(business.value_or(0), QStringLiteral("invoice"), QStringLiteral("rent:%1").arg(invoiceId_));
}

// Reads the form again, so the question shows the values present when it opens. Text that gives no
// amount would appear as 0.
QString RecordPaymentView::confirmationText() const {
    const PaymentInput in = input();
    const double amount = typedAmount(in.amount).value_or(0);
    const QString code = currencyCode();
    const QString money = MoneyText::of(amount, code, MoneyText::cents());
    return QStringLiteral("Record a payment of %1 by %2?").arg(money, PaymentForm::labelOf(in.method));
}

void RecordPaymentView::_submit() {
    if (submitting_) return;
    const PaymentInput in = input();
    const auto amountError = PaymentForm::amountError(in);
    amountField_->setError(amountError);
    if (amountError) return;
    if (const auto phoneError = PaymentForm::phoneError(in)) {
        CommunicationServices::showErrorToast(*phoneError);
        return;
    }
    QPointer<RecordPaymentView> self(this);
    // Kept as a function because it may have to wait: the gate receives it and can hold it until
    // the question about an earlier payment is answered. The screen may close meanwhile, hence the
    // checks of self here and after the dialog.
    const auto confirm = [self] {
        if (!self) return;
        DialogService::confirm(self, QStringLiteral("Record Payment"), self->confirmationText(), QStringLiteral("Record"),
                               QStringLiteral("Cancel"), [self](bool yes) {
                                   if (self && yes) self->send();
                               });
    };
    if (earlierGate_.pass(subject(), kPaymentRoute, PaymentForm::body(in), confirm)) return;
    // The payment sent before may have been recorded: the invoice is read
    // again before another one goes out under a new key. It stays the
    // earlier payment until the new one is sent.
    askEarlierPaymentOrLook(this, subject(), QStringLiteral("Check the invoice before recording another?"),
                            QStringLiteral("Record a new payment"), QStringLiteral("Check invoice"),
                            [self](bool sendNew) {
                                if (!self) return;
                                if (!sendNew) {
                                    // Choosing to look drops the held confirmation and closes with
                                    // true, so the opener gets the same result as after a recorded
                                    // payment.
                                    self->earlierGate_.drop();
                                    return NavigationService::pop(self, true);
                                }
                                self->earlierGate_.answer(self->subject(), true);
                            });
}

void RecordPaymentView::send() {
    // Checked again, since submitting_ is still false while a confirmation is open and two presses
    // could each have led to one.
    if (submitting_) return;
    submitting_ = true;
    submit_->setBusy(true);
    // The same key until the back end has answered this payment for certain.
    const PaymentInput in = input();
    const auto body = PaymentForm::body(in);
    UnsettledPayments::instance().show(subject(), typedAmount(in.amount).value_or(0), currencyCode(), QString());
    QPointer<RecordPaymentView> self(this);
    // The record settles the payment even when the screen has gone meanwhile.
    UnsettledPayments::post(
        subject(), kPaymentRoute, body,
        [self](const ApiResponse& r, const UnsettledPayments::Sent& sent) {
            if (!self) return;
            // Released before answered() runs, so a refused or unconfirmed payment can be
            // submitted again from the same form.
            self->submitting_ = false;
            self->submit_->setBusy(false);
            self->answered(r, sent.outcome);
        });
}

// A made payment closes the screen, while a refusal is certain too but keeps the form open for a
// correction. The unknown outcome leaves the switch and is split in two below by created().
void RecordPaymentView::answered(const ApiResponse& r, ActionKey::Outcome outcome) {
    switch (outcome) {
    case ActionKey::Outcome::made:
        CommunicationServices::showSuccessToast(QStringLiteral("Payment recorded successfully"));
        NavigationService::pop(this, true);
        return;
    case ActionKey::Outcome::refused:
        CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error recording payment")));
        return;
    case ActionKey::Outcome::unknown: break;
    }
    if (!r.created()) {
        // It may have been recorded: the same key goes with the resend.
        CommunicationServices::showWarningToast(QStringLiteral(
            "Payment not confirmed: no certain answer came and it may have been recorded. Check the invoice before "
            "recording another."));
        return;
    }
    // Answered without naming a payment: it may be recorded, so the person
    // is offered the invoice to check; a resend stays under the same key.
    QPointer<RecordPaymentView> self(this);
    DialogService::confirm(this, QStringLiteral("Payment not confirmed"),
                           QStringLiteral("The server answered without naming a recorded payment: the payment may or "
                                          "may not have been recorded. Check the invoice before paying again."),
                           QStringLiteral("Check invoice"), QStringLiteral("Stay"), [self](bool check) {
                               if (self && check) NavigationService::pop(self, true);
                           });
}

}  // namespace app
