// The desk-mode gate, the mode choice and the pairing of a terminal end to
// end: terminal and manager in one process over the fake cloud and the fake
// back end.
#include "auth/auth_service.h"
#include "connected_devices/services/device_identity_service.h"
#include "connected_devices/services/device_pairing_service.h"
#include "connected_devices/services/heartbeat_service.h"
#include "connected_devices/ui/connected_devices_list_view.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/desktop_mode_gate.h"
#include "pos_mode/ui/device_disconnection_handler.h"
#include "pos_mode/ui/shared/device_pairing_confirm_view.h"
#include "pos_mode/ui/device_pairing_view.h"
#include "checkout/ui/checkout_pages.h"
#include "checkout/ui/selling_support.h"
#include "pos_mode/ui/lan_coming_soon_view.h"
#include "pos_mode/ui/lock_screen_view.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "pos_mode/ui/mode_selection_view.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"
#include "support/logged_lines.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace test_desk_pairing {

using Json = nlohmann::ordered_json;
using namespace app;
using testsupport::CannedResponse;
using testsupport::waitUntil;

// The surroundings of every test here: a temporary environment, the fake back end, the fake cloud
// and the app's services connected to them. The services are single instances shared by the whole
// process, so whatever the constructor hooks into them the destructor must take out again, or one
// test's state would reach the next. Members are destroyed in reverse order, so the environment
// outlives both servers.
struct World {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    testsupport::FakeCloud cloud;
    std::unique_ptr<testsupport::CloudHarness> h;
    QStringList toasts;
    // The presenter that was in place before this World; the destructor puts it back.
    CommunicationServices::Presenter previous;
    // The order matters. The back end must run before its address can be written to the
    // environment, and the settings are read again only after that. Preferences and database come
    // next, and the cloud services last, because they need the running cloud.
    World() {
        backend.start();
        cloud.start();
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        AppSettings::reload();
        PrefsService::init();
        DatabaseHelper::instance().openPath(env.dataHome() + "/desk.db");
        // The mode is cached for the whole process. Without this a test could see the mode that an
        // earlier test had saved in another database.
        DesktopModeService::instance().clearCache();
        h = std::make_unique<testsupport::CloudHarness>();
        h->initialize(testsupport::fakeOptions(cloud, 30));
        setPlatformMessenger(h->messenger());
        DevicePairingService::instance().setDocuments(h->documents());
        // The terminal looks at its pairing document every 30 ms, so an approval is noticed well
        // within a waitUntil.
        DevicePairingService::instance().setWatchIntervalMs(30);
        previous = CommunicationServices::setPresenter([this](ToastKind, const QString& t) { toasts << t; });
    }
    // A main window shows toasts itself; the test takes them back.
    void listenToToasts() {
        // The returned presenter is dropped on purpose. Storing it in previous would lose the one
        // from before this World, which the destructor has to restore.
        CommunicationServices::setPresenter([this](ToastKind, const QString& t) { toasts << t; });
    }
    // The heartbeat stops first, and the pairing service and the messenger let go of the harness
    // before it is destroyed, so no shared service keeps a pointer into it. The database and the
    // preferences close last, when nothing above needs them any longer.
    ~World() {
        CommunicationServices::setPresenter(previous);
        HeartbeatService::instance().stop();
        DevicePairingService::instance().setDocuments(nullptr);
        setPlatformMessenger(nullptr);
        h.reset();
        DesktopModeService::instance().clearCache();
        DatabaseHelper::instance().close();
        PrefsService::close();
    }
    // Signs in by writing the token and the user straight to the preferences, without a login
    // request. Ann gets memberships 47 and 48, as a manager of business 7, named A, and business
    // 8, named B.
    void signInManager() {
        PrefsService::setString(AuthService::kTokenKey, "manager-tok");
        PrefsService::setString(AuthService::kUserKey, R"({"id":42,"name":"Ann","email":"ann@x.com","is_active":true})");
        Json list = Json::array();
        for (int id : {7, 8})
            list.push_back({{"id", 40 + id}, {"business_id", id}, {"user_id", 42}, {"name", "Ann"},
                            {"role", {{"id", 1}, {"name", "Manager"}, {"slug", "manager"}}},
                            {"business", {{"id", id}, {"name", id == 7 ? "A" : "B"}, {"enable_offline_mode", false}}}});
        backend.on("GET", "business/list", CannedResponse::json(list));
    }
    // The pair route hands out the terminal account; the heartbeat accepts
    // only that account's token (or refuses it when `refuse`).
    void terminalAccount(bool refuse, int pairStatus = 200) {
        backend.on("POST", "connected-devices/pair",
                   CannedResponse::json({{"data", {{"terminal_user", {{"id", 77}, {"email", "till@x.com"},
                                                                       {"access_token", "term-tok"},
                                                                       {"sign_in_token", "custom-1"}}}}}},
                                        pairStatus));
        // The cloud must know the token that the pair route hands out, or the terminal's sign-in
        // with it would have no account to lead to.
        cloud.addCustomToken("custom-1", "uid-till");
        // The flag is captured by value because the route goes on being used after this method has
        // returned.
        backend.on("POST", "connected-devices/heartbeat", [refuse](const testsupport::RecordedRequest& r) {
            // The manager's token is refused here as well. Both roles share one set of
            // preferences, so a heartbeat succeeds only if it was sent with the terminal's own
            // token.
            const bool ok = !refuse && r.header("authorization") == "Bearer term-tok";
            return CannedResponse::json({{"message", ok ? "ok" : "Unauthenticated."}}, ok ? 200 : 401);
        });
    }
};

