// The business list: loading the memberships against the fake back end with
// a temporary database and a fake connectivity plug-in, opening a business
// in each desk mode, the desk auto-navigator, and the list screen itself.

#include "widgets/single_image.h"
#include "widgets/new_footer_widget.h"
#include "auth/auth_world.h"

#include "auth/auth_service.h"
#include "auth/ui/only_when_logged_in.h"
#include "business/business.h"
#include "business/memberships/business_memberships.h"
#include "business/entity_management.h"
#include "business/ui/all_my_businesses_view.h"
#include "business/ui/business_opener.h"
#include "business/ui/business_pages.h"
#include "business/ui/shared/single_business.h"
#include "business/ui/single_business_pos_auto_navigator.h"
#include "checkout/models/checkout_items.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "offline/offline_service.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/qtest_kit.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>

#include <sqlite3.h>

namespace test_my_businesses {

using app::BusinessUser;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

// Builds the JSON of one business as the back end would list it. The wallet id is derived from the
// business id, so business 7 gets wallet 907. The slug "shops" is what opening() later expects to
// find in the Dashboard's arguments, so changing it here breaks that check. Without a parent both
// parent keys are left out rather than sent as null.
Json business(int id, const std::string& name, std::optional<int> parent = std::nullopt) {
    Json b{{"id", id}, {"name", name}, {"description", "Fresh food and groceries, open every day"},
           {"enable_offline_mode", false},
           {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}},
           {"wallet", {{"id", 900 + id}, {"balance", 125000}}}};
    if (parent) {
        // The parent goes in twice, as a bare id and as a nested object. The nested name is fixed,
        // and franchiseGroupsAndCards compares the group title with it.
        b["parent_business_id"] = *parent;
        b["parent"] = {{"id", *parent}, {"name", "Nakato Group"}};
    }
    return b;
}

// Wraps a business in a membership of user 42, the user the tests store as signed in. The business
// JSON must already hold an id, because it is copied into business_id.
Json membership(int id, const Json& businessJson, const std::string& role = "manager") {
    Json m{{"id", id}, {"business_id", businessJson["id"]}, {"user_id", 42}, {"name", "Ann Nakato"},
           {"business", businessJson}};
    // An empty role leaves the key out, which is how the role-less rows are made; it does not send
    // a role with an empty slug.
    if (!role.empty()) m["role"] = {{"id", 1}, {"name", role}, {"slug", role}};
    return m;
}

// Gives null when the JSON does not parse as a membership. The result is a shared pointer so that
// tests can compare it with what the code under test hands back and see that it is the same
// object, not an equal copy.
std::shared_ptr<const BusinessUser> member(const Json& j) {
    auto m = BusinessUser::fromJson(j);
    return m ? std::make_shared<const BusinessUser>(*m) : nullptr;
}

// A failed result and a successful empty one both come out as an empty list, so a caller that
// cares about the difference has to test the result itself, as loading() does. A business without
// an id shows up as -1 and so cannot match an expected id by accident.
QList<int64_t> businessIds(const app::BusinessMemberships::Result& r) {
    QList<int64_t> out;
    if (r)
        for (const BusinessUser& m : *r) out << m.business->id.value_or(-1);
    return out;
}

// Signs in on both sides the list screen depends on: the fake cloud session through a custom
// token, and the stored user 42. The tests that build a ListScreen use this; those that call the
// loader or the opener directly manage with storeSignedIn alone. A failed QVERIFY returns from
// this helper, not from the test that called it.
void signIn(AuthWorld& w) {
    w.cloud.addCustomToken("ct-42", "uid-42");
    bool in = false;
    w.engine->auth()->signInWithCustomToken("ct-42", [&](const app::CloudReply& r) { in = r.ok(); });
    QVERIFY(waitUntil([&] { return in; }));
    w.storeSignedIn(42);
}

// Clears the saved configuration before writing, so a desk business recorded earlier cannot linger
// beside the new mode. The service's cache is dropped last, after the write, so that the next
// question about the mode is answered from the new row. A null mode leaves no configuration at
// all.
void setDeskMode(const char* mode) {
    app::DatabaseHelper::instance().clearDesktopConfig();
    if (mode) app::DatabaseHelper::instance().saveDesktopConfig({{"desktop_mode", mode}});
    app::DesktopModeService::instance().clearCache();
}

void pairThisComputer() {
    auto& db = app::DatabaseHelper::instance();
    // The identity row has to exist before the UPDATE below. SQLite reports SQLITE_OK for an
    // UPDATE that matches no row, so without this step the computer would stay unpaired and the
    // check would still pass.
    QVERIFY(db.getOrCreateDeviceUuid().ok());
    QCOMPARE(sqlite3_exec(db.database().value, "UPDATE device_identity SET is_paired = 1", nullptr, nullptr, nullptr),
             SQLITE_OK);
}

// Adds active operators named "Op 0", "Op 1" and so on to one business. A count of 0 adds nothing,
// which is how a row asks for a desk without operators.
void addOperators(int64_t businessId, int count) {
    for (int i = 0; i < count; ++i)
        app::DatabaseHelper::instance().insertOrUpdatePosOperator(
            {{"business_id", businessId}, {"operator_name", "Op " + std::to_string(i)}, {"login_pin_hash", "x"},
             {"is_active", 1}, {"created_at", "2024-05-01T09:00:00.000"}});
}

