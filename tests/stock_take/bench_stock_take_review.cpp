// Timing of the counted items list and of the report file. Not a test; run
// it by hand: bench_stock_take_review
//
// 1. 5,000 counts from the fake back end, 50 a page with 100 ms latency,
//    loaded as the list is scrolled down 120 px at a time: each step (the
//    scroll, the events it leaves and a synchronous repaint) against the
//    16.7 ms of a frame, beside the same 5,000 rows in a plain QListView.
// 2. The report file of 10,000 counts (every one differing) and 200
//    counters: time and peak memory, beside a bare loop drawing the same
//    texts with QPainter::drawText into a QPdfWriter.

#include "documents/document_pdf_layout.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/lazy_cell_view.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/navigation_service.h"
#include "stock_take/stock_take_report.h"
#include "stock_take/ui/stock_take_items_tab.h"
#include "support/bench_figures.h"
#include "support/fake_backend.h"
#include "support/fake_connectivity.h"
#include "support/temp_environment.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QListView>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QStringListModel>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_stock_take_review {

using Json = nlohmann::ordered_json;

// getrusage reports the highest resident size the process has reached so far. The figure never
// falls, so a difference of two readings shows only growth beyond the earlier peak, not memory in
// use.
long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Builds one count as the back end would send it, with values cycling on the index so that rows
// differ. For i = 8 the snapshot is 10 + 1 = 11, the count 10 + 3 = 13 and the observed price 500
// + 8 * 125 = 1500.
Json count(int i) {
    return {{"id", i}, {"stock_take_id", 1}, {"snapshot_quantity", 10 + i % 7}, {"counted_quantity", 10 + i % 5},
            {"observed_price", 500 + (i % 40) * 125}, {"sync_id", "s" + std::to_string(i)},
            {"counted_by", {{"id", 11}, {"name", "Sam Owner"}}},
            {"business_price", {{"id", 300 + i}, {"price", 1000}, {"product", {{"id", i}, {"name", "Counted product number " + std::to_string(i)}}}}}};
}

// Prints one line per measured list, so that the two can be read under each other. A step of
// exactly 16.7 ms is within the frame; the p100 percentile stands for the maximum.
void report(const char* what, std::vector<double>& steps) {
    const long over = std::count_if(steps.begin(), steps.end(), [](double ms) { return ms > 16.7; });
    std::printf("%-28s steps %5zu  over 16.7 ms %4ld  p50 %6.2f  p99 %6.2f  max %7.2f ms\n", what, steps.size(), over,
                testsupport::percentile(steps, 0.5), testsupport::percentile(steps, 0.99), testsupport::percentile(steps, 1.0));
}

