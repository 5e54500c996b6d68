// A card sale whose payment is never confirmed, in the real program on the
// sample back end run as its own program: the cashier cancels the card page,
// adds a bag and chooses cash, then the program is killed and started again and the
// same cart is rung up. Every road asks "Earlier payment not confirmed"
// first; "no" sends nothing, the same card again makes no second order, and
// "yes" makes exactly one more. And a card found paid from the sign-out
// warning ends its sale in the cart. Each step checks the back end's own
// records.

#include "host/host_window.h"
#include "support/demo_drive.h"
#include "support/sample_program.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <signal.h>

namespace test_demo_unsettled_sale {

using Json = nlohmann::ordered_json;
using namespace testsupport;

const QString kNote = QStringLiteral("unsettled card drive");

class TestDemoUnsettledSale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unconfirmedCardAsksBeforeAnotherMethod() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_unsettled_card");
        SampleProgram sample;
        sample.arguments = {QStringLiteral("--card-outcome"), QStringLiteral("never")};
        QVERIFY(sample.start());
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString file = home.filePath("till.txt");
        auto till = [&](SecondCopy& copy, const QString& role) {
            QProcessEnvironment e = environmentFor(sample.env, home.path());
            e.insert("TAVU_PAYMENT_STATUS_INTERVAL_MS", "20");
            e.insert("TAVU_TILL_FILE", file);
            e.insert("TAVU_TILL_ROLE", role);
            return copy.start("test_demo_unsettled_sale", "tillCopy", e);
        };
        const auto orders = [&] { return sample.ordersNoted(kNote.toStdString()).size(); };

