// The PIN pad and the operator login as a cashier uses them: keys, the
// keyboard, the wrong-PIN wait, tiles and where a right PIN leads.
#include "business_user/business_user.h"
#include "connected_devices/services/device_identity_service.h"
#include "auth/auth_service.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/sync_service.h"
#include "offline/database/database_helper.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/operator_cache_service.h"
#include "pos_mode/services/operator_sync_service.h"
#include "pos_mode/services/pin_attempt_guard.h"
#include "pos_mode/ui/add_edit_operator_view.h"
#include "pos_mode/ui/desk_pages.h"
#include "pos_mode/ui/kiosk_ordering_view.h"
#include "pos_mode/ui/manager_setup_view.h"
#include "pos_mode/ui/operator_login_view.h"
#include "pos_mode/ui/operator_management_view.h"
#include "pos_mode/ui/pos_main_grid_view.h"
#include "support/fake_backend.h"
#include "support/fake_connectivity.h"
#include "support/fake_operator_routes.h"
#include "support/toast_recorder.h"
#include "pos_mode/widgets/pin_input_widget.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "pos_mode/widgets/pos_tile.h"
#include "services_and_utils/ui/dialog_service.h"
#include "support/temp_environment.h"

#include "services_and_utils/ui/modal_overlay.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPointer>
#include <QPushButton>

