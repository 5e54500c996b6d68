/*
 * Runs each print job as a chain of callbacks: list the printers, settle on one, open it, build
 * the document, send the bytes, show the result. runSequence holds that chain, and the public
 * print methods differ only in the document they build and the messages they pass. The static
 * methods talk to the plug-in or the preferences and need no instance. Three process-wide slots,
 * for messenger, printer chooser and clock, let the application or a test replace those parts. A
 * step that fails ends the chain with done(false), and the later steps do not run.
 */
#include "bluetooth/services/usb_print_service.h"

#include "bluetooth/services/receipt_layouts.h"
#include "business/business.h"
#include "custom_receipt/models/custom_receipt.h"
#include "order/models/order_model.h"
#include "services_and_utils/support/communication_services.h"
#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/prefs_service.h"

#include <QDebug>
#include <QPointer>

#include <memory>

namespace app {

namespace {

using embedding::EncodableMap;
using embedding::EncodableValue;
using embedding::Envelope;

// Holding the static inside a function creates it on first use, so it does not depend on the order
// in which source files are initialised. The reference lets the setter write to it.
embedding::BinaryMessenger*& usbMessengerSlot() {
    static embedding::BinaryMessenger* m = nullptr;
    return m;
}

UsbPrintService::ScreenChooser& usbChooserSlot() {
    static UsbPrintService::ScreenChooser c;
    return c;
}

// Looked up again for each call, so a messenger set later takes effect at once and setting nullptr
// returns to the platform's.
embedding::BinaryMessenger* usbMessenger() { return usbMessengerSlot() ? usbMessengerSlot() : platformMessenger(); }

// Only for replies other than Success. An error without a message is described by its code.
QString usbFailureOf(const Envelope& reply) {
    if (reply.kind == Envelope::Kind::NotImplemented) return QStringLiteral("the USB printer plug-in is not available");
    return QString::fromStdString(reply.error.message.value_or(reply.error.code));
}

QString usbTextAt(const EncodableValue& map, const char* key) {
    const EncodableValue* v = embedding::mapLookup(map, key);
    const std::string* s = v ? v->getIf<std::string>() : nullptr;
    return s ? QString::fromStdString(*s) : QString();
}

// A missing key or a value that is not a bool counts as false, so a printer entry without
// "isAvailable" is treated as unavailable.
bool usbFlagAt(const EncodableValue& map, const char* key) {
    const EncodableValue* v = embedding::mapLookup(map, key);
    const bool* b = v ? v->getIf<bool>() : nullptr;
    return b && *b;
}

// A call whose answer is true only for the plug-in's success with true.
void usbBoolCall(const char* method, EncodableValue args, const char* failureLine, UsbPrintService::Done done) {
    // Without a messenger the answer comes before this function returns; callers must not count on
    // done running later.
    auto* m = usbMessenger();
    if (!m) {
        qDebug().noquote() << QString::fromLatin1(failureLine) + "no plug-in channels";
        done(false);
        return;
    }
    // The callback keeps failureLine as a bare pointer, so callers must pass text that outlives
    // the reply, as the string literals used here do.
    embedding::MethodChannel(m, embedding::channels::kUsbPrinting)
        .invokeMethod(method, args, [done, failureLine](const Envelope& reply) {
            if (reply.kind != Envelope::Kind::Success) {
                qDebug().noquote() << QString::fromLatin1(failureLine) + usbFailureOf(reply);
                done(false);
                return;
            }
            // A successful reply that carries no bool, or carries false, is still reported as
            // false.
            const bool* ok = reply.value.getIf<bool>();
            done(ok && *ok);
        });
}

}  // namespace

void UsbPrintService::setMessenger(embedding::BinaryMessenger* m) { usbMessengerSlot() = m; }

void UsbPrintService::getAvailablePrinters(PrintersDone done) {
    auto* m = usbMessenger();
    if (!m) {
        qDebug().noquote() << "Error getting USB printers: no plug-in channels";
        done({});
        return;
    }
    embedding::MethodChannel(m, embedding::channels::kUsbPrinting)
        .invokeMethod("getPrinters", {}, [done](const Envelope& reply) {
            if (reply.kind != Envelope::Kind::Success) {
                qDebug().noquote() << "Error getting USB printers: " + usbFailureOf(reply);
                done({});
                return;
            }
            QList<UsbPrinter> printers;
            // A successful reply that is not a list leaves the result empty, which callers see as
            // no printers found.
            if (const auto* list = reply.value.getIf<embedding::EncodableList>())
                for (const EncodableValue& entry : *list) {
                    UsbPrinter p{usbTextAt(entry, "name"), usbTextAt(entry, "model"), usbFlagAt(entry, "isDefault"),
                                 usbFlagAt(entry, "isAvailable")};
                    // A printer without a name is dropped because the name is the only key used to
                    // open, remember and find it again.
                    if (p.isAvailable && !p.name.isEmpty()) printers.append(p);
                }
            done(printers);
        });
}

std::optional<QString> UsbPrintService::getSavedPrinterName() { return PrefsService::getString(kSelectedPrinterKey); }

void UsbPrintService::savePrinterName(const QString& name) { PrefsService::setString(kSelectedPrinterKey, name); }

void UsbPrintService::clearSavedPrinter() { PrefsService::remove(kSelectedPrinterKey); }

void UsbPrintService::connect(const QString& printerName, Done done) {
    usbBoolCall("connect", EncodableValue(EncodableMap{{"name", printerName.toStdString()}}),
             "Error connecting to USB printer: ", std::move(done));
}

void UsbPrintService::printBytes(const QByteArray& bytes, const UsbPrinter& printer, Done done) {
    // The elements become unsigned, so a char of -27 goes out as 229 and the codec gets a byte
    // list instead of text.
    std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    usbBoolCall("printBytes",
             EncodableValue(EncodableMap{{"name", printer.name.toStdString()}, {"bytes", std::move(raw)}}),
             "Error printing bytes: ", std::move(done));
}

// With "A" remembered, a list of A and B answers A without asking. A list of B alone answers B and
// overwrites the remembered name, while B and C go to the chooser and leave "A" stored until
// something else is saved.
void UsbPrintService::getOrSelectPrinter(const QList<UsbPrinter>& printers, const Chooser& choose,
                                         std::function<void(const std::optional<UsbPrinter>&)> done) {
    if (const auto saved = getSavedPrinterName())
        for (const UsbPrinter& p : printers)
            if (p.name == *saved) return done(p);
    if (printers.size() == 1) {
        savePrinterName(printers.front().name);
        return done(printers.front());
    }
    // An empty chooser counts as a refusal. An empty printer list would also get this far, so
    // runSequence deals with that case first.
    if (!choose) return done(std::nullopt);
    choose(printers, std::move(done));
}

// hadScreen_ records whether a screen was given at all. The QPointer alone turns null when the
// screen is destroyed and could not tell that apart from a service created without one.
UsbPrintService::UsbPrintService(QObject* screen, std::shared_ptr<const Business> currentBusiness)
    : screen_(screen), hadScreen_(screen != nullptr), business_(std::move(currentBusiness)) {}

std::function<QDateTime()>& usbClockSlot() {
    static std::function<QDateTime()> c;
    return c;
}

void UsbPrintService::setClock(std::function<QDateTime()> now) { usbClockSlot() = std::move(now); }

QDateTime UsbPrintService::now() { return usbClockSlot() ? usbClockSlot()() : QDateTime::currentDateTime(); }

void UsbPrintService::setPrinterChooser(ScreenChooser chooser) { usbChooserSlot() = std::move(chooser); }

void UsbPrintService::showError(const QString& text) const {
    // A service created without a screen still shows its messages; one whose screen has been
    // destroyed stays quiet. An empty text is how a caller asks for no message.
    if (text.isEmpty() || (hadScreen_ && !screen_)) return;
    CommunicationServices::showErrorToast(text);
}

void UsbPrintService::showSuccess(const QString& text) const {
    if (text.isEmpty() || (hadScreen_ && !screen_)) return;
    CommunicationServices::showSuccessToast(text);
}

// The caller's done gets true only when printBytes reports true. It is called unchecked, so it
// must not be empty.
void UsbPrintService::runSequence(std::function<QByteArray()> document, Messages messages, Done done) {
    QPointer<QObject> screen = screen_;
    const bool hadScreen = hadScreen_;
    // The replies can arrive after the calling object is gone, for instance when the service was a
    // temporary. The shared copy lives as long as the callbacks and still follows the same screen.
    auto self = std::make_shared<UsbPrintService>(*this);
    Chooser choose = [screen, hadScreen](const QList<UsbPrinter>& printers, Answer answer) {
        const ScreenChooser& chooser = usbChooserSlot();
        // The screen is checked at the moment of asking, since it may have closed while the
        // printers were being listed. The sequence then ends as if the person had refused.
        if (!chooser || (hadScreen && !screen)) return answer(std::nullopt);
        chooser(screen, printers, std::move(answer));
    };
    getAvailablePrinters([self, choose, document, messages, done](const QList<UsbPrinter>& printers) {
        if (printers.isEmpty()) {
            self->showError(messages.noPrinters);
            return done(false);
        }
        getOrSelectPrinter(printers, choose, [self, document, messages, done](const std::optional<UsbPrinter>& printer) {
            // Refusing a printer is not a failure, so it brings no message.
            if (!printer) return done(false);
            connect(printer->name, [self, document, messages, done, printer = *printer](bool opened) {
                if (!opened) {
                    // arg() is called only when the text has a place for the name, because QString
                    // warns about an argument without a marker. "Failed to connect to printer"
                    // passes through unchanged.
                    self->showError(messages.cannotOpen.contains(QLatin1String("%1")) ? messages.cannotOpen.arg(printer.name)
                                                                                       : messages.cannotOpen);
                    return done(false);
                }
                // The document is built only now that the printer is open, so a time taken inside
                // it is the time of printing, not of the tap or the printer choice.
                printBytes(document(), printer, [self, messages, done](bool sent) {
                    if (sent) self->showSuccess(messages.sent);
                    else self->showError(messages.sendFailed);
                    done(sent);
                });
            });
        });
    });
}

void UsbPrintService::printOrderReceipt(const OrderModel& order, Done done) {
    auto business = business_;
    // All three conditions are needed: a business, its kitchen verification switched on, and an
    // order id to put in the code. Otherwise the full receipt is printed.
    const bool qr = business && business->enableKitchenQrVerification.value_or(false) && order.id.has_value();
    runSequence(
        [order, business, qr] {
            const auto context = ReceiptLayouts::contextFor(business);
            return qr ? ReceiptLayouts::minimalQrReceipt(order, context) : ReceiptLayouts::orderReceipt(order, context);
        },
        {QStringLiteral("No USB printers found. Please connect a USB printer."),
         QStringLiteral("Failed to connect to printer \"%1\""), QStringLiteral("Receipt printed successfully"),
         QStringLiteral("Failed to print receipt")},
        std::move(done));
}

void UsbPrintService::printCustomReceipt(const CustomReceipt& receipt, const QList<OrderProduct>& lines, Done done) {
    // The default Messages holds four empty texts, which showError and showSuccess skip; the
    // outcome reaches the caller through done alone.
    runSequence([receipt, lines] { return ReceiptLayouts::customReceipt(receipt, lines); }, {}, std::move(done));
}

void UsbPrintService::printGamingSessionQR(int64_t sessionId, const QString& playerName, Done done) {
    auto business = business_;
    runSequence(
        [business, sessionId, playerName] {
            return ReceiptLayouts::sessionTicket(sessionId, playerName, ReceiptLayouts::contextFor(business));
        },
        {QStringLiteral("No USB printers found"), QStringLiteral("Failed to connect to printer"),
         QStringLiteral("Session QR printed successfully"), QString()},
        std::move(done));
}

void UsbPrintService::feedPaper(Done done) {
    runSequence([] { return ReceiptLayouts::paperFeed(); },
                {QStringLiteral("No USB printers found"), QStringLiteral("Failed to connect to printer"),
                 QStringLiteral("Paper fed successfully"), QStringLiteral("Failed to feed paper")},
                std::move(done));
}

void UsbPrintService::printTestReceipt(Done done) {
    runSequence([] { return testReceiptBytes(now()); },
                {QStringLiteral("No USB printers found"), QStringLiteral("Failed to connect to printer"),
                 QStringLiteral("Test print successful!"), QStringLiteral("Test print failed")},
                std::move(done));
}

QByteArray UsbPrintService::testReceiptBytes(const QDateTime& now) { return ReceiptLayouts::testPage(now); }

}  // namespace app
