/*
 * Shows three tabs of paged records and a floating button that follows the selected tab. Each
 * RealEstateListTab builds its list when first shown, choosing path, texts and card builder by its
 * kind. A row is parsed from JSON into a card, and tapping it pushes the matching detail screen; a
 * true result from there goes to _refresh(), which reaches the list through the shared refresh_
 * listener. In the screen itself the tab bar leads: its currentChanged signal updates selected_,
 * the visible page and the button.
 */
#include "real_estate/ui/real_estate_management_view.h"

#include "business/entity_management.h"
#include "widgets/floating_buttons.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "real_estate/property_model.h"
#include "real_estate/tenancy_invoice_model.h"
#include "real_estate/tenancy_model.h"
#include "real_estate/ui/add_edit_property_view.h"
#include "real_estate/ui/add_tenancy_view.h"
#include "real_estate/ui/invoice_detail_view.h"
#include "real_estate/ui/property_detail_view.h"
#include "real_estate/ui/real_estate_ui_kit.h"
#include "real_estate/ui/tenancy_detail_view.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "widgets/my_sliver_app_bar_delegate.h"
#include "widgets/wallet_widget_on_home.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace app {

using namespace real_estate;

namespace {

// Callers add items through layout() and cast it to QHBoxLayout to append a stretch, so the layout
// must stay of that type.
QWidget* mvRowLine(QWidget* parent) {
    auto w = new QWidget(parent);
    auto line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    return w;
}

QLabel* mvGreyLine(const QString& text, QWidget* parent) { return textLabel(text, 0, false, QColor(0x75, 0x75, 0x75), parent); }

// Gives texts such as "5 Occupied". Both badges of a card share the object name, so they differ
// only by text and colour.
QLabel* mvBadge(int64_t count, const QString& word, const QColor& colour, QWidget* parent) {
    auto l = statusChip(QString::number(count) + QLatin1Char(' ') + word, colour, parent);
    l->setObjectName(QStringLiteral("unitBadge"));
    return l;
}

Tone mvPropertyTone(const std::optional<QString>& status) { return status == QStringLiteral("active") ? Tone::green : Tone::grey; }

// Statuses other than these two, and a missing one, are grey.
Tone mvTenancyTone(const std::optional<QString>& status) {
    if (status == QStringLiteral("active")) return Tone::green;
    if (status == QStringLiteral("overdue")) return Tone::red;
    return Tone::grey;
}

// Unlike the tenancy tones, the fallback is red: an unknown or missing status is shown as still
// owing.
Tone mvInvoiceTone(const std::optional<QString>& status) {
    if (status == QStringLiteral("paid")) return Tone::green;
    if (status == QStringLiteral("partially_paid")) return Tone::orange;
    return Tone::red;
}

// A card: leading icon, then the title and the lines, then a trailing item.
RowCard* mvCard(const QColor& colour, icons::Glyph glyph, const QString& title, std::function<void()> onTap,
              QWidget** body, QWidget** end, QWidget* parent) {
    auto c = new RowCard(colour, std::move(onTap), parent);
    auto line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(iconLabel(glyph, colour, 36, c), 0, Qt::AlignTop);
    // Handed back through body. Callers append their lines to its layout, which places them below
    // the title.
    auto inner = new QWidget(c);
    auto column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto t = textLabel(title, 12, true, {}, inner);
    t->setObjectName(QStringLiteral("rowTitle"));
    column->addWidget(t);
    line->addWidget(inner, 1);
    // Left empty and handed back through end; the caller puts a status chip or a chevron into it.
    auto trailing = new QWidget(c);
    auto tl = new QVBoxLayout(trailing);
    tl->setContentsMargins(0, 0, 0, 0);
    line->addWidget(trailing, 0, Qt::AlignVCenter);
    c->column()->addLayout(line);
    *body = inner;
    *end = trailing;
    return c;
}

}  // namespace

// ---- the tabs ----

