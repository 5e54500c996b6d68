// The tables of the local-network server (queue, provisional ids, client
// tills), of desk mode (settings, operators, this terminal's identity) and of
// stock take.

#include "offline/database/database_helper_p.h"

#include "services_and_utils/support/secret_box.h"

#include <QUuid>

namespace app {

namespace {

// Half an hour. removeStaleClients subtracts it from the current time to get its cut-off.
constexpr int kStaleClientSeconds = 1800;

// Still owed: waiting, under way, or failed fewer times than the limit.
const std::string kLanOwed =
    "(sync_status IN ('pending', 'syncing') OR (sync_status = 'failed' AND COALESCE(sync_attempts, 0) < " +
    std::to_string(DatabaseHelper::kLanSyncAttemptLimit) + "))";

// A missing key, a JSON null and an empty string all count as no value. The number 0 and false do
// count as values, so a server_id of 0 is used for a look-up rather than skipped.
bool hasValue(const Json& map, const char* key) {
    const Json& v = lenient::at(map, key);
    return !v.is_null() && !(v.is_string() && v.get<std::string>().empty());
}

// A number, a null or a missing key is never equal, even when its digits would read the same as
// the text.
bool equalsText(const Json& v, const QString& text) {
    return v.is_string() && QString::fromStdString(v.get<std::string>()) == text;
}

}  // namespace

// ---------------------------------------------------------------- local-network sync queue

DbResult<int64_t> DatabaseHelper::insertLanSyncQueueItem(int64_t businessId, const QString& entityData,
                                                         const QString& entityType, const QString& provisionalId,
                                                         const std::optional<QString>& clientDeviceId,
                                                         std::optional<int64_t> ownerUserId,
                                                         const std::optional<QString>& idempotencyKey) {
    // The row starts as pending and sync_attempts is not written, which is why the queue's readers
    // and the attempt counter wrap that column in COALESCE. A row stored without an owner can
    // later be picked up by whichever user uploads.
    return d->insert(
        "INSERT INTO lan_sync_queue (provisional_id, entity_type, entity_data, business_id, client_device_id, "
        "sync_status, created_at, owner_user_id, idempotency_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {provisionalId, entityType, entityData, businessId, sqlOpt(clientDeviceId), QString("pending"), d->now(),
         sqlOpt(ownerUserId), sqlOpt(idempotencyKey)});
}

// Finds the row whatever its status, business or owner, so it also returns items already sent or
// refused.
DbResult<std::optional<Json>> DatabaseHelper::getLanSyncItem(int64_t localId) {
    return d->firstRow("SELECT * FROM lan_sync_queue WHERE id = ?", {localId});
}

// kLanOwed alone would admit rows being sent. The first status test takes them out again, so an
// item claimed by one run is not listed for another. Oldest come first, and the id settles the
// order of rows stamped with the same time.
DbResult<JsonList> DatabaseHelper::getUploadableLanSyncItems(int64_t businessId, const QString& entityType,
                                                             int64_t ownerUserId) {
    return d->rows(
        "SELECT * FROM lan_sync_queue WHERE sync_status IN (?, ?) AND " + kLanOwed +
            " AND entity_type = ? AND business_id = ? "
            "AND (owner_user_id = ? OR owner_user_id IS NULL) ORDER BY created_at ASC, id ASC",
        {QString("pending"), QString("failed"), entityType, businessId, ownerUserId});
}

// Counts what this user's own upload would leave behind. Rows without an owner are not counted
// because getUploadableLanSyncItems hands them to anyone. Unlike that list, this covers all entity
// types and also rows under way.
DbResult<int64_t> DatabaseHelper::countLanSyncItemsOfOthers(int64_t businessId, int64_t ownerUserId) {
    return d->count(
        "SELECT COUNT(*) as count FROM lan_sync_queue WHERE sync_status IN (?, ?, ?) AND " + kLanOwed +
            " AND business_id = ? AND owner_user_id IS NOT NULL AND owner_user_id <> ?",
        {QString("pending"), QString("failed"), QString("syncing"), businessId, ownerUserId});
}

// The test of the status and the change to syncing are one statement, so when two runs go for the
// same row only one of them changes it. Reading the status first and writing it afterwards would
// let both send the item. The attempt limit is not tested here, only in the queries built on
// kLanOwed.
DbResult<bool> DatabaseHelper::claimLanSyncItem(int64_t localId, int64_t ownerUserId) {
    auto changed = d->run(
        "UPDATE lan_sync_queue SET sync_status = ? WHERE id = ? AND sync_status IN (?, ?) "
        "AND (owner_user_id = ? OR owner_user_id IS NULL)",
        {QString("syncing"), localId, QString("pending"), QString("failed"), ownerUserId});
    // A database error is a failure. A row that is gone, already syncing or synced, or owned by
    // another user is a successful answer of false, and the caller must then leave the item alone.
    if (!changed) return DbResult<bool>::failure(changed.error);
    return DbResult<bool>::of(changed.value == 1);
}

// Undoes a claim without using up an attempt. The caller passes the status it read before
// claimLanSyncItem, so a failed row goes back to failed and keeps its count. The test for syncing
// stops a late release from overwriting a row that has since become synced or failed.
DbStatus DatabaseHelper::releaseLanSyncItem(int64_t localId, const QString& previousStatus) {
    return d->exec("UPDATE lan_sync_queue SET sync_status = ? WHERE id = ? AND sync_status = ?",
                   {previousStatus, localId, QString("syncing")});
}

