/*
 * Holds one unowned messenger pointer for the whole program, null until it is set, so readers must
 * allow for null.
 */
#include "platform_channels.h"

namespace app {
namespace {
embedding::BinaryMessenger* g_messenger = nullptr;
}

void setPlatformMessenger(embedding::BinaryMessenger* messenger) { g_messenger = messenger; }
embedding::BinaryMessenger* platformMessenger() { return g_messenger; }

}  // namespace app
