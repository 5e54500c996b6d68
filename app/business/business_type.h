#pragma once
// A business category of the back end's catalogue: a root type or a sub-type.
// The slug of a business's main type decides which features it shows.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class BusinessType {
public:
    std::optional<int64_t> id;
    bool isActive = false;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> slug;  // "restaurants", "shops", "real_estate", ...
    std::optional<int64_t> parentId;  // none for a root type
    std::optional<QString> photo;  // full link
    std::optional<int64_t> inOrderOf;
    std::optional<bool> canManageOwnProducts;

    // nullopt with "Failed to create BusinessType from JSON: " and the reason
    // when a text field holds another kind.
    static std::optional<BusinessType> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // All nine keys, nulls included; the photo as its full link.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
