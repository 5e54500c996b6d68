/*
 * Builds the invoice form on top of SalesFormFrame and turns it into the JSON that is sent. The
 * constructor lays out the sections from top to bottom and wires each control to a member; dates,
 * currency, payment method, sales order and category live in those members, while rate, terms and
 * notes are read straight from their fields. For an edit, fill() writes the stored invoice into
 * both members and widgets; body() gathers them again and check() judges the exchange rate. The
 * payment methods arrive on their own, so showMethods() rebuilds the box both from the answer and
 * from fill(), whichever comes first.
 */
#include "procurement/invoices/procurement_invoice_form_view.h"

#include "widgets/amount_field.h"
#include "procurement/widgets/generic_procurement_form.h"

#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "currency/ui/currency_selector_widget.h"
#include "payments/models/payment_method.h"
#include "procurement/invoices/invoices_list_view.h"
#include "procurement/invoices/stored_form_body.h"
#include "procurement/models/market_category.h"
#include "procurement/models/procurement_invoice.h"
#include "procurement/widgets/form_look.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "procurement/widgets/purchasing_parts.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/icons.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace procurement_invoice_form_view_cpp {

const QString kOrderPlaceholder = QStringLiteral("Link to Sales Order (optional)");
const QString kCategoryPlaceholder = QStringLiteral("Select Category (optional)");

// The name becomes the object name and is read as Latin-1, so it should stay plain ASCII. The
// parent owns the field.
QLineEdit* lineField(const char* name, QWidget* parent) {
    auto e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(40);
    e->setStyleSheet(procurement_form_look::outlined());
    return e;
}

}  // namespace procurement_invoice_form_view_cpp

using namespace procurement_invoice_form_view_cpp;
using procurement_form_look::sectionTitle;

