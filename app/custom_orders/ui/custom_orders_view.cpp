/*
 * Shows the custom orders module: a paged list with an overview tab beside it, the button for a
 * new order, and the dashboard tile that leads there. The main view checks the right first and
 * builds tabs and pages only for someone who holds it. One refresh listener, owned by that view,
 * links the parts: the list is registered with it, and creating an order, returning from a changed
 * one or pulling to refresh marks it as refreshed. The callbacks hold it through a QPointer
 * because they may run after the view has been closed. Rows are built from the raw paged items,
 * each with its own copy of the order.
 */
#include "custom_orders/ui/custom_orders_view.h"

#include "custom_orders/ui/create_custom_order_view.h"
#include "custom_orders/ui/custom_order_details_view.h"
#include "custom_orders/ui/custom_order_ui.h"
#include "custom_orders/ui/custom_orders_overview_tab.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "widgets/elided_label.h"
#include "widgets/shared_kit.h"
#include "theming/app_theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace app {

using namespace custom_order_ui;

// Reads the order only during construction and keeps just the tap callback, so the model need not
// outlive the call. Later changes to the order do not show until a new card is built.
SingleCustomOrderCard::SingleCustomOrderCard(const CustomOrderModel& o, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("singleCustomOrderCard"));
    // An order without an id gets an invalid QVariant rather than 0, so a missing id cannot be
    // mistaken for a real one.
    setProperty("orderId", o.id ? QVariant::fromValue(qlonglong(*o.id)) : QVariant());
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 0, 12, 8);
    auto c = new OrderTapCard(QStringLiteral("customOrderRow"), this);
    connect(c, &OrderTapCard::tapped, this, &SingleCustomOrderCard::tap);
    outer->addWidget(c);
    auto row = new QHBoxLayout(c);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    const QColor colour = o.statusColor();
    const QString name = o.name.value_or(QString());
    // A name such as "kitchen" gives the badge "K", and an empty or missing one gives "?".
    auto badge = new QLabel(name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), c);
    badge->setObjectName(QStringLiteral("customOrderBadge"));
    badge->setFixedSize(48, 48);
    badge->setAlignment(Qt::AlignCenter);
    // The radius is half of the fixed 48, which makes the badge a circle; the two numbers must
    // change together.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 24px; font-weight: bold; font-size: 18px; }")
                             .arg(colour.name(), coRgba(colour, 20)));
    row->addWidget(badge);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto title = new ElidedLabel(name.isEmpty() ? QStringLiteral("-") : name, 1, c);
    title->setObjectName(QStringLiteral("customOrderName"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    texts->addWidget(title);
    if (o.totalWorth) {
        // The business pointer comes from a temporary shared_ptr that lives until this statement
        // ends, so it must not be stored.
        auto worth = coLabel(o.getFormattedTotalWorth(coBusiness(this).get()), c, false, 0, QStringLiteral("color: #757575;"));
        worth->setObjectName(QStringLiteral("customOrderWorth"));
        texts->addWidget(worth);
    }
    if (const auto at = o.createdAtTime()) {
        // The English locale keeps month names the same whatever language the app or the system
        // uses.
        auto date = coLabel(QLocale(QLocale::English).toString(*at, QStringLiteral("dd MMM yyyy")), c, false, -1,
                          QStringLiteral("color: #9E9E9E;"));
        date->setObjectName(QStringLiteral("customOrderDate"));
        texts->addWidget(date);
    }
    row->addLayout(texts, 1);
    auto right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(coChip(o.getStatusLabel(), colour, c, 10, QStringLiteral("customOrderStatusChip")), 0, Qt::AlignRight);
    // The profit line appears only when the order carries both totals it rests on; otherwise the
    // chip stands alone.
    if (o.totalPaymentsReceived && o.totalExpenses) {
        const double profit = o.profitOrLoss.value_or(0);
        const QColor pc = profit >= 0 ? kCoStdGreen : kCoRed;
        auto line = new QHBoxLayout;
        line->setSpacing(2);
        line->addStretch(1);
        line->addWidget(coIconLabel(profit >= 0 ? QStringLiteral("arrow_up") : QStringLiteral("arrow_down"), pc, 14, c));
        // The sign is carried by the arrow and the colour, so the amount is shown without one:
        // -250 becomes a red down arrow beside 250, while 0 counts as a gain with a green up
        // arrow.
        auto amount = coLabel(o.getFormattedAmount(std::fabs(profit), coBusiness(this).get()), c, true, -1, QStringLiteral("color: %1;").arg(pc.name()));
        amount->setObjectName(QStringLiteral("customOrderProfit"));
        amount->setProperty("profitColor", pc.name());
        line->addWidget(amount);
        right->addLayout(line);
    }
    row->addLayout(right);
}

// The callback may be empty; a tap then does nothing.
void SingleCustomOrderCard::tap() {
    if (onTap_) onTap_();
}

// Sets up the paged request and the views for its states. The listener belongs to the caller and
// may be null, in which case the list works but nothing outside can ask it to reload.
CustomOrdersListTab::CustomOrdersListTab(APIPaginateRefreshChangeListener* refreshListener, QWidget* parent)
    : QWidget(parent), refresh_(refreshListener) {
    setObjectName(QStringLiteral("customOrdersListTab"));
    const auto& t = translation();
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("custom_orders/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.perPage = 15;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    o.insets = QMargins(0, 10, 0, 200);
    if (refresh_) o.listeners = {refresh_};
    // The id is read once here, so the list stays with the business that was open when the tab was
    // built.
    const auto id = coBusinessId(parent ? parent : this);
    // The id is sent as a JSON string, 42 as "42", and as null when no business is open.
    o.setExtraParams({{"business_id", id ? nlohmann::ordered_json(QString::number(*id).toStdString()) : nlohmann::ordered_json(nullptr)}});
    // The translation is fetched when the view is built, so a language change after construction
    // is picked up. The same holds for the empty view.
    o.initialLoader = [] {
        return coCentred(QStringLiteral("customOrdersLoading"), {}, translation().loading() + QStringLiteral("..."), {}, true);
    };
    o.emptyView = [] {
        const auto& tr = translation();
        return coCentred(QStringLiteral("customOrdersEmpty"), QStringLiteral("folder_star"), tr.noCustomOrdersFound(),
                       tr.startTrackingCustomOrders(), false);
    };
    o.itemBuilder = [this](const PagedItems& items, int index) -> QWidget* {
        // Receives the reason for a failed parse, which the replacement row then shows.
        QString why;
        auto order = CustomOrderModel::fromJson(items.at(index), &why);
        // An unreadable record keeps its place, so the list never hides one.
        if (!order) return unreadableRow(QStringLiteral("This custom order could not be read"), why);
        // The tap handler captures this copy by value, because the parsed order is local to the
        // builder and is gone by the time the row is tapped.
        const CustomOrderModel copy = *order;
        return new SingleCustomOrderCard(copy, [this, copy] { openOrder(copy); });
    };
    list_ = new PaginateLaravel(o, this);
    list_->setObjectName(QStringLiteral("customOrdersList"));
    Q_UNUSED(t);
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    QPointer<APIPaginateRefreshChangeListener> r(refresh_);
    // Refreshing only marks the listener and reports finished at once; the indicator does not wait
    // for the new page to arrive.
    col->addWidget(new DesktopRefreshIndicator(list_, [r](std::function<void()> finished) {
        if (r) r->setRefreshed(true);
        finished();
    }), 1);
}

// Opens the details page and reloads the list only if that page returns true. Going back without a
// result gives an invalid QVariant and leaves the list and its scroll position alone.
void CustomOrdersListTab::openOrder(const CustomOrderModel& order) {
    QPointer<APIPaginateRefreshChangeListener> r(refresh_);
    NavigationService::push(this, new CustomOrderDetailsView(order), [r](const QVariant& result) {
        if (r && result.isValid() && result.toBool()) r->setRefreshed(true);
    });
}

// Builds the whole module page. The order matters: the right is tested before any tab exists, and
// the listener is created before the list that takes it.
CustomOrdersView::CustomOrdersView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("customOrdersView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BackBar::Options bar;
    bar.title = t.customOrders();
    bar.showNotifications = true;
    col->addWidget(new BackBar(bar, this));
    if (!coMayManage(this)) {
        // From here on there are no tabs, pages or button. setCurrentTab and _openCreate guard
        // against that, and any new method that uses those members has to do the same.
        denied_ = true;
        col->addWidget(coDeniedView(this), 1);
        return;
    }
    refresh_ = new APIPaginateRefreshChangeListener(this);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("customOrdersTabs"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    // The order of the keys must match the order in which the pages are added below, since the tab
    // index is used directly as the page index: 0 is the overview, 1 the list.
    for (const QString& key : {QStringLiteral("overview"), QStringLiteral("all_custom_orders")})
        tabs_->addTab((key == QLatin1String("overview") ? t.overview() : t.allCustomOrders()).toUpper());
    tabs_->setStyleSheet(AppTheme::tabBarStyleSheet());
    col->addWidget(tabs_);
    pages_ = new QStackedWidget(this);
    overview_ = new CustomOrdersOverviewTab(pages_);
    pages_->addWidget(overview_);
    list_ = new CustomOrdersListTab(refresh_, pages_);
    pages_->addWidget(list_);
    col->addWidget(pages_, 1);
    // The list is the starting tab. This runs before the signal is connected, because QTabBar
    // selects the first tab added by itself; connected earlier, that would reach setCurrentTab(0)
    // and start the overview's read at once. The page is therefore chosen by hand here.
    tabs_->setCurrentIndex(1);
    pages_->setCurrentWidget(list_);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { setCurrentTab(index); });

    fab_ = new QPushButton(coIcon(QStringLiteral("add"), Qt::white, 20), t.addCustomOrder(), this);
    fab_->setObjectName(QStringLiteral("addCustomOrderButton"));
    fab_->setMinimumHeight(48);
    fab_->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border-radius: 24px; padding: 0 20px; "
                                       "font-weight: bold; }"));
    connect(fab_, &QPushButton::clicked, this, &CustomOrdersView::_openCreate);
    auto row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 16);
    row->addStretch(1);
    row->addWidget(fab_);
    col->addLayout(row);
}