// Changes the count and the message but not the status, which the caller must settle separately.
// The limit only bites on failed rows: a pending row stays owed however high its count is.
// COALESCE is needed because NULL + 1 is NULL in SQL; with it an unset count becomes 1, then 2.
DbStatus DatabaseHelper::countLanSyncAttempt(int64_t localId, const QString& reason) {
    return d->exec(
        "UPDATE lan_sync_queue SET sync_attempts = COALESCE(sync_attempts, 0) + 1, error_message = ? WHERE id = ?",
        {reason, localId});
}

// Returns rows left in syncing by a run that never finished; without it no upload list would show
// them again. It looks at neither owner nor age, so it must not run while an upload of this
// business is under way, or an item being sent could be claimed a second time. Attempt counts are
// kept.
DbStatus DatabaseHelper::resetStuckLanSyncItems(int64_t businessId) {
    return d->exec("UPDATE lan_sync_queue SET sync_status = ? WHERE sync_status = ? AND business_id = ?",
                   {QString("pending"), QString("syncing"), businessId});
}

// The same selection and order as getUploadableLanSyncItems, but for every owner.
DbResult<JsonList> DatabaseHelper::getPendingLanSyncItems(int64_t businessId, const QString& entityType) {
    return d->rows(
        "SELECT * FROM lan_sync_queue WHERE sync_status IN (?, ?) AND " + kLanOwed +
            " AND entity_type = ? AND business_id = ? ORDER BY created_at ASC, id ASC",
        {QString("pending"), QString("failed"), entityType, businessId});
}

// Also counts rows under way, so it can exceed the list from getPendingLanSyncItems: with two
// pending rows and one syncing, the list has two entries and this gives 3.
DbResult<int64_t> DatabaseHelper::countOwedLanSyncItems(int64_t businessId, const QString& entityType) {
    return d->count("SELECT COUNT(*) as count FROM lan_sync_queue WHERE sync_status IN (?, ?, ?) AND " + kLanOwed +
                        " AND entity_type = ? AND business_id = ?",
                    {QString("pending"), QString("failed"), QString("syncing"), entityType, businessId});
}

// Failed rows that have reached the attempt limit, newest first. Since kLanOwed carries its own
// outer brackets, NOT applies to the whole condition. A failed row with an unset count is read as
// 0 attempts, so it stays on the owed side.
DbResult<JsonList> DatabaseHelper::getRefusedLanSyncItems(int64_t businessId) {
    return d->rows("SELECT * FROM lan_sync_queue WHERE sync_status = ? AND NOT " + kLanOwed +
                       " AND business_id = ? ORDER BY created_at DESC, id DESC",
                   {QString("failed"), businessId});
}

// Without a business the count runs over all businesses on this device.
DbResult<int64_t> DatabaseHelper::getPendingLanSyncItemsCount(std::optional<int64_t> businessId) {
    // An item under way is still unsent.
    std::string sql = "SELECT COUNT(*) as count FROM lan_sync_queue WHERE sync_status IN (?, ?, ?) AND " + kLanOwed;
    // The order must follow the question marks in the text. kLanOwed is built from literals and
    // has no placeholder, so it shifts nothing, and the optional business id comes last in both
    // the text and the list.
    Binds binds{QString("pending"), QString("failed"), QString("syncing")};
    if (businessId) {
        sql += " AND business_id = ?";
        binds.push_back(*businessId);
    }
    return d->count(sql, binds);
}

// Removes every row of every business, including items not yet sent.
DbStatus DatabaseHelper::clearLanSyncQueue() { return d->exec("DELETE FROM lan_sync_queue"); }

// Always sets failed, whatever the name suggests, and leaves sync_attempts alone. Whether the row
// is tried again therefore depends on the count kept by countLanSyncAttempt: below the limit it is
// still owed, from the limit on it appears in getRefusedLanSyncItems.
DbStatus DatabaseHelper::updateLanSyncItemStatus(int64_t localId, const QString& reason) {
    // With the reason "timeout" the text is "Failed after 3 attempts: timeout"; an empty reason
    // adds no colon. It replaces the message stored by countLanSyncAttempt.
    const QString text = QStringLiteral("Failed after 3 attempts") + (reason.isEmpty() ? QString() : ": " + reason);
    return d->exec("UPDATE lan_sync_queue SET sync_status = ?, error_message = ? WHERE id = ?",
                   {QString("failed"), text, localId});
}

// The message of an earlier failed attempt is cleared so that a sent item shows no error. The row
// itself stays in the table, but the owed queries and the payment rewrites below pass over it.
DbStatus DatabaseHelper::markLanSyncItemSynced(int64_t localId) {
    return d->exec("UPDATE lan_sync_queue SET sync_status = ?, synced_at = ?, error_message = NULL WHERE id = ?",
                   {QString("synced"), d->now(), localId});
}

DbStatus DatabaseHelper::markLanSyncItemUnreadable(int64_t localId, const QString& reason) {
    // A row that cannot be read never becomes readable: failed for good,
    // not tried again at every run.
    return d->exec("UPDATE lan_sync_queue SET sync_status = ?, error_message = ?, sync_attempts = ? WHERE id = ?",
                   {QString("failed"), reason, int64_t(kLanSyncAttemptLimit), localId});
}