namespace test_operator_screens {

using Json = nlohmann::ordered_json;
using namespace app;

// Business 7 is the one Desk stores and creates its operators in. The ids handed to Desk as
// assigned contain it in each test; the number in each literal list has to stay equal to this
// constant.
constexpr int64_t kBusiness = 7;

// A paired terminal with its own database and three operators: Grace the manager (1234), Ali
// (2468) and one with an empty name (1111). Tests count on exactly these three, as tiles, as
// stored rows and as operators waiting for upload, so adding one here changes their expected
// numbers. env is declared before root, so it is built first and destroyed last.
struct Desk {
    testsupport::TempEnvironment env;
    MyApp root;
    Desk(const QString& typeSlug, std::vector<int64_t> assigned) {
        PrefsService::init();
        DatabaseHelper::instance().openPath(env.dataHome() + "/desk.db");
        Json business{{"id", kBusiness}, {"name", "Mama Nakato Stores"}};
        // An empty slug leaves the key out altogether instead of storing an empty type, which is
        // how the "no type" row gets a business without one.
        if (!typeSlug.isEmpty()) business["main_business_type"] = {{"id", 1}, {"name", "T"}, {"slug", typeSlug.toStdString()}};
        DatabaseHelper::instance().insertOrUpdateBusiness(kBusiness, business);
        DeviceIdentityService::getOrCreateDeviceUuid();
        DeviceIdentityService::saveIdentityAfterPairing("t", assigned, "pos", "Till 1", "till@x", 900);
        auto& cache = OperatorCacheService::instance();
        // None of the three has been uploaded, so the management page later counts 3 pending
        // operators and opening the login on an online desk starts sending them.
        cache.createOperator({kBusiness, "Grace", {}, "1234", "MANAGER"});
        cache.createOperator({kBusiness, "Ali", {"can_make_sale"}, "2468", "sales"});
        cache.createOperator({kBusiness, "", {}, "1111", "sales"});
        // The window has to be shown: Qt reports a child as visible only when its parents are
        // shown too, and tileOf and the header checks rely on isVisible().
        root.resize(720, 1100);
        root.show();
    }
    // The destructor body runs before the members are destroyed, so the database and the
    // preferences are closed while env is still alive.
    ~Desk() {
        DatabaseHelper::instance().close();
        PrefsService::close();
    }
    // Pushes a new login from the bottom page of the stack and lets pending events run, so that
    // tests find it laid out and shown. The returned pointer is used again by tests after another
    // page has opened on top of it.
    OperatorLoginView* open(bool back) {
        auto* view = new OperatorLoginView(kBusiness, back);
        NavigationService::push(root.pageStack()->at(0), view);
        QCoreApplication::processEvents();
        return view;
    }
    // Clicks the middle of the widget and then handles what the click has queued. The widget must
    // not be null, so a tile is checked first wherever its absence is possible.
    static void tap(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    }
    // Sends the keys straight to the pad, so it works without an active window or focus. It
    // presses nothing else: the digits are added to what the pad already holds and are not
    // submitted.
    static void type(PinInputWidget* pad, const QString& digits) {
        for (QChar c : digits) QTest::keyClick(pad, c.toLatin1());
    }
    // Finds the label with this exact text and returns its parent, which is the tile to click or
    // search. Labels that are not visible are passed over, so a login lying under another page
    // gives nullptr just as an unknown name does.
    QWidget* tileOf(OperatorLoginView* view, const QString& name) {
        for (auto* label : view->findChildren<QLabel*>("operatorName"))
            if (label->text() == name && label->isVisible()) return label->parentWidget();
        return nullptr;
    }
    // Grabs the whole window, not one page. A failed QVERIFY returns from this helper only: the
    // failure is recorded, but the calling test carries on.
    void shoot(const QString& name) {
        QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// A desk whose back end answers the roles of its business type.
struct WizardDesk : Desk {
    // routes keeps to this backend, so backend must be declared first; members are built in this
    // order and destroyed in reverse.
    testsupport::FakeBackend backend;
    testsupport::FakeOperatorRoutes routes{backend};
    // Desk is built before the members here, so its three operators exist before the backend
    // starts answering.
    explicit WizardDesk(const QStringList& roleSlugs) : Desk("shops", {7}) {
        Json roles = Json::array();
        int id = 1;
        for (const QString& slug : roleSlugs) {
            const std::string s = slug.toStdString();
            // Braced lists are evaluated from left to right, so id++ takes effect before the
            // permission ids are worked out: the first role has id 1 with permissions 20 and 21,
            // the second id 2 with 30 and 31. The name is the slug with a capital, "sales" giving
            // "Sales".
            roles.push_back({{"id", id++}, {"name", slug.left(1).toUpper().toStdString() + s.substr(1)}, {"slug", s},
                             {"is_active", true},
                             {"permissions", {{{"id", 10 * id}, {"name", "Make a sale"}, {"slug", "can_make_sale"}},
                                              {{"id", 10 * id + 1}, {"name", "Give discounts"}, {"slug", "can_give_discount"}}}}});
        }
        backend.on("GET", "business_users/get_all_user_roles", testsupport::CannedResponse::json({{"data", roles}}));
        // The backend is started before its address is asked for, and the settings are reloaded
        // after the variable is set so that requests go to this backend.
        backend.start();
        testsupport::FakeConnectivity::instance().set(true, false);
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        AppSettings::reload();
        // The timeout is static and outlives this desk, so the destructor puts the default back
        // for the tests that follow.
        ApiService::setRequestTimeout(std::chrono::milliseconds(5000));
    }
    ~WizardDesk() { ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout); }
    // Opens the wizard and waits until its roles have loaded, since the tests read roles() and
    // choose by index straight away. A page of another class gives nullptr and is not pushed. This
    // overload hides Desk::open(bool), which is why tests write desk.Desk::open(...) to get the
    // login.
    AddEditOperatorView* open(QWidget* page) {
        auto* wizard = qobject_cast<AddEditOperatorView*>(page);
        if (!wizard) return nullptr;
        NavigationService::push(root.pageStack()->at(0), wizard);
        testsupport::waitUntil([&] { return !wizard->rolesLoading(); });
        return wizard;
    }
    // Types key by key instead of using setText, so that the field's own input rules apply:
    // "12ab34" in a PIN field ends as 1234. Clearing first replaces the name an edited operator
    // brings along.
    static void typeInto(QLineEdit* field, const QString& text) {
        field->clear();
        QTest::keyClicks(field, text);
    }
};

// QtTest runs each private slot as a test and calls the slot with the same name plus _data first
// to get its rows. Each test that needs a database builds its own desk, but connectivity and the
// PIN guard are shared by the whole run, so a test that changes them sets them back.
class TestOperatorScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One pad, without a desk, goes through all steps, and each step starts from the digits the
    // last one left: 123, 1234, 123456, 12345, then empty. Moving a step changes what the later
    // ones must expect.
    void padKeys() {
        PinInputWidget pad({});
        QSignalSpy submitted(&pad, &PinInputWidget::submitted);
        auto* submit = pad.findChild<QPushButton*>("pinSubmit");
        QTest::keyClick(&pad, Qt::Key_1);
        // Digits from the numeric keypad carry a modifier and have to count like those of the main
        // row.
        QTest::keyClick(&pad, Qt::Key_2, Qt::KeypadModifier);
        QTest::keyClick(&pad, Qt::Key_3);
        QCOMPARE(pad.pin(), QString("123"));
        QVERIFY(!submit->isEnabled());
        QTest::keyClick(&pad, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(submitted.count(), 0);  // three digits cannot be submitted

        QTest::keyPress(&pad, Qt::Key_4);  // a held key: the repeats add nothing
        // keyClick cannot produce an auto-repeat, so the event is built by hand with its last
        // argument true. Were it taken as a new press, the PIN would read 12344.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4", true);
        QCoreApplication::sendEvent(&pad, &repeat);
        QTest::keyRelease(&pad, Qt::Key_4);
        QCOMPARE(pad.pin(), QString("1234"));
        QVERIFY(submit->isEnabled());
        // The main Return key submits here, where the keypad's Enter was tried with three digits
        // above. Submitting does not empty the pad: the next taps add to 1234.
        QTest::keyClick(&pad, Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
        QCOMPARE(submitted.at(0).at(0).toString(), QString("1234"));

        // 5 and 6 bring 1234 to the limit of six digits; the 7 is dropped and does not push out an
        // earlier digit.
        Desk::tap(pad.findChild<QPushButton*>("pinKey_5"));
        Desk::tap(pad.findChild<QPushButton*>("pinKey_6"));
        Desk::tap(pad.findChild<QPushButton*>("pinKey_7"));  // a seventh digit
        QCOMPARE(pad.pin(), QString("123456"));
        QTest::keyClick(&pad, Qt::Key_Backspace);
        QCOMPARE(pad.pin(), QString("12345"));
        pad.setErrorText("Incorrect PIN");
        QCOMPARE(pad.pin(), QString("12345"));  // the owner's error keeps the digits

        // The pad holds five digits, enough to submit, so a signal count that stays at 1 shows
        // that loading itself blocks Return. Escape is blocked as well, or the digits would be
        // gone.
        pad.setLoading(true);
        QTest::keyClick(&pad, Qt::Key_9);
        QTest::keyClick(&pad, Qt::Key_Escape);
        QTest::keyClick(&pad, Qt::Key_Return);
        QVERIFY(!pad.findChild<QPushButton*>("pinKey_9")->isEnabled() && !submit->isEnabled());
        QCOMPARE(pad.pin(), QString("12345"));
        QCOMPARE(submitted.count(), 1);
        pad.setLoading(false);
        // Escape empties the pad in one go, where Backspace took one digit off.
        QTest::keyClick(&pad, Qt::Key_Escape);
        QVERIFY(pad.pin().isEmpty());
        QTest::keyClick(&pad, Qt::Key_Delete);  // on an empty pad: nothing
        QVERIFY(pad.pin().isEmpty());
    }

    // The switch button belongs to a terminal with more than one business whose login has no back
    // button. With a back button it stays hidden even for two businesses, and with one business
    // and no back neither button shows.
    void loginHeader_data() {
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("assigned");
        QTest::addColumn<bool>("switchShown");
        QTest::newRow("two businesses, no back") << false << 2 << true;
        QTest::newRow("two businesses, back") << true << 2 << false;
        QTest::newRow("one business") << false << 1 << false;
    }
    void loginHeader() {
        QFETCH(bool, back);
        QFETCH(int, assigned);
        QFETCH(bool, switchShown);
        // Business 8 is only in the terminal's assignment and no record is stored for it; the
        // assignment alone makes the switch appear.
        Desk desk("shops", assigned == 2 ? std::vector<int64_t>{7, 8} : std::vector<int64_t>{7});
        auto* view = desk.open(back);
        // Both buttons must exist in each row, as they are looked up and then asked whether they
        // are visible: the view hides them and does not leave them out.
        QCOMPARE(view->findChild<QPushButton*>("switchBusiness")->isVisible(), switchShown);
        QCOMPARE(view->findChild<QPushButton*>("backToBusinesses")->isVisible(), back);
        QCOMPARE(view->state(), QString("tiles"));
        // The operator with the empty name gets a tile too, hence 3.
        QCOMPARE(view->findChildren<QWidget*>("operatorTile").size(), 3);
        QCOMPARE(view->findChild<QLabel*>("businessName")->text(), QString("Mama Nakato Stores"));
        if (switchShown) desk.shoot("operator_login_tiles");
    }

    // The grid column holds the full class name with its namespace, because that is what Qt's meta
    // object returns. A business without a type opens the same grid as a shop.
    void rightPinOpensTheGrid_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("grid");
        QTest::newRow("sports") << "sports" << "app::SportsPosGridView";
        QTest::newRow("shops") << "shops" << "app::PosMainGridView";
        QTest::newRow("no type") << "" << "app::PosMainGridView";
    }
    void rightPinOpensTheGrid() {
        QFETCH(QString, type);
        QFETCH(QString, grid);
        Desk desk(type, {7});
        // The pages are registered before the login is used, because a right PIN has to open one
        // of them.
        registerDeskPages();
        auto* view = desk.open(true);
        auto* grace = desk.tileOf(view, "Grace");
        // The badge is looked up inside each tile, so Grace's badge cannot be mistaken for one on
        // Ali's tile.
        QVERIFY(grace && grace->findChild<QLabel*>("managerBadge"));
        QVERIFY(!desk.tileOf(view, "Ali")->findChild<QLabel*>("managerBadge"));
        Desk::tap(grace);
        QCOMPARE(view->state(), QString("pin"));
        Desk::type(view->pinPad(), "9999");
        QTest::keyClick(view->pinPad(), Qt::Key_Return);
        QCOMPARE(view->pinPad()->errorText(), QString("Incorrect PIN"));
        // Empties the pad whatever the wrong attempt has left in it; otherwise 1234 could be added
        // behind 9999 and be cut at six digits.
        QTest::keyClick(view->pinPad(), Qt::Key_Escape);
        Desk::type(view->pinPad(), "1234");
        QTest::keyClick(view->pinPad(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // The sports grid passes this cast as well, being derived from PosMainGridView. The class
        // name on the line after next is what tells the rows apart.
        auto* top = qobject_cast<PosMainGridView*>(desk.root.pageStack()->top());
        QVERIFY(top);
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), grid);
        QCOMPARE(top->findChild<QLabel*>("operatorName")->text(), QString("Grace"));
        auto* session = desk.root.holder<PosSessionProvider>();
        QVERIFY(session->isLoggedIn() && !session->isLocked());
        QCOMPARE(session->currentOperator()->operatorName, QString("Grace"));
        QCOMPARE(view->state(), QString("tiles"));  // whoever comes back finds the tiles
        session->logout();
    }

    // The first PIN of a terminal: the checks, digits only, the operator
    // made once and re-keyed by a second set-up, and where it leads.
    void managerSetup_data() {
        QTest::addColumn<bool>("kiosk");
        QTest::newRow("point of sale") << false;
        QTest::newRow("kiosk") << true;
    }
    void managerSetup() {
        QFETCH(bool, kiosk);
        Desk desk("shops", {7});
        registerDeskPages();
        // The whole set-up runs offline, so the operator has to be made and re-keyed in the local
        // cache alone.
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
        auto member = BusinessUser::fromJson(Json{{"id", 41}, {"business_id", kBusiness}, {"user_id", 42}, {"name", "Nora"}});
        QVERIFY(member);
        auto membership = std::make_shared<const BusinessUser>(*member);
        // Reads the cache anew at each call, so the same lambda shows the state after the first
        // set-up and after the second. A list is returned because a duplicate Nora is exactly what
        // must be noticed.
        auto noras = [] {
            QList<PosOperator> out;
            for (const PosOperator& o : OperatorCacheService::instance().getOperators(kBusiness).value)
                if (o.operatorName == QLatin1String("Nora")) out << o;
            return out;
        };
        // Opens a fresh set-up page for the same membership, types both fields and presses Return
        // in the second, which runs the set-up without a button. The page may be gone when the
        // caller gets it, so the result is kept in a QPointer.
        auto setUp = [&](const QString& pin, const QString& again) {
            auto* view = new ManagerSetupView(membership, true, kiosk);
            NavigationService::push(desk.root.pageStack()->at(0), view);
            QCoreApplication::processEvents();
            QTest::keyClicks(view->pinField(), pin);
            QTest::keyClicks(view->confirmField(), again);
            QTest::keyClick(view->confirmField(), Qt::Key_Return);
            QCoreApplication::processEvents();
            return view;
        };
        // The letters are refused and leave 123, equal to the confirmation, so only the length
        // check can raise the error.
        QPointer<ManagerSetupView> view = setUp("12ab3", "123");
        QCOMPARE(view->operatorName(), QString("Nora"));
        QCOMPARE(view->pinField()->text(), QString("123"));  // letters cannot be typed
        QCOMPARE(view->errorText(), QString("PIN must be at least 4 digits"));
        // setText skips the typing rules and can put a trailing space into the field. The
        // comparison does not trim it, so "1234" and "1234 " differ.
        view->pinField()->setText("1234");
        view->confirmField()->setText("1234 ");
        view->handleOperatorSetup();
        QCOMPARE(view->errorText(), QString("PINs do not match"));
        view->confirmField()->setText("1234");
        view->handleOperatorSetup();
        // A finished set-up removes its page. The QPointer turns null when that happens, possibly
        // some turns of the event loop later, so the check is repeated until then.
        QTRY_VERIFY(view.isNull());
        QWidget* next = desk.root.pageStack()->top();
        // Both casts are compared with the flag, so each row proves the page that opened and also
        // that it is not the other one.
        QCOMPARE(qobject_cast<KioskOrderingView*>(next) != nullptr, kiosk);
        QCOMPARE(qobject_cast<OperatorLoginView*>(next) != nullptr, !kiosk);
        QCOMPARE(noras().size(), 1);
        QVERIFY(noras().first().isManager());
        QVERIFY(noras().first().verifyPin("1234"));
        // The total is taken after Nora was made, so a second set-up that added an operator under
        // some other name would show up as well.
        const int all = int(OperatorCacheService::instance().getOperators(kBusiness).value.size());
        // A second set-up gives the same operator a new PIN, nobody new.
        QPointer<ManagerSetupView> second = setUp("567890", "567890");
        QTRY_VERIFY(second.isNull());
        QCOMPARE(noras().size(), 1);
        QVERIFY(noras().first().verifyPin("567890"));
        QCOMPARE(int(OperatorCacheService::instance().getOperators(kBusiness).value.size()), all);
        QVERIFY(desk.root.grab().save(testsupport::screenshotPath(kiosk ? "manager_setup_done_kiosk" : "manager_setup_done")));
    }

    // Online, the set-up leads to the operator login, whose pending
    // upload runs with no one waiting for its result; a restart finds the
    // login pad, online and offline alike.
    void managerSetupOnlineThenRestart() {
        // Unlike managerSetup this desk is online, and the login that follows uploads Desk's three
        // operators as well as Nora.
        WizardDesk desk({"sales"});
        registerDeskPages();
        auto member = BusinessUser::fromJson(Json{{"id", 41}, {"business_id", kBusiness}, {"user_id", 42}, {"name", "Nora"}});
        QVERIFY(member);
        QPointer<ManagerSetupView> view = new ManagerSetupView(std::make_shared<const BusinessUser>(*member), true, false);
        NavigationService::push(desk.root.pageStack()->at(0), view);
        QCoreApplication::processEvents();
        view->pinField()->setText("4321");
        view->confirmField()->setText("4321");
        view->handleOperatorSetup();
        QTRY_VERIFY(view.isNull());
        auto* login = qobject_cast<OperatorLoginView*>(desk.root.pageStack()->top());
        QVERIFY(login);
        QVERIFY(desk.backend.waitForRequests(int(desk.backend.requestsTo("pos_operators/create").size()) + 1));
        // Keeps the event loop running for a while so that the upload's answer can arrive, then
        // checks that it has not moved the login off its tiles.
        QTest::qWait(50);
        QCOMPARE(login->state(), QString("tiles"));
        Json nora;
        // Several operators are sent to the same route, so the request is picked by name and not
        // by position.
        for (const auto& r : desk.backend.requestsTo("pos_operators/create"))
            if (r.json["operator_name"] == "Nora") nora = r.json;
        // The role goes up in the capitals it is stored in, not in the form shown on screen.
        QCOMPARE(nora["role_slug"], Json("MANAGER"));

        // A restart: the database opened again, the login opened as start-up does.
        const QString file = desk.env.dataHome() + "/desk.db";
        // Closing and reopening the same file leaves only what was really written to it, so Nora's
        // tile must come from the database. The second pass repeats this offline, where nothing
        // can be fetched.
        for (bool online : {true, false}) {
            DatabaseHelper::instance().close();
            QVERIFY(DatabaseHelper::instance().openPath(file).ok());
            QVERIFY(testsupport::FakeConnectivity::instance().set(online, false));
            // Arguments travel by name in variants. The cast to qlonglong is needed because
            // int64_t is long on some platforms, and QVariant has no constructor for long.
            QWidget* again = PageFactory::create(pages::kOperatorLoginView,
                                                 {{"businessId", qlonglong(kBusiness)}, {"showBackButton", false}});
            NavigationService::pushReplacement(desk.root.pageStack()->top(), again);
            QCoreApplication::processEvents();
            QTest::qWait(50);
            auto* shown = qobject_cast<OperatorLoginView*>(desk.root.pageStack()->top());
            QVERIFY(shown);
            QCOMPARE(shown->state(), QString("tiles"));
            QVERIFY(desk.tileOf(shown, "Nora"));
        }
        // The loop ends offline and the connectivity object is shared, so later tests need it
        // online again.
        testsupport::FakeConnectivity::instance().set(true, false);
    }

    // A 401 on a paired terminal: the sign-out nobody chose keeps the
    // operators never uploaded and the queued sale, leaves the desk for the
    // first page, and both upload after the next sign-in.
    void expiredSessionKeepsTheDesksWork() {
        WizardDesk desk({"sales"});
        registerDeskPages();
        // Writes the token and the user straight into the preferences in place of a login page. It
        // is called twice with the same user, so the second sign-in is the same person coming
        // back.
        auto signIn = [] {
            PrefsService::setString(AuthService::kTokenKey, "tok-5");
            PrefsService::setString(AuthService::kUserKey, R"({"id":5,"name":"Ann","is_active":true})");
        };
        signIn();
        // Saved only so that the test can check further down that the sign-out leaves it in place.
        QVERIFY(DatabaseHelper::instance().saveDesktopConfig(Json{{"desktop_mode", "pos"}}).ok());
        QVERIFY(DatabaseHelper::instance()
                    .insertPendingOrder(kBusiness, "L-1", Json{{"business_id", kBusiness}, {"note", "queued"}}, nullptr,
                                        nullptr, nullptr, false, int64_t(5))
                    .ok());
        // From here a 401 signs the user out and leaves the desk through the callback given. The
        // handler is static, so the guard on the next line removes it on each way out, including
        // the early return of a failed QVERIFY.
        AuthService::installUnauthenticatedSignOut(&MyApp::leaveForSignIn);
        auto cleanup = qScopeGuard([] { ApiService::setUnauthenticatedHandler({}); });
        bool expired = true;
        int nextId = 60;
        // The lambda captures expired and nextId by reference, so one route first answers 401 and
        // later, once the flag is cleared, 201 with a new id for each operator: 60, 61 and 62 for
        // three.
        desk.backend.on("POST", "pos_operators/create", [&](const testsupport::RecordedRequest&) {
            if (expired) return testsupport::CannedResponse::json({{"message", "Unauthenticated."}}, 401);
            return testsupport::CannedResponse::json({{"data", {{"id", nextId++}}}}, 201);
        });
        desk.backend.on("POST", "orders/create", testsupport::CannedResponse::json({{"id", 900}}, 201));

        // Opening the login is what starts the operator upload, and that upload meets the 401.
        desk.Desk::open(false);
        // Both conditions are awaited because the sign-out runs in the background: being signed
        // out does not yet mean that it has finished.
        QVERIFY(testsupport::waitUntil([] { return !AuthService::isSignedIn() && !AuthService::isSigningOut(); }));
        // One page left on the stack means that the login and all else above the first page were
        // closed.
        QVERIFY(testsupport::waitUntil([&] { return desk.root.pageStack()->count() == 1; }));
        QVERIFY(!qobject_cast<OperatorLoginView*>(desk.root.pageStack()->top()));
        // All three operators and the one order must still be stored, since no copy of them has
        // reached the server.
        QCOMPARE(int(DatabaseHelper::instance().getAllPosOperators(kBusiness).value.size()), 3);
        QCOMPARE(int(DatabaseHelper::instance().getPendingOrders().value.size()), 1);
        QVERIFY(DatabaseHelper::instance().getDesktopConfig().value.has_value());
        // Nothing more was sent without a sign-in.
        QVERIFY(testsupport::waitUntil([] { return !OperatorSyncService::instance().isSyncRunning(kBusiness); }));
        // Three operators were waiting but only one request went out: the first 401 ends the run
        // instead of being repeated for the others. The count is taken after the sync has stopped,
        // so no late request can slip past it.
        QCOMPARE(desk.backend.requestsTo("pos_operators/create").size(), qsizetype(1));

        // Signed in again: the sale and the operators go up.
        expired = false;
        signIn();
        // Stays empty until the callback has run, which tells a sync still under way from one that
        // finished with nothing sent.
        std::optional<SyncResult> uploaded;
        SyncService::instance().syncAll([&](const SyncResult& r) { uploaded = r; });
        QVERIFY(testsupport::waitUntil([&] { return uploaded.has_value(); }));
        QCOMPARE(uploaded->ordersSynced, 1);
        // syncAll was awaited for the sale; the operators are awaited after a new login has been
        // opened, which looks for pending uploads again.
        auto* login = desk.Desk::open(false);
        QVERIFY(testsupport::waitUntil([&] { return OperatorSyncService::instance().getPendingSyncCount(kBusiness) == 0; }));
        QCOMPARE(login->state(), QString("tiles"));
        // One request in the whole test: the queued sale was not tried while the session was
        // expired and was not sent twice afterwards.
        QCOMPARE(desk.backend.requestsTo("orders/create").size(), qsizetype(1));
    }

    // The business box: the business's logo (else its provided logo), the
    // store symbol without either.
    void managerSetupLooks_data() {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("providedLogo");
        QTest::addColumn<bool>("picture");
        QTest::newRow("no logo") << "" << "" << false;
        QTest::newRow("logo") << "/logo.png" << "" << true;  // served below
        // This is a relative path that the image server below does not serve, so the row proves
        // that the picture widget is made, not that an image arrives in it.
        QTest::newRow("provided logo") << "" << "business/7/logo.png" << true;
    }
    void managerSetupLooks() {
        QFETCH(QString, logo);
        QFETCH(QString, providedLogo);
        QFETCH(bool, picture);
        Desk desk("shops", {7});
        testsupport::FakeBackend images;
        QVERIFY(images.start());
        QImage square(48, 48, QImage::Format_ARGB32);
        // QColor built from a plain number ignores the alpha byte, so the square is opaque
        // although the top byte is zero.
        square.fill(QColor(0x1E88E5));
        QByteArray png;
        // The buffer writes into png, so the image has to be saved before the bytes are handed to
        // the route.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        square.save(&buffer, "PNG");
        images.on("GET", "/logo.png", testsupport::CannedResponse::raw(png, 200, "image/png"));
        Json business{{"id", kBusiness}, {"name", "Mama Nakato Stores"}};
        // The logo needs a full address, which is known only now that the image server runs. An
        // empty column leaves the key out, so the "no logo" row has neither.
        if (!logo.isEmpty()) business["logo"] = (images.origin() + logo).toStdString();
        if (!providedLogo.isEmpty()) business["provided_logo"] = providedLogo.toStdString();
        // The logos are given only in the membership's nested business; the record Desk stored has
        // none, so a picture can come only from here.
        auto member = BusinessUser::fromJson(Json{{"id", 41}, {"business_id", kBusiness}, {"name", "Nora"}, {"business", business}});
        auto* view = new ManagerSetupView(std::make_shared<const BusinessUser>(*member), true, false);
        NavigationService::push(desk.root.pageStack()->at(0), view);
        QCoreApplication::processEvents();
        QWidget* box = view->findChild<QWidget*>("setupInfoBox");
        QVERIFY(box);
        QCOMPARE(box->findChild<QWidget*>("businessPicture") != nullptr, picture);
        // A served logo gets more time to load, so that the screenshot shows the image itself. The
        // other rows wait only for the page to settle.
        QTest::qWait(logo.isEmpty() ? 50 : 400);
        // The row's name becomes part of the file name, "provided logo" giving
        // manager_setup_provided_logo, so the rows do not overwrite each other.
        QVERIFY(desk.root.grab().save(testsupport::screenshotPath("manager_setup_" + QString(QTest::currentDataTag()).replace(' ', '_'))));
    }

    void wrongPinsWait() {
        Desk desk("shops", {7});
        auto* view = desk.open(true);
        Desk::tap(desk.tileOf(view, "Ali"));
        // The guard counts wrong PINs by business and operator id as text; the same key is needed
        // to reset exactly this operator.
        const QString who = QString::number(*view->selectedOperator()->id);
        // The guard outlives each desk, so Ali's count is reset before the five attempts are made.
        PinAttemptGuard::instance().recordSuccess(kBusiness, who);
        // Escape comes first in each round so that every attempt is exactly 0000 and not digits
        // added to the last one. The fifth wrong PIN starts the wait.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(view->pinPad(), Qt::Key_Escape);
            Desk::type(view->pinPad(), "0000");
            QTest::keyClick(view->pinPad(), Qt::Key_Return);
        }
        // Only the start of the text is compared, as the rest gives the time left and changes
        // while the test runs.
        QVERIFY(view->pinPad()->errorText().startsWith("Too many wrong PINs. Try again in "));
        QVERIFY(!view->pinPad()->isEnabled());
        // The keys are sent to the disabled pad on purpose: neither typing nor Return may get the
        // right PIN through before the wait is over.
        QTest::keyClick(view->pinPad(), Qt::Key_Escape);
        Desk::type(view->pinPad(), "2468");  // the right PIN is refused meanwhile
        QTest::keyClick(view->pinPad(), Qt::Key_Return);
        QVERIFY(!desk.root.holder<PosSessionProvider>()->isLoggedIn());
        desk.shoot("operator_login_pin_wait");
        // Ends the wait for later tests. Each desk begins with a new database, in which Ali can
        // get the same id again.
        PinAttemptGuard::instance().recordSuccess(kBusiness, who);
    }

