// The serving till's HTTP server, started on a free loopback port and
// reached by a plain HTTP client: the route table, the Host and token
// checks, pairing, the records of the served business only, idempotent
// creations and the sync push.

#include "lan/server/lan_server.h"
#include "lan/server/shared/local_api_service.h"
#include "lan_http_client.h"
#include "offline/database/db_test_util.h"
#include "support/qtest_kit.h"

#include <QLoggingCategory>

#include <sqlite3.h>

namespace test_lan_server {

namespace lan_server_test {

using app::LanServer;
using lan_http_client::Answer;
using lan_http_client::Request;
using Json = nlohmann::ordered_json;

// A server for business 1 on a free port with one paired till ("till-2").
struct Served {
    dbtest::OpenDatabase t;
    // Declared after the database it is given in start(), so it is destroyed first and never
    // outlives it.
    std::unique_ptr<LanServer> server;
    quint16 port = 0;
    // Empty until pair() succeeds. While it is empty, call() sends no token header, so the same
    // helper serves paired and unpaired tills.
    QString token;
    // The server's idea of now. It stands still until a test moves it, so the life of a code and
    // the 30 seconds between recordings can be tested without waiting.
    QDateTime clock{QDate(2024, 5, 1), QTime(9, 0)};

    // The clock is set before the server starts, so no code is ever issued on real time. Port 0
    // asks the system for a free port, and the real number can be read only after a successful
    // start. Any failing step gives false, which callers check first.
    bool start(int64_t businessId = 1) {
        if (!t.open()) return false;
        server = std::make_unique<LanServer>(t.db());
        server->setClock([this] { return clock; });
        if (!server->start(businessId, 0)) return false;
        port = quint16(*server->port());
        return true;
    }
    // The request is taken by value, so the token header is added to a copy. A test can send the
    // same request several times without the header piling up.
    Answer call(Request r, bool withToken = true) {
        if (withToken && !token.isEmpty()) r.headers.append({"X-LAN-Auth", token.toUtf8()});
        return lan_http_client::send(port, r);
    }
    // The last field, the Host, is left empty here; only the test of foreign hosts fills it.
    Answer post(const QByteArray& path, const Json& body, QList<QPair<QByteArray, QByteArray>> headers = {}) {
        Request r{"POST", path, QByteArray::fromStdString(body.dump()), std::move(headers), {}};
        return call(r);
    }
    // Returns the raw answer so that refusals can be looked at too. The default name and the
    // platform are what the recording test expects to find in the database later.
    Answer registerTill(const QString& deviceId, const QString& code, const QString& name = "Till 2") {
        return post("/api/v1/lan/connect",
                    Json{{"device_id", deviceId.toStdString()}, {"device_name", name.toStdString()},
                         {"platform", "windows"}, {"pairing_code", code.toStdString()}});
    }
    // Uses the code in force, and with it spends that code. From then on call() sends the token by
    // itself. An answer of 200 without a token still counts as a failure.
    bool pair(const QString& deviceId = "till-2") {
        const Answer a = registerTill(deviceId, server->pairing().current());
        if (a.status != 200) return false;
        token = QString::fromStdString(a.json().value("access_token", ""));
        return !token.isEmpty();
    }
};

}  // namespace lan_server_test

// Each test starts its own Served, and a test with rows does so for each row. Database, port,
// codes and tokens are therefore new every time, and the tests can run in any order or alone.
class TestLanServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headAndTheCatchAll();
    void tokenIsRequiredButHealthIsOpen();
    void foreignHostIsRefused_data();
    void foreignHostIsRefused();
    void noCrossOriginHeaders();
    void pairingCodeWorksOnceAndExpires();
    void tokenOfAnotherBusinessOpensNothing();
    void recordingKeepsTheDeviceName();
    void otherBusinessRecordsAreNeitherReadNorDeleted();
    void oneKeyOneOrder();
    void pricePagesAndSearch_data();
    void pricePagesAndSearch();
    void pushTable_data();
    void pushTable();
    void badInputIsRefusedWithItsReason_data();
    void badInputIsRefusedWithItsReason();
    void orderPages_data();
    void orderPages();
    void statusAndLookup();
    void portInUseFailsToStart();
    void pagesByTheirRowRange_data();
    void pagesByTheirRowRange();
    void keptPagesFollowEveryWrite();
    void requestLinesAreOffUnlessAskedFor();
};

void TestLanServer::headAndTheCatchAll() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    // HEAD must give the status and headers of the GET and no body.
    const Answer head = s.call({"HEAD", "/health", {}, {}, {}});
    QCOMPARE(head.status, 200);
    QCOMPARE(head.body, QByteArray());
    QCOMPARE(head.header("Content-Type"), QByteArray("application/json"));
    const Answer get = s.call({"GET", "/api/v1/nothing/here", {}, {}, {}});
    QCOMPARE(get.status, 404);
    // The unknown path is repeated in the answer, so a till can tell which address it got wrong.
    QCOMPARE(get.json(), (Json{{"error", "Endpoint not found"}, {"path", "/api/v1/nothing/here"}}));
    // Receipts are deleted with the DELETE method on their id, so a POST to a path of this kind
    // finds no route.
    QCOMPARE(s.post("/api/v1/held_receipts/delete", Json::object()).status, 404);
    const Answer headMissing = s.call({"HEAD", "/api/v1/nothing", {}, {}, {}});
    QCOMPARE(headMissing.status, 404);
    QCOMPARE(headMissing.body, QByteArray());
    QCOMPARE(s.call({"HEAD", "/api/v1/orders", {}, {}, {}}).status, 200);  // GET routes answer HEAD
}