// Keeps the order table in step with an order that went out through the queue; the provisional id
// is the link between the two rows. Once synced, the order is also left out of the rewrites done
// by rewriteOrders.
DbStatus DatabaseHelper::markPendingOrderSyncedByProvisionalId(int64_t businessId, const QString& provisionalId) {
    return d->exec("UPDATE pending_orders SET sync_status = ?, last_sync_attempt = ? WHERE business_id = ? AND "
                   "provisional_id = ?",
                   {QString("synced"), d->now(), businessId, provisionalId});
}

// Sets the attempt count to the limit in one go instead of adding one. An order already synced is
// not touched, so a refusal that arrives late cannot turn a delivered order back into a failed
// one.
DbStatus DatabaseHelper::markPendingOrderRefusedByProvisionalId(int64_t businessId, const QString& provisionalId,
                                                              const QString& reason) {
    // The message is never left empty, so a refused order always has something to show.
    const QString text = reason.isEmpty() ? QStringLiteral("Refused by the back end") : reason;
    return d->exec("UPDATE pending_orders SET sync_status = ?, error_message = ?, sync_attempts = ?, "
                   "last_sync_attempt = ? WHERE business_id = ? AND provisional_id = ? AND sync_status <> ?",
                   {QString("failed"), text, int64_t(kLanSyncAttemptLimit), d->now(), businessId, provisionalId,
                    QString("synced")});
}

// COALESCE keeps the stored server_id when the caller has none: with 41 stored, passing nothing
// leaves 41, while passing 57 replaces it.
DbStatus DatabaseHelper::markHeldReceiptSyncedByProvisionalId(int64_t businessId, const QString& provisionalId,
                                                              std::optional<int64_t> serverId) {
    return d->exec(
        "UPDATE held_receipts SET is_synced = 1, synced_at = ?, sync_status = ?, server_id = COALESCE(?, server_id) "
        "WHERE business_id = ? AND provisional_id = ?",
        {d->now(), QString("synced"), sqlOpt(serverId), businessId, provisionalId});
}

// ---------------------------------------------------------------- provisional identifiers

DbResult<int64_t> DatabaseHelper::insertProvisionalIdMapping(int64_t businessId, const QString& entityType,
                                                             const QString& provisionalId) {
    // OR IGNORE leaves a row that is already there as it was. Replacing it would lose a server_id
    // that resolveProvisionalId has already filled in.
    return d->insert(
        "INSERT OR IGNORE INTO provisional_id_mappings (provisional_id, entity_type, business_id, created_at) "
        "VALUES (?, ?, ?, ?)",
        {provisionalId, entityType, businessId, d->now()});
}

// Also returns a mapping that has no server id yet, which getServerIdForProvisional treats as not
// found.
DbResult<std::optional<Json>> DatabaseHelper::getProvisionalIdMapping(const QString& provisionalId) {
    return d->firstRow("SELECT * FROM provisional_id_mappings WHERE provisional_id = ?", {provisionalId});
}

DbResult<JsonList> DatabaseHelper::getAllProvisionalIdMappings(int64_t businessId) {
    return d->rows("SELECT * FROM provisional_id_mappings WHERE business_id = ? ORDER BY created_at ASC, id ASC",
                   {businessId});
}

DbResult<std::optional<int64_t>> DatabaseHelper::getServerIdForProvisional(const QString& provisionalId) {
    using R = DbResult<std::optional<int64_t>>;
    auto row = d->firstRow(
        "SELECT server_id FROM provisional_id_mappings WHERE provisional_id = ? AND server_id IS NOT NULL",
        {provisionalId});
    if (!row) return R::failure(row.error);
    // No value covers two cases, an unknown provisional id and a known one still waiting for its
    // server id. A caller that must tell them apart needs getProvisionalIdMapping.
    if (!row.value) return R::of(std::nullopt);
    return R::of(lenient::optIntAt(*row.value, "server_id"));
}

// Only updates, so the mapping must have been stored by insertProvisionalIdMapping first; an
// unknown id changes nothing. Orders and payments that hold the provisional id are not touched
// here. The updateProvisional methods below do that.
DbStatus DatabaseHelper::resolveProvisionalId(const QString& provisionalId, int64_t serverId) {
    return d->exec("UPDATE provisional_id_mappings SET server_id = ?, resolved_at = ? WHERE provisional_id = ?",
                   {serverId, d->now(), provisionalId});
}

