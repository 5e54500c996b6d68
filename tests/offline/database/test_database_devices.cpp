// The local-network tables, desk-mode settings and operators, this terminal's
// identity with its protected token, and stock take.

#include "db_test_util.h"

#include "services_and_utils/support/secret_box.h"
#include "support/qtest_kit.h"

#include <QFile>

namespace test_database_devices {

using namespace dbtest;

namespace {

// A file that cannot be opened gives the same empty result as an empty one. A check that some text
// is absent therefore proves little by itself, and the caller first looks for a text that must be
// there.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns -1 for null and for anything that is not an integer, so a wrong type shows up as a
// failed comparison and not as an exception from the JSON library.
int64_t intOf(const Json& v) { return v.is_number_integer() ? v.get<int64_t>() : -1; }

}  // namespace

// Expected times are exact because the stamps come from the test clock of OpenDatabase: it stands
// at 09:00:00.000 when a test starts and moves only by tick(), one second unless told otherwise.
// An extra tick put into a test shifts all later stamps.
class TestDatabaseDevices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lanSyncQueue();
    void provisionalMappings();
    void provisionalRewrites();
    void connectedClients();
    void desktopConfigIsOneRow();
    void columnMapsOnlyNameColumns();
    void posOperators();
    void deviceIdentityLifecycle();
    void accessTokenNeverClearInTheFile();
    void stockTakeProducts();
    void stockTakeCounts();
};

// Puts four entries in the queue over two businesses and two entity types, then fails one and
// marks another as synced, so the filters by business, type and status each have a row to leave
// out.
void TestDatabaseDevices::lanSyncQueue() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    const int64_t a = db.insertLanSyncQueueItem(1, R"({"x":1})", "order", "p-1", QString("dev-1")).value;
    t.tick();
    const int64_t b = db.insertLanSyncQueueItem(1, "{}", "order", "p-2").value;
    QVERIFY(db.insertLanSyncQueueItem(1, "{}", "payment", "p-3").ok());
    QVERIFY(db.insertLanSyncQueueItem(2, "{}", "order", "p-4").ok());

    // Called with the id alone, this records a failure: the status becomes "failed" and the
    // message is the default text compared below.
    QVERIFY(db.updateLanSyncItemStatus(a).ok());
    QVERIFY(db.markLanSyncItemSynced(b).ok());
    auto items = db.getPendingLanSyncItems(1, "order");
    QVERIFY(items.ok());
    QCOMPARE(items.value.size(), size_t(1));  // the failed one is offered again; the synced one is not
    QCOMPARE(items.value[0]["sync_status"], Json("failed"));
    QCOMPARE(items.value[0]["error_message"], Json("Failed after 3 attempts"));
    // The payload comes back as the text that was stored, so it is compared with a JSON string and
    // not with an object.
    QCOMPARE(items.value[0]["entity_data"], Json(R"({"x":1})"));
    QCOMPARE(items.value[0]["client_device_id"], Json("dev-1"));
    // The failed order and the payment make 2 for business 1. Without a business the count also
    // takes in the order of business 2 and gives 3. The synced entry is in neither.
    QCOMPARE(db.getPendingLanSyncItemsCount(1).value, 2);
    QCOMPARE(db.getPendingLanSyncItemsCount().value, 3);
    // Read with raw SQL because a synced entry no longer appears among the pending ones. The stamp
    // is one tick after the start.
    QCOMPARE(scalar(t.raw(), "SELECT synced_at FROM lan_sync_queue WHERE id = " + std::to_string(b)),
             QString("2024-05-01T09:00:01.000"));
}

void TestDatabaseDevices::provisionalMappings() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    QVERIFY(db.insertProvisionalIdMapping(1, "order", "p-1").value > 0);
    // A provisional id is unique across businesses and types. The second insert reports 0 and no
    // error, so the caller has to look at the value to learn that nothing was added.
    QCOMPARE(db.insertProvisionalIdMapping(2, "payment", "p-1").value, 0);  // the first row stays
    QCOMPARE((*db.getProvisionalIdMapping("p-1").value)["entity_type"], Json("order"));
    // A mapping that is not resolved yet and an id that was never stored look the same here: both
    // give no server id.
    QVERIFY(!db.getServerIdForProvisional("p-1").value);
    QVERIFY(!db.getServerIdForProvisional("p-x").value);

    // Resolving an unknown id succeeds without adding a row, which the count of 1 at the end
    // confirms. Success therefore does not tell the caller that a mapping existed.
    QVERIFY(db.resolveProvisionalId("p-x", 5).ok());  // no such row: nothing changes
    QVERIFY(db.resolveProvisionalId("p-1", 900).ok());
    QCOMPARE(db.getServerIdForProvisional("p-1").value.value_or(0), 900);
    QCOMPARE((*db.getProvisionalIdMapping("p-1").value)["resolved_at"], Json("2024-05-01T09:00:00.000"));
    QCOMPARE(db.getAllProvisionalIdMappings(1).value.size(), size_t(1));
    QCOMPARE(count(t.raw(), "provisional_id_mappings"), 1);
}

