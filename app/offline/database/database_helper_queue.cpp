// Work made on this computer that the back end does not have yet: pending
// orders and held receipts.

#include "offline/database/database_helper_p.h"

namespace app {

namespace {

// Selects what pendingOrder reads and ends in a space, so a caller can join its WHERE straight on.
// A column that pendingOrder starts to use has to be added here and in readPendingOrder, which
// lists its own.
constexpr const char* kPendingColumns =
    "SELECT id, local_order_number, sync_status, sync_attempts, error_message, created_at, order_data, "
    "customer_ids_json, customer_snapshot_json, wallet_snapshot_json, force_wallet_deduction FROM pending_orders ";

// A JSON column that may be empty: absent, or its decoded value.
DbResult<std::optional<Json>> optionalJson(const Json& row, const char* column) {
    using R = DbResult<std::optional<Json>>;
    // NULL and the empty text both mean absent. The stored text null is different: it decodes to a
    // JSON null and is returned as a present value.
    const Json& stored = lenient::at(row, column);
    if (!stored.is_string() || stored.get<std::string>().empty()) return R::of(std::nullopt);
    // The last argument turns exceptions off, so bad text comes back as a discarded value and
    // becomes an ordinary failure that names the column.
    Json decoded = Json::parse(stored.get<std::string>(), nullptr, false);
    if (decoded.is_discarded()) return R::failure(QStringLiteral("%1 does not hold JSON").arg(column));
    return R::of(std::move(decoded));
}

// The pending offline order: the body with the queue's fields set on it.
DbResult<Json> pendingOrder(const Json& row) {
    auto order = decodeObject(lenient::at(row, "order_data"), "order_data");
    if (!order) return order;
    Json& o = order.value;
    // The queue's columns are set after the body is decoded and so win over fields of the same
    // name inside order_data.
    o["local_id"] = lenient::at(row, "id");
    for (const char* key : {"local_order_number", "sync_status", "sync_attempts", "error_message", "created_at"})
        o[key] = lenient::at(row, key);
    const std::pair<const char*, const char*> snapshots[] = {{"customer_ids", "customer_ids_json"},
                                                             {"customer_snapshot", "customer_snapshot_json"},
                                                             {"wallet_snapshot", "wallet_snapshot_json"}};
    // Each pair is the field's name in the order, then its column. An absent column sets nothing,
    // so the body's own field, if it has one, stays.
    for (const auto& [key, column] : snapshots) {
        auto value = optionalJson(row, column);
        if (!value) return DbResult<Json>::failure(value.error);
        if (value.value) o[key] = std::move(*value.value);
    }
    // The column holds an integer; the comparison gives callers a JSON truth value instead.
    o["force_wallet_deduction"] = lenient::intAt(row, "force_wallet_deduction") == 1;
    return order;
}

// Rows that decode, and the ones that do not with the reason: one bad row
// must not hide the rest of the queue from the upload.
template <typename Shape>
DbResult<QueueRows> tolerantRows(const DbResult<JsonList>& rows, Shape shape) {
    // A failed query fails the whole call, as there are no rows to sort. Otherwise the call
    // succeeds even when no row decodes: of three rows with a bad second one, `rows` gets two and
    // `unreadable` gets the second one's id and error.
    if (!rows) return DbResult<QueueRows>::failure(rows.error);
    QueueRows out;
    for (const auto& row : rows.value) {
        auto shaped = shape(row);
        if (shaped) out.rows.push_back(std::move(shaped.value));
        else out.unreadable.push_back({lenient::intAt(row, "id"), shaped.error});
    }
    return DbResult<QueueRows>::of(std::move(out));
}

// The strict counterpart of tolerantRows, for lists that are read as a whole: the result is
// complete or a failure, never silently shorter than the query's.
DbResult<JsonList> pendingOrders(const DbResult<JsonList>& rows) {
    if (!rows) return rows;
    JsonList out;
    for (const auto& row : rows.value) {
        auto order = pendingOrder(row);
        if (!order) return DbResult<JsonList>::failure(order.error);  // one bad row fails the read
        out.push_back(std::move(order.value));
    }
    return DbResult<JsonList>::of(std::move(out));
}

// A held receipt: the body with the given columns set on it.
DbResult<Json> heldReceipt(const Json& row, bool memberForm) {
    // The query must have selected the columns of the chosen form: is_synced and created_at for
    // the member form, business_id and business_user_id for the other. Both need id and
    // receipt_data.
    auto receipt = decodeObject(lenient::at(row, "receipt_data"), "receipt_data");
    if (!receipt) return receipt;
    Json& r = receipt.value;
    r["local_id"] = lenient::at(row, "id");
    if (memberForm) {
        r["is_synced"] = lenient::intAt(row, "is_synced") == 1;
        r["created_at"] = lenient::at(row, "created_at");
    } else {
        r["business_id"] = lenient::at(row, "business_id");
        r["business_user_id"] = lenient::at(row, "business_user_id");
    }
    return receipt;
}

// Like pendingOrders, stops at the first receipt that does not decode and fails the whole list.
DbResult<JsonList> heldReceipts(const DbResult<JsonList>& rows, bool memberForm) {
    if (!rows) return rows;
    JsonList out;
    for (const auto& row : rows.value) {
        auto receipt = heldReceipt(row, memberForm);
        if (!receipt) return DbResult<JsonList>::failure(receipt.error);
        out.push_back(std::move(receipt.value));
    }
    return DbResult<JsonList>::of(std::move(out));
}

// Rows the given owner's sign-in may upload: its own and ownerless ones.
constexpr const char* kOwnerMay = "(owner_user_id = ? OR owner_user_id IS NULL)";
// Rows stored for the shop floor under a provisional id reach the back end
// through the local-network queue, never through the offline upload.
constexpr const char* kNotProvisional = "(provisional_id IS NULL OR provisional_id = '')";

}  // namespace

// ---------------------------------------------------------------- pending orders

DbResult<int64_t> DatabaseHelper::insertPendingOrder(int64_t businessId, const QString& localOrderNumber,
                                                     const Json& orderBody, const Json& customerIds,
                                                     const Json& customerSnapshot, const Json& walletSnapshot,
                                                     bool forceWalletDeduction, std::optional<int64_t> ownerUserId,
                                                     const std::optional<QString>& idempotencyKey, bool inFlight,
                                                     const QString& saleId) {
    // A row in flight starts as "sending", a status that claimPendingOrder does not accept, so the
    // upload leaves it alone until queueOrderInFlight or a reset makes it pending. An absent or
    // empty key is replaced by a new one, so the row has a key from the start. Columns,
    // placeholders and values are matched by position alone and must change together.
    return d->insert(
        "INSERT INTO pending_orders (local_order_number, business_id, order_data, sync_status, sync_attempts, "
        "created_at, customer_ids_json, customer_snapshot_json, wallet_snapshot_json, force_wallet_deduction, "
        "owner_user_id, idempotency_key, sale_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {localOrderNumber, businessId, jsonText(orderBody), QString(inFlight ? "sending" : "pending"), int64_t(0), d->now(),
         sqlJsonOrNull(customerIds), sqlJsonOrNull(customerSnapshot), sqlJsonOrNull(walletSnapshot),
         sqlBool(forceWalletDeduction), sqlOpt(ownerUserId),
         idempotencyKey && !idempotencyKey->isEmpty() ? *idempotencyKey : newUploadKey(),
         saleId.isEmpty() ? sqlNull() : SqlValue(saleId)});
}

