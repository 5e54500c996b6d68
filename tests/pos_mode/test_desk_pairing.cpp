// The desk-mode gate, the mode choice and the pairing of a terminal end to
// end: terminal and manager in one process over the fake cloud and the fake
// back end.
#include "auth/auth_service.h"
#include "connected_devices/device_identity_service.h"
#include "connected_devices/device_pairing_service.h"
#include "connected_devices/heartbeat_service.h"
#include "connected_devices/ui/connected_devices_list_view.h"
#include "my_app.h"
#include "offline/database/database_helper.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/desktop_mode_gate.h"
#include "pos_mode/ui/device_pairing_confirm_view.h"
#include "pos_mode/ui/device_pairing_view.h"
#include "pos_mode/ui/lan_coming_soon_view.h"
#include "pos_mode/ui/mode_selection_view.h"
#include "services_and_utils/app_settings.h"
#include "services_and_utils/cloud/cloud_harness.h"
#include "services_and_utils/communication_services.h"
#include "services_and_utils/platform_channels.h"
#include "services_and_utils/prefs_service.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QLabel>

namespace test_desk_pairing {

using Json = nlohmann::ordered_json;
using namespace app;
using testsupport::CannedResponse;

struct World {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    testsupport::FakeCloud cloud;
    std::unique_ptr<testsupport::CloudHarness> h;
    QStringList toasts;
    CommunicationServices::Presenter previous;
    World() {
        backend.start();
        cloud.start();
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        AppSettings::reload();
        PrefsService::init();
        DatabaseHelper::instance().openPath(env.dataHome() + "/desk.db");
        DesktopModeService::instance().clearCache();
        h = std::make_unique<testsupport::CloudHarness>();
        h->initialize(testsupport::fakeOptions(cloud, 30));
        setPlatformMessenger(h->messenger());
        DevicePairingService::instance().setDocuments(h->documents());
        DevicePairingService::instance().setWatchIntervalMs(30);
        previous = CommunicationServices::setPresenter([this](ToastKind, const QString& t) { toasts << t; });
    }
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
    void terminalAccount(bool refuse) {
        backend.on("POST", "connected-devices/pair",
                   CannedResponse::json({{"data", {{"terminal_user", {{"id", 77}, {"email", "till@x.com"},
                                                                       {"access_token", "term-tok"},
                                                                       {"sign_in_token", "custom-1"}}}}}}));
        cloud.addCustomToken("custom-1", "uid-till");
        backend.on("POST", "connected-devices/heartbeat", [refuse](const testsupport::RecordedRequest& r) {
            const bool ok = !refuse && r.header("authorization") == "Bearer term-tok";
            return CannedResponse::json({{"message", ok ? "ok" : "Unauthenticated."}}, ok ? 200 : 401);
        });
    }
};

class TestDeskPairing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gate_data() {
        QTest::addColumn<QString>("mode");  // "" empty table
        QTest::addColumn<int>("paired");    // -1 no identity row
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << 1 << "ModeSelectionView";
        QTest::newRow("not configured") << "not_configured" << -1 << "ModeSelectionView";
        QTest::newRow("pos unpaired") << "pos" << 0 << "DevicePairingView";
        QTest::newRow("pos no identity") << "pos" << -1 << "DevicePairingView";
        QTest::newRow("kiosk paired") << "kiosk" << 1 << "QLabel";
        QTest::newRow("lan") << "lan" << 1 << "LanComingSoonView";
        QTest::newRow("standard") << "standard" << 0 << "QLabel";
    }
    void gate() {
        QFETCH(QString, mode);
        QFETCH(int, paired);
        QFETCH(QString, shown);
        World w;
        if (!mode.isEmpty()) QVERIFY(DatabaseHelper::instance().saveDesktopConfig(Json{{"desktop_mode", mode.toStdString()}}).ok());
        if (paired >= 0) QVERIFY(DeviceIdentityService::getOrCreateDeviceUuid().ok());
        if (paired == 1) QVERIFY(DeviceIdentityService::saveIdentityAfterPairing("t", {7}, "pos", "Till", "e", 1).ok());
        DesktopModeGate gate(new QLabel("the business list"));
        gate.resize(900, 700);
        gate.show();
        QVERIFY(gate.shown());
        QCOMPARE(QString(gate.shown()->metaObject()->className()).remove("app::"), shown);
        QTest::qWait(50);
        QVERIFY(gate.grab().save(testsupport::screenshotPath("desk_gate_" + QString(QTest::currentDataTag()).replace(' ', '_'))));
    }

    void modeChoiceFromTheGate() {
        World w;
        DesktopModeGate gate(new QLabel("the business list"));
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
        QCOMPARE(w.toasts, QStringList{"Please select a mode"});
        QVERIFY(!DatabaseHelper::instance().getDesktopConfig().value);
        view->select(DesktopMode::pos);
        view->select(DesktopMode::kiosk);
        view->_onContinue();
        auto pairing = qobject_cast<DevicePairingView*>(gate.shown());
        QVERIFY(pairing);
        QCOMPARE(pairing->requestMode(), QStringLiteral("kiosk"));
    }

    void missingIdentityRowStoresNothing() {
        World w;
        w.terminalAccount(false);
        DevicePairingView view(DesktopMode::pos);
        QVERIFY(testsupport::waitUntil([&] { return view.pairingText().has_value(); }));
        DatabaseHelper::instance().clearAllPosTerminalData();
        PrefsService::remove(AuthService::kTokenKey);
        view._handlePairingSuccess(PairingResult::makeSuccess("Till", 77, "till@x.com", "term-tok", std::nullopt, {}, "pos"));
        view._handlePairingSuccess(PairingResult::makeSuccess("Till", 77, "till@x.com", "term-tok", std::nullopt, {}, "pos"));
        QVERIFY(testsupport::waitUntil([&] { return view.errorText().has_value(); }));
        QVERIFY(view.errorText()->startsWith("Failed to complete pairing: "));
        QCOMPARE(w.backend.requestsTo("connected-devices/heartbeat").size(), qsizetype(1));
        QVERIFY(!PrefsService::getString(AuthService::kTokenKey));
        QVERIFY(!DatabaseHelper::instance().getDesktopConfig().value);
    }

    void deviceList() {
        World w;
        w.backend.on("GET", "connected-devices/list",
                     CannedResponse::json({{"data", Json::array({{{"id", 5}, {"device_name", "Front Till"}, {"platform", "windows"},
                                                                   {"status", "active"}, {"paired_by_user_name", "Ann"},
                                                                   {"last_seen_at", QDateTime::currentDateTime().addSecs(-300).toString(Qt::ISODate).toStdString()}},
                                                                  {{"id", 6}, {"mode", "kiosk"}, {"is_active", false}}})}}));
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
        QCOMPARE(w.toasts, QStringList{"Invalid QR code. Please scan a device pairing QR code."});
    }
};

TAVU_TEST_MAIN(TestDeskPairing)

}  // namespace test_desk_pairing

#include "test_desk_pairing.moc"
