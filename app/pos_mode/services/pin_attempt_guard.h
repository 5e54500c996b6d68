#pragma once
// Slows down guessing of PINs on a shared till: wrong PINs are counted per
// business and operator, and from the fifth in a row every further try
// waits, 30 s doubling up to 15 minutes. The count and the wait are kept in
// the preference file, so a restart does not clear them. Used by every PIN
// pad that checks a PIN (login, lock screen, kiosk admin access).

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace app {

class PinAttemptGuard {
public:
    using Clock = std::function<QDateTime()>;

    static PinAttemptGuard& instance();  // on the preference file
    explicit PinAttemptGuard(const QString& filePath, Clock now = {});
    ~PinAttemptGuard();

    // Seconds still to wait before the next try, or none.
    std::optional<int> secondsToWait(int64_t businessId, const QString& who) const;
    // A wrong PIN; returns the wait it starts (0 when none).
    int recordFailure(int64_t businessId, const QString& who);
    void recordSuccess(int64_t businessId, const QString& who);
    int failureCount(int64_t businessId, const QString& who) const;

    static QString waitMessage(int seconds);

    static constexpr int kFreeTries = 4;
    static constexpr int kFirstWaitSeconds = 30;
    static constexpr int kLongestWaitSeconds = 15 * 60;

private:
    QString key(int64_t businessId, const QString& who) const;
    QDateTime now() const;

    std::unique_ptr<QSettings> settings_;
    Clock now_;
};

}  // namespace app
