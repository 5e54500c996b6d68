/*
 * Reads and writes one entry of a custom receipt group and picks the product name out of the
 * listing kept with it. The listing is read in but not written back by `toJson`.
 */
#include "custom_receipt/models/custom_receipt_business_price.h"

#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<CustomReceiptBusinessPrice> CustomReceiptBusinessPrice::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    CustomReceiptBusinessPrice e;
    e.id = r.whole("id");
    e.customReceiptId = r.whole("custom_receipt_id");
    e.businessPriceId = r.whole("business_price_id");
    // The listing is copied, so the entry does not depend on the parsed answer staying alive;
    // copies of the entry then share that one read-only object.
    if (const Json* listing = r.object("business_price")) e.businessPrice = std::make_shared<const Json>(*listing);
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return e;
}

Json CustomReceiptBusinessPrice::toJson() const {
    Json j = Json::object();
    putIfSet(j, "id", id);
    putIfSet(j, "custom_receipt_id", customReceiptId);
    putIfSet(j, "business_price_id", businessPriceId);
    return j;
}

std::optional<QString> CustomReceiptBusinessPrice::productName() const {
    if (!businessPrice) return std::nullopt;
    const Json& product = lenient::at(*businessPrice, "product");
    // A product that is null or not an object gives no name instead of an error.
    if (!product.is_object()) return std::nullopt;
    return lenient::textAt(product, "name");
}

}  // namespace app
