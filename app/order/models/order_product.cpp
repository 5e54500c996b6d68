/*
 * Reads one order line from JSON, writes it back and takes the few texts that screens need out of
 * the stored product and bundle. fromJson() reads through one RecordReader that gathers failures,
 * so the line is accepted or rejected as a whole. The nested objects are kept as shared,
 * unchanging copies, and the name getters look into them on each call.
 */
#include "order/models/order_product.h"

#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

// A product or bundle object as sent; a value that is no object fails `r`.
std::shared_ptr<const Json> orderProductObject(RecordReader& r, const char* key) {
    const Json* o = r.object(key);
    if (!o || !r.ok()) return nullptr;
    // Copied, so the line does not depend on the JSON it was read from.
    return std::make_shared<const Json>(*o);
}

// A missing object, a missing key and a value that is not a string all give no text; a number is
// not converted.
std::optional<QString> orderProductText(const std::shared_ptr<const Json>& o, const char* key) {
    if (!o) return std::nullopt;
    const Json& v = lenient::at(*o, key);
    if (!v.is_string()) return std::nullopt;
    return QString::fromStdString(v.get<std::string>());
}

}  // namespace

std::optional<OrderProduct> OrderProduct::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    OrderProduct p;
    p.productId = r.whole("product_id");
    p.businessPriceId = r.whole("business_price_id");
    p.quantity = r.whole("quantity");
    p.price = r.real("price");
    p.orderId = r.whole("order_id");
    p.unit = r.text("unit");
    p.total = r.real("total");
    // "product" wins when present and the listing is not looked at. Otherwise a listing {"name":
    // "Tea"} without a product gives the product {"name": "Tea"}, so productName() still answers
    // "Tea".
    if (r.has("product")) {
        p.product = orderProductObject(r, "product");
    } else if (const Json& listing = r.value("business_price"); listing.is_object()) {
        const Json& nested = lenient::at(listing, "product");
        if (!nested.is_null()) {
            // Null means no product and falls through to the name, but any other value that is not
            // an object rejects the line.
            if (!nested.is_object()) r.fail(QStringLiteral("\"business_price\": \"product\" is not an object"));
            else p.product = std::make_shared<const Json>(nested);
        } else if (const QString name = textForm(lenient::at(listing, "name"));
                   !lenient::at(listing, "name").is_null() && !name.isEmpty()) {
            p.product = productNamed(name);
        }
    }
    if (r.has("bundle")) p.bundle = orderProductObject(r, "bundle");
    // Tested once after all reads, so a bad field anywhere rejects the line.
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return p;
}

Json OrderProduct::toJson() const {
    Json j = Json::object();
    j["product_id"] = jsonOf(productId);
    j["business_price_id"] = jsonOf(businessPriceId);
    j["quantity"] = jsonOf(quantity);
    j["price"] = jsonOf(price);
    j["order_id"] = jsonOf(orderId);
    j["unit"] = jsonOf(unit);
    j["total"] = jsonOf(total);
    j["product"] = product ? *product : Json();
    return j;
}

std::shared_ptr<const Json> OrderProduct::productNamed(const QString& name) {
    // The inner braces are taken as a key and its value, so this builds an object and not an
    // array.
    return std::make_shared<const Json>(Json{{"name", name.toStdString()}});
}

std::optional<QString> OrderProduct::productName() const { return orderProductText(product, "name"); }

std::optional<QString> OrderProduct::productDescription() const { return orderProductText(product, "description"); }

std::optional<QString> OrderProduct::bundleName() const { return orderProductText(bundle, "name"); }

}  // namespace app
