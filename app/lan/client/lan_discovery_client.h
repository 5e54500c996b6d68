#pragma once
// Finds serving tills on the local network (DNS-SD browsing through the
// service-discovery plug-in) and makes the three direct calls a till needs
// before it is a client: a reachability probe of "/health", registration
// with a pairing code, and a status ping with the business's own token.

#include "lan/models/lan_server_info.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace embedding {
class BinaryMessenger;
class EncodableValue;
class EventStream;
}  // namespace embedding

namespace app {

struct LanRegistration {
    bool ok = false;
    std::optional<QString> accessToken;  // issued by the server
    std::optional<int64_t> businessId;   // the business the server serves
    bool otherBusiness = false;          // refused: it serves another business
    std::optional<int> statusCode;
    QString message;
};

class LanDiscoveryClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kStaleSeconds = 120;
    using Done = std::function<void(const std::optional<QString>& error)>;

    explicit LanDiscoveryClient(embedding::BinaryMessenger* messenger = nullptr, QObject* parent = nullptr);
    ~LanDiscoveryClient() override;

    void startDiscovery(Done done = {});
    void stopDiscovery(Done done = {});
    bool isDiscovering() const { return discovering_; }
    // The servers seen, in order of first sighting (one per address:port).
    QList<LanServerInfo> servers() const;

    // GET "/health"; yes for 200.
    void testConnection(const QString& address, int port, std::function<void(bool)> done);
    // POST "/api/v1/lan/connect" with the pairing code; 200 and 201 count.
    // A server that names another business than the expected one is refused.
    void registerWithServer(const QString& address, const QString& deviceId, const QString& deviceName, int port,
                            const QString& pairingCode, std::optional<int64_t> expectedBusinessId,
                            std::function<void(const LanRegistration&)> done);
    // GET "/api/v1/lan/status" with the token of the given business's own
    // configuration; the status object or none.
    void pingServer(const QString& address, const QString& deviceId, int port, std::optional<int64_t> businessId,
                    std::function<void(const std::optional<nlohmann::ordered_json>&)> done);

    // The warning, firewall hint and checks written after a failed probe.
    static QStringList troubleshootingLines(const QString& error, const QString& address, int port);

    // Tests: the clock, the sweep's interval and the calls' time-out.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    void setSweepInterval(std::chrono::milliseconds interval);
    void setRequestTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // Runs one sweep now.
    void sweep();
    // One browse event as the plug-in sends it (a test may feed one).
    void handleBrowseEvent(const embedding::EncodableValue& event);

signals:
    // The complete current list after every change and every sweep.
    void serversChanged(const QList<LanServerInfo>& servers);

private:
    embedding::BinaryMessenger* messenger() const;
    QDateTime now() const;
    void handleServiceFound(const embedding::EncodableValue& service);
    void emitServers();

    embedding::BinaryMessenger* messenger_;
    std::unique_ptr<embedding::EventStream> browse_;
    std::vector<std::pair<QString, LanServerInfo>> table_;
    bool discovering_ = false;
    QTimer sweepTimer_;
    std::function<QDateTime()> clock_;
    std::chrono::milliseconds timeout_{5000};
    QNetworkAccessManager* network_ = nullptr;
};

}  // namespace app
