// A till's requests on the shop floor: which road each request takes in each
// mode, the paired till's HTTP client against the real serving till on
// loopback, and the watch on that server.

#include "business/business.h"
#include "business_price/business_price.h"
#include "checkout/checkout_state.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "lan/client/lan_client_api_service.h"
#include "lan/client/lan_connection_monitor.h"
#include "lan/lan_api_interceptor.h"
#include "lan/models/lan_config_service.h"
#include "lan/models/provisional_id_service.h"
#include "lan/server/lan_server.h"
#include "lan/server/shared/local_api_service.h"
#include "offline/connectivity_service.h"
#include "offline/offline_test_util.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/toast_recorder.h"
#include "offline/download/download_service.h"
#include "lan/lan_tills.h"
#include "support/qtest_kit.h"

#include <QUuid>
#include <QSignalSpy>

#include <algorithm>
#include <memory>

namespace test_lan_client {

using app::ApiResponse;
using app::ApiService;
using app::LanApiInterceptor;
using app::LanApiMode;
using app::LanClientApiService;
using app::LanConfig;
using app::LanConfigService;
using app::LanConnectionMonitor;
using app::LanConnectionStatus;
using app::LanRole;
using app::LanServerInfo;
using offlinetest::CannedResponse;
using offlinetest::Json;
using testsupport::waitUntil;

// Most tests open this business. Those that need a second one use another id (7, 2 or kBusiness +
// 1) so that its rows and saved settings stay apart.
constexpr int64_t kBusiness = 1;

// The servers under test start on port 0, which lets the system pick a free port, so the real
// number has to be read from the server and passed in here.
LanServerInfo loopback(int port) { return LanServerInfo("127.0.0.1", {}, {}, "LAN Server", port); }

// Sends one request the way the program does and runs the event loop until the answer arrives. The
// result is empty when the wait ends without one, so a test that reads the answer checks the
// optional first. With skip set, the LAN road is ruled out for this request alone.
std::optional<ApiResponse> call(const QString& method, const QString& path, bool skip = false) {
    std::optional<ApiResponse> answer;
    ApiService api;
    if (skip) api.skipLanDiversion();
    auto done = [&](const ApiResponse& r) { answer = r; };
    if (method == "GET") api.get(path, done);
    else if (method == "DELETE") api.del(path, done);
    else {
        // Sent keyed, as the program sends a creation.
        ApiService::PostOptions keyed;
        // The key is made anew on each call, so no two posts of this helper share one, even to the
        // same path.
        keyed.idempotencyKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
        api.post(path, Json{{"business_id", kBusiness}, {"business_user_id", 3}}, done, keyed);
    }
    waitUntil([&] { return answer.has_value(); });
    return answer;
}

// Starts from the defaults and overwrites the role and all three client fields, so an argument
// left out clears what was saved before: configure(kBusiness, LanRole::none) also drops the
// address, token and device id of an earlier pairing.
void configure(int64_t business, LanRole role, std::optional<QString> address = std::nullopt,
               std::optional<QString> token = std::nullopt, std::optional<QString> device = std::nullopt) {
    LanConfig c = LanConfig::defaults(business);
    c.role = role;
    c.serverAddress = std::move(address);
    c.serverPassword = std::move(token);
    c.deviceId = std::move(device);
    // QVERIFY returns from this helper only. A failed save is reported, but the calling test runs
    // on with the old settings.
    QVERIFY(LanConfigService::instance().saveConfig(c));
}

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. The saved settings and the interceptor are shared by the
// whole process, so a role left by one test is still there in the next; tests that depend on a
// role save their own first.
class TestLanClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void routeTable_data();
    void routeTable();
    void roadsThroughTheRestClient_data();
    void roadsThroughTheRestClient();
    void clientGoesToTheCloudUntilItsFirstGoodProbe();
    void clientAgainstTheServingTill();
    void aSaleTheServingTillNeverReceivedIsNotSent();
    void monitorCountsFailures();
    void monitorOfAServerThatNeverAnswered();
    void aSavedRoleTakesEffectAtOnce();
    void aSaleMadeHereIsReadFromHere();
    void clientDownloadsItsCatalogueThroughTheServingTill();

private:
    // One database and one fake back end for all the tests, made in initTestCase() and released in
    // cleanupTestCase(). Rows and recorded requests pile up, which is why tests clear the requests
    // or compare counts before and after.
    std::unique_ptr<offlinetest::Fixture> f;
};

