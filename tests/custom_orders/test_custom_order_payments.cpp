// Taking money against a custom order and for a check-in, on the fake back
// end: the amount and method rules, the bodies, the status poll with a short
// interval, a prompt that timed out looked at again before anything new,
// and the money writes whose answers are lost (one record, one key).

#include "order/orders_world.h"

#include "business/business.h"
#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/custom_order_payment_flow.h"
#include "gaming_session/new_gaming_session/gaming_session_payment_flow.h"
#include "lan/lan_tills.h"
#include "offline/offline_test_util.h"
#include "payments/models/payment_flow_common.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/payment_status_poller.h"
#include "bank_cards/bank_card_config_service.h"
#include "bank_cards/bank_card_payment_machine.h"
#include "bank_cards/ui/bank_card_pages.h"
#include "bank_cards/ui/bank_card_payment_flow.h"
#include "business/entity_management.h"
#include "custom_orders/ui/custom_order_payment_flow_page.h"
#include "gaming_session/new_gaming_session/gaming_session_payment_flow_page.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "widgets/pulser.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/amount_table.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>

namespace test_custom_order_payments {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
using testsupport::waitUntil;
using namespace app;

// The keys of extra are laid over the base record, so a key given there wins over the same key
// here. Without a currency the custom order's amounts are written bare, as in "50,000.00". A
// record that does not parse gives null.
std::shared_ptr<const Business> shop(Json extra = Json::object(), bool withCurrency = true) {
    Json j{{"id", 7}, {"name", "Sweet Crumbs Bakery"}};
    if (withCurrency) j["currency"] = {{"id", 3}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    auto b = Business::fromJson(j);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// The order names no currency, so its amounts take the shop's. A record that does not parse
// becomes a default order and the reason in why is dropped; the body test, which expects
// custom_order_id 41, would then show it.
CustomOrderModel cake() {
    QString why;
    auto o = CustomOrderModel::fromJson(Json{{"id", 41}, {"name", "Wedding cake"}, {"total_worth", 450000}, {"status", "ongoing"},
                                             {"business_id", 7}}, &why);
    return o.value_or(CustomOrderModel{});
}

// A recorded payment as the sample back end answers it: the payment made.
CannedResponse recordedAnswer(int status = 201) {
    return CannedResponse::json({{"message", "Payment recorded"}, {"data", {{"id", 901}, {"amount", 1000}, {"status", "successful"}}}},
                                status);
}

// Two ids are strings on purpose: the tests expect them back as the numbers 3 and 4 in the
// recorded bodies. Without cash the list still has the other two methods, which is how a missing
// slug is set up.
Json methods(bool withCash = true) {
    Json list = Json::array();
    if (withCash) list.push_back({{"id", "3"}, {"name", "Cash"}, {"slug", "cash"}});
    list.push_back({{"id", "4"}, {"name", "Mobile Money"}, {"slug", "mobile_money"}});
    list.push_back({{"id", 5}, {"name", "External"}, {"slug", "external_payment"}});
    return {{"data", list}};
}

// A short poll period, put back after; so is the request time-out, which a
// test shortens only while an answer is meant to be lost.
struct FastClocks {
    // The member initialisers run before the constructor's body sets 5 ms, so both fields hold the
    // values from before the test and the destructor can put them back even when a check returns
    // early.
    std::chrono::milliseconds poll = PaymentStatusPoller::defaultInterval();
    std::chrono::milliseconds request = ApiService::requestTimeout();
    FastClocks() { PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5)); }
    ~FastClocks() {
        PaymentStatusPoller::setDefaultInterval(poll);
        ApiService::setRequestTimeout(request);
    }
};

// Covers both ends of a flow. The failed step also stands for an outcome that is not known, so a
// test that cares which one it is asks outcomeUnknown() as well.
bool settled(const CustomOrderPaymentFlow& f) {
    return f.step() == CustomOrderPaymentStep::success || f.step() == CustomOrderPaymentStep::failed;
}

// Drives a flow to the method step with an amount.
void toMethods(CustomOrderPaymentFlow& f, const QString& amount) {
    // Nothing tells the caller that an amount was refused: after "1.2.3" the flow is still at
    // enterDetails. Callers that go on to choose a method must pass an amount that is accepted.
    f.setAmountText(amount);
    f.proceedToPaymentMethod();
}

// The currency sits in the inputs, not in the shop, so a check-in's amount reads "UGX 50,000.00"
// even where the shop is built without a currency. The total is the green fees alone.
GamingPaymentInputs member(bool isMember = true) {
    GamingPaymentInputs in;
    auto m = BusinessUser::fromJson(Json{{"id", 81}, {"business_id", 7}, {"user_id", 82}, {"name", "Peter Okello"},
                                         {"phone_number", "+256772123456"}});
    if (m) in.businessUser = *m;
    in.isMember = isMember;
    in.totalAmount = 50000;
    in.currency = "UGX";
    in.greenFeesPaid = true;
    in.greenFeesAmount = 50000;
    return in;
}

// Qt Test runs these private slots in the order they are declared and calls each one once for
// every row its _data slot adds. Each test builds its own back end, so requests and records are
// counted from zero.
class TestCustomOrderPayments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sharedDefaults_data();
    void sharedDefaults();
    void amounts_data();
    void amounts();
    void cashRecordBody();
    void noCashSlugRecordsNothing();
    void poll_data();
    void poll();
    void retryAfterTimeOutFindsTheEarlierPayment();
    void moneySafety_data();
    void moneySafety();
    void madeOnlyWhenNamed_data();
    void madeOnlyWhenNamed();
    void anotherActionAsksFirst_data();
    void anotherActionAsksFirst();
    void reopenedAfterLostAnswer_data();
    void reopenedAfterLostAnswer();
    void checkAgainOnTheScreen_data();
    void checkAgainOnTheScreen();
    void lostCardChargeThenAnother_data();
    void lostCardChargeThenAnother();
    void methodListFromTheServingTill();
    void screens();
    void totalWorthInTheShopsCurrency_data();
    void totalWorthInTheShopsCurrency();
    void leavingAfterSuccessRefreshesTheOrder_data();
    void leavingAfterSuccessRefreshesTheOrder();
    // Runs after every row. A scripted dialog answer that a test did not use up would otherwise
    // answer the first question of the next one.
    void cleanup() { DialogService::clearAnswers(); }
};

