#pragma once
// Adds or edits one procurement customer: name and type, two e-mails and two
// phones (each with its country's calling code), addresses, financial and
// bank details and notes. Closes with true after a save. The rules live in
// ProcurementCustomerForm; this screen only shows and collects them.

#include "services_and_utils/support/action_key.h"
#include "procurement/customers/procurement_customer_form.h"

#include <QMap>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QToolButton;

namespace app {

class CurrencySelectorWidget;
class ProceedButton;

class AddEditProcurementCustomerView : public QWidget {
    Q_OBJECT
public:
    explicit AddEditProcurementCustomerView(std::optional<ProcurementCustomer> customer, QWidget* parent = nullptr);

    bool isEditing() const { return customer_.has_value(); }
    bool isBusy() const { return busy_; }
    // The input of a text field by wire key ("name", "phone_number", ...):
    // a QLineEdit, or a QPlainTextEdit for the addresses and notes.
    QWidget* input(const QString& key) const { return inputs_.value(key); }
    QComboBox* typeBox() const { return type_; }
    QToolButton* countryButton(int which) const { return which == 1 ? country1_ : country2_; }
    CurrencySelectorWidget* currencyField() const { return currency_; }
    QLabel* nameError() const { return nameError_; }
    ProceedButton* saveButton() const { return save_; }

    ProcurementCustomerForm form() const;
    void setText(const QString& key, const QString& text);
    void setCountry(int which, const Country& country);
    void chooseCountry(int which);
    void save();

private:
    QString textOf(const QString& key) const;

    std::optional<ProcurementCustomer> customer_;
    ProcurementCustomerForm start_;
    QString currencyText_;
    Country country1Value_, country2Value_;
    bool busy_ = false;
    // One creation, its resends under one key.
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    QMap<QString, QWidget*> inputs_;
    QComboBox* type_ = nullptr;
    QToolButton* country1_ = nullptr;
    QToolButton* country2_ = nullptr;
    CurrencySelectorWidget* currency_ = nullptr;
    QLabel* nameError_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app
