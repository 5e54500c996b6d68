/*
 * Draws one request for quotation on the shared page pieces and answers either the PDF's bytes or,
 * through the common export, a written file. exportToPdf gives the export a copy of the request
 * and calls buildPdf once the header data arrives; buildPdf then has the renderer call drawRequest
 * with a page. drawRequest keeps to reading order, because each piece starts at the y the one
 * before it left.
 */
#include "procurement/pdf/rfq_pdf_service.h"

#include "procurement/models/procurement_rfq.h"
#include "procurement/models/procurement_status.h"
#include "procurement/pdf/procurement_pdf_page.h"
#include "suppliers/supplier_model.h"

namespace app {

namespace rfq_pdf_service_cpp {

using Page = ProcurementPdfPage;

void drawRequest(Page& page, const ProcurementRfq& rfq, const ProcurementPdfExport::Header& header) {
    // Without a reference of its own the request shows the plain code "RFQ" in the band.
    page._drawHeader(header.logo, header.businessName, QStringLiteral("Request for Quotation"),
                     Page::headerReference(rfq.referenceNumber, QStringLiteral("RFQ")));
    Page::GridStyle details;
    details.minHeight = 80;  // the request's details box is 80 points high
    page.drawInfoGrid(QStringLiteral("Document Details"),
                      {{QStringLiteral("Status"), ProcurementStatus::displayName(rfq.status.value_or(QStringLiteral("draft")))},
                       {QStringLiteral("Currency"), rfq.currency && !rfq.currency->isEmpty() ? *rfq.currency : QStringLiteral("—")},
                       {QStringLiteral("Request Date"), Page::_fmtDate(rfq.requestDate)},
                       {QStringLiteral("Response Deadline"), Page::_fmtDate(rfq.responseDeadline)}},
                      details);
    // The party box is left out when the request has no supplier. A missing e-mail or phone goes
    // in as an empty string.
    if (rfq.supplier)
        page.drawPartyBox(QStringLiteral("Supplier"), rfq.supplier->name, rfq.supplier->email.value_or(QString()),
                          rfq.supplier->phone.value_or(QString()));
    // A request without lines gets no "Items" title and no bare header row.
    if (rfq.items && !rfq.items->isEmpty()) {
        const qreal w = DocumentPdfLayout::kWidth;
        // The fixed columns take 35 + 80 + 80 = 195, so the description gets the remaining w - 195
        // and the four widths add up to w. Changing one width means changing the 195 with it.
        const QList<Page::Column> columns{{QStringLiteral("#"), 35, Qt::AlignHCenter},
                                          {QStringLiteral("Product / Description"), w - 195, Qt::AlignLeft},
                                          {QStringLiteral("Quantity"), 80, Qt::AlignHCenter},
                                          {QStringLiteral("Unit"), 80, Qt::AlignHCenter}};
        QList<Page::Line> lines;
        lines.reserve(rfq.items->size());
        // Only quantity and unit go in as cells: the table numbers the products itself, and lineOf
        // takes the product text from the name and description.
        for (const RfqItem& item : *rfq.items)
            lines.append(Page::lineOf(item.isSection, item.isNote, item.productName, item.description,
                                      {{Page::quantityText(item.quantity), QFont(), QColor()},
                                       {item.unit.value_or(QString()), QFont(), Page::_textGrey}}));
        page.drawLineTable(QStringLiteral("Items"), columns, lines);
    }
    page._drawNotesSection(QStringLiteral("Internal Notes"), rfq.notes);
}

}  // namespace rfq_pdf_service_cpp

std::optional<QByteArray> RfqPdfService::buildPdf(const ProcurementRfq& document, const ProcurementPdfExport::Header& header,
                                                  QString* error) {
    // The callback borrows the document and the header by reference, so it must run before this
    // call returns.
    return ProcurementPdfExport::render(QStringLiteral("Request for Quotation"),
                                        [&](ProcurementPdfPage& page) { rfq_pdf_service_cpp::drawRequest(page, document, header); }, error);
}

// With id 7 and no reference this gives "RFQ-7.pdf"; a reference "A/12" gives "A_12.pdf".
QString RfqPdfService::fileName(const ProcurementRfq& document) {
    return ProcurementPdfPage::fileName(document.referenceNumber, QStringLiteral("RFQ-"), document.id);
}

void RfqPdfService::exportToPdf(QObject* context, const ProcurementRfq& document, Done done) {
    // The request is captured by value, since the work may run after the caller's own record is
    // gone.
    ProcurementPdfExport::run(
        context, QStringLiteral("RFQ"), fileName(document),
        [document](const ProcurementPdfExport::Header& header, QString* error) { return buildPdf(document, header, error); },
        std::move(done));
}

}  // namespace app
