#pragma once
// Registers the product and price form with the page factory. Start-up calls it once, before the root is created.

namespace app {

void registerPriceFormPages();

}  // namespace app
