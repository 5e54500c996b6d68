/*
 * Builds the add-stock screen for one listing and sends the new batch. The typed texts stay in
 * their widgets while the two dates and the supplier are held in members; form() gathers both into
 * an AddBatchForm, which supplies the checks, the picker ranges and the request body. A changed
 * date or supplier is followed by refreshBoxes(), which redraws the three boxes from the members.
 * Dialogs, pushed pages and the request answer later through callbacks, which first check that the
 * screen still exists. An accepted batch closes the screen with the result true.
 */
#include "inventory_batches/ui/add_inventory_batch_view.h"

#include "widgets/amount_field.h"
#include "business/business.h"
#include "business_price/business_price.h"
#include "currency/currency_model.h"
#include "inventory_batches/inventory_batch_model.h"
#include "services_and_utils/money_text.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <nlohmann/json.hpp>

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace add_inventory_batch_view_cpp {
QString fieldStyle() { return QStringLiteral("border: 1px solid rgba(158,158,158,140); border-radius: 10px; padding: 6px;"); }
QWidget* section(const QString& title, icons::Glyph glyph, unsigned color, QWidget* parent) {
    auto label = look::text(title, 12, 700, look::argb(color));
    return look::iconRow(glyph, look::argb(color), label, parent);
}
// The label is rich text, so the caption is escaped: the cost label includes the listing's unit,
// and a "<" in it would otherwise be read as markup. The red star is added only for required
// fields.
QLabel* fieldLabel(const QString& text, bool required, QWidget* parent) {
    auto l = new QLabel(parent);
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<span style='font-weight:600'>%1</span>%2")
                   .arg(text.toHtmlEscaped(), required ? QStringLiteral("<span style='color:#F44336'> *</span>") : QString()));
    return l;
}
// Gives a field its common look. When `e` is passed, that field is dressed and returned and
// `parent` is not used; this is how an AmountField gets the same look as a plain one.
QLineEdit* line(const QString& hint, icons::Glyph glyph, QWidget* parent, QLineEdit* e = nullptr) {
    if (!e) e = new QLineEdit(parent);
    e->setPlaceholderText(hint);
    e->setMinimumHeight(40);
    e->setStyleSheet(fieldStyle());
    e->addAction(icons::icon(glyph, look::argb(look::kTextGrey), 18), QLineEdit::LeadingPosition);
    return e;
}
// A number field: the one amount field, whose sentence says why a text
// does not read.
AmountField* amountLine(const AmountRules& rules, const QString& hint, icons::Glyph glyph, QWidget* parent) {
    auto e = new AmountField(rules, parent);
    line(hint, glyph, parent, e);
    return e;
}
// Lays a small text over the right end of the field. An empty text adds nothing, as when no
// currency is known.
void suffix(QLineEdit* e, const QString& text) {
    if (text.isEmpty()) return;
    auto l = new QLabel(text, e);
    // The field's own style has no selector and so reaches its children too; without "border:
    // none" the label would get a frame of its own. The style is set before sizeHint() is read
    // below, so the padding is counted in the width.
    l->setStyleSheet(QStringLiteral("color: #757575; padding-right: 8px; border: none;"));
    auto row = new QHBoxLayout(e);
    row->setContentsMargins(0, 0, 4, 0);
    row->addStretch(1);
    row->addWidget(l);
    // Keeps typed text from running under the label: one 30 pixels wide reserves 34 on the right.
    e->setTextMargins(0, 0, l->sizeHint().width() + 4, 0);
    l->setObjectName(QStringLiteral("fieldSuffix"));
}
}  // namespace add_inventory_batch_view_cpp

// A missing listing passes an empty code, which leaves the business currency as the only one
// given.
QString AddInventoryBatchView::costSuffix(const BusinessPrice* listing, const QString& businessCurrency) {
    return MoneyText::currency(listing ? listing->currencyCode() : QString(), businessCurrency);
}

