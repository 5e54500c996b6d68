// The demo as a new shop meets it, in the real program on the sample back
// end: every sample business's home shows its figures, and a desk is paired
// the way the README tells (a second copy in POS Mode shows its code as
// text; the manager's copy takes it in Menu -> Connected Devices -> Add
// Device) and sells. Each road runs in a process of its own; the desk is a
// second process of this program, started by the pairing road.

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/demo_window.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

namespace test_demo_shop {

using testsupport::clickCentre;
using testsupport::realProject;
using testsupport::shown;
using testsupport::waitUntil;

// A widget brought into view in its scroll area, then tapped.
void tapInView(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(w);
            QCoreApplication::processEvents();
            break;
        }
    clickCentre(w);
}

QWidget* visibleNamed(QWidget& window, const char* name, const QString& accessibleName) {
    for (QWidget* w : window.findChildren<QWidget*>(QString::fromLatin1(name)))
        if (w->isVisible() && w->accessibleName() == accessibleName) return w;
    return nullptr;
}

// The answers the back end refused, as "status path message".
struct Refusals {
    QStringList seen;
    explicit Refusals(demo::SampleBackend& backend) {
        QObject::connect(&backend, &demo::SampleBackend::requestSeen, &backend,
                         [this](const QString&, const QString& path, int status, const QString& why) {
                             if (status >= 400) seen << QStringLiteral("%1 %2 %3").arg(status).arg(path, why);
                         });
    }
};

// The line the desk writes for the test's manager: the copied code, then
// what it did.
QString readShared(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
void writeShared(const QString& file, const QString& text) {
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(text.toUtf8());
        f.commit();
    }
}

// From the till's selling screen: a tap on the second listing (the first
// asks for its pack), the side's sell button, cash, and the confirmation.
bool sellOneForCash(QWidget& window) {
    QAbstractItemView* grid = nullptr;
    if (!waitUntil([&] {
            QWidget* view = shown(window, "actualMakeASaleView");
            for (auto* v : (view ? view : &window)->findChildren<QAbstractItemView*>())
                if (v->isVisible() && v->model() && v->model()->rowCount() > 1) grid = v;
            return grid != nullptr;
        }, 20000))
        return false;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    if (!waitUntil([&] { return !window.findChildren<QWidget*>("cartCard").isEmpty() && shown(window, "sideSellButton"); }, 10000))
        return false;
    clickCentre(shown(window, "sideSellButton"));
    if (!waitUntil([&] { return shown(window, "method_cash") != nullptr; }, 15000)) return false;
    tapInView(shown(window, "method_cash"));
    QWidget* submit = nullptr;
    if (!waitUntil([&] { return (submit = shown(window, "submitButton")) != nullptr && submit->isEnabled(); }, 10000)) return false;
    tapInView(submit);
    if (!waitUntil([&] { return shown(window, "confirmButton") != nullptr; }, 10000)) return false;
    clickCentre(shown(window, "confirmButton"));
    return true;
}

