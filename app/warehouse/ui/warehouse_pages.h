#pragma once
// The warehouse pages of the page factory.

namespace app {
void registerWarehousePages();
}  // namespace app
