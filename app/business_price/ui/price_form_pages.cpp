#include "business_price/ui/price_form_pages.h"

#include "business_price/ui/add_new_product_or_business_price_view.h"
#include "categories/ui/all_my_categories_view.h"
#include "categories/ui/detailed_category_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerPriceFormPages() {
    // Arguments "productId" (whole number) and "barcode" (text), both optional.
    PageFactory::registerPage(pages::kAddNewProductOrBusinessPriceView, [](const PageArgs& args) -> QWidget* {
        std::optional<int64_t> productId;
        bool ok = false;
        const qlonglong id = args.value(QStringLiteral("productId")).toLongLong(&ok);
        if (ok) productId = id;
        std::optional<QString> barcode;
        if (args.contains(QStringLiteral("barcode"))) barcode = args.value(QStringLiteral("barcode")).toString();
        return new AddNewProductOrBusinessPriceView(productId, barcode);
    });
    PageFactory::registerPage(pages::kAllMyCategoriesView, [](const PageArgs&) { return new AllMyCategoriesView; });
    PageFactory::registerPage(pages::kDetailedCategoryView, [](const PageArgs& args) -> QWidget* {
        const auto j = nlohmann::ordered_json::parse(args.value(QStringLiteral("category")).toString().toStdString(), nullptr, false);
        if (j.is_discarded()) return nullptr;
        auto c = Category::fromJson(j);
        if (!c) return nullptr;
        return new DetailedCategoryView(*c);
    });
}

}  // namespace app
