#pragma once
// Registers the bundle form with the page factory.

namespace app {
void registerBundlePages();
}  // namespace app
