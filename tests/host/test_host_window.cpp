// Opens the real host window in-process on the real application library.

#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "host/host_window.h"
#include "host/window_geometry.h"
#include "connected_devices/services/device_pairing_service.h"
#include "connected_devices/services/pairing_seal.h"
#include "qr/barcode_decoder.h"
#include "sample_backend.h"
#include "support/demo_drive.h"
#include "support/demo_window.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"
#include "support/sample_client.h"
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringLiteral>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QTabBar>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QTabBar>
#include <QScrollBar>
#include <QDate>
#include <QDir>
#include <QFontInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QProcess>
#include <QRegularExpression>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace test_host_window {

using namespace embedding;
using testsupport::waitUntil;

namespace {
// Opens the host window in the test process on the built application library and drives it as a
// person would, with clicks, typing and pictures of the result. The first tests work on the window
// itself: its size, its first frame, its plug-ins and a start without a library. The tests named
// demo pair the window with the sample back end, wait on widgets by object name, and compare what
// the screen shows with the requests the back end received. They skip unless TAVU_DEMO_RUN is set,
// because the library's settings last for the life of the process. The table test at the end opens
// no window and sends its rows straight to the sample back end.
EngineProject realProject() {
    EngineProject p;
    // The three paths hang on TAVU_BUILD_DIR. With /b in it the folder is /b/bin/data, the assets
    // are /b/bin/data/assets and the library is /b/bin/data/app.so. Left unset, the variable reads
    // as an empty string and the folder becomes /bin/data, so openWindow would be asked for a
    // library there.
    p.projectFolder = qEnvironmentVariable("TAVU_BUILD_DIR") + "/bin/data";
    p.assetsFolder = p.projectFolder + "/assets";
    p.applicationFile = p.projectFolder + "/app.so";
    return p;
}

// Sends one method call over the given messenger and turns the answer, which arrives through a
// callback, into a return value. It waits on the event loop, so the window keeps working
// meanwhile. When no answer comes in time it returns an Error envelope with the code "timeout", so
// a caller that compares the kind with Success or NotImplemented fails there instead of hanging.
Envelope call(BinaryMessenger* m, const char* channel, const std::string& method, EncodableValue args = {}) {
    std::optional<Envelope> reply;
    // The channel object is a temporary and is gone after this statement, while the answer may
    // come later. The callback therefore writes to the local optional, which the wait below
    // watches.
    MethodChannel(m, channel).invokeMethod(method, args, [&](const Envelope& e) { reply = e; });
    if (!waitUntil([&] { return reply.has_value(); })) return Envelope{Envelope::Kind::Error, {}, {"timeout", {}, {}}};
    return *reply;
}
}  // namespace

// Qt Test runs the private slots in the order they are declared here and feeds a slot from the one
// with the same name and _data at the end. A new test has to be declared in this list to be run.
// The demo slots are listed like the others and decide for themselves, in their first line,
// whether to run.
class TestHostWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void geometryTable_data();
    void geometryTable();
    void opensOnScreenScale();
    void pluginsRegisterInOrderAndAnswer();
    void missingApplicationFails();
    void demoSignInReachesTheBusinessList();
    void demoLandlordRecordsARentPayment();
    void demoManagesMarketCategories();
    void demoOpensTheProcurementHome();
    void demoFilesALibraryDocument();
    void demoUploadsAnAttachment();
    void demoRunsTheSalesChain();
    void demoMakesAQuotationAndItsProforma();
    void demoCreatesACallOff();
    void demoRecordsAnInvoicePayment();
    void demoDeliversANewNote();
    void demoRunsThePurchasingChain();
    void demoOrdersFromTheProductPage();
    void demoWorksLeadsAndReminders();
    void demoWorksCustomOrders();
    void demoDeskGridOpensExpenses();
    void sampleBackendAnswersTheCatalogueScreens_data();
    void sampleBackendAnswersTheCatalogueScreens();
};

// Rows of a screen DPI and the rectangle expected from the same starting rectangle, 10,10 and 1280
// by 720. The factor is the DPI over 96, applied to the position and the size alike.
void TestHostWindow::geometryTable_data() {
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("expected");
    // 96 is the base: the factor is 1 and the rectangle comes back unchanged.
    QTest::newRow("96") << 96.0 << QRect(10, 10, 1280, 720);
    QTest::newRow("120") << 120.0 << QRect(12, 12, 1600, 900);  // 12.5 cut to 12
    // 144 over 96 is 1.5, which gives whole numbers for all four values: 15, 15, 1920 and 1080.
    // The cutting of fractions is therefore tested by the row for 120 alone.
    QTest::newRow("144") << 144.0 << QRect(15, 15, 1920, 1080);
}

// Checks the arithmetic by itself, with no window and no screen, so a wrong factor shows up here
// before it shows as a wrong window size in opensOnScreenScale, which uses the same function for
// its expected size.
void TestHostWindow::geometryTable() {
    QFETCH(double, dpi);
    QFETCH(QRect, expected);
    QCOMPARE(host::scaledGeometry(QRect(10, 10, 1280, 720), dpi), expected);
}

// Run under QT_SCALE_FACTOR 1, 1.25 and 1.5 (see CMakeLists): the window's
// size in device pixels follows the screen's DPI.
void TestHostWindow::opensOnScreenScale() {
    // Gives the test a fresh home, which is what makes "no database yet" a fact further down. It
    // has to exist before the window is built, and as the first local it is also the last one
    // destroyed, after the window.
    testsupport::TempEnvironment env;
    // The desktop's preference, as the frame follows it.
    qputenv("TAVU_COLOR_SCHEME", "dark");
    // Runs on every way out of the test, a failed QVERIFY included, since that is a plain return.
    // Without it the dark preference would stay in the environment for the tests that run after
    // this one in the same process.
    auto scheme = qScopeGuard([] { qunsetenv("TAVU_COLOR_SCHEME"); });
    host::HostWindow window(realProject());
    QString error;
    // openWindow reports failure by its return value and puts the reason in the string, so
    // QVERIFY2 prints that reason instead of a bare "returned false". The DPI scaling is left to
    // openWindow: the position and size are given as for 96 DPI.
    QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 720), &error), qPrintable(error));
    QVERIFY(!window.isVisible());  // hidden until the application's first frame
    // The first frame is the root with the splash page, drawn before the
    // steps the splash does not need: no database exists yet in the fresh
    // home when the window is shown on it.
    QString firstContent;
    // The starting values are the failing ones. The checks below want splashBefore true and the
    // other two false, so if the callback never ran, the test would fail and not pass by default.
    bool splashBefore = false, databaseBefore = true, frameThemedBefore = true;
    const QString database = env.dataHome() + "/tavu/databases/korvo_offline.db";
    // Registered before the event loop is turned again by the wait below, so it meets the first
    // frame. Put after the wait, it would see a later frame, when the database may already be
    // there and the theme applied. It captures the locals by reference, which holds because this
    // function is still waiting when it runs.
    window.engine()->view()->addNextFrameCallback([&] {
        auto content = window.engine()->view()->content();
        firstContent = content ? content->objectName() : QString();
        // The splash page is recognised by the class name in its meta-object, namespace included,
        // so the test needs no header of the page's class. All descendants are searched, so the
        // splash may sit at any depth below the root.
        if (content)
            for (QWidget* w : content->findChildren<QWidget*>())
                splashBefore = splashBefore || QLatin1String(w->metaObject()->className()) == "app::SplashScreenView";
        // The file is looked for at the moment of the frame and the result kept. Asked after the
        // wait, the answer would say nothing about the order, because the later steps create the
        // file.
        databaseBefore = QFile::exists(database);
        // The application's palette changed before this frame: the desktop
        // is asked only once the window is up.
        frameThemedBefore = window.property("themeApplied").toBool();
    });
    // The window was hidden when openWindow returned and is shown by the application's start. The
    // wait turns the event loop, which is what lets the frame be drawn and the callback run.
    QVERIFY(waitUntil([&] { return window.isVisible(); }));
    QVERIFY(window.engine()->view()->framesDrawn() >= 1);
    QCOMPARE(firstContent, QStringLiteral("appRoot"));
    QVERIFY(splashBefore);
    QVERIFY(!databaseBefore);
    QVERIFY(!frameThemedBefore);
    // Waited for and not compared at once, because the desktop's preference is asked for after the
    // window is up. Together with the check above it fixes the order: first an unthemed frame,
    // then the dark one.
    QVERIFY(waitUntil([&] { return window.darkFrame(); }));
    // Then the remaining steps: the database, and the window named through
    // the window plug-in.
    QVERIFY(waitUntil([&] { return window.windowTitle() == QStringLiteral("Devid Avererud Adurave Version 77"); }));
    // By the time the title is set the database must exist. With databaseBefore false, this proves
    // it was created between the first frame and the naming of the window.
    QVERIFY(QFile::exists(database));
    QCOMPARE(window.windowTitle(), QStringLiteral("Devid Avererud Adurave Version 77"));

    const double dpi = host::screenDpi(window.screen());
    // The runs under another scale factor tell the test what to expect through this variable. A
    // run without it expects 96. At a scale of 1.25 the expected figure is 120, which is 96 times
    // 1.25.
    const double expectedDpi = qEnvironmentVariable("TAVU_EXPECT_DPI", "96").toDouble();
    QCOMPARE(dpi, expectedDpi);
    const QRect want = host::scaledGeometry(QRect(10, 10, 1280, 720), dpi);
    // Qt reports widget sizes in device-independent pixels, while scaledGeometry gives device
    // pixels, so the window's values are multiplied by the ratio before comparing. At 1.25 a width
    // of 1280 becomes 1600, the same as the table's row for 120 DPI.
    const double ratio = window.devicePixelRatioF();
    QCOMPARE(qRound(window.width() * ratio), want.width());
    QCOMPARE(qRound(window.height() * ratio), want.height());
    const QPoint pos = window.geometry().topLeft();
    // One pixel of difference is allowed because Qt keeps positions as whole device-independent
    // numbers. At a ratio of 1.25 the wanted 12 is 9.6 units; stored as 10 it comes back as 12.5,
    // rounded to 13. The size has no such allowance.
    QVERIFY2(qAbs(qRound(pos.x() * ratio) - want.x()) <= 1 && qAbs(qRound(pos.y() * ratio) - want.y()) <= 1,
             qPrintable(QStringLiteral("at %1,%2").arg(pos.x()).arg(pos.y())));  // device-independent positions round
    // The application's view must fill the window with no border or gap; a view left at its old
    // size after scaling would fail here.
    QCOMPARE(window.engine()->view()->size(), window.size());

    // The picture is taken in the run at 96 DPI alone. The runs at other scales would write the
    // same file name with another size.
    if (dpi == 96.0) {
        QTest::qWait(50);
        QVERIFY(window.grab().save(testsupport::screenshotPath("tavu_window")));
    }
}

// Checks the order in which the plug-ins were registered, then speaks to them from the
// application's side of the messenger, one short exchange per rule. Later steps depend on earlier
// ones: the title is set after the start has named the window, and the close request is sent after
// the window is visible.
void TestHostWindow::pluginsRegisterInOrderAndAnswer() {
    testsupport::TempEnvironment env;
    host::HostWindow window(realProject());
    QString error;
    QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 720), &error), qPrintable(error));

    // Compared as a whole and in order, so a plug-in added, removed or moved makes the test fail
    // until this list is changed with it.
    const std::vector<std::string> expected = {
        "audio_playback", "cloud_documents", "connectivity", "file_dialogs", "cloud_auth", "cloud_core",
        "cloud_storage", "geolocation", "service_discovery", "permissions", "bluetooth_printing",
        "usb_printing", "screen_info", "sharing", "sqlite", "link_launcher", "window_manager"};
    QCOMPARE(window.engine()->registrationOrder(), expected);

    // The messenger as the application sees it: a call sent from here is answered by the plug-in
    // on the native side. The same end serves the rest of the test, also for receiving the
    // window's events further down.
    auto app = window.engine()->hub()->appEnd();
    auto granted = call(app, channels::kPermissions, "checkPermissionStatus", EncodableValue(int32_t(0)));
    QCOMPARE(granted.kind, Envelope::Kind::Success);
    QVERIFY(granted.value == EncodableValue(int32_t(1)));

    // A registered plug-in that does not know the method's name answers NotImplemented. That is
    // told apart from silence, because call() turns a missing answer into an Error.
    QCOMPARE(call(app, channels::kFileDialogs, "openFile").kind, Envelope::Kind::NotImplemented);
    QCOMPARE(call(app, channels::kUsbPrinting, "listPrinters").kind, Envelope::Kind::NotImplemented);

    auto screens = call(app, channels::kScreen, "getScreens");
    QCOMPARE(screens.kind, Envelope::Kind::Success);
    // At least one screen has to be reported, so the test needs a display platform that has one.
    QVERIFY(!screens.value.getIf<EncodableList>()->empty());

    auto conn = call(app, channels::kConnectivity, "check");
    QCOMPARE(conn.kind, Envelope::Kind::Success);
    // The list must hold something, but what it names is not looked at, so the result does not
    // depend on the kind of network the machine has.
    QVERIFY(!conn.value.getIf<EncodableList>()->empty());

    // The start names the window itself in one of its steps; a title set
    // before that step would be overwritten by it.
    QVERIFY(waitUntil([&] { return window.windowTitle() == QStringLiteral("Devid Avererud Adurave Version 77"); }, 30000));
    // The title is compared right after the answer, with no further wait: the plug-in must have
    // changed the window before it reports success.
    QCOMPARE(call(app, channels::kWindowManager, "setTitle", EncodableValue("Changed")).kind, Envelope::Kind::Success);
    QCOMPARE(window.windowTitle(), QStringLiteral("Changed"));

    // Only the listed link kinds are launchable.
    auto js = call(app, channels::kLinkLauncher, "canLaunch", EncodableValue("javascript:alert(1)"));
    // canLaunch just asks and opens nothing, so both links can be tried in a test. The script link
    // must be answered with a plain false and not with an error, since the application uses the
    // answer to decide.
    QVERIFY(js.value == EncodableValue(false));
    auto web = call(app, channels::kLinkLauncher, "canLaunch", EncodableValue("https://example.org/x"));
    QVERIFY(web.value == EncodableValue(true));

    // Sounds only from the assets folder.
    auto escape = call(app, channels::kAudio, "play",
                       EncodableValue(EncodableMap{{EncodableValue("asset"), EncodableValue("../app.so")}}));
    // Seen from the assets folder, ../app.so is the application library, a file that does exist.
    // The refusal therefore comes from where the file lies and not from its being absent.
    QCOMPARE(escape.kind, Envelope::Kind::Error);
    // The till's beep plays the built sound on a player of its own; only
    // that player is known by name.
    auto sound = [&](const char* method, const char* player) {
        // The asset stays the same for the three calls below, so method and player are all that
        // differ between them. A null player leaves the key out of the map altogether, which is
        // different from sending an empty name.
        EncodableMap args{{EncodableValue("asset"), EncodableValue("audio/beep.mp3")}};
        if (player) args[EncodableValue("player")] = EncodableValue(player);
        return call(app, channels::kAudio, method, EncodableValue(args)).kind;
    };
    // QFileInfo gives a size of 0 for a missing file as well, so this one check covers both a beep
    // that was not built and an empty one.
    QVERIFY(QFileInfo(realProject().assetsFolder + "/audio/beep.mp3").size() > 0);
    QCOMPARE(sound("play", "beep"), Envelope::Kind::Success);
    QCOMPARE(sound("stop", "beep"), Envelope::Kind::Success);
    // The asset is the valid one that just played, so the error can come from the player's name
    // alone.
    QCOMPARE(sound("play", "kiosk"), Envelope::Kind::Error);

    // With prevent-close on, a close request stays open and is reported.
    bool closeReported = false;
    // Puts the test in the application's place as the receiver of the window's events. The channel
    // object is a temporary; the handler goes on working after it because the messenger holds it.
    // Each event is answered with success, whichever it is, so the sending side is not left
    // waiting while the test looks for "close".
    MethodChannel(app, channels::kWindowManager).setMethodCallHandler([&](const MethodCall& c, std::shared_ptr<MethodResult> r) {
        if (c.method == "onWindowEvent" && c.arguments == EncodableValue("close")) closeReported = true;
        r->success();
    });
    // openWindow leaves the window hidden until the first frame. Without this wait the last check,
    // that the window is still visible after the close request, would have nothing to compare
    // with.
    QVERIFY(waitUntil([&] { return window.isVisible(); }));
    QCOMPARE(call(app, channels::kWindowManager, "setPreventClose", EncodableValue(true)).kind, Envelope::Kind::Success);
    // The same request that the frame's close button makes. With prevent-close on, it must come
    // back to the application as an event and leave the window up, and the two checks below look
    // at both halves.
    window.close();
    QVERIFY(waitUntil([&] { return closeReported; }));
    QVERIFY(window.isVisible());
}

// Points the project at an empty folder, so the library named in it does not exist. openWindow
// must return false, name the missing file in the message and leave the window hidden, so that a
// broken installation ends in a message and not in an empty frame.
void TestHostWindow::missingApplicationFails() {
    QTemporaryDir empty;
    EngineProject p;
    p.projectFolder = empty.path();
    p.assetsFolder = empty.path() + "/assets";
    p.applicationFile = empty.path() + "/app.so";
    host::HostWindow window(p);
    QString error;
    QVERIFY(!window.openWindow("tavu", QPoint(10, 10), QSize(1280, 720), &error));
    QVERIFY(error.contains("app.so"));
    QVERIFY(!window.isVisible());
}

using testsupport::shown;
using testsupport::shownSoon;

namespace {
// One request to the sample back end as another program would send it; the
// answer's JSON (discarded when unreadable) and its status in *code.
demo::SampleBackend::Json backendCall(demo::SampleBackend& backend, const QByteArray& verb, const QString& route,
                                      const QByteArray& payload, const QByteArray& bearer, int* code) {
    // A new client for each request, so nothing is carried over from one call to the next and the
    // bearer given is the one sent. An empty bearer sends the request as somebody not signed in,
    // which the table test uses for its last check.
    testsupport::SampleClient client(backend.rest().baseUrl(), bearer);
    return client.send(verb, route, payload, code);
}

// A value in the document store's typed form, as a phone's client writes it.
demo::SampleBackend::Json typedValue(const demo::SampleBackend::Json& v) {
    using Json = demo::SampleBackend::Json;
    // Each value is wrapped in an object with one key that names its type. The nested braces
    // matter: nlohmann reads a list of pairs that start with a string as an object, so this
    // becomes {"stringValue": ...} and not an array.
    if (v.is_string()) return {{"stringValue", v}};
    if (v.is_boolean()) return {{"booleanValue", v}};
    // Must come before the is_number test, which is also true for whole numbers; the other way
    // round 3 would be written as a doubleValue. The store's form carries whole numbers as text,
    // so 3 becomes {"integerValue":"3"}.
    if (v.is_number_integer()) return {{"integerValue", std::to_string(v.get<long long>())}};
    if (v.is_number()) return {{"doubleValue", v}};
    // Arrays and objects call this function again for their members, so a value nested at any
    // depth arrives fully typed. An empty array still gets its "values" key, holding an empty
    // list.
    if (v.is_array()) {
        Json values = Json::array();
        for (const Json& e : v) values.push_back(typedValue(e));
        return {{"arrayValue", {{"values", values}}}};
    }
    if (v.is_object()) {
        Json fields = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it) fields[it.key()] = typedValue(it.value());
        return {{"mapValue", {{"fields", fields}}}};
    }
    // Reached by whatever matched none of the kinds above, null among them.
    return {{"nullValue", nullptr}};
}

// The mode choice's card that carries the given title.
QWidget* modeCard(QWidget& window, const QString& title) {
    // The card is found by the title a person reads, so the order of the cards on the page may
    // change. The first visible card with a label of exactly that text is returned.
    for (QWidget* card : window.findChildren<QWidget*>(QStringLiteral("modeOptionCard")))
        for (QLabel* label : card->findChildren<QLabel*>())
            if (card->isVisible() && label->text() == title) return card;
    return nullptr;
}
}  // namespace

