// The notification record and the fixed tables of its screens.
#include "business/business.h"
#include "notifications/new_notification.h"
#include "notifications/notification_texts.h"
#include "stock_transfer/models/stock_transfer.h"
#include "order/models/order_model.h"
#include "payments/models/payment_model.h"

#include <nlohmann/json.hpp>

#include <QTimeZone>

#include "support/qtest_kit.h"

namespace test_notification_records {

using namespace app;
using namespace app::notificationtexts;
using Json = nlohmann::ordered_json;

namespace {
// Lays the keys of extra over a complete, readable record, so base({{"id", "n-7"}}) changes the id
// and keeps the title, message and time. A key given as nullptr stays in the map with a null
// value; a test that needs the key absent has to erase it, as idAndTime does.
Json base(Json extra = Json::object()) {
    Json n{{"id", 42}, {"title", "Order received"}, {"message", "Order #A-17 is waiting"}, {"created_at", "2026-01-05T14:05:00Z"}};
    for (auto& [k, v] : extra.items()) n[k] = v;
    return n;
}
// Drops the reason for a failed read; entriesThatCannotBeRead calls fromMap itself because it also
// checks that text.
std::optional<NewNotification> read(const Json& j) { return NewNotification::fromMap(j); }
}  // namespace

class TestNotificationRecords : public QObject {
    Q_OBJECT
private slots:
    void readFlags_data();
    void readFlags();
    void idAndTime();
    void attachments();
    void entriesThatCannotBeRead_data();
    void entriesThatCannotBeRead();
    void photosAndLinksOnlyOverTheWeb();
    void typePills();
    void cardTables();
    void amountsCarryTheBusinessCurrency();
    void stockTransferLabels();
};

// The value column holds raw JSON text, which keeps the number 1 and the string "1" apart as two
// rows. Only 1 and true count as read, as a number, a boolean or text in either case; "yes" does
// not.
void TestNotificationRecords::readFlags_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("read");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("\"1\"") << QByteArray("\"1\"") << true;
    QTest::newRow("\"TRUE\"") << QByteArray("\"TRUE\"") << true;
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("\"0\"") << QByteArray("\"0\"") << false;
    QTest::newRow("\"yes\"") << QByteArray("\"yes\"") << false;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("missing") << QByteArray() << false;
}

void TestNotificationRecords::readFlags() {
    QFETCH(QByteArray, value);
    QFETCH(bool, read);
    Json j = base();
    // Json::parse throws on empty input, so the "missing" row skips it and leaves the key out of
    // the map.
    if (!value.isEmpty()) j["is_read"] = Json::parse(value.toStdString());
    // The fetched bool named read hides the helper function in this scope, so the call needs the
    // namespace in front.
    auto n = test_notification_records::read(j);
    QVERIFY(n);
    QCOMPARE(n->isRead, read);
}

void TestNotificationRecords::idAndTime() {
    auto n = read(base());
    QCOMPARE(n->id, QString("42"));
    // Compared in UTC so that the result doesn't depend on the time zone of the machine; the next
    // check covers the conversion to local time.
    QCOMPARE(n->createdAt.toUTC(), QDateTime(QDate(2026, 1, 5), QTime(14, 5), Qt::UTC));
    QCOMPARE(n->createdAt.timeSpec(), Qt::LocalTime);  // shown in local time
    QCOMPARE(read(base({{"id", "n-7"}}))->id, QString("n-7"));
    // Null, empty and unreadable text all leave the record readable and give it the present
    // moment. A created_at of another type is different: entriesThatCannotBeRead shows that a
    // number rejects the whole entry.
    for (const Json& missing : {base({{"created_at", nullptr}}), base({{"created_at", ""}}), base({{"created_at", "yesterday"}})}) {
        const QDateTime before = QDateTime::currentDateTime();
        auto m = read(missing);
        QVERIFY(m);
        // The clock moves on between taking before and reading the record, so the two may differ
        // by a moment. Five seconds leaves room for a slow machine and still tells now from the
        // time in base.
        QVERIFY(qAbs(m->createdAt.secsTo(before)) < 5);
    }
    Json noTime = base();
    noTime.erase("created_at");
    QVERIFY(qAbs(read(noTime)->createdAt.secsTo(QDateTime::currentDateTime())) < 5);
}

