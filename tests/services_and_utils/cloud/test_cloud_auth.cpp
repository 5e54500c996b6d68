/*
 * Signs in against a FakeCloud and follows what the client does with the session: the states it
 * streams, the sealed file it keeps, and the tokens it sends. Each test puts up a TempEnvironment
 * and a FakeCloud, then one or more CloudHarness objects that share both, so a new harness acts as
 * a restart over the same files. StateLog gathers the state stream, and sessionFile() tells
 * whether a session is stored. A harness has to be initialised before it can sign in.
 */
#include "cloud_harness.h"
#include "plugins/common/sealed_text.h"
#include "services_and_utils/support/secret_box.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"
#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QIODevice>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringLiteral>
#include <QTcpServer>

namespace test_cloud_auth {

using testsupport::CloudHarness;
using testsupport::FakeCloud;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

// Worked out on each call, so no path is carried over from one test's environment to the next.
QString sessionFile() { return plugins::sealed::configDir() + "/cloud_session"; }

// Collects the states of the authentication stream.
struct StateLog {
    // In order of arrival: null stands for nobody signed in, an object for the signed-in user.
    std::vector<Json> states;
    // Holds the subscription as long as the log lives. Declared after states, it is destroyed
    // first, so the vector outlives it.
    std::unique_ptr<app::CloudSubscription> sub;
    // The callback keeps this, so a log has to stay where it was built; moving it would leave the
    // callback pointing at the old object.
    explicit StateLog(app::CloudAuth* auth) {
        sub = auth->authStateChanges([this](const Json& s) { states.push_back(s); });
    }
    // Passes with n or more states. A test that needs an exact count has to compare the size
    // itself.
    bool waitFor(size_t n) { return waitUntil([&] { return states.size() >= n; }); }
    // Gives an empty string for a null state. The index is not checked, so waitFor(i + 1) has to
    // succeed first.
    QString uidAt(size_t i) const { return states[i].is_object() ? QString::fromStdString(states[i].value("uid", "")) : QString(); }
};

// Finds a port where nobody answers: port 0 lets the system pick a free one, and the number is
// read while the server still holds it.
quint16 closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();  // closed when `s` goes
}

}  // namespace

class TestCloudAuth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signInStateStreamAndRestart();
    void failedSignInStoresNothing_data();
    void failedSignInStoresNothing();
    void idTokenRefreshReloadAndLostAccount();
    void optionsAreSettingsWithoutBuiltInKey();
};

void TestCloudAuth::signInStateStreamAndRestart() {
    // Declared first and so destroyed last, after the fake and every harness that uses it.
    testsupport::TempEnvironment env;
    FakeCloud fake;
    QVERIFY(fake.start());
    fake.addCustomToken("good-token", "uid-7", {{"email", "ann@example.com"}, {"displayName", "Ann"}});

    {
        // The end of this block stands for leaving the program: the harness goes, while the
        // environment and the fake stay for the next start.
        CloudHarness h;
        StateLog log(h.auth());
        QVERIFY(h.initialize(testsupport::fakeOptions(fake)).ok());
        QVERIFY(log.waitFor(1));
        QVERIFY(log.states[0].is_null());

        const auto reply = h.signIn("good-token");
        QVERIFY2(reply.ok(), qPrintable(reply.errorMessage()));
        QCOMPARE(QString::fromStdString(reply.value()["user"]["uid"]), QStringLiteral("uid-7"));
        QCOMPARE(QString::fromStdString(reply.value()["user"]["email"]), QStringLiteral("ann@example.com"));
        // The sign-in reply and the state stream are separate channels, so the user is checked in
        // both.
        QVERIFY(log.waitFor(2));
        QCOMPARE(log.uidAt(1), QStringLiteral("uid-7"));

        // A later listener starts with the present state.
        StateLog late(h.auth());
        QVERIFY(late.waitFor(1));
        QCOMPARE(late.uidAt(0), QStringLiteral("uid-7"));

        // The session is on disk, sealed: no token in the clear.
        QFile f(sessionFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray stored = f.readAll();
        QVERIFY(stored.startsWith(app::SecretBox::kPrefix));
        QVERIFY(!stored.contains("rt-") && !stored.contains("id-") && !stored.contains("uid-7"));
        // The mask joins both read bits, so either one being set fails the check.
        QVERIFY(!(QFile::permissions(sessionFile()) & (QFile::ReadGroup | QFile::ReadOther)));
        // Sealed with the application's own key and format.
        const auto opened = app::SecretBox::unprotect(QString::fromLatin1(stored));
        // Unsealing can yield nothing, so the result is tested before it is read.
        QVERIFY(opened && opened->contains("refreshToken"));
    }

    // Started again: the stored user is the first state, without the network.
    const int requestsBefore = int(fake.backend().requests().size());
    {
        CloudHarness h;
        StateLog log(h.auth());
        QVERIFY(h.initialize(testsupport::fakeOptions(fake)).ok());
        QVERIFY(log.waitFor(1));
        QCOMPARE(log.uidAt(0), QStringLiteral("uid-7"));
        // The count was taken before this harness existed, so equality covers initialize as well
        // as the first state.
        QCOMPARE(int(fake.backend().requests().size()), requestsBefore);
        const auto current = testsupport::await([&](app::CloudCallback cb) { h.auth()->currentUser(cb); });
        QCOMPARE(QString::fromStdString(current.value()["displayName"]), QStringLiteral("Ann"));

        QVERIFY(testsupport::await([&](app::CloudCallback cb) { h.auth()->signOut(cb); }).ok());
        QVERIFY(log.waitFor(2));
        QVERIFY(log.states[1].is_null());
        // Signing out has to remove the file too; otherwise the start below would bring uid-7
        // back.
        QVERIFY(!QFile::exists(sessionFile()));
    }

    CloudHarness h;
    StateLog log(h.auth());
    QVERIFY(h.initialize(testsupport::fakeOptions(fake)).ok());
    QVERIFY(log.waitFor(1));
    QVERIFY(log.states[0].is_null());
}

void TestCloudAuth::failedSignInStoresNothing_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("options");  // how the options differ from the fake's
    QTest::addColumn<QString>("code");
    QTest::newRow("unknown token") << "forged" << "" << "invalid-custom-token";
    QTest::newRow("empty token") << "" << "" << "invalid-custom-token";
    // The token is a good one here and in the rows below, so the refusal can only come from the
    // options.
    QTest::newRow("wrong API key") << "good-token" << "bad-key" << "invalid-api-key";
    QTest::newRow("platform unreachable") << "good-token" << "unreachable" << "network-request-failed";
    QTest::newRow("not initialised") << "good-token" << "none" << "no-app";
}

