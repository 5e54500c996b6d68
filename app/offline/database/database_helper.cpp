// The connection of the local database: opening, the fresh schema, the
// upgrades from older files, and the statement primitives of every operation.

#include "offline/database/database_helper_p.h"

#include "offline/database/database_schema.h"
#include "services_and_utils/support/app_paths.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

namespace app {

namespace {

bool isSchemaStatement(const std::string& sql) {
    // Not worth caching, and a cached schema statement would go stale.
    for (const char* word : {"PRAGMA", "CREATE", "ALTER", "BEGIN", "COMMIT", "ROLLBACK"})
        if (sql.rfind(word, 0) == 0) return true;
    return false;
}

// Resets (or, for an uncached statement, finalizes) when the call is done,
// so no statement keeps a read open between operations.
struct StatementUse {
    sqlite3_stmt* st = nullptr;
    bool owned = false;
    ~StatementUse() {
        if (!st) return;
        // Owned means that prepare did not put the statement in the cache, so nobody else will
        // ever finalize it.
        if (owned) {
            sqlite3_finalize(st);
        } else {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }
};

// The type is taken from the stored value, not from the column's declaration, so one column can
// yield different JSON types from row to row. Text and blobs both end up as strings.
Json columnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return Json(static_cast<int64_t>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return Json(sqlite3_column_double(st, i));
    case SQLITE_NULL:
        return Json();
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        // The length is asked for after the text, so it counts the UTF-8 bytes of the converted
        // value, and text with an embedded NUL is kept whole. The fallback literal is there
        // because a std::string cannot be built from a null pointer.
        return Json(std::string(text ? text : "", size_t(sqlite3_column_bytes(st, i))));
    }
    }
}

}  // namespace

// ---------------------------------------------------------------- values

QString jsonText(const Json& v) { return QString::fromStdString(jsonUtf8(v)); }

// Compact output with non-ASCII characters left as they are. The replace handler turns invalid
// UTF-8 into U+FFFD, where the default handler would throw out of dump.
std::string jsonUtf8(const Json& v) { return v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace); }

// A JSON null becomes a SQL NULL, not the four letters "null". Any other value is stored as JSON
// text, so the string a is stored with its quotes, unlike in sqlFromJson.
SqlValue sqlJsonOrNull(const Json& v) { return v.is_null() ? sqlNull() : SqlValue(jsonText(v)); }

// Chooses the SQL type for one value of a column map, as used by insertMap and updateMap. Strings
// are stored bare, while arrays and objects fall through to the last line and are stored as JSON
// text.
SqlValue sqlFromJson(const Json& v) {
    if (v.is_null()) return sqlNull();
    if (v.is_boolean()) return sqlBool(v.get<bool>());
    if (v.is_number_integer() || v.is_number_unsigned()) return lenient::toInt(v);
    if (v.is_number_float()) return v.get<double>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    return jsonText(v);
}

QString newUploadKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Takes a column value as rows delivers it. A SQL NULL arrives as JSON null and fails here, as do
// malformed text and valid JSON that is not an object, such as "[1]".
DbResult<Json> decodeObject(const Json& text, const char* column) {
    if (text.is_string()) {
        // With exceptions switched off, parse reports malformed text as a discarded value, which
        // has to be tested before the result is used.
        Json decoded = Json::parse(text.get<std::string>(), nullptr, false);
        if (!decoded.is_discarded() && decoded.is_object()) return DbResult<Json>::of(std::move(decoded));
    }
    return DbResult<Json>::failure(QStringLiteral("%1 does not hold a JSON object").arg(column));
}

// ---------------------------------------------------------------- instance


DatabaseHelper::DatabaseHelper() : d(std::make_unique<Impl>()) { d->owner = this; }

DatabaseHelper::~DatabaseHelper() { d->closeConnection(); }

DatabaseHelper& DatabaseHelper::instance() {
    static DatabaseHelper helper;
    return helper;
}

// Opens a throw-away in-memory database to prove that the library works. The flag is set only
// after success, so a failed attempt is made again by the next call.
DbStatus DatabaseHelper::initializeFfi() {
    static bool prepared = false;
    if (prepared) return DbStatus::success();
    if (sqlite3_initialize() != SQLITE_OK) return DbStatus::failure("The SQLite library could not be initialised");
    sqlite3* probe = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message belongs to the handle and must be copied before the close. SQLite usually hands
    // out a handle even when opening fails; it is null only when there was no memory for one.
    const QString message = probe ? QString::fromUtf8(sqlite3_errmsg(probe)) : QStringLiteral("out of memory");
    sqlite3_close_v2(probe);
    if (rc != SQLITE_OK) return DbStatus::failure("The SQLite library does not work: " + message);
    prepared = true;
    return DbStatus::success();
}

QString DatabaseHelper::defaultPath() {
    return QDir(AppPaths::appSupportDir()).filePath(QString(kFolderName) + "/" + kFileName);
}

// Any open connection satisfies this, including one that openPath made to another file; the
// default path matters only when nothing is open.
DbStatus DatabaseHelper::open() {
    if (d->db) return DbStatus::success();
    return d->openFile(defaultPath());
}

