/*
 * Registers two builders with the page factory, so that the dashboard card and the alert list can
 * be opened by name.
 */
#include "inventory_alerts/ui/inventory_alert_pages.h"

#include "inventory_alerts/ui/inventory_alerts_dashboard_widget.h"
#include "inventory_alerts/ui/inventory_alerts_list_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerInventoryAlertPages() {
    PageFactory::registerPage(pages::kInventoryAlertsDashboardWidget,
                              [](const PageArgs&) { return new InventoryAlertsDashboardWidget; });
    PageFactory::registerPage(InventoryAlertsListView::kPageName, [](const PageArgs& args) {
        const QVariant filter = args.value(QStringLiteral("filter"));
        // An absent or null filter becomes no filter; anything else is passed on as text, so
        // "expiring_soon" opens the list on its second tab.
        return new InventoryAlertsListView(filter.isValid() && !filter.isNull() ? std::optional<QString>(filter.toString())
                                                                                : std::nullopt);
    });
}

}  // namespace app
