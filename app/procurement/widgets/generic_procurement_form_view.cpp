/*
 * Builds the widgets of a create-or-edit form from a configuration and moves values between them
 * and the form logic in `form_`. An edit runs build, load and fill in that order: the fetched
 * document goes into `form_` and the line model, then from `form_.start()` into the widgets.
 * Saving goes the other way: `values()` gathers the input, `check` may refuse it, and a create or
 * update body is sent. Customer, currency and dates live in members that the callbacks update,
 * while text is read from the widgets when needed. Callbacks that may outlive the view hold it
 * through a QPointer.
 */
#include "procurement/widgets/generic_procurement_form_view.h"

#include "widgets/amount_field.h"
#include "widgets/listing_context.h"
#include "currency/ui/currency_selector_widget.h"
#include "procurement/widgets/customer_pick.h"
#include "procurement/models/document_calls.h"
#include "procurement/widgets/form_look.h"
#include "procurement/widgets/form_states.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "widgets/field_needs_value.h"
#include "widgets/back_bar.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "widgets/loading_widget.h"
#include "widgets/proceed_button.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

namespace generic_procurement_form_view_cpp {

// Wraps an input under a small grey caption. The input moves under the wrapper, so it is shown,
// hidden and deleted with it, whatever parent it was created with; callers place the returned
// wrapper in their layout, not the input.
QWidget* labelledInput(const QString& label, QWidget* input, QWidget* parent) {
    auto w = new QWidget(parent);
    auto v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(look::text(label, 10, 400, look::argb(look::kTextGrey), w));
    input->setParent(w);
    v->addWidget(input);
    return w;
}

// The height is fixed from the font: line spacing times `lines`, plus 18 pixels for frame and
// margins. With a spacing of 16, three lines give 66 pixels; longer text scrolls inside the box.
// Tab leaves the box instead of typing a tab.
QPlainTextEdit* formTextBox(int lines, QWidget* parent) {
    auto e = new QPlainTextEdit(parent);
    e->setTabChangesFocus(true);
    e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 18);
    e->setStyleSheet(procurement_form_look::outlined());
    return e;
}

// The date picker: a month calendar limited to the form's range.
QWidget* dateDialog(const QDate& initial, const QDate& first, const QDate& last) {
    // Has no parent here; askDate hands it to the dialog service. It closes in one of three ways,
    // each through a pop: Cancel carries no value, while OK and an activated day carry a QDate.
    // askDate tells them apart by the type of the answer.
    auto d = new QWidget;
    d->setObjectName(QStringLiteral("formDateDialog"));
    d->setAutoFillBackground(true);
    auto v = new QVBoxLayout(d);
    v->setContentsMargins(16, 16, 16, 12);
    auto calendar = new QCalendarWidget(d);
    calendar->setObjectName(QStringLiteral("formCalendar"));
    // The range comes before the selection, because the calendar accepts a selected date only
    // within its current range.
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    v->addWidget(calendar);
    auto row = new QHBoxLayout;
    row->addStretch(1);
    auto cancel = new QPushButton(QStringLiteral("Cancel"), d);
    cancel->setFlat(true);
    auto ok = new QPushButton(QStringLiteral("OK"), d);
    ok->setObjectName(QStringLiteral("formDateOk"));
    row->addWidget(cancel);
    row->addWidget(ok);
    v->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { NavigationService::pop(d); });
    QObject::connect(ok, &QPushButton::clicked, d, [d, calendar] { NavigationService::pop(d, calendar->selectedDate()); });
    // Activating a day, by double click or Enter, answers at once with that day, without OK.
    QObject::connect(calendar, &QCalendarWidget::activated, d, [d](const QDate& date) { NavigationService::pop(d, date); });
    return d;
}

}  // namespace generic_procurement_form_view_cpp

using namespace generic_procurement_form_view_cpp;
using namespace procurement_form_look;

// The order matters: `today_` gets its fallback before a picker can call it, and build() creates
// the widgets that load() switches and fills. `config` has been moved from, so later code reads
// `form_.config()`.
GenericProcurementFormView::GenericProcurementFormView(GenericProcurementForm::Config config, QWidget* parent,
                                                       std::function<QDate()> today)
    : QWidget(parent), form_(std::move(config)), today_(std::move(today)) {
    setObjectName(QStringLiteral("genericProcurementFormView"));
    setAutoFillBackground(true);
    if (!today_) today_ = [] { return QDate::currentDate(); };
    build();
    if (form_.isEdit()) load();
}

