#include "user_model.h"

#include "auth/auth_service.h"
#include "business_user/business_user.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<UserModel> UserModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    UserModel u;
    if (const auto id = r.whole("id")) u.id = *id;
    else r.fail(QStringLiteral("\"id\" is missing or not a whole number"));
    u.name = r.requiredText("name");
    u.email = r.text("email");
    if (const auto verified = r.text("email_verified_at")) u.emailVerifiedAt = isoDateTime(*verified, true);
    u.isAdmin = r.flag("is_admin");
    u.phoneNumber = r.text("phone_number");
    u.countryCode = r.text("country_code");
    u.isActive = r.flag("is_active");
    u.providerOfAccountCreation = r.text("provider_of_account_creation");
    u.isAgent = r.flag("is_agent");
    u.profileImage = r.has("profile_image") ? r.text("profile_image") : r.text("provided_profile_image");
    u.gender = r.text("gender");
    u.defaultPaymentPhoneNumber = r.text("default_payment_phone_number");
    u.userName = r.text("user_name");
    u.isUsernamePublic = r.flag("is_username_public");
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return u;
}

Json UserModel::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["name"] = name.toStdString();
    j["email"] = jsonOf(email);
    j["email_verified_at"] = emailVerifiedAt ? Json(isoText(emailVerifiedAt->toLocalTime()).toStdString()) : Json();
    j["is_admin"] = isAdmin;
    j["phone_number"] = jsonOf(phoneNumber);
    j["country_code"] = jsonOf(countryCode);
    j["is_active"] = isActive;
    j["provider_of_account_creation"] = jsonOf(providerOfAccountCreation);
    j["is_agent"] = isAgent;
    j["profile_image"] = jsonOf(profileImage);
    j["default_payment_phone_number"] = jsonOf(defaultPaymentPhoneNumber);
    j["user_name"] = jsonOf(userName);
    j["is_username_public"] = isUsernamePublic;
    j["gender"] = jsonOf(gender);
    return j;
}

void UserModel::saveToHive(std::function<void(const std::optional<QString>&)> done) const {
    AuthService::saveUser(*this, std::move(done));
}

std::optional<ThisUserAnswer> UserModel::readThisUser(const ApiResponse& answer, QString* error) {
    if (!answer.succeeded()) return std::nullopt;
    const Json& body = answer.data();
    ThisUserAnswer out;
    if (!body.is_object()) return out;
    QString why;
    const auto user = body.find("user");
    if (user != body.end() && !user->is_null() && !(user->is_array() && user->empty())) {
        if (!user->is_object() || !(out.user = fromJson(*user, &why))) {
            if (error) *error = QStringLiteral("user: ") + (why.isEmpty() ? QStringLiteral("not an object") : why);
            return std::nullopt;
        }
    }
    const auto member = body.find("business_user");
    if (member != body.end() && !member->is_null() && !(member->is_array() && member->empty())) {
        std::optional<BusinessUser> m;
        if (member->is_object()) m = BusinessUser::fromJson(*member, &why);
        if (!m) {
            if (error) *error = QStringLiteral("business_user: ") + (why.isEmpty() ? QStringLiteral("not an object") : why);
            return std::nullopt;
        }
        out.businessUser = std::make_shared<const BusinessUser>(std::move(*m));
    }
    return out;
}

void UserModel::getThisUser(const QString& userId, const QString& businessId, ThisUserDone done, QObject* context) {
    const Json body{{"business_id", businessId.toStdString()}, {"user_id", userId.toStdString()}};
    ApiService(context).post(QStringLiteral("business_users/get_this_user"), body, [done = std::move(done)](const ApiResponse& r) {
        QString error;
        const auto result = readThisUser(r, &error);
        if (done) done(result, error.isEmpty() ? std::nullopt : std::optional<QString>(error));
    });
}

}  // namespace app
