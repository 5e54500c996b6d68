// The manager's home as a user meets it: its sections in order for the
// business's features, and who is offered "Add new" for people, with the
// figures answered by the fake back end.
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "dashboard/ui/check_in_scan_flow.h"
#include "dashboard/ui/shared/request_watcher.h"
#include "dashboard/ui/kitchen_dashboard.h"
#include "dashboard/ui/kitchen_scan_result_page.h"
#include "lan/lan_api_interceptor.h"
#include "lan/lan_tills.h"
#include "dashboard/ui/dashboard.h"
#include "dashboard/ui/golf_club_manager_dashboard.h"
#include "dashboard/ui/manager_view.h"
#include "dashboard/ui/sports_desk_dashboard.h"
#include "end_of_day_report/ui/eod_report_dashboard_widget.h"
#include "inventory_alerts/ui/inventory_alerts_dashboard_widget.h"
#include "stock_take/ui/stock_takes_dashboard_widget.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/prefs_service.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/answer_reader.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "widgets/card_thingie.h"
#include "support/qtest_kit.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace test_home_screens {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

namespace {
// The business is built through Business::fromJson, the same reader that takes JSON elsewhere, and
// a null pointer comes back if it refuses the record. The default id 7 is relied on later:
// requests are checked for business_id "7", and serveLocally is called with 7. Another id is
// passed only to stand for a change of business.
std::shared_ptr<const Business> shop(bool tracking, bool stockTakes, int id = 7) {
    Json j{{"id", id},
           {"name", "Mama Nakato Stores"},
           {"is_product", true},
           {"has_advanced_stock_tracking", tracking},
           {"has_ongoing_stock_takes", stockTakes},
           {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}},
           {"modules", Json::array()}};
    auto b = Business::fromJson(j);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// Three outcomes are kept apart: -1 when the page has no such section, 0 when the section is there
// but shows no button, otherwise the number of buttons. A caller waiting for the section can
// therefore test for >= 0.
int addButtonsIn(QWidget* view, const QString& sectionKey) {
    for (QWidget* s : view->findChildren<QWidget*>(QStringLiteral("managerSection")))
        if (s->property("sectionKey").toString() == sectionKey) {
            int n = 0;
            // isVisibleTo asks whether the button would show if the view did, so a button inside a
            // hidden row is left out while the state of the window itself does not matter.
            for (auto* b : s->findChildren<QPushButton*>(QStringLiteral("cardThingieButton"))) n += b->isVisibleTo(view) ? 1 : 0;
            return n;
        }
    return -1;
}
// A row of figure cards may exist and still be hidden, so finding the widget is not enough; one
// visible row in the section makes this true.
bool figuresShown(QWidget* view, const QString& sectionKey) {
    for (QWidget* s : view->findChildren<QWidget*>(QStringLiteral("managerSection")))
        if (s->property("sectionKey").toString() == sectionKey)
            for (QWidget* row : s->findChildren<QWidget*>(QStringLiteral("figureCards")))
                if (row->isVisibleTo(view)) return true;
    return false;
}
// Business and member are set before the view is created, so its first drawing already knows both.
// The shop has tracking and stock takes switched on, which brings in the inventory and stock-take
// sections for a manager. The width picks the layout: below 1100 the page opens narrow, from 1100
// wide. The returned pointer refers to a page living inside root, so it must not be used after
// root is gone.
QWidget* openManager(MyApp& root, const QString& role, int width, ManagerMode mode = ManagerMode::shop) {
    root.holder<EntityManagement>()->editBusinessModel(shop(true, true), false);
    root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role), false);
    root.resize(width, 1000);
    root.show();
    auto view = new ManagerView(mode, true);
    NavigationService::push(root.pageStack()->at(0), view);
    return view;
}

// The feature card shown inside a manager section.
QWidget* embeddedIn(QWidget* view, const QString& key) {
    // Only direct children are searched, so the result is the embedded card itself and not some
    // widget deep inside it. This relies on the card being the section's first direct child
    // widget. A null result means that the section or its card is not there yet, which the callers
    // use as their waiting condition.
    for (QWidget* s : view->findChildren<QWidget*>(QStringLiteral("managerSection")))
        if (s->property("sectionKey").toString() == key)
            return s->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}
}  // namespace

// Cases set up an AuthWorld, whose backend answers requests with canned responses and records
// them, and then, where a page is to be opened, a MyApp on top of it. The world is declared first
// so that it outlives the application that talks to it. Connectivity is set as internet first,
// local network second. Positive results are awaited with waitUntil; the absence of something is
// checked after a fixed pause, since there is no event to wait for.
class TestHomeScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void managerSections_data();
    void managerSections();
    void figuresNeedTheCloud_data();
    void figuresNeedTheCloud();
    void embeddedCardsOutliveRedraws();
    void shopFloorHomeDropsTheCloudCards_data();
    void shopFloorHomeDropsTheCloudCards();
    void refreshReloadsEveryCard();
    void layoutSwitchesAt1100_data();
    void layoutSwitchesAt1100();
    void kitchenValidationInServerMode_data();
    void kitchenValidationInServerMode();
    void frontDeskVerdicts_data();
    void frontDeskVerdicts();
    void frontDeskScanFollowsTheActingPerson_data();
    void frontDeskScanFollowsTheActingPerson();
    void lateFirstAnswerIsDropped();
    void sportsDesksDrawn();
    void figuresOnlyFromSuccess_data();
    void figuresOnlyFromSuccess();
    void shellOfflineRefresh_data();
    void shellOfflineRefresh();
    void shellUpdateOffer_data();
    void shellUpdateOffer();
    void kitchenVerdictParts_data();
    void kitchenVerdictParts();
};

void TestHomeScreens::managerSections_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("perms");
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<bool>("stockTakes");
    QTest::addColumn<QString>("sections");
    QTest::addColumn<int>("peopleAddButtons");
    // The order within this string matters, because the section keys are joined with commas and
    // compared as one text.
    const QString all = QStringLiteral("productsAndCategories,inventoryAlerts,stockTakes,people,endOfDay");
    QTest::newRow("manager, tracking and stock take") << "manager" << QStringList{"can_create_members"} << true << true << all << 2;
    // The stock-take card shows for every product business: it is the road to a first stock take.
    QTest::newRow("manager, plain shop") << "manager" << QStringList{"can_create_members"} << false << false
                                         << "productsAndCategories,stockTakes,people,endOfDay" << 2;
    // A manager holds every right without a list of them.
    QTest::newRow("manager, stock take only") << "manager" << QStringList{} << false << true
                                              << "productsAndCategories,stockTakes,people,endOfDay" << 2;
    // The missing right costs only the two buttons for people; the sections stay the same as the
    // manager's.
    QTest::newRow("sales without the right") << "sales" << QStringList{"can_make_sale"} << true << true << all << 0;
    QTest::newRow("sales with the right") << "sales" << QStringList{"can_create_members"} << true << true << all << 2;
    // The director holds can_create_members and still gets no button, so the role outweighs the
    // right.
    QTest::newRow("director") << "director" << QStringList{"can_create_members"} << true << true << all << 0;
}