// The app's window as a manager of the shop sees it, for the tests that go through real pages. The
// business and the user are set before any page is pushed, because the pages read them from the
// holder. The window is declared after the OrdersWorld in each test and so goes first.
struct Counter {
    MyApp root;
    explicit Counter(testsupport::OrdersWorld& w, std::shared_ptr<const Business> b = shop({}, false)) {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        root.holder<EntityManagement>()->editBusinessModel(std::move(b), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
        w.captureToasts();
        root.resize(760, 1100);
        root.show();
        QCoreApplication::processEvents();
    }
    // The page is deleted some time after it is left. A test that leaves it and looks again must
    // hold it in a QPointer, as the test of leaving after success does.
    CustomOrderPaymentFlowPage* open(PageAction onPaid = {}) { return push(new CustomOrderPaymentFlowPage(cake(), std::move(onPaid))); }
    template <class Page>
    Page* push(Page* page) {
        // Pushed from the bottom page of the stack. The events waiting are run once before the
        // page is handed back, so the test clicks on a page that has been shown.
        NavigationService::push(root.pageStack()->at(0), page);
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root.pageStack()->top(); }
    void shoot(const QString& name) {
        // The wait runs the event loop, so the step just entered is painted before the window is
        // grabbed. A failed QVERIFY returns from this helper only: the failure is recorded, but
        // the calling test runs on.
        QTest::qWait(150);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Looks through all descendants by object name and gives null when there is none. Callers use the
// result at once, so the button must already exist when they ask.
QPushButton* button(QWidget* in, const char* name) { return in->findChild<QPushButton*>(QString::fromLatin1(name)); }

// The text must match in full. Hidden labels are passed over, because the labels of a step that
// was replaced live on until their deferred delete runs.
QLabel* labelWith(QWidget* in, const QString& text) {
    for (QLabel* l : in->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == text) return l;
    return nullptr;
}

// The four flags over the four flows' own orders and fallbacks.
void TestCustomOrderPayments::sharedDefaults_data() {
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<QString>("customOrder");  // its preselected slug
    QTest::addColumn<QString>("checkIn");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("offered");
    // A flag the record lacks reads as on for cash, mobile money and cards.
    QTest::newRow("no flags") << QByteArray("{}") << "cash" << "mobile_money" << "cash" << "cash,mobile_money,bank_card";
    // One method is left on, so the different orders of the flows must all arrive at it.
    QTest::newRow("only external") << QByteArray(R"({"is_cash_enabled":false,"is_mobile_money_enabled":false,"is_bank_enabled":false,"is_external_payment_enabled":true})")
                                   << "external_payment" << "external_payment" << "external_payment" << "external_payment";
    // Cash has no flag here and counts as on. The check-in, which would take mobile money first,
    // falls back to cash.
    QTest::newRow("mobile money off, cash unset") << QByteArray(R"({"is_mobile_money_enabled":false,"is_bank_enabled":false})")
                                                  << "cash" << "cash" << "cash" << "cash";
    // With nothing to offer the list is empty, but each flow still has a method: cash for the
    // custom order, mobile money for the other two. A preselected slug is thus no proof that the
    // method is offered.
    QTest::newRow("nothing on") << QByteArray(R"({"is_cash_enabled":false,"is_mobile_money_enabled":false,"is_bank_enabled":false,"is_external_payment_enabled":false})")
                                << "cash" << "mobile_money" << "mobile_money" << "";
    // Flags come in several shapes: the string "0" reads as off and the number 1 as on. Cash is
    // off and mobile money too, so the card is the first one left.
    QTest::newRow("card and cash off") << QByteArray(R"({"is_cash_enabled":"0","is_mobile_money_enabled":false,"is_bank_enabled":1})")
                                       << "bank_card" << "bank_card" << "bank_card" << "bank_card";
}

// Each flow has its own order of preference. With no flags set the custom order starts on cash and
// the check-in on mobile money, though both are offered the same three methods.
void TestCustomOrderPayments::sharedDefaults() {
    QFETCH(QByteArray, flags);
    QFETCH(QString, customOrder);
    QFETCH(QString, checkIn);
    QFETCH(QString, order);
    QFETCH(QString, offered);
    const auto b = shop(Json::parse(flags.toStdString()));
    QVERIFY(b);
    QCOMPARE(payment_choice::slug(CustomOrderPaymentFlow::defaultMethod(b.get())), customOrder);
    QCOMPARE(payment_choice::slug(GamingSessionPaymentFlow::defaultMethod(b.get())), checkIn);
    QCOMPARE(payment_choice::slug(payment_choice::firstEnabled(b.get(), payment_choice::usualOrder(), PaymentChoice::mobileMoney)), order);
    QStringList slugs;
    for (PaymentChoice c : payment_choice::offered(b.get(), payment_choice::usualOrder())) slugs << payment_choice::slug(c);
    QCOMPARE(slugs.join(','), offered);
    // The choice is made once: a later reading of the business keeps it.
    CustomOrderPaymentFlow f(cake());
    // The second bind brings a shop without flags, whose default would be cash. The row "only
    // external" shows the rule: its flow must still stand on external_payment afterwards.
    f.bind(b, 7);
    f.bind(shop(), 7);
    QCOMPARE(payment_choice::slug(*f.method()), customOrder);
}

// The shared table of typed amounts, then the flow's own edges.
void TestCustomOrderPayments::amounts_data() {
    testsupport::addAmountRows();
    // A typed 0 is refused. The marker in the last column is not the text itself: sentenceFor()
    // gets it together with "Amount is required" and gives the sentence to expect.
    QTest::newRow("0") << "0" << "" << "<empty>";
    QTest::newRow("a point") << "." << "" << "Enter the amount as a number, such as 1500 or 1,500.50.";
    QTest::newRow("two points") << "1.2.3" << "" << "Enter the amount as a number, such as 1500 or 1,500.50.";
    QTest::newRow("250.5") << "250.5" << "250.5" << "";
    // The order is worth 450000, yet 900000 is accepted: the flow sets no upper limit from the
    // worth. The blanks around the number are dropped.
    QTest::newRow("above the worth") << " 900000 " << "900000" << "";
}

// An empty sent column means the amount is refused. The step and the toast are checked together: a
// refusal keeps the flow at the details with exactly one error, and an accepted amount moves it on
// with none.
void TestCustomOrderPayments::amounts() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, problem);
    testsupport::OrdersWorld w;
    CustomOrderPaymentFlow f(cake());
    f.bind(shop(), 7);
    toMethods(f, typed);
    const bool accepted = !sent.isEmpty();
    QCOMPARE(f.step(), accepted ? CustomOrderPaymentStep::selectPaymentMethod : CustomOrderPaymentStep::enterDetails);
    QCOMPARE(w.toastTexts(ToastKind::Error),
             accepted ? QStringList() : QStringList{testsupport::sentenceFor(problem, "The amount", "Amount is required")});
    // The card body is built from the flow's state without sending anything, so it shows the
    // parsed amount directly.
    if (accepted) QCOMPARE(f.cardBody()["amount"].get<double>(), sent.toDouble());
}

// Follows a cash payment from the typed details to the body on the wire. No method is chosen here:
// bind() has preselected cash, since the shop carries no flags.
void TestCustomOrderPayments::cashRecordBody() {
    testsupport::OrdersWorld w;
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    w.backend.on("POST", "custom_order_payments/record", recordedAnswer());
    CustomOrderPaymentFlow f(cake());
    f.bind(shop(), 7);
    // The notes and the name lose the blanks at their ends. The blank inside the payer's phone
    // stays: this number is a detail of the record and is sent as typed, unlike the number a
    // prompt goes to.
    f.setNotes("  Deposit ");
    f.setPayerName(" Grace ");
    f.setPayerPhone("0772 000111");
    toMethods(f, "250.5");
    QString asked;
    connect(&f, &CustomOrderPaymentFlow::confirmRequested, &f, [&](PaymentChoice, const QString& exact) { asked = exact; });
    // This only asks: confirmRequested is emitted with the exact amount, and the record goes out
    // after confirmAnswered(true). The slot runs during the call, so asked is already filled on
    // the next line.
    f.handlePaymentMethodSelected();
    QCOMPARE(asked, QStringLiteral("KES 250.50"));
    f.confirmAnswered(true);
    QVERIFY(waitUntil([&] { return settled(f); }));
    QCOMPARE(f.step(), CustomOrderPaymentStep::success);
    const auto sent = w.backend.requestsTo("custom_order_payments/record");
    QCOMPARE(sent.size(), 1);
    // The dumped text is compared, and ordered_json keeps the order in which keys were added, so a
    // key that moves fails this as surely as a wrong value. The method id "3" from the list must
    // come out as the number 3.
    QCOMPARE(QString::fromStdString(sent[0].json.dump()),
             QStringLiteral(R"({"custom_order_id":41,"business_id":7,"amount":250.5,"payment_method_id":3,"currency_id":3,)"
                            R"("notes":"Deposit","payer_phone":"0772 000111","payer_name":"Grace"})"));
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    // The card road: the same order keys, no method id.
    QCOMPARE(QString::fromStdString(f.cardBody().dump()),
             QStringLiteral(R"({"custom_order_id":41,"business_id":7,"amount":250.5,"currency_id":3,"notes":"Deposit",)"
                            R"("payer_name":"Grace","payer_phone":"0772 000111"})"));
}

// Nothing is recorded without a real method: no id 0.
void TestCustomOrderPayments::noCashSlugRecordsNothing() {
    testsupport::OrdersWorld w;
    // The list answers properly but has no cash, so the flow gets as far as the confirmation and
    // only then finds that the slug has no id.
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods(false)));
    w.backend.on("POST", "custom_order_payments/record", recordedAnswer());
    CustomOrderPaymentFlow f(cake());
    f.bind(shop(), 7);
    toMethods(f, "1000");
    f.selectMethod(PaymentChoice::cash);
    f.handlePaymentMethodSelected();
    f.confirmAnswered(true);
    // The person has already confirmed, so the flow has to end here by itself, with a reason and
    // without a request to the record route.
    QVERIFY(waitUntil([&] { return settled(f); }));
    QCOMPARE(f.step(), CustomOrderPaymentStep::failed);
    QCOMPARE(*f.failureReason(), QStringLiteral("Payment method not available"));
    QVERIFY(w.backend.requestsTo("custom_order_payments/record").isEmpty());
    // A slug missing from the cache is asked for again.
    f.retry();
    f.handlePaymentMethodSelected();
    f.confirmAnswered(true);
    QVERIFY(waitUntil([&] { return settled(f); }));
    // One request for each attempt. The list held from the first attempt lacks cash, and trusting
    // it would leave the second attempt failing without a fresh look.
    QCOMPARE(w.backend.requestsTo("payment_methods/list").size(), 2);
}

// The wait for a mobile-money prompt, answered by the fake back end.
void TestCustomOrderPayments::poll_data() {
    QTest::addColumn<QStringList>("answers");  // status answers in turn; "404" a missing page; the last repeats
    QTest::addColumn<QString>("initiation");   // the record's answer body
    QTest::addColumn<QString>("ends");         // "success", "failed: <reason>"
    QTest::addColumn<int>("statusGets");
    QTest::addColumn<bool>("leaveWhileWaiting");
    // With an answer that stays "pending" the flow stops after 36 checks. The end counts as not
    // known rather than failed, because the payer may still approve the prompt.
    QTest::newRow("36 pending: time-out") << QStringList{"pending"} << R"({"payment_id":57})"
                                          << "failed: The outcome of this payment is not known yet: it may still go through. The custom order's payment stays pending. Press Try Again to check it again, or look in the payment history before taking another payment." << 36 << false;
    // The id may be a string and may lie under "data", and the status may be written with a
    // capital; all of that must lead to the same payment.
    QTest::newRow("Completed") << QStringList{"pending", "Completed"} << R"({"data":{"payment_id":"57"}})" << "success" << 2 << false;
    QTest::newRow("SUCCESS") << QStringList{"SUCCESS"} << R"({"payment_id":"57"})" << "success" << 1 << false;
    // A missing status page uses up a check but does not end the wait, so two of them and then a
    // success make three requests.
    QTest::newRow("a 404 counts") << QStringList{"404", "404", "successful"} << R"({"payment_id":57})" << "success" << 3 << false;
    QTest::newRow("failed with reason") << QStringList{"failed"} << R"({"payment_id":57})" << "failed: Insufficient funds" << 1 << false;
    // Accepted without naming a payment: it may have gone out, so it is
    // not confirmed, never said as failed.
    QTest::newRow("no payment id") << QStringList{"successful"} << R"({"message":"Prompt sent"})"
                                   << "failed: The outcome of this payment is not known yet: it may still go through. The custom order's payment stays pending. Press Try Again to check it again, or look in the payment history before taking another payment." << 0 << false;
    // The flow never ends in this row, so "left" is not compared with anything: the test takes its
    // own branch and returns before the result is looked at.
    QTest::newRow("left while waiting") << QStringList{"pending"} << R"({"payment_id":57})" << "left" << 1 << true;
}

