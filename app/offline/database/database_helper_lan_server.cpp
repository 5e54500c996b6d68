// What the local-network server reads and writes beyond the shared tables'
// basic operations: business-limited lookups, pages in SQL, idempotency
// keys of creations, and the paired client tills.

#include "offline/database/database_helper_p.h"

namespace app {

DbResult<JsonList> DatabaseHelper::getBusinessPricesPage(int64_t businessId, int64_t offset, int64_t limit) {
    return d->records("SELECT price_data FROM business_prices WHERE business_id = ? ORDER BY rowid LIMIT ? OFFSET ?",
                      {businessId, limit, offset}, "price_data");
}

DbResult<std::vector<std::string>> DatabaseHelper::getBusinessPricesPageTexts(int64_t businessId, int64_t offset,
                                                                             int64_t limit) {
    using R = DbResult<std::vector<std::string>>;
    auto rows = d->rows("SELECT price_data FROM business_prices WHERE business_id = ? ORDER BY rowid LIMIT ? OFFSET ?",
                        {businessId, limit, offset});
    if (!rows) return R::failure(rows.error);
    std::vector<std::string> out;
    out.reserve(rows.value.size());
    for (auto& row : rows.value) {
        auto it = row.find("price_data");
        if (it == row.end() || !it->is_string()) return R::failure(QStringLiteral("price_data does not hold a JSON object"));
        std::string text = std::move(it->get_ref<std::string&>());
        // Written here by the JSON writer: the braces are checked, not the
        // whole text (a full parse costs as much as decoding the page).
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        if (first == std::string::npos || text[first] != '{' || text[last] != '}')
            return R::failure(QStringLiteral("price_data does not hold a JSON object"));
        out.push_back(std::move(text));
    }
    return R::of(std::move(out));
}

DbResult<std::optional<Json>> DatabaseHelper::getBusinessPriceOfBusiness(int64_t businessId, int64_t listingId) {
    return d->firstRecord("SELECT price_data FROM business_prices WHERE id = ? AND business_id = ?",
                          {listingId, businessId}, "price_data");
}

DbResult<std::optional<Json>> DatabaseHelper::getPendingOrderByProvisionalIdOfBusiness(int64_t businessId,
                                                                                       const QString& provisionalId) {
    using R = DbResult<std::optional<Json>>;
    auto row = d->firstRow(
        "SELECT id, provisional_id, local_order_number, sync_status, source_type, order_data FROM pending_orders "
        "WHERE provisional_id = ? AND business_id = ? ORDER BY id LIMIT 1",
        {provisionalId, businessId});
    if (!row || !row.value) return row;
    auto order = decodeObject(lenient::at(*row.value, "order_data"), "order_data");
    if (!order) return R::failure(order.error);
    order.value["local_id"] = lenient::at(*row.value, "id");
    for (const char* key : {"provisional_id", "local_order_number", "sync_status", "source_type"})
        order.value[key] = lenient::at(*row.value, key);
    return R::of(std::move(order.value));
}

DbResult<bool> DatabaseHelper::isLocalOrderNumberTaken(const QString& localOrderNumber) {
    auto n = d->count("SELECT COUNT(*) as count FROM pending_orders WHERE local_order_number = ?", {localOrderNumber});
    if (!n) return DbResult<bool>::failure(n.error);
    return DbResult<bool>::of(n.value > 0);
}

DbResult<std::optional<Json>> DatabaseHelper::getPendingOrderByIdempotencyKey(int64_t businessId, const QString& key) {
    return d->firstRow(
        "SELECT id, provisional_id, local_order_number, order_data FROM pending_orders "
        "WHERE business_id = ? AND idempotency_key = ? ORDER BY id LIMIT 1",
        {businessId, key});
}

DbResult<std::optional<Json>> DatabaseHelper::getHeldReceiptByIdempotencyKey(int64_t businessId, const QString& key) {
    return d->firstRow(
        "SELECT id, provisional_id, receipt_data FROM held_receipts "
        "WHERE business_id = ? AND idempotency_key = ? ORDER BY id LIMIT 1",
        {businessId, key});
}

DbStatus DatabaseHelper::setPendingOrderIdempotencyKey(int64_t localId, const QString& key) {
    return d->exec("UPDATE pending_orders SET idempotency_key = ? WHERE id = ?", {key, localId});
}

DbStatus DatabaseHelper::setHeldReceiptIdempotencyKey(int64_t localId, const QString& key) {
    return d->exec("UPDATE held_receipts SET idempotency_key = ? WHERE id = ?", {key, localId});
}

namespace database_helper_lan_server {

// Deletes the receipts the select names and their waiting queue items.
DbResult<int64_t> deleteReceipts(DatabaseHelper& owner, DatabaseHelper::Impl& d, int64_t businessId,
                                 const std::string& where, const Binds& binds) {
    int64_t deleted = 0;
    auto status = owner.inTransaction([&]() -> DbStatus {
        Binds all{businessId};
        all.insert(all.end(), binds.begin(), binds.end());
        auto rows = d.rows("SELECT id, provisional_id FROM held_receipts WHERE business_id = ? AND " + where, all);
        if (!rows) return rows.status();
        for (const auto& row : rows.value) {
            const Json& pid = lenient::at(row, "provisional_id");
            if (pid.is_string()) {
                auto s = d.exec(
                    "DELETE FROM lan_sync_queue WHERE business_id = ? AND entity_type = ? AND provisional_id = ? "
                    "AND sync_status IN (?, ?)",
                    {businessId, QString("held_receipt"), QString::fromStdString(pid.get<std::string>()),
                     QString("pending"), QString("failed")});
                if (!s) return s;
            }
            auto n = d.run("DELETE FROM held_receipts WHERE id = ?", {lenient::intAt(row, "id")});
            if (!n) return n.status();
            deleted += n.value;
        }
        return DbStatus::success();
    });
    if (!status) return DbResult<int64_t>::failure(status);
    return DbResult<int64_t>::of(deleted);
}

}  // namespace database_helper_lan_server

DbResult<int64_t> DatabaseHelper::deleteHeldReceiptOfBusiness(int64_t businessId, int64_t localId) {
    return database_helper_lan_server::deleteReceipts(*this, *d, businessId, "id = ?", {localId});
}

DbResult<int64_t> DatabaseHelper::deleteHeldReceiptOfBusinessByProvisionalId(int64_t businessId,
                                                                             const QString& provisionalId) {
    return database_helper_lan_server::deleteReceipts(*this, *d, businessId, "provisional_id = ?", {provisionalId});
}

DbResult<bool> DatabaseHelper::hasUnsentLanSyncItem(int64_t businessId, const QString& entityType,
                                                    const QString& provisionalId) {
    auto n = d->count(
        "SELECT COUNT(*) as count FROM lan_sync_queue WHERE business_id = ? AND entity_type = ? AND provisional_id = ? "
        "AND sync_status <> ?",
        {businessId, entityType, provisionalId, QString("synced")});
    if (!n) return DbResult<bool>::failure(n.error);
    return DbResult<bool>::of(n.value > 0);
}

DbResult<bool> DatabaseHelper::hasLanSyncItem(int64_t businessId, const QString& entityType,
                                              const QString& provisionalId) {
    auto n = d->count(
        "SELECT COUNT(*) as count FROM lan_sync_queue WHERE business_id = ? AND entity_type = ? AND provisional_id = ?",
        {businessId, entityType, provisionalId});
    if (!n) return DbResult<bool>::failure(n.error);
    return DbResult<bool>::of(n.value > 0);
}

QString DatabaseHelper::writeStamp() {
    if (!d->db) return {};
    return QString::number(d->openCount) + QLatin1Char(':') + QString::number(sqlite3_total_changes64(d->db));
}

DbStatus DatabaseHelper::registerConnectedClient(const QString& deviceId, const QString& ipAddress,
                                                 const std::optional<QString>& deviceName,
                                                 const std::optional<QString>& platform, const QString& tokenHash,
                                                 int64_t businessId) {
    return d->exec(
        "INSERT INTO connected_clients (device_id, ip_address, device_name, platform, last_seen, token_hash, "
        "business_id) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (device_id) DO UPDATE SET "
        "ip_address = excluded.ip_address, last_seen = excluded.last_seen, device_name = excluded.device_name, "
        "platform = excluded.platform, token_hash = excluded.token_hash, business_id = excluded.business_id",
        {deviceId, ipAddress, sqlOpt(deviceName), sqlOpt(platform), d->now(), tokenHash, businessId});
}

DbStatus DatabaseHelper::recordClientSighting(const QString& deviceId, const QString& ipAddress) {
    return d->exec("UPDATE connected_clients SET ip_address = ?, last_seen = ? WHERE device_id = ?",
                   {ipAddress, d->now(), deviceId});
}

DbResult<JsonList> DatabaseHelper::getClientTokens() {
    return d->rows("SELECT device_id, token_hash, business_id FROM connected_clients WHERE token_hash IS NOT NULL");
}

DbStatus DatabaseHelper::forgetConnectedClient(const QString& deviceId) {
    return d->exec("DELETE FROM connected_clients WHERE device_id = ?", {deviceId});
}

}  // namespace app
