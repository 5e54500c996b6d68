// The card checkout against the fake back end: the bodies it sends, the
// status poll and its time-out, a retry that looks at the earlier payment
// first and the Idempotency-Keys of each attempt, 3-D Secure through the
// link launcher, the success that reaches a closed page once, the pay
// button's figure, the card form as typed, and card details that never
// reach this till's local API, the serving till, the disk or the log.

#include "offline/offline_test_util.h"
#include "payments/payments_world.h"

#include "bank_cards/bank_card_config_service.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/checkout_state.h"
#include "checkout/ui/finish_order_view.h"
#include "services_and_utils/unsettled_payments.h"
#include "services_and_utils/support/requests_in_flight.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "bank_cards/bank_card_payment_machine.h"
#include "bank_cards/ui/bank_card_pages.h"
#include "bank_cards/ui/bank_card_payment_flow.h"
#include "bank_cards/widgets/card_input_form.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "lan/lan_api_interceptor.h"
#include "lan/lan_tills.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/support/platform_channels.h"
#include "support/fake_channels.h"
#include "support/qtest_kit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace test_card_checkout {

using Json = nlohmann::ordered_json;
using app::BankCardPaymentMachine;
using app::BankCardPaymentStep;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
using testsupport::waitUntil;

namespace {

// The default card is the second one, so a test that finds 32 selected has seen the default flag
// at work and not just the first entry. The expiry values are mixed as well, a one-digit month
// with a two-digit year against a four-digit year.
const Json kTwoCards{{"data", Json::array({{{"id", 31}, {"card_brand", "Visa"}, {"card_last_four", "4242"}, {"card_exp_month", "7"},
                                            {"card_exp_year", "28"}},
                                           {{"id", 32}, {"card_brand", "Mastercard"}, {"card_last_four", "4444"},
                                            {"card_exp_month", "11"}, {"card_exp_year", "2027"}, {"is_default", true}}})}};

// Card details as the form would report them, for tests that drive the machine without the form.
// isValid is set by hand here, and the month stays a bare "7" so that the padding to "07" in the
// sent body can be checked.
app::CardInputData goodCard() {
    app::CardInputData d;
    d.cardNumber = "4111111111111111";
    d.expiryMonth = "7";
    d.expiryYear = "30";
    d.cvv = "987";
    d.isValid = true;
    return d;
}

// What the caller of the checkout hears. Successes and cancels are counted, not flagged, so a
// callback that fires twice is visible.
struct Outcome {
    int successes = 0;
    QStringList failures;
    int cancels = 0;
};

// Builds the machine's inputs around an Outcome. The callbacks hold a reference to it, so it must
// outlive the machine, and in the closed-page test the callback that comes after the page is gone.
// The payment data carries an amount of 1 on purpose: a request that shows 10000 proves the
// machine wrote its own amount over it.
BankCardPaymentMachine::Inputs inputs(Outcome& out, double amount = 10000, const QString& path = "orders/create") {
    BankCardPaymentMachine::Inputs in;
    in.amount = amount;
    in.currency = "UGX";
    in.initiateEndpoint = path;
    in.paymentData = std::make_shared<const Json>(Json{{"business_id", 7}, {"amount", 1}, {"products", Json::array({{{"id", 12}}})}});
    in.onSuccess = [&out] { ++out.successes; };
    in.onFailure = [&out](QString why) { out.failures << why; };
    in.onCancel = [&out] { ++out.cancels; };
    return in;
}

// The back end of one checkout: cards, a 3 % fee, the charge and its status.
void serve(testsupport::FakeBackend& b, const Json& cards, std::function<CannedResponse(const RecordedRequest&)> charge,
           std::function<CannedResponse(const RecordedRequest&)> status = {}) {
    // The list and configuration are fixed answers, while the charge and the status are functions
    // that run for each request, so a test can change its answer midway through variables captured
    // by reference.
    b.on("GET", "bank-cards", CannedResponse::json(cards));
    b.on("GET", "bank-cards/config", CannedResponse::json({{"encryption_key", "k"}, {"commission_percentage", 3}}));
    b.on("POST", "orders/create", std::move(charge));
    // The status route belongs to payment 5, the id that the charges here normally return. A test
    // that passes no status function relies on the charge being answered as paid.
    if (status) b.on("GET", "payments/5/status", std::move(status));
}

// start() returns while the cards and the fee are still being fetched, so the step, the selected
// card and the pay label are read after loading has ended.
void startAndLoad(BankCardPaymentMachine& m) {
    m.start();
    QVERIFY(waitUntil([&] { return !m.isLoading(); }));
}

}  // namespace

// Each case builds its own back end, but the database, the polling period, the success delay and
// the card configuration belong to the whole process. init() and cleanup() set and restore those
// around every case, so a new case that changes another process-wide setting has to put it back
// itself.
class TestCardCheckout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savedAndNewCardBodies();
    void paidAtOnceNeedsNoPoll_data();
    void paidAtOnceNeedsNoPoll();
    void pendingPaymentTimesOutAfterThirtySixChecks();
    void tryAgainAsksTheStatusOnce();
    void tryAgainLooksAtTheEarlierPaymentFirst();
    void aCardAfterUnconfirmedMobileMoneyAsksFirst_data();
    void aCardAfterUnconfirmedMobileMoneyAsksFirst();
    void aLostAnswerIsSentAgainWithItsKey();
    void answersWithoutAPaymentIdFail_data();
    void answersWithoutAPaymentIdFail();
    void threeDSecureOpensOnlyWebLinks_data();
    void threeDSecureOpensOnlyWebLinks();
    void successReachesAClosedPageOnce();
    void flowScreensAndPayButton();
    void cardFormAsTyped();
    void aCardSaleFromTheCheckout_data();
    void aCardSaleFromTheCheckout();
    void cardDetailsStayInTheCloud_data();
    void cardDetailsStayInTheCloud();

private:
    // The folder that holds the case's database file. It has to stay until the database is closed,
    // which is why cleanup() drops it second.
    std::unique_ptr<QTemporaryDir> files_;
};

