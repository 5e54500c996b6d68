#pragma once
// The kiosk administrator's PIN dialog: a small PIN pad ("Enter admin PIN",
// 4 to 6 digits, "Unlock") before the kiosk administration screen opens.

#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class KioskAdminPinDialog : public QWidget {
    Q_OBJECT
public:
    // Opens the dialog over `screen`; a manager's PIN opens the panel.
    static void open(QWidget* screen, int64_t businessId);

    KioskAdminPinDialog(QWidget* screen, int64_t businessId, QWidget* parent = nullptr);
    void submit();

private:
    void refresh();
    QWidget* screen_;
    int64_t businessId_;
    bool busy_ = false;
    QLineEdit* pin_;
    QLabel* error_;
    QPushButton* unlock_;
};

}  // namespace app
