// The check-in's payment as the starter at the desk meets it, offscreen on
// the fake back end: the bodies in their order, the phone prefill, the
// session number read again on a fake clock, the annual-fee sheet and its
// two roads (pay now, a grace period for those who may grant one), and the
// printed ticket.

#include "order/orders_world.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "gaming_session/new_gaming_session/annual_sub_required_dialog.h"
#include "gaming_session/new_gaming_session/gaming_session_payment_flow.h"
#include "gaming_session/new_gaming_session/gaming_session_payment_flow_page.h"
#include "my_app.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/dialog_service.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_stack.h"
#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/ui_services.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTimer>

namespace test_gaming_payments {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
using testsupport::waitUntil;
using namespace app;

// Keys in `extra` replace the defaults of the same name or are added to them. The result is null
// when the JSON is not accepted as a business.
std::shared_ptr<const Business> club(Json extra = Json::object()) {
    Json j{{"id", 7}, {"name", "Sample Golf Club"}, {"currency", {{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    auto b = Business::fromJson(j);
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// JSON that is not accepted gives a default BusinessUser and no failure here, so a mistake in a
// fixture shows up only in the test's later comparisons.
BusinessUser person(Json j) {
    auto m = BusinessUser::fromJson(j);
    return m.value_or(BusinessUser{});
}

// A check-in where only the green fees are chosen, so the total equals that one fee. The total is
// not computed: a test that adds the range fees must raise it itself, as screens() does with 80000
// + 20000 = 100000.
GamingPaymentInputs inputs(bool isMember, Json who, std::optional<QString> guestPhone = std::nullopt) {
    GamingPaymentInputs in;
    in.businessUser = person(std::move(who));
    in.isMember = isMember;
    in.guestPhone = guestPhone;
    in.totalAmount = 80000;
    in.currency = "UGX";
    in.greenFeesPaid = true;
    in.greenFeesAmount = 80000;
    in.rangeFeesAmount = 20000;  // not chosen: sent as null
    return in;
}

Json peter() { return {{"id", 81}, {"business_id", 7}, {"user_id", 82}, {"name", "Peter Okello"}, {"phone_number", "+256772123456"}}; }

// The app's main window with a business and a signed-in user, ready for pages to be pushed onto
// its stack. It needs a live OrdersWorld, so tests declare the world first and the desk is
// destroyed before it.
struct Desk {
    MyApp root;
    explicit Desk(testsupport::OrdersWorld& w, std::shared_ptr<const BusinessUser> member = testsupport::member("manager")) {
        // Business and user are set before the window is shown and before a test opens a page, so
        // both are in place when the page is built.
        root.holder<EntityManagement>()->editBusinessModel(club(), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(member), false);
        w.captureToasts();
        root.resize(520, 980);
        root.show();
        QCoreApplication::processEvents();
    }
    // Unlocks the terminal for an operator of business 7, the same id as club(). Server id 55 is
    // the value the bodies are expected to carry as pos_operator_id.
    void loginOperator(const QString& role) {
        PosOperator op;
        op.businessId = 7;
        op.serverId = 55;
        op.operatorName = "Till Joe";
        op.roleSlug = role;
        root.holder<PosSessionProvider>()->loginWithOperator(op);
    }
    QWidget* top() { return root.pageStack()->top(); }
    // The page goes on top of the stack's first page. Events are run once before returning, so
    // that work posted during the push is done when the test looks up buttons and labels.
    GamingSessionPaymentFlowPage* open(const GamingPaymentInputs& in) {
        auto page = new GamingSessionPaymentFlowPage(in);
        NavigationService::push(root.pageStack()->at(0), page);
        QCoreApplication::processEvents();
        return page;
    }
    // The short wait lets pending layout and painting finish before the grab. QVERIFY returns only
    // from this helper: a screenshot that cannot be saved marks the test failed, but the calling
    // test runs on.
    void shoot(const QString& name) {
        QTest::qWait(120);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Gives null when there is no such child; the tests use that to check that a button is not
// offered.
QPushButton* button(QWidget* in, const QString& name) { return in->findChild<QPushButton*>(name); }

// Whether `w` is drawn whole: no widget between it and `top` cuts it.
bool whole(QWidget* w, QWidget* top) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // The widget's rectangle is translated into each ancestor's coordinates and must lie
        // wholly inside it. A label half scrolled out of a viewport fails here even though
        // isVisible() is true for it.
        if (!p->rect().contains(QRect(w->mapTo(p, QPoint(0, 0)), w->size()))) {
            qDebug() << w->objectName() << "cut by" << p->objectName() << p->metaObject()->className() << p->rect()
                     << QRect(w->mapTo(p, QPoint(0, 0)), w->size());
            return false;
        }
        // Tested after the containment check, so `top` itself must hold the widget too. If `top`
        // is not an ancestor, the loop runs out and the answer is false.
        if (p == top) return true;
    }
    return false;
}

// The bodies, prefill and session number tests drive a GamingSessionPaymentFlow without its page,
// and sheet() builds the dialog directly. The others click through a Desk. Slots with a `_data`
// partner run once for each of its rows.
class TestGamingPayments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UIServices::setAssetsDir(testsupport::builtAssetsDir()); }
    // Qt Test calls this after each test and each data row. An answer that was queued but not used
    // would otherwise be given to a later test's dialog.
    void cleanup() { DialogService::clearAnswers(); }
    void bodies_data();
    void bodies();
    void operatorOnlyWhenUnlocked();
    void prefill_data();
    void prefill();
    void sessionNumberReadAgainOnTheClock();
    void sheet_data();
    void sheet();
    void annualFeeSheetFits_data();
    void annualFeeSheetFits();
    void annualFeeRoads_data();
    void annualFeeRoads();
    void printsOneTicket();
    void screens();
};

// Each row holds the whole expected body as text. Amounts are written as 80000.0 because they are
// sent as floating point, and the range fee is null although inputs() gives it 20000, since it was
// not chosen.
void TestGamingPayments::bodies_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("isMember");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("body");
    QTest::newRow("mobile money, member") << "mobile" << true << ""
        << R"({"business_id":7,"phone_number":"+256772123456","amount":80000.0,"total_amount":80000.0,"business_user_id":81,"user_id":82,)"
           R"("is_member":true,"is_minor":false,"green_fees_paid":true,"range_fees_paid":false,"annual_subscription_paid":false,)"
           R"("green_fees_amount":80000.0,"range_fees_amount":null,"annual_subscription_amount":null})";
    // The spaces around the e-mail are expected to be trimmed. A guest has null for both ids and
    // carries the guest fields and create_as_customer at the end.
    QTest::newRow("mobile money, guest with e-mail") << "mobile" << false << "  walk@in.test "
        << R"({"business_id":7,"phone_number":"+256772123456","amount":80000.0,"total_amount":80000.0,"business_user_id":null,"user_id":null,)"
           R"("is_member":false,"is_minor":false,"green_fees_paid":true,"range_fees_paid":false,"annual_subscription_paid":false,)"
           R"("green_fees_amount":80000.0,"range_fees_amount":null,"annual_subscription_amount":null,)"
           R"("guest_name":"Walk In","guest_phone":"+256700111222","guest_email":"walk@in.test","create_as_customer":true})";
    // An e-mail of blanks only leaves guest_email out altogether. Unlike the mobile money body,
    // this one has no phone_number or amount but has a currency_id, the 3 of club().
    QTest::newRow("cash, guest without e-mail") << "cash" << false << "  "
        << R"({"business_id":7,"business_user_id":null,"user_id":null,"is_member":false,"is_minor":false,"green_fees_paid":true,)"
           R"("range_fees_paid":false,"annual_subscription_paid":false,"green_fees_amount":80000.0,"range_fees_amount":null,)"
           R"("annual_subscription_amount":null,"total_amount":80000.0,"currency_id":3,"guest_name":"Walk In",)"
           R"("guest_phone":"+256700111222","create_as_customer":true})";
    // The external road differs from cash by payment_method_slug at the end; a member's body has
    // no guest fields.
    QTest::newRow("external, member") << "external" << true << ""
        << R"({"business_id":7,"business_user_id":81,"user_id":82,"is_member":true,"is_minor":false,"green_fees_paid":true,)"
           R"("range_fees_paid":false,"annual_subscription_paid":false,"green_fees_amount":80000.0,"range_fees_amount":null,)"
           R"("annual_subscription_amount":null,"total_amount":80000.0,"currency_id":3,"payment_method_slug":"external_payment"})";
    // The card body places total_amount before the fee flags and has no currency_id, so its order
    // cannot be shared with the instant body's.
    QTest::newRow("card, member") << "card" << true << ""
        << R"({"business_id":7,"business_user_id":81,"user_id":82,"is_member":true,"is_minor":false,"total_amount":80000.0,)"
           R"("green_fees_paid":true,"range_fees_paid":false,"annual_subscription_paid":false,"green_fees_amount":80000.0,)"
           R"("range_fees_amount":null,"annual_subscription_amount":null})";
}

void TestGamingPayments::bodies() {
    QFETCH(QString, road);
    QFETCH(bool, isMember);
    QFETCH(QString, email);
    QFETCH(QString, body);
    // A guest from a member screen: the phone on record lacks its "+".
    const auto in = isMember ? inputs(true, peter()) : inputs(false, Json{{"name", "Walk In"}, {"phone_number", "256700111222"}});
    GamingSessionPaymentFlow f(in);
    f.bind(club(), 7);
    f.setEmail(email);
    // The typed number starts with a local 0. The expected "+256772123456" shows that the 0 gives
    // way to the calling code 256.
    f.setPhoneText("0772123456");
    f.setCountry(CountryList::defaultSelectedCountry());
    Json sent = road == "mobile" ? f.mobileMoneyBody(*f.fullPhoneNumber())
                : road == "card" ? f.cardBody()
                                 : f.instantBody(road == "external");
    // ordered_json writes keys in the order they were inserted, so comparing the text checks the
    // order of the fields as well as their values.
    QCOMPARE(QString::fromStdString(sent.dump()), body);
}

// One flow is asked for its bodies before login, after login and after locking. It is bound only
// once, so the operator has to be looked up when a body is built and not remembered from bind().
void TestGamingPayments::operatorOnlyWhenUnlocked() {
    testsupport::OrdersWorld w;
    Desk d(w);
    auto* session = d.root.holder<PosSessionProvider>();
    GamingSessionPaymentFlow f(inputs(true, peter()));
    f.bind(club(), 7, session, d.root.holder<EntityManagement>());
    QVERIFY(!f.instantBody(false).contains("pos_operator_id"));
    d.loginOperator("sales");
    QCOMPARE(f.instantBody(false).value("pos_operator_id", Json()), Json(55));
    QCOMPARE(f.mobileMoneyBody("+256772123456").value("pos_operator_id", Json()), Json(55));
    // The card body leaves the operator out even while one is logged in.
    QVERIFY(!f.cardBody().contains("pos_operator_id"));
    session->lock();
    QVERIFY(!f.instantBody(false).contains("pos_operator_id"));
}

void TestGamingPayments::prefill_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("country");
    QTest::newRow("Uganda") << "+256772123456" << "772123456" << "UG";
    QTest::newRow("Kenya") << "+254712345678" << "712345678" << "KE";
    // Without a "+" no calling code is looked for: the digits stay as stored and the default
    // country is kept.
    QTest::newRow("no plus") << "0772123456" << "0772123456" << "UG";
    // Calling code 1 is shared by several countries; the row expects US and the ten digits after
    // the 1.
    QTest::newRow("North America keeps its digits") << "+14155550123" << "4155550123" << "US";
    // A calling code with nothing after it leaves the field empty.
    QTest::newRow("too short") << "+256" << "" << "UG";
}

// A stored number is split by its longest calling code; its digits stay.
void TestGamingPayments::prefill() {
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(QString, country);
    GamingSessionPaymentFlow f(inputs(true, Json{{"id", 81}, {"name", "Peter"}, {"phone_number", stored.toStdString()}}));
    QCOMPARE(f.phoneText(), field);
    QCOMPARE(f.country().countryCode, country);
    // Calling code and field must join to the stored number again, as "+254" and "712345678" do.
    // The row without a plus is left out because its field still has the leading 0, and the short
    // one because its field is empty.
    if (!field.isEmpty() && (country != "UG" || stored.startsWith("+256")))
        QCOMPARE(*f.fullPhoneNumber(), "+" + f.country().phoneCode + field);
}

void TestGamingPayments::sessionNumberReadAgainOnTheClock() {
    testsupport::OrdersWorld w;
    const auto was = PaymentStatusPoller::defaultInterval();
    PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(150));
    // The default interval is shared by the whole program. The guard puts it back even when a
    // failing check returns early.
    auto restore = qScopeGuard([was] { PaymentStatusPoller::setDefaultInterval(was); });
    w.backend.on("POST", "gaming_sessions/initiate-payment", CannedResponse::json({{"payment_id", 77}}, 201));
    w.backend.on("GET", "payments/77/status", CannedResponse::json({{"status", "successful"}}));
    GamingSessionPaymentFlow f(inputs(true, peter()));
    QList<std::chrono::milliseconds> waits;
    // Stands in for the real wait: it notes the length asked for and runs the continuation on the
    // next turn of the event loop, so six seconds of waiting cost almost nothing.
    f.setWait([&](std::chrono::milliseconds d, std::function<void()> then) {
        waits << d;
        QTimer::singleShot(0, &f, std::move(then));
    });
    f.bind(club(), 7);
    f.proceed();
    QVERIFY(waitUntil([&] { return f.step() == GamingPaymentStep::success && !f.isFetchingSessionId(); }));
    // The status answer carries no session id, so the flow asks again three times, two seconds
    // apart, and then stops.
    QCOMPARE(waits, (QList<std::chrono::milliseconds>{std::chrono::seconds(2), std::chrono::seconds(2), std::chrono::seconds(2)}));
    // One request found the payment successful and three looked for the session number. When none
    // brings it, the step is still success and both the id and the code stay empty.
    QCOMPARE(w.backend.requestsTo("payments/77/status").size(), 1 + 3);
    QVERIFY(!f.gamingSessionId());
    QVERIFY(!f.sessionCode());
}

void TestGamingPayments::sheet_data() {
    QTest::addColumn<QString>("details");
    QTest::addColumn<QStringList>("shown");
    // The same kind of amount comes as a string, an integer and a floating point number, and all
    // three must be shown alike, with the currency in front and thousands grouped.
    QTest::newRow("mixed kinds") << R"({"member_name":"Grace Atim","annual_fee":"150000","amount_paid":50000,"balance_remaining":100000.0,"currency":"KES"})"
                                 << QStringList{"Grace Atim", "KES 150,000", "KES 50,000", "KES 100,000"};
    // With no details the name falls back to "Unknown" and the amounts to a bare 0 without a
    // currency.
    QTest::newRow("empty") << "{}" << QStringList{"Unknown", "0", "0", "0"};
}

void TestGamingPayments::sheet() {
    QFETCH(QString, details);
    QFETCH(QStringList, shown);
    // The empty third argument is the grace period callback. Without it the dialog makes no such
    // button, which is how a caller withholds the choice.
    AnnualSubRequiredDialog without(Json::parse(details.toStdString()), [] {}, {}, [] {});
    QStringList got;
    for (const char* n : {"memberName", "annualFee", "amountPaid", "balanceRemaining"}) got << without.findChild<QLabel*>(n)->text();
    QCOMPARE(got, shown);
    QVERIFY(!button(&without, "grantGracePeriod"));
    AnnualSubRequiredDialog with(Json::parse(details.toStdString()), [] {}, [] {}, [] {});
    QStringList order;
    for (auto* b : with.findChildren<QPushButton*>()) order << b->objectName();
    // findChildren follows the tree of child objects, so this also fixes the order of the buttons
    // there and that there are no others.
    QCOMPARE(order, (QStringList{"payNow", "grantGracePeriod", "cancel"}));
    // A hexadecimal string is accepted: 0x1A is 1 * 16 + 10 = 26. The next check shows that blanks
    // around a number are ignored.
    QCOMPARE(AnnualSubRequiredDialog::_parseInt(Json("0x1A")), int64_t(26));
    QCOMPARE(AnnualSubRequiredDialog::_parseDouble(Json(" 2.5 ")), 2.5);
}

// The sheet on a tall and a short window: every button shows whole; on the
// short one the member and the fee scroll above them.
void TestGamingPayments::annualFeeSheetFits_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("980 px") << 980 << false;
    QTest::newRow("560 px") << 560 << true;
}

