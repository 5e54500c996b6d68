#include "lan/models/lan_config.h"

#include "lan/models/lan_time.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

namespace lan_config_model {

using Json = nlohmann::ordered_json;

Json optText(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); }

std::optional<QString> readText(const Json& o, const char* key) {
    const Json& v = lenient::at(o, key);
    if (!v.is_string()) return std::nullopt;
    return QString::fromStdString(v.get<std::string>());
}

}  // namespace lan_config_model

QString lanRoleName(LanRole role) {
    switch (role) {
    case LanRole::server: return QStringLiteral("server");
    case LanRole::client: return QStringLiteral("client");
    case LanRole::none: break;
    }
    return QStringLiteral("none");
}

QString lanRoleText(LanRole role) { return QStringLiteral("LanRole.") + lanRoleName(role); }

LanRole lanRoleFromName(const QString& name) {
    if (name == QLatin1String("server")) return LanRole::server;
    if (name == QLatin1String("client")) return LanRole::client;
    return LanRole::none;
}

LanConfig LanConfig::defaults(int64_t businessId) {
    LanConfig c;
    c.businessId = businessId;
    return c;
}

nlohmann::ordered_json LanConfig::toJson() const {
    using lan_config_model::optText;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["business_id"] = businessId;
    j["role"] = lanRoleName(role).toStdString();
    j["server_port"] = serverPort;
    j["server_address"] = optText(serverAddress);
    j["server_name"] = optText(serverName);
    j["server_password"] = optText(serverPassword);
    j["device_id"] = optText(deviceId);
    j["last_cloud_sync_at"] = lastCloudSyncAt ? nlohmann::ordered_json(lanTimeText(*lastCloudSyncAt).toStdString())
                                              : nlohmann::ordered_json();
    j["auto_start_server"] = autoStartServer;
    j["cloud_sync_interval_minutes"] = cloudSyncIntervalMinutes;
    return j;
}

LanConfig LanConfig::fromJson(const nlohmann::ordered_json& json, int64_t fallbackBusinessId) {
    using lan_config_model::readText;
    LanConfig c = defaults(lenient::optIntAt(json, "business_id").value_or(fallbackBusinessId));
    c.role = lanRoleFromName(readText(json, "role").value_or(QString()));
    if (auto port = lenient::optIntAt(json, "server_port")) c.serverPort = int(*port);
    c.serverAddress = readText(json, "server_address");
    c.serverName = readText(json, "server_name");
    c.serverPassword = readText(json, "server_password");
    c.deviceId = readText(json, "device_id");
    if (auto t = readText(json, "last_cloud_sync_at")) c.lastCloudSyncAt = parseLanTime(*t);
    if (auto a = lenient::optBoolAt(json, "auto_start_server")) c.autoStartServer = *a;
    if (auto m = lenient::optIntAt(json, "cloud_sync_interval_minutes")) c.cloudSyncIntervalMinutes = int(*m);
    return c;
}

LanConfig LanConfig::copyWith(const Changes& changes) const {
    LanConfig c = *this;
    if (changes.role) c.role = *changes.role;
    if (changes.serverPort) c.serverPort = *changes.serverPort;
    if (changes.autoStartServer) c.autoStartServer = *changes.autoStartServer;
    if (changes.lastCloudSyncAt) c.lastCloudSyncAt = changes.lastCloudSyncAt;
    return c;
}

QString LanConfig::toString() const {
    return QStringLiteral("LanConfig(businessId: %1, role: %2, serverPort: %3, serverAddress: %4)")
        .arg(businessId)
        .arg(lanRoleText(role))
        .arg(serverPort)
        .arg(serverAddress.value_or(QStringLiteral("null")));
}

}  // namespace app
