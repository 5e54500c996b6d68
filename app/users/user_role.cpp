/*
 * Reads a business role with its permissions from JSON, writes its own four fields back, and gives
 * the forms of a slug used for comparing and for display. A role that is written and read again
 * comes back without its permissions.
 */
#include "user_role.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

UserRole::UserRole(std::optional<int64_t> id_, std::optional<QString> name_, std::optional<QString> slug_,
                   bool isActive_, QList<BusinessUserPermission> permissions_)
    : id(id_), name(std::move(name_)), slug(std::move(slug_)), isActive(isActive_), permissions(std::move(permissions_)) {}

std::optional<UserRole> UserRole::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    UserRole role;
    role.id = r.whole("id");
    role.name = r.text("name");
    role.slug = r.text("slug");
    role.isActive = r.flag("is_active");
    if (const Json* list = r.list("permissions")) {
        for (const Json& element : *list) {
            QString why;
            // One bad element rejects the whole role: fail() makes the ok() check below refuse it,
            // so a role with only part of its permissions is never returned.
            if (!element.is_object()) {
                r.fail(QStringLiteral("a permission is not an object"));
                break;
            }
            auto p = BusinessUserPermission::fromJson(element, &why);
            if (!p) {
                r.fail(why);
                break;
            }
            role.permissions.append(*p);
        }
    }
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return role;
}

Json UserRole::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["name"] = jsonOf(name);
    j["slug"] = jsonOf(slug);
    j["is_active"] = isActive;
    return j;
}

QString UserRole::normalisedSlug(const QString& slug) { return slug.trimmed().toLower(); }

QString UserRole::displayName(const QString& slug) {
    // " MANAGER " becomes "manager", then "M" + "anager" gives "Manager"; a slug of blanks only
    // trims to nothing and reads "User".
    const QString s = normalisedSlug(slug);
    if (s.isEmpty()) return QStringLiteral("User");
    return s.left(1).toUpper() + s.mid(1);
}

}  // namespace app
