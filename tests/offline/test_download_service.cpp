#include "offline/download/download_service.h"
#include "offline_test_util.h"

namespace test_download_service {

using app::DownloadService;
using namespace offlinetest;

namespace {

constexpr int64_t kBusiness = 7;
constexpr int64_t kMember = 41;

struct Report {
    QString phase;
    double fraction;
    QString message;
};

// Serves a business: three pages of listings and small answers elsewhere.
void serveBusiness(testsupport::FakeBackend& backend) {
    backend.on("POST", "business_prices/list", [](const RecordedRequest& r) {
        return CannedResponse::json(listingsPage(int(r.json.value("page", 1)), 2, "3"));
    });
    backend.on("POST", "categories/get_my_categories",
               CannedResponse::json(Json::array({{{"id", 3}, {"name", "Drinks"}, {"business_prices", {{{"id", 1}}, {{"id", "2"}}}}},
                                                 {{"name", "no id"}},
                                                 {{"id", "4"}, {"name", "Food"}}})));
    backend.on("POST", "payment_methods/list", CannedResponse::json(Json::array({{{"id", 1}, {"slug", "cash"}}})));
    backend.on("POST", "held_receipts/list",
               CannedResponse::json({{"data", {{{"id", 90}, {"grand_total", 5}}, {{"id", "91"}, {"grand_total", 6}}}},
                                     {"meta", {{"last_page", 1}}}}));
    backend.on("POST", "business_users/list",
               CannedResponse::json({{"data", {{{"id", 300}, {"name", "Ann"}}, {{"name", "no id"}}, {{"id", kMember}, {"name", "Me"}}}}}));
}

struct Outcome {
    std::optional<bool> ok;
    QList<Report> reports;
    QStringList errors;
};

// Runs one download; `onReport` may act on each report (e.g. cancel).
Outcome download(DownloadService& service, const std::function<void(const Report&)>& onReport = {}) {
    Outcome out;
    service.onProgress = [&](const QString& phase, double fraction, const QString& message) {
        out.reports.append({phase, fraction, message});
        if (onReport) onReport(out.reports.back());
    };
    service.onError = [&](const QString& message) { out.errors << message; };
    service.downloadAllDataForBusiness(kBusiness, kMember, [&](bool ok) { out.ok = ok; });
    testsupport::waitUntil([&] { return out.ok.has_value(); }, 10000);
    return out;
}

QList<double> fractionsOf(const Outcome& o, const QString& phase) {
    QList<double> out;
    for (const auto& r : o.reports)
        if (r.phase == phase) out << r.fraction;
    return out;
}

}  // namespace

class TestDownloadService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threePagesOfListingsAndEveryPhase();
    void cancelAfterTheFirstPage();
    void failingRefreshKeepsTheCachedCategories();
    void secondDownloadKeepsOneCopyOfEachHeldReceipt();
};

void TestDownloadService::threePagesOfListingsAndEveryPhase() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    const Json mine = {{"id", kMember}, {"name", "Me"}, {"business", {{"id", kBusiness}}}};
    QVERIFY(f.db().insertOrUpdateBusinessUser(kMember, kBusiness, mine).ok());
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(true));
    QVERIFY(o.errors.isEmpty());

    const auto pages = f.backend.requestsTo("business_prices/list");
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pages[i].json, Json({{"business_id", kBusiness}, {"per_page", 100}, {"page", i + 1}}));
    QCOMPARE(fractionsOf(o, "prices"), (QList<double>{0.0, 1.0 / 3, 2.0 / 3, 1.0}));
    QCOMPARE(o.reports[3].message, QStringLiteral("Downloaded 6 products (page 3 of 3)..."));

    const auto listings = f.db().getBusinessPrices(kBusiness);
    QVERIFY(listings.ok());
    QCOMPARE(listings.value.size(), size_t(6));
    QCOMPARE(listings.value.front().value("business_id", 0), kBusiness);

    // Categories: stored without their listing list; the one without an id
    // is skipped but still counts in the positions.
    QCOMPARE(f.backend.requestsTo("categories/get_my_categories").front().json, Json({{"business_id", kBusiness}}));
    const auto categories = f.db().getCatalogs(kBusiness);
    QCOMPARE(categories.value.size(), size_t(2));
    for (const auto& c : categories.value) QVERIFY(!c.contains("business_prices"));
    QCOMPARE(f.db().getBusinessPricesForCategory(3).value.size(), size_t(2));
    QCOMPARE(fractionsOf(o, "catalogs"), (QList<double>{0.0, 1.0 / 3, 1.0, 1.0}));

    QVERIFY(f.backend.requestsTo("payment_methods/list").front().json.is_null());
    QCOMPARE(f.db().getPaymentMethods().value.size(), size_t(1));
    QCOMPARE(f.backend.requestsTo("held_receipts/list").front().json,
             Json({{"business_id", kBusiness}, {"business_user_id", kMember}, {"page", 1}, {"per_page", 20}}));
    QCOMPARE(f.db().getHeldReceipts(kBusiness, kMember).value.size(), size_t(2));
    QCOMPARE(f.backend.requestsTo("business_users/list").front().json,
             Json({{"business_id", kBusiness}, {"page", 1}, {"per_page", 100}}));
    // Ann is stored; this user's own membership keeps the record with its business.
    const auto members = f.db().getBusinessUsers(kBusiness).value;
    QCOMPARE(members.size(), size_t(2));
    QVERIFY(std::find(members.begin(), members.end(), mine) != members.end());
    QCOMPARE(o.reports[o.reports.size() - 2].message, QStringLiteral("Downloaded 2 customers"));
    QCOMPARE(o.reports.back().phase, QStringLiteral("complete"));
    QCOMPARE(o.reports.back().message, QStringLiteral("Download complete!"));
}

