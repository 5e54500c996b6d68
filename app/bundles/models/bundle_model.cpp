#include "bundles/models/bundle_model.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<BundleModel> BundleModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    BundleModel b;
    b.id = r.whole("id");
    b.businessPriceId = r.whole("business_price_id");
    b.name = r.text("name");
    b.quantity = r.real("quantity");
    b.unit = r.text("unit");
    b.regularPrice = r.real("regular_price");
    b.discountedPrice = r.real("discounted_price");
    r.text("created_at");  // checked, not kept
    r.text("updated_at");
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create BundleModel from JSON: ") + r.error();
        return std::nullopt;
    }
    return b;
}

Json BundleModel::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["business_price_id"] = jsonOf(businessPriceId);
    j["name"] = jsonOf(name);
    j["quantity"] = jsonOf(quantity);
    j["unit"] = jsonOf(unit);
    j["regular_price"] = jsonOf(regularPrice);
    j["discounted_price"] = jsonOf(discountedPrice);
    return j;
}

}  // namespace app