void TestGamingPayments::annualFeeSheetFits() {
    QFETCH(int, height);
    QFETCH(bool, scrolls);
    testsupport::OrdersWorld w;
    Desk d(w);
    d.root.resize(520, height);
    QCoreApplication::processEvents();
    const Json details{{"member_name", "Peter Okello"}, {"annual_fee", 300000}, {"amount_paid", "0"}, {"balance_remaining", 300000},
                       {"currency", "UGX"}};
    AnnualSubRequiredDialog::show(d.root.pageStack()->at(0), details, [] {}, [] {}, [] {});
    AnnualSubRequiredDialog* sheet = nullptr;
    // The sheet is looked up until it exists and is visible, as it need not be there when show()
    // returns.
    QVERIFY(waitUntil([&] { return (sheet = d.root.findChild<AnnualSubRequiredDialog*>()) != nullptr && sheet->isVisible(); }));
    QTest::qWait(400);  // the sheet has risen
    d.shoot(QStringLiteral("gaming_payment_annual_fee_sheet_%1").arg(height));
    for (const char* name : {"payNow", "grantGracePeriod", "cancel"}) {
        QPushButton* b = button(sheet, name);
        QVERIFY2(b && b->isVisible(), name);
        QVERIFY2(whole(b, &d.root), name);
    }
    auto scroll = sheet->findChild<QScrollArea*>("annualSubScroll");
    QVERIFY(scroll);
    // A scroll bar maximum above 0 means the content is taller than its viewport: expected at 560
    // px, not at 980.
    QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
    // What scrolls is whole: the title and the balance can be brought into view.
    auto balance = sheet->findChild<QLabel*>("balanceRemaining");
    // whole() also checks the scroll area's viewport, so the label has to be scrolled into it
    // first; on the short window it may start outside.
    scroll->ensureWidgetVisible(balance);
    QCoreApplication::processEvents();
    QVERIFY(whole(balance, &d.root));
}