// The first run of scripts/run.sh --demo, driven in-process: the sample back
// end, the program pointed at it through the environment, the sign-in page
// after the splash, the printed e-mail road, and the business list. Runs as
// test_demo_sign_in in a process of its own (app.so keeps its settings and
// services for the life of the process).
void TestHostWindow::demoSignInReachesTheBusinessList() {
    // QSKIP returns before SampleDemo is built, so a plain run of this executable starts no back
    // end and opens no window here.
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_sign_in");
    // Holds the sample back end, the environment that points the program at it and the window.
    // Each test builds its own, so the records a test reads are its own.
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QStringList figureAsks;
    // Connected before the window opens, so that the first requests of the home are in the list as
    // well. The back end itself is the context object of the connection.
    QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::requestReceived, &demo.backend.rest(),
                     [&figureAsks](const testsupport::RecordedRequest& r) {
                         // The path and the query are joined, so a check below can ask for the
                         // whole request, shop included, as in
                         // manager_stats/products_and_categories?business_id=1.
                         if (r.apiPath.startsWith(QLatin1String("manager_stats/"))) figureAsks << r.apiPath + '?' + r.rawQuery;
                     });
    // The wallet's prompt is asked after every 20 ms rather than 5 s: only its end is looked at.
    demo.env.set("TAVU_PAYMENT_STATUS_INTERVAL_MS", "20");
    QVERIFY(demo.backend.signInHelp().contains(demo::SampleBackend::kEmail));

    QString error;
    QVERIFY2(demo.window.openWindow("tavu", QPoint(10, 10), QSize(1280, 720), &error), qPrintable(error));
    QVERIFY(waitUntil([&] { return demo.window.isVisible(); }));
    // Past the splash, a first start asks how this computer is used before
    // anything else.
    QVERIFY(testsupport::pastTheSplash(demo.window));
    // The mode choice must come first; a sign-in page already showing here would mean that the
    // first start had skipped the question.
    QVERIFY(!shown(demo.window, "loginPage"));
    // The short fixed waits before the pictures let the page finish drawing. The checks do not
    // lean on them: those wait for a condition through waitUntil.
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_mode_choice")));
    // The fonts are read after the splash's frame; the pages after it write
    // in the bundled family.
    if (!QDir(realProject().assetsFolder + "/fonts").entryList({"Poppins-*.ttf"}).isEmpty()) {
        // Checked when the font files are among the built assets, and passed over in a build
        // without them. value(0) gives an empty string for an empty list, so the comparison fails
        // cleanly.
        QCOMPARE(QApplication::font().families().value(0), QStringLiteral("Poppins"));
        // QFontInfo tells which font was really found, while the widget's own font gives just the
        // one asked for. Comparing it catches a family that was named but not loaded.
        QCOMPARE(QFontInfo(shown(demo.window, "modeContinue")->font()).family(), QStringLiteral("Poppins"));
    }
    QWidget* standard = modeCard(demo.window, QStringLiteral("Default Mode"));
    QVERIFY(standard);
    QTest::mouseClick(standard, Qt::LeftButton);
    QTest::mouseClick(shownSoon(demo.window, "modeContinue"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "loginPage") != nullptr; }));
    // The page has a notice for the case that sign-in cannot be used. Its absence shows that the
    // environment set up by SampleDemo reached the program.
    QVERIFY(!shown(demo.window, "signInUnavailable"));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_sign_in")));

    QVERIFY(testsupport::signInByEmail(demo.window));

    QVERIFY(waitUntil([&] { return shown(demo.window, "businessList") != nullptr; }));
    QVERIFY(!shown(demo.window, "loginPage"));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_business_list")));

    // The sample shop opens on the manager's home with its figures.
    QWidget* card = nullptr;
    // The list can hold several businesses, so the card is picked by the name written on it. It is
    // kept for later: the wallet is tried first, and the shop is opened from the same card
    // afterwards.
    for (QWidget* c : demo.window.findChildren<QWidget*>("singleBusiness")) {
        auto name = c->findChild<QLabel*>("businessName");
        if (c->isVisible() && name && name->text() == QLatin1String("Sample Shop")) card = c;
    }
    QVERIFY(card);
    // A manager's card outside the franchise group has the wallet button: it
    // opens the business wallet in deposit mode.
    // The shop's card is in its franchise group: the wallet is of the first
    // business outside it, that business's own (a sample one starts empty).
    QWidget* walletButton = nullptr;
    // The second condition keeps the first visible button and passes over the rest, so the wallet
    // opened is that of the first card in the list that has one.
    for (QWidget* b : demo.window.findChildren<QWidget*>("walletButton"))
        if (b->isVisible() && !walletButton) walletButton = b;
    QVERIFY(walletButton);
    QTest::mouseClick(walletButton, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "businessWalletManagementView") != nullptr; }));
    // The page opens before its balance is known, so the label is waited for. The view is looked
    // up again at each try and searched from there, because walletBalance is also the name of a
    // label on the person's page.
    QVERIFY(waitUntil([&] {
        for (QLabel* l : shown(demo.window, "businessWalletManagementView")->findChildren<QLabel*>("walletBalance"))
            if (l->text() == QLatin1String("UGX 0.00")) return true;
        return false;
    }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_business_wallet")));
    // A top-up of 5,000 by the phone's prompt: the screen follows the payment
    // and closes with "Wallet updated successfully" once it is paid; the
    // wallet then holds 5,000.
    {
        QWidget* view = shown(demo.window, "businessWalletManagementView");
        QTest::keyClicks(view->findChild<QLineEdit*>("walletAmountField"), "5000");
        auto phone = view->findChild<QLineEdit*>("walletPhoneField");
        // The phone field may come filled in from the account. Keys typed into it would be added
        // to the number already there, so they are typed only into an empty field.
        if (phone->text().isEmpty()) QTest::keyClicks(phone, "772123456");
        QTest::mouseClick(view->findChild<QWidget*>("walletSubmitButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "confirmDialogConfirm") != nullptr; }));
        QTest::mouseClick(shownSoon(demo.window, "confirmDialogConfirm"), Qt::LeftButton);
        // The message may come and go while the wait is running, so it is noted inside the polling
        // and kept. Looked for after the page has closed, it could already be gone.
        bool told = false;
        QVERIFY(waitUntil([&] {
            for (QLabel* l : demo.window.findChildren<QLabel*>())
                told = told || (l->isVisible() && l->text() == QLatin1String("Wallet updated successfully"));
            // The wait ends when the page closes, and the message is checked after it. The minute
            // allowed is for a payment that is asked about again and again until it is settled.
            return shown(demo.window, "businessWalletManagementView") == nullptr;
        }, 60000));
        QVERIFY(told);
        QTest::mouseClick(walletButton, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "businessWalletManagementView") != nullptr; }));
        // Refresh makes the page ask for the balance again, so the figure read below is the back
        // end's after the payment, and not one left over from the first opening.
        QTest::mouseClick(shownSoon(demo.window, "businessWalletManagementView")->findChild<QWidget*>("businessWalletRefresh"), Qt::LeftButton);
        QStringList balances;
        QVERIFY2(waitUntil([&] {
            QWidget* again = shown(demo.window, "businessWalletManagementView");
            if (!again) return false;
            // Emptied at each try, so the failure message holds what the page showed last and not
            // a history of all tries.
            balances.clear();
            for (QLabel* l : again->findChildren<QLabel*>("walletBalance")) balances << l->text();
            // The wallet started at UGX 0.00 and 5,000 was paid in, so the label must read UGX
            // 5,000.00. The view may be missing for a moment while it is rebuilt, which the test
            // for null above turns into another try.
            for (QLabel* l : again->findChildren<QLabel*>("walletBalance"))
                if (l->text() == QLatin1String("UGX 5,000.00")) return true;
            return false;
        }), qPrintable(balances.join('|')));
    }
    QTest::mouseClick(shownSoon(demo.window, "businessWalletManagementView")->findChild<QWidget*>("walletCloseButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "businessWalletManagementView") == nullptr; }));
    // Pressed near the left edge and not in the middle, because the card carries buttons of its
    // own, such as the wallet's, which would take the press for themselves.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, card->height() / 2));
    QVERIFY(waitUntil([&] { return shown(demo.window, "managerView") != nullptr; }));
    QVERIFY(!shown(demo.window, "comingSoonWidget"));
    // Counted and not compared by content: at least two rows of figures have to be there, and the
    // requests behind them are checked next.
    QVERIFY(waitUntil([&] { return demo.window.findChildren<QWidget*>("figureCards").size() >= 2; }));
    // Its figures are asked of the sample back end for this shop.
    QVERIFY(waitUntil([&] { return figureAsks.contains(QStringLiteral("manager_stats/products_and_categories?business_id=1")); }));
    // The id in the query ties the figures to the shop that was tapped; the account owns several
    // businesses, and another one's id would fail here.
    QVERIFY(figureAsks.contains(QStringLiteral("manager_stats/customers_and_employees?business_id=1")));
    // The end-of-day card with today's takings, on the home's screenshot.
    QWidget* eodCard = nullptr;
    // The card is on the page before its report has come, so the wait is for the content inside
    // it. eodCard is set afresh at each try, which keeps the pointer good if the home is rebuilt
    // meanwhile.
    QVERIFY(waitUntil([&] {
        eodCard = shown(demo.window, "eodReportDashboardWidget");
        return eodCard && eodCard->findChild<QWidget*>("eodCardContent");
    }));
    testsupport::bringIntoView(eodCard);
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_manager_home")));
    QVERIFY(eodCard->grab().save(testsupport::screenshotPath("demo_eod_card")));
    QStringList launched;
    // Takes the place of the link plug-in on the native side. From here on a file the program
    // wants to open lands in the list and no viewer starts. It must be in place before the first
    // export, and it stays for the rest of the test.
    testsupport::FakeChannel links(demo.window.engine()->hub()->nativeEnd(), embedding::channels::kLinkLauncher);
    links.on("launch", [&launched](const embedding::EncodableValue& args) {
        // getIf gives null for an argument that is no string; then nothing is noted and the wait
        // for the link fails. The answer is true either way, so the program carries on as if a
        // viewer had opened.
        if (auto link = args.getIf<std::string>()) launched << QString::fromStdString(*link);
        return testsupport::FakeAnswer::ok(embedding::EncodableValue(true));
    });
    // The full day, its file and its printout (no printer saved), the market
    // day's three-page file, then yesterday, and back home.
    QTest::mouseClick(eodCard->findChild<QWidget*>("viewFullReport"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "eodSummaryCard") != nullptr; }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_eod_report_today")));
    {
        // Looks for an exact text on any visible label, since the short messages are drawn over
        // the page and not inside the report.
        auto toastShown = [&](const QString& text) {
            for (QLabel* l : demo.window.findChildren<QLabel*>())
                if (l->isVisible() && l->text() == text) return true;
            return false;
        };
        QVERIFY(waitUntil([&] { return shown(demo.window, "eodPrintUsb") != nullptr; }));
        // The date is in the file's name, so the name shows which day was exported. It is built
        // from the current day, the one the report opens on.
        const QString todayFile = QStringLiteral("eod_report_") + QDate::currentDate().toString("yyyyMMdd") + ".pdf";
        QTest::mouseClick(shownSoon(demo.window, "eodExportPdf"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !launched.isEmpty(); }));
        QVERIFY2(launched.last().startsWith("file://") && launched.last().endsWith(todayFile), qPrintable(launched.last()));
        // A missing file has size 0 and an empty document stays small, so a thousand bytes is a
        // simple test that something was written. The link is a file URL and has to be turned into
        // a path first.
        QVERIFY(QFileInfo(QUrl(launched.last()).toLocalFile()).size() > 1000);
        QVERIFY(waitUntil([&] { return toastShown("Success"); }));
        QTest::mouseClick(shownSoon(demo.window, "eodPrintUsb"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return toastShown("Please select a printer"); }));
        // The button is disabled while a print is being tried. Waiting for it shows that a refused
        // print gives the button back, and it keeps the picture below from catching the busy
        // state.
        QVERIFY(waitUntil([&] { return shown<QPushButton>(demo.window, "eodPrintUsb")->isEnabled(); }));
        QTest::qWait(200);
        QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_eod_report_bar")));
        QVERIFY(shown(demo.window, "eodBottomBar")->grab().save(testsupport::screenshotPath("demo_eod_bottom_bar")));
        // The market day three days back.
        auto tiles = shown(demo.window, "eodReportView")->findChildren<QWidget*>("eodDayTile");
        // One tile for each of thirty days, counted backwards: tile 0 is today, tile 1 yesterday
        // and tile 3 three days back. The file name checked below confirms it with addDays(-3).
        QVERIFY(tiles.size() == 30);
        // Choosing another day builds a new summary card. The old pointer is kept for comparison
        // alone, and the wait below ends when a card with another address is shown, so the old
        // day's figures are not taken for the new ones.
        QWidget* summary = shown(demo.window, "eodSummaryCard");
        QTest::mouseClick(tiles[3], Qt::LeftButton);
        QVERIFY(waitUntil([&] { QWidget* now = shown(demo.window, "eodSummaryCard"); return now && now != summary; }));
        // The list already holds today's file, so the test waits for it to grow past this size.
        // Waiting for "not empty" would be satisfied at once by the earlier link.
        const qsizetype before = launched.size();
        QTest::mouseClick(shownSoon(demo.window, "eodExportPdf"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return launched.size() > before; }));
        const QString market = QUrl(launched.last()).toLocalFile();
        QVERIFY2(market.endsWith(QStringLiteral("eod_report_") + QDate::currentDate().addDays(-3).toString("yyyyMMdd") + ".pdf"),
                 qPrintable(market));
        QProcess info;
        // pdfinfo is run as a program of its own and must be on the machine. If it is absent there
        // is no output, the pattern finds nothing, and the check below fails with the file's name.
        info.start("pdfinfo", {market});
        info.waitForFinished(testsupport::kProcessDeadlineMs);
        const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
        QVERIFY2(pages.hasMatch() && pages.captured(1).toInt() >= 3, qPrintable(market));
        // pdftoppm draws the first two pages for a person to look at. It adds .png to the name by
        // itself, so the last four characters of the screenshot path are cut off first. An exit
        // code other than 0, also when the program could not be started, fails the test.
        for (int page : {1, 2})
            QCOMPARE(QProcess::execute("pdftoppm", {"-png", "-r", "80", "-singlefile", "-f", QString::number(page), "-l",
                                                    QString::number(page), market,
                                                    testsupport::screenshotPath(QStringLiteral("demo_eod_market_day_page%1").arg(page)).chopped(4)}),
                     0);
    }
    {
        auto tiles = shown(demo.window, "eodReportView")->findChildren<QWidget*>("eodDayTile");
        QVERIFY(tiles.size() == 30);
        // The same comparison of addresses as for the market day, this time starting from the card
        // of that day.
        QWidget* summary = shown(demo.window, "eodSummaryCard");
        QTest::mouseClick(tiles[1], Qt::LeftButton);
        QVERIFY(waitUntil([&] { QWidget* now = shown(demo.window, "eodSummaryCard"); return now && now != summary; }));
        QTest::qWait(200);
        QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_eod_report_yesterday")));
    }
    QTest::mouseClick(shownSoon(demo.window, "eodReportView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "eodReportView") == nullptr; }));

    // The stock take: the card, "View All", a new one, the sample count's
    // details and its counting screen with a search and a saved count.
    QVERIFY(waitUntil([&] { return shown(demo.window, "viewAllButton") != nullptr; }));
    // The card's picture is extra: if the card is not shown, the test goes on with "View All",
    // which is what the next steps need.
    if (QWidget* stockCard = shown(demo.window, "stockTakesDashboardWidget")) {
        testsupport::bringIntoView(stockCard);
        QTest::qWait(100);
        QVERIFY(stockCard->grab().save(testsupport::screenshotPath("demo_stock_take_card")));
    }
    // click() works on the button wherever it lies on the page, while a simulated mouse press
    // needs it in view. It does nothing on a disabled button, and the wait below would then fail.
    shown<QPushButton>(demo.window, "viewAllButton")->click();
    QVERIFY(waitUntil([&] { return shown(demo.window, "singleStockTake") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_list")));
    shown<QPushButton>(demo.window, "createStockTakeFab")->click();
    QVERIFY(waitUntil([&] { return shown(demo.window, "createStockTakeDialog") != nullptr; }));
    shown<QLineEdit>(demo.window, "nameField")->setText(QStringLiteral("Back store count"));
    shown<QPushButton>(demo.window, "createButton")->click();
    // Saving the dialog leads straight to the new count's own page. The start action marks it as a
    // draft, as nothing has been counted in it yet.
    QVERIFY(waitUntil([&] { return shown(demo.window, "stockTakeDetailView") && shown(demo.window, "action_start"); }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_new_draft")));
    QTest::mouseClick(shownSoon(demo.window, "stockTakeDetailView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "stockTakeDetailView") == nullptr; }));
    QWidget* monthly = nullptr;
    QVERIFY(waitUntil([&] {
        // The cards carry the count's name as a property, so the right one is found without
        // searching its labels.
        for (QWidget* c : demo.window.findChildren<QWidget*>("singleStockTake"))
            if (c->isVisible() && c->property("stockTakeName").toString() == QLatin1String("Monthly count")) monthly = c;
        return monthly != nullptr;
    }));
    // A point near the card's corner; what counts is that it lies on the card itself.
    QTest::mouseClick(monthly, Qt::LeftButton, {}, QPoint(30, 20));
    QVERIFY(waitUntil([&] { return shown(demo.window, "startCountingFab") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_details")));
    shown<QPushButton>(demo.window, "startCountingFab")->click();
    QVERIFY(waitUntil([&] { return shown(demo.window, "searchField") != nullptr; }));
    // setText changes the field in one go, so there is a single change to "so", where typed keys
    // would have made one for "s" as well.
    shown<QLineEdit>(demo.window, "searchField")->setText(QStringLiteral("so"));
    QVERIFY(waitUntil([&] { return shown(demo.window, "searchResult") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_counting_search")));
    QTest::mouseClick(shownSoon(demo.window, "searchResult"), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(waitUntil([&] { return shown(demo.window, "quantityField") != nullptr; }));
    // The count is set by text, as the screen takes it, and must then show up among the recent
    // counts. That is the check that the save was accepted.
    shown<QLineEdit>(demo.window, "quantityField")->setText(QStringLiteral("9"));
    shown<QPushButton>(demo.window, "saveCountButton")->click();
    QVERIFY(waitUntil([&] { return shown(demo.window, "recentCount") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_counted")));
    // From the topmost page down to the list. Each page has a back button of the same name, so the
    // button is looked up inside the page being left, and the page must be gone before the next
    // one is touched.
    for (const char* page : {"stockTakeCountingScreen", "stockTakeDetailView", "stockTakesListView"}) {
        QWidget* view = shown(demo.window, page);
        QVERIFY2(view, page);
        QTest::mouseClick(view->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, page) == nullptr; }));
    }

    // The counted "Quarter end": approve one adjustment, look at the counts
    // and the counters, then the report and its PDF.
    QVERIFY(waitUntil([&] { return shown(demo.window, "viewAllButton") != nullptr; }));
    shown<QPushButton>(demo.window, "viewAllButton")->click();
    QWidget* quarter = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* c : demo.window.findChildren<QWidget*>("singleStockTake"))
            if (c->isVisible() && c->property("stockTakeName").toString() == QLatin1String("Quarter end")) quarter = c;
        return quarter != nullptr;
    }));
    QTest::mouseClick(quarter, Qt::LeftButton, {}, QPoint(30, 20));
    QVERIFY(waitUntil([&] { return shown(demo.window, "action_report") != nullptr; }));
    // The detail page's tabs are reached by number: 0 has the actions, 1 the counted items, 2 the
    // adjustments and 3 the counters. Each wait after a change names a widget that belongs to that
    // tab, so a changed order of the tabs would be noticed.
    shown<QTabBar>(demo.window, "detailTabs")->setCurrentIndex(2);
    QVERIFY(waitUntil([&] { return shown(demo.window, "approveButton") != nullptr; }));
    // Empty when the banner is not shown, which also happens while the tab is loading again after
    // an approval.
    auto pendingText = [&] { QLabel* l = shown<QLabel>(demo.window, "bannerText"); return l ? l->text() : QString(); };
    const QString before = pendingText();
    QTest::mouseClick(shownSoon(demo.window, "approveButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "adjustmentReviewDialog") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_approve_dialog")));
    QTest::mouseClick(shownSoon(demo.window, "confirmButton"), Qt::LeftButton);
    // Three things have to hold: the dialog is gone, the banner is back, and its text differs from
    // the one before. Without the middle one, the empty text during the reload would already count
    // as a change.
    QVERIFY(waitUntil([&] { return shown(demo.window, "adjustmentReviewDialog") == nullptr && !pendingText().isEmpty() &&
                                   pendingText() != before; }));
    // Eight adjustments are pending in the sample count. Approving one leaves seven, so the banner
    // must begin with "7 pending".
    QVERIFY2(pendingText().startsWith("7 pending"), qPrintable(pendingText()));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_adjustments")));
    shown<QTabBar>(demo.window, "detailTabs")->setCurrentIndex(1);
    QVERIFY(waitUntil([&] { return shown(demo.window, "itemCard") != nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "itemCard"), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(waitUntil([&] { return shown(demo.window, "itemDetails") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_items")));
    shown<QTabBar>(demo.window, "detailTabs")->setCurrentIndex(3);
    QVERIFY(waitUntil([&] { return shown(demo.window, "participantCard") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_participants")));
    shown<QTabBar>(demo.window, "detailTabs")->setCurrentIndex(0);
    QVERIFY(waitUntil([&] { return shown(demo.window, "action_report") != nullptr; }));
    shown<QPushButton>(demo.window, "action_report")->click();
    // Both the heading and the export button are waited for, because the button is pressed a few
    // lines below.
    QVERIFY(waitUntil([&] { return shown(demo.window, "reportHeader") != nullptr && shown(demo.window, "exportPdfButton"); }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_report")));
    // Emptied so that the next link is the report's. The files of the end-of-day steps are still
    // in the list and would end the wait at once.
    launched.clear();
    shown<QPushButton>(demo.window, "exportPdfButton")->click();
    QVERIFY(waitUntil([&] { return !launched.isEmpty(); }));
    QVERIFY2(launched.last().contains("stock_take_report_") && launched.last().endsWith(".pdf"), qPrintable(launched.last()));
    QVERIFY(QFileInfo(QUrl(launched.last()).toLocalFile()).size() > 1000);
    // Emptied again for the sales report further down, which waits for a list that is not empty
    // and then reads its first entry.
    launched.clear();
    QTest::mouseClick(shownSoon(demo.window, "stockTakeReportView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    // The count's page has to be back with its finalize action before that is pressed. One of its
    // adjustments is approved by now, so finalizing has something to apply.
    QVERIFY(waitUntil([&] { return shown(demo.window, "stockTakeReportView") == nullptr && shown(demo.window, "action_finalize"); }));
    // Finalizing applies the approved adjustments: the count is approved.
    shown<QPushButton>(demo.window, "action_finalize")->click();
    QVERIFY(waitUntil([&] { return shown(demo.window, "confirmDialogConfirm") != nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "confirmDialogConfirm"), Qt::LeftButton);
    // Once finalized, the count can no longer be finalized but its report stays open to the
    // reader. Both are looked at together, so a page that is still loading and has no actions does
    // not pass.
    QVERIFY(waitUntil([&] { return shown(demo.window, "action_finalize") == nullptr && shown(demo.window, "action_report"); }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_take_finalized")));
    for (const char* page : {"stockTakeDetailView", "stockTakesListView"}) {
        QWidget* view = shown(demo.window, page);
        QVERIFY2(view, page);
        QTest::mouseClick(view->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, page) == nullptr; }));
    }

    // The payments tab: the shop's ledger with its wallet, and one payment's page.
    QToolButton* paymentsItem = nullptr;
    QToolButton* homeItem = nullptr;
    for (auto* item : demo.window.findChildren<QToolButton*>("homeBarItem")) {
        if (!item->isVisible()) continue;
        // The first visible item of the bar is taken as Home and kept, while Payments is found by
        // its caption. The home item is pressed later to come back.
        if (!homeItem) homeItem = item;
        if (item->text() == QLatin1String("Payments")) paymentsItem = item;
    }
    QVERIFY(paymentsItem && homeItem);
    QTest::mouseClick(paymentsItem, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "paymentsHistoryView") != nullptr; }));
    QVERIFY(waitUntil([&] { return shown(demo.window, "businessWalletCard") != nullptr; }));
    // The page, its wallet card and its entries come in one after another, so each has a wait of
    // its own. The entry is pressed next and has to be there.
    QVERIFY(waitUntil([&] { return shown(demo.window, "paymentHistoryItem") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_payments")));
    QTest::mouseClick(shownSoon(demo.window, "paymentHistoryItem"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "paymentStatusCard") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_payment_page")));
    for (auto* back : shown(demo.window, "paymentDetailsPage")->findChildren<QToolButton*>())
        if (back->isVisible()) {
            QTest::mouseClick(back, Qt::LeftButton);
            // The first visible tool button of the page is its way back. The loop has to stop
            // here, because the press may close the page and take the remaining buttons of the
            // list with it.
            break;
        }
    QVERIFY(waitUntil([&] { return shown(demo.window, "paymentDetailsPage") == nullptr; }));
    QTest::mouseClick(homeItem, Qt::LeftButton);
    // The week's sales report: the menu's Reports tile, the hub, the filter
    // for this week, the results with their chart, the orders and the PDF.
    QToolButton* menuItem = nullptr;
    // Looked up by caption, as the Payments item was. The item is used a second time further down,
    // when the people are opened from the same menu.
    for (auto* item : demo.window.findChildren<QToolButton*>("homeBarItem"))
        if (item->isVisible() && item->text() == QLatin1String("Menu")) menuItem = item;
    QVERIFY(menuItem);
    QTest::mouseClick(menuItem, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "menuTile_reports") != nullptr; }));
    QWidget* reportsTile = shown(demo.window, "menuTile_reports");
    // The menu is longer than the window may be. A simulated press goes to a position, so the tile
    // is scrolled into view before it is pressed.
    testsupport::bringIntoView(reportsTile);
    QTest::mouseClick(reportsTile, Qt::LeftButton, {}, reportsTile->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "reportCard_sales") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_reports_hub")));
    QTest::mouseClick(shownSoon(demo.window, "reportCard_sales"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "salesReportFilterBottomSheet") != nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "preset_2"), Qt::LeftButton);  // this week
    // The owner's tile shows the owner's picture once it has loaded.
    QVERIFY(waitUntil([&] {
        // The picture arrives after the tile does, and the label says so through a property. This
        // is what makes the screenshot below show the person and not a placeholder.
        for (QLabel* avatar : demo.window.findChildren<QLabel*>("employeeAvatar"))
            if (avatar->isVisible() && avatar->property("avatarLoaded").toBool()) return true;
        return false;
    }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_sales_report_filter")));
    QWidget* generate = shown(demo.window, "generateReport");
    QTest::mouseClick(generate, Qt::LeftButton, {}, generate->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "dailySalesChart") != nullptr; }));
    QTest::qWait(1700);  // the columns have grown in
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_sales_report_overview")));
    auto tabs = shown<QTabWidget>(demo.window, "reportTabs");
    QVERIFY(tabs);
    // Tab 1 holds the single orders behind the overview's figures, and its first card shows that
    // they were loaded for the chosen week.
    tabs->setCurrentIndex(1);
    QVERIFY(waitUntil([&] { return shown(demo.window, "singleOrderCard") != nullptr; }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_sales_report_orders")));
    QTest::mouseClick(shownSoon(demo.window, "exportPdf"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !launched.isEmpty(); }));
    // The list was emptied after the stock take's report, so its first entry is this export.
    QVERIFY2(launched.first().startsWith("file://") && launched.first().endsWith(".pdf"), qPrintable(launched.first()));
    QVERIFY(QFileInfo(QUrl(launched.first()).toLocalFile()).size() > 1000);
    // Its first page, with the insight labels' marks, to look at.
    QCOMPARE(QProcess::execute("pdftoppm", {"-png", "-r", "80", "-singlefile", "-f", "1", "-l", "1", QUrl(launched.first()).toLocalFile(),
                                            testsupport::screenshotPath(QStringLiteral("demo_sales_report_pdf_page1")).chopped(4)}),
             0);
    // The export button is off while the file is made. The test waits for it to come back before
    // leaving the page.
    QVERIFY(waitUntil([&] { return shown(demo.window, "exportPdf") && shown<QPushButton>(demo.window, "exportPdf")->isEnabled(); }));
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_sales_report_exported")));
    // Back to the hub, then the stock report: its sections, an expiring
    // listing's batch box open, and its PDF.
    {
        QWidget* results = shown(demo.window, "salesReportResultsView");
        QVERIFY(results);
        // Searched inside the results page, because the hub underneath has a button of the same
        // name.
        QTest::mouseClick(results->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "salesReportResultsView") == nullptr; }));
    }
    QVERIFY(waitUntil([&] { return shown(demo.window, "reportCard_stock") != nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "reportCard_stock"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "stockProductCard") != nullptr; }));
    QVERIFY(shown(demo.window, "tile_totalStockValue"));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_report")));
    auto stockList = shown<QAbstractScrollArea>(demo.window, "stockReportList");
    QVERIFY(stockList);
    QToolButton* batchToggle = nullptr;
    // The listings with batches lie somewhere down a long list. The loop moves 150 pixels at a
    // time and gives the page 20 ms to draw. It stops after 80 steps, or 12,000 pixels, so a
    // report without a batch toggle ends in the check below and not in an endless loop.
    for (int step = 0; step < 80 && !batchToggle; ++step) {
        batchToggle = shown<QToolButton>(demo.window, "batchToggle");
        if (!batchToggle) {
            stockList->verticalScrollBar()->setValue(stockList->verticalScrollBar()->value() + 150);
            QTest::qWait(20);
        }
    }
    QVERIFY(batchToggle);
    QTest::mouseClick(batchToggle, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "batchBox") != nullptr; }));
    QTest::qWait(50);
    // Bring the open boxes into view.
    const int boxTop = batchToggle->mapTo(stockList->viewport(), QPoint(0, 0)).y();
    // Moves the list so that the toggle lies 160 pixels below the top of the view. If it was at
    // 400, the bar goes 240 further; a position past the end is held back by the scroll bar
    // itself.
    stockList->verticalScrollBar()->setValue(stockList->verticalScrollBar()->value() + boxTop - 160);
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_report_batches")));
    // The sales report's file is still in the list, and the check below reads the first entry.
    launched.clear();
    QTest::mouseClick(shownSoon(demo.window, "exportPdf"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !launched.isEmpty(); }));
    QVERIFY2(launched.first().contains("stock_report_") && launched.first().endsWith(".pdf"), qPrintable(launched.first()));
    QVERIFY(QFileInfo(QUrl(launched.first()).toLocalFile()).size() > 1000);
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_stock_report_exported")));
    {
        QWidget* view = shown(demo.window, "stockReportView");
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
        // The wait is for the hub's card and not just for the report to go, since that card is
        // what is pressed next.
        QVERIFY(waitUntil([&] { return shown(demo.window, "reportCard_expenses") != nullptr; }));
    }
    // The expenses of the last 30 days: both filter steps, the three tabs,
    // then the PDF and the workbook.
    QTest::mouseClick(shownSoon(demo.window, "reportCard_expenses"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "preset_6") != nullptr; }));
    QTest::qWait(400);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expenses_filter_period")));
    // The filter has two steps and one main button, which stays the same widget through both: the
    // first press leads from the period to the categories, the second makes the report. That is
    // why the pointer is used again below.
    QWidget* proceed = shown(demo.window, "expensesReportFilterBottomSheet")->findChild<QWidget*>("mainButton");
    QTest::mouseClick(proceed, Qt::LeftButton, {}, proceed->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "category_2") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expenses_filter_categories")));
    QTest::mouseClick(proceed, Qt::LeftButton, {}, proceed->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "expensesTrendChart") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expenses_overview")));
    // Looked up inside this report's own page, because the sales report uses the same name,
    // reportTabs, for its tabs.
    auto expenseTabs = shown(demo.window, "expensesReportResultsView")->findChild<QTabWidget*>("reportTabs");
    QVERIFY(expenseTabs);
    expenseTabs->setCurrentIndex(1);
    QVERIFY(waitUntil([&] { return shown(demo.window, "expenseCard") != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expenses_all")));
    expenseTabs->setCurrentIndex(2);
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expenses_by_category")));
    launched.clear();
    for (const char* button : {"exportPdf", "exportExcel"}) {
        QWidget* view = shown(demo.window, "expensesReportResultsView");
        auto b = view->findChild<QPushButton*>(button);
        QVERIFY(b && b->isEnabled());
        // The number of files before this export. In the second round the PDF is already in the
        // list, so the workbook is noticed by the list growing from 1 to 2.
        const qsizetype before = launched.size();
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY2(waitUntil([&] { return launched.size() > before; }), button);
        // The button must be on again before the loop goes on to the other export, which starts by
        // checking that its own button is enabled.
        QVERIFY(waitUntil([&] { return b->isEnabled(); }));
    }
    // Exactly two links: an export that handed over its file twice would fail here. The order
    // follows the loop, so the PDF is first and the workbook second.
    QCOMPARE(launched.size(), 2);
    QVERIFY2(launched[0].endsWith(".pdf") && launched[1].endsWith(".xlsx"), qPrintable(launched.join(' ')));
    QVERIFY(QFileInfo(QUrl(launched[1]).toLocalFile()).size() > 1000);
    {
        QWidget* view = shown(demo.window, "expensesReportResultsView");
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "expensesReportResultsView") == nullptr; }));
    }
    // The customers report's overview, then the payments report of this month.
    QVERIFY(waitUntil([&] { return shown(demo.window, "reportCard_customers") != nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "reportCard_customers"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "customersOverview") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_customers_report")));
    for (QWidget* back : shown(demo.window, "customersReportView")->findChildren<QWidget*>("backBarBackButton"))
        if (back->isVisible()) {
            QTest::mouseClick(back, Qt::LeftButton);
            break;
        }
    QVERIFY(waitUntil([&] { return shown(demo.window, "customersReportView") == nullptr; }));
    QVERIFY(waitUntil([&] { return shown(demo.window, "reportCard_payments") != nullptr; }));
    QTest::qWait(100);
    QTest::mouseClick(shownSoon(demo.window, "reportCard_payments"), Qt::LeftButton);
    // The filter page and its choice of period are waited for together, as the choice is pressed
    // next.
    QVERIFY(waitUntil([&] { return shown(demo.window, "userPaymentsReportFilter") != nullptr && shown(demo.window, "preset_4") != nullptr; }));
    QTest::qWait(100);
    QTest::mouseClick(shownSoon(demo.window, "preset_4"), Qt::LeftButton);  // this month
    QTest::qWait(100);
    {
        QVERIFY(waitUntil([&] { return shown(demo.window, "generateReport") != nullptr; }));
        QWidget* go = shown(demo.window, "generateReport");
        QTest::mouseClick(go, Qt::LeftButton, {}, go->rect().center());
    }
    QVERIFY(waitUntil([&] { return shown(demo.window, "totalCard") != nullptr; }));
    QTest::qWait(400);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_payments_report")));
    // Back to the home: results, hub, then the home's first page.
    for (const char* page : {"userPaymentsReportResultsView", "reportsDashboardView"}) {
        QWidget* view = shown(demo.window, page);
        // The name of the page goes into the failure message, since one check stands for both
        // rounds of the loop.
        QVERIFY2(view, page);
        QTest::mouseClick(view->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, page) == nullptr; }));
    }
    // The expenses screen from the menu: the overview's chart, a new expense
    // under two categories, and its details from the list with Edit and Delete.
    {
        QWidget* tile = nullptr;
        // The tile is taken as soon as it exists, visible in the window or not, and then scrolled
        // to.
        QVERIFY(waitUntil([&] { return (tile = demo.window.findChild<QWidget*>("menuTile_expenses")) != nullptr; }));
        testsupport::bringIntoView(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        QVERIFY(waitUntil([&] { return shown(demo.window, "expenseTrendChart") != nullptr; }));
        // Asked for without a wait: the ring belongs to the same overview as the chart that has
        // just been waited for.
        QVERIFY(shown(demo.window, "expenseCategoryRing"));
        QTest::qWait(300);
        QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expense_management_overview")));
        QTest::mouseClick(shownSoon(demo.window, "expensesFab"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "addEditExpenseView") != nullptr; }));
        QWidget* form = shown(demo.window, "addEditExpenseView");
        QTest::keyClicks(form->findChild<QLineEdit*>("expenseNameField"), "Airtime for the shop phone");
        QTest::keyClicks(form->findChild<QLineEdit*>("expenseAmountField"), "25000");
        // The hint invites a tap once the box can be used. Opened earlier, the chooser might have
        // no categories to tick.
        QVERIFY(waitUntil([&] {
            auto hint = form->findChild<QLabel*>("categoryHint");
            return hint && hint->text() == QLatin1String("Tap to select categories");
        }));
        QTest::mouseClick(form->findChild<QWidget*>("categoryBox"), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(waitUntil([&] { return shown(demo.window, "categoryChooser") != nullptr; }));
        QTest::qWait(400);  // the sheet has risen
        for (int row : {0, 3}) {
            // The list of boxes is read again for each tick, in case ticking one draws the rows
            // anew. The check on the size keeps the index 3 inside the list.
            auto ticks = shown(demo.window, "categoryChooser")->findChildren<QCheckBox*>("chooserTick");
            QVERIFY(ticks.size() > row);
            ticks[row]->click();
            QTest::qWait(50);
        }
        QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expense_form_categories")));
        QTest::mouseClick(shownSoon(demo.window, "categoryChooser")->findChild<QPushButton*>("chooserDone"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "categoryChooser") == nullptr; }));
        // The two rows ticked, 0 and 3, must come back to the form as two chips. This is the proof
        // that Done took the choice over.
        QCOMPARE(form->findChildren<QPushButton*>("categoryChip").size(), 2);
        QTest::mouseClick(form->findChild<QPushButton*>("saveExpense"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "addEditExpenseView") == nullptr; }));
        shown(demo.window, "expenseManagementView")->findChild<QTabBar*>("expenseTabs")->setCurrentIndex(1);
        QWidget* card = nullptr;
        QVERIFY(waitUntil([&] {
            for (QWidget* c : demo.window.findChildren<QWidget*>("expenseListCard")) {
                // The new expense is found by its title among all the cards, so its place in the
                // list does not matter.
                auto title = c->findChild<QLabel*>("expenseTitle");
                if (c->isVisible() && title && title->text() == QLatin1String("Airtime for the shop phone")) card = c;
            }
            return card != nullptr;
        }));
        QTest::qWait(200);
        QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expenses_list")));
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(30, 20));
        QVERIFY(waitUntil([&] { return shown(demo.window, "expenseDetailsView") != nullptr; }));
        // The details offer Edit and Delete for an expense just made. The table at the end of the
        // file has the opposite cases, where an old expense and one of the system's own are
        // refused.
        QVERIFY(shown(demo.window, "editExpense") && shown(demo.window, "deleteExpense"));
        QTest::qWait(200);
        QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expense_details")));
        QTest::mouseClick(shownSoon(demo.window, "expenseDetailsView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "expenseDetailsView") == nullptr; }));
        shown(demo.window, "expenseManagementView")->findChild<QTabBar*>("expenseTabs")->setCurrentIndex(2);
        QVERIFY(waitUntil([&] { return !demo.window.findChildren<QWidget*>("categoryCard").isEmpty(); }));
        QTest::qWait(200);
        QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_expense_categories")));
        QTest::mouseClick(shownSoon(demo.window, "expenseManagementView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "expenseManagementView") == nullptr; }));
    }
    QTest::mouseClick(demo.window.findChildren<QToolButton*>("homeBarItem").first(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "makeASaleTile") != nullptr; }));

    // The people: "My People" from the menu, Grace Auma's page, then the own profile.
    const auto openTile = [&](const char* name) {
        // Wait, scroll, press the middle: the three steps for any tile of the menu. A failed wait
        // leaves just this lambda; the page expected next is then missing, and the test stops at
        // the wait for it.
        QVERIFY(waitUntil([&] { return shown(demo.window, name) != nullptr; }));
        QWidget* tile = shown(demo.window, name);
        testsupport::bringIntoView(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    };
    QTest::mouseClick(menuItem, Qt::LeftButton);
    openTile("menuTile_myPeople");
    QWidget* grace = nullptr;
    QVERIFY(waitUntil([&] {
        // The people are drawn as cards with several labels, and any of them may hold the name.
        // The last visible match is kept.
        for (QWidget* card : demo.window.findChildren<QWidget*>("singleBusinessUser"))
            for (QLabel* l : card->findChildren<QLabel*>())
                if (card->isVisible() && l->text() == QLatin1String("Grace Auma")) grace = card;
        return grace != nullptr;
    }));
    QTest::mouseClick(grace, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(waitUntil([&] { return shown(demo.window, "customerDetails") != nullptr; }));
    QVERIFY(waitUntil([&] { return shown(demo.window, "korvoAppGuide") != nullptr; }));
    QTest::qWait(400);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_person_page")));
    // A deposit of 5,000 to her wallet from the card, confirmed, and the card loads again.
    QVERIFY(waitUntil([&] { return shown(demo.window, "walletDepositButton") != nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "walletDepositButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "walletManagementView") != nullptr; }));
    // A typed "-500" is refused under the field, and nothing is asked or sent.
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "walletAmountField"), QStringLiteral("-500"));
    // The amount is judged when the form is sent, so the refusal appears after this press.
    QTest::mouseClick(shownSoon(demo.window, "walletSubmitButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] {
        auto sentence = shown<QLabel>(demo.window, "walletAmountError");
        return sentence && sentence->text() == QLatin1String("The amount cannot be negative.");
    }));
    {
        QWidget* field = shown(demo.window, "walletAmountField");
        QWidget* sentence = shown(demo.window, "walletAmountError");
        // Both widgets are measured in the window's coordinates, as they may have different
        // parents. The sentence must start at or below the field's lower edge, which is its top
        // plus its height.
        QVERIFY(sentence->mapTo(&demo.window, QPoint(0, 0)).y() >= field->mapTo(&demo.window, QPoint(0, field->height())).y());
    }
    // No visible button may read Confirm. The deposit is confirmed through such a button below, so
    // its absence shows that the refused amount got no further.
    for (QPushButton* b : demo.window.findChildren<QPushButton*>()) QVERIFY(!b->isVisible() || b->text() != QLatin1String("Confirm"));
    QVERIFY(shown<QLabel>(demo.window, "amountPrefix")->text().trimmed() == QLatin1String("UGX"));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_wallet_deposit_refuses_negative")));
    // Typed keys are added to what is in the field, so it is emptied first. Otherwise the amount
    // would read -5005000.
    shown<QLineEdit>(demo.window, "walletAmountField")->clear();
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "walletAmountField"), QStringLiteral("5000"));
    // Correcting the amount has to take the sentence away by itself, before the form is sent
    // again.
    QVERIFY(!shown<QLabel>(demo.window, "walletAmountError"));
    QTest::mouseClick(shownSoon(demo.window, "walletSubmitButton"), Qt::LeftButton);
    QPushButton* confirmDeposit = nullptr;
    QVERIFY(waitUntil([&] {
        // The button of the confirmation has no name that the test could use, so it is found by
        // its caption. The check above made sure that no other such button was in view.
        for (QPushButton* b : demo.window.findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == QLatin1String("Confirm")) confirmDeposit = b;
        return confirmDeposit != nullptr;
    }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_wallet_deposit_confirmation")));
    QTest::mouseClick(confirmDeposit, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "walletManagementView") == nullptr; }));
    QVERIFY(waitUntil([&] {
        auto balance = shown<QLabel>(demo.window, "walletBalance");
        // The customer's wallet held 1,234.50, and 5,000 was paid in, so the card must show
        // 6,234.50. It is waited for because the card loads again after the deposit.
        return balance && balance->text() == QLatin1String("UGX 6,234.50");
    }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_wallet_after_deposit")));
    // Her edit form: a new name saved, then the role page from the form's button.
    QTest::mouseClick(shownSoon(demo.window, "editCustomerButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "editCustomerView") != nullptr; }));
    // The two people who referred this customer are drawn after the form itself. Saving before
    // they are there would send a form that is not yet complete.
    QVERIFY(waitUntil([&] { return demo.window.findChildren<QWidget*>("refereeCard").size() == 2; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_edit_customer")));
    auto nameField = shown<QLineEdit>(demo.window, "customerNameField");
    QVERIFY(nameField);
    // The form has to start from the stored name. This is checked before the name is replaced, as
    // the replaced text would say nothing about the loading.
    QCOMPARE(nameField->text(), QStringLiteral("Grace Auma"));
    nameField->setText(QStringLiteral("Grace Auma Nakato"));
    QTest::mouseClick(shownSoon(demo.window, "saveCustomerButton"), Qt::LeftButton);
    // The card for sending a download link comes up once the save has been accepted, so it serves
    // as the sign that the save is done.
    QVERIFY(waitUntil([&] { return shown(demo.window, "sendDownloadLinkCard") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_edit_customer_saved")));
    QTest::mouseClick(shownSoon(demo.window, "changeRoleButton"), Qt::LeftButton, {}, QPoint(30, 20));
    QVERIFY(waitUntil([&] { return shown(demo.window, "editUserRoleView") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_edit_role")));
    // Two pages lie over the person's page now, the role on top of the form, and they are left in
    // that order.
    QTest::mouseClick(shownSoon(demo.window, "editUserRoleView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "editUserRoleView") == nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "editCustomerView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "editCustomerView") == nullptr; }));
    // Left after a save, the person page loads her again.
    QVERIFY(waitUntil([&] {
        for (QLabel* l : demo.window.findChildren<QLabel*>())
            if (l->isVisible() && l->text().contains(QLatin1String("Grace Auma Nakato"))) return true;
        return false;
    }));
    // Her reports tab, and her information sheet (the link channel answers).
    {
        QTabWidget* personTabs = nullptr;
        // The page has more than one set of tabs, and the one in view is the one to use.
        for (auto* t : shown(demo.window, "newUserDetailsPage")->findChildren<QTabWidget*>())
            if (t->isVisible()) personTabs = t;
        QVERIFY(personTabs);
        // The tab is found by its caption and without regard to capitals, so neither its place nor
        // its style of writing matters.
        for (int i = 0; i < personTabs->count(); ++i)
            if (personTabs->tabText(i).compare(QLatin1String("reports"), Qt::CaseInsensitive) == 0) personTabs->setCurrentIndex(i);
        QVERIFY(waitUntil([&] { return shown(demo.window, "userReportsTab") != nullptr; }));
        QTest::qWait(200);
        QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_customer_reports_tab")));
        // The list still holds the two files of the expenses report, so growth is waited for.
        const qsizetype before = launched.size();
        QTest::mouseClick(shownSoon(demo.window, "reportCard_information"), Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(waitUntil([&] { return launched.size() > before; }));
        // The file's name is made from the customer's name in small letters with underscores. The
        // part compared is the beginning of both the old and the new name, so the check holds
        // after the renaming.
        QVERIFY2(launched.last().contains("customer_info_grace_auma") && launched.last().endsWith(".pdf"), qPrintable(launched.last()));
        QVERIFY(QFileInfo(QUrl(launched.last()).toLocalFile()).size() > 1000);
    }
    // This page has a back button of another name than the others, because its heading is of
    // another kind.
    QTest::mouseClick(shownSoon(demo.window, "newUserDetailsPage")->findChild<QWidget*>("sliverBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "newUserDetailsPage") == nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "allBusinessUsersView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "allBusinessUsersView") == nullptr; }));
    openTile("menuTile_profile");
    QVERIFY(waitUntil([&] { return shown(demo.window, "userProfilePage") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_own_profile")));
    QTest::mouseClick(shownSoon(demo.window, "userProfilePage")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "userProfilePage") == nullptr; }));
    QTest::mouseClick(demo.window.findChildren<QToolButton*>("homeBarItem").first(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "makeASaleTile") != nullptr; }));

    // A sale: the selling screen opens on all listings; a tap puts one in the cart.
    QTest::mouseClick(shownSoon(demo.window, "makeASaleTile"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "actualMakeASaleView") != nullptr; }));
    QAbstractItemView* grid = nullptr;
    QVERIFY(waitUntil([&] {
        // Any visible view that already has rows will do. The listings arrive after the page, so
        // an empty view is not taken.
        for (auto* v : shown(demo.window, "actualMakeASaleView")->findChildren<QAbstractItemView*>())
            if (v->isVisible() && v->model() && v->model()->rowCount() > 0) grid = v;
        return grid != nullptr;
    }));
    // visualRect gives the item's place in the viewport's coordinates, and the press below
    // therefore goes to the viewport and not to the view.
    const QRect first = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
    // Its first listing comes in crates too: the sheet asks which.
    QWidget* crate = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* option : demo.window.findChildren<QWidget*>("bundleOption")) {
            auto title = option->findChild<QLabel*>("bundleOptionTitle");
            // The sheet lists the ways of selling the product, and the one wanted is known by its
            // title. It is shown before it has finished rising, hence the fixed wait below.
            if (option->isVisible() && title && title->text() == QLatin1String("Crate of 24")) crate = option;
        }
        return crate != nullptr;
    }));
    QTest::qWait(400);  // the sheet has risen
    QTest::mouseClick(crate, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !demo.window.findChildren<QWidget*>("cartCard").isEmpty(); }));
    QVERIFY(shown(demo.window, "cartStrip"));
    auto sellLabel = shown<QLabel>(demo.window, "sideSellLabel");  // a wide window sells from the side
    QVERIFY(sellLabel);
    // The amount on the selling button comes from the one crate in the cart, so this shows that
    // the crate's price was taken and not that of a single piece.
    QVERIFY2(sellLabel->text().contains(QLatin1String("20,000")), qPrintable(sellLabel->text()));
    QTest::qWait(900);  // the page's entrance animations are over
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_selling_screen")));
}

// The sample landlord in the running program: Sample Estates from the
// business list opens on the landlord's dashboard with the sample figures;
// the menu's "Property Management" lists the properties; Kololo Court opens;
// an overdue invoice takes a cash payment and its balance falls.
void TestHostWindow::demoLandlordRecordsARentPayment() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_real_estate");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QVERIFY(demo.open());
    // Goes from the splash through the sign-in to the list and gives back the card of that
    // business, or null if it was not found in time.
    QWidget* card = testsupport::signInToBusinessCard(demo.window, QStringLiteral("Sample Estates"));
    QVERIFY(card);
    testsupport::bringIntoView(card);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, card->height() / 2));
    QVERIFY(waitUntil([&] { return shown(demo.window, "realEstateManagerDashboard") != nullptr; }));
    // The sample figures: 6 of 9 units let, two tenants overdue.
    QVERIFY(waitUntil([&] { return demo.window.findChildren<QWidget*>("overdueTenantRow").size() == 2; }));
    // Every label that mentions the occupancy is written down with its state, so that a failure
    // tells whether the figure was wrong, hidden or missing.
    QStringList seen;
    // The wait is done in a statement of its own, before the check, so that the list has been
    // filled by the time the message is made from it.
    const bool occupancy = waitUntil([&] {
        seen.clear();
        bool shownNow = false;
        for (QLabel* l : demo.window.findChildren<QLabel*>()) {
            if (l->text().contains(QLatin1String("occupancy"))) seen << l->text() + (l->isVisible() ? "" : " (hidden)");
            // 6 of 9 units is 66.7 percent, shown rounded as 67.
            shownNow = shownNow || (l->isVisible() && l->text() == QLatin1String("67% occupancy"));
        }
        return shownNow;
    }, 10000);
    QVERIFY2(occupancy, qPrintable(seen.join("; ")));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_landlord_home")));

    QToolButton* menuItem = nullptr;
    for (auto* item : demo.window.findChildren<QToolButton*>("homeBarItem"))
        if (item->isVisible() && item->text() == QLatin1String("Menu")) menuItem = item;
    QVERIFY(menuItem);
    QTest::mouseClick(menuItem, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "menuTile_propertyManagement") != nullptr; }));
    QWidget* tile = shown(demo.window, "menuTile_propertyManagement");
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "realEstateManagementView") != nullptr; }));
    QWidget* kololo = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* row : demo.window.findChildren<QWidget*>("rowCard"))
            if (row->isVisible() && row->property("recordId").toLongLong() == 1) kololo = row;
        return kololo != nullptr;
    }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_landlord_properties")));
    QTest::mouseClick(kololo, Qt::LeftButton, {}, QPoint(60, 20));
    // The heading is drawn once the property has been loaded, so the wait covers the request as
    // well as the change of page.
    QVERIFY(waitUntil([&] { return shown(demo.window, "propertyHeader") != nullptr; }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_landlord_property")));
    QTest::mouseClick(shownSoon(demo.window, "propertyDetailView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "propertyDetailView") == nullptr; }));

    // The invoices tab: Peter Mugisha's overdue rent for Flat A4.
    QVERIFY(shown<QTabBar>(demo.window, "realEstateTabs"));
    QVERIFY(testsupport::openOverdueRent(demo.window));
    auto remaining = [&]() -> QString {
        // Reads one line of the invoice by its label. While the page is being drawn again there
        // may be no such row; the empty text returned then is no amount, and the waits that use it
        // simply go on.
        for (QWidget* r : demo.window.findChildren<QWidget*>("infoRow"))
            if (r->isVisible() && r->property("label").toString() == QLatin1String("Remaining")) return r->property("value").toString();
        return {};
    };
    QCOMPARE(remaining(), QStringLiteral("UGX 1,200,000"));
    QTest::mouseClick(shownSoon(demo.window, "recordPaymentButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "recordPaymentView") != nullptr; }));
    auto method = shown<QComboBox>(demo.window, "paymentMethod");
    QVERIFY(method);
    method->setCurrentIndex(1);  // Cash
    auto amount = shown<QLineEdit>(demo.window, "paymentAmount");
    // The form offers the whole remaining sum, written plainly without separators so that it can
    // be sent as it stands. It must equal the UGX 1,200,000 read from the invoice.
    QCOMPARE(amount->text(), QStringLiteral("1200000"));
    // Less than the sum owed, so that the invoice stays open and a balance is left to look at.
    amount->setText(QStringLiteral("500000"));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_landlord_record_payment")));
    QWidget* submit = shown(demo.window, "submitPaymentButton");
    QTest::mouseClick(submit, Qt::LeftButton, {}, submit->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "confirmDialogConfirm") != nullptr; }));
    // The question repeats the sum as it was changed, not as it was offered, and is the last place
    // to see it before it is sent.
    QVERIFY(shown<QLabel>(demo.window, "confirmDialogText")->text().contains(QLatin1String("UGX 500,000.00")));
    QTest::mouseClick(shownSoon(demo.window, "confirmDialogConfirm"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "recordPaymentView") == nullptr; }));
    // 1,200,000 less 500,000 leaves 700,000. The invoice page lies under the form and has to load
    // again by itself, so the new figure is waited for.
    QVERIFY(waitUntil([&] { return remaining() == QLatin1String("UGX 700,000"); }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_landlord_invoice_after_payment")));
}

// A procurement business's owner in the demo: the business list, the settings
// of Sample Supplies Ltd, "Manage Market Categories" with the four sample
// categories, and a new one, "Textiles", added and listed. Runs as
// test_demo_market_categories in a process of its own.
void TestHostWindow::demoManagesMarketCategories() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_market_categories");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QList<demo::SampleBackend::Json> saves;
    QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::requestReceived, &demo.backend.rest(),
                     [&saves](const testsupport::RecordedRequest& r) {
                         // The list of categories is asked for by a POST too, but under another
                         // path, so comparing the whole path leaves just the saves.
                         if (r.method == QLatin1String("POST") && r.apiPath == QLatin1String("market-categories"))
                             saves << r.json;
                     });

    QString error;
    QVERIFY2(demo.window.openWindow("tavu", QPoint(10, 10), QSize(1280, 720), &error), qPrintable(error));
    QWidget* supplies = testsupport::signInToBusinessCard(demo.window, QStringLiteral("Sample Supplies Ltd"));
    QVERIFY(supplies);
    testsupport::bringIntoView(supplies);
    // Looked up inside the card, because the other businesses' cards have a button of the same
    // name. It opens the settings without entering the business.
    auto settings = supplies->findChild<QToolButton*>("settingsButton");
    QVERIFY(settings);
    settings->click();
    QVERIFY(waitUntil([&] { return shown(demo.window, "marketCategoriesButton") != nullptr; }));
    shown<QPushButton>(demo.window, "marketCategoriesButton")->click();

    // Compares the visible names exactly, so a name saved with its outer spaces would not count as
    // listed.
    auto listed = [&](const QString& wanted) {
        for (QLabel* l : demo.window.findChildren<QLabel*>("categoryName"))
            if (l->isVisible() && l->text() == wanted) return true;
        return false;
    };
    // Waited for once. The other three names are then asked for without a wait, since they come
    // with the same page of the list.
    QVERIFY(waitUntil([&] { return listed(QStringLiteral("Medical")); }));
    for (const char* name : {"Construction", "Food & beverage", "Office supplies"})
        QVERIFY2(listed(QString::fromUtf8(name)), name);
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_market_categories_list")));

    shown<QPushButton>(demo.window, "addMarketCategory")->click();
    QVERIFY(waitUntil([&] { return shown(demo.window, "addEditMarketCategoryView") != nullptr; }));
    // Typed with spaces around it on purpose. The body checked below has the name without them, so
    // the form must trim it before sending.
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "marketCategoryName"), QStringLiteral("  Textiles "));
    // The fifth swatch, counted from 0, is the colour that the saved body must carry.
    shown<QPushButton>(demo.window, "swatch_4")->click();
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_market_category_form")));
    QTest::mouseClick(shownSoon(demo.window, "saveMarketCategory"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "addEditMarketCategoryView") == nullptr; }));
    // The form has closed and the list has to load the new entry by itself; nothing is pressed to
    // refresh it.
    QVERIFY(waitUntil([&] { return listed(QStringLiteral("Textiles")); }));
    QVERIFY(listed(QStringLiteral("Medical")));
    QCOMPARE(saves.size(), 1);
    // Compared as text, so the keys, their order and the absence of any further key all count. The
    // order is not alphabetical, which shows that this JSON type keeps the order in which keys
    // were received.
    QCOMPARE(QString::fromStdString(saves[0].dump()),
             QStringLiteral(R"({"business_id":5,"name":"Textiles","color":"#3F51B5"})"));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_market_categories_added")));
}

// Signs in to the demo and opens Sample Supplies Ltd's procurement dashboard.
void openSuppliesDashboard(host::HostWindow& window) {
    // A failed QVERIFY returns from this helper and not from the test that called it. Each caller
    // therefore asks QTest::currentTestFailed() directly afterwards and stops.
    QWidget* supplies = testsupport::signInToBusinessCard(window, QStringLiteral("Sample Supplies Ltd"));
    QVERIFY(supplies);
    testsupport::bringIntoView(supplies);
    // Close to the corner, since the middle of the card could belong to one of its own buttons.
    QTest::mouseClick(supplies, Qt::LeftButton, {}, QPoint(12, 12));
    QVERIFY(waitUntil([&] { return shown(window, "procurementDashboard") != nullptr; }));
}

// On the supplies dashboard: the "Create" sheet, and its option of that label
// brought into view once the sheet has slid in (before that its options take
// no tap). A press where an option is not seen lands on the backdrop and
// dismisses the sheet, as a person's would: null unless the option is in view.
QWidget* createSheetOption(QWidget& window, const QString& label) {
    QWidget* create = shown(window, "tile_Create");
    if (!create) return nullptr;
    QTest::mouseClick(create, Qt::LeftButton, {}, create->rect().center());
    QWidget* option = nullptr;
    // The options are told apart by a label property. The wait ends as soon as the option exists
    // in the visible sheet, which may still be outside the part that can be seen.
    if (!waitUntil([&] {
            for (QWidget* o : window.findChildren<QWidget*>("createOption"))
                if (o->isVisible() && o->property("label").toString() == label) option = o;
            return option != nullptr;
        }))
        return nullptr;
    QTest::qWait(400);
    testsupport::bringIntoView(option);
    // Scrolling moves the option, so its place is measured after the page has settled.
    QTest::qWait(200);
    // The option's rectangle in the window's coordinates must lie wholly inside the window, or the
    // caller gets null. An option cut off at the edge would be pressed in its middle, which might
    // already be outside.
    const QRect seen(option->mapTo(&window, QPoint(0, 0)), option->size());
    return window.rect().contains(seen) ? option : nullptr;
}

// On a procurement form: its customer picker, and the row of that customer
// once listed (the picker pictured when named), tapped.
bool pickProcurementCustomer(QWidget& window, const QString& customer, const QString& picture = {}) {
    // Returns true or false and makes no check itself, so that the caller's QVERIFY ends the test
    // and not just this helper.
    QWidget* box = nullptr;
    if (!waitUntil([&] { return (box = shown(window, "customerBox")) != nullptr; })) return false;
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QWidget* row = nullptr;
    if (!waitUntil([&] {
            for (QWidget* r : window.findChildren<QWidget*>("procurementCustomerRow")) {
                auto t = r->findChild<QLabel*>("customerTitle");
                if (r->isVisible() && t && t->text() == customer) row = r;
            }
            return row != nullptr;
        }))
        return false;
    QTest::qWait(200);
    // An empty name means that no picture is wanted. If one is wanted and cannot be saved, the
    // whole step counts as failed.
    if (!picture.isEmpty() && !window.grab().save(testsupport::screenshotPath(picture))) return false;
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(12, 12));
    return true;
}

