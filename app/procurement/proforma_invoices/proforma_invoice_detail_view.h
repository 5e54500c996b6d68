#pragma once
// One proforma invoice: the generic detail with its own overview ("Payment
// Terms"), no advance step and no PDF.

#include "procurement/models/procurement_proforma_invoice.h"
#include "procurement/widgets/generic_procurement_detail_view.h"

namespace app {

class ProformaInvoiceDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit ProformaInvoiceDetailView(int64_t proformaInvoiceId, QWidget* parent = nullptr);
};

}  // namespace app
