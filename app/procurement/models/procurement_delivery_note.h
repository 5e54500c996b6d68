#pragma once
// A delivery note for goods of a sales order; it carries no money.

#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class DeliveryNoteItem {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessPriceId;
    std::optional<QString> productName;
    std::optional<double> quantity;
    std::optional<QString> unit;
    std::optional<double> qtyDelivered;
    std::optional<QString> lotSerialNumber;
    std::optional<int64_t> sortOrder;
    bool isSection = false;
    bool isNote = false;
    std::optional<QString> description;

    static std::optional<DeliveryNoteItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The set keys, then "sort_order" (0 without one) and both flags; never "id".
    nlohmann::ordered_json toJson() const;
};

class ProcurementDeliveryNote : public ProcurementDocument,
                                public CustomerParty,
                                public AdvancingCallsOf<ProcurementDeliveryNote, ProcurementDocType::deliveryNote> {
public:
    std::optional<int64_t> salesOrderId;
    std::optional<QString> deliveryAddress;
    std::optional<QDateTime> shippingDate;
    std::optional<QDateTime> issueDate;
    std::optional<QString> customerNote;
    std::optional<QList<DeliveryNoteItem>> items;

    // nullopt (with the reason) when a text key holds another kind or a line
    // cannot be read; numbers and dates never fail.
    static std::optional<ProcurementDeliveryNote> fromJson(const nlohmann::ordered_json& json,
                                                           QString* error = nullptr);
    // The keys a client may set, in the kind's order, each only when set.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
