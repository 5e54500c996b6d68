#include "inventory_batches/ui/inventory_batch_pages.h"

#include "business_price/business_price.h"
#include "inventory_batches/ui/add_inventory_batch_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/listing_context.h"

namespace app {

void registerInventoryBatchPages() {
    // Argument "businessPrice" (SharedBusinessPrice, carrying its product).
    PageFactory::registerPage(pages::kAddInventoryBatchView, [](const PageArgs& args) -> QWidget* {
        const QVariant v = args.value(QStringLiteral("businessPrice"));
        if (!v.canConvert<SharedBusinessPrice>()) return nullptr;
        const SharedBusinessPrice listing = v.value<SharedBusinessPrice>();
        if (!listing) return nullptr;
        return new AddInventoryBatchView(listing, listing->product);
    });
}

}  // namespace app
