// Timing of the offline search over 50,000 cached listings: the first query
// (which reads the key table), then a mix of typical queries. Built, not run
// by ctest; prints p50 and p99 per query.

#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "offline/offline_test_util.h"
#include "search/offline_search.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_offline_search {

const char* kWords[] = {"Sugar", "Milk", "Bread", "Rice", "Soap", "Juice", "Flour", "Salt", "Tea", "Coffee",
                        "Beans", "Oil", "Butter", "Cheese", "Water", "Soda", "Maize", "Honey", "Eggs", "Yoghurt"};
const char* kSizes[] = {"250g", "500g", "1kg", "2kg", "500ml", "1L", "5L", "pack of 6", "tin", "sachet"};

}  // namespace bench_offline_search

int main(int argc, char** argv) {
    using namespace bench_offline_search;
    QCoreApplication appInstance(argc, argv);
    offlinetest::Fixture f;
    if (!f.ok) return 1;
    const int64_t business = 7;
    std::vector<nlohmann::ordered_json> rows;
    for (int i = 1; i <= 50000; ++i) {
        const std::string name = std::string(kWords[i % 20]) + " " + kSizes[(i / 20) % 10] + " brand " + std::to_string(i % 997);
        rows.push_back({{"id", i},
                        {"business_id", business},
                        {"price", 1000 + i % 5000},
                        {"quantity", i % 40},
                        {"photo", "business/7/prices/" + std::to_string(i) + ".jpg"},
                        {"currency", {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
                        {"product", {{"id", 100000 + i}, {"name", name}, {"barcode", "6009" + std::to_string(100000 + i)},
                                     {"description", "A product kept in the shop for the benchmark"},
                                     {"photos", {"products/" + std::to_string(i) + ".jpg"}}}}});
    }
    QElapsedTimer t;
    t.start();
    for (size_t at = 0; at < rows.size(); at += 1000)
        f.db().insertBusinessPricesBatch({rows.begin() + at, rows.begin() + std::min(rows.size(), at + 1000)});
    std::printf("cached 50000 listings in %lld ms\n", (long long)t.elapsed());

    app::ConnectivityService connectivity;
    app::OfflineService offline(connectivity);
    app::OfflineSearch search(offline);
    const QStringList types{"business_price"};
    t.restart();
    auto first = search.search(business, "sugar 1kg", types);
    std::printf("first query (reads the key table): %lld ms, %d hits\n", (long long)t.elapsed(), int(first.size()));

    const QStringList queries{"sugar 1kg", "milk", "brand 42", "60091234", "juice 5l", "honey", "600912345",
                              "coffee tin", "zzz", "eggs pack", "Salt 250G", "brand 996", "butter", "6009149999"};
    std::vector<double> ms;
    int hits = 0;
    for (int round = 0; round < 20; ++round)
        for (const QString& q : queries) {
            QElapsedTimer one;
            one.start();
            hits += int(search.search(business, q, types).size());
            ms.push_back(one.nsecsElapsed() / 1e6);
        }
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * ms.size()))]; };
    std::printf("%d queries (%d hits in all): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", int(ms.size()), hits, pct(0.5),
                pct(0.99), ms.back());
    QElapsedTimer broad;
    broad.start();
    const auto all = search.search(business, "brand", types);
    std::printf("a query matching every listing: %lld ms, %d hits\n", (long long)broad.elapsed(), int(all.size()));
    return 0;
}
