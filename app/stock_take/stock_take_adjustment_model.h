#pragma once
// One adjustment the back end computed from a stock take's counts, and the
// answers of approving all of them and of applying them.

#include "stock_take/stock_take_answer.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class ActionKey;

class BusinessPrice;
class StockTakeItem;
class ApplyResult;
class ApproveAllResult;

class StockTakeAdjustment {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> stockTakeId;
    std::optional<int64_t> stockTakeItemId;
    std::optional<int64_t> businessPriceId;
    std::optional<QString> adjustmentType;
    std::optional<double> expectedQuantity;
    std::optional<double> countedQuantity;
    std::optional<double> varianceQuantity;
    std::optional<double> varianceValue;
    std::optional<QString> status;
    std::optional<QString> reason;
    std::optional<QString> reasonCategory;
    std::optional<QString> managerNotes;
    bool isNewProduct = false;
    std::optional<QString> newProductName;
    std::optional<QString> newProductBarcode;
    std::shared_ptr<const StockTakeItem> stockTakeItem;
    std::shared_ptr<const BusinessPrice> businessPrice;

    QString statusLabel() const;
    bool isPending() const { return status == QStringLiteral("pending"); }
    bool isApproved() const { return status == QStringLiteral("approved"); }
    bool isRejected() const { return status == QStringLiteral("rejected"); }
    bool isModified() const { return status == QStringLiteral("modified"); }
    // (value, label) in the order the dialogs offer them.
    static QList<QPair<QString, QString>> reasonCategories();
    std::optional<QString> reasonCategoryLabel() const;
    QString productName() const;
    std::optional<QString> barcode() const;

    static std::optional<StockTakeAdjustment> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;

    // Only status 200 is a success for these six.
    static void list(int64_t stockTakeId, const std::optional<QString>& status, int page, int perPage,
                     StockTakeCallback<QList<StockTakeAdjustment>> done, QObject* context = nullptr);
    static void approve(int64_t adjustmentId, const std::optional<QString>& reason,
                        const std::optional<QString>& reasonCategory, StockTakeCallback<bool> done,
                        QObject* context = nullptr);
    static void modify(int64_t adjustmentId, double newQuantity, const std::optional<QString>& reason,
                       const std::optional<QString>& reasonCategory, StockTakeCallback<bool> done,
                       QObject* context = nullptr);
    static void reject(int64_t adjustmentId, const std::optional<QString>& managerNotes, StockTakeCallback<bool> done,
                       QObject* context = nullptr);
    // Always a result; a failure has success false and, where known, why.
    // Sent under `key`, which belongs to `context`.
    static void approveAll(int64_t stockTakeId, ActionKey& key, std::function<void(const ApproveAllResult&)> done,
                           QObject* context);
    static void apply(int64_t stockTakeId, ActionKey& key, std::function<void(const ApplyResult&)> done,
                      QObject* context);
};

// The answer of applying the approved adjustments (count from
// "applied_count") or of approving all ("approved_count").
class AdjustmentsResult {
public:
    int64_t count = 0;
    bool success = false;
    std::optional<QString> message;

    // An explicit "success" false or a "status" other than "success" fails;
    // a "message" decides only when both are absent.
    static AdjustmentsResult fromJson(const nlohmann::ordered_json& json, const char* countKey);
};

class ApplyResult : public AdjustmentsResult {
public:
    int64_t appliedCount() const { return count; }
    static ApplyResult fromJson(const nlohmann::ordered_json& json);
};

class ApproveAllResult : public AdjustmentsResult {
public:
    int64_t approvedCount() const { return count; }
    static ApproveAllResult fromJson(const nlohmann::ordered_json& json);
};

}  // namespace app