// Reads back the business saved in the desk configuration. It is empty both when there is no
// readable configuration and when the configuration names no business; the tests take either to
// mean that nothing was recorded.
std::optional<int64_t> recordedDeskBusiness() {
    const auto config = app::DatabaseHelper::instance().getDesktopConfig();
    return config.value ? lenient::optIntAt(*config.value, "pos_business_id") : std::nullopt;
}

// Records each page the screens open through the factory, with its arguments.
struct NavigationRecorder {
    struct Opened {
        QString name;
        app::PageArgs args;
    };
    QList<Opened> opened;
    // The constructor and the destructor both walk this one list, so a page added here is
    // registered and taken away again together.
    const QStringList names{app::pages::kDashboard, app::pages::kOperatorLoginView, app::pages::kKioskOrderingView,
                            app::pages::kManagerSetupView, app::pages::kEditBusinessView,
                            app::pages::kBusinessWalletManagementView};
    // The registered functions hold a pointer to this recorder, so it must exist before the first
    // page is opened and must not be moved. Tests that load a ListScreen therefore create the
    // recorder first.
    NavigationRecorder() {
        for (const QString& name : names)
            app::PageFactory::registerPage(name, [this, name](const app::PageArgs& args) {
                // The call is noted before the page is built. The page itself is a bare widget
                // carrying the page's name as its object name, which lets a test recognise it on
                // top of the page stack.
                opened.append({name, args});
                auto page = new QWidget;
                page->setObjectName(name);
                return page;
            });
    }
    // Takes the functions out of the factory before the recorder goes, since they would otherwise
    // point at a destroyed object.
    ~NavigationRecorder() {
        for (const QString& name : names) app::PageFactory::unregisterPage(name);
    }
    // The names come in the order of opening, repeats included, so comparing with a one-element
    // list also proves that nothing was opened twice.
    QStringList namesOpened() const {
        QStringList out;
        for (const auto& o : opened) out << o.name;
        return out;
    }
};

// Puts something in the cart so that a test can tell whether opening a business emptied it:
// opening() expects it to be empty afterwards, onlyBusinessOpensItsHomeShell expects it to be
// kept.
void addCartLine(app::MyApp& root) {
    root.holder<app::CheckoutItems>()->addLine("12", 12, 5000, nullptr);
}

// The list screen inside the root, signed in, once its load has ended.
struct ListScreen {
    // Constructing this object shows the window and sets the load going, so the back end's
    // answers, the desk mode, the connectivity and any recorder have to be in place before it.
    app::MyApp root{new app::AllMyBusinessesView};
    app::AllMyBusinessesView* view = nullptr;
    ListScreen() {
        root.resize(720, 1100);
        root.show();
        view = root.findChild<app::AllMyBusinessesView*>();
    }
    app::AllMyBusinessesContent* content() { return view->content(); }
    // Waits for the load to end, however it ends: a list, a single business and an error all count
    // as loaded, so tests check showing() next. The content is tested for null first because it
    // may not exist yet while the sign-in guard is still deciding.
    bool loaded() {
        return waitUntil([&] {
            return content() && content()->showing() != app::AllMyBusinessesContent::Showing::loading;
        });
    }
    // Handles pending events and waits 50 ms more before grabbing, so that late layout and
    // painting are in the picture.
    void shoot(const QString& name) {
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Qt Test runs the private slots in the order they are declared here, and runs a slot ending in
// _data first to fill the rows of the test with the same name. As the class has Q_OBJECT and lives
// in a .cpp, the moc include at the end of the file is needed.
class TestMyBusinesses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. The animation and entrance times are static settings, and
    // at 0 no test has to wait for an overlay or for cards to move in.
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::ModalOverlay::setAnimationMs(0);
        app::AllMyBusinessesView::setEntranceMs(0);
        app::registerBusinessPages();
    }
    // Runs before every row as well as every test. The connectivity plug-in and the desk service
    // are shared instances, so a row that went offline or used a kiosk would otherwise affect the
    // next one.
    void init() {
        testsupport::FakeConnectivity::instance().set(true, false);
        app::DesktopModeService::instance().clearCache();
    }

    void loading_data();
    void loading();
    void refusedTerminalHeartbeatKeepsTheSignIn();
    void opening_data();
    void opening();
    void doubleTapOpensOnce();
    void deskRefusesAnInactiveBusiness_data();
    void deskRefusesAnInactiveBusiness();
    void autoNavigatorOnAPosDeskWithOperators();
    void autoNavigatorOnAKioskWithoutOperators();
    void franchiseGroupsAndCards();
    void cardPicture_data();
    void cardPicture();
    void onlyBusinessOpensItsHomeShell();
    void kioskManagerSeesNoHeaderOrButtons();
    void backTwice_data();
    void backTwice();
    void aSilentBackEndIsNotWaitedForAgain();
    void errorState_data();
    void errorState();
    void benchmarkFiftyMemberships();
};

