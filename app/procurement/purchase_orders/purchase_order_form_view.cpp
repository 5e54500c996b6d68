/*
 * Creates and edits one purchase order. The constructor builds the empty fields, fills them from a
 * stored order or else from a request and a listing, and for an edit keeps the resulting body as a
 * baseline. Pickers for supplier, request and category change the members and the widgets
 * together. save() checks the required choices, lets body() turn the form into JSON, and sends it
 * unless it equals the baseline. In that JSON a missing key, a null and a value mean different
 * things.
 */
#include "procurement/purchase_orders/purchase_order_form_view.h"

#include "services_and_utils/support/answer_reader.h"
#include "business_price/business_price.h"
#include "widgets/amount_field.h"
#include "widgets/listing_context.h"
#include "procurement/widgets/generic_procurement_form.h"
#include "currency/ui/currency_selector_widget.h"
#include "procurement/models/market_category.h"
#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/models/procurement_rfq.h"
#include "procurement/ui/shared/purchasing_page_names.h"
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
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace purchase_order_form_view_cpp {

using Json = nlohmann::ordered_json;



// The key doubles as the object name, which is how field() finds the widget, so it has to match
// the key used in body(). The field has no parent until a layout takes it in.
QLineEdit* lineField(const char* key, const QString& label) {
    auto f = new QLineEdit;
    f->setObjectName(QString::fromLatin1(key));
    f->setPlaceholderText(label);
    f->setMinimumHeight(36);
    return f;
}

// Equal stretch gives both widgets the same share of the row.
QHBoxLayout* pairOf(QWidget* a, QWidget* b) {
    auto h = new QHBoxLayout;
    h->addWidget(a, 1);
    h->addWidget(b, 1);
    return h;
}



// Optional lets an empty field read as no value instead of an error; the name goes into the
// sentence shown when the text is refused.
AmountRules dayRules(const QString& what) { return AmountRules::count().named(what).optional(); }

// For the arrival estimate only: a field that does not read adds nothing.
int64_t daysIn(const AmountField* f) { return int64_t(f->value().value_or(0)); }

}  // namespace purchase_order_form_view_cpp

using namespace purchase_order_form_view_cpp;

// The combo box is filled from this list in this order, and setIncoterm uses a position in the
// list as the combo index, so the two must stay in step.
const QStringList& PurchaseOrderFormView::incoterms() {
    static const QStringList codes{"EXW", "FCA", "CPT", "CIP", "DAP", "DPU", "DDP", "FAS", "FOB", "CFR", "CIF"};
    return codes;
}

PurchaseOrderFormView::PurchaseOrderFormView(Inputs inputs, QWidget* parent) : QWidget(parent), in_(std::move(inputs)) {
    setObjectName(QStringLiteral("purchaseOrderFormView"));
    setAutoFillBackground(true);
    build();
    // Today is only the start value for a new order. fillFromOrder sets the date again, also to
    // empty, so an edit does not take on today's date.
    orderDate_->setDay(QDate::currentDate());
    if (in_.document) {
        fillFromOrder(*in_.document);
    } else {
        // From a request: its supplier, currency, lines and link.
        if (in_.rfq) {
            rfqId_ = in_.rfq->id;
            linkedRfq_ = in_.rfq;
            // The supplier goes first so that the request's currency, set next, wins over the
            // supplier's default. When the request names no currency, the default stays.
            if (in_.rfq->supplier)
                useSupplier(*in_.rfq->supplier, in_.rfq->supplierId ? in_.rfq->supplierId : in_.rfq->supplier->id);
            if (in_.rfq->currency && !in_.rfq->currency->isEmpty()) setCurrency(*in_.rfq->currency);
            if (in_.rfq->items) lines_->model()->appendLines(purchasing::orderLinesFromRfq(*in_.rfq->items));
        }
        // A listing adds its one product line after any lines the request brought; the two sources
        // do not exclude each other.
        if (in_.listing) {
            const BusinessPrice& l = *in_.listing;
            const QString name = l.product && !l.product->name.isEmpty() ? l.product->name : QStringLiteral("Product");
            // The purchase price is the listing's cost price; its own price stands in when no cost
            // is known.
            lines_->model()->addProduct(l.id, name, l.unit, l.costPrice.value_or(l.price));
        }
    }
    // Filling only sets the members, so the category and the request card are drawn once here,
    // after every source has been applied.
    showCategory();
    showLinkedRfq();
    // The card already shows what the order or request carried; this fetch replaces it with the
    // full record when that arrives.
    if (rfqId_) fetchLinkedRfq();
    // Taken last, so that it describes the form exactly as it was opened. The later answer of
    // fetchLinkedRfq changes only the card and not rfqId_, so it does not count as an edit.
    if (editing()) baseline_ = body();
}

