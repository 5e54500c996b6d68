// Times the document files from records to a finished file: a purchase
// order of 200 lines (goal 0.5 s) beside a bare QPdfWriter loop drawing the
// same texts, a purchase order of 10,000 lines and a custom order report of
// 10,000 timeline rows, each with the process's peak memory. Run by hand:
//   cmake --build build --target bench_document_pdfs
//   QT_QPA_PLATFORM=offscreen build/tests/bench_document_pdfs

#include "custom_orders/custom_order_report_export_service.h"
#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/pdf/po_pdf_service.h"
#include "support/bench_figures.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using Json = nlohmann::ordered_json;
using namespace app;

namespace {

ProcurementPurchaseOrder order(int lines) {
    Json items = Json::array();
    for (int i = 1; i <= lines; ++i)
        items.push_back({{"product_name", "Item " + std::to_string(i)}, {"quantity", i}, {"unit", "pcs"}, {"unit_price", 1250.5},
                         {"line_total", 1250.5 * i}});
    const Json j{{"id", 17},           {"reference_number", "PO-2026-0017"}, {"status", "sent"},
                 {"currency", "UGX"},  {"order_date", "2026-03-01"},         {"supplier", {{"name", "Kampala Paper Mills"}}},
                 {"items", items},     {"subtotal", 1000000},                {"discount_type", "percentage"},
                 {"discount_value", 10}, {"grand_total", 900000}};
    return *ProcurementPurchaseOrder::fromJson(j);
}

// Writing 5 to clear_refs makes Linux lower the process's recorded peak resident size to its
// present size. Where the file can't be opened nothing changes, and a later peak still covers
// everything since the process started.
void resetPeak() {
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// The same texts with nothing but QPdfWriter and QPainter: 32 rows a page.
QByteArray bareLoop(int lines) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, the unit of the margins too. A4 less 30
    // points a side leaves about 535 by 782, and the last column ends at 461 + 68 = 529.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(30, 30, 30, 30), QPageLayout::Point));
    QPainter p(&writer);
    p.setFont(DocumentPdfLayout::regular(9));
    qreal y = 0;
    for (int i = 1; i <= lines; ++i) {
        // Rows are 22 points apart and the last one allowed starts at 704, since the next would be
        // at 726. That puts 33 rows on a page, so 200 rows take seven pages, the last holding two.
        if (y > 720) {
            writer.newPage();
            y = 0;
        }
        p.drawText(QRectF(6, y + 5, 18, 12), QString::number(i));
        p.drawText(QRectF(36, y + 5, 233, 12), QStringLiteral("Item %1").arg(i));
        p.drawText(QRectF(281, y + 5, 43, 12), QString::number(i));
        p.drawText(QRectF(336, y + 5, 38, 12), QStringLiteral("pcs"));
        p.drawText(QRectF(386, y + 5, 63, 12), QStringLiteral("1,250.50"));
        p.drawText(QRectF(461, y + 5, 68, 12), QString::number(1250.5 * i, 'f', 2));
        y += 22;
    }
    // Ending the painter makes the writer put out the rest of the PDF, so the bytes are complete
    // before they are returned.
    p.end();
    return bytes;
}

// Each run has its own timer and covers the whole of f, the save included. The median keeps a slow
// first run, with cold caches, from deciding the figure.
template <class F>
double medianMs(int runs, F f) {
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return testsupport::percentile(ms, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's fonts need a living application object, so this comes before loadFonts and all drawing.
    QGuiApplication application(argc, argv);
    QTemporaryDir dir;
    // The lookup holds dir by reference, so dir has to outlive the last save. The folder and the
    // files in it go when main ends.
    DocumentFiles::setFolderLookup([&] { return dir.path(); }, {});
    QString error;
    // bareLoop takes its font from DocumentPdfLayout too, so the fonts are loaded ahead of both
    // timings.
    if (!DocumentPdfLayout::loadFonts(&error)) {
        std::printf("fonts: %s\n", qPrintable(error));
        testsupport::measured(false, "the document fonts did not load");
        return 1;
    }
    const ProcurementPdfExport::Header header{QStringLiteral("Sample Supplies Ltd"), QImage()};

    const ProcurementPurchaseOrder po200 = order(200);
    qint64 size = 0;
    const double layered = medianMs(10, [&] {
        const auto bytes = PoPdfService::buildPdf(po200, header);
        // This return ends only the one run; medianMs still records its time, and size keeps its
        // earlier value.
        if (!testsupport::measured(bool(bytes), "the 200-line purchase order was not built")) return;
        size = bytes->size();
        DocumentFiles::save(*bytes, PoPdfService::fileName(po200));
    });
    qint64 bareSize = 0;
    // The same save is used here as above, so the two medians differ by how the bytes are made,
    // not by how they reach the disk.
    const double bare = medianMs(10, [&] {
        const QByteArray bytes = bareLoop(200);
        bareSize = bytes.size();
        DocumentFiles::save(bytes, QStringLiteral("bare.pdf"));
    });
    std::printf("purchase order, 200 lines, to a finished file: median %.1f ms (goal 500 ms), %lld bytes\n", layered, size);
    std::printf("bare QPdfWriter loop, same 200 rows of texts: median %.1f ms, %lld bytes\n", bare, bareSize);

    const ProcurementPurchaseOrder po10k = order(10000);
    // The order is already in memory when the peak is reset and the resident size read. The gap
    // between the two printed figures is therefore what building and saving add, not the record
    // itself.
    resetPeak();
    const double before = testsupport::processMegabytes("VmRSS:");
    const double big = medianMs(3, [&] {
        const auto bytes = PoPdfService::buildPdf(po10k, header);
        if (!testsupport::measured(bool(bytes), "the 10,000-line purchase order was not built")) return;
        size = bytes->size();
        DocumentFiles::save(*bytes, PoPdfService::fileName(po10k));
    });
    std::printf("purchase order, 10,000 lines: median %.0f ms, %lld bytes, peak %.0f MB (%.0f MB before)\n", big, size,
                testsupport::processMegabytes(), before);

    CustomOrderReportExportService::Input in;
    in.businessName = QStringLiteral("Sweet Crumbs Bakery");
    in.currency = QStringLiteral("KES");
    // The time is taken once, so all three runs build from the same input and ask for the same
    // file name.
    in.now = QDateTime::currentDateTime();
    in.order = *CustomOrderModel::fromJson(Json{{"id", 51}, {"name", "Wedding cake"}, {"total_worth", 450000}, {"status", "ongoing"}});
    // Amounts run from 1,001 to 11,000, while the texts and the timestamp are the same in all
    // rows.
    for (int i = 1; i <= 10000; ++i)
        in.updates << *CustomOrderUpdate::fromJson(Json{{"id", i}, {"type", "payment_received"}, {"title", "Payment"},
                                                        {"description", "Deposit from the customer, by mobile money"},
                                                        {"amount", 1000 + i}, {"created_at", "2026-02-04T11:00:00Z"}});
    // Without a second reset the peak of the 10,000-line purchase order could show up as the
    // report's. That order is still alive here, so it counts in the figure before.
    resetPeak();
    const double rss = testsupport::processMegabytes("VmRSS:");
    const double report = medianMs(3, [&] {
        const auto bytes = CustomOrderReportExportService::buildPdf(in);
        if (!testsupport::measured(bool(bytes), "the custom order report was not built")) return;
        size = bytes->size();
        DocumentFiles::save(*bytes, CustomOrderReportExportService::fileName(in.order, in.now));
    });
    std::printf("custom order report, 10,000 timeline rows: median %.0f ms, %lld bytes, peak %.0f MB (%.0f MB before)\n", report,
                size, testsupport::processMegabytes(), rss);
    return 0;
}
