/*
 * Shows a club manager's home page around four RequestWatchers that the dashboard keeps for its
 * whole life, while the body that holds them is thrown away and rebuilt by redraw. The first show
 * event starts the four requests, and refreshData starts them again. Each watcher gets a builder
 * that reads the response through DashboardFigures and returns the cards for it. Changes of
 * connectivity, LAN mode or window width go through redraw alone, so they rearrange the page
 * without sending requests. The watchers must therefore leave the old body before it is deleted.
 */
#include "golf_club_manager_dashboard.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "currency/currency_model.h"
#include "dashboard/dashboard_figures.h"
#include "dashboard/models/home_rules.h"
#include "lan/lan_api_interceptor.h"
#include "dashboard/ui/check_in_scan_flow.h"
#include "dashboard/ui/dashboard_kit.h"
#include "widgets/floating_buttons.h"
#include "dashboard/ui/home_page_frame.h"
#include "dashboard/ui/shared/request_watcher.h"
#include "dashboard/ui/sports_desk_dashboard.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/connectivity_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/permission_checker.h"

#include <nlohmann/json.hpp>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {
namespace golf_dashboard_impl {

// Lays the cells side by side at equal width, since each gets stretch 1. The row becomes their
// parent, so callers may create cells with a null parent and leave their deletion to the row.
QWidget* row(QList<QWidget*> cells, QWidget* parent) {
    auto w = new QWidget(parent);
    auto line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    for (QWidget* c : cells) {
        c->setParent(w);
        line->addWidget(c, 1);
    }
    return w;
}

// A cell of the wide grid: a tinted box with its title over the content.
QWidget* gridSection(const QString& title, QWidget* content, const QColor& colour, QWidget* parent) {
    auto box = new QFrame(parent);
    box->setObjectName(QStringLiteral("gridSection"));
    box->setProperty("sectionTitle", title);
    // The id selector keeps the tint on the box itself; a bare background rule would also be
    // inherited by the labels and cards inside. A colour of 10, 20, 30 gives rgba(10,20,30,0.1).
    box->setStyleSheet(QStringLiteral("#gridSection{background:rgba(%1,%2,%3,0.1);border-radius:8px;}")
                           .arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto heading = new QLabel(title, box);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    QFont f = heading->font();
    f.setPointSizeF(16);
    f.setBold(true);
    heading->setFont(f);
    heading->setStyleSheet(QStringLiteral("color:%1;").arg(colour.name()));
    column->addWidget(heading);
    // For the dashboard the content is one of the long-lived watchers, so from here on deleting
    // this box would delete it too. That is why redraw takes the watchers back first.
    content->setParent(box);
    column->addWidget(content, 1);
    return box;
}

}  // namespace golf_dashboard_impl

using namespace golf_dashboard_impl;
using namespace dashboard_colors;

// Wires everything up and ends with a first redraw, but sends no request; that waits for
// showEvent. The column layout has to exist before redraw, which adds the body to layout().
GolfClubManagerDashboard::GolfClubManagerDashboard(bool showBackButton, QWidget* parent)
    : QWidget(parent), showBack_(showBackButton), flow_(new CheckInScanFlow(this, CheckInScanFlow::Desk::clubManager)) {
    setObjectName(QStringLiteral("golfClubManagerDashboard"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // All four watchers share this callback, so a retry pressed in one section reloads the other
    // three as well.
    auto retry = [this] { refreshData(); };
    visitors_ = new RequestWatcher(200, blue(), retry, [this](const ApiResponse& r, QWidget* parent) -> QWidget* {
        const auto v = DashboardFigures::visitors(&r.data());
        // A null result means no figures could be read from the response; the other three builders
        // follow the same convention.
        return v ? SportsDeskDashboard::visitorCards(*v, this, parent) : nullptr;
    });
    revenue_ = new RequestWatcher(250, purple(), retry, [this](const ApiResponse& r, QWidget* p) { return revenue(r, p); });
    status_ = new RequestWatcher(280, teal(), retry, [this](const ApiResponse& r, QWidget* p) { return membersStatus(r, p); });
    people_ = new RequestWatcher(170, brandGreen(), retry, [this](const ApiResponse& r, QWidget* p) { return people(r, p); });
    connect(&ConnectivityService::instance(), &ConnectivityService::onlineStatusChanged, this, [this] { redraw(); });
    connect(&LanApiInterceptor::instance(), &LanApiInterceptor::modeChanged, this, [this] { redraw(); });
    // Reads scanButton_ when the signal arrives rather than capturing the button, because every
    // redraw of the normal page creates a new one.
    connect(flow_, &CheckInScanFlow::scanningChanged, this,
            [this](bool on) { FloatingButtonColumn::setBusy(scanButton_, on, true, icons::Glyph::QrScanner); });
    redraw();
}

// Measures the top-level window, not this widget: in a window 1200 wide the grid is used even if
// the dashboard itself gets only 900. The limit is inclusive, so 1100 is wide and 1099 is narrow.
bool GolfClubManagerDashboard::isWideScreen() const { return window()->width() >= 1100; }

// Recognises the page by the object name that buildNoConnectionPage sets, so the two strings must
// stay the same.
bool GolfClubManagerDashboard::showingNoConnection() const {
    return body_ && body_->objectName() == QLatin1String("noConnectionPage");
}

void GolfClubManagerDashboard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again whenever the page is hidden and shown, so the flag limits the
    // automatic load to the first one.
    if (!started_) {
        started_ = true;
        initFutures();
    }
    // The constructor may have measured the width before the widget was placed in its final
    // window, so the choice of layout is checked again here.
    if (isWideScreen() != wide_) redraw();
}

void GolfClubManagerDashboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rebuilds only when the limit is crossed: going from 1099 to 1100 redraws once, and going on
    // to 1300 does nothing because buildNormal has already set wide_. The no-connection page has
    // no wide variant, so it is left alone.
    if (!showingNoConnection() && isWideScreen() != wide_) redraw();
}

// Starts all four requests with the same query. Business 7 gives "?business_id=7"; with no current
// business the parameter is still sent, with nothing after the equals sign.
void GolfClubManagerDashboard::initFutures() {
    MyApp* root = MyApp::of(this);
    const auto id = root ? root->holder<EntityManagement>()->getCurrentBusinessID() : std::nullopt;
    const QString tail = QStringLiteral("?business_id=") + (id ? QString::number(*id) : QString());
    visitors_->start(QStringLiteral("golf_stats/visitors") + tail);
    revenue_->start(QStringLiteral("golf_stats/revenue") + tail);
    status_->start(QStringLiteral("golf_stats/members_status") + tail);
    people_->start(QStringLiteral("manager_stats/customers_and_employees") + tail);
}

void GolfClubManagerDashboard::refreshData() {
    ++refreshCounter_;
    initFutures();
}

void GolfClubManagerDashboard::redraw() {
    // Moves the watchers out of the old body and makes the dashboard their parent, which also
    // gives them an owner on the very first call. Without this step they would be destroyed along
    // with the body. Hiding them keeps them from floating over the no-connection page, where no
    // layout holds them.
    for (RequestWatcher* w : {visitors_, revenue_, status_, people_}) {
        w->setParent(this);
        w->hide();
    }
    // Deletion waits for the event loop, because a redraw may be triggered from a widget inside
    // this very body.
    if (body_) body_->deleteLater();
    // The button belongs to the old body, so the pointer is cleared now and set again only by
    // buildNormal.
    scanButton_ = nullptr;
    const bool cloud = dashboardInCloudMode();
    if (!ConnectivityService::instance().isOnline() || !cloud) {
        const QString title = translation().golfClubDashboard();
        // The LAN note depends on the mode alone, so it is added in LAN mode whether or not the
        // device is online. A device that is merely offline gets the plain title.
        body_ = buildNoConnectionPage(title, cloud ? title : title + QStringLiteral(" (Cloud features not available in LAN mode)"),
                                      showBack_, this);
    } else {
        body_ = buildNormal();
    }
    layout()->addWidget(body_);
}

// Builds the online body and records in wide_ which layout it used; the show and resize handlers
// compare against that value.
QWidget* GolfClubManagerDashboard::buildNormal() {
    wide_ = isWideScreen();
    auto frame = new HomePageFrame(translation().golfClubDashboard(), showBack_, [this] { refreshData(); }, this);
    frame->content()->addWidget(new ManagerGreetingSection(frame));
    // Undoes the explicit hide from redraw. A widget hidden explicitly stays hidden when its
    // parent is shown, so the sections would otherwise come up blank.
    for (RequestWatcher* w : {visitors_, revenue_, status_, people_}) w->show();
    struct Cell {
        QString title;
        RequestWatcher* watcher;
        QColor colour;
    };
    const QList<Cell> cells{{translation().myPeople(), people_, brandGreen()},
                            {translation().membersStatus(), status_, teal()},
                            {translation().visitorsToday(), visitors_, blue()},
                            {translation().revenueByType(), revenue_, purple()}};
    auto layoutBox = new QWidget(frame);
    layoutBox->setObjectName(wide_ ? QStringLiteral("wideLayout") : QStringLiteral("narrowLayout"));
    auto column = new QVBoxLayout(layoutBox);
    if (wide_) {
        column->setContentsMargins(10, 10, 10, 0);
        column->setSpacing(12);
        // Takes the cells in pairs, giving people beside members' status, then visitors beside
        // revenue. Reading i + 1 relies on an even number of cells, so a fifth one would need its
        // own handling.
        for (int i = 0; i < cells.size(); i += 2)
            column->addWidget(row({gridSection(cells[i].title, cells[i].watcher, cells[i].colour, nullptr),
                                   gridSection(cells[i + 1].title, cells[i + 1].watcher, cells[i + 1].colour, nullptr)},
                                  layoutBox));
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const Cell& c : cells) column->addWidget(new DashboardSection(c.title, c.watcher, c.colour, false, layoutBox));
    }
    frame->content()->addWidget(layoutBox);
    frame->addFooter();

