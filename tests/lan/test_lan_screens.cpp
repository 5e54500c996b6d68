// The local-network screens rendered offscreen against the real server
// manager, a serving till on loopback and a fake back end.

#include "dashboard/ui/shop_floor_server_notice.h"
#include "lan/models/lan_config_service.h"
#include "lan/lan_server_manager.h"
#include "lan/server/lan_server.h"
#include "lan/server/shared/local_api_service.h"
#include "lan/ui/lan_client_setup_view.h"
#include "lan/ui/lan_server_setup_view.h"
#include "lan/ui/lan_pages.h"
#include "lan/ui/lan_settings_view.h"
#include "lan/ui/lan_sync_progress_view.h"
#include "services_and_utils/ui/navigation_service.h"
#include "offline/offline_test_util.h"
#include "services_and_utils/support/secret_box.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace test_lan_screens {

using app::LanConfig;
using app::LanConfigService;
using app::LanRole;
using offlinetest::CannedResponse;
using offlinetest::Json;
using testsupport::waitUntil;

// Most tests work on this business. Those that need a stored configuration of their own use
// another number (2, 7, 8, 11), so a role saved by one does not change what another reads.
constexpr int64_t kBusiness = 1;

// The fixed size and the run of events let the layout settle before the grab. QVERIFY returns from
// this helper only: when the picture cannot be saved the test is marked failed, but its body goes
// on. The widget stays shown afterwards, and callers rely on that when they click or measure it.
void shoot(QWidget& w, const QString& name) {
    w.resize(480, 900);
    w.show();
    QApplication::processEvents();
    QVERIFY(w.grab().save(testsupport::screenshotPath(name)));
}

// The first match that is not hidden wins, so a hidden namesake does not stand in for the widget
// on show. When every match is hidden the first of them is returned all the same, and null only
// when there is none. Callers that use the result unchecked need the widget to exist.
template <typename T>
T* named(QWidget& w, const QString& name) {
    for (T* c : w.findChildren<T*>(name))
        if (!c->isHidden() || name.isEmpty()) return c;
    return w.findChild<T*>(name);
}

// Compares whole texts, labels first and then buttons of every kind. Hidden widgets count too, so
// a hit proves that the text exists in the view, not that it can be seen.
bool shows(QWidget& w, const QString& text) {
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == text) return true;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->text() == text) return true;
    return false;
}

// The back end's answers in the sample back end's shapes.
CannedResponse orderCreated(int64_t id) {
    // The same order is sent under both "order" and "data", with status 201. The id is the back
    // end's own number, which callers count up from a start of their choosing.
    const Json order{{"id", id}, {"business_id", kBusiness}, {"status", "pending"}};
    return CannedResponse::json({{"message", "Order created"}, {"order", order}, {"data", order}}, 201);
}
// Each pull brings in nothing, so a run's outcome depends on its uploads alone. The shapes differ
// on purpose of the endpoint: two lists are paged with a meta block, one carries a success flag
// and one is a bare array.
void answerPullsAsTheSample(testsupport::FakeBackend& backend) {
    const Json none{{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 0}}}};
    backend.on("POST", "business_users/list", CannedResponse::json(none));
    backend.on("POST", "business_prices/list", CannedResponse::json(none));
    backend.on("GET", "payment_methods/list", CannedResponse::json({{"success", true}, {"data", Json::array()}}));
    backend.on("POST", "categories/get_my_categories", CannedResponse::json(Json::array()));
}

// Child order is the order in which the labels were added, so the list reads from the first step
// to the latest. Each text begins with its mark: a tick for done, dots for running, a cross for
// failed.
QStringList stepTexts(QWidget& view) {
    QStringList steps;
    for (QLabel* l : view.findChildren<QLabel*>("syncStep")) steps << l->text();
    return steps;
}

// What the settings' sync card counts as still waiting.
QString waitingOnTheSyncCard(QWidget& settings) {
    // Both widgets are looked up anew on each call, so a caller that polls reads the card as it
    // stands even after a rebuild. Without a card or a value the answer is an empty string, which
    // must not be mistaken for a count of "0".
    QWidget* card = named<QWidget>(settings, "syncCard");
    QLabel* value = card ? card->findChild<QLabel*>("infoValue") : nullptr;
    return value ? value->text() : QString();
}

