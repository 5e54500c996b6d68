/*
 * Shows one form screen for a quotation, proforma invoice or sales order and sends what it holds.
 * The constructor builds the widgets first, then either loads the stored document or fills in a
 * blank one, perhaps from a quotation or listing. Customer, quotation, currency and dates live in
 * members that the show methods paint, while the rate, terms and notes live in their widgets; fill
 * writes both sorts and values reads them back. Saving takes those values and the line model
 * through the form's check into a body. Answers can arrive after the screen has closed, so
 * callbacks hold a QPointer and test it first.
 */
#include "procurement/widgets/sales_document_form_view.h"

#include "widgets/amount_field.h"
#include "procurement/widgets/form_states.h"

#include "business_price/business_price.h"
#include "currency/ui/currency_selector_widget.h"
#include "procurement/widgets/customer_pick.h"
#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_customer.h"
#include "procurement/models/procurement_quotation.h"
#include "procurement/widgets/form_look.h"
#include "procurement/widgets/generic_procurement_form_view.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "procurement/widgets/purchasing_parts.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "widgets/field_needs_value.h"
#include "widgets/back_bar.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/proceed_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

namespace sales_document_form_view_cpp {

using Json = nlohmann::ordered_json;
using namespace procurement_form_look;

QPlainTextEdit* textBox(int lines, const char* name, QWidget* parent) {
    auto e = new QPlainTextEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Tab moves on to the next field instead of typing a tab character into the note.
    e->setTabChangesFocus(true);
    e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 18);
    e->setStyleSheet(outlined());
    return e;
}

QLineEdit* lineField(const char* name, QWidget* parent) {
    auto e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumHeight(40);
    e->setStyleSheet(outlined());
    return e;
}

// A bordered box that opens a picker: an icon, a text and a trailing mark.
QPushButton* pickerBox(const char* name, icons::Glyph glyph, QLabel** text, QHBoxLayout** row, QWidget* parent) {
    // `text` and `row` are handed back for the caller to fill, but both belong to the button and
    // go away with it.
    auto b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(46);
    b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid rgba(158,158,158,160); border-radius: 10px; text-align: left; }"));
    auto h = new QHBoxLayout(b);
    h->setContentsMargins(12, 6, 12, 6);
    h->addWidget(look::iconLabel(glyph, look::argb(look::kTextGrey), 20, b));
    *text = look::text(QString(), 11, 400, QColor(), b);
    (*text)->setTextFormat(Qt::PlainText);
    // The text takes all spare width, so marks the caller adds to the row later end up at the
    // right edge.
    h->addWidget(*text, 1);
    *row = h;
    return b;
}

// Grey marks a text that stands in for a missing value; a real value clears the style again, so
// the same label can go back and forth.
void placeholder(QLabel* l, const QString& value, const QString& none) {
    l->setText(value.isEmpty() ? none : value);
    l->setStyleSheet(value.isEmpty() ? QStringLiteral("color: #9E9E9E;") : QString());
}

}  // namespace sales_document_form_view_cpp

using namespace sales_document_form_view_cpp;

// `today` can be passed in to fix the date the form works with; without it the system date is read
// at each use.
SalesDocumentFormView::SalesDocumentFormView(SalesDocumentForm::Config config, Start start, QWidget* parent,
                                             std::function<QDate()> today)
    : QWidget(parent), form_(std::move(config), start.documentId), today_(std::move(today)) {
    setObjectName(QStringLiteral("salesDocumentFormView"));
    setAutoFillBackground(true);
    if (!today_) today_ = [] { return QDate::currentDate(); };
    // Has to come before load and fill, which write straight into the widgets made here.
    build();
    if (form_.isEdit()) {
        load();  // a listing or quotation does not apply to an edit
        return;
    }
    auto v = form_.blank(today_());
    std::optional<Json> lines;
    // The "quotation" a page is given, like the picker's answer, holds a quotation record.
    if (form_.config().hasQuotation && start.quotation)
        lines = SalesDocumentForm::takeQuotation(v, static_cast<const ProcurementQuotation&>(*start.quotation));
    // A null pointer leaves the line editor as it is; a quotation with an empty line list still
    // passes a pointer.
    fill(v, lines ? &*lines : nullptr);
    // Added after fill, since fill may replace all lines. With both a quotation and a listing, the
    // listing's product joins the quotation's lines.
    if (start.listing) {
        const BusinessPrice& l = *start.listing;
        std::optional<QString> name;
        if (l.product && !l.product->name.isEmpty()) name = l.product->name;
        std::optional<QString> unit;
        if (l.unit && !l.unit->isEmpty()) unit = l.unit;
        lines_->model()->addProduct(l.id, name, unit, l.price);
    }
}

