/*
 * Lets the user pick one listing, from the top bar or from the list below, and closes the page
 * with it as the result. Both places share one callback for the choice and one for reloading,
 * which raises refresh_, the notifier handed to the list. Adding a product ends in the same
 * reload. The button for it floats over the list and is placed by hand on every resize.
 */
#include "business_price/ui/select_business_price.h"

#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "business_price/ui/listing_picker_top.h"
#include "business_price/ui/shared/single_business_prices_page.h"
#include "pagination/api_paginate_listeners.h"
#include "products/ui/shared/product_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/icons.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

SelectBusinessPrice::SelectBusinessPrice(QWidget* parent)
    : QWidget(parent), refresh_(new APIPaginateRefreshChangeListener(this)) {
    setObjectName(QStringLiteral("selectBusinessPrice"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The callbacks are handed to other objects, so they hold a guarded pointer and do nothing
    // once the page is gone.
    QPointer<SelectBusinessPrice> self(this);
    auto choose = [self](std::shared_ptr<const BusinessPrice> listing) {
        // A null listing is ignored and the page stays open.
        if (self && listing) NavigationService::pop(self, QVariant::fromValue(SharedBusinessPrice(listing)));
    };
    auto refresh = [self] {
        if (self) self->refresh_->setRefreshed(true);
    };
    top_ = new ListingPickerTop(choose, refresh, nullptr, this);
    column->addWidget(top_);
    SingleBusinessPricesPage::Settings s;
    s.refreshNotifier = refresh_;
    s.refreshCallback = refresh;
    s.grid = false;
    s.columns = 3;
    s.onTap = choose;
    page_ = new SingleBusinessPricesPage(s, this);
    column->addWidget(page_, 1);
    auto add = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 20), QStringLiteral("Add New Product"), this);
    add->setObjectName(QStringLiteral("pickerAddProduct"));
    add->setProperty("primary", true);
    add->setMinimumHeight(46);
    add->setStyleSheet(QStringLiteral("QPushButton { border-radius: 23px; padding: 0 18px; }"));
    connect(add, &QPushButton::clicked, this, [self, refresh] {
        if (!self) return;
        ProductService().addNewProduct(self, std::nullopt, [refresh](std::optional<bool> saved) {
            // An empty answer counts as not saved, so the list reloads only after true.
            if (saved.value_or(false)) refresh();
        });
    });
    add_ = add;
}

void SelectBusinessPrice::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The hint leaves out the set minimum height: placed by it, the button would hang below the edge.
    const QSize s = add_->sizeHint().expandedTo(add_->minimumSize());
    // The button is in no layout. In a page 400 wide, a button of 160 starts at x = 400 - 160 - 24
    // = 216.
    add_->setGeometry(width() - s.width() - 24, height() - s.height() - 24, s.width(), s.height());
    // Keeps the button above the list, its sibling, which would otherwise be able to cover it.
    add_->raise();
}

}  // namespace app
