/*
 * Checks that a write sent again after a lost answer carries the same idempotency key, and that
 * another action gets a key of its own. The smaller tests drive ActionKey and EarlierActionGate
 * directly with made-up answers and bodies. The table-driven test takes its rows from writes(),
 * sends them through the app's own calls to a fake back end, and compares the Idempotency-Key
 * headers that arrive there. A test handler counts its runs, so a resend that made a second record
 * would show. The back end is opened before and closed after every test row, so nothing recorded
 * there carries over.
 */
#include "business/setup/business_creation.h"
#include "connected_devices/services/device_pairing_service.h"
#include "checkout/held_receipt.h"
#include "custom_receipt/models/custom_receipt.h"
#include "custom_orders/models/custom_order_model.h"
#include "custom_orders/custom_order_records.h"
#include "order/order_actions.h"
#include "procurement/models/document_calls.h"
#include "procurement/models/market_category.h"
#include "procurement/models/procurement_customer.h"
#include "real_estate/real_estate_forms.h"
#include "reminders/reminder.h"
#include "sales_leads/models/sales_lead.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/scanning/customer_card_service.h"
#include "stock_take/stock_take_adjustment_model.h"
#include "stock_take/stock_take_model.h"
#include "stock_transfer/stock_transfer_service.h"
#include "business/module.h"
#include "wallet/wallet_client.h"
#include "warehouse/warehouse_calls.h"
#include "support/backend_home.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>

#include <memory>

