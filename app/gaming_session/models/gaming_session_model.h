#pragma once
// One check-in of a player at a golf or sports business: who played, which
// fees were charged and paid, who recorded it, and its payments. Values it
// cannot read stay absent; only a nested "user" that is no object or a
// "payments" value that is no list of objects fails the record.

#include "services_and_utils/support/answer_reader.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

class PaymentModel;
class GamingSessionModel;

// What the back end said of a scanned session code; "message" is always set.
struct GamingSessionValidation {
    bool valid = false;
    bool isToday = false;
    std::shared_ptr<const GamingSessionModel> session;
    QString message;
    // Why no verdict came (no answer, a server failure, "success": false,
    // an unreadable body); empty when the back end judged the session.
    QString failure;
};

class GamingSessionModel {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessId;
    std::optional<int64_t> userId;  // absent for a guest
    bool isMember = false;
    std::optional<QString> phoneNumber;
    std::shared_ptr<const QList<PaymentModel>> payments;  // null: no list sent
    std::optional<int64_t> cardId;
    std::optional<QString> userName;
    std::optional<QString> profileImage;
    bool isGreenFeesPaid = false;
    bool isAnnualSubPaid = false;
    bool isRangeFeesPaid = false;
    std::optional<double> greenFeesAmount;
    std::optional<double> rangeFeesAmount;
    std::optional<double> annualSubscriptionAmount;
    std::optional<double> totalAmount;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<int64_t> createdById;
    std::optional<QString> createdByName;
    std::optional<int64_t> posOperatorId;
    std::optional<QString> posOperatorName;

    static std::optional<GamingSessionModel> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);

    // All 22 keys in their order, absent fields as null.
    nlohmann::ordered_json toJson() const;
    // {"type":"session","id":"<id>"}; empty without an id.
    QString getQRCodeData() const;

    // "created_at" as written (a zone makes it UTC), or none.
    std::optional<QDateTime> sessionDate() const;
    // The same instant in local time, for showing: a zoned stamp is not shown
    // in UTC hours.
    std::optional<QDateTime> localSessionDate() const;
    // The operator's name, else the creator's, else "Unknown".
    QString effectiveCreatorName() const;
    // The annual fee does not count.
    bool isPaid() const { return isGreenFeesPaid || isRangeFeesPaid; }

    // POST "gaming_sessions/validate"; never fails: every failure is a result.
    // With a context, nothing is reported once it is gone.
    static void validateSession(int64_t sessionId, int64_t businessId, std::function<void(GamingSessionValidation)> done,
                                QObject* context = nullptr);
    // GET "gaming_sessions/<id>?business_id=<id>": the record, or why not
    // ("not found" only for a 404).
    static void getById(int64_t sessionId, int64_t businessId,
                        std::function<void(const ReadRecord<GamingSessionModel>&)> done, QObject* context = nullptr);
};

}  // namespace app

Q_DECLARE_METATYPE(std::shared_ptr<const app::GamingSessionModel>)
