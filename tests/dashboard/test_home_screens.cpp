// The manager's home as a user meets it: its sections in order for the
// business's features, and who is offered "Add new" for people, with the
// figures answered by the fake back end.
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "dashboard/ui/check_in_scan_flow.h"
#include "dashboard/ui/manager_view.h"
#include "dashboard/ui/sports_desk_dashboard.h"
#include "my_app.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/backend_web_host.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "services_and_utils/page_stack.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"

#include <QPushButton>

namespace test_home_screens {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

namespace {
std::shared_ptr<const Business> shop(bool tracking, bool stockTakes) {
    Json j{{"id", 7},
           {"name", "Mama Nakato Stores"},
           {"is_product", true},
           {"has_advanced_stock_tracking", tracking},
           {"has_ongoing_stock_takes", stockTakes},
           {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}},
           {"modules", Json::array()}};
    auto b = Business::fromJson(j);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

int addButtonsIn(QWidget* view, const QString& sectionKey) {
    for (QWidget* s : view->findChildren<QWidget*>(QStringLiteral("managerSection")))
        if (s->property("sectionKey").toString() == sectionKey) {
            int n = 0;
            for (auto* b : s->findChildren<QPushButton*>(QStringLiteral("cardThingieButton"))) n += b->isVisibleTo(view) ? 1 : 0;
            return n;
        }
    return -1;
}
}  // namespace

class TestHomeScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void managerSections_data();
    void managerSections();
    void frontDeskVerdicts_data();
    void frontDeskVerdicts();
    void frontDeskScanFollowsTheActingPerson_data();
    void frontDeskScanFollowsTheActingPerson();
};

void TestHomeScreens::managerSections_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("perms");
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<bool>("stockTakes");
    QTest::addColumn<QString>("sections");
    QTest::addColumn<int>("peopleAddButtons");
    const QString all = QStringLiteral("productsAndCategories,inventoryAlerts,stockTakes,people,endOfDay");
    QTest::newRow("manager, tracking and stock take") << "manager" << QStringList{"can_create_members"} << true << true << all << 2;
    QTest::newRow("manager, plain shop") << "manager" << QStringList{"can_create_members"} << false << false
                                         << "productsAndCategories,people,endOfDay" << 2;
    // A manager holds every right without a list of them.
    QTest::newRow("manager, stock take only") << "manager" << QStringList{} << false << true
                                              << "productsAndCategories,stockTakes,people,endOfDay" << 2;
    QTest::newRow("sales without the right") << "sales" << QStringList{"can_make_sale"} << true << true << all << 0;
    QTest::newRow("sales with the right") << "sales" << QStringList{"can_create_members"} << true << true << all << 2;
    QTest::newRow("director") << "director" << QStringList{"can_create_members"} << true << true << all << 0;
}

void TestHomeScreens::managerSections() {
    QFETCH(QString, role);
    QFETCH(QStringList, perms);
    QFETCH(bool, tracking);
    QFETCH(bool, stockTakes);
    QFETCH(QString, sections);
    QFETCH(int, peopleAddButtons);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    world.backend.on("GET", "manager_stats/products_and_categories", CannedResponse::json({{"products", 12}, {"categories", 3}}));
    world.backend.on("GET", "manager_stats/customers_and_employees", CannedResponse::json({{"customers", 40}, {"employees", 2}}));
    MyApp root;
    root.holder<EntityManagement>()->editBusinessModel(shop(tracking, stockTakes), false);
    root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role, perms), false);
    root.resize(900, 1400);
    root.show();
    auto view = new ManagerView(ManagerMode::shop, true);
    NavigationService::push(root.pageStack()->at(0), view);
    QVERIFY(waitUntil([&] { return view->isVisible() && !view->sectionKeys().isEmpty(); }));
    QCOMPARE(view->sectionKeys().join(QLatin1Char(',')), sections);
    // The people figures arrive once, for this business.
    QVERIFY(waitUntil([&] { return addButtonsIn(view, QStringLiteral("people")) >= 0 && !world.backend.requestsTo("manager_stats/customers_and_employees").isEmpty(); }));
    QVERIFY(waitUntil([&] { return !view->findChildren<QWidget*>(QStringLiteral("figureCards")).isEmpty(); }));
    QTest::qWait(50);
    QCOMPARE(addButtonsIn(view, QStringLiteral("people")), peopleAddButtons);
    QCOMPARE(world.backend.requestsTo("manager_stats/customers_and_employees").size(), 1);
    QCOMPARE(world.backend.requestsTo("manager_stats/customers_and_employees").first().query.queryItemValue("business_id"),
             QStringLiteral("7"));
    if (QByteArray(QTest::currentDataTag()) != "manager, tracking and stock take") return;
    QVERIFY(root.grab().save(testsupport::screenshotPath("manager_home_narrow")));
    // Resizes within a layout ask nothing; the switch to two columns asks once more.
    root.resize(1000, 1400);
    QTest::qWait(50);
    root.resize(1200, 900);
    QVERIFY(waitUntil([&] { return !view->findChildren<QWidget*>(QStringLiteral("wideLayout")).isEmpty(); }));
    root.resize(1300, 900);
    QVERIFY(waitUntil([&] { return world.backend.requestsTo("manager_stats/customers_and_employees").size() == 2; }));
    QTest::qWait(100);
    QCOMPARE(world.backend.requestsTo("manager_stats/customers_and_employees").size(), 2);
    QCOMPARE(world.backend.requestsTo("manager_stats/products_and_categories").size(), 2);
    QVERIFY(root.grab().save(testsupport::screenshotPath("manager_home_wide")));
}

