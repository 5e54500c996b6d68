#pragma once
// A proforma invoice, optionally made from a quotation.

#include "procurement/models/document_calls.h"
#include "procurement/models/financial_line_item.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class ProcurementProformaInvoice
    : public ProcurementDocument,
      public DocumentTotals,
      public DocumentAdjustments,
      public CustomerParty,
      public DocumentCallsOf<ProcurementProformaInvoice, ProcurementDocType::proformaInvoice> {
public:
    std::optional<int64_t> quotationId;
    std::optional<QDateTime> validUntil;
    std::optional<QString> paymentTerms;
    std::optional<int64_t> paymentMethodId;
    std::optional<QDateTime> issueDate;
    std::optional<QString> customerNote;
    std::optional<QList<FinancialLineItem>> items;

    // nullopt (with the reason) when a text key holds another kind or a line
    // cannot be read; numbers and dates never fail.
    static std::optional<ProcurementProformaInvoice> fromJson(const nlohmann::ordered_json& json,
                                                              QString* error = nullptr);
    // The keys a client may set, in the kind's order, each only when set.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
