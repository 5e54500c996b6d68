#pragma once
// A stock transfer as the back end sends it: the transfer, its product lines
// and their batches. Read-only; a text key holding another kind, or a line or
// batch that is not an object, fails the whole reading.

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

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
    bool hasProduct = false;                     // "product" was an object
    std::optional<QString> productNameValue;     // the embedded product's "name"
    std::optional<QString> productBarcodeValue;  // its "barcode" when text
    std::optional<QStringList> productPhotoValues;
    std::optional<QList<StockTransferBatch>> stockTransferBatches;

    static std::optional<StockTransferProduct> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    QString productName() const { return productNameValue.value_or(QStringLiteral("Unknown Product")); }
    std::optional<QString> productBarcode() const { return productBarcodeValue; }
    // The product's photos as the back end sent them (a number as its
    // decimal text), or none when it has no list.
    std::optional<QStringList> productPhotos() const;
};

// The creator or the member who processed a transfer; screens read its name.
struct StockTransferPerson {
    std::optional<QString> name;  // the text form of "name", when present
};

class StockTransfer {
public:
    std::optional<int64_t> id;
    std::optional<QString> referenceNumber;
    std::optional<int64_t> recipientId;
    std::optional<QString> status;
    std::optional<QString> notes;
    std::optional<QString> rejectionReason;
    std::optional<QStringList> photos;
    std::optional<QString> submittedAt;
    std::optional<QString> createdAt;
    std::optional<QString> senderName;
    std::optional<QString> recipientName;
    std::optional<int64_t> productsCount;
    std::optional<StockTransferPerson> creator;      // "created_by_user", else "created_by"
    std::optional<StockTransferPerson> processedBy;  // "actioned_by_user", else "actioned_by"
    // Absent when the answer has no such list.
    std::optional<QList<StockTransferProduct>> stockTransferProducts;
    std::optional<int64_t> posOperatorId;
    std::optional<QString> posOperatorName;

    static std::optional<StockTransfer> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // "Pending", "Approved"... the status itself when unknown, "" without one.
    QString statusLabel() const;
    QColor statusColor() const;
    // The desk operator's name, else the creator's, else "Unknown".
    QString effectiveCreatorName() const;
    // Incoming exactly when the business receives it.
    bool isIncomingFor(int64_t businessId) const { return recipientId && *recipientId == businessId; }
    bool isPending() const { return status && *status == QLatin1String("pending"); }
    bool isDraft() const { return status && *status == QLatin1String("draft"); }
};

// One inventory batch the sender can draw from.
class AvailableTransferBatch {
public:
    std::optional<int64_t> id;
    std::optional<QString> batchNumber;
    std::optional<double> quantityRemaining;
    std::optional<QString> expiryDate;

    static std::optional<AvailableTransferBatch> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
};

namespace stock_transfer_text {
// "d/M/yyyy" of an ISO stamp, in local time when it carries a zone; the text
// as it came when it is no stamp.
QString cardDate(const QString& text);
// "d/M/yyyy HH:mm" the same way.
QString dateAndTime(const QString& text);
}  // namespace stock_transfer_text

}  // namespace app