// Manager and terminal live in one thread, so nothing moves on until a test lets the event loop
// run; that is why nearly every step is followed by waitUntil. Each test creates its World before
// its views, so the views are gone before the services are taken down.
class TestDeskPairing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gate_data() {
        QTest::addColumn<QString>("mode");  // "" empty table
        QTest::addColumn<int>("paired");    // -1 no identity row
        QTest::addColumn<QString>("shown");
        // The missing mode decides even though the device is paired: the gate asks for the mode
        // first and looks at the pairing only after that.
        QTest::newRow("empty") << "" << 1 << "ModeSelectionView";
        QTest::newRow("not configured") << "not_configured" << -1 << "ModeSelectionView";
        QTest::newRow("pos unpaired") << "pos" << 0 << "DevicePairingView";
        QTest::newRow("pos no identity") << "pos" << -1 << "DevicePairingView";
        // QLabel is the widget the test hands to the gate, so this row means that the gate lets
        // the user through.
        QTest::newRow("kiosk paired") << "kiosk" << 1 << "QLabel";
        QTest::newRow("lan") << "lan" << 1 << "LanComingSoonView";
        // The standard mode needs no pairing, so an unpaired identity does not hold it up.
        QTest::newRow("standard") << "standard" << 0 << "QLabel";
    }
    void gate() {
        QFETCH(QString, mode);
        QFETCH(int, paired);
        QFETCH(QString, shown);
        World w;
        // An empty mode writes nothing, which leaves the table without a row. That is a different
        // case from a stored "not_configured", although both lead to the same screen.
        if (!mode.isEmpty()) QVERIFY(DatabaseHelper::instance().saveDesktopConfig(Json{{"desktop_mode", mode.toStdString()}}).ok());
        // The values build on each other: -1 does nothing, 0 creates the identity row, and 1
        // creates it and then marks it as paired. The row has to exist before the pairing can be
        // saved to it.
        if (paired >= 0) QVERIFY(DeviceIdentityService::getOrCreateDeviceUuid().ok());
        if (paired == 1) QVERIFY(DeviceIdentityService::saveIdentityAfterPairing("t", {7}, "pos", "Till", "e", 1).ok());
        // Built only after the database is filled, because the checks below read what the gate
        // chose from the stored state.
        DesktopModeGate gate(new QLabel("the business list"));
        gate.resize(900, 700);
        gate.show();
        QVERIFY(gate.shown());
        // The name of the class is compared without its namespace, so the table can give app views
        // and Qt widgets in the same way.
        QCOMPARE(QString(gate.shown()->metaObject()->className()).remove("app::"), shown);
        QTest::qWait(50);
        QVERIFY(gate.grab().save(testsupport::screenshotPath("desk_gate_" + QString(QTest::currentDataTag()).replace(' ', '_'))));
    }

    void modeChoiceFromTheGate() {
        World w;
        DesktopModeGate gate(new QLabel("the business list"));
        // The two widths lie on either side of the limit: at 900 the choices stand in one column,
        // at 901 in two. The same gate is resized, so the view has to change its layout while it
        // is open.
        for (int width : {900, 901}) {
            gate.resize(width, 1000);
            gate.show();
            auto view = qobject_cast<ModeSelectionView*>(gate.shown());
            QVERIFY(view);
            QTest::qWait(30);
            QCOMPARE(view->isTwoColumns(), width > 900);
            QVERIFY(gate.grab().save(testsupport::screenshotPath(QString("desk_mode_choice_%1").arg(width))));
        }
        auto view = qobject_cast<ModeSelectionView*>(gate.shown());
        view->_onContinue();
        // Continuing without a choice only tells the user so. The next line checks that no
        // configuration was written, since a stored mode would take the gate past this screen.
        QCOMPARE(w.toasts, QStringList{"Please select a mode"});
        QVERIFY(!DatabaseHelper::instance().getDesktopConfig().value);
        view->select(DesktopMode::pos);
        // The second choice replaces the first, so the pairing screen must ask for kiosk and not
        // for pos.
        view->select(DesktopMode::kiosk);
        view->_onContinue();
        auto pairing = qobject_cast<DevicePairingView*>(gate.shown());
        QVERIFY(pairing);
        QCOMPARE(pairing->requestMode(), QStringLiteral("kiosk"));
    }

    // "sealed" says whether the manager's side gets the terminal's public key, and "refuse"
    // whether the back end rejects the terminal's first heartbeat.
    void pairingEndToEnd_data() {
        QTest::addColumn<bool>("sealed");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("sealed approval") << true << false;
        QTest::newRow("plain credentials") << false << false;  // registration answered 201
        QTest::newRow("token refused") << true << true;
    }
    // The terminal writes a pending request to the cloud and shows its code. The manager confirms,
    // the back end creates the terminal's account, and the credentials return through the same
    // cloud document. The terminal tries them with a heartbeat before it keeps them, then signs in
    // to the cloud and removes the document.
    void pairingEndToEnd() {
        QFETCH(bool, sealed);
        QFETCH(bool, refuse);
        // The terminal user's e-mail is personal data: a release build's
        // debug lines never carry it.
        testsupport::LoggedLines logged;
        // Declared before the World, so it runs after the World and the windows are gone and also
        // covers what they log while closing. It runs on the early return of the refused case too.
        auto noEmail = qScopeGuard([&] {
            // Recording ends before the lines are read, so the text being searched no longer
            // grows.
            logged.stop();
#ifdef NDEBUG
            if (logged.joined().contains("till@x.com")) QFAIL("the terminal user's e-mail reached a debug line");
#endif
        });
        World w;
        w.signInManager();
        w.terminalAccount(refuse, sealed ? 200 : 201);  // a 201 registration is recorded as a 200 one
        // Creating the identity here gives the test the document's path before the terminal opens.
        // The view then finds the same identity and does not make another.
        const QString uuid = DeviceIdentityService::getOrCreateDeviceUuid().value;
        const QString path = DevicePairingService::documentPath(uuid);
        // An old approval that the new request must replace.
        w.cloud.putDocument(path, Json{{"status", {{"stringValue", "approved"}}},
                                       {"credentials", {{"mapValue", {{"fields", Json::object()}}}}}});

        MyApp root{new DevicePairingView(DesktopMode::pos)};
        root.resize(900, 1100);
        root.show();
        // Must follow the creation of the window, which has taken the toasts over by then.
        w.listenToToasts();
        DevicePairingView* terminal = nullptr;
        // The view is looked up afresh in each round, as it may not be in the window yet. The text
        // of the code appears only once the request has been made.
        QVERIFY(waitUntil([&] {
            terminal = root.findChild<DevicePairingView*>();
            return terminal && terminal->pairingText().has_value();
        }));
        auto fields = w.cloud.documentFields(path);
        QVERIFY(fields);
        // The cloud wraps each value in an object that names its type, so the plain text lies one
        // level deeper, under "stringValue".
        QCOMPARE(QString::fromStdString((*fields)["status"]["stringValue"].get<std::string>()), QStringLiteral("pending"));
        // The old credentials are gone, so the request replaced the whole document. Had it been
        // merged, the terminal could have taken the earlier approval for its own.
        QVERIFY(!fields->contains("credentials"));
        // Under the QR the same payload as text, copied with one press.
        auto text = terminal->findChild<QLineEdit*>(QStringLiteral("pairingCodeText"));
        QVERIFY(text && text->isReadOnly());
        QCOMPARE(text->text(), *terminal->pairingText());
        // Emptied first, so text left over from before cannot make the comparison pass.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(terminal->findChild<QPushButton*>(QStringLiteral("pairingCodeCopy")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), *terminal->pairingText());
        QTest::qWait(50);
        if (sealed && !refuse) QVERIFY(root.grab().save(testsupport::screenshotPath("desk_pairing_code")));

        // The manager scans the code and confirms two businesses.
        const auto code = DevicePairingService::parsePairingQR(*terminal->pairingText());
        QVERIFY(code && code->contains("public_key"));
        // The platform is written by hand, so the suggested name "Windows Terminal" is the same on
        // whichever system the test runs. The last field is the public key, absent at first.
        DevicePairingConfirmView::Code c{uuid, QStringLiteral("windows"), QStringLiteral("pos"), std::nullopt};
        // Only with this key can the manager's side seal the credentials. Without it they are
        // written to the document in plain form, which is the second row of the table.
        if (sealed) c.publicKey = QString::fromStdString((*code)["public_key"].get<std::string>());
        // 8 is the business the manager has open, and it starts out ticked.
        DevicePairingConfirmView confirm(c, 8);
        QVERIFY(waitUntil([&] { return !confirm.isLoading(); }));
        QCOMPARE(confirm.nameField()->text(), QStringLiteral("Windows Terminal"));
        confirm.nameField()->setText("  Front Till ");
        // Ticked after 8, so the ids are sent as [8,7]: the order of choosing is kept, not the
        // order of the list.
        confirm.setSelected(7, true);
        confirm._confirmPairing();
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("connected-devices/pair").size() == 1; }));
        const Json body = w.backend.requestsTo("connected-devices/pair").first().json;
        // The dumped text is compared, so the order of the keys counts too. The name has lost the
        // spaces around it, and 42 is the id of the user stored at sign-in.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QString(R"({"device_uuid":"%1","platform":"windows","mode":"pos","device_name":"Front Till","business_ids":[8,7],"paired_by_user_id":42})").arg(uuid));
        QVERIFY(waitUntil([&] { return w.toasts.contains("Device paired successfully!"); }));
        fields = w.cloud.documentFields(path);
        // The terminal runs in the same process and may already have taken the approval and
        // removed the document, so these checks apply only while it is still there.
        if (fields) {
            QCOMPARE(fields->contains("sealed_credentials"), sealed);
            // For a sealed approval the token must not appear anywhere in the document's text. For
            // plain credentials the second half of the condition lets it pass.
            QVERIFY(!QString::fromStdString(fields->dump()).contains("term-tok") || !sealed);
        }

        if (refuse) {
            QVERIFY(waitUntil([&] { return terminal->errorText().has_value(); }));
            QVERIFY(terminal->errorText()->startsWith("Failed to complete pairing: "));
            const auto identity = DeviceIdentityService::getDeviceIdentity();
            // The identity row is still there but not marked as paired, so the terminal can try
            // again under the same device id.
            QVERIFY(identity && !identity->isPaired);
            // The rejected token must not stay behind as the active one; the preferences hold the
            // same token as before the pairing.
            QCOMPARE(PrefsService::getString(AuthService::kTokenKey), std::optional<QString>("manager-tok"));
            // The document is removed after a failure as well, so the credentials do not remain in
            // the cloud.
            QVERIFY(waitUntil([&] { return !w.cloud.documentFields(path); }));
            return;
        }
        // The names follow the order of the ids that were sent, so B, which is business 8, comes
        // before A.
        QVERIFY(waitUntil([&] { return w.toasts.contains("Successfully paired with: B, A"); }));
        const auto identity = DeviceIdentityService::getDeviceIdentity();
        QVERIFY(identity && identity->isPaired);
        QCOMPARE(identity->assignedBusinessIds, (std::vector<int64_t>{8, 7}));
        QCOMPARE(identity->accessToken, std::optional<QString>("term-tok"));
        // Requests take their token from the preferences, so from now on this process speaks as
        // the terminal and no longer as the manager.
        QCOMPARE(PrefsService::getString(AuthService::kTokenKey), std::optional<QString>("term-tok"));
        QCOMPARE(int(DesktopModeService::instance().getMode()), int(DesktopMode::pos));
        // The cloud sign-in may still be on its way when the success message appears, so it is
        // waited for separately.
        QVERIFY(waitUntil([&] { return !w.cloud.backend().requestsTo(testsupport::FakeCloud::signInPath()).isEmpty(); }));
        QVERIFY(waitUntil([&] { return !w.cloud.documentFields(path); }));
        QVERIFY(HeartbeatService::instance().isRunning());
    }

    // A terminal may serve only businesses the person manages.
    void confirmOffersManagedBusinessesOnly() {
        World w;
        PrefsService::setString(AuthService::kTokenKey, "manager-tok");
        PrefsService::setString(AuthService::kUserKey, R"({"id":42,"name":"Ann","email":"ann@x.com","is_active":true})");
        Json list = Json::array();
        // The role is compared without regard to case, so 7 and 8 are both offered; 9 is not,
        // because the person only sells there.
        const std::vector<std::pair<int, const char*>> roles{{7, "manager"}, {8, "MANAGER"}, {9, "sales"}};
        for (const auto& [id, role] : roles)
            list.push_back({{"id", 40 + id}, {"business_id", id}, {"user_id", 42}, {"name", "Ann"},
                            {"role", {{"id", 1}, {"name", role}, {"slug", role}}},
                            {"business", {{"id", id}, {"name", "Shop " + std::to_string(id)}}}});
        w.backend.on("GET", "business/list", CannedResponse::json(list));
        DevicePairingConfirmView::Code c{"dev-1", QStringLiteral("linux"), QStringLiteral("pos"), std::nullopt};
        DevicePairingConfirmView confirm(c, 9);  // the open business is one the person only sells in
        QVERIFY(waitUntil([&] { return !confirm.isLoading(); }));
        QVERIFY(confirm.findChild<QCheckBox*>("business_7"));
        QVERIFY(confirm.findChild<QCheckBox*>("business_8"));
        QVERIFY(!confirm.findChild<QCheckBox*>("business_9"));
        // The open business would be ticked in advance, but 9 is not among the boxes. Nothing else
        // may be ticked in its place.
        for (QCheckBox* box : confirm.findChildren<QCheckBox*>()) QVERIFY(!box->isChecked());
    }

    // A failed read of the person's businesses is an error with Retry, never
    // "you manage no business".
    void confirmSaysAFailedReadWithRetry_data() {
        // Three ways for a load to fail: an error status, a 200 whose body says it was refused,
        // and a 200 whose data is a number where a list is expected.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"Server Error"})");
        QTest::newRow("200 success false") << 200 << QByteArray(R"({"success":false,"message":"Refused"})");
        QTest::newRow("200 of the wrong shape") << 200 << QByteArray(R"({"data":5})");
    }
    void confirmSaysAFailedReadWithRetry() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        World w;
        PrefsService::setString(AuthService::kTokenKey, "manager-tok");
        PrefsService::setString(AuthService::kUserKey, R"({"id":42,"name":"Ann","email":"ann@x.com","is_active":true})");
        // Counts the calls, so that the first one fails and each later one succeeds. At the end it
        // must be 2, which shows that the retry asked once and nothing else did.
        int asked = 0;
        const Json list = Json::array({{{"id", 47}, {"business_id", 7}, {"user_id", 42}, {"name", "Ann"},
                                        {"role", {{"id", 1}, {"name", "manager"}, {"slug", "manager"}}},
                                        {"business", {{"id", 7}, {"name", "Shop 7"}}}}});
        w.backend.on("GET", "business/list", [&](const testsupport::RecordedRequest&) {
            return ++asked == 1 ? CannedResponse::json(Json::parse(body.toStdString()), status) : CannedResponse::json(list);
        });
        DevicePairingConfirmView::Code c{"dev-1", QStringLiteral("linux"), QStringLiteral("pos"), std::nullopt};
        DevicePairingConfirmView confirm(c, 7);
        QVERIFY(waitUntil([&] { return !confirm.isLoading(); }));
        QVERIFY(confirm.loadError());
        // This label would claim that the person manages no business, which a failed load cannot
        // know.
        QVERIFY(!confirm.findChild<QLabel*>("noManagedBusiness"));
        QVERIFY(confirm.findChildren<QCheckBox*>().isEmpty());
        // With no list there is nothing to pair with, so the button stays off until a load
        // succeeds.
        QVERIFY(!confirm.pairButton()->isEnabled());
        auto retry = confirm.findChild<QPushButton*>("retryButton");
        QVERIFY(retry);
        retry->click();
        QVERIFY(waitUntil([&] { return confirm.findChild<QCheckBox*>("business_7") != nullptr; }));
        QVERIFY(!confirm.loadError());
        QCOMPARE(asked, 2);
        QVERIFY(confirm.pairButton()->isEnabled());  // the open business, ticked
    }

    void missingIdentityRowStoresNothing() {
        World w;
        // The heartbeat is accepted here, so the failure expected below comes from storing the
        // pairing and not from a refused token.
        w.terminalAccount(false);
        DevicePairingView view(DesktopMode::pos);
        QVERIFY(testsupport::waitUntil([&] { return view.pairingText().has_value(); }));
        // Deletes the identity row that the view has just created, so the pairing has nowhere to
        // be saved. The token is removed as well, so that one found afterwards could only have
        // been written by this attempt.
        DatabaseHelper::instance().clearAllPosTerminalData();
        PrefsService::remove(AuthService::kTokenKey);
        view._handlePairingSuccess(PairingResult::makeSuccess("Till", 77, "till@x.com", "term-tok", std::nullopt, {}, "pos"));
        // The second call arrives while the first is still at work and must be ignored. The single
        // heartbeat counted below shows that only one of them went through.
        view._handlePairingSuccess(PairingResult::makeSuccess("Till", 77, "till@x.com", "term-tok", std::nullopt, {}, "pos"));
        QVERIFY(testsupport::waitUntil([&] { return view.errorText().has_value(); }));
        QVERIFY(view.errorText()->startsWith("Failed to complete pairing: "));
        QCOMPARE(w.backend.requestsTo("connected-devices/heartbeat").size(), qsizetype(1));
        // The token and the mode must both be missing, because half a pairing would leave a desk
        // that is signed in but has no identity.
        QVERIFY(!PrefsService::getString(AuthService::kTokenKey));
        QVERIFY(!DatabaseHelper::instance().getDesktopConfig().value);
    }

    // The paired-devices list tells a refusal from an empty list; an answer
    // to an earlier load is dropped.
    void devicesListAnswers_data() {
        // The number is the count of devices shown, with 0 for a list that is truly empty and -1
        // for an error. A 500 counts as an error even when its body holds an empty list, so the
        // status is judged before the data.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("devices");  // -1: the error with Retry
        QTest::newRow("200 with devices") << "200" << 1;
        QTest::newRow("200 empty list") << "200 empty" << 0;
        QTest::newRow("500 with a JSON body") << "500 json" << -1;
        QTest::newRow("500 empty") << "500 empty" << -1;
        QTest::newRow("401") << "401" << -1;
        QTest::newRow("no answer") << "none" << -1;
        QTest::newRow("one computer paired twice") << "200 twice" << 1;
    }
    void devicesListAnswers() {
        QFETCH(QString, answer);
        QFETCH(int, devices);
        World w;
        // The answer is captured by value, so the route keeps its own copy for as long as the back
        // end holds it.
        w.backend.on("GET", "connected-devices/list", [answer](const testsupport::RecordedRequest&) {
            if (answer == "200") return CannedResponse::json({{"data", Json::array({{{"id", 5}, {"device_name", "Front Till"}, {"status", "active"}}})}});
            if (answer == "200 empty") return CannedResponse::json({{"data", Json::array()}});
            if (answer == "200 twice")  // a desk made a kiosk, by a back end that keeps both pairings
                return CannedResponse::json({{"data", Json::array({{{"id", 5}, {"device_uuid", "pc-1"}, {"device_name", "Front Till"},
                                                                    {"mode", "pos"}, {"status", "active"}, {"paired_at", "2024-05-01T09:00:00"}},
                                                                   {{"id", 6}, {"device_uuid", "pc-1"}, {"device_name", "Front Kiosk"},
                                                                    {"mode", "kiosk"}, {"status", "active"}, {"paired_at", "2024-05-02T09:00:00"}}})}});
            if (answer == "500 json") return CannedResponse::json({{"data", Json::array()}, {"message", "Server Error"}}, 500);
            if (answer == "500 empty") return CannedResponse::raw(QByteArray(), 500, "application/json");
            if (answer == "401") return CannedResponse::json({{"message", "Not allowed"}}, 401);
            CannedResponse r;
            // The connection is closed without any HTTP answer, so there is neither a status nor a
            // body to judge by.
            r.dropConnection = true;
            return r;
        });
        ConnectedDevicesListView view(7);
        view.resize(600, 800);
        view.show();
        QVERIFY(waitUntil([&] { return !view.isLoading(); }));
        QCOMPARE(view.errorText().has_value(), devices < 0);
        QCOMPARE(view.findChild<QWidget*>(QStringLiteral("devicesError")) != nullptr, devices < 0);
        // Each device shown has one button to disconnect it, so counting the buttons counts the
        // devices.
        if (devices >= 0) QCOMPARE(int(view.findChildren<QWidget*>(QStringLiteral("disconnectDevice")).size()), devices);
        if (answer == "200 twice") {
            // Both entries carry the device id pc-1. Only the later pairing stays, the kiosk of 2
            // May, and the till of 1 May is dropped, since one computer can be only one of them.
            bool kiosk = false, till = false;
            for (QLabel* l : view.findChildren<QLabel*>()) {
                kiosk = kiosk || l->text() == "Front Kiosk";
                till = till || l->text() == "Front Till";
            }
            QVERIFY(kiosk && !till);
        }
    }

    void lateDevicesAnswerIsDropped() {
        World w;
        int calls = 0;
        w.backend.on("GET", "connected-devices/list", [&](const testsupport::RecordedRequest&) {
            // The first load answers last, with a list that is out of date.
            CannedResponse r = ++calls == 1
                ? CannedResponse::json({{"data", Json::array({{{"id", 5}, {"device_name", "Old Till"}, {"status", "active"}}})}})
                : CannedResponse::json({{"data", Json::array()}});
            if (calls == 1) r.delayMs = 300;
            return r;
        });
        ConnectedDevicesListView view(7);
        view.show();
        // The second load may start only after the first request has reached the back end.
        // Otherwise the delayed answer could go to the wrong load.
        QVERIFY(w.backend.waitForRequests(1));
        view._loadDevices();
        QVERIFY(waitUntil([&] { return !view.isLoading(); }));
        // Longer than the 300 ms delay, so the first answer has arrived by the time of the checks.
        // Without this pause they would pass even if a late answer replaced the list.
        QTest::qWait(450);
        QVERIFY(!view.isLoading());
        QVERIFY(view.findChildren<QWidget*>(QStringLiteral("disconnectDevice")).isEmpty());
    }

    // "lists" counts all loads of the list, the first one included. Only a successful
    // disconnection loads it again, which makes 2; after a cancel or a refusal it stays at 1.
    void disconnect_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");  // "" none
        QTest::addColumn<int>("lists");      // list loads in all
        QTest::newRow("confirmed") << true << 200 << "Device disconnected" << 2;
        QTest::newRow("cancelled") << false << 200 << "" << 1;
        QTest::newRow("refused by the server") << true << 403 << "Not your device" << 1;
    }
    void disconnect() {
        QFETCH(bool, confirmed);
        QFETCH(int, status);
        QFETCH(QString, toast);
        QFETCH(int, lists);
        World w;
        w.backend.on("GET", "connected-devices/list",
                     CannedResponse::json({{"data", Json::array({{{"id", 5}, {"device_name", "Front Till"}, {"status", "active"}}})}}));
        w.backend.on("DELETE", "connected-devices/5/disconnect",
                     CannedResponse::json({{"message", status == 200 ? "Disconnected" : "Not your device"}}, status));
        ConnectedDevicesListView view(7);
        view.resize(600, 800);
        view.show();
        QVERIFY(waitUntil([&] { return !view.isLoading(); }));
        // The record of questions is shared by the whole process, so earlier ones must be cleared
        // before the new one is counted.
        DialogService::clearAsked();
        // The answer is queued before the click, because the question takes it as soon as it is
        // asked.
        DialogService::setNextAnswer(confirmed);
        auto button = view.findChild<QWidget*>(QStringLiteral("disconnectDevice"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return DialogService::pendingAnswers() == 0; }));
        QCOMPARE(DialogService::asked().size(), qsizetype(1));
        QCOMPARE(DialogService::asked().first().title, QStringLiteral("Disconnect Device?"));
        QVERIFY(DialogService::asked().first().text.contains("\"Front Till\""));
        // The second request is the one that disconnects, after the first load of the list. When
        // the question is cancelled no further request comes, so waiting for one would fail.
        if (confirmed) QVERIFY(w.backend.waitForRequests(2));
        // Gives a reload, or an unwanted request, time to start; isLoading() alone could still be
        // false at this point.
        QTest::qWait(100);
        QVERIFY(waitUntil([&] { return !view.isLoading(); }));
        QCOMPARE(w.backend.requestsTo("connected-devices/5/disconnect").size(), qsizetype(confirmed ? 1 : 0));
        QCOMPARE(w.backend.requestsTo("connected-devices/list").size(), qsizetype(lists));
        QCOMPARE(w.toasts, toast.isEmpty() ? QStringList{} : QStringList{toast});
    }

    // A manager's disconnection: the dialog over the till's screen, then the
    // pairing screen in its place with the pairing gone.
    void disconnectedTerminal() {
        World w;
        QVERIFY(DatabaseHelper::instance().saveDesktopConfig(Json{{"desktop_mode", "kiosk"}}).ok());
        // The mode was written straight to the database, so the cached value has to go before
        // anything asks for it.
        DesktopModeService::instance().clearCache();
        QVERIFY(DeviceIdentityService::getOrCreateDeviceUuid().ok());
        QVERIFY(DeviceIdentityService::saveIdentityAfterPairing("t", {7}, "kiosk", "Till", "e", 1).ok());
        auto screen = new QLabel("the till");
        MyApp root{screen};
        root.resize(700, 600);
        root.show();
        QVERIFY(waitUntil([&] { return screen->isVisible(); }));
        DeviceDisconnectionHandler handler(screen);
        // Calls the handler directly, without a refused heartbeat; disconnectedWhileCovered takes
        // the way through the back end.
        handler._handleDisconnection();
        QWidget* dialog = nullptr;
        QVERIFY(waitUntil([&] { return (dialog = root.findChild<QWidget*>(QStringLiteral("deviceDisconnectedDialog"))) && dialog->isVisible(); }));
        QTest::qWait(50);
        QVERIFY(root.grab().save(testsupport::screenshotPath("desk_device_disconnected")));
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("reconnect")), Qt::LeftButton);
        DevicePairingView* pairing = nullptr;
        QVERIFY(waitUntil([&] { return (pairing = root.findChild<DevicePairingView*>()) && pairing->isVisible(); }));
        // Disconnecting ends the pairing but not the mode, so the former kiosk asks to be paired
        // as a kiosk again.
        QCOMPARE(pairing->requestMode(), QStringLiteral("kiosk"));
        const auto identity = DeviceIdentityService::getDeviceIdentity();
        // The identity row may be gone or merely unpaired; either way the terminal no longer
        // counts as paired.
        QVERIFY(!identity || !identity->isPaired);
    }

    // A manager's disconnection heard while the desk is covered (the lock
    // screen, a sale's checkout): kept, and told once the desk shows again.
    void disconnectedWhileCovered_data() {
        QTest::addColumn<QString>("cover");
        QTest::newRow("lock screen") << "lock";
        QTest::newRow("checkout") << "checkout";
    }
    void disconnectedWhileCovered() {
        QFETCH(QString, cover);
        World w;
        // Refuses the heartbeat although the token is the right one. That is how the terminal
        // hears of its disconnection in this test.
        w.terminalAccount(true);
        QVERIFY(DatabaseHelper::instance().saveDesktopConfig(Json{{"desktop_mode", "pos"}}).ok());
        DesktopModeService::instance().clearCache();
        QVERIFY(DeviceIdentityService::getOrCreateDeviceUuid().ok());
        QVERIFY(DeviceIdentityService::saveIdentityAfterPairing("term-tok", {7}, "pos", "Till", "e", 1).ok());
        auto screen = new QLabel("the till");
        MyApp root{screen};
        root.resize(700, 700);
        root.show();
        QVERIFY(waitUntil([&] { return screen->isVisible(); }));
        registerCheckoutPages();
        // A QPointer turns null if the page is destroyed, so the wait below never follows a dead
        // pointer.
        QPointer<QWidget> covering;
        if (cover == "lock") {
            PosOperator op;
            op.id = 1;
            op.businessId = 7;
            op.operatorName = "Grace";
            covering = new LockScreenView(7, op, [] {});
            NavigationService::push(screen, covering);
        } else {
            openCheckout(screen, true, false);
            // The checkout is not created here but opened by the app, so the page is taken from
            // the top of the stack.
            covering = root.pageStack()->top();
        }
        // The till has to be really hidden before the heartbeat starts, or the message would
        // rightly appear at once and the test would show nothing.
        QVERIFY(waitUntil([&] { return !screen->isVisible() && covering && covering->isVisible(); }));
        DialogService::clearAsked();

        auto* handler = new DeviceDisconnectionHandler(screen);
        handler->startHeartbeat();
        // The refused heartbeat stops the service, which is the sign that the disconnection has
        // been heard.
        QVERIFY(waitUntil([&] { return !HeartbeatService::instance().isRunning(); }));
        QTest::qWait(50);
        QVERIFY(DeviceDisconnectionHandler::isDisconnectionPending());  // more than the stopped heartbeat
        // The message must not appear over the lock screen or a checkout; it is only marked as
        // pending.
        QVERIFY(!root.findChild<QWidget*>(QStringLiteral("deviceDisconnectedDialog")));

        // The desk shows again: the message, once.
        root.pageStack()->close(covering);
        QWidget* dialog = nullptr;
        QVERIFY(waitUntil([&] {
            return (dialog = root.findChild<QWidget*>(QStringLiteral("deviceDisconnectedDialog"))) && dialog->isVisible();
        }));
        handler->_handleDisconnection();  // heard again while told: still one
        QTest::qWait(50);
        QCOMPARE(root.findChildren<QWidget*>(QStringLiteral("deviceDisconnectedDialog")).size(), qsizetype(1));
        int told = 0;
        // Counts the questions asked as well as the dialogs found above, so a second message that
        // had already closed again would still be noticed.
        for (const auto& q : DialogService::asked())
            if (q.title == QLatin1String("Device Disconnected")) ++told;
        QCOMPARE(told, 1);
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("reconnect")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return root.findChild<DevicePairingView*>() != nullptr; }));
        const auto identity = DeviceIdentityService::getDeviceIdentity();
        QVERIFY(!identity || !identity->isPaired);
        // The mark belongs to the class and not to one handler, so it must be cleared here, or the
        // next handler would find a disconnection that is already dealt with.
        QVERIFY(!DeviceDisconnectionHandler::isDisconnectionPending());
    }

    void deviceList() {
        World w;
        // The first device was last seen five minutes before the test runs. The second has no
        // name, platform or status, only a mode and is_active, and must still be listed, which is
        // why two devices are expected.
        w.backend.on("GET", "connected-devices/list",
                     CannedResponse::json({{"data", Json::array({{{"id", 5}, {"device_name", "Front Till"}, {"platform", "windows"},
                                                                   {"status", "active"}, {"paired_by_user_name", "Ann"},
                                                                   {"last_seen_at", QDateTime::currentDateTime().addSecs(-300).toString(Qt::ISODate).toStdString()}},
                                                                  {{"id", 6}, {"mode", "kiosk"}, {"is_active", false}}})}}));
        // The scanner is replaced for the class, not for one view, and hands back a row of digits
        // at once instead of opening a camera.
        ConnectedDevicesListView::setScanner([](QWidget*, const QString&, std::function<void(std::optional<QString>)> done) {
            done(QStringLiteral("5000112637922"));
        });
        ConnectedDevicesListView view(7);
        view.resize(600, 800);
        view.show();
        QVERIFY(testsupport::waitUntil([&] { return !view.isLoading(); }));
        QCOMPARE(view.devices().size(), qsizetype(2));
        QTest::qWait(50);
        QVERIFY(view.grab().save(testsupport::screenshotPath("desk_connected_devices")));
        view._scanToAddDevice();
        // The digits are not a pairing code, so the user gets this one message. The whole list of
        // toasts is compared, so a second message would fail the test.
        QCOMPARE(w.toasts, QStringList{"Invalid QR code. Please scan a device pairing QR code."});
    }
};

TAVU_TEST_MAIN(TestDeskPairing)

}  // namespace test_desk_pairing

#include "test_desk_pairing.moc"