// Swaps provisional ids for server ids inside stored JSON. Next to each row that must change
// stands one with the same content that must not: an order already synced, one of another business
// and a queue entry of another type.
void TestDatabaseDevices::provisionalRewrites() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    // Items 0 and 2 share the provisional price "pp", while item 1 already has a real id. A
    // rewrite must reach both of the first kind and leave the 4 of the other alone.
    const Json items = Json::array({Json{{"provisional_business_price_id", "pp"}, {"qty", 1}},
                                    Json{{"business_price_id", 4}}, Json{{"provisional_business_price_id", "pp"}}});
    const Json order = {{"items", items}, {"provisional_business_user_id", "pu"}};
    QVERIFY(db.insertPendingOrderWithProvisionalId(1, "L-1", order, "po", "local").ok());
    const int64_t done = db.insertPendingOrderWithProvisionalId(1, "L-2", order, "po2", "local").value;
    // Set by raw SQL, so that the order differs from the first one in its status alone.
    QCOMPARE(execRaw(t.raw(), "UPDATE pending_orders SET sync_status = 'synced' WHERE id = " + std::to_string(done)),
             QString());
    QVERIFY(db.insertPendingOrderWithProvisionalId(2, "L-3", order, "po3", "local").ok());  // another business
    // An order without an items array must be passed over, and must not make the whole rewrite
    // fail.
    QVERIFY(db.insertPendingOrder(1, "L-4", Json{{"note", "no items"}}, Json(), Json(), Json(), false).ok());
    const Json payment = {{"provisional_order_id", "po"}, {"provisional_business_user_id", "pu"}};
    QVERIFY(db.insertLanSyncQueueItem(1, QString::fromStdString(payment.dump()), "payment", "pay-1").ok());
    // The same payload as the payment above, but queued as an "order". The payment rewrites have
    // to choose by entity type and not by the keys they find.
    QVERIFY(db.insertLanSyncQueueItem(1, QString::fromStdString(payment.dump()), "order", "ord-1").ok());

    // Joins the raw text of all orders and queue entries. Calls with an unknown id must leave it
    // the same to the letter, so even storing the same JSON again in another layout would show.
    const QString before = column(t.raw(), "SELECT order_data FROM pending_orders ORDER BY id").join("|") +
                           column(t.raw(), "SELECT entity_data FROM lan_sync_queue ORDER BY id").join("|");
    QCOMPARE(db.updateProvisionalBusinessPriceInOrderItems(1, "unknown", 1).value, 0);
    QCOMPARE(db.updateProvisionalOrderInPayments(1, "unknown", 1).value, 0);
    QCOMPARE(column(t.raw(), "SELECT order_data FROM pending_orders ORDER BY id").join("|") +
                 column(t.raw(), "SELECT entity_data FROM lan_sync_queue ORDER BY id").join("|"),
             before);

    // The result counts rows, not places changed: the first order has two matching items and still
    // counts once. The synced order and the one of business 2 hold "pp" as well and are not
    // counted.
    QCOMPARE(db.updateProvisionalBusinessPriceInOrderItems(1, "pp", 55).value, 1);  // one row, both items
    QCOMPARE(db.updateProvisionalBusinessUserInOrders(1, "pu", 66).value, 1);
    QCOMPARE(db.updateProvisionalOrderInPayments(1, "po", 77).value, 1);
    QCOMPARE(db.updateProvisionalBusinessUserInPayments(1, "pu", 66).value, 1);

    const Json rewritten = *db.getPendingOrderByProvisionalId("po").value;
    QCOMPARE(rewritten["items"][0]["business_price_id"], Json(55));
    QCOMPARE(rewritten["items"][0]["provisional_business_price_id"], Json("pp"));  // the provisional key stays
    // This item never had a provisional key, so its own price id stays.
    QCOMPARE(rewritten["items"][1]["business_price_id"], Json(4));
    QCOMPARE(rewritten["items"][2]["business_price_id"], Json(55));
    QCOMPARE(rewritten["business_user_id"], Json(66));
    // The synced order must have gained no price id, and the order of the other business no
    // customer id, although both carried the same provisional ones.
    QVERIFY(!(*db.getPendingOrderByProvisionalId("po2").value)["items"][0].contains("business_price_id"));
    QVERIFY(!(*db.getPendingOrderByProvisionalId("po3").value).contains("business_user_id"));

    // The payment is read from the table as text and parsed here. Two separate calls changed it,
    // so finding both ids shows that the second did not undo the first.
    const Json paid = Json::parse(scalar(t.raw(), "SELECT entity_data FROM lan_sync_queue WHERE provisional_id = 'pay-1'")
                                      .toStdString());
    QCOMPARE(paid["order_id"], Json(77));
    QCOMPARE(paid["business_user_id"], Json(66));
    QVERIFY(!Json::parse(scalar(t.raw(), "SELECT entity_data FROM lan_sync_queue WHERE provisional_id = 'ord-1'")
                             .toStdString())
                 .contains("order_id"));
}

