#pragma once
// Whether the program's start-up has run every step. Pages read it to hold
// work that needs the whole start (a tune, the first account read) until
// then; the start-up sequence sets it.

#include <QObject>

#include <functional>

namespace app {

class StartupState {
public:
    // True where no start-up runs (tests of single pages); a start that
    // shows its first page before its last steps holds it false until they
    // are done.
    static bool startupDone();
    static void setStartupDone(bool done);
    // Runs `work` once start-up is done: at once when it is, else when it
    // finishes (skipped when `context` is gone by then).
    static void whenStartupDone(QObject* context, std::function<void()> work);
};

}  // namespace app