// The setup repeats openManager's steps by hand because the rows vary the business's flags and the
// member's rights, which that helper fixes.
void TestHomeScreens::managerSections() {
    QFETCH(QString, role);
    QFETCH(QStringList, perms);
    QFETCH(bool, tracking);
    QFETCH(bool, stockTakes);
    QFETCH(QString, sections);
    QFETCH(int, peopleAddButtons);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    // Both answers are in place before the view exists, since it asks for its figures as soon as
    // it opens.
    world.backend.on("GET", "manager_stats/products_and_categories", CannedResponse::json({{"products", 12}, {"categories", 3}}));
    world.backend.on("GET", "manager_stats/customers_and_employees", CannedResponse::json({{"customers", 40}, {"employees", 2}}));
    MyApp root;
    root.holder<EntityManagement>()->editBusinessModel(shop(tracking, stockTakes), false);
    root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role, perms), false);
    root.resize(900, 1400);
    root.show();
    auto view = new ManagerView(ManagerMode::shop, true);
    NavigationService::push(root.pageStack()->at(0), view);
    // The key list can be read only once the page has drawn its sections, so an empty list means
    // "not yet" here and not a result.
    QVERIFY(waitUntil([&] { return view->isVisible() && !view->sectionKeys().isEmpty(); }));
    QCOMPARE(view->sectionKeys().join(QLatin1Char(',')), sections);
    // The people figures arrive once, for this business.
    QVERIFY(waitUntil([&] { return addButtonsIn(view, QStringLiteral("people")) >= 0 && !world.backend.requestsTo("manager_stats/customers_and_employees").isEmpty(); }));
    // The figures drawn: their rows show, with their buttons or none.
    QVERIFY(waitUntil([&] {
        // Buttons are counted by visibility, so counting before the figures are drawn could give 0
        // and let the rows that expect no button pass for the wrong reason.
        return figuresShown(view, QStringLiteral("people")) && figuresShown(view, QStringLiteral("productsAndCategories"));
    }));
    QCOMPARE(addButtonsIn(view, QStringLiteral("people")), peopleAddButtons);
    // Opening the page must cost exactly one request; this is also the starting point for the
    // count of 2 checked after the layout switch below.
    QCOMPARE(world.backend.requestsTo("manager_stats/customers_and_employees").size(), 1);
    QCOMPARE(world.backend.requestsTo("manager_stats/customers_and_employees").first().query.queryItemValue("business_id"),
             QStringLiteral("7"));
    // A director sells and creates nothing from here.
    const bool director = role == QLatin1String("director");
    QCOMPARE(view->findChild<QPushButton*>(QStringLiteral("scanButton")) != nullptr, !director);
    QCOMPARE(view->findChild<QWidget*>(QStringLiteral("makeASaleTile")) != nullptr, !director);
    // This count runs over the whole page, not just the people section. A sales member without the
    // right has 0 buttons for people but must still find at least two "Add new" elsewhere, while a
    // director finds none at all.
    int addNew = 0;
    for (auto* b : view->findChildren<QPushButton*>(QStringLiteral("cardThingieButton")))
        addNew += b->text() == QLatin1String("Add new") ? 1 : 0;
    QVERIFY(director ? addNew == 0 : addNew >= 2);
    // The remaining steps run for one row only, and the text must match that row's name in
    // managerSections_data. Wrapping the tag in QByteArray compares the characters; two plain char
    // pointers would compare addresses.
    if (QByteArray(QTest::currentDataTag()) != "manager, tracking and stock take") return;
    QVERIFY(root.grab().save(testsupport::screenshotPath("manager_home_narrow")));
    // Resizes within a layout ask nothing; the switch to two columns asks once more.
    root.resize(1000, 1400);
    // From 900 to 1000 the page stays narrow, since the switch lies at 1100, so this step must add
    // no request. Only the next resize, to 1200, crosses the line.
    QTest::qWait(50);
    root.resize(1200, 900);
    QVERIFY(waitUntil([&] { return !view->findChildren<QWidget*>(QStringLiteral("wideLayout")).isEmpty(); }));
    root.resize(1300, 900);
    QVERIFY(waitUntil([&] { return world.backend.requestsTo("manager_stats/customers_and_employees").size() == 2; }));
    // The wait above ends as soon as the second request arrives. This pause gives a third one,
    // caused by the move from 1200 to 1300, time to show up before the counts are fixed at 2.
    QTest::qWait(100);
    QCOMPARE(world.backend.requestsTo("manager_stats/customers_and_employees").size(), 2);
    QCOMPARE(world.backend.requestsTo("manager_stats/products_and_categories").size(), 2);
    QVERIFY(root.grab().save(testsupport::screenshotPath("manager_home_wide")));
}

// Offline or routed to the local network, the manager's page keeps its
// greeting and tile and asks the cloud for no figures.
void TestHomeScreens::figuresNeedTheCloud_data() {
    // The second row has the internet up, so it is the local serving alone, not a missing link,
    // that must keep the page from asking the cloud.
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("local");
    QTest::newRow("offline") << false << false;
    QTest::newRow("serving till") << true << true;
}

void TestHomeScreens::figuresNeedTheCloud() {
    QFETCH(bool, internet);
    QFETCH(bool, local);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(internet, false));
    // Back to the cloud when the case ends, whatever its verdict.
    struct LocalServing {
        // A failed QVERIFY returns from the function at once, so the reset sits in a destructor;
        // otherwise the following cases would start in local mode. The object is declared before
        // root, which means the application is torn down first and the mode is switched back
        // afterwards.
        bool on;
        explicit LocalServing(bool o) : on(o) { if (on) testsupport::serveLocally(7, true); }
        ~LocalServing() { if (on) testsupport::serveLocally(7, false); }
    } serving(local);
    MyApp root;
    QWidget* view = openManager(root, QStringLiteral("manager"), 900);
    QVERIFY(waitUntil([&] { return view->findChild<QWidget*>(QStringLiteral("makeASaleTile")) != nullptr; }));
    // The tile proves that the page is drawn, but an unwanted request could still follow. The
    // pause leaves it time to arrive before the sections and the request log are checked.
    QTest::qWait(300);
    QVERIFY(view->findChild<QWidget*>(QStringLiteral("managerGreeting")));
    QVERIFY(view->findChild<QPushButton*>(QStringLiteral("scanButton")));
    QVERIFY(view->findChildren<QWidget*>(QStringLiteral("managerSection")).isEmpty());
    // The log is searched by prefix, so a request to any route under manager_stats fails the case,
    // and the message names the route.
    for (const auto& r : world.backend.requests()) QVERIFY2(!r.apiPath.startsWith("manager_stats"), qPrintable(r.apiPath));
}

