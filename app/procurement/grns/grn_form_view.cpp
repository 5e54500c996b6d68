/*
 * Lets a user enter or edit one goods received note and sends it as JSON. The constructor builds
 * the fields, fills them from a stored note, an order or a listing, and keeps the lines as JSON
 * objects, with a card of widgets built from each. Edits on a card write straight into its line's
 * JSON, and updateCard() then brings the dependent widgets into step. save() runs validate(),
 * builds the request with body() and creates or updates the note. Callbacks that may arrive late
 * hold the form through a QPointer or a line through a weak_ptr, since either may be gone by then.
 */
#include "procurement/grns/grn_form_view.h"

#include "services_and_utils/support/answer_reader.h"
#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "procurement/models/document_calls.h"
#include "procurement/models/goods_received_note.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/ui/shared/purchasing_page_names.h"
#include "procurement/widgets/purchasing_form_rows.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "suppliers/supplier_model.h"
#include "widgets/field_needs_value.h"
#include "widgets/amount_field.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"
#include "widgets/clear_layout.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace app {

namespace grn_lines {

// Gives the quantity still outstanding as the starting received quantity, kept between 0 and the
// ordered amount. With 10 ordered and 4 already received it is 6; with 12 already received, 10 -
// 12 = -2 becomes 0. A missing value counts as 0.
double receivedStart(std::optional<double> ordered, std::optional<double> alreadyReceived) {
    const double o = ordered.value_or(0);
    // This return comes before the clamp because std::clamp needs its low bound to be no greater
    // than its high bound, which a negative order quantity would break.
    if (o <= 0) return 0;
    return std::clamp(o - alreadyReceived.value_or(0), 0.0, o);
}

// Turns the order's items into form lines in the same order, under the key names that buildCard()
// reads and body() sends. An order without items gives an empty list.
std::vector<Json> fromOrder(const ProcurementPurchaseOrder& order) {
    std::vector<Json> out;
    for (const PurchaseOrderItem& i : order.items.value_or(QList<PurchaseOrderItem>{})) {
        Json l = Json::object();
        // The item id is what ties a received line back to its order line. It is set only when
        // known, so a line without one has no key rather than a zero.
        if (i.id) l["purchase_order_item_id"] = *i.id;
        if (!i.isSection && !i.isNote) {
            if (i.businessPriceId) l["business_price_id"] = *i.businessPriceId;
            // A missing and an empty name are treated alike, so a product line has a name to show
            // and send. The unit below falls back to "pcs" in the same way.
            l["product_name"] = (i.productName && !i.productName->isEmpty() ? *i.productName : QStringLiteral("Product")).toStdString();
            l["description"] = i.description.value_or(QString()).toStdString();
            l["unit"] = (i.unit && !i.unit->isEmpty() ? *i.unit : QStringLiteral("pcs")).toStdString();
            l["ordered_quantity"] = i.quantity.value_or(0);
            l["received_quantity"] = receivedStart(i.quantity, i.qtyReceived);
            l["rejected_quantity"] = 0.0;
            for (const char* k : {"rejection_reason", "batch_number", "expiry_date", "storage_location"}) l[k] = "";
        } else {
            // Section and note lines carry text without any quantity or batch keys. The helpers
            // that read lines treat an absent key as empty or 0, so the two shapes can share one
            // list.
            if (i.productName) l["product_name"] = i.productName->toStdString();
            l["description"] = i.description.value_or(QString()).toStdString();
            if (i.unit) l["unit"] = i.unit->toStdString();
        }
        l["sort_order"] = i.sortOrder.value_or(0);
        l["is_section"] = i.isSection;
        l["is_note"] = i.isNote;
        out.push_back(std::move(l));
    }
    return out;
}

// Whole numbers print without decimals and others with two, so 12 gives "12" and 2.5 gives "2.50".
// The 1e15 limit and the finite check keep the cast to qint64 within its range.
QString quantityText(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15) return QString::number(qint64(value));
    return QString::number(value, 'f', 2);
}

// Drops a zero only while another digit follows it, so the last zero before a decimal point or the
// end stays: "007" gives "7", "00.5" gives "0.5", and "0" is left as it is.
QString withoutLeadingZeros(const QString& typed) {
    int zeros = 0;
    while (zeros + 1 < typed.size() && typed.at(zeros) == QLatin1Char('0') && typed.at(zeros + 1).isDigit()) ++zeros;
    return typed.mid(zeros);
}

// "Other" must stay the last entry, because buildCard() selects the last index for a reason that
// was typed freely. The texts are also what is stored in the line, so renaming one makes lines
// stored under the old text show as typed reasons.
const QStringList& reasons() {
    static const QStringList r{QStringLiteral("Damaged"), QStringLiteral("Expired"), QStringLiteral("Wrong Item"),
                               QStringLiteral("Quality Issue"), QStringLiteral("Short Expiry"), QStringLiteral("Other")};
    return r;
}

}  // namespace grn_lines

