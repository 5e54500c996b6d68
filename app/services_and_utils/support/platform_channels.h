#pragma once
// The application's end of the plug-in channels, set once at start. Tests set
// the application end of their own hub.

namespace embedding { class BinaryMessenger; }

namespace app {

void setPlatformMessenger(embedding::BinaryMessenger* messenger);
embedding::BinaryMessenger* platformMessenger();

}  // namespace app
