// What the local-network server reads and writes beyond the shared tables'
// basic operations: business-limited lookups, pages in SQL, idempotency
// keys of creations, and the paired client tills.

#include "offline/database/database_helper_p.h"

#include <string_view>

namespace app {

// The unary plus keeps the planner on the primary key: the business index
// would walk every listing of the shop.
const char* const DatabaseHelper::kBusinessPricesPageSql =
    "SELECT price_data FROM business_prices WHERE rowid BETWEEN ? AND ? AND +business_id = ? ORDER BY rowid";

// The returned pointer leads into the one cached list, so it holds only until the next call that
// refills it; pageRange takes its two row ids out at once. The cache keeps a single business:
// asking for two businesses in turn reads the row ids again at each switch.
DbResult<const std::vector<int64_t>*> DatabaseHelper::Impl::listingRowidsOf(int64_t businessId, const QString& stamp) {
    using R = DbResult<const std::vector<int64_t>*>;
    // writeStamp gives an empty text while no connection is open. Such a stamp identifies no state
    // of the table, so it must not match, even against a list stored under an empty stamp.
    if (!stamp.isEmpty() && listingRowids.stamp == stamp && listingRowids.businessId == businessId)
        return R::of(&listingRowids.ids);
    auto st = prepare("SELECT rowid FROM business_prices WHERE business_id = ? ORDER BY rowid");
    if (!st) return R::failure(st.error);
    StatementReset reset{st.value};
    sqlite3_bind_int64(st.value, 1, businessId);
    std::vector<int64_t> ids;
    // The size of the previous list is only a guess at the capacity; the loop below may store
    // fewer or more.
    ids.reserve(listingRowids.ids.size());
    for (;;) {
        const int rc = sqlite3_step(st.value);
        if (rc == SQLITE_DONE) break;
        // Leaving before the assignment below keeps the former list together with its own stamp,
        // so a half-read list is not cached.
        if (rc != SQLITE_ROW) return R::failure(lastError());
        ids.push_back(sqlite3_column_int64(st.value, 0));
    }
    // The stamp was taken before the rows were read. A change counted in between therefore makes
    // the next stamp differ, and the list is read again instead of being served stale.
    listingRowids = {businessId, stamp, std::move(ids)};
    return R::of(&listingRowids.ids);
}

// Turns an offset and a limit into row id bounds. With the ids {3, 7, 8, 12, 20}, offset 1 and
// limit 3, from is 1 and to is 4, which gives {7, 12}. Rows of other businesses may lie between
// the bounds, so the page statement still has to test business_id.
DbResult<std::optional<std::pair<int64_t, int64_t>>> DatabaseHelper::Impl::pageRange(int64_t businessId, int64_t offset,
                                                                                   int64_t limit) {
    using R = DbResult<std::optional<std::pair<int64_t, int64_t>>>;
    // The connection is opened first because the stamp on the next line is empty without one, and
    // an empty stamp bypasses the cached list.
    if (auto s = ready(); !s) return R::failure(s);
    auto ids = listingRowidsOf(businessId, owner->writeStamp());
    if (!ids) return R::failure(ids.error);
    const auto& all = *ids.value;
    const int64_t size = int64_t(all.size());
    // A negative limit is no limit, a negative offset none, as in SQL.
    const int64_t from = std::max<int64_t>(0, offset);
    // `to` is exclusive and cut to the list's end: of 5 ids, offset 3 and limit 10 give 5, not 13.
    // A limit of 0 makes `to` no greater than `from`, which the next line reports as no page.
    const int64_t to = limit < 0 ? size : std::min(size, from + limit);
    if (from >= to) return R::of(std::nullopt);
    return R::of(std::pair<int64_t, int64_t>{all[size_t(from)], all[size_t(to - 1)]});
}

// A page past the end is a success with an empty list; only a failed read is a failure.
DbResult<JsonList> DatabaseHelper::getBusinessPricesPage(int64_t businessId, int64_t offset, int64_t limit) {
    auto range = d->pageRange(businessId, offset, limit);
    if (!range) return DbResult<JsonList>::failure(range.error);
    if (!range.value) return DbResult<JsonList>::of({});
    // The values follow the placeholders of kBusinessPricesPageSql: the two row id bounds first,
    // the business last.
    return d->records(kBusinessPricesPageSql, {range.value->first, range.value->second, businessId}, "price_data");
}

// Appends the stored texts joined by commas, without enclosing brackets, and returns how many
// there were: two records give {"a":1},{"b":2} and 2. A failure in the middle of the page leaves
// the records before it in `out`, so the caller must not use what was added after a failure.
DbResult<int64_t> DatabaseHelper::appendBusinessPricesPageTexts(int64_t businessId, int64_t offset, int64_t limit,
                                                                QByteArray& out) {
    using R = DbResult<int64_t>;
    auto range = d->pageRange(businessId, offset, limit);
    if (!range) return R::failure(range.error);
    if (!range.value) return R::of(0);
    // Prepared once per connection and kept; the texts go from SQLite's
    // buffer straight into the answer.
    auto st = d->prepare(kBusinessPricesPageSql);
    if (!st) return R::failure(st.error);
    sqlite3_stmt* s = st.value;
    // The statement stays in the connection's cache, so it is reset on each way out below, a
    // failure in mid-page included.
    StatementReset reset{s};
    sqlite3_bind_int64(s, 1, range.value->first);
    sqlite3_bind_int64(s, 2, range.value->second);
    sqlite3_bind_int64(s, 3, businessId);
    int64_t count = 0;
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return R::failure(d->lastError());
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The length is asked for after the text, so it is the length of the UTF-8 form just
        // fetched. A NULL column gives a null pointer, replaced by an empty text. SQLite's buffer
        // lasts only until the next step, which is why the view is copied out within this turn of
        // the loop.
        std::string_view v(text ? text : "", size_t(sqlite3_column_bytes(s, 0)));
        // Written here after a full check: the braces are checked, not the
        // whole text (a full parse costs as much as decoding the page).
        const auto first = v.find_first_not_of(" \t\r\n");
        const auto last = v.find_last_not_of(" \t\r\n");
        // A blank or empty text has no first character, so that test must come before `first` and
        // `last` serve as indexes. A text such as [1] or {"a":1 is refused here.
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT || first == std::string_view::npos || v[first] != '{' ||
            v[last] != '}')
            return R::failure(QStringLiteral("price_data does not hold a JSON object"));
        // The test uses the count before it is raised, so the first record gets no comma.
        if (count++) out += ',';
        out.append(v.data(), qsizetype(v.size()));
    }
    return R::of(count);
}

