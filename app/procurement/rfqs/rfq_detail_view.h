#pragma once
// One request for quotation by id: overview, lines, the purchase orders made
// from it, history and attachments; its workflow, the copy for the same or
// another supplier, the PDF once sent, and a purchase order made from it.

#include "procurement/widgets/generic_procurement_detail_view.h"

namespace app {

class ProcurementRfq;

class RfqDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit RfqDetailView(int64_t id, QWidget* parent = nullptr);
    const ProcurementRfq* rfq() const;
    static Config configFor(int64_t id);

private:
    void duplicateRfq();
    void duplicateFor(int64_t supplierId);
};

}  // namespace app
