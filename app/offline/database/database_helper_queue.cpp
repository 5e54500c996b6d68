// Work made on this computer that the back end does not have yet: pending
// orders and held receipts.

#include "offline/database/database_helper_p.h"

namespace app {

namespace {

constexpr const char* kPendingColumns =
    "SELECT id, local_order_number, sync_status, sync_attempts, error_message, created_at, order_data, "
    "customer_ids_json, customer_snapshot_json, wallet_snapshot_json, force_wallet_deduction FROM pending_orders ";

// A JSON column that may be empty: absent, or its decoded value.
DbResult<std::optional<Json>> optionalJson(const Json& row, const char* column) {
    using R = DbResult<std::optional<Json>>;
    const Json& stored = lenient::at(row, column);
    if (!stored.is_string() || stored.get<std::string>().empty()) return R::of(std::nullopt);
    Json decoded = Json::parse(stored.get<std::string>(), nullptr, false);
    if (decoded.is_discarded()) return R::failure(QStringLiteral("%1 does not hold JSON").arg(column));
    return R::of(std::move(decoded));
}

// The pending offline order: the body with the queue's fields set on it.
DbResult<Json> pendingOrder(const Json& row) {
    auto order = decodeObject(lenient::at(row, "order_data"), "order_data");
    if (!order) return order;
    Json& o = order.value;
    o["local_id"] = lenient::at(row, "id");
    for (const char* key : {"local_order_number", "sync_status", "sync_attempts", "error_message", "created_at"})
        o[key] = lenient::at(row, key);
    const std::pair<const char*, const char*> snapshots[] = {{"customer_ids", "customer_ids_json"},
                                                             {"customer_snapshot", "customer_snapshot_json"},
                                                             {"wallet_snapshot", "wallet_snapshot_json"}};
    for (const auto& [key, column] : snapshots) {
        auto value = optionalJson(row, column);
        if (!value) return DbResult<Json>::failure(value.error);
        if (value.value) o[key] = std::move(*value.value);
    }
    o["force_wallet_deduction"] = lenient::intAt(row, "force_wallet_deduction") == 1;
    return order;
}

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
DbResult<JsonList> heldReceipts(const DbResult<JsonList>& rows, bool memberForm) {
    if (!rows) return rows;
    JsonList out;
    for (const auto& row : rows.value) {
        auto receipt = decodeObject(lenient::at(row, "receipt_data"), "receipt_data");
        if (!receipt) return DbResult<JsonList>::failure(receipt.error);
        Json& r = receipt.value;
        r["local_id"] = lenient::at(row, "id");
        if (memberForm) {
            r["is_synced"] = lenient::intAt(row, "is_synced") == 1;
            r["created_at"] = lenient::at(row, "created_at");
        } else {
            r["business_id"] = lenient::at(row, "business_id");
            r["business_user_id"] = lenient::at(row, "business_user_id");
        }
        out.push_back(std::move(r));
    }
    return DbResult<JsonList>::of(std::move(out));
}

}  // namespace

// ---------------------------------------------------------------- pending orders

DbResult<int64_t> DatabaseHelper::insertPendingOrder(int64_t businessId, const QString& localOrderNumber,
                                                     const Json& orderBody, const Json& customerIds,
                                                     const Json& customerSnapshot, const Json& walletSnapshot,
                                                     bool forceWalletDeduction) {
    return d->insert(
        "INSERT INTO pending_orders (local_order_number, business_id, order_data, sync_status, sync_attempts, "
        "created_at, customer_ids_json, customer_snapshot_json, wallet_snapshot_json, force_wallet_deduction) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {localOrderNumber, businessId, jsonText(orderBody), QString("pending"), int64_t(0), d->now(),
         sqlJsonOrNull(customerIds), sqlJsonOrNull(customerSnapshot), sqlJsonOrNull(walletSnapshot),
         sqlBool(forceWalletDeduction)});
}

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
    if (status == "failed")
        return d->exec(
            "UPDATE pending_orders SET sync_status = ?, error_message = ?, last_sync_attempt = ?, "
            "sync_attempts = sync_attempts + 1 WHERE id = ?",
            {status, sqlOpt(errorMessage), d->now(), localId});
    if (errorMessage)
        return d->exec(
            "UPDATE pending_orders SET sync_status = ?, last_sync_attempt = ?, error_message = ? WHERE id = ?",
            {status, d->now(), *errorMessage, localId});
    return d->exec("UPDATE pending_orders SET sync_status = ?, last_sync_attempt = ? WHERE id = ?",
                   {status, d->now(), localId});
}

