#pragma once

// The long write of a download on a connection and a thread of their own:
// the pages are stored there while the GUI thread reads the next ones. Only
// the thread that owns the helper's connection calls it, and it uses the
// connection itself (to commit) only once the thread has nothing left, so
// no connection is ever used by two threads at a time.

#include "offline/database/database_helper.h"

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace app {

class LogCopier;

class ListingWriter {
public:
    struct Page {
        int64_t businessId = 0;
        std::vector<DatabaseHelper::StoredListing> listings;
        QByteArray now;  // the time stamp of the rows
    };
    // Pages waiting at most: a network faster than the disk waits for it.
    static constexpr size_t kPagesWaiting = 4;

    ListingWriter() = default;
    ListingWriter(const ListingWriter&) = delete;
    ListingWriter& operator=(const ListingWriter&) = delete;
    // Stops the thread; what was not committed is rolled back.
    ~ListingWriter();

    // Its connection to the file of `main`, with the limits set on that one,
    // the log copied by `copier` after its commits. Fails where a second
    // connection could not write beside the first (no log, no threads).
    DbStatus open(sqlite3* main, LogCopier& copier);
    // Queues a page. The failure of an earlier page not told yet: that page
    // and those queued after it were not stored, nor is this one, and the
    // write since its last commit is undone.
    DbStatus store(Page page);
    // Stores every queued page, then commits on the calling thread; the
    // failure not told yet, or the commit's.
    DbStatus commit();
    // Pages queued, being stored, or stored and not committed.
    bool holdsWrite() const { return holding; }

private:
    void run();
    // On the thread: one page; the error text, empty when it was stored.
    std::string write(const Page& page);
    void rollback();
    std::string error() const;

    sqlite3* db = nullptr;
    sqlite3_stmt* statements[5] = {};
    sqlite3_stmt* flush[2] = {};
    bool transactionOpen = false;  // the thread's, or the committer's once it is idle
    bool keysWaiting = false;
    bool holding = false;          // the caller's own view

    std::mutex m;
    std::condition_variable wake, idle;
    std::deque<Page> queue;
    bool writing = false;
    bool stopping = false;
    std::string failure;  // not told yet; pages are dropped while it stands
    std::thread worker;
};

}  // namespace app
