// The real program on a private home with five queued sales: stores it
// cannot use stop the start with one error window and code 1 and leave
// every file as it was; one program runs per home; a short write of another
// connection is waited for.

#include "offline/database/database_helper.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/secret_box.h"
#include "support/fake_channels.h"
#include "support/qtest_kit.h"
#include "support/sample_program.h"
#include "support/temp_environment.h"
#include "vnc_viewer.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <signal.h>
#include <sys/prctl.h>
#include <linux/capability.h>
#include <unistd.h>

namespace test_startup_refusals {

using testsupport::TempEnvironment;
using testsupport::waitUntil;

namespace {

using Files = QMap<QString, QByteArray>;

// Every file under the home with its bytes.
Files snapshot(const QString& root) {
    Files out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        out.insert(QDir(root).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return out;
}

void setWritable(const QString& root, bool writable) {
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList all{root};
    while (it.hasNext()) all << it.next();
    for (const QString& path : all) {
        QFileInfo info(path);
        if (info.isSymLink()) continue;
        QFile::Permissions p = QFile::permissions(path);
        const QFile::Permissions w = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        QFile::setPermissions(path, writable ? (p | QFile::WriteOwner | QFile::WriteUser) : (p & ~w));
    }
}

QString sqlText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

QString query(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QString out = sqlText(db, sql);
    sqlite3_close(db);
    return out;
}

}  // namespace

class TestStartupRefusals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void refusedStores_data();
    void refusedStores();
    void oneProgramPerHome();
    void aShortWriteOfAnotherConnectionIsWaitedFor();

private:
    // A program folder: the real tavu and its libraries, with the real
    // application or the start-up probe around it.
    QString layout(QTemporaryDir& dir, bool probe);
    // A home as an earlier run left it: a signed-in user, a key file and
    // five queued sales.
    void seed(TempEnvironment& home);
    QProcessEnvironment environment(TempEnvironment& home, const QString& platform) const;
    // Runs the program on the "vnc" platform until its start-up error window
    // shows, closes it with Return and answers the exit code and the log.
    struct Ended {
        int exitCode = -1;
        QByteArray log;
    };
    Ended runToErrorWindow(const QString& tavu, TempEnvironment& home, bool obeyFileModes,
                           const QString& screenshot = {});
    QString dbFile(TempEnvironment& home) const { return home.dataHome() + "/tavu/databases/korvo_offline.db"; }
    QString bin_;
};

void TestStartupRefusals::initTestCase() {
    bin_ = qEnvironmentVariable("TAVU_BUILD_DIR") + "/bin";
    QVERIFY(QFile::exists(bin_ + "/tavu"));
}

QString TestStartupRefusals::layout(QTemporaryDir& dir, bool probe) {
    const QString root = dir.path();
    QFile::copy(bin_ + "/tavu", root + "/tavu");
    QFile::setPermissions(root + "/tavu", QFile::permissions(bin_ + "/tavu"));
    for (const QFileInfo& lib : QDir(bin_).entryInfoList({"*.so", "*.so.*"}, QDir::Files))
        QFile::link(lib.absoluteFilePath(), root + "/" + lib.fileName());
    if (!probe) {
        QFile::link(bin_ + "/data", root + "/data");
    } else {
        QDir().mkpath(root + "/data");
        QFile::copy(qEnvironmentVariable("TAVU_BUILD_DIR") + "/tests/startup_probe/app.so", root + "/data/app.so");
        QFile::link(bin_ + "/data/assets", root + "/data/assets");
    }
    return root + "/tavu";
}

void TestStartupRefusals::seed(TempEnvironment&) {
    QVERIFY(app::PrefsService::init());
    app::PrefsService::setString("server_access_token", "5|secret");
    app::PrefsService::setString("laravel_user_data", R"({"id":5,"name":"Ann","is_active":true})");
    app::PrefsService::setString("languageCode", "sw");
    QVERIFY(app::PrefsService::flush());
    app::PrefsService::close();
    QVERIFY(QFile::exists(app::SecretBox::keyFilePath()));
    auto& db = app::DatabaseHelper::instance();
    db.close();
    QVERIFY(db.openPath(app::DatabaseHelper::defaultPath()).ok());
    for (int i = 1; i <= 5; ++i)
        QVERIFY(db.insertPendingOrder(7, QStringLiteral("N-%1").arg(i), {{"note", i}}, nullptr, nullptr, nullptr,
                                      false, int64_t(5)).ok());
    db.close();
}

QProcessEnvironment TestStartupRefusals::environment(TempEnvironment&, const QString& platform) const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();  // the home's XDG variables included
    e.insert("QT_QPA_PLATFORM", platform);
    e.insert("TAVU_API_BASE_URL", "http://127.0.0.1:9/api/v1/");
    return e;
}

