/*
 * Drives the record of payments with no certain answer against a fake back end and a database
 * file, checking which answers end a record and which leave it with its key. The usual path is a
 * canned answer set on the route, a payment sent through the helper under its subject's key, then
 * the record read back by that same subject. The store, the database and the request time-out are
 * shared by the whole process, so setup and teardown run around each test. A dropped connection
 * plays the case where the back end made the payment but the answer was lost.
 */
#include "offline/database/database_helper.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/requests_in_flight.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/backend_home.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QObject>

#include <memory>

namespace test_unsettled_payments {

using app::ActionKey;
using app::ApiResponse;
using app::DatabaseHelper;
using app::PaymentSubject;
using app::UnsettledPayments;
using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using Check = UnsettledPayments::Check;

// The route counts when two actions are compared: the same body on another route is another
// action, as the restart test checks with orders/initiate-payment.
const QString kRoute = QStringLiteral("orders/pay-for-order");

// Two calls for one order give equal bodies, which is what makes a second send a resend and not
// another action. Tests that need another action copy this body and change the payment method. The
// business is fixed at 7, so the order subjects sent with it use business 7 too.
Json cashBody(int64_t order) { return Json{{"business_id", 7}, {"order_id", order}, {"payment_method_slug", "cash"}}; }

// Qt Test runs every private slot as a test, except init and cleanup, which run around each test
// and each data row, and the slots ending in _data, which fill the table of the test they are
// named after. Q_OBJECT in a source file is why the .moc is included at the end.
class TestUnsettledPayments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writtenBeforeTheRequestLeaves();
    void answersThatEndIt_data();
    void answersThatEndIt();
    void outlivesTheScreenSignOutAndARestart();
    void belongsToItsBusiness();
    void cardDetailsAreKeptNowhere();
    void checkAgainResendsUnderItsKey();
    void checkAgainReadsThePaymentStatus_data();
    void checkAgainReadsThePaymentStatus();
    void subjectOfASaleIsItsId();
    void sendNewEndsTheEarlierOnlyWhenSent_data();
    void sendNewEndsTheEarlierOnlyWhenSent();
    void inFlightIsNotEarlier_data();
    void inFlightIsNotEarlier();
    void aFollowedPaymentIsInFlight();

private:
    // Sends the subject's action as a money road does, waits for the answer.
    ApiResponse send(const PaymentSubject& s, const Json& body);

    // Owns the fake back end, the temporary directory and the open database. Tests reach into it
    // to set answers and to read the requests that arrived.
    testsupport::BackendHome home_;
};

void TestUnsettledPayments::init() {
    QVERIFY(home_.open());
    // The restart test opens this same file by its full path, so the name must change in both
    // places together.
    QVERIFY(home_.openDatabase("unsettled.db"));
    // The time-out is static and outlives the test object, so cleanup has to put the default back
    // or later requests in the process would inherit three seconds.
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(3000));
}

void TestUnsettledPayments::cleanup() {
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    home_.close();
}

ApiResponse TestUnsettledPayments::send(const PaymentSubject& s, const Json& body) {
    // The key is looked up from the subject on each call, so two sends for one subject share a
    // pending key without the test passing it along.
    auto key = UnsettledPayments::keyFor(s);
    std::optional<ApiResponse> answer;
    // Declared after the answer, so it is destroyed before the variable the callback writes to.
    QObject owner;
    ActionKey::post(&owner, kRoute, body, *key, [&answer](const ApiResponse& r) { answer = r; });
    TAVU_TRY_UNTIL_(answer.has_value());
    // With no answer in time this gives a default response and does not read an empty optional.
    // The callers here drop the value and judge by the record.
    return answer.value_or(ApiResponse());
}

