/*
 * Shows the alerts in two tabs, each with its own paged list that posts the business id and its
 * filter. The constructor gets both pages from tab(), which sets up the request, the loading and
 * empty views and a builder that parses each row into an alert and gives it to alertCard(). Cards
 * do not open pages themselves: their taps come back through callbacks to openProduct() and
 * openStockIn(). Directors get no stock-in buttons; the role is read while building and again
 * before the stock-in page opens.
 */
#include "inventory_alerts/ui/inventory_alerts_list_view.h"

#include "business/entity_management.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "theming/app_theme.h"

#include <nlohmann/json.hpp>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace app {

namespace inventory_alerts_list_view_cpp {
const QColor kAlertsTeal = QColor::fromRgba(0xFF009688);
const QColor kAlertsGreen = QColor::fromRgba(0xFF00AD30);

// A card that works as one large button. A push button inside it takes its own mouse events, so
// pressing that one does not count as a tap on the card.
class AlertTapCard : public Card {
public:
    AlertTapCard(std::function<void()> tap, QWidget* parent) : Card(parent), tap_(std::move(tap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        Card::mouseReleaseEvent(e);
        // The tap counts on release and only inside the card, so moving the pointer off before
        // letting go cancels it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && tap_) tap_();
    }

private:
    std::function<void()> tap_;
};

// What the view needs to know of the current user: the business to ask about, if there is one, and
// whether the role is director.
struct Acting {
    std::optional<int64_t> businessId;
    bool director = false;
};

// Looks the holders up from the application root above the widget. When the root or a holder is
// missing its pointer stays null, and without the entities the business id stays empty.
Acting acting(const QWidget* w) {
    Acting a;
    MyApp* root = w ? MyApp::of(w) : nullptr;
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    PosSessionProvider* session = root ? root->holder<PosSessionProvider>() : nullptr;
    if (entities) a.businessId = entities->getCurrentBusinessID();
    a.director = PermissionChecker::fromContext(session, entities).isDirector();
    return a;
}

icons::Glyph badgeGlyph(InventoryAlertType t) {
    switch (t) {
    case InventoryAlertType::expired: return icons::Glyph::ErrorCircle;
    case InventoryAlertType::expiringSoon: return icons::Glyph::Clock;
    // Low stock shares the return below, which also serves a value outside the enum.
    case InventoryAlertType::lowStock: break;
    }
    return icons::Glyph::Package;
}

// A missing quantity reads as 0 and fractions are rounded: 12.5 with the unit "kg" gives "13 kg".
QString withUnit(const std::optional<double>& v, const std::optional<QString>& unit) {
    return InventoryAlert::wholeNumber(v) + QLatin1Char(' ') + unit.value_or(QString());
}
}  // namespace inventory_alerts_list_view_cpp

using namespace inventory_alerts_list_view_cpp;

// The numbers are positions in the tab bar and the stack, so they must follow the order in which
// the constructor adds the tabs. Any filter but "expiring_soon", and none at all, gives the first.
int InventoryAlertsListView::initialTab(const std::optional<QString>& filter) {
    return filter && *filter == QLatin1String("expiring_soon") ? 1 : 0;
}

QString InventoryAlertsListView::badgeText(const InventoryAlert& a) {
    switch (a.alertType) {
    case InventoryAlertType::expired: return translation().expired();
    // Without a number of days from the back end the badge says "0 days".
    case InventoryAlertType::expiringSoon: return QString::number(a.daysUntilExpiry.value_or(0)) + QStringLiteral(" days");
    case InventoryAlertType::lowStock: break;
    }
    return translation().lowStock();
}

InventoryAlertsListView::InventoryAlertsListView(std::optional<QString> filter, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inventoryAlertsListView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BackBar::Options bar;
    bar.title = translation().inventoryAlerts();
    column->addWidget(new BackBar(bar, this));
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("inventoryAlertTabs"));
    tabs_->addTab(icons::icon(icons::Glyph::Package, look::argb(look::kGrey), 18), translation().lowStock());
    tabs_->addTab(icons::icon(icons::Glyph::Clock, look::argb(look::kGrey), 18), translation().expiringSoon());
    tabs_->setExpanding(true);
    tabs_->setStyleSheet(AppTheme::tabBarStyleSheet(kAlertsGreen));
    column->addWidget(tabs_);
    stack_ = new QStackedWidget(this);
    // The pages go in the same order as the tabs above, as one index serves both. tab() also
    // appends to lists_, so the order of these calls decides what list(0) and list(1) return.
    stack_->addWidget(tab(QStringLiteral("low_stock")));
    stack_->addWidget(tab(QStringLiteral("expiring_soon")));
    connect(tabs_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
    const int first = initialTab(filter);
    tabs_->setCurrentIndex(first);
    // When the first tab is wanted the tab bar's index does not change and no signal comes, so the
    // stack is set here as well and both agree in either case.
    stack_->setCurrentIndex(first);

    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // The list and the floating button share this one grid cell. The stack has to come into the
    // area before the corner widget is made, because later siblings lie on top and the button
    // would otherwise be covered.
    grid->addWidget(stack_, 0, 0);
    if (!acting(this).director) {
        auto corner = new QWidget(area);
        auto cl = new QVBoxLayout(corner);
        cl->setContentsMargins(0, 0, 16, 16);
        auto fab = look::filledButton(translation().stockIn(), icons::Glyph::ArrowDown, kAlertsTeal, corner);
        fab->setObjectName(QStringLiteral("stockInFab"));
        fab->setMinimumHeight(44);
        connect(fab, &QPushButton::clicked, this, &InventoryAlertsListView::openStockIn);
        cl->addWidget(fab);
        grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
        stockIn_ = fab;
    }
    column->addWidget(area, 1);
}

// Gives null for a tab number outside the list.
PaginateLaravel* InventoryAlertsListView::list(int tab) const { return lists_.value(tab); }

// Builds one page of the stack: the paged list for the filter inside a pull-to-refresh wrapper.
// The wrapper is returned, while the list itself is remembered in lists_.
QWidget* InventoryAlertsListView::tab(const QString& filter) {
    const Acting who = acting(this);
    // Shared by two parties: the list listens to it through its options, and the refresh wrapper
    // below sets it off.
    auto refresh = new APIPaginateRefreshChangeListener(this);
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("inventory_alerts/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Without a business the key is still sent, with a JSON null as its value.
    params["business_id"] = who.businessId ? nlohmann::ordered_json(*who.businessId) : nlohmann::ordered_json(nullptr);
    params["filter"] = filter.toStdString();
    o.setExtraParams(params);
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.perPage = 15;
    o.loadingBehavior = LoadingBehavior::manual;
    o.listeners = {refresh};
    o.insets = QMargins(12, 8, 12, 100);  // room under the floating button
    o.emptyText = QStringLiteral("No data found");
    // Made without a parent, like the empty view and the rows below: the list that calls these
    // builders has to place the widgets.
    o.initialLoader = [] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("alertsFirstLoad"));
        auto l = new QVBoxLayout(w);
        l->addStretch(1);
        l->addWidget(new CircularSpinner(28, 3, kAlertsGreen, w), 0, Qt::AlignCenter);
        auto t = look::text(translation().loadingAlerts(), 11, 400, look::argb(look::kTextGrey), w);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        l->addStretch(1);
        return w;
    };
    o.emptyView = [] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("noAlertsFound"));
        auto l = new QVBoxLayout(w);
        l->addStretch(1);
        l->addWidget(look::iconLabel(icons::Glyph::SuccessCircle, QColor::fromRgba(0xFF81C784), 64, w), 0, Qt::AlignCenter);
        auto t = look::text(translation().noAlertsFound(), 14, 700, QColor(), w);
        t->setAlignment(Qt::AlignCenter);
        l->addWidget(t);
        auto s = look::text(translation().allProductsInStock(), 10, 400, look::argb(look::kTextGrey), w);
        s->setAlignment(Qt::AlignCenter);
        s->setWordWrap(true);
        l->addWidget(s);
        l->addStretch(1);
        return w;
    };
    QPointer<InventoryAlertsListView> self(this);
    // The role is taken once, when the page is built; rows made later use this stored value and do
    // not look it up again.
    const bool mayStockIn = !who.director;
    // Runs whenever the list needs a row, long after tab() has returned, so it holds copies and a
    // guarded pointer to the view.
    o.itemBuilder = [self, mayStockIn](const PagedItems& items, int index) -> QWidget* {
        const InventoryAlert a = InventoryAlert::fromJson(items.at(index));
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        // Adds 4 pixels above and below each card, which keeps neighbouring cards apart.
        l->setContentsMargins(0, 4, 0, 4);
        // The alert is copied into the tap callback, because the local one is gone by the time of
        // the tap.
        l->addWidget(alertCard(a, mayStockIn, [self, a] { if (self) self->openProduct(a); },
                               [self] { if (self) self->openStockIn(); }, holder));
        return holder;
    };
    auto list = new PaginateLaravel(o);
    list->setObjectName(QStringLiteral("alerts_") + filter);
    lists_ << list;
    auto refresher = new DesktopRefreshIndicator(list, [refresh](std::function<void()> finished) {
        refresh->setRefreshed(true);
        // Called straight after the reload is set off, so the end of the indicator does not mean
        // that the new rows have arrived.
        finished();
    }, kAlertsGreen);
    refresher->setObjectName(QStringLiteral("tab_") + filter);
    return refresher;
}

