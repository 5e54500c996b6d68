#pragma once
// The one road of every printed report: the bytes are built first; then
// the printer remembered on this device ("Please select a printer" without
// one), the USB printers listed ("Printing failed" when there are none),
// the remembered printer or else the first listed, open, send, "Printed
// successfully". Messages show only while the calling screen lives. A
// screen's second print while its first runs is refused.

#include <QByteArray>
#include <QObject>

#include <functional>

namespace app {

class ReportPrintRoad {
public:
    using Done = std::function<void(bool printed)>;
    // `bytes` are the finished ESC/POS document.
    static void print(QObject* screen, const QByteArray& bytes, Done done);
    static bool isPrinting(const QObject* screen);
};

}  // namespace app
