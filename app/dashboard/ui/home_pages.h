#pragma once
// Registers the home shell and the role dashboards with the page factory.

namespace app {

void registerHomePages();

}  // namespace app