QString SalesDocumentFormView::titleText() const { return bar_->titleLabel()->text(); }

// Worked out anew at each call, so the limit moves along when the form stays open past midnight.
QDate SalesDocumentFormView::lastDate() const { return GenericProcurementForm::lastDate(today_()); }

// Gives null for a key without a button, which showDate tests for.
QPushButton* SalesDocumentFormView::dateButton(const QString& key) const { return dateButtons_.value(key); }

// Runs once, from the constructor. Widgets a kind does not have, such as the quotation box or the
// terms field, are not created, so code that touches them tests the pointer first.
void SalesDocumentFormView::build() {
    const auto& c = form_.config();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = (form_.isEdit() ? QStringLiteral("Edit ") : QStringLiteral("New ")) + c.generic.title;
    bar.showNotifications = true;
    bar_ = new BackBar(bar, this);
    column->addWidget(bar_);

    // The states are switched by index: 0 while loading, 1 after a failure, 2 for the form. The
    // callback starts load again, which does nothing for a new document.
    const ProcurementFormStates st = addProcurementFormStates(this, column, [this] { load(); });
    states_ = st.states;
    QWidget* body = st.body;
    QVBoxLayout* f = st.fields;
    // Reused by each pickerBox call, so a box's trailing marks must be added before the next box
    // is made.
    QHBoxLayout* row = nullptr;

    if (c.hasQuotation) {
        f->addWidget(sectionTitle(QStringLiteral("Quotation (Optional)"), body));
        quotationBox_ = pickerBox("quotationBox", icons::Glyph::Document, &quotationText_, &row, body);
        quotationText_->setObjectName(QStringLiteral("quotationReference"));
        // A button inside a button: it takes its own clicks, so unlinking does not open the picker
        // as well.
        unlink_ = new QToolButton(quotationBox_);
        unlink_->setObjectName(QStringLiteral("unlinkQuotation"));
        unlink_->setIcon(icons::icon(icons::Glyph::Close, look::argb(look::kGrey), 16));
        unlink_->setAutoRaise(true);
        unlink_->setCursor(Qt::PointingHandCursor);
        unlink_->setToolTip(QStringLiteral("Unlink"));
        row->addWidget(unlink_);
        quotationArrow_ = look::iconLabel(icons::Glyph::ArrowDown, look::argb(look::kTextGrey), 20, quotationBox_);
        // The cross and the arrow both sit in the row; showQuotation decides which one is visible.
        row->addWidget(quotationArrow_);
        connect(quotationBox_, &QPushButton::clicked, this, &SalesDocumentFormView::pickQuotation);
        connect(unlink_, &QToolButton::clicked, this, &SalesDocumentFormView::unlinkQuotation);
        f->addWidget(quotationBox_);
        f->addSpacing(8);
    }

    f->addWidget(sectionTitle(QStringLiteral("Customer"), body));
    customerBox_ = pickerBox("customerBox", icons::Glyph::Person, &customerText_, &row, body);
    customerText_->setObjectName(QStringLiteral("customerName"));
    row->addWidget(look::iconLabel(icons::Glyph::ArrowDown, look::argb(look::kTextGrey), 20, customerBox_));
    connect(customerBox_, &QPushButton::clicked, this, &SalesDocumentFormView::pickCustomer);
    f->addWidget(customerBox_);

    f->addSpacing(8);
    f->addWidget(sectionTitle(QStringLiteral("Details"), body));
    auto dates = new QHBoxLayout;
    dates->setSpacing(12);
    for (const GenericFormField& field : c.generic.fields) {
        // payment_terms is in the same list for some kinds, but it gets its text field further
        // down.
        if (!field.isDate) continue;
        auto b = new QPushButton(body);
        b->setObjectName(QStringLiteral("dateField_") + field.key);
        b->setMinimumHeight(40);
        b->setCursor(Qt::PointingHandCursor);
        const QString key = field.key;
        connect(b, &QPushButton::clicked, this, [this, key] { pickDate(key); });
        dateButtons_.insert(key, b);
        dates->addWidget(purchasing::labelled(field.label, b), 1);
        // Must follow the insert above, because showDate finds the button through dateButtons_. It
        // also gives the button its first text and style.
        showDate(key);
    }
    f->addLayout(dates);

    auto money = new QHBoxLayout;
    money->setSpacing(12);
    // The chosen code is kept in currencyText_, and values reads that member rather than the
    // selector.
    currency_ = new CurrencySelectorWidget(std::nullopt, [this](const QString& code) { currencyText_ = code; }, body);
    currency_->setObjectName(QStringLiteral("formCurrency"));
    money->addWidget(currency_, 1, Qt::AlignBottom);  // it carries its own "Currency" label
    rate_ = new AmountField(GenericProcurementForm::rateRules(), body);
    rate_->setObjectName(QStringLiteral("exchangeRate"));
    rate_->setMinimumHeight(40);
    rate_->setStyleSheet(outlined());
    money->addWidget(purchasing::labelled(c.rateLabel, rate_, rate_->sentenceLabel(body)), 1, Qt::AlignBottom);
    f->addLayout(money);

    // For a quotation terms_ stays unset, and fill, values and takeCustomer skip it.
    if (c.hasPaymentTerms) {
        terms_ = lineField("paymentTerms", body);
        terms_->setPlaceholderText(QStringLiteral("Net 30"));
        f->addWidget(purchasing::labelled(QStringLiteral("Payment Terms"), terms_));
    }

    // The lines under the kind's own heading.
    f->addSpacing(8);
    heading_ = sectionTitle(QStringLiteral("Line Items (0)"), body);
    heading_->setObjectName(QStringLiteral("lineItemsHeading"));
    f->addWidget(heading_);
    lines_ = new LineItemEditor(true, body);
    // Each kind's example for a section; the proforma's dialog has none.
    if (c.kind == SalesDocumentForm::Kind::quotation) lines_->setTextHints(QStringLiteral("e.g. Office Supplies"));
    else if (c.kind == SalesDocumentForm::Kind::salesOrder) lines_->setTextHints(QStringLiteral("e.g. Equipment"));
    // The heading above takes its place, so the editor's own would show a second one.
    lines_->heading()->hide();
    lines_->productButton()->setText(c.productLabel);
    // The heading is the connection's context, so the link ends with it. Three lines read "Line
    // Items (3)".
    connect(lines_->model(), &LineItemsModel::countChanged, heading_,
            [this](int n) { heading_->setText(QStringLiteral("Line Items (%1)").arg(n)); });
    f->addWidget(lines_);

    f->addSpacing(8);
    f->addWidget(sectionTitle(QStringLiteral("Notes"), body));
    notes_ = textBox(3, "internalNotes", body);
    f->addWidget(purchasing::labelled(QStringLiteral("Internal Notes"), notes_));
    customerNote_ = textBox(c.customerNoteLines, "customerNote", body);
    f->addWidget(purchasing::labelled(QStringLiteral("Customer Note"), customerNote_));
    f->addStretch(1);
    save_ = addSaveFoot(st, form_.isEdit(), [this] { save(); });
    // The form is the visible state by default; for an edit the constructor calls load right after
    // this, which switches to the loading state.
    states_->setCurrentIndex(2);
    showCustomer();
    showQuotation();
}

