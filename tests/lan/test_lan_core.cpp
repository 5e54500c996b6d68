// The serving till's records: its local-network configuration file, the
// provisional identifiers, and the in-process local API on a real database.

#include "lan/models/lan_config_service.h"
#include "lan/models/lan_server_info.h"
#include "lan/models/provisional_id_service.h"
#include "lan/server/shared/local_api_service.h"
#include "offline/database/db_test_util.h"
#include "services_and_utils/support/secret_box.h"
#include "support/qtest_kit.h"

#include <QFile>
#include <QSettings>

namespace test_lan_core {

namespace lan_core_test {

using app::LanConfig;
using app::LanConfigService;
using app::LanRole;
using app::LocalApiService;
using app::ProvisionalIdService;
using Json = nlohmann::ordered_json;

// Tests build several services on this one path; a later service stands for a till that was
// restarted and has just the file to go by.
QString configFile(const testsupport::TempEnvironment& env) { return env.root() + "/lan/lan_config.ini"; }

// A file that cannot be opened reads as an empty text. A check that something is absent would then
// pass by itself, so callers first check for a text that must be present.
QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The product's name gets a suffix and so differs from the listing's own name; a comparison then
// shows which of the two a result carries.
Json price(int64_t id, int64_t businessId, const std::string& name, const std::string& barcode = "") {
    return Json{{"id", id}, {"business_id", businessId}, {"name", name},
                {"product", Json{{"name", name + " product"}, {"barcode", barcode}}}};
}

// A business with `n` listings named "Item 1".. in storage order.
void addPrices(app::DatabaseHelper& db, int64_t businessId, int n, int64_t firstId = 1) {
    // Ids start at `firstId`, but names and barcodes restart at 1 on each call. With `firstId` 100
    // and `n` 3 the ids are 100 to 102 and the names Item 1 to Item 3, so two businesses can hold
    // the same names under different ids.
    app::JsonList list;
    for (int i = 0; i < n; ++i)
        list.push_back(price(firstId + i, businessId, "Item " + std::to_string(i + 1), "code" + std::to_string(i + 1)));
    // QVERIFY returns from this helper, not from the test that called it; a failed insert is
    // recorded as a failure while the caller goes on.
    QVERIFY(db.insertBusinessPricesBatch(list).ok());
}

// The stored order is kept, and an entry without a name gives an empty text, so the result has as
// many items as the list.
QStringList names(const Json& list) {
    QStringList out;
    for (const auto& p : list) out << QString::fromStdString(p.value("name", ""));
    return out;
}

// The smallest order a till's checkout sends.
inline Json sale(double total) {
    // One line of quantity 1 priced at the total keeps the sum consistent: `sale(10)` is 1 x 10
    // with a grand total of 10. Listing 1 need not be in the catalogue, and the tests that use
    // this add no listings.
    return Json{{"grand_total", total},
                {"products", Json::array({Json{{"business_price_id", 1}, {"quantity", 1}, {"price", total}}})}};
}

}  // namespace lan_core_test

// Slots that need a file or a database create their own, so none relies on what another left
// behind. A slot ending in `_data` supplies the rows for the slot of the same name without that
// ending.
class TestLanCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void configDefaultsAndRoundTrip();
    void configFileKeepsNoTokenInClear();
    void configIdsSkipOtherKeysAndAutoStartSurvivesRestart();
    void configReadsEachBusinessOwn();
    void provisionalIds_data();
    void provisionalIds();
    void provisionalIdRoundTrip();
    void localApiRoutes_data();
    void localApiRoutes();
    void creationFailureLeavesNothing();
    void twoOrdersInOneMillisecond();
    void orderInTheCloudsForm();
    void deletedReceiptIsNotUploaded();
    void paymentMethodsOfTheServedBusiness();
    void idempotencyKeyAnswersTheFirstOrder();
};

