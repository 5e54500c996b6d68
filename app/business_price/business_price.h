#pragma once
// A business's listing of one catalogue product: its price, discount and
// cost, selling unit, stock settings, review state, bundles and categories,
// and the keys the local network gives listings a serving till created.
// The local database keeps the server's map and reads it back here.

#include "bundles/models/bundle_model.h"
#include "categories/category.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class CurrencyModel;
class ProductModel;

class BusinessPrice {
public:
    std::optional<int64_t> id;  // absent for an unsaved listing
    std::optional<int64_t> businessId;
    std::optional<int64_t> productId;
    double price = 0;  // 0 when absent or unreadable
    std::optional<double> costPrice;
    double discountedPrice = 0;
    std::optional<QString> photo;  // a full link
    bool isDiscounted = false;
    bool isFeaturedByBusiness = false;
    std::optional<int64_t> currencyId;
    std::optional<int64_t> inOrderOf;
    bool isActive = false;
    bool isAdminApproved = false;
    bool isAdminRejected = false;
    bool isAdminReviewPending = false;
    std::optional<double> quantity;
    bool trackInventory = false;
    bool useBatchTracking = false;
    std::optional<double> reorderLevel;
    std::optional<QString> storageCoordinate;
    std::shared_ptr<const ProductModel> product;
    std::optional<QString> unit;
    std::shared_ptr<const CurrencyModel> currency;
    std::optional<QList<BundleModel>> bundles;  // absent is not empty
    std::optional<int64_t> durationMinutes;
    std::optional<QList<Category>> categories;
    bool customizablePrice = false;
    std::optional<QString> provisionalId;
    bool isSynced = true;  // false only when the server sent the boolean false
    std::optional<QString> syncedAt;

    // The price of one unit: the discounted price while discounted.
    double sellingPrice() const { return isDiscounted ? discountedPrice : price; }
    bool hasBundles() const { return bundles && !bundles->isEmpty(); }
    // The product's name, else empty.
    QString productName() const;
    // The currency's code, else empty.
    QString currencyCode() const;
    // The product's first photo, else its first provided photo, else empty.
    QString thumbnail() const;

    // nullopt, with the reason, when a text key holds something else, a
    // nested record is no object (or a list no list of objects) or a nested
    // reader refuses its value. Numbers and flags never fail.
    static std::optional<BusinessPrice> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // Every field but the product, currency, bundles and categories.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
