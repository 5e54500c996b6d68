#pragma once
// Registers the pages of the business list with the page factory, and the
// stand-in home shell until the dashboards land.

namespace app {

void registerBusinessPages();

}  // namespace app
