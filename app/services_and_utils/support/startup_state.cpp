/*
 * Keeps one flag and one list of waiting work; what is queued while the flag is false runs in
 * queue order once it is set true.
 */
#include "startup_state.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace app {

namespace {
bool& doneFlag() {
    static bool done = true;
    return done;
}
std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& waiting() {
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> list;
    return list;
}
}  // namespace

bool StartupState::startupDone() { return doneFlag(); }

void StartupState::setStartupDone(bool done) {
    doneFlag() = done;
    if (!done) return;
    // Moved out before running, so work that queues more or sets the flag again does not change
    // the list being walked.
    auto list = std::move(waiting());
    waiting().clear();
    for (auto& [context, work] : list)
        if (context) work();
}

void StartupState::whenStartupDone(QObject* context, std::function<void()> work) {
    if (doneFlag()) {
        work();
        return;
    }
    waiting().push_back({QPointer<QObject>(context), std::move(work)});
}

}  // namespace app