// In each row, cached holds the business ids saved before the load, expected the ids it must
// deliver, and failed whether it must end in an error instead of a list. listRequests counts calls
// to the list route, which shows whether the back end was asked at all.
void TestMyBusinesses::loading_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("answer");  // "two", "none", "fails"
    QTest::addColumn<bool>("paired");
    QTest::addColumn<QList<int64_t>>("cached");
    QTest::addColumn<QList<int64_t>>("expected");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("listRequests");
    QTest::newRow("online, two listed: cached, cache not read")
        << true << "two" << false << QList<int64_t>{9} << QList<int64_t>{3, 4} << false << 1;
    // Business 5 is not in the list answer; it comes from the heartbeat answer set up in
    // loading(), which is tried when the list is empty and the computer is paired.
    QTest::newRow("online, none, paired terminal") << true << "none" << true << QList<int64_t>{} << QList<int64_t>{5}
                                                   << false << 1;
    QTest::newRow("online, none, not paired") << true << "none" << false << QList<int64_t>{} << QList<int64_t>{}
                                              << false << 1;
    // The back end would answer 500 here, so getting 3 and 4 with 0 requests proves that the saved
    // businesses were used without asking.
    QTest::newRow("offline, 3 and 4 cached") << false << "fails" << false << QList<int64_t>{3, 4}
                                             << QList<int64_t>{3, 4} << false << 0;
    // Being offline does not stop the request when nothing is saved: the list is asked for once,
    // and its 500 becomes the failure.
    QTest::newRow("offline, empty cache") << false << "fails" << false << QList<int64_t>{} << QList<int64_t>{} << true
                                          << 1;
    // Online by the flags, but the back end gives no answer at all: what is
    // saved here, without the heartbeat's own wait.
    QTest::newRow("no answer, 3 and 4 saved") << true << "no answer" << true << QList<int64_t>{3, 4}
                                              << QList<int64_t>{3, 4} << false << 1;
    // With nothing saved to fall back on, silence must be reported as a failure and not as an
    // empty list, which would look like a user without businesses.
    QTest::newRow("no answer, nothing saved") << true << "no answer" << true << QList<int64_t>{} << QList<int64_t>{}
                                              << true << 1;
}

void TestMyBusinesses::loading() {
    QFETCH(bool, online);
    QFETCH(QString, answer);
    QFETCH(bool, paired);
    QFETCH(QList<int64_t>, cached);
    QFETCH(QList<int64_t>, expected);
    QFETCH(bool, failed);
    QFETCH(int, listRequests);
    AuthWorld w;
    w.storeSignedIn(42);
    if (!cached.isEmpty()) {
        QList<BusinessUser> rows;
        // The membership id is 100 more than the business id, so cached business 3 is saved under
        // membership 103.
        for (int64_t id : cached) rows << *BusinessUser::fromJson(membership(int(100 + id), business(int(id), "Cached")));
        app::OfflineService::instance().cacheBusinessesIfNeeded(rows);
    }
    if (paired) pairThisComputer();
    if (answer == "two")
        w.backend.on("GET", "business/list",
                     CannedResponse::json(Json::array({membership(13, business(3, "Kampala Road")),
                                                       membership(14, business(4, "Ntinda"))})));
    else if (answer == "none")
        w.backend.on("GET", "business/list", CannedResponse::json(Json::array()));
    else if (answer == "no answer")
        w.backend.on("GET", "business/list", [](const testsupport::RecordedRequest&) {
            CannedResponse silent = CannedResponse::json(Json::array());
            // The request is taken but left open, so it is the client's own time-out that ends it.
            silent.neverAnswer = true;
            return silent;
        });
    else
        w.backend.on("GET", "business/list", CannedResponse::json({{"message", "Server down"}}, 500));
    // Registered for every row, also those that must not use it, so that an unwanted heartbeat
    // would be answered and then caught by the count below.
    w.backend.on("POST", "connected-devices/heartbeat",
                 CannedResponse::json({{"data", {{"businesses", Json::array({{{"id", 5}, {"name", "Shop"}}})}}}}));
    QVERIFY(testsupport::FakeConnectivity::instance().set(online, false));
    // Forgets whatever the set-up and the connectivity change may have sent, so the counts below
    // cover the load alone.
    w.backend.clearRequests();
    // A silent back end's time-out, short.
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(answer == "no answer" ? 200 : 5000));
    // The time-out is a static setting. The guard puts it back on every way out, including the
    // early return of a failed QVERIFY.
    const auto restore = qScopeGuard([] { app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout); });

    // The outer optional says whether the callback has run; the Result inside says whether the
    // load succeeded. A delivered failure therefore still ends the wait.
    std::optional<app::BusinessMemberships::Result> result;
    bool savedHere = false;
    app::BusinessMemberships::getBusinesses([&](const app::BusinessMemberships::Result& r, const QString&, bool saved) {
        result = r;
        savedHere = saved;
    });
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    QCOMPARE(!result->has_value(), failed);
    QCOMPARE(businessIds(*result), expected);
    // The flag marks saved businesses used because the back end stayed silent. The offline row
    // also gets its businesses from the cache, yet expects false here.
    QCOMPARE(savedHere, answer == "no answer" && !cached.isEmpty());
    QCOMPARE(w.requestsTo("business/list"), listRequests);
    // The heartbeat is sent in one case alone: an empty list on a paired computer. The silent rows
    // are paired too and expect 0, so silence must not be treated as an empty list.
    QCOMPARE(w.requestsTo("connected-devices/heartbeat"), answer == "none" && paired ? 1 : 0);
    if (answer == "none" && paired) {
        const BusinessUser& m = (**result).first();
        QCOMPARE(m.business->name.value_or(QString()), QStringLiteral("Shop"));
        // The heartbeat answer holds just an id and a name for the business, so the membership
        // made from it has no id, role or permissions. Code that uses memberships has to cope with
        // that on a paired terminal.
        QVERIFY(!m.id);
        QVERIFY(!m.role);
        QVERIFY(m.permissions.isEmpty());
        QVERIFY(m.isSynced);
        // The heartbeat must say which device is asking; pairThisComputer made sure that a uuid
        // exists.
        QVERIFY(!w.backend.requestsTo("connected-devices/heartbeat").first().json.value("device_uuid", "").empty());
    }
    if (answer == "two") {
        // Both stored for offline use; the stale cached business 9 is gone.
        QVERIFY(app::DatabaseHelper::instance().getBusiness(3).value);
        QVERIFY(app::DatabaseHelper::instance().getBusiness(4).value);
        QVERIFY(!app::DatabaseHelper::instance().getBusiness(9).value);
    }
}

