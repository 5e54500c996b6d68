/*
 * Converts a listing between its JSON map and the C++ object. fromJson sends each key through one
 * RecordReader that remembers failure and looks at the outcome only at the end, so the caller gets
 * a whole listing or none. toJson is not its exact mirror: nested records are left out, and the
 * unit goes back as plain text, one of the two forms that unitOf accepts.
 */
#include "business_price/business_price.h"

#include "currency/currency_model.h"
#include "images/image_services.h"
#include "products/product_model.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {
namespace business_price_json {

// The unit may come as text or as an object with a name: "Kg" and {"name": "Kg"} both give Kg. A
// value of any other type means no unit and is not a failure.
std::optional<QString> unitOf(RecordReader& r) {
    const Json& v = r.value("unit");
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (!v.is_object()) return std::nullopt;
    RecordReader inner(v);
    auto name = inner.text("name");
    // The inner reader keeps its own error state, so its failure must be handed to the outer
    // reader or fromJson would not see it.
    if (!inner.ok()) r.fail(nestedFailure("unit", inner.error()));
    return name;
}

}  // namespace business_price_json

QString BusinessPrice::productName() const { return product ? product->name : QString(); }

QString BusinessPrice::currencyCode() const { return currency ? currency->code : QString(); }

QString BusinessPrice::thumbnail() const { return product ? product->thumbnail() : QString(); }

std::optional<BusinessPrice> BusinessPrice::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    BusinessPrice b;
    b.id = r.whole("id");
    b.businessId = r.whole("business_id");
    b.productId = r.whole("product_id");
    // The two prices fall back to 0, while the cost price stays optional so that an unknown cost
    // differs from a cost of 0.
    b.price = r.real("price").value_or(0.0);
    b.costPrice = r.real("cost_price");
    b.discountedPrice = r.real("discounted_price").value_or(0.0);
    // Only a photo that is present goes through the link builder, so an absent one stays absent
    // and does not turn into a bare storage address.
    if (auto photo = r.text("photo")) b.photo = ImageServices::getImageStorageLink(*photo);
    b.isDiscounted = r.flag("is_discounted");
    b.isFeaturedByBusiness = r.flag("is_featured_by_business");
    b.currencyId = r.whole("currency_id");
    b.inOrderOf = r.whole("in_order_of");
    b.isActive = r.flag("is_active");
    b.isAdminApproved = r.flag("is_admin_approved");
    b.isAdminRejected = r.flag("is_admin_rejected");
    b.isAdminReviewPending = r.flag("is_admin_review_pending");
    b.quantity = r.real("quantity");
    b.trackInventory = r.flag("track_inventory");
    b.useBatchTracking = r.flag("use_batch_tracking");
    b.reorderLevel = r.real("reorder_level");
    b.storageCoordinate = r.text("storage_coordinate");
    b.product = nestedRecord<ProductModel>(r, "product");
    b.unit = business_price_json::unitOf(r);
    b.currency = nestedRecord<CurrencyModel>(r, "currency");
    // The key is tested first to keep two cases apart: an empty array gives an empty list, a
    // missing key gives no list at all. Categories below follow the same rule.
    if (r.has("bundles")) {
        QList<BundleModel> bundles;
        nestedRecordList<BundleModel>(r, "bundles", bundles);
        b.bundles = std::move(bundles);
    }
    b.durationMinutes = r.whole("duration_minutes");
    if (r.has("categories")) {
        QList<Category> categories;
        nestedRecordList<Category>(r, "categories", categories);
        b.categories = std::move(categories);
    }
    b.customizablePrice = r.flag("customizable_price");
    b.provisionalId = r.text("provisional_id");
    const Json& synced = r.value("is_synced");
    // A missing key, null, the number 0 or the text "false" all count as synced, because none of
    // them is a JSON boolean.
    b.isSynced = !(synced.is_boolean() && !synced.get<bool>());
    b.syncedAt = r.text("synced_at");
    // The reader is checked after the last key, so a new field must be read above this point for
    // its failure to count.
    if (!r.ok()) {
        if (error) {
            *error = r.error();
            // The prefix is added only when the reason does not already start with it, so it never
            // appears twice in a row.
            if (!error->startsWith(QLatin1String("Failed to create BusinessPrice from JSON: ")))
                *error = QStringLiteral("Failed to create BusinessPrice from JSON: ") + *error;
        }
        return std::nullopt;
    }
    return b;
}

// Optional fields assigned through jsonOf leave their key in the map even when they hold nothing;
// cost price, storage coordinate and duration go through putIfSet instead. The map is ordered, so
// the keys keep the order of these lines.
Json BusinessPrice::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["business_id"] = jsonOf(businessId);
    j["product_id"] = jsonOf(productId);
    j["price"] = price;
    putIfSet(j, "cost_price", costPrice);
    j["discounted_price"] = discountedPrice;
    j["photo"] = jsonOf(photo);
    j["is_discounted"] = isDiscounted;
    j["is_featured_by_business"] = isFeaturedByBusiness;
    j["currency_id"] = jsonOf(currencyId);
    j["unit"] = jsonOf(unit);
    j["in_order_of"] = jsonOf(inOrderOf);
    j["is_active"] = isActive;
    j["is_admin_approved"] = isAdminApproved;
    j["is_admin_rejected"] = isAdminRejected;
    j["is_admin_review_pending"] = isAdminReviewPending;
    j["quantity"] = jsonOf(quantity);
    j["track_inventory"] = trackInventory;
    j["use_batch_tracking"] = useBatchTracking;
    j["reorder_level"] = jsonOf(reorderLevel);
    putIfSet(j, "storage_coordinate", storageCoordinate);
    putIfSet(j, "duration_minutes", durationMinutes);
    j["customizable_price"] = customizablePrice;
    j["provisional_id"] = jsonOf(provisionalId);
    j["is_synced"] = isSynced;
    j["synced_at"] = jsonOf(syncedAt);
    return j;
}

}  // namespace app