// The row is on this computer when the request reaches the back end.
void TestUnsettledPayments::writtenBeforeTheRequestLeaves() {
    const PaymentSubject order = PaymentSubject::order(7, 42);
    // Starts at -1 so that a handler that never ran cannot be mistaken for one that found no rows.
    int rowsSeen = -1;
    QString keySeen;
    // The count is taken inside the handler, at the moment the request arrives. A count taken
    // after the send would pass even if the row were written on the answer. The 500 keeps the
    // record, so its fields can be read below.
    home_.backend->on("POST", kRoute, [&](const testsupport::RecordedRequest& req) {
        rowsSeen = UnsettledPayments::instance().count(7);
        keySeen = QString::fromUtf8(req.header("Idempotency-Key"));
        return CannedResponse::json({{"message", "Server error"}}, 500);
    });
    // Comes before the send because the body holds neither amount nor currency; the record can
    // have 25000 and UGX from here alone.
    UnsettledPayments::instance().show(order, 25000, QStringLiteral("UGX"), QStringLiteral("cash"));
    send(order, cashBody(42));
    QCOMPARE(rowsSeen, 1);
    const auto earlier = UnsettledPayments::instance().find(order);
    QVERIFY(earlier.has_value());
    QCOMPARE(earlier->key, keySeen);
    QCOMPARE(earlier->route, kRoute);
    QCOMPARE(*earlier->body, cashBody(42));
    QCOMPARE(earlier->amount.value_or(0), 25000.0);
    QCOMPARE(earlier->currency, QStringLiteral("UGX"));
    QCOMPARE(earlier->method, QStringLiteral("cash"));
    QVERIFY(earlier->sentAt.isValid());
    // Just the start of the text is compared, since what follows is the time of sending. The
    // amount 25000 shows with a thousands comma and two decimals.
    QVERIFY(earlier->sentText().startsWith(QStringLiteral("UGX 25,000.00 in cash at ")));
}

// A record ends on a certain answer: a success that names the payment, a refusal, or a success
// status whose body says success false. It stays when the payment may or may not have been made: a
// server error, a success that names nothing, an empty answer, a time-out or a lost answer. The
// last row carries the same 201 as the first, so the lost connection alone makes the difference.
void TestUnsettledPayments::answersThatEndIt_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<bool>("kept");
    QTest::newRow("201 naming the payment") << 201 << R"({"payment":{"id":5}})" << false << false;
    QTest::newRow("422 refusal") << 422 << R"({"message":"Already paid"})" << false << false;
    QTest::newRow("200 saying success false") << 200 << R"({"success":false,"message":"No"})" << false << false;
    QTest::newRow("500") << 500 << R"({"message":"Server error"})" << false << true;
    QTest::newRow("200 naming nothing") << 200 << R"({"message":"ok"})" << false << true;
    QTest::newRow("204") << 204 << "" << false << true;
    QTest::newRow("408 time-out") << 408 << "" << false << true;
    QTest::newRow("answer lost") << 201 << R"({"payment":{"id":5}})" << true << true;
}

void TestUnsettledPayments::answersThatEndIt() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(bool, lost);
    QFETCH(bool, kept);
    CannedResponse answer = CannedResponse::raw(body.toUtf8(), status, "application/json");
    answer.dropConnection = lost;
    home_.backend->on("POST", kRoute, answer);
    const PaymentSubject order = PaymentSubject::order(7, 42);
    send(order, cashBody(42));
    QCOMPARE(UnsettledPayments::instance().find(order).has_value(), kept);
    // The store and a freshly fetched key must agree. A record without a pending key could not be
    // resent under it, and a pending key without a record would not last past a restart.
    QCOMPARE(UnsettledPayments::keyFor(order)->pending(), kept);
}

