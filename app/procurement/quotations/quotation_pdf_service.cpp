/*
 * Draws one quotation onto PDF pages and gives the result a file name. The drawing goes from top
 * to bottom: header, details grid, customer box, line table, totals and the two notes, so the
 * order of the calls is the order on paper. buildPdf returns just the bytes, while exportToPdf
 * hands the same call to the shared exporter, which supplies the header.
 */
#include "procurement/quotations/quotation_pdf_service.h"

#include "procurement/models/procurement_quotation.h"
#include "procurement/models/procurement_status.h"
#include "procurement/pdf/procurement_pdf_page.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

namespace quotation_pdf_service_cpp {

using Page = ProcurementPdfPage;

void drawQuotation(Page& page, const ProcurementQuotation& q, const ProcurementPdfExport::Header& header) {
    page._drawHeader(header.logo, header.businessName, QStringLiteral("Quotation"),
                     Page::headerReference(q.referenceNumber, QStringLiteral("QTN")));
    // A quotation without a status is shown as a draft, and a missing or empty currency as a dash.
    page.drawInfoGrid(QStringLiteral("Document Details"),
                      {{QStringLiteral("Status"), ProcurementStatus::displayName(q.status.value_or(QStringLiteral("draft")))},
                       {QStringLiteral("Currency"), q.currency && !q.currency->isEmpty() ? *q.currency : QStringLiteral("—")},
                       {QStringLiteral("Issue Date"), Page::_fmtDate(q.issueDate)},
                       {QStringLiteral("Valid Until"), Page::_fmtDate(q.validUntil)}});
    if (q.customer && q.customer->is_object()) {
        // Each entry as text: a phone sent as a number prints its digits, a null prints nothing.
        page.drawPartyBox(QStringLiteral("Customer"), q.customerName(), lenient::textAt(*q.customer, "email"),
                          lenient::textAt(*q.customer, "phone_number"));
    }
    // Without lines the table is left out altogether, column titles included, and the totals
    // follow directly.
    if (q.items && !q.items->isEmpty()) {
        QList<Page::Line> lines;
        lines.reserve(q.items->size());
        for (const FinancialLineItem& item : *q.items) lines.append(page.pricedLine(item));
        page.drawLineTable(QStringLiteral("Line Items"), Page::pricedColumns(), lines);
    }
    page._drawTotals(Page::moneyRows(q, q), Page::grandTotalText(q));
    page._drawNotesSection(QStringLiteral("Customer Note"), q.customerNote);
    page._drawNotesSection(QStringLiteral("Internal Notes"), q.notes);
}

}  // namespace quotation_pdf_service_cpp

std::optional<QByteArray> QuotationPdfService::buildPdf(const ProcurementQuotation& document,
                                                        const ProcurementPdfExport::Header& header, QString* error) {
    // The drawing callback borrows the document and header by reference, so it must not be kept
    // beyond this call.
    return ProcurementPdfExport::render(QStringLiteral("Quotation"),
                                        [&](ProcurementPdfPage& page) { quotation_pdf_service_cpp::drawQuotation(page, document, header); }, error);
}

QString QuotationPdfService::fileName(const ProcurementQuotation& document) {
    return ProcurementPdfPage::fileName(document.referenceNumber, QStringLiteral("QTN-"), document.id);
}

void QuotationPdfService::exportToPdf(QObject* context, const ProcurementQuotation& document, Done done) {
    // The callback holds its own copy of the quotation, so the caller's object may change or go
    // away before the exporter calls it.
    ProcurementPdfExport::run(
        context, QStringLiteral("Quotation"), fileName(document),
        [document](const ProcurementPdfExport::Header& header, QString* error) { return buildPdf(document, header, error); },
        std::move(done));
}

}  // namespace app