// Hands an order whose direct sending did not finish to the ordinary upload. The status test makes
// this work once: false means that the row is gone or no longer "sending", and nothing was
// changed.
DbResult<bool> DatabaseHelper::queueOrderInFlight(int64_t localId) {
    auto changed = d->run("UPDATE pending_orders SET sync_status = ? WHERE id = ? AND sync_status = ?",
                          {QString("pending"), localId, QString("sending")});
    if (!changed) return DbResult<bool>::failure(changed.error);
    return DbResult<bool>::of(changed.value == 1);
}

// Removes the row only while it is still "sending". Once it has been put back to pending, by
// queueOrderInFlight or resetSyncingPendingOrders, this returns false and the order stays queued.
DbResult<bool> DatabaseHelper::dropOrderInFlight(int64_t localId) {
    auto changed = d->run("DELETE FROM pending_orders WHERE id = ? AND sync_status = ?", {localId, QString("sending")});
    if (!changed) return DbResult<bool>::failure(changed.error);
    return DbResult<bool>::of(changed.value == 1);
}

// For a caller that knows the key but not the row id. Shop-floor rows are left out even if they
// carry the same key, and finding no row is a success.
DbStatus DatabaseHelper::dropOrderInFlightWithKey(int64_t businessId, const QString& key) {
    return d->exec(std::string("DELETE FROM pending_orders WHERE business_id = ? AND idempotency_key = ? AND "
                               "sync_status = ? AND ") + kNotProvisional,
                   {businessId, key, QString("sending")});
}

// Sets neither an owner nor an upload key. The provisional id keeps the row out of the upload
// queries and out of claimPendingOrder, both of which demand kNotProvisional.
DbResult<int64_t> DatabaseHelper::insertPendingOrderWithProvisionalId(int64_t businessId,
                                                                      const QString& localOrderNumber,
                                                                      const Json& orderBody,
                                                                      const QString& provisionalId,
                                                                      const QString& sourceType,
                                                                      const std::optional<QString>& clientDeviceId) {
    return d->insert(
        "INSERT INTO pending_orders (local_order_number, provisional_id, business_id, order_data, source_type, "
        "client_device_id, sync_status, sync_attempts, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {localOrderNumber, provisionalId, businessId, jsonText(orderBody), sourceType, sqlOpt(clientDeviceId),
         QString("pending"), int64_t(0), d->now()});
}

DbStatus DatabaseHelper::updatePendingOrderStatus(int64_t localId, const QString& status,
                                                  const std::optional<QString>& errorMessage) {
    // Only a failure counts as an attempt: a row with 2 attempts goes to 3 here, while a change to
    // another status leaves it at 2. The message is always written in this branch, so a failure
    // without one clears the earlier text.
    if (status == "failed")
        return d->exec(
            "UPDATE pending_orders SET sync_status = ?, error_message = ?, last_sync_attempt = ?, "
            "sync_attempts = sync_attempts + 1 WHERE id = ?",
            {status, sqlOpt(errorMessage), d->now(), localId});
    // For the other statuses a message replaces the stored one only when it is given; without one,
    // the statement below leaves the last error readable on the row.
    if (errorMessage)
        return d->exec(
            "UPDATE pending_orders SET sync_status = ?, last_sync_attempt = ?, error_message = ? WHERE id = ?",
            {status, d->now(), *errorMessage, localId});
    return d->exec("UPDATE pending_orders SET sync_status = ?, last_sync_attempt = ? WHERE id = ?",
                   {status, d->now(), localId});
}