RealEstateListTab::RealEstateListTab(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), refresh_(new APIPaginateRefreshChangeListener(this)) {
    setObjectName(QStringLiteral("realEstateTab"));
    // Stays empty until ensureList() adds the list to it through layout().
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

QString RealEstateListTab::pathOf(Kind kind) {
    switch (kind) {
    case Kind::properties: return QStringLiteral("properties");
    case Kind::tenancies: return QStringLiteral("tenancies");
    case Kind::invoices: return QStringLiteral("tenancy-invoices");
    }
    // Reached only by a value outside the enumeration. Having no default case lets compilers warn
    // when a new kind is not handled here.
    return {};
}

// Static, so the empty view can fetch its text without a pointer to the tab.
QString RealEstateListTab::emptyTextOf(Kind kind) {
    switch (kind) {
    case Kind::properties: return QStringLiteral("No properties found");
    case Kind::tenancies: return QStringLiteral("No tenancies found");
    case Kind::invoices: return QStringLiteral("No invoices found");
    }
    return {};
}

// The page stack shows only the current tab, so the others build no list and load nothing until
// they are selected. This runs on every showing; ensureList() makes the repeats harmless.
void RealEstateListTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ensureList();
}

// Does its work once: later calls return at the first line, so the scroll position and the loaded
// pages survive switching tabs.
void RealEstateListTab::ensureList() {
    if (list_) return;
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(pathOf(kind_));
    o.httpMethod = HttpMethod::get;
    o.headers = PaginateLaravel::apiHeaders();
    // With 45 records the pages hold 20, 20 and 5.
    o.perPage = 20;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::automatic;
    // The large bottom inset keeps the last card clear of the floating button.
    o.insets = QMargins(16, 8, 16, 88);
    MyApp* root = MyApp::of(this);
    // Read when the list is built, and not again by _refresh(). Without an app root or a current
    // business the parameter is still sent, as empty text.
    const auto businessId = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["business_id"] = businessId ? QString::number(*businessId).toStdString() : std::string();
    o.setExtraParams(params);
    // This is the link that makes _refresh() work: the list hears of a refresh only through this
    // listener.
    o.listeners = {refresh_};
    o.emptyText = emptyTextOf(kind_);
    // Copied so that the empty view's lambda does not need to capture the tab.
    const Kind kind = kind_;
    o.emptyView = [kind] {
        const icons::Glyph g = kind == Kind::properties ? icons::Glyph::Business
                               : kind == Kind::tenancies ? icons::Glyph::Document
                                                         : icons::Glyph::Receipt;
        return emptyView(g, emptyTextOf(kind));
    };
    QPointer<RealEstateListTab> self(this);
    // If the tab is already gone, a blank widget is returned in place of a null pointer.
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        return self ? self->buildRow(items, index) : new QWidget;
    };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("realEstateList"));
    // finished() is called straight after the refresh is requested, so the indicator does not wait
    // for the new page. It is called even when the tab is gone.
    auto pull = new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->_refresh();
        finished();
    }, QColor(), this);
    layout()->addWidget(pull);
}

// Can be called before the list exists, because refresh_ is created in the constructor.
void RealEstateListTab::_refresh() {
    refresh_->setRefreshed(true);
}

// Reloads only when the pushed screen closes with true, as PropertyDetailView does after a
// deletion. Going back without a result leaves the list as it is.
void RealEstateListTab::open(QWidget* screen) {
    QPointer<RealEstateListTab> self(this);
    NavigationService::push(this, screen, [self](const QVariant& result) {
        if (self && result.toBool()) self->_refresh();
    });
}

// Runs once for each row the list asks for. The holder is returned without a parent, and index
// must lie within items.
QWidget* RealEstateListTab::buildRow(const PagedItems& items, int index) {
    const nlohmann::ordered_json& item = items.at(index);
    // A little air between the cards. The card is made inside its holder:
    // moving a finished card into it would restyle every part of it again.
    auto holder = new QWidget;
    auto column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 4, 0, 4);
    QWidget* row = nullptr;
    switch (kind_) {
    case Kind::properties: row = propertyCard(item, holder); break;
    case Kind::tenancies: row = tenancyCard(item, holder); break;
    case Kind::invoices: row = invoiceCard(item, holder); break;
    }
    column->addWidget(row);
    return holder;
}

