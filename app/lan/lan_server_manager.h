#pragma once
// The one place that makes this till the serving till of a business and back:
// it starts the local-network server, advertises it, records the role in the
// business's configuration, forgets unpaired clients gone quiet, and tells
// the screens whether it serves, whether it is advertised and at which
// addresses the other tills reach it. Initialised at start-up, so a business
// configured to serve automatically is served without opening a screen.
//
// A failed advertisement leaves the server serving (tills can still type its
// address); isAdvertised() then says no.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace app {

class DatabaseHelper;
class LanDiscoveryServer;
class LanServer;

// One network interface as the address ordering reads it.
struct LanNetworkInterface {
    QString name;
    QStringList ipv4Addresses;
};

class LanServerManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kAdvertiseWaitMs = 3000;
    static constexpr int kSweepMs = 60000;
    static constexpr const char* kFallbackBusinessName = "Korvo Business";

    static LanServerManager& instance();
    LanServerManager(LanServer& server, LanDiscoveryServer* advertiser, DatabaseHelper& db, QObject* parent = nullptr);
    ~LanServerManager() override;

    // Starts the server for the first business configured as server with
    // automatic start; `done` runs when that start has finished (at once
    // when no business is so configured).
    void initialize(std::function<void()> done);

    // Without a port the business's configured port is used; a port given
    // is saved on success. `done` gets whether the server serves.
    void startServer(int64_t businessId, std::optional<int> port = std::nullopt, std::function<void(bool)> done = {});
    void stopServer(std::function<void()> done = {});

    bool isRunning() const;
    bool isStarting() const { return starting_; }
    bool isStopping() const { return stopping_; }
    std::optional<int64_t> currentBusinessId() const { return currentBusinessId_; }
    bool isAdvertised() const { return advertised_; }
    QString advertisementError() const { return advertisementError_; }

    // Rows of connected_clients, most recently seen first, without token hashes.
    std::vector<nlohmann::ordered_json> getConnectedClients();
    // Revokes a paired till.
    bool forgetClient(const QString& deviceId);

    // The code a till types to pair with this server, and its expiry.
    QString pairingCode();
    QDateTime pairingCodeExpiresAt();
    QString newPairingCode();

    // This machine's IPv4 addresses, best first.
    QStringList getLocalIpAddresses() const;
    static QStringList orderAddresses(const std::vector<LanNetworkInterface>& interfaces);

    // Cancels the sweep; neither stops the server nor the advertisement.
    void dispose();

    // Tests: the interface list, the sweep interval and the wait for the
    // advertisement.
    void setInterfaceLister(std::function<std::vector<LanNetworkInterface>()> lister) { lister_ = std::move(lister); }
    void setSweepInterval(std::chrono::milliseconds interval);
    void setAdvertiseWait(std::chrono::milliseconds wait) { advertiseWait_ = wait; }

signals:
    void changed();

private:
    void startAfterStop(int64_t businessId, std::optional<int> port, std::function<void(bool)> done);
    void finishStart(int64_t businessId, int port, const std::optional<QString>& advertiseError,
                     std::function<void(bool)> done);

    LanServer& server_;
    LanDiscoveryServer* advertiser_;
    DatabaseHelper& db_;
    bool starting_ = false;
    bool stopping_ = false;
    bool advertised_ = false;
    QString advertisementError_;
    std::optional<int64_t> currentBusinessId_;
    QTimer sweep_;
    std::chrono::milliseconds advertiseWait_{kAdvertiseWaitMs};
    std::function<std::vector<LanNetworkInterface>()> lister_;
    // Answers of an advertisement that come after its wait are dropped.
    int startGeneration_ = 0;
};

}  // namespace app