// The other features' cards keep their widgets through a refresh and a
// resize; another layout or another business makes them anew.
void TestHomeScreens::embeddedCardsOutliveRedraws() {
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    world.backend.on("GET", "manager_stats/customers_and_employees", CannedResponse::json({{"customers", 1}, {"employees", 1}}));
    MyApp root;
    auto view = static_cast<ManagerView*>(openManager(root, QStringLiteral("manager"), 900));
    // Only the cards that come from other features are followed here. The products and people
    // sections belong to the page itself and are redrawn with it.
    const QStringList keys{"inventoryAlerts", "stockTakes", "endOfDay"};
    QVERIFY(waitUntil([&] { return embeddedIn(view, "endOfDay") != nullptr; }));
    // A QPointer turns null when its widget is destroyed, which lets the case tell a kept card
    // from a new one even if the new one happened to reuse the same address.
    QList<QPointer<QWidget>> first;
    for (const QString& k : keys) first << embeddedIn(view, k);
    auto asks = [&] { return world.backend.requestsTo("manager_stats/customers_and_employees").size(); };
    QVERIFY(waitUntil([&] { return asks() == 1; }));
    // The second request shows that the refresh has really run; without waiting for it the
    // comparison below could look at a page that was not yet redrawn.
    view->refreshData();
    QVERIFY(waitUntil([&] { return asks() == 2; }));
    root.resize(1000, 1000);
    QTest::qWait(100);
    for (int i = 0; i < keys.size(); ++i) {
        // Both halves are needed: the old card must still exist, and the section must hold that
        // very widget and no replacement. The visibility check that follows catches a card kept
        // alive but not put back on show.
        QVERIFY2(first[i] && embeddedIn(view, keys[i]) == first[i].data(), qPrintable(keys[i]));
        QVERIFY(first[i]->isVisible());
    }
    // Crossing 1100 builds the other layout. New cards must appear in it, and the pointers taken
    // from the narrow one must go null.
    root.resize(1200, 1000);
    QVERIFY(waitUntil([&] { return view->wideLayoutShown() && embeddedIn(view, "endOfDay") != nullptr; }));
    QList<QPointer<QWidget>> wide;
    for (const QString& k : keys) wide << embeddedIn(view, k);
    QVERIFY(waitUntil([&] { return !first[0] && !first[2]; }));
    // The flags are the same as before and only the id changes from 7 to 8, so nothing but the
    // change of business can be the reason for new cards.
    root.holder<EntityManagement>()->editBusinessModel(shop(true, true, 8), false);
    QVERIFY(waitUntil([&] { return !wide[0] && !wide[2] && embeddedIn(view, "endOfDay") != nullptr; }));
    QVERIFY(embeddedIn(view, "endOfDay")->isVisible());
}

// A till switched to a shop-floor role while its home shows the cloud's
// cards: the home drawn anew shows only what it can know, and no card of
// the cloud's stays drawn over it.
void TestHomeScreens::shopFloorHomeDropsTheCloudCards_data() {
    QTest::addColumn<bool>("serving");
    QTest::newRow("serving till") << true;
    QTest::newRow("client till") << false;
}

// The page is first opened in cloud mode and must have its cards; the switch comes afterwards.
// Opening it in local mode from the start would not exercise the removal of cards already drawn.
void TestHomeScreens::shopFloorHomeDropsTheCloudCards() {
    QFETCH(bool, serving);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    world.backend.on("GET", "manager_stats/customers_and_employees", CannedResponse::json({{"customers", 1}, {"employees", 1}}));
    MyApp root;
    auto view = static_cast<ManagerView*>(openManager(root, QStringLiteral("manager"), 900));
    QVERIFY(waitUntil([&] { return embeddedIn(view, "endOfDay") != nullptr; }));
    // The cards are held by pointer and not looked up again later, because a card that was moved
    // out of its section would no longer be found by key but could still be drawn on the page.
    QList<QPointer<QWidget>> cards;
    for (const char* k : {"inventoryAlerts", "stockTakes", "endOfDay"}) cards << embeddedIn(view, k);
    // The client till exists only in one of the two rows, so it is an optional filled in later. It
    // has to be declared before the guard below, which refers to it.
    std::optional<testsupport::PairedClientTill> client;
    // The guard undoes the switch on every way out, including a failed check. Being declared after
    // root, it runs while the application still exists, and it closes the client connection itself
    // instead of leaving that to the end of the scope.
    auto back = qScopeGuard([&] {
        if (serving) testsupport::serveLocally(7, false);
        client.reset();
    });
    if (serving) {
        testsupport::serveLocally(7, true);
    } else {
        client.emplace(app::DatabaseHelper::instance());
        QVERIFY(client->connect());
    }
    // The page drawn anew (the old body goes on a later turn).
    QVERIFY(waitUntil([&] {
        // deleteLater only posts an event, so a widget that has been replaced stays among the
        // children until that event is handled. Sending these events at each poll makes the search
        // see what is left after the deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->findChildren<QWidget*>(QStringLiteral("managerSection")).isEmpty();
    }));
    QVERIFY(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An empty section list alone does not prove that the kept cards went too, so each
        // remembered pointer must have turned null.
        return std::none_of(cards.begin(), cards.end(), [](const QPointer<QWidget>& c) { return bool(c); });
    }));
    QTest::qWait(100);
    QVERIFY(view->findChild<QWidget*>(QStringLiteral("managerGreeting")));
    QVERIFY(view->findChild<QWidget*>(QStringLiteral("makeASaleTile")));
    // Nothing of the cloud's figures is left anywhere in the page.
    for (QLabel* l : view->findChildren<QLabel*>())
        if (l->isVisible()) {
            // These two phrases mark text that belongs to the cloud's cards. Hidden labels are
            // passed over, since the question is only what the user can still see.
            QVERIFY2(!l->text().contains(QStringLiteral("yesterday")), qPrintable(l->text()));
            QVERIFY2(!l->text().contains(QStringLiteral("Today's Sales")), qPrintable(l->text()));
        }
    QVERIFY(root.grab().save(testsupport::screenshotPath(serving ? "shop_floor_home_serving" : "shop_floor_home_client")));
}