ProcurementInvoiceFormView::ProcurementInvoiceFormView(std::optional<int64_t> invoiceId,
                                                       std::shared_ptr<const BusinessPrice> listing, QWidget* parent,
                                                       std::function<QDate()> today)
    : SalesFormFrame(int(ProcurementDocType::invoice), QStringLiteral("Invoice"), invoiceId, std::move(today), parent) {
    setObjectName(QStringLiteral("procurementInvoiceFormView"));
    // A new invoice starts on today's date, while the due date starts empty. An edit leaves both
    // empty until fill() reads them from the stored invoice. The "this->" is needed: the bare name
    // would be the constructor's parameter, which has already been moved into the base.
    if (!isEditing()) invoiceDate_ = this->today();
    // The callbacks below may run after the form has been closed and deleted. The QPointer turns
    // null then, so each one tests it before touching a member.
    QPointer<ProcurementInvoiceFormView> self(this);
    addCustomerSection([self](const Json& customer) {
        if (self) self->takeCustomer(customer);
    });

    // Details
    column()->addSpacing(8);
    column()->addWidget(sectionTitle(QStringLiteral("Details"), formBody()));
    auto dates = new QHBoxLayout;
    dates->setSpacing(12);
    invoiceDateButton_ = dateButton("invoiceDate", formBody());
    dueDateButton_ = dateButton("dueDate", formBody());
    connect(invoiceDateButton_, &QPushButton::clicked, this, &ProcurementInvoiceFormView::pickInvoiceDate);
    connect(dueDateButton_, &QPushButton::clicked, this, &ProcurementInvoiceFormView::pickDueDate);
    dates->addWidget(purchasing::labelled(QStringLiteral("Invoice Date"), invoiceDateButton_), 1);
    dates->addWidget(purchasing::labelled(QStringLiteral("Due Date"), dueDateButton_), 1);
    column()->addLayout(dates);
    auto money = new QHBoxLayout;
    money->setSpacing(12);
    // The choice is copied into currency_ because body() sends that member and does not ask the
    // widget. Whatever sets the widget from code must therefore set currency_ too, as fill() and
    // takeCustomer() do.
    currencyField_ = new CurrencySelectorWidget(std::nullopt, [self](const QString& code) {
        if (self) self->currency_ = code.trimmed();
    }, formBody());
    currencyField_->setObjectName(QStringLiteral("invoiceCurrency"));
    money->addWidget(currencyField_, 1, Qt::AlignBottom);  // it carries its own "Currency" label
    rate_ = new AmountField(GenericProcurementForm::rateRules(), formBody());
    rate_->setObjectName(QStringLiteral("exchangeRate"));
    rate_->setMinimumHeight(40);
    rate_->setStyleSheet(procurement_form_look::outlined());
    money->addWidget(purchasing::labelled(QStringLiteral("Exchange Rate to UGX"), rate_, rate_->sentenceLabel(formBody())), 1);
    column()->addLayout(money);
    terms_ = lineField("paymentTerms", formBody());
    terms_->setPlaceholderText(QStringLiteral("Net 30"));
    column()->addWidget(purchasing::labelled(QStringLiteral("Payment Terms"), terms_));
    methods_ = new QComboBox(formBody());
    methods_->setObjectName(QStringLiteral("paymentMethod"));
    methods_->setMinimumHeight(40);
    // The activated signal comes from a choice by the user, not from setCurrentIndex(). That lets
    // showMethods() clear and refill the box without overwriting paymentMethodId_.
    connect(methods_, &QComboBox::activated, this, [self](int index) {
        if (!self || index < 0) return;
        bool ok = false;
        const qlonglong id = self->methods_->itemData(index).toLongLong(&ok);
        if (ok) self->paymentMethodId_ = id;
    });
    column()->addWidget(purchasing::labelled(QStringLiteral("Payment Method"), methods_));
    // The line's retry simply runs the whole read again. loadPaymentMethods() clears the message
    // at its start, so an old failure does not stand beside a new attempt.
    methodsFailed_ = addFailedReadLine(formBody(), QStringLiteral("paymentMethodsFailed"), [self] {
        if (self) self->loadPaymentMethods();
    });
    column()->addWidget(methodsFailed_.line);
    showDates();

    // Linked sales order
    column()->addSpacing(8);
    column()->addWidget(sectionTitle(QStringLiteral("Linked Sales Order"), formBody()));
    salesOrder_ = pickerBox(int(icons::Glyph::Document), kOrderPlaceholder, "salesOrderBox", formBody());
    connect(salesOrder_.box, &QPushButton::clicked, this, &ProcurementInvoiceFormView::pickSalesOrder);
    // Clearing goes through the same setter as picking, with no id. body() then sees an empty
    // salesOrderId_, and the box returns to its placeholder.
    connect(salesOrder_.clear, &QToolButton::clicked, this, [self] {
        if (self) self->linkSalesOrder(std::nullopt, QString());
    });
    column()->addWidget(salesOrder_.box);

    // Market category
    column()->addSpacing(8);
    column()->addWidget(sectionTitle(QStringLiteral("Market Category"), formBody()));
    category_ = pickerBox(int(icons::Glyph::Label), kCategoryPlaceholder, "categoryBox", formBody());
    connect(category_.box, &QPushButton::clicked, this, &ProcurementInvoiceFormView::pickCategory);
    connect(category_.clear, &QToolButton::clicked, this, [self] {
        if (self) self->setCategory(std::nullopt, QString());
    });
    column()->addWidget(category_.box);

    // Lines
    auto lines = addLines(true);
    lines->setTextHints(QStringLiteral("e.g. Services"));
    lines->productButton()->setText(QStringLiteral("Add Product"));
    auto heading = [lines](int n) { lines->heading()->setText(QStringLiteral("Line Items (%1)").arg(n)); };
    // Connected before the first product is added, so the heading follows that addition as well.
    // The model is the sender and the editor the context, so the link ends when either is deleted.
    connect(lines->model(), &LineItemsModel::countChanged, lines, heading);
    // Sets the title for the empty list, since no count change has been signalled yet.
    heading(0);
    // The listing is used for a new invoice alone; when editing, the lines come from the stored
    // invoice and a listing passed along is ignored.
    if (!isEditing() && listing) lines->model()->addProduct(*listing);
    addNotes();
    finish();
    // Started last because it writes to methods_ and methodsFailed_ straight away, so both must
    // have been built.
    loadPaymentMethods();
}