// Covers all businesses and includes orders in flight. The id settles the order of rows created at
// the same time.
DbResult<JsonList> DatabaseHelper::getPendingOrders() {
    return pendingOrders(d->rows(std::string(kPendingColumns) +
                                     "WHERE sync_status IN (?, ?, ?) ORDER BY created_at ASC, id ASC",
                                 {QString("pending"), QString("failed"), QString("sending")}));
}

// Leaves out orders in flight, unlike getPendingOrders. The page and the count below use the same
// two statuses.
DbResult<JsonList> DatabaseHelper::getPendingOrdersForBusiness(int64_t businessId) {
    return pendingOrders(d->rows(std::string(kPendingColumns) +
                                     "WHERE business_id = ? AND sync_status IN (?, ?) ORDER BY created_at ASC, id ASC",
                                 {businessId, QString("pending"), QString("failed")}));
}

// The id as second sort key gives rows with equal times a fixed order; without it a row could show
// up on two pages or on none. Offset 20 with limit 10 gives the 21st to the 30th order.
DbResult<JsonList> DatabaseHelper::getPendingOrdersPageForBusiness(int64_t businessId, int64_t offset, int64_t limit) {
    return pendingOrders(d->rows(std::string(kPendingColumns) +
                                     "WHERE business_id = ? AND sync_status IN (?, ?) ORDER BY created_at ASC, id ASC "
                                     "LIMIT ? OFFSET ?",
                                 {businessId, QString("pending"), QString("failed"), limit, offset}));
}

// Its condition must stay equal to that of getPendingOrdersPageForBusiness, else the total and the
// pages disagree.
DbResult<int64_t> DatabaseHelper::getPendingOrdersCountForBusiness(int64_t businessId) {
    return d->count("SELECT COUNT(*) as count FROM pending_orders WHERE business_id = ? AND sync_status IN (?, ?)",
                    {businessId, QString("pending"), QString("failed")});
}

// Counts by the same statuses as getPendingOrders, orders in flight included. It decodes nothing,
// so a row with a bad body counts here although it makes that list fail.
DbResult<int64_t> DatabaseHelper::getPendingOrdersCount() {
    return d->count("SELECT COUNT(*) as count FROM pending_orders WHERE sync_status IN (?, ?, ?)",
                    {QString("pending"), QString("failed"), QString("sending")});
}

// Searches every business and takes the lowest id if several rows share the provisional id.
DbResult<std::optional<Json>> DatabaseHelper::getPendingOrderByProvisionalId(const QString& provisionalId) {
    using R = DbResult<std::optional<Json>>;
    auto row = d->firstRow(
        "SELECT id, provisional_id, local_order_number, sync_status, source_type, order_data FROM pending_orders "
        "WHERE provisional_id = ? ORDER BY id LIMIT 1",
        {provisionalId});
    if (!row || !row.value) return row;
    auto order = decodeObject(lenient::at(*row.value, "order_data"), "order_data");
    if (!order) return R::failure(order.error);
    order.value["local_id"] = lenient::at(*row.value, "id");
    for (const char* key : {"provisional_id", "local_order_number", "sync_status", "source_type"})
        order.value[key] = lenient::at(*row.value, key);
    return R::of(std::move(order.value));
}

DbStatus DatabaseHelper::deletePendingOrder(int64_t localId) {
    // A shop-floor sale also waits in the local-network queue: both go, or neither.
    Impl::EndedAction ended;
    const DbStatus done = inTransaction([&]() -> DbStatus {
        // Read before the deletion, because the steps after it need the row's business,
        // provisional id and key, which are then gone.
        auto row = d->firstRow("SELECT business_id, provisional_id, idempotency_key FROM pending_orders WHERE id = ?",
                               {localId});
        if (!row) return row.status();
        if (auto s = d->exec("DELETE FROM pending_orders WHERE id = ?", {localId}); !s) return s;
        // A row that was already gone is a success, so deleting twice does no harm.
        if (!row.value) return DbStatus::success();
        if (auto s = d->endUnsettledOfRow(*row.value, ended); !s) return s;
        const int64_t businessId = lenient::intAt(*row.value, "business_id");
        const QString provisionalId = lenient::textAt(*row.value, "provisional_id");
        // An ordinary order has no provisional id and therefore no item in the local-network
        // queue. Going on with an empty id would match items whose own id is empty.
        if (provisionalId.isEmpty()) return DbStatus::success();
        return d->exec("DELETE FROM lan_sync_queue WHERE entity_type = ? AND provisional_id = ? AND business_id = ?",
                       {QString("order"), provisionalId, businessId});
    });
    // `ended` may have been filled before a later step failed and undid the work, so it counts
    // only together with a successful `done`.
    if (done && ended) d->tellUnsettledEnded(ended->first, ended->second);
    return done;
}

