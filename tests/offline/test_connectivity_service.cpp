/*
 * Drives the connectivity service against a fake platform and checks the online status it derives,
 * the signals it emits and when it calls the restored handler. Platform stands for the native
 * side: it answers the first check and later pushes change reports through the same messenger hub
 * the service is connected to. Tests either start the service by hand, to watch its first
 * emissions, or through started(), which returns once it is listening. Answers and signals arrive
 * through the event loop, so tests wait for an expected state, and call settle() before asserting
 * that nothing more came.
 */
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "offline/connectivity_service.h"
#include "support/fake_channels.h"

#include <QSignalSpy>
#include "support/qtest_kit.h"

#include <memory>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace test_connectivity_service {

using app::ConnectivityService;
using embedding::EncodableList;
using embedding::EncodableValue;
using testsupport::FakeAnswer;
using testsupport::waitUntil;

namespace {

// Builds the list of strings that the plug-in sends, so no kinds at all gives an empty list, which
// is a different report from one holding "none".
EncodableValue report(const QStringList& kinds) {
    EncodableList list;
    for (const QString& k : kinds) list.emplace_back(k.toStdString());
    return list;
}

// A connectivity plug-in that answers `check` with a report and pushes changes.
struct Platform {
    // The handler reads answer when the check arrives, so a test may replace it until the service
    // asks. It captures this, so a Platform has to stay where it was built.
    explicit Platform(const QStringList& first) {
        check.on("check", [this](const EncodableValue&) { return answer; });
        answer = FakeAnswer::ok(report(first));
    }
    // Must stay the first member: both fakes below are built from its native end, and members are
    // built in order of declaration.
    embedding::MessengerHub hub;
    testsupport::FakeChannel check{hub.nativeEnd(), embedding::channels::kConnectivity};
    testsupport::FakeEventSource changes{hub.nativeEnd(), embedding::channels::kConnectivityChanges};
    FakeAnswer answer;
};

// Starts a service on the platform and waits until it listens for changes.
std::unique_ptr<ConnectivityService> started(Platform& platform, int* restored) {
    auto service = std::make_unique<ConnectivityService>(platform.hub.appEnd());
    service->setRestoredHandler([restored] { ++*restored; });
    bool done = false;
    service->initialize([&] { done = true; });
    // Waiting for done alone is not enough, because a change sent before the service listens might
    // not reach it. A timeout gives null, which the callers check before going on.
    if (!waitUntil([&] { return done && platform.changes.hasListener(); })) return nullptr;
    return service;
}

QList<bool> emitted(const QSignalSpy& spy) {
    QList<bool> out;
    for (const auto& args : spy) out << args.at(0).toBool();
    return out;
}

// Lets queued emissions arrive.
void settle() { QTest::qWait(20); }

}  // namespace

class TestConnectivityService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstReport_data();
    void firstReport();
    void failedCheckCountsAsOnline();
    void lossAndReturnCallTheUploadHandlerOnce();
    void localNetworkLinkNeverUploads();
    void initializeTwiceSubscribesOnce();
};

void TestConnectivityService::firstReport_data() {
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("online");
    // One kind other than "none" is enough to be online, and an unfamiliar kind counts as a
    // connection too.
    QTest::newRow("wifi and none") << QStringList{"wifi", "none"} << true;
    QTest::newRow("ethernet") << QStringList{"ethernet"} << true;
    QTest::newRow("unknown kind") << QStringList{"satellite"} << true;
    QTest::newRow("empty") << QStringList{} << false;
    QTest::newRow("none") << QStringList{"none"} << false;
    QTest::newRow("none twice") << QStringList{"none", "none"} << false;
}

void TestConnectivityService::firstReport() {
    QFETCH(QStringList, kinds);
    QFETCH(bool, online);
    Platform platform(kinds);
    auto service = std::make_unique<ConnectivityService>(platform.hub.appEnd());
    // Attached before initialize, so emissions made while starting are recorded.
    QSignalSpy spy(service.get(), &ConnectivityService::onlineStatusChanged);
    int restored = 0;
    service->setRestoredHandler([&] { ++restored; });
    bool done = false;
    service->initialize([&] { done = true; });
    QVERIFY(waitUntil([&] { return done; }));
    settle();
    QCOMPARE(service->isOnline(), online);
    QCOMPARE(service->isEffectivelyOnline(), online);
    // Starting online emits nothing; starting offline emits false once.
    QCOMPARE(emitted(spy), online ? QList<bool>{} : QList<bool>{false});
    QCOMPARE(restored, 0);
}

