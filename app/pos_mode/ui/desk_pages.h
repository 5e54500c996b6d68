#pragma once

namespace app {

// The desk-mode screens opened by name.
void registerDeskPages();

}  // namespace app