namespace {

// Reads the candidate rows, lets `rewrite` change each decoded body, and
// writes back only the rows it changed, one update each.
DbResult<int64_t> rewriteRows(DatabaseHelper::Impl& d, const std::string& select, const Binds& binds,
                              const char* column, const std::string& update,
                              const std::function<bool(Json&)>& rewrite) {
    // All candidates are read before the first update, so the writes cannot disturb the query that
    // feeds the loop. The query must return the id along with the named column.
    auto rows = d.rows(select, binds);
    if (!rows) return DbResult<int64_t>::failure(rows.error);
    int64_t written = 0;
    for (const auto& row : rows.value) {
        auto body = decodeObject(lenient::at(row, column), column);
        // One body that cannot be decoded ends the call with a failure, and the rows after it are
        // not reached. No transaction is opened here, so whether earlier updates stay is up to the
        // caller.
        if (!body) return DbResult<int64_t>::failure(body.error);
        if (!rewrite(body.value)) continue;
        // The binds are the new body and then the row id, so each update text passed in must have
        // its placeholders in that order.
        if (auto s = d.exec(update, {jsonText(body.value), lenient::intAt(row, "id")}); !s)
            return DbResult<int64_t>::failure(s);
        ++written;
    }
    return DbResult<int64_t>::of(written);
}

// Covers each order not yet synced, whether waiting, under way or failed. Synced ones are left out
// because their stored body has no further sending ahead of it.
DbResult<int64_t> rewriteOrders(DatabaseHelper::Impl& d, int64_t businessId, const std::function<bool(Json&)>& f) {
    return rewriteRows(d, "SELECT id, order_data FROM pending_orders WHERE business_id = ? AND sync_status != ?",
                       {businessId, QString("synced")}, "order_data",
                       "UPDATE pending_orders SET order_data = ? WHERE id = ?", f);
}

// The queue holds several kinds of entity in one table, so the entity_type test keeps other bodies
// from being decoded and changed as payments.
DbResult<int64_t> rewritePayments(DatabaseHelper::Impl& d, int64_t businessId, const std::function<bool(Json&)>& f) {
    return rewriteRows(
        d, "SELECT id, entity_data FROM lan_sync_queue WHERE business_id = ? AND entity_type = ? AND sync_status != ?",
        {businessId, QString("payment"), QString("synced")}, "entity_data",
        "UPDATE lan_sync_queue SET entity_data = ? WHERE id = ?", f);
}

// Sets `target` = server id when `key` holds the provisional id.
std::function<bool(Json&)> replaceKey(const char* key, const char* target, const QString& provisionalId,
                                      int64_t serverId) {
    // Captured by value because the function outlives this call. The two keys are copied as bare
    // pointers, so they must be string literals or otherwise stay valid; the provisional id is a
    // real copy.
    return [=](Json& body) {
        if (!equalsText(lenient::at(body, key), provisionalId)) return false;
        // The provisional key stays in the body beside the new one. For example
        // {"provisional_order_id": "p1"} with server id 52 gains "order_id": 52. A second run
        // matches again, writes the same value and counts the row again, so repeating a rewrite
        // does no harm to the data.
        body[target] = serverId;
        return true;
    };
}

}  // namespace

DbResult<int64_t> DatabaseHelper::updateProvisionalBusinessPriceInOrderItems(int64_t businessId,
                                                                             const QString& provisionalId,
                                                                             int64_t serverId) {
    // Needs its own function because the id sits inside the items rather than at the top of the
    // order, where replaceKey looks. Capturing by reference is fine here, as rewriteOrders calls
    // it before returning.
    return rewriteOrders(*d, businessId, [&](Json& order) {
        auto items = order.find("items");
        // An order without an item list is left as it is and is not an error.
        if (items == order.end() || !items->is_array()) return false;
        bool changed = false;
        for (auto& item : *items) {
            if (!item.is_object() || !equalsText(lenient::at(item, "provisional_business_price_id"), provisionalId))
                continue;
            item["business_price_id"] = serverId;
            // No early exit: the same listing can occur in several items and each needs the id.
            // The result still counts orders, so an order with two matching items adds 1.
            changed = true;
        }
        return changed;
    });
}

// The user stands at the top level of the order, so the general replaceKey is enough.
DbResult<int64_t> DatabaseHelper::updateProvisionalBusinessUserInOrders(int64_t businessId,
                                                                        const QString& provisionalId,
                                                                        int64_t serverId) {
    return rewriteOrders(*d, businessId,
                         replaceKey("provisional_business_user_id", "business_user_id", provisionalId, serverId));
}

// A payment queued for an order that had no server id yet gets it here. This has to happen before
// the payment is sent, since synced rows are no longer rewritten.
DbResult<int64_t> DatabaseHelper::updateProvisionalOrderInPayments(int64_t businessId, const QString& provisionalId,
                                                                   int64_t serverId) {
    return rewritePayments(*d, businessId, replaceKey("provisional_order_id", "order_id", provisionalId, serverId));
}

DbResult<int64_t> DatabaseHelper::updateProvisionalBusinessUserInPayments(int64_t businessId,
                                                                          const QString& provisionalId,
                                                                          int64_t serverId) {
    return rewritePayments(*d, businessId,
                           replaceKey("provisional_business_user_id", "business_user_id", provisionalId, serverId));
}

// ---------------------------------------------------------------- client tills

DbStatus DatabaseHelper::upsertConnectedClient(const QString& deviceId, const QString& ipAddress,
                                               const std::optional<QString>& deviceName,
                                               const std::optional<QString>& platform) {
    // Updating on conflict, rather than replacing the row, keeps the columns not named here, such
    // as token_hash and last_sync. A contact that gives no name or platform keeps the one already
    // known, while the address and last_seen always take the new values.
    return d->exec(
        "INSERT INTO connected_clients (device_id, ip_address, device_name, platform, last_seen) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (device_id) DO UPDATE SET ip_address = excluded.ip_address, "
        "last_seen = excluded.last_seen, device_name = COALESCE(excluded.device_name, device_name), "
        "platform = COALESCE(excluded.platform, platform)",
        {deviceId, ipAddress, sqlOpt(deviceName), sqlOpt(platform), d->now()});
}