void TestLanServer::tokenIsRequiredButHealthIsOpen() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    // The till names itself but has not paired. A device id alone, and next a made-up token, must
    // both be answered with 401.
    Request status{"GET", "/api/v1/lan/status", {}, {{"X-Device-ID", "till-9"}}, {}};
    QCOMPARE(s.call(status, false).status, 401);
    status.headers.append(qMakePair(QByteArray("X-LAN-Auth"), QByteArray("guessed-token")));
    QCOMPARE(s.call(status, false).status, 401);
    // Called with the same device id but without a token. It answers, yet the count below shows
    // that it does not enter the till among the connected ones.
    const Answer health = s.call({"GET", "/health", {}, {{"X-Device-ID", "till-9"}}, {}}, false);
    QCOMPARE(health.status, 200);
    QCOMPARE(health.json()["status"], Json("ok"));
    QCOMPARE(dbtest::count(s.t.raw(), "connected_clients"), 0);  // nothing recorded
    QVERIFY(s.pair());
    QCOMPARE(s.call({"GET", "/api/v1/lan/status", {}, {}, {}}).status, 200);
}

// The ports in the loopback rows are not the one the server listens on, so the name is checked and
// the port is not compared. A well-formed name that is not this machine gives 403, while one that
// does not read as a host gives 400.
void TestLanServer::foreignHostIsRefused_data() {
    using namespace lan_server_test;
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("status");
    QTest::newRow("loopback") << QByteArray("127.0.0.1:8080") << 200;
    QTest::newRow("localhost") << QByteArray("localhost") << 200;
    QTest::newRow("IPv6 loopback") << QByteArray("[::1]:8080") << 200;
    QTest::newRow("a web site's name") << QByteArray("evil.example:8080") << 403;
    QTest::newRow("someone else's address") << QByteArray("203.0.113.9") << 403;
    QTest::newRow("empty") << QByteArray("") << 400;
    QTest::newRow("user-info") << QByteArray("127.0.0.1:1@evil.example") << 400;
}

void TestLanServer::foreignHostIsRefused() {
    using namespace lan_server_test;
    QFETCH(QByteArray, host);
    QFETCH(int, status);
    lan_server_test::Served s;
    QVERIFY(s.start());
    // The connection still goes to loopback and only the Host header changes. The health route
    // needs no token, so the status depends on the Host check alone.
    Request r{"GET", "/health", {}, {}, host};
    QCOMPARE(s.call(r).status, status);
}

void TestLanServer::noCrossOriginHeaders() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    // Three roads through the server: the browser's advance question, a normal answer to a request
    // with an Origin, and the catch-all. The headers must be missing from each of them.
    for (const Answer& a : {s.call({"OPTIONS", "/api/v1/orders", {}, {{"Origin", "http://evil.example"}}, {}}),
                            s.call({"GET", "/api/v1/orders", {}, {{"Origin", "http://evil.example"}}, {}}),
                            s.call({"GET", "/nope", {}, {}, {}})}) {
        // Without an answer there would be no headers and the loop below would pass having checked
        // nothing.
        QVERIFY(a.status != 0);
        // Header names do not depend on case, so they are lowered before the comparison.
        for (const auto& [name, value] : a.headers) QVERIFY2(!name.toLower().startsWith("access-control"), name);
    }
    QCOMPARE(s.call({"OPTIONS", "/api/v1/orders", {}, {}, {}}).status, 404);  // the normal road
}

void TestLanServer::pairingCodeWorksOnceAndExpires() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    // Held over the next calls to follow one code through its life: a bad request leaves it
    // usable, a good one spends it, a second use is refused.
    const QString code = s.server->pairing().current();
    QCOMPARE(code.size(), 6);
    QCOMPARE(s.registerTill("", code).status, 400);  // a bad request spends no code
    const Answer first = s.registerTill("till-2", code);
    QCOMPARE(first.status, 200);
    const Json body = first.json();
    QCOMPARE(body["success"], Json(true));
    QCOMPARE(body["message"], Json("Connected successfully"));
    QCOMPARE(body["business_id"], Json(1));
    QCOMPARE(QString::fromStdString(body["access_token"].get<std::string>()).size(), 43);
    QCOMPARE(s.registerTill("till-3", code).status, 401);  // used

    // A new code is in force once the first is used. It was never tried, so the refusal below
    // comes from its age alone: 600 seconds on the server's clock.
    const QString fresh = s.server->pairing().current();
    s.clock = s.clock.addSecs(10 * 60);  // ten minutes later
    QCOMPARE(s.registerTill("till-3", fresh).status, 401);

    // Five wrong tries spend the code in force.
    const QString next = s.server->pairing().current();
    // Picks a code that is certainly not the right one: 000000, or 000001 should 000000 be in
    // force.
    const QString wrong = next == "000000" ? "000001" : "000000";
    for (int i = 0; i < 5; ++i) QCOMPARE(s.registerTill("till-4", wrong).status, 401);
    // The right code comes as the sixth try and is refused as well, which limits how far anyone
    // gets by guessing.
    QCOMPARE(s.registerTill("till-4", next).status, 401);

    // The token is kept as a hash only.
    const QString token = QString::fromStdString(body["access_token"].get<std::string>());
    // The stored value must equal the hash of the token the till was given, so the till can be
    // recognised without the token being kept.
    QCOMPARE(dbtest::scalar(s.t.raw(), "SELECT token_hash FROM connected_clients WHERE device_id = 'till-2'"),
             app::LanClientRegistry::tokenHash(token));
    // The token must not have slipped into the address or the name column either.
    QVERIFY(!dbtest::scalar(s.t.raw(), "SELECT group_concat(ip_address || device_name) FROM connected_clients")
                 .contains(token));
}

