#include "device_identity_service.h"

#include "offline/database/database_helper.h"

#include <nlohmann/json.hpp>

namespace app {

DbResult<std::optional<DeviceIdentity>> DeviceIdentityService::readDeviceIdentity() {
    using R = DbResult<std::optional<DeviceIdentity>>;
    const auto row = DatabaseHelper::instance().getDeviceIdentity();
    if (!row.ok()) return R::failure(row.error);
    if (!row.value) return R::of(std::nullopt);
    return R::of(DeviceIdentity::fromJson(*row.value));
}

std::optional<DeviceIdentity> DeviceIdentityService::getDeviceIdentity() {
    auto read = readDeviceIdentity();
    return read.ok() ? read.value : std::nullopt;
}

DbResult<QString> DeviceIdentityService::getOrCreateDeviceUuid() { return DatabaseHelper::instance().getOrCreateDeviceUuid(); }

DbStatus DeviceIdentityService::saveIdentityAfterPairing(const QString& accessToken,
                                                         const std::vector<int64_t>& assignedBusinessIds,
                                                         const QString& deviceMode, const QString& deviceName,
                                                         const QString& terminalUserEmail, int64_t terminalUserId) {
    return DatabaseHelper::instance().updateDeviceIdentityAfterPairing(accessToken, assignedBusinessIds, deviceMode,
                                                                       deviceName, terminalUserEmail, terminalUserId);
}

DbStatus DeviceIdentityService::clearPairing() { return DatabaseHelper::instance().clearDeviceIdentity(); }

DbResult<nlohmann::ordered_json> DeviceIdentityService::generatePairingQrData(const QString& mode) {
    using R = DbResult<nlohmann::ordered_json>;
    const auto uuid = getOrCreateDeviceUuid();
    if (!uuid.ok()) return R::failure(uuid.error);
    // Peers read "platform" as this fixed word.
    return R::of(nlohmann::ordered_json{{"type", "device_pairing"},
                                        {"device_id", uuid.value.toStdString()},
                                        {"platform", "windows"},
                                        {"mode", mode.toStdString()}});
}

}  // namespace app
