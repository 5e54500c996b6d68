// Work waiting for upload: pending orders (shape, attempts, statuses) and held
// receipts (both row forms).

#include "db_test_util.h"
#include "support/qtest_kit.h"

namespace test_database_queue {

using namespace dbtest;

namespace {

// Non-string values become the marker "<null>", the same text the SQL checks below compare against
// for a NULL column. The type test comes first because get<std::string>() throws on a value of
// another type.
QString text(const Json& v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString("<null>"); }

}  // namespace

// Each slot opens an OpenDatabase of its own, so no slot relies on rows another one left and they
// can run singly or in another order.
class TestDatabaseQueue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pendingOrderShape_data();
    void pendingOrderShape();
    void attemptsAndStatuses();
    void pendingListsAreOldestFirst();
    void orderByProvisionalId();
    void heldReceiptRowForms();
    void markingReceiptsSynced();
    void uploadClaimsAndOwners();
    void aSaleSentAnewTakesItsQueuedCopy();
};

// The two rows drive the same body once with all customer arguments filled and once with all of
// them null, so the presence checks in the test run in both directions.
void TestDatabaseQueue::pendingOrderShape_data() {
    QTest::addColumn<bool>("withCustomers");
    QTest::newRow("customers and wallet sale") << true;
    QTest::newRow("no customers") << false;
}

void TestDatabaseQueue::pendingOrderShape() {
    QFETCH(bool, withCustomers);
    OpenDatabase t;
    QVERIFY(t.open());
    // The body carries a sync_status of its own on purpose: it collides with a key the queue adds
    // on reading, and the test settles which of the two wins.
    const Json body = {{"items", Json::array({Json{{"business_price_id", 5}}})}, {"sync_status", "from body"},
                       {"discount", 2.5}};
    // A default Json is null and means that nothing was given. Such an argument has to vanish from
    // the order read back, not turn up as a key with a null value.
    const Json ids = withCustomers ? Json::array({3, 4}) : Json();
    const Json snapshot = withCustomers ? Json::array({Json{{"id", 3}, {"name", "Anna"}}}) : Json();
    const Json wallets = withCustomers ? Json{{"3", 40.0}} : Json();
    auto id = t.db().insertPendingOrder(7, "L-1", body, ids, snapshot, wallets, withCustomers);
    QVERIFY2(id.ok(), qPrintable(id.error));

    auto orders = t.db().getPendingOrders();
    QVERIFY(orders.ok());
    QCOMPARE(orders.value.size(), size_t(1));
    const Json& o = orders.value[0];
    QCOMPARE(o["local_id"], Json(id.value));
    QCOMPARE(o["local_order_number"], Json("L-1"));
    QCOMPARE(o["sync_status"], Json("pending"));  // the queue's value replaces the body's
    QCOMPARE(o["sync_attempts"], Json(0));
    QVERIFY(o["error_message"].is_null());
    // The stamp is the test clock's starting time. The clock has not ticked before the insert, so
    // the text can be compared exactly.
    QCOMPARE(o["created_at"], Json("2024-05-01T09:00:00.000"));
    QCOMPARE(o["discount"], Json(2.5));
    QCOMPARE(o["items"], body["items"]);
    // This flag is present in both rows, as a real boolean, unlike the three customer keys that
    // follow, which exist only when they were given.
    QCOMPARE(o["force_wallet_deduction"], Json(withCustomers));
    QCOMPARE(o.contains("customer_ids"), withCustomers);
    QCOMPARE(o.contains("customer_snapshot"), withCustomers);
    QCOMPARE(o.contains("wallet_snapshot"), withCustomers);
    if (withCustomers) {
        QCOMPARE(o["customer_ids"], ids);
        QCOMPARE(o["customer_snapshot"], snapshot);
        QCOMPARE(o["wallet_snapshot"], wallets);
    } else {
        // A null argument is stored as SQL NULL. The JSON text "null" would come back as the
        // string null and fail this comparison.
        QCOMPARE(scalar(t.raw(), "SELECT customer_ids_json FROM pending_orders"), QString("<null>"));
    }

    // The same local order number again is refused.
    QVERIFY(!t.db().insertPendingOrder(7, "L-1", body, ids, snapshot, wallets, false).ok());
}

