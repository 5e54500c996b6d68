#pragma once
// Registers the sales-leads pages and the dashboard card with the page
// factory. Pages that take a lead read it from "json" (the lead's JSON text).

namespace app {

void registerSalesLeadsPages();

}  // namespace app
