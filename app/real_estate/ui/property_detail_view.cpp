/*
 * Loads one property by its id and shows it as a header card above a list of unit cards.
 * _fetchProperty() sets loading_, error_ and property_, and rebuild() swaps the body for the one
 * that fits them. The forms for editing the property and for adding or editing a unit go through
 * openUnit(), which fetches again when a form closes with true. Deletion asks first, then sends
 * the request and closes the screen on success. Callbacks hold a QPointer to the view, since a
 * reply or an answer may come after it is gone.
 */
#include "real_estate/ui/property_detail_view.h"

#include "widgets/floating_buttons.h"
#include "real_estate/ui/add_edit_property_view.h"
#include "real_estate/ui/add_edit_unit_view.h"
#include "real_estate/ui/real_estate_ui_kit.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "widgets/loading_widget.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace real_estate;

namespace {

// A missing status compares unequal to both texts, so it ends up grey like an unknown one.
QColor pdUnitColour(const std::optional<QString>& status) {
    if (status == QStringLiteral("occupied")) return toneColor(Tone::green);
    if (status == QStringLiteral("vacant")) return toneColor(Tone::orange);
    return toneColor(Tone::grey);
}

QToolButton* pdBarButton(icons::Glyph glyph, const QColor& colour, const QString& name, QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(icons::icon(glyph, colour, 22));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

PropertyDetailView::PropertyDetailView(int64_t propertyId, QWidget* parent)
    : QWidget(parent), id_(propertyId), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("propertyDetailView"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Made without a parent and handed to the bar as its trailing item further down. The pointer
    // is kept because rebuild() shows and hides both buttons through it.
    barActions_ = new QWidget;
    auto actions = new QHBoxLayout(barActions_);
    actions->setContentsMargins(0, 0, 0, 0);
    auto edit = pdBarButton(icons::Glyph::Edit, QColor(0x42, 0x42, 0x42), QStringLiteral("editPropertyButton"), barActions_);
    auto del = pdBarButton(icons::Glyph::Delete, toneColor(Tone::red), QStringLiteral("deletePropertyButton"), barActions_);
    connect(edit, &QToolButton::clicked, this, &PropertyDetailView::_navigateToEdit);
    connect(del, &QToolButton::clicked, this, &PropertyDetailView::_deleteProperty);
    actions->addWidget(edit);
    actions->addWidget(del);
    // Hidden until a property has loaded, as there is nothing to edit before that.
    barActions_->hide();
    BackBar::Options bar;
    bar.title = QStringLiteral("Property Details");
    bar.showNotifications = true;
    bar.trailing = barActions_;
    column_->addWidget(new BackBar(bar, this));
    fabs_ = new FloatingButtonColumn(this);
    QPointer<PropertyDetailView> self(this);
    fabs_->add(QStringLiteral("addUnitButton"), QStringLiteral("Add Unit"), icons::Glyph::Plus, toneColor(Tone::green),
               [self] { if (self) self->_navigateToAddUnit(); });
    fabs_->hide();
    // Must stay last: _fetchProperty() calls rebuild() before it returns, and that uses column_,
    // barActions_ and fabs_.
    _fetchProperty();
}

// Shows the loading state at once and fills in the result when the reply comes. property_ is left
// alone meanwhile, so after a first success the edit, delete and add buttons stay visible during a
// reload and after a failed one.
void PropertyDetailView::_fetchProperty() {
    loading_ = true;
    error_.reset();
    rebuild();
    // Numbers this request so that only the newest reply counts. If fetch 1 is still running when
    // fetch 2 starts, generation_ is 2, and the reply carrying 1 is dropped whether it arrives
    // before or after the other.
    const quint64 mine = ++generation_;
    QPointer<PropertyDetailView> self(this);
    ApiService(this).get(QStringLiteral("properties/") + QString::number(id_), [self, mine](const ApiResponse& r) {
        if (!self || mine != self->generation_) return;
        self->loading_ = false;
        // A reply can arrive properly and still report failure in its body, so all three checks
        // must pass before the data is parsed.
        if (r.succeeded() && r.hasData() && !r.saysSuccessFalse()) {
            QString why;
            if (auto p = PropertyModel::fromJson(r.data(), &why)) self->property_ = std::move(*p);
            else self->error_ = QStringLiteral("Failed to load property");
        } else {
            self->error_ = r.messageToShow(QStringLiteral("Failed to load property"));
        }
        self->rebuild();
    });
}

// Replaces the whole body on each change of state. Loading wins over an error, and an error wins
// over an older property_ that is still held. The last branch is reached only after a successful
// parse, so the builders it calls may dereference property_.
void PropertyDetailView::rebuild() {
    // Deleted later, not at once: the callback given to the error view leads back here through
    // _fetchProperty(), so the old body may still be handling its own click.
    if (body_) body_->deleteLater();
    // The actions follow a property having been loaded once.
    barActions_->setVisible(property_.has_value());
    fabs_->setVisible(property_.has_value());
    if (loading_) {
        body_ = new LoadingWidget(this);
    } else if (error_) {
        body_ = errorView(*error_, [this] { _fetchProperty(); }, this);
    } else {
        auto scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto inner = new QWidget;
        inner->setObjectName(QStringLiteral("propertyBody"));
        auto c = new QVBoxLayout(inner);
        // The wide bottom margin lets the last unit card scroll clear of the floating button.
        c->setContentsMargins(16, 16, 16, 96);
        c->setSpacing(0);
        c->addWidget(_buildPropertyHeader(inner));
        c->addSpacing(20);
        c->addWidget(_buildUnitsSection(inner));
        // Keeps the content at the top when it is shorter than the viewport.
        c->addStretch(1);
        // The scroll area takes ownership of inner, which was created without a parent. Its layout
        // is already in place, as setWidget() requires.
        scroll->setWidget(inner);
        body_ = scroll;
    }
    column_->addWidget(body_, 1);
    // A newly created child lies on top of its older siblings, so without this the new body would
    // cover the floating button.
    fabs_->raise();
    fabs_->place();
}

// Needs a loaded property_. The reference p is used only while the card is being built; nothing
// keeps it afterwards.
QWidget* PropertyDetailView::_buildPropertyHeader(QWidget* parent) {
    const PropertyModel& p = *property_;
    auto card = new QFrame(parent);
    card->setObjectName(QStringLiteral("propertyHeader"));
    // The selectors name this card because QLabel is itself a QFrame: a plain QFrame rule would
    // paint the gradient behind each label too.
    card->setStyleSheet(QStringLiteral("QFrame#propertyHeader{border-radius:16px;background:qlineargradient(x1:0,y1:0,x2:1,y2:1,"
                                       "stop:0 #3F51B5,stop:1 #5C6BC0);} QFrame#propertyHeader QLabel{color:white;}"));
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    auto top = new QHBoxLayout;
    top->addWidget(iconLabel(icons::Glyph::Business, Qt::white, 40, card), 0, Qt::AlignTop);
    auto names = new QVBoxLayout;
    auto name = textLabel(p.name.value_or(QString()), 18, true, {}, card);
    name->setObjectName(QStringLiteral("propertyName"));
    names->addWidget(name);
    names->addWidget(textLabel(p.typeLabel(), 11, false, {}, card));
    top->addLayout(names, 1);
    // A missing status takes the grey colour, and its chip has no text.
    const QColor chipColour = p.status == QStringLiteral("active") ? QColor(0xA5, 0xD6, 0xA7) : QColor(0xE0, 0xE0, 0xE0);
    top->addWidget(statusChip(p.status.value_or(QString()).toUpper(), chipColour, card), 0, Qt::AlignTop);
    column->addLayout(top);
    // Null and empty are treated alike, so no lone pin icon appears.
    if (p.address && !p.address->isEmpty()) {
        auto line = new QHBoxLayout;
        line->addWidget(iconLabel(icons::Glyph::MapPin, Qt::white, 16, card));
        auto a = textLabel(*p.address, 0, false, {}, card);
        a->setObjectName(QStringLiteral("propertyAddress"));
        line->addWidget(a, 1);
        column->addLayout(line);
    }
    if (p.description && !p.description->isEmpty()) {
        auto d = textLabel(*p.description, 0, false, {}, card);
        d->setObjectName(QStringLiteral("propertyDescription"));
        column->addWidget(d);
    }
    auto divider = new QFrame(card);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.3);"));
    column->addWidget(divider);
    // Missing counts are taken as 0. Vacant is not delivered but worked out: 12 units with 9
    // occupied show 12, 9 and 3.
    const int64_t total = p.propertyUnitsCount.value_or(0);
    const int64_t occupied = p.occupiedUnitsCount.value_or(0);
    auto stats = new QHBoxLayout;
    stats->addWidget(_buildStat(QStringLiteral("door"), total, QStringLiteral("Total Units"), card), 1);
    stats->addWidget(_buildStat(QStringLiteral("check"), occupied, QStringLiteral("Occupied"), card), 1);
    stats->addWidget(_buildStat(QStringLiteral("vacant"), total - occupied, QStringLiteral("Vacant"), card), 1);
    column->addLayout(stats);
    return card;
}

// The label and value are also set as dynamic properties, so a figure can be read from the widget
// without searching its child labels.
QWidget* PropertyDetailView::_buildStat(const QString& icon, int64_t value, const QString& label, QWidget* parent) {
    auto w = new QWidget(parent);
    w->setObjectName(QStringLiteral("propertyStat"));
    w->setProperty("label", label);
    w->setProperty("value", QString::number(value));
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(2);
    // Only "door" and "check" are tested; other keys, "vacant" among them, get the box icon.
    const icons::Glyph g = icon == QLatin1String("door")    ? icons::Glyph::Business
                           : icon == QLatin1String("check") ? icons::Glyph::SuccessCircle
                                                            : icons::Glyph::Box;
    column->addWidget(iconLabel(g, Qt::white, 22, w), 0, Qt::AlignHCenter);
    auto v = textLabel(QString::number(value), 16, true, {}, w);
    v->setAlignment(Qt::AlignCenter);
    column->addWidget(v);
    auto l = textLabel(label, 9, false, {}, w);
    l->setAlignment(Qt::AlignCenter);
    column->addWidget(l);
    return w;
}

QWidget* PropertyDetailView::_buildUnitsSection(QWidget* parent) {
    auto w = new QWidget(parent);
    auto column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Counts the units delivered with the property, whereas the header uses propertyUnitsCount. A
    // null list counts as 0 and takes the early return, so the loop below has a list to
    // dereference.
    const int count = property_->propertyUnits ? int(property_->propertyUnits->size()) : 0;
    auto title = textLabel(QStringLiteral("Units (%1)").arg(count), 15, true, {}, w);
    title->setObjectName(QStringLiteral("unitsTitle"));
    column->addWidget(title);
    if (count == 0) {
        column->addWidget(emptyView(icons::Glyph::Business, QStringLiteral("No units added yet"), w));
        return w;
    }
    for (const PropertyUnitModel& u : *property_->propertyUnits) column->addWidget(_buildUnitCard(u, w));
    return w;
}

QWidget* PropertyDetailView::_buildUnitCard(const PropertyUnitModel& unit, QWidget* parent) {
    const QColor colour = pdUnitColour(unit.status);
    // The empty second argument means the card has no tap action; a unit is opened through its
    // edit button alone.
    auto card = new RowCard(colour, {}, parent);
    card->setProperty("unitName", unit.name.value_or(QString()));
    auto line = new QHBoxLayout;
    line->addWidget(iconLabel(icons::Glyph::Business, colour, 28, card));
    auto texts = new QVBoxLayout;
    texts->addWidget(textLabel(unit.name.value_or(QString()), 12, true, {}, card));
    // A rent that is missing, zero or negative leaves the line out.
    if (unit.defaultRent.value_or(0) > 0) {
        auto rent = textLabel(QStringLiteral("Rent: ") + shopMoney(unit.defaultRent), 0, false, QColor(0x75, 0x75, 0x75), card);
        rent->setObjectName(QStringLiteral("unitRent"));
        texts->addWidget(rent);
    }
    line->addLayout(texts, 1);
    line->addWidget(statusChip(unit.statusLabel(), colour, card));
    auto edit = pdBarButton(icons::Glyph::Edit, QColor(0x61, 0x61, 0x61), QStringLiteral("editUnitButton"), card);
    QPointer<PropertyDetailView> self(this);
    // The click comes long after this call, and a reload replaces property_ together with the unit
    // referred to here, so the handler keeps its own copy.
    const PropertyUnitModel copy = unit;
    connect(edit, &QToolButton::clicked, this, [self, copy] {
        if (self) self->openUnit(new AddEditUnitView(std::nullopt, copy));
    });
    line->addWidget(edit);
    card->column()->addLayout(line);
    return card;
}

// Serves the property form as well as the unit form. A screen closed without a result gives an
// invalid QVariant, which reads as false, so nothing is fetched.
void PropertyDetailView::openUnit(QWidget* screen) {
    QPointer<PropertyDetailView> self(this);
    NavigationService::push(this, screen, [self](const QVariant& r) {
        if (self && r.toBool()) self->_fetchProperty();
    });
}

void PropertyDetailView::_navigateToEdit() {
    if (!property_) return;
    openUnit(new AddEditPropertyView(property_));
}

// Needs only id_, not a loaded property. A property id without a unit means adding; the edit
// button on a card passes the reverse.
void PropertyDetailView::_navigateToAddUnit() { openUnit(new AddEditUnitView(id_, std::nullopt)); }

// deleting_ is set only while the request runs, not while the dialog is open. It is therefore
// tested again when the answer arrives, so that a second confirmed dialog cannot send a second
// request.
void PropertyDetailView::_deleteProperty() {
    if (deleting_) return;
    CustomDialogBoxOptions o;
    o.text = QStringLiteral("Are you sure you want to delete this property?");
    o.points = {QStringLiteral("All units will be deleted"), QStringLiteral("This action cannot be undone")};
    o.showButton = true;
    o.buttonText = QStringLiteral("Delete");
    QPointer<PropertyDetailView> self(this);
    DialogService::showMessage(this, o, [self](const QVariant& answer) {
        if (!self || !answer.toBool() || self->deleting_) return;
        self->deleting_ = true;
        ApiService(self).del(QStringLiteral("properties/") + QString::number(self->id_), [self](const ApiResponse& r) {
            if (!self) return;
            // Cleared before the outcome is looked at, so a failed deletion can be tried again.
            self->deleting_ = false;
            if (r.deleted()) {
                CommunicationServices::showSuccessToast(QStringLiteral("Property deleted successfully"));
                // RealEstateListTab::open() takes this true as its signal to reload the list.
                NavigationService::pop(self, true);
            } else {
                CommunicationServices::showErrorToast(r.messageToShow(QStringLiteral("Failed to delete property")));
            }
        });
    });
}

}  // namespace app
