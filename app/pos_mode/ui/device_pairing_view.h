#pragma once
// The screen a point-of-sale or kiosk computer shows until a manager pairs
// it: writes the pending request, shows its code, waits for the approval and
// turns the computer into a signed-in terminal of the assigned businesses.
//
// Before anything is stored the received token must be accepted by the back
// end (one heartbeat answered 200), so a planted approval pairs nothing; a
// completion that fails part-way puts back what it had changed.

#include "connected_devices/models/pairing_result.h"
#include "pos_mode/models/desktop_mode.h"
#include "services_and_utils/cloud/cloud_reply.h"

#include <QWidget>

#include <memory>
#include <optional>

class QStackedLayout;
class QLabel;
class QVBoxLayout;

namespace app {

class DevicePairingView : public QWidget {
    Q_OBJECT
public:
    explicit DevicePairingView(DesktopMode mode, QWidget* parent = nullptr);
    ~DevicePairingView() override;

    DesktopMode mode() const { return mode_; }
    QString modeWord() const { return mode_ == DesktopMode::kiosk ? QStringLiteral("Kiosk") : QStringLiteral("POS"); }
    QString requestMode() const { return mode_ == DesktopMode::kiosk ? QStringLiteral("kiosk") : QStringLiteral("pos"); }
    bool isInitializing() const { return initializing_; }
    std::optional<QString> pairingText() const { return pairingText_; }
    std::optional<QString> errorText() const { return error_; }
    bool hasSubscription() const { return subscription_ != nullptr; }

    void _initialize();
    void _handlePairingSuccess(const PairingResult& result);
    void _handlePairingError(const QString& message);
    void _cancelPairing();
    void _restartApp();

private:
    struct Snapshot;
    void complete(const PairingResult& result);
    void fail(const QString& error, const std::shared_ptr<Snapshot>& before, bool documentDeleted);
    void _loginWithTerminalCredentials(const PairingResult& result);
    void _navigateToBusinesses();
    void rebuild();
    QWidget* buildCodeView();
    QWidget* buildErrorView();

    DesktopMode mode_;
    bool initializing_ = true;
    bool handling_ = false;
    bool completed_ = false;
    std::optional<QString> pairingText_, deviceId_, error_;
    std::unique_ptr<CloudSubscription> subscription_;
    QStackedLayout* stack_ = nullptr;
};

}  // namespace app
