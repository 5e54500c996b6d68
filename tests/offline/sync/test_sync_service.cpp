/*
 * Drives the uploader of queued sales and held receipts against a database file and a fake back
 * end, and checks both ends: which requests arrived and which rows are left. Each test builds its
 * own Fixture, signs in, queues rows, sets up a ConnectivityService with a SyncService on top of
 * it, and then starts runs by hand or leaves them to the service's own start and retry timer.
 * Sign-in comes before the runs, since a run with nobody signed in sends nothing. The note in an
 * order body is the thread through a test: handlers choose their answer by it, and assertions use
 * it to tell which sale was posted. Sign-in, request timeout, sign-out handler and settings are
 * process-wide, so a test that changes them affects code outside its own objects.
 */
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "offline/sync_service.h"
#include "offline_test_util.h"
#include "support/fake_channels.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QSignalSpy>
#include <QSet>

#include <sqlite3.h>

#include <QScopeGuard>
#include <QTcpServer>

#include <map>

namespace test_sync_service {

using app::ApiService;
using app::ConnectivityService;
using app::SyncResult;
using app::SyncService;
using namespace offlinetest;
using testsupport::waitUntil;

namespace {

constexpr int64_t kBusiness = 7;
// Rows are queued under this account. The account-change case signs in as kUser + 1, so the two
// must stay different.
constexpr int64_t kUser = 5;

// Carries no business_user_ids on purpose: the upload adds that key from the customers stored
// beside the body. The extra braces around the product make a list of one object, not a bare
// object.
Json orderBody(const std::string& note) {
    return {{"payment_method_slug", "cash"}, {"sub_total", 900}, {"discount", 0}, {"currency_id", 2},
            {"note", note}, {"walk_in", true}, {"business_id", kBusiness},
            {"products", {{{"business_price_id", 11}, {"quantity", 2}}}}, {"grand_total", 900},
            {"order_source", "pos"}};
}

// Writes straight to the database, so no queueChanged signal comes from queuing here. Returns the
// row id, or -1 when the insert fails. Customer names are filled in only when customers are given,
// so a walk-in sale stores null for both.
int64_t queue(app::DatabaseHelper& db, const std::string& note, const Json& customers = nullptr,
              const Json& wallet = nullptr, bool force = false, Json body = {}) {
    // The default {} is a null Json, which stands for "use the standard body".
    if (body.is_null()) body = orderBody(note);
    const auto id = db.insertPendingOrder(kBusiness, QString::fromStdString("N-" + note), body, customers,
                                          customers.is_null() ? Json() : Json::array({{{"id", 1}, {"name", "Ann"}}}),
                                          wallet, force);
    return id.ok() ? id.value : -1;
}

// Works whether syncAll answers at once, as it does when another run is busy, or later from the
// event loop. An empty optional means that no answer came before the wait ended.
std::optional<SyncResult> runAll(SyncService& sync) {
    std::optional<SyncResult> result;
    sync.syncAll([&](const SyncResult& r) { result = r; });
    waitUntil([&] { return result.has_value(); });
    return result;
}

// Keeps the object's own order, and comparing two QStringLists is sensitive to order, so a test
// using this pins the sequence of the keys as well as their names.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys << QString::fromStdString(it.key());
    return keys;
}

// One entry per request, not per sale: a resend shows up as a repeated note, which is how the
// tests notice a double upload.
QStringList notesPosted(const testsupport::FakeBackend& backend) {
    QStringList notes;
    for (const auto& r : backend.requestsTo("orders/create")) notes << QString::fromStdString(r.json.value("note", ""));
    return notes;
}

// Null means the row is not among the pending ones, which the tests read as uploaded. Failed rows
// are still found here, so their status, error and attempts can be checked.
Json pendingRow(app::DatabaseHelper& db, int64_t localId) {
    for (const auto& o : db.getPendingOrders().value)
        if (o.value("local_id", int64_t(0)) == localId) return o;
    return nullptr;
}

}  // namespace

// Qt Test runs each slot, and calls a slot with a matching _data function once per row of that
// table. Q_OBJECT in a .cpp file is why the .moc file is included at the very end.
class TestSyncService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void uploadBodiesCarryTheQueuedKeys();
    void answers_data();
    void answers();
    void tenthFailureIsTheLast();
    void oneRunAtATime();
    void rowLeftSyncingIsUploadedAfterARestart();
    void keysStoredAtTheUpgradeSurviveATerminalReset_data();
    void keysStoredAtTheUpgradeSurviveATerminalReset();
    void returnOfTheInternetUploadsAndRetries();
    void uploadRoads_data();
    void uploadRoads();
    void waitsGrowAndReset();
    void queueChangesAreAnnounced();
};

