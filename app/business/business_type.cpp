#include "business_type.h"

#include "images/image_services.h"
#include "services_and_utils/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<BusinessType> BusinessType::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    BusinessType t;
    t.id = r.whole("id");
    t.isActive = r.flag("is_active");
    t.name = r.text("name");
    t.description = r.text("description");
    t.slug = r.text("slug");
    t.parentId = r.whole("parent_id");
    if (const auto photo = r.text("photo")) t.photo = ImageServices::getImageStorageLink(*photo);
    t.inOrderOf = r.whole("in_order_of");
    t.canManageOwnProducts = r.optFlag("can_manage_own_products");
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create BusinessType from JSON: ") + r.error();
        return std::nullopt;
    }
    return t;
}

Json BusinessType::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["is_active"] = isActive;
    j["name"] = jsonOf(name);
    j["description"] = jsonOf(description);
    j["slug"] = jsonOf(slug);
    j["parent_id"] = jsonOf(parentId);
    j["photo"] = jsonOf(photo);
    j["in_order_of"] = jsonOf(inOrderOf);
    j["can_manage_own_products"] = jsonOf(canManageOwnProducts);
    return j;
}

}  // namespace app