void TestDatabaseDevices::connectedClients() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    QVERIFY(db.upsertConnectedClient("dev-1", "10.0.0.2", QString("Till 2"), QString("linux")).ok());
    QVERIFY(db.updateClientLastSync("dev-1").ok());
    // Kept to show later that the second upsert changed the row in place. Deleting it and
    // inserting it again could give it a new id and would lose the values that were not sent.
    const QString id = scalar(t.raw(), "SELECT id FROM connected_clients");
    t.tick();
    // Name and platform are left out this time and must keep their old values, as must the time of
    // the last sync. Only the address and the time last seen move on.
    QVERIFY(db.upsertConnectedClient("dev-1", "10.0.0.3").ok());  // a request: only id and address
    auto clients = db.getConnectedClients();
    QCOMPARE(clients.value.size(), size_t(1));
    const Json& c = clients.value[0];
    QCOMPARE(QString::number(intOf(c["id"])), id);
    QCOMPARE(c["ip_address"], Json("10.0.0.3"));
    QCOMPARE(c["device_name"], Json("Till 2"));
    QCOMPARE(c["platform"], Json("linux"));
    QCOMPARE(c["last_sync"], Json("2024-05-01T09:00:00.000"));
    QCOMPARE(c["last_seen"], Json("2024-05-01T09:00:01.000"));

    // Seen 29 and 31 minutes before the sweep, and never.
    QVERIFY(db.upsertConnectedClient("old", "10.0.0.4").ok());
    // Two minutes here and 29 below put "dev-1" and "old" 31 minutes before the sweep and "recent"
    // 29, so the limit has to lie between the two. Changing either tick moves the clients against
    // it.
    t.tick(2 * 60 * 1000);
    QVERIFY(db.upsertConnectedClient("recent", "10.0.0.5").ok());
    // Inserted with the device id alone, so the time last seen is null. Such a client must survive
    // the sweep, since there is no time to compare.
    QCOMPARE(execRaw(t.raw(), "INSERT INTO connected_clients (device_id) VALUES ('never')"), QString());
    QCOMPARE(db.getConnectedClientsCount().value, 4);
    t.tick(29 * 60 * 1000);
    QCOMPARE(db.removeStaleClients().value, 2);  // dev-1 and old
    QCOMPARE(column(t.raw(), "SELECT device_id FROM connected_clients ORDER BY device_id"),
             (QStringList{"never", "recent"}));
    QCOMPARE(db.getConnectedClients().value.front()["device_id"], Json("recent"));  // newest first
}

