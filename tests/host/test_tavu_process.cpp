// Runs the tavu program itself: with a probe in place of the application,
// and with the real one on a damaged database.

#include "offline/database/database_helper.h"
#include "support/state_deadline.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"
#include "vnc_viewer.h"

#include "support/qtest_kit.h"
#include <QSettings>

#include <nlohmann/json.hpp>
#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QIODevice>
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

namespace test_tavu_process {

namespace {

using testsupport::VncViewer;


// Pixels of a line that differ from the empty (black) screen.
int litPixels(const QImage& screen, QPoint from, QPoint to) {
    int lit = 0;
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from; p != to + step; p += step) lit += (screen.pixel(p) & 0xFFFFFF) != 0;
    return lit;
}

}  // namespace

class TestTavuProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void argumentsArriveAsUtf8();
    void noArgumentsGiveEmptyList();
    void failingEntryPointExitsOne();
    void missingApplicationExitsOne();
    void realStartUpTakesTheWebHostFromTheSettings();
    void damagedDatabaseShowsOnlyTheErrorAndExitsOne();
    void aDatabaseCutInHalfNeverCrashesTheStart();

private:
    // Lays out <dir>/tavu with its plug-in libraries and, optionally,
    // data/app.so = the probe (or the given library).
    QString layout(QTemporaryDir& dir, bool withApp, const QString& app = {});
    struct Run { int exitCode; QByteArray err; std::vector<QByteArray> args; };
    Run run(const QString& program, const QStringList& shellArgs, const QByteArrayList& env = {});
    QString bin_;
    QString probe_;
    QString startupProbe_;
};

void TestTavuProcess::initTestCase() {
    bin_ = qEnvironmentVariable("TAVU_BUILD_DIR") + "/bin";
    probe_ = qEnvironmentVariable("TAVU_BUILD_DIR") + "/tests/probe/app.so";
    startupProbe_ = qEnvironmentVariable("TAVU_BUILD_DIR") + "/tests/startup_probe/app.so";
    QVERIFY(QFile::exists(bin_ + "/tavu"));
    QVERIFY(QFile::exists(probe_));
    QVERIFY(QFile::exists(startupProbe_));
}

QString TestTavuProcess::layout(QTemporaryDir& dir, bool withApp, const QString& app) {
    const QString root = dir.path();
    QFile::copy(bin_ + "/tavu", root + "/tavu");
    QFile::setPermissions(root + "/tavu", QFile::permissions(bin_ + "/tavu"));
    for (const QFileInfo& lib : QDir(bin_).entryInfoList({"*.so", "*.so.*"}, QDir::Files))
        QFile::link(lib.absoluteFilePath(), root + "/" + lib.fileName());
    if (withApp) {
        QDir().mkpath(root + "/data");
        QFile::copy(app.isEmpty() ? probe_ : app, root + "/data/app.so");
        QFile::link(bin_ + "/data/assets", root + "/data/assets");
    }
    return root + "/tavu";
}

TestTavuProcess::Run TestTavuProcess::run(const QString& program, const QStringList& shellArgs, const QByteArrayList& env) {
    testsupport::TempEnvironment home;
    const QString out = home.root() + "/probe.json";
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("TAVU_PROBE_OUT", out);
    for (const auto& kv : env) {
        auto parts = kv.split('=');
        e.insert(QString::fromUtf8(parts[0]), QString::fromUtf8(parts.value(1)));
    }
    p.setProcessEnvironment(e);
    // The shell builds arguments that QProcess cannot (bytes that are not UTF-8).
    p.start("/bin/sh", QStringList{"-c", "exec \"$0\" " + shellArgs.join(' '), program});
    if (!p.waitForFinished(testsupport::kProcessDeadlineMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, "timed out", {}};
    }
    Run r{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, p.readAllStandardError(), {}};
    QFile f(out);
    if (f.open(QIODevice::ReadOnly)) {
        auto j = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
        if (j.is_object())
            for (const auto& a : j["args"]) {
                QByteArray bytes;
                for (int c : a) bytes.append(char(c));
                r.args.push_back(bytes);
            }
    }
    return r;
}

