// The order record's reading rules and derived values, its two requests,
// the receipt documents against golden bytes, the copies and custom
// receipts of a sale against a fake printer, and the custom receipt calls
// and their cache against the fake back end.

#include "order/orders_world.h"

#include "bluetooth/services/bluetooth_service.h"
#include "bluetooth/services/esc_pos_builder.h"
#include "bluetooth/services/receipt_layouts.h"
#include "bluetooth/services/usb_print_service.h"
#include "business/business.h"
#include "custom_receipt/models/custom_receipt.h"
#include "custom_receipt/models/custom_receipt_cache.h"
#include "order/models/order_model.h"
#include "users/user_model.h"
#include "services_and_utils/support/action_key.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

namespace test_orders_core {

namespace orders_core_test {

using Json = nlohmann::ordered_json;

// A field of a read order as text ("none" when absent; "unreadable" when the
// order could not be read).
inline QString field(const Json& order, const QString& name) {
    // The whole order is read first and the field picked afterwards, so a fault in some other
    // field also shows as "unreadable". The note and status rows below ask for "id" and rely on
    // this.
    const auto o = app::OrderModel::fromJson(order);
    if (!o) return QStringLiteral("unreadable");
    // Twelve significant digits without trailing zeros, so 12500.50 comes out as "12500.5". Ids
    // take the same path through double, which is exact at the sizes used here.
    auto opt = [](const auto& v) -> QString {
        if (!v) return QStringLiteral("none");
        if constexpr (std::is_same_v<std::decay_t<decltype(*v)>, QString>) return *v;
        else return QString::number(*v, 'g', 12);
    };
    if (name == "id") return opt(o->id);
    if (name == "grand_total") return opt(o->grandTotal);
    if (name == "is_synced") return o->isSynced ? "true" : "false";
    // Id and name are held apart in the model and can come from different keys, so both are shown,
    // as in "7/Sam".
    if (name == "created_by") return opt(o->createdById) + "/" + (o->createdBy ? o->createdBy->name : "none");
    if (name == "lines") return QString::number(o->orderProducts.size());
    // Looks at the first line alone, so a row about product names needs just one line in its
    // order.
    if (name == "product") {
        if (o->orderProducts.isEmpty()) return "no line";
        return o->orderProducts.front().productName().value_or("none");
    }
    // Three outcomes are kept apart: true, false and not given. An order without types has its own
    // text, so it cannot pass for "none".
    if (name == "is_active") {
        if (o->orderTypes.isEmpty()) return "no type";
        const auto& a = o->orderTypes.front().isActive;
        return a ? (*a ? "true" : "false") : "none";
    }
    // A mistyped field name ends here and fails the row, since no row expects "?".
    return "?";
}

// An order that cannot be read becomes an empty model and not a crash, so the check that follows
// fails on its values.
inline app::OrderModel order(const Json& j) {
    auto o = app::OrderModel::fromJson(j);
    return o ? *o : app::OrderModel();
}

// A negative count leaves receipt_copy_count out of the record altogether, while 0 is written as a
// real setting of no copies.
inline std::shared_ptr<const app::Business> shop(bool kitchenQr = false, int copies = -1) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"phone_number", "0700123456"},
           {"enable_kitchen_qr_verification", kitchenQr},
           {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
    if (copies >= 0) j["receipt_copy_count"] = copies;
    auto b = app::Business::fromJson(j);
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// The user id is kept apart from the member id, 105 for member 5, so that mixing up the two would
// show.
inline Json member(int id, const char* name) {
    return {{"id", id}, {"business_id", 7}, {"user_id", id + 100}, {"name", name}};
}

// The full receipt's order: two shares of one member, a walk-in contact, a
// long name that wraps, a name with printer commands and one with an emoji.
inline Json fullOrder() {
    // The golden file and the texts in receiptDetails() depend on these values. The lines add up
    // to 1,241,367.5, and with the discount of 500 and delivery of 2000 to 1,242,867.5. The
    // record's own total is 1,240,567.5, so a receipt showing 1,240,568 took the total from the
    // record and did not add it up. The third line has a total but no price, the fourth no listing
    // id.
    return {{"id", 123},
            {"order_number", "ORD-123"},
            {"status", "pending"},
            {"created_at", "2026-03-05T09:05:00"},
            {"note", "Table 4"},
            {"discount", 500},
            {"delivery_fee", 2000},
            {"grand_total", 1240567.5},
            {"order_products",
             Json::array({{{"business_price_id", 11}, {"quantity", 2}, {"price", 1500}, {"product", {{"name", "Rolex"}}}},
                          {{"business_price_id", 12}, {"quantity", 1}, {"price", 1234567.5},
                           {"product", {{"name", "Premium roasted coffee beans 1kg"}}}},
                          {{"business_price_id", 13}, {"quantity", 1}, {"total", 2800},
                           {"product", {{"name", "Tea\x1b\x40 cup\x1dV"}}}},
                          {{"quantity", 1}, {"price", 1000}, {"product", {{"name", "Cake \xF0\x9F\x8E\x82"}}}}})},
            {"order_users", Json::array({{{"id", 1}, {"total", 600000}, {"business_user", member(5, "Ann Nakato")}},
                                         {{"id", 2}, {"total", 600000}, {"business_user", member(5, "Ann Nakato")}},
                                         {{"id", 3}, {"contact_name", "Walk_In_Customer"}}})}};
}

// A fixed time keeps documents that print it equal to their golden bytes on any day. The business
// may be null, as the walk-in receipt below uses it.
inline app::ReceiptLayouts::Context context(std::shared_ptr<const app::Business> b) {
    return {std::move(b), QStringLiteral("example.com"), QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))};
}

