#pragma once
// Rights of whoever acts on this computer: the desk operator while a desk
// session is open and unlocked, else the signed-in user's membership. Every
// role or permission check of an action asks here, so at a shared till the
// operator's rights count, not those of the terminal's account.

#include "pos_mode/models/pos_operator.h"

#include <QString>

#include <memory>
#include <optional>

namespace app {

class BusinessUser;
class EntityManagement;
class PosSessionProvider;

class PermissionChecker {
public:
    std::optional<PosOperator> posOperator;  // only while the session is unlocked
    std::shared_ptr<const BusinessUser> businessUser;
    bool isInPosMode = false;

    // Either holder may be missing.
    static PermissionChecker fromContext(const PosSessionProvider* session, const EntityManagement* entity);
    // The sale rule: an acting operator decides alone (manager, "sales", else
    // "can_make_sale"); otherwise the member (manager, sales, else
    // "can_make_sale"); nobody: false.
    static bool canMakeSaleFromContext(const PosSessionProvider* session, const EntityManagement* entity);

    // The membership's role, whatever operator acts.
    bool isDirector() const;
    bool isManager() const;
    bool hasPermission(const QString& permission) const;
    // A module's right to open its screens: the permission, or a manager or
    // director acting (the operator while one acts, else the membership).
    bool holdsRight(const QString& permission) const;
    // The acting person's role slug in its one compared form (trimmed, lower
    // case): the operator's while one acts, else the membership's; empty
    // without either.
    QString roleSlug() const;
    // Whether the acting person holds the role `slug`, whatever its case.
    bool isRole(const QString& slug) const;
    // Role slugs compare in this form everywhere ("MANAGER" is "manager").
    static QString normalisedRole(const QString& slug);
    static bool sameRole(const QString& a, const QString& b);
    // What a role holds by itself, whatever permissions are listed: a
    // manager everything, a salesperson selling and opening sessions.
    static bool roleGrants(const QString& roleSlug, const QString& permission);
    bool canCreateSession() const;
    // Adding people to the business: "can_create_members", never for a
    // director's membership.
    bool canCreateMembers() const;
};

}  // namespace app