void TestCardCheckout::init() {
    // Each case starts without payments left unsettled by another.
    files_ = std::make_unique<QTemporaryDir>();
    QVERIFY(app::DatabaseHelper::instance().openPath(files_->filePath("card.db")).ok());
    // Five milliseconds in place of five seconds: the 36 checks of a full time-out then take about
    // 180 ms instead of three minutes.
    app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5));
    // The pause between the success screen and the success callback. Tests that look for an
    // unwanted late success must wait longer than this.
    BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds(30));
    app::BankCardConfigService::instance().reset();
}

// Closes the database before its folder is removed, then restores the process-wide periods to 5000
// ms and 1000 ms, whichever kind of world the case used.
void TestCardCheckout::cleanup() {
    app::DatabaseHelper::instance().close();
    files_.reset();
    app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5000));
    BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds(1000));
    app::BankCardConfigService::instance().reset();
}

// Pays twice, first with a saved card and then with a new one, and compares the two bodies. The
// first machine lives in its own block so that it is gone before the card list changes; both share
// one Outcome, which is why the second payment waits for a count of 2.
void TestCardCheckout::savedAndNewCardBodies() {
    testsupport::PaymentsWorld w;
    serve(w.backend, kTwoCards, [](const RecordedRequest&) { return CannedResponse::json({{"payment_id", 5}, {"status", "successful"}}, 201); });
    Outcome out;
    {
        BankCardPaymentMachine m(inputs(out));
        startAndLoad(m);
        QCOMPARE(m.step(), BankCardPaymentStep::selectCard);
        QCOMPARE(m.selectedCard()->id, std::optional<int64_t>(32));  // the default card
        // The label carries the fee: 10,000 plus 3 %, which is 300, gives 10,300. The body checked
        // below carries 10,000.
        QCOMPARE(m.payLabel(), QString("Pay UGX 10,300.00"));
        m.pay();
        QVERIFY(waitUntil([&] { return out.successes == 1; }));
        const auto sent = w.backend.requestsTo("orders/create");
        QCOMPARE(sent.size(), 1);
        // The order of the keys is compared too. The caller's three fields keep their places, with
        // the amount overwritten where it stood, and the payment fields follow them.
        QCOMPARE(testsupport::PaymentsWorld::keys(sent[0].json),
                 (QStringList{"business_id", "amount", "products", "payment_method_slug", "saved_card_id"}));
        QCOMPARE(sent[0].json["amount"], Json(10000.0));  // without the fee
        QCOMPARE(sent[0].json["payment_method_slug"], Json("bank_card"));
        QCOMPARE(sent[0].json["saved_card_id"], Json(32));
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    }
    w.backend.clearRequests();
    // With no saved cards there is nothing to select, so the machine starts at the new card step,
    // and canPay() stays false until it is given valid card data.
    w.backend.on("GET", "bank-cards", CannedResponse::json(Json::array()));
    BankCardPaymentMachine m(inputs(out));
    startAndLoad(m);
    QCOMPARE(m.step(), BankCardPaymentStep::enterNewCard);
    QVERIFY(!m.canPay());
    m.setCardData(goodCard());
    QVERIFY(m.canPay());
    m.pay();
    QVERIFY(waitUntil([&] { return out.successes == 2; }));
    // front() is the new card's charge because the recorded requests were cleared after the first
    // half.
    const Json body = w.backend.requestsTo("orders/create").front().json;
    QCOMPARE(testsupport::PaymentsWorld::keys(body),
             (QStringList{"business_id", "amount", "products", "payment_method_slug", "card_details", "save_card"}));
    // The month "7" goes out as "07", while the two-digit year is passed on as it was given.
    QCOMPARE(body["card_details"], (Json{{"card_number", "4111111111111111"}, {"cvv", "987"}, {"expiry_month", "07"}, {"expiry_year", "30"}}));
    QCOMPARE(body["save_card"], Json(false));
    QCOMPARE(body["amount"], Json(10000.0));
    QVERIFY(!m.cardData());  // typed details are not kept once sent
}

// A charge answered as paid, in any of the words and cases that mean paid,
// is done at once: no status poll stands between it and the success.
void TestCardCheckout::paidAtOnceNeedsNoPoll_data() {
    QTest::addColumn<QString>("status");
    QTest::newRow("successful") << "successful";
    QTest::newRow("completed") << "completed";
    QTest::newRow("Completed") << "Completed";
    QTest::newRow("SUCCESSFUL") << "SUCCESSFUL";
}

// The status route answers "pending" on purpose. A machine that polled instead of trusting the
// charge's own answer would get no success from it, and the count of status requests would no
// longer be zero.
void TestCardCheckout::paidAtOnceNeedsNoPoll() {
    QFETCH(QString, status);
    testsupport::PaymentsWorld w;
    serve(w.backend, Json::array(),
          [status](const RecordedRequest&) {
              return CannedResponse::json({{"payment_id", 5}, {"status", status.toStdString()}}, 201);
          },
          [](const RecordedRequest&) { return CannedResponse::json({{"status", "pending"}}); });
    Outcome out;
    BankCardPaymentMachine m(inputs(out));
    startAndLoad(m);
    m.setCardData(goodCard());
    m.pay();
    QVERIFY(waitUntil([&] { return out.successes == 1; }));
    QVERIFY(out.failures.isEmpty());
    QCOMPARE(int(w.backend.requestsTo("payments/5/status").size()), 0);
}

// Follows a payment that stays pending to the end of its polling. The id arrives as the text "5"
// and is still read as payment 5, since the checks go to payments/5/status.
void TestCardCheckout::pendingPaymentTimesOutAfterThirtySixChecks() {
    testsupport::PaymentsWorld w;
    serve(w.backend, Json::array(), [](const RecordedRequest&) { return CannedResponse::json({{"payment_id", "5"}}, 201); },
          [](const RecordedRequest&) { return CannedResponse::json({{"status", "pending"}}); });
    Outcome out;
    BankCardPaymentMachine m(inputs(out));
    startAndLoad(m);
    m.setCardData(goodCard());
    QStringList times;
    // The remaining time is gathered at each change because every text lasts for one short period
    // and a later look would miss it.
    connect(&m, &BankCardPaymentMachine::changed, &m, [&] {
        if (m.step() == BankCardPaymentStep::waitingForPayment) times << m.timeRemainingText();
    });
    m.pay();
    QVERIFY(waitUntil([&] { return m.step() == BankCardPaymentStep::failed; }));
    // Fifty milliseconds is ten polling periods, enough for a 37th check to show if the polling
    // did not stop.
    QTest::qWait(50);
    QCOMPARE(int(w.backend.requestsTo("payments/5/status").size()), 36);
    // No answer is no failure: the caller hears nothing, the flow says it is not known.
    QVERIFY(out.failures.isEmpty());
    QVERIFY(m.outcomeUnknown());
    QCOMPARE(*m.errorMessage(), QString("The outcome of this payment is not known yet: it may still go through. The order stays pending. Press Try Again to check it again, or look in the payment history before taking another payment."));
    // The remaining time follows the number of checks and not the clock: the period is 5 ms here,
    // yet each check takes off five seconds. 36 checks stand for 180 s, so after the first 175 s
    // remain, "2m 55s", and after the last none.
    QVERIFY(times.contains("Time remaining: 2m 55s"));
    QCOMPARE(m.timeRemainingText(), QString("Time remaining: 0m 0s"));
}