// The front desk scans a member card: only a not-found answer says the person
// is not a member; any other failure is an error with its reason.
void TestHomeScreens::frontDeskVerdicts_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("message");
    using R = CheckInScanFlow::ResultType;
    QTest::newRow("member") << 200 << int(R::memberSuccess) << QString();
    QTest::newRow("not found") << 404 << int(R::sessionInvalid) << "This person is not a member of this business";
    QTest::newRow("server fault") << 500 << int(R::error) << "Failed to verify member: ";
    QTest::newRow("refused") << 403 << int(R::error) << "Failed to verify member: ";
}

void TestHomeScreens::frontDeskVerdicts() {
    QFETCH(int, status);
    QFETCH(int, verdict);
    QFETCH(QString, message);
    AuthWorld world;
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    const Json member{{"id", 90}, {"business_id", 7}, {"user_id", 91}, {"name", "Alice Auma"}, {"user_name", "alice"}};
    world.backend.on("GET", "business_users/by-username/alice",
                     CannedResponse::json(status == 200 ? Json{{"data", member}} : Json{{"message", "No luck"}}, status));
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
    BackendWebHost::setAddress(world.backend.origin());
    CheckInScanFlow flow(desk, CheckInScanFlow::Desk::frontDesk);
    flow.processScannedCode(world.backend.origin() + QStringLiteral("/my/alice?ref=card"));
    QVERIFY(waitUntil([&] { return shown.has_value(); }));
    PageFactory::unregisterPage(pages::kScanResultPage);
    const auto asks = world.backend.requestsTo("business_users/by-username/alice");
    QCOMPARE(asks.size(), 1);
    QCOMPARE(asks.first().query.queryItemValue("business_id"), QStringLiteral("7"));
    QCOMPARE(shown->value(QStringLiteral("resultType")).toInt(), verdict);
    const QString said = shown->value(QStringLiteral("message")).toString();
    QVERIFY2(message.isEmpty() ? true : said.startsWith(message), qPrintable(said));
    if (status >= 500 || status == 403) QVERIFY2(said.size() > message.size(), qPrintable(said));
}

// The card scan at the front desk is offered from the acting person's rights:
// at a shared till the operator's, not the terminal account's.
void TestHomeScreens::frontDeskScanFollowsTheActingPerson_data() {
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
        op.roleSlug = QStringLiteral("receptionist");
        if (operatorMay) op.permissions = {right};
        root.holder<PosSessionProvider>()->loginWithOperator(op);
    }
    root.resize(900, 900);
    root.show();
    auto desk = new SportsDeskDashboard(SportsDeskDashboard::Desk::receptionist, false);
    NavigationService::push(root.pageStack()->at(0), desk);
    QTest::qWait(100);
    auto* scan = desk->findChild<QPushButton*>(QStringLiteral("scanButton"));
    QCOMPARE(scan != nullptr, offered);
}

TAVU_TEST_MAIN(TestHomeScreens)
}  // namespace test_home_screens

#include "test_home_screens.moc"