// Once the back end has given no answer at all, the next start-up load
// opens what is saved here without asking it again; an answer from it
// (to anything) makes the load ask it again.
void TestMyBusinesses::aSilentBackEndIsNotWaitedForAgain() {
    AuthWorld w;
    w.storeSignedIn(42);
    QList<BusinessUser> rows{*BusinessUser::fromJson(membership(103, business(3, "Saved")))};
    app::OfflineService::instance().cacheBusinessesIfNeeded(rows);
    w.backend.on("GET", "business/list", [](const testsupport::RecordedRequest&) {
        CannedResponse cut = CannedResponse::json(Json::array());
        // Unlike neverAnswer, this closes the connection without a reply, so the request ends as
        // soon as the cut is noticed.
        cut.dropConnection = true;
        return cut;
    });
    // An unrelated route that does answer, used below to end the silence while the list route
    // stays cut.
    w.backend.on("GET", "ping", CannedResponse::json({{"message", "pong"}}));
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    w.backend.clearRequests();
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(200));
    const auto restore = qScopeGuard([] { app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout); });
    // True when the load succeeded with saved businesses. If the callback does not come in time
    // the && stops before the empty optional is read.
    auto load = [] {
        std::optional<bool> saved;
        app::BusinessMemberships::getBusinesses(
            [&](const app::BusinessMemberships::Result& r, const QString&, bool s) { saved = r && s; });
        return waitUntil([&] { return saved.has_value(); }) && *saved;
    };
    QVERIFY(load());
    // At least 1 and not exactly 1, because a cut request may be sent again. The later checks
    // compare with the count taken after this load instead of with a fixed number.
    QVERIFY(w.requestsTo("business/list") >= 1);
    QVERIFY(app::ApiService::isBackEndSilent());
    const int asked = w.requestsTo("business/list");
    QVERIFY(load());
    QCOMPARE(w.requestsTo("business/list"), asked);
    bool heard = false;
    app::ApiService().get("ping", [&](const app::ApiResponse&) { heard = true; });
    QVERIFY(waitUntil([&] { return heard; }));
    QVERIFY(!app::ApiService::isBackEndSilent());
    // The list route is still cut, so this load also ends with the saved businesses. What tells it
    // from the second load is the request count, which must now have risen.
    QVERIFY(load());
    QVERIFY(w.requestsTo("business/list") > asked);
}

// A paired terminal whose heartbeat is refused gets no businesses, and the
// refusal does not sign the terminal account out behind the screen's back.
void TestMyBusinesses::refusedTerminalHeartbeatKeepsTheSignIn() {
    AuthWorld w;
    w.storeSignedIn(42);
    // Without the pairing no heartbeat would be sent for an empty list, and the 401 would not be
    // met at all.
    pairThisComputer();
    w.backend.on("GET", "business/list", CannedResponse::json(Json::array()));
    w.backend.on("POST", "connected-devices/heartbeat", CannedResponse::json({{"message", "Unauthenticated."}}, 401));
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    std::optional<app::BusinessMemberships::Result> result;
    app::BusinessMemberships::getBusinesses([&](const app::BusinessMemberships::Result& r, const QString&, bool) { result = r; });
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    QCOMPARE(w.requestsTo("connected-devices/heartbeat"), 1);
    QCOMPARE(businessIds(*result), QList<int64_t>{});
    // Leaves time for a sign-out that would arrive through the event loop after the result;
    // checking at once could miss it.
    QTest::qWait(50);
    QVERIFY(app::AuthService::isSignedIn());
}

void TestMyBusinesses::opening_data() {
    QTest::addColumn<QString>("mode");  // "standard", "kiosk"
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("operators");
    QTest::addColumn<QString>("opened");  // "" when nothing opens
    QTest::newRow("standard: home shell with its back button") << "standard" << "manager" << 0 << "Dashboard";
    QTest::newRow("kiosk, no operator: manager set-up") << "kiosk" << "manager" << 0 << "ManagerSetupView";
    QTest::newRow("kiosk, operators: kiosk ordering") << "kiosk" << "manager" << 2 << "KioskOrderingView";
    // An operator desk opens without a role on the membership, while the next row shows that
    // standard mode refuses the same membership with a message.
    QTest::newRow("pos, operators: operator login") << "pos" << "" << 1 << "OperatorLoginView";
    QTest::newRow("standard, role-less: the message") << "standard" << "" << 0 << "";
}