void TestLanServer::tokenOfAnotherBusinessOpensNothing() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start(1));
    QVERIFY(s.pair());
    QCOMPARE(s.call({"GET", "/api/v1/orders", {}, {}, {}}).status, 200);
    // The same server object and database are started again for another business, so the till's
    // row is still there and only the business it belongs to differs.
    s.server->stop();
    QVERIFY(!s.server->isRunning());
    QTest::qWait(10);
    QVERIFY(s.server->start(2, 0));
    // The second start chose a port of its own, and call() would otherwise still send to the old
    // one.
    s.port = quint16(*s.server->port());
    for (const char* path : {"/api/v1/orders", "/api/v1/lan/status", "/api/v1/sync/changes"})
        QCOMPARE(s.call({"GET", path, {}, {}, {}}).status, 401);
    QCOMPARE(s.post("/api/v1/orders/create", Json{{"total", 1}}).status, 401);
    // The refusal must come before anything is written, so no order may be found for either
    // business.
    QCOMPARE(dbtest::count(s.t.raw(), "pending_orders"), 0);
}

void TestLanServer::recordingKeepsTheDeviceName() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    // A request from a proxy-claimed address: the socket's peer is recorded.
    s.t.tick(31 * 1000);
    // Server and database have separate clocks. Both are moved by the same amount, tick in
    // milliseconds and this one in seconds, so that they stay in step.
    s.clock = s.clock.addSecs(31);
    // Two headers that contradict the token and the connection. The record must follow the token
    // for the device and the socket for the address, as the checks below show.
    Request r{"GET", "/api/v1/orders", {}, {{"X-Forwarded-For", "10.9.9.9"}, {"X-Device-ID", "someone-else"}}, {}};
    QCOMPARE(s.call(r).status, 200);
    auto rows = s.t.db().getConnectedClients().value;
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0]["device_id"], Json("till-2"));
    // Name and platform were given at pairing only. Later requests do not carry them and must not
    // blank them.
    QCOMPARE(rows[0]["device_name"], Json("Till 2"));
    QCOMPARE(rows[0]["platform"], Json("windows"));
    QCOMPARE(rows[0]["ip_address"], Json("127.0.0.1"));
    const Json seen = rows[0]["last_seen"];
    // The time of the request, 31 seconds after the start, and not that of the pairing.
    QCOMPARE(seen, Json("2024-05-01T09:00:31.000"));
    // Within 30 seconds nothing is written again.
    s.t.tick(10 * 1000);
    // Now 41 seconds after the start but only 10 after the last recording, so last_seen must stay
    // as it was.
    s.clock = s.clock.addSecs(10);
    QCOMPARE(s.call(r).status, 200);
    QCOMPARE(s.t.db().getConnectedClients().value[0]["last_seen"], seen);
    s.t.tick(25 * 1000);
    // Now 66 seconds after the start and 35 after the last recording, which is past the 30, so the
    // time is written again.
    s.clock = s.clock.addSecs(25);
    QCOMPARE(s.call(r).status, 200);
    QCOMPARE(s.t.db().getConnectedClients().value[0]["last_seen"], Json("2024-05-01T09:01:06.000"));
}

void TestLanServer::otherBusinessRecordsAreNeitherReadNorDeleted() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start(1));
    QVERIFY(s.pair());
    // Fills the same database for business 2 without going through the server, which serves
    // business 1 only.
    app::LocalApiService other(2, s.t.db());
    const auto order = other.createOrder(Json{{"total", 9}});
    const auto receipt = other.createHeldReceipt(Json{{"business_user_id", 4}});
    QVERIFY(s.t.db().insertBusinessPricesBatch({Json{{"id", 50}, {"business_id", 2}, {"name", "Theirs"}}}).ok());
    const std::string orderPid = order.value["data"]["provisional_id"];
    const std::string receiptPid = receipt.value["data"]["provisional_id"];
    const int64_t receiptId = receipt.value["data"]["local_id"];

    // Answered as if the order did not exist, so a till cannot learn that another business has it.
    QCOMPARE(s.call({"GET", "/api/v1/orders/" + QByteArray::fromStdString(orderPid), {}, {}, {}}).status, 404);
    QCOMPARE(s.call({"GET", "/api/v1/orders", {}, {}, {}}).json()["data"], Json::array());
    QCOMPARE(s.call({"GET", "/api/v1/business_prices/50", {}, {}, {}}).status, 404);
    // The delete answers 200 although it removes nothing, both by the local number and by the
    // provisional id below. The status therefore says nothing about the receipt; the count that
    // follows does.
    QCOMPARE(s.call({"DELETE", "/api/v1/held_receipts/" + QByteArray::number(receiptId), {}, {}, {}}).status, 200);
    QCOMPARE(s.call({"DELETE", "/api/v1/held_receipts/" + QByteArray::fromStdString(receiptPid), {}, {}, {}}).status,
             200);
    // The other business's receipt has survived both deletes.
    QCOMPARE(s.t.db().getHeldReceipts(2, 4).value.size(), size_t(1));
    QCOMPARE(s.call({"GET", "/api/v1/lookup/provisional/" + QByteArray::fromStdString(orderPid), {}, {}, {}}).status,
             404);
    // Letters are neither a number nor a provisional id, and that is refused with a reason, unlike
    // an id that is merely not found.
    const Answer letters = s.call({"DELETE", "/api/v1/held_receipts/abc", {}, {}, {}});
    QCOMPARE(letters.status, 400);
    QCOMPARE(letters.json(), (Json{{"error", "Invalid receipt ID"}}));
}

