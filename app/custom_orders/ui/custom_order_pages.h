#pragma once
// Registers the custom order screens with the page factory.

namespace app {

// "CustomOrdersView" (no arguments), "CustomOrdersDashboardWidget" (none
// without the right), "CustomOrderDetailsView" ("order", a
// CustomOrderModel), "CreateCustomOrderView" ("order", optional) and
// "CustomOrderPaymentFlow" ("order", "onPaymentSuccess").
void registerCustomOrderPages();

}  // namespace app
