// Timing of the warehouse list. Not a test; run it by hand:
// bench_warehouse_list (cmake --build build --target bench_warehouse_list)
//
// 5,000 warehouse items, each with its own 70×70 picture, in 50 pages of 100
// from the fake back end (answering after 50 ms), loaded through "Load More":
//   load     the time from each page's answer to its cards drawn;
//   scroll   the frame time while scrolling the whole list down and back up
//            (144 px a frame: the scroll, the cards built, the pictures
//            that arrived and the window repainted);
//   memory   the peak of the process.
// Beside the 16.7 ms of a frame and 250 MB; the listing grid's figures come
// from bench_listing_grid on the same machine.

#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_pagination_cubit.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/bench_figures.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "warehouse/ui/all_warehouse_items_view.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_warehouse_list {

using Json = nlohmann::ordered_json;
// The fake back end cuts its pages by kPerPage, whatever page size a request names, and the
// loading loop waits for page * kPerPage items, so both sides have to keep to this one constant.
constexpr int kPages = 50, kPerPage = 100, kItems = kPages * kPerPage, kStep = 144;

// A 70×70 PNG in one of 16 colours.
QByteArray picture(int shade) {
    // The hue moves 22 degrees a shade, so shades 0 to 15 run from 0 to 330 and stay apart; the
    // modulo first matters at shade 17, where 374 becomes 14.
    QImage image(70, 70, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((shade * 22) % 360, 160, 220));
    QPainter p(&image);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(15, 15, 40, 40));
    // The painter lets go of the image before it is encoded, so the circle is complete in the
    // saved bytes.
    p.end();
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return bytes;
}

// Quantities run from -3 (id 50) to 21.5 (id 49), so the list mixes negative, low and ample stock:
// id 1 gives 1 - 3 + 0.5 = -1.5. Each third item has no description and each fourth is in Kg. The
// picture link carries the id, so no two items share one, though the colours repeat.
Json item(int id, const QString& origin) {
    return {{"id", id}, {"business_id", 7}, {"name", "Packaging material " + std::to_string(id)},
            {"quantity", (id % 25) - 3 + (id % 2 ? 0.5 : 0.0)}, {"photo", nullptr},
            {"provided_photo", (origin + QStringLiteral("/pictures/%1.png").arg(id)).toStdString()},
            {"description", id % 3 ? Json("Kept on shelf " + std::to_string(id % 40)) : Json(nullptr)},
            {"unit", id % 4 ? "pcs" : "Kg"}, {"created_at", "2026-01-05T10:00:00Z"}, {"updated_at", "2026-01-06T10:00:00Z"}};
}

}  // namespace bench_warehouse_list

