/*
 * Checks a PIN against the business's manager operators held in the local database, with waits
 * between tries kept by PinAttemptGuard. Failures are counted per business under kGuardName, so
 * gates made for the same business on the shared guard share one count.
 */
#include "checkout/kiosk_admin_gate.h"

#include "offline/database/database_helper.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/services/pin_attempt_guard.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace app {

KioskAdminGate::KioskAdminGate(int64_t businessId) : KioskAdminGate(businessId, PinAttemptGuard::instance()) {}

KioskAdminGate::KioskAdminGate(int64_t businessId, PinAttemptGuard& guard) : businessId_(businessId), guard_(guard) {}

int KioskAdminGate::secondsToWait() const { return guard_.secondsToWait(businessId_, kGuardName).value_or(0); }

int KioskAdminGate::wrongInARow() const { return guard_.failureCount(businessId_, kGuardName); }

bool KioskAdminGate::matchesManager(const QString& pin) const {
    const auto rows = DatabaseHelper::instance().getPosOperators(businessId_);
    // If the operators cannot be read, no PIN matches and the gate stays closed.
    if (!rows.ok()) return false;
    QList<PosOperator> ops;
    for (const nlohmann::ordered_json& r : rows.value) ops << PosOperator::fromJson(r);
    std::stable_sort(ops.begin(), ops.end(),
                     [](const PosOperator& a, const PosOperator& b) { return a.operatorName < b.operatorName; });
    // The operator's name goes into the hash, so the PIN is hashed anew for each manager.
    // Operators without a stored hash are passed over.
    for (const PosOperator& op : ops)
        if (op.isManager() && !op.loginPinHash.isEmpty() && op.loginPinHash == PosOperator::hashPin(pin, op.operatorName))
            return true;
    return false;
}

KioskAdminGate::Result KioskAdminGate::tryPin(const QString& pin) {
    // Comes before the match, so during a wait even the right PIN is turned down, and the try is
    // not recorded as a failure.
    if (const int wait = secondsToWait(); wait > 0) return {Verdict::waiting, wait};
    if (matchesManager(pin)) {
        guard_.recordSuccess(businessId_, kGuardName);
        return {Verdict::opened, 0};
    }
    return {Verdict::wrongPin, guard_.recordFailure(businessId_, kGuardName)};
}

}  // namespace app
