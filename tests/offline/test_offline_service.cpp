/*
 * Tests OfflineService: how it judges and records wallet payments, what it caches about a user's
 * businesses, when it syncs, and what survives a cancel or a clear. Free functions build JSON in
 * the shape of back end replies, and member() turns it into BusinessUser objects. Tests that need
 * storage or a back end hold a Fixture and check its ok flag first. Several of them seed rows
 * through f.db() and read them back through the service, or the reverse, so both have to work on
 * the same database. A ConnectivityService goes into the service's constructor, so it is declared
 * first and destroyed last.
 */
#include "business/business.h"
#include "business_price/business_price.h"
#include "categories/category.h"
#include "currency/currency_model.h"
#include "dashboard/models/menu_model.h"
#include "modules/registry/module_registry.h"
#include "users/user_role.h"
#include "business_user/business_user.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "offline/connectivity_service.h"
#include "offline/offline_service.h"
#include "offline_test_util.h"
#include "support/fake_channels.h"
#include "support/qtest_kit.h"

#include <QElapsedTimer>

namespace test_offline_service {

using app::BusinessUser;
using app::ConnectivityService;
using app::OfflineService;
using namespace offlinetest;
using testsupport::waitUntil;

namespace {

// JSON that does not parse gives a default BusinessUser, so a mistake in test data shows up as a
// failed comparison further on, not at this point.
BusinessUser member(const Json& json) {
    auto m = BusinessUser::fromJson(json);
    return m ? *m : BusinessUser{};
}

// A null wallet leaves the key out altogether, so tests passing nullptr cover a customer with no
// wallet entry, not one whose wallet is JSON null.
Json customer(int id, const std::string& name, const Json& wallet) {
    Json j = {{"id", id}, {"name", name}};
    if (!wallet.is_null()) j["wallet"] = wallet;
    return j;
}

// The user id and business id are each written twice, flat and inside the nested object, and have
// to agree. The first id is that of the membership row itself, which is what the tests compare.
Json membership(int id, int userId, int businessId, bool offlineMode) {
    return {{"id", id},
            {"business_id", businessId},
            {"user_id", userId},
            {"name", "Me"},
            {"user", {{"id", userId}, {"name", "Me"}}},
            {"role", {{"id", 1}, {"name", "Sales"}, {"slug", "sales"}}},
            {"business", {{"id", businessId}, {"name", "Shop " + std::to_string(businessId)},
                          {"enable_offline_mode", offlineMode}}}};
}

// A connectivity plug-in whose first report is `kind`.
struct Platform {
    // The answer to "check" has to be registered before initialize() asks for it. Waiting for the
    // callback means a test never starts with the connection state still unknown.
    explicit Platform(const char* kind) {
        check.on("check", testsupport::FakeAnswer::ok(embedding::EncodableList{embedding::EncodableValue(kind)}));
        bool ready = false;
        connectivity.initialize([&] { ready = true; });
        waitUntil([&] { return ready; });
    }
    // Members are built in declaration order: the hub comes first because the others take one of
    // its ends, and it is destroyed after them.
    embedding::MessengerHub hub;
    testsupport::FakeChannel check{hub.nativeEnd(), embedding::channels::kConnectivity};
    testsupport::FakeEventSource changes{hub.nativeEnd(), embedding::channels::kConnectivityChanges};
    ConnectivityService connectivity{hub.appEnd()};
};

// Despite the name there is a little to download: a sync against these routes ends with two prices
// and one catalog stored. Only the listing route is delayed, which lets a test act while a
// download is waiting for its first reply.
void serveEmptyBusiness(testsupport::FakeBackend& backend, int listingDelayMs = 0) {
    // The delay is captured by value because the handler runs after this function has returned.
    // The reply carries the page number that was asked for, or 1 if the request names none.
    backend.on("POST", "business_prices/list", [listingDelayMs](const RecordedRequest& r) {
        CannedResponse c = CannedResponse::json(listingsPage(int(r.json.value("page", 1)), 1, 2));
        c.delayMs = listingDelayMs;
        return c;
    });
    backend.on("POST", "categories/get_my_categories", CannedResponse::json(Json::array({{{"id", 3}}})));
    backend.on("POST", "payment_methods/list", CannedResponse::json(Json::array()));
    backend.on("POST", "held_receipts/list", CannedResponse::json({{"data", Json::array()}}));
    backend.on("POST", "business_users/list", CannedResponse::json({{"data", Json::array()}}));
}

}  // namespace

// Qt Test runs the private slots in declaration order and feeds a slot from the one with the same
// name plus _data. Because Q_OBJECT stands in a .cpp file, the moc output has to be included at
// the end.
class TestOfflineService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void walletCheck_data();
    void walletCheck();
    void snapshots();
    void offlineBusinessesAreOnlyTheUsersOwn();
    void cachedBusinessKeepsCurrencyAndModules();
    void sevenDayRule_data();
    void sevenDayRule();
    void backgroundSyncWhileOffline();
    void backgroundSyncReportsToTheEnd();
    void signOutStopsAutomaticDownloads();
    void clearingABusinessKeepsQueuedWork();
    void clearingALargeCacheBenchmark();
};

