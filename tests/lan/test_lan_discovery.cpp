// DNS-SD advertisement and browsing through fake plug-in handlers, the
// plug-in itself on an Avahi daemon the test starts in a loopback-only
// network namespace, the direct calls a till makes before it is a client,
// and the server manager.

#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "embedding/plugin_registrar.h"
#include "lan/client/lan_discovery_client.h"
#include "lan/models/lan_config_service.h"
#include "lan/lan_server_manager.h"
#include "lan/server/lan_discovery_server.h"
#include "lan/server/lan_server.h"
#include "offline/database/db_test_util.h"
#include "own_avahi.h"
#include "plugins/service_discovery/service_discovery_plugin.h"
#include "support/fake_channels.h"
#include "support/qtest_kit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTcpServer>

namespace test_lan_discovery {

namespace lan_discovery_test {

using app::LanDiscoveryClient;
using app::LanDiscoveryServer;
using app::LanServerInfo;
using embedding::EncodableList;
using embedding::EncodableMap;
using embedding::EncodableValue;
using testsupport::FakeAnswer;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

// TXT values cross the channel as raw bytes and not as strings, so they may hold bytes that are
// not valid text.
std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Builds the event that the browse stream delivers for one resolved service. Type and host are
// fixed; an empty `addresses` gives an empty list in the event, not a missing key.
EncodableValue found(const std::string& name, std::vector<std::string> addresses, int port, EncodableMap txt) {
    EncodableList list;
    for (auto& a : addresses) list.emplace_back(a);
    EncodableMap service{{EncodableValue("name"), EncodableValue(name)},
                         {EncodableValue("type"), EncodableValue("_korvo-pos._tcp")},
                         {EncodableValue("host"), EncodableValue("till.local")},
                         {EncodableValue("port"), EncodableValue(int64_t(port))},
                         {EncodableValue("addresses"), EncodableValue(std::move(list))},
                         {EncodableValue("txt"), EncodableValue(std::move(txt))}};
    return EncodableMap{{EncodableValue("event"), EncodableValue("found")},
                        {EncodableValue("service"), EncodableValue(std::move(service))}};
}

// The device id is the same in each result, so servers built with it can be told apart by address,
// port and business but not by device.
EncodableMap txtOf(const std::string& business, const std::string& id) {
    return EncodableMap{{EncodableValue("businessName"), EncodableValue(bytes(business))},
                        {EncodableValue("businessId"), EncodableValue(bytes(id))},
                        {EncodableValue("deviceId"), EncodableValue(bytes("srv-1"))},
                        {EncodableValue("version"), EncodableValue(bytes("77"))}};
}

// The plug-in channels of one test with a fake DNS-SD facility.
struct Platform {
    // The hub must be declared first: the two fakes attach to its native end while they are being
    // built, and members are destroyed in reverse order, so they also go before it.
    embedding::MessengerHub hub;
    testsupport::FakeChannel dns{hub.nativeEnd(), embedding::channels::kServiceDiscovery};
    testsupport::FakeEventSource browse{hub.nativeEnd(), embedding::channels::kServiceDiscoveryBrowse};
};


}  // namespace lan_discovery_test

// Most slots replace the platform with fake channels and check one side of the traffic. The
// plug-in slot alone needs the daemon that `initTestCase` starts; the manager slots share the
// configuration service of the process and therefore use different business ids.
class TestLanDiscovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void advertisementTxtKeysOrderAndBytes();
    void browseListsOneEntryPerAddressAndPort();
    void sweepKeeps120SecondsAndDrops121();
    void pluginRegistersAndBrowsesOnAvahi();
    void directCallsBeforePairing();
    void interfaceOrder_data();
    void interfaceOrder();
    void managerPortInUseLeavesConfigUnchanged();
    void managerAnotherBusinessStopsTheFirst();
    void managerSweepForgetsQuietUnpairedClients();
    void managerFailedAdvertisementKeepsServing();

private:
    std::unique_ptr<testsupport::TempEnvironment> env_;
    std::unique_ptr<testsupport::OwnAvahi> avahi_;
    // Null when the variable was not set at the start, which is not the same as empty; the cleanup
    // uses this to choose between unsetting and restoring it.
    QByteArray systemBus_;
};

