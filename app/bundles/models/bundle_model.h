#pragma once
// A pack size of one business's listing (a tray of 30 eggs), sold at its own
// price.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class BundleModel {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessPriceId;
    std::optional<QString> name;
    std::optional<double> quantity;
    std::optional<QString> unit;
    std::optional<double> regularPrice;
    std::optional<double> discountedPrice;

    // The price of one bundle: the discounted price when present (0
    // included), else the regular price, else 0.
    double sellingPrice() const { return discountedPrice ? *discountedPrice : regularPrice.value_or(0.0); }

    // nullopt, with the reason, when "name", "unit", "created_at" or
    // "updated_at" holds something other than text.
    static std::optional<BundleModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
