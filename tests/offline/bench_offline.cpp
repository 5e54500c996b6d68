// Timing of the heavy roads of offline mode. Not a test; run it by hand:
//   bench_offline [upload|filter|download50k|download200k]
//   (no argument: all but download200k)
//
// upload      downloading 10,000 listings from the fake back end on this
//             thread, and uploading 1,000 queued orders to a back end that
//             takes 50 ms per answer;
// filter      the offline products search over 50,000 listings, one
//             keystroke at a time with the list drawn, p50/p99 per keystroke
//             beside the 50 ms goal;
// download50k the full download of 50,000 listings in 20 categories (each
//             listing with every field a back end sends; one in 1,000
//             batch-tracked, its two batches asked for and saved) from a
//             fake back end, first on a thread of this process, then in a
//             process of its own over loopback, as a real server is, into
//             a fresh file, with the search index and the
//             categories' links, beside the sqlite3 shell bulk-loading
//             the very rows the download stored (every table, the schema
//             dumped from the program's file, one transaction, WAL and
//             synchronous=FULL) and, as before, loading the stored listings
//             as SQL text; five runs, alternating, with the spread of the
//             ratios; each run then downloads again into the same file (a
//             refresh), set against the same bulk load. The copy of the
//             log into the file runs on after a download has ended, on a
//             thread of its own: it is timed too, and waited for before
//             the shell runs. For scale, the shell's bulk load is also
//             timed to its commit alone, its log left uncopied, and so is
//             the same load with every row stored through SQL rather than
//             copied as stored records;
// download200k the same with 200,000 listings, three runs.
//
// Exits 1 when a part measured nothing (no listing stored, no batch saved,
// no order uploaded), 3 when the download's or the refresh's median ratio
// to the bulk load, from the server in its own process, is over its goal.
//   bench_offline serve LISTINGS PER_PAGE is that server.

#include "offline/connectivity_service.h"
#include "offline/database/database_schema.h"
#include "offline/download/download_service.h"
#include "offline/offline_listings_model.h"
#include "offline/sync_service.h"
#include "offline/ui/listing_card_delegate.h"
#include "offline_test_util.h"
#include "services_and_utils/support/lenient_json.h"
#include "support/bench_figures.h"
#include "support/fake_channels.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QListView>
#include <QSocketNotifier>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace offlinetest;