// Ends an order the back end will not take: the row stays, marked failed with the reason, and the
// unsettled action under its key ends in the same transaction, so neither change is stored without
// the other.
DbStatus DatabaseHelper::markPendingOrderRefused(int64_t localId, const QString& reason) {
    Impl::EndedAction ended;
    const DbStatus done = inTransaction([&]() -> DbStatus {
        auto row = d->firstRow("SELECT business_id, idempotency_key FROM pending_orders WHERE id = ?", {localId});
        if (!row) return row.status();
        // Also raises sync_attempts by one, as for any failure. Without a row it changes nothing,
        // and the next line ends the work as a success.
        if (auto s = updatePendingOrderStatus(localId, QStringLiteral("failed"), reason); !s) return s;
        if (!row.value) return DbStatus::success();
        return d->endUnsettledOfRow(*row.value, ended);
    });
    if (done && ended) d->tellUnsettledEnded(ended->first, ended->second);
    return done;
}

// Gives the business and provisional id under which the sale waits in lan_sync_queue. An unknown
// id and an ordinary order both give nullopt; only a failed read is a failure.
DbResult<std::optional<std::pair<int64_t, QString>>> DatabaseHelper::getShopFloorSale(int64_t localId) {
    using R = DbResult<std::optional<std::pair<int64_t, QString>>>;
    auto row = d->firstRow("SELECT business_id, provisional_id FROM pending_orders WHERE id = ?", {localId});
    if (!row) return R::failure(row.error);
    if (!row.value) return R::of(std::nullopt);
    const QString provisionalId = lenient::textAt(*row.value, "provisional_id");
    if (provisionalId.isEmpty()) return R::of(std::nullopt);
    return R::of(std::make_pair(lenient::intAt(*row.value, "business_id"), provisionalId));
}

namespace {
// Joined into statements as fixed text, so it adds no placeholder to count when binding. A status
// left out of this list drops out of every count built on it.
constexpr const char* kUnsent = "('pending', 'failed', 'syncing', 'sending')";
// A shop-floor item the back end refused for good is no longer owed.
const std::string kLanRefused = "(q.sync_status = 'failed' AND COALESCE(q.sync_attempts, 0) >= " +
                                std::to_string(DatabaseHelper::kLanSyncAttemptLimit) + ")";
}

// Without a business it counts over all of them. A sale held in both queues is counted by the
// first subquery and kept out of the second, because its provisional id is found in
// pending_orders.
DbResult<int64_t> DatabaseHelper::countUnsentSales(std::optional<int64_t> businessId) {
    // A shop-floor sale made on this till sits in both queues; one that a
    // paired till pushed sits in the local-network queue alone. Each counts once.
    const std::string business = businessId ? " AND business_id = ?" : "";
    // Take one sale in both queues, one pushed by a paired till and one in both whose queue item
    // is refused. The first subquery counts the first sale and drops the refused one; the second
    // subquery counts the pushed sale alone, so the result is 2. An ordinary order has a NULL
    // provisional id, which equals nothing, so its NOT EXISTS holds and it is counted.
    const std::string sql =
        std::string("SELECT (SELECT COUNT(*) FROM pending_orders p WHERE sync_status IN ") + kUnsent + business +
        " AND NOT EXISTS (SELECT 1 FROM lan_sync_queue q WHERE q.entity_type = 'order' AND q.provisional_id = "
        "p.provisional_id AND " + kLanRefused + ")"
        ") + (SELECT COUNT(*) FROM lan_sync_queue q WHERE q.entity_type = 'order' AND NOT " + kLanRefused +
        " AND q.sync_status IN " + kUnsent +
        (businessId ? " AND q.business_id = ?" : "") +
        " AND NOT EXISTS (SELECT 1 FROM pending_orders p WHERE p.provisional_id = q.provisional_id)) AS count";
    Binds binds;
    // Each subquery has its own placeholder for the business, so the same id is bound twice.
    // Without a business the text has none and the list must stay empty.
    if (businessId) binds = {*businessId, *businessId};
    return d->count(sql, binds);
}

DbResult<JsonList> DatabaseHelper::getUnsettledPaymentsOutsideQueue() {
    // A sale kept in the queue under its key is counted there, once.
    return d->rows(std::string("SELECT u.* FROM unsettled_payments u WHERE NOT EXISTS (SELECT 1 FROM pending_orders p "
                               "WHERE p.idempotency_key = u.idempotency_key AND p.sync_status IN ") +
                   kUnsent + ") ORDER BY u.id");
}

// Covers queue items other than orders. A held receipt counts only when no held_receipts row has
// its provisional id; one that has such a row is left to the counts over that table. Items refused
// for good are left out.
DbResult<int64_t> DatabaseHelper::countUnsentShopFloorExtras() {
    return d->count(std::string("SELECT COUNT(*) as count FROM lan_sync_queue q WHERE NOT ") + kLanRefused +
                    " AND q.sync_status IN " + kUnsent +
                    " AND q.entity_type <> 'order' AND NOT (q.entity_type = 'held_receipt' AND EXISTS "
                    "(SELECT 1 FROM held_receipts h WHERE h.provisional_id = q.provisional_id))");
}

