// Timing of the document library. Not a test; run it by hand:
// bench_procurement_library
//
// grid   500 image items at 8 columns from the fake back end, 20 a page,
//        each with its own 1600 x 1200 picture served on loopback: the first
//        paint after the first page, the time from each page's answer to its
//        tiles drawn, scrolled into view as for a reader at the end of the
//        list (p50/p99/max beside the 16.7 ms of a frame), and the
//        peak memory once every picture has arrived (goal 250 MB).

#include "offline/offline_test_util.h"

#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "procurement/library/ui/library_look.h"
#include "procurement/library/ui/procurement_library_view.h"
#include "procurement/ui/procurement_pages.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/bench_figures.h"
#include "support/sample_records.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

namespace bench_procurement_library {

using Json = nlohmann::ordered_json;
constexpr int kItems = 500;

QByteArray picture(int i) {
    QImage img(1600, 1200, QImage::Format_RGB32);
    img.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
    QPainter p(&img);
    p.fillRect(QRect(200, 200, 800, 600), Qt::white);
    p.end();
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG", 80);
    return out;
}

void grid() {
    offlinetest::Fixture f;
    if (!testsupport::measured(f.ok, "grid: the fixture failed")) return;
    for (int i = 1; i <= kItems; ++i)
        f.backend.on("GET", QStringLiteral("/files/%1.jpg").arg(i),
                     testsupport::CannedResponse::raw(picture(i), 200, "image/jpeg"));
    const QString origin = f.backend.origin();
    f.backend.on("POST", "library-items/list", [origin](const testsupport::RecordedRequest& r) {
        const int page = std::max(1, std::atoi(r.json.value("page", std::string("1")).c_str()));
        Json data = Json::array();
        for (int i = (page - 1) * 20; i < std::min(kItems, page * 20); ++i)
            data.push_back({{"id", i + 1}, {"name", "Delivery photo " + std::to_string(i + 1)}, {"file_type", "image"},
                            {"file_size", 240000 + i}, {"file", (origin + QStringLiteral("/files/%1.jpg").arg(i + 1)).toStdString()}});
        return testsupport::CannedResponse::json(
            {{"data", data}, {"meta", {{"current_page", page}, {"last_page", (kItems + 19) / 20}, {"total", kItems}}}});
    });
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("procurement"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(1280, 800);
    root.show();
    QCoreApplication::processEvents();
    const double before = testsupport::processMegabytes("VmRSS:");
    QElapsedTimer first;
    first.start();
    auto* lib = new app::ProcurementLibraryView;
    app::NavigationService::push(root.pageStack()->at(0), lib);
    lib->setColumns(8);
    double firstPaint = -1;
    std::vector<double> times;
    QElapsedTimer t;
    bool pending = false;
    int drawnTiles = 0, missingTiles = 0;
    auto watch = [&] {
        QObject::connect(lib->list()->cubit(), &app::APIPaginationCubit::stateChanged, lib->list(), [&] {
            t.start();
            pending = true;
        });
    };
    watch();
    QElapsedTimer total;
    total.start();
    int last = 0;
    while (total.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (pending) {
            QCoreApplication::processEvents();
            // The reader is at the end of the list: the appended rows scroll
            // into view and are built and drawn inside the measured time.
            if (auto view = lib->list()->cellView()) {
                QScrollBar* bar = view->verticalScrollBar();
                bar->setValue(bar->maximum());
            }
            root.repaint();
            const double ms = t.nsecsElapsed() / 1e6;
            if (firstPaint < 0 && lib->list()->cellCount() > 0) firstPaint = first.nsecsElapsed() / 1e6;
            else times.push_back(ms);
            pending = false;
            // Every tile of the page just appended has been built and drawn.
            if (auto view = lib->list()->cellView()) {
                const int count = lib->list()->cellCount();
                for (int row = std::max(0, count - 21); row < count; ++row) {
                    QWidget* cell = view->cellWidget(row);
                    if (!cell) ++missingTiles;
                    else if (qobject_cast<app::LibraryItemCard*>(cell)) ++(cell->isVisible() ? drawnTiles : missingTiles);
                }
            }
        }
        if (lib->list()->cellView()) {
            QScrollBar* bar = lib->list()->cellView()->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
        last = lib->list()->cellCount();
        if (last >= kItems && !lib->list()->isBusy()) break;
    }
    // Scroll back through every row so each tile fetches and decodes its picture.
    int shown = 0;
    if (auto view = lib->list()->cellView()) {
        QScrollBar* bar = view->verticalScrollBar();
        for (int v = bar->maximum(); v >= 0; v -= std::max(1, bar->pageStep() / 2)) {
            bar->setValue(v);
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            root.repaint();
        }
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    for (auto* p : lib->findChildren<app::LibraryPicture*>()) shown += p->pictureShown();
    std::printf("grid: %d tiles at 8 columns in %.1f s; first paint %.1f ms; %d pictures decoded and held\n", last,
                total.elapsed() / 1000.0, firstPaint, shown);
    testsupport::measured(last >= kItems && firstPaint >= 0, "grid: not every tile arrived in time");
    testsupport::measured(shown > 0, "grid: no picture was decoded");
    testsupport::reportFrameTimes("grid: page answer to tiles drawn", times);
    std::printf("grid: tiles of the appended pages built and shown when drawn: %d, not yet: %d\n", drawnTiles, missingTiles);
    std::printf("grid: memory %.1f MB before, %.1f MB now, peak %.1f MB (goal 250 MB)\n", before,
                testsupport::processMegabytes("VmRSS:"), testsupport::processMegabytes("VmHWM:"));
}

}  // namespace bench_procurement_library

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A cache of its own, so every picture is fetched and decoded.
    QStandardPaths::setTestModeEnabled(true);
    app::registerProcurementPages();
    bench_procurement_library::grid();
    return 0;
}
