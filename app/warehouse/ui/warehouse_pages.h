#pragma once
// The warehouse and inventory alert pages of the page factory.

namespace app {
void registerWarehousePages();
}  // namespace app