// Both the listing and the product may be null. The cost currency has to be known before the cost
// field is made, because the field's rules depend on it, and refreshBoxes() comes last because it
// writes to the date and supplier boxes created on the way.
AddInventoryBatchView::AddInventoryBatchView(SharedBusinessPrice listing, std::shared_ptr<const ProductModel> product,
                                             QWidget* parent)
    : QWidget(parent), listing_(std::move(listing)), product_(std::move(product)) {
    using namespace add_inventory_batch_view_cpp;
    setObjectName(QStringLiteral("addInventoryBatchView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Add New Stock");
    column->addWidget(new BackBar(bar, this));
    auto scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto form = new QVBoxLayout(body);
    form->setContentsMargins(20, 16, 20, 24);
    form->setSpacing(8);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto header = look::tintedCard(look::argb(look::kGreen), 0.1, 0.3, body);
    auto headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 12, 14, 12);
    headerRow->addWidget(look::iconLabel(icons::Glyph::Box, look::argb(look::kGreen), 32, header));
    auto names = new QVBoxLayout;
    // The product's own name comes first; the listing's name is used when there is no product or
    // its name is empty.
    QString productName = product_ ? product_->name : QString();
    if (productName.isEmpty() && listing_) productName = listing_->productName();
    names->addWidget(look::text(productName, 13, 700, QColor(), header));
    names->addWidget(look::text(QStringLiteral("Adding stock for this product"), 9, 400, look::argb(look::kTextGrey), header));
    headerRow->addLayout(names, 1);
    form->addWidget(header);

    // An empty unit shows as "units" beside the quantity and as "Piece" in the cost label.
    const QString unit = listing_ && listing_->unit ? *listing_->unit : QString();
    form->addWidget(section(QStringLiteral("Required Information"), icons::Glyph::Star, look::kRed, body));
    form->addWidget(fieldLabel(QStringLiteral("Batch Number"), true, body));
    batchNumber_ = line(QStringLiteral("e.g., BATCH001"), icons::Glyph::QrCode, body);
    batchNumber_->setObjectName(QStringLiteral("batchNumberField"));
    form->addWidget(batchNumber_);
    form->addWidget(fieldLabel(QStringLiteral("Quantity"), true, body));
    // The field takes the same rules as the form's check, so the sentence under it and the check
    // on submit judge a text alike.
    quantity_ = amountLine(AddBatchForm::quantityRules(), QStringLiteral("0"), icons::Glyph::Box, body);
    quantity_->setObjectName(QStringLiteral("batchQuantityField"));
    suffix(quantity_, unit.isEmpty() ? QStringLiteral("units") : unit);
    form->addWidget(quantity_);
    form->addWidget(quantity_->sentenceLabel(body));
    form->addWidget(fieldLabel(QStringLiteral("Cost Price per ") + (unit.isEmpty() ? QStringLiteral("Piece") : unit), false, body));
    const auto business = ListingContext::of(this).business();
    const QString businessCurrency = MoneyText::currencyOf(business.get());
    // Kept in a member because form() passes it on: the field, the check and the request body then
    // read the cost in one currency.
    costCurrency_ = costSuffix(listing_.get(), businessCurrency);
    costPrice_ = amountLine(AddBatchForm::costRules(costCurrency_), QStringLiteral("0.00"), icons::Glyph::Payments, body);
    costPrice_->setObjectName(QStringLiteral("batchCostField"));
    suffix(costPrice_, costCurrency_);
    form->addWidget(costPrice_);
    form->addWidget(costPrice_->sentenceLabel(body));

    form->addSpacing(6);
    form->addWidget(section(QStringLiteral("Dates"), icons::Glyph::Clock, look::kGreen, body));
    auto dates = new QHBoxLayout;
    dates->setSpacing(12);
    // `box` is a reference to the member pointer, so the call fills manufactureBox_ or expiryBox_.
    // The click handler outlives this constructor and therefore copies `manufacture` instead of
    // capturing it by reference.
    auto dateBox = [&](const QString& label, bool required, QPushButton*& box, const char* name, bool manufacture) {
        auto holder = new QVBoxLayout;
        holder->addWidget(fieldLabel(label, required, body));
        box = new QPushButton(body);
        box->setObjectName(QLatin1String(name));
        box->setMinimumHeight(44);
        box->setCursor(Qt::PointingHandCursor);
        connect(box, &QPushButton::clicked, this, [this, manufacture] { selectDate(manufacture); });
        holder->addWidget(box);
        dates->addLayout(holder, 1);
    };
    dateBox(QStringLiteral("Manufacture Date"), false, manufactureBox_, "manufactureDateBox", true);
    dateBox(QStringLiteral("Expiry Date"), true, expiryBox_, "expiryDateBox", false);
    form->addLayout(dates);

    form->addSpacing(6);
    form->addWidget(section(QStringLiteral("Supplier Information"), icons::Glyph::Truck, look::kGreen, body));
    supplierBox_ = new QPushButton(body);
    supplierBox_->setObjectName(QStringLiteral("supplierBox"));
    supplierBox_->setMinimumHeight(44);
    supplierBox_->setIcon(icons::icon(icons::Glyph::Truck, look::argb(look::kTextGrey), 18));
    supplierBox_->setCursor(Qt::PointingHandCursor);
    connect(supplierBox_, &QPushButton::clicked, this, &AddInventoryBatchView::selectSupplier);
    form->addWidget(supplierBox_);

    form->addSpacing(6);
    form->addWidget(section(QStringLiteral("Additional Notes"), icons::Glyph::Document, look::kGreen, body));
    form->addWidget(fieldLabel(QStringLiteral("Notes"), false, body));
    notes_ = new QPlainTextEdit(body);
    notes_->setObjectName(QStringLiteral("batchNotesField"));
    notes_->setPlaceholderText(QStringLiteral("Any additional information about this batch..."));
    notes_->setFixedHeight(26 + 22 * 4);
    // Tab moves on to the next control instead of being typed into the notes.
    notes_->setTabChangesFocus(true);
    notes_->setStyleSheet(fieldStyle());
    form->addWidget(notes_);
    form->addStretch(1);

    ProceedButton::Options o;
    o.label = QStringLiteral("Add Stock");
    // The button is a child of this screen and goes with it, so the plain `this` stays valid for
    // as long as the button can be tapped.
    o.onTap = [this] { submitBatch(); };
    button_ = new ProceedButton(o, this);
    button_->setObjectName(QStringLiteral("addStockButton"));
    // The button sits in the outer column, outside the scroll area, and so stays in view however
    // long the form is.
    auto foot = new QVBoxLayout;
    foot->setContentsMargins(20, 8, 20, 16);
    foot->addWidget(button_);
    column->addLayout(foot);
    refreshBoxes();
}