// The page's Refresh loads the kept cards again: the End of Day card shows
// the day's new takings, and the other cards ask for their figures anew.
void TestHomeScreens::refreshReloadsEveryCard() {
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    // The real cards of the three features, for this case only.
    PageFactory::registerPage(pages::kEODReportDashboardWidget, [](const PageArgs&) { return new EODReportDashboardWidget; });
    PageFactory::registerPage(pages::kInventoryAlertsDashboardWidget,
                              [](const PageArgs&) { return new InventoryAlertsDashboardWidget; });
    PageFactory::registerPage(pages::kStockTakesDashboardWidget, [](const PageArgs&) { return new StockTakesDashboardWidget; });
    // The page registry is static and shared by all cases in the program, so the real cards must
    // be taken out again, or later cases would embed them too. The guard is declared before root
    // and therefore runs after the application and its pages are gone.
    const auto unregister = qScopeGuard([] {
        for (const char* name : {pages::kEODReportDashboardWidget, pages::kInventoryAlertsDashboardWidget, pages::kStockTakesDashboardWidget})
            PageFactory::unregisterPage(QString::fromLatin1(name));
    });
    // Each answer carries a different sum, 47,000 first and 52,500 afterwards, so the text on the
    // card tells which answer it was drawn from. The counter is captured by reference and later
    // shows how often the summary was asked for.
    int summaries = 0;
    world.backend.on("GET", "reports/end_of_day/summary", [&summaries](const testsupport::RecordedRequest&) {
        return CannedResponse::json({{"data", {{"total_revenue", ++summaries == 1 ? 47000 : 52500}}}});
    });
    MyApp root;
    auto view = static_cast<ManagerView*>(openManager(root, QStringLiteral("manager"), 900));
    // Requests are counted by the start of their path, so several routes of one feature add up to
    // one number.
    auto asked = [&](const QString& prefix) {
        int n = 0;
        for (const auto& r : world.backend.requests()) n += r.apiPath.startsWith(prefix) ? 1 : 0;
        return n;
    };
    QPointer<QWidget> card;
    QVERIFY(waitUntil([&] { return (card = embeddedIn(view, "endOfDay")) != nullptr; }));
    // The figure is found by the row's eodPart property and then by the label inside that row,
    // since the name statValue alone does not say which figure it holds. While the card or its row
    // is missing the result is an empty text, so the wait simply goes on.
    auto takings = [&]() -> QString {
        for (QWidget* row : card ? card->findChildren<QWidget*>() : QList<QWidget*>())
            if (row->property("eodPart").toString() == QLatin1String("totalRevenueRow"))
                if (auto* v = row->findChild<QLabel*>(QStringLiteral("statValue"))) return v->text();
        return {};
    };
    QVERIFY(waitUntil([&] { return takings().contains(QStringLiteral("47,000")); }));
    QVERIFY(waitUntil([&] { return asked("manager_stats/inventory_alerts_summary") == 1 && asked("stock_take") >= 1; }));
    // The stock-take card may send more than one request per load, so the number seen after the
    // first load is kept, and the check after the refresh expects twice that number instead of a
    // fixed count.
    const int stockTakes = asked("stock_take");
    view->refreshData();
    QVERIFY2(waitUntil([&] { return takings().contains(QStringLiteral("52,500")); }), qPrintable(takings()));
    // One summary for the opening and one for the refresh; a third would mean that the refresh
    // loads the card twice.
    QCOMPARE(summaries, 2);
    // The same card, kept through the redraw.
    QTest::qWait(100);
    // A newly made card would show 52,500 as well, so the new figure alone does not prove a reload
    // in place. The same pointer does.
    QCOMPARE(embeddedIn(view, "endOfDay"), card.data());
    QVERIFY(waitUntil([&] { return asked("manager_stats/inventory_alerts_summary") == 2 && asked("stock_take") == 2 * stockTakes; }));
}

// Both manager homes lay their sections two to a row from 1,100 pixels.
void TestHomeScreens::layoutSwitchesAt1100_data() {
    // The two widths lie directly on either side of the switch, so a comparison with > in place of
    // >= would fail the 1100 rows.
    QTest::addColumn<bool>("golf");
    QTest::addColumn<int>("width");
    QTest::newRow("manager 1099") << false << 1099;
    QTest::newRow("manager 1100") << false << 1100;
    QTest::newRow("golf 1099") << true << 1099;
    QTest::newRow("golf 1100") << true << 1100;
}

