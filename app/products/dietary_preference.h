#pragma once
// An entry of the back end's list of diets that a product suits.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class DietaryPreference {
public:
    std::optional<int64_t> id;
    QString name;  // empty when not sent
    std::optional<QString> slug;
    std::optional<QString> description;
    std::optional<QString> icon;
    bool isActive = false;

    // nullopt, with the reason, when a text key holds something else.
    static std::optional<DietaryPreference> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
    QString toString() const;
};

}  // namespace app