namespace grn_form_view_cpp {

using Json = nlohmann::ordered_json;

// Reads a missing key or a value that is not a boolean as false. contains() has to come first,
// because operator[] on a const JSON object requires the key to exist.
bool flag(const Json& l, const char* key) { return l.contains(key) && l[key].is_boolean() && l[key].get<bool>(); }
// A line is a product when it is marked neither section nor note, so a line with neither key
// counts as a product.
bool isProduct(const Json& l) { return !flag(l, "is_section") && !flag(l, "is_note"); }
QString text(const Json& l, const char* key) {
    return l.contains(key) && l[key].is_string() ? QString::fromStdString(l[key].get<std::string>()) : QString();
}
// A missing or unreadable number becomes 0, so the callers here need no error path of their own.
double number(const Json& l, const char* key) {
    if (!l.contains(key)) return 0;
    return realNumber(l[key]).value_or(0);
}
// Received and rejected quantities: 0 or more, up to three decimals (weights).
AmountRules grnQuantityRules(const QString& what) { return AmountRules::quantity(3).named(what).optional(); }


QLineEdit* inputField(const QString& placeholder, QWidget* parent) {
    auto f = new QLineEdit(parent);
    f->setPlaceholderText(placeholder);
    f->setMinimumHeight(36);
    return f;
}


// Starts hidden; updateCard() decides when the mark shows, once a save has been tried.
QLabel* requiredLabel() {
    auto l = look::text(QStringLiteral("Required"), 8, 400, look::argb(look::kRed));
    l->setVisible(false);
    return l;
}



// "Section Header" / "Note": one text and Cancel / Add; closes with the
// trimmed text.
class LineTextDialog : public QWidget {
public:
    // Cancel closes with an invalid QVariant and Add with a QString, possibly an empty one.
    // addText() tells the two apart by the type and drops both the cancelled and the empty answer.
    LineTextDialog(bool section) {
        setMinimumWidth(380);
        auto card = look::plainCard(this);
        card->setRadius(16);
        auto outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto column = new QVBoxLayout(card);
        column->setContentsMargins(20, 18, 20, 16);
        column->addWidget(look::text(section ? QStringLiteral("Section Header") : QStringLiteral("Note"), 13, 700, QColor(), card));
        auto f = new QPlainTextEdit(card);
        f->setPlaceholderText(section ? QStringLiteral("e.g. Medical Supplies") : QStringLiteral("e.g. Check expiry dates carefully"));
        f->setFixedHeight(f->fontMetrics().lineSpacing() * (section ? 1 : 2) + 18);
        column->addWidget(f);
        auto buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto no = look::outlinedButton(QStringLiteral("Cancel"), icons::Glyph::Close, look::argb(look::kTextGrey), card);
        auto yes = look::filledButton(QStringLiteral("Add"), icons::Glyph::Plus, look::argb(look::kGreen), card);
        buttons->addWidget(no);
        buttons->addWidget(yes);
        column->addLayout(buttons);
        connect(no, &QPushButton::clicked, this, [this] { NavigationService::pop(this, QVariant()); });
        connect(yes, &QPushButton::clicked, this, [this, f] { NavigationService::pop(this, f->toPlainText().trimmed()); });
    }
};

}  // namespace grn_form_view_cpp

using namespace grn_form_view_cpp;

// One line of the note: its values and the widgets that show them. The values in data are what
// body() sends, so a control that changes something must write there. The pointers in c are
// replaced whenever the card is rebuilt. Lines are held by shared_ptr so that signal handlers can
// keep a weak reference instead of an index, which shifts when a line is removed.
struct GrnFormView::Line {
    Json data;
    LineControls c;
};