// Entries carry just the listing id. An absent name is allowed and leads to the default heading.
inline app::CustomReceipt barReceipt(std::optional<QString> name, const QList<int64_t>& ids) {
    app::CustomReceipt r;
    r.id = 1;
    r.name = std::move(name);
    for (int64_t id : ids) {
        app::CustomReceiptBusinessPrice e;
        e.businessPriceId = id;
        r.entries.append(e);
    }
    return r;
}

}  // namespace orders_core_test

// A test with a _data partner runs once for each row. Tests that print or call the back end build
// their own OrdersWorld, and those that depend on the custom receipt cache clear it first, because
// it is static and outlasts the world.
class TestOrdersCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reading_data();
    void reading();
    void isPaid_data();
    void isPaid();
    void derivedValues();
    void writingKeepsKeyOrder();
    void fetchAndValidate();
    void goldenDocuments();
    void receiptDetails();
    void qrLength_data();
    void qrLength();
    void copies_data();
    void copies();
    void unloadedGroupsAreSaid();
    void unreadableGroupsAreSaid();
    void printingMessages();
    void customReceiptCalls();
    void customReceiptSaveThatDoesNotRead();
    void customReceiptCache();
};

void TestOrdersCore::reading_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // An id is taken as an integer or as the text of one. A real number gives no id even when its
    // fraction is zero, and the order is still read.
    QTest::newRow("id number") << R"({"id":15})" << "id" << "15";
    QTest::newRow("id text") << R"({"id":"15"})" << "id" << "15";
    QTest::newRow("id real") << R"({"id":15.0})" << "id" << "none";
    QTest::newRow("id real text") << R"({"id":"15.0"})" << "id" << "none";
    QTest::newRow("total text") << R"({"grand_total":"12500.50"})" << "grand_total" << "12500.5";
    QTest::newRow("total integer") << R"({"grand_total":12500})" << "grand_total" << "12500";
    // Totals are more lenient: a number or its text is read, while empty or wordy text counts as
    // absent and does not spoil the order.
    QTest::newRow("total empty") << R"({"grand_total":""})" << "grand_total" << "none";
    QTest::newRow("total word") << R"({"grand_total":"much"})" << "grand_total" << "none";
    // Only a literal false marks an order as not synced; absent, null, 0 and the text "false" all
    // leave it synced.
    QTest::newRow("synced absent") << R"({})" << "is_synced" << "true";
    QTest::newRow("synced null") << R"({"is_synced":null})" << "is_synced" << "true";
    QTest::newRow("synced 0") << R"({"is_synced":0})" << "is_synced" << "true";
    QTest::newRow("synced text false") << R"({"is_synced":"false"})" << "is_synced" << "true";
    QTest::newRow("synced false") << R"({"is_synced":false})" << "is_synced" << "false";
    // The id comes from created_by and the name from created_by_user when created_by is a plain
    // number. When it is an object, both come from it and created_by_user is passed over.
    QTest::newRow("creator id and user") << R"({"created_by":7,"created_by_user":{"id":9,"name":"Sam"}})" << "created_by"
                                         << "7/Sam";
    QTest::newRow("creator object") << R"({"created_by":{"id":7,"name":"Jo"},"created_by_user":{"id":9,"name":"Sam"}})"
                                    << "created_by" << "7/Jo";
    QTest::newRow("creator null") << R"({"created_by":null})" << "created_by" << "none/none";
    // A creator object has to carry a name; without one the whole order is refused, unlike a null
    // creator, which is simply absent.
    QTest::newRow("creator without name") << R"({"created_by":{"id":7}})" << "created_by" << "unreadable";
    // The number 1 and the text "TRUE" count as active, but the text "1" does not.
    QTest::newRow("active text 1") << R"({"order_types":[{"is_active":"1"}]})" << "is_active" << "false";
    QTest::newRow("active number 1") << R"({"order_types":[{"is_active":1}]})" << "is_active" << "true";
    QTest::newRow("active TRUE") << R"({"order_types":[{"is_active":"TRUE"}]})" << "is_active" << "true";
    QTest::newRow("active absent") << R"({"order_types":[{"id":1}]})" << "is_active" << "none";
    QTest::newRow("lines absent") << R"({})" << "lines" << "0";
    QTest::newRow("lines empty") << R"({"order_products":[]})" << "lines" << "0";
    // A wrong shape inside the list, or in place of it, refuses the whole order, while an absent
    // or empty list just means no lines.
    QTest::newRow("line not object") << R"({"order_products":[1]})" << "lines" << "unreadable";
    QTest::newRow("lines not list") << R"({"order_products":{"a":1}})" << "lines" << "unreadable";
    QTest::newRow("note number") << R"({"note":5})" << "id" << "unreadable";
    QTest::newRow("status list") << R"({"status":["x"]})" << "id" << "unreadable";
    QTest::newRow("business not object") << R"({"business":"shop"})" << "id" << "unreadable";
    // The name is looked for in the line's product, then in the listing's product, then in the
    // listing itself. An empty name counts as none.
    QTest::newRow("listing name") << R"({"order_products":[{"business_price":{"name":"Chai"}}]})" << "product" << "Chai";
    QTest::newRow("listing empty name") << R"({"order_products":[{"business_price":{"name":""}}]})" << "product"
                                        << "none";
    QTest::newRow("listing product") << R"({"order_products":[{"business_price":{"name":"X","product":{"name":"Y"}}}]})"
                                     << "product" << "Y";
    QTest::newRow("product wins") << R"({"order_products":[{"product":{"name":"P"},"business_price":{"name":"X"}}]})"
                                  << "product" << "P";
}

