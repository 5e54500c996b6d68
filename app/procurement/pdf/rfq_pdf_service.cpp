#include "procurement/pdf/rfq_pdf_service.h"

#include "procurement/models/procurement_rfq.h"

namespace app {

void RfqPdfService::exportToPdf(QObject*, const ProcurementRfq&, Done done) {
    if (done) done(false, QStringLiteral("the document writer is not available yet"));
}

}  // namespace app
