#pragma once
// The module store's records: an installable module (also the installed
// modules inside a business) and a category of the store.

#include "business/business_type.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app {

class ModuleCategory {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> slug;  // chooses the category's icon
    std::optional<QString> description;
    std::optional<QString> icon;
    std::optional<int64_t> modulesCount;

    // nullopt with "Failed to create ModuleCategory from JSON: " and the
    // reason when a text field holds another kind.
    static std::optional<ModuleCategory> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // "id", "name", "slug", "description", "icon"; the count is not written.
    nlohmann::ordered_json toJson() const;
};

class Module {
public:
    std::optional<int64_t> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> slug;  // the stable key the registry matches
    std::optional<QString> photo;  // full link
    std::optional<QString> color;  // "#" and six hexadecimal digits
    bool isFeatured = false;
    bool isNew = false;
    bool isAiPowered = false;
    double rating = 0;
    std::optional<QStringList> features;
    std::optional<QList<BusinessType>> businessTypes;
    std::optional<QList<ModuleCategory>> categories;  // the first is the main one
    std::optional<int64_t> installCount;

    // nullopt with "Failed to create Module from JSON: " and the reason on a
    // value of the wrong kind or a "rating" that is no number.
    static std::optional<Module> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // All fourteen keys in order, absent values as null.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