// The order of the steps matters. The widgets come first because filling writes into them, the
// date field and the cards are refreshed after the values are in, and the baseline is taken last.
GrnFormView::GrnFormView(Inputs inputs, QWidget* parent) : QWidget(parent), in_(std::move(inputs)) {
    setObjectName(QStringLiteral("grnFormView"));
    setAutoFillBackground(true);
    const purchasing::FormPage form = purchasing::scrollingForm(this, editing() ? QStringLiteral("Edit GRN") : QStringLiteral("New Goods Received Note"));
    QWidget* page = form.page;
    QVBoxLayout* v = form.fields;

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Purchase Order *"), page));
    // A holder of its own lets rebuildOrderSection() empty and refill this layout without
    // disturbing the rest of the page. The line cards further down are held in the same way.
    auto orderHolder = new QWidget(page);
    orderSection_ = new QVBoxLayout(orderHolder);
    orderSection_->setContentsMargins(0, 0, 0, 0);
    v->addWidget(orderHolder);

    supplierSection_ = new QWidget(page);
    auto sv = new QVBoxLayout(supplierSection_);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->addWidget(purchasing::sectionTitle(QStringLiteral("Supplier"), supplierSection_));
    // The order's supplier, shown, not chosen here.
    supplierRow_ = new SupplierRow(false, supplierSection_);
    sv->addWidget(supplierRow_);
    v->addWidget(supplierSection_);

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Receiving Details"), page));
    dateField_ = new PurchasingDateField(QStringLiteral("Received Date *"), QStringLiteral("receivedDate"), nullptr, page);
    // The chosen day lives in receivedDate_, which body() reads; the field only displays it and
    // reports picks.
    dateField_->setOnPicked([this](const QDate& d) { receivedDate_ = d; });
    v->addWidget(dateField_);

    v->addWidget(purchasing::sectionTitle(QStringLiteral("Delivery Information"), page));
    deliveryNote_ = inputField(QStringLiteral("Delivery Note Number"), page);
    vehicle_ = inputField(QStringLiteral("Vehicle Number"), page);
    driver_ = inputField(QStringLiteral("Driver Name"), page);
    warehouse_ = inputField(QStringLiteral("Warehouse / Storage Location"), page);
    v->addWidget(purchasing::labelled(QStringLiteral("Delivery Note Number"), deliveryNote_));
    auto pair = new QHBoxLayout;
    pair->addWidget(purchasing::labelled(QStringLiteral("Vehicle Number"), vehicle_));
    pair->addWidget(purchasing::labelled(QStringLiteral("Driver Name"), driver_));
    v->addLayout(pair);
    v->addWidget(purchasing::labelled(QStringLiteral("Warehouse / Storage Location"), warehouse_));

    itemsTitle_ = purchasing::sectionTitle(QStringLiteral("Items (0)"), page);
    itemsTitle_->setObjectName(QStringLiteral("itemsTitle"));
    v->addWidget(itemsTitle_);
    auto cardsHolder = new QWidget(page);
    cards_ = new QVBoxLayout(cardsHolder);
    cards_->setContentsMargins(0, 0, 0, 0);
    cards_->setSpacing(8);
    v->addWidget(cardsHolder);
    auto adders = new QHBoxLayout;
    auto product = look::outlinedButton(QStringLiteral("Add Product"), icons::Glyph::Plus, look::argb(look::kGreen), page);
    auto section = look::outlinedButton(QStringLiteral("Section"), icons::Glyph::Label, look::argb(look::kBlue), page);
    auto note = look::outlinedButton(QStringLiteral("Note"), icons::Glyph::Edit, look::argb(look::kOrange), page);
    product->setObjectName(QStringLiteral("addProduct"));
    connect(product, &QPushButton::clicked, this, &GrnFormView::addProduct);
    connect(section, &QPushButton::clicked, this, [this] { addText(true); });
    connect(note, &QPushButton::clicked, this, [this] { addText(false); });
    for (auto b : {product, section, note}) adders->addWidget(b);
    v->addLayout(adders);

    notes_ = purchasing::internalNotes(form);

    save_ = purchasing::saveFoot(this, form, editing(), QStringLiteral("saveGrn"), [this] { save(); });

    // Opening: today, then the note, or the order as given, then a listing.
    receivedDate_ = QDate::currentDate();
    // A stored note wins over a given order, and a listing is added only when there is no note. An
    // order and a listing can be combined, which puts the listing's product after the order's
    // lines.
    if (in_.note) fillFromNote(*in_.note);
    else if (in_.order) fillFromOrder(*in_.order);
    if (!in_.note && in_.listing) addProductFrom(*in_.listing);
    dateField_->setDay(receivedDate_);
    rebuildOrderSection();
    rebuildCards();
    // The baseline is a built request rather than the raw note, so trimming and left-out empty
    // values are the same on both sides when save() compares them.
    if (editing()) baseline_ = body();
}

GrnFormView::~GrnFormView() = default;

void GrnFormView::fillFromNote(const GoodsReceivedNote& g) {
    orderId_ = g.purchaseOrderId;
    // The order may be absent even though its id is known; rebuildOrderSection() allows for that.
    order_ = g.purchaseOrder;
    supplierId_ = g.supplierId;
    supplierName_ = g.supplier ? g.supplier->name : QString();
    // The stored moment is turned into local time before its date is taken: 22:30 UTC on 31
    // January is 1 February at UTC+2. A note without a date replaces the constructor's default of
    // today with no date, and save() then asks for one.
    receivedDate_ = g.receivedDate ? std::optional<QDate>(g.receivedDate->toLocalTime().date()) : std::nullopt;
    deliveryNote_->setText(g.deliveryNoteNumber.value_or(QString()));
    vehicle_->setText(g.vehicleNumber.value_or(QString()));
    driver_->setText(g.driverName.value_or(QString()));
    warehouse_->setText(g.warehouseLocation.value_or(QString()));
    notes_->setPlainText(g.notes.value_or(QString()));
    for (const GrnItem& i : g.items.value_or(QList<GrnItem>{})) {
        Json l = Json::object();
        if (i.purchaseOrderItemId) l["purchase_order_item_id"] = *i.purchaseOrderItemId;
        if (i.businessPriceId) l["business_price_id"] = *i.businessPriceId;
        if (i.productName) l["product_name"] = i.productName->toStdString();
        l["description"] = i.description.value_or(QString()).toStdString();
        if (i.unit) l["unit"] = i.unit->toStdString();
        l["ordered_quantity"] = i.orderedQuantity.value_or(0);
        l["received_quantity"] = i.receivedQuantity.value_or(0);
        l["rejected_quantity"] = i.rejectedQuantity.value_or(0);
        l["rejection_reason"] = i.rejectionReason.value_or(QString()).toStdString();
        l["batch_number"] = i.batchNumber.value_or(QString()).toStdString();
        l["expiry_date"] = i.expiryDate.value_or(QString()).toStdString();
        l["storage_location"] = i.storageLocation.value_or(QString()).toStdString();
        l["sort_order"] = i.sortOrder.value_or(0);
        l["is_section"] = i.isSection;
        l["is_note"] = i.isNote;
        // Lines go straight into the list without a card, as in fillFromOrder(). The caller runs
        // rebuildCards() afterwards, which builds them in one pass.
        lines_.push_back(std::make_shared<Line>(Line{std::move(l), {}}));
    }
}

// Takes over the order's id, supplier and lines. It appends to lines_ and does not empty it, so a
// caller that replaces an order has to clear the list first, as pickOrder() does.
void GrnFormView::fillFromOrder(const ProcurementPurchaseOrder& p) {
    orderId_ = p.id;
    order_ = std::make_shared<const ProcurementPurchaseOrder>(p);
    // The order's own supplier id comes first, and the id on the attached supplier record is used
    // only when that is missing.
    supplierId_ = p.supplierId ? p.supplierId : (p.supplier ? p.supplier->id : std::nullopt);
    supplierName_ = p.supplier ? p.supplier->name : QString();
    for (Json& l : grn_lines::fromOrder(p)) lines_.push_back(std::make_shared<Line>(Line{std::move(l), {}}));
}

