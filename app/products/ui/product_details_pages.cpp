/*
 * Registers two builders with the page factory: a product list page that ignores its arguments,
 * and a product details page whose two optional ids are read from the arguments.
 */
#include "products/ui/product_details_pages.h"

#include "business_price/business_price.h"
#include "products/product_model.h"
#include "products/ui/product_details_view.h"
#include "products/ui/products_list_page.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

namespace product_details_pages_cpp {
// A missing key gives an invalid QVariant, for which toLongLong clears ok, as it does for text
// that is not a number; both come back as no id.
std::optional<int64_t> idArg(const PageArgs& args, const char* key) {
    bool ok = false;
    const qlonglong v = args.value(QLatin1String(key)).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return int64_t(v);
}
}  // namespace product_details_pages_cpp

void registerProductDetailsPages() {
    // Arguments "productId" and/or "businessPriceId".
    PageFactory::registerPage(pages::kProductDetailsView, [](const PageArgs& args) -> QWidget* {
        using namespace product_details_pages_cpp;
        const auto productId = idArg(args, "productId");
        const auto listingId = idArg(args, "businessPriceId");
        // One id is enough to open the view; with neither, the builder returns null instead of a
        // page.
        if (!productId && !listingId) return nullptr;
        return new ProductDetailsView(productId, listingId);
    });
    PageFactory::registerPage(pages::kProductsListPage, [](const PageArgs&) { return new ProductsListPage; });
}

}  // namespace app
