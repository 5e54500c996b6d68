// The two payment flows in the real program on the sample back end: a
// custom order of the sample shop paid in cash from its hub (its payments
// tab grows), a Sample Golf Club member checked in by mobile money through
// the sample status sequence, and the member whose annual fee is outstanding
// reaching the annual-fee sheet. Each road runs in a process of its own.

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/demo_drive.h"

#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace test_payments_demo {

using namespace embedding;
using testsupport::waitUntil;

namespace {

using testsupport::bringIntoView;
using testsupport::homeBarItem;
using testsupport::labelShown;
using testsupport::openBusiness;
using testsupport::openProgram;
using testsupport::realProject;
using testsupport::shown;
using testsupport::shownSoon;
using testsupport::visibleCount;

// The sample back end with what the program asked of it.
struct Demo : testsupport::SampleDemo {
    QList<testsupport::RecordedRequest> asks;
    bool start() {
        if (!SampleDemo::start()) return false;
        QObject::connect(&backend.rest(), &testsupport::FakeBackend::requestReceived, &backend.rest(),
                         [this](const testsupport::RecordedRequest& r) { asks << r; });
        return true;
    }
    int count(const char* path) const {
        int n = 0;
        for (const auto& r : asks) n += r.apiPath == QLatin1String(path);
        return n;
    }
};

void save(QWidget& window, const char* name) {
    QTest::qWait(600);
    QVERIFY(window.grab().save(testsupport::screenshotPath(QString::fromLatin1(name))));
}

// The club's home, "Sessions", "New Session", the member found by search
// and the fee step's "Continue to Payment".
bool toCheckInPayment(host::HostWindow& window, const char* who) {
    QToolButton* sessions = homeBarItem(window, "Sessions");
    if (!sessions) return false;
    QTest::mouseClick(sessions, Qt::LeftButton);
    if (!waitUntil([&] { return shown(window, "newSessionButton") != nullptr; })) return false;
    QTest::mouseClick(shownSoon(window, "newSessionButton"), Qt::LeftButton);
    if (!waitUntil([&] { return shown<QLineEdit>(window, "memberSearch") != nullptr; })) return false;
    QTest::keyClicks(shownSoon<QLineEdit>(window, "memberSearch"), who);
    QWidget* result = nullptr;
    if (!waitUntil([&] { return (result = shown(window, "memberResult")) != nullptr; })) return false;
    QTest::mouseClick(result, Qt::LeftButton, {}, QPoint(20, result->height() / 2));
    if (!waitUntil([&] { return shown<QPushButton>(window, "continueToPayment") != nullptr; })) return false;
    QTest::mouseClick(shownSoon<QPushButton>(window, "continueToPayment"), Qt::LeftButton);
    return waitUntil([&] { return shown(window, "GamingSessionPaymentFlowPage") != nullptr; });
}

}  // namespace

class TestPaymentsDemo : public QObject {
    Q_OBJECT
private slots:
    void checkInByMobileMoney();
    void outstandingFeeReachesTheSheet();
    void customOrderPaidInCash();
};

