/*
 * Lays the supplier list page under a title bar and, for anyone but a director, floats an add
 * button over its bottom right corner. The view and the list page share one refresh listener:
 * refresh() sets its flag, and the page hands the same listener to its paginator. The page also
 * gets a callback into refresh(), so a change made in a card or in the empty state takes the same
 * path as a supplier added here.
 */
#include "suppliers/ui/all_suppliers_view.h"

#include "widgets/listing_context.h"
#include "pagination/api_paginate_listeners.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "suppliers/ui/single_suppliers_page.h"
#include "widgets/back_bar.h"
#include "widgets/shared_kit.h"

#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

AllSuppliersView::AllSuppliersView(QWidget* parent) : QWidget(parent), refresh_(new APIPaginateRefreshChangeListener(this)) {
    setObjectName(QStringLiteral("allSuppliersView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar(QStringLiteral("Suppliers"), this));
    QPointer<AllSuppliersView> self(this);
    auto area = new QWidget(this);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // The page copies this callback on into its cards and its empty state, so it holds a guarded
    // pointer that turns null once the view is destroyed.
    page_ = new SingleSuppliersPage(refresh_, [self] {
        if (self) self->refresh();
    }, area);
    grid->addWidget(page_, 0, 0);
    if (!ListingContext::of(this).isDirector()) {
        // Held off the window's edges, over the list's bottom right.
        auto corner = new QWidget(area);
        auto cornerLayout = new QVBoxLayout(corner);
        cornerLayout->setContentsMargins(0, 0, 16, 16);
        auto add = look::filledButton(QStringLiteral("Add Supplier"), icons::Glyph::Plus, look::argb(look::kGreen), corner);
        add->setObjectName(QStringLiteral("addSupplierFab"));
        add->setMinimumHeight(44);
        connect(add, &QPushButton::clicked, this, &AllSuppliersView::addSupplier);
        cornerLayout->addWidget(add);
        // Same grid cell as the list, and created after it, so the button lies on top.
        grid->addWidget(corner, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    column->addWidget(area, 1);
}

void AllSuppliersView::refresh() { refresh_->setRefreshed(true); }

void AllSuppliersView::addSupplier() {
    QPointer<AllSuppliersView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddEditSupplierView,
                                                      {{QStringLiteral("title"), QStringLiteral("Add New Supplier")}}),
                            [self](const QVariant& r) {
                                // An empty result reads as false, so closing the form without one
                                // leaves the list alone.
                                if (self && r.toBool()) self->refresh();
                            });
}

}  // namespace app