// Both paths are made absolute before the comparison, so a relative and an absolute spelling of
// the same file keep the connection. Another file closes the current one first, which commits a
// long write still held and drops the cached statements.
DbStatus DatabaseHelper::openPath(const QString& path) {
    if (d->db && QFileInfo(d->path).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        return DbStatus::success();
    d->closeConnection();
    return d->openFile(path);
}

// Opens the default file on demand. The helper keeps ownership of the handle: callers must not
// close it, and it is no longer valid after close or after openPath has switched files.
DbResult<sqlite3*> DatabaseHelper::database() {
    if (auto s = open(); !s) return DbResult<sqlite3*>::failure(s);
    return DbResult<sqlite3*>::of(d->db);
}

void DatabaseHelper::close() { d->closeConnection(); }
int DatabaseHelper::waitForLogCopy() {
    d->logCopier.wait();
    return d->logCopier.copies();
}
bool DatabaseHelper::isOpen() const { return d->db != nullptr; }
QString DatabaseHelper::path() const { return d->path; }

uint64_t DatabaseHelper::openGeneration() const { return d->openCount; }
int DatabaseHelper::fileVersion() const { return d->fileVersion; }
void DatabaseHelper::setClock(std::function<QDateTime()> clock) { d->clock = std::move(clock); }
void DatabaseHelper::setUpgradeFailureAfterStep(int step) { d->failAfterStep = step; }

DbStatus DatabaseHelper::inTransaction(const std::function<DbStatus()>& work) { return d->transaction(work); }

// ---------------------------------------------------------------- opening

void DatabaseHelper::Impl::finalizeStatements() {
    // Prepared statements belong to one connection and must go before it is closed, or
    // sqlite3_close_v2 would keep the connection alive behind them. The column sets describe the
    // same file and go with them.
    for (auto& [sql, st] : statements) sqlite3_finalize(st);
    statements.clear();
    columnCache.clear();
}

// The order matters. A long write is committed while the connection and its statements still
// exist, then the listing writer goes, then the statements, and the log copier, which was attached
// to this handle, has to finish before the handle is closed. Calling this with nothing open is
// harmless.
void DatabaseHelper::Impl::closeConnection() {
    if (db && longWriteHeld()) yieldBulk();
    listingWriter.reset();
    // A refusal holds for one connection only; the next one may try a separate writer again.
    listingWriterRefused = false;
    finalizeStatements();
    logCopier.wait();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
    fileVersion = 0;
}

// Lets every operation open the database lazily: prepare and transaction call this first, so with
// no connection the default file is opened.
DbStatus DatabaseHelper::Impl::ready() {
    if (db) return DbStatus::success();
    return owner->open();
}

DbStatus DatabaseHelper::Impl::openFile(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    // SQLite creates a missing file but not a missing folder.
    if (!AppPaths::ensure(folder)) return DbStatus::failure("Cannot create the database folder " + folder);

    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
        sqlite3_close_v2(handle);
        return DbStatus::failure("Cannot open " + file + ": " + message);
    }
    // SQLite falls back to reading only when the file cannot be written;
    // every queued sale and offline order would then fail on its own.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        sqlite3_close_v2(handle);
        return DbStatus::failure("Cannot open " + file + ": the file cannot be written (read-only)");
    }
    // Set before prepareSchema, whose statements go through prepare and therefore through ready.
    // With db still null, ready would try to open the default file from within this call.
    db = handle;
    // Counts successful opens and is not reset by closeConnection, so a holder of something tied
    // to a connection can tell that it has been replaced.
    ++openCount;
    path = file;
    // Failures now carry the detailed codes. The comparisons in this file are with SQLITE_OK,
    // SQLITE_ROW and SQLITE_DONE, which stay the same.
    sqlite3_extended_result_codes(db, 1);
    // A short write of another connection (a tool, a copy on its way out)
    // is waited for instead of failing with "database is locked".
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    DbStatus status = prepareSchema();
    if (status) logCopier.attach(db, QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
    // The download's search keys on their way to the index (see commitBulk).
    if (status) status = exec(std::string("CREATE TEMP TABLE IF NOT EXISTS ") + kPendingSearchKeysTable);
    // A connection whose schema could not be prepared is not kept. closeConnection resets the
    // members, while the error text survives in the local status.
    if (!status) {
        closeConnection();
        return DbStatus::failure("Cannot open " + file + ": " + status.error);
    }
    return status;
}

