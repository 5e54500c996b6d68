#pragma once
// One person's place in one business: an employee with a role, a customer or
// a club member. Every permission gate ends in hasPermission().

#include "business_user/permission/business_user_permission.h"
#include "business_user/fee_status.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QStringList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class Business;
class UserModel;
class UserRole;
class Wallet;

class BusinessUser {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessId;
    std::optional<int64_t> userId;
    std::optional<int64_t> roleId;
    std::shared_ptr<const UserModel> user;
    std::shared_ptr<const UserRole> role;
    std::shared_ptr<const Business> business;
    std::shared_ptr<const nlohmann::ordered_json> referees;  // kept as received
    QString name;  // else the user's name, else "No name"
    std::optional<QString> providedImage;
    std::optional<QString> image;  // full link
    QString gender;  // else the user's gender, else "No gender"
    std::optional<QString> providedProfileImage;
    std::optional<QString> profileImage;  // full link, else the user's image
    std::optional<QString> phoneNumber;
    std::optional<QString> email;
    QList<BusinessUserPermission> permissions;
    std::shared_ptr<const Wallet> wallet;
    std::optional<FeeStatus> feeStatus;
    bool isFranchiseMember = false;  // only the JSON true
    std::optional<QString> provisionalId;
    bool isSynced = true;  // false only for the JSON false
    std::optional<QString> syncedAt;

    // nullopt (with the reason) when a nested value is no object, a text
    // field holds another kind, or "permissions" is not a list of objects.
    static std::optional<BusinessUser> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // Exactly "id", "business_id", "user_id", "role_id", "provisional_id",
    // "is_synced", "synced_at": the form in which a member travels inside
    // other records.
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    std::optional<QString> getPhone() const;
    std::optional<QString> getEmail() const;

    // A held slug (exact); everything for the role slug "manager"; the eight
    // viewing rights for "director". Role slugs compare without regard to case.
    bool hasPermission(const QString& permission) const;
    static const QStringList& directorPermissions();
};

}  // namespace app

// Travels in page arguments as this.
Q_DECLARE_METATYPE(std::shared_ptr<const app::BusinessUser>)
