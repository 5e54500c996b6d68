/*
 * Runs stock counting against a fake back end, a connectivity switch and the fixture's database.
 * The tests drive StockTakeService or a CountingSessionProvider and then compare the callback's
 * answer, the requests the back end recorded and the rows left in the tables. The services answer
 * through callbacks, so small helpers wait until a callback has filled a local optional and hand
 * the result back as a return value. Connectivity is shared by the tests, so order matters: go
 * offline before saving counts that must wait, and online again before asking for an upload. The
 * server's word for each sync_id then decides whether a row becomes synced, duplicate or failed,
 * or stays pending.
 */
#include "offline_test_util.h"
#include "services_and_utils/support/answer_reader.h"
#include "stock_take/counting_session_provider.h"
#include "stock_take/stock_take_service.h"
#include "support/fake_connectivity.h"
#include "support/qtest_kit.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <set>

namespace test_stock_take_service {

using namespace offlinetest;
using namespace app;
using testsupport::FakeConnectivity;
using testsupport::waitUntil;

namespace {

// Turns a callback call into a blocking one. T cannot be deduced from a lambda, so callers name
// it, and their generic `auto cb` then becomes a StockTakeCallback<T>.
template <typename T>
StockTakeAnswer<T> await(const std::function<void(StockTakeCallback<T>)>& call) {
    std::optional<StockTakeAnswer<T>> out;
    call([&](const StockTakeAnswer<T>& a) { out = a; });
    waitUntil([&] { return out.has_value(); });
    // With no answer before the wait ends, the caller gets a failed answer with this text. A test
    // that expects ok stops there, but one that expects a failure should compare the error text as
    // well to tell a refusal from silence.
    return out.value_or(StockTakeAnswer<T>::failure("no answer"));
}

// Uploads what waits for one stock take on behalf of `member` and blocks until the run has
// reported. If no report comes, the result is a default SyncResult, so tests compare counts that a
// default would not give, or look at the rows too.
stocktake::SyncResult awaitSync(int64_t stockTakeId, std::optional<int64_t> member) {
    std::optional<stocktake::SyncResult> out;
    StockTakeService::instance().syncPendingItems(stockTakeId, member, [&](const stocktake::SyncResult& r) { out = r; });
    waitUntil([&] { return out.has_value(); });
    return out.value_or(stocktake::SyncResult{});
}

// Saves one count through the service and waits for its answer. True means the count is stored,
// not that it was uploaded: onlineSaveAnswers gets true even where the back end answers 500. Tests
// pass the loop index as `quantity`, which lets them recognise a row later by its counted
// quantity.
bool save(int64_t stockTakeId, int64_t member, double quantity, const QString& barcode = "111") {
    std::optional<bool> out;
    StockTakeItemInput in;
    // syncId is left unset here, yet the uploaded items carry a sync_id, so callers need not make
    // one up. Code that calls insertStockTakeItem directly sets it by hand.
    in.stockTakeId = stockTakeId;
    in.businessPriceId = 4;
    in.countedById = member;
    in.countedQuantity = quantity;
    in.systemQuantity = 12;
    in.barcodeScanned = barcode;
    StockTakeService::instance().saveCountedItem(in, [&](bool ok) { out = ok; });
    waitUntil([&] { return out.has_value(); });
    return out.value_or(false);
}

// Answers each uploaded count with `status`.
CannedResponse answerEach(const RecordedRequest& r, const std::string& status) {
    Json items = Json::array();
    for (const auto& i : r.json["items"]) {
        // The sync_id is echoed from the request because it is what ties an answer to a stored
        // count. The answer keeps the order and number of the uploaded items.
        Json a = {{"sync_id", i["sync_id"]}, {"status", status}};
        if (status == "failed") a["error"] = "Unknown listing";
        items.push_back(a);
    }
    // synced_count is the full batch for "synced" and 0 for other statuses: 50 items answered
    // "duplicate" give a synced_count of 0 with 50 entries in items.
    return CannedResponse::json({{"synced_count", status == "synced" ? items.size() : 0}, {"items", items}});
}

// Reads the statuses in the order the counts were inserted, so the position in the list is the
// position of the save.
QStringList statuses(dbtest::OpenDatabase& db) {
    return dbtest::column(db.raw(), "SELECT sync_status FROM stock_take_items ORDER BY id");
}

}  // namespace

// Qt Test finds the private slots by reflection and runs them in the order declared. A slot named
// like a test with _data added fills that test's table, and init runs before each test, or before
// each row of a table. A new test must be declared here to run at all.
class TestStockTakeService : public QObject {
    Q_OBJECT
private slots:
    // Tests go offline and some end that way, so each one starts by being put online again.
    // Without this, a test's result would depend on the one before it.
    void init() { QVERIFY(FakeConnectivity::instance().set(true, false)); }
    // Leaves the shared switch online after the last test, whatever state that test ended in.
    void cleanupTestCase() { FakeConnectivity::instance().set(true, false); }
    void createAcceptsTwoHundredAndOne();
    void statusCodesPerOperation_data();
    void statusCodesPerOperation();
    void listShapesAndFailures();
    void detailsTakeTheOuterStatistics();
    void anUploadThatReachesNoServerLeavesItsCountsWaiting();
    void adjustmentResults();
    void aCountSavedOfflineWaitsWithoutARequest();
    void onlineSaveAnswers_data();
    void onlineSaveAnswers();
    void batchesOfFiftyOneAfterAnother();
    void aDroppedBatchLeavesItsCountsWaitingAndTheRunGoesOn();
    void anUploadRepeatedAfterALostAnswerFindsItsCountsHeld();
    void countsOfAnotherAccountWait();
    void lookUpOrder();
    void searchIsLocalAndCapped();
    void downloadReplacesOnlyOnSuccess();
    void waitingCountsSurviveAnUnconfirmedSignOut();
    void sessionRules();
    void benchmarks();
};

// Creating a stock take succeeds with 201, and a refusal hands the server's message on as the
// error with no value beside it.
void TestStockTakeService::createAcceptsTwoHundredAndOne() {
    Fixture f;
    QVERIFY(f.ok);
    f.backend.on("POST", "stock_takes/create",
                 CannedResponse::json({{"id", 5}, {"name", "Monthly count"}, {"status", "draft"}}, 201));
    QObject keyOwner;
    app::ActionKey key;
    auto a = await<std::optional<StockTake>>([&](auto cb) {
        StockTakeService::instance().createStockTake(7, "Monthly count", std::nullopt, 31, key, cb, &keyOwner);
    });
    QVERIFY(a.ok);
    QCOMPARE(a.value->id.value_or(0), int64_t(5));
    QVERIFY(a.value->isDraft());
    const Json body = f.backend.requestsTo("stock_takes/create").last().json;
    // The whole body is compared as text, so the missing description must leave no key behind, not
    // a null. Key order counts as well.
    QCOMPARE(QString::fromStdString(body.dump()), QString(R"({"business_id":7,"name":"Monthly count","pos_operator_id":31})"));
    f.backend.on("POST", "stock_takes/create", CannedResponse::json({{"message", "The name is required."}}, 422));
    a = await<std::optional<StockTake>>([&](auto cb) {
        // The mirror of the first call: a description but no operator, and an empty name, which is
        // still sent so that the server can refuse it.
        StockTakeService::instance().createStockTake(7, "", QString("d"), std::nullopt, key, cb, &keyOwner);
    });
    QVERIFY(!a.ok);
    QVERIFY(!a.value);
    QCOMPARE(a.error, QString("The name is required."));
}

// Each operation has its own idea of success: 201 is accepted for "add" but refused for "start",
// "complete", "remove" and "approve". A shared check for any 2xx status would break the rows that
// expect false.
void TestStockTakeService::statusCodesPerOperation_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ok");
    QTest::newRow("start 200") << "start" << 200 << true;
    QTest::newRow("start 201") << "start" << 201 << false;
    QTest::newRow("complete 201") << "complete" << 201 << false;
    QTest::newRow("cancel 200") << "cancel" << 200 << true;
    QTest::newRow("add 201") << "add" << 201 << true;
    QTest::newRow("remove 201") << "remove" << 201 << false;
    QTest::newRow("approve 201") << "approve" << 201 << false;
    QTest::newRow("approve 200") << "approve" << 200 << true;
}

