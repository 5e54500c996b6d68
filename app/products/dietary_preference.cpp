/*
 * Converts a dietary preference between the back end's JSON and a typed record. As the
 * RecordReader keeps any failure, fromJson reads all keys and then either returns the whole record
 * or gives nullopt with the reason.
 */
#include "products/dietary_preference.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<DietaryPreference> DietaryPreference::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    DietaryPreference d;
    d.id = r.whole("id");
    // A missing name becomes an empty text, whereas the slug, description and icon keep the
    // difference between absent and empty.
    d.name = r.text("name").value_or(QString());
    d.slug = r.text("slug");
    d.description = r.text("description");
    d.icon = r.text("icon");
    d.isActive = r.flag("is_active");
    if (!r.ok()) {
        // The reason is optional for the caller, so the pointer is tested before it is written.
        if (error) *error = QStringLiteral("Failed to create DietaryPreference from JSON: ") + r.error();
        return std::nullopt;
    }
    return d;
}

Json DietaryPreference::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["slug"] = jsonOf(slug);
    j["description"] = jsonOf(description);
    j["icon"] = jsonOf(icon);
    j["is_active"] = isActive;
    return j;
}

// An absent id or slug is printed as the word null; an empty name leaves nothing after "name: ".
QString DietaryPreference::toString() const {
    return QStringLiteral("DietaryPreference(id: %1, name: %2, slug: %3)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), name, slug.value_or(QStringLiteral("null")));
}

}  // namespace app
