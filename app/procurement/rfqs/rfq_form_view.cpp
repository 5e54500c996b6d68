/*
 * Builds the form, fills it from a stored request or a product listing, and turns it back into
 * JSON for the back end. The supplier and currency are held in members that the row and selector
 * callbacks update; the dates, notes and lines are read from their widgets when body() runs.
 * save() compares that body with the one taken at opening, then creates or updates. One request
 * runs at a time, guarded by busy_.
 */
#include "procurement/rfqs/rfq_form_view.h"

#include "services_and_utils/support/answer_reader.h"
#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "currency/ui/currency_selector_widget.h"
#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_rfq.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "procurement/widgets/purchasing_form_rows.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "suppliers/supplier_model.h"
#include "widgets/field_needs_value.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

// The order matters: all widgets are created first, then filled, and the baseline is taken last. A
// document takes precedence, so a listing is used just for a new request.
RfqFormView::RfqFormView(SharedRfq document, std::shared_ptr<const BusinessPrice> listing, QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
    setObjectName(QStringLiteral("rfqFormView"));
    setAutoFillBackground(true);
    const purchasing::FormPage form = purchasing::scrollingForm(this, editing() ? QStringLiteral("Edit RFQ") : QStringLiteral("New RFQ"));
    QWidget* page = form.page;
    QVBoxLayout* v = form.fields;

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Supplier"), page));
    supplier_ = new SupplierRow(true, page);
    supplier_->setOnChosen([this](const SupplierModel& s) { applySupplier(s); });
    v->addWidget(supplier_);

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Details"), page));
    requestDate_ = new PurchasingDateField(QStringLiteral("Request Date"), QStringLiteral("request_date"), nullptr, page);
    deadline_ = new PurchasingDateField(QStringLiteral("Response Deadline"), QStringLiteral("response_deadline"), nullptr, page);
    auto dates = new QHBoxLayout;
    dates->addWidget(requestDate_, 1);
    dates->addWidget(deadline_, 1);
    v->addLayout(dates);
    QPointer<RfqFormView> self(this);
    // A blank code clears the currency, so currency_ holds either a trimmed code or nothing.
    currencyField_ = new CurrencySelectorWidget(std::nullopt, [self](const QString& code) {
        if (self) self->currency_ = code.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(code.trimmed());
    });
    v->addWidget(currencyField_);

    lines_ = purchasing::lineEditor(false, page);
    v->addWidget(lines_);

    notes_ = purchasing::internalNotes(form);

    save_ = purchasing::saveFoot(this, form, editing(), QStringLiteral("saveRfq"), [this] { save(); });

    // Today is the default for a new request; for a stored one it is replaced below.
    requestDate_->setDay(QDate::currentDate());
    if (document_) {
        const ProcurementRfq& r = *document_;
        supplierId_ = r.supplierId;
        supplierName_ = r.supplier ? r.supplier->name : QString();
        supplier_->setSupplierName(supplierName_);
        if (r.currency) setCurrency(*r.currency);
        notes_->setPlainText(r.notes.value_or(QString()));
        // A date the request lacks stays empty.
        requestDate_->setDay(purchasing::dayOf(r.requestDate));
        deadline_->setDay(purchasing::dayOf(r.responseDeadline));
        // The lines go in as stored ones, because body() later asks the model whether they
        // changed. A missing list counts as empty.
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const RfqItem& i : r.items.value_or(QList<RfqItem>{})) items.push_back(i.toJson());
        lines_->model()->setStoredLines(items);
    } else if (listing) {
        // A listing without a product, or with an unnamed one, still gives a line, called
        // "Product".
        const QString name = listing->product && !listing->product->name.isEmpty() ? listing->product->name : QStringLiteral("Product");
        lines_->model()->addProduct(listing->id, name, listing->unit, 0);
    }
    // Taken after filling, so it describes the request as opened; taken earlier, an untouched form
    // would look edited.
    if (editing()) baseline_ = body();
}

RfqFormView::~RfqFormView() = default;

// Sets both the member that body() reads and the selector that the user sees.
void RfqFormView::setCurrency(const QString& code) {
    currency_ = code;
    currencyField_->setValue(code);
}

void RfqFormView::setDate(bool deadline, const std::optional<QDate>& day) { (deadline ? deadline_ : requestDate_)->setDay(day); }

