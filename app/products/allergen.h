#pragma once
// An entry of the back end's allergen list that a product points to.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class Allergen {
public:
    std::optional<int64_t> id;
    QString name;  // empty when not sent
    std::optional<QString> slug;
    std::optional<QString> description;
    std::optional<QString> category;
    bool isActive = false;

    // nullopt, with the reason, when a text key holds something else.
    static std::optional<Allergen> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
    QString toString() const;
};

}  // namespace app
