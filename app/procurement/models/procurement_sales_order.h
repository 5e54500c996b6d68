#pragma once
// A sales order, optionally made from a proforma invoice; after approval its
// screens move it through processing, shipping and delivery.

#include "procurement/models/document_calls.h"
#include "procurement/models/financial_line_item.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class ProcurementSalesOrder : public ProcurementDocument,
                              public DocumentTotals,
                              public DocumentAdjustments,
                              public CustomerParty,
                              public AdvancingCallsOf<ProcurementSalesOrder, ProcurementDocType::salesOrder> {
public:
    std::optional<int64_t> proformaInvoiceId;
    std::optional<QString> paymentTerms;
    std::optional<QDateTime> deliveryDate;
    std::optional<QDateTime> orderDate;
    std::optional<QString> customerNote;
    std::optional<QList<FinancialLineItem>> items;

    // nullopt (with the reason) when a text key holds another kind or a line
    // cannot be read; numbers and dates never fail.
    static std::optional<ProcurementSalesOrder> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The keys a client may set, in the kind's order, each only when set.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