// Queues one sale with all the optional parts and one with none, so the difference between the two
// posted bodies shows which keys are conditional.
void TestSyncService::uploadBodiesCarryTheQueuedKeys() {
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    f.backend.on("POST", "orders/create", CannedResponse::json({{"id", 1}}, 201));
    // The id sits under "data" and is text here, unlike the plain number in the order answer; the
    // last check of the test expects it to be stored as 57.
    f.backend.on("POST", "held_receipts/create", CannedResponse::json({{"data", {{"id", "57"}}}}, 201));

    Json wallet = {{"customer_balances", {{"1", 600.0}}}, {"snapshot_time", "2024-05-01T09:00:00.000"}};
    Json body = orderBody("wallet sale");
    body["customer_amounts"] = {{"1", 900}};
    body["pos_operator_id"] = 12;
    // Each argument has its own trace in the request: the customer list becomes business_user_ids,
    // the wallet becomes offline_wallet_snapshot, and force = true adds force_wallet_deduction.
    queue(f.db(), "wallet sale", Json::array({1}), wallet, true, body);
    queue(f.db(), "walk-in");
    QVERIFY(f.db().insertHeldReceipt(kBusiness, 41, false,
                                     {{"held_receipt_products", {{{"id", 1}}}}, {"grand_total", 50}, {"currency_id", 2}, {"note", "table 4"}},
                                     std::nullopt).ok());

    const QList<QByteArray> keys = {
        dbtest::scalar(f.database.raw(), "SELECT idempotency_key FROM pending_orders WHERE id = 1").toUtf8(),
        dbtest::scalar(f.database.raw(), "SELECT idempotency_key FROM pending_orders WHERE id = 2").toUtf8()};
    const QByteArray receiptKey = dbtest::scalar(f.database.raw(), "SELECT idempotency_key FROM held_receipts").toUtf8();

    ConnectivityService connectivity;
    SyncService sync(connectivity);
    const auto result = runAll(sync);
    QVERIFY(result);
    QCOMPARE(result->ordersSynced, 2);
    QCOMPARE(result->receiptsSynced, 1);
    QVERIFY(!result->hasFailures());

    const auto posted = f.backend.requestsTo("orders/create");
    QCOMPARE(posted.size(), 2);
    // The keys every order upload has, in posting order. business_user_ids stands between products
    // and grand_total although the queued body lacks it, so the upload builds the object anew
    // instead of appending to the stored one.
    const QStringList table = {"payment_method_slug", "sub_total", "discount", "currency_id", "note", "walk_in",
                               "business_id", "products", "business_user_ids", "grand_total", "order_source"};
    // Present only when the sale has them; the walk-in order must be posted without these keys.
    const QStringList extra = {"customer_amounts", "pos_operator_id", "force_wallet_deduction", "offline_wallet_snapshot"};
    QCOMPARE(keysOf(posted[0].json), table + extra);
    QCOMPARE(posted[0].json["business_user_ids"], Json::array({1}));
    QCOMPARE(posted[0].json["offline_wallet_snapshot"], wallet);
    QCOMPARE(posted[0].json["customer_amounts"], body["customer_amounts"]);
    QCOMPARE(posted[0].json["products"], body["products"]);
    QCOMPARE(keysOf(posted[1].json), table);
    // A sale without customers posts an empty list, not null and not a missing key.
    QCOMPARE(posted[1].json["business_user_ids"], Json::array());

    const auto receipt = f.backend.requestsTo("held_receipts/create");
    QCOMPARE(receipt.size(), 1);
    // The stored held_receipt_products goes out as products, and the business and customer ids
    // come from the row, not from the receipt body.
    QCOMPARE(receipt[0].json, Json({{"business_id", kBusiness}, {"business_user_id", 41}, {"products", {{{"id", 1}}}},
                                    {"grand_total", 50}, {"currency_id", 2}, {"note", "table 4"}}));

    // Each upload carries the key stored with its row when it was queued
    // (read before the upload removed the order rows), the same body as
    // without one.
    QCOMPARE(posted[0].header("Idempotency-Key"), keys[0]);
    QCOMPARE(posted[1].header("Idempotency-Key"), keys[1]);
    QCOMPARE(receipt[0].header("Idempotency-Key"), receiptKey);
    QVERIFY(!keys[0].isEmpty() && keys[0] != keys[1] && !receiptKey.isEmpty());

    // 201 counts as accepted: nothing is left to send again.
    QCOMPARE(f.db().getPendingOrdersCount().value, int64_t(0));
    QCOMPARE(f.db().getUnsyncedHeldReceipts().value.size(), size_t(0));
    // An accepted receipt keeps its row and gains the server's id, whereas an accepted order is
    // removed from the queue.
    QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT server_id FROM held_receipts"), QStringLiteral("57"));
}

// accepted and counted are never both true. Both false is the third outcome: the upload failed but
// no attempt is used up, as with 429 and 500.
void TestSyncService::answers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("counted");  // a refusal: one attempt
    QTest::addColumn<QString>("error");
    QTest::newRow("200") << 200 << QByteArray(R"({"id":1})") << true << false << QString();
    QTest::newRow("201") << 201 << QByteArray(R"({"id":1})") << true << false << QString();
    // Committed with no body: never sent again.
    QTest::newRow("204") << 204 << QByteArray() << true << false << QString();
    QTest::newRow("422") << 422 << QByteArray(R"({"message":"Product is gone"})") << false << true
                         << "Product is gone";
    // The status alone does not decide: a 200 whose body says success false is a refusal, handled
    // like the 422.
    QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"Till closed"})") << false
                                   << true << "Till closed";
    QTest::newRow("429") << 429 << QByteArray(R"({"message":"Slow down"})") << false << false << "Slow down";
    // With no message in the body the stored error falls back to the status, "HTTP 500".
    QTest::newRow("500 bare") << 500 << QByteArray("{}") << false << false << "HTTP 500";
}