namespace {

constexpr int64_t kBusiness = 7;

int benchUpload(Fixture& f) {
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
    testsupport::measured(testsupport::waitUntil([&] { return ok.has_value(); }, 600000), "upload: the download never finished");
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
    testsupport::measured(testsupport::waitUntil([&] { return result.has_value(); }, 600000), "upload: the upload never finished");
    const qint64 uploadMs = clock.elapsed();
    std::printf("upload: %d orders (%d failed) in %lld ms, %.1f ms per order with %d ms latency\n",
                result ? result->ordersSynced : 0, result ? result->ordersFailed : 0, (long long)uploadMs,
                double(uploadMs) / kOrders, kLatencyMs);
    // The floor is the back end's own time: one answer after another.
    std::printf("upload ratio: %.3f\n", double(uploadMs) / (double(kOrders) * kLatencyMs));
    return testsupport::measured(stored == kListings && result && result->ordersSynced == kOrders,
                                 "upload: the listings stored or the orders uploaded fall short")
               ? 0
               : 1;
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

// One listing in this many keeps its stock in batches.
constexpr int kBatchTrackedEvery = 1000;

// A listing the size the back end really sends (about 1.7 KB), with every
// field the sample back end sends: the product with its texts, photos,
// category and unit, stock, batch tracking and time stamps.
Json fullListing(int id) {
    Json l = benchListing(id);
    const std::string n = std::to_string(id);
    l["business_id"] = kBusiness;
    l["product_id"] = 5000 + id;
    l["discounted_price"] = nullptr;
    l["is_discounted"] = false;
    l["track_inventory"] = true;
    l["use_batch_tracking"] = id % kBatchTrackedEvery == 0;
    l["is_admin_approved"] = id % 3 == 0;
    l["is_admin_review_pending"] = id % 3 == 1;
    l["unit"] = "pcs";
    l["currency"] = {{"id", 2}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
    l["product"]["category_id"] = 10 + id % 20;
    l["cost_price"] = std::to_string(800 + id % 300) + ".00";
    l["wholesale_price"] = nullptr;
    l["discount"] = {{"type", "percent"}, {"value", id % 5}};
    l["is_bundle"] = false;
    l["bundle_items"] = Json::array();
    l["stock"] = {{"quantity", id % 40}, {"reorder_level", 5}, {"track", true}};
    l["created_at"] = "2024-03-01T08:15:30.000000Z";
    l["updated_at"] = "2024-05-01T17:45:10.000000Z";
    Json& p = l["product"];
    p["description"] = "Product " + n + ": " + std::string(520, 'd');
    p["sku"] = "SKU-" + n;
    p["photos"] = Json::array({{{"id", id * 3}, {"url", "https://cdn.example.com/products/" + n + "/front.jpg"}},
                               {{"id", id * 3 + 1}, {"url", "https://cdn.example.com/products/" + n + "/back.jpg"}},
                               {{"id", id * 3 + 2}, {"url", "https://cdn.example.com/products/" + n + "/side.jpg"}}});
    p["category"] = {{"id", 10 + id % 20}, {"name", "Category " + std::to_string(id % 20)}, {"parent_id", nullptr}};
    p["unit"] = {{"id", 1}, {"name", "Piece"}, {"short_name", "pc"}};
    p["tax"] = {{"id", 2}, {"name", "VAT"}, {"rate", "18.00"}, {"inclusive", true}};
    p["brand"] = {{"id", 5}, {"name", "House brand"}};
    p["created_at"] = "2024-01-10T09:00:00.000000Z";
    p["updated_at"] = "2024-04-22T12:30:00.000000Z";
    return l;
}

int benchFilter() {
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
                kListings, (long long)loadMs, samples.size(), testsupport::percentile(samples, 0.5),
                testsupport::percentile(samples, 0.99), testsupport::maximum(samples));
    return testsupport::measured(model.rowCount() > 0, "filter: the list showed no listing") ? 0 : 1;
}

constexpr int kCategories = 20;

// The catalogue's routes on a fake back end; every page is serialised
// before the clock starts. A batch-tracked listing has two batches.
void serveCatalogue(testsupport::FakeBackend& backend, int listings, int perPage) {
    const int lastPage = (listings + perPage - 1) / perPage;
    std::vector<QByteArray> pages;
    for (int page = 1; page <= lastPage; ++page) {
        Json data = Json::array();
        for (int id = (page - 1) * perPage + 1; id <= std::min(listings, page * perPage); ++id)
            data.push_back(fullListing(id));
        pages.push_back(QByteArray::fromStdString(Json{{"data", data}, {"meta", {{"last_page", lastPage}}}}.dump()));
    }
    // Every listing in one of the categories, as the back end lists them.
    Json list = Json::array();
    for (int c = 0; c < kCategories; ++c) {
        Json linked = Json::array();
        for (int id = 1 + c; id <= listings; id += kCategories) linked.push_back({{"id", id}});
        list.push_back({{"id", 10 + c}, {"name", "Category " + std::to_string(c)}, {"business_prices", linked}});
    }
    const QByteArray categories = QByteArray::fromStdString(list.dump());
    backend.on("POST", "business_prices/list", [pages = std::move(pages)](const RecordedRequest& r) {
        const size_t page = size_t(std::max<int64_t>(1, r.json.value("page", int64_t(1))));
        return CannedResponse::raw(pages[std::min(page, pages.size()) - 1], 200, "application/json");
    });
    backend.on("GET", "inventory_batches", [](const RecordedRequest& r) {
        const int listing = r.query.queryItemValue("business_price_id").toInt();
        Json data = Json::array();
        for (int k = 0; k < 2; ++k)
            data.push_back({{"id", listing * 2 + k}, {"business_price_id", listing},
                            {"batch_number", "LOT-" + std::to_string(listing) + "-" + std::to_string(k)},
                            {"quantity", 60}, {"quantity_remaining", 30}, {"expiry_date", "2027-06-30T00:00:00.000000Z"},
                            {"supplier_id", 1}, {"cost_price", 700}, {"created_at", "2024-03-01T08:15:30.000000Z"}});
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 2}}}});
    });
    backend.on("POST", "categories/get_my_categories", CannedResponse::raw(categories, 200, "application/json"));
    backend.on("POST", "payment_methods/list", CannedResponse::json(Json::array()));
    backend.on("POST", "held_receipts/list", CannedResponse::json({{"data", Json::array()}}));
    backend.on("POST", "business_users/list", CannedResponse::json({{"data", Json::array()}}));
}