// Try Again on "Payment Not Confirmed Yet" asks the status once: the
// polling that follows waits its period before its first check.
void TestCardCheckout::tryAgainAsksTheStatusOnce() {
    testsupport::PaymentsWorld w;
    serve(w.backend, Json::array(), [](const RecordedRequest&) { return CannedResponse::json({{"payment_id", "5"}}, 201); },
          [](const RecordedRequest&) { return CannedResponse::json({{"status", "pending"}}); });
    Outcome out;
    BankCardPaymentMachine m(inputs(out));
    startAndLoad(m);
    m.setCardData(goodCard());
    m.pay();
    QVERIFY(waitUntil([&] { return m.step() == BankCardPaymentStep::failed; }));
    QVERIFY(m.outcomeUnknown());
    // The number of checks made up to the time-out is the base for the comparison after the retry.
    const int checks = int(w.backend.requestsTo("payments/5/status").size());
    // With a period of an hour the resumed polling cannot reach its first check during the test,
    // so whatever is added to the count comes from the retry itself. The period has to be set
    // before retry() starts the new polling.
    app::PaymentStatusPoller::setDefaultInterval(std::chrono::hours(1));
    m.retry();
    QVERIFY(waitUntil([&] { return m.step() == BankCardPaymentStep::waitingForPayment; }));
    // Leaves time for an unwanted second check to arrive. The count must then be exactly one
    // higher, and there must still be a single charge.
    QTest::qWait(200);
    QCOMPARE(int(w.backend.requestsTo("payments/5/status").size()), checks + 1);
    QCOMPARE(int(w.backend.requestsTo("orders/create").size()), 1);
}

// Retries the same payment twice, once while it is pending and once after it has failed. The first
// charge gets id 5 and the next one id 6. The status of 5 follows the local variable, which the
// test changes midway, and 6 is answered as successful, so the final success can come from the
// second charge alone.
void TestCardCheckout::tryAgainLooksAtTheEarlierPaymentFirst() {
    testsupport::PaymentsWorld w;
    QString status = "pending";
    int nextId = 5;
    serve(w.backend, kTwoCards, [&](const RecordedRequest&) { return CannedResponse::json({{"payment_id", nextId++}}, 201); },
          [&](const RecordedRequest&) { return CannedResponse::json({{"status", status.toStdString()}}); });
    w.backend.on("GET", "payments/6/status", CannedResponse::json({{"status", "successful"}}));
    Outcome out;
    BankCardPaymentMachine m(inputs(out));
    startAndLoad(m);
    m.pay();
    QVERIFY(waitUntil([&] { return m.step() == BankCardPaymentStep::failed; }));
    // The key of the first charge, kept to show that following the same payment again does not
    // change it.
    const QString firstKey = QString::fromLatin1(w.backend.requestsTo("orders/create").front().header("Idempotency-Key"));
    // Still pending: the earlier payment is followed again, nothing new is charged.
    m.retry();
    // This wait has to come first. The step is still failed when retry() is called, so waiting for
    // failed straight away would be met by the old state before the second round of polling began.
    QVERIFY(waitUntil([&] { return m.step() == BankCardPaymentStep::waitingForPayment; }));
    QVERIFY(waitUntil([&] { return m.step() == BankCardPaymentStep::failed; }));
    QCOMPARE(int(w.backend.requestsTo("orders/create").size()), 1);
    QCOMPARE(m.idempotencyKey(), firstKey);
    // Known to have failed: back to the cards, the choice kept, a new key.
    status = "failed";
    m.retry();
    // The retry learns that payment 5 has failed and goes back to the cards without charging. The
    // second request is sent by the pay() below.
    QVERIFY(waitUntil([&] { return m.step() == BankCardPaymentStep::selectCard; }));
    QCOMPARE(m.selectedCard()->id, std::optional<int64_t>(32));
    QCOMPARE(int(w.backend.requestsTo("orders/create").size()), 1);
    m.pay();
    QVERIFY(waitUntil([&] { return out.successes == 1; }));
    const auto sent = w.backend.requestsTo("orders/create");
    QCOMPARE(sent.size(), 2);
    // A payment known to have failed is over, so the next charge needs a key of its own; under the
    // old key the back end would replay the first answer instead of making a new payment.
    QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
    // Counts the payments the back end made, not the requests it received. A replayed request
    // would leave this at 1.
    QCOMPARE(w.backend.recordsMade("orders/create"), 2);
    QCOMPARE(out.failures.size(), 0);  // two waits without an answer, one known failure found by the retry
}

// The sale's mobile-money prompt got no certain answer, here or before a
// restart: the card for the same sale asks first; "no" charges nothing,
// "yes" charges once under a key of its own.
void TestCardCheckout::aCardAfterUnconfirmedMobileMoneyAsksFirst_data() {
    QTest::addColumn<bool>("restart");
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false << false;
    QTest::newRow("a restart, no") << true << false;
    QTest::newRow("yes") << false << true;
}

