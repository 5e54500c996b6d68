/*
 * Carries a session record between JSON and C++ in both directions and asks the back end about
 * sessions. validateSession posts an id and runs the answer through validationOf, which separates
 * a verdict on the session from a failure to get one and reads a nested session with fromJson.
 * getById leaves its answer to readRecord. Both requests report through a callback, not a return
 * value. toJson writes the flat keys that fromJson looks at first, so a written record can be read
 * back without the nested objects it may have come from.
 */
#include "gaming_session/models/gaming_session_model.h"

#include "payments/models/payment_model.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"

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

std::optional<double> realAt(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    if (it->is_string() && it->get<std::string>().empty()) return std::nullopt;
    return realNumber(*it);
}

}  // namespace

// The error pointer may be null, and its target is written only on failure; on success it keeps
// what the caller had in it. A failure returns nothing at all, not a half-filled record.
std::optional<GamingSessionModel> GamingSessionModel::fromJson(const Json& j, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<GamingSessionModel> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!j.is_object()) return fail(QStringLiteral("not an object"));
    // The user pointer leads either into j or to this shared empty object, in which each lookup
    // finds nothing, so the fallbacks below need no null check.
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
    // The record's own value goes first; without "user_name", a "user" of {"name": "Ann"} makes
    // userName "Ann".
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
    if (!s.createdById) s.createdById = wholeAt(j, "created_by");
    s.createdByName = textAt(j, "created_by_name");
    // A "created_by_user" that is no object is passed over, unlike a non-null "user" of the wrong
    // type, which fails the record.
    if (!s.createdByName)
        if (const auto it = j.find("created_by_user"); it != j.end() && it->is_object()) s.createdByName = textAt(*it, "name");
    s.posOperatorId = wholeAt(j, "pos_operator_id");
    s.posOperatorName = textAt(j, "pos_operator_name");
    return s;
}

// Values filled from nested objects or second keys come out under the flat keys: a session read
// with "created_by": 7 is written with "created_by_id": 7. The JSON type keeps insertion order, so
// moving an assignment moves its key.
Json GamingSessionModel::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["business_id"] = jsonOf(businessId);
    j["user_id"] = jsonOf(userId);
    j["is_member"] = isMember;
    j["phone_number"] = jsonOf(phoneNumber);
    if (payments) {
        Json list = Json::array();
        for (const PaymentModel& p : *payments) list.push_back(p.toJson());
        j["payments"] = std::move(list);
    } else {
        // Null and [] stay apart, so a reader can still tell "no list sent" from "no payments".
        j["payments"] = nullptr;
    }
    j["card_id"] = jsonOf(cardId);
    j["user_name"] = jsonOf(userName);
    j["profile_image"] = jsonOf(profileImage);
    j["is_green_fees_paid"] = isGreenFeesPaid;
    j["is_annual_sub_paid"] = isAnnualSubPaid;
    j["is_range_fees_paid"] = isRangeFeesPaid;
    j["green_fees_amount"] = jsonOf(greenFeesAmount);
    j["range_fees_amount"] = jsonOf(rangeFeesAmount);
    j["annual_subscription_amount"] = jsonOf(annualSubscriptionAmount);
    j["total_amount"] = jsonOf(totalAmount);
    j["created_at"] = jsonOf(createdAt);
    j["updated_at"] = jsonOf(updatedAt);
    j["created_by_id"] = jsonOf(createdById);
    j["created_by_name"] = jsonOf(createdByName);
    j["pos_operator_id"] = jsonOf(posOperatorId);
    j["pos_operator_name"] = jsonOf(posOperatorName);
    return j;
}

QString GamingSessionModel::getQRCodeData() const {
    if (!id) return {};
    // The id goes in as text, so id 42 gives {"type":"session","id":"42"}, whereas validateSession
    // sends it as a number.
    const Json code = {{"type", "session"}, {"id", std::to_string(*id)}};
    return QString::fromStdString(code.dump());
}

std::optional<QDateTime> GamingSessionModel::localSessionDate() const {
    if (!createdAt) return std::nullopt;
    return isoDateTime(*createdAt, true);
}

