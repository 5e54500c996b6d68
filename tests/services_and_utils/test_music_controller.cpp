/*
 * Checks which calls the music controller sends over the audio channel, in what order, and what
 * becomes of a failed answer. A hub joins the app's end to a fake native end that records calls
 * and gives prepared answers. Calls and answers travel through the event loop, so the tests wait
 * before they compare.
 */
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "services_and_utils/support/music_controller.h"
#include "services_and_utils/support/platform_channels.h"
#include "support/fake_channels.h"

#include "support/qtest_kit.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringLiteral>

namespace test_music_controller {

using namespace app;
using testsupport::FakeAnswer;

namespace {
// Turns a call into one line such as "play audio/info.mp3" or "setVolume 0.5". An asset must be a
// string and a volume a double, since the typed value is dereferenced directly.
QString describe(const embedding::MethodCall& c) {
    QString s = QString::fromStdString(c.method);
    if (auto a = embedding::mapLookup(c.arguments, "asset")) s += " " + QString::fromStdString(*a->getIf<std::string>());
    if (auto v = embedding::mapLookup(c.arguments, "volume")) s += " " + QString::number(*v->getIf<double>());
    return s;
}
}  // namespace

class TestMusicController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test, so recorded calls and changed answers do not carry over.
    void init() {
        hub = std::make_unique<embedding::MessengerHub>();
        setPlatformMessenger(hub->appEnd());
        audio = std::make_unique<testsupport::FakeChannel>(hub->nativeEnd(), embedding::channels::kAudio);
        audio->on("stop", FakeAnswer::ok());
        audio->on("play", FakeAnswer::ok());
        audio->on("setVolume", FakeAnswer::ok());
    }
    void cleanup() {
        // The shared messenger is cleared before the hub that supplied it goes, and the fake goes
        // before the hub it was built on.
        setPlatformMessenger(nullptr);
        audio.reset();
        hub.reset();
    }

    void eachSoundStopsTheOneBefore() {
        MusicController::playInfo();
        MusicController::playError();
        MusicController::playSuccess();
        MusicController::playSplash();
        MusicController::setVolume(0.5);
        MusicController::stop();
        // Four sounds make two calls each, then setVolume and stop one each: 4*2 + 2 = 10.
        QVERIFY(testsupport::waitUntil([&] { return audio->calls().size() == 10; }));
        QStringList got;
        for (const auto& c : audio->calls()) got << describe(c);
        QCOMPARE(got, QStringList({"stop", "play audio/info.mp3", "stop", "play audio/error.mp3", "stop",
                                   "play audio/success.mp3", "stop", "play audio/splash.mp3", "setVolume 0.5",
                                   "stop"}));
    }

    void aMissingSoundWritesOneLine() {
        audio->on("play", FakeAnswer::fail("not_found", "No such sound: audio/info.mp3"));
        // Must be set before the sound is played. QTest fails the test if this exact line does not
        // appear.
        QTest::ignoreMessage(QtDebugMsg,
                             "MusicController error playing audio/info.mp3: not_found: No such sound: audio/info.mp3");
        MusicController::playInfo();
        QVERIFY(testsupport::waitUntil([&] { return audio->callCount("play") == 1; }));
        // The call has been counted, but its failure still has to come back and be logged; this
        // keeps the event loop running for it.
        QTest::qWait(20);
    }

    void stopPassesItsFailureOn() {
        audio->on("stop", FakeAnswer::fail("no_player", "Audio playback is not available"));
        QString error;
        MusicController::stop([&](const QString& e) { error = e; });
        QVERIFY(testsupport::waitUntil([&] { return !error.isEmpty(); }));
        QCOMPARE(error, QStringLiteral("no_player: Audio playback is not available"));
    }

private:
    std::unique_ptr<embedding::MessengerHub> hub;
    std::unique_ptr<testsupport::FakeChannel> audio;
};

TAVU_TEST_GUILESS_MAIN(TestMusicController)
}  // namespace test_music_controller

#include "test_music_controller.moc"