// A record that cannot be parsed becomes a row showing the reason, so one bad record does not
// spoil the rest of the page. The other two card builders do the same.
QWidget* RealEstateListTab::propertyCard(const nlohmann::ordered_json& item, QWidget* parent) {
    QString why;
    const auto p = PropertyModel::fromJson(item, &why);
    if (!p) return unreadableRow(why, parent);
    const QColor colour = toneColor(mvPropertyTone(p->status));
    QPointer<RealEstateListTab> self(this);
    // The tap handler takes this number by value, since the parsed model ends with this call. A
    // missing id becomes 0.
    const int64_t id = p->id.value_or(0);
    QWidget* body = nullptr;
    QWidget* end = nullptr;
    RowCard* c = mvCard(colour, icons::Glyph::Business, p->name.value_or(QString()),
                      [self, id] { if (self) self->open(new PropertyDetailView(id)); }, &body, &end, parent);
    // The cast is needed because int64_t is long on some platforms, and QVariant has no
    // constructor for that type.
    c->setProperty("recordId", qlonglong(id));
    body->layout()->addWidget(mvGreyLine(p->typeLabel(), body));
    if (p->address && !p->address->isEmpty()) {
        auto where = mvRowLine(body);
        where->layout()->addWidget(iconLabel(icons::Glyph::MapPin, QColor(0x75, 0x75, 0x75), 16, where));
        auto a = mvGreyLine(*p->address, where);
        a->setWordWrap(false);
        // The address is cut to 320 pixels with an ellipsis. The width is measured with the
        // label's own font, so the label has to exist first.
        a->setText(a->fontMetrics().elidedText(*p->address, Qt::ElideRight, 320));
        where->layout()->addWidget(a);
        static_cast<QHBoxLayout*>(where->layout())->addStretch(1);
        body->layout()->addWidget(where);
    }
    // Missing counts are taken as 0. With 8 units, 5 of them occupied, the badges read "5
    // Occupied" and "3 Vacant".
    const int64_t total = p->propertyUnitsCount.value_or(0);
    const int64_t occupied = p->occupiedUnitsCount.value_or(0);
    auto badges = mvRowLine(body);
    badges->layout()->addWidget(mvBadge(occupied, QStringLiteral("Occupied"), toneColor(Tone::green), badges));
    badges->layout()->addWidget(mvBadge(total - occupied, QStringLiteral("Vacant"), toneColor(Tone::orange), badges));
    static_cast<QHBoxLayout*>(badges->layout())->addStretch(1);
    body->layout()->addWidget(badges);
    end->layout()->addWidget(statusChip(p->status.value_or(QString()).toUpper(), colour, end));
    return c;
}

// Follows propertyCard(), but the status chip sits below the lines and the trailing place holds a
// chevron.
QWidget* RealEstateListTab::tenancyCard(const nlohmann::ordered_json& item, QWidget* parent) {
    QString why;
    const auto t = TenancyModel::fromJson(item, &why);
    if (!t) return unreadableRow(why, parent);
    const QColor colour = toneColor(mvTenancyTone(t->status));
    QPointer<RealEstateListTab> self(this);
    const int64_t id = t->id.value_or(0);
    QWidget* body = nullptr;
    QWidget* end = nullptr;
    RowCard* c = mvCard(colour, icons::Glyph::Document, t->tenantName(),
                      [self, id] { if (self) self->open(new TenancyDetailView(id)); }, &body, &end, parent);
    c->setProperty("recordId", qlonglong(id));
    body->layout()->addWidget(mvGreyLine(t->placeLine(), body));
    // A missing rent is shown as an amount of 0, whereas a missing next payment date leaves its
    // line out.
    auto rent = mvGreyLine(QStringLiteral("Rent: ") + shopMoney(t->agreedRent.value_or(0)), body);
    rent->setObjectName(QStringLiteral("rentLine"));
    body->layout()->addWidget(rent);
    if (t->nextPaymentDate) body->layout()->addWidget(mvGreyLine(QStringLiteral("Next: ") + shownDate(*t->nextPaymentDate), body));
    auto chips = mvRowLine(body);
    chips->layout()->addWidget(statusChip(t->statusLabel().toUpper(), colour, chips));
    static_cast<QHBoxLayout*>(chips->layout())->addStretch(1);
    body->layout()->addWidget(chips);
    end->layout()->addWidget(iconLabel(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 20, end));
    return c;
}