// A fake back end on its own thread of this process.
struct ThreadedBackend {
    QThread thread;
    QObject* anchor = new QObject;
    testsupport::FakeBackend* backend = nullptr;
    QString baseUrl;

    ThreadedBackend(int listings, int perPage) {
        anchor->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            anchor,
            [this, listings, perPage] {
                backend = new testsupport::FakeBackend;
                backend->start();
                serveCatalogue(*backend, listings, perPage);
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

// The same back end in a process of its own (this program, "serve"), as a
// real server is: its address is the first line it prints; it ends when
// its input closes.
struct ProcessBackend {
    QProcess process;
    QString baseUrl;

    ProcessBackend(int listings, int perPage) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("serve"), QString::number(listings), QString::number(perPage)});
        while (process.state() != QProcess::NotRunning && !process.canReadLine()) process.waitForReadyRead(600000);
        const QByteArray line = process.readLine().trimmed();
        if (line.startsWith("serving ")) baseUrl = QString::fromUtf8(line.mid(8));
    }
    ~ProcessBackend() {
        process.closeWriteChannel();
        if (!process.waitForFinished(60000)) process.kill();
        process.waitForFinished();
    }
};

// The "serve" mode: the catalogue's back end until standard input closes.
int serveUntilInputCloses(int listings, int perPage) {
    testsupport::FakeBackend backend;
    if (!backend.start()) return 1;
    serveCatalogue(backend, listings, perPage);
    std::printf("serving %s\n", qPrintable(backend.baseUrl()));
    std::fflush(stdout);
    QSocketNotifier closed(0, QSocketNotifier::Read);
    QObject::connect(&closed, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(0, buffer, sizeof buffer) <= 0) QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

// The same rows straight into SQLite: one transaction, one prepared statement.
qint64 rawInsertMs(const QString& file, int listings, int commitEvery = 0) {
    std::vector<std::string> texts;
    texts.reserve(size_t(listings));
    for (int id = 1; id <= listings; ++id) {
        Json l = fullListing(id);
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

// The rows the download stored, as the SQL script the sqlite3 shell loads
// in one transaction into a fresh file with the same schema.
bool writeShellScripts(sqlite3* from, const QString& schemaFile, const QString& loadFile) {
    QFile schemaOut(schemaFile), loadOut(loadFile);
    if (!schemaOut.open(QIODevice::WriteOnly) || !loadOut.open(QIODevice::WriteOnly)) return false;
    schemaOut.write("PRAGMA journal_mode=WAL;\n");
    for (const auto& sql : app::schema::freshStatements()) schemaOut.write(QByteArray::fromStdString(sql) + ";\n");
    loadOut.write("PRAGMA synchronous=FULL;\nBEGIN;\n");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(from, "SELECT quote(id), quote(business_id), quote(barcode), quote(alt_barcode), quote(price_data), "
                             "quote(last_synced_at) FROM business_prices ORDER BY rowid", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QByteArray line = "INSERT OR REPLACE INTO business_prices (id, business_id, barcode, alt_barcode, price_data, "
                          "last_synced_at) VALUES (";
        for (int i = 0; i < 6; ++i) {
            if (i) line += ',';
            line += reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        }
        loadOut.write(line + ");\n");
    }
    sqlite3_finalize(st);
    loadOut.write("COMMIT;\n");
    return true;
}

// The bulk load of the very rows the download stored: the schema as the
// sqlite3 shell dumps it from the program's file, then every table's rows
// copied from that file in one transaction (the full-text index filled by
// the schema's own triggers), WAL and synchronous=FULL. The second load
// leaves its log as it is, not copied into the file: the shell's time to
// its commit alone. The third does the same with every row stored through
// SQL: a WHERE clause keeps SQLite from copying a table's stored records
// and index entries whole, as it does into an empty table.
bool writeBulkScripts(const QString& programDb, const QString& schemaFile, const QString& loadFile,
                      const QString& toCommitFile, const QString& throughSqlFile) {
    QProcess dump;
    dump.start(QStringLiteral("sqlite3"), {programDb, QStringLiteral(".schema")});
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0) return false;
    QFile schemaOut(schemaFile), loadOut(loadFile), toCommitOut(toCommitFile), throughSqlOut(throughSqlFile);
    if (!schemaOut.open(QIODevice::WriteOnly) || !loadOut.open(QIODevice::WriteOnly) ||
        !toCommitOut.open(QIODevice::WriteOnly) || !throughSqlOut.open(QIODevice::WriteOnly))
        return false;
    schemaOut.write("PRAGMA journal_mode=WAL;\n");
    // SQLite makes its own tables (sqlite_sequence) as the schema needs them.
    for (const QByteArray& line : dump.readAllStandardOutput().split('\n'))
        if (!line.startsWith("CREATE TABLE sqlite_")) schemaOut.write(line + '\n');
    // The tables that hold rows of their own: not SQLite's, not a virtual
    // table, not a full-text index's shadow tables.
    QProcess names;
    names.start(QStringLiteral("sqlite3"),
                {programDb, QStringLiteral("SELECT name FROM sqlite_schema t WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                           "AND sql NOT LIKE 'CREATE VIRTUAL%' AND NOT EXISTS (SELECT 1 FROM sqlite_schema v "
                                           "WHERE v.sql LIKE 'CREATE VIRTUAL%' AND t.name IN (v.name || '_data', v.name || "
                                           "'_idx', v.name || '_docsize', v.name || '_config', v.name || '_content')) ORDER BY rowid")});
    if (!names.waitForFinished(60000) || names.exitCode() != 0) return false;
    QByteArray sql = "PRAGMA synchronous=FULL;\nATTACH '" + programDb.toUtf8() + "' AS src;\nBEGIN;\n";
    QByteArray throughSql = sql;
    for (const QByteArray& name : names.readAllStandardOutput().split('\n'))
        if (!name.trimmed().isEmpty()) {
            const QByteArray copy = "INSERT INTO main." + name.trimmed() + " SELECT * FROM src." + name.trimmed();
            sql += copy + ";\n";
            throughSql += copy + " WHERE 1;\n";
        }
    const QByteArray logLeft = ".dbconfig no_ckpt_on_close on\nPRAGMA wal_autocheckpoint=0;\n";
    loadOut.write(sql + "COMMIT;\n");
    toCommitOut.write(logLeft + sql + "COMMIT;\n");
    throughSqlOut.write(logLeft + throughSql + "COMMIT;\n");
    return true;
}

// Runs the sqlite3 shell on a file with a script; the wall time in ms.
qint64 shellMs(const QString& db, const QString& script) {
    QProcess shell;
    shell.setStandardInputFile(script);
    shell.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    shell.start(QStringLiteral("sqlite3"), {db});
    if (!shell.waitForFinished(600000) || shell.exitCode() != 0) return -1;
    return clock.elapsed();
}

void printSpread(const char* what, const std::vector<double>& v) {
    std::printf("%s: min %.2f, median %.2f, max %.2f\n", what, testsupport::percentile(v, 0), testsupport::median(v),
                testsupport::maximum(v));
}

// Runs of a download into a fresh file and then the sqlite3 shell loading
// the same rows into another fresh file, so a busy machine weighs on both
// sides alike; then a refresh into the same file, timed on its own.
int benchDownload(Fixture& f, const char* name, int kListings, int kRuns, const QString& baseUrl) {
    if (!testsupport::measured(!baseUrl.isEmpty(), (QByteArray(name) + ": the back end did not start").constData()))
        return 1;
    f.db().clearAllData();
    f.database.env.set("TAVU_API_BASE_URL", baseUrl.toUtf8());
    app::AppSettings::reload();
    const QString root = f.database.env.root();
    auto say = [name](const char* what) { return QByteArray(name) + ": " + what; };
    // One download into the open file: its time, or -1 when it failed or
    // stored less than it was served.
    std::vector<double> copied;  // each first download until its log was copied
    auto downloadOnce = [&](int run, const char* what) -> qint64 {
        app::DownloadService download;
        std::optional<bool> ok;
        QElapsedTimer clock;
        sqlite3_memory_highwater(1);
        clock.start();
        download.downloadAllDataForBusiness(kBusiness, 41, [&](bool result) { ok = result; });
        testsupport::measured(testsupport::waitUntil([&] { return ok.has_value(); }, 600000),
                              say("the download never finished").constData());
        const qint64 ms = clock.elapsed();
        // The log's copy into the file goes on after the download has ended:
        // it is waited for here, so it does not weigh on the shell's load.
        app::DatabaseHelper::instance().waitForLogCopy();
        if (std::string_view(what) == "first download") copied.push_back(double(clock.elapsed()));
        // The statement journals of its pages are held in SQLite's memory.
        std::printf("%s run %d, %s: SQLite's memory at most %.1f MB\n", name, run + 1, what,
                    double(sqlite3_memory_highwater(1)) / 1e6);
        const auto stored = f.db().getBusinessPricesCount(kBusiness).value;
        const auto links = f.db().getBusinessPricesForCategory(10);
        const auto found = f.db().searchBusinessPrices(kBusiness, QStringLiteral("6001"));
        // Every batch-tracked listing holds its two batches.
        int withBatches = 0;
        for (int id = kBatchTrackedEvery; id <= kListings; id += kBatchTrackedEvery) {
            const auto row = f.db().getBusinessPrice(id);
            if (row && row.value && lenient::at(*row.value, app::DatabaseHelper::kSavedBatchesKey).size() == 2) ++withBatches;
        }
        if (withBatches != kListings / kBatchTrackedEvery) {
            std::printf("%s run %d, %s: %d of %d batch-tracked listings hold their batches\n", name, run + 1, what,
                        withBatches, kListings / kBatchTrackedEvery);
            testsupport::measured(false, say("the batches were not saved").constData());
            return -1;
        }
        if (!ok.value_or(false) || stored != kListings || !links || links.value.size() != size_t(kListings / 20) ||
            !found || found.value.size() != size_t(kListings)) {
            std::printf("%s run %d, %s: %lld listings stored, %lld found\n", name, run + 1, what, (long long)stored,
                        found ? (long long)found.value.size() : -1LL);
            testsupport::measured(false, say("the download failed or stored too little").constData());
            return -1;
        }
        return ms;
    };
    std::vector<double> ratios, refreshRatios, scriptRatios, downloads, refreshes, shells, bulks;
    std::vector<double> toCommits, toCommitRatios;  // the shell's bulk load to its commit, its log left
    std::vector<double> throughSqls, throughSqlRatios;  // the same with every row stored through SQL
    for (int run = 0; run < kRuns; ++run) {
        app::DatabaseHelper::instance().openPath(root + QStringLiteral("/%1_%2.db").arg(QLatin1String(name)).arg(run));
        const qint64 downloadMs = downloadOnce(run, "first download");
        if (downloadMs < 0) return 1;
        const QString schema = root + "/schema.sql", load = root + "/load.sql";
        if (run == 0 && !testsupport::measured(writeShellScripts(f.db().database().value, schema, load),
                                               say("the shell's scripts were not written").constData()))
            return 1;
        const QString shellDb = root + QStringLiteral("/%1_shell_%2.db").arg(QLatin1String(name)).arg(run);
        if (!testsupport::measured(shellMs(shellDb, schema) >= 0, say("the sqlite3 shell did not run").constData()))
            return 1;
        const qint64 loadMs = shellMs(shellDb, load);
        testsupport::measured(loadMs > 0, say("the sqlite3 shell did not load the rows").constData());
        // The bulk load of every table the download filled, from its file.
        const QString programDb = f.db().path();
        const QString bulkSchema = root + "/bulk_schema.sql", bulkLoad = root + "/bulk_load.sql",
                      bulkToCommit = root + "/bulk_to_commit.sql", bulkThroughSql = root + "/bulk_through_sql.sql";
        const QString bulkDb = root + QStringLiteral("/%1_bulk_%2.db").arg(QLatin1String(name)).arg(run);
        const QString toCommitDb = root + QStringLiteral("/%1_bulk_to_commit_%2.db").arg(QLatin1String(name)).arg(run);
        const QString throughSqlDb = root + QStringLiteral("/%1_bulk_through_sql_%2.db").arg(QLatin1String(name)).arg(run);
        if (!testsupport::measured(writeBulkScripts(programDb, bulkSchema, bulkLoad, bulkToCommit, bulkThroughSql),
                                   say("the bulk load's scripts were not written").constData()) ||
            !testsupport::measured(shellMs(bulkDb, bulkSchema) >= 0 && shellMs(toCommitDb, bulkSchema) >= 0 &&
                                       shellMs(throughSqlDb, bulkSchema) >= 0,
                                   say("the sqlite3 shell did not run").constData()))
            return 1;
        const qint64 bulkMs = shellMs(bulkDb, bulkLoad);
        if (!testsupport::measured(bulkMs > 0, say("the sqlite3 shell did not bulk-load the rows").constData())) return 1;
        // A load timed to its commit, set against this run's download.
        auto toCommit = [&](const QString& db, const QString& script, std::vector<double>& ms,
                            std::vector<double>& ratio) {
            const qint64 took = shellMs(db, script);
            if (!testsupport::measured(took > 0, say("the sqlite3 shell did not store the rows").constData()))
                return false;
            ms.push_back(double(took));
            ratio.push_back(double(downloadMs) / double(took));
            return true;
        };
        if (!toCommit(toCommitDb, bulkToCommit, toCommits, toCommitRatios) ||
            !toCommit(throughSqlDb, bulkThroughSql, throughSqls, throughSqlRatios))
            return 1;
        const qint64 refreshMs = downloadOnce(run, "refresh");
        if (refreshMs < 0) return 1;
        std::printf("%s run %d: %d listings in %lld ms; the refresh into the same file %lld ms; sqlite3 shell bulk "
                    "load of the stored rows %lld ms (ratio %.2f, refresh %.2f); the listings as SQL text %lld ms "
                    "(ratio %.2f)\n",
                    name, run + 1, kListings, (long long)downloadMs, (long long)refreshMs, (long long)bulkMs,
                    double(downloadMs) / double(bulkMs), double(refreshMs) / double(bulkMs), (long long)loadMs,
                    loadMs > 0 ? double(downloadMs) / double(loadMs) : 0.0);
        downloads.push_back(double(downloadMs));
        refreshes.push_back(double(refreshMs));
        shells.push_back(double(loadMs));
        bulks.push_back(double(bulkMs));
        ratios.push_back(double(downloadMs) / double(bulkMs));
        refreshRatios.push_back(double(refreshMs) / double(bulkMs));
        if (loadMs > 0) scriptRatios.push_back(double(downloadMs) / double(loadMs));
    }
    printSpread(say("download ms").constData(), downloads);
    printSpread(say("refresh ms").constData(), refreshes);
    printSpread(say("sqlite3 shell bulk load ms").constData(), bulks);
    printSpread(say("sqlite3 shell listings as SQL text ms").constData(), shells);
    printSpread(say("download / bulk load (goal: median <= 1.2)").constData(), ratios);
    std::vector<double> copiedRatios;
    for (size_t i = 0; i < copied.size() && i < bulks.size(); ++i) copiedRatios.push_back(copied[i] / bulks[i]);
    printSpread(say("download until its log is copied into the file ms").constData(), copied);
    printSpread(say("download until its log is copied / bulk load").constData(), copiedRatios);
    printSpread(say("sqlite3 shell bulk load to its commit, its log not copied, ms").constData(), toCommits);
    printSpread(say("download / bulk load to its commit").constData(), toCommitRatios);
    printSpread(say("sqlite3 shell storing every row through SQL to its commit, its log not copied, ms").constData(),
                throughSqls);
    printSpread(say("download / storing every row through SQL to its commit").constData(), throughSqlRatios);
    printSpread(say("refresh / bulk load (goal: median <= 1.2)").constData(), refreshRatios);
    printSpread(say("download / listings as SQL text").constData(), scriptRatios);
    const qint64 rawMs = rawInsertMs(root + QStringLiteral("/%1_raw.db").arg(QLatin1String(name)), kListings);
    std::printf("%s: for scale, the same rows through one prepared statement in C: %lld ms\n", name, (long long)rawMs);
    f.database.env.set("TAVU_API_BASE_URL", f.backend.baseUrl().toUtf8());
    app::AppSettings::reload();
    if (ratios.size() != size_t(kRuns)) return 1;
    return testsupport::median(ratios) <= 1.2 && testsupport::median(refreshRatios) <= 1.2 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only == "serve" && argc > 3) return serveUntilInputCloses(std::atoi(argv[2]), std::atoi(argv[3]));
    Fixture f;
    if (!testsupport::measured(f.ok, "the fixture failed")) return 1;
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(60000));
    std::printf("load averages at the start: %s\n", testsupport::loadAverages().constData());
    int result = 0;
    auto worst = [&result](int part) { result = part == 1 || result == 1 ? 1 : std::max(result, part); };
    if (only.isEmpty() || only == "upload") worst(benchUpload(f));
    if (only.isEmpty() || only == "filter") worst(benchFilter());
    // Each size downloaded from a back end on a thread of this process and
    // from one in a process of its own over loopback; the latter's ratios
    // decide the exit.
    auto downloads = [&](const char* name, int listings, int runs) {
        {
            ThreadedBackend inProcess(listings, 100);
            const int part = benchDownload(f, (std::string(name) + " in-process").c_str(), listings, runs, inProcess.baseUrl);
            if (part == 1) worst(1);
        }
        ProcessBackend server(listings, 100);
        worst(benchDownload(f, name, listings, runs, server.baseUrl));
    };
    if (only.isEmpty() || only == "download50k") downloads("download50k", 50000, 5);
    if (only == "download200k") downloads("download200k", 200000, 3);
    std::printf("load averages at the end: %s\n", testsupport::loadAverages().constData());
    return result;
}
