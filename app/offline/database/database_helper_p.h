#pragma once
// Inside the database helper: the connection, cached prepared statements and
// the small statement primitives that every operation uses. Only the helper's
// own sources include this.

#include "offline/database/database_helper.h"
#include "offline/database/listing_writer.h"
#include "offline/database/log_copier.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace app {

// A bound value: NULL, integer, real or text (the last as UTF-8 already, as
// record texts come from the JSON writer).
using SqlValue = std::variant<std::monostate, int64_t, double, QString, std::string>;
// Values are built in place: gcc 12 otherwise warns, wrongly, that moving a
// just-made integer value reads the text alternatives' storage.
struct Binds : std::vector<SqlValue> {
    using std::vector<SqlValue>::vector;
    using std::vector<SqlValue>::push_back;
    template <typename T>
    void push_back(T&& value) {
        emplace_back(std::forward<T>(value));
    }
};

inline SqlValue sqlNull() { return std::monostate{}; }
inline SqlValue sqlOpt(const std::optional<QString>& v) { return v ? SqlValue(*v) : sqlNull(); }
inline SqlValue sqlOpt(const std::optional<int64_t>& v) { return v ? SqlValue(*v) : sqlNull(); }
inline SqlValue sqlOpt(const std::optional<double>& v) { return v ? SqlValue(*v) : sqlNull(); }
inline SqlValue sqlOpt(const std::optional<std::string>& v) { return v ? SqlValue(*v) : sqlNull(); }
inline SqlValue sqlBool(bool b) { return int64_t(b ? 1 : 0); }

// The JSON text of a value (invalid UTF-8 replaced rather than thrown on).
QString jsonText(const Json& v);
// The same text in UTF-8, for bulk writes of records.
std::string jsonUtf8(const Json& v);
// NULL for a JSON null, else its JSON text: for the *_json and record columns.
SqlValue sqlJsonOrNull(const Json& v);
// A value of a column map: null, 1/0 for truth values, numbers, texts; lists
// and objects as their JSON text.
SqlValue sqlFromJson(const Json& v);

// A fresh "Idempotency-Key" for a queued row, stored with it so every upload
// of the row, on any day and after any reset of this terminal, sends the same.
QString newUploadKey();

// The searched fields of a listing: its product's name as stored, and the
// name and barcode lower-cased as the offline search compares them.
struct ListingSearchKeys {
    std::optional<std::string> name, searchName, searchBarcode;
};
ListingSearchKeys listingSearchKeys(const std::optional<std::string>& name, const std::optional<std::string>& barcode);
// The search keys of listing rows already written, each by its row id and
// with its business, name, search name and search barcode.
struct ListingKeyRow {
    int64_t rowId = 0;
    Binds keys;
};
// Stores them in statements of many rows each, in order: the full-text
// index writes out what it holds at every statement that changes it, so a
// statement a row would write it out once a row.
DbStatus insertListingSearchKeys(DatabaseHelper::Impl& d, const std::vector<ListingKeyRow>& rows);

// The statements a page of listings is stored through, on one connection.
struct ListingPageStatements {
    sqlite3_stmt* stored;   // the text stored under an id
    sqlite3_stmt* fresh;    // a listing of a new id
    sqlite3_stmt* replace;  // one of an id already stored, changed
    sqlite3_stmt* keys;     // its search keys, into temp.pending_search_keys
    sqlite3_stmt* stamp;    // the time of the latest write, on an unchanged row
};
// Their texts, in that order.
extern const char* const kListingPageSql[5];
// A page stored in the transaction the connection has open: SQLITE_DONE,
// or the code that stopped it. keysWaiting is set once a key row waits.
int storeListingPage(sqlite3* db, const ListingPageStatements& st, int64_t businessId,
                     const std::vector<DatabaseHelper::StoredListing>& listings, const QByteArray& now,
                     bool& keysWaiting);
// Said after the error of a page that undid the long write since its commit.
extern const char* const kLongWriteUndone;
// The keys waiting in temp.pending_search_keys into the key table, and
// through its triggers the full-text index: the statements in order.
extern const char* const kFlushSearchKeysSql[2];
// The table they wait in, made on each connection that stores pages.
extern const char* const kPendingSearchKeysTable;

// A record column decoded; it must hold a JSON object.
DbResult<Json> decodeObject(const Json& text, const char* column);

// Resets a kept statement when a read is done, so no read stays open.
struct StatementReset {
    sqlite3_stmt* st;
    ~StatementReset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

struct DatabaseHelper::Impl {
    DatabaseHelper* owner = nullptr;
    sqlite3* db = nullptr;
    QString path;
    int fileVersion = 0;
    int failAfterStep = 0;
    uint64_t openCount = 0;  // connections opened so far (tells one from the next)
    uint64_t rollbacks = 0;  // rollbacks so far (they change rows uncounted)
    std::function<QDateTime()> clock;
    DatabaseHelper::UnsettledEnded unsettledEnded;
    // Ends the unsettled action sent under a queue row's key (its
    // "business_id" and "idempotency_key", read before the row changes);
    // `ended` names it when one ended, for the listener to hear of once the
    // row's change is committed.
    using EndedAction = std::optional<std::pair<int64_t, QString>>;
    DbStatus endUnsettledOfRow(const Json& row, EndedAction& ended);
    void tellUnsettledEnded(int64_t businessId, const QString& key) const;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    std::map<std::string, std::set<std::string>> columnCache;
    // Copies the log into the file after a long commit, off this thread.
    LogCopier logCopier;

    QString now() const;
    QString stamp(const QDateTime& t) const;
    QString lastError() const;

