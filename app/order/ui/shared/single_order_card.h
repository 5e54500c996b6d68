#pragma once
// One order in a list: number, status badge, date, total, a print button
// and the way into its details (only when an open action is given).

#include "order/models/order_model.h"

#include <QWidget>

#include <functional>

namespace app {

class SingleOrderCard : public QWidget {
    Q_OBJECT
public:
    SingleOrderCard(OrderModel order, std::function<void()> onOpen = {}, QWidget* parent = nullptr);

    static QColor statusColor(const std::optional<QString>& status);
    bool canOpen() const { return bool(onOpen_); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    OrderModel order_;
    std::function<void()> onOpen_;
};

}  // namespace app
