#pragma once
// A paired terminal's heartbeat: one beat at start, then one every interval
// (300 s unless a test sets another). A 401 answer means a manager
// disconnected the terminal: the heartbeat stops and the action runs once.
// The beat never signs anybody out and never touches queued work.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;

namespace app {

class HeartbeatService : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 300 * 1000;
    static HeartbeatService& instance();

    void setIntervalMs(int ms) { intervalMs_ = ms; }
    // Beats for the device; for the device it already beats for only the
    // action changes (no extra beat, same timer).
    void start(const QString& deviceUuid, std::function<void()> onDisconnected);
    void stop();

    bool isRunning() const { return running_; }
    QString deviceUuid() const { return deviceUuid_; }
    QTimer* timer() const { return timer_; }

    void _sendHeartbeat();

private:
    HeartbeatService() = default;
    QPointer<QTimer> timer_;
    bool running_ = false;
    QString deviceUuid_;
    std::function<void()> onDisconnected_;
    int intervalMs_ = kDefaultIntervalMs;
    int generation_ = 0;  // answers of an earlier run are ignored
};

}  // namespace app