// A customer with an id but no name leaves the box empty, as "Select Customer" would wrongly say
// that none is chosen.
void SalesDocumentFormView::showCustomer() { placeholder(customerText_, customerName_, customerId_ ? QString() : QStringLiteral("Select Customer")); }

// The cross shows only while there is a link to drop, the arrow only while there is none. Kinds
// without a quotation box return at once.
void SalesDocumentFormView::showQuotation() {
    if (!quotationBox_) return;
    placeholder(quotationText_, quotationReference_, QStringLiteral("Select Quotation"));
    unlink_->setVisible(quotationId_.has_value());
    quotationArrow_->setVisible(!quotationId_);
}

void SalesDocumentFormView::showDate(const QString& key) {
    QPushButton* b = dateButton(key);
    if (!b) return;
    const bool set = dates_.contains(key);
    b->setText(set ? GenericProcurementForm::dateText(dates_.value(key)) : form_.config().noDate);
    // Setting a style sheet replaces the old one, so border, alignment and colour are put together
    // again each time. Leaving out the colour is what ends the grey.
    b->setStyleSheet(QStringLiteral("QPushButton { ") + procurement_form_look::outlined() + QStringLiteral(" text-align: left; ") +
                     (set ? QString() : QStringLiteral("color: #9E9E9E;")) + QStringLiteral(" }"));
}