// Creates no row: a device not yet stored by upsertConnectedClient is passed over.
DbStatus DatabaseHelper::updateClientLastSync(const QString& deviceId) {
    return d->exec("UPDATE connected_clients SET last_sync = ? WHERE device_id = ?", {d->now(), deviceId});
}

DbResult<JsonList> DatabaseHelper::getConnectedClients() {
    return d->rows("SELECT * FROM connected_clients ORDER BY last_seen DESC");
}

DbResult<int64_t> DatabaseHelper::getConnectedClientsCount() {
    return d->count("SELECT COUNT(*) as count FROM connected_clients");
}

// A client with a token_hash is kept however long it has been silent; only those without one
// expire. At 12:00:00 the cut-off is 11:30:00, and a client last seen at exactly 11:30:00 still
// stays. The cut-off must have the same text form as the stored last_seen, or the comparison would
// not follow time.
DbResult<int64_t> DatabaseHelper::removeStaleClients() {
    const QDateTime now = this->now();
    return d->run("DELETE FROM connected_clients WHERE last_seen < ? AND token_hash IS NULL",
                  {d->stamp(now.addSecs(-kStaleClientSeconds))});
}

// ---------------------------------------------------------------- desk-mode settings

DbResult<int64_t> DatabaseHelper::saveDesktopConfig(const Json& settings) {
    if (!settings.is_object()) return DbResult<int64_t>::failure("desktop_config: the values are not a column map");
    // The table is used as a single row: the first save inserts it, later ones change it, and
    // either way the row's id is returned. Work is done on a copy because the caller's map is
    // const and keys are removed and added.
    Json values = settings;
    // An id from the caller must not decide which row is written or renumber the existing one.
    values.erase("id");
    auto existing = d->firstRow("SELECT id FROM desktop_config LIMIT 1");
    if (!existing) return DbResult<int64_t>::failure(existing.error);
    if (!existing.value) {
        // Replaces any created_at the caller sent along.
        values["created_at"] = d->now().toStdString();
        return d->insertMap("desktop_config", values);
    }
    const int64_t id = lenient::intAt(*existing.value, "id");
    values["updated_at"] = d->now().toStdString();
    if (auto s = d->updateMap("desktop_config", values, id); !s) return DbResult<int64_t>::failure(s);
    return DbResult<int64_t>::of(id);
}

DbResult<std::optional<Json>> DatabaseHelper::getDesktopConfig() {
    return d->firstRow("SELECT * FROM desktop_config LIMIT 1");
}

// After this getDesktopConfig finds nothing, and the next saveDesktopConfig inserts a fresh row.
DbStatus DatabaseHelper::clearDesktopConfig() { return d->exec("DELETE FROM desktop_config"); }

// ---------------------------------------------------------------- till operators

DbResult<int64_t> DatabaseHelper::insertOrUpdatePosOperator(const Json& posOperator) {
    using R = DbResult<int64_t>;
    // A map that fails this check is turned down before anything is looked up or written.
    if (auto s = d->checkColumns("pos_operators", posOperator); !s) return R::failure(s);
    DbResult<std::optional<Json>> found = DbResult<std::optional<Json>>::of(std::nullopt);
    // When server_id has a value it alone decides the match, and the local id is consulted only in
    // its absence. With neither, the operator is taken as new.
    if (hasValue(posOperator, "server_id"))
        found = d->firstRow("SELECT id FROM pos_operators WHERE server_id = ? LIMIT 1",
                            {sqlFromJson(lenient::at(posOperator, "server_id"))});
    else if (hasValue(posOperator, "id"))
        found = d->firstRow("SELECT id FROM pos_operators WHERE id = ?", {sqlFromJson(lenient::at(posOperator, "id"))});
    if (!found) return R::failure(found.error);
    if (found.value) {
        const int64_t id = lenient::intAt(*found.value, "id");
        if (auto s = d->updateMap("pos_operators", posOperator, id); !s) return R::failure(s);
        return R::of(id);
    }
    Json values = posOperator;
    // Set only when missing, so a creation time supplied with the operator is kept.
    if (!hasValue(values, "created_at")) values["created_at"] = d->now().toStdString();
    return d->insertMap("pos_operators", values);
}

DbStatus DatabaseHelper::updatePosOperator(int64_t localId, const Json& changes) {
    return d->updateMap("pos_operators", changes, localId);
}

// Operators who can be used now: active and not marked as deleted. COALESCE makes an unset
// deleted_locally count as not deleted.
DbResult<JsonList> DatabaseHelper::getPosOperators(int64_t businessId) {
    return d->rows("SELECT * FROM pos_operators WHERE business_id = ? AND is_active = ? AND COALESCE(deleted_locally, 0) = 0 "
                   "ORDER BY operator_name ASC",
                   {businessId, int64_t(1)});
}

// Includes operators switched off by deactivatePosOperator, but not those marked as deleted.
DbResult<JsonList> DatabaseHelper::getAllPosOperators(int64_t businessId) {
    return d->rows(
        "SELECT * FROM pos_operators WHERE business_id = ? AND COALESCE(deleted_locally, 0) = 0 "
        "ORDER BY operator_name ASC",
        {businessId});
}