void TestOrdersCore::reading() {
    QFETCH(QString, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(orders_core_test::field(nlohmann::ordered_json::parse(json.toStdString()), field), expected);
}

void TestOrdersCore::isPaid_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("paid");
    // Paid amounts are added up and may fall short by a rounding error: 5000 + 4999.995 is 0.005
    // below the total and passes, while 9999.98 is 0.02 below and does not.
    QTest::newRow("just enough") << R"({"grand_total":10000,"payments":[{"status":"successful","amount":5000},
                                   {"status":"successful","amount":4999.995}]})" << true;
    QTest::newRow("two cents short") << R"({"grand_total":10000,"payments":[{"status":"successful","amount":9999.98}]})"
                                     << false;
    // The status is compared without regard to case, and "completed" counts like "successful".
    // Payments of another status add nothing.
    QTest::newRow("capital") << R"({"grand_total":10000,"payments":[{"status":"Successful","amount":10000}]})" << true;
    QTest::newRow("completed") << R"({"grand_total":10000,"payments":[{"status":"COMPLETED","amount":10000}]})" << true;
    QTest::newRow("failed") << R"({"grand_total":10000,"payments":[{"status":"failed","amount":10000}]})" << false;
    QTest::newRow("pending") << R"({"grand_total":10000,"payments":[{"status":"pending","amount":10000}]})" << false;
    QTest::newRow("no amount") << R"({"grand_total":10000,"payments":[{"status":"successful"}]})" << false;
    // An order with a total of zero, or none, is not called paid, even when money was received for
    // it.
    QTest::newRow("zero total") << R"({"grand_total":0})" << false;
    QTest::newRow("no total") << R"({"payments":[{"status":"successful","amount":5}]})" << false;
}

void TestOrdersCore::isPaid() {
    QFETCH(QString, json);
    QFETCH(bool, paid);
    QCOMPARE(orders_core_test::order(nlohmann::ordered_json::parse(json.toStdString())).isPaid(), paid);
}

void TestOrdersCore::derivedValues() {
    using orders_core_test::order;
    // Thirty seconds past midnight tells calendar days from elapsed time: an order made 90 seconds
    // earlier is already one day old, one made 20 seconds earlier is of today.
    const QDateTime justAfterMidnight(QDate(2026, 3, 6), QTime(0, 0, 30));
    QCOMPARE(order({{"created_at", "2026-03-05T23:59:00"}}).getDaysAgo(justAfterMidnight), 1);
    QCOMPARE(order({{"created_at", "2026-03-06T00:00:10"}}).getDaysAgo(justAfterMidnight), 0);
    // A date in the future gives a negative count, 6 to 9 March being -3, and a date without a
    // time is accepted.
    QCOMPARE(order({{"created_at", "2026-03-09"}}).getDaysAgo(justAfterMidnight), -3);
    // A date that cannot be read, or is missing, counts as today.
    QCOMPARE(order({{"created_at", "soon"}}).getDaysAgo(justAfterMidnight), 0);
    QCOMPARE(order({}).getDaysAgo(justAfterMidnight), 0);

    // The till operator comes before the order's creator, and an empty operator name is treated as
    // missing, which here leaves "Unknown".
    QCOMPARE(order({{"pos_operator_name", ""}}).effectiveCreatorName(), QStringLiteral("Unknown"));
    QCOMPARE(order({{"pos_operator_name", "Till Joe"}, {"created_by", {{"id", 3}, {"name", "Sam"}}}}).effectiveCreatorName(),
             QStringLiteral("Till Joe"));
    QCOMPARE(order({{"created_by", {{"id", 3}, {"name", "Sam"}}}}).effectiveCreatorName(), QStringLiteral("Sam"));

    const auto walkIn = order({{"id", 1}});
    QVERIFY(walkIn.isWalkIn());
    QVERIFY(!walkIn.primaryCustomer());
    const auto shared = order(orders_core_test::fullOrder());
    QVERIFY(!shared.isWalkIn());
    // The result is the first share, whose id is 1, and not member 5 behind it. The unnamed
    // walk-in contact in the third share does not turn the order into a walk-in.
    QCOMPARE(shared.primaryCustomer()->id, std::optional<int64_t>(1));
}

void TestOrdersCore::writingKeepsKeyOrder() {
    auto o = orders_core_test::order(orders_core_test::fullOrder());
    // Set by hand because fullOrder() names no creator; the check below needs a plain id written
    // under created_by.
    o.createdById = 9;
    const auto j = o.toJson();
    QStringList keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys << QString::fromStdString(it.key());
    QCOMPARE(keys.mid(0, 4), (QStringList{"id", "delivery_person_id", "order_number", "status"}));
    // The source has far fewer keys, so absent values are written too and each field keeps its
    // place. Adding a field to toJson() changes this count.
    QCOMPARE(keys.size(), 37);
    QCOMPARE(keys.last(), QStringLiteral("created_by_user"));
    // Lines are left out of the written order, which is why the order read back at the end has
    // none.
    QVERIFY(!j.contains("order_products"));
    QCOMPARE(j["created_by"], nlohmann::ordered_json(9));
    QVERIFY(j["discount"].is_number_integer() || j["discount"].is_number_float());
    QVERIFY(j["is_synced"].is_boolean());
    const auto back = app::OrderModel::fromJson(j);
    QVERIFY(back);
    // ordered_json stores an object as a sequence, so this comparison covers the order of the keys
    // as well as their values.
    QCOMPARE(back->toJson(), j);
    QVERIFY(back->orderProducts.isEmpty());
    // A line writes its eight keys; a share writes nine.
    QCOMPARE(int(o.orderProducts.front().toJson().size()), 8);
    QCOMPARE(int(o.orderUsers.front().toJson().size()), 9);
}

