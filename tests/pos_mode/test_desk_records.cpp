// The desk configuration, the terminal identity, the pairing service's
// readers and the heartbeat, against a database file and the fake back end.
#include "connected_devices/services/device_identity_service.h"
#include "connected_devices/services/device_pairing_service.h"
#include "connected_devices/services/heartbeat_service.h"
#include "connected_devices/models/connected_device.h"
#include "connected_devices/ui/connected_devices_list_view.h"
#include "offline/database/database_helper.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/secret_box.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QTimer>

namespace test_desk_records {

using Json = nlohmann::ordered_json;
using namespace app;

// Fixture that gives a test its own data directory, back end and database file. The services it
// touches are process-wide singletons, so the constructor clears what an earlier test may have
// left and the destructor does the same for the next one. Members are destroyed in reverse order
// after the destructor body, so the back end goes before the environment it was started in.
struct World {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    World() {
        backend.start();
        // The back end has to be started before its address is read, and the variable has to be
        // set before the settings are reloaded, or the services would be pointed somewhere other
        // than the fake.
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        AppSettings::reload();
        PrefsService::init();
        DatabaseHelper::instance().openPath(env.dataHome() + "/desk.db");
        DesktopModeService::instance().clearCache();
        HeartbeatService::instance().stop();
    }
    ~World() {
        // The heartbeat is stopped first, while the database and preferences are still open, so
        // that its timer cannot fire into a half-closed world.
        HeartbeatService::instance().stop();
        // The heartbeat test shortens the interval to 60 ms; without this the short value would
        // carry over into the next test.
        HeartbeatService::instance().setIntervalMs(HeartbeatService::kDefaultIntervalMs);
        // Drops a handler whose lambda captured a test's local variables by reference, since those
        // variables do not outlive the test.
        ApiService::setUnauthenticatedHandler({});
        DesktopModeService::instance().clearCache();
        DatabaseHelper::instance().close();
        PrefsService::close();
    }
    // Every byte the database keeps on disk.
    QByteArray databaseBytes() const {
        QByteArray all;
        // SQLite may hold a recent write in its write-ahead log or journal instead of the main
        // file, so a search of the main file alone could miss it. A file that does not open is
        // skipped, which means a wrong path gives an empty result and not an error.
        for (const char* suffix : {"", "-wal", "-journal"}) {
            QFile f(env.dataHome() + "/desk.db" + suffix);
            if (f.open(QIODevice::ReadOnly)) all += f.readAll();
        }
        return all;
    }
};

// Qt Test calls each _data method first and then runs the method of the same name once per row, so
// a World declared in a test body is built anew for every row. Q_OBJECT in a source file is what
// makes the .moc include at the end necessary. Column names and types must match the QFETCH lines.
class TestDeskRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deskConfiguration_data() {
        QTest::addColumn<Json>("row");  // null: empty table
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("autoLock");
        QTest::newRow("empty") << Json() << int(DesktopMode::notConfigured) << 600;
        // Mode names match by exact case: "POS" is read as not configured, while the timeout of
        // the same row is still taken.
        QTest::newRow("POS upper case") << Json{{"desktop_mode", "POS"}, {"auto_lock_timeout_seconds", 30}}
                                        << int(DesktopMode::notConfigured) << 30;
        // A timeout stored as text is parsed, so "45" gives 45; the next row shows text that is no
        // number falling back to 600.
        QTest::newRow("text 45") << Json{{"desktop_mode", "kiosk"}, {"auto_lock_timeout_seconds", "45"}}
                                 << int(DesktopMode::kiosk) << 45;
        QTest::newRow("text abc") << Json{{"desktop_mode", "pos"}, {"auto_lock_timeout_seconds", "abc"}}
                                  << int(DesktopMode::pos) << 600;
    }
    void deskConfiguration() {
        QFETCH(Json, row);
        QFETCH(int, mode);
        QFETCH(int, autoLock);
        World w;
        auto& service = DesktopModeService::instance();
        // A null row means nothing is saved, so the reads below meet an empty table and must give
        // the defaults.
        if (!row.is_null()) QVERIFY(DatabaseHelper::instance().saveDesktopConfig(row).ok());
        QCOMPARE(int(service.getMode()), mode);
        QCOMPARE(service.getAutoLockTimeout(), autoLock);

        // A set-up keeps the mode (pos when none) and writes 600 whatever was stored.
        QVERIFY(service.configurePosMode(7, 12));
        // Without clearing, the checks could be answered from memory and would not prove that the
        // set-up reached the database.
        service.clearCache();
        auto config = service.getConfig().value;
        QVERIFY(config);
        // Only a missing row turns into pos. The "POS" row exists and reads as not configured, so
        // it is still not configured after the set-up, even though both ids are stored.
        QCOMPARE(int(config->mode), row.is_null() ? int(DesktopMode::pos) : mode);
        QCOMPARE(config->posBusinessId, std::optional<int64_t>(7));
        QCOMPARE(config->posManagerUserId, std::optional<int64_t>(12));
        QCOMPARE(config->autoLockTimeoutSeconds, 600);

        // A new mode keeps the set-up; clearing the set-up keeps the mode.
        QVERIFY(service.setMode(DesktopMode::lan).ok());
        QVERIFY(service.clearPosSetup().ok());
        service.clearCache();
        config = service.getConfig().value;
        QCOMPARE(int(config->mode), int(DesktopMode::lan));
        QVERIFY(!config->posBusinessId && !config->posManagerUserId);
        QCOMPARE(config->autoLockTimeoutSeconds, 600);
        QVERIFY(service.reset());
        // After a reset there is no configuration at all, which differs from the cleared set-up
        // above, where the mode and timeout remained.
        QVERIFY(!service.getConfig().value);
    }