// Draws either the button for choosing an order or the card of the linked one, depending on
// orderId_, and shows the supplier block only when there is a name. Call it after any change to
// the order or supplier fields.
void GrnFormView::rebuildOrderSection() {
    widgets::clearLayout(orderSection_);
    QWidget* parent = orderSection_->parentWidget();
    if (!orderId_) {
        auto tile = look::outlinedButton(QStringLiteral("Select a Purchase Order"), icons::Glyph::Cart, look::argb(look::kGrey), parent);
        tile->setObjectName(QStringLiteral("selectPurchaseOrder"));
        tile->setMinimumHeight(44);
        connect(tile, &QPushButton::clicked, this, &GrnFormView::pickOrder);
        orderSection_->addWidget(tile);
    } else {
        ProcurementDocumentCard::Data d;
        // With an id but no loaded order the card is built from default data, so a linked order
        // still shows as linked.
        if (order_) d = purchasing::purchaseOrderCardData(*order_);
        // The order's amount is taken off the card, so this form shows no price for it.
        d.amount.reset();
        auto card = new ProcurementDocumentCard(d, parent);
        card->setObjectName(QStringLiteral("linkedOrder"));
        orderSection_->addWidget(card);
        // The order of a stored note cannot be changed here, so the button appears only on a new
        // one.
        if (!editing()) {
            auto change = look::outlinedButton(QStringLiteral("Change"), icons::Glyph::Close, look::argb(look::kRed), parent);
            change->setObjectName(QStringLiteral("changeOrder"));
            connect(change, &QPushButton::clicked, this, &GrnFormView::changeOrder);
            orderSection_->addWidget(change, 0, Qt::AlignLeft);
        }
    }
    supplierSection_->setVisible(!supplierName_.isEmpty());
    supplierRow_->setSupplierName(supplierName_);
}

// Runs in two steps: the picker returns an order, then the full order is fetched by its id. The
// form is busy during the fetch, so neither a second pick nor a save can start. Both callbacks
// check self, because the form may close while either is pending.
void GrnFormView::pickOrder() {
    if (busy_) return;
    QWidget* picker = PageFactory::create(pages::kSelectPurchaseOrderView, {});
    if (!picker) return;
    QPointer<GrnFormView> self(this);
    NavigationService::push(this, picker, [self](const QVariant& result) {
        // Closing the picker without an order ends here, leaving the current order and lines as
        // they were.
        if (!self || !result.canConvert<SharedPurchaseOrder>()) return;
        const SharedPurchaseOrder chosen = result.value<SharedPurchaseOrder>();
        if (!chosen || !chosen->id) return;
        self->setBusy(true);
        ProcurementPurchaseOrder::getById(*chosen->id, [self, chosen](std::optional<ProcurementPurchaseOrder> full) {
            if (!self) return;
            self->setBusy(false);
            // Lines added by hand go too, since the list is refilled from the chosen order. This
            // must come before fillFromOrder(), which only appends.
            self->lines_.clear();
            // If the fetch brings nothing, the order as the picker returned it is used instead,
            // with whatever items it carries.
            self->fillFromOrder(full ? *full : *chosen);
            self->rebuildOrderSection();
            self->rebuildCards();
        }, self);
    });
}

// Unlinks the order together with what came from it. The line list is emptied completely,
// including products, sections and notes added by hand.
void GrnFormView::changeOrder() {
    orderId_.reset();
    order_.reset();
    supplierId_.reset();
    supplierName_.clear();
    lines_.clear();
    rebuildOrderSection();
    rebuildCards();
}

void GrnFormView::addProduct() {
    QWidget* picker = PageFactory::create(pages::kSelectBusinessPrice, {});
    if (!picker) return;
    QPointer<GrnFormView> self(this);
    NavigationService::push(this, picker, [self](const QVariant& result) {
        if (!self || !result.canConvert<SharedBusinessPrice>()) return;
        if (const auto listing = result.value<SharedBusinessPrice>()) self->addProductFrom(*listing);
    });
}

// Makes a product line that belongs to no order line: it has no purchase_order_item_id, its
// ordered quantity is 0, and its received quantity starts at 1 instead of an outstanding amount.
void GrnFormView::addProductFrom(const BusinessPrice& listing) {
    Json l = Json::object();
    if (listing.id) l["business_price_id"] = *listing.id;
    l["product_name"] = (listing.product && !listing.product->name.isEmpty() ? listing.product->name : QStringLiteral("Product")).toStdString();
    l["description"] = "";
    l["unit"] = (listing.unit && !listing.unit->isEmpty() ? *listing.unit : QStringLiteral("pcs")).toStdString();
    l["ordered_quantity"] = 0.0;
    l["received_quantity"] = 1.0;
    l["rejected_quantity"] = 0.0;
    for (const char* k : {"rejection_reason", "batch_number", "expiry_date", "storage_location"}) l[k] = "";
    l["sort_order"] = int64_t(lines_.size());
    l["is_section"] = false;
    l["is_note"] = false;
    append(std::move(l));
}