// Walks one row through a series of status changes and checks after each what the queue lists,
// counts and stores. The steps build on one another, so their order matters: attempts and messages
// carry over from the step before.
void TestDatabaseQueue::attemptsAndStatuses() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    const int64_t id = db.insertPendingOrder(7, "L-1", Json::object(), Json(), Json(), Json(), false).value;
    // Returns a null Json when nothing is listed, since front() on an empty list is undefined. A
    // "syncing" row is not listed, so this reads the row only while it waits.
    auto row = [&] {
        auto orders = db.getPendingOrders().value;
        return orders.empty() ? Json() : orders.front();
    };
    // One status change and the state expected after it: listed says whether the pending count
    // includes the row, attempts is the running total, and a null storedMessage stands for SQL
    // NULL in the column.
    struct Step {
        const char* status;
        std::optional<QString> message;
        bool listed;
        int attempts;
        const char* storedMessage;
    };
    // Only "failed" raises the count: the attempts run 0, 1, 1, 2, 2, 3, 3 over the seven steps. A
    // missing message means different things by status: "syncing" keeps the old text, "failed"
    // clears it.
    const Step steps[] = {
        {"syncing", std::nullopt, false, 0, nullptr},  // a run under way: neither listed nor counted
        {"failed", QString("E1"), true, 1, "E1"},
        {"syncing", std::nullopt, false, 1, "E1"},
        {"failed", QString("E2"), true, 2, "E2"},
        {"syncing", std::nullopt, false, 2, "E2"},  // the last failure's text stays
        {"failed", std::nullopt, true, 3, nullptr},  // a failure without text leaves none
        {"pending", QString("retry later"), true, 3, "retry later"},
    };
    for (const Step& s : steps) {
        // Moves the clock before each change, so that the last_sync_attempt check below cannot
        // pass on a stamp left by the previous step.
        t.tick();
        QVERIFY(db.updatePendingOrderStatus(id, s.status, s.message).ok());
        QCOMPARE(db.getPendingOrdersCount().value, s.listed ? 1 : 0);
        QCOMPARE(scalar(t.raw(), "SELECT sync_attempts FROM pending_orders").toInt(), s.attempts);
        QCOMPARE(scalar(t.raw(), "SELECT error_message FROM pending_orders"),
                 s.storedMessage ? QString(s.storedMessage) : QString("<null>"));
        QCOMPARE(scalar(t.raw(), "SELECT last_sync_attempt FROM pending_orders"),
                 t.clock.toString("yyyy-MM-dd'T'HH:mm:ss.zzz"));
        if (s.listed) QCOMPARE(row()["sync_status"], Json(s.status));
    }

    // A row a dead process left "syncing" comes back to the queue.
    QVERIFY(db.updatePendingOrderStatus(id, "syncing").ok());
    // The result is the number of rows put back. The reset is not an attempt: the count of 3
    // reached above neither grows nor starts again.
    QCOMPARE(db.resetSyncingPendingOrders().value, 1);
    QCOMPARE(row()["sync_status"], Json("pending"));
    QCOMPARE(row()["sync_attempts"], Json(3));

    QVERIFY(db.deletePendingOrder(id).ok());
    QCOMPARE(db.getPendingOrdersCount().value, 0);
}

