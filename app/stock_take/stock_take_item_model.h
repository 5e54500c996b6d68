#pragma once
// One counted line of a stock take (as the back end sends it and as a count
// is uploaded), one product of a stock take's offline list, the answer of
// that list's download and the answer to an upload of counts.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

#include "stock_take/stock_take_model.h"

namespace app {

class BusinessPrice;
class BusinessUser;
class StockTakeProductsResponse;
namespace stocktake {
class SyncResult;
}

class StockTakeItem {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> stockTakeId;
    std::optional<int64_t> businessPriceId;  // 0 for a product without a listing
    std::optional<int64_t> countedById;
    std::optional<double> countedQuantity;
    std::optional<double> snapshotQuantity;
    std::optional<double> observedPrice;
    std::optional<double> observedCostPrice;
    std::optional<QString> notes;
    std::optional<QString> locationDescription;
    std::optional<QStringList> photos;
    std::optional<QString> barcodeScanned;
    std::optional<QDateTime> countedAt;
    std::optional<QString> syncId;
    bool isNewProduct = false;
    std::optional<QString> newProductName;
    std::optional<QString> newProductBarcode;
    std::shared_ptr<const BusinessPrice> businessPrice;
    std::shared_ptr<const BusinessUser> countedBy;

    double variance() const { return countedQuantity.value_or(0) - snapshotQuantity.value_or(0); }
    bool hasVariance() const { return variance() != 0; }
    double varianceValue() const;

    static std::optional<StockTakeItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
    // The upload form of one count.
    nlohmann::ordered_json toSyncJson() const;

    static void list(int64_t stockTakeId, int page, int pageSize, StockTakeCallback<QList<StockTakeItem>> done,
                     QObject* context = nullptr);
    // Always answers with a result: one that reached no server, or whose
    // answer was unreadable, has `reached` false and every count waiting.
    static void syncItems(const QString& deviceId, const QList<StockTakeItem>& items, int64_t stockTakeId,
                          std::function<void(const stocktake::SyncResult&)> done, QObject* context = nullptr);
    static void getProductsForSync(int64_t businessId, int64_t stockTakeId,
                                   StockTakeCallback<StockTakeProductsResponse> done, QObject* context = nullptr);
    // ok with no listing for "not found" and unsuccessful answers; not ok
    // for an answer of the wrong shape.
    static void identifyBarcode(const QString& barcode, int64_t businessId,
                                StockTakeCallback<std::shared_ptr<const BusinessPrice>> done,
                                QObject* context = nullptr);
};

class StockTakeProduct {
public:
    std::optional<int64_t> businessPriceId;  // absent or 0: no listing yet
    std::optional<double> snapshotQuantity;
    std::optional<double> snapshotPrice;
    std::optional<double> snapshotCostPrice;
    std::optional<QString> productName;
    std::optional<QString> barcode;
    std::optional<QString> altBarcode;
    std::optional<QStringList> photos;

    bool hasListing() const { return businessPriceId.value_or(0) != 0; }

    static std::optional<StockTakeProduct> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
};

class StockTakeProductsResponse {
public:
    std::optional<StockTake> stockTake;
    QList<StockTakeProduct> products;

    static std::optional<StockTakeProductsResponse> fromJson(const nlohmann::ordered_json& json,
                                                             QString* error = nullptr);
};

// The stock take's own upload answer; only the names are shared with the
// offline upload of orders.
namespace stocktake {

class SyncItemResult {
public:
    QString syncId;                      // "" when absent
    QString status = QStringLiteral("failed");  // "synced", "duplicate", anything else a refusal
    std::optional<int64_t> serverId;
    std::optional<QString> error;

    static std::optional<SyncItemResult> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class SyncResult {
public:
    int64_t syncedCount = 0;
    int64_t failedCount = 0;
    // Counts the server already held (answered "duplicate"): an upload
    // repeated after a lost answer is on the server all the same.
    int64_t alreadyHeldCount = 0;
    QList<SyncItemResult> items;
    // Counts sent that got no answer (no server reached, a time-out, a 5xx
    // or a 401): they stay waiting and are not failures.
    int64_t waitingCount = 0;
    // The server answered at least one request with item answers.
    bool reached = false;

    static std::optional<SyncResult> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

// The photos rule of the counted items and products.
std::optional<QStringList> readPhotos(const nlohmann::ordered_json& v);

}  // namespace stocktake

}  // namespace app