void TestSyncService::answers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    QFETCH(bool, counted);
    QFETCH(QString, error);
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    // Only the first order gets the answer under test. The second gets a 201, so whether it was
    // posted shows if the run went on after the first.
    f.backend.on("POST", "orders/create", [&](const RecordedRequest& r) {
        if (r.json.value("note", "") == "first") return CannedResponse::raw(body, status, "application/json");
        return CannedResponse::json({{"id", 2}}, 201);
    });
    const int64_t first = queue(f.db(), "first");
    f.database.tick();
    queue(f.db(), "second");

    ConnectivityService connectivity;
    SyncService sync(connectivity);
    const auto result = runAll(sync);
    QVERIFY(result);
    // A refused row never holds up the rows behind it; a 429 holds up the
    // whole run (the back end asks for a pause).
    const bool stops = status == 429;
    QCOMPARE(notesPosted(f.backend), (stops ? QStringList{"first"} : QStringList{"first", "second"}));
    // With 422 the second order still goes up, so one is synced and one failed. With 429 the run
    // ends at the first: none synced, and one failed, as the order not reached is not counted.
    QCOMPARE(result->ordersSynced, accepted ? 2 : (stops ? 0 : 1));
    QCOMPARE(result->ordersFailed, accepted ? 0 : 1);
    const Json row = pendingRow(f.db(), first);
    QCOMPARE(row.is_null(), accepted);
    if (!accepted) {
        // Only a refusal counts an attempt; anything else waits as it was.
        QCOMPARE(row.value("sync_status", ""), std::string(counted ? "failed" : "pending"));
        QCOMPARE(QString::fromStdString(row.value("error_message", "")), error);
        QCOMPARE(row.value("sync_attempts", 0), counted ? 1 : 0);
        // This counts rows marked failed, not failed uploads: after a 500 the run reports one
        // failed order while this stays 0.
        QCOMPARE(sync.getSyncStatus().failedOrders, counted ? 1 : 0);
    }
}

// Checks the limit from both sides: a row with nine failures is still sent, a row with ten is not.
void TestSyncService::tenthFailureIsTheLast() {
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    f.backend.on("POST", "orders/create", CannedResponse::json({{"message", "refused"}}, 422));
    const int64_t id = queue(f.db(), "stubborn");
    // Each change to "failed" adds one attempt, so the row enters the run with 9 and the refusal
    // makes it 10.
    for (int i = 0; i < 9; ++i) QVERIFY(f.db().updatePendingOrderStatus(id, "failed", QString("earlier")).ok());

    ConnectivityService connectivity;
    SyncService sync(connectivity);
    QCOMPARE(runAll(sync)->ordersFailed, 1);
    QCOMPARE(f.backend.requestsTo("orders/create").size(), 1);  // the one more try
    QCOMPARE(pendingRow(f.db(), id).value("sync_attempts", 0), 10);

    const auto again = runAll(sync);
    // The exhausted row still counts as failed in the result although nothing was posted for it,
    // so ordersFailed is not a count of requests.
    QCOMPARE(again->ordersFailed, 1);
    QCOMPARE(f.backend.requestsTo("orders/create").size(), 1);  // skipped from now on
    QCOMPARE(pendingRow(f.db(), id).value("sync_status", ""), std::string("failed"));
}

// Starts three uploads before control goes back to the event loop, so the second and third meet a
// run that is surely unfinished.
void TestSyncService::oneRunAtATime() {
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    f.backend.on("POST", "orders/create", [](const RecordedRequest&) {
        CannedResponse r = CannedResponse::json({{"id", 1}}, 201);
        // Keeps every upload open for a while, so a second run that wrongly started would overlap
        // it and show up as extra notes.
        r.delayMs = 30;
        return r;
    });
    const int64_t first = queue(f.db(), "a");
    queue(f.db(), "b");
    queue(f.db(), "c");

    ConnectivityService connectivity;
    SyncService sync(connectivity);
    std::optional<SyncResult> one, two;
    std::optional<bool> single;
    sync.syncAll([&](const SyncResult& r) { one = r; });
    sync.syncAll([&](const SyncResult& r) { two = r; });
    // This row is also in the queue of the full run. If both sent it, "a" would be posted twice.
    sync.syncPendingOrder(first, [&](bool ok) { single = ok; });
    // The second trigger and the single upload do nothing, at once.
    QVERIFY(two && single.has_value());
    // A rejected trigger still gets its callback, with a result of all zeros, so a caller waiting
    // for an answer does not hang.
    QCOMPARE(two->ordersSynced + two->ordersFailed, 0);
    QVERIFY(!*single);
    QVERIFY(waitUntil([&] { return one.has_value(); }));
    QCOMPARE(one->ordersSynced, 3);
    QCOMPARE(notesPosted(f.backend), (QStringList{"a", "b", "c"}));

    // A single upload on its own still works, and holds off a full run.
    const int64_t late = queue(f.db(), "d");
    // single still holds false from the rejected call. Without the reset the wait below would end
    // at once and check the old value.
    single.reset();
    sync.syncPendingOrder(late, [&](bool ok) { single = ok; });
    // Zero here does not mean an empty queue: order "d" is pending, but its single upload is under
    // way, so the full run ends without sending it.
    QCOMPARE(runAll(sync)->ordersSynced, 0);
    QVERIFY(waitUntil([&] { return single.has_value(); }));
    QVERIFY(*single);
    QCOMPARE(notesPosted(f.backend), (QStringList{"a", "b", "c", "d"}));
}

