// The demo as a new shop meets it, in the real program on the sample back
// end: every sample business's home shows its figures, and a desk is paired
// the way the README tells (a second copy in POS Mode shows its code as
// text; the manager's copy takes it in Menu -> Connected Devices -> Add
// Device) and sells. Each road runs in a process of its own; the desk is a
// second process of this program, started by the pairing road.

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/demo_drive.h"
#include "support/sample_program.h"

#include "bluetooth/services/receipt_layouts.h"
#include "dashboard/ui/shared/sign_out_confirmation_dialog.h"
#include "lan/models/provisional_id_service.h"
#include "services_and_utils/support/app_settings.h"

#include "support/qtest_kit.h"

#include <QElapsedTimer>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>

#include <atomic>
#include <cmath>
#include <functional>

namespace test_demo_shop {

using namespace testsupport;
using Json = demo::SampleBackend::Json;

QWidget* visibleNamed(QWidget& window, const char* name, const QString& accessibleName) {
    for (QWidget* w : window.findChildren<QWidget*>(QString::fromLatin1(name)))
        if (w->isVisible() && w->accessibleName() == accessibleName) return w;
    return nullptr;
}

// The answers the back end refused, as "status path message".
struct Refusals {
    QStringList seen;
    explicit Refusals(demo::SampleBackend& backend) {
        QObject::connect(&backend, &demo::SampleBackend::requestSeen, &backend,
                         [this](const QString&, const QString& path, int status, const QString& why) {
                             if (status >= 400) seen << QStringLiteral("%1 %2 %3").arg(status).arg(path, why);
                         });
    }
};

// From the till's selling screen: the listing, the customer, the side's
// sell button, the batch, the method, and the confirmation; a card is paid
// with the saved card the card checkout offers first.
bool sellOne(QWidget& window, const char* method, const SaleSteps& steps = {}) {
    if (!submitSale(window, method, steps)) return false;
    if (QByteArray(method) == "bank_card") {
        QWidget* pay = nullptr;
        if (!waitUntil([&] { return (pay = shown(window, "cardPayButton")) != nullptr && pay->isEnabled(); }))
            return stuck(window, "the card's Pay");
        clickCentre(pay);
        if (!waitUntil([&] { return shown(window, "bankCardPaymentFlow") == nullptr; })) return stuck(window, "the card's end");
    }
    // The sale made, the receipt is offered for printing: skipped.
    return skipReceiptToTill(window);
}
bool sellOneForCash(QWidget& window) { return sellOne(window, "cash"); }

// The figures of the end-of-day report's completed sales: the count, the
// revenue, and per method its count and amount text.
struct DayFigures {
    QString completed, revenue;
    QMap<QString, QPair<int, QString>> byMethod;
};
DayFigures readDay(QWidget& window) {
    DayFigures d;
    QWidget* breakdown = shown(window, "breakdown_completed");
    if (!breakdown) return d;
    for (QWidget* row : breakdown->findChildren<QWidget*>("paymentRow"))
        d.byMethod.insert(row->property("method").toString(),
                          {textOf(row->findChild<QLabel*>("rowCount")).toInt(), textOf(row->findChild<QLabel*>("rowAmount"))});
    if (QWidget* card = shown(window, "eodSummaryCard")) {
        if (QWidget* tile = card->findChild<QWidget*>("completedOrdersTile")) d.completed = textOf(tile->findChild<QLabel*>("statValue"));
        if (QWidget* tile = card->findChild<QWidget*>("totalRevenueTile")) d.revenue = textOf(tile->findChild<QLabel*>("statValue"));
    }
    return d;
}

// Where a sale's record differs from the sale made: its status, its one
// line (listing, quantity, unit price), and its payment for the whole total
// by the method ("" for none yet). Empty when it is as sold.
QString recordFault(const Json& o, const char* status, int listingId, int quantity, double price, const char* method) {
    if (!o.is_object() || !o.contains("id")) return "no such order: " + QString::fromStdString(o.dump());
    QStringList faults;
    if (o.value("status", Json()) != Json(status)) faults << "status " + QString::fromStdString(o.value("status", Json()).dump());
    const Json lines = o.value("order_products", Json::array());
    if (lines.size() != 1) faults << QStringLiteral("%1 lines").arg(lines.size());
    else if (idText(lines[0].value("business_price_id", Json())) != QString::number(listingId) ||
             idText(lines[0].value("quantity", Json())).toDouble() != quantity ||
             idText(lines[0].value("price", Json())).toDouble() != price)
        faults << "line " + QString::fromStdString(lines[0].dump());
    const Json payments = o.value("payments", Json::array());
    if (!*method) {
        if (!payments.empty()) faults << "paid " + QString::fromStdString(payments.dump());
    } else if (payments.size() != 1 || payments[0]["payment_method"]["slug"] != Json(method) ||
               payments[0]["status"] != Json("successful") || payments[0]["amount"] != o["grand_total"]) {
        faults << "payments " + QString::fromStdString(payments.dump());
    }
    return faults.join("; ");
}

// The End of Day card of the home: today's takings as it shows them, or
// a negative figure while it shows none.
double homeTakings(QWidget& window) {
    QWidget* card = shown(window, "eodCardContent");
    for (QWidget* row : card ? card->findChildren<QWidget*>() : QList<QWidget*>())
        if (row->property("eodPart").toString() == QLatin1String("totalRevenueRow"))
            if (auto* v = row->findChild<QLabel*>(QStringLiteral("statValue"))) return amountOf(v->text());
    return -1;
}

// The home's own Refresh, above its cards.
bool refreshHome(QWidget& window) {
    QWidget* home = shown(window, "homePageFrame");
    for (QWidget* b : home ? home->findChildren<QWidget*>(QStringLiteral("refreshButton")) : QList<QWidget*>())
        if (b->isVisible()) {
            clickCentre(b);
            return true;
        }
    return false;
}

// The name a kiosk's customer leaves for an order paid at pickup.
const QString kKioskNote = QStringLiteral("Ann, 0772 000111");

// On the kiosk: a customer's order of the plain listing, paid at pickup:
// Pay Later, the name left in the note, and the confirmation (its picture
// taken) saying so in words.
bool kioskOrder(QWidget& window, const QString& listing = kCrisps) {
    if (!addToCart(window, listing)) return false;
    clickCentre(shown(window, "sideSellButton"));
    QPushButton* later = nullptr;
    if (!waitUntil([&] { return (later = shown<QPushButton>(window, "payLater")) != nullptr; })) return stuck(window, "kiosk 1");
    tapInView(later);
    QPlainTextEdit* note = nullptr;
    if (!waitUntil([&] { return (note = shown<QPlainTextEdit>(window, "notesField")) != nullptr; })) return stuck(window, "kiosk 2");
    tapInView(note);
    QTest::keyClicks(note, kKioskNote);
    QWidget* submit = nullptr;
    if (!waitUntil([&] { return (submit = shown(window, "submitButton")) != nullptr && submit->isEnabled(); })) return stuck(window, "kiosk 3");
    // The customer never meets the stock batches: none are shown, nor what they cost.
    if (listing == kBatchTracked) {
        if (!waitUntil([&] { return shown(window, "kioskStockNote") == nullptr; })) return stuck(window, "kiosk batches");
        QTest::qWait(200);
        window.grab().save(screenshotPath("demo_kiosk_batch_tracked_checkout"));
        const QString seen = shownTexts(&window).join('|');
        for (const char* never : {"Batch", "LOT-", "Cost", "Available", "Add Stock"})
            if (seen.contains(QLatin1String(never))) {
                qWarning("the kiosk's checkout shows %s: %s", never, qPrintable(seen));
                return false;
            }
        if (shown(window, "batchBox")) return stuck(window, "kiosk batch box");
    }
    tapInView(submit);
    QWidget* dialog = nullptr;
    if (!waitUntil([&] { return (dialog = shown(window, "OrderConfirmationDialog")) != nullptr; })) return stuck(window, "kiosk 4");
    QTest::qWait(300);
    window.grab().save(screenshotPath("demo_kiosk_confirm_order"));
    const QStringList texts = shownTexts(dialog);
    if (!texts.contains(QStringLiteral("Pay Later")) || texts.contains(QStringLiteral("PAY_LATER")) ||
        !texts.contains(QStringLiteral("No worries! You can pay when you pick up your order."))) {
        qWarning("the kiosk's confirmation reads: %s", qPrintable(texts.join(" | ")));
        return false;
    }
    clickCentre(shown(window, "confirmButton"));
    return skipReceiptToTill(window);
}

// What the program asked of the sample back end, in order, with the
// answers of the routes that make a sale.
struct Asked {
    QList<RecordedRequest> requests;
    QHash<QString, demo::SampleBackend::Json> answers;  // the last answer of each sale route
    QByteArray bearer;
    explicit Asked(demo::SampleBackend& backend) {
        QObject::connect(&backend.rest(), &FakeBackend::requestReceived, &backend,
                         [this](const RecordedRequest& r) {
                             requests << r;
                             // The signed-in account's, as a sale carries it.
                             if (r.apiPath.startsWith(QLatin1String("orders/")) && r.header("Authorization").startsWith("Bearer "))
                                 bearer = r.header("Authorization").mid(7);
                         });
        QObject::connect(&backend.rest(), &FakeBackend::answered, &backend,
                         [this](const RecordedRequest& r, int status, const QByteArray& body) {
                             if (status < 300 && (r.apiPath == QLatin1String("orders/create") ||
                                                  r.apiPath == QLatin1String("orders/initiate-payment")))
                                 answers.insert(r.apiPath, demo::SampleBackend::Json::parse(body.toStdString(), nullptr, false));
                         });
    }
    int count(const QString& path, int from = 0) const {
        int n = 0;
        for (int i = from; i < requests.size(); ++i) n += requests[i].apiPath == path;
        return n;
    }
    // The status checks asked from `from` on, by path.
    QStringList statusChecks(int from = 0) const {
        QStringList paths;
        for (int i = from; i < requests.size(); ++i)
            if (requests[i].apiPath.startsWith(QLatin1String("payments/")) && requests[i].apiPath.endsWith(QLatin1String("/status")))
                paths << requests[i].apiPath;
        return paths;
    }
};

QString idOrEmpty(const demo::SampleBackend::Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<int64_t>());
    return {};
}