void TestLanServer::oneKeyOneOrder() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    // The total agrees with its one line: 2 times 6.25 is 12.5.
    const Json order{{"grand_total", 12.5},
                     {"products", Json::array({Json{{"business_price_id", 3}, {"quantity", 2}, {"price", 6.25}}})}};
    // The same order is sent twice under one key, as a till does when it did not hear the first
    // answer. The repeat must make no second order.
    const Answer first = s.post("/api/v1/orders/create", order, {{"Idempotency-Key", "k-1"}});
    const Answer again = s.post("/api/v1/orders/create", order, {{"Idempotency-Key", "k-1"}});
    QCOMPARE(first.status, 200);
    QCOMPARE(first.json()["message"], Json("Order created successfully"));
    // The whole answer is compared, so the repeat also gets the provisional id of the first order
    // and the till can go on with it.
    QCOMPARE(again.json(), first.json());
    QCOMPARE(dbtest::count(s.t.raw(), "pending_orders"), 1);
    // The device comes from the token the call carried; the body says nothing about who sent it.
    QCOMPARE(dbtest::scalar(s.t.raw(), "SELECT source_type || ' ' || client_device_id FROM pending_orders"),
             QString("lan_client till-2"));
    // The key decides and not the content: an identical order under another key is a new sale.
    QCOMPARE(s.post("/api/v1/orders/create", order, {{"Idempotency-Key", "k-2"}}).status, 200);
    QCOMPARE(dbtest::count(s.t.raw(), "pending_orders"), 2);
    // The provisional id finds it; the order list carries it.
    const std::string pid = first.json()["data"]["provisional_id"];
    QCOMPARE(s.call({"GET", "/api/v1/orders/" + QByteArray::fromStdString(pid), {}, {}, {}}).status, 200);
    // Without a page in the query the list uses 16 to a page, so two orders fill one page.
    QCOMPARE(s.call({"GET", "/api/v1/orders", {}, {}, {}}).json()["meta"],
             (Json{{"current_page", 1}, {"per_page", 16}, {"total", 2}, {"last_page", 1}}));
    // A receipt too.
    const Json receipt{{"business_user_id", 4}, {"items", Json::array()}};
    QCOMPARE(s.post("/api/v1/held_receipts/create", receipt, {{"Idempotency-Key", "r-1"}}).status, 200);
    QCOMPARE(s.post("/api/v1/held_receipts/create", receipt, {{"Idempotency-Key", "r-1"}}).status, 200);
    QCOMPARE(dbtest::count(s.t.raw(), "held_receipts"), 1);
    // The id as a text is refused and not turned into a number.
    QCOMPARE(s.post("/api/v1/held_receipts/create", Json{{"business_user_id", "4"}}).status, 400);
}

// A value of -1 for returned marks a refusal, where only the status is compared and the meta text
// is not read.
void TestLanServer::pricePagesAndSearch_data() {
    using namespace lan_server_test;
    QTest::addColumn<int>("prices");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("returned");
    QTest::addColumn<QString>("meta");
    // An empty body stands for the defaults, page 1 with 16 rows. Twenty prices then make two
    // pages, 20 / 16 rounded up.
    QTest::newRow("empty body") << 20 << QByteArray("/api/v1/business_prices/list") << QByteArray("") << 200 << 16
                                << R"({"current_page":1,"per_page":16,"total":20,"last_page":2})";
    QTest::newRow("page 2 of 10") << 15 << QByteArray("/api/v1/business_prices/list")
                                  << QByteArray(R"({"page":2,"per_page":10})") << 200 << 5
                                  << R"({"current_page":2,"per_page":10,"total":15,"last_page":2})";
    // With no prices there are no pages, so last_page is 0 while current_page stays 1.
    QTest::newRow("no prices") << 0 << QByteArray("/api/v1/business_prices/list") << QByteArray("{}") << 200 << 0
                               << R"({"current_page":1,"per_page":16,"total":0,"last_page":0})";
    QTest::newRow("per_page 0") << 5 << QByteArray("/api/v1/business_prices/list")
                                << QByteArray(R"({"per_page":0})") << 400 << -1 << "";
    // A search returns at most 20 rows, but its total counts all 35 matches, so a till can see
    // that there are more.
    QTest::newRow("search 35 matches") << 35 << QByteArray("/api/v1/business_prices/search")
                                       << QByteArray(R"({"query":"item"})") << 200 << 20 << R"({"total":35})";
    QTest::newRow("unknown barcode") << 5 << QByteArray("/api/v1/business_prices/search")
                                     << QByteArray(R"({"barcode":"none"})") << 200 << 0 << R"({"total":0})";
    QTest::newRow("neither") << 5 << QByteArray("/api/v1/business_prices/search") << QByteArray("{}") << 400 << -1
                             << "";
}

void TestLanServer::pricePagesAndSearch() {
    using namespace lan_server_test;
    QFETCH(int, prices);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, returned);
    QFETCH(QString, meta);
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    app::JsonList list;
    for (int i = 1; i <= prices; ++i)
        list.push_back(Json{{"id", i}, {"business_id", 1}, {"name", "Item " + std::to_string(i)}});
    if (prices) QVERIFY(s.t.db().insertBusinessPricesBatch(list).ok());
    const Answer a = s.call({"POST", path, body, {}, {}});
    QCOMPARE(a.status, status);
    // A refusal has no data or meta to look at.
    if (returned < 0) return;
    QCOMPARE(int(a.json()["data"].size()), returned);
    QCOMPARE(a.json()["meta"], Json::parse(meta.toStdString()));
    // This holds for the second page of 10 only: ten rows are skipped, so it begins with the
    // eleventh.
    if (path.endsWith("list") && returned == 5) QCOMPARE(a.json()["data"][0]["name"], Json("Item 11"));
}