namespace test_action_key {

using app::ActionKey;
using app::ApiResponse;
using app::ApiService;
using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
using Outcome = ActionKey::Outcome;

// One repeatable write as its screen sends it: `variant` makes another
// action (another name or amount), `done` runs on the answer.
using Send = std::function<void(ActionKey& key, QObject* owner, int variant, std::function<void()> done)>;

// A row of writes(), built by aggregate initialisation: a row that stops after `send` gets link
// false, no `made` and prompt false. For the key checks to mean anything, `send` has to give the
// same body for the same variant and another body for another variant, and run `done` once per
// answer.
struct Write {
    const char* name;
    QString route;  // the path the back end sees, relative to "/api/v1/"
    Send send;
    // With this set, a 2xx without an id still ends the action, so asking for the same link again
    // takes a new key and the back end runs once more.
    bool link = false;  // links records that exist: any 2xx ends the action
    // The answer that makes its record, in the sample back end's shape;
    // none: the record under "data".
    std::function<Json(int id)> made = {};
    // Such a write keeps its key pending even after a 201 that names the payment, where the other
    // rows are settled by theirs.
    bool prompt = false;  // it names a payment prompt, which its status settles
};

// The money routes answer as the sample back end does: each names what it
// made under its own field.
void answerAsTheSample(QList<Write>& writes) {
    auto member = [](int id) { return Json{{"message", "Recorded"}, {"business_user", {{"id", id}, {"user_id", 7}}}}; };
    // For an invoice payment with id 101 the answer holds payment.id 101 and data.id 5: the new
    // record is the payment, while "data" is the invoice that was there before. The gaming routes
    // give a bare id field with no nested record.
    const QHash<QString, std::function<Json(int)>> shapes = {
        {"invoices/5/record-payment",
         [](int id) { return Json{{"message", "Payment recorded"}, {"payment", {{"id", id}}}, {"data", {{"id", 5}}}}; }},
        {"business_users/initiate-membership-payment", member},
        {"business_users/initiate-subscription-payment", member},
        {"gaming_sessions/initiate-payment", [](int id) { return Json{{"message", "Payment prompt sent"}, {"payment_id", id}}; }},
        {"gaming_sessions/create-with-instant-payment",
         [](int id) { return Json{{"message", "Gaming session created"}, {"gaming_session_id", id}}; }},
    };
    // Rows are matched by route, so a route spelled differently here and in writes() would
    // silently keep the default answer under "data".
    for (Write& w : writes)
        if (shapes.contains(w.route)) {
            w.made = shapes.value(w.route);
            w.prompt = w.route == QLatin1String("gaming_sessions/initiate-payment");
        }
}

// Gives "Row 0", "Row 1" and so on; the number alone makes the body of one variant differ from
// that of another.
std::string named(int variant) { return "Row " + std::to_string(variant); }

// The answer settles the key the caller took, as its screen does.
ApiService::Callback settled(ActionKey& key, std::function<void()> done) {
    // Holds the key by reference, so the key must outlive the answer. It is settled before `done`
    // runs, so whoever acts on `done` finds it already in its final state. Used by rows that call
    // take() themselves and pass on only the key's text.
    return [&key, done = std::move(done)](const ApiResponse& r) {
        key.settle(r);
        done();
    };
}

ApiService::Callback onAnswer(std::function<void()> done) {
    // Leaves the answer alone: the rows that use this hand the whole ActionKey to the call, which
    // then has to settle it. Settling is checked afterwards through key.pending() and
    // key.current().
    return [done = std::move(done)](const ApiResponse&) { done(); };
}

// A write of a screen that calls the keyed road itself.
Write direct(const char* name, const char* route) {
    // The lambda keeps only the pointer to the route, which stays valid because the callers pass
    // string literals. The variant changes the name, and the rest of the body stays the same.
    return {name, QString::fromLatin1(route), [route](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
                ActionKey::post(owner, QString::fromLatin1(route), Json{{"business_id", 7}, {"name", named(variant)}},
                                            key, onAnswer(std::move(done)));
            }};
}

Write document(const char* name, app::ProcurementDocType kind, const char* route) {
    // create() is given the kind and no path, so the route in the row is the expected one. If the
    // call posted elsewhere, no request would be found at this route and everyRepeatableWrite
    // would get "(no answer)" instead of a key.
    return {name, QString::fromLatin1(route), [kind](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
                app::DocumentCalls::create(kind, Json{{"business_id", 7}, {"notes", named(variant)}}, key,
                                           onAnswer(std::move(done)), owner);
            }};
}

// Built anew on every call, always in the same order, so an index found in one list points to the
// same write in the next. everyRepeatableWrite relies on this.
QList<Write> writes() {
    using K = app::ProcurementDocType;
    QList<Write> out = {
        document("purchase order", K::purchaseOrder, "purchase-orders"),
        document("request for quotation", K::rfq, "rfqs"),
        document("quotation", K::quotation, "quotations"),
        document("proforma invoice", K::proformaInvoice, "proforma-invoices"),
        document("sales order", K::salesOrder, "sales-orders"),
        document("invoice", K::invoice, "invoices"),
        document("delivery note", K::deliveryNote, "delivery-notes"),
        document("call-off", K::callOff, "call-offs"),
        document("credit note", K::creditNote, "credit-notes"),
        document("sales return", K::salesReturn, "sales-returns"),
        document("goods received note", K::grn, "goods-received-notes"),
        {"procurement customer", "procurement-customers",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::ProcurementCustomer::create(Json{{"name", named(variant)}}, key, onAnswer(std::move(done)), owner);
         }},
        {"market category", "market-categories",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::MarketCategory::create(Json{{"business_id", 7}, {"name", named(variant)}}, key, onAnswer(std::move(done)), owner);
         }},
        {"warehouse item", "warehouse_items/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // The path comes from the app's constant and the route in the row is written out, so
             // a change of the constant alone makes this row fail.
             app::warehouse_calls::postKeyed(owner, app::warehouse_calls::kCreatePath, Json{{"name", named(variant)}}, key,
                                             onAnswer(std::move(done)));
         }},
        {"storage update", "storage_updates/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // Variants 0, 1 and 2 send amounts 10, 11 and 12 for the same item, so here the
             // amount is what makes it another action.
             app::warehouse_calls::postKeyed(owner, app::warehouse_calls::kStorageCreatePath,
                                             Json{{"warehouse_item_id", 3}, {"amount", 10 + variant}}, key,
                                             onAnswer(std::move(done)));
         }},
        {"stock take", "stock_takes/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // The generic lambda accepts whatever result type this callback hands over, as the
             // test needs to know only that an answer came. It copies `done`, so the std::function
             // outlives this call.
             app::StockTake::create(7, QString::fromStdString(named(variant)), std::nullopt, std::nullopt, key,
                                    [done](const auto&) { done(); }, owner);
         }},
        {"stock take participant", "stock_take_participants/add",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // The first number stays fixed and the second moves with the variant, 8, 9, 10, so
             // each variant links another pair. The true after the lambda sets `link`.
             app::StockTakeParticipant::add(7000, 8 + variant, key, [done](const auto&) { done(); }, owner);
         },
         true},
        direct("expense", "expenses/create"),
        direct("expense category", "expense_categories/create"),
        {"sales lead", "leads/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::SalesLead::create(7, QString::fromStdString(named(variant)), {}, key, onAnswer(std::move(done)), owner);
         }},
        {"lead engagement", "lead_engagements/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::LeadEngagement::create(7, 1, 3, false, QString::fromStdString(named(variant)), std::nullopt, key,
                                         onAnswer(std::move(done)), owner);
         }},
        {"reminder", "reminders/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::Reminder::Values v;
             v.title = QString::fromStdString(named(variant));
             v.type = QStringLiteral("general");
             // A fixed moment in UTC keeps variant 0 identical when it is sent again. A reading of
             // the clock could differ between the two sends, and a changed body would take a new
             // key.
             v.reminderDateTime = QDateTime(QDate(2030, 1, 2), QTime(9, 0), Qt::UTC);
             app::Reminder::create(7, v, key, onAnswer(std::move(done)), owner);
         }},
        {"custom order", "custom_orders/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::CustomOrderModel::create(owner, 7, QString::fromStdString(named(variant)), std::nullopt, std::nullopt,
                                           std::nullopt, {}, key, onAnswer(std::move(done)));
         }},
        {"custom order files", "custom_order_files/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // The braces nest three deep: the outer pair is the array's list, the next the one
             // object in it, the innermost its key and value. With one level fewer the JSON would
             // have another shape.
             app::CustomOrderFile::uploadFiles(owner, 7, 51, Json::array({{{"file_url", named(variant)}}}), key,
                                               onAnswer(std::move(done)));
         }},
        {"held receipt", "held_receipts/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // Both the total and the quantity follow the variant: variant 0 sends 100 and 1,
             // variant 2 sends 102 and 3.
             app::HeldReceipt::create(owner, 7, 41, 1, 100 + variant,
                                      Json::array({{{"business_price_id", 12}, {"quantity", 1 + variant}}}), std::nullopt,
                                      QString(), key, onAnswer(std::move(done)));
         }},
        // People, the business, the catalogue and the shop's own lists; the
        // screens that post inline send through the keyed road themselves.
        {"business", "business/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // Name and username change together, "Row 1" with "shop1", so two variants never
             // share either one.
             app::createBusiness(Json{{"name", named(variant)}, {"username", "shop" + std::to_string(variant)}}, key,
                                 [done](const std::optional<QString>&) { done(); }, owner);
         }},
        direct("person", "business_users/create"),
        {"customer from an account", "business_users/create_customer",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // The screen's key, not owned here.
             app::CustomerCardService::createCustomerFromUser(nullptr, 9 + variant, std::shared_ptr<ActionKey>(&key, [](ActionKey*) {}),
                                                              [done](auto) { done(); }, owner);
         }},
        direct("listing", "products/create"),
        direct("category", "categories/create"),
        direct("stock batch", "inventory_batches/create"),
        direct("bundle", "bundles/create"),
        direct("supplier", "suppliers/create"),
        {"custom receipt", "custom_receipts/create",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::CustomReceipt::create(7, {12, 11}, QString::fromStdString(named(variant)), key,
                                        [done](const auto&, const QString&) { done(); }, owner);
         }},
        {"desk terminal paired", "connected-devices/pair",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::DevicePairingService::instance().pairDevice({7}, QString::fromStdString(named(variant)), "till-9", "pos", 1,
                                                              "windows", key, owner, onAnswer(std::move(done)));
         }},
        direct("suggestion", "suggestions/create"),
        direct("library item", "library-items/create"),
        direct("property", "properties"),
        direct("unit", "property-units"),
        direct("tenancy", "tenancies"),
        {"invoice payment", "invoices/5/record-payment",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // The amount goes both into the body the key is taken for and into the call, so the
             // two cannot drift apart: 250 for variant 0, 251 for variant 1.
             const double amount = 250 + variant;
             app::DocumentCalls::recordPayment(5, amount, std::nullopt, std::nullopt,
                                               key.take("invoices/5/record-payment", Json{{"amount", amount}}),
                                               [&key, done](const ApiResponse& r) {
                                                   // recordPayment gets the key as plain text and has
                                                   // no ActionKey to settle, so the callback does it
                                                   // here.
                                                   key.settle(r);
                                                   done();
                                               },
                                               owner);
         }},
        // The other money writes, each keyed by the body it sends: a rent
        // payment (done only with its payment), a custom order's payment, an
        // order paid in cash, a wallet top-up.
        {"rent payment", "tenancy-invoices/initiate-payment",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // One body object serves both take() and the post. Were they built apart, a
             // difference between them could let the key stand for something other than what is
             // sent.
             const Json body{{"tenancy_invoice_id", 9}, {"amount", 500000 + variant}, {"payment_method", "cash"}};
             ApiService::PostOptions options;
             options.idempotencyKey = key.take("tenancy-invoices/initiate-payment", body);
             ApiService(owner).post("tenancy-invoices/initiate-payment", body, [&key, done](const ApiResponse& r) {
                 // The second argument is the payment form's own reading of the answer, so whether
                 // the rent payment counts as recorded is decided by the form and not by the
                 // general rule alone.
                 key.settle(r, app::real_estate::PaymentForm::recorded(r));
                 done();
             }, options);
         }},
        {"custom order payment", "custom_order_payments/record",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::CustomOrderPayment::Record record;
             record.orderId = 51;
             record.businessId = 7;
             record.amount = 100000 + variant;
             record.paymentMethodId = 1;
             // recordBody() builds the body for the key from the same record that is sent, so a
             // change to the record changes the key with it.
             app::CustomOrderPayment::recordPayment(owner, record,
                                                    key.take("custom_order_payments/record", app::CustomOrderPayment::recordBody(record)),
                                                    settled(key, std::move(done)));
         }},
        {"order paid in cash", "orders/mark_cash_payment",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // The order number carries the variant, 300, 301, 302: paying another order is
             // another action though the rest of the body is equal.
             const int64_t order = 300 + variant;
             app::OrderActions::markCashPayment(7, order, 1, key.take("orders/mark_cash_payment", app::OrderActions::markCashBody(7, order, 1)),
                                                settled(key, std::move(done)), owner);
         }},
        // Writes that move stock or change what a business runs.
        {"all adjustments approved", "stock_take_adjustments/approve_all",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::StockTakeAdjustment::approveAll(5000 + variant, key, [done](const auto&) { done(); }, owner);
         },
         true},
        {"adjustments applied", "stock_take_adjustments/apply",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::StockTakeAdjustment::apply(5000 + variant, key, [done](const auto&) { done(); }, owner);
         },
         true},
        {"module installed", "modules/install",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::Module::installModule(30 + variant, nullptr, key, owner, [done](const auto&) { done(); });
         }},
        {"module uninstalled", "modules/uninstall",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::Module::uninstallModule(30 + variant, nullptr, key, owner, [done](const auto&) { done(); });
         }},
        {"stock received", "stock_transfers/quick_receive",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             app::StockTransferService::instance().quickReceive(
                 owner, std::nullopt, Json::array({{{"product_id", 2}, {"quantity", 4 + variant}}}), 7, 3, "supplier", key,
                 onAnswer(std::move(done)));
         }},
        {"listing added to a category", "categories/add_this_business_price",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // Goes through postLink() and not post(): the row expects a 2xx without an id to end
             // the action, which `link` tells the test.
             ActionKey::postLink(owner, "categories/add_this_business_price", Json{{"category_id", 3}, {"price_id", 10 + variant}},
                                 key, onAnswer(std::move(done)));
         },
         true},
        // The fee and check-in roads as their machines send them.
        direct("membership fee", "business_users/initiate-membership-payment"),
        direct("subscription fee", "business_users/initiate-subscription-payment"),
        direct("check-in by mobile money", "gaming_sessions/initiate-payment"),
        direct("check-in paid in cash", "gaming_sessions/create-with-instant-payment"),
        {"wallet top-up", "wallets/update",
         [](ActionKey& key, QObject* owner, int variant, std::function<void()> done) {
             // The body is used twice, for the key and for the update, and variant 0 deposits
             // 20000, variant 1 20001.
             const Json body{{"wallet_id", 4}, {"amount", 20000 + variant}, {"type", "deposit"}};
             app::WalletClient(owner).update(body, key.take("wallets/update", body), settled(key, std::move(done)));
         }},
    };
    // Has to come after the list is complete, since it walks the finished rows and changes those
    // whose route it knows.
    answerAsTheSample(out);
    return out;
}