QString GenericProcurementFormView::titleText() const { return bar_->titleLabel()->text(); }

// Worked out anew on each call, so the limit moves on if the screen stays open past midnight. With
// today at 2024-02-29 the last date is 2034-02-28, as addYears falls back to a day that exists.
QDate GenericProcurementFormView::lastDate() const { return GenericProcurementForm::lastDate(today_()); }

// Null for an unknown key and also for a text field's key, whose widget isn't a button; showDate
// relies on that to do nothing.
QPushButton* GenericProcurementFormView::dateButton(const QString& key) const {
    return qobject_cast<QPushButton*>(inputs_.value(key));
}

// Runs once, from the constructor. Later code assumes that the customer box, lines, notes and save
// button exist after it; only the currency widgets depend on the configuration.
void GenericProcurementFormView::build() {
    const auto& c = form_.config();
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = (form_.isEdit() ? QStringLiteral("Edit ") : QStringLiteral("New ")) + c.title;
    bar.showNotifications = true;
    bar_ = new BackBar(bar, this);
    column->addWidget(bar_);

    // The returned stack has three pages, addressed by index throughout this class: 0 while
    // loading, 1 after a failed load, 2 for the form. The callback lets the stack's pages start
    // the load again.
    const ProcurementFormStates st = addProcurementFormStates(this, column, [this] { load(); });
    states_ = st.states;
    failedText_ = st.failedText;
    QWidget* body = st.body;
    QVBoxLayout* f = st.fields;

    // Customer
    f->addWidget(sectionTitle(QStringLiteral("Customer"), body));
    customerBox_ = new QPushButton(body);
    customerBox_->setObjectName(QStringLiteral("customerBox"));
    customerBox_->setCursor(Qt::PointingHandCursor);
    customerBox_->setMinimumHeight(46);
    customerBox_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid rgba(158,158,158,160); border-radius: 10px; text-align: left; }"));
    auto cb = new QHBoxLayout(customerBox_);
    cb->setContentsMargins(12, 6, 12, 6);
    cb->addWidget(look::iconLabel(icons::Glyph::Person, look::argb(look::kTextGrey), 20, customerBox_));
    customerText_ = look::text(QStringLiteral("Select Customer"), 11, 400, look::argb(look::kGrey), customerBox_);
    customerText_->setObjectName(QStringLiteral("customerName"));
    customerText_->setTextFormat(Qt::PlainText);
    cb->addWidget(customerText_, 1);
    cb->addWidget(look::iconLabel(icons::Glyph::ArrowDown, look::argb(look::kTextGrey), 20, customerBox_));
    connect(customerBox_, &QPushButton::clicked, this, &GenericProcurementFormView::pickCustomer);
    f->addWidget(customerBox_);

    // The kind's fields
    if (!c.fields.isEmpty()) {
        f->addSpacing(8);
        f->addWidget(sectionTitle(QStringLiteral("Details"), body));
        for (const GenericFormField& field : c.fields) {
            QWidget* input = nullptr;
            if (field.isDate) {
                auto b = new QPushButton(QStringLiteral("Select"), body);
                b->setMinimumHeight(40);
                b->setCursor(Qt::PointingHandCursor);
                b->setStyleSheet(QStringLiteral("QPushButton { ") + outlined() + QStringLiteral(" text-align: left; color: #9E9E9E; }"));
                // The click handler keeps its own copy of the key, since it runs long after this
                // loop has ended.
                const QString key = field.key;
                connect(b, &QPushButton::clicked, this, [this, key] { pickDate(key); });
                input = b;
            } else if (field.isMultiline) {
                input = formTextBox(3, body);
            } else {
                auto e = new QLineEdit(body);
                e->setMinimumHeight(40);
                e->setStyleSheet(outlined());
                input = e;
            }
            input->setObjectName(QStringLiteral("formField_") + field.key);
            // Stores the bare input, not its captioned wrapper: values(), fill() and dateButton()
            // cast this pointer to find out which sort of field it is.
            inputs_.insert(field.key, input);
            f->addWidget(labelledInput(field.label, input, body));
            f->addSpacing(4);
        }
    }

    // Currency and exchange rate
    if (c.hasCurrency) {
        // Without a currency row, `currencyRow_`, `currency_` and `rate_` stay null, which is why
        // values() and fill() test them before use.
        currencyRow_ = new QWidget(body);
        currencyRow_->setObjectName(QStringLiteral("currencyRow"));
        auto h = new QHBoxLayout(currencyRow_);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        // The selector starts empty and reports a choice through the callback; `currencyText_` is
        // what values() reads, not the selector itself.
        currency_ = new CurrencySelectorWidget(std::nullopt, [this](const QString& code) { currencyText_ = code; }, currencyRow_);
        currency_->setObjectName(QStringLiteral("formCurrency"));
        // The selector labels itself "Currency".
        procurement_form_look::fieldLabelLook(currency_->label());
        h->addWidget(currency_, 1, Qt::AlignTop);
        rate_ = new AmountField(GenericProcurementForm::rateRules(), currencyRow_);
        rate_->setObjectName(QStringLiteral("exchangeRate"));
        rate_->setMinimumHeight(40);
        rate_->setStyleSheet(outlined());
        auto rateBox = new QWidget(currencyRow_);
        auto rateColumn = new QVBoxLayout(rateBox);
        rateColumn->setContentsMargins(0, 0, 0, 0);
        rateColumn->setSpacing(2);
        rateColumn->addWidget(labelledInput(QStringLiteral("Exchange Rate"), rate_, rateBox));
        rateColumn->addWidget(rate_->sentenceLabel(rateBox));
        h->addWidget(rateBox, 1, Qt::AlignTop);
        f->addSpacing(4);
        f->addWidget(currencyRow_);
    }

    // Lines
    f->addSpacing(8);
    lines_ = new LineItemEditor(c.hasCurrency, body);
    f->addWidget(lines_);

    // Notes
    f->addSpacing(8);
    f->addWidget(sectionTitle(QStringLiteral("Notes"), body));
    notes_ = formTextBox(3, body);
    notes_->setObjectName(QStringLiteral("internalNotes"));
    f->addWidget(labelledInput(QStringLiteral("Internal Notes"), notes_, body));
    customerNote_ = formTextBox(2, body);
    customerNote_->setObjectName(QStringLiteral("customerNote"));
    f->addWidget(labelledInput(QStringLiteral("Customer Note"), customerNote_, body));
    f->addStretch(1);
    save_ = addSaveFoot(st, form_.isEdit(), [this] { save(); });
    // A create shows the form from here on. For an edit the constructor calls load() next, which
    // switches to the loading page.
    states_->setCurrentIndex(2);
}