TestStartupRefusals::Ended TestStartupRefusals::runToErrorWindow(const QString& tavu, TempEnvironment& home,
                                                                 bool obeyFileModes, const QString& screenshot) {
    Ended ended;
    QProcess p;
    if (obeyFileModes) {
        // Run as root, the program would write through any file mode: it
        // loses the capabilities that override them, as a user never has.
        p.setChildProcessModifier([] {
            if (::geteuid() != 0) return;
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
        });
    }
    const quint16 port = testsupport::startUnderVnc(p, tavu, environment(home, "vnc"), "1024x768", &ended.log);
    auto stop = qScopeGuard([&] {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    });
    if (!port) return ended;
    testsupport::VncViewer viewer;
    if (!viewer.connect(port, testsupport::kProcessDeadlineMs)) return ended;
    // A start beside a copy that does not answer waits for it a while first.
    QDeadlineTimer deadline(testsupport::kProcessDeadlineMs);
    while (!ended.log.contains("start-up failed") && !deadline.hasExpired() && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        ended.log += p.readAllStandardError();
    }
    if (!ended.log.contains("start-up failed")) return ended;
    // The window is up once its text is logged and the screen has settled.
    const QImage screen = viewer.settled();
    if (!screen.isNull() && !screenshot.isEmpty()) screen.save(testsupport::screenshotPath(screenshot));
    // Return presses Close.
    if (!viewer.pressUntilEnded(p, 0xff0d)) return ended;
    ended.log += p.readAllStandardError();
    ended.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    return ended;
}

void TestStartupRefusals::refusedStores_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("named");  // the file or folder the window names, under the home
    QTest::addColumn<QString>("says");
    QTest::newRow("preference file of random bytes") << "random prefs" << "preference store"
                                                     << "config/tavu/preferences.ini" << "is damaged";
    QTest::newRow("home that cannot be written") << "read-only home" << "writable folders" << "config/tavu"
                                                 << "cannot be written";
    QTest::newRow("database file that cannot be written") << "read-only database" << "local database"
                                                          << "data/tavu/databases/korvo_offline.db"
                                                          << "cannot be written";
    QTest::newRow("key file with mode 0644") << "shared key" << "preference store" << "config/tavu/secret.key"
                                             << "can be read by other users (mode 0644)";
}