// Qt Test calls init() before and cleanup() after each test function and each data row. A slot
// ending in _data fills the table for the slot of the same name.
class TestActionKey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void outcomes_data();
    void outcomes();
    void keyFollowsTheBody();
    void keyFollowsTheRoute();
    void gateAsksBeforeAnotherAction();
    void keyFollowsWhatWasChosen();
    void everyRepeatableWrite_data();
    void everyRepeatableWrite();

private:
    testsupport::BackendHome home_;
};

void TestActionKey::init() {
    // A failed QVERIFY here makes Qt Test skip the test itself, so no test runs without its back
    // end.
    QVERIFY(home_.open());
}

void TestActionKey::cleanup() {
    // The time-out is set through a static call and would otherwise reach into the next row.
    // cleanup() also runs after a failed check, so the usual value is back in place however the
    // test ended.
    ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
    home_.close();
}

// What an answer says of the action: only a record's id or a refusal ends it.
void TestActionKey::outcomes_data() {
    // The expected outcome travels as an int, so a failed QCOMPARE can print both values.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");  // "" for none
    QTest::addColumn<bool>("noAnswer");
    QTest::addColumn<int>("outcome");
    const int made = int(Outcome::made), refused = int(Outcome::refused), unknown = int(Outcome::unknown);
    QTest::newRow("201 with the id") << 201 << R"({"id":12})" << false << made;
    // The id may be text: "12" counts as a record as much as 12 does.
    QTest::newRow("200 with the record in data") << 200 << R"({"data":{"id":"12"}})" << false << made;
    // Here the id sits one level deeper, inside a named record within "data".
    QTest::newRow("200 with the record named in data") << 200 << R"({"data":{"expense":{"id":12}}})" << false << made;
    QTest::newRow("200 with a payment id") << 200 << R"({"payment_id":44,"status":"pending"})" << false << made;
    QTest::newRow("200 with the payment") << 200 << R"({"payment":{"id":44}})" << false << made;
    QTest::newRow("200 without an id") << 200 << R"({"message":"Saved"})" << false << unknown;
    // An id of 0 names no record, so even a 201 leaves the action open and its key is kept.
    QTest::newRow("201 with an id of 0") << 201 << R"({"id":0})" << false << unknown;
    QTest::newRow("204 without a body") << 204 << "" << false << unknown;
    // "success": false outweighs both the 200 and the id 3 beside it, so the action ends as
    // refused.
    QTest::newRow("200 saying success false") << 200 << R"({"success":false,"id":3})" << false << refused;
    QTest::newRow("422 refusal") << 422 << R"({"message":"The name is required."})" << false << refused;
    QTest::newRow("404") << 404 << R"({"message":"Not found"})" << false << refused;
    // 408 and 429 are 4xx answers that do not count as a refusal, unlike 422 and 404 above: the
    // key stays for a resend.
    QTest::newRow("408 time-out") << 408 << "" << false << unknown;
    QTest::newRow("429 too many") << 429 << "" << false << unknown;
    QTest::newRow("500 with a message") << 500 << R"({"message":"Server Error"})" << false << unknown;
    // The 500 is a filler: with noAnswer true the test builds the answer with unanswered() and
    // reads neither status nor body.
    QTest::newRow("no answer") << 500 << "" << true << unknown;
}

