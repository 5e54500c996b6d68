#include "procurement/pdf/po_pdf_service.h"

#include "procurement/models/procurement_purchase_order.h"

namespace app {

void PoPdfService::exportToPdf(QObject*, const ProcurementPurchaseOrder&, Done done) {
    if (done) done(false, QStringLiteral("the document writer is not available yet"));
}

}  // namespace app
