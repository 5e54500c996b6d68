#pragma once
// Shared set-up of the local-database tests: a private home, the helper open
// on a file inside it, a clock the test moves, and raw SQL for looking at the
// file (through the helper's own connection while it is open).

#include "offline/database/database_helper.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <QDateTime>
#include <QStringList>
#include "support/qtest_kit.h"

#include <cstring>
#include <memory>
#include <string>
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringLiteral>
#include <QTime>

namespace dbtest {

using app::DatabaseHelper;
using app::DbStatus;
using app::JsonList;
using Json = nlohmann::ordered_json;

// The number of segments of the listings' full-text index, from its
// structure record: a version cookie, then the varints levels and segments.
inline int searchIndexSegments(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT block FROM business_price_search_data WHERE id = 10", -1, &st, nullptr);
    int segments = -1;
    if (st && sqlite3_step(st) == SQLITE_ROW) {
        const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
        const int n = sqlite3_column_bytes(st, 0);
        int at = 4;
        auto varint = [&]() {
            int64_t v = 0;
            while (at < n) {
                const unsigned char c = b[at++];
                v = (v << 7) | (c & 0x7f);
                if (!(c & 0x80)) break;
            }
            return v;
        };
        varint();  // levels
        segments = int(varint());
    }
    sqlite3_finalize(st);
    return segments;
}

// Runs SQL on a raw connection; an empty text on success, else the error.
inline QString execRaw(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return {};
    const QString text = QString::fromUtf8(error ? error : "error");
    sqlite3_free(error);
    return text;
}

// The first column of every row, as texts (NULL as "<null>").
inline QStringList column(sqlite3* db, const std::string& sql) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return {"<error>"};
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
    }
    sqlite3_finalize(st);
    return out;
}

inline QString scalar(sqlite3* db, const std::string& sql) {
    const QStringList values = column(db, sql);
    return values.isEmpty() ? QString() : values.front();
}

// One line per column: "name TYPE[ NOT NULL][ DEFAULT x][ PK]".
inline QStringList columnsOf(sqlite3* db, const QString& table) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "PRAGMA table_info(" + table.toUtf8() + ")";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            return t ? QString::fromUtf8(t) : QString();
        };
        QString line = text(1) + " " + text(2);
        if (sqlite3_column_int(st, 3)) line += " NOT NULL";
        if (sqlite3_column_type(st, 4) != SQLITE_NULL) line += " DEFAULT " + text(4);
        if (sqlite3_column_int(st, 5)) line += " PK";
        out << line;
    }
    sqlite3_finalize(st);
    return out;
}

// The query plan of a statement the helper has prepared on this connection,
// found by a piece of its text; one line per step, empty when none matches.
inline QString planOfPrepared(sqlite3* db, const char* needle) {
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) {
        const char* sql = sqlite3_sql(st);
        if (!sql || !std::strstr(sql, needle) || std::strncmp(sql, "EXPLAIN", 7) == 0) continue;
        sqlite3_stmt* plan = nullptr;
        QStringList steps;
        if (sqlite3_prepare_v2(db, (std::string("EXPLAIN QUERY PLAN ") + sql).c_str(), -1, &plan, nullptr) == SQLITE_OK)
            while (sqlite3_step(plan) == SQLITE_ROW)
                steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
        return steps.join('\n');
    }
    return {};
}

inline int64_t count(sqlite3* db, const QString& table) {
    return scalar(db, ("SELECT COUNT(*) FROM " + table).toStdString()).toLongLong();
}

// A private home with the helper open on <home>/db/<name>; closes it again.
class OpenDatabase {
public:
    explicit OpenDatabase(const QString& name = "test.db") {
        file = env.root() + "/db/" + name;
        DatabaseHelper::instance().close();
        DatabaseHelper::instance().setUpgradeFailureAfterStep(0);
        DatabaseHelper::instance().setClock([this] { return clock; });
    }
    ~OpenDatabase() {
        DatabaseHelper::instance().close();
        DatabaseHelper::instance().setClock(nullptr);
        DatabaseHelper::instance().setUpgradeFailureAfterStep(0);
    }
    bool open() { return bool(DatabaseHelper::instance().openPath(file)); }
    sqlite3* raw() { return DatabaseHelper::instance().database().value; }
    DatabaseHelper& db() { return DatabaseHelper::instance(); }
    // Moves the clock on, so rows written next carry a later stamp.
    void tick(int ms = 1000) { clock = clock.addMSecs(ms); }

    testsupport::TempEnvironment env;
    QString file;
    QDateTime clock{QDate(2024, 5, 1), QTime(9, 0, 0)};
};

}  // namespace dbtest
