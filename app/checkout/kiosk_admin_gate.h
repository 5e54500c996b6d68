#pragma once
// The kiosk administrator's door: a PIN opens it when it matches a manager
// of the business's local operator cache (compared as its hash, never in
// clear). Wrong PINs are counted by the same PinAttemptGuard as every other
// PIN pad, so the limit, the growing wait and its survival over a restart
// are one rule. An unreadable cache counts as a wrong PIN.

#include <QString>

#include <cstdint>

namespace app {

class PinAttemptGuard;

class KioskAdminGate {
public:
    enum class Verdict { opened, wrongPin, waiting };
    struct Result {
        Verdict verdict = Verdict::wrongPin;
        int waitSeconds = 0;  // while waiting, or the wait a wrong PIN started
    };

    // The door does not know who is typing: its tries are counted under one
    // name of their own per business.
    static inline const QString kGuardName = QStringLiteral("#kiosk_admin");

    explicit KioskAdminGate(int64_t businessId);
    KioskAdminGate(int64_t businessId, PinAttemptGuard& guard);
    Result tryPin(const QString& pin);
    // Seconds until the next try is heard; 0 when it is heard now.
    int secondsToWait() const;
    int wrongInARow() const;

private:
    bool matchesManager(const QString& pin) const;

    int64_t businessId_;
    PinAttemptGuard& guard_;
};

}  // namespace app
