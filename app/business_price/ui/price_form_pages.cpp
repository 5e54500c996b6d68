/*
 * Registers a builder under the form's page name that turns loosely typed page arguments into
 * optionals, so the form can tell a missing argument from a given one.
 */
#include "business_price/ui/price_form_pages.h"

#include "business_price/ui/add_new_product_or_business_price_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerPriceFormPages() {
    // Arguments "productId" (whole number) and "barcode" (text), both optional.
    PageFactory::registerPage(pages::kAddNewProductOrBusinessPriceView, [](const PageArgs& args) -> QWidget* {
        std::optional<int64_t> productId;
        bool ok = false;
        // The conversion flag decides, not the value: 0 is passed on, anything that is no number
        // leaves productId empty.
        const qlonglong id = args.value(QStringLiteral("productId")).toLongLong(&ok);
        if (ok) productId = id;
        std::optional<QString> barcode;
        if (args.contains(QStringLiteral("barcode"))) barcode = args.value(QStringLiteral("barcode")).toString();
        return new AddNewProductOrBusinessPriceView(productId, barcode);
    });
}

}  // namespace app
