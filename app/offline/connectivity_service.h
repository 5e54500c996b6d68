#pragma once
// Whether this computer can reach the internet (or the serving till), as the
// rest of the program sees it.
//
// Two facts and one derived value: the internet flag (`isOnline`, from the
// platform's connectivity report), the local-network flag (set by the
// local-network connection monitor) and the effective status
// (`isEffectivelyOnline`, either of them). Uploads read the internet flag
// alone; cache downloads and cached reads read the effective status.

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace embedding {
class BinaryMessenger;
class EventStream;
}  // namespace embedding

namespace app {

class ConnectivityService : public QObject {
    Q_OBJECT
public:
    // The process-wide instance, on the application's plug-in channels.
    static ConnectivityService& instance();

    // A separate instance (tests); nullptr means the application's channels.
    explicit ConnectivityService(embedding::BinaryMessenger* messenger = nullptr, QObject* parent = nullptr);
    ~ConnectivityService() override;

    // Asks the platform for the current state and starts listening for
    // changes; `done` runs once the first state is known. Only the first call
    // does anything (later ones just call `done`).
    void initialize(std::function<void()> done);

    bool isOnline() const { return internet_; }
    bool isLanConnected() const { return lan_; }
    bool isEffectivelyOnline() const { return internet_ || lan_; }

    // From the local-network connection monitor: true exactly when the link
    // to the serving till is up. Never starts an upload.
    void setLanConnected(bool connected);

    // Called when a connectivity report raises the effective status from
    // offline to online. Set once by the sync service.
    void setRestoredHandler(std::function<void()> handler);

    // A report is online when it lists at least one kind other than "none".
    static bool isOnlineReport(const QStringList& kinds);

Q_SIGNALS:
    // The effective status at each change, delivered on a later turn of the
    // event loop; nothing replays the present value (read it first).
    void onlineStatusChanged(bool effectivelyOnline);
    // The internet flag alone, at each change.
    void internetChanged(bool online);

private:
    void checkConnectivity(std::function<void()> done);
    void updateConnectivityStatus(const QStringList& kinds);
    void onConnectivityChanged(const QStringList& kinds);
    void emitStatus(bool online);
    embedding::BinaryMessenger* messenger() const;

    embedding::BinaryMessenger* messenger_ = nullptr;
    std::unique_ptr<embedding::EventStream> changes_;
    std::function<void()> restoredHandler_;
    std::vector<std::function<void()>> waiting_;
    bool internet_ = true;  // online until a report says otherwise
    bool lan_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
};

}  // namespace app