void TestDownloadService::cancelAfterTheFirstPage() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    DownloadService service;
    const Outcome o = download(service, [&](const Report& r) {
        if (r.phase == "prices" && r.fraction > 0) service.cancel();
    });
    QCOMPARE(o.ok, std::optional<bool>(false));
    QVERIFY(o.errors.isEmpty());
    QTest::qWait(50);
    QCOMPARE(f.backend.requests().size(), 1);  // no further page, no later phase
    QCOMPARE(f.db().getBusinessPricesCount(kBusiness).value, int64_t(2));
}

void TestDownloadService::failingRefreshKeepsTheCachedCategories() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    QVERIFY(f.db().insertOrUpdateCatalog(3, kBusiness, {{"id", 3}, {"name", "Old"}, {"business_id", kBusiness}}).ok());
    QVERIFY(f.db().insertCatalogueBusinessPricesBatch(3, {1}).ok());
    QVERIFY(f.db().insertPaymentMethodsBatch({{{"id", 9}, {"slug", "momo"}}}).ok());

    f.backend.on("POST", "categories/get_my_categories", CannedResponse::json({{"message", "down"}}, 500));
    DownloadService service;
    const Outcome o = download(service);
    QCOMPARE(o.ok, std::optional<bool>(false));
    QCOMPARE(o.errors, QStringList{"Failed to download catalogs"});
    const auto categories = f.db().getCatalogs(kBusiness);
    QCOMPARE(categories.value.size(), size_t(1));
    QCOMPARE(categories.value.front().value("name", ""), std::string("Old"));
    QCOMPARE(f.db().getBusinessPricesForCategory(3).value.size(), size_t(1));

    // A category answer that breaks halfway is not half written either.
    f.backend.on("POST", "categories/get_my_categories",
                 CannedResponse::json(Json::array({{{"id", 5}, {"name", "New"}}, "not a category"})));
    const Outcome broken = download(service);
    QCOMPARE(broken.errors, QStringList{"Failed to download catalogs"});
    QCOMPARE(f.db().getCatalogs(kBusiness).value.size(), size_t(1));

    // The payment methods survive a failed request too.
    f.backend.on("POST", "categories/get_my_categories", CannedResponse::json(Json::array()));
    f.backend.on("POST", "payment_methods/list", CannedResponse::json({{"message", "down"}}, 503));
    const Outcome methods = download(service);
    QCOMPARE(methods.errors, QStringList{"Failed to download payment methods"});
    QCOMPARE(f.db().getPaymentMethods().value.size(), size_t(1));
}

void TestDownloadService::secondDownloadKeepsOneCopyOfEachHeldReceipt() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // Parked here and not uploaded yet: a download never touches it.
    QVERIFY(f.db().insertHeldReceipt(kBusiness, kMember, false, {{"grand_total", 1}}, std::nullopt).ok());
    DownloadService service;
    QCOMPARE(download(service).ok, std::optional<bool>(true));
    QCOMPARE(download(service).ok, std::optional<bool>(true));
    const auto receipts = f.db().getHeldReceipts(kBusiness, kMember);
    QCOMPARE(receipts.value.size(), size_t(3));
    int unsynced = 0;
    for (const auto& r : receipts.value) unsynced += r.value("is_synced", true) ? 0 : 1;
    QCOMPARE(unsynced, 1);
}

TAVU_TEST_GUILESS_MAIN(TestDownloadService)
}  // namespace test_download_service

#include "test_download_service.moc"
