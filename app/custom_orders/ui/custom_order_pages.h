#pragma once
// Registers the custom order screens with the page factory.

namespace app {

// "CustomOrdersView" (no arguments), "CustomOrdersDashboardWidget" (none
// without the right), "CustomOrderDetailsView" ("order", a
// CustomOrderModel), "CreateCustomOrderView" ("order", optional) and the
// placeholder of "CustomOrderPaymentFlow" until the payment flow exists.
void registerCustomOrderPages();

}  // namespace app
