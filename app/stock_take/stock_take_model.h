#pragma once
// A stock take of one business and the members taking part in it. The back
// end sets every status; the client asks for the moves and reads the result.

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/answer_reader.h"
#include "stock_take/stock_take_answer.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class BusinessUser;

class StockTake {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessId;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> status;
    std::optional<int64_t> createdById;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> approvedAt;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<int64_t> totalProducts;
    std::optional<int64_t> itemsCounted;
    std::optional<int64_t> participantCount;
    std::optional<int64_t> pendingAdjustments;
    std::shared_ptr<const BusinessUser> createdBy;

    QString statusLabel() const;
    bool isDraft() const { return status == QStringLiteral("draft"); }
    bool isInProgress() const { return status == QStringLiteral("in_progress"); }
    bool isPendingApproval() const { return status == QStringLiteral("pending_approval"); }
    bool isApproved() const { return status == QStringLiteral("approved"); }
    bool isCancelled() const { return status == QStringLiteral("cancelled"); }
    bool canCount() const { return isInProgress(); }
    bool canCancel() const { return isDraft() || isInProgress() || isPendingApproval(); }

    // nullopt, with the reason, when a text key holds another kind or a
    // nested value is no object. Numbers and dates never fail.
    static std::optional<StockTake> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The eleven stored keys; counters and creator are not written.
    nlohmann::ordered_json toJson() const;

    // The back end's operations (one POST each; `context` gone: no call back).
    // A creation sent under `key`, which `context` owns.
    static void create(int64_t businessId, const QString& name, const std::optional<QString>& description,
                       std::optional<int64_t> operatorId, ActionKey& key,
                       StockTakeCallback<std::optional<StockTake>> done, QObject* context);
    static void list(int64_t businessId, int page, int pageSize, const std::optional<QString>& status,
                     StockTakeCallback<QList<ReadRow<StockTake>>> done, QObject* context = nullptr);
    static void getDetails(int64_t stockTakeId, StockTakeCallback<StockTake> done, QObject* context = nullptr);
    static void start(int64_t stockTakeId, std::optional<int64_t> operatorId, StockTakeCallback<bool> done,
                      QObject* context = nullptr);
    static void complete(int64_t stockTakeId, std::optional<int64_t> operatorId, StockTakeCallback<bool> done,
                         QObject* context = nullptr);
    static void cancel(int64_t stockTakeId, StockTakeCallback<bool> done, QObject* context = nullptr);
};

class StockTakeParticipant {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> stockTakeId;
    std::optional<int64_t> memberId;
    std::optional<int64_t> itemsCounted;
    std::optional<QDateTime> lastSyncedAt;
    std::optional<QDateTime> createdAt;
    std::shared_ptr<const BusinessUser> member;

    QString name() const;

    static std::optional<StockTakeParticipant> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;

    // Sent under `key` (the screen's): a resend after a lost answer links
    // the person once.
    static void add(int64_t stockTakeId, int64_t memberId, ActionKey& key, StockTakeCallback<bool> done,
                    QObject* context);
    static void list(int64_t stockTakeId, StockTakeCallback<QList<StockTakeParticipant>> done,
                     QObject* context = nullptr);
    static void remove(int64_t stockTakeId, int64_t memberId, StockTakeCallback<bool> done,
                       QObject* context = nullptr);
};

namespace stocktake {
// Shared by the stock-take readers.
std::optional<QDateTime> readDate(const nlohmann::ordered_json& v);
// D40b: an empty list where an object belongs counts as absent.
bool isAbsentObject(const nlohmann::ordered_json& v);
}  // namespace stocktake

}  // namespace app

Q_DECLARE_METATYPE(app::StockTake)
