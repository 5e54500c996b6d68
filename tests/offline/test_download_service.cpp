/*
 * Runs DownloadService against a fake back end and a database fixture, and checks what is
 * requested, reported and stored. A download goes through its phases in order: listings with their
 * batches, categories, payment methods, held receipts, then members; a phase that fails ends the
 * run, while a failed batch request does not. Most tests call serveBusiness for a full set of
 * answers, replace one route afterwards, and let download() pump the event loop until the run
 * finishes. Others call readListingPage directly to compare its two ways of reading a page, or
 * look at the file through SQLite itself to see what is committed, indexed or written.
 */
#include "offline/download/download_service.h"
#include "offline/download/listing_page_reader.h"
#include "offline_test_util.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/support/lenient_json.h"
#include "support/logged_lines.h"
#include "support/qtest_kit.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

namespace test_download_service {

using app::DownloadService;
using namespace offlinetest;

namespace {

// The listing rows further down spell this business as a literal 7 and another one as 99, so a
// change here has to be made there too.
constexpr int64_t kBusiness = 7;
// Also the id of one entry in the served member list, which makes that entry the user's own
// membership.
constexpr int64_t kMember = 41;

// One onProgress call, kept in order of arrival so that tests can check the sequence.
struct Report {
    QString phase;
    double fraction;
    QString message;
};

// Serves a business: three pages of listings and small answers elsewhere.
void serveBusiness(testsupport::FakeBackend& backend) {
    // Two listings a page and a last page given as the text "3", so a full run stores six listings
    // and has to accept a number written as text.
    backend.on("POST", "business_prices/list", [](const RecordedRequest& r) {
        return CannedResponse::json(listingsPage(int(r.json.value("page", 1)), 2, "3"));
    });
    // Holds three entries of which two can be stored, since the middle one has no id. Ids come
    // both as numbers and as text. Category 3 names listings 1 and "2", so a full download gives
    // it two linked listings.
    backend.on("POST", "categories/get_my_categories",
               CannedResponse::json(Json::array({{{"id", 3}, {"name", "Drinks"}, {"business_prices", {{{"id", 1}}, {{"id", "2"}}}}},
                                                 {{"name", "no id"}},
                                                 {{"id", "4"}, {"name", "Food"}}})));
    backend.on("POST", "payment_methods/list", CannedResponse::json(Json::array({{{"id", 1}, {"slug", "cash"}}})));
    // The two receipts carry a numeric and a text id, and both have to be recognised on a later
    // download to avoid duplicates.
    backend.on("POST", "held_receipts/list",
               CannedResponse::json({{"data", {{{"id", 90}, {"grand_total", 5}}, {{"id", "91"}, {"grand_total", 6}}}},
                                     {"meta", {{"last_page", 1}}}}));
    // Names no last page, so it is the whole list. The entry for kMember lacks the business that a
    // stored membership may carry, which shows whether a download overwrites the fuller record.
    backend.on("POST", "business_users/list",
               CannedResponse::json({{"data", {{{"id", 300}, {"name", "Ann"}}, {{"name", "no id"}}, {{"id", kMember}, {"name", "Me"}}}}}));
}

// ok stays empty until the run finishes, so a run that timed out equals neither true nor false in
// the comparisons.
struct Outcome {
    std::optional<bool> ok;
    QList<Report> reports;
    QStringList errors;
};

// Runs one download; `onReport` may act on each report (e.g. cancel).
Outcome download(DownloadService& service, const std::function<void(const Report&)>& onReport = {}) {
    Outcome out;
    // Set again on every run, because the callbacks refer to this run's out. The report is stored
    // before onReport sees it, so a cancelling test still has the report that triggered the
    // cancel.
    service.onProgress = [&](const QString& phase, double fraction, const QString& message) {
        out.reports.append({phase, fraction, message});
        if (onReport) onReport(out.reports.back());
    };
    service.onError = [&](const QString& message) { out.errors << message; };
    service.downloadAllDataForBusiness(kBusiness, kMember, [&](bool ok) { out.ok = ok; });
    // The result of the wait is not needed: after a timeout ok is still empty and the caller's
    // comparison fails.
    testsupport::waitUntil([&] { return out.ok.has_value(); });
    return out;
}

// Keeps order and repeats, so a phase that reports 1.0 twice shows up as two entries.
QList<double> fractionsOf(const Outcome& o, const QString& phase) {
    QList<double> out;
    for (const auto& r : o.reports)
        if (r.phase == phase) out << r.fraction;
    return out;
}

}  // namespace

// Qt Test runs each private slot as a test and takes the rows from the slot of the same name
// ending in _data, so the two names must be changed together. Every test that needs a database
// builds its own Fixture, so none depends on what another one stored.
class TestDownloadService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threePagesOfListingsAndEveryPhase();
    void cancelAfterTheFirstPage();
    void batchesAreSavedWithTheirListings_data();
    void batchesAreSavedWithTheirListings();
    void failingRefreshKeepsTheCachedCategories();
    void answersThatAreNoListKeepTheCache_data();
    void answersThatAreNoListKeepTheCache();
    void secondDownloadKeepsOneCopyOfEachHeldReceipt();
    void pageRules_data();
    void pageRules();
    void listEndsWhereItsPagesSay_data();
    void listEndsWhereItsPagesSay();
    void failingPageFailsThePhase_data();
    void failingPageFailsThePhase();
    void storedTextReadsBackTheSameRecord_data();
    void storedTextReadsBackTheSameRecord();
    void pagesTheFastReaderLeavesToTheGeneralOne_data();
    void pagesTheFastReaderLeavesToTheGeneralOne();
    void aSaleDuringTheListingsIsCommittedAtOnce();
    void aDownloadDroppedMidwayEndsItsLongWrite();
    void aLongDownloadWritesItsRowsNotTheirJournals();
    void aLargeCatalogueDownloadsAndDownloadsAgain();
    void aRefreshThatRunsOutOfRoomKeepsTheCatalogue();
    void aRefreshWritesOnlyTheListingsThatChanged();
};

