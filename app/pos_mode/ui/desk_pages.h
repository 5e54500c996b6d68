#pragma once

namespace app {

// The desk-mode and connected-devices screens opened by name.
void registerDeskPages();

}  // namespace app