void TestStockTakeService::statusCodesPerOperation() {
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(bool, ok);
    Fixture f;
    QVERIFY(f.ok);
    // The body is the same for all rows, so the status alone decides the outcome. The fallback
    // answers because this test registers no route of its own.
    f.backend.setFallback([status](const RecordedRequest&) { return CannedResponse::json({{"message", "ok"}}, status); });
    auto& s = StockTakeService::instance();
    QObject screen;
    app::ActionKey key;
    // One branch matches per row. The strings must equal those in the table exactly: with no match
    // cb is never called, and await returns a failed answer that looks the same as a refused
    // status.
    auto a = await<bool>([&](auto cb) {
        if (operation == "start") s.startStockTake(5, std::nullopt, cb);
        if (operation == "complete") s.completeStockTake(5, std::nullopt, cb);
        if (operation == "cancel") s.cancelStockTake(5, cb);
        if (operation == "add") s.addParticipant(8, 5, key, cb, &screen);
        if (operation == "remove") s.removeParticipant(8, 5, cb);
        if (operation == "approve") s.approveAdjustment(3, std::nullopt, QString("theft"), cb);
    });
    QCOMPARE(a.ok, ok);
    // "success": false fails whatever the status.
    f.backend.setFallback([](const RecordedRequest&) { return CannedResponse::json({{"success", false}, {"message", "No"}}); });
    // Cancel is the operation shown to succeed with 200 in the table, so the failure here comes
    // from the body.
    a = await<bool>([&](auto cb) { s.cancelStockTake(5, cb); });
    QVERIFY(!a.ok);
    QCOMPARE(a.error, QString("No"));
}

// Covers the shapes a list answer may take and draws the line between an empty list and a failed
// one. Callers rely on that line to avoid showing "no stock takes" when the request went wrong.
void TestStockTakeService::listShapesAndFailures() {
    Fixture f;
    QVERIFY(f.ok);
    auto& s = StockTakeService::instance();
    f.backend.on("POST", "stock_takes/list",
                 CannedResponse::json({{"data", nullptr}, {"items", {{{"id", 1}}, {{"id", 2}}}}}));
    // "data" is present but null, so the rows must be taken from "items". Stopping at the first
    // key found would give no rows.
    auto a = await<QList<ReadRow<StockTake>>>([&](auto cb) { s.listStockTakes(7, std::nullopt, 1, 20, cb); });
    QVERIFY(a.ok);
    QCOMPARE(a.value.size(), 2);
    QCOMPARE(QString::fromStdString(f.backend.requestsTo("stock_takes/list").last().json.dump()),
             QString(R"({"business_id":7,"per_page":20,"page":1})"));
    a = await<QList<ReadRow<StockTake>>>([&](auto cb) { s.listStockTakes(7, QString("draft"), 2, 20, cb); });
    // The optional status is put between business_id and per_page, and is left out of the earlier
    // request, which passed none. The comparison depends on this order because it is made on the
    // dumped text.
    QCOMPARE(QString::fromStdString(f.backend.requestsTo("stock_takes/list").last().json.dump()),
             QString(R"({"business_id":7,"status":"draft","per_page":20,"page":2})"));
    f.backend.on("POST", "stock_takes/list", CannedResponse::json(Json::object()));
    a = await<QList<ReadRow<StockTake>>>([&](auto cb) { s.listStockTakes(7, std::nullopt, 1, 20, cb); });
    // An object without "data" or "items" reads as an empty list and is still ok.
    QVERIFY(a.ok && a.value.isEmpty());
    // A failed list is no empty list.
    f.backend.on("POST", "stock_takes/list", CannedResponse::json({{"message", "Server Error"}}, 500));
    a = await<QList<ReadRow<StockTake>>>([&](auto cb) { s.listStockTakes(7, std::nullopt, 1, 20, cb); });
    QVERIFY(!a.ok);
    QCOMPARE(a.error, QString("Server Error"));
    // A "data" that is there but is a string fails, unlike a missing or null one.
    f.backend.on("POST", "stock_takes/list", CannedResponse::json({{"data", "x"}}));
    a = await<QList<ReadRow<StockTake>>>([&](auto cb) { s.listStockTakes(7, std::nullopt, 1, 20, cb); });
    QVERIFY(!a.ok);
    // One row that does not read keeps its place and says why; the rows
    // around it still show.
    f.backend.on("POST", "stock_takes/list",
                 CannedResponse::json({{"data", {{{"id", 1}, {"name", "Shelf A"}}, {{"id", 2}, {"name", 3}}, {{"id", 3}, {"name", "Store"}}}}}));
    a = await<QList<ReadRow<StockTake>>>([&](auto cb) { s.listStockTakes(7, std::nullopt, 1, 20, cb); });
    QVERIFY(a.ok);
    QCOMPARE(a.value.size(), 3);
    QVERIFY(a.value[0].readable() && a.value[2].readable());
    // The third row is still at index 2, so one bad row neither shifts nor drops its neighbours.
    // The row between them fails because its name is the number 3.
    QCOMPARE(a.value[2].record->id, std::optional<int64_t>(3));
    QVERIFY(!a.value[1].readable());
    QVERIFY(a.value[1].unreadable.startsWith("Failed to create StockTake from JSON"));
    // A body that is no list and no object is no empty list.
    f.backend.on("POST", "stock_takes/list", CannedResponse::json("none"));
    a = await<QList<ReadRow<StockTake>>>([&](auto cb) { s.listStockTakes(7, std::nullopt, 1, 20, cb); });
    QVERIFY(!a.ok);
}

