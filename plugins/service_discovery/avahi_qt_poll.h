#pragma once
// Avahi's poll interface on the Qt event loop: descriptor watches are socket
// notifiers and time-outs are single-shot timers, so the Avahi client runs
// on the thread of the event loop without a poll thread of its own.

#include <avahi-common/watch.h>

namespace plugins {

// The poll table for the calling thread's event loop; lives for the process.
const AvahiPoll* qtAvahiPoll();

}  // namespace plugins