void TestCardCheckout::aCardAfterUnconfirmedMobileMoneyAsksFirst() {
    QFETCH(bool, restart);
    QFETCH(bool, yes);
    testsupport::PaymentsWorld w;
    serve(w.backend, kTwoCards, [](const RecordedRequest&) { return CannedResponse::json({{"payment_id", 5}}, 201); },
          [](const RecordedRequest&) { return CannedResponse::json({{"status", "successful"}}); });
    // The subject ties the two ways of paying together: the mobile-money attempt is recorded under
    // it, and the card machine gets the same one below, which is how it finds the earlier attempt.
    const app::PaymentSubject sale = app::PaymentSubject::sale(7, "card-sale");
    // take() records an unsettled mobile-money attempt for the sale and returns its key. No
    // request goes to the back end for it.
    const QString earlierKey = app::UnsettledPayments::keyFor(sale)->take(
        "orders/initiate-payment", Json{{"payment_method_slug", "mobile_money"}, {"amount", 10000}});
    // Reloading makes the register read back what was stored, so in this row the question can only
    // come from the attempt kept on disk.
    if (restart) app::UnsettledPayments::instance().reload();
    Outcome out;
    auto in = inputs(out);
    in.subject = sale;
    BankCardPaymentMachine m(in);
    int asked = 0;
    connect(&m, &BankCardPaymentMachine::earlierPaymentUnconfirmed, &m, [&](const QString&) { ++asked; });
    startAndLoad(m);
    m.pay();
    QVERIFY(waitUntil([&] { return asked == 1; }));
    // Pressing pay raised the question instead of sending the charge. The machine waits at this
    // point until earlierPaymentAnswered() is called.
    QCOMPARE(int(w.backend.requestsTo("orders/create").size()), 0);
    m.earlierPaymentAnswered(yes);
    if (!yes) {
        QTest::qWait(50);
        QCOMPARE(int(w.backend.requestsTo("orders/create").size()), 0);
        // After a "no" the earlier attempt stays on record under its own key, so the sale is still
        // known to have a payment without an answer.
        QCOMPARE(app::UnsettledPayments::instance().find(sale)->key, earlierKey);
        return;
    }
    QVERIFY(waitUntil([&] { return out.successes == 1; }));
    const auto sent = w.backend.requestsTo("orders/create");
    QCOMPARE(int(sent.size()), 1);
    // The card is a separate payment. Sent under the mobile-money key, it would be taken for a
    // repeat of that earlier request.
    QVERIFY(QString::fromUtf8(sent[0].header("Idempotency-Key")) != earlierKey);
}

// The first charge is recorded by the back end, but its connection drops before the answer. No
// payment id is known, so there is no status to ask for, unlike in the test above that retries a
// pending payment. What prevents a second charge here is the key: the repeated request carries the
// same one and gets the stored answer.
void TestCardCheckout::aLostAnswerIsSentAgainWithItsKey() {
    testsupport::PaymentsWorld w;
    int charges = 0;
    serve(w.backend, kTwoCards, [&](const RecordedRequest&) {
        auto r = CannedResponse::json({{"payment_id", 5}}, 201);
        r.dropConnection = charges++ == 0;  // made, but the answer is lost
        return r;
    }, [](const RecordedRequest&) { return CannedResponse::json({{"status", "successful"}}); });
    Outcome out;
    BankCardPaymentMachine m(inputs(out));
    startAndLoad(m);
    m.pay();
    QVERIFY(waitUntil([&] { return m.step() == BankCardPaymentStep::failed; }));
    // Words for the lost answer, never "failed" for a charge that may have been made.
    QCOMPARE(out.failures, QStringList{"The connection closed before the answer arrived; the request was not repeated"});
    m.retry();
    // Checked without a wait: with no payment to look up, retry() returns to the cards at once.
    QCOMPARE(m.step(), BankCardPaymentStep::selectCard);
    m.pay();
    QVERIFY(waitUntil([&] { return out.successes == 1; }));
    const auto sent = w.backend.requestsTo("orders/create");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    // The back end recognised the key and replayed its answer, so two requests leave one payment.
    QVERIFY(sent[1].replayed);
    QCOMPARE(w.backend.recordsMade("orders/create"), 1);
}

void TestCardCheckout::answersWithoutAPaymentIdFail_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("keyKept");  // accepted without a readable payment: it may have been charged
    // The rows fall into two groups. An answer of 200 or 201 that yields no payment id leaves it
    // open whether the card was charged, so the key is kept. A clear refusal, by "success": false
    // or a 4xx status, ends the attempt and the key is dropped. The word "successful" does not
    // help in this row, because the id comes first.
    QTest::newRow("201 without id") << 201 << QByteArray(R"({"status":"successful"})") << "Payment ID not found" << true;
    QTest::newRow("200 id in letters") << 200 << QByteArray(R"({"payment_id":"abc"})") << "Payment ID not found" << true;
    // The refusal outweighs the payment id that comes with it: payment 5 is not followed, and the
    // back end's message becomes the reason.
    QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"Card declined","payment_id":5})") << "Card declined" << false;
    QTest::newRow("rejected") << 422 << QByteArray(R"({"message":"The card number is invalid."})") << "The card number is invalid." << false;
    // A refusal without a message falls back to a fixed text.
    QTest::newRow("rejected bare") << 400 << QByteArray(R"({})") << "Payment initiation failed" << false;
    QTest::newRow("not an object") << 200 << QByteArray(R"([1])") << "An error occurred: the answer is not an object" << true;
}

void TestCardCheckout::answersWithoutAPaymentIdFail() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    QFETCH(bool, keyKept);
    testsupport::PaymentsWorld w;
    serve(w.backend, kTwoCards, [&](const RecordedRequest&) { return CannedResponse::raw(body, status, "application/json"); });
    Outcome out;
    BankCardPaymentMachine m(inputs(out));
    startAndLoad(m);
    m.pay();
    QVERIFY(waitUntil([&] { return m.step() == BankCardPaymentStep::failed; }));
    // Twice the 30 ms success delay set in init(), so a success that wrongly followed the failure
    // would have been counted by now.
    QTest::qWait(60);
    QCOMPARE(out.failures, QStringList{reason});
    QCOMPARE(out.successes, 0);
    const QString sent = QString::fromLatin1(w.backend.requestsTo("orders/create").front().header("Idempotency-Key"));
    // A kept key is what the next attempt will send again. An empty one means that the next pay()
    // starts with a new key.
    QCOMPARE(m.idempotencyKey(), keyKept ? sent : QString());
}

void TestCardCheckout::threeDSecureOpensOnlyWebLinks_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://bank.example/3ds?session=1" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
}