// Three places can give the product total. The statistics beside stock_take win over the take's
// own total_products, and statistics nested inside the take are not used for it.
void TestStockTakeService::detailsTakeTheOuterStatistics() {
    Fixture f;
    QVERIFY(f.ok);
    f.backend.on("POST", "stock_takes/details",
                 CannedResponse::json({{"stock_take", {{"id", 5}, {"total_products", 3}, {"statistics", {{"total_products_tracked", 9}}}}},
                                       {"statistics", {{"total_products_tracked", 40}}}}));
    auto a = await<StockTake>([&](auto cb) { StockTakeService::instance().getStockTakeDetails(5, cb); });
    QVERIFY(a.ok);
    // 40 comes from the outer statistics, over the 3 and the 9 inside the take.
    QCOMPARE(a.value.totalProducts.value_or(0), int64_t(40));
    f.backend.on("POST", "stock_takes/details",
                 CannedResponse::json({{"stock_take", {{"id", 5}, {"total_products", 3}, {"statistics", {{"total_products_tracked", 9}}}}}}));
    a = await<StockTake>([&](auto cb) { StockTakeService::instance().getStockTakeDetails(5, cb); });
    // Without outer statistics the total is the take's own 3, and the nested 9 is still passed
    // over.
    QCOMPARE(a.value.totalProducts.value_or(0), int64_t(3));
}

// A 500 is treated like an unreachable server: the counts stay pending, are reported as waiting
// and not as failed, and use up no attempt.
void TestStockTakeService::anUploadThatReachesNoServerLeavesItsCountsWaiting() {
    Fixture f;
    QVERIFY(f.ok);
    f.backend.on("POST", "stock_take_items/sync", CannedResponse::json({{"message", "Server Error"}}, 500));
    for (int i = 0; i < 3; ++i) {
        // Offline before each save, or the save would try to upload at once and the later run
        // would not be the first attempt.
        QVERIFY(FakeConnectivity::instance().set(false, false));
        // The quantities are 0, 1 and 2, so this also shows that counting zero pieces is a valid
        // count and gets stored.
        QVERIFY(save(5, 2, i));
    }
    QVERIFY(FakeConnectivity::instance().set(true, false));
    const auto r = awaitSync(5, 2);
    QCOMPARE(r.syncedCount, int64_t(0));
    QCOMPARE(r.failedCount, int64_t(0));
    QCOMPARE(r.waitingCount, int64_t(3));
    QVERIFY(!r.reached);
    QCOMPARE(statuses(f.database), QStringList({"pending", "pending", "pending"}));
    // sync_attempts grows when the server refuses a count, not when it could not deal with the
    // request, so the sum over the three rows stays 0.
    QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT SUM(sync_attempts) FROM stock_take_items"), QString("0"));
}

// Applying adjustments has its own result type. Success needs a good status and no "success":
// false, and the applied count is read as 0 when the server gives none or the call failed.
void TestStockTakeService::adjustmentResults() {
    Fixture f;
    QVERIFY(f.ok);
    auto& s = StockTakeService::instance();
    auto apply = [&]() {
        std::optional<ApplyResult> out;
        s.applyAdjustments(5, [&](const ApplyResult& r) { out = r; });
        waitUntil([&] { return out.has_value(); });
        return *out;
    };
    f.backend.on("POST", "stock_take_adjustments/apply", CannedResponse::json({{"message", "Applied"}}));
    ApplyResult r = apply();
    QVERIFY(r.success);
    // The answer has no applied_count, which reads as 0 and does not turn the success into a
    // failure.
    QCOMPARE(r.appliedCount(), int64_t(0));
    f.backend.on("POST", "stock_take_adjustments/apply", CannedResponse::json({{"success", false}, {"message", "Nothing approved"}}));
    r = apply();
    QVERIFY(!r.success);
    QCOMPARE(r.message.value_or(""), QString("Nothing approved"));
    f.backend.on("POST", "stock_take_adjustments/apply", CannedResponse::json({{"applied_count", 3}}, 422));
    r = apply();
    QVERIFY(!r.success);
    // The body claims 3 applied, but the 422 makes the call a failure and the number is not taken
    // over.
    QCOMPARE(r.appliedCount(), int64_t(0));
    // No route is registered for this list, so the call fails, but the request is recorded all the
    // same and its body can be checked. The filter passed as nullopt leaves no key in it.
    auto list = await<QList<StockTakeAdjustment>>([&](auto cb) { s.getAdjustments(5, 1, 50, std::nullopt, cb); });
    QVERIFY(!list.ok);  // the fallback 404
    QCOMPARE(QString::fromStdString(f.backend.requestsTo("stock_take_adjustments/list").last().json.dump()),
             QString(R"({"stock_take_id":5,"per_page":50,"page":1})"));
}

// Offline, a save still succeeds: the row is stored as pending, counted as waiting for stock take
// 5, and no request is tried.
void TestStockTakeService::aCountSavedOfflineWaitsWithoutARequest() {
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(FakeConnectivity::instance().set(false, false));
    QVERIFY(save(5, 2, 10));
    QCOMPARE(f.backend.requests().size(), 0);
    QCOMPARE(statuses(f.database), QStringList({"pending"}));
    QCOMPARE(StockTakeService::instance().getPendingSyncCount(5).value_or(0), int64_t(1));
}

