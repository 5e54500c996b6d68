// A person as one business sees them reads the member record, which sits
// above the user's; so the user's read of "business_users/get_this_user" is
// kept here, above both.

#include "users/user_model.h"

#include "business_user/business_user.h"
#include "services_and_utils/support/api_service.h"

#include <nlohmann/json.hpp>

namespace app {

using Json = nlohmann::ordered_json;

// Tells three outcomes apart: a failed answer gives nullopt and leaves error alone, a malformed
// record gives nullopt and sets error, and a body without records gives an answer whose fields are
// unset.
std::optional<ThisUserAnswer> UserModel::readThisUser(const ApiResponse& answer, QString* error) {
    if (!answer.succeeded()) return std::nullopt;
    const Json& body = answer.data();
    ThisUserAnswer out;
    if (!body.is_object()) return out;
    QString why;
    const auto user = body.find("user");
    // Null and an empty array both count as no user: "user": [] leaves out.user unset, while
    // "user": [1] fails with "user: not an object".
    if (user != body.end() && !user->is_null() && !(user->is_array() && user->empty())) {
        if (!user->is_object() || !(out.user = fromJson(*user, &why))) {
            if (error) *error = QStringLiteral("user: ") + (why.isEmpty() ? QStringLiteral("not an object") : why);
            return std::nullopt;
        }
    }
    const auto member = body.find("business_user");
    if (member != body.end() && !member->is_null() && !(member->is_array() && member->empty())) {
        std::optional<BusinessUser> m;
        // A value that is not an object skips the parse and leaves m empty, so both kinds of bad
        // record end in the error below.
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
        // An empty text becomes nullopt, so after a failed request done gets nullopt twice; a
        // message comes with a malformed record only.
        if (done) done(result, error.isEmpty() ? std::nullopt : std::optional<QString>(error));
    });
}

}  // namespace app
