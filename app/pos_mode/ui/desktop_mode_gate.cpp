#include "desktop_mode_gate.h"

#include "connected_devices/services/device_identity_service.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/device_pairing_view.h"
#include "pos_mode/ui/lan_coming_soon_view.h"
#include "pos_mode/ui/mode_selection_view.h"
#include "widgets/loading_widget.h"
#include "widgets/proceed_button.h"

#include <QDebug>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace app {

DesktopModeGate::DesktopModeGate(QWidget* page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("desktopModeGate"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    loadingView_ = new QWidget(this);
    loadingView_->setObjectName(QStringLiteral("gateLoading"));
    loadingView_->setAutoFillBackground(true);
    loadingView_->setStyleSheet(QStringLiteral("#gateLoading{background:#00AD30;}"));
    auto l = new QVBoxLayout(loadingView_);
    l->addWidget(new LoadingWidget(Qt::white, loadingView_), 0, Qt::AlignCenter);
    stack_->addWidget(loadingView_);
    if (page_) {
        page_->setParent(this);
        stack_->addWidget(page_);
    }
    shown_ = loadingView_;
    _checkDesktopMode();
}

void DesktopModeGate::_checkDesktopMode() {
    qDebug().noquote() << "GATE: _checkDesktopMode called";
    const auto config = DesktopModeService::instance().getConfig();
    const auto identity = config.ok() ? DeviceIdentityService::readDeviceIdentity()
                                      : DbResult<std::optional<DeviceIdentity>>::failure(config.error);
    if (!config.ok() || !identity.ok()) {
        const QString error = config.ok() ? identity.error : config.error;
        auto box = new QWidget(this);
        box->setObjectName(QStringLiteral("gateError"));
        auto column = new QVBoxLayout(box);
        column->addStretch();
        auto text = new QLabel(QStringLiteral("Could not read this computer's desk settings: ") + error, box);
        text->setObjectName(QStringLiteral("gateErrorText"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        column->addWidget(new ProceedButton({.label = QStringLiteral("Try again"), .onTap = [this] { _checkDesktopMode(); }}, box),
                          0, Qt::AlignHCenter);
        column->addStretch();
        showView(box, "error");
        return;
    }
    config_ = config.value;
    identity_ = identity.value;
    qDebug().noquote() << "GATE: config=" << (config_ ? desktopModeDebugText(config_->mode) : QStringLiteral("null"))
                       << ", identity="
                       << (identity_ ? QStringLiteral("exists(isPaired=%1)").arg(identity_->isPaired ? "true" : "false")
                                     : QStringLiteral("null"));
    needsModeSelection_ = !config_ || config_->mode == DesktopMode::notConfigured;
    qDebug().noquote() << "GATE: needsModeSelection=" << needsModeSelection_;
    loading_ = false;
    build();
}

void DesktopModeGate::build() {
    if (needsModeSelection_) {
        if (qobject_cast<ModeSelectionView*>(shown_)) return;  // it stays until the check decides otherwise
        showView(new ModeSelectionView([this] { _checkDesktopMode(); }, this), "ModeSelectionView");
        return;
    }
    const bool paired = identity_ && identity_->isPaired;
    switch (config_->mode) {
    case DesktopMode::pos:
    case DesktopMode::kiosk:
        if (!paired) return showView(new DevicePairingView(config_->mode, this), "DevicePairingView");
        break;
    case DesktopMode::lan: return showView(new LanComingSoonView(this), "LanComingSoonView");
    default: break;
    }
    showView(page_, "wrapped screen");
}

void DesktopModeGate::showView(QWidget* widget, const char* name) {
    qDebug().noquote() << "GATE BUILD:" << name;
    if (!widget) return;
    QWidget* previous = shown_;
    if (stack_->indexOf(widget) < 0) stack_->addWidget(widget);
    stack_->setCurrentWidget(widget);
    shown_ = widget;
    if (previous && previous != widget && previous != loadingView_ && previous != page_.data()) previous->deleteLater();
}

}  // namespace app