// The rows left behind by markPosOperatorDeleted, which stay listed until deletePosOperator
// removes them.
DbResult<JsonList> DatabaseHelper::getDeletedPosOperators(int64_t businessId) {
    return d->rows("SELECT * FROM pos_operators WHERE business_id = ? AND deleted_locally = 1 ORDER BY operator_name ASC",
                   {businessId});
}

// Keeps the row so that the deletion is still on record; the other listings hide it. Clearing
// synced_at drops the stamp of the last sync, which no longer describes the row.
DbStatus DatabaseHelper::markPosOperatorDeleted(int64_t localId) {
    return d->exec("UPDATE pos_operators SET is_active = 0, deleted_locally = 1, synced_at = NULL WHERE id = ?",
                   {localId});
}

DbResult<std::optional<Json>> DatabaseHelper::getPosOperatorById(int64_t localId) {
    return d->firstRow("SELECT * FROM pos_operators WHERE id = ?", {localId});
}

// An operator who is inactive or marked as deleted is not found by name, though getPosOperatorById
// still returns the row.
DbResult<std::optional<Json>> DatabaseHelper::getPosOperatorByName(int64_t businessId, const QString& name) {
    return d->firstRow(
        "SELECT * FROM pos_operators WHERE business_id = ? AND operator_name = ? AND is_active = ? "
        "AND COALESCE(deleted_locally, 0) = 0 LIMIT 1",
        {businessId, name, int64_t(1)});
}

DbStatus DatabaseHelper::deactivatePosOperator(int64_t localId) {
    return d->exec("UPDATE pos_operators SET is_active = 0 WHERE id = ?", {localId});
}

// Removes the row for good, leaving no trace in getDeletedPosOperators.
DbStatus DatabaseHelper::deletePosOperator(int64_t localId) {
    return d->exec("DELETE FROM pos_operators WHERE id = ?", {localId});
}

// ---------------------------------------------------------------- terminal identity

DbResult<QString> DatabaseHelper::getOrCreateDeviceUuid() {
    using R = DbResult<QString>;
    auto row = d->firstRow("SELECT device_uuid FROM device_identity LIMIT 1");
    if (!row) return R::failure(row.error);
    // An existing row is always reused, so the identifier stays the same from call to call. It
    // changes only after the row has been deleted, as clearAllPosTerminalData does.
    if (row.value) return R::of(lenient::textAt(*row.value, "device_uuid"));
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Starts unpaired. This row must exist before updateDeviceIdentityAfterPairing, which changes
    // it but never creates it.
    auto inserted = d->insert("INSERT INTO device_identity (device_uuid, is_paired) VALUES (?, 0)", {uuid});
    if (!inserted) return R::failure(inserted.error);
    return R::of(uuid);
}

// Hands back the stored row with its access token already opened, so callers must not unprotect it
// again. A token that is not in sealed form is returned as stored.
DbResult<std::optional<Json>> DatabaseHelper::getDeviceIdentity() {
    auto row = d->firstRow("SELECT * FROM device_identity LIMIT 1");
    if (!row || !row.value) return row;
    Json& identity = *row.value;
    const Json& stored = lenient::at(identity, "access_token");
    if (stored.is_string()) {
        const QString token = QString::fromStdString(stored.get<std::string>());
        if (SecretBox::isProtected(token)) {
            // A token sealed with another key cannot be used: none.
            const auto clear = SecretBox::unprotect(token);
            // Only the returned copy changes, not the table. The other columns keep their values,
            // so is_paired can be 1 while the token is null; a caller has to check the token
            // itself.
            identity["access_token"] = clear ? Json(clear->toStdString()) : Json();
        }
    }
    return row;
}

DbStatus DatabaseHelper::updateDeviceIdentityAfterPairing(const QString& accessToken,
                                                          const std::vector<int64_t>& assignedBusinessIds,
                                                          const QString& deviceMode, const QString& deviceName,
                                                          const QString& terminalUserEmail, int64_t terminalUserId) {
    auto row = d->firstRow("SELECT id FROM device_identity LIMIT 1");
    if (!row) return row.status();
    if (!row.value) return DbStatus::failure("Cannot update identity: no device UUID exists");
    // Sealed before anything is written. If sealing fails, the call ends here and the identity
    // keeps its previous state instead of storing the token in the clear.
    const auto sealed = SecretBox::protect(accessToken);
    if (!sealed) return DbStatus::failure("Cannot update identity: the access token cannot be protected");
    // A single statement sets the token and is_paired together, so a failure cannot leave a
    // terminal marked as paired with half its details. The business ids go into one column as a
    // JSON array.
    return d->exec(
        "UPDATE device_identity SET device_name = ?, device_mode = ?, terminal_user_id = ?, terminal_user_email = ?, "
        "access_token = ?, assigned_business_ids = ?, paired_at = ?, is_paired = 1 WHERE id = ?",
        {deviceName, deviceMode, terminalUserId, terminalUserEmail, *sealed, jsonText(Json(assignedBusinessIds)),
         d->now(), lenient::intAt(*row.value, "id")});
}

// Ends the pairing but keeps device_uuid, so the terminal is the same device when paired again.
DbStatus DatabaseHelper::clearDeviceIdentity() {
    auto row = d->firstRow("SELECT id FROM device_identity LIMIT 1");
    // With no identity row there is nothing to clear, and that counts as success; only a failed
    // query is reported as a failure.
    if (!row || !row.value) return row.status();
    return d->exec(
        "UPDATE device_identity SET device_name = NULL, device_mode = NULL, terminal_user_id = NULL, "
        "terminal_user_email = NULL, access_token = NULL, assigned_business_ids = NULL, paired_at = NULL, "
        "is_paired = 0 WHERE id = ?",
        {lenient::intAt(*row.value, "id")});
}

