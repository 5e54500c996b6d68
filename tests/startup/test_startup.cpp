// The start-up sequence with the real services on a private home and fake
// plug-ins: its order, the window title, the root with the stored language
// and brightness, and a failing step ending in one error window and code 1.

#include "app_start.h"
#include "app_startup.h"
#include "theming/app_theme.h"
#include "startup_checks.h"
#include "auth/auth_service.h"
#include "auth/ui/login_page.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "language/locale_controller.h"
#include "modules/registry/module_registry.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "onboarding/splash_screen_view.h"
#include "pos_mode/ui/mode_selection_view.h"
#include "services_and_utils/support/app_assets.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/cloud/cloud_core.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"
#include "theming/theme_builder.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"
#include "assets/tools/pixel_file.h"
#include "end_of_day_report/eod_report_pdf_service.h"
#include "reports/pdf_probe.h"

#include <sqlite3.h>

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QApplication>
#include <QImage>
#include <QStyle>
#include "support/qtest_kit.h"

#include <memory>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QVariant>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace test_startup {

using namespace testsupport;
using embedding::EncodableValue;

namespace {

// Compared whole with both the started and the completed steps of a plain start, so a step that is
// added, renamed or moved must change here too. The start that shows the splash first has one more
// step, "splash", which is not in this list.
const QStringList kOrder = {
    "interface toolkit", "writable folders", "single instance",
    "preference store", "database library", "local database",
    "connectivity",      "sync service",     "cloud platform",   "document store settings",
    "window manager",    "window title",     "module registry",  "local network server",
    "application root",
};

// Answers the window and connectivity channels in place of the native side. The hub is declared
// first because the fakes are built on its native end and must be gone before it. The handlers
// capture this, so an object has to stay where it was built.
struct Plugins {
    embedding::MessengerHub hub;
    FakeChannel window{hub.nativeEnd(), embedding::channels::kWindowManager};
    FakeChannel connectivity{hub.nativeEnd(), embedding::channels::kConnectivity};
    FakeEventSource connectivityChanges{hub.nativeEnd(), embedding::channels::kConnectivityChanges};
    // Takes ensureInitialized and setTitle; an exit request is not added here and is read through
    // window.callCount() and window.calls().
    QStringList order;  // window calls in the order they came

    Plugins() {
        window.on("ensureInitialized", [this](const EncodableValue&) {
            order << "ensureInitialized";
            return FakeAnswer::ok();
        });
        window.on("setTitle", [this](const EncodableValue&) {
            order << "setTitle";
            return FakeAnswer::ok();
        });
        // Exit is answered but ends nothing, so the process lives on and a test can read the code
        // that was asked for.
        window.on("exit", FakeAnswer::ok());
        connectivity.on("check", FakeAnswer::ok(EncodableValue(embedding::EncodableList{EncodableValue("wifi")})));
        // Installed after the handlers, so that a call arriving through the messenger already
        // finds its answer.
        app::setPlatformMessenger(hub.appEnd());
    }
    // The global pointer leads into the hub. This body runs before the members are destroyed, so
    // the pointer is cleared while the hub still exists.
    ~Plugins() { app::setPlatformMessenger(nullptr); }
};

// Gives an empty string when the key is missing or its value is not a string, so a comparison
// fails with a readable message and no null pointer is followed.
QString argText(const embedding::MethodCall& call, const char* key) {
    const EncodableValue* v = embedding::mapLookup(call.arguments, key);
    const std::string* s = v ? v->getIf<std::string>() : nullptr;
    return s ? QString::fromStdString(*s) : QString();
}

// Gives -1 when the key is missing or its value is not an integer, which cannot be mistaken for
// the exit code 1 the tests expect.
int64_t argInt(const embedding::MethodCall& call, const char* key) {
    const EncodableValue* v = embedding::mapLookup(call.arguments, key);
    return v && v->isInteger() ? v->longValue() : -1;
}

}  // namespace

