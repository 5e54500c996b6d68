#pragma once
// Lets a unit to a tenant: unit and tenant by id, the dates, rent, payment
// day, deposit, the payment rule and notes. Closes with true once created.

#include "services_and_utils/support/action_key.h"
#include "real_estate/real_estate_forms.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace app {

class ProceedButton;
class FormField;

class AddTenancyView : public QWidget {
    Q_OBJECT
public:
    explicit AddTenancyView(QWidget* parent = nullptr);
    void _save();
    // Opens the date picker for the start date (true) or the end date.
    void _pickDate(bool start);
    bool isSaving() const { return saving_; }
    real_estate::TenancyInput input() const;
    // What a pick in the date picker does.
    void setStartDate(const QDate& date);
    void setEndDate(const std::optional<QDate>& date);
    // The date the picker opens on.
    QDate pickerStart(bool start) const;

private:
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    void showDates();

    bool saving_ = false;
    QDate start_;
    std::optional<QDate> end_;
    QLineEdit* unit_;
    QLineEdit* tenant_;
    QLineEdit* rent_;
    QLineEdit* day_;
    QLineEdit* deposit_;
    QPlainTextEdit* notes_;
    QCheckBox* enforce_;
    QPushButton* startButton_;
    QPushButton* endButton_;
    QToolButton* clearEnd_;
    FormField* unitField_;
    FormField* tenantField_;
    FormField* rentField_;
    FormField* depositField_;
    ProceedButton* save_;
};

}  // namespace app