// Runs a mobile-money payment from the amount to its end for each row. The status answers come
// from the row's list, and the number of status requests is checked as well as the step, because a
// check sent after the end would not change the step.
void TestCustomOrderPayments::poll() {
    QFETCH(QStringList, answers);
    QFETCH(QString, initiation);
    QFETCH(QString, ends);
    QFETCH(int, statusGets);
    QFETCH(bool, leaveWhileWaiting);
    testsupport::OrdersWorld w;
    FastClocks clocks;
    // Checks do not wait for the answer before: a period long beside the
    // loopback's answer keeps the count exact where an answer ends the wait.
    if (statusGets < 36) PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(100));
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    w.backend.on("POST", "custom_order_payments/record", CannedResponse::json(Json::parse(initiation.toStdString()), 201));
    int asked = 0;
    w.backend.on("GET", "payments/57/status", [&](const RecordedRequest&) {
        // The index stops at the last entry, so that one repeats: with "pending" and "Completed"
        // the first check gets the former and each later one the latter.
        const QString a = answers.value(std::min<int>(asked++, answers.size() - 1));
        if (a == "404") return CannedResponse::json({{"message", "Not found"}}, 404);
        Json body{{"status", a.toStdString()}};
        if (a == "failed") body["reason_for_failure"] = "Insufficient funds";
        return CannedResponse::json(body);
    });
    CustomOrderPaymentFlow f(cake());
    f.bind(shop(), 7);
    toMethods(f, "50000");
    f.selectMethod(PaymentChoice::mobileMoney);
    f.handlePaymentMethodSelected();
    // Mobile money needs a number first, so this method leads to the phone step instead of the
    // confirmation that cash asks for.
    QCOMPARE(f.step(), CustomOrderPaymentStep::enterPhone);
    f.initiateMobileMoney("0772123456", "256");
    const auto gets = [&] { return int(w.backend.requestsTo("payments/57/status").size()); };
    if (leaveWhileWaiting) {
        QVERIFY(waitUntil([&] { return gets() >= statusGets; }));
        // Leaving stops the checks but changes no step: the flow still says waitingForPayment,
        // since nothing has been learned about the payment.
        f.shutDown();
        QTest::qWait(60);  // what was sent before leaving arrives
        // Taken after the short wait, so that a check already on its way is counted. The period in
        // this row is 100 ms, so the 200 ms below give room for two more checks if the flow still
        // sent any.
        const int atLeaving = gets();
        QTest::qWait(200);  // forty periods: nothing more
        QCOMPARE(gets(), atLeaving);
        QCOMPARE(f.step(), CustomOrderPaymentStep::waitingForPayment);
        return;
    }
    QVERIFY(waitUntil([&] { return settled(f); }));
    // Step and reason are joined into one string, so a row can state its end in a single column,
    // as in "failed: Insufficient funds".
    QCOMPARE(f.step() == CustomOrderPaymentStep::success ? QStringLiteral("success") : "failed: " + f.failureReason().value_or(""), ends);
    // The flow can settle by its own clock before the back end has taken in the last check, so the
    // count is waited for rather than read at once.
    QVERIFY(waitUntil([&] { return gets() >= statusGets; }));
    if (statusGets >= 36) {
        QTest::qWait(60);
        QCOMPARE(gets(), statusGets);  // the limit of checks is exact
    } else {
        // Checks go out on the period, not after the answer before, so a
        // slow turn of the loop may let one more leave; after the end none.
        QTest::qWait(60);
        // Read after a pause and compared again three periods later: the exact number may be off
        // by a late check, but it must stop growing once the flow has ended.
        const int atEnd = gets();
        QTest::qWait(300);
        QCOMPARE(gets(), atEnd);
    }
    const auto record = w.backend.requestsTo("custom_order_payments/record");
    // However many checks were made, the prompt itself went out once.
    QCOMPARE(record.size(), 1);
    // The normalised number, not the details' payer phone.
    QCOMPARE(record[0].json["payer_phone"], Json("+256772123456"));
    QCOMPARE(record[0].json["payment_method_id"], Json(4));
}

// A prompt whose wait timed out may still be approved: "Try Again" looks
// at it first, and no second prompt goes out when it went through.
void TestCustomOrderPayments::retryAfterTimeOutFindsTheEarlierPayment() {
    testsupport::OrdersWorld w;
    FastClocks clocks;
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    w.backend.on("POST", "custom_order_payments/record", CannedResponse::json({{"payment_id", 57}}, 201));
    // The handler holds this by reference, so the test changes what the back end says between one
    // press and the next.
    QString status = "pending";
    w.backend.on("GET", "payments/57/status", [&](const RecordedRequest&) { return CannedResponse::json({{"status", status.toStdString()}}); });
    CustomOrderPaymentFlow f(cake());
    f.bind(shop(), 7);
    toMethods(f, "50000");
    f.selectMethod(PaymentChoice::mobileMoney);
    f.handlePaymentMethodSelected();
    f.initiateMobileMoney("772123456", "256");
    QVERIFY(waitUntil([&] { return settled(f); }));
    QCOMPARE(*f.failureReason(), QStringLiteral("The outcome of this payment is not known yet: it may still go through. The custom order's payment stays pending. Press Try Again to check it again, or look in the payment history before taking another payment."));
    QVERIFY(f.outcomeUnknown());
    status = "successful";
    // The wait below accepts a failed step too, so it relies on retry() leaving that step before
    // it returns; otherwise it would end at once on the old failure.
    f.retry();
    QVERIFY(waitUntil([&] { return settled(f); }));
    QCOMPARE(f.step(), CustomOrderPaymentStep::success);
    QCOMPARE(w.backend.requestsTo("custom_order_payments/record").size(), 1);
    // The 36 checks of the first wait and a single one for the look. One look was enough and no
    // second prompt was recorded.
    QCOMPARE(w.backend.requestsTo("payments/57/status").size(), 37);

    // Failed meanwhile: back to the methods, and a new prompt may start.
    CustomOrderPaymentFlow g(cake());
    // A second flow through the same time-out, this time with a payment that turns out to have
    // failed. The look then has a definite answer, so the flow goes on to the method choice
    // instead of showing a failure again.
    g.bind(shop(), 7);
    toMethods(g, "50000");
    g.selectMethod(PaymentChoice::mobileMoney);
    g.handlePaymentMethodSelected();
    status = "pending";
    g.initiateMobileMoney("772123456", "256");
    QVERIFY(waitUntil([&] { return settled(g); }));
    status = "failed";
    g.retry();
    QVERIFY(waitUntil([&] { return g.step() == CustomOrderPaymentStep::selectPaymentMethod; }));
}

// A money write whose answer is lost is sent again with its key; the back
// end answers the repeat with its first record. A second press while the
// first is under way sends nothing.
void TestCustomOrderPayments::moneySafety_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("loss");
    // Three roads and three mishaps make nine rows. "pressedTwice" loses nothing; it is the row
    // where the first attempt must succeed.
    for (const char* road : {"cash", "external", "check-in"})
        for (const char* loss : {"neverAnswer", "dropConnection", "pressedTwice"})
            QTest::newRow(QByteArray(road) + " " + loss) << QString(road) << QString(loss);
}

