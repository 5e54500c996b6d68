#pragma once
// One quotation: the generic detail with the quotation's own overview, its
// proforma invoices, "Create Proforma Invoice" once it may be billed, the
// PDF download and the floating attach button.

#include "procurement/models/procurement_quotation.h"
#include "procurement/widgets/generic_procurement_detail_view.h"

namespace app {

class QuotationDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit QuotationDetailView(int64_t quotationId, QWidget* parent = nullptr);

    const ProcurementQuotation* quotation() const;
    // Statuses that allow a proforma invoice and the PDF.
    static bool mayBill(const QString& status);

    void createProformaInvoice();
    void downloadPdf();
};

}  // namespace app
