#pragma once
// The built-in sounds, played one at a time through the audio plug-in: a new
// sound always stops the one before it. Whether to play at all is the
// caller's choice ("play_sound", "play_scan_sound").

#include <QString>

#include <functional>

namespace app {

class MusicController {
public:
    static void playSplash();
    static void playInfo();
    static void playSuccess();
    static void playError();
    // The till's scan beep; it does not stop the shared player's sound.
    static void playBeep();
    // Stops whatever plays; a failure goes to onFailure (logged without one).
    static void stop(std::function<void(const QString& error)> onFailure = {});
    static void setVolume(double volume);

private:
    static void _play(const QString& asset);
};

}  // namespace app