void TestLanDiscovery::initTestCase() {
    using namespace lan_discovery_test;
    // The configuration service of the process keeps its file here.
    env_ = std::make_unique<testsupport::TempEnvironment>();
    app::LanConfigService::instance();
    // The plug-in's Avahi client finds the daemon on the system bus: ours,
    // before anything in this process opens a bus.
    avahi_ = std::make_unique<testsupport::OwnAvahi>();
    systemBus_ = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    // A daemon that does not start is not a failure here. The reason is logged and the one test
    // that depends on it skips itself.
    if (avahi_->start()) qputenv("DBUS_SYSTEM_BUS_ADDRESS", avahi_->busAddress().toUtf8());
    else qInfo().noquote() << "no Avahi daemon of this test's own:" << avahi_->reason();
}

void TestLanDiscovery::cleanupTestCase() {
    // The daemon goes first, and then the variable is put back so that it no longer names the bus
    // of a daemon that has ended.
    avahi_.reset();
    if (systemBus_.isNull()) qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus_);
}

void TestLanDiscovery::advertisementTxtKeysOrderAndBytes() {
    using namespace lan_discovery_test;
    Platform p;
    p.dns.on("register", FakeAnswer::ok(EncodableValue(int64_t(7))));
    p.dns.on("unregister", FakeAnswer::ok());
    LanDiscoveryServer server(p.hub.appEnd());
    // The value "pending" stands for a callback that has not come yet. Success is reported as no
    // error, so an empty start value could not be told from success.
    std::optional<QString> error = QString("pending");
    server.startBroadcasting(12, QString::fromUtf8("Café Été"), 8080, [&](const std::optional<QString>& e) { error = e; });
    QVERIFY(waitUntil([&] { return !error || *error != "pending"; }));
    QCOMPARE(error, std::nullopt);
    QVERIFY(server.isBroadcasting());
    const auto& args = p.dns.calls().at(0).arguments;
    QCOMPARE(*embedding::mapLookup(args, "name"), EncodableValue(std::string("Korvo POS - Café Été")));
    QCOMPARE(*embedding::mapLookup(args, "type"), EncodableValue("_korvo-pos._tcp"));
    QCOMPARE(embedding::mapLookup(args, "port")->longValue(), 8080);
    // The TXT record is a list of key and value pairs and not a map, so that the order of the keys
    // reaches the plug-in; the test fixes that order.
    const auto& txt = *embedding::mapLookup(args, "txt")->getIf<EncodableList>();
    QStringList keys;
    std::vector<std::vector<uint8_t>> values;
    for (const auto& pair : txt) {
        const auto& kv = *pair.getIf<EncodableList>();
        keys << QString::fromStdString(*kv[0].getIf<std::string>());
        values.push_back(*kv[1].getIf<std::vector<uint8_t>>());
    }
    QCOMPARE(keys, (QStringList{"deviceId", "version", "businessName", "businessId", "platform"}));
    // No device id was set in this test, and the advertisement then carries this fixed text
    // instead of leaving the key out.
    QCOMPARE(values[0], bytes("unknown_device"));
    QCOMPARE(values[1], bytes("77"));
    // The name is sent as UTF-8: each accented letter takes two bytes, so the 8 characters become
    // 11 bytes.
    QCOMPARE(values[2], bytes("Caf\xc3\xa9 \xc3\x89t\xc3\xa9"));
    QCOMPARE(values[3], bytes("12"));
    QCOMPARE(values[4], bytes("desktop"));

    bool stopped = false;
    server.stopBroadcasting([&](const std::optional<QString>& e) { stopped = !e; });
    QVERIFY(waitUntil([&] { return stopped; }));
    // The 7 that `register` answered is the handle that `unregister` must send back; without it
    // the plug-in could not know which service to withdraw.
    QCOMPARE(*embedding::mapLookup(p.dns.calls().at(1).arguments, "handle"), EncodableValue(int64_t(7)));
    QVERIFY(!server.isBroadcasting());
}