    void managementMarksOperators() {
        Desk desk("shops", {7});
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
        // The recorder is made before the page, because the offline warning appears while the page
        // loads.
        testsupport::ToastRecorder toasts;
        auto ali = OperatorCacheService::instance().findOperatorByName(kBusiness, "Ali").value;
        OperatorCacheService::instance().deactivateOperator(*ali->id);
        auto* session = desk.root.holder<PosSessionProvider>();
        // Grace is signed in so that one card belongs to the current operator, which gets the
        // "You" badge and no "Delete" entry.
        session->loginWithOperator(*OperatorCacheService::instance().findOperatorByName(kBusiness, "Grace").value);
        auto* view = new OperatorManagementView(kBusiness);
        NavigationService::push(desk.root.pageStack()->at(0), view);
        // operators() is empty as an optional until the first load has finished, which differs
        // from a loaded list without entries.
        QVERIFY(testsupport::waitUntil([&] { return view->operators().has_value(); }));
        QVERIFY(toasts.has(ToastKind::Warning, "Using offline data. No internet connection"));
        QCOMPARE(view->operators()->size(), 2);  // the inactive one hidden
        // The pending count includes the hidden inactive operator, so it says 3 while two cards
        // and two "Not synced" badges are shown.
        QCOMPARE(view->pendingCount(), 3);
        auto* sync = view->findChild<QToolButton*>("syncPending");
        QVERIFY(sync->isVisible());
        QCOMPARE(sync->toolTip(), QString("Sync 3 pending operators"));
        QCOMPARE(view->findChildren<QLabel*>("badge_Not synced").size(), 2);
        QCOMPARE(view->findChildren<QLabel*>("badge_You").size(), 1);
        QStringList entries;
        // Gathers the entries of all the cards' menus. Two cards are shown and Grace's offers no
        // "Delete", which leaves one.
        for (auto* menu : view->findChildren<QMenu*>())
            for (auto* a : menu->actions()) entries << a->text();
        QCOMPARE(entries.count("Delete"), 1);  // not on the signed-in operator's card
        view->toggleShowInactive();
        QCOMPARE(view->operators()->size(), 3);
        QCOMPARE(view->findChildren<QLabel*>("badge_Inactive").size(), 1);
        // Roles stored as "MANAGER" and as "sales" read alike.
        QStringList roles;
        for (auto* l : view->findChildren<QLabel*>("operatorRole")) roles << l->text();
        // Sorted because the order of the cards is not what is tested here.
        roles.sort();
        QCOMPARE(roles, (QStringList{"Manager", "Sales", "Sales"}));
        desk.shoot("operator_management");
        view->syncPendingOperators();
        QVERIFY(toasts.has(ToastKind::Error, "No internet connection"));
        session->logout();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }

