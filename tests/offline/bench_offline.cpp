// Timing of the heavy roads of offline mode. Not a test; run it by hand:
//   bench_offline [upload|filter|download50k]   (no argument: all of them)
//
// upload      downloading 10,000 listings from the fake back end on this
//             thread, and uploading 1,000 queued orders to a back end that
//             takes 50 ms per answer;
// filter      the offline products search over 50,000 listings, one
//             keystroke at a time with the list drawn, p50/p99 per keystroke
//             beside the 50 ms goal;
// download50k the full download of 50,000 listings from a fake back end on
//             its own thread (as a real server is another process), beside a
//             raw SQLite bulk insert of the same rows in one transaction with
//             one prepared statement.

#include "offline/connectivity_service.h"
#include "offline/database/database_schema.h"
#include "offline/download/download_service.h"
#include "offline/offline_listings_model.h"
#include "offline/sync_service.h"
#include "offline/ui/listing_card_delegate.h"
#include "offline_test_util.h"
#include "support/fake_channels.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace offlinetest;

namespace {

constexpr int64_t kBusiness = 7;

void benchUpload(Fixture& f) {
    constexpr int kListings = 10000, kPerPage = 100, kOrders = 1000, kLatencyMs = 50;
    f.backend.on("POST", "business_prices/list", [&](const RecordedRequest& r) {
        return CannedResponse::json(listingsPage(int(r.json.value("page", 1)), kPerPage, kListings / kPerPage));
    });
    f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(Json::array()));
    f.backend.on("POST", "payment_methods/list", CannedResponse::json(Json::array()));
    f.backend.on("POST", "held_receipts/list", CannedResponse::json({{"data", Json::array()}}));
    f.backend.on("POST", "business_users/list", CannedResponse::json({{"data", Json::array()}}));

    app::DownloadService download;
    std::optional<bool> ok;
    QElapsedTimer clock;
    clock.start();
    download.downloadAllDataForBusiness(kBusiness, 41, [&](bool result) { ok = result; });
    testsupport::waitUntil([&] { return ok.has_value(); }, 600000);
    const qint64 downloadMs = clock.elapsed();
    const auto stored = f.db().getBusinessPricesCount(kBusiness).value;
    std::printf("download: %lld listings in %lld ms (%s)\n", (long long)stored, (long long)downloadMs,
                ok.value_or(false) ? "ok" : "failed");

    Fixture::signIn(5);
    for (int i = 0; i < kOrders; ++i)
        f.db().insertPendingOrder(kBusiness, QStringLiteral("N%1").arg(i), {{"note", i}, {"grand_total", 100}}, nullptr,
                                  nullptr, nullptr, false, 5);
    f.backend.on("POST", "orders/create", [&](const RecordedRequest&) {
        CannedResponse c = CannedResponse::json({{"id", 1}}, 201);
        c.delayMs = kLatencyMs;
        return c;
    });
    app::ConnectivityService connectivity;
    app::SyncService sync(connectivity);
    std::optional<app::SyncResult> result;
    clock.restart();
    sync.syncAll([&](const app::SyncResult& r) { result = r; });
    testsupport::waitUntil([&] { return result.has_value(); }, 600000);
    const qint64 uploadMs = clock.elapsed();
    std::printf("upload: %d orders (%d failed) in %lld ms, %.1f ms per order with %d ms latency\n",
                result ? result->ordersSynced : 0, result ? result->ordersFailed : 0, (long long)uploadMs,
                double(uploadMs) / kOrders, kLatencyMs);
    // The floor is the back end's own time: one answer after another.
    std::printf("upload ratio: %.3f\n", double(uploadMs) / (double(kOrders) * kLatencyMs));
}

