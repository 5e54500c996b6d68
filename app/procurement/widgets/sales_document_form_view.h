#pragma once
// The create-and-edit screen the quotation, proforma invoice and sales order
// share: for a proforma the optional quotation, then the customer, the two
// dates, currency and exchange rate, payment terms where the kind has them,
// the priced lines and both notes. An edit loads the stored document and
// starts from it; a new document may start from a listing (its first line)
// or, for a proforma, from a quotation.

#include "widgets/amount_field.h"
#include "services_and_utils/support/action_key.h"
#include "widgets/listing_context.h"
#include "procurement/widgets/sales_document_detail.h"
#include "procurement/widgets/sales_document_form.h"

#include <QMap>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace app {

class BackBar;
class CurrencySelectorWidget;
class LineItemEditor;
class ProceedButton;
class ProcurementCustomer;
class ProcurementQuotation;

class SalesDocumentFormView : public QWidget {
    Q_OBJECT
public:
    struct Start {
        std::optional<int64_t> documentId;  // edit mode when set
        SharedBusinessPrice listing;        // a new document's first line
        SharedProcurementDocument quotation;  // a new proforma's source
    };
    // `today` gives the local date the new document and the pickers count from.
    SalesDocumentFormView(SalesDocumentForm::Config config, Start start, QWidget* parent = nullptr,
                          std::function<QDate()> today = {});

    const SalesDocumentForm& form() const { return form_; }
    enum class Showing { loading, failed, form };
    Showing showing() const { return showing_; }
    bool isSaving() const { return saving_; }
    SalesDocumentForm::Values values() const;

    QString titleText() const;
    QPushButton* quotationBox() const { return quotationBox_; }
    QLabel* quotationText() const { return quotationText_; }
    QToolButton* unlinkButton() const { return unlink_; }
    QPushButton* customerBox() const { return customerBox_; }
    QLabel* customerText() const { return customerText_; }
    QPushButton* dateButton(const QString& key) const;
    CurrencySelectorWidget* currencyField() const { return currency_; }
    QLineEdit* exchangeRateField() const { return rate_; }
    QLineEdit* paymentTermsField() const { return terms_; }
    QPlainTextEdit* notesField() const { return notes_; }
    QPlainTextEdit* customerNoteField() const { return customerNote_; }
    LineItemEditor* lines() const { return lines_; }
    QLabel* linesHeading() const { return heading_; }
    ProceedButton* saveButton() const { return save_; }

    QDate lastDate() const;

    void pickCustomer();
    void takeCustomer(const ProcurementCustomer& c);
    void pickQuotation();
    void takeQuotation(const ProcurementQuotation& q);
    void unlinkQuotation();
    void pickDate(const QString& key);
    void setCurrency(const QString& code);
    void load();
    void save();

private:
    void build();
    void fill(const SalesDocumentForm::Values& v, const nlohmann::ordered_json* lines);
    void showCustomer();
    void showQuotation();
    void showDate(const QString& key);

    SalesDocumentForm form_;
    std::function<QDate()> today_;
    Showing showing_ = Showing::form;
    bool saving_ = false;
    // One creation, its resends under one key.
    ActionKey createKey_ = ActionKey::creation();  // the record keeps its key by body
    std::optional<int64_t> customerId_;
    QString customerName_;
    std::optional<QString> currencyText_;  // none until set by anyone
    std::optional<int64_t> quotationId_;
    QString quotationReference_;
    QMap<QString, QDate> dates_;
    nlohmann::ordered_json startLines_;
    QStackedLayout* states_ = nullptr;
    BackBar* bar_ = nullptr;
    QPushButton* quotationBox_ = nullptr;
    QLabel* quotationText_ = nullptr;
    QToolButton* unlink_ = nullptr;
    QLabel* quotationArrow_ = nullptr;
    QPushButton* customerBox_ = nullptr;
    QLabel* customerText_ = nullptr;
    QMap<QString, QPushButton*> dateButtons_;
    CurrencySelectorWidget* currency_ = nullptr;
    AmountField* rate_ = nullptr;
    QLineEdit* terms_ = nullptr;
    QLabel* heading_ = nullptr;
    LineItemEditor* lines_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPlainTextEdit* customerNote_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app
