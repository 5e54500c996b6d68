#include "offline/database/listing_writer.h"

#include "offline/database/database_helper_p.h"
#include "offline/database/log_copier.h"

#include <sqlite3.h>

#include <iterator>

namespace app {

namespace {

// One value of a pragma on a connection, as text; empty when it has none.
std::string pragmaValue(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        if (const auto* text = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(text);
    sqlite3_finalize(st);
    return out;
}

}  // namespace

ListingWriter::~ListingWriter() {
    {
        std::lock_guard<std::mutex> lock(m);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    if (!db) return;
    if (transactionOpen) rollback();
    for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
    for (sqlite3_stmt* st : flush) sqlite3_finalize(st);
    sqlite3_wal_hook(db, nullptr, nullptr);
    sqlite3_close_v2(db);
}

std::string ListingWriter::error() const { return db ? sqlite3_errmsg(db) : "the database is not open"; }

DbStatus ListingWriter::open(sqlite3* main, LogCopier& copier) {
    if (!sqlite3_threadsafe()) return DbStatus::failure(QStringLiteral("SQLite was built without threads"));
    const char* file = sqlite3_db_filename(main, "main");
    if (!file || !*file) return DbStatus::failure(QStringLiteral("the database has no file"));
    // Without the log, a write on a second connection would shut out the
    // first one's reads until it commits.
    if (pragmaValue(main, "PRAGMA journal_mode") != "wal")
        return DbStatus::failure(QStringLiteral("the database keeps no write-ahead log"));
    const std::string maxPages = pragmaValue(main, "PRAGMA max_page_count");
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const DbStatus failed = DbStatus::failure(QString::fromStdString(error()));
        sqlite3_close_v2(db);
        db = nullptr;
        return failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, DatabaseHelper::kBusyTimeoutMs);
    // As the main connection: every commit durable, and the limit a file
    // may grow to the same on both.
    std::string setup = "PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF; PRAGMA temp_store=MEMORY; ";
    if (!maxPages.empty() && maxPages.find_first_not_of("0123456789") == std::string::npos)
        setup += "PRAGMA max_page_count=" + maxPages + "; ";
    setup += std::string("CREATE TEMP TABLE IF NOT EXISTS ") + kPendingSearchKeysTable;
    bool ready = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    for (size_t i = 0; ready && i < std::size(statements); ++i)
        ready = sqlite3_prepare_v3(db, kListingPageSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i], nullptr) ==
                SQLITE_OK;
    for (size_t i = 0; ready && i < std::size(flush); ++i)
        ready = sqlite3_prepare_v3(db, kFlushSearchKeysSql[i], -1, SQLITE_PREPARE_PERSISTENT, &flush[i], nullptr) ==
                SQLITE_OK;
    if (!ready) return DbStatus::failure(QString::fromStdString(error()));
    copier.watch(db);
    worker = std::thread([this] { run(); });
    return DbStatus::success();
}

DbStatus ListingWriter::store(Page page) {
    std::unique_lock<std::mutex> lock(m);
    idle.wait(lock, [this] { return queue.size() < kPagesWaiting || !failure.empty(); });
    if (!failure.empty()) {
        // The thread dropped every page since, and holds nothing now.
        const QString told = QString::fromStdString(failure);
        failure.clear();
        queue.clear();
        holding = false;
        return DbStatus::failure(told);
    }
    queue.push_back(std::move(page));
    holding = true;
    lock.unlock();
    wake.notify_one();
    return DbStatus::success();
}

DbStatus ListingWriter::commit() {
    std::string told;
    {
        std::unique_lock<std::mutex> lock(m);
        idle.wait(lock, [this] { return queue.empty() && !writing; });
        told.swap(failure);
    }
    // The thread waits for a page that only this thread can give it: the
    // connection is this thread's until then.
    holding = false;
    if (!told.empty()) return DbStatus::failure(QString::fromStdString(told));
    if (!transactionOpen) return DbStatus::success();
    if (keysWaiting)
        for (sqlite3_stmt* st : flush) {
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) {
                const DbStatus failed = DbStatus::failure(QString::fromStdString(error()));
                rollback();
                return failed;
            }
        }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const DbStatus failed = DbStatus::failure(QString::fromStdString(error()));
        rollback();
        return failed;
    }
    transactionOpen = false;
    keysWaiting = false;
    return DbStatus::success();
}

void ListingWriter::run() {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        Page page = std::move(queue.front());
        queue.pop_front();
        if (failure.empty()) {
            writing = true;
            lock.unlock();
            std::string failed = write(page);
            page = {};
            lock.lock();
            writing = false;
            if (!failed.empty()) failure = std::move(failed);
        }
        idle.notify_all();
    }
}

std::string ListingWriter::write(const Page& page) {
    if (!transactionOpen) {
        // The write lock from the start: the transaction never has to turn
        // from reading into writing, which a commit in between would refuse.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return error();
        transactionOpen = true;
    }
    const ListingPageStatements st{statements[0], statements[1], statements[2], statements[3], statements[4]};
    if (storeListingPage(db, st, page.businessId, page.listings, page.now, keysWaiting) == SQLITE_DONE) return {};
    const std::string failed = error();
    rollback();
    return failed + kLongWriteUndone;
}

void ListingWriter::rollback() {
    // Some errors (a full disk, no memory) make SQLite roll back the whole
    // transaction itself.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    transactionOpen = false;
    keysWaiting = false;
}

}  // namespace app