    // offered lists the roles the wizard keeps from those the back end sends: customer and
    // director are dropped, sales and Manager stay in their order. pin and confirm are what is
    // typed, not what the fields end up holding.
    void wizardChecks_data() {
        QTest::addColumn<QStringList>("slugs");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("toast");
        const QStringList four{"customer", "director", "sales", "Manager"};
        const QStringList two{"Sales", "Manager"};
        QTest::newRow("created, name trimmed") << four << "  Joy Auma  " << "1234" << "1234" << two << "Operator created and synced";
        QTest::newRow("six digits") << four << "Joy" << "123456" << "123456" << two << "Operator created and synced";
        QTest::newRow("letters are not typed") << four << "Joy" << "12ab34" << "1234" << two << "Operator created and synced";
        QTest::newRow("seventh digit dropped") << four << "Joy" << "1234567" << "123456" << two << "Operator created and synced";
        QTest::newRow("no till role") << QStringList{"customer", "director"} << "Joy" << "" << "" << QStringList{}
                                      << "Please select a role";
        QTest::newRow("blank name") << four << "   " << "" << "" << two << "Please enter operator name";
        // Grace is also a name already taken, so this row fixes the order of the checks: the PIN's
        // length is reported before the name.
        QTest::newRow("short PIN first") << four << "Grace" << "123" << "123" << two << "PIN must be at least 4 digits";
        QTest::newRow("mismatch") << four << "Joy" << "1234" << "1235" << two << "PINs do not match";
        QTest::newRow("name taken") << four << "Grace" << "1234" << "1234" << two << "An operator with this name already exists";
    }
    void wizardChecks() {
        QFETCH(QStringList, slugs);
        QFETCH(QString, name);
        QFETCH(QString, pin);
        QFETCH(QString, confirm);
        QFETCH(QStringList, offered);
        QFETCH(QString, toast);
        WizardDesk desk(slugs);
        testsupport::ToastRecorder toasts;
        auto* wizard = desk.open(new AddEditOperatorView(kBusiness, std::nullopt));
        QVERIFY(wizard);
        QStringList names;
        for (const auto& r : wizard->roles()) names << r.name.value_or("");
        QCOMPARE(names, offered);
        if (offered.isEmpty())
            QCOMPARE(*wizard->roleError(), QString("No roles configured for this business type. Please contact support."));
        WizardDesk::typeInto(wizard->nameField(), name);
        // A blank name keeps the wizard on step 0. Neither branch below runs then, and the toast
        // awaited further down comes from this call.
        wizard->nextStep();
        if (wizard->step() == 1 && !offered.isEmpty()) {
            // Index 1 is Manager, the second of the two roles offered. Ticking both permissions
            // and then unticking the first leaves can_give_discount alone, the value checked after
            // saving.
            wizard->selectRole(1);
            wizard->selectAllPermissions();
            wizard->togglePermission(wizard->roles()[1].permissions[0]);
            // One call goes from the roles to the permissions, the second to the PIN.
            wizard->nextStep();
            wizard->nextStep();
            WizardDesk::typeInto(wizard->pinField(), pin);
            WizardDesk::typeInto(wizard->confirmField(), confirm);
            if (QTest::currentDataTag() == QByteArray("created, name trimmed")) desk.shoot("operator_wizard_pin");
            wizard->save();
        } else if (wizard->step() == 1) {
            // Without an offered role nothing can be chosen, so trying to go on is what brings up
            // "Please select a role".
            wizard->nextStep();
        }
        // Waits for exactly one toast, so a check that reported two problems at once would fail
        // here.
        QVERIFY(testsupport::waitUntil([&] { return toasts.seen.size() == 1; }));
        QCOMPARE(toasts.seen.first().second, toast);
        if (toast.endsWith("synced")) {
            const auto made = OperatorCacheService::instance().findOperatorByName(kBusiness, name.trimmed()).value;
            // Works out the PIN that should have been stored: "1234567" is longer than six and is
            // cut to 123456, while "12ab34" has just six characters and loses its letters to give
            // 1234.
            QVERIFY(made && made->verifyPin(pin.size() > 6 ? pin.left(6) : QString(pin).remove(QRegularExpression("[a-z]"))));
            QCOMPARE(made->roleSlug, QString("Manager"));
            QCOMPARE(made->permissions, QStringList{"can_give_discount"});
            // One operator reached the back end, so saving uploads the new one and leaves Desk's
            // three pending ones alone. In the failing rows none may arrive.
            QCOMPARE(desk.routes.operators.size(), std::size_t(1));
        } else {
            QCOMPARE(wizard->isSaving(), false);
            QCOMPARE(desk.routes.operators.size(), std::size_t(0));
        }
    }

