/*
 * Builds a desk's home page around two network requests and swaps the whole page when the
 * connection or the routing mode changes. The constructor makes the two watchers once and draws
 * the first page; the first show event starts their requests. redraw() chooses between the
 * no-connection page and the normal one, and takes the watchers out of the old page first so that
 * they outlive it. The scan button belongs to the page instead, so its pointer is renewed with
 * each rebuild.
 */
#include "sports_desk_dashboard.h"

#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "dashboard/dashboard_figures.h"
#include "dashboard/models/home_rules.h"
#include "lan/lan_api_interceptor.h"
#include "dashboard/ui/check_in_scan_flow.h"
#include "dashboard/ui/dashboard_kit.h"
#include "widgets/floating_buttons.h"
#include "dashboard/ui/home_page_frame.h"
#include "dashboard/ui/kitchen_dashboard.h"
#include "dashboard/ui/shared/request_watcher.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/connectivity_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {
// Today's members and walk-ins as two cards that open the day's sessions.
QWidget* SportsDeskDashboard::visitorCards(const VisitorFigures& v, QWidget* from, QWidget* parent) {
    using namespace dashboard_colors;
    auto row = new QWidget(parent);
    row->setObjectName(QStringLiteral("visitorCards"));
    auto line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // The cards keep their click handlers for as long as they live, which may be longer than the
    // page they push from; the guarded pointer turns a late click into nothing.
    QPointer<QWidget> where(from);
    // Makes one handler per card: the outer call fixes the tab (1 for members, 2 for walk-ins),
    // the inner one runs at the click.
    auto open = [where](int tab) {
        return [where, tab] {
            if (where)
                NavigationService::push(where, PageFactory::create(pages::kGamingSessionsListPage,
                                                                   {{"title", QStringLiteral("Sessions")}, {"showBackButton", true},
                                                                    {"plainHeader", false}, {"initialTabIndex", tab}}));
        };
    };
    line->addWidget(new VisitorCard(translation().members(), v.members, v.total(), green(), icons::Glyph::People, open(1), row), 1);
    line->addWidget(new VisitorCard(translation().walkIns(), v.walkIns, v.total(), blue(), icons::Glyph::Person, open(2), row), 1);
    return row;
}


SportsDeskDashboard::SportsDeskDashboard(Desk desk, bool showBackButton, QWidget* parent)
    : QWidget(parent), desk_(desk), showBack_(showBackButton),
      flow_(new CheckInScanFlow(this, CheckInScanFlow::Desk::frontDesk)) {
    setObjectName(desk == Desk::receptionist ? QStringLiteral("receptionistDashboard") : QStringLiteral("starterDashboard"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    using namespace dashboard_colors;
    // The second function turns an answer into the widget to show. It gives nullptr when the
    // figures cannot be read from the answer, which is kept distinct from figures that are zero.
    visitors_ = new RequestWatcher(200, blue(), [this] { refreshData(); }, [this](const ApiResponse& r, QWidget* parent) -> QWidget* {
        const auto v = DashboardFigures::visitors(&r.data());
        return v ? visitorCards(*v, this, parent) : nullptr;
    });
    leaderboard_ = new RequestWatcher(200, amber(), [this] { refreshData(); }, [](const ApiResponse& r, QWidget* parent) -> QWidget* {
        const auto entries = DashboardFigures::leaderboard(&r.data());
        if (!entries) return nullptr;
        // An empty list is a valid answer and gets its own text; only an unreadable one gives
        // nullptr above.
        if (entries->isEmpty())
            return new DashboardEmptyState(icons::Glyph::Star, translation().noMemberActivityData(), amber(), parent);
        auto list = new QWidget(parent);
        list->setObjectName(QStringLiteral("leaderboardList"));
        auto column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        for (int i = 0; i < entries->size(); ++i)
            column->addWidget(new LeaderboardItem(i + 1, entries->at(i).name, entries->at(i).visits, i < 3, translation().visits(), list));
        return list;
    });
    connect(&ConnectivityService::instance(), &ConnectivityService::onlineStatusChanged, this, [this] { redraw(); });
    connect(&LanApiInterceptor::instance(), &LanApiInterceptor::modeChanged, this, [this] { redraw(); });
    // The handler reads scanButton_ when the signal comes, not when it is connected, because
    // redraw() replaces the button.
    connect(flow_, &CheckInScanFlow::scanningChanged, this, [this](bool on) {
        FloatingButtonColumn::setBusy(scanButton_, on, desk_ == Desk::starter,
                                      desk_ == Desk::starter ? icons::Glyph::QrScanner : icons::Glyph::Card);
    });
    redraw();
}

QString SportsDeskDashboard::title() const {
    return desk_ == Desk::receptionist ? QStringLiteral("Receptionist Dashboard") : QStringLiteral("Starter Dashboard");
}

// The page is recognised by its object name, so this has to change together with the name
// buildNoConnectionPage() gives.
bool SportsDeskDashboard::showingNoConnection() const {
    return body_ && body_->objectName() == QLatin1String("noConnectionPage");
}

// The requests wait for the first show, so a dashboard that is built but not opened asks for
// nothing. Coming back to the page does not ask again; that is left to refreshData().
void SportsDeskDashboard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!opened_) {
        opened_ = true;
        initFutures();
    }
}

