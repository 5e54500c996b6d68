/*
 * Reads a supplier record from JSON and writes one back. Reading passes every field through one
 * RecordReader and looks at its verdict once at the end, so a caller gets a whole supplier or
 * none.
 */
#include "suppliers/supplier_model.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace supplier_model_cpp {
// A missing stamp is simply absent. A present one goes through its text form before it is parsed
// as a date.
std::optional<QDateTime> stamp(RecordReader& r, const char* key) {
    if (!r.has(key)) return std::nullopt;
    return isoDateTime(textForm(r.value(key)), false);
}
// Shows an absent value as "null", which keeps it apart from an empty text in toString.
QString orNull(const std::optional<QString>& v) { return v.value_or(QStringLiteral("null")); }
}  // namespace supplier_model_cpp

std::optional<SupplierModel> SupplierModel::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        // The caller may pass no error pointer, so it is tested before each write. On success the
        // text it points to is left as it was.
        if (error) *error = QStringLiteral("Failed to create SupplierModel from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    SupplierModel s;
    s.id = r.whole("id");
    s.businessId = r.whole("business_id");
    s.name = r.text("name").value_or(QString());
    s.contactPerson = r.text("contact_person");
    s.phone = r.text("phone");
    s.email = r.text("email");
    s.address = r.text("address");
    s.mailingAddress = r.text("mailing_address");
    s.shippingAddress = r.text("shipping_address");
    s.taxId = r.text("tax_id");
    s.defaultCurrency = r.text("default_currency");
    s.paymentTerms = r.text("payment_terms");
    s.usualManufacturingDays = r.whole("usual_manufacturing_days");
    s.usualShippingDays = r.whole("usual_shipping_days");
    s.createdAt = supplier_model_cpp::stamp(r, "created_at");
    s.updatedAt = supplier_model_cpp::stamp(r, "updated_at");
    // Must stay after the last read, stamps included, because a field read later would not be
    // covered by this check. The partly filled supplier is dropped here.
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create SupplierModel from JSON: ") + r.error();
        return std::nullopt;
    }
    return s;
}

// The creation and update stamps are not written, so a supplier read back from this JSON has
// neither.
Json SupplierModel::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["business_id"] = jsonOf(businessId);
    j["name"] = jsonOf(name);
    j["contact_person"] = jsonOf(contactPerson);
    j["phone"] = jsonOf(phone);
    j["email"] = jsonOf(email);
    j["address"] = jsonOf(address);
    putIfSet(j, "mailing_address", mailingAddress);
    putIfSet(j, "shipping_address", shippingAddress);
    putIfSet(j, "tax_id", taxId);
    putIfSet(j, "default_currency", defaultCurrency);
    putIfSet(j, "payment_terms", paymentTerms);
    putIfSet(j, "usual_manufacturing_days", usualManufacturingDays);
    putIfSet(j, "usual_shipping_days", usualShippingDays);
    return j;
}

QString SupplierModel::toString() const {
    using namespace supplier_model_cpp;
    // The texts go in through a single arg call, which replaces all places in one pass. With
    // chained calls, a supplier name containing "%3" would be taken for a place to fill.
    return QStringLiteral("SupplierModel(id: %1, name: %2, contactPerson: %3, phone: %4, email: %5)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), name, orNull(contactPerson), orNull(phone),
             orNull(email));
}

}  // namespace app