void TestLanDiscovery::browseListsOneEntryPerAddressAndPort() {
    using namespace lan_discovery_test;
    Platform p;
    LanDiscoveryClient client(p.hub.appEnd());
    QSignalSpy changes(&client, &LanDiscoveryClient::serversChanged);
    client.startDiscovery();
    // Discovery starts asynchronously, so the test waits until the stream has a listener before it
    // sends events.
    QVERIFY(waitUntil([&] { return p.browse.hasListener(); }));
    // An entry is a pair of address and port, so this event makes two. The two repeats add none,
    // Bar has no address, Deli adds one and Junk none: 3 in the end.
    p.browse.send(found("Korvo POS - Cafe", {"192.168.1.20", "10.0.0.5"}, 8080, txtOf("Cafe", "12")));
    p.browse.send(found("Korvo POS - Cafe", {"192.168.1.20"}, 8080, txtOf("Cafe", "12")));  // again
    p.browse.send(found("Korvo POS - Cafe", {"10.0.0.5"}, 8080, txtOf("Cafe", "12")));      // its other address
    p.browse.send(found("Korvo POS - Bar", {}, 8080, txtOf("Bar", "13")));                  // no addresses
    // Without a business name the entry shows the service's own name, and an id such as "x1" that
    // is no number leaves the business unknown. Neither makes the server unusable.
    EncodableMap noName{{EncodableValue("businessId"), EncodableValue(bytes("x1"))}};
    p.browse.send(found("Korvo POS - Deli", {"192.168.1.30"}, 9090, noName));
    // The bytes 0xff and 0xfe never occur in valid UTF-8. The whole event is dropped, not just the
    // name.
    EncodableMap broken{{EncodableValue("businessName"), EncodableValue(std::vector<uint8_t>{0xff, 0xfe})}};
    p.browse.send(found("Korvo POS - Junk", {"192.168.1.40"}, 8080, broken));
    // A lost event does not remove the entries of that service; both addresses of Cafe are still
    // listed below. Entries leave the list by age, in `sweep`.
    p.browse.send(EncodableMap{{EncodableValue("event"), EncodableValue("lost")},
                               {EncodableValue("service"), EncodableMap{{EncodableValue("name"), EncodableValue("Korvo POS - Cafe")}}}});
    QVERIFY(waitUntil([&] { return changes.count() >= 4; }));
    // The bad event and the lost event came last. The short wait gives them time to act, so a
    // wrong entry or a wrong removal would show.
    QTest::qWait(20);
    const auto servers = client.servers();
    QCOMPARE(servers.size(), 3);
    QCOMPARE(servers[0].url(), QString("http://192.168.1.20:8080"));
    QCOMPARE(servers[0].businessId(), std::optional<int64_t>(12));
    QCOMPARE(servers[0].deviceId(), QString("srv-1"));
    QCOMPARE(servers[1].url(), QString("http://10.0.0.5:8080"));
    QCOMPARE(servers[2].businessName(), QString("Korvo POS - Deli"));
    QCOMPARE(servers[2].businessId(), std::nullopt);
    QCOMPARE(servers[2].port(), 9090);

    // Already discovering: the list stays.
    client.startDiscovery();
    QCOMPARE(client.servers().size(), 3);
    // Stopping detaches the listener but keeps the list, so the servers found so far can still be
    // shown.
    client.stopDiscovery();
    QVERIFY(waitUntil([&] { return !p.browse.hasListener(); }));
    QCOMPARE(client.servers().size(), 3);
}