// Saves the settings twice and expects one row: the second save changes the first row in place,
// keeps its creation time and moves only the time of the update.
void TestDatabaseDevices::desktopConfigIsOneRow() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    QVERIFY(!db.getDesktopConfig().value);
    // The id of 99 stands for one that came along with the map. The saved row must not take it,
    // and the second save, which carries it too, must still find the existing row.
    const Json settings = {{"id", 99}, {"desktop_mode", "pos"}, {"pos_manager_user_id", 5}, {"pos_business_id", 7},
                           {"auto_lock_timeout_seconds", 600}};
    auto first = db.saveDesktopConfig(settings);
    QVERIFY2(first.ok(), qPrintable(first.error));
    QVERIFY(first.value != 99);
    t.tick();
    Json changed = settings;
    changed["desktop_mode"] = "kiosk";
    QCOMPARE(db.saveDesktopConfig(changed).value, first.value);
    QCOMPARE(count(t.raw(), "desktop_config"), 1);
    const Json row = *db.getDesktopConfig().value;
    QCOMPARE(row["desktop_mode"], Json("kiosk"));
    QCOMPARE(row["auto_lock_timeout_seconds"], Json(600));
    QCOMPARE(row["created_at"], Json("2024-05-01T09:00:00.000"));
    QCOMPARE(row["updated_at"], Json("2024-05-01T09:00:01.000"));
    QVERIFY(db.clearDesktopConfig().ok());
    QVERIFY(!db.getDesktopConfig().value);
}

void TestDatabaseDevices::columnMapsOnlyNameColumns() {
    // Keys become column names, which cannot be bound: anything that is not a
    // column of the table is refused before SQL is built.
    OpenDatabase t;
    QVERIFY(t.open());
    // One key is a real column and the other is SQL text. The whole map has to be refused: the
    // count of 0 below shows that the valid setting was not stored on its own.
    const Json sneaky = {{"desktop_mode", "pos"}, {"created_at) VALUES ('x'); DROP TABLE pending_orders; --", 1}};
    auto r = t.db().saveDesktopConfig(sneaky);
    QVERIFY(!r.ok());
    QVERIFY(r.error.contains("no column"));
    QVERIFY(!t.db().updatePosOperator(1, Json{{"is_active = 1 --", 0}}).ok());
    QCOMPARE(count(t.raw(), "desktop_config"), 0);
    QCOMPARE(scalar(t.raw(), "SELECT COUNT(*) FROM sqlite_master WHERE name = 'pending_orders'"), QString("1"));
}

void TestDatabaseDevices::posOperators() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    const int64_t bea = db.insertOrUpdatePosOperator(Json{{"server_id", 501}, {"business_id", 1},
                                                          {"operator_name", "Bea"}, {"login_pin_hash", "h1"},
                                                          {"permissions_json", "[\"SALES\"]"}})
                            .value;
    // A null id counts as not given, so this adds an operator with a new local id and does not
    // look for a row to update.
    const int64_t al = db.insertOrUpdatePosOperator(Json{{"id", nullptr}, {"server_id", ""}, {"business_id", 1},
                                                         {"operator_name", "Al"}, {"login_pin_hash", "h2"}})
                           .value;
    QVERIFY(bea > 0 && al > 0 && bea != al);
    // Neither role_slug nor is_active was in the map, so "SALES" and 1 show what a new operator
    // gets when they are left out.
    const Json stored = *db.getPosOperatorById(bea).value;
    QCOMPARE(stored["created_at"], Json("2024-05-01T09:00:00.000"));
    QCOMPARE(stored["role_slug"], Json("SALES"));
    QCOMPARE(stored["is_active"], Json(1));

    // Found again by its server id, or by its local id: updated, not added.
    QCOMPARE(db.insertOrUpdatePosOperator(Json{{"server_id", 501}, {"operator_name", "Beatrice"}}).value, bea);
    QCOMPARE(db.insertOrUpdatePosOperator(Json{{"id", al}, {"role_slug", "MANAGER"}}).value, al);
    QCOMPARE(count(t.raw(), "pos_operators"), 2);
    // A map that moves an operator onto another's local id is refused.
    QVERIFY(!db.insertOrUpdatePosOperator(Json{{"server_id", 501}, {"id", al}}).ok());

    // Takes just the names, in the order of the rows, so the comparisons check the sorting too: Al
    // comes before Beatrice although he was added later.
    auto names = [](const JsonList& rows) {
        QStringList out;
        for (const auto& r : rows) out << QString::fromStdString(r["operator_name"].get<std::string>());
        return out;
    };
    QCOMPARE(names(db.getPosOperators(1).value), (QStringList{"Al", "Beatrice"}));
    QVERIFY(db.getPosOperatorByName(1, "Al").value);
    QVERIFY(!db.getPosOperatorByName(1, "al").value);
    // Deactivating hides an operator from the lookup by name and from the normal list, while
    // getAllPosOperators still returns him. The row stays, so setting is_active again brings him
    // back; deleting, further down, removes it for good.
    QVERIFY(db.deactivatePosOperator(al).ok());
    QVERIFY(!db.getPosOperatorByName(1, "Al").value);
    QCOMPARE(names(db.getPosOperators(1).value), (QStringList{"Beatrice"}));
    QCOMPARE(names(db.getAllPosOperators(1).value), (QStringList{"Al", "Beatrice"}));
    QVERIFY(db.updatePosOperator(al, Json{{"is_active", true}}).ok());
    QVERIFY(db.getPosOperatorByName(1, "Al").value);
    QVERIFY(db.deletePosOperator(al).ok());
    QVERIFY(!db.getPosOperatorById(al).value);
}