void GrnFormView::addText(bool section) {
    QPointer<GrnFormView> self(this);
    DialogService::ask(
        this, {QStringLiteral("text"), section ? QStringLiteral("Section Header") : QStringLiteral("Note"), QString()},
        [self, section](DialogService::Completion answer) {
            // When the form is gone or the dialog cannot be shown, the question is still answered,
            // with an invalid QVariant, so it does not stay open. The handler below reads that as
            // no answer.
            if (!self || !DialogService::showDialog(self, new LineTextDialog(section), answer, true)) answer(QVariant());
        },
        [self, section](const QVariant& answer) {
            // The type check separates a cancelled question from typed text. The text is trimmed
            // again here, so blank text adds no line whatever gave the answer.
            if (!self || answer.typeId() != QMetaType::QString) return;
            const QString t = answer.toString().trimmed();
            if (t.isEmpty()) return;
            Json l = Json::object();
            l["description"] = t.toStdString();
            l["sort_order"] = int64_t(self->lines_.size());
            l["is_section"] = section;
            l["is_note"] = !section;
            self->append(std::move(l));
        });
}

// Adds one line and its card without rebuilding the others, which keeps their widgets, focus and
// cursor intact.
void GrnFormView::append(Json line) {
    auto l = std::make_shared<Line>(Line{std::move(line), {}});
    lines_.push_back(l);
    if (cards_) {
        cards_->addWidget(buildCard(l));
        updateCount();
    }
}

// An index outside the list is ignored. That covers the -1 from indexOf() when a line is no longer
// in it.
void GrnFormView::removeLine(int index) {
    if (index < 0 || index >= int(lines_.size())) return;
    // This copy of the shared_ptr keeps the line, and with it the card pointer, valid after the
    // erase below.
    auto line = lines_[index];
    lines_.erase(lines_.begin() + index);
    if (line->c.card) {
        cards_->removeWidget(line->c.card);
        // The click that leads here comes from a button inside this card, so the card must outlive
        // the signal handler. deleteLater() leaves the deletion to the event loop.
        line->c.card->deleteLater();
    }
    updateCount();
}

// Looks the line up by identity at the time of the click, because its position may have changed
// since the card was built.
int GrnFormView::indexOf(const Line* line) const {
    for (int i = 0; i < int(lines_.size()); ++i)
        if (lines_[i].get() == line) return i;
    return -1;
}

void GrnFormView::rebuildCards() {
    widgets::clearLayout(cards_);
    for (auto& l : lines_) cards_->addWidget(buildCard(l));
    updateCount();
}

void GrnFormView::updateCount() {
    itemsTitle_->setText(QStringLiteral("Items (%1)").arg(productCount()));
}

// Counts product lines only, so two products under one section header show as "Items (2)".
int GrnFormView::productCount() const {
    int n = 0;
    for (const auto& l : lines_) n += isProduct(l->data);
    return n;
}

