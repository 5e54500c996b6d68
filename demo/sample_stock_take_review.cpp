// The sample shop's counted stock take "Quarter end", waiting for review:
// about thirty counts by two members and twelve adjustments (pending,
// approved and rejected, two of them new products), with the review moves
// and paged lists of counts, participants and adjustments.

#include "sample_backend.h"

#include <QDateTime>

#include <algorithm>
#include <string>

namespace demo {

namespace sample_stock_take_review_cpp {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

constexpr int kShop = 1;
constexpr int kQuarterEnd = 6990;

// A UTC time relative to now, so the samples keep the same age whenever the program starts:
// when(-4, 3) is four days ago plus three hours.
std::string when(int daysFromNow, int hours = 0) {
    return QDateTime::currentDateTimeUtc().addDays(daysFromNow).addSecs(3600 * hours).toString(Qt::ISODate).toStdString();
}

// Reads a whole number sent as a number or as text; 2.7 becomes 2. The fallback is for a key that
// is missing, null or of another type, while text that is not a number gives 0. A body that is not
// an object counts as having no keys.
int64_t wholeOf(const Json& body, const char* key, int64_t fallback = 0) {
    const Json& v = body.contains(key) ? body[key] : Json();
    if (v.is_number()) return v.get<int64_t>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toLongLong();
    return fallback;
}

// Success is separate from the HTTP status: a review of an adjustment that is no longer pending
// answers 200 with success false, so a caller has to read the flag.
CannedResponse note(const std::string& text, int status = 200, bool success = true) {
    return CannedResponse::json({{"success", success}, {"message", text}}, status);
}

// The requested page of a list ("per_page" and "page" of the body).
Json pageOf(const QList<Json>& all, const Json& body, int defaultPerPage) {
    // Clamped while still 64 bits wide, so a huge per_page becomes 1000 before it is narrowed to
    // int. With 30 counts and 50 per page, page 1 holds all of them and page 2 starts at index 50
    // and is empty.
    const int perPage = int(std::clamp<int64_t>(wholeOf(body, "per_page", defaultPerPage), 1, 1000));
    const int page = int(std::max<int64_t>(1, wholeOf(body, "page", 1)));
    Json data = Json::array();
    for (int i = (page - 1) * perPage; i < all.size() && int(data.size()) < perPage; ++i) data.push_back(all[i]);
    return data;
}

const char* const kExtraNames[] = {"Sugar 1 kg", "Rice 5 kg", "Cooking oil 1 l", "Wheat flour 2 kg", "Table salt 500 g",
                                   "Tea leaves 250 g", "Instant coffee 100 g", "Tomato paste 70 g", "Spaghetti 500 g",
                                   "Baked beans 420 g", "Milk powder 400 g", "Peanut butter 400 g", "Toothpaste 100 ml",
                                   "Body lotion 400 ml", "Laundry bar 800 g", "Matches (10 boxes)", "Candles (6)",
                                   "Batteries AA (4)", "Exercise book 96 pages", "Ball pens (10)", "Tissue rolls (4)"};

}  // namespace sample_stock_take_review_cpp

// Adds the sample stock take with its counts, participants and adjustments, then the routes that
// work on them. The seeding order matters: adjustments are derived from the counts, and
// participants from the tallies made while counting.
void SampleBackend::addStockTakeReviewRoutes() {
    using namespace sample_stock_take_review_cpp;
    const Json owner = {{"id", 11}, {"name", "Sam Owner"}};
    const Json counter = {{"id", 12}, {"name", "Grace Atim"}, {"role", {{"id", 3}, {"name", "Sales Attendant"}, {"slug", "sales"}}}};
    stockTakes_.push_back({{"id", kQuarterEnd}, {"business_id", kShop}, {"name", "Quarter end"},
                           {"description", "Full count of the shop and the store room at the end of the quarter"},
                           {"status", "pending_approval"}, {"created_by_id", 11}, {"created_by", owner},
                           {"started_at", when(-4)}, {"completed_at", when(-3)}, {"created_at", when(-5)},
                           {"updated_at", when(-3)}});
    // Thirty counts: the shop's listings, then other shelves' products, then two new products.
    QList<Json>& counts = stockTakeCounts_[kQuarterEnd];
    // Rows beyond the shop's own items are made up from k, the distance past the last item: k = 2
    // gives listing 402, product 502, "Cooking oil 1 l" at 2500. The remainder keeps the index
    // inside kExtraNames when k runs past its end.
    auto listing = [this](int i) -> Json {
        if (i < int(items_.size())) return listingJson(i);
        const int k = i - int(items_.size());
        return {{"id", 400 + k}, {"business_id", kShop}, {"price", 1500 + 500 * (k % 9)},
                {"product", {{"id", 500 + k}, {"name", kExtraNames[k % std::size(kExtraNames)]},
                             {"barcode", "60098001" + std::to_string(10000 + k)}}}};
    };
    int id = 80000;
    int countedByGrace = 0, countedBySam = 0;
    for (int i = 0; i < 28; ++i) {
        const Json l = listing(i);
        // Expected stock lies between 10 and 49, and the largest shortfall below is 3, so no count
        // goes negative.
        const double system = 10 + (i * 7) % 40;
        // Most counts agree; some are over and some short.
        const double delta = i % 4 == 1 ? -(1 + i % 3) : i % 5 == 2 ? 2 + i % 2 : 0;
        // Every third row from 0 is Sam's, which makes 10, and the other 18 are Grace's. The two
        // new products bring hers to 20.
        const bool grace = i % 3 != 0;
        (grace ? countedByGrace : countedBySam)++;
        counts.push_back({{"id", id++}, {"stock_take_id", kQuarterEnd}, {"business_price_id", l["id"]},
                          {"counted_by_id", grace ? 12 : 11}, {"counted_quantity", system + delta},
                          {"snapshot_quantity", system}, {"observed_price", l["price"]},
                          {"location_description", i < 14 ? "Shop floor" : "Store room"},
                          {"counted_at", when(-4, i % 8)}, {"sync_id", "quarter-" + std::to_string(i)},
                          {"notes", i == 1 ? Json("Two found damaged behind the shelf") : Json()},
                          {"business_price", l}, {"counted_by", grace ? counter : owner}});
    }
    for (int k = 0; k < 2; ++k) {
        // A new product has no listing yet, so business_price_id is 0 and there is no
        // snapshot_quantity. The quantities are 6 and 10.
        counts.push_back({{"id", id++}, {"stock_take_id", kQuarterEnd}, {"business_price_id", 0}, {"counted_by_id", 12},
                          {"counted_quantity", 6 + 4 * k}, {"is_new_product", true},
                          {"new_product_name", k == 0 ? "Chapati flour 1 kg" : "Herbal soap 100 g"},
                          {"new_product_barcode", k == 0 ? "6009801999901" : "6009801999918"}, {"observed_price", 2500},
                          {"counted_at", when(-3, k)}, {"sync_id", "quarter-new-" + std::to_string(k)},
                          {"counted_by", counter}});
        ++countedByGrace;
    }
    // Built after both loops, since items_counted takes the finished tallies.
    stockTakeParticipants_[kQuarterEnd] = {
        {{"id", 21}, {"stock_take_id", kQuarterEnd}, {"business_user_id", 12}, {"items_counted", countedByGrace},
         {"last_synced_at", when(-3, 2)}, {"business_user", counter}, {"created_at", when(-4)}},
        {{"id", 22}, {"stock_take_id", kQuarterEnd}, {"business_user_id", 11}, {"items_counted", countedBySam},
         {"last_synced_at", when(-3, 1)}, {"business_user", owner}, {"created_at", when(-4)}}};

    // Twelve adjustments: the counts that differ, then the two new products.
    auto adjustments = stockTakeAdjustments_;
    int made = 0;
    static const char* const categories[] = {"damage", "counting_error", "theft", "expired", "receiving_error"};
    for (const Json& c : counts) {
        // Takes the first ten counts that differ, rows 1 to 22. With the two new products added
        // below, that makes twelve adjustments.
        if (made >= 10) break;
        const double variance = c.value("counted_quantity", 0.0) - c.value("snapshot_quantity", 0.0);
        // New products are passed over because they lack the snapshot_quantity and business_price
        // that are read below.
        if (variance == 0 || c.value("is_new_product", false)) continue;
        // Adjustments 0 to 5 are pending, 6 and 7 approved, 8 and 9 rejected. The signed variance
        // also sets the type, so a shortfall is a "decrease" with a negative value.
        const std::string status = made < 6 ? "pending" : made < 8 ? "approved" : "rejected";
        Json a{{"id", 9100 + made}, {"stock_take_id", kQuarterEnd}, {"stock_take_item_id", c["id"]},
               {"business_price_id", c["business_price_id"]}, {"adjustment_type", variance > 0 ? "increase" : "decrease"},
               {"expected_quantity", c["snapshot_quantity"]}, {"counted_quantity", c["counted_quantity"]},
               {"variance_quantity", variance}, {"variance_value", variance * c.value("observed_price", 0.0)},
               {"status", status}, {"business_price", c["business_price"]}};
        // Only reviewed adjustments have a reason: number 6 gets categories[1], "counting_error",
        // and number 9 gets categories[4], "receiving_error".
        if (status != "pending") a["reason_category"] = categories[made % 5];
        if (status == "rejected") a["manager_notes"] = "Recount showed the system was right";
        adjustments->push_back(a);
        ++made;
    }
    for (int k = 0; k < 2; ++k) {
        // Index 28 relies on the first loop having added exactly 28 rows before the new products;
        // change both together. Nothing was expected, so the variance is the whole count: 6 at
        // 2500 gives 15000.
        const Json& c = counts[28 + k];
        adjustments->push_back({{"id", 9150 + k}, {"stock_take_id", kQuarterEnd}, {"stock_take_item_id", c["id"]},
                                {"adjustment_type", "new_product"}, {"expected_quantity", 0},
                                {"counted_quantity", c["counted_quantity"]}, {"variance_quantity", c["counted_quantity"]},
                                {"variance_value", c.value("counted_quantity", 0.0) * 2500}, {"status", "pending"},
                                {"is_new_product", true}, {"new_product_name", c["new_product_name"]},
                                {"new_product_barcode", c["new_product_barcode"]}});
    }

    // Returns a pointer into the shared list so that the caller can edit in place, or null for an
    // unknown id.
    auto find = [adjustments](const Json& body) -> Json* {
        const int64_t id = wholeOf(body, "adjustment_id");
        for (Json& a : *adjustments)
            if (a.value("id", 0) == id) return &a;
        return nullptr;
    };
    onSignedIn("POST", "stock_take_adjustments/list", [adjustments](const Account&, const Request& r) {
        // A status that is missing or not a string means no filter. Asking for "approved" also
        // brings the modified ones, as both are applied to stock.
        const std::string status = r.json.contains("status") && r.json["status"].is_string() ? r.json["status"].get<std::string>() : "";
        QList<Json> chosen;
        for (const Json& a : *adjustments)
            if (wholeOf(r.json, "stock_take_id") == a.value("stock_take_id", 0) &&
                (status.empty() || a.value("status", std::string()) == status ||
                 (status == "approved" && a.value("status", std::string()) == "modified")))
                chosen.push_back(a);
        return CannedResponse::json({{"data", pageOf(chosen, r.json, 50)}});
    });
    // Registers a review route that does the shared checks before it runs `change`. Each change
    // sets a status other than pending, so an adjustment can be reviewed only once. The lookup and
    // the change are captured by value because they must outlive this call.
    auto review = [this, find](const char* path, std::function<void(Json&, const Json&)> change) {
        onSignedIn("POST", path, [find, change](const Account&, const Request& r) {
            Json* a = find(r.json);
            if (!a) return note("Adjustment not found.", 404, false);
            if (a->value("status", std::string()) != "pending") return note("Only pending adjustments can be reviewed.", 200, false);
            change(*a, r.json);
            return note("Done");
        });
    };
    review("stock_take_adjustments/approve", [](Json& a, const Json& body) {
        a["status"] = "approved";
        if (body.contains("reason")) a["reason"] = body["reason"];
        if (body.contains("reason_category")) a["reason_category"] = body["reason_category"];
    });
    review("stock_take_adjustments/modify", [](Json& a, const Json& body) {
        // Without new_quantity the counted figure stays. With 24 expected and a new quantity of
        // 25, the variance becomes 1.
        const double q = body.value("new_quantity", a.value("counted_quantity", 0.0));
        a["status"] = "modified";
        a["counted_quantity"] = q;
        a["variance_quantity"] = q - a.value("expected_quantity", 0.0);
        if (body.contains("reason")) a["reason"] = body["reason"];
        if (body.contains("reason_category")) a["reason_category"] = body["reason_category"];
    });
    review("stock_take_adjustments/reject", [](Json& a, const Json& body) {
        a["status"] = "rejected";
        if (body.contains("manager_notes")) a["manager_notes"] = body["manager_notes"];
    });
    onSignedIn("POST", "stock_take_adjustments/approve_all", [adjustments](const Account&, const Request& r) {
        int n = 0;
        // Modified and rejected adjustments keep their status. Straight after seeding, this
        // approves 6 + 2 = 8.
        for (Json& a : *adjustments)
            if (a.value("stock_take_id", 0) == wholeOf(r.json, "stock_take_id") && a.value("status", std::string()) == "pending") {
                a["status"] = "approved";
                ++n;
            }
        return CannedResponse::json({{"success", true}, {"approved_count", n}, {"message", "Approved"}});
    });
    onSignedIn("POST", "stock_take_adjustments/apply", [this, adjustments](const Account&, const Request& r) {
        const int64_t id = wholeOf(r.json, "stock_take_id");
        Json* st = nullptr;
        for (Json& s : stockTakes_)
            if (s.value("id", 0) == id) st = &s;
        if (!st) return note("Stock take not found.", 404, false);
        // Applying sets the status to "approved" at the end, so a second apply is refused here and
        // cannot overwrite later stock changes.
        if (st->value("status", std::string()) != "pending_approval")
            return note("The stock take cannot be moved from " + st->value("status", std::string()) + ".", 422, false);
        // The approved counts become the shop's stock.
        int n = 0;
        for (const Json& a : *adjustments) {
            const std::string status = a.value("status", std::string());
            // Pending and rejected adjustments are left out without an error, so a take can be
            // applied before all of them are reviewed.
            if (a.value("stock_take_id", 0) != id || (status != "approved" && status != "modified")) continue;
            ++n;
            // The shop's items have listing ids from 300 in the order of items_, so 302 is
            // items_[2]. New products carry no listing and get -1. Whatever falls outside the
            // range is still counted in n but changes no stock. The count replaces the stock
            // figure; the variance is not added to it.
            const int64_t listing = wholeOf(a, "business_price_id", -1);
            if (listing >= 300 && listing < 300 + int64_t(items_.size()) && !a.value("is_new_product", false))
                items_[size_t(listing - 300)].stock = a.value("counted_quantity", 0.0);
        }
        (*st)["status"] = "approved";
        (*st)["approved_at"] = when(0);
        (*st)["updated_at"] = when(0);
        return CannedResponse::json({{"success", true}, {"applied_count", n}, {"message", "Applied"}});
    });
    // The counts and the participants page by page.
    onSignedIn("POST", "stock_take_items/list", [this](const Account&, const Request& r) {
        // An unknown stock take gives an empty page, not an error.
        return CannedResponse::json({{"data", pageOf(stockTakeCounts_.value(int(wholeOf(r.json, "stock_take_id"))), r.json, 50)}});
    });
    onSignedIn("POST", "stock_take_participants/list", [this](const Account&, const Request& r) {
        // The default of 1000 is also the largest page allowed, so participants normally come in
        // one go.
        return CannedResponse::json({{"data", pageOf(stockTakeParticipants_.value(int(wholeOf(r.json, "stock_take_id"))), r.json, 1000)}});
    });
}

}  // namespace demo