// Both flows are driven through one attempt(), which the test calls again after a lost answer as a
// person pressing "Try Again" would. What counts at the end is the back end's view: how many
// requests came, under which key, and how many records they made.
void TestCustomOrderPayments::moneySafety() {
    QFETCH(QString, road);
    QFETCH(QString, loss);
    testsupport::OrdersWorld w;
    FastClocks clocks;
    const bool checkIn = road == "check-in";
    const QString path = checkIn ? "gaming_sessions/create-with-instant-payment" : "custom_order_payments/record";
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    int calls = 0;
    w.backend.on("POST", path, [&](const RecordedRequest&) {
        CannedResponse r = CannedResponse::json(checkIn ? Json{{"gaming_session_id", 901}} : Json{{"message", "Payment recorded"}, {"data", {{"id", 901}}}}, 201);
        // Only the first request loses its answer. The second is answered in full, so a row needs
        // at most two attempts.
        if (++calls == 1) {
            r.neverAnswer = loss == "neverAnswer";
            r.dropConnection = loss == "dropConnection";
            // The lost send took its short wait when it left; the resend
            // gets the usual time.
            ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
        }
        return r;
    });
    QString shown;
    std::function<bool()> attempt;
    // Declared after the back end and the clocks, so the flows are destroyed before either. Only
    // one of the two is built in a row, and attempt holds them by reference.
    std::unique_ptr<CustomOrderPaymentFlow> order;
    std::unique_ptr<GamingSessionPaymentFlow> session;
    if (checkIn) {
        session = std::make_unique<GamingSessionPaymentFlow>(member());
        session->bind(shop({}, false), 7);
        connect(session.get(), &GamingSessionPaymentFlow::confirmRequested, session.get(), [&](PaymentChoice, const QString& s) { shown = s; });
        attempt = [&] {
            // Only a failed flow is retried, so the same function serves the first press and the
            // one after the loss.
            if (session->step() == GamingPaymentStep::failed) session->retry();
            session->selectMethod(PaymentChoice::cash);
            session->proceed();
            session->confirmAnswered(true);
            // The second press follows in the same turn of the event loop, before any answer can
            // arrive, so it meets a payment that is still under way.
            if (loss == "pressedTwice") {
                session->proceed();
                session->confirmAnswered(true);
            }
            // The result of the wait is not looked at: if the deadline passes, the step is neither
            // of the two and the line below gives false.
            waitUntil([&] { return session->step() == GamingPaymentStep::success || session->step() == GamingPaymentStep::failed; },
                      testsupport::kStateDeadlineMs);
            return session->step() == GamingPaymentStep::success;
        };
    } else {
        order = std::make_unique<CustomOrderPaymentFlow>(cake());
        order->bind(shop({}, false), 7);
        // The amount is given once, outside attempt(): it must outlast retry(), or the second
        // attempt would have nothing to pay.
        toMethods(*order, "50000");
        connect(order.get(), &CustomOrderPaymentFlow::confirmRequested, order.get(), [&](PaymentChoice, const QString& s) { shown = s; });
        attempt = [&] {
            if (order->step() == CustomOrderPaymentStep::failed) order->retry();
            order->selectMethod(road == "cash" ? PaymentChoice::cash : PaymentChoice::externalPayment);
            order->handlePaymentMethodSelected();
            order->confirmAnswered(true);
            if (loss == "pressedTwice") {
                order->handlePaymentMethodSelected();
                order->confirmAnswered(true);
            }
            waitUntil([&] { return settled(*order); }, testsupport::kStateDeadlineMs);
            return order->step() == CustomOrderPaymentStep::success;
        };
    }
    // Shortened last, just before the send that is meant to go unanswered. The handler puts the
    // usual time back on that first request, so the resend is not cut off after 400 ms.
    if (loss == "neverAnswer") ApiService::setRequestTimeout(std::chrono::milliseconds(400));
    const bool first = attempt();
    // With a lost answer the first attempt must not claim success; with a double press it must
    // succeed.
    QCOMPARE(first, loss == "pressedTwice");
    if (!first) QVERIFY(attempt());
    QCOMPARE(shown, checkIn ? QStringLiteral("UGX 50,000.00") : QStringLiteral("50,000.00"));  // the shop here names no currency
    const auto sent = w.backend.requestsTo(path);
    // A double press makes one request, a lost answer two.
    QCOMPARE(sent.size(), loss == "pressedTwice" ? 1 : 2);
    QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
    QCOMPARE(sent.last().header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    // The lost request had made its record already. The repeat carries the same key, so the back
    // end finds that record and the count stays at one.
    QCOMPARE(w.backend.recordsMade(path), 1);
    if (checkIn) QCOMPARE(*session->gamingSessionId(), int64_t(901));
}

// A payment counts as made only when its answer names it; an answer that
// did not come, a 5xx or a 2xx naming nothing may have made it all the
// same: "not confirmed", never "Payment Failed", and the key stays for the
// check again. A refusal is a failure with its message.
void TestCustomOrderPayments::madeOnlyWhenNamed_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");  // "lost": the connection drops
    QTest::addColumn<QString>("ends");       // "success", "unknown", "failed: <reason>"
    for (const char* road : {"custom order cash", "check-in cash"}) {
        const bool checkIn = QByteArray(road).startsWith("check-in");
        // The two routes name what they made in different places: the check-in's session id at the
        // top level, the custom order's payment id under "data".
        const QByteArray named = checkIn ? R"({"message":"Gaming session created","gaming_session_id":901})"
                                         : R"({"message":"Payment recorded","data":{"id":901}})";
        QTest::newRow(QByteArray(road) + ", 201 naming it") << QString(road) << 201 << named << "success";
        // A 201 alone proves nothing: without an id the flow cannot tell what was made, so this
        // ends like a lost answer.
        QTest::newRow(QByteArray(road) + ", 201 naming nothing") << QString(road) << 201 << QByteArray(R"({"message":"Recorded"})") << "unknown";
        QTest::newRow(QByteArray(road) + ", 204 empty") << QString(road) << 204 << QByteArray() << "unknown";
        QTest::newRow(QByteArray(road) + ", 503") << QString(road) << 503 << QByteArray(R"({"message":"Busy"})") << "unknown";
        // The 201 never reaches the flow, since the connection is dropped; the row differs from
        // the first one only in that.
        QTest::newRow(QByteArray(road) + ", lost") << QString(road) << 201 << QByteArray("lost") << "unknown";
        // A 422 is the back end's own refusal, so the flow shows its message and counts the
        // payment as not made.
        QTest::newRow(QByteArray(road) + ", 422") << QString(road) << 422 << QByteArray(R"({"message":"Till closed"})")
                                                << "failed: Till closed";
    }
}

// Sends one cash payment per row and sorts its end into made, refused or not known. The screen
// step has only success and failed, so outcomeUnknown() and the key are read as well to tell the
// last two apart.
void TestCustomOrderPayments::madeOnlyWhenNamed() {
    QFETCH(QString, road);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, ends);
    testsupport::OrdersWorld w;
    FastClocks clocks;
    const bool checkIn = road.startsWith("check-in");
    const QString path = checkIn ? "gaming_sessions/create-with-instant-payment" : "custom_order_payments/record";
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    w.backend.on("POST", path, [&](const RecordedRequest&) {
        // Sent raw, so that the empty body of the 204 arrives as it is. For the lost row the body
        // does not matter, because the connection drops.
        CannedResponse r = CannedResponse::raw(answer == "lost" ? QByteArray("{}") : answer, status, "application/json");
        r.dropConnection = answer == "lost";
        return r;
    });
    bool unknown = false;
    QString reason, outcome;
    std::unique_ptr<CustomOrderPaymentFlow> order;
    std::unique_ptr<GamingSessionPaymentFlow> session;
    QString key;
    if (checkIn) {
        session = std::make_unique<GamingSessionPaymentFlow>(member());
        session->bind(shop({}, false), 7);
        session->selectMethod(PaymentChoice::cash);
        session->proceed();
        session->confirmAnswered(true);
        QVERIFY(waitUntil([&] { return session->step() == GamingPaymentStep::success || session->step() == GamingPaymentStep::failed; }));
        outcome = session->step() == GamingPaymentStep::success ? "success" : "failed";
        unknown = session->outcomeUnknown();
        reason = session->failureReason().value_or(QString());
        key = session->actionKey();
        if (outcome == "success") QCOMPARE(*session->gamingSessionId(), int64_t(901));
    } else {
        order = std::make_unique<CustomOrderPaymentFlow>(cake());
        order->bind(shop({}, false), 7);
        toMethods(*order, "50000");
        order->selectMethod(PaymentChoice::cash);
        order->handlePaymentMethodSelected();
        order->confirmAnswered(true);
        QVERIFY(waitUntil([&] { return settled(*order); }));
        outcome = order->step() == CustomOrderPaymentStep::success ? "success" : "failed";
        unknown = order->outcomeUnknown();
        reason = order->failureReason().value_or(QString());
        key = order->actionKey();
        // hasPaid() must follow the named payment only: an unknown outcome does not count as paid.
        QCOMPARE(order->hasPaid(), outcome == "success");
    }
    if (ends == "unknown") {
        QCOMPARE(outcome, QStringLiteral("failed"));
        QVERIFY(unknown);
        QVERIFY2(reason.contains("not known yet: it may still go through"), qPrintable(reason));
        QVERIFY2(reason.contains("payment history"), qPrintable(reason));
        // Kept for the check again: the same payment resends under it.
        QCOMPARE(key, QString::fromLatin1(w.backend.requestsTo(path).first().header("Idempotency-Key")));
        return;
    }
    QVERIFY(!unknown);
    // A refusal is compared with its reason, so the back end's own words must reach the person.
    QCOMPARE(outcome == "success" ? outcome : "failed: " + reason, ends);
    QVERIFY(key.isEmpty());  // a definite answer ends the key
}

// Against a back end that honours keys: the first action made but its answer
// lost, another one (another amount; the check-in's switch from cash to
// mobile money) is asked of the person first. Declined, nothing goes out;
// accepted, it goes under a new key and makes its own record, so the back
// end never answers it with the lost one's.
void TestCustomOrderPayments::anotherActionAsksFirst_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("custom order, another amount") << "custom order";
    QTest::newRow("check-in, cash then mobile money") << "check-in";
}