// Runs both outcomes of a redirect. A link that opens leads to the dialog and the launch call, and
// the payment is not checked until threeDsFinished(). A refused link gives an error snack and the
// machine goes on to the status check by itself. As the status is "successful", both rows end in
// one success.
void TestCardCheckout::threeDSecureOpensOnlyWebLinks() {
    QFETCH(QString, link);
    QFETCH(bool, opens);
    testsupport::PaymentsWorld w;
    embedding::MessengerHub hub;
    // The machine reaches the link launcher through the platform messenger, so the fake channel
    // sits on the other end of this hub. The messenger is set back to null at the end because the
    // hub is local to the test.
    app::setPlatformMessenger(hub.appEnd());
    testsupport::FakeChannel links(hub.nativeEnd(), embedding::channels::kLinkLauncher);
    links.on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
    serve(w.backend, kTwoCards, [&](const RecordedRequest&) {
        return CannedResponse::json({{"payment_id", 5}, {"requires_action", true}, {"action_type", "redirect"},
                                     {"action_url", link.toStdString()}}, 201);
    }, [](const RecordedRequest&) { return CannedResponse::json({{"status", "successful"}}); });
    Outcome out;
    BankCardPaymentMachine m(inputs(out));
    int dialogs = 0;
    QStringList snacks;
    connect(&m, &BankCardPaymentMachine::threeDsDialogRequested, &m, [&] { ++dialogs; });
    connect(&m, &BankCardPaymentMachine::snackError, &m, [&](const QString& t) { snacks << t; });
    startAndLoad(m);
    m.pay();
    if (opens) {
        QVERIFY(waitUntil([&] { return dialogs == 1; }));
        QCOMPARE(m.step(), BankCardPaymentStep::threeDsAuth);
        QVERIFY(waitUntil([&] { return links.callCount("launch") == 1; }));
        // The launcher receives the link itself as its argument, query included and unchanged.
        QCOMPARE(QString::fromStdString(*links.calls()[0].arguments.getIf<std::string>()), link);
        QCOMPARE(int(w.backend.requestsTo("payments/5/status").size()), 0);  // waits for "Done"
        // Under way while the card is authenticated, not a payment without an answer.
        QVERIFY(app::RequestsInFlight::instance().following(5));
        m.threeDsFinished();
    }
    QVERIFY(waitUntil([&] { return out.successes == 1; }));
    // Once the payment is settled it is no longer listed as under way, whether or not the browser
    // was opened.
    QVERIFY(!app::RequestsInFlight::instance().following(5));
    if (!opens) {
        QCOMPARE(snacks, QStringList{"Could not open browser for authentication"});
        QCOMPARE(dialogs, 0);
        QCOMPARE(links.callCount("launch"), 0);
    }
    app::setPlatformMessenger(nullptr);
}

// Closes the page between the success screen and the success callback. The caller must still hear
// of the success, because the money has been taken, and must hear of it once.
void TestCardCheckout::successReachesAClosedPageOnce() {
    testsupport::PaymentsWorld w;
    // A pause of 150 ms instead of 30 leaves room to close the page before the callback is due.
    BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds(150));
    // Slow status answers overlap: several may see "successful".
    serve(w.backend, kTwoCards, [](const RecordedRequest&) { return CannedResponse::json({{"payment_id", 5}}, 201); },
          [](const RecordedRequest&) {
              auto r = CannedResponse::json({{"status", "successful"}});
              // An answer takes 40 ms and the period is 5 ms, so up to eight checks can be on
              // their way before the first answer returns.
              r.delayMs = 40;
              return r;
          });
    Outcome out;
    auto page = std::make_unique<QWidget>();
    auto column = new QVBoxLayout(page.get());
    // The flow is a child of the page, so resetting the page destroys it too. The Outcome is
    // declared before the page and outlives it.
    auto flow = new app::BankCardPaymentFlow(inputs(out), page.get());
    column->addWidget(flow);
    page->resize(480, 800);
    page->show();
    QVERIFY(waitUntil([&] { return !flow->machine()->isLoading(); }));
    flow->payButton()->click();
    QVERIFY(waitUntil([&] { return flow->step() == BankCardPaymentStep::success; }));
    QVERIFY(flow->findChild<QLabel*>("cardResultTitle")->text() == "Payment Successful!");
    page.reset();  // the page closes during the pause
    // Longer than the 150 ms pause and the 40 ms of the last answers together, so a second
    // callback would show in the count.
    QTest::qWait(400);
    QCOMPARE(out.successes, 1);
    QVERIFY(out.failures.isEmpty());
}