void TestPaymentsDemo::checkInByMobileMoney() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_checkin_payment");
    Demo d;
    QVERIFY(d.start());
    host::HostWindow window(realProject());
    QVERIFY(openProgram(window));
    QVERIFY(openBusiness(window, QStringLiteral("Sample Golf Club"), "golfClubManagerDashboard"));
    QVERIFY(toCheckInPayment(window, "Grace"));
    auto phone = shown<QLineEdit>(window, "paymentPhone");
    QVERIFY(phone);
    QCOMPARE(phone->text(), QStringLiteral("772100200"));  // the member's phone on record
    save(window, "demo_checkin_payment_method");
    QTest::mouseClick(shownSoon<QPushButton>(window, "mainPaymentButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return labelShown(window, "Waiting for Payment"); }));
    save(window, "demo_checkin_payment_waiting");
    // Two "pending" answers, five seconds apart, then "successful".
    QVERIFY(waitUntil([&] { return labelShown(window, "Payment Successful!"); }, 40000));
    QVERIFY(waitUntil([&] {
        auto show = shown<QPushButton>(window, "showReceipt");
        return show && show->isEnabled();
    }));
    save(window, "demo_checkin_payment_success");
    QCOMPARE(d.count("gaming_sessions/initiate-payment"), 1);
}

void TestPaymentsDemo::outstandingFeeReachesTheSheet() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_checkin_annual_fee");
    Demo d;
    QVERIFY(d.start());
    host::HostWindow window(realProject());
    QVERIFY(openProgram(window));
    QVERIFY(openBusiness(window, QStringLiteral("Sample Golf Club"), "golfClubManagerDashboard"));
    QVERIFY(toCheckInPayment(window, "Peter"));
    QTest::mouseClick(shownSoon<QPushButton>(window, "mainPaymentButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(window, "AnnualSubRequiredDialog") != nullptr; }));
    QVERIFY(labelShown(window, "Annual Subscription Required"));
    QVERIFY(labelShown(window, "UGX 100,000"));
    save(window, "demo_checkin_annual_fee_sheet");
}

void TestPaymentsDemo::customOrderPaidInCash() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_custom_order_payment");
    Demo d;
    QVERIFY(d.start());
    host::HostWindow window(realProject());
    QVERIFY(openProgram(window));
    QVERIFY(openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));
    // The module from the store, then from the menu.
    QToolButton* menuItem = homeBarItem(window, "Menu");
    QVERIFY(menuItem);
    QTest::mouseClick(menuItem, Qt::LeftButton);
    QWidget* storeTile = nullptr;
    QVERIFY(waitUntil([&] { return (storeTile = shown(window, "menuTile_modules")) != nullptr; }));
    bringIntoView(storeTile);
    QTest::mouseClick(storeTile, Qt::LeftButton, {}, storeTile->rect().center());
    QVERIFY(waitUntil([&] { return shown(window, "allModulesView") != nullptr; }));
    shown<QTabWidget>(window, "moduleStoreTabs")->setCurrentIndex(1);
    QWidget* item = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* c : window.findChildren<QWidget*>("moduleListItem")) {
            auto name = c->findChild<QLabel*>("moduleName");
            if (c->isVisible() && name && name->text() == QLatin1String("Custom Orders")) item = c;
        }
        return item != nullptr;
    }));
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(30, 20));
    QWidget* install = nullptr;
    QVERIFY(waitUntil([&] { return (install = shown(window, "moduleActionButton")) != nullptr; }));
    QTest::qWait(400);
    QTest::mouseClick(install, Qt::LeftButton, {}, install->rect().center());
    QVERIFY(waitUntil([&] { return shown(window, "moduleDetailsBottomSheet") == nullptr; }));
    QVERIFY(testsupport::leavePage(window, "allModulesView"));
    QWidget* ordersTile = nullptr;
    QVERIFY(waitUntil([&] { return (ordersTile = shown(window, "menuTile_module:CustomOrdersView")) != nullptr; }));
    bringIntoView(ordersTile);
    QTest::mouseClick(ordersTile, Qt::LeftButton, {}, ordersTile->rect().center());
    // The wedding cake (order 51). The program's own widget classes live in
    // the application library, so the card is found by the id it carries, and
    // the tap goes to its row, which takes it.
    QWidget* cake = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* c : window.findChildren<QWidget*>("singleCustomOrderCard"))
            if (c->isVisible() && c->property("orderId").toLongLong() == 51) cake = c->findChild<QWidget*>("customOrderRow");
        return cake != nullptr;
    }));
    bringIntoView(cake);
    QTest::mouseClick(cake, Qt::LeftButton, {}, QPoint(30, 20));
    QVERIFY(waitUntil([&] { return shown(window, "customOrderDetailsView") != nullptr; }));
    // The hub's header and its summary: every amount in the shop's one
    // currency, the Ugandan shilling, none bare: the order's worth with its
    // symbol (header and card), the summary's figures with its code.
    QVERIFY(waitUntil([&] { return shown(window, "customOrderFinancialCard") != nullptr; }));
    QStringList amounts;
    for (const char* name : {"customOrderHeaderWorth", "customOrderWorthRowValue", "customOrderPaymentsRowValue",
                             "customOrderExpensesRowValue", "customOrderProfitRowValue"}) {
        auto value = shown<QLabel>(window, name);
        QVERIFY2(value, name);
        amounts << value->text();
    }
    QCOMPARE(amounts.takeFirst(), QStringLiteral("USh 450,000"));
    QCOMPARE(amounts.takeFirst(), QStringLiteral("USh 450,000"));
    QCOMPARE(amounts.filter(QRegularExpression(QStringLiteral("^UGX -?[0-9,]+$"))), amounts);
    QCOMPARE(amounts.first(), QStringLiteral("UGX 300,000"));  // the "COMPLETED" deposit, not the pending instalment
    save(window, "demo_custom_order_hub");
    const auto paymentRows = [&] { return visibleCount(window, "customOrderPaymentRow"); };
    shown<QTabBar>(window, "customOrderTabs")->setCurrentIndex(3);
    QVERIFY(waitUntil([&] { return paymentRows() == 2; }));
    auto pay = shown<QPushButton>(window, "customOrderInitiatePayment");
    QVERIFY(pay);
    bringIntoView(pay);
    QTest::mouseClick(pay, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(window, "CustomOrderPaymentFlowPage") != nullptr; }));
    QTest::keyClicks(shownSoon<QLineEdit>(window, "paymentAmount"), "50000");
    QTest::keyClicks(shownSoon<QLineEdit>(window, "payerName"), "Grace Kato");
    save(window, "demo_custom_order_payment_details");
    QTest::mouseClick(shownSoon<QPushButton>(window, "choosePaymentMethod"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(window, "method_cash") != nullptr; }));
    save(window, "demo_custom_order_payment_methods");
    QTest::mouseClick(shownSoon<QPushButton>(window, "mainPaymentButton"), Qt::LeftButton);
    QPushButton* confirm = nullptr;
    QVERIFY(waitUntil([&] { return (confirm = shown<QPushButton>(window, "confirmDialogConfirm")) != nullptr; }));
    QCOMPARE(confirm->text(), QStringLiteral("Confirm Cash Received"));
    QVERIFY(shown<QLabel>(window, "confirmDialogText")->text().contains("UGX 50,000.00"));
    save(window, "demo_custom_order_payment_cash_question");
    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return labelShown(window, "Payment Successful!"); }));
    save(window, "demo_custom_order_payment_success");
    QTest::mouseClick(shownSoon<QPushButton>(window, "done"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(window, "CustomOrderPaymentFlowPage") == nullptr; }));
    QVERIFY(waitUntil([&] { return paymentRows() == 3; }));
    QCOMPARE(d.count("custom_order_payments/record"), 1);
    save(window, "demo_custom_order_payments_grown");
}

TAVU_TEST_MAIN(TestPaymentsDemo)
}  // namespace test_payments_demo

#include "test_payments_demo.moc"