void TestLanDiscovery::sweepKeeps120SecondsAndDrops121() {
    using namespace lan_discovery_test;
    Platform p;
    LanDiscoveryClient client(p.hub.appEnd());
    QDateTime now(QDate(2024, 5, 1), QTime(9, 0));
    // The clock reads `now` by reference, so moving the variable ages the entries without any
    // waiting. Events are handed straight to the client and need no running discovery.
    client.setClock([&] { return now; });
    client.handleBrowseEvent(found("Korvo POS - Cafe", {"192.168.1.20"}, 8080, txtOf("Cafe", "12")));
    now = now.addSecs(100);
    client.handleBrowseEvent(found("Korvo POS - Bar", {"192.168.1.21"}, 8080, txtOf("Bar", "13")));
    now = now.addSecs(20);  // Cafe: 120 s
    // An entry of exactly 120 seconds stays; the limit is passed one second later. Bar was seen
    // 100 seconds after Cafe and is far from it both times.
    client.sweep();
    QCOMPARE(client.servers().size(), 2);
    now = now.addSecs(1);  // Cafe: 121 s, Bar: 21 s
    client.sweep();
    QCOMPARE(client.servers().size(), 1);
    QCOMPARE(client.servers()[0].businessName(), QString("Bar"));
}

void TestLanDiscovery::pluginRegistersAndBrowsesOnAvahi() {
    using namespace lan_discovery_test;
    if (!avahi_->running()) QSKIP(qPrintable(avahi_->reason()));
    embedding::MessengerHub hub;
    // Declared after the hub, the owner is destroyed before it, together with any objects parented
    // to it.
    QObject owner;
    embedding::PluginRegistrar registrar("service_discovery", hub.nativeEnd(), nullptr, &owner);
    registerServiceDiscoveryPlugin(&registrar);

    LanDiscoveryServer server(hub.appEnd());
    // The process id keeps this service apart from one that a parallel run of the test may
    // advertise.
    const QString business = "Plugin Test " + QString::number(QCoreApplication::applicationPid());
    std::optional<QString> error = QString("pending");
    server.startBroadcasting(31, business, 48123, [&](const std::optional<QString>& e) { error = e; });
    QVERIFY(lan_discovery_test::waitUntil([&] { return !error || *error != "pending"; }));
    QVERIFY2(!error, qPrintable(error.value_or(QString())));

    LanDiscoveryClient client(hub.appEnd());
    client.startDiscovery();
    // Announcing and resolving over a real daemon takes longer than a fake channel, hence the
    // longer limit. Name, port and business must all match on one entry, which shows that the TXT
    // record arrived too.
    QVERIFY(lan_discovery_test::waitUntil(
        [&] {
            for (const auto& s : client.servers())
                if (s.businessName() == business && s.port() == 48123 && s.businessId() == 31) return true;
            return false;
        },
        10000));
    client.stopDiscovery();

    // Withdrawn: a browse of the daemon says the service is lost.
    bool lost = false;
    // The client keeps its entries on a lost event, so its list cannot show the withdrawal. A raw
    // stream on the same channel can, and it must listen before the broadcast stops.
    embedding::EventStream browse(hub.appEnd(), embedding::channels::kServiceDiscoveryBrowse);
    browse.listen(EncodableValue(EncodableMap{{EncodableValue("type"), EncodableValue(LanDiscoveryServer::kServiceType)}}),
                  [&](const embedding::Envelope& event) {
                      if (event.kind != embedding::Envelope::Kind::Success) return;
                      const EncodableValue* kind = embedding::mapLookup(event.value, "event");
                      const EncodableValue* service = embedding::mapLookup(event.value, "service");
                      // Each lookup may give null, so the checks are chained: an event without a
                      // service, or with values of another type, is passed over. The name is
                      // searched for the business text because the service name has a prefix.
                      const EncodableValue* name = service ? embedding::mapLookup(*service, "name") : nullptr;
                      const auto* kindText = kind ? kind->getIf<std::string>() : nullptr;
                      const auto* nameText = name ? name->getIf<std::string>() : nullptr;
                      if (kindText && nameText && *kindText == "lost" && QString::fromStdString(*nameText).contains(business))
                          lost = true;
                  });
    bool stopped = false;
    server.stopBroadcasting([&](const std::optional<QString>& e) { stopped = !e; });
    QVERIFY(lan_discovery_test::waitUntil([&] { return stopped; }));
    QVERIFY(lan_discovery_test::waitUntil([&] { return lost; }));
    // The listener writes to the local `lost` by reference, so it is cancelled before the function
    // ends.
    browse.cancel();
}

