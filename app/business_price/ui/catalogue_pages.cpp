/*
 * Ties page names to functions that build the catalogue's widgets, so other code can open them by
 * name. Nothing is built at registration; each builder runs when its page is asked for and turns
 * the loosely typed page arguments into what the widget's constructor takes.
 */
#include "business_price/ui/catalogue_pages.h"

#include "business_price/ui/all_my_business_prices_view.h"
#include "widgets/listing_context.h"
#include "business_price/ui/select_business_price.h"
#include "business_price/ui/select_multiple_business_prices.h"
#include "business_price/ui/single_business_price.h"
#include "business_price/business_price.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerCataloguePages() {
    PageFactory::registerPage(pages::kAllMyBusinessPricesView, [](const PageArgs&) { return new AllMyBusinessPricesView; });
    PageFactory::registerPage(pages::kSelectBusinessPrice, [](const PageArgs&) { return new SelectBusinessPrice; });
    // Argument "selected": the listings already chosen (a list of SharedBusinessPrice).
    PageFactory::registerPage(pages::kSelectMultipleBusinessPrices, [](const PageArgs& args) {
        // Entries of another type are skipped, and a missing argument gives an empty list, so the
        // picker then opens with nothing chosen.
        QList<SharedBusinessPrice> given;
        for (const QVariant& v : args.value(QStringLiteral("selected")).toList())
            if (v.canConvert<SharedBusinessPrice>()) given << v.value<SharedBusinessPrice>();
        return new SelectMultipleBusinessPrices(given);
    });
    // The listing card of a search hit: "json" (the listing), "manage"
    // (management view), "onTap" (PageAction, else the details page).
    PageFactory::registerPage(pages::kSingleBusinessPrice, [](const PageArgs& args) -> QWidget* {
        const auto j = nlohmann::ordered_json::parse(args.value(QStringLiteral("json")).toString().toStdString(), nullptr, false);
        // Parsing runs with exceptions off, so bad text shows up as a discarded value. This and a
        // listing that cannot be read both give a null page, which callers must expect.
        if (j.is_discarded()) return nullptr;
        auto listing = BusinessPrice::fromJson(j);
        if (!listing) return nullptr;
        SingleBusinessPrice::Options o;
        o.businessPrice = std::make_shared<const BusinessPrice>(std::move(*listing));
        o.isManagementView = args.value(QStringLiteral("manage")).toBool();
        const QVariant tap = args.value(QStringLiteral("onTap"));
        // onTap is set only if the variant holds a PageAction and that action is not empty. The
        // wrapper drops the listing the card passes, since a PageAction takes no argument.
        if (tap.canConvert<PageAction>())
            if (PageAction action = tap.value<PageAction>())
                o.onTap = [action](const SingleBusinessPrice::Listing&) { action(); };
        return new SingleBusinessPrice(o);
    });
}

}  // namespace app