PurchaseOrderFormView::~PurchaseOrderFormView() = default;

// Creates every widget but loads no data. It must run before anything is filled in, since the fill
// methods use these pointers unchecked.
void PurchaseOrderFormView::build() {
    const purchasing::FormPage form = purchasing::scrollingForm(this, editing() ? QStringLiteral("Edit Purchase Order") : QStringLiteral("New Purchase Order"), true);
    QWidget* page = form.page;
    QVBoxLayout* v = form.fields;

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Linked RFQ"), page));
    // The section has a holder with its own layout, so showLinkedRfq() can empty and refill it
    // without touching the fields around it.
    auto rfqHolder = new QWidget(page);
    rfqSection_ = new QVBoxLayout(rfqHolder);
    rfqSection_->setContentsMargins(0, 0, 0, 0);
    v->addWidget(rfqHolder);

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Supplier"), page));
    supplier_ = new SupplierRow(true, page);
    supplier_->setOnChosen([this](const SupplierModel& s) { applySupplier(s); });
    v->addWidget(supplier_);

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Document Details"), page));
    orderDate_ = new PurchasingDateField(QStringLiteral("Order Date"), QStringLiteral("order_date"));
    dueDate_ = new PurchasingDateField(QStringLiteral("Due Date"), QStringLiteral("due_date"));
    // Created with the other dates but placed further down, under the lead times it is estimated
    // from.
    arrival_ = new PurchasingDateField(QStringLiteral("Expected Arrival"), QStringLiteral("expected_arrival"));
    v->addLayout(pairOf(orderDate_, dueDate_));
    QPointer<PurchaseOrderFormView> self(this);
    // Keeps currency_ in step with the selector. A blank code clears it, so save() asks for a
    // currency again.
    currencyField_ = new CurrencySelectorWidget(std::nullopt, [self](const QString& code) {
        if (self) self->currency_ = code.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(code.trimmed());
    });
    rate_ = new AmountField(GenericProcurementForm::rateRules());
    rate_->setObjectName(QStringLiteral("exchange_rate_to_ugx"));
    rate_->setPlaceholderText(QStringLiteral("Exchange Rate to UGX"));
    rate_->setMinimumHeight(36);
    v->addLayout(pairOf(currencyField_, purchasing::labelled(QStringLiteral("Exchange Rate to UGX"), rate_, rate_->sentenceLabel(page))));
    origin_ = lineField("origin_country", QStringLiteral("Origin Country"));
    incoterm_ = new QComboBox;
    incoterm_->setObjectName(QStringLiteral("incoterm"));
    incoterm_->addItems(incoterms());
    incoterm_->setPlaceholderText(QStringLiteral("Incoterm"));
    // Adding entries to an empty combo box makes the first one current. Going back to -1 shows the
    // placeholder and keeps "EXW" from being sent as if it had been chosen.
    incoterm_->setCurrentIndex(-1);
    v->addLayout(pairOf(purchasing::labelled(QStringLiteral("Origin Country"), origin_), purchasing::labelled(QStringLiteral("Incoterm"), incoterm_)));
    shipVia_ = lineField("ship_via", QStringLiteral("Ship Via"));
    deliverTo_ = lineField("deliver_to", QStringLiteral("Deliver To"));
    shipTo_ = lineField("ship_to_address", QStringLiteral("Ship To Address"));
    v->addWidget(purchasing::labelled(QStringLiteral("Ship Via"), shipVia_));
    v->addWidget(purchasing::labelled(QStringLiteral("Deliver To"), deliverTo_));
    v->addWidget(purchasing::labelled(QStringLiteral("Ship To Address"), shipTo_));
    contract_ = lineField("contract_reference_no", QStringLiteral("Contract Reference"));
    supplierRef_ = lineField("supplier_reference", QStringLiteral("Supplier Reference"));
    v->addLayout(pairOf(purchasing::labelled(QStringLiteral("Contract Reference"), contract_), purchasing::labelled(QStringLiteral("Supplier Reference"), supplierRef_)));
    pfi_ = lineField("pfi_reference", QStringLiteral("PFI Reference"));
    v->addWidget(purchasing::labelled(QStringLiteral("PFI Reference"), pfi_));

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Market Category"), page));
    auto categoryRow = new QHBoxLayout;
    categoryBox_ = new PurchasingPickBox(QStringLiteral("categoryBox"), icons::Glyph::Label, QStringLiteral("Select Category *"), true, page);
    connect(categoryBox_, &QPushButton::clicked, this, &PurchaseOrderFormView::pickCategory);
    // The button's visibility follows the choice; showCategory() shows it only while a category is
    // set.
    categoryClear_ = new QPushButton(page);
    categoryClear_->setObjectName(QStringLiteral("clearCategory"));
    categoryClear_->setIcon(icons::icon(icons::Glyph::Close, look::argb(look::kTextGrey), 18));
    categoryClear_->setFlat(true);
    connect(categoryClear_, &QPushButton::clicked, this, [this] { applyMarketCategory(std::nullopt); });
    categoryRow->addWidget(categoryBox_, 1);
    categoryRow->addWidget(categoryClear_);
    v->addLayout(categoryRow);

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Lead Times"), page));
    // Whole days only, through the one amount field: a text that does not
    // read is refused with its sentence, never sent as null or 0.
    auto daysField = [](const char* key, const QString& label, const QString& what) {
        auto f = new AmountField(dayRules(what));
        f->setObjectName(QString::fromLatin1(key));
        f->setPlaceholderText(label);
        f->setMinimumHeight(36);
        return f;
    };
    manufacturing_ = daysField("expected_manufacturing_days", QStringLiteral("Manufacturing Days"), QStringLiteral("The manufacturing days"));
    shipping_ = daysField("expected_shipping_days", QStringLiteral("Shipping Days"), QStringLiteral("The shipping days"));
    v->addLayout(pairOf(purchasing::labelled(QStringLiteral("Manufacturing Days"), manufacturing_, manufacturing_->sentenceLabel(page)),
                        purchasing::labelled(QStringLiteral("Shipping Days"), shipping_, shipping_->sentenceLabel(page))));
    v->addWidget(arrival_);

    lines_ = purchasing::lineEditor(true, page);
    auto heading = lines_->heading();
    auto relabel = [heading](int n) { heading->setText(QStringLiteral("Line Items (%1)").arg(n)); };
    // Gives the heading its text before the first countChanged; after that the model's signal
    // keeps the number current.
    relabel(0);
    connect(lines_->model(), &LineItemsModel::countChanged, heading, relabel);
    v->addWidget(lines_);

    notes_ = purchasing::internalNotes(form);

    save_ = purchasing::saveFoot(this, form, editing(), QStringLiteral("savePurchaseOrder"), [this] { save(); });
}