void TestLanDiscovery::directCallsBeforePairing() {
    using namespace lan_discovery_test;
    dbtest::OpenDatabase t;
    QVERIFY(t.open());
    app::LanServer server(t.db());
    // Port 0 lets the system pick a free port, and the real number is read from the server
    // afterwards. The test thus does not clash with a server on a fixed port.
    QVERIFY(server.start(1, 0));
    const int port = *server.port();
    LanDiscoveryClient client;

    std::optional<bool> reachable;
    client.testConnection("127.0.0.1", port, [&](bool ok) { reachable = ok; });
    QVERIFY(lan_discovery_test::waitUntil([&] { return reachable.has_value(); }));
    QVERIFY(*reachable);

    // A closed port answers no at once.
    QTcpServer closed;
    // Binding and closing again yields a port number on which nothing listens, so the connection
    // is refused.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const int closedPort = closed.serverPort();
    closed.close();
    reachable.reset();
    QElapsedTimer timer;
    timer.start();
    client.testConnection("127.0.0.1", closedPort, [&](bool ok) { reachable = ok; });
    QVERIFY(lan_discovery_test::waitUntil([&] { return reachable.has_value(); }));
    QVERIFY(!*reachable);
    // A refusal has to be reported as soon as it arrives; waiting for a connection timeout would
    // go past this limit.
    QVERIFY(timer.elapsed() < 3000);
    QVERIFY(LanDiscoveryClient::troubleshootingLines("refused", "10.0.0.5", 8123).join('\n').contains("8123/tcp"));

    std::optional<app::LanRegistration> result;
    auto done = [&](const app::LanRegistration& r) { result = r; };
    client.registerWithServer("127.0.0.1", "till-2", "Till 2", port, "000000", 1, done);
    QVERIFY(lan_discovery_test::waitUntil([&] { return result.has_value(); }));
    // The pairing code could happen to be "000000", in which case the registration above was
    // correct. The status is checked just when the code was in fact wrong.
    if (server.pairing().current() != "000000") QCOMPARE(result->statusCode, std::optional<int>(401));

    result.reset();
    // The code is right but business 2 is not the one served. The refusal carries its own flag, so
    // a till can tell it from a wrong code, and no token is given out.
    client.registerWithServer("127.0.0.1", "till-2", "Till 2", port, server.pairing().current(), 2, done);
    QVERIFY(lan_discovery_test::waitUntil([&] { return result.has_value(); }));
    QVERIFY(!result->ok);
    QVERIFY(result->otherBusiness);
    QCOMPARE(result->accessToken, std::nullopt);

    result.reset();
    // The code is read from the server again for this call, so the test does not rely on it
    // staying the same after earlier attempts.
    client.registerWithServer("127.0.0.1", "till-3", "Till 3", port, server.pairing().current(), 1, done);
    QVERIFY(lan_discovery_test::waitUntil([&] { return result.has_value(); }));
    QVERIFY(result->ok);
    QVERIFY(result->accessToken);

    // The ping carries the business's own stored token.
    QVERIFY(app::LanConfigService::instance().setAccessToken(41, *result->accessToken));
    // The outer optional says whether the callback has come, the inner one whether the server gave
    // a status. A failed ping is thus a set outer value with nothing inside.
    std::optional<std::optional<Json>> status;
    client.pingServer("127.0.0.1", "till-3", port, 41, [&](const std::optional<Json>& s) { status = s; });
    QVERIFY(lan_discovery_test::waitUntil([&] { return status.has_value(); }));
    QVERIFY(status->has_value());
    QCOMPARE((**status)["status"], Json("running"));
    status.reset();
    client.pingServer("127.0.0.1", "till-3", port, 42, [&](const std::optional<Json>& s) { status = s; });
    QVERIFY(lan_discovery_test::waitUntil([&] { return status.has_value(); }));
    QVERIFY(!status->has_value());  // another business's configuration has no token
}

