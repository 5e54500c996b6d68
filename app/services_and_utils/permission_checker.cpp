/*
 * Decides what the person at the screen may do, from one of two sources: the operator of an
 * unlocked desk session, or else the current business member. fromContext() captures both, and
 * most questions then go to the operator when there is one. canMakeSaleFromContext() makes the
 * same choice itself and logs each step. Roles are compared in normalised form, and a role can
 * grant a right that the person's own permission list lacks.
 */
#include "permission_checker.h"
#include "services_and_utils/support/personal_log.h"

#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "users/user_model.h"
#include "users/user_role.h"

#include <QDebug>

namespace app {
namespace {

// Empty when the member, the role or its slug is missing; an empty text equals none of the role
// names tested here, so such a member gets nothing by role.
QString memberRoleSlug(const BusinessUser* member) {
    return (member && member->role && member->role->slug) ? PermissionChecker::normalisedRole(*member->role->slug)
                                                          : QString();
}

QString flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

const QString kCanMakeSale = QStringLiteral("can_make_sale");

}  // namespace

PermissionChecker PermissionChecker::fromContext(const PosSessionProvider* session, const EntityManagement* entity) {
    PermissionChecker c;
    // A locked session counts as no session: its operator is not taken over, and the questions go
    // to the business member.
    if (session && session->currentOperator() && !session->isLocked()) {
        c.posOperator = session->currentOperator();
        c.isInPosMode = true;
    }
    if (entity) c.businessUser = entity->getCurrentBusinessUser();
    return c;
}

// Looks at the business member even while an operator is active, unlike isManager(). isRole() with
// "director" follows the operator instead, so the two can differ during a desk session.
bool PermissionChecker::isDirector() const { return memberRoleSlug(businessUser.get()) == QLatin1String("director"); }  // rules: allow role-tested-by-hand - the checker itself

bool PermissionChecker::isManager() const {
    if (isInPosMode && posOperator) return posOperator->isManager();
    return memberRoleSlug(businessUser.get()) == QLatin1String("manager");  // rules: allow role-tested-by-hand - the checker itself
}

// An active operator's answer is final: a right missing there is not looked for on the business
// member.
bool PermissionChecker::hasPermission(const QString& permission) const {
    if (isInPosMode && posOperator) return posOperator->hasPermission(permission);
    return businessUser && businessUser->hasPermission(permission);
}

// Managers and directors pass by role alone, whatever their permission list says; others need the
// permission itself.
bool PermissionChecker::holdsRight(const QString& permission) const {
    return isManager() || isRole(QStringLiteral("director")) || hasPermission(permission);
}

QString PermissionChecker::normalisedRole(const QString& slug) { return UserRole::normalisedSlug(slug); }

bool PermissionChecker::sameRole(const QString& a, const QString& b) { return normalisedRole(a) == normalisedRole(b); }

QString PermissionChecker::roleSlug() const {
    if (isInPosMode && posOperator) return normalisedRole(posOperator->roleSlug);
    return memberRoleSlug(businessUser.get());
}

bool PermissionChecker::isRole(const QString& slug) const {
    const QString held = roleSlug();
    // The empty test matters because two empty slugs would compare equal, and somebody without a
    // role would then match an empty `slug`.
    return !held.isEmpty() && held == normalisedRole(slug);
}

// Answers from the role name alone, without any person's permission list: a manager gets whatever
// is asked, sales gets two named rights, and other roles get nothing.
bool PermissionChecker::roleGrants(const QString& roleSlug, const QString& permission) {
    if (sameRole(roleSlug, QStringLiteral("manager"))) return true;
    if (sameRole(roleSlug, QStringLiteral("sales")))
        return permission == kCanMakeSale || permission == QLatin1String("can_create_sessions");
    return false;
}

// Sales passes by role here, in line with roleGrants(), so a sales person needs no listed
// permission to open a session.
bool PermissionChecker::canCreateSession() const {
    if (isManager()) return true;
    if (isRole(QStringLiteral("sales"))) return true;
    return hasPermission(QStringLiteral("can_create_sessions"));
}

bool PermissionChecker::canCreateMembers() const {
    // Tested first, so a director is refused even when the permission is listed.
    if (isDirector()) return false;
    return hasPermission(QStringLiteral("can_create_members"));
}

bool PermissionChecker::canMakeSaleFromContext(const PosSessionProvider* session, const EntityManagement* entity) {
    qDebug().noquote() << "PermissionChecker.canMakeSaleFromContext: Starting check";
    if (session) {
        const auto& op = session->currentOperator();
        qDebug().noquote() << "PermissionChecker: PosSessionProvider found - isLoggedIn=" + flag(session->isLoggedIn()) +
                                  ", isLocked=" + flag(session->isLocked()) + ", hasOperator=" + flag(op.has_value());
        // Every path inside this block returns. An operator without the right is therefore
        // refused, even if the business member behind the session could sell.
        if (op && !session->isLocked()) {
            qDebug().noquote() << "PermissionChecker: Checking operator - name=" + personal_log::text(op->operatorName) +
                                      ", role=" + op->roleSlug + ", isManager=" + flag(op->isManager());
            qDebug().noquote() << "PermissionChecker: Operator permissions=[" + op->permissions.join(", ") + "]";
            if (op->isManager()) {
                qDebug().noquote() << "PermissionChecker: Operator is manager - returning true";
                return true;
            }
            // The operator's slug is raw and needs sameRole(), whereas the member's slug further
            // down was already normalised by memberRoleSlug() and can be compared directly.
            if (sameRole(op->roleSlug, QStringLiteral("sales"))) {
                qDebug().noquote() << "PermissionChecker: Operator has sales role - returning true";
                return true;
            }
            const bool allowed = op->hasPermission(kCanMakeSale);
            qDebug().noquote() << "PermissionChecker: Checking CAN_MAKE_SALE permission (" + kCanMakeSale +
                                      ") - result=" + flag(allowed);
            return allowed;
        }
        qDebug().noquote() << "PermissionChecker: POS session not active, falling back to business user";
    } else {
        qDebug().noquote() << "PermissionChecker: PosSessionProvider not available - no desk session holder";
    }

    // Reached when there is no session, no operator or a locked one. Without a source for the
    // member either, the answer is no.
    if (!entity) {
        qDebug().noquote() << "PermissionChecker: EntityManagement not available - no current-business holder";
        qDebug().noquote() << "PermissionChecker: No permission found - returning false";
        return false;
    }
    const auto member = entity->getCurrentBusinessUser();
    const QString slug = memberRoleSlug(member.get());
    QString who = QStringLiteral("null");
    // The name is for the log only: the member's own, else the linked user's, else "No name". Real
    // names pass through personal_log::text(), while the bare "null" for a missing member is
    // written as it is.
    if (member) who = !member->name.isEmpty() ? member->name : (member->user ? member->user->name : QStringLiteral("No name"));
    qDebug().noquote() << "PermissionChecker: BusinessUser found - " + (member ? personal_log::text(who) : who) +
                              ", role=" + slug;
    if (!member) {
        qDebug().noquote() << "PermissionChecker: BusinessUser is null";
        qDebug().noquote() << "PermissionChecker: No permission found - returning false";
        return false;
    }
    qDebug().noquote() << "PermissionChecker: BusinessUser roleSlug=" + slug;
    if (slug == QLatin1String("manager")) {  // rules: allow role-tested-by-hand - the checker itself
        qDebug().noquote() << "PermissionChecker: BusinessUser is manager - returning true";
        return true;
    }
    if (slug == QLatin1String("sales")) {
        qDebug().noquote() << "PermissionChecker: BusinessUser has sales role - returning true";
        return true;
    }
    // Only roles other than manager and sales get this far, directors included, and for them the
    // member's listed permission decides.
    const bool allowed = member->hasPermission(kCanMakeSale);
    qDebug().noquote() << "PermissionChecker: Checking CAN_MAKE_SALE permission (" + kCanMakeSale +
                              ") - result=" + flag(allowed);
    return allowed;
}

}  // namespace app
