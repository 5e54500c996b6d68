// Checkout's rules and roads without a window: defaults, submit
// availability, the split check, the body sent to the fake back end, a
// retry after a lost answer, and a sale queued in the local database.

#include "offline/offline_test_util.h"

#include "business/business.h"
#include "business_price/business_price.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "checkout/models/checkout_items.h"
#include "checkout/checkout_state.h"
#include "offline/connectivity_service.h"
#include "offline/sync_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/communication_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_program.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QFile>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <signal.h>
#include <sqlite3.h>

namespace test_checkout_state {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

// Gives -1, not 0, when the count can't be read: a failed prepare leaves st null, the step then
// returns no row, and finalizing a null statement does nothing. A test that expects an empty queue
// therefore fails on an unreadable table instead of passing.
int pendingRows(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM pending_orders", -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

// The sample back end as its own program, so that it can be stopped and
// continued like a server that hangs.
// The sample owner signed in on the sample back end program as the sign-in
// page leaves it.
bool signInAsTheSampleOwner(const testsupport::SampleProgram& sample) {
    QNetworkAccessManager net;
    // The path is appended as it stands, so the base URL has to end with a slash.
    QNetworkRequest request(QUrl(sample.envValue("TAVU_API_BASE_URL") + "auth/login"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply =
        net.post(request, QByteArray::fromStdString(Json{{"email", "owner@sample-shop.example"}, {"password", "sample123"}}.dump()));
    testsupport::waitUntil([&] { return reply->isFinished(); });
    // Parsing with exceptions off turns an empty or malformed body into a discarded value. That
    // value is not an object, so a login that got no answer ends in false at the check below.
    const Json in = Json::parse(reply->readAll().toStdString(), nullptr, false);
    reply->deleteLater();
    if (!in.is_object() || !in.contains("token")) return false;
    // Both preferences are written only after a token was found, so a refused login leaves the
    // stored ones as they were.
    app::PrefsService::setString("server_access_token", QString::fromStdString(in["token"].get<std::string>()));
    app::PrefsService::setString("laravel_user_data", QString::fromStdString(in["user"].dump()));
    return true;
}

// The id 3 is the same one shop() gives as currency_id, so listings and business agree on the
// currency.
Json currency() { return {{"id", 3}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}; }

// Listing and product ids differ on purpose of the checks: listing 12 carries product 512, so a
// body that sent the product's id would fail the products comparison in onlineSale.
std::shared_ptr<const app::BusinessPrice> listing(int id, double price, bool batches = false) {
    Json j{{"id", id}, {"price", price}, {"currency", currency()},
           {"product", {{"id", 500 + id}, {"name", "Item " + std::to_string(id)}}}};
    // A line made with these flags and added without choosing a batch is what blocks Submit in the
    // "batches missing" row.
    if (batches) j["track_inventory"] = true, j["use_batch_tracking"] = true;
    return std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(j));
}

// The flags are copied last, so a flag with the name of a basic field replaces it. An empty object
// leaves just the four basic fields, and the state then works from the business's own defaults.
std::shared_ptr<const app::Business> shop(const Json& flags) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency_id", 3}, {"currency", currency()}};
    for (auto it = flags.begin(); it != flags.end(); ++it) j[it.key()] = it.value();
    return std::make_shared<const app::Business>(*app::Business::fromJson(j));
}

// The id given here is the key by which the split tests address a customer in amountEdited,
// getCustomerAmount and removeItem.
std::shared_ptr<const app::BusinessUser> person(int id, const std::string& name) {
    return std::make_shared<const app::BusinessUser>(*app::BusinessUser::fromJson({{"id", id}, {"name", name}}));
}

// One checkout with the models it works on. The state holds pointers to cart and customers, so it
// must stay declared after them: members are built in order and destroyed in reverse, which keeps
// both models alive for the state's whole life. A copied Sale would still point into the first
// one.
struct Sale {
    app::CheckoutItems cart;
    app::CheckoutCustomer customers;
    app::CheckoutState state;
    // The business id is passed apart from the business itself, whose id stays 7 whatever is given
    // here; outageDriveWithAStoppedBackEnd passes 1. Without a session the state is bound to no
    // operator.
    Sale(bool walkIn, const Json& flags, const app::PosSessionProvider* session = nullptr, int64_t businessId = 7)
        : state(walkIn, false, &cart, &customers) {
        state.bind(shop(flags), businessId, session);
    }
    // Adds the same listing under the same key once per unit, and the cart merges the repeats into
    // one line: add(12, 2500, 2) gives one line of quantity 2 and a subtotal of 5000.
    void add(int id, double price, int quantity = 1) {
        auto l = listing(id, price);
        for (int i = 0; i < quantity; ++i) cart.addProduct(QString::number(id), l);
    }
};

// Submits once with a short wait for the answer meant to be lost; what is
// sent after it has the usual time, however busy the machine.
bool loseOneSubmit(app::CheckoutState& state) {
    app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
    state.submit();
    // True means only that the submission ended within the wait, not that the sale went through;
    // callers check that through finished or the toasts.
    const bool ended = testsupport::waitUntil([&] { return !state.isSubmitting(); });
    // The time-out is a static setting shared by all requests, so it is put back before returning,
    // also when the wait ran out.
    app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
    return ended;
}

// Two sorts of tests share this class. Rule tests build only a Sale and read the state; submission
// tests also open an offlinetest::Fixture for the fake back end and the local database, and check
// its ok flag before using either. A slot ending in _data fills the table for the slot of the same
// name, which runs once per row.
class TestCheckoutState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(testsupport::FakeConnectivity::instance().set(true, false)); }
    // Runs after each test or row, failed ones too, so a test that ends offline, as
    // queuedWithoutInternet does, can't pass that on to the next.
    void cleanup() { QVERIFY(testsupport::FakeConnectivity::instance().set(true, false)); }