void TestDatabaseDevices::deviceIdentityLifecycle() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    QVERIFY(!db.getDeviceIdentity().value);
    // Pairing writes into an existing row and does not create one. Without a UUID it fails with
    // this exact text and leaves the table empty.
    const DbStatus early = db.updateDeviceIdentityAfterPairing("tok", {3, 7}, "pos", "Till", "t@x.com", 9);
    QCOMPARE(early.error, QString("Cannot update identity: no device UUID exists"));
    QCOMPARE(count(t.raw(), "device_identity"), 0);

    const QString uuid = db.getOrCreateDeviceUuid().value;
    QVERIFY(!QUuid::fromString(uuid).isNull());
    // Random here means a version 4 UUID. Asking again must return the same one, since it
    // identifies the terminal from then on.
    QCOMPARE(QUuid::fromString(uuid).version(), QUuid::Random);
    QCOMPARE(db.getOrCreateDeviceUuid().value, uuid);

    QVERIFY(db.updateDeviceIdentityAfterPairing("tok-1", {3, 7}, "pos", "Till", "t@x.com", 9).ok());
    Json identity = *db.getDeviceIdentity().value;
    QCOMPARE(identity["access_token"], Json("tok-1"));
    // The business ids are held as JSON text inside a string column, so they have to be parsed
    // before they can be compared as a list.
    QCOMPARE(Json::parse(identity["assigned_business_ids"].get<std::string>()), Json::array({3, 7}));
    QCOMPARE(identity["is_paired"], Json(1));
    QCOMPARE(identity["device_mode"], Json("pos"));
    QCOMPARE(identity["terminal_user_id"], Json(9));
    QCOMPARE(identity["paired_at"], Json("2024-05-01T09:00:00.000"));

    // A token sealed under another user's key cannot be read back.
    {
        // Lives only to the end of this block and swaps the environment for that long. The same
        // stored token then reads as null while the rest of the identity is still returned, so
        // callers must be ready for a paired terminal without a usable token.
        testsupport::TempEnvironment otherUser;
        QVERIFY((*db.getDeviceIdentity().value)["access_token"].is_null());
    }
    // A value stored before protection existed is returned as stored.
    QCOMPARE(execRaw(t.raw(), "UPDATE device_identity SET access_token = 'plain'"), QString());
    QCOMPARE((*db.getDeviceIdentity().value)["access_token"], Json("plain"));

    // Clearing the identity empties the pairing fields but keeps the row and its UUID, so the same
    // device can be paired again.
    QVERIFY(db.clearDeviceIdentity().ok());
    identity = *db.getDeviceIdentity().value;
    QCOMPARE(identity["device_uuid"], Json(uuid.toStdString()));
    QCOMPARE(identity["is_paired"], Json(0));
    for (const char* key : {"device_name", "device_mode", "terminal_user_id", "terminal_user_email", "access_token",
                            "assigned_business_ids", "paired_at"})
        QVERIFY2(identity[key].is_null(), key);

    QVERIFY(db.saveDesktopConfig(Json{{"desktop_mode", "pos"}, {"auto_lock_timeout_seconds", 600}}).ok());
    // Goes further than clearing the identity: the settings are removed, and so is the UUID, which
    // is why the next request makes a different one.
    QVERIFY(db.clearAllPosTerminalData().ok());
    QCOMPARE(count(t.raw(), "desktop_config"), 0);
    QVERIFY(db.getOrCreateDeviceUuid().value != uuid);
}

