#include "offline_test_util.h"

#include <QProcess>

#include <csignal>
#include <sys/types.h>

using namespace offlinetest;
using testsupport::waitUntil;

// A till killed in the middle of an upload loses no order.
class TestSyncCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedDuringUploadLosesNothing();
};

namespace {

constexpr int kOrders = 20;
constexpr int kKillAt = 5;  // the request during which the till dies

// Runs the child till on the file and waits for it to end, serving requests.
bool runChild(QProcess& child, const QString& file) {
    child.setProgram(QCoreApplication::applicationDirPath() + "/offline_sync_child");
    child.setArguments({file});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForStarted(5000)) return false;
    return waitUntil([&] { return child.state() == QProcess::NotRunning; }, 30000);
}

}  // namespace

void TestSyncCrash::killedDuringUploadLosesNothing() {
    Fixture f;
    QVERIFY(f.ok);
    for (int i = 1; i <= kOrders; ++i) {
        const std::string note = "order " + std::to_string(i);
        QVERIFY(f.db().insertPendingOrder(7, QString::fromStdString("N" + std::to_string(i)), {{"note", note}},
                                          nullptr, nullptr, nullptr, false).ok());
        f.database.tick();
    }
    f.db().close();  // one process at a time on the file

    // The back end stores every order it receives. At the fifth it has
    // stored the order when the till dies: the worst moment, as the answer
    // can no longer reach the till and its row is not deleted.
    QStringList stored;
    QProcess first;
    f.backend.on("POST", "orders/create", [&](const RecordedRequest& r) {
        stored << QString::fromStdString(r.json.value("note", ""));
        if (stored.size() == kKillAt && first.state() == QProcess::Running) {
            ::kill(pid_t(first.processId()), SIGKILL);
            CannedResponse silent;
            silent.neverAnswer = true;
            return silent;
        }
        return CannedResponse::json({{"id", stored.size()}}, 201);
    });
    QVERIFY(runChild(first, f.database.file));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    QCOMPARE(stored.size(), kKillAt);

    QVERIFY(f.database.open());
    QCOMPARE(dbtest::count(f.database.raw(), "pending_orders"), int64_t(kOrders - kKillAt + 1));
    QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT COUNT(*) FROM pending_orders WHERE sync_status = 'syncing'"),
             QStringLiteral("1"));
    f.db().close();

    // The restarted till queues the interrupted row again and uploads the rest.
    QProcess second;
    QVERIFY(runChild(second, f.database.file));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QVERIFY(f.database.open());
    QCOMPARE(dbtest::count(f.database.raw(), "pending_orders"), int64_t(0));
    for (int i = 1; i <= kOrders; ++i) {
        const QString note = QStringLiteral("order %1").arg(i);
        // Only the order in flight at the kill reaches the back end twice.
        QCOMPARE(stored.count(note), i == kKillAt ? 2 : 1);
    }
}

QTEST_GUILESS_MAIN(TestSyncCrash)
#include "test_sync_crash.moc"