void TestOrdersCore::fetchAndValidate() {
    testsupport::OrdersWorld w;
    using testsupport::CannedResponse;
    // One route plays three cases by id: 5 is readable, 6 is valid JSON whose numeric note refuses
    // the order, and any other id is a 404.
    w.backend.on("GET", "orders/get_this_order", [](const testsupport::RecordedRequest& r) {
        const QString id = r.query.queryItemValue("order_id");
        if (id == "5") return CannedResponse::json({{"id", 5}, {"status", "pending"}});
        if (id == "6") return CannedResponse::json({{"id", 6}, {"note", 12}});
        return CannedResponse::json({{"message", "No such order"}}, 404);
    });
    // Returns an empty result if no answer comes in time, so the checks below fail on its content
    // and the test does not hang.
    auto fetch = [&](const QString& id) {
        std::optional<app::OrderFetch> got;
        app::OrderModel::getThisOrder(id, [&](const app::OrderFetch& f) { got = f; });
        testsupport::waitUntil([&] { return got.has_value(); });
        return got.value_or(app::OrderFetch{});
    };
    QCOMPARE(fetch("5").order->status, std::optional<QString>("pending"));
    const auto unreadable = fetch("6");
    QVERIFY(!unreadable.order);
    // The error has to name the field at fault, so that an unreadable order can be traced to its
    // cause.
    QVERIFY(unreadable.error.contains("note"));
    QCOMPARE(fetch("7").statusCode, 404);

    auto validate = [&](int status, const CannedResponse& answer) {
        // Registered anew for each call, so each validation meets just the answer given to it.
        w.backend.on("POST", "orders/validate", answer);
        std::optional<app::OrderValidation> got;
        app::OrderModel::validateOrder(123, 7, [&](const app::OrderValidation& v) { got = v; });
        testsupport::waitUntil([&] { return got.has_value(); });
        Q_UNUSED(status);
        return got.value_or(app::OrderValidation{});
    };
    auto ok = validate(200, CannedResponse::json({{"is_valid", true}, {"is_today", false}, {"order", {{"id", 123}}}}));
    QVERIFY(ok.valid && !ok.isToday);
    // The answer holds no message, so this text is the model's own. Below, the back end's words
    // are used where it sends some.
    QCOMPARE(ok.message, QStringLiteral("Order verified"));
    QCOMPARE(ok.order->id, std::optional<int64_t>(123));
    QCOMPARE(w.backend.requestsTo("orders/validate").last().json,
             (nlohmann::ordered_json{{"type", "order"}, {"id", 123}, {"business_id", 7}}));
    auto missing = validate(404, CannedResponse::json({{"message", "Wrong business"}}, 404));
    QVERIFY(!missing.valid);
    QCOMPARE(missing.message, QStringLiteral("Wrong business"));
    // A 404 is a verdict: the order is not valid, but the request did its work. Only without a
    // verdict is failed set, and the two must stay apart so that a server fault is not shown as a
    // bad order.
    QVERIFY(!missing.failed);
    // No verdict: an empty answer, a refusal, a server failure; never "not found".
    const auto empty = validate(200, CannedResponse::raw("", 200));
    QVERIFY(empty.failed && !empty.valid);
    QCOMPARE(empty.message, QStringLiteral("Failed to validate order: the server answered with status 200"));
    QCOMPARE(validate(200, CannedResponse::json({{"success", false}, {"message", "Refused"}})).message,
             QStringLiteral("Failed to validate order: Refused"));
    QVERIFY(validate(500, CannedResponse::json({{"message", "Down"}}, 500)).failed);
    // is_valid is true here, yet the order that came with it cannot be read, so the whole answer
    // counts as failed and not as a valid order without its record.
    const auto unreadable2 = validate(200, CannedResponse::json({{"is_valid", true}, {"order", {{"note", 1}}}}));
    QVERIFY(unreadable2.failed && unreadable2.message.startsWith("Failed to validate order: "));
}

void TestOrdersCore::goldenDocuments() {
    using namespace orders_core_test;  // function scope only
    const auto c = context(shop());
    // Each name is a golden file. The bar group lists 11 and 13 and is handed the order's first
    // three lines, 11, 12 and 13; the test page takes its time from the fixed context.
    const QList<std::pair<QString, QByteArray>> docs{
        {"full_receipt", app::ReceiptLayouts::orderReceipt(order(fullOrder()), c)},
        {"qr_receipt", app::ReceiptLayouts::minimalQrReceipt(order({{"id", 123}}), c)},
        {"custom_receipt", app::ReceiptLayouts::customReceipt(barReceipt(QStringLiteral("Barista"), {11, 13}),
                                                              order(fullOrder()).orderProducts.mid(0, 3))},
        {"session_ticket", app::ReceiptLayouts::sessionTicket(45, QStringLiteral("Jo Okello"), c)},
        {"test_page", app::ReceiptLayouts::testPage(c.now)},
        {"feed", app::ReceiptLayouts::paperFeed()},
    };
    for (const auto& [name, bytes] : docs) {
        QString why;
        // The reason is filled in by the comparison, so a failure tells which document differs and
        // not just that one does.
        QVERIFY2(testsupport::matchesGolden(name, bytes, &why), qPrintable(why));
    }
}