// The first payment is made and its answer lost, then a different one is tried twice: once with
// "no" and once with "yes" to the question about the earlier one. Requests and records are counted
// after each.
void TestCustomOrderPayments::anotherActionAsksFirst() {
    QFETCH(QString, road);
    testsupport::OrdersWorld w;
    FastClocks clocks;
    const bool checkIn = road == "check-in";
    const QString first = checkIn ? "gaming_sessions/create-with-instant-payment" : "custom_order_payments/record";
    // The check-in's mobile money has a route of its own, while the custom order's second payment
    // goes to the same route as the first with another amount. The counts below allow for both
    // cases.
    const QString second = checkIn ? "gaming_sessions/initiate-payment" : first;
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    int calls = 0;
    auto answer = [&](const RecordedRequest&) {
        CannedResponse r = CannedResponse::json(checkIn ? Json{{"gaming_session_id", 901}} : Json{{"message", "Payment recorded"}, {"data", {{"id", 901}}}}, 201);
        r.dropConnection = ++calls == 1;  // made, but its answer never comes back
        return r;
    };
    w.backend.on("POST", first, answer);
    if (checkIn) {
        // The prompt is named as payment 77 and its status is "successful" from the first check,
        // so the accepted second payment can run to its end.
        w.backend.on("POST", second, [&](const RecordedRequest&) { return CannedResponse::json({{"payment_id", 77}}, 201); });
        w.backend.on("GET", "payments/77/status", CannedResponse::json({{"status", "successful"}}));
    }
    QStringList asked;
    std::function<void()> firstTry, secondTry;
    std::function<bool()> done;
    std::unique_ptr<CustomOrderPaymentFlow> order;
    std::unique_ptr<GamingSessionPaymentFlow> session;
    if (checkIn) {
        session = std::make_unique<GamingSessionPaymentFlow>(member());
        session->bind(shop({}, false), 7);
        connect(session.get(), &GamingSessionPaymentFlow::earlierPaymentUnconfirmed, session.get(),
                [&](const QString& toSend) { asked << toSend; });
        firstTry = [&] {
            session->selectMethod(PaymentChoice::cash);
            session->proceed();
            session->confirmAnswered(true);
        };
        // Run twice, from different steps: after the loss the flow stands at failed and needs
        // retry(), after a declined question it need not. Hence the check in front.
        secondTry = [&] {
            if (session->step() == GamingPaymentStep::failed) session->retry();
            session->selectMethod(PaymentChoice::mobileMoney);
            session->setPhoneText("0772123456");
            session->proceed();
        };
        done = [&] { return session->step() == GamingPaymentStep::success || session->step() == GamingPaymentStep::failed; };
    } else {
        order = std::make_unique<CustomOrderPaymentFlow>(cake());
        order->bind(shop({}, false), 7);
        connect(order.get(), &CustomOrderPaymentFlow::earlierPaymentUnconfirmed, order.get(),
                [&](const QString& toSend) { asked << toSend; });
        firstTry = [&] {
            toMethods(*order, "30000");
            order->selectMethod(PaymentChoice::cash);
            order->handlePaymentMethodSelected();
            order->confirmAnswered(true);
        };
        secondTry = [&] {
            if (order->step() == CustomOrderPaymentStep::failed) order->retry();
            // Another amount is what makes this another payment. With 30000 again it would be a
            // resend of the first and nothing would be asked.
            order->backToDetails();
            toMethods(*order, "25000");
            order->selectMethod(PaymentChoice::cash);
            order->handlePaymentMethodSelected();
            order->confirmAnswered(true);
        };
        done = [&] { return settled(*order); };
    }
    firstTry();
    QVERIFY(waitUntil(done, testsupport::kStateDeadlineMs));
    // The record exists although the flow could not know it; the rest of the test depends on this.
    QCOMPARE(w.backend.recordsMade(first), 1);

    // Declined: nothing is sent, the earlier action stays under way.
    secondTry();
    QVERIFY(waitUntil([&] { return asked.size() == 1; }));
    // The question names the payment about to be sent, 25,000, not the earlier 30,000.
    QCOMPARE(asked.first(), checkIn ? QStringLiteral("UGX 50,000.00") : QStringLiteral("25,000.00"));
    if (checkIn) session->earlierPaymentAnswered(false);
    else order->earlierPaymentAnswered(false);
    // A short wait, so that a request sent in spite of the "no" would have arrived before the
    // count.
    QTest::qWait(30);
    QCOMPARE(w.backend.requestsTo(first).size() + (checkIn ? w.backend.requestsTo(second).size() : 0), qsizetype(1));

    // Accepted: a new key, a record of its own.
    secondTry();
    QVERIFY(waitUntil([&] { return asked.size() == 2; }));
    if (checkIn) session->earlierPaymentAnswered(true);
    else order->earlierPaymentAnswered(true);
    // The request is waited for first, because done() alone would also be content with a failed
    // step left from before.
    QVERIFY(waitUntil([&] { return w.backend.requestsTo(second).size() == (checkIn ? 1 : 2); }));
    QVERIFY(waitUntil(done, testsupport::kStateDeadlineMs));
    const QByteArray lostKey = w.backend.requestsTo(first).first().header("Idempotency-Key");
    const RecordedRequest now = w.backend.requestsTo(second).last();
    QVERIFY(!lostKey.isEmpty() && !now.header("Idempotency-Key").isEmpty());
    // Under the old key the back end would answer with the record of the first payment, and the
    // new one would seem made without being so.
    QVERIFY(now.header("Idempotency-Key") != lostKey);
    QVERIFY(!now.replayed);
    if (checkIn) {
        QCOMPARE(session->step(), GamingPaymentStep::success);
        // The prompt's route has one record of its own; the lost cash payment is counted under the
        // other route. On the custom order's road both lie on one route, which is why two are
        // expected there.
        QCOMPARE(w.backend.recordsMade(second), 1);
    } else {
        QCOMPARE(order->step(), CustomOrderPaymentStep::success);
        QCOMPARE(now.json["amount"].get<double>(), 25000.0);
        QCOMPARE(w.backend.recordsMade(first), 2);
    }
}

// A cash payment made but its answer lost: not confirmed, then Cancel (the
// flow closed and gone). A new flow for the same order or check-in resends
// the same payment under its key (one record); another method asks first:
// "no" sends nothing, "yes" exactly one more record.
void TestCustomOrderPayments::reopenedAfterLostAnswer_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("then");  // "same", "another, no", "another, yes"
    // Two roads with three continuations, six rows in all. "same" is the resend; the other two
    // differ only in the answer to the question.
    for (const char* road : {"custom order", "check-in"})
        for (const char* then : {"same", "another, no", "another, yes"})
            QTest::newRow(QByteArray(road) + ", " + then) << QString(road) << QString(then);
}

// Shows that the memory of an unconfirmed payment does not live in the flow: the first flow is
// destroyed, and a new one for the same order or member must still know of it.
void TestCustomOrderPayments::reopenedAfterLostAnswer() {
    QFETCH(QString, road);
    QFETCH(QString, then);
    testsupport::OrdersWorld w;
    FastClocks clocks;
    const bool checkIn = road == "check-in";
    const QString cash = checkIn ? "gaming_sessions/create-with-instant-payment" : "custom_order_payments/record";
    const QString mobile = checkIn ? "gaming_sessions/initiate-payment" : cash;
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    int calls = 0;
    w.backend.on("POST", cash, [&](const RecordedRequest& r) {
        // The custom order sends cash and mobile money to one route, so the handler tells them
        // apart by the method id, 4 being mobile money in methods(). Only a prompt is answered
        // with a payment to follow.
        const bool prompt = !checkIn && r.json.value("payment_method_id", 0) == 4;
        CannedResponse a = CannedResponse::json(checkIn  ? Json{{"gaming_session_id", 901}}
                                                : prompt ? Json{{"message", "Payment prompt sent"}, {"payment_id", 77}}
                                                         : Json{{"message", "Payment recorded"}, {"data", {{"id", 901}}}},
                                                201);
        a.dropConnection = ++calls == 1;  // made, but its answer never comes back
        return a;
    });
    if (checkIn)
        w.backend.on("POST", mobile, [&](const RecordedRequest&) { return CannedResponse::json({{"payment_id", 77}}, 201); });
    w.backend.on("GET", "payments/77/status", CannedResponse::json({{"status", "successful"}}));
    // For the custom order both names stand for one route, so the second is added for the check-in
    // only; otherwise each record would count twice.
    const auto records = [&] { return w.backend.recordsMade(cash) + (checkIn ? w.backend.recordsMade(mobile) : 0); };
    const auto sends = [&] { return w.backend.requestsTo(cash).size() + (checkIn ? w.backend.requestsTo(mobile).size() : 0); };

    QStringList asked;
    std::unique_ptr<CustomOrderPaymentFlow> order;
    std::unique_ptr<GamingSessionPaymentFlow> session;
    // Builds a fresh flow with the same order or member each time. The custom order gets the same
    // 30000 again, so only the method can make the later payment a different one.
    auto open = [&] {
        if (checkIn) {
            session = std::make_unique<GamingSessionPaymentFlow>(member());
            session->bind(shop({}, false), 7);
            connect(session.get(), &GamingSessionPaymentFlow::earlierPaymentUnconfirmed, session.get(),
                    [&](const QString& toSend) { asked << toSend; });
        } else {
            order = std::make_unique<CustomOrderPaymentFlow>(cake());
            order->bind(shop({}, false), 7);
            connect(order.get(), &CustomOrderPaymentFlow::earlierPaymentUnconfirmed, order.get(),
                    [&](const QString& toSend) { asked << toSend; });
            toMethods(*order, "30000");
        }
    };
    // All three payment steps in one turn, as the flow allows; the result comes later and is
    // waited for with ended().
    auto payCash = [&] {
        if (checkIn) {
            session->selectMethod(PaymentChoice::cash);
            session->proceed();
            session->confirmAnswered(true);
        } else {
            order->selectMethod(PaymentChoice::cash);
            order->handlePaymentMethodSelected();
            order->confirmAnswered(true);
        }
    };
    auto payMobile = [&] {
        if (checkIn) {
            session->selectMethod(PaymentChoice::mobileMoney);
            session->setPhoneText("0772123456");
            session->proceed();
        } else {
            order->selectMethod(PaymentChoice::mobileMoney);
            order->handlePaymentMethodSelected();
            order->initiateMobileMoney("0772123456", "256");
        }
    };
    auto ended = [&] {
        if (checkIn) return session->step() == GamingPaymentStep::success || session->step() == GamingPaymentStep::failed;
        return settled(*order);
    };
    auto succeeded = [&] {
        return checkIn ? session->step() == GamingPaymentStep::success : order->step() == CustomOrderPaymentStep::success;
    };

    open();
    payCash();
    QVERIFY(waitUntil(ended, testsupport::kStateDeadlineMs));
    // The first flow must itself end as not known. A plain failure would leave nothing for the
    // second flow to find.
    QVERIFY(checkIn ? session->outcomeUnknown() : order->outcomeUnknown());
    QCOMPARE(records(), 1);
    // Cancel: the flow closes and is gone.
    if (checkIn) session.reset();
    else order.reset();

    open();
    // The same payment again needs no question. It goes out under the first key, the back end
    // marks it as a replay, and one record remains after two requests.
    if (then == "same") {
        payCash();
        QVERIFY(waitUntil(ended, testsupport::kStateDeadlineMs));
        QVERIFY(succeeded());
        QVERIFY(asked.isEmpty());
        const auto sent = w.backend.requestsTo(cash);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QVERIFY(sent[1].replayed);
        QCOMPARE(records(), 1);
        return;
    }
    payMobile();
    QVERIFY(waitUntil([&] { return asked.size() == 1; }));
    // The amount is unchanged here; the question comes because the method differs.
    QCOMPARE(asked.first(), checkIn ? QStringLiteral("UGX 50,000.00") : QStringLiteral("30,000.00"));
    const bool yes = then == "another, yes";
    if (checkIn) session->earlierPaymentAnswered(yes);
    else order->earlierPaymentAnswered(yes);
    // After "no" the mobile payment must not go out at all: the single request is still the first
    // one.
    if (!yes) {
        QTest::qWait(50);
        QCOMPARE(sends(), qsizetype(1));
        QCOMPARE(records(), 1);
        return;
    }
    // The second request is awaited before the end, so the step is judged only once the new
    // payment has really left.
    QVERIFY(waitUntil([&] { return sends() == 2; }));
    QVERIFY(waitUntil(ended, testsupport::kStateDeadlineMs));
    QVERIFY(succeeded());
    const RecordedRequest now = w.backend.requestsTo(mobile).last();
    QVERIFY(now.header("Idempotency-Key") != w.backend.requestsTo(cash).first().header("Idempotency-Key"));
    QVERIFY(!now.replayed);
    // The lost cash payment and the accepted mobile one. After "yes" both stand, and no third was
    // made by a resend of the first.
    QCOMPARE(records(), 2);
}