void TestActionKey::outcomes() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(bool, noAnswer);
    QFETCH(int, outcome);
    ApiResponse r = noAnswer ? ApiResponse::unanswered("Request timed out")
                             : ApiService::decodedAnswer(status, body.toUtf8());
    // The outcome is checked twice, once from the static outcomeOf() and once as the return value
    // of settle(), so the two must agree.
    QCOMPARE(int(ActionKey::outcomeOf(r)), outcome);
    ActionKey key;
    // An action has to be under way first, or the last check could not tell a key that was kept
    // from one that never existed.
    const QString taken = key.take("wallets/update", Json{{"amount", 5}});
    QCOMPARE(int(key.settle(r)), outcome);
    // After an unknown outcome the same key is still current. After made or refused, current() is
    // empty and the next take() starts anew.
    QCOMPARE(key.current(), outcome == int(Outcome::unknown) ? taken : QString());
}

// The same body keeps the key of an action under way; another body is
// another action; after a definite answer the same body is a new action.
void TestActionKey::keyFollowsTheBody() {
    ActionKey key;
    const QString route = "wallets/update";
    const Json first{{"amount", 250}}, corrected{{"amount", 300}};
    const QString k1 = key.take(route, first);
    // No answer has come in between, so this is a resend and must get the first key back.
    QCOMPARE(key.take(route, first), k1);
    QVERIFY(!key.pendingWithOther(route, first));
    QVERIFY(key.pendingWithOther(route, corrected));
    // Taking a key for 300 while 250 is still open replaces the open action: one ActionKey follows
    // one action at a time.
    const QString k2 = key.take(route, corrected);
    QVERIFY(k2 != k1);
    key.settle(ApiService::decodedAnswer(201, R"({"id":9})"));
    QVERIFY(!key.pending());
    // With nothing under way there is no earlier action to differ from, so the answer is false,
    // where the same kind of question gave true while 250 was open.
    QVERIFY(!key.pendingWithOther(route, corrected));
    const QString k3 = key.take(route, corrected);
    QVERIFY(k3 != k2);
}

