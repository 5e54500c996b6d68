#pragma once

namespace app {
// The transfers list, a transfer's card and detail, and the stock-in flow.
void registerStockTransferPages();
}  // namespace app