    // A new operator starts with nothing ticked, on every step: the role's own
    // grants need no tick, and each role chosen starts empty again.
    void aNewOperatorStartsWithNoPermission() {
        WizardDesk desk({"sales", "starter", "manager"});
        auto* wizard = desk.open(new AddEditOperatorView(kBusiness, std::nullopt));
        QVERIFY(wizard);
        QCOMPARE(wizard->step(), 0);
        QVERIFY(!wizard->selectedRole());
        QVERIFY(wizard->selectedPermissions().isEmpty());
        desk.shoot("operator_wizard_first_step");
        WizardDesk::typeInto(wizard->nameField(), "Joy");
        wizard->nextStep();
        // Role 0 comes up again at the end, so that a choice remembered from its first visit would
        // be noticed.
        for (int role : {0, 2, 1, 0}) {
            wizard->selectRole(role);
            QVERIFY(wizard->selectedPermissions().isEmpty());
        }
        wizard->nextStep();
        bool counted = false;
        // The 2 is the number of permissions WizardDesk gives each role. The label is searched by
        // its text, so the count the user sees is checked and not only the list behind it.
        for (QLabel* l : wizard->findChildren<QLabel*>()) counted = counted || l->text() == "0 of 2 selected";
        QVERIFY(counted);
        desk.shoot("operator_wizard_sales_none_ticked");
    }

