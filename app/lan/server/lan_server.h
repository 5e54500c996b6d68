#pragma once
// This till's local-network HTTP server: it answers the paired tills of the
// shop floor for one business from the local database.
//
// The listener first refuses what is too big, too slow, ambiguous or one
// connection too many. Every request then passes, in order: the Host check (only this machine's own
// addresses and names), the access check (a paired till's token in
// "X-LAN-Auth", bound to the served business; "/health" and registration
// excepted) with the till's sighting, the request log, and the route table.
// No cross-origin headers are sent: the peers are programs, not web pages.

#include "lan/server/lan_client_registry.h"
#include "lan/server/shared/lan_http.h"
#include "lan/server/lan_host_guard.h"
#include "lan/server/lan_pairing_code.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class DatabaseHelper;
class LanHttpListener;
class LanRouter;
struct LanHttpRequest;
struct LanHttpResponse;
class OrdersHandler;
class ProductsHandler;
class ReceiptsHandler;
class SyncHandler;

class LanServer : public QObject {
    Q_OBJECT
public:
    static LanServer& instance();
    explicit LanServer(DatabaseHelper& db, QObject* parent = nullptr);
    ~LanServer() override;

    // Port 0 takes a free port (tests). Already running: true, unchanged.
    bool start(int64_t businessId, int port);
    void stop();
    bool isRunning() const;
    std::optional<int> port() const { return port_; }
    int64_t businessId() const { return businessId_; }
    std::optional<QString> url() const;
    // Connections the listener holds now (those turned away not counted).
    int openConnections() const;
    QString lastError() const { return lastError_; }

    LanPairingCode& pairing() { return pairing_; }
    // Revokes a paired till: its row and its token go.
    bool forgetClient(const QString& deviceId);

    // Tests: the clock of the pairing code and of the sighting records.
    void setClock(std::function<QDateTime()> clock);
    // The listener's limits, for the next start (tests shorten the time-out).
    void setLimits(const LanHttpLimits& limits) { limits_ = limits; }

    // One request through the whole chain (the listener calls it).
    LanHttpResponse dispatch(LanHttpRequest& request);

private:
    LanHttpResponse authenticated(LanHttpRequest& request);
    LanHttpResponse logged(LanHttpRequest& request);
    void buildRouter();

    LanHttpResponse health(LanHttpRequest& request);
    LanHttpResponse status(LanHttpRequest& request);
    LanHttpResponse businessInfo(LanHttpRequest& request);
    LanHttpResponse connectClient(LanHttpRequest& request);
    LanHttpResponse lookupProvisional(LanHttpRequest& request);
    LanHttpResponse notFound(LanHttpRequest& request);

    DatabaseHelper& db_;
    std::unique_ptr<LanHttpListener> listener_;
    std::unique_ptr<LanRouter> router_;
    std::unique_ptr<OrdersHandler> orders_;
    std::unique_ptr<ProductsHandler> products_;
    std::unique_ptr<ReceiptsHandler> receipts_;
    std::unique_ptr<SyncHandler> sync_;
    std::optional<int> port_;
    LanHttpLimits limits_;
    int64_t businessId_ = 0;
    QString lastError_;
    LanPairingCode pairing_;
    LanClientRegistry clients_;
    LanHostGuard hosts_;
    QString pendingStamp_;
    int64_t pendingCount_ = 0;
};

}  // namespace app