// A payment whose answer was lost, looked at again with the screen's
// "Check again": the back end answers the resend in its own shape, and the
// screen says what it found. The custom order's success names the amount
// that was paid, not the one typed since; a refusal shows its reason and
// ends the record; a prompt named is read once by its status.
void TestCustomOrderPayments::checkAgainOnTheScreen_data() {
    QTest::addColumn<QString>("road");  // "custom order", "check-in cash", "check-in mobile money"
    QTest::addColumn<int>("status");     // of the resent write's answer
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("paymentStatus");  // of the prompt it names, when it names one
    QTest::addColumn<QString>("shown");          // "success: <amount>", "failed: <reason>", "still open"
    // The answer names 30000 although the screen will hold 35000 by then, so this row tells which
    // of the two the success shows.
    QTest::newRow("custom order in cash, made") << "custom order" << 201
        << QByteArray(R"({"message":"Payment recorded","data":{"id":901,"amount":30000,"status":"successful"}})") << ""
        << "success: 30,000";
    QTest::newRow("check-in in cash, made") << "check-in cash" << 201
        << QByteArray(R"({"message":"Gaming session created","gaming_session_id":713})") << "" << "success: 713";
    // The back end refuses with a 403, so no record is ever made on this row and the payment's
    // status is never asked for.
    QTest::newRow("check-in refused") << "check-in mobile money" << 403
        << QByteArray(R"({"message":"Annual subscription must be paid before checking in","error_code":"ANNUAL_SUB_REQUIRED",)"
                      R"("details":{"member_name":"Peter Okello","annual_fee":150000,"business_user_id":81}})")
        << "" << "failed: Annual subscription must be paid before checking in";
    // The prompt's answer names no session. The 713 comes from the status answer of payment 77, so
    // the success depends on that one look.
    QTest::newRow("check-in by mobile money, paid") << "check-in mobile money" << 201
        << QByteArray(R"({"message":"Payment prompt sent","payment_id":77})") << "successful" << "success: 713";
    // The resend is accepted but the payment itself was declined: the reason must come from the
    // status answer, not from the 201.
    QTest::newRow("check-in by mobile money, declined") << "check-in mobile money" << 201
        << QByteArray(R"({"message":"Payment prompt sent","payment_id":77})") << "failed" << "failed: The payer declined";
    QTest::newRow("check-in by mobile money, waiting") << "check-in mobile money" << 201
        << QByteArray(R"({"message":"Payment prompt sent","payment_id":77})") << "pending" << "still open";
}

// Brings a payment to "not known" on the real page, presses the notice's button and compares what
// the screen then says. The check-in flow stays at its failed step meanwhile, while the custom
// order has gone back to its details.
void TestCustomOrderPayments::checkAgainOnTheScreen() {
    QFETCH(QString, road);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, paymentStatus);
    QFETCH(QString, shown);
    testsupport::OrdersWorld w;
    const bool custom = road == "custom order";
    const bool mobile = road == "check-in mobile money";
    const QString route = custom ? "custom_order_payments/record"
                          : mobile ? "gaming_sessions/initiate-payment" : "gaming_sessions/create-with-instant-payment";
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    int calls = 0;
    w.backend.on("POST", route, [&](const RecordedRequest&) {
        CannedResponse a = CannedResponse::raw(answer, status, "application/json");
        a.dropConnection = ++calls == 1;  // handled, but its answer never comes back
        return a;
    });
    w.backend.on("GET", "payments/77/status", [&](const RecordedRequest&) {
        Json body{{"status", paymentStatus.toStdString()}};
        // Each status brings only its own extra field, as the flow needs it: the session for a
        // success, the reason for a failure, nothing while pending.
        if (paymentStatus == "successful") body["gaming_session_id"] = 713;
        if (paymentStatus == "failed") body["reason_for_failure"] = "The payer declined";
        return CannedResponse::json(body);
    });
    Counter c(w);
    PaymentStepsPage* page = nullptr;
    // The shown one: a step replaced is deleted later.
    QLabel* (*reason)(QWidget*) = [](QWidget* in) -> QLabel* {
        for (QLabel* l : in->findChildren<QLabel*>("failureReason"))
            if (l->isVisible()) return l;
        return nullptr;
    };
    CustomOrderPaymentFlow* order = nullptr;
    GamingSessionPaymentFlow* session = nullptr;
    if (custom) {
        auto p = c.open();
        page = p;
        order = p->flow();
        QTest::keyClicks(p->amountField(), "30000");
        button(p, "choosePaymentMethod")->click();
        button(p, "method_cash")->click();
        // The answer is set before the click, since the cash question takes it when it opens.
        DialogService::setNextAnswer(true);
        button(p, "mainPaymentButton")->click();
        QVERIFY(waitUntil([&] { return settled(*order); }));
        QVERIFY(order->outcomeUnknown());
        // The person goes back and types another amount before looking again.
        button(p, "tryAgain")->click();
        order->backToDetails();
        p->amountField()->clear();
        QTest::keyClicks(p->amountField(), "35000");
    } else {
        auto p = c.push(new GamingSessionPaymentFlowPage(member()));
        page = p;
        session = p->flow();
        session->selectMethod(mobile ? PaymentChoice::mobileMoney : PaymentChoice::cash);
        // Only cash asks for a confirmation. An answer set for mobile money would lie unused and
        // could answer a later question.
        if (!mobile) DialogService::setNextAnswer(true);
        session->proceed();
        QVERIFY(waitUntil([&] { return session->step() == GamingPaymentStep::failed; }));
        QVERIFY(session->outcomeUnknown());
    }
    auto notice = page->findChild<UnsettledPaymentNotice*>();
    QVERIFY(notice);
    QVERIFY(waitUntil([&] { return notice->showing(); }));
    // The connection dropped after the request was handled: with a 201 the record is there before
    // anyone looks again, with the 403 there is none.
    QCOMPARE(w.backend.recordsMade(route), status == 201 ? 1 : 0);

    notice->checkButton()->click();
    const auto gets = [&] { return int(w.backend.requestsTo("payments/77/status").size()); };
    if (shown == "still open") {
        // The button being enabled again marks the end of the look. Exactly one status request
        // shows that it does not start a new wait.
        QVERIFY(waitUntil([&] { return gets() == 1 && notice->checkButton()->isEnabled(); }));
        QVERIFY(notice->showing());  // the prompt waits for the payer: the record stays, with its payment
        // The resend named payment 77, and the stored entry has taken that id over, so a later
        // look can follow the payment itself.
        QCOMPARE(UnsettledPayments::instance().find(session->subject())->paymentId.value_or(0), int64_t(77));
        QCOMPARE(session->step(), GamingPaymentStep::failed);
        QVERIFY(session->outcomeUnknown());
        return;
    }
    const auto done = [&] {
        // The check-in is at failed already, so the step alone would end this wait too early. What
        // changes on a refusal is that the outcome is no longer unknown.
        return custom ? order->step() == CustomOrderPaymentStep::success || (order->step() == CustomOrderPaymentStep::failed && !order->outcomeUnknown())
                      : session->step() == GamingPaymentStep::success || (session->step() == GamingPaymentStep::failed && !session->outcomeUnknown());
    };
    QVERIFY(waitUntil(done));
    QVERIFY(waitUntil([&] { return !notice->showing(); }));  // the record ended
    // The lost request and one resend, both under one key: looking again is itself the same write
    // sent once more.
    QCOMPARE(w.backend.requestsTo(route).size(), 2);
    QCOMPARE(w.backend.requestsTo(route).last().header("Idempotency-Key"), w.backend.requestsTo(route).first().header("Idempotency-Key"));
    // Only a prompt that was accepted names a payment with a status to read; cash and the refusal
    // need no such request.
    QCOMPARE(gets(), mobile && status == 201 ? 1 : 0);
    QCOMPARE(w.backend.recordsMade(route), status == 201 ? 1 : 0);
    if (shown.startsWith("failed: ")) {
        QVERIFY(waitUntil([&] { return reason(page) != nullptr; }));
        // Cuts off "failed: ", eight characters, to leave the bare reason.
        QCOMPARE(reason(page)->text(), shown.mid(8));
        return;
    }
    if (custom) {
        QVERIFY(waitUntil([&] { return labelWith(page, "Payment Successful!") != nullptr; }));
        QStringList texts;
        for (QLabel* l : page->findChildren<QLabel*>())
            if (l->isVisible()) texts << l->text();
        // Cuts off "success: ", nine characters. On a mismatch all visible labels are printed,
        // which shows what the screen said instead.
        QVERIFY2(labelWith(page, shown.mid(9)), qPrintable(texts.join(" | ")));
        QVERIFY(!labelWith(page, "35,000"));
    } else {
        QCOMPARE(session->gamingSessionId().value_or(0), int64_t(shown.mid(9).toLongLong()));
    }
}