// One row for each way the server can answer an upload. `answer` is a status for each item, the
// name of a malformed body, or empty for a plain message. `attempts` is the stored counter after
// the save, and `sentAgain` the number of requests a second sync makes.
void TestStockTakeService::onlineSaveAnswers_data() {
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("sentAgain");
    // Synced and duplicate are final: no attempt is counted and a later sync sends nothing.
    QTest::newRow("synced") << 200 << "synced" << "synced" << 0 << 0;
    QTest::newRow("duplicate") << 200 << "duplicate" << "duplicate" << 0 << 0;
    QTest::newRow("refused") << 200 << "failed" << "failed" << 1 << 1;
    // Pending and failed are both sent again. They differ in the counter: a 500 or a 401 leaves it
    // at 0, a refusal raises it to 1.
    QTest::newRow("500") << 500 << "" << "pending" << 0 << 1;
    QTest::newRow("401") << 401 << "" << "pending" << 0 << 1;
    // Created with its result: read, not sent again.
    QTest::newRow("201 with its result") << 201 << "synced" << "synced" << 0 << 0;
    // Refused as a whole, or accepted with nothing said: the count failed.
    QTest::newRow("422") << 422 << "" << "failed" << 1 << 1;
    QTest::newRow("204 without a body") << 204 << "" << "failed" << 1 << 1;
    // A body of the wrong shape is a failed sync with its reason, never a
    // count left waiting to be sent for ever.
    QTest::newRow("a list") << 200 << "list" << "failed" << 1 << 1;
    QTest::newRow("an empty list") << 200 << "empty list" << "failed" << 1 << 1;
    QTest::newRow("null") << 200 << "null" << "failed" << 1 << 1;
    QTest::newRow("an empty object") << 201 << "empty object" << "failed" << 1 << 1;
    QTest::newRow("items not a list") << 200 << "bad items" << "failed" << 1 << 1;
}

void TestStockTakeService::onlineSaveAnswers() {
    QFETCH(int, httpStatus);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    QFETCH(int, attempts);
    QFETCH(int, sentAgain);
    Fixture f;
    QVERIFY(f.ok);
    f.backend.on("POST", "stock_take_items/sync", [&](const RecordedRequest& r) {
        // This has to come before the check for an empty answer: the 204 row has an empty answer
        // too and would otherwise get a JSON message as its body.
        if (httpStatus == 204) return CannedResponse::raw("", 204, "");
        if (answer.isEmpty()) return CannedResponse::json({{"message", "Nope"}}, httpStatus);
        // "list" wraps an otherwise correct answer in an array, so the outer shape alone is wrong.
        // "bad items" claims a synced_count of 1, which must not be enough to mark the count as
        // synced.
        const QHash<QString, QByteArray> shapes{{"list", Json::array({Json::parse(answerEach(r, "synced").body.toStdString())}).dump().c_str()},
                                                {"empty list", "[]"},
                                                {"null", "null"},
                                                {"empty object", "{}"},
                                                {"bad items", R"({"synced_count":1,"items":"all"})"}};
        if (shapes.contains(answer)) return CannedResponse::raw(shapes.value(answer), httpStatus, "application/json");
        // Reached by the rows whose answer is an item status. The status code is set afterwards
        // because answerEach builds its answer without one, and the 201 row needs its own.
        CannedResponse c = answerEach(r, answer.toStdString());
        c.status = httpStatus;
        return c;
    });
    // True in each row, also where the upload is refused, since the count is stored whatever the
    // server says.
    QVERIFY(save(5, 2, 10));
    // Saving online sends the count by itself, in exactly one request, with no call to sync.
    QCOMPARE(f.backend.requestsTo("stock_take_items/sync").size(), 1);
    const Json sent = f.backend.requestsTo("stock_take_items/sync").first().json;
    QCOMPARE(sent["items"].size(), size_t(1));
    QCOMPARE(sent["stock_take_id"], Json(5));
    QCOMPARE(statuses(f.database), QStringList({stored}));
    QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT sync_attempts FROM stock_take_items").toInt(), attempts);
    if (answer == "duplicate")
        QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT error_message FROM stock_take_items"), QString("Duplicate item"));
    // The "null" row is not in this list: for it the test checks the stored status and the
    // attempts, not the wording of the error.
    if (QStringList{"list", "empty list", "empty object", "bad items"}.contains(answer))
        QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT error_message FROM stock_take_items"),
                 QString("The server's answer could not be read"));
    // Drops the request made by the save, so that the size compared below counts the second sync
    // alone. The route stays in place and answers that sync in the same way.
    f.backend.clearRequests();
    awaitSync(5, 2);
    QCOMPARE(f.backend.requestsTo("stock_take_items/sync").size(), sentAgain);
}

// A large backlog goes up in batches of at most 50, oldest count first: 120 counts make 50, 50 and
// 20.
void TestStockTakeService::batchesOfFiftyOneAfterAnother() {
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(FakeConnectivity::instance().set(false, false));
    for (int i = 0; i < 120; ++i) {
        f.database.tick();
        QVERIFY(save(5, 2, i));
    }
    QVERIFY(FakeConnectivity::instance().set(true, false));
    f.backend.on("POST", "stock_take_items/sync", [](const RecordedRequest& r) {
        // The last of the third batch is refused.
        CannedResponse c = answerEach(r, "synced");
        Json body = Json::parse(c.body.toStdString());
        // A size of 20 singles out the third batch. Its last item, the count with quantity 119, is
        // replaced by a refusal, while the synced_count in the body stays at 20.
        if (r.json["items"].size() == 20) body["items"].back() = {{"sync_id", r.json["items"].back()["sync_id"]},
                                                                  {"status", "failed"}, {"error", "Unknown listing"}};
        return CannedResponse::json(body);
    });
    const auto result = awaitSync(5, 2);
    const auto sent = f.backend.requestsTo("stock_take_items/sync");
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].json["items"].size(), size_t(50));
    QCOMPARE(sent[1].json["items"].size(), size_t(50));
    QCOMPARE(sent[2].json["items"].size(), size_t(20));
    QSet<std::string> devices;
    for (const auto& r : sent) devices.insert(r.json["device_id"].get<std::string>());
    // The device id must not change between batches, and must be the one the service reports.
    QCOMPARE(devices.size(), 1);
    QCOMPARE(QString::fromStdString(*devices.begin()), StockTakeService::instance().deviceId());
    // Oldest first: the counted quantities go 0, 1, 2...
    QCOMPARE(sent[0].json["items"][0]["counted_quantity"], Json(0.0));
    // Index 19 of the third batch is the 120th count overall: 50 + 50 + 20 saves, numbered from 0,
    // end at 119.
    QCOMPARE(sent[2].json["items"][19]["counted_quantity"], Json(119.0));
    // The three synced_count values add up to 50 + 50 + 20 = 120, so 119 shows that the total
    // follows the status of each item and not the server's sum.
    QCOMPARE(result.syncedCount, int64_t(119));
    QCOMPARE(result.failedCount, int64_t(1));
    // The results of all three batches are gathered into one list, refused item included.
    QCOMPARE(result.items.size(), 120);
    QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT error_message FROM stock_take_items WHERE sync_status = 'failed'"),
             QString("Unknown listing"));
    // Nothing waiting: no request.
    f.backend.clearRequests();
    // The refused count is still included here: failed counts are due for another upload just like
    // pending ones. The -1 keeps an empty result from passing for a number of counts.
    QCOMPARE(StockTakeService::instance().getPendingSyncCount(5).value_or(-1), int64_t(1));
}

