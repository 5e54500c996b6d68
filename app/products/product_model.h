#pragma once
// A catalogue product as the back end sends it. Several businesses may list
// one product; each sells it through its own BusinessPrice.

#include "products/allergen.h"
#include "products/dietary_preference.h"
#include "products/nutrient.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app {

class ProductModel {
public:
    ProductModel() = default;
    // A placeholder with a name only: every other field, flags included, absent.
    explicit ProductModel(QString productName) : name(std::move(productName)) {}

    std::optional<int64_t> id;
    QString name;  // empty when not sent
    std::optional<QStringList> photos;  // full links
    std::optional<QString> video;
    std::optional<int64_t> brandId;
    std::optional<int64_t> businessId;
    std::optional<QString> description;
    std::optional<bool> isActive;
    std::optional<bool> isApproved;
    std::optional<QList<Nutrient>> nutrients;
    std::optional<QString> storageInstructions;
    std::optional<double> weight;
    std::optional<QString> slug;
    std::optional<int64_t> calories;
    std::optional<int64_t> inOrderOf;
    std::optional<QStringList> providedPhotos;  // links as uploaded
    std::optional<QString> barcode;
    std::optional<QString> altBarcode;
    std::optional<double> regularUnitPrice;
    std::optional<bool> needsAdminReviewing;
    std::optional<bool> showNutritionalInformation;
    std::optional<bool> visibleToCustomers;
    std::optional<QList<Allergen>> allergens;
    std::optional<QList<DietaryPreference>> dietaryPreferences;
    std::optional<bool> isService;
    std::optional<bool> isProduct;
    std::optional<bool> isSubscription;

    // The first photo, else the first provided photo, else empty.
    QString thumbnail() const;

    // nullopt, with the reason, when a text key holds something else (also
    // inside an allergen or a dietary preference). Flags read are always set.
    static std::optional<ProductModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The 27 keys in the order of the record; absent values as null.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
