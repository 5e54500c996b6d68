#pragma once
// This computer's identity as a terminal: one row of device_identity,
// rebuilt at every read.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace app {

struct DeviceIdentity {
    std::optional<int64_t> id;
    QString deviceUuid;  // "" when the row has none
    std::optional<QString> deviceName;
    std::optional<QString> deviceMode;
    std::optional<int64_t> terminalUserId;
    std::optional<QString> terminalUserEmail;
    std::optional<QString> accessToken;  // in clear; none when it could not be opened
    std::vector<int64_t> assignedBusinessIds;
    std::optional<QString> pairedAt;
    bool isPaired = false;

    // Lenient: see the comments in the source for each column.
    static DeviceIdentity fromJson(const nlohmann::ordered_json& row);
    // For diagnostics: never names the token.
    QString toString() const;
};

}  // namespace app