// The received numbers count everything sent, good or bad, while succeeded and failed divide it.
// The queued number is what stands in the table after the same push has been sent twice.
void TestLanServer::pushTable_data() {
    using namespace lan_server_test;
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("results");
    QTest::addColumn<int>("succeeded");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("queued");
    QTest::newRow("empty") << "{}" << "{}" << 0 << 0 << 0;
    // All three are received, but an order without a provisional id cannot be recognised when it
    // comes again, so it fails and two are queued.
    QTest::newRow("two with ids, one without")
        << R"({"orders":[{"provisional_id":"p-1"},{"provisional_id":"p-2"},{"total":3}]})"
        << R"({"orders":{"received":3}})" << 2 << 1 << 2;
    // An entry that names a business other than the served one fails on its own; its neighbour is
    // still taken.
    QTest::newRow("another business's")
        << R"({"held_receipts":[{"provisional_id":"h-1","business_id":2},{"provisional_id":"h-2","business_id":1}]})"
        << R"({"held_receipts":{"received":2}})" << 1 << 1 << 1;
    // Entries that are no objects are counted as received and failed, and do not make the whole
    // push fail.
    QTest::newRow("not objects") << R"({"orders":[7,"x"],"held_receipts":[]})"
                                 << R"({"orders":{"received":2},"held_receipts":{"received":0}})" << 0 << 2 << 0;
    // An order and a receipt with the same provisional id are two different things: both are
    // queued, and the second push adds to neither.
    QTest::newRow("pushed again")
        << R"({"orders":[{"provisional_id":"p-1"}],"held_receipts":[{"provisional_id":"p-1"}]})"
        << R"({"orders":{"received":1},"held_receipts":{"received":1}})" << 2 << 0 << 2;
}

void TestLanServer::pushTable() {
    using namespace lan_server_test;
    QFETCH(QString, body);
    QFETCH(QString, results);
    QFETCH(int, succeeded);
    QFETCH(int, failed);
    QFETCH(int, queued);
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    const Answer a = s.call({"POST", "/api/v1/sync/push", body.toUtf8(), {}, {}});
    // The push answers 200 even when some or all entries fail, so the summary has to be read to
    // learn what was taken.
    QCOMPARE(a.status, 200);
    QCOMPARE(a.json()["results"], Json::parse(results.toStdString()));
    QCOMPARE(a.json()["summary"], (Json{{"success_count", succeeded}, {"failed_count", failed}}));
    // A second push of the same queues nothing new.
    QCOMPARE(s.call({"POST", "/api/v1/sync/push", body.toUtf8(), {}, {}}).status, 200);
    // The count is taken after the second push, so an entry queued twice would show here.
    QCOMPARE(dbtest::count(s.t.raw(), "lan_sync_queue"), queued);
    if (queued)
        QCOMPARE(dbtest::scalar(s.t.raw(), "SELECT DISTINCT client_device_id FROM lan_sync_queue"), QString("till-2"));
    // Pushing also marks the till's own row with the time of its last sync.
    QVERIFY(!dbtest::scalar(s.t.raw(), "SELECT last_sync FROM connected_clients").isEmpty());
    // An object where a list belongs is a fault of the whole body and gives 400, unlike a bad
    // entry inside a list.
    QCOMPARE(s.call({"POST", "/api/v1/sync/push", R"({"orders":{}})", {}, {}}).status, 400);
}