// Sample Supplies Ltd opened from the business list lands on its dashboard
// with the pending tasks' badge; "Purchase" lists its orders and a card opens
// the order's page; "Tasks" lists the tasks and one opens its proforma
// invoice. Runs as test_demo_procurement_home in a process of its own.
void TestHostWindow::demoOpensTheProcurementHome() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_procurement_home");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QVERIFY(demo.open());
    openSuppliesDashboard(demo.window);
    if (QTest::currentTestFailed()) return;
    auto badgeOf = [&](const char* tile) {
        QWidget* t = shown(demo.window, tile);
        // A missing tile gives a word that can be no count, so the wait for "3" goes on and does
        // not take the absence for an empty badge.
        return t ? t->property("badgeText").toString() : QString("missing");
    };
    QVERIFY(shown(demo.window, "tile_Create"));
    QVERIFY(waitUntil([&] { return badgeOf("tile_Tasks") == QLatin1String("3"); }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_procurement_dashboard")));

    auto cards = [&] {
        QList<QWidget*> out;
        // Pages left underneath keep their cards as hidden widgets, so the hidden ones are left
        // out of the count.
        for (QWidget* c : demo.window.findChildren<QWidget*>("procurementDocumentCard"))
            if (c->isVisible()) out << c;
        return out;
    };
    QWidget* purchase = shown(demo.window, "tile_Purchase");
    QTest::mouseClick(purchase, Qt::LeftButton, {}, purchase->rect().center());
    // Newest first: the long restocking order, then the three of the chain.
    QVERIFY(waitUntil([&] { return cards().size() == 4; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_purchase_orders_list")));
    // The second card is taken because the newest, the long restocking order, stands first. The
    // page that opens must be the third order, which also confirms the order of the list.
    QTest::mouseClick(cards().at(1), Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(waitUntil([&] {
        auto ref = shown<QLabel>(demo.window, "headerReference");
        return ref && ref->text() == QLatin1String("SMPL-PO-2026-0003");
    }));
    // Back to the dashboard: every page can be left.
    QVERIFY(waitUntil([&] {
        // Presses one back button per try and reports "not yet", so that the event loop can change
        // the page before the next try. Just when no back button is left is the dashboard asked
        // for, so several pages may lie on top of it.
        for (QToolButton* b : demo.window.findChildren<QToolButton*>())
            if (b->isVisible() && b->objectName() == QLatin1String("backBarBackButton")) {
                b->click();
                return false;
            }
        return shown(demo.window, "tile_Tasks") != nullptr;
    }));
    QWidget* tasks = shown(demo.window, "tile_Tasks");
    QTest::mouseClick(tasks, Qt::LeftButton, {}, tasks->rect().center());
    QWidget* proformaTask = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* c : demo.window.findChildren<QWidget*>("taskCard")) {
            auto title = c->findChild<QLabel*>("taskTitle");
            // The task is recognised by the word in its title, and the page that opens has to be
            // the invoice that the task is about.
            if (c->isVisible() && title && title->text().contains(QLatin1String("proforma"))) proformaTask = c;
        }
        return proformaTask != nullptr;
    }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_procurement_tasks")));
    QTest::mouseClick(proformaTask, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(waitUntil([&] {
        auto ref = shown<QLabel>(demo.window, "headerReference");
        return ref && ref->text() == QLatin1String("SMPL-PFI-2026-0001");
    }));
    // The action is what the task asks for. It is looked for but not pressed, so the record stays
    // as it was.
    QVERIFY(waitUntil([&] { return shown(demo.window, "action_Approve") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_proforma_detail")));

    // A product's page from "Inventory": its "RFQs" tab lists the one
    // request for quotation that names it.
    QVERIFY(waitUntil([&] {
        for (QToolButton* b : demo.window.findChildren<QToolButton*>())
            if (b->isVisible() && b->objectName() == QLatin1String("backBarBackButton")) {
                b->click();
                return false;
            }
        return shown(demo.window, "tile_Inventory") != nullptr;
    }));
    QWidget* inventory = shown(demo.window, "tile_Inventory");
    QTest::mouseClick(inventory, Qt::LeftButton, {}, inventory->rect().center());
    QAbstractItemView* listings = nullptr;
    QModelIndex water;
    QVERIFY(waitUntil([&] {
        auto page = shown(demo.window, "allMyBusinessPricesView");
        auto view = page ? page->findChild<QAbstractItemView*>("listingsView") : nullptr;
        if (!view || !view->isVisible() || !view->model()) return false;
        // The row is found by the text the model gives for display. No row is there before the
        // listings have loaded, and the index then stays invalid, which keeps the wait going.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->model()->index(row, 0).data().toString() == QLatin1String("Mineral water 500 ml")) {
                listings = view;
                water = view->model()->index(row, 0);
            }
        return water.isValid();
    }));
    // Scrolled to first and measured afterwards: the rectangle of an item out of view lies outside
    // the viewport and could not be pressed.
    listings->scrollTo(water);
    QTest::qWait(200);
    const QRect tile = listings->visualRect(water);
    QTest::mouseClick(listings->viewport(), Qt::LeftButton, {}, tile.topLeft() + QPoint(24, 16));
    QTabBar* productTabs = nullptr;
    QVERIFY(waitUntil([&] { return (productTabs = shown<QTabBar>(demo.window, "productTabs")) != nullptr; }));
    // -1 stands for "no such tab", and the check below turns it into a message before the number
    // is used.
    int rfqsAt = -1;
    for (int i = 0; i < productTabs->count(); ++i)
        if (productTabs->tabText(i) == QLatin1String("RFQs")) rfqsAt = i;
    QVERIFY2(rfqsAt >= 0, "no RFQs tab");
    productTabs->setCurrentIndex(rfqsAt);
    // The count is looked at twice, once when the first card appears and again 300 ms later, so
    // that a second card arriving a moment afterwards would still be noticed.
    QVERIFY(waitUntil([&] { return cards().size() == 1; }));
    QTest::qWait(300);
    QCOMPARE(cards().size(), 1);  // the draft for cement does not name it
    auto reference = cards().first()->findChild<QLabel*>("cardReference");
    QVERIFY(reference);
    QCOMPARE(reference->text(), QStringLiteral("SMPL-RFQ-2026-0001"));
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_product_rfqs_tab")));
}

// The sales chain in the running program: "Quotations" lists the sample
// quotations and the approved one offers its proforma invoice; "Sales" opens
// the confirmed order, which moves on to processing and then to shipped.
// Runs as test_demo_sales_chain in a process of its own.
void TestHostWindow::demoRunsTheSalesChain() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_sales_chain");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QVERIFY(demo.open());
    openSuppliesDashboard(demo.window);
    if (QTest::currentTestFailed()) return;
    // Compares the reference with each label of each visible card. It gives null while the list is
    // loading, so it can be used both for waiting and for pressing.
    auto cardWith = [&](const QString& reference) -> QWidget* {
        for (QWidget* c : demo.window.findChildren<QWidget*>("procurementDocumentCard"))
            if (c->isVisible())
                for (QLabel* l : c->findChildren<QLabel*>())
                    if (l->text() == reference) return c;
        return nullptr;
    };
    auto headerIs = [&](const char* reference) {
        auto ref = shown<QLabel>(demo.window, "headerReference");
        return ref && ref->text() == QLatin1String(reference);
    };
    // Presses back until a widget of the given name is in view, one press per try. It looks for
    // the target first, so it does not go past it, and gives up after ten seconds with false.
    auto back = [&](const char* until) {
        return waitUntil([&] {
            if (shown(demo.window, until)) return true;
            for (QToolButton* b : demo.window.findChildren<QToolButton*>())
                if (b->isVisible() && b->objectName() == QLatin1String("backBarBackButton")) {
                    b->click();
                    break;
                }
            return false;
        }, 10000);
    };
    // The question that follows an action. If it does not come, the check leaves this lambda
    // alone, and the test stops at its next wait, for the action that should have followed.
    auto confirm = [&] {
        QVERIFY(waitUntil([&] { return shown(demo.window, "confirmDialogConfirm") != nullptr; }));
        QTest::mouseClick(shownSoon(demo.window, "confirmDialogConfirm"), Qt::LeftButton);
    };

    QWidget* quotations = shown(demo.window, "tile_Quotations");
    QTest::mouseClick(quotations, Qt::LeftButton, {}, quotations->rect().center());
    QVERIFY(waitUntil([&] { return cardWith("SMPL-QT-2026-0003") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_quotations_list")));
    QTest::mouseClick(cardWith("SMPL-QT-2026-0003"), Qt::LeftButton, {}, QPoint(8, 8));
    // The reference and the button are asked for together. The button belongs to an approved
    // quotation, so this also shows the state of the record.
    QVERIFY(waitUntil([&] { return headerIs("SMPL-QT-2026-0003") && shown(demo.window, "createProformaInvoice"); }));
    QVERIFY(shown(demo.window, "downloadQuotation"));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_quotation_detail")));
    // The proforma invoice form holds the quotation's content; with payment
    // terms typed it saves, and the new proforma invoice's page opens.
    QTest::mouseClick(shownSoon(demo.window, "createProformaInvoice"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "proformaInvoiceFormView") != nullptr; }));
    // The form must have taken over the quotation's reference, its customer and its five lines.
    // Nothing has been typed yet when these are compared.
    QCOMPARE(shown<QLabel>(demo.window, "quotationReference")->text(), QString("SMPL-QT-2026-0003"));
    QCOMPARE(shown<QLabel>(demo.window, "customerName")->text(), QString("Mulago Clinic"));
    QCOMPARE(shown<QLabel>(demo.window, "lineItemsHeading")->text(), QString("Line Items (5)"));
    // The payment terms are the one thing the quotation does not supply to the form, and they are
    // typed before saving.
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "paymentTerms"), QStringLiteral("Net 30"));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_proforma_form_from_quotation")));
    QWidget* save = shown(demo.window, "saveProcurementDocument");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    // The number follows from the documents in the sample data; a further proforma invoice added
    // there would change what is expected here.
    QVERIFY(waitUntil([&] { return headerIs("SMPL-PFI-2026-0003"); }));
    QVERIFY(back("tile_Sales"));

    QWidget* sales = shown(demo.window, "tile_Sales");
    QTest::mouseClick(sales, Qt::LeftButton, {}, sales->rect().center());
    QVERIFY(waitUntil([&] { return cardWith("SMPL-SO-2026-0001") != nullptr; }));
    QTest::mouseClick(cardWith("SMPL-SO-2026-0001"), Qt::LeftButton, {}, QPoint(8, 8));
    // The action's object name holds its caption, space included. Which action is offered depends
    // on the order's state, so the names below also trace the way from confirmed to processing to
    // shipped.
    QVERIFY(waitUntil([&] { return headerIs("SMPL-SO-2026-0001") && shown(demo.window, "action_Start Processing"); }));
    QTest::mouseClick(shownSoon(demo.window, "action_Start Processing"), Qt::LeftButton);
    confirm();
    QVERIFY(waitUntil([&] { return shown(demo.window, "action_Mark Shipped") != nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "action_Mark Shipped"), Qt::LeftButton);
    confirm();
    QVERIFY(waitUntil([&] { return shown(demo.window, "action_Mark Delivered") != nullptr; }));
    // The next action already shows that the order moved on; the status line is compared as well,
    // as it is what a person reads.
    auto status = shown<QLabel>(demo.window, "overview:Status");
    QVERIFY(status);
    QCOMPARE(status->text(), QString("Shipped"));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_sales_order_shipped")));
}

// A quotation made in the running program and billed: "Quotations",
// "Create", Acacia Offices from the picker (its currency comes along), a
// rate, a valid-until day, a section and a product from the listing picker;
// saved, submitted and approved on its page, then "Create Proforma Invoice"
// with payment terms makes the proforma invoice, whose page opens.
// Runs as test_demo_quotation_to_proforma in a process of its own.
void TestHostWindow::demoMakesAQuotationAndItsProforma() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_quotation_to_proforma");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QList<demo::SampleBackend::Json> proformas;
    QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::requestReceived, &demo.backend.rest(),
                     [&proformas](const testsupport::RecordedRequest& r) {
                         // The list of proforma invoices has a path of its own, so the bodies kept
                         // here are those of saves.
                         if (r.method == QLatin1String("POST") && r.apiPath == QLatin1String("proforma-invoices")) proformas << r.json;
                     });
    QVERIFY(demo.open());
    openSuppliesDashboard(demo.window);
    if (QTest::currentTestFailed()) return;
    auto headerIs = [&](const char* reference) {
        auto ref = shown<QLabel>(demo.window, "headerReference");
        return ref && ref->text() == QLatin1String(reference);
    };
    // Waits for a shown widget of that name and clicks its middle.
    auto tap = [&](const char* name) {
        // Gives false when the widget does not come, and leaves the check to the caller, whose
        // QVERIFY2 then prints the name that was missing.
        QWidget* w = nullptr;
        if (!waitUntil([&] { return (w = shown(demo.window, name)) != nullptr; })) return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        return true;
    };
    // An action of the record and the question that belongs to it. The confirm button is waited
    // for, as the question opens after the press.
    auto press = [&](const char* action) {
        QVERIFY(waitUntil([&] { return shown(demo.window, action) != nullptr; }));
        QTest::mouseClick(shownSoon(demo.window, action), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "confirmDialogConfirm") != nullptr; }));
        QTest::mouseClick(shownSoon(demo.window, "confirmDialogConfirm"), Qt::LeftButton);
    };

    QWidget* quotations = shown(demo.window, "tile_Quotations");
    QTest::mouseClick(quotations, Qt::LeftButton, {}, quotations->rect().center());
    QVERIFY2(tap("createDocument"), "createDocument");
    QVERIFY(waitUntil([&] { return shown(demo.window, "quotationFormView") != nullptr; }));
    QVERIFY(pickProcurementCustomer(demo.window, QStringLiteral("Acacia Offices")));
    QVERIFY(waitUntil([&] {
        // The name has to appear on the form itself; the picker closing would not prove that the
        // choice arrived.
        auto name = shown<QLabel>(demo.window, "customerName");
        return name && name->text() == QLatin1String("Acacia Offices");
    }));
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "exchangeRate"), QStringLiteral("1"));
    // Valid until: the picker's day as it opens (today).
    QVERIFY2(tap("dateField_valid_until"), "dateField_valid_until");
    QVERIFY(waitUntil([&] { return shown(demo.window, "formDateOk") != nullptr; }));
    QVERIFY2(tap("formDateOk"), "formDateOk");
    QVERIFY(waitUntil([&] {
        auto b = shown<QPushButton>(demo.window, "dateField_valid_until");
        // The date button shows the day in ISO form, and the same form is built here from today's
        // date.
        return b && b->text() == QDate::currentDate().toString(Qt::ISODate);
    }));
    // A section is a heading among the lines, with a text and no product. It makes the line count
    // and the position in the saved body differ from a form with products alone.
    QVERIFY2(tap("addSectionLine"), "addSectionLine");
    QVERIFY(waitUntil([&] { return shown(demo.window, "lineTextDialog") != nullptr; }));
    QTest::keyClicks(shownSoon(demo.window, "lineText"), QStringLiteral("Refreshments"));
    QVERIFY2(tap("dialogConfirm"), "dialogConfirm");
    QVERIFY(waitUntil([&] { return shown(demo.window, "lineTextDialog") == nullptr; }));
    QVERIFY2(tap("addProductLine"), "addProductLine");
    QAbstractItemView* listings = nullptr;
    QModelIndex water;
    QVERIFY(waitUntil([&] {
        // The page for choosing a listing and the inventory use the same name for their view, so
        // it is looked up inside the page that is open.
        auto page = shown(demo.window, "selectBusinessPrice");
        auto view = page ? page->findChild<QAbstractItemView*>("listingsView") : nullptr;
        if (!view || !view->isVisible() || !view->model()) return false;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->model()->index(row, 0).data().toString() == QLatin1String("Mineral water 500 ml")) {
                listings = view;
                water = view->model()->index(row, 0);
            }
        return water.isValid();
    }));
    listings->scrollTo(water);
    QTest::qWait(200);
    QTest::mouseClick(listings->viewport(), Qt::LeftButton, {}, listings->visualRect(water).topLeft() + QPoint(24, 16));
    QVERIFY(waitUntil([&] {
        auto heading = shown<QLabel>(demo.window, "lineItemsHeading");
        // One section and one product make two lines.
        return heading && heading->text() == QLatin1String("Line Items (2)");
    }));
    QTest::qWait(300);  // the new card is laid out before it takes a tap
    QVERIFY2(tap("linePlus"), "linePlus");
    QVERIFY(waitUntil([&] {
        auto q = shown<QPushButton>(demo.window, "lineQuantity");
        // The product starts at one, so a single press on plus must give 2. The section has no
        // quantity and does not disturb the lookup by name.
        return q && q->text() == QLatin1String("2");
    }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_quotation_form")));
    QWidget* save = shown(demo.window, "saveProcurementDocument");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    QVERIFY(waitUntil([&] { return headerIs("SMPL-QT-2026-0006"); }));
    press("action_Submit");
    // The order of the two matters: approving is offered for a submitted quotation, and press()
    // waits until the action has appeared.
    press("action_Approve");
    QVERIFY(waitUntil([&] { return shown(demo.window, "createProformaInvoice") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_new_quotation_approved")));
    QVERIFY2(tap("createProformaInvoice"), "createProformaInvoice");
    QVERIFY(waitUntil([&] { return shown(demo.window, "proformaInvoiceFormView") != nullptr; }));
    // The second form must come from the quotation just made and not from one of the samples, so
    // the new reference is compared.
    QCOMPARE(shown<QLabel>(demo.window, "quotationReference")->text(), QString("SMPL-QT-2026-0006"));
    QCOMPARE(shown<QLabel>(demo.window, "lineItemsHeading")->text(), QString("Line Items (2)"));
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "paymentTerms"), QStringLiteral("Net 30"));
    save = shown(demo.window, "saveProcurementDocument");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    QVERIFY(waitUntil([&] { return headerIs("SMPL-PFI-2026-0003"); }));
    // One save and no more. The body is read from the first entry, which is then the only one.
    QCOMPARE(proformas.size(), 1);
    const auto& body = proformas.first();
    // The id that was sent must belong to the quotation whose reference ends in 0006, so the link
    // goes by the record and not just by the text on the form.
    QCOMPARE(body.value("quotation_id", demo::SampleBackend::Json()), demo::SampleBackend::Json(6));
    QCOMPARE(body.value("customer_id", demo::SampleBackend::Json()), demo::SampleBackend::Json(21));  // Acacia Offices
    QCOMPARE(body.value("payment_terms", demo::SampleBackend::Json()), demo::SampleBackend::Json("Net 30"));
    QCOMPARE(body["items"].size(), size_t(2));
    // Entry 0 is the section and entry 1 the product, in the order in which they were added. The
    // quantity 2 is the one set with the plus button.
    QCOMPARE(body["items"][1].value("quantity", demo::SampleBackend::Json()), demo::SampleBackend::Json(2));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_proforma_from_new_quotation")));
}

// A call-off in the running program: "Create", "Call-Off", a customer picked
// through the picker, a section and a note added, saved; the new call-off's
// detail opens, and its customer row opens the customer with its quotations.
// Runs as test_demo_procurement_call_off in a process of its own.
void TestHostWindow::demoCreatesACallOff() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_procurement_call_off");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QVERIFY(demo.open());
    openSuppliesDashboard(demo.window);
    if (QTest::currentTestFailed()) return;
    // "Call-Off" is the ninth of eleven options: below the sheet's fold
    // until its list scrolls.
    QWidget* callOff = createSheetOption(demo.window, QStringLiteral("Call-Off"));
    // The helper gives null when the option could not be brought wholly into the window, and
    // nothing is pressed in that case.
    QVERIFY2(callOff, "the option is not in view");
    QTest::mouseClick(callOff, Qt::LeftButton, {}, callOff->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "callOffFormView") != nullptr; }));
    QVERIFY(pickProcurementCustomer(demo.window, QStringLiteral("Acacia Offices"), QStringLiteral("demo_procurement_customer_picker")));
    QVERIFY(waitUntil([&] {
        auto name = shown<QLabel>(demo.window, "customerName");
        return name && name->text() == QLatin1String("Acacia Offices");
    }));
    // Two lines through their dialogs.
    const std::pair<const char*, const char*> texts[] = {{"addSectionLine", "Paper and toner"},
                                                          {"addNoteLine", "Deliver to the back gate"}};
    // The section and the note use the same dialog and the same field. It has to be closed before
    // the second round, or the text would go into the dialog that is about to disappear.
    for (const auto& [button, text] : texts) {
        QTest::mouseClick(shownSoon(demo.window, button), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "lineTextDialog") != nullptr; }));
        QWidget* field = shown(demo.window, "lineText");
        QVERIFY(field);
        QTest::keyClicks(field, QString::fromLatin1(text));
        QTest::mouseClick(shownSoon(demo.window, "dialogConfirm"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "lineTextDialog") == nullptr; }));
    }
    QVERIFY(waitUntil([&] {
        // The heading counts the section and the note alike, although neither is a product.
        auto heading = shown<QLabel>(demo.window, "itemsHeading");
        return heading && heading->text() == QLatin1String("Items (2)");
    }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_call_off_form")));
    QWidget* save = shown(demo.window, "saveProcurementDocument");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    // The page of the saved record opens by itself, and its reference is the one after the
    // call-off in the sample data.
    QVERIFY(waitUntil([&] {
        auto ref = shown<QLabel>(demo.window, "headerReference");
        return ref && ref->text() == QLatin1String("SMPL-CO-2026-0002");
    }));
    QWidget* link = nullptr;
    QVERIFY(waitUntil([&] { return (link = shown(demo.window, "customerLink")) != nullptr; }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_call_off_detail")));
    // The row is pressed near its left corner, where its text is, and leads to the customer's
    // page.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(waitUntil([&] { return shown(demo.window, "customerDetailsTab") != nullptr; }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_procurement_customer_detail")));
    auto tabs = shown<QTabBar>(demo.window, "customerTabs");
    QVERIFY(tabs);
    // The third tab of the customer's page is the one with the quotations; the wait for a visible
    // document card shows that it has loaded.
    tabs->setCurrentIndex(2);
    QVERIFY(waitUntil([&] {
        for (QWidget* c : demo.window.findChildren<QWidget*>("procurementDocumentCard"))
            if (c->isVisible()) return true;
        return false;
    }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_procurement_customer_quotations")));
    // Only the customer's own quotations.
    int cards = 0;
    for (QWidget* c : demo.window.findChildren<QWidget*>("procurementDocumentCard")) {
        if (!c->isVisible()) continue;
        ++cards;
        QStringList texts;
        // Long names are drawn by a label type of the program's own, which is no QLabel. Reading
        // the text property of each child covers both kinds, and widgets without such a property
        // add an empty string.
        for (QWidget* l : c->findChildren<QWidget*>()) texts << l->property("text").toString();  // labels, elided ones too
        QVERIFY2(texts.contains("Acacia Offices") && !texts.contains("Mulago Clinic"), qPrintable(texts.join(" | ")));
    }
    // Without this the loop above would also pass with no cards at all, as it would have nothing
    // to look at.
    QVERIFY(cards >= 2);
}

// The purchasing chain in the running program: "RFQs", the sent request to
// Jinja Mills, "Create Purchase Order" with its lines, an incoterm and a
// market category, saved; the new order submitted and approved by the
// manager (the sample store sends an approved order), its PDF downloaded and
// read back, and its goods received in a note. Runs as
// test_demo_purchasing_chain in a process of its own.
void TestHostWindow::demoRunsThePurchasingChain() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_purchasing_chain");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    // Starts listening before the window opens. The bodies are read back later by path and verb,
    // which tells a save apart from a list request.
    testsupport::Heard heard(demo.backend);
    QVERIFY(demo.open());
    QStringList launched;
    // Stands in for the link plug-in, so the order's document is noted by its link and not opened
    // in a viewer.
    testsupport::FakeChannel links(demo.window.engine()->hub()->nativeEnd(), embedding::channels::kLinkLauncher);
    links.on("launch", [&launched](const embedding::EncodableValue& args) {
        if (auto link = args.getIf<std::string>()) launched << QString::fromStdString(*link);
        return testsupport::FakeAnswer::ok(embedding::EncodableValue(true));
    });
    openSuppliesDashboard(demo.window);
    if (QTest::currentTestFailed()) return;
    auto cardWith = [&](const QString& reference) -> QWidget* {
        for (QWidget* c : demo.window.findChildren<QWidget*>("procurementDocumentCard"))
            if (c->isVisible())
                for (QLabel* l : c->findChildren<QLabel*>())
                    if (l->text() == reference) return c;
        return nullptr;
    };
    // Gives the whole reference when it begins as asked and an empty text otherwise. One function
    // can so be used to wait for a page and to learn a number that is not known beforehand.
    auto headerStarts = [&](const char* prefix) {
        auto ref = shown<QLabel>(demo.window, "headerReference");
        return ref && ref->text().startsWith(QLatin1String(prefix)) ? ref->text() : QString();
    };
    auto confirm = [&] {
        QVERIFY(waitUntil([&] { return shown(demo.window, "confirmDialogConfirm") != nullptr; }));
        QTest::mouseClick(shownSoon(demo.window, "confirmDialogConfirm"), Qt::LeftButton);
    };
    // Waits, scrolls and presses the middle. The check inside leaves the lambda alone, which is
    // why the test asks currentTestFailed() after most of its uses before it goes on.
    auto press = [&](const char* name) {
        QWidget* w = nullptr;
        QVERIFY2(waitUntil([&] { return (w = shown(demo.window, name)) != nullptr; }), name);
        testsupport::bringIntoView(w);
        QTest::qWait(100);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    };

    QWidget* rfqs = shown(demo.window, "tile_RFQs");
    QVERIFY(rfqs);
    QTest::mouseClick(rfqs, Qt::LeftButton, {}, rfqs->rect().center());
    QVERIFY(waitUntil([&] { return cardWith("SMPL-RFQ-2026-0001") != nullptr; }));
    QTest::mouseClick(cardWith("SMPL-RFQ-2026-0001"), Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(waitUntil([&] { return !headerStarts("SMPL-RFQ-2026-0001").isEmpty(); }));
    press("createPurchaseOrder");
    if (QTest::currentTestFailed()) return;
    QVERIFY(waitUntil([&] { return shown(demo.window, "purchaseOrderFormView") != nullptr; }));
    QVERIFY(waitUntil([&] { return shown(demo.window, "linkedRfq") != nullptr; }));
    auto supplierName = shown<QLabel>(demo.window, "supplierBoxName");
    QVERIFY(supplierName);
    // The supplier has to come from the request without being chosen again.
    QCOMPARE(supplierName->text(), QString("Jinja Mills"));
    auto incoterm = shown<QComboBox>(demo.window, "incoterm");
    QVERIFY(incoterm);
    // findText gives -1 for a term that is not in the list, which would leave the box without a
    // choice. The body compared below would then lack it, so that mistake does not pass unseen.
    incoterm->setCurrentIndex(incoterm->findText("DAP"));
    press("categoryBox");
    if (QTest::currentTestFailed()) return;
    press("marketCategoryRow_2");
    if (QTest::currentTestFailed()) return;
    QVERIFY(waitUntil([&] {
        auto box = shown<QLabel>(demo.window, "categoryBoxName");
        return box && box->text() == QLatin1String("Food & beverage");
    }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_purchase_order_form")));
    press("savePurchaseOrder");
    if (QTest::currentTestFailed()) return;
    QString orderRef;
    QVERIFY(waitUntil([&] {
        // Kept for the rest of the test: the name of the document and the id in the received note
        // are both checked against it. Waiting for the submit action as well makes sure that the
        // order's own page is up and not the form.
        orderRef = headerStarts("SMPL-PO-");
        return !orderRef.isEmpty() && shown(demo.window, "action_Submit");
    }));
    QVERIFY(heard.bodies("purchase-orders", "POST").size() == 1);
    const auto body = heard.bodies("purchase-orders", "POST").first();
    QCOMPARE(body.value("rfq_id", demo::SampleBackend::Json()), demo::SampleBackend::Json(1));
    QCOMPARE(body.value("incoterm", demo::SampleBackend::Json()), demo::SampleBackend::Json("DAP"));
    QCOMPARE(body.value("market_category_id", demo::SampleBackend::Json()), demo::SampleBackend::Json(2));
    // The three lines were taken from the request as they stood. A request carries no prices, so
    // the first line goes out with a unit price of 0.0.
    QCOMPARE(body["items"].size(), size_t(3));
    QCOMPARE(body["items"][0]["unit_price"], demo::SampleBackend::Json(0.0));

    press("action_Submit");
    confirm();
    press("action_Approve");
    confirm();
    if (QTest::currentTestFailed()) return;
    QVERIFY(waitUntil([&] { return shown(demo.window, "receiveGoods") != nullptr; }));
    auto status = shown<QLabel>(demo.window, "overview:Status");
    QVERIFY(status);
    // After the approval the status is already Sent and not Approved, because the sample store
    // sends an approved order at once. Goods can be received from that state on, as the button
    // waited for above shows.
    QCOMPARE(status->text(), QString("Sent"));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_purchase_order_sent")));

    // The order's document, written into Downloads and handed to the viewer.
    press("downloadDocument");
    QVERIFY(waitUntil([&] { return !launched.isEmpty(); }));
    const QString pdf = QUrl(launched.last()).toLocalFile();
    // The document is named after the order and written to the Downloads folder.
    QVERIFY2(pdf.endsWith("/Downloads/" + orderRef + ".pdf"), qPrintable(pdf));
    QProcess text;
    // The dash makes pdftotext write to its standard output. The program has to be on the machine;
    // if it cannot be started, the wait below returns false and the test fails there.
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(testsupport::kProcessDeadlineMs));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    // Taken from all parts of the page: the supplier, the three products and the line with the
    // total. The text is read back from the file, so this checks what was drawn and not what was
    // meant.
    for (const char* w : {"Jinja Mills", "Mineral water 500 ml", "Orange soda 300 ml", "Mango juice 1 l", "Grand Total"})
        QVERIFY2(words.contains(QLatin1String(w)), w);
    QVERIFY(words.contains(orderRef));

    press("receiveGoods");
    if (QTest::currentTestFailed()) return;
    QVERIFY(waitUntil([&] { return shown(demo.window, "grnFormView") != nullptr; }));
    QWidget* form = shown(demo.window, "grnFormView");
    int lines = 0;
    for (QLineEdit* f : form->findChildren<QLineEdit*>("batch_number")) {
        // Raises the counter while writing, so the three fields get JM-1, JM-2 and JM-3. The
        // counter is compared with 3 afterwards, which also proves that the form has one line for
        // each line of the order.
        QTest::keyClicks(f, QStringLiteral("JM-%1").arg(++lines));
    }
    for (QLineEdit* f : form->findChildren<QLineEdit*>("storage_location")) QTest::keyClicks(f, "Aisle 4");
    QCOMPARE(lines, 3);
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_grn_form_from_order")));
    press("saveGrn");
    if (QTest::currentTestFailed()) return;
    QVERIFY(waitUntil([&] { return !headerStarts("SMPL-GRN-").isEmpty() && shown(demo.window, "grnDetailView"); }));
    QCOMPARE(heard.bodies("goods-received-notes", "POST").size(), 1);
    const auto note = heard.bodies("goods-received-notes", "POST").first();
    // The part after the last dash is the number, and toLongLong drops its leading zeros: 0005
    // becomes 5. The check relies on the sample store giving a record the same number in its
    // reference and as its id.
    const QString orderId = orderRef.section('-', -1);
    QCOMPARE(note.value("purchase_order_id", demo::SampleBackend::Json()), demo::SampleBackend::Json(orderId.toLongLong()));
    QCOMPARE(note["items"].size(), size_t(3));
    // Nothing was typed for the quantity, so the form must have filled it in. The first line of
    // the order had 200, and that is what was sent as received.
    QCOMPARE(note["items"][0]["received_quantity"], demo::SampleBackend::Json(200.0));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_grn_detail_from_order")));
}

// A listing's "Purchase Order" from the product page: "Inventory", the
// mineral water's page, "New Document", "Purchase Order"; the form starts
// with the listing as its line, takes Jinja Mills from the supplier picker
// (its currency, lead times and arrival) and saves. Runs as
// test_demo_product_purchase_order in a process of its own.
void TestHostWindow::demoOrdersFromTheProductPage() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_product_purchase_order");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    testsupport::Heard heard(demo.backend);
    QVERIFY(demo.open());
    openSuppliesDashboard(demo.window);
    if (QTest::currentTestFailed()) return;
    QWidget* inventory = shown(demo.window, "tile_Inventory");
    QVERIFY(inventory);
    QTest::mouseClick(inventory, Qt::LeftButton, {}, inventory->rect().center());
    QAbstractItemView* listings = nullptr;
    QModelIndex water;
    QVERIFY(waitUntil([&] {
        auto page = shown(demo.window, "allMyBusinessPricesView");
        auto view = page ? page->findChild<QAbstractItemView*>("listingsView") : nullptr;
        if (!view || !view->isVisible() || !view->model()) return false;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->model()->index(row, 0).data().toString() == QLatin1String("Mineral water 500 ml")) {
                listings = view;
                water = view->model()->index(row, 0);
            }
        return water.isValid();
    }));
    listings->scrollTo(water);
    QTest::qWait(200);
    QTest::mouseClick(listings->viewport(), Qt::LeftButton, {}, listings->visualRect(water).topLeft() + QPoint(24, 16));
    QWidget* fab = nullptr;
    QVERIFY(waitUntil([&] { return (fab = shown(demo.window, "fab_New Document")) != nullptr; }));
    QTest::mouseClick(fab, Qt::LeftButton, {}, fab->rect().center());
    QWidget* option = nullptr;
    QVERIFY(waitUntil([&] {
        // The options are named by their place in the sheet, so the caption is compared too. If
        // the options change their order, the wait fails here and does not open another form.
        option = shown(demo.window, "documentOption1");
        return option && qobject_cast<QPushButton*>(option)->text() == QLatin1String("Purchase Order");
    }));
    QTest::qWait(400);  // the sheet slides in before its options take a tap
    QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "purchaseOrderFormView") != nullptr; }));
    QWidget* form = shown(demo.window, "purchaseOrderFormView");
    QVERIFY(waitUntil([&] {
        auto heading = form->findChild<QLabel*>("itemsHeading");
        // One line is on the form before anything was added: the listing from whose page it was
        // opened.
        return heading && heading->text() == QLatin1String("Line Items (1)");
    }));
    bool named = false;
    for (QLabel* l : form->findChildren<QLabel*>())
        named = named || (l->isVisible() && l->text() == QLatin1String("Mineral water 500 ml"));
    QVERIFY(named);
    QWidget* supplier = shown(demo.window, "supplierBox");
    QTest::mouseClick(supplier, Qt::LeftButton, {}, supplier->rect().center());
    QWidget* mills = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* r : demo.window.findChildren<QWidget*>("singleSupplier")) {
            // The rows of the supplier picker are told apart by the name in them, since their
            // order depends on the back end.
            auto n = r->findChild<QLabel*>("supplierName");
            if (r->isVisible() && n && n->text() == QLatin1String("Jinja Mills")) mills = r;
        }
        return mills != nullptr;
    }));
    QTest::mouseClick(mills, Qt::LeftButton, {}, QPoint(12, 12));
    QVERIFY(waitUntil([&] {
        auto n = shown<QLabel>(demo.window, "supplierBoxName");
        return n && n->text() == QLatin1String("Jinja Mills");
    }));
    // Jinja Mills makes in 10 days and ships in 20: the arrival is 30 days out.
    auto arrival = shown<QPushButton>(demo.window, "expected_arrival");
    QVERIFY(arrival);
    QCOMPARE(arrival->text(), QDate::currentDate().addDays(30).toString("yyyy-MM-dd"));
    auto incoterm = shown<QComboBox>(demo.window, "incoterm");
    // The term is chosen by its text, so its place in the list does not matter.
    incoterm->setCurrentIndex(incoterm->findText("EXW"));
    QWidget* category = shown(demo.window, "categoryBox");
    QTest::mouseClick(category, Qt::LeftButton, {}, category->rect().center());
    QWidget* row = nullptr;
    QVERIFY(waitUntil([&] { return (row = shown(demo.window, "marketCategoryRow_2")) != nullptr; }));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(12, 12));
    // The picker closes over the form when a row is taken. The picture and the save below need the
    // form to be in front.
    QVERIFY(waitUntil([&] { return shown(demo.window, "selectMarketCategoryView") == nullptr; }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_product_purchase_order_form")));
    // The order's line as drafted: its quantity, the listing's unit price and its sum.
    QWidget* line = shown(demo.window, "lineCard");
    QVERIFY(line);
    // The search starts at the line's card and not at the window, so a label of the same name
    // elsewhere cannot be picked up. The sum is looked at by its beginning, whatever the price may
    // be.
    QVERIFY(shown<QLabel>(*line, "lineSub")->text().startsWith(QLatin1String("Sub: ")));
    QVERIFY(line->grab().save(testsupport::screenshotPath("demo_purchase_order_line_draft")));
    QWidget* save = shown(demo.window, "savePurchaseOrder");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "purchaseOrderDetailView") != nullptr; }));
    // Saved, its line on the "Items" tab carries the order's currency, the business's own, in one form.
    QTabBar* documentTabs = nullptr;
    QVERIFY(waitUntil([&] { return (documentTabs = shown<QTabBar>(demo.window, "documentTabs")) != nullptr; }));
    // The tab is chosen by its caption. If there were none of that name the page would stay as it
    // is, and the wait for an item's row would fail.
    for (int i = 0; i < documentTabs->count(); ++i)
        if (documentTabs->tabText(i) == QLatin1String("Items")) documentTabs->setCurrentIndex(i);
    QWidget* itemRow = nullptr;
    QVERIFY(waitUntil([&] { return (itemRow = shown(demo.window, "itemRow")) != nullptr; }));
    QVERIFY(shown<QLabel>(*itemRow, "lineRight")->text().contains(QLatin1String("UGX")));
    {
        const QStringList texts = testsupport::shownTexts(shown(demo.window, "purchaseOrderDetailView"));
        // Both halves are needed: the code must be there at least once and the other way of
        // writing the currency not at all, anywhere on the page. The texts are joined into the
        // message so that the stray one can be found.
        QVERIFY2(!texts.filter(QLatin1String("UGX")).isEmpty() && texts.filter(QLatin1String("USh")).isEmpty(), qPrintable(texts.join('|')));
    }
    QTest::qWait(200);
    QVERIFY(itemRow->grab().save(testsupport::screenshotPath("demo_purchase_order_line")));
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_purchase_order_detail")));
    const auto orders = heard.bodies("purchase-orders", "POST");
    // The last save is read. The list must not be empty, or taking its last entry would fail
    // inside the test.
    QVERIFY(!orders.isEmpty());
    const auto& body = orders.last();
    QCOMPARE(body.value("supplier_id", demo::SampleBackend::Json()), demo::SampleBackend::Json(11));
    QCOMPARE(body.value("currency", demo::SampleBackend::Json()), demo::SampleBackend::Json("UGX"));
    // Nobody typed an address; the form has to offer the business's own name and address as the
    // place of delivery.
    QCOMPARE(body.value("deliver_to", demo::SampleBackend::Json()),
             demo::SampleBackend::Json("Sample Supplies Ltd, Plot 8 Port Bell Road, Kampala"));
    QCOMPARE(body["items"][0]["business_price_id"], demo::SampleBackend::Json(300));
}

