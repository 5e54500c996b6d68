#pragma once
// The tables and indexes of the local database, as the fresh schema creates
// them and as the upgrade steps add them to older files.

#include <string>
#include <vector>

namespace app::schema {

struct Table {
    const char* name;
    const char* columns;  // the part between the parentheses
};

struct Index {
    const char* name;
    const char* table;
    const char* columns;
};

// A column that an upgrade adds to an existing table.
struct AddedColumn {
    const char* table;
    const char* name;
    const char* definition;  // type and default
};

const std::vector<Table>& tables();    // in creation order
const std::vector<Index>& indexes();
const Table& table(const char* name);
std::vector<Index> indexesOf(const char* tableName);

// The names of a table's columns, in order (table constraints left out).
std::vector<std::string> columnNames(const Table& t);

std::string createTableSql(const Table& t, bool ifNotExists);
std::string createIndexSql(const Index& i, bool ifNotExists);

// Columns that came after version 10 without a new version number: the
// fresh schema has them, and every file up to version 10 gains the ones it
// lacks when it is opened. Each is nullable or has a default.
const std::vector<AddedColumn>& addedColumns();
// Tables that came after version 10 the same way: created in every file
// up to version 10 that lacks them.
const std::vector<const char*>& laterTables();

// The offline search's full-text index over business_price_search_keys and
// the triggers that keep it in step; each creates only what is missing.
const std::vector<std::string>& searchIndexStatements();
// The index's definition as the file keeps it (an older file may keep
// another one, and its index is then made again).
std::string searchIndexSql();

// The statements of a fresh file, in order: each table, then its indexes.
std::vector<std::string> freshStatements();

}  // namespace app::schema