// Takes over the supplier's id and name. A supplier without an id leaves supplierId_ empty, and
// save() then refuses.
void RfqFormView::applySupplier(const SupplierModel& s) {
    supplierId_ = s.id;
    supplierName_ = s.name;
    supplier_->setSupplierName(supplierName_);
    // A chosen currency is never overwritten.
    if (s.defaultCurrency && !s.defaultCurrency->isEmpty() && (!currency_ || currency_->isEmpty())) setCurrency(*s.defaultCurrency);
}

// Builds the JSON to send. The business and supplier are present even when null. For the currency,
// dates and notes a value is sent, null says that a stored value was cleared, and a key left out
// means there was nothing before and nothing now.
RfqFormView::Json RfqFormView::body() const {
    const ProcurementRfq* stored = document_.get();
    Json b = Json::object();
    const auto business = ListingContext::of(this).businessId();
    b["business_id"] = business ? Json(*business) : Json(nullptr);
    b["supplier_id"] = supplierId_ ? Json(*supplierId_) : Json(nullptr);
    if (currency_ && !currency_->isEmpty()) b["currency"] = currency_->toStdString();
    else if (stored && stored->currency && !stored->currency->isEmpty()) b["currency"] = nullptr;
    // A date left as stored goes back as the request holds it; a cleared
    // one as null.
    const Json storedJson = stored ? stored->toJson() : Json::object();
    // For example, a stored date on the 3rd that still shows the 3rd is sent exactly as toJson
    // writes it, so reducing it to a day doesn't count as a change. Moved to the 4th, it goes as
    // plain yyyy-MM-dd text.
    auto day = [&](const char* key, const PurchasingDateField* f, const std::optional<QDateTime>& had) {
        const std::optional<QDate> d = f->day();
        if (d && had && purchasing::dayOf(had) == d && storedJson.contains(key)) b[key] = storedJson[key];
        else if (d) b[key] = d->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        else if (had) b[key] = nullptr;
    };
    const std::optional<QDateTime> none;
    day("request_date", requestDate_, stored ? stored->requestDate : none);
    day("response_deadline", deadline_, stored ? stored->responseDeadline : none);
    // Cleared notes of an edited request are cleared on the back end too.
    const QString notes = notes_->toPlainText().trimmed();
    if (!notes.isEmpty()) b["notes"] = notes.toStdString();
    else if (stored && stored->notes && !stored->notes->trimmed().isEmpty()) b["notes"] = nullptr;
    // An edit sends its lines only if they changed, which includes removing them; a new request
    // sends them only if there is at least one.
    if (editing() ? lines_->model()->changed() : lines_->model()->count() > 0) b["items"] = lines_->model()->lines();
    return b;
}

void RfqFormView::setBusy(bool busy) {
    busy_ = busy;
    save_->setBusy(busy);
}

void RfqFormView::save() {
    if (busy_) return;
    // The supplier is the one field that is required here; a request without lines or dates may be
    // saved.
    if (!supplierId_) return FieldNeedsValue::refuse(supplier_, QStringLiteral("Please select a supplier"));
    const Json b = body();
    // Nothing was changed, so the form closes with an empty result and sends no request. The
    // comparison works because body() adds its keys in a fixed order.
    if (editing() && baseline_ && b == *baseline_) return NavigationService::pop(this, QVariant());
    setBusy(true);
    QPointer<RfqFormView> self(this);
    auto done = [self](const ApiResponse& r) {
        if (!self) return;
        self->setBusy(false);
        // On failure the form stays open with its input, ready for another try.
        if (!r.created()) return CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
        CommunicationServices::showSuccessToast(self->editing() ? QStringLiteral("Updated") : QStringLiteral("Created"));
        std::optional<int64_t> id;
        if (!self->editing()) {
            // Only a new request needs the id from the answer, to open its detail; after an edit
            // id stays empty and no detail is opened.
            const AnswerReader made = AnswerReader::createdRecord(r);
            id = wholeNumber(lenient::at(made.value(), "id"));
        }
        // The parent is remembered before the pop, because the form may no longer exist afterwards
        // and the detail needs a living widget to open from.
        QPointer<QWidget> opener(self->parentWidget());
        NavigationService::pop(self, true);
        if (id && *id > 0 && opener) purchasing::openDetail(opener, pages::kRfqDetailView, id);
    };
    if (editing() && document_->id) ProcurementRfq::update(*document_->id, b, done, this);
    else ProcurementRfq::create(b, createKey_, done, this);
}

}  // namespace app
