// Timing of the product details page: the time from the page's answer to a
// usable first tab when tab bodies are built on first showing, beside the
// same page with every tab body built at once. Not a test; run it by hand:
//   TAVU_BUILD_DIR=$PWD/build build/tests/bench_product_details [rounds]
//
// The page is the one with the most tabs (a procurement business, a
// batch-tracked listing and the bundle right): Details, Batches, Stock In,
// Bundles and the four procurement lists. The back end is the loopback fake;
// each round opens a fresh page and waits until the details tab is painted.

#include "offline/offline_test_util.h"

#include "business/entity_management.h"
#include "inventory_batches/ui/inventory_batch_pages.h"
#include "services_and_utils/ui/my_app.h"
#include "products/ui/product_details_pages.h"
#include "products/ui/product_details_view.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "suppliers/ui/supplier_pages.h"
#include "support/bench_figures.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench_product_details {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

Json answer() {
    Json listing{{"id", 9}, {"business_id", 7}, {"product_id", 5}, {"price", 15000}, {"unit", "Pieces"},
                 {"quantity", 24}, {"reorder_level", 10}, {"track_inventory", true}, {"use_batch_tracking", true},
                 {"is_admin_approved", true}};
    Json product{{"id", 5}, {"name", "Fresh Milk 1L"}, {"business_id", 7},
                 {"description", "Pasteurised whole milk from Mbarara farms."},
                 {"allergens", {{{"id", 1}, {"name", "Milk"}}}},
                 {"dietary_preferences", {{{"id", 2}, {"name", "Vegetarian"}}}}};
    return {{"product", product}, {"business_price", listing}};
}

// Opens one page; answers the milliseconds from its loaded answer to the
// first tab painted, and the tab count.
double openOnce(app::MyApp& root, bool eager, int* tabs) {
    auto page = new app::ProductDetailsView(5, std::nullopt);
    app::NavigationService::push(root.pageStack()->at(0), page);
    // Spin without sleeping so the answer is seen the moment it is handled.
    QElapsedTimer guard;
    guard.start();
    while (page->isLoading() && guard.elapsed() < 5000) QCoreApplication::processEvents();
    testsupport::measured(!page->isLoading(), "the product details page never loaded its answer");
    QElapsedTimer t;
    t.start();
    const int count = page->tabBar() ? page->tabBar()->count() : 0;
    if (eager)
        for (int i = 0; i < count; ++i) page->tabBody(i);
    page->repaint();
    QCoreApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    testsupport::measured(count > 0, "the product details page showed no tab");
    *tabs = count;
    app::NavigationService::pop(page);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    return ms;
}

void run(int rounds) {
    offlinetest::Fixture f;
    if (!testsupport::measured(f.ok, "the fixture failed")) return;
    f.backend.on("POST", "products/product", CannedResponse::json(answer()));
    f.backend.on("GET", "inventory_batches/dashboard", CannedResponse::json({{"total_quantity", 120}}));
    f.backend.on("GET", "inventory_batches", CannedResponse::json({{"data", Json::array()}}));
    f.backend.on("POST", "bundles/list", CannedResponse::json(Json::array()));
    f.backend.on("POST", "stock_transfers/list", CannedResponse::json({{"data", Json::array()}}));
    testsupport::FakeConnectivity::instance().set(true, false);
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("procurement"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(1280, 900);
    root.show();
    QCoreApplication::processEvents();

    int tabs = 0;
    openOnce(root, false, &tabs);  // warm caches, fonts and icons
    openOnce(root, true, &tabs);
    std::vector<double> lazy, eager;
    for (int i = 0; i < rounds; ++i) {
        lazy.push_back(openOnce(root, false, &tabs));
        eager.push_back(openOnce(root, true, &tabs));
    }
    std::printf("product details page, %d tabs, %d rounds (median / min ms from the answer to the first tab painted)\n",
                tabs, rounds);
    std::printf("  built on first showing: %.2f / %.2f\n", testsupport::median(lazy), testsupport::percentile(lazy, 0));
    std::printf("  all built at once:      %.2f / %.2f\n", testsupport::median(eager), testsupport::percentile(eager, 0));
}

}  // namespace bench_product_details

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
    app::ModalOverlay::setAnimationMs(0);
    app::registerProductDetailsPages();
    app::registerInventoryBatchPages();
    app::registerSupplierPages();
    bench_product_details::run(argc > 1 ? std::max(1, atoi(argv[1])) : 30);
    return 0;
}
