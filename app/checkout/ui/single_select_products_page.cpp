/*
 * Sets up the shared listing grid as a selling page: the constructor fills the grid's settings and
 * hands them over once, and from then on taps come back through the onTap closure, which toggles
 * the tapped listing in the cart.
 */
#include "checkout/ui/single_select_products_page.h"

#include "business_price/business_price.h"
#include "business_price/ui/shared/single_business_prices_page.h"
#include "checkout/models/checkout_items.h"
#include "checkout/ui/selling_support.h"
#include "pagination/api_paginate_listeners.h"

#include <QPointer>
#include <QVBoxLayout>

namespace app {

SingleSelectProductsPage::SingleSelectProductsPage(std::optional<int64_t> categoryId, bool grid, int columns, QWidget* parent)
    : QWidget(parent), categoryId_(categoryId), refresh_(new APIPaginateRefreshChangeListener(this)) {
    SingleBusinessPricesPage::Settings s;
    s.refreshNotifier = refresh_;
    QPointer<APIPaginateRefreshChangeListener> refresh(refresh_);
    s.refreshCallback = [refresh] {
        if (refresh) refresh->setRefreshed(true);
    };
    s.categoryId = categoryId;
    s.sellingMode = true;
    s.managementMode = false;
    s.grid = grid;
    s.columns = columns;
    // The closure goes into the grid's settings, so it holds the page through a QPointer, which
    // reads as null once the page is destroyed.
    QPointer<SingleSelectProductsPage> self(this);
    s.onTap = [self](const SingleBusinessPricesPage::Listing& listing) {
        if (!self || !listing || !listing->id) return;
        const QString key = QString::number(*listing->id);
        // The cart is looked up at each tap, not kept from construction, and without one the tap
        // does nothing.
        CheckoutItems* cart = SellingContext::of(self).cart;
        if (!cart) return;
        if (cart->checkProduct(key)) {
            cart->removeByProductId(key);
            return;
        }
        addListingForSale(self, listing, true);
    };
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    grid_ = new SingleBusinessPricesPage(std::move(s), this);
    column->addWidget(grid_);
}

SingleSelectProductsPage::~SingleSelectProductsPage() = default;

void SingleSelectProductsPage::setGrid(bool grid, int columns) { grid_->setGrid(grid, columns); }

}  // namespace app
