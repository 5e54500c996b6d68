#pragma once
// Advertises this serving till on the local network by DNS-SD
// ("_korvo-pos._tcp", "Korvo POS - <business>", with five TXT values)
// through the service-discovery plug-in.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace embedding { class BinaryMessenger; }

namespace app {

class LanDiscoveryServer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kServiceType = "_korvo-pos._tcp";
    static constexpr const char* kInstancePrefix = "Korvo POS - ";
    static constexpr const char* kVersion = "77";

    // The failure text, or none on success.
    using Done = std::function<void(const std::optional<QString>& error)>;

    // nullptr: the application's platform channels.
    explicit LanDiscoveryServer(embedding::BinaryMessenger* messenger = nullptr, QObject* parent = nullptr);

    void startBroadcasting(int64_t businessId, const QString& businessName, int port, Done done = {});
    void stopBroadcasting(Done done = {});
    bool isBroadcasting() const { return broadcasting_; }

private:
    embedding::BinaryMessenger* messenger() const;

    embedding::BinaryMessenger* messenger_;
    std::optional<int64_t> handle_;
    bool broadcasting_ = false;
    bool starting_ = false;
};

}  // namespace app
