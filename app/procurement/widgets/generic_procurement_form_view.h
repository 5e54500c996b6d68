#pragma once
// The create-and-edit screen of the customer-side kinds without a form of
// their own (call-off, credit note, sales return): the customer, the kind's
// extra fields, currency and exchange rate, the lines, and both notes. An
// edit loads the stored document first and starts from it.

#include "widgets/amount_field.h"
#include "services_and_utils/support/action_key.h"
#include "procurement/widgets/generic_procurement_form.h"

#include <QMap>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;

namespace app {

class BackBar;
class CurrencySelectorWidget;
class LineItemEditor;
class ProceedButton;

class GenericProcurementFormView : public QWidget {
    Q_OBJECT
public:
    // `today` gives the date the pickers count from (the local date).
    explicit GenericProcurementFormView(GenericProcurementForm::Config config, QWidget* parent = nullptr,
                                        std::function<QDate()> today = {});

    const GenericProcurementForm& form() const { return form_; }
    enum class Showing { loading, failed, form };
    Showing showing() const { return showing_; }
    bool isSaving() const { return saving_; }
    GenericProcurementForm::Values values() const;

    QString titleText() const;
    QPushButton* customerBox() const { return customerBox_; }
    QWidget* fieldInput(const QString& key) const { return inputs_.value(key); }
    QPushButton* dateButton(const QString& key) const;
    QWidget* currencyRow() const { return currencyRow_; }
    CurrencySelectorWidget* currencyField() const { return currency_; }
    QLineEdit* exchangeRateField() const { return rate_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QPlainTextEdit* customerNoteField() const { return customerNote_; }
    LineItemEditor* lines() const { return lines_; }
    ProceedButton* saveButton() const { return save_; }

    // The picker's range for a date field.
    QDate firstDate() const { return GenericProcurementForm::firstDate(); }
    QDate lastDate() const;

    void pickCustomer();
    void pickDate(const QString& key);
    // The forms' date picker: a month calendar from `first` to `last` that
    // opens on `initial` (kept within them); `chosen` gets a day in that
    // range while `context` lives, and nothing when the person leaves.
    static void askDate(QWidget* context, const QString& key, QDate initial, QDate first, QDate last,
                        std::function<void(const QDate&)> chosen);
    // `askDate` from the forms' first day (1 January 2020).
    static void askDay(QWidget* context, const QString& question, const QDate& initial, const QDate& last,
                       std::function<void(const QDate&)> done);
    void setCustomer(std::optional<int64_t> id, const QString& name);
    void load();
    void save();

private:
    void build();
    void fill();
    void showDate(const QString& key);

    GenericProcurementForm form_;
    std::function<QDate()> today_;
    Showing showing_ = Showing::form;
    bool saving_ = false;
    // One creation, its resends under one key.
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    std::optional<int64_t> customerId_;
    QString customerName_;
    QString currencyText_;
    QMap<QString, QDate> dates_;
    QStackedLayout* states_ = nullptr;
    BackBar* bar_ = nullptr;
    QLabel* failedText_ = nullptr;
    QPushButton* customerBox_ = nullptr;
    QLabel* customerText_ = nullptr;
    QMap<QString, QWidget*> inputs_;
    QWidget* currencyRow_ = nullptr;
    CurrencySelectorWidget* currency_ = nullptr;
    AmountField* rate_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPlainTextEdit* customerNote_ = nullptr;
    LineItemEditor* lines_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app