// Sync Now on the settings, the run to its end (its pauses between
// attempts not waited out), and back on the settings.
bool syncNowAndBack(app::PageStack& stack, QWidget* settings) {
    // The settings must already be the page on the stack and must hold this button; the pointer is
    // used without a check.
    named<QPushButton>(*settings, "syncNowButton")->click();
    app::LanSyncProgressView* progress = nullptr;
    // The condition also keeps the pointer it finds: the cast gives null until the sync view is on
    // top, and the rest of the function works with that same view.
    if (!waitUntil([&] { return (progress = qobject_cast<app::LanSyncProgressView*>(stack.top())) != nullptr; })) return false;
    // Each pause becomes a zero timer. The continuation still runs from the event loop and not
    // from inside the queue's own call, so the order of events stays as in a real run; only the
    // waiting is gone.
    progress->service()->queue().setPause([](std::chrono::milliseconds, std::function<void()> then) {
        QTimer::singleShot(0, then);
    });
    // A time-out returns false instead of failing here, so that the caller's QVERIFY reports it
    // and leaves the test. The view is popped only once its run has ended.
    if (!waitUntil([&] { return progress->isComplete(); })) return false;
    app::NavigationService::pop(progress);
    return waitUntil([&] { return stack.top() == settings; });
}

// The slots run in the order declared and share one fixture, and also the process-wide server
// manager and configuration service. Orders, refusals and settings left by one test are there for
// the next, which is why several tests count from a starting value or reset their own
// configuration first.
class TestLanScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void portCheck_data();
    void portCheck();
    void serverSetupKeepsTheToken();
    void relativeTimes_data();
    void relativeTimes();
    void serverCard();
    void clientConnectNeedsThePairingCode();
    void homeSaysWhenTheFloorHasNoServer();
    void pairingCodeDialogHasItsEdgeAndCancel();
    void progressOfARunWithAFailure();
    void progressNamesEachStepAndWhereItStopped();
    void syncCardCountsAgainAfterTheSync();
    void aRefusedSaleIsListedWithItsReason();

private:
    std::unique_ptr<offlinetest::Fixture> f;
};

void TestLanScreens::initTestCase() {
    f = std::make_unique<offlinetest::Fixture>();
    QVERIFY(f->ok);
    offlinetest::Fixture::signIn(5);
}

// The manager is a singleton that outlives the tests, so its server is stopped before the fixture
// is destroyed.
void TestLanScreens::cleanupTestCase() {
    app::LanServerManager::instance().stopServer();
    f.reset();
}

// An empty message means the port is accepted. The rows sit on both sides of each limit: 1023 is
// refused and 1024 taken, 65535 taken and 65536 refused. A leading zero is no reason to refuse.
void TestLanScreens::portCheck_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString range = QStringLiteral("Port must be between 1024 and 65535");
    QTest::newRow("empty") << "" << "Please enter a port number";
    QTest::newRow("1023") << "1023" << range;
    QTest::newRow("65536") << "65536" << range;
    QTest::newRow("1024") << "1024" << "";
    QTest::newRow("65535") << "65535" << "";
    QTest::newRow("leading zero") << "08080" << "";
}

void TestLanScreens::portCheck() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(app::LanServerSetupView::validatePort(text), message);
}

// The setup starts from a client's record and turns it into a server's. Role and port must change,
// while the token, the device id and the time of the last cloud sync, none of which the form is
// asked to change, must survive the save.
void TestLanScreens::serverSetupKeepsTheToken() {
    LanConfig stored = LanConfig::defaults(kBusiness);
    stored.role = LanRole::client;
    stored.serverPassword = QStringLiteral("secret-token");
    stored.deviceId = QStringLiteral("client_x_1");
    stored.lastCloudSyncAt = QDateTime(QDate(2024, 5, 1), QTime(8, 0));
    // Stored before the view is built, so the view has an existing record to work from.
    QVERIFY(LanConfigService::instance().saveConfig(stored));
    testsupport::ToastRecorder toasts;
    app::LanServerSetupView view(kBusiness);
    shoot(view, "lan_server_setup");
    auto* port = view.findChild<QLineEdit*>("portField");
    // One below the lowest port allowed. The save must show the error under the field and write
    // nothing: the role read back is still the client's.
    port->setText("1023");
    view.saveOnly();
    QVERIFY(view.findChild<QLabel*>("portError")->text().contains("1024"));
    QCOMPARE(LanConfigService::instance().getConfig(kBusiness).role, LanRole::client);
    port->setText("9100");
    view.saveOnly();
    QVERIFY(toasts.has(app::ToastKind::Success, "Settings saved"));
    // Read back through the service and not from the view, so the checks see what was really
    // saved.
    const LanConfig saved = LanConfigService::instance().getConfig(kBusiness);
    QCOMPARE(saved.role, LanRole::server);
    QCOMPARE(saved.serverPort, 9100);
    QCOMPARE(saved.serverPassword, std::optional<QString>("secret-token"));
    QCOMPARE(saved.deviceId, std::optional<QString>("client_x_1"));
    // Only its presence matters here; a save that began again from the defaults would lose it.
    QVERIFY(saved.lastCloudSyncAt);
}