// Another route never carries a key of the first, even with the same body:
// a cash check-in lost, then mobile money, is another action.
void TestActionKey::keyFollowsTheRoute() {
    ActionKey key;
    const Json body{{"amount", 250}};
    const QString cash = key.take("gaming_sessions/create-with-instant-payment", body);
    // Asking changes nothing: the next line still finds the cash action under way, and only take()
    // moves on to the other route.
    QVERIFY(key.pendingWithOther("gaming_sessions/initiate-payment", body));
    QVERIFY(!key.pendingWithOther("gaming_sessions/create-with-instant-payment", body));
    const QString mobile = key.take("gaming_sessions/initiate-payment", body);
    QVERIFY(mobile != cash);

    // A key given from outside (checkout's for the sale) goes with the first
    // action taken, and only with it.
    ActionKey given;
    // set() gives a key without a route or body. It is bound to an action by the first take(),
    // which is why pendingWithOther() is still false just below.
    given.set("checkout-key-1");
    QVERIFY(!given.pendingWithOther("orders/initiate-payment", body));
    QCOMPARE(given.take("orders/initiate-payment", body), QString("checkout-key-1"));
    QCOMPARE(given.take("orders/initiate-payment", body), QString("checkout-key-1"));
    QVERIFY(given.take("orders/initiate-payment", Json{{"amount", 1}}) != QString("checkout-key-1"));
}

