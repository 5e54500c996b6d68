#pragma once
// A credit note against an invoice. It has totals but no discount or shipping.

#include "procurement/models/document_calls.h"
#include "procurement/models/financial_line_item.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class ProcurementCreditNote : public ProcurementDocument,
                              public DocumentTotals,
                              public CustomerParty,
                              public AdvancingCallsOf<ProcurementCreditNote, ProcurementDocType::creditNote> {
public:
    std::optional<int64_t> linkedInvoiceId;
    std::optional<QString> reason;
    std::optional<QDateTime> issueDate;
    std::optional<QString> customerNote;
    std::optional<QList<FinancialLineItem>> items;

    // nullopt (with the reason) when a text key holds another kind or a line
    // cannot be read; numbers and dates never fail.
    static std::optional<ProcurementCreditNote> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The keys a client may set, in the kind's order, each only when set.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