void TestDownloadService::threePagesOfListingsAndEveryPhase() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // Stored beforehand with its business, which the served member list leaves out. The record
    // found at the end must still equal this one.
    const Json mine = {{"id", kMember}, {"name", "Me"}, {"business", {{"id", kBusiness}}}};
    QVERIFY(f.db().insertOrUpdateBusinessUser(kMember, kBusiness, mine).ok());
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(true));
    QVERIFY(o.errors.isEmpty());

    // Pages after the first are asked for together, so they may arrive in
    // any order.
    auto pages = f.backend.requestsTo("business_prices/list");
    QCOMPARE(pages.size(), 3);
    // Checked before sorting: page 1 has to go out first, because it is the answer that tells how
    // many pages there are.
    QCOMPARE(pages.front().json.value("page", 0), 1);
    std::sort(pages.begin(), pages.end(), [](const RecordedRequest& a, const RecordedRequest& b) {
        return a.json.value("page", 0) < b.json.value("page", 0);
    });
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pages[i].json, Json({{"business_id", kBusiness}, {"per_page", 100}, {"page", i + 1}}));
    // A report of 0 opens the phase, then every stored page adds one third. The values rise in
    // order even though the answers may not arrive that way.
    QCOMPARE(fractionsOf(o, "prices"), (QList<double>{0.0, 1.0 / 3, 2.0 / 3, 1.0}));
    // The prices phase makes the first four reports, so index 3 is the one for its last page:
    // three pages of two listings make six products.
    QCOMPARE(o.reports[3].message, QStringLiteral("Downloaded 6 products (page 3 of 3)..."));

    const auto listings = f.db().getBusinessPrices(kBusiness);
    QVERIFY(listings.ok());
    QCOMPARE(listings.value.size(), size_t(6));
    // The stored record names its business, as queries by business need it.
    QCOMPARE(listings.value.front().value("business_id", 0), kBusiness);

    // Categories: stored without their listing list; the one without an id
    // is skipped but still counts in the positions.
    QCOMPARE(f.backend.requestsTo("categories/get_my_categories").front().json, Json({{"business_id", kBusiness}}));
    const auto categories = f.db().getCatalogs(kBusiness);
    QCOMPARE(categories.value.size(), size_t(2));
    for (const auto& c : categories.value) QVERIFY(!c.contains("business_prices"));
    // Both links are there, the one given as the number 1 and the one given as the text "2".
    QCOMPARE(f.db().getBusinessPricesForCategory(3).value.size(), size_t(2));
    // The first of three entries reports 1/3. The second has no id and reports nothing, so 2/3 is
    // missing; the third reports 3/3, and a closing report repeats 1.0.
    QCOMPARE(fractionsOf(o, "catalogs"), (QList<double>{0.0, 1.0 / 3, 1.0, 1.0}));

    // Payment methods do not belong to a business, so the request carries no body.
    QVERIFY(f.backend.requestsTo("payment_methods/list").front().json.is_null());
    QCOMPARE(f.db().getPaymentMethods().value.size(), size_t(1));
    QCOMPARE(f.backend.requestsTo("held_receipts/list").front().json,
             Json({{"business_id", kBusiness}, {"business_user_id", kMember}, {"page", 1}, {"per_page", 20}}));
    QCOMPARE(f.db().getHeldReceipts(kBusiness, kMember).value.size(), size_t(2));
    QCOMPARE(f.backend.requestsTo("business_users/list").front().json,
             Json({{"business_id", kBusiness}, {"page", 1}, {"per_page", 100}}));
    // Ann is stored; this user's own membership keeps the record with its business.
    const auto members = f.db().getBusinessUsers(kBusiness).value;
    // Three entries were served, and the one without an id is dropped.
    QCOMPARE(members.size(), size_t(2));
    QVERIFY(std::find(members.begin(), members.end(), mine) != members.end());
    // The very last report is the closing one, so the last message of the member phase is the one
    // before it. Its 2 matches the served entries that have an id.
    QCOMPARE(o.reports[o.reports.size() - 2].message, QStringLiteral("Downloaded 2 customers"));
    QCOMPARE(o.reports.back().phase, QStringLiteral("complete"));
    QCOMPARE(o.reports.back().message, QStringLiteral("Download complete!"));
}

// The batch-tracked listings keep their batches with them (every page of
// them); a listing that came with its batches (from a serving till) is not
// asked for again; a batch request that fails never fails the download and
// ends the asking.
void TestDownloadService::batchesAreSavedWithTheirListings_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("answered") << 200;
    QTest::newRow("refused") << 500;
}

// Follows four listings and one cached earlier through a download, with the batch route either
// answering or refusing. What is asked, and in which order, is compared exactly.
void TestDownloadService::batchesAreSavedWithTheirListings() {
    QFETCH(int, status);
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // A batch-tracked listing the cache held before, which this download does not list.
    QVERIFY(f.db().insertBusinessPricesBatch({{{"id", 9}, {"business_id", kBusiness}, {"use_batch_tracking", true},
                                               {"product", {{"id", 13}, {"name", "Salt"}}}}}));
    // Comes with listing 2 in the page itself, so it has to be stored as it is and listing 2 must
    // not appear among the batch requests.
    const Json given = Json::array({{{"id", 70}, {"batch_number", "FROM-SERVER"}, {"quantity_remaining", 2}}});
    // The four cover the cases: 1 is tracked and has to be asked for, 2 is tracked but brings its
    // batches, 3 is not tracked, and 4 is tracked with its key rewritten below.
    Json page = Json::array({
        {{"id", 1}, {"price", 10}, {"use_batch_tracking", true}, {"product", {{"id", 5}, {"name", "Soda"}}}},
        {{"id", 2}, {"price", 20}, {"use_batch_tracking", true}, {"product", {{"id", 6}, {"name", "Milk"}}},
         {app::DatabaseHelper::kSavedBatchesKey, given}},
        {{"id", 3}, {"price", 30}, {"use_batch_tracking", false}, {"product", {{"id", 7}, {"name", "Bread"}}}},
        {{"id", 4}, {"price", 40}, {"use_batch_tracking", true}, {"product", {{"id", 8}, {"name", "Juice"}}}},
    });
    // The last listing spells its key with an escape, as JSON may.
    std::string body = Json({{"data", page}, {"meta", {{"last_page", 1}, {"total", 4}}}}).dump();
    const std::string key = "\"use_batch_tracking\"";
    // rfind finds the last use of the key, which is in listing 4. The escape stands for the
    // underscore, so the key means the same, but a reader that compares raw bytes would miss it.
    body.replace(body.rfind(key), key.size(), "\"use\\u005fbatch_tracking\"");
    f.backend.on("POST", "business_prices/list",
                 CannedResponse::raw(QByteArray::fromStdString(body), 200, "application/json"));
    // Every listing has two pages of one batch each. The batch id is the listing times ten plus
    // the page, so listing 4, page 2 gives batch 42 with the number LOT-4-2.
    f.backend.on("GET", "inventory_batches", [status](const RecordedRequest& r) {
        if (status != 200) return CannedResponse::json({{"message", "Server Error"}}, status);
        const QString listing = r.query.queryItemValue("business_price_id");
        const int at = r.query.queryItemValue("page").toInt();
        const Json batch = {{"id", listing.toInt() * 10 + at}, {"business_price_id", listing.toInt()},
                            {"batch_number", QStringLiteral("LOT-%1-%2").arg(listing).arg(at).toStdString()},
                            {"quantity_remaining", 3}};
        return CannedResponse::json({{"data", Json::array({batch})}, {"meta", {{"current_page", at}, {"last_page", 2}}}});
    });
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(true));
    QVERIFY(o.errors.isEmpty());
    // Collects listing/page pairs in the order the requests came, so "4/2" is the second page for
    // listing 4.
    QStringList asked;
    for (const auto& r : f.backend.requestsTo("inventory_batches"))
        asked << r.query.queryItemValue("business_price_id") + '/' + r.query.queryItemValue("page");
    // Reads the batches stored inside a listing's record. It dereferences the lookup's result, so
    // it may be used just for ids that are in the database.
    auto saved = [&](int64_t id) { return lenient::at(*f.db().getBusinessPrice(id).value, app::DatabaseHelper::kSavedBatchesKey); };
    QCOMPARE(saved(2), given);
    QVERIFY(saved(3).is_null());
    if (status == 200) {
        // Listing 9 is asked for although this download did not list it, because it is tracked in
        // the cache; it comes after the downloaded ones. Listings 2 and 3 are absent.
        QCOMPARE(asked, QStringList({"1/1", "1/2", "4/1", "4/2", "9/1", "9/2"}));
        QCOMPARE(saved(1).size(), size_t(2));
        QCOMPARE(saved(4)[1]["batch_number"], Json("LOT-4-2"));
    } else {
        // The first refusal ends the asking: neither page 2 of listing 1 nor any other listing
        // follows, and the download above still succeeded.
        QCOMPARE(asked, QStringList({"1/1"}));
        QVERIFY(saved(1).is_null());
        QVERIFY(saved(4).is_null());
    }
    // The phases after it ran all the same.
    QCOMPARE(f.db().getCatalogs(kBusiness).value.size(), size_t(2));
}