// Qt Test runs the slots in the order they are declared, all in one process. The database helper,
// locale, settings and application style therefore carry over from one test to the next, and a
// test that depends on one of them sets it up itself.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test, also after a failed one. The single-instance hold has to go because
    // the next test starts the sequence again in the same process, and the asked dialogs have to
    // go because tests expect exactly one. The database is not closed here.
    void cleanup() {
        app::PrefsService::close();
        app::StartupChecks::releaseSingleInstance();
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }
    // First: the sync service starts once per process.
    void queuedSalesUploadUnderTheSignInThatQueuedThem();
    void firstStartRunsTheStepsInOrderAndShowsTheRoot();
    void splashFirstGivesTheStyleSheetAfterTheSplashFrame();
    void storedChoicesApplyFromTheFirstPage();
    void failingStepShowsOneErrorAndExitsWithOne();
    void newerDatabaseLackingAColumnStopsTheStart();
    void withoutCloudOptionsTheSignInPageSaysWhatIsMissing();
};

// Two sales wait in the queue, one of user 5 and one of user 6, while the stored sign-in is user
// 5. The start must send one request, with note 5; the sign-in of user 6 must bring the second,
// with note 6; then the queue must be empty.
void TestStartup::queuedSalesUploadUnderTheSignInThatQueuedThem() {
    TempEnvironment env;
    FakeBackend backend;
    QVERIFY(backend.start());
    // The fake server has its address once it has started, so the variable is set after start()
    // and the settings are reloaded before the sequence uses them.
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    backend.on("POST", "orders/create", CannedResponse::json({{"id", 1}}, 201));
    backend.on("POST", "auth/login", CannedResponse::json({{"token", "6|b"}, {"sign_in_token", "ct"},
                                                            {"user", {{"id", 6}, {"name", "Ben"}, {"is_active", true}}}}));
    Plugins plugins;

    // An earlier run: user 5 is signed in; user 5 and user 6 each queued a
    // sale (6 was signed out automatically since).
    QVERIFY(app::PrefsService::init());
    app::PrefsService::setString("server_access_token", "5|a");
    app::PrefsService::setString("laravel_user_data", R"({"id":5,"name":"Ann","is_active":true})");
    QVERIFY(app::PrefsService::flush());
    // Closed after the flush, so that the sequence opens the store itself and finds the sign-in as
    // a new run would.
    app::PrefsService::close();
    auto& db = app::DatabaseHelper::instance();
    db.close();
    QVERIFY(db.openPath(app::DatabaseHelper::defaultPath()).ok());
    // The owner is stored twice: as the last argument, which the upload goes by, and as the note
    // in the sale, which shows in the request whose sale was sent. User 5 gets row 1 and user 6
    // row 2.
    for (const int64_t owner : {5, 6})
        QVERIFY(db.insertPendingOrder(7, QStringLiteral("N-%1").arg(owner), {{"note", owner}}, nullptr, nullptr,
                                      nullptr, false, owner).ok());

    // Read before the start, since the row leaves the queue once its upload is done. The fallback
    // "-" stands for a missing key and would show up in the later comparison.
    const QByteArray firstKey =
        QByteArray::fromStdString(db.readPendingOrder(1).value.rows.at(0).value("idempotency_key", "-"));
    // showRoot hands over a bare pointer and this one takes ownership. It is declared before the
    // sequence, so the sequence is destroyed first.
    std::unique_ptr<QWidget> root;
    app::StartupContext context;
    context.showRoot = [&](QWidget* w) { root.reset(w); };
    std::unique_ptr<app::StartupSequence> seq(app::buildStartupSequence(context));
    QSignalSpy finished(seq.get(), &app::StartupSequence::finished);
    seq->run();
    // wait() counts only signals that come after it is called, so this also relies on run()
    // returning before the sequence has finished.
    QVERIFY(finished.wait(5000));

    // At start only the held sign-in's own sale goes, with its key.
    QVERIFY(waitUntil([&] { return backend.requestsTo("orders/create").size() == 1; }));
    // Leaves time for a wrong second upload to arrive; without the pause, the count of 1 could be
    // checked before user 6's sale was sent.
    QTest::qWait(50);
    auto posted = backend.requestsTo("orders/create");
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted[0].json.value("note", 0), 5);
    QCOMPARE(posted[0].header("Idempotency-Key"), firstKey);

    // User 6 signs in: the sale kept for that account goes now.
    std::optional<app::AuthService::Json> login;
    // The canned answer to auth/login carries user 6, and that id ties this sign-in to the second
    // queued sale.
    app::AuthService().loginWithEmail("ben@example.com", "secret1", [&](const auto& r) { login = r; });
    QVERIFY(waitUntil([&] { return backend.requestsTo("orders/create").size() == 2; }));
    QCOMPARE(backend.requestsTo("orders/create")[1].json.value("note", 0), 6);
    // Waited for, because the server sees a request before the program has handled its answer and
    // settled the row.
    QVERIFY(waitUntil([&] { return db.getPendingOrdersCount().value == 0; }));
    root.reset();
    db.close();
}

