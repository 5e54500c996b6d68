/*
 * Turns a finished stock result into one ESC/POS byte buffer and hands that buffer to the print
 * road. The content is put together from the arguments alone, apart from the web host, which comes
 * from the current settings. The result's lists hold indexes, and r.at() resolves each one to its
 * listing. The summary and the footer are printed in every case, while a list section without
 * entries is left out together with its heading.
 */
#include "reports/stock_report_print_service.h"

#include "bluetooth/services/esc_pos_builder.h"
#include "documents/report_figures.h"
#include "reports/services/report_print_road.h"
#include "services_and_utils/support/app_settings.h"

namespace app {

// The single instance is made on the first call and lives until the program ends.
StockReportPrintService& StockReportPrintService::instance() {
    static StockReportPrintService service;
    return service;
}

QByteArray StockReportPrintService::generateReceiptContent(const ProductsReportResult& r, const QString& businessName,
                                                           const QString& currency, const QDateTime& now) {
    using Align = EscPosAlign;
    EscPosBuilder b;
    const EscPosStyle centred{Align::center, false, false};
    const EscPosStyle centredBold{Align::center, true, false};
    const EscPosStyle leftBold{Align::left, true, false};
    const EscPosStyle plain{Align::left, false, false};
    const QString doubleRule(32, QLatin1Char('='));
    // The cell widths add up to 12 in this row and in the rows further down, so a wider label cell
    // has to take its share from the value cell.
    auto pair = [&b](const QString& label, const QString& value, bool bold = false) {
        b.row({EscPosCell{label, 5, Align::left, bold}, EscPosCell{value, 7, Align::right, bold}});
    };
    // Cuts the fraction off instead of rounding, so a stock of 2.9 prints as 2.
    auto whole = [](double v) { return QString::number(qint64(v)); };

    b.text(doubleRule, centred);
    b.text(QStringLiteral("STOCK REPORT"), {Align::center, true, true});
    b.text(doubleRule, centred);
    b.feed(1);
    b.text(businessName, centredBold);
    b.text(QStringLiteral("Generated: ") + ReportFigures::printStamp(now), centred);
    b.feed(1);
    b.text(QStringLiteral("--- SUMMARY ---"), centredBold);
    b.feed(1);
    pair(QStringLiteral("Total Value:"), ReportFigures::money(r.totalInventoryValue, currency), true);
    pair(QStringLiteral("Tracked Items:"), ReportFigures::count(r.stockTracked.size()));
    pair(QStringLiteral("Low Stock:"), ReportFigures::count(r.lowStockCount()));
    pair(QStringLiteral("Out of Stock:"), ReportFigures::count(r.outOfStock.size()));
    pair(QStringLiteral("Total Batches:"), ReportFigures::count(r.totalBatches));
    pair(QStringLiteral("Expiring Soon:"), ReportFigures::count(r.expiringCount()));
    b.feed(1);

    if (!r.stockTracked.isEmpty()) {
        b.text(QStringLiteral("--- STOCK ITEMS ---"), centredBold);
        b.feed(1);
        // A shorter list sets the limit itself, so the loop never reads past its end.
        const int shown = std::min<int>(30, r.stockTracked.size());
        for (int i = 0; i < shown; ++i) {
            const ProductReportItem& item = r.at(r.stockTracked[i]);
            b.text(QString::number(i + 1) + QStringLiteral(". ") + item.name, leftBold);
            // Out of stock is tested first, so a listing that carries both flags prints OUT and
            // not LOW.
            const QString status = item.isOutOfStock ? QStringLiteral("OUT") : item.isLowStock ? QStringLiteral("LOW") : QStringLiteral("OK");
            b.row({EscPosCell{QStringLiteral("   ") + whole(item.currentStock) + QStringLiteral(" x ") +
                                  ReportFigures::money(item.unitPrice()),
                              6, Align::left, false},
                   EscPosCell{ReportFigures::money(item.inventoryValue) + QStringLiteral(" [") + status + QLatin1Char(']'), 6,
                              Align::right, false}});
        }
        // With 45 listings the loop prints 30 and this line says 15 more; with exactly 30 nothing
        // is left over and the note is skipped.
        if (r.stockTracked.size() > 30) {
            b.feed(1);
            b.text(QStringLiteral("... and %1 more items").arg(r.stockTracked.size() - 30), centred);
            b.text(QStringLiteral("See PDF for full report"), centred);
        }
        b.feed(1);
    }

    QList<int> low;  // most valuable first, as the stock-tracked list
    for (int i : r.stockTracked)
        if (r.at(i).isLowStock) low << i;
    if (!low.isEmpty()) {
        b.text(QStringLiteral("--- LOW STOCK ALERTS ---"), centredBold);
        b.feed(1);
        for (int k = 0; k < low.size() && k < 15; ++k) {
            const ProductReportItem& item = r.at(low[k]);
            // Stock on hand stands before the reorder level, so 3/10 means three left where ten is
            // the level.
            b.row({EscPosCell{item.name, 6, Align::left, true},
                   EscPosCell{whole(item.currentStock) + QLatin1Char('/') + whole(item.reorderLevel()), 6, Align::right, false}});
        }
        b.feed(1);
    }

    if (!r.expiringProducts.isEmpty()) {
        b.text(QStringLiteral("--- EXPIRING SOON ---"), centredBold);
        b.feed(1);
        for (int k = 0; k < r.expiringProducts.size() && k < 10; ++k) {
            const ProductReportItem& item = r.at(r.expiringProducts[k]);
            b.text(item.name, leftBold);
            // A listing without a date still gets its name printed, just without the expiry line.
            if (item.nearestExpiryDate) {
                const QDateTime& d = *item.nearestExpiryDate;
                // Days are counted from the moment the result was made and not from the printed
                // time, so the paper agrees with the figures it was built from. With asOf on 10
                // May, 13 May gives 3 days and 9 May gives -1, which prints EXPIRED.
                const qint64 days = InventoryBatchModel::calendarDaysTo(d, r.asOf);
                // Expired only once its day has passed; its last day reads "0 days".
                const QString left = days >= 0 ? QString::number(days) + QStringLiteral(" days") : QStringLiteral("EXPIRED");
                b.text(QStringLiteral("  Expires: ") + ReportFigures::day(d) + QStringLiteral(" (") + left + QLatin1Char(')'), plain);
            }
        }
        b.feed(1);
    }

    b.text(QString(32, QLatin1Char('-')), centred);
    b.text(QStringLiteral("Devid Avererud Adurave"), centred);
    b.text(AppSettings::current().webHost(), centred);
    b.text(doubleRule, centred);
    b.feed(2);
    b.cut();
    return b.bytes();
}

void StockReportPrintService::printReport(QObject* screen, const QString& businessName, const QString& currency,
                                          const ProductsReportResult& result, std::function<void(bool printed)> done) {
    // The bytes are complete before printing starts, so the print job does not need the result,
    // the name or the currency to stay alive.
    const QByteArray bytes = generateReceiptContent(result, businessName, currency, InventoryBatchModel::now());
    ReportPrintRoad::print(screen, bytes, std::move(done));
}

}  // namespace app