// The single place that changes the customer, used by both the picker and fill(), so the members
// and the box's text stay in step. The grey placeholder appears only when id and name are both
// absent; a name without an id is still shown.
void GenericProcurementFormView::setCustomer(std::optional<int64_t> id, const QString& name) {
    customerId_ = id;
    customerName_ = name;
    const bool none = !id && name.isEmpty();
    customerText_->setText(none ? QStringLiteral("Select Customer") : name);
    customerText_->setStyleSheet(none ? QStringLiteral("color: #9E9E9E;") : QString());
}

// The pick may be answered after this view is gone, so the callback checks the pointer first. A
// customer without a name is kept with an empty one.
void GenericProcurementFormView::pickCustomer() {
    QPointer<GenericProcurementFormView> self(this);
    pickProcurementCustomer(this, [self](const ProcurementCustomer& c) {
        if (self) self->setCustomer(c.id, c.name.value_or(QString()));
    });
}

// Redraws one date button from `dates_`, so change the map before calling this. The whole style
// sheet is rebuilt because setStyleSheet replaces the former one; leaving the colour out is what
// removes the placeholder grey.
void GenericProcurementFormView::showDate(const QString& key) {
    auto b = dateButton(key);
    if (!b) return;
    const bool set = dates_.contains(key);
    b->setText(set ? GenericProcurementForm::dateText(dates_.value(key)) : QStringLiteral("Select"));
    b->setStyleSheet(QStringLiteral("QPushButton { ") + outlined() + QStringLiteral(" text-align: left; ") +
                     (set ? QString() : QStringLiteral("color: #9E9E9E;")) + QStringLiteral(" }"));
}

