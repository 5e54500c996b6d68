// The PIN pad and the operator login as a cashier uses them: keys, the
// keyboard, the wrong-PIN wait, tiles and where a right PIN leads.
#include "connected_devices/device_identity_service.h"
#include "my_app.h"
#include "offline/database/database_helper.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/operator_cache_service.h"
#include "pos_mode/services/pin_attempt_guard.h"
#include "pos_mode/ui/operator_login_view.h"
#include "pos_mode/ui/operator_management_view.h"
#include "support/fake_connectivity.h"
#include "support/toast_recorder.h"
#include "pos_mode/widgets/pin_input_widget.h"
#include "services_and_utils/app_settings.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "services_and_utils/page_stack.h"
#include "services_and_utils/prefs_service.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>

namespace test_operator_screens {

using Json = nlohmann::ordered_json;
using namespace app;

constexpr int64_t kBusiness = 7;

struct Desk {
    testsupport::TempEnvironment env;
    MyApp root;
    Desk(const QString& typeSlug, std::vector<int64_t> assigned) {
        PrefsService::init();
        DatabaseHelper::instance().openPath(env.dataHome() + "/desk.db");
        Json business{{"id", kBusiness}, {"name", "Mama Nakato Stores"}};
        if (!typeSlug.isEmpty()) business["main_business_type"] = {{"id", 1}, {"name", "T"}, {"slug", typeSlug.toStdString()}};
        DatabaseHelper::instance().insertOrUpdateBusiness(kBusiness, business);
        DeviceIdentityService::getOrCreateDeviceUuid();
        DeviceIdentityService::saveIdentityAfterPairing("t", assigned, "pos", "Till 1", "till@x", 900);
        auto& cache = OperatorCacheService::instance();
        cache.createOperator({kBusiness, "Grace", {}, "1234", "MANAGER"});
        cache.createOperator({kBusiness, "Ali", {"can_make_sale"}, "2468", "sales"});
        cache.createOperator({kBusiness, "", {}, "1111", "sales"});
        root.resize(720, 1100);
        root.show();
    }
    ~Desk() {
        DatabaseHelper::instance().close();
        PrefsService::close();
    }
    OperatorLoginView* open(bool back) {
        auto* view = new OperatorLoginView(kBusiness, back);
        NavigationService::push(root.pageStack()->at(0), view);
        QCoreApplication::processEvents();
        return view;
    }
    static void tap(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    }
    static void type(PinInputWidget* pad, const QString& digits) {
        for (QChar c : digits) QTest::keyClick(pad, c.toLatin1());
    }
    QWidget* tileOf(OperatorLoginView* view, const QString& name) {
        for (auto* label : view->findChildren<QLabel*>("operatorName"))
            if (label->text() == name && label->isVisible()) return label->parentWidget();
        return nullptr;
    }
    void shoot(const QString& name) {
        QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

class TestOperatorScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void padKeys() {
        PinInputWidget pad({});
        QSignalSpy submitted(&pad, &PinInputWidget::submitted);
        auto* submit = pad.findChild<QPushButton*>("pinSubmit");
        QTest::keyClick(&pad, Qt::Key_1);
        QTest::keyClick(&pad, Qt::Key_2, Qt::KeypadModifier);
        QTest::keyClick(&pad, Qt::Key_3);
        QCOMPARE(pad.pin(), QString("123"));
        QVERIFY(!submit->isEnabled());
        QTest::keyClick(&pad, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(submitted.count(), 0);  // three digits cannot be submitted

        QTest::keyPress(&pad, Qt::Key_4);  // a held key: the repeats add nothing
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4", true);
        QCoreApplication::sendEvent(&pad, &repeat);
        QTest::keyRelease(&pad, Qt::Key_4);
        QCOMPARE(pad.pin(), QString("1234"));
        QVERIFY(submit->isEnabled());
        QTest::keyClick(&pad, Qt::Key_Return);
        QCOMPARE(submitted.count(), 1);
        QCOMPARE(submitted.at(0).at(0).toString(), QString("1234"));

        Desk::tap(pad.findChild<QPushButton*>("pinKey_5"));
        Desk::tap(pad.findChild<QPushButton*>("pinKey_6"));
        Desk::tap(pad.findChild<QPushButton*>("pinKey_7"));  // a seventh digit
        QCOMPARE(pad.pin(), QString("123456"));
        QTest::keyClick(&pad, Qt::Key_Backspace);
        QCOMPARE(pad.pin(), QString("12345"));
        pad.setErrorText("Incorrect PIN");
        QCOMPARE(pad.pin(), QString("12345"));  // the owner's error keeps the digits

        pad.setLoading(true);
        QTest::keyClick(&pad, Qt::Key_9);
        QTest::keyClick(&pad, Qt::Key_Escape);
        QTest::keyClick(&pad, Qt::Key_Return);
        QVERIFY(!pad.findChild<QPushButton*>("pinKey_9")->isEnabled() && !submit->isEnabled());
        QCOMPARE(pad.pin(), QString("12345"));
        QCOMPARE(submitted.count(), 1);
        pad.setLoading(false);
        QTest::keyClick(&pad, Qt::Key_Escape);
        QVERIFY(pad.pin().isEmpty());
        QTest::keyClick(&pad, Qt::Key_Delete);  // on an empty pad: nothing
        QVERIFY(pad.pin().isEmpty());
    }

    void loginHeader_data() {
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("assigned");
        QTest::addColumn<bool>("switchShown");
        QTest::newRow("two businesses, no back") << false << 2 << true;
        QTest::newRow("two businesses, back") << true << 2 << false;
        QTest::newRow("one business") << false << 1 << false;
    }
    void loginHeader() {
        QFETCH(bool, back);
        QFETCH(int, assigned);
        QFETCH(bool, switchShown);
        Desk desk("shops", assigned == 2 ? std::vector<int64_t>{7, 8} : std::vector<int64_t>{7});
        auto* view = desk.open(back);
        QCOMPARE(view->findChild<QPushButton*>("switchBusiness")->isVisible(), switchShown);
        QCOMPARE(view->findChild<QPushButton*>("backToBusinesses")->isVisible(), back);
        QCOMPARE(view->state(), QString("tiles"));
        QCOMPARE(view->findChildren<QWidget*>("operatorTile").size(), 3);
        QCOMPARE(view->findChild<QLabel*>("businessName")->text(), QString("Mama Nakato Stores"));
        if (switchShown) desk.shoot("operator_login_tiles");
    }

    void rightPinOpensTheGrid_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("page");
        QTest::newRow("sports") << "sports" << pages::kSportsPosGridView;
        QTest::newRow("shops") << "shops" << pages::kPosMainGridView;
        QTest::newRow("no type") << "" << pages::kPosMainGridView;
    }
    void rightPinOpensTheGrid() {
        QFETCH(QString, type);
        QFETCH(QString, page);
        Desk desk(type, {7});
        auto* view = desk.open(true);
        auto* grace = desk.tileOf(view, "Grace");
        QVERIFY(grace && grace->findChild<QLabel*>("managerBadge"));
        QVERIFY(!desk.tileOf(view, "Ali")->findChild<QLabel*>("managerBadge"));
        Desk::tap(grace);
        QCOMPARE(view->state(), QString("pin"));
        Desk::type(view->pinPad(), "9999");
        QTest::keyClick(view->pinPad(), Qt::Key_Return);
        QCOMPARE(view->pinPad()->errorText(), QString("Incorrect PIN"));
        QTest::keyClick(view->pinPad(), Qt::Key_Escape);
        Desk::type(view->pinPad(), "1234");
        QTest::keyClick(view->pinPad(), Qt::Key_Return);
        QCoreApplication::processEvents();
        auto* top = qobject_cast<PlaceholderPage*>(desk.root.pageStack()->top());
        QVERIFY(top);
        QCOMPARE(top->pageName(), page);
        auto* session = desk.root.holder<PosSessionProvider>();
        QVERIFY(session->isLoggedIn() && !session->isLocked());
        QCOMPARE(session->currentOperator()->operatorName, QString("Grace"));
        QCOMPARE(view->state(), QString("tiles"));  // whoever comes back finds the tiles
        session->logout();
    }

    void wrongPinsWait() {
        Desk desk("shops", {7});
        auto* view = desk.open(true);
        Desk::tap(desk.tileOf(view, "Ali"));
        const QString who = QString::number(*view->selectedOperator()->id);
        PinAttemptGuard::instance().recordSuccess(kBusiness, who);
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(view->pinPad(), Qt::Key_Escape);
            Desk::type(view->pinPad(), "0000");
            QTest::keyClick(view->pinPad(), Qt::Key_Return);
        }
        QVERIFY(view->pinPad()->errorText().startsWith("Too many wrong PINs. Try again in "));
        QVERIFY(!view->pinPad()->isEnabled());
        QTest::keyClick(view->pinPad(), Qt::Key_Escape);
        Desk::type(view->pinPad(), "2468");  // the right PIN is refused meanwhile
        QTest::keyClick(view->pinPad(), Qt::Key_Return);
        QVERIFY(!desk.root.holder<PosSessionProvider>()->isLoggedIn());
        desk.shoot("operator_login_pin_wait");
        PinAttemptGuard::instance().recordSuccess(kBusiness, who);
    }

