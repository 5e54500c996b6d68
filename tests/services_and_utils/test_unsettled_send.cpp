/*
 * Sends payments through UnsettledPayments::send, which hands the request a key and a reply
 * function and later tells the caller the outcome. Held answers let the tests fix the order of
 * events: a caller destroyed before its answer, or a first answer that arrives after a second
 * payment has left. In both cases the record must follow the key the request went under, not
 * whoever is listening.
 */
#include "offline/database/database_helper.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/backend_home.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QPointer>

#include <memory>

namespace test_unsettled_send {

using app::ActionKey;
using app::ApiResponse;
using app::DatabaseHelper;
using app::PaymentSubject;
using app::UnsettledPayments;
using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;

const QString kRoute = QStringLiteral("orders/pay-for-order");

// The method is the one thing that varies. It makes two payments of order 42 different actions,
// and the handler of the late-answer test picks its answer by it.
Json body(const char* method) { return Json{{"business_id", 7}, {"order_id", 42}, {"payment_method_slug", method}}; }

// A money road's send through the record, as the screens make it: the
// request goes without a context, the caller guards its own part.
class TestUnsettledSend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writtenBeforeItLeavesAndSettledWithoutTheCaller_data();
    void writtenBeforeItLeavesAndSettledWithoutTheCaller();
    void aLateAnswerLeavesTheNewAttempt();

private:
    // Sends `b` for the order; `heard` counts the answers `caller` got.
    void send(const Json& b, QObject* caller, int& heard, UnsettledPayments::Sent* sent = nullptr);

    testsupport::BackendHome home_;
    // Business 7 and order 42 match the values in the body.
    const PaymentSubject order_ = PaymentSubject::order(7, 42);
};

void TestUnsettledSend::init() {
    QVERIFY(home_.open());
    QVERIFY(home_.openDatabase("send.db"));
}

void TestUnsettledSend::cleanup() {
    home_.close();
}

// The request is posted without a context, so its answer reaches the store even when the caller is
// gone. The counter and the result are written through a reference and a pointer, so both must
// live until the answer has come.
void TestUnsettledSend::send(const Json& b, QObject* caller, int& heard, UnsettledPayments::Sent* sent) {
    // Becomes null when the caller is destroyed, which is how the callback knows to leave the
    // counter and the result alone.
    QPointer<QObject> guard(caller);
    UnsettledPayments::send(
        order_, kRoute, b,
        [b](const QString& key, UnsettledPayments::Reply reply) {
            app::ApiService::PostOptions options;
            // The request has to carry the key it was handed, because the record was written under
            // that key.
            options.idempotencyKey = key;
            app::ApiService(nullptr).post(kRoute, b, std::move(reply), options);
        },
        [guard, &heard, sent](const ApiResponse&, const UnsettledPayments::Sent& s) {
            if (!guard) return;
            ++heard;
            if (sent) *sent = s;
        });
}

void TestUnsettledSend::writtenBeforeItLeavesAndSettledWithoutTheCaller_data() {
    QTest::addColumn<bool>("callerGone");
    QTest::newRow("the caller waits") << false;
    QTest::newRow("the caller gone before the answer") << true;
}

void TestUnsettledSend::writtenBeforeItLeavesAndSettledWithoutTheCaller() {
    QFETCH(bool, callerGone);
    QString keyAtArrival;
    QString rowKeyAtArrival;
    home_.backend->on("POST", kRoute, [&](const RecordedRequest& req) {
        keyAtArrival = QString::fromUtf8(req.header("Idempotency-Key"));
        // With no row at this moment the second key stays empty and the comparison below fails,
        // since the key that arrived is required not to be empty.
        if (const auto row = UnsettledPayments::instance().find(order_)) rowKeyAtArrival = row->key;
        CannedResponse made = CannedResponse::json({{"payment", {{"id", 5}}}}, 201);
        made.held = true;
        return made;
    });
    auto caller = std::make_unique<QObject>();
    int heard = 0;
    UnsettledPayments::Sent sent;
    send(body("cash"), caller.get(), heard, &sent);
    QTRY_COMPARE(home_.backend->heldCount(), 1);
    QVERIFY(!keyAtArrival.isEmpty());
    QCOMPARE(rowKeyAtArrival, keyAtArrival);
    // The answer is still held here, so the caller is certainly gone before it arrives.
    if (callerGone) caller.reset();
    home_.backend->releaseHeld();
    // Waits on the record and not on the counter, which stays at zero when the caller is gone. The
    // record must end in both rows.
    QTRY_VERIFY(!UnsettledPayments::instance().find(order_));
    QVERIFY(!UnsettledPayments::keyOf(order_).pending());
    QCOMPARE(heard, callerGone ? 0 : 1);
    if (!callerGone) {
        QCOMPARE(int(sent.outcome), int(ActionKey::Outcome::made));
        QCOMPARE(sent.key, keyAtArrival);
        // True because no newer payment of this order took over the record while the answer was on
        // its way.
        QVERIFY(sent.current);
    }
}

// The first payment's answer is lost on its way; the person sends a new
// one, whose answer is not certain either; then the first answer arrives.
void TestUnsettledSend::aLateAnswerLeavesTheNewAttempt() {
    home_.backend->on("POST", kRoute, [](const RecordedRequest& req) {
        // Cash gets a success that is held back, the other method an immediate server error. The
        // second payment therefore ends uncertain and keeps its record while the first is still
        // unanswered.
        if (req.json.value("payment_method_slug", "") == "cash") {
            CannedResponse made = CannedResponse::json({{"payment", {{"id", 5}}}}, 201);
            made.held = true;
            return made;
        }
        return CannedResponse::json({{"message", "Server error"}}, 500);
    });
    QObject caller;
    int heard = 0;
    UnsettledPayments::Sent late;
    send(body("cash"), &caller, heard, &late);
    QTRY_COMPARE(home_.backend->heldCount(), 1);
    const QString firstKey = UnsettledPayments::instance().find(order_)->key;

    app::EarlierActionGate gate;
    int newHeard = 0;
    // The first payment has no answer yet, so another method is held for the person. The yes below
    // runs the callback, which sends it under a new key.
    QVERIFY(!gate.pass(order_, kRoute, body("external_payment"),
                       [&] { send(body("external_payment"), &caller, newHeard); }));
    gate.answer(order_, true);
    QTRY_COMPARE(newHeard, 1);
    const QString newKey = UnsettledPayments::keyOf(order_).current();
    QVERIFY(newKey != firstKey);
    QCOMPARE(UnsettledPayments::instance().find(order_)->key, newKey);

    // The late success belongs to the first key, while the record now holds the new one. The
    // caller still hears that the first payment was made, but with current false, and the newer
    // record must not be ended by it.
    home_.backend->releaseHeld();
    QTRY_COMPARE(heard, 1);
    QCOMPARE(int(late.outcome), int(ActionKey::Outcome::made));
    QCOMPARE(late.key, firstKey);
    QVERIFY(!late.current);
    // The new attempt stays, under its own key, for its resend or check.
    QVERIFY(UnsettledPayments::keyOf(order_).pending());
    QCOMPARE(UnsettledPayments::keyOf(order_).current(), newKey);
    QCOMPARE(UnsettledPayments::instance().find(order_)->key, newKey);
    QCOMPARE(home_.backend->requestsTo(kRoute).last().header("Idempotency-Key"), newKey.toUtf8());
}

TAVU_TEST_GUILESS_MAIN(TestUnsettledSend)
}  // namespace test_unsettled_send

#include "test_unsettled_send.moc"