// Builds the card of one alert from its data and two callbacks, without touching a view. The
// type's colour runs through the border, the badge and the highlighted text, so they change
// together.
QWidget* InventoryAlertsListView::alertCard(const InventoryAlert& a, bool mayStockIn, std::function<void()> openProduct,
                                            std::function<void()> stockIn, QWidget* parent) {
    const QColor colour = InventoryAlert::colourOf(a.alertType);
    // An alert without a product id has no page to open, so its tap does nothing.
    auto card = new AlertTapCard([a, openProduct] { if (a.productId && openProduct) openProduct(); }, parent);
    card->setObjectName(QStringLiteral("inventoryAlertCard"));
    card->setBorder(colour, 1.5);
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 8);
    column->setSpacing(8);
    auto row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(look::productThumb(a.photo, 56, 8, 28, card), 0, Qt::AlignTop);
    auto details = new QVBoxLayout;
    details->setSpacing(2);
    auto name = look::text(a.productName.value_or(QString()), 11, 700, QColor(), card);
    name->setObjectName(QStringLiteral("alertProductName"));
    details->addWidget(name);
    // Low stock shows the quantity and the reorder level; the two expiry types show batch and date
    // instead, each only when given.
    if (a.alertType == InventoryAlertType::lowStock) {
        auto stock = new QLabel(card);
        stock->setObjectName(QStringLiteral("alertInStock"));
        stock->setTextFormat(Qt::RichText);
        // The label reads rich text, so the translated word and the unit name are escaped: a "<"
        // in either would otherwise be taken as markup. arg() applies to the literal alone, before
        // the join, so a percent sign in the translation is not mistaken for a placeholder.
        stock->setText(translation().inStock().toHtmlEscaped() + QStringLiteral(": <span style='color:%1'>%2</span>")
                                                                       .arg(colour.name(), withUnit(a.currentQuantity, a.unitName).toHtmlEscaped()));
        details->addWidget(stock);
        auto reorder = look::text(translation().reorderAt() + QStringLiteral(": ") + withUnit(a.reorderLevel, a.unitName), 10, 400,
                                  look::argb(look::kTextGrey), card);
        reorder->setObjectName(QStringLiteral("alertReorderAt"));
        details->addWidget(reorder);
    } else {
        if (a.batchNumber) {
            auto batch = look::text(QStringLiteral("Batch: ") + *a.batchNumber, 10, 400, look::argb(look::kTextGrey), card);
            batch->setObjectName(QStringLiteral("alertBatch"));
            details->addWidget(batch);
        }
        if (a.expiryDate) {
            auto exp = look::text(QStringLiteral("Expires: ") + a.formattedExpiryDate(), 10, 600, colour, card);
            exp->setObjectName(QStringLiteral("alertExpires"));
            details->addWidget(exp);
        }
    }
    details->addStretch(1);
    row->addLayout(details, 1);
    auto badge = look::chip(badgeGlyph(a.alertType), badgeText(a), colour, colour, 0.12, card);
    badge->setObjectName(QStringLiteral("alertBadge"));
    // Text and colour are also kept as properties, where they can be read from the badge without
    // looking at its inner widgets.
    badge->setProperty("badgeText", badgeText(a));
    badge->setProperty("badgeColour", colour.name());
    row->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(row);

    auto foot = new QHBoxLayout;
    if (mayStockIn) {
        auto in = new QPushButton(icons::icon(icons::Glyph::ArrowDown, kAlertsTeal, 16), translation().stockIn(), card);
        in->setObjectName(QStringLiteral("alertStockIn"));
        in->setFlat(true);
        in->setCursor(Qt::PointingHandCursor);
        in->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:600;border:none;}").arg(kAlertsTeal.name()));
        // The card is the context object, so the connection ends with the card; the callback is
        // held by copy.
        QObject::connect(in, &QPushButton::clicked, card, [stockIn] { if (stockIn) stockIn(); });
        foot->addWidget(in);
    }
    // Pushes the hint and the arrow to the far edge, whether or not there is a button before them.
    foot->addStretch(1);
    foot->addWidget(look::text(QStringLiteral("Tap for details"), 9, 600, kAlertsGreen, card));
    foot->addWidget(look::iconLabel(icons::Glyph::Chevron, kAlertsGreen, 14, card));
    column->addLayout(foot);
    return card;
}

void InventoryAlertsListView::openStockIn() {
    // The role is read afresh, since it may have changed after the buttons were built. The
    // floating button and those on the cards both pass through here.
    if (acting(this).director) return;
    NavigationService::push(this, PageFactory::create(pages::kStockInFlowView, {{QStringLiteral("title"), translation().stockIn()}}));
}

void InventoryAlertsListView::openProduct(const InventoryAlert& a) {
    // Repeats the card's own check, so the id can be read below whoever calls this.
    if (!a.productId) return;
    // The id is cast to qlonglong because int64_t is another type on some platforms, while
    // QVariant has a constructor for qlonglong. An alert without a name opens under the title
    // "Product".
    NavigationService::push(this, PageFactory::create(pages::kProductDetailsView,
                                                      {{QStringLiteral("title"), a.productName.value_or(QStringLiteral("Product"))},
                                                       {QStringLiteral("productId"), qlonglong(*a.productId)}}));
}

}  // namespace app