// Finds orders whose sending was begun and has no recorded end. It has to be read before
// resetSyncingPendingOrders, which turns the same two statuses into pending and so removes the
// only sign of the interruption.
DbResult<std::vector<int64_t>> DatabaseHelper::getInterruptedPendingOrderIds() {
    using R = DbResult<std::vector<int64_t>>;
    auto rows = d->rows("SELECT id FROM pending_orders WHERE sync_status IN (?, ?) ORDER BY id",
                        {QString("syncing"), QString("sending")});
    if (!rows) return R::failure(rows.error);
    std::vector<int64_t> ids;
    // A row whose id cannot be read as an integer is skipped, not reported as id 0.
    for (const Json& row : rows.value)
        if (auto id = lenient::optIntAt(row, "id")) ids.push_back(*id);
    return R::of(std::move(ids));
}

// Makes interrupted orders claimable again and returns how many there were. It touches every such
// row, so it must not run while an upload or a direct sending is under way, whose rows would be
// taken from it.
DbResult<int64_t> DatabaseHelper::resetSyncingPendingOrders() {
    return d->run("UPDATE pending_orders SET sync_status = ? WHERE sync_status IN (?, ?)",
                  {QString("pending"), QString("syncing"), QString("sending")});
}

// ---------------------------------------------------------------- pending orders: upload

DbResult<QueueRows> DatabaseHelper::getUploadablePendingOrders(int64_t ownerUserId) {
    // The values follow the joined text: kOwnerMay brings one placeholder, for the owner, and
    // kNotProvisional none. Orders that have used up their attempts are included here;
    // claimPendingOrder is what turns them away.
    return tolerantRows(d->rows(std::string(kPendingColumns) + "WHERE sync_status IN (?, ?) AND " + kOwnerMay +
                                    " AND " + kNotProvisional + " ORDER BY created_at ASC, id ASC",
                                {QString("pending"), QString("failed"), ownerUserId}),
                        pendingOrder);
}

// Adds the attempt limit that the list above does not apply, so it can be lower than the number of
// rows listed. With a limit of 5, an order with 4 attempts counts and one with 5 does not.
DbResult<int64_t> DatabaseHelper::countUploadablePendingOrders(int64_t ownerUserId, int attemptLimit) {
    return d->count(std::string("SELECT COUNT(*) as count FROM pending_orders WHERE sync_status IN (?, ?) AND "
                                "sync_attempts < ? AND ") +
                        kOwnerMay + " AND " + kNotProvisional,
                    {QString("pending"), QString("failed"), int64_t(attemptLimit), ownerUserId});
}

// Answers with at most one entry: in `rows` when the order decodes, in `unreadable` when it does
// not, and in neither when the row no longer exists. The status is not tested.
DbResult<QueueRows> DatabaseHelper::readPendingOrder(int64_t localId) {
    return tolerantRows(d->rows(std::string("SELECT id, local_order_number, sync_status, sync_attempts, "
                                            "error_message, created_at, order_data, customer_ids_json, "
                                            "customer_snapshot_json, wallet_snapshot_json, force_wallet_deduction, "
                                            "owner_user_id, idempotency_key, business_id, sale_id FROM pending_orders "
                                            "WHERE id = ?"),
                                {localId}),
                        [](const Json& row) {
                            // A row that fails to decode has no object to set fields on, so each
                            // line below tests `order`, and the untouched failure reaches
                            // tolerantRows.
                            auto order = pendingOrder(row);
                            if (order) order.value["owner_user_id"] = lenient::at(row, "owner_user_id");
                            if (order) order.value["idempotency_key"] = lenient::at(row, "idempotency_key");
                            // The sale it belongs to, beside the body (never sent).
                            if (order) order.value["queued_sale_id"] = lenient::at(row, "sale_id");
                            // The prefix keeps the column apart from a business_id inside the
                            // body, which would otherwise be overwritten and sent changed.
                            if (order) order.value["queued_business_id"] = lenient::at(row, "business_id");
                            return order;
                        });
}

// Test and change are one UPDATE, so of two callers claiming the same order only the first changes
// a row; the second finds it "syncing" and gets false. False also covers a missing row, another
// owner's order, a shop-floor row and used-up attempts. Claiming does not raise sync_attempts;
// recording a failure does.
DbResult<bool> DatabaseHelper::claimPendingOrder(int64_t localId, int64_t ownerUserId, int attemptLimit) {
    auto changed = d->run(std::string("UPDATE pending_orders SET sync_status = ?, last_sync_attempt = ? "
                                      "WHERE id = ? AND sync_status IN (?, ?) AND sync_attempts < ? AND ") +
                              kOwnerMay + " AND " + kNotProvisional,
                          {QString("syncing"), d->now(), localId, QString("pending"), QString("failed"),
                           int64_t(attemptLimit), ownerUserId});
    if (!changed) return DbResult<bool>::failure(changed.error);
    return DbResult<bool>::of(changed.value == 1);
}

