#pragma once

// The copy of the database's write-ahead log into the file, on a thread of
// its own. SQLite copies it inside the commit that makes the log long, on
// the thread that commits: after a download that is the whole catalogue
// read back and written again, with a disk sync, while the till waits.

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace app {

class LogCopier {
public:
    // SQLite's own threshold: a log of this many pages is copied.
    static constexpr int kLogPages = 1000;

    LogCopier() = default;
    LogCopier(const LogCopier&) = delete;
    LogCopier& operator=(const LogCopier&) = delete;
    ~LogCopier() { wait(); }

    // Takes over the copying of the connection's log (its file at path).
    void attach(sqlite3* db, const std::string& path);
    // Copies after the commits of another connection to the same file too.
    void watch(sqlite3* db);
    // Returns once no copy is running. Before the connection closes or the
    // file changes: a copy still running then could remove the log of a
    // file that replaced this one.
    void wait();
    // Copies ended so far (tests).
    int copies() const;

private:
    static int onCommit(void* self, sqlite3* db, const char* schema, int pages);
    void request();
    void copyUntilCaughtUp();

    mutable std::mutex m;
    std::condition_variable ended;
    std::thread worker;
    std::string file;
    bool running = false;
    bool again = false;
    int done = 0;
};

}  // namespace app
