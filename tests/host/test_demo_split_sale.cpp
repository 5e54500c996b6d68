// A sale split between two customers in the real program on the sample back
// end: Sample Shop's till sells one listing to Grace Auma and Moses Okello,
// each paying a share from their wallet; the sale is finished, its receipt
// printed (the printing plug-in's channel answered by the test, which keeps
// the bytes), and the till comes back empty. The back end's records are
// checked after: the order, its line, each customer's share and wallet.

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/demo_drive.h"

#include "bluetooth/services/receipt_layouts.h"
#include "services_and_utils/support/app_settings.h"

#include "support/qtest_kit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace test_demo_split_sale {

using Json = demo::SampleBackend::Json;
using namespace testsupport;

// Where a widget of that name stands in the window; invalid while none is shown.
QRect placeOf(QWidget& window, const char* name) {
    QWidget* w = shown(window, name);
    return w ? QRect(w->mapTo(&window, QPoint(0, 0)), w->size()) : QRect();
}

class TestDemoSplitSale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitBetweenTwoCustomers() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_split_sale");
        SampleDemo demo;
        QVERIFY(demo.start());
        app::AppSettings::reload();  // this process reads the back end's settings as the program does
        MadeOrders made(demo.backend);
        BackEndRecords records(demo.backend.rest().baseUrl(), {});
        QVERIFY(records.client.signIn());
        const double graceBefore = records.wallet(800), mosesBefore = records.wallet(801);
        QVERIFY(!std::isnan(graceBefore) && !std::isnan(mosesBefore));

        QVERIFY(demo.open());
        UsbReceiptPrinter printer(demo.window);
        QVERIFY(openSampleShopTill(demo.window));

        // The till: one listing, two customers.
        QVERIFY(addToCart(demo.window, kBiscuits));
        QVERIFY(pickCustomer(demo.window, QStringLiteral("Grace Auma")));
        QVERIFY(pickCustomer(demo.window, QStringLiteral("Moses Okello")));
        clickCentre(shown(demo.window, "sideSellButton"));

        // Checkout: wallets, and the total split 60 / 40.
        QVERIFY(chooseMethod(demo.window, "entity_wallet"));
        QLabel* total = nullptr;
        QVERIFY(waitUntil([&] { return (total = shown<QLabel>(demo.window, "panelTotal")) != nullptr; }));
        const double grandTotal = amountOf(total->text());
        QVERIFY2(grandTotal > 0, qPrintable(total->text()));
        const double graceShare = std::floor(grandTotal * 0.6), mosesShare = grandTotal - graceShare;
        // Typed as a person types: a click in each box, then the keys, which
        // go wherever the focus is. Both amounts stay, and the methods stay
        // where they were while the split's message comes and goes.
        const QRect methodsBefore = placeOf(demo.window, "method_entity_wallet");
        QVERIFY(methodsBefore.isValid());
        QVERIFY(demo.window.grab().save(screenshotPath("demo_split_sale_untyped")));
        for (const auto& [name, share] : {std::pair{"amount_900", graceShare}, std::pair{"amount_901", mosesShare}}) {
            QLineEdit* field = nullptr;
            QVERIFY2(waitUntil([&] { return (field = shown<QLineEdit>(demo.window, name)) != nullptr; }), name);
            tapInView(field);
            for (const QChar c : QString::number(share, 'f', 0)) {
                QWidget* focus = QApplication::focusWidget();
                QVERIFY2(focus, name);
                QTest::keyClick(focus, c.toLatin1());
            }
            QCoreApplication::processEvents();
            QVERIFY(demo.window.grab().save(screenshotPath(QStringLiteral("demo_split_sale_typed_") + name)));
            QCOMPARE(placeOf(demo.window, "method_entity_wallet"), methodsBefore);
        }
        for (const auto& [name, share] : {std::pair{"amount_900", graceShare}, std::pair{"amount_901", mosesShare}}) {
            QLineEdit* field = shown<QLineEdit>(demo.window, name);
            QVERIFY2(field, name);
            QCOMPARE(field->text(), QString::number(share, 'f', 0));
        }
        QWidget* submit = nullptr;
        QVERIFY(waitUntil([&] { return (submit = shown(demo.window, "submitButton")) != nullptr && submit->isEnabled(); }) ||
                stuck(demo.window, "the enabled submit"));
        QVERIFY(waitUntil([&] { return shown(demo.window, "splitInfo") != nullptr; }));
        QTest::qWait(100);  // a frame for the picture
        QVERIFY(demo.window.grab().save(screenshotPath("demo_split_sale_checkout")));
        tapInView(submit);
        QVERIFY(waitUntil([&] { return shown(demo.window, "confirmButton") != nullptr; }) || stuck(demo.window, "the confirmation"));
        clickCentre(shown(demo.window, "confirmButton"));

        // The receipt printed, the till empty again.
        QPushButton* printNow = nullptr;
        QVERIFY(waitUntil([&] { return (printNow = printQuestionButton(demo.window, QStringLiteral("Print Now"))) != nullptr; }) ||
                stuck(demo.window, "the print question"));
        clickCentre(printNow);
        QVERIFY(waitUntil([&] { return printer.printed.size() == 1; }) || stuck(demo.window, "the printout"));
        QVERIFY(waitUntil([&] {
            return shown(demo.window, "FinishOrderView") == nullptr && shown(demo.window, "actualMakeASaleView") != nullptr &&
                   visibleCount(demo.window, "cartCard") == 0 && visibleCount(demo.window, "customerCard") == 0;
        }) || stuck(demo.window, "the empty till"));
        QTest::qWait(200);  // the last frames of the closing checkout
        QVERIFY(shown(demo.window, "actualMakeASaleView"));
        QVERIFY(demo.window.grab().save(screenshotPath("demo_split_sale_after")));
        QCOMPARE(made.ids.size(), 1);

        // The back end's records: the order, its line, each share, each wallet.
        const Json order = records.order(made.ids.first());
        QVERIFY2(order.is_object() && order.contains("order_products"), order.dump().c_str());
        QCOMPARE(numberAt(order, "grand_total"), grandTotal);
        QCOMPARE(QString::fromStdString(order.value("status", std::string())), QStringLiteral("completed"));
        QCOMPARE(order["order_products"].size(), std::size_t(1));
        QCOMPARE(numberAt(order["order_products"][0], "quantity"), 1.0);
        QCOMPARE(numberAt(order["order_products"][0], "total"), grandTotal);
        QMap<int64_t, double> shares;
        for (const Json& u : order["order_users"]) shares.insert(int64_t(numberAt(u, "business_user_id")), numberAt(u, "total"));
        QCOMPARE(shares, (QMap<int64_t, double>{{900, graceShare}, {901, mosesShare}}));
        QCOMPARE(QString::fromStdString(order["payments"][0]["payment_method"].value("slug", std::string())),
                 QStringLiteral("entity_wallet"));
        QCOMPARE(records.wallet(800), graceBefore - graceShare);
        QCOMPARE(records.wallet(801), mosesBefore - mosesShare);

        // The printout is that order's receipt for this shop, byte for byte.
        const QByteArray expected = records.receipt(order, 1);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(printer.printed.first(), expected);
        const QString item = QString::fromStdString(order["order_products"][0]["product"].value("name", std::string()));
        QVERIFY(!item.isEmpty());
        // The line as the receipt writes it, in capitals; a long name wraps in
        // its column, so its first word.
        for (const QString& text : {QStringLiteral("Grace Auma"), QStringLiteral("Moses Okello"),
                                    QStringLiteral("(1) ") + item.section(' ', 0, 0).toUpper(),
                                    app::ReceiptLayouts::moneyText(grandTotal)})
            QVERIFY2(printer.printed.first().contains(text.toLatin1()), qPrintable(text));
    }
};

TAVU_TEST_MAIN(TestDemoSplitSale)

}  // namespace test_demo_split_sale

#include "test_demo_split_sale.moc"
