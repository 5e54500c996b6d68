#pragma once
// Registers the landlord's screens and dashboard with the page factory.

namespace app {

void registerRealEstatePages();

}  // namespace app