// The key outlives every holder: another screen, sign-out, a restart.
void TestUnsettledPayments::outlivesTheScreenSignOutAndARestart() {
    CannedResponse lost = CannedResponse::json({{"payment", {{"id", 5}}}}, 201);
    lost.dropConnection = true;
    home_.backend->on("POST", kRoute, lost);
    const PaymentSubject order = PaymentSubject::order(7, 42);
    send(order, cashBody(42));
    const QString sentKey = UnsettledPayments::instance().find(order)->key;

    // Both ways of clearing the local data run one after the other, and the record has to be left
    // after the two of them.
    QVERIFY(DatabaseHelper::instance().clearAllData().ok());
    QVERIFY(DatabaseHelper::instance().clearAllDataKeepingUnsyncedWork().ok());
    DatabaseHelper::instance().close();
    // Reloading while the database is closed makes the store look again once the file is reopened,
    // so what the key reports below has to come from disk and not from memory.
    UnsettledPayments::instance().reload();
    QVERIFY(DatabaseHelper::instance().openPath(home_.env->root() + "/unsettled.db").ok());

    auto key = UnsettledPayments::keyFor(order);
    QVERIFY(key->pending());
    QCOMPARE(key->current(), sentKey);
    // The same route and body is a resend and raises no question. A changed method or a changed
    // route is another action while this one is pending.
    QVERIFY(!key->pendingWithOther(kRoute, cashBody(42)));
    Json card = cashBody(42);
    card["payment_method_slug"] = "external_payment";
    QVERIFY(key->pendingWithOther(kRoute, card));
    QVERIFY(key->pendingWithOther(QStringLiteral("orders/initiate-payment"), cashBody(42)));

    // Another method is held for the person; the same body resends under the key.
    app::EarlierActionGate gate;
    bool sent = false;
    // A false return means the action was not let through: its callback is kept for the person's
    // answer. Answering false drops it, so nothing is sent and the earlier payment stays pending.
    QVERIFY(!gate.pass(*key, kRoute, card, [&sent] { sent = true; }));
    QVERIFY(!sent);
    gate.answer(*key, false);
    QVERIFY(!sent);
    QVERIFY(key->pending());

    // The second request carries the key of the first, so the back end counts two requests but one
    // payment made. This time the answer arrives and names the payment, which ends the record.
    home_.backend->on("POST", kRoute, CannedResponse::json({{"payment", {{"id", 5}}}}, 201));
    send(order, cashBody(42));
    QCOMPARE(home_.backend->recordsMade(kRoute), 1);
    QCOMPARE(home_.backend->requestsTo(kRoute).size(), 2);
    QCOMPARE(QString::fromUtf8(home_.backend->requestsTo(kRoute).last().header("Idempotency-Key")), sentKey);
    QVERIFY(!UnsettledPayments::instance().find(order));

    // "Yes" goes under a new key.
    home_.backend->on("POST", kRoute, lost);
    // The last send settled the record, so a new lost payment is needed for the gate to have
    // something to hold against.
    send(order, cashBody(42));
    // The answer belongs to a context that ends before the key does.
    QObject owner;
    QVERIFY(!gate.pass(*key, kRoute, card, [&] { ActionKey::post(&owner, kRoute, card, *key, {}); }));
    // Read before the answer, because the held callback posts as soon as the person says yes and
    // the key then changes.
    const QString first = key->current();
    gate.answer(*key, true);
    // Four requests: the lost one and its resend from above, the second lost one, and the one the
    // gate let go.
    QVERIFY(home_.backend->waitForRequests(4));
    QVERIFY(key->current() != first);
    QCOMPARE(UnsettledPayments::instance().find(order)->key, key->current());
}

void TestUnsettledPayments::belongsToItsBusiness() {
    home_.backend->on("POST", kRoute, CannedResponse::json({{"message", "Server error"}}, 500));
    send(PaymentSubject::order(7, 42), cashBody(42));
    // This body names no business, so the 8 can come from the subject alone. With the order of
    // business 7 that makes two records in all and one for each business.
    send(PaymentSubject::of(8, QStringLiteral("wallet"), QStringLiteral("3:deposit")), Json{{"amount", 3000}});
    QCOMPARE(UnsettledPayments::instance().count(), 2);
    QCOMPARE(UnsettledPayments::instance().count(7), 1);
    QCOMPARE(UnsettledPayments::instance().ofBusiness(8).size(), 1);
    QCOMPARE(UnsettledPayments::instance().ofBusiness(8, QStringLiteral("wallet")).size(), 1);
    QCOMPARE(UnsettledPayments::instance().ofBusiness(8, QStringLiteral("order")).size(), 0);
    // Order 42 of business 8 is another subject than order 42 of business 7, so neither its record
    // nor its key may show the other's payment.
    QVERIFY(!UnsettledPayments::instance().find(PaymentSubject::order(8, 42)));
    QVERIFY(!UnsettledPayments::keyFor(PaymentSubject::order(8, 42))->pending());
}