void TestLanDiscovery::interfaceOrder_data() {
    using namespace lan_discovery_test;
    // Names and addresses belong together by position, and each interface in these rows has one
    // address.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("expected");
    // The virtual adapters move behind the real ones, and within each group the given order stays:
    // first and third, then second and fourth.
    QTest::newRow("the example")
        << QStringList{"Ethernet", "vEthernet (WSL)", "Wi-Fi", "VMware Network Adapter VMnet1"}
        << QStringList{"192.168.1.20", "172.20.0.1", "10.0.0.5", "192.168.56.1"}
        << QStringList{"192.168.1.20", "10.0.0.5", "172.20.0.1", "192.168.56.1"};
    // The name decides and not the address range: veth12ab and vmnet8 have ordinary private
    // addresses and still come after eth0.
    QTest::newRow("this platform's bridges")
        << QStringList{"docker0", "eth0", "virbr0", "veth12ab", "vboxnet0", "vmnet8"}
        << QStringList{"172.17.0.1", "192.168.1.7", "192.168.122.1", "10.1.0.1", "192.168.56.1", "10.8.0.1"}
        << QStringList{"192.168.1.7", "172.17.0.1", "192.168.122.1", "10.1.0.1", "192.168.56.1", "10.8.0.1"};
    // Link-local and loopback addresses are left out altogether, so four interfaces give two
    // results. The address of eth1 goes ahead of that of eth0, which shows that the range of an
    // address counts when the names are alike.
    QTest::newRow("ranges") << QStringList{"eth0", "eth1", "eth2", "lo"}
                            << QStringList{"172.16.5.5", "100.64.1.2", "169.254.10.10", "127.0.0.1"}
                            << QStringList{"100.64.1.2", "172.16.5.5"};
}

void TestLanDiscovery::interfaceOrder() {
    using namespace lan_discovery_test;
    QFETCH(QStringList, names);
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, expected);
    std::vector<app::LanNetworkInterface> interfaces;
    for (qsizetype i = 0; i < names.size(); ++i) interfaces.push_back({names[i], {addresses[i]}});
    dbtest::OpenDatabase t;
    app::LanServer server(t.db());
    // Listing the addresses needs neither an advertiser nor an open database, so the manager gets
    // a null advertiser and `t` is never opened.
    app::LanServerManager manager(server, nullptr, t.db());
    manager.setInterfaceLister([interfaces] { return interfaces; });
    QCOMPARE(manager.getLocalIpAddresses(), expected);
}

namespace lan_discovery_test {

// A manager on fake channels whose advertisement answers `answer`.
struct Managed {
    // The order of the members matters: the server uses the database, and the manager uses the
    // server, the channels and the database. Destruction runs the other way round, with the
    // manager first.
    dbtest::OpenDatabase t;
    Platform p;
    app::LanServer server{t.db()};
    app::LanServerManager manager{server, new LanDiscoveryServer(p.hub.appEnd()), t.db()};