DbStatus DatabaseHelper::Impl::prepareSchema() {
    // WAL can only be chosen outside a transaction; FULL makes every commit
    // durable. References are declared but deliberately not enforced.
    auto mode = rows("PRAGMA journal_mode=WAL");
    if (!mode) return mode.status();
    if (mode.value.empty() || lenient::toText(mode.value.front().begin().value()).toLower() != "wal")
        qDebug() << "DatabaseHelper: the file system refused WAL; using the default journal";
    // A statement inside a transaction keeps the pages it changes as they
    // were, in a statement journal; one that merges the full-text index
    // journals megabytes. In a temporary file, writing that journal
    // outweighed the rows written. Kept in memory only up to a spill size,
    // it moved to the file in one write of that size, which the Unix file
    // layer cuts to its 128 KiB limit and then reports as "database or disk
    // is full". So it stays in memory, until its savepoint ends.
    for (const char* pragma : {"PRAGMA synchronous=FULL", "PRAGMA foreign_keys=OFF", "PRAGMA temp_store=MEMORY"})
        if (auto s = exec(pragma); !s) return s;

    // Creation or upgrade and the new version in one transaction: a failure
    // leaves the file as it was.
    if (auto s = exec("BEGIN IMMEDIATE"); !s) return s;
    // The work sits in a lambda so that each early return inside it arrives at the single COMMIT
    // or ROLLBACK below.
    DbStatus result = [&]() -> DbStatus {
        auto version = rows("PRAGMA user_version");
        if (!version) return version.status();
        // A file SQLite has just created reports version 0, which selects the fresh schema below.
        const int old = version.value.empty() ? 0 : int(lenient::toInt(version.value.front().begin().value()));
        if (old == 0) {
            for (const auto& sql : schema::freshStatements())
                if (auto s = exec(sql); !s) return s;
        } else if (old < kSchemaVersion) {
            // Each step lifts the file by one version, so a file at 4 starts with step 5 and goes
            // on up to kSchemaVersion.
            for (int step = old + 1; step <= kSchemaVersion; ++step) {
                if (auto s = runUpgradeStep(step); !s) return s;
                // Breaks off after a chosen step, set through setUpgradeFailureAfterStep. The
                // failure takes the normal path, so the steps already run are rolled back with it.
                if (step == failAfterStep) return DbStatus::failure(QStringLiteral("upgrade stopped after step %1").arg(step));
            }
        } else if (old > kSchemaVersion) {
            // A later release's file: used as it is, and its number kept so
            // that release does not upgrade it a second time.
            qDebug() << "DatabaseHelper: file version" << old << "is newer than" << kSchemaVersion << "; used unchanged";
        }
        // This also runs for a file already at kSchemaVersion, hence at every opening, so
        // everything in the block has to be repeatable without effect. Fresh files and files of a
        // newer version skip it.
        if (old > 0 && old <= kSchemaVersion) {
            // Later tables first: a column added later may belong to one.
            for (const char* name : schema::laterTables()) {
                if (auto s = exec(schema::createTableSql(schema::table(name), true)); !s) return s;
                for (const auto& i : schema::indexesOf(name))
                    if (auto s = exec(schema::createIndexSql(i, true)); !s) return s;
            }
            if (auto s = addLaterColumns(); !s) return s;
            if (auto s = addSearchIndex(); !s) return s;
        }
        // A newer release may have changed its tables; without this every
        // later write to a missing column would fail on its own.
        if (auto s = checkSchema(old); !s) return s;
        if (old < kSchemaVersion)
            if (auto s = exec("PRAGMA user_version = " + std::to_string(kSchemaVersion)); !s) return s;
        fileVersion = std::max(old, int(kSchemaVersion));
        return DbStatus::success();
    }();
    if (result) result = exec("COMMIT");
    // After some errors, such as a full disk, SQLite has already rolled back by itself; autocommit
    // is then on again and a second ROLLBACK would only fail. The answer of ROLLBACK is ignored so
    // that the first error is the one reported.
    if (!result && !sqlite3_get_autocommit(db)) exec("ROLLBACK");
    // Column sets read during the transaction may describe tables that were just rolled back.
    columnCache.clear();
    return result;
}

// Collects every gap before answering, so that one message names them all, a column as
// table.column. Additional tables or columns are not looked at, which is why a newer file that
// merely added some still passes. The version only selects the wording.
DbStatus DatabaseHelper::Impl::checkSchema(int version) {
    QStringList missing;
    for (const auto& t : schema::tables()) {
        auto info = rows(std::string("PRAGMA table_info(") + t.name + ")");
        if (!info) return info.status();
        std::set<std::string> present;
        for (const auto& row : info.value) present.insert(lenient::textAt(row, "name").toStdString());
        if (present.empty()) {
            missing << QString::fromUtf8(t.name);
            continue;
        }
        for (const auto& c : schema::columnNames(t))
            if (!present.count(c)) missing << QString::fromUtf8(t.name) + '.' + QString::fromStdString(c);
    }
    if (missing.isEmpty()) return DbStatus::success();
    const QString what = QStringLiteral("lacks what this version uses: ") + missing.join(QStringLiteral(", "));
    if (version > kSchemaVersion)
        return DbStatus::failure(QStringLiteral("the file comes from a newer release (version %1) and %2").arg(version).arg(what));
    return DbStatus::failure(QStringLiteral("the file ") + what);
}

// ALTER TABLE ADD COLUMN fails on a column that exists, so the present ones are looked up and
// skipped. That makes the call repeatable. A missing table is a failure, reported by columnsOf.
DbStatus DatabaseHelper::Impl::addMissingColumns(const char* table,
                                                 const std::vector<std::pair<const char*, const char*>>& columns) {
    // Dropped before the look-up so that it reads the real table, and again at the end because the
    // set cached by that look-up lacks the new columns.
    columnCache.erase(table);
    auto present = columnsOf(table);
    if (!present) return present.status();
    for (const auto& [name, definition] : columns) {
        if (present.value.count(name)) continue;
        if (auto s = exec(std::string("ALTER TABLE ") + table + " ADD COLUMN " + name + " " + definition); !s) return s;
    }
    columnCache.erase(table);
    return DbStatus::success();
}

// The columns come first, because storeMissingUploadKeys reads and writes columns of the queue
// tables, idempotency_key among them.
DbStatus DatabaseHelper::Impl::addLaterColumns() {
    for (const auto& column : schema::addedColumns())
        if (auto s = addMissingColumns(column.table, {{column.name, column.definition}}); !s) return s;
    return storeMissingUploadKeys();
}