void TestStartupRefusals::refusedStores() {
    QFETCH(QString, damage);
    QFETCH(QString, step);
    QFETCH(QString, named);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString tavu = layout(dir, false);
    TempEnvironment home;
    seed(home);
    if (QTest::currentTestFailed()) return;

    bool obeyModes = false;
    if (damage == "random prefs") {
        QFile f(app::PrefsService::filePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QRandomGenerator random(41);  // the same bytes every run
        QByteArray bytes(4096, '\0');
        for (char& c : bytes) c = char(random.bounded(256));
        f.write(bytes);
    } else if (damage == "read-only home") {
        setWritable(home.root(), false);
        obeyModes = true;
    } else if (damage == "read-only database") {
        QVERIFY(QFile::setPermissions(dbFile(home), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        obeyModes = true;
    } else if (damage == "shared key") {
        QVERIFY(QFile::setPermissions(app::SecretBox::keyFilePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    auto restore = qScopeGuard([&] { setWritable(home.root(), true); });
    const Files before = snapshot(home.root());

    const Ended ended = runToErrorWindow(tavu, home, obeyModes, "startup_refused_" + damage.replace(' ', '_'));
    QVERIFY2(ended.log.contains("start-up failed"), ended.log.constData());
    QCOMPARE(ended.exitCode, 1);
    // The window's text as the log has it: the step, what failed and where.
    const QString log = QString::fromLocal8Bit(ended.log);
    QVERIFY2(log.contains(QStringLiteral("start-up failed at \"%1\"").arg(step)), qPrintable(log));
    QVERIFY2(log.contains(home.root() + "/" + named) && log.contains(says), qPrintable(log));
    QVERIFY2(!log.contains("readonly database"), qPrintable(log));
    qInfo().noquote() << QTest::currentDataTag() << "->" << log.section("start-up failed", 1).section('\n', 0, 0);

    // Nothing was written, renamed or deleted, and the five sales wait.
    const Files after = snapshot(home.root());
    QCOMPARE(after.keys(), before.keys());
    for (const QString& file : before.keys()) QVERIFY2(after[file] == before[file], qPrintable(file));
    QCOMPARE(query(dbFile(home), "SELECT COUNT(*) FROM pending_orders WHERE sync_status = 'pending'"),
             QStringLiteral("5"));
}

void TestStartupRefusals::oneProgramPerHome() {
    QTemporaryDir dir;
    const QString tavu = layout(dir, false);
    QTemporaryDir probeDir;
    const QString probe = layout(probeDir, true);
    TempEnvironment home;
    seed(home);
    if (QTest::currentTestFailed()) return;
    const QString lock = home.dataHome() + "/tavu/tavu.lock";

    QProcess first;
    first.setProcessEnvironment(environment(home, "offscreen"));
    first.start(tavu, {});
    QVERIFY(first.waitForStarted());
    auto stop = qScopeGuard([&] {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
    });
    // The first program holds the lock and has opened the database.
    QVERIFY(waitUntil([&] {
        QFile f(lock);
        return f.open(QIODevice::ReadOnly) && f.readLine().trimmed() == QByteArray::number(first.processId());
    }, 30000));
    QByteArray firstLog;
    QVERIFY(waitUntil([&] {
        firstLog += first.readAllStandardError();
        return firstLog.contains("SyncService initialized");
    }, 30000));
    // A sale is on its way to the back end (queued by another account, so
    // the first program's own uploads leave the row alone meanwhile).
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(dbFile(home)).constData(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        QCOMPARE(sqlite3_exec(db, "UPDATE pending_orders SET sync_status = 'syncing', owner_user_id = 99 WHERE id = 3", nullptr, nullptr,
                              nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }

    // A second start on the same home brings the first window to the front
    // and leaves, before it touches anything.
    {
        QProcess second;
        second.setProcessEnvironment(environment(home, "offscreen"));
        second.start(tavu, {});
        if (!second.waitForFinished(testsupport::kProcessDeadlineMs))
            QFAIL((second.readAllStandardError() + "\n-- the first: " + first.readAllStandardError()).constData());
        const QByteArray log = second.readAllStandardError();
        QVERIFY2(second.exitCode() == 0 && log.contains("its window was brought to the front") &&
                     !log.contains("start-up failed"),
                 log.constData());
        QVERIFY(waitUntil([&] {
            firstLog += first.readAllStandardError();
            return firstLog.contains("another start asked for this window");
        }));
    }
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(query(dbFile(home), "SELECT sync_status FROM pending_orders WHERE id = 3"), QStringLiteral("syncing"));

    // A first program that cannot answer (stopped): the next start says why
    // it stops, and ends with 1.
    testsupport::signalProcess(first, SIGSTOP);
    const Ended third = runToErrorWindow(tavu, home, false, "startup_refused_second_copy");
    QVERIFY2(third.exitCode == 1, third.log.constData());
    const QString log = QString::fromLocal8Bit(third.log);
    QVERIFY2(log.contains("start-up failed at \"single instance\"") && log.contains("already running") &&
                 log.contains(QString::number(first.processId())) && log.contains(lock),
             qPrintable(log));
    qInfo().noquote() << "start beside a program that does not answer ->"
                      << log.section("start-up failed", 1).section('\n', 0, 1);
    QCOMPARE(query(dbFile(home), "SELECT sync_status FROM pending_orders WHERE id = 3"), QStringLiteral("syncing"));

    // The first one dies without a chance to clean up: its lock is left behind.
    testsupport::signalProcess(first, SIGKILL);
    QVERIFY(first.waitForFinished(testsupport::kProcessDeadlineMs));
    QVERIFY(QFile::exists(lock));

    // The next start takes the stale lock over and gets through.
    QProcess next;
    const QString out = home.root() + "/probe.json";
    QProcessEnvironment e = environment(home, "offscreen");
    e.insert("TAVU_PROBE_OUT", out);
    e.remove("TAVU_PROBE_SCAN");
    next.setProcessEnvironment(e);
    next.start(probe, {});
    QVERIFY(next.waitForFinished(testsupport::kProcessDeadlineMs));
    const QByteArray nextLog = next.readAllStandardError();
    QVERIFY2(next.exitCode() == 0, nextLog.constData());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const auto report = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
    QVERIFY2(report.is_object() && report.value("started", false), nextLog.constData());
    // The interrupted upload is queued again by the one program that runs.
    QCOMPARE(query(dbFile(home), "SELECT sync_status FROM pending_orders WHERE id = 3"), QStringLiteral("pending"));
    QCOMPARE(query(dbFile(home), "SELECT COUNT(*) FROM pending_orders"), QStringLiteral("5"));
}

void TestStartupRefusals::aShortWriteOfAnotherConnectionIsWaitedFor() {
    QTemporaryDir probeDir;
    const QString probe = layout(probeDir, true);
    TempEnvironment home;
    seed(home);
    if (QTest::currentTestFailed()) return;

    // Another connection holds a write transaction for one second while the
    // program starts: its open and its first writes must wait, not fail.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(dbFile(home)).constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE pending_orders SET error_message = 'held' WHERE id = 1",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    auto closeOther = qScopeGuard([&] { sqlite3_close(other); });

    QProcess p;
    const QString out = home.root() + "/probe.json";
    QProcessEnvironment e = environment(home, "offscreen");
    e.insert("TAVU_PROBE_OUT", out);
    e.remove("TAVU_PROBE_SCAN");
    p.setProcessEnvironment(e);
    p.start(probe, {});
    QVERIFY(p.waitForStarted());
    QElapsedTimer held;
    held.start();
    QTest::qWait(1000);
    const bool stillStarting = p.state() == QProcess::Running && !QFile::exists(out);
    QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    QVERIFY(p.waitForFinished(testsupport::kProcessDeadlineMs));
    const QByteArray log = p.readAllStandardError();
    QVERIFY2(!log.contains("database is locked") && !log.contains("start-up failed"), log.constData());
    QCOMPARE(p.exitCode(), 0);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const auto report = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
    QVERIFY2(report.is_object() && report.value("started", false) && !report.contains("failed"),
             report.dump().c_str());
    QVERIFY2(stillStarting, "the program got through before the other connection let go");
    QCOMPARE(query(dbFile(home), "SELECT COUNT(*) FROM pending_orders"), QStringLiteral("5"));
}

TAVU_TEST_GUILESS_MAIN(TestStartupRefusals)
}  // namespace test_startup_refusals

#include "test_startup_refusals.moc"