// The form shows `v`; `lines`, when given, replace the form's lines.
void SalesDocumentFormView::fill(const SalesDocumentForm::Values& v, const Json* lines) {
    // Does not touch startLines_; load sets that afterwards, once the model holds the stored
    // lines.
    const auto& h = v.header;
    customerId_ = h.customerId;
    customerName_ = h.customerName;
    showCustomer();
    quotationId_ = v.quotationId;
    quotationReference_ = v.quotationReference;
    showQuotation();
    // An empty code is held as "not set", which is what lets takeCustomer offer the customer's
    // default currency.
    currencyText_ = h.currency.isEmpty() ? std::nullopt : std::optional<QString>(h.currency);
    currency_->setValue(currencyText_);
    rate_->setText(h.exchangeRate);
    if (terms_) terms_->setText(h.texts.value(QStringLiteral("payment_terms")));
    notes_->setPlainText(h.notes);
    customerNote_->setPlainText(h.customerNote);
    // Must be set before the loop, since showDate reads dates_. Going over the buttons, not the
    // dates, also resets those whose date is gone.
    dates_ = h.dates;
    for (auto it = dateButtons_.begin(); it != dateButtons_.end(); ++it) showDate(it.key());
    if (lines) lines_->model()->setStoredLines(*lines);
}

// The reverse of fill, except for the lines, which save takes from the model. An unset currency
// comes back as an empty string, the form that check tests for.
SalesDocumentForm::Values SalesDocumentFormView::values() const {
    SalesDocumentForm::Values v;
    auto& h = v.header;
    h.customerId = customerId_;
    h.customerName = customerName_;
    h.currency = currencyText_.value_or(QString());
    h.exchangeRate = rate_->text();
    h.notes = notes_->toPlainText();
    h.customerNote = customerNote_->toPlainText();
    if (terms_) h.texts.insert(QStringLiteral("payment_terms"), terms_->text());
    h.dates = dates_;
    v.quotationId = quotationId_;
    v.quotationReference = quotationReference_;
    return v;
}

// Sets the member and the selector together, so what is shown and what is saved stay the same.
void SalesDocumentFormView::setCurrency(const QString& code) {
    currencyText_ = code;
    currency_->setValue(code);
}

void SalesDocumentFormView::pickCustomer() {
    QPointer<SalesDocumentFormView> self(this);
    pickProcurementCustomer(this, [self](const ProcurementCustomer& c) {
        if (self) self->takeCustomer(c);
    });
}

// The customer is replaced outright, but its defaults only fill gaps: with USD already chosen, a
// customer whose default is UGX leaves USD in place.
void SalesDocumentFormView::takeCustomer(const ProcurementCustomer& c) {
    customerId_ = c.id;
    customerName_ = c.name.value_or(QString());
    showCustomer();
    // Only while nothing is set: a chosen or typed value is never replaced.
    if (!currencyText_ && c.defaultCurrency && !c.defaultCurrency->isEmpty()) setCurrency(*c.defaultCurrency);
    if (terms_ && terms_->text().isEmpty() && c.paymentTerms && !c.paymentTerms->isEmpty()) terms_->setText(*c.paymentTerms);
}

