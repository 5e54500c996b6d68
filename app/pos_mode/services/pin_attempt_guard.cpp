/*
 * Keeps a count of wrong PINs and a wait-until time for a business and operator in an INI file
 * through QSettings. The class only records and reports: a caller has to ask secondsToWait()
 * before it checks a PIN, then pass the outcome to recordFailure() or recordSuccess().
 */
#include "pin_attempt_guard.h"

#include "services_and_utils/support/prefs_service.h"

#include <QSettings>

#include <algorithm>

namespace app {

PinAttemptGuard& PinAttemptGuard::instance() {
    static PinAttemptGuard guard(PrefsService::filePath());
    return guard;
}

PinAttemptGuard::PinAttemptGuard(const QString& filePath, Clock now)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)), now_(std::move(now)) {}

PinAttemptGuard::~PinAttemptGuard() = default;

QDateTime PinAttemptGuard::now() const { return now_ ? now_() : QDateTime::currentDateTime(); }

// With business 7 the operator "A/B" gets the group pin_attempts/7_A~2FB, under which /count and
// /until lie.
QString PinAttemptGuard::key(int64_t businessId, const QString& who) const {
    // The operator part is percent-encoded: names may hold "/" or "=".
    return QStringLiteral("pin_attempts/%1_%2")
        .arg(businessId)
        .arg(QString::fromLatin1(who.toUtf8().toPercentEncoding()).replace(QLatin1Char('%'), QLatin1Char('~')));
}

int PinAttemptGuard::failureCount(int64_t businessId, const QString& who) const {
    return settings_->value(key(businessId, who) + QStringLiteral("/count"), 0).toInt();
}

std::optional<int> PinAttemptGuard::secondsToWait(int64_t businessId, const QString& who) const {
    settings_->sync();  // another guard on the same file may have written
    // A missing entry reads as 0, a time long past, and so gives no wait.
    const qint64 until = settings_->value(key(businessId, who) + QStringLiteral("/until"), 0).toLongLong();
    const qint64 left = until - now().toSecsSinceEpoch();
    if (left <= 0) return std::nullopt;
    return int(left);
}

int PinAttemptGuard::recordFailure(int64_t businessId, const QString& who) {
    const QString k = key(businessId, who);
    const int count = failureCount(businessId, who) + 1;
    settings_->setValue(k + QStringLiteral("/count"), count);
    int wait = 0;
    if (count > kFreeTries) {
        // The fifth failure gives 0 doublings and 30 s, the sixth 60 s, the ninth 480 s; the tenth
        // would give 960 s and is cut to 900. The cap of 10 keeps the shift within an int however
        // high the count grows.
        const int doublings = std::min(count - kFreeTries - 1, 10);
        wait = std::min(kFirstWaitSeconds << doublings, kLongestWaitSeconds);
        settings_->setValue(k + QStringLiteral("/until"), now().toSecsSinceEpoch() + wait);
    }
    settings_->sync();
    return wait;
}

void PinAttemptGuard::recordSuccess(int64_t businessId, const QString& who) {
    // Removes the whole group, so the count and the wait go together.
    settings_->remove(key(businessId, who));
    settings_->sync();
}

QString PinAttemptGuard::waitMessage(int seconds) {
    return QStringLiteral("Too many wrong PINs. Try again in %1 s").arg(seconds);
}

}  // namespace app