// Returns 1 when the fake back end or the first page fails, since no step could be timed then.
// Otherwise it times the tab first, then the plain list with the same step size, and returns 0.
int scrolling() {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!testsupport::measured(backend.start(), "the fake back end did not start")) return 1;
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    std::vector<Json> all;
    for (int i = 1; i <= 5000; ++i) all.push_back(count(i));
    // Pages count from 1, so page 3 of 50 covers indexes 100 to 149. A page past the end, such as
    // 101, gets an empty list rather than an error. The rows are captured by reference and only
    // the page asked for is copied.
    backend.on("POST", "stock_take_items/list", [&all](const testsupport::RecordedRequest& r) {
        const int page = r.json.value("page", 1), per = r.json.value("per_page", 50);
        Json data = Json::array();
        for (int i = (page - 1) * per; i < int(all.size()) && i < page * per; ++i) data.push_back(all[size_t(i)]);
        auto c = testsupport::CannedResponse::json({{"data", data}});
        c.delayMs = 100;
        return c;
    });
    testsupport::FakeConnectivity::instance().set(true, false);
    app::MyApp root;
    root.resize(900, 900);
    root.show();
    auto tab = new app::StockTakeItemsTab(*app::StockTake::fromJson(Json{{"id", 1}, {"name", "Bench"}, {"status", "pending_approval"}}));
    app::NavigationService::push(root.pageStack()->at(0), tab);
    // Events must be processed while waiting, as the answer comes through the event loop. Both
    // conditions are needed: the tab may have stopped loading before its list is shown. After 10 s
    // the check below ends the run.
    QElapsedTimer wait;
    wait.start();
    while ((tab->isLoading() || !tab->list()->isVisible()) && wait.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!testsupport::measured(!tab->isLoading() && tab->list()->isVisible(), "the counted items never showed")) return 1;
    std::vector<double> steps;
    QElapsedTimer total;
    total.start();
    // Being at the bottom is not enough to stop, because the extent grows with each page that
    // arrives. The loop ends when all 5,000 rows are loaded and the last one is reached, or after
    // three minutes.
    while (tab->items().size() < 5000 || tab->list()->scrollPixels() < tab->list()->maxScrollExtent()) {
        if (total.elapsed() > 180000) break;
        QElapsedTimer t;
        t.start();
        // The target is capped at the present extent, so the last step before a page arrives may
        // be shorter than 120 px.
        tab->list()->jumpTo(std::min(tab->list()->scrollPixels() + 120, tab->list()->maxScrollExtent()));
        QCoreApplication::processEvents();
        // repaint() paints at once, whereas update() would only queue a paint and leave its cost
        // outside the measured step.
        tab->list()->viewport()->repaint();
        // The time is taken before the wait below, so the 100 ms latency of a page does not count
        // as a slow frame.
        steps.push_back(t.nsecsElapsed() / 1e6);
        // Waiting for a page at the end is the network's time, not a frame.
        if (tab->isLoadingMore()) {
            while (tab->isLoadingMore() && total.elapsed() <= 180000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // Counts requests by page number. A page asked for three times adds 2 to the repeats, and one
    // asked for once adds 0.
    QMap<int, int> asked;
    for (const auto& r : backend.requestsTo("stock_take_items/list")) asked[r.json.value("page", 1)]++;
    int repeats = 0;
    for (int n : asked) repeats += n - 1;
    std::printf("counted items: %lld loaded in %lld ms over %lld pages (%d asked again), %d rows built at the end\n",
                (long long)tab->items().size(), (long long)total.elapsed(), (long long)asked.size(), repeats,
                tab->list()->builtCellCount());
    testsupport::measured(tab->items().size() >= 5000, "not every counted item arrived in time");
    report("counted items tab", steps);

    QStringList rows;
    for (int i = 1; i <= 5000; ++i) rows << QStringLiteral("Counted product number %1   System: 10  Counted: 11").arg(i);
    QStringListModel model(rows);
    QListView plain;
    plain.setModel(&model);
    plain.resize(900, 800);
    plain.show();
    QCoreApplication::processEvents();
    std::vector<double> plainSteps;
    // The bar's maximum is read again on each pass, and setValue() clamps to it, so the last step
    // lands exactly on the end.
    while (plain.verticalScrollBar()->value() < plain.verticalScrollBar()->maximum()) {
        QElapsedTimer t;
        t.start();
        // QListView scrolls by whole rows by default, so 120 px is turned into rows: at 17 px a
        // row that is 7. The max() guards the division against a size hint of 0 or -1.
        plain.verticalScrollBar()->setValue(plain.verticalScrollBar()->value() + 120 / std::max(1, plain.sizeHintForRow(0)));
        QCoreApplication::processEvents();
        plain.viewport()->repaint();
        plainSteps.push_back(t.nsecsElapsed() / 1e6);
    }
    report("plain QListView", plainSteps);
    return 0;
}

// Returns 0 when the report was built in under 2 seconds, otherwise 2. The bare loop is printed
// for comparison and has no part in the result.
int pdf() {
    app::StockTakeReport r;
    r.opened = *app::StockTake::fromJson(Json{{"id", 1}, {"name", "Bench"}, {"status", "approved"}});
    for (int i = 1; i <= 10000; ++i) {
        Json c = count(i);
        c["counted_quantity"] = 10 + i % 5 + 1 + (i % 3);
        r.items << *app::StockTakeItem::fromJson(c);
    }
    for (int i = 0; i < 200; ++i)
        r.participants << *app::StockTakeParticipant::fromJson(
            Json{{"id", i}, {"business_user_id", i}, {"items_counted", 200 - i}, {"business_user", {{"id", i}, {"name", "Counter " + std::to_string(i)}}}});
    // Called after the record and both lists are filled, as it takes no arguments and has only the
    // report's own data to work from.
    r.compute();
    app::StockTakeReportPdf::Input in;
    in.report = &r;
    in.now = QDateTime::currentDateTime();
    QString error;
    testsupport::measured(app::DocumentPdfLayout::loadFonts(&error), "the document fonts did not load");
    // Read after the data and fonts are loaded, so their memory is not charged to the rendering.
    const long before = peakKb();
    QElapsedTimer t;
    t.start();
    const auto bytes = app::StockTakeReportPdf::render(in, &error);
    const qint64 ms = t.elapsed();
    testsupport::measured(bool(bytes), "the stock take report was not built");
    std::printf("report file: %s, %lld bytes in %lld ms, peak memory %.1f MB (+%.1f MB)\n", bytes ? "ok" : qPrintable(error),
                bytes ? (long long)bytes->size() : 0LL, (long long)ms, peakKb() / 1024.0, (peakKb() - before) / 1024.0);

    // The same texts drawn bare.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    t.restart();
    {
        // The inner scope matters: the painter is destroyed first, then the writer, which
        // completes the PDF before its size and time are read.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one unit is one point, so the coordinates below are in points.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&writer);
        p.setFont(app::DocumentPdfLayout::regular(10));
        qreal y = 0;
        auto line = [&](const QString& s, qreal x) { p.drawText(QRectF(x, y, 250, 15), s); };
        for (int i = 0; i < 200; ++i) {
            // Rows are 22 points apart, so 34 fit on a page: the last is at 726, and 748 starts a
            // new page.
            if (y > 740) {
                writer.newPage();
                y = 0;
            }
            line(QString::number(i + 1), 10);
            line(QStringLiteral("Counter %1").arg(i), 70);
            line(QString::number(200 - i), 330);
            line(QStringLiteral("0.5%"), 440);
            y += 22;
        }
        for (int i = 0; i < 20; ++i) {
            line(QStringLiteral("Counted product number %1").arg(i), 10);
            line(QStringLiteral("UGX 12,500"), 450);
            y += 22;
        }
    }
    std::printf("bare QPdfWriter loop: %lld bytes in %lld ms\n", (long long)out.size(), (long long)t.elapsed());
    return bytes && ms < 2000 ? 0 : 2;
}

}  // namespace bench_stock_take_review

// The platform must be set before QApplication is constructed, as the plugin is chosen there. The
// report runs first because the peak memory never falls, and the widgets of the scrolling part
// would hide its growth. Both parts run in any case; a failure of the report decides the exit
// code.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int a = bench_stock_take_review::pdf();
    const int b = bench_stock_take_review::scrolling();
    return a ? a : b;
}
