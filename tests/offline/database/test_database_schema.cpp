// The file of the local database: a fresh schema, upgrades from older
// releases' files, a failed upgrade, a newer release's file, and opening.

#include "db_test_util.h"
#include "offline/database/database_schema.h"
#include "support/qtest_kit.h"

#include <QFile>
#include <QFileInfo>

namespace test_database_schema {

using namespace dbtest;

namespace {

// Every table of the current schema with its columns, as PRAGMA table_info
// describes them.
const std::vector<std::pair<QString, QStringList>>& expectedTables() {
    // The order of the tables counts: for a fresh file the names are compared in order of
    // creation. A column without a declared type leaves its place empty, so "search_name " ends in
    // a space and "segid  NOT NULL PK" has two; those spaces are part of the compared text. The
    // index has no _content or _docsize table here, which FTS5 would add if it stored the text
    // itself or the column sizes.
    static const std::vector<std::pair<QString, QStringList>> tables = {
        {"businesses",
         {"id INTEGER PK", "business_data TEXT NOT NULL", "enable_offline_mode INTEGER DEFAULT 0",
          "last_synced_at TEXT"}},
        {"business_users",
         {"id INTEGER PK", "business_id INTEGER NOT NULL", "user_data TEXT NOT NULL", "last_synced_at TEXT"}},
        {"business_prices",
         {"id INTEGER PK", "business_id INTEGER NOT NULL", "barcode TEXT", "alt_barcode TEXT",
          "price_data TEXT NOT NULL", "last_synced_at TEXT"}},
        {"business_price_search_keys",
         {"id INTEGER PK", "business_id INTEGER NOT NULL", "name TEXT", "search_name TEXT", "search_barcode TEXT"}},
        {"catalogs",
         {"id INTEGER PK", "business_id INTEGER NOT NULL", "catalog_data TEXT NOT NULL", "last_synced_at TEXT"}},
        {"catalogue_business_prices", {"catalogue_id INTEGER NOT NULL PK", "business_price_id INTEGER NOT NULL PK"}},
        {"held_receipts",
         {"id INTEGER PK", "server_id INTEGER", "business_id INTEGER NOT NULL", "business_user_id INTEGER NOT NULL",
          "receipt_data TEXT NOT NULL", "is_synced INTEGER DEFAULT 0", "created_at TEXT NOT NULL", "synced_at TEXT",
          "provisional_id TEXT", "owner_user_id INTEGER", "sync_status TEXT DEFAULT 'pending'", "error_message TEXT",
          "idempotency_key TEXT"}},
        {"pending_orders",
         {"id INTEGER PK", "local_order_number TEXT NOT NULL", "business_id INTEGER NOT NULL",
          "order_data TEXT NOT NULL", "sync_status TEXT DEFAULT 'pending'", "sync_attempts INTEGER DEFAULT 0",
          "last_sync_attempt TEXT", "error_message TEXT", "created_at TEXT NOT NULL", "synced_at TEXT",
          "provisional_id TEXT", "source_type TEXT DEFAULT 'local'", "client_device_id TEXT", "customer_ids_json TEXT",
          "customer_snapshot_json TEXT", "wallet_snapshot_json TEXT", "force_wallet_deduction INTEGER DEFAULT 0",
          "owner_user_id INTEGER", "idempotency_key TEXT", "sale_id TEXT"}},
        {"payment_methods", {"id INTEGER PK", "payment_data TEXT NOT NULL"}},
        {"stock_takes",
         {"id INTEGER PK", "business_id INTEGER NOT NULL", "stock_take_data TEXT NOT NULL", "last_synced_at TEXT"}},
        {"stock_take_items",
         {"id INTEGER PK", "sync_id TEXT NOT NULL", "stock_take_id INTEGER NOT NULL",
          "business_price_id INTEGER NOT NULL", "counted_by_id INTEGER NOT NULL", "counted_quantity REAL NOT NULL",
          "system_quantity REAL", "price_at_count REAL", "cost_price_at_count REAL", "notes TEXT", "location TEXT",
          "photos TEXT", "barcode_scanned TEXT", "is_new_product INTEGER DEFAULT 0", "new_product_name TEXT",
          "new_product_barcode TEXT", "sync_status TEXT DEFAULT 'pending'", "sync_attempts INTEGER DEFAULT 0",
          "error_message TEXT", "counted_at TEXT NOT NULL", "created_at TEXT NOT NULL", "synced_at TEXT"}},
        {"stock_take_products",
         {"id INTEGER PK", "stock_take_id INTEGER NOT NULL", "business_price_id INTEGER NOT NULL", "barcode TEXT",
          "alt_barcode TEXT", "product_data TEXT NOT NULL"}},
        {"lan_config",
         {"id INTEGER PK", "business_id INTEGER NOT NULL", "role TEXT DEFAULT 'none'",
          "server_port INTEGER DEFAULT 8080", "server_address TEXT", "server_name TEXT", "server_password TEXT",
          "auto_start_server INTEGER DEFAULT 0", "cloud_sync_interval_minutes INTEGER DEFAULT 60",
          "last_cloud_sync_at TEXT"}},
        {"provisional_id_mappings",
         {"id INTEGER PK", "provisional_id TEXT NOT NULL", "server_id INTEGER", "entity_type TEXT NOT NULL",
          "business_id INTEGER NOT NULL", "created_at TEXT NOT NULL", "resolved_at TEXT"}},
        {"lan_sync_queue",
         {"id INTEGER PK", "provisional_id TEXT NOT NULL", "entity_type TEXT NOT NULL", "entity_data TEXT NOT NULL",
          "client_device_id TEXT", "business_id INTEGER NOT NULL", "sync_status TEXT DEFAULT 'pending'",
          "created_at TEXT NOT NULL", "synced_at TEXT", "error_message TEXT", "owner_user_id INTEGER",
          "sync_attempts INTEGER DEFAULT 0", "idempotency_key TEXT"}},
        {"connected_clients",
         {"id INTEGER PK", "device_id TEXT NOT NULL", "device_name TEXT", "ip_address TEXT", "platform TEXT",
          "last_seen TEXT", "last_sync TEXT", "token_hash TEXT", "business_id INTEGER"}},
        {"desktop_config",
         {"id INTEGER PK", "desktop_mode TEXT DEFAULT 'standard'", "pos_manager_user_id INTEGER",
          "pos_business_id INTEGER", "auto_lock_timeout_seconds INTEGER DEFAULT 30", "created_at TEXT NOT NULL",
          "updated_at TEXT"}},
        {"pos_operators",
         {"id INTEGER PK", "server_id INTEGER", "business_id INTEGER NOT NULL", "operator_name TEXT NOT NULL",
          "login_pin_hash TEXT NOT NULL", "role_slug TEXT DEFAULT 'SALES'", "permissions_json TEXT",
          "profile_image TEXT", "is_active INTEGER DEFAULT 1", "created_at TEXT NOT NULL", "synced_at TEXT",
          "deleted_locally INTEGER DEFAULT 0"}},
        {"device_identity",
         {"id INTEGER PK", "device_uuid TEXT NOT NULL", "device_name TEXT", "device_mode TEXT",
          "terminal_user_id INTEGER", "terminal_user_email TEXT", "access_token TEXT", "assigned_business_ids TEXT",
          "paired_at TEXT", "is_paired INTEGER DEFAULT 0"}},
        {"unsettled_payments",
         {"id INTEGER PK", "business_id INTEGER NOT NULL", "subject TEXT NOT NULL", "route TEXT NOT NULL",
          "body_json TEXT", "action_digest TEXT NOT NULL", "idempotency_key TEXT NOT NULL", "amount REAL",
          "currency TEXT", "method TEXT", "payment_id INTEGER", "order_id INTEGER", "sent_at TEXT NOT NULL"}},
        {"open_sales", {"business_id INTEGER PK", "sale_id TEXT NOT NULL", "started_at TEXT NOT NULL"}},
        // The offline search's full-text index and the tables it keeps.
        {"business_price_search", {"search_name ", "search_barcode "}},
        {"business_price_search_data", {"id INTEGER PK", "block BLOB"}},
        {"business_price_search_idx", {"segid  NOT NULL PK", "term  NOT NULL PK", "pgno "}},
        {"business_price_search_config", {"k  NOT NULL PK", "v "}},
    };
    return tables;
}

// index name -> "table(column)"
const QStringList& expectedIndexes() {
    // Both sides are sorted before the comparison, so an index may be added anywhere in this list.
    // An index missing here fails the test just as one missing in the file does.
    static const QStringList indexes = {
        "idx_business_prices_barcode business_prices(barcode)",
        "idx_business_prices_alt_barcode business_prices(alt_barcode)",
        "idx_business_prices_business_id business_prices(business_id)",
        "idx_catalogue_business_prices_catalogue_id catalogue_business_prices(catalogue_id)",
        "idx_stock_take_items_stock_take_id stock_take_items(stock_take_id)",
        "idx_stock_take_items_sync_status stock_take_items(sync_status)",
        "idx_stock_take_products_barcode stock_take_products(barcode)",
        "idx_stock_take_products_alt_barcode stock_take_products(alt_barcode)",
        "idx_stock_take_products_stock_take_id stock_take_products(stock_take_id)",
        "idx_provisional_id_mappings_provisional_id provisional_id_mappings(provisional_id)",
        "idx_provisional_id_mappings_server_id provisional_id_mappings(server_id)",
        "idx_provisional_id_mappings_entity_type provisional_id_mappings(entity_type)",
        "idx_lan_sync_queue_sync_status lan_sync_queue(sync_status)",
        "idx_pos_operators_business pos_operators(business_id)",
        "idx_pos_operators_server_id pos_operators(server_id)",
    };
    return indexes;
}

QStringList userTables(sqlite3* db) {
    // Leaves out SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT brings.
    // Ordering by rowid gives the order of creation, which the exact comparison of a fresh file
    // relies on. The virtual search table and its helper tables count as ordinary tables here.
    return column(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
}

// PRAGMA index_info's first column is the position; the name is the third.
QStringList indexColumns(sqlite3* db, const QString& index) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA index_info(" + index + ")").toUtf8().constData(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) out << reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    // Finalizing a null statement does nothing, so the failed case needs no branch of its own.
    sqlite3_finalize(st);
    return out;
}

// Builds one line per index, such as "idx_pos_operators_business pos_operators(business_id)", to
// match the expected list. Indexes SQLite makes for UNIQUE and PRIMARY KEY have no sql text and
// are left out by that condition.
QStringList indexesWithColumns(sqlite3* db) {
    QStringList out;
    for (const QString& name : column(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
        out << name + " " +
                   scalar(db, ("SELECT tbl_name FROM sqlite_master WHERE name = '" + name + "'").toStdString()) + "(" +
                   indexColumns(db, name).join(",") + ")";
    return out;
}

// Compares the schema with the expected one; column positions may differ in
// an upgraded file, so the columns are compared as sets.
void verifySchema(sqlite3* db, bool exactOrder) {
    // QCOMPARE leaves only the function it stands in. A mismatch therefore ends this helper and
    // marks the test as failed, while the calling slot goes on with its next line.
    QStringList names;
    for (const auto& [table, columns] : expectedTables()) names << table;
    QStringList actual = userTables(db);
    // A fresh file must match in order too; an upgraded one may not. For instance alt_barcode is
    // the fourth column of a fresh business_prices, but step 3 appends it, so in a file from
    // version 1 it comes after last_synced_at.
    if (!exactOrder) {
        actual.sort();
        names.sort();
    }
    QCOMPARE(actual, names);
    for (const auto& [table, columns] : expectedTables()) {
        // Each column is compared with its type, NOT NULL, default and key mark, so an upgrade
        // that adds a column with another default than the fresh schema fails here.
        QStringList got = columnsOf(db, table), want = columns;
        if (!exactOrder) {
            got.sort();
            want.sort();
        }
        QCOMPARE(got, want);
    }
    // Index order carries no meaning, so both lists are sorted even for a fresh file.
    QStringList idx = indexesWithColumns(db), want = expectedIndexes();
    idx.sort();
    want.sort();
    QCOMPARE(idx, want);
}

// The schema of older releases, step by step: a file of version N holds every
// script up to N. Tables created before a column existed lack it.
const std::vector<std::pair<int, std::string>>& oldScripts() {
    // Each entry holds only what its version added, and writeOldFile runs them in ascending order:
    // the ALTER statements of step 5 need the table from step 4. These texts describe files that
    // already exist, so a change of the current schema belongs in the expected tables and not
    // here. Even version 10 lacks parts of the current schema, such as owner_user_id, open_sales
    // and the search tables, which opening has to add.
    static const std::vector<std::pair<int, std::string>> scripts = {
        {1,
         "CREATE TABLE businesses (id INTEGER PRIMARY KEY, business_data TEXT NOT NULL, "
         "  enable_offline_mode INTEGER DEFAULT 0, last_synced_at TEXT);"
         "CREATE TABLE business_users (id INTEGER PRIMARY KEY, business_id INTEGER NOT NULL, user_data TEXT NOT NULL, "
         "  last_synced_at TEXT, FOREIGN KEY (business_id) REFERENCES businesses (id) ON DELETE CASCADE);"
         "CREATE TABLE business_prices (id INTEGER PRIMARY KEY, business_id INTEGER NOT NULL, barcode TEXT, "
         "  price_data TEXT NOT NULL, last_synced_at TEXT);"
         "CREATE INDEX idx_business_prices_barcode ON business_prices (barcode);"
         "CREATE INDEX idx_business_prices_business_id ON business_prices (business_id);"
         "CREATE TABLE catalogs (id INTEGER PRIMARY KEY, business_id INTEGER NOT NULL, catalog_data TEXT NOT NULL, "
         "  last_synced_at TEXT);"
         "CREATE TABLE held_receipts (id INTEGER PRIMARY KEY AUTOINCREMENT, server_id INTEGER, "
         "  business_id INTEGER NOT NULL, business_user_id INTEGER NOT NULL, receipt_data TEXT NOT NULL, "
         "  is_synced INTEGER DEFAULT 0, created_at TEXT NOT NULL, synced_at TEXT);"
         "CREATE TABLE pending_orders (id INTEGER PRIMARY KEY AUTOINCREMENT, local_order_number TEXT NOT NULL UNIQUE, "
         "  business_id INTEGER NOT NULL, order_data TEXT NOT NULL, sync_status TEXT DEFAULT 'pending', "
         "  sync_attempts INTEGER DEFAULT 0, last_sync_attempt TEXT, error_message TEXT, created_at TEXT NOT NULL, "
         "  synced_at TEXT);"
         "CREATE TABLE payment_methods (id INTEGER PRIMARY KEY, payment_data TEXT NOT NULL);"},
        {2,
         "CREATE TABLE catalogue_business_prices (catalogue_id INTEGER NOT NULL, business_price_id INTEGER NOT NULL, "
         "  PRIMARY KEY (catalogue_id, business_price_id));"
         "CREATE INDEX idx_catalogue_business_prices_catalogue_id ON catalogue_business_prices (catalogue_id);"},
        {3,
         "ALTER TABLE business_prices ADD COLUMN alt_barcode TEXT;"
         "CREATE INDEX idx_business_prices_alt_barcode ON business_prices (alt_barcode);"},
        {4,
         "CREATE TABLE stock_takes (id INTEGER PRIMARY KEY, business_id INTEGER NOT NULL, "
         "  stock_take_data TEXT NOT NULL, last_synced_at TEXT);"
         "CREATE TABLE stock_take_items (id INTEGER PRIMARY KEY AUTOINCREMENT, sync_id TEXT NOT NULL UNIQUE, "
         "  stock_take_id INTEGER NOT NULL, business_price_id INTEGER NOT NULL, counted_by_id INTEGER NOT NULL, "
         "  counted_quantity REAL NOT NULL, system_quantity REAL, price_at_count REAL, notes TEXT, location TEXT, "
         "  photos TEXT, sync_status TEXT DEFAULT 'pending', sync_attempts INTEGER DEFAULT 0, error_message TEXT, "
         "  counted_at TEXT NOT NULL, created_at TEXT NOT NULL, synced_at TEXT);"
         "CREATE INDEX idx_stock_take_items_stock_take_id ON stock_take_items (stock_take_id);"
         "CREATE INDEX idx_stock_take_items_sync_status ON stock_take_items (sync_status);"
         "CREATE TABLE stock_take_products (id INTEGER PRIMARY KEY AUTOINCREMENT, stock_take_id INTEGER NOT NULL, "
         "  business_price_id INTEGER NOT NULL, barcode TEXT, alt_barcode TEXT, product_data TEXT NOT NULL);"
         "CREATE INDEX idx_stock_take_products_barcode ON stock_take_products (barcode);"
         "CREATE INDEX idx_stock_take_products_alt_barcode ON stock_take_products (alt_barcode);"
         "CREATE INDEX idx_stock_take_products_stock_take_id ON stock_take_products (stock_take_id);"},
        {5,
         "ALTER TABLE stock_take_items ADD COLUMN cost_price_at_count REAL;"
         "ALTER TABLE stock_take_items ADD COLUMN barcode_scanned TEXT;"
         "ALTER TABLE stock_take_items ADD COLUMN is_new_product INTEGER DEFAULT 0;"
         "ALTER TABLE stock_take_items ADD COLUMN new_product_name TEXT;"
         "ALTER TABLE stock_take_items ADD COLUMN new_product_barcode TEXT;"},
        {6,
         "CREATE TABLE lan_config (id INTEGER PRIMARY KEY AUTOINCREMENT, business_id INTEGER NOT NULL UNIQUE, "
         "  role TEXT DEFAULT 'none', server_port INTEGER DEFAULT 8080, server_address TEXT, server_name TEXT, "
         "  server_password TEXT, auto_start_server INTEGER DEFAULT 0, cloud_sync_interval_minutes INTEGER DEFAULT 60, "
         "  last_cloud_sync_at TEXT);"
         "CREATE TABLE provisional_id_mappings (id INTEGER PRIMARY KEY AUTOINCREMENT, provisional_id TEXT NOT NULL "
         "  UNIQUE, server_id INTEGER, entity_type TEXT NOT NULL, business_id INTEGER NOT NULL, "
         "  created_at TEXT NOT NULL, resolved_at TEXT);"
         "CREATE INDEX idx_provisional_id_mappings_provisional_id ON provisional_id_mappings (provisional_id);"
         "CREATE INDEX idx_provisional_id_mappings_server_id ON provisional_id_mappings (server_id);"
         "CREATE INDEX idx_provisional_id_mappings_entity_type ON provisional_id_mappings (entity_type);"
         "CREATE TABLE lan_sync_queue (id INTEGER PRIMARY KEY AUTOINCREMENT, provisional_id TEXT NOT NULL, "
         "  entity_type TEXT NOT NULL, entity_data TEXT NOT NULL, client_device_id TEXT, business_id INTEGER NOT NULL, "
         "  sync_status TEXT DEFAULT 'pending', created_at TEXT NOT NULL, synced_at TEXT, error_message TEXT);"
         "CREATE INDEX idx_lan_sync_queue_sync_status ON lan_sync_queue (sync_status);"
         "CREATE TABLE connected_clients (id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL UNIQUE, "
         "  device_name TEXT, ip_address TEXT, last_seen TEXT, last_sync TEXT);"
         "ALTER TABLE pending_orders ADD COLUMN provisional_id TEXT;"
         "ALTER TABLE pending_orders ADD COLUMN source_type TEXT DEFAULT 'local';"
         "ALTER TABLE pending_orders ADD COLUMN client_device_id TEXT;"
         "ALTER TABLE held_receipts ADD COLUMN provisional_id TEXT;"},
        {7,
         "ALTER TABLE pending_orders ADD COLUMN customer_ids_json TEXT;"
         "ALTER TABLE pending_orders ADD COLUMN customer_snapshot_json TEXT;"
         "ALTER TABLE pending_orders ADD COLUMN wallet_snapshot_json TEXT;"
         "ALTER TABLE pending_orders ADD COLUMN force_wallet_deduction INTEGER DEFAULT 0;"},
        {8, "ALTER TABLE connected_clients ADD COLUMN platform TEXT;"},
        {9,
         "CREATE TABLE desktop_config (id INTEGER PRIMARY KEY AUTOINCREMENT, desktop_mode TEXT DEFAULT 'standard', "
         "  pos_manager_user_id INTEGER, pos_business_id INTEGER, auto_lock_timeout_seconds INTEGER DEFAULT 30, "
         "  created_at TEXT NOT NULL, updated_at TEXT);"
         "CREATE TABLE pos_operators (id INTEGER PRIMARY KEY AUTOINCREMENT, server_id INTEGER, "
         "  business_id INTEGER NOT NULL, operator_name TEXT NOT NULL, login_pin_hash TEXT NOT NULL, "
         "  role_slug TEXT DEFAULT 'SALES', permissions_json TEXT, profile_image TEXT, is_active INTEGER DEFAULT 1, "
         "  created_at TEXT NOT NULL, synced_at TEXT);"
         "CREATE INDEX idx_pos_operators_business ON pos_operators (business_id);"
         "CREATE INDEX idx_pos_operators_server_id ON pos_operators (server_id);"},
        {10,
         "CREATE TABLE device_identity (id INTEGER PRIMARY KEY AUTOINCREMENT, device_uuid TEXT UNIQUE NOT NULL, "
         "  device_name TEXT, device_mode TEXT, terminal_user_id INTEGER, terminal_user_email TEXT, "
         "  access_token TEXT, assigned_business_ids TEXT, paired_at TEXT, is_paired INTEGER DEFAULT 0);"},
    };
    return scripts;
}

// Rows of every table a file of that version has.
std::string oldRows(int version) {
    // The rows refer to one another: user 70, listing 700 and category 71 belong to business 7.
    // The inserts name only columns that version 1 already had, so the same text works for each
    // version.
    std::string sql =
        "INSERT INTO businesses (id, business_data, enable_offline_mode) VALUES (7, '{\"id\":7,\"name\":\"Cafe\"}', 1);"
        "INSERT INTO business_users (id, business_id, user_data) VALUES (70, 7, '{\"id\":70}');"
        "INSERT INTO business_prices (id, business_id, barcode, price_data) VALUES (700, 7, '123', '{\"id\":700}');"
        "INSERT INTO catalogs (id, business_id, catalog_data) VALUES (71, 7, '{\"id\":71}');"
        "INSERT INTO held_receipts (business_id, business_user_id, receipt_data, created_at) "
        "  VALUES (7, 70, '{\"note\":\"table 4\"}', '2024-01-01T10:00:00.000');"
        "INSERT INTO pending_orders (local_order_number, business_id, order_data, created_at) "
        "  VALUES ('L-1', 7, '{\"total\":12.5}', '2024-01-01T10:00:00.000');"
        "INSERT INTO payment_methods (id, payment_data) VALUES (1, '{\"id\":1,\"name\":\"Cash\"}');";
    // The version checks follow the step that created the table. An insert into a table the file
    // does not have yet would fail the whole script, and with it the setup of the test.
    if (version >= 2) sql += "INSERT INTO catalogue_business_prices VALUES (71, 700);";
    if (version >= 4)
        sql +=
            "INSERT INTO stock_takes (id, business_id, stock_take_data) VALUES (5, 7, '{\"id\":5}');"
            "INSERT INTO stock_take_items (sync_id, stock_take_id, business_price_id, counted_by_id, counted_quantity, "
            "  counted_at, created_at) VALUES ('s-1', 5, 700, 70, 3, '2024-01-01T10:00:00.000', "
            "  '2024-01-01T10:00:00.000');"
            "INSERT INTO stock_take_products (stock_take_id, business_price_id, barcode, product_data) "
            "  VALUES (5, 700, '123', '{\"name\":\"Tea\"}');";
    // The queue and the client table came with step 6, so both rows share this check. Columns not
    // named here take their defaults or NULL.
    if (version >= 6)
        sql +=
            "INSERT INTO lan_sync_queue (provisional_id, entity_type, entity_data, business_id, created_at) "
            "  VALUES ('p-1', 'order', '{}', 7, '2024-01-01T10:00:00.000');"
            "INSERT INTO connected_clients (device_id) VALUES ('dev-1');";
    // The 600 seconds differ from the column's default of 30, and "pos" from "standard", so the
    // row holds values of its own.
    if (version >= 9)
        sql +=
            "INSERT INTO desktop_config (desktop_mode, auto_lock_timeout_seconds, created_at) "
            "  VALUES ('pos', 600, '2024-01-01T10:00:00.000');"
            "INSERT INTO pos_operators (business_id, operator_name, login_pin_hash, created_at) "
            "  VALUES (7, 'Anna', 'hash', '2024-01-01T10:00:00.000');";
    return sql;
}

// Writes a file of an older release with a raw connection, then closes it.
void writeOldFile(const QString& path, int version, const std::string& extraSql = {}) {
    // SQLite creates a missing file but not a missing folder, so the path has to exist before the
    // open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // Runs the scripts from 1 up to and including the version. For version 2 that means the first
    // two entries, which leaves business_prices without alt_barcode.
    for (const auto& [v, script] : oldScripts())
        if (v <= version) QCOMPARE(execRaw(db, script), QString());
    // The extra statements come after the rows and can rely on every table of that version. The
    // guarded-step test uses them to add columns ahead of their step.
    QCOMPARE(execRaw(db, oldRows(version) + extraSql), QString());
    // The number in user_version tells which release the file claims to be from. A new SQLite file
    // has 0 there, so without this line it would not pass for an old one.
    QCOMPARE(execRaw(db, "PRAGMA user_version = " + std::to_string(version)), QString());
    // Closed before the helper opens the same path, so that no second connection is in the way of
    // the upgrade.
    sqlite3_close(db);
}

// A second look at a closed file.
struct RawFile {
    // Opened read-only and without the create flag: looking at the file cannot change it, and a
    // missing file is not made by accident.
    explicit RawFile(const QString& path) { sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr); }
    // Closing a null handle is harmless, which covers an open that gave none. The struct owns the
    // handle, so it must not be copied: two copies would close it twice.
    ~RawFile() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

}  // namespace

// The slots share no state. Each makes its own OpenDatabase and brings the file into the condition
// it needs before opening it through the helper.
class TestDatabaseSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshFileHasTheWholeSchema();
    void defaultFileIsCreatedWithItsFolder();
    void upgradesKeepRows_data();
    void upgradesKeepRows();
    void guardedStepSkipsPresentColumns();
    void searchIndexOfAnEarlierDefinitionIsMadeAgain();
    void failedUpgradeLeavesTheOldFile();
    void newerFileKeepsItsVersion();
    void fileLackingWhatThisVersionUsesIsRefused_data();
    void fileLackingWhatThisVersionUsesIsRefused();
    void failedOpenIsRetried();
    void sameConnectionForTheSamePath();
    void transactionRollsBackEverything();
};

void TestDatabaseSchema::freshFileHasTheWholeSchema() {
    OpenDatabase t;
    QVERIFY(t.open());
    sqlite3* db = t.raw();
    // The version is read twice, from the file itself and through the helper, so that the number
    // the helper reports is the one stored.
    QCOMPARE(scalar(db, "PRAGMA user_version"), QString("10"));
    QCOMPARE(t.db().fileVersion(), 10);
    verifySchema(db, true);
    QCOMPARE(scalar(db, "PRAGMA journal_mode").toLower(), QString("wal"));
    QCOMPARE(scalar(db, "PRAGMA synchronous"), QString("2"));  // FULL
    // Foreign keys are off on purpose for the inserts below: business 99 is not stored, yet its
    // order and receipt have to be accepted.
    QCOMPARE(scalar(db, "PRAGMA foreign_keys"), QString("0"));
    // SQLite writes a row to sqlite_sequence at the first insert into an AUTOINCREMENT table. The
    // check has to stand before the inserts that follow, which would fill it.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM sqlite_sequence"), QString("0"));  // no rows written

    // Usable at once: an order with customers and snapshots, a receipt with a
    // provisional id, and references to a business that is not stored.
    auto order = t.db().insertPendingOrder(99, "L-1", Json{{"total", 5}}, Json::array({3, 4}),
                                           Json::array({Json{{"id", 3}}}), Json{{"3", 10.0}}, true);
    QVERIFY2(order.ok(), qPrintable(order.error));
    auto receipt = t.db().insertHeldReceiptWithProvisionalId(99, 1, "prov-1", Json{{"note", "x"}});
    QVERIFY2(receipt.ok(), qPrintable(receipt.error));
}

void TestDatabaseSchema::defaultFileIsCreatedWithItsFolder() {
    OpenDatabase t;
    const QString folder = t.env.dataHome() + "/tavu/databases";
    // Shows that the folder is missing at the start. Without this the later check that the file
    // exists would not prove that the helper made the folder.
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(DatabaseHelper::defaultPath(), folder + "/korvo_offline.db");
    QVERIFY(DatabaseHelper::initializeFfi().ok());
    QVERIFY(DatabaseHelper::initializeFfi().ok());  // again: nothing to do
    QVERIFY(t.db().getPendingOrdersCount().ok());   // the first use opens the default file
    QVERIFY(QFileInfo::exists(folder + "/korvo_offline.db"));
    // No path was ever passed in this test, so the helper must have chosen the default one by
    // itself.
    QCOMPARE(t.db().path(), DatabaseHelper::defaultPath());
}

void TestDatabaseSchema::upgradesKeepRows_data() {
    // The version goes to writeOldFile; the other two numbers are the rows expected to be left of
    // the one category and the one listing that each old file holds.
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("categories");  // version 1 drops cached categories
    QTest::addColumn<int>("listings");    // versions 1 and 2 drop cached listings
    // The chosen versions cover each outcome once: 1 loses both caches, 2 keeps the category but
    // not the listing, and from 5 on both stay.
    QTest::newRow("1") << 1 << 0 << 0;
    QTest::newRow("2") << 2 << 1 << 0;
    QTest::newRow("5") << 5 << 1 << 1;
    QTest::newRow("9") << 9 << 1 << 1;
    // A file of this version written before the queue knew its owners.
    QTest::newRow("10") << 10 << 1 << 1;
}

void TestDatabaseSchema::upgradesKeepRows() {
    QFETCH(int, version);
    QFETCH(int, categories);
    QFETCH(int, listings);
    OpenDatabase t;
    // Has to run before the open: the upgrade takes place while the helper opens an existing file.
    writeOldFile(t.file, version);
    QVERIFY(t.open());
    sqlite3* db = t.raw();
    QCOMPARE(scalar(db, "PRAGMA user_version"), QString("10"));
    // Compared without regard to order, since the upgraded tables have their added columns at the
    // end.
    verifySchema(db, false);

    // These four tables hold one row in every old file and must keep it from any version, the held
    // receipt above all, as it is work not yet uploaded.
    QCOMPARE(count(db, "businesses"), 1);
    QCOMPARE(count(db, "business_users"), 1);
    QCOMPARE(count(db, "payment_methods"), 1);
    QCOMPARE(count(db, "held_receipts"), 1);
    QCOMPARE(count(db, "catalogs"), categories);
    QCOMPARE(count(db, "business_prices"), listings);
    // Kept listings get their search keys; the index answers at once.
    QCOMPARE(count(db, "business_price_search_keys"), listings);
    // Nothing has to match "zzz". The point is that the query runs without an error on an index
    // the upgrade has just made, even when it is empty.
    QVERIFY(t.db().searchBusinessPrices(7, "zzz").ok());
    // In a file of version 2 this row stays although the listing 700 it points to was dropped.
    // Files of version 1 had no such table, so the new one starts empty.
    QCOMPARE(count(db, "catalogue_business_prices"), version >= 2 ? 1 : 0);
    QCOMPARE(count(db, "stock_take_items"), version >= 4 ? 1 : 0);
    QCOMPARE(count(db, "lan_sync_queue"), version >= 6 ? 1 : 0);
    QCOMPARE(count(db, "pos_operators"), version >= 9 ? 1 : 0);

    // The old order reads back through the current operations, with the
    // defaults of the columns it did not have.
    auto orders = t.db().getPendingOrders();
    QVERIFY2(orders.ok(), qPrintable(orders.error));
    // A single order is expected from each version, as pending_orders exists since version 1 and
    // oldRows puts one row in.
    QCOMPARE(orders.value.size(), size_t(1));
    QCOMPARE(orders.value[0]["local_order_number"], Json("L-1"));
    QCOMPARE(orders.value[0]["total"], Json(12.5));
    // Files older than version 7 have no such column. The default 0 that the upgrade gives it has
    // to read back as the boolean false, not as a number or a missing key.
    QCOMPARE(orders.value[0]["force_wallet_deduction"], Json(false));
    QVERIFY(!orders.value[0].contains("customer_ids"));
    QCOMPARE(scalar(db, "SELECT source_type FROM pending_orders"), QString("local"));
    // Work of an unknown owner: any sign-in uploads it; the receipt waits for upload.
    QCOMPARE(scalar(db, "SELECT owner_user_id FROM pending_orders"), QString("<null>"));
    QCOMPARE(scalar(db, "SELECT sync_status FROM held_receipts"), QString("pending"));
    // User 5 has no connection with the old receipt, whose business user is 70. It is offered all
    // the same because its owner is NULL.
    QCOMPARE(t.db().getUploadableHeldReceipts(5).value.rows.size(), size_t(1));
    auto business = t.db().getBusiness(7);
    QVERIFY(business.ok() && business.value);
    QCOMPARE((*business.value)["name"], Json("Cafe"));
    // The device_identity table came with step 10, so for the files up to version 9 this call
    // writes to a table the upgrade has just created.
    QVERIFY(t.db().getOrCreateDeviceUuid().ok());
}

void TestDatabaseSchema::guardedStepSkipsPresentColumns() {
    // A version 6 file that already has two of the columns of step 7.
    OpenDatabase t;
    // Step 7 adds four columns, of which these are two. SQLite refuses to add a column that
    // exists, so the step must check each one and still add customer_ids_json and
    // customer_snapshot_json.
    writeOldFile(t.file, 6,
                 "ALTER TABLE pending_orders ADD COLUMN wallet_snapshot_json TEXT;"
                 "ALTER TABLE pending_orders ADD COLUMN force_wallet_deduction INTEGER DEFAULT 0;");
    QVERIFY(t.open());
    // The comparison takes the complete column lists, so it proves that the two missing columns
    // were added and the two present ones kept their type and default.
    verifySchema(t.raw(), false);
}

// A file whose index kept no positions: opened, its index is made again
// from the stored keys and finds what it found before.
void TestDatabaseSchema::searchIndexOfAnEarlierDefinitionIsMadeAgain() {
    OpenDatabase t;
    QVERIFY(t.open());
    // Two listings with neighbouring barcodes: 6001 and 6002 share the trigram 600, so a search
    // for one must not bring up the other.
    QVERIFY(t.db().insertBusinessPricesBatch({Json{{"id", 1}, {"business_id", 7}, {"product", {{"name", "Brown Sugar"}, {"barcode", "6001"}}}},
                                              Json{{"id", 2}, {"business_id", 7}, {"product", {{"name", "Rice"}, {"barcode", "6002"}}}}})
                .ok());
    sqlite3* db = t.raw();
    // Dropping the virtual table removes its helper tables too, but not
    // business_price_search_keys, which is an ordinary table. The index can therefore be filled
    // again without the listings being fetched.
    QCOMPARE(execRaw(db, "DROP TABLE business_price_search"), QString());
    // The difference lies in detail='none', which records only that a trigram occurs in a row.
    // Without positions the index cannot tell whether trigrams stand next to each other.
    QCOMPARE(execRaw(db, "CREATE VIRTUAL TABLE business_price_search USING fts5(search_name, search_barcode, "
                         "content='business_price_search_keys', content_rowid='id', "
                         "tokenize='trigram case_sensitive 1', detail='none', columnsize=0)"),
             QString());
    // An index over an outside content table starts empty. This command fills it from the stored
    // keys, so the file looks like one in real use and not like one with an unfinished index.
    QCOMPARE(execRaw(db, "INSERT INTO business_price_search (business_price_search) VALUES ('rebuild')"), QString());
    // The definition is looked at when a file is opened, so the change made behind the helper's
    // back takes effect only after closing and opening again.
    t.db().close();
    QVERIFY(t.open());
    // The old pointer belongs to the closed connection and must not be used any more, so it is
    // fetched anew.
    db = t.raw();
    // Compares the stored CREATE text with the one the code would run now. Equal text means that
    // the index was replaced and not merely refilled.
    QCOMPARE(scalar(db, "SELECT sql FROM sqlite_master WHERE name = 'business_price_search'"),
             QString::fromStdString(app::schema::searchIndexSql()));
    // "n sug" crosses the space in "Brown Sugar" and differs from it in case, so it needs the
    // trigrams in sequence; "6002" must find listing 2 through the barcode column.
    for (const auto& [query, id] : {std::pair{"n sug", 1}, std::pair{"6002", 2}}) {
        const auto hits = t.db().searchBusinessPrices(7, QString::fromLatin1(query));
        QVERIFY(hits.ok());
        QCOMPARE(hits.value.size(), size_t(1));
        QCOMPARE(hits.value[0].id, int64_t(id));
    }
    // With rank 1 the check also compares the index with the content table and gives an error if
    // they differ. An empty message therefore means that each stored key is indexed and nothing is
    // left over.
    QCOMPARE(execRaw(db, "INSERT INTO business_price_search (business_price_search, rank) VALUES ('integrity-check', 1)"),
             QString());
}

void TestDatabaseSchema::failedUpgradeLeavesTheOldFile() {
    OpenDatabase t;
    writeOldFile(t.file, 5);
    // The fault comes after step 7, so for a file of version 5 the steps 6 and 7 have already made
    // their changes by then. That gives the rollback something to undo.
    t.db().setUpgradeFailureAfterStep(7);
    const DbStatus failed = t.db().openPath(t.file);
    QVERIFY(!failed.ok());
    QVERIFY(failed.error.contains("step 7"));
    QVERIFY(!t.db().isOpen());
    {
        // The inner block closes this reader before the next upgrade attempt, which needs the file
        // to itself.
        RawFile raw(t.file);
        QCOMPARE(scalar(raw.db, "PRAGMA user_version"), QString("5"));
        // Both lan_config and provisional_id come from step 6. Their absence shows that the steps
        // share one transaction: the finished step 6 was undone along with the one that failed.
        QVERIFY(!userTables(raw.db).contains("lan_config"));
        QVERIFY(!columnsOf(raw.db, "pending_orders").join(",").contains("provisional_id"));
        // The data has to survive as well as the schema, including the cached category and listing
        // and the work that is waiting for upload.
        QCOMPARE(count(raw.db, "catalogs"), 1);
        QCOMPARE(count(raw.db, "business_prices"), 1);
        QCOMPARE(count(raw.db, "pending_orders"), 1);
        QCOMPARE(count(raw.db, "stock_take_items"), 1);
    }
    // The next attempt, without the fault, upgrades it.
    t.db().setUpgradeFailureAfterStep(0);
    // Uses the same helper object, so the failed attempt must not have left it in a state that
    // blocks a later open.
    QVERIFY(t.open());
    QCOMPARE(scalar(t.raw(), "PRAGMA user_version"), QString("10"));
    QCOMPARE(count(t.raw(), "pending_orders"), 1);
}

void TestDatabaseSchema::newerFileKeepsItsVersion() {
    OpenDatabase t;
    QVERIFY(t.open());
    QVERIFY(t.db().insertOrUpdateBusiness(1, Json{{"id", 1}}).ok());
    // Imitates a file from a later release: everything this version knows is present, plus a table
    // it does not know and a higher number.
    QCOMPARE(execRaw(t.raw(), "CREATE TABLE later_release (x TEXT); PRAGMA user_version = 12"), QString());
    // The CREATE texts of all tables and indexes, sorted by name, make one string that can be
    // compared after the reopening. Any added column or index would change it.
    const QString schemaBefore = column(t.raw(), "SELECT sql FROM sqlite_master ORDER BY name").join("\n");
    t.db().close();

    QVERIFY(t.open());
    // The helper reports the number found in the file, 12, and not its own 10. Writing 10 back
    // would make the later release run its upgrade steps a second time.
    QCOMPARE(t.db().fileVersion(), 12);
    QVERIFY(t.db().isNewerFile());
    QCOMPARE(scalar(t.raw(), "PRAGMA user_version"), QString("12"));
    QCOMPARE(column(t.raw(), "SELECT sql FROM sqlite_master ORDER BY name").join("\n"), schemaBefore);
    // A higher number alone is no reason to refuse: the business stored before reads back as
    // usual.
    auto business = t.db().getBusiness(1);
    QVERIFY(business.ok() && business.value);
}

void TestDatabaseSchema::fileLackingWhatThisVersionUsesIsRefused_data() {
    // The SQL in "change" is applied to a complete file of the current schema, and "missing" is
    // the exact list the error message has to give.
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QString>("missing");
    QTest::newRow("newer file without a column")
        << QByteArray("ALTER TABLE pending_orders DROP COLUMN customer_ids_json; PRAGMA user_version = 12")
        << "pending_orders.customer_ids_json";
    // Two gaps at once: the message must name both, separated by a comma and in this order, and
    // not stop at the first.
    QTest::newRow("newer file without two columns")
        << QByteArray("ALTER TABLE held_receipts DROP COLUMN provisional_id;"
                       "ALTER TABLE pending_orders DROP COLUMN wallet_snapshot_json; PRAGMA user_version = 11")
        << "held_receipts.provisional_id, pending_orders.wallet_snapshot_json";
    // When a whole table is gone, only its name is expected, without a list of the columns that
    // went with it.
    QTest::newRow("newer file without a table") << QByteArray("DROP TABLE device_identity; PRAGMA user_version = 12")
                                                << "device_identity";
    // Here the version stays at 10, so the check does not depend on a newer number. Opening adds
    // some columns to files of version 10, as the upgrade test shows, but this one came with its
    // table in step 6 and is not put back.
    QTest::newRow("current file without a column")
        << QByteArray("ALTER TABLE lan_config DROP COLUMN last_cloud_sync_at") << "lan_config.last_cloud_sync_at";
}

void TestDatabaseSchema::fileLackingWhatThisVersionUsesIsRefused() {
    // Every upload would fail later on a missing column; the open says so at
    // once, names the file and leaves it as it was.
    QFETCH(QByteArray, change);
    QFETCH(QString, missing);
    OpenDatabase t;
    QVERIFY(t.open());
    // The gap is made over the open connection with plain SQL, after the helper has finished its
    // own check of the file.
    QCOMPARE(execRaw(t.raw(), change.toStdString()), QString());
    // In WAL mode recent changes may sit in a file of their own. Closing the last connection
    // brings them into the main file, so the bytes read next are complete.
    t.db().close();
    // The lambda's QFile closes on return, so no handle is open during the attempt below. If the
    // file cannot be read, the result is empty and the comparison at the end fails against a real
    // file.
    const QByteArray before = [&] {
        QFile f(t.file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    const DbStatus failed = t.db().openPath(t.file);
    QVERIFY(!failed.ok());
    // After the refusal the helper has to count as closed, so that no later call works on a file
    // that lacks what it needs.
    QVERIFY(!t.db().isOpen());
    QVERIFY2(failed.error.contains(t.file), qPrintable(failed.error));
    QVERIFY2(failed.error.contains("lacks what this version uses: " + missing), qPrintable(failed.error));
    QFile f(t.file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared byte by byte: not even the version number or the journal mode in the header may
    // have been changed by the refused open.
    QCOMPARE(f.readAll(), before);
}

void TestDatabaseSchema::failedOpenIsRetried() {
    OpenDatabase t;
    // The helper has not opened anything yet, so the folder for the junk file has to be made here.
    QDir().mkpath(QFileInfo(t.file).absolutePath());
    {
        // The block closes the file and so writes it out before SQLite reads it. 4096 bytes of 'x'
        // lack the header of a database, so the content is what makes the open fail and not a
        // missing file.
        QFile junk(t.file);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    const DbStatus failed = t.db().openPath(t.file);
    QVERIFY(!failed.ok());
    QVERIFY(!t.db().isOpen());
    // With the junk gone, the next open starts from nothing and makes a fresh file, hence version
    // 10 at the end.
    QFile::remove(t.file);
    QVERIFY(t.open());
    QCOMPARE(t.db().fileVersion(), 10);
}

void TestDatabaseSchema::sameConnectionForTheSamePath() {
    OpenDatabase t;
    QVERIFY(t.open());
    sqlite3* first = t.raw();
    QVERIFY(t.open());
    // The added "/./" gives another text for the same file. The helper must see that they are
    // equal, or it would close the connection in use or open a second one.
    QVERIFY(t.db().openPath(QFileInfo(t.file).absolutePath() + "/./test.db").ok());
    // Comparing the raw pointers shows that neither of the two later opens replaced the
    // connection.
    QCOMPARE(t.raw(), first);
}

void TestDatabaseSchema::transactionRollsBackEverything() {
    // A refresh that fails half way keeps the working cache.
    OpenDatabase t;
    QVERIFY(t.open());
    // The starting cache is category 1 with the two listings 10 and 11, and the checks at the end
    // expect exactly this.
    QVERIFY(t.db().insertOrUpdateCatalog(1, 7, Json{{"name", "Drinks"}}).ok());
    QVERIFY(t.db().insertCatalogueBusinessPricesBatch(1, {10, 11}).ok());
    // Each step hands its error on at once, and the status the lambda returns decides between
    // commit and rollback. By the time the last step fails, "Drinks" and its two links are deleted
    // and "Food" is stored, so all of that has to be taken back.
    const DbStatus s = t.db().inTransaction([&]() -> DbStatus {
        if (auto r = t.db().deleteCatalogueBusinessPricesForBusiness(7); !r) return r;
        if (auto r = t.db().deleteCatalogs(7); !r) return r;
        if (auto r = t.db().insertOrUpdateCatalog(2, 7, Json{{"name", "Food"}}); !r) return r;
        return t.db().insertBusinessPricesBatch({Json{{"id", 5}}});  // no business id: refused
    });
    QVERIFY(!s.ok());
    // The text comes from the missing business id, which shows that the last step failed and not
    // one of the three before it.
    QVERIFY(s.error.contains("NOT NULL"));
    auto categories = t.db().getCatalogs(7);
    // One category named "Drinks" proves both halves of the rollback: the deleted one is back and
    // "Food" is gone.
    QCOMPARE(categories.value.size(), size_t(1));
    QCOMPARE(categories.value[0]["name"], Json("Drinks"));
    // The links were removed first, in the step furthest from the failure, and both are there
    // again.
    QCOMPARE(count(t.raw(), "catalogue_business_prices"), 2);
}

TAVU_TEST_GUILESS_MAIN(TestDatabaseSchema)
}  // namespace test_database_schema

#include "test_database_schema.moc"