// Starts both requests for the current business. Business 7 gives
// "golf_stats/visitors?business_id=7"; with no business chosen, or no MyApp found above this
// widget, the parameter is sent with an empty value.
void SportsDeskDashboard::initFutures() {
    MyApp* root = MyApp::of(this);
    const auto id = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    const QString tail = QStringLiteral("?business_id=") + (id ? QString::number(*id) : QString());
    visitors_->start(QStringLiteral("golf_stats/visitors") + tail);
    leaderboard_->start(QStringLiteral("golf_stats/member_leaderboard") + tail);
}

void SportsDeskDashboard::refreshData() {
    ++refreshCounter_;
    initFutures();
}

// Runs from the constructor and on each connection or mode change. It does not start the requests
// again: it only moves the same two watchers into a new page.
void SportsDeskDashboard::redraw() {
    const bool cloud = dashboardInCloudMode();
    const bool online = ConnectivityService::instance().isOnline();
    // The watchers keep their answers across the switch.
    visitors_->setParent(this);
    // The normal page's sections hold the watchers as children, so deleting that page would delete
    // them too. Taking them back has to come before deleteLater() below.
    leaderboard_->setParent(this);
    // Without a section around them they would lie loose over the no-connection page.
    visitors_->hide();
    leaderboard_->hide();
    // Deferred, since a handler inside the old page may still be running when the change arrives.
    if (body_) body_->deleteLater();
    // The button goes with the old page. Left set, the pointer would dangle and the next
    // scanningChanged would reach a deleted widget.
    scanButton_ = nullptr;
    // Both conditions must hold for the normal page. LAN mode shows the no-connection page even
    // when the computer is online, and the added text then gives the reason.
    if (!online || !cloud) {
        const QString feature = cloud ? title() : title() + QStringLiteral(" (Cloud features not available in LAN mode)");
        body_ = buildNoConnectionPage(title(), feature, showBack_, this);
    } else {
        body_ = buildNormal();
    }
    layout()->addWidget(body_);
}

QWidget* SportsDeskDashboard::buildNormal() {
    using namespace dashboard_colors;
    auto frame = new HomePageFrame(title(), showBack_, [this] { refreshData(); }, this);
    frame->content()->addWidget(greetingHeader(KitchenDashboard::greeting(),
                                               desk_ == Desk::receptionist ? QStringLiteral("Manage sessions and members")
                                                                           : QStringLiteral("Verify players on the green"),
                                               QStringLiteral("#4CAF50"), QStringLiteral("#2196F3"), frame));
    // redraw() hid both explicitly, and such a widget stays hidden even when its new parent is
    // shown.
    visitors_->show();
    leaderboard_->show();
    frame->content()->addWidget(new DashboardSection(translation().visitorsToday(), visitors_, blue(), false, frame));
    frame->content()->addWidget(new DashboardSection(translation().memberActivityLeaderboard() + QStringLiteral(" (") +
                                                         translation().thisMonth() + QStringLiteral(")"),
                                                     leaderboard_, amber(), true, frame));
    frame->addFooter();

    auto fabs = new FloatingButtonColumn(frame);
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    QPointer<SportsDeskDashboard> self(this);
    // The starter gets the scan button without a permission check. The receptionist's buttons each
    // depend on a right of their own, so that page can have from none to three, and scanButton_
    // may stay null.
    if (desk_ == Desk::starter) {
        scanButton_ = fabs->add(QStringLiteral("scanButton"), QStringLiteral("Scan QR"), icons::Glyph::QrScanner, brandGreen(),
                                [self] { if (self) self->flow_->handleScan(); });
    } else {
        // Rights are read while the page is built; a change in them shows at the next redraw().
        const PermissionChecker rights =
            PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr, entities);
        if (rights.hasPermission(QStringLiteral("can_view_customer_details")))
            scanButton_ = fabs->add(QStringLiteral("scanButton"), translation().scanCard(), icons::Glyph::Card, brandGreen(),
                                    [self] { if (self) self->flow_->handleScan(); });
        if (rights.canCreateSession())
            fabs->add(QStringLiteral("newSessionButton"), translation().newSession(), icons::Glyph::Star, blue(), [self] {
                if (self) NavigationService::push(self, PageFactory::create(pages::kGamingStep1Identity, {{"title", QStringLiteral("New Session")}}));
            });
        if (mayAddPeople(this))
            fabs->add(QStringLiteral("newMemberButton"), translation().newMember(), icons::Glyph::PersonAdd, purple(), [self] {
                if (self) NavigationService::push(self, PageFactory::create(pages::kAddNewBusinessUserView, {{"title", QStringLiteral("Add Person")}}));
            });
    }
    // A scan can be under way while the page is rebuilt. Its start signal went to the old button,
    // so the new one is given the present state here.
    FloatingButtonColumn::setBusy(scanButton_, flow_->isScanning(), desk_ == Desk::starter,
                                  desk_ == Desk::starter ? icons::Glyph::QrScanner : icons::Glyph::Card);
    return frame;
}

}  // namespace app