// Copies the order field by field and does not go through useSupplier(), so the supplier's
// defaults do not fill what the order left empty, and the arrival date is not estimated anew.
void PurchaseOrderFormView::fillFromOrder(const ProcurementPurchaseOrder& p) {
    rfqId_ = p.rfqId;
    linkedRfq_ = p.rfq;
    supplierId_ = p.supplierId;
    supplierName_ = p.supplier ? p.supplier->name : QString();
    supplier_->setSupplierName(supplierName_);
    if (p.currency) setCurrency(*p.currency);
    // The text is remembered as shown, so body() can tell an untouched rate from a retyped one.
    shownRate_ = p.exchangeRateToUgx ? QString::number(*p.exchangeRateToUgx, 'g', 15) : QString();
    rate_->setText(shownRate_);
    origin_->setText(p.originCountry.value_or(QString()));
    if (p.incoterm) setIncoterm(*p.incoterm);
    shipVia_->setText(p.shipVia.value_or(QString()));
    deliverTo_->setText(p.deliverTo.value_or(QString()));
    notes_->setPlainText(p.notes.value_or(QString()));
    contract_->setText(p.contractReferenceNo.value_or(QString()));
    pfi_->setText(p.pfiReference.value_or(QString()));
    supplierRef_->setText(p.supplierReference.value_or(QString()));
    shipTo_->setText(p.shipToAddress.value_or(QString()));
    manufacturing_->setText(p.expectedManufacturingDays ? QString::number(*p.expectedManufacturingDays) : QString());
    shipping_->setText(p.expectedShippingDays ? QString::number(*p.expectedShippingDays) : QString());
    // A date the order lacks stays empty, the order date included.
    orderDate_->setDay(purchasing::dayOf(p.orderDate));
    dueDate_->setDay(purchasing::dayOf(p.dueDate));
    arrival_->setDay(purchasing::dayOf(p.expectedArrival));
    categoryId_ = p.marketCategoryId;
    categoryName_ = p.marketCategory ? p.marketCategory->name : std::nullopt;
    // The lines go in as stored ones rather than being appended, because body() sends the lines of
    // an edit only when the model reports a change.
    Json items = Json::array();
    for (const PurchaseOrderItem& i : p.items.value_or(QList<PurchaseOrderItem>{})) items.push_back(i.toJson());
    lines_->model()->setStoredLines(items);
}