// Ages are cut down and never rounded up: 299 s is 4 min 59 s and reads "4m ago", 30 h reads "1d
// ago". A till is active below 300 s, so 299 is active and 300 is not. A negative age, a time
// slightly ahead of now, counts as just now and active.
void TestLanScreens::relativeTimes_data() {
    QTest::addColumn<int>("secondsAgo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("active");
    QTest::newRow("future") << -30 << "Just now" << true;
    QTest::newRow("90 s") << 90 << "1m ago" << true;
    QTest::newRow("4:59") << 299 << "4m ago" << true;
    QTest::newRow("5:00") << 300 << "5m ago" << false;
    QTest::newRow("59 min") << 59 * 60 << "59m ago" << false;
    QTest::newRow("23 h 59") << 23 * 3600 + 59 * 60 << "23h ago" << false;
    QTest::newRow("30 h") << 30 * 3600 << "1d ago" << false;
}

void TestLanScreens::relativeTimes() {
    QFETCH(int, secondsAgo);
    QFETCH(QString, text);
    QFETCH(bool, active);
    // The present is handed to both functions, so the result does not depend on the machine's
    // clock or on how long the test takes.
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    QCOMPARE(app::LanSettingsView::formatDateTime(now.addSecs(-secondsAgo), now), text);
    QCOMPARE(app::LanSettingsView::isClientActive(now.addSecs(-secondsAgo), now), active);
    // A till with no time at all is not active.
    QVERIFY(!app::LanSettingsView::isClientActive(std::nullopt, now));
}

// Walks through the settings of a till that serves, from the addresses and the pairing code to the
// connected tills, and then through those of a client. The server is a real one started by the
// manager; only the list of network interfaces is made up.
void TestLanScreens::serverCard() {
    app::LanServerManager& manager = app::LanServerManager::instance();
    // Three interfaces with one address each: the first listed becomes the main address and the
    // other two are counted behind the toggle, hence "(2)" below. The lister stays set on the
    // shared manager after this test.
    manager.setInterfaceLister([] {
        return std::vector<app::LanNetworkInterface>{{"eth0", {"192.168.1.20"}}, {"wlan0", {"192.168.1.21"}},
                                                     {"eth1", {"10.0.0.5"}}};
    });
    manager.setAdvertiseWait(std::chrono::milliseconds(50));
    // Empty until the callback has come, so the wait can tell "no answer yet" from "answered that
    // it failed".
    std::optional<bool> started;
    manager.startServer(kBusiness, 0, [&](bool ok) { started = ok; });
    QVERIFY(waitUntil([&] { return started.has_value(); }));
    QVERIFY(*started);
    // Written to the database before the view is built. They give the two rows that the counts of
    // forget buttons and state badges below expect.
    f->db().upsertConnectedClient("till-2", "192.168.1.30", QStringLiteral("Front till"), QStringLiteral("Windows"));
    f->db().upsertConnectedClient("till-3", "192.168.1.31", QStringLiteral("Back till"), QStringLiteral("android"));

    app::LanSettingsView view(kBusiness, "Corner Shop");
    QVERIFY(shows(view, "Running"));
    auto* others = view.findChild<QToolButton*>("otherAddressesToggle");
    QVERIFY(others);
    QCOMPARE(others->text(), QStringLiteral("Other available addresses (2)"));
    // Checked only up to the colon: the server was started with port 0, so its port number is not
    // known beforehand.
    QVERIFY(view.findChild<QLabel*>("mainAddress")->text().startsWith("http://192.168.1.20:"));
    QVERIFY(view.findChild<QLabel*>("pairingCode")->text().contains(manager.pairingCode()));
    QCOMPARE(view.findChildren<QToolButton*>("forgetClient").size(), 2);
    QVERIFY(view.findChild<QWidget*>("syncCard"));
    // Unfolds the other addresses so that they are in the picture too.
    others->setChecked(true);
    shoot(view, "lan_settings_server");
    // Each connected till's state is its word in its colour (green, orange)
    // on a pale tint of it: mostly light, with the colour of the letters.
    const auto states = view.findChildren<QLabel*>("clientState");
    QCOMPARE(states.size(), 2);
    for (QLabel* state : states) {
        QVERIFY2(state->text() == "Active" || state->text() == "Idle", qPrintable(state->text()));
        // As it shows on its card: the tint over the card's white.
        const QPixmap badge = state->grab();
        // The format has no alpha and the image starts white, so see-through parts of the badge
        // are read as they look on the card. Read straight from the grab, a fully transparent
        // pixel would count as dark.
        QImage img(badge.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            // The braces end the painter before the image is saved and its pixels are read.
            QPainter p(&img);
            p.drawPixmap(0, 0, badge);
        }
        QVERIFY(img.save(testsupport::screenshotPath("lan_client_state_badge_" + state->text())));
        // Light counts the tint and the white, ink the strongly coloured darker pixels of the
        // letters. Greyish pixels at the edges of letters fall in neither count, so the two need
        // not add up to the whole.
        int light = 0, ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.lightness() > 200) ++light;
                else if (c.hsvSaturation() > 120) ++ink;
            }
        // More than half of the pixels must be light: a badge of 60 by 20 has 1200 pixels and
        // needs over 600. A badge filled with the strong colour fails here, and one whose word has
        // lost its colour fails the next check.
        QVERIFY2(light > img.width() * img.height() / 2, qPrintable(QString::number(light)));
        QVERIFY2(ink > 10, qPrintable(QString::number(ink)));
    }

    // Taken before the click, since the button replaces the code in force and the check needs the
    // old one to compare with.
    const QString code = manager.pairingCode();
    named<QPushButton>(view, "newPairingCode")->click();
    QVERIFY(manager.pairingCode() != code);
    view.findChildren<QToolButton*>("forgetClient").front()->click();
    // Lets whatever the click posted run before the rows are counted again; two tills less one
    // leaves one.
    QApplication::processEvents();
    QCOMPARE(view.findChildren<QToolButton*>("forgetClient").size(), 1);

    // A client's card.
    LanConfig client = LanConfig::defaults(2);
    // A client's record for business 2, so that business 1, whose server is running, keeps its
    // own. It has an address, but no connection was ever made from it, which is what the button's
    // answer below reports.
    client.role = LanRole::client;
    client.serverAddress = QStringLiteral("192.168.1.20:8080");
    QVERIFY(LanConfigService::instance().saveConfig(client));
    testsupport::ToastRecorder toasts;
    app::LanSettingsView clientView(2, "Kiosk");
    QVERIFY(clientView.findChild<QWidget*>("clientCard"));
    QVERIFY(!clientView.findChild<QWidget*>("serverCard"));
    shoot(clientView, "lan_settings_client");
    named<QPushButton>(clientView, "testConnectionButton")->click();
    // Checked straight after the click without a wait: this toast has to come at once, not after a
    // network time-out.
    QVERIFY(toasts.has(app::ToastKind::Error, "Not connected to any server"));
}