    void assignedIdsAndPairedFlag_data() {
        QTest::addColumn<Json>("ids");
        QTest::addColumn<Json>("paired");
        QTest::addColumn<QList<qint64>>("expectedIds");
        QTest::addColumn<bool>("expectedPaired");
        // Ids stored as text may be a bare comma list or a bracketed one; this row and the next
        // must give the same two ids.
        QTest::newRow("12,34 and 1") << Json("12,34") << Json(1) << QList<qint64>{12, 34} << true;
        QTest::newRow("[12,34] and 0") << Json("[12,34]") << Json(0) << QList<qint64>{12, 34} << false;
        // An entry that is no number becomes 0 and keeps its place, so "12,x" gives 12 and 0. The
        // flag is stricter: the number 1 and true count as paired, the text "1" does not.
        QTest::newRow("12,x and text 1") << Json("12,x") << Json("1") << QList<qint64>{12, 0} << false;
        QTest::newRow("empty and true") << Json("") << Json(true) << QList<qint64>{} << true;
        // A real JSON array may mix text and numbers, and a null flag reads as not paired.
        QTest::newRow("list and none") << Json::array({"5", 6}) << Json() << QList<qint64>{5, 6} << false;
    }
    void assignedIdsAndPairedFlag() {
        QFETCH(Json, ids);
        QFETCH(Json, paired);
        QFETCH(QList<qint64>, expectedIds);
        QFETCH(bool, expectedPaired);
        const DeviceIdentity d = DeviceIdentity::fromJson(
            Json{{"id", "3"}, {"device_uuid", "u-1"}, {"assigned_business_ids", ids}, {"is_paired", paired}});
        // The ids are copied into a qint64 list because int64_t and qint64 can be distinct C++
        // types of the same width, and the test column is declared with qint64.
        QCOMPARE(QList<qint64>(d.assignedBusinessIds.begin(), d.assignedBusinessIds.end()), expectedIds);
        QCOMPARE(d.isPaired, expectedPaired);
        QCOMPARE(d.id, std::optional<int64_t>(3));
    }