// Walks through the widgets of one payment: saved cards, a new card, the fee dialog, 3-D Secure,
// waiting, and the end without a certain answer. It takes a screenshot at most stops, so the short
// waits before a grab give the widgets time to paint.
void TestCardCheckout::flowScreensAndPayButton() {
    testsupport::PaymentsWorld w;
    embedding::MessengerHub hub;
    app::setPlatformMessenger(hub.appEnd());
    testsupport::FakeChannel links(hub.nativeEnd(), embedding::channels::kLinkLauncher);
    links.on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
    serve(w.backend, kTwoCards, [](const RecordedRequest&) {
        return CannedResponse::json({{"payment_id", 5}, {"requires_action", true}, {"action_type", "redirect"},
                                     {"action_url", "https://bank.example/3ds"}}, 201);
    }, [](const RecordedRequest&) { return CannedResponse::json({{"status", "pending"}}); });
    // The page must be registered before the factory can create it by name.
    app::registerBankCardPages();
    Outcome out;
    // Opened by page name as the paying flows open it.
    app::PageArgs args{{"amount", 10000.0}, {"currency", "UGX"}, {"path", "orders/create"}, {"cloudOnly", true},
                       {"body", QString::fromStdString(Json{{"business_id", 7}}.dump())}};
    // A QVariant gives a value back by its exact type, so each callback is wrapped as the function
    // type the page will ask for. A bare lambda has a type of its own and would not be found.
    args.insert("onSuccess", QVariant::fromValue<app::PageAction>([&out] { ++out.successes; }));
    args.insert("onFailure", QVariant::fromValue<std::function<void(QString)>>([&out](QString m) { out.failures << m; }));
    args.insert("onCancel", QVariant::fromValue<app::PageAction>([&out] { ++out.cancels; }));
    QWidget window;
    auto column = new QVBoxLayout(&window);
    auto* flow = qobject_cast<app::BankCardPaymentFlow*>(app::PageFactory::create(app::pages::kBankCardPaymentFlow, args));
    QVERIFY(flow);
    column->addWidget(flow);
    window.resize(520, 900);
    window.show();
    QVERIFY(waitUntil([&] { return !flow->machine()->isLoading(); }));
    QCOMPARE(flow->payButton()->text(), QString("Pay UGX 10,300.00"));
    QCOMPARE(flow->findChild<QLabel*>("feeTotal")->text(), QString("UGX 10,300.00"));
    // 3 % of 10,000 is 300. The three labels have to agree with each other and with the pay
    // button: 10,000 + 300 = 10,300.
    QCOMPARE(flow->findChild<QLabel*>("feeAmount")->text(), QString("UGX 300.00"));
    QCOMPARE(flow->findChild<QLabel*>("feeSubtotal")->text(), QString("UGX 10,000.00"));
    // The fee is named where the total is read: the record keeps the amount before it.
    QCOMPARE(flow->findChild<QLabel*>("feeNotRecorded")->text(),
             QString("The fee goes to the payment provider: UGX 10,000.00 is recorded, on the order and its receipt."));
    QTest::qWait(30);
    QVERIFY(window.grab().save(testsupport::screenshotPath("card_saved_cards")));
    // A new card, the picture turned for the security code.
    flow->findChild<QWidget*>("addNewCardTile")->setFocus();
    flow->machine()->addNewCard();
    QVERIFY(flow->cardForm());
    QVERIFY(!flow->payButton()->isEnabled());
    QTest::keyClicks(flow->cardForm()->numberField(), "4111111111111111");
    QTest::keyClicks(flow->cardForm()->expiryField(), "1230");
    flow->cardForm()->cvvField()->setFocus();
    // Two digits are not yet a security code, so the button stays disabled with the number and the
    // expiry complete. The third digit, typed further down, is what enables it.
    QTest::keyClicks(flow->cardForm()->cvvField(), "98");
    // The turn is animated, and 1.0 means that the back of the card is fully in view.
    QVERIFY(waitUntil([&] { return flow->cardForm()->picture()->turn() >= 1.0; }));
    QVERIFY(!flow->payButton()->isEnabled());
    QVERIFY(window.grab().save(testsupport::screenshotPath("card_entry_flipped")));
    QTest::keyClicks(flow->cardForm()->cvvField(), "7");
    QVERIFY(flow->payButton()->isEnabled());
    QCOMPARE(flow->cardForm()->cvvField()->echoMode(), QLineEdit::Password);
    flow->findChild<QToolButton*>("feeHelpButton")->click();
    QTest::qWait(30);
    // The click has returned while the dialog is still open, so the test can find it, grab it and
    // then close it with accept().
    auto fee = window.findChild<QDialog*>("feeExplanationDialog");
    QVERIFY(fee);
    QVERIFY(fee->grab().save(testsupport::screenshotPath("card_fee_explanation")));
    fee->accept();
    flow->payButton()->click();
    QVERIFY(waitUntil([&] { return flow->threeDsDialog() != nullptr; }));
    QTest::qWait(30);
    QVERIFY(flow->threeDsDialog()->grab().save(testsupport::screenshotPath("card_3ds_dialog")));
    flow->threeDsDialog()->findChild<QPushButton*>("threeDsDone")->click();
    QVERIFY(waitUntil([&] { return flow->step() == BankCardPaymentStep::waitingForPayment; }));
    // The text "2m 55s" lasts for one period of 5 ms, and waitUntil() may look too late to see it.
    // A poll count above 1 shows that this moment has already passed.
    QVERIFY(waitUntil([&] { return flow->timeRemainingText() == "Time remaining: 2m 55s" || flow->machine()->pollCount() > 1; }));
    QVERIFY(waitUntil([&] { return flow->step() == BankCardPaymentStep::failed; }));
    QCOMPARE(flow->findChild<QLabel*>("cardResultTitle")->text(), QString("Payment Not Confirmed Yet"));
    QCOMPARE(flow->findChild<QLabel*>("cardFailureReason")->text(), QString("The outcome of this payment is not known yet: it may still go through. The order stays pending. Press Try Again to check it again, or look in the payment history before taking another payment."));
    QVERIFY(window.grab().save(testsupport::screenshotPath("card_failed")));
    flow->findChild<QPushButton*>("cardCancelButton")->click();
    QCOMPARE(out.cancels, 1);
    app::setPlatformMessenger(nullptr);
}

// Types into the form key by key and checks the text shown, the errors and the reported data. The
// clock is replaced by one that returns the local variable, so the test can move the date. It is
// set back to an empty function at the end because it refers to that local.
void TestCardCheckout::cardFormAsTyped() {
    QDateTime now(QDate(2026, 2, 28), QTime(12, 0));
    app::CardInputForm::setClock([&] { return now; });
    QList<app::CardInputData> reports;
    app::CardInputForm form([&](const app::CardInputData& d) { reports << d; });
    form.resize(420, 600);
    form.show();
    // Digits are grouped in fours as they are typed. By the Luhn sum used for card numbers these
    // 17 digits come to 29, which is not a multiple of ten; the 19 digits typed next come to 30.
    QTest::keyClicks(form.numberField(), "41111111111111112");
    QCOMPARE(form.numberField()->text(), QString("4111 1111 1111 1111 2"));
    QCOMPARE(form.numberError(), QString("Invalid card number"));
    form.numberField()->clear();
    QTest::keyClicks(form.numberField(), "4111111111111111110");  // 19 digits, a valid number
    QCOMPARE(form.numberField()->text(), QString("4111 1111 1111 1111 110"));
    QVERIFY(form.numberError().isEmpty());
    // The field shows spaces, but the report carries the digits alone.
    QCOMPARE(reports.last().cardNumber, QString("4111111111111111110"));
    QTest::keyClicks(form.expiryField(), "12");
    QCOMPARE(form.expiryField()->text(), QString("12"));
    // With just the month typed nothing is reported as the expiry yet, and no slash is shown. The
    // slash comes with the digits of the year.
    QVERIFY(reports.last().expiryMonth.isEmpty());
    QTest::keyClicks(form.expiryField(), "30");
    QCOMPARE(form.expiryField()->text(), QString("12/30"));
    form.expiryField()->clear();
    QTest::keyClicks(form.expiryField(), "0226");  // this month: good through its last day
    QVERIFY(form.expiryError().isEmpty());
    // The first moment after the card's last valid day.
    now = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    // Moving the clock does not make the form check again, so the last digit is deleted and typed
    // anew. The same 02/26 that passed in February is now refused.
    QTest::keyClick(form.expiryField(), Qt::Key_Backspace);
    QTest::keyClicks(form.expiryField(), "6");
    QCOMPARE(form.expiryError(), QString("Invalid or expired"));
    form.expiryField()->clear();
    // The year lies ahead, so the error is due to month 13.
    QTest::keyClicks(form.expiryField(), "1330");
    QCOMPARE(form.expiryError(), QString("Invalid or expired"));
    form.expiryField()->clear();
    QTest::keyClicks(form.expiryField(), "1230");
    QTest::keyClicks(form.cvvField(), "1234");
    QCOMPARE(form.cvvField()->text(), QString("123"));  // four digits only for amex
    // All three fields have to be good for this: the 19-digit number still stands from above, with
    // 12/30 and the three-digit code.
    QVERIFY(reports.last().isValid);
    QCOMPARE(int(form.brand()), int(app::CardBrand::visa));
    app::CardInputForm::setClock({});
}

