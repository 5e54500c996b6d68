/*
 * Builds a form page, reads a stored document into it when editing, and saves it. The constructor
 * lays out the bar and three stacked states; the derived class then adds its sections and calls
 * finish(), which adds the button and starts the read of an edit. That read runs load(), loaded()
 * and the derived fill(), then keeps body() as the baseline that save() compares with. The answer
 * to a save comes back through answered(), which closes the page on success. showing_ and the
 * index of states_ move together: 0 loading, 1 failed, 2 form.
 */
#include "procurement/invoices/sales_form_frame.h"

#include "procurement/widgets/form_states.h"

#include "widgets/listing_context.h"
#include "procurement/customers/procurement_customer_picker_view.h"
#include "procurement/models/document_calls.h"
#include "procurement/widgets/form_look.h"
#include "procurement/widgets/generic_procurement_form.h"
#include "procurement/widgets/generic_procurement_form_view.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "procurement/widgets/purchasing_parts.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/api_response.h"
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
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace procurement_form_look;

SalesFormFrame::SalesFormFrame(int kind, const QString& title, std::optional<int64_t> documentId,
                               std::function<QDate()> today, QWidget* parent)
    : QWidget(parent), kind_(kind), title_(title), documentId_(documentId), today_(std::move(today)) {
    setAutoFillBackground(true);
    // An empty std::function throws when called, and lastDate(), today() and askDay() call today_
    // without a check.
    if (!today_) today_ = [] { return QDate::currentDate(); };
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    BackBar::Options bar;
    bar.title = (isEditing() ? QStringLiteral("Edit ") : QStringLiteral("New ")) + title_;
    bar.showNotifications = true;
    bar_ = new BackBar(bar, this);
    outer->addWidget(bar_);
    const ProcurementFormStates st = addProcurementFormStates(this, outer, [this] { load(); });
    states_ = st.states;
    page_ = st.page;
    body_ = st.body;
    column_ = st.fields;
    // A create stays on the form state. An edit leaves it in finish(), not here, because fill()
    // and body() are pure virtual and the derived part does not exist yet.
    states_->setCurrentIndex(2);
}

QString SalesFormFrame::titleText() const { return bar_->titleLabel()->text(); }

// Reads the label itself, so it gives the placeholder while nothing is picked, and an empty string
// in a form without a customer section.
QString SalesFormFrame::customerText() const { return customer_.text ? customer_.text->text() : QString(); }

QDate SalesFormFrame::lastDate() const { return GenericProcurementForm::lastDate(today_()); }

// The arrow and the clear button both sit in the layout and showPicked() swaps them; the clear
// button starts hidden. The caller connects the clicks of both buttons. The children's object
// names derive from `name`, with "Text" and "Clear" appended.
SalesFormFrame::PickerBox SalesFormFrame::pickerBox(int glyph, const QString& placeholder, const char* name,
                                                    QWidget* parent) {
    PickerBox b;
    b.box = new QPushButton(parent);
    b.box->setObjectName(QLatin1String(name));
    b.box->setCursor(Qt::PointingHandCursor);
    b.box->setMinimumHeight(46);
    b.box->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid rgba(158,158,158,160); border-radius: 10px; text-align: left; }"));
    auto h = new QHBoxLayout(b.box);
    h->setContentsMargins(12, 6, 8, 6);
    h->addWidget(look::iconLabel(icons::Glyph(glyph), look::argb(look::kTextGrey), 20, b.box));
    b.text = look::text(placeholder, 11, 400, look::argb(look::kGrey), b.box);
    b.text->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
    // Names come from data; as plain text, any markup in them is shown literally instead of being
    // rendered.
    b.text->setTextFormat(Qt::PlainText);
    h->addWidget(b.text, 1);
    b.arrow = look::iconLabel(icons::Glyph::ArrowDown, look::argb(look::kTextGrey), 20, b.box);
    h->addWidget(b.arrow);
    b.clear = new QToolButton(b.box);
    b.clear->setObjectName(QLatin1String(name) + QStringLiteral("Clear"));
    b.clear->setIcon(icons::icon(icons::Glyph::Close, look::argb(look::kTextGrey), 16));
    b.clear->setAutoRaise(true);
    b.clear->setToolTip(QStringLiteral("Clear"));
    b.clear->setCursor(Qt::PointingHandCursor);
    b.clear->hide();
    h->addWidget(b.clear);
    return b;
}