// Both ids must match, so the id of another business's listing finds no row.
DbResult<std::optional<Json>> DatabaseHelper::getBusinessPriceOfBusiness(int64_t businessId, int64_t listingId) {
    return d->firstRecord("SELECT price_data FROM business_prices WHERE id = ? AND business_id = ?",
                          {listingId, businessId}, "price_data");
}

// Builds the same shape as getPendingOrderByProvisionalId, limited to one business; a field added
// to one is missing from the other until it is added there too.
DbResult<std::optional<Json>> DatabaseHelper::getPendingOrderByProvisionalIdOfBusiness(int64_t businessId,
                                                                                       const QString& provisionalId) {
    using R = DbResult<std::optional<Json>>;
    auto row = d->firstRow(
        "SELECT id, provisional_id, local_order_number, sync_status, source_type, order_data FROM pending_orders "
        "WHERE provisional_id = ? AND business_id = ? ORDER BY id LIMIT 1",
        {provisionalId, businessId});
    // Passes on both a failed read and a read that found no row; the caller tells them apart by
    // the result.
    if (!row || !row.value) return row;
    auto order = decodeObject(lenient::at(*row.value, "order_data"), "order_data");
    if (!order) return R::failure(order.error);
    order.value["local_id"] = lenient::at(*row.value, "id");
    // The columns are written over the decoded body, so an old sync_status inside order_data gives
    // way to the row's current one.
    for (const char* key : {"provisional_id", "local_order_number", "sync_status", "source_type"})
        order.value[key] = lenient::at(*row.value, key);
    return R::of(std::move(order.value));
}

// Looks across all businesses and statuses, so an uploaded order still in the table keeps its
// number taken.
DbResult<bool> DatabaseHelper::isLocalOrderNumberTaken(const QString& localOrderNumber) {
    auto n = d->count("SELECT COUNT(*) as count FROM pending_orders WHERE local_order_number = ?", {localOrderNumber});
    if (!n) return DbResult<bool>::failure(n.error);
    return DbResult<bool>::of(n.value > 0);
}

