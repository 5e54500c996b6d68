// The desk grids and the lock screen as a cashier meets them: which tiles an
// operator gets and how they fit, the auto-lock countdown, the desk session
// around a lock and a logout, and the PIN pad of the lock screen.
#include "pos_mode/manual_timer.h"
#include "business/entity_management.h"
#include "my_app.h"
#include "offline/database/database_helper.h"
#include "pos_mode/models/desktop_config.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/services/operator_cache_service.h"
#include "pos_mode/services/pin_attempt_guard.h"
#include "pos_mode/ui/desk_pages.h"
#include "pos_mode/ui/lock_screen_view.h"
#include "pos_mode/ui/pos_main_grid_view.h"
#include "pos_mode/ui/sports_pos_grid_view.h"
#include "pos_mode/widgets/pin_input_widget.h"
#include "expense_management/ui/expense_management_view.h"
#include "expense_management/ui/expense_pages.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/reports_dashboard_view.h"
#include "services_and_utils/dialog_service.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_stack.h"
#include "services_and_utils/permission_checker.h"
#include "services_and_utils/prefs_service.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QTabBar>
#include <QPushButton>
#include <QScopeGuard>

namespace test_pos_grids {

using Json = nlohmann::ordered_json;
using namespace app;

// Till files the business row, the desk config and its operators under this one id, and the grids
// and lock screens are built with it too. Name lookups, PIN checks and the guard's counts match up
// because the id agrees everywhere.
constexpr int64_t kBusiness = 7;

// A running desk for one test: temporary folders, an open database holding one business and a
// saved desk config, and the app window. Member order matters. `env` is built before `root` and
// destroyed after it, so the window does not outlive the folders it may use. The constructor body
// runs once `root` exists, so database and config are ready before a grid is opened, not before
// the window is made.
struct Till {
    testsupport::TempEnvironment env;
    MyApp root;
    // `typeSlug` is stored as the business's main type. `autoLock` is the countdown in seconds
    // that a grid starts from; its default of 600 is the figure lockButtonAndLogout expects back
    // after an unlock.
    explicit Till(const QString& typeSlug = "shops", int autoLock = 600) {
        PrefsService::init();
        DatabaseHelper::instance().openPath(env.dataHome() + "/till.db");
        // The desk mode service is one shared instance that caches, so a mode read in an earlier
        // test could hide the config saved a few lines below.
        DesktopModeService::instance().clearCache();
        Json business{{"id", kBusiness}, {"name", "Mama Nakato Stores"}};
        business["main_business_type"] = {{"id", 1}, {"name", "T"}, {"slug", typeSlug.toStdString()}};
        DatabaseHelper::instance().insertOrUpdateBusiness(kBusiness, business);
        DesktopConfig config;
        config.mode = DesktopMode::pos;
        config.posBusinessId = kBusiness;
        config.autoLockTimeoutSeconds = autoLock;
        config.createdAt = "2026-12-14T08:00:00";
        DatabaseHelper::instance().saveDesktopConfig(config.toRow());
        registerDeskPages();
        // The expected column counts rest on this width: the tile area of a 1000 px window falls
        // in the 801 to 1100 band, which gives 4 columns.
        root.resize(1000, 700);
        root.show();
    }
    // The tick interval is static and would carry a test's 1 ms over into the next one, so the
    // normal second is put back here. The body runs before the members are destroyed, which means
    // the database closes while the window still exists.
    ~Till() {
        PosMainGridView::setTickInterval(std::chrono::milliseconds(1000));
        DesktopModeService::instance().clearCache();
        DatabaseHelper::instance().close();
        PrefsService::close();
    }
    // Creates the operator through the service rather than by hand, so the record comes back
    // stored, with the id the PIN guard is keyed by. A Till has to exist first, because the row
    // goes into its database.
    static PosOperator make(const QString& name, const QString& role, QStringList permissions = {}, QString pin = "1234") {
        return OperatorCacheService::instance().createOperator({kBusiness, name, permissions, pin, role}).value;
    }
    PosSessionProvider* session() { return root.holder<PosSessionProvider>(); }
    QWidget* top() { return root.pageStack()->top(); }
    // `watch` sees the grid before its first tick can run.
    PosMainGridView* open(const PosOperator& op, bool sports = false,
                          const std::function<void(PosMainGridView*)>& watch = {}) {
        // Login comes before the grid is built, so the grid starts with an operator already in the
        // session.
        session()->loginWithOperator(op);
        PosMainGridView* grid = sports ? new SportsPosGridView(kBusiness, op) : new PosMainGridView(kBusiness, op);
        if (watch) watch(grid);
        // The grid goes on top of the window's first page, which stays at the bottom of the stack.
        // Handling the pending events then settles the layout, so callers can read tile sizes at
        // once.
        NavigationService::push(root.pageStack()->at(0), grid);
        QCoreApplication::processEvents();
        return grid;
    }
    // Keeps the order of the grid's tiles, so a comparison with an expected list also checks their
    // arrangement.
    static QStringList titles(const PosMainGridView* grid) {
        QStringList out;
        for (auto* tile : grid->tiles()) out << tile->title();
        return out;
    }
    // Null when this operator has no tile of that title. tap() needs a real widget, so check the
    // result first where the tile itself is in question.
    static PosTile* tile(const PosMainGridView* grid, const QString& title) {
        for (auto* t : grid->tiles())
            if (t->title() == title) return t;
        return nullptr;
    }
    // Sends a real click to the widget's centre, then runs the queued events so that pages opened
    // directly by the click are in place on return. Work that finishes later still needs
    // waitUntil.
    static void tap(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    }
    // Types the PIN as key presses and submits it with Return. The pad is not emptied first; after
    // a refused PIN the tests press Escape before calling this again.
    static void enter(PinInputWidget* pad, const QString& digits) {
        for (QChar c : digits) QTest::keyClick(pad, c.toLatin1());
        QTest::keyClick(pad, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Tells whether an action taken now would be credited to an operator. The checker is built
    // anew on each call, so the answer follows a lock, an unlock or a logout at once.
    bool acting() {
        return PermissionChecker::fromContext(session(), root.holder<EntityManagement>()).posOperator.has_value();
    }
};

using testsupport::ManualTime;
using testsupport::ManualTimer;

// Each test builds its own Till, so a data row starts with a new window, session and database. The
// services reached through instance() live on between rows, which is why some tests reset them by
// hand.
class TestPosGrids : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows follow from tiles and columns, rounded up: 21 manager tiles in 4 columns need 6 rows,
    // 13 sports tiles need 4, and 5 sports tiles need 2. The role is given in mixed case on
    // purpose, as its case must not change the tiles.
    void tilesForTheOperator_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("sports");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("manager") << "MANAGER" << false
                                 << QStringList{"New Sale", "Search", "Scan", "Dashboard", "Orders", "Held Receipts",
                                                "Products", "Categories", "Customers", "Suppliers", "Warehouse",
                                                "Expenses", "Transfers", "Reports", "Operators", "Settings",
                                                "Notifications", "More", "Help", "Share", "Logout"}
                                 << 4 << 6;
        QTest::newRow("SALES, no permissions")
            << "SALES" << false
            << QStringList{"New Sale", "Search", "Scan", "Held Receipts", "More", "Help", "Share", "Logout"} << 4 << 2;
        QTest::newRow("sports manager") << "manager" << true
                                        << QStringList{"New Session", "Check-in", "Search", "Sessions", "Members",
                                                       "Dashboard", "Expenses", "Warehouse", "Reports", "Operators",
                                                       "Settings", "More", "Logout"}
                                        << 4 << 4;
        QTest::newRow("sports sales") << "sales" << true << QStringList{"New Session", "Search", "Sessions", "More", "Logout"}
                                      << 4 << 2;
    }
    void tilesForTheOperator() {
        QFETCH(QString, role);
        QFETCH(bool, sports);
        QFETCH(QStringList, titles);
        QFETCH(int, columns);
        QFETCH(int, rows);
        Till till;
        auto* grid = till.open(Till::make("Grace", role), sports);
        QCOMPARE(Till::titles(grid), titles);
        QCOMPARE(grid->columns(), columns);
        QCOMPARE(grid->rows(), rows);
        // Everything fits: equal widths, nothing below the status bar's top.
        auto* area = grid->findChild<QWidget*>("tileGrid");
        // Tile geometry is in the parent's coordinates and area->rect() in the area's own, so the
        // containment check counts on the tiles sitting directly in tileGrid.
        const int width = grid->tiles().first()->width();
        for (auto* t : grid->tiles()) {
            QVERIFY(t->isVisible());
            QCOMPARE(t->width(), width);
            QVERIFY(area->rect().contains(t->geometry()));
        }
        // One picture per grid class is enough, so the two manager rows take it, and the `sports`
        // flag gives each its own file name.
        if (QTest::currentDataTag() == QByteArray("manager") || QTest::currentDataTag() == QByteArray("sports manager")) {
            QCOMPARE(grid->findChild<QLabel*>("businessName")->text(), QString("Mama Nakato Stores"));
            QVERIFY(till.root.grab().save(testsupport::screenshotPath(sports ? "pos_grid_sports" : "pos_grid_main")));
        }
    }

