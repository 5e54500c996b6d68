#pragma once
// Registers the notifications list and the bell of the top bars with the
// page factory.

namespace app {

void registerNotificationPages();

}  // namespace app
