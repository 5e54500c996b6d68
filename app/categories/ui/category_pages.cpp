/*
 * Ties page names to builders, so that other code can open the category pages by name; it has to
 * run before the first such lookup. Each builder returns a new widget without a parent, or null
 * when its argument cannot be used.
 */
#include "categories/ui/category_pages.h"

#include "categories/ui/shared/add_new_category.h"
#include "categories/ui/all_my_categories_view.h"
#include "categories/ui/detailed_category_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerCategoryPages() {
    PageFactory::registerPage(pages::kAllMyCategoriesView, [](const PageArgs&) { return new AllMyCategoriesView; });
    PageFactory::registerPage(pages::kDetailedCategoryView, [](const PageArgs& args) -> QWidget* {
        // The last argument turns parse exceptions off, so missing or malformed text comes back as
        // discarded and gives no page.
        const auto j = nlohmann::ordered_json::parse(args.value(QStringLiteral("category")).toString().toStdString(), nullptr, false);
        if (j.is_discarded()) return nullptr;
        auto c = Category::fromJson(j);
        if (!c) return nullptr;
        return new DetailedCategoryView(*c);
    });
    // A new top-level category; "showProducts" offers its listings too.
    PageFactory::registerPage(pages::kAddNewCategory, [](const PageArgs& args) -> QWidget* {
        AddNewCategory::Options o;
        o.showProducts = args.value(QStringLiteral("showProducts")).toBool();
        return new AddNewCategory(o);
    });
}

}  // namespace app
