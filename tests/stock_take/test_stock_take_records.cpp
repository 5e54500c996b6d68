/*
 * Checks how the stock take records read JSON from the back end and what they derive from it:
 * labels, permissions, variances, names and the upload form. The cases build a small JSON value,
 * pass it to a record's fromJson and compare the fields or getters of the result. Two outcomes are
 * kept apart throughout: a value of the wrong shape can fail the whole read, while an unreadable
 * number merely leaves its field empty. Cases with many inputs use Qt Test's tables, where a slot
 * ending in _data fills the rows and its partner runs once per row. No state is shared between the
 * slots, so each can be run alone.
 */
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "services_and_utils/support/record_reader.h"
#include "stock_take/stock_take_adjustment_model.h"
#include "stock_take/stock_take_item_model.h"
#include "stock_take/stock_take_model.h"

#include <nlohmann/json.hpp>

#include "support/qtest_kit.h"

namespace test_stock_take_records {

using Json = nlohmann::ordered_json;
using namespace app;

// Qt Test finds the private slots through the meta-object and pairs each _data slot with its
// partner by name, so the two must be renamed together. As the class is defined in a source file,
// the generated .moc has to be included after it.
class TestStockTakeRecords : public QObject {
    Q_OBJECT
private slots:
    void countersPreferStatistics_data();
    void countersPreferStatistics();
    void statusesAndGetters_data();
    void statusesAndGetters();
    void aTextKeyHoldingANumberFailsTheRead();
    void theNumberTwelvePointZeroReadsAsTextAndNotAsAWholeNumber();
    void newProductFlag_data();
    void newProductFlag();
    void photos_data();
    void photos();
    void varianceAndItsValue();
    void syncFormKeysInOrder();
    void participantNames();
    void uploadAnswerDefaults();
    void productsAnswerRejectsANonList();
    void adjustmentsReadAndName();
    void applyResultRules_data();
    void applyResultRules();
};

// The nested statistics take precedence over the top-level counter, but only when they hold a
// value: with null inside, 12 is used instead of 40. An empty list in place of the object counts
// as no statistics. The text "12" is read as a number, while 12.5 is not rounded and gives none.
void TestStockTakeRecords::countersPreferStatistics_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("expected");  // -1: none
    QTest::newRow("statistics win") << QByteArray(R"({"statistics":{"total_products_tracked":40},"total_products":12})") << qint64(40);
    QTest::newRow("null inside falls back") << QByteArray(R"({"statistics":{"total_products_tracked":null},"total_products":12})") << qint64(12);
    QTest::newRow("empty list is no statistics") << QByteArray(R"({"statistics":[],"total_products":12})") << qint64(12);
    QTest::newRow("neither") << QByteArray(R"({"statistics":{}})") << qint64(-1);
    QTest::newRow("text number") << QByteArray(R"({"total_products":"12"})") << qint64(12);
    QTest::newRow("fraction is none") << QByteArray(R"({"total_products":12.5})") << qint64(-1);
}

// The read itself must succeed in every row, including those that expect no counter. An unusable
// counter costs only that field, not the record.
void TestStockTakeRecords::countersPreferStatistics() {
    QFETCH(QByteArray, json);
    QFETCH(qint64, expected);
    QString why;
    auto st = StockTake::fromJson(Json::parse(json.toStdString()), &why);
    QVERIFY2(st, qPrintable(why));
    QCOMPARE(st->totalProducts.value_or(-1), expected);
}

// Counting is allowed only in progress, whereas cancelling is allowed in each state before
// approval or cancellation. An unknown status such as "paused" is shown as received and permits
// neither; a missing one reads "Unknown".
void TestStockTakeRecords::statusesAndGetters_data() {
    QTest::addColumn<QString>("status");  // "<none>": missing
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("canCount");
    QTest::addColumn<bool>("canCancel");
    QTest::newRow("draft") << "draft" << "Draft" << false << true;
    QTest::newRow("in progress") << "in_progress" << "In Progress" << true << true;
    QTest::newRow("pending") << "pending_approval" << "Pending Approval" << false << true;
    QTest::newRow("approved") << "approved" << "Approved" << false << false;
    QTest::newRow("cancelled") << "cancelled" << "Cancelled" << false << false;
    QTest::newRow("other") << "paused" << "paused" << false << false;
    QTest::newRow("missing") << "<none>" << "Unknown" << false << false;
}

