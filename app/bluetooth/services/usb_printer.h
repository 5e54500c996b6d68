#pragma once
// One receipt printer as the USB printer plug-in reports it.

#include <QString>

namespace app {

struct UsbPrinter {
    QString name;  // identifies the printer when it is opened and remembered
    QString model;
    bool isDefault = false;
    bool isAvailable = false;
};

}  // namespace app