// Both buttons are redrawn from the members, so any code that changes a date has to call this
// afterwards. An empty date shows "Select date".
void ProcurementInvoiceFormView::showDates() {
    showDate(invoiceDateButton_, invoiceDate_, QStringLiteral("Select date"));
    showDate(dueDateButton_, dueDate_, QStringLiteral("Select date"));
}

void ProcurementInvoiceFormView::pickInvoiceDate() {
    QPointer<ProcurementInvoiceFormView> self(this);
    // The current date is handed over as the starting point, and the member changes only inside
    // the callback. Until a day comes back the form keeps the old one.
    askDay(QStringLiteral("Invoice Date"), invoiceDate_, [self](const QDate& d) {
        if (!self) return;
        self->invoiceDate_ = d;
        self->showDates();
    });
}

void ProcurementInvoiceFormView::pickDueDate() {
    QPointer<ProcurementInvoiceFormView> self(this);
    askDay(QStringLiteral("Due Date"), dueDate_, [self](const QDate& d) {
        if (!self) return;
        self->dueDate_ = d;
        self->showDates();
    });
}

// Reads the methods for the box; runs once from the constructor and again on each retry. The
// stored choice in paymentMethodId_ is not touched here, so a failed read cannot lose it.
void ProcurementInvoiceFormView::loadPaymentMethods() {
    // A combo box shows its placeholder while no entry is current, so a method already selected
    // hides this text.
    methods_->setPlaceholderText(QStringLiteral("Loading..."));
    methodsFailed_.say({});
    QPointer<ProcurementInvoiceFormView> self(this);
    PaymentMethod::getPaymentMethods([self](const PaymentMethod::ListResult& r) {
        if (!self) return;
        self->methodsLoaded_ = r.ok();
        // Emptied for failures too, and before refilling, so that a retry does not list the same
        // methods twice.
        self->methodList_.clear();
        // A failed list offers no entries and says why, with Retry; the
        // invoice still saves without a method.
        self->methodsFailed_.say(r.ok() ? QString() : QStringLiteral("Could not load the payment methods: %1").arg(r.error));
        if (r.ok())
            for (const PaymentMethod& m : *r.methods) {
                bool ok = false;
                // Ids come as text and have to be whole numbers. "12" is listed as 12, while a
                // missing id or "abc" leaves ok false and the entry is skipped, because it could
                // not be sent as an id.
                const qlonglong id = m.id.value_or(QString()).toLongLong(&ok);
                if (ok) self->methodList_.append({id, m.name.value_or(QString())});
            }
        self->showMethods();
    }, this);
}

// Rebuilds the box from methodList_ and paymentMethodId_, and can be repeated at any time. With
// methods 3 and 5 listed and 9 stored, the box holds "Current method (#9)", 3 and 5, with index 0
// current. With 5 stored nothing is inserted and index 1 is current.
void ProcurementInvoiceFormView::showMethods() {
    methods_->clear();
    bool listed = false;
    for (const auto& [id, name] : methodList_) {
        // The id travels as item data in the type that the activated handler reads back with
        // toLongLong() and that findData() searches for below. The text is for display.
        methods_->addItem(name, qlonglong(id));
        listed = listed || (paymentMethodId_ && *paymentMethodId_ == id);
    }
    // A stored method the list does not offer is kept, and sent as it is.
    if (paymentMethodId_ && !listed)
        methods_->insertItem(0, QStringLiteral("Current method (#%1)").arg(*paymentMethodId_), qlonglong(*paymentMethodId_));
    // Saying that there are no methods needs a successful read that left nothing to offer. After a
    // failed read the general prompt stays, and the line under the box gives the reason.
    methods_->setPlaceholderText(methodsLoaded_ && methods_->count() == 0 ? QStringLiteral("No payment methods")
                                                                          : QStringLiteral("Select payment method"));
    // Index -1 leaves nothing selected, so the placeholder shows. Without it the box could settle
    // on its first entry and show a method that body() would not send.
    methods_->setCurrentIndex(paymentMethodId_ ? methods_->findData(qlonglong(*paymentMethodId_)) : -1);
}

