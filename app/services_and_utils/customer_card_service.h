#pragma once
// Customer cards: QR links under the back end's web host naming a user by
// user name ("<host>/my/<name>" or "<host>/user/<name>", with or without a
// scheme).

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <memory>
#include <optional>

namespace app {

class BusinessUser;
class UserModel;

// The answer of a look-up by user name.
struct CustomerLookupResult {
    std::shared_ptr<const BusinessUser> businessUser;  // already a member here
    std::shared_ptr<const UserModel> user;
    std::shared_ptr<const nlohmann::ordered_json> userData;  // registered, not a member
    bool isExistingCustomer = false;
    bool notFound = false;
    std::optional<QString> error;
};

class CustomerCardService {
public:
    // False for an empty text, and while no web host is configured.
    static bool isCustomerCardInput(const QString& text);
    // The user name of a card link; any other text unchanged; nullopt for an
    // empty text.
    static std::optional<QString> extractUsernameFromQR(const QString& text);
};

}  // namespace app