void TestMyBusinesses::opening() {
    QFETCH(QString, mode);
    QFETCH(QString, role);
    QFETCH(int, operators);
    QFETCH(QString, opened);
    // Declared first and so destroyed last: the root, the opener and the pages are gone before the
    // back end and database they use.
    AuthWorld w;
    w.storeSignedIn(42);
    NavigationRecorder nav;
    setDeskMode(mode.toUtf8().constData());
    addOperators(7, operators);
    // A plain widget stands in for the list as the bottom page, so the stack starts at 1 and a
    // page opened above it makes 2.
    app::MyApp root(new QWidget);
    testsupport::ToastLog toasts;  // after the root, which sets its own presenter
    addCartLine(root);
    const auto m = member(membership(47, business(7, "Mama Nakato Stores"), role.toStdString()));
    app::BusinessOpener opener(root.pageStack()->top());
    // The checks follow without a wait, so the opener has to finish its work, cart and records
    // included, before open() returns.
    opener.open(m);

    auto* entities = root.holder<app::EntityManagement>();
    // A refused opening must leave no trace: no page, the cart untouched and no current business.
    if (opened.isEmpty()) {
        QCOMPARE(nav.opened.size(), 0);
        QCOMPARE(toasts.texts(app::ToastKind::Error), QStringList{app::BusinessOpener::noRoleMessage()});
        QVERIFY(!root.holder<app::CheckoutItems>()->isEmpty());
        QVERIFY(!entities->getCurrentBusiness());
        return;
    }
    QCOMPARE(nav.namesOpened(), QStringList{opened});
    QCOMPARE(root.pageStack()->count(), 2);  // on top of the list
    QVERIFY(root.holder<app::CheckoutItems>()->isEmpty());
    QCOMPARE(entities->getCurrentBusinessID(), std::optional<int64_t>(7));
    // The same object that was passed to open() is expected here, not one read again from the
    // database.
    QCOMPARE(entities->getCurrentBusinessUser(), m);
    const app::PageArgs args = nav.opened.first().args;
    if (opened == "Dashboard") {
        QVERIFY(args.value("showBackButton").toBool());
        // The Dashboard gets the business id as text, whereas the operator login and kiosk pages
        // further down are checked for it as a number.
        QCOMPARE(args.value("businessId").toString(), QStringLiteral("7"));
        QCOMPARE(args.value("roleSlug").toString(), QStringLiteral("manager"));
        QCOMPARE(args.value("mainBusinessTypeSlug").toString(), QStringLiteral("shops"));
        // Standard mode does not tie the computer to a business, so nothing may be recorded.
        QVERIFY(!recordedDeskBusiness());
    } else {
        // Recorded in the desk configuration first, mode kept.
        QCOMPARE(recordedDeskBusiness(), std::optional<int64_t>(7));
        QCOMPARE(app::DesktopModeService::instance().getMode(), app::desktopModeFromName(mode));
    }
    if (opened == "ManagerSetupView") {
        QVERIFY(args.value("kiosk").toBool());
        QVERIFY(args.value("backToSelection").toBool());
        QCOMPARE(args.value("membership").value<std::shared_ptr<const BusinessUser>>(), m);
    }
    if (opened == "OperatorLoginView") QVERIFY(args.value("showBackButton").toBool());
    if (opened == "OperatorLoginView" || opened == "KioskOrderingView")
        QCOMPARE(args.value("businessId").toLongLong(), 7LL);
    // Closing the page uncovers the list, which opens again.
    root.pageStack()->pop();
    // Until the page is closed the opener counts as busy and ignores further taps; if this were
    // not reset the list would stop responding after the first visit.
    QVERIFY(!opener.isOpening());
}

// On a desk, a business whose record says it is not active is refused; one
// that says nothing about it opens as before.
void TestMyBusinesses::deskRefusesAnInactiveBusiness_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("active");  // "" not sent
    QTest::addColumn<bool>("refused");
    QTest::newRow("pos, inactive") << "pos" << "false" << true;
    // The flag may come as a number as well as a boolean, and 0 has to be refused just like false.
    QTest::newRow("kiosk, inactive as 0") << "kiosk" << "0" << true;
    QTest::newRow("pos, active") << "pos" << "true" << false;
    QTest::newRow("pos, not said") << "pos" << "" << false;
    // The flag matters on pos and kiosk desks alone; in standard mode the same business still
    // opens.
    QTest::newRow("standard, inactive") << "standard" << "false" << false;
}

void TestMyBusinesses::deskRefusesAnInactiveBusiness() {
    QFETCH(QString, mode);
    QFETCH(QString, active);
    QFETCH(bool, refused);
    AuthWorld w;
    w.storeSignedIn(42);
    NavigationRecorder nav;
    setDeskMode(mode.toUtf8().constData());
    app::MyApp root(new QWidget);
    testsupport::ToastLog toasts;
    Json b = business(7, "Mama Nakato Stores");
    // The column holds JSON text, so "0" becomes a number and "false" a boolean. An empty column
    // leaves the key out, which is the row where nothing is said.
    if (!active.isEmpty()) b["is_active"] = Json::parse(active.toStdString());
    const auto m = member(membership(47, b, "manager"));
    app::BusinessOpener opener(root.pageStack()->top());
    opener.open(m);
    QCoreApplication::processEvents();
    // One flag checks both directions: a refused business opens no page and shows the message, an
    // accepted one opens a page and does not show it.
    QCOMPARE(nav.opened.isEmpty(), refused);
    QCOMPARE(toasts.texts(app::ToastKind::Error).contains("This business is not active"), refused);
    if (refused) QVERIFY(!recordedDeskBusiness());
}

// The second tap comes straight after the first and the third after events have run. Both must be
// ignored, because the page from the first tap is still open.
void TestMyBusinesses::doubleTapOpensOnce() {
    AuthWorld w;
    w.storeSignedIn(42);
    NavigationRecorder nav;
    setDeskMode("kiosk");
    app::MyApp root(new QWidget);
    app::BusinessOpener opener(root.pageStack()->top());
    const auto m = member(membership(47, business(7, "Mama Nakato Stores")));
    opener.open(m);
    opener.open(m);
    QCoreApplication::processEvents();
    opener.open(m);
    QCOMPARE(nav.namesOpened(), QStringList{"ManagerSetupView"});
    QCOMPARE(root.pageStack()->count(), 2);
}

