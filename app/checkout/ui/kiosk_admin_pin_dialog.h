#pragma once
// The kiosk administrator's PIN dialog: the shared PIN pad ("Enter admin
// PIN", 4 to 6 digits, "Unlock") before the kiosk administration screen opens.

#include <QWidget>

#include <cstdint>

namespace app {

class PinInputWidget;

class KioskAdminPinDialog : public QWidget {
    Q_OBJECT
public:
    // Opens the dialog over `screen`; a manager's PIN opens the panel.
    static void open(QWidget* screen, int64_t businessId);

    KioskAdminPinDialog(QWidget* screen, int64_t businessId, QWidget* parent = nullptr);
    PinInputWidget* pad() const { return pad_; }
    void submit(const QString& pin);

private:
    QWidget* screen_;
    int64_t businessId_;
    PinInputWidget* pad_;
};

}  // namespace app