// Gives the plain row, with order_data still as JSON text. Rows without a provisional id are
// passed over, so an upload key that insertPendingOrder stored does not count as a match.
DbResult<std::optional<Json>> DatabaseHelper::getPendingOrderByIdempotencyKey(int64_t businessId, const QString& key) {
    return d->firstRow(
        "SELECT id, provisional_id, local_order_number, order_data FROM pending_orders "
        "WHERE business_id = ? AND idempotency_key = ? AND provisional_id IS NOT NULL AND provisional_id <> '' "
        "ORDER BY id LIMIT 1",
        {businessId, key});
}

// Unlike the order lookup, this one also matches rows without a provisional id, so that field can
// be null in the answer; receipt_data is still JSON text.
DbResult<std::optional<Json>> DatabaseHelper::getHeldReceiptByIdempotencyKey(int64_t businessId, const QString& key) {
    return d->firstRow(
        "SELECT id, provisional_id, receipt_data FROM held_receipts "
        "WHERE business_id = ? AND idempotency_key = ? ORDER BY id LIMIT 1",
        {businessId, key});
}

// insertPendingOrderWithProvisionalId stores no key, so a row made there gets one only by a later
// write such as this. An id without a row changes nothing and still succeeds.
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
        // The business id comes first because `where` is joined on behind its placeholder. `where`
        // becomes part of the SQL text, so it must be fixed text with its values passed in
        // `binds`.
        Binds all{businessId};
        all.insert(all.end(), binds.begin(), binds.end());
        auto rows = d.rows("SELECT id, provisional_id FROM held_receipts WHERE business_id = ? AND " + where, all);
        if (!rows) return rows.status();
        for (const auto& row : rows.value) {
            const Json& pid = lenient::at(row, "provisional_id");
            // A receipt without a provisional id has nothing by which a queue item could be found,
            // so only its own row goes.
            if (pid.is_string()) {
                // Only waiting and failed items are removed; one that is being sent or has been
                // sent keeps its row.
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
    // The count is reported only when the whole transaction succeeded, since a failure undoes the
    // deletions it counted.
    if (!status) return DbResult<int64_t>::failure(status);
    return DbResult<int64_t>::of(deleted);
}

}  // namespace database_helper_lan_server

// Returns 0, as a success, when the receipt does not exist or belongs to another business.
DbResult<int64_t> DatabaseHelper::deleteHeldReceiptOfBusiness(int64_t businessId, int64_t localId) {
    return database_helper_lan_server::deleteReceipts(*this, *d, businessId, "id = ?", {localId});
}

DbResult<int64_t> DatabaseHelper::deleteHeldReceiptOfBusinessByProvisionalId(int64_t businessId,
                                                                             const QString& provisionalId) {
    return database_helper_lan_server::deleteReceipts(*this, *d, businessId, "provisional_id = ?", {provisionalId});
}

// Anything other than synced counts, so failed and syncing items do too. hasLanSyncItem differs in
// that a synced item also answers yes there.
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

// Cached lists compare this text for equality only. With openCount 1, 57 changes, no rollback and
// 2 writer commits it is 1:57:0:2; the colons keep neighbouring numbers from running together.
QString DatabaseHelper::writeStamp() {
    if (!d->db) return {};
    // A rollback takes rows away without counting a change, and the
    // download's own connection stores them uncounted here.
    return QString::number(d->openCount) + QLatin1Char(':') + QString::number(sqlite3_total_changes64(d->db)) +
           QLatin1Char(':') + QString::number(d->rollbacks) + QLatin1Char(':') + QString::number(d->listingWriterCommits);
}

// Pairing a known device again replaces its token hash and business, so getClientTokens no longer
// returns the old hash. A missing name or platform overwrites the stored one with NULL.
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

// Only updates: a device that is not registered gets no row, and the stored token hash stays as it
// is.
DbStatus DatabaseHelper::recordClientSighting(const QString& deviceId, const QString& ipAddress) {
    return d->exec("UPDATE connected_clients SET ip_address = ?, last_seen = ? WHERE device_id = ?",
                   {ipAddress, d->now(), deviceId});
}

DbResult<JsonList> DatabaseHelper::getClientTokens() {
    return d->rows("SELECT device_id, token_hash, business_id FROM connected_clients WHERE token_hash IS NOT NULL");
}

// The token hash goes with the row, so the device is absent from the next getClientTokens.
DbStatus DatabaseHelper::forgetConnectedClient(const QString& deviceId) {
    return d->exec("DELETE FROM connected_clients WHERE device_id = ?", {deviceId});
}

}  // namespace app