// Serves both clicks on the tab bar and calls from code. An index other than 0 or 1 is ignored, as
// is a call on the denied page.
void CustomOrdersView::setCurrentTab(int index) {
    if (!tabs_ || index < 0 || index > 1) return;
    // Changing the bar emits currentChanged, which calls this method again with the same index.
    // The inner call finds the bar already set, so there is no loop; the rest then runs twice
    // without harm, as ensureLoaded acts only once.
    if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
    current_ = index;
    pages_->setCurrentIndex(index);
    // The overview reads its figures when first shown.
    if (index == 0) overview_->ensureLoaded();
}

void CustomOrdersView::_openCreate() {
    if (denied_) return;
    auto form = new CreateCustomOrderView(std::nullopt);
    // The form may report a created order after this view has gone, so the listener is tested
    // before use.
    QPointer<APIPaginateRefreshChangeListener> r(refresh_);
    // The form gives way to the new order's hub: the list reloads then.
    connect(form, &CreateCustomOrderView::created, this, [r] {
        if (r) r->setRefreshed(true);
    });
    NavigationService::push(this, form);
}

// The "view all" link and the tile both lead to openModule.
CustomOrdersDashboardWidget::CustomOrdersDashboardWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("customOrdersDashboardWidget"));
    const auto& t = translation();
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto head = new QHBoxLayout;
    head->addWidget(coLabel(t.customOrders(), this, true, 4), 1);
    auto all = new QPushButton(t.viewAll(), this);
    all->setObjectName(QStringLiteral("customOrdersViewAll"));
    all->setFlat(true);
    all->setCursor(Qt::PointingHandCursor);
    all->setStyleSheet(QStringLiteral("QPushButton { color: #3F51B5; border: none; font-weight: bold; }"));
    connect(all, &QPushButton::clicked, this, &CustomOrdersDashboardWidget::openModule);
    head->addWidget(all);
    col->addLayout(head);
    auto tile = new OrderTapCard(QStringLiteral("customOrdersTile"), this);
    // Style sheets write the namespace separator :: as --, so the selector names the full class
    // and then the object. Renaming the class, its namespace or the tile's object name would
    // silently turn this look off.
    tile->setStyleSheet(QStringLiteral("app--custom_order_ui--OrderTapCard#customOrdersTile { background: %1; border: 1px solid %2; "
                                       "border-radius: 12px; }")
                            .arg(coRgba(kCoIndigo, 10), coRgba(kCoIndigo, 30)));
    connect(tile, &OrderTapCard::tapped, this, &CustomOrdersDashboardWidget::openModule);
    auto row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 12, 14, 12);
    auto icon = coIconSquare(QStringLiteral("folder_star"), kCoIndigo, 44, 24, tile);
    // Replaces the 10 percent tint set by coIconSquare with 20 percent, so the square stands out
    // from the tile, which already has a 10 percent tint of the same colour.
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(coRgba(kCoIndigo, 20)));
    row->addWidget(icon);
    auto texts = new QVBoxLayout;
    texts->addWidget(coLabel(t.customOrders(), tile, true));
    texts->addWidget(coLabel(t.manageCustomOrders(), tile, false, 0, QStringLiteral("color: #757575;")));
    row->addLayout(texts, 1);
    row->addWidget(coIconLabel(QStringLiteral("chevron"), kCoIndigo, 20, tile));
    col->addWidget(tile);
}

// Returns null when the viewer lacks the right, so the caller must test the result before adding
// it to a layout. The widget has no parent yet and belongs to the caller until it is given one.
CustomOrdersDashboardWidget* CustomOrdersDashboardWidget::create(const QWidget* context) {
    if (!coMayManage(context)) return nullptr;
    return new CustomOrdersDashboardWidget;
}

// Builds a new view at each opening, so the right is checked again and the lists start afresh.
void CustomOrdersDashboardWidget::openModule() { NavigationService::push(this, new CustomOrdersView); }

}  // namespace app