void TestLanCore::configDefaultsAndRoundTrip() {
    using namespace lan_core_test;
    testsupport::TempEnvironment env;
    LanConfigService service(lan_core_test::configFile(env));
    const LanConfig fresh = service.getConfig(7);
    QCOMPARE(fresh.role, LanRole::none);
    QCOMPARE(fresh.serverPort, 8080);
    QVERIFY(!fresh.autoStartServer);
    QCOMPARE(fresh.cloudSyncIntervalMinutes, 60);
    QVERIFY(!service.currentConfig());  // defaults are not held

    LanConfig c = LanConfig::defaults(7);
    c.role = LanRole::client;
    c.serverPort = 9090;
    c.serverAddress = "10.0.0.5:8080";
    c.deviceId = "client_till_1";
    // This is a local time without an offset, so the stored text below ends after the
    // milliseconds, with neither a Z nor an hour offset.
    c.lastCloudSyncAt = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
    const Json json = c.toJson();
    // `ordered_json` iterates in insertion order, so the comparison below fixes the order of the
    // keys as well as their names.
    QStringList keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList{"business_id", "role", "server_port", "server_address", "server_name",
                                "server_password", "device_id", "last_cloud_sync_at", "auto_start_server",
                                "cloud_sync_interval_minutes"}));
    QCOMPARE(json["last_cloud_sync_at"], Json("2026-12-14T09:30:00.000"));
    // An unset optional is written as null and its key stays; the key list above therefore holds
    // even for a configuration with few values set.
    QCOMPARE(json["server_name"], Json());
    QCOMPARE(c.toString(), QString("LanConfig(businessId: 7, role: LanRole.client, serverPort: 9090, "
                                   "serverAddress: 10.0.0.5:8080)"));
    QVERIFY(service.saveConfig(c));

    // A second service has nothing in memory from the first, so equal JSON here shows that each
    // field went through the file and back.
    LanConfigService restarted(lan_core_test::configFile(env));
    const LanConfig back = restarted.getConfig(7);
    QCOMPARE(back.toJson(), json);
    // A role change keeps the server and this till's identity.
    const LanConfig changed = back.copyWith({.role = LanRole::none});
    QCOMPARE(changed.serverAddress, c.serverAddress);
    QCOMPARE(changed.deviceId, c.deviceId);

    // An unknown role and a broken text read as the defaults.
    QSettings raw(lan_core_test::configFile(env), QSettings::IniFormat);
    raw.setValue("lan_config_8", R"({"business_id":8,"role":"master","server_port":null})");
    raw.setValue("lan_config_9", "{not json");
    // QSettings writes lazily. The sync puts both raw values into the file before the next service
    // reads it.
    raw.sync();
    LanConfigService again(lan_core_test::configFile(env));
    QCOMPARE(again.getConfig(8).role, LanRole::none);
    QCOMPARE(again.getConfig(8).serverPort, 8080);
    // The whole configuration is compared, so no field may keep a remnant of the broken text; the
    // business id still has to be 9, the one asked for.
    QCOMPARE(again.getConfig(9).toJson(), LanConfig::defaults(9).toJson());
}

void TestLanCore::configFileKeepsNoTokenInClear() {
    using namespace lan_core_test;
    testsupport::TempEnvironment env;
    LanConfigService service(lan_core_test::configFile(env));
    const QString token = "tok-ABCdef0123456789-secret";
    QVERIFY(service.setAccessToken(3, token));
    const QString text = lan_core_test::fileText(lan_core_test::configFile(env));
    // The entry must be there before the absence of the token means anything, as an unreadable
    // file would give an empty text.
    QVERIFY(text.contains("lan_config_3"));
    QVERIFY(!text.contains(token));
    // The prefix marks a sealed value, which shows that the token was stored in another form and
    // not merely left out.
    QVERIFY(text.contains("tavu-sb1:"));
    // The mask keeps just the read bits of the group and of others, and both must be clear. The
    // owner's bits play no part in the comparison.
    QCOMPARE(QFile::permissions(lan_core_test::configFile(env)) & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());

    // The key file still exists at this point, so a restarted service can unseal the token.
    // Removing the key first would turn this into the case further down.
    LanConfigService restarted(lan_core_test::configFile(env));
    QCOMPARE(restarted.getConfig(3).serverPassword, std::optional<QString>(token));

    // Sealed with another key (another user): none, not an error.
    QFile::remove(app::SecretBox::keyFilePath());
    LanConfigService otherKey(lan_core_test::configFile(env));
    QCOMPARE(otherKey.getConfig(3).serverPassword, std::nullopt);
}

