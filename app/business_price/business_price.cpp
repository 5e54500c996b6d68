#include "business_price/business_price.h"

#include "currency/currency_model.h"
#include "products/product_model.h"
#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

BusinessPrice BusinessPrice::fromJson(const nlohmann::ordered_json& json) {
    BusinessPrice b;
    b.id = lenient::optIntAt(json, "id");
    b.businessId = lenient::optIntAt(json, "business_id");
    b.price = lenient::optDoubleAt(json, "price").value_or(0.0);
    b.quantity = lenient::optDoubleAt(json, "quantity");
    const auto& currency = lenient::at(json, "currency");
    if (currency.is_object())
        if (auto c = CurrencyModel::fromJson(currency)) b.currency = std::make_shared<const CurrencyModel>(*c);
    const auto& product = lenient::at(json, "product");
    if (product.is_object()) b.product = std::make_shared<const ProductModel>(ProductModel::fromJson(product));
    return b;
}

}  // namespace app