// The gate sends at once what is the action under way, and holds another
// until the person answers: yes goes under a new key, no sends nothing.
void TestActionKey::gateAsksBeforeAnotherAction() {
    ActionKey key;
    app::EarlierActionGate gate;
    QStringList sent;
    auto send = [&](const QString& route, const Json& body) {
        // Route and body are copied because a held action runs later, from gate.answer(), when the
        // arguments of this call are gone. The key is taken inside the action, so holding it back
        // leaves the earlier key untouched. pass() returns true when it ran the action at once and
        // false when it holds it.
        return gate.pass(key, route, body, [&, route, body] { sent << key.take(route, body); });
    };
    QVERIFY(send("wallets/update", Json{{"amount", 7000}}));
    const QString lost = sent.last();
    QVERIFY(send("wallets/update", Json{{"amount", 7000}}));  // the resend
    QCOMPARE(sent.last(), lost);
    QVERIFY(!send("wallets/update", Json{{"amount", 6000}}));
    QVERIFY(gate.holding());
    // Two sends so far, the first and its resend; the held 6000 is not among them.
    QCOMPARE(sent.size(), 2);
    gate.answer(key, false);
    QVERIFY(!gate.holding());
    QCOMPARE(sent.size(), 2);
    QCOMPARE(key.current(), lost);  // declined: the earlier action stays under way
    // A no is not remembered: the same 6000 is held and asked about again.
    QVERIFY(!send("wallets/update", Json{{"amount", 6000}}));
    gate.answer(key, true);
    QCOMPARE(sent.size(), 3);
    QVERIFY(sent.last() != lost);
    gate.answer(key, true);  // nothing held: nothing sent
    QCOMPARE(sent.size(), 3);
}