    void identityProtectsTokenAndNamesTheDevice() {
        World w;
        QVERIFY(!DeviceIdentityService::getDeviceIdentity());
        const auto pos = DeviceIdentityService::generatePairingQrData("pos");
        QVERIFY(pos.ok());
        // The first QR request creates the identity that was absent a line earlier. Its id is kept
        // here because the later steps must show the same one: in the kiosk code, and again after
        // the pairing is cleared.
        const QString uuid = QString::fromStdString(pos.value["device_id"].get<std::string>());
        QCOMPARE(QString::fromStdString(pos.value.dump()),
                 QString(R"({"type":"device_pairing","device_id":"%1","platform":"windows","mode":"pos"})").arg(uuid));
        QCOMPARE(QString::fromStdString(DeviceIdentityService::generatePairingQrData("kiosk").value.dump()),
                 QString(R"({"type":"device_pairing","device_id":"%1","platform":"windows","mode":"kiosk"})").arg(uuid));

        QVERIFY(DeviceIdentityService::saveIdentityAfterPairing("tok-secret", {12, 34}, "pos", "Front", "t@x.com", 9).ok());
        // The stored column is not the token.
        QVERIFY(!w.databaseBytes().isEmpty());
        // The check for a non-empty result just before this matters: with no bytes read, a search
        // for the token would find nothing and pass without proving anything.
        QVERIFY(!w.databaseBytes().contains("tok-secret"));
        auto identity = DeviceIdentityService::getDeviceIdentity();
        QVERIFY(identity && identity->isPaired);
        QCOMPARE(identity->accessToken, std::optional<QString>("tok-secret"));
        QCOMPARE(identity->terminalUserId, std::optional<int64_t>(9));
        {
            // Another user's key: no token, the rest of the row as stored.
            testsupport::TempEnvironment otherUser;
            // The inner environment replaces the outer one only for this block, while the database
            // opened by World stays the same. The row is therefore still readable and only the
            // token, which depends on the user's key, is lost.
            identity = DeviceIdentityService::getDeviceIdentity();
            QVERIFY(identity && !identity->accessToken);
            QCOMPARE(identity->deviceName, std::optional<QString>("Front"));
            QCOMPARE(identity->assignedBusinessIds, (std::vector<int64_t>{12, 34}));
        }
        // Clearing ends the pairing but keeps the row, so the terminal has the same device id when
        // it is paired again.
        QVERIFY(DeviceIdentityService::clearPairing().ok());
        identity = DeviceIdentityService::getDeviceIdentity();
        QVERIFY(identity && !identity->isPaired);
        QCOMPARE(identity->deviceUuid, uuid);
    }

