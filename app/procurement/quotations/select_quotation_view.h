#pragma once
// Picks one quotation that may be billed (approved, sent or accepted),
// optionally of one customer: closes with the chosen quotation as a
// SharedProcurementDocument, or with nothing on back.

#include "procurement/widgets/procurement_document_list.h"

#include <optional>

namespace app {

class SelectQuotationView : public ProcurementDocumentList {
    Q_OBJECT
public:
    explicit SelectQuotationView(std::optional<int64_t> customerId = std::nullopt, QWidget* parent = nullptr);
};

}  // namespace app
