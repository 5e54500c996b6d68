/*
 * Supplies the shared parts of purchasing forms: a date field, a box that opens a picker, the
 * supplier box built on it, and helpers that assemble the page. The pickers answer later through
 * callbacks, which first check that the field still exists. Only a user's pick reaches the owner's
 * callback; setDay and setValue just change what is shown. For a page, scrollingForm comes first,
 * because internalNotes and saveFoot add to the layouts it returns.
 */
#include "procurement/widgets/purchasing_form_rows.h"

#include "widgets/listing_context.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/purchasing_parts.h"
#include "widgets/details_look.h"
#include "widgets/date_time_pickers.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "suppliers/supplier_model.h"
#include "theming/icons.h"

#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

PurchasingDateField::PurchasingDateField(const QString& label, const QString& key, QWidget* below, QWidget* parent)
    : QWidget(parent), button_(new QPushButton(this)) {
    // The picker's title is the label without its "required" mark.
    title_ = label.endsWith(QLatin1String(" *")) ? label.chopped(2) : label;
    auto v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(look::text(label, 9, 500, look::argb(look::kTextGrey), this));
    button_->setObjectName(key);
    button_->setMinimumHeight(36);
    v->addWidget(button_);
    if (below) {
        // The field takes over the extra widget, which is then destroyed along with it.
        below->setParent(this);
        v->addWidget(below);
    }
    connect(button_, &QPushButton::clicked, this, &PurchasingDateField::pick);
    // Draws the empty state directly, because setDay with no day would find nothing changed and
    // return.
    purchasing::showDay(button_, day_);
}

void PurchasingDateField::setDay(const std::optional<QDate>& day) {
    // An invalid date counts as no date, so day_ holds either a valid day or nothing.
    const std::optional<QDate> next = day && day->isValid() ? day : std::nullopt;
    // A line's card asks again on every keystroke: the style is set only
    // when the day changes.
    if (next == day_) return;
    day_ = next;
    purchasing::showDay(button_, day_);
}

void PurchasingDateField::pick() {
    QPointer<PurchasingDateField> self(this);
    // Opens at the current day of the field, or today if it has none.
    askDate(this, title_, day_.value_or(QDate::currentDate()), QDate(2020, 1, 1), purchasing::lastPickableDay(),
                     [self](std::optional<QDate> d) {
                         // A dismissed picker gives no date, and the field then keeps the day it
                         // had.
                         if (!self || !d || !d->isValid()) return;
                         self->setDay(d);
                         // Runs after setDay, so the owner already finds the new day in the field.
                         // It also runs when the same day is picked again.
                         if (self->picked_) self->picked_(*d);
                     });
}

