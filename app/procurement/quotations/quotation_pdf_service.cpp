#include "procurement/quotations/quotation_pdf_service.h"

#include "procurement/models/procurement_quotation.h"

namespace app {

void QuotationPdfService::exportToPdf(QObject*, const ProcurementQuotation&, Done done) {
    if (done) done(false, QStringLiteral("the document writer is not available yet"));
}

}  // namespace app