    auto fabs = new FloatingButtonColumn(frame);
    // The button callbacks hold a guarded pointer that turns null when the dashboard is destroyed,
    // so a late click does nothing.
    QPointer<GolfClubManagerDashboard> self(this);
    scanButton_ = fabs->add(QStringLiteral("scanButton"), QStringLiteral("Scan QR"), icons::Glyph::QrScanner, brandGreen(),
                            [self] { if (self) self->flow_->handleScan(); });
    // A rebuild can happen in the middle of a scan, and scanningChanged reports only changes, so
    // the new button has to be given the current state here.
    FloatingButtonColumn::setBusy(scanButton_, flow_->isScanning(), true, icons::Glyph::QrScanner);
    MyApp* root = MyApp::of(this);
    EntityManagement* entities = root ? root->holder<EntityManagement>() : nullptr;
    const PermissionChecker rights = PermissionChecker::fromContext(root ? root->holder<PosSessionProvider>() : nullptr, entities);
    // Rights are looked up while building, so a change in them shows on this page only after the
    // next redraw.
    if (rights.canCreateSession())
        fabs->add(QStringLiteral("newSessionButton"), translation().newSession(), icons::Glyph::Star, blue(), [self] {
            if (self) NavigationService::push(self, PageFactory::create(pages::kGamingStep1Identity, {{"title", QStringLiteral("New Session")}}));
        });
    const auto member = entities ? entities->getCurrentBusinessUser() : nullptr;
    if (mayAddPeople(this))
        fabs->add(QStringLiteral("newMemberButton"), translation().newMember(), icons::Glyph::PersonAdd, purple(), [self] {
            if (self) NavigationService::push(self, PageFactory::create(pages::kAddNewBusinessUserView, {{"title", QStringLiteral("Add Person")}}));
        });
    return frame;
}