    void defaults_data() {
        QTest::addColumn<bool>("walkIn");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("payNow");
        // The stored default counts only while its method is enabled: bank_card holds here, and
        // the next row, with cards off, falls back to cash.
        QTest::newRow("card default, cards on") << true << R"({"default_selected_payment_method":"bank_card","is_bank_enabled":true})" << "bank_card" << false;
        QTest::newRow("card default, cards off") << true << R"({"default_selected_payment_method":"bank_card","is_bank_enabled":false})" << "cash" << false;
        // For a sale with customers an enabled wallet wins even over a stored default of cash, and
        // it turns payNow on although nothing enforces payment.
        QTest::newRow("wallets on, customers") << false << R"({"default_selected_payment_method":"cash","enable_entity_wallets":true})" << "entity_wallet" << true;
        QTest::newRow("wallets off, customers") << false << R"({"enable_entity_wallets":false})" << "cash" << false;
        // The selected method is not left empty when all three are off; cash remains as the last
        // resort.
        QTest::newRow("every method off") << true << R"({"is_cash_enabled":false,"is_mobile_money_enabled":false,"is_bank_enabled":false})" << "cash" << false;
        // With no default stored, a walk-in sale starts on mobile_money, where the customer sale
        // with wallets off starts on cash. Enforcement is what turns payNow on here.
        QTest::newRow("walk-in, enforced") << true << R"({"enforce_payment_before_service":true})" << "mobile_money" << true;
    }
    void defaults() {
        QFETCH(bool, walkIn);
        QFETCH(QString, flags);
        QFETCH(QString, method);
        QFETCH(bool, payNow);
        Sale s(walkIn, Json::parse(flags.toStdString()));
        QCOMPARE(s.state.selectedPaymentMethod(), method);
        QCOMPARE(s.state.payNow(), payNow);
        // Before a business is known, a sale with customers starts on the wallet. This doesn't
        // depend on the row and is simply checked again in each.
        QCOMPARE(app::CheckoutState::defaultMethod(nullptr, false), QString("entity_wallet"));
    }