void TestDownloadService::cancelAfterTheFirstPage() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    DownloadService service;
    const Outcome o = download(service, [&](const Report& r) {
        // The phase opens with a report of 0 before any page is stored. Waiting for a higher
        // fraction places the cancel right after page 1, from within the service's own callback.
        if (r.phase == "prices" && r.fraction > 0) service.cancel();
    });
    QCOMPARE(o.ok, std::optional<bool>(false));
    // A cancelled run finishes with false but is not an error, so nothing is reported through
    // onError.
    QVERIFY(o.errors.isEmpty());
    // Gives requests that should not exist time to show up before they are counted.
    QTest::qWait(50);
    QCOMPARE(f.backend.requests().size(), 1);  // no further page, no later phase
    // The two listings of page 1 were stored before the cancel and are kept.
    QCOMPARE(f.db().getBusinessPricesCount(kBusiness).value, int64_t(2));
}

void TestDownloadService::failingRefreshKeepsTheCachedCategories() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // The cache as an earlier download would have left it: a category with one linked listing and
    // a payment method that the served answers do not contain.
    QVERIFY(f.db().insertOrUpdateCatalog(3, kBusiness, {{"id", 3}, {"name", "Old"}, {"business_id", kBusiness}}).ok());
    QVERIFY(f.db().insertCatalogueBusinessPricesBatch(3, {1}).ok());
    QVERIFY(f.db().insertPaymentMethodsBatch({{{"id", 9}, {"slug", "momo"}}}).ok());

    f.backend.on("POST", "categories/get_my_categories", CannedResponse::json({{"message", "down"}}, 500));
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(false));
    // One failure gives one message, and no later phase adds another.
    QCOMPARE(o.errors, QStringList{"Failed to download catalogs"});
    const auto categories = f.db().getCatalogs(kBusiness);
    QCOMPARE(categories.value.size(), size_t(1));
    QCOMPARE(categories.value.front().value("name", ""), std::string("Old"));
    // The link from category 3 to listing 1 has to survive as well as the category itself.
    QCOMPARE(f.db().getBusinessPricesForCategory(3).value.size(), size_t(1));

    // A category answer that breaks halfway is not half written either.
    f.backend.on("POST", "categories/get_my_categories",
                 CannedResponse::json(Json::array({{{"id", 5}, {"name", "New"}}, "not a category"})));
    // The first entry of this answer is a valid category 5. Were it written before the second
    // entry fails, or the old ones cleared first, the cache would no longer hold its single old
    // category.
    const Outcome broken = download(service);
    QCOMPARE(broken.errors, QStringList{"Failed to download catalogs"});
    QCOMPARE(f.db().getCatalogs(kBusiness).value.size(), size_t(1));

    // The payment methods survive a failed request too.
    f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(Json::array()));
    // The empty category list set just before is a valid answer, so the run passes that phase and
    // reaches this one.
    f.backend.on("POST", "payment_methods/list", CannedResponse::json({{"message", "down"}}, 503));
    const Outcome methods = download(service);
    QCOMPARE(methods.errors, QStringList{"Failed to download payment methods"});
    // The payment method seeded at the start is still the one stored: the earlier runs stopped
    // before this phase, and this one got no usable answer.
    QCOMPARE(f.db().getPaymentMethods().value.size(), size_t(1));
}

// A success whose body is no list is no answer: it fails its phase and
// leaves the cached categories and payment methods as they were.
void TestDownloadService::answersThatAreNoListKeepTheCache_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    const QString catalogs = "Failed to download catalogs";
    const QString methods = "Failed to download payment methods";
    // Three bodies on two routes make six rows. The object with an empty "data" list would do for
    // a listings page, but these two routes have to answer with a plain list.
    for (const auto& [name, body] : {std::pair{"an object", QByteArray(R"({"data": []})")},
                                     std::pair{"a message", QByteArray(R"({"message": "ok"})")},
                                     std::pair{"not JSON", QByteArray("<html>")}}) {
        QTest::newRow(qPrintable(QStringLiteral("categories: %1").arg(name)))
            << "categories/get_my_categories" << body << catalogs;
        QTest::newRow(qPrintable(QStringLiteral("payment methods: %1").arg(name))) << "payment_methods/list" << body << methods;
    }
}

void TestDownloadService::answersThatAreNoListKeepTheCache() {
    QFETCH(QString, route);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    QVERIFY(f.db().insertOrUpdateCatalog(3, kBusiness, {{"id", 3}, {"name", "Old"}, {"business_id", kBusiness}}).ok());
    QVERIFY(f.db().insertPaymentMethodsBatch({{{"id", 9}, {"slug", "momo"}}}).ok());
    // Replaces the route's usual answer, so it has to come after serveBusiness. The status is 200,
    // which leaves the body as the sole reason to fail.
    f.backend.on("POST", route, CannedResponse::raw(body, 200, "application/json"));
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(false));
    QCOMPARE(o.errors, QStringList{error});
    // Checked just for the category rows: in the payment method rows the category phase has
    // already succeeded and replaced the old category with the served ones.
    if (route.startsWith("categories")) {
        QCOMPARE(f.db().getCatalogs(kBusiness).value.size(), size_t(1));
        QCOMPARE(f.db().getCatalogs(kBusiness).value.front().value("name", ""), std::string("Old"));
    }
    // Holds for both routes, for different reasons: a failed category phase ends the run before
    // payment methods are requested, and a bad payment answer must leave them alone. The served
    // method has the slug "cash", so "momo" proves that the old one stayed.
    const auto methods = f.db().getPaymentMethods().value;
    QCOMPARE(methods.size(), size_t(1));
    QCOMPARE(methods.front().value("slug", ""), std::string("momo"));
}

void TestDownloadService::secondDownloadKeepsOneCopyOfEachHeldReceipt() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // Parked here and not uploaded yet: a download never touches it.
    QVERIFY(f.db().insertHeldReceipt(kBusiness, kMember, false, {{"grand_total", 1}}, std::nullopt).ok());
    DownloadService service;
    QCOMPARE(download(service).ok, std::optional<bool>(true));
    // The same answers again: receipts 90 and "91" have to be matched with their stored copies,
    // not added a second time.
    QCOMPARE(download(service).ok, std::optional<bool>(true));
    const auto receipts = f.db().getHeldReceipts(kBusiness, kMember);
    // Two receipts from the back end and the one parked here.
    QCOMPARE(receipts.value.size(), size_t(3));
    int unsynced = 0;
    // A record without the flag counts as synced, so the sum counts just those that say they are
    // not.
    for (const auto& r : receipts.value) unsynced += r.value("is_synced", true) ? 0 : 1;
    QCOMPARE(unsynced, 1);
}

