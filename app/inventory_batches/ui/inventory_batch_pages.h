#pragma once
// Registers the add-stock form and the batch picker of a sale with the page
// factory.

namespace app {
void registerInventoryBatchPages();
}  // namespace app
