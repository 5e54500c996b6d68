// The serving till's way to the back end: the queue run with its retries,
// pauses and cancel, the full cloud sync against a fake back end on
// loopback, the schedule, and one upload per order whichever road runs.

#include "lan/lan_api_interceptor.h"
#include "lan/lan_tills.h"
#include "lan/models/lan_config_service.h"
#include "lan/models/provisional_id_service.h"
#include "lan/server/shared/local_api_service.h"
#include "lan/sync/cloud_sync_scheduler.h"
#include "lan/sync/cloud_sync_service.h"
#include "lan/sync/sync_queue_manager.h"
#include "offline/connectivity_service.h"
#include "offline/offline_test_util.h"
#include "offline/offline_service.h"
#include "offline/sync_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "support/fake_connectivity.h"
#include "support/qtest_kit.h"

#include <sqlite3.h>

#include <QSignalSpy>

#include <memory>

namespace test_lan_sync {

using app::CloudSyncPhase;
using app::CloudSyncService;
using app::CloudSyncStatus;
using app::LanSyncProgress;
using app::LanSyncResult;
using app::ProvisionalIdService;
using app::SyncQueueManager;
using offlinetest::CannedResponse;
using offlinetest::Json;
using testsupport::RecordedRequest;
using testsupport::waitUntil;

// The one business the tests queue, sync and schedule for. Queue rows, listings and counts are
// looked up by it, so an item stored under another number would not be seen by the managers made
// here.
constexpr int64_t kBusiness = 4;

// Puts one item in the queue without going through the local API. The same generated id goes into
// the payload, the id mapping and the queue row, so a test can follow the item through all three;
// the id is returned for that. The data is taken by value, so adding the id leaves the caller's
// object as it was.
QString enqueue(app::DatabaseHelper& db, const QString& kind, Json data) {
    const QString pid = ProvisionalIdService::generate(kBusiness, kind);
    data["provisional_id"] = pid.toStdString();
    // The mapping is what the resolver answers from once the item is accepted:
    // eachAcceptedPushIsOneCommit queues six orders here and later reads 90 to 95 through it.
    db.insertProvisionalIdMapping(kBusiness, kind, pid);
    db.insertLanSyncQueueItem(kBusiness, QString::fromStdString(data.dump()), kind, pid, QStringLiteral("till-2"));
    return pid;
}

// Collects what one queue run reports. The result stays empty until the manager's last callback,
// and that is what the tests wait on. The callbacks hold a reference to this object, so it has to
// outlive the run.
struct Run {
    std::vector<LanSyncProgress> progress;
    std::vector<int> pauses;
    std::optional<LanSyncResult> result;
};

// A pause that only records its length and goes on at once.
void recordPauses(SyncQueueManager& m, Run& run) {
    // The length is noted and the continuation is put on the event loop with no delay, so a retry
    // starts from a fresh stack as it would after a real timer, yet 1000 and 2000 ms of pauses
    // cost the test nothing.
    m.setPause([&run](std::chrono::milliseconds ms, std::function<void()> then) {
        run.pauses.push_back(int(ms.count()));
        QTimer::singleShot(0, then);
    });
}

// Starts a run and returns; nothing is settled until the test turns the event loop. A test
// therefore waits for run.result before it reads the counts or the rows.
void process(SyncQueueManager& m, Run& run, SyncQueueManager::Push push) {
    m.processQueue([&run](const LanSyncProgress& p) { run.progress.push_back(p); }, std::move(push),
                   [&run](const LanSyncResult& r) { run.result = r; });
}

// Turns a plain yes or no rule into a push. The rule is asked during the call, but its outcome is
// reported on a later turn of the event loop, as a network answer would be. It knows accepted and
// refused only; a push that hears nothing has to be played by the fake back end.
SyncQueueManager::Push answering(std::function<bool(const QString&, const Json&)> rule) {
    return [rule](const QString& kind, const Json& data, std::function<void(SyncQueueManager::Outcome)> pushed) {
        const auto outcome = rule(kind, data) ? SyncQueueManager::Outcome::accepted : SyncQueueManager::Outcome::refused;
        QTimer::singleShot(0, [pushed, outcome] { pushed(outcome); });
    };
}

// Gives the row's state and error as one text, such as "synced|" or "failed|Failed after 3
// attempts". The COALESCE is needed because joining a NULL in SQL makes the whole result NULL,
// which would lose the status of every row without an error.
QString statusOf(app::DatabaseHelper& db, const QString& pid) {
    return dbtest::scalar(db.database().value, "SELECT sync_status || '|' || COALESCE(error_message, '') FROM lan_sync_queue "
                                      "WHERE provisional_id = '" + pid.toStdString() + "'");
}

// Looks through objects and arrays at any depth for a key that begins with "provisional_". Given
// {"items": [{"provisional_business_price_id": "x"}]}, it passes the key "items", goes into the
// array and finds the key in its first element. Only keys count: a provisional id left as the
// value of an ordinary key is not noticed.
bool hasProvisionalKey(const Json& j) {
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key().rfind("provisional_", 0) == 0 || hasProvisionalKey(it.value())) return true;
    if (j.is_array())
        for (const Json& e : j)
            if (hasProvisionalKey(e)) return true;
    return false;
}

// The back end's answers, in the sample back end's shapes: a creation
// names its record and says nothing of "success".
CannedResponse orderCreated(int64_t id) {
    // The record appears under both "order" and "data", and there is no "success" key, so a push
    // has to be judged accepted by the 201 and find the id in this shape.
    const Json order{{"id", id}, {"business_id", kBusiness}, {"status", "pending"}};
    return CannedResponse::json({{"message", "Order created"}, {"order", order}, {"data", order}}, 201);
}
// Answers 200 rather than 201: a held receipt counts as accepted all the same, which
// refusalsAndPullsThatStillRun depends on when it expects one failure and not two.
CannedResponse receiptHeld(int64_t id) {
    return CannedResponse::json({{"message", "Receipt held"}, {"data", {{"id", id}, {"business_id", kBusiness}}}}, 200);
}
CannedResponse memberAdded() { return CannedResponse::json({{"message", "User added"}}, 200); }
CannedResponse recordCreated(int64_t id) { return CannedResponse::json({{"message", "Created"}, {"data", {{"id", id}}}}, 201); }
// The size is read before the list is moved into the answer; read afterwards it would be that of
// an emptied value. One page is declared, so a pull asks once and stops.
Json paged(Json list) {
    const size_t n = list.size();
    return {{"data", std::move(list)}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", n}}}};
}

// The four pulls as the sample back end answers them: members and listings
// paged under "data", the methods' GET under "data", categories bare.
void answerPullsAsTheSample(testsupport::FakeBackend& backend) {
    // These are the answers a test gets unless it sets its own. Setting a route again replaces its
    // answer, so a test can spoil one pull and leave the other three succeeding; a failed count of
    // 1 then belongs to the route it changed.
    backend.on("POST", "business_users/list", CannedResponse::json(paged(Json::array())));
    backend.on("POST", "business_prices/list", CannedResponse::json(paged(Json::array())));
    backend.on("GET", "payment_methods/list",
               CannedResponse::json({{"success", true}, {"data", {{{"id", 1}, {"name", "Cash"}, {"slug", "cash"}}}}}));
    // One category with one listing inside it, sent as a bare array. The full sync test counts one
    // row in catalogs from this answer.
    backend.on("POST", "categories/get_my_categories",
               CannedResponse::json(Json::array({{{"id", 51}, {"name", "Drinks"}, {"business_prices", {{{"id", 300}}}}}})));
}

// Qt Test runs each private slot as a test, with init before it and cleanup after it. A slot whose
// name ends in _data is not a test but fills the table for its namesake, and init and cleanup then
// run around each row, so rows share no queue and no recorded requests.
class TestLanSync : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyQueue();
    void progressInKindOrder();
    void retries_data();
    void retries();
    void cancelDuringAPause();
    void twoManagersPushEachItemOnce();
    void unreadableRowDoesNotStopTheNext();
    void fullSyncInDependencyOrder();
    void refusalsAndPullsThatStillRun();
    void aRefusedSaleIsFailedAndNoLongerOwed();
    void pullReadings_data();
    void pullReadings();
    void aPulledCatalogueIsSearchedInOneSegment();
    void aPullKeepsTheBatchesOfBatchTrackedListings_data();
    void aPullKeepsTheBatchesOfBatchTrackedListings();
    void unansweredStepEndsTheSync_data();
    void unansweredStepEndsTheSync();
    void lateAnswerIsRetriedWithTheSameKey();
    void eachAcceptedPushIsOneCommit();
    void pushesUnderTheQueuingAccount_data();
    void pushesUnderTheQueuingAccount();
    void itemDeletedDuringARunIsNotPosted();
    void scheduleAndTheInternetsReturn();
    void aSilentPullMakesTheScheduleWait();
    void anAnswerStartsTheWaitingUpload();
    void theRetryUploadsWhatWaits();
    void noDoubleUpload();
    void aPairedTillsSaleGoesUpSoonUnderItsKey_data();
    void aPairedTillsSaleGoesUpSoonUnderItsKey();
    void refusedItemsAreListedAndNotCounted();

private:
    // Holds the database and the fake back end of the running test. It is replaced before each
    // test or data row, so references from f->db() must not be kept beyond one.
    std::unique_ptr<offlinetest::Fixture> f;
};

