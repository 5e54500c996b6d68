/*
 * Converts counted items, offline products and upload answers between JSON and objects. Each
 * record parser follows one path: refuse anything that is not an object, read the fields through
 * one RecordReader, then check that reader once and return either the whole record or nullopt with
 * a reason. Items have two written forms, a full one and a smaller one for uploading. Photos and
 * dates go through shared helpers, so items and products treat them alike.
 */
#include "stock_take/stock_take_item_model.h"

#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "products/product_model.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace stocktake {

// Photos may come as an array or as a string. The string "[\"a.jpg\",\"b.jpg\"]" is decoded to two
// entries, while "a.jpg" is not valid JSON and becomes a list of one. Null, other types and
// strings that decode to something other than an array, such as "12", give nullopt.
std::optional<QStringList> readPhotos(const Json& v) {
    auto fromList = [](const Json& list) {
        QStringList out;
        for (const auto& e : list) out << textForm(e);
        return out;
    };
    if (v.is_array()) return fromList(v);
    if (!v.is_string()) return std::nullopt;
    const std::string& text = v.get_ref<const std::string&>();
    // The last argument turns exceptions off: bad JSON yields a discarded value, which the next
    // line relies on to recognise a plain photo string.
    const Json decoded = Json::parse(text, nullptr, false);
    if (decoded.is_discarded()) return QStringList{QString::fromStdString(text)};
    if (decoded.is_array()) return fromList(decoded);
    return std::nullopt;
}

// A missing status becomes "failed", so a count is not taken as stored unless the answer says so.
// A missing sync_id becomes an empty string, which matches no count by itself.
std::optional<SyncItemResult> SyncItemResult::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create SyncItemResult from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    SyncItemResult s;
    s.syncId = r.text("sync_id").value_or(QString());
    s.status = r.text("status").value_or(QStringLiteral("failed"));
    s.serverId = r.whole("server_id");
    s.error = r.text("error");
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create SyncItemResult from JSON: ") + r.error();
        return std::nullopt;
    }
    return s;
}

// Fills only the two counts and the item answers. alreadyHeldCount and waitingCount stay 0 here,
// because they are not read from the answer.
std::optional<SyncResult> SyncResult::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create SyncResult from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    SyncResult s;
    s.syncedCount = r.whole("synced_count").value_or(0);
    s.failedCount = r.whole("failed_count").value_or(0);
    nestedRecordList<SyncItemResult>(r, "items", s.items);
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create SyncResult from JSON: ") + r.error();
        return std::nullopt;
    }
    // Set only after the whole answer was read, so an unreadable one never yields a result marked
    // as reached.
    s.reached = true;
    return s;
}

}  // namespace stocktake

namespace stock_take_item_model_cpp {

// An absent record gives a null pointer without reaching nestedRecord, so optional relations can
// be missing from the JSON. Callers must test the pointer before use.
template <typename T>
std::shared_ptr<const T> nested(RecordReader& r, const char* key) {
    if (stocktake::isAbsentObject(r.value(key))) return nullptr;
    return nestedRecord<T>(r, key);
}

// An unset date is written as an explicit null, so the key stays in the output.
Json dateJson(const std::optional<QDateTime>& d) { return d ? jsonOf(isoText(*d)) : Json(nullptr); }

// Keeps "no value" apart from "no photos": an unset list becomes null, an empty one becomes [].
Json photosJson(const std::optional<QStringList>& photos) {
    if (!photos) return nullptr;
    Json list = Json::array();
    for (const auto& p : *photos) list.push_back(p.toStdString());
    return list;
}

}  // namespace stock_take_item_model_cpp

// Negative when fewer were counted than the snapshot holds: 7 counted against 10 at an observed
// price of 2.5 gives -3 * 2.5 = -7.5. An observed price of 0 is still used; the listing's price
// steps in only when none was observed, and with neither the value is 0.
double StockTakeItem::varianceValue() const {
    const double unit = observedPrice ? *observedPrice : (businessPrice ? businessPrice->price : 0.0);
    return variance() * unit;
}

// Returns a complete item or nothing. Most fields are optional and stay unset when absent, so a
// caller has to allow for missing quantities and ids.
std::optional<StockTakeItem> StockTakeItem::fromJson(const Json& json, QString* error) {
    using namespace stock_take_item_model_cpp;
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeItem from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    StockTakeItem i;
    i.id = r.whole("id");
    i.stockTakeId = r.whole("stock_take_id");
    i.businessPriceId = r.whole("business_price_id");
    i.countedById = r.whole("counted_by_id");
    i.countedQuantity = r.real("counted_quantity");
    i.snapshotQuantity = r.real("snapshot_quantity");
    i.observedPrice = r.real("observed_price");
    i.observedCostPrice = r.real("observed_cost_price");
    i.notes = r.text("notes");
    // The text may sit under either key; "location" is looked at only when the reader does not
    // have "location_description".
    i.locationDescription = r.has("location_description") ? r.text("location_description") : r.text("location");
    i.photos = stocktake::readPhotos(r.value("photos"));
    i.barcodeScanned = r.text("barcode_scanned");
    i.countedAt = stocktake::readDate(r.value("counted_at"));
    i.syncId = r.text("sync_id");
    const Json& flag = r.value("is_new_product");
    // True, the integer 1 and the string "1" mean new; anything else, including a missing flag,
    // means an existing product.
    i.isNewProduct = (flag.is_boolean() && flag.get<bool>()) || (flag.is_number_integer() && flag.get<int64_t>() == 1) ||
                     (flag.is_string() && flag.get_ref<const std::string&>() == "1");
    i.newProductName = r.text("new_product_name");
    i.newProductBarcode = r.text("new_product_barcode");
    i.businessPrice = nested<BusinessPrice>(r, "business_price");
    i.countedBy = nested<BusinessUser>(r, "counted_by");
    // Checked after the nested records as well, since they are read through the same reader.
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeItem from JSON: ") + r.error();
        return std::nullopt;
    }
    return i;
}

