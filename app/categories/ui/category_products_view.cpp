/*
 * Shows the products of one category and adds picked ones to it, one request at a time. The add
 * button leads through a picker and a confirmation to a run, whose state sits in a shared object
 * handed from callback to callback. Each answer starts the next request, and the step that finds
 * nothing left shows the summary and refreshes the grid. As a run's requests never overlap, its
 * counters and progress text follow the order of the listings.
 */
#include "categories/ui/category_products_view.h"

#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "business_price/ui/shared/single_business_prices_page.h"
#include "categories/category_forms.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/custom_dialog_box.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

// The state of one run, kept alive by the callback of the pending request even when the view is
// gone. next is the index of the listing to send; after each answer it equals added plus failed.
struct CategoryAddRun {
    QList<CategoryProductsView::Listing> listings;
    int next = 0;
    int added = 0;
    int failed = 0;
    QString why;  // the first refusal's words, shown with the summary
};

CategoryProductsView::CategoryProductsView(int64_t categoryId, QWidget* parent) : QWidget(parent), categoryId_(categoryId) {
    setObjectName(QStringLiteral("categoryProductsView"));
    refresh_ = new APIPaginateRefreshChangeListener(this);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("categoryAddProgress"));
    progress_->setStyleSheet(QStringLiteral("background: #E3F2FD; padding: 6px 12px;"));
    // Shown by addNext while listings remain and hidden again when the run ends.
    progress_->hide();
    column->addWidget(progress_);
    SingleBusinessPricesPage::Settings s;
    // The page gets the listener that refresh() raises, and through the callback a way to ask for
    // that same refresh itself.
    s.refreshNotifier = refresh_;
    s.refreshCallback = [this] { refresh(); };
    s.categoryId = categoryId;
    s.managementMode = true;
    s.sellingMode = false;
    s.grid = false;
    s.columns = 3;
    grid_ = new SingleBusinessPricesPage(s, this);
    column->addWidget(grid_, 1);
    if (!ListingContext::of(parent ? parent : this).isDirector()) {
        auto add = new QPushButton(icons::icon(icons::Glyph::Plus, Qt::white, 18), QStringLiteral("Add a product"), this);
        add->setObjectName(QStringLiteral("addProductToCategory"));
        add->setStyleSheet(QStringLiteral("background: #00AD30; color: white; border-radius: 18px; padding: 10px 18px;"));
        connect(add, &QPushButton::clicked, this, [this] { addFoodToCategory(); });
        auto row = new QHBoxLayout;
        row->setContentsMargins(16, 0, 16, 16);
        row->addStretch(1);
        row->addWidget(add);
        column->addLayout(row);
    }
}

void CategoryProductsView::refresh() { refresh_->setRefreshed(true); }

void CategoryProductsView::addFoodToCategory() {
    PageArgs args;
    args.insert(QStringLiteral("title"), QStringLiteral("Add a product"));
    QPointer<CategoryProductsView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kSelectMultipleBusinessPrices, args), [self](const QVariant& r) {
        // Only a list counts as a choice; a picker closed without a result ends here.
        if (!self || r.typeId() != QMetaType::QVariantList) return;
        QList<Listing> picked;
        // Values of another type and null pointers are dropped, so once the empty check has
        // passed, picked.first() can be dereferenced for the confirmation text.
        for (const QVariant& v : r.toList())
            if (v.canConvert<SharedBusinessPrice>())
                if (auto l = v.value<SharedBusinessPrice>()) picked << l;
        if (picked.isEmpty()) return;
        CustomDialogBoxOptions d;
        d.text = CategoryForms::addConfirmText(int(picked.size()), picked.first()->productName());
        d.showButton = true;
        d.buttonText = QStringLiteral("Do it");
        // The selection is copied into the callback because it must outlast this function, and
        // self is tested again since the view can go away while the dialog is open.
        DialogService::showMessage(self, d, [self, picked](const QVariant& answer) {
            if (self && answer.toBool()) self->addListings(picked);
        });
    });
}

// Starts a run with fresh counters and returns after sending the first request. Callers pass at
// least one listing: an empty list would end at once as a success with 0 products.
void CategoryProductsView::addListings(const QList<Listing>& listings) {
    CommunicationServices::showInfoToast(CategoryForms::addingText(int(listings.size())));
    auto run = std::make_shared<CategoryAddRun>();
    run->listings = listings;
    addNext(run);
}

// One step of a run. For three listings it is called four times, with next at 0, 1, 2 and 3, and
// the last call finishes the run.
void CategoryProductsView::addNext(std::shared_ptr<CategoryAddRun> run) {
    const int total = int(run->listings.size());
    if (run->next >= total) {
        progress_->hide();
        QString text = CategoryForms::addSummary(run->added, run->failed);
        if (run->failed > 0 && !run->why.isEmpty()) text += QStringLiteral("\n") + run->why;
        switch (CategoryForms::addOutcome(run->added, run->failed)) {
        case CategoryForms::Outcome::success: CommunicationServices::showSuccessToast(text); break;
        case CategoryForms::Outcome::warning: CommunicationServices::showWarningToast(text); break;
        case CategoryForms::Outcome::error: CommunicationServices::showErrorToast(text); break;
        }
        // Runs whatever the outcome, so products added before or after a failure show up in the
        // grid.
        refresh();
        return;
    }
    // Counts the answered requests, not the one being sent: the first of three reads "0 of 3
    // done".
    progress_->setText(QStringLiteral("Adding products: %1 of %2 done").arg(run->next).arg(total));
    progress_->show();
    const Listing& l = run->listings[run->next];
    nlohmann::ordered_json body{{"category_id", categoryId_}, {"price_id", nullptr}};
    if (l && l->id) body["price_id"] = *l->id;
    QPointer<CategoryProductsView> self(this);
    // A link of records that exist: each listing's under its own key, so a
    // resend after a lost answer links it once.
    ActionKey& key = linkKeys_[l && l->id ? *l->id : 0];
    ActionKey::postLink(this, QStringLiteral("categories/add_this_business_price"), body, key, [self, run](const ApiResponse& r) {
        // Any answer other than created counts as failed, and the run goes on with the next
        // listing instead of stopping.
        if (r.created()) {
            ++run->added;
        } else {
            ++run->failed;
            // The fallback is empty, so a refusal without words leaves the place free for a later
            // one that has some.
            if (run->why.isEmpty()) run->why = r.messageToShow(QString());
        }
        // Must come before addNext, which would otherwise send the same listing again.
        ++run->next;
        // If the view is gone the run stops here: the remaining listings are not sent and no
        // summary appears.
        if (self) self->addNext(run);
    });
}

}  // namespace app
