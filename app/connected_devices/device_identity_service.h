#pragma once
// This computer's identity as a terminal: its device uuid and whether a
// manager has paired it, read from the local table device_identity.

#include <QString>

#include <optional>

namespace app {

struct DeviceIdentity {
    QString deviceUuid;  // "" when the row has none
    bool isPaired = false;
};

class DeviceIdentityService {
public:
    // None when no identity is stored or the table cannot be read.
    static std::optional<DeviceIdentity> getDeviceIdentity();
};

}  // namespace app
