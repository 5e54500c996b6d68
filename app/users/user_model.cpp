/*
 * Converts an account between its JSON record and a typed value, and writes that JSON to the
 * preferences store. Reading notes its problems in one RecordReader and gives a user only when
 * none was noted. Saving goes through toJson, whose keys are all ones that fromJson reads.
 */
#include "user_model.h"

#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<UserModel> UserModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    UserModel u;
    // A missing id has to fail the read, because the field's default of 0 would otherwise pass for
    // a real id.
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
    // Whichever picture is chosen, toJson writes it under "profile_image" alone, so a stored user
    // no longer tells which key it came from.
    u.profileImage = r.has("profile_image") ? r.text("profile_image") : r.text("provided_profile_image");
    u.gender = r.text("gender");
    u.defaultPaymentPhoneNumber = r.text("default_payment_phone_number");
    u.userName = r.text("user_name");
    u.isUsernamePublic = r.flag("is_username_public");
    // Checked once, after all fields were tried; a partly filled user is dropped here and never
    // handed out.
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
    PrefsService::setString(kStoreKey, QString::fromStdString(toJson().dump()),
                            [done = std::move(done)](bool ok, const QString& error) {
                                // `done` may be empty, as its default argument is, and calling an
                                // empty std::function throws.
                                if (done) done(ok ? std::nullopt : std::optional<QString>(error));
                            });
}

}  // namespace app
