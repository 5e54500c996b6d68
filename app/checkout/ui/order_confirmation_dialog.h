#pragma once
// The last look at a sale before it is sent: who buys, how it is paid, the
// first lines and the totals. "Don't show this again" is stored only when
// the cashier confirms; a kiosk sale cannot switch the question off.

#include "checkout/models/checkout_items.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;

namespace app {

class BusinessUser;

class OrderConfirmationDialog : public QWidget {
    Q_OBJECT
public:
    struct Sale {
        QString currencyCode;
        bool isKiosk = false;
        bool walkIn = false;
        QString methodSlug;  // "pay_later" for a sale paid later
        QList<CartLine> lines;
        QList<QString> customerNames;
        double discount = 0;
        double grandTotal = 0;
        double subtotal = 0;
        bool isManager = false;  // the acting person may change the default
    };

    // Through the dialog seam; `done` gets true only on Confirm.
    static void show(QWidget* screen, const Sale& sale, std::function<void(bool)> done,
                     std::function<void()> openBusinessSettings = {});

    OrderConfirmationDialog(const Sale& sale, std::function<void()> openBusinessSettings, QWidget* parent = nullptr);
    static QString methodLabel(const QString& slug);
    // The rows of the products summary as shown ("Item x2", "... and 2 more").
    static QStringList productRows(const Sale& sale);

private:
    void confirm();
    Sale sale_;
    QCheckBox* dontShow_ = nullptr;
};

}  // namespace app