// Three cases are handled. Without the keys table, it is created and filled from the stored
// listings. With the keys but another index definition, the index is dropped and rebuilt from the
// keys. With both up to date, only the repeatable index statements run.
DbStatus DatabaseHelper::Impl::addSearchIndex() {
    auto present = firstRow("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'business_price_search_keys'");
    if (!present) return present.status();
    const bool fill = !present.value;
    if (fill)
        if (auto s = exec(schema::createTableSql(schema::table("business_price_search_keys"), false)); !s) return s;
    // An index of an earlier definition is made again from the keys.
    auto index = firstRow("SELECT sql FROM sqlite_master WHERE name = 'business_price_search'");
    if (!index) return index.status();
    // The stored CREATE text is compared character by character, so even a change of spacing in
    // searchIndexSql makes every existing file rebuild its index once.
    const bool remake = index.value && lenient::textAt(*index.value, "sql").toStdString() != schema::searchIndexSql();
    if (remake)
        if (auto s = exec("DROP TABLE business_price_search"); !s) return s;
    for (const auto& sql : schema::searchIndexStatements())
        if (auto s = exec(sql); !s) return s;
    // A newly created keys table is still empty here, so there is nothing to rebuild from. The
    // full-text index takes commands as an insert into a column named like the table: "rebuild"
    // reads the keys again, and "optimize" then merges the resulting segments.
    if (remake && !fill) {
        for (const char* command : {"rebuild", "optimize"})
            if (auto s = exec(std::string("INSERT INTO business_price_search (business_price_search) VALUES ('") +
                              command + "')");
                !s)
                return s;
    }
    if (!fill) return DbStatus::success();
    // The keys as the offline search read them from the records before.
    auto listings = rows(
        "SELECT id, business_id, json_extract(price_data, '$.product.name') AS name, "
        "json_extract(price_data, '$.product.barcode') AS barcode FROM business_prices WHERE json_valid(price_data)");
    // Listings with unreadable price_data were left out by json_valid, because json_extract raises
    // an error on malformed JSON and one such row would fail the whole opening.
    if (!listings) return listings.status();
    // Keeps an absent text absent instead of turning it into an empty string.
    auto text = [](const Json& v) -> std::optional<std::string> {
        const auto t = lenient::optText(v);
        return t ? std::optional<std::string>(t->toStdString()) : std::nullopt;
    };
    std::vector<ListingKeyRow> keyRows;
    keyRows.reserve(listings.value.size());
    for (const auto& row : listings.value) {
        const ListingSearchKeys keys = listingSearchKeys(text(lenient::at(row, "name")), text(lenient::at(row, "barcode")));
        // The keys row takes over the listing's id, and the values follow the column order
        // business_id, name, search_name, search_barcode.
        keyRows.push_back({lenient::intAt(row, "id"),
                           {lenient::intAt(row, "business_id"), sqlOpt(keys.name), sqlOpt(keys.searchName),
                            sqlOpt(keys.searchBarcode)}});
    }
    return insertListingSearchKeys(*this, keyRows);
}

DbStatus DatabaseHelper::Impl::storeMissingUploadKeys() {
    // Rows queued before keys were stored were sent under this terminal's
    // device id and their local id. A row whose answer was lost must keep
    // that key, so it is written down now, while the identity still exists;
    // with no identity the row was never sent and gets a fresh key. Nothing
    // reads the identity for a key after this: a terminal reset deletes it.
    std::optional<QString> device;
    if (auto row = firstRow("SELECT device_uuid FROM device_identity LIMIT 1"); row && row.value) {
        const QString uuid = lenient::textAt(*row.value, "device_uuid");
        if (!uuid.isEmpty()) device = uuid;
    }
    struct Queue {
        const char* table;
        const char* earlierName;
        const char* unsent;
    };
    // Only rows not yet sent that have neither a key nor a provisional id are picked. Once a row
    // has its key it no longer matches, so later openings leave it alone.
    for (const Queue& q : {Queue{"pending_orders", "pending_order", "sync_status <> 'synced'"},
                           Queue{"held_receipts", "held_receipt", "is_synced = 0"}}) {
        auto ids = rows(std::string("SELECT id FROM ") + q.table + " WHERE (idempotency_key IS NULL OR " +
                        "idempotency_key = '') AND (provisional_id IS NULL OR provisional_id = '') AND " + q.unsent);
        if (!ids) return ids.status();
        for (const auto& row : ids.value) {
            const int64_t id = lenient::intAt(row, "id");
            // For device id abc and local id 7 in held_receipts this gives "abc:held_receipt:7".
            // The middle part is the singular earlierName and not the table name; another spelling
            // would be a different key for a row that may already have been received.
            const QString key = device ? QStringLiteral("%1:%2:%3").arg(*device, QLatin1String(q.earlierName)).arg(id)
                                       : newUploadKey();
            // The ids were read completely before this loop, so updating the table does not
            // disturb a running read.
            if (auto s = exec(std::string("UPDATE ") + q.table + " SET idempotency_key = ? WHERE id = ?", {key, id}); !s)
                return s;
        }
        if (!ids.value.empty())
            qDebug().noquote() << "DatabaseHelper:" << ids.value.size() << q.table << "rows were given an upload key";
    }
    return DbStatus::success();
}

