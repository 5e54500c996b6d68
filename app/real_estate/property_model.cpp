/*
 * Builds property and unit records from JSON, writes them back and words their statuses and types.
 * Each fromJson() runs its reads through one RecordReader, which collects failure instead of
 * throwing, and looks at the outcome at the end: either a whole record comes back or none, with
 * the reason in `error`. Nested objects get a reader of their own, whose failure is passed up to
 * the outer one.
 */
#include "real_estate/property_model.h"

#include "real_estate/models/real_estate_reading.h"

#include <nlohmann/json.hpp>

namespace app {

using namespace real_estate;

namespace {

// The match is exact and case-sensitive. A value the table lacks is shown as it came, so a new
// server value stays visible, and no value gives an empty text.
QString propertyLabelFrom(const std::optional<QString>& value, std::initializer_list<std::pair<const char*, const char*>> table) {
    if (!value) return {};
    for (const auto& [raw, label] : table)
        if (*value == QLatin1String(raw)) return QString::fromLatin1(label);
    return *value;
}

// The unit's own property, read to check its shape.
bool propertyCheckUnitParent(RecordReader& r) {
    const Json* p = r.object("property");
    // No object here is fine as long as the reader has not failed, so the unit may come without
    // its property.
    if (!p || !r.ok()) return r.ok();
    RecordReader pr(*p);
    (void)pr.whole("id");
    checkText(pr, "name");
    checkText(pr, "type");
    // The inner reader's failure is unknown to `r` until it is passed on; without this the unit
    // would be accepted with a malformed property.
    if (!pr.ok()) r.fail(nestedFailure("property", pr.error()));
    return r.ok();
}

// Checks the tenancy and the user inside it without keeping either. A wrong type in the user's
// "phone_number" travels up two levels, first to the tenancy's reader and then to the unit's, so
// the reason names the path.
bool propertyCheckActiveTenancy(RecordReader& r) {
    const Json* t = r.object("active_tenancy");
    if (!t || !r.ok()) return r.ok();
    RecordReader tr(*t);
    checkText(tr, "status");
    if (const Json* u = tr.object("user"); u && tr.ok()) {
        RecordReader ur(*u);
        checkText(ur, "name");
        checkText(ur, "phone_number");
        checkText(ur, "email");
        if (!ur.ok()) tr.fail(nestedFailure("user", ur.error()));
    }
    if (!tr.ok()) r.fail(nestedFailure("active_tenancy", tr.error()));
    return r.ok();
}

}  // namespace

std::optional<PropertyUnitModel> PropertyUnitModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    PropertyUnitModel u;
    // Skips the reads when the reader has already refused the JSON itself.
    if (r.ok()) {
        u.id = r.whole("id");
        u.propertyId = r.whole("property_id");
        u.name = r.text("name");
        u.defaultRent = r.real("default_rent");
        u.status = r.text("status");
        u.description = r.text("description");
        checkText(r, "created_at");
        checkText(r, "updated_at");
        // The results of both checks can be ignored because their failures are recorded in `r`,
        // which is tested next.
        propertyCheckUnitParent(r);
        propertyCheckActiveTenancy(r);
    }
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create PropertyUnitModel from JSON: ") + r.error();
        return std::nullopt;
    }
    return u;
}

QString PropertyUnitModel::statusLabelOf(const std::optional<QString>& status) {
    return propertyLabelFrom(status, {{"occupied", "Occupied"}, {"vacant", "Vacant"}, {"under_maintenance", "Under Maintenance"}});
}

QString PropertyUnitModel::statusLabel() const { return statusLabelOf(status); }

// Leaves out the timestamps, the parent property and the tenancy, which fromJson() checks but does
// not keep.
Json PropertyUnitModel::toJson() const {
    return Json{{"id", jsonOf(id)},         {"property_id", jsonOf(propertyId)},   {"name", jsonOf(name)},
                {"default_rent", jsonOf(defaultRent)}, {"description", jsonOf(description)}, {"status", jsonOf(status)}};
}

std::optional<PropertyModel> PropertyModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    PropertyModel p;
    if (r.ok()) {
        p.id = r.whole("id");
        p.businessId = r.whole("business_id");
        p.name = r.text("name");
        p.type = r.text("type");
        p.address = r.text("address");
        p.description = r.text("description");
        p.status = r.text("status");
        p.propertyUnitsCount = r.whole("property_units_count");
        p.occupiedUnitsCount = r.whole("occupied_units_count");
        checkText(r, "created_at");
        checkText(r, "updated_at");
        // An absent key leaves propertyUnits at its default, while an empty array that reads well
        // is assigned as an empty list, so the two cases take different paths.
        if (r.ok() && r.has("property_units")) {
            QList<PropertyUnitModel> units;
            // Units are gathered in a local list first, and a failure recorded on the way rejects
            // the whole property.
            nestedRecordList<PropertyUnitModel>(r, "property_units", units);
            if (r.ok()) p.propertyUnits = units;
        }
    }
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create PropertyModel from JSON: ") + r.error();
        return std::nullopt;
    }
    return p;
}

// "bnb" becomes "BnB", while an unlisted "villa" stays "villa". Being static, it also serves
// callers that hold a raw type and no record.
QString PropertyModel::typeLabelOf(const std::optional<QString>& type) {
    return propertyLabelFrom(type, {{"apartment_building", "Apartment Building"}, {"rental_house", "Rental House"}, {"bnb", "BnB"},
                            {"hostel", "Hostel"}});
}

QString PropertyModel::typeLabel() const { return typeLabelOf(type); }

// The unit counts and the units themselves are read by fromJson() but not written here, so a round
// trip through JSON drops them.
Json PropertyModel::toJson() const {
    return Json{{"id", jsonOf(id)},           {"business_id", jsonOf(businessId)}, {"name", jsonOf(name)},
                {"type", jsonOf(type)},       {"address", jsonOf(address)},        {"description", jsonOf(description)},
                {"status", jsonOf(status)}};
}

}  // namespace app