// Builds the card for one line from its stored values and records the controls in the line.
// Section and note lines get a short card with text and a remove button; products get the full set
// of fields. The caller places the returned widget in the layout.
QWidget* GrnFormView::buildCard(const std::shared_ptr<Line>& line) {
    Json& d = line->data;
    LineControls& c = line->c;
    // Clears pointers to the widgets of an earlier card. For section and note lines only the card
    // pointer is set again, and updateCard() relies on the others being null.
    c = {};
    // The handlers hold the line weakly, so a signal that arrives after the line was removed finds
    // nothing and returns.
    const std::weak_ptr<Line> weak = line;
    auto removeButton = [this, weak](QWidget* parent) {
        auto b = new QPushButton(parent);
        b->setObjectName(QStringLiteral("removeLine"));
        b->setIcon(icons::icon(icons::Glyph::Close, look::argb(look::kRed), 16));
        b->setFixedSize(26, 26);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, [this, weak] {
            if (auto l = weak.lock()) removeLine(indexOf(l.get()));
        });
        return b;
    };
    if (!isProduct(d)) {
        const bool section = flag(d, "is_section");
        auto card = section ? look::tintedCard(look::argb(look::kGreen), 0.08, 0.3) : look::plainCard();
        auto h = new QHBoxLayout(card);
        h->setContentsMargins(12, 8, 8, 8);
        h->addWidget(look::iconLabel(section ? icons::Glyph::Label : icons::Glyph::Edit, look::argb(look::kTextGrey), 18, card));
        const QString t = text(d, "description");
        auto label = look::text(t.isEmpty() ? (section ? QStringLiteral("Section") : QStringLiteral("Note")) : t, 10,
                                section ? 700 : 400, QColor(), card);
        if (!section) {
            QFont f = label->font();
            f.setItalic(true);
            label->setFont(f);
        }
        label->setWordWrap(true);
        h->addWidget(label, 1);
        h->addWidget(removeButton(card));
        c.card = card;
        return card;
    }
    auto card = look::plainCard();
    c.card = card;
    auto v = new QVBoxLayout(card);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(6);
    auto top = new QHBoxLayout;
    const QString name = text(d, "product_name");
    top->addWidget(look::text(name.isEmpty() ? QStringLiteral("Product") : name, 11, 700, QColor(), card), 1);
    top->addWidget(look::text(QStringLiteral("Ordered: %1 %2").arg(grn_lines::quantityText(number(d, "ordered_quantity")), text(d, "unit")),
                              9, 400, look::argb(look::kTextGrey), card));
    top->addWidget(removeButton(card));
    v->addLayout(top);
    if (const QString desc = text(d, "description"); !desc.isEmpty())
        v->addWidget(look::text(desc, 9, 400, look::argb(look::kTextGrey), card));

    auto quantity = [&](const char* key, const QString& label, const QString& what) {
        auto f = new AmountField(grnQuantityRules(what), card);
        f->setPlaceholderText(label);
        f->setMinimumHeight(36);
        f->setObjectName(QString::fromLatin1(key));
        f->setText(grn_lines::quantityText(number(d, key)));
        const std::string k = key;
        // textEdited fires for the user's typing and not for setText(), so the correction inside
        // this handler does not trigger it again.
        connect(f, &QLineEdit::textEdited, this, [this, weak, k, f](const QString& typed) {
            auto l = weak.lock();
            if (!l) return;
            const QString t = grn_lines::withoutLeadingZeros(typed);
            if (t != typed) {
                // The cursor moves back by the number of characters removed. Typing 5 after "0"
                // gives "05" with the cursor at 2; the text becomes "5" and the cursor 1.
                const int cursor = std::max(0, f->cursorPosition() - int(typed.size() - t.size()));
                f->setText(t);
                f->setCursorPosition(cursor);
            }
            // Text that does not read as a quantity is held as 0 for the moment. validate() checks
            // the field itself, so that 0 does not go out in its place.
            l->data[k] = f->value().value_or(0);
            updateCard(*l);
        });
        return f;
    };
    auto qty = new QHBoxLayout;
    AmountField* received = quantity("received_quantity", QStringLiteral("Received Qty"), QStringLiteral("The received quantity"));
    AmountField* rejected = quantity("rejected_quantity", QStringLiteral("Rejected Qty"), QStringLiteral("The rejected quantity"));
    c.received = received;
    c.rejected = rejected;
    qty->addWidget(purchasing::labelled(QStringLiteral("Received Qty"), c.received));
    qty->addWidget(purchasing::labelled(QStringLiteral("Rejected Qty"), c.rejected));
    v->addLayout(qty);
    v->addWidget(received->sentenceLabel(card));
    v->addWidget(rejected->sentenceLabel(card));

    // The reason block: shown while something was rejected.
    c.reasonBlock = new QWidget(card);
    auto rv = new QVBoxLayout(c.reasonBlock);
    rv->setContentsMargins(0, 0, 0, 0);
    c.reason = new QComboBox(c.reasonBlock);
    c.reason->setObjectName(QStringLiteral("rejectionReason"));
    c.reason->addItems(grn_lines::reasons());
    c.reason->setPlaceholderText(QStringLiteral("Rejection Reason"));
    const QString stored = text(d, "rejection_reason");
    const int at = grn_lines::reasons().indexOf(stored);
    // A stored reason that is not in the list is shown as "Other" with its text in the box below.
    // "Damaged" gives index 0 and an empty box; "Leaking box" gives index 5, the last of six, and
    // fills the box. With no reason stored the index is -1 and the placeholder shows.
    const bool typed = !stored.isEmpty() && (at < 0 || stored == QLatin1String("Other"));
    c.reason->setCurrentIndex(typed ? grn_lines::reasons().size() - 1 : at);
    rv->addWidget(purchasing::labelled(QStringLiteral("Rejection Reason"), c.reason));
    c.otherReason = inputField(QStringLiteral("Specify reason"), c.reasonBlock);
    c.otherReason->setObjectName(QStringLiteral("otherReason"));
    c.otherReason->setText(typed ? stored : QString());
    auto otherBox = purchasing::labelled(QStringLiteral("Specify reason"), c.otherReason);
    otherBox->setObjectName(QStringLiteral("otherReasonBox"));
    rv->addWidget(otherBox);
    connect(c.reason, &QComboBox::activated, this, [this, weak](int index) {
        auto l = weak.lock();
        if (!l) return;
        const QString r = grn_lines::reasons().value(index);
        if (r == QLatin1String("Other")) {
            // The reason is emptied until the user types one, and an empty reason alone would hide
            // the text box. The extra flag keeps the box open, also while the typed text happens
            // to match a list entry. It is a form-only key: body() copies named keys and leaves it
            // out.
            l->data["rejection_reason"] = "";
            l->data["_show_other_reason"] = true;
            if (l->c.otherReason) l->c.otherReason->clear();
        } else {
            l->data["rejection_reason"] = r.toStdString();
            // A reason from the list needs no text box, so the flag has to go or the box would
            // stay open.
            l->data.erase("_show_other_reason");
        }
        updateCard(*l);
    });
    connect(c.otherReason, &QLineEdit::textEdited, this, [weak](const QString& t) {
        if (auto l = weak.lock()) l->data["rejection_reason"] = t.toStdString();
    });
    v->addWidget(c.reasonBlock);

    auto batchRow = new QHBoxLayout;
    c.batch = inputField(QStringLiteral("Batch Number *"), card);
    c.batch->setObjectName(QStringLiteral("batch_number"));
    c.batch->setText(text(d, "batch_number"));
    c.batchError = requiredLabel();
    c.expiryError = requiredLabel();
    auto expiry = new PurchasingDateField(QStringLiteral("Expiry Date *"), QStringLiteral("expiry_date"), c.expiryError, card);
    c.expiryField = expiry;
    c.expiry = expiry->button();
    batchRow->addWidget(purchasing::labelled(QStringLiteral("Batch Number *"), c.batch, c.batchError));
    batchRow->addWidget(expiry);
    v->addLayout(batchRow);
    c.storage = inputField(QStringLiteral("Storage Location *"), card);
    c.storage->setObjectName(QStringLiteral("storage_location"));
    c.storage->setText(text(d, "storage_location"));
    c.storageError = requiredLabel();
    v->addWidget(purchasing::labelled(QStringLiteral("Storage Location *"), c.storage, c.storageError));
    // Typing writes the line's value and touches nothing else.
    for (auto [f, key] : {std::pair{c.batch, "batch_number"}, std::pair{c.storage, "storage_location"}}) {
        const std::string k = key;
        // The mark to hide is found by key, so this loop must handle both keys if either is
        // renamed. It disappears at the first character that is not blank; typing a space leaves
        // it.
        QLabel* error = k == "batch_number" ? c.batchError : c.storageError;
        connect(f, &QLineEdit::textEdited, this, [weak, k, error](const QString& t) {
            auto l = weak.lock();
            if (!l) return;
            l->data[k] = t.toStdString();
            if (error->isVisible() && !t.trimmed().isEmpty()) error->setVisible(false);
        });
    }
    expiry->setOnPicked([this, weak](const QDate& d) {
        auto line = weak.lock();
        if (!line) return;
        // Stored as text such as "2026-03-31", the form that updateCard() parses back to show the
        // day.
        line->data["expiry_date"] = d.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        updateCard(*line);
    });
    updateCard(*line);
    --cardRedraws_;  // building is not a redraw
    return card;
}

