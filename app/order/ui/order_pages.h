#pragma once
// Registers the orders desk, the custom receipts screens and the printer
// guide with the page factory, and the printer choice of the printing
// service. Start-up calls it once, before the root is created.

namespace app {

void registerOrderPages();

}  // namespace app