void TestDatabaseQueue::pendingListsAreOldestFirst() {
    OpenDatabase t;
    QVERIFY(t.open());
    const char* numbers[] = {"A", "B", "C", "D"};
    // A and C belong to business 2, B and D to business 1. Interleaving them shows that the filter
    // by business keeps the order by age.
    const int64_t businesses[] = {2, 1, 2, 1};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(t.db().insertPendingOrder(businesses[i], numbers[i], Json::object(), Json(), Json(), Json(), false).ok());
        // The tick after each insert gives A to D four different stamps. The one after D also
        // moves the clock on, so E and F share a single stamp later than all of those.
        t.tick();
    }
    // Equal stamps keep the order of insertion.
    QVERIFY(t.db().insertPendingOrder(1, "E", Json::object(), Json(), Json(), Json(), false).ok());
    QVERIFY(t.db().insertPendingOrder(1, "F", Json::object(), Json(), Json(), Json(), false).ok());
    auto numbersOf = [](const JsonList& orders) {
        QStringList out;
        for (const auto& o : orders) out << text(o["local_order_number"]);
        return out;
    };
    QCOMPARE(numbersOf(t.db().getPendingOrders().value), (QStringList{"A", "B", "C", "D", "E", "F"}));
    QCOMPARE(numbersOf(t.db().getPendingOrdersForBusiness(1).value), (QStringList{"B", "D", "E", "F"}));
}

void TestDatabaseQueue::orderByProvisionalId() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto id = t.db().insertPendingOrderWithProvisionalId(7, "L-9", Json{{"total", 3}}, "prov-9", "lan_client",
                                                         QString("client-1"));
    QVERIFY2(id.ok(), qPrintable(id.error));
    // The row is set to "failed" before the lookup, which shows that a search by provisional id
    // also finds an order that has an upload attempt behind it.
    QVERIFY(t.db().updatePendingOrderStatus(id.value, "failed", QString("offline")).ok());
    auto found = t.db().getPendingOrderByProvisionalId("prov-9");
    // Success and a hit are separate answers: ok() tells that the query ran, value whether a row
    // matched. The unknown id at the end leaves value empty.
    QVERIFY(found.ok() && found.value);
    const Json& o = *found.value;
    QCOMPARE(o["total"], Json(3));
    QCOMPARE(o["local_id"], Json(id.value));
    QCOMPARE(o["provisional_id"], Json("prov-9"));
    QCOMPARE(o["local_order_number"], Json("L-9"));
    QCOMPARE(o["sync_status"], Json("failed"));
    QCOMPARE(o["source_type"], Json("lan_client"));
    QCOMPARE(scalar(t.raw(), "SELECT client_device_id FROM pending_orders"), QString("client-1"));
    QVERIFY(!t.db().getPendingOrderByProvisionalId("prov-x").value);
}

