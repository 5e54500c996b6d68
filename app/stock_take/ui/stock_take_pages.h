#pragma once
// Registers the stock-take pages and the dashboard card with the page factory.

namespace app {

void registerStockTakePages();

}  // namespace app
