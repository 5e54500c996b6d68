#pragma once
// Registers the product details page and the add-stock form with the page
// factory.
namespace app {
void registerProductDetailsPages();
}  // namespace app
