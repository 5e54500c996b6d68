/*
 * Drives OrderPaymentMachine against a fake back end to check what a payment with an unknown
 * outcome does to the next attempt on the same order. A payment is left open in UnsettledPayments,
 * either by a collection whose answer is lost or by writing a card sale there directly. A new
 * machine for the order then resends under the old key, asks first, or sends nothing. The link
 * between the two is the stored subject, business 7 with an order or sale id, since the machines
 * share no object. Two further tests cover the opening method and the single status check made by
 * Try Again.
 */
#include "order/orders_world.h"

#include "business/business.h"
#include "checkout/models/open_sales.h"
#include "offline/database/database_helper.h"
#include "order/models/order_payment_machine.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/unsettled_payments.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace test_order_unsettled {

using app::OrderPaymentMachine;
using app::OrderPaymentMethod;
using app::OrderPaymentStep;
using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

// Id 7 is also the business id passed to bind() and used in the payment subjects below, so the
// three must change together. Gives null when the record cannot be read.
std::shared_ptr<const app::Business> shop() {
    auto b = app::Business::fromJson(Json{{"id", 7}, {"name", "Mama Nakato Stores"}, {"is_external_payment_enabled", true}});
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// The order's collection page as the desk opens it.
std::unique_ptr<OrderPaymentMachine> collection(int64_t orderId) {
    // The number "ORD" comes back in the saleRecorded text checked further down, and 6250 equals
    // the total of the card sales the tests set up.
    auto m = std::make_unique<OrderPaymentMachine>(OrderPaymentMachine::Collection{orderId, "ORD", 6250, "Grace", std::nullopt});
    m->bind(shop(), 7);
    // Says yes to the confirm question at once, so a test can go straight from
    // continueWithMethod() to the result. The machine is its own context object and is captured as
    // a plain pointer, so the connection ends with it and does not keep it alive.
    QObject::connect(m.get(), &OrderPaymentMachine::confirmRequested, m.get(), [m = m.get()](OrderPaymentMethod) {
        m->confirmAnswered(true);
    });
    return m;
}

// A payment whose outcome is unknown also ends on the failed step, so a true result here does not
// tell the two apart; callers check the step and outcomeUnknown() afterwards. False means that
// neither step came before the deadline.
bool settled(const OrderPaymentMachine& m) {
    return testsupport::waitUntil([&] { return m.step() == OrderPaymentStep::success || m.step() == OrderPaymentStep::failed; },
                                  testsupport::kStateDeadlineMs);
}

// Qt Test runs init() and cleanup() around each test and each data row, so no unsettled payment is
// carried over from one row to the next.
class TestOrderUnsettled : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        world_ = std::make_unique<testsupport::OrdersWorld>();
        // The file lies under the world's own directory, so the world has to exist first.
        QVERIFY(app::DatabaseHelper::instance().openPath(world_->env.root() + "/orders.db").ok());
        // With a check each 5 ms, a test that uses up the poller's whole number of checks still
        // ends well inside the deadline.
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5));
    }
    void cleanup() {
        // The timeout and the interval are static settings that outlive the world, so they are put
        // back even when a test stopped at a failed check.
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5000));
        // Closed before the world goes, because the database file is in the world's directory.
        app::DatabaseHelper::instance().close();
        world_.reset();
    }

    // A cash collection whose answer is lost, the page closed and opened
    // again: the same cash resends under its key (one payment record);
    // mobile money asks first, "no" sends nothing, "yes" one more.
    void reopenedCollectionAsksFirst_data() {
        QTest::addColumn<QString>("next");
        QTest::newRow("the same cash again") << "cash";
        QTest::newRow("mobile money, no") << "no";
        QTest::newRow("mobile money, yes") << "yes";
    }
    void reopenedCollectionAsksFirst() {
        QFETCH(QString, next);
        auto& backend = world_->backend;
        int calls = 0;
        // Cash is answered with the finished order, mobile money with payment 90 still pending;
        // the status route below then reports that payment as successful.
        backend.on("POST", "orders/pay-for-order", [&](const testsupport::RecordedRequest& req) {
            const bool mobile = req.json.value("payment_method_slug", std::string()) == "mobile_money";
            CannedResponse r = CannedResponse::json(
                mobile ? Json{{"payment_id", 90}, {"status", "pending"}}
                       : Json{{"message", "Payment recorded"}, {"order_id", 55}, {"order", {{"id", 55}}}},
                201);
            r.neverAnswer = ++calls == 1;  // made, but its answer never comes
            return r;
        });
        backend.on("GET", "payments/90/status", CannedResponse::json({{"status", "successful"}}));
        {
            // The silent first request has to run into this timeout to end at all. The default is
            // restored right after, so the second collection is not cut short by it.
            app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
            auto first = collection(55);
            first->selectMethod(OrderPaymentMethod::cash);
            first->continueWithMethod();
            QVERIFY(settled(*first));
            app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
            QCOMPARE(first->step(), OrderPaymentStep::failed);
            // Not known is never said as failed.
            QVERIFY(first->outcomeUnknown());
            QVERIFY(!first->failureReason().value_or(QString()).contains(QStringLiteral("Failed")));
            QVERIFY(first->failureReason()->contains(QStringLiteral("may still go through")));
        }  // the page is closed
        // The first machine is gone by now, so what is found here comes from the store under
        // business 7 and order 55, which is the one way the next machine can learn of it.
        const auto earlier = app::UnsettledPayments::instance().find(app::PaymentSubject::order(7, 55));
        QVERIFY(earlier.has_value());
        QCOMPARE(earlier->method, QStringLiteral("cash"));

        auto again = collection(55);
        QStringList asked;
        // The answer is given inside the signal. The list keeps a count of the questions, so a
        // second question would show up as well as a missing one.
        QObject::connect(again.get(), &OrderPaymentMachine::earlierPaymentUnconfirmed, again.get(),
                         [&, m = again.get()](const QString& toSend) {
                             asked << toSend;
                             m->earlierPaymentAnswered(next == "yes");
                         });
        if (next == "cash") {
            again->selectMethod(OrderPaymentMethod::cash);
            again->continueWithMethod();
        } else {
            again->selectMethod(OrderPaymentMethod::mobileMoney);
            again->continueWithMethod();
            again->initiateMobileMoney("0772123456", "256");
        }
        // After "no" nothing is sent and no final step is expected, so there is nothing to wait
        // for. The short wait below gives an unwanted request time to arrive before the requests
        // are counted.
        if (next != "no") QVERIFY(settled(*again));
        QTest::qWait(50);
        const auto sent = backend.requestsTo("orders/pay-for-order");
        QCOMPARE(asked.size(), next == "cash" ? 0 : 1);
        if (next == "cash") {
            QCOMPARE(again->step(), OrderPaymentStep::success);
            QCOMPARE(sent.size(), 2);
            // Two requests with one key make one record: the back end recognises the second as the
            // payment it already made. A fresh key here would charge the customer twice.
            QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
            QCOMPARE(backend.recordsMade("orders/pay-for-order"), 1);
            // Success removes the entry; left in place, it would raise the question again for an
            // order that is paid.
            QVERIFY(!app::UnsettledPayments::instance().find(app::PaymentSubject::order(7, 55)));
        } else if (next == "no") {
            QCOMPARE(sent.size(), 1);
            // Still open after "no", since declining to send says nothing about what became of the
            // first payment.
            QVERIFY(app::UnsettledPayments::instance().find(app::PaymentSubject::order(7, 55)));
        } else {
            QCOMPARE(again->step(), OrderPaymentStep::success);
            QCOMPARE(sent.size(), 2);
            // Mobile money is a different payment and not a resend, so it carries its own key and
            // the back end ends up with two records.
            QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
            QCOMPARE(backend.recordsMade("orders/pay-for-order"), 2);
        }
    }

    // A card sale not confirmed whose answer named its order: collecting
    // that order in cash from the Orders tab asks about the card payment
    // first; "no" sends nothing and keeps it.
    void collectionMeetsTheSalesCardPayment() {
        // Builds the state a card sale leaves behind: a key taken for its request, then payment 90
        // and order 55 attached to it. No request is sent for this.
        const app::PaymentSubject sale = app::PaymentSubject::sale(7, "card-sale-1");
        app::UnsettledPayments::keyFor(sale)->take(
            "orders/create", Json{{"payment_method_slug", "bank_card"}, {"grand_total", 6250}});
        app::UnsettledPayments::instance().paymentNamed(sale, 90);
        app::UnsettledPayments::instance().orderNamed(sale, 55);
        const auto earlier = app::UnsettledPayments::instance().find(app::PaymentSubject::order(7, 55));
        QVERIFY(earlier.has_value());
        // The lookup by order returns the entry filed under the sale, which is how the Orders tab
        // meets a payment started at the till. Order 56 below shows that the match depends on the
        // order id.
        QCOMPARE(earlier->subject, sale);
        QVERIFY(!app::UnsettledPayments::instance().find(app::PaymentSubject::order(7, 56)));

        auto m = collection(55);
        int asked = 0;
        QObject::connect(m.get(), &OrderPaymentMachine::earlierPaymentUnconfirmed, m.get(), [&, m = m.get()](const QString&) {
            ++asked;
            m->earlierPaymentAnswered(false);
        });
        m->selectMethod(OrderPaymentMethod::cash);
        m->continueWithMethod();
        QTRY_COMPARE(asked, 1);
        QCOMPARE(world_->backend.requestsTo("orders/pay-for-order").size(), 0);
        QVERIFY(app::UnsettledPayments::instance().find(sale));
    }

    // The order a till's sale made, paid from the Orders tab: the sale is
    // recorded, so the cart that still holds it is emptied and the cashier
    // told; another order leaves the till's open sale alone.
    void collectedOrderEndsTheSaleThatMadeIt_data() {
        QTest::addColumn<qint64>("order");
        QTest::newRow("the sale's order") << qint64(55);
        QTest::newRow("another order") << qint64(56);
    }
    void collectedOrderEndsTheSaleThatMadeIt() {
        QFETCH(qint64, order);
        const app::PaymentSubject sale = app::PaymentSubject::sale(7, "card-sale-2");
        // Makes the sale the open one of business 7, so that isOpen() at the end can tell whether
        // collecting the order closed it.
        app::OpenSales::adopt(7, sale.id);
        app::UnsettledPayments::keyFor(sale)->take(
            "orders/create", Json{{"payment_method_slug", "bank_card"}, {"grand_total", 6250}});
        app::UnsettledPayments::instance().paymentNamed(sale, 90);
        app::UnsettledPayments::instance().orderNamed(sale, 55);
        world_->backend.on("POST", "orders/pay-for-order",
                           CannedResponse::json({{"message", "Payment recorded"}, {"order_id", order}, {"order", {{"id", order}}}}, 201));
        QStringList said;
        // The sender is a singleton that outlives this function while the slot refers to a local
        // list, hence the disconnect at the end.
        QObject::connect(&app::OpenSales::instance(), &app::OpenSales::saleRecorded, this,
                         [&](qint64 business, const QString& saleId, const QString& orderId, const QString& number) {
                             said << QStringLiteral("%1 %2 %3 %4").arg(business).arg(saleId, orderId, number);
                         });
        auto m = collection(order);
        // Order 55 carries the card payment, so its question is answered with yes to let the cash
        // through.
        QObject::connect(m.get(), &OrderPaymentMachine::earlierPaymentUnconfirmed, m.get(),
                         [m = m.get()](const QString&) { m->earlierPaymentAnswered(true); });
        m->selectMethod(OrderPaymentMethod::cash);
        m->continueWithMethod();
        QVERIFY(settled(*m));
        QCOMPARE(m->step(), OrderPaymentStep::success);
        QCOMPARE(world_->backend.recordsMade("orders/pay-for-order"), 1);
        const bool ofTheSale = order == 55;
        QCOMPARE(said, ofTheSale ? QStringList{QStringLiteral("7 card-sale-2 55 ORD")} : QStringList{});
        QCOMPARE(app::OpenSales::isOpen(7, sale.id), !ofTheSale);
        QObject::disconnect(&app::OpenSales::instance(), &app::OpenSales::saleRecorded, this, nullptr);
    }

    // Checkout's Mobile Money opens the page on Mobile Money, whatever the
    // business's first method.
    void pageOpensOnTheMethodItWasOpenedFor() {
        OrderPaymentMachine::Creation c;
        c.amount = 5000;
        c.openedFor = OrderPaymentMethod::mobileMoney;
        OrderPaymentMachine m(c);
        m.bind(shop(), 7);
        QCOMPARE(m.method(), std::optional<OrderPaymentMethod>(OrderPaymentMethod::mobileMoney));
        // Without openedFor the same shop starts on cash, so the result above comes from the field
        // and not from the business.
        OrderPaymentMachine plain(OrderPaymentMachine::Creation{});
        plain.bind(shop(), 7);
        QCOMPARE(plain.method(), std::optional<OrderPaymentMethod>(OrderPaymentMethod::cash));
    }

    // Try Again on "Payment Not Confirmed Yet" asks the payment's status once.
    void tryAgainAsksTheStatusOnce() {
        auto& backend = world_->backend;
        // The payment is made but its status stays pending, so the poller runs through its checks
        // and the machine ends on failed with the outcome unknown.
        backend.on("POST", "orders/initiate-payment", CannedResponse::json({{"payment_id", 77}}, 201));
        backend.on("GET", "payments/77/status", CannedResponse::json({{"status", "pending"}}));
        OrderPaymentMachine::Creation c;
        c.amount = 5000;
        c.orderData = {{"products", Json::array({{{"business_price_id", 3}, {"quantity", 1}}})}};
        c.openedFor = OrderPaymentMethod::mobileMoney;
        OrderPaymentMachine m(c);
        m.bind(shop(), 7);
        m.continueWithMethod();
        m.initiateMobileMoney("0772123456", "256");
        QVERIFY(settled(m));
        QVERIFY(m.outcomeUnknown());
        const int checks = int(backend.requestsTo("payments/77/status").size());
        QCOMPARE(checks, app::PaymentStatusPoller::kMaxChecks);
        // The next period is far off: only Try Again's own check comes now.
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::hours(1));
        m.retry();
        QTRY_COMPARE(m.step(), OrderPaymentStep::waitingForPayment);
        QTest::qWait(200);
        QCOMPARE(int(backend.requestsTo("payments/77/status").size()), checks + 1);
        // One initiate request in total: Try Again goes back to payment 77 and does not start a
        // second one.
        QCOMPARE(int(backend.requestsTo("orders/initiate-payment").size()), 1);
    }

private:
    std::unique_ptr<testsupport::OrdersWorld> world_;
};

TAVU_TEST_MAIN(TestOrderUnsettled)

}  // namespace test_order_unsettled

#include "test_order_unsettled.moc"
