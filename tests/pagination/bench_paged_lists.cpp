// Figures for long paged lists and camera frames (run by hand; prints them).
//   5,000 rows as 100 pages of 50 from the fake back end: the time per page
//   (loopback request, JSON decoding, the new state), the frame time while
//   scrolling through all of them, and the memory used; and the decode time
//   of one 1280x720 camera frame.

#include "pagination/ui/paginate_laravel.h"
#include "qr/barcode_decoder.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/bench_figures.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/qr_pictures.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace app;
using Json = nlohmann::ordered_json;

namespace {

// The fake back end and the list's options both use these two values, so the list asks for pages
// of the size the handler builds: 100 * 50 = 5,000 rows.
constexpr int kPages = 100, kPerPage = 50;

// The reading comes in megabytes; times 1024 and cut to a whole number it gives the kB that the
// memory lines print.
long rssKb() { return long(testsupport::processMegabytes("VmRSS:") * 1024.0); }

// Builds one cell. The layout makes both labels children of the returned widget, so deleting that
// widget frees all three. A missing key gives an empty label, but value() throws if the key holds
// something other than a string, which is why the handler sends the amount as text.
QWidget* row(const PagedItems& items, int index) {
    const Json& item = items.at(index);
    auto w = new QWidget;
    auto l = new QHBoxLayout(w);
    l->setContentsMargins(16, 10, 16, 10);
    l->addWidget(new QLabel(QString::fromStdString(item.value("name", ""))), 1);
    l->addWidget(new QLabel(QString::fromStdString(item.value("amount", ""))));
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set first;
    // with it the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!testsupport::measured(backend.start(), "the fake back end did not start")) return 1;
    // The address comes from the started back end, and it goes into the environment before
    // reload() so that the settings are read with it in place.
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    AppSettings::reload();
    PrefsService::init();


    backend.on("GET", "orders/list", [](const testsupport::RecordedRequest& r) {
        const int page = r.query.queryItemValue("page").toInt();
        Json data = Json::array();
        for (int i = 0; i < kPerPage; ++i) {
            // Pages count from 1 and ids from 0: page 1 gives ids 0 to 49, page 100 gives 4950 to
            // 4999, so no id repeats over the run.
            const int id = (page - 1) * kPerPage + i;
            // Nested lists of key and value pairs become JSON objects. The status and customer
            // fields are not shown by row(), but they add to the decoding time and to the memory
            // measured.
            data.push_back({{"id", id}, {"name", "Order " + std::to_string(id)}, {"amount", std::to_string(1000 + id) + ".00"},
                            {"status", "paid"}, {"customer", {{"id", id % 97}, {"name", "Customer"}}}});
        }
        return testsupport::CannedResponse::json({{"data", data}, {"total", kPages * kPerPage}, {"last_page", kPages}});
    });

    // Taken after the application, back end and preferences are up, so the later differences leave
    // out what those cost.
    const long rssStart = rssKb();
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl("orders/list");
    o.perPage = kPerPage;
    o.headers = PaginateLaravel::apiHeaders();
    o.itemBuilder = row;
    // The loop below asks for every page after the first itself, so one timing covers one page.
    o.loadingBehavior = LoadingBehavior::manual;
    PaginateLaravel list(o);
    list.resize(480, 720);
    list.show();

    std::vector<double> pageMs;
    for (int p = 1; p <= kPages; ++p) {
        QElapsedTimer t;
        t.start();
        bool done = false;
        // The first page is not requested here; the loop only waits for the cubit to reach its
        // loaded state. Its sample therefore starts after the list was built and shown, while
        // later samples include the call to fetchItems().
        if (p == 1) {
            done = testsupport::waitUntil([&] { return std::holds_alternative<APIPaginationLoaded>(list.cubit()->state()); });
        } else {
            list.cubit()->fetchItems(true, [&] { done = true; });
            testsupport::waitUntil([&] { return done; });
        }
        // This also covers a wait that ran out of time, since done then stays false; the run stops
        // rather than print figures for a partial list.
        if (!testsupport::measured(done, "a page of the list never arrived")) return 1;
        pageMs.push_back(t.nsecsElapsed() / 1e6);
    }
    const auto& loaded = std::get<APIPaginationLoaded>(list.cubit()->state());
    // Expects 5,000 rows, which holds only if each page was added to the earlier ones instead of
    // replacing them.
    if (!testsupport::measured(loaded.data.size() == kPages * kPerPage, "the list did not hold every row")) return 1;
    const long rssLoaded = rssKb();

    // One page's JSON alone.
    Json pageJson = Json::array();
    for (int i = 0; i < kPerPage; ++i) pageJson.push_back(loaded.data.at(i));
    // Wraps the first 50 loaded rows in the same three keys the handler sends, so the text parsed
    // below has the shape of a real answer.
    const std::string pageText = Json{{"data", pageJson}, {"total", 5000}, {"last_page", 100}}.dump();
    QElapsedTimer pt;
    pt.start();
    size_t parsedItems = 0;
    // Summing the sizes makes use of every parse result and gives a figure to check: 200 rounds of
    // 50 items must come to 10,000.
    for (int i = 0; i < 200; ++i) parsedItems += Json::parse(pageText)["data"].size();
    const double parseMs = pt.nsecsElapsed() / 1e6 / 200;
    if (!testsupport::measured(parsedItems == 200u * kPerPage, "a page's JSON did not decode")) return 1;

    // Scrolling from the top to the bottom, one wheel notch at a time.
    LazyCellView* view = list.cellView();
    QScrollBar* bar = view->mainScrollBar();
    std::vector<double> frameMs;
    int maxBuilt = 0;
    // The maximum is read again on each round, so a scroll range that changes while cells are
    // being built is still followed.
    for (int v = 0; v <= bar->maximum(); v += 120) {
        QElapsedTimer t;
        t.start();
        bar->setValue(v);
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // it out of the frame time.
        view->viewport()->repaint();
        frameMs.push_back(t.nsecsElapsed() / 1e6);
        maxBuilt = std::max(maxBuilt, view->builtCellCount());
        // Runs after the sample is stored, so the time spent on pending events does not count
        // towards a frame.
        if (frameMs.size() % 50 == 0) QCoreApplication::processEvents();  // let released cells go
    }
    {
        QEventLoop settle;
        QTimer::singleShot(50, &settle, &QEventLoop::quit);
        settle.exec();  // the released cells are deleted on the loop
    }
    const long rssScrolled = rssKb();
    // The reading before this call still includes freed heap that the allocator holds; the one
    // after it does not, so both are printed.
    malloc_trim(0);  // what the allocator keeps for reuse is not held by the list
    const long rssTrimmed = rssKb();
    // Counts all widgets of the process, not cells: a single row made by row() is already three,
    // the container and its two labels.
    const int liveWidgets = int(QApplication::allWidgets().size());

    std::printf("paged list: %d rows in %d pages of %d (cells %d)\n", loaded.data.size(), kPages, kPerPage, list.cellCount());
    std::printf("  page round trip on loopback: median %.2f ms, p95 %.2f ms, max %.2f ms\n", testsupport::percentile(pageMs, 0.5),
                testsupport::percentile(pageMs, 0.95), testsupport::percentile(pageMs, 1.0));
    std::printf("  JSON decoding of one page (%zu bytes): %.3f ms\n", pageText.size(), parseMs);
    std::printf("  scrolling %zu steps of 120 px: frame median %.2f ms, p95 %.2f ms, max %.2f ms; at most %d cells built\n",
                frameMs.size(), testsupport::percentile(frameMs, 0.5), testsupport::percentile(frameMs, 0.95), testsupport::percentile(frameMs, 1.0), maxBuilt);
    std::printf("  memory (RSS): start %ld kB, 5,000 rows loaded %ld kB (+%ld), after scrolling %ld kB (+%ld)\n",
                rssStart, rssLoaded, rssLoaded - rssStart, rssScrolled, rssScrolled - rssStart);
    std::printf("  after returning free heap to the system: %ld kB (+%ld)\n", rssTrimmed, rssTrimmed - rssStart);
    std::printf("  widgets alive after scrolling: %d (cells built now %d)\n", liveWidgets, view->builtCellCount());

    // One camera frame.
    const QImage code = testsupport::qrImage("4006381333931", 6);
    // The second frame is made from a null image and has no code in it, so decoding is also timed
    // when there is nothing to find.
    const QImage frames[] = {testsupport::cameraFrame(code), testsupport::cameraFrame(QImage())};
    const char* labels[] = {"with a QR code", "without a code"};
    for (int f = 0; f < 2; ++f) {
        const QImage& frame = frames[f];
        const char* label = labels[f];
        std::vector<double> ms;
        int hits = 0;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            hits += BarcodeDecoder::decodeFrame(frame).isEmpty() ? 0 : 1;
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::vector<double> quick;
        int quickHits = 0;
        // Scaled once, outside the timed loop, so only decoding is measured. The aspect ratio is
        // kept: 1280x720 becomes 800x450.
        const QImage small = frame.scaledToWidth(800, Qt::FastTransformation);
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            quickHits += BarcodeDecoder::decodeImage(small, false).isEmpty() ? 0 : 1;
            quick.push_back(t.nsecsElapsed() / 1e6);
        }
        // Only the first frame has to give a hit; for the second the condition holds whatever was
        // found. The result is not used to end the run, so the figures are printed either way.
        testsupport::measured(f != 0 || hits > 0, "the camera frame's code was not found");
        std::printf("  (800 wide, not harder: median %.2f ms, found %d)\n", testsupport::percentile(quick, 0.5), quickHits);
        std::printf("frame 1280x720 %s: decode median %.2f ms, max %.2f ms (found %d of 20)\n", label, testsupport::percentile(ms, 0.5),
                    testsupport::percentile(ms, 1.0), hits);
    }
    // Closed while the temporary environment still exists, as env is destroyed only when main
    // returns.
    PrefsService::close();
    return 0;
}
