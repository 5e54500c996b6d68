/*
 * Reads and writes one parked line as JSON and reduces its quantity to a whole count. Missing
 * values stay empty optionals after fromJson and go out as nulls from toJson, which keeps an
 * absent quantity or price apart from zero; wholeQuantity is where an absent quantity finally gets
 * a number.
 */
#include "checkout/held_receipt_product.h"

#include "business_price/business_price.h"
#include "services_and_utils/support/lenient_json.h"

#include <cmath>

namespace app {

namespace {
nlohmann::ordered_json heldLineOpt(const std::optional<int64_t>& v) { return v ? nlohmann::ordered_json(*v) : nullptr; }
nlohmann::ordered_json heldLineOptD(const std::optional<double>& v) { return v ? nlohmann::ordered_json(*v) : nullptr; }
nlohmann::ordered_json heldLineOptT(const std::optional<QString>& v) {
    return v ? nlohmann::ordered_json(v->toStdString()) : nullptr;
}
}  // namespace

HeldReceiptProduct HeldReceiptProduct::fromJson(const nlohmann::ordered_json& json) {
    HeldReceiptProduct p;
    if (!json.is_object()) return p;
    p.id = lenient::optIntAt(json, "id");
    p.heldReceiptId = lenient::optIntAt(json, "held_receipt_id");
    p.businessPriceId = lenient::optIntAt(json, "business_price_id");
    if (const auto& l = lenient::at(json, "business_price"); l.is_object())
        if (auto listing = BusinessPrice::fromJson(l)) p.businessPrice = std::make_shared<const BusinessPrice>(*listing);
    p.quantity = lenient::optDoubleAt(json, "quantity");
    p.price = lenient::optDoubleAt(json, "price");
    p.bundleId = lenient::optIntAt(json, "bundle_id");
    // Anything but an array leaves batches unset, which toJson writes as null; an empty array is
    // kept as an empty list.
    if (const auto& b = lenient::at(json, "batches"); b.is_array()) p.batches = b;
    p.createdAt = lenient::optTextAt(json, "created_at");
    p.updatedAt = lenient::optTextAt(json, "updated_at");
    return p;
}

nlohmann::ordered_json HeldReceiptProduct::toJson() const {
    nlohmann::ordered_json j;
    j["id"] = heldLineOpt(id);
    j["held_receipt_id"] = heldLineOpt(heldReceiptId);
    j["business_price_id"] = heldLineOpt(businessPriceId);
    j["quantity"] = heldLineOptD(quantity);
    j["price"] = heldLineOptD(price);
    j["batches"] = batches ? *batches : nlohmann::ordered_json(nullptr);
    j["created_at"] = heldLineOptT(createdAt);
    j["updated_at"] = heldLineOptT(updatedAt);
    return j;
}

int HeldReceiptProduct::wholeQuantity() const {
    // NaN and infinity are treated like an absent quantity.
    if (!quantity || !std::isfinite(*quantity)) return 1;
    // Cuts toward zero: 2.9 gives 2, while 0.5 and -3 end as 1. The cap comes before the cast
    // because converting a double beyond int's range is undefined, so 5e12 gives 1000000000.
    const double whole = std::trunc(*quantity);
    return whole < 1 ? 1 : int(std::min(whole, 1e9));
}

}  // namespace app