void TestLanServer::badInputIsRefusedWithItsReason_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    const QByteArray list = "/api/v1/business_prices/list";
    QTest::newRow("page as text") << list << QByteArray(R"({"page":"2"})") << "page must be an integer";
    QTest::newRow("page 0") << list << QByteArray(R"({"page":0})") << "page must be 1 or more";
    // The largest 64-bit number: multiplied by 1000 rows to a page, the offset would no longer
    // fit. The page has to be refused before that product is formed.
    QTest::newRow("page past any list") << list << QByteArray(R"({"page":9223372036854775807,"per_page":1000})")
                                        << "page is past the end of any list";
    QTest::newRow("per_page as real") << list << QByteArray(R"({"per_page":2.5})") << "per_page must be an integer";
    QTest::newRow("list body not JSON") << list << QByteArray("{page") << "the body is not JSON";
    QTest::newRow("search body a list") << QByteArray("/api/v1/business_prices/search") << QByteArray("[1]")
                                        << "the body is not a JSON object";
    QTest::newRow("query a number") << QByteArray("/api/v1/business_prices/search") << QByteArray(R"({"query":5})")
                                    << "query must be a text";
    QTest::newRow("order body empty") << QByteArray("/api/v1/orders/create") << QByteArray("")
                                      << "the body is empty";
    // What no till's checkout sends.
    const QByteArray order = "/api/v1/orders/create";
    // The inside of a good line without its braces. The rows below put it between braces and can
    // add further fields to it, so each body has one fault only.
    const QByteArray line = R"("business_price_id":3,"quantity":2,"price":500)";
    // The total is missing here too, but the lines are looked at first, so theirs is the reason
    // given.
    QTest::newRow("order of a method alone") << order << QByteArray(R"({"payment_method_slug":"cash"})")
                                             << "the order has no lines (products)";
    QTest::newRow("order without a total") << order << QByteArray(R"({"products":[{)" + line + "}]}")
                                           << "the order has no total (grand_total)";
    QTest::newRow("order total that does not read")
        << order << QByteArray(R"({"grand_total":"lots","products":[{)" + line + "}]}") << "grand_total must be a number";
    QTest::newRow("order lines empty") << order << QByteArray(R"({"grand_total":1,"products":[]})")
                                       << "the order has no lines (products)";
    QTest::newRow("line quantity that does not read")
        << order << QByteArray(R"({"grand_total":1,"products":[{"business_price_id":3,"quantity":"two","price":1}]})")
        << "line 1: quantity must be a number";
    QTest::newRow("line quantity 0")
        << order << QByteArray(R"({"grand_total":1,"products":[{"business_price_id":3,"quantity":0,"price":1}]})")
        << "line 1: quantity must be above 0";
    QTest::newRow("line without a price")
        << order << QByteArray(R"({"grand_total":1,"products":[{)" + line + R"(},{"business_price_id":4,"quantity":1}]})")
        << "line 2: price must be 0 or more";
    QTest::newRow("line without a listing")
        << order << QByteArray(R"({"grand_total":1,"products":[{"quantity":1,"price":1}]})")
        << "line 1: business_price_id must be a positive integer";
    // A batch is reported under the number of the line it belongs to.
    QTest::newRow("line batch without a quantity")
        << order << QByteArray(R"({"grand_total":1,"products":[{)" + line + R"(,"batches":[{"inventory_batch_id":8}]}]})")
        << "line 1: batch: quantity must be above 0";
    QTest::newRow("discount that does not read")
        << order << QByteArray(R"({"grand_total":1,"discount":"some","products":[{)" + line + "}]}")
        << "discount must be a number";
    QTest::newRow("receipt list not an object") << QByteArray("/api/v1/held_receipts/list") << QByteArray("7")
                                                << "the body is not a JSON object";
    QTest::newRow("push orders not a list") << QByteArray("/api/v1/sync/push") << QByteArray(R"({"orders":{}})")
                                            << "orders is not a list";
    // There is no pairing code in this body, yet the name's type is the reason: the fields are
    // read before any code is tried, so a fault of this kind spends none.
    QTest::newRow("device name a number") << QByteArray("/api/v1/lan/connect")
                                          << QByteArray(R"({"device_id":"till-3","device_name":3})")
                                          << "device_name must be a text";
}

// A fault in what a till sent is its own: 400 with the reason, never the
// server's 500.
void TestLanServer::badInputIsRefusedWithItsReason() {
    using namespace lan_server_test;
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    // The till is paired, so the request passes the token check and the 400 can only come from the
    // body.
    const Answer a = s.call({"POST", path, body, {}, {}});
    QCOMPARE(a.status, 400);
    // The answer is compared whole: the reason is all it holds.
    QCOMPARE(a.json(), (Json{{"error", reason.toStdString()}}));
    // A refused body must leave nothing behind, in the queue or among the orders.
    QCOMPARE(dbtest::count(s.t.raw(), "lan_sync_queue"), 0);
    QCOMPARE(dbtest::count(s.t.raw(), "pending_orders"), 0);
}

void TestLanServer::orderPages_data() {
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("notes");  // the orders returned, or the refusal's reason
    QTest::addColumn<QString>("meta");
    // A range such as "11-15" names the notes of the orders expected, in order. All 15 fit on a
    // default page of 16.
    QTest::newRow("first 16 by default") << QByteArray() << 200 << "1-15"
                                         << R"({"current_page":1,"per_page":16,"total":15,"last_page":1})";
    QTest::newRow("page 2 of 10") << QByteArray("?page=2&per_page=10") << 200 << "11-15"
                                  << R"({"current_page":2,"per_page":10,"total":15,"last_page":2})";
    // A page past the last is no error: it is empty, repeats the page asked for and still gives
    // the true total and last page.
    QTest::newRow("past the end") << QByteArray("?page=3&per_page=10") << 200 << ""
                                  << R"({"current_page":3,"per_page":10,"total":15,"last_page":2})";
    QTest::newRow("page as letters") << QByteArray("?page=two") << 400 << "page must be an integer" << "";
    // A minus sign in the query already fails the reading as a number, so the reason differs from
    // that for 0, which reads well but is too small.
    QTest::newRow("page negative") << QByteArray("?page=-1") << 400 << "page must be an integer" << "";
    QTest::newRow("per_page 0") << QByteArray("?per_page=0") << 400 << "per_page must be 1 or more" << "";
}

// The orders still owed, oldest first, a page at a time as the price list.
void TestLanServer::orderPages() {
    using namespace lan_server_test;
    QFETCH(QByteArray, query);
    QFETCH(int, status);
    QFETCH(QString, notes);
    QFETCH(QString, meta);
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    app::LocalApiService api(1, s.t.db());
    // The note carries the order's number, so the page's rows and their sequence can be recognised
    // without knowing their ids.
    for (int i = 1; i <= 15; ++i) QVERIFY(api.createOrder(Json{{"note", std::to_string(i)}, {"grand_total", i}}).ok());
    const Answer a = s.call({"GET", "/api/v1/orders" + query, {}, {}, {}});
    QCOMPARE(a.status, status);
    // For a refused query the notes column holds the reason, and there is no page to compare.
    if (status != 200) {
        QCOMPARE(a.json(), (Json{{"error", notes.toStdString()}}));
        return;
    }
    const Json answer = a.json();
    QStringList got;
    for (const Json& o : answer["data"]) got << QString::fromStdString(o.value("note", ""));
    QStringList want;
    // Unfolds the range: "11-15" becomes the five notes 11 to 15. An empty text leaves the list
    // empty, for the page past the end.
    if (!notes.isEmpty())
        for (int i = notes.section('-', 0, 0).toInt(); i <= notes.section('-', 1, 1).toInt(); ++i)
            want << QString::number(i);
    QCOMPARE(got, want);
    QCOMPARE(answer["meta"], Json::parse(meta.toStdString()));
}

