// The till's roads when the back end does not answer, in the real program
// on the sample back end run as its own program (so it can be stopped with
// SIGSTOP and continued with SIGCONT, as a server that hangs): a slow answer
// during which the sale is touched and then saved on this computer, an
// outage sale uploaded by itself, and the program killed during
// "Processing" and started again. Each checks the back end's own records.

#include "host/host_window.h"
#include "support/demo_drive.h"
#include "support/sample_program.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <signal.h>

namespace test_demo_till_roads {

using Json = nlohmann::ordered_json;
using namespace testsupport;

// A visible "+" of the one cart line in checkout.
QPushButton* plusOf(QWidget& window) { return shown<QPushButton>(window, "plus"); }

// From the selling screen to checkout with two of a listing sold without batches, paid
// in cash, with the note that names the sale in the back end's records.
bool checkoutTwo(QWidget& window, const QString& note) {
    if (!addToCart(window, kBiscuits)) return false;
    clickCentre(shown(window, "sideSellButton"));
    if (!chooseMethod(window, "cash")) return false;
    QPushButton* plus = nullptr;
    if (!waitUntil([&] { return (plus = plusOf(window)) != nullptr; })) return stuck(window, "plus");
    tapInView(plus);
    // The second unit is on the line once the subtotal doubles: its label
    // "2" sits between minus and plus.
    if (!waitUntil([&] { return labelShown(window, QStringLiteral("2")); })) return stuck(window, "two");
    auto notes = shown<QPlainTextEdit>(window, "notesField");
    if (!notes) return stuck(window, "notes");
    notes->setPlainText(note);
    QWidget* submit = nullptr;
    return waitUntil([&] { return (submit = shown(window, "submitButton")) != nullptr && submit->isEnabled(); }) ||
           stuck(window, "submit");
}

// Submit and the confirmation; true once the sale is "Processing" (its
// inputs frozen while the answer is awaited).
bool submitToProcessing(QWidget& window) {
    tapInView(shown(window, "submitButton"));
    if (!waitUntil([&] { return shown(window, "confirmButton") != nullptr; })) return stuck(window, "confirm");
    clickCentre(shown(window, "confirmButton"));
    return waitUntil([&] {
               QPushButton* plus = plusOf(window);
               return plus && !plus->isEnabled() && labelShown(window, QStringLiteral("Processing"));
           }) ||
           stuck(window, "processing");
}

// Two of a listing in checkout, the back end stopped, then Submit: the
// sale is "Processing" with no answer to come until the back end goes on.
bool processingWhileStopped(SampleProgramDemo& demo, const std::string& note) {
    if (!checkoutTwo(demo.window, QString::fromStdString(note))) return false;
    if (!demo.backend.stop()) return stuck(demo.window, "the back end stopped");
    return submitToProcessing(demo.window);
}

// One order, with the one line of two the cart held.
bool isTheCartCharged(const QList<Json>& orders) {
    if (orders.size() != 1) return false;
    const Json& lines = orders.first()["order_products"];
    if (!lines.is_array() || lines.size() != 1) return false;
    const Json& line = lines[0];
    return line.value("quantity", Json()) == Json(2) &&
           orders.first().value("grand_total", Json(0.0)).get<double>() == 2 * line.value("price", Json(0.0)).get<double>();
}

// The "sending" rows in the till's database (read-only, also beside a
// running till); -1 when there is no database.
int sendingRowsLeft(const QString& dataHome) {
    QDirIterator it(dataHome, {"korvo_offline.db"}, QDir::Files, QDirIterator::Subdirectories);
    int left = -1;
    while (it.hasNext()) {
        const QString n = readOne(it.next(), "SELECT COUNT(*) FROM pending_orders WHERE sync_status = 'sending'");
        if (!n.isEmpty()) left = std::max(left, 0) + n.toInt();
    }
    return left;
}

// The word closed, and the next customer's sale of the same cart made:
// no notice about an earlier payment, no question, the receipt skipped.
bool sellToTheNextCustomer(QWidget& window, const QString& note, bool reopenTill) {
    clickCentre(shown(window, "confirmDialogCancel"));
    if (!waitUntil([&] { return shown(window, "confirmDialog") == nullptr; })) return stuck(window, "the word closed");
    if (reopenTill && !reopenSampleShopTill(window)) return false;
    if (!waitUntil([&] { return visibleCount(window, "cartCard") == 0; })) return stuck(window, "an empty cart");
    if (!checkoutTwo(window, note)) return false;
    if (shown(window, "unsettledPaymentText")) return stuck(window, "no earlier payment");
    if (!submitToProcessing(window)) return false;
    return skipReceiptToTill(window) || stuck(window, "sold");
}

class TestDemoTillRoads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The back end hangs while the sale is "Processing": "+" and Hold
    // Receipt (its button and Ctrl+H) do nothing; the sale is then saved on
    // this computer; once the back end goes on it holds one order, the cart
    // charged, and no held receipt.
    void slowAnswerKeepsTheSaleCharged() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_slow_answer");
        SampleProgramDemo demo;
        QVERIFY(demo.start());
        QVERIFY(demo.openTill());
        const std::string note = "slow answer drive";
        QVERIFY(processingWhileStopped(demo, note));

