#pragma once
// Registers the add-stock form with the page factory.

namespace app {
void registerInventoryBatchPages();
}  // namespace app