void TestConnectivityService::failedCheckCountsAsOnline() {
    Platform platform({});
    // Replaces the constructor's empty report, which would have meant offline, before the service
    // asks.
    platform.answer = FakeAnswer::fail("unavailable", "no monitor");
    int restored = 0;
    auto service = std::make_unique<ConnectivityService>(platform.hub.appEnd());
    QSignalSpy spy(service.get(), &ConnectivityService::onlineStatusChanged);
    bool done = false;
    service->initialize([&] { done = true; });
    QVERIFY(waitUntil([&] { return done; }));
    settle();
    QVERIFY(service->isOnline());
    // Unlike a successful report of being online, which emits nothing, the failed check emits true
    // once.
    QCOMPARE(emitted(spy), QList<bool>{true});
    QCOMPARE(restored, 0);
}

void TestConnectivityService::lossAndReturnCallTheUploadHandlerOnce() {
    Platform platform({"wifi"});
    int restored = 0;
    auto service = started(platform, &restored);
    QVERIFY(service);
    QSignalSpy spy(service.get(), &ConnectivityService::onlineStatusChanged);

    platform.changes.send(report({"none"}));
    // The loss must have landed before the return is sent, so that the service goes through both
    // states.
    QVERIFY(waitUntil([&] { return !service->isOnline(); }));
    platform.changes.send(report({"wifi"}));
    QVERIFY(waitUntil([&] { return restored == 1; }));
    platform.changes.send(report({"wifi", "ethernet"}));  // still online: no new return
    settle();
    QCOMPARE(restored, 1);
    QCOMPARE(emitted(spy), (QList<bool>{false, true}));
}

void TestConnectivityService::localNetworkLinkNeverUploads() {
    Platform platform({"wifi"});
    int restored = 0;
    auto service = started(platform, &restored);
    QVERIFY(service);
    QSignalSpy spy(service.get(), &ConnectivityService::onlineStatusChanged);

    service->setLanConnected(true);  // emitted although nothing changed
    service->setLanConnected(true);  // the same value: nothing
    settle();
    QCOMPARE(emitted(spy), QList<bool>{true});

    // The internet goes and returns behind the link: the effective status
    // never changes, so nothing is emitted and nothing uploads.
    platform.changes.send(report({"none"}));
    QVERIFY(waitUntil([&] { return !service->isOnline(); }));
    QVERIFY(service->isEffectivelyOnline());
    platform.changes.send(report({"wifi"}));
    QVERIFY(waitUntil([&] { return service->isOnline(); }));
    settle();
    QCOMPARE(emitted(spy), QList<bool>{true});

    // The link comes up while the internet is down: online in effect only.
    service->setLanConnected(false);
    platform.changes.send(report({"none"}));
    QVERIFY(waitUntil([&] { return !service->isEffectivelyOnline(); }));
    service->setLanConnected(true);
    settle();
    QVERIFY(!service->isOnline());
    QVERIFY(service->isEffectivelyOnline());
    // In order: link up, link down with the internet still there, internet lost, link up again.
    // The second true repeats the status because a change of the link is emitted even when the
    // effective status stays the same.
    QCOMPARE(emitted(spy), (QList<bool>{true, true, false, true}));
    // The internet did return once, but behind the link, and the last rise came from the link
    // alone; neither counts as a restored connection.
    QCOMPARE(restored, 0);
}

void TestConnectivityService::initializeTwiceSubscribesOnce() {
    Platform platform({"wifi"});
    int restored = 0;
    auto service = started(platform, &restored);
    QVERIFY(service);
    bool again = false;
    service->initialize([&] { again = true; });
    // Checked without waiting: the second call has to run its callback before it returns.
    QVERIFY(again);
    settle();
    QCOMPARE(platform.check.callCount("check"), 1);
    QCOMPARE(platform.changes.listenCount(), 1);
}

// The Q_OBJECT class lives in this source file, so its moc output is included below, after the
// class and outside the namespace.
TAVU_TEST_GUILESS_MAIN(TestConnectivityService)
}  // namespace test_connectivity_service

#include "test_connectivity_service.moc"
