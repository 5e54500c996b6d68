/*
 * Shows the leads in one tab per mode and reloads them after changes. SalesLeadsView checks the
 * right first, then creates for each mode a tab, a refresh listener and a SingleLeadsListPage, all
 * sharing one index. Each page sets up a paged request for its mode and hands its listener to the
 * list, so setting the listener's refreshed flag is how a reload is asked for. Details, engagement
 * and add screens are pushed through NavigationService, and a result that converts to true
 * triggers that reload. Without the right the view holds a no-access body, and its tab and button
 * pointers stay null.
 */
#include "sales_leads/ui/sales_leads_view.h"

#include "language/locale_controller.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "sales_leads/models/sales_lead.h"
#include "sales_leads/ui/add_edit_lead_view.h"
#include "sales_leads/ui/add_engagement_view.h"
#include "sales_leads/ui/lead_details_view.h"
#include "sales_leads/ui/leads_ui_kit.h"
#include "sales_leads/ui/single_lead_card.h"
#include "services_and_utils/ui/navigation_service.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"
#include "theming/icons.h"
#include "theming/app_theme.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace app {

using namespace leadsui;

// The listener is created and owned by SalesLeadsView, which also keeps it in refresh_; the page
// just borrows it and must not delete it.
SingleLeadsListPage::SingleLeadsListPage(const QString& mode, APIPaginateRefreshChangeListener* refresh, QWidget* parent)
    : QWidget(parent), mode_(mode), refresh_(refresh) {
    setObjectName(QStringLiteral("leadsTab_") + mode);
    const auto ctx = LeadsContext::of(parent ? parent : this);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    // The id travels as text, so business 7 is sent as "7"; with no business the key is still
    // present, with a JSON null.
    body["business_id"] = ctx.businessId ? nlohmann::ordered_json(std::to_string(*ctx.businessId)) : nlohmann::ordered_json();
    body["mode"] = mode.toStdString();

    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(QStringLiteral("leads/list"));
    o.httpMethod = HttpMethod::post;
    o.headers = PaginateLaravel::apiHeaders();
    o.setExtraParams(body);
    o.perPage = kPerPage;
    o.dataKey = QStringLiteral("data");
    o.metaKey = QStringLiteral("meta");
    o.loadingBehavior = LoadingBehavior::manual;
    // The same listener that handleRefresh flags is given to the list here; without this link
    // neither a pull nor a returning screen would reload the tab.
    o.listeners = {refresh_};
    // The add button is at least 46 high and sits 16 above the bottom edge, covering 62; a bottom
    // inset of 90 lets the last card scroll 28 clear of that.
    o.insets = QMargins(12, 8, 12, 90);  // room under the floating button
    const QString loading = translation().loading() + QStringLiteral("...");
    // The text is captured by value because the list calls this builder after the constructor's
    // locals are gone.
    o.initialLoader = [loading] {
        auto w = new QWidget;
        auto column = new QVBoxLayout(w);
        column->addStretch(1);
        column->addWidget(new APIInitialLoader(w), 0, Qt::AlignHCenter);
        auto label = new QLabel(loading, w);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        column->addStretch(1);
        return w;
    };
    o.emptyView = [] {
        auto w = new QWidget;
        w->setObjectName(QStringLiteral("noLeads"));
        auto column = new QVBoxLayout(w);
        column->addStretch(1);
        auto icon = new QLabel(w);
        icon->setPixmap(icons::pixmap(icons::Glyph::People, QColor(0xBD, 0xBD, 0xBD), 64));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        auto title = new QLabel(translation().noLeadsFound(), w);
        title->setAlignment(Qt::AlignCenter);
        QFont f = title->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        title->setFont(f);
        column->addWidget(title);
        auto hint = new QLabel(translation().tapPlusToAddLead(), w);
        hint->setAlignment(Qt::AlignCenter);
        hint->setStyleSheet(QStringLiteral("color:#757575;"));
        column->addWidget(hint);
        column->addStretch(2);
        return w;
    };
    // The builders and callbacks below may run after the page is destroyed; the QPointer then
    // reads as null and they do nothing with it.
    QPointer<SingleLeadsListPage> self(this);
    o.itemBuilder = [self](const PagedItems& items, int index) -> QWidget* {
        QString why;
        // On a failed read `why` receives the reason, which goes to the debug log below.
        auto lead = SalesLead::fromJson(items.at(index), &why);
        if (!lead) {
            // An unreadable row takes no room; the rest of the page shows.
            qDebug().noquote() << why;
            return new QWidget;
        }
        auto holder = new QWidget;
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 4, 0, 4);
        // Both callbacks keep their own copy of the lead, since `lead` ends with this call while
        // the card can be tapped much later.
        const SalesLead shown = *lead;
        l->addWidget(new SingleLeadCard(
            shown, [self, shown] { if (self) self->openDetails(shown); },
            [self, shown] { if (self) self->openNewEngagement(shown); }, holder));
        return holder;
    };
    list_ = new PaginateLaravel(o);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The indicator is told it is finished at once, without waiting for the reload, and also when
    // the page is already gone, so it cannot stay spinning.
    column->addWidget(new DesktopRefreshIndicator(list_, [self](std::function<void()> finished) {
        if (self) self->handleRefresh();
        finished();
    }));
}

