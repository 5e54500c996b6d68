/*
 * Walks the program's start through its real views: the splash screen with its sound and mute
 * button, the hand-over to the page behind it, and the page that demands an update. Each test
 * function builds its own AuthWorld first, so preferences, back-end answers, audio and link
 * launches are the test's to set and count, and each data row starts afresh. Views are then shown
 * in a MyApp root or on their own, and waitUntil bridges the asynchronous steps between an action
 * and its effect. The splash's hand-over delay is a static setting that outlives a single test, so
 * the splash tests set it before they build the view.
 */
#include "auth/auth_world.h"

#include "auth/ui/only_when_logged_in.h"
#include "business/ui/all_my_businesses_view.h"
#include "services_and_utils/ui/my_app.h"
#include "onboarding/ui/shared/mandatory_update_view.h"
#include "onboarding/splash_screen_view.h"
#include "onboarding/services/version_service.h"
#include "pos_mode/ui/desktop_mode_gate.h"
#include "pos_mode/ui/mode_selection_view.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/toast_host.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/temp_environment.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace test_onboarding {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

namespace {

// Gives the argument of the latest call on the channel, whatever its method; it is an empty string
// when there was no call or the argument is not a string.
QString launched(const testsupport::FakeChannel& links) {
    if (links.calls().empty()) return {};
    const auto* text = links.calls().back().arguments.getIf<std::string>();
    return text ? QString::fromStdString(*text) : QString();
}

// Signs the same user, number 42, in twice: at the cloud service through a custom token, and in
// the stored session. The cloud answers through a callback, so the helper waits for it before it
// stores the session.
void signInBothHalves(AuthWorld& w) {
    w.cloud.addCustomToken("ct-42", "uid-42");
    bool in = false;
    w.engine->auth()->signInWithCustomToken("ct-42", [&](const CloudReply& r) { in = r.ok(); });
    QVERIFY(waitUntil([&] { return in; }));
    w.storeSignedIn(42);
}

}  // namespace

class TestOnboarding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        ModalOverlay::setAnimationMs(0);
    }
    void splashSoundAndMute_data();
    void splashSoundAndMute();
    void splashRefreshesThenHandsOverToTheList();
    void splashLogoAndMuteToast_data();
    void splashLogoAndMuteToast();
    void updatePage_data();
    void updatePage();
    void updateLink_data();
    void updateLink();
};

void TestOnboarding::splashSoundAndMute_data() {
    QTest::addColumn<int>("stored");  // -1 absent, 0 false, 1 true
    QTest::addColumn<bool>("plays");
    QTest::addColumn<QString>("toast");
    // With nothing stored the sound counts as on, so this row expects the same as a stored true:
    // it plays, and the first click mutes.
    QTest::newRow("absent") << -1 << true << "Muted";
    QTest::newRow("on") << 1 << true << "Muted";
    QTest::newRow("muted") << 0 << false << "Un-muted";
}

void TestOnboarding::splashSoundAndMute() {
    QFETCH(int, stored);
    QFETCH(bool, plays);
    QFETCH(QString, toast);
    AuthWorld w;
    // For -1 nothing is written, which keeps the key truly absent; 0 stores false and 1 stores
    // true.
    if (stored >= 0) PrefsService::setBool("play_sound", stored == 1);
    SplashScreenView::setHandOverDelayMs(60000);
    MyApp root{new QWidget};
    testsupport::ToastLog toasts;
    // This splash has no parent and is shown as a window of its own, not as a page of the root, so
    // the test deletes it at the end.
    auto splash = new SplashScreenView;
    QCOMPARE(splash->isSoundOn(), plays);
    // The sound starts once the page is on screen, not while it is built.
    QTest::qWait(50);
    QCOMPARE(w.engine->audio.callCount("play"), 0);
    splash->resize(400, 600);
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    // A wanted call can be waited for, but an unwanted one cannot: the muted row gives it 50 ms to
    // turn up. The exact count below also catches a sound started twice.
    if (plays) QVERIFY(waitUntil([&] { return w.engine->audio.callCount("play") >= 1; }));
    else QTest::qWait(50);
    QCOMPARE(w.engine->audio.callCount("play"), plays ? 1 : 0);

    // Stops made before the click are subtracted later, so that only those caused by the click
    // count.
    const int stopsBefore = w.engine->audio.callCount("stop");
    QTest::mouseClick(splash->muteButton(), Qt::LeftButton);
    QCOMPARE(toasts.texts(ToastKind::Success), QStringList{toast});
    QCOMPARE(splash->isSoundOn(), !plays);
    // The optional makes a missing key fail as well. In the "absent" row the sound was on, so the
    // click must leave an explicit false behind.
    QCOMPARE(PrefsService::getBool("play_sound"), std::optional<bool>(!plays));
    QTest::qWait(50);
    // Muting stops the sound; un-muting starts none.
    QCOMPARE(w.engine->audio.callCount("stop") - stopsBefore, plays ? 1 : 0);
    QCOMPARE(w.engine->audio.callCount("play"), plays ? 1 : 0);
    delete splash;
}

