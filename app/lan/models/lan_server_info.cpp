#include "lan/models/lan_server_info.h"

#include "lan/models/lan_time.h"

#include <nlohmann/json.hpp>

#include <QHash>

namespace app {

LanServerInfo::LanServerInfo(QString address, QString businessName, QString deviceId, QString name, int port,
                             std::optional<QString> appVersion, std::optional<int64_t> businessId,
                             std::optional<QString> platform)
    : name_(std::move(name)), address_(std::move(address)), port_(port), deviceId_(std::move(deviceId)),
      businessName_(std::move(businessName)), businessId_(businessId), appVersion_(std::move(appVersion)),
      platform_(std::move(platform)), lastSeen_(QDateTime::currentDateTime()) {}

QString LanServerInfo::url() const { return QStringLiteral("http://%1:%2").arg(address_).arg(port_); }

nlohmann::ordered_json LanServerInfo::toJson() const {
    using Json = nlohmann::ordered_json;
    auto opt = [](const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); };
    Json j = Json::object();
    j["name"] = name_.toStdString();
    j["address"] = address_.toStdString();
    j["port"] = port_;
    j["device_id"] = deviceId_.toStdString();
    j["business_name"] = businessName_.toStdString();
    j["business_id"] = businessId_ ? Json(*businessId_) : Json();
    j["app_version"] = opt(appVersion_);
    j["platform"] = opt(platform_);
    j["last_seen"] = lanTimeText(lastSeen_).toStdString();
    return j;
}

QString LanServerInfo::toString() const {
    return QStringLiteral("LanServerInfo(name: %1, address: %2:%3, businessName: %4)")
        .arg(name_, address_)
        .arg(port_)
        .arg(businessName_);
}

bool LanServerInfo::operator==(const LanServerInfo& other) const {
    return deviceId_ == other.deviceId_ && address_ == other.address_ && port_ == other.port_;
}

size_t qHash(const LanServerInfo& info, size_t seed) {
    return ::qHash(info.deviceId(), seed) ^ ::qHash(info.address(), seed) ^ ::qHash(info.port(), seed);
}

}  // namespace app
