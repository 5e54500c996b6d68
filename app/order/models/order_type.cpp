/*
 * Turns a JSON record into an order type and back under the same keys. The reads share one
 * RecordReader whose error state is looked at after the last of them, so a caller gets a filled
 * record or none.
 */
#include "order/models/order_type.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<OrderType> OrderType::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    OrderType t;
    t.id = r.whole("id");
    t.name = r.text("name");
    t.slug = r.text("slug");
    // Null leaves isActive empty, which stays distinct from an explicit false.
    const Json& active = r.value("is_active");
    if (!active.is_null()) {
        // The number 1, the boolean true or the word "true"; the text "1" is not.
        bool on = false;
        // The integer 2 gives false and "TRUE" gives true.
        if (active.is_boolean()) on = active.get<bool>();
        else if (active.is_number_integer()) on = active.get<int64_t>() == 1;
        else on = textForm(active).compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        t.isActive = on;
    }
    t.createdAt = r.text("created_at");
    t.updatedAt = r.text("updated_at");
    t.deletedAt = r.text("deleted_at");
    // The error text is written only on this path, and only if the caller passed a place for it.
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return t;
}

Json OrderType::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["slug"] = jsonOf(slug);
    j["is_active"] = jsonOf(isActive);
    j["created_at"] = jsonOf(createdAt);
    j["updated_at"] = jsonOf(updatedAt);
    j["deleted_at"] = jsonOf(deletedAt);
    return j;
}

}  // namespace app