void TestOnboarding::splashRefreshesThenHandsOverToTheList() {
    AuthWorld w;
    // The splash stays until the test has seen it, however slow the machine.
    SplashScreenView::setHandOverDelayMs(600000);
    PrefsService::setBool("play_sound", false);
    MyApp root{new SplashScreenView};
    root.resize(600, 900);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QVERIFY(qobject_cast<SplashScreenView*>(root.pageStack()->top()));
    QVERIFY(root.grab().save(testsupport::screenshotPath("splash_screen")));
    // Nobody signed in: the refresh after the first frame signs out.
    QVERIFY(waitUntil([&] { return w.requestsTo("users/clear_fcm_token") == 1; }));
    QCOMPARE(w.requestsTo("auth/reload_my_shii"), 0);
    QVERIFY(qobject_cast<SplashScreenView*>(root.pageStack()->top()));

    // The timer is found by its object name, so renaming it in the splash breaks this test.
    auto* handOver = root.findChild<QTimer*>(QStringLiteral("splashHandOver"));
    QVERIFY(handOver && handOver->isActive());
    // Restarting with 0 fires the timer on the next pass of the event loop instead of after the
    // ten minutes set above.
    handOver->start(0);
    QVERIFY(waitUntil([&] { return qobject_cast<DesktopModeGate*>(root.pageStack()->top()) != nullptr; }));
    // A count of one shows that the gate replaced the splash; had it been pushed on top, the stack
    // would hold two pages.
    QCOMPARE(root.pageStack()->count(), 1);
    auto gate = qobject_cast<DesktopModeGate*>(root.pageStack()->top());
    // A first start asks how this computer is used before the list.
    QVERIFY(qobject_cast<ModeSelectionView*>(gate->shown()));
    // The delay is static, so the default is put back for whatever builds a splash next.
    SplashScreenView::setHandOverDelayMs(SplashScreenView::kDefaultHandOverDelayMs);
}

void TestOnboarding::splashLogoAndMuteToast_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("logoWidth");  // 0: as wide as the height leaves room for
    // In the tall window the logo takes half the width, 300 of 600. Half of 1280 would be 640, too
    // much beside the mute button in a height of 720, so the second row checks the height instead.
    QTest::newRow("tall") << QSize(600, 900) << 300;
    QTest::newRow("program's window") << QSize(1280, 720) << 0;
}

void TestOnboarding::splashLogoAndMuteToast() {
    QFETCH(QSize, window);
    QFETCH(int, logoWidth);
    AuthWorld w;
    SplashScreenView::setHandOverDelayMs(60000);
    PrefsService::setBool("play_sound", false);
    MyApp root{new SplashScreenView};
    root.resize(window);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    auto splash = qobject_cast<SplashScreenView*>(root.pageStack()->top());
    QVERIFY(splash);
    // Lets pending layout work finish before positions and sizes are read.
    QCoreApplication::processEvents();
    auto logo = splash->findChild<QWidget*>("splashLogo");
    QVERIFY(logo);
    {
        // The logo is drawn: its box holds more than the green behind it.
        const QImage drawn = root.grab(QRect(logo->mapTo(&root, QPoint()), logo->size())).toImage();
        // The corner pixel stands for the background. Every fourth pixel in both directions is
        // compared with it, and the first different one ends the search.
        const QRgb corner = drawn.pixel(0, 0);
        bool more = false;
        for (int y = 0; y < drawn.height() && !more; y += 4)
            for (int x = 0; x < drawn.width() && !more; x += 4) more = drawn.pixel(x, y) != corner;
        QVERIFY2(more, "the logo is drawn");
    }
    // Both boxes are mapped to the root's coordinates, since rectangles relative to different
    // parents could not be compared.
    const QRect mute(splash->muteButton()->mapTo(&root, QPoint()), splash->muteButton()->size());
    const QRect logoBox(logo->mapTo(&root, QPoint()), logo->size());
    if (logoWidth) {
        QCOMPARE(logo->width(), logoWidth);
    } else {
        // Less than half the width only by what the mute button needs below it.
        QVERIFY2(logo->height() > window.height() * 8 / 10, qPrintable(QString::number(logo->height())));
    }
    QVERIFY(!logoBox.intersects(mute));
    QVERIFY(root.rect().contains(mute));

    QTest::mouseClick(splash->muteButton(), Qt::LeftButton);  // "Un-muted"
    QCOMPARE(root.toastHost()->toasts().size(), 1);
    QCoreApplication::processEvents();
    Toast* toast = root.toastHost()->toasts().first();
    const QRect toastBox(toast->mapTo(&root, QPoint()), toast->size());
    // QRect::bottom() is the last row inside the box: a toast at y 600 that is 40 high ends at
    // 639, and passes if the button starts at 640 or lower.
    QVERIFY2(toastBox.bottom() < mute.top(), "the toast leaves the mute button free");
    QVERIFY(root.grab().save(testsupport::screenshotPath(
        QStringLiteral("splash_%1x%2_toast").arg(window.width()).arg(window.height()))));
    SplashScreenView::setHandOverDelayMs(SplashScreenView::kDefaultHandOverDelayMs);
}