// The amount is split evenly between the chosen customers, and each share is held against that
// customer's own balance; a surplus in one wallet does not help another.
void TestOfflineService::walletCheck_data() {
    QTest::addColumn<Json>("customers");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("businessCurrency");
    QTest::addColumn<QString>("error");  // empty: valid
    const Json ann600 = customer(1, "Ann", {{"balance", 600}});
    // The balance is a string on purpose: the rows below need it read as the number 300.
    const Json bob300 = customer(2, "Bob", {{"balance", "300"}});
    const Json tzs{{"id", 4}, {"name", "Tanzanian Shilling"}, {"code", "TZS"}, {"symbol", "TSh"}};
    // 1000 between two is 500 each. Ann's 600 covers it, Bob's 300 leaves 200 missing, and only
    // Bob is named.
    QTest::newRow("short by 200") << Json::array({ann600, bob300}) << 1000.0 << "KES" << "Bob needs KES 200.00 more";
    // 600 between two is 300 each, exactly Bob's balance, so a balance equal to the share is
    // enough.
    QTest::newRow("enough") << Json::array({ann600, bob300}) << 600.0 << "KES" << QString();
    QTest::newRow("blocked and rich")
        << Json::array({customer(3, "Cy", {{"balance", 1e9}, {"is_blocked", true}})}) << 10.0 << "KES" << "Cy wallet is blocked";
    // Cy is blocked, but Bob stands earlier in the list, so the message follows list order and not
    // the kind of problem.
    QTest::newRow("first problem wins")
        << Json::array({bob300, customer(3, "Cy", {{"balance", 1e9}, {"is_blocked", true}})}) << 1000.0 << "KES"
        << "Bob needs KES 200.00 more";
    // A missing wallet counts as a balance of zero, so the whole 100 is reported.
    QTest::newRow("no wallet") << Json::array({customer(4, "Di", nullptr)}) << 100.0 << "KES" << "Di needs KES 100.00 more";
    // 1245 - 10.5 = 1234.50, which checks both the thousands separator and the two decimals.
    QTest::newRow("grouped, with its cents") << Json::array({customer(5, "Eve", {{"balance", 10.5}})}) << 1245.0 << "KES"
                                              << "Eve needs KES 1,234.50 more";
    // The wallet's currency takes precedence over the business's in the message. The amounts are
    // not converted: 250 - 50 = 200.
    QTest::newRow("the wallet's own currency") << Json::array({customer(6, "Fay", {{"balance", 50}, {"currency", tzs}})}) << 250.0
                                               << "KES" << "Fay needs TZS 200.00 more";
    // With no currency code the message closes up, leaving no double space before the amount.
    QTest::newRow("no currency anywhere") << Json::array({bob300}) << 500.0 << "" << "Bob needs 200.00 more";
    QTest::newRow("nobody") << Json::array() << 100.0 << "KES" << "No customers selected for wallet payment";
}

