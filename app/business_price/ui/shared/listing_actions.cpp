/*
 * Turns a press on a listing into page openings, cart additions or a question, keeping no state
 * between calls. Selling adds the listing to the cart and opens the selling screen from the
 * callback of that step. The page actions pack the listing into PageArgs, have the factory build
 * the page and push it; stock in and edit also listen for the page's result. Callbacks that can
 * outlive the pressed widget hold it through a QPointer and do nothing once it is gone.
 */
#include "business_price/ui/shared/listing_actions.h"

#include "bundles/models/bundle_model.h"
#include "bundles/ui/shared/bundle_selection_bottom_sheet.h"
#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "checkout/ui/shared/add_to_cart.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/custom_dialog_box.h"

#include <QPointer>
#include <QWidget>

namespace app {
namespace listing_actions_pages {

PageArgs withListing(const QString& title, const ListingActions::Listing& listing) {
    PageArgs args;
    args.insert(QStringLiteral("title"), title);
    args.insert(QStringLiteral("businessPrice"), QVariant::fromValue(listing));
    // A null listing still gets its "businessPrice" entry, only without an id. The cast gives
    // QVariant a type it accepts directly on every platform, which int64_t is not where it is a
    // long.
    if (listing && listing->id) args.insert(QStringLiteral("businessPriceId"), qlonglong(*listing->id));
    return args;
}

std::optional<int64_t> productIdOf(const BusinessPrice& l) {
    if (l.productId) return l.productId;
    return std::nullopt;
}

}  // namespace listing_actions_pages

void ListingActions::openSellingScreen(QWidget* from) {
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().sell());
    args.insert(QStringLiteral("showTopBar"), true);
    args.insert(QStringLiteral("orderMode"), false);
    NavigationService::push(from, PageFactory::create(pages::kMakeASaleView, args));
}

void ListingActions::sellWithBundleChoice(QWidget* from, Listing listing) {
    if (!listing) return;
    QPointer<QWidget> self(from);
    // Shared by the path with the bundle question and the one without. It holds its own reference
    // to the listing, and checks the widget first because the answer may come after the widget was
    // destroyed.
    auto addAndOpen = [self, listing](std::shared_ptr<const BundleModel> bundle) {
        if (!self) return;
        const ListingContext ctx = ListingContext::of(self);
        addProductToCart(self, ctx.cart, listing->id ? QString::number(*listing->id) : QString(), listing,
                         std::move(bundle), std::nullopt, [self](bool) {
                             if (self) openSellingScreen(self);
                         });
    };
    if (!ListingContext::of(from).isRestaurant() && listing->hasBundles()) {
        BundleSelectionBottomSheet::show(from, *listing, [addAndOpen](const BundleChoice& choice) {
            // A dismissed question sells nothing.
            if (choice.kind == BundleChoice::Kind::cancelled) return;
            // Copies the chosen bundle to the heap, since the choice is only a reference lent to
            // this callback. A choice without a bundle passes null, the same as selling with no
            // question.
            addAndOpen(choice.bundle ? std::make_shared<const BundleModel>(*choice.bundle) : nullptr);
        });
        // The callback does the adding on this path; falling through would add the listing before
        // the question is answered.
        return;
    }
    addAndOpen(nullptr);
}

// Never asks about bundles, even for a listing that has them.
void ListingActions::sell(QWidget* from, Listing listing) {
    if (!listing) return;
    QPointer<QWidget> self(from);
    addProductToCart(from, ListingContext::of(from).cart, listing->id ? QString::number(*listing->id) : QString(),
                     listing, nullptr, std::nullopt, [self](bool) {
                         if (self) openSellingScreen(self);
                     });
}

void ListingActions::stockIn(QWidget* from, Listing listing, Changed changed) {
    NavigationService::push(from, PageFactory::create(pages::kStockInFlowView,
                                                      listing_actions_pages::withListing(translation().stockIn(), listing)),
                            [changed](const QVariant& result) {
                                // A page closed without a result gives an invalid QVariant, which
                                // reads as false, so nothing is refreshed. An empty `changed` is
                                // allowed.
                                if (result.toBool() && changed) changed();
                            });
}

void ListingActions::edit(QWidget* from, Listing listing, Changed changed) {
    PageArgs args = listing_actions_pages::withListing(translation().edit(), listing);
    // The product id goes along beside the listing's own id, and is left out when the listing
    // carries none.
    if (listing)
        if (auto id = listing_actions_pages::productIdOf(*listing)) args.insert(QStringLiteral("productId"), qlonglong(*id));
    NavigationService::push(from, PageFactory::create(pages::kAddNewProductOrBusinessPriceView, args),
                            [changed](const QVariant& result) {
                                if (result.toBool() && changed) changed();
                            });
}

void ListingActions::openDetails(QWidget* from, Listing listing) {
    PageArgs args = listing_actions_pages::withListing(QStringLiteral("Product Details"), listing);
    if (listing)
        if (auto id = listing_actions_pages::productIdOf(*listing)) args.insert(QStringLiteral("productId"), qlonglong(*id));
    NavigationService::push(from, PageFactory::create(pages::kProductDetailsView, args));
}

// Deletes nothing itself; the removal is whatever the caller puts in `confirmed`.
void ListingActions::confirmDelete(QWidget* from, std::function<void()> confirmed) {
    CustomDialogBoxOptions o;
    o.text = translation().confirmRemoveProduct();
    o.showButton = true;
    o.buttonText = translation().doIt();
    o.onPressed = std::move(confirmed);
    DialogService::showMessage(from, o);
}

}  // namespace app