    void renamedOperatorStillSignsIn() {
        WizardDesk desk({"sales", "manager"});
        registerDeskPages();
        testsupport::ToastRecorder toasts;
        // This is a copy taken before the rename, so the wizard gets the operator as he was stored
        // under the old name.
        auto ali = *OperatorCacheService::instance().findOperatorByName(kBusiness, "Ali").value;
        auto* wizard = desk.open(PageFactory::create(pages::kAddEditOperatorView,
                                                     {{"businessId", qlonglong(kBusiness)}, {"operator", QVariant::fromValue(ali)}}));
        QVERIFY(wizard && wizard->isEditMode());
        QCOMPARE(*wizard->selectedRole()->slug, QString("sales"));
        // Ali holds can_make_sale, one of the two permissions the role offers, so one is ticked. A
        // new operator starts with none.
        QCOMPARE(wizard->selectedPermissions().size(), 1);  // what Ali holds of the role's offer
        // Each word gets its capital while typing, so "musa" turns into "Musa" and the tile is
        // later looked up under that spelling.
        WizardDesk::typeInto(wizard->nameField(), "Ali musa");
        QCOMPARE(wizard->nameField()->text(), QString("Ali Musa"));
        wizard->nextStep();
        desk.shoot("operator_wizard_roles");
        wizard->nextStep();
        desk.shoot("operator_wizard_permissions");
        wizard->nextStep();
        // Changing the name makes a PIN entry compulsory: the switch is on and cannot be turned
        // off, and saving with an empty field fails on the PIN's length.
        QVERIFY(wizard->changePinSwitch()->isChecked() && !wizard->changePinSwitch()->isEnabled());
        wizard->save();
        QVERIFY(toasts.has(ToastKind::Error, "PIN must be at least 4 digits"));
        // The same digits as before are allowed; what counts is that they are entered again under
        // the new name.
        WizardDesk::typeInto(wizard->pinField(), "2468");
        WizardDesk::typeInto(wizard->confirmField(), "2468");
        desk.shoot("operator_wizard_rename");
        wizard->save();
        QVERIFY(testsupport::waitUntil([&] { return toasts.has(ToastKind::Success, "Operator updated and synced"); }));
        // The old name must be gone, or the rename would have left a second operator behind.
        QVERIFY(!OperatorCacheService::instance().findOperatorByName(kBusiness, "Ali").value);
        auto* login = desk.Desk::open(true);
        Desk::tap(desk.tileOf(login, "Ali Musa"));
        Desk::type(login->pinPad(), "2468");
        QTest::keyClick(login->pinPad(), Qt::Key_Return);
        auto* session = desk.root.holder<PosSessionProvider>();
        QVERIFY(session->isLoggedIn());
        QCOMPARE(session->currentOperator()->operatorName, QString("Ali Musa"));
        session->logout();
    }

