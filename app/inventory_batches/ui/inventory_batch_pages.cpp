/*
 * Maps two page names to functions that unpack the page arguments and build the matching view.
 * Both give back nullptr when no listing was passed, and otherwise a new view without a parent,
 * which the receiver has to place or own.
 */
#include "inventory_batches/ui/inventory_batch_pages.h"

#include "business_price/business_price.h"
#include "inventory_batches/ui/add_inventory_batch_view.h"
#include "inventory_batches/ui/select_batches_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/listing_context.h"

#include <nlohmann/json.hpp>

namespace app {

void registerInventoryBatchPages() {
    // Argument "businessPrice" (SharedBusinessPrice, carrying its product).
    PageFactory::registerPage(pages::kAddInventoryBatchView, [](const PageArgs& args) -> QWidget* {
        const QVariant v = args.value(QStringLiteral("businessPrice"));
        if (!v.canConvert<SharedBusinessPrice>()) return nullptr;
        const SharedBusinessPrice listing = v.value<SharedBusinessPrice>();
        // A variant of the right type can still hold a null pointer, and listing->product below
        // would dereference it.
        if (!listing) return nullptr;
        return new AddInventoryBatchView(listing, listing->product);
    });
    PageFactory::registerPage(pages::kSelectBatchesView, [](const PageArgs& args) -> QWidget* {
        const auto listing = args.value(QStringLiteral("businessPrice")).value<SharedBusinessPrice>();
        if (!listing) return nullptr;
        const QString previous = args.value(QStringLiteral("previous")).toString();
        // No previous choice becomes JSON null. With exceptions turned off, malformed text gives a
        // discarded value instead of throwing.
        const auto json = previous.isEmpty() ? nlohmann::ordered_json(nullptr)
                                             : nlohmann::ordered_json::parse(previous.toStdString(), nullptr, false);
        return new SelectBatchesView(listing, args.value(QStringLiteral("quantity")).toInt(), json);
    });
}

}  // namespace app