    // The widths come in pairs around each limit: 500 is the last with 2 columns and 501 the first
    // with 3, and likewise at 800, 1100 and 1400. Moving a limit by a single pixel fails one row.
    void columnsFollowTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        for (auto [w, c] : std::initializer_list<std::pair<int, int>>{
                 {500, 2}, {501, 3}, {800, 3}, {801, 4}, {1100, 4}, {1101, 5}, {1400, 5}, {1401, 6}})
            QTest::addRow("%d", w) << w << c;
    }
    void columnsFollowTheWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        Till till;
        auto* grid = till.open(Till::make("Grace", "manager"));
        auto* area = grid->findChild<QWidget*>("tileGrid");
        // The row's width is meant for the tile area, not the window, so the space the window uses
        // around the area is added. If the area had 980 of 1000 px, a width of 500 would ask for a
        // 520 px window.
        till.root.resize(width + (till.root.width() - area->width()), 700);
        QVERIFY(testsupport::waitUntil([&] { return area->width() == width; }));
        QCoreApplication::processEvents();
        QCOMPARE(grid->columns(), columns);
        // Integer division rounded up for the manager's 21 tiles: 2 columns give 22 / 2 = 11 rows,
        // 4 give 24 / 4 = 6, 6 give 26 / 6 = 4. A tile added to the manager's grid changes the 21
        // here as well.
        QCOMPARE(grid->rows(), (21 + columns - 1) / columns);
    }

    void countdown_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("pressAt");  // seconds left when the banner is tapped; 0 never
        QTest::addColumn<int>("ticks");    // until the lock screen opens
        QTest::newRow("40 s") << 40 << 0 << 40;
        QTest::newRow("5 s") << 5 << 0 << 5;
        // With nothing to count down, the very first tick locks.
        QTest::newRow("limit 0") << 0 << 0 << 1;
        // From 40 down to 6 takes 34 ticks; the tap then restores the full limit, and 40 more
        // ticks reach the lock, 74 in all.
        QTest::newRow("tap during the warning") << 40 << 6 << 34 + 40;
    }
    void countdown() {
        QFETCH(int, limit);
        QFETCH(int, pressAt);
        QFETCH(int, ticks);
        Till till("shops", limit);
        // The countdown goes by ticks, not by the clock, so at 1 ms a tick 40 "seconds" pass in a
        // moment.
        PosMainGridView::setTickInterval(std::chrono::milliseconds(1));
        // What the grid showed at one tick. The state lasts just until the next tick, so it is
        // copied in the handler and judged after the lock, where a failed check ends the test
        // itself and not merely the handler.
        struct Seen {
            int left;
            QString text;
            bool label, orange, banner, locked;
        };
        QList<Seen> seen;
        bool pressed = false;
        QLabel* label = nullptr;
        QLabel* banner = nullptr;
        auto* grid = till.open(Till::make("Grace", "sales"), false, [&](PosMainGridView* grid) {
            QCOMPARE(grid->remainingSeconds(), limit);
            label = grid->findChild<QLabel*>("autoLockCountdown");
            banner = grid->findChild<QLabel*>("lockWarningBanner");
            // `grid` is captured by value because the parameter is gone once this setup function
            // returns, while the slot runs on later ticks. The rest are locals of the test and may
            // be held by reference.
            connect(grid, &PosMainGridView::ticked, grid, [&, grid](int left) {
                // isVisibleTo(grid) asks whether the widget would show if the grid did. On the
                // last tick the lock screen may already cover the grid, and plain isVisible()
                // could then say no for the wrong reason.
                seen.append({left, label->text(), label->isVisibleTo(grid), label->styleSheet().contains("FF9800"),
                             banner->isVisibleTo(grid), grid->lockScreen() != nullptr});
                // `pressed` limits this to one tap. The restarted countdown passes `pressAt`
                // again, and a tap each time round would keep the lock from ever coming.
                if (pressAt > 0 && left == pressAt && !pressed) {
                    pressed = true;
                    Till::tap(banner);
                    QCOMPARE(grid->remainingSeconds(), limit);
                    QVERIFY(!banner->isVisibleTo(grid) && !grid->warningShown());
                }
            });
        });
        QVERIFY(testsupport::waitUntil([&] { return grid->lockScreen() != nullptr; }));
        QCOMPARE(seen.size(), ticks);
        for (int i = 0; i < seen.size(); ++i) {
            const Seen& s = seen[i];
            // The stages as seconds run out: the label shows from 30 down and turns orange from 10
            // down. The banner covers 10 to 1 and is gone at 0, the tick on which the lock screen
            // is already open.
            QCOMPARE(s.locked, s.left <= 0);
            QCOMPARE(s.label, s.left <= 30);
            QCOMPARE(s.orange, s.left <= 10);
            QCOMPARE(s.banner, s.left >= 1 && s.left <= 10);
            if (s.left == 30) QCOMPARE(s.text, QString("Auto-lock in 30s"));
        }
        // The first tick leaves limit - 1, so the entry with 30 left sits at limit - 31: for 40
        // that is seen[9], since seen[0] holds 39. This shows that no second was skipped on the
        // way.
        if (limit >= 30) QCOMPARE(seen[limit - 30 - 1].left, 30);
        QCOMPARE(qobject_cast<LockScreenView*>(till.top()), grid->lockScreen());
        QVERIFY(till.session()->isLocked());
    }

    // The Reports tile opens the reports hub; a sports desk's hub has no
    // sales card.
    void reportsTileOpensTheHub_data() {
        QTest::addColumn<bool>("sports");
        QTest::newRow("standard grid") << false;
        QTest::newRow("sports grid") << true;
    }
    void reportsTileOpensTheHub() {
        QFETCH(bool, sports);
        // Two separate things vary together here: the slug makes the stored business a sports one,
        // and the flag passed to open() picks the sports grid class.
        Till till(sports ? "sports" : "shops");
        registerReportPages();
        auto* grid = till.open(Till::make("Mary", "manager"), sports);
        Till::tap(Till::tile(grid, "Reports"));
        ReportsDashboardView* hub = nullptr;
        // The lambda also assigns `hub`, so the page found by the last poll is the one examined
        // below.
        QVERIFY(testsupport::waitUntil([&] { return (hub = qobject_cast<ReportsDashboardView*>(till.top())) != nullptr; }));
        QTest::qWait(20);
        QVERIFY(hub->card("payments"));
        QCOMPARE(hub->card("sales") != nullptr, !sports);
    }

    // The Expenses tile opens the expenses screen for whoever the grid
    // shows it to: a manager, or a cashier given the right.
    void expensesTileOpensTheScreen_data() {
        QTest::addColumn<bool>("sports");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::newRow("standard grid, manager") << false << "manager" << QStringList{};
        QTest::newRow("standard grid, cashier with the right") << false << "cashier" << QStringList{"can_manage_expenses"};
        QTest::newRow("sports grid, manager") << true << "manager" << QStringList{};
        QTest::newRow("sports grid, cashier with the right") << true << "cashier" << QStringList{"can_manage_expenses"};
    }
    void expensesTileOpensTheScreen() {
        QFETCH(bool, sports);
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        Till till(sports ? "sports" : "shops");
        registerExpensePages();
        auto* grid = till.open(Till::make("Mary", role, permissions), sports);
        PosTile* tile = Till::tile(grid, "Expenses");
        // Checked before the tap, since tile() gives null when the operator's rights do not bring
        // the tile.
        QVERIFY(tile);
        Till::tap(tile);
        ExpenseManagementView* view = nullptr;
        QVERIFY(testsupport::waitUntil([&] { return (view = qobject_cast<ExpenseManagementView*>(till.top())) != nullptr; }));
        // The screen has its own say on access besides the grid, so both must agree that this
        // operator may enter.
        QVERIFY(!view->isDenied());
        QVERIFY(view->overview());
        QCOMPARE(view->tabBar()->count(), 3);
    }

    // The countdown keeps running under a page opened from the grid. Its lock screen lands on top
    // of the sale, and the right PIN must uncover that same sale page rather than fall back to the
    // grid.
    void lockOverTheSaleAndBack() {
        Till till("shops", 3);
        PosMainGridView::setTickInterval(std::chrono::milliseconds(1));
        auto* grid = till.open(Till::make("Grace", "sales", {}, "2468"));
        QVERIFY(till.acting());
        Till::tap(Till::tile(grid, "New Sale"));
        QWidget* sale = till.top();
        QVERIFY(sale != grid);
        QVERIFY(testsupport::waitUntil([&] { return grid->lockScreen() != nullptr; }));
        auto* lock = qobject_cast<LockScreenView*>(till.top());
        QVERIFY(lock);
        QVERIFY(!till.acting());  // a locked till credits nobody
        Till::enter(lock->pinPad(), "2468");
        QVERIFY(testsupport::waitUntil([&] { return till.top() == sale; }));
        QVERIFY(till.acting());
        QCOMPARE(till.session()->currentOperator()->operatorName, QString("Grace"));
        QVERIFY(!grid->findChild<QLabel*>("lockWarningBanner")->isVisible());
        // The unlock restores the limit of 3, but at 1 ms a tick one tick may already have passed,
        // so 2 is accepted as well.
        QVERIFY(grid->remainingSeconds() >= 2);
    }

    void lockButtonAndLogout() {
        Till till;
        auto* grid = till.open(Till::make("Grace", "manager"));
        Till::tap(grid->findChild<QPushButton*>("lockButton"));
        auto* lock = qobject_cast<LockScreenView*>(till.top());
        QVERIFY(lock && till.session()->isLocked() && !till.acting());
        Till::enter(lock->pinPad(), "1234");
        QVERIFY(testsupport::waitUntil([&] { return till.top() == grid; }));
        QVERIFY(till.acting());
        // An exact match is possible here because this test keeps the one-second tick, and the
        // unlock has just restored the full limit.
        QCOMPARE(grid->remainingSeconds(), 600);

        DialogService::clearAsked();
        // The answer is queued before the tap, so the logout question is answered without anyone
        // at the dialog.
        DialogService::setNextAnswer(true);
        Till::tap(Till::tile(grid, "Logout"));
        QPointer<PosMainGridView> alive(grid);
        // Either way of leaving counts: the page is deleted, which sets the QPointer to null, or
        // it is just hidden.
        QVERIFY(testsupport::waitUntil([&] { return !alive || !alive->isVisible(); }));
        QCOMPARE(DialogService::asked().first().text, QString("Are you sure you want to logout?"));
        QVERIFY(!till.session()->isLoggedIn());
        QVERIFY(!till.acting());
        // The operators and the desk set-up stay for the next one.
        QVERIFY(OperatorCacheService::instance().findOperatorByName(kBusiness, "Grace").value.has_value());
        QCOMPARE(DesktopModeService::instance().getMode(), DesktopMode::pos);
    }

    // A pointer press anywhere on the grid restarts the session's own
    // timer; a key press does not count as activity.
    void pressRestartsTheSessionTimer_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("press on the header") << "gridHeader" << false << true;
        QTest::newRow("press between the tiles") << "tileGrid" << false << true;
        QTest::newRow("press on the status bar") << "gridStatusBar" << false << true;
        QTest::newRow("key on the grid") << "tileGrid" << true << false;
    }
    void pressRestartsTheSessionTimer() {
        QFETCH(QString, where);
        QFETCH(bool, key);
        QFETCH(bool, restarts);
        // The session's timer runs on this hand-moved clock, while the grid's own countdown stays
        // on real one-second ticks and barely moves. The locks seen here therefore come from the
        // session.
        ManualTime clock;
        PosSessionProvider::setTimerFactory([&clock] { return std::make_unique<ManualTimer>(clock); });
        // Declared between `clock` and `till`, so it runs after the Till is destroyed and before
        // the clock is. The factory holds a reference to the clock and must not remain in place
        // once the clock is gone.
        const auto restore = qScopeGuard([] { PosSessionProvider::setTimerFactory({}); });
        Till till;
        auto* grid = till.open(Till::make("Grace", "sales"));
        auto* target = grid->findChild<QWidget*>(where);
        QVERIFY2(target, qPrintable(where));
        clock.advance(599);
        QVERIFY(!till.session()->isLocked());
        // The click lands near the corner instead of the centre, where a tile could take the
        // press.
        if (key) QTest::keyClick(target, Qt::Key_5);
        else QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        QCoreApplication::processEvents();
        // A press at 599 s moves the lock to 1199 s, so at 1198 s the session is still open and
        // the next second closes it. A key press leaves the lock at 600 s, which this advance
        // passes.
        clock.advance(599);
        QCOMPARE(!till.session()->isLocked(), restarts);
        clock.advance(1);
        QVERIFY(till.session()->isLocked());
        QVERIFY(!till.acting());
    }

    void lockScreenPad_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("avatar");
        QTest::newRow("empty name") << "" << "?";
        QTest::newRow("lower-case initial") << "ali" << "A";
        QTest::newRow("plain") << "Grace" << "G";
    }
    void lockScreenPad() {
        QFETCH(QString, name);
        QFETCH(QString, avatar);
        Till till;
        const PosOperator op = Till::make(name, "sales", {}, "2468");
        till.session()->loginWithOperator(op);
        till.session()->lock();
        int unlocked = 0;
        // The callback just counts. It does not close the page, so the pad can be submitted a
        // second time further down.
        auto* lock = new LockScreenView(kBusiness, op, [&] { ++unlocked; });
        NavigationService::push(till.root.pageStack()->at(0), lock);
        QCoreApplication::processEvents();
        QCOMPARE(lock->avatarText(), avatar);
        QCOMPARE(lock->findChild<QLabel*>("businessName")->text(), QString("Mama Nakato Stores"));
        const QString who = QString::number(*op.id);
        // The guard is shared by the rows, and each new database may hand out the same operator
        // id, so wrong PINs counted for an earlier row are cleared first.
        PinAttemptGuard::instance().recordSuccess(kBusiness, who);
        Till::enter(lock->pinPad(), "9999");
        QCOMPARE(lock->pinPad()->errorText(), QString("Incorrect PIN"));
        QCOMPARE(till.top(), lock);
        QVERIFY(till.session()->isLocked());
        if (name == "Grace") {
            QVERIFY(till.root.grab().save(testsupport::screenshotPath("pos_lock_screen")));
            // With the 9999 above, these four tries make five failures in a row, the number at
            // which the guard imposes a wait and the pad is disabled.
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(lock->pinPad(), Qt::Key_Escape);
                Till::enter(lock->pinPad(), "0000");
            }
            QVERIFY(lock->pinPad()->errorText().startsWith("Too many wrong PINs. Try again in "));
            QVERIFY(!lock->pinPad()->isEnabled());
            // Removes the wait again, so that a later test whose operator has the same id is not
            // refused.
            PinAttemptGuard::instance().recordSuccess(kBusiness, who);
            return;
        }
        QTest::keyClick(lock->pinPad(), Qt::Key_Escape);
        Till::enter(lock->pinPad(), "2468");
        Till::enter(lock->pinPad(), "2468");  // a second submit runs nothing more
        QCOMPARE(unlocked, 1);
        QVERIFY(!till.session()->isLocked());
    }
};

TAVU_TEST_MAIN(TestPosGrids)

}  // namespace test_pos_grids

#include "test_pos_grids.moc"
