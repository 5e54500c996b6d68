#include "offline/database/log_copier.h"

#include "offline/database/database_helper.h"

#include <QDebug>

namespace app {

void LogCopier::attach(sqlite3* db, const std::string& path) {
    wait();
    {
        std::lock_guard<std::mutex> lock(m);
        file = path;
    }
    watch(db);
}

// Replaces SQLite's own copy after a commit (the two share this hook).
void LogCopier::watch(sqlite3* db) { sqlite3_wal_hook(db, &LogCopier::onCommit, this); }

int LogCopier::onCommit(void* self, sqlite3*, const char*, int pages) {
    if (pages >= kLogPages) static_cast<LogCopier*>(self)->request();
    return SQLITE_OK;
}

void LogCopier::request() {
    std::unique_lock<std::mutex> lock(m);
    // A commit during a copy: the copy goes round once more for its pages.
    if (running) {
        again = true;
        return;
    }
    running = true;
    lock.unlock();
    if (worker.joinable()) worker.join();
    worker = std::thread([this] { copyUntilCaughtUp(); });
}

void LogCopier::copyUntilCaughtUp() {
    std::unique_lock<std::mutex> lock(m);
    const std::string path = file;
    for (;;) {
        again = false;
        lock.unlock();
        // A connection of its own: a passive copy takes no lock that the
        // main connection's readers or writer wait for.
        sqlite3* own = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &own, SQLITE_OPEN_READWRITE, nullptr);
        // Another connection's lock in passing (the download's own, as it
        // closes) is waited out rather than leaving the log uncopied.
        if (rc == SQLITE_OK) sqlite3_busy_timeout(own, DatabaseHelper::kBusyTimeoutMs);
        if (rc == SQLITE_OK) rc = sqlite3_exec(own, "PRAGMA synchronous=FULL; SELECT 1 FROM sqlite_schema LIMIT 1",
                                               nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(own, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // The log stays whole when it could not be copied; the next long
        // commit tries again, and SQLite copies it at the last close.
        if (rc != SQLITE_OK)
            qDebug().noquote() << "LogCopier: the log was not copied into the file:"
                               << (own ? sqlite3_errmsg(own) : "out of memory");
        sqlite3_close_v2(own);
        lock.lock();
        ++done;
        if (!again) break;
    }
    running = false;
    ended.notify_all();
}

void LogCopier::wait() {
    std::unique_lock<std::mutex> lock(m);
    ended.wait(lock, [this] { return !running; });
    lock.unlock();
    if (worker.joinable()) worker.join();
}

int LogCopier::copies() const {
    std::lock_guard<std::mutex> lock(m);
    return done;
}

}  // namespace app