// The tone from the status colours the icon, the chip and the paid amount alike, so a partly paid
// invoice shows its paid sum in orange.
QWidget* RealEstateListTab::invoiceCard(const nlohmann::ordered_json& item, QWidget* parent) {
    QString why;
    const auto inv = TenancyInvoiceModel::fromJson(item, &why);
    if (!inv) return unreadableRow(why, parent);
    const QColor colour = toneColor(mvInvoiceTone(inv->status));
    QPointer<RealEstateListTab> self(this);
    const int64_t id = inv->id.value_or(0);
    QWidget* body = nullptr;
    QWidget* end = nullptr;
    RowCard* c = mvCard(colour, icons::Glyph::Receipt, inv->tenantName(),
                      [self, id] { if (self) self->open(new InvoiceDetailView(id)); }, &body, &end, parent);
    c->setProperty("recordId", qlonglong(id));
    body->layout()->addWidget(mvGreyLine(inv->placeLine(), body));
    auto money = mvRowLine(body);
    // Both amounts fall back to 0 when missing, so the line is always complete.
    money->layout()->addWidget(mvGreyLine(QStringLiteral("Amount: ") + shopMoney(inv->amount.value_or(0)), money));
    money->layout()->addWidget(textLabel(QStringLiteral("Paid: ") + shopMoney(inv->amountPaid.value_or(0)), 0, true, colour, money));
    static_cast<QHBoxLayout*>(money->layout())->addStretch(1);
    body->layout()->addWidget(money);
    if (inv->dueDate) body->layout()->addWidget(mvGreyLine(QStringLiteral("Due: ") + shownDate(*inv->dueDate), body));
    auto chips = mvRowLine(body);
    chips->layout()->addWidget(statusChip(inv->statusLabel().toUpper(), colour, chips));
    static_cast<QHBoxLayout*>(chips->layout())->addStretch(1);
    body->layout()->addWidget(chips);
    end->layout()->addWidget(iconLabel(icons::Glyph::Chevron, QColor(0x9E, 0x9E, 0x9E), 20, end));
    return c;
}

// ---- the screen ----

RealEstateManagementView::RealEstateManagementView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("realEstateManagementView"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new WalletWidgetOnHome(QStringLiteral("Property Management"), true, this));
    tabBar_ = new QTabBar;
    tabBar_->setObjectName(QStringLiteral("realEstateTabs"));
    tabBar_->setExpanding(true);
    // The order matters: these positions are the indexes into tabs_ and pages_, and the numbers
    // that the button methods compare with selected_.
    for (const char* title : {"Properties", "Tenancies", "Invoices"}) tabBar_->addTab(QString::fromLatin1(title).toUpper());
    column->addWidget(new MySliverAppBarDelegate(tabBar_, this));
    pages_ = new QStackedWidget(this);
    tabs_ = {new AllPropertiesTab, new AllTenanciesTab, new AllInvoicesTab};
    // The tabs are created without a parent; adding them to the stack gives them one.
    for (RealEstateListTab* t : tabs_) pages_->addWidget(t);
    column->addWidget(pages_, 1);
    // Connected only after the tabs are added, because adding the first one already emits
    // currentChanged, and at that point pages_ is not set.
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int i) {
        // Set before updateFab(), which reads it for the label, the icon and the visibility.
        selected_ = i;
        pages_->setCurrentIndex(i);
        updateFab();
    });
    fabs_ = new FloatingButtonColumn(this);
    QPointer<RealEstateManagementView> self(this);
    // One button serves all tabs. It starts with the texts for tab 0, and updateFab() changes it
    // from then on.
    fab_ = fabs_->add(QStringLiteral("realEstateFab"), _getFABLabel(), _getFABIcon(), toneColor(Tone::green),
                      [self] { if (self) self->_handleFABTap(); });
    updateFab();
}

// Goes through the tab bar so that the signal handler updates page and button together. Choosing
// the current tab again emits nothing.
void RealEstateManagementView::selectTab(int index) { tabBar_->setCurrentIndex(index); }

// The invoices tab gets an empty label, as the button is hidden there.
QString RealEstateManagementView::_getFABLabel() const {
    switch (selected_) {
    case 0: return QStringLiteral("Add Property");
    case 1: return QStringLiteral("New Tenancy");
    default: return {};
    }
}

icons::Glyph RealEstateManagementView::_getFABIcon() const {
    return selected_ == 1 ? icons::Glyph::Document : icons::Glyph::Business;
}

bool RealEstateManagementView::_shouldShowFAB() const { return selected_ == 0 || selected_ == 1; }

// Does nothing on the invoices tab, even when called directly and not through the button. Passing
// no property opens the form for a new one.
void RealEstateManagementView::_handleFABTap() {
    // The forms are not awaited: a new record shows once the tab refreshes.
    if (selected_ == 0) NavigationService::push(this, new AddEditPropertyView(std::nullopt));
    else if (selected_ == 1) NavigationService::push(this, new AddTenancyView);
}

void RealEstateManagementView::updateFab() {
    if (!fab_) return;
    fab_->setText(_getFABLabel());
    fab_->setIcon(icons::icon(_getFABIcon(), Qt::white, 20));
    fab_->setVisible(_shouldShowFAB());
    // Comes last, because the new text changes the size the button needs.
    fabs_->place();
}

}  // namespace app
