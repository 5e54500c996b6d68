#pragma once
// The state of one counting session on the counting screen: the stock take,
// who counts, what this session counted, what still waits for upload and the
// last ten counts. Everything goes through StockTakeService.

#include "stock_take/stock_take_item_model.h"
#include "stock_take/stock_take_model.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace app {

class StockTakeService;

class CountingSessionProvider : public QObject {
    Q_OBJECT
public:
    struct RecentCount {
        StockTakeItem item;
        QString productName;
    };
    // What the screen saves for one count.
    struct Count {
        std::optional<QString> barcodeScanned;
        int64_t businessPriceId = 0;
        std::optional<double> costPriceAtCount;
        bool isNewProduct = false;
        std::optional<QString> newProductBarcode;
        double countedQuantity = 0;
        std::optional<QString> newProductName;
        std::optional<QString> notes;
        std::optional<double> priceAtCount;
        std::optional<double> systemQuantity;
        std::optional<QString> productName;
    };

    explicit CountingSessionProvider(QObject* parent = nullptr);
    ~CountingSessionProvider() override;

    void initialize(std::optional<int64_t> businessId, std::optional<int64_t> memberId);
    void startSession(const StockTake& stockTake, std::function<void(bool)> done);
    void endSession();
    void saveCountedItem(const Count& count, std::function<void(bool)> done);
    void syncPendingItems(std::function<void(const stocktake::SyncResult&)> done);
    void lookupBarcode(const QString& code, StockTakeCallback<std::optional<StockTakeProduct>> done);
    StockTakeAnswer<QList<StockTakeProduct>> searchProducts(const QString& query);
    // Whether the products were downloaded, and the text to show when not.
    void downloadProductsForOffline(std::function<void(bool, const QString&)> done);

    const std::optional<StockTake>& stockTake() const { return stockTake_; }
    std::optional<int64_t> businessId() const { return businessId_; }
    std::optional<int64_t> memberId() const { return memberId_; }
    int itemsCountedThisSession() const { return itemsCounted_; }
    int64_t pendingSyncCount() const { return pendingSyncCount_; }
    bool isSyncing() const { return syncing_; }
    int productsDownloaded() const { return productsDownloaded_; }
    QList<RecentCount> recentItems() const { return recent_; }
    QVariantMap sessionSummary() const;

    static constexpr int kRecentLimit = 10;

signals:
    void changed();

private:
    void updatePendingSyncCount();

    StockTakeService& service_;
    std::optional<StockTake> stockTake_;
    std::optional<int64_t> businessId_;
    std::optional<int64_t> memberId_;
    int itemsCounted_ = 0;
    int64_t pendingSyncCount_ = 0;
    bool syncing_ = false;
    int productsDownloaded_ = 0;
    QList<RecentCount> recent_;
    int generation_ = 0;  // a session's late answers do not reach the next
};

}  // namespace app
