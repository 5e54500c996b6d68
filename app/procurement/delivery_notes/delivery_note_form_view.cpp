/*
 * Builds the delivery note form on the shared sales form frame and translates between its widgets
 * and JSON. The constructor adds the sections from top to bottom and ends with finish. The
 * overrides do the translation: fill puts a stored note into the widgets, storedLines extracts its
 * lines, and body collects the field values again. The two optional dates are the truth and the
 * buttons merely display them, so whatever changes a date calls showDates afterwards, and body
 * reads the dates rather than the button texts.
 */
#include "procurement/delivery_notes/delivery_note_form_view.h"

#include "widgets/listing_context.h"
#include "procurement/invoices/stored_form_body.h"
#include "procurement/models/procurement_delivery_note.h"
#include "procurement/widgets/form_look.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "procurement/widgets/purchasing_parts.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/page_names.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

DeliveryNoteFormView::DeliveryNoteFormView(std::optional<int64_t> noteId, QWidget* parent, std::function<QDate()> today)
    : SalesFormFrame(int(ProcurementDocType::deliveryNote), QStringLiteral("Delivery Note"), noteId, std::move(today),
                     parent) {
    setObjectName(QStringLiteral("deliveryNoteFormView"));
    // The qualified call is needed: the parameter of the same name hides the frame's today() and
    // has already been moved from. An edit leaves the issue date unset here, and fill supplies it.
    // The shipping date starts unset in both cases.
    if (!isEditing()) issueDate_ = this->today();
    // The guarded pointer turns null when the form is destroyed, so a late callback does nothing.
    QPointer<DeliveryNoteFormView> self(this);
    addCustomerSection([self](const Json& customer) {
        if (self) self->takeCustomer(customer);
    });

    column()->addSpacing(8);
    column()->addWidget(procurement_form_look::sectionTitle(QStringLiteral("Details"), formBody()));
    auto dates = new QHBoxLayout;
    dates->setSpacing(12);
    issue_ = dateButton("issueDate", formBody());
    shipping_ = dateButton("shippingDate", formBody());
    connect(issue_, &QPushButton::clicked, this, &DeliveryNoteFormView::pickIssueDate);
    connect(shipping_, &QPushButton::clicked, this, &DeliveryNoteFormView::pickShippingDate);
    dates->addWidget(purchasing::labelled(QStringLiteral("Issue Date"), issue_), 1);
    dates->addWidget(purchasing::labelled(QStringLiteral("Shipping Date"), shipping_), 1);
    column()->addLayout(dates);
    address_ = textBox(2, "deliveryAddress", formBody());
    column()->addWidget(purchasing::labelled(QStringLiteral("Delivery Address"), address_));
    // Must come after both date buttons exist, since it writes to them.
    showDates();

    // Products only: no sections or notes are added here.
    auto lines = addLines(false);
    lines->sectionButton()->hide();
    lines->noteButton()->hide();
    lines->productButton()->setText(QStringLiteral("Add Product"));
    addNotes();
    finish();
}

void DeliveryNoteFormView::showDates() {
    showDate(issue_, issueDate_, QStringLiteral("Select"));
    showDate(shipping_, shippingDate_, QStringLiteral("Select"));
}

void DeliveryNoteFormView::pickIssueDate() {
    QPointer<DeliveryNoteFormView> self(this);
    // The date changes only inside the callback, so the old one stands until a day is handed back.
    // The form may be gone by then, hence the check.
    askDay(QStringLiteral("Issue Date"), issueDate_, [self](const QDate& d) {
        if (!self) return;
        self->issueDate_ = d;
        self->showDates();
    });
}

void DeliveryNoteFormView::pickShippingDate() {
    QPointer<DeliveryNoteFormView> self(this);
    askDay(QStringLiteral("Shipping Date"), shippingDate_, [self](const QDate& d) {
        if (!self) return;
        self->shippingDate_ = d;
        self->showDates();
    });
}

void DeliveryNoteFormView::takeCustomer(const Json& customer) {
    // Trimming serves the tests only: a blank address is ignored, and a real one goes in as
    // stored. The field's present text decides, whoever put it there.
    const auto address = lenient::optTextAt(customer, "shipping_address");
    // A typed address is never overwritten.
    if (address && !address->trimmed().isEmpty() && address_->toPlainText().trimmed().isEmpty())
        address_->setPlainText(*address);
}

void DeliveryNoteFormView::fill(const Json& stored) {
    // The parsed note serves only for the customer's name. The other values are read straight from
    // the JSON, so a note that fails to parse still fills them and just leaves the name empty.
    const auto note = ProcurementDeliveryNote::fromJson(stored);
    std::optional<int64_t> customer = lenient::optIntAt(stored, "customer_id");
    setCustomer(customer, note ? note->customerName() : QString());
    // Set after the customer, so the stored address has the last word, even when it is empty.
    address_->setPlainText(lenient::optTextAt(stored, "delivery_address").value_or(QString()));
    notesField()->setPlainText(lenient::optTextAt(stored, "notes").value_or(QString()));
    customerNoteField()->setPlainText(lenient::optTextAt(stored, "customer_note").value_or(QString()));
    issueDate_ = StoredFormBody::storedDay(stored, "issue_date");
    shippingDate_ = StoredFormBody::storedDay(stored, "shipping_date");
    showDates();
}

SalesFormFrame::Json DeliveryNoteFormView::body(const Json* stored) const {
    StoredFormBody b(stored);
    const auto business = ListingContext::of(this).businessId();
    // Without a business the value handed over is JSON null. Both branches are wrapped in Json
    // because the conditional needs one common type.
    b.put("business_id", business ? Json(*business) : Json(nullptr));
    b.id("customer_id", customerId());
    b.text("delivery_address", address_->toPlainText());
    b.date("issue_date", issueDate_);
    b.date("shipping_date", shippingDate_);
    b.text("notes", notesField()->toPlainText());
    b.text("customer_note", customerNoteField()->toPlainText());
    return b.take();
}

SalesFormFrame::Json DeliveryNoteFormView::storedLines(const Json& stored) const {
    // Starts as an explicit array, because a default Json is null: a note without items, or one
    // that fails to parse, gives []. Lines pass through DeliveryNoteItem, so they carry what its
    // toJson writes.
    Json out = Json::array();
    const auto note = ProcurementDeliveryNote::fromJson(stored);
    if (note && note->items)
        for (const DeliveryNoteItem& i : *note->items) out.push_back(i.toJson());
    return out;
}

QString DeliveryNoteFormView::detailPage() const { return QString::fromLatin1(pages::kDeliveryNoteDetailView); }

}  // namespace app