void SingleLeadsListPage::handleRefresh() { refresh_->setRefreshed(true); }

// A true result from the details screen reloads this page's list; the other tabs have their own
// listeners and are not touched.
void SingleLeadsListPage::openDetails(const SalesLead& lead) {
    QPointer<SingleLeadsListPage> self(this);
    NavigationService::push(this, new LeadDetailsView(lead), [self](const QVariant& result) {
        if (self && result.toBool()) self->handleRefresh();
    });
}

void SingleLeadsListPage::openNewEngagement(const SalesLead& lead) {
    QPointer<SingleLeadsListPage> self(this);
    // As in openDetails, a screen left without a true result causes no request.
    NavigationService::push(this, new AddEngagementView(lead), [self](const QVariant& result) {
        if (self && result.toBool()) self->handleRefresh();
    });
}

// The order here is the order of the tabs, and the index into stack_, refresh_ and pages_. Adding
// or moving a mode must keep getModeLabel in step.
QStringList SalesLeadsView::modes() { return {QStringLiteral("pending"), QStringLiteral("closed"), QStringLiteral("failed")}; }

// A mode that is not "closed" or "failed" gets the pending label, so a new mode without its own
// line here would show as pending.
QString SalesLeadsView::getModeLabel(const QString& mode) {
    if (mode == QLatin1String("closed")) return translation().leadStatusClosed();
    if (mode == QLatin1String("failed")) return translation().leadStatusFailed();
    return translation().leadStatusPending();
}

SalesLeadsView::SalesLeadsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("salesLeadsView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto ctx = LeadsContext::of(parent ? parent : this);
    allowed_ = SalesLead::mayManage(ctx.business.get(), ctx.acting);
    // Returning here leaves tabBar_, stack_ and add_ null and both lists empty; the public methods
    // below check for that.
    if (!allowed_) {
        column->addWidget(noAccessBody(translation().salesLeads(), this));
        return;
    }
    BackBar::Options bar;
    bar.title = translation().salesLeads();
    bar.showNotifications = true;
    column->addWidget(new BackBar(bar, this));
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("leadTabs"));
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(true);
    tabBar_->setStyleSheet(AppTheme::tabBarStyleSheet());
    column->addWidget(tabBar_);
    stack_ = new QStackedWidget(this);
    // One pass fills the tab bar, refresh_, pages_ and stack_ together, so index 1 is "closed" in
    // all four.
    for (const QString& mode : modes()) {
        tabBar_->addTab(getModeLabel(mode));
        auto refresh = new APIPaginateRefreshChangeListener(this);
        refresh_ << refresh;
        auto page = new SingleLeadsListPage(mode, refresh, this);
        pages_ << page;
        stack_->addWidget(page);
    }
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // The stack and the button's corner share cell 0,0 and so overlap. The stack joins `area`
    // before the corner is created, which leaves the button on top.
    grid->addWidget(stack_, 0, 0);
    auto corner = new QWidget(area);
    auto cornerLayout = new QVBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 16, 16);
    add_ = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 18), translation().addNewSalesLead(), corner);
    add_->setObjectName(QStringLiteral("addLeadButton"));
    add_->setCursor(Qt::PointingHandCursor);
    add_->setMinimumHeight(46);
    add_->setStyleSheet(QStringLiteral("QPushButton{background:#009688;color:white;border:none;border-radius:23px;"
                                       "padding:0 20px;font-weight:600;}"));
    connect(add_, &QPushButton::clicked, this, &SalesLeadsView::addLead);
    cornerLayout->addWidget(add_);
    // The alignment holds the corner to its own size; filling the cell, it would lie over the
    // whole list and catch its clicks.
    grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    column->addWidget(area, 1);
    // Connected after the tabs are filled: tab bar and stack both start at index 0, so no first
    // signal is needed.
    connect(tabBar_, &QTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);
}

// Null for an unknown mode and also for a view without access: page("closed") finds index 1, but
// pages_ is empty.
SingleLeadsListPage* SalesLeadsView::page(const QString& mode) const {
    const int i = modes().indexOf(mode);
    return i >= 0 && i < pages_.size() ? pages_.at(i) : nullptr;
}

// Changing the tab bar is enough, as its signal moves the stack; an unknown mode leaves the
// current tab.
void SalesLeadsView::showTab(const QString& mode) {
    const int i = modes().indexOf(mode);
    if (tabBar_ && i >= 0) tabBar_->setCurrentIndex(i);
}

void SalesLeadsView::refreshCurrentTab() {
    if (!tabBar_) return;
    const int i = tabBar_->currentIndex();
    // The index is -1 when a tab bar has no current tab, hence the lower bound.
    if (i >= 0 && i < refresh_.size()) refresh_.at(i)->setRefreshed(true);
}

void SalesLeadsView::addLead() {
    QPointer<SalesLeadsView> self(this);
    NavigationService::push(this, new AddEditLeadView(std::nullopt), [self](const QVariant& result) {
        // The view may be closed before the form answers, so `self` is tested before the result.
        if (self && result.toBool()) self->refreshCurrentTab();
    });
}

}  // namespace app