// The error column settles both checks: an empty string means the result must be valid and carry
// no message text.
void TestOfflineService::walletCheck() {
    QFETCH(Json, customers);
    QFETCH(double, amount);
    QFETCH(QString, businessCurrency);
    QFETCH(QString, error);
    QList<BusinessUser> chosen;
    for (const auto& c : customers) chosen << member(c);
    const auto result = OfflineService::validateWalletPayment(chosen, amount, businessCurrency);
    QCOMPARE(result.isValid, error.isEmpty());
    QCOMPARE(result.errorMessage.value_or(QString()), error);
}

// The customer snapshot keeps everyone who was chosen, while the wallet snapshot can only hold
// those with an id, since it is keyed by it.
void TestOfflineService::snapshots() {
    ConnectivityService connectivity;
    OfflineService service(connectivity);
    // A fixed clock makes snapshot_time predictable. The expected text has milliseconds and no
    // zone suffix.
    service.setClock([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 30, 0)); });
    const QList<BusinessUser> chosen = {member(customer(1, "Ann", {{"balance", 600}})),
                                        member({{"name", "No id"}, {"phone_number", "0700"}}),
                                        member(customer(4, "Di", nullptr))};
    const Json people = OfflineService::createCustomerSnapshot(chosen);
    QCOMPARE(people.size(), size_t(3));
    // A customer without an id stays in the list with an explicit null, and the balance is written
    // as 0.0 instead of being left out.
    QCOMPARE(people[1], Json({{"id", nullptr}, {"name", "No id"}, {"phone_number", "0700"}, {"wallet_balance", 0.0}}));
    QCOMPARE(people[2]["wallet_balance"], Json(0.0));
    // Ids become string keys, as JSON objects require. The entry without an id is dropped; Di, who
    // has no wallet, is kept at 0.0.
    QCOMPARE(service.createWalletSnapshot(chosen),
             Json({{"customer_balances", {{"1", 600.0}, {"4", 0.0}}}, {"snapshot_time", "2024-05-01T09:30:00.000"}}));
}

void TestOfflineService::offlineBusinessesAreOnlyTheUsersOwn() {
    Fixture f;
    QVERIFY(f.ok);
    ConnectivityService connectivity;
    OfflineService service(connectivity);
    // With no stored user the answer is absent, which differs from an empty list.
    QVERIFY(!service.getOfflineBusinesses());

    // Id 5 matches the user_id in the memberships below; that match is what makes them this user's
    // own.
    app::PrefsService::setString("laravel_user_data", QString::fromStdString(Json({{"id", 5}, {"name", "Me"}}).dump()));
    // Offline mode is off in these memberships. With it on, as in signOutStopsAutomaticDownloads,
    // the same call also starts a download.
    service.cacheBusinessesIfNeeded({member(membership(41, 5, 7, false)), member(membership(42, 5, 8, false)),
                                     member(membership(43, 5, 8, false))});
    // Downloaded members of business 7 sit in the same table, one of them a
    // manager whose row sorts first: neither may become this user's membership.
    Json manager = membership(10, 99, 7, false);
    manager["role"] = {{"id", 2}, {"name", "Manager"}, {"slug", "manager"}};
    QVERIFY(f.db().insertOrUpdateBusinessUser(10, 7, manager).ok());
    QVERIFY(f.db().insertOrUpdateBusinessUser(11, 7, {{"id", 11}, {"business_id", 7}, {"name", "Customer"}}).ok());

    const auto businesses = service.getOfflineBusinesses();
    QVERIFY(businesses);
    QCOMPARE(businesses->size(), 2);
    QCOMPARE(businesses->at(0).id, std::optional<int64_t>(41));
    QCOMPARE(businesses->at(0).role->slug, std::optional<QString>("sales"));
    QCOMPARE(businesses->at(1).id, std::optional<int64_t>(42));  // the first of two in business 8
    QCOMPARE(businesses->at(1).business->name, std::optional<QString>("Shop 8"));

    // The next fetch of the list keeps the downloaded customers of the
    // businesses still listed; a list without business ids clears nothing.
    QVERIFY(service.savePendingOrder(7, {{"note", "x"}}, "N-1", nullptr, nullptr, nullptr, false).ok());
    service.cacheBusinessesIfNeeded({member(membership(41, 5, 7, false))});
    // The three rows are 41 from the list and the downloaded 10 and 11. Business 8 is no longer
    // listed, so its rows 42 and 43 are gone.
    QCOMPARE(service.getOfflineCustomers(7).value.size(), 3);
    QCOMPARE(service.getOfflineCustomers(8).value.size(), 0);
    service.cacheBusinessesIfNeeded({member({{"id", 44}, {"user_id", 5}, {"name", "No business"}})});
    QCOMPARE(service.getOfflineBusinesses()->size(), 1);
    // The queued order outlives both changes of the list.
    QCOMPARE(service.getPendingOrdersCount().value, int64_t(1));

    // The cached rows are still there, but without a stored user they belong to nobody, so the
    // answer is absent again.
    app::PrefsService::remove("laravel_user_data");
    QVERIFY(!service.getOfflineBusinesses());
}

