#include "dashboard/device_settings.h"

#include "bluetooth/services/bluetooth_service.h"
#include "bluetooth/services/usb_print_service.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/prefs_service.h"

#include <QPointer>

namespace app {

namespace {

constexpr const char* kDevicePlaySound = "play_sound";
constexpr const char* kDevicePlayScanSound = "play_scan_sound";
constexpr const char* kDeviceShowPrintConfirmation = "show_print_confirmation_dialog";
constexpr const char* kDeviceDisablePrinting = "disable_printing_on_device";
constexpr const char* kDeviceCopies = "receipt_copy_count";

// A write the store refused is said; the control shows the stored value again.
void deviceSettingNotSaved(const QString& error) {
    CommunicationServices::showErrorToast(QStringLiteral("The setting could not be saved") +
                                          (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
}

}  // namespace

DeviceSettings::DeviceSettings(QObject* parent) : QObject(parent) {}

void DeviceSettings::load() {
    Values v;
    v.playSound = PrefsService::getBool(kDevicePlaySound).value_or(true);
    v.playScanSound = PrefsService::getBool(kDevicePlayScanSound).value_or(true);
    v.receiptTextSize = int(PrefsService::getInt(BluetoothService::kReceiptTextSizeKey).value_or(2));
    v.printer = UsbPrintService::getSavedPrinterName();
    v.showPrintConfirmation = PrefsService::getBool(kDeviceShowPrintConfirmation).value_or(true);
    v.disablePrinting = PrefsService::getBool(kDeviceDisablePrinting).value_or(false);
    if (const auto copies = PrefsService::getInt(kDeviceCopies)) v.deviceCopies = int(*copies);
    v_ = v;
    Q_EMIT changed();
}

void DeviceSettings::setPlaySound(bool on) {
    const bool was = v_.playSound;
    v_.playSound = on;
    Q_EMIT changed();
    QPointer<DeviceSettings> self(this);
    PrefsService::setBool(kDevicePlaySound, on, [self, on, was](bool ok, const QString& error) {
        if (ok || !self) return;
        deviceSettingNotSaved(error);
        if (self->v_.playSound != on) return;  // changed again since
        self->v_.playSound = was;
        Q_EMIT self->changed();
    });
}

void DeviceSettings::setPlayScanSound(bool on) {
    const bool was = v_.playScanSound;
    v_.playScanSound = on;
    Q_EMIT changed();
    QPointer<DeviceSettings> self(this);
    PrefsService::setBool(kDevicePlayScanSound, on, [self, on, was](bool ok, const QString& error) {
        if (ok || !self) return;
        deviceSettingNotSaved(error);
        if (self->v_.playScanSound != on) return;
        self->v_.playScanSound = was;
        Q_EMIT self->changed();
    });
}

void DeviceSettings::setShowPrintConfirmation(bool on) {
    QPointer<DeviceSettings> self(this);
    PrefsService::setBool(kDeviceShowPrintConfirmation, on, [self, on](bool ok, const QString& error) {
        if (!self) return;
        if (ok) self->v_.showPrintConfirmation = on;
        else deviceSettingNotSaved(error);
        Q_EMIT self->changed();  // a refused write puts the switch back
    });
}

void DeviceSettings::setDisablePrinting(bool on) {
    QPointer<DeviceSettings> self(this);
    PrefsService::setBool(kDeviceDisablePrinting, on, [self, on](bool ok, const QString& error) {
        if (!self) return;
        if (ok) self->v_.disablePrinting = on;
        else deviceSettingNotSaved(error);
        Q_EMIT self->changed();
    });
}

void DeviceSettings::stepTextSize(int delta) {
    if ((delta < 0 && !canDecreaseTextSize()) || (delta > 0 && !canIncreaseTextSize()) || delta == 0) return;
    const int was = v_.receiptTextSize;
    v_.receiptTextSize += delta > 0 ? 1 : -1;
    Q_EMIT changed();
    const int size = v_.receiptTextSize;
    QPointer<DeviceSettings> self(this);
    BluetoothService::setReceiptTextSize(size, [self, size, was](bool ok, const QString& error) {
        if (ok || !self) return;
        deviceSettingNotSaved(error);
        if (self->v_.receiptTextSize != size) return;
        self->v_.receiptTextSize = was;
        Q_EMIT self->changed();
    });
}

void DeviceSettings::setPrinter(const std::optional<QString>& name) {
    v_.printer = name;
    Q_EMIT changed();
}

void DeviceSettings::clearPrinter() {
    UsbPrintService::clearSavedPrinter();
    setPrinter(std::nullopt);
}

void DeviceSettings::setBusinessCopyCount(std::optional<int64_t> count) {
    businessDefault_ = count ? int(*count) : 1;
    Q_EMIT changed();
}

void DeviceSettings::storeCopies(int count) {
    QPointer<DeviceSettings> self(this);
    PrefsService::setInt(kDeviceCopies, count, [self, count](bool ok, const QString& error) {
        if (!self) return;
        if (ok) self->v_.deviceCopies = count;
        else deviceSettingNotSaved(error);
        Q_EMIT self->changed();
    });
}

void DeviceSettings::decreaseCopies() {
    if (!canDecreaseCopies()) return;
    storeCopies(*v_.deviceCopies - 1);
}

void DeviceSettings::increaseCopies() {
    const int next = v_.deviceCopies ? *v_.deviceCopies + 1 : 1;
    if (next > kMaxCopies) return;
    storeCopies(next);
}

void DeviceSettings::resetCopies() {
    QPointer<DeviceSettings> self(this);
    PrefsService::remove(kDeviceCopies, [self](bool ok, const QString& error) {
        if (!self) return;
        if (ok) self->v_.deviceCopies.reset();
        else deviceSettingNotSaved(error);
        Q_EMIT self->changed();
    });
}

QString DeviceSettings::copiesSubtitle() const {
    if (v_.deviceCopies)
        return QStringLiteral("This device prints %1 copies (business default: %2)")
            .arg(*v_.deviceCopies)
            .arg(businessDefault_);
    return QStringLiteral("Using business default (%1 copies)").arg(businessDefault_);
}

QString DeviceSettings::copiesValueText() const {
    return v_.deviceCopies ? QString::number(*v_.deviceCopies) : QStringLiteral("-");
}

}  // namespace app
