#pragma once
// Registers the product list and the product details page with the page
// factory.
namespace app {
void registerProductDetailsPages();
}  // namespace app