// Draws only from the members and changes none of them, so it can be called after any change and
// more than once.
void AddInventoryBatchView::refreshBoxes() {
    const QString plain = QStringLiteral("QPushButton { text-align: left; padding: 8px; border: 1px solid rgba(158,158,158,140);"
                                         " border-radius: 10px; }");
    manufactureBox_->setText(manufactureDate_ ? InventoryBatchModel::dayMonthYear(*manufactureDate_) : QStringLiteral("Select"));
    manufactureBox_->setIcon(icons::icon(icons::Glyph::Clock, look::argb(look::kTextGrey), 18));
    manufactureBox_->setStyleSheet(plain);
    expiryBox_->setText(expiryDate_ ? InventoryBatchModel::dayMonthYear(*expiryDate_) : QStringLiteral("Select"));
    // The expiry box stays red while no expiry date is chosen.
    const bool missing = !expiryDate_;
    expiryBox_->setIcon(icons::icon(icons::Glyph::Alarm, missing ? look::argb(look::kRed) : look::argb(look::kTextGrey), 18));
    // Puts the state on the widget itself, where it can be read without looking at the style.
    expiryBox_->setProperty("missing", missing);
    expiryBox_->setStyleSheet(missing ? QStringLiteral("QPushButton { text-align: left; padding: 8px; color: #F44336;"
                                                       " border: 2px solid #F44336; border-radius: 10px; }")
                                      : plain);
    // Without a supplier the box shows the prompt in the plain style; the field is optional, so it
    // does not turn red as the expiry box does.
    if (supplier_) {
        supplierBox_->setText(supplier_->name + QStringLiteral("   ▾"));
        supplierBox_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px; font-weight: 600;"
                                                   " border: 1px solid rgba(158,158,158,140); border-radius: 10px; }"));
    } else {
        supplierBox_->setText(QStringLiteral("Select Supplier (Optional)   ▾"));
        supplierBox_->setStyleSheet(plain);
    }
}

// A snapshot of the screen at this moment. The texts are passed on as typed; AddBatchForm does the
// trimming and reads the numbers, so later typing does not change a form already taken.
AddBatchForm AddInventoryBatchView::form() const {
    AddBatchForm f;
    f.batchNumber = batchNumber_->text();
    f.quantity = quantity_->text();
    f.costPrice = costPrice_->text();
    f.currencyCode = costCurrency_;
    f.notes = notes_->toPlainText();
    f.manufactureDate = manufactureDate_;
    f.expiryDate = expiryDate_;
    f.supplier = supplier_;
    return f;
}