// The full form, with the keys fromJson() reads. The nested listing and user are left out, so an
// item read back has only their ids, and varianceValue() then depends on observedPrice alone. A
// location read from "location" is written as "location_description".
Json StockTakeItem::toJson() const {
    using namespace stock_take_item_model_cpp;
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["stock_take_id"] = jsonOf(stockTakeId);
    j["business_price_id"] = jsonOf(businessPriceId);
    j["counted_by_id"] = jsonOf(countedById);
    j["counted_quantity"] = jsonOf(countedQuantity);
    j["snapshot_quantity"] = jsonOf(snapshotQuantity);
    j["observed_price"] = jsonOf(observedPrice);
    j["observed_cost_price"] = jsonOf(observedCostPrice);
    j["notes"] = jsonOf(notes);
    j["location_description"] = jsonOf(locationDescription);
    j["photos"] = photosJson(photos);
    j["barcode_scanned"] = jsonOf(barcodeScanned);
    j["counted_at"] = dateJson(countedAt);
    j["sync_id"] = jsonOf(syncId);
    j["is_new_product"] = isNewProduct;
    j["new_product_name"] = jsonOf(newProductName);
    j["new_product_barcode"] = jsonOf(newProductBarcode);
    return j;
}

// Carries what was counted, without id, stock take, counting user or snapshot quantity. sync_id is
// what ties a count to its SyncItemResult in the answer, so it must be set before uploading.
Json StockTakeItem::toSyncJson() const {
    using namespace stock_take_item_model_cpp;
    Json j = Json::object();
    j["sync_id"] = jsonOf(syncId);
    j["business_price_id"] = jsonOf(businessPriceId);
    j["counted_quantity"] = jsonOf(countedQuantity);
    j["observed_price"] = jsonOf(observedPrice);
    j["observed_cost_price"] = jsonOf(observedCostPrice);
    j["photos"] = photosJson(photos);
    j["barcode_scanned"] = jsonOf(barcodeScanned);
    j["notes"] = jsonOf(notes);
    j["location_description"] = jsonOf(locationDescription);
    j["counted_at"] = dateJson(countedAt);
    // The new-product keys are added only when they apply, so the upload of a listed product does
    // not carry the flag at all, unlike toJson(), which writes false.
    if (isNewProduct) j["is_new_product"] = true;
    putIfSet(j, "new_product_name", newProductName);
    putIfSet(j, "new_product_barcode", newProductBarcode);
    return j;
}

// The id of the listing may be absent without making the product unreadable; hasListing() tells
// the two cases apart afterwards.
std::optional<StockTakeProduct> StockTakeProduct::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeProduct from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    StockTakeProduct p;
    p.businessPriceId = r.whole("business_price_id");
    p.snapshotQuantity = r.real("snapshot_quantity");
    p.snapshotPrice = r.real("snapshot_price");
    p.snapshotCostPrice = r.real("snapshot_cost_price");
    p.productName = r.text("product_name");
    p.barcode = r.text("barcode");
    p.altBarcode = r.text("alt_barcode");
    p.photos = stocktake::readPhotos(r.value("photos"));
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeProduct from JSON: ") + r.error();
        return std::nullopt;
    }
    return p;
}

// Writes the same keys fromJson() reads, so a product can be stored and read back. Photos that
// arrived as a string are written as an array, which readPhotos() accepts too.
Json StockTakeProduct::toJson() const {
    using namespace stock_take_item_model_cpp;
    Json j = Json::object();
    j["business_price_id"] = jsonOf(businessPriceId);
    j["snapshot_quantity"] = jsonOf(snapshotQuantity);
    j["snapshot_price"] = jsonOf(snapshotPrice);
    j["snapshot_cost_price"] = jsonOf(snapshotCostPrice);
    j["product_name"] = jsonOf(productName);
    j["barcode"] = jsonOf(barcode);
    j["alt_barcode"] = jsonOf(altBarcode);
    j["photos"] = photosJson(photos);
    return j;
}

// Reads the stock take and its products through one reader, so one check at the end covers both.
std::optional<StockTakeProductsResponse> StockTakeProductsResponse::fromJson(const Json& json, QString* error) {
    using namespace stock_take_item_model_cpp;
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeProductsResponse from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    StockTakeProductsResponse out;
    // The stock take is optional: when it is absent the field stays empty and the products are
    // still returned.
    if (auto st = nested<StockTake>(r, "stock_take")) out.stockTake = *st;
    nestedRecordList<StockTakeProduct>(r, "products", out.products);
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeProductsResponse from JSON: ") + r.error();
        return std::nullopt;
    }
    return out;
}

}  // namespace app