void TestOrdersCore::receiptDetails() {
    using namespace orders_core_test;  // function scope only
    const QByteArray full = app::ReceiptLayouts::orderReceipt(order(fullOrder()), context(shop()));
    QVERIFY(full.contains("MAMA NAKATO STORES\n"));
    QVERIFY(full.contains("Tel: 0700123456\n"));
    // The order's own date is printed, month first and without leading zeros in the time, so 09:05
    // reads 9:5. It differs from the context's 14:07, which shows which of the two was used.
    QVERIFY(full.contains("03/05/2026 9:5\n"));
    QVERIFY(full.contains("Customer: Ann Nakato\n"));
    QVERIFY(full.contains("(2) ROLEX"));
    // Two at 1500 give 3,000. The 2,800 below is a line that has a total and no price, and
    // 1,234,567.5 is rounded to 1,234,568.
    QVERIFY(full.contains("3,000"));
    QVERIFY(full.contains("2,800"));
    QVERIFY(full.contains("1,234,568"));
    QVERIFY(full.contains("-500"));
    QVERIFY(full.contains("Delivery:"));
    QVERIFY(full.contains("1,240,568"));
    // Depends on the order being pending; the completed order further down must not carry it.
    QVERIFY(full.contains("** Not yet paid **\n"));
    QVERIFY(full.contains("Notes: Table 4\n"));
    QVERIFY(full.contains("Visit example.com\n"));
    // "(1) PREMIUM ROASTED COFFEE BEANS 1KG" is cut after 31 characters.
    QVERIFY(!full.contains("(1) PREMIUM ROASTED COFFEE BEANS 1KG"));
    // The count and the name share the cell: "(1) " takes 4 characters and "PREMIUM ROASTED COFFEE
    // BEAN" 27, 31 together. A printer command follows at once and the rest, "S 1KG", is printed
    // after it.
    QVERIFY(full.contains("(1) PREMIUM ROASTED COFFEE BEAN\x1b"));
    QVERIFY(full.contains("S 1KG"));
    // The name's own ESC @ and GS V are gone; only the builder's commands remain.
    QVERIFY(full.contains("(1) TEA@ CUPV"));
    // The emoji is four bytes in UTF-8 but becomes a single question mark.
    QVERIFY(full.contains("(1) CAKE ?"));
    QVERIFY(!full.contains("\x1b\x40"));
    QCOMPARE(full.count("\x1dV"), 1);
    // The length is given because the cut command ends in a zero byte, at which a plain C string
    // would stop: five line feeds and three command bytes make 8.
    QVERIFY(full.endsWith(QByteArray("\n\n\n\n\n\x1dV\x00", 8)));

    // A walk-in order without a grand total and not pending.
    const QByteArray walkIn = app::ReceiptLayouts::orderReceipt(
        order({{"status", "completed"},
               {"order_products", Json::array({{{"quantity", 2}, {"price", 1500}}, {{"total", 250.5}}})},
               {"order_users", Json::array({{{"contact_name", "walk in customer"}}})}}),
        context(nullptr));
    QVERIFY(walkIn.contains("Customer: Walk-in\n"));
    QVERIFY(walkIn.contains("(2) PRODUCT"));
    QVERIFY(walkIn.contains("3,251"));
    QVERIFY(!walkIn.contains("Not yet paid"));
    QVERIFY(!walkIn.contains("Discount:"));
    QVERIFY(!walkIn.contains("Tel:"));
    QVERIFY(walkIn.contains("03/05/2026 14:7\n"));

    // The id is written as text although the model holds a number; a scanner reading the code has
    // to expect the quotes.
    QVERIFY(app::ReceiptLayouts::minimalQrReceipt(order({{"id", 123}}), context(shop()))
                .contains(R"({"type":"order","id":"123"})"));
    QVERIFY(app::ReceiptLayouts::customReceipt(barReceipt(std::nullopt, {}), {}).contains("CUSTOM RECEIPT\n"));
    // Halves are rounded away from zero, so 2.5 gives 3 and -2.5 gives -3. Rounding to the nearest
    // even number would give 2 and -2.
    QCOMPARE(app::ReceiptLayouts::moneyText(1234567.5), QStringLiteral("1,234,568"));
    QCOMPARE(app::ReceiptLayouts::moneyText(2.5), QStringLiteral("3"));
    QCOMPARE(app::ReceiptLayouts::moneyText(-2.5), QStringLiteral("-3"));
    // Typographic signs are replaced by plain ones of the same width: the curly apostrophe and the
    // acute accent become a straight one, the bullet a full stop.
    QCOMPARE(app::EscPosBuilder::encode(QStringLiteral("It\u2019s \u00bbok\u00ab \u2022 \u00b4")), QByteArray("It's \"ok\xab . '"));
    // This is the limit at which the long product name above is cut, so a change here moves that
    // break and the golden receipt with it.
    QCOMPARE(app::EscPosBuilder::cellCapacity(0, 8), 31);
    QCOMPARE(app::EscPosBuilder::cellCapacity(8, 4), 15);
}

void TestOrdersCore::qrLength_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("printed");
    QTest::newRow("short") << 40 << true;
    QTest::newRow("65,532 bytes: the most the length holds") << 65532 << true;
    QTest::newRow("65,533 bytes: one more") << 65533 << false;
    QTest::newRow("70,000 bytes") << 70000 << false;
}