    void managementMarksOperators() {
        Desk desk("shops", {7});
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
        testsupport::ToastRecorder toasts;
        auto ali = OperatorCacheService::instance().findOperatorByName(kBusiness, "Ali").value;
        OperatorCacheService::instance().deactivateOperator(*ali->id);
        auto* session = desk.root.holder<PosSessionProvider>();
        session->loginWithOperator(*OperatorCacheService::instance().findOperatorByName(kBusiness, "Grace").value);
        auto* view = new OperatorManagementView(kBusiness);
        NavigationService::push(desk.root.pageStack()->at(0), view);
        QVERIFY(testsupport::waitUntil([&] { return view->operators().has_value(); }));
        QVERIFY(toasts.has(ToastKind::Warning, "Using offline data. No internet connection"));
        QCOMPARE(view->operators()->size(), 2);  // the inactive one hidden
        QCOMPARE(view->pendingCount(), 3);
        auto* sync = view->findChild<QToolButton*>("syncPending");
        QVERIFY(sync->isVisible());
        QCOMPARE(sync->toolTip(), QString("Sync 3 pending operators"));
        QCOMPARE(view->findChildren<QLabel*>("badge_Not synced").size(), 2);
        QCOMPARE(view->findChildren<QLabel*>("badge_You").size(), 1);
        QStringList entries;
        for (auto* menu : view->findChildren<QMenu*>())
            for (auto* a : menu->actions()) entries << a->text();
        QCOMPARE(entries.count("Delete"), 1);  // not on the signed-in operator's card
        view->toggleShowInactive();
        QCOMPARE(view->operators()->size(), 3);
        QCOMPARE(view->findChildren<QLabel*>("badge_Inactive").size(), 1);
        desk.shoot("operator_management");
        view->syncPendingOperators();
        QVERIFY(toasts.has(ToastKind::Error, "No internet connection"));
        session->logout();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }

    void clockPadsBothParts() { QCOMPARE(OperatorLoginView::clockText(QTime(9, 5)), QString("09:05")); }
};

TAVU_TEST_MAIN(TestOperatorScreens)
}  // namespace test_operator_screens

#include "test_operator_screens.moc"