// The selling screen's card road opens the real card checkout, and a paid
// card closes it and the checkout with the order's success.
// How a card sale from the checkout ends, for each way its verification
// ends: only "successful" closes the checkout; every other end names itself
// on the card page and in a toast, and the cart is still there to pay another
// way.
void TestCardCheckout::aCardSaleFromTheCheckout_data() {
    // An expected message goes with each status. It is empty for the one row that ends in success,
    // where no failure text is compared.
    QTest::addColumn<QString>("status");  // "" = the status check is never answered
    QTest::addColumn<QString>("message");
    QTest::newRow("successful") << "successful" << "";
    // The reason comes from the back end in this row. The expired and cancelled rows get fixed
    // texts, as their answers carry no reason.
    QTest::newRow("failed, with the back end's reason") << "failed" << "Insufficient funds";
    QTest::newRow("expired") << "expired" << "The payment expired before it was completed";
    QTest::newRow("cancelled") << "cancelled" << "The payment was cancelled";
    QTest::newRow("never answered within the poller's time")
        << "" << "The outcome of this payment is not known yet: it may still go through. The order stays pending. Press Try Again to check it again, or look in the payment history before taking another payment.";
}

// Drives a whole sale: a cart with one product, the checkout, the card page it opens, and back
// again. The checkout page is pushed with a callback that records whether and with what value it
// closed, and the rows are told apart by that.
void TestCardCheckout::aCardSaleFromTheCheckout() {
    QFETCH(QString, status);
    QFETCH(QString, message);
    offlinetest::Fixture f;
    QVERIFY(f.ok);
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    // Turned off so that submit() goes straight to the payment without a dialog to answer. It is
    // turned on again at the end.
    app::PrefsService::setBool("show_order_confirmation_dialog", false);
    app::registerBankCardPages();
    serve(f.backend, kTwoCards, [](const RecordedRequest&) { return CannedResponse::json({{"payment_id", 5}}, 201); },
          [status](const RecordedRequest&) {
              Json body{{"status", status.toStdString()}};
              if (status == "failed") body["reason_for_failure"] = "Insufficient funds";
              CannedResponse r = CannedResponse::json(body);
              // An empty status leaves the check without any answer, so the poller's time runs out
              // and the outcome stays unknown.
              r.neverAnswer = status.isEmpty();
              return r;
          });
    const Json currency{{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
    app::MyApp root;
    root.holder<app::EntityManagement>()->editBusinessModel(
        std::make_shared<const app::Business>(*app::Business::fromJson(
            {{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency_id", 3}, {"currency", currency}, {"is_bank_enabled", true},
             {"enforce_payment_before_service", false}})),
        false);
    root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
    root.holder<app::CheckoutItems>()->clear(false);
    root.holder<app::CheckoutCustomer>()->clear();
    root.resize(1100, 900);
    root.show();
    // One product at 2,500. With the 3 % fee of 75 the pay button must read 2,575.00, while the
    // order is sent with 2,500.
    root.holder<app::CheckoutItems>()->addProduct(
        "12", std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(
                  {{"id", 12}, {"price", 2500}, {"currency", currency}, {"product", {{"id", 512}, {"name", "Soda"}}}})));
    QVariant closedWith;
    bool closed = false;
    auto view = new app::FinishOrderView(true, false);
    app::NavigationService::push(root.pageStack()->at(0), view, [&](const QVariant& r) {
        closed = true;
        closedWith = r;
    });
    QCoreApplication::processEvents();
    QStringList toasts;
    // Toasts are gathered while the order is submitted so that the check below can print them if
    // the card page does not appear.
    auto previous = app::CommunicationServices::setPresenter([&](app::ToastKind, const QString& t) { toasts << t; });
    view->state()->setPayNow(true);
    view->state()->setSelectedPaymentMethod("bank_card");
    view->state()->submit();
    QVERIFY2(waitUntil([&] { return root.findChild<app::BankCardPaymentFlow*>() != nullptr; }), qPrintable(toasts.join('|')));
    app::CommunicationServices::setPresenter(previous);
    app::BankCardPaymentFlow* flow = nullptr;
    // The page exists before its cards are loaded, so this waits for both and keeps the pointer it
    // found.
    QVERIFY(waitUntil([&] { return (flow = root.findChild<app::BankCardPaymentFlow*>()) && !flow->machine()->isLoading(); }));
    QCOMPARE(flow->payButton()->text(), QString("Pay UGX 2,575.00"));
    previous = app::CommunicationServices::setPresenter([&](app::ToastKind, const QString& t) { toasts << t; });
    flow->payButton()->click();
    QVERIFY(waitUntil([&] { return !f.backend.requestsTo("orders/create").empty(); }));
    const Json body = f.backend.requestsTo("orders/create").front().json;
    QCOMPARE(body["payment_method_slug"], Json("bank_card"));
    QCOMPARE(body["amount"], Json(2500.0));
    QCOMPARE(body["saved_card_id"], Json(32));
    if (status == "successful") {
        QVERIFY(waitUntil([&] { return closed; }));
        QCOMPARE(closedWith, QVariant(true));
        QVERIFY(waitUntil([&] { return !root.findChild<app::BankCardPaymentFlow*>(); }));
    } else {
        // The card page says which end it was, with Try Again beside Cancel.
        QLabel* reason = nullptr;
        QVERIFY(waitUntil([&] { return (reason = root.findChild<QLabel*>("cardFailureReason")) && reason->isVisible(); }));
        QCOMPARE(reason->text(), message);
        // A payment that may still go through is not reported as a failure.
        QCOMPARE(toasts.contains(message), !status.isEmpty());
        QCOMPARE(root.findChild<QLabel*>("cardResultTitle")->text(),
                 status.isEmpty() ? QString("Payment Not Confirmed Yet") : QString("Payment Failed"));
        QVERIFY(root.findChild<QPushButton*>("cardTryAgain")->isVisible());
        QVERIFY(!closed);
        // Cancel goes back to the checkout with its cart and its other ways to pay.
        root.findChild<QPushButton*>("cardCancelButton")->click();
        // The closed card page goes at the next deferred deletion.
        QTRY_VERIFY(!root.findChild<app::BankCardPaymentFlow*>());
        QVERIFY(!closed);
        // Cancelling removed the card page alone: the same checkout view is on top again, with its
        // one product and cash still on offer.
        QCOMPARE(root.pageStack()->top(), static_cast<QWidget*>(view));
        QCOMPARE(root.holder<app::CheckoutItems>()->products().size(), 1);
        QVERIFY(view->state()->offeredMethods().contains("cash"));
    }
    app::CommunicationServices::setPresenter(previous);
    app::PrefsService::setBool("show_order_confirmation_dialog", true);
}

// Runs once for each role a till can have, since both roles can route an order away from the
// cloud, one to its own local API and the other to the serving till.
void TestCardCheckout::cardDetailsStayInTheCloud_data() {
    QTest::addColumn<bool>("serving");
    QTest::newRow("serving till") << true;
    QTest::newRow("client till") << false;
}

namespace {
// A Qt message handler is a plain function and cannot capture, so the list is reached through this
// pointer. It is null outside the recorded stretch, and messages are then dropped.
QStringList* capturedLog = nullptr;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (capturedLog) capturedLog->append(text);
}
// Looks for the bytes anywhere in the file. A file that cannot be opened counts as holding
// nothing, which suits a write-ahead log that may not exist.
bool fileHolds(const QString& path, const QByteArray& needle) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.readAll().contains(needle);
}
}  // namespace

