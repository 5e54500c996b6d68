// The two payment flows in the real program on the sample back end: a
// custom order of the sample shop paid in cash from its hub (its payments
// tab grows), a Sample Golf Club member checked in by mobile money through
// the sample status sequence, and the member whose annual fee is outstanding
// reaching the annual-fee sheet. Check-ins and a custom order's payment
// whose answers were lost are looked at again with "Check again". Each road
// runs in a process of its own.

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/demo_drive.h"
#include "support/sample_client.h"

#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolButton>

namespace test_payments_demo {

using namespace embedding;
using testsupport::waitUntil;

namespace {

using testsupport::bringIntoView;
using testsupport::homeBarItem;
using testsupport::installModules;
using testsupport::labelShown;
using testsupport::openBusiness;
using testsupport::openProgram;
using testsupport::realProject;
using testsupport::shown;
using testsupport::shownSoon;
using testsupport::visibleCount;

// The sample back end with what the program asked of it.
struct Demo : testsupport::SampleDemo {
    testsupport::Heard heard{backend};
    // Reads of a payment's status.
    int statusReads() const {
        int n = 0;
        for (const auto& r : heard.requests)
            n += r.apiPath.startsWith(QLatin1String("payments/")) && r.apiPath.endsWith(QLatin1String("/status"));
        return n;
    }
    int count(const char* path) const { return int(heard.bodies(QLatin1String(path)).size()); }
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

// The club's check-ins of today for one person, from the back end's own list.
int sessionsToday(testsupport::SampleDemo& d, const char* who) {
    testsupport::SampleClient c{d.backend.rest().baseUrl()};
    if (!c.signIn()) return -1;
    const auto list = c.call("GET", QStringLiteral("gaming_sessions?business_id=6&filter=all_today&page=1&per_page=100"));
    int n = 0;
    for (const auto& s : list.value("data", testsupport::SampleClient::Json::array()))
        n += s.value("user_name", std::string()) == who;
    return n;
}

// A toast whose words hold `part`.
bool toastSays(QWidget& window, const QString& part) {
    for (QLabel* l : window.findChildren<QLabel*>(QStringLiteral("toastText")))
        if (l->isVisible() && l->text().contains(part)) return true;
    return false;
}

// The sample shop's custom orders module installed from the store, and the
// wedding cake's hub opened from the menu.
bool toCustomOrderHub(host::HostWindow& window) {
    // The module from the store, then from the menu.
    if (!installModules(window, {QStringLiteral("Custom Orders")})) return false;
    QWidget* ordersTile = nullptr;
    if (!waitUntil([&] { return (ordersTile = shown(window, "menuTile_module:CustomOrdersView")) != nullptr; })) return false;
    bringIntoView(ordersTile);
    QTest::mouseClick(ordersTile, Qt::LeftButton, {}, ordersTile->rect().center());
    // The wedding cake (order 51). The program's own widget classes live in
    // the application library, so the card is found by the id it carries, and
    // the tap goes to its row, which takes it.
    QWidget* cake = nullptr;
    if (!waitUntil([&] {
        for (QWidget* c : window.findChildren<QWidget*>("singleCustomOrderCard"))
            if (c->isVisible() && c->property("orderId").toLongLong() == 51) cake = c->findChild<QWidget*>("customOrderRow");
        return cake != nullptr;
    })) return false;
    bringIntoView(cake);
    QTest::mouseClick(cake, Qt::LeftButton, {}, QPoint(30, 20));
    return waitUntil([&] { return shown(window, "customOrderDetailsView") != nullptr; });
}

// The check-in's method chosen and paid; cash is confirmed first. The
// answer of `route` is lost.
bool payCheckInLosingTheAnswer(host::HostWindow& window, Demo& d, const char* method, const char* route) {
    QPushButton* tile = shownSoon<QPushButton>(window, (QByteArray("tile_") + method).constData());
    if (!tile) return false;
    QTest::mouseClick(tile, Qt::LeftButton);
    d.backend.rest().loseNextAnswer("POST", QString::fromLatin1(route));
    QTest::mouseClick(shownSoon<QPushButton>(window, "mainPaymentButton"), Qt::LeftButton);
    if (QByteArray(method) == "cash") {
        QPushButton* confirm = shownSoon<QPushButton>(window, "confirmDialogConfirm");
        if (!confirm) return false;
        QTest::mouseClick(confirm, Qt::LeftButton);
    }
    return waitUntil([&] { return labelShown(window, "Payment Not Confirmed Yet"); }) &&
           waitUntil([&] { return shown(window, "unsettledPaymentNotice") != nullptr; });
}

// A shown button by its name whose words hold `part`.
QPushButton* buttonWith(QWidget& window, const char* name, const QString& part) {
    QPushButton* found = nullptr;
    waitUntil([&] {
        for (QPushButton* b : window.findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (b->isVisible() && b->text().contains(part)) found = b;
        return found != nullptr;
    });
    return found;
}

void checkAgain(host::HostWindow& window) {
    QPushButton* button = nullptr;
    QVERIFY(waitUntil([&] { return (button = shown<QPushButton>(window, "unsettledCheckAgain")) && button->isEnabled(); }));
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

class TestPaymentsDemo : public QObject {
    Q_OBJECT
private slots:
    void checkInByMobileMoney();
    void outstandingFeeReachesTheSheet();
    void customOrderPaidInCash();
    void checkAgainSettlesLostCheckIns();
    void checkAgainSaysTheAmountPaid();
};

void TestPaymentsDemo::checkInByMobileMoney() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_checkin_payment");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Golf Club"), "golfClubManagerDashboard"));
    QVERIFY(toCheckInPayment(d.window, "Grace"));
    auto phone = shown<QLineEdit>(d.window, "paymentPhone");
    QVERIFY(phone);
    QCOMPARE(phone->text(), QStringLiteral("772100200"));  // the member's phone on record
    save(d.window, "demo_checkin_payment_method");
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "mainPaymentButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Waiting for Payment"); }));
    save(d.window, "demo_checkin_payment_waiting");
    // Two "pending" answers, five seconds apart, then "successful".
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Payment Successful!"); }, 40000));
    QVERIFY(waitUntil([&] {
        auto show = shown<QPushButton>(d.window, "showReceipt");
        return show && show->isEnabled();
    }));
    save(d.window, "demo_checkin_payment_success");
    QCOMPARE(d.count("gaming_sessions/initiate-payment"), 1);
}