// `linked` decides only between arrow and clear button, while the grey style depends on `text`
// being empty. A box whose clear pointer is null keeps its arrow whatever `linked` says.
void SalesFormFrame::showPicked(const PickerBox& b, const QString& placeholder, const QString& text, bool linked) {
    const bool empty = text.isEmpty();
    b.text->setText(empty ? placeholder : text);
    b.text->setStyleSheet(empty ? QStringLiteral("color: #9E9E9E;") : QString());
    if (b.clear) {
        b.clear->setVisible(linked);
        b.arrow->setVisible(!linked);
    }
}

void SalesFormFrame::addCustomerSection(std::function<void(const Json&)> picked) {
    column_->addWidget(sectionTitle(QStringLiteral("Customer"), body_));
    customer_ = pickerBox(int(icons::Glyph::Person), QStringLiteral("Select Customer"), "customerBox", body_);
    // The button itself stays hidden inside the box; the null pointer makes showPicked() leave the
    // arrow alone.
    customer_.clear = nullptr;  // a customer is changed, never removed
    column_->addWidget(customer_.box);
    // The picker can answer after this form is gone, so its callback holds a guarded pointer and
    // checks it again.
    QPointer<SalesFormFrame> self(this);
    connect(customer_.box, &QPushButton::clicked, this, [self, picked] {
        if (!self) return;
        ProcurementCustomerPickerView::pick(self, [self, picked](const ProcurementCustomer& c) {
            if (!self) return;
            // Set before `picked` runs, so that callback already finds the new customer in
            // customerId().
            self->setCustomer(c.id, c.name.value_or(QString()));
            if (picked) picked(c.toJson());
        });
    });
}

// Needs addCustomerSection() first, since the label is written without a check. With no id and no
// name the grey placeholder returns; a name without an id is still shown.
void SalesFormFrame::setCustomer(std::optional<int64_t> id, const QString& name) {
    customerId_ = id;
    customerName_ = name;
    // An edited document whose customer has no name shows an empty box.
    if (!id && name.isEmpty()) return showPicked(customer_, QStringLiteral("Select Customer"), QString(), false);
    customer_.text->setText(name);
    customer_.text->setStyleSheet(QString());
}

// loaded() and save() use lines_ without a null check, so a derived form must call this before
// finish().
LineItemEditor* SalesFormFrame::addLines(bool priced) {
    column_->addSpacing(8);
    lines_ = new LineItemEditor(priced, body_);
    column_->addWidget(lines_);
    return lines_;
}

QPlainTextEdit* SalesFormFrame::textBox(int lines, const char* name, QWidget* parent) {
    auto e = new QPlainTextEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setTabChangesFocus(true);
    // At a line spacing of 16 px, three lines give 3 * 16 + 18 = 66 px; longer text scrolls inside
    // the box.
    e->setFixedHeight(e->fontMetrics().lineSpacing() * lines + 18);
    e->setStyleSheet(outlined());
    return e;
}

void SalesFormFrame::addNotes() {
    column_->addSpacing(8);
    column_->addWidget(sectionTitle(QStringLiteral("Notes"), body_));
    notes_ = textBox(3, "internalNotes", body_);
    column_->addWidget(purchasing::labelled(QStringLiteral("Internal Notes"), notes_));
    customerNote_ = textBox(2, "customerNote", body_);
    column_->addWidget(purchasing::labelled(QStringLiteral("Customer Note"), customerNote_));
}