void TestStockTakeRecords::statusesAndGetters() {
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(bool, canCount);
    QFETCH(bool, canCancel);
    Json j = {{"id", 1}};
    // The marker row leaves the key out altogether, which is a different input from an empty text.
    if (status != "<none>") j["status"] = status.toStdString();
    auto st = StockTake::fromJson(j);
    QVERIFY(st);
    QCOMPARE(st->statusLabel(), label);
    QCOMPARE(st->canCount(), canCount);
    // Compared with the same column as canCount(), so the two getters have to agree for each
    // status in the table.
    QCOMPARE(st->isInProgress(), canCount);
    QCOMPARE(st->canCancel(), canCancel);
}

// Covers wrong types that fail the whole read: a number as the name, a number as the statistics, a
// text as the business price. This is stricter than for counters, where a text holding a number is
// accepted.
void TestStockTakeRecords::aTextKeyHoldingANumberFailsTheRead() {
    QString why;
    QVERIFY(!StockTake::fromJson(Json{{"id", 1}, {"name", 5}}, &why));
    QVERIFY(why.startsWith("Failed to create StockTake from JSON: "));
    QVERIFY(!StockTake::fromJson(Json{{"id", 1}, {"statistics", 3}}, &why));
    QVERIFY(!StockTakeItem::fromJson(Json{{"business_price", "x"}}, &why));
    // D40b: an empty list in an object's place is no object.
    auto item = StockTakeItem::fromJson(Json{{"business_price", Json::array()}, {"counted_by", Json::array()}}, &why);
    QVERIFY2(item, qPrintable(why));
    QVERIFY(!item->businessPrice);
}

// The same 12.0 is treated in two ways. Whole-number fields such as the id stay empty without
// failing the read, while the counted quantity, which may have a fraction, takes it as 12.
void TestStockTakeRecords::theNumberTwelvePointZeroReadsAsTextAndNotAsAWholeNumber() {
    // The number 12.0 keeps its decimal point in its text form, so it is no whole number.
    QCOMPARE(textForm(Json::parse("12.0")), QString("12.0"));
    auto st = StockTake::fromJson(Json::parse(R"({"id":12.0,"total_products":12.0})"));
    QVERIFY(st);
    QVERIFY(!st->id);
    QVERIFY(!st->totalProducts);
    auto item = StockTakeItem::fromJson(Json::parse(R"({"counted_quantity":12.0})"));
    QCOMPARE(item->countedQuantity.value_or(-1), 12.0);
}

// The flag accepts true, the number 1 and the text "1". The text "true" is not among them and
// reads as false, as do 0 and null.
void TestStockTakeRecords::newProductFlag_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("\"1\"") << QByteArray("\"1\"") << true;
    QTest::newRow("\"true\"") << QByteArray("\"true\"") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("null") << QByteArray("null") << false;
}

void TestStockTakeRecords::newProductFlag() {
    QFETCH(QByteArray, value);
    QFETCH(bool, expected);
    // The value is spliced in as raw JSON, so the rows for 1 and "1" keep their different types.
    auto item = StockTakeItem::fromJson(Json::parse("{\"is_new_product\":" + value.toStdString() + "}"));
    QVERIFY(item);
    QCOMPARE(item->isNewProduct, expected);
}