void TestLanSync::init() {
    f = std::make_unique<offlinetest::Fixture>();
    // A failed check here makes Qt Test skip the test body, so no test runs on a fixture that did
    // not come up.
    QVERIFY(f->ok);
    // Account 5 owns what the tests queue through the local API. The cases about other accounts
    // sign out or sign in as 6 only after queuing.
    offlinetest::Fixture::signIn(5);
    // A route no test has set is answered at once with 404. Without an answer an unexpected
    // request would look like a silent back end, which the sync treats quite differently from a
    // refusal.
    f->backend.setFallback([](const RecordedRequest&) { return CannedResponse::json({{"message", "Not found"}}, 404); });
    answerPullsAsTheSample(f->backend);
}

void TestLanSync::cleanup() { f.reset(); }

// A run with nothing to do still has to call its result callback, or a caller waiting for the end
// would wait for good. It reports success with 0 processed and sends no progress at all.
void TestLanSync::emptyQueue() {
    SyncQueueManager m(kBusiness, f->db());
    Run run;
    process(m, run, answering([](const QString&, const Json&) { return true; }));
    QVERIFY(waitUntil([&] { return run.result.has_value(); }));
    QVERIFY(run.result->success);
    QCOMPARE(run.result->message, QStringLiteral("Sync completed successfully"));
    QCOMPARE(run.result->processed, 0);
    QVERIFY(run.progress.empty());
    QVERIFY(m.getPendingSummary().empty());
}

// The payment is queued before the orders, yet the orders have to go first: kinds follow their
// dependency, not the time of queuing. Inside one kind the items keep their turn.
void TestLanSync::progressInKindOrder() {
    enqueue(f->db(), "payment", {{"amount", 5}});
    enqueue(f->db(), "order", {{"note", "a"}});
    enqueue(f->db(), "order", {{"note", "b"}});
    SyncQueueManager m(kBusiness, f->db());
    // The summary uses the same order of kinds as the run, so the two can be shown side by side.
    QCOMPARE(m.getPendingSummary(), (std::vector<std::pair<QString, int>>{{"order", 2}, {"payment", 1}}));
    Run run;
    process(m, run, answering([](const QString&, const Json&) { return true; }));
    QVERIFY(waitUntil([&] { return run.result.has_value(); }));
    // Each kind reports once as it begins and once after each item, so two orders give three
    // reports and one payment gives two. The third value climbs with the items done; the last
    // stays 0 because nothing is refused here.
    const std::vector<LanSyncProgress> expected{{"order", 2, 0, 0}, {"order", 2, 1, 0}, {"order", 2, 2, 0},
                                                {"payment", 1, 0, 0}, {"payment", 1, 1, 0}};
    QCOMPARE(run.progress, expected);
    QVERIFY(run.result->success);
    QCOMPARE(run.result->processed, 3);
    QCOMPARE(run.result->succeeded, 3);
    QCOMPARE(run.result->toString(), QStringLiteral("SyncResult(success: true, processed: 3, success: 3, failed: 0)"));
    QVERIFY(m.getPendingSummary().empty());
}

void TestLanSync::retries_data() {
    QTest::addColumn<int>("failuresFirst");
    QTest::addColumn<QList<int>>("pauses");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("message");
    // Three attempts are the limit, with a pause between them and none after the last: refused,
    // 1000 ms, refused, 2000 ms, refused, failed. That is why three refusals give two pauses.
    QTest::newRow("three refusals") << 3 << QList<int>{1000, 2000} << "failed|Failed after 3 attempts"
                                    << "Completed with 1 failures";
    // One refusal costs one pause, and the second attempt succeeds. The row ends as "synced|",
    // with no error text left over from the refusal.
    QTest::newRow("one refusal") << 1 << QList<int>{1000} << "synced|" << "Sync completed successfully";
}

void TestLanSync::retries() {
    QFETCH(int, failuresFirst);
    QFETCH(QList<int>, pauses);
    QFETCH(QString, row);
    QFETCH(QString, message);
    const QString pid = enqueue(f->db(), "order", {{"note", "a"}});
    // The second order is accepted at its first try in both rows of the table, which shows that an
    // item being retried or given up does not keep back the one behind it.
    const QString next = enqueue(f->db(), "order", {{"note", "b"}});
    SyncQueueManager m(kBusiness, f->db());
    Run run;
    recordPauses(m, run);
    int calls = 0;
    process(m, run, answering([&](const QString&, const Json& d) {
        // The left side settles order "b" before the counter is touched, so calls counts the tries
        // of "a" alone. With failuresFirst at 1, the first try gives 1 > 1 and is refused, the
        // second gives 2 > 1 and is accepted. With 3, all three tries are refused.
        return d.value("note", "") == "b" || ++calls > failuresFirst;
    }));
    QVERIFY(waitUntil([&] { return run.result.has_value(); }));
    QCOMPARE(QList<int>(run.pauses.begin(), run.pauses.end()), pauses);
    QCOMPARE(statusOf(f->db(), pid), row);
    QCOMPARE(statusOf(f->db(), next), QStringLiteral("synced|"));
    QCOMPARE(run.result->message, message);
}

// The first order is refused and the run is cancelled in the pause before its second try. The
// cancelled run still has to report a result, count the order it was busy with as failed, and
// leave the others for a later run.
void TestLanSync::cancelDuringAPause() {
    enqueue(f->db(), "order", {{"note", "a"}});
    const QString second = enqueue(f->db(), "order", {{"note", "b"}});
    enqueue(f->db(), "payment", {{"amount", 1}});
    SyncQueueManager m(kBusiness, f->db());
    Run run;
    int pushes = 0;
    m.setPause([&](std::chrono::milliseconds, std::function<void()> then) {
        // The cancel comes while the manager waits, and the continuation is called all the same.
        // The manager therefore has to look at the cancel when it wakes: pushes staying at 1 shows
        // that it does not try again.
        m.cancelSync();
        QTimer::singleShot(0, then);
    });
    process(m, run, answering([&](const QString&, const Json&) {
        ++pushes;
        return false;
    }));
    QVERIFY(waitUntil([&] { return run.result.has_value(); }));
    QCOMPARE(pushes, 1);
    QVERIFY(!run.result->success);
    QCOMPARE(run.result->message, QStringLiteral("Sync cancelled"));
    QCOMPARE(run.result->failed, 1);
    // Only the start is compared, since what matters is that the untouched order can still be
    // picked up by the next run.
    QVERIFY(statusOf(f->db(), second).startsWith("pending"));
}

void TestLanSync::twoManagersPushEachItemOnce() {
    enqueue(f->db(), "order", {{"note", "a"}});
    enqueue(f->db(), "order", {{"note", "b"}});
    // Two managers on one database stand for two parts of the program that start a sync at the
    // same time. What keeps them apart cannot live in one manager object, as each is made
    // separately.
    SyncQueueManager one(kBusiness, f->db()), two(kBusiness, f->db());
    Run a, b;
    QStringList pushed;
    auto push = answering([&](const QString&, const Json& d) {
        pushed << QString::fromStdString(d.value("note", ""));
        return true;
    });
    // Both runs begin before the event loop turns, and the answers to a push need that loop, so
    // the first run cannot have ended when the second asks. The second is told "Sync already in
    // progress" through its result callback instead of being left without an answer.
    process(one, a, push);
    process(two, b, push);
    QVERIFY(waitUntil([&] { return a.result && b.result; }));
    QCOMPARE(pushed, (QStringList{"a", "b"}));
    QCOMPARE(b.result->message, QStringLiteral("Sync already in progress"));
}

void TestLanSync::unreadableRowDoesNotStopTheNext() {
    // The row is inserted directly because enqueue can only write valid JSON. Its text breaks off
    // being an object at once, so there is no payload to hand to the push.
    f->db().insertLanSyncQueueItem(kBusiness, "{not json", "order", ProvisionalIdService::generate(kBusiness, "order"));
    const QString good = enqueue(f->db(), "order", {{"note", "b"}});
    SyncQueueManager m(kBusiness, f->db());
    Run run;
    process(m, run, answering([](const QString&, const Json&) { return true; }));
    QVERIFY(waitUntil([&] { return run.result.has_value(); }));
    // Both rows count as processed, one of them failed. The push accepts whatever it is given, so
    // the failure comes from reading the row, and its error has no "Failed after 3 attempts" in
    // front: an unreadable row is not worth a retry.
    QCOMPARE(run.result->processed, 2);
    QCOMPARE(run.result->succeeded, 1);
    QCOMPARE(run.result->failed, 1);
    QCOMPARE(statusOf(f->db(), good), QStringLiteral("synced|"));
    QCOMPARE(dbtest::scalar(f->db().database().value,
                            "SELECT error_message FROM lan_sync_queue WHERE entity_data = '{not json'"),
             QStringLiteral("the entity data is not a JSON object"));
}