// The refusal of a member whose annual fee is unpaid, and its two roads.
void TestGamingPayments::annualFeeRoads_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("manager grants grace") << "grace";
    QTest::newRow("cashier on a manager's terminal") << "cashier";
    QTest::newRow("pay now") << "pay";
}

void TestGamingPayments::annualFeeRoads() {
    QFETCH(QString, road);
    testsupport::OrdersWorld w;
    int initiations = 0;
    w.backend.on("POST", "gaming_sessions/initiate-payment", [&](const RecordedRequest&) {
        // Only the first check-in is refused. The second succeeds, so a count of 2 proves that the
        // flow tried again by itself.
        if (++initiations == 1)
            return CannedResponse::json({{"message", "Annual subscription required"}, {"error_code", "ANNUAL_SUB_REQUIRED"},
                                         {"details", {{"member_name", "Peter Okello"}, {"annual_fee", 300000}, {"amount_paid", "0"},
                                                      {"balance_remaining", 300000}, {"currency", "UGX"}, {"business_user_id", "81"}}}}, 403);
        return CannedResponse::json({{"payment_id", 78}}, 201);
    });
    w.backend.on("POST", "business_users/81/set-grace-period", CannedResponse::json({{"message", "ok"}}));
    // The payment stays pending, which holds the flow at waitingForPayment for the check near the
    // end.
    w.backend.on("GET", "payments/78/status", CannedResponse::json({{"status", "pending"}}));
    Desk d(w);
    // The signed-in user is still a manager, but the operator at the till has the "sales" role.
    // The missing grace button shows that the operator's role decides.
    if (road == "cashier") d.loginOperator("sales");
    auto page = d.open(inputs(true, peter()));
    button(page, "mainPaymentButton")->click();
    AnnualSubRequiredDialog* sheet = nullptr;
    QVERIFY(waitUntil([&] { return (sheet = d.root.findChild<AnnualSubRequiredDialog*>()) != nullptr; }));
    // The refusal leaves the flow at the phone step and not at failed, so the check-in can be sent
    // again from there.
    QCOMPARE(page->flow()->step(), GamingPaymentStep::enterPhone);
    if (road == "grace") d.shoot("gaming_payment_annual_fee_sheet");
    if (road == "cashier") {
        QVERIFY(!button(sheet, "grantGracePeriod"));
        return;
    }
    if (road == "grace") {
        QVERIFY(button(sheet, "grantGracePeriod"));
        // The answer to the date question must be queued before the click that asks it. Fourteen
        // days from today must then reach the server as yyyy-MM-dd.
        DialogService::setNextAnswer(QDate::currentDate().addDays(14));
        button(sheet, "grantGracePeriod")->click();
        QVERIFY(waitUntil([&] { return initiations == 2; }));
        const auto grace = w.backend.requestsTo("business_users/81/set-grace-period");
        QCOMPARE(grace.size(), 1);
        QCOMPARE(grace[0].json["grace_period_until"], Json(QDate::currentDate().addDays(14).toString("yyyy-MM-dd").toStdString()));
        // The grace period first, then the check-in again.
        QStringList order;
        for (const auto& r : w.backend.requests())
            if (r.method == "POST") order << r.apiPath;
        QCOMPARE(order, (QStringList{"gaming_sessions/initiate-payment", "business_users/81/set-grace-period",
                                     "gaming_sessions/initiate-payment"}));
    } else {
        button(sheet, "payNow")->click();
        // Two conditions are needed: the payment page may be on top once the sheet has gone, and
        // the sheet is itself an overlay above that page. Only a newly pushed page meets both.
        QVERIFY(waitUntil([&] { return d.top() != page && !d.root.pageStack()->isOverlay(d.top()); }));
        // The result true tells the waiting flow that the fee was paid, and it then repeats the
        // check-in.
        NavigationService::pop(d.top(), true);  // the fee was paid
        QVERIFY(waitUntil([&] { return initiations == 2; }));
    }
    const auto sent = w.backend.requestsTo("gaming_sessions/initiate-payment");
    QCOMPARE(sent[1].json["phone_number"], sent[0].json["phone_number"]);
    QVERIFY(w.toastTexts(ToastKind::Info).contains("Retrying check-in..."));
    QVERIFY(waitUntil([&] { return page->flow()->step() == GamingPaymentStep::waitingForPayment; }));
    // Polling would go on while the payment is pending, so it is stopped before the desk and the
    // fake back end are destroyed.
    page->flow()->shutDown();
}

