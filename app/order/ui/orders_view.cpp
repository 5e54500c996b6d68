/*
 * Shows orders under a row of status tabs, narrowed by one order source picked from chips. The
 * tabs, chips and pages are built on first show, or earlier if a tab or source is selected from
 * code. Tab, mode, list and stacked page share one index, so the four must stay equally long and
 * in the same order. A list is made only when its tab is opened, and a new source discards the
 * lists made so far.
 */
#include "order/ui/orders_view.h"

#include "auth/ui/shared/auth_ui.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "language/locale_controller.h"
#include "order/ui/shared/single_orders_list_page.h"
#include "widgets/back_bar.h"
#include "widgets/loading_widget.h"
#include "widgets/wallet_widget_on_home.h"
#include "theming/widget_colors.h"
#include "widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace app {

// The unpaid tab is left out only when the business is known to enforce payment before service; a
// null business or an unset flag keeps it. This shifts the later indexes: "pending" is 2 with that
// tab and 1 without, so look a mode up instead of fixing its number.
QStringList OrdersView::buildModes(const Business* business) {
    QStringList modes{QStringLiteral("all")};
    if (!(business && business->enforcePaymentBeforeService.value_or(false))) modes << QStringLiteral("not_yet_paid");
    modes << QStringLiteral("pending") << QStringLiteral("accepted") << QStringLiteral("processing")
          << QStringLiteral("delivery_assigned") << QStringLiteral("delivering") << QStringLiteral("completed")
          << QStringLiteral("failed");
    return modes;
}

// Modes with an underscore need their own line here, as upper-casing alone would leave it in the
// label.
QString OrdersView::tabLabel(const QString& mode) {
    if (mode == QLatin1String("not_yet_paid")) return QStringLiteral("NOT YET PAID");
    if (mode == QLatin1String("delivery_assigned")) return QStringLiteral("DELIVERY ASSIGNED");
    return mode.toUpper();
}

// Unset flags differ: cash, mobile money and bank count as on, wallets as off. Without a business
// just All, Customer App and Website remain. Labels may be translated, so filtering uses the
// value, and no value means no filter.
QList<OrdersView::SourceChip> OrdersView::sourceChips(const Business* b) {
    QList<SourceChip> chips{{QStringLiteral("All"), std::nullopt}};
    if (b) {
        if (b->isCashEnabled.value_or(true)) chips.append({translation().cash(), QStringLiteral("cash")});
        if (b->isMobileMoneyEnabled.value_or(true))
            chips.append({translation().mobileMoney(), QStringLiteral("mobile_money")});
        if (b->enableEntityWallets.value_or(false))
            chips.append({QStringLiteral("Wallet"), QStringLiteral("entity_wallet")});
        if (b->isBankEnabled.value_or(true)) chips.append({translation().bankOrders(), QStringLiteral("bank")});
    }
    chips.append({QStringLiteral("Customer App"), QStringLiteral("customer_app")});
    chips.append({translation().website(), QStringLiteral("website")});
    return chips;
}

OrdersView::OrdersView(bool embedded, bool backControl, QWidget* parent)
    : QWidget(parent), embedded_(embedded), backControl_(backControl) {
    setObjectName(QStringLiteral("ordersView"));
    setAutoFillBackground(true);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    if (embedded_) {
        column_->addWidget(new WalletWidgetOnHome(translation().orderHistory(), backControl_, this));
    } else {
        BackBar::Options bar;
        bar.title = QStringLiteral("Orders");
        bar.showNotifications = true;
        column_->addWidget(new BackBar(bar, this));
    }
    auto spinner = new LoadingWidget(widgets::brandGreen(), this);
    spinner->setObjectName(QStringLiteral("ordersViewSpinner"));
    column_->addWidget(spinner, 1);
}

void OrdersView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears; the flag keeps the tabs from being built
    // twice.
    if (!initialised_) initialise();
}