void TestHomeScreens::layoutSwitchesAt1100() {
    QFETCH(bool, golf);
    QFETCH(int, width);
    const bool wide = width >= 1100;
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    // Any route not set up gets an empty data object, so both pages, with their different
    // requests, receive an answer and can settle without a list of routes.
    world.backend.setFallback([](const testsupport::RecordedRequest&) { return CannedResponse::json({{"data", Json::object()}}); });
    MyApp root;
    QWidget* view = openManager(root, QStringLiteral("manager"), width, golf ? ManagerMode::sports : ManagerMode::shop);
    const QString shown = wide ? QStringLiteral("wideLayout") : QStringLiteral("narrowLayout");
    QVERIFY(waitUntil([&] { return view->findChild<QWidget*>(shown) != nullptr; }));
    QTest::qWait(200);
    QWidget* box = view->findChild<QWidget*>(shown);
    QList<QRect> cells;
    // The two pages name their sections differently: the golf page uses gridSection when wide and
    // dashboardSection when narrow, the manager's page managerSection in both layouts.
    const QString cellName = golf ? (wide ? "gridSection" : "dashboardSection") : "managerSection";
    // Each section's place is converted to the coordinates of the layout box, because sections in
    // different rows may have different parents and their own positions would not be comparable.
    for (QWidget* w : box->findChildren<QWidget*>(cellName))
        if (w->isVisible()) cells << QRect(w->mapTo(box, QPoint(0, 0)), w->size());
    // findChildren follows the object tree and not the screen, so the cells are put in reading
    // order first: by top edge, then from left to right. The checks on neighbours below depend on
    // it.
    std::sort(cells.begin(), cells.end(), [](const QRect& a, const QRect& b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    // This also protects the fixed indices 0 to 2 used below.
    QVERIFY(cells.size() >= 4);
    if (wide) {
        QCOMPARE(cells[0].top(), cells[1].top());
        QCOMPARE(cells[0].height(), cells[1].height());
        // QRect's right() is left plus width minus 1, so a cell from 0 with width 500 ends at 499
        // and a neighbour starting at 500 passes. Only real overlap fails.
        QVERIFY(cells[1].left() > cells[0].right());
        QVERIFY(cells[2].top() > cells[0].bottom());
    } else {
        // One shared left edge and strictly growing tops mean a single column; two cells side by
        // side would break both conditions.
        for (int i = 1; i < cells.size(); ++i) {
            QCOMPARE(cells[i].left(), cells[0].left());
            QVERIFY(cells[i].top() > cells[i - 1].top());
        }
    }
}

// A serving till checks a receipt's code with the cloud, which knows it.
void TestHomeScreens::kitchenValidationInServerMode_data() {
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid") << true;
    QTest::newRow("already dispensed") << false;
}

void TestHomeScreens::kitchenValidationInServerMode() {
    QFETCH(bool, valid);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    // The order is made today and paid in full. Its second product has no quantity, so the page
    // must also cope with a line that leaves it out.
    const Json order{{"id", 42},
                     {"grand_total", 18000},
                     {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
                     {"payments", Json::array({{{"amount", 18000}, {"status", "successful"}}})},
                     {"order_users", Json::array({{{"contact_name", "Grace Akello"}}})},
                     {"order_products", Json::array({{{"quantity", 2}, {"product", {{"name", "Rolex"}}}},
                                                     {{"product", {{"name", "Passion juice"}}}}})}};
    world.backend.on("POST", "orders/validate",
                     valid ? CannedResponse::json({{"is_valid", true}, {"is_today", true}, {"order", order}})
                           : CannedResponse::json({{"is_valid", false}, {"message", "This order was already dispensed"}}));
    // Local serving is switched on before the dashboard exists, so the whole scan runs in that
    // mode, although the validation must still reach the cloud's backend.
    testsupport::serveLocally(7, true);
    MyApp root;
    root.holder<EntityManagement>()->editBusinessModel(testsupport::business("restaurants"), false);
    root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member("kitchen"), false);
    root.resize(900, 1000);
    root.show();
    auto kitchen = new KitchenDashboard(false);
    NavigationService::push(root.pageStack()->at(0), kitchen);
    // The scanned id is the text "42", while the request checked below must carry the number 42,
    // so the conversion on the way is covered as well.
    kitchen->processScannedCode(QStringLiteral(R"({"type":"order","id":"42"})"));
    KitchenScanResultPage* page = nullptr;
    QVERIFY(waitUntil([&] { return (page = root.findChild<KitchenScanResultPage*>()) != nullptr; }));
    // Serving is switched off as soon as the result page is there, ahead of the comparisons,
    // because a failed one would return and leave the mode on for the next case.
    testsupport::serveLocally(7, false);
    const auto asks = world.backend.requestsTo("orders/validate");
    QCOMPARE(asks.size(), 1);
    QCOMPARE(asks.first().json.value("id", 0), 42);
    QCOMPARE(page->resultType(), valid ? KitchenScanResultType::orderValid : KitchenScanResultType::orderInvalid);
    QTest::qWait(700);
    QVERIFY(root.grab().save(testsupport::screenshotPath(valid ? "kitchen_verdict_valid" : "kitchen_verdict_invalid")));
}

// The front desk scans a member card: only a not-found answer says the person
// is not a member; any other failure is an error with its reason.
void TestHomeScreens::frontDeskVerdicts_data() {
    // The verdict travels as a plain int, both in this table and in the arguments of the result
    // page, where it is read with toInt. An empty message means that the text is not checked for
    // that row.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("body");  // empty: the member, or a refusal
    using R = CheckInScanFlow::ResultType;
    QTest::newRow("member") << 200 << int(R::memberSuccess) << QString() << QByteArray();
    QTest::newRow("not found") << 404 << int(R::sessionInvalid) << "This person is not a member of this business"
                               << QByteArray();
    // The message is only the beginning of what must be said. The reason that follows it depends
    // on the failure, and the case checks separately that there is one.
    QTest::newRow("server fault") << 500 << int(R::error) << "Failed to verify member: " << QByteArray();
    QTest::newRow("refused") << 403 << int(R::error) << "Failed to verify member: " << QByteArray();
    // A success that does not read is an error, never a member or a stranger.
    QTest::newRow("not JSON") << 200 << int(R::error)
                              << "Failed to verify member: " + app::AnswerReader::unreadableText() << QByteArray("<html>");
    // This body is valid JSON but not an object, so it passes the parser and must be refused at
    // the next step with the same text as a body that is no JSON.
    QTest::newRow("a list") << 200 << int(R::error)
                            << "Failed to verify member: " + app::AnswerReader::unreadableText() << QByteArray("[1]");
    // The record is an object but lacks fields that the good record in the case carries, such as
    // user_id and business_id, so the refusal must come from the member's own reader.
    QTest::newRow("member that does not read") << 200 << int(R::error) << "Failed to verify member: "
                                               << QByteArray(R"({"id": 90, "role": "receptionist"})");
}

void TestHomeScreens::frontDeskVerdicts() {
    QFETCH(int, status);
    QFETCH(int, verdict);
    QFETCH(QString, message);
    QFETCH(QByteArray, body);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    const Json member{{"id", 90}, {"business_id", 7}, {"user_id", 91}, {"name", "Alice Auma"}, {"user_name", "alice"}};
    // A body given in the row is sent exactly as it is. Without one, status 200 brings the
    // member's record and any other status a JSON message.
    world.backend.on("GET", "business_users/by-username/alice",
                     !body.isEmpty() ? CannedResponse::raw(body, status, "application/json")
                                     : CannedResponse::json(status == 200 ? member : Json{{"message", "No luck"}}, status));
    std::optional<QVariantMap> shown;
    PageFactory::registerPage(pages::kScanResultPage, [&shown](const PageArgs& args) -> QWidget* {
        shown = args;
        return new QWidget;
    });
    MyApp root;
    root.holder<EntityManagement>()->editBusinessModel(shop(false, false), false);
    root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member("receptionist"), false);
    root.resize(900, 900);
    root.show();
    auto desk = new QWidget;
    NavigationService::push(root.pageStack()->at(0), desk);
    // A card's link counts only if it points to the configured web host, so the host is set to the
    // fake backend's own address before the scan. With another host the link would not be taken as
    // a member card.
    BackendWebHost::setAddress(world.backend.origin());
    CheckInScanFlow flow(desk, CheckInScanFlow::Desk::frontDesk);
    // The link carries a query on purpose. The name asked for must still be "alice", which the
    // request path checked below confirms.
    flow.processScannedCode(world.backend.origin() + QStringLiteral("/my/alice?ref=card"));
    QVERIFY(waitUntil([&] { return shown.has_value(); }));
    PageFactory::unregisterPage(pages::kScanResultPage);
    const auto asks = world.backend.requestsTo("business_users/by-username/alice");
    QCOMPARE(asks.size(), 1);
    QCOMPARE(asks.first().query.queryItemValue("business_id"), QStringLiteral("7"));
    QCOMPARE(shown->value(QStringLiteral("resultType")).toInt(), verdict);
    const QString said = shown->value(QStringLiteral("message")).toString();
    // Only the start of the text is compared, as the rows for errors give just the fixed first
    // part.
    QVERIFY2(message.isEmpty() ? true : said.startsWith(message), qPrintable(said));
    // For the error rows the text must go on after the fixed part: a bare "Failed to verify
    // member: " would pass the check above but give no reason. The condition picks out exactly
    // those rows: 500, 403, and a 200 whose body was given in the row.
    if (status >= 500 || status == 403 || (status == 200 && !body.isEmpty()))
        QVERIFY2(said.size() > QStringLiteral("Failed to verify member: ").size(), qPrintable(said));
}

// The card scan at the front desk is offered from the acting person's rights:
// at a shared till the operator's, not the terminal account's.
void TestHomeScreens::frontDeskScanFollowsTheActingPerson_data() {
    // The last two rows are the telling ones, since member and operator disagree there and the
    // operator's right must win both ways. Without an operator the value of operatorMay is not
    // used.
    QTest::addColumn<bool>("memberMay");
    QTest::addColumn<bool>("withOperator");
    QTest::addColumn<bool>("operatorMay");
    QTest::addColumn<bool>("offered");
    QTest::newRow("member may") << true << false << false << true;
    QTest::newRow("member may not") << false << false << false << false;
    QTest::newRow("operator may not") << true << true << false << false;
    QTest::newRow("operator may") << false << true << true << true;
}

void TestHomeScreens::frontDeskScanFollowsTheActingPerson() {
    QFETCH(bool, memberMay);
    QFETCH(bool, withOperator);
    QFETCH(bool, operatorMay);
    QFETCH(bool, offered);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    const QString right = QStringLiteral("can_view_customer_details");
    MyApp root;
    root.holder<EntityManagement>()->editBusinessModel(shop(false, false), false);
    root.holder<EntityManagement>()->editBusinessUserModel(
        testsupport::member("receptionist", memberMay ? QStringList{right} : QStringList{}), false);
    if (withOperator) {
        PosOperator op;
        op.operatorName = QStringLiteral("Desk");
        // The operator has the same role as the member, so the permission is the only thing that
        // can change the outcome.
        op.roleSlug = QStringLiteral("receptionist");
        if (operatorMay) op.permissions = {right};
        // The operator signs in before the desk is created, so the desk's first drawing already
        // goes by the operator's rights.
        root.holder<PosSessionProvider>()->loginWithOperator(op);
    }
    root.resize(900, 900);
    root.show();
    auto desk = new SportsDeskDashboard(SportsDeskDashboard::Desk::receptionist, false);
    NavigationService::push(root.pageStack()->at(0), desk);
    QTest::qWait(100);
    auto* scan = desk->findChild<QPushButton*>(QStringLiteral("scanButton"));
    // The button must be absent, not just hidden or disabled, when the scan is not offered.
    QCOMPARE(scan != nullptr, offered);
}

// A refresh made while the first answer is on its way: that answer, when it
// comes late, is not drawn over the newer one.
void TestHomeScreens::lateFirstAnswerIsDropped() {
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    // The counter numbers the requests as they reach the backend, and the sums 111 and 222 make
    // the two answers recognisable on the page.
    int asked = 0;
    world.backend.on("GET", "manager_stats/customers_and_employees", [&asked](const testsupport::RecordedRequest&) {
        CannedResponse r = CannedResponse::json(++asked == 1 ? Json{{"customers", 111}, {"employees", 1}}
                                                             : Json{{"customers", 222}, {"employees", 2}});
        // Only the first answer is held back, by 700 ms, so the second one overtakes it.
        if (asked == 1) r.delayMs = 700;
        return r;
    });
    MyApp root;
    auto view = static_cast<ManagerView*>(openManager(root, QStringLiteral("manager"), 900));
    // The refresh may start only when the first request has reached the backend. If it came
    // earlier, the two could not be told apart by their order.
    QVERIFY(waitUntil([&] { return asked == 1; }));
    view->refreshData();
    QVERIFY(waitUntil([&] { return asked == 2; }));
    // The values are read from the visible cards only, so a card left over from an earlier drawing
    // and no longer shown does not count.
    auto shows = [&](const QString& text) {
        for (CardThingie* c : view->findChildren<CardThingie*>())
            if (c->isVisibleTo(view) && c->shownValues().contains(text)) return true;
        return false;
    };
    QVERIFY(waitUntil([&] { return shows(QStringLiteral("222")); }));
    // The pause is longer than the 700 ms delay, so the first answer has come in by the time the
    // page is checked again. Checking right after 222 appeared would prove nothing about the late
    // one.
    QTest::qWait(1000);
    QVERIFY(shows(QStringLiteral("222")));
    QVERIFY(!shows(QStringLiteral("111")));
}

// The golf manager's and the front desk's pages with figures, as screenshots.
void TestHomeScreens::sportsDesksDrawn() {
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    // The members arrive as text and the walk-ins as a number, a mix the figure reader has to
    // accept.
    world.backend.on("GET", "golf_stats/visitors", CannedResponse::json({{"data", {{"members", "3"}, {"walk_ins", 1}}}}));
    world.backend.on("GET", "golf_stats/revenue",
                     CannedResponse::json({{"data", {{"green_fees", 1234567.6}, {"range_fees", 250000}, {"subscriptions", 900000}}}}));
    world.backend.on("GET", "golf_stats/members_status",
                     CannedResponse::json({{"data", {{"active", 6}, {"expired", 3}, {"about_to_expire", 1}}}}));
    world.backend.on("GET", "manager_stats/customers_and_employees", CannedResponse::json({{"members", 10}, {"employees", 4}, {"customers", 38}}));
    world.backend.on("GET", "golf_stats/member_leaderboard",
                     CannedResponse::json({{"data", Json::array({{{"name", "Alice Auma"}, {"visits", 14}},
                                                                 {{"name", "Brian Okello"}, {"visits", 11}},
                                                                 {{"name", "Carol Namuli"}, {"visits", 9}},
                                                                 {{"name", "David Ssemanda"}, {"visits", 4}}})}}));
    struct Desk {
        const char* role;
        const char* shot;
        // The page is made by a function and not stored ready-made, because it must be created
        // after the application, the business and the member of its own round are in place.
        std::function<QWidget*()> make;
    };
    const QList<Desk> desks{
        {"manager", "golf_manager_home", [] { return new GolfClubManagerDashboard(false); }},
        {"receptionist", "receptionist_home",
         [] { return new SportsDeskDashboard(SportsDeskDashboard::Desk::receptionist, false); }}};
    for (const Desk& d : desks) {
        // Each desk gets an application of its own, which is gone at the end of the round, so
        // nothing of the first page shows in the second screenshot.
        MyApp root;
        root.holder<EntityManagement>()->editBusinessModel(testsupport::business("sports"), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(QString::fromLatin1(d.role)), false);
        root.resize(1000, 1000);
        root.show();
        QWidget* page = d.make();
        NavigationService::push(root.pageStack()->at(0), page);
        // The wait needs a widget that belongs to the figures, and the two pages have no single
        // one in common here: the manager's is a revenue line, the front desk's a leaderboard
        // entry.
        const char* drawn = QByteArray(d.role) == "manager" ? "revenueItem" : "leaderVisits";
        QVERIFY2(waitUntil([&] { return page->findChild<QWidget*>(QLatin1String(drawn)) != nullptr; }), d.role);
        QTest::qWait(300);
        QVERIFY(root.grab().save(testsupport::screenshotPath(d.shot)));
    }
}

// Every figures section of the role dashboards shows figures only from a 2xx
// answer; any other answer, with a body or without, or none at all, shows
// the section's error box with its Retry.
void TestHomeScreens::figuresOnlyFromSuccess_data() {
    QTest::addColumn<QString>("desk");
    QTest::addColumn<QString>("answer");
    // Four desks with five answers each make 20 rows. The row name joins both parts, and the
    // screenshot at the end of the case looks for one of these names.
    for (const char* desk : {"manager", "golf", "receptionist", "kitchen"})
        for (const char* answer : {"200", "500 json", "500 empty", "401", "none"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(desk, answer))) << QString(desk) << QString(answer);
}

void TestHomeScreens::figuresOnlyFromSuccess() {
    QFETCH(QString, desk);
    QFETCH(QString, answer);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    const bool ok = answer == "200";
    // The routes of all four desks are set up together; a desk asks only for those it needs, and
    // the others stay unused.
    if (ok) {
        world.backend.on("GET", "manager_stats/products_and_categories", CannedResponse::json({{"products", 12}, {"categories", 3}}));
        world.backend.on("GET", "manager_stats/customers_and_employees", CannedResponse::json({{"customers", 40}, {"employees", 2}, {"members", 10}}));
        world.backend.on("GET", "golf_stats/visitors", CannedResponse::json({{"data", {{"members", 3}, {"walk_ins", 1}}}}));
        world.backend.on("GET", "golf_stats/revenue", CannedResponse::json({{"data", {{"green_fees", 1000}, {"range_fees", 250}, {"subscriptions", 900}}}}));
        world.backend.on("GET", "golf_stats/members_status", CannedResponse::json({{"data", {{"active", 6}, {"expired", 3}, {"about_to_expire", 1}}}}));
        world.backend.on("GET", "golf_stats/member_leaderboard", CannedResponse::json({{"data", Json::array({{{"name", "Alice"}, {"visits", 4}}})}}));
        world.backend.on("GET", "orders/today_stats", CannedResponse::json({{"completed", 5}, {"pending", 2}, {"from_customer_app", 1}, {"from_website", 0}}));
    } else {
        // Every figures route answers alike; error bodies look like figures.
        world.backend.setFallback([answer](const testsupport::RecordedRequest&) {
            // The zeros look like real figures, so a section that reads the body without looking
            // at the status would draw them and end up shown instead of failed.
            if (answer == "500 json") return CannedResponse::json({{"products", 0}, {"completed", 0}, {"message", "Server Error"}}, 500);
            if (answer == "500 empty") return CannedResponse::raw(QByteArray(), 500, "application/json");
            if (answer == "401") return CannedResponse::json({{"message", "Forbidden here"}}, 401);
            // What remains is "none": the connection is dropped without any answer, which must end
            // in the same error box as a refusal.
            CannedResponse r;
            r.dropConnection = true;
            return r;
        });
    }
    MyApp root;
    root.resize(1000, 1200);
    root.show();
    QWidget* page = nullptr;
    if (desk == "manager") {
        // openManager sets its own business, member and size, so only the other desks need the
        // setup in the branch below.
        page = openManager(root, "manager", 1000);
    } else {
        const bool sports = desk != "kitchen";
        root.holder<EntityManagement>()->editBusinessModel(testsupport::business(sports ? "sports" : "restaurants"), false);
        root.holder<EntityManagement>()->editBusinessUserModel(
            testsupport::member(desk == "golf" ? "manager" : desk == "receptionist" ? "receptionist" : "kitchen"), false);
        if (desk == "golf") page = new GolfClubManagerDashboard(false);
        else if (desk == "receptionist") page = new SportsDeskDashboard(SportsDeskDashboard::Desk::receptionist, false);
        else page = new KitchenDashboard(false);
        NavigationService::push(root.pageStack()->at(0), page);
    }
    // No watchers at all counts as not settled, because the page may not have built its sections
    // yet and the loop would then be trivially satisfied. After that, a single section still idle
    // or loading keeps the wait going.
    auto settled = [&] {
        const auto watchers = page->findChildren<RequestWatcher*>();
        if (watchers.isEmpty()) return false;
        for (RequestWatcher* w : watchers)
            if (w->state() == RequestWatcher::State::idle || w->state() == RequestWatcher::State::loading) return false;
        return true;
    };
    QVERIFY(waitUntil(settled));
    // The check goes through every section and not just one, so a section that stays in another
    // state than its neighbours fails the case. The Retry button must come with the error and be
    // missing beside good figures.
    for (RequestWatcher* w : page->findChildren<RequestWatcher*>()) {
        QCOMPARE(w->state(), ok ? RequestWatcher::State::shown : RequestWatcher::State::failed);
        QCOMPARE(w->findChild<QPushButton*>("dashboardRetryButton") != nullptr, !ok);
    }
    if (QByteArray(QTest::currentDataTag()) == "manager, 500 json") {
        QTest::qWait(100);
        QVERIFY(root.grab().save(testsupport::screenshotPath("manager_home_figures_refused")));
    }
}

// The shell's offline refresh comes about half a second in, once, only with
// a link up and only while the shell is still open.
void TestHomeScreens::shellOfflineRefresh_data() {
    // One working link of either kind is enough for the refresh; only when both are down is it
    // left out.
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("lan");
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<int>("calls");
    QTest::newRow("online") << true << false << false << 1;
    QTest::newRow("only the local link") << false << true << false << 1;
    QTest::newRow("both links down") << false << false << false << 0;
    QTest::newRow("shell closed first") << true << false << true << 0;
}

void TestHomeScreens::shellOfflineRefresh() {
    QFETCH(bool, internet);
    QFETCH(bool, lan);
    QFETCH(bool, closeFirst);
    QFETCH(int, calls);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(internet, lan));
    MyApp root;
    root.holder<EntityManagement>()->editBusinessModel(shop(true, false), false);
    root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(QStringLiteral("manager")), false);
    root.resize(900, 900);
    root.show();
    int made = 0;
    qint64 at = -1;
    QElapsedTimer clock;
    Dashboard::Options o = Dashboard::defaultOptions();
    // The update check is pushed out to five minutes so that it cannot interfere within the short
    // time the case runs.
    o.updateCheckDelay = std::chrono::minutes(5);
    // The real sync is replaced with a recorder. The shell was given its business id as the text
    // "7" and must hand it on as a number, along with the member's id 41. A failed comparison
    // returns from the lambda only, but it still marks the case as failed.
    o.startOfflineSync = [&](int64_t businessId, int64_t memberId) {
        QCOMPARE(businessId, 7);
        QCOMPARE(memberId, 41);
        ++made;
        at = clock.elapsed();
    };
    // The clock starts before the shell is constructed, so the measured time includes the
    // construction and cannot come out too short.
    clock.start();
    auto shell = new Dashboard(QStringLiteral("manager"), QStringLiteral("7"), QStringLiteral("shops"), false, o);
    NavigationService::push(root.pageStack()->at(0), shell);
    // The shell is closed 100 ms in, well before the refresh is due at about half a second, so the
    // pending call has to be dropped along with it.
    if (closeFirst) {
        QTest::qWait(100);
        NavigationService::pop(shell);
    }
    // Waiting past the due time, and not just until the first call, lets a second call be noticed
    // and gives the rows with 0 their meaning.
    QTest::qWait(1100);
    QCOMPARE(made, calls);
    // The window is wide on the upper side because timers may fire late on a busy machine. The
    // lower bound shows that the call is really delayed and not made at once.
    if (calls) QVERIFY2(at >= 450 && at < 1000, qPrintable(QString::number(at)));
}