void TestDatabaseQueue::heldReceiptRowForms() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    // Stored as already synced with server id 500, so this receipt must appear in the member's
    // list and stay out of the unsynced one.
    const int64_t older = db.insertHeldReceipt(7, 70, true, Json{{"note", "older"}, {"id", 500}}, 500).value;
    t.tick();
    const int64_t newer = db.insertHeldReceipt(7, 70, false, Json{{"note", "newer"}}, std::nullopt).value;
    t.tick();
    const int64_t other = db.insertHeldReceiptWithProvisionalId(8, 80, "prov-1", Json{{"note", "client"}}).value;

    // A member's list: newest first, synced or not.
    auto mine = db.getHeldReceipts(7, 70);
    QVERIFY(mine.ok());
    QCOMPARE(mine.value.size(), size_t(2));
    QCOMPARE(mine.value[0]["note"], Json("newer"));
    QCOMPARE(mine.value[0]["local_id"], Json(newer));
    QCOMPARE(mine.value[0]["is_synced"], Json(false));
    QCOMPARE(mine.value[0]["created_at"], Json("2024-05-01T09:00:01.000"));
    QCOMPARE(mine.value[1]["local_id"], Json(older));
    QCOMPARE(mine.value[1]["is_synced"], Json(true));
    // The two lists return different row forms. This one has is_synced and created_at but no owner
    // ids, as the caller named the owner; the unsynced list has the ids and lacks those two.
    QVERIFY(!mine.value[0].contains("business_id"));

    // The unsynced list: every business, with the owner's ids.
    auto unsynced = db.getUnsyncedHeldReceipts();
    QVERIFY(unsynced.ok());
    // Of three receipts the older one drops out as synced. What remains is "newer", then the
    // client's receipt, which is one tick younger and so sits at index 1.
    QCOMPARE(unsynced.value.size(), size_t(2));
    const Json& client = unsynced.value[1];
    QCOMPARE(client["note"], Json("client"));
    QCOMPARE(client["local_id"], Json(other));
    QCOMPARE(client["business_id"], Json(8));
    QCOMPARE(client["business_user_id"], Json(80));
    QVERIFY(!client.contains("is_synced"));
    QVERIFY(!client.contains("created_at"));

    // A receipt inserted as synced gets its synced_at in the insert itself, from the same clock
    // reading. An unsynced one keeps NULL there until it is marked.
    QCOMPARE(scalar(t.raw(), "SELECT synced_at FROM held_receipts WHERE id = " + std::to_string(older)),
             QString("2024-05-01T09:00:00.000"));
    QCOMPARE(scalar(t.raw(), "SELECT synced_at FROM held_receipts WHERE id = " + std::to_string(newer)),
             QString("<null>"));

    QVERIFY(db.deleteHeldReceiptByProvisionalId("prov-1").ok());
    QVERIFY(db.deleteHeldReceipt(older).ok());
    QCOMPARE(count(t.raw(), "held_receipts"), 1);
}

void TestDatabaseQueue::markingReceiptsSynced() {
    OpenDatabase t;
    QVERIFY(t.open());
    // An unsynced receipt may already have a server id, as 41 here. The second has none, which
    // gives marking both cases: keep an id and fill one in.
    const int64_t a = t.db().insertHeldReceipt(7, 70, false, Json::object(), 41).value;
    const int64_t b = t.db().insertHeldReceipt(7, 70, false, Json::object(), std::nullopt).value;
    t.tick();
    QVERIFY(t.db().markHeldReceiptSynced(a, std::nullopt).ok());  // keeps the server id it had
    QVERIFY(t.db().markHeldReceiptSynced(b, 42).ok());
    QCOMPARE(column(t.raw(), "SELECT server_id FROM held_receipts ORDER BY id"), (QStringList{"41", "42"}));
    // The tick after the inserts separates the two times: 09:00:01 is the moment of marking, while
    // the inserts happened at 09:00:00.
    QCOMPARE(column(t.raw(), "SELECT synced_at FROM held_receipts ORDER BY id"),
             (QStringList{"2024-05-01T09:00:01.000", "2024-05-01T09:00:01.000"}));
    QVERIFY(t.db().getUnsyncedHeldReceipts().value.empty());
}

