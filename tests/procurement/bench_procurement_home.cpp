// Timing of the procurement home. Not a test; run it by hand:
// bench_procurement_home
//
// list     1,000 purchase orders, then 1,000 quotations, then 1,000 invoices,
//          in 50 pages from the fake back end with 200 ms latency, scrolled to the end: the time
//          from each answer reaching the list to its cards drawn (p50/p99/max
//          beside the 16.7 ms of a frame);
// resize   the dashboard's grid laid out and drawn after a window resize.

#include "offline/offline_test_util.h"

#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "procurement/dashboard/procurement_dashboard.h"
#include "procurement/ui/procurement_pages.h"
#include "procurement/widgets/procurement_document_list.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/bench_figures.h"
#include "support/sample_records.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_procurement_home {

using Json = nlohmann::ordered_json;

// One kind's list: its resource, page, reference code and party key.
void list(const char* resource, const char* pageName, const char* code, const char* party) {
    // The fixture is declared ahead of the window, so it is destroyed after it and the back end
    // outlasts the widgets that call it.
    offlinetest::Fixture f;
    if (!testsupport::measured(f.ok, "list: the fixture failed")) return;
    f.backend.on("POST", QString::fromLatin1(resource) + QStringLiteral("/list"), [code, party](const testsupport::RecordedRequest& r) {
        // The page is read as a JSON string and defaults to 1; text that is no number becomes 0
        // and is raised to 1.
        const int page = std::max(1, std::atoi(r.json.value("page", std::string("1")).c_str()));
        Json data = Json::array();
        // Page 2 gives ids 21 to 40 and page 50 gives 981 to 1,000. A page past 50 gets an empty
        // list. The meta block below has to agree with these bounds: 50 pages of 20 are the 1,000
        // cards the loop waits for.
        for (int i = (page - 1) * 20; i < std::min(1000, page * 20); ++i)
            data.push_back({{"id", i + 1}, {"reference_number", std::string("SMPL-") + code + "-2026-" + std::to_string(i + 1)},
                            {"status", i % 3 ? "sent" : "draft"}, {"grand_total", 125000.5 + i},
                            {"currency", "UGX"}, {party, {{"id", 1}, {"name", "Kampala Paper Mills"}}},
                            {"issue_date", "2026-03-05"}, {"created_at", "2026-03-05T09:00:00Z"}});
        auto c = testsupport::CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", 50}, {"total", 1000}}}});
        c.delayMs = 200;
        return c;
    });
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("procurement"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(1280, 800);
    root.show();
    QWidget* page = app::PageFactory::create(QLatin1String(pageName), {});
    app::NavigationService::push(root.pageStack()->at(0), page);
    auto* paged = page ? page->findChild<app::PaginateLaravel*>() : nullptr;
    // A page that could not be created and a page without a paged list both end here, as paged is
    // null in either case.
    if (!testsupport::measured(paged != nullptr, "list: the page holds no paged list")) return;
    std::vector<double> times;
    QElapsedTimer t;
    bool pending = false;
    // Any state change starts the clock afresh, so when several arrive before a draw, the sample
    // runs from the latest. The back end's 200 ms delay falls outside it.
    QObject::connect(paged->cubit(), &app::APIPaginationCubit::stateChanged, paged, [&] {
        t.start();
        pending = true;
    });
    QElapsedTimer total;
    total.start();
    int last = 0;
    while (total.elapsed() < 60000) {
        // The 5 ms limit hands control back soon, so a state change noted by the handler is drawn
        // without a long wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (pending) {
            // This pass runs the layout work posted by the state change, and repaint then draws at
            // once instead of waiting for a paint event. The flag is cleared only afterwards, so a
            // further change during this pass belongs to the same sample.
            QCoreApplication::processEvents();
            root.repaint();  // the cards drawn
            times.push_back(t.nsecsElapsed() / 1e6);
            pending = false;
        }
        if (paged->cellView()) {
            QScrollBar* bar = paged->cellView()->verticalScrollBar();
            // The maximum grows as cards are added, so the bar is pushed to the end again on each
            // turn to bring on the next page.
            bar->setValue(bar->maximum());
        }
        last = paged->cellCount();
        // Both conditions are needed: the count shows that the cards are there, and isBusy that no
        // request is still running. If they are never met, the loop gives up after 60 seconds.
        if (last >= 1000 && !paged->isBusy()) break;
    }
    std::printf("list %s: %d cards in %.1f s\n", resource, last, total.elapsed() / 1000.0);
    testsupport::measured(last >= 1000, "list: not every card arrived in time");
    testsupport::reportFrameTimes((std::string("list ") + resource + ": answer to cards drawn").c_str(), times);
}

void resize() {
    offlinetest::Fixture f;
    if (!testsupport::measured(f.ok, "resize: the fixture failed")) return;
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("procurement"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(1280, 800);
    root.show();
    auto* d = new app::ProcurementDashboard(false);
    app::NavigationService::push(root.pageStack()->at(0), d);
    // The first layout is handled here, outside the timed rounds.
    QCoreApplication::processEvents();
    std::vector<double> times;
    // Neighbouring widths differ, also from the fifth back to the first and from the opening 1280
    // to 640, so no round is a resize to the same size. With heights of 700, 800 and 900 the sizes
    // repeat after 15 rounds.
    const int widths[] = {640, 900, 1200, 1500, 1280};
    for (int round = 0; round < 40; ++round) {
        QElapsedTimer t;
        t.start();
        root.resize(widths[round % 5], 700 + (round % 3) * 100);
        QCoreApplication::processEvents();
        root.repaint();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    testsupport::reportFrameTimes("resize: dashboard laid out and drawn", times);
}

}  // namespace bench_procurement_home

int main(int argc, char** argv) {
    // The platform is chosen when QApplication is constructed, so the variable is set before it,
    // replacing any value from the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Registration comes first because list creates its pages by name through PageFactory.
    app::registerProcurementPages();
    // The last argument is the key under which the fake records carry their other party: supplier
    // for purchase orders, customer for quotations and invoices. Each call has its own fixture and
    // window, so no list starts with another's cards.
    bench_procurement_home::list("purchase-orders", app::pages::kPurchaseOrdersListView, "PO", "supplier");
    bench_procurement_home::list("quotations", app::pages::kQuotationsListView, "QT", "customer");
    bench_procurement_home::list("invoices", app::pages::kInvoicesListView, "INV", "customer");
    bench_procurement_home::resize();
    return 0;
}