// Queues a chain in which later items name earlier ones by provisional id: the order names the
// member and the listing, the payment names the order. Each create answers with a different
// number, so the ids in the later requests show which record they were taken from.
void TestLanSync::fullSyncInDependencyOrder() {
    app::LocalApiService local(kBusiness, f->db());
    const QString member = enqueue(f->db(), "business_user", {{"name", "Ann"}, {"is_synced", false}});
    const QString listing = enqueue(f->db(), "business_price", {{"price", 300}});
    auto order = local.createOrder(Json{{"note", "till order"},
                                        {"provisional_business_user_id", member.toStdString()},
                                        {"items", {{{"provisional_business_price_id", listing.toStdString()},
                                                    {"quantity", 2}}}}},
                                   app::LanCreationOrigin{"lan_client", QString("till-2"), QString("key-7")});
    QVERIFY(order.ok());
    const QString orderPid = QString::fromStdString(order.value["data"]["provisional_id"].get<std::string>());
    // The payment points at the id that createOrder gave the order. When its turn comes the order
    // has been accepted as 73, so the payment must go up with order_id 73.
    const QString payment = enqueue(f->db(), "payment", {{"amount", 600}, {"provisional_order_id", orderPid.toStdString()}});

    // Adding a member names no record: the push is done, the id stays unknown.
    f->backend.on("POST", "business_users/create", memberAdded());
    // The listing becomes 72, and the order's first item must carry that number as
    // business_price_id. This works only because listings are pushed before orders.
    f->backend.on("POST", "business_prices/create", recordCreated(72));
    f->backend.on("POST", "orders/create", orderCreated(73));
    f->backend.on("POST", "payments/create", recordCreated(74));
    f->backend.on("POST", "business_users/list", CannedResponse::json(paged({{{"id", 71}, {"name", "Ann"}}})));
    // Two pages, told by "last_page" at the top level and not under "meta" as in the other
    // answers. Page 1 holds listing 101 and page 2 listing 102; a pull that looked only under
    // "meta" would stop after the first.
    f->backend.on("POST", "business_prices/list", [](const RecordedRequest& r) {
        const int page = r.json.value("page", 1);
        return CannedResponse::json({{"data", {{{"id", 100 + page}, {"business_id", kBusiness}, {"product", {{"barcode", "B"}}}}}}, {"last_page", 2}});
    });

    CloudSyncService sync(kBusiness, f->db());
    QList<CloudSyncPhase> phases;
    QStringList steps;
    connect(&sync, &CloudSyncService::statusChanged, this, [&](const CloudSyncStatus& s) {
        // A phase is noted only when it changes, because the status is sent several times within
        // one phase. The messages are all kept, so a step named twice or left out shows up in the
        // second list.
        if (phases.isEmpty() || phases.last() != s.phase) phases << s.phase;
        steps << s.message;
    });
    std::optional<CloudSyncStatus> end;
    sync.performFullSync({}, [&](const CloudSyncStatus& s) { end = s; });
    QVERIFY(waitUntil([&] { return end.has_value(); }));
    QVERIFY2(end->success, qPrintable(end->message));
    QCOMPARE(phases, (QList<CloudSyncPhase>{CloudSyncPhase::starting, CloudSyncPhase::pushing, CloudSyncPhase::pulling,
                                            CloudSyncPhase::completed}));
    // Each step is named as it begins.
    QCOMPARE(steps, (QStringList{"Starting sync...", "Pushing changes to cloud...", "Pushing members to cloud...",
                                 "Pushing price listings to cloud...", "Pushing orders to cloud...",
                                 "Pushing payments to cloud...", "Pulling updates from cloud...",
                                 "Pulling business users from cloud...", "Pulling business prices from cloud...",
                                 "Pulling payment methods from cloud...", "Pulling catalogs from cloud...",
                                 "Sync completed successfully"}));

    QStringList creates;
    // The pulls also reach this back end, so only paths ending in "/create" are kept, in the order
    // they arrived.
    for (const auto& r : f->backend.requests())
        if (r.apiPath.endsWith("/create")) creates << r.apiPath;
    QCOMPARE(creates, (QStringList{"business_users/create", "business_prices/create", "orders/create", "payments/create"}));
    const auto sent = f->backend.requestsTo("orders/create").front();
    // The member was accepted without an id, so there is no number to send. The reference is left
    // out altogether, neither kept as a provisional id nor sent as something made up.
    QVERIFY(!sent.json.contains("business_user_id"));
    QCOMPARE(sent.json["items"][0]["business_price_id"], Json(72));
    QVERIFY(!hasProvisionalKey(sent.json));
    // The order goes under the key its till sent it with; the rest under
    // their rows' ids: a push cut short is sent again as the same record.
    QCOMPARE(sent.header("Idempotency-Key"), QByteArray("key-7"));
    QCOMPARE(f->backend.requestsTo("business_users/create").front().header("Idempotency-Key"), member.toUtf8());
    QCOMPARE(f->backend.requestsTo("business_prices/create").front().header("Idempotency-Key"), listing.toUtf8());
    QCOMPARE(f->backend.requestsTo("payments/create").front().header("Idempotency-Key"), payment.toUtf8());
    QCOMPARE(f->backend.requestsTo("payments/create").front().json["order_id"], Json(73));
    QCOMPARE(f->backend.requestsTo("business_prices/list").size(), 2);  // both pages
    QCOMPARE(sync.resolver().getServerId(orderPid), std::optional<int64_t>(73));

    // The accepted order is no longer waiting on this till.
    QVERIFY(local.getOrders().value.empty());
    const Json stats = sync.getSyncStats();
    QCOMPARE(stats["total_pending"], Json(0));
    // Four items were queued and three got a number: listing 72, order 73 and payment 74. The
    // member is done but unresolved, so a pending count of 0 and a resolved count of 3 belong
    // together.
    QCOMPARE(stats["id_resolution"]["resolved"], Json(3));
    QVERIFY(stats["last_cloud_sync"].is_string());
    // The categories' bare list is stored with its listings.
    QCOMPARE(dbtest::scalar(f->db().database().value, "SELECT COUNT(*) FROM catalogs"), QStringLiteral("1"));
}

// Three separate things go on in spite of a failure: the held receipt is pushed after the refused
// order, the pulls run after a push with failures, and the categories are pulled after the payment
// methods fail. The sync as a whole still ends in error.
void TestLanSync::refusalsAndPullsThatStillRun() {
    enqueue(f->db(), "order", {{"note", "refused"}});
    enqueue(f->db(), "held_receipt", {{"note", "r"}, {"local_id", 3}});
    // A refusal inside a 200: the status alone would pass for success, so "success": false has to
    // be read from the body.
    f->backend.on("POST", "orders/create", CannedResponse::json({{"success", false}, {"message", "No stock"}}));
    f->backend.on("POST", "held_receipts/create", receiptHeld(9));
    f->backend.on("GET", "payment_methods/list", CannedResponse::json({{"success", true}}));  // no list

    CloudSyncService sync(kBusiness, f->db());
    // Replaces the real waits between attempts, which would add three seconds for each refused
    // item. The continuation still comes from the event loop.
    sync.queue().setPause([](std::chrono::milliseconds, std::function<void()> then) { QTimer::singleShot(0, then); });
    std::optional<CloudSyncStatus> end;
    sync.performFullSync({}, [&](const CloudSyncStatus& s) { end = s; });
    QVERIFY(waitUntil([&] { return end.has_value(); }));
    QCOMPARE(end->phase, CloudSyncPhase::error);
    QCOMPARE(end->message, QStringLiteral("Push to cloud failed: Completed with 1 failures"));
    QCOMPARE(f->backend.requestsTo("orders/create").size(), 3);
    // local_id means something on the till only, so it is taken out before the receipt is sent.
    QVERIFY(!f->backend.requestsTo("held_receipts/create").front().json.contains("local_id"));
    QVERIFY(end->pullResult);
    QCOMPARE(end->pullResult->failed, 1);
    QCOMPARE(f->backend.requestsTo("categories/get_my_categories").size(), 1);

    // A second object asks while nothing runs: allowed; disposed: silent.
    QSignalSpy after(&sync, &CloudSyncService::statusChanged);
    // After dispose a sync may still be asked for and still calls its completion callback, so a
    // caller is not left waiting, but it sends no more status signals.
    sync.dispose();
    end.reset();
    sync.performFullSync({}, [&](const CloudSyncStatus& s) { end = s; });
    QVERIFY(waitUntil([&] { return end.has_value(); }));
    QCOMPARE(after.size(), 0);
}

