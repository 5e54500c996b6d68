// The full reset of a terminal from the kiosk's staff panel: what it uploads,
// what it keeps and what it deletes, over the fake back end and fake cloud;
// and the kiosk's own membership and pending-order card.
#include "auth/auth_service.h"
#include "connected_devices/services/device_identity_service.h"
#include "connected_devices/services/heartbeat_service.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/database/database_helper.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/desk_pages.h"
#include "pos_mode/ui/kiosk_admin_panel_view.h"
#include "pos_mode/ui/kiosk_ordering_view.h"
#include "pos_mode/ui/manager_setup_view.h"
#include "pos_mode/ui/mode_selection_view.h"
#include "pos_mode/ui/pos_more_options_view.h"
#include "pos_mode/ui/terminal_reset_flow.h"
#include "pos_mode/widgets/pos_option_card.h"
#include "services_and_utils/support/platform_channels.h"
#include "lan/lan_config_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/permission_checker.h"
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_items.h"
#include "checkout/ui/make_a_sale_view.h"
#include "checkout/ui/selling_pages.h"
#include "users/user_role.h"
#include "support/fake_connectivity.h"

#include "support/qtest_kit.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>


namespace test_terminal_reset {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::waitUntil;

// Signs in through the fake cloud first, then stores the matching app user. The callback writes to
// a local variable, so the wait for it also keeps that variable alive until the answer is in. A
// failed QVERIFY in a helper like this marks the test as failed but leaves only the helper.
void signIn(AuthWorld& w) {
    w.cloud.addCustomToken("ct-42", "uid-42");
    bool in = false;
    w.engine->auth()->signInWithCustomToken("ct-42", [&](const CloudReply& r) { in = r.ok(); });
    QVERIFY(waitUntil([&] { return in; }));
    w.storeSignedIn(42);
}

// The note is part of the order's body and travels with the upload, which lets the fake back end
// decide by note whether to accept or refuse it.
void queueOrder(const std::string& note) {
    QVERIFY(DatabaseHelper::instance()
                .insertPendingOrder(7, QString::fromStdString("N-" + note), {{"grand_total", 900}, {"note", note}, {"business_id", 7}},
                                    nullptr, nullptr, nullptr, false)
                .ok());
}

// A configured, paired kiosk terminal with one operator.
void configureTerminal() {
    auto& db = DatabaseHelper::instance();
    QVERIFY(db.insertOrUpdatePosOperator({{"business_id", 7}, {"operator_name", "Ann"}, {"login_pin_hash", "x"},
                                          {"is_active", 1}, {"created_at", "2024-05-01T09:00:00.000"}})
                .ok());
    QVERIFY(db.saveDesktopConfig(Json{{"desktop_mode", "kiosk"}}).ok());
    // The config was written straight to the database, so a mode cached by the service has to be
    // dropped before anyone asks for it.
    DesktopModeService::instance().clearCache();
    QVERIFY(DeviceIdentityService::getOrCreateDeviceUuid().ok());
    QVERIFY(DeviceIdentityService::saveIdentityAfterPairing("t", {7}, "kiosk", "Till", "e", 1).ok());
}

// A failed read becomes -1, which matches no expected count. Read as 0, it would pass for an empty
// queue.
int64_t scalar(const DbResult<int64_t>& r) { return r.ok() ? r.value : -1; }

class TestTerminalReset : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        registerDeskPages();
        // The kiosk opens checkout's selling screen by its page name.
        registerSellingPages();
    }
    // The numbers of the upload rows add up from the queue. Two orders and one held receipt make 3
    // requests, and the refused order is the 1 left. On the serving till the shop-floor item goes
    // out as an order too, making 4 and emptying that queue. "Reset anyway" sends nothing and
    // drops everything.
    void reset_data() {
        QTest::addColumn<bool>("queued");  // 2 orders (one refused), 1 held receipt, 1 shop-floor item
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("ordersLeft");
        QTest::addColumn<int>("receiptsLeft");
        QTest::addColumn<int>("itemsLeft");
        QTest::addColumn<int>("uploads");  // orders/create + held_receipts/create requests
        QTest::addColumn<bool>("serving");  // this till serves the business on the local network
        QTest::newRow("nothing, cancel") << false << "cancel" << 0 << 0 << 0 << 0 << false;
        QTest::newRow("nothing, reset") << false << "confirm" << 0 << 0 << 0 << 0 << false;
        QTest::newRow("queued, cancel") << true << "cancel" << 2 << 1 << 1 << 0 << false;
        QTest::newRow("queued, upload now") << true << "upload" << 1 << 0 << 1 << 3 << false;
        // The serving till also pushes the shop-floor queue before the reset.
        QTest::newRow("queued, upload now, serving") << true << "upload" << 1 << 0 << 0 << 4 << true;
        QTest::newRow("queued, reset anyway") << true << "confirm" << 0 << 0 << 0 << 0 << false;
    }
    void reset() {
        QFETCH(bool, queued);
        QFETCH(QString, answer);
        QFETCH(int, ordersLeft);
        QFETCH(int, receiptsLeft);
        QFETCH(int, itemsLeft);
        QFETCH(int, uploads);
        QFETCH(bool, serving);
        // The set-up order matters: the world comes first because it provides the back end and
        // database, then the sign-in, then the terminal's own rows and its network role.
        AuthWorld w;
        signIn(w);
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        configureTerminal();
        if (serving) QVERIFY(LanConfigService::instance().setRole(7, LanRole::server));
        auto& db = DatabaseHelper::instance();
        if (queued) {
            queueOrder("a");
            queueOrder("refuse-b");
            QVERIFY(db.insertHeldReceipt(7, 41, false, {{"grand_total", 500}, {"products", Json::array()}}, std::nullopt).ok());
            // The shop-floor item is an order taken by a paired till. Its "floor" note is what the
            // back end below and the final count recognise it by.
            QVERIFY(db.insertLanSyncQueueItem(7, R"({"note":"floor","provisional_id":"prov-1"})", "order", "prov-1").ok());
        }
        // Three answers chosen by note: "refuse-b" gets a 422 and must stay queued, "floor" gets
        // its id nested under `data`, and anything else, here order "a", gets a plain id.
        w.backend.on("POST", "orders/create", [](const testsupport::RecordedRequest& r) {
            if (QString::fromStdString(r.json.value("note", "")).startsWith("refuse"))
                return CannedResponse::json({{"message", "Product no longer sold"}}, 422);
            if (r.json.value("note", "") == "floor")  // pushed by the serving till's cloud sync
                return CannedResponse::json({{"success", true}, {"data", {{"id", 901}}}}, 201);
            return CannedResponse::json({{"id", 900}}, 201);
        });
        w.backend.on("POST", "held_receipts/create", CannedResponse::json({{"id", 77}}, 201));
        // Started so that the reset has something running to stop. The id passed is the one
        // configureTerminal() already made, since getOrCreate returns the existing one.
        HeartbeatService::instance().start(DeviceIdentityService::getOrCreateDeviceUuid().value, [] {});
        QVERIFY(HeartbeatService::instance().isRunning());

        auto panel = new KioskAdminPanelView(7);
        MyApp root{panel};
        root.resize(700, 800);
        root.show();
        QVERIFY(waitUntil([&] { return panel->isVisible(); }));
        DialogService::clearAsked();
        // The answer is queued before the tap because the dialog takes it as soon as it asks.
        DialogService::setNextAnswer(answer);
        // A second tap while the reset runs asks nothing.
        int askedDuringReset = -1;
        // The signal arrives while the reset is under way, the moment a second tap could come. The
        // count of questions must still be 1 afterwards. If no reset starts, the variable keeps
        // its -1.
        connect(panel->resetFlow(), &TerminalResetFlow::resettingChanged, panel, [&](bool on) {
            if (!on) return;
            panel->_showResetTerminalConfirmation();
            askedDuringReset = int(DialogService::asked().size());
        });
        QTest::mouseClick(panel->findChild<PosOptionCard*>("resetTerminalCard"), Qt::LeftButton);
        // The queue of answers becoming empty is the sign that the question was really put; only
        // then is the list of questions read.
        QVERIFY(waitUntil([&] { return DialogService::pendingAnswers() == 0; }));
        QCOMPARE(DialogService::asked().size(), qsizetype(1));
        // The paired till's sale waits in the shop-floor queue alone: it is one of the orders.
        const QString warning = QStringLiteral("3 order(s), 1 held receipt(s) and 0 shop-floor item(s) have not been uploaded");
        // Compared with `queued` instead of merely required, so the rows without waiting work also
        // prove that the warning stays away.
        QCOMPARE(DialogService::asked().first().text.contains(warning), queued);

        if (answer == "cancel") {
            // A pause with nothing to wait for: it gives a reset wrongly started by "cancel" time
            // to do its damage before the checks.
            QTest::qWait(100);
            QVERIFY(!panel->isResetting());
            QCOMPARE(db.getPosOperators(7).value.size(), size_t(1));
            QVERIFY(db.getDesktopConfig().value.has_value());
            QVERIFY(AuthService::isSignedIn());
        } else {
            // A finished reset replaces the whole page stack with the mode selection. The panel
            // may be gone by then, so this branch does not touch it again.
            QVERIFY(waitUntil([&] {
                auto* stack = root.pageStack();
                return stack->count() == 1 && qobject_cast<ModeSelectionView*>(stack->at(0));
            }));
            QCOMPARE(askedDuringReset, 1);
            QVERIFY(db.getAllPosOperators(7).value.empty());
            QVERIFY(!db.getDesktopConfig().value.has_value());
            QVERIFY(!db.getDeviceIdentity().value.has_value());
            QVERIFY(!HeartbeatService::instance().isRunning());
            // The sign-out can still be running when the new page appears, so its end is awaited
            // separately.
            QVERIFY(waitUntil([] { return !AuthService::isSignedIn() && !AuthService::isSigningOut(); }));
        }
        // Requests are counted, not successes, so the refused order is included.
        QCOMPARE(int(w.backend.requestsTo("orders/create").size() + w.backend.requestsTo("held_receipts/create").size()),
                 uploads);
        QCOMPARE(scalar(db.getPendingOrdersCount()), int64_t(ordersLeft));
        QCOMPARE(int(db.getUnsyncedHeldReceipts().value.size()), receiptsLeft);
        QCOMPARE(scalar(db.getPendingLanSyncItemsCount()), int64_t(itemsLeft));
        if (serving) {
            // The same order could leave by two routes, the reset's upload and the serving till's
            // cloud sync; exactly one request may carry it.
            const auto floor = std::count_if(w.backend.requests().begin(), w.backend.requests().end(), [](const auto& r) {
                return r.apiPath == "orders/create" && r.json.value("note", "") == "floor";
            });
            QCOMPARE(int(floor), 1);
        }
        // After a cancel the heartbeat is still running, and it must not reach into the next row.
        HeartbeatService::instance().stop();
    }

    // A sign-out that fails inside the reset: the toast names the error, the
    // progress goes and the card can start the reset again.
    void failingSignOut() {
        AuthWorld w;
        signIn(w);
        configureTerminal();
        // A second messenger whose sign-in channel refuses signOut. It is swapped in after
        // signIn(), because signing in needs the working channel of the world.
        embedding::MessengerHub refusing;
        testsupport::FakeChannel cloud(refusing.nativeEnd(), embedding::channels::kCloudAuth);
        cloud.on("signOut", testsupport::FakeAnswer::fail("network-request-failed", "No connection to the sign-in service"));
        app::setPlatformMessenger(refusing.appEnd());

        auto panel = new KioskAdminPanelView(7);
        MyApp root{panel};
        root.resize(700, 800);
        root.show();
        QVERIFY(waitUntil([&] { return panel->isVisible(); }));
        testsupport::ToastLog toasts;  // after the root, which shows toasts itself
        DialogService::clearAsked();
        DialogService::setNextAnswer(QString(TerminalResetFlow::kConfirm));
        auto* card = panel->findChild<PosOptionCard*>("resetTerminalCard");
        QTest::mouseClick(card, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !toasts.texts(ToastKind::Error).isEmpty(); }));
        // The toast carries the error's readable message, not its code.
        QCOMPARE(toasts.texts(ToastKind::Error), QStringList{"Reset failed: No connection to the sign-in service"});
        QVERIFY(!panel->isResetting());
        // The progress widget may be removed a little after the toast, so this is polled rather
        // than checked once.
        QVERIFY(waitUntil([&] { return !root.findChild<QWidget*>("resetProgress"); }));
        QCOMPARE(root.pageStack()->top(), panel);
        QVERIFY(card->isTappable());
        // A second tap answered with "cancel" is enough to show that the flow accepts a new start,
        // and it leaves the terminal as it is.
        DialogService::setNextAnswer(QString(TerminalResetFlow::kCancel));
        QTest::mouseClick(card, Qt::LeftButton);
        QVERIFY(waitUntil([] { return DialogService::pendingAnswers() == 0; }));
        QCOMPARE(DialogService::asked().size(), qsizetype(2));  // asked again
        // Gives the app back the world's messenger before `refusing` goes out of scope; otherwise
        // the app would hold an end of a hub that no longer exists.
        app::setPlatformMessenger(w.engine->hub.appEnd());
    }

    // "Log Out & Switch" of the first PIN set-up: the sign-out warning when
    // work waits, and a sign-out that keeps that work.
    void logOutAndSwitch_data() {
        // Answers are used up in order, one per dialog. Declining the first question ends the
        // matter, so that row has one answer; the sign-out warning follows only when orders wait,
        // so those rows need two.
        QTest::addColumn<int>("orders");
        QTest::addColumn<QVariantList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("switched");
        QTest::newRow("continue setup") << 0 << QVariantList{false} << QStringList{"confirm"} << false;
        QTest::newRow("nothing waiting") << 0 << QVariantList{true} << QStringList{"confirm"} << true;
        QTest::newRow("orders waiting, cancel") << 2 << QVariantList{true, false} << QStringList{"confirm", "sign_out"} << false;
        QTest::newRow("orders waiting, sign out anyway")
            << 2 << QVariantList{true, true} << QStringList{"confirm", "sign_out"} << true;
    }
    void logOutAndSwitch() {
        QFETCH(int, orders);
        QFETCH(QVariantList, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, switched);
        AuthWorld w;
        signIn(w);
        configureTerminal();
        for (int i = 0; i < orders; ++i) queueOrder("s" + std::to_string(i));
        auto member = BusinessUser::fromJson(Json{{"id", 41}, {"business_id", 7}, {"name", "Nora"}});
        auto* view = new ManagerSetupView(std::make_shared<const BusinessUser>(*member), true, false);
        // Switching replaces the page and may delete it, so the test follows it through a
        // QPointer.
        QPointer<ManagerSetupView> alive(view);
        MyApp root{view};
        root.resize(700, 800);
        root.show();
        DialogService::clearAsked();
        for (const QVariant& a : answers) DialogService::setNextAnswer(a);
        QTest::mouseClick(view->findChild<QToolButton*>("backBarBackButton"), Qt::LeftButton);
        QVERIFY(waitUntil([] { return DialogService::pendingAnswers() == 0; }));
        if (switched) {
            QVERIFY(waitUntil([&] {
                auto* stack = root.pageStack();
                return stack->count() == 1 && qobject_cast<ModeSelectionView*>(stack->at(0));
            }));
            QVERIFY(waitUntil([] { return !AuthService::isSignedIn() && !AuthService::isSigningOut(); }));
            // configureTerminal() stored "kiosk", so this shows that signing out here also clears
            // the desk mode.
            QCOMPARE(DesktopModeService::instance().getMode(), DesktopMode::notConfigured);
        } else {
            QTest::qWait(50);
            QCOMPARE(root.pageStack()->top(), alive.data());
            QVERIFY(AuthService::isSignedIn());
        }
        QStringList kinds;
        // The kinds in the order asked: a missing warning, an extra one or a changed order all
        // fail the comparison.
        for (const auto& q : DialogService::asked()) kinds << q.kind;
        QCOMPARE(kinds, asked);
        QCOMPARE(scalar(DatabaseHelper::instance().getPendingOrdersCount()), int64_t(orders));  // never dropped here
    }

    // The settings page of a till: the cards an operator's rights give and
    // where each one leads.
    void moreOptions_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("cards");
        const QStringList all{"themeCard", "languageCard", "modulesCard", "resetTerminalCard", "signOutCard",
                              "versionCard", "privacyCard"};
        QTest::newRow("manager") << "manager" << QStringList{} << all;
        QTest::newRow("MANAGER") << "MANAGER" << QStringList{} << all;
        // Permissions do not add up to the manager's role: even with these three, the modules,
        // reset and sign-out cards stay away.
        QTest::newRow("sales with every right")
            << "sales" << QStringList{"can_edit_business", "can_manage_products_and_services", "can_make_sale"}
            << QStringList{"themeCard", "languageCard", "versionCard", "privacyCard"};
    }
    void moreOptions() {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, cards);
        AuthWorld w;
        signIn(w);
        QVERIFY(DatabaseHelper::instance().insertOrUpdateBusiness(7, {{"id", 7}, {"name", "Mama Nakato Stores"}}).ok());
        // With no page registered under these names, opening one yields a PlaceholderPage that
        // carries the name. opened() relies on that to tell where a card led.
        PageFactory::unregisterPage(pages::kLanguagePage);
        PageFactory::unregisterPage(pages::kAllModulesView);
        PosOperator op;
        op.id = 5;
        op.businessId = 7;
        op.operatorName = "Grace";
        op.roleSlug = role;
        op.permissions = permissions;
        auto* view = new PosMoreOptionsView(7, op);
        MyApp root{view};
        root.resize(700, 900);
        root.show();
        // Cards that are present but hidden are left out. The list keeps the order of the view's
        // children, so the comparison covers the arrangement too.
        QStringList shown;
        for (auto* c : view->findChildren<PosOptionCard*>())
            if (c->isVisibleTo(view)) shown << c->objectName();
        QCOMPARE(shown, cards);
        QVERIFY(view->findChild<PosOptionCard*>("versionCard")->subtitle().startsWith("v"));
        auto tap = [&](const char* name) {
            QTest::mouseClick(view->findChild<PosOptionCard*>(name), Qt::LeftButton);
            QCoreApplication::processEvents();
        };
        // Names the page the last tap opened and closes it again, so the next tap starts from the
        // settings page. An empty name means no placeholder was on top.
        auto opened = [&]() -> QString {
            auto* page = qobject_cast<PlaceholderPage*>(root.pageStack()->top());
            const QString name = page ? page->pageName() : QString();
            if (page) NavigationService::pop(page);
            QCoreApplication::processEvents();
            return name;
        };
        tap("languageCard");
        QCOMPARE(opened(), QString(pages::kLanguagePage));
        // The policy opens as an outside link: one call is recorded and the page stack stays as it
        // was.
        tap("privacyCard");
        QCOMPARE(int(w.engine->links.calls().size()), 1);
        QCOMPARE(root.pageStack()->top(), view);
        // Seven cards is the manager's full set. The other row stops here, because the cards
        // tapped below do not exist for it.
        if (cards.size() < 7) return;

        tap("modulesCard");
        QCOMPARE(opened(), QString(pages::kAllModulesView));
        // The modules page works on the current business and member, so the card must have set
        // both before opening it: the stored business 7, and a member bearing the operator's name.
        auto* entities = root.holder<EntityManagement>();
        QVERIFY(entities->getCurrentBusiness() && entities->getCurrentBusiness()->id == std::optional<int64_t>(7));
        QCOMPARE(entities->getCurrentBusinessUser()->name, QString("Grace"));
        // Both ways out ask first; a cancel changes nothing.
        DialogService::clearAsked();
        // One cancel for each of the two taps below, queued together.
        DialogService::setNextAnswer(QString(TerminalResetFlow::kCancel));
        DialogService::setNextAnswer(QString(TerminalResetFlow::kCancel));
        tap("resetTerminalCard");
        tap("signOutCard");
        QVERIFY(waitUntil([] { return DialogService::pendingAnswers() == 0; }));
        QStringList kinds;
        for (const auto& q : DialogService::asked()) kinds << q.kind;
        // The extra parentheses keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE(kinds, (QStringList{"reset_terminal", "sign_out"}));
        QTest::qWait(30);
        QCOMPARE(root.pageStack()->top(), view);
        QVERIFY(!view->isResetting() && AuthService::isSignedIn());
        QVERIFY(root.grab().save(testsupport::screenshotPath("pos_more_options")));
    }

    void kioskMembershipOnlySells() {
        PermissionChecker checker;
        // A bare checker with no operator or session set, so what it allows comes from this
        // membership alone.
        checker.businessUser = KioskOrderingView::kioskMembership(7, nullptr);
        QVERIFY(checker.hasPermission("can_make_sale"));
        QVERIFY(!checker.hasPermission("can_edit_business"));
        QVERIFY(!checker.hasPermission("can_manage_products_and_services"));
        QVERIFY(!checker.isManager());
        QCOMPARE(checker.roleSlug(), QStringLiteral("kiosk"));
    }

    // A kiosk over a business this terminal does not hold says so; once the
    // business is stored, "Try again" opens the selling screen on an empty
    // cart with the kiosk acting, and a back request stays there.
    void kioskOpening() {
        AuthWorld w;
        auto kiosk = new KioskOrderingView(7);
        MyApp root{kiosk};
        // The cart gets a line before the kiosk opens, so the later isEmpty() check proves that
        // opening clears it and does not pass on a cart that was empty anyway.
        root.holder<CheckoutItems>()->addLine("12", 12, 5000, nullptr);
        root.resize(900, 700);
        root.show();
        QVERIFY(kiosk->isMissing());
        auto missing = kiosk->findChild<QLabel*>("kioskMissing");
        QVERIFY(missing && missing->isVisible());
        QCOMPARE(missing->text(), QStringLiteral("This business is not available on this terminal"));

        QVERIFY(DatabaseHelper::instance().insertOrUpdateBusiness(7, {{"id", 7}, {"name", "Mama Nakato Stores"}}).ok());
        // The result is checked right after the click with no waiting, so the retry has to finish
        // its loading within the click.
        QTest::mouseClick(kiosk->findChild<QPushButton*>("kioskTryAgain"), Qt::LeftButton);
        QVERIFY(!kiosk->isMissing() && !kiosk->isLoading());
        QVERIFY(kiosk->findChild<MakeASaleView*>());
        QVERIFY(root.holder<CheckoutItems>()->isEmpty());
        const auto member = root.holder<EntityManagement>()->getCurrentBusinessUser();
        QVERIFY(member && member->role && member->role->slug);
        QCOMPARE(*member->role->slug, QStringLiteral("kiosk"));
        // Escape is the back request. The short wait gives a pop time to happen, and the kiosk
        // must still be the single page.
        QTest::keyClick(kiosk, Qt::Key_Escape);
        QTest::qWait(50);
        QCOMPARE(root.pageStack()->count(), 1);
        QCOMPARE(root.pageStack()->at(0), kiosk);
    }

    // Green when nothing waits, orange as soon as something does; the count goes into the
    // subtitle.
    void adminPanelPendingCard_data() {
        QTest::addColumn<int>("orders");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("color");
        QTest::newRow("none") << 0 << "All orders synced" << "#00ad30";
        QTest::newRow("three") << 3 << "3 order(s) waiting to sync" << "#ff9800";
    }
    void adminPanelPendingCard() {
        QFETCH(int, orders);
        QFETCH(QString, subtitle);
        QFETCH(QString, color);
        AuthWorld w;
        // Queued before the panel is built, since its pending count is read straight after
        // showing, with no refresh in between.
        for (int i = 0; i < orders; ++i) queueOrder("o" + std::to_string(i));
        KioskAdminPanelView panel(7);
        panel.resize(600, 800);
        panel.show();
        QCOMPARE(panel.pendingOrders(), orders);
        auto card = panel.findChild<PosOptionCard*>("pendingOrdersCard");
        QVERIFY(card);
        QCOMPARE(card->subtitle(), subtitle);
        QCOMPARE(card->tint().name(), color);
        // The back arrow is drawn white on the green bar.
        const QImage arrow = panel.findChild<QToolButton*>("backBarBackButton")->icon().pixmap(24).toImage();
        int opaque = 0;
        for (int y = 0; y < arrow.height(); ++y)
            for (int x = 0; x < arrow.width(); ++x)
                if (const QColor c = arrow.pixelColor(x, y); c.alpha() == 255) {
                    ++opaque;
                    QCOMPARE(c.rgb(), QColor(Qt::white).rgb());
                }
        // Without this an empty icon would pass, as the loop would have found no pixel to compare.
        QVERIFY(opaque > 0);
        QTest::qWait(30);
        // The row's tag is part of the file name, so the two states do not overwrite each other's
        // picture.
        QVERIFY(panel.grab().save(testsupport::screenshotPath("kiosk_admin_" + QString(QTest::currentDataTag()))));
    }
};

TAVU_TEST_MAIN(TestTerminalReset)

}  // namespace test_terminal_reset

#include "test_terminal_reset.moc"