void TestMyBusinesses::autoNavigatorOnAPosDeskWithOperators() {
    AuthWorld w;
    w.storeSignedIn(42);
    NavigationRecorder nav;
    setDeskMode("pos");
    addOperators(7, 2);
    // The membership has no role on purpose: with operators present, the desk goes to the operator
    // login without one.
    const auto m = member(membership(47, business(7, "Mama Nakato Stores"), ""));
    auto list = new QLabel("the list");
    app::MyApp root(new app::SingleBusinessPosAutoNavigator(m, list));
    root.resize(600, 800);
    root.show();
    // Nothing is tapped here; the navigator starts by itself once shown, so the test waits for the
    // first page.
    QVERIFY(waitUntil([&] { return !nav.opened.isEmpty(); }));
    QCOMPARE(nav.namesOpened(), QStringList{"OperatorLoginView"});
    QVERIFY(!nav.opened.first().args.value("showBackButton").toBool());
    // The list was replaced: nothing to go back to.
    QCOMPARE(root.pageStack()->count(), 1);
    QCOMPARE(root.pageStack()->top()->objectName(), QStringLiteral("OperatorLoginView"));
    QCOMPARE(recordedDeskBusiness(), std::optional<int64_t>(7));
    QCOMPARE(root.holder<app::EntityManagement>()->getCurrentBusinessID(), std::optional<int64_t>(7));
}

// Here the set-up page is laid on top of the list instead of replacing it as the operator login
// does, so there is something to go back to.
void TestMyBusinesses::autoNavigatorOnAKioskWithoutOperators() {
    AuthWorld w;
    w.storeSignedIn(42);
    NavigationRecorder nav;
    setDeskMode("kiosk");
    const auto m = member(membership(47, business(7, "Mama Nakato Stores")));
    auto list = new QLabel("the list");
    auto navigator = new app::SingleBusinessPosAutoNavigator(m, list);
    app::MyApp root(navigator);
    root.resize(600, 800);
    root.show();
    QVERIFY(waitUntil([&] { return !nav.opened.isEmpty(); }));
    QCOMPARE(nav.namesOpened(), QStringList{"ManagerSetupView"});
    const auto args = nav.opened.first().args;
    QVERIFY(args.value("kiosk").toBool());
    // The opener passes true for this when the business was picked from the list; the navigator
    // passes false because no selection was made.
    QVERIFY(!args.value("backToSelection").toBool());
    // Nothing is written before the PIN is made.
    QVERIFY(!recordedDeskBusiness());
    QVERIFY(navigator->isNavigating());
    // Leaving the set-up shows the list again.
    QVERIFY(root.pageStack()->pop());
    // Two things must both come true: the navigator is no longer busy and the list is really on
    // screen. Checking the flag alone would accept a blank page.
    QVERIFY(waitUntil([&] { return !navigator->isNavigating() && list->isVisible(); }));
}

void TestMyBusinesses::franchiseGroupsAndCards() {
    AuthWorld w;
    signIn(w);
    setDeskMode("standard");
    // Three branches name business 10 as their parent, and business 10 itself comes last, so the
    // grouping cannot rely on the parent arriving first.
    Json list = Json::array({membership(51, business(11, "Nakato Kampala Road", 10)),
                             membership(52, business(12, "Nakato Ntinda", 10)),
                             membership(53, business(13, "Nakato Entebbe", 10)),
                             membership(50, business(10, "Nakato Group"))});
    w.backend.on("GET", "business/list", CannedResponse::json(list));
    ListScreen s;
    QVERIFY(s.loaded());
    QCOMPARE(s.content()->showing(), app::AllMyBusinessesContent::Showing::list);
    // The underscore in the pattern matters: it matches franchise_10 but not the inner
    // franchiseTitle, franchiseSubtitle or franchiseHeader.
    auto groups = s.root.findChildren<QWidget*>(QRegularExpression("^franchise_"));
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first()->objectName(), QStringLiteral("franchise_10"));
    QCOMPARE(groups.first()->findChild<QLabel*>("franchiseTitle")->text(), QStringLiteral("Nakato Group"));
    // The parent is not counted: there are 4 cards on the screen, but the group holds and
    // announces 3.
    QCOMPARE(groups.first()->findChild<QLabel*>("franchiseSubtitle")->text(), QStringLiteral("3 businesses"));
    const auto cards = s.content()->cards();
    QCOMPARE(cards.size(), 4);
    QStringList names;
    for (auto* c : cards) {
        names << c->nameText();
        // Franchise cards, the parent's included, have no wallet; a manager may edit each.
        QVERIFY(!c->walletButton());
        QVERIFY(c->settingsButton());
    }
    QCOMPARE(names, (QStringList{"Nakato Kampala Road", "Nakato Ntinda", "Nakato Entebbe", "Nakato Group"}));
    QCOMPARE(groups.first()->findChildren<app::SingleBusiness*>().size(), 3);
    // The mark follows the current business.
    s.root.holder<app::EntityManagement>()->editBusinessModel(cards[1]->business(), true);
    QVERIFY(cards[1]->isSelected());
    QVERIFY(!cards[0]->isSelected());
    // The footer closes the list.
    QVERIFY(s.root.findChild<app::NewFooterWidget*>());
    s.shoot("business_list_franchise");
    // Closed groups stay closed while the screen lives.
    QTest::mouseClick(groups.first()->findChild<QPushButton*>("franchiseHeader"), Qt::LeftButton);
    QVERIFY(!s.content()->isGroupOpen("franchise_10"));
    s.content()->reload();
    QVERIFY(s.loaded());
    // One request for the first load and one for reload(), so reloading really asks the back end
    // again.
    QCOMPARE(w.requestsTo("business/list"), 2);
    // Looked up afresh because reload() may have replaced the widgets; the earlier groups and
    // cards should not be used from here on.
    auto again = s.root.findChild<QWidget*>("franchise_10");
    QVERIFY(again);
    // isVisibleTo asks whether the card would show if the group did, so the answer concerns the
    // closed group and not the state of the window.
    QVERIFY(!again->findChildren<app::SingleBusiness*>().first()->isVisibleTo(again));
}