// A box that is not pickable loses the hand cursor, keyboard focus and arrow, but remains an
// enabled button that emits clicked. Whoever connects to it must check pickable, as SupplierRow
// does.
PurchasingPickBox::PurchasingPickBox(const QString& objectName, icons::Glyph glyph, const QString& placeholder,
                                     bool pickable, QWidget* parent)
    : QPushButton(parent), placeholder_(placeholder) {
    setObjectName(objectName);
    setMinimumHeight(44);
    setCursor(pickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(pickable ? Qt::StrongFocus : Qt::NoFocus);
    setStyleSheet(QStringLiteral("QPushButton#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }").arg(objectName));
    auto h = new QHBoxLayout(this);
    h->setContentsMargins(12, 8, 12, 8);
    h->setSpacing(10);
    h->addWidget(look::iconLabel(glyph, look::argb(look::kTextGrey), 20, this));
    name_ = new QLabel(this);
    name_->setObjectName(objectName + QStringLiteral("Name"));
    // Names are shown as written, even if they contain something that looks like markup.
    name_->setTextFormat(Qt::PlainText);
    h->addWidget(name_, 1);
    if (pickable) h->addWidget(look::iconLabel(icons::Glyph::ArrowDown, look::argb(look::kTextGrey), 16, this));
    setValue(QString());
}

void PurchasingPickBox::setValue(const QString& name) {
    name_->setText(name.isEmpty() ? placeholder_ : name);
    name_->setStyleSheet(name.isEmpty() ? QStringLiteral("color: #9e9e9e;") : QStringLiteral("font-weight: 600;"));
    // The button's own text is empty, as the name sits in a child label, so screen readers need it
    // set here.
    setAccessibleName(name_->text());
}

QString PurchasingPickBox::shownText() const { return name_->text(); }

SupplierRow::SupplierRow(bool pickable, QWidget* parent)
    : PurchasingPickBox(QStringLiteral("supplierBox"), icons::Glyph::Truck, QStringLiteral("Select Supplier"), pickable, parent),
      pickable_(pickable) {
    if (pickable) connect(this, &QPushButton::clicked, this, &SupplierRow::pick);
}

void SupplierRow::pick() {
    if (!pickable_) return;
    // Without a current business the picker is opened with id 0.
    const int64_t business = ListingContext::of(this).businessId().value_or(0);
    QWidget* picker = PageFactory::create(pages::kSelectSupplierView, {{QStringLiteral("businessId"), qlonglong(business)}});
    if (!picker) return;
    QPointer<SupplierRow> self(this);
    // A result that is not a supplier is ignored. The box does not show the pick by itself; the
    // owner's callback has to call setValue.
    NavigationService::push(this, picker, [self](const QVariant& r) {
        if (self && self->chosen_ && r.canConvert<SupplierModel>()) self->chosen_(r.value<SupplierModel>());
    });
}

namespace purchasing {

// Returns three handles: column is the owner's outer layout, page the scrolled widget, and fields
// the layout inside it. The owner should not have a layout yet, as Qt refuses a second one.
FormPage scrollingForm(QWidget* owner, const QString& title, bool notifications) {
    FormPage f;
    f.column = new QVBoxLayout(owner);
    f.column->setContentsMargins(0, 0, 0, 0);
    f.column->setSpacing(0);
    BackBar::Options bar;
    bar.title = title;
    bar.showNotifications = notifications;
    f.column->addWidget(new BackBar(bar, owner));
    auto scroll = new QScrollArea(owner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    f.page = new QWidget(scroll);
    f.fields = new QVBoxLayout(f.page);
    f.fields->setContentsMargins(16, 16, 16, 16);
    f.fields->setSpacing(10);
    scroll->setWidget(f.page);
    // The scroll area takes all spare height, so a foot added to column later stays below it.
    f.column->addWidget(scroll, 1);
    return f;
}

// The editor belongs to page but is in no layout yet; the caller has to add it.
LineItemEditor* lineEditor(bool priced, QWidget* page) {
    auto lines = new LineItemEditor(priced, page);
    lines->setTextHints(QStringLiteral("e.g. Medical Supplies"), QStringLiteral("e.g. Deliver by end of month"));
    lines->productButton()->setText(QStringLiteral("Add Product"));
    return lines;
}

QPlainTextEdit* internalNotes(const FormPage& form) {
    form.fields->addWidget(sectionTitle(QStringLiteral("Notes"), form.page));
    auto notes = new QPlainTextEdit(form.page);
    notes->setObjectName(QStringLiteral("notes"));
    notes->setPlaceholderText(QStringLiteral("Internal Notes"));
    // Three text lines in the field's font plus 18; a line spacing of 16 gives a height of 66.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 3 + 18);
    form.fields->addWidget(labelled(QStringLiteral("Internal Notes"), notes));
    // The stretch closes the form, so call this after the other fields are added; later ones would
    // land below the gap.
    form.fields->addStretch(1);
    return notes;
}

// The button goes into column, not fields, so it stays in view while the form scrolls. The editing
// flag changes only its label; save runs in both cases.
ProceedButton* saveFoot(QWidget* owner, const FormPage& form, bool editing, const QString& name, std::function<void()> save) {
    ProceedButton::Options o;
    o.label = editing ? QStringLiteral("Update") : QStringLiteral("Save Draft");
    o.onTap = std::move(save);
    auto button = new ProceedButton(o, owner);
    button->setObjectName(name);
    auto foot = new QHBoxLayout;
    foot->setContentsMargins(16, 8, 16, 12);
    foot->addWidget(button);
    form.column->addLayout(foot);
    return button;
}

}  // namespace purchasing
}  // namespace app
