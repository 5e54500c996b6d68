#pragma once
// A quotation to a procurement customer: the first document of the sales chain.

#include "procurement/models/document_calls.h"
#include "procurement/models/financial_line_item.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class ProcurementQuotation : public ProcurementDocument,
                             public DocumentTotals,
                             public DocumentAdjustments,
                             public CustomerParty,
                             public DocumentCallsOf<ProcurementQuotation, ProcurementDocType::quotation> {
public:
    std::optional<QDateTime> validUntil;
    std::optional<QDateTime> issueDate;
    std::optional<QString> customerNote;
    std::optional<QList<FinancialLineItem>> items;

    bool isSent() const { return statusIs("sent"); }
    bool isAccepted() const { return statusIs("accepted"); }

    // nullopt (with the reason) when a text key holds another kind or a line
    // cannot be read; numbers and dates never fail.
    static std::optional<ProcurementQuotation> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The keys a client may set, in the kind's order, each only when set.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