void TestDownloadService::pageRules_data() {
    QTest::addColumn<QByteArray>("firstPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<double>>("fractions");
    // Holds two listings, which is why the rows with several pages state "per_page":2. Without it
    // the page would be shorter than the 100 asked for and the list would end there.
    const QByteArray two = R"([{"id":1,"product":{"barcode":"A"}},{"id":2}])";
    // The text "3" counts as the number 3, and the fractions follow from it.
    QTest::newRow("meta last page as text") << QByteArray(R"({"data":)" + two + R"(,"meta":{"last_page":"3","per_page":2}})") << 3
                                            << QList<double>{0.0, 1.0 / 3, 2.0 / 3, 1.0};
    // Without a last page, or with one of 0 as in the next row, the first page is taken as the
    // whole list.
    QTest::newRow("no last page") << QByteArray(R"({"data":)" + two + "}") << 1 << QList<double>{0.0, 1.0};
    QTest::newRow("last page 0") << QByteArray(R"({"data":)" + two + R"(,"meta":{"last_page":0}})") << 1
                                 << QList<double>{0.0, 1.0};
    // The last page may stand beside "data" instead of inside "meta".
    QTest::newRow("top-level last page") << QByteArray(R"({"last_page":2,"per_page":2,"data":)" + two + "}") << 2
                                         << QList<double>{0.0, 0.5, 1.0};
    // Text that cannot be read as a number is treated like a missing last page and does not fail
    // the phase.
    QTest::newRow("text that is no number") << QByteArray(R"({"data":)" + two + R"(,"meta":{"last_page":"many"}})")
                                            << 1 << QList<double>{0.0, 1.0};
    // An empty "meta" must not hide the value at the top level.
    QTest::newRow("meta without last page, top-level one")
        << QByteArray(R"({"meta":{},"last_page":2,"per_page":2,"data":)" + two + "}") << 2 << QList<double>{0.0, 0.5, 1.0};
}

// The page rules hold whichever page answers first: later pages name no
// last page of their own.
void TestDownloadService::pageRules() {
    QFETCH(QByteArray, firstPage);
    QFETCH(int, pages);
    QFETCH(QList<double>, fractions);
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    f.backend.on("POST", "business_prices/list", [firstPage](const RecordedRequest& r) {
        const int page = int(r.json.value("page", 1));
        if (page == 1) return CannedResponse::raw(firstPage, 200, "application/json");
        // Page 2 holds listings 102 and 202, page 3 holds 103 and 203. The ids differ from page to
        // page, so no page looks like a repeat, which would end the list early. None of these
        // pages carries a "meta".
        return CannedResponse::raw(QByteArray(R"({"data":[{"id":)") + QByteArray::number(100 + page) + R"(},{"id":)" +
                                       QByteArray::number(200 + page) + "}]}",
                                   200, "application/json");
    });
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(true));
    // An exact count: no page past the last is requested, and none is requested twice.
    QCOMPARE(f.backend.requestsTo("business_prices/list").size(), pages);
    QCOMPARE(fractionsOf(o, "prices"), fractions);
}

// Besides its last page, a list ends where its pages show it: a page shorter
// than the size the back end serves, one that repeats the page before (a back
// end that ignores "page"), or the pages the total fills. A back end that
// serves fewer than asked for says so and is read to its end. Pages already
// in flight past the end are dropped; how many went out depends on the order
// the answers come in, never more than the eight read ahead of the page
// being waited for.
void TestDownloadService::listEndsWhereItsPagesSay_data() {
    QTest::addColumn<int>("served");   // listings on each page
    QTest::addColumn<bool>("repeats"); // every page is page 1 again
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("maxRequests");
    // One listing is fewer than the 100 asked for, so page 1 already ends the list, whatever the
    // last page of 1000 says.
    QTest::newRow("short page") << 1 << false << QByteArray(R"({"last_page":1000})") << 1 << 5;
    // Page 2 brings the same two listings as page 1 and ends the list. Nine requests are page 1
    // and the eight read ahead, pages 2 to 9.
    QTest::newRow("repeated page") << 2 << true << QByteArray(R"({"last_page":1000,"per_page":2})") << 2 << 9;
    // Two pages of two reach the total of 3, so the list ends after page 2. That page is stored
    // whole, which leaves four listings.
    QTest::newRow("total filled") << 2 << false << QByteArray(R"({"last_page":1000,"per_page":2,"total":3})") << 4 << 9;
    // Fifty is less than the 100 asked for, but "per_page" says so, so these are full pages: three
    // of them make 150 listings.
    QTest::newRow("fewer than asked, said") << 50 << false << QByteArray(R"({"last_page":3,"per_page":50})") << 150 << 3;
}

void TestDownloadService::listEndsWhereItsPagesSay() {
    QFETCH(int, served);
    QFETCH(bool, repeats);
    QFETCH(QByteArray, meta);
    QFETCH(int, stored);
    QFETCH(int, maxRequests);
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    f.backend.on("POST", "business_prices/list", [=](const RecordedRequest& r) {
        // A repeating back end builds page 1 whatever was asked, so its ids are the same each
        // time.
        const int page = repeats ? 1 : int(r.json.value("page", 1));
        QByteArray rows;
        // Ids run on from page to page: with two on a page, page 2 holds 3 and 4.
        for (int i = 0; i < served; ++i)
            rows += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number((page - 1) * served + i + 1) + "}";
        return CannedResponse::raw(R"({"data":[)" + rows + R"(],"meta":)" + meta + "}", 200, "application/json");
    });
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(true));
    // An upper bound and not an exact count, since the number of pages in flight when the end is
    // found depends on timing.
    QVERIFY(f.backend.requestsTo("business_prices/list").size() <= maxRequests);
    QCOMPARE(f.db().getBusinessPricesCount(kBusiness).value, int64_t(stored));
    // The phase still closes at 1.0, although the announced last page may be far beyond the pages
    // read.
    QCOMPARE(fractionsOf(o, "prices").last(), 1.0);
}

void TestDownloadService::failingPageFailsThePhase_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("server error") << 500 << QByteArray(R"({"message":"down"})");
    // A well-formed answer with a status other than 200 fails, even one from the success range.
    QTest::newRow("201") << 201 << QByteArray(R"({"data":[]})");
    // Status and list are both fine here; the answer's own "success":false is what fails it.
    QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"data":[{"id":9}]})");
    QTest::newRow("message that is no text") << 200 << QByteArray(R"({"message":{"a":1},"data":[{"id":9}]})");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>");
    // The rows from here on carry listing 9 in a body that breaks later or has the wrong shape.
    // The page has to fail as a whole, so 9 must not end up in the database.
    QTest::newRow("cut short") << 200 << QByteArray(R"({"data":[{"id":9},{"id":)");
    QTest::newRow("data not a list") << 200 << QByteArray(R"({"data":{"id":9}})");
    QTest::newRow("listing not an object") << 200 << QByteArray(R"({"data":[{"id":9},7]})");
    QTest::newRow("lone surrogate") << 200 << QByteArray(R"({"data":[{"id":9,"name":"\ud800"}]})");
    // JSON allows no leading zero in a number, so 01 makes the whole page invalid.
    QTest::newRow("bad number") << 200 << QByteArray(R"({"data":[{"id":9,"price":01}]})");
    // A complete answer followed by a second one is refused too: the body must end where its first
    // value ends.
    QTest::newRow("trailing text") << 200 << QByteArray(R"({"data":[{"id":9}]} {"data":[]})");
}

