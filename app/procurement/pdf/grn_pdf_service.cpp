/*
 * Lays out a goods received note as a PDF. exportToPdf hands a file name and a build callback to
 * the shared export runner; that callback calls buildPdf, which renders a page through drawNote.
 * drawNote works from top to bottom, and the drawing order is the order on paper. Rejected goods
 * show up twice, as tinted rows in the item table and as sentences from rejectionLines below it,
 * in the same two colours.
 */
#include "procurement/pdf/grn_pdf_service.h"

#include "procurement/models/goods_received_note.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/models/procurement_status.h"
#include "procurement/pdf/procurement_pdf_page.h"
#include "suppliers/supplier_model.h"

namespace app {

const QColor GrnPdfService::_rejectBg(255, 235, 238);
const QColor GrnPdfService::_rejectRed(211, 47, 47);

namespace grn_pdf_service_cpp {

using Page = ProcurementPdfPage;

// Treats an unset text and an empty one alike, so optional rows are left out instead of being
// printed with a blank value.
bool present(const std::optional<QString>& text) { return text && !text->isEmpty(); }

void drawNote(Page& page, const GoodsReceivedNote& grn, const ProcurementPdfExport::Header& header) {
    const Page::Fonts& f = page.fonts();
    page._drawHeader(header.logo, header.businessName, QStringLiteral("Goods Received Note"),
                     Page::headerReference(grn.referenceNumber, QStringLiteral("GRN")));
    // A missing status stays empty here: the note never claims to be a draft.
    QList<Page::InfoEntry> details{{QStringLiteral("Status"), ProcurementStatus::displayName(grn.status.value_or(QString()))},
                                   {QStringLiteral("Received Date"), Page::_fmtDate(grn.receivedDate)}};
    if (present(grn.receivedByName)) details.append({QStringLiteral("Received By"), *grn.receivedByName});
    if (present(grn.inspectedBy)) details.append({QStringLiteral("Inspected By"), *grn.inspectedBy});
    // The row depends on the order record being attached, not on its number: an attached order
    // without a reference still gets a row, with a dash as its value.
    if (grn.purchaseOrder)
        details.append({QStringLiteral("Linked PO"), present(grn.purchaseOrder->referenceNumber) ? *grn.purchaseOrder->referenceNumber
                                                                                                 : QStringLiteral("—")});
    page.drawInfoGrid(QStringLiteral("Document Details"), details);
    if (grn.supplier)
        page.drawPartyBox(QStringLiteral("Supplier"), grn.supplier->name, grn.supplier->email.value_or(QString()),
                          grn.supplier->phone.value_or(QString()));

    QList<Page::InfoEntry> delivery;
    // Captures the list by reference, so rows are collected in the order of the calls below and
    // blank values are skipped.
    auto add = [&delivery](const char* label, const std::optional<QString>& value) {
        if (present(value)) delivery.append({QLatin1String(label), *value});
    };
    add("Delivery Note #", grn.deliveryNoteNumber);
    add("Vehicle Number", grn.vehicleNumber);
    add("Driver Name", grn.driverName);
    add("Warehouse Location", grn.warehouseLocation);
    // With none of the four values present the section is left out, heading included.
    if (!delivery.isEmpty()) {
        // A style for this grid alone; the details grid above is drawn without one. The value
        // offset is 5 more than the label width, so keep the two in step when changing either.
        Page::GridStyle wide;
        wide.labelWidth = 110;
        wide.valueOffset = 115;
        wide.valueTrim = 135;
        page.drawInfoGrid(QStringLiteral("Delivery Information"), delivery, wide);
    }

    if (grn.items && !grn.items->isEmpty()) {
        const qreal w = DocumentPdfLayout::kWidth;
        // The fixed columns take 25 + 55 + 55 + 50 + 75 + 75 = 335, and Product gets the rest of
        // the width. Changing a fixed width means changing 335 too, or the columns no longer add
        // up to w.
        const QList<Page::Column> columns{{QStringLiteral("#"), 25, Qt::AlignHCenter},
                                          {QStringLiteral("Product"), w - 335, Qt::AlignLeft},
                                          {QStringLiteral("Ord"), 55, Qt::AlignHCenter},
                                          {QStringLiteral("Recv"), 55, Qt::AlignHCenter},
                                          {QStringLiteral("Rej"), 50, Qt::AlignHCenter},
                                          {QStringLiteral("Batch"), 75, Qt::AlignHCenter},
                                          {QStringLiteral("Location"), 75, Qt::AlignHCenter}};
        QList<Page::Line> lines;
        lines.reserve(grn.items->size());
        for (const GrnItem& item : *grn.items) {
            // An unset quantity counts as 0, so only a positive rejected amount highlights the
            // row.
            const bool rejected = item.rejectedQuantity.value_or(0) > 0;
            // The five cells must stay in the order of the last five columns: Ord, Recv, Rej,
            // Batch, Location. Name and description are passed separately, and the received
            // quantity is the one in bold.
            Page::Line line = Page::lineOf(
                item.isSection, item.isNote, item.productName, item.description,
                {{Page::quantityText(item.orderedQuantity), QFont(), Page::_textGrey},
                 {Page::quantityText(item.receivedQuantity), f.bold9, Page::_textDark},
                 {Page::quantityText(item.rejectedQuantity), QFont(), rejected ? GrnPdfService::_rejectRed : Page::_textGrey},
                 {item.batchNumber.value_or(QString()), QFont(), Page::_textGrey},
                 {item.storageLocation.value_or(QString()), QFont(), Page::_textGrey}});
            if (rejected) line.fill = GrnPdfService::_rejectBg;
            lines.append(line);
        }
        page.drawLineTable(QStringLiteral("Received Items"), columns, lines, 4);
    }
    // Drawn from the note again and not from the table rows, because the reasons for rejection
    // have no column above.
    page.drawRowList(QStringLiteral("Rejection Details"), GrnPdfService::_rejectRed, GrnPdfService::_rejectBg,
                     GrnPdfService::rejectionLines(grn));
    page._drawNotesSection(QStringLiteral("Internal Notes"), grn.notes);
}

}  // namespace grn_pdf_service_cpp

// Builds one sentence per real item with a rejected amount. A product "Cement" whose quantity text
// is "3" and whose reason is "Wet bags" gives "Cement: 3 rejected — Wet bags"; without a reason
// the text ends at "rejected". A note without items gives an empty list.
QStringList GrnPdfService::rejectionLines(const GoodsReceivedNote& document) {
    QStringList rows;
    if (!document.items) return rows;
    for (const GrnItem& item : *document.items) {
        // Section and note lines are not goods. Unset, zero and negative quantities are all
        // skipped.
        if (item.isSection || item.isNote || item.rejectedQuantity.value_or(0) <= 0) continue;
        // A missing or empty name falls back to the word "Product", so the sentence still has a
        // subject.
        QString text = (grn_pdf_service_cpp::present(item.productName) ? *item.productName : QStringLiteral("Product")) + QStringLiteral(": ") +
                       ProcurementPdfPage::quantityText(item.rejectedQuantity) + QStringLiteral(" rejected");
        if (grn_pdf_service_cpp::present(item.rejectionReason)) text += QStringLiteral(" — ") + *item.rejectionReason;
        rows.append(text);
    }
    return rows;
}

// The callback captures document and header by reference, which fits because the bytes are
// returned from this same call and both arguments outlive it.
std::optional<QByteArray> GrnPdfService::buildPdf(const GoodsReceivedNote& document, const ProcurementPdfExport::Header& header,
                                                  QString* error) {
    return ProcurementPdfExport::render(QStringLiteral("Goods Received Note"),
                                        [&](ProcurementPdfPage& page) { grn_pdf_service_cpp::drawNote(page, document, header); }, error);
}

// Passes both the reference number and the id, with "GRN-" as prefix, and leaves the choice and
// formatting to the shared helper.
QString GrnPdfService::fileName(const GoodsReceivedNote& document) {
    return ProcurementPdfPage::fileName(document.referenceNumber, QStringLiteral("GRN-"), document.id);
}

// Unlike buildPdf, this captures the document by value: the callback keeps its own copy and does
// not depend on the caller's object still existing when it runs. The file name is worked out at
// once, before the run starts.
void GrnPdfService::exportToPdf(QObject* context, const GoodsReceivedNote& document, Done done) {
    ProcurementPdfExport::run(
        context, QStringLiteral("GRN"), fileName(document),
        [document](const ProcurementPdfExport::Header& header, QString* error) { return buildPdf(document, header, error); },
        std::move(done));
}

}  // namespace app
