#pragma once
// A request for quotation: one supplier is asked to quote for a list of
// items. Its lines carry no price.

#include "procurement/models/document_calls.h"
#include "procurement/models/procurement_document.h"

#include <QDateTime>

namespace app {

class SupplierModel;

class RfqItem {
public:
    std::optional<int64_t> id;
    std::optional<int64_t> businessPriceId;
    std::optional<QString> productName;
    std::optional<QString> description;
    std::optional<double> quantity;
    std::optional<QString> unit;
    std::optional<int64_t> sortOrder;
    bool isSection = false;
    bool isNote = false;

    static std::optional<RfqItem> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;
};

class ProcurementRfq : public ProcurementDocument, public DocumentCallsOf<ProcurementRfq, ProcurementDocType::rfq> {
public:
    std::optional<int64_t> supplierId;
    std::optional<QString> currency;
    std::optional<QDateTime> requestDate;
    std::optional<QDateTime> responseDeadline;
    std::optional<QString> supplierResponseNotes;
    std::optional<QString> notes;
    std::shared_ptr<const SupplierModel> supplier;
    std::optional<QList<RfqItem>> items;

    bool isSent() const { return statusIs("sent"); }
    bool isResponded() const { return statusIs("responded"); }

    // nullopt (with the reason) when a text key holds another kind or a line
    // cannot be read; numbers and dates never fail.
    static std::optional<ProcurementRfq> fromJson(const nlohmann::ordered_json& json, QString* error = nullptr);
    nlohmann::ordered_json toJson() const;

    // A copy, for another supplier when one is given.
    static void duplicate(int64_t id, std::optional<int64_t> supplierId, Done done, QObject* context = nullptr) {
        DocumentCalls::duplicate(ProcurementDocType::rfq, id, std::move(done), context, supplierId);
    }
};

}  // namespace app
