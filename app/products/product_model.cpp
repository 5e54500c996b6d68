/*
 * Maps a catalogue product to and from the back end's JSON, with helpers for its lists of records
 * and texts. Each list keeps absent apart from empty in both directions. A failure inside a nested
 * allergen or dietary preference is passed to the product's own RecordReader, so the single check
 * at the end of fromJson rejects the whole product.
 */
#include "products/product_model.h"

#include "images/image_services.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {
namespace product_model_json {

// Elements that are objects, read in order; other elements are skipped.
template <typename T>
std::optional<QList<T>> objectsOf(RecordReader& r, const char* key) {
    const Json& v = r.value(key);
    // A missing list or any other kind of value gives nullopt, whereas an empty array gives an
    // empty list.
    if (!v.is_array()) return std::nullopt;
    QList<T> out;
    for (const Json& element : v) {
        if (!element.is_object()) continue;
        // Nutrient::fromJson returns a plain record and takes no error pointer, so the other
        // branch would not compile for it; if constexpr drops the unused branch for each type.
        if constexpr (std::is_same_v<T, Nutrient>) {
            out.append(Nutrient::fromJson(element));
        } else {
            QString why;
            auto record = T::fromJson(element, &why);
            if (!record) {
                // The failure is recorded in the product's reader, because the nullopt returned
                // next looks just like an absent list. The key is put into the message so that the
                // reason shows where it arose.
                r.fail(nestedFailure(key, why));
                return std::nullopt;
            }
            out.append(std::move(*record));
        }
    }
    return out;
}

// Elements are not filtered here, unlike in objectsOf: each one yields a text, so positions match
// the array. With asLinks set, each text is passed on to be made into a storage link.
std::optional<QStringList> textsOf(const Json& v, bool asLinks) {
    if (!v.is_array()) return std::nullopt;
    QStringList out;
    for (const Json& element : v) {
        const QString t = textForm(element);
        out << (asLinks ? ImageServices::getImageStorageLink(t) : t);
    }
    return out;
}

template <typename T>
Json listJson(const std::optional<QList<T>>& list) {
    // A default Json is null, so an absent list is written as null and an empty one as [].
    if (!list) return Json();
    Json out = Json::array();
    for (const T& item : *list) out.push_back(item.toJson());
    return out;
}

Json textsJson(const std::optional<QStringList>& list) {
    if (!list) return Json();
    Json out = Json::array();
    for (const QString& t : *list) out.push_back(t.toStdString());
    return out;
}

}  // namespace product_model_json

// An empty photo list counts like an absent one and falls through to the provided photos.
QString ProductModel::thumbnail() const {
    if (photos && !photos->isEmpty()) return photos->first();
    if (providedPhotos && !providedPhotos->isEmpty()) return providedPhotos->first();
    return {};
}

std::optional<ProductModel> ProductModel::fromJson(const Json& json, QString* error) {
    using namespace product_model_json;
    RecordReader r(json);
    ProductModel p;
    p.id = r.whole("id");
    p.name = r.text("name").value_or(QString());
    // Only the photos are turned into links; provided_photos below are kept as they were sent.
    p.photos = textsOf(r.value("photos"), true);
    p.video = r.text("video");
    p.brandId = r.whole("brand_id");
    p.businessId = r.whole("business_id");
    p.description = r.text("description");
    p.isActive = r.flag("is_active");
    p.isApproved = r.flag("is_approved");
    p.nutrients = objectsOf<Nutrient>(r, "nutrients");
    p.storageInstructions = r.text("storage_instructions");
    p.weight = r.real("weight");
    p.slug = r.text("slug");
    p.calories = r.whole("calories");
    p.inOrderOf = r.whole("in_order_of");
    p.providedPhotos = textsOf(r.value("provided_photos"), false);
    p.barcode = r.text("barcode");
    p.altBarcode = r.text("alt_barcode");
    p.regularUnitPrice = r.real("regular_unit_price");
    p.needsAdminReviewing = r.flag("needs_admin_reviewing");
    p.showNutritionalInformation = r.flag("show_nutritional_information");
    p.visibleToCustomers = r.flag("visible_to_customers");
    p.allergens = objectsOf<Allergen>(r, "allergens");
    p.dietaryPreferences = objectsOf<DietaryPreference>(r, "dietary_preferences");
    p.isService = r.flag("is_service");
    p.isProduct = r.flag("is_product");
    p.isSubscription = r.flag("is_subscription");
    // Must stay after the last read, nested lists included, since any of them may have marked the
    // reader as failed.
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create ProductModel from JSON: ") + r.error();
        return std::nullopt;
    }
    return p;
}

// The keys come out in the order they are assigned, because the JSON type is the ordered one.
// Photos are written as the model holds them, so after fromJson they are the full links.
Json ProductModel::toJson() const {
    using namespace product_model_json;
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["photos"] = textsJson(photos);
    j["video"] = jsonOf(video);
    j["brand_id"] = jsonOf(brandId);
    j["business_id"] = jsonOf(businessId);
    j["description"] = jsonOf(description);
    j["is_active"] = jsonOf(isActive);
    j["is_approved"] = jsonOf(isApproved);
    j["nutrients"] = listJson(nutrients);
    j["storage_instructions"] = jsonOf(storageInstructions);
    j["weight"] = jsonOf(weight);
    j["slug"] = jsonOf(slug);
    j["calories"] = jsonOf(calories);
    j["in_order_of"] = jsonOf(inOrderOf);
    j["provided_photos"] = textsJson(providedPhotos);
    j["barcode"] = jsonOf(barcode);
    j["alt_barcode"] = jsonOf(altBarcode);
    j["regular_unit_price"] = jsonOf(regularUnitPrice);
    j["needs_admin_reviewing"] = jsonOf(needsAdminReviewing);
    j["show_nutritional_information"] = jsonOf(showNutritionalInformation);
    j["visible_to_customers"] = jsonOf(visibleToCustomers);
    j["allergens"] = listJson(allergens);
    j["dietary_preferences"] = listJson(dietaryPreferences);
    j["is_service"] = jsonOf(isService);
    j["is_product"] = jsonOf(isProduct);
    j["is_subscription"] = jsonOf(isSubscription);
    return j;
}

}  // namespace app
