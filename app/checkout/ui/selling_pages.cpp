/*
 * Gives the page factory a creator for each selling screen, after the checkout pages have been
 * registered, so other code can open them by name and arguments alone.
 */
#include "checkout/ui/selling_pages.h"

#include "checkout/ui/checkout_pages.h"
#include "checkout/ui/held_receipts_list_view.h"
#include "checkout/ui/make_a_sale_view.h"
#include "checkout/ui/minimal_sales_page_view.h"
#include "checkout/ui/products_sale_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerSellingPages() {
    registerCheckoutPages();
    // The creator runs when a page is created, not at registration, so the flags come from that
    // opening's arguments; the page is made without a parent.
    PageFactory::registerPage(pages::kMakeASaleView, [](const PageArgs& args) {
        return new MakeASaleView(args.value(QStringLiteral("showTopBar")).toBool(), args.value(QStringLiteral("kiosk")).toBool());
    });
    PageFactory::registerPage(pages::kMinimalSalesPageView, [](const PageArgs& args) {
        return new MinimalSalesPageView(args.value(QStringLiteral("showTopBar")).toBool(), args.value(QStringLiteral("kiosk")).toBool());
    });
    PageFactory::registerPage(pages::kHeldReceiptsListView, [](const PageArgs&) { return new HeldReceiptsListView; });
    PageFactory::registerPage(pages::kProductsSaleView, [](const PageArgs& args) {
        return new ProductsSaleView(args.value(QStringLiteral("showBackButton")).toBool());
    });
}

}  // namespace app