// "latest_app_version" a few seconds in: one build ahead offers the update
// once, two ahead leaves only the update page, none nothing.
void TestHomeScreens::shellUpdateOffer_data() {
    QTest::addColumn<int>("latest");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<bool>("mandatory");
    QTest::newRow("78") << 78 << 1 << false;
    QTest::newRow("79") << 79 << 0 << true;
    QTest::newRow("77") << 77 << 0 << false;
    // Zero stands for a setting that is not there: the case then skips writing it, so the shell
    // finds no value at all.
    QTest::newRow("absent") << 0 << 0 << false;
}

void TestHomeScreens::shellUpdateOffer() {
    QFETCH(int, latest);
    QFETCH(int, dialogs);
    QFETCH(bool, mandatory);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    if (latest) PrefsService::setInt("latest_app_version", latest);
    MyApp root;
    root.holder<EntityManagement>()->editBusinessModel(shop(true, false), false);
    root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(QStringLiteral("manager")), false);
    root.resize(900, 900);
    root.show();
    Dashboard::Options o = Dashboard::defaultOptions();
    // Here it is the sync that is moved out of the way, and its callback does nothing, so only the
    // update check acts during the case.
    o.offlineSyncDelay = std::chrono::minutes(5);
    // The check comes after 50 ms instead of the usual few seconds, and the pause of 400 ms below
    // leaves it ample time.
    o.updateCheckDelay = std::chrono::milliseconds(50);
    o.startOfflineSync = [](int64_t, int64_t) {};
    auto shell = new Dashboard(QStringLiteral("manager"), QStringLiteral("7"), QStringLiteral("shops"), false, o);
    NavigationService::push(root.pageStack()->at(0), shell);
    // Only visible boxes are counted, so a dialog that was closed but not yet deleted is left out.
    auto shownDialogs = [&] {
        int n = 0;
        for (QWidget* d : root.findChildren<QWidget*>(QStringLiteral("customDialogBox"))) n += d->isVisible() ? 1 : 0;
        return n;
    };
    QTest::qWait(400);
    // Shown again later (back from another page): no second offer.
    shell->hide();
    shell->show();
    QTest::qWait(300);
    // For build 78 the number must still be 1 after the shell was hidden and shown again; a
    // repeated offer would make it 2.
    QCOMPARE(shownDialogs(), dialogs);
    QCOMPARE(shell->showingMandatoryUpdate(), mandatory);
    QCOMPARE(shell->findChild<QWidget*>(QStringLiteral("mandatoryUpdatePage")) != nullptr, mandatory);
    // The mandatory page must replace the home and not lie over it, so no greeting may be left in
    // the shell, hidden or not.
    if (mandatory) QCOMPARE(shell->findChildren<QWidget*>(QStringLiteral("managerGreeting")).size(), 0);
}

