/*
 * Ties screen names to small factory functions, so a page can be opened by name with a set of
 * arguments instead of through its class; the payment page adds its own name through the call at
 * the end.
 */
#include "custom_orders/ui/custom_order_pages.h"

#include "custom_orders/ui/create_custom_order_view.h"
#include "custom_orders/ui/custom_order_details_view.h"
#include "custom_orders/ui/custom_order_payment_flow_page.h"
#include "custom_orders/ui/custom_orders_view.h"
#include "services_and_utils/ui/page_factory.h"

namespace app {

void registerCustomOrderPages() {
    PageFactory::registerPage(QStringLiteral("CustomOrdersView"), [](const PageArgs&) { return new CustomOrdersView; });
    // Without the module or the right there is no card at all.
    PageFactory::registerPage(QStringLiteral("CustomOrdersDashboardWidget"),
                              [](const PageArgs&) -> QWidget* { return CustomOrdersDashboardWidget::create(nullptr); });
    PageFactory::registerPage(QStringLiteral("CustomOrderDetailsView"), [](const PageArgs& args) -> QWidget* {
        const QVariant v = args.value(QStringLiteral("order"));
        // Without a CustomOrderModel under "order" there is nothing to show, so the result is null
        // and no page is built.
        if (!v.canConvert<CustomOrderModel>()) return nullptr;
        return new CustomOrderDetailsView(v.value<CustomOrderModel>());
    });
    PageFactory::registerPage(QStringLiteral("CreateCustomOrderView"), [](const PageArgs& args) -> QWidget* {
        std::optional<CustomOrderModel> order;
        // Unlike the details page, an absent or unconvertible "order" is accepted: the optional
        // stays empty and the view is built without one.
        if (const QVariant v = args.value(QStringLiteral("order")); v.canConvert<CustomOrderModel>()) order = v.value<CustomOrderModel>();
        return new CreateCustomOrderView(order);
    });
    registerCustomOrderPaymentPages();
}

}  // namespace app
