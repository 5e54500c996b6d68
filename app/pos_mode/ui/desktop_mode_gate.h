#pragma once
// Stands between start-up and the page it wraps (the business list): reads
// the desk mode and the terminal's pairing once and shows the mode choice,
// the pairing screen, the lan page or the page. A read that fails shows the
// error with "Try again" instead of waiting for ever.

#include "connected_devices/models/device_identity.h"
#include "pos_mode/models/desktop_config.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace app {

class DesktopModeGate : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the page.
    explicit DesktopModeGate(QWidget* page, QWidget* parent = nullptr);

    // What the gate shows: the page, or the desk-mode screen in its place.
    QWidget* shown() const { return shown_; }
    bool isLoading() const { return loading_; }

    void _checkDesktopMode();

private:
    void showView(QWidget* widget, const char* name);
    void build();

    QStackedLayout* stack_ = nullptr;
    QPointer<QWidget> page_;
    QPointer<QWidget> shown_;
    QWidget* loadingView_ = nullptr;
    bool loading_ = true;
    bool needsModeSelection_ = false;
    std::optional<DesktopConfig> config_;
    std::optional<DeviceIdentity> identity_;
};

}  // namespace app
