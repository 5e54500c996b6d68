#pragma once
// While this till serves a business, a full cloud sync of it runs every
// `cloudSyncIntervalMinutes` while the internet is up, and once when the
// internet returns. A run that would overlap one under way is skipped; after
// a run that could not reach the back end (or held no sign-in) the next one
// comes after twice the wait, up to sixteen intervals.
//
// While queued items wait, the upload is armed as the offline upload is: a
// short retry (twice as long after each silent run, up to a minute) and the
// first successful answer of any request start a run, so a back end that
// answers again gets its sales without anyone pressing Sync. A new item
// (a paired till's sale taken) starts a run soon after it is written while
// the back end answers, or right after the run under way.

#include <QDateTime>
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
    // Whether queued items wait for the back end, and when the next try is.
    bool isArmed() const { return armed_; }
    std::chrono::milliseconds retryDelay() const;
    std::optional<QDateTime> nextTryAt() const;

    static constexpr std::chrono::milliseconds kRetryInterval{15000};
    static constexpr std::chrono::milliseconds kMaxRetryDelay{60000};
    // From a new item's write to the run that takes it up; items written
    // together go in one run.
    static constexpr std::chrono::milliseconds kNewItemDelay{1000};
    // Tests: one minute of the configured interval lasts this long; the retry's waits.
    void setMinute(std::chrono::milliseconds minute) { minute_ = minute; }
    void setRetryInterval(std::chrono::milliseconds interval) { retryInterval_ = interval; }
    void setMaxRetryDelay(std::chrono::milliseconds delay) { maxRetryDelay_ = delay; }
    void setNewItemDelay(std::chrono::milliseconds delay) { soon_.setInterval(int(delay.count())); }
    // A run for new items is due (tests see the arming, not a clock).
    bool isRunSoon() const { return soon_.isActive(); }

signals:
    // A scheduled run ended (tests and diagnostics).
    void runFinished(bool success);
    // The next try moved (a run ended, items came or went).
    void scheduleChanged();

private:
    void runNow(bool answered = false);
    void onInternetChanged(bool online);
    void onAnswered();
    void onRetryTick();
    // Arms the retry when the served business's queue holds items.
    void rearm();

    ConnectivityService& connectivity_;
    std::function<std::optional<int64_t>()> servingBusiness_;
    QTimer timer_;
    std::chrono::milliseconds minute_{60000};
    QTimer retry_;
    std::chrono::milliseconds retryInterval_ = kRetryInterval;
    std::chrono::milliseconds maxRetryDelay_ = kMaxRetryDelay;
    bool armed_ = false;
    QTimer soon_;
    // Items owed at the last look, and whether more came during a run.
    int64_t owedCount_ = 0;
    bool cameDuringRun_ = false;
    // No run has heard the back end since items came to wait: the next
    // successful answer of any request starts one.
    bool silent_ = true;
    bool started_ = false;
    CloudSyncService* running_ = nullptr;
    static constexpr int kMaxDoublings = 4;
    int waitingRuns_ = 0;
};

}  // namespace app
