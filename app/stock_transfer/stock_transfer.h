#pragma once
// A stock transfer as the back end sends it: the transfer, its product lines
// and their batches. Read-only; a text key holding another kind, or a line or
// batch that is not an object, fails the whole reading.

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class StockTransferBatch {
public:
    std::optional<int64_t> id;
    std::optional<double> quantity;
    std::optional<QString> batchNumber;
    std::optional<QString> expiryDate;

    static std::optional<StockTransferBatch> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

class StockTransferProduct {
public:
    std::optional<int64_t> id;
    std::optional<double> quantity;
    std::optional<double> unitCost;
    std::optional<bool> usesBatchTracking;
    std::optional<QString> productNameValue;  // the embedded product's "name"
    std::optional<QList<StockTransferBatch>> stockTransferBatches;

    static std::optional<StockTransferProduct> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    QString productName() const { return productNameValue.value_or(QStringLiteral("Unknown Product")); }
};

class StockTransfer {
public:
    std::optional<int64_t> id;
    std::optional<QString> referenceNumber;
    std::optional<int64_t> recipientId;
    std::optional<QString> status;
    std::optional<QString> notes;
    std::optional<QString> createdAt;
    std::optional<QString> senderName;
    std::optional<QString> recipientName;
    std::optional<int64_t> productsCount;
    // Absent when the answer has no such list.
    std::optional<QList<StockTransferProduct>> stockTransferProducts;

    static std::optional<StockTransfer> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // "Pending", "Approved"... the status itself when unknown, "" without one.
    QString statusLabel() const;
    QColor statusColor() const;
};

}  // namespace app
