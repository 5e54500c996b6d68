#pragma once
// One fine-grained right of a member ("can_make_sale", ...).

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class BusinessUserPermission {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;  // a label for people
    std::optional<QString> slug;  // the key that permission tests compare

    // nullopt when the value is no object or "name"/"slug" is not text.
    static std::optional<BusinessUserPermission> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

}  // namespace app