// A client till's download goes through its serving till: its catalogue,
// payment methods and the listings' batches come in the serving till's
// shapes (lists under "data") and are stored; the back end hears no
// catalogue request.
void TestLanClient::clientDownloadsItsCatalogueThroughTheServingTill() {
    // A business of its own, so the counts of one at the end are not disturbed by what other tests
    // store for kBusiness.
    constexpr int64_t business = 7;
    const Json batches = Json::array({{{"id", 5}, {"batch_number", "LOT-5"}, {"quantity_remaining", 3}}});
    // The listing carries its batches inside itself under the saved-batches key. The last check of
    // the test reads them back from there, so they have to survive the trip through the serving
    // till unchanged.
    const Json tracked = {{"id", 41}, {"business_id", business}, {"price", 1500}, {"use_batch_tracking", true},
                          {"product", {{"id", 9}, {"name", "Soda"}}}, {app::DatabaseHelper::kSavedBatchesKey, batches}};
    QVERIFY(f->db().insertOrUpdateBusiness(business, {{"id", business}, {"name", "Shop"}}, true));
    QVERIFY(f->db().insertBusinessPricesBatch({tracked}));
    QVERIFY(f->db().insertOrUpdateCatalog(3, business, {{"id", 3}, {"name", "Drinks"}, {"business_id", business}}));
    // Links listing 41 to category 3. Without this row the category would have no listings to
    // return at the end.
    QVERIFY(f->db().insertCatalogueBusinessPricesBatch(3, {41}));
    QVERIFY(f->db().insertPaymentMethodsBatch({{{"id", 1}, {"slug", "cash"}, {"name", "Cash"}}}));
    testsupport::PairedClientTill till(f->db(), business);
    QVERIFY(till.connect());
    // Cleared after pairing, so that what is recorded from here on belongs to the download.
    f->backend.clearRequests();
    app::DownloadService download;
    QStringList errors;
    download.onError = [&](const QString& e) { errors << e; };
    // Being set tells the wait that the download has ended; the value it holds is not judged,
    // since other parts of the download may fail here without mattering to this test.
    std::optional<bool> ok;
    download.downloadAllDataForBusiness(business, 0, [&](bool done) { ok = done; });
    QVERIFY(waitUntil([&] { return ok.has_value(); }));
    // Only errors that name products, catalogs or payment methods fail the test. Other parts of
    // the download may report theirs.
    for (const QString& e : errors)
        QVERIFY2(!e.contains("products") && !e.contains("catalogs") && !e.contains("payment methods"), qPrintable(e));
    for (const char* path : {"business_prices/list", "categories/get_my_categories", "payment_methods/list", "inventory_batches"})
        QVERIFY2(f->backend.requestsTo(path).isEmpty(), path);
    // The rows are counted in the same database that was seeded above, so exactly one of each
    // means that storing the download neither doubled a row nor lost it.
    QCOMPARE(f->db().getCatalogs(business).value.size(), size_t(1));
    QCOMPARE(f->db().getBusinessPricesForCategory(3).value.size(), size_t(1));
    QCOMPARE(f->db().getPaymentMethods().value.size(), size_t(1));
    QCOMPARE(lenient::at(*f->db().getBusinessPrice(41).value, app::DatabaseHelper::kSavedBatchesKey), batches);
}

void TestLanClient::initTestCase() {
    f = std::make_unique<offlinetest::Fixture>();
    QVERIFY(f->ok);
    // Any path without a handler of its own gets a 200 with an empty list. Requests that take the
    // cloud road therefore complete, and tests can tell the roads apart by what was recorded
    // instead of by the answer.
    f->backend.setFallback([](const testsupport::RecordedRequest&) {
        return CannedResponse::json({{"success", true}, {"data", Json::array()}});
    });
}

void TestLanClient::cleanupTestCase() {
    // The interceptor outlives this object, so it is put back on the cloud road before the fixture
    // and its database go.
    configure(kBusiness, LanRole::none);
    LanApiInterceptor::instance().initialize(kBusiness);
    f.reset();
}

