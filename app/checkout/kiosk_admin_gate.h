#pragma once
// The kiosk administrator's door: a PIN opens it when it matches a manager
// of the business's local operator cache (compared as its hash, never in
// clear). Wrong PINs are counted; after five in a row each further try
// waits 30 s, doubling up to 15 minutes, and the count is kept in a
// file of the configuration folder so a restart does not reset it. An unreadable cache
// counts as a wrong PIN.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class KioskAdminGate {
public:
    enum class Verdict { opened, wrongPin, waiting };
    struct Result {
        Verdict verdict = Verdict::wrongPin;
        int waitSeconds = 0;  // while waiting
    };

    static constexpr int kFreeTries = 5;
    static constexpr int kFirstWaitSeconds = 30;
    static constexpr int kLongestWaitSeconds = 15 * 60;

    explicit KioskAdminGate(int64_t businessId);
    Result tryPin(const QString& pin);
    // Seconds until the next try is heard; 0 when it is heard now.
    int secondsToWait() const;
    int wrongInARow() const;

    static void setClock(std::function<QDateTime()> clock);

private:
    struct Tries {
        int wrong = 0;
        qint64 lockedUntilMs = 0;
    };
    Tries load() const;
    void store(const Tries& t) const;
    bool matchesManager(const QString& pin) const;

    int64_t businessId_;
};

}  // namespace app
