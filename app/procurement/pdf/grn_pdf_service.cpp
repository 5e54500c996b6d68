#include "procurement/pdf/grn_pdf_service.h"

#include "procurement/models/goods_received_note.h"

namespace app {

void GrnPdfService::exportToPdf(QObject*, const GoodsReceivedNote&, Done done) {
    if (done) done(false, QStringLiteral("the document writer is not available yet"));
}

}  // namespace app