// The store command's 16-bit length counts its three function bytes: the
// payload fills it exactly at 65,532 bytes; anything longer is refused
// rather than wrapping into bytes the printer would read as commands.
void TestOrdersCore::qrLength() {
    QFETCH(int, size);
    QFETCH(bool, printed);
    // Data full of GS bytes, as a hostile record could carry.
    QString data;
    // Each character fits in one Latin-1 byte, so the number of characters is also the number of
    // bytes and the limits in the rows are exact.
    for (int i = 0; i < size; ++i) data += QChar(i % 7 == 0 ? 0x1D : 'A' + i % 26);
    app::EscPosBuilder b;
    // Something is written first so that a refused code can be shown to leave earlier output as it
    // was.
    b.text(QStringLiteral("before"));
    const QByteArray head = b.bytes();
    QCOMPARE(b.qrcode(data), printed);
    const QByteArray out = b.bytes();
    if (!printed) {
        QCOMPARE(out, head);  // nothing at all was written
        return;
    }
    const QByteArray storeHead = QByteArray("\x31\x50\x30", 3);
    // The search starts after the earlier text. The position must be past 5 because the two length
    // bytes read below stand just in front of it.
    const int storeAt = out.indexOf(storeHead, head.size());
    QVERIFY(storeAt > 5);
    // Low byte first. A payload of 40 gives 43, the bytes 2B 00, and 65,532 gives 65,535, the
    // bytes FF FF. The casts keep a byte above 7F from turning negative.
    const int length = quint8(out[storeAt - 2]) | (quint8(out[storeAt - 1]) << 8);
    QCOMPARE(length, size + 3);
    QCOMPARE(out.mid(storeAt + 3, size), data.toLatin1());
    // The print command follows the data directly.
    QCOMPARE(out.mid(storeAt + 3 + size, 8), QByteArray("\x1d(k\x03\x00\x31\x51\x30", 8));
}

void TestOrdersCore::copies_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("failing");  // the copy whose send fails, 0 for none
    QTest::addColumn<int>("sends");
    QTest::addColumn<bool>("result");
    // The first copy decides: if it fails, no further copy is sent and the result is false. A
    // later failure neither stops the remaining copies nor changes the result.
    QTest::newRow("first of 3 fails") << 3 << 1 << 1 << false;
    QTest::newRow("second of 3 fails") << 3 << 2 << 3 << true;
    QTest::newRow("3 good") << 3 << 0 << 3 << true;
    QTest::newRow("none asked") << 0 << 0 << 0 << true;
}

void TestOrdersCore::copies() {
    QFETCH(int, copies);
    QFETCH(int, failing);
    QFETCH(int, sends);
    QFETCH(bool, result);
    testsupport::OrdersWorld w;
    // The cache is static, so groups kept from an earlier row would otherwise be used in place of
    // the list set up here.
    app::CustomReceiptCache::clear();
    app::PrefsService::setInt(app::BluetoothService::kReceiptCopyCountKey, copies);
    // Queues one answer for each copy; with 3 copies and the second failing these are true, false,
    // true.
    for (int i = 1; i <= copies; ++i) w.sendAnswers << (i != failing);
    // One custom receipt group shares line 11 with the order.
    w.backend.on("POST", "custom_receipts/list",
                 testsupport::CannedResponse::json(nlohmann::ordered_json::array(
                     {{{"id", 1}, {"name", "Bar"}, {"custom_receipt_business_prices", {{{"business_price_id", 11}}}}},
                      {{"id", 2}, {"name", "Kitchen"}, {"custom_receipt_business_prices", {{{"business_price_id", 99}}}}}})));
    std::optional<bool> done;
    // The service is a temporary that is gone after this statement, while the result arrives
    // later. The flow must not depend on the service object staying alive.
    app::BluetoothService(nullptr, orders_core_test::shop())
        .printFullReceiptFlow(orders_core_test::order(orders_core_test::fullOrder()), orders_core_test::shop(),
                              [&](bool ok) { done = ok; });
    QVERIFY(testsupport::waitUntil([&] { return done.has_value(); }));
    QCOMPARE(*done, result);
    // The copies, then the one matching custom receipt.
    QCOMPARE(int(w.printed.size()), sends + 1);
    // The literals are split because a hex escape takes in each hex digit that follows: joined to
    // \x1b, the letters a and E would become part of the number.
    QVERIFY(w.printed.last().startsWith(QByteArray("\x1b" "a\x01\x1b" "E\x01\x1d!\x11" "BAR\n", 11)));
    QVERIFY(w.printed.last().contains("(2) ROLEX\n"));
    // Coffee is listing 12, which the group does not hold, so the ticket carries just the matching
    // line.
    QVERIFY(!w.printed.last().contains("COFFEE"));
}

// Groups that could not be loaded are said, not skipped: the kitchen or the
// bar would otherwise wait for a ticket that never comes.
void TestOrdersCore::unloadedGroupsAreSaid() {
    testsupport::OrdersWorld w;
    app::CustomReceiptCache::clear();
    app::PrefsService::setInt(app::BluetoothService::kReceiptCopyCountKey, 1);
    w.backend.on("POST", "custom_receipts/list", testsupport::CannedResponse::json({{"message", "Server Error"}}, 500));
    std::optional<bool> done;
    app::BluetoothService(nullptr, orders_core_test::shop())
        .printFullReceiptFlow(orders_core_test::order(orders_core_test::fullOrder()), orders_core_test::shop(),
                              [&](bool ok) { done = ok; });
    QVERIFY(testsupport::waitUntil([&] { return done.has_value(); }));
    // The result speaks for the receipt alone. The failed tickets are told by a message, so a
    // caller does not print the receipt again because of them.
    QVERIFY(*done);  // the receipt itself printed
    QCOMPARE(int(w.printed.size()), 1);
    QCOMPARE(w.toastTexts(app::ToastKind::Error),
             QStringList{"The kitchen or bar tickets could not be printed: Server Error"});
}