void TestLanCore::configIdsSkipOtherKeysAndAutoStartSurvivesRestart() {
    using namespace lan_core_test;
    testsupport::TempEnvironment env;
    {
        // The block ends the first service and the raw settings before the file is read again, so
        // the later checks rest on what was stored.
        LanConfigService service(lan_core_test::configFile(env));
        QVERIFY(service.setAutoStartServer(12, true));  // no stored config: defaults with auto-start
        QCOMPARE(service.getConfig(12).role, LanRole::none);
        QVERIFY(service.setRole(12, LanRole::server));
        // Business 5 is a server too, but without auto-start. The auto-start lookup below must
        // therefore answer 12 on the strength of the flag, not of the role, and the flag must have
        // outlived the role change of 12.
        QVERIFY(service.setRole(5, LanRole::server));
        QSettings raw(lan_core_test::configFile(env), QSettings::IniFormat);
        // This key has the right prefix but no number after it, so it must not turn up among the
        // business ids.
        raw.setValue("lan_config_abc", "{}");
        raw.sync();
    }
    LanConfigService restarted(lan_core_test::configFile(env));
    auto ids = restarted.getConfiguredBusinessIds();
    // The ids are sorted first because the test does not depend on the order in which the service
    // returns them.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (std::vector<int64_t>{5, 12}));
    QCOMPARE(restarted.getAutoStartServerBusinessId(), std::optional<int64_t>(12));
}

void TestLanCore::configReadsEachBusinessOwn() {
    using namespace lan_core_test;
    testsupport::TempEnvironment env;
    LanConfigService service(lan_core_test::configFile(env));
    QVERIFY(service.setAccessToken(1, QString("token-of-one-1234567890")));
    QVERIFY(service.setAccessToken(2, QString("token-of-two-1234567890")));
    // The configuration saved last is the one held, here that of business 2. The next two lookups
    // ask for other businesses and must not be answered from it.
    QCOMPARE(service.currentConfig()->businessId, 2);
    QCOMPARE(service.getConfig(1).serverPassword, std::optional<QString>("token-of-one-1234567890"));
    QCOMPARE(service.getConfig(3).serverPassword, std::nullopt);  // never another business's
}

void TestLanCore::provisionalIds_data() {
    using namespace lan_core_test;
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("provisional");
    QTest::addColumn<bool>("parses");
    QTest::newRow("plain number") << "12345" << false << false;
    QTest::newRow("short") << "a-b_c" << false << false;
    // `isProvisional` is looser than `parse`. This text passes the first by its shape and length,
    // yet has one underscore and so lacks the time, business and type pieces. The short row above
    // also has a hyphen and an underscore, but is only 5 characters long.
    QTest::newRow("two pieces, 31 chars") << "aaaaaaaa-bbbb-cccc-dddd-eee_fff" << true << false;
    QTest::newRow("time not a number")
        << "0f8fad5b-d9cb-469f-a165-70867728950e_soon_3_order" << true << false;
    // The entity type itself contains an underscore. Pieces are the UUID, the time, the business 3
    // and then all the rest, so a parser must not cut `held_receipt` in two.
    QTest::newRow("well formed")
        << "0f8fad5b-d9cb-469f-a165-70867728950e_1718000000000_3_held_receipt" << true << true;
}