void TestSyncService::keysStoredAtTheUpgradeSurviveATerminalReset_data() {
    QTest::addColumn<bool>("identity");
    // Rows that an earlier release may have sent under the terminal's id
    // keep that key; without an identity nothing was sent yet.
    QTest::newRow("terminal identity present") << true;
    QTest::newRow("no terminal identity") << false;
}

// A file of the release before stored keys, with two queued sales and a held
// receipt: opening it stores a key on each row, once; a terminal reset (which
// deletes the identity) and a resend then post the very same keys.
void TestSyncService::keysStoredAtTheUpgradeSurviveATerminalReset() {
    // Goes through four stages: build an old file, open it to store the keys, lose the first
    // answers, then reset the terminal and send again. The keys noted after the first open are
    // what all later stages are compared with.
    QFETCH(bool, identity);
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    QString device;
    // Asking for the id creates it. In the other case the call is skipped, so the file has no
    // identity when it is upgraded.
    if (identity) device = f.db().getOrCreateDeviceUuid().value;
    queue(f.db(), "first");
    queue(f.db(), "second");
    QVERIFY(f.db().insertHeldReceipt(kBusiness, 41, false, {{"products", {{{"id", 1}}}}, {"grand_total", 50}},
                                     std::nullopt).ok());
    // Dropping the columns turns the file back into one without stored keys. The rows were queued
    // with keys, and those must go, or the next open would have nothing to fill in.
    for (const char* sql : {"ALTER TABLE pending_orders DROP COLUMN idempotency_key",
                            "ALTER TABLE held_receipts DROP COLUMN idempotency_key"})
        QCOMPARE(sqlite3_exec(f.database.raw(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // The keys are filled in when the file is opened, so it has to be closed first.
    f.db().close();

    // The upgrade.
    QVERIFY(f.database.open());
    auto keyOf = [&](const char* table, int64_t id) {
        return dbtest::scalar(f.database.raw(),
                              std::string("SELECT idempotency_key FROM ") + table + " WHERE id = " + std::to_string(id));
    };
    const QStringList stored = {keyOf("pending_orders", 1), keyOf("pending_orders", 2), keyOf("held_receipts", 1)};
    for (const QString& key : stored) QVERIFY2(!key.isEmpty(), qPrintable(stored.join(',')));
    // An order and a receipt can share row id 1, so the three keys must differ across the tables
    // too.
    QCOMPARE(QSet<QString>(stored.begin(), stored.end()).size(), 3);
    // Only with an identity is the text of a key predictable: device id, kind of row, row id, as
    // in "<device>:pending_order:2". Sent keys have to match it exactly for the back end to
    // recognise a repeat.
    if (identity)
        QCOMPARE(stored, (QStringList{device + ":pending_order:1", device + ":pending_order:2",
                                      device + ":held_receipt:1"}));
    // Once: a later open keeps them.
    f.db().close();
    QVERIFY(f.database.open());
    QCOMPARE((QStringList{keyOf("pending_orders", 1), keyOf("pending_orders", 2), keyOf("held_receipts", 1)}), stored);

    // The first upload's answers are lost (the back end fails); then the
    // terminal is reset and everything is sent again.
    bool failing = true;
    // failing is captured by reference, so clearing it later changes the answers of handlers
    // already registered.
    auto answer = [&](const testsupport::RecordedRequest&) {
        return failing ? CannedResponse::json({{"message", "Gateway down"}}, 502) : CannedResponse::json({{"id", 9}}, 201);
    };
    f.backend.on("POST", "orders/create", answer);
    f.backend.on("POST", "held_receipts/create", answer);
    ConnectivityService connectivity;
    SyncService sync(connectivity);
    QVERIFY(runAll(sync));
    // A 502 does not end the run: both orders and the receipt are tried, so each key has been sent
    // once before the reset.
    QCOMPARE(f.backend.requestsTo("orders/create").size(), 2);
    QCOMPARE(f.backend.requestsTo("held_receipts/create").size(), 1);
    // The reset removes the identity but must leave the queued work alone; the second run still
    // finds two orders and one receipt.
    QVERIFY(f.db().clearAllPosTerminalData().ok());
    QCOMPARE(dbtest::count(f.database.raw(), "device_identity"), int64_t(0));
    failing = false;
    const auto resent = runAll(sync);
    QVERIFY(resent);
    QCOMPARE(resent->ordersSynced, 2);
    QCOMPARE(resent->receiptsSynced, 1);

    auto keysSent = [&](const char* path) {
        QStringList out;
        for (const auto& r : f.backend.requestsTo(path)) out << QString::fromUtf8(r.header("Idempotency-Key"));
        return out;
    };
    // The first run's two keys, then the same two again in the same order. A key worked out anew
    // at sending time would differ here, as the identity is gone.
    QCOMPARE(keysSent("orders/create"), (QStringList{stored[0], stored[1], stored[0], stored[1]}));
    QCOMPARE(keysSent("held_receipts/create"), (QStringList{stored[2], stored[2]}));
    QCOMPARE(dbtest::count(f.database.raw(), "device_identity"), int64_t(0));  // no key needed it again
}

void TestSyncService::rowLeftSyncingIsUploadedAfterARestart() {
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    f.backend.on("POST", "orders/create", CannedResponse::json({{"id", 1}}, 201));
    const int64_t id = queue(f.db(), "interrupted");
    // Puts the row in the state a process leaves behind when it ends during an upload.
    QVERIFY(f.db().updatePendingOrderStatus(id, "syncing").ok());
    QCOMPARE(f.db().getPendingOrdersCount().value, int64_t(0));  // invisible while stuck

    // A new process: the internet is up from the start and never drops.
    f.db().close();
    QVERIFY(f.database.open());
    ConnectivityService connectivity;
    SyncService sync(connectivity);
    // Short, so that the 80 ms wait further down spans about four ticks, in which a second upload
    // would show.
    sync.setRetryInterval(std::chrono::milliseconds(20));
    // Has to exist before initialize, which starts the upload that leads to the toast.
    testsupport::ToastRecorder toasts;
    sync.initialize();
    // A pending count of 0 proves nothing alone, as a row in "syncing" is not counted either. The
    // request and the idle service are needed to tell "uploaded" from "still stuck" or "on its
    // way".
    QVERIFY(waitUntil([&] { return f.db().getPendingOrdersCount().value == 0 && !sync.isSyncing() &&
                                   f.backend.requestsTo("orders/create").size() == 1; }));
    QVERIFY(pendingRow(f.db(), id).is_null());
    // The cashier is told, once, that the cut-off sale went up.
    const QString told = QStringLiteral("A sale interrupted when the program stopped has now been uploaded");
    QVERIFY(waitUntil([&] { return toasts.has(app::ToastKind::Success, told); }));
    QVERIFY(sync.isRetryRunning());
    QTest::qWait(80);
    QCOMPARE(f.backend.requestsTo("orders/create").size(), 1);
    QCOMPARE(int(std::count_if(toasts.seen.begin(), toasts.seen.end(), [&](const auto& t) { return t.second == told; })), 1);
}

void TestSyncService::returnOfTheInternetUploadsAndRetries() {
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    // The handler tests and then lowers this: the first request sees 1 and gets a 503, the next
    // sees 0 and is accepted, as are all after it.
    int refusals = 1;  // the first upload after the return is refused
    f.backend.on("POST", "orders/create", [&](const RecordedRequest&) {
        if (refusals-- > 0) return CannedResponse::json({{"message", "busy"}}, 503);
        return CannedResponse::json({{"id", 1}}, 201);
    });
    embedding::MessengerHub hub;
    testsupport::FakeChannel check(hub.nativeEnd(), embedding::channels::kConnectivity);
    testsupport::FakeEventSource changes(hub.nativeEnd(), embedding::channels::kConnectivityChanges);
    // The first check reports no network, so the service starts offline and initialize must
    // neither upload nor start the retry timer.
    check.on("check", testsupport::FakeAnswer::ok(embedding::EncodableList{embedding::EncodableValue("none")}));
    auto report = [](const char* kind) { return embedding::EncodableValue(embedding::EncodableList{kind}); };

    ConnectivityService connectivity(hub.appEnd());
    bool ready = false;
    connectivity.initialize([&] { ready = true; });
    // Waits for the listener as well as for ready, since the later "wifi" event is meant for that
    // listener.
    QVERIFY(waitUntil([&] { return ready && changes.hasListener(); }));
    SyncService sync(connectivity);
    sync.setRetryInterval(std::chrono::milliseconds(40));
    queue(f.db(), "offline sale");
    sync.initialize();
    QVERIFY(!sync.isRetryRunning());

    // The local-network link alone uploads nothing.
    connectivity.setLanConnected(true);
    // More than two retry intervals of 40 ms, so a timer wrongly started by the local link would
    // have posted by now.
    QTest::qWait(100);
    QVERIFY(f.backend.requests().isEmpty());
    // Asking for a run by hand does not get round the rule either: without internet it ends with
    // nothing sent.
    QCOMPARE(runAll(sync)->ordersSynced, 0);
    connectivity.setLanConnected(false);

    changes.send(report("wifi"));
    QVERIFY(waitUntil([&] { return f.backend.requestsTo("orders/create").size() == 2; }));  // upload, then retry
    QVERIFY(waitUntil([&] { return f.db().getPendingOrdersCount().value == 0 && !sync.isSyncing(); }));
    QVERIFY(sync.isRetryRunning());
    // Three intervals of 40 ms. The timer keeps running with an empty queue, so the request count
    // is what shows that its ticks are idle.
    QTest::qWait(120);  // nothing queued: the timer's ticks post nothing
    QCOMPARE(f.backend.requestsTo("orders/create").size(), 2);
}

// Every road starts with orders "a" and "b" and receipt "r". The numbers are totals after all
// runs, except attemptsOfFirst and failedInFirstRun, which describe the first run alone.
void TestSyncService::uploadRoads_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("ordersOnServer");
    QTest::addColumn<int>("rowsLeft");
    QTest::addColumn<int>("attemptsOfFirst");  // after the first run; -1 once it is uploaded
    QTest::addColumn<int>("failedInFirstRun");
    QTest::addColumn<int>("orderRequests");    // over all runs
    QTest::addColumn<int>("receiptsOnServer");
    QTest::addColumn<int>("signOuts");
    //                                                   runs server left att failed req receipts out
    QTest::newRow("signed out")                         << "signed out" << 1 << 0 << 2 << 0 << 0 << 0 << 0 << 0;
    // Another account's work is skipped, not failed: no request, no failure, no attempt, and both
    // orders stay.
    QTest::newRow("another account signed in")          << "another account" << 1 << 0 << 2 << 0 << 0 << 0 << 0 << 0;
    // A 401 ends the run at the first order, so "b" and the receipt are not sent. It uses up no
    // attempt, and the sign-out handler is called once.
    QTest::newRow("401")                                << "401" << 1 << 0 << 2 << 0 << 1 << 1 << 0 << 1;
    QTest::newRow("401 after a new sign-in")            << "401 new token" << 1 << 0 << 2 << 0 << 1 << 1 << 0 << 0;
    // Run 1 sends "a" (500) and "b" (201), runs 2 and 3 send "a" again (500), and run 4 gets it
    // accepted: 2 + 1 + 1 + 1 = 5 requests for 2 records.
    QTest::newRow("500 x3 then 201")                    << "500" << 4 << 2 << 0 << 0 << 1 << 5 << 1 << 0;
    // The only road here that counts an attempt on "a". The run goes on, so "b" and the receipt
    // are uploaded and one order row is left.
    QTest::newRow("422")                                << "422" << 1 << 1 << 1 << 1 << 1 << 2 << 1 << 0;
    // One failure, not three: when the server cannot be reached the run stops at the first order
    // instead of trying the rest.
    QTest::newRow("connection refused")                 << "refused" << 1 << 0 << 2 << 0 << 1 << 0 << 0 << 0;
    // "a" is sent twice and "b" once, which makes three requests but only two records, because the
    // resend carries the same key.
    QTest::newRow("no answer")                          << "silent" << 2 << 2 << 0 << 0 << 1 << 3 << 1 << 0;
    QTest::newRow("late answer after the time-out")     << "late" << 2 << 2 << 0 << 0 << 1 << 3 << 1 << 0;
    // Here "b" is the order whose answer is lost, so "a" is already gone after the first run (-1)
    // and the three requests are one for "a" and two for "b".
    QTest::newRow("stored, then the connection dropped") << "dropped" << 2 << 2 << 0 << -1 << 1 << 3 << 1 << 0;
    // A row that has vanished by its turn is passed over without counting as a failure.
    QTest::newRow("row deleted before its turn")        << "deleted" << 1 << 1 << 0 << -1 << 0 << 1 << 0 << 0;
    // The two failures are one order and one receipt. The unreadable order is the one row left,
    // and the good rows on both sides of it still go up.
    QTest::newRow("undecodable rows between good ones") << "undecodable" << 1 << 2 << 1 << -1 << 2 << 2 << 1 << 0;
}

// Each road from the queue to the back end, ending with what the server
// holds and what is left on the till.
void TestSyncService::uploadRoads() {
    QFETCH(QString, road);
    QFETCH(int, runs);
    QFETCH(int, ordersOnServer);
    QFETCH(int, rowsLeft);
    QFETCH(int, attemptsOfFirst);
    QFETCH(int, failedInFirstRun);
    QFETCH(int, orderRequests);
    QFETCH(int, receiptsOnServer);
    QFETCH(int, signOuts);
    Fixture f;
    QVERIFY(f.ok);
    int unauthenticated = 0;
    ApiService::setUnauthenticatedHandler([&] { ++unauthenticated; });
    // The handler is process-wide and refers to a local counter. A failed check returns from the
    // function early, so only a guard clears the handler on every way out.
    auto cleanup = qScopeGuard([] { ApiService::setUnauthenticatedHandler({}); });

    // The signed-in user queues two sales and parks one receipt.
    Fixture::signIn(kUser);
    app::OfflineService& offline = app::OfflineService::instance();
    auto sell = [&](const std::string& note) {
        f.database.tick();
        return offline.savePendingOrder(kBusiness, orderBody(note), QString::fromStdString("N-" + note), nullptr,
                                        nullptr, nullptr, false).value;
    };
    auto park = [&](const std::string& note) {
        f.database.tick();
        return offline.saveOfflineHeldReceipt(kBusiness, 41, {{"products", Json::array()}, {"grand_total", 5},
                                                              {"currency_id", 2}, {"note", note}}).value;
    };
    const int64_t first = sell("a");
    if (road == "undecodable") {
        const int64_t bad = sell("bad");
        const int64_t badReceipt = park("bad");
        QCOMPARE(dbtest::execRaw(f.database.raw(), "UPDATE pending_orders SET order_data = '{broken' WHERE id = " +
                                                       std::to_string(bad)),
                 QString());
        // Valid JSON but a list instead of an object, while the order above is broken text. Both
        // kinds have to be treated as unreadable.
        QCOMPARE(dbtest::execRaw(f.database.raw(), "UPDATE held_receipts SET receipt_data = '[1]' WHERE id = " +
                                                       std::to_string(badReceipt)),
                 QString());
    }
    const int64_t second = sell("b");
    const int64_t receipt = park("r");
    QVERIFY(first > 0 && second > 0 && receipt > 0);

    std::map<std::string, int> calls;
    f.backend.on("POST", "orders/create", [&](const RecordedRequest& r) {
        const std::string note = r.json.value("note", "");
        // A missing entry starts at 0, so n is 1 for the first call with a note; the "500" road
        // fails while n is 1 to 3.
        const int n = ++calls[note];
        CannedResponse ok = CannedResponse::json({{"id", 100 + n}}, 201);
        if (road.startsWith("401")) {
            // The new token arrives while the old request is still being answered. The 401 then
            // belongs to a session that is over and must not sign the new one out.
            if (road == "401 new token") Fixture::signIn(kUser, "2|after-a-new-sign-in");
            return CannedResponse::json({{"message", "Unauthenticated."}}, 401);
        }
        if (road == "500" && note == "a" && n <= 3) return CannedResponse::json({{"message", "Server Error"}}, 500);
        if (road == "422" && note == "a") return CannedResponse::json({{"message", "Product is gone"}}, 422);
        if (road == "silent" && note == "a") ok.neverAnswer = true;
        // Twice the 300 ms timeout set for the first send, so the answer comes after the client
        // has given up.
        if (road == "late" && note == "a") ok.delayMs = 600;
        // The lost send took its short wait when it left; every later one
        // gets the usual time.
        ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
        if (road == "dropped" && note == "b") ok.dropConnection = true;
        if (road == "deleted" && note == "a") {
            // The Offline Center deletes the next order, and the cashier
            // recalls the receipt, while the run is on its first order.
            offline.deletePendingOrder(second);
            offline.deleteOfflineHeldReceipt(receipt);
        }
        return ok;
    });
    f.backend.on("POST", "held_receipts/create", CannedResponse::json({{"data", {{"id", 9}}}}, 201));

    // The account changes only after the rows are queued, so they still belong to kUser.
    if (road == "signed out") Fixture::signOut();
    if (road == "another account") Fixture::signIn(kUser + 1, "3|someone-else");
    if (road == "refused") {
        // Listening on port 0 lets the system pick a free port; closing it again gives an address
        // where a connection is refused at once.
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        const quint16 port = gone.serverPort();
        gone.close();  // nothing listens there any more
        f.database.env.set("TAVU_API_BASE_URL", QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(port).toUtf8());
        app::AppSettings::reload();
    }

    ConnectivityService connectivity;
    SyncService sync(connectivity);
    // Short only for the first send, the one whose answer is lost.
    if (road == "silent" || road == "late") ApiService::setRequestTimeout(std::chrono::milliseconds(300));
    std::optional<SyncResult> firstRun;
    for (int i = 0; i < runs; ++i) {
        const auto result = runAll(sync);
        QVERIFY(result);
        if (i == 0) firstRun = result;
        if (i == 0) {
            const Json row = pendingRow(f.db(), first);
            // -1 stands for "no longer queued", which keeps an uploaded row apart from one that
            // waits with 0 attempts.
            QCOMPARE(row.is_null() ? -1 : row.value("sync_attempts", 0), attemptsOfFirst);
        }
    }
    QCOMPARE(firstRun->ordersFailed + firstRun->receiptsFailed, failedInFirstRun);

    // Counts records, not requests. Comparing it with the request count below is what proves that
    // a resend made no second order.
    QCOMPARE(f.backend.recordsMade("orders/create"), ordersOnServer);
    QCOMPARE(dbtest::count(f.database.raw(), "pending_orders"), int64_t(rowsLeft));
    QCOMPARE(f.backend.requestsTo("orders/create").size(), orderRequests);
    QCOMPARE(f.backend.recordsMade("held_receipts/create"), receiptsOnServer);
    QCOMPARE(unauthenticated, signOuts);
    // Covers resends and receipts too: an upload without a key could not be recognised as a
    // repeat.
    for (const auto& r : f.backend.requests()) QVERIFY(!r.header("Idempotency-Key").isEmpty());
    if (road == "another account") {
        const auto held = offline.getWorkHeldForOtherAccounts();
        QVERIFY(held.ok());
        QCOMPARE(held.value.orders, int64_t(2));
        QCOMPARE(held.value.heldReceipts, int64_t(1));
        Fixture::signIn(kUser);  // the owner is back: its work goes now
        QCOMPARE(runAll(sync)->ordersSynced, 2);
        QCOMPARE(offline.getWorkHeldForOtherAccounts().value.total(), int64_t(0));
    }
    if (road == "undecodable") {
        // The rows that cannot be read are failed with the reason, for good.
        QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT sync_status FROM pending_orders"), QString("failed"));
        QVERIFY(!dbtest::scalar(f.database.raw(), "SELECT error_message FROM pending_orders").isEmpty());
        // The filter is needed here, since the uploaded receipt keeps its row.
        QCOMPARE(dbtest::scalar(f.database.raw(), "SELECT sync_status FROM held_receipts WHERE is_synced = 0"),
                 QString("failed"));
        QCOMPARE(sync.getSyncStatus().failedOrders, 1);
    }
}

// A run that meets only failures that wait spaces the ticks out, doubling up
// to the maximum; an accepted upload brings the interval back.
void TestSyncService::waitsGrowAndReset() {
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    bool down = true;
    f.backend.on("POST", "orders/create", [&](const RecordedRequest&) {
        return down ? CannedResponse::json({{"message", "Maintenance"}}, 503) : CannedResponse::json({{"id", 1}}, 201);
    });
    queue(f.db(), "waiting");
    ConnectivityService connectivity;
    SyncService sync(connectivity);
    // Long compared with a run started by hand. A timer tick between two steps of the loop would
    // be one more failed run and would push the delay on too early.
    sync.setRetryInterval(std::chrono::milliseconds(300));
    sync.setMaxRetryDelay(std::chrono::milliseconds(1000));
    QCOMPARE(sync.currentRetryDelay(), std::chrono::milliseconds(300));
    // The first failed run keeps the base of 300. Then 300 * 2 = 600, and 600 * 2 = 1200 is cut to
    // the maximum of 1000, where it stays.
    const std::vector<int> delays = {300, 600, 1000, 1000};  // doubling, then the maximum
    for (int expected : delays) {
        QVERIFY(!runAll(sync)->ordersSynced);
        QCOMPARE(sync.currentRetryDelay(), std::chrono::milliseconds(expected));
        QVERIFY(sync.isRetryRunning());
    }
    // Four failed runs and still no attempt counted, so a long outage does not bring a sale nearer
    // to its limit of ten.
    QCOMPARE(pendingRow(f.db(), 1).value("sync_attempts", -1), 0);
    down = false;
    // No run is started by hand here: the timer's own tick has to send the order, which can take
    // up to the full 1000 ms.
    QVERIFY(waitUntil([&] { return f.db().getPendingOrdersCount().value == 0 && !sync.isSyncing(); }));
    QCOMPARE(sync.currentRetryDelay(), std::chrono::milliseconds(300));
}

void TestSyncService::queueChangesAreAnnounced() {
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(kUser);
    f.backend.on("POST", "orders/create", CannedResponse::json({{"id", 1}}, 201));
    ConnectivityService connectivity;
    SyncService sync(connectivity);
    QSignalSpy own(&sync, &SyncService::queueChanged);
    queue(f.db(), "a");
    QVERIFY(runAll(sync));
    // Queuing through the database helper sends no signal, so this one comes from the run; the
    // single upload below adds the second.
    QCOMPARE(own.count(), 1);
    bool done = false;
    sync.syncPendingOrder(queue(f.db(), "b"), [&](bool) { done = true; });
    QVERIFY(waitUntil([&] { return done; }));
    QCOMPARE(own.count(), 2);

    // Rows queued or deleted through the offline service reach the process-wide listeners.
    QSignalSpy process(&SyncService::instance(), &SyncService::queueChanged);
    app::OfflineService offline(connectivity);
    const auto order = offline.savePendingOrder(kBusiness, orderBody("c"), "N-c", nullptr, nullptr, nullptr, false);
    QVERIFY(order.ok());
    QVERIFY(offline.deletePendingOrder(order.value));
    const auto receipt = offline.saveOfflineHeldReceipt(kBusiness, 41, {{"grand_total", 10}});
    QVERIFY(receipt.ok());
    QVERIFY(offline.deleteOfflineHeldReceipt(receipt.value));
    // One signal for each change: order saved, order deleted, receipt saved, receipt deleted.
    QCOMPARE(process.count(), 4);
}

TAVU_TEST_GUILESS_MAIN(TestSyncService)
}  // namespace test_sync_service

#include "test_sync_service.moc"
