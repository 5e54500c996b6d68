// Timing of the sessions list's "History" tab. Not a test; run it by hand:
// cmake --build build --target bench_sessions_history && build/tests/bench_sessions_history
//
// 500 sessions served by the fake back end 16 at a time with 200 ms of
// latency; the first page and then "Load More" until the last (32 pages).
// For each page: the time from its decoded answer to the list's next paint
// with its rows, p50/p99/max beside the 16.7 ms of a frame.

#include "business/business.h"
#include "business/entity_management.h"
#include "gaming_session/ui/gaming_sessions_list_page.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/api_pagination_cubit.h"
#include "pagination/ui/lazy_cell_view.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/bench_figures.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_sessions_history {

using Json = nlohmann::ordered_json;
// With 16 rows a page, 500 sessions make 31 full pages and a last one of 4 rows, so the run also
// covers a short page.
constexpr int kSessions = 500;
constexpr int kPerPage = 16;

// The flags follow from the id, so rows differ but each run sees the same ones: id 15 is a
// non-member with both fees paid. Adding 1000000 keeps the phone number's tail at seven digits for
// each id.
Json sessionRow(int id) {
    return {{"id", id}, {"business_id", 7}, {"user_name", "Player " + std::to_string(id)}, {"is_member", id % 3 != 0},
            {"phone_number", "+25677" + std::to_string(1000000 + id)}, {"payments", Json::array()},
            {"is_green_fees_paid", id % 4 != 0}, {"is_range_fees_paid", id % 5 == 0}, {"green_fees_amount", 50000},
            {"range_fees_amount", 15000}, {"total_amount", 65000}, {"created_at", "2026-03-04T09:15:00Z"},
            {"created_by_name", "Front Desk"}};
}

// Paints of the rows' view after each page arrived.
class PaintWatch : public QObject {
public:
    QElapsedTimer clock;
    // Set when a page of rows arrives and cleared by the first paint after it, so one page gives
    // one sample however often the view repaints.
    bool armed = false;
    std::vector<double> samples;
    bool eventFilter(QObject*, QEvent* e) override {
        if (armed && e->type() == QEvent::Paint) {
            armed = false;
            // An event filter runs before the viewport's own handler, so the sample ends as
            // painting begins. Nanoseconds divided by 1e6 give milliseconds.
            samples.push_back(clock.nsecsElapsed() / 1e6);
        }
        // False passes the event on; true would swallow the paint and the rows would not be drawn.
        return false;
    }
};

int run() {
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!testsupport::measured(backend.start(), "the fake back end did not start")) return 1;
    // The address goes into the environment before the settings are reloaded, and both come before
    // the window and its list are built.
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    app::PrefsService::init();
    backend.on("GET", "gaming_sessions", [](const testsupport::RecordedRequest& r) {
        // A missing or unreadable page number converts to 0 and is raised to 1.
        const int page = std::max(1, r.query.queryItemValue("page").toInt());
        Json data = Json::array();
        // Newest id first: page 1 holds ids 500 to 485, and page 32 runs i from 496 to 499, giving
        // ids 4 to 1.
        for (int i = (page - 1) * kPerPage; i < std::min(kSessions, page * kPerPage); ++i) data.push_back(sessionRow(kSessions - i));
        // Division rounded up: (500 + 15) / 16 = 32. The loop further down uses the same sum, so
        // both must change together.
        const int last = (kSessions + kPerPage - 1) / kPerPage;
        auto c = testsupport::CannedResponse::json(
            {{"data", data}, {"meta", {{"current_page", page}, {"last_page", last}, {"per_page", kPerPage}, {"total", kSessions}}}});
        c.delayMs = 200;
        return c;
    });
    testsupport::FakeConnectivity::instance().set(true, false);
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("sports"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(480, 900);
    root.show();
    auto page = new app::GamingSessionsListPage(true, false, 3);
    app::NavigationService::push(root.pageStack()->at(0), page);
    app::PaginateLaravel* list = page->tab(3)->list();
    // Declared after the window, so it is destroyed first; as the connection's context object it
    // takes the connection with it.
    PaintWatch watch;
    int seen = 0;
    QObject::connect(list->cubit(), &app::APIPaginationCubit::stateChanged, &watch, [&] {
        const auto* loaded = std::get_if<app::APIPaginationLoaded>(&list->cubit()->state());
        // States without new rows, such as loading ones, must not restart the clock.
        if (!loaded || int(loaded->data.size()) <= seen) return;
        seen = int(loaded->data.size());
        watch.clock.start();
        watch.armed = true;
        // Done on arrival because the view may not exist earlier. Installing the same filter again
        // does not double it, so a paint is still seen once.
        if (list->cellView()) list->cellView()->viewport()->installEventFilter(&watch);
    });
    QElapsedTimer total;
    total.start();
    for (int pages = 1; pages <= (kSessions + kPerPage - 1) / kPerPage; ++pages) {
        if (pages > 1) {
            // Where the person presses "Load More": at the end of the rows.
            if (auto* bar = list->cellView()->verticalScrollBar()) bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            list->cubit()->fetchItems(true);
        }
        // Waits for the paint as well as the rows, so two pages' samples cannot mix. The last
        // target is min(500, 512) = 500.
        if (!testsupport::waitUntil([&] { return seen >= std::min(kSessions, pages * kPerPage) && !watch.armed; })) {
            std::printf("page %d did not arrive (%d rows, %s)\n", pages, seen, watch.armed ? "not drawn" : "drawn");
            testsupport::measured(false, "a page of sessions was not shown");
            return 1;
        }
    }
    std::printf("history: %d sessions, %zu pages in %.1f s (200 ms latency each)\n", seen, watch.samples.size(),
                total.elapsed() / 1000.0);
    std::printf("answer to rows drawn: p50 %.2f ms, p99 %.2f ms, max %.2f ms (frame 16.7 ms)\n", testsupport::percentile(watch.samples, 0.5),
                testsupport::percentile(watch.samples, 0.99), testsupport::maximum(watch.samples));
    app::PrefsService::close();
    return 0;
}

}  // namespace bench_sessions_history

int main(int argc, char** argv) {
    // The platform is chosen when QApplication is constructed, so this must come first. A value
    // set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return bench_sessions_history::run();
}
