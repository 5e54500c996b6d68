#pragma once
// What each printed document holds, as ESC/POS bytes: the full order
// receipt, the minimal QR receipt of kitchens that verify orders, the
// price-free receipt of a custom receipt group, the gaming-session ticket,
// the test page and the paper feed.

#include "order/models/order_product.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace app {

class Business;
class CustomReceipt;
class OrderModel;

class ReceiptLayouts {
public:
    struct Context {
        std::shared_ptr<const Business> business;  // the current business, or none
        QString webHost;                           // printed after "Visit "
        QDateTime now;                             // for documents without their own time
    };
    // The current business with the configured web host and the present time.
    static Context contextFor(std::shared_ptr<const Business> business);

    static QByteArray orderReceipt(const OrderModel& order, const Context& context);
    static QByteArray minimalQrReceipt(const OrderModel& order, const Context& context);
    static QByteArray customReceipt(const CustomReceipt& receipt, const QList<OrderProduct>& lines);
    static QByteArray sessionTicket(int64_t sessionId, const QString& playerName, const Context& context);
    static QByteArray testPage(const QDateTime& now);
    static QByteArray paperFeed();

    // "Customer: " and the distinct names of the order's customers, else "Walk-in".
    static QString customerLine(const OrderModel& order);
    // Nearest whole number (halves away from zero) with thousands commas.
    static QString moneyText(double amount);
    // The line's total, else quantity (1) times price (0).
    static double lineAmount(const OrderProduct& line);
};

}  // namespace app
