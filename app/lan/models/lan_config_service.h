#pragma once
// Keeps the local-network settings of every business across restarts, in a
// file of its own (lan_config.ini in the configuration folder) under the keys
// "lan_config_<business id>". The access token is stored only in protected
// form (SecretBox); a token that can no longer be opened reads as none.

#include "lan/models/lan_config.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSettings;

namespace app {

class LanServerInfo;

class LanConfigService {
public:
    static constexpr const char* kKeyPrefix = "lan_config_";
    static constexpr const char* kLastServerKey = "lan_last_connected_server";
    static constexpr const char* kFileName = "lan_config.ini";

    // The one instance of the process, on the default file.
    static LanConfigService& instance();
    // A service on the given file (tests; tools).
    explicit LanConfigService(const QString& filePath);
    ~LanConfigService();

    static QString defaultPath();

    // The business's own configuration: the held one when it is that
    // business's, else the stored one, else the defaults (not held).
    LanConfig getConfig(int64_t businessId);
    // false when the file could not be written (the held one is unchanged).
    // False, with lastError(), when the file cannot be written or a token
    // cannot be protected; nothing is saved then.
    bool saveConfig(const LanConfig& config);
    const QString& lastError() const { return lastError_; }

    bool setRole(int64_t businessId, LanRole role);
    bool setAutoStartServer(int64_t businessId, bool on);
    bool updateLastCloudSync(int64_t businessId);
    // Sets (or, with none, clears) the business's access token.
    bool setAccessToken(int64_t businessId, const std::optional<QString>& token);

    bool saveLastConnectedServer(const LanServerInfo& server);
    std::optional<QString> lastConnectedServerJson();

    std::vector<int64_t> getConfiguredBusinessIds();
    std::optional<int64_t> getAutoStartServerBusinessId();

    // The configuration loaded or saved last, of whatever business. Code
    // acting for a business asks getConfig for that business instead.
    std::optional<LanConfig> currentConfig() const { return held_; }

    // Called after every save with the configuration saved (the request
    // router takes a new role of the open business at once).
    using Saved = std::function<void(const LanConfig& saved)>;
    void onSaved(Saved listener) { listeners_.push_back(std::move(listener)); }

    // Tests: the clock of updateLastCloudSync.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
    std::optional<LanConfig> readStored(int64_t businessId);
    bool sync();

    std::unique_ptr<QSettings> settings_;
    QString lastError_;
    std::optional<LanConfig> held_;
    std::function<QDateTime()> clock_;
    std::vector<Saved> listeners_;
};

}  // namespace app