void TestTavuProcess::argumentsArriveAsUtf8() {
    QTemporaryDir dir;
    const QString tavu = layout(dir, true);
    // a, é日本, an emoji, and two bytes that are not UTF-8.
    auto r = run(tavu, {"a", "'é日本'", "'\xF0\x9F\x98\x80'", "\"$(printf '\\377\\376')\""});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.args.size(), size_t(4));
    QCOMPARE(r.args[0], QByteArray("a"));
    QCOMPARE(r.args[1], QByteArray("é日本"));
    QCOMPARE(r.args[2], QByteArray("\xF0\x9F\x98\x80"));
    QCOMPARE(r.args[3], QByteArray());
}

void TestTavuProcess::noArgumentsGiveEmptyList() {
    QTemporaryDir dir;
    auto r = run(layout(dir, true), {});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.args.empty());
}

void TestTavuProcess::failingEntryPointExitsOne() {
    QTemporaryDir dir;
    auto r = run(layout(dir, true), {}, {"TAVU_PROBE_FAIL=1"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains("entry point"));
}

void TestTavuProcess::missingApplicationExitsOne() {
    QTemporaryDir dir;
    // Also run from a working directory that has a data/app.so: it must not be used.
    QTemporaryDir cwd;
    QDir().mkpath(cwd.path() + "/data");
    QFile::copy(probe_, cwd.path() + "/data/app.so");
    const QString tavu = layout(dir, false);
    QProcess p;
    p.setWorkingDirectory(cwd.path());
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(e);
    p.start(tavu, {});
    QVERIFY(p.waitForFinished(testsupport::kProcessDeadlineMs));
    QCOMPARE(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(err.contains("app.so"), err.constData());
}

// The program started on a private home whose settings name the back end and
// its web host: a customer-card link typed at a sales scan takes the card road
// (the member is looked up by the user name), and a picture of the back end's
// storage in the member's record reads as a full link of that host.
void TestTavuProcess::realStartUpTakesTheWebHostFromTheSettings() {
    testsupport::FakeBackend backend;
    QVERIFY(backend.start());
    backend.on("GET", "business_users/by-username/jane",
               testsupport::CannedResponse::json({{"id", 5},
                                                  {"name", "Jane Doe"},
                                                  {"business", {{"id", 1}, {"logo", "business/1/logos/a.jpg"}}}}));
    QTemporaryDir dir;
    const QString tavu = layout(dir, true, startupProbe_);
    testsupport::TempEnvironment home;
    QVERIFY(QDir().mkpath(home.configHome() + "/tavu"));
    {
        QSettings settings(home.configHome() + "/tavu/settings.ini", QSettings::IniFormat);
        settings.setValue("api/base_url", backend.baseUrl());
        settings.setValue("backend/web_host", "https://cards.example");
    }
    const QString out = home.root() + "/probe.json";
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* set : {"TAVU_WEB_HOST", "TAVU_API_BASE_URL"}) e.remove(set);  // the file decides
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("TAVU_PROBE_OUT", out);
    e.insert("TAVU_PROBE_SCAN", "https://cards.example/my/jane");
    p.setProcessEnvironment(e);
    QSignalSpy ended(&p, &QProcess::finished);
    p.start(tavu, {});
    QVERIFY(ended.wait(60000));  // the loop runs: the fake back end answers meanwhile
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const auto report = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
    QVERIFY2(report.is_object() && report.value("started", false), report.dump().c_str());
    QCOMPARE(QString::fromStdString(report.value("card_road", "")), QStringLiteral("jane"));
    QVERIFY2(!report.contains("product_road"), report.dump().c_str());
    QCOMPARE(QString::fromStdString(report.value("member", "")), QStringLiteral("Jane Doe"));
    QCOMPARE(QString::fromStdString(report.value("logo", "")),
             QStringLiteral("https://cards.example/storage/business/1/logos/a.jpg"));
    QCOMPARE(backend.requestsTo("business_users/by-username/jane").size(), 1);
}

void TestTavuProcess::damagedDatabaseShowsOnlyTheErrorAndExitsOne() {
    // The real program in a private home whose database file is not a database.
    QTemporaryDir dir;
    const QString tavu = layout(dir, false);
    QFile::link(bin_ + "/data", dir.path() + "/data");
    testsupport::TempEnvironment home;
    const QString dbFile = home.dataHome() + "/tavu/databases/korvo_offline.db";
    QDir().mkpath(QFileInfo(dbFile).absolutePath());
    {
        QFile junk(dbFile);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
    }

    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("TAVU_API_BASE_URL", "http://127.0.0.1:9/api/v1/");
    QByteArray err;
    const quint16 port = testsupport::startUnderVnc(p, tavu, e, "1600x1000", &err);
    auto stop = qScopeGuard([&] {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    });
    QVERIFY2(port, err.constData());

    VncViewer viewer;
    // A whole program start, under whatever load the machine has.
    QVERIFY(viewer.connect(port, testsupport::kProcessDeadlineMs));
    QDeadlineTimer deadline(testsupport::kProcessDeadlineMs);
    while (!err.contains("start-up failed") && !deadline.hasExpired() && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError();
    }
    QVERIFY2(err.contains("start-up failed at \"local database\"") && err.contains(dbFile.toUtf8()), err.constData());

    // What a person sees once the screen has settled: the error window in
    // the middle, and nothing along the edges of where the main window
    // stands (from 10,10, 1280x720 or more).
    const QImage screen = viewer.settled();
    QVERIFY(!screen.isNull());
    screen.save(testsupport::screenshotPath("startup_error_screen"));
    QVERIFY(litPixels(screen, {700, 500}, {900, 500}) > 0);
    QCOMPARE(litPixels(screen, {15, 15}, {1285, 15}), 0);
    QCOMPARE(litPixels(screen, {15, 725}, {1285, 725}), 0);
    QCOMPARE(litPixels(screen, {15, 15}, {15, 725}), 0);
    QCOMPARE(litPixels(screen, {1285, 15}, {1285, 725}), 0);

    // Closing the error window (Return presses its Close button) ends the program with 1.
    QVERIFY(viewer.pressUntilEnded(p, 0xff0d));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
}

// A till whose database was cut in half, started again and again: each
// start ends in the error window and, once it is closed, code 1; none
// crashes, whatever the window's text meets while the fonts are read.
void TestTavuProcess::aDatabaseCutInHalfNeverCrashesTheStart() {
    QTemporaryDir dir;
    const QString tavu = layout(dir, false);
    QFile::link(bin_ + "/data", dir.path() + "/data");
    testsupport::TempEnvironment home;
    const QString dbFile = home.dataHome() + "/tavu/databases/korvo_offline.db";
    auto& db = app::DatabaseHelper::instance();
    db.close();
    QVERIFY(db.openPath(dbFile).ok());
    for (int i = 1; i <= 300; ++i)
        QVERIFY(db.insertPendingOrder(7, QStringLiteral("N-%1").arg(i), {{"note", std::string(200, 'x')}}, nullptr, nullptr,
                                      nullptr, false, int64_t(5)).ok());
    db.close();
    {
        QFile f(dbFile);
        QVERIFY(f.size() > 64 * 1024);
        QVERIFY(f.resize(f.size() / 2));
    }
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("TAVU_API_BASE_URL", "http://127.0.0.1:9/api/v1/");
    for (int run = 1; run <= 50; ++run) {
        QProcess p;
        QByteArray err;
        const quint16 port = testsupport::startUnderVnc(p, tavu, e, "1024x768", &err);
        auto stop = qScopeGuard([&] {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
        });
        const auto why = [&] {
            err += p.readAllStandardError();
            const QByteArray ended = p.state() != QProcess::NotRunning ? QByteArray("running")
                                     : p.exitStatus() == QProcess::CrashExit ? QByteArray("crashed")
                                                                            : "exited " + QByteArray::number(p.exitCode());
            return "run " + QByteArray::number(run) + " (" + ended + "):\n" + err;
        };
        QVERIFY2(port, why().constData());
        VncViewer viewer;
        QVERIFY2(viewer.connect(port, testsupport::kProcessDeadlineMs), why().constData());
        QDeadlineTimer deadline(testsupport::kProcessDeadlineMs);
        while (!err.contains("start-up failed") && !deadline.hasExpired() && p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            err += p.readAllStandardError();
        }
        QVERIFY2(err.contains("start-up failed at \"local database\""), why().constData());
        // Return presses the window's Close button, however soon it comes.
        QVERIFY2(viewer.pressUntilEnded(p, 0xff0d), why().constData());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 1, why().constData());
    }
}

TAVU_TEST_GUILESS_MAIN(TestTavuProcess)
}  // namespace test_tavu_process

#include "test_tavu_process.moc"