void TestGamingPayments::printsOneTicket() {
    testsupport::OrdersWorld w;
    w.backend.on("POST", "gaming_sessions/create-with-instant-payment", CannedResponse::json({{"gaming_session_id", 901}}, 201));
    Desk d(w);
    // The name has one letter that Latin-1 can hold and one that it cannot, for the check of the
    // ticket's text below.
    auto page = d.open(inputs(true, Json{{"id", 81}, {"name", "Zo\u00eb \u674e"}}));
    page->flow()->selectMethod(PaymentChoice::cash);
    // Queued before the click because the cash payment asks for a confirmation.
    DialogService::setNextAnswer(true);
    button(page, "mainPaymentButton")->click();
    QVERIFY(waitUntil([&] { return page->flow()->step() == GamingPaymentStep::success; }));
    auto print = button(page, "printReceipt");
    QVERIFY(print && print->isEnabled());
    print->click();
    print->click();  // the second press of the same job does nothing
    QVERIFY(waitUntil([&] { return !w.printed.isEmpty() && !page->isPrinting(); }));
    // Leaves time for a second ticket to turn up; counting at once could miss it.
    QTest::qWait(50);
    QCOMPARE(w.printed.size(), 1);
    const QByteArray& t = w.printed[0];
    QVERIFY(t.contains(R"({"type":"session","id":"901"})"));
    // The ticket is in a single-byte encoding: ë becomes the byte EB and the character outside it
    // becomes a question mark.
    QVERIFY(t.contains("Player: Zo\xeb ?"));
    QVERIFY(t.contains("Session #901"));
}

