#pragma once
// The stock report file: a summary page with six figures and the key
// insights, then every stock-tracked listing with its value and a TOTAL
// band, the low-stock listings, the batches of batch-tracked listings and
// the batches near or past expiry; the footer on every page. Drawn on the
// shared A4 layout from the result the screen shows, saved as
// "stock_report_<yyyyMMdd_HHmmss>.pdf" in Downloads (the current directory
// when there is none) and opened.

#include "reports/products_report.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace app {

class DocumentPdfLayout;

class StockReportPdfService {
public:
    struct Input {
        QString businessName = QStringLiteral("Business");
        QString currency;  // none: amounts stand without a code
        std::shared_ptr<const ProductsReportResult> result;
        QImage logo;
        QDateTime now;
    };

    static std::optional<QByteArray> buildPdf(const Input& input, QString* error = nullptr);
    // Builds, saves and opens; true when the file was written and handed to
    // the opener.
    static bool exportToPdf(const Input& input, QString* savedPath = nullptr);

private:
    static void addSummaryPage(DocumentPdfLayout& doc, const Input& in);
    static void addAllStockPages(DocumentPdfLayout& doc, const Input& in);
    static void addLowStockPage(DocumentPdfLayout& doc, const Input& in);
    static void addBatchDetailsPages(DocumentPdfLayout& doc, const Input& in);
    static void addExpiringBatchesPage(DocumentPdfLayout& doc, const Input& in);
    static void drawSummaryCard(DocumentPdfLayout& doc, const QString& label, const QString& value, const QColor& color,
                                qreal x, qreal y, qreal width);
    static void drawFooter(DocumentPdfLayout& doc, const Input& in);
};

}  // namespace app