// One line's card follows its values: the reason block, the typed reason,
// the expiry text and, once the form has been checked, the "Required" marks.
void GrnFormView::updateCard(Line& line) {
    ++cardRedraws_;
    LineControls& c = line.c;
    // Section and note cards have no reason block and none of the other controls used below, so
    // they stop here.
    if (!c.reasonBlock) return;
    const Json& d = line.data;
    c.reasonBlock->setVisible(number(d, "rejected_quantity") > 0);
    const QString stored = text(d, "rejection_reason");
    const bool typed = !stored.isEmpty() && grn_lines::reasons().indexOf(stored) < 0;
    // The box is found by the object name given in buildCard(), because LineControls keeps the
    // input but not its labelled wrapper. The two names must stay the same.
    if (auto box = c.reasonBlock->findChild<QWidget*>(QStringLiteral("otherReasonBox")))
        box->setVisible(typed || flag(d, "_show_other_reason"));
    const QString expiry = text(d, "expiry_date");
    if (c.expiryField) {
        // The first ten characters are the date part, so "2026-03-31T00:00:00Z" also reads as 31
        // March 2026. Text that gives no valid date shows as no date.
        const QDate day = QDate::fromString(expiry.left(10), Qt::ISODate);
        c.expiryField->setDay(day.isValid() ? std::optional<QDate>(day) : std::nullopt);
    }
    if (validating_) {
        c.batchError->setVisible(text(d, "batch_number").trimmed().isEmpty());
        c.storageError->setVisible(text(d, "storage_location").trimmed().isEmpty());
        c.expiryError->setVisible(expiry.isEmpty() && (c.batchError->isVisible() || c.storageError->isVisible()));
    }
}

// Checks the product lines and turns on the "Required" marks for the rest of the form's life, so
// later card updates keep them current. The loop does not stop at the first problem, which lets
// the user see the marks on several lines at once. Having no lines counts as valid.
bool GrnFormView::validate() {
    validating_ = true;
    bool ok = true;
    for (auto& l : lines_) {
        if (!isProduct(l->data)) continue;
        updateCard(*l);
        // A quantity the field refuses is never sent as 0.
        for (QLineEdit* q : {l->c.received, l->c.rejected})
            if (auto f = qobject_cast<AmountField*>(q); f && !f->check()) ok = false;
        ok = ok && !text(l->data, "batch_number").trimmed().isEmpty() && !text(l->data, "storage_location").trimmed().isEmpty();
    }
    return ok;
}

// Sets the value and the display together; changing only one would let the shown date differ from
// the one sent.
void GrnFormView::setReceivedDate(const std::optional<QDate>& day) {
    receivedDate_ = day;
    dateField_->setDay(receivedDate_);
}

// Returns copies, so changing them does not affect the form. They can contain the form-only key
// that body() leaves out.
std::vector<GrnFormView::Json> GrnFormView::lines() const {
    std::vector<Json> out;
    for (const auto& l : lines_) out.push_back(l->data);
    return out;
}

// An index outside the list gives a set of empty controls instead of failing. The pointers are
// valid only until that line's card is rebuilt or removed.
GrnFormView::LineControls GrnFormView::controls(int index) const {
    return index >= 0 && index < int(lines_.size()) ? lines_[index]->c : LineControls{};
}

// The keys match those in body(), apart from the date, which gives its button. An unknown key
// gives null.
QWidget* GrnFormView::field(const char* key) const {
    const QString k = QString::fromLatin1(key);
    if (k == QLatin1String("delivery_note_number")) return deliveryNote_;
    if (k == QLatin1String("vehicle_number")) return vehicle_;
    if (k == QLatin1String("driver_name")) return driver_;
    if (k == QLatin1String("warehouse_location")) return warehouse_;
    if (k == QLatin1String("notes")) return notes_;
    if (k == QLatin1String("received_date")) return dateField_->button();
    return nullptr;
}