// A valid order's parts on the kitchen's verdict page.
void TestHomeScreens::kitchenVerdictParts_data() {
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<double>("paid");
    QTest::addColumn<bool>("walkIn");
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("tag");
    QTest::newRow("today, paid, customer") << 0 << 18000.0 << false << "" << "PAID" << "CUSTOMER";
    QTest::newRow("yesterday") << 1 << 18000.0 << false << "OLD ORDER - 1 DAY AGO" << "PAID" << "CUSTOMER";
    // The paid sum is 0.005 short of 18,000. That is less than a cent and still counts as paid,
    // while the next row, short by a whole 1, does not.
    QTest::newRow("short by under a cent") << 0 << 17999.995 << true << "" << "PAID" << "WALK-IN";
    QTest::newRow("short by a shilling") << 3 << 17999.0 << true << "OLD ORDER - 3 DAYS AGO" << "UNPAID" << "WALK-IN";
}

void TestHomeScreens::kitchenVerdictParts() {
    QFETCH(int, daysAgo);
    QFETCH(double, paid);
    QFETCH(bool, walkIn);
    QFETCH(QString, oldText);
    QFETCH(QString, badge);
    QFETCH(QString, tag);
    AuthWorld world;
    // The order's date is counted back from the current moment, so the rows keep their meaning on
    // whatever day the case runs.
    const QDateTime created = QDateTime::currentDateTime().addDays(-daysAgo);
    Json order{{"id", 42},
               {"grand_total", 18000},
               {"created_at", created.toString(Qt::ISODate).toStdString()},
               {"payments", Json::array({{{"amount", paid}, {"status", "successful"}}})},
               {"order_products", Json::array({{{"product", {{"name", "Rolex"}}}}})}};
    // What makes an order a walk-in is the missing order_users entry; the rest of the record stays
    // the same.
    if (!walkIn) order["order_users"] = Json::array({{{"contact_name", "Grace Akello"}}});
    // The page is built directly from the order, with no application or request, so only its
    // drawing is under examination.
    KitchenScanResultPage page(KitchenScanResultType::orderValid, OrderModel::fromJson(order), std::nullopt, {});
    // A missing label gives an empty text, so the comparison below fails with a readable message
    // instead of following a null pointer.
    auto text = [&](const char* name) {
        auto l = page.findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QString();
    };
    // The wording is checked through the static function with the bare number of days, and the
    // warning on the page separately: it must be present exactly when that wording is not empty.
    QCOMPARE(KitchenScanResultPage::oldOrderText(daysAgo), oldText);
    QCOMPARE(page.findChild<QWidget*>(QStringLiteral("oldOrderWarning")) != nullptr, !oldText.isEmpty());
    // This check has to come first, because the next lines use the badge without testing it again.
    QVERIFY2(page.findChild<QWidget*>(QStringLiteral("paymentBadge")), "payment badge");
    bool badgeShown = false;
    for (QLabel* l : page.findChild<QWidget*>(QStringLiteral("paymentBadge"))->findChildren<QLabel*>()) badgeShown |= l->text() == badge;
    // findChildren does not include the widget it starts from, so the badge is also tried as a
    // label itself. The case passes whether the badge is a label or a box holding one.
    if (auto l = qobject_cast<QLabel*>(page.findChild<QWidget*>(QStringLiteral("paymentBadge")))) badgeShown |= l->text() == badge;
    QVERIFY2(badgeShown, qPrintable(badge));
    QCOMPARE(text("customerTag"), tag);
    // The order's product states no quantity, so the page must fall back to one.
    QCOMPARE(text("quantityTag"), QStringLiteral("x1"));
}

TAVU_TEST_MAIN(TestHomeScreens)
}  // namespace test_home_screens

#include "test_home_screens.moc"