// The two answers are separate: "orders/12" is served by a serving till for its clients but not by
// this till's own local API. In this table whatever is served locally is also served by the
// server.
void TestLanClient::routeTable_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("local");   // this till's own local API serves it
    QTest::addColumn<bool>("server");  // a serving till serves it
    QTest::newRow("order") << "POST" << "orders/create" << true << true;
    QTest::newRow("orders") << "GET" << "orders" << true << true;
    // The query takes no part in the match: "orders?page=2" must give the same result as "orders".
    QTest::newRow("orders with query") << "GET" << "orders?page=2" << true << true;
    QTest::newRow("one order") << "GET" << "orders/12" << false << true;
    QTest::newRow("listings") << "POST" << "business_prices/list" << true << true;
    // A leading "/api/v1/" is ignored as well, so both spellings of a path take the same road.
    QTest::newRow("listing search") << "POST" << "/api/v1/business_prices/search" << true << true;
    QTest::newRow("categories") << "POST" << "categories/get_my_categories" << true << true;
    QTest::newRow("held receipt") << "POST" << "held_receipts/create" << true << true;
    // The method and the shape of the path both count. DELETE on "held_receipts/5" is served,
    // while the POST to "held_receipts/delete" further down is not.
    QTest::newRow("held receipt removal") << "DELETE" << "held_receipts/5" << true << true;
    QTest::newRow("payment methods") << "POST" << "payment_methods/list" << true << true;
    QTest::newRow("custom orders") << "POST" << "custom_orders/list" << false << false;
    QTest::newRow("order validation") << "POST" << "orders/validate" << false << false;
    QTest::newRow("held receipt delete call") << "POST" << "held_receipts/delete" << false << false;
    QTest::newRow("order status") << "POST" << "orders/update_order_status" << false << false;
    QTest::newRow("expense categories") << "GET" << "expense_categories/all" << false << false;
    // Same path as the "orders" row above but with another method, which is enough to send it to
    // the cloud.
    QTest::newRow("orders by GET of list") << "POST" << "orders" << false << false;
    QTest::newRow("category edit") << "POST" << "categories/update" << false << false;
    QTest::newRow("report orders page") << "POST" << "orders/list?page=3" << false << false;
    // The purchasing documents live in the cloud only.
    QTest::newRow("purchase order") << "GET" << "purchase-orders/3" << false << false;
    QTest::newRow("request for quotation") << "POST" << "rfqs/1/duplicate" << false << false;
    QTest::newRow("goods received notes") << "POST" << "goods-received-notes/list" << false << false;
}

// Checks the two static tables first, then that a till without a LAN role diverts nothing, even
// for rows that both tables mark as served.
void TestLanClient::routeTable() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(bool, local);
    QFETCH(bool, server);
    QCOMPARE(LanApiInterceptor::servedLocally(method, path), local);
    QCOMPARE(LanApiInterceptor::servedByServer(method, path), server);

    // Save first, then initialize: the interceptor takes its mode from the stored settings of the
    // business it is given.
    configure(kBusiness, LanRole::none);
    LanApiInterceptor::instance().initialize(kBusiness);
    QCOMPARE(LanApiInterceptor::instance().mode(), LanApiMode::cloud);
    QVERIFY(!LanApiInterceptor::instance().shouldUseLan(method, path));
}

void TestLanClient::roadsThroughTheRestClient_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("skip");
    // True when the back end must record exactly one request, false when it must record none.
    QTest::addColumn<bool>("reachesBackEnd");
    QTest::newRow("payment methods in-process") << "POST" << "payment_methods/list" << false << false;
    // The same request as the row above with only the skip changed, so the difference in road
    // comes from skipLanDiversion() alone.
    QTest::newRow("payment methods skipped") << "POST" << "payment_methods/list" << true << true;
    QTest::newRow("custom orders") << "POST" << "custom_orders/list" << false << true;
    QTest::newRow("order validation") << "POST" << "orders/validate" << false << true;
    QTest::newRow("held receipt delete") << "POST" << "held_receipts/delete" << false << true;
    // The sales report's export pages are a cloud list, whatever their query.
    QTest::newRow("report orders page") << "POST" << "orders/list?page=2" << false << true;
    QTest::newRow("sales report") << "GET" << "reports/sales/detailed?business_id=1" << false << true;
    QTest::newRow("purchase order") << "POST" << "purchase-orders/2/submit" << false << true;
    QTest::newRow("request for quotation") << "GET" << "rfqs/1" << false << true;
    QTest::newRow("goods received note") << "POST" << "goods-received-notes" << false << true;
}

// A serving till answers what its local API serves in-process, also with
// its HTTP server stopped; everything else, and anything sent with the
// diversion skipped, reaches the back end.
void TestLanClient::roadsThroughTheRestClient() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(bool, skip);
    QFETCH(bool, reachesBackEnd);
    configure(kBusiness, LanRole::server);
    // The save above can already have switched the mode before this spy exists, so the check at
    // the end asks for at least one change and not an exact number. The return to the cloud mode
    // always falls within the spy's life.
    QSignalSpy modes(&LanApiInterceptor::instance(), &LanApiInterceptor::modeChanged);
    LanApiInterceptor::instance().initialize(kBusiness);
    QCOMPARE(LanApiInterceptor::instance().mode(), LanApiMode::lanServer);
    // No LanServer is running here, so the LAN counts as unavailable. The in-process road must
    // work all the same, because it does not pass through HTTP.
    QVERIFY(!LanApiInterceptor::instance().isLanAvailable());
    f->backend.clearRequests();
    const auto answer = call(method, path, skip);
    QVERIFY(answer);
    QCOMPARE(answer->statusCode(), 200);
    // The back end's records are looked up by path without the query, so "orders/list?page=2" is
    // cut at the question mark and searched as "orders/list".
    QCOMPARE(f->backend.requestsTo(path.section('?', 0, 0)).size(), reachesBackEnd ? 1 : 0);
    configure(kBusiness, LanRole::none);
    LanApiInterceptor::instance().initialize(kBusiness);
    QVERIFY(modes.size() >= 1);
}