void SalesDocumentFormView::pickQuotation() {
    PageArgs args;
    // qlonglong is a type QVariant holds directly, whichever type int64_t is on the platform.
    if (customerId_) args.insert(QStringLiteral("customerId"), qlonglong(*customerId_));
    QPointer<SalesDocumentFormView> self(this);
    NavigationService::push(this, PageFactory::create(QStringLiteral("SelectQuotationView"), args), [self](const QVariant& r) {
        // Coming back without a pick may bring a value of another type or an empty pointer; either
        // leaves the form unchanged.
        if (!self || !r.canConvert<SharedProcurementDocument>()) return;
        const auto picked = r.value<SharedProcurementDocument>();
        // The cast is not checked at run time, so the picker page has to answer with a quotation
        // record.
        if (picked) self->takeQuotation(static_cast<const ProcurementQuotation&>(*picked));
    });
}

void SalesDocumentFormView::takeQuotation(const ProcurementQuotation& q) {
    // Starts from what the form shows now, so whatever the quotation lacks is written back below
    // just as the user had it.
    auto v = values();
    const auto lines = SalesDocumentForm::takeQuotation(v, q);
    // Payment terms and the issue date stay as they are.
    customerId_ = v.header.customerId;
    customerName_ = v.header.customerName;
    showCustomer();
    quotationId_ = v.quotationId;
    quotationReference_ = v.quotationReference;
    showQuotation();
    // The selector is touched only for a real change: USD over USD does nothing, and an empty code
    // never clears a chosen one.
    if (!v.header.currency.isEmpty() && v.header.currency != currencyText_.value_or(QString())) setCurrency(v.header.currency);
    rate_->setText(v.header.exchangeRate);
    notes_->setPlainText(v.header.notes);
    customerNote_->setPlainText(v.header.customerNote);
    dates_ = v.header.dates;
    for (auto it = dateButtons_.begin(); it != dateButtons_.end(); ++it) showDate(it.key());
    // Without a line list the lines already in the form stay.
    if (lines) {
        // A replacement, not a new start: an edit still compares with what it loaded.
        const Json before = startLines_;
        lines_->model()->setStoredLines(*lines);
        startLines_ = before;
    }
}

// Drops the link alone; the customer, notes, dates and lines taken over from the quotation remain.
// In an edit whose stored document had a link, the update then sends quotation_id as null.
void SalesDocumentFormView::unlinkQuotation() {
    quotationId_.reset();
    quotationReference_.clear();
    showQuotation();
}

void SalesDocumentFormView::pickDate(const QString& key) {
    QPointer<SalesDocumentFormView> self(this);
    // Opens on the date already set, or on today when there is none.
    GenericProcurementFormView::askDate(this, key, dates_.value(key, today_()), GenericProcurementForm::firstDate(), lastDate(),
                                        [self, key](const QDate& d) {
                                            if (!self) return;
                                            self->dates_.insert(key, d);
                                            self->showDate(key);
                                        });
}