// The plain start, with no afterNextFrame given: the steps must be exactly kOrder, and the
// services they prepare are then used directly.
void TestStartup::firstStartRunsTheStepsInOrderAndShowsTheRoot() {
    TempEnvironment env;
    // Clears the folder an earlier test may have left, so the logo loaded further down can come
    // only from the folder given in the context.
    app::setAssetsDir({});
    Plugins plugins;
    std::unique_ptr<QWidget> root;
    app::StartupContext context;
    context.assetsDir = testsupport::builtAssetsDir();
    context.showRoot = [&](QWidget* w) { root.reset(w); };

    std::unique_ptr<app::StartupSequence> seq(app::buildStartupSequence(context));
    QStringList started;
    connect(seq.get(), &app::StartupSequence::stepStarted, this, [&](const QString& s) { started << s; });
    QSignalSpy finished(seq.get(), &app::StartupSequence::finished);
    seq->run();
    QVERIFY(finished.wait(5000));

    QCOMPARE(started, kOrder);
    // A step that started but did not complete would be in the first list and missing from this
    // one.
    QCOMPARE(QStringList(seq->completed().begin(), seq->completed().end()), kOrder);
    QCOMPARE(plugins.order, (QStringList{"ensureInitialized", "setTitle"}));
    const auto& calls = plugins.window.calls();
    // The comparison of plugins.order has already shown that a setTitle call exists, so the
    // iterator can be followed without a check.
    auto title = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.method == "setTitle"; });
    QCOMPARE(argText(*title, "title"), QStringLiteral("Devid Avererud Adurave Version 77"));

    // The services the steps made ready.
    QVERIFY(app::PrefsService::instance());
    QVERIFY(QFile::exists(app::DatabaseHelper::defaultPath()));
    QCOMPARE(app::ModuleRegistry::instance().menuItems().size(), 3);
    // The back end's web address of the settings, for card and storage links.
    QCOMPARE(app::BackendWebHost::address(), app::AppSettings::current().webHostUrl());
    // The reports' logo comes from the assets folder the start set.
    const app::EODReportData day;
    // Input keeps a pointer to the day's data, so the data must live until the PDF is built. An
    // empty day is enough, as only the logo matters here.
    app::EODReportPdfService::Input in;
    in.data = &day;
    in.logo = app::EODReportPdfService::loadLogo();
    QVERIFY(!in.logo.isNull());
    const auto pdf = app::EODReportPdfService::buildPdf(in);
    QVERIFY(pdf);
    const testsupport::PdfProbe probe(*pdf);
    QVERIFY(probe.images() >= 1);  // the logo, with its transparency mask where it has one
    QVERIFY(probe.render(1, testsupport::screenshotPath("started_program_report_logo").chopped(4)));

    // An empty store: English, light, the splash page.
    auto myApp = qobject_cast<app::MyApp*>(root.get());
    QVERIFY(myApp);
    QCOMPARE(app::LocaleController::instance().currentCode(), QStringLiteral("en"));
    QVERIFY(app::ThemeBuilder::of());
    QCOMPARE(app::ThemeBuilder::of()->brightness(), app::Brightness::Light);
    QCOMPARE(myApp->pageStack()->count(), 1);
    QCOMPARE(plugins.window.callCount("exit"), 0);
}