// Builds the whole request from the current state without changing it. It serves both as the
// baseline for an edit and as the request, so the two can be compared directly.
GrnFormView::Json GrnFormView::body() const {
    Json b = Json::object();
    const auto business = ListingContext::of(this).businessId();
    b["business_id"] = business ? Json(*business) : Json(nullptr);
    if (orderId_) b["purchase_order_id"] = *orderId_;
    if (supplierId_) b["supplier_id"] = *supplierId_;
    if (receivedDate_) b["received_date"] = receivedDate_->toString(Qt::ISODate).toStdString();
    const std::pair<const char*, QString> texts[] = {
        {"delivery_note_number", deliveryNote_->text().trimmed()}, {"vehicle_number", vehicle_->text().trimmed()},
        {"driver_name", driver_->text().trimmed()}, {"warehouse_location", warehouse_->text().trimmed()},
        {"notes", notes_->toPlainText().trimmed()}};
    const GoodsReceivedNote* stored = in_.note.get();
    auto storedText = [stored](const char* key) -> bool {
        if (!stored) return false;
        const std::string k = key;
        // The last branch stands for notes, so a further key in texts needs its own branch here or
        // it would be compared with the stored notes.
        const auto& v = k == "delivery_note_number" ? stored->deliveryNoteNumber
                        : k == "vehicle_number"     ? stored->vehicleNumber
                        : k == "driver_name"        ? stored->driverName
                        : k == "warehouse_location" ? stored->warehouseLocation
                                                    : stored->notes;
        // Stored text made only of spaces counts as empty, in line with the trimmed field values,
        // so an untouched blank does not turn into a null.
        return v && !v->trimmed().isEmpty();
    };
    for (const auto& [key, value] : texts) {
        if (!value.isEmpty()) b[key] = value.toStdString();
        else if (storedText(key)) b[key] = nullptr;  // emptied on an edit: cleared
    }
    Json items = Json::array();
    for (const auto& l : lines_) {
        const Json& d = l->data;
        Json out = Json::object();
        // Values are copied by name, so a key added to a line is not sent until it is listed here.
        // Zero quantities are sent, as only absent and null values are skipped; the texts below
        // are skipped when empty.
        for (const char* k : {"purchase_order_item_id", "business_price_id", "product_name", "unit", "ordered_quantity",
                              "received_quantity", "rejected_quantity"})
            if (d.contains(k) && !d[k].is_null()) out[k] = d[k];
        for (const char* k : {"description", "rejection_reason", "batch_number", "expiry_date", "storage_location"})
            if (!text(d, k).isEmpty()) out[k] = d[k];
        for (const char* k : {"sort_order", "is_section", "is_note"})
            if (d.contains(k)) out[k] = d[k];
        items.push_back(std::move(out));
    }
    b["items"] = std::move(items);
    return b;
}

void GrnFormView::setBusy(bool busy) {
    busy_ = busy;
    save_->setBusy(busy);
}

// Checks the lines, then the linked order, then the date, and stops at the first group that fails.
// The busy flag keeps a second click from sending the note twice while a request is running.
void GrnFormView::save() {
    if (busy_) return;
    if (!validate()) {
        // The "Required" marks may sit below the fold: the first comes into view.
        for (const auto& l : lines_) {
            if (!isProduct(l->data)) continue;
            // Takes the first empty field of the line, batch before storage. Null means both are
            // filled, and the search goes on to the next line.
            QWidget* empty = text(l->data, "batch_number").trimmed().isEmpty()       ? static_cast<QWidget*>(l->c.batch)
                             : text(l->data, "storage_location").trimmed().isEmpty() ? static_cast<QWidget*>(l->c.storage)
                                                                                     : nullptr;
            if (empty) {
                FieldNeedsValue::point(empty);
                break;
            }
        }
        return;
    }
    if (!orderId_) {
        // Without an order the first widget in this section is the button for choosing one, so
        // that is what gets pointed at.
        QWidget* order = orderSection_->count() ? orderSection_->itemAt(0)->widget() : nullptr;
        return FieldNeedsValue::refuse(order, QStringLiteral("A Purchase Order must be linked"));
    }
    if (!receivedDate_) return FieldNeedsValue::refuse(dateField_->button(), QStringLiteral("Received date is required"));
    const Json b = body();
    // An edit that changes nothing sends nothing.
    if (editing() && b == baseline_) return NavigationService::pop(this, QVariant());
    setBusy(true);
    QPointer<GrnFormView> self(this);
    auto done = [self](const ApiResponse& r) {
        // If the form was closed while the request ran, the answer is dropped without a message.
        if (!self) return;
        self->setBusy(false);
        // A failed request leaves the form open with its values, and setBusy(false) above has
        // already made another try possible.
        if (!r.created()) return CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
        CommunicationServices::showSuccessToast(self->editing() ? QStringLiteral("Updated") : QStringLiteral("GRN Created"));
        std::optional<int64_t> id;
        // Only a new note needs its id read, because only then is its detail page opened; after an
        // edit the form just closes.
        if (!self->editing()) {
            const AnswerReader made = AnswerReader::createdRecord(r);
            id = wholeNumber(lenient::at(made.value(), "id"));
        }
        // The parent is fetched before pop(), since the form may be gone afterwards. The detail
        // page is opened from the parent for the same reason.
        QPointer<QWidget> opener(self->parentWidget());
        NavigationService::pop(self, true);
        // An id that does not read opens nothing.
        if (id && *id > 0 && opener) purchasing::openDetail(opener, pages::kGrnDetailView, id);
    };
    if (editing() && in_.note->id) GoodsReceivedNote::update(*in_.note->id, b, done, this);
    else GoodsReceivedNote::create(b, createKey_, done, this);
}

}  // namespace app
