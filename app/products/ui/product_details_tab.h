#pragma once
// The details tab of the product details page: images, name, price, stock,
// the batch dashboard, categories, video, description, storage, allergens,
// dietary preferences and nutrition. Drawn again whenever the page's data
// changes; it keeps no state of its own.

#include "widgets/listing_context.h"
#include "products/product_details_layout.h"
#include "theming/icons.h"

#include <nlohmann/json.hpp>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace app {

class ProductModel;

class ProductDetailsTab : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::shared_ptr<const ProductModel> product;
        SharedBusinessPrice listing;
        ProductDetailsFacts facts;
        bool mayManage = false;
        bool owner = true;
        std::optional<int64_t> productIdForForms;
        QString currencyCode;  // the business's: labels a listing without its own; none: amounts stand without a code
        bool businessShowsNutrition = true;
        std::optional<nlohmann::ordered_json> dashboard;
        bool dashboardLoading = false;
        // Why the batch figures could not be read (shown with Retry).
        QString dashboardError;
        std::function<void()> reloadDashboard;
        std::function<void()> reload, sell, edit, remove, submitPrice;
    };
    explicit ProductDetailsTab(Inputs inputs, QWidget* parent = nullptr);

    // The thumbnail link the video section shows, none without one.
    std::optional<QString> videoThumbnail() const { return videoThumbnail_; }
    void openVideo() const;
    static QStringList imagesOf(const ProductModel& product);

private:
    QWidget* imageGrid();
    QWidget* priceSection();
    QWidget* approvalChip();
    QWidget* inventorySection();
    QWidget* batchDashboardSection();
    QWidget* categoriesSection();
    QWidget* videoSection();
    QWidget* textCard(const QString& title, icons::Glyph glyph, const QString& text);
    QWidget* chipsCard(bool allergens);
    QWidget* nutritionCard();
    void openImages(int index);
    Inputs in_;
    std::optional<QString> videoThumbnail_;
};

}  // namespace app
