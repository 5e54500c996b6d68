/*
 * Turns a purchase order into PDF bytes and starts the export that saves and opens them. The
 * export path hands ProcurementPdfExport::run a builder, which run calls later with the business
 * name and logo it has gathered. The builder goes through buildPdf and the shared render step to
 * drawOrder, where the page object is filled from top to bottom. Each block starts at the height
 * the one before it left, so the order of the calls is the order on paper.
 */
#include "procurement/pdf/po_pdf_service.h"

#include "procurement/models/procurement_purchase_order.h"
#include "procurement/models/procurement_status.h"
#include "procurement/pdf/procurement_pdf_page.h"
#include "suppliers/supplier_model.h"

namespace app {

namespace po_pdf_service_cpp {

using Page = ProcurementPdfPage;

// Missing and empty text both become a dash, so a label in the details grid never stands beside a
// blank.
QString orDash(const std::optional<QString>& text) { return text && !text->isEmpty() ? *text : QStringLiteral("—"); }

void drawOrder(Page& page, const ProcurementPurchaseOrder& po, const ProcurementPdfExport::Header& header) {
    page._drawHeader(header.logo, header.businessName, QStringLiteral("Purchase Order"),
                     Page::headerReference(po.referenceNumber, QStringLiteral("PO")));
    // Entries fill the grid in pairs, left then right, so Status sits beside Currency and the six
    // make three rows. An order without a status is shown as a draft.
    page.drawInfoGrid(QStringLiteral("Document Details"),
                      {{QStringLiteral("Status"), ProcurementStatus::displayName(po.status.value_or(QStringLiteral("draft")))},
                       {QStringLiteral("Currency"), orDash(po.currency)},
                       {QStringLiteral("Order Date"), Page::_fmtDate(po.orderDate)},
                       {QStringLiteral("Due Date"), Page::_fmtDate(po.dueDate)},
                       {QStringLiteral("Incoterm"), orDash(po.incoterm)},
                       {QStringLiteral("Origin Country"), orDash(po.originCountry)}});
    if (po.supplier)
        page.drawPartyBox(QStringLiteral("Supplier"), po.supplier->name, po.supplier->email.value_or(QString()),
                          po.supplier->phone.value_or(QString()));

    QList<Page::InfoEntry> shipping;
    // Unlike the details grid, this one leaves out absent values, so later entries move up and a
    // label has no fixed side.
    auto add = [&shipping](const char* label, const std::optional<QString>& value) {
        if (value && !value->isEmpty()) shipping.append({QLatin1String(label), *value});
    };
    add("Ship Via", po.shipVia);
    add("Deliver To", po.deliverTo);
    add("Ship To Address", po.shipToAddress);
    add("Contract Ref", po.contractReferenceNo);
    add("Supplier Ref", po.supplierReference);
    add("PFI Ref", po.pfiReference);
    if (po.expectedArrival) shipping.append({QStringLiteral("Expected Arrival"), Page::_fmtDate(po.expectedArrival)});
    if (!shipping.isEmpty()) page.drawInfoGrid(QStringLiteral("Shipping & References"), shipping);

    // An order without items gets no table, but the summary below is still drawn.
    if (po.items && !po.items->isEmpty()) {
        QList<Page::Line> lines;
        lines.reserve(po.items->size());
        for (const PurchaseOrderItem& item : *po.items) lines.append(page.pricedLine(item));
        page.drawLineTable(QStringLiteral("Line Items"), Page::pricedColumns(), lines);
    }
    // The order is passed twice because it serves both as the totals and as the adjustments
    // (discount, shipping) that moneyRows reads.
    page._drawTotals(Page::moneyRows(po, po), Page::grandTotalText(po));
    page._drawNotesSection(QStringLiteral("Internal Notes"), po.notes);
}

}  // namespace po_pdf_service_cpp

std::optional<QByteArray> PoPdfService::buildPdf(const ProcurementPurchaseOrder& document, const ProcurementPdfExport::Header& header,
                                                 QString* error) {
    return ProcurementPdfExport::render(QStringLiteral("Purchase Order"),
                                        [&](ProcurementPdfPage& page) { po_pdf_service_cpp::drawOrder(page, document, header); }, error);
}

QString PoPdfService::fileName(const ProcurementPurchaseOrder& document) {
    return ProcurementPdfPage::fileName(document.referenceNumber, QStringLiteral("PO-"), document.id);
}

void PoPdfService::exportToPdf(QObject* context, const ProcurementPurchaseOrder& document, Done done) {
    // The builder holds its own copy of the order: run calls it from a later turn of the event
    // loop, when the caller's reference may no longer be valid.
    ProcurementPdfExport::run(
        context, QStringLiteral("PO"), fileName(document),
        [document](const ProcurementPdfExport::Header& header, QString* error) { return buildPdf(document, header, error); },
        std::move(done));
}

}  // namespace app
