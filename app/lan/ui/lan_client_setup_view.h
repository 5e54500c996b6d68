#pragma once
// Makes this till a client of a business's serving till: lists the servers
// found on the network (or takes an address typed in), asks for the pairing
// code the server shows, registers under a fresh device id and stores the
// configuration in role client with the returned token (protected).

#include "lan/models/lan_server_info.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QDialog;
class QVBoxLayout;

namespace app {

class LanDiscoveryClient;

class LanClientSetupView : public QWidget {
    Q_OBJECT
public:
    explicit LanClientSetupView(int64_t businessId, QWidget* parent = nullptr);
    ~LanClientSetupView() override;

    void startDiscovery();
    void stopDiscovery();
    // The dialog for an address typed in (with the pairing code).
    QDialog* showManualEntryDialog();
    // Asks for the pairing code, then connects.
    void askCodeAndConnect(const LanServerInfo& server);
    void connectToServer(const LanServerInfo& server, const QString& pairingCode);

    LanDiscoveryClient* discovery() const { return discovery_; }

private:
    void redraw();

    int64_t businessId_;
    LanDiscoveryClient* discovery_;
    QList<LanServerInfo> servers_;
    bool searching_ = false;
    // Why the search could not start, when it could not.
    std::optional<QString> discoveryError_;
    std::optional<LanServerInfo> connecting_;
    QVBoxLayout* body_ = nullptr;
    QPointer<QWidget> content_;
};

}  // namespace app