void TestLanClient::clientGoesToTheCloudUntilItsFirstGoodProbe() {
    app::LanServer server(f->db());
    QVERIFY(server.start(kBusiness, 0));
    // Pairs with the server's current code and returns the access token. A missing answer, an
    // answer without data or one without a token all come out as an empty string, which the single
    // check below catches.
    const QString token = [&] {
        const QString code = server.pairing().current();
        std::optional<app::LanApiResponse> r;
        // This client is a temporary and is gone when the statement ends, before the wait below
        // begins. The pairing relies on the request and its callback outliving the client object.
        LanClientApiService(loopback(*server.port()), std::chrono::milliseconds(3000))
            .post("lan/connect",
                  Json{{"device_id", "till-9"}, {"device_name", "Till 9"}, {"platform", "linux"},
                       {"pairing_code", code.toStdString()}},
                  [&](const app::LanApiResponse& a) { r = a; });
        waitUntil([&] { return r.has_value(); });
        return r && r->data ? QString::fromStdString(r->data->value("access_token", "")) : QString();
    }();
    QVERIFY(!token.isEmpty());
    // The token was issued to "till-9", so the saved device id has to be the same one that was
    // used for pairing.
    configure(kBusiness, LanRole::client, QStringLiteral("127.0.0.1:%1").arg(*server.port()), token, "till-9");
    f->backend.clearRequests();
    LanApiInterceptor& interceptor = LanApiInterceptor::instance();
    interceptor.initialize(kBusiness);
    QCOMPARE(interceptor.mode(), LanApiMode::lanClient);
    // The first probe has not answered yet: the cloud road.
    QVERIFY(!interceptor.isLanAvailable());
    QVERIFY(!interceptor.getApiService("GET", "orders"));
    // call() runs the event loop, so the probe may well succeed while it waits. This request must
    // still be found at the back end.
    call("GET", "orders");
    QCOMPARE(f->backend.requestsTo("orders").size(), 1);

    // From here the probe has succeeded with the stored token, and the same GET that went to the
    // cloud a moment ago must now go to the serving till.
    QVERIFY(waitUntil([&] { return interceptor.isLanAvailable(); }));
    QVERIFY(interceptor.getApiService("GET", "orders"));
    // Being connected is not enough to divert a request: a path the serving till does not serve
    // still gets no LAN service and goes to the cloud.
    QVERIFY(!interceptor.getApiService("POST", "orders/validate"));
    const auto served = call("GET", "orders");
    QVERIFY(served);
    QCOMPARE(served->statusCode(), 200);
    QVERIFY(served->data().contains("data"));
    // Still one, the request sent before the probe succeeded. A count of two would mean the second
    // one had also gone to the cloud.
    QCOMPARE(f->backend.requestsTo("orders").size(), 1);
    call("POST", "custom_orders/list");
    QCOMPARE(f->backend.requestsTo("custom_orders/list").size(), 1);
    for (const char* path : {"purchase-orders/list", "rfqs/list", "goods-received-notes/list"}) {
        call("POST", path);
        QCOMPARE(f->backend.requestsTo(path).size(), 1);
    }

    // Opening the business again leaves one watch.
    interceptor.initialize(kBusiness);
    QVERIFY(interceptor.connectionMonitor());
    QVERIFY(interceptor.connectionMonitor()->isMonitoring());
    // Leaving the client role must also take the monitor down, or it would go on probing a server
    // this till no longer uses.
    configure(kBusiness, LanRole::none);
    interceptor.initialize(kBusiness);
    QVERIFY(!interceptor.connectionMonitor());
    server.stop();
}