// The serving till's home says when the floor has no server (a start
// without Auto-start, a port taken), and stops saying it once it serves.
void TestLanScreens::homeSaysWhenTheFloorHasNoServer() {
    app::LanServerManager& manager = app::LanServerManager::instance();
    // An earlier test may have left the shared server running. Stopping is not finished when the
    // call returns, so its end is waited for.
    manager.stopServer();
    QVERIFY(waitUntil([&] { return !manager.isRunning(); }));
    const int64_t serving = 11;
    // The stored role says server while nothing is running, and that is the state the notice is
    // there to report.
    LanConfigService::instance().saveConfig(LanConfig::defaults(serving).copyWith({.role = LanRole::server}));
    app::ShopFloorServerNotice notice(serving);
    QVERIFY(notice.says());
    QLabel* text = notice.findChild<QLabel*>("shopFloorServerNoticeText");
    QVERIFY(text);
    QVERIFY2(text->text().startsWith("The shop floor has no server"), qPrintable(text->text()));
    // A till that serves no floor says nothing.
    app::ShopFloorServerNotice other(serving + 1);
    QVERIFY(!other.says());

    manager.setAdvertiseWait(std::chrono::milliseconds(50));
    std::optional<bool> started;
    manager.startServer(serving, 0, [&](bool ok) { started = ok; });
    QVERIFY(waitUntil([&] { return started.has_value(); }));
    QVERIFY(*started);
    // The same notice object is asked again, not a new one, so it must follow the manager and not
    // keep what it found when it was built.
    QVERIFY(!notice.says());
    // Stopped on purpose, the till serves the floor no more: nothing to say.
    manager.stopServer();
    QVERIFY(waitUntil([&] { return !manager.isRunning(); }));
    // Nothing runs now, just as at the first check, yet the answer differs. The notice cannot
    // simply be the opposite of isRunning: a deliberate stop has to be told apart from a server
    // that never started.
    QVERIFY(!notice.says());
}

