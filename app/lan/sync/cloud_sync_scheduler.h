#pragma once
// While this till serves a business, a full cloud sync of it runs every
// `cloudSyncIntervalMinutes` while the internet is up, and once when the
// internet returns. A run that would overlap one under way is skipped; after
// a run that could not reach the back end (or held no sign-in) the next one
// comes after twice the wait, up to sixteen intervals.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class CloudSyncService;
class ConnectivityService;
class LanServerManager;

class CloudSyncScheduler : public QObject {
    Q_OBJECT
public:
    static CloudSyncScheduler& instance();
    // servingBusiness: the business this till serves now, none when it
    // serves none; the default asks the server manager.
    CloudSyncScheduler(ConnectivityService& connectivity, std::function<std::optional<int64_t>()> servingBusiness,
                       QObject* parent = nullptr);
    ~CloudSyncScheduler() override;

    // Follows the server manager and the connectivity watch from now on.
    void start(LanServerManager* manager = nullptr);
    // Re-reads the served business and its interval.
    void refresh();

    bool isScheduled() const { return timer_.isActive(); }
    std::chrono::milliseconds interval() const { return std::chrono::milliseconds(timer_.interval()); }

    // Tests: one minute of the configured interval lasts this long.
    void setMinute(std::chrono::milliseconds minute) { minute_ = minute; }

signals:
    // A scheduled run ended (tests and diagnostics).
    void runFinished(bool success);

private:
    void runNow();
    void onInternetChanged(bool online);

    ConnectivityService& connectivity_;
    std::function<std::optional<int64_t>()> servingBusiness_;
    QTimer timer_;
    std::chrono::milliseconds minute_{60000};
    CloudSyncService* running_ = nullptr;
    static constexpr int kMaxDoublings = 4;
    int waitingRuns_ = 0;
};

}  // namespace app
