#pragma once
// The day's pending orders as the report lists them: the first five, each
// opening its details, and "View All" to the orders screen past five.

#include "end_of_day_report/eod_report_model.h"
#include "widgets/card.h"

class QPushButton;

namespace app {

class EODPendingOrdersCard : public Card {
    Q_OBJECT
public:
    EODPendingOrdersCard(const QList<OrderModel>& orders, const QString& currency, QWidget* parent = nullptr);
    static constexpr int kShown = 5;
    QPushButton* viewAllButton() const { return viewAll_; }
    // The primary customer's contact name, else the name of the user behind
    // its membership; none for a walk-in order.
    static std::optional<QString> customerName(const OrderModel& order);

private:
    QWidget* _buildOrderItem(const OrderModel& order);

    QString currency_;
    QPushButton* viewAll_ = nullptr;
};

}  // namespace app