    explicit Managed(FakeAnswer answer = FakeAnswer::ok(EncodableValue(int64_t(1)))) {
        p.dns.on("register", answer);
        p.dns.on("unregister", FakeAnswer::ok());
        manager.setAdvertiseWait(std::chrono::milliseconds(300));
    }
    // Turns the asynchronous start into a plain result. A start that reports failure and one that
    // does not answer in time both give false. No port means that the manager picks it from the
    // business's configuration.
    bool start(int64_t businessId, std::optional<int> port) {
        std::optional<bool> result;
        manager.startServer(businessId, port, [&](bool ok) { result = ok; });
        waitUntil([&] { return result.has_value(); });
        return result.value_or(false);
    }
    // The probe closes on return and so frees the port for the server. Nothing is returned when no
    // port could be bound.
    std::optional<int> freePort() {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::AnyIPv4, 0)) return std::nullopt;
        return int(probe.serverPort());
    }
};

}  // namespace lan_discovery_test

void TestLanDiscovery::managerPortInUseLeavesConfigUnchanged() {
    using namespace lan_discovery_test;
    lan_discovery_test::Managed m;
    QVERIFY(m.t.open());
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::AnyIPv4, 0));
    auto& config = app::LanConfigService::instance();
    const Json before = config.getConfig(51).toJson();
    // The other socket holds the port during the whole test, so the start must fail, and it must
    // leave the manager neither running nor starting.
    QVERIFY(!m.start(51, int(taken.serverPort())));
    QVERIFY(!m.manager.isRunning());
    QVERIFY(!m.manager.isStarting());
    QCOMPARE(config.getConfig(51).toJson(), before);
    const auto ids = config.getConfiguredBusinessIds();
    // Comparing the configuration is not enough, since an entry stored with default values would
    // read the same as none. The list of ids shows that nothing was written.
    QVERIFY(std::find(ids.begin(), ids.end(), 51) == ids.end());
}

void TestLanDiscovery::managerAnotherBusinessStopsTheFirst() {
    using namespace lan_discovery_test;
    lan_discovery_test::Managed m;
    QVERIFY(m.t.open());
    // The advertised name below comes from this stored business, which has to exist before the
    // manager starts for it.
    QVERIFY(m.t.db().insertOrUpdateBusiness(62, Json{{"id", 62}, {"name", "Second Shop"}}).ok());
    const auto port = m.freePort();
    QVERIFY(port);
    QVERIFY(m.start(61, *port));
    QCOMPARE(m.manager.currentBusinessId(), std::optional<int64_t>(61));
    QVERIFY(m.start(61, std::nullopt));  // already serving it
    // Starting again for the same business succeeds without a second registration, so a repeated
    // start does not advertise the till twice.
    QCOMPARE(m.p.dns.callCount("register"), 1);
    auto& config = app::LanConfigService::instance();
    QCOMPARE(config.getConfig(61).role, app::LanRole::server);
    QCOMPARE(config.getConfig(61).serverPort, *port);

    QVERIFY(m.start(62, std::nullopt));  // its own configured port: 8080 unless taken
    QCOMPARE(m.manager.currentBusinessId(), std::optional<int64_t>(62));
    // Serving one business at a time means that the first gives up its role and its advertisement
    // when the second starts.
    QCOMPARE(config.getConfig(61).role, app::LanRole::none);
    QCOMPARE(m.p.dns.callCount("unregister"), 1);
    // The last call is the registration of the second business, so the first was withdrawn before
    // it.
    QCOMPARE(*embedding::mapLookup(m.p.dns.calls().back().arguments, "name"),
             embedding::EncodableValue(std::string("Korvo POS - Second Shop")));
    QCOMPARE(m.server.businessId(), 62);
    std::optional<bool> stopped;
    m.manager.stopServer([&] { stopped = true; });
    QVERIFY(lan_discovery_test::waitUntil([&] { return stopped.has_value(); }));
    QVERIFY(!m.manager.isRunning());
    QCOMPARE(config.getConfig(62).role, app::LanRole::none);
}