// Page 3 of 6 fails while others are in flight: the phase fails with its
// message, the later phases do not run, pages 1 and 2 are stored (page 2
// also when it comes after the failure), nothing after page 2.
void TestDownloadService::failingPageFailsThePhase() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    f.backend.on("POST", "business_prices/list", [status, body](const RecordedRequest& r) {
        const int page = int(r.json.value("page", 1));
        if (page == 3) return CannedResponse::raw(body, status, "application/json");
        // Six pages of two listings, so page 1 holds ids 1 and 2, and page 2 holds 3 and 4.
        CannedResponse c = CannedResponse::json(listingsPage(page, 2, 6));
        if (page == 2) c.delayMs = 150;  // comes after page 3's failure
        return c;
    });
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(false));
    QCOMPARE(o.errors, QStringList{"Failed to download products"});
    // Categories are the phase after the listings, so no request for them shows that the run
    // stopped.
    QVERIFY(f.backend.requestsTo("categories/get_my_categories").isEmpty());
    const auto stored = f.db().getBusinessPrices(kBusiness).value;
    std::set<int64_t> ids;
    for (const auto& l : stored) ids.insert(l.value("id", int64_t(0)));
    // Ids 3 and 4 prove that page 2 was stored although it came after the failure. Any higher id
    // would come from the failing page or from one behind it.
    QCOMPARE(ids, (std::set<int64_t>{1, 2, 3, 4}));
    QVERIFY(f.backend.requestsTo("business_prices/list").size() <= 6);
}

void TestDownloadService::storedTextReadsBackTheSameRecord_data() {
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<bool>("wantsBatches");  // batch-tracked, carrying no batches
    QTest::newRow("plain") << QByteArray(R"({"id":1,"price":1500.50,"product":{"name":"Rice","barcode":"6001"}})") << false;
    // Numbers as text and texts as numbers: both roads must turn barcodes such as 6002 and 6002.0
    // into the same stored text.
    QTest::newRow("numbers as text") << QByteArray(
        R"({"id":"2","price":"1500.50","quantity":"3","product":{"id":"77","barcode":6002,"alt_barcode":6002.0}})") << false;
    // A null barcode and a boolean one check what the columns hold for values that are neither
    // text nor number. The nested "name" and "id" must not be taken for the listing's own.
    QTest::newRow("nested product") << QByteArray(
        R"({"id":3,"product":{"name":"Tea","category":{"id":4,"parent":{"id":1,"name":"Drinks"}},)"
        R"("photos":[{"url":"https://x/a.png"}],"barcode":null,"alt_barcode":true},"currency":{"code":"UGX"}})") << false;
    QTest::newRow("bundle") << QByteArray(
        R"({"id":4,"is_bundle":1,"bundle_items":[{"business_price_id":1,"quantity":2},)"
        R"({"business_price_id":"3","quantity":"1.5"}],"product":{"name":"Combo","barcode":"C-1"}})") << false;
    // This row and the next three vary the incoming business_id: another business, text, the right
    // number and an object. The stored record has to name this business in each case.
    QTest::newRow("other business") << QByteArray(R"({"id":5,"business_id":99,"product":{"barcode":"X"}})") << false;
    QTest::newRow("business as text") << QByteArray(R"({"business_id":"7","id":6})") << false;
    QTest::newRow("business already ours") << QByteArray(R"({"id":7,"business_id":7})") << false;
    QTest::newRow("business as object") << QByteArray(R"({"id":8,"business_id":{"id":7}})") << false;
    QTest::newRow("escapes") << QByteArray(
        R"({"id":9,"product":{"name":"Caf\u00e9 \"Grand\" \/ 50\u20ac \ud83d\ude00","barcode":"A\\B\u0031"}})") << false;
    // The last literal is split before the 1 because a hex escape in C++ takes every hex digit
    // that follows; unsplit, the 1 would become part of the escape.
    QTest::newRow("raw UTF-8 and spaces") << QByteArray("{ \"id\" : 10 ,\n \"product\" : { \"name\" : \"Ma\xc3\xafs\" ,"
                                                        " \"barcode\" : \"\xc3\xa9" "1\" } }") << false;
    QTest::newRow("no id, no product") << QByteArray(R"({"name":"loose"})") << false;
    QTest::newRow("empty object") << QByteArray("{}") << false;
    QTest::newRow("product not an object") << QByteArray(R"({"id":11,"product":"Soap"})") << false;
    // Too large for a 64-bit integer, so this checks that both roads settle on the same id.
    QTest::newRow("id beyond 64 bits") << QByteArray(R"({"id":123456789012345678901234567890})") << false;
    QTest::newRow("negative and real id") << QByteArray(R"({"id":-12.7,"product":{"barcode":-5}})") << false;
    // The last of two equal keys wins in the decoded record: the id is 13 and the empty product
    // leaves no barcode. The fast road must not keep what it read from the first.
    QTest::newRow("repeated keys") << QByteArray(R"({"id":1,"id":13,"product":{"barcode":"a"},"product":{}})") << false;
    // These bytes are not valid UTF-8. The decoded road replaces them on its way through QString,
    // and the fast road has to arrive at the same text.
    QTest::newRow("invalid UTF-8") << QByteArray("{\"id\":14,\"product\":{\"name\":\"bad \xff\xfe\",\"barcode\":\"\xc3\"}}") << false;
    // Batch tracking as the listing itself says it, read where the page is.
    QTest::newRow("batch-tracked") << QByteArray(R"({"id":15,"use_batch_tracking":true})") << true;
    // Text counts as tracked whatever its case, and the number 1 in the next row does too.
    QTest::newRow("batch-tracked as text") << QByteArray(R"({"id":16,"use_batch_tracking":"TRUE"})") << true;
    QTest::newRow("batch-tracked as 1") << QByteArray(R"({"id":17,"use_batch_tracking":1})") << true;
    QTest::newRow("batch tracking false") << QByteArray(R"({"id":18,"use_batch_tracking":false})") << false;
    QTest::newRow("batch tracking null") << QByteArray(R"({"id":19,"use_batch_tracking":null})") << false;
    // An object is no yes, even with a true inside it.
    QTest::newRow("batch tracking an object") << QByteArray(R"({"id":20,"use_batch_tracking":{"on":true}})") << false;
    // The flag has to stand on the listing itself; one inside its product does not count.
    QTest::newRow("batch tracking only in the product")
        << QByteArray(R"({"id":21,"product":{"use_batch_tracking":true}})") << false;
    // The last value wins here too, so the listing is not tracked.
    QTest::newRow("batch tracking repeated, last false")
        << QByteArray(R"({"id":22,"use_batch_tracking":true,"use_batch_tracking":false})") << false;
    QTest::newRow("batch tracking escaped") << QByteArray(R"({"id":23,"use\u005fbatch_tracking":true})") << true;
    // Batches that came along leave nothing to ask for; in the next row they are null, which
    // counts as not having come.
    QTest::newRow("batch-tracked with its batches")
        << QByteArray(R"({"id":24,"use_batch_tracking":true,"inventory_batches":[{"id":1}]})") << false;
    QTest::newRow("batch-tracked, batches null")
        << QByteArray(R"({"id":25,"use_batch_tracking":true,"inventory_batches":null})") << true;
}