// A start that shows the splash first: the splash's frame is drawn without
// the stylesheet, which comes right after it and changes nothing of the
// splash.
void TestStartup::splashFirstGivesTheStyleSheetAfterTheSplashFrame() {
    TempEnvironment env;
    Plugins plugins;
    // An earlier test's start may have left a style sheet on the application, and the check for an
    // empty one before the splash frame would then fail.
    qApp->setStyleSheet(QString());
    std::unique_ptr<QWidget> root;
    std::function<void()> afterFrame;
    app::StartupContext context;
    context.assetsDir = testsupport::builtAssetsDir();
    context.showRoot = [&](QWidget* w) { root.reset(w); };
    // Keeps the callback instead of running it, which holds the start between the splash frame and
    // the style sheet until the test calls afterFrame().
    context.afterNextFrame = [&](std::function<void()> then) { afterFrame = std::move(then); };
    std::unique_ptr<app::StartupSequence> seq(app::buildStartupSequence(context));
    QSignalSpy finished(seq.get(), &app::StartupSequence::finished);
    seq->run();
    QTRY_VERIFY(afterFrame);

    QVERIFY(root);
    QCOMPARE(qApp->styleSheet(), QString());
    // The palette must be in place already, since the splash is drawn with no style sheet to give
    // it colours.
    QCOMPARE(QApplication::palette().color(QPalette::Window),
             app::AppTheme::palette(app::Brightness::Light).color(QPalette::Window));
    root->resize(1280, 720);
    // Nothing of the splash makes a style object for rules before its frame.
    for (QWidget* w : root->findChildren<QWidget*>())
        QVERIFY2(!w->style()->inherits("QStyleSheetStyle"), w->metaObject()->className());
    // Takes the first tool button found below the root, so a second one on the splash could be
    // picked up in its place.
    auto* mute = root->findChild<QToolButton*>();
    QVERIFY(mute);
    QCOMPARE(mute->sizeHint(), QSize(43, 43));  // its picture and the room a borderless tool button keeps
    // Its pictures, drawn at build time, are the program's own drawing of
    // the two glyphs; the button shows the one of the sound's state.
    QImage builtOn;
    // The file holds 80 by 80 pixels, which at a ratio of 2.0 is the 40 by 40 picture drawn from
    // the glyph. Both sides must have the same pixel format, because images of different formats
    // do not compare equal.
    for (bool on : {true, false}) {
        QImage built = pixelfile::map(testsupport::builtAssetsDir() +
                                      (on ? "/images/splash_sound_on.pixels" : "/images/splash_sound_off.pixels"));
        built.setDevicePixelRatio(2.0);
        const QImage drawn =
            app::icons::pixmap(on ? app::icons::Glyph::Speaker : app::icons::Glyph::SpeakerMuted, Qt::white, 40)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(built.size(), QSize(80, 80));
        QCOMPARE(built, drawn);
        // Kept for the comparison with the button, which starts in the state with sound on.
        if (on) builtOn = built;
    }
    QCOMPARE(mute->icon().pixmap(QSize(40, 40), 2.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             builtOn);
    // Size and picture are taken while no style sheet is set, to be compared with the same two
    // after it has come.
    const QSize hint = mute->sizeHint();
    const QImage before = mute->grab().toImage();

    afterFrame();
    QCOMPARE(qApp->styleSheet(), app::AppTheme::styleSheet(app::Brightness::Light));
    // Lets the widgets take in the new style sheet and lay themselves out; measured earlier, the
    // button could still show its old state.
    QCoreApplication::processEvents();
    QCOMPARE(mute->sizeHint(), hint);
    QCOMPARE(mute->grab().toImage(), before);
    QVERIFY(finished.wait(5000));
    QCOMPARE(QStringList(seq->completed().begin(), seq->completed().end()).count(QStringLiteral("splash")), 1);
}

void TestStartup::storedChoicesApplyFromTheFirstPage() {
    TempEnvironment env;
    Plugins plugins;
    // What an earlier run stored.
    QVERIFY(app::PrefsService::init());
    // Swahili and dark both differ from what an empty store gives, English and light, so the
    // checks cannot pass on defaults.
    app::PrefsService::setString("languageCode", "sw");
    app::PrefsService::setString("brightness_preference", "dark");
    QVERIFY(app::PrefsService::flush());
    app::PrefsService::close();

    std::unique_ptr<QWidget> root;
    app::StartupContext context;
    context.showRoot = [&](QWidget* w) { root.reset(w); };
    std::unique_ptr<app::StartupSequence> seq(app::buildStartupSequence(context));
    QSignalSpy finished(seq.get(), &app::StartupSequence::finished);
    seq->run();
    QVERIFY(finished.wait(5000));
    QVERIFY(root);
    QCOMPARE(app::LocaleController::instance().currentCode(), QStringLiteral("sw"));
    QCOMPARE(app::ThemeBuilder::of()->brightness(), app::Brightness::Dark);
    // The root goes before the language is set back, so no page has to follow that change. The
    // locale controller outlives the test, and later ones would otherwise start from Swahili.
    root.reset();
    app::LocaleController::instance().setLocale("en");
}

// The second step fails, so the third must not begin, no root may be shown, the window is hidden,
// one error is asked and exit is requested with code 1.
void TestStartup::failingStepShowsOneErrorAndExitsWithOne() {
    TempEnvironment env;
    // The configuration folder cannot be made: a file stands in its way.
    {
        // The inner scope closes the file and leaves it on disk. A folder cannot be made at or
        // below the path of a regular file.
        QFile blocker(env.root() + "/blocked");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    env.set("XDG_CONFIG_HOME", (env.root() + "/blocked").toUtf8());
    Plugins plugins;
    bool shown = false;
    app::StartupContext context;
    // The root would belong to this callback, so it is deleted even though its arrival already
    // means that the test fails.
    context.showRoot = [&](QWidget* w) {
        shown = true;
        delete w;
    };
    bool hidden = false;
    context.hideWindow = [&] { hidden = true; };
    // Set before the start, because the error window may open as soon as the step fails and nobody
    // is there to close it.
    app::DialogService::setNextAnswer(QVariant());  // closes the error window

    // The sequence is already under way when this returns, so the connection below misses the
    // first step. QPointer turns null if the sequence is destroyed elsewhere, and deleting null
    // does nothing.
    QPointer<app::StartupSequence> seq = app::startApplication(context, this);
    QStringList started;
    connect(seq, &app::StartupSequence::stepStarted, this, [&](const QString& s) { started << s; });
    QVERIFY(waitUntil([&] { return plugins.window.callCount("exit") == 1; }));

    QCOMPARE(started, (QStringList{"writable folders"}));  // the first step ran before the connection
    QVERIFY(!shown);
    QVERIFY(hidden);
    const auto asked = app::DialogService::asked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].kind, QStringLiteral("startup_error"));
    QVERIFY2(asked[0].text.contains("writable folders") && asked[0].text.contains("/blocked"),
             qPrintable(asked[0].text));
    // Exit must be the last call on the window channel, since the code is read from the end of the
    // list.
    QCOMPARE(argInt(plugins.window.calls().back(), "code"), 1);
    QCOMPARE(plugins.window.callCount("setTitle"), 0);
    delete seq;
}