// Pays with a typed card while the local network is in use, then searches the log and the files
// for the card. The checks on the mode and on shouldUseLan() come first and matter: they show that
// the order path would be taken locally, so its arrival at the back end is due to the card
// checkout going round that route.
void TestCardCheckout::cardDetailsStayInTheCloud() {
    QFETCH(bool, serving);
    constexpr int64_t kBusiness = 7;
    offlinetest::Fixture f;
    QVERIFY(f.ok);
    offlinetest::Fixture::signIn(3);
    serve(f.backend, Json::array(), [](const RecordedRequest&) { return CannedResponse::json({{"payment_id", 5}}, 201); },
          [](const RecordedRequest&) { return CannedResponse::json({{"status", "successful"}}); });
    std::unique_ptr<testsupport::PairedClientTill> client;
    if (serving) {
        QVERIFY(testsupport::serveLocally(kBusiness, true));
    } else {
        client = std::make_unique<testsupport::PairedClientTill>(f.db(), kBusiness);
        QVERIFY(client->connect());
    }
    auto& interceptor = app::LanApiInterceptor::instance();
    QCOMPARE(interceptor.mode(), serving ? app::LanApiMode::lanServer : app::LanApiMode::lanClient);
    // The same path would be served on the shop floor.
    QVERIFY(interceptor.shouldUseLan("POST", "orders/create"));

    // The first check is made at once and settles the payment; a long period
    // keeps a loaded machine from sending a second one before its answer.
    app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(2000));
    QStringList log;
    capturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    Outcome out;
    {
        // The machine lives in its own block, so messages written while it is destroyed are
        // recorded too, before the old handler returns.
        BankCardPaymentMachine m(inputs(out));
        startAndLoad(m);
        m.setCardData(goodCard());
        m.pay();
        QVERIFY(waitUntil([&] { return out.successes == 1; }));
    }
    qInstallMessageHandler(previous);
    capturedLog = nullptr;

    QCOMPARE(int(f.backend.requestsTo("orders/create").size()), 1);
    QVERIFY(f.backend.requestsTo("orders/create").front().json.contains("card_details"));
    QCOMPARE(int(f.backend.requestsTo("payments/5/status").size()), 1);
    // No order waits in the local database either, so the sale was not queued there for sending
    // later.
    QCOMPARE(f.db().getPendingOrdersCount().value, int64_t(0));
    // Closed before the files are searched, so that what the database had still to write is in
    // them.
    f.db().close();
    const QString joined = log.join('\n');
    // The security code is searched with its quotes, as it would stand in JSON, because a bare 987
    // could turn up by chance inside an id or a time. The field name is searched as well, which
    // would reveal a stored body even if its digits had been changed.
    for (const QByteArray& secret : {QByteArray("4111111111111111"), QByteArray("\"987\""), QByteArray("card_details")}) {
        QVERIFY2(!joined.contains(QString::fromLatin1(secret)), secret.constData());
        QVERIFY2(!fileHolds(f.database.file, secret), secret.constData());
        QVERIFY2(!fileHolds(f.database.file + "-wal", secret), secret.constData());
        QVERIFY2(!fileHolds(app::PrefsService::filePath(), secret), secret.constData());
    }
    // The client till goes first, then local serving is switched off for either row, so that the
    // next one starts without it.
    client.reset();
    testsupport::serveLocally(kBusiness, false);
}

TAVU_TEST_MAIN(TestCardCheckout)

}  // namespace test_card_checkout

#include "test_card_checkout.moc"