void TestMyBusinesses::cardPicture_data() {
    // Both picture columns hold JSON text, so that a row can give null as well as a string.
    QTest::addColumn<QString>("logoJson");
    QTest::addColumn<QString>("providedJson");
    QTest::addColumn<bool>("storeIcon");
    QTest::newRow("logo") << R"("assets/images/korvo_logo.png")" << "null" << false;
    QTest::newRow("provided logo") << R"("")" << R"("assets/images/korvo_logo.png")" << false;
    QTest::newRow("none") << R"("")" << "null" << true;
}

// A business with a picture shows it through the shared image view; one
// without shows the store tile.
void TestMyBusinesses::cardPicture() {
    QFETCH(QString, logoJson);
    QFETCH(QString, providedJson);
    QFETCH(bool, storeIcon);
    Json b = business(20, "Corner Shop");
    b["logo"] = Json::parse(logoJson.toStdString());
    b["provided_logo"] = Json::parse(providedJson.toStdString());
    const auto parsed = app::Business::fromJson(b);
    QVERIFY(parsed);
    app::SingleBusiness::Options o;
    o.business = std::make_shared<const app::Business>(*parsed);
    app::SingleBusiness card(o);
    QCOMPARE(card.showsStoreIcon(), storeIcon);
    auto picture = card.findChild<QWidget*>("businessPicture");
    QVERIFY(picture);
    // The image and the store tile take the same 80 by 80 space, so cards line up whichever they
    // show.
    QCOMPARE(picture->size(), QSize(80, 80));
    // The cast gives null when the picture is not the shared image view, which is how the store
    // tile is told apart.
    auto image = qobject_cast<app::SingleImage*>(picture);
    QCOMPARE(image != nullptr, !storeIcon);
    if (image) QVERIFY(std::get<QString>(image->image()).endsWith("storage/assets/images/korvo_logo.png"));
}

void TestMyBusinesses::onlyBusinessOpensItsHomeShell() {
    AuthWorld w;
    signIn(w);
    setDeskMode("standard");
    // Needed before the ListScreen, because the home shell opens during the load without a tap.
    NavigationRecorder nav;
    w.backend.on("GET", "business/list",
                 CannedResponse::json(Json::array({membership(47, business(7, "Mama Nakato Stores"))})));
    ListScreen s;
    addCartLine(s.root);
    QVERIFY(s.loaded());
    QCOMPARE(s.content()->showing(), app::AllMyBusinessesContent::Showing::onlyBusiness);
    QCOMPARE(nav.namesOpened(), QStringList{"Dashboard"});
    QVERIFY(!nav.opened.first().args.value("showBackButton").toBool());
    // The home shell is not stacked above the list, which is why it also gets no back button.
    QCOMPARE(s.root.pageStack()->count(), 1);
    QVERIFY(!s.root.holder<app::CheckoutItems>()->isEmpty());  // the cart stays
    QCOMPARE(s.root.holder<app::EntityManagement>()->getCurrentBusinessID(), std::optional<int64_t>(7));
    QCOMPARE(w.requestsTo("business/list"), 1);  // one load for the user
}

void TestMyBusinesses::kioskManagerSeesNoHeaderOrButtons() {
    AuthWorld w;
    signIn(w);
    setDeskMode("kiosk");
    // This test registers no list of its own; the two businesses come from what the AuthWorld
    // fixture supplies. With two of them the screen shows the list and does not open one by
    // itself.
    ListScreen s;
    QVERIFY(s.loaded());
    QCOMPARE(s.content()->showing(), app::AllMyBusinessesContent::Showing::list);
    QVERIFY(s.content()->isTerminal());
    QVERIFY(!s.root.findChild<QWidget*>("addNewBusinessButton"));
    QVERIFY(!s.root.findChild<QWidget*>("showMyQrCodeButton"));
    QCOMPARE(s.content()->cards().size(), 2);
    for (auto* c : s.content()->cards()) {
        QVERIFY(!c->walletButton());
        QVERIFY(!c->settingsButton());
    }
}

// The rows lie on either side of the allowed gap. After 1000 ms the second press quits, leaving
// the first toast alone; after 2500 ms it counts as a new first press and shows a second toast.
void TestMyBusinesses::backTwice_data() {
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("toasts");
    QTest::addColumn<bool>("quits");
    QTest::newRow("1 s apart: quits") << 1000 << 1 << true;
    QTest::newRow("2.5 s apart: two toasts") << 2500 << 2 << false;
}

