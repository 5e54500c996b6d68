// The offline caches of a business: business records, members and customers,
// price listings, categories and payment methods, and the clearing of them.

#include "offline/database/database_helper_p.h"

namespace app {

namespace {

// A list of ids as one bound JSON text, read back with json_each: no limit
// on how many ids one statement can take.
SqlValue idList(const std::vector<int64_t>& ids) { return jsonText(Json(ids)); }

const char* kInsertListing =
    "INSERT OR REPLACE INTO business_prices (id, business_id, barcode, alt_barcode, price_data, last_synced_at) "
    "VALUES (?, ?, ?, ?, ?, ?)";

DbResult<std::vector<Binds>> listingRows(const JsonList& listings, const QString& now,
                                         std::optional<int64_t> forBusiness = std::nullopt) {
    std::vector<Binds> out;
    out.reserve(listings.size());
    for (const auto& given : listings) {
        if (!given.is_object()) return DbResult<std::vector<Binds>>::failure("a listing is not a JSON object");
        // Copied only when the business id has to be put in.
        std::optional<Json> changed;
        if (forBusiness) {
            changed = given;
            (*changed)["business_id"] = *forBusiness;
        }
        const Json& record = changed ? *changed : given;
        const Json& product = lenient::at(record, "product");
        out.push_back({sqlOpt(lenient::optIntAt(record, "id")), sqlOpt(lenient::optIntAt(record, "business_id")),
                       sqlOpt(lenient::optTextAt(product, "barcode")), sqlOpt(lenient::optTextAt(product, "alt_barcode")),
                       jsonUtf8(record), now});
    }
    return DbResult<std::vector<Binds>>::of(std::move(out));
}

DbResult<std::vector<Binds>> paymentRows(const JsonList& methods) {
    std::vector<Binds> out;
    out.reserve(methods.size());
    for (const auto& method : methods) {
        if (!method.is_object()) return DbResult<std::vector<Binds>>::failure("a payment method is not a JSON object");
        out.push_back({sqlOpt(lenient::optIntAt(method, "id")), jsonText(method)});
    }
    return DbResult<std::vector<Binds>>::of(std::move(out));
}

const char* kInsertPayment = "INSERT OR REPLACE INTO payment_methods (id, payment_data) VALUES (?, ?)";

}  // namespace

// ---------------------------------------------------------------- businesses

DbStatus DatabaseHelper::insertOrUpdateBusiness(int64_t businessId, const Json& business,
                                                std::optional<bool> enableOfflineMode) {
    return d->exec(
        "INSERT OR REPLACE INTO businesses (id, business_data, enable_offline_mode, last_synced_at) VALUES (?, ?, ?, ?)",
        {businessId, jsonText(business), sqlBool(enableOfflineMode.value_or(false)), d->now()});
}

DbResult<std::optional<Json>> DatabaseHelper::getBusiness(int64_t businessId) {
    return d->firstRecord("SELECT business_data FROM businesses WHERE id = ?", {businessId}, "business_data");
}

DbStatus DatabaseHelper::removeStaleBusinesses(const std::vector<int64_t>& currentBusinessIds) {
    if (auto s = d->exec("DELETE FROM business_users"); !s) return s;
    if (!currentBusinessIds.empty())
        return d->exec("DELETE FROM businesses WHERE id NOT IN (SELECT value FROM json_each(?))",
                       {idList(currentBusinessIds)});
    if (auto s = deleteStockTakeDataKeepingWaitingCounts(); !s) return s;
    for (const char* table : {"catalogue_business_prices", "business_prices", "catalogs", "held_receipts",
                              "pending_orders", "businesses"})
        if (auto s = d->exec(std::string("DELETE FROM ") + table); !s) return s;
    return DbStatus::success();
}

// ---------------------------------------------------------------- members and customers

DbStatus DatabaseHelper::insertOrUpdateBusinessUser(int64_t businessUserId, int64_t businessId, const Json& user) {
    return d->exec(
        "INSERT OR REPLACE INTO business_users (id, business_id, user_data, last_synced_at) VALUES (?, ?, ?, ?)",
        {businessUserId, businessId, jsonText(user), d->now()});
}

DbResult<JsonList> DatabaseHelper::getBusinessUsers(int64_t businessId) {
    return d->records("SELECT user_data FROM business_users WHERE business_id = ?", {businessId}, "user_data");
}

DbResult<JsonList> DatabaseHelper::getAllOfflineBusinessUsers() {
    return d->records("SELECT user_data FROM business_users", {}, "user_data");
}

DbResult<JsonList> DatabaseHelper::searchBusinessUsersByName(int64_t businessId, const QString& query) {
    return d->records("SELECT user_data FROM business_users WHERE business_id = ? AND LOWER(user_data) LIKE ? LIMIT 20",
                      {businessId, "%" + query.toLower() + "%"}, "user_data");
}

// ---------------------------------------------------------------- price listings

DbStatus DatabaseHelper::insertBusinessPricesBatch(const JsonList& listings) {
    auto values = listingRows(listings, d->now());
    if (!values) return values.status();
    return d->batch(kInsertListing, values.value);
}

void DatabaseHelper::beginBulkWrite() { ++d->bulkWriters; }

DbStatus DatabaseHelper::endBulkWrite() {
    if (d->bulkWriters > 0) --d->bulkWriters;
    DbStatus result = DbStatus::success();
    if (!d->bulkFailure.isEmpty()) result = DbStatus::failure(d->bulkFailure);
    if (d->bulkWriters == 0) {
        if (d->bulkOpen && d->db)
            if (auto s = d->commitBulk(); !s && result) result = s;
        d->bulkFailure.clear();
    }
    return result;
}

DbStatus DatabaseHelper::insertStoredListings(int64_t businessId, const std::vector<StoredListing>& listings) {
    if (auto s = d->ready(); !s) return s;
    // A commit that another writer forced failed: the pages since the last
    // commit are gone, so the download must not go on as if they were kept.
    if (!d->bulkFailure.isEmpty()) return DbStatus::failure(d->bulkFailure);
    if (listings.empty()) return DbStatus::success();
    auto st = d->prepare(kInsertListing);
    if (!st) return st.status();
    sqlite3* db = d->db;
    const bool bulk = d->bulkWriters > 0 && d->transactionDepth == 0;
    if (bulk && !d->bulkOpen) {
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return DbStatus::failure(d->lastError());
        d->bulkOpen = true;
    }
    d->inBulkPage = true;
    // A page is all or nothing, also inside the long write.
    if (sqlite3_exec(db, "SAVEPOINT page", nullptr, nullptr, nullptr) != SQLITE_OK) {
        d->inBulkPage = false;
        return DbStatus::failure(d->lastError());
    }
    const QByteArray now = d->now().toUtf8();
    auto text = [&](int at, const std::optional<std::string>& v) {
        return v ? sqlite3_bind_text(st.value, at, v->data(), int(v->size()), SQLITE_STATIC) : sqlite3_bind_null(st.value, at);
    };
    DbStatus result = DbStatus::success();
    for (const StoredListing& l : listings) {
        int rc = l.id ? sqlite3_bind_int64(st.value, 1, *l.id) : sqlite3_bind_null(st.value, 1);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st.value, 2, businessId);
        if (rc == SQLITE_OK) rc = text(3, l.barcode);
        if (rc == SQLITE_OK) rc = text(4, l.altBarcode);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(st.value, 5, l.text.data(), int(l.text.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(st.value, 6, now.constData(), int(now.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_step(st.value);
        if (rc != SQLITE_DONE) result = DbStatus::failure(d->lastError());
        sqlite3_reset(st.value);
        if (!result) break;
    }
    sqlite3_clear_bindings(st.value);
    if (!result) {
        ++d->rollbacks;
        sqlite3_exec(db, "ROLLBACK TO page", nullptr, nullptr, nullptr);
    }
    if (sqlite3_exec(db, "RELEASE page", nullptr, nullptr, nullptr) != SQLITE_OK && result)
        result = DbStatus::failure(d->lastError());
    d->inBulkPage = false;
    return result;
}

DbStatus DatabaseHelper::replaceBusinessPrices(int64_t businessId, const JsonList& listings) {
    auto values = listingRows(listings, d->now(), businessId);
    if (!values) return values.status();
    return d->transaction([&]() -> DbStatus {
        if (auto s = d->exec("DELETE FROM business_prices WHERE business_id = ?", {businessId}); !s) return s;
        return d->batch(kInsertListing, values.value);
    });
}

DbResult<JsonList> DatabaseHelper::getBusinessPrices(int64_t businessId) {
    return d->records("SELECT price_data FROM business_prices WHERE business_id = ?", {businessId}, "price_data");
}

DbResult<std::optional<Json>> DatabaseHelper::getBusinessPrice(int64_t listingId) {
    return d->firstRecord("SELECT price_data FROM business_prices WHERE id = ?", {listingId}, "price_data");
}

DbResult<std::optional<Json>> DatabaseHelper::getBusinessPriceByBarcode(int64_t businessId, const QString& code) {
    // The two barcode index look-ups, then the first in storage order. The
    // unary plus keeps the planner off the business index: one shop holds
    // every row, so that index would walk the whole catalogue.
    return d->firstRecord(
        "SELECT price_data FROM business_prices WHERE id = (SELECT MIN(id) FROM ("
        "SELECT id FROM business_prices WHERE barcode = ? AND +business_id = ? UNION ALL "
        "SELECT id FROM business_prices WHERE alt_barcode = ? AND +business_id = ?))",
        {code, businessId, code, businessId}, "price_data");
}

DbResult<int64_t> DatabaseHelper::getBusinessPricesCount(int64_t businessId) {
    return d->count("SELECT COUNT(*) as count FROM business_prices WHERE business_id = ?", {businessId});
}

DbResult<JsonList> DatabaseHelper::getBusinessPricesForCategory(int64_t categoryId) {
    // One statement with a sub-select: no bound-value limit for large categories.
    return d->records(
        "SELECT price_data FROM business_prices WHERE id IN "
        "(SELECT business_price_id FROM catalogue_business_prices WHERE catalogue_id = ?) ORDER BY id",
        {categoryId}, "price_data");
}

DbResult<JsonList> DatabaseHelper::getBusinessPriceSearchKeys(int64_t businessId) {
    return d->rows(
        "SELECT id, json_extract(price_data, '$.product.name') AS name, "
        "json_extract(price_data, '$.product.barcode') AS barcode FROM business_prices "
        "WHERE business_id = ? AND json_valid(price_data) ORDER BY id",
        {businessId});
}

DbResult<std::vector<std::string>> DatabaseHelper::getBusinessPriceTextsByIds(int64_t businessId,
                                                                              const std::vector<int64_t>& ids) {
    auto rows = d->rows(
        "SELECT price_data FROM business_prices WHERE business_id = ? AND id IN (SELECT value FROM json_each(?)) "
        "ORDER BY id",
        {businessId, idList(ids)});
    if (!rows) return DbResult<std::vector<std::string>>::failure(rows.error);
    std::vector<std::string> out;
    out.reserve(rows.value.size());
    for (auto& row : rows.value) {
        auto& text = row["price_data"];
        out.push_back(text.is_string() ? std::move(text.get_ref<std::string&>()) : std::string());
    }
    return DbResult<std::vector<std::string>>::of(std::move(out));
}

int64_t DatabaseHelper::changeCount() const { return d->db ? sqlite3_total_changes64(d->db) : 0; }

DbStatus DatabaseHelper::deleteBusinessPrice(int64_t listingId) {
    return d->exec("DELETE FROM business_prices WHERE id = ?", {listingId});
}

DbResult<std::optional<QDateTime>> DatabaseHelper::getLastBusinessPricesSyncTime(int64_t businessId) {
    using R = DbResult<std::optional<QDateTime>>;
    auto row = d->firstRow("SELECT MAX(last_synced_at) as last_sync FROM business_prices WHERE business_id = ?",
                           {businessId});
    if (!row) return R::failure(row.error);
    const QString text = row.value ? lenient::textAt(*row.value, "last_sync") : QString();
    if (text.isEmpty()) return R::of(std::nullopt);
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) return R::of(std::nullopt);
    return R::of(t);
}

// ---------------------------------------------------------------- categories

DbStatus DatabaseHelper::insertOrUpdateCatalog(int64_t categoryId, int64_t businessId, const Json& category) {
    return d->exec("INSERT OR REPLACE INTO catalogs (id, business_id, catalog_data, last_synced_at) VALUES (?, ?, ?, ?)",
                   {categoryId, businessId, jsonText(category), d->now()});
}

DbResult<JsonList> DatabaseHelper::getCatalogs(int64_t businessId) {
    return d->records("SELECT catalog_data FROM catalogs WHERE business_id = ?", {businessId}, "catalog_data");
}

DbStatus DatabaseHelper::deleteCatalogs(int64_t businessId) {
    return d->exec("DELETE FROM catalogs WHERE business_id = ?", {businessId});
}

DbStatus DatabaseHelper::insertCatalogueBusinessPricesBatch(int64_t categoryId, const std::vector<int64_t>& listingIds) {
    if (listingIds.empty()) return DbStatus::success();
    return d->transaction([&]() -> DbStatus {
        if (auto s = d->exec("DELETE FROM catalogue_business_prices WHERE catalogue_id = ?", {categoryId}); !s) return s;
        for (int64_t id : listingIds)
            if (auto s = d->exec(
                    "INSERT OR IGNORE INTO catalogue_business_prices (catalogue_id, business_price_id) VALUES (?, ?)",
                    {categoryId, id});
                !s)
                return s;
        return DbStatus::success();
    });
}

DbStatus DatabaseHelper::deleteCatalogueBusinessPricesForBusiness(int64_t businessId) {
    return d->exec(
        "DELETE FROM catalogue_business_prices WHERE catalogue_id IN (SELECT id FROM catalogs WHERE business_id = ?)",
        {businessId});
}

// ---------------------------------------------------------------- payment methods

DbStatus DatabaseHelper::insertPaymentMethodsBatch(const JsonList& methods) {
    auto values = paymentRows(methods);
    if (!values) return values.status();
    return d->batch(kInsertPayment, values.value);
}

DbResult<JsonList> DatabaseHelper::getPaymentMethods() {
    return d->records("SELECT payment_data FROM payment_methods", {}, "payment_data");
}

DbStatus DatabaseHelper::deleteAllPaymentMethods() { return d->exec("DELETE FROM payment_methods"); }

DbStatus DatabaseHelper::replacePaymentMethods(const JsonList& methods) {
    auto values = paymentRows(methods);
    if (!values) return values.status();
    return d->transaction([&]() -> DbStatus {
        if (auto s = deleteAllPaymentMethods(); !s) return s;
        return d->batch(kInsertPayment, values.value);
    });
}

// ---------------------------------------------------------------- clearing

DbStatus DatabaseHelper::clearAllDataForBusiness(int64_t businessId) {
    if (auto s = deleteCatalogueBusinessPricesForBusiness(businessId); !s) return s;
    if (auto s = deleteStockTakeDataForBusiness(businessId); !s) return s;
    for (const char* table : {"business_prices", "catalogs", "held_receipts", "pending_orders", "business_users"})
        if (auto s = d->exec(std::string("DELETE FROM ") + table + " WHERE business_id = ?", {businessId}); !s) return s;
    return d->exec("DELETE FROM businesses WHERE id = ?", {businessId});
}

DbStatus DatabaseHelper::clearCachedDataForBusiness(int64_t businessId) {
    return inTransaction([&]() -> DbStatus {
        if (auto s = deleteCatalogueBusinessPricesForBusiness(businessId); !s) return s;
        for (const char* table : {"business_prices", "catalogs"})
            if (auto s = d->exec(std::string("DELETE FROM ") + table + " WHERE business_id = ?", {businessId}); !s)
                return s;
        // Work still waiting for upload stays: only what the server already has goes.
        if (auto s = d->exec("DELETE FROM held_receipts WHERE business_id = ? AND is_synced = 1", {businessId}); !s)
            return s;
        if (auto s = d->exec("DELETE FROM pending_orders WHERE business_id = ? AND sync_status = 'synced'", {businessId}); !s)
            return s;
        if (auto s = d->exec("DELETE FROM business_users WHERE business_id = ?", {businessId}); !s) return s;
        return d->exec("DELETE FROM businesses WHERE id = ?", {businessId});
    });
}

DbStatus DatabaseHelper::clearAllData() {
    for (const char* table : {"catalogue_business_prices", "stock_take_items", "stock_take_products", "stock_takes",
                              "business_prices", "catalogs", "held_receipts", "pending_orders", "payment_methods",
                              "business_users", "businesses", "desktop_config", "pos_operators"})
        if (auto s = d->exec(std::string("DELETE FROM ") + table); !s) return s;
    return clearDeviceIdentity();
}

}  // namespace app
