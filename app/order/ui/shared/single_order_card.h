#pragma once
// One order in a list: number, status badge, date, total, a print button
// and the way into its details (only when an open action is given).

#include "order/models/order_model.h"

#include <nlohmann/json.hpp>

#include <QWidget>

#include <functional>

namespace app {

class SingleOrderCard : public QWidget {
    Q_OBJECT
public:
    SingleOrderCard(OrderModel order, std::function<void()> onOpen = {}, QWidget* parent = nullptr);

    static QColor statusColor(const std::optional<QString>& status);
    // The card for one element of an orders list. An order that does not read
    // keeps its place and says so; a readable one opens its details from
    // `list` when the acting person may see order history (none when `list`
    // is gone).
    static QWidget* forElement(const nlohmann::ordered_json& element, QWidget* list);
    bool canOpen() const { return bool(onOpen_); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    OrderModel order_;
    std::function<void()> onOpen_;
};

}  // namespace app
