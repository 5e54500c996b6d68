#pragma once
// A goods received note: what arrived from a supplier against a purchase
// order, line by line with what was rejected and where it is stored.

#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class SupplierModel;
class ProcurementPurchaseOrder;

class GrnItem {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> purchaseOrderItemId;
    std::optional<int64_t> businessPriceId;
    std::optional<QString> productName;
    std::optional<QString> description;
    std::optional<QString> unit;
    std::optional<double> orderedQuantity;
    std::optional<double> receivedQuantity;
    std::optional<double> rejectedQuantity;
    std::optional<QString> rejectionReason;
    std::optional<QString> batchNumber;
    std::optional<QString> expiryDate;  // the text as sent, never parsed
    std::optional<QString> storageLocation;
    std::optional<int64_t> sortOrder;
    bool isSection = false;
    bool isNote = false;

    static std::optional<GrnItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
};

class GoodsReceivedNote : public ProcurementDocument,
                          public DocumentCallsOf<GoodsReceivedNote, ProcurementDocType::grn> {
public:
    std::optional<int64_t> purchaseOrderId;
    std::optional<int64_t> supplierId;
    std::optional<QDateTime> receivedDate;
    // "received_by_name", else "received_by".
    std::optional<QString> receivedByName;
    std::optional<QString> inspectedBy;
    std::optional<QString> deliveryNoteNumber;
    std::optional<QString> vehicleNumber;
    std::optional<QString> driverName;
    std::optional<QString> warehouseLocation;
    std::optional<QString> notes;
    std::shared_ptr<const SupplierModel> supplier;
    std::shared_ptr<const ProcurementPurchaseOrder> purchaseOrder;
    std::optional<QList<GrnItem>> items;

    bool isApproved() const { return statusIs("approved"); }

    // nullopt (with the reason) when a text key holds another kind or a line
    // or nested record cannot be read; numbers and dates never fail.
    static std::optional<GoodsReceivedNote> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