void TestPaymentsDemo::outstandingFeeReachesTheSheet() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_checkin_annual_fee");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Golf Club"), "golfClubManagerDashboard"));
    QVERIFY(toCheckInPayment(d.window, "Peter"));
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "mainPaymentButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "AnnualSubRequiredDialog") != nullptr; }));
    QVERIFY(labelShown(d.window, "Annual Subscription Required"));
    // What is owed is what "Pay Full Amount" sends: the year's fee, nothing paid.
    for (const auto& [row, text] : {std::pair{"annualFee", "UGX 150,000"}, {"amountPaid", "UGX 0"}, {"balanceRemaining", "UGX 150,000"}}) {
        auto amount = shownSoon<QLabel>(d.window, row);
        QVERIFY2(amount && amount->text() == QLatin1String(text), row);
    }
    save(d.window, "demo_checkin_annual_fee_sheet");
}

// Check-ins whose answers were lost, each looked at again from its notice:
// the cash one was made (one session, shown as paid); the mobile-money one
// named its prompt, whose status is read and said on every look until it is
// paid; the refused one shows the back end's reason and ends, and the
// annual fee it asks for, paid in cash and its answer lost, is found
// recorded.
void TestPaymentsDemo::checkAgainSettlesLostCheckIns() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_check_again_check_ins");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Golf Club"), "golfClubManagerDashboard"));
    const int before = sessionsToday(d, "Grace Namutebi");
    QVERIFY(before >= 0);

    // Cash: made, its answer lost.
    QVERIFY(toCheckInPayment(d.window, "Grace"));
    QVERIFY(payCheckInLosingTheAnswer(d.window, d, "cash", "gaming_sessions/create-with-instant-payment"));
    QCOMPARE(sessionsToday(d, "Grace Namutebi"), before + 1);
    save(d.window, "demo_check_again_cash_check_in_not_confirmed");
    checkAgain(d.window);
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Payment Successful!"); }));
    QVERIFY(waitUntil([&] { return toastSays(d.window, " went through."); }));
    QVERIFY(waitUntil([&] { return shown(d.window, "unsettledPaymentNotice") == nullptr; }));
    QVERIFY(waitUntil([&] {
        auto show = shown<QPushButton>(d.window, "showReceipt");
        return show && show->isEnabled();  // the session its answer named
    }));
    QCOMPARE(d.count("gaming_sessions/create-with-instant-payment"), 2);
    QCOMPARE(sessionsToday(d, "Grace Namutebi"), before + 1);
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "done"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "GamingSessionPaymentFlowPage") == nullptr; }));

    // Mobile money: the prompt was sent, its answer lost. Each look reads
    // the prompt's status; the sample's is "pending" twice, then paid.
    QVERIFY(toCheckInPayment(d.window, "Grace"));
    QVERIFY(payCheckInLosingTheAnswer(d.window, d, "mobile_money", "gaming_sessions/initiate-payment"));
    checkAgain(d.window);
    QVERIFY(waitUntil([&] { return toastSays(d.window, "is waiting for the payer to approve it on the phone"); }));
    QVERIFY(shown(d.window, "unsettledPaymentNotice"));
    QVERIFY(labelShown(d.window, "Payment Not Confirmed Yet"));
    save(d.window, "demo_check_again_mobile_money_waiting");
    for (int look = 2; !labelShown(d.window, "Payment Successful!"); ++look) {
        QVERIFY2(look <= 4, "the prompt is paid on the sample's third status read");
        const int reads = d.statusReads();
        checkAgain(d.window);
        QVERIFY(waitUntil([&] { return d.statusReads() > reads; }));
        QVERIFY(waitUntil([&] {
            auto again = shown<QPushButton>(d.window, "unsettledCheckAgain");
            return labelShown(d.window, "Payment Successful!") || (again && again->isEnabled());
        }));
    }
    QCOMPARE(d.count("gaming_sessions/initiate-payment"), 2);
    QVERIFY(waitUntil([&] { return sessionsToday(d, "Grace Namutebi") == before + 2; }));
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "done"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "GamingSessionPaymentFlowPage") == nullptr; }));

    // Refused: the member's annual fee is outstanding; the refusal was lost.
    QVERIFY(toCheckInPayment(d.window, "Peter"));
    const int peter = sessionsToday(d, "Peter Ssali");
    QVERIFY(payCheckInLosingTheAnswer(d.window, d, "mobile_money", "gaming_sessions/initiate-payment"));
    checkAgain(d.window);
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Payment Failed"); }));
    auto reason = shown<QLabel>(d.window, "failureReason");
    QVERIFY(reason);
    QCOMPARE(reason->text(), QStringLiteral("Annual subscription must be paid before checking in"));
    QVERIFY(waitUntil([&] { return shown(d.window, "unsettledPaymentNotice") == nullptr; }));
    save(d.window, "demo_check_again_refused_check_in");
    QCOMPARE(d.count("gaming_sessions/initiate-payment"), 4);
    QCOMPARE(sessionsToday(d, "Peter Ssali"), peter);

    // Tried again: the refusal's sheet, and the annual fee paid in cash
    // from it, its answer lost. Check again finds the fee recorded; the
    // check-in the fee was for then goes out, and the back end takes it.
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "tryAgain"), Qt::LeftButton);
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "mainPaymentButton"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "AnnualSubRequiredDialog") != nullptr; }));
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "payNow"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "addSubscriptionPaymentFlow") != nullptr; }));
    QPushButton* full = buttonWith(d.window, "flowPrimaryButton", QStringLiteral("Pay Full Amount"));
    QVERIFY(full);
    QTest::mouseClick(full, Qt::LeftButton);
    QPushButton* cash = nullptr;
    QVERIFY(waitUntil([&] {
        for (QPushButton* b : d.window.findChildren<QPushButton*>(QStringLiteral("flowMethodOption")))
            if (b->isVisible() && b->text().contains(QStringLiteral("Cash"))) cash = b;
        return cash != nullptr;
    }));
    QTest::mouseClick(cash, Qt::LeftButton);
    QPushButton* go = buttonWith(d.window, "flowPrimaryButton", QStringLiteral("Continue"));
    QVERIFY(go);
    d.backend.rest().loseNextAnswer("POST", QStringLiteral("business_users/initiate-subscription-payment"));
    QTest::mouseClick(go, Qt::LeftButton);
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "confirmDialogConfirm"), Qt::LeftButton);
    QVERIFY(waitUntil([&] {
        auto title = shown<QLabel>(d.window, "flowFailedTitle");
        return title && title->text() == QLatin1String("Payment Not Confirmed Yet");
    }));
    QCOMPARE(d.backend.rest().recordsMade(QStringLiteral("business_users/initiate-subscription-payment")), 1);
    checkAgain(d.window);
    QVERIFY(waitUntil([&] { return shown(d.window, "flowSuccessTitle") != nullptr; }));
    QVERIFY(waitUntil([&] { return toastSays(d.window, " in cash at "); }));
    save(d.window, "demo_check_again_cash_fee");
    QCOMPARE(d.count("business_users/initiate-subscription-payment"), 2);
    QCOMPARE(d.backend.rest().recordsMade(QStringLiteral("business_users/initiate-subscription-payment")), 1);
    QPushButton* close = buttonWith(d.window, "flowTextButton", QStringLiteral("Close"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // The fee recorded, the member's check-in is no longer refused.
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Waiting for Payment"); }));
    QCOMPARE(d.count("gaming_sessions/initiate-payment"), 6);
}

void TestPaymentsDemo::customOrderPaidInCash() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_custom_order_payment");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Shop"), "managerView"));
    QVERIFY(toCustomOrderHub(d.window));
    // The hub's header and its summary: every amount in the shop's one
    // currency, the Ugandan shilling, none bare: the order's worth with its
    // symbol (header and card), the summary's figures with its code.
    QVERIFY(waitUntil([&] { return shown(d.window, "customOrderFinancialCard") != nullptr; }));
    QStringList amounts;
    for (const char* name : {"customOrderHeaderWorth", "customOrderWorthRowValue", "customOrderPaymentsRowValue",
                             "customOrderExpensesRowValue", "customOrderProfitRowValue"}) {
        auto value = shown<QLabel>(d.window, name);
        QVERIFY2(value, name);
        amounts << value->text();
    }
    QCOMPARE(amounts.takeFirst(), QStringLiteral("USh 450,000"));
    QCOMPARE(amounts.takeFirst(), QStringLiteral("USh 450,000"));
    QCOMPARE(amounts.filter(QRegularExpression(QStringLiteral("^UGX -?[0-9,]+$"))), amounts);
    QCOMPARE(amounts.first(), QStringLiteral("UGX 300,000"));  // the "COMPLETED" deposit, not the pending instalment
    save(d.window, "demo_custom_order_hub");
    const auto paymentRows = [&] { return visibleCount(d.window, "customOrderPaymentRow"); };
    shown<QTabBar>(d.window, "customOrderTabs")->setCurrentIndex(3);
    QVERIFY(waitUntil([&] { return paymentRows() == 2; }));
    auto pay = shown<QPushButton>(d.window, "customOrderInitiatePayment");
    QVERIFY(pay);
    bringIntoView(pay);
    QTest::mouseClick(pay, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "CustomOrderPaymentFlowPage") != nullptr; }));
    QTest::keyClicks(shownSoon<QLineEdit>(d.window, "paymentAmount"), "50000");
    QTest::keyClicks(shownSoon<QLineEdit>(d.window, "payerName"), "Grace Kato");
    save(d.window, "demo_custom_order_payment_details");
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "choosePaymentMethod"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "method_cash") != nullptr; }));
    save(d.window, "demo_custom_order_payment_methods");
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "mainPaymentButton"), Qt::LeftButton);
    QPushButton* confirm = nullptr;
    QVERIFY(waitUntil([&] { return (confirm = shown<QPushButton>(d.window, "confirmDialogConfirm")) != nullptr; }));
    QCOMPARE(confirm->text(), QStringLiteral("Confirm Cash Received"));
    QVERIFY(shown<QLabel>(d.window, "confirmDialogText")->text().contains("UGX 50,000.00"));
    save(d.window, "demo_custom_order_payment_cash_question");
    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Payment Successful!"); }));
    save(d.window, "demo_custom_order_payment_success");
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "done"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "CustomOrderPaymentFlowPage") == nullptr; }));
    QVERIFY(waitUntil([&] { return paymentRows() == 3; }));
    QCOMPARE(d.count("custom_order_payments/record"), 1);
    save(d.window, "demo_custom_order_payments_grown");
}