// Looks for the token in the raw bytes on disk, not only in the column, because SQLite may hold
// the same value in the database file and in its log.
void TestDatabaseDevices::accessTokenNeverClearInTheFile() {
    OpenDatabase t;
    QVERIFY(t.open());
    const QByteArray token = "tok-SECRET-7f3a9c";
    QVERIFY(t.db().getOrCreateDeviceUuid().ok());
    QVERIFY(t.db().updateDeviceIdentityAfterPairing(token, {1}, "pos", "Till", "t@x.com", 9).ok());
    const QString stored = scalar(t.raw(), "SELECT access_token FROM device_identity");
    QVERIFY(app::SecretBox::isProtected(stored));

    // The log is read along with the file: while the database is open, the newest rows may stand
    // only there.
    const QByteArray open = fileBytes(t.file) + fileBytes(t.file + "-wal");
    QVERIFY(open.contains("t@x.com"));  // the dump does read the rows
    QVERIFY(!open.contains("SECRET"));
    // The file is looked at again after closing, when pages from the log may have been copied into
    // it.
    t.db().close();
    QVERIFY(!fileBytes(t.file).contains("SECRET"));
    QVERIFY(t.open());
    // The token must come back in full after reopening, so what is needed to open it outlives the
    // connection.
    QCOMPARE((*t.db().getDeviceIdentity().value)["access_token"], Json(token.toStdString()));
}

void TestDatabaseDevices::stockTakeProducts() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    QVERIFY(db.insertOrUpdateStockTake(5, 1, Json{{"name", "May count"}}).ok());
    JsonList products = {Json{{"business_price_id", 1}, {"barcode", "640000111"}, {"alt_barcode", "ALT-1"},
                              {"name", "Green Tea"}}};
    // Adds 25 products with ids 100 to 124 and barcodes "770" to "7724", five more than the 20 a
    // search returns. None of these barcodes contains the "0001" searched for below.
    for (int i = 0; i < 25; ++i)
        products.push_back(Json{{"business_price_id", 100 + i}, {"barcode", "77" + std::to_string(i)}, {"name", "Bulk"}});
    QVERIFY(db.insertStockTakeProductsBatch(5, products).ok());
    // Count 6 holds the same product and barcode but no alternative barcode, so a lookup that
    // ignored the count would find "ALT-1" here through the row of count 5.
    QVERIFY(db.insertStockTakeProductsBatch(6, {Json{{"business_price_id", 1}, {"barcode", "640000111"}}}).ok());

    QCOMPARE((*db.getStockTakeProductByBarcode(5, "ALT-1").value)["name"], Json("Green Tea"));
    // The lookup by barcode wants the whole code; only the search further down takes a part of
    // one.
    QVERIFY(!db.getStockTakeProductByBarcode(5, "ALT").value);
    // A scan during a count finds its row through the barcode indexes, not by
    // reading every product of the count.
    const QString plan = planOfPrepared(t.raw(), "+stock_take_id = ?");
    // In SQLite a plus sign before a column keeps that term from choosing an index. With it the
    // condition on the count stays a plain filter and the two barcode indexes do the finding;
    // without it the planner could pick the index on the count.
    QVERIFY2(plan.contains("idx_stock_take_products_barcode (barcode=?)"), qPrintable(plan));
    QVERIFY2(plan.contains("idx_stock_take_products_alt_barcode (alt_barcode=?)"), qPrintable(plan));
    QVERIFY2(!plan.contains("idx_stock_take_products_stock_take_id"), qPrintable(plan));
    QVERIFY(!db.getStockTakeProductByBarcode(6, "ALT-1").value);  // another count's product is not this one's
    QCOMPARE((*db.getStockTakeProductByBarcode(6, "640000111").value)["business_price_id"], Json(1));
    // "0001" lies in the middle of "640000111", so the match is not tied to the start of the code.
    QCOMPARE(db.searchStockTakeProducts(5, "0001").value.size(), size_t(1));  // part of a barcode
    QCOMPARE(db.searchStockTakeProducts(5, "green").value.size(), size_t(1));  // part of the name, any case
    QCOMPARE(db.searchStockTakeProducts(5, "Bulk").value.size(), size_t(20));
    QVERIFY(db.deleteStockTakeProducts(5).ok());
    // The 26 products of count 5 are gone and the single row of count 6 remains.
    QCOMPARE(count(t.raw(), "stock_take_products"), 1);
}