DbResult<JsonList> DatabaseHelper::getPendingOrders() {
    return pendingOrders(d->rows(std::string(kPendingColumns) +
                                     "WHERE sync_status IN (?, ?) ORDER BY created_at ASC, id ASC",
                                 {QString("pending"), QString("failed")}));
}

DbResult<JsonList> DatabaseHelper::getPendingOrdersForBusiness(int64_t businessId) {
    return pendingOrders(d->rows(std::string(kPendingColumns) +
                                     "WHERE business_id = ? AND sync_status IN (?, ?) ORDER BY created_at ASC, id ASC",
                                 {businessId, QString("pending"), QString("failed")}));
}

DbResult<int64_t> DatabaseHelper::getPendingOrdersCount() {
    return d->count("SELECT COUNT(*) as count FROM pending_orders WHERE sync_status IN (?, ?)",
                    {QString("pending"), QString("failed")});
}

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
    return d->exec("DELETE FROM pending_orders WHERE id = ?", {localId});
}

DbResult<int64_t> DatabaseHelper::resetSyncingPendingOrders() {
    return d->run("UPDATE pending_orders SET sync_status = ? WHERE sync_status = ?",
                  {QString("pending"), QString("syncing")});
}

// ---------------------------------------------------------------- held receipts

DbResult<int64_t> DatabaseHelper::insertHeldReceipt(int64_t businessId, int64_t businessUserId, bool isSynced,
                                                    const Json& receipt, std::optional<int64_t> serverId) {
    const QString now = d->now();
    return d->insert(
        "INSERT INTO held_receipts (server_id, business_id, business_user_id, receipt_data, is_synced, created_at, "
        "synced_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {sqlOpt(serverId), businessId, businessUserId, jsonText(receipt), sqlBool(isSynced), now,
         isSynced ? SqlValue(now) : sqlNull()});
}

DbResult<int64_t> DatabaseHelper::insertHeldReceiptWithProvisionalId(int64_t businessId, int64_t businessUserId,
                                                                     const QString& provisionalId,
                                                                     const Json& receipt) {
    return d->insert(
        "INSERT INTO held_receipts (provisional_id, server_id, business_id, business_user_id, receipt_data, is_synced, "
        "created_at, synced_at) VALUES (?, NULL, ?, ?, ?, 0, ?, NULL)",
        {provisionalId, businessId, businessUserId, jsonText(receipt), d->now()});
}

DbResult<JsonList> DatabaseHelper::getHeldReceipts(int64_t businessId, int64_t businessUserId) {
    return heldReceipts(d->rows("SELECT id, is_synced, created_at, receipt_data FROM held_receipts "
                                "WHERE business_id = ? AND business_user_id = ? ORDER BY created_at DESC, id DESC",
                                {businessId, businessUserId}),
                        true);
}

DbResult<JsonList> DatabaseHelper::getUnsyncedHeldReceipts() {
    return heldReceipts(d->rows("SELECT id, business_id, business_user_id, receipt_data FROM held_receipts "
                                "WHERE is_synced = ?",
                                {int64_t(0)}),
                        false);
}

DbStatus DatabaseHelper::markHeldReceiptSynced(int64_t localId, std::optional<int64_t> serverId) {
    if (serverId)
        return d->exec("UPDATE held_receipts SET is_synced = 1, synced_at = ?, server_id = ? WHERE id = ?",
                       {d->now(), *serverId, localId});
    return d->exec("UPDATE held_receipts SET is_synced = 1, synced_at = ? WHERE id = ?", {d->now(), localId});
}

DbStatus DatabaseHelper::deleteSyncedHeldReceipts(int64_t businessId, int64_t businessUserId) {
    return d->exec("DELETE FROM held_receipts WHERE business_id = ? AND business_user_id = ? AND is_synced = 1",
                   {businessId, businessUserId});
}

DbStatus DatabaseHelper::deleteHeldReceipt(int64_t localId) {
    return d->exec("DELETE FROM held_receipts WHERE id = ?", {localId});
}

DbStatus DatabaseHelper::deleteHeldReceiptByProvisionalId(const QString& provisionalId) {
    return d->exec("DELETE FROM held_receipts WHERE provisional_id = ?", {provisionalId});
}

}  // namespace app