// A lost connection in the middle of a run costs that batch alone. The later batch is still sent,
// and the lost one is left for the next sync.
void TestStockTakeService::aDroppedBatchLeavesItsCountsWaitingAndTheRunGoesOn() {
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(FakeConnectivity::instance().set(false, false));
    for (int i = 0; i < 120; ++i) {
        f.database.tick();
        QVERIFY(save(5, 2, i));
    }
    QVERIFY(FakeConnectivity::instance().set(true, false));
    int calls = 0;
    f.backend.on("POST", "stock_take_items/sync", [&](const RecordedRequest& r) {
        // The handler counts the uploads, so the second batch, counts 50 to 99, is the one that
        // gets no answer.
        if (++calls == 2) {
            CannedResponse dropped;
            dropped.dropConnection = true;
            return dropped;
        }
        return answerEach(r, "synced");
    });
    const auto result = awaitSync(5, 2);
    // Three calls for three batches: the dropped one is not tried again within the same run.
    QCOMPARE(calls, 3);
    // 50 from the first batch and 20 from the third.
    QCOMPARE(result.syncedCount, int64_t(70));
    QCOMPARE(result.waitingCount, int64_t(50));
    const QStringList s = statuses(f.database);
    QCOMPARE(s.mid(0, 50), QStringList(50, "synced"));
    QCOMPARE(s.mid(50, 50), QStringList(50, "pending"));
    // mid(100) runs to the end of the list, so a row too many would show here as well.
    QCOMPARE(s.mid(100), QStringList(20, "synced"));
    // A dropped connection is no refusal, so the 50 pending counts have used no attempt.
    QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT SUM(sync_attempts) FROM stock_take_items"), QString("0"));
}

// The server kept the counts but its answer was lost: the next upload hears
// "duplicate" for each, and says they are on the server, not that none went.
void TestStockTakeService::anUploadRepeatedAfterALostAnswerFindsItsCountsHeld() {
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(FakeConnectivity::instance().set(false, false));
    for (int i = 0; i < 3; ++i) {
        f.database.tick();
        QVERIFY(save(5, 2, i));
    }
    QVERIFY(FakeConnectivity::instance().set(true, false));
    // Plays the server's memory: the sync_ids it has already stored. It outlives the single
    // request, which is what lets the second upload be recognised.
    std::set<std::string> held;
    f.backend.on("POST", "stock_take_items/sync", [&](const RecordedRequest& r) {
        Json items = Json::array();
        int synced = 0;
        for (const auto& i : r.json["items"]) {
            const bool known = held.count(i["sync_id"].get<std::string>()) > 0;
            held.insert(i["sync_id"].get<std::string>());
            synced += known ? 0 : 1;
            items.push_back({{"sync_id", i["sync_id"]}, {"status", known ? "duplicate" : "synced"}});
        }
        CannedResponse c = CannedResponse::json({{"synced_count", synced}, {"failed_count", 0}, {"items", items}});
        // The handler sees its own request already recorded, so a size of 1 means the first
        // upload. The ids were put into `held` before this point: the counts arrive and the answer
        // alone is lost.
        c.dropConnection = f.backend.requestsTo("stock_take_items/sync").size() == 1;
        return c;
    });
    const auto lost = awaitSync(5, 2);
    QCOMPARE(lost.waitingCount, int64_t(3));
    QCOMPARE(statuses(f.database), QStringList(3, "pending"));
    // This works because a count keeps its sync_id from one upload to the next. With a fresh id
    // for each try, the server would take the three counts as new and store them twice.
    const auto again = awaitSync(5, 2);
    QCOMPARE(again.syncedCount, int64_t(0));
    QCOMPARE(again.failedCount, int64_t(0));
    // Counts the server already had get a number of their own. They are neither synced by this run
    // nor failed, so the three totals read 0, 0 and 3.
    QCOMPARE(again.alreadyHeldCount, int64_t(3));
    QCOMPARE(statuses(f.database), QStringList(3, "duplicate"));
    // Duplicate is final, so nothing is left to upload.
    QCOMPARE(StockTakeService::instance().getPendingSyncCount(5).value_or(-1), int64_t(0));
}

// Counts belong to the member who made them. A sync for another member must leave them pending
// rather than send them under the wrong account.
void TestStockTakeService::countsOfAnotherAccountWait() {
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(FakeConnectivity::instance().set(false, false));
    QVERIFY(save(5, 2, 1));
    QVERIFY(FakeConnectivity::instance().set(true, false));
    f.backend.on("POST", "stock_take_items/sync", [](const RecordedRequest& r) { return answerEach(r, "synced"); });
    const auto other = awaitSync(5, 3);
    // Member 3 has nothing to send, and no empty request is made either.
    QCOMPARE(f.backend.requests().size(), 0);
    QCOMPARE(other.syncedCount, int64_t(0));
    QCOMPARE(statuses(f.database), QStringList({"pending"}));
    awaitSync(5, 2);
    QCOMPARE(statuses(f.database), QStringList({"synced"}));
}