// A pull is read on the answer's verdict first, its list bare or under "data".
// A paired till's sale the back end refuses (422): failed with the back
// end's reason in the queue and on the serving till's copy, listed in the
// run's results, never sent again and no longer counted as owed.
void TestLanSync::aRefusedSaleIsFailedAndNoLongerOwed() {
    // The sale is made through the local API and not with enqueue, because that also keeps a copy
    // in pending_orders; both records have to learn of the refusal.
    app::LocalApiService local(kBusiness, f->db());
    QVERIFY(local.createOrder(Json{{"note", "refused"}, {"grand_total", 5}},
                              app::LanCreationOrigin{"lan_client", QString("till-2"), std::nullopt})
                .ok());
    // Taken before the sync so that the 0 further down means something. One sale counts once,
    // though the queue and pending_orders both hold it.
    QCOMPARE(f->db().countUnsentSales().value, 1);
    f->backend.on("POST", "orders/create",
                  CannedResponse::json({{"message", "The products field is required."}}, 422));
    CloudSyncService sync(kBusiness, f->db());
    sync.queue().setPause([](std::chrono::milliseconds, std::function<void()> then) { QTimer::singleShot(0, then); });
    std::optional<CloudSyncStatus> end;
    sync.performFullSync({}, [&](const CloudSyncStatus& s) { end = s; });
    QVERIFY(waitUntil([&] { return end.has_value(); }));
    QCOMPARE(end->phase, CloudSyncPhase::error);
    QVERIFY(end->pushResult);
    QCOMPARE(end->pushResult->failed, 1);
    QCOMPARE(end->pushResult->refusals.size(), 1);
    QVERIFY2(end->pushResult->refusals[0].endsWith(": The products field is required."),
             qPrintable(end->pushResult->refusals[0]));
    // The queue row tells the attempts and the reason, while the till's own copy below carries the
    // reason alone. Both end as failed, and that state is what takes them out of the counts.
    QCOMPARE(dbtest::scalar(f->db().database().value, "SELECT sync_status || '|' || error_message FROM lan_sync_queue"),
             QStringLiteral("failed|Failed after 3 attempts: The products field is required."));
    QCOMPARE(dbtest::scalar(f->db().database().value, "SELECT sync_status || '|' || error_message FROM pending_orders"),
             QStringLiteral("failed|The products field is required."));
    // Owed nowhere: the sign-out warning, the server's status, "Pending Items".
    QCOMPARE(f->db().countUnsentSales().value, 0);
    QCOMPARE(f->db().getPendingLanSyncItemsCount(kBusiness).value, 0);
    QCOMPARE(sync.getSyncStats()["total_pending"], Json(0));
    // The next run does not send it again.
    end.reset();
    sync.performFullSync({}, [&](const CloudSyncStatus& s) { end = s; });
    QVERIFY(waitUntil([&] { return end.has_value(); }));
    // With the refused sale out of the way the next run has nothing to push and completes. The
    // request count stays at 3, all of them attempts of the first run.
    QCOMPARE(end->phase, CloudSyncPhase::completed);
    QCOMPARE(f->backend.requestsTo("orders/create").size(), 3);
}

void TestLanSync::pullReadings_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("stored");
    // The failed column counts pulls, not categories, and the other three pulls succeed by the
    // answers set in init, so it is 0 or 1. The stored column is the number of rows in catalogs
    // afterwards.
    QTest::newRow("bare list") << 200 << QByteArray(R"([{"id": 51, "name": "Drinks"}, {"id": 52, "name": "Food"}])") << 0 << 2;
    QTest::newRow("under data") << 200 << QByteArray(R"({"data": [{"id": 51, "name": "Drinks"}]})") << 0 << 1;
    // The answer carries a usable list beside a 500. The list must not be stored: zero rows shows
    // that the status is judged before the body is searched for one.
    QTest::newRow("refusal with a list") << 500 << QByteArray(R"({"data": [{"id": 51}], "message": "Server Error"})") << 1 << 0;
    // The same with a 200 whose body says no, so neither a good status nor a list at hand is
    // enough.
    QTest::newRow("success false with a list") << 200 << QByteArray(R"({"success": false, "data": [{"id": 51}]})") << 1 << 0;
    QTest::newRow("no list") << 200 << QByteArray(R"({"message": "ok"})") << 1 << 0;
}

void TestLanSync::pullReadings() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, failed);
    QFETCH(int, stored);
    f->backend.on("POST", "categories/get_my_categories", CannedResponse::raw(body, status, "application/json"));
    CloudSyncService sync(kBusiness, f->db());
    std::optional<LanSyncResult> pull;
    // Runs the pulls alone, without a push before them, and reports a plain result in place of the
    // phases of a full sync.
    sync.syncFromCloud([&](const LanSyncResult& r) { pull = r; });
    QVERIFY(waitUntil([&] { return pull.has_value(); }));
    QCOMPARE(pull->failed, failed);
    QCOMPARE(pull->success, failed == 0);
    QCOMPARE(dbtest::scalar(f->db().database().value, "SELECT COUNT(*) FROM catalogs"), QString::number(stored));
}

// The pull writes listings a page at a time into a catalogue the till had
// cached: once the pages are in, the search index is one segment again (as
// after a download), agreeing with the stored keys, and finds every listing
// by its new name and by its barcode.
void TestLanSync::aPulledCatalogueIsSearchedInOneSegment() {
    // 5000 listings at 100 a page make 50 pages, enough separate writes to leave the index in
    // several pieces if nothing merged them at the end.
    constexpr int kListings = 5000, kPerPage = 100, kLastPage = kListings / kPerPage;
    // Name and barcode both carry the id, so listing 7 is "Cached 7" or "Pulled 7" with barcode
    // "B7". A rename changes the name and leaves the barcode as it was.
    auto listing = [](int id, const std::string& name) {
        return Json{{"id", id},
                    {"business_id", kBusiness},
                    {"price", 1000 + id},
                    {"product", {{"name", name + " " + std::to_string(id)}, {"barcode", "B" + std::to_string(id)}}}};
    };
    app::JsonList cached;
    for (int id = 1; id <= kListings; ++id) cached.push_back(listing(id, "Cached"));
    QVERIFY(f->db().insertBusinessPricesBatch(cached).ok());
    // Makes sure the cached catalogue starts as one segment; otherwise the same check after the
    // pull could not tell whether the pull had kept it so.
    QCOMPARE(dbtest::searchIndexSegments(f->db().database().value), 1);
    // Every other listing renamed, the rest as cached.
    f->backend.on("POST", "business_prices/list", [=](const RecordedRequest& r) {
        const int page = int(r.json.value("page", 1));
        Json data = Json::array();
        // Page 2 covers ids 101 to 200. Odd ids come back renamed and even ones as they were, so
        // each page both changes and repeats rows, and half of the 5000 end under each name.
        for (int id = (page - 1) * kPerPage + 1; id <= page * kPerPage; ++id)
            data.push_back(listing(id, id % 2 ? "Pulled" : "Cached"));
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", kLastPage}}}});
    });
    CloudSyncService sync(kBusiness, f->db());
    std::optional<LanSyncResult> pull;
    sync.syncFromCloud([&](const LanSyncResult& r) { pull = r; });
    QVERIFY(waitUntil([&] { return pull.has_value(); }));
    QVERIFY2(pull->success, qPrintable(pull->message));
    QCOMPARE(int(f->backend.requestsTo("business_prices/list").size()), kLastPage);
    sqlite3* handle = f->db().database().value;
    QCOMPARE(dbtest::searchIndexSegments(handle), 1);
    // This is FTS5's own check; the rank of 1 asks it to compare the index with the content table
    // as well, not just with itself. Index entries left behind by an old name make the statement
    // fail.
    QCOMPARE(dbtest::execRaw(handle, "INSERT INTO business_price_search (business_price_search, rank) "
                                     "VALUES ('integrity-check', 1)"),
             QString());
    // 2500 for each name. A renamed listing still found under its old name would push the second
    // count above its half.
    QCOMPARE(f->db().searchBusinessPrices(kBusiness, QStringLiteral("pulled ")).value.size(), size_t(kListings / 2));
    QCOMPARE(f->db().searchBusinessPrices(kBusiness, QStringLiteral("cached ")).value.size(), size_t(kListings / 2));
    // Takes the first listing, an even neighbour, one from the middle and the last, so renamed and
    // unchanged ones are both tried. The query is lower case while the stored barcode begins with
    // "B", and "b1" may match other barcodes too, so the id only has to be among the hits.
    for (int id : {1, 2, 2501, kListings}) {
        const auto hits = f->db().searchBusinessPrices(kBusiness, QStringLiteral("b%1").arg(id));
        QVERIFY(hits.ok());
        QVERIFY2(std::any_of(hits.value.begin(), hits.value.end(), [id](const auto& h) { return h.id == id; }),
                 qPrintable(QString::number(id)));
    }
}

// A pulled listing replaces the stored one, batches and all: the pages say
// which listings keep their stock in batches, and only those are asked for
// theirs, saved with them for the batch picker. A batch request that fails
// ends the asking without failing the pull.
void TestLanSync::aPullKeepsTheBatchesOfBatchTrackedListings_data() {
    // The status is the batch route's answer. In both rows the listings themselves arrive and the
    // pull succeeds.
    QTest::addColumn<int>("status");
    QTest::newRow("answered") << 200;
    QTest::newRow("refused") << 500;
}