// The listing's stored text and columns from the page's own bytes are those
// of the decoded road: the record reads back the same, the barcodes match.
void TestDownloadService::storedTextReadsBackTheSameRecord() {
    QFETCH(QByteArray, listing);
    QFETCH(bool, wantsBatches);
    const QByteArray page = R"({"data":[)" + listing + R"(],"meta":{"last_page":1}})";
    // The overload for bytes takes the fast road; the one below gets a decoded Json and serves as
    // the reference.
    const app::ListingPage fast = app::readListingPage(page, kBusiness, 1);
    // Going through QString replaces invalid UTF-8 before parsing, which the parser would
    // otherwise reject in that row.
    const app::ListingPage decoded =
        app::readListingPage(Json::parse(QString::fromUtf8(page).toStdString()), kBusiness, 1);
    QCOMPARE(fast.listings.size(), size_t(1));
    QCOMPARE(decoded.listings.size(), size_t(1));
    const auto& a = fast.listings.front();
    const auto& b = decoded.listings.front();
    // Compared after parsing, because the two texts may differ in spacing, key order or escapes
    // and still be the same record.
    QCOMPARE(Json::parse(a.text), Json::parse(b.text));
    QCOMPARE(Json::parse(a.text).value("business_id", Json()), Json(kBusiness));
    QCOMPARE(a.id, b.id);
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.barcode, b.barcode);
    QCOMPARE(a.altBarcode, b.altBarcode);
    // One flag for each listing, in the same order as the listings.
    QCOMPARE(fast.wantsBatches, std::vector<bool>{wantsBatches});
    QCOMPARE(decoded.wantsBatches, std::vector<bool>{wantsBatches});
    QCOMPARE(fast.lastPage, 1);

    // Through the download into the database and back.
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    f.backend.on("POST", "business_prices/list", CannedResponse::raw(page, 200, "application/json"));
    DownloadService service;
    // serveBusiness sets no batch route, so rows that want batches also show that the listing is
    // stored unchanged when none arrive.
    QCOMPARE(download(service).ok, std::optional<bool>(true));
    const auto stored = f.db().getBusinessPrices(kBusiness);
    QVERIFY(stored.ok());
    QCOMPARE(stored.value.size(), size_t(1));
    QCOMPARE(stored.value.front(), Json::parse(b.text));
    // Rows without a barcode end here. For the others, the lookup checks that the column got the
    // same text as the reader produced.
    if (b.barcode) {
        const auto byCode = f.db().getBusinessPriceByBarcode(kBusiness, QString::fromStdString(*b.barcode));
        QVERIFY(byCode.ok() && byCode.value);
        QCOMPARE(*byCode.value, Json::parse(b.text));
    }
}

void TestDownloadService::pagesTheFastReaderLeavesToTheGeneralOne_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("error");  // empty: the page is read
    // Six hundred nested arrays are valid JSON but past the depth that is accepted, so the page
    // must end in this error.
    QTest::newRow("nested too deeply")
        << QByteArray(R"({"data":[{"id":1,"x":)" + QByteArray(600, '[') + QByteArray(600, ']') + "}]}")
        << "answer nested too deeply";
    QTest::newRow("list at the top") << QByteArray(R"([{"id":1}])") << QString();
    // The last "data" wins, as with any repeated key, so the page has two listings and not one or
    // three.
    QTest::newRow("two data lists") << QByteArray(R"({"data":[{"id":1}],"data":[{"id":2},{"id":3}]})") << QString();
    // A body of nothing but blanks is read as an answer without content and is no error.
    QTest::newRow("empty body") << QByteArray("  \n") << QString();
    QTest::newRow("null data") << QByteArray(R"({"data":null,"meta":{"last_page":4}})") << QString();
}

// Whatever the fast reader leaves is read by the general one with the same
// outcome as an answer decoded on its way in.
void TestDownloadService::pagesTheFastReaderLeavesToTheGeneralOne() {
    QFETCH(QByteArray, page);
    QFETCH(QString, error);
    // Both ways out are checked: a row that names an error fails if the page is read, and a row
    // without one fails if the reader throws, because the message then differs from the empty
    // text.
    try {
        const app::ListingPage read = app::readListingPage(page, kBusiness, 1);
        QVERIFY2(error.isEmpty(), "the page was read");
        // Json::parse throws on a blank body, so a null value stands in for it here.
        const Json decoded = page.trimmed().isEmpty() ? Json() : Json::parse(page.toStdString());
        const app::ListingPage expected = app::readListingPage(decoded, kBusiness, 1);
        QCOMPARE(read.lastPage, expected.lastPage);
        QCOMPARE(read.listings.size(), expected.listings.size());
        for (size_t i = 0; i < read.listings.size(); ++i)
            QCOMPARE(Json::parse(read.listings[i].text), Json::parse(expected.listings[i].text));
        QCOMPARE(read.wantsBatches, expected.wantsBatches);
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

// The listings go into one long write; a sale stored meanwhile commits it
// and is on disk at once, seen by another connection before the phase ends.
void TestDownloadService::aSaleDuringTheListingsIsCommittedAtOnce() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    f.backend.on("POST", "business_prices/list", [](const RecordedRequest& r) {
        const int page = int(r.json.value("page", 1));
        CannedResponse c = CannedResponse::json(listingsPage(page, 2, 3));
        // Keeps the phase, and with it the long write, open while the test looks at the file.
        if (page == 3) c.delayMs = 400;
        return c;
    });
    DownloadService service;
    std::optional<bool> ok;
    bool pageTwoWritten = false;
    // Uses its own callbacks instead of download(), which returns at the end of the run, while
    // this test has to step in halfway.
    service.onProgress = [&](const QString& phase, double fraction, const QString&) {
        // Two thirds means that pages 1 and 2 of 3 are written, which gives the four listings
        // counted below.
        if (phase == "prices" && qFuzzyCompare(fraction, 2.0 / 3)) pageTwoWritten = true;
    };
    service.downloadAllDataForBusiness(kBusiness, kMember, [&](bool result) { ok = result; });
    QVERIFY(testsupport::waitUntil([&] { return pageTwoWritten; }));

    sqlite3* other = nullptr;
    // A separate connection sees committed data alone; the service's own connection would see its
    // open write as well.
    QCOMPARE(sqlite3_open_v2(f.db().path().toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Gives -1 when the query fails, so an error never passes for an empty table. Finalizing the
    // statement ends its read, so the next call sees what was committed since.
    auto countOf = [other](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, sql, -1, &st, nullptr);
        const int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    };
    // Not yet committed: the long write is open.
    QCOMPARE(countOf("SELECT COUNT(*) FROM business_prices"), int64_t(0));
    // Stored through the same database helper as the listings, whose open write has to be
    // committed along with the order.
    QVERIFY(f.db().insertPendingOrder(kBusiness, "N1", {{"grand_total", 100}}, nullptr, nullptr, nullptr, false, 5).ok());
    QCOMPARE(countOf("SELECT COUNT(*) FROM pending_orders"), int64_t(1));
    // The two pages written so far became visible together with the order, before page 3 arrived.
    QCOMPARE(countOf("SELECT COUNT(*) FROM business_prices"), int64_t(4));

    QVERIFY(testsupport::waitUntil([&] { return ok.has_value(); }));
    QCOMPARE(ok, std::optional<bool>(true));
    // The download went on after the early commit and stored the rest.
    QCOMPARE(countOf("SELECT COUNT(*) FROM business_prices"), int64_t(6));
    sqlite3_close_v2(other);
}


// The screen that ran a download goes while its pages are on the network or
// being read: nothing is told, the long write ends with what was stored, and
// the next download stores the whole catalogue.
void TestDownloadService::aDownloadDroppedMidwayEndsItsLongWrite() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // The pointer turns null when the service is deleted, which both the handler and the wait
    // below rely on.
    QPointer<DownloadService> service = new DownloadService;
    f.backend.on("POST", "business_prices/list", [&service](const RecordedRequest& r) {
        const int page = int(r.json.value("page", 1));
        // deleteLater leaves the deletion to the event loop, so this request is still answered
        // first. The check covers a request handled after the service is gone.
        if (page == 3 && service) service->deleteLater();
        return CannedResponse::json(listingsPage(page, 2, 3));
    });
    std::optional<bool> ok;
    service->downloadAllDataForBusiness(kBusiness, kMember, [&](bool result) { ok = result; });
    // The run never finishes, so the test waits for the deletion and not for a result.
    QVERIFY(testsupport::waitUntil([&] { return !service; }));
    // The pages read on the pool come back to a service that is gone.
    QThreadPool::globalInstance()->waitForDone();
    // Page readings that ended on the pool may have posted their results to this thread;
    // delivering them now shows that they do not call back into the deleted service.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!ok.has_value());

    // Its answers still on their way end it as they come.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open_v2(f.db().path().toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto committed = [other] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, "SELECT COUNT(*) FROM business_prices", -1, &st, nullptr);
        const int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    };
    // At least one page of two listings becomes visible to the other connection, which happens
    // once the long write is committed. How many pages got in depends on timing.
    QVERIFY(testsupport::waitUntil([&] { return committed() >= 2; }));
    // Both connections count the same rows, so nothing is left in an open write.
    QCOMPARE(committed(), f.db().getBusinessPricesCount(kBusiness).value);
    sqlite3_close_v2(other);

    // Also replaces the handler that deletes the service, so the second download can run to its
    // end.
    serveBusiness(f.backend);
    DownloadService again;
    QCOMPARE(download(again).ok, std::optional<bool>(true));
    QCOMPARE(f.db().getBusinessPricesCount(kBusiness).value, int64_t(6));
}