// Lifts the attempts to the limit at once, as trying again cannot make the text readable. With a
// limit of 5, 1 becomes 5, while 7 stays 7. The row then fails the attempt test in
// claimPendingOrder but remains stored with its reason.
DbStatus DatabaseHelper::markPendingOrderUnreadable(int64_t localId, const QString& reason, int attemptLimit) {
    return d->exec(
        "UPDATE pending_orders SET sync_status = ?, error_message = ?, last_sync_attempt = ?, "
        "sync_attempts = MAX(sync_attempts, ?) WHERE id = ?",
        {QString("failed"), reason, d->now(), int64_t(attemptLimit), localId});
}

// Uploaded orders keep their rows, with the status "synced", until this runs; the number removed
// is returned.
DbResult<int64_t> DatabaseHelper::deleteUploadedPendingOrders() {
    return d->run("DELETE FROM pending_orders WHERE sync_status = ?", {QString("synced")});
}

// ---------------------------------------------------------------- held receipts

DbResult<int64_t> DatabaseHelper::insertHeldReceipt(int64_t businessId, int64_t businessUserId, bool isSynced,
                                                    const Json& receipt, std::optional<int64_t> serverId,
                                                    std::optional<int64_t> ownerUserId) {
    // Read once, so a receipt stored as already synced has exactly the same created_at and
    // synced_at.
    const QString now = d->now();
    // A receipt the back end already has needs no upload and gets a NULL key; one made here starts
    // as pending with a new key. is_synced, synced_at, sync_status and the key all follow from
    // isSynced and have to agree.
    return d->insert(
        "INSERT INTO held_receipts (server_id, business_id, business_user_id, receipt_data, is_synced, created_at, "
        "synced_at, owner_user_id, sync_status, idempotency_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sqlOpt(serverId), businessId, businessUserId, jsonText(receipt), sqlBool(isSynced), now,
         isSynced ? SqlValue(now) : sqlNull(), sqlOpt(ownerUserId), QString(isSynced ? "synced" : "pending"),
         isSynced ? sqlNull() : SqlValue(newUploadKey())});
}

// Does not set an owner, a key or a sync_status. The provisional id keeps the receipt out of the
// offline upload, while getUnsyncedHeldReceipts still lists it.
DbResult<int64_t> DatabaseHelper::insertHeldReceiptWithProvisionalId(int64_t businessId, int64_t businessUserId,
                                                                     const QString& provisionalId,
                                                                     const Json& receipt) {
    return d->insert(
        "INSERT INTO held_receipts (provisional_id, server_id, business_id, business_user_id, receipt_data, is_synced, "
        "created_at, synced_at) VALUES (?, NULL, ?, ?, ?, 0, ?, NULL)",
        {provisionalId, businessId, businessUserId, jsonText(receipt), d->now()});
}

// Receipts waiting for deletion at the back end are already used up and stay hidden. COALESCE is
// needed because a NULL status compared with != gives NULL, which would hide those receipts as
// well.
DbResult<JsonList> DatabaseHelper::getHeldReceipts(int64_t businessId, int64_t businessUserId) {
    return heldReceipts(d->rows("SELECT id, is_synced, created_at, receipt_data FROM held_receipts "
                                "WHERE business_id = ? AND business_user_id = ? AND COALESCE(sync_status, '') != ? "
                                "ORDER BY created_at DESC, id DESC",
                                {businessId, businessUserId, QString("delete_pending")}),
                        true);
}

// Looks at is_synced alone, so receipts of every owner and upload status are included, shop-floor
// ones too. One receipt that does not decode fails the list; getUploadableHeldReceipts is the
// tolerant read.
DbResult<JsonList> DatabaseHelper::getUnsyncedHeldReceipts() {
    return heldReceipts(d->rows("SELECT id, business_id, business_user_id, receipt_data FROM held_receipts "
                                "WHERE is_synced = ?",
                                {int64_t(0)}),
                        false);
}

// Applies whatever the present status is, unlike markClaimedHeldReceiptSynced. Passing no server
// id keeps the one already stored, through COALESCE.
DbStatus DatabaseHelper::markHeldReceiptSynced(int64_t localId, std::optional<int64_t> serverId) {
    return d->exec(
        "UPDATE held_receipts SET is_synced = 1, synced_at = ?, sync_status = ?, server_id = COALESCE(?, server_id) "
        "WHERE id = ?",
        {d->now(), QString("synced"), sqlOpt(serverId), localId});
}

// Rows waiting for deletion are kept although they are synced: they are the only record here that
// the back end's copy still has to go.
DbStatus DatabaseHelper::deleteSyncedHeldReceipts(int64_t businessId, int64_t businessUserId) {
    return d->exec("DELETE FROM held_receipts WHERE business_id = ? AND business_user_id = ? AND is_synced = 1 "
                   "AND COALESCE(sync_status, '') != ?",
                   {businessId, businessUserId, QString("delete_pending")});
}

DbStatus DatabaseHelper::consumeHeldReceipt(int64_t localId) {
    // A copy of a receipt the back end holds keeps its row until the back
    // end's copy is deleted too, else the receipt could be sold twice.
    auto marked = d->run("UPDATE held_receipts SET sync_status = ?, error_message = NULL "
                         "WHERE id = ? AND is_synced = 1 AND server_id IS NOT NULL",
                         {QString("delete_pending"), localId});
    if (!marked) return DbStatus::failure(marked.error);
    // No row marked means that the receipt is not synced or has no server id, so there is no known
    // copy elsewhere and the row can go at once. A synced receipt with server id 40 stays as
    // "delete_pending" instead.
    if (marked.value == 1) return DbStatus::success();
    return deleteHeldReceipt(localId);
}

