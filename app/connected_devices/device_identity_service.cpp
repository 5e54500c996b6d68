/*
 * Reads the stored identity row into a DeviceIdentity; a failed read and a missing row both come
 * back as nullopt, so a caller cannot tell them apart.
 */
#include "device_identity_service.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<DeviceIdentity> DeviceIdentityService::getDeviceIdentity() {
    const auto row = DatabaseHelper::instance().getDeviceIdentity();
    if (!row.ok() || !row.value) return std::nullopt;
    DeviceIdentity identity;
    identity.deviceUuid = lenient::textAt(*row.value, "device_uuid");
    identity.isPaired = lenient::boolAt(*row.value, "is_paired");
    return identity;
}

}  // namespace app