// Goes further than clearDeviceIdentity: the row with device_uuid is deleted too, so the next
// getOrCreateDeviceUuid makes a new identifier.
DbStatus DatabaseHelper::clearAllPosTerminalData() {
    // A table name cannot be bound as a parameter, so it is joined into the text from this fixed
    // list. The first failure stops the loop and the tables after it are not emptied.
    for (const char* table : {"pos_operators", "desktop_config", "device_identity"})
        if (auto s = d->exec(std::string("DELETE FROM ") + table); !s) return s;
    return DbStatus::success();
}

// ---------------------------------------------------------------- stock take

DbStatus DatabaseHelper::insertOrUpdateStockTake(int64_t stockTakeId, int64_t businessId, const Json& stockTake) {
    // Loading the same stock take again replaces its row. Its products are stored separately and
    // are not refreshed by this call.
    return d->exec(
        "INSERT OR REPLACE INTO stock_takes (id, business_id, stock_take_data, last_synced_at) VALUES (?, ?, ?, ?)",
        {stockTakeId, businessId, jsonText(stockTake), d->now()});
}

// Needed before a fresh list is stored: insertStockTakeProductsBatch adds and replaces but does
// not remove products that have dropped out of the count.
DbStatus DatabaseHelper::deleteStockTakeProducts(int64_t stockTakeId) {
    return d->exec("DELETE FROM stock_take_products WHERE stock_take_id = ?", {stockTakeId});
}

DbStatus DatabaseHelper::insertStockTakeProductsBatch(int64_t stockTakeId, const JsonList& products) {
    std::vector<Binds> values;
    values.reserve(products.size());
    for (const auto& p : products) {
        // All rows are prepared before the first write, so one bad entry fails the call with the
        // table unchanged.
        if (!p.is_object()) return DbStatus::failure("a stock-take product is not a JSON object");
        // The column is NOT NULL: a product without a listing is stored under 0.
        values.push_back({stockTakeId, lenient::optIntAt(p, "business_price_id").value_or(0),
                          sqlOpt(lenient::optTextAt(p, "barcode")), sqlOpt(lenient::optTextAt(p, "alt_barcode")),
                          jsonText(p)});
    }
    return d->batch(
        "INSERT OR REPLACE INTO stock_take_products (stock_take_id, business_price_id, barcode, alt_barcode, "
        "product_data) VALUES (?, ?, ?, ?, ?)",
        values);
}

// A match on either barcode counts equally and the lowest id wins: if row 12 has the code as
// alt_barcode and row 30 as barcode, row 12 is returned. With no match MIN gives NULL, which
// equals no id, so the result is empty.
DbResult<std::optional<Json>> DatabaseHelper::getStockTakeProductByBarcode(int64_t stockTakeId, const QString& code) {
    // The two barcode index look-ups, then the first in storage order; the
    // unary plus keeps the planner off the count's own index, which would
    // read every product of a whole-shop count at each scan.
    return d->firstRecord(
        "SELECT product_data FROM stock_take_products WHERE id = (SELECT MIN(id) FROM ("
        "SELECT id FROM stock_take_products WHERE barcode = ? AND +stock_take_id = ? UNION ALL "
        "SELECT id FROM stock_take_products WHERE alt_barcode = ? AND +stock_take_id = ?))",
        {code, stockTakeId, code, stockTakeId}, "product_data");
}

DbResult<JsonList> DatabaseHelper::searchStockTakeProducts(int64_t stockTakeId, const QString& query) {
    // Matches anywhere in the text. A % or _ in the query acts as a wildcard, and an empty query
    // matches any product, up to the 20 returned. The search in product_data runs over the raw
    // JSON, so key names match as well as values.
    const QString pattern = "%" + query + "%";
    return d->records(
        "SELECT product_data FROM stock_take_products WHERE stock_take_id = ? AND "
        "(barcode LIKE ? OR alt_barcode LIKE ? OR product_data LIKE ?) LIMIT 20",
        {stockTakeId, pattern, pattern, pattern}, "product_data");
}

DbResult<int64_t> DatabaseHelper::insertStockTakeItem(const StockTakeItemInput& item) {
    // Taken once so that counted_at and created_at are identical.
    const QString now = d->now();
    return d->insert(
        "INSERT INTO stock_take_items (sync_id, stock_take_id, business_price_id, counted_by_id, counted_quantity, "
        "system_quantity, price_at_count, cost_price_at_count, notes, location, photos, barcode_scanned, "
        "is_new_product, new_product_name, new_product_barcode, sync_status, sync_attempts, counted_at, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL, ?, ?, ?, ?, ?, 0, ?, ?)",
        {item.syncId, item.stockTakeId, item.businessPriceId, item.countedById, item.countedQuantity,
         sqlOpt(item.systemQuantity), sqlOpt(item.priceAtCount), sqlOpt(item.costPriceAtCount), sqlOpt(item.notes),
         sqlOpt(item.barcodeScanned), sqlBool(item.isNewProduct), sqlOpt(item.newProductName),
         sqlOpt(item.newProductBarcode), QString("pending"), now, now});
}