void TestLanCore::provisionalIds() {
    using namespace lan_core_test;
    QFETCH(QString, text);
    QFETCH(bool, provisional);
    QFETCH(bool, parses);
    QCOMPARE(ProvisionalIdService::isProvisional(text), provisional);
    QCOMPARE(ProvisionalIdService::parse(text).has_value(), parses);
    QVERIFY(!ProvisionalIdService::isProvisional(std::nullopt));
}

void TestLanCore::provisionalIdRoundTrip() {
    using namespace lan_core_test;
    const QDateTime fixed = QDateTime::fromMSecsSinceEpoch(1718000000123);
    // The clock belongs to the class and not to an object, so it would stay fixed for later tests.
    // It is reset before the first check, because a failing check leaves the function at once.
    ProvisionalIdService::setClock([fixed] { return fixed; });
    const QString a = ProvisionalIdService::generate(42, "held_receipt");
    const QString b = ProvisionalIdService::generate(42, "held_receipt");
    ProvisionalIdService::setClock(nullptr);
    QVERIFY(a != b);  // same millisecond, another UUID
    const auto parts = ProvisionalIdService::parse(a);
    QVERIFY(parts);
    QCOMPARE(parts->uuid, a.left(36));
    QCOMPARE(parts->uuid.size(), 36);
    QCOMPARE(parts->timestamp, 1718000000123);
    QCOMPARE(parts->businessId, 42);
    QCOMPARE(parts->entityType, QString("held_receipt"));
    QCOMPARE(parts->createdAt(), fixed);
    // The length adds up as UUID 36, time 13, business "42" 2 and type 12, with three separators
    // between them: 66 characters in all.
    QCOMPARE(a.size(), 36 + 1 + 13 + 1 + 2 + 1 + 12);
}

void TestLanCore::localApiRoutes_data() {
    using namespace lan_core_test;
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expect");  // "names:..." / "meta:..." / "error:..." / "data:..."
    // An empty body means page 1 with 25 per page. The total is 25 although 28 listings are
    // stored, because the other business's three are not counted.
    QTest::newRow("list all") << "POST" << "business_prices/list" << "{}" << 200
                              << R"(meta:{"current_page":1,"per_page":25,"total":25})";
    // The path is accepted with the `/api/v1/` prefix as well as without it. Two pages of 10 are
    // skipped, which leaves the last 5 of 25.
    QTest::newRow("page 3 of 10") << "POST" << "/api/v1/business_prices/list" << R"({"page":3,"per_page":10})"
                                  << 200 << "names:Item 21,Item 22,Item 23,Item 24,Item 25";
    // A page beyond the data is a normal answer with an empty list, unlike page 0, which is
    // refused with 400.
    QTest::newRow("page past the end") << "POST" << "business_prices/list" << R"({"page":9,"per_page":10})" << 200
                                       << "names:";
    QTest::newRow("page 0") << "POST" << "business_prices/list" << R"({"page":0,"per_page":10})" << 400
                            << "error:page must be 1 or more";
    QTest::newRow("page as text") << "POST" << "business_prices/list" << R"({"page":"2","per_page":10})" << 400
                                  << "error:page must be an integer";
    QTest::newRow("search empty gives all") << "POST" << "business_prices/search" << R"({"barcode":"","query":""})"
                                            << 200 << "count:25";
    QTest::newRow("search by barcode") << "POST" << "business_prices/search" << R"({"barcode":"code7"})" << 200
                                       << "names:Item 7";
    // The search ignores case and matches part of a name: Item 2 and Item 20 to Item 25 make 7.
    QTest::newRow("search by name") << "POST" << "business_prices/search" << R"({"query":"ITEM 2"})" << 200
                                    << "count:7";
    QTest::newRow("orders with the prefix") << "GET" << "/api/v1/orders" << "" << 200 << "data:[]";
    QTest::newRow("receipts without member") << "POST" << "held_receipts/list" << "{}" << 400
                                             << "error:business_user_id is required";
    // An id that matches no receipt still gets the success answer, so repeating a delete does no
    // harm to the caller.
    QTest::newRow("delete by letters") << "DELETE" << "held_receipts/abc" << "" << 200 << R"(body:{"success":true})";
    QTest::newRow("delete as POST") << "POST" << "held_receipts/delete" << "{}" << 404
                                    << "error:Endpoint not found: held_receipts/delete";
    QTest::newRow("price by id is not served here") << "GET" << "business_prices/3" << "" << 404
                                                    << "error:Endpoint not found: business_prices/3";
}

