#pragma once
// Adds a supplier, or edits the one given. Closes with true after a save.

#include "suppliers/supplier_form.h"
#include "suppliers/supplier_model.h"
#include "services_and_utils/support/action_key.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace app {

class CurrencySelectorWidget;
class ProceedButton;

class AddEditSupplierView : public QWidget {
    Q_OBJECT
public:
    explicit AddEditSupplierView(std::optional<SupplierModel> supplier = std::nullopt, QWidget* parent = nullptr);
    bool isEditing() const { return supplier_.has_value(); }
    // Inputs by key: "name", "contact_person", "phone", "email", "address",
    // "mailing_address", "shipping_address", "tax_id", "payment_terms",
    // "manufacturing_days", "shipping_days".
    QWidget* input(const QString& key) const { return inputs_.value(key); }
    QLabel* errorLabel(const QString& key) const { return errors_.value(key); }
    SupplierForm form() const;
    void setCountry(const Country& country);
    void save();
    ProceedButton* saveButton() const { return button_; }

private:
    QString textOf(const QString& key) const;
    void chooseCountry();
    std::optional<SupplierModel> supplier_;
    SupplierForm initial_;
    Country country_;
    std::optional<QString> currency_;
    QHash<QString, QWidget*> inputs_;
    QHash<QString, QLabel*> errors_;
    QToolButton* countryButton_ = nullptr;
    CurrencySelectorWidget* currencyField_ = nullptr;
    ProceedButton* button_ = nullptr;
    bool saving_ = false;
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    // An edit's own: the same change sent again is harmless, and a later
    // change back must not be taken for it.
    ActionKey updateKey_;  // rules: allow form-key-made - an update, not a creation
};

}  // namespace app
