#pragma once
// A purchase order to a supplier, optionally following a request for
// quotation and filed under a market category.

#include "procurement/models/document_calls.h"
#include "procurement/models/financial_line_item.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class SupplierModel;
class ProcurementRfq;
class MarketCategory;

class ProcurementPurchaseOrder : public ProcurementDocument,
                                 public DocumentTotals,
                                 public DocumentAdjustments,
                                 public DocumentCallsOf<ProcurementPurchaseOrder, ProcurementDocType::purchaseOrder> {
public:
    std::optional<int64_t> supplierId;
    std::optional<int64_t> rfqId;
    std::optional<int64_t> marketCategoryId;
    std::optional<QString> contractReferenceNo;
    std::optional<QString> pfiReference;
    std::optional<QString> supplierReference;
    std::optional<QString> shipToAddress;
    std::optional<QString> shipVia;
    std::optional<int64_t> expectedManufacturingDays;
    std::optional<int64_t> expectedShippingDays;
    std::optional<QDateTime> expectedArrival;
    std::optional<QString> deliverTo;
    std::optional<QDateTime> orderDate;
    std::optional<QDateTime> dueDate;
    std::optional<QString> originCountry;
    std::optional<QString> incoterm;
    std::optional<QString> notes;
    std::shared_ptr<const SupplierModel> supplier;
    std::shared_ptr<const ProcurementRfq> rfq;
    std::shared_ptr<const MarketCategory> marketCategory;
    std::optional<QList<PurchaseOrderItem>> items;

    bool isSent() const { return statusIs("sent"); }
    bool isCompleted() const { return statusIs("completed"); }

    // nullopt (with the reason) when a text key holds another kind or a line
    // or nested record cannot be read; numbers and dates never fail.
    static std::optional<ProcurementPurchaseOrder> fromJson(const nlohmann::ordered_json& json,
                                                            QString* error = nullptr);
    nlohmann::ordered_json toJson() const;

    // The order's one step of its own: always {"status": "completed"}.
    static void advanceStatus(int64_t id, Done done, QObject* context = nullptr) {
        DocumentCalls::advanceStatus(ProcurementDocType::purchaseOrder, id, QStringLiteral("completed"),
                                     std::move(done), context);
    }
};

}  // namespace app