        clickCentre(plusOf(demo.window));
        QWidget* hold = shown(demo.window, "holdButton");
        QVERIFY(hold);
        QCOMPARE(hold->property("actionEnabled").toBool(), false);
        clickCentre(hold);
        QTest::keyClick(shown(demo.window, "FinishOrderView"), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(labelShown(demo.window, QStringLiteral("2")));
        QVERIFY(shown(demo.window, "FinishOrderView"));
        QVERIFY(!shown(demo.window, "PrintReceiptQuestion"));
        QVERIFY(demo.window.grab().save(screenshotPath("demo_till_processing_frozen")));

        QWidget* save = nullptr;
        QVERIFY(waitUntil([&] { return (save = shown(demo.window, "saveHereButton")) != nullptr; }));
        tapInView(save);
        QVERIFY(waitUntil([&] { return shown(demo.window, "FinishOrderView") == nullptr; }));
        demo.backend.signal(SIGCONT);
        // The sale's own send and the upload of the saved copy, under one key.
        QVERIFY(waitUntil([&] { return demo.backend.requestsTo("orders/create") >= 2; }, 40000));
        QVERIFY(waitUntil([&] { return isTheCartCharged(demo.backend.ordersNoted(note)); }));
        QCOMPARE(demo.backend.requestsTo("held_receipts/create"), 0);
        const Json st = demo.backend.state();
        QVERIFY(!st.contains("held_receipts") || st["held_receipts"].empty());
    }

    // The checkout left while its sale is "Processing" (the back end hangs),
    // then the answer comes: the cart is emptied and the sale said with its
    // order number; the same cart sold again is a second order, with no
    // question about the first.
    void leftDuringProcessingIsSaid() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_left_processing");
        SampleProgramDemo demo;
        QVERIFY(demo.start());
        QVERIFY(demo.openTill());
        const std::string note = "left while processing drive";
        const std::string next = "left while processing next customer";
        QVERIFY(processingWhileStopped(demo, note));
        QVERIFY(leavePage(demo.window, "FinishOrderView"));
        QVERIFY(visibleCount(demo.window, "cartCard") > 0);
        demo.backend.signal(SIGCONT);
        const QString said = saleSaid(demo.window, 40000);
        QVERIFY2(said.contains(QStringLiteral("order SS-")),
                 qPrintable(said + QStringLiteral(" / sent %1, made %2")
                                       .arg(demo.backend.requestsTo("orders/create"))
                                       .arg(demo.backend.ordersNoted(note).size())));
        QVERIFY(waitUntil([&] { return visibleCount(demo.window, "cartCard") == 0; }));
        QVERIFY(demo.window.grab().save(screenshotPath("demo_till_left_processing_said")));
        QVERIFY(isTheCartCharged(demo.backend.ordersNoted(note)));
        QVERIFY(said.contains(QString::fromStdString(demo.backend.ordersNoted(note).first().value("order_number", ""))));