// Opens on the date already chosen, or on today when there is none. `dates_` changes only once a
// day is chosen, so leaving the picker keeps the earlier state.
void GenericProcurementFormView::pickDate(const QString& key) {
    QPointer<GenericProcurementFormView> self(this);
    askDate(this, key, dates_.value(key, today_()), firstDate(), lastDate(), [self, key](const QDate& d) {
        if (!self) return;
        self->dates_.insert(key, d);
        self->showDate(key);
    });
}

void GenericProcurementFormView::askDate(QWidget* context, const QString& key, QDate initial, QDate first, QDate last,
                                         std::function<void(const QDate&)> chosen) {
    // Needs `first` no later than `last`, as std::clamp does. An initial 2018-05-04 with a first
    // day of 2020-01-01 opens on 2020-01-01; the caller's own date isn't altered by this.
    initial = std::clamp(initial, first, last);
    QPointer<QWidget> self(context);
    DialogService::ask(
        context, {QStringLiteral("date"), key, GenericProcurementForm::dateText(initial)},
        [self, initial, first, last](DialogService::Completion answer) {
            // Both ways of not showing the dialog, a context that is gone and a showDialog that
            // returns false, still answer with an empty value, so the question doesn't stay open.
            if (!self) return answer(QVariant());
            if (!DialogService::showDialog(self, dateDialog(initial, first, last), answer)) answer(QVariant());
        },
        [self, first, last, chosen = std::move(chosen)](const QVariant& answer) {
            // An empty answer, such as the one after Cancel, isn't a QDate and ends here without
            // calling `chosen`.
            if (!self || answer.typeId() != QMetaType::QDate) return;
            const QDate d = answer.toDate();
            if (!d.isValid() || d < first || d > last) return;  // outside the picker's range
            chosen(d);
        });
}

// For callers with a single question and no field key: `question` takes the key's place in
// askDate. An empty `done` is allowed and the chosen day is then dropped.
void GenericProcurementFormView::askDay(QWidget* context, const QString& question, const QDate& initial,
                                        const QDate& last, std::function<void(const QDate&)> done) {
    askDate(context, question, initial, GenericProcurementForm::firstDate(), last,
            [done = std::move(done)](const QDate& d) {
                if (done) done(d);
            });
}

// A snapshot of what the form holds now. Dates are skipped in the loop because their buttons show
// only formatted text or "Select"; the real values are in `dates_`, where a missing key means no
// date. Without a currency row the rate stays empty.
GenericProcurementForm::Values GenericProcurementFormView::values() const {
    GenericProcurementForm::Values v;
    v.customerId = customerId_;
    v.customerName = customerName_;
    v.currency = currencyText_;
    if (rate_) v.exchangeRate = rate_->text();
    v.notes = notes_->toPlainText();
    v.customerNote = customerNote_->toPlainText();
    for (const GenericFormField& f : form_.config().fields) {
        if (f.isDate) continue;
        QWidget* w = inputs_.value(f.key);
        if (auto e = qobject_cast<QLineEdit*>(w)) v.texts.insert(f.key, e->text());
        else if (auto e = qobject_cast<QPlainTextEdit*>(w)) v.texts.insert(f.key, e->toPlainText());
    }
    v.dates = dates_;
    return v;
}

// Does nothing for a create, which also makes the later dereference of `documentId` valid. While
// `showing_` isn't `form`, save() refuses to run, so a half-loaded or failed edit can't be sent.
void GenericProcurementFormView::load() {
    if (!form_.isEdit()) return;
    showing_ = Showing::loading;
    states_->setCurrentIndex(0);
    QPointer<GenericProcurementFormView> self(this);
    DocumentCalls::fetch(form_.config().kind, *form_.config().documentId, [self](const AnswerReader& a) {
        if (!self) return;
        const nlohmann::ordered_json* body = a.ok() ? &a.value() : nullptr;
        if (!body) {
            self->showing_ = Showing::failed;
            self->states_->setCurrentIndex(1);
            return;
        }
        // A body that wraps the document under "data" is read the same.
        const auto data = body->find("data");
        // A top-level "id" marks the body as the document itself. {"data": {"id": 7}} is
        // unwrapped, while {"id": 7, "data": {}} is read as it stands.
        const bool wrapped = data != body->end() && data->is_object() && !body->contains("id");
        const nlohmann::ordered_json& document = wrapped ? *data : *body;
        // startFrom comes before fill(), which reads only `form_.start()`. The same starting
        // values later serve save() when it looks for changes.
        self->form_.startFrom(document);
        const auto items = document.find("items");
        // A document without "items" loads as an empty list. The lines go in as stored ones, the
        // state that `changed()` is asked about when saving.
        self->lines_->model()->setStoredLines(items != document.end() ? *items : nlohmann::ordered_json::array());
        self->fill();
        self->showing_ = Showing::form;
        self->states_->setCurrentIndex(2);
    }, this);
}

