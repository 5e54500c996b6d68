#include "audio_playback_plugin.h"

#include "plugins/common/plugin_support.h"

#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace {
using namespace embedding;

// One player for the short interface sounds: a new sound replaces the one
// that is playing.
class Player : public QObject {
public:
    Player(QString assets, QObject* parent) : QObject(parent), assets_(std::move(assets)) {}

    // Only files inside the assets folder can be played.
    std::optional<QString> resolve(const QString& asset) const {
        if (asset.isEmpty() || QDir::isAbsolutePath(asset)) return std::nullopt;
        const QString root = QDir::cleanPath(assets_);
        const QString path = QDir::cleanPath(root + "/" + asset);
        if (!path.startsWith(root + "/")) return std::nullopt;
        if (!QFileInfo(path).isFile()) return std::nullopt;
        return path;
    }

    void play(const QString& path, double volume) {
        ensure();
        output_->setVolume(float(volume));
        player_->stop();
        player_->setSource(QUrl::fromLocalFile(path));
        player_->play();
    }
    void stop() {
        if (player_) player_->stop();
    }
    void setVolume(double v) {
        volume_ = v;
        if (output_) output_->setVolume(float(v));
    }
    double volume() const { return volume_; }

private:
    // Made on first use: building the audio pipeline costs time at start.
    void ensure() {
        if (player_) return;
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
        output_->setVolume(float(volume_));
    }

    QString assets_;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    double volume_ = 1.0;
};

}  // namespace

void registerAudioPlaybackPlugin(PluginRegistrar* registrar) {
    QPointer<Player> player(new Player(registrar->assetsFolder(), registrar->owner()));
    MethodChannel(registrar->messenger(), channels::kAudio)
        .setMethodCallHandler([player](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            if (!player) return result->error("no_player", std::string("Audio playback is not available"));
            if (call.method == "play") {
                auto asset = plugins::stringArg(call.arguments, "asset");
                if (!asset) return result->error("argument_error", std::string("An asset is required"));
                auto path = player->resolve(QString::fromStdString(*asset));
                if (!path) return result->error("not_found", "No such sound: " + *asset);
                double vol = plugins::numberArg(call.arguments, "volume").value_or(player->volume());
                player->play(*path, std::clamp(vol, 0.0, 1.0));
                result->success();
            } else if (call.method == "stop") {
                player->stop();
                result->success();
            } else if (call.method == "setVolume") {
                auto v = plugins::numberArg(call.arguments, "volume");
                if (!v) v = plugins::numberArg(call.arguments);
                if (!v) return result->error("argument_error", std::string("A volume is required"));
                player->setVolume(std::clamp(*v, 0.0, 1.0));
                result->success();
            } else {
                result->notImplemented();
            }
        });
}
