#pragma once
// A sales return: goods of a delivery note coming back. No money, no customer note.

#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class SalesReturnItem {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessPriceId;
    std::optional<int64_t> deliveryNoteItemId;
    std::optional<QString> productName;
    std::optional<double> quantityReturned;
    std::optional<QString> unit;
    std::optional<int64_t> inventoryBatchId;
    std::optional<QString> condition;
    std::optional<QString> reason;
    std::optional<int64_t> sortOrder;

    static std::optional<SalesReturnItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The set keys, then "sort_order" (0 without one); never "id".
    nlohmann::ordered_json toJson() const;
};

class ProcurementSalesReturn : public ProcurementDocument,
                               public CustomerParty,
                               public AdvancingCallsOf<ProcurementSalesReturn, ProcurementDocType::salesReturn> {
public:
    std::optional<int64_t> deliveryNoteId;
    std::optional<QString> reason;
    std::optional<QDateTime> returnDate;
    std::optional<QList<SalesReturnItem>> items;

    // nullopt (with the reason) when a text key holds another kind or a line
    // cannot be read; numbers and dates never fail.
    static std::optional<ProcurementSalesReturn> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The keys a client may set, in the kind's order, each only when set.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
