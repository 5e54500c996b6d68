#pragma once
// What the product and price form holds and decides, without its screen:
// filling from a loaded product and listing, the switch rules, the input
// checks at Submit and the one save body that the category page posts.

#include "categories/category.h"
#include "images/image_value.h"
#include "products/allergen.h"
#include "products/dietary_preference.h"
#include "products/nutrient.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class Business;
class BusinessPrice;
class ProductModel;

struct ProductPriceFormState {
    std::optional<int64_t> productId;  // absent: a brand-new product

    QString name, barcode, price, costPrice, discountedPrice, description, video, storageInstructions, weight,
        calories, quantity, reorderLevel, storageLocation;

    QList<ImageValue> photos;  // picked files, or links the product already has
    QList<Nutrient> nutrients;
    QList<Allergen> allergens;
    QList<DietaryPreference> dietaryPreferences;
    QList<Category> selectedCategories;

    std::optional<QString> unit;
    bool isFeatured = false;
    bool isDiscounted = false;
    bool customizablePrice = false;
    bool trackInventory = false;
    bool useBatchTracking = false;

    std::shared_ptr<const ProductModel> product;
    std::shared_ptr<const BusinessPrice> businessPrice;

    bool isNewProduct() const { return !productId; }
};

class ProductPriceForm {
public:
    using Json = nlohmann::ordered_json;

    // Whether the business may change the catalogue product itself.
    static bool canEditProduct(const Business* business, const ProductModel* product, bool isNewProduct);
    // The code the price fields carry: the listing's, else the business's;
    // none (no code shown) when neither has one.
    static QString currencyCode(const Business* business, const BusinessPrice* listing = nullptr);

    // A new product: the barcode given, the unit "Pieces".
    static void startNew(ProductPriceFormState& s, const std::optional<QString>& barcode, bool isProcurement);
    // Copies the loaded product and listing into the fields. A procurement
    // business tracks stock in batches whatever was loaded, also for a
    // product it has not listed yet.
    static void populate(ProductPriceFormState& s, bool isProcurement);

    // The switch rules.
    static void setDiscounted(ProductPriceFormState& s, bool on);
    static void setTrackInventory(ProductPriceFormState& s, bool on);
    static void setBatchTracking(ProductPriceFormState& s, bool on);

    // The first failing input check, else nullopt: its message, and the
    // object name of the field it is about (empty when none). The name is
    // required whenever the product's own part is sent.
    struct Problem {
        QString field;
        QString message;
    };
    static std::optional<Problem> problem(const ProductPriceFormState& s, bool sendsProductPart);
    static std::optional<QString> check(const ProductPriceFormState& s, bool sendsProductPart);

    // The save body: the listing part, then the product part when asked.
    static Json buildBody(const ProductPriceFormState& s, int64_t businessId, bool productPart, bool isRestaurant,
                          const QStringList& photoLinks);

    // The page title: "Create New Product", "Add Price for …", "Edit Product & Price".
    static QString title(const ProductPriceFormState& s);

    // A decimal text ("12", " 2.5 ") read as a number; nullopt otherwise.
    static std::optional<double> readDecimal(const QString& text);
    static std::optional<int64_t> readWhole(const QString& text);
};

}  // namespace app
