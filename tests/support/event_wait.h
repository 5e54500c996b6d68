#pragma once
// How every test waits for a state: the event loop runs, sleeping until an
// event comes, and the state is looked at after each; nothing spins and
// nothing sleeps a fixed time. A short timer wakes the loop now and then, so
// a state another thread makes (without an event here) is seen soon too.

#include "support/state_deadline.h"

#include <functional>

class QObject;

namespace testsupport {

// Objects given to deleteLater by the test's own code (outside any event)
// are deleted while waiting only when asked, as Qt's own waits do.
enum class DeferredDeletes { wait, run };

// Runs the event loop until `pred` holds (true) or the time is up (false).
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = kStateDeadlineMs);
bool waitUntil(const std::function<bool()>& pred, int timeoutMs, DeferredDeletes deletes);

// Runs the event loop until `quiet` has held over `turns` full passes of it
// in a row: what each pass found queued has run before the next looks. While
// it does not hold, waits for it as waitUntil does.
bool waitUntilQuiet(const std::function<bool()>& quiet, int turns, int timeoutMs = kStateDeadlineMs);

// Until the program has settled: no network reply under `replies` (a
// network manager) is still open, over a few full passes of the event loop
// (what a page starts on being shown, and what its answers set off, has run).
bool waitUntilSettled(const QObject* replies, int timeoutMs = kStateDeadlineMs);

}  // namespace testsupport
