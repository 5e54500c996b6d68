#pragma once
// Registers the catalogue's screens with the page factory: the listing
// pickers and the shared catalogue.
// Start-up calls it once, before the root is created.

namespace app {

void registerCataloguePages();

}  // namespace app
