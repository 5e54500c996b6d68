#pragma once
// How long a test waits for a state before it fails. CI is a busy two-core
// machine where seconds can pass between two turns of a test's event loop; a
// state that comes ends the wait at once, so only a failing run waits this
// long.

namespace testsupport {
inline constexpr int kStateDeadlineMs = 30000;
// How long a program a test starts may take to run to its end: a start of
// the whole program on such a machine can take most of a state's deadline.
inline constexpr int kProcessDeadlineMs = 4 * kStateDeadlineMs;
}  // namespace testsupport