namespace {

// Only a JSON true counts; 1, "true", null or a missing key give false, so a loosely typed value
// cannot make a session valid.
bool onlyTrue(const Json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

std::optional<QString> bodyMessage(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    const auto it = body.find("message");
    if (it == body.end() || it->is_null()) return std::nullopt;
    return textForm(*it);
}

GamingSessionValidation validationOf(const ApiResponse& r) {
    GamingSessionValidation v;
    // An answer that succeeded comes here only because its body could not be used, so it gets the
    // unreadable text; others get the text of the answer itself. The message is set first because
    // messageToShow takes it as its argument.
    const auto failed = [&r] {
        GamingSessionValidation f;
        f.message = QStringLiteral("Failed to validate session");
        f.failure = r.succeeded() ? AnswerReader::unreadableText() : r.messageToShow(f.message);
        return f;
    };
    // Not sent, not heard, a server failure, "success": false or a body that
    // is no JSON: a failure, not a verdict. A refusal of the session itself
    // (a 4xx with its reason) is the back end's verdict.
    const int status = r.statusCode();
    // A 404 passes both checks below and ends as a verdict, with valid false and failure empty; a
    // 500 that did not succeed ends in failed().
    const bool refusedTheSession = status == 403 || status == 404 || status == 409 || status == 422;
    if (r.error() && !refusedTheSession) return failed();
    if (!r.succeeded() && !refusedTheSession) return failed();
    if (r.succeeded() && r.hasData()) {
        const Json& body = r.data();
        if (!body.is_object()) return failed();
        v.valid = onlyTrue(body, "is_valid");
        v.isToday = onlyTrue(body, "is_today");
        if (const auto it = body.find("session"); it != body.end() && !it->is_null()) {
            if (!it->is_object()) return failed();
            auto s = GamingSessionModel::fromJson(*it);
            // A session that cannot be read turns the whole answer into a failure, even beside
            // "is_valid": true; the flags already read are dropped with v.
            if (!s) return failed();
            v.session = std::make_shared<const GamingSessionModel>(std::move(*s));
        }
        v.message = bodyMessage(body).value_or(v.valid ? QStringLiteral("Session is valid") : QStringLiteral("Session is not valid"));
        return v;
    }
    // Reached by a refusal and by a success without data. Here valid keeps its default false, and
    // an empty message is replaced like a missing one.
    const std::optional<QString> said = r.hasData() ? bodyMessage(r.data()) : std::nullopt;
    v.message = said && !said->isEmpty() ? *said : QStringLiteral("Session is not valid");
    return v;
}

}  // namespace

void GamingSessionModel::validateSession(int64_t sessionId, int64_t businessId,
                                         std::function<void(GamingSessionValidation)> done, QObject* context) {
    const Json body = {{"type", "session"}, {"id", sessionId}, {"business_id", businessId}};
    // The callback owns done, because the ApiService is a temporary that is gone when this
    // statement ends.
    ApiService(context).post(QStringLiteral("gaming_sessions/validate"), body,
                             [done = std::move(done)](const ApiResponse& r) { done(validationOf(r)); });
}

void GamingSessionModel::getById(int64_t sessionId, int64_t businessId,
                                 std::function<void(const ReadRecord<GamingSessionModel>&)> done, QObject* context) {
    // Session 42 of business 7 gives "gaming_sessions/42?business_id=7".
    const QString path = QStringLiteral("gaming_sessions/%1?business_id=%2").arg(sessionId).arg(businessId);
    ApiService(context).get(path, [done = std::move(done)](const ApiResponse& r) { done(readRecord<GamingSessionModel>(r)); });
}

std::optional<QDateTime> GamingSessionModel::sessionDate() const {
    if (!createdAt) return std::nullopt;
    return isoDateTime(*createdAt, false);
}

QString GamingSessionModel::effectiveCreatorName() const {
    if (posOperatorName && !posOperatorName->isEmpty()) return *posOperatorName;
    if (createdByName && !createdByName->isEmpty()) return *createdByName;
    return QStringLiteral("Unknown");
}

}  // namespace app