// A text is first tried as JSON: one holding a list gives its entries, so the second row yields 2
// photos. A text that is no JSON counts as a single photo. Objects, whether real or written as
// text, and numbers give no list at all, which differs from an empty list.
void TestStockTakeRecords::photos_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("count");  // -1: none
    QTest::newRow("list") << QByteArray(R"(["a.jpg","b.jpg","c.jpg"])") << 3;
    QTest::newRow("JSON list text") << QByteArray(R"("[\"a.jpg\",\"b.jpg\"]")") << 2;
    QTest::newRow("plain text") << QByteArray(R"("a.jpg")") << 1;
    QTest::newRow("object text") << QByteArray(R"("{\"a\":1}")") << -1;
    QTest::newRow("object") << QByteArray(R"({"a":1})") << -1;
    QTest::newRow("number") << QByteArray("7") << -1;
    QTest::newRow("null") << QByteArray("null") << -1;
}

// Both record types run through the same table, so a change to the photo rules in one of them has
// to be made in the other too.
void TestStockTakeRecords::photos() {
    QFETCH(QByteArray, value);
    QFETCH(int, count);
    auto item = StockTakeItem::fromJson(Json::parse("{\"photos\":" + value.toStdString() + "}"));
    QVERIFY(item);
    QCOMPARE(item->photos ? int(item->photos->size()) : -1, count);
    auto product = StockTakeProduct::fromJson(Json::parse("{\"photos\":" + value.toStdString() + "}"));
    QCOMPARE(product->photos ? int(product->photos->size()) : -1, count);
}

// Variance is counted minus snapshot, so a shortage is negative: 10 - 12 = -2, and at a price of
// 500 its value is -1000. Without a business price the value is 0 rather than an error. An
// unreadable count is taken as 0, which makes the variance 0 - 12 = -12.
void TestStockTakeRecords::varianceAndItsValue() {
    auto item = StockTakeItem::fromJson(
        Json{{"counted_quantity", 10}, {"snapshot_quantity", 12}, {"business_price", {{"id", 3}, {"price", 500}}}});
    QVERIFY(item);
    QCOMPARE(item->variance(), -2.0);
    QVERIFY(item->hasVariance());
    QCOMPARE(item->varianceValue(), -1000.0);
    auto bare = StockTakeItem::fromJson(Json{{"counted_quantity", 10}, {"snapshot_quantity", 12}});
    QCOMPARE(bare->varianceValue(), 0.0);
    auto unreadable = StockTakeItem::fromJson(Json{{"counted_quantity", "lots"}, {"snapshot_quantity", 12}});
    QCOMPARE(unreadable->variance(), -12.0);
    auto text = StockTakeItem::fromJson(Json{{"counted_quantity", "7"}});
    QCOMPARE(text->countedQuantity.value_or(0), 7.0);
}

// The key order is part of what is checked, and it holds because ordered_json keeps the order of
// insertion. Keys such as observed_price appear although the item has no value for them, so unset
// fields are still written.
void TestStockTakeRecords::syncFormKeysInOrder() {
    StockTakeItem item;
    item.syncId = "s-1";
    item.businessPriceId = 4;
    item.countedQuantity = 3;
    item.stockTakeId = 9;
    item.countedById = 2;
    QStringList keys;
    // Kept in a named variable because items() only refers to the JSON value; called on a
    // temporary in the loop header, it could outlive that value.
    const Json form = item.toSyncJson();
    keys.clear();
    for (const auto& [k, v] : form.items()) keys << QString::fromStdString(k);
    QCOMPARE(keys, QStringList({"sync_id", "business_price_id", "counted_quantity", "observed_price",
                                "observed_cost_price", "photos", "barcode_scanned", "notes", "location_description",
                                "counted_at"}));
    item.isNewProduct = true;
    item.newProductName = "Jar";
    item.newProductBarcode = "999";
    keys.clear();
    const Json newForm = item.toSyncJson();
    for (const auto& [k, v] : newForm.items()) keys << QString::fromStdString(k);
    // The new product keys come after the ten common ones, at index 10 to 12, and are sent only
    // once the item is flagged as new.
    QCOMPARE(keys.mid(10), QStringList({"is_new_product", "new_product_name", "new_product_barcode"}));
    QCOMPARE(item.toSyncJson()["is_new_product"], Json(true));
    keys.clear();
    // The full form has its own layout of 17 keys, starting with the id even though this item has
    // none.
    const Json full = item.toJson();
    for (const auto& [k, v] : full.items()) keys << QString::fromStdString(k);
    QCOMPARE(keys.size(), 17);
    QCOMPARE(keys.first(), QString("id"));
    QCOMPARE(keys.last(), QString("new_product_barcode"));
}

// Two fallbacks are told apart: "Unknown" when no person is attached, "No name" when one is
// attached without a name. The member id prefers business_user_id, so 5 wins over the user_id 8,
// which is used only when the former is missing.
void TestStockTakeRecords::participantNames() {
    auto none = StockTakeParticipant::fromJson(Json{{"id", 1}});
    QCOMPARE(none->name(), QString("Unknown"));
    auto nameless = StockTakeParticipant::fromJson(Json{{"id", 1}, {"user_id", 8}, {"user", {{"id", 8}}}});
    QCOMPARE(nameless->name(), QString("No name"));
    QCOMPARE(nameless->memberId.value_or(0), int64_t(8));
    auto named = StockTakeParticipant::fromJson(
        Json{{"business_user_id", 5}, {"user_id", 8}, {"business_user", {{"id", 5}, {"name", "Asha"}}}});
    QCOMPARE(named->name(), QString("Asha"));
    QCOMPARE(named->memberId.value_or(0), int64_t(5));
}

// An uploaded item without a status counts as failed, so a missing answer is not mistaken for a
// stored count. A missing sync_id becomes an empty text and a missing total 0, but a text in place
// of the items list fails the read.
void TestStockTakeRecords::uploadAnswerDefaults() {
    auto r = stocktake::SyncResult::fromJson(Json{{"items", {{{"server_id", 3}}, {{"sync_id", "a"}, {"status", "synced"}}}}});
    QVERIFY(r);
    QCOMPARE(r->syncedCount, int64_t(0));
    QCOMPARE(r->items.size(), 2);
    QCOMPARE(r->items[0].status, QString("failed"));
    QCOMPARE(r->items[0].syncId, QString());
    QVERIFY(!stocktake::SyncResult::fromJson(Json{{"items", "x"}}));
}

// Null stands for an empty list and is accepted, while an object in the list's place is rejected.
void TestStockTakeRecords::productsAnswerRejectsANonList() {
    QVERIFY(!StockTakeProductsResponse::fromJson(Json{{"products", {{"a", 1}}}}));
    auto empty = StockTakeProductsResponse::fromJson(Json{{"products", nullptr}});
    QVERIFY(empty && empty->products.isEmpty() && !empty->stockTake);
}

// Runs through the adjustment's own fields, those nested under stock_take_item, and the texts
// shown when values are missing or not known.
void TestStockTakeRecords::adjustmentsReadAndName() {
    auto a = StockTakeAdjustment::fromJson(Json{{"is_new_product", "1"}, {"id", 12.5}, {"counted_quantity", "3"}});
    QVERIFY(a);
    QVERIFY(a->isNewProduct);
    QVERIFY(!a->id);
    QCOMPARE(a->countedQuantity.value_or(0), 3.0);
    // The nested flag is read more strictly than the adjustment's own: the text "1" counts above
    // but not here.
    auto nested = StockTakeAdjustment::fromJson(
        Json{{"stock_take_item", {{"is_new_product", "1"}, {"new_product_name", "Jar"}}}});
    QVERIFY(!nested->isNewProduct);
    // The adjustment's own false does not win when the type is new_product and the nested flag is
    // true. The name then comes from the nested item.
    auto typed = StockTakeAdjustment::fromJson(
        Json{{"adjustment_type", "new_product"}, {"is_new_product", false},
             {"stock_take_item", {{"is_new_product", true}, {"new_product_name", "Jar"}}}});
    QVERIFY(typed->isNewProduct);
    QCOMPARE(typed->productName(), QString("Jar"));
    auto bare = StockTakeAdjustment::fromJson(Json::object());
    QCOMPARE(bare->productName(), QString("Unknown Product"));
    QVERIFY(!bare->barcode());
    QCOMPARE(bare->statusLabel(), QString("Unknown"));
    // Unknown codes are shown as received. A missing reason gives no label at all, unlike a
    // missing status, which gives "Unknown".
    auto odd = StockTakeAdjustment::fromJson(Json{{"reason_category", "flood"}, {"status", "held"}});
    QCOMPARE(odd->reasonCategoryLabel().value_or(""), QString("flood"));
    QCOMPARE(odd->statusLabel(), QString("held"));
    QVERIFY(!bare->reasonCategoryLabel());
}

// An explicit success or status decides first, so a message cannot turn a refusal into a success.
// With neither present, a message alone is taken as success, and an answer without any of the
// three is a failure. The count is read separately: the last row fails and still reports 2.
void TestStockTakeRecords::applyResultRules_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("success");
    QTest::addColumn<qint64>("count");
    QTest::newRow("only a message") << QByteArray(R"({"message":"Done"})") << true << qint64(0);
    QTest::newRow("success false with a message") << QByteArray(R"({"success":false,"message":"No"})") << false << qint64(0);
    QTest::newRow("success false alone") << QByteArray(R"({"success":false})") << false << qint64(0);
    QTest::newRow("status error with a message") << QByteArray(R"({"status":"error","message":"No"})") << false << qint64(0);
    QTest::newRow("status success") << QByteArray(R"({"status":"success","applied_count":"4"})") << true << qint64(4);
    QTest::newRow("nothing") << QByteArray(R"({"applied_count":2})") << false << qint64(2);
}

// ApplyResult::fromJson hands back a result directly, so there is no failed read to check for; an
// answer that says nothing shows up as success being false.
void TestStockTakeRecords::applyResultRules() {
    QFETCH(QByteArray, json);
    QFETCH(bool, success);
    QFETCH(qint64, count);
    const ApplyResult r = ApplyResult::fromJson(Json::parse(json.toStdString()));
    QCOMPARE(r.success, success);
    QCOMPARE(r.appliedCount(), count);
}

TAVU_TEST_GUILESS_MAIN(TestStockTakeRecords)
}  // namespace test_stock_take_records

#include "test_stock_take_records.moc"
