#pragma once
// The only road to this computer's terminal identity (the device_identity
// row). Nothing is kept in memory: every read goes to the row. The access
// token is stored only in protected form (the database sealing it with this
// user's secret box); a token that does not open reads as none.

#include "connected_devices/models/device_identity.h"
#include "offline/database/db_result.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace app {

class DeviceIdentityService {
public:
    // None when no identity is stored or the table cannot be read.
    static std::optional<DeviceIdentity> getDeviceIdentity();
    // The failure too, for callers that must tell "none" from "unreadable".
    static DbResult<std::optional<DeviceIdentity>> readDeviceIdentity();
    static DbResult<QString> getOrCreateDeviceUuid();
    // Fails with "Cannot update identity: no device UUID exists" without a row.
    static DbStatus saveIdentityAfterPairing(const QString& accessToken, const std::vector<int64_t>& assignedBusinessIds,
                                             const QString& deviceMode, const QString& deviceName,
                                             const QString& terminalUserEmail, int64_t terminalUserId);
    // Unpairs; the row and its device uuid stay.
    static DbStatus clearPairing();
    // {"type": "device_pairing", "device_id", "platform": "windows", "mode"}.
    static DbResult<nlohmann::ordered_json> generatePairingQrData(const QString& mode);
};

}  // namespace app