// Removes other rows with the server id of a receipt that waits for deletion. Such a row, stored
// anew from the back end, would make getHeldReceipts show the used-up receipt again. The waiting
// row itself stays.
DbStatus DatabaseHelper::dropHeldReceiptsPendingDelete() {
    return d->exec("DELETE FROM held_receipts WHERE COALESCE(sync_status, '') != ? AND server_id IN "
                   "(SELECT server_id FROM held_receipts WHERE sync_status = ? AND server_id IS NOT NULL)",
                   {QString("delete_pending"), QString("delete_pending")});
}

// Each pair is the local row id, then the server id, oldest row first. These are the rows
// consumeHeldReceipt marked.
DbResult<std::vector<std::pair<int64_t, int64_t>>> DatabaseHelper::getHeldReceiptDeletes() {
    using R = DbResult<std::vector<std::pair<int64_t, int64_t>>>;
    auto rows = d->rows("SELECT id, server_id FROM held_receipts WHERE sync_status = ? AND server_id IS NOT NULL "
                        "ORDER BY id ASC",
                        {QString("delete_pending")});
    if (!rows) return R::failure(rows.error);
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const Json& row : rows.value) out.emplace_back(lenient::intAt(row, "id"), lenient::intAt(row, "server_id"));
    return R::of(std::move(out));
}

// The status test keeps a late answer from changing a row that has moved on. Once marked, the
// receipt is no longer returned by getHeldReceiptDeletes and is visible again in getHeldReceipts.
DbStatus DatabaseHelper::markHeldReceiptDeleteFailed(int64_t localId, const QString& reason) {
    return d->exec("UPDATE held_receipts SET sync_status = ?, error_message = ? WHERE id = ? AND sync_status = ?",
                   {QString("delete_failed"), reason, localId, QString("delete_pending")});
}

// Deletes the row whatever its state. For a receipt that may also be stored at the back end,
// consumeHeldReceipt is the call that keeps the deletion owed.
DbStatus DatabaseHelper::deleteHeldReceipt(int64_t localId) {
    return d->exec("DELETE FROM held_receipts WHERE id = ?", {localId});
}

// Not limited to one business, and leaves lan_sync_queue alone;
// deleteHeldReceiptOfBusinessByProvisionalId is the call that handles both.
DbStatus DatabaseHelper::deleteHeldReceiptByProvisionalId(const QString& provisionalId) {
    return d->exec("DELETE FROM held_receipts WHERE provisional_id = ?", {provisionalId});
}

// ---------------------------------------------------------------- held receipts: upload

DbResult<QueueRows> DatabaseHelper::getUploadableHeldReceipts(int64_t ownerUserId) {
    // Only "pending" receipts are offered. Unlike a failed order, a failed receipt is not taken up
    // again, which is what keeps one marked by markHeldReceiptUnreadable out of later uploads.
    return tolerantRows(d->rows(std::string("SELECT id, business_id, business_user_id, receipt_data FROM held_receipts "
                                            "WHERE is_synced = ? AND sync_status = ? AND ") +
                                    kOwnerMay + " AND " + kNotProvisional + " ORDER BY id ASC",
                                {int64_t(0), QString("pending"), ownerUserId}),
                        [](const Json& row) { return heldReceipt(row, false); });
}

// Returns one entry at most, and none once the receipt is synced or gone. The status, owner and
// key are added for the upload, so the result is more than the plain receipt body.
DbResult<QueueRows> DatabaseHelper::readUnsyncedHeldReceipt(int64_t localId) {
    return tolerantRows(d->rows("SELECT id, business_id, business_user_id, receipt_data, sync_status, owner_user_id, "
                                "idempotency_key FROM held_receipts WHERE id = ? AND is_synced = ?",
                                {localId, int64_t(0)}),
                        [](const Json& row) {
                            auto receipt = heldReceipt(row, false);
                            if (!receipt) return receipt;
                            receipt.value["sync_status"] = lenient::at(row, "sync_status");
                            receipt.value["owner_user_id"] = lenient::at(row, "owner_user_id");
                            receipt.value["idempotency_key"] = lenient::at(row, "idempotency_key");
                            return receipt;
                        });
}

// Works like claimPendingOrder, by testing and changing in one statement, but accepts only
// "pending" and knows no attempt limit. True means that this caller holds the receipt and must end
// the claim by marking it synced, marking it failed or releasing it.
DbResult<bool> DatabaseHelper::claimHeldReceipt(int64_t localId, int64_t ownerUserId) {
    auto changed = d->run(std::string("UPDATE held_receipts SET sync_status = ? "
                                      "WHERE id = ? AND is_synced = ? AND sync_status = ? AND ") +
                              kOwnerMay + " AND " + kNotProvisional,
                          {QString("syncing"), localId, int64_t(0), QString("pending"), ownerUserId});
    if (!changed) return DbResult<bool>::failure(changed.error);
    return DbResult<bool>::of(changed.value == 1);
}