// A group that cannot be read is kept as such and said; the groups read still print.
void TestOrdersCore::unreadableGroupsAreSaid() {
    testsupport::OrdersWorld w;
    app::CustomReceiptCache::clear();
    app::PrefsService::setInt(app::BluetoothService::kReceiptCopyCountKey, 1);
    // The unreadable group, whose name is an object, comes first, so the test also shows that
    // reading goes on past it.
    w.backend.on("POST", "custom_receipts/list",
                 testsupport::CannedResponse::json(nlohmann::ordered_json::array(
                     {{{"id", 2}, {"name", {{"not", "a text"}}}},
                      {{"id", 1}, {"name", "Bar"}, {"custom_receipt_business_prices", {{{"business_price_id", 11}}}}}})));
    std::optional<bool> done;
    app::BluetoothService(nullptr, orders_core_test::shop())
        .printFullReceiptFlow(orders_core_test::order(orders_core_test::fullOrder()), orders_core_test::shop(),
                              [&](bool ok) { done = ok; });
    QVERIFY(testsupport::waitUntil([&] { return done.has_value(); }));
    QVERIFY(*done);
    QCOMPARE(int(w.printed.size()), 2);  // the receipt and the bar's ticket
    QCOMPARE(w.toastTexts(app::ToastKind::Error),
             QStringList{"The kitchen or bar tickets could not be printed: 1 of the ticket groups could not be read"});
    // Compare customReceiptCache(), where a load that failed as a whole leaves no business in the
    // cache and is tried again.
    QVERIFY(app::CustomReceiptCache::cachedBusinessId());  // a list with an unreadable row is still a list read
}