void TestLanSync::aPullKeepsTheBatchesOfBatchTrackedListings() {
    QFETCH(int, status);
    // Builds a full listing, with use_batch_tracking as the one field that varies in kind. That
    // flag decides whether the pull asks for batches.
    auto listing = [](int id, bool tracked) {
        return Json{{"id", id}, {"business_id", kBusiness}, {"product_id", 200 + id}, {"price", 1500},
                    {"discounted_price", nullptr}, {"is_discounted", false}, {"quantity", 12},
                    {"track_inventory", true}, {"use_batch_tracking", tracked}, {"is_admin_approved", true},
                    {"is_admin_review_pending", false}, {"unit", "pcs"}, {"created_at", "2026-12-01T08:00:00.000000Z"},
                    {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
                    {"product", {{"id", 200 + id}, {"name", "Drink " + std::to_string(id)},
                                 {"barcode", "600" + std::to_string(id)}, {"category_id", 50}}}};
    };
    // Saved by an earlier download, batches with it.
    Json before = listing(300, true);
    // The old batch is there to be replaced. It must give way to LOT-300 when the back end answers
    // and be gone when it refuses, since the pulled listing takes the place of the stored one
    // whole.
    before[app::DatabaseHelper::kSavedBatchesKey] = Json::array({{{"id", 1}, {"batch_number", "OLD"}}});
    QVERIFY(f->db().insertBusinessPricesBatch({before}).ok());
    f->backend.on("POST", "business_prices/list", [=](const RecordedRequest& r) {
        const int page = int(r.json.value("page", 1));
        // Tracked listings stand on both pages, 300 on the first and 302 on the second, with the
        // untracked 301 between them. Asking only for one page's batches would miss one of them.
        const Json data = page == 1 ? Json::array({listing(300, true), listing(301, false)}) : Json::array({listing(302, true)});
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", 2}, {"total", 3}}}});
    });
    f->backend.on("GET", "inventory_batches", [status](const RecordedRequest& r) {
        if (status != 200) return CannedResponse::json({{"message", "Server Error"}}, status);
        // The batch is made from the id asked for, so 300 gets "LOT-300" and 302 gets "LOT-302".
        // Batches saved with the wrong listing would show in the number.
        const int id = r.query.queryItemValue("business_price_id").toInt();
        const Json batch{{"id", id * 10}, {"business_price_id", id}, {"batch_number", "LOT-" + std::to_string(id)},
                         {"quantity", 60}, {"quantity_remaining", 30}, {"manufacture_date", "2026-10-01T00:00:00.000000Z"},
                         {"expiry_date", "2027-06-01T00:00:00.000000Z"}, {"supplier_id", 1}, {"cost_price", 1050},
                         {"created_at", "2026-11-01T08:00:00.000000Z"}};
        return CannedResponse::json(paged(Json::array({batch})));
    });
    CloudSyncService sync(kBusiness, f->db());
    std::optional<LanSyncResult> pull;
    sync.syncFromCloud([&](const LanSyncResult& r) { pull = r; });
    QVERIFY(waitUntil([&] { return pull.has_value(); }));
    QVERIFY2(pull->success, qPrintable(pull->message));
    QStringList asked;
    // Notes each request as listing and page, such as "300/1". The answer declares a single page,
    // so one request for each tracked listing is right.
    for (const auto& r : f->backend.requestsTo("inventory_batches"))
        asked << r.query.queryItemValue("business_price_id") + '/' + r.query.queryItemValue("page");
    auto saved = [&](int64_t id) { return lenient::at(*f->db().getBusinessPrice(id).value, app::DatabaseHelper::kSavedBatchesKey); };
    QVERIFY(saved(301).is_null());
    if (status == 200) {
        // The untracked 301 does not appear: the pull spends no request on a listing without
        // batches.
        QCOMPARE(asked, QStringList({"300/1", "302/1"}));
        for (int id : {300, 302}) {
            QCOMPARE(saved(id).size(), size_t(1));
            QCOMPARE(saved(id)[0]["batch_number"], Json("LOT-" + std::to_string(id)));
        }
    } else {
        // After the refusal for 300 the pull does not go on to 302, so a failing route is asked
        // once and not once for each listing.
        QCOMPARE(asked, QStringList({"300/1"}));
        QVERIFY(saved(300).is_null());
        QVERIFY(saved(302).is_null());
    }
    // The steps after it ran all the same.
    QCOMPARE(f->backend.requestsTo("categories/get_my_categories").size(), 1);
}

// A step that hears no answer ends the sync with its reason after its own
// time-out: the steps after it are not tried against the same silence, and
// each step was named on the way.
void TestLanSync::unansweredStepEndsTheSync_data() {
    QTest::addColumn<bool>("queued");
    QTest::addColumn<QString>("silent");
    QTest::addColumn<QString>("message");
    // The two rows place the silence in the push and in the first pull. The expected texts are
    // only beginnings, as the network's own wording follows them.
    QTest::newRow("push") << true << "orders/create"
                          << "Push to cloud failed: the back end did not answer orders/create: ";
    QTest::newRow("first pull") << false << "business_users/list"
                                << "Pull from cloud failed: the back end did not answer the pull of business users: ";
}

void TestLanSync::unansweredStepEndsTheSync() {
    QFETCH(bool, queued);
    QFETCH(QString, silent);
    QFETCH(QString, message);
    // With an empty queue the push has nothing to send, so the first request that can go
    // unanswered is the pull of the members.
    if (queued) enqueue(f->db(), "order", {{"note", "a"}});
    // The held answer has the shape of a created order even when the silent route is a list. That
    // does not matter: it is let go only after the sync has stopped waiting for it.
    f->backend.on("POST", silent, [](const RecordedRequest&) {
        CannedResponse r = orderCreated(70);
        r.held = true;  // answered only after the sync has given up
        return r;
    });
    // The time-out belongs to ApiService as a whole, not to this sync. It is put back before the
    // first check below, because a failed QVERIFY leaves the function at once and would hand the
    // short time to the tests that follow.
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
    CloudSyncService sync(kBusiness, f->db());
    QStringList steps;
    connect(&sync, &CloudSyncService::statusChanged, this, [&](const CloudSyncStatus& s) { steps << s.message; });
    std::optional<CloudSyncStatus> end;
    sync.performFullSync({}, [&](const CloudSyncStatus& s) { end = s; });
    const bool ended = waitUntil([&] { return end.has_value(); });
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    f->backend.releaseHeld();
    QVERIFY(ended);
    QCOMPARE(end->phase, CloudSyncPhase::error);
    QVERIFY2(end->message.startsWith(message), qPrintable(end->message));
    // One request, not three: silence is not retried inside a run as a refusal is.
    QCOMPARE(f->backend.requestsTo(silent).size(), 1);
    for (const char* later : {"business_prices/list", "payment_methods/list", "categories/get_my_categories"})
        QCOMPARE(f->backend.requestsTo(later).size(), 0);
    if (queued) QVERIFY(steps.contains(QStringLiteral("Pushing orders to cloud...")));
    else QVERIFY(steps.contains(QStringLiteral("Pulling business users from cloud...")));
    // The last status shown is the error itself, so a listener that only displays messages ends on
    // the reason.
    QCOMPARE(steps.last(), end->message);
}

// A time-out is no attempt: the item waits for the next run, which sends
// it with the same key and gets the record the first one made.
void TestLanSync::lateAnswerIsRetriedWithTheSameKey() {
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
    const QString pid = enqueue(f->db(), "order", {{"note", "late"}});
    int n = 0;
    f->backend.on("POST", "orders/create", [&n](const RecordedRequest&) {
        CannedResponse r = orderCreated(80);
        // The counter is raised first and then compared, so only the first request is held. The
        // second gets its answer at once.
        r.held = ++n == 1;  // the first answer comes only after its time-out
        return r;
    });
    CloudSyncService sync(kBusiness, f->db());
    sync.queue().setPause([](std::chrono::milliseconds, std::function<void()> then) { QTimer::singleShot(0, then); });
    std::optional<LanSyncResult> push;
    sync.syncToCloud({}, [&](const LanSyncResult& r) { push = r; });
    QVERIFY(waitUntil([&] { return push.has_value(); }));
    // Waiting sets this result apart from a refusal: the run did not succeed, but the item keeps
    // its place and no attempt is counted against it.
    QVERIFY(!push->success && push->waiting);
    QCOMPARE(statusOf(f->db(), pid), QStringLiteral("pending|"));
    // The late answer arrives, to no one; the next run waits as long as a
    // busy machine needs.
    f->backend.releaseHeld();
    QTest::qWait(50);
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    // Cleared so that the wait below sees the second run's result and not the one left from the
    // first.
    push.reset();
    sync.syncToCloud({}, [&](const LanSyncResult& r) { push = r; });
    QVERIFY(waitUntil([&] { return push.has_value(); }));
    QVERIFY(push->success);
    const auto sent = f->backend.requestsTo("orders/create");
    QCOMPARE(sent.size(), 2);
    // Both requests carry the row's provisional id as their key. It is stored with the item and
    // not made for each request, and that lets the back end answer the second with the first one's
    // record.
    for (const auto& r : sent) QCOMPARE(r.header("Idempotency-Key"), pid.toUtf8());
    // Counts records where the line above counted requests: two requests, one order.
    QCOMPARE(f->backend.recordsMade("orders/create"), 1);
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
}

// Each commit waits for the disk: an accepted item's mapping, its mark and
// the next item's claim are written together.
void TestLanSync::eachAcceptedPushIsOneCommit() {
    // Six orders allow at most 8 commits. Writing the mapping, the mark and the next claim one by
    // one would take about 18, so the limit notices even one extra commit per order.
    constexpr int kOrders = 6;
    QStringList pids;
    for (int i = 0; i < kOrders; ++i) pids << enqueue(f->db(), "order", {{"note", i}});
    int next = 90;
    // The numbers follow the order of arrival, so the order queued as i must resolve to 90 + i.
    // That also shows that no answer was stored with another item when they share a commit.
    f->backend.on("POST", "orders/create", [&next](const RecordedRequest&) { return orderCreated(next++); });
    CloudSyncService sync(kBusiness, f->db());
    int commits = 0;
    sqlite3* db = f->db().database().value;
    // SQLite calls the hook at each commit of this connection. The comma expression counts and
    // then returns 0; any other value would turn the commit into a rollback.
    sqlite3_commit_hook(db, [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
    std::optional<LanSyncResult> push;
    sync.syncToCloud({}, [&](const LanSyncResult& r) { push = r; });
    const bool ended = waitUntil([&] { return push.has_value(); });
    // Removed before the checks, since the hook points at a local variable and a failed check
    // would leave the function with it still in place.
    sqlite3_commit_hook(db, nullptr, nullptr);
    QVERIFY(ended);
    QVERIFY2(push->success, qPrintable(push->message));
    QCOMPARE(push->succeeded, kOrders);
    // The run's start (stuck items put back, the first claim) and one a push.
    QVERIFY2(commits <= kOrders + 2, qPrintable(QString::number(commits)));
    for (int i = 0; i < kOrders; ++i) {
        QCOMPARE(statusOf(f->db(), pids[i]), QStringLiteral("synced|"));
        QCOMPARE(sync.resolver().getServerId(pids[i]), std::optional<int64_t>(90 + i));
    }
}

// Who may push a queued item, and what each answer does to it.
void TestLanSync::pushesUnderTheQueuingAccount_data() {
    QTest::addColumn<QString>("signedIn");  // "none", "owner", "other"
    QTest::addColumn<int>("status");        // the back end's answer; 0: none in time
    QTest::addColumn<bool>("successFalse"); // a 200 whose body refuses
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("attempts");
    // The status here is never used, because nobody is signed in and nothing is sent. The same
    // holds for the other account in the next row.
    QTest::newRow("signed out") << "none" << 201 << false << 0 << "pending" << 0;
    QTest::newRow("another account") << "other" << 201 << false << 0 << "pending" << 0;
    QTest::newRow("accepted") << "owner" << 201 << false << 1 << "synced" << 0;
    // A 401, a time-out and a 503 say nothing about the order itself, so the row goes back to
    // pending with 0 attempts after one request.
    QTest::newRow("401") << "owner" << 401 << false << 1 << "pending" << 0;
    QTest::newRow("time-out") << "owner" << 0 << false << 1 << "pending" << 0;
    QTest::newRow("503") << "owner" << 503 << false << 1 << "pending" << 0;
    // Refusals of the order, in the body or by a 422, are tried three times and then end as failed
    // with 3 attempts.
    QTest::newRow("refused in the body") << "owner" << 200 << true << 3 << "failed" << 3;
    QTest::newRow("422") << "owner" << 422 << false << 3 << "failed" << 3;
}

void TestLanSync::pushesUnderTheQueuingAccount() {
    QFETCH(QString, signedIn);
    QFETCH(int, status);
    QFETCH(bool, successFalse);
    QFETCH(int, sent);
    QFETCH(QString, row);
    QFETCH(int, attempts);
    // Queued while account 5 was signed in; a second item waits behind it.
    app::LocalApiService local(kBusiness, f->db());
    // Both orders have to be made before the account changes below, because the account signed in
    // at this moment is the one they belong to.
    QVERIFY(local.createOrder(Json{{"note", "first"}}, {"lan_client", QString("till-2"), std::nullopt}).ok());
    QVERIFY(local.createOrder(Json{{"note", "second"}}, {"lan_client", QString("till-2"), std::nullopt}).ok());
    if (signedIn == "none") offlinetest::Fixture::signOut();
    if (signedIn == "other") offlinetest::Fixture::signIn(6, "2|other-token");
    const QByteArray token = "Bearer 1|till-token";  // account 5's
    f->backend.on("POST", "orders/create", [&](const RecordedRequest&) {
        if (successFalse) return CannedResponse::json({{"success", false}, {"message", "No stock"}}, 200);
        // Statuses from 400 up become a plain refusal; 201 and 0 both build a created order. For 0
        // the answer is delayed by 800 ms, well past the 300 ms time-out set below, so it comes
        // too late.
        CannedResponse r = status >= 400 ? CannedResponse::json({{"message", "no"}}, status) : orderCreated(60);
        if (!status) r.delayMs = 800;
        return r;
    });
    CloudSyncService sync(kBusiness, f->db());
    sync.queue().setPause([](std::chrono::milliseconds, std::function<void()> then) { QTimer::singleShot(0, then); });
    std::optional<LanSyncResult> push;
    // Short only where the answer is meant to come too late.
    if (!status) app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
    sync.syncToCloud({}, [&](const LanSyncResult& r) { push = r; });
    const bool ended = waitUntil([&] { return push.has_value(); });
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    QVERIFY(ended);
    const auto requests = f->backend.requestsTo("orders/create");
    // Takes the note as its argument, so despite its name it reads either row, as status and
    // attempts: "pending|0" or "failed|3". The row is found by the note inside its stored payload.
    const auto first = [&](const char* note) {
        return dbtest::scalar(f->db().database().value,
                              "SELECT sync_status || '|' || COALESCE(sync_attempts, 0) FROM lan_sync_queue WHERE "
                              "entity_data LIKE '%" + std::string(note) + "%'");
    };
    // Only the first order is counted. When the answer is a plain refusal the second is pushed as
    // well, and counting both would give 6 requests where the table says 3.
    int sentFirst = 0;
    for (const auto& r : requests)
        if (r.json.value("note", "") == "first") {
            ++sentFirst;
            QCOMPARE(r.header("Authorization"), token);
        }
    QCOMPARE(sentFirst, sent);
    QCOMPARE(first("first"), QStringLiteral("%1|%2").arg(row).arg(attempts));
    // A wait ends the run: the item behind is not tried against the same silence.
    // Another account's items are simply not its to send.
    const bool waited = signedIn == "none" || (signedIn == "owner" && (status == 0 || status == 401 || status == 503));
    // True when nobody is signed in and when the owner heard 401, 503 or nothing. With another
    // account signed in the run ends without waiting, although both rows stay pending.
    QCOMPARE(push->waiting, waited);
    if (waited) QCOMPARE(first("second"), QStringLiteral("pending|0"));
    // Another account signed in: the Offline Center says both wait for account 5.
    if (signedIn == "other") QCOMPARE(app::OfflineService::instance().getWorkHeldForOtherAccounts().value.orders, 2);
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
}

// An item deleted between the list and its turn is not posted.
void TestLanSync::itemDeletedDuringARunIsNotPosted() {
    const QString a = enqueue(f->db(), "order", {{"note", "a"}});
    const QString b = enqueue(f->db(), "order", {{"note", "b"}});
    // Both orders are in the queue when the run begins, so the second is part of its work until
    // the push of the first removes it.
    SyncQueueManager m(kBusiness, f->db());
    Run run;
    QStringList pushed;
    // Written out instead of using answering, because the row of "b" has to go while "a" is still
    // unanswered. That is the moment between listing the items and reaching the second one.
    process(m, run, [&](const QString&, const Json& d, std::function<void(SyncQueueManager::Outcome)> done) {
        pushed << QString::fromStdString(d.value("note", ""));
        dbtest::execRaw(f->db().database().value,
                     "DELETE FROM lan_sync_queue WHERE provisional_id = '" + b.toStdString() + "'");
        QTimer::singleShot(0, [done] { done(SyncQueueManager::Outcome::accepted); });
    });
    QVERIFY(waitUntil([&] { return run.result.has_value(); }));
    // The manager must find the row gone when it comes to it. Pushing from a list read earlier
    // would send an order the till no longer holds.
    QCOMPARE(pushed, QStringList{"a"});
    QCOMPARE(statusOf(f->db(), a), QStringLiteral("synced|"));
}

// Follows the schedule through its life: running while a business is served and the internet is
// there, dropped when the internet goes, started again with a run when it returns, and dropped
// when no business is served.
void TestLanSync::scheduleAndTheInternetsReturn() {
    auto& connectivity = testsupport::FakeConnectivity::instance();
    QVERIFY(connectivity.set(true, false));
    enqueue(f->db(), "order", {{"note", "scheduled"}});
    f->backend.on("POST", "orders/create", orderCreated(90));
    // The scheduler asks for the business through the callback and does not keep a number, so
    // changing this variable changes its answer. It must outlive the scheduler, which holds a
    // reference to it through the lambda.
    std::optional<int64_t> serving = kBusiness;
    app::CloudSyncScheduler scheduler(app::ConnectivityService::instance(), [&] { return serving; });
    QSignalSpy runs(&scheduler, &app::CloudSyncScheduler::runFinished);
    scheduler.setMinute(std::chrono::milliseconds(40));
    scheduler.start();
    QVERIFY(scheduler.isScheduled());
    // A minute is shortened to 40 ms, so the sixty-minute interval becomes 2400 ms and a periodic
    // run could happen inside the test.
    QCOMPARE(scheduler.interval(), std::chrono::milliseconds(40 * 60));
    QVERIFY(waitUntil([&] { return runs.size() >= 1; }));
    QCOMPARE(f->backend.requestsTo("orders/create").size(), 1);

    QVERIFY(connectivity.set(false, false));
    QVERIFY(waitUntil([&] { return !scheduler.isScheduled(); }));
    // Read while the schedule is off, so a run counted after this point comes from the internet's
    // return.
    const int before = int(runs.size());
    QVERIFY(connectivity.set(true, false));
    QVERIFY(waitUntil([&] { return runs.size() > before; }));  // at once, not after the interval
    QVERIFY(scheduler.isScheduled());
    // No business is served any more. The change is not noticed by itself; refresh makes the
    // scheduler ask again and drop its timer.
    serving.reset();
    scheduler.refresh();
    QVERIFY(!scheduler.isScheduled());
}

// A run whose pull heard nothing waits twice as long for the next one, as
// a push that heard nothing does.
void TestLanSync::aSilentPullMakesTheScheduleWait() {
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    // The list is empty and valid but held back, so the run fails for want of an answer and not
    // because of what the answer says.
    f->backend.on("POST", "business_users/list", [](const RecordedRequest&) {
        CannedResponse r = CannedResponse::json(paged(Json::array()));
        r.held = true;
        return r;
    });
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
    app::CloudSyncScheduler scheduler(app::ConnectivityService::instance(), [] { return std::optional<int64_t>(kBusiness); });
    QSignalSpy runs(&scheduler, &app::CloudSyncScheduler::runFinished);
    scheduler.setMinute(std::chrono::milliseconds(40));
    scheduler.start();
    // Kept in a variable so that the time-out is restored and the held answer released before a
    // check can leave the function.
    const bool ran = waitUntil([&] { return runs.size() >= 1; });
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    f->backend.releaseHeld();
    QVERIFY(ran);
    QCOMPARE(runs.first().first().toBool(), false);
    // 40 ms times 60 is 2400 ms, doubled to 4800 ms after one run that heard nothing.
    QCOMPARE(scheduler.interval(), std::chrono::milliseconds(40 * 60 * 2));
}

// A sale waits while the back end is silent; the first successful answer
// of any request afterwards starts the upload. Neither the interval nor the
// retry can fire during the test: only answers start runs.
void TestLanSync::anAnswerStartsTheWaitingUpload() {
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    enqueue(f->db(), "order", {{"note", "waiting"}});
    f->backend.on("POST", "orders/create", [](const RecordedRequest&) {
        CannedResponse r = orderCreated(91);
        r.held = true;  // the back end is silent
        return r;
    });
    f->backend.on("GET", "ping", CannedResponse::json({{"message", "pong"}}));
    app::CloudSyncScheduler scheduler(app::ConnectivityService::instance(), [] { return std::optional<int64_t>(kBusiness); });
    QSignalSpy runs(&scheduler, &app::CloudSyncScheduler::runFinished);
    // With a minute of one hour the interval is sixty hours; the retry and its maximum are an hour
    // each. No timer can end within the test, so a run that happens was started by an answer.
    scheduler.setMinute(std::chrono::hours(1));
    scheduler.setRetryInterval(std::chrono::hours(1));
    scheduler.setMaxRetryDelay(std::chrono::hours(1));
    scheduler.start();
    // Starting finds the queued order and arms the retry, but arming is not running: the count of
    // runs is still 0.
    QVERIFY(scheduler.isArmed());
    QVERIFY(scheduler.nextTryAt().has_value());
    QCOMPARE(runs.size(), 0);

    // Sends a request that has nothing to do with the sync. The flag is shared with the callback
    // because the lambda has returned by the time the answer comes, and a local variable would be
    // gone.
    auto answerSomething = [] {
        auto done = std::make_shared<bool>(false);
        app::ApiService().get("ping", [done](const app::ApiResponse&) { *done = true; });
        return done;
    };
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
    // The ping is answered at once and starts the run, whose order is then held past the 300 ms
    // time-out. The back end thus seems alive for one request and silent for the next.
    const auto first = answerSomething();
    const bool ran = waitUntil([&] { return runs.size() >= 1; });
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    QVERIFY(ran && *first);
    QCOMPARE(runs.first().first().toBool(), false);
    QVERIFY(scheduler.isArmed());  // still owed
    // The delay would double after a silent run, but it already stands at its maximum of one hour
    // and stays there.
    QCOMPARE(scheduler.retryDelay(), std::chrono::milliseconds(std::chrono::hours(1)));

    // The back end answers again: the next answer of anything uploads it.
    f->backend.releaseHeld();
    // The route now answers straight away, yet nothing is sent until some other request has been
    // answered.
    f->backend.on("POST", "orders/create", orderCreated(91));
    answerSomething();
    QVERIFY(waitUntil([&] { return runs.size() >= 2; }));
    QCOMPARE(runs.last().first().toBool(), true);
    QVERIFY(!scheduler.isArmed());
    QCOMPARE(f->db().getPendingLanSyncItemsCount(kBusiness).value, 0);
    // Nothing waits: answers start nothing more.
    answerSomething();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(runs.size(), 2);
}

// While items wait the retry tries on its own, twice as long after each
// run that heard nothing, up to its maximum.
void TestLanSync::theRetryUploadsWhatWaits() {
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    app::CloudSyncScheduler scheduler(app::ConnectivityService::instance(), [] { return std::optional<int64_t>(kBusiness); });
    scheduler.setMinute(std::chrono::hours(1));
    scheduler.setRetryInterval(std::chrono::milliseconds(10));
    scheduler.setMaxRetryDelay(std::chrono::milliseconds(40));
    QSignalSpy runs(&scheduler, &app::CloudSyncScheduler::runFinished);
    scheduler.start();
    // The queue is empty at the start, so there is nothing to retry and the delay stands at its
    // first value.
    QVERIFY(!scheduler.isArmed());
    QCOMPARE(scheduler.retryDelay(), std::chrono::milliseconds(10));

    // A sale queued after the start is found by the next look of the queue.
    enqueue(f->db(), "order", {{"note", "retried"}});
    f->backend.on("POST", "orders/create", orderCreated(92));
    // Writing the row does not tell the scheduler anything. The signal makes it look at the queue,
    // and the next line expects it to be armed as soon as the signal has been delivered.
    Q_EMIT app::SyncService::instance().queueChanged();
    QVERIFY(scheduler.isArmed());
    QVERIFY(waitUntil([&] { return runs.size() >= 1; }));
    QCOMPARE(runs.first().first().toBool(), true);
    // One request and then disarmed: with a retry of 10 ms a scheduler that stayed armed would
    // soon send more runs.
    QCOMPARE(f->backend.requestsTo("orders/create").size(), 1);
    QVERIFY(!scheduler.isArmed());
}

// Two paired tills' orders and one order this till queued while offline:
// the offline upload and a cloud sync together send each one once.
void TestLanSync::noDoubleUpload() {
    // Makes this till the serving one. The role is saved before the interceptor is initialised,
    // since initialize is given only the business and has to find the role in the stored
    // configuration.
    app::LanConfig config = app::LanConfig::defaults(kBusiness);
    config.role = app::LanRole::server;
    QVERIFY(app::LanConfigService::instance().saveConfig(config));
    app::LanApiInterceptor::instance().initialize(kBusiness);
    app::LocalApiService local(kBusiness, f->db());
    QVERIFY(local.createOrder(Json{{"note", "till a"}}, {"lan_client", QString("till-2"), std::nullopt}).ok());
    QVERIFY(local.createOrder(Json{{"note", "till b"}}, {"lan_client", QString("till-3"), std::nullopt}).ok());
    // This till's own order goes into pending_orders alone, without a queue row, so the offline
    // upload has to take it. The two above belong to the cloud sync.
    QVERIFY(f->db().insertPendingOrder(kBusiness, "N-own", Json{{"note", "own"}, {"business_id", kBusiness}}, nullptr,
                                       nullptr, nullptr, false).ok());
    f->backend.on("POST", "orders/create", orderCreated(50));

    // Separate from the shared instances, so this test alone starts the upload. The connectivity
    // object is declared first because the service refers to it and has to be destroyed before it.
    app::ConnectivityService connectivity;
    app::SyncService offline(connectivity);
    std::optional<app::SyncResult> uploaded;
    // Started just before the full sync, without turning the event loop between them, so both are
    // under way at the same time. One after the other, they could not reach for the same order
    // together.
    offline.syncAll([&](const app::SyncResult& r) { uploaded = r; });
    CloudSyncService sync(kBusiness, f->db());
    std::optional<CloudSyncStatus> end;
    sync.performFullSync({}, [&](const CloudSyncStatus& s) { end = s; });
    QVERIFY(waitUntil([&] { return uploaded && end; }));
    // Only "own" counts for the offline upload. If it had also taken the paired tills' copies, the
    // number would be 3 and those orders could be sent twice.
    QCOMPARE(uploaded->ordersSynced, 1);
    QVERIFY2(end->success, qPrintable(end->message));
    QStringList notes;
    for (const auto& r : f->backend.requestsTo("orders/create")) notes << QString::fromStdString(r.json.value("note", ""));
    // Sorted because the two uploads run side by side and the order of arrival is not fixed. A
    // note sent twice would still show as a fourth entry.
    notes.sort();
    QCOMPARE(notes, (QStringList{"own", "till a", "till b"}));

    // Run both again: nothing is sent a second time.
    uploaded.reset();
    end.reset();
    offline.syncAll([&](const app::SyncResult& r) { uploaded = r; });
    sync.performFullSync({}, [&](const CloudSyncStatus& s) { end = s; });
    QVERIFY(waitUntil([&] { return uploaded && end; }));
    QCOMPARE(f->backend.requestsTo("orders/create").size(), 3);
    // The configuration and the interceptor are shared instances that outlive this test, so the
    // role is taken back and the interceptor told again.
    config.role = app::LanRole::none;
    app::LanConfigService::instance().saveConfig(config);
    app::LanApiInterceptor::instance().initialize(kBusiness);
}

// A paired till's sale, taken by the serving till over the network while
// the back end answers: the row arms a run at once (not the periodic one,
// not the retry), and it goes up under the key the paired till sent it
// with. The paired till's own saved copy of the same sale, uploaded first
// or after, makes no second order, and each till's record of it ends.
void TestLanSync::aPairedTillsSaleGoesUpSoonUnderItsKey_data() {
    QTest::addColumn<bool>("ownCopyFirst");
    QTest::newRow("the serving till's copy first") << false;
    QTest::newRow("the paired till's own copy first") << true;
}

void TestLanSync::aPairedTillsSaleGoesUpSoonUnderItsKey() {
    QFETCH(bool, ownCopyFirst);
    const QString key = QStringLiteral("till-9-sale-1");
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    f->backend.on("POST", "orders/create", orderCreated(61));
    app::CloudSyncScheduler scheduler(app::ConnectivityService::instance(), [] { return std::optional<int64_t>(kBusiness); });
    QSignalSpy runs(&scheduler, &app::CloudSyncScheduler::runFinished);
    // All four delays are an hour or more, so nothing runs while the sale is being handed over.
    // The test then shortens the one for new items and leaves the others, which shows which timer
    // the sale had armed.
    scheduler.setMinute(std::chrono::hours(1));
    scheduler.setRetryInterval(std::chrono::hours(1));
    scheduler.setMaxRetryDelay(std::chrono::hours(1));
    scheduler.setNewItemDelay(std::chrono::hours(1));
    scheduler.start();
    QVERIFY(!scheduler.isRunSoon());

    // The paired till's own copy, as its queue keeps a sale whose answer it
    // did not hear: its checkout's key with it.
    const Json sale{{"note", "floor sale"},
                    {"grand_total", 5},
                    {"business_id", kBusiness},
                    {"products", {{{"business_price_id", 41}, {"quantity", 1}, {"price", 5}}}}};
    const auto own = f->db().insertPendingOrder(kBusiness, "N-till-9", sale, nullptr, nullptr, nullptr, false, 5);
    QVERIFY(own.ok());
    // The key is stored with the saved sale, so its upload uses the checkout's key and not one of
    // its own.
    QVERIFY(f->db().setPendingOrderIdempotencyKey(own.value, key));
    // Uploads with a fresh service each time and is true only when the upload has ended with
    // exactly one order synced. A run that finds nothing to send therefore counts as a failure
    // here.
    auto uploadOwnCopy = [&] {
        app::ConnectivityService connectivity;
        app::SyncService offline(connectivity);
        std::optional<app::SyncResult> uploaded;
        offline.syncAll([&](const app::SyncResult& r) { uploaded = r; });
        return waitUntil([&] { return uploaded.has_value(); }) && uploaded->ordersSynced == 1;
    };
    if (ownCopyFirst) QVERIFY(uploadOwnCopy());  // straight to the back end: no shop floor yet

    // The paired till is put on the same database as the serving one, so the sale's records from
    // both sides are found in one place by the checks below.
    testsupport::PairedClientTill till(f->db(), kBusiness);
    QVERIFY(till.connect());
    std::optional<app::ApiResponse> answer;
    app::ApiService::PostOptions options;
    options.idempotencyKey = key;
    app::ApiService().post("orders/create", sale, [&](const app::ApiResponse& r) { answer = r; }, options);
    QVERIFY(waitUntil([&] { return answer.has_value(); }));
    // The answer must come from the serving till and not from the back end; only then has the sale
    // been queued for the scheduler to send.
    QVERIFY2(answer->fromShopFloor() && answer->succeeded(), qPrintable(answer->messageToShow(QString())));
    QVERIFY(scheduler.isRunSoon());
    QCOMPARE(runs.size(), 0);

    scheduler.setNewItemDelay(std::chrono::milliseconds(0));  // the armed run, now
    QVERIFY(waitUntil([&] { return runs.size() >= 1; }));
    QCOMPARE(f->db().getPendingLanSyncItemsCount(kBusiness).value, 0);
    // With the till's own copy sent first there are two requests, that one and the serving till's.
    // Otherwise only the serving till has sent the sale so far.
    QCOMPARE(f->backend.requestsTo("orders/create").size(), ownCopyFirst ? 2 : 1);
    // Through the serving till, which may have let its record go by then:
    // whatever it queues again goes up under the same key.
    if (!ownCopyFirst) QVERIFY(uploadOwnCopy());
    // Waits for two things, since the upload through the serving till can queue the sale there
    // once more: no sale may be left unsent and no run may still be armed.
    QVERIFY(waitUntil([&] { return f->db().countUnsentSales(kBusiness).value == 0 && !scheduler.isRunSoon(); }));
    for (const auto& r : f->backend.requestsTo("orders/create")) {
        QCOMPARE(r.header("Idempotency-Key"), key.toUtf8());
        // The key travels in the header alone. Left in the body as well, it would reach the back
        // end as a field of the order.
        QVERIFY(!r.json.contains("idempotency_key"));
    }
    // However many requests were made, they shared one key, so the back end holds a single order.
    QCOMPARE(f->backend.recordsMade("orders/create"), 1);
    // Counts rows that are unsynced or have no provisional id; zero means that each till's record
    // of the sale has ended and none was left behind.
    QCOMPARE(dbtest::scalar(f->db().database().value,
                            "SELECT COUNT(*) FROM pending_orders WHERE provisional_id IS NULL OR sync_status <> 'synced'"),
             QStringLiteral("0"));
}

// What the back end refused for good is listed with its reason and is not
// counted with what waits; one under way still counts.
void TestLanSync::refusedItemsAreListedAndNotCounted() {
    // Builds up four queue rows: one refused by the back end, one unreadable, one waiting and one
    // under way. The first two belong in the list of refusals, the last two in the pending count.
    app::LocalApiService local(kBusiness, f->db());
    const auto refused = local.createOrder(Json{{"note", "refused"}}, {"lan_client", QString("till-2"), std::nullopt});
    QVERIFY(refused.ok());
    f->backend.on("POST", "orders/create",
                  CannedResponse::json({{"message", "The products field is required."}}, 422));
    CloudSyncService sync(kBusiness, f->db());
    sync.queue().setPause([](std::chrono::milliseconds, std::function<void()> then) { QTimer::singleShot(0, then); });
    std::optional<CloudSyncStatus> end;
    sync.performFullSync({}, [&](const CloudSyncStatus& s) { end = s; });
    QVERIFY(waitUntil([&] { return end.has_value(); }));
    // Added after the full sync has ended, so it fails in a later run of its own and the two
    // refusals have a known order.
    f->db().insertLanSyncQueueItem(kBusiness, "{not json", "order", ProvisionalIdService::generate(kBusiness, "order"));
    SyncQueueManager m(kBusiness, f->db());
    Run run;
    process(m, run, answering([](const QString&, const Json&) { return true; }));
    QVERIFY(waitUntil([&] { return run.result.has_value(); }));

    // Two wait: one of them under way.
    const QString waiting = enqueue(f->db(), "order", {{"note", "a"}});
    enqueue(f->db(), "order", {{"note", "b"}});
    // The state is set by hand because a real run holds it only while a push is out, which would
    // be hard to catch.
    QCOMPARE(dbtest::execRaw(f->db().database().value,
                             "UPDATE lan_sync_queue SET sync_status = 'syncing' WHERE provisional_id = '" +
                                 waiting.toStdString() + "'"),
             QString());
    // Pending and syncing together make 2. An item being sent may still come back to the queue, so
    // it is owed until it is accepted or refused.
    QCOMPARE(sync.getSyncStats()["total_pending"], Json(2));
    const std::vector<app::LanRefusal> listed = sync.refusedItems();
    QCOMPARE(listed.size(), size_t(2));
    // The row that failed later stands first, ahead of the order from the earlier sync.
    QCOMPARE(listed[0].reason, QStringLiteral("the entity data is not a JSON object"));
    // The number comes from the answer to createOrder, so the list names the order by the number
    // the till was given and not by its provisional id.
    const QString number = QString::fromStdString(refused.value["data"].value("local_order_number", ""));
    QCOMPARE(listed[1].what, QStringLiteral("Order ") + number);
    QCOMPARE(listed[1].reason, QStringLiteral("Failed after 3 attempts: The products field is required."));
}

TAVU_TEST_GUILESS_MAIN(TestLanSync)

}  // namespace test_lan_sync

#include "test_lan_sync.moc"
