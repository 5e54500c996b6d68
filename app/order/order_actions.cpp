/*
 * Works out which buttons an order gets from its status, its payments and the business's settings,
 * and sends the requests behind those buttons. The deciding functions only read what they are
 * given, with the current time passed in, so the same input gives the same rows. The request
 * functions build a small JSON body, post it to one route each and hand the answer to the caller's
 * callback; they keep no state between calls.
 */
#include "order/order_actions.h"

#include "business/business.h"
#include "order/models/order_model.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

// Ids travel as decimal text, so 42 goes out as "42" and not as a JSON number.
QString orderActionsText(int64_t v) { return QString::number(v); }

}  // namespace

// The checks run from status to business to payments to time, and the first that fails refuses. No
// business at hand counts as a refusal.
bool OrderActions::canCancelCompletedOrder(const OrderModel& order, const Business* business, const QDateTime& now) {
    if (order.statusLower() != QLatin1String("completed")) return false;
    if (!business || !business->canCancelCompletedOrders) return false;
    // One mobile money or card payment among several is enough to refuse; an order without
    // payments passes this loop.
    for (const PaymentModel& p : order.payments) {
        const QString slug = p.methodSlug();
        if (slug == QLatin1String("mobile_money") || slug == QLatin1String("bank_card")) return false;
    }
    if (!order.timeOfCompletion) return true;
    // A completion time that cannot be parsed is treated like a missing one and does not block the
    // cancellation.
    const auto completed = isoDateTime(*order.timeOfCompletion, true);
    if (!completed) return true;
    // Integer division drops the seconds: 1859 seconds give 30 and still pass, 1860 give 31 and
    // are refused. A completion time ahead of `now` gives zero or less and passes.
    const qint64 minutes = completed->secsTo(now) / 60;  // whole minutes
    return minutes <= 30;
}

OrderActionRows OrderActions::actionsFor(const OrderModel& order, const Business* business, const QDateTime& now) {
    using A = OrderAction;
    const QString status = order.statusLower();
    // Has to come before the plain pending test, which would otherwise catch walk-in orders and
    // offer them reject and accept.
    if (order.isOnSite() && status == QLatin1String("pending")) return {{A::cancelOnSite, A::collectPayment}, false};
    if (status == QLatin1String("pending")) return {{A::reject, A::accept}, false};
    // The second member adds the separate cancel row; the orders from here through delivering get
    // it.
    if (status == QLatin1String("accepted")) return {{A::startProcessing}, true};
    if (status == QLatin1String("processing")) return {{A::assignDelivery, A::assignMyself}, true};
    if (status == QLatin1String("delivery_assigned")) return {{A::startDelivery}, true};
    if (status == QLatin1String("delivering")) return {{A::complete}, true};
    if (status == QLatin1String("failed")) return {};
    // Completed orders arrive here, and so does a status not named above; the call refuses the
    // latter, which then ends with no buttons.
    if (canCancelCompletedOrder(order, business, now)) return {{A::cancelOnSite}, false};
    return {};
}

bool OrderActions::isCashPayment(const OrderModel& order) {
    // Without this an order with no payments would run through the loop unchallenged and count as
    // cash.
    if (order.payments.isEmpty()) return false;
    for (const PaymentModel& p : order.payments)
        if (p.methodSlug() != QLatin1String("cash")) return false;
    return true;
}

bool OrderActions::completesDirectly(const OrderModel& order) { return order.isPaid() || isCashPayment(order); }

QString OrderActions::label(OrderAction action) {
    switch (action) {
    case OrderAction::cancelOnSite: return QStringLiteral("CANCEL ORDER");
    case OrderAction::collectPayment: return QStringLiteral("CONFIRM PAYMENT");
    case OrderAction::reject: return QStringLiteral("REJECT ORDER");
    case OrderAction::accept: return QStringLiteral("ACCEPT ORDER");
    case OrderAction::startProcessing: return QStringLiteral("START PROCESSING");
    case OrderAction::assignDelivery: return QStringLiteral("ASSIGN DELIVERY");
    case OrderAction::assignMyself: return QStringLiteral("ASSIGN MYSELF");
    case OrderAction::startDelivery: return QStringLiteral("START DELIVERY");
    case OrderAction::complete: return QStringLiteral("COMPLETE ORDER");
    }
    // Reached only by a value outside the enum, which gets an empty label.
    return {};
}

