/*
 * Sends sound commands to the audio plug-in over a method channel and logs the failures that come
 * back. The four shared-player sounds go through _play, which sends "stop" and then "play", while
 * the beep sends one "play" that names its own player. Each command passes through call, which
 * looks up the platform messenger anew, so a messenger set later is used from the next command on.
 */
#include "music_controller.h"

#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "platform_channels.h"

#include <QDebug>

namespace app {

namespace {
using embedding::EncodableMap;
using embedding::EncodableValue;
using embedding::Envelope;

// Expects a reply that is not a success. An error with code "io" and message "no file" reads "io:
// no file", and without a message the code stands alone.
QString failureText(const Envelope& reply) {
    if (reply.kind == Envelope::Kind::NotImplemented) return QStringLiteral("audio playback is not available");
    QString text = QString::fromStdString(reply.error.code);
    if (reply.error.message) text += QStringLiteral(": ") + QString::fromStdString(*reply.error.message);
    return text;
}

// Without a messenger the reply is "not implemented", as from a missing plug-in.
void call(const char* method, const EncodableValue& args, std::function<void(const Envelope&)> onReply) {
    auto* messenger = platformMessenger();
    // Here onReply runs before call returns, whereas a plug-in's answer comes through the channel,
    // so callers must cope with both.
    if (!messenger) return onReply(Envelope{});
    embedding::MethodChannel(messenger, embedding::channels::kAudio).invokeMethod(method, args, std::move(onReply));
}
}  // namespace

void MusicController::playSplash() { _play(QStringLiteral("audio/splash.mp3")); }
void MusicController::playInfo() { _play(QStringLiteral("audio/info.mp3")); }
void MusicController::playSuccess() { _play(QStringLiteral("audio/success.mp3")); }
void MusicController::playError() { _play(QStringLiteral("audio/error.mp3")); }

// The player takes its calls in order, so "stop" always lands before the
// next "play": two sounds never overlap.
void MusicController::_play(const QString& asset) {
    // The asset is captured by value because a reply may arrive after _play has returned.
    auto log = [asset](const Envelope& reply) {
        if (reply.kind != Envelope::Kind::Success)
            qDebug().noquote() << "MusicController error playing " + asset + ": " + failureText(reply);
    };
    // Checked once up front so that a missing messenger gives one log line for the sound, not one
    // for "stop" and another for "play".
    if (!platformMessenger()) return log(Envelope{});
    call("stop", EncodableValue(), log);
    call("play", EncodableValue(EncodableMap{{EncodableValue("asset"), EncodableValue(asset.toStdString())}}), log);
}

void MusicController::playBeep() {
    const QString asset = QStringLiteral("audio/beep.mp3");
    // The "player" entry sets the beep apart from the shared sounds, and no "stop" goes out before
    // it.
    call("play", EncodableValue(EncodableMap{{EncodableValue("asset"), EncodableValue(asset.toStdString())},
                                             {EncodableValue("player"), EncodableValue(std::string("beep"))}}),
         [asset](const Envelope& reply) {
             if (reply.kind != Envelope::Kind::Success)
                 qDebug().noquote() << "MusicController error playing " + asset + ": " + failureText(reply);
         });
}

void MusicController::stop(std::function<void(const QString& error)> onFailure) {
    // onFailure is moved into the reply handler, since the reply may outlive this call. Without a
    // messenger it runs at once, inside stop.
    call("stop", EncodableValue(), [onFailure = std::move(onFailure)](const Envelope& reply) {
        if (reply.kind == Envelope::Kind::Success) return;
        if (onFailure) onFailure(failureText(reply));
        else qDebug().noquote() << "MusicController error stopping: " + failureText(reply);
    });
}

void MusicController::setVolume(double volume) {
    call("setVolume", EncodableValue(EncodableMap{{EncodableValue("volume"), EncodableValue(volume)}}),
         [](const Envelope& reply) {
             if (reply.kind != Envelope::Kind::Success)
                 qDebug().noquote() << "MusicController error setting the volume: " + failureText(reply);
         });
}

}  // namespace app