// Lets a second scan of an unknown product find the count already made for it, by the scanned code
// or the one entered for the new product. The status is not tested, so a count already synced is
// found too.
DbResult<std::optional<Json>> DatabaseHelper::getNewProductItemByBarcode(int64_t stockTakeId, const QString& code) {
    return d->firstRow(
        "SELECT * FROM stock_take_items WHERE stock_take_id = ? AND is_new_product = 1 AND "
        "(barcode_scanned = ? OR new_product_barcode = ?) LIMIT 1",
        {stockTakeId, code, code});
}

// Failed counts are offered again without any attempt limit, unlike the local-network queue. The
// status test must stay the same as in getPendingStockTakeItemsCount, or the list and its count
// would disagree.
DbResult<JsonList> DatabaseHelper::getPendingStockTakeItems(int64_t stockTakeId) {
    return d->rows(
        "SELECT * FROM stock_take_items WHERE stock_take_id = ? AND sync_status IN (?, ?) ORDER BY created_at ASC, id ASC",
        {stockTakeId, QString("pending"), QString("failed")});
}

DbResult<int64_t> DatabaseHelper::getPendingStockTakeItemsCount(int64_t stockTakeId) {
    return d->count(
        "SELECT COUNT(*) as count FROM stock_take_items WHERE stock_take_id = ? AND sync_status IN (?, ?)",
        {stockTakeId, QString("pending"), QString("failed")});
}

// Only the failed status raises sync_attempts, which can be added to directly because
// insertStockTakeItem starts it at 0. A failure also writes the message as given, so a missing one
// clears the old text.
DbStatus DatabaseHelper::updateStockTakeItemSyncStatus(const QString& syncId, const QString& status,
                                                       const std::optional<QString>& errorMessage) {
    // A count the back end already holds stays as it was answered, whatever
    // a late or overlapping answer says.
    if (status == "failed")
        return d->exec(
            "UPDATE stock_take_items SET sync_status = ?, error_message = ?, sync_attempts = sync_attempts + 1 "
            "WHERE sync_id = ? AND sync_status NOT IN ('synced', 'duplicate')",
            {status, sqlOpt(errorMessage), syncId});
    if (errorMessage)
        return d->exec(
            "UPDATE stock_take_items SET sync_status = ?, error_message = ? "
            "WHERE sync_id = ? AND sync_status NOT IN ('synced', 'duplicate')",
            {status, *errorMessage, syncId});
    // Without a message the stored one is left in place.
    return d->exec("UPDATE stock_take_items SET sync_status = ? WHERE sync_id = ? AND sync_status NOT IN ('synced', 'duplicate')",
                   {status, syncId});
}

// Unlike updateStockTakeItemSyncStatus, this also stamps synced_at. A count answered as duplicate
// keeps that status.
DbStatus DatabaseHelper::markStockTakeItemSynced(const QString& syncId, std::optional<int64_t>) {
    // The table keeps no back-end id for a count.
    return d->exec(
        "UPDATE stock_take_items SET sync_status = ?, synced_at = ? WHERE sync_id = ? AND sync_status != 'duplicate'",
        {QString("synced"), d->now(), syncId});
}

// Runs over all stock takes and counts whatever is not finished, including a status other than
// pending or failed that getPendingStockTakeItemsCount would miss.
DbResult<int64_t> DatabaseHelper::getUnsyncedStockTakeItemsCount() {
    return d->count("SELECT COUNT(*) as count FROM stock_take_items WHERE sync_status NOT IN (?, ?)",
                    {QString("synced"), QString("duplicate")});
}

// The finished counts must go first, because the last statement keeps each stock take that still
// has a count. If take 7 has three synced counts and one pending, the pending count and take 7
// stay; if all counts of take 8 are synced, take 8 goes. The product lists are removed for both.
DbStatus DatabaseHelper::deleteStockTakeDataKeepingWaitingCounts() {
    if (auto s = d->exec("DELETE FROM stock_take_items WHERE sync_status IN (?, ?)",
                         {QString("synced"), QString("duplicate")});
        !s)
        return s;
    if (auto s = d->exec("DELETE FROM stock_take_products"); !s) return s;
    // This relies on stock_take_id never being NULL: a single NULL in the inner list would make
    // NOT IN true for no row, and nothing would be deleted.
    return d->exec("DELETE FROM stock_takes WHERE id NOT IN (SELECT stock_take_id FROM stock_take_items)");
}

// Unlike the method above, this also removes counts that have not been sent.
DbStatus DatabaseHelper::deleteStockTakeDataForBusiness(int64_t businessId) {
    // Counts and products are found only through their stock take, so the ids are read first and
    // the stock takes deleted last. If a step fails, the stock takes are still there and the call
    // can be repeated.
    auto ids = d->rows("SELECT id FROM stock_takes WHERE business_id = ?", {businessId});
    if (!ids) return ids.status();
    for (const auto& row : ids.value) {
        const int64_t id = lenient::intAt(row, "id");
        if (auto s = d->exec("DELETE FROM stock_take_items WHERE stock_take_id = ?", {id}); !s) return s;
        if (auto s = d->exec("DELETE FROM stock_take_products WHERE stock_take_id = ?", {id}); !s) return s;
    }
    return d->exec("DELETE FROM stock_takes WHERE business_id = ?", {businessId});
}

}  // namespace app
