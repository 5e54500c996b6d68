// Timing of the landlord's properties list. Not a test; run it by hand:
// bench_property_list
//
// 1,000 property rows over 50 automatic pages of 20 from the fake back end
// answering each page after 200 ms: for every page, the time from its answer
// leaving the network layer to its rows drawn (decoded, the visible rows
// built and the window repainted), p50/p99/max beside the 16.7 ms of a
// frame, and the peak memory of the process beside 250 MB.

#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/api_pagination_cubit.h"
#include "pagination/ui/paginate_laravel.h"
#include "real_estate/ui/real_estate_management_view.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "support/bench_figures.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
// Both sides of the run use these numbers: the fake back end reports 50 as its last page and 1,000
// as its total, and the loop in main waits for 50 drawn pages.
constexpr int kPages = 50, kPerPage = 20;

// The figures vary with the id but stay believable: units run from 6 to 10 and occupied units from
// 0 to 5, so a block is never fuller than it is large. Id 18 gives a closed block of 9 units with
// none occupied.
Json propertyRow(int id) {
    return {{"id", id}, {"business_id", 7}, {"name", "Block " + std::to_string(id)}, {"type", "apartment_building"},
            {"address", "Plot " + std::to_string(id) + ", Kololo Hill Drive"}, {"status", id % 9 ? "active" : "closed"},
            {"property_units_count", 6 + id % 5}, {"occupied_units_count", id % 6}, {"created_at", "2026-01-01T08:00:00Z"}};
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is built, so this has to be set first.
    // Offscreen lets the run go without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TempEnvironment env;
    testsupport::FakeBackend backend;
    if (!testsupport::measured(backend.start(), "the fake back end did not start")) return 1;
    // The address exists only once the back end has started, and it must be in the environment
    // before the settings are reloaded.
    env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    app::PrefsService::init();
    backend.on("GET", "properties", [](const testsupport::RecordedRequest& r) {
        // A missing or unreadable page reads as 0 and is raised to 1. Page 3 then carries ids 41
        // to 60, so no id repeats between pages.
        const int page = std::max(1, r.query.queryItemValue("page").toInt());
        Json rows = Json::array();
        for (int i = 0; i < kPerPage; ++i) rows.push_back(propertyRow((page - 1) * kPerPage + i + 1));
        auto c = testsupport::CannedResponse::json(
            {{"data", rows}, {"meta", {{"current_page", page}, {"last_page", kPages}, {"per_page", kPerPage}, {"total", kPages * kPerPage}}}});
        c.delayMs = 200;
        return c;
    });

    app::MyApp root;
    Json b{{"id", 7}, {"name", "Bench Estates"}, {"main_business_type", {{"id", 9}, {"slug", "real_estate"}}}};
    root.holder<app::EntityManagement>()->editBusinessModel(std::make_shared<const app::Business>(*app::Business::fromJson(b)), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(QStringLiteral("manager")), false);
    root.resize(1000, 900);
    root.show();
    auto view = new app::RealEstateManagementView;
    app::NavigationService::push(root.pageStack()->at(0), view);
    if (!testsupport::measured(testsupport::waitUntil([&] { return view->tab(0)->list() != nullptr; }),
                               "the properties tab holds no list"))
        return 1;
    app::PaginateLaravel* list = view->tab(0)->list();

    QElapsedTimer clock;
    clock.start();
    // Nanoseconds on the clock when the last answer came in; -1 means that no answer is waiting to
    // be drawn.
    qint64 answeredAt = -1;
    std::vector<double> drawn;
    QObject::connect(app::ApiService::networkAccessManager(), &QNetworkAccessManager::finished, &root,
                     [&](QNetworkReply*) { answeredAt = clock.nsecsElapsed(); });
    // Only the first state change after an answer is timed. Changes with no answer pending, such
    // as a switch to loading, return at once and add no sample.
    QObject::connect(list->cubit(), &app::APIPaginationCubit::stateChanged, &root, [&] {
        if (answeredAt < 0) return;
        // Unlike update(), repaint() paints before it returns, so the time taken below includes
        // the drawing.
        root.repaint();  // the rows on screen, drawn now
        drawn.push_back(double(clock.nsecsElapsed() - answeredAt) / 1e6);
        answeredAt = -1;
    });
    QElapsedTimer total;
    total.start();
    // The run ends when 50 pages were asked for, no answer is pending and 50 samples are held.
    while (int(backend.requestsTo("properties").size()) < kPages || answeredAt >= 0 || int(drawn.size()) < kPages) {
        // Two minutes is the limit for a list that stops asking. Fifty pages fetched in turn spend
        // 10 s on the delays alone.
        if (total.elapsed() > 120000) break;
        // Scrolled to the end, the list asks for its next page.
        for (QScrollBar* bar : list->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Vertical) bar->setValue(bar->maximum());
        // Returns after about 20 ms at the latest, so the scroll bars are soon pushed to the new
        // end that the added rows made.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::printf("property list: %d pages, %d rows, %.1f s in all\n", int(drawn.size()), list->cellCount(), total.elapsed() / 1000.0);
    // The result is not used here: the figures are printed even when pages are lacking.
    testsupport::measured(int(drawn.size()) >= kPages, "not every page of properties was drawn in time");
    std::printf("answer to rows drawn: p50 %.2f ms, p99 %.2f ms, max %.2f ms (a frame is 16.7 ms)\n",
                testsupport::percentile(drawn, 0.5), testsupport::percentile(drawn, 0.99), testsupport::maximum(drawn));
    std::printf("peak memory: %.0f MB (goal at most 250 MB)\n", testsupport::processMegabytes());
    app::PrefsService::close();
    return 0;
}
