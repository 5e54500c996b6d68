#include "offline/database/database_schema.h"

#include <QtGlobal>

#include <cstring>

namespace app::schema {

const std::vector<Table>& tables() {
    static const std::vector<Table> all = {
        {"businesses",
         "id INTEGER PRIMARY KEY, "
         "business_data TEXT NOT NULL, "
         "enable_offline_mode INTEGER DEFAULT 0, "
         "last_synced_at TEXT"},
        {"business_users",
         "id INTEGER PRIMARY KEY, "
         "business_id INTEGER NOT NULL, "
         "user_data TEXT NOT NULL, "
         "last_synced_at TEXT, "
         "FOREIGN KEY (business_id) REFERENCES businesses (id) ON DELETE CASCADE"},
        {"business_prices",
         "id INTEGER PRIMARY KEY, "
         "business_id INTEGER NOT NULL, "
         "barcode TEXT, "
         "alt_barcode TEXT, "
         "price_data TEXT NOT NULL, "
         "last_synced_at TEXT, "
         "FOREIGN KEY (business_id) REFERENCES businesses (id) ON DELETE CASCADE"},
        // The searched fields of each listing, lower-cased for the offline
        // search (its full-text index reads them), with the name as stored.
        {"business_price_search_keys",
         "id INTEGER PRIMARY KEY, "
         "business_id INTEGER NOT NULL, "
         "name TEXT, "
         "search_name TEXT, "
         "search_barcode TEXT"},
        {"catalogs",
         "id INTEGER PRIMARY KEY, "
         "business_id INTEGER NOT NULL, "
         "catalog_data TEXT NOT NULL, "
         "last_synced_at TEXT, "
         "FOREIGN KEY (business_id) REFERENCES businesses (id) ON DELETE CASCADE"},
        {"catalogue_business_prices",
         "catalogue_id INTEGER NOT NULL, "
         "business_price_id INTEGER NOT NULL, "
         "PRIMARY KEY (catalogue_id, business_price_id), "
         "FOREIGN KEY (catalogue_id) REFERENCES catalogs (id) ON DELETE CASCADE, "
         "FOREIGN KEY (business_price_id) REFERENCES business_prices (id) ON DELETE CASCADE"},
        {"held_receipts",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "server_id INTEGER, "
         "business_id INTEGER NOT NULL, "
         "business_user_id INTEGER NOT NULL, "
         "receipt_data TEXT NOT NULL, "
         "is_synced INTEGER DEFAULT 0, "
         "created_at TEXT NOT NULL, "
         "synced_at TEXT, "
         "provisional_id TEXT, "
         "owner_user_id INTEGER, "
         "sync_status TEXT DEFAULT 'pending', "
         "error_message TEXT, "
         "idempotency_key TEXT, "
         "FOREIGN KEY (business_id) REFERENCES businesses (id) ON DELETE CASCADE"},
        {"pending_orders",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "local_order_number TEXT NOT NULL UNIQUE, "
         "business_id INTEGER NOT NULL, "
         "order_data TEXT NOT NULL, "
         "sync_status TEXT DEFAULT 'pending', "
         "sync_attempts INTEGER DEFAULT 0, "
         "last_sync_attempt TEXT, "
         "error_message TEXT, "
         "created_at TEXT NOT NULL, "
         "synced_at TEXT, "
         "provisional_id TEXT, "
         "source_type TEXT DEFAULT 'local', "
         "client_device_id TEXT, "
         "customer_ids_json TEXT, "
         "customer_snapshot_json TEXT, "
         "wallet_snapshot_json TEXT, "
         "force_wallet_deduction INTEGER DEFAULT 0, "
         "owner_user_id INTEGER, "
         "idempotency_key TEXT, "
         "sale_id TEXT, "
         "FOREIGN KEY (business_id) REFERENCES businesses (id) ON DELETE CASCADE"},
        {"payment_methods",
         "id INTEGER PRIMARY KEY, "
         "payment_data TEXT NOT NULL"},
        {"stock_takes",
         "id INTEGER PRIMARY KEY, "
         "business_id INTEGER NOT NULL, "
         "stock_take_data TEXT NOT NULL, "
         "last_synced_at TEXT, "
         "FOREIGN KEY (business_id) REFERENCES businesses (id) ON DELETE CASCADE"},
        {"stock_take_items",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "sync_id TEXT NOT NULL UNIQUE, "
         "stock_take_id INTEGER NOT NULL, "
         "business_price_id INTEGER NOT NULL, "
         "counted_by_id INTEGER NOT NULL, "
         "counted_quantity REAL NOT NULL, "
         "system_quantity REAL, "
         "price_at_count REAL, "
         "cost_price_at_count REAL, "
         "notes TEXT, "
         "location TEXT, "
         "photos TEXT, "
         "barcode_scanned TEXT, "
         "is_new_product INTEGER DEFAULT 0, "
         "new_product_name TEXT, "
         "new_product_barcode TEXT, "
         "sync_status TEXT DEFAULT 'pending', "
         "sync_attempts INTEGER DEFAULT 0, "
         "error_message TEXT, "
         "counted_at TEXT NOT NULL, "
         "created_at TEXT NOT NULL, "
         "synced_at TEXT, "
         "FOREIGN KEY (stock_take_id) REFERENCES stock_takes (id) ON DELETE CASCADE"},
        {"stock_take_products",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "stock_take_id INTEGER NOT NULL, "
         "business_price_id INTEGER NOT NULL, "
         "barcode TEXT, "
         "alt_barcode TEXT, "
         "product_data TEXT NOT NULL, "
         "FOREIGN KEY (stock_take_id) REFERENCES stock_takes (id) ON DELETE CASCADE"},
        {"lan_config",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "business_id INTEGER NOT NULL UNIQUE, "
         "role TEXT DEFAULT 'none', "
         "server_port INTEGER DEFAULT 8080, "
         "server_address TEXT, "
         "server_name TEXT, "
         "server_password TEXT, "
         "auto_start_server INTEGER DEFAULT 0, "
         "cloud_sync_interval_minutes INTEGER DEFAULT 60, "
         "last_cloud_sync_at TEXT"},
        {"provisional_id_mappings",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "provisional_id TEXT NOT NULL UNIQUE, "
         "server_id INTEGER, "
         "entity_type TEXT NOT NULL, "
         "business_id INTEGER NOT NULL, "
         "created_at TEXT NOT NULL, "
         "resolved_at TEXT"},
        {"lan_sync_queue",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "provisional_id TEXT NOT NULL, "
         "entity_type TEXT NOT NULL, "
         "entity_data TEXT NOT NULL, "
         "client_device_id TEXT, "
         "business_id INTEGER NOT NULL, "
         "sync_status TEXT DEFAULT 'pending', "
         "created_at TEXT NOT NULL, "
         "synced_at TEXT, "
         "error_message TEXT, "
         "owner_user_id INTEGER, "
         "sync_attempts INTEGER DEFAULT 0, "
         "idempotency_key TEXT"},
        {"connected_clients",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "device_id TEXT NOT NULL UNIQUE, "
         "device_name TEXT, "
         "ip_address TEXT, "
         "platform TEXT, "
         "last_seen TEXT, "
         "last_sync TEXT, "
         "token_hash TEXT, "
         "business_id INTEGER"},
        {"desktop_config",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "desktop_mode TEXT DEFAULT 'standard', "
         "pos_manager_user_id INTEGER, "
         "pos_business_id INTEGER, "
         "auto_lock_timeout_seconds INTEGER DEFAULT 30, "
         "created_at TEXT NOT NULL, "
         "updated_at TEXT"},
        {"pos_operators",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "server_id INTEGER, "
         "business_id INTEGER NOT NULL, "
         "operator_name TEXT NOT NULL, "
         "login_pin_hash TEXT NOT NULL, "
         "role_slug TEXT DEFAULT 'SALES', "
         "permissions_json TEXT, "
         "profile_image TEXT, "
         "is_active INTEGER DEFAULT 1, "
         "created_at TEXT NOT NULL, "
         "synced_at TEXT, "
         "deleted_locally INTEGER DEFAULT 0"},
        {"device_identity",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "device_uuid TEXT UNIQUE NOT NULL, "
         "device_name TEXT, "
         "device_mode TEXT, "
         "terminal_user_id INTEGER, "
         "terminal_user_email TEXT, "
         "access_token TEXT, "
         "assigned_business_ids TEXT, "
         "paired_at TEXT, "
         "is_paired INTEGER DEFAULT 0"},
        // Money actions sent without a certain answer, one per thing paid
        // for: kept through sign-out and restarts until an answer or the
        // payment's status settles them.
        {"unsettled_payments",
         "id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "business_id INTEGER NOT NULL, "
         "subject TEXT NOT NULL, "
         "route TEXT NOT NULL, "
         "body_json TEXT, "
         "action_digest TEXT NOT NULL, "
         "idempotency_key TEXT NOT NULL, "
         "amount REAL, "
         "currency TEXT, "
         "method TEXT, "
         "payment_id INTEGER, "
         "order_id INTEGER, "
         "sent_at TEXT NOT NULL, "
         "UNIQUE (business_id, subject)"},
        // The sale each business's cart holds, until the cart is emptied.
        {"open_sales",
         "business_id INTEGER PRIMARY KEY, "
         "sale_id TEXT NOT NULL, "
         "started_at TEXT NOT NULL"},
    };
    return all;
}

const std::vector<const char*>& laterTables() {
    static const std::vector<const char*> all = {"unsettled_payments", "open_sales"};
    return all;
}

const std::vector<AddedColumn>& addedColumns() {
    // The owner of queued work (uploads go only under that account's
    // sign-in) and the upload state of a held receipt.
    static const std::vector<AddedColumn> all = {
        {"held_receipts", "owner_user_id", "INTEGER"},
        {"held_receipts", "sync_status", "TEXT DEFAULT 'pending'"},
        {"held_receipts", "error_message", "TEXT"},
        {"pending_orders", "owner_user_id", "INTEGER"},
        // Repeated creations over the local network answer the first record;
        // a paired client till is known by its token's hash and business.
        {"pending_orders", "idempotency_key", "TEXT"},
        {"held_receipts", "idempotency_key", "TEXT"},
        {"connected_clients", "token_hash", "TEXT"},
        {"connected_clients", "business_id", "INTEGER"},
        // An operator deleted while the back end could not be told stays as
        // a hidden, inactive row until the back end confirms the removal.
        {"pos_operators", "deleted_locally", "INTEGER DEFAULT 0"},
        // The shop-floor queue keeps who queued an item (it uploads only
        // under that sign-in) and how often the back end refused it.
        {"lan_sync_queue", "owner_user_id", "INTEGER"},
        {"lan_sync_queue", "sync_attempts", "INTEGER DEFAULT 0"},
        // A paired till's sale goes up under the key that till sent it with,
        // so its own saved copy of the same sale makes no second order.
        {"lan_sync_queue", "idempotency_key", "TEXT"},
        // The sale a queued order belongs to, and the order an unsettled
        // payment's answer named.
        {"pending_orders", "sale_id", "TEXT"},
        {"unsettled_payments", "order_id", "INTEGER"},
    };
    return all;
}

const std::vector<Index>& indexes() {
    static const std::vector<Index> all = {
        {"idx_business_prices_barcode", "business_prices", "barcode"},
        {"idx_business_prices_alt_barcode", "business_prices", "alt_barcode"},
        {"idx_business_prices_business_id", "business_prices", "business_id"},
        {"idx_catalogue_business_prices_catalogue_id", "catalogue_business_prices", "catalogue_id"},
        {"idx_stock_take_items_stock_take_id", "stock_take_items", "stock_take_id"},
        {"idx_stock_take_items_sync_status", "stock_take_items", "sync_status"},
        {"idx_stock_take_products_barcode", "stock_take_products", "barcode"},
        {"idx_stock_take_products_alt_barcode", "stock_take_products", "alt_barcode"},
        {"idx_stock_take_products_stock_take_id", "stock_take_products", "stock_take_id"},
        {"idx_provisional_id_mappings_provisional_id", "provisional_id_mappings", "provisional_id"},
        {"idx_provisional_id_mappings_server_id", "provisional_id_mappings", "server_id"},
        {"idx_provisional_id_mappings_entity_type", "provisional_id_mappings", "entity_type"},
        {"idx_lan_sync_queue_sync_status", "lan_sync_queue", "sync_status"},
        {"idx_pos_operators_business", "pos_operators", "business_id"},
        {"idx_pos_operators_server_id", "pos_operators", "server_id"},
    };
    return all;
}

const Table& table(const char* name) {
    for (const auto& t : tables())
        if (std::strcmp(t.name, name) == 0) return t;
    qFatal("unknown table %s", name);  // only ever called with the names above
}

std::vector<Index> indexesOf(const char* tableName) {
    std::vector<Index> out;
    for (const auto& i : indexes())
        if (std::strcmp(i.table, tableName) == 0) out.push_back(i);
    return out;
}

std::vector<std::string> columnNames(const Table& t) {
    std::vector<std::string> out;
    auto take = [&out](const std::string& part) {
        const size_t start = part.find_first_not_of(' ');
        if (start == std::string::npos) return;
        const std::string first = part.substr(start, part.find(' ', start) - start);
        for (const char* constraint : {"PRIMARY", "FOREIGN", "UNIQUE", "CHECK", "CONSTRAINT"})
            if (first == constraint) return;
        out.push_back(first);
    };
    // Commas inside parentheses belong to a constraint's column list.
    std::string part;
    int depth = 0;
    for (const char* p = t.columns; *p; ++p) {
        if (*p == '(') ++depth;
        if (*p == ')') --depth;
        if (*p == ',' && depth == 0) {
            take(part);
            part.clear();
        } else {
            part += *p;
        }
    }
    take(part);
    return out;
}

std::string createTableSql(const Table& t, bool ifNotExists) {
    return std::string("CREATE TABLE ") + (ifNotExists ? "IF NOT EXISTS " : "") + t.name + " (" + t.columns + ")";
}

std::string createIndexSql(const Index& i, bool ifNotExists) {
    return std::string("CREATE INDEX ") + (ifNotExists ? "IF NOT EXISTS " : "") + i.name + " ON " + i.table + " (" +
           i.columns + ")";
}

std::string searchIndexSql() {
    // Trigrams of the lower-cased keys with their positions, so a query is
    // one phrase: without positions every trigram of the query was looked
    // up on its own, and the trigrams every barcode or name shares made
    // those look-ups several times slower.
    return "CREATE VIRTUAL TABLE business_price_search USING fts5(search_name, search_barcode, "
           "content='business_price_search_keys', content_rowid='id', tokenize='trigram case_sensitive 1', "
           "columnsize=0)";
}

const std::vector<std::string>& searchIndexStatements() {
    // The index is kept in step by triggers: a replaced key row first takes
    // its old trigrams out, and a deleted listing takes its key row with it.
    static const std::vector<std::string> all = {
        "CREATE VIRTUAL TABLE IF NOT EXISTS business_price_search" +
            searchIndexSql().substr(std::string("CREATE VIRTUAL TABLE business_price_search").size()),
        "CREATE TRIGGER IF NOT EXISTS business_price_search_keys_bi BEFORE INSERT ON business_price_search_keys BEGIN "
        "INSERT INTO business_price_search (business_price_search, rowid, search_name, search_barcode) "
        "SELECT 'delete', id, search_name, search_barcode FROM business_price_search_keys WHERE id = new.id; END",
        "CREATE TRIGGER IF NOT EXISTS business_price_search_keys_ai AFTER INSERT ON business_price_search_keys BEGIN "
        "INSERT INTO business_price_search (rowid, search_name, search_barcode) "
        "VALUES (new.id, new.search_name, new.search_barcode); END",
        "CREATE TRIGGER IF NOT EXISTS business_price_search_keys_ad AFTER DELETE ON business_price_search_keys BEGIN "
        "INSERT INTO business_price_search (business_price_search, rowid, search_name, search_barcode) "
        "VALUES ('delete', old.id, old.search_name, old.search_barcode); END",
        "CREATE TRIGGER IF NOT EXISTS business_price_search_keys_au AFTER UPDATE ON business_price_search_keys BEGIN "
        "INSERT INTO business_price_search (business_price_search, rowid, search_name, search_barcode) "
        "VALUES ('delete', old.id, old.search_name, old.search_barcode); "
        "INSERT INTO business_price_search (rowid, search_name, search_barcode) "
        "VALUES (new.id, new.search_name, new.search_barcode); END",
        "CREATE TRIGGER IF NOT EXISTS business_prices_search_ad AFTER DELETE ON business_prices BEGIN "
        "DELETE FROM business_price_search_keys WHERE id = old.id; END",
        // The trigrams a write adds are held in memory up to this size
        // before they go to the file as a segment: a download's keys, fed
        // in one statement, then make one segment instead of one per
        // megabyte, and no merge has to rewrite them.
        "INSERT INTO business_price_search (business_price_search, rank) VALUES ('hashsize', 33554432)",
    };
    return all;
}

std::vector<std::string> freshStatements() {
    std::vector<std::string> out;
    for (const auto& t : tables()) {
        out.push_back(createTableSql(t, false));
        for (const auto& i : indexesOf(t.name)) out.push_back(createIndexSql(i, false));
    }
    for (const auto& sql : searchIndexStatements()) out.push_back(sql);
    return out;
}

}  // namespace app::schema
