#pragma once
// A platform account: the signed-in user, a customer, a member.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

class ApiResponse;

class BusinessUser;
struct ThisUserAnswer;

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

    // Stores this user as the signed-in one, as the JSON text of toJson,
    // under kStoreKey; `done` gets the store's error, if any.
    void saveToHive(std::function<void(const std::optional<QString>& error)> done = {}) const;
    static constexpr const char* kStoreKey = "laravel_user_data";

    // A person as one business sees them: nullopt for any status but 200,
    // else the records present in the answer (an empty one when both are
    // null). A record in a 200 answer that cannot be read gives nullopt
    // with `error` set.
    using ThisUserDone = std::function<void(const std::optional<ThisUserAnswer>& result, const std::optional<QString>& error)>;
    static void getThisUser(const QString& userId, const QString& businessId, ThisUserDone done,
                            QObject* context = nullptr);
    static std::optional<ThisUserAnswer> readThisUser(const ApiResponse& answer, QString* error);
    // (Both read the member record, which sits above this one: they are
    // defined with the rules above both, in users/rules/this_user.cpp.)
};

// What "business_users/get_this_user" holds; either may be missing.
struct ThisUserAnswer {
    std::optional<UserModel> user;
    std::shared_ptr<const BusinessUser> businessUser;
};

}  // namespace app
