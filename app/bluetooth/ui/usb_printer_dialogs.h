#pragma once
// The screens' side of receipt printing: the printer selection dialog and
// the test print with its messages.

#include "bluetooth/services/bluetooth_service.h"
#include "bluetooth/services/usb_printer.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace app {

class Business;

class UsbPrinterDialogs {
public:
    using Chosen = std::function<void(const std::optional<UsbPrinter>& printer)>;

    // "Select USB Printer": one row per printer and "Cancel"; a tap outside
    // does not close it. The chosen printer's name is stored before `done`.
    // Answered in advance by a printer name (DialogService).
    static void showPrinterSelectionDialog(QWidget* context, const QList<UsbPrinter>& printers, Chosen done);

    // Prints the test page on the remembered or chosen printer and says how
    // it went; the messages are skipped once the screen has closed.
    static void printTestReceipt(QWidget* context, std::function<void(bool sent)> done = {});

    // The printing facade for a screen: its messages and its business.
    static BluetoothService printingFor(QWidget* screen);
    // Several printers are offered in the selection dialog over the
    // printing screen (wired at start-up).
    static void installPrinterChooser();
};

// The dialog widget itself.
class UsbPrinterSelectionDialog : public QWidget {
    Q_OBJECT
public:
    explicit UsbPrinterSelectionDialog(const QList<UsbPrinter>& printers, QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

}  // namespace app