void TestLanCore::localApiRoutes() {
    using namespace lan_core_test;
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(QString, expect);
    dbtest::OpenDatabase t;
    QVERIFY(t.open());
    lan_core_test::addPrices(t.db(), 1, 25);
    // The ids start at 100 to stay clear of 1 to 25. Names and barcodes repeat those of business
    // 1, so a leak between businesses would show in the totals and the search counts.
    lan_core_test::addPrices(t.db(), 2, 3, 100);  // another business's
    LocalApiService api(1, t.db());
    std::optional<Json> in;
    // An empty column sends no body at all, which differs from sending an empty object.
    if (!body.isEmpty()) in = Json::parse(body.toStdString());
    const auto answer = api.handleRequest(method, path, in);
    QCOMPARE(answer.statusCode, status);
    // The text is split at the first colon only. "error:Endpoint not found: x" gives the kind
    // `error` and keeps the second colon in the rest, and JSON texts survive in the same way.
    const QString kind = expect.section(':', 0, 0), rest = expect.section(':', 1);
    if (kind == "error") {
        QCOMPARE(answer.error, std::optional<QString>(rest));
        QVERIFY(!answer.data);
        return;
    }
    QVERIFY(answer.data);
    const Json& data = *answer.data;
    if (kind == "names") QCOMPARE(lan_core_test::names(data["data"]).join(','), rest);
    if (kind == "count") QCOMPARE(int(data["data"].size()), rest.toInt());
    if (kind == "meta") QCOMPARE(data["meta"], Json::parse(rest.toStdString()));
    if (kind == "data") QCOMPARE(data["data"], Json::parse(rest.toStdString()));
    if (kind == "body") QCOMPARE(data, Json::parse(rest.toStdString()));
}

void TestLanCore::creationFailureLeavesNothing() {
    using namespace lan_core_test;
    dbtest::OpenDatabase t;
    QVERIFY(t.open());
    // A failure after the mapping was written: the order row cannot be stored.
    QCOMPARE(dbtest::execRaw(t.raw(), "CREATE TRIGGER refuse BEFORE INSERT ON pending_orders "
                                      "BEGIN SELECT RAISE(FAIL, 'disk said no'); END"),
             QString());
    LocalApiService api(1, t.db());
    const auto answer = api.handleRequest("POST", "orders/create", sale(10));
    QCOMPARE(answer.statusCode, 500);
    QVERIFY(answer.error->contains("disk said no"));
    // Each table that the creation could have written to must be empty; a leftover mapping or
    // queue item would refer to an order that does not exist.
    for (const char* table : {"provisional_id_mappings", "pending_orders", "lan_sync_queue"})
        QCOMPARE(dbtest::count(t.raw(), table), 0);
    // The same for a held receipt whose queue item cannot be written.
    QCOMPARE(dbtest::execRaw(t.raw(), "CREATE TRIGGER refuse_queue BEFORE INSERT ON lan_sync_queue "
                                      "BEGIN SELECT RAISE(FAIL, 'queue full'); END"),
             QString());
    QCOMPARE(api.handleRequest("POST", "held_receipts/create", Json{{"business_user_id", 4}}).statusCode, 500);
    for (const char* table : {"provisional_id_mappings", "held_receipts", "lan_sync_queue"})
        QCOMPARE(dbtest::count(t.raw(), table), 0);
}