// A business read back from this computer shows what it showed online: its
// currency and the menu entries of its installed modules.
void TestOfflineService::cachedBusinessKeepsCurrencyAndModules() {
    Fixture f;
    QVERIFY(f.ok);
    ConnectivityService connectivity;
    OfflineService service(connectivity);
    app::PrefsService::setString("laravel_user_data", QString::fromStdString(Json({{"id", 5}, {"name", "Me"}}).dump()));
    Json m = membership(41, 5, 7, false);
    m["role"] = {{"id", 2}, {"name", "Manager"}, {"slug", "manager"}};
    m["business"]["main_business_type"] = {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}};
    m["business"]["currency"] = {{"id", 4}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}};
    m["business"]["modules"] = Json::array({{{"id", 1}, {"name", "Reminders"}, {"slug", "reminders"}},
                                            {{"id", 2}, {"name", "Custom Orders"}, {"slug", "custom_orders"}}});
    service.cacheBusinessesIfNeeded({member(m)});

    const auto businesses = service.getOfflineBusinesses();
    QVERIFY(businesses && businesses->size() == 1);
    const BusinessUser& back = businesses->first();
    QVERIFY(back.business && back.business->currency);
    QCOMPARE(back.business->currency->code, QString("KES"));

    // The registry has to be filled before the callback below asks it for menu items.
    app::ModuleRegistry::instance().initialize();
    app::MenuInputs in;
    in.business = back.business;
    in.member = std::make_shared<const BusinessUser>(back);
    in.rights.businessUser = in.member;
    // Turns the registry's items into menu entries. The first two strings stay blank because the
    // test looks only at each tile's page.
    in.modules = [](const QList<app::Module>& installed, const app::PermissionChecker& who) {
        QList<app::MenuModuleEntry> out;
        for (const auto& item : app::ModuleRegistry::instance().getMenuItemsForModules(installed, who))
            out << app::MenuModuleEntry{QString(), QString(), item.icon, item.page, item.permission};
        return out;
    };
    // Tiles for other pages are skipped, so new menu entries do not break the test, but the order
    // of these two is checked.
    QStringList pages;
    for (const app::MenuSection& s : app::MenuModel::build(in).sections)
        for (const app::MenuTile& t : s.tiles)
            if (t.page == "RemindersView" || t.page == "CustomOrdersView") pages << t.page;
    QCOMPARE(pages, (QStringList{"RemindersView", "CustomOrdersView"}));
    app::PrefsService::remove("laravel_user_data");
}

// The limit is exclusive: 601,200 seconds still skips the sync, 604,800 does not. With no listings
// stored, even a sync one minute old is no reason to skip.
void TestOfflineService::sevenDayRule_data() {
    QTest::addColumn<bool>("listings");
    QTest::addColumn<qint64>("ageSeconds");
    QTest::addColumn<bool>("skip");
    const qint64 day = 24 * 3600;
    QTest::newRow("6 days 23 hours") << true << (7 * day - 3600) << true;
    QTest::newRow("exactly 7 days") << true << (7 * day) << false;
    // The cast is needed because Qt Test checks a value's type against its column, and a plain 60
    // would be an int.
    QTest::newRow("no listings") << false << qint64(60) << false;
}