    // Opens on first use; the failure text when that is not possible.
    DbStatus ready();

    DbResult<sqlite3_stmt*> prepare(const std::string& sql);
    DbStatus bind(sqlite3_stmt* st, const Binds& binds);
    // Runs a statement to its end; the number of rows it changed.
    DbResult<int64_t> run(const std::string& sql, const Binds& binds = {});
    DbStatus exec(const std::string& sql, const Binds& binds = {}) { return run(sql, binds).status(); }
    // An insert: the new row id, or 0 when the conflict rule stored nothing.
    DbResult<int64_t> insert(const std::string& sql, const Binds& binds);
    // Row maps: column name to stored value.
    DbResult<JsonList> rows(const std::string& sql, const Binds& binds = {});
    DbResult<std::optional<Json>> firstRow(const std::string& sql, const Binds& binds = {});
    // The integer "count" of a COUNT(*) query.
    DbResult<int64_t> count(const std::string& sql, const Binds& binds = {});
    // The decoded record column of every row.
    DbResult<JsonList> records(const std::string& sql, const Binds& binds, const char* column);
    DbResult<std::optional<Json>> firstRecord(const std::string& sql, const Binds& binds, const char* column);

    // Runs the same statement once per set of values, in one transaction.
    DbStatus batch(const std::string& sql, const std::vector<Binds>& rowsOfValues);

    // Column names of a table in the open file.
    DbResult<std::set<std::string>> columnsOf(const char* table);
    // Checks the keys of a column map against the table's columns.
    DbStatus checkColumns(const char* table, const Json& map);
    // "INSERT INTO t (a, b) VALUES (?, ?)" from a column map.
    DbResult<int64_t> insertMap(const char* table, const Json& map);
    // "UPDATE t SET a = ?, b = ? WHERE id = ?" from a column map.
    DbStatus updateMap(const char* table, const Json& map, int64_t id);

    DbStatus transaction(const std::function<DbStatus()>& work);

    // The long write of downloads (see beginBulkWrite).
    int bulkWriters = 0;        // downloads between begin and end
    bool bulkOpen = false;      // its transaction is begun
    bool inBulkPage = false;    // a page of it is being written now
    int transactionDepth = 0;   // nesting of transaction()
    QString bulkFailure;        // a commit forced by another writer failed
    // Where the long write goes when it can: a connection and thread of
    // its own (opened by its first page, closed at its end).
    std::unique_ptr<ListingWriter> listingWriter;
    bool listingWriterRefused = false;  // it could not be opened on this file
    uint64_t listingWriterCommits = 0;   // its commits (they change rows uncounted here)
    bool listingWriterReady();
    // Pages stored and not committed, on either connection.
    bool longWriteHeld() const { return bulkOpen || (listingWriter && listingWriter->holdsWrite()); }
    // Its commit; a failure stays for the long write's next page and end.
    DbStatus commitListingWriter();
    // Commits the long write before any other write on the connection.
    void yieldBulk();
    void yieldBulkFor(sqlite3_stmt* st, const std::string& sql);
    DbStatus commitBulk();

    // The search keys of listings a download stored wait in a temporary
    // table of the same transaction and reach the key table, and through
    // its triggers the full-text index, in one statement before the
    // commit: the index is fed once, not once a page.
    bool keysPending = false;
    // The index was fed since it was last merged into one segment.
    bool searchIndexFed = false;
    DbStatus flushPendingSearchKeys();
    // After a write of listings outside a long write: the index merged.
    void settleSearchIndex();

    // The row ids of one business's listings in storage order, as of a
    // write stamp: a page is then a range of the primary key, found in
    // constant time however far into the catalogue it lies.
    struct ListingRowids {
        int64_t businessId = 0;
        QString stamp;
        std::vector<int64_t> ids;
    } listingRowids;
    DbResult<const std::vector<int64_t>*> listingRowidsOf(int64_t businessId, const QString& stamp);
    // The [first, last] row ids of a page; nullopt for a page past the end.
    DbResult<std::optional<std::pair<int64_t, int64_t>>> pageRange(int64_t businessId, int64_t offset, int64_t limit);

    // The offline search's keys of one business as of a write stamp, read
    // once: the full-text index names the rows, memory gives their texts.
    struct SearchKeys {
        struct Text {
            uint32_t at = 0;
            uint32_t size = kNone;  // kNone: no value
        };
        static constexpr uint32_t kNone = ~uint32_t(0);
        struct Row {
            Text name, searchName, searchBarcode;
        };
        int64_t businessId = 0;
        QString stamp;
        std::vector<int64_t> ids;  // ascending
        std::vector<Row> rows;     // by the same index
        std::string text;
        std::optional<std::string_view> view(const Text& t) const {
            if (t.size == kNone) return std::nullopt;
            return std::string_view(text.data() + t.at, t.size);
        }
    } searchKeys;
    DbResult<const SearchKeys*> searchKeysOf(int64_t businessId, const QString& stamp);

    void finalizeStatements();
    void closeConnection();
    DbStatus openFile(const QString& file);
    DbStatus prepareSchema();
    DbStatus runUpgradeStep(int step);
    // The columns of schema::addedColumns that the file lacks.
    DbStatus addLaterColumns();
    // The offline search's key table and index, filled from the listings
    // when a file from before them is opened.
    DbStatus addSearchIndex();
    // Queued rows without a stored upload key get one, once.
    DbStatus storeMissingUploadKeys();
    // Every table and column this version reads or writes is in the file.
    DbStatus checkSchema(int version);
    DbStatus addMissingColumns(const char* table, const std::vector<std::pair<const char*, const char*>>& columns);
};

}  // namespace app
