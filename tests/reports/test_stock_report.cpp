// The stock report: its rules on a fixed clock in Kampala, the request and
// how a failure differs from an empty catalogue, the file parsed back page
// by page, the printout's bytes against golden files through the fake
// printer, and the screen against the fake back end with its sections,
// cards, states, export bar and both ways in. Screenshots of each.

#include "order/orders_world.h"
#include "reports/pdf_probe.h"

#include "business/entity_management.h"
#include "business_price/ui/all_my_business_prices_view.h"
#include "documents/document_files.h"
#include "services_and_utils/ui/my_app.h"
#include "order/ui/order_pages.h"
#include "pagination/ui/lazy_cell_view.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "reports/products_report.h"
#include "reports/services/report_export_service.h"
#include "reports/stock_report_pdf_service.h"
#include "reports/stock_report_print_service.h"
#include "reports/ui/report_pages.h"
#include "reports/ui/reports_dashboard_view.h"
#include "reports/ui/stock_report_view.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/sample_records.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QToolButton>

namespace test_stock_report {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using namespace app;

// The hour is chosen so that hour offsets can cross midnight or stay inside the day: 6 hours back
// is 08:25 today, 15 hours back is 23:25 on 4 March, and 10 hours ahead is 00:25 on 6 March.
// Moving it changes which expiry rows count as today.
const QDateTime kNow(QDate(2026, 3, 5), QTime(14, 25));

// Local time printed as ISO has no zone suffix, so the text reads back as local time. For example,
// minus 15 hours gives 2026-03-04T23:25:00.
QString stamp(qint64 secondsFromNow) { return kNow.addSecs(secondsFromNow).toString(Qt::ISODate); }

// Both quantity keys get the same number. Without expiresIn the expiry_date key is left out
// altogether, not set to null, which is how the tests make an undated batch.
Json batch(int id, double remaining, std::optional<qint64> expiresIn = std::nullopt) {
    Json b{{"id", id}, {"batch_number", "LOT-" + std::to_string(id)}, {"quantity", remaining}, {"quantity_remaining", remaining}};
    if (expiresIn) b["expiry_date"] = stamp(*expiresIn).toStdString();
    return b;
}

// Extra keys are merged last and replace the defaults whole, so {"track_inventory", false} turns
// the default true off. With no quantity, reorder level or batches given, those keys are absent
// from the listing.
Json listing(int id, const std::string& name, double price, Json extra = Json::object()) {
    Json l{{"id", id}, {"business_id", 7}, {"product_id", 1000 + id}, {"price", price}, {"track_inventory", true},
           {"product", {{"id", 1000 + id}, {"name", name}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) l[it.key()] = it.value();
    return l;
}

// A parse failure is logged and becomes an empty report, so the caller's next comparison fails
// instead of the test crashing. Tests about failure itself call fromJson directly.
ProductsReportResult read(const Json& answer) {
    QString why;
    auto r = ProductsReportResult::fromJson(answer, kNow, &why);
    if (!r) qWarning() << why;
    return r.value_or(ProductsReportResult{});
}

// The PDF input and the fetch answer both hold the report through a pointer to const, so one
// parsed result can be handed on without a copy.
std::shared_ptr<const ProductsReportResult> shared(const Json& answer) {
    return std::make_shared<const ProductsReportResult>(read(answer));
}

// In seconds, because stamp adds seconds to the fixed time.
constexpr qint64 kHour = 3600, kDay = 86400;

// N tracked listings, the first the most valuable.
Json manyListings(int n, const std::string& prefix = "Item ") {
    // The price stays at 1,000 while the quantity falls by one per listing, so values run 500,000,
    // 499,000, 498,000 and the value order equals the order here. Stock stays far above reorder
    // level 2 for the sizes used, so none of these is low.
    Json all = Json::array();
    for (int i = 0; i < n; ++i) {
        char name[16];
        // Two digits with a leading zero, so the PDF test can count rows with one fixed-width
        // pattern.
        std::snprintf(name, sizeof name, "%02d", i + 1);
        all.push_back(listing(100 + i, prefix + name, 1000, {{"quantity", 500 - i}, {"reorder_level", 2}}));
    }
    return all;
}

// Id 7 matches the business_id in listing(), and the UGX code is the one the screen's amounts are
// expected to carry. Returns null if the JSON does not parse.
std::shared_ptr<const Business> shop() {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
    j["main_business_type"] = {{"id", 1}, {"name", "shops"}, {"slug", "shops"}};
    QString why;
    auto b = Business::fromJson(j, &why);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// A shown app window signed in to the sample shop as the given member. Business and user are set
// before the window is shown, and so before a page is pushed. Tests declare their OrdersWorld
// before the Desk, so the window is destroyed while the fake back end still exists.
struct Desk {
    MyApp root;
    Desk(std::shared_ptr<const BusinessUser> m, testsupport::OrdersWorld* w) {
        root.holder<EntityManagement>()->editBusinessModel(shop(), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(m), false);
        w->captureToasts();
        // A fixed size, because the height decides how many lazy cards get built, and the tests
        // look those cards up as widgets.
        root.resize(760, 1100);
        root.show();
        QCoreApplication::processEvents();
    }
    QWidget* top() { return root.pageStack()->top(); }
    template <class T>
    T* push(T* page) {
        // Navigation starts from the bottom page of the stack. Events are then processed so that
        // the new page is in place when the caller gets its typed pointer back.
        NavigationService::push(root.pageStack()->at(0), page);
        QCoreApplication::processEvents();
        return page;
    }
    // The short wait lets pending painting finish before the grab. A failed QVERIFY in here
    // returns from this helper alone: the failure is recorded, but the calling test runs on.
    void shoot(const QString& name) {
        QTest::qWait(40);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// The screen's fixture: one low, one out of stock, one untracked listing
// with a batch expiring in 10 days, and one batch-tracked listing.
Json screenAnswer() {
    // The total the tiles must show is 2.7 x 1,500.9 = 4,052.43, plus 3 x 8,000 = 24,000, plus 0
    // for the matches, 0 for the untracked milk, and 13 x 2,500 = 32,500 for the yoghurt: 60,552
    // in all. Changing a number here changes the card and tile checks too.
    Json all = Json::array();
    all.push_back(listing(1, "Sugar 1 kg", 1500.9, {{"quantity", 2.7}, {"reorder_level", 1}, {"unit", "Bags"}, {"cost_price", 1200}}));
    all.push_back(listing(2, "Cooking oil 1 l", 8000, {{"quantity", 3}, {"reorder_level", 5}}));
    // No reorder level, yet at stock 0 it counts as low as well as out of stock, so it appears in
    // both sections.
    all.push_back(listing(3, "Matches", 500, {{"quantity", 0}}));
    all.push_back(listing(4, "Fresh milk 500 ml", 1800,
                          {{"track_inventory", false}, {"use_batch_tracking", true},
                           {"inventory_batches", Json::array({batch(41, 12, 10 * kDay)})}}));
    // Stock is 6 + 4 + 3 = 13, with the expired batch counted in. The three dates are near, passed
    // and far off, so one listing is both expiring and holding an expired batch, and 13 stays
    // above reorder level 4.
    all.push_back(listing(5, "Yoghurt 250 ml", 2500,
                          {{"use_batch_tracking", true}, {"reorder_level", 4},
                           {"inventory_batches", Json::array({batch(51, 6, 20 * kDay), batch(52, 4, -kDay), batch(53, 3, 200 * kDay)})}}));
    return {{"all_products", all}, {"top_selling", Json::array()}, {"top_suppliers", Json::array()}};
}

// A missing card or chip gives "?", so a comparison fails with a readable value instead of
// following a null pointer. Cards are built lazily, so a row far out of view may have none.
QString chipOf(QWidget* card) {
    auto chip = card ? card->findChild<QLabel*>("statusChip") : nullptr;
    return chip ? chip->text() : QStringLiteral("?");
}

// Words of the file with their boxes, from poppler.
struct PdfWord {
    QString text;
    // Measured from the top of the page, so a larger y lies lower down.
    double yMin = 0, yMax = 0;
};
// Runs pdftotext for one page and picks the word elements out of its output by pattern. The
// captures come in the order yMin, yMax, text, which is why they are read as 3, 1, 2. Output that
// holds no words gives an empty list.
QList<PdfWord> wordsOf(const QString& pdf, int page) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    p.waitForFinished(testsupport::kProcessDeadlineMs);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<PdfWord> out;
    static const QRegularExpression word("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\" xMax=\"[^\"]+\" yMax=\"([^\"]+)\">([^<]*)</word>");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

// The tests replace process-wide hooks: the clock, the report fetcher, the folder lookup and the
// file opener. init and cleanup run around every test, and around every row of a data-driven one,
// so a hook set in one test is gone before the next. A test that sets no fetcher goes through the
// fake back end's reports/products route.
class TestStockReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Done once, before any test, because later tests tap cards and buttons that open order and
    // report pages.
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        registerOrderPages();
        registerReportPages();
    }
    // The fixtures stamp their expiry dates relative to kNow, so the batch model must read the
    // same clock or the near and expired flags would drift with the day of the run.
    void init() { InventoryBatchModel::setClock([] { return kNow; }); }
    // Runs after a failed check too. Several hooks capture a test's local variables by reference,
    // so they must not outlive that test. An empty fetcher puts the normal request back in use:
    // later tests are again answered by the fake back end.
    void cleanup() {
        InventoryBatchModel::setClock({});
        ProductsReportService::setFetcher({});
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
    }

    // ---- rules ----
    void stockRules_data() {
        // The listing travels as JSON text because Qt Test can store a QByteArray in a column
        // without registering a type, and the text also shows up readably in a failing row.
        QTest::addColumn<QByteArray>("listingJson");
        QTest::addColumn<double>("stock");
        QTest::addColumn<bool>("out");
        QTest::addColumn<bool>("low");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("expiring");
        QTest::addColumn<bool>("expired");
        // Values are streamed by position, so this order must match the columns added above. The
        // two expiry flags default to false for rows that are about stock.
        auto row = [](const char* name, Json l, double stock, bool out, bool low, double value, bool expiring = false, bool expired = false) {
            QTest::newRow(name) << QByteArray::fromStdString(l.dump()) << stock << out << low << value << expiring << expired;
        };
        const Json none = Json::array();
        // An inventory_batches list that is present but empty still wins over "batches", whose 3
        // is ignored. Stock then falls back to the quantity: 7 x 100 = 700.
        row("batch-tracked, empty list: quantity", listing(1, "A", 100, {{"use_batch_tracking", true}, {"quantity", 7},
                                                                          {"inventory_batches", none}, {"batches", Json::array({batch(1, 3)})}}),
            7, false, false, 700);
        // Stock is the sum of the batches, 2 + 3 = 5, and the value follows it: 500, not 700.
        row("batch-tracked with batches: quantity ignored",
            listing(1, "A", 100, {{"use_batch_tracking", true}, {"quantity", 7}, {"inventory_batches", Json::array({batch(1, 2), batch(2, 3)})}}),
            5, false, false, 500);
        row("\"batches\" when \"inventory_batches\" is absent",
            listing(1, "A", 100, {{"use_batch_tracking", true}, {"batches", Json::array({batch(1, 4)})}}), 4, false, false, 400);
        row("tracked with neither: out and low at 0", listing(1, "A", 100), 0, true, true, 0);
        // The limit is inclusive: stock equal to the reorder level is already low, and the next
        // row shows that one more unit is not.
        row("stock 5, reorder 5: low, not out", listing(1, "A", 100, {{"quantity", 5}, {"reorder_level", 5}}), 5, false, true, 500);
        row("stock 6, reorder 5: neither", listing(1, "A", 100, {{"quantity", 6}, {"reorder_level", 5}}), 6, false, false, 600);
        // The flag alone decides which price is used. With no discounted price present the value
        // is 5 x 0 = 0; it does not fall back to the normal price of 100.
        row("discounted without a discounted price: 0", listing(1, "A", 100, {{"quantity", 5}, {"is_discounted", true}}), 5, false, false, 0);
        // Stock is not clamped at zero, so -3 x 1,000 = -3,000 and the report's total drops with
        // it.
        row("negative stock lowers the value", listing(1, "A", 1000, {{"quantity", -3}}), -3, true, true, -3000);
        // The same zero stock would be both out and low on a tracked listing.
        row("untracked: value 0, never low", listing(1, "A", 100, {{"quantity", 0}, {"track_inventory", false}}), 0, false, false, 0);
        // The quantity and the single batch both say 1, so stock is 1 whichever is used, and
        // reorder level 0 keeps it from being low. That leaves the expiry flags as the one thing
        // that differs between the rows below.
        auto dated = [](qint64 in) { return listing(1, "A", 100, {{"quantity", 1}, {"reorder_level", 0}, {"inventory_batches", Json::array({batch(1, 1, in)})}}); };
        // Expiry is judged by calendar day, not by the hour: 08:25 today has passed, but today is
        // not over, so the batch is near and not expired.
        row("6 hours ago, earlier today: near, not yet expired", dated(-6 * kHour), 1, false, false, 100, true, false);
        row("15 hours ago, yesterday: expired", dated(-15 * kHour), 1, false, false, 100, false, true);
        row("in 10 hours: near, not expired", dated(10 * kHour), 1, false, false, 100, true, false);
        // Thirty days on is 4 April, the last day that counts as near.
        row("in 30 days: near", dated(30 * kDay), 1, false, false, 100, true, false);
        // This is 5 April at 00:25. Fewer than 31 full days have gone by, but it is the 31st
        // calendar day, so it falls outside the window.
        row("in 30 days 10 hours, the 31st day: not near", dated(30 * kDay + 10 * kHour), 1, false, false, 100, false, false);
        row("in 31 days: not near", dated(31 * kDay), 1, false, false, 100, false, false);
        row("expired 2 days ago: expired only", dated(-2 * kDay), 1, false, false, 100, false, true);
    }
    void stockRules() {
        QFETCH(QByteArray, listingJson);
        QFETCH(double, stock);
        QFETCH(bool, out);
        QFETCH(bool, low);
        QFETCH(double, value);
        QFETCH(bool, expiring);
        QFETCH(bool, expired);
        // The report holds this one listing and nothing else, so its totals and counts must equal
        // the listing's own flags and value.
        const auto r = read({{"all_products", Json::array({Json::parse(listingJson.toStdString())})}});
        QCOMPARE(r.products.size(), 1);
        const ProductReportItem& item = r.products.first();
        QCOMPARE(item.currentStock, stock);
        QCOMPARE(item.isOutOfStock, out);
        QCOMPARE(item.isLowStock, low);
        QCOMPARE(item.inventoryValue, value);
        QCOMPARE(item.hasExpiringBatches, expiring);
        QCOMPARE(item.hasExpiredBatches, expired);
        // These repeat the item's values at report level, so a rule applied to the item but missed
        // in the totals still fails the row.
        QCOMPARE(r.totalInventoryValue, value);
        QCOMPARE(r.lowStockCount(), low ? 1 : 0);
        QCOMPARE(r.expiringCount(), expiring ? 1 : 0);
        QCOMPARE(r.expiredCount, expired ? 1 : 0);
    }

    void emptyAndBrokenAnswers() {
        // No key, a null list and a bare empty array all read as an empty report. A bare array
        // with something in it is refused, as the broken cases below show.
        for (const Json& empty : {Json::object(), Json{{"all_products", nullptr}}, Json::array()}) {
            QString why;
            const auto r = ProductsReportResult::fromJson(empty, kNow, &why);
            QVERIFY2(r, qPrintable(why));
            QVERIFY(r->products.isEmpty() && r->stockTracked.isEmpty() && r->lowStockProducts.isEmpty());
            QCOMPARE(r->totalInventoryValue, 0.0);
            QCOMPARE(r->totalBatches + r->expiredCount, 0);
        }
        // A wrong kind anywhere fails the whole report.
        for (const Json& broken : {Json{{"top_selling", "x"}}, Json{{"top_suppliers", Json::array({1})}},
                                   Json{{"top_suppliers", Json::array({{{"supplier_name", 5}}})}},
                                   Json{{"all_products", Json::array({listing(1, "A", 1, {{"inventory_batches", "x"}})})}},
                                   Json{{"all_products", Json::array({"x"})}}, Json(Json::array({1})), Json("text")}) {
            // Declared anew for each case, so a reason left by an earlier one cannot satisfy the
            // check that a reason was given.
            QString why;
            QVERIFY2(!ProductsReportResult::fromJson(broken, kNow, &why), broken.dump().c_str());
            QVERIFY(!why.isEmpty());
        }
        // Lenient numbers never fail it.
        QVERIFY(ProductsReportResult::fromJson({{"top_selling", Json::array({{{"units_sold", "many"}}})},
                                                {"top_suppliers", Json::array({{{"product_count", "x"}}})}},
                                               kNow));
    }

    // The lists hold positions in products, not listing ids. The values here are 10, 2,000, 0 and
    // an untracked listing at position 3.
    void sortedListsAndCounts() {
        Json all = Json::array();
        all.push_back(listing(1, "Cheap", 10, {{"quantity", 1}, {"reorder_level", 3}}));
        all.push_back(listing(2, "Dear", 1000, {{"quantity", 2}, {"reorder_level", 3}}));
        all.push_back(listing(3, "None left", 1000, {{"quantity", 0}}));
        all.push_back(listing(4, "Untracked", 1000, {{"quantity", 9}, {"track_inventory", false},
                                                      {"inventory_batches", Json::array({batch(1, 1, 5 * kDay), batch(2, 1)})}}));
        const auto r = read({{"all_products", all}});
        // Highest value first: 2,000 at position 1, then 10, then 0. Position 3 is missing because
        // the listing is not tracked.
        QCOMPARE(r.stockTracked, QList<int>({1, 0, 2}));
        QCOMPARE(r.outOfStock, QList<int>({2}));
        QCOMPARE(r.lowStockProducts, QList<int>({0, 1, 2}));  // answer order
        // An untracked listing still counts here, and its batches count below, although it adds
        // nothing to stock lists or value.
        QCOMPARE(r.expiringProducts, QList<int>({3}));
        // Both batches count, including the one without an expiry date.
        QCOMPARE(r.totalBatches, 2);
        // 1 x 10 + 2 x 1,000 + 0. The untracked 9 x 1,000 is left out.
        QCOMPARE(r.totalInventoryValue, 2010.0);
        // An expiry is its day, held as that day's local start.
        QCOMPARE(*r.products[3].nearestExpiryDate, QDateTime(kNow.date().addDays(5), QTime(0, 0)));
    }

    void fetchTellsFailureFromEmpty() {
        testsupport::OrdersWorld w;
        QObject context;
        auto fetch = [&](std::optional<int64_t> business) {
            std::optional<ProductsReportFetch> got;
            ProductsReportService::fetchReport(&context, business, [&](const ProductsReportFetch& f) { got = f; });
            testsupport::waitUntil([&] { return got.has_value(); });
            return got.value_or(ProductsReportFetch{false, false, QStringLiteral("no answer"), nullptr});
        };
        // No business: no request, a failure.
        QVERIFY(fetch(std::nullopt).failed);
        // The failure above came without a request being sent.
        QCOMPARE(w.backend.requests().size(), 0);
        // A server error is a failure that is reported as such, not as a thrown one, and carries
        // no result.
        w.backend.on("GET", "reports/products", CannedResponse::json({{"message", "Server Error"}}, 500));
        auto f = fetch(7);
        QVERIFY(f.failed && !f.thrown && !f.result);
        QCOMPARE(w.backend.requests().last().query.queryItemValue("business_id"), QString("7"));
        // Status 200 with a body that does not parse is a failure too, so a malformed answer is
        // not shown as an empty shop.
        w.backend.on("GET", "reports/products", CannedResponse::json({{"top_selling", "x"}}));
        QVERIFY(fetch(7).failed);
        // An empty object is a valid answer: no failure, and a result that exists but has no
        // products.
        w.backend.on("GET", "reports/products", CannedResponse::json(Json::object()));
        f = fetch(7);
        QVERIFY(!f.failed && f.result && f.result->products.isEmpty());
    }

    // ---- file ----
    void pdfPagesAndRows() {
        testsupport::TempEnvironment env;
        StockReportPdfService::Input in;
        in.currency = QStringLiteral("UGX");
        in.now = kNow;
        // None of the 40 listings is low or has batches, so no further section adds pages and the
        // page count depends on the stock table alone.
        in.result = shared({{"all_products", manyListings(40)}});
        QString why;
        auto bytes = StockReportPdfService::buildPdf(in, &why);
        QVERIFY2(bytes, qPrintable(why));
        testsupport::PdfProbe pdf(*bytes);
        QCOMPARE(pdf.pages(), 3);  // summary, two pages of stock
        const QString first = pdf.text(2), second = pdf.text(3);
        // The pattern needs a space and two digits after the word, so the "All Stock Items"
        // heading is not counted as a row.
        QCOMPARE(first.count(QRegularExpression("Item \\d\\d")), 36);
        QCOMPARE(second.count(QRegularExpression("Item \\d\\d")), 4);
        QVERIFY(first.contains("All Stock Items") && first.contains("Value (UGX)"));
        // The column heading must be repeated on the continuation page, which starts at the 37th
        // row and ends with the total.
        QVERIFY(second.contains("Value (UGX)") && second.contains("Item 37") && second.contains("TOTAL"));
        for (int p = 1; p <= 3; ++p) QVERIFY(pdf.text(p).contains("Generated on Mar 05, 2026 14:25"));
        QVERIFY(pdf.text(1).contains("Stock-Tracked Products"));
        QVERIFY(pdf.text(1).contains("Highest value item: Item 01 (500,000 UGX)"));

        // An empty result: the summary alone, zeros, no insight.
        in.result = shared(Json::object());
        testsupport::PdfProbe empty(*StockReportPdfService::buildPdf(in));
        QCOMPARE(empty.pages(), 1);
        QVERIFY(empty.text(1).contains("0 UGX"));
        // The bullet marks an insight line on the summary page, so its absence shows that none was
        // written for an empty report.
        QVERIFY(!empty.text(1).contains("\u2022"));
    }

    void pdfTotalBandNeverCoversTheFooter() {
        StockReportPdfService::Input in;
        in.currency = QStringLiteral("UGX");
        in.now = kNow;
        in.logo = ReportExportService::loadLogo();
        in.result = shared({{"all_products", manyListings(36)}});  // a full first page
        auto bytes = StockReportPdfService::buildPdf(in);
        QVERIFY(bytes);
        testsupport::PdfProbe pdf(*bytes);
        // The 36 rows leave no room for the total, so it moves to a page of its own instead of
        // being squeezed in above the footer.
        QCOMPARE(pdf.pages(), 3);
        QVERIFY(!pdf.text(2).contains("TOTAL"));
        // The quantities run from 500 down to 465 and add up to 17,370, each at a price of 1,000.
        QVERIFY(pdf.text(3).contains("TOTAL") && pdf.text(3).contains("17,370,000 UGX"));
        for (int page : {2, 3}) {
            // Starting values for a minimum and a maximum. On each page the highest edge of the
            // footer must lie strictly below the lowest edge of all other words.
            double footerTop = 1e9, lowestOther = 0;
            for (const PdfWord& word : wordsOf(pdf.path(), page)) {
                // Footer words are recognised by their text, since the tool splits "Generated on
                // Mar 05, 2026 14:25" into single words. A word in the table that matched one of
                // these would be taken for the footer, so the fixture's names must avoid them.
                if (word.text == "Generated" || word.text == "on" || word.text.startsWith("Mar") || word.text == "05," || word.text == "2026" || word.text == "14:25")
                    footerTop = std::min(footerTop, word.yMin);
                else
                    lowestOther = std::max(lowestOther, word.yMax);
            }
            QVERIFY2(lowestOther < footerTop, qPrintable(QString("page %1: %2 >= %3").arg(page).arg(lowestOther).arg(footerTop)));
        }
        // The last four characters, the image extension, are cut off because render is given a
        // path without one.
        QVERIFY(pdf.render(2, testsupport::screenshotPath("stock_report_pdf_all_stock").chopped(4)));
    }

    void pdfExpiryAndLongNames() {
        // Twenty tokens of six characters, trimmed to 119 and padded with one x to exactly 120, so
        // the last one reads Tok20x and still contains Tok20. Numbered tokens show which part is
        // lost if the name gets cut.
        const QString longName = [] {
            QString s;
            for (int i = 1; i <= 20; ++i) s += QStringLiteral("Tok%1 ").arg(i, 2, 10, QLatin1Char('0'));
            return s.trimmed().leftJustified(120, QLatin1Char('x'));
        }();
        QCOMPARE(longName.size(), 120);
        Json all = Json::array();
        all.push_back(listing(1, longName.toStdString(), 100, {{"quantity", 1}, {"reorder_level", 5}}));
        // The batches cover each outcome at 14:25: 23:25 yesterday, 23:25 today, 16:25 tomorrow,
        // 90 days ahead, and no date. The milk has 25 in stock and no reorder level, so the low
        // stock page comes from the other listing alone.
        all.push_back(listing(2, "Milk", 100, {{"use_batch_tracking", true},
                                               {"inventory_batches", Json::array({batch(21, 5, -15 * kHour), batch(22, 5, 9 * kHour),
                                                                                  batch(23, 5, kDay + 2 * kHour), batch(24, 5, 90 * kDay),
                                                                                  batch(25, 5)})}}));
        StockReportPdfService::Input in;
        in.currency = QStringLiteral("UGX");
        in.now = kNow;
        in.result = shared({{"all_products", all}});
        testsupport::PdfProbe pdf(*StockReportPdfService::buildPdf(in));
        // Summary, all stock, low stock, batches, expiring.
        QCOMPARE(pdf.pages(), 5);
        // simplified() folds line breaks into spaces, so a name wrapped over several lines in its
        // cell can still be searched token by token.
        const QString stock = pdf.text(2).simplified();
        for (int i = 1; i <= 20; ++i) QVERIFY2(stock.contains(QStringLiteral("Tok%1").arg(i, 2, 10, QLatin1Char('0'))), qPrintable(stock));
        QVERIFY(pdf.text(3).contains("LOW STOCK"));
        const QString batches = pdf.text(4);
        QVERIFY(batches.contains("Milk (5 batches)") && batches.contains("N/A"));
        const QStringList expiring = pdf.text(5).split('\n');
        // Relies on a table row coming out of the PDF as one text line. A lot that is not listed
        // gives an empty string, which the check for the 90-day batch uses.
        auto lineOf = [&](const QString& lot) {
            for (const QString& l : expiring)
                if (l.contains(lot)) return l.simplified();
            return QString();
        };
        QVERIFY(lineOf("LOT-21").endsWith("EXPIRED"));
        QVERIFY(lineOf("LOT-22").endsWith("0 days"));  // expires later today: not yet expired
        QVERIFY(lineOf("LOT-23").endsWith("1 days"));
        QVERIFY(lineOf("LOT-24").isEmpty());
        QVERIFY(pdf.render(5, testsupport::screenshotPath("stock_report_pdf_expiring").chopped(4)));
    }

    void pdfLandsInDownloadsElseDocuments() {
        testsupport::TempEnvironment env;
        QStringList opened;
        // Records each file handed over for opening and reports success, so no viewer is started
        // during the test.
        DocumentFiles::setOpener([&](const QString& link) {
            opened << link;
            return true;
        });
        StockReportPdfService::Input in;
        in.currency = QStringLiteral("UGX");
        in.now = kNow;
        in.result = shared(screenAnswer());
        DocumentFiles::setFolderLookup([&] { return env.root() + "/Downloads"; }, {});
        QString path;
        QVERIFY(StockReportPdfService::exportToPdf(in, &path));
        // The file name is built from the input's time, not from the real clock, which is why it
        // can be compared exactly.
        QCOMPARE(path, env.root() + "/Downloads/stock_report_20260305_142500.pdf");
        QVERIFY(QFile::exists(path));
        QCOMPARE(opened.size(), 1);
        // No Downloads folder: the documents folder, never the working directory.
        QTemporaryDir here;
        // The working directory belongs to the whole process, so it is remembered here and put
        // back after the export.
        const QString before = QDir::currentPath();
        // An empty temporary folder becomes the working directory, so a file written to the wrong
        // place would be found there by the last check.
        QDir::setCurrent(here.path());
        // An empty string from the first lookup stands for a missing Downloads folder. The second
        // lookup then supplies the documents folder.
        DocumentFiles::setFolderLookup([] { return QString(); }, [&] { return env.root() + "/Documents"; });
        QVERIFY(StockReportPdfService::exportToPdf(in, &path));
        QDir::setCurrent(before);
        QCOMPARE(path, env.root() + "/Documents/stock_report_20260305_142500.pdf");
        QVERIFY(QFile::exists(path));
        QVERIFY(QDir(here.path()).isEmpty());
    }

    // ---- printout ----
    void printoutBytes_data() {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<int>("listings");
        QTest::newRow("31 listings: 30 and the more lines") << "stock_report_31" << 31;
        QTest::newRow("exactly 30: no more lines") << "stock_report_30" << 30;
    }
    void printoutBytes() {
        QFETCH(QString, golden);
        QFETCH(int, listings);
        testsupport::OrdersWorld w;
        // The job is sent to the printer chosen in the preferences, so one has to be selected
        // before printing.
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        // Three special listings follow, so the total comes to exactly 31 or 30.
        Json all = manyListings(listings - 3);
        // Stock 4 at reorder 4, a name the printer cannot show, two expiring listings.
        all.push_back(listing(201, "Low one", 10, {{"quantity", 4}, {"reorder_level", 4}}));
        // The letter outside the printer's character set must come out as a question mark,
        // "Ma?go". The batch expires on 8 March, which prints as 3 days.
        all.push_back(listing(202, "Ma\u014Bgo", 10, {{"quantity", 1}, {"use_batch_tracking", true},
                                                        {"inventory_batches", Json::array({batch(1, 1, 3 * kDay + 2 * kHour)})}}));
        // The name carries ESC @, the ESC/POS command that resets a printer, and it must not reach
        // the output as a command. The hex escape ends at the @ because that is not a hex digit; a
        // letter from a to f there would be swallowed into it.
        all.push_back(listing(203, "Milk\x1b@", 10, {{"quantity", 1}, {"track_inventory", true}, {"use_batch_tracking", true},
                                                     {"inventory_batches", Json::array({batch(2, 1, 5 * kHour)})}}));
        const auto r = read({{"all_products", all}});
        // Left empty until the callback runs, so a job that failed can be told from one that has
        // not finished.
        std::optional<bool> printed;
        QObject screen;
        StockReportPrintService::instance().printReport(&screen, "Mama Nakato Stores", "UGX", r, [&](bool ok) { printed = ok; });
        QVERIFY(testsupport::waitUntil([&] { return printed.has_value(); }));
        QVERIFY(*printed);
        QCOMPARE(w.printed.size(), 1);
        QString why;
        QVERIFY2(testsupport::matchesGolden(golden, w.printed.first(), &why), qPrintable(why));
        // Latin-1 maps each byte to one character, so control bytes stay searchable next to the
        // text.
        const QString text = QString::fromLatin1(w.printed.first());
        // Comparing with the listing count checks both directions: the line is there for 31 and
        // absent for exactly 30.
        QCOMPARE(text.contains("... and 1 more items"), listings == 31);
        QCOMPARE(text.contains("See PDF for full report"), listings == 31);
        QVERIFY(text.contains("30. ") && !text.contains("31. "));
        QVERIFY(text.contains("[LOW]") && text.contains("4/4"));
        QVERIFY(text.contains("Ma?go") && !text.contains("\x1b@"));
        QVERIFY(text.contains("(3 days)") && text.contains("(0 days)") && !text.contains("EXPIRED"));
        QVERIFY(text.contains("Generated: 05 Mar 2026, 02:25 PM"));
    }

    void printoutLowStockAlertsAreTheMostValuable() {
        Json all = Json::array();
        // Each has quantity 1, so the values run from 100 to 119 and follow the index.
        for (int i = 0; i < 20; ++i)
            all.push_back(listing(i, "Low " + std::to_string(i), 100 + i, {{"quantity", 1}, {"reorder_level", 5}}));
        const QString text = QString::fromLatin1(StockReportPrintService::generateReceiptContent(read({{"all_products", all}}), "Shop", "UGX", kNow));
        // Cut at the heading, because the same names also stand in the stock list printed before
        // it.
        const QString alerts = text.mid(text.indexOf("--- LOW STOCK ALERTS ---"));
        // Fifteen alerts are printed: the most valuable, 5 to 19, while 0 to 4 are left out.
        for (int i = 5; i < 20; ++i) QVERIFY2(alerts.contains("Low " + QString::number(i)), qPrintable(QString::number(i)));
        // The trailing space keeps "Low 1" from matching "Low 10" to "Low 19", which are expected
        // to be there.
        for (int i = 0; i < 5; ++i) QVERIFY(!alerts.contains("Low " + QString::number(i) + " "));
        QVERIFY(alerts.indexOf("Low 19") < alerts.indexOf("Low 5"));
    }

    // ---- screen ----
    void screenSectionsAndCards() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/products", CannedResponse::json(screenAnswer()));
        Desk d(testsupport::member("manager"), &w);
        // The view loads its report by itself when pushed, so the test just waits for the state to
        // change.
        auto view = d.push(new StockReportView);
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == StockReportView::Showing::report; }));
        using S = StockReportView::Section;
        QCOMPARE(view->sections(), QList<S>({S::lowStock, S::expiring, S::outOfStock, S::allStock}));
        QVERIFY(view->exportBar()->isVisible());
        auto tile = [&](const char* name) { return view->findChild<QWidget*>(name)->findChild<QLabel*>("tileValue")->text(); };
        QCOMPARE(tile("tile_totalStockValue"), QString("60,552 UGX"));  // 4,052 + 24,000 + 0 + 13 x 2,500
        QCOMPARE(tile("tile_lowStock"), QString("2"));
        QCOMPARE(tile("tile_outOfStock"), QString("1"));
        // One batch of milk and three of yoghurt; those of the untracked listing count as well.
        QCOMPARE(tile("tile_totalBatches"), QString("4"));
        QCOMPARE(tile("tile_expiringSoon"), QString("2"));
        d.shoot("stock_report_sections");
        // Low stock: cooking oil (low) and matches (out), in answer order.
        QWidget* low = view->cardAt(view->firstCardRow(S::lowStock));
        QCOMPARE(chipOf(low), QString("Low Stock"));
        QVERIFY(low->findChild<QLabel*>("reorderLine")->text().endsWith(": 5"));
        QCOMPARE(chipOf(view->cardAt(view->firstCardRow(S::lowStock) + 1)), QString("Out of Stock"));
        // The matches have no reorder level, so their card leaves the line out.
        QVERIFY(!view->cardAt(view->firstCardRow(S::lowStock) + 1)->findChild<QLabel*>("reorderLine"));
        // Expiring: the untracked milk first, "In Stock", valued 0.
        QWidget* milk = view->cardAt(view->firstCardRow(S::expiring));
        QCOMPARE(chipOf(milk), QString("In Stock"));
        // The stock and price are shown as they are, but an untracked listing is worth 0, so the
        // line does not multiply out.
        QCOMPARE(milk->findChild<QLabel*>("valueLine")->text(), QString("12 x 1,800 = 0 UGX"));
        QVERIFY(milk->findChild<QLabel*>("expiryLine")->text().endsWith("(10 days)"));
        QVERIFY(!milk->findChild<QToolButton*>("batchToggle"));
        // Expiring yoghurt: its nearest date passed yesterday.
        QVERIFY(view->cardAt(view->firstCardRow(S::expiring) + 1)->findChild<QLabel*>("expiryLine")->text().endsWith("(Expired)"));
        QCOMPARE(chipOf(view->cardAt(view->firstCardRow(S::outOfStock))), QString("Out of Stock"));
        // All stock: highest value first; the sugar's value from 2.7 x 1,500.9.
        const int all = view->firstCardRow(S::allStock);
        QWidget* yoghurt = view->cardAt(all);
        QCOMPARE(yoghurt->findChild<QLabel*>("valueLine")->text(), QString("13 x 2,500 = 32,500 UGX"));
        QCOMPARE(view->cardAt(all + 1)->findChild<QLabel*>("valueLine")->text(), QString("3 x 8,000 = 24,000 UGX"));
        QWidget* sugar = view->cardAt(all + 2);
        // The two factors are cut to whole numbers for display, not rounded: 2.7 becomes 2 and
        // 1,500.9 becomes 1,500. The amount comes from the uncut values, 4,052.43, and so differs
        // from 2 x 1,500.
        QCOMPARE(sugar->findChild<QLabel*>("valueLine")->text(), QString("2 x 1,500 = 4,052 UGX"));
        QVERIFY(sugar->findChild<QLabel*>("detailsLine")->text().contains("Bags"));
        // The batch boxes open on a tap.
        auto toggle = yoghurt->findChild<QToolButton*>("batchToggle");
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QString("Batch Details (3)"));
        // The boxes exist before the tap but are hidden, so the lookup finds them in both states
        // and visibility is what changes.
        QVERIFY(!yoghurt->findChild<QWidget*>("batchBoxes")->isVisible());
        toggle->click();
        QCoreApplication::processEvents();
        QVERIFY(yoghurt->findChild<QWidget*>("batchBoxes")->isVisible());
        QStringList expiry;
        for (auto l : yoghurt->findChildren<QLabel*>("batchExpiry")) expiry << l->text();
        // value() gives an empty text for a missing entry, so too few boxes fail the check rather
        // than abort the test.
        QVERIFY(expiry.value(0).endsWith("(20 days)") && expiry.value(1).endsWith("(Expired)"));
        // The jump has to stay short: cards scrolled far enough away are deleted, and the sugar
        // card found earlier is still clicked after it.
        view->list()->jumpTo(view->list()->scrollPixels() + 420);
        d.shoot("stock_report_batch_box");
        // A tap on a card opens its product.
        QTest::mouseClick(sugar->findChild<QFrame*>("stockProductCard"), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(testsupport::waitUntil([&] { return d.top() != view; }));
    }