// Brings a file from version step - 1 to step, inside the transaction of prepareSchema. Tables are
// created from the current schema definition, so a table made by step 4 may already have the
// columns that step 5 adds; addMissingColumns skips those, where a plain ALTER would fail.
DbStatus DatabaseHelper::Impl::runUpgradeStep(int step) {
    auto createTable = [&](const char* name) {
        return exec(schema::createTableSql(schema::table(name), true));
    };
    auto createIndexes = [&](const char* tableName) -> DbStatus {
        for (const auto& i : schema::indexesOf(tableName))
            if (auto s = exec(schema::createIndexSql(i, true)); !s) return s;
        return DbStatus::success();
    };
    auto createWithIndexes = [&](std::initializer_list<const char*> names) -> DbStatus {
        for (const char* name : names) {
            if (auto s = createTable(name); !s) return s;
            if (auto s = createIndexes(name); !s) return s;
        }
        return DbStatus::success();
    };

    switch (step) {
    case 2:
        // Categories are downloaded again, this time with their links.
        if (auto s = createWithIndexes({"catalogue_business_prices"}); !s) return s;
        return exec("DELETE FROM catalogs");
    case 3: {
        // Listings are downloaded again, this time with both barcodes.
        if (auto s = exec("ALTER TABLE business_prices ADD COLUMN alt_barcode TEXT"); !s) return s;
        // The ALTER above did not go through addMissingColumns, so a cached column set has to be
        // dropped by hand.
        columnCache.erase("business_prices");
        // Only the index on the new column is created. Another index of the current definition
        // could name a column that this file gets later in the opening.
        for (const auto& i : schema::indexesOf("business_prices"))
            if (std::string(i.name) == "idx_business_prices_alt_barcode")
                if (auto s = exec(schema::createIndexSql(i, true)); !s) return s;
        return exec("DELETE FROM business_prices");
    }
    case 4:
        return createWithIndexes({"stock_takes", "stock_take_items", "stock_take_products"});
    case 5:
        return addMissingColumns("stock_take_items", {{"cost_price_at_count", "REAL"},
                                                      {"barcode_scanned", "TEXT"},
                                                      {"is_new_product", "INTEGER DEFAULT 0"},
                                                      {"new_product_name", "TEXT"},
                                                      {"new_product_barcode", "TEXT"}});
    case 6:
        // The new tables are independent of the columns below, but all of it has to succeed for
        // the step to count.
        if (auto s = createWithIndexes({"lan_config", "provisional_id_mappings", "lan_sync_queue", "connected_clients"});
            !s)
            return s;
        if (auto s = addMissingColumns("pending_orders", {{"provisional_id", "TEXT"},
                                                          {"source_type", "TEXT DEFAULT 'local'"},
                                                          {"client_device_id", "TEXT"}});
            !s)
            return s;
        return addMissingColumns("held_receipts", {{"provisional_id", "TEXT"}});
    case 7:
        return addMissingColumns("pending_orders", {{"customer_ids_json", "TEXT"},
                                                    {"customer_snapshot_json", "TEXT"},
                                                    {"wallet_snapshot_json", "TEXT"},
                                                    {"force_wallet_deduction", "INTEGER DEFAULT 0"}});
    case 8:
        return addMissingColumns("connected_clients", {{"platform", "TEXT"}});
    case 9:
        return createWithIndexes({"desktop_config", "pos_operators"});
    case 10:
        return createWithIndexes({"device_identity"});
    // A version without a case needs no work of its own here; later tables and columns are added
    // by prepareSchema after the steps.
    default:
        return DbStatus::success();
    }
}

// ---------------------------------------------------------------- statements

QString DatabaseHelper::Impl::stamp(const QDateTime& t) const {
    // Local time with milliseconds and without a UTC offset, for example a time part of
    // 09:07:02.045. The fixed width lets stamps be compared as text as long as the local offset
    // stays the same.
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

// An empty clock function means the system clock, here and in the public now.
QString DatabaseHelper::Impl::now() const { return stamp(clock ? clock() : QDateTime::currentDateTime()); }

QDateTime DatabaseHelper::now() const { return d->clock ? d->clock() : QDateTime::currentDateTime(); }

// SQLite keeps one message per connection, so this has to be read before another call on the
// connection replaces it.
QString DatabaseHelper::Impl::lastError() const {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("the database is not open");
}

// Returns either a cached statement, which stays in the map, or an uncached one, which the caller
// must finalize; isSchemaStatement tells which. The cache key is the exact SQL text. Only the
// first statement of a text is compiled, so each call must pass a single one.
DbResult<sqlite3_stmt*> DatabaseHelper::Impl::prepare(const std::string& sql) {
    if (auto s = ready(); !s) return DbResult<sqlite3_stmt*>::failure(s);
    const bool cache = !isSchemaStatement(sql);
    if (cache) {
        auto it = statements.find(sql);
        if (it != statements.end()) return DbResult<sqlite3_stmt*>::of(it->second);
    }
    sqlite3_stmt* st = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long and reused.
    if (sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), cache ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(st);
        return DbResult<sqlite3_stmt*>::failure(lastError());
    }
    if (cache) statements.emplace(sql, st);
    return DbResult<sqlite3_stmt*>::of(st);
}