// The file claims a newer version and lacks a needed column. The start must stop at the database
// step with a message that names both, and leave the database closed.
void TestStartup::newerDatabaseLackingAColumnStopsTheStart() {
    TempEnvironment env;
    Plugins plugins;
    // A later release's file without a column this version writes.
    app::DatabaseHelper::instance().close();  // still open on an earlier test's home
    // Opening creates a complete file in the new home; it is closed again so that the raw
    // connection below can change it alone.
    QVERIFY(app::DatabaseHelper::instance().open().ok());
    app::DatabaseHelper::instance().close();
    const QString file = app::DatabaseHelper::defaultPath();
    sqlite3* raw = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
    // Dropping the column and raising the version go together: the message checked below must give
    // both version 13 and pending_orders.provisional_id. DROP COLUMN needs SQLite 3.35 or later.
    QCOMPARE(sqlite3_exec(raw, "ALTER TABLE pending_orders DROP COLUMN provisional_id; PRAGMA user_version = 13",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(raw);

    bool shown = false;
    app::StartupContext context;
    context.showRoot = [&](QWidget* w) {
        shown = true;
        delete w;
    };
    app::DialogService::setNextAnswer(QVariant());
    QPointer<app::StartupSequence> seq = app::startApplication(context, this);
    QVERIFY(waitUntil([&] { return plugins.window.callCount("exit") == 1; }));
    QVERIFY(!shown);
    const auto asked = app::DialogService::asked();
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].text.contains("local database") && asked[0].text.contains("File: " + file) &&
                 asked[0].text.contains("newer release (version 13)") &&
                 asked[0].text.contains("pending_orders.provisional_id"),
             qPrintable(asked[0].text));
    QCOMPARE(argInt(plugins.window.calls().back(), "code"), 1);
    QVERIFY(!app::DatabaseHelper::instance().isOpen());
    delete seq;
}

