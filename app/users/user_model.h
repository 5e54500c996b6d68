#pragma once
// A platform account: the signed-in user, a customer, a member.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class UserModel {
public:
    int64_t id = 0;
    QString name;
    std::optional<QString> email;
    std::optional<QDateTime> emailVerifiedAt;  // local time
    bool isAdmin = false;
    std::optional<QString> phoneNumber;
    std::optional<QString> countryCode;
    bool isActive = false;
    std::optional<QString> providerOfAccountCreation;
    bool isAgent = false;
    std::optional<QString> profileImage;  // "profile_image", else "provided_profile_image"
    std::optional<QString> gender;
    std::optional<QString> defaultPaymentPhoneNumber;
    std::optional<QString> userName;
    bool isUsernamePublic = false;

    // nullopt when "id" is not a whole number, "name" is missing or not text,
    // or a text field holds another kind.
    static std::optional<UserModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // All fifteen keys, absent values as null.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
