// Timing of the offline search over cached listings (50,000, or the count
// given as the first argument), beside a plain
// FTS5 trigram table holding the same names and barcodes in its own file
// (the textbook index for substring search): each query is run on both,
// in turns, over several runs, so a busy machine weighs on both alike.
// Built, not run by ctest. Exits 1 when it measured nothing or the two
// disagree, 3 when a goal is missed.

#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "offline/offline_test_util.h"
#include "search/offline_search.h"
#include "support/bench_figures.h"

#include <sqlite3.h>

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace bench_offline_search {

// Twenty words and ten sizes, picked by remainder in nameOf, so the counts there must change with
// the lists. A word is shared by one listing in twenty, a word with its size by one in two
// hundred: at 50,000 listings "sugar 1kg" finds 250.
const char* kWords[] = {"Sugar", "Milk", "Bread", "Rice", "Soap", "Juice", "Flour", "Salt", "Tea", "Coffee",
                        "Beans", "Oil", "Butter", "Cheese", "Water", "Soda", "Maize", "Honey", "Eggs", "Yoghurt"};
const char* kSizes[] = {"250g", "500g", "1kg", "2kg", "500ml", "1L", "5L", "pack of 6", "tin", "sachet"};
int kListings = 50000;
// Each run times every query ten times on each side: with 14 queries that is 140 timings a side,
// ten of them for the query with no hit. An even number of rounds lets each side go first equally
// often.
constexpr int kRuns = 7, kRounds = 10;
constexpr int64_t kBusiness = 7;
constexpr double kNoHitGoalMs = 0.5;

// Listing 22 becomes "Bread 500g brand 22": word 22 % 20 = 2, size (22 / 20) % 10 = 1. Word and
// size repeat after 200 listings and the brand after 997, and as these share no factor a full name
// comes back only after 199,400.
std::string nameOf(int i) { return std::string(kWords[i % 20]) + " " + kSizes[(i / 20) % 10] + " brand " + std::to_string(i % 997); }
// Listing 42 gets "6009100042". Adding 100000 keeps the digits after the prefix at six up to
// listing 899,999, so a query such as "60091023" picks a block: listings 2300 to 2399.
std::string barcodeOf(int i) { return "6009" + std::to_string(100000 + i); }

// The reference: its own file and connection, WAL and synchronous FULL as ours.
struct Reference {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;

    explicit Reference(const QString& file) {
        sqlite3_open(file.toUtf8().constData(), &db);
        // The BEGIN stays open until the COMMIT after the loop. Without it each insert would be a
        // transaction of its own, synced to disk by itself under synchronous FULL.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE VIRTUAL TABLE ref USING fts5(name, barcode, tokenize='trigram'); BEGIN;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ref (rowid, name, barcode) VALUES (?, ?, ?)", -1, &insert, nullptr);
        for (int i = 1; i <= kListings; ++i) {
            const std::string name = nameOf(i), barcode = barcodeOf(i);
            // The rowid is the listing's id, which lets main compare hits of both sides by id.
            sqlite3_bind_int64(insert, 1, i);
            sqlite3_bind_text(insert, 2, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, barcode.c_str(), int(barcode.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Prepared once and kept for the object's life, so the timed searches bind and step but do
        // not pay for parsing the SQL.
        sqlite3_prepare_v2(db, "SELECT rowid, name FROM ref WHERE ref MATCH ?", -1, &query, nullptr);
    }
    ~Reference() {
        // The statement goes before the connection: sqlite3_close refuses to close while a
        // prepared statement is left.
        sqlite3_finalize(query);
        sqlite3_close(db);
    }
    // The hits of a substring query with what a row shows: id and name.
    std::vector<std::pair<int64_t, std::string>> search(const std::string& text) {
        // The text becomes one quoted FTS5 phrase, with quotes inside it doubled. Unquoted, sugar
        // 1kg would be two terms that may stand apart, and characters such as * or - would be read
        // as query syntax. The trigram tokenizer needs three characters or more to match, which
        // each benchmark query has.
        std::string phrase = "\"";
        for (char c : text) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
        phrase += '"';
        sqlite3_bind_text(query, 1, phrase.c_str(), int(phrase.size()), SQLITE_TRANSIENT);
        std::vector<std::pair<int64_t, std::string>> hits;
        while (sqlite3_step(query) == SQLITE_ROW)
            hits.emplace_back(sqlite3_column_int64(query, 0), reinterpret_cast<const char*>(sqlite3_column_text(query, 1)));
        // The reset must come before the next call binds its text, as SQLite refuses to bind to a
        // statement that has been stepped and not reset. The names were copied into strings while
        // their row was current.
        sqlite3_reset(query);
        return hits;
    }
};

}  // namespace bench_offline_search

int main(int argc, char** argv) {
    using namespace bench_offline_search;
    using testsupport::median;
    using testsupport::percentile;
    QCoreApplication appInstance(argc, argv);
    // Set before the rows and the reference are made, since both read it. An argument that is no
    // number gives 0 and is turned away by the next check.
    if (argc > 1) kListings = std::atoi(argv[1]);
    if (!testsupport::measured(kListings >= 1000, "the listing count must be 1,000 or more")) return 1;
    offlinetest::Fixture f;
    if (!testsupport::measured(f.ok, "the fixture failed")) return 1;
    std::printf("load averages at the start: %s\n", testsupport::loadAverages().constData());
    std::vector<nlohmann::ordered_json> rows;
    // Ids run from 1 to kListings, just as in the reference, and name and barcode come from the
    // same two functions. Anything else in a record has no counterpart there, so a search that
    // also matched the description would break the comparison.
    for (int i = 1; i <= kListings; ++i) {
        rows.push_back({{"id", i},
                        {"business_id", kBusiness},
                        {"price", 1000 + i % 5000},
                        {"quantity", i % 40},
                        {"photo", "business/7/prices/" + std::to_string(i) + ".jpg"},
                        {"currency", {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
                        {"product", {{"id", 100000 + i}, {"name", nameOf(i)}, {"barcode", barcodeOf(i)},
                                     {"description", "A product kept in the shop for the benchmark"},
                                     {"photos", {"products/" + std::to_string(i) + ".jpg"}}}}});
    }
    QElapsedTimer t;
    t.start();
    // Batches of 1,000, the last cut short by std::min: 2,500 listings go in as 1,000, 1,000 and
    // 500.
    for (size_t at = 0; at < rows.size(); at += 1000)
        if (!testsupport::measured(
                bool(f.db().insertBusinessPricesBatch({rows.begin() + at, rows.begin() + std::min(rows.size(), at + 1000)})),
                "the listings could not be cached"))
            return 1;
    // As a download leaves it: the index merged into one segment.
    if (!testsupport::measured(bool(f.db().optimizeSearchIndex()), "the index could not be merged")) return 1;
    std::printf("cached %d listings with their index in %lld ms\n", kListings, (long long)t.elapsed());
    t.restart();
    // Its file lies under the fixture's root. Being declared after the fixture, the reference is
    // destroyed first and closes the file before the fixture goes.
    Reference reference(f.database.env.root() + "/reference.db");
    std::printf("the reference table filled in %lld ms\n", (long long)t.elapsed());

    app::ConnectivityService connectivity;
    app::OfflineService offline(connectivity);
    app::OfflineSearch search(offline);
    const QStringList types{"business_price"};
    // The first query is timed by itself. The comparison below then runs each query once more on
    // both sides, so the measured rounds hold no first calls.
    t.restart();
    auto first = search.search(kBusiness, "sugar 1kg", types);
    std::printf("first query: %.2f ms, %d hits\n", t.nsecsElapsed() / 1e6, int(first.size()));

    // Parts of barcodes every size holds, and the last listing's whole one.
    const QStringList queries{"sugar 1kg", "milk", "brand 42", "60091023", "juice 5l", "honey", "600910234",
                              "coffee tin", "zzz", "eggs pack", "Salt 250G", "brand 996", "butter",
                              QString::fromStdString(barcodeOf(kListings - 1))};
    // Found by its text, so the list can be reordered freely. "zzz" must stay in it: without it
    // the index would be -1, and no timings would be gathered for the goal on queries without a
    // hit.
    const int noHit = int(queries.indexOf("zzz"));
    // Both must find the same listings with the same names.
    long hits = 0;
    for (const QString& q : queries) {
        const auto ours = search.search(kBusiness, q, types);
        const auto theirs = reference.search(q.toLower().toStdString());
        // Sizes are compared first, which keeps theirs[i] in range in the loop. Hits are compared
        // place by place, so both sides must also give them in the same order.
        bool same = ours.size() == qsizetype(theirs.size());
        for (qsizetype i = 0; same && i < ours.size(); ++i)
            same = ours[i].id == theirs[size_t(i)].first && ours[i].name.toStdString() == theirs[size_t(i)].second;
        if (!same) {
            std::printf("\"%s\": %d hits, the reference finds %zu: not the same\n", qPrintable(q), int(ours.size()),
                        theirs.size());
            testsupport::measured(false, "the offline search and the reference disagree");
            return 1;
        }
        hits += long(ours.size());
    }
    // Two empty answers agree as well, so agreement alone would not show that anything was
    // searched.
    if (!testsupport::measured(hits > 0, "no query found anything")) return 1;

    std::vector<double> p50s, p99s, refP50s, refP99s, ratios, noHitMax;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<double> ours, theirs, none;
        for (int round = 0; round < kRounds; ++round)
            for (int qi = 0; qi < queries.size(); ++qi) {
                const QString& q = queries[qi];
                // Lower-cased outside the timer, so the reference is not charged for it, while our
                // search is timed from the text as typed.
                const std::string lowered = q.toLower().toStdString();
                // Who goes first changes every round.
                for (int side = 0; side < 2; ++side) {
                    QElapsedTimer one;
                    // In round 0 side 0 is ours and side 1 the reference; in round 1 it is the
                    // other way round.
                    if ((side + round) % 2 == 0) {
                        one.start();
                        const auto r = search.search(kBusiness, q, types);
                        // The time is taken before the result is checked, which keeps the check
                        // out of the figure.
                        const double ms = one.nsecsElapsed() / 1e6;
                        ours.push_back(ms);
                        if (qi == noHit) none.push_back(ms);
                        if (!testsupport::measured(r.isEmpty() == (qi == noHit), "a query's hits changed")) return 1;
                    } else {
                        one.start();
                        const auto r = reference.search(lowered);
                        theirs.push_back(one.nsecsElapsed() / 1e6);
                        if (!testsupport::measured(r.empty() == (qi == noHit), "a reference query's hits changed")) return 1;
                    }
                }
            }
        // The ratio is formed within one run, where both sides met the same load, and the median
        // is taken over those ratios afterwards. One disturbed run out of seven then hardly moves
        // the verdict.
        const double p99 = percentile(ours, 0.99), refP99 = percentile(theirs, 0.99);
        std::printf("run %d: %zu queries each; ours p50 %.3f ms, p99 %.3f ms; FTS5 trigram p50 %.3f ms, p99 %.3f ms; "
                    "p99 ratio %.2f; no hit max %.3f ms\n",
                    run + 1, ours.size(), percentile(ours, 0.5), p99, percentile(theirs, 0.5), refP99, p99 / refP99,
                    testsupport::maximum(none));
        p50s.push_back(percentile(ours, 0.5));
        p99s.push_back(p99);
        refP50s.push_back(percentile(theirs, 0.5));
        refP99s.push_back(refP99);
        ratios.push_back(p99 / refP99);
        // What is kept is the 99th percentile of the run's ten timings; the maximum is only
        // printed in the run's line.
        noHitMax.push_back(percentile(none, 0.99));
    }
    const double ratio = median(ratios), noHitMs = median(noHitMax);
    std::printf("medians of %d runs: ours p50 %.3f ms, p99 %.3f ms; FTS5 trigram p50 %.3f ms, p99 %.3f ms\n", kRuns,
                median(p50s), median(p99s), median(refP50s), median(refP99s));
    std::printf("p99 against the FTS5 trigram query: %.2f (goal: <= 1.00) %s\n", ratio, ratio <= 1.0 ? "ok" : "OVER");
    std::printf("the query with no hit, p99: %.3f ms (goal: < %.1f ms) %s\n", noHitMs, kNoHitGoalMs,
                noHitMs < kNoHitGoalMs ? "ok" : "OVER");

    QElapsedTimer broad;
    broad.start();
    // "brand" stands in each generated name, so this measures the cost of handing back the whole
    // catalogue. It runs once, has no goal, and only the number of hits is compared.
    const auto all = search.search(kBusiness, "brand", types);
    const double broadMs = broad.nsecsElapsed() / 1e6;
    broad.restart();
    const auto allRef = reference.search("brand");
    std::printf("a query matching every listing: %.2f ms, %d hits (FTS5 trigram %.2f ms, %zu hits)\n", broadMs,
                int(all.size()), broad.nsecsElapsed() / 1e6, allRef.size());
    std::printf("load averages at the end: %s\n", testsupport::loadAverages().constData());
    if (!testsupport::measured(all.size() == qsizetype(allRef.size()), "the broad query and the reference disagree")) return 1;
    // A ratio of exactly 1 passes, while exactly 0.5 ms for the query without a hit does not. The
    // verdict uses unrounded values, so a ratio of 1.004 prints as 1.00 and still counts as over.
    return ratio <= 1.0 && noHitMs < kNoHitGoalMs ? 0 : 3;
}
