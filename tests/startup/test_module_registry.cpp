// The built-in optional modules: menu entries filtered by installed slugs and
// the member's permission, cards by slugs and ordered by priority; install
// and uninstall against the fake back end, and the module store's screens.

#include "auth/auth_world.h"

#include "business/module.h"
#include "business_user/business_user.h"
#include "modules/registry/module_registry.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "modules/module_display.h"
#include "modules/ui/all_modules_view.h"
#include "modules/ui/module_cards.h"
#include "modules/ui/module_details_bottom_sheet.h"
#include "modules/ui/modules_by_category_view.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/sample_records.h"
#include "widgets/proceed_button.h"

#include <QLabel>
#include <QTabWidget>

#include <nlohmann/json.hpp>

#include "support/qtest_kit.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringLiteral>

namespace test_module_registry {

using app::ModuleRegistry;

namespace {

// Each module carries a slug and nothing else, as that is what these tests filter on. The extra
// default module means the registry is handed one module even for an empty slug list.
QList<app::Module> installed(const QStringList& slugs) {
    QList<app::Module> out;
    for (const QString& s : slugs) {
        app::Module m;
        m.slug = s;
        out.append(m);
    }
    out.append(app::Module());  // a module without a slug is ignored
    return out;
}

// Goes through BusinessUser::fromJson, so the member has the shape the back end sends: the role as
// an object with a slug, each permission likewise. `perms` starts as array() because a default
// json value is null, and a member without permissions must still carry a list.
app::BusinessUser member(const char* role, const QStringList& permissions) {
    nlohmann::ordered_json perms = nlohmann::ordered_json::array();
    for (const QString& p : permissions) perms.push_back({{"slug", p.toStdString()}});
    return *app::BusinessUser::fromJson({{"id", 1}, {"role", {{"slug", role}}}, {"permissions", perms}});
}

// Keeps order and repeats, so comparing the result also checks the order of the entries and that
// none comes twice.
QStringList slugsOf(const QList<app::ModuleMenuItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.moduleSlug;
    return out;
}

}  // namespace

// The registry is one shared instance, filled once in initTestCase and then only read by the
// tests. Qt pairs each `x_data` with `x` and runs `x` once per row. The tests that talk to a back
// end make their own AuthWorld, so no canned answer or recorded request passes from one to the
// next.
class TestModuleRegistry : public QObject {
    Q_OBJECT
private slots:
    // The second call is itself a check: menuEntries expects exactly three entries, so a call that
    // added them again would show up there as six.
    void initTestCase() {
        ModuleRegistry::instance().initialize();
        ModuleRegistry::instance().initialize();  // once only
    }
    void menuEntries_data();
    void menuEntries();
    void cardsByPriority();
    void noMemberGivesTheActingPersonsGrants();
    void installCount_data();
    void installCount();
    void accentColour_data();
    void accentColour();
    void installAndUninstall_data();
    void installAndUninstall();
    void refusedInstallKeepsTheSheetOpen();
    void storeListsCarryTheHeaders();
};

void TestModuleRegistry::menuEntries_data() {
    QTest::addColumn<QStringList>("installedSlugs");
    QTest::addColumn<QString>("role");  // empty: no member
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QStringList>("expected");
    // `all` and `registered` hold the same slugs in different orders, so the manager and director
    // rows also prove that the entries follow the registry's order and not that of the installed
    // modules.
    const QStringList all{"custom_orders", "reminders", "sales_and_leads_tracking"};
    const QStringList registered{"sales_and_leads_tracking", "reminders", "custom_orders"};
    // Without a membership only the acting person's grants count; nobody acts here.
    QTest::newRow("no member, nobody acting: nothing") << all << "" << QStringList() << QStringList();
    // A manager is shown every installed entry, so the empty result here can only come from the
    // slug matching no registered module.
    QTest::newRow("unknown slug") << QStringList{"loyalty_points"} << "manager" << QStringList() << QStringList();
    QTest::newRow("manager") << all << "manager" << QStringList() << registered;
    QTest::newRow("director: every entry") << all << "director" << QStringList() << registered;
    // Both filters at work: three modules are installed, but the one permission leaves a single
    // entry.
    QTest::newRow("sales with one permission")
        << all << "sales" << QStringList{"can_manage_custom_orders"} << QStringList{"custom_orders"};
    QTest::newRow("not installed") << QStringList{"reminders"} << "manager" << QStringList() << QStringList{"reminders"};
    QTest::newRow("nothing installed") << QStringList() << "" << QStringList() << QStringList();
}

void TestModuleRegistry::menuEntries() {
    QFETCH(QStringList, installedSlugs);
    QFETCH(QString, role);
    QFETCH(QStringList, permissions);
    QFETCH(QStringList, expected);
    const auto& registry = ModuleRegistry::instance();
    QCOMPARE(registry.menuItems().size(), 3);
    app::PermissionChecker acting;
    // The bytes from toUtf8() live until the end of this statement, long enough for member() to
    // copy the role into its JSON. Don't split the pointer off into a variable of its own.
    if (!role.isEmpty()) acting.businessUser = std::make_shared<const app::BusinessUser>(member(role.toUtf8().constData(), permissions));
    QCOMPARE(slugsOf(registry.getMenuItemsForModules(installed(installedSlugs), acting)), expected);
}

// The expected order differs both from the order passed in (sales, custom orders, reminders) and
// from the order of registration (sales, reminders, custom orders), so neither can pass for the
// order by priority.
void TestModuleRegistry::cardsByPriority() {
    const auto cards = ModuleRegistry::instance().getDashboardWidgetsForModules(
        installed({"sales_and_leads_tracking", "custom_orders", "reminders"}));
    QStringList order;
    for (const auto& c : cards) order << c.moduleSlug;
    QCOMPARE(order, (QStringList{"reminders", "custom_orders", "sales_and_leads_tracking"}));
    // The unfiltered list in registration order, which is what the indexes below rely on. The
    // texts are asked for with a null argument, so an entry must be able to give them without one.
    const auto titled = ModuleRegistry::instance().menuItems();
    QCOMPARE(titled[0].title(nullptr), QStringLiteral("Sales Leads"));
    QCOMPARE(titled[1].subtitle(nullptr), QStringLiteral("Manage business reminders"));
    QCOMPARE(titled[2].title(nullptr), QStringLiteral("Custom Orders"));
}

namespace module_registry_test {

using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

// The id decides the flags, so the cards differ: id 1 is neither new nor AI powered with 1200
// installs, id 2 is both with 2400, id 3 is like id 1 with 3600, and id 4 is only new with 4800.
Json moduleJson(int id, const std::string& name, const std::string& slug) {
    Json m{{"id", id},
           {"name", name},
           {"slug", slug},
           {"description", "Follow every lead from the first call to the sale, with reminders for each follow-up."},
           {"color", "#3F51B5"},
           {"is_featured", true},
           {"is_new", id % 2 == 0},
           {"is_ai_powered", id == 2},
           {"rating", 4.6},
           {"install_count", 1200 * id},
           {"features", Json::array({"Lead pipeline", "Follow-up reminders", "Conversion report"})},
           {"categories", Json::array({{{"id", 3}, {"name", "Sales"}, {"slug", "sales"}, {"modules_count", 4}}})}};
    return m;
}

// The current business with the given modules installed, and a member.
std::shared_ptr<const app::Business> businessWith(const Json& modules) {
    // The id 7 is what the tests later look for as `business_id` in the requests sent.
    Json b{{"id", 7}, {"name", "Mama Nakato Stores"}, {"modules", modules}};
    return std::make_shared<const app::Business>(*app::Business::fromJson(b));
}

// A shown app window whose current business and member are already set when the constructor
// returns, so a page or sheet opened on it finds both. The role decides what the member may do,
// and `installed` which modules the business has.
struct Store {
    app::MyApp root{new QWidget};
    explicit Store(const QString& role, const Json& installed = Json::array()) {
        root.resize(900, 1000);
        root.show();
        auto* entities = root.holder<app::EntityManagement>();
        entities->editBusinessModel(businessWith(installed), false);
        entities->editBusinessUserModel(testsupport::member(role), false);
    }
    // Events are run and 50 ms waited so that pending layout and painting reach the picture.
    // QVERIFY returns only from this helper: a picture that can't be saved fails the test, but the
    // calling test still runs on.
    void shoot(const QString& name) {
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Must run before a store view is opened, since its lists are answered from here. The three module
// lists share one page of four modules, and `last_page` 1 tells the pager there is nothing more to
// fetch.
void serveStore(testsupport::FakeBackend& b) {
    Json page = Json::array();
    for (int i = 1; i <= 4; ++i)
        page.push_back(moduleJson(i, std::vector<std::string>{"Sales Leads", "Smart Reminders", "Custom Orders",
                                                               "Loyalty Points"}[i - 1],
                                  std::vector<std::string>{"sales_and_leads_tracking", "reminders", "custom_orders",
                                                           "loyalty"}[i - 1]));
    for (const char* path : {"modules/featured_only", "modules/new_only", "modules/list"})
        b.on("POST", path, CannedResponse::json({{"data", page}, {"total", 4}, {"last_page", 1}}));
    // Finance comes without `modules_count`, so the category list also has to show a category
    // whose count is absent.
    b.on("GET", "module_categories/list",
         CannedResponse::json({{"data", Json::array({{{"id", 3}, {"name", "Sales"}, {"slug", "sales"}, {"modules_count", 4}},
                                                     {{"id", 4}, {"name", "Finance"}, {"slug", "finance"}},
                                                     {{"id", 5}, {"name", "Marketing"}, {"slug", "marketing"},
                                                      {"modules_count", 2}}})},
                               {"total", 3},
                               {"last_page", 1}}));
}

}  // namespace module_registry_test

// The installed modules stay the same while the acting person changes, so the difference comes
// from the person alone: the sales member gets the one entry their permission opens, the manager
// all three without any permission listed.
void TestModuleRegistry::noMemberGivesTheActingPersonsGrants() {
    app::PermissionChecker acting;
    acting.businessUser = testsupport::member("sales", {"can_view_reminders"});
    const QStringList all{"custom_orders", "reminders", "sales_and_leads_tracking"};
    QCOMPARE(slugsOf(ModuleRegistry::instance().getMenuItemsForModules(installed(all), acting)),
             QStringList{"reminders"});
    acting.businessUser = testsupport::member("manager");
    QCOMPARE(slugsOf(ModuleRegistry::instance().getMenuItemsForModules(installed(all), acting)).size(), 3);
}

void TestModuleRegistry::installCount_data() {
    QTest::addColumn<qlonglong>("count");
    QTest::addColumn<QString>("shown");
    QTest::newRow("999") << 999LL << "999";
    QTest::newRow("1000") << 1000LL << "1.0K";
    // The unit is picked from the count before rounding: 999999 is below a million, so it is
    // divided by 1000, and 999.999 rounds to 1000.0 with the K kept.
    QTest::newRow("999999") << 999999LL << "1000.0K";
    QTest::newRow("1200000") << 1200000LL << "1.2M";
    // -1 stands for a module without a count; installCount turns it into nullopt before the call.
    QTest::newRow("none") << -1LL << "0";
}

void TestModuleRegistry::installCount() {
    QFETCH(qlonglong, count);
    QFETCH(QString, shown);
    QCOMPARE(app::module_display::formatInstallCount(count < 0 ? std::nullopt : std::optional<int64_t>(count)), shown);
}

void TestModuleRegistry::accentColour_data() {
    QTest::addColumn<QString>("color");
    QTest::addColumn<uint>("argb");
    QTest::newRow("#rrggbb opaque") << "#3F51B5" << 0xFF3F51B5u;
    // Eight digits are read with the alpha first: 80 is the alpha and 3F51B5 the colour.
    QTest::newRow("#aarrggbb keeps its alpha") << "#803F51B5" << 0x803F51B5u;
    // QColor itself knows this name, so the row pins down that only the # forms are taken and all
    // else gets the default colour.
    QTest::newRow("a colour name") << "indigo" << 0xFF00AD30u;
    QTest::newRow("digits without #") << "3F51B5" << 0xFF00AD30u;
    QTest::newRow("none") << QString() << 0xFF00AD30u;
}

void TestModuleRegistry::accentColour() {
    QFETCH(QString, color);
    QFETCH(uint, argb);
    // Tests for null and not for empty, so only the row built with QString() becomes an absent
    // colour.
    const auto c = color.isNull() ? std::nullopt : std::optional<QString>(color);
    // rgba() is needed for the row with alpha 80; rgb() would report every colour as opaque.
    QCOMPARE(app::module_display::accentColor(c).rgba(), QRgb(argb));
}

void TestModuleRegistry::installAndUninstall_data() {
    QTest::addColumn<bool>("install");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("install 200") << true << 200 << true;
    QTest::newRow("install 201 counts as success") << true << 201 << true;
    QTest::newRow("uninstall 200") << false << 200 << true;
    QTest::newRow("install refused") << true << 422 << false;
}

void TestModuleRegistry::installAndUninstall() {
    using namespace module_registry_test;
    QFETCH(bool, install);
    QFETCH(int, status);
    QFETCH(bool, succeeds);
    testsupport::AuthWorld w;
    w.storeSignedIn(42);
    // The business as the back end returns it after the change. It is the opposite of the starting
    // business below, so a success must turn the module's presence round: none to one for an
    // install, one to none for an uninstall.
    const Json after = install ? Json::array({moduleJson(5, "Custom Orders", "custom_orders")}) : Json::array();
    const QString path = install ? "modules/install" : "modules/uninstall";
    w.backend.on("POST", path,
                 succeeds ? CannedResponse::json({{"id", 7}, {"name", "Mama Nakato Stores"}, {"modules", after}}, status)
                          : CannedResponse::json({{"message", "Not allowed"}}, status));
    app::EntityManagement entities;
    entities.editBusinessModel(businessWith(install ? Json::array() : Json::array({moduleJson(5, "Custom Orders", "custom_orders")})),
                               false);
    // Created after the business is set, so that the setup can't be counted.
    QSignalSpy told(&entities, &app::EntityManagement::changed);
    // Two levels, because there are three states: the outer value is empty until `done` is called,
    // and the inner one then holds the error text, or nothing on success.
    std::optional<std::optional<QString>> result;
    auto done = [&](const std::optional<QString>& e) { result = e; };
    if (install) app::Module::installModule(5, &entities, done);
    else app::Module::uninstallModule(5, &entities, done);
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    const auto sent = w.backend.requestsTo(path);
    QCOMPARE(sent.size(), 1);
    // Only the module's id is passed to the call, so the 7 shows that the business id was taken
    // from the current business.
    QCOMPARE(sent.first().json, (Json{{"module_id", 5}, {"business_id", 7}}));
    // The new business is stored without the changed signal, on success as on refusal. A caller
    // learns of the end through `done`.
    QCOMPARE(told.count(), 0);
    if (succeeds) {
        QVERIFY(!result->has_value());
        QCOMPARE(entities.getCurrentBusiness()->hasModule("custom_orders"), install);
    } else {
        // The back end's message follows a fixed prefix, and the business must still have no
        // modules, as it had before the refused install.
        QCOMPARE(result->value_or(QString()), QStringLiteral("Failed to install module: Not allowed"));
        QVERIFY(entities.getCurrentBusiness()->modules.isEmpty());
    }
}

void TestModuleRegistry::refusedInstallKeepsTheSheetOpen() {
    using namespace module_registry_test;
    testsupport::AuthWorld w;
    w.storeSignedIn(42);
    // Without animation the sheet is in place at once for the picture and the click.
    app::ModalOverlay::setAnimationMs(0);
    w.backend.on("POST", "modules/install", CannedResponse::json({{"message", "Your plan has no room for it"}}, 403));
    Store store("manager");
    testsupport::ToastLog toasts;  // after the root, which sets its own presenter
    const auto module = *app::Module::fromJson(moduleJson(2, "Smart Reminders", "reminders"));
    app::module_cards::showModuleDetails(store.root.pageStack()->top(), module);
    auto sheet = store.root.findChild<app::ModuleDetailsBottomSheet*>();
    QVERIFY(sheet);
    QVERIFY(sheet->actionButton());
    QCOMPARE(sheet->actionButton()->label(), QStringLiteral("Install"));
    store.shoot("module_details_sheet");
    QTest::mouseClick(sheet->actionButton(), Qt::LeftButton, {}, sheet->actionButton()->rect().center());
    // Checked straight after the click, before the wait below lets the answer in; later the sheet
    // would no longer be loading.
    QVERIFY(sheet->isLoading());
    QVERIFY(waitUntil([&] { return !toasts.texts(app::ToastKind::Error).isEmpty(); }));
    // The text is built in layers: the back end's message, the prefix that installModule puts
    // before it, and "Error: Exception: " added on the way to the toast.
    QCOMPARE(toasts.texts(app::ToastKind::Error),
             QStringList{"Error: Exception: Failed to install module: Your plan has no room for it"});
    // Looked up anew instead of through `sheet`, which would dangle if the refusal had closed and
    // deleted it. Only after this is it right to ask `sheet` for its state: no longer loading,
    // with a button that can be pressed again.
    QVERIFY(store.root.findChild<app::ModuleDetailsBottomSheet*>());
    QVERIFY(!sheet->isLoading());
    QVERIFY(!sheet->actionButton()->isBusy());

    // A sales member acting sees the details without the button.
    Store sales("sales");
    // The search below starts from this second root, so it can't find the manager's sheet, which
    // is still open in the first.
    app::module_cards::showModuleDetails(sales.root.pageStack()->top(), module);
    QVERIFY(!sales.root.findChild<app::ModuleDetailsBottomSheet*>()->actionButton());
}

void TestModuleRegistry::storeListsCarryTheHeaders() {
    using namespace module_registry_test;
    testsupport::AuthWorld w;
    w.storeSignedIn(42);
    serveStore(w.backend);
    // Module 1 is also in the served lists, which gives the "all modules" tab a card to mark as
    // installed.
    Store store("manager", Json::array({moduleJson(1, "Sales Leads", "sales_and_leads_tracking")}));
    auto view = new app::AllModulesView;
    store.root.pageStack()->push(view);
    // Waits for all three lists, as each sends its own request and the checks below read the
    // requests of each.
    QVERIFY(waitUntil([&] {
        return view->featured()->showing() == app::PaginateLaravel::Showing::items &&
               view->categories()->showing() == app::PaginateLaravel::Showing::items &&
               view->newModules()->showing() == app::PaginateLaravel::Showing::items;
    }));
    const QByteArray bearer = "Bearer " + app::AuthService::getAuthBearerToken().value_or(QString()).toUtf8();
    for (const char* path : {"modules/featured_only", "modules/new_only", "module_categories/list"}) {
        const auto sent = w.backend.requestsTo(path);
        // Stops the test with the path's name if nothing was sent, since first() must not be
        // called on an empty list.
        QVERIFY2(!sent.isEmpty(), path);
        QCOMPARE(sent.first().header("authorization"), bearer);
    }
    // A request without `business_id` reads as 0 here and so fails the comparison with 7.
    QCOMPARE(w.backend.requestsTo("modules/featured_only").first().json.value("business_id", 0), 7);
    QCOMPARE(view->tabs()->tabText(0), QStringLiteral("EXPLORE"));
    store.shoot("module_store_explore");
    view->tabs()->setCurrentIndex(1);
    QVERIFY(waitUntil([&] { return view->allModules()->showing() == app::PaginateLaravel::Showing::items; }));
    QCOMPARE(w.backend.requestsTo("modules/list").first().header("authorization"), bearer);
    // An installed module is marked on its card.
    QVERIFY(waitUntil([&] { return view->allModules()->findChild<QLabel*>("installedBadge") != nullptr; }));
    store.shoot("module_store_all");
    view->tabs()->setCurrentIndex(0);
    // Checked without waiting: the list must still hold its items the moment the tab is shown
    // again.
    QCOMPARE(view->featured()->showing(), app::PaginateLaravel::Showing::items);
    QCOMPARE(w.backend.requestsTo("modules/featured_only").size(), 1);  // kept, not loaded again
}

// Stands inside the namespace so that the class can be named without a qualifier.
TAVU_TEST_MAIN(TestModuleRegistry)
}  // namespace test_module_registry

#include "test_module_registry.moc"
