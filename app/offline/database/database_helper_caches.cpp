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

// A listing row and its search keys, written one after the other.
struct ListingWrite {
    Binds listing;
    Binds keys;
};

std::optional<std::string> listingUtf8(const std::optional<QString>& v) {
    return v ? std::optional<std::string>(v->toStdString()) : std::nullopt;
}

DbResult<std::vector<ListingWrite>> listingRows(const JsonList& listings, const QString& now,
                                                std::optional<int64_t> forBusiness = std::nullopt) {
    using R = DbResult<std::vector<ListingWrite>>;
    std::vector<ListingWrite> out;
    out.reserve(listings.size());
    for (const auto& given : listings) {
        if (!given.is_object()) return R::failure("a listing is not a JSON object");
        // Copied only when the business id has to be put in.
        std::optional<Json> changed;
        if (forBusiness) {
            changed = given;
            (*changed)["business_id"] = *forBusiness;
        }
        const Json& record = changed ? *changed : given;
        const Json& product = lenient::at(record, "product");
        const std::optional<QString> barcode = lenient::optTextAt(product, "barcode");
        const SqlValue business = sqlOpt(lenient::optIntAt(record, "business_id"));
        const ListingSearchKeys keys = listingSearchKeys(listingUtf8(lenient::optTextAt(product, "name")), listingUtf8(barcode));
        out.push_back({{sqlOpt(lenient::optIntAt(record, "id")), business, sqlOpt(barcode),
                        sqlOpt(lenient::optTextAt(product, "alt_barcode")), jsonUtf8(record), now},
                       {business, sqlOpt(keys.name), sqlOpt(keys.searchName), sqlOpt(keys.searchBarcode)}});
    }
    return R::of(std::move(out));
}

// The listings and then their keys, in one transaction.
DbStatus writeListings(DatabaseHelper::Impl& d, const std::vector<ListingWrite>& rows) {
    return d.transaction([&]() -> DbStatus {
        std::vector<ListingKeyRow> keys;
        keys.reserve(rows.size());
        for (const ListingWrite& row : rows) {
            if (auto s = d.exec(kInsertListing, row.listing); !s) return s;
            keys.push_back({sqlite3_last_insert_rowid(d.db), row.keys});
        }
        return insertListingSearchKeys(d, keys);
    });
}