QPushButton* SalesFormFrame::dateButton(const char* name, QWidget* parent) {
    auto b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Draws only: the button does not remember the day, so the caller keeps it and calls this again
// after a change.
void SalesFormFrame::showDate(QPushButton* b, const std::optional<QDate>& day, const QString& empty) {
    b->setText(day ? GenericProcurementForm::dateText(*day) : empty);
    b->setStyleSheet(QStringLiteral("QPushButton { ") + outlined() + QStringLiteral(" text-align: left; ") +
                     (day ? QString() : QStringLiteral("color: #9E9E9E;")) + QStringLiteral(" }"));
}

void SalesFormFrame::askDay(const QString& question, const std::optional<QDate>& current,
                            std::function<void(const QDate&)> done) {
    GenericProcurementFormView::askDay(this, question, current.value_or(today_()), lastDate(), std::move(done));
}

// Must come after all sections: the stretch has to be the column's last entry to keep them at the
// top, and the answer to load() fills fields that must exist by then.
void SalesFormFrame::finish() {
    column_->addStretch(1);
    ProcurementFormStates st;
    st.page = page_;
    // The cast is unchecked and relies on page_ having a QVBoxLayout as its layout.
    st.pageColumn = static_cast<QVBoxLayout*>(page_->layout());
    save_ = addSaveFoot(st, isEditing(), [this] { save(); });
    if (isEditing()) load();
}

// Also the retry action of the failed state. A create has no id and returns at once, staying on
// the form.
void SalesFormFrame::load() {
    if (!documentId_) return;
    showing_ = Showing::loading;
    states_->setCurrentIndex(0);
    QPointer<SalesFormFrame> self(this);
    DocumentCalls::fetch(ProcurementDocType(kind_), *documentId_, [self](const AnswerReader& a) {
        // The pointer is only lent for this call; loaded() copies the document into stored_.
        if (self) self->loaded(a.ok() ? &a.value() : nullptr);
    }, this);
}

void SalesFormFrame::loaded(const Json* document) {
    if (!document) {
        showing_ = Showing::failed;
        states_->setCurrentIndex(1);
        return;
    }
    // A body that wraps the document under "data" is read the same.
    const auto data = document->find("data");
    // {"data": {"id": 5}} is unwrapped, but a document with its own top-level "id" is used whole
    // even if it has a "data" object.
    const bool wrapped = data != document->end() && data->is_object() && !document->contains("id");
    stored_ = wrapped ? *data : *document;
    fill(stored_);
    lines_->model()->setStoredLines(storedLines(stored_));
    // Taken from the filled form rather than the raw document, so trimming or reformatting by the
    // fields does not count as a change. It must follow fill(). ordered_json compares keys in
    // order, so body() has to add them in the same order every time.
    baseline_ = body(&stored_);
    showing_ = Showing::form;
    states_->setCurrentIndex(2);
}

void SalesFormFrame::save() {
    // The second test also blocks a save while an edit is loading or has failed, when there is no
    // current baseline to compare with.
    if (saving_ || showing_ != Showing::form) return;  // one request per press
    QWidget* refused = nullptr;
    if (const auto error = check(&refused)) return FieldNeedsValue::refuse(refused, *error);
    Json b = body(isEditing() ? &stored_ : nullptr);
    const LineItemsModel* model = lines_->model();
    if (isEditing()) {
        // An edit sends its lines only when they changed, and nothing at
        // all when nothing did (the screen closes without a result).
        if (b == baseline_ && !model->changed()) return NavigationService::pop(this);
        // Added after the comparison, because the baseline was taken without this step; the model
        // reports line changes separately.
        if (model->changed()) b["items"] = model->lines();
    } else if (model->count() > 0) {
        b["items"] = model->lines();
    }
    // Set before the request starts: if the answer came at once, setting it afterwards would leave
    // the form busy for good.
    saving_ = true;
    save_->setBusy(true);
    QPointer<SalesFormFrame> self(this);
    auto done = [self](const ApiResponse& r) {
        if (self) self->answered(r);
    };
    if (isEditing()) DocumentCalls::update(ProcurementDocType(kind_), *documentId_, b, done, this);
    else DocumentCalls::create(ProcurementDocType(kind_), b, createKey_, done, this);
}

// A failure only frees the button, so the input stays and can be sent again. created() is the
// success test for updates too.
void SalesFormFrame::answered(const ApiResponse& r) {
    saving_ = false;
    save_->setBusy(false);
    if (!r.created()) return CommunicationServices::showErrorToast(DocumentCalls::failureText(r));
    const bool edit = isEditing();
    CommunicationServices::showSuccessToast(edit ? QStringLiteral("Updated") : QStringLiteral("Created"));
    const auto id = edit ? std::nullopt : GenericProcurementForm::createdId(r.data());
    // The stack and the detail page are read before pop(), which takes this page off the stack;
    // nothing after it touches the form's members.
    PageStack* stack = NavigationService::stackOf(this);
    const QString detail = detailPage();
    NavigationService::pop(this, true);
    // After the pop, top() is the page that was below the form. An edit, or a create whose answer
    // holds no id, just closes.
    if (id && stack && stack->top())
        NavigationService::push(stack->top(), PageFactory::create(detail, {{QStringLiteral("id"), qlonglong(*id)}}));
}

}  // namespace app