void TestOfflineService::sevenDayRule() {
    QFETCH(bool, listings);
    QFETCH(qint64, ageSeconds);
    QFETCH(bool, skip);
    Fixture f;
    QVERIFY(f.ok);
    if (listings) QVERIFY(f.db().insertBusinessPricesBatch({{{"id", 1}, {"business_id", 7}}}).ok());
    // The database's clock gives the moment the listing was stored. The service's clock is then
    // set ageSeconds later, so no real time has to pass.
    const QDateTime synced = f.database.clock;
    ConnectivityService connectivity;
    OfflineService service(connectivity);
    service.setClock([&] { return synced.addSecs(ageSeconds); });
    QCOMPARE(service.shouldSkipAutoSync(7), skip);
}

void TestOfflineService::backgroundSyncWhileOffline() {
    Platform platform("none");
    OfflineService service(platform.connectivity);
    // The stream is handed back before anything is connected to it, so even an immediate failure
    // has to be reported later, from the event loop, or the test would miss it.
    auto* stream = service.startBackgroundSync(7, 41);
    QList<app::SyncProgress> events;
    bool closed = false;
    connect(stream, &app::SyncProgressStream::progress, this, [&](const app::SyncProgress& p) { events << p; });
    connect(stream, &app::SyncProgressStream::closed, this, [&] { closed = true; });
    QVERIFY(waitUntil([&] { return closed; }));
    QCOMPARE(events.size(), 1);
    QVERIFY(events[0].hasError);
    QCOMPARE(events[0].phase, QStringLiteral("error"));
    QCOMPARE(events[0].errorMessage, std::optional<QString>("No internet connection"));
}

void TestOfflineService::backgroundSyncReportsToTheEnd() {
    Fixture f;
    QVERIFY(f.ok);
    serveEmptyBusiness(f.backend);
    ConnectivityService connectivity;
    OfflineService service(connectivity);
    auto* stream = service.startBackgroundSync(7, 41, true);
    // The business counts as busy as soon as the call returns, which is what lets the next call be
    // refused.
    QVERIFY(service.isDownloadInProgress(7));
    // A second refresh while the first runs is refused.
    auto* second = service.startBackgroundSync(7, 41, true);
    QList<app::SyncProgress> events, refused;
    bool closed = false;
    connect(stream, &app::SyncProgressStream::progress, this, [&](const app::SyncProgress& p) { events << p; });
    connect(stream, &app::SyncProgressStream::closed, this, [&] { closed = true; });
    connect(second, &app::SyncProgressStream::progress, this, [&](const app::SyncProgress& p) { refused << p; });
    QVERIFY(waitUntil([&] { return closed; }));
    // The busy mark must be gone once the stream has closed, or a later refresh would be refused
    // too.
    QVERIFY(!service.isDownloadInProgress(7));
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].message, QStringLiteral("Sync already in progress"));
    QVERIFY(events.size() > 5);
    QCOMPARE(events.front().phase, QStringLiteral("prices"));
    QVERIFY(events.back().isComplete);
    QCOMPARE(events.back().message, QStringLiteral("Sync complete"));
    QCOMPARE(service.getDownloadStats(7).prices, int64_t(2));
    QCOMPARE(service.getDownloadStats(7).catalogs, int64_t(1));
}

void TestOfflineService::signOutStopsAutomaticDownloads() {
    Fixture f;
    QVERIFY(f.ok);
    // The 100 ms delay keeps the first listing request open long enough for the cancel to land in
    // the middle of it.
    serveEmptyBusiness(f.backend, 100);
    ConnectivityService connectivity;
    OfflineService service(connectivity);
    const QList<BusinessUser> mine = {member(membership(41, 5, 7, true))};
    service.cacheBusinessesIfNeeded(mine);
    QVERIFY(service.isDownloadInProgress(7));
    // Without this wait the cancel could come before any request went out, and the count of 1
    // below would not hold.
    QVERIFY(f.backend.waitForRequests(1));
    service.cancelAllDownloads();
    QVERIFY(!service.isDownloadInProgress(7));
    // 250 ms covers the 100 ms reply and leaves time for a follow-up request to show itself, if
    // one were sent.
    QTest::qWait(250);
    QCOMPARE(f.backend.requests().size(), 1);  // the page under way finished; nothing after it

    service.cacheBusinessesIfNeeded(mine);  // still signed out: no automatic download
    QTest::qWait(50);
    QCOMPARE(f.backend.requests().size(), 1);

    service.clearDownloadsCancelled();  // the next sign-in
    service.cacheBusinessesIfNeeded(mine);
    // Waiting on the busy mark works because it is set before cacheBusinessesIfNeeded returns, as
    // checked earlier in this test.
    QVERIFY(waitUntil([&] { return !service.isDownloadInProgress(7); }));
    // One request in total: the cancelled run never got as far as the members.
    QCOMPARE(f.backend.requestsTo("business_users/list").size(), 1);
    QCOMPARE(f.db().getCatalogs(7).value.size(), size_t(1));
}