// The form shows the stored values it starts from.
void GenericProcurementFormView::fill() {
    // Overwrites whatever the widgets held, so a repeated load drops earlier typing.
    const auto& s = form_.start();
    setCustomer(s.customerId, s.customerName);
    if (currency_) {
        currencyText_ = s.currency;
        currency_->setValue(s.currency.isEmpty() ? std::nullopt : std::optional<QString>(s.currency));
        // Set again because setValue may run the selector's callback, which writes to
        // `currencyText_`; the stored code must be the one that remains.
        currencyText_ = s.currency;
    }
    if (rate_) rate_->setText(s.exchangeRate);
    notes_->setPlainText(s.notes);
    customerNote_->setPlainText(s.customerNote);
    for (const GenericFormField& f : form_.config().fields) {
        if (f.isDate) continue;
        QWidget* w = inputs_.value(f.key);
        if (auto e = qobject_cast<QLineEdit*>(w)) e->setText(s.texts.value(f.key));
        else if (auto e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(s.texts.value(f.key));
    }
    // The map is replaced as a whole before the buttons are redrawn, so a date missing from the
    // document shows "Select" again.
    dates_ = s.dates;
    for (const GenericFormField& f : form_.config().fields)
        if (f.isDate) showDate(f.key);
}

void GenericProcurementFormView::save() {
    if (saving_ || showing_ != Showing::form) return;  // one request per press
    const auto v = values();
    // The stored rate is passed as the one shown, so an edit that leaves it untouched isn't
    // refused for it. For a create that starting rate is empty.
    if (const auto error = GenericProcurementForm::check(v, form_.config().hasCurrency, form_.start().exchangeRate)) {
        rate_->check();
        return FieldNeedsValue::refuse(rate_, *error);
    }
    const auto business = ListingContext::of(this).businessId();
    const LineItemsModel* model = lines_->model();
    nlohmann::ordered_json body;
    if (form_.isEdit()) {
        const auto update = form_.updateBody(business, v, model->lines(), model->changed());
        // Nothing changed: nothing is sent and the screen closes without a result.
        if (!update) return NavigationService::pop(this);
        body = *update;
    } else {
        body = form_.createBody(business, v, model->lines());
    }
    // Set before the request goes out, so a second press returns at the top of save(). The answer
    // clears it on success and failure alike, and after a failure the form stays open with its
    // input for another try.
    saving_ = true;
    save_->setBusy(true);
    const bool edit = form_.isEdit();
    const QString detail = form_.config().detailPage;
    QPointer<GenericProcurementFormView> self(this);
    // `edit` and `detail` are captured by value, so opening the next page doesn't read from this
    // view after it has been popped.
    auto done = [self, edit, detail](const ApiResponse& r) {
        if (!self) return;
        self->saving_ = false;
        self->save_->setBusy(false);
        if (!r.created()) return CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
        CommunicationServices::showSuccessToast(edit ? QStringLiteral("Updated") : QStringLiteral("Created"));
        const auto id = edit ? std::nullopt : GenericProcurementForm::createdId(r.data());
        // The stack is looked up before the pop, while this view is still on it.
        PageStack* stack = NavigationService::stackOf(self);
        NavigationService::pop(self, true);
        // Only a create with a readable id and a configured detail page goes further. With id 42,
        // the page now on top after the pop gets the detail page pushed over it, opened with "id"
        // 42.
        if (id && stack && !detail.isEmpty() && stack->top())
            NavigationService::push(stack->top(), PageFactory::create(detail, {{QStringLiteral("id"), qlonglong(*id)}}));
    };
    const auto kind = form_.config().kind;
    // A create also passes `createKey_`, a member rather than a local, so pressing save again
    // after a failure uses the same key object. An update is addressed by its document id and
    // takes no key.
    if (edit) DocumentCalls::update(kind, *form_.config().documentId, body, done, this);
    else DocumentCalls::create(kind, body, createKey_, done, this);
}

}  // namespace app
