#pragma once
// The printer side of receipt printing: lists the USB receipt printers that
// the printer plug-in reports, remembers the chosen one by name, opens it and
// sends ESC/POS bytes. Stateless: everything that lasts is the preference
// "selected_usb_printer". Every failure of the plug-in becomes an empty list
// or a false result, never an error.
//
// Plug-in channel "tavu/usb_printing":
//   "getPrinters"  -> list of maps {"name", "model", "isDefault", "isAvailable"}
//   "connect"      {"name"}           -> bool
//   "printBytes"   {"name", "bytes"}  -> bool (bytes: a byte list)
//
// An instance prints for one calling screen: its messages (a red toast for
// a failure, a green one for success) are skipped once that screen is gone.

#include "bluetooth/services/usb_printer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace embedding {
class BinaryMessenger;
}

namespace app {

class Business;
class CustomReceipt;
class OrderModel;
class OrderProduct;

class UsbPrintService {
public:
    using PrintersDone = std::function<void(const QList<UsbPrinter>& printers)>;
    using Done = std::function<void(bool ok)>;
    using Answer = std::function<void(const std::optional<UsbPrinter>& chosen)>;
    // Asks the person for one of several printers; none when refused.
    using Chooser = std::function<void(const QList<UsbPrinter>& printers, Answer answer)>;
    // The same over a calling screen; installed by the screens at start-up.
    using ScreenChooser = std::function<void(QObject* screen, const QList<UsbPrinter>& printers, Answer answer)>;

    // How a print sequence ended, for the caller's message.
    enum class Outcome { noPrinters, noChoice, cannotOpen, sent, sendFailed };

    static constexpr const char* kSelectedPrinterKey = "selected_usb_printer";

    // `screen` shows the messages and the printer choice; `currentBusiness`
    // heads the documents and decides the kitchen's QR receipt.
    UsbPrintService(QObject* screen, std::shared_ptr<const Business> currentBusiness);

    // The printers marked available, in the plug-in's order.
    static void getAvailablePrinters(PrintersDone done);
    static std::optional<QString> getSavedPrinterName();
    static void savePrinterName(const QString& name);
    static void clearSavedPrinter();
    static void connect(const QString& printerName, Done done);
    static void printBytes(const QByteArray& bytes, const UsbPrinter& printer, Done done);

    // The remembered printer when it is listed (exact name), else the only
    // listed printer (then remembered), else the person's choice.
    static void getOrSelectPrinter(const QList<UsbPrinter>& printers, const Chooser& choose,
                                   std::function<void(const std::optional<UsbPrinter>&)> done);

    // The print sequence: list, choose, open, build, send, say how it went.
    // The full order receipt, or the minimal QR receipt when the current
    // business verifies orders in the kitchen and the order has an id.
    void printOrderReceipt(const OrderModel& order, Done done);
    // Silent: the caller prints these after a sale.
    void printCustomReceipt(const CustomReceipt& receipt, const QList<OrderProduct>& lines, Done done);
    void printGamingSessionQR(int64_t sessionId, const QString& playerName, Done done);
    void feedPaper(Done done);
    void printTestReceipt(Done done);

    // The test page: its lines in Latin-1 with their styles, then a cut.
    static QByteArray testReceiptBytes(const QDateTime& now);

    // The plug-in's channels; nullptr: the application's.
    static void setMessenger(embedding::BinaryMessenger* messenger);
    // The time printed on the test page and tickets (tests fix it).
    static void setClock(std::function<QDateTime()> now);
    static QDateTime now();
    // How several printers are offered to the person (the selection dialog).
    static void setPrinterChooser(ScreenChooser chooser);

private:
    struct Messages {
        QString noPrinters, cannotOpen, sent, sendFailed;
    };
    void runSequence(std::function<QByteArray()> document, Messages messages, Done done);
    void showError(const QString& text) const;
    void showSuccess(const QString& text) const;

    QPointer<QObject> screen_;
    bool hadScreen_ = false;
    std::shared_ptr<const Business> business_;
};

}  // namespace app
