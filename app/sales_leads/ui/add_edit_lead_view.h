#pragma once
// Creates a sales lead, or edits one. The edit form starts from the lead: a
// stored "+" number is split by its own calling code, a phone left alone goes
// back exactly as stored, a potential value left alone keeps its decimals,
// and an optional field the person empties is sent as null. One request per
// press; closes with true after a save.

#include "services_and_utils/support/action_key.h"
#include "country/list/country_list.h"
#include "sales_leads/models/sales_lead.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class AddEditLeadView : public QWidget {
    Q_OBJECT
public:
    explicit AddEditLeadView(std::optional<SalesLead> lead, QWidget* parent = nullptr);

    bool isEditing() const { return lead_.has_value(); }
    bool isBusy() const { return busy_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* emailField() const { return email_; }
    QLineEdit* valueField() const { return value_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* countryButton() const { return countryButton_; }
    const Country& country() const { return country_; }
    void setCountry(const Country& country);
    void saveLead();

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    void initializeForm();
    void openCountryPicker();
    void setBusy(bool busy);
    void fail(const QString& text);

    std::optional<SalesLead> lead_;
    Country country_;
    // What the edit form showed at first, to tell a field left alone.
    QString initialPhoneText_;
    QString initialCountry_;
    QString initialValueText_;
    bool busy_ = false;
    QLineEdit* name_;
    QLabel* nameError_;
    QLineEdit* phone_;
    QPushButton* countryButton_;
    QLineEdit* email_;
    QLineEdit* value_;
    QPlainTextEdit* notes_;
    QPushButton* save_;
    QWidget* spinner_;
};

}  // namespace app