// The lower-cased query as one quoted phrase of the full-text index: the
// index holds each trigram's positions, so the phrase matches exactly the
// keys that contain the query. Empty under three characters, where the
// index has nothing to look up.
std::string phraseQuery(const std::string& query) {
    size_t characters = 0;
    for (char c : query)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    if (characters < 3) return {};
    std::string out = "\"";
    for (char c : query) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + '"';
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

DbStatus insertListingSearchKeys(DatabaseHelper::Impl& d, const std::vector<ListingKeyRow>& rows) {
    if (!rows.empty()) d.searchIndexFed = true;
    // 500 values a statement, below every build's limit on bound values.
    constexpr size_t kRowsPerStatement = 100;
    for (size_t at = 0; at < rows.size(); at += kRowsPerStatement) {
        const size_t n = std::min(kRowsPerStatement, rows.size() - at);
        std::string sql =
            "INSERT OR REPLACE INTO business_price_search_keys (id, business_id, name, search_name, search_barcode) VALUES ";
        Binds binds;
        binds.reserve(n * 5);
        for (size_t i = 0; i < n; ++i) {
            const ListingKeyRow& row = rows[at + i];
            if (row.keys.size() != 4) return DbStatus::failure(QStringLiteral("a listing's search keys are incomplete"));
            sql += i ? ", (?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?)";
            binds.push_back(row.rowId);
            binds.insert(binds.end(), row.keys.begin(), row.keys.end());
        }
        if (auto s = d.exec(sql, binds); !s) return s;
    }
    return DbStatus::success();
}

ListingSearchKeys listingSearchKeys(const std::optional<std::string>& name, const std::optional<std::string>& barcode) {
    // Lower-cased as QString does it; ASCII needs no trip through UTF-16.
    auto lowered = [](const std::optional<std::string>& text) -> std::optional<std::string> {
        if (!text) return std::nullopt;
        if (std::all_of(text->begin(), text->end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            std::string out = *text;
            for (char& c : out)
                if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            return out;
        }
        return QString::fromUtf8(text->data(), qsizetype(text->size())).toLower().toStdString();
    };
    return {name, lowered(name), lowered(barcode)};
}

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
    const DbStatus written = writeListings(*d, values.value);
    d->settleSearchIndex();
    return written;
}

void DatabaseHelper::beginBulkWrite() { ++d->bulkWriters; }

DbStatus DatabaseHelper::endBulkWrite() {
    if (d->bulkWriters > 0) --d->bulkWriters;
    DbStatus result = DbStatus::success();
    if (!d->bulkFailure.isEmpty()) result = DbStatus::failure(d->bulkFailure);
    if (d->bulkWriters == 0) {
        if (d->listingWriter) {
            if (auto s = d->commitListingWriter(); !s && result) result = s;
            d->listingWriter.reset();
        }
        if (d->bulkOpen && d->db)
            if (auto s = d->commitBulk(); !s && result) result = s;
        d->bulkFailure.clear();
        d->settleSearchIndex();
    }
    return result;
}

DbStatus DatabaseHelper::optimizeSearchIndex() {
    // In its own transaction: inside another, the savepoint of the one
    // statement would keep a copy of every index page it rewrites.
    return d->transaction([&] {
        return d->exec("INSERT INTO business_price_search (business_price_search) VALUES ('optimize')");
    });
}

const char* const kLongWriteUndone = " (the pages since the last commit were not kept)";

const char* const kListingPageSql[5] = {
    "SELECT price_data FROM business_prices WHERE id = ?",
    "INSERT INTO business_prices (id, business_id, barcode, alt_barcode, price_data, last_synced_at) "
    "VALUES (?, ?, ?, ?, ?, ?)",
    kInsertListing,
    "INSERT OR REPLACE INTO temp.pending_search_keys (id, business_id, name, search_name, search_barcode) "
    "VALUES (?, ?, ?, ?, ?)",
    "UPDATE business_prices SET last_synced_at = ? WHERE id = ?",
};

int storeListingPage(sqlite3* db, const ListingPageStatements& st, int64_t businessId,
                     const std::vector<DatabaseHelper::StoredListing>& listings, const QByteArray& now,
                     bool& keysWaiting) {
    using StoredListing = DatabaseHelper::StoredListing;
    auto text = [&](sqlite3_stmt* into, int at, const std::optional<std::string>& v) {
        return v ? sqlite3_bind_text(into, at, v->data(), int(v->size()), SQLITE_STATIC) : sqlite3_bind_null(into, at);
    };
    // Whether the row of this id already holds exactly this text: a refresh
    // then leaves it, and its search keys, as they are.
    auto unchanged = [&](const StoredListing& l) {
        if (!l.id) return false;
        sqlite3_bind_int64(st.stored, 1, *l.id);
        bool same = false;
        if (sqlite3_step(st.stored) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st.stored, 0));
            const size_t size = size_t(sqlite3_column_bytes(st.stored, 0));
            same = size == l.text.size() && (size == 0 || std::memcmp(bytes, l.text.data(), size) == 0);
        }
        sqlite3_reset(st.stored);
        return same;
    };
    auto store = [&](sqlite3_stmt* into, const StoredListing& l) {
        int rc = l.id ? sqlite3_bind_int64(into, 1, *l.id) : sqlite3_bind_null(into, 1);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(into, 2, businessId);
        if (rc == SQLITE_OK) rc = text(into, 3, l.barcode);
        if (rc == SQLITE_OK) rc = text(into, 4, l.altBarcode);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(into, 5, l.text.data(), int(l.text.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(into, 6, now.constData(), int(now.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_step(into);
        sqlite3_reset(into);
        return rc;
    };
    int rc = SQLITE_DONE;
    std::optional<int64_t> lastUnchanged;
    for (const StoredListing& l : listings) {
        // A new id is a plain insert (the cheaper statement); one already
        // stored is compared first and replaced only when it changed.
        rc = store(st.fresh, l);
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
            if (unchanged(l)) {
                lastUnchanged = l.id;
                rc = SQLITE_DONE;
                continue;
            }
            rc = store(st.replace, l);
        }
        if (rc == SQLITE_DONE) {
            const ListingSearchKeys k = listingSearchKeys(l.name, l.barcode);
            rc = sqlite3_bind_int64(st.keys, 1, sqlite3_last_insert_rowid(db));
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st.keys, 2, businessId);
            if (rc == SQLITE_OK) rc = text(st.keys, 3, k.name);
            if (rc == SQLITE_OK) rc = text(st.keys, 4, k.searchName);
            if (rc == SQLITE_OK) rc = text(st.keys, 5, k.searchBarcode);
            if (rc == SQLITE_OK) rc = sqlite3_step(st.keys);
            sqlite3_reset(st.keys);
            if (rc == SQLITE_DONE) keysWaiting = true;
        }
        if (rc != SQLITE_DONE) break;
    }
    // The latest write of the business stays the time of this download,
    // also when it found every listing as it was.
    if (rc == SQLITE_DONE && lastUnchanged) {
        rc = sqlite3_bind_text(st.stamp, 1, now.constData(), int(now.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st.stamp, 2, *lastUnchanged);
        if (rc == SQLITE_OK) rc = sqlite3_step(st.stamp);
        sqlite3_reset(st.stamp);
    }
    for (sqlite3_stmt* used : {st.fresh, st.replace, st.keys, st.stamp, st.stored}) sqlite3_clear_bindings(used);
    return rc;
}

DbStatus DatabaseHelper::insertStoredListings(int64_t businessId, std::vector<StoredListing> listings) {
    if (auto s = d->ready(); !s) return s;
    // A commit that another writer forced failed: the pages since the last
    // commit are gone, so the download must not go on as if they were kept.
    if (!d->bulkFailure.isEmpty()) return DbStatus::failure(d->bulkFailure);
    if (listings.empty()) return DbStatus::success();
    const bool bulk = d->bulkWriters > 0 && d->transactionDepth == 0;
    // The long write goes to its own connection and thread, so this one
    // reads the next pages meanwhile.
    if (bulk && !d->bulkOpen && d->listingWriterReady()) {
        d->searchIndexFed = true;
        return d->listingWriter->store({businessId, std::move(listings), d->now().toUtf8()});
    }
    // Kept prepared for the whole download, as every statement here.
    sqlite3_stmt* prepared[5];
    for (size_t i = 0; i < std::size(prepared); ++i) {
        auto st = d->prepare(kListingPageSql[i]);
        if (!st) return st.status();
        prepared[i] = st.value;
    }
    sqlite3* db = d->db;
    if (bulk && !d->bulkOpen) {
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return DbStatus::failure(d->lastError());
        d->bulkOpen = true;
    }
    d->inBulkPage = true;
    // On its own a page is all or nothing. Inside the long write a failed
    // page undoes the whole write since its last commit instead: a
    // savepoint a page cost more than the rows it held, and a failed
    // download then keeps the catalogue and index it had.
    if (!bulk && sqlite3_exec(db, "SAVEPOINT page", nullptr, nullptr, nullptr) != SQLITE_OK) {
        d->inBulkPage = false;
        return DbStatus::failure(d->lastError());
    }
    const int rc = storeListingPage(db, {prepared[0], prepared[1], prepared[2], prepared[3], prepared[4]}, businessId,
                                    listings, d->now().toUtf8(), d->keysPending);
    DbStatus result = rc == SQLITE_DONE ? DbStatus::success() : DbStatus::failure(d->lastError());
    // Outside the long write the page's keys reach the index with the page.
    if (result && !bulk) result = d->flushPendingSearchKeys();
    if (!result && bulk) {
        ++d->rollbacks;
        // Some errors (a full disk, no memory) make SQLite roll back the
        // whole transaction itself; the rest are rolled back here.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        d->bulkOpen = false;
        d->inBulkPage = false;
        d->keysPending = false;
        return DbStatus::failure(result.error + QLatin1String(kLongWriteUndone));
    }
    if (!bulk) {
        if (!result) {
            ++d->rollbacks;
            if (sqlite3_get_autocommit(db)) {
                // SQLite rolled back the caller's whole transaction itself.
                d->inBulkPage = false;
                d->keysPending = false;
                return result;
            }
            sqlite3_exec(db, "ROLLBACK TO page", nullptr, nullptr, nullptr);
        }
        if (sqlite3_exec(db, "RELEASE page", nullptr, nullptr, nullptr) != SQLITE_OK && result)
            result = DbStatus::failure(d->lastError());
    }
    d->inBulkPage = false;
    if (result) d->settleSearchIndex();
    return result;
}

DbStatus DatabaseHelper::replaceBusinessPrices(int64_t businessId, const JsonList& listings) {
    auto values = listingRows(listings, d->now(), businessId);
    if (!values) return values.status();
    const DbStatus written = d->transaction([&]() -> DbStatus {
        if (auto s = d->exec("DELETE FROM business_prices WHERE business_id = ?", {businessId}); !s) return s;
        return writeListings(*d, values.value);
    });
    d->settleSearchIndex();
    return written;
}

DbResult<JsonList> DatabaseHelper::getBusinessPrices(int64_t businessId) {
    return d->records("SELECT price_data FROM business_prices WHERE business_id = ?", {businessId}, "price_data");
}

DbResult<JsonList> DatabaseHelper::getBusinessPricesBesides(int64_t businessId, const std::vector<int64_t>& known) {
    using R = DbResult<JsonList>;
    // The ids from the business index alone; only the rows not passed over
    // are read.
    auto ids = d->prepare("SELECT id FROM business_prices WHERE business_id = ? ORDER BY id");
    if (!ids) return R::failure(ids.error);
    std::vector<int64_t> unseen;
    {
        StatementReset reset{ids.value};
        if (auto s = d->bind(ids.value, {businessId}); !s) return R::failure(s);
        auto skip = known.begin();
        int rc;
        while ((rc = sqlite3_step(ids.value)) == SQLITE_ROW) {
            const int64_t id = sqlite3_column_int64(ids.value, 0);
            skip = std::lower_bound(skip, known.end(), id);
            if (skip == known.end() || *skip != id) unseen.push_back(id);
        }
        if (rc != SQLITE_DONE) return R::failure(d->lastError());
    }
    auto text = d->prepare("SELECT price_data FROM business_prices WHERE id = ?");
    if (!text) return R::failure(text.error);
    StatementReset reset{text.value};
    JsonList out;
    for (const int64_t id : unseen) {
        sqlite3_bind_int64(text.value, 1, id);
        const int rc = sqlite3_step(text.value);
        if (rc == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(text.value, 0));
            const std::string_view stored(bytes ? bytes : "", size_t(sqlite3_column_bytes(text.value, 0)));
            auto decoded = decodeObject(Json(std::string(stored)), "price_data");
            if (!decoded) return R::failure(decoded.error);  // one bad row fails the read
            out.push_back(std::move(decoded.value));
        } else if (rc != SQLITE_DONE) {
            return R::failure(d->lastError());
        }
        sqlite3_reset(text.value);
    }
    return R::of(std::move(out));
}

DbStatus DatabaseHelper::saveListingBatches(int64_t listingId, const Json& batches) {
    // Only the record's batches change: its name and codes, and so the
    // search index, stay as they are.
    return d->transaction([&]() -> DbStatus {
        auto stored = d->firstRecord("SELECT price_data FROM business_prices WHERE id = ?", {listingId}, "price_data");
        if (!stored) return stored.status();
        if (!stored.value) return DbStatus::success();
        Json record = std::move(*stored.value);
        record[kSavedBatchesKey] = batches;
        return d->exec("UPDATE business_prices SET price_data = ?, last_synced_at = ? WHERE id = ?",
                       {jsonText(record), d->now(), listingId});
    });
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

DbResult<const DatabaseHelper::Impl::SearchKeys*> DatabaseHelper::Impl::searchKeysOf(int64_t businessId,
                                                                                 const QString& stamp) {
    using R = DbResult<const SearchKeys*>;
    if (!stamp.isEmpty() && searchKeys.stamp == stamp && searchKeys.businessId == businessId) return R::of(&searchKeys);
    searchKeys = SearchKeys{};
    auto st = prepare(
        "SELECT id, name, search_name, search_barcode FROM business_price_search_keys WHERE business_id = ? ORDER BY id");
    if (!st) return R::failure(st.error);
    StatementReset reset{st.value};
    if (auto s = bind(st.value, {businessId}); !s) return R::failure(s);
    SearchKeys keys;
    keys.businessId = businessId;
    auto take = [&](int column) {
        SearchKeys::Text t;
        if (sqlite3_column_type(st.value, column) == SQLITE_NULL) return t;
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st.value, column));
        t.at = uint32_t(keys.text.size());
        t.size = uint32_t(sqlite3_column_bytes(st.value, column));
        keys.text.append(bytes, t.size);
        return t;
    };
    int rc;
    while ((rc = sqlite3_step(st.value)) == SQLITE_ROW) {
        keys.ids.push_back(sqlite3_column_int64(st.value, 0));
        SearchKeys::Row row;
        row.name = take(1);
        row.searchName = take(2);
        row.searchBarcode = take(3);
        keys.rows.push_back(row);
    }
    if (rc != SQLITE_DONE) return R::failure(lastError());
    keys.stamp = stamp;
    searchKeys = std::move(keys);
    return R::of(&searchKeys);
}