int main(int argc, char** argv) {
    using namespace bench_warehouse_list;
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!testsupport::measured(backend.start(), "the fake back end did not start")) return 1;
    // The address is known once the back end has started, and the settings are reloaded after it
    // is set so that they pick it up.
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    app::PrefsService::init();
    testsupport::FakeConnectivity::instance().set(true, false);

    // The pictures are encoded ahead of the run, so the PNG work does not fall into the measured
    // frames.
    std::vector<QByteArray> pictures;
    for (int i = 0; i < 16; ++i) pictures.push_back(picture(i));
    const QString origin = backend.origin();
    backend.on("POST", "warehouse_items/list", [origin](const testsupport::RecordedRequest& r) {
        // Page 2 gives ids 101 to 200 and page 50 ends at 5000; a page past the last starts above
        // kItems and comes back empty. The lower bound of 1 keeps the ids from starting below 1.
        const int page = std::max(1, int(lenient::toInt(lenient::at(r.json, "page"))));
        Json rows = Json::array();
        for (int i = (page - 1) * kPerPage + 1; i <= std::min(kItems, page * kPerPage); ++i) rows.push_back(item(i, origin));
        auto c = testsupport::CannedResponse::json(
            {{"data", rows}, {"meta", {{"current_page", page}, {"last_page", kPages}, {"per_page", kPerPage}, {"total", kItems}}}});
        // This wait counts in the total time but not in the load figures, whose clock starts when
        // the reply has finished.
        c.delayMs = 50;
        return c;
    });
    int picturesServed = 0;
    backend.setFallback([&](const testsupport::RecordedRequest& r) {
        if (!r.path.startsWith(QLatin1String("/pictures/"))) return testsupport::CannedResponse::json({{"message", "Not found"}}, 404);
        ++picturesServed;
        // The prefix is 10 characters long, so "/pictures/37.png" leaves "37.png", then 37, and 37
        // % 16 picks picture 5.
        const int id = r.path.mid(10).section('.', 0, 0).toInt();
        return testsupport::CannedResponse::raw(pictures[size_t(id % 16)], 200, "image/png");
    });

    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("shops"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(900, 1000);
    root.show();
    auto view = new app::AllWarehouseItemsView;
    app::NavigationService::push(root.pageStack()->at(0), view);
    app::PaginateLaravel* list = view->list();

    QElapsedTimer clock;
    clock.start();
    // A value of -1 means that no reply is waiting to be matched with a drawn list.
    qint64 answeredAt = -1;
    std::vector<double> loads;
    // The reply is not looked at, so whichever one this manager finished last before the state
    // change sets the starting point.
    QObject::connect(app::ApiService::networkAccessManager(), &QNetworkAccessManager::finished, &root,
                     [&](QNetworkReply*) { answeredAt = clock.nsecsElapsed(); });
    QObject::connect(list->cubit(), &app::APIPaginationCubit::stateChanged, &root, [&] {
        // States without cards on show are passed over, and so is a second state change after the
        // same reply, because the mark is cleared once a figure is taken. The repaint is
        // immediate, where update() would only queue the drawing and leave it out of the figure.
        if (answeredAt < 0 || list->showing() != app::PaginateLaravel::Showing::items) return;
        root.repaint();  // the cards on screen, drawn now
        loads.push_back(double(clock.nsecsElapsed() - answeredAt) / 1e6);
        answeredAt = -1;
    });

    // Gives 0 in any state but the loaded one, so the waits below simply go on through loading.
    auto items = [&] {
        const auto* loaded = std::get_if<app::APIPaginationLoaded>(&list->cubit()->state());
        return loaded ? loaded->data.size() : 0;
    };
    QElapsedTimer total;
    total.start();
    if (!testsupport::measured(testsupport::waitUntil([&] { return items() > 0; }),
                               "the warehouse items' first page never arrived"))
        return 1;
    for (int page = 2; page <= kPages; ++page) {
        // Scrolled to the end, "Load More" shows and is pressed.
        QPushButton* more = nullptr;
        // The jump is repeated on each poll, since the end of the list can move while cards are
        // built and the button may show up later. A busy button is passed over, as it still
        // belongs to the page being loaded.
        testsupport::waitUntil([&] {
            if (list->cellView()) list->cellView()->jumpTo(list->cellView()->maxScrollExtent());
            for (auto* b : list->findChildren<app::APILoadMoreButton*>())
                if (b->isVisible() && !b->isBusy()) more = b->button();
            return more != nullptr;
        }, 10000);
        // Leaves the loop rather than the program, so the pages loaded so far are still reported
        // and scrolled.
        if (!testsupport::measured(more != nullptr, "no \"Load More\" after a page of warehouse items")) break;
        more->click();
        if (!testsupport::measured(testsupport::waitUntil([&] { return items() >= page * kPerPage; }),
                                   "a page of warehouse items never arrived"))
            break;
        // Widgets given to deleteLater go when an event loop handles their deferred delete;
        // sending those events here keeps old ones from piling up in the memory figure.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("warehouse list: %d items in %zu pages, %.1f s in all\n", items(), loads.size(), total.elapsed() / 1000.0);
    testsupport::reportFrameTimes("load: answer to cards drawn", loads);

    app::LazyCellView* cells = list->cellView();
    QScrollBar* bar = cells ? cells->mainScrollBar() : nullptr;
    if (!testsupport::measured(bar != nullptr, "the warehouse list has no scroll bar")) return 1;
    std::vector<double> down, up;
    // One frame is the scroll, the events it sets off, the deletions and a forced repaint, timed
    // together in milliseconds.
    auto frame = [&](int to, std::vector<double>& out) {
        QElapsedTimer t;
        t.start();
        bar->setValue(to);
        QCoreApplication::processEvents();
        // The cards scrolled away go, as the running event loop deletes them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        root.repaint();
        out.push_back(double(t.nsecsElapsed()) / 1e6);
    };
    bar->setValue(0);
    QCoreApplication::processEvents();
    // The maximum is read again at each step because it may change as cards are built. A last part
    // shorter than 144 px is left out: with a maximum of 1000 the run ends at 864.
    for (int v = kStep; v <= bar->maximum(); v += kStep) frame(v, down);
    testsupport::reportFrameTimes("scroll down (pictures from the network)", down);
    // Starts from where the way down ended, a multiple of the step, so it lands exactly on 0.
    for (int v = bar->value() - kStep; v >= 0; v -= kStep) frame(v, up);
    testsupport::reportFrameTimes("scroll up (pictures fetched before)", up);
    std::printf("pictures served: %d; cards built now: %d\n", picturesServed, cells->builtCellCount());
    std::printf("peak memory: %.0f MB (goal at most 250 MB)\n", testsupport::processMegabytes());
    app::PrefsService::close();
    return 0;
}
