#pragma once
// Registers the catalogue's screens with the page factory: the products
// screen, the listing pickers, the shared catalogue and the bundle form.
// Start-up calls it once, before the root is created.

namespace app {

void registerCataloguePages();

}  // namespace app