void TestUnsettledPayments::cardDetailsAreKeptNowhere() {
    home_.backend->on("POST", kRoute, CannedResponse::json({{"message", "Server error"}}, 500));
    const PaymentSubject order = PaymentSubject::order(7, 42);
    Json body = cashBody(42);
    body["payment_method_slug"] = "bank_card";
    body["card_details"] = {{"card_number", "4111111111111111"}, {"cvv", "123"}};
    send(order, body);
    // Reads the rows straight from the database and searches the whole dumped row, so a card
    // number stored under whatever field name would be found.
    const auto rows = DatabaseHelper::instance().getUnsettledPayments(7);
    QVERIFY(rows.ok());
    QCOMPARE(int(rows.value.size()), 1);
    QVERIFY(!QString::fromStdString(rows.value.front().dump()).contains(QStringLiteral("4111")));
    // No call to show came first, so the method is the one named in the body that was sent.
    QCOMPARE(UnsettledPayments::instance().find(order)->method, QStringLiteral("bank_card"));
    // The same card typed again is the same action.
    QVERIFY(!UnsettledPayments::keyFor(order)->pendingWithOther(kRoute, body));

    std::optional<UnsettledPayments::CheckAnswer> checked;
    // The answer is there at once, with no event loop turn in between. The record lacks the card
    // details, so the payment cannot be sent again from it: the request count stays at one and the
    // record is kept.
    UnsettledPayments::instance().checkAgain(this, order, [&](const auto& a) { checked = a; });
    QVERIFY(checked.has_value());
    QCOMPARE(checked->result, Check::cannotResend);
    QCOMPARE(home_.backend->requestsTo(kRoute).size(), 1);
    QVERIFY(UnsettledPayments::instance().find(order));
}

void TestUnsettledPayments::checkAgainResendsUnderItsKey() {
    CannedResponse lost = CannedResponse::json({{"payment", {{"id", 5}}}}, 201);
    lost.dropConnection = true;
    home_.backend->on("POST", kRoute, lost);
    const PaymentSubject order = PaymentSubject::order(7, 42);
    send(order, cashBody(42));
    const QString sentKey = UnsettledPayments::instance().find(order)->key;
    // Makes the check work from the stored route, body and key, not from what the send left in
    // memory.
    UnsettledPayments::instance().reload();

    std::optional<UnsettledPayments::CheckAnswer> checked;
    // The route still has the lost answer set, yet this request gets one: the back end meets a key
    // it already knows and answers with the payment made the first time. That is why one payment
    // is counted after two requests.
    UnsettledPayments::instance().checkAgain(this, order, [&](const auto& a) { checked = a; });
    QTRY_VERIFY(checked.has_value());
    QCOMPARE(checked->result, Check::made);
    QCOMPARE(home_.backend->recordsMade(kRoute), 1);
    QCOMPARE(QString::fromUtf8(home_.backend->requestsTo(kRoute).last().header("Idempotency-Key")), sentKey);
    QVERIFY(!UnsettledPayments::instance().find(order));
    QVERIFY(!UnsettledPayments::keyFor(order)->pending());
    QVERIFY(UnsettledPayments::checkText(*checked).contains(QStringLiteral("went through")));
}

void TestUnsettledPayments::checkAgainReadsThePaymentStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("result");
    QTest::newRow("successful") << "successful" << int(Check::made);
    // The capital letter is deliberate in the data: the status must be recognised whatever its
    // case, and completed means the same as successful.
    QTest::newRow("completed") << "Completed" << int(Check::made);
    QTest::newRow("failed") << "failed" << int(Check::failed);
    // An open payment is the one row whose record must survive the check, since the payment can
    // still go either way.
    QTest::newRow("pending") << "pending" << int(Check::open);
}

void TestUnsettledPayments::checkAgainReadsThePaymentStatus() {
    QFETCH(QString, status);
    QFETCH(int, result);
    // A prompt named its payment; its status, not the prompt's answer, settles it.
    const PaymentSubject order = PaymentSubject::order(7, 42);
    auto key = UnsettledPayments::keyFor(order);
    // Writes the record without sending a request, so the count of zero below shows that the check
    // did not resend either.
    key->take(kRoute, cashBody(42));
    // With a payment number on the record the check asks for payments/55/status and does not send
    // the body again.
    UnsettledPayments::instance().paymentNamed(order, 55);
    QCOMPARE(UnsettledPayments::instance().find(order)->paymentId.value_or(0), int64_t(55));
    home_.backend->on("GET", "payments/55/status", CannedResponse::json({{"status", status.toStdString()}}));
    std::optional<UnsettledPayments::CheckAnswer> checked;
    UnsettledPayments::instance().checkAgain(this, order, [&](const auto& a) { checked = a; });
    QTRY_VERIFY(checked.has_value());
    QCOMPARE(int(checked->result), result);
    QCOMPARE(home_.backend->requestsTo(kRoute).size(), 0);
    QCOMPARE(UnsettledPayments::instance().find(order).has_value(), result == int(Check::open));
}