// The list is built on the first call and shared afterwards by reference. The cancellation page
// shows these texts, sends the chosen one as the reason and recognises the entry "Other" by its
// exact text, so that word must change in both places together.
const QStringList& OrderActions::cancellationReasons() {
    static const QStringList reasons{
        "Customer requested cancellation", "Out of stock items",      "Unable to deliver to location",
        "Delivery address incorrect",      "Customer not reachable",  "Payment issues",
        "Restaurant/Business closed",      "Preparation time too long", "Wrong order placed by customer",
        "Duplicate order",                 "Technical issue with order", "Extreme weather conditions",
        "Driver unavailable",              "Customer changed mind",   "Price discrepancy",
        "Other"};
    return reasons;
}

QStringList OrderActions::filteredReasons(const QString& search) {
    if (search.isEmpty()) return cancellationReasons();
    QStringList out;
    // Both sides are lowercased and the match may sit anywhere in the text: "UN" finds "Unable to
    // deliver to location" and "Driver unavailable". The search is not trimmed, so a space in it
    // has to match too.
    const QString wanted = search.toLower();
    for (const QString& r : cancellationReasons())
        if (r.toLower().contains(wanted)) out << r;
    return out;
}

void OrderActions::updateStatus(int64_t businessId, int64_t orderId, const QString& status,
                                const std::optional<QString>& reasonForFailure, Done done, QObject* context) {
    Json body{{"business_id", orderActionsText(businessId).toStdString()},
              {"order_id", orderActionsText(orderId).toStdString()},
              {"status", status.toStdString()}};
    // Without a reason the key is left out of the body instead of being sent empty.
    if (reasonForFailure) body["reason_for_failure"] = reasonForFailure->toStdString();
    ApiService(context).post(QStringLiteral("orders/update_order_status"), body, std::move(done));
}

void OrderActions::assignDeliveryPerson(int64_t businessId, int64_t orderId, int64_t userId, Done done,
                                        QObject* context) {
    Json body{{"business_id", orderActionsText(businessId).toStdString()},
              {"order_id", orderActionsText(orderId).toStdString()},
              {"delivery_person_id", orderActionsText(userId).toStdString()}};
    ApiService(context).post(QStringLiteral("orders/assign_delivery_person"), body, std::move(done));
}

void OrderActions::cancelWalkIn(int64_t businessId, int64_t orderId, const QString& reason, Done done,
                                QObject* context) {
    Json body{{"business_id", orderActionsText(businessId).toStdString()},
              {"order_id", orderActionsText(orderId).toStdString()}};
    // A reason of blanks only is treated as none, so the optional text of the walk-in dialog can
    // be passed on as typed.
    const QString trimmed = reason.trimmed();
    if (!trimmed.isEmpty()) body["reason_for_failure"] = trimmed.toStdString();
    ApiService(context).post(QStringLiteral("orders/cancel_walk_in"), body, std::move(done));
}

void OrderActions::markCashPayment(int64_t businessId, int64_t orderId, int64_t orderUserId,
                                   const QString& idempotencyKey, Done done, QObject* context) {
    // The key travels in the post options and not in the body, which therefore stays equal to what
    // markCashBody gives for the same ids.
    ApiService::PostOptions options;
    options.idempotencyKey = idempotencyKey;
    ApiService(context).post(QString::fromLatin1(kMarkCashPaymentPath), markCashBody(businessId, orderId, orderUserId),
                             std::move(done), options);
}

OrderActions::Json OrderActions::markCashBody(int64_t businessId, int64_t orderId, int64_t orderUserId) {
    return Json{{"business_id", orderActionsText(businessId).toStdString()},
                {"order_id", orderActionsText(orderId).toStdString()},
                {"order_user_id", orderActionsText(orderUserId).toStdString()}};
}

QString OrderActions::failureText(const ApiResponse& response, const QString& fallback) {
    return response.messageToShow(fallback);
}

}  // namespace app