// Clicks the confirm button of the workflow row's question once it shows.
void confirmTheQuestion(host::HostWindow& window) {
    // A failed check returns from this helper alone. The caller asks currentTestFailed() after it,
    // which keeps the loop over the steps from running on without an answer.
    QVERIFY(waitUntil([&] { return shown(window, "confirmDialogConfirm") != nullptr; }));
    QTest::qWait(200);
    QTest::mouseClick(shownSoon(window, "confirmDialogConfirm"), Qt::LeftButton);
}

// Sample Supplies Ltd's "Invoices" tile lists the invoices; the sent one
// with two payments opens, "Record Payment" takes 250,000 and the balance
// the back end keeps falls by it. Runs as test_demo_procurement_invoice_payment
// in a process of its own.
void TestHostWindow::demoRecordsAnInvoicePayment() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_procurement_invoice_payment");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QVERIFY(demo.open());
    openSuppliesDashboard(demo.window);
    if (QTest::currentTestFailed()) return;
    QWidget* tile = shown(demo.window, "tile_Invoices");
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    QWidget* sent = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* c : demo.window.findChildren<QWidget*>("procurementDocumentCard")) {
            auto ref = c->findChild<QLabel*>("cardReference");
            // The card's label for the reference is read by its name, so the same text in another
            // place on the card would not count.
            if (c->isVisible() && ref && ref->text() == QLatin1String("SMPL-INV-2026-0003")) sent = c;
        }
        return sent != nullptr;
    }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_invoices_list")));
    QTest::mouseClick(sent, Qt::LeftButton, {}, QPoint(8, 8));
    auto labelShown = [&](const QString& text) {
        for (QLabel* l : demo.window.findChildren<QLabel*>())
            if (l->isVisible() && l->text() == text) return true;
        return false;
    };
    // The sum still owed is waited for together with the button, because the figures come in after
    // the page. It is the starting point for the sum worked out below.
    QVERIFY(waitUntil([&] { return shown(demo.window, "recordPayment") != nullptr && labelShown("UGX 1,480,000"); }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_invoice_detail")));
    QWidget* record = shown(demo.window, "recordPayment");
    QTest::mouseClick(record, Qt::LeftButton, {}, record->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "recordPaymentDialog") != nullptr; }));
    QTest::keyClicks(shownSoon(demo.window, "paymentAmount"), "250000");
    QTest::keyClicks(shownSoon(demo.window, "paymentReference"), "MM-9001");
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_invoice_payment_dialog")));
    QWidget* send = shown(demo.window, "paymentRecord");
    QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());
    // 1,480,000 less 250,000 leaves 1,230,000. The page has to load the record again after the
    // dialog closes, as the balance is kept by the back end.
    QVERIFY(waitUntil([&] { return shown(demo.window, "recordPaymentDialog") == nullptr && labelShown("UGX 1,230,000"); }));
    // The back end's own count of payments recorded on that invoice. One means that the press was
    // sent once and not repeated.
    QCOMPARE(demo.backend.rest().recordsMade("invoices/3/record-payment"), 1);
    auto tabs = shown<QTabBar>(demo.window, "documentTabs");
    QVERIFY(tabs);
    tabs->setCurrentIndex(2);
    // The invoice had two payments, and the new one makes three.
    QVERIFY(waitUntil([&] { return demo.window.findChildren<QWidget*>("paymentCard").size() == 3; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_invoice_payments")));
}

// A delivery note made from the dashboard's "Create" sheet for a customer
// from the picker (its shipping address fills the form), then submitted,
// approved and marked delivered on its page. Runs as
// test_demo_procurement_delivery_note in a process of its own.
void TestHostWindow::demoDeliversANewNote() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_procurement_delivery_note");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QVERIFY(demo.open());
    openSuppliesDashboard(demo.window);
    if (QTest::currentTestFailed()) return;
    // The option lies below the sheet's fold: scrolled to, as a person would.
    QWidget* option = createSheetOption(demo.window, QStringLiteral("Delivery Note"));
    QVERIFY(option);
    QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "deliveryNoteFormView") != nullptr; }));
    QVERIFY(pickProcurementCustomer(demo.window, QStringLiteral("Acacia Offices")));
    QVERIFY(waitUntil([&] {
        // The address is a text box of several lines and needs a cast to read its text; the cast
        // gives null while the form is not there, and the wait goes on. The text must be the
        // customer's shipping address, filled in by the choice alone.
        auto address = qobject_cast<QPlainTextEdit*>(shown(demo.window, "deliveryAddress"));
        return address && address->toPlainText() == QLatin1String("Acacia Mall, Kisementi");
    }));
    QTest::keyClicks(shownSoon(demo.window, "customerNote"), "Deliver before noon");
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_delivery_note_form")));
    QWidget* save = shown(demo.window, "saveProcurementDocument");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    QVERIFY(waitUntil([&] {
        auto ref = shown<QLabel>(demo.window, "headerReference");
        return ref && ref->text() == QLatin1String("SMPL-DN-2026-0004");
    }));
    // Through the approval round to the one fulfilment step.
    for (const char* step : {"action_Submit", "action_Approve", "action_Mark Delivered"}) {
        // The next action appears once the previous step has been stored, so each round waits for
        // its own. The action's name is the message if it does not come.
        QVERIFY2(waitUntil([&] { return shown(demo.window, step) != nullptr; }), step);
        QTest::qWait(200);
        QTest::mouseClick(shownSoon(demo.window, step), Qt::LeftButton);
        confirmTheQuestion(demo.window);
        if (QTest::currentTestFailed()) return;
        // The dialog of this step must be gone before the next round. Its confirm button has the
        // same name as the next one's and could take the press.
        QVERIFY(waitUntil([&] { return shown(demo.window, "confirmDialog") == nullptr; }));
    }
    QVERIFY(waitUntil([&] {
        // The word is looked for on any visible label, since the status is drawn as a badge
        // without a name that the test could use.
        for (QLabel* l : demo.window.findChildren<QLabel*>())
            if (l->isVisible() && l->text() == QLatin1String("Delivered")) return true;
        return false;
    }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_delivery_note_delivered")));
}

// The sample shop's sales work in the running program: Sales Leads and
// Reminders installed from the module store, the leads from the menu's
// "Advanced features", an engagement added to a pending lead, then a
// reminder completed from the reminders card on the manager's home.
void TestHostWindow::demoWorksLeadsAndReminders() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_sales_leads");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    testsupport::Heard heard(demo.backend);

    // Signs in, opens the shop and waits for the named home. The home is built at this point,
    // before the modules are installed, which matters for the card looked for later.
    QVERIFY(demo.openHome(QStringLiteral("Sample Shop"), "managerView"));
    // Not installed yet: no reminders card on the home.
    QVERIFY(!shown(demo.window, "remindersDashboardWidget"));

    QVERIFY(testsupport::installModules(demo.window, {QStringLiteral("Sales Leads"), QStringLiteral("Reminders")},
                                        QStringLiteral("demo_module_sales_leads")));
    // One install request for each of the two modules.
    QCOMPARE(heard.bodies("modules/install").size(), 2);

    // The leads from the menu's "Advanced features"; a pending lead gets an engagement.
    QWidget* leadsTile = nullptr;
    QVERIFY(waitUntil([&] { return (leadsTile = shown(demo.window, "menuTile_module:SalesLeadsView")) != nullptr; }));
    QVERIFY(shown(demo.window, "menuTile_module:RemindersView"));
    testsupport::bringIntoView(leadsTile);
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_menu_advanced_features")));
    QTest::mouseClick(leadsTile, Qt::LeftButton, {}, leadsTile->rect().center());
    QWidget* lead = nullptr;
    QVERIFY(waitUntil([&] {
        QWidget* tab = shown(demo.window, "leadsTab_pending");
        // The search stays inside the tab for pending leads, as the other tabs have cards of the
        // same name. A tab that is not there yet gives an empty list and another try. The
        // assignment inside the return ends the search at the first visible card.
        for (QWidget* c : tab ? tab->findChildren<QWidget*>("singleLeadCard") : QList<QWidget*>())
            if (c->isVisible()) return (lead = c) != nullptr;
        return false;
    }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_sales_leads")));
    // Counted before the engagement is added, so that the request which follows the save can be
    // told apart from the earlier ones.
    const int listsBefore = int(heard.bodies("leads/list").size());
    QTest::mouseClick(lead->findChild<QPushButton*>("newEngagementButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "addEngagementView") != nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "addEngagementView")->findChild<QWidget*>("star4"), Qt::LeftButton);
    QTest::keyClicks(shownSoon(demo.window, "engagementNotesField"), "Visited the shop; wants a price list for 40 crates a month");
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_add_engagement")));
    QTest::mouseClick(shownSoon(demo.window, "saveEngagementButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "addEngagementView") == nullptr; }));
    // One save was sent, and its notes must be the text as typed, down to the punctuation.
    QCOMPARE(heard.bodies("lead_engagements/create").size(), 1);
    const auto engagement = heard.bodies("lead_engagements/create").first();
    QCOMPARE(QString::fromStdString(engagement.value("notes", "")),
             QStringLiteral("Visited the shop; wants a price list for 40 crates a month"));
    // The pending tab reloads with the new engagement counted.
    QVERIFY(waitUntil([&] { return heard.bodies("leads/list").size() > listsBefore; }));
    // The count is drawn on a lead that has engagements, so it stands for the new one having come
    // back with the list.
    QVERIFY(waitUntil([&] { return shown(demo.window, "engagementCount") != nullptr; }));
    QTest::qWait(200);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_sales_leads_engaged")));
    QTest::mouseClick(shownSoon(demo.window, "salesLeadsView")->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "salesLeadsView") == nullptr; }));

    // The reminders card on the home: a reminder opened in its sheet and completed.
    // The home built before the install; its Refresh builds it anew with the
    // modules' cards.
    QVERIFY(testsupport::homeBarItem(demo.window, "Home"));
    QTest::mouseClick(testsupport::homeBarItem(demo.window, "Home"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "makeASaleTile") != nullptr; }));
    QWidget* homeRefresh = nullptr;
    // Several pages have a bar of this name. The one wanted sits two levels below the home's
    // frame, and the parents are tested for null on the way up.
    for (QWidget* bar : demo.window.findChildren<QWidget*>("refreshBar"))
        if (bar->isVisible() && bar->parentWidget() && bar->parentWidget()->parentWidget() &&
            bar->parentWidget()->parentWidget()->objectName() == QLatin1String("homePageFrame"))
            homeRefresh = bar->findChild<QWidget*>("refreshButton");
    QVERIFY(homeRefresh);
    QTest::mouseClick(homeRefresh, Qt::LeftButton, {}, homeRefresh->rect().center());
    QWidget* card = nullptr;
    QWidget* tile = nullptr;
    QVERIFY(waitUntil([&] {
        // Both pointers are taken again at each try. The refresh builds the home anew, and a card
        // from before it would not be the one in view.
        card = shown(demo.window, "remindersDashboardWidget");
        tile = card ? shown(*card, "reminderTile") : nullptr;
        return tile != nullptr;
    }));
    QVERIFY(shown(demo.window, "salesLeadsDashboardWidget"));
    testsupport::bringIntoView(card);
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_home_reminders_card")));
    // The same method as with the leads: the number of requests before the press, compared with
    // the number after it.
    const int upcomingBefore = int(heard.bodies("reminders/upcoming").size());
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(30, tile->height() / 2));
    QWidget* complete = nullptr;
    QVERIFY(waitUntil([&] { return (complete = shown(demo.window, "markAsCompleteButton")) != nullptr; }));
    QTest::qWait(400);  // the sheet has risen
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_reminder_sheet")));
    QTest::mouseClick(complete, Qt::LeftButton, {}, complete->rect().center());
    // The sheet closes once the back end has taken the completion, so the count below can be
    // compared without another wait.
    QVERIFY(waitUntil([&] { return shown(demo.window, "reminderDetailsView") == nullptr; }));
    QCOMPARE(heard.bodies("reminders/mark_complete").size(), 1);
    // The card reloads after the sheet's true result.
    QVERIFY(waitUntil([&] { return heard.bodies("reminders/upcoming").size() > upcomingBefore; }));
    QVERIFY(waitUntil([&] { return shown(*card, "reminderTile") != nullptr; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_home_reminder_completed")));
}

// The sample shop's custom orders in the running program: "Custom Orders"
// installed from the module store, opened from the menu's "Advanced
// features", an order created and its hub opened; then the
// module's card on the manager's home.
void TestHostWindow::demoWorksCustomOrders() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_custom_orders");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    testsupport::Heard heard(demo.backend);

    QVERIFY(demo.openHome(QStringLiteral("Sample Shop"), "managerView"));
    QVERIFY(!shown(demo.window, "customOrdersDashboardWidget"));
    QVERIFY(testsupport::installModules(demo.window, {QStringLiteral("Custom Orders")}));
    QCOMPARE(heard.bodies("modules/install").size(), 1);

    // The module from the menu's "Advanced features": the four sample orders.
    QWidget* ordersTile = nullptr;
    QVERIFY(waitUntil([&] { return (ordersTile = shown(demo.window, "menuTile_module:CustomOrdersView")) != nullptr; }));
    testsupport::bringIntoView(ordersTile);
    QTest::mouseClick(ordersTile, Qt::LeftButton, {}, ordersTile->rect().center());
    // Hidden cards count here as well, so the four sample orders may lie partly out of view.
    QVERIFY(waitUntil([&] { return demo.window.findChildren<QWidget*>("singleCustomOrderCard").size() >= 4; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_custom_orders_list")));
    // The page opens on the list, tab 1. The overview, tab 0, is visited for its chart, and the
    // list is chosen again below because the button for a new order is pressed from there.
    shown<QTabBar>(demo.window, "customOrdersTabs")->setCurrentIndex(0);
    QVERIFY(waitUntil([&] { return shown(demo.window, "customOrdersStatusChart") != nullptr; }));
    QTest::qWait(1700);  // the ring has grown
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_custom_orders_overview")));
    shown<QTabBar>(demo.window, "customOrdersTabs")->setCurrentIndex(1);

    // A new order with a picture: picked, cropped, uploaded, created; its hub opens.
    QTest::mouseClick(shownSoon(demo.window, "addCustomOrderButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "createCustomOrderView") != nullptr; }));
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "customOrderNameField"), "Birthday cake for Amina");
    // Typed with a separator, as people write sums. The body sent must hold the plain number
    // 85000, which is checked after the save.
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "customOrderWorthField"), "85,000");
    {
        // The computer's file dialog, answered as a person types a name into it.
        const QString picture = demo.env.root() + "/cake.png";
        QImage cake(320, 240, QImage::Format_RGB32);
        // One plain colour all over, so that the picture can be recognised later by a single
        // pixel, whatever the cropping and the scaling did to it.
        cake.fill(QColor(0xF8, 0xBB, 0xD0));
        QVERIFY(cake.save(picture));
        QTest::mouseClick(shownSoon(demo.window, "customOrderAddFiles"), Qt::LeftButton);
        QFileDialog* files = nullptr;
        QVERIFY(waitUntil([&] {
            // The file dialog is a window of its own and no child of the program's window, so all
            // top-level windows are searched. This works with Qt's own dialog; one drawn by the
            // desktop would have no widgets to find.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) files = d;
            return files != nullptr;
        }));
        files->setDirectory(demo.env.root());
        auto name = files->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        // The folder was set before this and the name is given alone, because changing the folder
        // can empty the name field.
        name->setText("cake.png");
        // accept() is not public in QFileDialog, but as a slot it can be called by its name.
        QMetaObject::invokeMethod(files, "accept");
        QWidget* crop = nullptr;
        QVERIFY(waitUntil([&] { return (crop = shown(demo.window, "cropImageView")) != nullptr; }));
        QTest::qWait(300);
        QTest::mouseClick(crop->findChild<QToolButton*>("cropDoneButton"), Qt::LeftButton);
        // The crop page must be gone and the picture on the form. The order is sent afterwards,
        // and a form sent without the picture would fail the check on file_urls.
        QVERIFY(waitUntil([&] { return shown(demo.window, "cropImageView") == nullptr && shown(demo.window, "customOrderPictures") != nullptr; }));
    }
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_custom_order_form")));
    QTest::mouseClick(shownSoon(demo.window, "customOrderSubmit"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "customOrderDetailsView") != nullptr; }));
    QCOMPARE(heard.bodies("custom_orders/create").size(), 1);
    const auto created = heard.bodies("custom_orders/create").first();
    QCOMPARE(QString::fromStdString(created.value("name", "")), QStringLiteral("Birthday cake for Amina"));
    // The typed 85,000 has to arrive as a number. With the default of 0.0, a missing key fails the
    // comparison and does not stop the test.
    QCOMPARE(created.value("total_worth", 0.0), 85000.0);
    // The picture went to the storage first; the order names its link.
    QVERIFY2(created.contains("file_urls") && created["file_urls"].size() == 1, created.dump().c_str());
    // The link carries the path of the stored file with its slashes encoded. It is decoded first,
    // so that the folder of the business can be compared as plain text.
    const QString link = QUrl::fromPercentEncoding(QByteArray::fromStdString(created["file_urls"][0].get<std::string>()));
    QVERIFY2(link.contains("/o/custom_orders/1/") && link.contains(".png?"), qPrintable(link));
    auto title = shown(demo.window, "customOrderTitle");
    QVERIFY(title);
    QTest::qWait(500);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_custom_order_hub")));
    // The order names who made it: the signed-in owner.
    QWidget* creator = nullptr;
    QVERIFY(waitUntil([&] { return (creator = shown(demo.window, "customOrderCreatorRow")) != nullptr; }));
    QStringList creatorTexts;
    for (auto* l : creator->findChildren<QLabel*>()) creatorTexts << l->text();
    // The labels are joined into one text, since the name may stand in a label of its own or
    // within a sentence.
    QVERIFY2(creatorTexts.join(" ").contains("Sam Owner"), qPrintable(creatorTexts.join(" | ")));
    shown<QTabBar>(demo.window, "customOrderTabs")->setCurrentIndex(1);
    QVERIFY(waitUntil([&] { return shown(demo.window, "customOrderTimelineEntry") != nullptr; }));
    QTest::qWait(500);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_custom_order_timeline")));
    // Its files: the picture just made, drawn from the storage.
    shown<QTabBar>(demo.window, "customOrderTabs")->setCurrentIndex(4);
    // The picture is drawn by the program's own image widget, so it is
    // looked at as a person would: the middle of the cell is the cake's pink,
    // not the placeholder logo.
    QVERIFY(waitUntil([&] {
        QWidget* cell = shown(demo.window, "customOrderImageCell");
        QWidget* pic = cell ? cell->findChild<QWidget*>("customOrderFilePicture") : nullptr;
        // A cell that is not laid out yet is tiny, and its middle pixel would say nothing. Below
        // 20 pixels the wait simply goes on.
        if (!pic || pic->width() < 20 || pic->height() < 20) return false;
        const QImage seen = pic->grab().toImage();
        const QColor c = seen.pixelColor(seen.width() / 2, seen.height() / 2);
        // Each of the three channels may differ by up to 15 from the colour that was painted,
        // which allows for scaling and repacking of the picture. A placeholder in other colours
        // stays outside that.
        return qAbs(c.red() - 0xF8) < 16 && qAbs(c.green() - 0xBB) < 16 && qAbs(c.blue() - 0xD0) < 16;
    }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_custom_order_files")));

    // Back on the home, after its Refresh, the module's card.
    for (int i = 0; i < 3 && shown(demo.window, "customOrderDetailsView"); ++i) {
        QTest::mouseClick(shownSoon(demo.window, "customOrderBack"), Qt::LeftButton);
        QTest::qWait(200);
    }
    QVERIFY(waitUntil([&] { return shown(demo.window, "customOrderDetailsView") == nullptr; }));
    // The list of orders may already have been left with the page above it. Back is pressed if it
    // is still there, and the wait below holds in both cases.
    if (QWidget* view = shown(demo.window, "customOrdersView"))
        QTest::mouseClick(view->findChild<QWidget*>("backBarBackButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "customOrdersView") == nullptr; }));
    QVERIFY(testsupport::homeBarItem(demo.window, "Home"));
    QTest::mouseClick(testsupport::homeBarItem(demo.window, "Home"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "makeASaleTile") != nullptr; }));
    QWidget* homeRefresh = nullptr;
    for (QWidget* bar : demo.window.findChildren<QWidget*>("refreshBar"))
        if (bar->isVisible() && bar->parentWidget() && bar->parentWidget()->parentWidget() &&
            bar->parentWidget()->parentWidget()->objectName() == QLatin1String("homePageFrame"))
            homeRefresh = bar->findChild<QWidget*>("refreshButton");
    QVERIFY(homeRefresh);
    // The home was built before the module was installed, so the card appears after this refresh
    // and not before it.
    QTest::mouseClick(homeRefresh, Qt::LeftButton, {}, homeRefresh->rect().center());
    QWidget* card = nullptr;
    QVERIFY(waitUntil([&] { return (card = shown(demo.window, "customOrdersDashboardWidget")) != nullptr; }));
    testsupport::bringIntoView(card);
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_home_custom_orders_card")));
    // The tile inside the card is a second way to the same page as the one from the menu.
    QTest::mouseClick(card->findChild<QWidget*>("customOrdersTile"), Qt::LeftButton, {}, QPoint(30, 20));
    QVERIFY(waitUntil([&] { return shown(demo.window, "customOrdersView") != nullptr; }));
}

// A computer set up as a point-of-sale terminal: the manager's phone scans
// its pairing code and approves it for the sample shop, the manager sets a
// PIN, signs in on the desk grid and opens the expenses from its tile.
void TestHostWindow::demoDeskGridOpensExpenses() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_desk_expenses");
    using Json = demo::SampleBackend::Json;
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    int overviewAsks = 0;
    QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::requestReceived, &demo.backend.rest(),
                     [&overviewAsks](const testsupport::RecordedRequest& r) {
                         // Counts requests for the overview's figures, so that the opened page can
                         // be shown to have asked for them and not just to have drawn an empty
                         // chart.
                         if (r.apiPath == QLatin1String("expense_overview/stats")) ++overviewAsks;
                     });
    QVERIFY(demo.open());
    QVERIFY(testsupport::pastTheSplash(demo.window));
    QTest::mouseClick(modeCard(demo.window, QStringLiteral("POS Mode")), Qt::LeftButton);
    QTest::mouseClick(shownSoon(demo.window, "modeContinue"), Qt::LeftButton);
    QWidget* qr = nullptr;
    // The code is drawn once the terminal has made its key and its pending record, both of which
    // are read below.
    QVERIFY(waitUntil([&] { return (qr = shown(demo.window, "pairingQr")) != nullptr; }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_desk_pairing")));

    // The manager's phone: reads the code off the screen, registers the
    // terminal for the sample shop and seals its sign-in to the code's key.
    // Drawn four times as fine as the screen, as a phone's camera sees it close up.
    QImage picture(qr->size() * 4, QImage::Format_RGB32);
    // The image has four times the widget's width and height. With the ratio set, the widget's
    // drawing fills all of it; without it the code would be drawn small into the top left corner.
    picture.setDevicePixelRatio(4);
    // A new QImage holds undefined pixels. The white ground also gives the code the light border
    // that decoders look for.
    picture.fill(Qt::white);
    qr->render(&picture);
    const auto codes = app::BarcodeDecoder::decodeImage(picture, true);
    // The decoder gives a list, and the text of an entry is optional, so both are tested before
    // the first entry is read.
    QVERIFY(!codes.isEmpty() && codes.first().rawValue);
    const auto code = app::DevicePairingService::parsePairingQR(*codes.first().rawValue);
    QVERIFY(code && code->contains("public_key") && code->contains("device_id"));
    const QString deviceId = QString::fromStdString((*code)["device_id"].get<std::string>());
    const QString document = app::DevicePairingService::documentPath(deviceId);
    // The terminal writes this record before it shows the code. Its fields are kept, because the
    // approval below is written on top of them.
    const auto pending = demo.backend.cloud().documentFields(document);
    QVERIFY(pending);
    QCOMPARE(QString::fromStdString((*pending)["status"]["stringValue"].get<std::string>()), QStringLiteral("pending"));
    int status = 0;
    // The phone signs in for itself over the network, apart from the terminal, which has no
    // account at this point.
    const Json manager = backendCall(demo.backend, "POST", "auth/login",
                                     QByteArray::fromStdString(Json{{"email", demo::SampleBackend::kEmail},
                                                                    {"password", demo::SampleBackend::kPassword}}.dump()),
                                     {}, &status);
    QCOMPARE(status, 200);
    const Json pairing{{"device_uuid", deviceId.toStdString()}, {"platform", (*code).value("platform", "linux")},
                       {"mode", "pos"}, {"device_name", "Front Till"}, {"business_ids", {1}},
                       {"paired_by_user_id", manager["user"]["id"]}};
    const Json paired = backendCall(demo.backend, "POST", "connected-devices/pair", QByteArray::fromStdString(pairing.dump()),
                                    QByteArray::fromStdString(manager["token"].get<std::string>()), &status);
    QCOMPARE(status, 200);
    // A reference into the answer above, which therefore has to stay in scope until the
    // credentials have been built.
    const Json& account = paired["data"]["terminal_user"];
    const Json credentials{{"user_id", account["id"]}, {"email", account["email"]}, {"access_token", account["access_token"]},
                           {"sign_in_token", account["sign_in_token"]},
                           {"businesses", {{{"id", 1}, {"name", "Sample Shop"}}}}};
    // The key comes from the picture that was decoded, so that the terminal showing the code holds
    // the matching half. The result is empty when the key cannot be used.
    const auto sealed = app::sealForPairing(QByteArray::fromStdString(credentials.dump()),
                                            QString::fromStdString((*code)["public_key"].get<std::string>()));
    QVERIFY(sealed);
    // Begins as a copy of the pending record, so the fields that the terminal wrote stay as they
    // were, and just the approval's own are added or replaced.
    Json approved = *pending;
    approved["status"] = typedValue("approved");
    approved["device_name"] = typedValue("Front Till");
    // Written out by hand because typedValue would make a stringValue of it, while a moment in
    // time has its own type in the store.
    approved["approved_at"] = {{"timestampValue", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}};
    approved["sealed_credentials"] = typedValue(sealed->toStdString());
    // Status and credentials are written in one go. In two steps the terminal could see "approved"
    // with nothing in it yet.
    demo.backend.cloud().putDocument(document, approved);

    // The terminal signs itself in and opens its one business: the first
    // opening makes the signed-in person its manager operator.
    QVERIFY(waitUntil([&] { return shown(demo.window, "ManagerSetupView") != nullptr; }, 30000));
    QVERIFY(!demo.backend.cloud().documentFields(document));  // the approval, with its sealed sign-in, is gone
    // The helper fills in the first operator's form and signs that person in on the grid; the name
    // is that of the picture taken on the way.
    QVERIFY(testsupport::setUpDeskManager(demo.window, "4321", QStringLiteral("demo_desk_manager_setup")));
    QWidget* expenses = nullptr;
    QVERIFY(waitUntil([&] {
        // The tiles share one object name, so the accessible name, which a screen reader would
        // speak, tells them apart.
        for (QWidget* t : demo.window.findChildren<QWidget*>("posTile"))
            if (t->isVisible() && t->accessibleName() == QLatin1String("Expenses")) expenses = t;
        return expenses != nullptr;
    }));
    QTest::qWait(100);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_desk_grid")));
    QTest::mouseClick(expenses, Qt::LeftButton, {}, expenses->rect().center());
    QVERIFY(waitUntil([&] { return shown(demo.window, "expenseTrendChart") != nullptr; }));
    // The page has to have asked for its figures at least once; how often it asks again is left
    // open.
    QVERIFY(overviewAsks >= 1);
    auto tabs = shown<QTabBar>(demo.window, "expenseTabs");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("OVERVIEW"));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_desk_expenses")));
}

namespace {
// Answers the open file dialog of the file-dialogs plug-in with `path`.
bool answerFileDialog(QWidget& window, const QString& path) {
    // A QPointer becomes null by itself when the dialog is deleted, which may happen as soon as it
    // has been accepted. A plain pointer would be left dangling for the last line.
    QPointer<QFileDialog> dialog;
    if (!waitUntil([&] {
            for (QFileDialog* d : window.findChildren<QFileDialog*>("pickFilesDialog"))
                if (d->isVisible()) dialog = d;
            return dialog != nullptr;
        }, 10000))
        return false;
    // As a person does: the folder first, then the name typed in. A whole
    // path handed to selectFile() moves the dialog to the folder, which
    // empties the name field again, so the accept found nothing to open.
    const QFileInfo file(path);
    dialog->setDirectory(file.absolutePath());
    auto name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!name) return false;
    name->setText(file.fileName());
    QMetaObject::invokeMethod(dialog, "accept");
    // A dialog that was deleted and one that was merely hidden both count as closed. One that
    // stays open, because the file was not accepted, gives false.
    return waitUntil([&] { return !dialog || !dialog->isVisible(); });
}
}  // namespace

// The library of Sample Supplies Ltd from its dashboard: the four sample
// files in the grid and the list, a PDF added through the file dialog and
// linked to a purchase order through the picker, then opened with its
// linked order's card; then a proforma invoice's attachments take a file.
// Runs as test_demo_procurement_library in a process of its own.
void TestHostWindow::demoFilesALibraryDocument() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_procurement_library");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QList<QByteArray> creates;
    QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::requestReceived, &demo.backend.rest(),
                     [&creates](const testsupport::RecordedRequest& r) {
                         // The body is kept as raw bytes and parsed below, after the number of
                         // saves has been checked.
                         if (r.apiPath == QLatin1String("library-items/create")) creates << r.body;
                     });
    QVERIFY(demo.open());
    openSuppliesDashboard(demo.window);
    if (QTest::currentTestFailed()) return;
    auto visibleCards = [&](const char* name) {
        int n = 0;
        // A visible card adds 1 and a hidden one 0. The grid and the list can both exist at a
        // time, so hidden cards must not be counted.
        for (QWidget* c : demo.window.findChildren<QWidget*>(QString::fromLatin1(name))) n += c->isVisible();
        return n;
    };
    QWidget* tile = shown(demo.window, "tile_Library");
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    QVERIFY(waitUntil([&] { return visibleCards("libraryGridCard") == 4; }));
    QTest::qWait(500);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_library_grid")));
    QTest::mouseClick(shownSoon(demo.window, "listViewButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return visibleCards("libraryListCard") == 4; }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_library_list")));

    // A new PDF through the file dialog, linked to the first purchase order.
    const QString pdf = demo.env.root() + "/Signed PO.pdf";
    {
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The heading line of a PDF is enough: the test looks at how the file is named, typed and
        // linked, and not at its pages. The block ends right after, which closes the file and so
        // writes it out before the dialog looks for it.
        f.write("%PDF-1.4\n% signed order\n");
    }
    QTest::mouseClick(shownSoon(demo.window, "addLibraryItem"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "addEditLibraryItemView") != nullptr; }));
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "libraryItemNameField"), "Signed purchase order");
    QTest::mouseClick(shownSoon(demo.window, "pickDocument"), Qt::LeftButton);
    QVERIFY(answerFileDialog(demo.window, pdf));
    QVERIFY(waitUntil([&] {
        auto name = shown<QLabel>(demo.window, "pickedFileName");
        return name && name->text() == QLatin1String("Signed PO.pdf");
    }));
    auto kind = shown<QComboBox>(demo.window, "documentKind");
    QVERIFY(kind);
    kind->setCurrentIndex(0);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by a person. The
    // signal is sent by hand so that the form reacts as if someone had picked the entry.
    Q_EMIT kind->activated(0);
    QVERIFY(waitUntil([&] { return shown(demo.window, "documentField") != nullptr; }));
    QTest::mouseClick(shownSoon(demo.window, "documentField"), Qt::LeftButton);
    QWidget* row = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* r : demo.window.findChildren<QWidget*>("pickerRow")) {
            auto t = r->findChild<QLabel*>("pickerRowTitle");
            // The picker lists documents by reference. The form must then show the same reference
            // in its field, while the body sent carries the record's id.
            if (r->isVisible() && t && t->text() == QLatin1String("SMPL-PO-2026-0001")) row = r;
        }
        return row != nullptr;
    }));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(waitUntil([&] {
        auto f = shown<QPushButton>(demo.window, "documentField");
        return f && f->text() == QLatin1String("SMPL-PO-2026-0001");
    }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_library_form")));
    QWidget* save = shown(demo.window, "saveLibraryItem");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    QVERIFY(waitUntil([&] { return creates.size() == 1; }));
    const auto body = nlohmann::json::parse(creates[0].toStdString());
    // The type and the MIME type are worked out from the file, as nothing on the form was chosen
    // for them.
    QCOMPARE(body["file_type"], nlohmann::json("pdf"));
    QCOMPARE(body["mime_type"], nlohmann::json("application/pdf"));
    QCOMPARE(body["purchase_order_id"], nlohmann::json(1));
    // The file itself is not in the body: it was stored first, and the body holds its link, which
    // keeps the extension.
    QVERIFY(QString::fromStdString(body["provided_file"].get<std::string>()).contains(".pdf"));
    // The four sample files and the new one make five. The list is still in view after the save,
    // as it was chosen before.
    QVERIFY(waitUntil([&] { return visibleCards("libraryListCard") == 5; }));

    // The new file at the top of the list, opened on its own screen.
    QWidget* added = nullptr;
    for (QWidget* c : demo.window.findChildren<QWidget*>("libraryListCard")) {
        // Names that are too long are shortened for drawing by a label of the program's own, so
        // the full text is read from the property.
        for (QWidget* n : c->findChildren<QWidget*>("libraryItemName"))
            if (c->isVisible() && n->property("text").toString() == QLatin1String("Signed purchase order")) added = c;
    }
    // If the name was not found, the first visible card is used, since the newest file stands at
    // the top. The page opened next checks the link, so a wrong card would fail there.
    if (!added)
        for (QWidget* c : demo.window.findChildren<QWidget*>("libraryListCard"))
            if (c->isVisible() && !added) added = c;
    QVERIFY(added);
    QTest::mouseClick(added, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(waitUntil([&] {
        auto ref = shown<QLabel>(demo.window, "linkedReference");
        auto k = shown<QLabel>(demo.window, "linkedKind");
        // The page names the linked document by its kind and id, "PO #1", and not by the long
        // reference that the picker showed.
        return ref && k && k->text() == QLatin1String("Purchase Order") && ref->text() == QLatin1String("PO #1");
    }));
    QVERIFY(shown(demo.window, "openLibraryFile"));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_library_item")));
}

// A purchase order's "Attachments" tab adds to the same library: the
// upload opens the library form already linked to the order, a text file
// picked through the file dialog is stored and created with the order's
// link, and the order's tab then lists it; the library shows it too.
// Runs as test_demo_procurement_attachments in a process of its own.
void TestHostWindow::demoUploadsAnAttachment() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_procurement_attachments");
    testsupport::SampleDemo demo;
    QVERIFY(demo.start());
    QList<QByteArray> creates;
    QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::requestReceived, &demo.backend.rest(),
                     [&creates](const testsupport::RecordedRequest& r) {
                         if (r.apiPath == QLatin1String("library-items/create")) creates << r.body;
                     });
    QVERIFY(demo.open());
    openSuppliesDashboard(demo.window);
    // Stops here if the dashboard did not open, since the check that failed was inside the helper.
    if (QTest::currentTestFailed()) return;
    QWidget* purchase = shown(demo.window, "tile_Purchase");
    QVERIFY(purchase);
    QTest::mouseClick(purchase, Qt::LeftButton, {}, purchase->rect().center());
    QWidget* card = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* c : demo.window.findChildren<QWidget*>("procurementDocumentCard"))
            if (c->isVisible())
                for (QLabel* l : c->findChildren<QLabel*>())
                    if (l->text() == QLatin1String("SMPL-PO-2026-0002")) card = c;
        return card != nullptr;
    }));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(8, 8));
    QTabBar* tabs = nullptr;
    QVERIFY(waitUntil([&] {
        auto ref = shown<QLabel>(demo.window, "headerReference");
        // The tabs are looked up in the same wait as the reference, so they belong to the page of
        // this order.
        tabs = shown<QTabBar>(demo.window, "documentTabs");
        return ref && ref->text() == QLatin1String("SMPL-PO-2026-0002") && tabs;
    }));
    int attachments = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QLatin1String("Attachments")) attachments = i;
    QVERIFY(attachments >= 0);
    tabs->setCurrentIndex(attachments);
    QVERIFY(waitUntil([&] { return shown(demo.window, "uploadAttachment") != nullptr; }));
    // The order must have no attachments at the start. Otherwise the name found at the end could
    // not be put down to this upload.
    QVERIFY(shown(demo.window, "noAttachmentsYet"));
    QTest::mouseClick(shownSoon(demo.window, "uploadAttachment"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(demo.window, "addEditLibraryItemView") != nullptr; }));
    // The form comes linked to the order it was opened from.
    QVERIFY(waitUntil([&] {
        auto f = shown<QPushButton>(demo.window, "documentField");
        return f && f->text() == QLatin1String("SMPL-PO-2026-0002");
    }));

    const QString text = demo.env.root() + "/Delivery terms.txt";
    {
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Deliver to the main store before noon.\n");
    }
    QTest::keyClicks(shownSoon<QLineEdit>(demo.window, "libraryItemNameField"), "Delivery terms");
    QTest::mouseClick(shownSoon(demo.window, "pickDocument"), Qt::LeftButton);
    QVERIFY(answerFileDialog(demo.window, text));
    QVERIFY(waitUntil([&] {
        auto name = shown<QLabel>(demo.window, "pickedFileName");
        return name && name->text() == QLatin1String("Delivery terms.txt");
    }));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_attachment_form")));
    QWidget* save = shown(demo.window, "saveLibraryItem");
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    QVERIFY(waitUntil([&] { return creates.size() == 1; }));
    const auto body = nlohmann::json::parse(creates[0].toStdString());
    QCOMPARE(body["name"], nlohmann::json("Delivery terms"));
    // The id of the order from whose page the form was opened. The form was never told it by hand.
    QCOMPARE(body["purchase_order_id"], nlohmann::json(2));
    // A text file is filed under "document", while its exact kind is kept in the MIME type.
    // Compare the library's test above, where a PDF has a type of its own.
    QCOMPARE(body["file_type"], nlohmann::json("document"));
    QCOMPARE(body["mime_type"], nlohmann::json("text/plain"));
    QVERIFY(QString::fromStdString(body["provided_file"].get<std::string>()).contains(".txt"));

    // Back on the order, its tab lists the new file.
    QVERIFY(waitUntil([&] {
        // The list on the tab has to load again by itself after the form closes; the name is read
        // as a property because it may be drawn shortened.
        for (QWidget* n : demo.window.findChildren<QWidget*>("attachmentName"))
            if (n->isVisible() && n->property("text").toString() == QLatin1String("Delivery terms")) return true;
        return false;
    }));
    // The heading with the reference is in view, so closing the form led back to the order and not
    // to the library.
    QVERIFY(shown(demo.window, "headerReference"));
    QTest::qWait(300);
    QVERIFY(demo.window.grab().save(testsupport::screenshotPath("demo_attachment_listed")));
}