void TestLanCore::twoOrdersInOneMillisecond() {
    using namespace lan_core_test;
    dbtest::OpenDatabase t;
    QVERIFY(t.open());
    LocalApiService api(1, t.db());
    const QDateTime fixed = QDateTime::fromMSecsSinceEpoch(1718000000123);
    // This clock belongs to the one API object and needs no reset. Both orders get the same
    // millisecond, so their numbers would collide without a suffix.
    api.setClock([fixed] { return fixed; });
    const auto first = api.handleRequest("POST", "orders/create", sale(1));
    const auto second = api.handleRequest("POST", "orders/create", sale(2));
    QCOMPARE(first.statusCode, 200);
    QCOMPARE(second.statusCode, 200);
    QCOMPARE((*first.data)["data"]["local_order_number"], Json("LAN-1718000000123"));
    // The second order in the same millisecond gets "-2", while the first keeps the plain number.
    QCOMPARE((*second.data)["data"]["local_order_number"], Json("LAN-1718000000123-2"));
    const auto orders = api.handleRequest("GET", "orders", std::nullopt);
    QCOMPARE((*orders.data)["data"].size(), size_t(2));
    // The later order comes second in the list, even though both have the same time.
    QCOMPARE((*orders.data)["data"][1]["provisional_id"], (*second.data)["data"]["provisional_id"]);
    QVERIFY(!orders.data->contains("success"));
    QCOMPARE(dbtest::count(t.raw(), "lan_sync_queue"), 2);
    QCOMPARE(dbtest::scalar(t.raw(), "SELECT source_type FROM pending_orders LIMIT 1"), QString("local"));
}

// What a paired till prints its receipt from: the lines it sent, each with
// its listing's product; a listing gone from the catalogue keeps its line.
void TestLanCore::orderInTheCloudsForm() {
    using namespace lan_core_test;
    dbtest::OpenDatabase t;
    QVERIFY(t.open());
    lan_core_test::addPrices(t.db(), 1, 2);
    LocalApiService api(1, t.db());
    // Listing 2 is in the catalogue and listing 40 is not. The lines add up to the total sent: 3 x
    // 2000 + 1 x 1000 = 7000.
    const Json sent{{"grand_total", 7000},
                    {"products", Json::array({Json{{"business_price_id", 2}, {"quantity", 3}, {"price", 2000}},
                                              Json{{"business_price_id", 40}, {"quantity", 1}, {"price", 1000}}})}};
    const auto created = api.handleRequest("POST", "orders/create", sent);
    QCOMPARE(created.statusCode, 200);
    const QString provisional = QString::fromStdString((*created.data)["data"]["provisional_id"].get<std::string>());
    const auto found = api.getThisOrder(provisional);
    QVERIFY(found.ok() && found.value);
    // Each line gains a total, 3 x 2000 = 6000 for the first. The line for listing 40 has no
    // `product` key at all, not one with null.
    QCOMPARE((*found.value)["order_products"],
             Json::parse(R"([{"business_price_id":2,"quantity":3,"price":2000,"total":6000.0,
                             "product":{"name":"Item 2 product","barcode":"code2"}},
                            {"business_price_id":40,"quantity":1,"price":1000,"total":1000.0}])"));
    QCOMPARE((*found.value)["products"], sent["products"]);
    // Its row number names no order of the cloud.
    const QString row = QString::number((*created.data)["data"]["local_id"].get<int64_t>());
    QVERIFY(api.getOrder(row).value);
    // `getThisOrder` answers a row number with success and no value, whereas `getOrder` finds the
    // order by it. A caller must check the value and not just `ok()`.
    QVERIFY(api.getThisOrder(row).ok() && !api.getThisOrder(row).value);
    QVERIFY(!LocalApiService(2, t.db()).getThisOrder(provisional).value);  // another business's till
}

