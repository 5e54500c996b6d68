#pragma once
// The manager's list of the terminals paired with the current business:
// active state, last sighting, disconnection, and pairing a new one by
// reading its code.

#include "connected_devices/models/connected_device.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace app {

class ConnectedDevicesListView : public QWidget {
    Q_OBJECT
public:
    // The code-entry dialog (the scan service's, unless a test gives another).
    using Scanner = std::function<void(QWidget* context, const QString& title, std::function<void(std::optional<QString>)>)>;
    explicit ConnectedDevicesListView(std::optional<int64_t> businessId, QWidget* parent = nullptr);

    static void setScanner(Scanner scanner);
    // "Just now", "5m ago", "3h ago", "2d ago", else d/m/yyyy; "Unknown".
    static QString _formatLastSeen(const QString& text, const QDateTime& now = QDateTime::currentDateTime());
    static QString _getPlatformName(const QString& platform);

    bool isLoading() const { return loading_; }
    const QList<ConnectedDevice>& devices() const { return devices_; }
    std::optional<QString> errorText() const { return error_; }

    void _loadDevices();
    void _disconnectDevice(const ConnectedDevice& device);
    void _scanToAddDevice();

private:
    void rebuild();
    QWidget* deviceCard(const ConnectedDevice& device);

    std::optional<int64_t> businessId_;
    bool loading_ = true;
    QList<ConnectedDevice> devices_;
    std::optional<QString> error_;
    quint64 generation_ = 0;  // of the latest load; earlier answers are dropped
    QVBoxLayout* body_ = nullptr;
};

// Registers the list as "ConnectedDevicesListView" for the current business
// (start-up calls it once).
void registerConnectedDevicesPages();

}  // namespace app
