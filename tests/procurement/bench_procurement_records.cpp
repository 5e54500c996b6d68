// Timing of the purchase order reader. Not a test; run it by hand:
// bench_procurement_records
//
// ProcurementPurchaseOrder::fromJson of 10,000 orders with five lines each,
// beside BusinessPrice::fromJson of 10,000 listing rows of the shape the
// listing grid's timing uses.

#include "business_price/business_price.h"
#include "procurement/models/procurement_purchase_order.h"
#include "support/bench_figures.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace bench_procurement_records {

using Json = nlohmann::ordered_json;

// Fields vary with the id, so the rows differ from one another yet are the same on each run: id 7
// is discounted (7 % 7 == 0), costs 1007 and is not approved (7 % 3 == 1).
Json listingRow(int id) {
    return {{"id", id}, {"business_id", 7}, {"product_id", 100000 + id}, {"price", 1000 + id % 5000},
            {"discounted_price", 900}, {"is_discounted", id % 7 == 0}, {"quantity", id % 40}, {"track_inventory", true},
            {"unit", {{"name", "Pieces"}}}, {"is_admin_approved", id % 3 == 0},
            {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
            {"product", {{"id", 100000 + id}, {"name", "Product number " + std::to_string(id)},
                         {"barcode", "60098" + std::to_string(id)}, {"photos", Json::array()}}},
            {"bundles", Json::array()}, {"categories", Json::array()}};
}

// Line ids are id * 10 + i: order 1 has 10 to 14 and order 2 has 20 to 24, so no two orders share
// one. Amounts arrive partly as strings ("40", "37760.00") and partly as numbers, and rfq_id is an
// explicit null, so the timing includes the reader's handling of these forms.
Json orderRow(int id) {
    Json items = Json::array();
    for (int i = 0; i < 5; ++i)
        items.push_back({{"id", id * 10 + i}, {"business_price_id", 500 + i}, {"product_name", "Cement bag"},
                         {"description", "50 kg"}, {"quantity", "40"}, {"unit", "bags"}, {"unit_price", 32000},
                         {"tax_rate", 18}, {"tax_amount", 5760}, {"line_total", "37760.00"}, {"qty_received", 0},
                         {"sort_order", i}, {"is_section", false}, {"is_note", 0}});
    return {{"id", id}, {"business_id", 7}, {"supplier_id", 4}, {"rfq_id", nullptr}, {"market_category_id", 2},
            {"reference_number", "SMPL-PO-2026-" + std::to_string(id)}, {"status", "sent"}, {"currency", "UGX"},
            {"exchange_rate_to_ugx", "1.0000"}, {"subtotal", "160000.00"}, {"discount_type", "percentage"},
            {"discount_value", "0.00"}, {"shipping_cost", "0.00"}, {"tax_total", "28800.00"}, {"grand_total", "188800.00"},
            {"ship_to_address", "Plot 4, Kampala"}, {"expected_manufacturing_days", 14}, {"order_date", "2026-03-01"},
            {"due_date", "2026-03-31"}, {"incoterm", "FOB"}, {"notes", "Deliver before noon"},
            {"submitted_by", 3}, {"approved_by", 3}, {"approved_at", "2026-03-02T09:00:00.000000Z"},
            {"created_by", 3}, {"created_at", "2026-03-01T08:00:00.000000Z"}, {"updated_at", "2026-03-02T09:00:00.000000Z"},
            {"supplier", {{"id", 4}, {"business_id", 7}, {"name", "Acme Supplies"}, {"phone", "+256700000000"}}},
            {"market_category", {{"id", 2}, {"name", "Construction"}, {"color", "#795548"}}},
            {"items", items}, {"library_items", Json::array()},
            {"creator", {{"id", 3}, {"name", "Amina"}}}};
}

// Runs read over all rows five times and returns the mean milliseconds of one round. ok ends as
// the number of rows read per round: 10,000 good rows give 50,000 / 5 = 10,000.
template <class Read>
double timeReads(const std::vector<Json>& rows, Read read, int& ok) {
    QElapsedTimer t;
    t.start();
    ok = 0;
    for (int round = 0; round < 5; ++round)
        for (const Json& r : rows) ok += read(r);
    // Integer division rounds down, so even a single failure in one round shows: 49,999 / 5 gives
    // 9,999.
    ok /= 5;
    return t.nsecsElapsed() / 1e6 / 5;
}

}  // namespace bench_procurement_records

int main(int argc, char** argv) {
    using namespace bench_procurement_records;
    QCoreApplication app(argc, argv);
    // Both sets are built before either timer starts, which keeps the cost of making the JSON out
    // of the figures.
    std::vector<Json> listings, orders;
    for (int i = 1; i <= 10000; ++i) {
        listings.push_back(listingRow(i));
        orders.push_back(orderRow(i));
    }
    int readListings = 0, readOrders = 0;
    // The parsed record is dropped inside the lambda, so its destruction is timed as well as its
    // construction.
    const double listingMs = timeReads(listings, [](const Json& r) { return app::BusinessPrice::fromJson(r).has_value(); }, readListings);
    const double orderMs =
        timeReads(orders, [](const Json& r) { return app::ProcurementPurchaseOrder::fromJson(r).has_value(); }, readOrders);
    std::printf("BusinessPrice::fromJson of 10,000 rows: %.1f ms (%d read)\n", listingMs, readListings);
    std::printf("ProcurementPurchaseOrder::fromJson of 10,000 orders, 5 lines each: %.1f ms (%d read)\n", orderMs, readOrders);
    std::printf("ratio: %.2f\n", orderMs / listingMs);
    // A time says little if records failed to parse, since a read may give up early; the figures
    // above are printed before this check either way.
    testsupport::measured(readListings == 10000 && readOrders == 10000, "not every record was read");
    return 0;
}