// The member and the selector are set together: save() and body() read the member, while the user
// sees the selector.
void PurchaseOrderFormView::setCurrency(const QString& code) {
    currency_ = code;
    currencyField_->setValue(code);
}

// A code outside the list gives -1, which leaves the box empty, and save() then asks for a choice.
void PurchaseOrderFormView::setIncoterm(const QString& code) { incoterm_->setCurrentIndex(incoterms().indexOf(code)); }

void PurchaseOrderFormView::setDate(const char* key, const std::optional<QDate>& day) {
    // Only the first two keys are compared; every other key sets the expected arrival.
    const std::string k = key;
    (k == "order_date" ? orderDate_ : k == "due_date" ? dueDate_ : arrival_)->setDay(day);
}

std::optional<QDate> PurchaseOrderFormView::expectedArrival() const { return arrival_->day(); }
std::optional<QDate> PurchaseOrderFormView::orderDate() const { return orderDate_->day(); }

void PurchaseOrderFormView::applySupplier(const SupplierModel& s) { useSupplier(s, s.id); }

// The supplier's own values go only into fields that are still empty.
void PurchaseOrderFormView::useSupplier(const SupplierModel& s, std::optional<int64_t> id) {
    // The id is a separate argument because a request may carry a supplierId beside the supplier
    // record, and callers prefer that one.
    supplierId_ = id;
    supplierName_ = s.name;
    supplier_->setSupplierName(supplierName_);
    if (s.defaultCurrency && !s.defaultCurrency->isEmpty() && (!currency_ || currency_->isEmpty())) setCurrency(*s.defaultCurrency);
    // A field that holds only spaces counts as empty and is filled. The user's own text is kept.
    auto fill = [](QLineEdit* f, const std::optional<QString>& value) {
        if (value && !value->isEmpty() && f->text().trimmed().isEmpty()) f->setText(*value);
    };
    fill(deliverTo_, s.shippingAddress);
    // The form has no field for payment terms, so they go into the notes, and only when those are
    // blank.
    if (s.paymentTerms && !s.paymentTerms->isEmpty() && notes_->toPlainText().trimmed().isEmpty()) notes_->setPlainText(*s.paymentTerms);
    fill(manufacturing_, s.usualManufacturingDays ? std::optional<QString>(QString::number(*s.usualManufacturingDays)) : std::nullopt);
    fill(shipping_, s.usualShippingDays ? std::optional<QString>(QString::number(*s.usualShippingDays)) : std::nullopt);
    // Comes after the day fields are filled, so the estimate includes the supplier's usual days.
    recalculateArrival();
}