// The routes the product form, the category screens and the product
// details page call, as the demo answers them for the sample account.
void TestHostWindow::sampleBackendAnswersTheCatalogueScreens_data() {
    // One row is one request and what must come back: the verb, the path with its query, the body,
    // the status and a JSON pointer to a value that has to be there. Each row gets a back end of
    // its own, so rows neither build on nor disturb each other, and one that deletes or approves a
    // record may stand anywhere.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("pointer");  // must be in the answer
    QTest::newRow("wallet deposit") << "POST" << "wallets/update" << QByteArray(R"({"wallet_id":60,"amount":5000})") << 200
                                    << "/balance";
    // A reduction is the same request with a negative amount. This one is far larger than the
    // wallet may go down, so it is refused with 422 and a message, and not taken as far as it
    // goes.
    QTest::newRow("wallet reduction below the minimum") << "POST" << "wallets/update"
                                                        << QByteArray(R"({"wallet_id":60,"amount":-100000})") << 422 << "/message";
    // The lower limit comes as text and is below zero, which means that the wallet may be
    // overdrawn down to it.
    QTest::newRow("wallet limits") << "POST" << "wallets/update"
                                   << QByteArray(R"({"wallet_id":61,"is_blocked":true,"minimum_balance":"-50000.0"})") << 200
                                   << "/minimum_balance";
    QTest::newRow("customer wallet") << "POST" << "wallets/fetch_this_wallet" << QByteArray(R"({"business_id":1,"user_id":800})")
                                     << 200 << "/currency/code";
    QTest::newRow("shop wallet") << "POST" << "wallets/fetch_business_wallet" << QByteArray(R"({"business_id":1})") << 200
                                 << "/balance";
    QTest::newRow("withdrawal fee") << "POST" << "wallets/withdrawal-fee"
                                    << QByteArray(R"({"wallet_id":90,"amount":10000,"phone_number":"+256772123456"})") << 200
                                    << "/can_withdraw";
    QTest::newRow("default payment phone") << "POST" << "users/update_my_profile"
                                           << QByteArray(R"({"default_payment_phone_number":"+256772123456"})") << 200
                                           << "/user/default_payment_phone_number";
    QTest::newRow("prepare to edit") << "POST" << "business_prices/prepare_to_edit"
                                     << QByteArray(R"({"product_id":203,"business_id":1})") << 200 << "/business_price/product/name";
    // The same request as the row before with a product that does not exist, so that the two
    // differ in the record alone.
    QTest::newRow("unknown product") << "POST" << "business_prices/prepare_to_edit"
                                     << QByteArray(R"({"product_id":999,"business_id":1})") << 404 << "/message";
    // A number in a pointer is a place in a list, counted from 0. The rows use this to ask for a
    // minimum of sample data: here at least one dietary preference on the product.
    QTest::newRow("details") << "POST" << "products/product" << QByteArray(R"({"business_id":1,"business_price_id":300})")
                             << 200 << "/product/dietary_preferences/0/name";
    // The price is sent as text, as the form's field gives it. A new record is answered with 201,
    // where a change of an existing one gets 200.
    QTest::newRow("save listing") << "POST" << "products/create" << QByteArray(R"({"price":"1200","business_id":1,"category_ids":[50],"name":"Tea"})")
                                  << 201 << "/data/product/name";
    QTest::newRow("categories") << "POST" << "categories/list" << QByteArray(R"({"business_id":1,"page":1,"per_page":"10"})")
                                << 200 << "/data/2/business_prices_count";
    // A name of spaces alone counts as no name.
    QTest::newRow("nameless category") << "POST" << "categories/create" << QByteArray(R"({"name":" ","business_id":1})")
                                       << 422 << "/message";
    // The pointer starts with a number because this answer is a bare list, without the "data"
    // around it that most lists have.
    QTest::newRow("category prices") << "POST" << "business_prices/category_prices"
                                     << QByteArray(R"({"business_id":1,"category_id":51})") << 200 << "/1/product/name";
    QTest::newRow("add to category") << "POST" << "categories/add_this_business_price"
                                     << QByteArray(R"({"category_id":51,"price_id":303})") << 200 << "/message";
    QTest::newRow("allergens") << "GET" << "allergens/list" << QByteArray() << 200 << "/data/4/name";
    QTest::newRow("diets") << "GET" << "dietary_preferences/list" << QByteArray() << 200 << "/meta/total";
    // A query is part of the path, and a GET row carries an empty body.
    QTest::newRow("batch dashboard") << "GET" << "inventory_batches/dashboard?business_price_id=300" << QByteArray() << 200
                                     << "/upcoming_expiries/0/supplier/name";
    QTest::newRow("batches") << "GET" << "inventory_batches?business_price_id=301&page=1" << QByteArray() << 200
                             << "/data/1/batch_number";
    // The quantity is ".5", written without its leading zero, and has to be understood as a half.
    QTest::newRow("add batch") << "POST" << "inventory_batches/create"
                               << QByteArray(R"({"business_price_id":302,"batch_number":"LOT-900","quantity":".5","supplier_id":2})")
                               << 201 << "/data/supplier/name";
    // The number is already used by another batch of the same listing, so the save is refused. The
    // row before uses a new number and passes.
    QTest::newRow("batch number taken") << "POST" << "inventory_batches/create"
                                        << QByteArray(R"({"business_price_id":300,"batch_number":"LOT-100","quantity":"3"})")
                                        << 422 << "/message";
    QTest::newRow("suppliers") << "POST" << "suppliers/list" << QByteArray(R"({"business_id":1,"page":1})") << 200
                               << "/data/1/name";
    QTest::newRow("supplier picker") << "GET" << "suppliers?business_id=1" << QByteArray() << 200 << "/data/0/phone";
    QTest::newRow("new supplier") << "POST" << "suppliers/create" << QByteArray(R"({"business_id":1,"name":"Jinja Mills"})")
                                  << 201 << "/data/id";
    QTest::newRow("edit supplier") << "POST" << "suppliers/update"
                                   << QByteArray(R"({"id":2,"business_id":1,"name":"Lake Snacks"})") << 200 << "/data/updated_at";
    // The selling screen, its category pages, customer picker and held receipts.
    QTest::newRow("selling categories") << "POST" << "categories/get_my_categories" << QByteArray(R"({"business_id":1})")
                                        << 200 << "/1/name";
    // A null category means all listings. The page numbers are sent as text here and as numbers in
    // other rows, and the back end has to take both.
    QTest::newRow("all listings page") << "POST" << "business_prices/list"
                                       << QByteArray(R"({"business_id":1,"category_id":null,"page":"1","per_page":"20"})")
                                       << 200 << "/data/5/product/name";
    QTest::newRow("one category's page") << "POST" << "business_prices/list"
                                         << QByteArray(R"({"business_id":1,"category_id":51,"page":"1","per_page":"20"})")
                                         << 200 << "/data/0/product/category_id";
    // Two pieces at 500 make the total of 1000. The answer gives the held line back with its full
    // product, so that the screen can draw it without asking again.
    QTest::newRow("hold") << "POST" << "held_receipts/create"
                          << QByteArray(R"({"business_id":1,"business_user_id":11,"products":[{"business_price_id":302,"quantity":2,"price":500}],"grand_total":1000,"currency_id":1})")
                          << 200 << "/data/held_receipt_products/0/business_price/product/name";
    // A receipt without products cannot be held.
    QTest::newRow("empty hold") << "POST" << "held_receipts/create" << QByteArray(R"({"business_id":1,"products":[]})") << 422
                                << "/message";
    // The sample landlord: its dashboard, lists, records and a payment.
    QTest::newRow("landlord dashboard") << "GET" << "real-estate-dashboard?business_id=4" << QByteArray() << 200
                                        << "/data/overdue_tenants/1/tenant_phone";
    QTest::newRow("properties") << "GET" << "properties?business_id=4&page=1&per_page=20" << QByteArray() << 200
                                << "/data/1/occupied_units_count";
    // A single record comes back bare, without the "data" of the lists. The pointer asks for the
    // sixth unit of the property.
    QTest::newRow("one property") << "GET" << "properties/1" << QByteArray() << 200 << "/property_units/5/name";
    QTest::newRow("tenancies") << "GET" << "tenancies?business_id=4&page=1&per_page=20" << QByteArray() << 200
                               << "/data/6/end_date";
    QTest::newRow("one tenancy") << "GET" << "tenancies/3" << QByteArray() << 200 << "/tenancy_invoices/0/remaining_balance";
    QTest::newRow("invoices") << "GET" << "tenancy-invoices?business_id=4&page=1&per_page=20" << QByteArray() << 200
                              << "/data/0/tenancy/property_unit/property/name";
    QTest::newRow("one invoice") << "GET" << "tenancy-invoices/4" << QByteArray() << 200 << "/tenancy/user/phone_number";
    // Part of what is owed, paid in cash: it is recorded at once and the new payment is in the
    // answer.
    QTest::newRow("record a payment") << "POST" << "tenancy-invoices/initiate-payment"
                                      << QByteArray(R"({"tenancy_invoice_id":4,"payment_method_slug":"cash","amount":100000})")
                                      << 201 << "/payment/id";
    QTest::newRow("unknown invoice") << "GET" << "tenancy-invoices/79" << QByteArray() << 404 << "/message";
    // The record and the action are both in the path, so the POST needs no body. The answer must
    // carry the end date that was set.
    QTest::newRow("terminate") << "POST" << "tenancies/2/terminate" << QByteArray() << 200 << "/data/end_date";
    QTest::newRow("expense categories") << "POST" << "expense_categories/all" << QByteArray(R"({"business_id":1})") << 200
                                        << "/data/3/name";
    // The range is wide enough to hold expenses dated relative to the day of the run. The pointer
    // then asks for at least forty of them.
    QTest::newRow("expenses report") << "GET" << "reports/expenses?business_id=1&start_date=2000-01-01&end_date=2100-01-01"
                                     << QByteArray() << 200 << "/expenses/39/amount";
    QTest::newRow("customers report") << "GET" << "reports/customers?business_id=1" << QByteArray() << 200
                                      << "/data/customers/2/last_order_date";
    QTest::newRow("payments summary") << "POST" << "payments/summary"
                                      << QByteArray(R"({"business_id":"1","start_date":"2025-03-01","end_date":"2025-03-31","app_mode":"business"})")
                                      << 200 << "/data/total_order_payments";
    QTest::newRow("expenses of one category") << "GET"
                                              << "reports/expenses?business_id=1&start_date=2000-01-01&end_date=2100-01-01&category_ids=2"
                                              << QByteArray() << 200 << "/expenses/0/expense_categories";
    QTest::newRow("warehouse items") << "POST" << "warehouse_items/list" << QByteArray(R"({"page":1,"per_page":15,"business_id":1})")
                                     << 200 << "/data/5/unit";
    QTest::newRow("new warehouse item") << "POST" << "warehouse_items/create"
                                        << QByteArray(R"({"business_id":1,"name":"Tape","unit":"pcs","description":null,"provided_photo":null,"initial_quantity":3})")
                                        << 201 << "/data/quantity";
    QTest::newRow("edit warehouse item") << "POST" << "warehouse_items/update"
                                         << QByteArray(R"({"business_id":1,"name":"Mop head","unit":"pcs","description":null,"provided_photo":null,"id":5})")
                                         << 200 << "/data/name";
    // The stock is changed by an entry of its own, with a direction and an amount, and the answer
    // tells the quantity that results.
    QTest::newRow("add stock") << "POST" << "storage_updates/create"
                               << QByteArray(R"({"business_id":1,"warehouse_item_id":3,"type":"increment","quantity":5,"notes":null})")
                               << 201 << "/new_quantity";
    // More is taken out than there is. The reason stands under "error" here and not under
    // "message", so the pointer differs from most other refusals.
    QTest::newRow("remove too much") << "POST" << "storage_updates/create"
                                     << QByteArray(R"({"business_id":1,"warehouse_item_id":2,"type":"decrement","quantity":5,"notes":null})")
                                     << 422 << "/error";
    QTest::newRow("stock history") << "POST" << "storage_updates/list"
                                   << QByteArray(R"({"page":1,"per_page":15,"business_id":1,"warehouse_item_id":4})") << 200
                                   << "/data/1/creator/name";
    QTest::newRow("delete warehouse item") << "POST" << "warehouse_items/delete" << QByteArray(R"({"business_id":1,"id":6})")
                                           << 200 << "/message";
    QTest::newRow("alerts summary") << "GET" << "manager_stats/inventory_alerts_summary?business_id=1" << QByteArray() << 200
                                    << "/expiring_soon_count";
    // The list can be narrowed by state, as here, or by direction, as in the next row.
    QTest::newRow("stock transfers") << "POST" << "stock_transfers/list"
                                     << QByteArray(R"({"page":1,"per_page":16,"business_id":1,"status":"pending"})") << 200
                                     << "/data/0/sender_name";
    QTest::newRow("incoming transfers") << "POST" << "stock_transfers/list"
                                        << QByteArray(R"({"page":1,"per_page":16,"business_id":1,"direction":"incoming"})") << 200
                                        << "/data/1/photos/1";
    QTest::newRow("transfer details") << "POST" << "stock_transfers/details" << QByteArray(R"({"stock_transfer_id":58})") << 200
                                      << "/stock_transfer_products/0/stock_transfer_batches/1/batch_number";
    QTest::newRow("approve transfer") << "POST" << "stock_transfers/approve" << QByteArray(R"({"stock_transfer_id":58})") << 200
                                      << "/data/actioned_by_user/name";
    // The same transfer as in the row before, which approved it. That works because this row
    // starts from fresh sample data, in which the transfer is still pending.
    QTest::newRow("reject transfer") << "POST" << "stock_transfers/reject"
                                     << QByteArray(R"({"stock_transfer_id":58,"reason":"Short by two"})") << 200
                                     << "/data/rejection_reason";
    // This transfer has been decided in the sample data, so it can no longer be cancelled.
    QTest::newRow("cancel decided transfer") << "POST" << "stock_transfers/cancel" << QByteArray(R"({"stock_transfer_id":57})")
                                             << 422 << "/error";
    // The body is written as two raw strings, which the compiler joins into one. The product has
    // no batches, so its quantity is given directly on the line.
    QTest::newRow("quick receive") << "POST" << "stock_transfers/quick_receive"
                                   << QByteArray(R"({"sender_type":"supplier","sender_id":1,"recipient_business_id":1,)"
                                                 R"("products":[{"product_id":203,"uses_batch_tracking":false,"quantity":6.0,"business_price_id":303}]})")
                                   << 201 << "/stock_transfer_products/0/quantity";
    QTest::newRow("available batches") << "POST" << "stock_transfers/available_batches" << QByteArray(R"({"business_price_id":300})")
                                       << 200 << "/1/quantity_remaining";
    QTest::newRow("transfer suppliers") << "POST" << "stock_transfers/suppliers" << QByteArray(R"({"business_id":1})") << 200
                                        << "/1/name";
    QTest::newRow("franchise businesses") << "POST" << "stock_transfers/franchise_businesses" << QByteArray(R"({"business_id":1})")
                                          << 200 << "/0/address";
    QTest::newRow("low stock alerts") << "POST" << "inventory_alerts/list"
                                      << QByteArray(R"({"page":1,"per_page":15,"business_id":1,"filter":"low_stock"})") << 200
                                      << "/data/1/reorder_level";
    QTest::newRow("expiring alerts") << "POST" << "inventory_alerts/list"
                                     << QByteArray(R"({"page":1,"per_page":15,"business_id":1,"filter":"expiring_soon"})") << 200
                                     << "/data/1/days_until_expiry";
    // The expenses screen: overview, list, changes and categories.
    QTest::newRow("expense overview") << "POST" << "expense_overview/stats" << QByteArray(R"({"business_id":1})") << 200
                                      << "/monthly_trend/11/total";
    // The second page of ten has to hold at least two entries, so the sample needs twelve expenses
    // or more.
    QTest::newRow("expenses, page 2") << "POST" << "expenses/list"
                                      << QByteArray(R"({"business_id":1,"app_mode":"business","page":"2","per_page":"10"})")
                                      << 200 << "/data/1/expense_categories/0/name";
    // The two categories must come back as full records in the order sent: place 1 is the second
    // of them.
    QTest::newRow("new expense") << "POST" << "expenses/create"
                                 << QByteArray(R"({"business_id":1,"name":"Airtime","amount":5000.0,"currency_id":1,"category_ids":[1,4]})")
                                 << 200 << "/data/expense_categories/1/name";
    QTest::newRow("expense without a category") << "POST" << "expenses/create"
                                                << QByteArray(R"({"business_id":1,"name":"Airtime","amount":5000.0,"category_ids":[]})")
                                                << 422 << "/message";
    // An expense that the system made itself is refused with 403, whoever asks. The next row is
    // refused with 422, because there it is the age of the expense that stands in the way.
    QTest::newRow("system expense stays") << "POST" << "expenses/update"
                                          << QByteArray(R"({"business_id":1,"name":"x","amount":1.0,"category_ids":[7],"id":1008})")
                                          << 403 << "/message";
    QTest::newRow("old expense stays") << "POST" << "expenses/delete" << QByteArray(R"({"id":1001})") << 422 << "/message";
    QTest::newRow("expense categories page") << "POST" << "expense_categories/list"
                                             << QByteArray(R"({"business_id":1,"app_mode":"business","page":"1","per_page":"10"})")
                                             << 200 << "/data/7/total_spent";
    QTest::newRow("new expense category") << "POST" << "expense_categories/create" << QByteArray(R"({"business_id":1,"name":"Airtime"})")
                                          << 200 << "/data/id";
    QTest::newRow("system category stays") << "POST" << "expense_categories/delete" << QByteArray(R"({"id":7})") << 403
                                           << "/message";
    QTest::newRow("ongoing custom orders") << "POST" << "custom_orders/list"
                                           << QByteArray(R"({"business_id":1,"status":"ongoing","per_page":100,"page":1})") << 200
                                           << "/data/1/name";
    QTest::newRow("all custom orders") << "POST" << "custom_orders/list" << QByteArray(R"({"business_id":"1","page":"1","per_page":"15"})")
                                       << 200 << "/data/3/name";
    QTest::newRow("custom orders overview") << "POST" << "custom_orders/overview" << QByteArray(R"({"business_id":1})") << 200
                                            << "/data/status_counts/failed";
    QTest::newRow("custom order") << "POST" << "custom_orders/show" << QByteArray(R"({"id":51,"business_id":1})") << 200
                                  << "/data/total_payments_received";
    // An order that does not exist gives 404 even though the business is a valid one.
    QTest::newRow("unknown custom order") << "POST" << "custom_orders/show" << QByteArray(R"({"id":9,"business_id":1})") << 404
                                          << "/message";
    QTest::newRow("nameless custom order") << "POST" << "custom_orders/create" << QByteArray(R"({"business_id":1,"name":" "})")
                                           << 422 << "/message";
    QTest::newRow("custom order timeline") << "POST" << "custom_order_updates/list"
                                           << QByteArray(R"({"custom_order_id":"51","business_id":"1","page":"1","per_page":"20"})")
                                           << 200 << "/data/4/type";
    QTest::newRow("custom order payments") << "POST" << "custom_order_payments/list"
                                           << QByteArray(R"({"custom_order_id":"51","business_id":"1","page":"1","per_page":"16"})")
                                           << 200 << "/data/1/payment/status";
    QTest::newRow("custom order expenses") << "POST" << "custom_order_expenses/list"
                                           << QByteArray(R"({"custom_order_id":51,"business_id":1,"page":1,"per_page":100})")
                                           << 200 << "/data/2/expense/amount";
    QTest::newRow("custom order files") << "POST" << "custom_order_files/list"
                                        << QByteArray(R"({"custom_order_id":"51","business_id":"1","page":"1","per_page":"20"})")
                                        << 200 << "/data/1/file_url";
    // An empty list of files is refused, since the request would change nothing.
    QTest::newRow("no files to add") << "POST" << "custom_order_files/create"
                                     << QByteArray(R"({"custom_order_id":51,"business_id":1,"files":[]})") << 422 << "/message";
    // The total is there even when nothing is held, as is the case on a back end that has just
    // started.
    QTest::newRow("held list") << "POST" << "held_receipts/list" << QByteArray(R"({"business_id":1,"business_user_id":11})")
                               << 200 << "/meta/total";
    QTest::newRow("unknown held receipt") << "POST" << "held_receipts/delete" << QByteArray(R"({"id":1})") << 404 << "/message";
    QTest::newRow("listing of a held line") << "GET" << "business_prices/fetch_this_one?id=302" << QByteArray() << 200
                                            << "/product/name";
    // The golf club's check-ins: the day's sessions and the history, one by id, a scanned code, the members.
    QTest::newRow("club sessions today") << "GET" << "gaming_sessions?business_id=6&filter=all_today&page=1&per_page=16"
                                         << QByteArray() << 200 << "/data/5/user_name";
    QTest::newRow("club history") << "GET" << "gaming_sessions?business_id=6&filter=history&page=1&per_page=16" << QByteArray()
                                  << 200 << "/meta/total";
    QTest::newRow("club session") << "GET" << "gaming_sessions/712?business_id=6" << QByteArray() << 200 << "/user_name";
    // The session of the row before, asked for in the name of another business. It is answered as
    // not found, so a caller does not learn that it exists.
    QTest::newRow("session of another business") << "GET" << "gaming_sessions/712?business_id=1" << QByteArray() << 404
                                                 << "/message";
    QTest::newRow("valid session code") << "POST" << "gaming_sessions/validate"
                                        << QByteArray(R"({"type":"session","id":712,"business_id":6})") << 200 << "/session/id";
    // The two payment flows: a recorded payment, a prompt and its status, the check-in's three roads.
    QTest::newRow("custom order cash payment") << "POST" << "custom_order_payments/record"
                                               << QByteArray(R"({"custom_order_id":51,"business_id":1,"amount":50000.0,"payment_method_id":1})")
                                               << 201 << "/data/payment/amount";
    // No payment method has the id 0, which is what a form sends when none was chosen.
    QTest::newRow("custom order payment without a method") << "POST" << "custom_order_payments/record"
                                                           << QByteArray(R"({"custom_order_id":51,"business_id":1,"amount":5.0,"payment_method_id":0})")
                                                           << 422 << "/message";
    // The same request as the cash payment with another method. Mobile money is not settled at
    // once, so the answer gives the id under which the payment can be followed, where cash gives
    // the payment itself.
    QTest::newRow("custom order mobile money") << "POST" << "custom_order_payments/record"
                                               << QByteArray(R"({"custom_order_id":51,"business_id":1,"amount":5.0,"payment_method_id":2})")
                                               << 201 << "/payment_id";
    // The member's fee and a sale by mobile money: prompts followed like the others.
    QTest::newRow("member's fee prompt") << "POST" << "business_users/initiate-membership-payment"
                                         << QByteArray(R"({"business_id":1,"user_id":800,"amount":150000})") << 201 << "/payment_id";
    // The whole sale travels inside the request for the payment, one piece at 1000 for a total of
    // 1000, since the order itself is made when the money has arrived.
    QTest::newRow("sale prompt") << "POST" << "orders/initiate-payment"
                                 << QByteArray(R"({"business_id":1,"phone_number":"+256772123456","amount":1000,"order_data":)"
                                               R"({"payment_method_slug":"mobile_money","business_id":1,"sub_total":1000,"grand_total":1000,)"
                                               R"("products":[{"business_price_id":300,"quantity":1,"price":1000}]}})") << 201
                                 << "/payment_id";
    QTest::newRow("instant check-in") << "POST" << "gaming_sessions/create-with-instant-payment"
                                      << QByteArray(R"({"business_id":6,"business_user_id":601,"user_id":6001,"is_member":true,"green_fees_paid":true,"green_fees_amount":45000.0,"total_amount":45000.0})")
                                      << 201 << "/gaming_session_id";
    // This member still owes the yearly fee, so the check-in is refused before any prompt is sent,
    // and the answer says how much is missing. The next row is the same request for a member in
    // good standing.
    QTest::newRow("check-in with the annual fee outstanding") << "POST" << "gaming_sessions/initiate-payment"
                                                              << QByteArray(R"({"business_id":6,"phone_number":"+256701300400","business_user_id":602})")
                                                              << 403 << "/details/balance_remaining";
    QTest::newRow("check-in prompt") << "POST" << "gaming_sessions/initiate-payment"
                                     << QByteArray(R"({"business_id":6,"phone_number":"+256772100200","business_user_id":601})")
                                     << 201 << "/payment_id";
    QTest::newRow("grace period") << "POST" << "business_users/602/set-grace-period" << QByteArray(R"({"grace_period_until":"2027-01-15"})")
                                  << 200 << "/message";
    // A code that was read but is not good for entry is still answered with 200. The verdict is in
    // the body, under is_valid, so the status alone does not tell.
    QTest::newRow("unpaid session code") << "POST" << "gaming_sessions/validate"
                                         << QByteArray(R"({"type":"session","id":708,"business_id":6})") << 200 << "/is_valid";
    QTest::newRow("member search") << "POST" << "business_users/search" << QByteArray(R"({"business_id":"6","query":"grace"})")
                                   << 200 << "/0/fee_status";
    QTest::newRow("member by card") << "GET" << "business_users/by-username/peter.ssali?business_id=6" << QByteArray() << 200
                                    << "/fee_status/annual_subscription_expires";
    QTest::newRow("user by card") << "GET" << "users/by-username/sarah.auma" << QByteArray() << 200 << "/username";
    // The end of day: the full day, the dashboard's summary and the cash orders behind a figure.
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toLatin1();
    QTest::newRow("end of day") << "GET" << "reports/end_of_day?business_id=1&date=" + QString::fromLatin1(today) << QByteArray()
                                << 200 << "/data/summary/completed_by_cash_amount";
    QTest::newRow("end of day summary") << "GET" << "reports/end_of_day/summary?business_id=1&date=" + QString::fromLatin1(today)
                                        << QByteArray() << 200 << "/data/best_selling_product/name";
    // A date that cannot be read is refused with 422 and not quietly replaced by today.
    QTest::newRow("end of day, bad date") << "GET" << "reports/end_of_day?business_id=1&date=x" << QByteArray() << 422 << "/message";
    // The body is put together from pieces because the day is known at run time only. The sample's
    // sales are dated around the current day, so a fixed date would find none.
    QTest::newRow("cash orders of the day") << "POST" << "orders/list"
                                            << QByteArray(R"({"business_id":"1","status":"completed","payment_method":"cash","date":")" + today +
                                                          R"(","app_mode":"business","page":1,"per_page":10})")
                                            << 200 << "/meta/total";
    // The manager's home figures.
    QTest::newRow("shop figures") << "GET" << "manager_stats/products_and_categories?business_id=1" << QByteArray() << 200
                                  << "/categories";
    QTest::newRow("people figures") << "GET" << "manager_stats/customers_and_employees?business_id=1" << QByteArray() << 200
                                    << "/employees";
    // The person page: members, their wallets and figures, a non-member, the own profile.
    QTest::newRow("a customer as the shop sees her") << "POST" << "business_users/get_this_user"
                                                     << QByteArray(R"({"user_id":800,"business_id":1})") << 200
                                                     << "/business_user/user/user_name";
    // This person has an account but is no member of the shop, and the shop is told 404. The same
    // id is found a few rows below, where the account is asked for directly.
    QTest::newRow("not a member") << "POST" << "business_users/get_this_user" << QByteArray(R"({"user_id":810,"business_id":1})")
                                  << 404 << "/message";
    QTest::newRow("a customer's wallet") << "POST" << "wallets/fetch_this_wallet" << QByteArray(R"({"business_id":1,"user_id":801})")
                                         << 200 << "/currency/code";
    QTest::newRow("subscription figures") << "GET" << "business_users/900/subscription-status" << QByteArray() << 200
                                          << "/amount_paid_this_year";
    QTest::newRow("a non-member's account") << "GET" << "users/810" << QByteArray() << 200 << "/username";
    // The customer edit form: a save, Grace's phone on another customer, the
    // merge's wallet question, the merge, and the app download link with its limit.
    QTest::newRow("customer saved") << "PUT" << "business-users/900/update-customer"
                                    << QByteArray(R"({"name":"Grace Auma","gender":"female","referees":[],"provided_profile_image":null,"phone_number":"+256772000110","email":null})")
                                    << 200 << "/business_user/user_has_signed_in";
    // The phone number belongs to another customer. The save is stopped with 409, and the answer
    // names that customer, so that the form can ask whether the two are the same person.
    QTest::newRow("phone of another customer") << "PUT" << "business-users/901/update-customer"
                                               << QByteArray(R"({"name":"Moses Okello","gender":"male","referees":[],"provided_profile_image":null,"phone_number":"+256772000110","email":null})")
                                               << 409 << "/existing_user/name";
    // The merge is confirmed, but the customer to be merged has money in a wallet. That raises a
    // second question, again with 409, which shows the balance.
    QTest::newRow("same person: the wallet") << "PUT" << "business-users/901/update-customer"
                                             << QByteArray(R"({"name":"Moses Okello","gender":"male","referees":[],"provided_profile_image":null,"phone_number":"+256772000110","email":null,"confirm_merge_with_user_id":800})")
                                             << 409 << "/wallet_conflict/balance";
    // With both questions answered the same request goes through. The three rows belong together:
    // no confirmation, the first one, and both.
    QTest::newRow("merged") << "PUT" << "business-users/901/update-customer"
                            << QByteArray(R"({"name":"Moses Okello","gender":"male","referees":[],"provided_profile_image":null,"phone_number":"+256772000110","email":null,"confirm_merge_with_user_id":800,"confirm_wallet_merge":true})")
                            << 200 << "/merge_performed";
    QTest::newRow("download link") << "POST" << "business-users/902/send-download-link" << QByteArray(R"({"channel":"sms"})") << 200
                                   << "/next_send_available_at";
    // The word "again" at the end of the name makes the test send the request twice and judge the
    // second answer. A link has just been sent by then, so this one comes too early and gets 429.
    QTest::newRow("download link again") << "POST" << "business-users/902/send-download-link" << QByteArray(R"({"channel":"sms"})")
                                         << 429 << "/message";
    QTest::newRow("own profile") << "PUT" << "user/profile"
                                 << QByteArray(R"({"name":"Sam Okello","gender":"male","provided_profile_image":null})") << 200
                                 << "/user/name";
    // Card payments and the ledger.
    QTest::newRow("saved cards") << "GET" << "bank-cards" << QByteArray() << 200 << "/data/1/card_last_four";
    QTest::newRow("card fee") << "GET" << "bank-cards/config" << QByteArray() << 200 << "/commission_percentage";
    // A sale on a saved card: the order is made at once and the payment has an id to be followed.
    // The line, one piece at 1000, agrees with both totals.
    QTest::newRow("card sale") << "POST" << "orders/create"
                               << QByteArray(R"({"business_id":1,"saved_card_id":31,"sub_total":1000,"grand_total":1000,)"
                                             R"("products":[{"business_price_id":300,"quantity":1,"price":1000}]})")
                               << 201 << "/payment_id";
    // The third page of ten must hold at least five entries, so the ledger needs 25 payments or
    // more.
    QTest::newRow("ledger") << "POST" << "payments/list" << QByteArray(R"({"page":"3","per_page":"10","business_id":1})")
                            << 200 << "/data/4/amount";
    QTest::newRow("ledger by status") << "POST" << "payments/list"
                                      << QByteArray(R"({"page":"1","per_page":"10","business_id":1,"status":"failed"})") << 200
                                      << "/data/0/reason_for_failure";
    QTest::newRow("one payment") << "GET" << "payments/8005" << QByteArray() << 200 << "/order/order_number";
    QTest::newRow("business wallet") << "POST" << "wallets/fetch_business_wallet" << QByteArray(R"({"business_id":1})") << 200
                                     << "/balance";
    QTest::newRow("card method") << "POST" << "payment_methods/list" << QByteArray() << 200 << "/2/slug";
    // The reports: the shop's week and its orders page by page.
    QTest::newRow("sales report") << "GET" << "reports/sales/detailed?business_id=1&start_date=2020-01-01&end_date=2099-12-31"
                                  << QByteArray() << 200 << "/data/daily_sales/0/total";
    // The two kinds of sale are sent as one value with a comma between them, written %2C in the
    // query.
    QTest::newRow("sales report, cash and bank") << "GET"
                                                 << "reports/sales/detailed?business_id=1&start_date=2020-01-01&end_date=2099-12-31&order_source=cash%2Cbank"
                                                 << QByteArray() << 200 << "/data/best_performer/employee_name";
    // The page is given in the query here and in the body in the next row. Screens do it in both
    // ways, so the back end has to honour both.
    QTest::newRow("orders, page 3 of 50") << "POST" << "orders/list?page=3"
                                          << QByteArray(R"({"business_id":"1","status":"all","app_mode":"business","per_page":50})")
                                          << 200 << "/meta/last_page";
    // A tenth entry on the second page means that the page is full, so at least twenty orders
    // exist.
    QTest::newRow("orders, a paged list's page 2") << "POST" << "orders/list"
                                                   << QByteArray(R"({"business_id":"1","status":"all","page":2,"per_page":10})")
                                                   << 200 << "/data/9/order_products/0/product/name";
    QTest::newRow("stock report") << "GET" << "reports/products?business_id=1" << QByteArray() << 200
                                  << "/all_products/0/inventory_batches/0/expiry_date";
    // The stock take: the sample "Monthly count" and its counting.
    QTest::newRow("stock takes in progress") << "POST" << "stock_takes/list"
                                             << QByteArray(R"({"business_id":1,"status":"in_progress","per_page":5,"page":1})")
                                             << 200 << "/data/0/name";
    QTest::newRow("stock take details") << "POST" << "stock_takes/details" << QByteArray(R"({"stock_take_id":7000})") << 200
                                        << "/statistics/total_products_tracked";
    QTest::newRow("new stock take") << "POST" << "stock_takes/create" << QByteArray(R"({"business_id":1,"name":"Shelf count"})")
                                    << 201 << "/status";
    QTest::newRow("nameless stock take") << "POST" << "stock_takes/create" << QByteArray(R"({"business_id":1,"name":""})")
                                         << 422 << "/message";
    // This count is already being counted, so it cannot be started a second time.
    QTest::newRow("start a counting stock take") << "POST" << "stock_takes/start" << QByteArray(R"({"stock_take_id":7000})")
                                                 << 422 << "/message";
    QTest::newRow("stock take participants") << "POST" << "stock_take_participants/list"
                                             << QByteArray(R"({"stock_take_id":7000})") << 200 << "/data/0/business_user/name";
    QTest::newRow("products to count") << "POST" << "stock_take_items/get_products_for_sync"
                                       << QByteArray(R"({"business_id":1,"stock_take_id":7000})") << 200
                                       << "/products/0/barcode";
    QTest::newRow("identify a code") << "POST" << "stock_take_items/identify_barcode"
                                     << QByteArray(R"({"business_id":1,"barcode":"6009800000066"})") << 200
                                     << "/business_price/product/name";
    // The count is sent with an id that the device gave it, and the answer has a state for each
    // item, so the device can tell which ones have arrived.
    QTest::newRow("upload counts") << "POST" << "stock_take_items/sync"
                                   << QByteArray(R"({"stock_take_id":7000,"device_id":"d","items":[{"sync_id":"s-1","counted_quantity":3}]})")
                                   << 200 << "/items/0/status";
    // The counted "Quarter end" and its review.
    QTest::newRow("quarter end counts, page 1") << "POST" << "stock_take_items/list"
                                                << QByteArray(R"({"stock_take_id":6990,"per_page":50,"page":1})") << 200
                                                << "/data/29/new_product_name";
    // At least eight adjustments wait in this count, the same eight from which the window's test
    // approves one.
    QTest::newRow("quarter end adjustments") << "POST" << "stock_take_adjustments/list"
                                             << QByteArray(R"({"stock_take_id":6990,"status":"pending","per_page":50,"page":1})")
                                             << 200 << "/data/7/variance_quantity";
    QTest::newRow("approve an adjustment") << "POST" << "stock_take_adjustments/approve"
                                           << QByteArray(R"({"adjustment_id":9100,"reason":""})") << 200 << "/success";
    QTest::newRow("modify an adjustment") << "POST" << "stock_take_adjustments/modify"
                                          << QByteArray(R"({"adjustment_id":9101,"new_quantity":4,"reason":""})") << 200 << "/success";
    // A rejection is accepted without a reason.
    QTest::newRow("reject an adjustment") << "POST" << "stock_take_adjustments/reject"
                                          << QByteArray(R"({"adjustment_id":9102})") << 200 << "/success";
    // An adjustment that was already reviewed. The answer is 200 all the same and says in its
    // message how things stand, so the status alone does not tell it from an approval.
    QTest::newRow("a reviewed one stays") << "POST" << "stock_take_adjustments/approve"
                                          << QByteArray(R"({"adjustment_id":9106,"reason":""})") << 200 << "/message";
    QTest::newRow("approve all") << "POST" << "stock_take_adjustments/approve_all" << QByteArray(R"({"stock_take_id":6990})")
                                 << 200 << "/approved_count";
    QTest::newRow("apply the adjustments") << "POST" << "stock_take_adjustments/apply" << QByteArray(R"({"stock_take_id":6990})")
                                           << 200 << "/applied_count";
    QTest::newRow("quarter end counters") << "POST" << "stock_take_participants/list"
                                          << QByteArray(R"({"stock_take_id":6990})") << 200 << "/data/1/items_counted";
    // Notifications and the sample salon's appointments.
    QTest::newRow("notifications") << "POST" << "notifications/list" << QByteArray(R"({"page":"2","per_page":"15","filter":"all"})")
                                   << 200 << "/data/0/title";
    QTest::newRow("unread notifications") << "POST" << "notifications/list"
                                          << QByteArray(R"({"page":"1","per_page":"15","filter":"unread"})") << 200
                                          << "/data/3/stock_transfer/reference_number";
    // The id is sent as text although it is a number.
    QTest::newRow("mark one notification") << "POST" << "notifications/mark_as_seen" << QByteArray(R"({"notification_id":"9002"})")
                                           << 200 << "/message";
    QTest::newRow("mark all notifications") << "POST" << "notifications/mark_all_as_read" << QByteArray("{}") << 200 << "/message";
    QTest::newRow("salon appointments") << "GET" << "appointments?business_id=3&status=pending%2Caccepted" << QByteArray() << 200
                                        << "/data/5/customer/name";
    // %5B%5D is an encoded pair of square brackets: the parameter is a list, of which this is the
    // one entry.
    QTest::newRow("salon staff") << "GET" << "business/3/staff-for-services?service_ids%5B%5D=401" << QByteArray() << 200
                                 << "/data/1/user/name";
    QTest::newRow("accept a booking") << "POST" << "appointments/2/accept" << QByteArray(R"({"assigned_staff_id":71})") << 200
                                      << "/data/assigned_staff/user/name";
    // The booking accepted in the row before, here in its first state. It has to be accepted
    // before it can start, so this is refused.
    QTest::newRow("start a pending booking") << "POST" << "appointments/2/start" << QByteArray() << 422 << "/message";
    // The sales leads and reminders of the sample shop.
    QTest::newRow("pending leads") << "POST" << "leads/list"
                                   << QByteArray(R"({"page":"1","per_page":"15","business_id":"1","mode":"pending"})") << 200
                                   << "/data/4/name";
    // The same request as the row before, looking at another field of another lead.
    QTest::newRow("a lead with a British number") << "POST" << "leads/list"
                                                  << QByteArray(R"({"page":"1","per_page":"15","business_id":"1","mode":"pending"})")
                                                  << 200 << "/data/2/phone_number";
    QTest::newRow("failed leads") << "POST" << "leads/list"
                                  << QByteArray(R"({"page":"1","per_page":"15","business_id":"1","mode":"failed"})") << 200
                                  << "/data/0/is_failed";
    QTest::newRow("new lead") << "POST" << "leads/create" << QByteArray(R"({"business_id":1,"name":"Gulu Farmers"})") << 201
                              << "/data/id";
    QTest::newRow("nameless lead") << "POST" << "leads/create" << QByteArray(R"({"business_id":1,"name":" "})") << 422
                                   << "/message";
    // The three flags describe one state together, so all of them are sent, and the closed one has
    // to come back.
    QTest::newRow("close a lead") << "POST" << "leads/update"
                                  << QByteArray(R"({"id":551,"business_id":1,"is_pending":false,"is_closed":true,"is_failed":false})")
                                  << 200 << "/data/is_closed";
    QTest::newRow("a lead's engagements") << "POST" << "lead_engagements/list"
                                          << QByteArray(R"({"page":"1","per_page":"10","lead_id":"550","business_id":"1"})")
                                          << 200 << "/data/1/rating";
    QTest::newRow("new engagement") << "POST" << "lead_engagements/create"
                                    << QByteArray(R"({"lead_id":550,"business_id":1,"rating":3,"notes":"Called","was_closing_engagement":false,"next_followup_date":"2030-01-02T09:00:00.000"})")
                                    << 201 << "/data/next_followup_date";
    QTest::newRow("pending reminders") << "POST" << "reminders/list"
                                       << QByteArray(R"({"page":"1","per_page":"15","business_id":"1","status":"pending"})")
                                       << 200 << "/data/4/reminder_date_time";
    QTest::newRow("all reminders") << "POST" << "reminders/list" << QByteArray(R"({"page":"1","per_page":"15","business_id":"1"})")
                                   << 200 << "/data/2/lead/name";
    // Five are asked for and the fifth has to be there, so the sample must have at least that many
    // still to come.
    QTest::newRow("upcoming reminders") << "POST" << "reminders/upcoming" << QByteArray(R"({"business_id":1,"limit":5})") << 200
                                        << "/data/4/title";
    QTest::newRow("new reminder") << "POST" << "reminders/create"
                                  << QByteArray(R"({"business_id":1,"title":"Bank the takings","reminder_date_time":"2030-01-02T09:00:00.000","type":"custom"})")
                                  << 201 << "/data/reminder_date_time";
    // A weekly reminder does not end when it is done, so the answer still carries a time for it.
    QTest::newRow("weekly reminder done") << "POST" << "reminders/mark_complete" << QByteArray(R"({"id":772,"business_id":1})")
                                          << 200 << "/data/reminder_date_time";
    // A reminder that the system keeps by itself cannot be edited.
    QTest::newRow("edit an automatic reminder") << "POST" << "reminders/update"
                                                << QByteArray(R"({"id":775,"business_id":1,"title":"x","reminder_date_time":"2030-01-02T09:00:00.000","type":"custom"})")
                                                << 422 << "/message";
    // The procurement business and its market categories.
    QTest::newRow("market categories page") << "POST" << "market-categories/list"
                                            << QByteArray(R"({"business_id":5,"page":1,"per_page":50})") << 200
                                            << "/data/3/color";
    QTest::newRow("all market categories") << "POST" << "market-categories/all" << QByteArray(R"({"business_id":"5"})")
                                           << 200 << "/data/0/name";
    QTest::newRow("new market category") << "POST" << "market-categories"
                                         << QByteArray(R"({"business_id":5,"name":"Textiles","color":"#3F51B5"})") << 201
                                         << "/data/id";
    QTest::newRow("nameless market category") << "POST" << "market-categories"
                                              << QByteArray(R"({"business_id":5,"name":"  "})") << 422 << "/message";
    // The colour is given as a word here and as a hex value in the row for a new category. The
    // back end takes it as it comes.
    QTest::newRow("edit market category") << "PUT" << "market-categories/4"
                                          << QByteArray(R"({"business_id":5,"name":"Medical","description":null,"color":"teal"})")
                                          << 200 << "/data/color";
    QTest::newRow("unknown market category") << "PUT" << "market-categories/199"
                                             << QByteArray(R"({"business_id":5,"name":"X"})") << 404 << "/message";
    QTest::newRow("delete unknown market category") << "DELETE" << "market-categories/199" << QByteArray() << 404
                                                    << "/message";
    // Sample Supplies Ltd's documents and approval tasks.
    QTest::newRow("purchase orders page") << "POST" << "purchase-orders/list"
                                          << QByteArray(R"({"business_id":5,"per_page":20,"page":1})") << 200
                                          << "/data/2/reference_number";
    QTest::newRow("draft quotations") << "POST" << "quotations/list"
                                      << QByteArray(R"({"business_id":5,"status":"sent","per_page":20,"page":1})") << 200
                                      << "/data/0/grand_total";
    QTest::newRow("proforma invoice") << "GET" << "proforma-invoices/1" << QByteArray() << 200 << "/items/1/line_total";
    // Place 25 counts every entry of the order, headings included, so there must be at least 26.
    QTest::newRow("a sent order of 25 lines") << "GET" << "purchase-orders/4" << QByteArray() << 200 << "/items/25/line_total";
    QTest::newRow("unknown delivery note") << "GET" << "delivery-notes/40" << QByteArray() << 404 << "/message";
    QTest::newRow("proforma history") << "GET" << "proforma-invoices/1/timeline" << QByteArray() << 200
                                      << "/data/1/to_status";
    QTest::newRow("submit a draft order") << "POST" << "purchase-orders/3/submit" << QByteArray() << 200 << "/data/status";
    // Purchasing: requests, orders and received notes, and their suppliers.
    QTest::newRow("orders that can receive") << "POST" << "purchase-orders/list"
                                             << QByteArray(R"({"business_id":5,"status":"sent,completed","per_page":20,"page":1})")
                                             << 200 << "/data/1/rfq/reference_number";
    QTest::newRow("orders of a request") << "POST" << "purchase-orders/list"
                                         << QByteArray(R"({"business_id":5,"rfq_id":1,"per_page":20,"page":1})") << 200
                                         << "/data/0/items/2/qty_received";
    QTest::newRow("sent request") << "GET" << "rfqs/1" << QByteArray() << 200 << "/items/2/quantity";
    QTest::newRow("one supplier's requests") << "POST" << "rfqs/list"
                                             << QByteArray(R"({"business_id":5,"supplier_id":12,"per_page":20,"page":1})")
                                             << 200 << "/data/0/supplier_response_notes";
    QTest::newRow("received note") << "GET" << "goods-received-notes/1" << QByteArray() << 200 << "/items/1/rejection_reason";
    QTest::newRow("notes of an order") << "POST" << "goods-received-notes/list"
                                       << QByteArray(R"({"business_id":5,"purchase_order_id":2,"per_page":20,"page":1})")
                                       << 200 << "/data/0/purchase_order/reference_number";
    // The copy goes to another supplier, and the supplier's own currency has to come with it.
    QTest::newRow("request for another supplier") << "POST" << "rfqs/1/duplicate" << QByteArray(R"({"supplier_id":12})")
                                                  << 200 << "/data/supplier/default_currency";
    // The received note names its order, and the answer holds that order with its state, which the
    // page shows next to the note.
    QTest::newRow("new received note") << "POST" << "goods-received-notes"
                                       << QByteArray(R"({"business_id":5,"purchase_order_id":2,"supplier_id":11,"items":[]})")
                                       << 201 << "/data/purchase_order/status";
    QTest::newRow("supplies suppliers") << "GET" << "suppliers?business_id=5" << QByteArray() << 200
                                        << "/data/0/usual_manufacturing_days";
    // The category goes in as an id and comes back as a record with its name.
    QTest::newRow("new purchase order") << "POST" << "purchase-orders"
                                        << QByteArray(R"({"business_id":5,"supplier_id":11,"rfq_id":1,"currency":"UGX","incoterm":"DAP","market_category_id":2,"items":[{"business_price_id":300,"product_name":"Mineral water 500 ml","quantity":10,"unit":"Bottles","unit_price":750,"tax_rate":0,"sort_order":0,"is_section":false,"is_note":false}]})")
                                        << 201 << "/data/market_category/name";
    QTest::newRow("new request") << "POST" << "rfqs"
                                 << QByteArray(R"({"business_id":5,"supplier_id":12,"currency":"USD","request_date":"2026-12-16"})")
                                 << 201 << "/data/supplier/default_currency";
    QTest::newRow("edit a draft order") << "PUT" << "purchase-orders/3"
                                        << QByteArray(R"({"business_id":5,"supplier_id":13,"incoterm":"FOB","items":[]})") << 200
                                        << "/data/incoterm";
    // This order is a draft. It has to be submitted first, so approving it is refused.
    QTest::newRow("approve a draft") << "POST" << "sales-orders/2/approve" << QByteArray() << 422 << "/message";
    // A rejection needs a reason here, and a single space is none.
    QTest::newRow("reject without reason") << "POST" << "quotations/2/reject" << QByteArray(R"({"reason":" "})") << 422
                                           << "/message";
    QTest::newRow("duplicate an invoice") << "POST" << "invoices/1/duplicate" << QByteArray() << 200 << "/id";
    QTest::newRow("deliver a note") << "POST" << "delivery-notes/1/status" << QByteArray(R"({"status":"delivered"})")
                                    << 200 << "/data/status";
    // Invoices with their payments, and the delivery notes.
    QTest::newRow("invoice with two payments") << "GET" << "invoices/3" << QByteArray() << 200 << "/payments/1/payment_reference";
    QTest::newRow("paid invoice") << "GET" << "invoices/4" << QByteArray() << 200 << "/payments/0/amount";
    QTest::newRow("sent invoices") << "POST" << "invoices/list"
                                   << QByteArray(R"({"business_id":5,"status":"sent","per_page":20,"page":1})") << 200
                                   << "/data/1/balance_due";
    QTest::newRow("record a payment") << "POST" << "invoices/3/record-payment"
                                      << QByteArray(R"({"amount":1000.0,"payment_reference":"R-1"})") << 201 << "/payment/id";
    // Nothing is owed on this invoice any more, so any payment is too much.
    QTest::newRow("payment on a paid invoice") << "POST" << "invoices/4/record-payment" << QByteArray(R"({"amount":5.0})")
                                               << 422 << "/message";
    // The invoice could take a payment, but not one of nothing.
    QTest::newRow("payment of nothing") << "POST" << "invoices/1/record-payment" << QByteArray(R"({"amount":0})") << 422
                                        << "/message";
    QTest::newRow("delivered note with lots") << "GET" << "delivery-notes/2" << QByteArray() << 200
                                              << "/items/1/lot_serial_number";
    QTest::newRow("draft note") << "GET" << "delivery-notes/3" << QByteArray() << 200 << "/items/0/quantity";
    QTest::newRow("sales orders for the invoice form") << "POST" << "sales-orders/list"
                                                       << QByteArray(R"({"business_id":5,"search":"SO","per_page":20,"page":1})")
                                                       << 200 << "/data/0/reference_number";
    QTest::newRow("new call-off") << "POST" << "call-offs" << QByteArray(R"({"business_id":5,"customer_id":21})") << 201
                                  << "/id";
    // The sales chain: billable quotations, a quotation's proformas, an order moving on.
    QTest::newRow("billable quotations") << "POST" << "quotations/list"
                                         << QByteArray(R"({"business_id":5,"status":"approved,sent,accepted","per_page":20,"page":1})")
                                         << 200 << "/data/2/status";
    QTest::newRow("a customer's quotations") << "POST" << "quotations/list"
                                             << QByteArray(R"({"business_id":5,"customer_id":22,"per_page":20,"page":1})") << 200
                                             << "/data/1/customer/name";
    // The pointer asks that the key be there, whatever it holds, so a quotation without lines must
    // still send its empty list.
    QTest::newRow("quotation without lines") << "GET" << "quotations/4" << QByteArray() << 200 << "/items";
    QTest::newRow("a quotation's proformas") << "POST" << "proforma-invoices/list"
                                             << QByteArray(R"({"business_id":5,"quotation_id":3,"per_page":20,"page":1})") << 200
                                             << "/data/0/quotation_id";
    QTest::newRow("start processing") << "POST" << "sales-orders/1/status" << QByteArray(R"({"status":"processing"})") << 200
                                      << "/data/status";
    QTest::newRow("order in processing") << "GET" << "sales-orders/3" << QByteArray() << 200 << "/delivery_date";
    // The three forms' saves: totals worked out, lines numbered, drafts only.
    QTest::newRow("new quotation") << "POST" << "quotations"
                                   << QByteArray(R"({"business_id":5,"customer_id":22,"issue_date":"2026-12-16","items":[)"
                                                 R"({"product_name":"Gloves","quantity":3,"unit":"pcs","unit_price":1500,"tax_rate":0,)"
                                                 R"("sort_order":0,"is_section":false,"is_note":false}]})")
                                   << 201 << "/data/items/0/line_total";
    // The sum must be in the answer although the edit sent no lines, so the back end works it out
    // or keeps it.
    QTest::newRow("edit a draft quotation") << "PUT" << "quotations/5" << QByteArray(R"({"business_id":5,"notes":null})") << 200
                                            << "/data/grand_total";
    // The same edit on a quotation that has left the draft state, where it can no longer be
    // changed.
    QTest::newRow("edit a sent quotation") << "PUT" << "quotations/4" << QByteArray(R"({"business_id":5,"notes":"x"})") << 422
                                           << "/message";
    // No lines are sent. The link to the quotation goes in as an id and must come back on the new
    // record.
    QTest::newRow("proforma from a quotation") << "POST" << "proforma-invoices"
                                               << QByteArray(R"({"business_id":5,"customer_id":21,"quotation_id":3,"currency":"UGX",)"
                                                             R"("exchange_rate_to_ugx":1,"payment_terms":"Net 30","issue_date":"2026-12-16",)"
                                                             R"("valid_until":"2027-01-15"})")
                                               << 201 << "/data/quotation_id";
    QTest::newRow("new sales order") << "POST" << "sales-orders" << QByteArray(R"({"business_id":5,"order_date":"2026-12-16"})")
                                     << 201 << "/data/items";
    // Its procurement customers, and the documents that name them.
    QTest::newRow("procurement customers page") << "POST" << "procurement-customers/list"
                                                << QByteArray(R"({"business_id":5,"per_page":20,"page":1})") << 200
                                                << "/data/2/phone_number";
    // The search term is in small letters and has to find a name written with a capital.
    QTest::newRow("procurement customer search") << "POST" << "procurement-customers/list"
                                                 << QByteArray(R"({"business_id":5,"search":"mulago","per_page":20})")
                                                 << 200 << "/data/0/contact_person";
    QTest::newRow("new procurement customer") << "POST" << "procurement-customers"
                                              << QByteArray(R"({"business_id":5,"name":"Kampala Paper Mills","type":"business"})")
                                              << 201 << "/data/id";
    QTest::newRow("nameless procurement customer") << "POST" << "procurement-customers"
                                                   << QByteArray(R"({"business_id":5,"name":" ","type":"person"})") << 422
                                                   << "/message";
    QTest::newRow("edit procurement customer") << "PUT" << "procurement-customers/24"
                                               << QByteArray(R"({"business_id":5,"name":"Grace Nambi","type":"person","contact_person":null})")
                                               << 200 << "/data/type";
    QTest::newRow("procurement customer") << "GET" << "procurement-customers/21" << QByteArray() << 200
                                          << "/data/swift_code";
    QTest::newRow("unknown procurement customer") << "GET" << "procurement-customers/80" << QByteArray() << 404
                                                  << "/message";
    QTest::newRow("a customer's first quotation") << "POST" << "quotations/list"
                                             << QByteArray(R"({"business_id":5,"customer_id":22,"per_page":20,"page":1})")
                                             << 200 << "/data/0/customer/name";
    QTest::newRow("edit a call-off") << "PUT" << "call-offs/1" << QByteArray(R"({"business_id":5,"customer_id":23,"notes":null})")
                                     << 200 << "/data/customer/name";
    QTest::newRow("pending tasks") << "POST" << "tasks/list" << QByteArray(R"({"business_id":5,"status":"pending","per_page":20})")
                                   << 200 << "/data/2/quotation_id";
    // The number for the badge on the dashboard is asked for alone, without the list of tasks.
    QTest::newRow("pending count") << "GET" << "tasks/count-pending?business_id=5" << QByteArray() << 200 << "/count";
    QTest::newRow("supplies listings") << "POST" << "business_prices/list"
                                       << QByteArray(R"({"business_id":5,"page":"1","per_page":"20"})") << 200
                                       << "/data/0/product/name";
    // Sample Supplies Ltd's document library.
    QTest::newRow("library page") << "POST" << "library-items/list" << QByteArray(R"({"business_id":5,"per_page":20,"page":"1"})")
                                  << 200 << "/data/3/provided_file";
    // The linked order comes along as a record, so the page can show its reference without a
    // second request.
    QTest::newRow("library item") << "GET" << "library-items/2" << QByteArray() << 200 << "/purchase_order/reference_number";
    QTest::newRow("unknown library item") << "GET" << "library-items/150" << QByteArray() << 404 << "/message";
    QTest::newRow("new library item") << "POST" << "library-items/create"
                                      << QByteArray(R"({"name":"Contract","business_id":5,"grn_id":2})") << 201 << "/id";
    // The name is left out altogether here, where the other nameless rows send spaces.
    QTest::newRow("nameless library item") << "POST" << "library-items/create" << QByteArray(R"({"business_id":5})") << 422
                                           << "/message";
    // A null takes the link away. That is different from leaving the key out, which would say
    // nothing about it.
    QTest::newRow("unlink a library item") << "POST" << "library-items/2/update"
                                           << QByteArray(R"({"purchase_order_id":null})") << 200 << "/data/name";
    QTest::newRow("delete unknown library item") << "DELETE" << "library-items/150" << QByteArray() << 404 << "/message";
    // The permitted types are JSON inside JSON: the value is a text that itself spells out a list,
    // which is why its quotes are escaped.
    QTest::newRow("customer search") << "POST" << "search"
                                     << QByteArray(R"({"search_term":"grace","page":1,"permitted_types":"[\"business_user\"]"})")
                                     << 200 << "/data/0/wallet/balance";
}

