#include "lan/models/lan_config_service.h"

#include "lan/models/lan_server_info.h"
#include "services_and_utils/support/app_paths.h"
#include "services_and_utils/support/secret_box.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QFile>
#include <QSettings>

namespace app {

LanConfigService& LanConfigService::instance() {
    static LanConfigService* service = new LanConfigService(defaultPath());
    return *service;
}

QString LanConfigService::defaultPath() { return AppPaths::configDir() + QLatin1Char('/') + kFileName; }

LanConfigService::LanConfigService(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

LanConfigService::~LanConfigService() = default;

bool LanConfigService::sync() {
    const QString file = settings_->fileName();
    AppPaths::ensure(file.left(file.lastIndexOf(QLatin1Char('/'))));
    settings_->sync();
    if (QFile::exists(file)) QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return settings_->status() == QSettings::NoError;
}

std::optional<LanConfig> LanConfigService::readStored(int64_t businessId) {
    const QString key = kKeyPrefix + QString::number(businessId);
    if (!settings_->contains(key)) return std::nullopt;
    const std::string text = settings_->value(key).toString().toStdString();
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    LanConfig config = LanConfig::fromJson(json, businessId);
    config.businessId = businessId;
    if (config.serverPassword) {
        // Only the protected form is ever written; a value that cannot be
        // opened (another user, another machine) reads as none.
        config.serverPassword =
            SecretBox::isProtected(*config.serverPassword) ? SecretBox::unprotect(*config.serverPassword) : std::nullopt;
    }
    return config;
}

LanConfig LanConfigService::getConfig(int64_t businessId) {
    if (held_ && held_->businessId == businessId) return *held_;
    if (auto stored = readStored(businessId)) {
        held_ = stored;
        return *stored;
    }
    return LanConfig::defaults(businessId);
}

bool LanConfigService::saveConfig(const LanConfig& config) {
    lastError_.clear();
    nlohmann::ordered_json json = config.toJson();
    if (config.serverPassword && !config.serverPassword->isEmpty()) {
        auto sealed = SecretBox::protect(*config.serverPassword);
        if (!sealed) {
            // A till saved without its token would say "connected" and then
            // be refused by the server: nothing is saved instead.
            lastError_ = QStringLiteral("the access token could not be stored in protected form (key file: %1)")
                             .arg(SecretBox::keyFilePath());
            qWarning().noquote() << "LanConfigService: no key to protect the access token; nothing is saved";
            return false;
        }
        json["server_password"] = sealed->toStdString();
    } else {
        json["server_password"] = nullptr;
    }
    settings_->setValue(kKeyPrefix + QString::number(config.businessId), QString::fromStdString(json.dump()));
    if (!sync()) {
        qWarning().noquote() << "LanConfigService: could not write" << settings_->fileName();
        lastError_ = QStringLiteral("the settings could not be written");
        return false;
    }
    held_ = config;
    qDebug().noquote() << "LanConfigService: Saved config for business " + QString::number(config.businessId);
    // A copy: a listener may save again.
    const std::vector<Saved> listeners = listeners_;
    for (const Saved& listener : listeners) listener(config);
    return true;
}

bool LanConfigService::setRole(int64_t businessId, LanRole role) {
    return saveConfig(getConfig(businessId).copyWith({.role = role}));
}

bool LanConfigService::setAutoStartServer(int64_t businessId, bool on) {
    return saveConfig(getConfig(businessId).copyWith({.autoStartServer = on}));
}

bool LanConfigService::updateLastCloudSync(int64_t businessId) {
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    return saveConfig(getConfig(businessId).copyWith({.lastCloudSyncAt = now}));
}

bool LanConfigService::setAccessToken(int64_t businessId, const std::optional<QString>& token) {
    LanConfig config = getConfig(businessId);
    config.serverPassword = token;
    return saveConfig(config);
}

bool LanConfigService::saveLastConnectedServer(const LanServerInfo& server) {
    settings_->setValue(kLastServerKey, QString::fromStdString(server.toJson().dump()));
    return sync();
}

std::optional<QString> LanConfigService::lastConnectedServerJson() {
    if (!settings_->contains(kLastServerKey)) return std::nullopt;
    return settings_->value(kLastServerKey).toString();
}

std::vector<int64_t> LanConfigService::getConfiguredBusinessIds() {
    std::vector<int64_t> ids;
    const QString prefix = kKeyPrefix;
    for (const QString& key : settings_->childKeys()) {
        if (!key.startsWith(prefix)) continue;
        bool ok = false;
        const qlonglong id = key.mid(prefix.size()).toLongLong(&ok);
        if (ok) ids.push_back(id);
    }
    return ids;
}

std::optional<int64_t> LanConfigService::getAutoStartServerBusinessId() {
    for (int64_t id : getConfiguredBusinessIds()) {
        const LanConfig c = getConfig(id);
        if (c.role == LanRole::server && c.autoStartServer) return id;
    }
    return std::nullopt;
}

}  // namespace app