void TestOnboarding::updatePage_data() {
    QTest::addColumn<int>("latest");
    QTest::addColumn<bool>("mandatory");
    // The update page shows v77 as its other badge: a latest version two ahead demands the update,
    // one ahead does not, and 0 stands for nothing stored.
    QTest::newRow("79") << 79 << true;
    QTest::newRow("78") << 78 << false;
    QTest::newRow("none") << 0 << false;
}

void TestOnboarding::updatePage() {
    QFETCH(int, latest);
    QFETCH(bool, mandatory);
    AuthWorld w;
    if (latest) PrefsService::setInt("latest_app_version", latest);
    QCOMPARE(VersionService::isUpdateMandatory(), mandatory);
    // Both sign-ins come before the view is built, so its guard can reach the signed-in state that
    // the test waits for.
    signInBothHalves(w);
    MyApp root{new AllMyBusinessesView};
    root.resize(600, 900);
    root.show();
    auto list = root.findChild<AllMyBusinessesView*>();
    QVERIFY(waitUntil([&] { return list->guard()->showing() == OnlyWhenLoggedIn::Showing::signedIn; }));
    // The demand comes once the memberships have loaded, in their place.
    QVERIFY(waitUntil([&] {
        return list->content() && list->content()->showing() != AllMyBusinessesContent::Showing::loading;
    }));
    // The cast gives null for any other content, so one comparison checks that the demand appears
    // in the first row and stays away in the other two.
    auto update = qobject_cast<MandatoryUpdateView*>(list->content()->shown());
    QCOMPARE(update != nullptr, mandatory);
    // The list is requested once in every row; a demanded update changes what is shown, not
    // whether the memberships are loaded.
    QCOMPARE(w.requestsTo("business/list"), 1);
    if (!mandatory) return;
    QStringList badges;
    for (auto* l : update->findChildren<QLabel*>("versionBadge")) badges << l->text();
    QCOMPARE(badges, (QStringList{"v77", "v79"}));
    QCoreApplication::processEvents();
    QVERIFY(root.grab().save(testsupport::screenshotPath("mandatory_update_view")));
    // No way back; the button may be pressed again and again.
    QTest::keyClick(update, Qt::Key_Escape);
    QTest::mouseClick(update->updateButton(), Qt::LeftButton);
    QTest::mouseClick(update->updateButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return w.engine->links.callCount("launch") == 2; }));
    // The same view object must still be there after Escape and two clicks, each of which launched
    // the link once.
    QCOMPARE(list->content()->shown(), update);
}

void TestOnboarding::updateLink_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("opened");  // "download": the back end's download page
    // Only the https address is opened as stored. An absent value, another scheme or a text
    // without a scheme leads to the download page.
    QTest::newRow("none stored") << "" << "download";
    QTest::newRow("https installer") << "https://dl.example/setup.exe" << "https://dl.example/setup.exe";
    QTest::newRow("plain http") << "http://dl.example/setup.exe" << "download";
    QTest::newRow("file link") << "file:///tmp/setup.exe" << "download";
    QTest::newRow("not a link") << "setup.exe" << "download";
}

void TestOnboarding::updateLink() {
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    AuthWorld w;
    if (!stored.isEmpty()) PrefsService::setString("desktop_installer_url", stored);
    // The back end's origin is known only once the world runs, so the rows carry the word
    // "download" and the address is put together here.
    const QString expected = opened == "download" ? w.backend.origin() + "/download" : opened;
    QCOMPARE(VersionService::getUpdateLink(), expected);
    VersionService::openUpdateLink();
    QVERIFY(waitUntil([&] { return w.engine->links.callCount("launch") == 1; }));
    // The link handed to the system must equal the one getUpdateLink() returned, so the fallback
    // holds for opening too.
    QCOMPARE(launched(w.engine->links), expected);
}

TAVU_TEST_MAIN(TestOnboarding)
}  // namespace test_onboarding

#include "test_onboarding.moc"