void TestLanServer::statusAndLookup() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    app::LocalApiService api(1, s.t.db());
    const auto order = api.createOrder(Json{{"total", 1}});
    const Json status = s.call({"GET", "/api/v1/lan/status", {}, {}, {}}).json();
    QStringList keys;
    for (auto it = status.begin(); it != status.end(); ++it) keys << QString::fromStdString(it.key());
    // The names are compared in sequence too; the ordered JSON type keeps them as the server wrote
    // them.
    QCOMPARE(keys, (QStringList{"status", "port", "business_id", "connected_clients", "pending_sync_items", "timestamp"}));
    QCOMPARE(status["connected_clients"], Json(1));
    // The order made above has not been sent to the back end yet, so it counts as waiting.
    QCOMPARE(status["pending_sync_items"], Json(1));
    const std::string pid = order.value["data"]["provisional_id"];
    const Json lookup = s.call({"GET", "/api/v1/lookup/provisional/" + QByteArray::fromStdString(pid), {}, {}, {}}).json();
    // No back end has given the order a number, so the provisional id is known but leads to no
    // final one.
    QCOMPARE(lookup["is_resolved"], Json(false));
    QCOMPARE(lookup["entity_type"], Json("order"));
    // A plain number is not a provisional id and is refused as such with 400, not answered as one
    // that was not found.
    QCOMPARE(s.call({"GET", "/api/v1/lookup/provisional/12345", {}, {}, {}}).status, 400);
    QCOMPARE(s.call({"GET", "/api/v1/lan/business_info", {}, {}, {}}).status, 404);
    const Json changes = s.call({"GET", "/api/v1/sync/changes?entity_type=order", {}, {}, {}}).json();
    QCOMPARE(changes["data"]["orders"]["count"], Json(1));
    // The filter leaves the other kinds out altogether; they are not listed with a count of 0.
    QCOMPARE(changes["data"].size(), size_t(1));
    // A time that does not read is dropped: the answer reports null and the request does not fail.
    QCOMPARE(s.call({"GET", "/api/v1/sync/changes?since=garbage", {}, {}, {}}).json()["since"], Json());
}

void TestLanServer::portInUseFailsToStart() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    // Shares the database with the first server, so the taken port is the only thing that can stop
    // it.
    LanServer second(s.t.db());
    QVERIFY(!second.start(1, s.port));
    QVERIFY(!second.isRunning());
    // A failed start is told by the return value, and the cause is kept for whoever has to show
    // it.
    QVERIFY(!second.lastError().isEmpty());
}

void TestLanServer::pagesByTheirRowRange_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<QList<int>>("ids");
    // Business 1 has 25 rows, the even ids 2 to 50. Page 3 of 4 skips 8 rows, ids 2 to 16, and
    // begins at 18. Page 4 of 7 skips 21, up to id 42, and has only four left.
    QTest::newRow("first") << 1 << 4 << QList<int>{2, 4, 6, 8};
    QTest::newRow("middle") << 3 << 4 << QList<int>{18, 20, 22, 24};
    QTest::newRow("last, short") << 4 << 7 << QList<int>{44, 46, 48, 50};
    QTest::newRow("past the end") << 9 << 7 << QList<int>{};
    QTest::newRow("all in one") << 1 << 100 << QList<int>{};  // every even id, checked below
}

// Business 1 holds the even ids, business 2 the odd ones in between; a page
// is the business's own rows in storage order, read by a range of the
// primary key whose bounds come from the business index.
void TestLanServer::pagesByTheirRowRange() {
    using namespace lan_server_test;
    QFETCH(int, page);
    QFETCH(int, perPage);
    QFETCH(QList<int>, ids);
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    app::JsonList list;
    // The rows of the two businesses alternate, so a page cut by plain id numbers, without regard
    // to the business, would come out too short or hold the wrong rows.
    for (int i = 1; i <= 50; ++i) list.push_back(Json{{"id", i}, {"business_id", i % 2 ? 2 : 1}});
    QVERIFY(s.t.db().insertBusinessPricesBatch(list).ok());
    const Json a = s.post("/api/v1/business_prices/list", Json{{"page", page}, {"per_page", perPage}}).json();
    QList<int> got;
    for (const Json& l : a["data"]) got << int(l["id"].get<int64_t>());
    // The row for one large page names no ids; they are filled in here.
    if (perPage == 100)
        for (int i = 2; i <= 50; i += 2) ids << i;
    QCOMPARE(got, ids);
    // The total is the business's own 25 on every page, also on the one past the end.
    QCOMPARE(a["meta"]["total"], Json(25));
    // The decoded road reads the same page.
    const auto decoded = s.t.db().getBusinessPricesPage(1, int64_t(page - 1) * perPage, perPage);
    // The offset is the number of rows before the page, for page 3 of 4 it is 8. Only the number
    // of rows is compared on this road.
    QVERIFY(decoded.ok());
    QCOMPARE(int(decoded.value.size()), int(ids.size()));

    // The plans: the bounds from the business index alone, the page's rows
    // by the primary key; no sort and no scan of the table.
    auto plan = [&](const char* sql) {
        // Asks SQLite how it would run a statement and joins the steps into one text; column 3
        // holds the description. The statement itself is not run, so its parameters can stay
        // unbound.
        QStringList steps;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.t.raw(), (std::string("EXPLAIN QUERY PLAN ") + sql).c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return steps.join(" | ");
    };
    // Takes the statement from the helper itself, so a change to it is checked here without
    // copying the text. A temporary B-tree in the plan would mean that the rows are sorted first.
    const QString rows = plan(app::DatabaseHelper::kBusinessPricesPageSql);
    QVERIFY2(rows.contains("USING INTEGER PRIMARY KEY (rowid>? AND rowid<?)") && !rows.contains("TEMP B-TREE"),
             qPrintable(rows));
    const QString bounds = plan("SELECT rowid FROM business_prices WHERE business_id = ? ORDER BY rowid");
    // Covering means that the index alone answers the query and the table is not read. The wording
    // is SQLite's own, so a version that words its plans differently would need this text
    // adjusted.
    QVERIFY2(bounds.contains("USING COVERING INDEX idx_business_prices_business_id (business_id=?)") &&
                 !bounds.contains("TEMP B-TREE"),
             qPrintable(bounds));
}