// A card charge made but its answer lost, the card page then left: the
// payment's one key outlives it. The same card again resends under that key
// (one charge); cash or mobile money first asks "Earlier payment not
// confirmed": declined, nothing goes out; accepted, a new key and a record
// of its own.
void TestCustomOrderPayments::lostCardChargeThenAnother_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("then");
    // The custom order's rows leave out mobile money; the check-in runs all three continuations.
    QTest::newRow("custom order, the same card") << "custom order" << "card";
    QTest::newRow("custom order, cash") << "custom order" << "cash";
    QTest::newRow("check-in, the same card") << "check-in" << "card";
    QTest::newRow("check-in, cash") << "check-in" << "cash";
    QTest::newRow("check-in, mobile money") << "check-in" << "mobile money";
}

// The charge is made on the bank card page, which has a flow of its own, while the payment's key
// must be known to the order's or check-in's flow behind it. The test therefore pays by card first
// and then drives the flow behind with another choice.
void TestCustomOrderPayments::lostCardChargeThenAnother() {
    QFETCH(QString, road);
    QFETCH(QString, then);
    testsupport::OrdersWorld w;
    FastClocks clocks;
    BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds(5));
    // The card settings are held in one shared instance, so they are reset before the test and
    // again after it, when the guard also puts the delay back to 1000 ms.
    BankCardConfigService::instance().reset();
    auto restore = qScopeGuard([] {
        BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds(1000));
        BankCardConfigService::instance().reset();
    });
    registerBankCardPages();
    const bool checkIn = road == "check-in";
    const QString cardPath = checkIn ? "gaming_sessions/initiate-payment" : "custom_order_payments/record";
    // Only the check-in's cash has a route of its own; in the other rows the later payment shares
    // the card's route, and the sums below must not count that route twice.
    const QString otherPath = checkIn && then == "cash" ? "gaming_sessions/create-with-instant-payment" : cardPath;
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    // As the sample back end answers: a card charge or a prompt names the
    // payment to follow, cash its record (the check-in its session).
    int calls = 0;
    auto answer = [&](const RecordedRequest& r) {
        // Payment ids follow the number of the call: the first is 61, the next 62. The status
        // routes registered below cover 61 to 63.
        ++calls;
        CannedResponse a = CannedResponse::json({{"message", "Payment prompt sent"}, {"payment_id", 60 + calls}, {"status", "pending"}}, 201);
        // A request without a saved card that is not a check-in prompt is taken as cash, so it
        // gets a record or a session and no payment to follow.
        if (!r.json.contains("saved_card_id") && r.apiPath != QLatin1String("gaming_sessions/initiate-payment"))
            a = checkIn ? CannedResponse::json({{"message", "Gaming session created"}, {"gaming_session_id", 901}}, 201)
                        : CannedResponse::json({{"message", "Payment recorded"}, {"data", {{"id", 900 + calls}, {"amount", 50000}}}}, 201);
        a.dropConnection = calls == 1;  // the card charge made, its answer lost
        return a;
    };
    w.backend.on("POST", cardPath, answer);
    if (otherPath != cardPath) w.backend.on("POST", otherPath, answer);
    for (int id : {61, 62, 63}) w.backend.on("GET", QStringLiteral("payments/%1/status").arg(id), CannedResponse::json({{"status", "successful"}}));
    w.backend.on("GET", "bank-cards", CannedResponse::json({{"data", Json::array({{{"id", 32}, {"card_brand", "Mastercard"},
        {"card_last_four", "4444"}, {"card_exp_month", "11"}, {"card_exp_year", "2027"}, {"is_default", true}}})}}));
    w.backend.on("GET", "bank-cards/config", CannedResponse::json({{"encryption_key", "k"}, {"commission_percentage", 3}}));

    // The shop has cards switched on and keeps its currency, unlike the default shop of Counter.
    Counter c(w, shop({{"is_bank_enabled", true}}));
    CustomOrderPaymentFlow* order = nullptr;
    GamingSessionPaymentFlow* session = nullptr;
    if (checkIn) session = c.push(new GamingSessionPaymentFlowPage(member()))->flow();
    else order = c.open()->flow();
    // Usable from whichever step the flow stands at: a failed one is retried first, and the amount
    // is typed only when the details are open, so a kept amount is not entered again.
    const auto choose = [&](PaymentChoice m) {
        if (checkIn) {
            if (session->step() == GamingPaymentStep::failed) session->retry();
            session->selectMethod(m);
            if (m == PaymentChoice::mobileMoney) session->setPhoneText("0772123456");
            session->proceed();
        } else {
            if (order->step() == CustomOrderPaymentStep::failed) order->retry();
            if (order->step() == CustomOrderPaymentStep::enterDetails) toMethods(*order, "50000");
            order->selectMethod(m);
            order->handlePaymentMethodSelected();
        }
    };
    const auto failed = [&] {
        return checkIn ? session->step() == GamingPaymentStep::failed : order->step() == CustomOrderPaymentStep::failed;
    };
    const auto succeeded = [&] {
        return checkIn ? session->step() == GamingPaymentStep::success : order->step() == CustomOrderPaymentStep::success;
    };
    // A card page that was left may not have been deleted yet, so a search of the window can find
    // old flows beside the new one. The list of those already used tells them apart.
    QList<BankCardPaymentFlow*> seen;
    const auto payByCard = [&] {
        choose(PaymentChoice::bankCard);
        BankCardPaymentFlow* card = nullptr;
        for (auto* f : c.root.findChildren<BankCardPaymentFlow*>())
            if (!seen.contains(f)) card = f;
        if (!card) return false;
        seen << card;
        // The saved card and the settings are still being fetched when the page opens; the button
        // is pressed only once loading has ended.
        if (!waitUntil([&] { return !card->machine()->isLoading(); })) return false;
        card->payButton()->click();
        return true;
    };
    // Other questions, such as the one about cash received, are asked in this test too, so only
    // those with this title are counted.
    const auto earlierAsked = [] {
        int n = 0;
        for (const auto& q : DialogService::asked()) n += q.title == QLatin1String("Earlier payment not confirmed");
        return n;
    };

    QVERIFY(payByCard());
    // The lost charge closes the card page as a failure; its key stays.
    QVERIFY(waitUntil(failed, testsupport::kStateDeadlineMs));
    QCOMPARE(w.backend.recordsMade(cardPath), 1);
    // Cleared here so that earlierAsked() counts only what the second payment brings up.
    DialogService::clearAsked();

    if (then == "card") {
        QVERIFY(payByCard());
    } else {
        const PaymentChoice m = then == "cash" ? PaymentChoice::cash : PaymentChoice::mobileMoney;
        // Answers are used in the order they are set, so the one for the cash question must come
        // before the "no" about the earlier payment. Mobile money has no such first question and
        // needs only the "no".
        if (m == PaymentChoice::cash) DialogService::setNextAnswer(true);  // the cash is received
        DialogService::setNextAnswer(false);
        choose(m);
        // Both conditions are needed: the question has been asked, and no scripted answer is left
        // over to slip into the next round.
        QVERIFY(waitUntil([&] { return earlierAsked() == 1 && DialogService::pendingAnswers() == 0; }));
        QCoreApplication::processEvents();  // the answer reaches the flow from the event loop
        QCOMPARE(w.backend.requestsTo(cardPath).size() + (otherPath != cardPath ? w.backend.requestsTo(otherPath).size() : 0),
                 qsizetype(1));  // declined: nothing went out
        if (m == PaymentChoice::cash) DialogService::setNextAnswer(true);
        DialogService::setNextAnswer(true);
        choose(m);
    }
    QVERIFY(waitUntil(succeeded, testsupport::kStateDeadlineMs));
    // The same card is a resend and asks nothing. Any other method asks once for the "no" and once
    // more for the "yes", as the earlier payment is still open after a refusal.
    QCOMPARE(earlierAsked(), then == "card" ? 0 : 2);
    const QByteArray lostKey = w.backend.requestsTo(cardPath).first().header("Idempotency-Key");
    const RecordedRequest now = w.backend.requestsTo(otherPath).last();
    QVERIFY(!lostKey.isEmpty());
    // Same card, same key, and the back end replays its first charge. Another method needs another
    // key and must not be a replay.
    QCOMPARE(now.header("Idempotency-Key") == lostKey, then == "card");
    QCOMPARE(now.replayed, then == "card");
    // One charge after the resend, two records after an accepted other payment.
    QCOMPARE(w.backend.recordsMade(cardPath) + (otherPath != cardPath ? w.backend.recordsMade(otherPath) : 0),
             then == "card" ? 1 : 2);
}

// A serving till answers the method list from its own tables; the record
// itself always goes to the cloud.
void TestCustomOrderPayments::methodListFromTheServingTill() {
    // Uses the offline fixture, since the till's own tables are needed here beside the fake back
    // end.
    offlinetest::Fixture fx;
    QVERIFY(fx.ok);
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    // The till's cash has id 13 and the back end's has 3, so the id in the recorded body tells
    // which list was used.
    QVERIFY(fx.db().insertPaymentMethodsBatch({Json{{"id", "13"}, {"name", "Cash"}, {"slug", "cash"}, {"is_active", true}}}).ok());
    // The destructor ends the serving even when a check returns early. Declared after the fixture,
    // it runs while the fixture is still there.
    struct Serving {
        Serving() { testsupport::serveLocally(7, true); }
        ~Serving() { testsupport::serveLocally(7, false); }
    } serving;
    // The list is offered by the back end as well, so a flow that asked the wrong side would be
    // answered normally and be caught by the count below.
    fx.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    fx.backend.on("POST", "custom_order_payments/record", recordedAnswer(200));
    CustomOrderPaymentFlow f(cake());
    f.bind(shop(), 7);
    toMethods(f, "1000");
    f.selectMethod(PaymentChoice::cash);
    f.handlePaymentMethodSelected();
    f.confirmAnswered(true);
    QVERIFY(waitUntil([&] { return settled(f); }));
    QCOMPARE(f.step(), CustomOrderPaymentStep::success);
    QVERIFY(fx.backend.requestsTo("payment_methods/list").isEmpty());
    const auto sent = fx.backend.requestsTo("custom_order_payments/record");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].json["payment_method_id"], Json(13));
}

