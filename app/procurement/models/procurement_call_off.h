#pragma once
// A call-off: a release of part of a sales order or contract.

#include "procurement/models/document_calls.h"
#include "procurement/models/financial_line_item.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class ProcurementCallOff : public ProcurementDocument,
                           public DocumentTotals,
                           public DocumentAdjustments,
                           public CustomerParty,
                           public AdvancingCallsOf<ProcurementCallOff, ProcurementDocType::callOff> {
public:
    std::optional<int64_t> salesOrderId;
    std::optional<QString> parentContractReference;
    std::optional<QString> callOffNumber;
    std::optional<QDateTime> deadline;
    std::optional<QDateTime> releaseDate;
    std::optional<QString> customerNote;
    std::optional<QList<FinancialLineItem>> items;

    // nullopt (with the reason) when a text key holds another kind or a line
    // cannot be read; numbers and dates never fail.
    static std::optional<ProcurementCallOff> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    // The keys a client may set, in the kind's order, each only when set.
    nlohmann::ordered_json toJson() const;
};

}  // namespace app
