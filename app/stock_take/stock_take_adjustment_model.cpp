/*
 * Reads stock-take adjustments and the answers to bulk actions from JSON, and works out what to
 * show for them. Parsing gathers the adjustment's own fields, its optional counted item and its
 * optional listing; the new-product flag, name and barcode are then settled from whichever of
 * these holds them. The display methods run over the parsed object and fall back from one source
 * to the next, so their order decides what the user sees. The two bulk answers share one parser
 * and differ only in the key of their count.
 */
#include "stock_take/stock_take_adjustment_model.h"

#include "business_price/business_price.h"
#include "products/product_model.h"
#include "services_and_utils/support/record_reader.h"
#include "stock_take/stock_take_item_model.h"

#include <nlohmann/json.hpp>

namespace app {

namespace stock_take_adjustment_model_cpp {

// Accepts true, the integer 1 and the string "1". Everything else is false, including the string
// "true" and the fractional number 1.0, so a flag in an unexpected form reads as unset.
bool isOne(const Json& v) {
    return (v.is_boolean() && v.get<bool>()) || (v.is_number_integer() && v.get<int64_t>() == 1) ||
           (v.is_string() && v.get_ref<const std::string&>() == "1");
}

// An empty name counts as no name, so that productName() moves on to its next source instead of
// showing a blank.
std::optional<QString> productNameOf(const std::shared_ptr<const BusinessPrice>& bp) {
    if (!bp || !bp->product) return std::nullopt;
    return bp->product->name.isEmpty() ? std::nullopt : std::optional<QString>(bp->product->name);
}

// Unlike the name, the barcode is passed on as it stands, without a test for empty text.
std::optional<QString> productBarcodeOf(const std::shared_ptr<const BusinessPrice>& bp) {
    if (!bp || !bp->product) return std::nullopt;
    return bp->product->barcode;
}

}  // namespace stock_take_adjustment_model_cpp

// A status outside the four known ones is shown as its raw value; "Unknown" is kept for an
// adjustment with no status at all.
QString StockTakeAdjustment::statusLabel() const {
    if (!status) return QStringLiteral("Unknown");
    if (*status == QLatin1String("pending")) return QStringLiteral("Pending");
    if (*status == QLatin1String("approved")) return QStringLiteral("Approved");
    if (*status == QLatin1String("rejected")) return QStringLiteral("Rejected");
    if (*status == QLatin1String("modified")) return QStringLiteral("Modified");
    return *status;
}

// Also the lookup table of reasonCategoryLabel(), so a category added here gets its label there
// too.
QList<QPair<QString, QString>> StockTakeAdjustment::reasonCategories() {
    return {{"theft", "Theft"},
            {"damage", "Damage"},
            {"expired", "Expired"},
            {"counting_error", "Counting Error"},
            {"system_error", "System Error"},
            {"receiving_error", "Receiving Error"},
            {"other", "Other"}};
}

// A category missing from the table comes back as its raw value, so only an unset category gives
// no label.
std::optional<QString> StockTakeAdjustment::reasonCategoryLabel() const {
    if (!reasonCategory) return std::nullopt;
    for (const auto& [value, label] : reasonCategories())
        if (value == *reasonCategory) return label;
    return reasonCategory;
}

// The adjustment's own data comes before its counted item's, and within each the typed-in name of
// a new product comes before the listing's name. A new product with no typed-in name still falls
// through to the listing.
QString StockTakeAdjustment::productName() const {
    using namespace stock_take_adjustment_model_cpp;
    if (isNewProduct && newProductName) return *newProductName;
    if (auto n = productNameOf(businessPrice)) return *n;
    if (stockTakeItem) {
        if (stockTakeItem->isNewProduct && stockTakeItem->newProductName) return *stockTakeItem->newProductName;
        if (auto n = productNameOf(stockTakeItem->businessPrice)) return *n;
    }
    return QStringLiteral("Unknown Product");
}

std::optional<QString> StockTakeAdjustment::barcode() const {
    using namespace stock_take_adjustment_model_cpp;
    if (isNewProduct && newProductBarcode) return newProductBarcode;
    if (auto b = productBarcodeOf(businessPrice)) return b;
    if (stockTakeItem) {
        // For an item counted as new the listing's barcode is passed over; if no barcode was typed
        // in, the scanned one below is the last resort.
        if (stockTakeItem->isNewProduct) {
            if (stockTakeItem->newProductBarcode) return stockTakeItem->newProductBarcode;
        } else if (auto b = productBarcodeOf(stockTakeItem->businessPrice)) {
            return b;
        }
        if (stockTakeItem->barcodeScanned) return stockTakeItem->barcodeScanned;
    }
    return std::nullopt;
}

// Fields are read in one go and the reader is asked only once, at the end, whether all went well.
// On a failure the half-filled object is dropped and the caller gets nullopt, with the reason in
// error when a pointer was given.
std::optional<StockTakeAdjustment> StockTakeAdjustment::fromJson(const Json& json, QString* error) {
    using namespace stock_take_adjustment_model_cpp;
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeAdjustment from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    StockTakeAdjustment a;
    a.id = r.whole("id");
    a.stockTakeId = r.whole("stock_take_id");
    a.stockTakeItemId = r.whole("stock_take_item_id");
    a.businessPriceId = r.whole("business_price_id");
    a.adjustmentType = r.text("adjustment_type");
    a.expectedQuantity = r.real("expected_quantity");
    a.countedQuantity = r.real("counted_quantity");
    a.varianceQuantity = r.real("variance_quantity");
    a.varianceValue = r.real("variance_value");
    a.status = r.text("status");
    a.reason = r.text("reason");
    a.reasonCategory = r.text("reason_category");
    a.managerNotes = r.text("manager_notes");
    if (!stocktake::isAbsentObject(r.value("stock_take_item"))) a.stockTakeItem = nestedRecord<StockTakeItem>(r, "stock_take_item");
    if (!stocktake::isAbsentObject(r.value("business_price"))) a.businessPrice = nestedRecord<BusinessPrice>(r, "business_price");
    const Json& item = r.value("stock_take_item");
    // Needs adjustmentType, so it must stay after that read. An adjustment of type "new_product"
    // is new even when the flag itself is absent or false.
    a.isNewProduct = isOne(r.value("is_new_product")) || a.adjustmentType == QStringLiteral("new_product");
    // When the adjustment does not say it is new, the flag of the raw item JSON decides, so this
    // works without the parsed stockTakeItem.
    if (!a.isNewProduct && item.is_object()) {
        auto it = item.find("is_new_product");
        if (it != item.end())
            a.isNewProduct = (it->is_boolean() && it->get<bool>()) || (it->is_number_integer() && it->get<int64_t>() == 1);
    }
    a.newProductName = r.text("new_product_name");
    // The adjustment's own value wins; the item only fills a gap. Copying it here lets
    // productName() and barcode() find it at their first step.
    if (!a.newProductName && a.stockTakeItem) a.newProductName = a.stockTakeItem->newProductName;
    a.newProductBarcode = r.text("new_product_barcode");
    if (!a.newProductBarcode && a.stockTakeItem) a.newProductBarcode = a.stockTakeItem->newProductBarcode;
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeAdjustment from JSON: ") + r.error();
        return std::nullopt;
    }
    return a;
}

