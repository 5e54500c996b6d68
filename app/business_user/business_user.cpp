#include "business_user.h"

#include "business/business.h"
#include "images/image_services.h"
#include "services_and_utils/support/record_reader.h"
#include "users/user_model.h"
#include "users/user_role.h"
#include "wallet/models/wallet.h"

#include <nlohmann/json.hpp>

namespace app {
namespace business_user_wallet {

// The wallet record sits below this one and cannot include it: the member a
// wallet nests is read and written here, set when the library loads.
[[maybe_unused]] const bool codecSet = installNestedCodec<BusinessUser>();

}  // namespace business_user_wallet

namespace {

QString idText(const std::optional<int64_t>& v) { return v ? QString::number(*v) : QStringLiteral("null"); }

}  // namespace

std::optional<BusinessUser> BusinessUser::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    BusinessUser m;
    m.id = r.whole("id");
    m.businessId = r.whole("business_id");
    m.userId = r.whole("user_id");
    m.roleId = r.whole("role_id");
    m.user = nestedRecord<UserModel>(r, "user");
    m.role = nestedRecord<UserRole>(r, "role");
    m.business = nestedRecord<Business>(r, "business");

    if (const auto name = r.text("name")) m.name = *name;
    else m.name = m.user ? m.user->name : QStringLiteral("No name");
    if (const auto gender = r.text("gender")) m.gender = *gender;
    else m.gender = (m.user && m.user->gender) ? *m.user->gender : QStringLiteral("No gender");
    m.phoneNumber = r.text("phone_number");
    m.email = r.text("email");
    if (r.has("referees")) m.referees = std::make_shared<const Json>(r.value("referees"));
    if (const auto profile = r.text("profile_image")) m.profileImage = ImageServices::getImageStorageLink(*profile);
    else if (m.user) m.profileImage = m.user->profileImage;
    m.providedImage = r.text("provided_image");
    m.providedProfileImage = r.text("provided_profile_image");
    if (const auto image = r.text("image")) m.image = ImageServices::getImageStorageLink(*image);

    if (const Json* list = r.list("permissions")) {
        for (const Json& element : *list) {
            if (!element.is_object()) {
                r.fail(QStringLiteral("a permission is not an object"));
                break;
            }
            QString why;
            auto p = BusinessUserPermission::fromJson(element, &why);
            if (!p) {
                r.fail(why);
                break;
            }
            m.permissions.append(*p);
        }
    }
    m.wallet = nestedRecord<Wallet>(r, "wallet");
    if (const Json* fee = r.object("fee_status")) {
        QString why;
        if (auto status = FeeStatus::fromJson(*fee, &why)) m.feeStatus = *status;
        else r.fail(why);
    }
    const Json& franchise = r.value("is_franchise_member");
    m.isFranchiseMember = franchise.is_boolean() && franchise.get<bool>();
    m.provisionalId = r.text("provisional_id");
    const Json& synced = r.value("is_synced");
    m.isSynced = !(synced.is_boolean() && !synced.get<bool>());
    m.syncedAt = r.text("synced_at");

    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return m;
}

Json BusinessUser::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["business_id"] = jsonOf(businessId);
    j["user_id"] = jsonOf(userId);
    j["role_id"] = jsonOf(roleId);
    j["provisional_id"] = jsonOf(provisionalId);
    j["is_synced"] = isSynced;
    j["synced_at"] = jsonOf(syncedAt);
    return j;
}

QString BusinessUser::toString() const {
    return QStringLiteral("BusinessUser(id: %1, businessId: %2, userId: %3, roleId: %4)")
        .arg(idText(id), idText(businessId), idText(userId), idText(roleId));
}

std::optional<QString> BusinessUser::getPhone() const {
    if (phoneNumber && !phoneNumber->isEmpty()) return phoneNumber;
    if (user) return user->phoneNumber;
    return std::nullopt;
}

std::optional<QString> BusinessUser::getEmail() const {
    if (email && !email->isEmpty()) return email;
    if (user) return user->email;
    return std::nullopt;
}

const QStringList& BusinessUser::directorPermissions() {
    static const QStringList eight = {
        QStringLiteral("can_view_customer_details"),  QStringLiteral("can_view_payment_history"),
        QStringLiteral("can_view_order_history"),     QStringLiteral("can_view_sessions"),
        QStringLiteral("can_generate_reports"),       QStringLiteral("can_view_customer_wallet_balances"),
        QStringLiteral("can_view_stock_take_reports"), QStringLiteral("can_view_reminders"),
    };
    return eight;
}

bool BusinessUser::hasPermission(const QString& permission) const {
    for (const BusinessUserPermission& p : permissions)
        if (p.slug && *p.slug == permission) return true;
    if (!role || !role->slug) return false;
    const QString slug = UserRole::normalisedSlug(*role->slug);
    if (slug == QLatin1String("manager")) return true;  // rules: allow role-tested-by-hand - the membership's own grants, read by PermissionChecker
    if (slug == QLatin1String("director")) return directorPermissions().contains(permission);  // rules: allow role-tested-by-hand - as above
    return false;
}

}  // namespace app
