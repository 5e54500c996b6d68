// The order a card sale left pending, collected from the Orders tab in the
// real program on the sample back end: the card's payment was never
// confirmed, so cash, mobile money and a card charged from the order's page
// each ask "Earlier payment not confirmed" first, and "Cancel" sends
// nothing; once the card's bank has answered, "Check again" finds the card
// payment made and the order is paid once, by card. The till's cart of that
// sale is emptied and the sale said. Each step checks the back end's own
// records.

#include "host/host_window.h"
#include "support/demo_drive.h"
#include "support/fake_backend.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <functional>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace test_demo_order_collection {

using Json = nlohmann::ordered_json;
using namespace testsupport;

const QString kNote = QStringLiteral("order collection drive");

// What the till asked of the back end, and the bearer it sold with.
struct Asked {
    QList<RecordedRequest> requests;
    Json created;  // the answer of the card sale's "orders/create"
    QByteArray bearer;
    explicit Asked(demo::SampleBackend& backend) {
        QObject::connect(&backend.rest(), &FakeBackend::requestReceived, &backend, [this](const RecordedRequest& r) {
            requests << r;
            if (r.apiPath.startsWith(QLatin1String("orders/")) && r.header("Authorization").startsWith("Bearer "))
                bearer = r.header("Authorization").mid(7);
        });
        QObject::connect(&backend.rest(), &FakeBackend::answered, &backend,
                         [this](const RecordedRequest& r, int status, const QByteArray& body) {
                             if (status < 300 && r.apiPath == QLatin1String("orders/create"))
                                 created = Json::parse(body.toStdString(), nullptr, false);
                         });
    }
    int count(const QString& path) const {
        int n = 0;
        for (const RecordedRequest& r : requests) n += r.apiPath == path;
        return n;
    }
};

// The card sale of one bag of crisps, its saved card paid and never
// confirmed, the card page cancelled: the checkout again, the cart full.
bool cardSaleLeftUnconfirmed(QWidget& window) {
    return submitSale(window, "bank_card", {.note = kNote}) && payByCardUnconfirmed(window) && cancelCard(window);
}

// The collection page's method chosen and its action button pressed.
bool collectBy(QWidget& window, int option) {
    QPushButton* choice = nullptr;
    const QByteArray name = "option_" + QByteArray::number(option);
    if (!waitUntil([&] { return (choice = shown<QPushButton>(window, name.constData())) != nullptr; }))
        return stuck(window, "the method");
    tapInView(choice);
    if (!waitUntil([&] { return textOf(shown(window, name.constData())).contains(QChar(0x2714)); }))
        return stuck(window, "the method chosen");
    QWidget* go = shown(window, "continue");
    if (!go) return stuck(window, "the method's button");
    tapInView(go);
    return true;
}

// Cash: its confirmation "CONFIRM CASH RECEIVED".
bool confirmCash(QWidget& window) {
    QWidget* ok = nullptr;
    if (!waitUntil([&] { return (ok = shown(window, "confirmDialogConfirm")) != nullptr; })) return stuck(window, "cash confirm");
    if (textOf(ok) != QLatin1String("CONFIRM CASH RECEIVED")) return stuck(window, "the cash confirmation's button");
    clickCentre(ok);
    return true;
}

// Tapped once shown, found again after it is brought into view: a page
// that reloads its order makes its buttons anew.
bool tapShown(QWidget& window, const std::function<QWidget*()>& find, const char* what) {
    QPointer<QWidget> w;
    if (!waitUntil([&] { return (w = find()) != nullptr; })) return stuck(window, what);
    bringIntoView(w);
    if (!w && !waitUntil([&] { return (w = find()) != nullptr; })) return stuck(window, what);
    clickCentre(w);
    return true;
}

QPushButton* buttonShown(QWidget& window, const QString& text) {
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == text) return b;
    return nullptr;
}

// The question's safe answer is the default: Enter looks at the card
// payment, it never sends another.
bool safeDefault(QWidget& window) {
    QWidget* q = earlierQuestion(window);
    if (!q) return false;
    auto check = q->findChild<QPushButton*>("earlier_check");
    auto fresh = q->findChild<QPushButton*>("earlier_new");
    return check && fresh && check->isDefault() && !fresh->isDefault();
}