void TestLanCore::deletedReceiptIsNotUploaded() {
    using namespace lan_core_test;
    dbtest::OpenDatabase t;
    QVERIFY(t.open());
    LocalApiService api(1, t.db());
    LocalApiService other(2, t.db());
    // Both receipts have the same member, 4, so the business is all that separates them in the
    // lookups below.
    const auto kept = other.handleRequest("POST", "held_receipts/create", Json{{"business_user_id", 4}});
    const auto made = api.handleRequest("POST", "held_receipts/create", Json{{"business_user_id", 4}, {"note", "x"}});
    QCOMPARE(made.statusCode, 200);
    const QString pid = QString::fromStdString((*made.data)["data"]["provisional_id"].get<std::string>());
    QCOMPARE(t.db().getPendingLanSyncItems(1, "held_receipt").value.size(), size_t(1));

    QCOMPARE(api.handleRequest("DELETE", "held_receipts/" + pid, std::nullopt).statusCode, 200);
    QCOMPARE(t.db().getHeldReceipts(1, 4).value.size(), size_t(0));
    // The queue item has to go together with the receipt; otherwise an upload would still be
    // pending for a receipt that was deleted.
    QCOMPARE(t.db().getPendingLanSyncItems(1, "held_receipt").value.size(), size_t(0));
    // Another business's receipt is neither deleted by its id nor unqueued.
    const auto otherId = (*kept.data)["data"]["local_id"].get<int64_t>();
    // The numeric row id really exists but belongs to business 2. The answer is 200 all the same,
    // so the status does not tell whether anything was deleted; the counts below do.
    QCOMPARE(api.handleRequest("DELETE", "held_receipts/" + QString::number(otherId), std::nullopt).statusCode, 200);
    QCOMPARE(t.db().getHeldReceipts(2, 4).value.size(), size_t(1));
    QCOMPARE(t.db().getPendingLanSyncItems(2, "held_receipt").value.size(), size_t(1));
}

void TestLanCore::paymentMethodsOfTheServedBusiness() {
    using namespace lan_core_test;
    dbtest::OpenDatabase t;
    QVERIFY(t.open());
    // A method without a `business_id` is common to all businesses, so Cash is listed for business
    // 1 while the method of business 2 is not.
    QVERIFY(t.db()
                .insertPaymentMethodsBatch({Json{{"id", 1}, {"name", "Cash"}},
                                            Json{{"id", 2}, {"name", "Card A"}, {"business_id", 1}},
                                            Json{{"id", 3}, {"name", "Card B"}, {"business_id", 2}}})
                .ok());
    LocalApiService api(1, t.db());
    const auto answer = api.handleRequest("POST", "payment_methods/list", std::nullopt);
    QCOMPARE(lan_core_test::names((*answer.data)["data"]), (QStringList{"Cash", "Card A"}));
}

void TestLanCore::idempotencyKeyAnswersTheFirstOrder() {
    using namespace lan_core_test;
    dbtest::OpenDatabase t;
    QVERIFY(t.open());
    LocalApiService api(1, t.db());
    // The origin holds the source, the client's device and the idempotency key, in that order.
    // Using the same origin twice stands for a till that sends its order again after missing the
    // answer.
    app::LanCreationOrigin origin{"lan_client", QString("till-2"), QString("key-1")};
    auto first = api.createOrder(Json{{"total", 5}}, origin);
    auto again = api.createOrder(Json{{"total", 5}}, origin);
    QVERIFY(first.ok() && again.ok());
    // The repeat returns the first result and writes nothing: one order and one queue item remain,
    // so the order is also uploaded once.
    QCOMPARE(again.value, first.value);
    QCOMPARE(dbtest::count(t.raw(), "pending_orders"), 1);
    QCOMPARE(dbtest::count(t.raw(), "lan_sync_queue"), 1);
    QCOMPARE(dbtest::scalar(t.raw(), "SELECT client_device_id FROM lan_sync_queue"), QString("till-2"));
}

TAVU_TEST_GUILESS_MAIN(TestLanCore)
}  // namespace test_lan_core

#include "test_lan_core.moc"