DbResult<std::vector<DatabaseHelper::ListingSearchHit>> DatabaseHelper::searchBusinessPrices(int64_t businessId,
                                                                                          const QString& loweredQuery) {
    using R = DbResult<std::vector<ListingSearchHit>>;
    if (auto s = d->ready(); !s) return R::failure(s);
    // A download's keys still on their way are searched as stored.
    if (auto s = d->flushPendingSearchKeys(); !s) return R::failure(s);
    auto found = d->searchKeysOf(businessId, writeStamp());
    if (!found) return R::failure(found.error);
    const Impl::SearchKeys& keys = *found.value;
    const std::string query = loweredQuery.toStdString();
    std::vector<ListingSearchHit> hits;
    auto take = [&](size_t at) {
        const Impl::SearchKeys::Row& row = keys.rows[at];
        const auto name = keys.view(row.searchName), barcode = keys.view(row.searchBarcode);
        // A listing without a product has neither and is never found.
        if (!name && !barcode) return;
        if ((!name || name->find(query) == std::string_view::npos) &&
            (!barcode || barcode->find(query) == std::string_view::npos))
            return;
        ListingSearchHit hit;
        hit.id = keys.ids[at];
        if (const auto shown = keys.view(row.name)) hit.name = QString::fromUtf8(shown->data(), qsizetype(shown->size()));
        hits.push_back(std::move(hit));
    };
    const std::string match = phraseQuery(query);
    if (match.empty()) {
        // Under three characters the index has nothing to look up.
        for (size_t at = 0; at < keys.ids.size(); ++at) take(at);
        return R::of(std::move(hits));
    }
    // Each key the index names is compared whole as well, in memory.
    auto st = d->prepare("SELECT rowid FROM business_price_search WHERE business_price_search MATCH ? ORDER BY rowid");
    if (!st) return R::failure(st.error);
    StatementReset reset{st.value};
    if (auto s = d->bind(st.value, {match}); !s) return R::failure(s);
    auto next = keys.ids.begin();
    int rc;
    while ((rc = sqlite3_step(st.value)) == SQLITE_ROW) {
        // Rows of other businesses are passed over.
        next = std::lower_bound(next, keys.ids.end(), sqlite3_column_int64(st.value, 0));
        if (next == keys.ids.end()) break;
        if (*next == sqlite3_column_int64(st.value, 0)) take(size_t(next - keys.ids.begin()));
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return R::failure(d->lastError());
    return R::of(std::move(hits));
}

DbResult<std::optional<std::string>> DatabaseHelper::getBusinessPriceText(int64_t listingId) {
    using R = DbResult<std::optional<std::string>>;
    auto row = d->firstRow("SELECT price_data FROM business_prices WHERE id = ?", {listingId});
    if (!row) return R::failure(row.error);
    if (!row.value) return R::of(std::nullopt);
    auto& text = (*row.value)["price_data"];
    if (!text.is_string()) return R::of(std::nullopt);
    return R::of(std::move(text.get_ref<std::string&>()));
}

DbStatus DatabaseHelper::deleteBusinessPrice(int64_t listingId) {
    auto removed = d->run("DELETE FROM business_prices WHERE id = ?", {listingId});
    // Its key row and index entries go with it; merging the whole index for
    // one row would cost more than the search it saves, so the next write
    // of listings merges it.
    if (removed && removed.value > 0) d->searchIndexFed = true;
    return removed.status();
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
        // All links in one statement, however many.
        return d->exec("INSERT OR IGNORE INTO catalogue_business_prices (catalogue_id, business_price_id) "
                       "SELECT ?, value FROM json_each(?)",
                       {categoryId, idList(listingIds)});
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