// Menu -> Sign out: the orders its warning counts (-1 when it did not
// come), then Cancel.
int signOutWarning(QWidget& window) {
    if (!backUntil(window, [&] { return homeBarItem(window, "Menu") != nullptr; })) return -1;
    QTest::mouseClick(homeBarItem(window, "Menu"), Qt::LeftButton);
    QWidget* out = nullptr;
    if (!waitUntil([&] { return (out = shown(window, "menuSignOut")) != nullptr; })) return stuck(window, "sign out 1"), -1;
    tapInView(out);
    app::SignOutConfirmationDialog* dialog = nullptr;
    if (!waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                for (QWidget* w : top->findChildren<QWidget*>("signOutConfirmationDialog"))
                    if (auto* d = dynamic_cast<app::SignOutConfirmationDialog*>(w); d && d->isVisible()) dialog = d;
            return dialog != nullptr;
        }))
        return stuck(window, "sign out 2"), -1;
    const int orders = dialog->pendingOrders();
    // What the person reads: the warning and its line, only for what is owed.
    auto line = dialog->findChild<QLabel*>("ordersWarning");
    const bool warned = dialog->findChild<QWidget*>("pendingWarning")->isVisible() && line->isVisible();
    const bool reads = warned ? line->text() == app::SignOutConfirmationDialog::ordersWarning(orders) : orders == 0;
    QTest::qWait(100);  // a frame for the picture
    window.grab().save(screenshotPath(QStringLiteral("demo_shop_floor_outage_sign_out_%1").arg(orders)));
    QPointer<QWidget> open(dialog);
    clickCentre(dialog->findChild<QPushButton*>("signOutCancel"));
    if (!waitUntil([&] { return !open || !open->isVisible(); })) return stuck(window, "sign out 3"), -1;
    if (warned != (orders > 0) || !reads) return stuck(window, "sign out 4"), -1;
    return orders;
}

