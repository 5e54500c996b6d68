#pragma once
// The inventory alert pages of the page factory: the dashboard card and the
// list (argument "filter": the alert kind, or none for all).

namespace app {
void registerInventoryAlertPages();
}  // namespace app