void TestCloudAuth::failedSignInStoresNothing() {
    QFETCH(QString, token);
    QFETCH(QString, options);
    QFETCH(QString, code);
    testsupport::TempEnvironment env;
    FakeCloud fake;
    QVERIFY(fake.start());
    fake.addCustomToken("good-token", "uid-7");

    CloudHarness h;
    auto o = testsupport::fakeOptions(fake);
    if (options == "bad-key") o.apiKey = "another-key";
    if (options == "unreachable") o.authEndpoint = QStringLiteral("http://127.0.0.1:%1/v1").arg(closedPort());
    // A wrong key or a dead endpoint does not stop initialize; the error shows up at sign-in. The
    // "none" row skips this call altogether.
    if (options != "none") QVERIFY(h.initialize(o).ok());
    // Subscribed after initialize this time, so the first state is the present one: nobody.
    StateLog log(h.auth());

    const auto reply = h.signIn(token);
    QVERIFY(!reply.ok());
    QCOMPARE(reply.errorCode(), code);
    QVERIFY(!reply.errorMessage().isEmpty());
    QVERIFY(!QFile::exists(sessionFile()));
    if (options != "none") {
        QVERIFY(log.waitFor(1));
        // waitFor returns at the first state, so this pause gives a wrongly sent second one time
        // to arrive before the count.
        QTest::qWait(50);
        QCOMPARE(int(log.states.size()), 1);  // still only "nobody"
        QVERIFY(log.states[0].is_null());
        QVERIFY(testsupport::await([&](app::CloudCallback cb) { h.auth()->currentUser(cb); }).value().is_null());
    }
}