void PurchaseOrderFormView::recalculateArrival() {
    // An order date of 1 March with 30 manufacturing and 14 shipping days gives 44 days and an
    // arrival on 14 April.
    const int64_t days = daysIn(manufacturing_) + daysIn(shipping_);
    // Without days or without an order date there is nothing to count from, and the arrival date
    // stays as it is. Otherwise the estimate replaces the date in the field.
    if (days <= 0 || !orderDate_->day()) return;
    arrival_->setDay(orderDate_->day()->addDays(days));
}

void PurchaseOrderFormView::applyRfq(const ProcurementRfq& r) {
    // The form keeps its own copy, so the caller's request may go away afterwards.
    linkedRfq_ = std::make_shared<const ProcurementRfq>(r);
    rfqId_ = r.id;
    // This precedes the currency for the same reason as in the constructor: the supplier's default
    // must not win over the request's currency.
    if (r.supplier) useSupplier(*r.supplier, r.supplierId ? r.supplierId : r.supplier->id);
    // The request's currency replaces a chosen one; its lines go only onto
    // an order without lines.
    if (r.currency && !r.currency->isEmpty()) setCurrency(*r.currency);
    if (lines_->model()->count() == 0 && r.items) lines_->model()->appendLines(purchasing::orderLinesFromRfq(*r.items));
    showLinkedRfq();
}

// An empty argument clears the choice, which is how the clear button calls it.
void PurchaseOrderFormView::applyMarketCategory(const std::optional<MarketCategory>& c) {
    categoryId_ = c ? c->id : std::nullopt;
    categoryName_ = c ? c->name : std::nullopt;
    showCategory();
}

void PurchaseOrderFormView::showCategory() {
    // The id decides, not the name: a category with id 7 and no name shows as "Category 7" and can
    // be cleared.
    const bool chosen = categoryId_.has_value();
    categoryBox_->setValue(chosen ? categoryName_.value_or(QStringLiteral("Category %1").arg(*categoryId_)) : QString());
    categoryClear_->setVisible(chosen);
}

// Rebuilds the section from linkedRfq_, either the link button or the card with "Remove". Call it
// after each change of that member, since nothing else redraws the section.
void PurchaseOrderFormView::showLinkedRfq() {
    widgets::clearLayout(rfqSection_);
    QWidget* parent = rfqSection_->parentWidget();
    if (!linkedRfq_) {
        auto link = look::outlinedButton(QStringLiteral("Link an RFQ (optional)"), icons::Glyph::Document, look::argb(look::kGrey), parent);
        link->setObjectName(QStringLiteral("linkRfq"));
        link->setMinimumHeight(44);
        connect(link, &QPushButton::clicked, this, &PurchaseOrderFormView::pickRfq);
        rfqSection_->addWidget(link);
        return;
    }
    auto card = new ProcurementDocumentCard(purchasing::rfqCardData(*linkedRfq_), parent);
    card->setObjectName(QStringLiteral("linkedRfq"));
    rfqSection_->addWidget(card);
    auto remove = look::outlinedButton(QStringLiteral("Remove"), icons::Glyph::Close, look::argb(look::kRed), parent);
    remove->setObjectName(QStringLiteral("removeRfq"));
    connect(remove, &QPushButton::clicked, this, [this] {
        // Only the link goes; the supplier, currency and lines taken from the request stay in the
        // form. If the stored order had a link, body() then sends null for it.
        rfqId_.reset();
        linkedRfq_.reset();
        showLinkedRfq();
    });
    rfqSection_->addWidget(remove, 0, Qt::AlignRight);
}

