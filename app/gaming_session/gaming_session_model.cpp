/*
 * Turns one JSON object about a session into a typed record and works out two things from it: when
 * the session was recorded and whose name to show for it. fromJson checks the shape first, then
 * reads each field through the small lookup helpers, fills some gaps from nested objects, and
 * returns either a complete record or nothing. sessionDate and effectiveCreatorName work only from
 * the fields stored there, so they need no JSON.
 */
#include "gaming_session/gaming_session_model.h"

#include "payments/payment_model.h"
#include "services_and_utils/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

std::optional<QString> textAt(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    return textForm(*it);
}

std::optional<int64_t> wholeAt(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it == o.end() ? std::nullopt : wholeNumber(*it);
}

// An empty string counts as no amount: "" gives an absent value and never reaches realNumber.
std::optional<double> realAt(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    if (it->is_string() && it->get<std::string>().empty()) return std::nullopt;
    return realNumber(*it);
}

}  // namespace

std::optional<GamingSessionModel> GamingSessionModel::fromJson(const Json& j, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<GamingSessionModel> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!j.is_object()) return fail(QStringLiteral("not an object"));
    // Takes the place of a missing or null "user", so the pointer is never null and the fallbacks
    // below simply find nothing in it.
    static const Json kNone = Json::object();
    const Json* user = &kNone;
    if (const auto it = j.find("user"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) return fail(QStringLiteral("\"user\" is not an object"));
        user = &*it;
    }
    RecordReader r(j);
    GamingSessionModel s;
    s.id = wholeAt(j, "id");
    s.businessId = wholeAt(j, "business_id");
    s.userId = wholeAt(j, "user_id");
    s.isMember = r.flag("is_member");
    s.phoneNumber = textAt(j, "phone_number");
    if (!s.phoneNumber) s.phoneNumber = textAt(*user, "phone_number");
    // A missing or null list leaves payments null, while [] gives an empty list. One entry that
    // cannot be read fails the whole record.
    if (const auto it = j.find("payments"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) return fail(QStringLiteral("\"payments\" is not a list"));
        auto list = std::make_shared<QList<PaymentModel>>();
        for (const Json& p : *it) {
            QString why;
            auto payment = p.is_object() ? PaymentModel::fromJson(p, &why) : std::nullopt;
            if (!payment) return fail(QStringLiteral("\"payments\": ") + why);
            list->append(std::move(*payment));
        }
        s.payments = std::move(list);
    }
    s.cardId = wholeAt(j, "card_id");
    s.userName = textAt(j, "user_name");
    if (!s.userName) s.userName = textAt(*user, "name");
    s.profileImage = textAt(j, "profile_image");
    if (!s.profileImage) s.profileImage = textAt(*user, "profile_image");
    s.isGreenFeesPaid = r.flag("is_green_fees_paid");
    s.isAnnualSubPaid = r.flag("is_annual_sub_paid");
    s.isRangeFeesPaid = r.flag("is_range_fees_paid");
    s.greenFeesAmount = realAt(j, "green_fees_amount");
    s.rangeFeesAmount = realAt(j, "range_fees_amount");
    s.annualSubscriptionAmount = realAt(j, "annual_subscription_amount");
    s.totalAmount = realAt(j, "total_amount");
    s.createdAt = textAt(j, "created_at");
    s.updatedAt = textAt(j, "updated_at");
    s.createdById = wholeAt(j, "created_by_id");
    // The first key wins: "created_by" is looked at only when "created_by_id" gave no number.
    if (!s.createdById) s.createdById = wholeAt(j, "created_by");
    s.createdByName = textAt(j, "created_by_name");
    if (!s.createdByName)
        if (const auto it = j.find("created_by_user"); it != j.end() && it->is_object()) s.createdByName = textAt(*it, "name");
    s.posOperatorId = wholeAt(j, "pos_operator_id");
    s.posOperatorName = textAt(j, "pos_operator_name");
    return s;
}

std::optional<QDateTime> GamingSessionModel::sessionDate() const {
    if (!createdAt) return std::nullopt;
    return isoDateTime(*createdAt, false);
}

// Empty names are passed over like absent ones: an operator "" with a creator "Ann" gives "Ann",
// and two empty names give "Unknown".
QString GamingSessionModel::effectiveCreatorName() const {
    if (posOperatorName && !posOperatorName->isEmpty()) return *posOperatorName;
    if (createdByName && !createdByName->isEmpty()) return *createdByName;
    return QStringLiteral("Unknown");
}

}  // namespace app
