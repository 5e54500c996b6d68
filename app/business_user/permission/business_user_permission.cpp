/*
 * Reads the three fields through one RecordReader and checks ok() once at the end, so a refused
 * record yields nullopt and the reader's error.
 */
#include "business_user/permission/business_user_permission.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<BusinessUserPermission> BusinessUserPermission::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    BusinessUserPermission p;
    p.id = r.whole("id");
    p.name = r.text("name");
    p.slug = r.text("slug");
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return p;
}

}  // namespace app