// The caller must have checked that rfqId_ is set, because it is dereferenced here.
void PurchaseOrderFormView::fetchLinkedRfq() {
    QPointer<PurchaseOrderFormView> self(this);
    ProcurementRfq::getById(*rfqId_, [self](std::optional<ProcurementRfq> r) {
        if (!self || !r) return;  // the link stays and is sent
        self->linkedRfq_ = std::make_shared<const ProcurementRfq>(std::move(*r));
        self->showLinkedRfq();
    }, this);
}

void PurchaseOrderFormView::pickRfq() {
    PageArgs args;
    // The picker is told the chosen supplier when there is one; without it the argument is absent,
    // not 0.
    if (supplierId_) args.insert(QStringLiteral("supplierId"), qlonglong(*supplierId_));
    QPointer<PurchaseOrderFormView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kSelectRfqView, args), [self](const QVariant& r) {
        // A picker closed without a choice gives a value that does not convert, and the form stays
        // as it was. The pointer inside is checked as well, since a shared pointer can convert and
        // still be null.
        if (!self || !r.canConvert<SharedRfq>()) return;
        if (const auto rfq = r.value<SharedRfq>()) self->applyRfq(*rfq);
    });
}

void PurchaseOrderFormView::pickCategory() {
    // Without a business in the context the picker gets 0.
    const int64_t business = ListingContext::of(this).businessId().value_or(0);
    QPointer<PurchaseOrderFormView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kSelectMarketCategoryView, {{QStringLiteral("businessId"), qlonglong(business)}}),
                            [self](const QVariant& r) {
                                if (self && r.canConvert<MarketCategory>()) self->applyMarketCategory(r.value<MarketCategory>());
                            });
}

// Looked up by name on each call because showLinkedRfq() creates the button anew, so a stored
// pointer could dangle.
QPushButton* PurchaseOrderFormView::linkRfqButton() const { return findChild<QPushButton*>(QStringLiteral("linkRfq")); }

// Finds a field by its key, with a date answering as its button. The supplier, currency and
// category boxes are not in the list, so their keys give null.
QWidget* PurchaseOrderFormView::field(const char* key) const {
    for (QWidget* w : std::initializer_list<QWidget*>{rate_, origin_, shipVia_, deliverTo_, shipTo_, contract_, supplierRef_, pfi_,
                                                      manufacturing_, shipping_, notes_, incoterm_, orderDate_->button(),
                                                      dueDate_->button(), arrival_->button()})
        if (w->objectName() == QLatin1String(key)) return w;
    return nullptr;
}