// Opens the people list on a given tab. The callers here use 0 for customers, 1 for members and 2
// for employees, so the numbers must follow the tab order of that page.
void GolfClubManagerDashboard::openMembers(int tab, const QString& status) {
    PageArgs args{{"title", QStringLiteral("Members")}, {"initialTabIndex", tab}};
    // An empty status leaves the argument out altogether instead of passing an empty filter.
    if (!status.isEmpty()) args.insert(QStringLiteral("membershipStatus"), status);
    NavigationService::push(this, PageFactory::create(pages::kAllBusinessUsersView, args));
}

QWidget* GolfClubManagerDashboard::membersStatus(const ApiResponse& r, QWidget* parent) {
    const auto m = DashboardFigures::membersStatus(&r.data());
    if (!m) return nullptr;
    const double total = m->total();
    auto box = new QWidget(parent);
    box->setObjectName(QStringLiteral("membersStatusFigures"));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QPointer<GolfClubManagerDashboard> self(this);
    auto open = [self](const char* status) {
        // Only the pointer to the status text is captured, so callers must pass string literals,
        // which outlive every card.
        return [self, status] { if (self) self->openMembers(1, QString::fromLatin1(status)); };
    };
    auto card = [&](const QString& title, double value, const QString& sub, icons::Glyph g, const QColor& c, const char* status) {
        return new StatCard(title, DashboardFigures::countText(value), sub, g, c, open(status), true);
    };
    column->addWidget(row({card(translation().active(), m->active, DashboardFigures::shareText(m->active, total),
                                icons::Glyph::SuccessCircle, green(), "active"),
                           card(translation().aboutToExpire(), m->aboutToExpire, DashboardFigures::shareText(m->aboutToExpire, total),
                                icons::Glyph::Clock, orange(), "about_to_expire"),
                           card(translation().expired(), m->expired, DashboardFigures::shareText(m->expired, total),
                                icons::Glyph::ErrorCircle, red(), "expired")},
                          box));
    // Unlike the three cards above, this one shows a fixed word in place of a share of the total.
    column->addWidget(card(translation().partialAnnualSub(), m->partial, translation().incomplete(), icons::Glyph::Hourglass,
                           amber700(), "partial_annual_sub"));
    auto totalLine = new QLabel(translation().totalMembersCount(DashboardFigures::countText(total)), box);
    totalLine->setObjectName(QStringLiteral("totalMembers"));
    totalLine->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(teal().name()));
    column->addWidget(totalLine);
    return box;
}

