/*
 * Tests the desk's login rules without a window: how mode names and operator records are read and
 * written, how a session moves between idle, open and locked, and how repeated wrong PINs earn
 * longer waits. The timed tests do not wait on the real clock. The auto-lock runs on a ManualTimer
 * that the test advances, and the PIN guard reads its time from a function handed to it. Session
 * and permission checker are tested together, because the checker names an operator while the
 * session is open and none once it is locked or logged out.
 */
#include "pos_mode/manual_timer.h"
#include "pos_mode/models/desktop_mode.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/pin_attempt_guard.h"
#include "services_and_utils/permission_checker.h"
#include "support/temp_environment.h"

#include <QSignalSpy>
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>
#include <QObject>
#include <QString>
#include <QStringList>

namespace test_pos_session {

using Json = nlohmann::ordered_json;
using namespace app;

using testsupport::ManualTime;
using testsupport::ManualTimer;

class TestPosSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void desktopModeNames_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("pos") << "pos" << "pos";
        QTest::newRow("kiosk") << "kiosk" << "kiosk";
        QTest::newRow("standard") << "standard" << "standard";
        QTest::newRow("lan") << "lan" << "lan";
        QTest::newRow("not configured") << "not_configured" << "not_configured";
        // Names are matched exactly, so a different case is as unknown as an empty string, and
        // both fall back to not_configured.
        QTest::newRow("POS") << "POS" << "not_configured";
        QTest::newRow("empty") << "" << "not_configured";
    }
    void desktopModeNames() {
        QFETCH(QString, stored);
        QFETCH(QString, readBack);
        QCOMPARE(desktopModeName(desktopModeFromName(stored)), readBack);
        QCOMPARE(desktopModeDebugText(DesktopMode::pos), QString("DesktopMode.pos"));
    }

    void operatorRecord() {
        PosOperator op;
        op.operatorName = "Grace";
        op.loginPinHash = PosOperator::hashPin("1234", "Grace");
        QCOMPARE(op.loginPinHash.size(), 64);
        QVERIFY(op.verifyPin("1234") && !op.verifyPin("4321"));
        op.operatorName = "Grace N";  // the hash was made under the old name
        QVERIFY(!op.verifyPin("1234"));

        // The role slug ignores case, and a manager passes any permission, even a made-up one.
        // Permission names do respect case, as the CAN_MAKE_SALE check below shows.
        for (const char* slug : {"MANAGER", "manager", "Manager"}) {
            op.roleSlug = slug;
            QVERIFY(op.isManager() && op.hasPermission("can_anything"));
        }

        // Ids may arrive as text or as numbers. A missing name reads as "Unknown" and a missing
        // role as "sales", the one with fewer rights.
        const auto row = PosOperator::fromJson(Json{{"id", "3"}, {"server_id", 44}, {"business_id", "7"},
                                                    {"permissions_json", "[\"can_make_sale\"]"}, {"is_active", 0}});
        QCOMPARE(row.id, std::optional<int64_t>(3));
        QCOMPARE(row.businessId, int64_t(7));
        QCOMPARE(row.operatorName, QString("Unknown"));
        QCOMPARE(row.roleSlug, QString("sales"));
        QVERIFY(row.hasPermission("can_make_sale") && !row.hasPermission("CAN_MAKE_SALE") && !row.isActive);
        // Permission text that cannot be parsed gives an empty list, so a damaged row grants
        // nothing and still loads.
        QVERIFY(PosOperator::fromJson(Json{{"permissions_json", "not json"}}).permissions.isEmpty());
        const Json written = row.toJson();
        QCOMPARE(written["permissions_json"], Json("[\"can_make_sale\"]"));
        QCOMPARE(written["is_active"], Json(0));
        QCOMPARE(PosOperator::fromJson(written).toJson(), written);

        // The server's form differs from the stored row: its id becomes serverId, the role is an
        // object, and permissions may mix objects and plain strings. Without is_active the
        // operator counts as active.
        const auto server = PosOperator::fromServerJson(Json{{"id", 9}, {"name", "Ali"}, {"role", {{"slug", "manager"}}},
                                                             {"permissions", Json::array({{{"slug", "a"}}, "b"})}});
        QCOMPARE(server.serverId, std::optional<int64_t>(9));
        QCOMPARE(server.operatorName, QString("Ali"));
        QVERIFY(server.isManager() && server.isActive && server.syncedAt);
        QCOMPARE(server.permissions, QStringList({"a", "b"}));
        QVERIFY(!PosOperator::fromServerJson(Json{{"is_active", false}}).isActive);
    }

    void sessionStates() {
        PosSessionProvider session;
        QSignalSpy changed(&session, &PosSessionProvider::changed);
        QVERIFY(!session.isLoggedIn() && session.isLocked());
        session.lock();  // an idle session stays idle, listeners told
        QCOMPARE(changed.count(), 1);

        PosOperator op;
        op.operatorName = "Grace";
        session.loginWithOperator(op);
        QVERIFY(session.isLoggedIn() && !session.isLocked());
        session.lock();
        QVERIFY(session.isLoggedIn() && session.isLocked());
        QCOMPARE(session.currentOperator()->operatorName, QString("Grace"));
        session.logout();
        QVERIFY(!session.isLoggedIn() && session.isLocked());
        // One signal for each of the four calls: the idle lock, the login, the second lock and the
        // logout.
        QCOMPARE(changed.count(), 4);
    }

    void sessionAutoLock() {
        ManualTime time;
        PosSessionProvider session(nullptr, std::make_unique<ManualTimer>(time));
        PosOperator op;
        op.operatorName = "Grace";
        op.roleSlug = "sales";
        session.loginWithOperator(op);
        time.advance(599);
        QVERIFY(!session.isLocked());
        time.advance(1);
        QVERIFY(session.isLocked() && session.isLoggedIn());
        QVERIFY(!PermissionChecker::fromContext(&session, nullptr).posOperator);

        session.unlock();
        time.advance(500);
        // The unlock started a full 600 s, and this press at 500 s starts them again. The lock is
        // now due 1100 s after the unlock, so it is still open at 1099 s.
        session.recordActivity();  // a press at 500 s moves the lock
        time.advance(599);
        QVERIFY(!session.isLocked());
        QVERIFY(PermissionChecker::fromContext(&session, nullptr).posOperator);
        time.advance(1);
        QVERIFY(session.isLocked());
        session.recordActivity();  // a locked session stays locked
        QVERIFY(session.isLocked());

        session.loginWithOperator(op);
        session.logout();
        QVERIFY(!PermissionChecker::fromContext(&session, nullptr).posOperator);
        time.advance(600);  // the timer went with the logout
        QVERIFY(!session.isLoggedIn());
    }

    void pinGuardWaits() {
        testsupport::TempEnvironment env;
        const QString file = env.configHome() + "/prefs.ini";
        // The clock function holds `now` by reference, so changing this variable moves time for
        // both guards below.
        QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
        auto clock = [&now] { return now; };
        PinAttemptGuard guard(file, clock);
        for (int i = 0; i < 4; ++i) QCOMPARE(guard.recordFailure(7, "3"), 0);
        QVERIFY(!guard.secondsToWait(7, "3"));
        QCOMPARE(guard.recordFailure(7, "3"), 30);  // the fifth in a row
        QCOMPARE(guard.secondsToWait(7, "3"), std::optional<int>(30));
        QCOMPARE(PinAttemptGuard::waitMessage(30), QString("Too many wrong PINs. Try again in 30 s"));
        QVERIFY(!guard.secondsToWait(8, "3") && !guard.secondsToWait(7, "4"));  // per business and operator

        {
            PinAttemptGuard restarted(file, clock);  // the wait survives a restart
            QCOMPARE(restarted.secondsToWait(7, "3"), std::optional<int>(30));
        }
        // Each round lets the wait run out exactly, then fails once more. The wait doubles from 30
        // s: 60, 120, 240, 480, and then 900 where doubling would give 960, because 900 is the
        // ceiling. The waits do not wipe the count; the success further down does, and the next
        // failure is free again.
        QList<int> waits;
        for (int i = 0; i < 7; ++i) {
            now = now.addSecs(*guard.secondsToWait(7, "3"));
            QVERIFY(!guard.secondsToWait(7, "3"));
            waits << guard.recordFailure(7, "3");
        }
        QCOMPARE(waits, QList<int>({60, 120, 240, 480, 900, 900, 900}));
        now = now.addSecs(900);
        guard.recordSuccess(7, "3");
        QCOMPARE(guard.failureCount(7, "3"), 0);
        QCOMPARE(guard.recordFailure(7, "3"), 0);
    }
};

TAVU_TEST_GUILESS_MAIN(TestPosSession)
}  // namespace test_pos_session

#include "test_pos_session.moc"