void TestNotificationRecords::attachments() {
    const Json order{{"id", 17}, {"order_number", "A-17"}, {"status", "pending"}, {"grand_total", 25000}, {"order_products", Json::array()}};
    const Json payment{{"id", 88}, {"amount", 25000}, {"status", "successful"}};
    auto both = read(base({{"order", order}, {"payment", payment}}));
    QVERIFY(both);
    QVERIFY(both->order && both->payment);
    QVERIFY(!both->product && !both->stockTransfer && !both->business);
    QCOMPARE(both->order->orderNumber, std::optional<QString>("A-17"));
    auto none = read(base());
    QVERIFY(!none->hasAttachments());
    // A back end that writes an empty map as [] attaches nothing.
    auto empty = read(base({{"order", Json::array()}, {"payment", nullptr}, {"business", Json::array()}}));
    QVERIFY(empty);
    QVERIFY(!empty->hasAttachments());
    // The one transfer line is an empty object: a line without any fields still counts, which
    // gives the size of 1 below.
    auto transfer = read(base({{"stock_transfer", {{"id", 3}, {"reference_number", "ST-0003"}, {"status", "pending"},
                                                   {"stock_transfer_products", Json::array({Json::object()})}}}}));
    QCOMPARE(transfer->stockTransfer->stockTransferProducts->size(), 1);
    // The map as received is kept beside the parsed transfer, with its keys unchanged.
    QCOMPARE(transfer->stockTransferJson->at("reference_number"), Json("ST-0003"));
}

// Each patch breaks one field by its type or absence. The last row is the counterpart of the empty
// list in attachments: [] means no business, while [1] can't be read as one.
void TestNotificationRecords::entriesThatCannotBeRead_data() {
    QTest::addColumn<QByteArray>("patch");
    QTest::newRow("no title") << QByteArray(R"({"title":null})");
    QTest::newRow("message a number") << QByteArray(R"({"message":5})");
    QTest::newRow("time a number") << QByteArray(R"({"created_at":1700000000})");
    QTest::newRow("order a text") << QByteArray(R"({"order":"17"})");
    QTest::newRow("business a non-empty list") << QByteArray(R"({"business":[1]})");
}

void TestNotificationRecords::entriesThatCannotBeRead() {
    QFETCH(QByteArray, patch);
    Json j = base();
    const Json changes = Json::parse(patch.toStdString());
    for (auto& [k, v] : changes.items()) {
        // A null in a patch means that the key is taken out, so "no title" tests an absent title
        // and not a null one.
        if (v.is_null()) j.erase(k);
        else j[k] = v;
    }
    QString why;
    QVERIFY(!NewNotification::fromMap(j, &why));
    QVERIFY(why.startsWith("Failed to create NewNotification from JSON"));
}

void TestNotificationRecords::photosAndLinksOnlyOverTheWeb() {
    QCOMPARE(read(base({{"photo", "https://cdn.example.com/a.png"}}))->photoLink(), std::optional<QString>("https://cdn.example.com/a.png"));
    for (const char* p : {"file:///etc/passwd", "/home/user/.ssh/id_rsa", "C:\\Windows\\win.ini", "ftp://h/x.png", "http://"}) {
        auto n = read(base({{"photo", p}, {"link", p}}));
        // QVERIFY2 prints p, so a failure inside the loop names the link that caused it.
        QVERIFY2(!n->photoLink(), p);
        QVERIFY2(!n->webLink(), p);
    }
}

void TestNotificationRecords::typePills() {
    struct Row {
        const char* type;
        TypeIcon icon;
        unsigned color;
        const char* text;
    };
    // The last two rows fix the fallback: a type outside the table gets the bell and its colour.
    // Matching is case-sensitive, so "Success" falls back too, though its upper-cased text equals
    // that of "success".
    const Row rows[] = {{"success", TypeIcon::tickedCircle, 0xFF4CAF50, "SUCCESS"},
                        {"warning", TypeIcon::warning, 0xFFFF9800, "WARNING"},
                        {"info", TypeIcon::info, 0xFF2196F3, "INFO"},
                        {"order_update", TypeIcon::bell, 0xFF00AD30, "ORDER_UPDATE"},
                        {"Success", TypeIcon::bell, 0xFF00AD30, "SUCCESS"}};
    for (const Row& r : rows) {
        const auto pill = typePill(QString::fromLatin1(r.type));
        QVERIFY(pill);
        QCOMPARE(pill->icon, r.icon);
        QCOMPARE(pill->color, r.color);
        QCOMPARE(pill->text, QString::fromLatin1(r.text));
    }
    QVERIFY(!typePill(std::nullopt));
}