// Answers nothing when a number does not read, with the sentence in refusal and the field in
// refused. Both pointers may be null, as in the constructor's call. The keys are always added in
// the same order, which matters because ordered JSON objects compare equal only with the same
// order.
std::optional<PurchaseOrderFormView::Json> PurchaseOrderFormView::body(QString* refusal, QWidget** refused) const {
    // Null for a new order, which makes every "had a value" test below false, so empty fields are
    // left out instead of sent as null.
    const ProcurementPurchaseOrder* stored = in_.document.get();
    Json b = Json::object();
    const auto business = ListingContext::of(this).businessId();
    b["business_id"] = business ? Json(*business) : Json(nullptr);
    b["supplier_id"] = supplierId_ ? Json(*supplierId_) : Json(nullptr);
    // Three outcomes: the id of a linked request, null when a stored link was removed, and no key
    // when there was no link before or now.
    if (rfqId_) b["rfq_id"] = *rfqId_;
    else if (stored && stored->rfqId) b["rfq_id"] = nullptr;  // the link was removed
    b["currency"] = currency_ ? Json(currency_->toStdString()) : Json(nullptr);
    // A field emptied on an edit is sent as null, so the stored value goes.
    auto text = [&](const char* key, const QString& value, bool had) {
        if (!value.isEmpty()) b[key] = value.toStdString();
        else if (had) b[key] = nullptr;
    };
    // A stored text of only spaces counts as no value, so leaving that field empty does not send a
    // null.
    auto has = [](const std::optional<QString>& v) { return v && !v->trimmed().isEmpty(); };
    const QString rate = rate_->text().trimmed();
    // Fifteen digits can lose the last bits of a stored number: 0.30000000000000004 shows as
    // "0.3". Sending the stored value back keeps an untouched rate from looking like a change.
    if (!rate.isEmpty() && stored && stored->exchangeRateToUgx && rate == shownRate_) {
        b["exchange_rate_to_ugx"] = *stored->exchangeRateToUgx;  // untouched: as stored
    } else if (!rate.isEmpty()) {
        const auto r = rate_->value();
        // The first problem ends the call, so at most one field is reported at a time.
        if (!r) {
            if (refusal) *refusal = QStringLiteral("Enter a valid exchange rate");
            if (refused) *refused = rate_;
            return std::nullopt;
        }
        b["exchange_rate_to_ugx"] = *r;
    } else if (stored && stored->exchangeRateToUgx) {
        b["exchange_rate_to_ugx"] = nullptr;
    }
    text("origin_country", origin_->text().trimmed(), stored && has(stored->originCountry));
    b["incoterm"] = incoterm_->currentIndex() >= 0 ? Json(incoterm_->currentText().toStdString()) : Json(nullptr);
    text("ship_via", shipVia_->text().trimmed(), stored && has(stored->shipVia));
    text("deliver_to", deliverTo_->text().trimmed(), stored && has(stored->deliverTo));
    text("notes", notes_->toPlainText().trimmed(), stored && has(stored->notes));
    text("contract_reference_no", contract_->text().trimmed(), stored && has(stored->contractReferenceNo));
    text("supplier_reference", supplierRef_->text().trimmed(), stored && has(stored->supplierReference));
    text("pfi_reference", pfi_->text().trimmed(), stored && has(stored->pfiReference));
    text("ship_to_address", shipTo_->text().trimmed(), stored && has(stored->shipToAddress));
    // The structured binding pairs each key with its field and with whether the order had a value.
    // Manufacturing comes first, so its problem is reported before one in shipping.
    for (auto [key, f, had] : {std::tuple{"expected_manufacturing_days", manufacturing_, stored && stored->expectedManufacturingDays},
                               std::tuple{"expected_shipping_days", shipping_, stored && stored->expectedShippingDays}}) {
        const AmountReading days = f->reading();
        // An empty field reads as fine but without a value, so it passes here and becomes null or
        // no key below.
        if (!days.ok()) {
            if (refusal) *refusal = days.problem;
            if (refused) *refused = f;
            return std::nullopt;
        }
        if (days.value) b[key] = int64_t(*days.value);
        else if (had) b[key] = nullptr;
    }
    // A date left as stored goes back as the order holds it; a cleared one
    // as null.
    const Json storedJson = stored ? stored->toJson() : Json::object();
    auto day = [&](const char* key, const PurchasingDateField* f, const std::optional<QDateTime>& had) {
        const std::optional<QDate> d = f->day();
        // The form shows only the day, while the stored value may also hold a time. An order of 3
        // May at 14:30 whose day is unchanged goes back with its time instead of as a plain date.
        if (d && had && purchasing::dayOf(had) == d && storedJson.contains(key)) b[key] = storedJson[key];
        else if (d) b[key] = d->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        else if (had) b[key] = nullptr;
    };
    // A named empty value gives both sides of the conditionals below the same type, so the result
    // binds to the reference parameter without a copy.
    const std::optional<QDateTime> none;
    day("expected_arrival", arrival_, stored ? stored->expectedArrival : none);
    b["market_category_id"] = categoryId_ ? Json(*categoryId_) : Json(nullptr);
    day("order_date", orderDate_, stored ? stored->orderDate : none);
    day("due_date", dueDate_, stored ? stored->dueDate : none);
    // A new order sends its lines when it has some; an edit sends them when
    // they changed, also when every line was removed.
    if (editing() ? lines_->model()->changed() : lines_->model()->count() > 0) b["items"] = lines_->model()->lines();
    return b;
}