// A kept answer stands only until the next write, also one taken back.
void TestLanServer::keptPagesFollowEveryWrite() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    app::JsonList list;
    for (int i = 10; i <= 14; ++i) list.push_back(Json{{"id", i}, {"business_id", 1}, {"name", "Item"}});
    QVERIFY(s.t.db().insertBusinessPricesBatch(list).ok());
    // Asks for the first page of three over HTTP each time, so the answer goes the same way as a
    // till's, kept or not.
    auto firstIds = [&] {
        QList<int64_t> out;
        const Json answer = s.post("/api/v1/business_prices/list", Json{{"page", 1}, {"per_page", 3}}).json();
        for (const Json& l : answer["data"]) out << l["id"].get<int64_t>();
        return out;
    };
    QCOMPARE(firstIds(), (QList<int64_t>{10, 11, 12}));
    // The same question with no write in between, so a kept answer can be used and must equal the
    // first.
    QCOMPARE(firstIds(), (QList<int64_t>{10, 11, 12}));
    QVERIFY(s.t.db().insertBusinessPricesBatch({Json{{"id", 3}, {"business_id", 1}}}).ok());
    // Id 3 comes before the others and pushes 12 off the page. An old kept page would still begin
    // at 10.
    QCOMPARE(firstIds(), (QList<int64_t>{3, 10, 11}));
    QVERIFY(s.t.db().deleteBusinessPrice(10).ok());
    // With 10 gone, 12 moves back onto the page.
    QCOMPARE(firstIds(), (QList<int64_t>{3, 11, 12}));
    // Answered while a write is open, then the write is rolled back.
    const auto rolledBack = s.t.db().inTransaction([&]() -> app::DbStatus {
        if (auto st = s.t.db().insertBusinessPricesBatch({Json{{"id", 1}, {"business_id", 1}}}); !st) return st;
        // This return is turned round on purpose: reporting success commits the write, and the
        // check after the transaction, which expects a failure, then fails the test.
        if (firstIds() != QList<int64_t>{1, 3, 11}) return app::DbStatus::success();  // fails below
        // The failure makes the helper roll back, so the row with id 1 disappears again.
        return app::DbStatus::failure("taken back");
    });
    QVERIFY(!rolledBack.ok());
    // The page answered inside the transaction held id 1. It must not be given out once that row
    // has been taken back.
    QCOMPARE(firstIds(), (QList<int64_t>{3, 11, 12}));
}

// Busy shop floors send thousands of requests a minute: no line per
// request unless the category is switched on.
void TestLanServer::requestLinesAreOffUnlessAskedFor() {
    using namespace lan_server_test;
    lan_server_test::Served s;
    QVERIFY(s.start());
    QVERIFY(s.pair());
    // The message handler is a plain function pointer, so its lambda can capture nothing and needs
    // a static list. It is emptied first, as it lives on after the test.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        lines << m;
    });
    // Two requests go over HTTP and one straight into the service, so both places that write such
    // lines are reached.
    auto requests = [&] {
        s.call({"GET", "/api/v1/lan/status", {}, {}, {}});
        s.post("/api/v1/business_prices/list", Json::object());
        app::LocalApiService(1, s.t.db()).handleRequest("POST", "payment_methods/list", std::nullopt);
    };
    requests();
    // A copy of what came with the category off, since the handler goes on filling the same list.
    const QStringList quiet = lines;
    QLoggingCategory::setFilterRules(QStringLiteral("tavu.lan.requests.debug=true"));
    requests();
    // The filter and then the handler are put back before the checks. A failing check leaves the
    // function at once, and later output would otherwise still end up in the list.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // Other messages are allowed in the quiet run; only lines that name a request method are not.
    QVERIFY2(quiet.filter(QRegularExpression("GET|POST")).isEmpty(), qPrintable(quiet.join('\n')));
    // The time in the line varies from run to run, so any number of milliseconds is accepted.
    QVERIFY2(lines.contains("LanServer: GET /api/v1/lan/status - 200 (0ms)") ||
                 !lines.filter(QRegularExpression("^LanServer: GET /api/v1/lan/status - 200 \\(\\d+ms\\)$")).isEmpty(),
             qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("LocalApiService: Handling POST payment_methods/list"));
}

TAVU_TEST_GUILESS_MAIN(TestLanServer)
}  // namespace test_lan_server

#include "test_lan_server.moc"