class TestDemoShop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void homeShowsItsFigures_data() {
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("home");
        QTest::newRow("shop") << "Sample Shop" << "managerView";
        QTest::newRow("branch") << "Sample Shop Ntinda" << "managerView";
        QTest::newRow("salon") << "Sample Salon" << "managerView";
        QTest::newRow("estates") << "Sample Estates" << "realEstateManagerDashboard";
        QTest::newRow("supplies") << "Sample Supplies Ltd" << "procurementDashboard";
        QTest::newRow("golf club") << "Sample Golf Club" << "golfClubManagerDashboard";
    }
    // Opened from the business list, the home asks for its figures and
    // shows them all: nothing refused, no error box.
    void homeShowsItsFigures() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_home_*");
        QFETCH(QString, business);
        QFETCH(QString, home);
        testsupport::SampleDemo demo;
        QVERIFY(demo.start());
        Refusals refused(demo.backend);
        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(testsupport::openBusiness(window, business, home.toLatin1().constData()));
        // Loaded: no placeholder left, also a second later (sections start
        // their requests as they are laid out).
        auto loading = [&] { return shown(window, "dashboardShimmerLoading") != nullptr; };
        bool settled = false;
        for (int tries = 0; tries < 20 && !settled; ++tries) {
            QVERIFY(waitUntil([&] { return !loading(); }, 20000));
            QTest::qWait(1000);
            settled = !loading();
        }
        QVERIFY(settled);
        QVERIFY(!shown(window, "dashboardErrorWidget"));
        QVERIFY2(refused.seen.isEmpty(), qPrintable(refused.seen.join('\n')));
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_home_" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'))));
    }

    // The README's desk: the manager signs in and opens Sample Shop; the
    // second copy (its own home, the same back end) chooses POS Mode and
    // copies its code; the manager pastes it into Menu -> Connected Devices
    // -> Add Device and pairs; the desk signs in, sets its manager
    // operator's PIN, logs in and sells.
    void deskPairsAsTheReadmeSays() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_desk_pairing");
        testsupport::SampleDemo demo;
        QVERIFY(demo.start());
        QStringList desksSales;
        QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::answered, &demo.backend,
                         [&desksSales](const testsupport::RecordedRequest& r, int status, const QByteArray&) {
                             if (r.apiPath == QLatin1String("orders/create") && status == 201 &&
                                 r.header("Authorization").startsWith("Bearer sample-terminal-"))
                                 desksSales << QString::number(status);
                         });
        QTemporaryDir shared;
        const QString file = shared.filePath("desk.txt");
        QProcess desk;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& line : demo.backend.environment()) env.insert(line.section('=', 0, 0), line.section('=', 1));
        env.insert("TAVU_DESK_FILE", file);
        desk.setProcessEnvironment(env);
        desk.setProcessChannelMode(QProcess::ForwardedChannels);
        desk.start(QCoreApplication::applicationFilePath(), {"test_demo_shop", "deskCopy"});
        QVERIFY(desk.waitForStarted(10000));
        auto stopDesk = qScopeGuard([&desk] {
            if (desk.state() != QProcess::NotRunning) {
                desk.kill();
                desk.waitForFinished(10000);
            }
        });

        // 1. The manager's copy: Default Mode, the sample sign-in, Sample Shop.
        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(testsupport::openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));
        // 2. The desk's code, copied.
        QVERIFY(waitUntil([&] { return readShared(file).startsWith("code "); }, 60000));
        const QString code = readShared(file).mid(5);
        // 3. Menu -> Connected Devices -> Add Device, the code pasted, Enter.
        QToolButton* menu = nullptr;
        for (auto* item : window.findChildren<QToolButton*>("homeBarItem"))
            if (item->isVisible() && item->text() == QLatin1String("Menu")) menu = item;
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(window, "menuTile_connectedDevices") != nullptr; }, 10000));
        tapInView(shown(window, "menuTile_connectedDevices"));
        QVERIFY(waitUntil([&] { return shown(window, "addDevice") != nullptr; }, 10000));
        clickCentre(shown(window, "addDevice"));
        QLineEdit* field = nullptr;
        QVERIFY(waitUntil([&] { return (field = shown<QLineEdit>(window, "codeEntryField")) != nullptr; }, 10000));
        QGuiApplication::clipboard()->setText(code);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), code);
        QTest::keyClick(field, Qt::Key_Return);
        // Sample Shop is ticked, being the business open: Pair Device.
        QPushButton* pair = nullptr;
        QVERIFY(waitUntil([&] { return (pair = shown<QPushButton>(window, "pairDevice")) != nullptr && pair->isEnabled(); }, 15000));
        QTest::qWait(100);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_desk_pair_confirm")));
        clickCentre(pair);
        QVERIFY(waitUntil([&] { return shown(window, "devicePairingConfirmView") == nullptr; }, 15000));
        QVERIFY(waitUntil([&] { return shown(window, "deviceCard") != nullptr; }, 15000));  // the list shows the desk
        // 4. The desk signs in, is set up, logs its operator in and sells:
        // the back end makes the desk's order.
        QVERIFY2(waitUntil([&] { return !desksSales.isEmpty(); }, 120000), qPrintable(readShared(file)));
        writeShared(file, "seen");
        QVERIFY(waitUntil([&] { return desk.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(desk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(desk.exitCode(), 0);
    }

    // The desk's side of deskPairsAsTheReadmeSays, in its own process and home.
    void deskCopy() {
        const QString file = qEnvironmentVariable("TAVU_DESK_FILE");
        if (file.isEmpty()) QSKIP("the desk of test_demo_desk_pairing");
        testsupport::TempEnvironment env;
        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(testsupport::chooseStartMode(window, QStringLiteral("POS Mode")));
        QLineEdit* text = nullptr;
        QVERIFY(waitUntil([&] { return (text = shown<QLineEdit>(window, "pairingCodeText")) != nullptr; }, 20000));
        QTest::qWait(100);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_desk_code_as_text")));
        QGuiApplication::clipboard()->clear();
        clickCentre(shown(window, "pairingCodeCopy"));
        QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        // The person carries the clipboard to the other copy.
        writeShared(file, "code " + QGuiApplication::clipboard()->text());

        QVERIFY(testsupport::setUpDeskManager(window, "4321"));
        QWidget* sale = nullptr;
        QVERIFY(waitUntil([&] { return (sale = visibleNamed(window, "posTile", QStringLiteral("New Sale"))) != nullptr; }, 10000));
        clickCentre(sale);
        QVERIFY(sellOneForCash(window));
        writeShared(file, "confirmed");
        // Until the manager's side has seen the order.
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("seen"); }, 60000));
        QTest::qWait(200);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_desk_after_sale")));
    }
};

TAVU_TEST_MAIN(TestDemoShop)
}  // namespace test_demo_shop

#include "test_demo_shop.moc"