    void connectedDeviceReading_data() {
        QTest::addColumn<Json>("json");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("terminalUser");  // -1: none
        QTest::newRow("status active") << Json{{"status", "active"}} << true << QList<qint64>{} << qint64(-1);
        // An explicit is_active wins over the status text; the status decides only when the flag
        // is absent, as in the row above.
        QTest::newRow("flag false") << Json{{"status", "active"}, {"is_active", false}} << false << QList<qint64>{} << qint64(-1);
        QTest::newRow("businesses objects") << Json{{"businesses", Json::array({{{"id", 3}}, {{"id", 5}}})}} << false
                                            << QList<qint64>{3, 5} << qint64(-1);
        // When both fields are present, business_ids is used and businesses is ignored: the result
        // is 7, without the 1.
        QTest::newRow("ids as text") << Json{{"business_ids", "[7]"}, {"businesses", Json::array({1})}} << false
                                     << QList<qint64>{7} << qint64(-1);
        QTest::newRow("nested terminal user") << Json{{"terminal_user", {{"id", "9"}, {"email", "t@x"}}}} << false
                                              << QList<qint64>{} << qint64(9);
    }
    void connectedDeviceReading() {
        QFETCH(Json, json);
        QFETCH(bool, active);
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, terminalUser);
        const auto d = ConnectedDevice::fromJson(json);
        QVERIFY(d);
        QCOMPARE(d->isActive(), active);
        QCOMPARE(QList<qint64>(d->businessIds.begin(), d->businessIds.end()), ids);
        QCOMPARE(d->terminalUserId.value_or(-1), terminalUser);
        // No row supplies a name or a mode, so these two checks cover the defaults: a placeholder
        // name and POS mode.
        QCOMPARE(d->deviceName, QStringLiteral("Unknown Device"));
        QVERIFY(d->isPosMode());
        // A missing name is replaced, but a name of the wrong type makes the whole record
        // unreadable.
        QVERIFY(!ConnectedDevice::fromJson(Json{{"device_name", 5}}));
    }

    void lastSeenLabels_data() {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<QString>("label");
        QTest::newRow("30 s") << 30 << "Just now";
        // A negative age puts the time 300 seconds ahead of now, as a device with a fast clock
        // would report; it must not produce a negative label.
        QTest::newRow("future") << -300 << "Just now";
        QTest::newRow("5 min") << 300 << "5m ago";
        QTest::newRow("3 h") << 3 * 3600 << "3h ago";
        QTest::newRow("2 d") << 2 * 86400 << "2d ago";
        // Older times are shown as a date, day first and without leading zeros: ten days before
        // the 15th is the 5th.
        QTest::newRow("10 d") << 10 * 86400 << "5/3/2026";
    }
    void lastSeenLabels() {
        QFETCH(int, secondsAgo);
        QFETCH(QString, label);
        // Now is passed in, so the labels do not depend on the day the test runs. Noon also leaves
        // room for a one-hour clock change within the ten days without moving the date.
        const QDateTime now(QDate(2026, 3, 15), QTime(12, 0));
        const QDateTime seen = now.addSecs(-secondsAgo);
        QCOMPARE(ConnectedDevicesListView::_formatLastSeen(seen.toString(Qt::ISODate), now), label);
        QCOMPARE(ConnectedDevicesListView::_formatLastSeen("yesterday", now), QStringLiteral("Unknown"));
    }

    void pairingCodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");  // "" for none
        // A numeric id is turned into text, and an absent platform and mode are filled with
        // "unknown" and "pos".
        QTest::newRow("numeric id") << R"({"type":"device_pairing","device_id":123})"
                                    << R"({"type":"device_pairing","device_id":"123","platform":"unknown","mode":"pos"})";
        // Leading white space is accepted, and the optional public key is passed on; the row above
        // shows that no such key is added when it is absent.
        QTest::newRow("with key") << R"( {"type":"device_pairing","device_id":"d","platform":"windows","mode":"kiosk","public_key":"k"})"
                                  << R"({"type":"device_pairing","device_id":"d","platform":"windows","mode":"kiosk","public_key":"k"})";
        // This barcode is valid JSON, a plain number, so parsing succeeds and the code must be
        // refused for not being an object.
        QTest::newRow("product barcode") << "5000112637922" << "";
        QTest::newRow("customer card link") << "https://korvo.example/c/abc" << "";
        QTest::newRow("other type") << R"({"type":"quick_identity","device_id":"d"})" << "";
        // A mode of the wrong type refuses the code, whereas a missing one takes the default.
        QTest::newRow("mode not text") << R"({"type":"device_pairing","device_id":"d","mode":1})" << "";
    }
    void pairingCodes() {
        QFETCH(QString, text);
        QFETCH(QString, read);
        const auto code = DevicePairingService::parsePairingQR(text);
        // The whole serialized text is compared, so the order of the keys is checked as well as
        // their values.
        QCOMPARE(code ? QString::fromStdString(code->dump()) : QString(), read);
    }

    void approvalMapping_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("outcome");  // "none", "error:<text>", "ok:<user>/<name>/<mode>/<businesses>"
        QTest::newRow("pending") << Json{{"status", "pending"}} << "none";
        // An unknown status is treated like a pending one: no result, and no failure either.
        QTest::newRow("other") << Json{{"status", "weird"}} << "none";
        QTest::newRow("no credentials") << Json{{"status", "approved"}} << "error:Pairing approved but no credentials";
        QTest::newRow("rejected") << Json{{"status", "rejected"}} << "error:Rejected";
        QTest::newRow("rejected with text") << Json{{"status", "rejected"}, {"error", "No"}} << "error:No";
        // Credentials need only be present: an empty object is a success with user 0, the name
        // "Terminal", mode pos and no businesses.
        QTest::newRow("bare credentials") << Json{{"status", "approved"}, {"credentials", Json::object()}} << "ok:0/Terminal/pos/";
        // A user id given as text is read as 9. The bare 7 is not an object, so it stays in the
        // list as id 0, while the object with id "12" gives 12; neither has a name, so both read
        // "Unknown".
        QTest::newRow("businesses") << Json{{"status", "approved"}, {"device_name", "Till"}, {"mode", "kiosk"},
                                            {"credentials", {{"user_id", "9"}, {"businesses", Json::array({7, {{"id", "12"}}})}}}}
                                    << "ok:9/Till/kiosk/0 Unknown,12 Unknown";
    }
    void approvalMapping() {
        QFETCH(Json, data);
        QFETCH(QString, outcome);
        QString error;
        const auto r = DevicePairingService::instance().mapUpdate("dev", Json{{"exists", true}, {"data", data}}, &error);
        // A rejection or missing credentials arrive inside the result with success false. The
        // separate error text stays empty for every row.
        QVERIFY(error.isEmpty());
        QString got = QStringLiteral("none");
        if (r && !r->success) got = "error:" + r->error.value_or("");
        if (r && r->success) {
            QStringList b;
            for (const auto& x : r->businesses) b << QString("%1 %2").arg(x.id).arg(x.name);
            // The three-argument arg fills the remaining markers in one pass, so a percent sign
            // inside a name or mode would not be taken for a marker.
            got = QString("ok:%1/%2/%3/%4").arg(r->terminalUserId).arg(r->deviceName, r->mode, b.join(","));
        }
        QCOMPARE(got, outcome);
        QVERIFY(!DevicePairingService::instance().mapUpdate("dev", Json{{"exists", false}}, &error));
    }

    void heartbeat_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("disconnected");
        // Only 401 counts as a disconnection; a server error or an unknown route must leave the
        // heartbeat running.
        QTest::newRow("401") << 401 << true;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("404") << 404 << false;
    }
    void heartbeat() {
        QFETCH(int, status);
        QFETCH(bool, disconnected);
        World w;
        PrefsService::setString("server_access_token", "tok");
        PrefsService::setString("laravel_user_data", R"({"id":9,"name":"Till"})");
        // This order, like the token above, is there to be found again at the end: a refused
        // heartbeat must not wipe local data.
        QVERIFY(DatabaseHelper::instance().insertPendingOrderWithProvisionalId(7, "L-1", Json{{"total", 5}}, "p-1", "local").ok());
        int signOuts = 0;
        ApiService::setUnauthenticatedHandler([&] { ++signOuts; });
        // The body says "Unauthenticated." for all three statuses, so the rows differ only in the
        // status code, and that alone must decide.
        w.backend.on("POST", "connected-devices/heartbeat",
                     testsupport::CannedResponse::json({{"message", "Unauthenticated."}}, status));
        auto& hb = HeartbeatService::instance();
        hb.setIntervalMs(60);
        int actions = 0;
        hb.start("dev-1", [&] { ++actions; });
        QTimer* timer = hb.timer();
        // The two actions add different amounts so the total tells which one ran: 10 means the
        // second ran exactly once, 1 would mean the first was still in place, and 20 a double
        // call.
        hb.start("dev-1", [&] { actions += 10; });  // same device: only the action changes
        QCOMPARE(hb.timer(), timer);
        const auto beats = [&] { return int(w.backend.requestsTo("connected-devices/heartbeat").size()); };
        // Waits for what happens rather than a fixed time: a loaded machine
        // answers later, not differently.
        if (disconnected) {
            QVERIFY(testsupport::waitUntil([&] { return !hb.isRunning(); }));
            QTest::qWait(100);  // a beat sent before the refusal was read may still arrive
            const int atStop = beats();
            QTest::qWait(200);
            QVERIFY(atStop >= 1);
            QCOMPARE(beats(), atStop);  // nothing more once refused
        } else {
            // Three beats show that the timer went on after at least one failed answer, which a
            // single request would not.
            QVERIFY(testsupport::waitUntil([&] { return beats() >= 3; }));
        }
        QCOMPARE(actions, disconnected ? 10 : 0);
        QCOMPARE(hb.isRunning(), !disconnected);
        // The 401 is handled by the heartbeat's own action and must not reach the general sign-out
        // handler, which would log the user out.
        QCOMPARE(signOuts, 0);
        QVERIFY(PrefsService::getString("server_access_token").has_value());
        QCOMPARE(DatabaseHelper::instance().getPendingOrders().value.size(), size_t(1));
    }

    void answerAfterStopRunsNothing() {
        World w;
        w.backend.on("POST", "connected-devices/heartbeat",
                     testsupport::CannedResponse::json({{"message", "Unauthenticated."}}, 401));
        auto& hb = HeartbeatService::instance();
        int actions = 0;
        hb.start("dev-1", [&] { ++actions; });
        hb.stop();
        QTest::qWait(150);
        // Exactly one request shows that start sends a beat at once, without waiting for the
        // interval, and that stop does not take it back. Its 401 comes in after the stop, so the
        // action must stay uncalled.
        QCOMPARE(w.backend.requestsTo("connected-devices/heartbeat").size(), qsizetype(1));
        QCOMPARE(actions, 0);
    }
};

TAVU_TEST_GUILESS_MAIN(TestDeskRecords)

}  // namespace test_desk_records

#include "test_desk_records.moc"