// Fills gaps without replacing anything. If the form already holds "UGX", picking a customer whose
// default is "KES" leaves "UGX" in place; for the same reason a second customer does not replace
// what the first one brought.
void ProcurementInvoiceFormView::takeCustomer(const Json& customer) {
    const auto code = lenient::optTextAt(customer, "default_currency");
    if (code && !code->trimmed().isEmpty() && currency_.isEmpty()) {
        // Member and widget are set together: the member is what gets sent, the widget what is
        // seen.
        currency_ = code->trimmed();
        currencyField_->setValue(currency_);
    }
    const auto terms = lenient::optTextAt(customer, "payment_terms");
    // Trimming serves the two emptiness tests; the terms themselves go into the field as the
    // customer record has them.
    if (terms && !terms->trimmed().isEmpty() && terms_->text().trimmed().isEmpty()) terms_->setText(*terms);
}

void ProcurementInvoiceFormView::pickSalesOrder() {
    QPointer<ProcurementInvoiceFormView> self(this);
    SelectSalesOrderView::pick(this, [self](int64_t id, const QString& label) {
        // Only the link: customer, currency, terms and lines stay as they are.
        if (self) self->linkSalesOrder(id, label);
    });
}

// The one place that changes the link, used by the picker, the clear button and fill(). Id, label
// and box change together, and a label given without an id is dropped so the box cannot name an
// order that is not linked.
void ProcurementInvoiceFormView::linkSalesOrder(std::optional<int64_t> id, const QString& label) {
    salesOrderId_ = id;
    salesOrderLabel_ = id ? label : QString();
    showPicked(salesOrder_, kOrderPlaceholder, salesOrderLabel_, id.has_value());
}

void ProcurementInvoiceFormView::pickCategory() {
    QPointer<ProcurementInvoiceFormView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kSelectMarketCategoryView, {}), [self](const QVariant& r) {
        // A page closed without a result, or with a value of another type, leaves the current
        // category alone. So does a category without an id, since there would be nothing to send.
        if (!self || !r.canConvert<MarketCategory>()) return;
        const MarketCategory c = r.value<MarketCategory>();
        if (c.id) self->setCategory(c.id, c.name.value_or(QString()));
    });
}

// Works as linkSalesOrder() does: no id clears the name as well and brings the placeholder back.
void ProcurementInvoiceFormView::setCategory(std::optional<int64_t> id, const QString& name) {
    categoryId_ = id;
    categoryName_ = id ? name : QString();
    showPicked(category_, kCategoryPlaceholder, categoryName_, id.has_value());
}

