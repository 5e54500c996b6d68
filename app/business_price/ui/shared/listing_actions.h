#pragma once
// What the listing card and the grid's tiles do with a listing: sell it,
// receive stock, edit it, delete it, or open its details page. The pages of
// other features open through the page factory.

#include <functional>
#include <memory>

class QWidget;

namespace app {

class BusinessPrice;

class ListingActions {
public:
    using Listing = std::shared_ptr<const BusinessPrice>;
    using Changed = std::function<void()>;

    // The card's Sell: the bundle question first (not for restaurants, only
    // for a listing with bundles; dismissing it sells nothing), then the
    // cart, then the selling screen.
    static void sellWithBundleChoice(QWidget* from, Listing listing);
    // The tile's Sell: one unit without a bundle, then the selling screen.
    static void sell(QWidget* from, Listing listing);
    // `changed` runs when the opened page closes with true.
    static void stockIn(QWidget* from, Listing listing, Changed changed);
    static void edit(QWidget* from, Listing listing, Changed changed);
    static void openDetails(QWidget* from, Listing listing);
    // "Are you sure you want to remove this product?" with "Do It";
    // `confirmed` runs only on that button.
    static void confirmDelete(QWidget* from, std::function<void()> confirmed);
    // The selling screen, with its top bar and order mode off.
    static void openSellingScreen(QWidget* from);
};

}  // namespace app