// Files chosen again after a lost answer are uploaded under new links: the
// resend still goes under the first key, and one record is made.
void TestActionKey::keyFollowsWhatWasChosen() {
    int runs = 0;
    home_.backend->on("POST", "custom_order_files/create", [&](const RecordedRequest&) {
        // runs is raised while the answer is built, so the first record gets id 101 and the next
        // line already sees runs as 1.
        auto c = CannedResponse::json({{"message", "Created"}, {"data", {{"id", 100 + ++runs}}}}, 201);
        c.dropConnection = runs == 1;  // made, but its answer never comes back
        return c;
    });
    QObject owner;
    ActionKey key;
    int answers = 0;
    // The same list of files goes with both sends, while the link in the body changes. The key is
    // expected to follow this list.
    const QStringList chosen{"/home/me/front.png"};
    auto send = [&](const char* link) {
        app::CustomOrderFile::uploadFiles(&owner, 7, 51, Json::array({{{"file_url", link}}}), key,
                                          [&answers](const ApiResponse&) { ++answers; }, chosen);
    };
    send("https://files.example/1.png");
    QTRY_COMPARE(answers, 1);
    // A dropped connection says nothing about the record, so the action stays open although the
    // back end made it.
    QVERIFY(key.pending());
    send("https://files.example/2.png");
    QTRY_COMPARE(answers, 2);
    QVERIFY(!key.pending());
    const auto sent = home_.backend->requestsTo("custom_order_files/create");
    QCOMPARE(sent.size(), 2);
    // Guards the test itself: were the two bodies equal, the matching keys below would prove
    // nothing about the chosen files.
    QVERIFY(sent[0].json != sent[1].json);
    QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    // The second request arrived but did not reach the handler: the back end knew its key and
    // answered without making another record.
    QCOMPARE(runs, 1);
    QCOMPARE(home_.backend->recordsMade("custom_order_files/create"), 1);
}

void TestActionKey::everyRepeatableWrite_data() {
    QTest::addColumn<int>("row");
    const auto all = writes();
    // The column holds an index and not the Write, whose std::function members would be awkward as
    // test data. The test looks the row up again in a fresh list.
    for (int i = 0; i < all.size(); ++i) QTest::newRow(all[i].name) << i;
}