// Three tries against one real server: a wrong code, the right code, and the right code when the
// token cannot be protected. A failed try must leave the stored role at none, so each of them
// begins from the defaults.
void TestLanScreens::clientConnectNeedsThePairingCode() {
    app::LanServerManager::instance().stopServer();
    QVERIFY(waitUntil([] { return !app::LanServerManager::instance().isRunning(); }));
    app::LanServer server(f->db());
    // Port 0 lets the system choose a free port; connectWith reads the real one from the server.
    QVERIFY(server.start(7, 0));
    LanConfigService::instance().saveConfig(LanConfig::defaults(7));
    testsupport::ToastRecorder toasts;
    app::LanClientSetupView view(7);
    // No DNS-SD facility here: the search says it could not start and
    // offers the typed address rather than searching for ever.
    QApplication::processEvents();
    QLabel* cannot = view.findChild<QLabel*>("discoveryError");
    QVERIFY(cannot);
    QVERIFY2(cannot->text().startsWith("Could not search for servers: "), qPrintable(cannot->text()));
    QVERIFY(view.findChild<QPushButton*>("typedAddressButton"));
    for (QLabel* l : view.findChildren<QLabel*>()) QVERIFY(!l->text().startsWith("Searching for servers"));
    shoot(view, "lan_client_setup");
    // Opens a new dialog for each try and returns before the answer is there. The outcome arrives
    // later as a toast, so the list of toasts has to be empty before the call and waited on after
    // it.
    auto connectWith = [&](const QString& code) {
        QDialog* dialog = view.showManualEntryDialog();
        dialog->findChild<QLineEdit*>("addressField")->setText("127.0.0.1");
        dialog->findChild<QLineEdit*>("portField")->setText(QString::number(*server.port()));
        dialog->findChild<QLineEdit*>("pairingCodeField")->setText(code);
        dialog->findChild<QPushButton*>("connectButton")->click();
    };
    const QString right = server.pairing().current();
    // Makes sure the code is wrong: should the right one happen to be 000000, 111111 is sent
    // instead. One wrong try does not use up the right code, which is sent next.
    connectWith(right == "000000" ? "111111" : "000000");
    QVERIFY(waitUntil([&] { return !toasts.seen.isEmpty(); }));
    // The server's own reason, not a generic failure.
    QCOMPARE(toasts.seen.back().second, QStringLiteral("Failed to connect: Invalid or expired pairing code"));
    QCOMPARE(LanConfigService::instance().getConfig(7).role, LanRole::none);

    toasts.seen.clear();
    connectWith(right);
    QVERIFY(waitUntil([&] { return !toasts.seen.isEmpty(); }));
    QVERIFY2(toasts.has(app::ToastKind::Success, "Connected to Manual Server"), qPrintable(toasts.seen.back().second));
    const LanConfig stored = LanConfigService::instance().getConfig(7);
    QCOMPARE(stored.role, LanRole::client);
    // Host and port are kept together in one text, the typed address followed by a colon and the
    // port.
    QCOMPARE(*stored.serverAddress, QStringLiteral("127.0.0.1:%1").arg(*server.port()));
    QVERIFY(stored.serverPassword && !stored.serverPassword->isEmpty());
    QVERIFY(stored.deviceId->startsWith("client_"));
    QFile file(LanConfigService::defaultPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The service hands the token back readable, so the raw file is read to see that the token
    // does not stand there in plain text.
    QVERIFY(!file.readAll().contains(stored.serverPassword->toUtf8()));  // kept protected
    file.close();

    // A token that cannot be protected fails the set-up; nothing is saved.
    QVERIFY(LanConfigService::instance().saveConfig(LanConfig::defaults(7)));
    // Remembered so that exactly these permissions can be put back.
    const auto perms = QFile::permissions(app::SecretBox::keyFilePath());
    QFile::setPermissions(app::SecretBox::keyFilePath(), perms | QFile::ReadOther);  // no longer trusted
    toasts.seen.clear();
    // The code is asked for again, because the successful connection above has used up the one
    // held in "right".
    connectWith(server.pairing().current());
    QVERIFY(waitUntil([&] { return !toasts.seen.isEmpty(); }));
    // Put back before the checks: a failing QVERIFY2 leaves the function at once, and the changed
    // permissions would then stay for the tests that follow.
    QFile::setPermissions(app::SecretBox::keyFilePath(), perms);
    QVERIFY2(toasts.seen.back().first == app::ToastKind::Error &&
                 toasts.seen.back().second.startsWith(
                     "Failed to connect: the access token could not be stored in protected form"),
             qPrintable(toasts.seen.back().second));
    QVERIFY(!toasts.has(app::ToastKind::Success, "Connected to Manual Server"));
    // The stored record was reset to the defaults just before this try, so any other role here
    // would mean that a half-finished set-up was saved.
    QCOMPARE(LanConfigService::instance().getConfig(7).role, LanRole::none);
    server.stop();
}

// The code asked for a found server: a framed dialog whose Cancel closes it
// and connects nowhere; its texts fit.
void TestLanScreens::pairingCodeDialogHasItsEdgeAndCancel() {
    // Starts with no role, so the last check can show that cancelling stored nothing.
    LanConfigService::instance().saveConfig(LanConfig::defaults(8));
    app::LanClientSetupView view(8);
    shoot(view, "lan_client_setup_for_code");
    // The server's details are made up and nothing needs to listen there, because the dialog is
    // cancelled before any connection is tried.
    view.askCodeAndConnect(app::LanServerInfo(QStringLiteral("127.0.0.1"), QStringLiteral("Front till"),
                                              QStringLiteral("lan"), QStringLiteral("Corner Shop"), 8080));
    QDialog* dialog = view.findChild<QDialog*>("pairingCodeDialog");
    QVERIFY(dialog);
    QVERIFY(waitUntil([&] { return dialog->isVisible(); }));
    const QImage img = dialog->grab().toImage();
    QVERIFY(img.save(testsupport::screenshotPath("lan_pairing_code_dialog")));
    // The edge: the corner pixel is the frame's grey, not the white inside.
    QVERIFY2(img.pixelColor(0, img.height() / 2).lightness() < 230,
             qPrintable(img.pixelColor(0, img.height() / 2).name()));
    // Buttons need their full size hint or their text is cut off. Labels are held to the minimum
    // hint instead, since a label that wraps may rightly be narrower than its preferred width.
    for (auto* b : dialog->findChildren<QPushButton*>()) QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
    for (auto* l : dialog->findChildren<QLabel*>()) QVERIFY2(l->width() >= l->minimumSizeHint().width(), qPrintable(l->text()));
    // Becomes null if closing deletes the dialog, so the wait below accepts either end, hidden or
    // deleted, without touching a dead pointer.
    QPointer<QDialog> open(dialog);
    auto* cancel = dialog->findChild<QPushButton*>("cancelButton");
    QVERIFY(cancel);
    cancel->click();
    QVERIFY(waitUntil([&] { return !open || !open->isVisible(); }));
    QCOMPARE(LanConfigService::instance().getConfig(8).role, LanRole::none);
}

void TestLanScreens::progressOfARunWithAFailure() {
    app::LocalApiService local(kBusiness, f->db());
    // Three orders are queued on this till; the back end below takes "one" and "two" and refuses
    // "bad".
    for (const char* note : {"one", "two", "bad"}) QVERIFY(local.createOrder(Json{{"note", note}}).ok());
    // The handler keeps a reference to this local, so it may be called only while the test is
    // running.
    int next = 5001;
    f->backend.on("POST", "orders/create", [&next](const testsupport::RecordedRequest& r) {
        if (r.json.value("note", "") == "bad") return CannedResponse::json({{"message", "The products field is required."}}, 422);
        return orderCreated(next++);
    });
    answerPullsAsTheSample(f->backend);
    // Earlier tests may have sent orders to the same fake back end. Only the requests after this
    // mark are looked at.
    const auto sentBefore = f->backend.requestsTo("orders/create").size();
    app::LanSyncProgressView view(kBusiness);
    view.resize(480, 640);
    view.show();
    // The run starts by itself, without a call from here, so the short pause is set before the
    // first wait lets events through.
    view.service()->queue().setPause([](std::chrono::milliseconds, std::function<void()> then) {
        QTimer::singleShot(0, then);
    });
    // Opened again while the run goes on: it runs once that run has ended,
    // and sends nothing twice.
    app::LanSyncProgressView again(kBusiness);

    QVERIFY(waitUntil([&] { return view.isComplete(); }));
    QVERIFY(waitUntil([&] { return again.isComplete(); }));
    QApplication::processEvents();
    // Each view reports its own run: this one ends complete while the first, checked further down,
    // ends failed.
    QCOMPARE(again.findChild<QLabel*>("statusTitle")->text(), QStringLiteral("Sync Complete"));
    QVERIFY2(again.steps().contains(QStringLiteral("Pushing changes to cloud...")), qPrintable(again.steps().join('|')));
    // What was taken is not sent again (the refused one may be tried again, under its key).
    for (const char* note : {"one", "two"}) {
        int sent = 0;
        // The comparison adds 1 or 0, so the sum is the number of times this note was sent in both
        // runs together.
        for (const auto& r : f->backend.requestsTo("orders/create").mid(sentBefore)) sent += r.json.value("note", "") == note;
        QCOMPARE(sent, 1);
    }
    QApplication::processEvents();
    QCOMPARE(view.findChild<QLabel*>("statusTitle")->text(), QStringLiteral("Sync Failed"));
    QCOMPARE(view.findChild<QLabel*>("progressKind")->text(), QStringLiteral("Orders"));
    // Two of the three orders were taken. The refused one is not part of the first number but has
    // its own label, and the row of chips repeats the same split.
    QCOMPARE(view.findChild<QLabel*>("progressCount")->text(), QStringLiteral("2 / 3"));
    QCOMPARE(view.findChild<QLabel*>("progressFailed")->text(), QStringLiteral("1 failed"));
    auto* uploaded = view.findChild<QWidget*>("uploadedRow");
    QVERIFY(uploaded);
    QCOMPARE(uploaded->findChild<QLabel*>("successChip")->text(), QStringLiteral("2 success"));
    QCOMPARE(uploaded->findChild<QLabel*>("failedChip")->text(), QStringLiteral("1 failed"));
    // The refusal with the back end's reason.
    auto* why = view.findChild<QLabel*>("refusalLine");
    QVERIFY(why);
    // Only the end is fixed, the back end's own words; what stands before the colon names the
    // order and is left open.
    QVERIFY2(why->text().endsWith(": The products field is required."), qPrintable(why->text()));
    // The push's step is the one that failed; the pulls that ran are done.
    const QStringList steps = stepTexts(view);
    QVERIFY2(steps.contains(QStringLiteral("✕  Pushing orders to cloud...")), qPrintable(steps.join('|')));
    QVERIFY2(steps.contains(QStringLiteral("✓  Pulling catalogs from cloud...")), qPrintable(steps.join('|')));
    // Exactly one cross: a refused order marks its own step as failed and does not spill over to
    // the others.
    QCOMPARE(int(steps.filter(QStringLiteral("✕")).size()), 1);
    QVERIFY(view.findChild<QPushButton*>("retrySyncButton"));
    // The page scrolls its result: the window keeps its size.
    QCOMPARE(view.size(), QSize(480, 640));
    // The minimum height must not grow with the list of results, or the layout would force the
    // window above 640.
    QVERIFY(view.minimumSizeHint().height() <= 640);
    shoot(view, "lan_sync_progress");
}

// While a step waits the screen names it; a step that hears no answer ends
// the run with its reason after one time-out, and the list shows where.
void TestLanScreens::progressNamesEachStepAndWhereItStopped() {
    app::LocalApiService local(kBusiness, f->db());
    QVERIFY(local.createOrder(Json{{"note", "held"}}).ok());
    answerPullsAsTheSample(f->backend);
    f->backend.on("POST", "orders/create", [](const testsupport::RecordedRequest&) {
        // A held answer keeps the request open until releaseHeld, so the screen stands still at
        // this step while its texts are compared.
        CannedResponse r = orderCreated(6001);
        r.held = true;
        return r;
    });
    {
        // The inner block destroys this view and its run before the second run is started.
        app::LanSyncProgressView view(kBusiness);
        QVERIFY(f->backend.waitForRequests(1));
        // The whole list is compared below, so all three steps must be there first.
        QVERIFY(waitUntil([&] { return stepTexts(view).size() == 3; }));
        QCOMPARE(view.findChild<QLabel*>("statusTitle")->text(), QStringLiteral("Uploading to Cloud"));
        QCOMPARE(stepTexts(view), (QStringList{"✓  Starting sync...", "✓  Pushing changes to cloud...",
                                               "…  Pushing orders to cloud..."}));
        shoot(view, "lan_sync_step_waiting");
        // Cancelled before the answer is let go, so that the answer reaches a run that has already
        // been told to stop, and the view must still come to its end.
        view.service()->cancelSync();
        f->backend.releaseHeld();
        QVERIFY(waitUntil([&] { return view.isComplete(); }));
    }
    // The back end stopped: the order's push hears nothing in its time-out.
    QVERIFY(local.createOrder(Json{{"note", "second"}}).ok());
    // The time-out is shared by all requests, and the view starts its run when it is built, so the
    // short value has to be set before that.
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
    app::LanSyncProgressView view(kBusiness);
    const bool ended = waitUntil([&] { return view.isComplete(); });
    // Put back before "ended" is checked, since a failed check would leave the function and with
    // it 300 ms for every later test.
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    f->backend.releaseHeld();
    QVERIFY(ended);
    QApplication::processEvents();
    QCOMPARE(view.findChild<QLabel*>("statusTitle")->text(), QStringLiteral("Sync Failed"));
    // Compared by its beginning: it must name the endpoint that stayed silent, while the words
    // after the last colon are left open.
    const QString message = view.findChild<QLabel*>("statusMessage")->text();
    QVERIFY2(message.startsWith("Push to cloud failed: the back end did not answer orders/create: "), qPrintable(message));
    // The failed step is also the last one, so the run ended there and did not go on to the pulls.
    QCOMPARE(stepTexts(view).last(), QStringLiteral("✕  Pushing orders to cloud..."));
    // The run says what it uploaded, even when it failed.
    QVERIFY(view.findChild<QWidget*>("uploadedRow")->findChild<QLabel*>("successChip"));
    QVERIFY(view.findChild<QPushButton*>("retrySyncButton"));
    shoot(view, "lan_sync_no_answer");
}

// Back from the sync screen, the settings count what still waits.
void TestLanScreens::syncCardCountsAgainAfterTheSync() {
    // The role is stored before the settings are built, because they choose their cards by it.
    LanConfig server = LanConfig::defaults(kBusiness);
    server.role = LanRole::server;
    QVERIFY(LanConfigService::instance().saveConfig(server));
    app::LocalApiService local(kBusiness, f->db());
    QVERIFY(local.createOrder(Json{{"note", "counted"}}).ok());
    answerPullsAsTheSample(f->backend);
    int next = 7001;
    f->backend.on("POST", "orders/create", [&next](const testsupport::RecordedRequest&) { return orderCreated(next++); });
    // The pages are registered before Sync Now is clicked, which has to open the progress view on
    // the stack.
    app::registerLanPages();
    app::PageStack stack;
    stack.resize(480, 900);
    auto* settings = new app::LanSettingsView(kBusiness, "Corner Shop");
    QVERIFY(stack.push(settings));
    const auto pending = [&] { return waitingOnTheSyncCard(*settings); };
    // Both checks are needed: a missing card gives an empty text, and that is also different from
    // "0". The number itself is left open, as earlier tests may have left orders waiting.
    QVERIFY(!pending().isEmpty());
    QVERIFY(pending() != QLatin1String("0"));
    QVERIFY(syncNowAndBack(stack, settings));
    // Polled, because the card may count again only after the settings are back on top.
    QVERIFY2(waitUntil([&] { return pending() == QLatin1String("0"); }), qPrintable(pending()));
}

// A sale the back end refuses is listed on the sync card with the back
// end's reason and no longer counted as waiting; the one it took is gone.
void TestLanScreens::aRefusedSaleIsListedWithItsReason() {
    LanConfig server = LanConfig::defaults(kBusiness);
    server.role = LanRole::server;
    QVERIFY(LanConfigService::instance().saveConfig(server));
    app::LocalApiService local(kBusiness, f->db());
    // Kept for its local order number, by which the card's line is recognised below.
    const auto refused = local.createOrder(Json{{"note", "no lines"}});
    QVERIFY(refused.ok());
    QVERIFY(local.createOrder(Json{{"note", "taken"}, {"products", {{{"business_price_id", 41}, {"quantity", 1}}}}}).ok());
    answerPullsAsTheSample(f->backend);
    int next = 7101;
    // Chooses by the note: the order without lines is refused with 422, any other is taken and
    // given the next number.
    f->backend.on("POST", "orders/create", [&next](const testsupport::RecordedRequest& r) {
        if (r.json.value("note", "") == "no lines")
            return CannedResponse::json({{"message", "The products field is required."}}, 422);
        return orderCreated(next++);
    });
    app::registerLanPages();
    app::PageStack stack;
    stack.resize(480, 900);
    auto* settings = new app::LanSettingsView(kBusiness, "Corner Shop");
    QVERIFY(stack.push(settings));
    const auto pending = [&] { return waitingOnTheSyncCard(*settings); };
    // Exactly the two orders made here, so nothing from earlier tests may still be waiting. A
    // refused order no longer counts as waiting, so old refusals do not disturb this.
    QCOMPARE(pending(), QStringLiteral("2"));
    QVERIFY(syncNowAndBack(stack, settings));
    QVERIFY2(waitUntil([&] { return pending() == QLatin1String("0"); }), qPrintable(pending()));
    // Listed with its reason (beside what earlier runs here had refused).
    const QString number = QString::fromStdString(refused.value["data"].value("local_order_number", ""));
    // The whole line is fixed: the till's own order number, the count of attempts and the back
    // end's reason.
    const QString expected =
        QStringLiteral("Order ") + number + QStringLiteral(": Failed after 3 attempts: The products field is required.");
    // Looks through every listed refusal, since those of earlier tests stand on the same card and
    // the order of the lines is not fixed.
    QVERIFY(waitUntil([&] {
        for (QLabel* l : settings->findChildren<QLabel*>("refusedItem"))
            if (l->text() == expected) return true;
        return false;
    }));
}

TAVU_TEST_MAIN(TestLanScreens)

}  // namespace test_lan_screens

#include "test_lan_screens.moc"