// Takes over the stored invoice, replacing what the fields held, including with empty values. The
// parsed model supplies just the customer's name; the rest is read from the JSON itself, so an
// invoice the model cannot parse still fills the form, with that name left empty.
void ProcurementInvoiceFormView::fill(const Json& stored) {
    const auto inv = ProcurementInvoice::fromJson(stored);
    setCustomer(lenient::optIntAt(stored, "customer_id"), inv ? inv->customerName() : QString());
    const auto order = lenient::optIntAt(stored, "sales_order_id");
    QString orderText;
    if (order) {
        const Json& nested = lenient::at(stored, "sales_order");
        orderText = nested.is_object() ? lenient::optTextAt(nested, "reference_number").value_or(QString()) : QString();
        // The link must stay visible even when the nested order is absent or has no reference:
        // order 17 then shows as "SO #17". The category below falls back in the same way.
        if (orderText.isEmpty()) orderText = QStringLiteral("SO #%1").arg(*order);
    }
    linkSalesOrder(order, orderText);
    const auto category = lenient::optIntAt(stored, "market_category_id");
    QString categoryText;
    if (category) {
        const Json& nested = lenient::at(stored, "market_category");
        categoryText = nested.is_object() ? lenient::optTextAt(nested, "name").value_or(QString()) : QString();
        if (categoryText.isEmpty()) categoryText = QStringLiteral("Category #%1").arg(*category);
    }
    setCategory(category, categoryText);
    paymentMethodId_ = lenient::optIntAt(stored, "payment_method_id");
    // The method list may not have arrived yet. The stored id is then shown as "Current method",
    // and the answer to the read rebuilds the box with the proper name.
    showMethods();
    currency_ = lenient::optTextAt(stored, "currency").value_or(QString()).trimmed();
    currencyField_->setValue(currency_.isEmpty() ? std::nullopt : std::optional<QString>(currency_));
    // Kept apart from the field because check() passes it along with the typed text, letting the
    // rate rules tell a stored rate from an edited one.
    shownRate_ = StoredFormBody::rateText(lenient::at(stored, "exchange_rate_to_ugx"));
    rate_->setText(shownRate_);
    terms_->setText(lenient::optTextAt(stored, "payment_terms").value_or(QString()));
    notesField()->setPlainText(lenient::optTextAt(stored, "notes").value_or(QString()));
    customerNoteField()->setPlainText(lenient::optTextAt(stored, "customer_note").value_or(QString()));
    invoiceDate_ = StoredFormBody::storedDay(stored, "invoice_date");
    dueDate_ = StoredFormBody::storedDay(stored, "due_date");
    showDates();
}

// Collects the form's values on top of the stored invoice, or with a null pointer when there is
// none. The invoice lines are not added here.
SalesFormFrame::Json ProcurementInvoiceFormView::body(const Json* stored) const {
    StoredFormBody b(stored);
    const auto business = ListingContext::of(this).businessId();
    // The key is written even when no business is selected, with an explicit null.
    b.put("business_id", business ? Json(*business) : Json(nullptr));
    b.id("customer_id", customerId());
    b.id("sales_order_id", salesOrderId_);
    b.id("market_category_id", categoryId_);
    b.id("payment_method_id", paymentMethodId_);
    b.text("currency", currency_);
    // The rate goes in as typed text, not as a number, so reading it is left to StoredFormBody.
    b.rate("exchange_rate_to_ugx", rate_->text());
    b.text("payment_terms", terms_->text());
    b.date("invoice_date", invoiceDate_);
    b.date("due_date", dueDate_);
    b.text("notes", notesField()->toPlainText());
    b.text("customer_note", customerNoteField()->toPlainText());
    return b.take();
}

// Returns the refusal text, or nothing when the form may be sent. Among this form's own fields the
// exchange rate is the one judged here; dates, terms and links are all accepted as they are.
std::optional<QString> ProcurementInvoiceFormView::check(QWidget** field) const {
    GenericProcurementForm::Values v;
    v.exchangeRate = rate_->text();
    const auto refused = GenericProcurementForm::check(v, true, shownRate_);
    if (refused) {
        // The field runs its own check as well, so that it reacts along with the returned text.
        // The pointer to the offending field is optional for the caller, hence the null test.
        rate_->check();
        if (field) *field = rate_;
    }
    return refused;
}

QString ProcurementInvoiceFormView::detailPage() const {
    return QString::fromLatin1(pages::kProcurementInvoiceDetailView);
}

// Each stored line goes through FinancialLineItem and back, so the result has the shape that model
// writes. An invoice that cannot be parsed or has no items gives an empty array, not null.
SalesFormFrame::Json ProcurementInvoiceFormView::storedLines(const Json& stored) const {
    Json out = Json::array();
    const auto inv = ProcurementInvoice::fromJson(stored);
    if (inv && inv->items)
        for (const FinancialLineItem& i : *inv->items) out.push_back(i.toJson());
    return out;
}

}  // namespace app