void TestDatabaseQueue::uploadClaimsAndOwners() {
    OpenDatabase t;
    QVERIFY(t.open());
    DatabaseHelper& db = t.db();
    constexpr int64_t me = 5, other = 6;
    constexpr int limit = 10;
    // Ticks before each insert, so rows come back in the order of the calls. Without an owner the
    // row belongs to no account.
    auto order = [&](const char* number, std::optional<int64_t> owner) {
        t.tick();
        return db.insertPendingOrder(7, number, Json{{"note", number}}, nullptr, nullptr, nullptr, false, owner).value;
    };
    const int64_t mine = order("L-1", me), nobodys = order("L-2", std::nullopt), theirs = order("L-3", other);
    // The array '[1,2]' is valid JSON but no object, so the row cannot be turned into an order. It
    // still has owner 5 and would otherwise be uploadable.
    const int64_t broken = order("L-4", me);
    QCOMPARE(execRaw(t.raw(), "UPDATE pending_orders SET order_data = '[1,2]' WHERE id = " + std::to_string(broken)),
             QString());

    // My sign-in uploads my rows and ownerless ones; a bad row comes apart.
    auto uploadable = db.getUploadablePendingOrders(me);
    QVERIFY2(uploadable.ok(), qPrintable(uploadable.error));
    // Of the four rows L-3 belongs to account 6 and L-4 is unreadable, which leaves L-1 and L-2.
    // The bad row does not make the whole read fail.
    QCOMPARE(uploadable.value.rows.size(), size_t(2));
    QCOMPARE(uploadable.value.rows[0]["local_id"], Json(mine));
    QCOMPARE(uploadable.value.rows[1]["local_id"], Json(nobodys));
    QCOMPARE(uploadable.value.unreadable.size(), size_t(1));
    QCOMPARE(uploadable.value.unreadable[0].localId, broken);
    QVERIFY(!uploadable.value.unreadable[0].reason.isEmpty());

    // A claim changes exactly one row, once; never another account's.
    QVERIFY(db.claimPendingOrder(mine, me, limit).value);
    // A claim that changes no row is a false value, not an error. This is how a second uploader
    // learns that the order is already taken.
    QVERIFY(!db.claimPendingOrder(mine, me, limit).value);
    QVERIFY(!db.claimPendingOrder(theirs, me, limit).value);
    QVERIFY(db.claimPendingOrder(theirs, other, limit).value);
    QVERIFY(db.deletePendingOrder(nobodys).ok());
    QVERIFY(!db.claimPendingOrder(nobodys, me, limit).value);  // gone since the read
    // Traced: mine is being sent, the ownerless order is deleted and theirs belongs to account 6.
    // Only the unreadable row is left for me.
    QCOMPARE(db.countUploadablePendingOrders(me, limit).value, int64_t(1));  // the bad row, still pending

    // Marking a row unreadable with the limit uses up its attempts, so it leaves the uploadable
    // count and can no longer be claimed. Otherwise each run would meet it again.
    QVERIFY(db.markPendingOrderUnreadable(broken, "not an object", limit).ok());
    QCOMPARE(db.countUploadablePendingOrders(me, limit).value, int64_t(0));
    QVERIFY(!db.claimPendingOrder(broken, me, limit).value);  // no attempts left
    // Mine and theirs were both claimed above. The reset takes no owner and puts back the rows of
    // every account.
    QCOMPARE(db.resetSyncingPendingOrders().value, int64_t(2));

    // Held receipts: the same claim, and a recall in between wins.
    const int64_t held = db.insertHeldReceipt(7, 70, false, Json{{"note", "t1"}}, std::nullopt, me).value;
    const int64_t recalled = db.insertHeldReceipt(7, 70, false, Json{{"note", "t2"}}, std::nullopt, me).value;
    const int64_t elsewhere = db.insertHeldReceipt(7, 71, false, Json{{"note", "t3"}}, std::nullopt, other).value;
    QCOMPARE(db.getUploadableHeldReceipts(me).value.rows.size(), size_t(2));
    QVERIFY(db.claimHeldReceipt(held, me).value);
    QVERIFY(!db.claimHeldReceipt(held, me).value);
    QVERIFY(!db.claimHeldReceipt(elsewhere, me).value);
    QVERIFY(db.claimHeldReceipt(recalled, me).value);
    QVERIFY(db.deleteHeldReceipt(recalled).ok());
    // The receipt was deleted after its claim, so marking finds no row and reports false. The
    // caller can tell from this that the upload finished for a receipt that had been recalled.
    QVERIFY(!db.markClaimedHeldReceiptSynced(recalled, 9).value);
    QVERIFY(db.markClaimedHeldReceiptSynced(held, 9).value);
    QCOMPARE(db.getUploadableHeldReceipts(me).value.rows.size(), size_t(0));

    // The first three counts cover all accounts; the last two hold the part owned by someone other
    // than the given user. With no user given, mine, theirs and the bad row all count as owned by
    // others, hence 3.
    const auto counts = db.getQueueCounts(me);
    QVERIFY(counts.ok());
    QCOMPARE(counts.value.pendingOrders, int64_t(2));  // mine and theirs, back from "syncing"
    QCOMPARE(counts.value.failedOrders, int64_t(1));   // the bad row, still counted
    QCOMPARE(counts.value.unsyncedReceipts, int64_t(1));
    QCOMPARE(counts.value.ordersOfOtherAccounts, int64_t(1));
    QCOMPARE(counts.value.receiptsOfOtherAccounts, int64_t(1));
    QCOMPARE(db.getQueueCounts(std::nullopt).value.ordersOfOtherAccounts, int64_t(3));  // every owned one
}