// Every step as the cashier taking the money sees it.
void TestCustomOrderPayments::screens() {
    testsupport::OrdersWorld w;
    const auto was = PaymentStatusPoller::defaultInterval();
    // Slow enough for the waiting step to be photographed, left and stayed with before the third
    // check, which comes some 900 ms in, brings the failure.
    PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(300));
    auto restore = qScopeGuard([was] { PaymentStatusPoller::setDefaultInterval(was); });
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    w.backend.on("POST", "custom_order_payments/record", CannedResponse::json({{"payment_id", 57}}, 201));
    int polls = 0;
    w.backend.on("GET", "payments/57/status", [&](const RecordedRequest&) {
        // The first two checks answer "pending" and the third the refusal, so the wait ends by
        // itself while the page is open.
        return CannedResponse::json(++polls < 3 ? Json{{"status", "pending"}} : Json{{"status", "failed"}, {"reason_for_failure", "The payer declined"}});
    });
    Counter c(w, shop({{"is_bank_enabled", true}, {"is_external_payment_enabled", true}}));
    auto page = c.open();
    // Letters never reach the amount.
    QTest::keyClicks(page->amountField(), "5a0,000");
    // The comma is kept out as well as the letter: "5a0,000" leaves 50000.
    QCOMPARE(page->amountField()->text(), QStringLiteral("50000"));
    c.shoot("custom_order_payment_details");
    button(page, "choosePaymentMethod")->click();
    QCOMPARE(page->flow()->step(), CustomOrderPaymentStep::selectPaymentMethod);
    // The page shows whole amounts without decimals. The question before an external payment,
    // further down, names the exact "KES 50,000.00".
    QCOMPARE(page->findChild<QLabel*>("amountToPay")->text(), QStringLiteral("KES 50,000"));
    // Everything up to the first blank is dropped, so only the words of the button are compared.
    QCOMPARE(button(page, "mainPaymentButton")->text().section(' ', 1), QStringLiteral("Confirm Cash Payment"));
    c.shoot("custom_order_payment_methods");
    button(page, "method_mobile_money")->click();
    button(page, "mainPaymentButton")->click();
    QVERIFY(!button(page, "initiatePayment")->isEnabled());
    QTest::keyClicks(page->phoneField(), "0772123456");
    QVERIFY(button(page, "initiatePayment")->isEnabled());
    c.shoot("custom_order_payment_phone");
    button(page, "initiatePayment")->click();
    QVERIFY(waitUntil([&] { return page->flow()->step() == CustomOrderPaymentStep::waitingForPayment; }));
    // Held in a QPointer, because the widget may be gone once the waiting step is replaced; the
    // later check accepts either that or a pulse that has stopped.
    QPointer<Pulser> pulse = page->findChild<Pulser*>();
    QVERIFY(pulse && pulse->isPulsing());
    c.shoot("custom_order_payment_waiting");
    // The platform's back asks while waiting; "Stay Here" keeps the wait.
    DialogService::setNextAnswer(false);
    QTest::keyClick(page, Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return DialogService::pendingAnswers() == 0; }));
    QCOMPARE(DialogService::asked().last().title, QStringLiteral("Leave Payment?"));
    // After "no" the page is still on top and the checks go on, which the failure reached next
    // confirms.
    QCOMPARE(c.top(), page);
    QVERIFY(waitUntil([&] { return page->flow()->step() == CustomOrderPaymentStep::failed; }));
    QVERIFY(!pulse || !pulse->isPulsing());  // the pulse went with the wait
    QCOMPARE(page->findChild<QLabel*>("failureReason")->text(), QStringLiteral("The payer declined"));
    c.shoot("custom_order_payment_failed");
    button(page, "tryAgain")->click();
    // The refusal was definite, so "Try Again" goes straight to the methods with no look at an
    // earlier payment, and the amount typed is still there.
    QCOMPARE(page->flow()->step(), CustomOrderPaymentStep::selectPaymentMethod);
    QCOMPARE(page->amountField()->text(), QStringLiteral("50000"));
    // From here the route answers as for a payment recorded at once; the external payment has no
    // prompt to wait for.
    w.backend.on("POST", "custom_order_payments/record", recordedAnswer());
    button(page, "method_external_payment")->click();
    DialogService::setNextAnswer(true);
    button(page, "mainPaymentButton")->click();
    QVERIFY(waitUntil([&] { return page->flow()->step() == CustomOrderPaymentStep::success; }));
    QCOMPARE(DialogService::asked().last().title, QStringLiteral("External Payment"));
    QVERIFY(DialogService::asked().last().text.contains("KES 50,000.00"));
    c.shoot("custom_order_payment_success");
}

// The order card's worth carries its currency's symbol: an order without a
// currency record takes the shop's, an order with its own currency keeps it,
// and without either it reads in shillings; the amount to pay keeps the code.
void TestCustomOrderPayments::totalWorthInTheShopsCurrency_data() {
    QTest::addColumn<bool>("shopCurrency");
    QTest::addColumn<QByteArray>("orderCurrency");
    QTest::addColumn<QString>("worth");
    QTest::addColumn<QString>("amount");
    // With a shop currency the worth carries the symbol, KSh, and the amount to pay the code, KES.
    QTest::newRow("order without currency, Kenyan shop") << true << QByteArray() << "Total Worth: KSh 450,000" << "KES 50,000";
    QTest::newRow("order in shillings of Uganda, Kenyan shop")
        << true << QByteArray(R"({"id":1,"name":"Ugandan Shilling","code":"UGX","symbol":"USh"})") << "Total Worth: USh 450,000"
        << "KES 50,000";
    QTest::newRow("neither known") << false << QByteArray() << "Total Worth: USh 450,000" << "50,000";
}

// Checks the worth line on the details and again on the method step, since each step shows the
// order card. The amount to pay follows the shop even when the order has a currency of its own, so
// the second row mixes USh and KES.
void TestCustomOrderPayments::totalWorthInTheShopsCurrency() {
    QFETCH(bool, shopCurrency);
    QFETCH(QByteArray, orderCurrency);
    QFETCH(QString, worth);
    QFETCH(QString, amount);
    testsupport::OrdersWorld w;
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    Counter c(w, shop({}, shopCurrency));
    Json order{{"id", 41}, {"name", "Wedding cake"}, {"total_worth", 450000}, {"status", "ongoing"}, {"business_id", 7}};
    // The key is left out altogether when the row gives no currency, rather than set to an empty
    // record.
    if (!orderCurrency.isEmpty()) order["currency"] = Json::parse(orderCurrency.toStdString());
    auto page = new CustomOrderPaymentFlowPage(*CustomOrderModel::fromJson(order), {});
    NavigationService::push(c.root.pageStack()->at(0), page);
    QCoreApplication::processEvents();
    QCOMPARE(page->findChild<QLabel*>("customOrderWorthLine")->text(), worth);
    page->amountField()->setText("50000");
    button(page, "choosePaymentMethod")->click();
    QCOMPARE(page->findChild<QLabel*>("customOrderWorthLine")->text(), worth);
    QCOMPARE(page->findChild<QLabel*>("amountToPay")->text(), amount);
    // One picture is enough, so only the row with the shop's currency takes it.
    if (QTest::currentDataTag() == QByteArray("order without currency, Kenyan shop")) c.shoot("custom_order_payment_worth_currency");
}

// A paid order's lists are refreshed however the page is left.
void TestCustomOrderPayments::leavingAfterSuccessRefreshesTheOrder_data() {
    QTest::addColumn<QString>("exit");
    QTest::newRow("Done") << "done";
    QTest::newRow("platform back") << "escape";
    QTest::newRow("closed by its opener") << "pop";
}

// The page is left in three ways after a payment, and the opener's callback must run once in each.
// The page can therefore not rely on its "Done" button to give the news.
void TestCustomOrderPayments::leavingAfterSuccessRefreshesTheOrder() {
    QFETCH(QString, exit);
    testsupport::OrdersWorld w;
    w.backend.on("POST", "payment_methods/list", CannedResponse::json(methods()));
    w.backend.on("POST", "custom_order_payments/record", recordedAnswer());
    Counter c(w);
    int told = 0;
    // A value no page would return, so a result that was never delivered cannot pass for one.
    QVariant result = QStringLiteral("unset");
    auto page = new CustomOrderPaymentFlowPage(cake(), [&] { ++told; });
    NavigationService::push(c.root.pageStack()->at(0), page, [&](const QVariant& r) { result = r; });
    QCoreApplication::processEvents();
    page->amountField()->setText("1000");
    page->flow()->proceedToPaymentMethod();
    DialogService::setNextAnswer(true);
    page->flow()->handlePaymentMethodSelected();
    QVERIFY(waitUntil([&] { return page->flow()->step() == CustomOrderPaymentStep::success; }));
    // Success alone does not call the opener; it is told when the page is left.
    QCOMPARE(told, 0);
    QPointer<QWidget> alive(page);
    if (exit == "done") button(page, "done")->click();
    else if (exit == "escape") QTest::keyClick(page, Qt::Key_Escape);
    else c.root.pageStack()->close(page);
    QVERIFY(waitUntil([&] {
        // Deferred deletes are sent by hand, so the wait can see the page really go. Only then is
        // the count read, and a second call made during the page's destruction would show.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !alive;
    }));
    QCOMPARE(told, 1);
    // Only "Done" is held to a result; for the other two ways the test checks just that the opener
    // was told.
    if (exit == "done") QCOMPARE(result, QVariant(true));
}

TAVU_TEST_MAIN(TestCustomOrderPayments)
}  // namespace test_custom_order_payments

#include "test_custom_order_payments.moc"