void TestOrdersCore::printingMessages() {
    testsupport::OrdersWorld w;
    const auto o = orders_core_test::order(orders_core_test::fullOrder());
    auto print = [&](std::shared_ptr<const app::Business> b) {
        std::optional<bool> done;
        // Lives until the wait below is over, so messages can be shown. The last case of this test
        // destroys it earlier on purpose.
        QObject screen;
        app::UsbPrintService(&screen, b).printOrderReceipt(o, [&](bool ok) { done = ok; });
        testsupport::waitUntil([&] { return done.has_value(); });
        return done.value_or(false);
    };
    // With kitchen verification on, the same call prints the short QR receipt in place of the full
    // one, hence no grand total in the bytes.
    QVERIFY(print(orders_core_test::shop(true)));
    QVERIFY(w.printed.last().contains(R"({"type":"order","id":"123"})"));
    QVERIFY(!w.printed.last().contains("GRANDTOTAL"));
    QCOMPARE(w.toastTexts(app::ToastKind::Success), QStringList{"Receipt printed successfully"});

    w.setPrinters({});
    QVERIFY(!print(orders_core_test::shop()));
    QCOMPARE(w.toastTexts(app::ToastKind::Error), QStringList{"No USB printers found. Please connect a USB printer."});

    // The remembered printer is gone and one other is there: it is used
    // and remembered without a question.
    app::UsbPrintService::savePrinterName("Old");
    w.setPrinters({{"Old", false}, {"Back", true}});
    w.usb.on("connect", testsupport::FakeAnswer::ok(embedding::EncodableValue(false)));
    QVERIFY(!print(orders_core_test::shop()));
    // The new name is kept although the connection failed, so the choice is saved before the
    // printer has proved to work.
    QCOMPARE(app::UsbPrintService::getSavedPrinterName(), std::optional<QString>("Back"));
    QCOMPARE(w.toastTexts(app::ToastKind::Error).last(), QStringLiteral("Failed to connect to printer \"Back\""));

    // Two printers and nobody to ask: no printer, no message.
    w.setPrinters({{"A", true}, {"B", true}});
    // Counted before the call, because the check is that no message is added and not that there
    // are none.
    const int toastsBefore = int(w.toasts.size());
    QVERIFY(!print(orders_core_test::shop()));
    QCOMPARE(int(w.toasts.size()), toastsBefore);

    // A screen closed before the answer: the result comes, the message does not.
    w.setPrinters({{"A", true}});
    // Connecting has to work again here, since the refusal set up earlier would otherwise still
    // apply.
    w.usb.on("connect", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
    std::optional<bool> done;
    {
        // Destroyed at the closing brace, before the wait lets the answer through.
        QObject screen;
        app::UsbPrintService(&screen, nullptr).feedPaper([&](bool ok) { done = ok; });
    }
    QVERIFY(testsupport::waitUntil([&] { return done.has_value(); }));
    QVERIFY(*done);
    QCOMPARE(int(w.toasts.size()), toastsBefore);
    QCOMPARE(w.printed.last(), QByteArray("\x1b" "d\x04", 3));
}

void TestOrdersCore::customReceiptCalls() {
    testsupport::OrdersWorld w;
    using testsupport::CannedResponse;
    // The listing id is text here and is expected as the number 11 below.
    auto saved = nlohmann::ordered_json{{"id", 4}, {"name", "Bar"}, {"business_id", 7},
                                        {"custom_receipt_business_prices", {{{"id", 1}, {"business_price_id", "11"}}}}};
    w.backend.on("POST", "custom_receipts/create", CannedResponse::json(saved, 201));
    w.backend.on("POST", "custom_receipts/update", CannedResponse::json(saved, 201));
    w.backend.on("POST", "custom_receipts/delete", CannedResponse::json({{"message", "gone"}}));
    // Two layers: the outer one tells that the callback came, the inner one whether it brought a
    // group. A single optional could not tell a failed save from one still under way.
    std::optional<std::optional<app::CustomReceipt>> created, updated;
    QObject owner;
    app::ActionKey createKey;
    app::CustomReceipt::create(7, {12, 11}, "Bar", createKey, [&](const auto& r, const QString&) { created = r; }, &owner);
    app::CustomReceipt::update(4, {11}, "Bar", [&](const auto& r, const QString&) { updated = r; });
    std::optional<bool> deleted;
    app::CustomReceipt::remove(4, [&](const app::ApiResponse& r) { deleted = r.deleted(); });
    QVERIFY(testsupport::waitUntil([&] { return created && updated && deleted; }));
    // Creation takes 201 (the group exists: a retry must not make it again).
    QVERIFY(created->has_value());
    QCOMPARE((*created)->businessPriceIds(), (QList<int64_t>{11}));
    // The same body with the same 201 is accepted for a creation but not for an update.
    QVERIFY(!updated->has_value());
    QVERIFY(*deleted);
    // The ids go out in the order given, 12 before 11, and the comparison would notice a sorted
    // list.
    QCOMPARE(w.backend.requestsTo("custom_receipts/create").first().json,
             (nlohmann::ordered_json{{"business_id", 7}, {"name", "Bar"}, {"business_price_ids", {12, 11}}}));
    QCOMPARE(w.backend.requestsTo("custom_receipts/update").first().json,
             (nlohmann::ordered_json{{"id", 4}, {"name", "Bar"}, {"business_price_ids", {11}}}));
    // The listings are not part of the written group, although the group read from the answer had
    // one.
    QCOMPARE((*created)->toJson(), (nlohmann::ordered_json{{"id", 4}, {"name", "Bar"}, {"business_id", 7}}));
}

// A save is done only with the group it made: an answer without it is a
// failure with the form's words, or the back end's own.
void TestOrdersCore::customReceiptSaveThatDoesNotRead() {
    testsupport::OrdersWorld w;
    using testsupport::CannedResponse;
    struct Row {
        int status;
        QByteArray body;
        QString said;
    };
    // The first three are answers of success without a usable group: an empty list, no JSON at
    // all, and a name of the wrong type. The last two carry the back end's own words, which take
    // the place of the form's.
    const QList<Row> rows{{201, "[]", "Failed to create"},
                          {201, "<html>", app::ApiResponse::unreadableText()},
                          {201, R"({"id": 4, "name": 5})", "Failed to create"},
                          {200, R"({"success": false, "message": "No such listing"})", "No such listing"},
                          {422, R"({"message": "The name is taken"})", "The name is taken"}};
    for (const Row& row : rows) {
        w.backend.on("POST", "custom_receipts/create", CannedResponse::raw(row.body, row.status, "application/json"));
        std::optional<std::pair<std::optional<app::CustomReceipt>, QString>> got;
        // A new key for each row keeps the attempts apart, so that no row is taken as a repeat of
        // the one before.
        app::ActionKey key;
        QObject owner;
        app::CustomReceipt::create(7, {12}, "Bar", key, [&](const auto& r, const QString& e) { got = std::make_pair(r, e); }, &owner);
        QVERIFY(testsupport::waitUntil([&] { return got.has_value(); }));
        // The body is given as the message because the rows are a plain loop and Qt would not say
        // which one failed.
        QVERIFY2(!got->first.has_value(), row.body.constData());
        QCOMPARE(got->second, row.said);
    }
}

void TestOrdersCore::customReceiptCache() {
    testsupport::OrdersWorld w;
    using testsupport::CannedResponse;
    app::CustomReceiptCache::clear();
    int status = 500;
    // The status is captured by reference, so the test can turn the failing back end into a
    // working one midway. The id repeats the business asked for, which shows whose list came back.
    w.backend.on("POST", "custom_receipts/list", [&](const testsupport::RecordedRequest& r) {
        return CannedResponse::json(nlohmann::ordered_json::array({{{"id", r.json["business_id"]}, {"name", "G"}}}), status);
    });
    QString error;
    auto get = [&](int64_t business) {
        std::optional<app::CustomReceipt::Rows> got;
        app::CustomReceiptCache::getForBusiness(business, [&](const app::CustomReceipt::Rows& l, const QString& e) {
            got = l;
            error = e;
        });
        testsupport::waitUntil([&] { return got.has_value(); });
        return got.value_or(app::CustomReceipt::Rows{});
    };
    QVERIFY(get(7).isEmpty());
    QVERIFY(!error.isEmpty());  // a failure, never "no groups"
    QVERIFY(!app::CustomReceiptCache::cachedBusinessId());  // a failed load is not kept
    status = 200;
    QCOMPARE(get(7).size(), 1);
    QCOMPARE(get(7).size(), 1);
    // Three calls so far and two requests: the failed load and the first good one. The third call
    // was answered from the cache.
    QCOMPARE(int(w.backend.requestsTo("custom_receipts/list").size()), 2);
    // Another business loads its own list and takes the place of the kept one; the cache names
    // just one business at a time.
    QCOMPARE(get(8).front().record->id, std::optional<int64_t>(8));
    QCOMPARE(app::CustomReceiptCache::cachedBusinessId(), std::optional<int64_t>(8));
    app::CustomReceiptCache::clear();
    get(8);
    // The third request was for business 8 and the fourth follows the clearing, so clear() really
    // drops the list.
    QCOMPARE(int(w.backend.requestsTo("custom_receipts/list").size()), 4);
}

TAVU_TEST_GUILESS_MAIN(TestOrdersCore)
}  // namespace test_orders_core

#include "test_orders_core.moc"
