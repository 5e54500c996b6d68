#pragma once
// A business's price listing of one product, as the cached listings read it.

#include <nlohmann/json_fwd.hpp>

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
    double price = 0;  // 0 when absent
    std::optional<double> quantity;
    std::shared_ptr<const CurrencyModel> currency;
    std::shared_ptr<const ProductModel> product;

    // Never fails: unreadable fields keep their defaults.
    static BusinessPrice fromJson(const nlohmann::ordered_json& json);
};

}  // namespace app