void TestLanDiscovery::managerSweepForgetsQuietUnpairedClients() {
    using namespace lan_discovery_test;
    lan_discovery_test::Managed m;
    QVERIFY(m.t.open());
    auto& db = m.t.db();
    QVERIFY(db.upsertConnectedClient("quiet", "10.0.0.4").ok());
    // This client is quiet for as long as the first, but it is registered with a token hash. It
    // has to survive the sweep, or a paired till would lose its registration after a pause.
    QVERIFY(db.registerConnectedClient("paired", "10.0.0.6", QString("Till"), QString("windows"), "hash", 71).ok());
    // The ticks move the database's clock and not real time. After both, 2 + 29 = 31 minutes have
    // passed for the first two clients and 29 for the third, so the limit lies between them.
    m.t.tick(2 * 60 * 1000);
    QVERIFY(db.upsertConnectedClient("recent", "10.0.0.5").ok());
    m.t.tick(29 * 60 * 1000);  // quiet and paired: 31 minutes; recent: 29
    // The interval is shortened before the start so that a sweep happens within the test's waiting
    // time.
    m.manager.setSweepInterval(std::chrono::milliseconds(20));
    QSignalSpy changed(&m.manager, &app::LanServerManager::changed);
    QVERIFY(m.start(71, m.freePort()));
    QVERIFY(lan_discovery_test::waitUntil([&] { return db.getConnectedClientsCount().value == 2; }));
    QStringList left;
    for (const auto& row : m.manager.getConnectedClients()) {
        left << QString::fromStdString(row["device_id"].get<std::string>());
        // The token hash stays in the database and is withheld from the rows the manager hands
        // out.
        QVERIFY(!row.contains("token_hash"));
    }
    left.sort();
    QCOMPARE(left, (QStringList{"paired", "recent"}));
    QVERIFY(changed.count() >= 3);  // start began, ended, a sweep
    m.manager.dispose();
}

void TestLanDiscovery::managerFailedAdvertisementKeepsServing() {
    using namespace lan_discovery_test;
    lan_discovery_test::Managed m(FakeAnswer::fail("unavailable", "the Avahi daemon is not running"));
    QVERIFY(m.t.open());
    // The advertisement fails, but the start still reports success: tills can reach the server by
    // its address. The error is kept for display, and the role is saved as for any other start.
    QVERIFY(m.start(81, m.freePort()));
    QVERIFY(m.manager.isRunning());
    QVERIFY(!m.manager.isAdvertised());
    QVERIFY(m.manager.advertisementError().contains("Avahi daemon is not running"));
    QCOMPARE(m.manager.currentBusinessId(), std::optional<int64_t>(81));
    QCOMPARE(app::LanConfigService::instance().getConfig(81).role, app::LanRole::server);

    // No answer at all: the start waits no longer than its limit.
    lan_discovery_test::Managed silent;
    QVERIFY(silent.t.open());
    silent.p.dns.on("register", [](const EncodableValue&) { return FakeAnswer::ok(); });
    embedding::MessengerHub deaf;  // a channel nobody answers
    app::LanServer server(silent.t.db());
    app::LanServerManager manager(server, new LanDiscoveryServer(deaf.appEnd()), silent.t.db());
    // The wait for an answer is cut to 200 milliseconds; the check under 2 seconds leaves room for
    // the rest of the start.
    manager.setAdvertiseWait(std::chrono::milliseconds(200));
    QElapsedTimer timer;
    timer.start();
    std::optional<bool> result;
    manager.startServer(82, silent.freePort(), [&](bool ok) { result = ok; });
    QVERIFY(lan_discovery_test::waitUntil([&] { return result.has_value(); }));
    QVERIFY(*result);
    QVERIFY(timer.elapsed() < 2000);
    m.manager.stopServer();
    manager.stopServer();
    // Both stops were asked for without a callback. The short wait runs the event loop while the
    // managers and their channels still exist.
    QTest::qWait(50);
}

TAVU_TEST_GUILESS_MAIN(TestLanDiscovery)
}  // namespace test_lan_discovery

#include "test_lan_discovery.moc"
