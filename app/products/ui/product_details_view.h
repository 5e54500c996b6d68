#pragma once
// One catalogue product as the current business sees it: price and review
// state, stock and batch dashboard, product information, and tabs for the
// listing's orders, batches, stock transfers, bundles and procurement
// documents. Tab bodies are built when first shown.

#include "widgets/listing_context.h"
#include "products/product_details_layout.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class QLabel;

namespace app {

class ProductModel;
class ProductDetailsTab;

class ProductDetailsView : public QWidget {
    Q_OBJECT
public:
    ProductDetailsView(std::optional<int64_t> productId, std::optional<int64_t> businessPriceId, QWidget* parent = nullptr);

    void fetchProduct();
    void fetchBatchDashboard();
    void deleteBusinessPrice();
    void handleAddToCart();
    void launchTransferFlow();
    void showProcurementDocumentOptions();
    void newBundle();
    void edit();

    bool isLoading() const { return loading_; }
    bool hasFailed() const { return failed_; }
    std::shared_ptr<const ProductModel> product() const { return product_; }
    SharedBusinessPrice listing() const { return listing_; }
    const std::optional<nlohmann::ordered_json>& batchDashboard() const { return dashboard_; }
    ProductDetailsLayout layoutNow() const;
    QTabBar* tabBar() const { return tabBar_; }
    // The body of tab `index`, built now when it was not yet.
    QWidget* tabBody(int index);
    bool isTabBuilt(int index) const;
    ProductDetailsTab* detailsTab() const { return details_; }
    QList<QWidget*> floatingButtons() const { return fabs_; }
    std::optional<int64_t> productIdForForms() const;
    // The listing with the page's product when it carries none.
    SharedBusinessPrice combinedBusinessPrice() const;

private:
    void showLoading();
    void showFailure();
    void buildProductView();
    void rebuildDetails();
    QWidget* buildTab(ProductDetailsLayout::Tab tab);
    void onTabChanged(int index);
    void pushForm(const char* page, const QString& title);

    std::optional<int64_t> productId_, businessPriceId_;
    std::shared_ptr<const ProductModel> product_;
    SharedBusinessPrice listing_;
    bool loading_ = true;
    bool failed_ = false;
    QString errorText_;
    std::optional<nlohmann::ordered_json> dashboard_;
    bool dashboardLoading_ = false;
    QString dashboardError_;
    int loadGeneration_ = 0;
    int dashboardGeneration_ = 0;

    QStackedWidget* states_;
    QLabel* errorLabel_ = nullptr;
    QWidget* productView_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* bodies_ = nullptr;
    QList<ProductDetailsLayout::Tab> tabs_;
    QList<bool> built_;
    QWidget* detailsHolder_ = nullptr;
    ProductDetailsTab* details_ = nullptr;
    QList<QWidget*> fabs_;
};

}  // namespace app
