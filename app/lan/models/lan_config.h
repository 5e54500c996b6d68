#pragma once
// The local-network settings of one business on this till: its role (none,
// the shop floor's server, or a client of another till), the port it serves
// on, the server it uses, and this till's identity and access token towards
// that server.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

enum class LanRole { none, server, client };

QString lanRoleName(LanRole role);          // "none", "server", "client"
QString lanRoleText(LanRole role);          // "LanRole.server"
LanRole lanRoleFromName(const QString& name);  // anything unknown: none

struct LanConfig {
    static constexpr int kDefaultPort = 8080;
    static constexpr int kDefaultSyncMinutes = 60;

    int64_t businessId = 0;
    LanRole role = LanRole::none;
    int serverPort = kDefaultPort;
    std::optional<QString> serverAddress;
    std::optional<QString> serverName;
    // The access token this till sends to its server ("X-LAN-Auth"). Held in
    // clear text in memory only; the stored form is protected.
    std::optional<QString> serverPassword;
    std::optional<QString> deviceId;
    std::optional<QDateTime> lastCloudSyncAt;
    bool autoStartServer = false;
    int cloudSyncIntervalMinutes = kDefaultSyncMinutes;

    static LanConfig defaults(int64_t businessId);

    // The ten keys in their order; the password as given (the service
    // protects it before storing).
    nlohmann::ordered_json toJson() const;
    // Missing or null keys take the defaults; an unknown role is none.
    static LanConfig fromJson(const nlohmann::ordered_json& json, int64_t fallbackBusinessId);

    struct Changes {
        std::optional<LanRole> role = std::nullopt;
        std::optional<int> serverPort = std::nullopt;
        std::optional<bool> autoStartServer = std::nullopt;
        std::optional<QDateTime> lastCloudSyncAt = std::nullopt;
    };
    LanConfig copyWith(const Changes& changes) const;

    QString toString() const;
};

}  // namespace app