class TestDemoShop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void homeShowsItsFigures_data() {
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("home");
        QTest::newRow("shop") << "Sample Shop" << "managerView";
        QTest::newRow("branch") << "Sample Shop Ntinda" << "managerView";
        QTest::newRow("salon") << "Sample Salon" << "managerView";
        QTest::newRow("estates") << "Sample Estates" << "realEstateManagerDashboard";
        QTest::newRow("supplies") << "Sample Supplies Ltd" << "procurementDashboard";
        QTest::newRow("golf club") << "Sample Golf Club" << "golfClubManagerDashboard";
    }
    // Opened from the business list, the home asks for its figures and
    // shows them all: nothing refused, no error box.
    void homeShowsItsFigures() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_home_*");
        QFETCH(QString, business);
        QFETCH(QString, home);
        SampleDemo demo;
        QVERIFY(demo.start());
        Refusals refused(demo.backend);
        QVERIFY(demo.openHome(business, home.toLatin1().constData()));
        // Loaded: no placeholder left, also a second later (sections start
        // their requests as they are laid out).
        auto loading = [&] { return shown(demo.window, "dashboardShimmerLoading") != nullptr; };
        bool settled = false;
        for (int tries = 0; tries < 20 && !settled; ++tries) {
            QVERIFY(waitUntil([&] { return !loading(); }));
            QTest::qWait(1000);
            settled = !loading();
        }
        QVERIFY(settled);
        QVERIFY(!shown(demo.window, "dashboardErrorWidget"));
        QVERIFY2(refused.seen.isEmpty(), qPrintable(refused.seen.join('\n')));
        QVERIFY(demo.window.grab().save(screenshotPath("demo_home_" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'))));
    }

    // Three sales at the till of Sample Shop, as a cashier makes them: cash
    // for a walk-in, then Grace Auma's wallet, then a card for her. The
    // orders list shows each with its method and customer, the back end
    // keeps each with its line and payment, her wallet is lower by the
    // wallet sale, the home's Refresh shows the day's takings grown by the
    // three, and the end-of-day day counts all three.
    void salesAtTheTill() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_sales");
        SampleDemo demo;
        demo.backend.setCardOutcome(demo::CardOutcome::successful, 0);
        QVERIFY(demo.start());
        MadeOrders made(demo.backend);
        auto walletOfGrace = [&] { return BackEndRecords(demo.backend.rest().baseUrl(), made.bearer).wallet(800); };
        QVERIFY(demo.openHome(QStringLiteral("Sample Shop"), "managerView"));
        auto openDay = [&] {
            QWidget* full = nullptr;
            if (!waitUntil([&] { return (full = shown(demo.window, "viewFullReport")) != nullptr; })) return false;
            tapInView(full);
            return waitUntil([&] { return shown(demo.window, "eodSummaryCard") != nullptr; });
        };

        // The day before the sales, on the home's card and in the report.
        double takingsBefore = -1;
        QVERIFY(waitUntil([&] { return (takingsBefore = homeTakings(demo.window)) >= 0; }));
        QVERIFY(openDay());
        const DayFigures before = readDay(demo.window);
        QVERIFY(!before.completed.isEmpty());
        QVERIFY(leavePage(demo.window, "eodReportView"));

        // The three sales, from the home's Make a Sale.
        QVERIFY(openSaleScreen(demo.window));
        QVERIFY(sellOne(demo.window, "cash"));
        QVERIFY(waitUntil([&] { return made.ids.size() == 1; }));
        const double walletBefore = walletOfGrace();
        QVERIFY(!std::isnan(walletBefore));
        QVERIFY(sellOne(demo.window, "entity_wallet", {kCrisps, QStringLiteral("Grace Auma"), {}}));
        QVERIFY(waitUntil([&] { return made.ids.size() == 2; }));
        QVERIFY(sellOne(demo.window, "bank_card", {kCrisps, QStringLiteral("Grace Auma"), {}}));
        QVERIFY(waitUntil([&] { return made.ids.size() == 3; }));
        QTest::qWait(200);
        QVERIFY(demo.window.grab().save(screenshotPath("demo_till_after_three_sales")));
        QVERIFY(leavePage(demo.window, "makeASaleView") || leavePage(demo.window, "MakeASaleView"));

        // The orders list: each sale with its method and customer.
        QVERIFY(homeBarItem(demo.window, "Orders"));
        QTest::mouseClick(homeBarItem(demo.window, "Orders"), Qt::LeftButton);
        struct Expected { const char* method; const char* customer; };
        const Expected expected[] = {{"CASH", nullptr}, {"WALLET", "Grace Auma"}, {"BANK CARD", "Grace Auma"}};
        double totals[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            QWidget* card = orderCard(demo.window, made.number(i));
            QVERIFY2(card, qPrintable(made.number(i)));
            if (i == 0) {
                QTest::qWait(200);
                QVERIFY(demo.window.grab().save(screenshotPath("demo_orders_after_three_sales")));
            }
            totals[i] = amountOf(textOf(card->findChild<QLabel*>("orderTotal")));
            QVERIFY(totals[i] > 0);
            tapInView(card->findChild<QWidget*>("orderViewDetails"));
            QVERIFY(waitUntil([&] { return shown(demo.window, "orderDetailsPage") != nullptr; }));
            QWidget* payment = nullptr;
            QVERIFY(waitUntil([&] { return (payment = shown(demo.window, "paymentRow")) != nullptr; }));
            QStringList texts;
            for (QLabel* l : payment->findChildren<QLabel*>()) texts << l->text();
            QVERIFY2(texts.contains(QLatin1String(expected[i].method)), qPrintable(texts.join('|')));
            // A walk-in sale names no customer.
            QStringList customers;
            for (QWidget* card : shown(demo.window, "orderDetailsPage")->findChildren<QWidget*>("customerCard"))
                if (card->isVisible()) customers << textOf(card->findChild<QLabel*>("customerName"));
            QCOMPARE(customers, expected[i].customer ? QStringList{QString::fromLatin1(expected[i].customer)} : QStringList());
            QVERIFY(leavePage(demo.window, "orderDetailsPage"));
        }
        // Grace's wallet paid the wallet sale, and only that one.
        QCOMPARE(walletOfGrace(), walletBefore - totals[1]);
        // The back end's records: each order paid by its method for its
        // whole total, with the one line sold (Salted crisps at 2,500).
        BackEndRecords records(demo.backend.rest().baseUrl(), made.bearer);
        const char* const paidBy[] = {"cash", "entity_wallet", "bank_card"};
        for (int i = 0; i < 3; ++i) {
            const Json o = records.order(made.ids[i]);
            const QString fault = recordFault(o, "completed", 303, 1, 2500, paidBy[i]);
            QVERIFY2(fault.isEmpty(), qPrintable(made.number(i) + ": " + fault));
            QCOMPARE(o["grand_total"].get<double>(), totals[i]);
            QCOMPARE(o["order_users"].empty(), i == 0);
            if (i > 0) QCOMPARE(idText(o["order_users"][0]["business_user_id"]), QStringLiteral("900"));
        }

        // The home's Refresh: its End of Day card counts the three sales.
        QToolButton* homeItem = demo.window.findChildren<QToolButton*>("homeBarItem").first();
        QTest::mouseClick(homeItem, Qt::LeftButton);
        const double sold = totals[0] + totals[1] + totals[2];
        QVERIFY(waitUntil([&] { return refreshHome(demo.window); }));
        QVERIFY2(waitUntil([&] { return homeTakings(demo.window) == takingsBefore + sold; }),
                 qPrintable(QStringLiteral("%1 after %2").arg(homeTakings(demo.window)).arg(takingsBefore)));
        // The whole page the card sits on, as far as it scrolls.
        QWidget* page = shown(demo.window, "eodCardContent");
        while (page && page->objectName() != QLatin1String("homeScrollContent")) page = page->parentWidget();
        QVERIFY(page);
        QTest::qWait(300);
        QVERIFY(page->grab().save(screenshotPath("demo_home_after_three_sales")));

        // The day counts the three and their total.
        QVERIFY(openDay());
        DayFigures after;
        QVERIFY2(waitUntil([&] {
            after = readDay(demo.window);
            return after.completed.toInt() == before.completed.toInt() + 3;
        }), qPrintable(after.completed + " after " + before.completed));
        QCOMPARE(amountOf(after.revenue), amountOf(before.revenue) + totals[0] + totals[1] + totals[2]);
        const char* const methods[] = {"cash", "entity_wallet", "bank_card"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(after.byMethod.value(methods[i]).first, before.byMethod.value(methods[i]).first + 1);
            QCOMPARE(amountOf(after.byMethod.value(methods[i]).second), amountOf(before.byMethod.value(methods[i]).second) + totals[i]);
        }
        // The margin's revenue is the day's order revenue it sits under.
        QWidget* margin = shown(demo.window, "eodMarginCard");
        QVERIFY(margin);
        QCOMPARE(amountOf(textOf(margin->findChild<QLabel*>("marginRevenue"))), amountOf(after.revenue));
        QTest::qWait(200);
        QVERIFY(demo.window.grab().save(screenshotPath("demo_day_after_three_sales")));
        bringIntoView(margin);
        QTest::qWait(200);
        QVERIFY(margin->grab().save(screenshotPath("demo_day_margin_after_three_sales")));
    }

    // Two more roads of a first day at the till: a drink sold from its stock
    // batches (the checkout asks for the batch; the batch and the shelf
    // give up the bottle), and a sale held for later, then taken from Held
    // Receipts and sold for cash (the receipt consumed, one order made).
    void batchAndHeldSales() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_batches_and_held");
        SampleDemo demo;
        QVERIFY(demo.start());
        MadeOrders made(demo.backend);
        QByteArray heldBy;
        Json holder;
        QObject::connect(&demo.backend.rest(), &FakeBackend::answered, &demo.backend,
                         [&](const RecordedRequest& r, int status, const QByteArray&) {
                             if (r.apiPath != QLatin1String("held_receipts/create") || status >= 300) return;
                             heldBy = r.header("Authorization").mid(7);
                             holder = r.json.value("business_user_id", Json());
                         });
        QVERIFY(demo.openTill());

        // 1. The batch-tracked drink: its batch LOT-111 chosen on the checkout.
        QVERIFY(sellOne(demo.window, "cash", {kBatchTracked, {}, QStringLiteral("LOT-111")}));
        QVERIFY(waitUntil([&] { return made.ids.size() == 1; }));
        BackEndRecords records(demo.backend.rest().baseUrl(), made.bearer);
        const Json sold = records.order(made.ids[0]);
        QString fault = recordFault(sold, "completed", 301, 1, 1500, "cash");  // on offer at 1,500
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const Json& taken = sold["order_products"][0]["batches"];
        QCOMPARE(taken.size(), size_t(1));
        QCOMPARE(taken[0]["quantity"].get<double>(), 1.0);
        double lotLeft = -1, otherLeft = -1;
        for (const Json& b : records.batches(301)) {
            if (b["batch_number"] == Json("LOT-111")) {
                QCOMPARE(idText(taken[0]["inventory_batch_id"]), idText(b["id"]));
                lotLeft = b["quantity_remaining"].get<double>();
            } else {
                otherLeft = b["quantity_remaining"].get<double>();
            }
        }
        // Seeded with half the listing's 80 bottles each; the sold one came from LOT-111.
        QCOMPARE(lotLeft, 39.0);
        QCOMPARE(otherLeft, 40.0);
        const Json shelf = records.client.post("products/product", {{"business_price_id", 301}});
        QCOMPARE(shelf["business_price"]["quantity"].get<double>(), 79.0);

        // 2. Held for later from the checkout: the back end keeps the receipt.
        QVERIFY(addToCart(demo.window, kCrisps));
        clickCentre(shown(demo.window, "sideSellButton"));
        QWidget* hold = nullptr;
        QVERIFY(waitUntil([&] { return (hold = shown(demo.window, "holdButton")) != nullptr && hold->isEnabled(); }));
        tapInView(hold);
        QVERIFY(waitUntil([&] { return shown(demo.window, "FinishOrderView") == nullptr && shown(demo.window, "actualMakeASaleView"); }));
        QVERIFY(waitUntil([&] { return !heldBy.isEmpty(); }));
        QVERIFY(demo.window.findChildren<QWidget*>("cartCard").isEmpty() || !shown(demo.window, "cartCard"));
        Json held = records.heldReceipts(holder);
        QCOMPARE(held.size(), size_t(1));
        QCOMPARE(held[0]["held_receipt_products"].size(), size_t(1));
        QCOMPARE(idText(held[0]["held_receipt_products"][0]["business_price_id"]), QStringLiteral("303"));
        QCOMPARE(made.ids.size(), 1);  // holding makes no order

        // 3. Later: Held Receipts, Use Order, and the sale finished for cash.
        QWidget* list = nullptr;
        QVERIFY(waitUntil([&] { return (list = shown(demo.window, "heldReceiptsButton")) != nullptr || (list = shown(demo.window, "heldReceiptsTile")); }));
        clickCentre(list);
        QPushButton* use = nullptr;
        QVERIFY(waitUntil([&] { return (use = shown<QPushButton>(demo.window, "useOrderButton")) != nullptr; }));
        QTest::qWait(200);
        QVERIFY(demo.window.grab().save(screenshotPath("demo_till_held_receipts")));
        clickCentre(use);
        QVERIFY(waitUntil([&] { return shown(demo.window, "heldReceiptsListView") == nullptr && shown(demo.window, "cartCard"); }));
        QVERIFY(sellOne(demo.window, "cash", {QString(), {}, {}}));
        QVERIFY(waitUntil([&] { return made.ids.size() == 2; }));
        fault = recordFault(records.order(made.ids[1]), "completed", 303, 1, 2500, "cash");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The receipt was used up by the sale.
        QVERIFY(waitUntil([&] { return records.heldReceipts(holder).empty(); }));
    }

    // A card sale whose bank never answers: once the checks are used up the
    // card page says the payment is not confirmed and the order pending,
    // never that it failed, and the order stands pending at the back end.
    // Try Again follows that same payment again; nothing new is charged.
    void cardSaleNeverAnswered() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_card_unanswered");
        SampleDemo demo;
        demo.backend.setCardOutcome(demo::CardOutcome::never, 0);
        QVERIFY(demo.start());
        demo.env.set("TAVU_PAYMENT_STATUS_INTERVAL_MS", "20");
        Asked asked(demo.backend);
        QVERIFY(demo.openTill());
        QVERIFY(submitSale(demo.window, "bank_card"));
        QWidget* pay = nullptr;
        QVERIFY(waitUntil([&] { return (pay = shown(demo.window, "cardPayButton")) != nullptr && pay->isEnabled(); }));
        // The card is charged the fee too; the screen says the order keeps the sale's total.
        const double saleTotal = amountOf(textOf(shown(demo.window, "feeSubtotal")));
        QVERIFY(saleTotal > 0);
        QVERIFY(amountOf(textOf(shown(demo.window, "feeTotal"))) > saleTotal);
        QVERIFY(textOf(shown(demo.window, "feeNotRecorded")).contains(textOf(shown(demo.window, "feeSubtotal")) + " is recorded, on the order"));
        clickCentre(pay);
        auto unconfirmedShown = [&] {
            auto title = shown<QLabel>(demo.window, "cardResultTitle");
            return title && title->text() == QLatin1String("Payment Not Confirmed Yet");
        };
        QVERIFY(waitUntil(unconfirmedShown, 60000));
        QCOMPARE(asked.count("orders/create"), 1);
        const auto made = asked.answers.value("orders/create");
        const QString orderId = idOrEmpty(made.value("order_id", demo::SampleBackend::Json()));
        const QString status = "payments/" + idOrEmpty(made.value("payment_id", demo::SampleBackend::Json())) + "/status";
        QVERIFY2(!orderId.isEmpty() && status != "payments//status", made.dump().c_str());
        QCOMPARE(asked.statusChecks(), QStringList(QList<QString>(36, status)));
        auto reason = shown<QLabel>(demo.window, "cardFailureReason");
        QVERIFY(reason);
        QVERIFY2(reason->text().contains("not known yet") && reason->text().contains("The order stays pending.") &&
                     reason->text().contains("payment history"),
                 qPrintable(reason->text()));
        QVERIFY(!textShown(demo.window, "Payment Failed"));
        QVERIFY(!textShown(demo.window, "timed out"));
        QTest::qWait(100);
        QVERIFY(demo.window.grab().save(screenshotPath("demo_card_not_confirmed")));
        // The back end's records: one order, pending, its card payment pending.
        SampleClient client{demo.backend.rest().baseUrl(), asked.bearer};
        int code = 0;
        auto order = client.call("GET", "orders/get_this_order?order_id=" + orderId, {}, &code);
        QCOMPARE(code, 200);
        QCOMPARE(order.value("status", std::string()), std::string("pending"));
        QCOMPARE(order["payments"][0].value("status", std::string()), std::string("pending"));
        QCOMPARE(order["payments"][0]["payment_method"].value("slug", std::string()), std::string("bank_card"));
        QCOMPARE(order.value("grand_total", 0.0), saleTotal);

        // Try Again: the same payment is looked at and followed again.
        const int from = asked.requests.size();
        clickCentre(shown(demo.window, "cardTryAgain"));
        QVERIFY(waitUntil([&] { return asked.statusChecks(from).size() >= 37 && unconfirmedShown(); }, 60000));
        QCOMPARE(asked.statusChecks(from), QStringList(QList<QString>(37, status)));
        QCOMPARE(asked.count("orders/create", from), 0);
        QCOMPARE(asked.count("orders/initiate-payment", from), 0);
        QVERIFY(!textShown(demo.window, "Payment Failed"));
        order = client.call("GET", "orders/get_this_order?order_id=" + orderId, {}, &code);
        QCOMPARE(order.value("status", std::string()), std::string("pending"));
    }

    // A mobile-money sale: the back end makes the order from what checkout
    // sends, the phone approves it, and that order, with its own number and
    // the method, is in the orders list; the receipt is fetched for it.
    void mobileMoneySale() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_mobile_money");
        SampleDemo demo;
        QVERIFY(demo.start());
        demo.env.set("TAVU_PAYMENT_STATUS_INTERVAL_MS", "20");
        Asked asked(demo.backend);
        QVERIFY(demo.openTill());
        QVERIFY(submitSale(demo.window, "mobile_money"));
        // The payment page opens on Mobile Money, the method the checkout
        // chose (nothing tapped); then the payer's phone, Initiate Payment.
        QVERIFY(waitUntil([&] { return shown(demo.window, "OrderPaymentFlowPage") != nullptr; }));
        QVERIFY(waitUntil([&] { return shown(demo.window, "option_1") != nullptr; }));
        QVERIFY(waitUntil([&] {
            auto b = shown<QPushButton>(demo.window, "option_1");
            return b && b->text().contains(QChar(0x2714));
        }));
        QVERIFY(initiatePrompt(demo.window, QStringLiteral("0772123456")));
        QVERIFY(waitUntil([&] { return shown(demo.window, "done") != nullptr; }, 60000));
        QVERIFY(textShown(demo.window, "Payment Successful!"));
        QTest::qWait(100);
        QVERIFY(demo.window.grab().save(screenshotPath("demo_mobile_money_paid")));
        // What went: the order beside the phone; what came: that order's number.
        QCOMPARE(asked.count("orders/initiate-payment"), 1);
        QCOMPARE(asked.count("orders/create"), 0);
        RecordedRequest sent;
        for (const auto& r : asked.requests)
            if (r.apiPath == QLatin1String("orders/initiate-payment")) sent = r;
        QCOMPARE(sent.json.value("phone_number", std::string()), std::string("+256772123456"));
        QCOMPARE(sent.json["order_data"]["products"].size(), size_t(1));
        const auto started = asked.answers.value("orders/initiate-payment");
        const QString orderId = idOrEmpty(started.value("order_id", demo::SampleBackend::Json()));
        QVERIFY2(!orderId.isEmpty() && orderId.toInt() >= 6000, started.dump().c_str());
        const QString status = "payments/" + idOrEmpty(started.value("payment_id", demo::SampleBackend::Json())) + "/status";
        QCOMPARE(asked.statusChecks(), QStringList(QList<QString>(3, status)));  // pending twice, then paid
        // Done: the receipt is fetched for that order, then offered.
        const int from = asked.requests.size();
        clickCentre(shown(demo.window, "done"));
        auto receiptsFor = [&] {
            QStringList ids;
            for (int i = from; i < asked.requests.size(); ++i)
                if (asked.requests[i].apiPath == QLatin1String("orders/get_this_order"))
                    ids << asked.requests[i].query.queryItemValue("order_id");
            return ids;
        };
        QVERIFY(waitUntil([&] { return !receiptsFor().isEmpty(); }));
        QCOMPARE(receiptsFor(), QStringList{orderId});
        // The receipt is offered for printing: skipped, back at the till.
        bool offered = false;
        QVERIFY(skipReceiptToTill(demo.window, &offered));
        QVERIFY(offered);
        // The back end's record: that order, paid by mobile money, with the line sold.
        SampleClient client{demo.backend.rest().baseUrl(), asked.bearer};
        int code = 0;
        const auto order = client.call("GET", "orders/get_this_order?order_id=" + orderId, {}, &code);
        QCOMPARE(code, 200);
        QCOMPARE(order.value("status", std::string()), std::string("completed"));
        QCOMPARE(order["payments"][0]["payment_method"].value("slug", std::string()), std::string("mobile_money"));
        QCOMPARE(order["order_products"].size(), size_t(1));
        QCOMPARE(order["order_products"][0]["business_price_id"], sent.json["order_data"]["products"][0]["business_price_id"]);
        // The orders list shows it by its own number; its page names the method.
        QVERIFY(leavePage(demo.window, "makeASaleView") || leavePage(demo.window, "MakeASaleView"));
        QToolButton* ordersItem = nullptr;
        QVERIFY(waitUntil([&] { return (ordersItem = homeBarItem(demo.window, "Orders")) != nullptr; }));
        QTest::mouseClick(ordersItem, Qt::LeftButton);
        const QString number = QString::fromStdString(order.value("order_number", std::string()));
        QWidget* card = orderCard(demo.window, number);
        QVERIFY2(card, qPrintable(number));
        tapInView(card->findChild<QWidget*>("orderViewDetails"));
        QWidget* payment = nullptr;
        QVERIFY(waitUntil([&] { return (payment = shown(demo.window, "paymentRow")) != nullptr; }));
        QStringList texts;
        for (QLabel* l : payment->findChildren<QLabel*>()) texts << l->text();
        QVERIFY2(texts.contains(QLatin1String("MOBILE MONEY")), qPrintable(texts.join('|')));
        QTest::qWait(100);
        QVERIFY(demo.window.grab().save(screenshotPath("demo_mobile_money_order")));
    }

    // The README's desk: the manager signs in and opens Sample Shop; the
    // second copy (its own home, the same back end) chooses POS Mode (or
    // Kiosk Mode) and copies its code; the manager pastes it into Menu ->
    // Connected Devices -> Add Device and pairs; the desk signs in, sets its
    // manager operator's PIN, logs in and sells (the kiosk takes a
    // customer's order, paid at pickup).
    void deskPairsAsTheReadmeSays_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("desk") << "POS Mode";
        QTest::newRow("kiosk") << "Kiosk Mode";
        QTest::newRow("kiosk, batch-tracked") << "Kiosk Mode";
    }
    void deskPairsAsTheReadmeSays() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_desk_pairing and test_demo_kiosk_order");
        QFETCH(QString, mode);
        SampleDemo demo;
        QVERIFY(demo.start());
        QStringList desksSales;
        QList<int64_t> deskOrders;
        QObject::connect(&demo.backend.rest(), &FakeBackend::answered, &demo.backend,
                         [&](const RecordedRequest& r, int status, const QByteArray& body) {
                             if (r.apiPath == QLatin1String("orders/create") && status == 201 &&
                                 r.header("Authorization").startsWith("Bearer sample-terminal-")) {
                                 desksSales << QString::number(status);
                                 const Json answer = Json::parse(body.toStdString(), nullptr, false);
                                 deskOrders << answer.value("order", Json::object()).value("id", int64_t(-1));
                             }
                         });
        QTemporaryDir shared;
        const QString file = shared.filePath("desk.txt");
        SecondCopy desk;
        QProcessEnvironment env = environmentFor(demo.backend.environment());
        env.insert("TAVU_DESK_FILE", file);
        env.insert("TAVU_DESK_MODE", mode);
        const bool tracked = QByteArray(QTest::currentDataTag()).endsWith("batch-tracked");
        if (tracked) env.insert("TAVU_DESK_LISTING", kBatchTracked);
        QVERIFY(desk.start("test_demo_shop", "deskCopy", env));

        // 1. The manager's copy: Default Mode, the sample sign-in, Sample Shop.
        QVERIFY(demo.openHome(QStringLiteral("Sample Shop"), "managerView"));
        // 2. The desk's code, copied.
        QVERIFY(waitUntil([&] { return readShared(file).startsWith("code "); }, 60000));
        const QString code = readShared(file).mid(5);
        // 3. Menu -> Connected Devices -> Add Device, the code pasted, Enter.
        QVERIFY(homeBarItem(demo.window, "Menu"));
        QTest::mouseClick(homeBarItem(demo.window, "Menu"), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(demo.window, "menuTile_connectedDevices") != nullptr; }));
        tapInView(shown(demo.window, "menuTile_connectedDevices"));
        QVERIFY(waitUntil([&] { return shown(demo.window, "addDevice") != nullptr; }));
        clickCentre(shown(demo.window, "addDevice"));
        QLineEdit* field = nullptr;
        QVERIFY(waitUntil([&] { return (field = shown<QLineEdit>(demo.window, "codeEntryField")) != nullptr; }));
        QGuiApplication::clipboard()->setText(code);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), code);
        QTest::keyClick(field, Qt::Key_Return);
        // Sample Shop is ticked, being the business open: Pair Device.
        QPushButton* pair = nullptr;
        QVERIFY(waitUntil([&] { return (pair = shown<QPushButton>(demo.window, "pairDevice")) != nullptr && pair->isEnabled(); }));
        QTest::qWait(100);
        QVERIFY(demo.window.grab().save(screenshotPath("demo_desk_pair_confirm")));
        clickCentre(pair);
        QVERIFY(waitUntil([&] { return shown(demo.window, "devicePairingConfirmView") == nullptr; }));
        QVERIFY(waitUntil([&] { return shown(demo.window, "deviceCard") != nullptr; }));  // the list shows the desk
        // 4. The desk signs in, is set up, logs its operator in and sells:
        // the back end makes the desk's order.
        QVERIFY2(waitUntil([&] { return !desksSales.isEmpty(); }, 120000), qPrintable(readShared(file)));
        // The back end's record of the desk's sale: paid in cash at the desk;
        // the kiosk's order waits for its payment at pickup, with the name
        // the customer left.
        SampleClient records(demo.backend.rest().baseUrl());
        QVERIFY(records.signIn());
        const bool kiosk = mode == QLatin1String("Kiosk Mode");
        const Json o = records.call("GET", QStringLiteral("orders/get_this_order?order_id=%1").arg(deskOrders.value(0)));
        const QString fault = tracked ? recordFault(o, "pending", 301, 1, 1500, "")
                                      : recordFault(o, kiosk ? "pending" : "completed", 303, 1, 2500, kiosk ? "" : "cash");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        if (kiosk) QCOMPARE(o["note"], Json(kKioskNote.toStdString()));
        if (tracked) {
            // Chosen for the customer: the nearest expiry that covers the line (the other lot expired).
            const Json& taken = o["order_products"][0]["batches"];
            QCOMPARE(taken.size(), size_t(1));
            QCOMPARE(taken[0]["quantity"].get<double>(), 1.0);
            QString lot;
            const Json lots = records.call("GET", "inventory_batches?business_price_id=301&page=1")["data"];
            for (const Json& b : lots)
                if (idText(b["id"]) == idText(taken[0]["inventory_batch_id"])) lot = QString::fromStdString(b.value("batch_number", std::string()));
            QCOMPARE(lot, QStringLiteral("LOT-111"));
        }
        QCOMPARE(desksSales.size(), 1);
        writeShared(file, "seen");
        QVERIFY(desk.endedWell(60000));
    }

    // The README's two tills: this copy serves Sample Shop on the local
    // network; a second copy (its own home, the same back end) finds it by
    // the address typed by hand, pairs with its code, opens the business
    // again and sells; the sale stands on the serving till.
    void shopFloorAsTheReadmeSays() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_shop_floor");
        SampleDemo demo;
        QVERIFY(demo.start());
        QStringList clientsCloudSales;
        QObject::connect(&demo.backend.rest(), &FakeBackend::answered, &demo.backend,
                         [&](const RecordedRequest& r, int status, const QByteArray&) {
                             if (r.apiPath == QLatin1String("orders/create")) clientsCloudSales << QString::number(status);
                         });
        QTemporaryDir shared;
        const QString file = shared.filePath("till.txt");
        SecondCopy till;
        QProcessEnvironment env = environmentFor(demo.backend.environment());
        env.insert("TAVU_TILL_FILE", file);

        QVERIFY(demo.openHome(QStringLiteral("Sample Shop"), "managerView"));
        QVERIFY(openLanSettings(demo.window));
        const quint16 free = serveOnAFreePort(demo.window);
        QVERIFY(free != 0);
        const QString digits = pairingDigits(demo.window);
        QCOMPARE(digits.size(), 6);
        QTest::qWait(100);
        QVERIFY(demo.window.grab().save(screenshotPath("demo_shop_floor_server")));
        writeShared(file, QStringLiteral("code %1 %2").arg(digits).arg(free));
        QVERIFY(till.start("test_demo_shop", "clientTillCopy", env));

        // The client's sale, made through this till, stands in its database
        // as a shop-floor order; the back end has not seen it.
        const QString dbPath = demo.env.dataHome() + "/tavu/databases/korvo_offline.db";
        QVERIFY2(waitUntil([&] { return lanOrders(dbPath) == 1; }, 180000), qPrintable(readShared(file)));
        QVERIFY2(clientsCloudSales.isEmpty(), qPrintable(clientsCloudSales.join(',')));
        // The paired till on the server's card, with its state badge: the
        // settings opened again list it.
        QVERIFY(leavePage(demo.window, "lanSettingsView"));
        tapInView(shown(demo.window, "openLanSettingsButton"));
        QLabel* state = nullptr;
        QVERIFY(waitUntil([&] { return (state = shown<QLabel>(demo.window, "clientState")) != nullptr; }));
        QCOMPARE(state->text(), QStringLiteral("Active"));
        tapInView(state);  // brought into view; a label takes no tap
        QTest::qWait(200);
        QVERIFY(shown(demo.window, "connectedClients")->grab().save(screenshotPath("demo_shop_floor_connected_tills")));
        QVERIFY(demo.window.grab().save(screenshotPath("demo_shop_floor_server_after_sale")));
        writeShared(file, "seen");
        QVERIFY(till.endedWell(60000));
    }

    // The README's two tills through an outage, the sample back end a
    // program of its own: this copy serves Sample Shop; a second copy pairs
    // by the typed address and code and sells while the back end is stopped
    // (SIGSTOP); once it goes on (SIGCONT), this till takes the sale up by
    // itself and its Sync Now then ends well. The back end holds one new
    // order with the sale's line,
    // nothing is owed here, the sale is known by the back end's id, its
    // receipt prints here from that order, and the sign-out warns of nothing.
    void shopFloorSaleInAnOutage() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_shop_floor_outage");
        SampleProgramDemo demo;
        QVERIFY(demo.start());
        const QString base = qEnvironmentVariable("TAVU_API_BASE_URL");
        QVERIFY(!base.isEmpty());
        app::AppSettings::reload();  // this process is the serving till: it reads the same settings
        // The back end's orders, read through its own routes: newest first.
        BackEndRecords records(base, {});
        QVERIFY(records.client.signIn());
        auto orders = [&] {
            return records.client.post("orders/list", {{"business_id", 1}, {"status", "all"}, {"per_page", 100}});
        };
        const Json before = orders();
        QVERIFY2(before["meta"]["total"].is_number_integer(), before.dump().substr(0, 500).c_str());

        QVERIFY(demo.open());
        UsbReceiptPrinter printer(demo.window);
        QVERIFY(openBusiness(demo.window, QStringLiteral("Sample Shop"), "managerView"));
        QVERIFY(openLanSettings(demo.window));
        const quint16 port = serveOnAFreePort(demo.window);
        QVERIFY(port != 0);
        const QString digits = pairingDigits(demo.window);
        QCOMPARE(digits.size(), 6);

        QTemporaryDir shared;
        const QString file = shared.filePath("till.txt");
        writeShared(file, QStringLiteral("code %1 %2").arg(digits).arg(port));
        SecondCopy till;
        QProcessEnvironment tillEnv = environmentFor(demo.backend.env);
        tillEnv.insert("TAVU_TILL_FILE", file);
        tillEnv.insert("TAVU_TILL_OUTAGE", "1");
        QVERIFY(till.start("test_demo_shop", "clientTillCopy", tillEnv));
        // The client till paired, its selling screen open: the back end stops,
        // and only once the stop holds is the client told to sell.
        QVERIFY2(waitUntil([&] { return readShared(file) == QLatin1String("ready"); }, 180000), qPrintable(readShared(file)));
        QVERIFY(demo.backend.stop());
        writeShared(file, "go");
        const QString dbPath = demo.env.dataHome() + "/tavu/databases/korvo_offline.db";
        QVERIFY2(waitUntil([&] { return readShared(file) == QLatin1String("sold") && lanOrders(dbPath) == 1; }, 120000),
                 qPrintable(readShared(file)));
        const QString provisional = lanOrderProvisionalId(dbPath);
        QVERIFY2(app::ProvisionalIdService::isProvisional(provisional) && provisional.endsWith("_1_order"), qPrintable(provisional));
        QVERIFY(demo.backend.isStopped());

        // The sign-out warns of the one sale this till still owes the back end.
        QCOMPARE(signOutWarning(demo.window), 1);

        // The local-network settings count the sale waiting; once the back
        // end goes on, the serving till takes it up by itself (nothing
        // pressed) and counts nothing; Sync Now then ends well with nothing
        // left to upload.
        QVERIFY(openLanSettings(demo.window));
        QVERIFY(waitUntil([&] { return pendingItems(demo.window) == QLatin1String("1"); }));
        demo.backend.signal(SIGCONT);
        QVERIFY(waitUntil([&] { return !demo.backend.isStopped(); }));
        QVERIFY(waitUntil([&] { return demo.backend.requestsTo("POST /api/v1/orders/create 201") == 1; }, 180000));
        QVERIFY(waitUntil([&] { return pendingItems(demo.window) == QLatin1String("0"); }));
        // Sync Now: while the till's own run (its pulls after the upload)
        // goes on, it waits for it and then runs.
        QWidget* syncNow = nullptr;
        QVERIFY(waitUntil([&] { return (syncNow = shown(demo.window, "syncNowButton")) != nullptr; }));
        tapInView(syncNow);
        QLabel* title = nullptr;
        QVERIFY(waitUntil([&] {
            title = shown<QLabel>(demo.window, "statusTitle");
            return title && shown(demo.window, "doneButton") != nullptr;
        }, 180000));
        QTest::qWait(100);  // a frame for the picture
        QVERIFY(demo.window.grab().save(screenshotPath("demo_shop_floor_outage_synced")));
        QCOMPARE(title->text(), QStringLiteral("Sync Complete"));
        QCOMPARE(textOf(shown(demo.window, "statusMessage")), QStringLiteral("Sync completed successfully"));
        QWidget* uploaded = shown(demo.window, "uploadedRow");
        QVERIFY(uploaded);
        QCOMPARE(textOf(uploaded->findChild<QLabel*>("successChip")), QStringLiteral("0 success"));
        QVERIFY(!uploaded->findChild<QLabel*>("failedChip"));
        clickCentre(shown(demo.window, "doneButton"));
        QVERIFY(waitUntil([&] { return shown(demo.window, "doneButton") == nullptr; }));
        // The settings opened again: nothing waits.
        QVERIFY(backUntil(demo.window, [&] { return shown(demo.window, "openLanSettingsButton") != nullptr; }));
        tapInView(shown(demo.window, "openLanSettingsButton"));
        QVERIFY(waitUntil([&] { return pendingItems(demo.window) == QLatin1String("0"); }));

        // The back end: one new order, the sale's one line, paid in cash,
        // made by one create; the sale's provisional id names it here.
        const Json after = orders();
        QCOMPARE(after["meta"]["total"].get<int64_t>(), before["meta"]["total"].get<int64_t>() + 1);
        const int64_t made = after["data"][0].value("id", int64_t(-1));
        for (const Json& o : before["data"]) QVERIFY(o.value("id", int64_t(-1)) != made);
        const Json order = records.order(made);
        const QString fault = recordFault(order, "completed", 303, 1, 2500, "cash");
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(demo.backend.requestsTo("POST /api/v1/orders/create 201"), 1);
        QCOMPARE(resolvedId(dbPath, provisional), made);

        // Its receipt, printed here from the order list's entry of the back
        // end's number.
        QVERIFY(backUntil(demo.window, [&] { return homeBarItem(demo.window, "Orders") != nullptr; }));
        QTest::mouseClick(homeBarItem(demo.window, "Orders"), Qt::LeftButton);
        const QString number = QString::fromStdString(order.value("order_number", std::string()));
        QVERIFY(!number.isEmpty());
        QWidget* card = orderCard(demo.window, number);
        QVERIFY2(card, qPrintable(number));
        tapInView(card->findChild<QWidget*>("orderViewDetails"));
        QWidget* print = nullptr;
        QVERIFY(waitUntil([&] { return (print = shown(demo.window, "orderDetailsPrint")) != nullptr && print->isEnabled(); }));
        tapInView(print);
        QVERIFY(waitUntil([&] { return printer.printed.size() == 1; }));
        const QByteArray expected = records.receipt(order, 1);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(printer.printed.first(), expected);
        QVERIFY(printer.printed.first().contains("(1) SALTED"));
        QVERIFY(printer.printed.first().contains(app::ReceiptLayouts::moneyText(2500).toLatin1()));

        // Nothing is owed any more: the sign-out warns of nothing.
        QCOMPARE(signOutWarning(demo.window), 0);
        writeShared(file, "seen");
        QVERIFY(till.endedWell(60000));
    }

    // The day the back end does not answer, before either till has loaded
    // anything: this copy serves Sample Shop and keeps its catalogue with
    // the drinks' batches; a second copy, whose saved catalogue is gone,
    // pairs and asks this till for its listings, which come with their
    // batches. The back end then stops (SIGSTOP); each till
    // opens its selling screen, hears nothing for the grid, sells the
    // batch-tracked drink from the prices and batches saved on it, and the
    // sale waits on this till. Once the back end goes on (SIGCONT) and the
    // queue is uploaded, the back end holds each sale once.
    void shopFloorSellsFromSavedPrices() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_shop_floor_saved_prices");
        SampleProgramDemo demo;
        QVERIFY(demo.start());
        const QString base = qEnvironmentVariable("TAVU_API_BASE_URL");
        QVERIFY(!base.isEmpty());
        app::AppSettings::reload();
        BackEndRecords records(base, {});
        QVERIFY(records.client.signIn());
        auto orders = [&] {
            return records.client.post("orders/list", {{"business_id", 1}, {"status", "all"}, {"per_page", 100}});
        };
        const Json before = orders();
        QVERIFY2(before["meta"]["total"].is_number_integer(), before.dump().substr(0, 500).c_str());

        QVERIFY(demo.openHome(QStringLiteral("Sample Shop"), "managerView"));
        QVERIFY(openLanSettings(demo.window));
        const quint16 port = serveOnAFreePort(demo.window);
        QVERIFY(port != 0);
        // Serving, this till keeps the catalogue here, the drinks with their batches.
        const QString dbPath = demo.env.dataHome() + "/tavu/databases/korvo_offline.db";
        QVERIFY2(waitUntil([&] { return listingsSavedWithBatches(dbPath) == 3; }, 120000),
                 qPrintable(QString::number(listingsSavedWithBatches(dbPath))));
        const QString digits = pairingDigits(demo.window);
        QCOMPARE(digits.size(), 6);

        QTemporaryDir shared;
        const QString file = shared.filePath("till.txt");
        writeShared(file, QStringLiteral("code %1 %2").arg(digits).arg(port));
        SecondCopy till;
        QProcessEnvironment tillEnv = environmentFor(demo.backend.env);
        tillEnv.insert("TAVU_TILL_FILE", file);
        tillEnv.insert("TAVU_TILL_SAVED", "1");
        QVERIFY(till.start("test_demo_shop", "clientTillCopy", tillEnv));
        // Its saved catalogue gone, the client takes it again from this till.
        QVERIFY2(waitUntil([&] { return readShared(file) == QLatin1String("ready"); }, 240000), qPrintable(readShared(file)));

        // Nothing loaded yet on either till's selling screen: the back end stops.
        QVERIFY(demo.backend.stop());
        writeShared(file, "go");
        QVERIFY(backUntil(demo.window, [&] { return shown<QLineEdit>(demo.window, "menuSearch") != nullptr; }));
        QVERIFY(homeBarItem(demo.window, "Home"));
        QTest::mouseClick(homeBarItem(demo.window, "Home"), Qt::LeftButton);
        QVERIFY(openSaleScreen(demo.window));
        QVERIFY(chooseSavedPrices(demo.window, "demo_shop_floor_serving_saved_prices_offer"));
        QVERIFY(sellOne(demo.window, "cash", {kBatchTracked, {}, QStringLiteral("LOT-111")}));
        QVERIFY(waitUntil([&] { return ownLanOrders(dbPath) == 1; }));
        QVERIFY2(waitUntil([&] { return readShared(file) == QLatin1String("sold") && lanOrders(dbPath) == 1; }, 240000),
                 qPrintable(readShared(file)));
        QVERIFY(demo.backend.isStopped());
        demo.backend.signal(SIGCONT);
        QVERIFY(waitUntil([&] { return !demo.backend.isStopped(); }));

        // The two sales wait on this till and go up by themselves once the
        // back end answers again: nothing is pressed. The back end is asked
        // every two seconds, not on every turn of the wait.
        QElapsedTimer asked;
        int64_t total = before["meta"]["total"].get<int64_t>();
        QVERIFY2(waitUntil([&] {
                     if (asked.isValid() && asked.elapsed() < 2000) return false;
                     asked.start();
                     const Json now = orders();
                     if (now["meta"]["total"].is_number_integer()) total = now["meta"]["total"].get<int64_t>();
                     return total == before["meta"]["total"].get<int64_t>() + 2;
                 }, 180000),
                 qPrintable(QString::number(total)));
        QVERIFY(backUntil(demo.window, [&] { return homeBarItem(demo.window, "Menu") != nullptr && !shown(demo.window, "actualMakeASaleView"); }));
        QVERIFY(openLanSettings(demo.window));
        QVERIFY(waitUntil([&] { return pendingItems(demo.window) == QLatin1String("0"); }));

        // The back end: two new orders, each the drink from LOT-111, each made by one create.
        const Json after = orders();
        QCOMPARE(after["meta"]["total"].get<int64_t>(), before["meta"]["total"].get<int64_t>() + 2);
        QCOMPARE(demo.backend.requestsTo("POST /api/v1/orders/create 201"), 2);
        QSet<int64_t> known;
        for (const Json& o : before["data"]) known.insert(o.value("id", int64_t(-1)));
        int made = 0;
        for (const Json& o : after["data"]) {
            const int64_t id = o.value("id", int64_t(-1));
            if (known.contains(id)) continue;
            ++made;
            const Json order = records.order(id);
            const QString fault = recordFault(order, "completed", 301, 1, 1500, "cash");
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            const Json& taken = order["order_products"][0]["batches"];
            QCOMPARE(taken.size(), size_t(1));
            bool fromLot = false;
            for (const Json& b : records.batches(301))
                if (b["batch_number"] == Json("LOT-111")) fromLot = idText(taken[0]["inventory_batch_id"]) == idText(b["id"]);
            QVERIFY(fromLot);
        }
        QCOMPARE(made, 2);
        writeShared(file, "seen");
        QVERIFY(till.endedWell(60000));
    }

    // The client till of shopFloorAsTheReadmeSays, in its own process and home.
    void clientTillCopy() {
        const QString file = qEnvironmentVariable("TAVU_TILL_FILE");
        if (file.isEmpty()) QSKIP("the client till of test_demo_shop_floor");
        const QStringList told = readShared(file).split(' ');
        QCOMPARE(told.size(), 3);
        TempEnvironment env;
        host::HostWindow window(realProject());
        QVERIFY(openProgram(window));
        QVERIFY(openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));
        // A till that was never downloaded: what its own start saved from
        // the back end is removed, so what it sells from came from the
        // serving till.
        const bool fromSaved = qEnvironmentVariableIsSet("TAVU_TILL_SAVED");
        std::function<bool()> listingsFromTill = [] { return false; };
        const QString dbPath = env.dataHome() + "/tavu/databases/korvo_offline.db";
        if (fromSaved) {
            QVERIFY(waitUntil([&] { return listingsSavedWithBatches(dbPath) == 3; }, 120000));
            QVERIFY(runOne(dbPath, "DELETE FROM catalogue_business_prices; DELETE FROM business_prices;"));
            QCOMPARE(listingsSavedWithBatches(dbPath), 0);
            // From here on, whether the listings were asked of the serving till.
            static QtMessageHandler earlier = nullptr;
            static std::atomic<bool> askedTill{false};
            earlier = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& where, const QString& text) {
                if (text.contains(QLatin1String("LanClientApiService: POST")) && text.contains(QLatin1String("/api/v1/business_prices/list")))
                    askedTill = true;
                if (earlier) earlier(type, where, text);
            });
            listingsFromTill = [] { return askedTill.load(); };
        }
        QVERIFY(openLanSettings(window));
        QVERIFY(pairByTypedAddress(window, told[2], told[1], "demo_shop_floor_manual_entry"));
        QTest::qWait(100);
        QVERIFY(window.grab().save(screenshotPath("demo_shop_floor_client")));
        QVERIFY(reopenBusiness(window, QStringLiteral("Sample Shop")));
        if (fromSaved) {
            // The catalogue comes through the serving till; then the back end stops.
            QVERIFY2(waitUntil([&] { return listingsFromTill() && listingsSavedWithBatches(dbPath) == 3; }, 120000),
                     qPrintable(QString::number(listingsSavedWithBatches(dbPath))));
            QTest::qWait(100);
            QVERIFY(window.grab().save(screenshotPath("demo_shop_floor_client_home")));
            writeShared(file, "ready");
            QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("go"); }, kProcessDeadlineMs));
            QVERIFY(openSaleScreen(window));
            QVERIFY(chooseSavedPrices(window, "demo_shop_floor_client_saved_prices_offer"));
            QTest::qWait(100);
            QVERIFY(window.grab().save(screenshotPath("demo_shop_floor_client_saved_prices")));
            QVERIFY(sellOne(window, "cash", {kBatchTracked, {}, QStringLiteral("LOT-111")}));
            writeShared(file, "sold");
            QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("seen"); }, 300000));
            return;
        }
        QVERIFY(openSaleScreen(window));
        // Through an outage the serving till says when the back end has
        // stopped. The listings are a list of the back end's, which never
        // goes through the serving till: they are shown before it stops.
        const bool outage = qEnvironmentVariableIsSet("TAVU_TILL_OUTAGE");
        if (outage) {
            QVERIFY(waitUntil([&] { return listingAt(window, kCrisps).isValid(); }, 60000) || stuck(window, "the listings"));
            writeShared(file, "ready");
            QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("go"); }, kProcessDeadlineMs));
        }
        QVERIFY(sellOneForCash(window));
        if (outage) writeShared(file, "sold");
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("seen"); }, outage ? 240000 : 120000));
    }

    // The desk's side of deskPairsAsTheReadmeSays, in its own process and home.
    void deskCopy() {
        const QString file = qEnvironmentVariable("TAVU_DESK_FILE");
        if (file.isEmpty()) QSKIP("the desk of test_demo_desk_pairing");
        TempEnvironment env;
        host::HostWindow window(realProject());
        QVERIFY(openProgram(window));
        const bool kiosk = qEnvironmentVariable("TAVU_DESK_MODE") == QLatin1String("Kiosk Mode");
        QVERIFY(chooseStartMode(window, kiosk ? QStringLiteral("Kiosk Mode") : QStringLiteral("POS Mode")));
        QLineEdit* text = nullptr;
        QVERIFY(waitUntil([&] { return (text = shown<QLineEdit>(window, "pairingCodeText")) != nullptr; }));
        QTest::qWait(100);
        if (!kiosk) QVERIFY(window.grab().save(screenshotPath("demo_desk_code_as_text")));
        QGuiApplication::clipboard()->clear();
        clickCentre(shown(window, "pairingCodeCopy"));
        QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        // The person carries the clipboard to the other copy.
        writeShared(file, "code " + QGuiApplication::clipboard()->text());

        if (kiosk) {
            QVERIFY(setUpKiosk(window, "4321"));
            const QString listing = qEnvironmentVariable("TAVU_DESK_LISTING");
            QVERIFY(kioskOrder(window, listing.isEmpty() ? kCrisps : listing));
        } else {
            QVERIFY(setUpDeskManager(window, "4321"));
            QWidget* sale = nullptr;
            QVERIFY(waitUntil([&] { return (sale = visibleNamed(window, "posTile", QStringLiteral("New Sale"))) != nullptr; }));
            clickCentre(sale);
            QVERIFY(sellOneForCash(window));
        }
        // Until the manager's side has seen the order.
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("seen"); }, 60000));
        QTest::qWait(200);
        QVERIFY(window.grab().save(screenshotPath(kiosk ? "demo_kiosk_after_order" : "demo_desk_after_sale")));
    }
};

TAVU_TEST_MAIN(TestDemoShop)
}  // namespace test_demo_shop

#include "test_demo_shop.moc"
