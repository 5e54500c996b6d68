#pragma once
// One line of an order: the listing sold, how many, at what price. The
// product and the bundle are kept as the order sent them; only what the
// order screens and receipts read is taken out of them.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class OrderProduct {
public:
    using Json = nlohmann::ordered_json;

    std::optional<int64_t> productId;
    std::optional<int64_t> businessPriceId;
    std::optional<int64_t> quantity;
    std::optional<double> price;
    std::optional<int64_t> orderId;
    std::optional<QString> unit;
    std::optional<double> total;
    // The product object: "product", else the listing's product, else a
    // record holding only the listing's name; null pointer for none.
    std::shared_ptr<const Json> product;
    std::shared_ptr<const Json> bundle;

    static std::optional<OrderProduct> fromJson(const Json& json, QString* error = nullptr);
    Json toJson() const;

    // A product record holding only a name (a receipt built in memory).
    static std::shared_ptr<const Json> productNamed(const QString& name);

    std::optional<QString> productName() const;
    std::optional<QString> productDescription() const;
    bool hasBundle() const { return bool(bundle); }
    std::optional<QString> bundleName() const;
};

}  // namespace app
