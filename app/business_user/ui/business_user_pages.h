#pragma once
// Registers the people screens (the member list and the two payment flows)
// with the page factory. Start-up calls it once, before the root is created.

namespace app {

void registerBusinessUserPages();

}  // namespace app
