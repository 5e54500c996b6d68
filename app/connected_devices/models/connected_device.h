#pragma once
// A paired terminal as the back end lists it.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace app {

struct ConnectedDevice {
    std::optional<int64_t> id;
    QString deviceUuid;
    QString deviceName = QStringLiteral("Unknown Device");
    QString platform = QStringLiteral("unknown");
    QString mode = QStringLiteral("pos");
    std::optional<int64_t> terminalUserId;
    std::optional<QString> terminalUserEmail;
    std::vector<int64_t> businessIds;
    std::optional<int64_t> pairedByUserId;
    std::optional<QString> pairedByUserName;
    QString status = QStringLiteral("pending");
    std::optional<bool> activeFlag;
    std::optional<QString> lastSeenAt;
    std::optional<QString> pairedAt;
    QString createdAt;

    // A text field or is_active of another kind fails the reading (why set).
    static std::optional<ConnectedDevice> fromJson(const nlohmann::ordered_json& json, QString* why = nullptr);
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    bool isActive() const { return activeFlag ? *activeFlag : status == QLatin1String("active"); }
    bool isPosMode() const { return mode == QLatin1String("pos"); }
};

}  // namespace app