// A barcode is looked up in the downloaded products first, then among new products counted on this
// device, and on the server last. The first step that finds it ends the search.
void TestStockTakeService::lookUpOrder() {
    Fixture f;
    QVERIFY(f.ok);
    auto& s = StockTakeService::instance();
    QVERIFY(f.db().insertStockTakeProductsBatch(
        5, {StockTakeProduct{4, 12, 500, 300, QString("Soap"), QString("111"), QString("222"), std::nullopt}.toJson()}).ok());
    // 222 is the second of the product's two codes, so both are searched, not just the barcode
    // 111. The device is online here, and the request count checked further down shows that the
    // server was not asked.
    auto a = await<std::optional<StockTakeProduct>>([&](auto cb) { s.lookupProductByBarcode("222", 7, 5, cb); });
    QVERIFY(a.ok && a.value);
    QCOMPARE(a.value->productName.value_or(""), QString("Soap"));
    // A new product counted here.
    QVERIFY(FakeConnectivity::instance().set(false, false));
    // Stored straight in the database, without the service, so the sync_id is given here.
    StockTakeItemInput in;
    in.syncId = "n-1";
    in.stockTakeId = 5;
    in.countedById = 2;
    in.countedQuantity = 3;
    in.isNewProduct = true;
    in.newProductName = "Jar";
    in.barcodeScanned = "999";
    QVERIFY(f.db().insertStockTakeItem(in).ok());
    a = await<std::optional<StockTakeProduct>>([&](auto cb) { s.lookupProductByBarcode("999", 7, 5, cb); });
    QVERIFY(a.value);
    // 0 stands for "no listing": a product first seen during the count has none, and its name and
    // barcode come from the count itself.
    QCOMPARE(a.value->businessPriceId.value_or(-1), int64_t(0));
    QCOMPARE(a.value->productName.value_or(""), QString("Jar"));
    QCOMPARE(a.value->barcode.value_or(""), QString("999"));
    a = await<std::optional<StockTakeProduct>>([&](auto cb) { s.lookupProductByBarcode("555", 7, 5, cb); });
    // Offline and unknown is an answer, not an error: ok with no value.
    QVERIFY(a.ok && !a.value);
    QCOMPARE(f.backend.requests().size(), 0);
    QVERIFY(FakeConnectivity::instance().set(true, false));
    f.backend.on("POST", "stock_take_items/identify_barcode",
                 CannedResponse::json({{"found", true}, {"business_price", {{"id", 9}, {"price", 700}, {"quantity", 4},
                                                                            {"product", {{"name", "Oil"}, {"barcode", "555"}}}}}}));
    a = await<std::optional<StockTakeProduct>>([&](auto cb) { s.lookupProductByBarcode("555", 7, 5, cb); });
    QVERIFY(a.value);
    // The server nests its answer: the listing's id becomes businessPriceId, its quantity the
    // snapshot quantity, and the name comes from the product inside it.
    QCOMPARE(a.value->businessPriceId.value_or(0), int64_t(9));
    QCOMPARE(a.value->snapshotQuantity.value_or(0), 4.0);
    QCOMPARE(a.value->productName.value_or(""), QString("Oil"));
    f.backend.on("POST", "stock_take_items/identify_barcode", CannedResponse::json({{"found", true}}));
    a = await<std::optional<StockTakeProduct>>([&](auto cb) { s.lookupProductByBarcode("555", 7, 5, cb); });
    // "found" without a business_price gives ok with no value. It also shows that the Oil found a
    // moment ago was not kept locally, or 555 would still be found.
    QVERIFY(a.ok && !a.value);
}

// Searching reads the downloaded products directly and returns its answer without a callback,
// which is why there is no await here.
void TestStockTakeService::searchIsLocalAndCapped() {
    Fixture f;
    QVERIFY(f.ok);
    JsonList products;
    for (int i = 0; i < 30; ++i)
        products.push_back(StockTakeProduct{i + 1, 1, 100, std::nullopt, QString("Soap %1").arg(i), QString("B%1").arg(i),
                                            std::nullopt, std::nullopt}.toJson());
    QVERIFY(f.db().insertStockTakeProductsBatch(5, products).ok());
    auto& s = StockTakeService::instance();
    // All 30 products match, and 20 come back.
    QCOMPARE(s.searchProducts("Soap", 5).value.size(), 20);
    QCOMPARE(s.searchProducts("Candle", 5).value.size(), 0);
    // A quote or a wildcard is only text.
    QCOMPARE(s.searchProducts("' OR 1=1 --", 5).value.size(), 0);
    // An empty result alone could hide a failed query; ok shows that the text was searched for and
    // simply not found.
    QVERIFY(s.searchProducts("' OR 1=1 --", 5).ok);
    QCOMPARE(f.backend.requests().size(), 0);
}

// A download replaces the stored products as a whole or leaves them untouched. Someone counting
// offline must not lose the working list to an empty or failed answer.
void TestStockTakeService::downloadReplacesOnlyOnSuccess() {
    Fixture f;
    QVERIFY(f.ok);
    auto& s = StockTakeService::instance();
    auto download = [&]() {
        // Two layers: the outer optional says whether the callback has run, the inner one whether
        // the download gave a result. A single one could not tell a failed download from one still
        // under way.
        std::optional<std::optional<StockTakeProductsResponse>> out;
        s.downloadProductsForOffline(7, 5, [&](std::optional<StockTakeProductsResponse> r, const QString&) { out = r; });
        waitUntil([&] { return out.has_value(); });
        return out.value_or(std::nullopt);
    };
    auto stored = [&] { return dbtest::column(f.database.raw(), "SELECT barcode FROM stock_take_products ORDER BY id"); };
    f.backend.on("POST", "stock_take_items/get_products_for_sync",
                 CannedResponse::json({{"stock_take", {{"id", 5}, {"business_id", 7}, {"status", "in_progress"}}},
                                       {"products", {{{"business_price_id", 4}, {"barcode", "111"}},
                                                     {{"product_name", "Loose beans"}, {"barcode", "222"}}}}}));
    // The second product has no business_price_id, so this also covers storing products that have
    // no listing.
    auto r = download();
    QVERIFY(r);
    QCOMPARE(stored(), QStringList({"111", "222"}));
    // A product without a listing is kept under listing 0.
    QCOMPARE(dbtest::column(f.database.raw(), "SELECT business_price_id FROM stock_take_products ORDER BY id"),
             QStringList({"4", "0"}));
    QCOMPARE(dbtest::count(f.database.raw(), "stock_takes"), int64_t(1));
    // Empty: nothing changes.
    f.backend.on("POST", "stock_take_items/get_products_for_sync", CannedResponse::json({{"products", Json::array()}}));
    // An answer with no products still counts as a successful download, although the stored list
    // stays as it was.
    QVERIFY(download());
    QCOMPARE(stored(), QStringList({"111", "222"}));
    // A failure after the delete (the stock take cannot be stored) keeps the old list.
    f.backend.on("POST", "stock_take_items/get_products_for_sync",
                 CannedResponse::json({{"stock_take", {{"id", 5}}}, {"products", {{{"business_price_id", 9}, {"barcode", "333"}}}}}));
    // The stock take here carries nothing but its id, unlike the first answer. The new product 333
    // must not remain either, so deleting, inserting and storing the take have to succeed or be
    // undone together.
    QVERIFY(!download());
    QCOMPARE(stored(), QStringList({"111", "222"}));
    f.backend.on("POST", "stock_take_items/get_products_for_sync", CannedResponse::json({{"message", "x"}}, 500));
    QVERIFY(!download());
    QCOMPARE(stored(), QStringList({"111", "222"}));
    f.backend.on("POST", "stock_take_items/get_products_for_sync",
                 CannedResponse::json({{"products", {{{"business_price_id", 9}, {"barcode", "333"}}}}}));
    // No stock_take in the answer is no obstacle. The new product replaces both old ones and is
    // not added to them.
    QVERIFY(download());
    QCOMPARE(stored(), QStringList({"333"}));
}

