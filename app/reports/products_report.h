#pragma once
// The stock report's data: the back end's products report read into one
// item per listing with its batches, and every stock figure the screen, the
// file and the printout show (current stock, low and out of stock, value at
// the selling price, near-expiry and expired batches). The figures are
// worked out once, when the answer is read, at one reading of the clock, so
// the three always agree and a paint never recomputes them.

#include "business_price/business_price.h"
#include "inventory_batches/inventory_batch_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

struct ProductSalesData {
    int64_t businessPriceId = 0;
    int64_t unitsSold = 0;
    static std::optional<ProductSalesData> fromJson(const nlohmann::ordered_json& json, QString* error);
};

struct SupplierSummary {
    std::optional<int64_t> supplierId;
    QString supplierName = QStringLiteral("Unknown");
    std::optional<int64_t> productCount;
    std::optional<double> totalQuantitySupplied;
    static std::optional<SupplierSummary> fromJson(const nlohmann::ordered_json& json, QString* error);
};

class ProductReportItem {
public:
    BusinessPrice businessPrice;
    QList<InventoryBatchModel> batches;

    // Figures, fixed when the item is made.
    QString name;
    double currentStock = 0;
    bool isOutOfStock = false;
    bool isLowStock = false;
    double inventoryValue = 0;
    bool hasExpiringBatches = false;
    bool hasExpiredBatches = false;
    std::optional<QDateTime> nearestExpiryDate;

    static ProductReportItem make(BusinessPrice price, QList<InventoryBatchModel> batches, const QDateTime& now);

    bool tracked() const { return businessPrice.trackInventory; }
    double unitPrice() const { return businessPrice.sellingPrice(); }
    double reorderLevel() const { return businessPrice.reorderLevel.value_or(0); }
    bool showsBatches() const { return businessPrice.useBatchTracking && !batches.isEmpty(); }
};

class ProductsReportResult {
public:
    // The items in answer order.
    QList<ProductReportItem> products;
    // The moment every figure was worked out at.
    QDateTime asOf;

    // Lists of indices into `products`.
    QList<int> lowStockProducts;  // answer order
    QList<int> expiringProducts;  // answer order, tracked or not
    QList<int> stockTracked;      // tracked, highest value first
    QList<int> outOfStock;        // the stock-tracked list's out-of-stock items, in its order
    int expiredCount = 0;
    int totalBatches = 0;
    double totalInventoryValue = 0;

    int lowStockCount() const { return int(lowStockProducts.size()); }
    int expiringCount() const { return int(expiringProducts.size()); }
    const ProductReportItem& at(int index) const { return products.at(index); }

    // Fails as a whole (none, with the reason) when a part has the wrong kind.
    static std::optional<ProductsReportResult> fromJson(const nlohmann::ordered_json& json, const QDateTime& now,
                                                        QString* error = nullptr);
    // The lists and counts from the items.
    void computeFigures();
};

struct ProductsReportFetch {
    bool failed = false;
    // The load broke off with an error of its own (not an answer of none):
    // the screen keeps what it showed.
    bool thrown = false;
    QString error;
    std::shared_ptr<const ProductsReportResult> result;  // set when not failed
};

class ProductsReportService {
public:
    // GET "reports/products?business_id=<id>" from the cloud. No business,
    // a failed request or an unreadable answer is a failure, never an empty
    // catalogue.
    static void fetchReport(QObject* context, std::optional<int64_t> businessId,
                            std::function<void(const ProductsReportFetch&)> done);

    // Tests: answers in place of the request. Empty: the back end.
    using Fetcher = std::function<void(QObject* context, int64_t businessId, std::function<void(const ProductsReportFetch&)> done)>;
    static void setFetcher(Fetcher fetcher);
};

}  // namespace app