void TestMyBusinesses::backTwice() {
    QFETCH(int, gapMs);
    QFETCH(int, toasts);
    QFETCH(bool, quits);
    AuthWorld w;
    testsupport::ToastLog log;
    qint64 now = 1'000'000;
    int quitCalls = 0;
    // The view reads the time through this function, so adding to now moves its clock without a
    // real wait.
    app::AllMyBusinessesView::setClock([&] { return now; });
    app::AllMyBusinessesView::setQuitHandler([&] { ++quitCalls; });
    app::AllMyBusinessesView view;
    QTest::keyClick(&view, Qt::Key_Escape);
    now += gapMs;
    QTest::keyClick(&view, Qt::Key_Escape);
    const QString toast = QStringLiteral("Press back once more to exit Devid Avererud Adurave");
    // Builds a list with the text repeated as often as the row says, so the number of toasts and
    // their wording are checked together.
    QCOMPARE(log.texts(app::ToastKind::Error), QStringList(QList<QString>(toasts, toast)));
    QCOMPARE(quitCalls, quits ? 1 : 0);
    // The clock and the quit handler are static and refer to variables of this test, so they are
    // taken away before those variables go.
    app::AllMyBusinessesView::setClock({});
    app::AllMyBusinessesView::setQuitHandler({});
}

void TestMyBusinesses::errorState_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("reason");
    QTest::newRow("500, offline") << "500" << false << "Server down";
    QTest::newRow("500") << "500" << true << "Server down";
    // The HTTP status is fine here, but success is false in the body; that too counts as a
    // failure, with the message as its reason.
    QTest::newRow("refused in a 200") << "success false" << true << "Refused";
    // The wording comes from the 300 ms time-out that errorState() sets for this row.
    QTest::newRow("no answer") << "no answer" << true << "No answer from the server within a second";
}

// A list that could not be read shows why with Retry; only a 401 signs out.
void TestMyBusinesses::errorState() {
    QFETCH(QString, answer);
    QFETCH(bool, online);
    QFETCH(QString, reason);
    AuthWorld w;
    signIn(w);
    setDeskMode("standard");
    // The answer is captured by value because the function runs later, once for every request that
    // arrives.
    w.backend.on("GET", "business/list", [answer](const testsupport::RecordedRequest&) {
        if (answer == "500") return CannedResponse::json({{"message", "Server down"}}, 500);
        if (answer == "success false") return CannedResponse::json({{"success", false}, {"message", "Refused"}});
        CannedResponse silent;
        silent.neverAnswer = true;
        return silent;
    });
    if (answer == "no answer") app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
    QVERIFY(testsupport::FakeConnectivity::instance().set(online, false));
    ListScreen s;
    const bool loaded = s.loaded();
    // The default time-out goes back before the wait's result is checked, so a failed wait does
    // not leave the short one behind.
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    QVERIFY(loaded);
    QCOMPARE(s.content()->showing(), app::AllMyBusinessesContent::Showing::error);
    QCOMPARE(s.content()->shown()->findChild<QLabel*>("errorTitle")->text(),
             QStringLiteral("Error loading your businesses"));
    // The failure's own words under the title, and no sign-out for it.
    QCOMPARE(s.content()->shown()->findChild<QLabel*>("errorReason")->text(), reason);
    QVERIFY(app::AuthService::isSignedIn());
    QCOMPARE(s.view->guard()->showing(), app::OnlyWhenLoggedIn::Showing::signedIn);
    // One row takes the picture; the others would write to the same file name.
    if (answer == "500" && !online) s.shoot("business_list_error");
    // Retry starts again from the splash screen.
    auto retry = s.content()->shown()->findChild<QWidget*>("retryButton");
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    QVERIFY(waitUntil([&] { return s.root.pageStack()->top()->property("pageName") == "SplashScreenView"; }));
    // The splash screen has replaced the list, so going back cannot lead to the failed screen.
    QCOMPARE(s.root.pageStack()->count(), 1);
}

void TestMyBusinesses::benchmarkFiftyMemberships() {
    AuthWorld w;
    signIn(w);
    setDeskMode("standard");
    Json list = Json::array();
    // Memberships get the ids 200 to 249 and businesses 100 to 149. None has a parent, so no
    // franchise groups are formed and the list holds 50 single cards.
    for (int i = 0; i < 50; ++i) list.push_back(membership(200 + i, business(100 + i, "Branch " + std::to_string(i + 1))));
    w.backend.on("GET", "business/list", CannedResponse::json(list));
    QElapsedTimer clock;
    clock.start();
    ListScreen s;
    QVERIFY(s.loaded());
    QCOMPARE(s.content()->cards().size(), 50);
    QCoreApplication::processEvents();
    // repaint() draws at once, whereas update() would only schedule it, so the first frame falls
    // within the measured time.
    s.root.repaint();
    const qint64 ms = clock.elapsed();
    // Business 149 is the last of the 50 (100 + 49), so finding it shows that the caching reached
    // the end of the list. It is looked up after the clock was read and does not add to the time.
    QVERIFY(app::DatabaseHelper::instance().getBusiness(149).value);
    // The time is printed but not compared with a limit, so a slow machine does not fail the test.
    qInfo().noquote() << QStringLiteral("BENCH 50 memberships: load, caching and the list's first frame in %1 ms").arg(ms);
}

TAVU_TEST_MAIN(TestMyBusinesses)
}  // namespace test_my_businesses

#include "test_my_businesses.moc"