// A listing as the back end sends it, with a name and barcode to search.
Json benchListing(int id) {
    return {{"id", id},
            {"price", 1000 + (id % 977) * 13.5},
            {"quantity", id % 11},
            {"currency", {{"id", 2}, {"code", "UGX"}}},
            {"product",
             {{"id", 5000 + id},
              {"name", "Product " + std::to_string(id) + (id % 3 ? " sugar" : " rice")},
              {"barcode", "6001" + std::to_string(100000 + id)},
              {"alt_barcode", "ALT" + std::to_string(id)},
              {"photos", Json::array()}}}};
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void benchFilter() {
    constexpr int kListings = 50000;
    QList<app::BusinessPrice> listings;
    listings.reserve(kListings);
    for (int id = 1; id <= kListings; ++id) listings.append(*app::BusinessPrice::fromJson(benchListing(id)));
    app::OfflineListingsModel model;
    QElapsedTimer clock;
    clock.start();
    model.setListings(listings);
    const qint64 loadMs = clock.elapsed();
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.setItemDelegate(new app::ListingCardDelegate(true, &view));
    view.resize(720, 1200);
    view.show();
    QCoreApplication::processEvents();

    // What a cashier types, one keystroke at a time, then cleared again.
    const QStringList queries{"product 4", "sugar", "rice", "6001123", "PRODUCT 49999", "zzz", "60011", "product 1"};
    std::vector<double> samples;
    for (int round = 0; round < 5; ++round)
        for (const QString& q : queries)
            for (int n = 1; n <= q.size() + 1; ++n) {
                const QString text = n <= q.size() ? q.left(n) : QString();
                QElapsedTimer k;
                k.start();
                model.setFilter(text);
                view.viewport()->repaint();  // the list as the cashier sees it
                samples.push_back(double(k.nsecsElapsed()) / 1e6);
            }
    std::printf("filter: %d listings (set in %lld ms), %zu keystrokes: p50 %.2f ms, p99 %.2f ms, max %.2f ms "
                "(goal: 50 ms)\n",
                kListings, (long long)loadMs, samples.size(), percentile(samples, 0.5), percentile(samples, 0.99),
                *std::max_element(samples.begin(), samples.end()));
}

// A fake back end on its own thread; every page is serialised before the clock starts.
struct ThreadedBackend {
    QThread thread;
    QObject* anchor = new QObject;
    testsupport::FakeBackend* backend = nullptr;
    QString baseUrl;

    ThreadedBackend(int listings, int perPage) {
        anchor->moveToThread(&thread);
        thread.start();
        const int lastPage = (listings + perPage - 1) / perPage;
        std::vector<QByteArray> pages;
        for (int page = 1; page <= lastPage; ++page) {
            Json data = Json::array();
            for (int id = (page - 1) * perPage + 1; id <= std::min(listings, page * perPage); ++id)
                data.push_back(benchListing(id));
            pages.push_back(QByteArray::fromStdString(Json{{"data", data}, {"meta", {{"last_page", lastPage}}}}.dump()));
        }
        QMetaObject::invokeMethod(
            anchor,
            [this, pages = std::move(pages)] {
                backend = new testsupport::FakeBackend;
                backend->start();
                backend->on("POST", "business_prices/list", [pages](const RecordedRequest& r) {
                    const size_t page = size_t(std::max<int64_t>(1, r.json.value("page", int64_t(1))));
                    return CannedResponse::raw(pages[std::min(page, pages.size()) - 1], 200, "application/json");
                });
                backend->on("POST", "categories/get_my_categories", CannedResponse::json(Json::array()));
                backend->on("POST", "payment_methods/list", CannedResponse::json(Json::array()));
                backend->on("POST", "held_receipts/list", CannedResponse::json({{"data", Json::array()}}));
                backend->on("POST", "business_users/list", CannedResponse::json({{"data", Json::array()}}));
                baseUrl = backend->baseUrl();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ThreadedBackend() {
        QMetaObject::invokeMethod(anchor, [this] { delete backend; }, Qt::BlockingQueuedConnection);
        anchor->deleteLater();
        thread.quit();
        thread.wait();
    }
};

// The same rows straight into SQLite: one transaction, one prepared statement.
qint64 rawInsertMs(const QString& file, int listings, int commitEvery = 0) {
    std::vector<std::string> texts;
    texts.reserve(size_t(listings));
    for (int id = 1; id <= listings; ++id) {
        Json l = benchListing(id);
        l["business_id"] = kBusiness;
        texts.push_back(l.dump());
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    const app::schema::Table& t = app::schema::table("business_prices");
    sqlite3_exec(db, (std::string("CREATE TABLE business_prices (") + t.columns + ")").c_str(), nullptr, nullptr, nullptr);
    for (const auto& index : app::schema::indexes())
        if (std::string(index.table) == "business_prices")
            sqlite3_exec(db, (std::string("CREATE INDEX ") + index.name + " ON business_prices (" + index.columns + ")").c_str(),
                         nullptr, nullptr, nullptr);
    QElapsedTimer clock;
    clock.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT OR REPLACE INTO business_prices (id, business_id, barcode, alt_barcode, price_data, "
                       "last_synced_at) VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    const std::string now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    for (int id = 1; id <= listings; ++id) {
        const std::string barcode = "6001" + std::to_string(100000 + id), alt = "ALT" + std::to_string(id);
        sqlite3_bind_int64(st, 1, id);
        sqlite3_bind_int64(st, 2, kBusiness);
        sqlite3_bind_text(st, 3, barcode.c_str(), int(barcode.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, alt.c_str(), int(alt.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, texts[size_t(id - 1)].c_str(), int(texts[size_t(id - 1)].size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 6, now.c_str(), int(now.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
        if (commitEvery > 0 && id % commitEvery == 0 && id < listings) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const qint64 ms = clock.elapsed();
    sqlite3_close(db);
    return ms;
}

void benchDownload50k(Fixture& f) {
    constexpr int kListings = 50000, kPerPage = 100;
    ThreadedBackend server(kListings, kPerPage);
    f.database.env.set("TAVU_API_BASE_URL", server.baseUrl.toUtf8());
    app::AppSettings::reload();
    app::DownloadService download;
    std::optional<bool> ok;
    QElapsedTimer clock;
    clock.start();
    download.downloadAllDataForBusiness(kBusiness, 41, [&](bool result) { ok = result; });
    testsupport::waitUntil([&] { return ok.has_value(); }, 600000);
    const qint64 downloadMs = clock.elapsed();
    const auto stored = f.db().getBusinessPricesCount(kBusiness).value;
    const qint64 rawMs = rawInsertMs(f.database.env.root() + "/raw.db", kListings);
    const qint64 rawPagedMs = rawInsertMs(f.database.env.root() + "/raw_paged.db", kListings, kPerPage);
    std::printf("download50k: %lld listings in %lld ms (%s); raw insert of the same rows %lld ms; ratio %.2fx "
                "(goal: within 2x)\n",
                (long long)stored, (long long)downloadMs, ok.value_or(false) ? "ok" : "failed", (long long)rawMs,
                rawMs > 0 ? double(downloadMs) / double(rawMs) : 0.0);
    std::printf("download50k: for scale, the same raw insert committed every %d rows: %lld ms\n",
                kPerPage, (long long)rawPagedMs);
    f.database.env.set("TAVU_API_BASE_URL", f.backend.baseUrl().toUtf8());
    app::AppSettings::reload();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    Fixture f;
    if (!f.ok) return 2;
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(60000));
    if (only.isEmpty() || only == "upload") benchUpload(f);
    if (only.isEmpty() || only == "filter") benchFilter();
    if (only.isEmpty() || only == "download50k") {
        f.db().clearAllData();
        benchDownload50k(f);
    }
    return 0;
}
