#pragma once
// Registers the supplier screens with the page factory.
namespace app {
void registerSupplierPages();
}  // namespace app