// Every step as the starter sees it.
void TestGamingPayments::screens() {
    testsupport::OrdersWorld w;
    const auto was = PaymentStatusPoller::defaultInterval();
    // Short enough for a quick test, yet three polls leave time to take the screenshot of the
    // waiting step before the payment fails.
    PaymentStatusPoller::setDefaultInterval(std::chrono::milliseconds(300));
    auto restore = qScopeGuard([was] { PaymentStatusPoller::setDefaultInterval(was); });
    w.backend.on("POST", "gaming_sessions/initiate-payment", CannedResponse::json({{"payment_id", 79}}, 201));
    int polls = 0;
    w.backend.on("GET", "payments/79/status", [&](const RecordedRequest&) {
        // The first two polls answer pending and the third failed, with the reason the page has to
        // show.
        return CannedResponse::json(++polls < 3 ? Json{{"status", "pending"}} : Json{{"status", "failed"}, {"reason_for_failure", "Insufficient balance"}});
    });
    Desk d(w);
    // The guest's record has no phone here; the number comes in separately and must appear on the
    // page's guest line.
    auto in = inputs(false, Json{{"name", "Walk In"}}, QStringLiteral("+256700111222"));
    in.rangeFeesPaid = true;
    in.totalAmount = 100000;
    auto page = d.open(in);
    QCOMPARE(page->findChild<QLabel*>("guestPhoneLine")->text(), QStringLiteral("Phone: +256700111222"));
    QVERIFY(page->findChild<QLabel*>("chip_NON-MEMBER"));
    d.shoot("gaming_payment_method_choice");
    button(page, "mainPaymentButton")->click();
    QVERIFY(waitUntil([&] { return page->flow()->step() == GamingPaymentStep::waitingForPayment; }));
    d.shoot("gaming_payment_waiting");
    QVERIFY(waitUntil([&] { return page->flow()->step() == GamingPaymentStep::failed; }));
    QCOMPARE(page->findChild<QLabel*>("failureReason")->text(), QStringLiteral("Insufficient balance"));
    d.shoot("gaming_payment_failed");
    button(page, "tryAgain")->click();
    // Checked straight after the click: trying again returns to the phone step at once, where
    // another method can be chosen.
    QCOMPARE(page->flow()->step(), GamingPaymentStep::enterPhone);
    page->flow()->selectMethod(PaymentChoice::externalPayment);
    w.backend.on("POST", "gaming_sessions/create-with-instant-payment", CannedResponse::json({{"gaming_session_id", 902}}, 201));
    DialogService::setNextAnswer(true);
    button(page, "mainPaymentButton")->click();
    QVERIFY(waitUntil([&] { return page->flow()->step() == GamingPaymentStep::success; }));
    QCOMPARE(DialogService::asked().last().title, QStringLiteral("External Payment"));
    // The confirmation must name the whole amount, green and range fees together, formatted with
    // the currency.
    QVERIFY(DialogService::asked().last().text.contains("UGX 100,000.00"));
    d.shoot("gaming_payment_success");
    button(page, "done")->click();
    QCoreApplication::processEvents();
    // The page may already be deleted by now, so its pointer is only compared and not used.
    QVERIFY(d.top() != page);
}

TAVU_TEST_MAIN(TestGamingPayments)
}  // namespace test_gaming_payments

#include "test_gaming_payments.moc"
