#pragma once
// The module store's records: an installable module (also the installed
// modules inside a business) and a category of the store.

#include "business/business_type.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

class ActionKey;
class EntityManagement;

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

    // Installs the module into the current business, or removes it. The
    // answer is the updated business, which replaces the current one without
    // telling listeners. `done` gets none on success, else the failure's
    // text ("Failed to install module: " and the back end's message); the
    // current business stays as it was on a failure.
    using Done = std::function<void(const std::optional<QString>& error)>;
    static void installModule(int64_t moduleId, EntityManagement* entities, Done done);
    static void uninstallModule(int64_t moduleId, EntityManagement* entities, Done done);
    // The same under a key of the caller's, which belongs to `context`; the
    // two above keep one key per module and business for the program's life.
    static void installModule(int64_t moduleId, EntityManagement* entities, ActionKey& key, QObject* context, Done done);
    static void uninstallModule(int64_t moduleId, EntityManagement* entities, ActionKey& key, QObject* context,
                                Done done);
};

}  // namespace app
