#pragma once
// One price listing in a custom receipt group. The listing itself is kept as
// the back end sent it; the list reads its product's name from it.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class CustomReceiptBusinessPrice {
public:
    using Json = nlohmann::ordered_json;

    std::optional<int64_t> id;
    std::optional<int64_t> customReceiptId;
    std::optional<int64_t> businessPriceId;
    std::shared_ptr<const Json> businessPrice;  // the listing object, or none

    static std::optional<CustomReceiptBusinessPrice> fromJson(const Json& json, QString* error = nullptr);
    // "id", "custom_receipt_id" and "business_price_id", each only when set.
    Json toJson() const;

    // The listing's product name, when the listing carries a product.
    std::optional<QString> productName() const;
};

}  // namespace app