void OrdersView::initialise() {
    initialised_ = true;
    EntityManagement* entities = entitiesOf(this);
    business_ = entities ? entities->getCurrentBusiness() : nullptr;
    modes_ = buildModes(business_.get());
    if (auto spinner = findChild<LoadingWidget*>(QStringLiteral("ordersViewSpinner"))) {
        column_->removeWidget(spinner);
        spinner->deleteLater();
    }

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("ordersTabs"));
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    tabs_->setDrawBase(true);
    for (const QString& mode : modes_) tabs_->addTab(tabLabel(mode));
    column_->addWidget(tabs_);

    chipBar_ = new QWidget(this);
    chipBar_->setObjectName(QStringLiteral("orderSourceChips"));
    chipBar_->setFixedHeight(48);
    auto chipScroll = new QScrollArea(chipBar_);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto inner = new QWidget;
    chipRow_ = new QHBoxLayout(inner);
    chipRow_->setContentsMargins(12, 6, 12, 6);
    chipRow_->setSpacing(8);
    chipScroll->setWidget(inner);
    auto barLayout = new QHBoxLayout(chipBar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(chipScroll);
    column_->addWidget(chipBar_);
    rebuildChips();

    pages_ = new QStackedWidget(this);
    column_->addWidget(pages_, 1);
    lists_.clear();
    // Blank pages hold the places, so a page's index equals its tab's index before any list
    // exists.
    for (int i = 0; i < modes_.size(); ++i) {
        lists_.append(nullptr);
        pages_->addWidget(new QWidget);
    }
    // Adding the first tab already makes it current and emits currentChanged, so connecting
    // earlier would call showTab before the pages exist. That signal has passed by now, hence the
    // direct call for tab 0.
    connect(tabs_, &QTabBar::currentChanged, this, &OrdersView::showTab);
    showTab(0);
}

void OrdersView::rebuildChips() {
    // The pointers are dropped first, so none is left to a button that the clearing removes.
    chipButtons_.clear();
    widgets::clearLayout(chipRow_);
    const QString green = widgets::brandGreen().name();
    for (const SourceChip& chip : sourceChips(business_.get())) {
        const bool selected = chip.value == source_;
        auto b = new QPushButton(selected ? QStringLiteral("\u2713 ") + chip.label : chip.label);
        b->setObjectName(QStringLiteral("sourceChip_") + chip.label);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("selected", selected);
        b->setStyleSheet(selected ? QStringLiteral("QPushButton { background: rgba(0,173,48,0.2); color: %1; font-weight: bold; "
                                                   "border: 1px solid %1; border-radius: 15px; padding: 4px 12px; }")
                                        .arg(green)
                                  : QStringLiteral("QPushButton { border: 1px solid rgba(128,128,128,0.4); border-radius: 15px; "
                                                   "padding: 4px 12px; }"));
        const auto value = chip.value;
        connect(b, &QPushButton::clicked, this, [this, value] { selectSource(value); });
        chipRow_->addWidget(b);
        chipButtons_.append(b);
    }
    chipRow_->addStretch(1);
}

void OrdersView::selectSource(const std::optional<QString>& source) {
    if (!initialised_) initialise();
    // Picking the current source again keeps the lists already made.
    if (source == source_) return;
    source_ = source;
    rebuildChips();
    // Every tab's list is made again for the new source, from page 1.
    for (int i = 0; i < lists_.size(); ++i) {
        QWidget* old = pages_->widget(i);
        QWidget* blank = new QWidget;
        // The blank goes in at i, which moves the old page to i + 1, and removing that restores
        // the count. The stack does not delete a removed page, so that is done here. The current
        // page can shift meanwhile; showTab sets it again at the end.
        pages_->insertWidget(i, blank);
        pages_->removeWidget(old);
        old->deleteLater();
        lists_[i] = nullptr;
    }
    showTab(tabs_->currentIndex());
}

void OrdersView::selectTab(int index) {
    if (!initialised_) initialise();
    // The page follows through currentChanged, which is not emitted for the tab already current or
    // an index out of range.
    tabs_->setCurrentIndex(index);
}

void OrdersView::showTab(int index) {
    // QTabBar reports -1 when it has no current tab.
    if (index < 0 || index >= modes_.size()) return;
    if (!lists_[index]) {
        auto list = new SingleOrderHistoryPage(modes_[index], std::nullopt, source_, std::nullopt);
        // For example "ordersList_pending-cash"; with no source chosen the name ends in the
        // hyphen.
        list->setObjectName(QStringLiteral("ordersList_") + modes_[index] + QLatin1Char('-') + source_.value_or(QString()));
        QWidget* old = pages_->widget(index);
        pages_->insertWidget(index, list);
        pages_->removeWidget(old);
        old->deleteLater();
        lists_[index] = list;
    }
    pages_->setCurrentIndex(index);
}

// Null also for a valid tab not opened since the source last changed.
SingleOrdersListPage* OrdersView::listOf(int index) const {
    return index >= 0 && index < lists_.size() ? lists_[index].data() : nullptr;
}

}  // namespace app