void SalesDocumentFormView::load() {
    // Keeps the dereference of documentId below valid, as only an edit has an id to fetch.
    if (!form_.isEdit()) return;
    showing_ = Showing::loading;
    states_->setCurrentIndex(0);
    QPointer<SalesDocumentFormView> self(this);
    DocumentCalls::fetch(form_.config().generic.kind, *form_.documentId(), [self](const AnswerReader& a) {
        if (!self) return;
        const Json* body = a.ok() ? &a.value() : nullptr;
        if (!body) {
            self->showing_ = Showing::failed;
            self->states_->setCurrentIndex(1);
            return;
        }
        // A body that wraps the document under "data" is read the same.
        const auto data = body->find("data");
        // {"data": {"id": 7}} is unwrapped, while {"id": 7, "data": {}} is taken as the document
        // itself because it has its own id.
        const bool wrapped = data != body->end() && data->is_object() && !body->contains("id");
        const Json& document = wrapped ? *data : *body;
        // Comes before fill, which shows the values that startFrom works out.
        self->form_.startFrom(document);
        const auto items = document.find("items");
        // A missing or malformed list becomes an empty one, so fill always gets lines here and
        // replaces what the editor held.
        const Json lines = items != document.end() && items->is_array() ? *items : Json::array();
        self->fill(self->form_.start(), &lines);
        // Read back from the model and not taken from the answer, so save compares two outputs of
        // the same method. Otherwise a mere difference in how the model writes a line would count
        // as an edit.
        self->startLines_ = self->lines_->model()->lines();
        // From here on save accepts a press; while loading or after a failure it returns at once.
        self->showing_ = Showing::form;
        self->states_->setCurrentIndex(2);
    }, this);
}

void SalesDocumentFormView::save() {
    if (saving_ || showing_ != Showing::form) return;  // one request per press
    // One snapshot serves both the check and the body.
    const auto v = values();
    QString refused;
    if (const auto error = form_.check(v, &refused)) {
        // Maps the refused key to its widget. A key not named here is a date key and finds its
        // button. For the rate, the comma expression first runs the field's own check and then
        // yields the field.
        QWidget* field = refused == QLatin1String("customer")        ? static_cast<QWidget*>(customerBox_)
                         : refused == QLatin1String("currency")      ? static_cast<QWidget*>(currency_)
                         : refused == QLatin1String("exchange_rate") ? (rate_->check(), static_cast<QWidget*>(rate_))
                         : refused == QLatin1String("payment_terms") ? static_cast<QWidget*>(terms_)
                                                                     : static_cast<QWidget*>(dateButton(refused));
        return FieldNeedsValue::refuse(field, *error);
    }
    const auto business = ListingContext::of(this).businessId();
    const Json lines = lines_->model()->lines();
    Json body;
    if (form_.isEdit()) {
        // The lines count as changed when they differ from those read back after loading; changing
        // one and then restoring it counts as no change.
        const auto update = form_.updateBody(business, v, lines, lines != startLines_);
        // Nothing changed: nothing is sent and the screen closes without a result.
        if (!update) return NavigationService::pop(this);
        body = *update;
    } else {
        body = form_.createBody(business, v, lines);
    }
    // Set before the request goes out, so a second press meanwhile is ignored; the answer releases
    // it, whether it succeeded or not.
    saving_ = true;
    save_->setBusy(true);
    const bool edit = form_.isEdit();
    const QString detail = form_.config().generic.detailPage;
    QPointer<SalesDocumentFormView> self(this);
    auto done = [self, edit, detail](const ApiResponse& r) {
        if (!self) return;  // closed meanwhile: no toast, nothing opened
        self->saving_ = false;
        self->save_->setBusy(false);
        // After a failure the form stays open with its values, and the user can press save again.
        if (!r.created()) return CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
        CommunicationServices::showSuccessToast(edit ? QStringLiteral("Updated") : QStringLiteral("Created"));
        // Only a new document opens its detail page afterwards; an edit just returns to the screen
        // below.
        const auto id = edit ? std::nullopt : GenericProcurementForm::createdId(r.data());
        // Looked up before the pop, while this form is still in the stack. The detail page is then
        // pushed from the page that has become the top.
        PageStack* stack = NavigationService::stackOf(self);
        // The result true tells the caller that something was saved, unlike the plain pop for an
        // unchanged edit.
        NavigationService::pop(self, true);
        if (id && stack && stack->top())
            NavigationService::push(stack->top(), PageFactory::create(detail, {{QStringLiteral("id"), qlonglong(*id)}}));
    };
    const auto kind = form_.config().generic.kind;
    // A create also passes createKey_, the same member at each press, so a retry after a failure
    // does not make up a key of its own.
    if (edit) DocumentCalls::update(kind, *form_.documentId(), body, done, this);
    else DocumentCalls::create(kind, body, createKey_, done, this);
}

}  // namespace app
