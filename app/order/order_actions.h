#pragma once
// What staff may do with an order next, and the requests that do it. The
// back end owns the order's state: each action is one request, and the
// screen fetches the order again after a success.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

class ApiResponse;
class Business;
class OrderModel;

enum class OrderAction {
    cancelOnSite,      // red outline: the walk-in cancellation with an optional reason
    collectPayment,    // CONFIRM PAYMENT
    reject,            // REJECT ORDER: cancellation with a reason
    accept,            // ACCEPT ORDER
    startProcessing,   // START PROCESSING
    assignDelivery,    // ASSIGN DELIVERY
    assignMyself,      // ASSIGN MYSELF
    startDelivery,     // START DELIVERY
    complete,          // COMPLETE ORDER
};

struct OrderActionRows {
    QList<OrderAction> buttons;  // the first row, left to right
    bool cancelRow = false;      // the orange CANCEL ORDER below it
    bool isEmpty() const { return buttons.isEmpty() && !cancelRow; }
};

class OrderActions {
public:
    static OrderActionRows actionsFor(const OrderModel& order, const Business* business, const QDateTime& now);
    // A completed order of a business that allows it, paid without mobile
    // money or card, completed at most 30 whole minutes ago (or at an
    // unknown time).
    static bool canCancelCompletedOrder(const OrderModel& order, const Business* business, const QDateTime& now);
    // Every payment is cash (and there is at least one).
    static bool isCashPayment(const OrderModel& order);
    // Paid, or cash only: the simple completion; otherwise the payment
    // confirmation first.
    static bool completesDirectly(const OrderModel& order);

    static QString label(OrderAction action);
    static const QStringList& cancellationReasons();
    static QStringList filteredReasons(const QString& search);

    // The requests; `businessId` and the order id go as text.
    using Done = std::function<void(const ApiResponse&)>;
    static void updateStatus(int64_t businessId, int64_t orderId, const QString& status,
                             const std::optional<QString>& reasonForFailure, Done done, QObject* context = nullptr);
    static void assignDeliveryPerson(int64_t businessId, int64_t orderId, int64_t userId, Done done,
                                     QObject* context = nullptr);
    static void cancelWalkIn(int64_t businessId, int64_t orderId, const QString& reason, Done done,
                             QObject* context = nullptr);
    // `idempotencyKey` is one per confirmed payment, repeated on its resends.
    static void markCashPayment(int64_t businessId, int64_t orderId, int64_t orderUserId,
                                const QString& idempotencyKey, Done done, QObject* context = nullptr);
    // The route and body of that payment, for the key that belongs to them.
    static constexpr const char* kMarkCashPaymentPath = "orders/mark_cash_payment";
    using Json = nlohmann::ordered_json;
    static Json markCashBody(int64_t businessId, int64_t orderId, int64_t orderUserId);

    // The answer's message, else the fallback.
    static QString failureText(const ApiResponse& response, const QString& fallback);
};

}  // namespace app
