/*
 * Registers a maker for the warehouse list page; it ignores the page arguments and returns a new,
 * parentless view.
 */
#include "warehouse/ui/warehouse_pages.h"

#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "warehouse/ui/all_warehouse_items_view.h"

namespace app {

void registerWarehousePages() {
    PageFactory::registerPage(pages::kAllWarehouseItemsView, [](const PageArgs&) { return new AllWarehouseItemsView; });
}

}  // namespace app
