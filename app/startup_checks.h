#pragma once
// Checks the start-up makes before it touches this user's stores: the
// folders it writes to can be written, and no other copy of the program
// runs on the same home. Each answers false with a text for the error
// window (what failed and where).

#include <QString>

#include <functional>

namespace app {

struct StartupChecks {
    // The configuration, data and database folders exist (made when missing)
    // and a file can be created in each.
    static bool checkWritableFolders(QString* error);

    // One program per home: a lock file in the data folder, held until the
    // process ends. A lock left by a process that no longer runs is taken
    // over. Claiming again in the same process is a no-op; a claim on
    // another home (tests move the home) lets the earlier lock go first.
    static bool claimSingleInstance(QString* error);
    static void releaseSingleInstance();
    static QString lockFilePath();

    // The copy that holds the lock listens for later starts (a socket beside
    // the lock, this user only) and runs the handler when one asks it to
    // show its window.
    static void setRaiseHandler(std::function<void()> handler);
    static QString raiseSocketPath();
    // Asked by a start that found the lock held: true once the running copy
    // confirmed, false when it does not answer within the time-out.
    // Ten seconds: a copy busy with a large download, on a loaded machine,
    // answers late, and a start refused for that would be wrong.
    static void askRunningCopyToRaise(std::function<void(bool raised)> done, int timeoutMs = 10000);
};

}  // namespace app