// The expiry date is left as it is; the new day moves the earliest day that the expiry picker
// offers the next time it opens.
void AddInventoryBatchView::setManufactureDate(const QDate& day) {
    manufactureDate_ = day;
    refreshBoxes();
}

void AddInventoryBatchView::setExpiryDate(const QDate& day) {
    expiryDate_ = day;
    refreshBoxes();
}

void AddInventoryBatchView::selectDate(bool manufacture) {
    const AddBatchForm f = form();
    // Today comes from the batch model's clock, so a clock fixed through setClock() also governs
    // the ranges here.
    const QDate today = InventoryBatchModel::now().date();
    const DateRange range = manufacture ? f.manufactureRange(today) : f.expiryRange(today);
    auto picker = new QWidget;
    auto column = new QVBoxLayout(picker);
    auto calendar = new QCalendarWidget(picker);
    calendar->setObjectName(QStringLiteral("batchDatePicker"));
    calendar->setDateRange(range.first, range.last);
    // The range has already pulled this day between its two ends, so the calendar can take it as
    // given.
    calendar->setSelectedDate(range.initial);
    column->addWidget(calendar);
    auto ok = look::filledButton(QStringLiteral("OK"), icons::Glyph::Check, look::argb(look::kGreen), picker);
    column->addWidget(ok);
    // The button returns the highlighted day. The connection below returns a day at once when it
    // is double-clicked or Enter is pressed, and both give the dialog's callback a QDate.
    connect(ok, &QPushButton::clicked, picker, [picker, calendar] { NavigationService::pop(picker, calendar->selectedDate()); });
    connect(calendar, &QCalendarWidget::activated, picker, [picker](const QDate& d) { NavigationService::pop(picker, d); });
    QPointer<AddInventoryBatchView> self(this);
    DialogService::showDialog(this, picker, [self, manufacture](const QVariant& result) {
        // A dialog closed without a choice brings no valid date, and the day chosen before then
        // stays.
        if (!self || !result.canConvert<QDate>() || !result.toDate().isValid()) return;
        if (manufacture) self->setManufactureDate(result.toDate());
        else self->setExpiryDate(result.toDate());
    });
}

void AddInventoryBatchView::selectSupplier() {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Select Supplier"));
    // The id is passed only when the context knows one; otherwise the page opens without that
    // argument.
    if (const auto id = ListingContext::of(this).businessId()) args.insert(QStringLiteral("businessId"), qlonglong(*id));
    QPointer<AddInventoryBatchView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kSelectSupplierView, args), [self](const QVariant& r) {
        // Coming back without picking anyone gives no SupplierModel, so the earlier choice is
        // kept.
        if (!self || !r.canConvert<SupplierModel>()) return;
        self->supplier_ = r.value<SupplierModel>();
        self->refreshBoxes();
    });
}

void AddInventoryBatchView::submitBatch() {
    // A second tap while the request is under way does nothing. busy_ is set only after the checks
    // pass, so a rejected form can be submitted again right away.
    if (busy_) return;
    const AddBatchForm f = form();
    if (const auto error = f.firstError()) {
        // The toast shows only the first problem. Checking both amount fields here lets each show
        // its own sentence, even when the toast is about the batch number or the date.
        quantity_->check();
        costPrice_->check();
        CommunicationServices::showErrorToast(*error);
        return;
    }
    busy_ = true;
    button_->setBusy(true);
    QPointer<AddInventoryBatchView> self(this);
    // createKey_ is a member and not a local, so each try from this screen passes the same one.
    // Without a listing the body carries no listing id.
    ActionKey::post(this, QStringLiteral("inventory_batches/create"), f.body(listing_ ? listing_->id : std::nullopt), createKey_,
                          [self](const ApiResponse& r) {
                              if (!self) return;
                              // Released before the outcome is looked at, so after a failure the
                              // button works again, with the typed texts still in place.
                              self->busy_ = false;
                              self->button_->setBusy(false);
                              // A creation also counts 201, so an accepted batch is never sent twice.
                              if (r.created()) {
                                  CommunicationServices::showSuccessToast(QStringLiteral("Stock batch added successfully"));
                                  // The result true lets the page that opened this one tell an
                                  // added batch from a plain step back. The return keeps the
                                  // failure toast below from showing as well.
                                  NavigationService::pop(self, true);
                                  return;
                              }
                              CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Failed to add stock batch")));
                          });
}

}  // namespace app