// Clearing data without the user's confirmation must spare counts that have not reached the
// server, along with the stock take they belong to. What is uploaded or can be downloaded again
// may go.
void TestStockTakeService::waitingCountsSurviveAnUnconfirmedSignOut() {
    Fixture f;
    QVERIFY(f.ok);
    QVERIFY(f.db().insertOrUpdateStockTake(5, 7, Json{{"id", 5}}).ok());
    QVERIFY(f.db().insertOrUpdateStockTake(6, 7, Json{{"id", 6}}).ok());
    QVERIFY(f.db().insertStockTakeProductsBatch(5, {Json{{"business_price_id", 4}, {"barcode", "111"}}}).ok());
    f.backend.on("POST", "stock_take_items/sync", [](const RecordedRequest& r) { return answerEach(r, "synced"); });
    QVERIFY(save(6, 2, 1));  // uploaded: goes
    QVERIFY(FakeConnectivity::instance().set(false, false));
    QVERIFY(save(5, 2, 2));
    QVERIFY(save(5, 2, 3));
    QCOMPARE(f.db().getUnsyncedStockTakeItemsCount().value, int64_t(2));
    // The second pass works on what the first one left, so it shows that the other way of clearing
    // spares the same two counts and their stock take.
    for (int road = 0; road < 2; ++road) {
        // The automatic sign-out and the refresh that finds no business.
        QVERIFY(road == 0 ? f.db().clearAllDataKeepingUnsyncedWork().ok() : f.db().removeStaleBusinesses({}).ok());
        QCOMPARE(statuses(f.database), QStringList({"pending", "pending"}));
        // Stock take 5 stays because counts still wait for it. Number 6 goes: its one count was
        // uploaded, and that row is gone too, as just two statuses are left.
        QCOMPARE(dbtest::column(f.database.raw(), "SELECT id FROM stock_takes"), QStringList({"5"}));
        QCOMPARE(dbtest::count(f.database.raw(), "stock_take_products"), int64_t(0));
    }
    // The full clear spares nothing, not even waiting counts, so it belongs where losing them is
    // accepted.
    QVERIFY(f.db().clearAllData().ok());
    QCOMPARE(dbtest::count(f.database.raw(), "stock_take_items"), int64_t(0));
    QCOMPARE(dbtest::count(f.database.raw(), "stock_takes"), int64_t(0));
}

// Follows one counting session: nothing can be saved before it starts, it keeps a short list of
// recent counts, and it cannot start offline.
void TestStockTakeService::sessionRules() {
    Fixture f;
    QVERIFY(f.ok);
    // The take's fields stand at the top level here, without the "stock_take" wrapper used in the
    // details test, so both forms have to be read.
    f.backend.on("POST", "stock_takes/details", CannedResponse::json({{"id", 5}, {"name", "Monthly count"}, {"status", "in_progress"}}));
    f.backend.on("POST", "stock_take_items/sync", [](const RecordedRequest& r) { return answerEach(r, "synced"); });
    CountingSessionProvider session;
    session.initialize(7, 2);
    auto saveOne = [&](int i, bool isNew = false) {
        std::optional<bool> out;
        CountingSessionProvider::Count c;
        // A new product is saved under listing 0 with its name and its own barcode; the others
        // share listing 4 and differ in quantity and product name.
        c.businessPriceId = isNew ? 0 : 4;
        c.countedQuantity = i;
        c.isNewProduct = isNew;
        c.newProductName = isNew ? std::optional<QString>("Jar") : std::nullopt;
        c.barcodeScanned = isNew ? QString("999") : QString("111");
        c.productName = QString("Item %1").arg(i);
        session.saveCountedItem(c, [&](bool ok) { out = ok; });
        waitUntil([&] { return out.has_value(); });
        return out.value_or(false);
    };
    QVERIFY(!saveOne(1));  // no session yet
    // The refused save must leave no row behind, because it would belong to no stock take.
    QCOMPARE(dbtest::count(f.database.raw(), "stock_take_items"), int64_t(0));
    QCOMPARE(session.sessionSummary().value("stockTakeId"), QVariant());
    std::optional<bool> started;
    // Given nothing but an id, so the name and status checked in the summary further down come
    // from the server's details.
    StockTake st;
    st.id = 5;
    session.startSession(st, [&](bool ok) { started = ok; });
    QVERIFY(waitUntil([&] { return started.has_value(); }));
    QVERIFY(*started);
    for (int i = 1; i <= 10; ++i) QVERIFY(saveOne(i));
    QVERIFY(saveOne(11, true));
    QCOMPARE(session.recentItems().size(), 10);
    QCOMPARE(session.recentItems().first().item.isNewProduct, true);
    // Newest first and at most ten: after 11 saves the new product leads, Item 1 has dropped off
    // and Item 2 is last.
    QCOMPARE(session.recentItems().last().productName, QString("Item 2"));
    // The session's counter is not bound by the list's limit of ten.
    QCOMPARE(session.itemsCountedThisSession(), 11);
    // The new product is found among the recent counts, without a read or request.
    f.backend.clearRequests();
    std::optional<StockTakeAnswer<std::optional<StockTakeProduct>>> found;
    session.lookupBarcode("999", [&](const auto& a) { found = a; });
    // Checked without waiting, so the callback must run before lookupBarcode returns. Answering
    // this case later would break the test.
    QVERIFY(found && found->value && found->value->businessPriceId == int64_t(0));
    QCOMPARE(f.backend.requests().size(), 0);
    const QVariantMap summary = session.sessionSummary();
    QCOMPARE(summary.value("status").toString(), QString("in_progress"));
    QCOMPARE(summary.value("stockTakeName").toString(), QString("Monthly count"));
    // Offline start fails.
    QVERIFY(FakeConnectivity::instance().set(false, false));
    f.backend.clearRequests();
    // A fresh provider, because the first one already has a running session.
    CountingSessionProvider offline;
    offline.initialize(7, 2);
    // Still holds true from the first start. Without the reset the wait would end at once and
    // report the old result.
    started.reset();
    offline.startSession(st, [&](bool ok) { started = ok; });
    QVERIFY(waitUntil([&] { return started.has_value(); }));
    QVERIFY(!*started);
    QCOMPARE(f.backend.requests().size(), 0);
    // With no session started there is no stock take to search in, and the result is empty.
    QVERIFY(offline.searchProducts("a").value.isEmpty());
}

