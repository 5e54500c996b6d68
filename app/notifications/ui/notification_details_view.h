#pragma once
// One notification in full: read state and type, title, time, picture,
// message, link, and a card for each attached order, product, payment, stock
// transfer and business. The order card opens the order only for whoever
// acts here holding "can_view_order_history".

#include "notifications/new_notification.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace app {

class NotificationDetailsView : public QWidget {
    Q_OBJECT
public:
    explicit NotificationDetailsView(NewNotification notification, QWidget* parent = nullptr);

    bool isRead() const { return isRead_; }
    bool isMarking() const { return marking_; }
    QPushButton* markButton() const { return markButton_; }
    const NewNotification& notification() const { return n_; }

    void _markAsRead();
    // The cards' taps, as a press on them runs them.
    void openOrder();
    void openProduct();
    void openPayment();
    void openStockTransfer();
    void openLink();

private:
    void rebuild();
    void rebuildBar();
    QWidget* buildAttachedItemsSection(QWidget* parent);
    QWidget* _buildOrderCard(QWidget* parent);
    QWidget* _buildProductCard(QWidget* parent);
    QWidget* _buildPaymentCard(QWidget* parent);
    QWidget* _buildStockTransferCard(QWidget* parent);
    QWidget* _buildBusinessCard(QWidget* parent);

    NewNotification n_;
    bool isRead_;
    bool marking_ = false;
    bool mayViewOrders_ = false;
    QWidget* barSlot_ = nullptr;
    QPushButton* markButton_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QWidget* headerPills_ = nullptr;
};

}  // namespace app