// The text joins the kind and the id and leaves the business out, so sales of two businesses share
// the text sale:s-1. Equality must compare the business as well.
void TestUnsettledPayments::subjectOfASaleIsItsId() {
    // Whatever its lines, a sale is the one its cart's first line began.
    QCOMPARE(PaymentSubject::sale(7, "s-1").text(), QStringLiteral("sale:s-1"));
    QVERIFY(PaymentSubject::sale(7, "s-1") == PaymentSubject::sale(7, "s-1"));
    QVERIFY(PaymentSubject::sale(7, "s-1") != PaymentSubject::sale(7, "s-2"));
    QVERIFY(PaymentSubject::sale(7, "s-1") != PaymentSubject::sale(8, "s-1"));
}

// "Send a new payment" chosen: the earlier action stays until the new one
// leaves, and only while the one that would send it lives.
void TestUnsettledPayments::sendNewEndsTheEarlierOnlyWhenSent_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("the new one sent") << "sent";
    QTest::newRow("given up, the same payment again") << "same again";
    QTest::newRow("given up, the sender gone") << "gone";
    QTest::newRow("a new sale of another cart sent") << "other subject sent";
    QTest::newRow("a new sale of another cart given up") << "other subject gone";
}

void TestUnsettledPayments::sendNewEndsTheEarlierOnlyWhenSent() {
    QFETCH(QString, then);
    CannedResponse lost = CannedResponse::json({{"payment", {{"id", 5}}}}, 201);
    lost.dropConnection = true;
    home_.backend->on("POST", kRoute, lost);
    const PaymentSubject order = PaymentSubject::order(7, 42);
    send(order, cashBody(42));
    const QString earlierKey = UnsettledPayments::instance().find(order)->key;
    auto key = UnsettledPayments::keyFor(order);
    Json other = cashBody(42);
    other["payment_method_slug"] = "external_payment";

    if (then.startsWith("other subject")) {
        // The checkout's road: the earlier sale's record, a new sale's send.
        const PaymentSubject next = PaymentSubject::order(7, 43);
        // The hold ties the end of order 42 to the sending of order 43. While it lives, the send
        // of 43 ends the record of 42; once reset, the same send leaves 42 alone. The answer to 43
        // is lost too, so its own record is there in both rows.
        auto hold = UnsettledPayments::instance().sendNewOver(order, next);
        QVERIFY(UnsettledPayments::instance().find(order));
        if (then.endsWith("gone")) hold.reset();
        send(next, cashBody(43));
        QCOMPARE(UnsettledPayments::instance().find(order).has_value(), then.endsWith("gone"));
        QVERIFY(UnsettledPayments::instance().find(next));
        return;
    }

    // Held by pointer so that the last branch can end the gate while the key lives on.
    auto gate = std::make_unique<app::EarlierActionGate>();
    int held = 0;
    // The callback just counts, so a yes sends nothing by itself and each branch below decides
    // what happens next.
    QVERIFY(!gate->pass(*key, kRoute, other, [&held] { ++held; }));
    gate->answer(*key, true);
    QCOMPARE(held, 1);
    // Answered, not sent: the earlier record and its key stay.
    QCOMPARE(UnsettledPayments::instance().find(order)->key, earlierKey);
    QVERIFY(key->pending());
    // The person's choice stands while the gate does: no second question.
    QVERIFY(!key->pendingWithOther(kRoute, other));

    if (then == "sent") {
        // The new payment's answer is lost as well, so a record remains, now under a new key. The
        // count of one shows that it took the earlier record's place and was not added beside it.
        send(order, other);
        QVERIFY(key->current() != earlierKey);
        QCOMPARE(UnsettledPayments::instance().find(order)->key, key->current());
        QCOMPARE(UnsettledPayments::instance().count(7), 1);
    } else if (then == "same again") {
        // The person said yes to a new payment but sent the earlier body again. That is still the
        // earlier action, so it goes under the earlier key.
        send(order, cashBody(42));
        QCOMPARE(QString::fromUtf8(home_.backend->requestsTo(kRoute).last().header("Idempotency-Key")), earlierKey);
        // The back end answers the first payment: made once, and settled.
        QCOMPARE(home_.backend->recordsMade(kRoute), 1);
        QVERIFY(!UnsettledPayments::instance().find(order));
    } else {
        // The choice lasts as long as the gate that took it. With the gate gone, the other method
        // raises the question again and the earlier key is unchanged.
        gate.reset();
        QVERIFY(key->pendingWithOther(kRoute, other));
        QCOMPARE(UnsettledPayments::instance().find(order)->key, earlierKey);
    }
}

