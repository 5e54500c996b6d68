// The membership-fee and annual-subscription payments against the fake back
// end on a short poll period: request bodies, limits, the mobile-money wait
// and its time-out, late answers, the retry that looks at the earlier
// payment first, the exits, and screenshots of the steps.

#include "business_user/members_world.h"

#include "bank_cards/bank_card_config_service.h"
#include "bank_cards/bank_card_payment_machine.h"
#include "bank_cards/ui/bank_card_pages.h"
#include "bank_cards/ui/bank_card_payment_flow.h"
#include "business_user/services/payment_flow_machine.h"
#include "business_user/ui/add_member_payment_flow.h"
#include "business_user/ui/add_subscription_payment_flow.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/ui/ui_services.h"
#include "services_and_utils/ui/unsettled_payment_notice.h"
#include "support/amount_table.h"
#include "widgets/amount_field.h"
#include "language/locale_controller.h"
#include "support/fake_channels.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

namespace test_member_payments {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::MembersWorld;
using app::PaymentFlowMachine;
using app::PaymentFlowStep;
using app::MemberPaymentMethod;

// The same constant names the route the fake back end answers, the key for looking up recorded
// requests and the path a card payment must carry, so the three cannot drift apart.
const QString kInitMember = QStringLiteral("business_users/initiate-membership-payment");
const QString kInitSub = QStringLiteral("business_users/initiate-subscription-payment");

// The default body gives the fee as a string and has no currency, which is the case where money()
// must show a bare "150,000". Tests that need a first-time amount, a number instead of a string or
// a currency pass their own body.
void fee(MembersWorld& w, Json body = {{"annual_subscription_fee", "150000"}}) {
    w.backend.on("GET", "businesses/7/subscription-fee", CannedResponse::json(body));
}

// The route is fixed to business user 17, so a flow under test has to be opened with that id or
// its status request finds no answer here.
void subscription(MembersWorld& w, Json body) {
    w.backend.on("GET", "business_users/17/subscription-status", CannedResponse::json(body));
}

// Returns a bool instead of checking by itself, because QVERIFY returns from the function it
// stands in and would not stop the calling test. It looks only at the current step: a step already
// passed is not seen, so wait for the steps in the order they occur.
bool stepIs(const PaymentFlowMachine* m, PaymentFlowStep s) {
    return testsupport::waitUntil([&] { return m->step() == s; }, 30000);
}

// Tests that talk to a back end build their own MembersWorld, so routes and recorded requests are
// not carried from one to the next. The poll interval, the request timeout, the card success delay
// and the queued dialog answers are static and outlive a test, so a test that changes one has to
// put it back. The class has Q_OBJECT in a source file, which is why the moc output is included at
// the very end.
class TestMemberPayments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The 5 ms interval is what makes the time-out test practical: 36 checks take about 180 ms of
    // waiting, where an interval of 5000 ms would need three minutes.
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5));
    }
    void cleanupTestCase() { app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5000)); }
    // Qt Test runs this after every test function and every data row. An answer queued but not
    // used would otherwise be given to the first question of the next test.
    void cleanup() { app::DialogService::clearAnswers(); }

    void knownPersonSendsOnlyTheUserId() {
        MembersWorld w;
        fee(w);
        // The start answer only names payment 90; the outcome comes from the status route for that
        // id. The two routes must therefore agree on the number, or the flow would wait on a
        // payment with no answer.
        w.backend.on("POST", kInitMember, CannedResponse::json({{"payment_id", 90}}, 201));
        w.backend.on("GET", "payments/90/status", CannedResponse::json({{"status", "successful"}, {"business_user", {{"user_id", 42}}}}));
        w.open(MembersWorld::shop(), nullptr);
        auto page = w.push(new app::AddMemberPaymentFlow({42, "Ann Nakato", QStringLiteral("ann")}));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        QCOMPARE(m->money(m->annualFee()), QStringLiteral("150,000"));  // no currency: no made-up code
        w.shoot("member_payment_fee");
        m->selectFullAmount();
        w.shoot("member_payment_methods");
        m->selectMethod(MemberPaymentMethod::mobileMoney);
        m->continueWithMethod();
        QCOMPARE(m->step(), PaymentFlowStep::enterPhone);
        // The local number loses its leading 0 and gets the country code: "0772123456" with "256"
        // is sent as "+256772123456".
        m->initiateMobileMoney(QStringLiteral("0772123456"), QStringLiteral("256"));
        QVERIFY(stepIs(m, PaymentFlowStep::success));
        const Json body = w.backend.requestsTo(kInitMember).first().json;
        // The list comparison is exact, so it also proves what is left out: no name or email,
        // because the user id identifies the person, and no amount, because the full fee is being
        // paid.
        QCOMPARE(MembersWorld::keys(body), (QStringList{"business_id", "phone_number", "user_id"}));
        QCOMPARE(body["phone_number"], Json("+256772123456"));
        QCOMPARE(body["user_id"], Json(42));
        QCOMPARE(m->memberRecordUserId(), std::optional<int64_t>(42));
        w.shoot("member_payment_success");
    }

    // A fee answer without a currency is in the business's; its own wins.
    void feeCurrencyFallsBackToTheBusinesses_data() {
        // An empty answerCode stands for an answer with no currency at all. Each fee source has
        // one row with its own code and one without, so both must follow the same fallback.
        QTest::addColumn<bool>("subscriptionFee");
        QTest::addColumn<QString>("answerCode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("member fee, none") << false << "" << "UGX 150,000";
        QTest::newRow("member fee, its own") << false << "KES" << "KES 150,000";
        QTest::newRow("subscription, none") << true << "" << "UGX 150,000";
        QTest::newRow("subscription, its own") << true << "KES" << "KES 150,000";
    }
    void feeCurrencyFallsBackToTheBusinesses() {
        QFETCH(bool, subscriptionFee);
        QFETCH(QString, answerCode);
        QFETCH(QString, shown);
        MembersWorld w;
        // The two routes name their figures differently: the subscription answer has annual_fee
        // and remaining_balance, the membership answer annual_subscription_fee. Both end up in
        // annualFee(), which lets one check serve the four rows.
        Json answer = subscriptionFee ? Json{{"annual_fee", "150000"}, {"remaining_balance", "150000"}}
                                      : Json{{"annual_subscription_fee", "150000"}};
        // The currency key is added only when there is a code, so the "none" rows test a missing
        // key and not an empty code.
        if (!answerCode.isEmpty()) answer["currency"] = {{"code", answerCode.toStdString()}};
        if (subscriptionFee) subscription(w, answer);
        else fee(w, answer);
        w.open(MembersWorld::shop({{"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Uganda Shilling"}, {"symbol", "USh"}}}}), nullptr);
        app::PaymentFlowMachine* m = nullptr;
        if (subscriptionFee) m = w.push(new app::AddSubscriptionPaymentFlow(17, "Ann Nakato", std::nullopt))->machine();
        else m = w.push(new app::AddMemberPaymentFlow({42, "Ann Nakato", QStringLiteral("ann")}))->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        // Checked before the money text so that a business that failed to load is reported as
        // such, and not as a wrong currency.
        QCOMPARE(m->businessName(), QStringLiteral("Kampala Golf Club"));  // the business, currency and all, read
        QCOMPARE(m->money(m->annualFee()), shown);
    }

    void newcomerPaysTheFirstTimeAmount() {
        MembersWorld w;
        // One amount is a number and the other a string, and both must be read. The limit for a
        // newcomer is the first-time 100,000, not the yearly 150,000.
        fee(w, {{"annual_subscription_fee", 150000}, {"first_time_annual_sub_amount", "100000"}});
        w.open(MembersWorld::shop({{"is_bank_enabled", true}}), nullptr);
        // A user id of 0 is nobody: the person travels with their details.
        auto page = w.push(new app::AddMemberPaymentFlow({0, "Moses Okello", std::nullopt, std::nullopt,
                                                          QStringLiteral("moses@example.com")}));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        QCOMPARE(m->partPaymentLimit(), 100000.0);
        m->selectFullAmount();
        m->selectMethod(MemberPaymentMethod::bankCard);
        int cards = 0;
        double cardAmount = 0;
        QString cardPath;
        Json cardBody;
        // Connected before continueWithMethod() because the signal is emitted during that call:
        // the count is compared right after it, with no wait in between. The body is copied out of
        // the shared pointer so it can be examined later.
        QObject::connect(m, &PaymentFlowMachine::cardPaymentRequested, m,
                         [&](double amount, const QString&, const QString& path, std::shared_ptr<const Json> body) {
            ++cards;
            cardAmount = amount;
            cardPath = path;
            cardBody = *body;
        });
        m->continueWithMethod();
        QCOMPARE(cards, 1);
        QCOMPARE(cardAmount, 100000.0);
        QCOMPARE(cardPath, kInitMember);
        // Without a usable user id the body carries the name and email instead, and there is no
        // user_id key with 0 in it. The phone number was not given, so its key is absent too.
        QCOMPARE(MembersWorld::keys(cardBody), (QStringList{"business_id", "name", "email"}));
        // The card page around the card checkout is open; its cancel leaves the method step.
        QCOMPARE(m->step(), PaymentFlowStep::selectPaymentMethod);
        // The cash question names the same amount.
        m->selectMethod(MemberPaymentMethod::cash);
        QString askedAmount;
        QObject::connect(m, &PaymentFlowMachine::confirmRequested, m,
                         [&](app::MemberPaymentMethod, const QString& amount) { askedAmount = amount; });
        // The question is declined, so no cash payment is sent; this test sets up no answer for
        // one. Only the amount in the question matters, and it is written with two decimals,
        // unlike the "150,000" of money().
        app::DialogService::setNextAnswer(false);
        m->continueWithMethod();
        QCOMPARE(askedAmount, QStringLiteral("100,000.00"));
    }

    // A payment whose answer is lost is sent again with its key, so the back
    // end (which answers a repeated key with its first record) records it
    // once; the next payment has a key of its own.
    void resendAfterTimeOutKeepsTheKey_data() {
        QTest::addColumn<bool>("subscriptionFlow");
        QTest::addColumn<int>("method");
        QTest::newRow("membership cash") << false << int(MemberPaymentMethod::cash);
        QTest::newRow("membership external") << false << int(MemberPaymentMethod::externalPayment);
        QTest::newRow("membership mobile money") << false << int(MemberPaymentMethod::mobileMoney);
        QTest::newRow("subscription cash") << true << int(MemberPaymentMethod::cash);
        QTest::newRow("subscription mobile money") << true << int(MemberPaymentMethod::mobileMoney);
    }
    void resendAfterTimeOutKeepsTheKey() {
        QFETCH(bool, subscriptionFlow);
        QFETCH(int, method);
        const auto how = MemberPaymentMethod(method);
        // The two kinds of payment are answered differently. Mobile money gets a payment id that
        // must be followed through the status route, while cash and external payments are finished
        // with the first answer.
        const bool mobile = how == MemberPaymentMethod::mobileMoney;
        MembersWorld w;
        fee(w);
        subscription(w, {{"annual_fee", 500000}, {"remaining_balance", 300000}});
        const QString path = subscriptionFlow ? kInitSub : kInitMember;
        int calls = 0;
        // The drop applies to the first call only. The request still counts as a record in the
        // back end, which produces the state under test: a payment made that the app knows nothing
        // about.
        w.backend.on("POST", path, [&](const testsupport::RecordedRequest&) {
            CannedResponse r = mobile ? CannedResponse::json({{"payment_id", 90}}, 201)
                                      : CannedResponse::json({{"message", "Recorded"}, {"business_user", {{"user_id", 42}}}}, 201);
            r.dropConnection = ++calls == 1;  // made, but its answer never comes back
            return r;
        });
        w.backend.on("GET", "payments/90/status", CannedResponse::json({{"status", "successful"}}));
        w.open(MembersWorld::shop({{"is_external_payment_enabled", true}}), nullptr);
        // Pays without choosing an amount, so it relies on the amount already selected, also after
        // retry(). The dialog answer has to be queued before continueWithMethod(), and only for
        // methods that ask; with mobile money it would stay in the queue.
        auto pay = [&](PaymentFlowMachine* m) {
            m->selectMethod(how);
            if (!mobile) app::DialogService::setNextAnswer(true);
            m->continueWithMethod();
            if (mobile) m->initiateMobileMoney(QStringLiteral("0772123456"), QStringLiteral("256"));
        };
        // Gives back null when the fee step is not reached, since QVERIFY cannot be used in a
        // lambda that returns a value. The caller has to check the pointer before using it.
        auto open = [&]() -> PaymentFlowMachine* {
            app::PaymentFlowPage* page = subscriptionFlow
                ? static_cast<app::PaymentFlowPage*>(w.push(new app::AddSubscriptionPaymentFlow(17, "Ann Nakato", std::nullopt)))
                : static_cast<app::PaymentFlowPage*>(w.push(new app::AddMemberPaymentFlow({42, "Ann Nakato", QStringLiteral("ann")})));
            auto m = page->machine();
            if (!stepIs(m, PaymentFlowStep::showFee)) return nullptr;
            m->selectFullAmount();
            return m;
        };
        auto m = open();
        QVERIFY(m);
        pay(m);
        QVERIFY(stepIs(m, PaymentFlowStep::failed));
        // The record exists although the flow has failed. Without this check the later count of
        // one could also mean that the first attempt never arrived.
        QCOMPARE(w.backend.recordsMade(path), 1);
        // No answer: not confirmed, never "Payment Failed".
        QVERIFY(m->outcomeUnknown());
        QVERIFY2(m->failureReason().value_or("").contains("may still go through"), qPrintable(m->failureReason().value_or("")));
        // The label is looked up afresh on each pass, because the page may put the failed step on
        // screen a little after the machine has entered it.
        QVERIFY(testsupport::waitUntil([&] {
            auto title = w.root->findChild<QLabel*>("flowFailedTitle");
            return title && title->text() == QStringLiteral("Payment Not Confirmed Yet");
        }));
        // No payment id ever arrived, so there is no status to look up: retry() leads straight
        // back to the method choice and pay() can follow at once. Compare the time-out test, where
        // the id is known and retry() checks it first.
        m->retry();
        pay(m);
        QVERIFY(stepIs(m, PaymentFlowStep::success));
        auto sent = w.backend.requestsTo(path);
        // Two requests went out with one key, and the second was answered as a repeat, so the
        // count of records stays at 1. The first key is checked for being non-empty because two
        // missing headers would also compare equal.
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QVERIFY(sent[1].replayed);
        QCOMPARE(w.backend.recordsMade(path), 1);

        // The next payment is a new action.
        auto next = open();
        QVERIFY(next);
        // Same member, amount and method as before, but the earlier payment is settled by now. It
        // must not be taken for a resend: three requests in total, two different keys, two
        // records.
        pay(next);
        QVERIFY(stepIs(next, PaymentFlowStep::success));
        sent = w.backend.requestsTo(path);
        QCOMPARE(sent.size(), 3);
        QVERIFY(sent[2].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
        QCOMPARE(w.backend.recordsMade(path), 2);
    }

    // A fee paid in cash whose answer was lost: not confirmed, then the flow
    // closed. Opened again for the same member, the same payment resends
    // under its key (one record); mobile money instead asks first: "no"
    // sends nothing, "yes" exactly one more record.
    void reopenedAfterLostAnswer_data() {
        QTest::addColumn<bool>("subscriptionFlow");
        QTest::addColumn<QString>("then");  // "same", "another, no", "another, yes"
        // Two flows times three continuations give six rows, each with a readable name such as
        // "membership, another, no".
        for (bool sub : {false, true})
            for (const char* then : {"same", "another, no", "another, yes"})
                QTest::newRow(QByteArray(sub ? "subscription, " : "membership, ") + then) << sub << QString(then);
    }
    void reopenedAfterLostAnswer() {
        QFETCH(bool, subscriptionFlow);
        QFETCH(QString, then);
        MembersWorld w;
        fee(w);
        subscription(w, {{"annual_fee", 500000}, {"remaining_balance", 300000}});
        const QString path = subscriptionFlow ? kInitSub : kInitMember;
        int calls = 0;
        w.backend.on("POST", path, [&](const testsupport::RecordedRequest& r) {
            // A cash body carries payment_method_slug and a mobile-money body does not, so this
            // one route can tell which answer shape is wanted. The first call is cash and is
            // dropped; a later mobile-money call gets payment 95 to follow.
            const bool recorded = r.json.contains("payment_method_slug");
            CannedResponse a = recorded ? CannedResponse::json({{"message", "Recorded"}, {"business_user", {{"user_id", 42}}}}, 201)
                                        : CannedResponse::json({{"payment_id", 95}}, 201);
            a.dropConnection = ++calls == 1;  // made, but its answer never comes back
            return a;
        });
        w.backend.on("GET", "payments/95/status", CannedResponse::json({{"status", "successful"}}));
        w.open(MembersWorld::shop(), nullptr);
        // A QPointer turns null when the page is deleted, which is how the test sees that the
        // closed flow is really gone. The open lambda points it at the new page the second time.
        QPointer<app::PaymentFlowPage> page;
        auto open = [&]() -> PaymentFlowMachine* {
            page = subscriptionFlow
                ? static_cast<app::PaymentFlowPage*>(w.push(new app::AddSubscriptionPaymentFlow(17, "Ann Nakato", std::nullopt)))
                : static_cast<app::PaymentFlowPage*>(w.push(new app::AddMemberPaymentFlow({42, "Ann Nakato", QStringLiteral("ann")})));
            auto m = page->machine();
            if (!stepIs(m, PaymentFlowStep::showFee)) return nullptr;
            m->selectFullAmount();
            return m;
        };
        auto payCash = [&](PaymentFlowMachine* m) {
            m->selectMethod(MemberPaymentMethod::cash);
            app::DialogService::setNextAnswer(true);
            m->continueWithMethod();
        };
        auto m = open();
        QVERIFY(m);
        payCash(m);
        QVERIFY(stepIs(m, PaymentFlowStep::failed));
        QVERIFY(m->outcomeUnknown());
        QCOMPARE(w.backend.recordsMade(path), 1);
        // Cancel: the flow closes and is gone.
        app::NavigationService::pop(page);
        // Pending deletions are sent by hand because processing events in a nested loop does not
        // carry out a deleteLater() posted outside it. The old page and its machine have to be
        // gone before reopening, so that whatever is remembered of the payment must live outside
        // them.
        QVERIFY(testsupport::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !page;
        }));
        // Drops the questions of the first visit, so that what is found in the list from here on
        // was asked by the reopened flow.
        app::DialogService::clearAsked();
        m = open();
        QVERIFY(m);
        // The member's unsettled fee shows first, with Check again.
        auto notice = page->findChild<app::UnsettledPaymentNotice*>();
        // The notice must already be there when the fee step shows, before any method is chosen,
        // and it names how the lost payment was made.
        QVERIFY(notice && notice->showing());
        QVERIFY2(notice->text().contains("in cash"), qPrintable(notice->text()));
        // Same member, full amount and cash again match the lost payment. The flow then resends
        // under the old key without the extra question, and the back end answers from its first
        // record.
        if (then == "same") {
            payCash(m);
            QVERIFY(stepIs(m, PaymentFlowStep::success));
            // The cash confirmation may be in the list as well, so questions are told apart by
            // title and not by their number.
            for (const auto& q : app::DialogService::asked()) QVERIFY(q.title != QStringLiteral("Earlier payment not confirmed"));
            const auto sent = w.backend.requestsTo(path);
            QCOMPARE(sent.size(), 2);
            QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
            QVERIFY(sent[1].replayed);
            QCOMPARE(w.backend.recordsMade(path), 1);
            return;
        }
        const bool yes = then == "another, yes";
        // With mobile money, continueWithMethod() only leads to the phone number. The question
        // about the earlier payment comes once the number is given, so its answer is queued
        // between the two calls.
        m->selectMethod(MemberPaymentMethod::mobileMoney);
        m->continueWithMethod();
        app::DialogService::setNextAnswer(yes);
        m->initiateMobileMoney(QStringLiteral("0772123456"), QStringLiteral("256"));
        QVERIFY(testsupport::waitUntil([&] {
            for (const auto& q : app::DialogService::asked())
                if (q.title == QStringLiteral("Earlier payment not confirmed")) return true;
            return false;
        }));
        if (!yes) {
            // Runs the event loop for a moment after the "no", so that a request sent by mistake
            // would have arrived and be counted. Checking at once would prove little.
            QTest::qWait(50);
            QCOMPARE(w.backend.requestsTo(path).size(), 1);
            QCOMPARE(w.backend.recordsMade(path), 1);
            return;
        }
        // The second call is not dropped: it returns payment 95, whose status is successful. Key
        // and record are both new, giving two requests and two records.
        QVERIFY(stepIs(m, PaymentFlowStep::success));
        const auto sent = w.backend.requestsTo(path);
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
        QCOMPARE(w.backend.recordsMade(path), 2);
    }

    // Through the screen, against a back end that honours keys: 30,000 made
    // but its answer lost, then 25,000 asks "Earlier payment not confirmed"
    // first; declined, nothing goes out; accepted, it goes under a new key
    // and the back end records it, never answering with the lost 30,000.
    void anotherAmountAsksFirst() {
        MembersWorld w;
        fee(w);
        int calls = 0;
        w.backend.on("POST", kInitMember, [&](const testsupport::RecordedRequest&) {
            // The id is built before the counter goes up, so the lost payment is 300 and the
            // accepted second one 301.
            CannedResponse r = CannedResponse::json({{"message", "Recorded"}, {"payment", {{"id", 300 + calls}}}}, 201);
            r.dropConnection = ++calls == 1;
            return r;
        });
        w.open(MembersWorld::shop(), nullptr);
        auto page = w.push(new app::AddMemberPaymentFlow({42, "Ann Nakato", QStringLiteral("ann")}));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        // The answers are used in the order given. The first is for the cash confirmation and the
        // second, when there is one, for the question about the earlier payment.
        auto payCash = [&](const QString& amount, QList<bool> answers) {
            m->goToCustomAmount();
            m->validateCustomAmount(amount);
            m->selectMethod(MemberPaymentMethod::cash);
            for (bool a : answers) app::DialogService::setNextAnswer(a);
            m->continueWithMethod();
        };
        payCash("30000", {true});
        QVERIFY(stepIs(m, PaymentFlowStep::failed));
        QCOMPARE(w.backend.recordsMade(kInitMember), 1);
        // Going back from the method choice is what allows a different amount to be entered.
        // Paying again without it would be the same payment of 30,000 and would go under the old
        // key.
        m->retry();
        m->back();
        app::DialogService::clearAsked();
        // The cash is confirmed, the new payment is declined. The list of questions was emptied
        // just before, so waiting for exactly two covers both, and the last must name the new
        // amount, not the lost one.
        payCash("25000", {true, false});
        QVERIFY(testsupport::waitUntil([&] { return app::DialogService::asked().size() == 2; }));
        QCOMPARE(app::DialogService::asked().last().title, QString("Earlier payment not confirmed"));
        QVERIFY2(app::DialogService::asked().last().text.contains("25,000"), qPrintable(app::DialogService::asked().last().text));
        QTest::qWait(30);
        QCOMPARE(w.backend.requestsTo(kInitMember).size(), 1);
        // Declining leaves the flow at the method choice and not in a failure, so the member can
        // still choose differently.
        QCOMPARE(m->step(), PaymentFlowStep::selectPaymentMethod);
        m->back();
        payCash("25000", {true, true});
        QVERIFY(stepIs(m, PaymentFlowStep::success));
        const auto sent = w.backend.requestsTo(kInitMember);
        QCOMPARE(sent.size(), 2);
        // A reused key would have returned the lost 30,000 as the answer to a payment of 25,000. A
        // different key, no replay and a second record together rule that out.
        QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
        QVERIFY(!sent[1].replayed);
        QCOMPARE(sent[1].json["amount"].get<double>(), 25000.0);
        QCOMPARE(w.backend.recordsMade(kInitMember), 2);
    }

    // A card charge made but its answer lost, the card page then left: the
    // payment's one key outlives it. The same card again resends under it
    // (one charge); cash or mobile money first asks "Earlier payment not
    // confirmed": declined, nothing goes out; accepted, a new key and a
    // record of its own.
    void lostCardChargeThenAnother_data() {
        QTest::addColumn<bool>("subscriptionFlow");
        QTest::addColumn<QString>("then");
        QTest::newRow("membership, the same card") << false << "card";
        QTest::newRow("membership, cash") << false << "cash";
        QTest::newRow("subscription, the same card") << true << "card";
        QTest::newRow("subscription, mobile money") << true << "mobile money";
    }
    void lostCardChargeThenAnother() {
        QFETCH(bool, subscriptionFlow);
        QFETCH(QString, then);
        MembersWorld w;
        app::BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds(5));
        // The card configuration is held by one instance for the whole program. It is reset before
        // the test so that this world's answer is used, and again afterwards so that it does not
        // reach other tests.
        app::BankCardConfigService::instance().reset();
        // A failed QVERIFY leaves the function early, so the settings are restored by a scope
        // guard and not by lines at the end.
        auto restore = qScopeGuard([] {
            app::BankCardPaymentMachine::setSuccessDelay(std::chrono::milliseconds(1000));
            app::BankCardConfigService::instance().reset();
        });
        app::registerBankCardPages();
        fee(w);
        subscription(w, {{"annual_fee", 500000}, {"remaining_balance", 300000}});
        const QString path = subscriptionFlow ? kInitSub : kInitMember;
        // As the sample back end answers: a recorded payment names the
        // member, a card charge or a prompt the payment to follow.
        int calls = 0;
        // The id follows the call count. The lost card charge is payment 61, and a second charge
        // or prompt would be 62. A resend under the same key is answered with the first record,
        // hence 61 again.
        w.backend.on("POST", path, [&](const testsupport::RecordedRequest& r) {
            ++calls;
            // A body with a saved card is not a finished record, whatever its method slug says. A
            // body without a slug, as mobile money sends, falls back to the empty string and
            // counts as something to follow.
            const bool recorded = !r.json.contains("saved_card_id") && r.json.value("payment_method_slug", std::string()) == "cash";
            CannedResponse a = recorded ? CannedResponse::json({{"message", "Recorded"}, {"business_user", {{"user_id", 42}}}}, 201)
                                        : CannedResponse::json({{"payment_id", 60 + calls}, {"status", "pending"}}, 201);
            a.dropConnection = calls == 1;  // the card charge made, its answer lost
            return a;
        });
        // Both ids need a status: the same card again ends by following 61, and mobile money by
        // following 62. Cash needs neither.
        for (int id : {61, 62}) w.backend.on("GET", QStringLiteral("payments/%1/status").arg(id), CannedResponse::json({{"status", "successful"}}));
        // The one card is marked as the default; the test presses Pay without choosing a card.
        w.backend.on("GET", "bank-cards", CannedResponse::json({{"data", Json::array({{{"id", 32}, {"card_brand", "Mastercard"},
            {"card_last_four", "4444"}, {"card_exp_month", "11"}, {"card_exp_year", "2027"}, {"is_default", true}}})}}));
        w.backend.on("GET", "bank-cards/config", CannedResponse::json({{"encryption_key", "k"}, {"commission_percentage", 3}}));
        w.open(MembersWorld::shop({{"is_bank_enabled", true}}), nullptr);
        app::PaymentFlowPage* page = subscriptionFlow
            ? static_cast<app::PaymentFlowPage*>(w.push(new app::AddSubscriptionPaymentFlow(17, "Ann Nakato", std::nullopt)))
            : static_cast<app::PaymentFlowPage*>(w.push(new app::AddMemberPaymentFlow({42, "Ann Nakato", QStringLiteral("ann")})));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        m->selectFullAmount();
        // An earlier card page may still be a child of the window when the second one opens.
        // Remembering the pages already used lets payByCard pick the new one; the stored pointers
        // are only compared.
        QList<app::BankCardPaymentFlow*> seen;
        const auto payByCard = [&] {
            m->selectMethod(MemberPaymentMethod::bankCard);
            m->continueWithMethod();
            app::BankCardPaymentFlow* card = nullptr;
            // The search starts from the window because the card page is opened beside the payment
            // page and not inside it.
            for (auto* f : page->window()->findChildren<app::BankCardPaymentFlow*>())
                if (!seen.contains(f)) card = f;
            if (!card) return false;
            seen << card;
            // Pay is pressed only after the card page has finished loading, since the cards and
            // their configuration arrive from the back end.
            if (!testsupport::waitUntil([&] { return !card->machine()->isLoading(); })) return false;
            card->payButton()->click();
            return true;
        };
        // Works from wherever the flow stands. After a failure it first goes back to the method
        // choice; on any other step than that choice, such as the phone number, it picks no method
        // again and only sends the number.
        const auto another = [&](MemberPaymentMethod how, bool sendNew) {
            if (m->step() == PaymentFlowStep::failed) m->retry();
            if (how == MemberPaymentMethod::cash) app::DialogService::setNextAnswer(true);  // the cash is received
            // Queued second, after the cash confirmation, because the questions come in that
            // order. Swapped, the refusal in the first round would answer whether the cash was
            // received, and the question under test would not be reached.
            app::DialogService::setNextAnswer(sendNew);
            if (m->step() == PaymentFlowStep::selectPaymentMethod) {
                m->selectMethod(how);
                m->continueWithMethod();
            }
            if (how == MemberPaymentMethod::mobileMoney) m->initiateMobileMoney(QStringLiteral("0772123456"), QStringLiteral("256"));
        };
        const auto earlierAsked = [] {
            int n = 0;
            for (const auto& q : app::DialogService::asked()) n += q.title == QLatin1String("Earlier payment not confirmed");
            return n;
        };

        QVERIFY(payByCard());
        // The lost charge closes the card page as a failure; its key stays.
        QVERIFY(stepIs(m, PaymentFlowStep::failed));
        QCOMPARE(w.backend.recordsMade(path), 1);
        app::DialogService::clearAsked();
        if (then == "card") {
            m->retry();
            QVERIFY(payByCard());
        } else {
            const auto how = then == "cash" ? MemberPaymentMethod::cash : MemberPaymentMethod::mobileMoney;
            another(how, false);
            // Waits until the question has been asked and its answer taken from the queue. An
            // answer left over would be given to the first question of the next round.
            QVERIFY(testsupport::waitUntil([&] { return earlierAsked() == 1 && app::DialogService::pendingAnswers() == 0; }));
            QCoreApplication::processEvents();  // the answer reaches the flow from the event loop
            QCOMPARE(w.backend.requestsTo(path).size(), 1);  // declined: nothing went out
            another(how, true);
        }
        QVERIFY(stepIs(m, PaymentFlowStep::success));
        // The same card is never questioned. Another method is asked about twice, once for the
        // declined round and once for the accepted one, because a refusal does not settle the
        // earlier payment.
        QCOMPARE(earlierAsked(), then == "card" ? 0 : 2);
        const auto sent = w.backend.requestsTo(path);
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        // Both sides are truth values: the keys must be equal for the same card and must differ
        // for another method. An equal key goes with a replay and one record, a different one with
        // no replay and two records.
        QCOMPARE(sent[1].header("Idempotency-Key") == sent[0].header("Idempotency-Key"), then == "card");
        QCOMPARE(sent[1].replayed, then == "card");
        QCOMPARE(w.backend.recordsMade(path), then == "card" ? 1 : 2);
    }

    // An empty error means that the amount is accepted. The limit itself is allowed and one more
    // is not: 150,000 against 150,001 for a known member, 100,000 against 100,001 for a newcomer
    // with user id 0. The malformed amounts get a sentence of their own, and the twenty digits
    // meet the general ceiling before the balance is considered.
    void partPaymentLimit_data() {
        QTest::addColumn<int>("userId");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("error");
        QTest::newRow("known, at the fee") << 42 << "150,000" << "";
        QTest::newRow("known, above") << 42 << "150001" << "Amount exceeds remaining balance";
        QTest::newRow("newcomer, at first-time") << 0 << "100000" << "";
        QTest::newRow("newcomer, above first-time") << 0 << "100001" << "Amount exceeds remaining balance";
        QTest::newRow("zero") << 42 << "0" << "Please enter a valid amount greater than 0";
        QTest::newRow("empty") << 42 << "" << "Please enter a valid amount greater than 0";
        QTest::newRow("exponent") << 42 << "1e3" << "Enter the amount as a number, such as 1500 or 1,500.50.";
        QTest::newRow("negative") << 42 << "-500" << "The amount cannot be negative.";
        QTest::newRow("twenty digits") << 42 << "12345678901234567890" << "The amount cannot be more than 1,000,000,000,000.";
    }
    void partPaymentLimit() {
        QFETCH(int, userId);
        QFETCH(QString, amount);
        QFETCH(QString, error);
        MembersWorld w;
        fee(w, {{"annual_subscription_fee", 150000}, {"first_time_annual_sub_amount", 100000}});
        w.open(MembersWorld::shop(), nullptr);
        // The machine runs here without a page. It is given no business, only the id 7, which is
        // enough for the fee request set up above.
        PaymentFlowMachine m({userId, "P"});
        m.bind(nullptr, 7);
        m.begin();
        QVERIFY(stepIs(&m, PaymentFlowStep::showFee));
        m.goToCustomAmount();
        m.validateCustomAmount(amount);
        // A missing error becomes a null QString, which compares equal to the empty text in the
        // table.
        QCOMPARE(m.amountError().value_or(QString()), error);
        QCOMPARE(m.step(), error.isEmpty() ? PaymentFlowStep::selectPaymentMethod : PaymentFlowStep::enterCustomAmount);
    }

    // The fee typed on the page's own field, the one amount field: refused
    // with its sentence under the field, or sent exactly.
    void feeTypedOnThePage_data() { testsupport::addNumberRows(2); }
    void feeTypedOnThePage() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        MembersWorld w;
        // The fee equals the highest amount that can be entered at all, so an otherwise acceptable
        // number is not refused for exceeding the balance, and the rows test only how the typed
        // text is read.
        fee(w, {{"annual_subscription_fee", 1000000000000.0}});
        w.backend.on("POST", kInitMember, CannedResponse::json({{"payment_id", 93}}, 201));
        w.backend.on("GET", "payments/93/status", CannedResponse::json({{"status", "successful"}, {"business_user", {{"user_id", 42}}}}));
        w.open(MembersWorld::shop(), nullptr);
        auto page = w.push(new app::AddMemberPaymentFlow({42, "Ann Nakato"}));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        m->goToCustomAmount();
        // Lets the page react to the new step before its amount field is looked up.
        QCoreApplication::processEvents();
        auto field = page->findChild<app::AmountField*>("flowAmountField");
        QVERIFY(field);
        // Typed key by key so that the field's own handling takes part; calling
        // validateCustomAmount() directly would go round it.
        QTest::keyClicks(field, typed);
        QPushButton* go = nullptr;
        // Other steps may have a button with the same text, so only one that is visible within the
        // page is taken.
        for (auto b : page->findChildren<QPushButton*>())
            if (b->text() == app::translation().continueText() && b->isVisibleTo(page)) go = b;
        QVERIFY(go);
        go->click();
        QCoreApplication::processEvents();
        if (sent.isEmpty()) {
            QCOMPARE(m->step(), PaymentFlowStep::enterCustomAmount);
            auto error = page->findChild<QLabel*>("flowAmountError");
            QVERIFY(error);
            QCOMPARE(error->text(), testsupport::sentenceFor(problem, "The amount", ""));
            QTest::qWait(30);
            QCOMPARE(int(w.backend.requestsTo(kInitMember).size()), 0);
            return;
        }
        QCOMPARE(m->step(), PaymentFlowStep::selectPaymentMethod);
        m->selectMethod(MemberPaymentMethod::mobileMoney);
        m->continueWithMethod();
        m->initiateMobileMoney(QStringLiteral("0772123456"), QStringLiteral("256"));
        // Waits for the request alone, as the amount in its body is all that matters here, not how
        // the payment ends.
        QVERIFY(testsupport::waitUntil([&] { return !w.backend.requestsTo(kInitMember).isEmpty(); }));
        // The number is taken from the text of the body. Parsing it as a double first could round
        // it, and a changed last digit would go unnoticed.
        const QString raw = testsupport::rawNumberAt(w.backend.requestsTo(kInitMember).first().body, "amount");
        QVERIFY2(testsupport::sameDecimal(raw, sent), qPrintable(raw));
    }

    void pendingPaymentTimesOutAfter36Checks() {
        MembersWorld w;
        fee(w);
        w.backend.on("POST", kInitMember, CannedResponse::json({{"payment_id", 91}}, 200));
        w.backend.on("GET", "payments/91/status", CannedResponse::json({{"status", "pending"}}));
        w.open(MembersWorld::shop(), nullptr);
        auto page = w.push(new app::AddMemberPaymentFlow({42, "Ann Nakato"}));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        m->selectFullAmount();
        m->selectMethod(MemberPaymentMethod::mobileMoney);
        m->continueWithMethod();
        // This number comes without the leading 0, unlike in the other tests, and the start is
        // answered with 200 instead of 201. Both must lead to the wait as well.
        m->initiateMobileMoney(QStringLiteral("772123456"), QStringLiteral("256"));
        QVERIFY(stepIs(m, PaymentFlowStep::waitingForPayment));
        w.shoot("member_payment_waiting");
        QVERIFY(stepIs(m, PaymentFlowStep::failed));
        // Ten poll periods of 5 ms: enough for a check beyond the limit to show up in the count.
        QTest::qWait(50);
        QCOMPARE(int(w.backend.requestsTo("payments/91/status").size()), 36);
        // No answer is no failure: the outcome is said as unknown.
        QVERIFY(m->outcomeUnknown());
        QCOMPARE(m->failureReason(), std::optional<QString>(QStringLiteral("The outcome of this payment is not known yet: it may still go through. The membership stays pending. Press Try Again to check it again, or look in the payment history before taking another payment.")));
        w.shoot("member_payment_failed");
        // Try Again looks at that payment first; known to have failed, it goes
        // back to the method choice with the amount kept.
        w.backend.on("GET", "payments/91/status", CannedResponse::json({{"status", "failed"}}));
        // The payment id is known here, so retry() asks for its status before offering anything.
        // That is the 37th request, and its "failed" is a definite answer, which makes a new
        // attempt possible.
        m->retry();
        QVERIFY(stepIs(m, PaymentFlowStep::selectPaymentMethod));
        QCOMPARE(int(w.backend.requestsTo("payments/91/status").size()), 37);
        QVERIFY(m->paysFullAmount());
    }

    void closingWhileWaitingStopsTheChecks() {
        MembersWorld w;
        fee(w);
        w.backend.on("POST", kInitMember, CannedResponse::json({{"payment_id", 92}}, 200));
        w.backend.on("GET", "payments/92/status", CannedResponse::json({{"status", "pending"}}));
        // At 20 ms the full 36 checks last about 720 ms, so the flow is still waiting when the
        // test leaves it after the second check.
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(20));
        w.open(MembersWorld::shop(), nullptr);
        // A value the flow does not return. It separates "not closed yet" from "closed without a
        // result", which arrives as an invalid QVariant.
        QVariant result = QStringLiteral("untouched");
        auto page = w.push(new app::AddMemberPaymentFlow({42, "Ann"}), [&](const QVariant& r) { result = r; });
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        m->selectFullAmount();
        m->selectMethod(MemberPaymentMethod::mobileMoney);
        m->continueWithMethod();
        m->initiateMobileMoney(QStringLiteral("0772123456"), QStringLiteral("256"));
        QVERIFY(testsupport::waitUntil([&] { return w.backend.requestsTo("payments/92/status").size() >= 2; }));
        // The platform's back action asks first; Leave closes.
        app::DialogService::setNextAnswer(true);
        page->requestLeave();
        QVERIFY(testsupport::waitUntil([&] { return result != QVariant(QStringLiteral("untouched")); }));
        QVERIFY(!result.isValid());
        QTest::qWait(100);  // a check sent before leaving may still arrive
        const int seen = int(w.backend.requestsTo("payments/92/status").size());
        // About seven further periods. The pauses add up to 250 ms, well below the 720 ms the
        // checks would last, so a count that stands still is due to the closing and not to the
        // limit of 36.
        QTest::qWait(150);
        QCOMPARE(int(w.backend.requestsTo("payments/92/status").size()), seen);
        app::PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(5));
    }

    void lateAnswerAfterTryAgainChangesNothing() {
        MembersWorld w;
        fee(w);
        // The start is answered in the usual time; only the checks after it
        // are meant to give up quickly.
        w.backend.on("POST", kInitMember, [](const testsupport::RecordedRequest&) {
            // Set inside the handler, so the short limit starts to apply only when the payment
            // request has already reached the back end.
            app::ApiService::setRequestTimeout(std::chrono::milliseconds(200));
            return CannedResponse::json({{"payment_id", 93}}, 200);
        });
        const CannedResponse paid = CannedResponse::json({{"status", "successful"}, {"business_user", {{"user_id", 42}}}});
        CannedResponse late = paid;
        // A held answer is kept back until releaseHeld(). It already says "successful", so a late
        // one that was wrongly accepted would move the flow.
        late.held = true;
        w.backend.on("GET", "payments/93/status", late);
        w.open(MembersWorld::shop(), nullptr);
        auto page = w.push(new app::AddMemberPaymentFlow({42, "Ann"}));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        m->selectFullAmount();
        m->selectMethod(MemberPaymentMethod::mobileMoney);
        m->continueWithMethod();
        // No check is answered while the wait lasts (each one gives up on
        // its answer): it times out.
        m->initiateMobileMoney(QStringLiteral("0772123456"), QStringLiteral("256"));
        QVERIFY(stepIs(m, PaymentFlowStep::failed));
        // Restored before Try Again. With the 200 ms limit still in force, the new look would give
        // up while it is being held, and the flow would fail again instead of staying put.
        app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
        QVERIFY(m->outcomeUnknown());
        // How many checks were sent is not fixed here, so the next one is counted relative to this
        // number.
        const int checksBefore = int(w.backend.requestsTo("payments/93/status").size());
        // Try Again looks at the payment whose outcome is not known: its one
        // look is held too, so nothing moves while the late answers of the
        // earlier wait come back.
        m->retry();
        QVERIFY(testsupport::waitUntil([&] { return int(w.backend.requestsTo("payments/93/status").size()) == checksBefore + 1; }));
        // The look at the old payment shows as starting a payment, and the former reason is
        // cleared, although no new payment request is sent.
        QCOMPARE(m->step(), PaymentFlowStep::initiatingPayment);
        QVERIFY(!m->failureReason());
        // Every answer arrives: the look finds it paid, once, and no second
        // prompt went out.
        w.backend.on("GET", "payments/93/status", paid);
        // Makes sure there are late answers to release; with none, the rest would pass without
        // testing anything.
        QVERIFY(w.backend.heldCount() > 0);
        w.backend.releaseHeld();
        QVERIFY(stepIs(m, PaymentFlowStep::success));
        // Gives the remaining late answers time to come in. They must not move the flow out of
        // success, and the single payment request shows that nothing was charged a second time.
        QTest::qWait(300);
        QCOMPARE(m->step(), PaymentFlowStep::success);
        QCOMPARE(int(w.backend.requestsTo(kInitMember).size()), 1);
    }

    void methodsFollowTheSettings_data() {
        // The characters stand for the four settings in this order. A dash leaves the key out,
        // which is not the same as 0: unset cash, mobile money and bank are offered, while
        // external payment has to be switched on.
        QTest::addColumn<QString>("settings");  // cash, mobile, bank, external: 1/0/-
        QTest::addColumn<QString>("offered");
        QTest::addColumn<int>("defaultMethod");
        QTest::newRow("no business") << "none" << "cash|mobile" << int(MemberPaymentMethod::cash);
        QTest::newRow("unset") << "----" << "cash|mobile|bank" << int(MemberPaymentMethod::cash);
        QTest::newRow("all on") << "1111" << "cash|mobile|bank|external" << int(MemberPaymentMethod::cash);
        QTest::newRow("no cash") << "0111" << "mobile|bank|external" << int(MemberPaymentMethod::mobileMoney);
        QTest::newRow("bank only") << "0010" << "bank" << int(MemberPaymentMethod::bankCard);
        QTest::newRow("external only") << "0001" << "external" << int(MemberPaymentMethod::externalPayment);
        // With nothing offered there is still a selected method, mobile money, so the default
        // alone does not tell that a method is available.
        QTest::newRow("all off") << "0000" << "" << int(MemberPaymentMethod::mobileMoney);
    }
    void methodsFollowTheSettings() {
        QFETCH(QString, settings);
        QFETCH(QString, offered);
        QFETCH(int, defaultMethod);
        std::shared_ptr<const app::Business> business;
        if (settings != QLatin1String("none")) {
            Json j = MembersWorld::shop();
            const char* keys[] = {"is_cash_enabled", "is_mobile_money_enabled", "is_bank_enabled", "is_external_payment_enabled"};
            // Character and key share the index. In "0111" the first character turns cash off and
            // the other three turn the rest on, which gives "mobile|bank|external".
            for (int i = 0; i < 4; ++i)
                if (settings[i] != QLatin1Char('-')) j[keys[i]] = settings[i] == QLatin1Char('1');
            auto b = app::Business::fromJson(j);
            QVERIFY(b);
            business = std::make_shared<const app::Business>(*b);
        }
        PaymentFlowMachine m({42, "P"});
        // The offer is worked out from the business alone: begin() is not called and no back end
        // is needed.
        m.bind(business, 7);
        QStringList names;
        const QStringList all{"cash", "mobile", "bank", "external"};
        // The enum value is the index into the names, so this relies on the order cash, mobile
        // money, bank card, external payment. A method added or moved in the enum has to be
        // matched here. The order of the offer is compared too.
        for (auto method : m.offeredMethods()) names << all.at(int(method));
        QCOMPARE(names.join('|'), offered);
        QCOMPARE(int(*m.method()), defaultMethod);
    }

    void subscriptionFullyPaidReadsOnlyTrue_data() {
        // The flag is JSON text and is parsed into the answer, so a row can hold a number, a
        // string or a boolean. Only the boolean true counts as fully paid.
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("fullyPaid");
        QTest::newRow("1") << "1" << false;
        QTest::newRow("\"true\"") << "\"true\"" << false;
        QTest::newRow("true") << "true" << true;
    }
    void subscriptionFullyPaidReadsOnlyTrue() {
        QFETCH(QString, flag);
        QFETCH(bool, fullyPaid);
        MembersWorld w;
        // The balance stays at 300,000 in the three rows, so it cannot be what decides. With a
        // true flag the subscription counts as paid even though a balance is left.
        subscription(w, {{"annual_fee", 500000}, {"amount_paid_this_year", 200000}, {"remaining_balance", 300000},
                         {"subscription_year", 2025}, {"is_fully_paid", Json::parse(flag.toStdString())},
                         {"last_payment_date", "2025-03-02"}});
        w.open(MembersWorld::shop(), nullptr);
        auto page = w.push(new app::AddSubscriptionPaymentFlow(17, "Ann Nakato", std::nullopt));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        QCOMPARE(m->isFullyPaid(), fullyPaid);
        auto paid = page->findChild<QLabel*>("flowFullyPaid");
        QCOMPARE(paid != nullptr, fullyPaid);
        if (fullyPaid) {
            QVERIFY(paid->text().endsWith(QStringLiteral("Subscription Fully Paid")));
            QCOMPARE(page->findChild<QLabel*>("flowForYear")->text(), QStringLiteral("For year 2025"));
        } else {
            QVERIFY(page->findChild<QLabel*>("flowRemaining"));
            w.shoot("subscription_options");
        }
    }

    void subscriptionAmountsAndBodies() {
        MembersWorld w;
        subscription(w, {{"annual_fee", "500000"}, {"remaining_balance", "300000"}, {"currency", {{"code", "KES"}}}});
        w.backend.on("POST", kInitSub, CannedResponse::json({{"payment_id", 70}}, 201));
        w.backend.on("GET", "payments/70/status", CannedResponse::json({{"status", "successful"}}));
        w.open(MembersWorld::shop({{"is_external_payment_enabled", true}}), nullptr);
        QVariant result = QStringLiteral("untouched");
        auto page = w.push(new app::AddSubscriptionPaymentFlow(17, "Ann Nakato", std::nullopt),
                           [&](const QVariant& r) { result = r; });
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        m->goToCustomAmount();
        // One above the balance of 300,000 is refused and the step stays, so the next amount can
        // be entered directly. "300,000" is the balance itself, with its comma, and is accepted.
        m->validateCustomAmount(QStringLiteral("300001"));
        QCOMPARE(m->amountError(), std::optional<QString>(QStringLiteral("Amount exceeds remaining balance")));
        m->validateCustomAmount(QStringLiteral("300,000"));
        QCOMPARE(m->step(), PaymentFlowStep::selectPaymentMethod);
        m->selectMethod(MemberPaymentMethod::mobileMoney);
        m->continueWithMethod();
        m->initiateMobileMoney(QStringLiteral("0712345678"), QStringLiteral("254"));
        QVERIFY(stepIs(m, PaymentFlowStep::success));
        const Json mobile = w.backend.requestsTo(kInitSub).first().json;
        // The subscription body names the business user instead of a person, and it carries the
        // amount.
        QCOMPARE(MembersWorld::keys(mobile), (QStringList{"business_id", "business_user_id", "phone_number", "amount"}));
        QCOMPARE(mobile["business_user_id"], Json(17));
        QCOMPARE(mobile["phone_number"], Json("+254712345678"));
        QCOMPARE(mobile["amount"].get<double>(), 300000.0);
        QCOMPARE(page->findChild<QLabel*>("flowSuccessText")->text(),
                 QStringLiteral("Subscription payment of KES 300,000 recorded for Ann Nakato"));
        w.shoot("subscription_success");
        auto close = page->findChildren<QPushButton*>("flowTextButton");
        QVERIFY(!close.isEmpty());
        // The last text button closes the flow. After a success the opener receives true, which
        // tells it that something was paid.
        close.last()->click();
        QVERIFY(testsupport::waitUntil([&] { return result != QVariant(QStringLiteral("untouched")); }));
        QCOMPARE(result, QVariant(true));

        // Cash: recorded at once, in its own key order; Cancel on a failure gives nothing.
        MembersWorld w2;
        // The balance is lower than the yearly fee, so the full amount here means what is still
        // owed: 120,000 is sent, not 500,000.
        subscription(w2, {{"annual_fee", 500000}, {"remaining_balance", 120000}});
        // A refusal with a message is a definite answer, unlike a dropped connection. The flow
        // fails and shows the back end's own words as the reason.
        w2.backend.on("POST", kInitSub, CannedResponse::json({{"message", "Till closed"}}, 422));
        w2.open(MembersWorld::shop(), nullptr);
        QVariant second = QStringLiteral("untouched");
        auto p2 = w2.push(new app::AddSubscriptionPaymentFlow(17, "Ann", std::nullopt), [&](const QVariant& r) { second = r; });
        auto m2 = p2->machine();
        QVERIFY(stepIs(m2, PaymentFlowStep::showFee));
        m2->selectFullAmount();
        m2->selectMethod(MemberPaymentMethod::cash);
        app::DialogService::setNextAnswer(true);
        m2->continueWithMethod();
        QVERIFY(stepIs(m2, PaymentFlowStep::failed));
        const Json cash = w2.backend.requestsTo(kInitSub).first().json;
        QCOMPARE(MembersWorld::keys(cash), (QStringList{"business_id", "business_user_id", "amount", "payment_method_slug"}));
        QCOMPARE(cash["amount"].get<double>(), 120000.0);
        QCOMPARE(cash["payment_method_slug"], Json("cash"));
        QCOMPARE(m2->failureReason(), std::optional<QString>(QStringLiteral("Till closed")));
        // After a failure the same button position is Cancel. It returns an invalid value and not
        // false, so the opener can tell it from a finished payment.
        p2->findChildren<QPushButton*>("flowTextButton").last()->click();
        QVERIFY(testsupport::waitUntil([&] { return second != QVariant(QStringLiteral("untouched")); }));
        QVERIFY(!second.isValid());
    }

    void subscriptionWithNothingOwedSendsNothing() {
        MembersWorld w;
        // The flag says false but nothing is owed: a balance of 0 is enough to count as fully
        // paid. The year comes as a string this time.
        subscription(w, {{"annual_fee", 500000}, {"amount_paid_this_year", 500000}, {"remaining_balance", 0},
                         {"is_fully_paid", false}, {"subscription_year", "2025"}});
        w.open(MembersWorld::shop(), nullptr);
        auto page = w.push(new app::AddSubscriptionPaymentFlow(17, "Ann", std::nullopt));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        QVERIFY(m->isFullyPaid());
        QVERIFY(page->findChild<QLabel*>("flowFullyPaid"));
        // Neither call may leave the fee step, since there is no amount left to pay. The machine
        // itself has to refuse, as the test calls it directly and not through buttons.
        m->selectFullAmount();
        m->goToCustomAmount();
        QCOMPARE(m->step(), PaymentFlowStep::showFee);
        QTest::qWait(30);
        QCOMPARE(int(w.backend.requestsTo(kInitSub).size()), 0);
    }

    // Accepted without naming a payment to follow: it may have gone out, so
    // it is not confirmed (never "Payment Failed"), and Try Again checks it
    // under the same key.
    void subscriptionWithoutPaymentIdIsNotConfirmed() {
        MembersWorld w;
        subscription(w, {{"annual_fee", 500000}, {"remaining_balance", 10000}});
        // The id is text that is no number, so there is nothing to follow although the request was
        // accepted.
        w.backend.on("POST", kInitSub, CannedResponse::json({{"payment_id", "abc"}}, 200));
        w.open(MembersWorld::shop(), nullptr);
        auto page = w.push(new app::AddSubscriptionPaymentFlow(17, "Ann", std::nullopt));
        auto m = page->machine();
        QVERIFY(stepIs(m, PaymentFlowStep::showFee));
        m->selectFullAmount();
        m->selectMethod(MemberPaymentMethod::mobileMoney);
        m->continueWithMethod();
        m->initiateMobileMoney(QStringLiteral("0772123456"), QStringLiteral("256"));
        QVERIFY(stepIs(m, PaymentFlowStep::failed));
        QVERIFY(m->outcomeUnknown());
        QCOMPARE(m->failureReason(), std::optional<QString>(app::PaymentStatusPoller::unconfirmedReason("The subscription stays pending.")));
        // The machine still holds the key that was sent. A fresh key at this point would turn Try
        // Again into a second payment.
        QCOMPARE(m->actionKey(), QString::fromLatin1(w.backend.requestsTo(kInitSub).first().header("Idempotency-Key")));
    }
};

TAVU_TEST_MAIN(TestMemberPayments)

}  // namespace test_member_payments

#include "test_member_payments.moc"