void TestCloudAuth::idTokenRefreshReloadAndLostAccount() {
    testsupport::TempEnvironment env;
    FakeCloud fake;
    QVERIFY(fake.start());
    fake.addCustomToken("good-token", "uid-7", {{"displayName", "Ann"}});
    // The first id token is nearly spent: the next use refreshes it.
    fake.setIdTokenLifetimes(60, 3600);
    // Reads the newest document request, so it may be called only after a read has reached the
    // fake.
    auto bearerOfLastRead = [&] { return fake.documentRequests().last().header("Authorization"); };

    {
        CloudHarness h;
        QVERIFY(h.initialize(testsupport::fakeOptions(fake)).ok());
        QVERIFY(h.signIn("good-token").ok());
        // Kept now, because lastIssuedIdToken() moves on with the refresh.
        const QString signInToken = fake.lastIssuedIdToken();

        QVERIFY(testsupport::await([&](app::CloudCallback cb) { h.documents()->get("things/one", cb); }).ok());
        QCOMPARE(fake.backend().requestsTo(FakeCloud::refreshPath()).size(), 1);
        QVERIFY(fake.lastIssuedIdToken() != signInToken);
        // The read itself carries the new token, so the refresh came before the request and not
        // after it.
        QCOMPARE(bearerOfLastRead(), "Bearer " + fake.lastIssuedIdToken().toUtf8());

        // A fresh token is used as it is.
        QVERIFY(testsupport::await([&](app::CloudCallback cb) { h.documents()->get("things/one", cb); }).ok());
        QCOMPARE(fake.backend().requestsTo(FakeCloud::refreshPath()).size(), 1);
    }

    CloudHarness h;
    StateLog log(h.auth());
    QVERIFY(h.initialize(testsupport::fakeOptions(fake)).ok());
    QVERIFY(log.waitFor(1));
    QCOMPARE(log.uidAt(0), QStringLiteral("uid-7"));

    // The restored session gets its id token from the stored refresh token.
    fake.setProfile("uid-7", {{"displayName", "Bea"}});
    // The file was written while the name was Ann, so Bea can only come from the platform.
    const auto reloaded = testsupport::await([&](app::CloudCallback cb) { h.auth()->reload(cb); });
    QVERIFY2(reloaded.ok(), qPrintable(reloaded.errorMessage()));
    QCOMPARE(QString::fromStdString(reloaded.value()["displayName"]), QStringLiteral("Bea"));
    // One refresh from the first harness and one from this one make two.
    QCOMPARE(fake.backend().requestsTo(FakeCloud::refreshPath()).size(), 2);
    // reload has to replace the user the client holds, and not just hand the new one to its
    // caller.
    const auto current = testsupport::await([&](app::CloudCallback cb) { h.auth()->currentUser(cb); });
    QCOMPARE(QString::fromStdString(current.value()["displayName"]), QStringLiteral("Bea"));

    // An account the platform no longer knows ends the session.
    fake.deleteAccount("uid-7");
    const auto lost = testsupport::await([&](app::CloudCallback cb) { h.auth()->reload(cb); });
    QVERIFY(!lost.ok());
    QCOMPARE(lost.errorCode(), QStringLiteral("invalid-user-token"));
    // The failed reload does more than report: it also sends a null state and deletes the stored
    // session.
    QVERIFY(log.waitFor(2));
    QVERIFY(log.states[1].is_null());
    QVERIFY(!QFile::exists(sessionFile()));
}

void TestCloudAuth::optionsAreSettingsWithoutBuiltInKey() {
    testsupport::TempEnvironment env;
    FakeCloud fake;
    QVERIFY(fake.start());
    QSettings settings(env.root() + "/settings.ini", QSettings::IniFormat);

    // Nothing configured: public endpoints, no key, and the platform refuses to start.
    const auto defaults = app::CloudOptions::fromSettings(settings);
    QVERIFY(defaults.apiKey.isEmpty() && defaults.projectId.isEmpty());
    QVERIFY(defaults.documentsEndpoint.startsWith("https://"));
    // The same harness serves all three attempts, so a refused initialize must leave it able to
    // start later.
    CloudHarness h;
    QCOMPARE(h.initialize(defaults).errorCode(), QStringLiteral("invalid-argument"));

    settings.setValue("cloud/api_key", FakeCloud::kApiKey);
    settings.setValue("cloud/project_id", FakeCloud::kProjectId);
    settings.setValue("cloud/documents_endpoint", "ftp://127.0.0.1/");
    auto o = app::CloudOptions::fromSettings(settings);
    QCOMPARE(o.apiKey, QString(FakeCloud::kApiKey));
    // Key and project are set by now, which leaves the ftp scheme as the reason for the refusal.
    QCOMPARE(h.initialize(o).errorCode(), QStringLiteral("invalid-argument"));

    // The slash at the end is on purpose: the read below must still reach the fake.
    settings.setValue("cloud/documents_endpoint", fake.documentsEndpoint() + "/");
    settings.setValue("cloud/poll_interval_ms", 25);
    o = app::CloudOptions::fromSettings(settings);
    QCOMPARE(o.pollIntervalMs, 25);
    const auto started = h.initialize(o);
    QVERIFY(started.ok());
    QCOMPARE(QString::fromStdString(started.value()["projectId"]), QString(FakeCloud::kProjectId));
    // No sign-in is needed for this read, so only the documents endpoint has to point at the fake.
    QVERIFY(testsupport::await([&](app::CloudCallback cb) { h.documents()->get("a/b", cb); }).ok());
    QCOMPARE(fake.documentRequests().size(), 1);
}

TAVU_TEST_GUILESS_MAIN(TestCloudAuth)
}  // namespace test_cloud_auth

#include "test_cloud_auth.moc"
