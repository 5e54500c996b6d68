/*
 * Sends finished bytes to a USB printer through a chain of callbacks: list the printers, connect
 * to one, send. Past the busy check, each way out goes through one closure, finish, which frees
 * the screen, shows the toast and calls done, so a new exit must call it exactly once. The set of
 * busy screens is shared between calls and has no lock, so calls and callbacks must stay on one
 * thread.
 */
#include "reports/services/report_print_road.h"

#include "bluetooth/services/usb_print_service.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/support/communication_services.h"

#include <QDebug>
#include <QPointer>
#include <QSet>

namespace app {

namespace {

QSet<const QObject*>& printRoadBusy() {
    static QSet<const QObject*> busy;
    return busy;
}

}  // namespace

bool ReportPrintRoad::isPrinting(const QObject* screen) { return printRoadBusy().contains(screen); }

void ReportPrintRoad::print(QObject* screen, const QByteArray& bytes, Done done) {
    if (screen && isPrinting(screen)) {
        if (done) done(false);
        return;
    }
    QPointer<QObject> guard(screen);
    const bool hadScreen = screen != nullptr;
    // The raw pointer serves only as a set key and is not dereferenced, so it can be removed even
    // after the screen is gone; guard tells whether the screen lives. A null screen takes no key,
    // so such prints are not held to one at a time.
    const QObject* key = screen;
    if (key) printRoadBusy().insert(key);
    auto shown = [guard, hadScreen] { return !hadScreen || guard; };
    auto finish = [guard, key, shown, done](bool ok, const QString& error, const QString& success) {
        // Freed before done runs, so done may start the next print for the same screen.
        printRoadBusy().remove(key);
        if (shown()) {
            if (!error.isEmpty()) CommunicationServices::showErrorToast(error);
            if (!success.isEmpty()) CommunicationServices::showSuccessToast(success);
        }
        if (done) done(ok);
    };
    const auto& t = translation();
    const QString failed = t.printingFailed();
    const auto saved = UsbPrintService::getSavedPrinterName();
    if (!saved || saved->isEmpty()) {
        finish(false, t.pleaseSelectAPrinter(), {});
        return;
    }
    const QString savedName = *saved;
    const QString printed = t.printedSuccessfully();
    UsbPrintService::getAvailablePrinters([bytes, savedName, failed, printed, finish](const QList<UsbPrinter>& printers) {
        if (printers.isEmpty()) {
            finish(false, failed, {});
            return;
        }
        UsbPrinter chosen = printers.first();
        for (const UsbPrinter& p : printers)
            if (p.name == savedName) {
                chosen = p;
                break;
            }
        UsbPrintService::connect(chosen.name, [bytes, chosen, failed, printed, finish](bool opened) {
            if (!opened) {
                finish(false, failed, {});
                return;
            }
            UsbPrintService::printBytes(bytes, chosen, [failed, printed, finish](bool sent) {
                if (!sent) {
                    qDebug().noquote() << QStringLiteral("USB print error: the printer did not take the bytes");
                    finish(false, failed, {});
                    return;
                }
                finish(true, {}, printed);
            });
        });
    });
}

}  // namespace app