TAVU_TEST_GUILESS_MAIN(TestDatabaseQueue)
// A sale's payment sent anew under another key: the earlier attempt's copy
// still waiting in the queue goes with its record, so its upload makes no
// second order. The same key sent again, another sale's copy, a copy on its
// way and one the record no longer holds ("Save on this computer") stay.
void TestDatabaseQueue::aSaleSentAnewTakesItsQueuedCopy() {
    OpenDatabase t;
    QVERIFY(t.open());
    DatabaseHelper& db = t.db();
    const Json body = {{"items", Json::array({Json{{"business_price_id", 5}}})}};
    // The local order number is the key behind "L-", so keysWaiting can get the key back by
    // cutting two characters. The sale id is what links a queued copy to its payment record.
    auto queue = [&](const QString& key, const QString& sale, bool onItsWay = false) {
        auto id = db.insertPendingOrder(7, "L-" + key, body, nullptr, nullptr, nullptr, false, std::nullopt, key,
                                        onItsWay, sale);
        QVERIFY2(id.ok(), qPrintable(id.error));
    };
    // The subject "sale:" plus the sale id names the sale; route, body and amount are the same
    // throughout. Only subject and key differ between calls, so they alone decide what happens to
    // the queue.
    auto record = [&](const QString& subject, const QString& key) {
        const Json row = {{"business_id", 7}, {"subject", subject.toStdString()}, {"route", "orders/create"},
                          {"body_json", body.dump()}, {"action_digest", "d"}, {"idempotency_key", key.toStdString()},
                          {"amount", 1500}, {"currency", "UGX"}, {"method", "cash"}, {"payment_id", nullptr}};
        const DbStatus s = db.putUnsettledPayment(row);
        QVERIFY2(s.ok(), qPrintable(s.error));
    };
    // Sorted, so the comparisons state which copies remain and do not depend on the order in which
    // the queue lists them.
    auto keysWaiting = [&] {
        QStringList keys;
        for (const Json& o : db.getPendingOrders().value) keys << text(o["local_order_number"]).mid(2);
        keys.sort();
        return keys;
    };
    queue("k1", "s-1");
    record("sale:s-1", "k1");
    queue("k9", "s-9");
    record("sale:s-9", "k9");
    queue("k5", "s-5");  // saved here: its record ended, the queue holds it
    queue("k7", "s-7", true);
    record("sale:s-7", "k7");

    record("sale:s-1", "k1");  // the same attempt again
    QCOMPARE(keysWaiting(), QStringList({"k1", "k5", "k7", "k9"}));
    // The record of s-1 still holds k1 when k2 arrives, so the queued k1 goes. The record of s-7
    // changes from k7 to k8 in the same way, but its copy was queued as on its way and stays.
    record("sale:s-1", "k2");  // sent anew
    record("sale:s-7", "k8");
    QCOMPARE(keysWaiting(), QStringList({"k5", "k7", "k9"}));
    // No record of s-5 exists that names k5, so there is no earlier attempt to replace and the
    // saved copy is left alone.
    record("sale:s-5", "k6");
    QCOMPARE(keysWaiting(), QStringList({"k5", "k7", "k9"}));
}

}  // namespace test_database_queue

#include "test_database_queue.moc"