// A request still on its way is in flight, not earlier: Check again waits
// for its answer and sends nothing beside it.
void TestUnsettledPayments::inFlightIsNotEarlier_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("requests");
    QTest::newRow("its answer makes it") << 201 << int(Check::made) << 1;
    QTest::newRow("its answer refuses it") << 422 << int(Check::failed) << 1;
    QTest::newRow("no certain answer, then the check") << 500 << int(Check::unknown) << 2;
}

void TestUnsettledPayments::inFlightIsNotEarlier() {
    QFETCH(int, status);
    QFETCH(int, result);
    QFETCH(int, requests);
    CannedResponse answer = CannedResponse::json({{"payment", {{"id", 5}}}, {"message", "No"}}, status);
    // The request reaches the back end but its answer waits for releaseHeld, which keeps the
    // payment in flight for as long as the test needs.
    answer.held = true;
    home_.backend->on("POST", kRoute, answer);
    const PaymentSubject order = PaymentSubject::order(7, 42);
    auto key = UnsettledPayments::keyFor(order);
    QObject owner;
    // No callback is given: the record has to be settled without the caller's help. The payment
    // counts as in flight as soon as this returns, before the request has arrived.
    ActionKey::post(&owner, kRoute, cashBody(42), *key, {});
    QVERIFY(UnsettledPayments::instance().inFlight(order));
    QVERIFY(home_.backend->waitForRequests(1));

    std::optional<UnsettledPayments::CheckAnswer> checked;
    UnsettledPayments::instance().checkAgain(this, order, [&](const auto& a) { checked = a; });
    QTRY_COMPARE(home_.backend->heldCount(), 1);
    QVERIFY(!checked);
    QCOMPARE(home_.backend->requestsTo(kRoute).size(), 1);  // nothing beside it
    // Set before the release, so that a request sent by the check meets this answer while the held
    // one keeps its own. In the 500 row the check gets a second 500 and ends as unknown; the other
    // rows make no second request.
    home_.backend->on("POST", kRoute, CannedResponse::json({{"message", "Server error"}}, status == 500 ? 500 : 201));
    home_.backend->releaseHeld();
    QTRY_VERIFY(checked.has_value());
    QCOMPARE(int(checked->result), result);
    QCOMPARE(home_.backend->requestsTo(kRoute).size(), requests);
    QVERIFY(!UnsettledPayments::instance().inFlight(order));
    const auto sent = home_.backend->requestsTo(kRoute);
    // In the 500 row this compares two requests and shows that the check reused the key. With one
    // request, first and last are the same.
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QCOMPARE(UnsettledPayments::instance().find(order).has_value(), result == int(Check::unknown));
}

// A named payment whose status is being followed is in flight while the
// poller follows it; a wait that ended leaves it earlier.
void TestUnsettledPayments::aFollowedPaymentIsInFlight() {
    const PaymentSubject order = PaymentSubject::order(7, 42);
    UnsettledPayments::keyFor(order)->take(kRoute, cashBody(42));
    // Written down as it leaves: under way; never sent, it ended unanswered.
    QVERIFY(UnsettledPayments::instance().inFlight(order));
    // Needs the event loop to run: with no request behind it, the taken key stops counting as
    // under way after a while. Naming the payment afterwards does not put it back in flight.
    QTRY_VERIFY(!UnsettledPayments::instance().inFlight(order));
    UnsettledPayments::instance().paymentNamed(order, 55);
    QVERIFY(!UnsettledPayments::instance().inFlight(order));
    {
        app::PaymentStatusPoller poller;
        // The poller is given the payment number and no subject, so the record is matched by the
        // 55 named above.
        poller.start(55);
        QVERIFY(UnsettledPayments::instance().inFlight(order));
        poller.stop();
        QVERIFY(!UnsettledPayments::instance().inFlight(order));
        // Started again and not stopped, so that the check after the block sees the effect of the
        // poller's destruction and not of stop.
        poller.start(55);
        QVERIFY(UnsettledPayments::instance().inFlight(order));
    }
    QVERIFY(!UnsettledPayments::instance().inFlight(order));
    // Ending the wait says nothing about the payment itself, so the record has to be there still.
    QVERIFY(UnsettledPayments::instance().find(order));
}

TAVU_TEST_GUILESS_MAIN(TestUnsettledPayments)
}  // namespace test_unsettled_payments

#include "test_unsettled_payments.moc"
