#pragma once
// One purchase order by id: overview, lines, its goods received notes, the
// history and attachments, and its workflow up to "Mark Completed"; a sent
// or completed order receives goods and downloads as a PDF.

#include "procurement/widgets/generic_procurement_detail_view.h"

namespace app {

class ProcurementPurchaseOrder;

class PurchaseOrderDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit PurchaseOrderDetailView(int64_t id, QWidget* parent = nullptr);
    const ProcurementPurchaseOrder* order() const;
    static Config configFor(int64_t id);
};

}  // namespace app
