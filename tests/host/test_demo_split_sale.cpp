// A sale split between two customers in the real program on the sample back
// end: Sample Shop's till sells one listing to Grace Auma and Moses Okello,
// each paying a share from their wallet; the sale is finished, its receipt
// printed (the printing plug-in's channel answered by the test, which keeps
// the bytes), and the till comes back empty. The back end's records are
// checked after: the order, its line, each customer's share and wallet.

#include "host/host_window.h"
#include "sample_backend.h"
#include "support/demo_window.h"
#include "support/sample_client.h"
#include "support/temp_environment.h"

#include "bluetooth/services/receipt_layouts.h"
#include "business/business.h"
#include "order/models/order_model.h"
#include "services_and_utils/support/app_settings.h"

#include "support/qtest_kit.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <cmath>

namespace test_demo_split_sale {

// A listing sold without batches, at 1,500 (the sample's drinks are sold
// from their batches).
const QString kSold = QStringLiteral("Butter biscuits 200 g");

using Json = demo::SampleBackend::Json;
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

bool stuck(QWidget& window, const char* where) {
    window.grab().save(testsupport::screenshotPath("demo_split_sale_stuck"));
    qWarning("the split sale stopped at %s", where);
    return false;
}

// The selling screen's "Customers" button, the name searched for, and its
// result tapped; true once the name is among the chosen customers.
bool pickCustomer(QWidget& window, const QString& name) {
    QWidget* button = nullptr;
    for (QWidget* b : window.findChildren<QWidget*>("cashierButton")) {
        auto label = b->findChild<QLabel*>("cashierButtonLabel");
        if (b->isVisible() && label && label->text() == QLatin1String("Customers")) button = b;
    }
    if (!button) return stuck(window, "the Customers button");
    clickCentre(button);
    QLineEdit* query = nullptr;
    if (!waitUntil([&] { return (query = shown<QLineEdit>(window, "searchQuery")) != nullptr; })) return stuck(window, "the search");
    QTest::keyClicks(query, name.section(' ', 0, 0));
    QTest::keyClick(query, Qt::Key_Return);
    QWidget* hit = nullptr;
    if (!waitUntil([&] {
            for (QWidget* tile : window.findChildren<QWidget*>("searchResultTile"))
                for (QLabel* l : tile->findChildren<QLabel*>())
                    if (tile->isVisible() && l->text() == name) hit = l;
            return hit != nullptr;
        }))
        return stuck(window, "the search result");
    tapInView(hit);
    const bool picked = waitUntil([&] {
        for (QWidget* card : window.findChildren<QWidget*>("customerCard"))
            if (auto n = card->findChild<QPushButton*>("customerName"); card->isVisible() && n && n->text().contains(name))
                return true;
        return false;
    });
    return picked || stuck(window, "the chosen customer");
}

int visibleCount(QWidget& window, const char* name) {
    int n = 0;
    for (QWidget* w : window.findChildren<QWidget*>(QString::fromLatin1(name)))
        if (w->isVisible()) ++n;
    return n;
}

// A money text's amount ("12,000 UGX" is 12000).
double amountOf(const QString& text) {
    QString digits;
    for (QChar ch : text)
        if (ch.isDigit() || ch == u'.' || ch == u'-') digits += ch;
    return digits.toDouble();
}

double numberAt(const Json& o, const char* key) {
    const Json& v = o.contains(key) ? o[key] : Json();
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toDouble();
    return NAN;
}

class TestDemoSplitSale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitBetweenTwoCustomers() {
        if (!qEnvironmentVariableIsSet("TAVU_DEMO_RUN")) QSKIP("runs as test_demo_split_sale");
        testsupport::SampleDemo demo;
        QVERIFY(demo.start());
        app::AppSettings::reload();  // this process reads the back end's settings as the program does
        QStringList made;
        QObject::connect(&demo.backend.rest(), &testsupport::FakeBackend::answered, &demo.backend,
                         [&](const testsupport::RecordedRequest& r, int status, const QByteArray& body) {
                             if (r.apiPath != QLatin1String("orders/create") || status != 201) return;
                             const Json answer = Json::parse(body.toStdString(), nullptr, false);
                             if (answer.is_object() && answer.contains("order"))
                                 made << QString::number(answer["order"]["id"].get<int64_t>());
                         });
        testsupport::SampleClient client(demo.backend.rest().baseUrl());
        QVERIFY(client.signIn());
        auto wallet = [&](int user) {
            const Json w = client.post("wallets/fetch_this_wallet", {{"user_id", user}});
            return w.is_object() ? numberAt(w, "balance") : NAN;
        };
        const double graceBefore = wallet(800), mosesBefore = wallet(801);
        QVERIFY(!std::isnan(graceBefore) && !std::isnan(mosesBefore));

