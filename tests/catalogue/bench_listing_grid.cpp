// Timing of the listing records and the offline listing grid. Not a test;
// run it by hand: bench_listing_grid
//
// decode   BusinessPrice::fromJson of 1,000 server rows;
// grid     50,000 cached listings: the bare read of the rows from SQLite and
//          their decoding, the grid's first paint (read, decode and draw of
//          the offline page), and the time from a cart change to the
//          repainted in-cart marks (p50/p99 beside the 16.7 ms of a frame).

#include "offline/offline_test_util.h"

#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_price/ui/shared/business_prices_model.h"
#include "business_price/ui/shared/listing_grid_view.h"
#include "business_price/ui/shared/single_business_prices_page.h"
#include "checkout/models/checkout_items.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/api_paginate_listeners.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/navigation_service.h"
#include "support/bench_figures.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_listing_grid {

using Json = nlohmann::ordered_json;
// Each generated row carries this id and the bare read asks for it, so both sides must keep using
// the one constant for all 50,000 rows to come back.
constexpr int64_t kBusiness = 7;

// A row depends on nothing but its id, so the cart loop can rebuild any listing without looking it
// up. Row 3, for example, has product 100003, price 1003 and quantity 3, is approved (3 % 3 == 0)
// and is not discounted (3 % 7 == 3).
Json serverRow(int id) {
    return {{"id", id}, {"business_id", kBusiness}, {"product_id", 100000 + id}, {"price", 1000 + id % 5000},
            {"discounted_price", 900}, {"is_discounted", id % 7 == 0}, {"quantity", id % 40}, {"track_inventory", true},
            {"unit", {{"name", "Pieces"}}}, {"is_admin_approved", id % 3 == 0},
            {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
            {"product", {{"id", 100000 + id}, {"name", "Product number " + std::to_string(id)},
                         {"barcode", "60098" + std::to_string(id)}, {"photos", Json::array()}}},
            {"bundles", Json::array()}, {"categories", Json::array()}};
}

double ms(qint64 ns) { return ns / 1e6; }

void decode() {
    std::vector<Json> rows;
    // The rows are built before the clock starts, so the figure holds the decoding without the
    // cost of making the JSON.
    for (int i = 1; i <= 1000; ++i) rows.push_back(serverRow(i));
    QElapsedTimer t;
    t.start();
    int ok = 0;
    for (int round = 0; round < 20; ++round)
        for (const Json& r : rows) ok += app::BusinessPrice::fromJson(r).has_value();
    // A full run counts 20,000 reads, which the report divides by 20 to show 1,000. A row that
    // fails to decode would make the timing look better than it is, hence the check.
    testsupport::measured(ok == 20 * 1000, "decode: not every row was read");
    std::printf("decode: BusinessPrice::fromJson of 1,000 rows: %.2f ms (mean of 20, %d read)\n", ms(t.nsecsElapsed()) / 20, ok / 20);
}

// Works in stages on one database: fill the cache, time the bare read and the decoding, open the
// page over the same rows, then change the cart under the open page. A failed fixture or insert
// ends the run early, since later stages would time an empty grid.
void grid() {
    offlinetest::Fixture f;
    if (!testsupport::measured(f.ok, "grid: the fixture failed")) return;
    app::JsonList rows;
    for (int i = 1; i <= 50000; ++i) rows.push_back(serverRow(i));
    if (!testsupport::measured(f.db().insertBusinessPricesBatch(rows).ok(), "grid: the listings were not cached")) return;
    rows.clear();

    QElapsedTimer t;
    t.start();
    const auto raw = f.db().getBusinessPrices(kBusiness);
    const double readMs = ms(t.nsecsElapsed());
    // Restarting here keeps the read out of the decode figure; the rows are already held in memory
    // by raw.
    t.restart();
    int decoded = 0;
    for (const Json& r : raw.value) decoded += app::BusinessPrice::fromJson(r).has_value();
    const double decodeMs = ms(t.nsecsElapsed());
    testsupport::measured(raw.value.size() == 50000 && decoded == 50000, "grid: the cached listings were not all read back");
    std::printf("grid: bare read of %d rows: %.1f ms; decode: %.1f ms\n", int(raw.value.size()), readMs, decodeMs);

    // Connectivity is set before the page is built, so the page starts offline and has to fill
    // itself from the cache.
    testsupport::FakeConnectivity::instance().set(false, false);
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("shops"), false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.resize(1280, 900);
    root.show();
    // Events left over from showing the window are handled before the clock restarts; otherwise
    // they would be counted in the grid's first paint.
    QCoreApplication::processEvents();
    app::APIPaginateRefreshChangeListener refresh;
    app::SingleBusinessPricesPage::Settings s;
    s.refreshNotifier = &refresh;
    s.sellingMode = true;
    s.grid = true;
    s.columns = 6;
    t.restart();
    auto page = new app::SingleBusinessPricesPage(s);
    app::NavigationService::push(root.pageStack()->at(0), page);
    // repaint() draws at once instead of queueing an update, so the paint falls inside the
    // measured time. The event pass after it handles whatever opening the page has queued.
    page->view()->viewport()->repaint();
    QCoreApplication::processEvents();
    testsupport::measured(page->model()->rowCount() > 0, "grid: the offline grid showed no listing");
    std::printf("grid: first paint of the offline grid (%d listings, read + decode + draw): %.1f ms\n",
                page->model()->rowCount(), ms(t.nsecsElapsed()));

    app::CheckoutItems* cart = root.holder<app::CheckoutItems>();
    std::vector<double> samples;
    auto listing = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(serverRow(3)));
    // Even steps add a listing and the odd step after each removes the same one: i = 0 adds "1", i
    // = 1 has id 2 and removes "1", i = 2 adds "3", i = 3 removes "3". The cart therefore does not
    // grow over the 400 samples.
    for (int i = 0; i < 400; ++i) {
        const int id = 1 + (i % 24);  // listings on screen
        // Decoded before the restart so that a sample holds the cart change and its repaint alone.
        auto l = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(serverRow(id)));
        t.restart();
        if (i % 2 == 0) cart->addProduct(QString::number(id), l);
        else cart->removeByProductId(QString::number(id - 1 < 1 ? 1 : id - 1));
        // The marks are drawn when the view's pending update is painted.
        QCoreApplication::processEvents();
        samples.push_back(ms(t.nsecsElapsed()));
    }
    (void)listing;
    std::printf("grid: cart change to repainted marks over 400 changes: p50 %.2f ms, p99 %.2f ms (frame 16.7 ms)\n",
                testsupport::percentile(samples, 0.5), testsupport::percentile(samples, 0.99));
}

}  // namespace bench_listing_grid

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench_listing_grid::decode();
    bench_listing_grid::grid();
    return 0;
}
