#pragma once
// One serving till as this till knows it: found by discovery, read from the
// configuration or typed in. Never changed after it is made.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class LanServerInfo {
public:
    LanServerInfo(QString address, QString businessName, QString deviceId, QString name, int port,
                  std::optional<QString> appVersion = std::nullopt, std::optional<int64_t> businessId = std::nullopt,
                  std::optional<QString> platform = std::nullopt);

    const QString& name() const { return name_; }
    const QString& address() const { return address_; }
    int port() const { return port_; }
    const QString& deviceId() const { return deviceId_; }
    const QString& businessName() const { return businessName_; }
    const std::optional<int64_t>& businessId() const { return businessId_; }
    const std::optional<QString>& appVersion() const { return appVersion_; }
    const std::optional<QString>& platform() const { return platform_; }
    const QDateTime& lastSeen() const { return lastSeen_; }

    // Discovery stamps sightings with its own clock.
    void setLastSeen(const QDateTime& t) { lastSeen_ = t; }

    QString url() const;
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    // Same device id, address and port.
    bool operator==(const LanServerInfo& other) const;

private:
    QString name_;
    QString address_;
    int port_;
    QString deviceId_;
    QString businessName_;
    std::optional<int64_t> businessId_;
    std::optional<QString> appVersion_;
    std::optional<QString> platform_;
    QDateTime lastSeen_;
};

size_t qHash(const LanServerInfo& info, size_t seed = 0);

}  // namespace app