        // The card not confirmed, Cancel, cash: asked first; "no" sends nothing.
        SecondCopy first;
        QVERIFY(till(first, "card"));
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("declined"); }, kProcessDeadlineMs));
        QVERIFY(waitUntil([&] { return orders() == 1; }));
        const int creates = sample.requestsTo("orders/create");
        QCOMPARE(creates, 1);
        QCOMPARE(orders(), 1);
        // Killed with the payment unsettled.
        testsupport::signalProcess(first.process, SIGKILL);
        QVERIFY(first.process.waitForFinished(kStateDeadlineMs));

        // Started again, the same cart: the checkout shows it first; the same
        // card makes no second order; cash asks, "no" sends nothing, "yes"
        // makes exactly one more.
        writeShared(file, "again");
        SecondCopy again;
        QVERIFY(till(again, "again"));
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("same card"); }, kProcessDeadlineMs));
        QCOMPARE(sample.requestsTo("orders/create"), 2);
        QCOMPARE(orders(), 1);
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("declined again"); }, kProcessDeadlineMs));
        QCOMPARE(sample.requestsTo("orders/create"), 2);
        QCOMPARE(orders(), 1);
        writeShared(file, "yes");
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("sold"); }, kProcessDeadlineMs));
        QVERIFY(waitUntil([&] { return orders() == 2; }));
        QCOMPARE(sample.requestsTo("orders/create"), 3);
        writeShared(file, "seen");
        QVERIFY(again.endedWell(kProcessDeadlineMs));
        const auto noted = sample.ordersNoted(kNote.toStdString());
        QCOMPARE(noted.size(), 2);
        QCOMPARE(noted[0].value("payments", Json::array()).size() + noted[1].value("payments", Json::array()).size() > 0,
                 true);
    }

    // The card left not confirmed, the cashier leaves the checkout with the
    // sale in the cart and goes to sign out; the bank answers meanwhile.
    // The warning's Upload Now finds the card paid: the sale is said as
    // recorded and the cart emptied, and the next customer's same cart is a
    // sale of its own, with no word of the card.
    void cardFoundPaidFromTheSignOutWarning() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_unsettled_sign_out");
        SampleDemo demo;
        demo.backend.setCardOutcome(demo::CardOutcome::never, 0);
        QVERIFY(demo.start());
        demo.env.set("TAVU_PAYMENT_STATUS_INTERVAL_MS", "20");
        MadeOrders made(demo.backend);
        QVERIFY(demo.openTill());
        QWidget& window = demo.window;
        const QString note = QStringLiteral("card found paid at sign-out");
        const QString next = QStringLiteral("the next customer after sign-out");
        QVERIFY(checkoutSale(window, "bank_card", {.note = note}));
        QVERIFY(submitAndConfirm(window));
        QVERIFY(payByCardUnconfirmed(window));
        QVERIFY(cancelCard(window));
        QVERIFY(leavePage(window, "FinishOrderView"));
        QVERIFY(waitUntil([&] { return visibleCount(window, "cartCard") == 1; }) || stuck(window, "the cart kept"));

        // Menu, Sign out: the warning names the sale; the bank answers, Upload Now.
        QVERIFY(backUntil(window, [&] { return homeBarItem(window, "Menu") != nullptr; }));
        QTest::mouseClick(homeBarItem(window, "Menu"), Qt::LeftButton);
        QWidget* out = nullptr;
        QVERIFY(waitUntil([&] { return (out = shown(window, "menuSignOut")) != nullptr; }));
        tapInView(out);
        QLabel* unsettled = nullptr;
        QVERIFY(waitUntil([&] { return (unsettled = shown<QLabel>(window, "unsettledPaymentsWarning")) != nullptr; }) ||
                stuck(window, "the warning"));
        QVERIFY2(unsettled->text().contains(QStringLiteral("A sale")), qPrintable(unsettled->text()));
        demo.backend.setCardOutcome(demo::CardOutcome::successful);
        tapInView(shown(window, "uploadNowButton"));
        const QString said = saleSaid(window, kStateDeadlineMs);
        QVERIFY2(!said.isEmpty(), "no word of the sale");
        QTest::qWait(100);
        QVERIFY(window.grab().save(screenshotPath("demo_unsettled_sign_out_sale_recorded")));
        clickCentre(shown(window, "confirmDialogCancel"));
        // Nothing is left to warn of.
        QVERIFY(waitUntil([&] {
                    auto cancel = shown(window, "signOutCancel");
                    return cancel && cancel->isEnabled() && shown(window, "pendingWarning") == nullptr;
                }) ||
                stuck(window, "the warning cleared"));
        clickCentre(shown(window, "signOutCancel"));
        QVERIFY(waitUntil([&] { return shown(window, "signOutConfirmationDialog") == nullptr; }));

        // The back end: one order, paid once by card, and named in the word.
        BackEndRecords records(demo.backend.rest().baseUrl(), made.bearer);
        QCOMPARE(made.ids.size(), 1);
        const Json order = records.order(made.ids[0]);
        QCOMPARE(order.value("note", std::string()), note.toStdString());
        QCOMPARE(order.value("status", std::string()), std::string("completed"));
        QCOMPARE(order["payments"].size(), size_t(1));
        QCOMPARE(order["payments"][0].value("status", std::string()), std::string("successful"));
        QCOMPARE(order["payments"][0]["payment_method"].value("slug", std::string()), std::string("bank_card"));
        QCOMPARE(said, QStringLiteral("The sale was recorded as order %1.")
                           .arg(QString::fromStdString(order.value("order_number", std::string()))));

        // The next customer's same cart: no earlier payment, a second order.
        QVERIFY(backUntil(window, [&] { return homeBarItem(window, "Home") != nullptr; }));
        QTest::mouseClick(homeBarItem(window, "Home"), Qt::LeftButton);
        QVERIFY(openSaleScreen(window));
        QVERIFY(waitUntil([&] { return visibleCount(window, "cartCard") == 0; }) || stuck(window, "the emptied cart"));
        QVERIFY(checkoutSale(window, "cash", {.note = next}));
        QVERIFY(!shown(window, "unsettledPaymentText"));
        QVERIFY(submitAndConfirm(window));
        QVERIFY(skipReceiptToTill(window));
        QVERIFY(waitUntil([&] { return made.ids.size() == 2; }));
        QCOMPARE(demo.backend.rest().recordsMade("orders/create"), 2);
        const Json second = records.order(made.ids[1]);
        QCOMPARE(second.value("note", std::string()), next.toStdString());
        QVERIFY(made.ids[1] != made.ids[0]);
    }

    // The till of the drive, in its own process and home.
    void tillCopy() {
        const QString file = qEnvironmentVariable("TAVU_TILL_FILE");
        if (file.isEmpty()) QSKIP("the till of test_demo_till_unsettled_card");
        const QString role = qEnvironmentVariable("TAVU_TILL_ROLE");
        host::HostWindow window(realProject());
        QVERIFY(openProgram(window));
        if (role == QLatin1String("card")) {
            QVERIFY(openSampleShopTill(window));
            QVERIFY(checkoutSale(window, "bank_card", {.note = kNote}));
            QVERIFY(submitAndConfirm(window));
            QVERIFY(payByCardUnconfirmed(window));
            QVERIFY(!textShown(window, "Payment Failed"));
            QVERIFY(cancelCard(window));
            // One more bag on the same sale: still the sale the card paid for.
            QPushButton* plus = nullptr;
            QVERIFY(waitUntil([&] { return (plus = shown<QPushButton>(window, "plus")) != nullptr && plus->isEnabled(); }));
            tapInView(plus);
            QVERIFY(waitUntil([&] { return labelShown(window, QStringLiteral("2")); }));
            QVERIFY(chooseMethod(window, "cash"));
            QVERIFY(submitAndConfirm(window));
            QVERIFY(earlierQuestion(window));
            QTest::qWait(100);
            QVERIFY(window.grab().save(screenshotPath("demo_unsettled_card_question")));
            QVERIFY(answerQuestion(window, "earlier_cancel"));
            writeShared(file, "declined");
            // Killed here.
            waitUntil([] { return false; }, kProcessDeadlineMs);
            return;
        }
        // The same cart after the restart.
        QVERIFY(reopenSampleShopTill(window));
        QVERIFY(checkoutSale(window, "bank_card", {.note = kNote}));
        QLabel* notice = nullptr;
        QVERIFY(waitUntil([&] { return (notice = shown<QLabel>(window, "unsettledPaymentText")) != nullptr; }));
        QVERIFY2(notice->text().contains(QStringLiteral("by card at ")), qPrintable(notice->text()));
        QTest::qWait(100);
        QVERIFY(window.grab().save(screenshotPath("demo_unsettled_checkout_notice")));
        // The same card again: resent under its key, no second order.
        QVERIFY(submitAndConfirm(window));
        QVERIFY(payByCardUnconfirmed(window));
        writeShared(file, "same card");
        QVERIFY(cancelCard(window));
        QVERIFY(chooseMethod(window, "cash"));
        QVERIFY(submitAndConfirm(window));
        QVERIFY(answerQuestion(window, "earlier_cancel"));
        writeShared(file, "declined again");
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("yes"); }, kProcessDeadlineMs));
        QVERIFY(submitAndConfirm(window));
        QVERIFY(answerQuestion(window, "earlier_new"));
        QVERIFY(skipReceiptToTill(window));
        writeShared(file, "sold");
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("seen"); }, kProcessDeadlineMs));
    }
};

TAVU_TEST_MAIN(TestDemoUnsettledSale)

}  // namespace test_demo_unsettled_sale

#include "test_demo_unsettled_sale.moc"