// Against the fake back end, for each write: without a key it is refused;
// the first answer lost, the resend goes with the same key and one record is
// made; a 2xx without an id keeps the key; another action gets a new key.
void TestActionKey::everyRepeatableWrite() {
    QFETCH(int, row);
    // Copied on purpose: the list is a temporary that ends with this statement, and a reference
    // into it would dangle.
    const Write w = writes().at(row);
    // The handler holds `mode` by reference, so changing it between sends decides how the back end
    // answers the next new key.
    enum class Mode { lost, answered, noId } mode = Mode::lost;
    int runs = 0;
    // runs counts only requests that reach this handler. One without a key, or with a key already
    // handled, is answered before it, which the checks for 0 and 1 below depend on.
    home_.backend->on("POST", w.route, [&](const RecordedRequest&) {
        ++runs;
        if (mode == Mode::noId) return CannedResponse::json({{"message", "Saved"}}, 200);
        // runs is already raised, so the first id is 101 and never 0, which would not count as a
        // record.
        auto c = CannedResponse::json(w.made ? w.made(100 + runs) : Json{{"message", "Created"}, {"data", {{"id", 100 + runs}}}}, 201);
        c.neverAnswer = mode == Mode::lost;
        return c;
    });
    QObject owner;
    ActionKey key;
    int answers = 0;
    auto send = [&](int variant) {
        const int before = answers;
        w.send(key, &owner, variant, [&answers] { ++answers; });
        testsupport::waitUntil([&] { return answers != before; });
        // Gives "(no answer)" when none came in time, when `done` ran more than once, or when the
        // request went to another route. The text matches no real key, so the comparisons that
        // follow fail.
        if (answers != before + 1 || home_.backend->requestsTo(w.route).isEmpty()) return QStringLiteral("(no answer)");
        return QString::fromLatin1(home_.backend->requestsTo(w.route).last().header("Idempotency-Key"));
    };

    // The back end holds the rule.
    std::optional<ApiResponse> bare;
    // Posted straight through ApiService with no options, so no key goes along. The back end must
    // refuse it before the handler runs, or the later counts would be off by one.
    ApiService(&owner).post(w.route, Json{{"name", "No key"}}, [&bare](const ApiResponse& r) { bare = r; });
    QTRY_VERIFY(bare.has_value());
    QCOMPARE(bare->statusCode(), 400);
    QCOMPARE(bare->message().value_or(QString()), QString("Idempotency-Key required"));
    QCOMPARE(runs, 0);

    // Short only while the answer is lost: the answered sends have the
    // usual time, however busy the machine.
    ApiService::setRequestTimeout(std::chrono::milliseconds(400));
    const QString lostKey = send(0);
    ApiService::setRequestTimeout(ApiService::kDefaultRequestTimeout);
    QVERIFY(!lostKey.isEmpty());
    QCOMPARE(key.current(), lostKey);  // kept for the resend
    mode = Mode::answered;
    // The same variant goes out again, now with answers on. The handler is not run a second time,
    // as runs stays 1.
    QCOMPARE(send(0), lostKey);
    QCOMPARE(runs, 1);
    QCOMPARE(home_.backend->recordsMade(w.route), 1);
    // The record's id settles the key, except for the payment prompt, which stays open here.
    QCOMPARE(key.pending(), w.prompt);

    mode = Mode::noId;
    // Variant 1 takes a new key in either case: where the first action was settled, a new one
    // starts, and where the prompt is still open, the body differs.
    const QString unconfirmed = send(1);
    QVERIFY(unconfirmed != lostKey);
    if (w.link) {
        // Nothing to name: the link is made, and asked for again (after a
        // removal) it goes out anew.
        QVERIFY(!key.pending());
        mode = Mode::answered;
        const QString again = send(1);
        QVERIFY(again != unconfirmed);
        QCOMPARE(runs, 3);
    } else {
        // A 200 without an id proves no record, so the key is kept as it is after a lost answer.
        QCOMPARE(key.current(), unconfirmed);
    }

    mode = Mode::answered;
    // For rows that are not links, variant 1 is still open at this point, so this also shows that
    // an unconfirmed action does not pass its key on to the next one.
    const QString next = send(2);
    QVERIFY(next != unconfirmed && next != lostKey);
    QCOMPARE(key.pending(), w.prompt);
    // The runs are the lost send, the one without an id and this one, which makes 3. A link had
    // one more, the repeat of variant 1, which makes 4.
    QCOMPARE(runs, w.link ? 4 : 3);
}

// The class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included below, after the class and outside the namespace.
TAVU_TEST_GUILESS_MAIN(TestActionKey)
}  // namespace test_action_key

#include "test_action_key.moc"