void TestOfflineService::clearingABusinessKeepsQueuedWork() {
    Fixture f;
    QVERIFY(f.ok);
    ConnectivityService connectivity;
    OfflineService service(connectivity);
    QVERIFY(f.db().insertBusinessPricesBatch({{{"id", 1}, {"business_id", 7}}}).ok());
    // This receipt already has a back end id, 90, so it can be fetched again and is expected to
    // go. The one saved offline next exists only here and has to stay.
    QVERIFY(f.db().insertHeldReceipt(7, 41, true, {{"id", 90}}, 90).ok());
    QVERIFY(service.saveOfflineHeldReceipt(7, 41, {{"grand_total", 5}}).ok());
    QVERIFY(service.savePendingOrder(7, {{"note", "x"}}, "N-1", nullptr, nullptr, nullptr, false).ok());
    const auto uploaded = f.db().insertPendingOrder(7, "N-2", {{"note", "y"}}, nullptr, nullptr, nullptr, false);
    QVERIFY(uploaded.ok());
    QVERIFY(f.db().updatePendingOrderStatus(uploaded.value, "synced").ok());
    QVERIFY(service.clearOfflineData(7).ok());
    QCOMPARE(service.getOfflineBusinessPrices(7).size(), 0);
    // The order the back end already has goes; the one waiting stays.
    const auto left = f.db().getPendingOrdersForBusiness(7);
    QCOMPARE(left.value.size(), size_t(1));
    QCOMPARE(left.value.front().value("local_order_number", ""), std::string("N-1"));
    const auto receipts = service.getOfflineHeldReceipts(7, 41);
    QCOMPARE(receipts.value.size(), size_t(1));
    // The default of true makes a receipt without the flag fail the check instead of passing for
    // an unsynced one.
    QCOMPARE(receipts.value.front().value("is_synced", true), false);
}

// Not a timed test: prints how long clearing a large cache takes.
void TestOfflineService::clearingALargeCacheBenchmark() {
    Fixture f;
    QVERIFY(f.ok);
    ConnectivityService connectivity;
    OfflineService service(connectivity);
    app::JsonList listings;
    for (int i = 1; i <= 10000; ++i) listings.push_back({{"id", i}, {"business_id", 7}, {"price", i}});
    QVERIFY(f.db().insertBusinessPricesBatch(listings).ok());
    for (int i = 1; i <= 1000; ++i)
        QVERIFY(f.db().insertOrUpdateBusinessUser(i, 7, {{"id", i}, {"name", "Member " + std::to_string(i)}}).ok());
    QVERIFY(service.savePendingOrder(7, {{"note", "x"}}, "N-1", nullptr, nullptr, nullptr, false).ok());
    // Started only after the cache is filled, so the figure covers the clearing alone.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(service.clearOfflineData(7).ok());
    const qint64 ms = timer.elapsed();
    qInfo("clearOfflineData: 10,000 listings and 1,000 members cleared in %lld ms", ms);
    // No time limit is enforced; what can fail is the result, with listings and members gone and
    // the queued order still there.
    QCOMPARE(f.db().getBusinessPricesCount(7).value, int64_t(0));
    QCOMPARE(f.db().getBusinessUsers(7).value.size(), size_t(0));
    QCOMPARE(service.getPendingOrdersCount().value, int64_t(1));
}

TAVU_TEST_GUILESS_MAIN(TestOfflineService)
}  // namespace test_offline_service

#include "test_offline_service.moc"
