#pragma once
// The action bar at the bottom of an order's page: the buttons the order's
// status allows (accept, process, deliver, complete, cancel, collect), each
// one request; after a success the page fetches the order again. Shown only
// to whoever may manage pending orders at this computer.

#include "order/order_actions.h"
#include "order/models/order_model.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace app {

class OrderControlButtons : public QWidget {
    Q_OBJECT
public:
    OrderControlButtons(OrderModel order, std::function<void()> onChanged, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    // What the bar offers now (empty when it shows nothing).
    OrderActionRows rows() const { return rows_; }
    void trigger(OrderAction action);
    void triggerCancelWithReason();

    // "Now" for the half-hour rule of cancelling completed orders.
    static void setClock(std::function<QDateTime()> now);

private:
    void rebuild();
    void setBusy(bool busy);
    void updateStatus(const QString& status, const QString& success, const QString& fallback);
    void assign(int64_t userId);
    void completeOrder();
    void cancelOnSite();
    void openReasons();
    void collectPayment();
    void finishRequest(const ApiResponse& response, const QString& success, const QString& fallback);

    OrderModel order_;
    std::function<void()> onChanged_;
    OrderActionRows rows_;
    bool allowed_ = false;
    bool busy_ = false;
    QVBoxLayout* column_;
};

}  // namespace app
