#include "support/state_deadline.h"
#include "offline_test_util.h"
#include "support/qtest_kit.h"

#include <QProcess>

namespace test_sync_crash {

using namespace offlinetest;
using testsupport::waitUntil;

// A till killed in the middle of an upload, at any step, neither loses an
// order nor makes the back end hold one twice.
class TestSyncCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedDuringUploadLosesAndRepeatsNothing_data();
    void killedDuringUploadLosesAndRepeatsNothing();
};

namespace {

constexpr int kOrders = 20;
constexpr int kKillAt = 5;  // the order during whose upload the till dies
constexpr int64_t kUser = 5;

// Runs the child till on the file and waits for it to end, serving requests.
bool runChild(QProcess& child, const QStringList& arguments) {
    child.setProgram(QCoreApplication::applicationDirPath() + "/offline_sync_child");
    child.setArguments(arguments);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForStarted(testsupport::kStateDeadlineMs)) return false;
    return waitUntil([&] { return child.state() == QProcess::NotRunning; }, 30000);
}

}  // namespace

void TestSyncCrash::killedDuringUploadLosesAndRepeatsNothing_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("storedAtKill");  // orders the back end holds when the till dies
    QTest::addColumn<int>("rowsAtKill");    // rows the till still has then
    QTest::newRow("before the request") << "claimed" << kKillAt - 1 << kOrders - kKillAt + 1;
    QTest::newRow("after the server's answer") << "answered" << kKillAt << kOrders - kKillAt + 1;
    QTest::newRow("after the deletion") << "settled" << kKillAt << kOrders - kKillAt;
}

void TestSyncCrash::killedDuringUploadLosesAndRepeatsNothing() {
    QFETCH(QString, step);
    QFETCH(int, storedAtKill);
    QFETCH(int, rowsAtKill);
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    QVERIFY(app::PrefsService::flush());  // the child reads the sign-in from the file
    for (int i = 1; i <= kOrders; ++i) {
        const std::string note = "order " + std::to_string(i);
        QVERIFY(f.db().insertPendingOrder(7, QString::fromStdString("N" + std::to_string(i)), {{"note", note}},
                                          nullptr, nullptr, nullptr, false, kUser).ok());
        f.database.tick();
    }
    f.db().close();  // one process at a time on the file

    // The back end stores every order it is sent for the first time; a
    // repeat of a key it has seen gets the first answer and stores nothing.
    QStringList stored;
    f.backend.on("POST", "orders/create", [&](const RecordedRequest& r) {
        stored << QString::fromStdString(r.json.value("note", ""));
        return CannedResponse::json({{"id", stored.size()}}, 201);
    });
    QProcess first;
    QVERIFY(runChild(first, {f.database.file, step, QString::number(kKillAt)}));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    QCOMPARE(stored.size(), storedAtKill);

    QVERIFY(f.database.open());
    QCOMPARE(dbtest::count(f.database.raw(), "pending_orders"), int64_t(rowsAtKill));
    f.db().close();

    // The restarted till queues the interrupted row again and uploads the rest.
    QProcess second;
    QVERIFY(runChild(second, {f.database.file}));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QVERIFY(f.database.open());
    QCOMPARE(dbtest::count(f.database.raw(), "pending_orders"), int64_t(0));
    for (int i = 1; i <= kOrders; ++i) QCOMPARE(stored.count(QStringLiteral("order %1").arg(i)), 1);
    QCOMPARE(f.backend.recordsMade("orders/create"), kOrders);
}

TAVU_TEST_GUILESS_MAIN(TestSyncCrash)
}  // namespace test_sync_crash

#include "test_sync_crash.moc"
