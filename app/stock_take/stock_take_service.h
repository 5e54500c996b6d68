#pragma once
// The one entry of the stock-take screens into the back end, and the owner
// of counting without a network: every count is stored on this computer
// first, uploaded at once while the internet is up, and the counts that wait
// go up in batches when the person asks.

#include "offline/database/database_helper.h"
#include "stock_take/stock_take_adjustment_model.h"
#include "stock_take/stock_take_item_model.h"
#include "stock_take/stock_take_model.h"
#include "services_and_utils/support/action_key.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace app {

class StockTakeService : public QObject {
    Q_OBJECT
public:
    static StockTakeService& instance();
    static constexpr int kBatchSize = 50;

    // The device id of this run: made on first use, never stored.
    QString deviceId();

    // ---- counting ----
    // `count.syncId` is made here. True once the count is stored; while the
    // internet is up the single upload is awaited first, whatever its outcome.
    void saveCountedItem(StockTakeItemInput count, std::function<void(bool)> done);
    // The waiting counts of `countedById` (the current membership), oldest
    // first, 50 to a request, one request after another. Counts of another
    // account stay waiting.
    void syncPendingItems(int64_t stockTakeId, std::optional<int64_t> countedById,
                          std::function<void(const stocktake::SyncResult&)> done);
    std::optional<int64_t> getPendingSyncCount(int64_t stockTakeId);
    // Downloaded products first, then this computer's new-product counts,
    // then (only online) the back end.
    void lookupProductByBarcode(const QString& code, int64_t businessId, int64_t stockTakeId,
                                StockTakeCallback<std::optional<StockTakeProduct>> done);
    // Replaces the stock take's downloaded products in one transaction; a
    // failed or empty download keeps the old ones. A failed one comes with
    // the text to show.
    void downloadProductsForOffline(int64_t businessId, int64_t stockTakeId,
                                    std::function<void(std::optional<StockTakeProductsResponse>, QString)> done);
    // Local only: at most 20.
    StockTakeAnswer<QList<StockTakeProduct>> searchProducts(const QString& query, int64_t stockTakeId);

    // ---- forwards ----
    void createStockTake(int64_t businessId, const QString& name, const std::optional<QString>& description,
                         std::optional<int64_t> operatorId, ActionKey& key,
                         StockTakeCallback<std::optional<StockTake>> done, QObject* context);
    void listStockTakes(int64_t businessId, const std::optional<QString>& status, int page, int perPage,
                        StockTakeCallback<QList<StockTake>> done, QObject* context = nullptr);
    void getStockTakeDetails(int64_t stockTakeId, StockTakeCallback<StockTake> done, QObject* context = nullptr);
    void startStockTake(int64_t stockTakeId, std::optional<int64_t> operatorId, StockTakeCallback<bool> done,
                        QObject* context = nullptr);
    void completeStockTake(int64_t stockTakeId, std::optional<int64_t> operatorId, StockTakeCallback<bool> done,
                           QObject* context = nullptr);
    void cancelStockTake(int64_t stockTakeId, StockTakeCallback<bool> done, QObject* context = nullptr);
    void getCountedItems(int64_t stockTakeId, int page, int perPage, StockTakeCallback<QList<StockTakeItem>> done,
                         QObject* context = nullptr);
    // `key` belongs to `context`, the screen that adds.
    void addParticipant(int64_t memberId, int64_t stockTakeId, ActionKey& key, StockTakeCallback<bool> done,
                        QObject* context);
    void getParticipants(int64_t stockTakeId, StockTakeCallback<QList<StockTakeParticipant>> done,
                         QObject* context = nullptr);
    void removeParticipant(int64_t memberId, int64_t stockTakeId, StockTakeCallback<bool> done,
                           QObject* context = nullptr);
    void getAdjustments(int64_t stockTakeId, int page, int perPage, const std::optional<QString>& status,
                        StockTakeCallback<QList<StockTakeAdjustment>> done, QObject* context = nullptr);
    void approveAdjustment(int64_t adjustmentId, const std::optional<QString>& reason,
                           const std::optional<QString>& reasonCategory, StockTakeCallback<bool> done,
                           QObject* context = nullptr);
    void modifyAdjustment(int64_t adjustmentId, const std::optional<QString>& reason,
                          const std::optional<QString>& reasonCategory, double newQuantity,
                          StockTakeCallback<bool> done, QObject* context = nullptr);
    void rejectAdjustment(int64_t adjustmentId, const std::optional<QString>& managerNotes,
                          StockTakeCallback<bool> done, QObject* context = nullptr);
    void approveAllAdjustments(int64_t stockTakeId, std::function<void(const ApproveAllResult&)> done,
                               QObject* context = nullptr);
    void applyAdjustments(int64_t stockTakeId, std::function<void(const ApplyResult&)> done,
                          QObject* context = nullptr);

    // A stored count row as an upload item.
    static StockTakeItem itemFromRow(const nlohmann::ordered_json& row, int64_t stockTakeId);

private:
    StockTakeService() = default;
    void syncSingleItem(const StockTakeItem& item, std::function<void()> done);
    void sendBatches(std::shared_ptr<QList<StockTakeItem>> items, int64_t stockTakeId, int from,
                     std::shared_ptr<stocktake::SyncResult> total,
                     std::function<void(const stocktake::SyncResult&)> done);

    QString deviceId_;
    // Per stock take; std::map keeps a key where it is while others are added.
    std::map<int64_t, ActionKey> approveAllKeys_;
    std::map<int64_t, ActionKey> applyKeys_;
};

}  // namespace app