// The flag stops save() from running twice, and the button shows the state; both are set here so
// that they cannot drift apart.
void PurchaseOrderFormView::setBusy(bool busy) {
    busy_ = busy;
    save_->setBusy(busy);
}

void PurchaseOrderFormView::save() {
    if (busy_) return;
    // The required choices are checked one after another and the first gap ends the save, so the
    // user is led to one field at a time.
    if (!supplierId_) return FieldNeedsValue::refuse(supplier_, QStringLiteral("Please select a supplier"));
    if (!currency_ || currency_->isEmpty())
        return FieldNeedsValue::refuse(currencyField_, QStringLiteral("Please select a currency"));
    if (incoterm_->currentIndex() < 0) return FieldNeedsValue::refuse(incoterm_, QStringLiteral("Please select an incoterm"));
    if (!categoryId_) return FieldNeedsValue::refuse(categoryBox_, QStringLiteral("Please select a market category"));
    QString refusal;
    // Starts as the rate field so that refuse() has a widget even before body() names one.
    QWidget* refused = rate_;
    const auto b = body(&refusal, &refused);
    if (!b) {
        // An amount field also runs its own check, so its state matches the refusal.
        if (auto amount = qobject_cast<AmountField*>(refused)) amount->check();
        return FieldNeedsValue::refuse(refused, refusal);
    }
    // Nothing changed, so the form closes without a request. The empty result reads as false,
    // which spares the opener a reload.
    if (editing() && baseline_ && *b == *baseline_) return NavigationService::pop(this, QVariant());
    setBusy(true);
    QPointer<PurchaseOrderFormView> self(this);
    auto done = [self](const ApiResponse& r) {
        // The answer may come after the form was closed; nothing is touched then, and no toast is
        // shown.
        if (!self) return;
        // Released before the outcome is looked at, so the user can try again after an error.
        self->setBusy(false);
        if (!r.created())
            return CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Error saving document")));
        CommunicationServices::showSuccessToast(self->editing() ? QStringLiteral("Updated") : QStringLiteral("Created"));
        std::optional<int64_t> id;
        // Only a new order leads on to its detail page, so an edit leaves the id empty.
        if (!self->editing()) {
            const AnswerReader made = AnswerReader::createdRecord(r);
            id = wholeNumber(lenient::at(made.value(), "id"));
        }
        // The parent is taken before the pop, because the form may no longer be usable after it.
        // The QPointer covers the case that the opener goes too.
        QPointer<QWidget> opener(self->parentWidget());
        NavigationService::pop(self, true);
        // A created order whose answer holds no usable id still counts as saved; only the step to
        // its detail page is left out.
        if (id && *id > 0 && opener) purchasing::openDetail(opener, pages::kPurchaseOrderDetailView, id);
    };
    // save() leaves createKey_ unchanged, so another try after a failed create carries the same
    // key. An update needs none, as the id names its order.
    if (editing() && in_.document->id) ProcurementPurchaseOrder::update(*in_.document->id, *b, done, this);
    else ProcurementPurchaseOrder::create(*b, createKey_, done, this);
}

}  // namespace app