// A custom order's cash payment whose answer was lost; the person goes back
// and types another amount, then looks again: the earlier payment was made,
// and the success names its own amount, never the one typed since. One
// payment is recorded.
void TestPaymentsDemo::checkAgainSaysTheAmountPaid() {
    if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_check_again_custom_order");
    Demo d;
    QVERIFY(d.start());
    QVERIFY(d.openHome(QStringLiteral("Sample Shop"), "managerView"));
    QVERIFY(toCustomOrderHub(d.window));
    const auto paymentRows = [&] { return visibleCount(d.window, "customOrderPaymentRow"); };
    shown<QTabBar>(d.window, "customOrderTabs")->setCurrentIndex(3);
    QVERIFY(waitUntil([&] { return paymentRows() == 2; }));
    auto pay = shown<QPushButton>(d.window, "customOrderInitiatePayment");
    QVERIFY(pay);
    bringIntoView(pay);
    QTest::mouseClick(pay, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "CustomOrderPaymentFlowPage") != nullptr; }));
    QTest::keyClicks(shownSoon<QLineEdit>(d.window, "paymentAmount"), "50000");
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "choosePaymentMethod"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "method_cash") != nullptr; }));
    d.backend.rest().loseNextAnswer("POST", QStringLiteral("custom_order_payments/record"));
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "mainPaymentButton"), Qt::LeftButton);
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "confirmDialogConfirm"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Payment Not Confirmed Yet"); }));
    QLabel* notice = nullptr;
    QVERIFY(waitUntil([&] { return (notice = shown<QLabel>(d.window, "unsettledPaymentText")) != nullptr; }));
    QVERIFY2(notice->text().contains(QStringLiteral("UGX 50,000.00 in cash at ")), qPrintable(notice->text()));
    // Back to the details, another amount typed.
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "tryAgain"), Qt::LeftButton);
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "back"), Qt::LeftButton);
    QLineEdit* amount = shownSoon<QLineEdit>(d.window, "paymentAmount");
    QVERIFY(amount);
    amount->clear();
    QTest::keyClicks(amount, "35000");
    checkAgain(d.window);
    QVERIFY(waitUntil([&] { return labelShown(d.window, "Payment Successful!"); }));
    QVERIFY(labelShown(d.window, "UGX 50,000"));
    QVERIFY(!labelShown(d.window, "UGX 35,000"));
    QVERIFY(waitUntil([&] { return toastSays(d.window, "UGX 50,000.00 in cash at "); }));
    save(d.window, "demo_check_again_custom_order_paid");
    QCOMPARE(d.count("custom_order_payments/record"), 2);
    QTest::mouseClick(shownSoon<QPushButton>(d.window, "done"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return shown(d.window, "CustomOrderPaymentFlowPage") == nullptr; }));
    QVERIFY(waitUntil([&] { return paymentRows() == 3; }));  // one payment, from the back end's list
}

TAVU_TEST_MAIN(TestPaymentsDemo)
}  // namespace test_payments_demo

#include "test_payments_demo.moc"