// Puts a claimed receipt back for a later try and keeps the reason on the row. If it is no longer
// "syncing", nothing changes and the call still succeeds.
DbStatus DatabaseHelper::releaseHeldReceipt(int64_t localId, const QString& reason) {
    return d->exec("UPDATE held_receipts SET sync_status = ?, error_message = ? WHERE id = ? AND sync_status = ?",
                   {QString("pending"), reason, localId, QString("syncing")});
}

// Succeeds only while the claim stands. False tells the uploader that the row was deleted, reset
// or changed meanwhile, so the server id it received was not stored.
DbResult<bool> DatabaseHelper::markClaimedHeldReceiptSynced(int64_t localId, std::optional<int64_t> serverId) {
    auto changed = d->run(
        "UPDATE held_receipts SET is_synced = 1, synced_at = ?, sync_status = ?, server_id = COALESCE(?, server_id) "
        "WHERE id = ? AND sync_status = ?",
        {d->now(), QString("synced"), sqlOpt(serverId), localId, QString("syncing")});
    if (!changed) return DbResult<bool>::failure(changed.error);
    return DbResult<bool>::of(changed.value == 1);
}

// is_synced stays 0, so the receipt still counts as unsynced in getQueueCounts although the upload
// no longer offers it.
DbStatus DatabaseHelper::markHeldReceiptUnreadable(int64_t localId, const QString& reason) {
    return d->exec("UPDATE held_receipts SET sync_status = ?, error_message = ? WHERE id = ?",
                   {QString("failed"), reason, localId});
}

// Gives up all open claims, so an upload still running would find its receipt "pending" and get
// false from markClaimedHeldReceiptSynced.
DbResult<int64_t> DatabaseHelper::resetSyncingHeldReceipts() {
    return d->run("UPDATE held_receipts SET sync_status = ? WHERE sync_status = ?",
                  {QString("pending"), QString("syncing")});
}

// ---------------------------------------------------------------- counts

DbResult<QueueCounts> DatabaseHelper::getQueueCounts(std::optional<int64_t> signedInUserId) {
    using R = DbResult<QueueCounts>;
    QueueCounts c;
    // A sale on its way counts as waiting until the back end has it.
    const std::pair<int64_t*, const char*> byStatus[] = {{&c.pendingOrders, "pending"}, {&c.pendingOrders, "sending"},
                                                         {&c.failedOrders, "failed"}};
    // "pending" and "sending" point at the same field, which is why the count is added and not
    // assigned: 3 pending, 2 sending and 1 failed give 5 pending orders and 1 failed.
    for (const auto& [field, status] : byStatus) {
        auto n = d->count("SELECT COUNT(*) as count FROM pending_orders WHERE sync_status = ?", {QString(status)});
        if (!n) return R::failure(n.error);
        *field += n.value;
    }
    // Counts by is_synced alone, so failed receipts and those being uploaded are included.
    auto receipts = d->count("SELECT COUNT(*) as count FROM held_receipts WHERE is_synced = ?", {int64_t(0)});
    if (!receipts) return R::failure(receipts.error);
    c.unsyncedReceipts = receipts.value;

    // Owned by someone, and not by the signed-in user (-1 matches no user).
    const SqlValue me = signedInUserId ? SqlValue(*signedInUserId) : SqlValue(int64_t(-1));
    // Ownerless orders are left out, since any account may upload them. With nobody signed in,
    // every order that has an owner counts: for owners 4, 4 and 9 that is 3, and with user 4
    // signed in it is 1.
    auto orders = d->count(
        "SELECT COUNT(*) as count FROM pending_orders WHERE sync_status IN (?, ?, ?, ?) AND owner_user_id IS NOT NULL "
        "AND owner_user_id <> ?",
        {QString("pending"), QString("failed"), QString("syncing"), QString("sending"), me});
    if (!orders) return R::failure(orders.error);
    c.ordersOfOtherAccounts = orders.value;
    auto others = d->count(
        "SELECT COUNT(*) as count FROM held_receipts WHERE is_synced = ? AND owner_user_id IS NOT NULL "
        "AND owner_user_id <> ?",
        {int64_t(0), me});
    if (!others) return R::failure(others.error);
    c.receiptsOfOtherAccounts = others.value;
    // The shop floor's queue keeps its own owner: what another account
    // queued there waits for that account too.
    auto floor = [&](const char* kind) {
        // The provisional-id inserts set no owner on their pending_orders and held_receipts rows,
        // so the account behind shop-floor work is looked up in this table. Captures `me`, so it
        // applies the same rule for nobody signed in.
        return d->count(
            "SELECT COUNT(*) as count FROM lan_sync_queue WHERE entity_type = ? AND sync_status IN (?, ?, ?) AND "
            "owner_user_id IS NOT NULL AND owner_user_id <> ?",
            {QString(kind), QString("pending"), QString("failed"), QString("syncing"), me});
    };
    auto floorOrders = floor("order");
    auto floorReceipts = floor("held_receipt");
    if (!floorOrders) return R::failure(floorOrders.error);
    if (!floorReceipts) return R::failure(floorReceipts.error);
    // Added to the totals from the offline tables, so each figure covers both ways of sending.
    c.ordersOfOtherAccounts += floorOrders.value;
    c.receiptsOfOtherAccounts += floorReceipts.value;
    return R::of(c);
}

}  // namespace app
