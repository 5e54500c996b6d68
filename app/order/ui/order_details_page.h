#pragma once
// One order in full: its customers and how to reach them, status and
// payment state, lines and amounts, delivery, who made it, how long it
// took, its payments, why it failed and its note; a Print button and the
// status action bar. It loads the order itself (a failed load says so and
// offers Retry) and opens only for whoever may view order history.

#include "order/models/order_model.h"

#include <QString>
#include <QWidget>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace app {

class OrderDetailsPage : public QWidget {
    Q_OBJECT
public:
    explicit OrderDetailsPage(QString orderId, QWidget* parent = nullptr);

    enum class Showing { notAllowed, loading, failed, order };
    Showing showing() const { return showing_; }
    const std::optional<OrderModel>& order() const { return order_; }

    void refresh();

    static QColor statusColor(const std::optional<QString>& status);
    static QColor paymentStatusColor(const std::optional<QString>& status);

private:
    void showLoading();
    void showFailure(const QString& why);
    void showOrder();
    void setContent(QWidget* bar, QWidget* body, QWidget* bottom);
    QWidget* copyable(const QString& text, const QString& label, QWidget* parent, bool large = false);
    QWidget* customerCard(const OrderUser& share);
    QWidget* statusCard();
    QWidget* summaryCard();
    QWidget* deliveryCard();
    QWidget* creatorCard();
    QWidget* metadataCard();
    QWidget* paymentsCard();
    QWidget* failureCard();
    QWidget* notesCard();
    bool canViewPeople() const;

    QString orderId_;
    std::optional<OrderModel> order_;
    Showing showing_ = Showing::loading;
    int generation_ = 0;
    QVBoxLayout* column_;
};

}  // namespace app