        QVERIFY(sellToTheNextCustomer(demo.window, QString::fromStdString(next), false));
        QVERIFY(waitUntil([&] { return isTheCartCharged(demo.backend.ordersNoted(next)); }));
        QVERIFY(isTheCartCharged(demo.backend.ordersNoted(note)));
        QCOMPARE(demo.backend.requestsTo("orders/create"), 2);
    }

    // The back end hangs past the request's time-out and the cashier
    // cancels the offer to save the sale here: the checkout stays with its
    // cart and the word that the payment is not confirmed; Check again,
    // once the back end answers, finds the sale made under its key, closes
    // the checkout and empties the cart. The same cart for the next customer
    // is a second order, with no word about the first.
    void timedOutAndCancelledThenTheNextCustomer() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_timed_out");
        SampleProgramDemo demo;
        QVERIFY(demo.start());
        QVERIFY(demo.openTill());
        const std::string note = "timed out drive";
        const std::string next = "timed out next customer";
        QVERIFY(processingWhileStopped(demo, note));
        QVERIFY(waitUntil([&] {
            auto title = shown<QLabel>(demo.window, "confirmDialogTitle");
            return title && title->text() == QLatin1String("No answer from the server");
        },
                          120000));
        clickCentre(shown(demo.window, "confirmDialogCancel"));
        QVERIFY(waitUntil([&] { return shown(demo.window, "confirmDialog") == nullptr; }));
        QVERIFY(shown(demo.window, "FinishOrderView"));
        demo.backend.signal(SIGCONT);
        QWidget* check = nullptr;
        QVERIFY(waitUntil([&] { return (check = shown(demo.window, "unsettledCheckAgain")) != nullptr && check->isEnabled(); }));
        QVERIFY(demo.window.grab().save(screenshotPath("demo_till_timed_out_not_confirmed")));
        clickCentre(check);
        QVERIFY(waitUntil([&] { return shown(demo.window, "FinishOrderView") == nullptr; }, 40000));
        QVERIFY(waitUntil([&] { return visibleCount(demo.window, "cartCard") == 0; }));
        QVERIFY(waitUntil([&] { return isTheCartCharged(demo.backend.ordersNoted(note)); }));

        QVERIFY(checkoutTwo(demo.window, QString::fromStdString(next)));
        QVERIFY(!shown(demo.window, "unsettledPaymentText"));
        QVERIFY(submitToProcessing(demo.window));
        QVERIFY(skipReceiptToTill(demo.window));
        QVERIFY(waitUntil([&] { return isTheCartCharged(demo.backend.ordersNoted(next)); }));
        QVERIFY(isTheCartCharged(demo.backend.ordersNoted(note)));
    }

    // An outage: the back end hangs, the sale is saved on this computer,
    // the back end goes on: the saved sale is stored once within 40 s, with
    // nothing pressed.
    void outageSaleGoesUpByItself() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_outage");
        SampleProgramDemo demo;
        QVERIFY(demo.start());
        QVERIFY(demo.openTill());
        const std::string note = "outage drive";
        QVERIFY(processingWhileStopped(demo, note));
        QWidget* save = nullptr;
        QVERIFY(waitUntil([&] { return (save = shown(demo.window, "saveHereButton")) != nullptr; }));
        tapInView(save);
        QVERIFY(waitUntil([&] { return shown(demo.window, "FinishOrderView") == nullptr; }));
        QVERIFY(demo.backend.ordersNoted(note).isEmpty());
        demo.backend.signal(SIGCONT);
        QElapsedTimer since;
        since.start();
        QVERIFY(waitUntil([&] { return demo.backend.requestsTo("orders/create") >= 2 && !demo.backend.ordersNoted(note).isEmpty(); },
                          40000));
        QVERIFY2(since.elapsed() <= 40000, qPrintable(QString::number(since.elapsed())));
        QVERIFY(isTheCartCharged(demo.backend.ordersNoted(note)));
    }

    // The program killed (SIGKILL) while its sale is "Processing", then
    // started again: the back end holds one order, with the cart's lines,
    // whether the back end went on with the dead till's request or lost it
    // (stopped and started again, its unread requests gone).
    void killedDuringProcessingSellsOnce_data() {
        QTest::addColumn<bool>("requestLost");
        QTest::newRow("the back end goes on") << false;
        QTest::newRow("the request is lost") << true;
    }
    void killedDuringProcessingSellsOnce() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_killed");
        QFETCH(bool, requestLost);
        SampleProgram sample;
        QVERIFY(sample.start());
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString file = home.filePath("till.txt");
        const std::string note = "killed drive";
        auto till = [&](SecondCopy& copy, const QString& role) {
            QProcessEnvironment e = environmentFor(sample.env, home.path());
            e.insert("TAVU_TILL_FILE", file);
            e.insert("TAVU_TILL_ROLE", role);
            e.insert("TAVU_TILL_NOTE", QString::fromStdString(note));
            return copy.start("test_demo_till_roads", "tillCopy", e);
        };
        SecondCopy first;
        QVERIFY(till(first, "sell"));
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("ready"); }, kProcessDeadlineMs));
        QVERIFY(sample.stop());
        auto resume = qScopeGuard([&] { sample.signal(SIGCONT); });
        writeShared(file, "go");
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("processing"); }, kProcessDeadlineMs));
        testsupport::signalProcess(first.process, SIGKILL);
        QVERIFY(first.process.waitForFinished(kStateDeadlineMs));
        QCOMPARE(first.process.exitStatus(), QProcess::CrashExit);
        if (requestLost) {
            if (!sample.restart()) QSKIP("another program took the sample back end's port meanwhile");
            QVERIFY(sample.ordersNoted(note).isEmpty());
        } else {
            sample.signal(SIGCONT);
        }
        resume.dismiss();
        const int sendsBefore = requestLost ? 0 : -1;

        writeShared(file, "again");
        SecondCopy again;
        QVERIFY(till(again, "again"));
        // The start uploads the sale it found on its way, under its key.
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("started"); }, kProcessDeadlineMs));
        QVERIFY(waitUntil([&] { return !sample.ordersNoted(note).isEmpty(); }, 40000));
        // Lost, the order can only have come from the start's upload.
        if (sendsBefore == 0) QVERIFY(sample.requestsTo("orders/create") >= 1);
        // Kept, the dead till's request made the order before the start took
        // the sale it found: the start is not told to end before it has.
        QVERIFY(waitUntil([&] { return sendingRowsLeft(home.filePath("data")) == 0; }, kProcessDeadlineMs));
        // The cashier is told, and sells the same cart to the next customer.
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("sold"); }, kProcessDeadlineMs));
        writeShared(file, "seen");
        QVERIFY(again.endedWell(kProcessDeadlineMs));
        // Nothing is sent any more: what the back end holds is final.
        QVERIFY2(isTheCartCharged(sample.ordersNoted(note)), sample.state().dump().substr(0, 2000).c_str());
        QVERIFY(isTheCartCharged(sample.ordersNoted(note + " next customer")));
        // The start took the sale it found on its way for the upload.
        QCOMPARE(sendingRowsLeft(home.filePath("data")), 0);
    }

    // The till of killedDuringProcessingSellsOnce, in its own process and
    // home: "sell" signs in and takes the sale to "Processing"; "again" is
    // the start after the kill, which only waits.
    void tillCopy() {
        const QString file = qEnvironmentVariable("TAVU_TILL_FILE");
        if (file.isEmpty()) QSKIP("the till of test_demo_till_killed");
        const QString role = qEnvironmentVariable("TAVU_TILL_ROLE");
        host::HostWindow window(realProject());
        QVERIFY(openProgram(window));
        if (role == QLatin1String("again")) {
            writeShared(file, "started");
            // The sale the stop cut off, once its upload is answered.
            const QString said = saleSaid(window, 40000);
            QVERIFY2(said.contains(QStringLiteral("order SS-")), qPrintable(said));
            QVERIFY(window.grab().save(screenshotPath("demo_till_killed_sale_said")));
            QVERIFY(sellToTheNextCustomer(window, qEnvironmentVariable("TAVU_TILL_NOTE") + " next customer", true));
            writeShared(file, "sold");
            QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("seen"); }, kProcessDeadlineMs));
            return;
        }
        QVERIFY(openSampleShopTill(window));
        QVERIFY(checkoutTwo(window, qEnvironmentVariable("TAVU_TILL_NOTE")));
        writeShared(file, "ready");
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("go"); }, kProcessDeadlineMs));
        QVERIFY(submitToProcessing(window));
        writeShared(file, "processing");
        // Killed here.
        waitUntil([] { return false; }, kProcessDeadlineMs);
    }
};

TAVU_TEST_MAIN(TestDemoTillRoads)
}  // namespace test_demo_till_roads

#include "test_demo_till_roads.moc"