namespace {
// What this process has written so far, files and sockets alike.
qint64 bytesWritten() {
    // Linux keeps this count for each process. Where the file cannot be read the result is -1, and
    // the test that uses it fails at its first check.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}
}  // namespace

// Every page is a savepoint inside the one long write, and a savepoint keeps
// the pages it changes as they were: kept on disk, that journal outweighed
// the rows several times over. Ten thousand listings with scattered
// barcodes, so each page touches index pages all over the file.
void TestDownloadService::aLongDownloadWritesItsRowsNotTheirJournals() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // Shared because the back end keeps a copy of the handler, while the test reads the sum after
    // the download.
    auto served = std::make_shared<qint64>(0);
    f.backend.on("POST", "business_prices/list", [served](const RecordedRequest& r) {
        const int page = int(r.json.value("page", 1));
        Json answer = listingsPage(page, 100, 100);
        for (Json& l : answer["data"]) {
            const uint32_t id = uint32_t(l["id"].get<int>());
            // Multiplying in 32 bits wraps around and scatters neighbouring ids: listing 1 gets
            // B427799 and listing 2 gets B901187. Barcodes in rising order would touch just the
            // end of the index and hide the cost measured here.
            l["product"]["barcode"] = "B" + std::to_string((id * 2654435761u) % 1000003u);
            // Gives the rows some weight, so that the comparison is about them and not about fixed
            // costs.
            l["product"]["description"] = std::string(300, 'd');
        }
        CannedResponse c = CannedResponse::json(answer);
        *served += c.body.size();
        return c;
    });
    const qint64 before = bytesWritten();
    QVERIFY(before >= 0);
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(true));
    QCOMPARE(f.db().getBusinessPricesCount(kBusiness).value, int64_t(10000));
    // The fake back end sends its answers from this same process, so their bytes are in the
    // counter and have to be taken out.
    const qint64 written = bytesWritten() - before - *served;
    // Rows may still sit in the write-ahead log and not yet in the main file, so both sizes count
    // as stored.
    const qint64 stored = QFileInfo(f.db().path()).size() + QFileInfo(f.db().path() + "-wal").size();
    // Some rewriting is normal, since pages go to the log and then to the file; the factor of four
    // leaves room for that but not for journals kept on disk.
    QVERIFY2(written < 4 * stored, qPrintable(QStringLiteral("%1 bytes written for %2 stored").arg(written).arg(stored)));
}