// Writes the plain fields only. The item, the listing and the new-product flag, name and barcode
// are left out, so an object read back from this JSON can lose its product name, and is new only
// if its type is "new_product".
Json StockTakeAdjustment::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["stock_take_id"] = jsonOf(stockTakeId);
    j["stock_take_item_id"] = jsonOf(stockTakeItemId);
    j["business_price_id"] = jsonOf(businessPriceId);
    j["adjustment_type"] = jsonOf(adjustmentType);
    j["expected_quantity"] = jsonOf(expectedQuantity);
    j["counted_quantity"] = jsonOf(countedQuantity);
    j["variance_quantity"] = jsonOf(varianceQuantity);
    j["variance_value"] = jsonOf(varianceValue);
    j["status"] = jsonOf(status);
    j["reason"] = jsonOf(reason);
    j["reason_category"] = jsonOf(reasonCategory);
    j["manager_notes"] = jsonOf(managerNotes);
    return j;
}

AdjustmentsResult AdjustmentsResult::fromJson(const Json& json, const char* countKey) {
    using namespace stock_take_adjustment_model_cpp;
    AdjustmentsResult out;
    // An answer that is no object keeps the defaults: count 0, no success, no message.
    if (!json.is_object()) return out;
    RecordReader r(json);
    out.count = r.whole(countKey).value_or(0);
    out.message = r.has("message") ? std::optional<QString>(textForm(r.value("message"))) : std::nullopt;
    const Json& success = r.value("success");
    const Json& status = r.value("status");
    // When either key is present, both must agree, and an absent one does not object. So
    // {"status":"success"} succeeds, while {"success":true,"status":"error"} fails.
    if (!success.is_null() || !status.is_null()) {
        const bool successSays = success.is_null() || (success.is_boolean() ? success.get<bool>() : isOne(success));
        const bool statusSays = status.is_null() || textForm(status) == QLatin1String("success");
        out.success = successSays && statusSays;
    } else {
        // With neither key, {"message":"Done"} succeeds and {} fails.
        out.success = out.message.has_value();
    }
    return out;
}

ApplyResult ApplyResult::fromJson(const Json& json) {
    ApplyResult r;
    // Assigns just the base part of the result. That fills it completely, since the derived class
    // adds no fields of its own.
    static_cast<AdjustmentsResult&>(r) = AdjustmentsResult::fromJson(json, "applied_count");
    return r;
}

ApproveAllResult ApproveAllResult::fromJson(const Json& json) {
    ApproveAllResult r;
    static_cast<AdjustmentsResult&>(r) = AdjustmentsResult::fromJson(json, "approved_count");
    return r;
}

}  // namespace app