// Not timed tests: they print how long the counting steps take on 20,000 products.
void TestStockTakeService::benchmarks() {
    Fixture f;
    QVERIFY(f.ok);
    auto& s = StockTakeService::instance();
    JsonList products;
    // Barcodes are 6001 followed by the index padded to eight digits: 97 gives 600100000097. The
    // look-ups further down build theirs in the same way and must be changed together with this
    // line.
    for (int i = 0; i < 20000; ++i)
        products.push_back(StockTakeProduct{i + 1, double(i % 40), 1000.0 + i, 600.0, QString("Product %1 shelf %2").arg(i).arg(i % 90),
                                            QString("6001%1").arg(i, 8, 10, QChar('0')), QString("A%1").arg(i), std::nullopt}.toJson());
    f.backend.on("POST", "stock_take_items/get_products_for_sync",
                 [&](const RecordedRequest&) {
                     Json list = Json::array();
                     for (const auto& p : products) list.push_back(p);
                     return CannedResponse::json({{"products", list}});
                 });
    // Takes the timings by value, so sorting leaves the caller's order alone. The list must not be
    // empty. With 200 values p99 is index 198, the second largest; with 30 or 5 the index rounds
    // down to 29 or 4, which is the maximum itself.
    auto stats = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return QString("min %1 / median %2 / p99 %3 / max %4 ms")
            .arg(v.front(), 0, 'f', 2).arg(v[v.size() / 2], 0, 'f', 2).arg(v[size_t(v.size() * 0.99)], 0, 'f', 2)
            .arg(v.back(), 0, 'f', 2);
    };
    QElapsedTimer t;
    t.start();
    std::optional<bool> done;
    s.downloadProductsForOffline(7, 5, [&](auto r, const QString&) { done = bool(r); });
    // A far longer limit than the other waits are given, since 20,000 products have to be sent,
    // read and stored.
    QVERIFY(waitUntil([&] { return done.has_value(); }, 60000));
    const qint64 downloadMs = t.elapsed();
    QVERIFY(f.db().deleteStockTakeProducts(99).ok());
    t.restart();
    // Stores the same products under another stock take, so the insert is timed without the
    // request and the reading. One transaction around the batch keeps it a single commit. From
    // here on the table holds both sets, 40,000 rows.
    QVERIFY(f.db().inTransaction([&] { return f.db().insertStockTakeProductsBatch(99, products); }).ok());
    qInfo("download of 20,000 products: %lld ms (request, reading and storing); one bulk insert alone: %lld ms",
          downloadMs, t.elapsed());
    std::vector<double> search, lookup, bareLookup, bareSearch, insert;
    // Steps of 97 spread the 200 samples over the list. The last is 199 * 97 = 19303, below
    // 20,000, so each barcode looked up exists.
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer k;
        k.start();
        s.searchProducts(QString("Product %1").arg(i * 97), 5);
        search.push_back(k.nsecsElapsed() / 1e6);
        k.restart();
        // The same search without the service, to show what the service adds. QString leaves the
        // doubled percent signs as they are, and LIKE treats two wildcards in a row like one.
        dbtest::scalar(f.database.raw(), QString("SELECT product_data FROM stock_take_products WHERE stock_take_id = 5 AND product_data LIKE '%%Product %1%%' LIMIT 20").arg(i * 97).toStdString());
        bareSearch.push_back(k.nsecsElapsed() / 1e6);
        k.restart();
        std::optional<bool> got;
        // Timed up to the return of the call, with no wait for the callback, so the figure is the
        // cost of the local look-up.
        s.lookupProductByBarcode(QString("6001%1").arg(i * 97, 8, 10, QChar('0')), 7, 5, [&](const auto& a) { got = a.ok; });
        lookup.push_back(k.nsecsElapsed() / 1e6);
        k.restart();
        dbtest::scalar(f.database.raw(), QString("SELECT product_data FROM stock_take_products WHERE barcode = '6001%1'").arg(i * 97, 8, 10, QChar('0')).toStdString());
        bareLookup.push_back(k.nsecsElapsed() / 1e6);
        StockTakeItemInput in;
        // A different id for each round, so every insert adds a row of its own.
        in.syncId = QString("bench-%1").arg(i);
        in.stockTakeId = 5;
        in.countedById = 2;
        in.countedQuantity = i;
        // Restarted after the input is built, so the insert alone is timed.
        k.restart();
        QVERIFY(f.db().insertStockTakeItem(in).ok());
        insert.push_back(k.nsecsElapsed() / 1e6);
    }
    qInfo("search per keystroke: %s; bare LIKE query: %s", qPrintable(stats(search)), qPrintable(stats(bareSearch)));
    qInfo("look-up by barcode: %s; bare indexed query: %s", qPrintable(stats(lookup)), qPrintable(stats(bareLookup)));
    qInfo("insert of one count: %s", qPrintable(stats(insert)));
    // The same save against a back end that answers at once and one that takes 300 ms. The gap
    // between the two printed lines shows how much of a save is spent waiting for the answer.
    for (int delay : {0, 300}) {
        f.backend.on("POST", "stock_take_items/sync", [delay](const RecordedRequest& r) {
            CannedResponse c = answerEach(r, "synced");
            c.delayMs = delay;
            return c;
        });
        std::vector<double> saves;
        // Fewer rounds with the delay: five answers at 300 ms already add up to 1.5 seconds,
        // thirty would take 9.
        for (int i = 0; i < (delay ? 5 : 30); ++i) {
            QElapsedTimer k;
            k.start();
            QVERIFY(save(5, 2, i));
            saves.push_back(k.nsecsElapsed() / 1e6);
        }
        qInfo("save of a count online, back end answering after %d ms: %s", delay, qPrintable(stats(saves)));
    }
}

TAVU_TEST_GUILESS_MAIN(TestStockTakeService)
}  // namespace test_stock_take_service

#include "test_stock_take_service.moc"