void TestNotificationRecords::cardTables() {
    // Cancelled and absent orders share one colour, so only the text, CANCELLED or UNKNOWN, tells
    // them apart. Unlike typePill, the order status is matched in upper case too, as PENDING
    // shows.
    QCOMPARE(orderStatusColor(QString("cancelled")), 0xFF95A5A6u);
    QCOMPARE(orderStatusColor(QString("PENDING")), 0xFFFFA500u);
    QCOMPARE(orderStatusColor(std::nullopt), 0xFF95A5A6u);
    QCOMPARE(orderStatusText(QString("cancelled")), QString("CANCELLED"));
    // Underscores become spaces here, while typePill keeps them, as in ORDER_UPDATE.
    QCOMPARE(orderStatusText(QString("delivery_assigned")), QString("DELIVERY ASSIGNED"));
    QCOMPARE(orderStatusText(std::nullopt), QString("UNKNOWN"));
    const auto failed = paymentStatus(QString("FAILED"));
    QCOMPARE(failed.color, 0xFFF44336u);
    QCOMPARE(failed.icon, PaymentIcon::crossedCircle);
    QCOMPARE(failed.text, QString("FAILED"));
    QCOMPARE(paymentStatus(QString("reversed")).color, 0xFFF44336u);  // a reversed payment failed
    QCOMPARE(paymentStatus(std::nullopt).text, QString("UNKNOWN"));
    QCOMPARE(paymentStatus(QString("pending")).icon, PaymentIcon::pending);
    // Zero gives no text at all instead of "0 items", which lets a card leave the line out.
    QVERIFY(!itemCount(0));
    QCOMPARE(*itemCount(1), QString("1 item"));
    QCOMPARE(*itemCount(3), QString("3 items"));
    QCOMPARE(*productCount(1), QString("1 product"));
    QCOMPARE(*productCount(4), QString("4 products"));
    QVERIFY(!productCount(0));
}

void TestNotificationRecords::amountsCarryTheBusinessCurrency() {
    auto kes = Business::fromJson(Json{{"id", 9}, {"name", "Nairobi Deli"}, {"currency", {{"id", 3}, {"code", "KES"}, {"name", "Kenyan Shilling"}, {"symbol", "KSh"}}}});
    QVERIFY(kes);
    auto order = OrderModel::fromJson(Json{{"id", 17}, {"grand_total", 1234567.5}});
    QVERIFY(order);
    // This order has no currency of its own, so the code of the business is used, not its symbol.
    // 1234567.5 gets grouped thousands and two decimals: "KES 1,234,567.50".
    QCOMPARE(amountText(orderCurrency(*order, &*kes), order->grandTotal), QString("KES 1,234,567.50"));
    // With neither a currency nor an amount the text is a bare "0.00", without a leading space.
    QCOMPARE(amountText(orderCurrency(*order, nullptr), std::nullopt), QString("0.00"));
    auto own = OrderModel::fromJson(Json{{"id", 18}, {"grand_total", 10}, {"currency", {{"id", 4}, {"code", "TZS"}, {"name", "Tanzanian Shilling"}, {"symbol", "TSh"}}}});
    // A currency on the order wins over that of the business.
    QCOMPARE(orderCurrency(*own, &*kes), QString("TZS"));
    auto payment = PaymentModel::fromJson(Json{{"id", 88}, {"amount", 500}});
    QCOMPARE(paymentCurrency(*payment, &*kes), QString("KES"));
    QCOMPARE(paymentCurrency(*payment, nullptr), QString());
}

void TestNotificationRecords::stockTransferLabels() {
    struct Row {
        const char* status;
        const char* label;
        unsigned color;
    };
    // A status outside the table, such as in_transit, is shown as it came and takes the same
    // colour as a draft.
    const Row rows[] = {{"draft", "Draft", 0xFF9E9E9E}, {"pending", "Pending", 0xFFFF9800}, {"approved", "Approved", 0xFF4CAF50},
                        {"rejected", "Rejected", 0xFFF44336}, {"cancelled", "Cancelled", 0xFF616161}, {"in_transit", "in_transit", 0xFF9E9E9E}};
    for (const Row& r : rows) {
        StockTransfer t;
        t.status = QString::fromLatin1(r.status);
        QCOMPARE(t.statusLabel(), QString::fromLatin1(r.label));
        QCOMPARE(transferStatusColor(t.status), r.color);
    }
    QCOMPARE(StockTransfer().statusLabel(), QString());
    // One field of the wrong type, here a number for the reference, makes the whole transfer
    // unreadable.
    QVERIFY(!StockTransfer::fromJson(Json{{"reference_number", 5}}));
}

TAVU_TEST_GUILESS_MAIN(TestNotificationRecords)
}  // namespace test_notification_records

#include "test_notification_records.moc"
