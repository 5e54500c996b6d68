#pragma once
// Registers the landlord's screens with the page factory (the dashboard is
// registered with the other role dashboards).

namespace app {

void registerRealEstatePages();

}  // namespace app
