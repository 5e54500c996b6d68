/*
 * Converts an allergen between the back end's JSON and a typed record. Reading goes through one
 * RecordReader that remembers a failure, so fromJson reads every key first and decides once at the
 * end.
 */
#include "products/allergen.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<Allergen> Allergen::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    Allergen a;
    a.id = r.whole("id");
    a.name = r.text("name").value_or(QString());
    a.slug = r.text("slug");
    a.description = r.text("description");
    a.category = r.text("category");
    a.isActive = r.flag("is_active");
    // One check covers all the reads above, so a new key must be read before it; a partly filled
    // record is never returned.
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create Allergen from JSON: ") + r.error();
        return std::nullopt;
    }
    return a;
}

// Absent optionals go through jsonOf, while is_active is a plain bool and is written directly.
Json Allergen::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["slug"] = jsonOf(slug);
    j["description"] = jsonOf(description);
    j["category"] = jsonOf(category);
    j["is_active"] = isActive;
    return j;
}

// The three texts are filled in by one arg call, so a "%3" inside a name stays as it is. Without a
// category the text ends in "category: null)".
QString Allergen::toString() const {
    return QStringLiteral("Allergen(id: %1, name: %2, category: %3)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), name, category.value_or(QStringLiteral("null")));
}

}  // namespace app