    void screenStates() {
        testsupport::OrdersWorld w;
        // The batch expires in 5 days, so there is something to warn about, yet without a tracked
        // listing the screen still counts as empty.
        Json untracked = Json::array({listing(1, "Milk", 100, {{"track_inventory", false}, {"inventory_batches", Json::array({batch(1, 1, 5 * kDay)})}})});
        w.backend.on("GET", "reports/products", CannedResponse::json({{"all_products", untracked}}));
        Desk d(testsupport::member("manager"), &w);
        auto view = d.push(new StockReportView);
        // All untracked: the empty state, with the bar.
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == StockReportView::Showing::empty; }));
        QVERIFY(view->exportBar()->isVisible());
        d.shoot("stock_report_empty");
        // A 500: the failure state, no bar.
        w.backend.on("GET", "reports/products", CannedResponse::json({{"message", "Server Error"}}, 500));
        view->loadReport();
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == StockReportView::Showing::error; }));
        // The screen shows its own general text here, not the server's "Server Error".
        QCOMPARE(view->errorText(), QString("Failed to load data"));
        QVERIFY(view->findChild<QPushButton*>("tryAgain")->isVisible());
        QVERIFY(!view->exportBar()->isVisible());
        d.shoot("stock_report_failed");
        // Try Again loads the report.
        w.backend.on("GET", "reports/products", CannedResponse::json(screenAnswer()));
        view->findChild<QPushButton*>("tryAgain")->click();
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == StockReportView::Showing::report; }));
        // Keeps hold of the loaded report, so the comparison after the broken reload shows that
        // the very same object is still in use.
        const auto held = view->result();
        // A reload that breaks off keeps the rows and the bar.
        ProductsReportService::setFetcher([](QObject*, int64_t, std::function<void(const ProductsReportFetch&)> done) {
            // Answers at once with a thrown failure. Unlike the 500 above, which hid the export
            // bar, this one keeps the bar and puts its own message on the screen.
            done({true, true, QStringLiteral("connection reset"), nullptr});
        });
        view->loadReport();
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == StockReportView::Showing::error; }));
        QCOMPARE(view->result(), held);
        QVERIFY(view->exportBar()->isVisible());
        QCOMPARE(view->errorText(), QString("connection reset"));
    }

    void lateAnswerIsDropped() {
        testsupport::OrdersWorld w;
        std::function<void(const ProductsReportFetch&)> first;
        int calls = 0;
        ProductsReportService::setFetcher([&](QObject*, int64_t, std::function<void(const ProductsReportFetch&)> done) {
            // The first fetch, started by opening the page, is kept unanswered. The second, from
            // the explicit reload, is answered at once.
            if (++calls == 1) first = done;
            else done({false, false, {}, shared(screenAnswer())});
        });
        Desk d(testsupport::member("manager"), &w);
        auto view = d.push(new StockReportView);
        view->loadReport();
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == StockReportView::Showing::report; }));
        // Makes sure the first fetch was really caught, since calling an empty std::function would
        // throw.
        QVERIFY(first);
        // The older request now reports a failure after the newer one has succeeded. The screen
        // must stay on the report.
        first({true, false, QStringLiteral("late"), nullptr});
        QCOMPARE(view->showing(), StockReportView::Showing::report);
        QVERIFY(view->result());
    }

    void exportBarOnePerPress() {
        testsupport::OrdersWorld w;
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        w.backend.on("GET", "reports/products", CannedResponse::json(screenAnswer()));
        QStringList opened;
        DocumentFiles::setFolderLookup([&] { return w.env.root() + "/Downloads"; }, {});
        DocumentFiles::setOpener([&](const QString& link) {
            opened << link;
            return true;
        });
        Desk d(testsupport::member("manager"), &w);
        auto view = d.push(new StockReportView);
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == StockReportView::Showing::report; }));
        QCOMPARE(view->exportButton()->text(), QString("Export to PDF"));
        view->printButton()->click();
        // Checked right after the click, before events are processed, so the busy state must be
        // set within the click itself.
        QVERIFY(view->isPrinting() && !view->printButton()->isEnabled());
        QCOMPARE(view->printButton()->text(), QString("processing"));
        // Called directly because a disabled button would ignore a click. The view has to refuse
        // the second start on its own.
        view->printReport();
        QVERIFY(testsupport::waitUntil([&] { return !view->isPrinting(); }));
        // Leaves time for a second job to arrive if one was started, so the count of one means
        // something.
        QTest::qWait(50);
        QCOMPARE(w.printed.size(), 1);
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Printed successfully"));
        view->exportButton()->click();
        // The export finishes within the click, so unlike printing it needs no wait.
        QCOMPARE(opened.size(), 1);
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Report exported successfully"));
        QVERIFY(QDir(w.env.root() + "/Downloads").entryList({"stock_report_*.pdf"}).size() == 1);
        // A file that cannot be written: the failure toast.
        DocumentFiles::setFolderLookup([] { return QStringLiteral("/proc/tavu-no-such/Downloads"); }, {});
        view->exportToPdf();
        QVERIFY(w.toastTexts(ToastKind::Error).contains("Failed to export report"));
        // The button must come back after a failure, or the user could not try again.
        QVERIFY(view->exportButton()->isEnabled());
    }

    void waysInAndTheRight() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/products", CannedResponse::json(screenAnswer()));
        {
            Desk d(testsupport::member("manager"), &w);
            // The first way in is the dashboard's stock card and the second is the button on the
            // prices page. The surrounding block destroys this window before the second Desk is
            // made.
            auto hub = d.push(new ReportsDashboardView);
            qobject_cast<QAbstractButton*>(hub->card("stock"))->click();
            QVERIFY(testsupport::waitUntil([&] { return qobject_cast<StockReportView*>(d.top()); }));
            NavigationService::pop(d.top());
            QVERIFY(testsupport::waitUntil([&] { return d.top() == hub; }));
            auto prices = d.push(new AllMyBusinessPricesView);
            qobject_cast<QAbstractButton*>(prices->stockReportButton())->click();
            QVERIFY(testsupport::waitUntil([&] { return qobject_cast<StockReportView*>(d.top()); }));
        }
        // A cashier operator on a manager's desk: refused, no page.
        Desk d(testsupport::member("manager"), &w);
        // The desk's member is a manager, who was let in above, so the refusal shows that the
        // signed-in operator's role is what counts.
        PosOperator cashier;
        cashier.businessId = 7;
        cashier.operatorName = "Till Joe";
        cashier.roleSlug = "cashier";
        d.root.holder<PosSessionProvider>()->loginWithOperator(cashier);
        auto prices = d.push(new AllMyBusinessPricesView);
        const int before = d.root.pageStack()->count();
        qobject_cast<QAbstractButton*>(prices->stockReportButton())->click();
        // A refusal leaves no page to wait for, so this gives one that was wrongly opened time to
        // appear before the stack is counted.
        QTest::qWait(30);
        QCOMPARE(d.root.pageStack()->count(), before);
        // Cast because QCOMPARE needs both sides to have the same type.
        QCOMPARE(d.top(), static_cast<QWidget*>(prices));
        QVERIFY(w.toastTexts(ToastKind::Error).contains("You don't have permission to generate reports"));
    }

    // ---- measures (printed, not timed) ----
    void benchFiveThousandListings() {
        // Reads one entry of the Linux status file, given in kB, and turns it into whole MB. Where
        // the file cannot be read the result is 0, so the figures lose their meaning but the test
        // still runs.
        auto residentMb = [](const char* key) {
            QFile f("/proc/self/status");
            f.open(QIODevice::ReadOnly);
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith(key)) return line.mid(qsizetype(strlen(key))).trimmed().split(' ').first().toLongLong() / 1024;
            return 0LL;
        };
        const qint64 before = residentMb("VmRSS:");
        Json all = Json::array();
        // Stock is 1 + 2 + 3 = 6 for each. Every third listing has a huge reorder level and is
        // low, 1,667 in all, and those whose index modulo 40 is at most 30 are expiring, 3,875 in
        // all. Listings thus repeat across sections, giving over 10,000 rows.
        for (int i = 0; i < 5000; ++i)
            all.push_back(listing(i, "Listing " + std::to_string(i), 1000 + i,
                                  {{"use_batch_tracking", true}, {"reorder_level", i % 3 == 0 ? 1e9 : 0},
                                   {"inventory_batches", Json::array({batch(3 * i, 1, (i % 40) * kDay), batch(3 * i + 1, 2, 100 * kDay),
                                                                      batch(3 * i + 2, 3, 200 * kDay)})}}));
        const Json answer{{"all_products", all}};
        // The answer holds its own copy, so this one is released before memory is read and the
        // figure covers a single tree.
        all = Json();
        qInfo().noquote() << QStringLiteral("resident before the answer %1 MB, with the decoded answer %2 MB")
                                 .arg(before).arg(residentMb("VmRSS:"));
        testsupport::OrdersWorld w;
        // Parsing happens inside the fetch, so the first paint time below includes reading all
        // 5,000 listings.
        ProductsReportService::setFetcher([&](QObject*, int64_t, std::function<void(const ProductsReportFetch&)> done) {
            done({false, false, {}, shared(answer)});
        });
        auto peakMb = [] {
            // Peak resident size of the whole test process so far.
            QFile f("/proc/self/status");
            f.open(QIODevice::ReadOnly);
            // The high-water mark does not go down, so each later figure includes every earlier
            // peak.
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
            return 0LL;
        };
        Desk d(testsupport::member("manager"), &w);
        qInfo().noquote() << QStringLiteral("peak with the desk open %1 MB").arg(peakMb());
        QElapsedTimer t;
        t.start();
        auto view = d.push(new StockReportView);
        QVERIFY(testsupport::waitUntil([&] { return view->showing() == StockReportView::Showing::report; }));
        // Paints immediately instead of queueing an update, so the time taken next includes the
        // painting.
        view->repaint();
        const qint64 firstPaint = t.elapsed();
        qInfo().noquote() << QStringLiteral("peak with the screen shown %1 MB").arg(peakMb());
        t.restart();
        for (int i = 0; i < 60; ++i) {
            view->list()->jumpTo(view->list()->maxScrollExtent() * i / 60);
            view->list()->viewport()->repaint();
            // A frame of the event loop: the cards scrolled away are deleted.
            QCoreApplication::processEvents();
            // processEvents does not deliver deferred deletions here, so they are sent by hand.
            // Without this the discarded cards would pile up over the 60 steps and distort the
            // memory figure.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const qint64 scroll = t.elapsed();
        qInfo().noquote() << QStringLiteral("stock screen, 5,000 listings in %1 rows: first paint %2 ms, 60 scroll steps %3 ms, "
                                            "%4 cards built, peak %5 MB")
                                 .arg(view->rowCount()).arg(firstPaint).arg(scroll).arg(view->list()->builtCellCount()).arg(peakMb());
        // The one limit this test sets on the list: built cards must stay few although there are
        // thousands of rows. The times are just printed.
        QVERIFY(view->list()->builtCellCount() < 200);
        QStringList names;
        // The same number of rows as the stock screen, so the plain list is a fair yardstick for
        // scrolling.
        for (int i = 0; i < view->rowCount(); ++i) names << QStringLiteral("Listing %1").arg(i);
        QStringListModel plain(names);
        QListView lv;
        lv.setModel(&plain);
        lv.resize(760, 1000);
        t.restart();
        lv.show();
        lv.repaint();
        const qint64 plainPaint = t.elapsed();
        t.restart();
        for (int i = 0; i < 60; ++i) {
            lv.scrollTo(plain.index(names.size() * i / 60));
            lv.viewport()->repaint();
        }
        qInfo().noquote() << QStringLiteral("plain QListView, same rows: first paint %1 ms, 60 scroll steps %2 ms").arg(plainPaint).arg(t.elapsed());

        StockReportPdfService::Input in;
        in.currency = QStringLiteral("UGX");
        in.now = kNow;
        // Reuses the report the screen already parsed, so the runs below time building the PDF and
        // not reading the JSON.
        in.result = view->result();
        QList<qint64> runs;
        for (int i = 0; i < 3; ++i) {
            t.restart();
            QVERIFY(StockReportPdfService::buildPdf(in));
            runs << t.elapsed();
        }
        // Sorted so that the first, middle and last of the three are the minimum, median and
        // maximum.
        std::sort(runs.begin(), runs.end());
        qInfo().noquote() << QStringLiteral("stock PDF, 5,000 listings: min %1 ms, median %2 ms, max %3 ms, peak %4 MB")
                                 .arg(runs[0]).arg(runs[1]).arg(runs[2]).arg(peakMb());
        t.restart();
        {
            // Objects go in reverse order at the end of the block: the painter ends first, then
            // the writer, then the buffer. The time is read after that, so it covers finishing the
            // document.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            // At 72 dots per inch one unit is one point, so the offsets below are in points.
            writer.setResolution(72);
            QPainter p(&writer);
            int y = 0;
            // Five texts for each of the 5,000 listings. With steps of 18 and a limit of 760, a
            // page takes 43 lines, so the loop writes 582 pages.
            for (int i = 0; i < 5000 * 5; ++i) {
                if (y > 760) {
                    writer.newPage();
                    y = 0;
                }
                p.drawText(QPointF(30, 30 + y), QStringLiteral("Listing %1").arg(i));
                y += 18;
            }
        }
        qInfo().noquote() << QStringLiteral("bare QPdfWriter loop, 25,000 texts: %1 ms").arg(t.elapsed());
    }
};

// The class is defined in a .cpp file, so the moc output included at the end has to follow its
// definition.
TAVU_TEST_MAIN(TestStockReport)
}  // namespace test_stock_report

#include "test_stock_report.moc"
