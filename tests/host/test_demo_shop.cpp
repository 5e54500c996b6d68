// The demo as a new shop meets it, in the real program on the sample back
// end: every sample business's home shows its figures, and a desk is paired
// the way the README tells (a second copy in POS Mode shows its code as
// text; the manager's copy takes it in Menu -> Connected Devices -> Add
// Device) and sells. Each road runs in a process of its own; the desk is a
// second process of this program, started by the pairing road.

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/demo_window.h"
#include "support/sample_client.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

namespace test_demo_shop {

using testsupport::clickCentre;
using testsupport::realProject;
using testsupport::shown;
using testsupport::waitUntil;

// A widget brought into view in its scroll area, then tapped.
void tapInView(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(w);
            QCoreApplication::processEvents();
            break;
        }
    clickCentre(w);
}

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

// The line the desk writes for the test's manager: the copied code, then
// what it did.
QString readShared(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
void writeShared(const QString& file, const QString& text) {
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(text.toUtf8());
        f.commit();
    }
}

// The text of a label, or of a QLineEdit/QPushButton shown with a name.
QString textOf(QWidget* w) {
    if (auto l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

// A step that did not come: the window as it stands, for a look.
bool stuck(QWidget& window, const char* where) {
    window.grab().save(testsupport::screenshotPath("demo_till_stuck"));
    qWarning("the sale stopped at %s", where);
    return false;
}

// The selling screen's customer: the cashier's "Customers" button, the name
// searched for, and its result tapped.
bool pickCustomer(QWidget& window, const QString& name) {
    QWidget* button = nullptr;
    for (QWidget* b : window.findChildren<QWidget*>("cashierButton")) {
        auto label = b->findChild<QLabel*>("cashierButtonLabel");
        if (b->isVisible() && label && label->text() == QLatin1String("Customers")) button = b;
    }
    if (!button) return stuck(window, "customer 1");
    clickCentre(button);
    QLineEdit* query = nullptr;
    if (!waitUntil([&] { return (query = shown<QLineEdit>(window, "searchQuery")) != nullptr; })) return stuck(window, "customer 2");
    QTest::keyClicks(query, name.section(' ', 0, 0));
    QTest::keyClick(query, Qt::Key_Return);
    QWidget* hit = nullptr;
    if (!waitUntil([&] {
            for (QWidget* tile : window.findChildren<QWidget*>("searchResultTile"))
                for (QLabel* l : tile->findChildren<QLabel*>())
                    if (tile->isVisible() && l->text() == name) hit = l;
            return hit != nullptr;
        }, 15000))
        return stuck(window, "customer 3");
    tapInView(hit);
    const bool picked = waitUntil([&] {
        for (QWidget* card : window.findChildren<QWidget*>("customerCard"))
            if (auto n = card->findChild<QPushButton*>("customerName"); card->isVisible() && n && n->text().contains(name)) return true;
        return false;
    }, 10000);
    return picked || stuck(window, "customer 4");
}

// From the till's selling screen: a tap on the second listing (the first
// asks for its pack), the customer when one is named, the side's sell
// button, the method, and the confirmation; a card is paid with the saved
// card the card checkout offers first.
bool sellOne(QWidget& window, const char* method, const QString& customer = {});
// The same up to the confirmation's "Confirm": the payment's own road then starts.
bool submitOne(QWidget& window, const char* method, const QString& customer = {}) {
    QAbstractItemView* grid = nullptr;
    if (!waitUntil([&] {
            QWidget* view = shown(window, "actualMakeASaleView");
            for (auto* v : (view ? view : &window)->findChildren<QAbstractItemView*>())
                if (v->isVisible() && v->model() && v->model()->rowCount() > 1) grid = v;
            return grid != nullptr;
        }, 20000))
        { qWarning("sale stopped at step 2"); return false; }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    if (!waitUntil([&] { return !window.findChildren<QWidget*>("cartCard").isEmpty() && shown(window, "sideSellButton"); }))
        { qWarning("sale stopped at step 3"); return false; }
    if (!customer.isEmpty() && !pickCustomer(window, customer)) { qWarning("sale stopped at step 4"); return false; }
    clickCentre(shown(window, "sideSellButton"));
    // A shop that lets customers pay later may start on Pay Later (and set
    // it again once its settings are read): Pay Now until the methods show.
    const QByteArray chip = QByteArray("method_") + method;
    if (!waitUntil([&] {
            if (shown(window, chip.constData())) return true;
            if (auto now = shown<QPushButton>(window, "payNow"); now && !now->text().contains(QChar(0x2714))) clickCentre(now);
            return false;
        }, 15000)) { window.grab().save(testsupport::screenshotPath("demo_till_stuck")); qWarning("sale stopped at step 5"); return false; }
    tapInView(shown(window, chip.constData()));
    QWidget* submit = nullptr;
    if (!waitUntil([&] { return (submit = shown(window, "submitButton")) != nullptr && submit->isEnabled(); })) { qWarning("sale stopped at step 6"); return false; }
    tapInView(submit);
    if (!waitUntil([&] { return shown(window, "confirmButton") != nullptr; })) { qWarning("sale stopped at step 7"); return false; }
    clickCentre(shown(window, "confirmButton"));
    return true;
}
bool sellOne(QWidget& window, const char* method, const QString& customer) {
    if (!submitOne(window, method, customer)) return false;
    if (QByteArray(method) == "bank_card") {
        QWidget* pay = nullptr;
        if (!waitUntil([&] { return (pay = shown(window, "cardPayButton")) != nullptr && pay->isEnabled(); })) { qWarning("sale stopped at step 8"); return false; }
        clickCentre(pay);
        if (!waitUntil([&] { return shown(window, "bankCardPaymentFlow") == nullptr; }, 30000)) { qWarning("sale stopped at step 9"); return false; }
    }
    // The sale made, the receipt is offered for printing: skipped.
    if (waitUntil([&] {
            if (QWidget* ask = shown(window, "PrintReceiptQuestion"))
                for (QPushButton* b : ask->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text() == QLatin1String("Skip")) clickCentre(b);
            return shown(window, "FinishOrderView") == nullptr && shown(window, "actualMakeASaleView") != nullptr;
        }, 20000))
        return true;
    window.grab().save(testsupport::screenshotPath("demo_till_stuck"));
    qWarning("sale stopped at the end");
    return false;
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

// A money text's amount ("UGX 12,000.00" is 12000).
double amountOf(const QString& text) {
    QString digits;
    for (QChar ch : text)
        if (ch.isDigit() || ch == u'.' || ch == u'-') digits += ch;
    return digits.toDouble();
}

// What the program asked of the sample back end, in order, with the
// answers of the routes that make a sale.
struct Asked {
    QList<testsupport::RecordedRequest> requests;
    QHash<QString, demo::SampleBackend::Json> answers;  // the last answer of each sale route
    QByteArray bearer;
    explicit Asked(demo::SampleBackend& backend) {
        QObject::connect(&backend.rest(), &testsupport::FakeBackend::requestReceived, &backend,
                         [this](const testsupport::RecordedRequest& r) {
                             requests << r;
                             // The signed-in account's, as a sale carries it.
                             if (r.apiPath.startsWith(QLatin1String("orders/")) && r.header("Authorization").startsWith("Bearer "))
                                 bearer = r.header("Authorization").mid(7);
                         });
        QObject::connect(&backend.rest(), &testsupport::FakeBackend::answered, &backend,
                         [this](const testsupport::RecordedRequest& r, int status, const QByteArray& body) {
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

QString idText(const demo::SampleBackend::Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<int64_t>());
    return {};
}

// Visible labels whose text holds `part`, for what a screen must never say.
bool textShown(QWidget& window, const QString& part) {
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->isVisible() && l->text().contains(part)) return true;
    return false;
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
        testsupport::SampleDemo demo;
        QVERIFY(demo.start());
        Refusals refused(demo.backend);
        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(testsupport::openBusiness(window, business, home.toLatin1().constData()));
        // Loaded: no placeholder left, also a second later (sections start
        // their requests as they are laid out).
        auto loading = [&] { return shown(window, "dashboardShimmerLoading") != nullptr; };
        bool settled = false;
        for (int tries = 0; tries < 20 && !settled; ++tries) {
            QVERIFY(waitUntil([&] { return !loading(); }));
            QTest::qWait(1000);
            settled = !loading();
        }
        QVERIFY(settled);
        QVERIFY(!shown(window, "dashboardErrorWidget"));
        QVERIFY2(refused.seen.isEmpty(), qPrintable(refused.seen.join('\n')));
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_home_" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'))));
    }

    // Three sales at the till of Sample Shop, as a cashier makes them: cash
    // for a walk-in, then Grace Auma's wallet, then a card for her. The
    // orders list shows each with its method and customer, her wallet is
    // lower by the wallet sale, and the end-of-day day counts all three.
    void salesAtTheTill() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_sales");
        testsupport::SampleDemo demo;
        demo.backend.setCardOutcome(demo::CardOutcome::successful, 0);
        QVERIFY(demo.start());
        QStringList made;  // order numbers, as made
        QByteArray bearer;
        QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::answered, &demo.backend,
                         [&](const testsupport::RecordedRequest& r, int status, const QByteArray& body) {
                             if (r.apiPath != QLatin1String("orders/create") || status != 201) return;
                             const auto answer = demo::SampleBackend::Json::parse(body.toStdString(), nullptr, false);
                             const auto& id = answer.contains("order") ? answer["order"]["id"] : answer["order_id"];
                             made << QStringLiteral("SS-%1").arg(id.is_number() ? id.get<int64_t>() : -1);
                             bearer = r.header("Authorization");
                         });
        auto walletOfGrace = [&] {
            QNetworkAccessManager net;
            QNetworkRequest ask(QUrl(demo.backend.rest().baseUrl() + "wallets/fetch_this_wallet"));
            ask.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            ask.setRawHeader("Authorization", bearer);
            QNetworkReply* reply = net.post(ask, QByteArray(R"({"user_id":800})"));
            waitUntil([&] { return reply->isFinished(); });
            const auto w = demo::SampleBackend::Json::parse(reply->readAll().toStdString(), nullptr, false);
            reply->deleteLater();
            return w.is_object() && w.contains("balance") ? w["balance"].get<double>() : -1e9;
        };
        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(testsupport::openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));
        auto back = [&](const char* page) {
            QWidget* p = shown(window, page);
            if (!p) return false;
            for (const char* name : {"backBarBackButton", "goBackButton", "sliverBackButton"})
                for (QWidget* b : p->findChildren<QWidget*>(QString::fromLatin1(name)))
                    if (b->isVisible()) {
                        clickCentre(b);
                        return waitUntil([&] { return shown(window, page) == nullptr; });
                    }
            return false;
        };
        auto openDay = [&] {
            QWidget* full = nullptr;
            if (!waitUntil([&] { return (full = shown(window, "viewFullReport")) != nullptr; })) return false;
            tapInView(full);
            return waitUntil([&] { return shown(window, "eodSummaryCard") != nullptr; });
        };

        // The day before the sales.
        QVERIFY(openDay());
        const DayFigures before = readDay(window);
        QVERIFY(!before.completed.isEmpty());
        QVERIFY(back("eodReportView"));

        // The three sales, from the home's Make a Sale.
        QVERIFY(waitUntil([&] { return shown(window, "makeASaleTile") != nullptr; }));
        clickCentre(shown(window, "makeASaleTile"));
        QVERIFY(waitUntil([&] { return shown(window, "actualMakeASaleView") != nullptr; }));
        QVERIFY(sellOne(window, "cash"));
        QVERIFY(waitUntil([&] { return made.size() == 1; }));
        const double walletBefore = walletOfGrace();
        QVERIFY(walletBefore > -1e9);
        QVERIFY(sellOne(window, "entity_wallet", QStringLiteral("Grace Auma")));
        QVERIFY(waitUntil([&] { return made.size() == 2; }));
        QVERIFY(sellOne(window, "bank_card", QStringLiteral("Grace Auma")));
        QVERIFY(waitUntil([&] { return made.size() == 3; }));
        QTest::qWait(200);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_till_after_three_sales")));
        QVERIFY(back("makeASaleView") || back("MakeASaleView"));

        // The orders list: each sale with its method and customer.
        QToolButton* ordersItem = nullptr;
        for (auto* item : window.findChildren<QToolButton*>("homeBarItem"))
            if (item->isVisible() && item->text() == QLatin1String("Orders")) ordersItem = item;
        QVERIFY(ordersItem);
        QTest::mouseClick(ordersItem, Qt::LeftButton);
        struct Expected { const char* method; const char* customer; };
        const Expected expected[] = {{"CASH", nullptr}, {"WALLET", "Grace Auma"}, {"BANK CARD", "Grace Auma"}};
        double totals[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            QWidget* card = nullptr;
            QVERIFY2(waitUntil([&] {
                for (QWidget* c : window.findChildren<QWidget*>("singleOrderCard")) {
                    auto number = c->findChild<QLabel*>("orderNumber");
                    if (c->isVisible() && number && number->text().contains(made[i])) card = c;
                }
                return card != nullptr;
            }), qPrintable(made[i]));
            if (i == 0) {
                QTest::qWait(200);
                QVERIFY(window.grab().save(testsupport::screenshotPath("demo_orders_after_three_sales")));
            }
            totals[i] = amountOf(textOf(card->findChild<QLabel*>("orderTotal")));
            QVERIFY(totals[i] > 0);
            tapInView(card->findChild<QWidget*>("orderViewDetails"));
            QVERIFY(waitUntil([&] { return shown(window, "orderDetailsPage") != nullptr; }));
            QWidget* payment = nullptr;
            QVERIFY(waitUntil([&] { return (payment = shown(window, "paymentRow")) != nullptr; }));
            QStringList texts;
            for (QLabel* l : payment->findChildren<QLabel*>()) texts << l->text();
            QVERIFY2(texts.contains(QLatin1String(expected[i].method)), qPrintable(texts.join('|')));
            // A walk-in sale names no customer.
            QStringList customers;
            for (QWidget* card : shown(window, "orderDetailsPage")->findChildren<QWidget*>("customerCard"))
                if (card->isVisible()) customers << textOf(card->findChild<QLabel*>("customerName"));
            QCOMPARE(customers, expected[i].customer ? QStringList{QString::fromLatin1(expected[i].customer)} : QStringList());
            QVERIFY(back("orderDetailsPage"));
        }
        // Grace's wallet paid the wallet sale, and only that one.
        QCOMPARE(walletOfGrace(), walletBefore - totals[1]);

        // The day counts the three and their total.
        QToolButton* homeItem = window.findChildren<QToolButton*>("homeBarItem").first();
        QTest::mouseClick(homeItem, Qt::LeftButton);
        if (QWidget* refresh = shown(window, "eodCardRefresh")) clickCentre(refresh);
        QVERIFY(openDay());
        DayFigures after;
        QVERIFY2(waitUntil([&] {
            after = readDay(window);
            return after.completed.toInt() == before.completed.toInt() + 3;
        }), qPrintable(after.completed + " after " + before.completed));
        QCOMPARE(amountOf(after.revenue), amountOf(before.revenue) + totals[0] + totals[1] + totals[2]);
        const char* const methods[] = {"cash", "entity_wallet", "bank_card"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(after.byMethod.value(methods[i]).first, before.byMethod.value(methods[i]).first + 1);
            QCOMPARE(amountOf(after.byMethod.value(methods[i]).second), amountOf(before.byMethod.value(methods[i]).second) + totals[i]);
        }
        QTest::qWait(200);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_day_after_three_sales")));
    }

    // A card sale whose bank never answers: once the checks are used up the
    // card page says the payment is not confirmed and the order pending,
    // never that it failed, and the order stands pending at the back end.
    // Try Again follows that same payment again; nothing new is charged.
    void cardSaleNeverAnswered() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_card_unanswered");
        testsupport::SampleDemo demo;
        demo.backend.setCardOutcome(demo::CardOutcome::never, 0);
        QVERIFY(demo.start());
        demo.env.set("TAVU_PAYMENT_STATUS_INTERVAL_MS", "20");
        Asked asked(demo.backend);
        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(testsupport::openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));
        QVERIFY(waitUntil([&] { return shown(window, "makeASaleTile") != nullptr; }));
        clickCentre(shown(window, "makeASaleTile"));
        QVERIFY(submitOne(window, "bank_card"));
        QWidget* pay = nullptr;
        QVERIFY(waitUntil([&] { return (pay = shown(window, "cardPayButton")) != nullptr && pay->isEnabled(); }));
        // The card is charged the fee too; the screen says the order keeps the sale's total.
        const double saleTotal = amountOf(textOf(shown(window, "feeSubtotal")));
        QVERIFY(saleTotal > 0);
        QVERIFY(amountOf(textOf(shown(window, "feeTotal"))) > saleTotal);
        QVERIFY(textOf(shown(window, "feeNotRecorded")).contains(textOf(shown(window, "feeSubtotal")) + " is recorded, on the order"));
        clickCentre(pay);
        auto unconfirmedShown = [&] {
            auto title = shown<QLabel>(window, "cardResultTitle");
            return title && title->text() == QLatin1String("Payment Not Confirmed Yet");
        };
        QVERIFY(waitUntil(unconfirmedShown, 60000));
        QCOMPARE(asked.count("orders/create"), 1);
        const auto made = asked.answers.value("orders/create");
        const QString orderId = idText(made.value("order_id", demo::SampleBackend::Json()));
        const QString status = "payments/" + idText(made.value("payment_id", demo::SampleBackend::Json())) + "/status";
        QVERIFY2(!orderId.isEmpty() && status != "payments//status", made.dump().c_str());
        QCOMPARE(asked.statusChecks(), QStringList(QList<QString>(36, status)));
        auto reason = shown<QLabel>(window, "cardFailureReason");
        QVERIFY(reason);
        QVERIFY2(reason->text().contains("not known yet") && reason->text().contains("The order stays pending.") &&
                     reason->text().contains("payment history"),
                 qPrintable(reason->text()));
        QVERIFY(!textShown(window, "Payment Failed"));
        QVERIFY(!textShown(window, "timed out"));
        QTest::qWait(100);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_card_not_confirmed")));
        // The back end's records: one order, pending, its card payment pending.
        testsupport::SampleClient client{demo.backend.rest().baseUrl(), asked.bearer};
        int code = 0;
        auto order = client.call("GET", "orders/get_this_order?order_id=" + orderId, {}, &code);
        QCOMPARE(code, 200);
        QCOMPARE(order.value("status", std::string()), std::string("pending"));
        QCOMPARE(order["payments"][0].value("status", std::string()), std::string("pending"));
        QCOMPARE(order["payments"][0]["payment_method"].value("slug", std::string()), std::string("bank_card"));
        QCOMPARE(order.value("grand_total", 0.0), saleTotal);

        // Try Again: the same payment is looked at and followed again.
        const int from = asked.requests.size();
        clickCentre(shown(window, "cardTryAgain"));
        QVERIFY(waitUntil([&] { return asked.statusChecks(from).size() >= 37 && unconfirmedShown(); }, 60000));
        QCOMPARE(asked.statusChecks(from), QStringList(QList<QString>(37, status)));
        QCOMPARE(asked.count("orders/create", from), 0);
        QCOMPARE(asked.count("orders/initiate-payment", from), 0);
        QVERIFY(!textShown(window, "Payment Failed"));
        order = client.call("GET", "orders/get_this_order?order_id=" + orderId, {}, &code);
        QCOMPARE(order.value("status", std::string()), std::string("pending"));
    }

    // A mobile-money sale: the back end makes the order from what checkout
    // sends, the phone approves it, and that order, with its own number and
    // the method, is in the orders list; the receipt is fetched for it.
    void mobileMoneySale() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_till_mobile_money");
        testsupport::SampleDemo demo;
        QVERIFY(demo.start());
        demo.env.set("TAVU_PAYMENT_STATUS_INTERVAL_MS", "20");
        Asked asked(demo.backend);
        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(testsupport::openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));
        QVERIFY(waitUntil([&] { return shown(window, "makeASaleTile") != nullptr; }));
        clickCentre(shown(window, "makeASaleTile"));
        QVERIFY(submitOne(window, "mobile_money"));
        // The payment page: Mobile Money, the payer's phone, Initiate Payment.
        QVERIFY(waitUntil([&] { return shown(window, "OrderPaymentFlowPage") != nullptr; }));
        QWidget* option = nullptr;
        QVERIFY(waitUntil([&] { return (option = shown(window, "option_1")) != nullptr; }));
        tapInView(option);
        QVERIFY(waitUntil([&] {
            auto b = shown<QPushButton>(window, "option_1");
            return b && b->text().contains(QChar(0x2714));
        }));
        QWidget* proceed = nullptr;
        QVERIFY(waitUntil([&] { return (proceed = shown(window, "continue")) != nullptr; }));
        tapInView(proceed);
        QLineEdit* phone = nullptr;
        QVERIFY(waitUntil([&] { return (phone = shown<QLineEdit>(window, "phoneField")) != nullptr; }));
        QTest::keyClicks(phone, "0772123456");
        QVERIFY(waitUntil([&] { return (proceed = shown(window, "initiate")) != nullptr; }));
        tapInView(proceed);
        QVERIFY(waitUntil([&] { return shown(window, "done") != nullptr; }, 60000));
        QVERIFY(textShown(window, "Payment Successful!"));
        QTest::qWait(100);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_mobile_money_paid")));
        // What went: the order beside the phone; what came: that order's number.
        QCOMPARE(asked.count("orders/initiate-payment"), 1);
        QCOMPARE(asked.count("orders/create"), 0);
        testsupport::RecordedRequest sent;
        for (const auto& r : asked.requests)
            if (r.apiPath == QLatin1String("orders/initiate-payment")) sent = r;
        QCOMPARE(sent.json.value("phone_number", std::string()), std::string("+256772123456"));
        QCOMPARE(sent.json["order_data"]["products"].size(), size_t(1));
        const auto started = asked.answers.value("orders/initiate-payment");
        const QString orderId = idText(started.value("order_id", demo::SampleBackend::Json()));
        QVERIFY2(!orderId.isEmpty() && orderId.toInt() >= 6000, started.dump().c_str());
        const QString status = "payments/" + idText(started.value("payment_id", demo::SampleBackend::Json())) + "/status";
        QCOMPARE(asked.statusChecks(), QStringList(QList<QString>(3, status)));  // pending twice, then paid
        // Done: the receipt is fetched for that order, then offered.
        const int from = asked.requests.size();
        clickCentre(shown(window, "done"));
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
        const bool atTill = waitUntil([&] {
            if (QWidget* ask = shown(window, "PrintReceiptQuestion"))
                for (QPushButton* b : ask->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text() == QLatin1String("Skip")) {
                        offered = true;
                        clickCentre(b);
                    }
            return shown(window, "FinishOrderView") == nullptr && shown(window, "actualMakeASaleView") != nullptr;
        }, 20000);
        if (!atTill) window.grab().save(testsupport::screenshotPath("demo_mobile_money_stuck"));
        QVERIFY(atTill);
        QVERIFY(offered);
        // The back end's record: that order, paid by mobile money, with the line sold.
        testsupport::SampleClient client{demo.backend.rest().baseUrl(), asked.bearer};
        int code = 0;
        const auto order = client.call("GET", "orders/get_this_order?order_id=" + orderId, {}, &code);
        QCOMPARE(code, 200);
        QCOMPARE(order.value("status", std::string()), std::string("completed"));
        QCOMPARE(order["payments"][0]["payment_method"].value("slug", std::string()), std::string("mobile_money"));
        QCOMPARE(order["order_products"].size(), size_t(1));
        QCOMPARE(order["order_products"][0]["business_price_id"], sent.json["order_data"]["products"][0]["business_price_id"]);
        // The orders list shows it by its own number; its page names the method.
        auto back = [&](const char* page) {
            QWidget* p = shown(window, page);
            if (!p) return false;
            for (const char* name : {"backBarBackButton", "goBackButton", "sliverBackButton"})
                for (QWidget* b : p->findChildren<QWidget*>(QString::fromLatin1(name)))
                    if (b->isVisible()) {
                        clickCentre(b);
                        return waitUntil([&] { return shown(window, page) == nullptr; });
                    }
            return false;
        };
        QVERIFY(back("makeASaleView") || back("MakeASaleView"));
        QToolButton* ordersItem = nullptr;
        QVERIFY(waitUntil([&] {
            for (auto* item : window.findChildren<QToolButton*>("homeBarItem"))
                if (item->isVisible() && item->text() == QLatin1String("Orders")) ordersItem = item;
            return ordersItem != nullptr;
        }));
        QTest::mouseClick(ordersItem, Qt::LeftButton);
        const QString number = QString::fromStdString(order.value("order_number", std::string()));
        QWidget* card = nullptr;
        QVERIFY2(waitUntil([&] {
            for (QWidget* c : window.findChildren<QWidget*>("singleOrderCard")) {
                auto n = c->findChild<QLabel*>("orderNumber");
                if (c->isVisible() && n && n->text().contains(number)) card = c;
            }
            return card != nullptr;
        }), qPrintable(number));
        tapInView(card->findChild<QWidget*>("orderViewDetails"));
        QWidget* payment = nullptr;
        QVERIFY(waitUntil([&] { return (payment = shown(window, "paymentRow")) != nullptr; }));
        QStringList texts;
        for (QLabel* l : payment->findChildren<QLabel*>()) texts << l->text();
        QVERIFY2(texts.contains(QLatin1String("MOBILE MONEY")), qPrintable(texts.join('|')));
        QTest::qWait(100);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_mobile_money_order")));
    }

    // The README's desk: the manager signs in and opens Sample Shop; the
    // second copy (its own home, the same back end) chooses POS Mode and
    // copies its code; the manager pastes it into Menu -> Connected Devices
    // -> Add Device and pairs; the desk signs in, sets its manager
    // operator's PIN, logs in and sells.
    void deskPairsAsTheReadmeSays() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_desk_pairing");
        testsupport::SampleDemo demo;
        QVERIFY(demo.start());
        QStringList desksSales;
        QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::answered, &demo.backend,
                         [&desksSales](const testsupport::RecordedRequest& r, int status, const QByteArray&) {
                             if (r.apiPath == QLatin1String("orders/create") && status == 201 &&
                                 r.header("Authorization").startsWith("Bearer sample-terminal-"))
                                 desksSales << QString::number(status);
                         });
        QTemporaryDir shared;
        const QString file = shared.filePath("desk.txt");
        QProcess desk;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& line : demo.backend.environment()) env.insert(line.section('=', 0, 0), line.section('=', 1));
        env.insert("TAVU_DESK_FILE", file);
        desk.setProcessEnvironment(env);
        desk.setProcessChannelMode(QProcess::ForwardedChannels);
        desk.start(QCoreApplication::applicationFilePath(), {"test_demo_shop", "deskCopy"});
        QVERIFY(desk.waitForStarted(testsupport::kStateDeadlineMs));
        auto stopDesk = qScopeGuard([&desk] {
            if (desk.state() != QProcess::NotRunning) {
                desk.kill();
                desk.waitForFinished(10000);
            }
        });

        // 1. The manager's copy: Default Mode, the sample sign-in, Sample Shop.
        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(testsupport::openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));
        // 2. The desk's code, copied.
        QVERIFY(waitUntil([&] { return readShared(file).startsWith("code "); }, 60000));
        const QString code = readShared(file).mid(5);
        // 3. Menu -> Connected Devices -> Add Device, the code pasted, Enter.
        QToolButton* menu = nullptr;
        for (auto* item : window.findChildren<QToolButton*>("homeBarItem"))
            if (item->isVisible() && item->text() == QLatin1String("Menu")) menu = item;
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown(window, "menuTile_connectedDevices") != nullptr; }));
        tapInView(shown(window, "menuTile_connectedDevices"));
        QVERIFY(waitUntil([&] { return shown(window, "addDevice") != nullptr; }));
        clickCentre(shown(window, "addDevice"));
        QLineEdit* field = nullptr;
        QVERIFY(waitUntil([&] { return (field = shown<QLineEdit>(window, "codeEntryField")) != nullptr; }));
        QGuiApplication::clipboard()->setText(code);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), code);
        QTest::keyClick(field, Qt::Key_Return);
        // Sample Shop is ticked, being the business open: Pair Device.
        QPushButton* pair = nullptr;
        QVERIFY(waitUntil([&] { return (pair = shown<QPushButton>(window, "pairDevice")) != nullptr && pair->isEnabled(); }));
        QTest::qWait(100);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_desk_pair_confirm")));
        clickCentre(pair);
        QVERIFY(waitUntil([&] { return shown(window, "devicePairingConfirmView") == nullptr; }));
        QVERIFY(waitUntil([&] { return shown(window, "deviceCard") != nullptr; }));  // the list shows the desk
        // 4. The desk signs in, is set up, logs its operator in and sells:
        // the back end makes the desk's order.
        QVERIFY2(waitUntil([&] { return !desksSales.isEmpty(); }, 120000), qPrintable(readShared(file)));
        writeShared(file, "seen");
        QVERIFY(waitUntil([&] { return desk.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(desk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(desk.exitCode(), 0);
    }

    // The desk's side of deskPairsAsTheReadmeSays, in its own process and home.
    void deskCopy() {
        const QString file = qEnvironmentVariable("TAVU_DESK_FILE");
        if (file.isEmpty()) QSKIP("the desk of test_demo_desk_pairing");
        testsupport::TempEnvironment env;
        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(testsupport::chooseStartMode(window, QStringLiteral("POS Mode")));
        QLineEdit* text = nullptr;
        QVERIFY(waitUntil([&] { return (text = shown<QLineEdit>(window, "pairingCodeText")) != nullptr; }));
        QTest::qWait(100);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_desk_code_as_text")));
        QGuiApplication::clipboard()->clear();
        clickCentre(shown(window, "pairingCodeCopy"));
        QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        // The person carries the clipboard to the other copy.
        writeShared(file, "code " + QGuiApplication::clipboard()->text());

        QVERIFY(testsupport::setUpDeskManager(window, "4321"));
        QWidget* sale = nullptr;
        QVERIFY(waitUntil([&] { return (sale = visibleNamed(window, "posTile", QStringLiteral("New Sale"))) != nullptr; }));
        clickCentre(sale);
        QVERIFY(sellOneForCash(window));
        // Until the manager's side has seen the order.
        QVERIFY(waitUntil([&] { return readShared(file) == QLatin1String("seen"); }, 60000));
        QTest::qWait(200);
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_desk_after_sale")));
    }
};

TAVU_TEST_MAIN(TestDemoShop)
}  // namespace test_demo_shop

#include "test_demo_shop.moc"