// A first start with no cloud options at all: the business list's guard does
// not wait for a platform that never comes; the sign-in page names the
// missing keys and the settings file, and its sign-in buttons stay off.
void TestStartup::withoutCloudOptionsTheSignInPageSaysWhatIsMissing() {
    TempEnvironment env;
    // Reads the settings again in the new home, so that nothing set by an earlier test still
    // counts.
    app::AppSettings::reload();
    Plugins plugins;
    // The delay is shared by the whole process; it is shortened to keep the test quick and put
    // back at the end.
    app::SplashScreenView::setHandOverDelayMs(50);
    std::unique_ptr<QWidget> root;
    app::StartupContext context;
    context.assetsDir = testsupport::builtAssetsDir();
    context.showRoot = [&](QWidget* w) { root.reset(w); };
    std::unique_ptr<app::StartupSequence> seq(app::buildStartupSequence(context));
    QSignalSpy finished(seq.get(), &app::StartupSequence::finished);
    seq->run();
    QVERIFY(finished.wait(5000));
    QCOMPARE(app::CloudCore::missingOptions(), (QStringList{"api_key", "project_id"}));
    root->resize(900, 1000);
    // showRoot only stores the widget here, and isVisible() stays false for the children of a
    // window that is not shown, so the waits below need this.
    root->show();

    // A first start asks for the desk mode before the sign-in.
    app::ModeSelectionView* modes = nullptr;
    // Looked up anew on each try, because the page does not exist until the splash has handed
    // over.
    QVERIFY(waitUntil([&] {
        modes = root->findChild<app::ModeSelectionView*>();
        return modes && modes->isVisible();
    }));
    // The sign-in page must not exist yet; it may come only after a mode is chosen and confirmed.
    QVERIFY(!root->findChild<app::LoginPage*>());
    modes->select(app::DesktopMode::standard);
    QTest::mouseClick(modes->findChild<QWidget*>(QStringLiteral("modeContinue")), Qt::LeftButton);

    app::LoginPage* page = nullptr;
    QVERIFY(waitUntil([&] {
        page = root->findChild<app::LoginPage*>();
        return page && page->isVisible();
    }));
    QVERIFY(page->unavailableNotice());
    const QString notice = page->unavailableNotice()->text();
    // The notice must tell the user where to act: the settings file, both missing keys, and the
    // environment variable for the API key.
    QVERIFY2(notice.contains(app::AppSettings::filePath()) && notice.contains("api_key") &&
                 notice.contains("project_id") && notice.contains("TAVU_CLOUD_API_KEY"),
             qPrintable(notice));
    // Both forms are filled in, so that empty fields cannot be the reason for the buttons being
    // off. The phone number is typed before the switch to the email method.
    QTest::keyClicks(page->phoneField(), "772123456");
    page->setMethod("email");
    QTest::keyClicks(page->emailField(), "ann@example.com");
    QTest::keyClicks(page->passwordField(), "secret1");
    QVERIFY(!page->phoneButton()->isActionEnabled());
    QVERIFY(!page->emailButton()->isActionEnabled());
    // Lets pending layout and paint events run before the picture is taken.
    QTest::qWait(50);
    QVERIFY(root->grab().save(testsupport::screenshotPath("sign_in_without_cloud_options")));

    // The pages go first, then the shared delay and the list of missing options are reset, so
    // neither reaches a later test or a page that is still alive.
    root.reset();
    app::SplashScreenView::setHandOverDelayMs(app::SplashScreenView::kDefaultHandOverDelayMs);
    app::CloudCore::setMissingOptions({});
}

TAVU_TEST_MAIN(TestStartup)
}  // namespace test_startup

#include "test_startup.moc"