void TestLanClient::clientAgainstTheServingTill() {
    app::LanServer server(f->db());
    QVERIFY(server.start(kBusiness, 0));
    const int port = *server.port();
    // No settings are saved for business 99, so this client has neither a token nor a device id to
    // send.
    LanClientApiService anonymous(loopback(port), std::chrono::milliseconds(3000), int64_t(99));

    // URL forms.
    for (const QString& form : {QStringLiteral("orders"), QStringLiteral("/orders"), QStringLiteral("api/v1/orders"),
                                QStringLiteral("/api/v1/orders")})
        QCOMPARE(anonymous.buildUrl(form).toString(), QStringLiteral("http://127.0.0.1:%1/api/v1/orders").arg(port));
    // The space has to be sent as %20. FullyEncoded is asked for because the default form of a
    // QUrl string would show it decoded.
    QCOMPARE(anonymous.buildUrl("orders", {{"page", "1"}, {"q", "a b"}}).toString(QUrl::FullyEncoded),
             QStringLiteral("http://127.0.0.1:%1/api/v1/orders?page=1&q=a%20b").arg(port));
    QVERIFY(!anonymous.buildUrl("orders", {}).toString().contains('?'));

    // Without a token: 401, and the probe says unreachable.
    std::optional<bool> reachable;
    anonymous.isServerReachable([&](bool r) { reachable = r; });
    QVERIFY(waitUntil([&] { return reachable.has_value(); }));
    // The server did answer, but with a refusal. Reachable means that this till is let in, not
    // merely that something listens on the port.
    QVERIFY(!*reachable);
    const auto headers = anonymous.headers();
    // Read by position, so this depends on the order in which headers() lists them. Without a
    // saved device id a fixed text stands in its place.
    QCOMPARE(headers.at(2).second, QByteArray("unknown_device"));
    // The header must be absent altogether when there is no token, not sent with an empty value.
    QVERIFY(std::none_of(headers.begin(), headers.end(), [](const auto& h) { return h.first == "X-LAN-Auth"; }));

    // Pair, store the token for this business and another business's
    // configuration, read the other one last: the business's own is sent.
    std::optional<app::LanApiResponse> reg;
    // Pairing goes through the client that has no token, so this one call has to be accepted
    // without it.
    anonymous.post("lan/connect",
                   Json{{"device_id", "till-3"}, {"device_name", "Till 3"}, {"platform", "linux"},
                        {"pairing_code", server.pairing().current().toStdString()}},
                   [&](const app::LanApiResponse& a) { reg = a; });
    QVERIFY(waitUntil([&] { return reg.has_value(); }));
    QVERIFY(reg->data);
    const QString token = QString::fromStdString(reg->data->value("access_token", ""));
    QVERIFY(!token.isEmpty());
    configure(kBusiness, LanRole::client, QStringLiteral("127.0.0.1:%1").arg(port), token, "till-3");
    configure(2, LanRole::client, QStringLiteral("127.0.0.1:%1").arg(port), "other-token", "till-x");
    // Reading business 2 makes it the current configuration, as the next line confirms. A client
    // that took its token from the current configuration would now send "other-token" for business
    // 1.
    LanConfigService::instance().getConfig(2);
    QCOMPARE(LanConfigService::instance().currentConfig()->businessId, int64_t(2));

    LanClientApiService own(loopback(port), std::chrono::milliseconds(3000), kBusiness);
    reachable.reset();
    own.isServerReachable([&](bool r) { reachable = r; });
    QVERIFY(waitUntil([&] { return reachable.has_value(); }));
    QVERIFY(*reachable);
    std::optional<app::LanApiResponse> listed;
    own.get("orders", {{"page", "1"}, {"q", "a b"}}, [&](const app::LanApiResponse& a) { listed = a; });
    QVERIFY(waitUntil([&] { return listed.has_value(); }));
    QCOMPARE(listed->statusCode, 200);
    QVERIFY(!listed->error);
    std::optional<app::LanApiResponse> missing;
    // A path the server does not know still brings a real answer: a status of 404 together with an
    // error text, unlike the unsent request further down.
    own.get("nothing/here", {}, [&](const app::LanApiResponse& a) { missing = a; });
    QVERIFY(waitUntil([&] { return missing.has_value(); }));
    QCOMPARE(missing->statusCode, 404);
    QVERIFY(missing->error && missing->error->startsWith("Endpoint not found"));
    server.stop();

    // Nothing takes the connection now: a sale sent is not sent at all, and
    // its key ends, for nothing was made that a resend would have to match.
    std::optional<app::LanApiResponse> unsent;
    own.post("orders/create", Json{{"business_id", kBusiness}, {"products", Json::array()}},
             [&](const app::LanApiResponse& a) { unsent = a; }, QStringLiteral("sale-key-1"));
    QVERIFY(waitUntil([&] { return unsent.has_value(); }));
    QVERIFY(unsent->notSent);
    QVERIFY2(unsent->error && unsent->error->startsWith("Not sent: the serving till could not be reached"),
             qPrintable(unsent->error.value_or("none")));
    // Wraps the LAN error the way the rest of the program sees it. Such a response counts both as
    // having no answer and as not sent, and the second is what decides the fate of the key.
    const app::ApiResponse said = app::ApiResponse::notSent(*unsent->error);
    QVERIFY(said.gotNoAnswer() && said.wasNotSent());
    // Refused ends the key, because the sale cannot exist anywhere. A request that went out and
    // got no answer may have been carried out, so its outcome is unknown and a resend has to be
    // matched with it.
    QCOMPARE(app::ActionKey::outcomeOf(said, true), app::ActionKey::Outcome::refused);
    QCOMPARE(app::ActionKey::outcomeOf(app::ApiResponse::unanswered("no answer"), true),
             app::ActionKey::Outcome::unknown);

    // Answers off the wire: empty 2xx and error bodies, text that is not JSON.
    QCOMPARE(app::LanApiResponse::parse(204, {}).statusCode, 204);
    // An empty success has neither data nor an error, so a caller has to test data before reading
    // it, even on a 2xx status.
    QVERIFY(!app::LanApiResponse::parse(204, {}).data && !app::LanApiResponse::parse(204, {}).error);
    QCOMPARE(*app::LanApiResponse::parse(500, {}).error, QStringLiteral("Request failed"));
    const auto text = app::LanApiResponse::parse(200, "<html>");
    // The 200 is replaced by 500 when the body cannot be parsed, so a caller that looks only at
    // the status does not take it for a success.
    QCOMPARE(text.statusCode, 500);
    QVERIFY(text.error->startsWith("Failed to parse response: "));
}

