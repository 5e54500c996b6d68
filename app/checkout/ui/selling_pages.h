#pragma once
// Registers the selling screens with the page factory. Start-up calls it once.

namespace app {

void registerSellingPages();

}  // namespace app