QWidget* GolfClubManagerDashboard::people(const ApiResponse& r, QWidget* parent) {
    const auto p = DashboardFigures::people(&r.data());
    if (!p) return nullptr;
    auto box = new QWidget(parent);
    box->setObjectName(QStringLiteral("peopleFigures"));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QPointer<GolfClubManagerDashboard> self(this);
    // Returns a separate callback for each card with its tab number stored inside; the empty
    // status means the list opens without a membership filter.
    auto open = [self](int tab) { return [self, tab] { if (self) self->openMembers(tab, {}); }; };
    column->addWidget(row({new StatCard(translation().members(), p->members, std::nullopt, icons::Glyph::People, blue(), open(1), false),
                           new StatCard(translation().employees(), p->employees, std::nullopt, icons::Glyph::Shield, purple(), open(2), false)},
                          box));
    column->addWidget(new StatCard(translation().customers(), p->customers, std::nullopt, icons::Glyph::Person, green(), open(0), false, box), 1);
    return box;
}

QWidget* GolfClubManagerDashboard::revenue(const ApiResponse& r, QWidget* parent) {
    const auto lines = DashboardFigures::revenue(&r.data());
    if (!lines) return nullptr;
    MyApp* root = MyApp::of(this);
    const auto business = root ? root->holder<EntityManagement>()->getCurrentBusiness() : nullptr;
    const QString code = MoneyText::currencyOf(business);
    auto box = new QWidget(parent);
    box->setObjectName(QStringLiteral("revenueLines"));
    auto column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const RevenueLine& l : *lines) {
        QString label;
        QColor colour;
        icons::Glyph glyph = icons::Glyph::Payments;
        // Matches the key from the response to a label, colour and icon. The last branch tests
        // nothing and takes every remaining key, so a new revenue type needs its own branch before
        // it.
        if (l.key == QLatin1String("green_fees")) { label = translation().greenFees(); colour = green(); glyph = icons::Glyph::Star; }
        else if (l.key == QLatin1String("range_fees")) { label = translation().rangeFees(); colour = teal(); glyph = icons::Glyph::Star; }
        else if (l.key == QLatin1String("subscriptions")) { label = translation().subscriptions(); colour = orange(); glyph = icons::Glyph::Sync; }
        else if (l.key == QLatin1String("shop")) { label = translation().shop(); colour = purple(); glyph = icons::Glyph::ShoppingBag; }
        else { label = translation().restaurant(); colour = red(); glyph = icons::Glyph::Receipt; }
        column->addWidget(new RevenueItem(label, l.amount, colour, glyph, code, box));
    }
    // Takes up spare height so the lines stay together at the top when the neighbouring grid cell
    // is taller.
    column->addStretch(1);
    return box;
}

}  // namespace app