// A paired till sells while its serving till has just gone (nothing takes
// the connection): the cashier is offered to save it here, told it was not
// sent when they decline, nothing is kept, and the next try asks nothing
// about an earlier payment.
void TestLanClient::aSaleTheServingTillNeverReceivedIsNotSent() {
    offlinetest::Fixture::signIn(42);
    // Held by pointer so that the server can be destroyed in the middle of the test while
    // everything else lives on.
    auto server = std::make_unique<app::LanServer>(f->db());
    QVERIFY(server->start(kBusiness, 0));
    std::optional<app::LanApiResponse> paired;
    LanClientApiService(loopback(*server->port()), std::chrono::milliseconds(3000))
        .post("lan/connect",
              Json{{"device_id", "till-8"}, {"device_name", "Till 8"}, {"platform", "linux"},
                   {"pairing_code", server->pairing().current().toStdString()}},
              [&](const app::LanApiResponse& a) { paired = a; });
    QVERIFY(waitUntil([&] { return paired.has_value(); }));
    const QString token = paired->data ? QString::fromStdString(paired->data->value("access_token", "")) : QString();
    QVERIFY(!token.isEmpty());
    configure(kBusiness, LanRole::client, QStringLiteral("127.0.0.1:%1").arg(*server->port()), token, "till-8");
    LanApiInterceptor& interceptor = LanApiInterceptor::instance();
    interceptor.initialize(kBusiness);
    // The sale must find the LAN marked available. Before that it would take the cloud road and
    // never try the serving till.
    QVERIFY(waitUntil([&] { return interceptor.isLanAvailable(); }));
    server.reset();  // the serving till is gone; this till has not noticed yet

    testsupport::ToastRecorder toasts;
    app::CheckoutItems cart;
    app::CheckoutCustomer customers;
    // The state is given pointers to the cart and the customers, so both are declared before it
    // and are destroyed after it.
    app::CheckoutState state(true, false, &cart, &customers);
    const Json currency{{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
    state.bind(std::make_shared<const app::Business>(*app::Business::fromJson(
                   {{"id", kBusiness}, {"name", "Corner Shop"}, {"currency_id", 3}, {"currency", currency},
                    {"enforce_payment_before_service", true}, {"enable_entity_wallets", false},
                    {"default_selected_payment_method", "cash"}})),
               kBusiness);
    cart.addProduct("12", std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(
                              {{"id", 12}, {"price", 2500}, {"currency", currency},
                               {"product", {{"id", 512}, {"name", "Item 12"}}}})));
    QStringList offered;
    int askedAboutEarlier = 0;
    app::CheckoutState::Hooks hooks;
    // Plays a cashier who declines: the reason shown is kept for the checks below, and false is
    // answered at once.
    hooks.offerSaveOnThisComputer = [&](const QString& why, std::function<void(bool)> done) {
        offered << why;
        done(false);
    };
    // Must not be called in this test. It would mean that the first, unsent try had been
    // remembered as a payment that may have gone through.
    hooks.confirmAnotherSale = [&](const app::PaymentSubject&, std::function<void(bool)> done, std::function<void()>) {
        ++askedAboutEarlier;
        done(false);
    };
    state.setHooks(hooks);
    // Other tests share this table, so the number of rows is compared with what was there before
    // and not with zero.
    const int64_t rowsBefore = dbtest::count(f->database.raw(), "pending_orders");
    state.submit();
    QVERIFY(waitUntil([&] { return !state.isSubmitting(); }));
    QCOMPARE(offered.size(), 1);
    QVERIFY2(offered.front().startsWith("Not sent: the serving till could not be reached"), qPrintable(offered.front()));
    // The cashier is told the same reason twice: first in the offer to save here, then in the
    // error toast after declining it.
    QVERIFY2(toasts.has(app::ToastKind::Error, "Error: " + offered.front()), qPrintable(toasts.texts().join(" | ")));
    QCOMPARE(dbtest::count(f->database.raw(), "pending_orders"), rowsBefore);
    QVERIFY(!app::UnsettledPayments::instance().find(state.saleSubject()));
    state.submit();  // tried again: nothing earlier to ask about
    QVERIFY(waitUntil([&] { return !state.isSubmitting(); }));
    QCOMPARE(askedAboutEarlier, 0);
    // The second try fails in the same way and makes its own offer, so there are two offers and no
    // question about an earlier payment.
    QCOMPARE(offered.size(), 2);

    configure(kBusiness, LanRole::none);
    interceptor.initialize(kBusiness);
}

void TestLanClient::monitorCountsFailures() {
    // Captured by reference in the handler below, so changing it switches the answers of the fake
    // server while the monitor keeps running.
    bool up = true;
    f->backend.on("GET", "lan/status", [&up](const testsupport::RecordedRequest&) {
        return up ? CannedResponse::json({{"status", "running"}}) : CannedResponse::json({{"error", "down"}}, 503);
    });
    // A service of this test's own, so that the signals counted below come from this monitor
    // alone.
    app::ConnectivityService connectivity;
    QSignalSpy told(&connectivity, &app::ConnectivityService::onlineStatusChanged);
    // The monitor is pointed at the fake back end's port, which plays the serving till through the
    // "lan/status" handler.
    LanConnectionMonitor monitor(LanServerInfo("127.0.0.1", {}, {}, "LAN Server", f->backend.port()), kBusiness,
                                 &connectivity);
    // A short interval keeps the ten failures needed below quick: at 20 ms apart they take roughly
    // 200 ms.
    monitor.setCheckInterval(std::chrono::milliseconds(20));
    monitor.setCheckTimeout(std::chrono::milliseconds(1000));
    monitor.startMonitoring();
    QVERIFY(waitUntil([&] { return monitor.status() == LanConnectionStatus::connected; }));
    QVERIFY(connectivity.isLanConnected());
    up = false;
    // Waits for at least nine because the polling may miss the exact moment. With nine failures
    // the state is still reconnecting; the tenth turns it into an error.
    QVERIFY(waitUntil([&] { return monitor.reconnectAttempts() >= 9; }));
    // Checked right at nine: the tenth has not been applied in between.
    if (monitor.reconnectAttempts() == 9) QCOMPARE(monitor.status(), LanConnectionStatus::reconnecting);
    QVERIFY(waitUntil([&] { return monitor.status() == LanConnectionStatus::error; }));
    QCOMPARE(monitor.reconnectAttempts(), 10);
    QVERIFY(!connectivity.isLanConnected());
    // Time for about five more checks with the server still down. None of them may announce the
    // loss again, so the count of signals stays at two.
    QTest::qWait(100);
    QCOMPARE(told.size(), 2);  // up once, down once
    up = true;
    // The monitor goes on checking after it has reached the error state, so one good answer is
    // enough to connect again and set the failures back to zero.
    QVERIFY(waitUntil([&] { return monitor.status() == LanConnectionStatus::connected; }));
    QCOMPARE(monitor.reconnectAttempts(), 0);
    monitor.stopMonitoring();
    QCOMPARE(monitor.status(), LanConnectionStatus::disconnected);
}

void TestLanClient::monitorOfAServerThatNeverAnswered() {
    // The server answers each check, but with a refusal, which must count as a failed check just
    // as a 503 does.
    f->backend.on("GET", "lan/status", CannedResponse::json({{"error", "Unauthorized"}}, 401));
    app::ConnectivityService connectivity;
    LanConnectionMonitor monitor(LanServerInfo("127.0.0.1", {}, {}, "LAN Server", f->backend.port()), kBusiness,
                                 &connectivity);
    QSignalSpy statuses(&monitor, &LanConnectionMonitor::statusChanged);
    monitor.setCheckInterval(std::chrono::milliseconds(20));
    monitor.startMonitoring();
    monitor.startMonitoring();  // already monitoring: nothing new
    QVERIFY(waitUntil([&] { return monitor.status() == LanConnectionStatus::error; }));
    QTest::qWait(150);
    QCOMPARE(monitor.status(), LanConnectionStatus::error);
    // Failures are counted as reconnect attempts only after a connection has existed. This monitor
    // never had one, so it goes straight to error, skips reconnecting and keeps the count at zero.
    QCOMPARE(monitor.reconnectAttempts(), 0);
    // The error is announced once, although checks have kept failing for the last 150 ms.
    QCOMPARE(statuses.size(), 1);
    monitor.stopMonitoring();
    monitor.stopMonitoring();  // also from disconnected: told again
    // One signal for the error and one for each of the two stops: 1 + 2 = 3. Unlike a second
    // start, a second stop is announced again.
    QCOMPARE(statuses.size(), 3);
}

// Choosing a role in the settings routes the open business at once; a save
// that changes nothing of the routing (the time of a sync) leaves it alone.
void TestLanClient::aSavedRoleTakesEffectAtOnce() {
    auto& interceptor = LanApiInterceptor::instance();
    configure(kBusiness, LanRole::none);
    interceptor.initialize(kBusiness);
    QCOMPARE(interceptor.mode(), LanApiMode::cloud);

    // No initialize() follows the saves from here on. The save itself has to move the interceptor
    // to the new mode.
    configure(kBusiness, LanRole::server);
    QCOMPARE(interceptor.mode(), LanApiMode::lanServer);
    QVERIFY(interceptor.localApiService());

    // The monitor is made as soon as the role is saved, whether or not anything answers at this
    // address.
    configure(kBusiness, LanRole::client, QStringLiteral("127.0.0.1:9"), QStringLiteral("token"), QStringLiteral("till-3"));
    QCOMPARE(interceptor.mode(), LanApiMode::lanClient);
    LanConnectionMonitor* monitor = interceptor.connectionMonitor();
    QVERIFY(monitor);
    QVERIFY(LanConfigService::instance().updateLastCloudSync(kBusiness));
    // Compared by pointer: a save that merely records a sync must keep the same monitor, since a
    // new one would have to start over with its first probe.
    QCOMPARE(interceptor.connectionMonitor(), monitor);

    // Another business's settings are not the open one's.
    configure(kBusiness + 1, LanRole::server);
    QCOMPARE(interceptor.mode(), LanApiMode::lanClient);
    configure(kBusiness + 1, LanRole::none);

    configure(kBusiness, LanRole::none);
    QCOMPARE(interceptor.mode(), LanApiMode::cloud);
}

// The receipt step asks for the sale it just made: on a serving till a sale
// named by its provisional id is read from this till's own database; an id
// the cloud gave is the cloud's.
void TestLanClient::aSaleMadeHereIsReadFromHere() {
    configure(kBusiness, LanRole::server);
    LanApiInterceptor::instance().initialize(kBusiness);
    // Creates the sale directly through the local API, without HTTP, in the database the
    // interceptor's road will read from. The total matches its line: 2 x 1200 = 2400.
    const auto sale = app::LocalApiService(kBusiness, f->db())
                          .createOrder(Json{{"business_id", kBusiness}, {"grand_total", 2400},
                                            {"products", {{{"business_price_id", 300}, {"quantity", 2}, {"price", 1200}}}}},
                                       app::LanCreationOrigin{});
    QVERIFY(sale.ok());
    const QString pid = QString::fromStdString(sale.value["data"]["provisional_id"].get<std::string>());
    QVERIFY(app::ProvisionalIdService::isProvisional(pid));
    f->backend.clearRequests();
    // The id in the query decides the road here, not the path alone. A provisional id is known
    // only to the till that made it, so the cloud could not answer for it.
    const auto here = call("GET", "orders/get_this_order?order_id=" + pid);
    QVERIFY(here);
    QCOMPARE(here->statusCode(), 200);
    QCOMPARE(here->data()["grand_total"], Json(2400));
    QCOMPARE(here->data()["order_products"].size(), size_t(1));
    QCOMPARE(f->backend.requestsTo("orders/get_this_order").size(), 0);

    const auto cloud = call("GET", "orders/get_this_order?order_id=5001");
    QVERIFY(cloud);
    // Same path with an id that is not provisional, so exactly one request must reach the back
    // end. Only the road is checked, because the fake answer holds no order.
    QCOMPARE(f->backend.requestsTo("orders/get_this_order").size(), 1);
    configure(kBusiness, LanRole::none);
    LanApiInterceptor::instance().initialize(kBusiness);
}

TAVU_TEST_GUILESS_MAIN(TestLanClient)

}  // namespace test_lan_client

#include "test_lan_client.moc"
