/*
 * Loads one product, with its price listing when the answer carries one, and shows one of three
 * stacked pages: a spinner, a failure page with retry, or the product with its tabs and floating
 * buttons. A successful fetch stores the records, builds the product page from the layout that
 * fits them, and then may ask for batch figures, which redraw the first tab alone. Tab bodies are
 * made when first opened. Actions that change data lead back to a new fetch, which rebuilds the
 * whole page. Callbacks hold the page through a QPointer, since an answer or dialog can outlive
 * it.
 */
#include "products/ui/product_details_view.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "business_price/business_price.h"
#include "business_price/services/business_price_service.h"
#include "business_price/ui/shared/listing_actions.h"
#include "currency/currency_model.h"
#include "inventory_batches/ui/shared/inventory_batch_list_tab.h"
#include "language/locale_controller.h"
#include "products/product_model.h"
#include "widgets/details_look.h"
#include "products/ui/product_bundles_tab.h"
#include "products/ui/product_details_tab.h"
#include "products/ui/shared/product_service.h"
#include "products/ui/product_stock_transfers_tab.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/back_bar.h"
#include "widgets/shared_kit.h"
#include "widgets/circular_spinner.h"
#include "services_and_utils/ui/custom_dialog_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace app {

namespace product_details_view_cpp {
// Equal stretches above and below keep the group in the middle at any height. The returned widget
// becomes the parent of the items, so the caller passes them unparented and must not delete them.
QWidget* centred(const QList<QWidget*>& items) {
    auto w = new QWidget;
    auto column = new QVBoxLayout(w);
    column->addStretch(1);
    for (QWidget* item : items) {
        item->setParent(w);
        column->addWidget(item, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return w;
}
struct DocumentOption {
    const char* title;
    unsigned color;
    const char* page;
};
// The position is the contract: a row of the document sheet closes with its index here, and that
// index picks the page and title to open. Reordering is harmless as long as both sides keep
// reading this one table.
const DocumentOption kDocuments[] = {
    {"Receive Stock (New GRN)", look::kTeal, pages::kGrnFormView},
    {"Purchase Order", look::kGreen, pages::kPurchaseOrderFormView},
    {"RFQ", look::kOrange, pages::kRfqFormView},
    {"Quotation", look::kBlue, pages::kQuotationFormView},
    {"Invoice", look::kOk, pages::kProcurementInvoiceFormView},
    {"Sales Order", look::kPurple, pages::kSalesOrderFormView},
};
}  // namespace product_details_view_cpp

// Builds the two fixed pages and starts the first load. The order of addWidget calls matters: the
// spinner page takes index 0 and the failure page index 1, and showLoading and showFailure select
// them by those numbers. The product page is added behind them later, so it never shifts them.
ProductDetailsView::ProductDetailsView(std::optional<int64_t> productId, std::optional<int64_t> businessPriceId,
                                       QWidget* parent)
    : QWidget(parent), productId_(productId), businessPriceId_(businessPriceId) {
    using namespace product_details_view_cpp;
    setObjectName(QStringLiteral("productDetailsView"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    states_ = new QStackedWidget(this);
    column->addWidget(states_);

    auto loadingText = look::text(translation().loading() + QStringLiteral("..."));
    auto loadingPage = centred({new CircularSpinner(36, 3, look::argb(look::kGreen)), loadingText});
    loadingPage->setObjectName(QStringLiteral("productLoading"));
    states_->addWidget(loadingPage);

    auto failure = new QWidget;
    failure->setObjectName(QStringLiteral("productFailure"));
    auto failureColumn = new QVBoxLayout(failure);
    failureColumn->setContentsMargins(0, 0, 0, 0);
    BackBar::Options bar;
    bar.title = QStringLiteral("Product Not Found");
    bar.showNotifications = true;
    failureColumn->addWidget(new BackBar(bar, failure));
    errorLabel_ = look::text(QString(), 11, 400, look::argb(look::kTextGrey));
    errorLabel_->setObjectName(QStringLiteral("productErrorText"));
    errorLabel_->setAlignment(Qt::AlignCenter);
    auto retry = look::filledButton(translation().tryAgain(), icons::Glyph::Refresh, look::argb(look::kGreen));
    retry->setObjectName(QStringLiteral("productTryAgain"));
    connect(retry, &QPushButton::clicked, this, &ProductDetailsView::fetchProduct);
    failureColumn->addWidget(centred({look::iconLabel(icons::Glyph::ErrorCircle, look::argb(look::kRed), 72),
                                      look::text(translation().unableToLoadProduct(), 15, 700), errorLabel_, retry}),
                             1);
    states_->addWidget(failure);
    // Comes last because it switches states_ to the spinner page at once, and a failed answer
    // writes to errorLabel_, so both must exist by now.
    fetchProduct();
}

// A product page from an earlier load stays in the stack, hidden, until buildProductView replaces
// it.
void ProductDetailsView::showLoading() {
    loading_ = true;
    states_->setCurrentIndex(0);
}

// The fallback text covers a load that failed without giving a reason, for instance when the
// parser returns no product and leaves its message empty.
void ProductDetailsView::showFailure() {
    errorLabel_->setText(errorText_.isEmpty() ? QStringLiteral("Product not found") : errorText_);
    states_->setCurrentIndex(1);
}

// Asks for the product and replaces the page with the outcome. It serves as first load, retry, and
// refresh after an edit, sale-side form or stock change, so it must cope with being called while
// an earlier request is still running.
void ProductDetailsView::fetchProduct() {
    showLoading();
    failed_ = false;
    Json body = Json::object();
    body["business_id"] = jsonOf(ListingContext::of(this).businessId());
    // The product id wins when both ids were given. The listing id is sent just when there is no
    // product id.
    if (productId_) body["product_id"] = *productId_;
    else if (businessPriceId_) body["business_price_id"] = *businessPriceId_;
    // Each request remembers its number, and an answer whose number is no longer current is
    // dropped. If requests 4 and 5 are both running, the answer to 4 finds 5 in loadGeneration_
    // and returns, so a slow old answer can't overwrite a newer one.
    const int generation = ++loadGeneration_;
    QPointer<ProductDetailsView> self(this);
    ApiService(this).post(QStringLiteral("products/product"), body, [self, generation](const ApiResponse& r) {
        if (!self || generation != self->loadGeneration_) return;
        self->loading_ = false;
        if (!r.succeeded() || !r.hasData()) {
            self->failed_ = true;
            self->errorText_ = r.messageToShow(QStringLiteral("Failed to load product"));
            self->showFailure();
            return;
        }
        const Json& data = r.data();
        // Doubles as the error flag for the steps below: once it holds text, later parsing is
        // skipped and the load counts as failed.
        QString why;
        if (!data.is_object()) why = QStringLiteral("The product answer is not an object");
        std::optional<ProductModel> product;
        if (why.isEmpty()) {
            // Accepts two shapes: the product under its own "product" key, or the answer object
            // being the product itself.
            const Json& p = data.contains("product") && data["product"].is_object() ? data["product"] : data;
            product = ProductModel::fromJson(p, &why);
        }
        std::optional<BusinessPrice> listing;
        // A missing or null price is fine and means an unlisted product. A price that is present
        // but can't be read fails the whole load, even if the product was read well.
        if (why.isEmpty() && data.contains("business_price") && !data["business_price"].is_null()) {
            listing = BusinessPrice::fromJson(data["business_price"], &why);
        }
        if (!why.isEmpty() || !product) {
            self->failed_ = true;
            self->errorText_ = why;
            self->showFailure();
            return;
        }
        // Stored as a shared constant object, so a details tab still waiting to be deleted keeps
        // its own product alive while this pointer moves on to the new one.
        self->product_ = std::make_shared<const ProductModel>(std::move(*product));
        if (listing) self->listing_ = std::make_shared<const BusinessPrice>(std::move(*listing));
        self->buildProductView();
        const ProductDetailsLayout layout = self->layoutNow();
        // Runs after the page is built, because it redraws the details tab to show the loading
        // state and needs that tab's holder in place. Listings without batch tracking still get
        // the figures when the layout is a procurement one.
        if (self->listing_ && (self->listing_->useBatchTracking || layout.isProcurement())) self->fetchBatchDashboard();
    });
}

// Reads the batch figures for the listing and redraws the details tab twice: once now, with the
// loading flag set, and once when the answer arrives. Without a listing id there is nothing to ask
// for and the state is left alone.
void ProductDetailsView::fetchBatchDashboard() {
    if (!listing_ || !listing_->id) return;
    dashboardLoading_ = true;
    rebuildDetails();
    // Counted apart from loadGeneration_, so retrying the figures doesn't discard a product load
    // that is still running.
    const int generation = ++dashboardGeneration_;
    QPointer<ProductDetailsView> self(this);
    ApiService(this).get(QStringLiteral("inventory_batches/dashboard?business_price_id=") + QString::number(*listing_->id),
                         [self, generation](const ApiResponse& r) {
                             if (!self || generation != self->dashboardGeneration_) return;
                             self->dashboardLoading_ = false;
                             const AnswerReader answer = AnswerReader::record(r);
                             self->dashboardError_ = answer.errorText();
                             // A failed answer leaves earlier figures in place. rebuildDetails
                             // then passes those on and blanks the error, so the error text
                             // reaches the tab only when there are no figures at all.
                             if (answer.ok()) self->dashboard_ = answer.value();
                             self->rebuildDetails();
                         });
}

// Works out the layout afresh from the current listing, business type and rights instead of
// storing it. Without a listing the inventory facts are false. rebuildDetails gathers the same
// facts for the details tab, so a change to one must be made in the other too.
ProductDetailsLayout ProductDetailsView::layoutNow() const {
    const ListingContext ctx = ListingContext::of(this);
    const PermissionChecker rights = ctx.rights();
    ProductDetailsFacts f;
    f.listed = listing_ != nullptr;
    f.trackInventory = listing_ && listing_->trackInventory;
    f.useBatchTracking = listing_ && listing_->useBatchTracking;
    f.businessTypeSlug = ctx.businessTypeSlug();
    f.canViewOrderHistory = rights.hasPermission(QStringLiteral("can_view_order_history"));
    f.isDirector = rights.isDirector();
    return ProductDetailsLayout(f);
}

// The id the page was opened with comes first, then the loaded product's own. It is empty while a
// page opened by listing id has not loaded yet, so callers leave the argument out in that case.
std::optional<int64_t> ProductDetailsView::productIdForForms() const {
    if (productId_) return productId_;
    return product_ ? product_->id : std::nullopt;
}

// Gives the listing with its product filled in, for flows that need both. The stored listing is
// shared and constant, so the product goes into a copy. Returns null without a listing, and the
// stored object itself when it already has a product or none is loaded.
SharedBusinessPrice ProductDetailsView::combinedBusinessPrice() const {
    if (!listing_ || listing_->product || !product_) return listing_;
    auto copy = std::make_shared<BusinessPrice>(*listing_);
    copy->product = product_;
    return copy;
}

// Throws away the old product page and builds a new one for the data just loaded. product_ must be
// set, as its name goes into the top bar. Since all tabs start unbuilt again, a refresh also
// brings the user back to the first tab.
void ProductDetailsView::buildProductView() {
    if (productView_) {
        states_->removeWidget(productView_);
        productView_->deleteLater();
    }
    // These point into the page now queued for deletion. If details_ kept its value,
    // rebuildDetails would try to take the old widget out of the new holder's layout; the null
    // bodies_ makes the tab methods return early until the new stack exists.
    details_ = nullptr;
    fabs_.clear();
    tabBar_ = nullptr;
    bodies_ = nullptr;
    const ProductDetailsLayout layout = layoutNow();
    tabs_ = layout.tabs();
    built_ = QList<bool>(tabs_.size(), false);

    productView_ = new QWidget;
    productView_->setObjectName(QStringLiteral("productView"));
    auto column = new QVBoxLayout(productView_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar(product_->name, productView_));

    auto area = new QWidget(productView_);
    auto grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    bodies_ = new QStackedWidget(area);
    // One empty holder per tab keeps a single index valid across tabs_, built_, bodies_ and the
    // tab bar, even though the contents come later.
    for (int i = 0; i < tabs_.size(); ++i) {
        auto holder = new QWidget(bodies_);
        auto l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        bodies_->addWidget(holder);
    }
    // Index 0 is taken to be the details tab here, in tabBody and in rebuildDetails, so the layout
    // has to list it first. Anywhere else it would stay empty, because buildTab returns null for
    // it.
    detailsHolder_ = bodies_->widget(0);
    if (layout.hasTabs()) {
        tabBar_ = new QTabBar(productView_);
        tabBar_->setObjectName(QStringLiteral("productTabs"));
        tabBar_->setExpanding(false);
        tabBar_->setUsesScrollButtons(true);
        tabBar_->setDrawBase(true);
        for (ProductDetailsLayout::Tab t : tabs_) tabBar_->addTab(ProductDetailsLayout::title(t));
        // Connected after the tabs are added, because QTabBar emits currentChanged when its first
        // tab goes in. The call at the end of this method opens that tab instead, and does so for
        // layouts without a tab bar as well.
        connect(tabBar_, &QTabBar::currentChanged, this, &ProductDetailsView::onTabChanged);
        column->addWidget(tabBar_);
    }
    grid->addWidget(bodies_, 0, 0);

    // The floating buttons stand over the bottom right of the tab bodies.
    const QList<ProductDetailsLayout::Fab> fabs = layout.fabs();
    if (!fabs.isEmpty()) {
        auto fabColumn = new QWidget(area);
        fabColumn->setObjectName(QStringLiteral("productFabs"));
        auto l = new QVBoxLayout(fabColumn);
        l->setContentsMargins(0, 0, 16, 16);
        l->setSpacing(8);
        for (ProductDetailsLayout::Fab f : fabs) {
            // Defaults that a case overrides where it differs: a new document keeps the green
            // plus, selling changes just the glyph, bundles just the colour, and stock in changes
            // both.
            icons::Glyph glyph = icons::Glyph::Plus;
            unsigned color = look::kGreen;
            std::function<void()> action;
            switch (f) {
            case ProductDetailsLayout::Fab::newDocument: action = [this] { showProcurementDocumentOptions(); }; break;
            case ProductDetailsLayout::Fab::sell:
                glyph = icons::Glyph::Cart;
                action = [this] { handleAddToCart(); };
                break;
            case ProductDetailsLayout::Fab::stockIn:
                glyph = icons::Glyph::ArrowDown;
                color = look::kTeal;
                action = [this] { launchTransferFlow(); };
                break;
            case ProductDetailsLayout::Fab::bundles:
                color = look::kPurple;
                action = [this] { newBundle(); };
                break;
            }
            auto b = look::filledButton(ProductDetailsLayout::label(f), glyph, look::argb(color), fabColumn);
            b->setObjectName(QStringLiteral("fab_") + ProductDetailsLayout::label(f));
            b->setMinimumHeight(44);
            connect(b, &QPushButton::clicked, this, action);
            l->addWidget(b, 0, Qt::AlignRight);
            fabs_ << b;
        }
        // Shares the grid cell of the tab bodies, which makes the buttons overlay them. They lie
        // on top because fabColumn was created after bodies_, and the alignment keeps the column
        // at its own size, so the rest of the body still receives clicks.
        grid->addWidget(fabColumn, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    column->addWidget(area, 1);
    states_->addWidget(productView_);
    states_->setCurrentWidget(productView_);
    onTabChanged(0);
}

// Fills the body before showing it, so the user doesn't see an empty holder first. An index
// outside tabs_, such as the -1 of an empty tab bar, is ignored.
void ProductDetailsView::onTabChanged(int index) {
    if (!bodies_ || index < 0 || index >= tabs_.size()) return;
    tabBody(index);
    bodies_->setCurrentIndex(index);
}

bool ProductDetailsView::isTabBuilt(int index) const { return index >= 0 && index < built_.size() && built_[index]; }

// Returns the holder for a tab, creating its content on the first request. Later requests give
// back the same holder with its content and state untouched. A tab whose content could not be
// created is not tried again until the page is rebuilt.
QWidget* ProductDetailsView::tabBody(int index) {
    if (!bodies_ || index < 0 || index >= tabs_.size()) return nullptr;
    QWidget* holder = bodies_->widget(index);
    if (!built_[index]) {
        // Must be set before the call below, because rebuildDetails does nothing while built_[0]
        // is false.
        built_[index] = true;
        if (index == 0) rebuildDetails();
        else if (QWidget* body = buildTab(tabs_[index])) {
            body->setParent(holder);
            holder->layout()->addWidget(body);
        }
    }
    return holder;
}

// Creates the content of every tab but details, which rebuildDetails draws since it has to be
// redrawn as figures arrive. The procurement lists share one set of arguments and differ in page
// name and title.
QWidget* ProductDetailsView::buildTab(ProductDetailsLayout::Tab tab) {
    using Tab = ProductDetailsLayout::Tab;
    // Becomes 0 when there is no listing or it has no id, so the procurement lists always receive
    // a number.
    const qlonglong listingId = listing_ && listing_->id ? qlonglong(*listing_->id) : 0;
    auto procurementList = [&](const char* page) {
        PageArgs args;
        args.insert(QStringLiteral("title"), ProductDetailsLayout::title(tab));
        args.insert(QStringLiteral("businessPriceId"), listingId);
        args.insert(QStringLiteral("embedded"), true);
        return PageFactory::create(QLatin1String(page), args);
    };
    switch (tab) {
    case Tab::details: return nullptr;
    case Tab::orders: {
        PageArgs args;
        args.insert(QStringLiteral("title"), translation().orders());
        args.insert(QStringLiteral("status"), QStringLiteral("all"));
        if (const auto id = productIdForForms()) args.insert(QStringLiteral("productId"), qlonglong(*id));
        return PageFactory::create(pages::kSingleOrdersListPage, args);
    }
    case Tab::batches: return new InventoryBatchListTab(listing_);
    case Tab::stockIn: return new ProductStockTransfersTab(listing_, product_, true);
    case Tab::stockOut: return new ProductStockTransfersTab(listing_, product_, false);
    case Tab::bundles: return new ProductBundlesTab(listing_);
    case Tab::grns: return procurementList(pages::kGrnsListView);
    case Tab::pos: return procurementList(pages::kPurchaseOrdersListView);
    case Tab::quotations: return procurementList(pages::kQuotationsListView);
    case Tab::rfqs: return procurementList(pages::kRfqsListView);
    }
    return nullptr;
}

// Replaces the details tab with a new one made from the current state; the tab gets a snapshot, so
// any change to product, listing or figures needs another call. It returns quietly before the
// first tab has been opened or a product loaded, which lets late answers call it freely.
void ProductDetailsView::rebuildDetails() {
    if (!detailsHolder_ || built_.isEmpty() || !built_[0] || !product_) return;
    const ListingContext ctx = ListingContext::of(this);
    const PermissionChecker rights = ctx.rights();
    const auto business = ctx.business();
    ProductDetailsTab::Inputs in;
    in.product = product_;
    in.listing = listing_;
    // Filled by position, so the values must stay in the order in which ProductDetailsFacts
    // declares its fields.
    in.facts = {listing_ != nullptr,
                listing_ && listing_->trackInventory,
                listing_ && listing_->useBatchTracking,
                ctx.businessTypeSlug(),
                rights.hasPermission(QStringLiteral("can_view_order_history")),
                rights.isDirector()};
    in.mayManage = rights.hasPermission(QStringLiteral("can_manage_products_and_services"));
    // A product without a business counts as the user's own. With a product of business 7, the
    // result is true in business 7 and false in business 9.
    in.owner = !product_->businessId || product_->businessId == ctx.businessId();
    in.productIdForForms = productIdForForms();
    in.currencyCode = MoneyText::currencyOf(business);
    // Nutrition is hidden only by an explicit false: no business, or a business with the setting
    // unset, still shows it.
    in.businessShowsNutrition = !business || business->showNutritionalInformation != std::optional<bool>(false);
    in.dashboard = dashboard_;
    in.dashboardLoading = dashboardLoading_;
    in.dashboardError = dashboard_ ? QString() : dashboardError_;
    QPointer<ProductDetailsView> self(this);
    in.reload = [self] { if (self) self->fetchProduct(); };
    in.reloadDashboard = [self] { if (self) self->fetchBatchDashboard(); };
    in.sell = [self] { if (self) self->handleAddToCart(); };
    in.edit = [self] { if (self) self->edit(); };
    in.remove = [self] { if (self) self->deleteBusinessPrice(); };
    // Reloads when the service reports true. An empty answer is treated like false and leaves the
    // page as it is.
    in.submitPrice = [self] {
        if (!self) return;
        ProductService().addNewProduct(self, self->productIdForForms(), [self](std::optional<bool> done) {
            if (self && done.value_or(false)) self->fetchProduct();
        });
    };
    if (details_) {
        detailsHolder_->layout()->removeWidget(details_);
        // Deferred on purpose: a click inside this tab can lead here directly, by way of
        // reloadDashboard and fetchBatchDashboard, and deleting the tab at once would destroy it
        // while its own handler is still running.
        details_->deleteLater();
    }
    details_ = new ProductDetailsTab(in, detailsHolder_);
    detailsHolder_->layout()->addWidget(details_);
}

void ProductDetailsView::handleAddToCart() {
    if (!listing_) return;
    ListingActions::sell(this, combinedBusinessPrice());
}

void ProductDetailsView::launchTransferFlow() {
    if (!listing_) return;
    QPointer<ProductDetailsView> self(this);
    // Stock changes can alter the listing as well as the batch figures, so the whole product is
    // fetched again, not just the details tab redrawn.
    ListingActions::stockIn(this, combinedBusinessPrice(), [self] { if (self) self->fetchProduct(); });
}

// Opens the form with whatever is known: without a listing it gets the product id alone. The page
// reloads when the form closes with a true result, so backing out costs no request.
void ProductDetailsView::edit() {
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().edit());
    if (const auto id = productIdForForms()) args.insert(QStringLiteral("productId"), qlonglong(*id));
    if (listing_) {
        args.insert(QStringLiteral("businessPrice"), QVariant::fromValue(listing_));
        if (listing_->id) args.insert(QStringLiteral("businessPriceId"), qlonglong(*listing_->id));
    }
    QPointer<ProductDetailsView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddNewProductOrBusinessPriceView, args),
                            [self](const QVariant& r) {
                                if (self && r.toBool()) self->fetchProduct();
                            });
}

// Requires a listing that already has an id, because that id is what the bundle form is given to
// work with.
void ProductDetailsView::newBundle() {
    if (!listing_ || !listing_->id) return;
    PageArgs args;
    args.insert(QStringLiteral("title"), translation().addBundle());
    args.insert(QStringLiteral("businessPriceId"), qlonglong(*listing_->id));
    QPointer<ProductDetailsView> self(this);
    NavigationService::push(this, PageFactory::create(pages::kAddEditBundleView, args), [self](const QVariant& r) {
        if (self && r.toBool()) self->rebuildDetails();
    });
}

// Opens one of the document forms with the listing and its product together, and reloads if the
// form closes with a true result.
void ProductDetailsView::pushForm(const char* page, const QString& title) {
    PageArgs args;
    args.insert(QStringLiteral("title"), title);
    const SharedBusinessPrice listing = combinedBusinessPrice();
    args.insert(QStringLiteral("businessPrice"), QVariant::fromValue(listing));
    if (listing && listing->id) args.insert(QStringLiteral("businessPriceId"), qlonglong(*listing->id));
    QPointer<ProductDetailsView> self(this);
    NavigationService::push(this, PageFactory::create(QLatin1String(page), args), [self](const QVariant& r) {
        if (self && r.toBool()) self->fetchProduct();
    });
}

// Offers the document kinds in a sheet and opens the form for the chosen one. The sheet returns a
// row number and the form is pushed from the page, so the form doesn't depend on the sheet that is
// closing.
void ProductDetailsView::showProcurementDocumentOptions() {
    using namespace product_details_view_cpp;
    if (!listing_) return;
    auto sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("documentSheet"));
    auto column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 12, 16, 16);
    column->addWidget(look::text(QStringLiteral("Create New Document"), 14, 700, QColor(), sheet));
    auto rule = new QFrame(sheet);
    // A light drawn line: a frame shape under a styled card paints black.
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    column->addWidget(rule);
    for (int i = 0; i < int(std::size(kDocuments)); ++i) {
        const DocumentOption& d = kDocuments[i];
        auto row = new QPushButton(icons::icon(icons::Glyph::Document, look::argb(d.color), 22), QString::fromLatin1(d.title), sheet);
        row->setObjectName(QStringLiteral("documentOption%1").arg(i));
        row->setFlat(true);
        row->setMinimumHeight(44);
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 8px; font-weight: 600;"));
        // Closes the sheet with the row's index as its result. Choosing "RFQ" returns 2, and
        // kDocuments[2] then gives the form page and its title.
        connect(row, &QPushButton::clicked, sheet, [sheet, i] { NavigationService::pop(sheet, i); });
        column->addWidget(row);
    }
    QPointer<ProductDetailsView> self(this);
    UIServices::showFittedSheet(sheet, this, [self](const QVariant& r) {
        // An invalid result means no row was chosen. The check is needed because toInt() on an
        // invalid QVariant gives 0, which would open the first form, "Receive Stock (New GRN)".
        if (!self || !r.isValid()) return;
        const int i = r.toInt();
        if (i < 0 || i >= int(std::size(kDocuments))) return;
        self->pushForm(kDocuments[i].page, QString::fromLatin1(kDocuments[i].title));
    });
}

// Asks first, then deletes the price and leaves the page, since what it showed is gone. On failure
// the page stays open with an error toast. The listing is checked after the answer, not before the
// question, because the page can change while the dialog is open.
void ProductDetailsView::deleteBusinessPrice() {
    CustomDialogBoxOptions o;
    o.text = QStringLiteral("Are you sure you want to delete this price?");
    o.showButton = true;
    o.buttonText = QStringLiteral("Delete");
    QPointer<ProductDetailsView> self(this);
    DialogService::showMessage(this, o, [self](const QVariant& answer) {
        if (!self || !answer.toBool() || !self->listing_) return;
        CommunicationServices::showInfoToast(QStringLiteral("Deleting price..."));
        BusinessPriceService::deletePriceAnswered(
            self, self->listing_->id, ListingContext::of(self).businessId(), [self](const ApiResponse& r) {
                // Closed before the result is looked at, so the progress toast goes away on
                // success and failure alike. The text repeats the one it was shown with, so keep
                // the two the same.
                CommunicationServices::closeToast(ToastKind::Info, QStringLiteral("Deleting price..."));
                if (!r.deleted()) {
                    CommunicationServices::showErrorToast(QStringLiteral("Failed to delete price: ") +
                                                          r.messageToShow(QStringLiteral("Unknown error")));
                    return;
                }
                CommunicationServices::showSuccessToast(QStringLiteral("Price deleted successfully"));
                // The toasts above don't need the page, so the outcome is reported even if the
                // user has left it; only closing the page depends on it still existing.
                if (self) NavigationService::pop(self);
            });
    });
}

}  // namespace app
