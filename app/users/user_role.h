#pragma once
// The role a person holds in a business.

#include "business_user/permission/business_user_permission.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class UserRole {
public:
    UserRole() = default;
    UserRole(std::optional<int64_t> id, std::optional<QString> name, std::optional<QString> slug, bool isActive,
             QList<BusinessUserPermission> permissions);

    std::optional<int64_t> id;
    std::optional<QString> name;  // shown on the role badge
    std::optional<QString> slug;  // "manager", "director", "sales", "customer", ...
    bool isActive = false;
    QList<BusinessUserPermission> permissions;

    // nullopt when a text field holds another kind, or "permissions" is not a
    // list of objects.
    static std::optional<UserRole> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // "id", "name", "slug", "is_active"; the permissions are not written.
    nlohmann::ordered_json toJson() const;

    // The one form in which role slugs compare (trimmed, lower case):
    // "MANAGER" is "manager".
    static QString normalisedSlug(const QString& slug);
    // The one way a role is named on screen, whatever case its slug was
    // stored in: "MANAGER" and "manager" both read "Manager"; none, "User".
    static QString displayName(const QString& slug);
};

}  // namespace app

// A role passed back by the role picker page.
Q_DECLARE_METATYPE(std::shared_ptr<const app::UserRole>)
