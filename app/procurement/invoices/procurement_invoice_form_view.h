#pragma once
// Creating or editing an invoice to a procurement customer: the customer
// (bringing its currency and terms into empty fields), invoice and due
// dates, currency and rate, terms, the payment method, an optional sales
// order (picked from a searchable sheet of the paged sales orders) and
// market category, the priced lines, and both notes. An edit starts from
// the stored invoice; clearing the sales order or the category sends null.

#include "widgets/amount_field.h"
#include "procurement/invoices/sales_form_frame.h"
#include "procurement/widgets/form_states.h"

#include <QList>
#include <QPair>

#include <memory>

class QComboBox;
class QLineEdit;

namespace app {

class BusinessPrice;
class CurrencySelectorWidget;

class ProcurementInvoiceFormView : public SalesFormFrame {
    Q_OBJECT
public:
    // `invoiceId`: the invoice to edit (read first); else a new one, with
    // `listing` as its first line when given.
    explicit ProcurementInvoiceFormView(std::optional<int64_t> invoiceId = std::nullopt,
                                        std::shared_ptr<const BusinessPrice> listing = nullptr,
                                        QWidget* parent = nullptr, std::function<QDate()> today = {});

    QPushButton* invoiceDateButton() const { return invoiceDateButton_; }
    QPushButton* dueDateButton() const { return dueDateButton_; }
    CurrencySelectorWidget* currencyField() const { return currencyField_; }
    QLineEdit* exchangeRateField() const { return rate_; }
    QLineEdit* paymentTermsField() const { return terms_; }
    QComboBox* paymentMethodBox() const { return methods_; }
    const PickerBox& salesOrderBox() const { return salesOrder_; }
    const PickerBox& categoryBox() const { return category_; }
    const QString& currency() const { return currency_; }
    std::optional<int64_t> salesOrderId() const { return salesOrderId_; }
    std::optional<int64_t> marketCategoryId() const { return categoryId_; }
    std::optional<int64_t> paymentMethodId() const { return paymentMethodId_; }
    bool paymentMethodsLoaded() const { return methodsLoaded_; }
    const FailedReadLine& paymentMethodsFailed() const { return methodsFailed_; }

    void pickInvoiceDate();
    void pickDueDate();
    void pickSalesOrder();
    void pickCategory();
    void linkSalesOrder(std::optional<int64_t> id, const QString& label);
    void setCategory(std::optional<int64_t> id, const QString& name);
    // What a picked customer brings: its currency and terms into empty fields.
    void takeCustomer(const nlohmann::ordered_json& customer);

protected:
    void fill(const Json& stored) override;
    Json body(const Json* stored) const override;
    std::optional<QString> check(QWidget** field) const override;
    QString detailPage() const override;
    Json storedLines(const Json& stored) const override;

private:
    void loadPaymentMethods();
    void showMethods();
    void showDates();

    std::optional<QDate> invoiceDate_;
    std::optional<QDate> dueDate_;
    QString currency_;
    std::optional<int64_t> salesOrderId_;
    QString salesOrderLabel_;
    std::optional<int64_t> categoryId_;
    QString categoryName_;
    std::optional<int64_t> paymentMethodId_;
    QList<QPair<int64_t, QString>> methodList_;
    bool methodsLoaded_ = false;
    FailedReadLine methodsFailed_;
    QPushButton* invoiceDateButton_ = nullptr;
    QPushButton* dueDateButton_ = nullptr;
    CurrencySelectorWidget* currencyField_ = nullptr;
    AmountField* rate_ = nullptr;
    QString shownRate_;  // the stored rate as the field first showed it
    QLineEdit* terms_ = nullptr;
    QComboBox* methods_ = nullptr;
    PickerBox salesOrder_;
    PickerBox category_;
};

}  // namespace app