    void submitAvailability_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("batchLine");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty cart") << 0 << "" << false << false;
        QTest::newRow("plain sale") << 1 << "" << false << true;
        QTest::newRow("discount below subtotal") << 1 << "999" << false << true;
        // The discount has to be strictly below the subtotal: with one line of 1000, 999 passes
        // and 1000 does not.
        QTest::newRow("discount equal to subtotal") << 1 << "1000" << false << false;
        QTest::newRow("negative discount") << 1 << "-5" << false << false;
        // Text that is not a plain number blocks the sale instead of counting as none.
        QTest::newRow("unreadable discount") << 1 << "abc" << false << false;
        // Two lines are needed here. Against a subtotal of 1000 the amount 1500.50 would be
        // blocked for its size, and the row would say nothing about the comma; against 2000 it
        // passes.
        QTest::newRow("discount with thousands comma") << 2 << "1,500.50" << false << true;
        // The batch line comes on top of an ordinary one, so a single line without its batch is
        // enough to block the whole sale.
        QTest::newRow("batches missing") << 1 << "" << true << false;
    }
    void submitAvailability() {
        QFETCH(int, lines);
        QFETCH(QString, discount);
        QFETCH(bool, batchLine);
        QFETCH(bool, enabled);
        Sale s(true, Json::object());
        // Each line gets its own id, 10, 11 and so on, so the lines stay separate instead of
        // merging into one with a higher quantity.
        for (int i = 0; i < lines; ++i) s.add(10 + i, 1000);
        if (batchLine) s.cart.addProduct("30", listing(30, 1000, true));
        s.state.setDiscountText(discount);
        QCOMPARE(s.state.submitEnabled(), enabled);
    }

    // Typed discounts: the sentence under the field, whether Submit is on, and
    // whether a submission sends anything.
    void typedDiscounts_data() {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sent");
        QTest::newRow("letters") << "abc12x" << "Enter the discount as a number, such as 1500 or 1,500.50." << false;
        QTest::newRow("negative") << "-500" << "The discount cannot be negative." << false;
        QTest::newRow("thousands comma") << "1,500.50" << "" << true;
        QTest::newRow("several points") << "1.2.3" << "Enter the discount as a number, such as 1500 or 1,500.50." << false;
        QTest::newRow("empty") << "" << "" << true;
        QTest::newRow("zero") << "0" << "" << true;
        // The sale in this test is 2 x 2500, so 6000 is above the subtotal of 5000 while 1,500.50
        // is below it.
        QTest::newRow("over the total") << "6000" << "Discount must be less than the subtotal" << false;
    }
    void typedDiscounts() {
        QFETCH(QString, discount);
        QFETCH(QString, message);
        QFETCH(bool, sent);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "orders/create", CannedResponse::json({{"order", {{"id", 93}}}}, 201));
        // The cash default matters: an enforced walk-in sale without one would start on
        // mobile_money, as the defaults table shows.
        Sale s(true, {{"enforce_payment_before_service", true}, {"default_selected_payment_method", "cash"}});
        s.add(12, 2500, 2);
        s.state.setDiscountText(discount);
        // No error is an empty optional, which value_or turns into the empty message of the table.
        QCOMPARE(s.state.discountError().value_or(QString()), message);
        QCOMPARE(s.state.submitEnabled(), sent);
        // Called even where Submit is off, to show that submit() itself refuses a bad discount and
        // doesn't rely on the button being disabled.
        s.state.submit();
        if (!sent) {
            // A request sent by mistake would arrive only after the event loop has run, so the
            // count of zero is read after a short wait; read at once it would prove nothing.
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo("orders/create").size(), 0);
            return;
        }
        QTRY_COMPARE(f.backend.requestsTo("orders/create").size(), 1);
        // The typed text reaches the back end as the number 1500.5, without comma or trailing
        // zero.
        if (discount == "1,500.50") QCOMPARE(f.backend.requestsTo("orders/create").first().json["discount"], Json(1500.5));
    }

    void splitMessages_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("10,000") << 10000.0 << "" << true;
        // The amounts stay at 6000 + 4000 = 10,000 and the order total moves around them. Here
        // they fall 50 short, which is a mismatch; in the next row they are 1000 too many, which
        // has a message of its own.
        QTest::newRow("10,050") << 10050.0 << "Total amounts don't match order total" << false;
        QTest::newRow("9,000") << 9000.0 << "Total amounts exceed order total" << false;
    }
    void splitMessages() {
        QFETCH(double, total);
        QFETCH(QString, message);
        QFETCH(bool, enabled);
        Sale s(false, {{"enable_entity_wallets", false}});
        s.add(1, total);
        s.customers.addCustomer(person(1, "Ann"));
        s.customers.addCustomer(person(2, "Ben"));
        s.state.amountEdited(1, "6000");
        s.state.amountEdited(2, "4000");
        QCOMPARE(s.state.customerAmountsError().value_or(QString()), message);
        QCOMPARE(s.state.submitEnabled(), enabled);
        // An emptied field leaves that member to the equal split.
        s.state.amountEdited(2, "  ");
        // Blanks alone count as an emptied field, and the amount becomes absent rather than 0,
        // which would be a share of nothing.
        QCOMPARE(s.customers.getCustomerAmount(2), std::nullopt);
        // A leftover amount of a one-customer sale blocks nothing.
        s.customers.removeItem(2);
        QVERIFY(s.state.submitEnabled());
        // Ann still holds 6000 while the total is 9,000, 10,000 or 10,050 depending on the row.
        // With one customer left there is no split, so her amount must stay out of the body.
        QVERIFY(!s.state.onlineBody().contains("customer_amounts"));
    }

    // A customer's amount is read by the one amount field: "-500" beside
    // "10,500" sums to the total yet is refused; "1,500" reads 1500.
    void splitAmountsAsTyped_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("grouped") << "8,500" << "1,500" << "";
        QTest::newRow("negative") << "10,500" << "-500" << "The amount cannot be negative.";
        // Read as an exponent, 1e3 would be 1000 and complete the 10,000, so the row shows that
        // the form of the text is refused even where the sum would fit.
        QTest::newRow("exponent") << "9000" << "1e3" << "Enter the amount as a number, such as 1500 or 1,500.50.";
    }
    void splitAmountsAsTyped() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        Sale s(false, {{"enable_entity_wallets", false}});
        s.add(1, 10000.0);
        s.customers.addCustomer(person(1, "Ann"));
        s.customers.addCustomer(person(2, "Ben"));
        s.state.amountEdited(1, first);
        s.state.amountEdited(2, second);
        QCOMPARE(s.state.customerAmountsError().value_or(QString()), message);
        QCOMPARE(s.state.submitEnabled(), message.isEmpty());
        // The state keeps the refused text per customer, apart from the amounts, and has none for
        // a customer whose text was accepted.
        QCOMPARE(s.state.refusedAmountText(2).has_value(), !message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(s.customers.getCustomerAmount(2), std::optional<double>(1500));
            return;
        }
        // A refused text stores no amount at all, neither the negative number nor the part that
        // could be read.
        QCOMPARE(s.customers.getCustomerAmount(2), std::nullopt);
        // Taking the customer off the sale takes the refusal along.
        s.customers.removeItem(2);
        // The removal goes straight to the customer model, so the state is asked to check the
        // amounts again before Submit is read.
        s.state.validateCustomerAmounts();
        QVERIFY(s.state.submitEnabled());
    }

    // Follows one cash sale through the normal road: submit, the back end's answer with order 88,
    // the print hook, then finished. Afterwards the recorded request is compared with the body the
    // back end expects.
    void onlineSale() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "orders/create", CannedResponse::json({{"order", {{"id", 88}}}}, 201));
        app::PosSessionProvider desk;
        app::PosOperator op;
        op.serverId = 55;
        op.operatorName = "Grace";
        desk.loginWithOperator(op);
        Sale s(true, {{"enforce_payment_before_service", true}, {"default_selected_payment_method", "cash"}}, &desk);
        s.add(12, 2500, 2);
        QString printed;
        app::CheckoutState::Hooks hooks;
        // The hook gets the new order's id as text, so the numeric 88 of the answer arrives as
        // "88". It calls done at once, so printing holds nothing up.
        hooks.printRecorded = [&](const QString& id, std::function<void()> done) { printed = id, done(); };
        s.state.setHooks(hooks);
        QSignalSpy finished(&s.state, &app::CheckoutState::finished);
        s.state.submit();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(printed, QString("88"));
        const Json sent = f.backend.requestsTo("orders/create").first().json;
        std::vector<std::string> keys;
        for (auto it = sent.begin(); it != sent.end(); ++it) keys.push_back(it.key());
        // Json is the ordered variant, so the keys come out in the order they were inserted.
        // Adding, dropping or moving a key in the body fails this comparison.
        QCOMPARE(keys, (std::vector<std::string>{"payment_method_slug", "sub_total", "discount", "currency_id", "note",
                                                  "walk_in", "business_id", "products", "business_user_ids",
                                                  "grand_total", "order_source", "pos_operator_id"}));
        // A discount that was not typed goes out as null, not as 0.
        QCOMPARE(sent["discount"], Json(nullptr));
        QCOMPARE(sent["business_user_ids"], Json::array());
        QCOMPARE(sent["order_source"], Json("other"));
        QCOMPARE(sent["pos_operator_id"], Json(55));
        // The two units become one entry with the price of a single unit, 2500, not the line total
        // of 5000.
        QCOMPARE(sent["products"], Json::parse(R"([{"business_price_id":12,"quantity":2,"price":2500.0}])"));
    }

    void retryAfterLostAnswerKeepsTheKey() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        testsupport::ToastRecorder toasts;
        int calls = 0;
        f.backend.on("POST", "orders/create", [&](const testsupport::RecordedRequest&) {
            CannedResponse r = CannedResponse::json({{"order", {{"id", 90}}}});
            // True for the first call only: the first submission hangs until its time-out and the
            // second is answered.
            r.neverAnswer = ++calls == 1;
            return r;
        });
        Sale s(true, {{"enforce_payment_before_service", true}, {"default_selected_payment_method", "cash"}});
        s.add(12, 2500);
        QSignalSpy finished(&s.state, &app::CheckoutState::finished);
        QVERIFY(loseOneSubmit(s.state));
        // A lost answer doesn't finish the sale, so the same state can submit it again, and that
        // is what lets the key carry over.
        QCOMPARE(finished.size(), 0);
        s.state.submit();
        QTRY_COMPARE(finished.size(), 1);
        const auto sent = f.backend.requestsTo("orders/create");
        QCOMPARE(sent.size(), 2);
        // Checked before the comparison, since two missing headers would also be equal to each
        // other.
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        // Two requests but one order made: the repeated key lets the back end recognise the second
        // send as the same sale.
        QCOMPARE(f.backend.recordsMade("orders/create"), 1);
    }

    // The answer to the first try is lost, then the internet drops: the sale
    // is queued with the checkout's key, and its upload makes no second order.
    void queuedAfterLostAnswerKeepsTheKey() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        int calls = 0;
        f.backend.on("POST", "orders/create", [&](const testsupport::RecordedRequest&) {
            CannedResponse r = CannedResponse::json({{"order", {{"id", 91}}}});
            r.neverAnswer = ++calls == 1;
            return r;
        });
        Sale s(true, {{"enforce_payment_before_service", true}, {"default_selected_payment_method", "cash"}});
        s.add(12, 2500);
        QSignalSpy finished(&s.state, &app::CheckoutState::finished);
        QVERIFY(loseOneSubmit(s.state));
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, true));
        s.state.submit();
        // Read without waiting: with no internet the sale is queued inside submit(), and finished
        // has been emitted by the time it returns.
        QCOMPARE(finished.size(), 1);
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        app::SyncService upload(app::ConnectivityService::instance());
        // Stays empty until the upload reports back, so has_value() below tells a finished upload
        // from one still running.
        std::optional<app::SyncResult> result;
        upload.syncAll([&](const app::SyncResult& r) { result = r; });
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->ordersSynced, 1);
        const auto sent = f.backend.requestsTo("orders/create");
        // The lost first try and the upload make two; the submission made offline sent nothing.
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QCOMPARE(f.backend.recordsMade("orders/create"), 1);
    }

    // D44: no answer at all offers to save the sale here, with the key it was
    // sent with; an answer with a status keeps its message.
    void noAnswerOffersToSaveHere_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("toast");
        QTest::newRow("hangs past the time-out, saved") << "hang" << true << true << "Order saved! Will sync when online.";
        QTest::newRow("connection cut, saved") << "cut" << true << true << "Order saved! Will sync when online.";
        // The 300 ms time-out set by loseOneSubmit is worded as "within a second" in the message.
        QTest::newRow("hangs, not saved") << "hang" << false << true << "Error: No answer from the server within a second";
        // accept is true here and yet has no effect: a 422 is an answer, so the question is not
        // put and nothing is saved.
        QTest::newRow("refused with 422") << "422" << true << false << "Error: The products field is required.";
    }
    void noAnswerOffersToSaveHere() {
        QFETCH(QString, answer);
        QFETCH(bool, accept);
        QFETCH(bool, offered);
        QFETCH(QString, toast);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        testsupport::ToastRecorder toasts;
        f.backend.on("POST", "orders/create", [&](const testsupport::RecordedRequest&) {
            if (answer == "422") return CannedResponse::json({{"message", "The products field is required."}}, 422);
            CannedResponse r = CannedResponse::json({{"order", {{"id", 92}}}}, 201);
            // Later tries (the upload) are answered.
            const bool first = f.backend.requestsTo("orders/create").size() == 1;
            r.neverAnswer = first && answer == "hang";
            r.dropConnection = first && answer == "cut";
            return r;
        });
        Sale s(true, {{"enforce_payment_before_service", true}, {"default_selected_payment_method", "cash"}});
        s.add(12, 2500);
        int asked = 0;
        app::CheckoutState::Hooks hooks;
        // Plays the cashier's reply to the offer. A QVERIFY that fails in here returns from the
        // lambda alone and leaves done uncalled, so the submission stays open and the checks after
        // it fail as well.
        hooks.offerSaveOnThisComputer = [&](const QString&, std::function<void(bool)> done) {
            ++asked;
            QVERIFY(s.state.isSubmitting());  // no second send while the question is open
            done(accept);
        };
        s.state.setHooks(hooks);
        QSignalSpy finished(&s.state, &app::CheckoutState::finished);
        // Only the hanging case has to run into a time-out, so only it gets the short one. A cut
        // connection or a 422 ends the submission by itself.
        if (answer == "hang") {
            QVERIFY(loseOneSubmit(s.state));
        } else {
            s.state.submit();
            QTRY_VERIFY(!s.state.isSubmitting());
        }
        QCOMPARE(asked, offered ? 1 : 0);
        QTRY_VERIFY2(toasts.has(toast), qPrintable(toasts.texts().join(" | ")));
        // Both are needed: the 422 row would accept but is not offered, and the "not saved" row is
        // offered but declines.
        const bool saved = offered && accept;
        QCOMPARE(finished.size(), saved ? 1 : 0);
        QCOMPARE(s.cart.isEmpty(), false);  // the screen clears it on finished only
        if (!saved) return;
        // The server answers again: the upload sends the same key and the
        // fake, which made the order on the first try, makes no second one.
        app::SyncService upload(app::ConnectivityService::instance());
        std::optional<app::SyncResult> result;
        upload.syncAll([&](const app::SyncResult& r) { result = r; });
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->ordersSynced, 1);
        const auto sent = f.backend.requestsTo("orders/create");
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QCOMPARE(f.backend.recordsMade("orders/create"), 1);
    }

    // D44: a sale that waits a few seconds for its answer is offered the
    // offline road while it still waits; a late answer still wins, and a sale
    // saved here meanwhile makes one order when its upload meets that answer.
    void slowAnswerOffersToSaveHere_data() {
        QTest::addColumn<bool>("saveHere");
        QTest::newRow("the answer comes late and wins") << false;
        QTest::newRow("saved here while waiting") << true;
    }
    void slowAnswerOffersToSaveHere() {
        QFETCH(bool, saveHere);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        testsupport::ToastRecorder toasts;
        f.backend.on("POST", "orders/create", [&](const testsupport::RecordedRequest&) {
            CannedResponse r = CannedResponse::json({{"order", {{"id", 93}}}}, 201);
            const bool first = f.backend.requestsTo("orders/create").size() == 1;
            // The first send is answered after a long while, or never.
            if (first && saveHere) r.neverAnswer = true;
            else if (first) r.held = true;
            return r;
        });
        // At 20 ms the offer appears long before the request could time out, so the sale is
        // certain to be still waiting when it is checked.
        app::CheckoutState::setSlowAnswerWait(std::chrono::milliseconds(20));
        Sale s(true, {{"enforce_payment_before_service", true}, {"default_selected_payment_method", "cash"}});
        s.add(12, 2500);
        int askedAtTheEnd = 0;
        app::CheckoutState::Hooks hooks;
        // This is the question put after a send has failed. The offer made during the wait takes
        // another road, so the count must still be 0 at the end in both rows.
        hooks.offerSaveOnThisComputer = [&](const QString&, std::function<void(bool)> done) {
            ++askedAtTheEnd;
            done(false);
        };
        s.state.setHooks(hooks);
        QSignalSpy finished(&s.state, &app::CheckoutState::finished);
        QVERIFY(!s.state.offersSaveHere());
        s.state.submit();
        QTRY_VERIFY(s.state.offersSaveHere());
        // The offer doesn't end the submission: the first request is still open and its answer may
        // yet arrive.
        QVERIFY(s.state.isSubmitting());
        if (saveHere) {
            // Queues the sale and emits finished before returning, so the next line needs no wait.
            s.state.saveHereWhileWaiting();
            QCOMPARE(finished.size(), 1);
            QVERIFY(toasts.has(app::ToastKind::Success, "Order saved! Will sync when online."));
            QCOMPARE(pendingRows(f.database.raw()), 1);
            app::SyncService upload(app::ConnectivityService::instance());
            std::optional<app::SyncResult> result;
            upload.syncAll([&](const app::SyncResult& r) { result = r; });
            QTRY_VERIFY(result.has_value());
            QCOMPARE(result->ordersSynced, 1);
            const auto sent = f.backend.requestsTo("orders/create");
            QCOMPARE(sent.size(), 2);
            QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
            QCOMPARE(f.backend.recordsMade("orders/create"), 1);
        } else {
            // The offer can come before the held answer has reached the back end.
            QTRY_COMPARE(f.backend.heldCount(), 1);
            // Releasing the answer lets it win: the sale finishes once, the offer is withdrawn,
            // and no row is left in the queue that an upload could send again.
            f.backend.releaseHeld();
            QTRY_VERIFY(finished.size() == 1);
            QVERIFY(!s.state.offersSaveHere());
            QVERIFY(toasts.has(app::ToastKind::Success, "Success"));
            QCOMPARE(pendingRows(f.database.raw()), 0);
            QCOMPARE(f.backend.recordsMade("orders/create"), 1);
        }
        QCOMPARE(askedAtTheEnd, 0);
        // The wait is a static setting, so it has to go back to its default before other tests
        // submit.
        app::CheckoutState::setSlowAnswerWait(app::CheckoutState::kSlowAnswerWait);
    }

    // The sample back end stopped (SIGSTOP) in the middle of a sale: the
    // offline road is offered while the sale waits; once the back end goes
    // on (SIGCONT) and the queued sale is uploaded, the sale exists once.
    void outageDriveWithAStoppedBackEnd() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        testsupport::SampleProgram sample;
        // Skips the test instead of failing it on a build without the sample program.
        if (!sample.start()) QSKIP("the sample back end program is not built");
        // Points the app at the sample program instead of the fixture's fake back end; the
        // settings are reloaded afterwards so that they take up the new address.
        f.database.env.set("TAVU_API_BASE_URL", sample.envValue("TAVU_API_BASE_URL").toUtf8());
        app::AppSettings::reload();
        // Has to come before the program is stopped, since the login needs an answer.
        QVERIFY(signInAsTheSampleOwner(sample));
        // Two minutes keep the request open for the whole outage, so the offer can come only from
        // the slow-answer wait and not from a time-out.
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(120000));
        app::CheckoutState::setSlowAnswerWait(std::chrono::milliseconds(200));
        // The note marks this sale's order, so it can be counted at the end apart from others the
        // sample program may hold.
        const std::string note = "outage drive";
        Sale s(true, {{"enforce_payment_before_service", true}, {"default_selected_payment_method", "cash"}}, nullptr, 1);
        s.add(301, 2500);
        s.state.setNotes(QString::fromStdString(note));
        QSignalSpy finished(&s.state, &app::CheckoutState::finished);
        // A stopped process keeps its listening socket, so the system still takes the connection
        // and the request hangs unanswered; a program that had ended would refuse it at once.
        QVERIFY(sample.stop());
        // The till's own wait before it offers the offline road is well
        // within ten seconds; the drive shortens it only to run quickly.
        QVERIFY(app::CheckoutState::kSlowAnswerWait <= std::chrono::seconds(10));
        s.state.submit();
        QTRY_VERIFY(s.state.offersSaveHere());
        s.state.saveHereWhileWaiting();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(pendingRows(f.database.raw()), 1);
        // The program has to run again before the upload starts, or the upload would hang just
        // like the sale.
        sample.signal(SIGCONT);
        app::SyncService upload(app::ConnectivityService::instance());
        std::optional<app::SyncResult> result;
        upload.syncAll([&](const app::SyncResult& r) { result = r; });
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->ordersSynced, 1);
        // Both sends have been heard: the one of the sale and its upload.
        QTRY_VERIFY(sample.requestsTo("orders/create") >= 2);
        // Both sends carried the sale, yet one order bears the note.
        QTRY_COMPARE(sample.ordersNoted(note).size(), 1);
        app::CheckoutState::setSlowAnswerWait(app::CheckoutState::kSlowAnswerWait);
    }

    void queuedWithoutInternet() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offlinetest::Fixture::signIn(42);
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, true));
        testsupport::ToastRecorder toasts;
        int commits = 0;
        // SQLite calls the hook at each commit. The comma expression counts it and then returns 0,
        // which lets the commit go on; any other value would turn it into a rollback.
        sqlite3_commit_hook(f.database.raw(), [](void* n) { return ++*static_cast<int*>(n), 0; }, &commits);
        Sale s(false, {{"enforce_payment_before_service", false}, {"enable_entity_wallets", false}});
        s.add(12, 5000, 2);
        s.customers.addCustomer(person(1, "Ann"));
        s.customers.addCustomer(person(2, "Ben"));
        // 6000 + 4000 matches the total of 2 x 5000; a split that didn't add up would block the
        // submission.
        s.state.amountEdited(1, "6000");
        s.state.amountEdited(2, "4000");
        s.state.setPayNow(false);
        QSignalSpy finished(&s.state, &app::CheckoutState::finished);
        s.state.submit();
        QCOMPARE(finished.size(), 1);
        // The hook points at the local commits counter, so it is taken off before that goes out of
        // scope and before later commits could be counted.
        sqlite3_commit_hook(f.database.raw(), nullptr, nullptr);
        // A single commit shows that the whole sale is saved in one transaction, so a crash can't
        // leave half of it behind.
        QCOMPARE(commits, 1);
        QVERIFY(toasts.has(app::ToastKind::Success, "Order saved! Will sync when online."));
        // Counts requests to any path, not just orders/create.
        QCOMPARE(f.backend.requests().size(), 0);
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(f.database.raw(), "SELECT local_order_number, order_data FROM pending_orders", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        // SQLite's text pointers hold only until the next step or finalize, so both columns are
        // copied out before the statement moves on.
        const QString number = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const Json data = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        // The second step finding nothing more shows that exactly one row was queued.
        QCOMPARE(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        // The local order number has the form of a random (version 4) UUID in lower case: a 4
        // opens the third group and 8, 9, a or b the fourth.
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$").match(number).hasMatch());
        // With payNow off no method is chosen yet, so the queued body says null instead of naming
        // the default.
        QCOMPARE(data["payment_method_slug"], Json(nullptr));
        QCOMPARE(data["customer_amounts"], Json::parse(R"([{"business_user_id":1,"amount":6000.0},{"business_user_id":2,"amount":4000.0}])"));
    }
};

TAVU_TEST_GUILESS_MAIN(TestCheckoutState)

}  // namespace test_checkout_state

#include "test_checkout_state.moc"