// Runs once for each row. It signs in to a new back end, sends the row's request with the token,
// compares status and shape, and then sends it once more without the token to see it refused.
void TestHostWindow::sampleBackendAnswersTheCatalogueScreens() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, pointer);
    // A new back end with fresh sample data for each row. This is what lets one row approve a
    // record and the next one reject it.
    demo::SampleBackend backend;
    QVERIFY(backend.start());
    // Has the name of the file's helper for plug-ins and hides it inside this test. It binds the
    // back end, so the calls below name just what differs between them.
    auto call = [&](const QByteArray& verb, const QString& route, const QByteArray& payload, const QByteArray& bearer,
                    int* code) { return backendCall(backend, verb, route, payload, bearer, code); };
    int code = 0;
    const auto signedIn = call("POST", "auth/login",
                               QByteArray(R"({"email":")") + demo::SampleBackend::kEmail + R"(","password":")" +
                                   demo::SampleBackend::kPassword + R"("})",
                               {}, &code);
    QCOMPARE(code, 200);
    // An answer without a token gives an empty string. The row's request would then go out
    // unsigned and fail on its status.
    const QByteArray bearer = QByteArray::fromStdString(signedIn.value("token", std::string()));
    // A row tagged "... again" is the second of two identical requests.
    if (QByteArray(QTest::currentDataTag()).endsWith(" again")) call(method.toLatin1(), path, body, bearer, &code);
    // The answer judged is this one. For a row that is sent twice, the code of the first sending
    // has been overwritten by now.
    const auto answer = call(method.toLatin1(), path, body, bearer, &code);
    // The status is compared before the shape, so a refused request is reported as its status and
    // not as a missing key.
    QCOMPARE(code, status);
    // The value has to be reachable and may be anything, null included. A place past the end of a
    // list counts as not there, which is how the rows ask for a number of entries.
    QVERIFY2(answer.contains(demo::SampleBackend::Json::json_pointer(pointer.toStdString())),
             answer.dump().c_str());
    // Repeated without a token for all rows, also those that expect an error. A 404 or 422 row
    // must turn into 401 as well, so the sign-in has to be checked before the record or the body
    // is looked at.
    call(method.toLatin1(), path, body, {}, &code);
    QCOMPARE(code, 401);
}

// The class with its Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc file has to be included below, after the class is known. Without that include the program
// would not link.
TAVU_TEST_MAIN(TestHostWindow)
}  // namespace test_host_window

#include "test_host_window.moc"