DbStatus DatabaseHelper::Impl::bind(sqlite3_stmt* st, const Binds& binds) {
    // Checked up front because SQLite treats an unbound parameter as NULL, so a missing value
    // would be stored silently.
    if (int(binds.size()) != sqlite3_bind_parameter_count(st))
        return DbStatus::failure(QStringLiteral("statement expects %1 values, got %2")
                                     .arg(sqlite3_bind_parameter_count(st))
                                     .arg(binds.size()));
    for (size_t i = 0; i < binds.size(); ++i) {
        // SQLite numbers parameters from 1.
        const int at = int(i) + 1;
        int rc = SQLITE_OK;
        const SqlValue& v = binds[i];
        if (std::holds_alternative<int64_t>(v)) {
            rc = sqlite3_bind_int64(st, at, std::get<int64_t>(v));
        } else if (std::holds_alternative<double>(v)) {
            rc = sqlite3_bind_double(st, at, std::get<double>(v));
        } else if (const auto* text = std::get_if<std::string>(&v)) {
            rc = sqlite3_bind_text(st, at, text->data(), int(text->size()), SQLITE_TRANSIENT);
        } else if (std::holds_alternative<QString>(v)) {
            const QByteArray utf8 = std::get<QString>(v).toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy; the byte array here is gone at the
            // end of this branch, before the statement is stepped.
            rc = sqlite3_bind_text(st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(st, at);
        }
        if (rc != SQLITE_OK) return DbStatus::failure(lastError());
    }
    return DbStatus::success();
}

// The long write is yielded after preparing, because yieldBulkFor has to ask the statement whether
// it writes, and before the first step. The guard is set up before binding, so a failed bind also
// leaves the cached statement reset.
DbResult<int64_t> DatabaseHelper::Impl::run(const std::string& sql, const Binds& binds) {
    auto st = prepare(sql);
    if (!st) return DbResult<int64_t>::failure(st.error);
    yieldBulkFor(st.value, sql);
    StatementUse use{st.value, isSchemaStatement(sql)};
    if (auto s = bind(st.value, binds); !s) return DbResult<int64_t>::failure(s);
    for (;;) {
        const int rc = sqlite3_step(st.value);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return DbResult<int64_t>::failure(lastError());
    }
    // SQLite counts the rows of the latest INSERT, UPDATE or DELETE. Other statements leave the
    // earlier count in place, so the number means something only after one of these three.
    return DbResult<int64_t>::of(sqlite3_changes64(db));
}

DbResult<int64_t> DatabaseHelper::Impl::insert(const std::string& sql, const Binds& binds) {
    auto changed = run(sql, binds);
    if (!changed) return changed;
    // When nothing was inserted, as with an ignored conflict, SQLite still remembers the id of an
    // earlier insert. Zero is returned instead, so that it is not taken for the new row's id.
    return DbResult<int64_t>::of(changed.value == 0 ? 0 : sqlite3_last_insert_rowid(db));
}

// Reads the whole result into memory, so the statement is already reset when the caller gets the
// rows and may run the same SQL again while going through them.
DbResult<JsonList> DatabaseHelper::Impl::rows(const std::string& sql, const Binds& binds) {
    auto st = prepare(sql);
    if (!st) return DbResult<JsonList>::failure(st.error);
    yieldBulkFor(st.value, sql);
    StatementUse use{st.value, isSchemaStatement(sql)};
    if (auto s = bind(st.value, binds); !s) return DbResult<JsonList>::failure(s);
    JsonList out;
    const int columns = sqlite3_column_count(st.value);
    for (;;) {
        const int rc = sqlite3_step(st.value);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return DbResult<JsonList>::failure(lastError());
        Json row = Json::object();
        // Values are stored under the column name, so of two result columns with the same name the
        // later one wins; joins need aliases.
        for (int i = 0; i < columns; ++i) row[sqlite3_column_name(st.value, i)] = columnValue(st.value, i);
        out.push_back(std::move(row));
    }
    return DbResult<JsonList>::of(std::move(out));
}

// No match is a success holding nullopt, which keeps it apart from a failed read. All matching
// rows are read before the first is taken; only a LIMIT in the SQL prevents that.
DbResult<std::optional<Json>> DatabaseHelper::Impl::firstRow(const std::string& sql, const Binds& binds) {
    auto all = rows(sql, binds);
    if (!all) return DbResult<std::optional<Json>>::failure(all.error);
    if (all.value.empty()) return DbResult<std::optional<Json>>::of(std::nullopt);
    return DbResult<std::optional<Json>>::of(std::move(all.value.front()));
}

// The query must name its result "count", as in SELECT COUNT(*) AS count. A query without any row
// counts as 0.
DbResult<int64_t> DatabaseHelper::Impl::count(const std::string& sql, const Binds& binds) {
    auto row = firstRow(sql, binds);
    if (!row) return DbResult<int64_t>::failure(row.error);
    return DbResult<int64_t>::of(row.value ? lenient::intAt(*row.value, "count") : 0);
}

DbResult<JsonList> DatabaseHelper::Impl::records(const std::string& sql, const Binds& binds, const char* column) {
    auto all = rows(sql, binds);
    if (!all) return all;
    JsonList out;
    out.reserve(all.value.size());
    for (const auto& row : all.value) {
        auto decoded = decodeObject(lenient::at(row, column), column);
        if (!decoded) return DbResult<JsonList>::failure(decoded.error);  // one bad row fails the read
        out.push_back(std::move(decoded.value));
    }
    return DbResult<JsonList>::of(std::move(out));
}

DbResult<std::optional<Json>> DatabaseHelper::Impl::firstRecord(const std::string& sql, const Binds& binds,
                                                                const char* column) {
    auto row = firstRow(sql, binds);
    // Hands on both a failed read and a successful one without a match; only a found row is
    // decoded.
    if (!row || !row.value) return row;
    auto decoded = decodeObject(lenient::at(*row.value, column), column);
    if (!decoded) return DbResult<std::optional<Json>>::failure(decoded.error);
    return DbResult<std::optional<Json>>::of(std::move(decoded.value));
}

// All rows or none: the first failure ends the loop and the savepoint undoes the rows before it.
// The same SQL text is reused, so it is compiled once and only bound anew.
DbStatus DatabaseHelper::Impl::batch(const std::string& sql, const std::vector<Binds>& rowsOfValues) {
    return transaction([&]() -> DbStatus {
        for (const auto& values : rowsOfValues)
            if (auto s = exec(sql, values); !s) return s;
        return DbStatus::success();
    });
}

// An outermost savepoint starts a transaction and its RELEASE commits it; an inner one only joins
// its changes to the level around it. The work therefore decides by its status whether its own
// changes stay, while an outer failure still undoes them.
DbStatus DatabaseHelper::Impl::transaction(const std::function<DbStatus()>& work) {
    if (auto s = ready(); !s) return s;
    // Only the outermost level ends a long write first. Otherwise the savepoint would lie inside
    // it, and its RELEASE would not commit anything yet.
    if (transactionDepth == 0) yieldBulk();
    // Savepoints nest, so a batch can run inside a caller's transaction.
    if (auto s = exec("SAVEPOINT work"); !s) return s;
    // While the depth is above zero, yieldBulkFor leaves the statements of the work alone.
    ++transactionDepth;
    DbStatus result = work();
    --transactionDepth;
    if (result) {
        // Releasing the outermost savepoint is the real commit and can fail, in which case the
        // changes are undone below like after failed work.
        result = exec("RELEASE work");
        if (result) return result;
    }
    ++rollbacks;
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so it still has to be
    // released. Nested levels share the name, and SQLite picks the innermost. Both answers are
    // ignored to keep the original error.
    exec("ROLLBACK TO work");
    exec("RELEASE work");
    return result;
}

// Called before each statement of run and rows. A plain SELECT leaves the long write open, while
// an UPDATE commits it first. Statements of a bulk page belong to the long write, and those inside
// a transaction had it settled when that transaction began.
void DatabaseHelper::Impl::yieldBulkFor(sqlite3_stmt* st, const std::string& sql) {
    if (!longWriteHeld() || inBulkPage || transactionDepth > 0) return;
    // Transaction statements count as read-only, yet another BEGIN cannot
    // run inside the long write.
    if (!sqlite3_stmt_readonly(st) || isSchemaStatement(sql) || sql.rfind("SAVEPOINT", 0) == 0) yieldBulk();
}

// The long write can be held by the separate listing writer or by this connection, and both are
// checked. A failed commit does not stop the statement that asked for the yield; it is kept in
// bulkFailure.
void DatabaseHelper::Impl::yieldBulk() {
    if (listingWriter && listingWriter->holdsWrite()) commitListingWriter();
    if (!bulkOpen || inBulkPage) return;
    if (auto s = commitBulk(); !s) bulkFailure = s.error;
}

// Creates the writer on first need. It becomes a member only after it has opened, and a refusal is
// remembered so that not every page tries again.
bool DatabaseHelper::Impl::listingWriterReady() {
    if (listingWriter) return true;
    if (listingWriterRefused || !db) return false;
    auto writer = std::make_unique<ListingWriter>();
    if (const DbStatus s = writer->open(db, logCopier); !s) {
        // The pages go into this connection's own long write instead.
        qDebug().noquote() << "DatabaseHelper: the download stores its pages on this thread:" << s.error;
        listingWriterRefused = true;
        return false;
    }
    listingWriter = std::move(writer);
    return true;
}

// Needs an existing writer; a failure is both returned and kept in bulkFailure.
DbStatus DatabaseHelper::Impl::commitListingWriter() {
    const DbStatus s = listingWriter->commit();
    if (s) ++listingWriterCommits;
    else bulkFailure = s.error;
    return s;
}

DbStatus DatabaseHelper::Impl::commitBulk() {
    // Cleared first, so that nothing called from here finds a long write to yield and commits it a
    // second time.
    bulkOpen = false;
    // The keys of the pages reach the index inside the same transaction: a
    // failure below keeps the earlier catalogue and its index together.
    DbStatus failed = flushPendingSearchKeys();
    // Straight to SQLite: exec would ask to yield again.
    if (failed && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return DbStatus::success();
    // Despite its name, the status is true on success. Still true here means that the keys were
    // flushed but COMMIT was refused, so the error is taken from the connection now, before
    // ROLLBACK can replace it.
    if (failed) failed = DbStatus::failure(lastError());
    ++rollbacks;
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Temporary tables take part in the transaction, so the keys collected during it were rolled
    // back as well and nothing is left to flush.
    keysPending = false;
    return failed;
}

// Only the name and columns, to be put behind a CREATE clause. As a temporary table it belongs to
// one connection and vanishes with it. The columns have to match the flush statements below.
const char* const kPendingSearchKeysTable =
    "pending_search_keys (id INTEGER PRIMARY KEY, business_id INTEGER NOT NULL, name TEXT, search_name TEXT, "
    "search_barcode TEXT)";

// Run in this order: copy, then empty the temporary table. A listing that already has keys gets
// them replaced, and the main and temp prefixes keep the two databases apart.
const char* const kFlushSearchKeysSql[2] = {
    "INSERT OR REPLACE INTO main.business_price_search_keys (id, business_id, name, search_name, search_barcode) "
    "SELECT id, business_id, name, search_name, search_barcode FROM temp.pending_search_keys ORDER BY id",
    "DELETE FROM temp.pending_search_keys",
};

DbStatus DatabaseHelper::Impl::flushPendingSearchKeys() {
    if (!keysPending || !db) return DbStatus::success();
    // Stepped here, not through exec: that would yield the long write.
    for (const char* sql : kFlushSearchKeysSql) {
        // Both statements are cached ones without parameters, so a reset is all the clean-up they
        // need.
        auto st = prepare(sql);
        if (!st) return st.status();
        const int rc = sqlite3_step(st.value);
        sqlite3_reset(st.value);
        if (rc != SQLITE_DONE) return DbStatus::failure(lastError());
    }
    // Reached only when both statements succeeded; after a failure the keys still count as pending
    // until commitBulk has rolled back.
    keysPending = false;
    searchIndexFed = true;
    return DbStatus::success();
}

// Merges the index once after it was fed, and only when no bulk writer or transaction is active.
// In any other state the flag stays set, so a later call can do it.
void DatabaseHelper::Impl::settleSearchIndex() {
    if (!searchIndexFed || bulkWriters > 0 || transactionDepth > 0 || !db) return;
    // Cleared before the merge, so a failed one is not repeated until new keys have been flushed.
    searchIndexFed = false;
    // The listings are stored whatever this answers: an index left in many
    // segments is whole, only slower to search.
    if (auto s = owner->optimizeSearchIndex(); !s)
        qDebug().noquote() << "DatabaseHelper: the search index was not merged:" << s.error;
}

// Answers from the cache where possible, so code that changes a table's columns has to erase its
// entry. An unknown table is an error and is not cached.
DbResult<std::set<std::string>> DatabaseHelper::Impl::columnsOf(const char* table) {
    auto it = columnCache.find(table);
    if (it != columnCache.end()) return DbResult<std::set<std::string>>::of(it->second);
    auto info = rows(std::string("PRAGMA table_info(") + table + ")");
    if (!info) return DbResult<std::set<std::string>>::failure(info.error);
    std::set<std::string> names;
    for (const auto& row : info.value) names.insert(lenient::textAt(row, "name").toStdString());
    if (names.empty()) return DbResult<std::set<std::string>>::failure(QStringLiteral("no such table: %1").arg(table));
    columnCache[table] = names;
    return DbResult<std::set<std::string>>::of(std::move(names));
}

// Guards insertMap and updateMap, which put the keys of the map into the SQL text. The comparison
// is exact, so a name differing only in case is refused although SQLite itself would accept it.
DbStatus DatabaseHelper::Impl::checkColumns(const char* table, const Json& map) {
    if (!map.is_object()) return DbStatus::failure(QStringLiteral("%1: the values are not a column map").arg(table));
    auto names = columnsOf(table);
    if (!names) return names.status();
    // Column names cannot be bound, so only the table's own names get into SQL.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (!names.value.count(it.key()))
            return DbStatus::failure(
                QStringLiteral("table %1 has no column named %2").arg(table, QString::fromStdString(it.key())));
    return DbStatus::success();
}

DbResult<int64_t> DatabaseHelper::Impl::insertMap(const char* table, const Json& map) {
    if (auto s = checkColumns(table, map); !s) return DbResult<int64_t>::failure(s);
    // An empty column list is not valid SQL, so a row made of defaults needs its own form.
    if (map.empty()) return insert(std::string("INSERT INTO ") + table + " DEFAULT VALUES", {});
    std::string names, marks;
    Binds binds;
    // Names, marks and values grow in the same pass and so stay in step: {"name": "A", "qty": 2}
    // gives (name, qty) VALUES (?, ?) with A and 2 bound in that order.
    for (auto it = map.begin(); it != map.end(); ++it) {
        names += (names.empty() ? "" : ", ") + it.key();
        marks += marks.empty() ? "?" : ", ?";
        binds.push_back(sqlFromJson(it.value()));
    }
    return insert(std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")", binds);
}

// Changes only the columns present in the map; a JSON null sets its column to NULL. An empty map
// succeeds without touching the database beyond the column check.
DbStatus DatabaseHelper::Impl::updateMap(const char* table, const Json& map, int64_t id) {
    if (auto s = checkColumns(table, map); !s) return s;
    if (map.empty()) return DbStatus::success();
    std::string sets;
    Binds binds;
    for (auto it = map.begin(); it != map.end(); ++it) {
        sets += (sets.empty() ? "" : ", ") + it.key() + " = ?";
        binds.push_back(sqlFromJson(it.value()));
    }
    // The id belongs to the last question mark, so it has to be added after all the column values.
    binds.push_back(id);
    return exec(std::string("UPDATE ") + table + " SET " + sets + " WHERE id = ?", binds);
}

}  // namespace app