// A hundred thousand listings into a fresh file and then again into the
// same one, as a till refreshes its catalogue: every page is a savepoint
// inside one long write, and the full-text index merges its segments
// inside them, so a page now and then rewrites much of the index. Pages
// are served ready-made and the listings are small, to keep the test to
// the writes.
void TestDownloadService::aLargeCatalogueDownloadsAndDownloadsAgain() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // A thousand pages of a hundred listings.
    constexpr int kListings = 100000, kPerPage = 100, kLastPage = kListings / kPerPage;
    // The same scattering as in the test before, kept as a function because the searches below
    // have to compute the barcode of a given listing again.
    auto barcodeOf = [](int id) { return "B" + std::to_string((uint32_t(id) * 2654435761u) % 1000003u); };
    auto pages = std::make_shared<std::vector<QByteArray>>();
    for (int page = 1; page <= kLastPage; ++page) {
        std::string body = "{\"data\":[";
        for (int id = (page - 1) * kPerPage + 1; id <= page * kPerPage; ++id) {
            // Puts a comma before every listing but the first of its page, whose id leaves 1 when
            // divided by 100: 1, 101, 201 and so on.
            if (id % kPerPage != 1) body += ',';
            body += "{\"id\":" + std::to_string(id) + ",\"price\":" + std::to_string(1000 + id) +
                    ",\"product\":{\"name\":\"Item " + std::to_string(id) + "\",\"barcode\":\"" + barcodeOf(id) + "\"}}";
        }
        body += "],\"meta\":{\"last_page\":" + std::to_string(kLastPage) + ",\"per_page\":" + std::to_string(kPerPage) + "}}";
        pages->push_back(QByteArray::fromStdString(body));
    }
    f.backend.on("POST", "business_prices/list", [pages](const RecordedRequest& r) {
        // Keeps the index inside the list whatever page is asked for.
        const int page = std::clamp(int(r.json.value("page", 1)), 1, int(pages->size()));
        return CannedResponse::raw(pages->at(size_t(page - 1)), 200, "application/json");
    });
    app::DatabaseHelper& db = f.db();
    // Both rounds use the same database, so the second one meets every row of the first. The
    // service is new each time.
    for (const char* round : {"first download", "refresh"}) {
        DownloadService service;
        Outcome out;
        service.onError = [&](const QString& message) { out.errors << message; };
        service.downloadAllDataForBusiness(kBusiness, kMember, [&](bool ok) { out.ok = ok; });
        // Allows four times the usual wait, which is why this test does not go through download().
        QVERIFY2(testsupport::waitUntil([&] { return out.ok.has_value(); }, 4 * testsupport::kStateDeadlineMs), round);
        QVERIFY2(out.ok == std::optional<bool>(true), qPrintable(QStringLiteral("%1: %2").arg(round, out.errors.join(", "))));
        // The same number after both rounds: the refresh updates rows and adds none.
        QCOMPARE(db.getBusinessPricesCount(kBusiness).value, int64_t(kListings));
        // Every listing found by its name and by its barcode, the index
        // agreeing with the stored keys, in one segment.
        const auto all = db.searchBusinessPrices(kBusiness, QStringLiteral("item "));
        QVERIFY(all.ok());
        QCOMPARE(all.value.size(), size_t(kListings));
        // The first and the last listing and two in between, looked up in lower case although the
        // barcodes are stored with a capital B.
        for (int id : {1, 4321, 77777, kListings}) {
            const auto byCode = db.searchBusinessPrices(kBusiness, QString::fromStdString(barcodeOf(id)).toLower());
            QVERIFY(byCode.ok());
            // Looks for the listing among the hits instead of expecting one hit, since a search
            // may match other listings too.
            QVERIFY2(std::any_of(byCode.value.begin(), byCode.value.end(), [id](const auto& h) { return h.id == id; }), round);
        }
        sqlite3* handle = db.database().value;
        // This insert is a command to the FTS5 table and stores no row. With rank 1 it also
        // compares the index with the content it was built from, and it returns an error where
        // they differ.
        QCOMPARE(sqlite3_exec(handle,
                              "INSERT INTO business_price_search (business_price_search, rank) VALUES ('integrity-check', 1)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Holds after each round, so the refresh must not leave extra segments behind that would
        // slow down searches.
        QCOMPARE(dbtest::searchIndexSegments(handle), 1);
    }
}

// The file may not grow during the refresh: the long write fails, and
// every listing of the earlier download is still there and found, the
// failure said.
void TestDownloadService::aRefreshThatRunsOutOfRoomKeepsTheCatalogue() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // Raised before the refresh so that every row differs from its stored copy. Unchanged rows are
    // left alone, and a refresh of those might need no new room.
    auto price = std::make_shared<int>(1000);
    f.backend.on("POST", "business_prices/list", [price](const RecordedRequest& r) {
        // Thirty pages of a hundred make the 3000 listings counted at the end.
        Json answer = listingsPage(int(r.json.value("page", 1)), 100, 30);
        for (Json& l : answer["data"]) l["price"] = *price;
        return CannedResponse::json(answer);
    });
    DownloadService service;
    QCOMPARE(download(service).ok, std::optional<bool>(true));
    sqlite3* handle = f.db().database().value;
    // SQLite does not set this limit below the present size of the file, so asking for 1 freezes
    // the file as it is.
    QCOMPARE(sqlite3_exec(handle, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    *price = 2000;
    // Collects the log lines during the refresh, because the cause of the failure is told there
    // and not in the message for the user.
    testsupport::LoggedLines logged(testsupport::LoggedLines::Echo::quiet);
    const Outcome o = download(service);
    logged.stop();
    const QStringList& lines = logged.lines();
    // Lifts the limit again before the checks, which use the same connection.
    sqlite3_exec(handle, "PRAGMA max_page_count = 4294967294", nullptr, nullptr, nullptr);
    QCOMPARE(o.ok, std::optional<bool>(false));
    QCOMPARE(o.errors, QStringList{"Failed to download products"});
    // The cause is logged once, not again for every page that was still on its way.
    QVERIFY2(lines.filter("Error downloading business prices: database or disk is full").size() == 1, qPrintable(lines.join('\n')));
    // SQLite may roll back the transaction itself when the disk is full. Ending the write once
    // more would then log this message.
    QVERIFY2(lines.filter("no transaction is active").isEmpty(), qPrintable(lines.join('\n')));
    QCOMPARE(f.db().getBusinessPricesCount(kBusiness).value, int64_t(3000));
    // Searching goes through the full-text index, so this shows that the index was rolled back
    // together with the rows.
    QCOMPARE(f.db().searchBusinessPrices(kBusiness, QStringLiteral("item ")).value.size(), size_t(3000));
    QCOMPARE(sqlite3_exec(handle,
                          "INSERT INTO business_price_search (business_price_search, rank) VALUES ('integrity-check', 1)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
}

// A refresh that finds most listings as it stored them leaves those rows
// alone: only the changed ones are written again (with their new keys in
// the index), while the business's latest write is still this refresh.
void TestDownloadService::aRefreshWritesOnlyTheListingsThatChanged() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // On pages 1, 13 and 30 of the thirty, so most pages come back without any change.
    const std::set<int> renamed{7, 1234, 2999};
    auto refreshed = std::make_shared<bool>(false);
    f.backend.on("POST", "business_prices/list", [renamed, refreshed](const RecordedRequest& r) {
        Json answer = listingsPage(int(r.json.value("page", 1)), 100, 30);
        if (*refreshed)
            for (Json& l : answer["data"])
                if (renamed.count(l["id"].get<int>())) l["product"]["name"] = "Renamed " + l["id"].dump();
        return CannedResponse::json(answer);
    });
    DownloadService service;
    QCOMPARE(download(service).ok, std::optional<bool>(true));
    const QString first = f.database.clock.toString(Qt::ISODateWithMs);
    // Moves the fixture's clock between the runs, so that the stamp on a row tells which of them
    // wrote it last.
    f.database.tick(60000);
    const QString second = f.database.clock.toString(Qt::ISODateWithMs);
    *refreshed = true;
    QCOMPARE(download(service).ok, std::optional<bool>(true));

    sqlite3* handle = f.db().database().value;
    auto countOf = [handle](const std::string& sql) { return dbtest::scalar(handle, sql).toLongLong(); };
    // Counts the rows that carry a given stamp. Of 3000 listings, 3 are renamed and each of the 30
    // pages may restamp one more, so at least 2967 must still bear the first one.
    auto stampedAt = [&](const QString& stamp) {
        return countOf("SELECT COUNT(*) FROM business_prices WHERE last_synced_at = '" + stamp.toStdString() + "'");
    };
    // Each page notes the refresh's time on one row it found unchanged.
    QVERIFY2(stampedAt(first) >= 3000 - 3 - 30, qPrintable(QString::number(stampedAt(first))));
    // The three renamed rows have to carry the second stamp, which shows that they were written by
    // the refresh.
    for (int id : renamed)
        QCOMPARE(countOf("SELECT COUNT(*) FROM business_prices WHERE id = " + std::to_string(id) +
                         " AND last_synced_at = '" + second.toStdString() + "'"),
                 1LL);
    // The restamped row on each page is what keeps this time current, even for a refresh that
    // finds nothing changed.
    QCOMPARE(f.db().getLastBusinessPricesSyncTime(kBusiness).value, std::optional<QDateTime>(f.database.clock));
    QCOMPARE(f.db().getBusinessPricesCount(kBusiness).value, int64_t(3000));
    QCOMPARE(f.db().searchBusinessPrices(kBusiness, QStringLiteral("renamed ")).value.size(), renamed.size());
    // The renamed listings must no longer be found under their old names, which leaves 2997. A
    // stale index entry would make this number too high.
    QCOMPARE(f.db().searchBusinessPrices(kBusiness, QStringLiteral("item ")).value.size(), size_t(3000 - renamed.size()));
    QCOMPARE(dbtest::execRaw(handle, "INSERT INTO business_price_search (business_price_search, rank) "
                                     "VALUES ('integrity-check', 1)"),
             QString());
    // A few changed rows must not leave a second segment behind either.
    QCOMPARE(dbtest::searchIndexSegments(handle), 1);
}

TAVU_TEST_GUILESS_MAIN(TestDownloadService)
}  // namespace test_download_service

#include "test_download_service.moc"