class TestDemoOrderCollection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void collectingACardSalesOrderAsksFirst() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_order_collection_card");
        SampleDemo demo;
        demo.backend.setCardOutcome(demo::CardOutcome::never, 0);
        QVERIFY(demo.start());
        demo.env.set("TAVU_PAYMENT_STATUS_INTERVAL_MS", "20");
        Asked asked(demo.backend);
        host::HostWindow window(realProject());
        QVERIFY(openProgram(window));
        QVERIFY(openSampleShopTill(window));

        // The card sale left not confirmed: the back end holds its order,
        // pending, with the card payment pending.
        QVERIFY(cardSaleLeftUnconfirmed(window));
        QCOMPARE(asked.count("orders/create"), 1);
        const QString orderId = idText(asked.created.value("order_id", Json()));
        const QString status = "payments/" + idText(asked.created.value("payment_id", Json())) + "/status";
        QVERIFY2(!orderId.isEmpty() && status != "payments//status", asked.created.dump().c_str());
        BackEndRecords records(demo.backend.rest().baseUrl(), asked.bearer);
        Json order = records.order(orderId);
        QCOMPARE(order.value("note", std::string()), kNote.toStdString());
        QCOMPARE(order.value("status", std::string()), std::string("pending"));
        QCOMPARE(order["payments"].size(), size_t(1));
        QCOMPARE(order["payments"][0].value("status", std::string()), std::string("pending"));
        const QString number = QString::fromStdString(order.value("order_number", std::string()));
        QVERIFY(!number.isEmpty());

        // The Orders tab: that order, its CONFIRM PAYMENT.
        QVERIFY(backUntil(window, [&] { return homeBarItem(window, "Orders") != nullptr; }));
        QTest::mouseClick(homeBarItem(window, "Orders"), Qt::LeftButton);
        QVERIFY2(orderCard(window, number), qPrintable(number));
        QVERIFY(tapShown(window, [&]() -> QWidget* {
            QWidget* card = orderCard(window, number);
            return card ? card->findChild<QWidget*>("orderViewDetails") : nullptr;
        }, "the order's View Details"));
        QVERIFY(tapShown(window, [&]() -> QWidget* {
            auto b = shown<QPushButton>(window, "orderAction_1");
            return b && b->text() == QLatin1String("CONFIRM PAYMENT") ? b : nullptr;
        }, "CONFIRM PAYMENT"));
        QVERIFY(waitUntil([&] { return shown(window, "OrderPaymentFlowPage") != nullptr; }));
        // The page says at once what the sale's card sent.
        QLabel* notice = nullptr;
        QVERIFY(waitUntil([&] { return (notice = shown<QLabel>(window, "unsettledPaymentText")) != nullptr; }));
        QVERIFY2(notice->text().contains(QStringLiteral(" by card at ")), qPrintable(notice->text()));

        // Cash: the question first, with the safe default; Cancel sends nothing.
        QVERIFY(collectBy(window, 0));
        QVERIFY(confirmCash(window));
        QVERIFY(earlierQuestion(window));
        QVERIFY(safeDefault(window));
        auto text = shown<QLabel>(window, "earlierPaymentText");
        QVERIFY(text);
        QVERIFY2(text->text().contains(QStringLiteral(" by card at ")), qPrintable(text->text()));
        QTest::qWait(100);
        QVERIFY(window.grab().save(screenshotPath("demo_order_collection_question")));
        QVERIFY(answerQuestion(window, "earlier_cancel"));
        QCOMPARE(asked.count("orders/pay-for-order"), 0);

        // Mobile money: the phone typed, Initiate Payment: asked the same; Cancel sends nothing.
        QVERIFY(collectBy(window, 1));
        QLineEdit* phone = nullptr;
        QVERIFY(waitUntil([&] { return (phone = shown<QLineEdit>(window, "phoneField")) != nullptr; }));
        phone->clear();
        QTest::keyClicks(phone, "0772123456");
        QVERIFY(tapShown(window, [&] { return shown(window, "initiate"); }, "Initiate Payment"));
        QVERIFY(earlierQuestion(window));
        QVERIFY(safeDefault(window));
        QVERIFY(answerQuestion(window, "earlier_cancel"));
        QCOMPARE(asked.count("orders/pay-for-order"), 0);
        QVERIFY(tapShown(window, [&] { return buttonShown(window, QStringLiteral("Back to payment methods")); },
                         "Back to payment methods"));

        // A card: its page's Pay asks the same; Cancel sends nothing, and
        // the page's own Cancel leads back to the methods.
        QVERIFY(collectBy(window, 2));
        QVERIFY(tapShown(window, [&]() -> QWidget* {
            auto pay = shown(window, "cardPayButton");
            return pay && pay->isEnabled() ? pay : nullptr;
        }, "the card's Pay"));
        QVERIFY(earlierQuestion(window));
        QVERIFY(safeDefault(window));
        QVERIFY(answerQuestion(window, "earlier_cancel"));
        QVERIFY(tapShown(window, [&] { return shown(window, "cardCancelButton"); }, "the card's Cancel"));
        QVERIFY(waitUntil([&] { return shown(window, "cardPaymentPage") == nullptr && shown(window, "option_0"); }) ||
                stuck(window, "the methods again"));
        QCOMPARE(asked.count("orders/pay-for-order"), 0);
        order = records.order(orderId);
        QCOMPARE(order.value("status", std::string()), std::string("pending"));
        QCOMPARE(order["payments"].size(), size_t(1));

        // The card's bank answers at last; cash again, and Check again:
        // the card payment was made, nothing else is sent.
        demo.backend.setCardOutcome(demo::CardOutcome::successful);
        QVERIFY(collectBy(window, 0));
        QVERIFY(confirmCash(window));
        const int checks = asked.count(status);
        QVERIFY(answerQuestion(window, "earlier_check"));
        QVERIFY(waitUntil([&] { return textShown(window, QStringLiteral("Payment Successful!")); }) ||
                stuck(window, "the card payment found made"));
        QCOMPARE(asked.count("orders/pay-for-order"), 0);
        QCOMPARE(asked.count("orders/create"), 1);
        QCOMPARE(asked.count(status), checks + 1);  // the card's status, read once
        order = records.order(orderId);
        QCOMPARE(order.value("status", std::string()), std::string("completed"));
        QCOMPARE(order["payments"].size(), size_t(1));
        QCOMPARE(order["payments"][0].value("status", std::string()), std::string("successful"));
        QCOMPARE(order["payments"][0]["payment_method"].value("slug", std::string()), std::string("bank_card"));
        QCOMPARE(demo.backend.rest().recordsMade("orders/create"), 1);

        // The till's cart still held that sale: it is emptied, and the
        // cashier told the sale was recorded as that order.
        QVERIFY(waitUntil([&] {
            auto title = shown<QLabel>(window, "confirmDialogTitle");
            return title && title->text() == QLatin1String("Sale recorded");
        }) || stuck(window, "the sale said"));
        QCOMPARE(textOf(shown(window, "confirmDialogText")), QStringLiteral("The sale was recorded as order %1.").arg(number));
        QTest::qWait(100);
        QVERIFY(window.grab().save(screenshotPath("demo_order_collection_sale_recorded")));
        clickCentre(shown(window, "confirmDialogCancel"));
        QVERIFY(tapShown(window, [&] { return shown(window, "done"); }, "Done"));
        QVERIFY(backUntil(window, [&] { return homeBarItem(window, "Home") != nullptr; }));
        QTest::mouseClick(homeBarItem(window, "Home"), Qt::LeftButton);
        QVERIFY(openSaleScreen(window));
        QVERIFY(waitUntil([&] { return visibleCount(window, "cartCard") == 0; }) || stuck(window, "the emptied cart"));
        QCOMPARE(asked.count("orders/create"), 1);
    }
};

TAVU_TEST_MAIN(TestDemoOrderCollection)

}  // namespace test_demo_order_collection

#include "test_demo_order_collection.moc"
