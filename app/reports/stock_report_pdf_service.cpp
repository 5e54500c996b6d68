/*
 * Draws the stock report as a PDF and saves it. exportToPdf calls buildPdf, which hands
 * DocumentPdfLayout::render a callback that adds the summary and then the sections that have
 * something to show. They share one Doc, whose y position, bottom limit and continuation hook
 * carry over, so each section after the summary clears the hook before its first newPage and then
 * sets all three for itself. Products sit once in the result, and sections reach them through
 * lists of indexes such as stockTracked.
 */
#include "reports/stock_report_pdf_service.h"

#include "services_and_utils/money_text.h"

#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "documents/report_figures.h"

#include <QDebug>

namespace app {

namespace {

using Doc = DocumentPdfLayout;

const QColor kStockPrimary(63, 81, 181);
const QColor kStockHeaderBg(232, 234, 246);
const QColor kStockTextDark(33, 33, 33);
const QColor kStockTextGrey(117, 117, 117);
const QColor kStockAlternateRow(245, 245, 245);
const QColor kStockDanger(244, 67, 54);
const QColor kStockWarning(255, 152, 0);
const QColor kStockSuccess(76, 175, 80);
const QColor kStockBlue(33, 150, 243);

// A row that starts below this goes to the next page; for rows 18 high the
// same as breaking once y passes h - 60.
constexpr qreal kStockRowBottom = Doc::kHeight - 60 + 18;

// The cast cuts toward zero and does not round: 2.9 prints as 2 and 0.4 as 0. The status checks
// use the uncut figure, so a product printed with 0 can still read "Low Stock".
QString stockWhole(double v) { return QString::number(qint64(v)); }

QString stockDate(const std::optional<QDateTime>& d, const QString& none) {
    return d ? ReportFigures::format(*d, QStringLiteral("MMM dd, yyyy")) : none;
}

void stockTitleBand(Doc& doc, const QString& title, const QColor& color) {
    doc.fillRect(QRectF(0, 0, doc.width(), 40), color);
    doc.drawText(QRectF(20, 10, doc.width() - 40, 25), title, Doc::bold(16), Qt::white);
}

Doc::Cell stockCell(qreal x, qreal width, const QString& text, const QFont& font, const QColor& color = Qt::black) {
    return Doc::Cell{x, width, 3, {{text, font, color, 16}}};
}

// Days left on the expiring page: whole days; a batch whose date has not
// passed reads "0 days" on its last day, "EXPIRED" only once it has.
QPair<QString, QColor> stockDaysLeft(const InventoryBatchModel& b, const QDateTime& now) {
    const int64_t d = b.daysToExpiry(now);
    if (d > 0) return {QString::number(d) + QStringLiteral(" days"), kStockWarning};
    if (b.expiryDate && !b.isExpired(now)) return {QStringLiteral("0 days"), kStockWarning};
    return {QStringLiteral("EXPIRED"), kStockDanger};
}

// The one look of every stock table: tinted band, shaded rows.
void styleStockTable(Doc::Table& table) {
    table.headerFill = kStockHeaderBg;
    table.headerText = Qt::black;
    // Header height 20 plus the gap of 2 puts the first row 22 below the header's top: a header at
    // 55 gives rows from 77, one at 20 gives rows from 42.
    table.headerHeight = 20;
    table.titleTop = 4;
    table.titleHeight = 16;
    table.gapAfterHeader = 2;
    table.alternateFill = kStockAlternateRow;
    table.bottomPadding = 2;
}

}  // namespace

void StockReportPdfService::drawSummaryCard(Doc& doc, const QString& label, const QString& value, const QColor& color, qreal x,
                                            qreal y, qreal width) {
    doc.fillRect(QRectF(x, y, width, 60), Qt::white);
    doc.strokeRect(QRectF(x, y, width, 60), QColor(220, 220, 220), 0.5);
    doc.fillRect(QRectF(x, y, 5, 60), color);
    // Text starts 14 in, past the accent strip, and width - 24 leaves 10 free at the right: in a
    // card 240 wide it runs from 14 to 230.
    doc.drawText(QRectF(x + 14, y + 10, width - 24, 14), label, Doc::regular(9), kStockTextGrey);
    doc.drawText(QRectF(x + 14, y + 28, width - 24, 24), value, Doc::bold(16), kStockTextDark);
}

// Both parts end 5 above the page bottom. The logo begins at h - 30, below the tables, whose rows
// stop at kHeight - 42; moving the footer up means lowering kStockRowBottom as well.
void StockReportPdfService::drawFooter(Doc& doc, const Input& in) {
    const qreal w = doc.width(), h = doc.height();
    // The height check guards the division. The logo is drawn 25 high and its width follows its
    // proportions: an image of 200 by 100 comes out 50 by 25.
    if (!in.logo.isNull() && in.logo.height() > 0)
        doc.drawImage(QRectF(0, h - 30, 25.0 * in.logo.width() / in.logo.height(), 25), in.logo);
    doc.drawText(QRectF(w - 200, h - 20, 200, 15),
                 QStringLiteral("Generated on ") + ReportFigures::format(in.now, QStringLiteral("MMM dd, yyyy HH:mm")),
                 Doc::regular(9), kStockTextGrey, Qt::AlignRight);
}

// Draws on the page that is already open, so it has to come first; the other sections call newPage
// themselves.
void StockReportPdfService::addSummaryPage(Doc& doc, const Input& in) {
    const ProductsReportResult& r = *in.result;
    const qreal w = doc.width();
    doc.fillRect(QRectF(0, 0, w, 80), kStockPrimary);
    doc.drawText(QRectF(20, 15, w - 40, 30), in.businessName, Doc::bold(22), Qt::white);
    doc.drawText(QRectF(20, 45, w - 40, 20), QStringLiteral("Stock Report"), Doc::regular(14), QColor(255, 255, 255, 200));
    doc.drawText(QRectF(20, 62, w - 40, 15),
                 QStringLiteral("Generated: ") + ReportFigures::format(in.now, QStringLiteral("MMM dd, yyyy HH:mm")),
                 Doc::regular(9), QColor(255, 255, 255, 180));
    doc.drawText(QRectF(0, 100, w, 25), QStringLiteral("Summary"), Doc::bold(16), kStockTextDark);
    const qreal cw = (w - 20) / 2;
    const struct {
        QString label, value;
        QColor accent;
    } cards[] = {
        {QStringLiteral("Total Stock Value"), ReportFigures::money(r.totalInventoryValue, in.currency), kStockPrimary},
        {QStringLiteral("Stock-Tracked Products"), ReportFigures::count(r.stockTracked.size()), QColor(156, 39, 176)},
        {QStringLiteral("Low Stock Items"), ReportFigures::count(r.lowStockCount()), kStockWarning},
        {QStringLiteral("Out of Stock"), ReportFigures::count(r.outOfStock.size()), kStockDanger},
        {QStringLiteral("Total Batches"), ReportFigures::count(r.totalBatches), kStockBlue},
        {QStringLiteral("Expiring Soon"), ReportFigures::count(r.expiringCount()), QColor(255, 193, 7)},
    };
    // i % 2 picks the column and the whole-number i / 2 the row, so card 3 sits on the right at
    // 130 + 75 = 205. The last row ends at 280 + 60 = 340, above the heading at 375; a seventh
    // card would start at 355 and run into it.
    for (int i = 0; i < 6; ++i)
        drawSummaryCard(doc, cards[i].label, cards[i].value, cards[i].accent, i % 2 == 0 ? 0 : cw + 20, 130 + 75 * (i / 2), cw);

    doc.drawText(QRectF(0, 375, w, 25), QStringLiteral("Key Insights"), Doc::bold(16), kStockTextDark);
    QStringList lines;
    if (!r.stockTracked.isEmpty()) {
        // The first entry is presented as the highest value, which holds only while stockTracked
        // is sorted by inventoryValue, largest first.
        const ProductReportItem& top = r.at(r.stockTracked.first());
        lines << QStringLiteral("\u2022 Highest value item: ") + top.name + QStringLiteral(" (") +
                     ReportFigures::money(top.inventoryValue, in.currency) + QLatin1Char(')');
    }
    if (!r.lowStockProducts.isEmpty())
        lines << QStringLiteral("\u2022 %1 products need restocking (below reorder level)").arg(r.lowStockCount());
    if (!r.outOfStock.isEmpty())
        lines << QStringLiteral("\u2022 %1 products are completely out of stock").arg(r.outOfStock.size());
    if (!r.expiringProducts.isEmpty())
        lines << QStringLiteral("\u2022 %1 products have batches expiring within 30 days").arg(r.expiringCount());
    if (r.expiredCount > 0)
        lines << QStringLiteral("\u2022 %1 products have expired batches - action required!").arg(r.expiredCount);
    qreal y = 405;
    for (const QString& line : lines) {
        // A long name wraps; the next line goes below it.
        const qreal used = doc.drawText(QRectF(0, y, w, 18), line, Doc::regular(11), kStockTextDark);
        // drawText returns the height it used: a line of 14 still moves y by 20, a wrapped one of
        // 28 moves it by 30.
        y += std::max<qreal>(20, used + 2);
    }
}

void StockReportPdfService::addAllStockPages(Doc& doc, const Input& in) {
    const ProductsReportResult& r = *in.result;
    const qreal w = doc.width();
    // Cleared before newPage because the hook runs when a page is opened; left in place, the
    // previous section's hook would act on this section's first page.
    doc.setContinuation({});
    doc.newPage();
    stockTitleBand(doc, QStringLiteral("All Stock Items"), kStockPrimary);
    Doc::Table table;
    table.columns = {{QStringLiteral("Product"), 5, 130},
                     {QStringLiteral("Qty"), 140, 40},
                     {MoneyText::titled(QStringLiteral("Price"), in.currency), 185, 65},
                     {QStringLiteral("Cost"), 255, 65},
                     {MoneyText::titled(QStringLiteral("Value"), in.currency), 325, 80},
                     {QStringLiteral("Status"), 410, 80}};
    table.headerFont = Doc::bold(9);
    styleStockTable(table);
    doc.setY(55);
    doc.drawTableHeader(table);  // rows from 77
    // Runs when the table spills onto another page and repeats the column titles there. The low
    // stock and expiring tables only reset y in their hooks, so their rows go on at 20 without
    // titles.
    doc.setContinuation([table](Doc& d) {
        d.setY(20);
        d.drawTableHeader(table);  // rows on at 42
    });
    doc.setBottomLimit(kStockRowBottom);
    const QFont f = Doc::regular(9);
    double sum = 0;
    for (int i = 0; i < r.stockTracked.size(); ++i) {
        const ProductReportItem& item = r.at(r.stockTracked[i]);
        QString status = QStringLiteral("In Stock");
        QColor statusColor = kStockSuccess;
        // Zero is tested first because it is normally at or below the reorder level too. For a
        // tracked product with a level of 10, stock 0 is "Out of Stock", 4 and 10 are "Low Stock"
        // and 11 is "In Stock".
        if (item.tracked() && item.currentStock <= 0) {
            status = QStringLiteral("Out of Stock");
            statusColor = kStockDanger;
        } else if (item.tracked() && item.currentStock <= item.reorderLevel()) {
            status = QStringLiteral("Low Stock");
            statusColor = kStockWarning;
        }
        const auto& cost = item.businessPrice.costPrice;
        doc.drawTableRow(table, i,
                         {stockCell(5, 130, item.name, f), stockCell(140, 40, stockWhole(item.currentStock), f),
                          stockCell(185, 65, ReportFigures::money(item.unitPrice()), f),
                          stockCell(255, 65, cost ? ReportFigures::money(*cost) : QStringLiteral("N/A"), f),
                          stockCell(325, 80, ReportFigures::money(item.inventoryValue), f),
                          stockCell(410, 80, status, Doc::bold(8), statusColor)},
                         18);
        // Adds up the listed rows; the summary card prints r.totalInventoryValue instead, so the
        // two agree only while that figure covers the same products.
        sum += item.inventoryValue;
    }
    // The band is checked like a row: it never runs over the footer.
    doc.setContinuation([](Doc& d) { d.setY(20); });
    // 27 is the gap of 5 plus the band of 22. The hook was replaced just before, so a total pushed
    // to a new page starts from 20 with no column titles above it.
    doc.ensureSpace(27);
    const qreal y = doc.y();
    doc.fillRect(QRectF(0, y + 5, w, 22), kStockHeaderBg);
    doc.drawText(QRectF(5, y + 9, 130, 16), QStringLiteral("TOTAL"), Doc::bold(10), kStockTextDark);
    doc.drawText(QRectF(325, y + 9, 160, 16), ReportFigures::money(sum, in.currency), Doc::bold(10), kStockPrimary);
    doc.advance(27);
}

void StockReportPdfService::addLowStockPage(Doc& doc, const Input& in) {
    const ProductsReportResult& r = *in.result;
    doc.setContinuation({});
    doc.newPage();
    stockTitleBand(doc, QStringLiteral("Low Stock Items"), kStockWarning);
    Doc::Table table;
    table.columns = {{QStringLiteral("Product"), 10, 170},
                     {QStringLiteral("Current"), 190, 70},
                     {QStringLiteral("Reorder Level"), 270, 90},
                     {QStringLiteral("Deficit"), 370, 60},
                     {QStringLiteral("Status"), 440, 80}};
    table.headerFont = Doc::bold(10);
    styleStockTable(table);
    doc.setY(55);
    doc.drawTableHeader(table);
    doc.setContinuation([](Doc& d) { d.setY(20); });
    doc.setBottomLimit(kStockRowBottom);
    const QFont f = Doc::regular(10);
    for (int i = 0; i < r.lowStockProducts.size(); ++i) {
        const ProductReportItem& item = r.at(r.lowStockProducts[i]);
        // Stock above the level gives 0, not a negative deficit, while stock below zero adds to
        // it: level 10 with -2 in stock gives 12.
        const double deficit = std::max(0.0, item.reorderLevel() - item.currentStock);
        const bool out = item.tracked() && item.currentStock <= 0;
        doc.drawTableRow(table, i,
                         {stockCell(10, 170, item.name, f), stockCell(190, 70, stockWhole(item.currentStock), f),
                          stockCell(270, 90, stockWhole(item.reorderLevel()), f),
                          stockCell(370, 60, stockWhole(deficit), f, kStockDanger),
                          stockCell(440, 80, out ? QStringLiteral("OUT OF STOCK") : QStringLiteral("LOW STOCK"), Doc::bold(9),
                                    out ? kStockDanger : kStockWarning)},
                         18);
    }
}

void StockReportPdfService::addBatchDetailsPages(Doc& doc, const Input& in) {
    const ProductsReportResult& r = *in.result;
    const qreal w = doc.width(), h = doc.height();
    doc.setContinuation({});
    doc.newPage();
    stockTitleBand(doc, QStringLiteral("Batch Details"), kStockBlue);
    doc.setContinuation([](Doc& d) { d.setY(20); });
    // Rows here are drawn directly, not through drawTableRow, so the limit is opened to the full
    // height and the loops break pages themselves, past h - 100 before a product and past h - 60
    // before a batch. The limit outlasts the section, which is why the expiring page sets it back
    // for its table.
    doc.setBottomLimit(h);
    doc.setY(55);
    const QFont head = Doc::bold(9), cell = Doc::regular(9);
    for (int index : r.stockTracked) {
        const ProductReportItem& item = r.at(index);
        if (!item.showsBatches()) continue;
        if (doc.y() > h - 100) doc.newPage();
        qreal y = doc.y();
        doc.fillRect(QRectF(0, y, w, 22), kStockHeaderBg);
        const qreal used = doc.drawText(QRectF(10, y + 4, w - 20, 18),
                                        item.name + QStringLiteral(" (%1 batches)").arg(item.batches.size()), Doc::bold(11),
                                        kStockPrimary);
        // The column titles normally start 28 below the product band's top; a name that wraps to a
        // height of 30 pushes them 12 further, to 40.
        y += 28 + std::max<qreal>(0, used - 18);
        doc.fillRect(QRectF(0, y, w, 18), kStockAlternateRow);
        doc.drawText(QRectF(10, y + 3, 100, 14), QStringLiteral("Batch #"), head);
        doc.drawText(QRectF(120, y + 3, 60, 14), QStringLiteral("Qty Left"), head);
        doc.drawText(QRectF(190, y + 3, 90, 14), QStringLiteral("Expiry Date"), head);
        doc.drawText(QRectF(290, y + 3, 110, 14), QStringLiteral("Supplier"), head);
        doc.drawText(QRectF(410, y + 3, 80, 14), MoneyText::titled(QStringLiteral("Cost"), in.currency), head);
        doc.setY(y + 20);
        for (const InventoryBatchModel& b : item.batches) {
            if (doc.y() > h - 60) doc.newPage();
            // Read again after the possible page break, since the hook has then moved y to 20.
            y = doc.y();
            // Expired is tested first, so a batch that meets both tests is red. The expiring page
            // judges by r.asOf as well, so both pages treat a batch alike; in.now only stamps the
            // output.
            const QColor status = b.isExpired(r.asOf) ? kStockDanger : b.isNearExpiry(r.asOf) ? kStockWarning : kStockTextDark;
            qreal tallest = 14;
            // Draws one cell at the row's y and keeps the greatest height so far, so the step to
            // the next row can be taken only after the last put.
            auto put = [&](qreal x, qreal width, const QString& text, const QColor& color) {
                tallest = std::max(tallest, doc.drawText(QRectF(x, y + 3, width, 14), text, cell, color));
            };
            put(10, 100, b.batchNumber && !b.batchNumber->isEmpty() ? *b.batchNumber : QStringLiteral("N/A"), status);
            put(120, 60, stockWhole(b.quantityRemaining.value_or(0)), status);
            put(190, 90, stockDate(b.expiryDate, QStringLiteral("N/A")), status);
            put(290, 110, b.supplier && !b.supplier->name.isEmpty() ? b.supplier->name : QStringLiteral("N/A"), kStockTextDark);
            put(410, 80, b.costPrice ? ReportFigures::money(*b.costPrice) : QStringLiteral("N/A"), kStockTextDark);
            doc.setY(y + 16 + (tallest - 14));
        }
        doc.advance(10);
    }
}

void StockReportPdfService::addExpiringBatchesPage(Doc& doc, const Input& in) {
    const ProductsReportResult& r = *in.result;
    doc.setContinuation({});
    doc.newPage();
    stockTitleBand(doc, QStringLiteral("Expiring Batches"), kStockDanger);
    Doc::Table table;
    table.columns = {{QStringLiteral("Product"), 10, 160},
                     {QStringLiteral("Batch #"), 180, 100},
                     {QStringLiteral("Qty Left"), 290, 60},
                     {QStringLiteral("Expiry Date"), 360, 90},
                     {QStringLiteral("Days Left"), 460, 60}};
    table.headerFont = Doc::bold(10);
    styleStockTable(table);
    doc.setY(55);
    doc.drawTableHeader(table);
    doc.setContinuation([](Doc& d) { d.setY(20); });
    doc.setBottomLimit(kStockRowBottom);
    const QFont f = Doc::regular(10);
    // Counts drawn rows across products, so the shading keeps alternating where one product ends
    // and the next begins.
    int row = 0;
    for (int index : r.expiringProducts) {
        const ProductReportItem& item = r.at(index);
        for (const InventoryBatchModel& b : item.batches) {
            // A listed product may also hold batches far from expiry; these are passed over
            // without using up a row number. Expired ones stay in.
            if (!b.isNearExpiry(r.asOf) && !b.isExpired(r.asOf)) continue;
            const auto [days, color] = stockDaysLeft(b, r.asOf);
            doc.drawTableRow(table, row++,
                             {stockCell(10, 160, item.name, f),
                              stockCell(180, 100, b.batchNumber && !b.batchNumber->isEmpty() ? *b.batchNumber : QStringLiteral("N/A"), f),
                              stockCell(290, 60, stockWhole(b.quantityRemaining.value_or(0)), f),
                              stockCell(360, 90, stockDate(b.expiryDate, QStringLiteral("Unknown")), f),
                              stockCell(460, 60, days, Doc::bold(9), color)},
                             18);
        }
    }
}

// Gives the PDF bytes, or nothing when there is no result or render fails; error may be null. The
// result is checked here because the section methods dereference it unchecked.
std::optional<QByteArray> StockReportPdfService::buildPdf(const Input& input, QString* error) {
    if (!input.result) {
        if (error) *error = QStringLiteral("no report to write");
        return std::nullopt;
    }
    DocumentPdfLayout::Options options;
    options.title = QStringLiteral("Stock Report");
    return DocumentPdfLayout::render(
        [&input](Doc& doc, QString*) {
            const ProductsReportResult& r = *input.result;
            // The hook and the callback around it hold input by reference, so it must stay alive
            // until render has returned.
            doc.setFooter([&input](Doc& d, int, int, bool) { drawFooter(d, input); });
            addSummaryPage(doc, input);
            if (!r.stockTracked.isEmpty()) addAllStockPages(doc, input);
            if (!r.lowStockProducts.isEmpty()) addLowStockPage(doc, input);
            // One tracked product that shows batches is enough. Without this test the section
            // could be a page with nothing but its title band.
            bool batches = false;
            for (int i : r.stockTracked) batches = batches || r.at(i).showsBatches();
            if (batches) addBatchDetailsPages(doc, input);
            if (!r.expiringProducts.isEmpty()) addExpiringBatchesPage(doc, input);
            return true;
        },
        options, error);
}

// True means the file was saved. savedPath may be null; it is written only after a save and before
// the opener is tried, so the caller has the path even when opening fails.
bool StockReportPdfService::exportToPdf(const Input& input, QString* savedPath) {
    QString why;
    const auto bytes = buildPdf(input, &why);
    if (!bytes) {
        qDebug().noquote() << QStringLiteral("Error exporting PDF: ") + why;
        return false;
    }
    const auto path = DocumentFiles::save(*bytes, DocumentFiles::timedName(QStringLiteral("stock_report_"), input.now));
    if (!path) return false;
    if (savedPath) *savedPath = *path;
    // The file is written: that is the export. Whether an application took
    // it the person is told by DocumentFiles.
    if (!DocumentFiles::open(*path)) qDebug().noquote() << QStringLiteral("Error exporting PDF: the file could not be handed to the opener");
    return true;
}

}  // namespace app
