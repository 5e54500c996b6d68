#pragma once
// Records a payment against one tenancy invoice: by outside payment (with
// its reference), cash or mobile money (with the payer's phone). One
// "Idempotency-Key" goes with the payment and with every resend of it until
// the back end has answered for certain, so a lost answer never records it
// twice. Closes with true once the back end returned the recorded payment.

#include "country/list/country_list.h"
#include "real_estate/real_estate_forms.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/unsettled_payments.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace app {

class ApiResponse;
class ProceedButton;
class FormField;

class RecordPaymentView : public QWidget {
    Q_OBJECT
public:
    RecordPaymentView(int64_t invoiceId, std::optional<double> balance, std::optional<QString> existingPhone,
                      QWidget* parent = nullptr);
    void _initPhoneFromExisting(const QString& phone);
    void _submit();
    void selectMethod(real_estate::PaymentMethodChoice method);
    void selectCountry(const Country& country);
    const Country& selectedCountry() const { return country_; }
    real_estate::PaymentInput input() const;
    bool isSubmitting() const { return submitting_; }
    const ActionKey& actionKey() const { return UnsettledPayments::keyOf(subject()); }
    // What the payment pays for: the tenancy invoice, in the business. Its
    // key is the record's of unsettled payments, so a payment without a
    // certain answer outlives this screen.
    PaymentSubject subject() const;
    // The confirmation's text: the amount with two decimals and the currency.
    QString confirmationText() const;

private:
    void showMethodFields();
    void send();
    void answered(const ApiResponse& r, ActionKey::Outcome outcome);
    QString currencyCode() const;

    int64_t invoiceId_;
    std::optional<double> balance_;
    Country country_;
    bool submitting_ = false;
    EarlierActionGate earlierGate_;  // the confirmation held while the earlier payment is asked about
    QComboBox* method_;
    QLineEdit* amount_;
    QLineEdit* phone_;
    QLineEdit* reference_;
    QToolButton* prefix_;
    FormField* amountField_;
    FormField* phoneField_;
    FormField* referenceField_;
    ProceedButton* submit_;
};

}  // namespace app