    // Through the desk's own pages: a manager adds an operator from the till
    // and logs out; the picker then shows the new operator beside the others.
    // The wizard's name and PIN fields take typing as they appear.
    void anOperatorAddedOnTheDeskIsOnThePicker() {
        WizardDesk desk({"sales", "Manager"});
        registerDeskPages();
        testsupport::ToastRecorder toasts;
        // A widget has focus only in the active window, so the focus checks below need the window
        // activated first.
        desk.root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&desk.root));
        auto* login = desk.Desk::open(true);
        QVERIFY(!desk.tileOf(login, "Joy"));
        Desk::tap(desk.tileOf(login, "Grace"));
        Desk::type(login->pinPad(), "1234");
        QTest::keyClick(login->pinPad(), Qt::Key_Return);
        QCoreApplication::processEvents();
        auto* grid = qobject_cast<PosMainGridView*>(desk.root.pageStack()->top());
        QVERIFY(grid);
        PosTile* operators = nullptr;
        for (auto* t : grid->tiles())
            if (t->title() == "Operators") operators = t;
        QVERIFY(operators);
        Desk::tap(operators);
        OperatorManagementView* management = nullptr;
        // The lambda sets management again on each round, so after the wait it points to the page
        // whose list has loaded. The wizard further down is found in the same way.
        QVERIFY(testsupport::waitUntil([&] {
            management = qobject_cast<OperatorManagementView*>(desk.root.pageStack()->top());
            return management && management->operators().has_value();
        }));
        management->findChild<QPushButton*>("addOperatorFab")->click();
        AddEditOperatorView* wizard = nullptr;
        QVERIFY(testsupport::waitUntil([&] {
            wizard = qobject_cast<AddEditOperatorView*>(desk.root.pageStack()->top());
            return wizard && !wizard->rolesLoading();
        }));
        QTRY_VERIFY(wizard->nameField()->hasFocus());
        // The keys go to whatever widget has focus and not to the name field directly, which
        // proves that a user can start typing as soon as the step appears.
        QTest::keyClicks(QApplication::focusWidget(), "Joy");
        QCOMPARE(wizard->nameField()->text(), QString("Joy"));
        wizard->nextStep();
        wizard->selectRole(0);
        wizard->nextStep();
        wizard->nextStep();
        QTRY_VERIFY(wizard->pinField()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "4321");
        QCOMPARE(wizard->pinField()->text(), QString("4321"));
        WizardDesk::typeInto(wizard->confirmField(), "4321");
        // The wizard closes itself after saving; the QPointer shows when it is really gone, where
        // the plain pointer would dangle.
        QPointer<AddEditOperatorView> open(wizard);
        wizard->save();
        QVERIFY(testsupport::waitUntil([&] { return !open; }));
        // The pages are compared by pointer, here and below, so going back must lead to the very
        // page left open and not to a new one of the same class.
        QVERIFY(testsupport::waitUntil([&] { return desk.root.pageStack()->top() == management; }));
        NavigationService::pop(management);
        QVERIFY(testsupport::waitUntil([&] { return desk.root.pageStack()->top() == grid; }));
        PosTile* logout = nullptr;
        for (auto* t : grid->tiles())
            if (t->title() == "Logout") logout = t;
        Desk::tap(logout);
        // The real question, answered with Enter: its default is "Logout".
        QWidget* question = nullptr;
        // The question is drawn inside the page on top and is no window of its own, so it is
        // looked for among that page's children.
        QVERIFY(testsupport::waitUntil([&] {
            question = desk.root.pageStack()->top()->findChild<QWidget*>("confirmDialog");
            return question != nullptr;
        }));
        QCOMPARE(ModalOverlay::defaultButton(question)->text(), QString("Logout"));
        // Return is sent to the page and not to the button, so the dialog itself has to pass it on
        // to its default button.
        QTest::keyClick(desk.root.pageStack()->top(), Qt::Key_Return);
        QVERIFY(testsupport::waitUntil([&] { return desk.root.pageStack()->top() == login; }));
        QCOMPARE(login->state(), QString("tiles"));
        // The login was opened before Joy existed, so her tile shows that the list is read again
        // on return. It may come a little after the page does, hence the wait.
        QVERIFY(testsupport::waitUntil([&] { return desk.tileOf(login, "Joy") != nullptr; }));
        QVERIFY(desk.tileOf(login, "Grace"));
        desk.shoot("operator_picker_after_adding");
    }

    // 9:05 has a single digit in both parts, so a missing zero in either the hour or the minutes
    // would show.
    void clockPadsBothParts() { QCOMPARE(OperatorLoginView::clockText(QTime(9, 5)), QString("09:05")); }
};

TAVU_TEST_MAIN(TestOperatorScreens)
}  // namespace test_operator_screens

#include "test_operator_screens.moc"