void TestDatabaseDevices::stockTakeCounts() {
    OpenDatabase t;
    QVERIFY(t.open());
    auto& db = t.db();
    QVERIFY(db.insertOrUpdateStockTake(5, 1, Json::object()).ok());
    // One item is filled once and reused, with only the sync id changing in the loop. Fields set
    // later, such as those for a new product, stay set for every insert after that.
    app::StockTakeItemInput item;
    item.stockTakeId = 5;
    item.businessPriceId = 10;
    item.countedById = 3;
    item.countedQuantity = 4.5;
    item.priceAtCount = 2.0;
    // The tick after each insert gives the three counts times one second apart, which the order of
    // the pending list relies on. It also leaves the clock at 09:00:03, the stamp expected further
    // down.
    for (const char* syncId : {"s-1", "s-2", "s-3"}) {
        item.syncId = syncId;
        QVERIFY(db.insertStockTakeItem(item).value > 0);
        t.tick();
    }
    item.syncId = "s-new";
    item.isNewProduct = true;
    item.newProductName = "Mystery";
    item.newProductBarcode = "NEW-1";
    QVERIFY(db.insertStockTakeItem(item).ok());
    // A repeated sync id is an error and not a quiet replacement, so a count sent twice cannot be
    // stored twice.
    QVERIFY(!db.insertStockTakeItem(item).ok());  // the same sync id again

    auto found = db.getNewProductItemByBarcode(5, "NEW-1");
    QVERIFY(found.ok() && found.value);
    QCOMPARE((*found.value)["new_product_name"], Json("Mystery"));
    QCOMPARE((*found.value)["counted_quantity"], Json(4.5));
    QVERIFY((*found.value)["location"].is_null());
    // "10" is the price id of the item, not its barcode, and must not match.
    QVERIFY(!db.getNewProductItemByBarcode(5, "10").value);

    // Leaves the four counts in different states: "s-1" is a duplicate, "s-2" has failed twice,
    // "s-3" is synced and "s-new" is untouched. A duplicate is finished like a synced one, so only
    // "s-2" and "s-new" are pending.
    QVERIFY(db.updateStockTakeItemSyncStatus("s-1", "duplicate", QString("Duplicate item")).ok());
    QVERIFY(db.updateStockTakeItemSyncStatus("s-2", "failed", QString("422")).ok());
    QVERIFY(db.updateStockTakeItemSyncStatus("s-2", "failed").ok());
    QVERIFY(db.markStockTakeItemSynced("s-3", 900).ok());
    QCOMPARE(db.getPendingStockTakeItemsCount(5).value, 2);
    auto pending = db.getPendingStockTakeItems(5).value;
    QCOMPARE(pending.size(), size_t(2));
    QCOMPARE(pending[0]["sync_id"], Json("s-2"));  // oldest first
    // Each failure adds an attempt. The second one came without a message, and that clears the
    // "422" left by the first.
    QCOMPARE(pending[0]["sync_attempts"], Json(2));
    QVERIFY(pending[0]["error_message"].is_null());
    // Read with raw SQL, since a duplicate is no longer in the pending list. Its message is kept
    // all the same.
    QCOMPARE(scalar(t.raw(), "SELECT error_message FROM stock_take_items WHERE sync_id = 's-1'"),
             QString("Duplicate item"));
    QCOMPARE(scalar(t.raw(), "SELECT synced_at FROM stock_take_items WHERE sync_id = 's-3'"),
             QString("2024-05-01T09:00:03.000"));

    // Counts of a stock take that is not cached stay when the business is cleared.
    item.syncId = "s-orphan";
    item.stockTakeId = 6;
    QVERIFY(db.insertStockTakeItem(item).ok());
    QVERIFY(db.deleteStockTakeDataForBusiness(1).ok());
    // Stock take 5 belongs to business 1, so its four counts go with it. Stock take 6 was never
    // stored, so nothing ties its count to the business, and it remains.
    QCOMPARE(column(t.raw(), "SELECT sync_id FROM stock_take_items"), (QStringList{"s-orphan"}));
    QCOMPARE(count(t.raw(), "stock_takes"), 0);
}

TAVU_TEST_GUILESS_MAIN(TestDatabaseDevices)
}  // namespace test_database_devices

#include "test_database_devices.moc"