        host::HostWindow window(realProject());
        QString error;
        QVERIFY2(window.openWindow("tavu", QPoint(10, 10), QSize(1280, 800), &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        // The till's one USB receipt printer, whose bytes the test keeps.
        QList<QByteArray> printed;
        testsupport::FakeChannel usb(window.engine()->hub()->nativeEnd(), embedding::channels::kUsbPrinting);
        usb.on("getPrinters", testsupport::FakeAnswer::ok(embedding::EncodableValue(embedding::EncodableList{
                                  embedding::EncodableValue(embedding::EncodableMap{{"name", std::string("Till printer")},
                                                                                     {"model", std::string("Receipt 80")},
                                                                                     {"isDefault", true},
                                                                                     {"isAvailable", true}})})));
        usb.on("connect", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
        usb.on("printBytes", [&printed](const embedding::EncodableValue& args) {
            if (const auto* m = args.getIf<embedding::EncodableMap>())
                if (auto it = m->find("bytes"); it != m->end())
                    if (const auto* bytes = it->second.getIf<std::vector<uint8_t>>())
                        printed << QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
            return testsupport::FakeAnswer::ok(embedding::EncodableValue(true));
        });
        QVERIFY(testsupport::openBusiness(window, QStringLiteral("Sample Shop"), "managerView"));

        // The till: one listing, two customers.
        QVERIFY(waitUntil([&] { return shown(window, "makeASaleTile") != nullptr; }));
        clickCentre(shown(window, "makeASaleTile"));
        QAbstractItemView* grid = nullptr;
        QModelIndex soldAt;
        QVERIFY(waitUntil([&] {
            QWidget* view = shown(window, "actualMakeASaleView");
            for (auto* v : (view ? view : &window)->findChildren<QAbstractItemView*>())
                if (v->isVisible() && v->model())
                    for (int row = 0; row < v->model()->rowCount(); ++row)
                        if (v->model()->index(row, 0).data().toString() == kSold) {
                            grid = v;
                            soldAt = v->model()->index(row, 0);
                        }
            return grid != nullptr;
        }));
        grid->scrollTo(soldAt);
    QCoreApplication::processEvents();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(soldAt).center());
        QVERIFY(waitUntil([&] { return visibleCount(window, "cartCard") > 0 && shown(window, "sideSellButton"); }));
        QVERIFY(pickCustomer(window, QStringLiteral("Grace Auma")));
        QVERIFY(pickCustomer(window, QStringLiteral("Moses Okello")));
        clickCentre(shown(window, "sideSellButton"));

        // Checkout: wallets, and the total split 60 / 40.
        QVERIFY(waitUntil([&] {
            if (shown(window, "method_entity_wallet")) return true;
            if (auto now = shown<QPushButton>(window, "payNow"); now && !now->text().contains(QChar(0x2714))) clickCentre(now);
            return false;
        }) || stuck(window, "the wallet chip"));
        tapInView(shown(window, "method_entity_wallet"));
        QLabel* total = nullptr;
        QVERIFY(waitUntil([&] { return (total = shown<QLabel>(window, "panelTotal")) != nullptr; }));
        const double grandTotal = amountOf(total->text());
        QVERIFY2(grandTotal > 0, qPrintable(total->text()));
        const double graceShare = std::floor(grandTotal * 0.6), mosesShare = grandTotal - graceShare;
        for (const auto& [name, share] : {std::pair{"amount_900", graceShare}, std::pair{"amount_901", mosesShare}}) {
            QLineEdit* field = nullptr;
            QVERIFY2(waitUntil([&] { return (field = shown<QLineEdit>(window, name)) != nullptr; }), name);
            tapInView(field);
            QTest::keyClicks(field, QString::number(share, 'f', 0));
        }
        QWidget* submit = nullptr;
        QVERIFY(waitUntil([&] { return (submit = shown(window, "submitButton")) != nullptr && submit->isEnabled(); }) ||
                stuck(window, "the enabled submit"));
        QVERIFY(waitUntil([&] { return shown(window, "splitInfo") != nullptr; }));
        QTest::qWait(100);  // a frame for the picture
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_split_sale_checkout")));
        tapInView(submit);
        QVERIFY(waitUntil([&] { return shown(window, "confirmButton") != nullptr; }) || stuck(window, "the confirmation"));
        clickCentre(shown(window, "confirmButton"));

        // The receipt printed, the till empty again.
        QPushButton* printNow = nullptr;
        QVERIFY(waitUntil([&] {
            if (QWidget* ask = shown(window, "PrintReceiptQuestion"))
                for (QPushButton* b : ask->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text() == QLatin1String("Print Now")) printNow = b;
            return printNow != nullptr;
        }) || stuck(window, "the print question"));
        clickCentre(printNow);
        QVERIFY(waitUntil([&] { return printed.size() == 1; }) || stuck(window, "the printout"));
        QVERIFY(waitUntil([&] {
            return shown(window, "FinishOrderView") == nullptr && shown(window, "actualMakeASaleView") != nullptr &&
                   visibleCount(window, "cartCard") == 0 && visibleCount(window, "customerCard") == 0;
        }) || stuck(window, "the empty till"));
        QTest::qWait(200);  // the last frames of the closing checkout
        QVERIFY(shown(window, "actualMakeASaleView"));
        QVERIFY(window.grab().save(testsupport::screenshotPath("demo_split_sale_after")));
        QCOMPARE(made.size(), 1);

        // The back end's records: the order, its line, each share, each wallet.
        const Json order = client.call("GET", "orders/get_this_order?order_id=" + made.first());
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
        QCOMPARE(wallet(800), graceBefore - graceShare);
        QCOMPARE(wallet(801), mosesBefore - mosesShare);

        // The printout is that order's receipt for this shop, byte for byte.
        std::shared_ptr<const app::Business> shop;
        const Json memberships = client.call("GET", "business/list");
        for (const Json& m : memberships.is_array() ? memberships : Json::array())
            if (m.is_object() && m.contains("business") && numberAt(m["business"], "id") == 1.0)
                if (auto b = app::Business::fromJson(m["business"])) shop = std::make_shared<const app::Business>(*b);
        QVERIFY(shop);
        const auto model = app::OrderModel::fromJson(order);
        QVERIFY(model);
        const QByteArray expected =
            app::ReceiptLayouts::orderReceipt(*model, {shop, app::AppSettings::current().webHost(), QDateTime()});
        QCOMPARE(printed.first(), expected);
        const QString item = QString::fromStdString(order["order_products"][0]["product"].value("name", std::string()));
        QVERIFY(!item.isEmpty());
        // The line as the receipt writes it, in capitals; a long name wraps in
        // its column, so its first word.
        for (const QString& text : {QStringLiteral("Grace Auma"), QStringLiteral("Moses Okello"),
                                    QStringLiteral("(1) ") + item.section(' ', 0, 0).toUpper(),
                                    app::ReceiptLayouts::moneyText(grandTotal)})
            QVERIFY2(printed.first().contains(text.toLatin1()), qPrintable(text));
    }
};

TAVU_TEST_MAIN(TestDemoSplitSale)

}  // namespace test_demo_split_sale

#include "test_demo_split_sale.moc"
