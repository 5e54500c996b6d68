/*
 * Runs customer card, barcode, validation code and grace period calls against a local fake back
 * end and checks what was sent and what the user would see. Before a test function or data row
 * runs, init() builds the environment, the server, a selected business 7 and a presenter that
 * records toasts; cleanup() takes them down. A typical test registers canned answers, starts a
 * service call and spins in waitUntil() until a callback sets a local flag. It then compares the
 * recorded requests, toasts and callback results with the row's columns.
 */
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "checkout/models/checkout_customer.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/scanning/customer_card_service.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/temp_environment.h"
#include "users/user_model.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

namespace test_scan_services {

using Json = nlohmann::ordered_json;
using namespace app;
using testsupport::CannedResponse;
using testsupport::waitUntil;

namespace {

// Membership 5 wraps account 9. The two ids differ on purpose for the checks: creating a customer
// must post user_id 9, so a mix-up with the membership id would show.
const Json kMember = {{"id", 5}, {"user_id", 9}, {"name", "Jane"}, {"user", {{"id", 9}, {"name", "Jane"}}}};
// An account with no membership around it. The lookup test also compares this whole object with
// userData, so the raw answer has to come through unchanged.
const Json kAccount = {{"id", 9}, {"name", "Bob"}, {"user_name", "bob_22"}};

// Flattens a lookup result to one string, so that a data row can hold its expected outcome as
// text. The order matters: an error wins over the other flags, and a membership wins over a bare
// account. "nothing" appears when no combination fits, and no row expects it.
QString resultText(const CustomerLookupResult& r) {
    if (r.error) return "error " + *r.error;
    if (r.notFound) return "not found";
    if (r.isExistingCustomer && r.businessUser) return "member " + r.businessUser->name;
    if (r.userData && r.user) return "account " + r.user->name;
    return "nothing";
}

}  // namespace

// QtTest calls the private slots by name: a slot ending in _data fills the table for the slot
// without that ending, which then runs once per row. One object serves all the tests, so state
// kept in its fields has to be renewed in init(). Q_OBJECT in a .cpp file is why the .moc file is
// included at the end.
class TestScanServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order of the steps counts. The server has to be running before its base URL is read, and
    // the variable has to be set before AppSettings::reload() so that the settings are read with
    // it in place.
    void init() {
        env_ = std::make_unique<testsupport::TempEnvironment>();
        backend_ = std::make_unique<testsupport::FakeBackend>();
        QVERIFY(backend_->start());
        env_->set("TAVU_API_BASE_URL", backend_->baseUrl().toUtf8());
        AppSettings::reload();
        QVERIFY(PrefsService::init());
        BackendWebHost::setAddress("https://korvo.example/");
        // The list is a field of the shared test object, so toasts of the previous row would
        // otherwise be counted in this one.
        toasts_.clear();
        // The lambda captures this and stores each toast as "kind: text", for example "error: Fee
        // is paid", which is the form the data rows expect.
        CommunicationServices::setPresenter(
            [this](ToastKind kind, const QString& text) { toasts_ << CommunicationServices::nameOf(kind) + ": " + text; });
        entity_ = std::make_unique<EntityManagement>();
        entity_->editBusinessModel(std::make_shared<const Business>(*Business::fromJson(Json{{"id", 7}, {"name", "Shop"}})),
                                   false);
    }
    // The presenter goes first because it points into this object. The settings are reloaded last,
    // once the temporary environment is gone, so that they are not left as read during the test.
    void cleanup() {
        CommunicationServices::setPresenter({});
        entity_.reset();
        PrefsService::close();
        backend_.reset();
        env_.reset();
        AppSettings::reload();
    }

    // The user name of a card link is the segment after "my" or "user" only
    // when that marker directly follows the host.
    void cardLinkUserName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("my") << "https://korvo.example/my/jane" << "jane";
        QTest::newRow("user") << "https://korvo.example/user/jane" << "jane";
        // "user" follows the host and is the marker, so the next segment is taken as the name even
        // though it is "my", a marker word itself.
        QTest::newRow("user then my") << "https://korvo.example/user/my/x" << "my";
        // The first segment is "shop", so the later "my" does not count and the text comes back
        // whole instead of yielding "x".
        QTest::newRow("my deeper") << "https://korvo.example/shop/my/x" << "https://korvo.example/shop/my/x";
        QTest::newRow("no scheme") << "korvo.example/my/ann" << "ann";
        // One decoding turns %25 into a percent sign and gives "a%20b". A second one would give "a
        // b", which is a different name.
        QTest::newRow("decoded once") << "https://korvo.example/my/a%2520b" << "a%20b";
        QTest::newRow("plain name") << "jane_01" << "jane_01";
    }
    void cardLinkUserName() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        // A missing value is compared as an empty string; no row expects that, so it shows up as a
        // failure.
        QCOMPARE(CustomerCardService::extractUsernameFromQR(text).value_or(QString()), name);
    }

    // Names from cards reach the back end as one path segment of the route,
    // whatever they hold; only names that would step to another route are
    // never asked.
    void lookup_data() {
        // "paths" lists the expected requests in order. The member route is asked first and the
        // account route follows when no member was found, so a hit on the first leaves a single
        // path.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("result");
        const QString member = "business_users/by-username/";
        const QString account = "users/by-username/";
        QTest::newRow("member") << "jane_01" << QStringList{member + "jane_01"} << "member Jane";
        QTest::newRow("account") << "bob_22" << QStringList{member + "bob_22", account + "bob_22"} << "account Bob";
        QTest::newRow("unknown") << "nobody" << QStringList{member + "nobody", account + "nobody"} << "not found";
        // The canned answer is a list, not an object. That is an error rather than "no such
        // member", so the lookup ends there and the account route is not asked.
        QTest::newRow("member answer no object") << "listed" << QStringList{member + "listed"}
                                                 << "error Error looking up customer: The server's answer could not be read";
        // No canned answer exists for this name; the point is that a dot inside a name is harmless
        // and both routes are still tried.
        QTest::newRow("dotted card name") << "grace.namutebi"
                                          << QStringList{member + "grace.namutebi", account + "grace.namutebi"} << "not found";
        // The question mark becomes %3F and the equals sign %3D. Left as they are, they would
        // start a query and could replace the business_id that the service adds itself.
        QTest::newRow("query in name") << "jane?business_id=1"
                                       << QStringList{member + "jane%3Fbusiness_id%3D1", account + "jane%3Fbusiness_id%3D1"}
                                       << "not found";
        // The slashes become %2F, so the two dots between them are not segments of their own and
        // cannot climb out of the route.
        QTest::newRow("slash in name") << "jane/../../admin"
                                       << QStringList{member + "jane%2F..%2F..%2Fadmin", account + "jane%2F..%2F..%2Fadmin"}
                                       << "not found";
        // The name holds the literal characters "%2F". Its percent sign is encoded to %25, giving
        // "x%252Fy", so the server decodes back to "x%2Fy" and not to "x/y".
        QTest::newRow("encoded slash") << "x%2Fy" << QStringList{member + "x%252Fy", account + "x%252Fy"} << "not found";
        // A segment of one or two dots has a special meaning in a URL, and encoding does not help
        // because the dot is an unreserved character. Such names therefore end as "not found"
        // without a request.
        QTest::newRow("current folder") << "." << QStringList() << "not found";
        QTest::newRow("step up") << ".." << QStringList() << "not found";
        QTest::newRow("empty") << "" << QStringList() << "not found";
    }
    // The same three answers are registered for each row, and the name decides which of them is
    // met. Comparing the full list of request paths also catches a request too many or in the
    // wrong order.
    void lookup() {
        QFETCH(QString, name);
        QFETCH(QStringList, paths);
        QFETCH(QString, result);
        backend_->on("GET", "business_users/by-username/jane_01", CannedResponse::json(kMember));
        backend_->on("GET", "business_users/by-username/listed", CannedResponse::json(Json::array({1, 2})));
        backend_->on("GET", "users/by-username/bob_22", CannedResponse::json(kAccount));

        std::optional<CustomerLookupResult> found;
        CustomerCardService::lookupCustomerByUsername(entity_.get(), name, [&](const CustomerLookupResult& r) { found = r; });
        // Works whether the callback comes later from the network or had already run inside the
        // call, since the condition just looks at the value.
        QVERIFY(waitUntil([&] { return found.has_value(); }));
        QCOMPARE(resultText(*found), result);
        QStringList sent;
        for (const auto& r : backend_->requests()) sent << r.apiPath;
        QCOMPARE(sent, paths);
        // The member search is bound to the selected business through its query, while the account
        // search carries no query at all. Rows that send nothing have no request to look at, hence
        // the guard.
        if (!paths.isEmpty()) {
            QCOMPARE(backend_->requests()[0].query.queryItemValue("business_id"), QString("7"));
            if (paths.size() > 1) QVERIFY(backend_->requests()[1].rawQuery.isEmpty());
        }
        if (result.startsWith("account")) QCOMPARE(*found->userData, kAccount);
    }

    // The default product handler over the REST client.
    void identifyBarcode_data() {
        // "toasts" holds beginnings of the expected texts, in order, so a row may leave out the
        // tail of an error. "events" must match exactly.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QStringList>("events");
        const QString identifying = "info: Identifying product...";
        QTest::newRow("found") << 200 << QByteArray(R"({"business_price":{"id":31,"price":5000}})")
                               << QStringList{identifying, "success: Product found!"} << QStringList{"found 31"};
        // A product without a business_price opens the price form with the product's own id, 2,
        // after a warning.
        QTest::newRow("not priced") << 200 << QByteArray(R"({"product":{"id":2,"name":"Milk"}})")
                                    << QStringList{identifying, "warning: Product found but not priced for your business."}
                                    << QStringList{"price form 2"};
        // The not-found callback receives the scanned code, 6001234, since there is no record to
        // pass on.
        QTest::newRow("not found") << 404 << QByteArray(R"({"message":"No product"})")
                                   << QStringList{identifying, "warning: Product not found in system."}
                                   << QStringList{"not found 6001234"};
        // Status 200 alone is not enough: a body that is not JSON gives the error toast and
        // neither callback nor price form. The expected text stops before the reason.
        QTest::newRow("error") << 200 << QByteArray("<html>gateway</html>")
                               << QStringList{identifying, "error: Error identifying product: "} << QStringList();
        // Only a 200 finds; a body of nothing found or another success
        // status is the Part's "not found".
        const QStringList notFound{identifying, "warning: Product not found in system."};
        const QByteArray listing = R"({"business_price":{"id":31,"price":5000}})";
        // The body is the same kind of listing that the "found" row accepts, so the status alone
        // turns this into "not found".
        QTest::newRow("201 with a listing") << 201 << listing << notFound << QStringList{"not found 6001234"};
        QTest::newRow("204") << 204 << QByteArray() << notFound << QStringList{"not found 6001234"};
        QTest::newRow("200 without a body") << 200 << QByteArray() << notFound << QStringList{"not found 6001234"};
        QTest::newRow("null body") << 200 << QByteArray("null") << notFound << QStringList{"not found 6001234"};
        QTest::newRow("empty list") << 200 << QByteArray("[]") << notFound << QStringList{"not found 6001234"};
        QTest::newRow("neither key") << 200 << QByteArray(R"({"message":"ok"})") << notFound
                                     << QStringList{"not found 6001234"};
        // Keys that are present but null count as missing, so this ends like the row with neither
        // key.
        QTest::newRow("null listing") << 200 << QByteArray(R"({"business_price":null,"product":null})") << notFound
                                      << QStringList{"not found 6001234"};
        // A list where the object belongs is an answer that cannot be read.
        QTest::newRow("a list") << 200 << QByteArray(R"([{"business_price":{"id":31}}])")
                                << QStringList{identifying, "error: Error identifying product: The server"} << QStringList();
        // "success": false in a 200 answer is treated as a failure, and the server's message is
        // shown as the reason.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Closed"})")
                                 << QStringList{identifying, "error: Error identifying product: Closed"} << QStringList();
    }
    // Runs a product scan through the service's own environment, with the parts that need a screen
    // replaced by lambdas. The handler, the REST client and the toasts stay real, so the row
    // covers the way from the scanned code to the callbacks.
    void identifyBarcode() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, toasts);
        QFETCH(QStringList, events);
        backend_->on("POST", "products/identify_barcode", CannedResponse::raw(answer, status, "application/json"));

        QStringList seen;
        ScanEnvironment env = UnifiedScanService::serviceEnvironment(entity_.get(), nullptr);
        // Answers at once with a fixed code, where a real scanner would wait for the user.
        env.openScanner = [](const QString&, auto done) { done(QString("6001234")); };
        // Notes the product id and reports the form as closed straight away, so that the flow can
        // go on without a window.
        env.openPriceForm = [&](const Json& product, std::function<void()> closed) {
            seen << "price form " + QString::number(product["id"].get<int>());
            closed();
        };
        ScanOptions options;
        options.onProductFound = [&](const Json& l) { seen << "found " + QString::number(l["id"].get<int>()); };
        options.onProductNotFound = [&](const QString& code) { seen << "not found " + code; };
        bool done = false;
        // The last callback marks the end of the whole flow. Toasts and events are compared after
        // it, so that late ones are not missed.
        UnifiedScanService::scanAndHandle(env, ScanContext::products, "Scan", options, [&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }));

        QCOMPARE(backend_->requests().size(), 1);
        // The barcode travels as a string and the business id as a number, taken from the business
        // chosen in init().
        QCOMPARE(backend_->requests()[0].json, Json({{"barcode", "6001234"}, {"business_id", 7}}));
        QCOMPARE(seen, events);
        // The sizes are compared first: a failed QCOMPARE leaves the function, so the loop below
        // cannot index past the recorded toasts.
        QCOMPARE(toasts_.size(), toasts.size());
        for (int i = 0; i < toasts.size(); ++i) QVERIFY2(toasts_[i].startsWith(toasts[i]), qPrintable(toasts_[i]));
    }

    // Session and order codes checked by the back end; the checks never
    // fail outward, so every answer ends on a result page.
    void validationCodes_data() {
        // "page" is the beginning of one line made of the route asked, the verdict, the record as
        // JSON and the message. A row thus checks the routing and the result page together.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("page");
        // The order code carries its id as the string "12", the session code as the number 12.
        // Both must reach the back end as the number 12.
        const QString order = R"({"type":"order","id":"12"})", session = R"({"type":"session","id":12})";
        QTest::newRow("order valid") << order << 200
                                     << QByteArray(R"({"is_valid":true,"is_today":true,"order":{"id":12}})")
                                     << R"(orders/validate valid {"id":12} Order verified)";
        // Without a valid verdict the page gets no record, which is dumped as "null", and the
        // server's message becomes the text.
        QTest::newRow("order invalid") << order << 200 << QByteArray(R"({"is_valid":false,"message":"Used"})")
                                       << "orders/validate invalid null Used";
        // A 404 is a verdict on the order, "invalid", with a fixed text because the body brings no
        // message. Compare the row with status 500, which ends as "error".
        QTest::newRow("order unknown") << order << 404 << QByteArray("{}") << "orders/validate invalid null Order not found";
        // An answer that cannot be read, or a failure, is no verdict on the order.
        QTest::newRow("order broken") << order << 200 << QByteArray("<html>")
                                      << "orders/validate error null Failed to validate order: The server's answer could not be read";
        QTest::newRow("order refused") << order << 200 << QByteArray(R"({"success":false,"message":"Refused"})")
                                       << "orders/validate error null Failed to validate order: Refused";
        // The order record's own reading: an order it cannot read is no verdict.
        QTest::newRow("order unreadable") << order << 200 << QByteArray(R"({"is_valid":true,"order":{"id":12,"note":1}})")
                                          << "orders/validate error null Failed to validate order: Failed to create OrderModel from JSON: ";
        // The server failed, so nothing is known about the order; the status number is put into
        // the message.
        QTest::newRow("order server down") << order << 500 << QByteArray("{}")
                                           << "orders/validate error null Failed to validate order: the server answered with status 500";
        // The answer holds just the id, yet the expected record lists other fields as null or
        // false. The session is read into a model and written out again, unlike the order above,
        // which appears as it was sent. The expected text breaks off inside the record, as only
        // the beginning is compared.
        QTest::newRow("session valid") << session << 200
                                       << QByteArray(R"({"is_valid":true,"is_today":false,"session":{"id":12}})")
                                       << R"(gaming_sessions/validate valid {"id":12,"business_id":null,"user_id":null,"is_member":false,)"
                                          R"("phone_number":null,"payments":null,"card_id":null,"user_name":null)";
        // A 422 counts as a verdict too, so the page says "invalid" with the server's own message
        // and not "error".
        QTest::newRow("session refused") << session << 422 << QByteArray(R"({"message":"Expired"})")
                                         << "gaming_sessions/validate invalid null Expired";
        // An answer that cannot be read is no verdict on the session.
        QTest::newRow("session broken") << session << 200 << QByteArray("<html>")
                                        << "gaming_sessions/validate error null Failed to validate session: ";
    }
    // Scans in the general context, where the code's own "type" selects the route. The flow must
    // reach its final callback for good, bad and unreadable answers alike.
    void validationCodes() {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, page);
        // Both routes give the same answer, so a code sent to the wrong one is still answered and
        // then fails on the path in the final comparison.
        backend_->on("POST", "orders/validate", CannedResponse::raw(answer, status, "application/json"));
        backend_->on("POST", "gaming_sessions/validate", CannedResponse::raw(answer, status, "application/json"));
        ScanEnvironment env = UnifiedScanService::serviceEnvironment(entity_.get(), nullptr);
        env.openScanner = [code](const QString&, auto done) { done(code); };
        QString shown;
        // Writes what the result page would show as one line. The names are indexed by the enum's
        // number, so their order has to follow the enumerators of ScanValidation.
        auto show = [&](ScanValidation v, const Json& record, const QString& message) {
            static const char* names[] = {"valid", "invalid", "error"};
            shown = QString(names[int(v)]) + " " + QString::fromStdString(record.dump()) + " " + message;
        };
        env.showOrderResult = show;
        // The session page takes one more bool than the order page; it is dropped here so that
        // both can share the same formatter.
        env.showSessionResult = [&](ScanValidation v, const Json& record, bool, const QString& message) {
            show(v, record, message);
        };
        bool done = false;
        UnifiedScanService::scanAndHandle(env, ScanContext::general, "Scan", {}, [&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }));
        QCOMPARE(backend_->requests().size(), 1);
        const auto& sent = backend_->requests()[0];
        // The expected type is derived from the route that was really asked, so the body and the
        // route have to agree with each other. Whether the route was the right one is left to the
        // comparison with "page".
        const std::string type = sent.apiPath.startsWith("orders") ? "order" : "session";
        QCOMPARE(sent.json, Json({{"type", type}, {"id", 12}, {"business_id", 7}}));
        // The path is put in front here because "page" starts with it. Only a beginning is asked
        // for, so rows may omit the tail of long messages and records.
        QVERIFY2((sent.apiPath + " " + shown).startsWith(page), qPrintable(shown));
    }

    // A card whose name holds a "?" asks for that name as one path segment:
    // the name never becomes a query of its own.
    void cardWithQueryInNameStaysOneSegment() {
        // The link's "ja%3Fne" is decoded to the name "ja?ne" and encoded again for the request.
        // Skipping the second step would ask for "ja" with "ne" as its query.
        ScanEnvironment env = UnifiedScanService::serviceEnvironment(entity_.get(), nullptr);
        env.openScanner = [](const QString&, auto done) { done(QString("https://korvo.example/my/ja%3Fne")); };
        bool done = false;
        UnifiedScanService::scanAndHandle(env, ScanContext::sales, "Scan", {}, [&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }));
        QStringList sent;
        // The question mark is added for each request, so an account request without a query ends
        // in a bare "?" in the expected list.
        for (const auto& r : backend_->requests()) sent << r.apiPath + '?' + r.rawQuery;
        QCOMPARE(sent, (QStringList{"business_users/by-username/ja%3Fne?business_id=7", "users/by-username/ja%3Fne?"}));
        // Comparing the whole list also shows that the failed search gives one toast, not one for
        // each of the two routes.
        QCOMPARE(toasts_, QStringList{"error: User not found in the system"});
    }

    // A registered user made a customer from a card and added to the sale.
    void registeredUserBecomesCustomer() {
        // No member answer is registered for bob_22, so the lookup falls through to this account,
        // which leads to the question whether to add the customer.
        backend_->on("GET", "users/by-username/bob_22", CannedResponse::json(kAccount));
        backend_->on("POST", "business_users/create_customer", CannedResponse::json(kMember, 201));
        CheckoutCustomer sale;
        ScanEnvironment env = UnifiedScanService::serviceEnvironment(entity_.get(), &sale);
        env.openScanner = [](const QString&, auto done) { done(QString("korvo.example/user/bob_22")); };
        // Reports the dialog as closed before confirming. The flow must therefore keep what it
        // needs for the creation beyond the closing of the dialog.
        env.showAddNewCustomerConfirmation = [](const Json&, std::function<void()> confirm, std::function<void()> closed) {
            closed();
            confirm();
        };
        ScanOptions options;
        // Asks for the new member to be put on the sale whose address was given to
        // serviceEnvironment(); the size check below depends on it.
        options.addCustomerToOrder = true;
        QStringList found;
        options.onCustomerFound = [&](auto member) { found << member->name; };
        UnifiedScanService::scanAndHandle(env, ScanContext::sales, "Scan", options);
        // No final callback is passed here, so the customer callback is the signal to wait for.
        QVERIFY(waitUntil([&] { return !found.isEmpty(); }));
        QCOMPARE(found, QStringList{"Jane"});
        QCOMPARE(sale.customers().size(), 1);
        // The posted user_id is the account's 9, while the returned membership has the id 5.
        QCOMPARE(backend_->requestsTo("business_users/create_customer")[0].json,
                 Json({{"user_id", 9}, {"business_id", 7}}));
    }

    // An empty "member" means that no customer is handed back, and an empty "toast" that nothing
    // at all is shown.
    void createCustomer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("member");  // name, or "" for none
        QTest::addColumn<QString>("toast");
        const QByteArray member = QByteArray::fromStdString(kMember.dump());
        QTest::newRow("200") << 200 << member << "Jane" << "";
        QTest::newRow("201 is accepted") << 201 << member << "Jane" << "";
        // A refusal by the server gives a null member and no toast. An answer that cannot be read,
        // in the last row, is reported to the user.
        QTest::newRow("refused quietly") << 422 << QByteArray(R"({"message":"Already a customer"})") << "" << "";
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"No"})") << "" << "";
        QTest::newRow("broken answer") << 200 << QByteArray("oops") << "" << "error: Error creating customer: ";
    }
    // The callback runs on failure too, with a null pointer, so "done" and not the pointer is what
    // ends the waiting.
    void createCustomer() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, member);
        QFETCH(QString, toast);
        backend_->on("POST", "business_users/create_customer", CannedResponse::raw(answer, status, "application/json"));
        bool done = false;
        std::shared_ptr<const BusinessUser> created;
        CustomerCardService::createCustomerFromUser(entity_.get(), 9, CustomerCardService::customerCreationKey(nullptr), [&](auto m) {
            created = m;
            done = true;
        });
        QVERIFY(waitUntil([&] { return done; }));
        // A null member is compared as an empty string, which is how the rows write "none".
        QCOMPARE(created ? created->name : QString(), member);
        QCOMPARE(toasts_.size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty()) QVERIFY(toasts_[0].startsWith(toast));
    }

    // "grant" chooses between setting and removing the period. The other columns give the server's
    // answer, the bool passed to the callback and the beginning of the one toast expected.
    void gracePeriod_data() {
        QTest::addColumn<bool>("grant");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("toast");
        QTest::newRow("granted") << true << 200 << QByteArray("{}") << true << "success: Grace period granted successfully";
        // The server's message is shown when there is one; the next row has none and falls back to
        // a fixed text.
        QTest::newRow("grant refused") << true << 422 << QByteArray(R"({"message":"Fee is paid"})") << false
                                       << "error: Fee is paid";
        QTest::newRow("grant failed") << true << 500 << QByteArray("{}") << false << "error: Failed to set grace period";
        // Granting needs a readable body, so "oops" fails in spite of status 200. Removing accepts
        // an empty body, as the next row shows.
        QTest::newRow("grant broken") << true << 200 << QByteArray("oops") << false << "error: Error: ";
        QTest::newRow("removed") << false << 200 << QByteArray() << true << "success: Grace period removed";
        QTest::newRow("remove failed") << false << 404 << QByteArray("{}") << false
                                       << "error: Failed to remove grace period";
    }
    // Member 5 is part of both routes. Since POST and DELETE are each registered with the row's
    // answer, the branch below decides which one is used.
    void gracePeriod() {
        QFETCH(bool, grant);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, ok);
        QFETCH(QString, toast);
        backend_->on("POST", "business_users/5/set-grace-period", CannedResponse::raw(answer, status, "application/json"));
        backend_->on("DELETE", "business_users/5/grace-period", CannedResponse::raw(answer, status, "application/json"));
        std::optional<bool> result;
        if (grant)
            CustomerCardService::setGracePeriod(5, QDateTime(QDate(2026, 3, 21), QTime(0, 0)), [&](bool r) { result = r; });
        else
            CustomerCardService::removeGracePeriod(5, [&](bool r) { result = r; });
        QVERIFY(waitUntil([&] { return result.has_value(); }));
        QCOMPARE(*result, ok);
        QCOMPARE(toasts_.size(), 1);
        QVERIFY2(toasts_[0].startsWith(toast), qPrintable(toasts_[0]));
        // The period is sent as a plain date: 21 March 2026 at midnight becomes "2026-03-21", with
        // neither time nor zone.
        if (grant) QCOMPARE(backend_->requests()[0].json, Json({{"grace_period_until", "2026-03-21"}}));
    }

    // An operator logged in at an unlocked till decides alone. With no operator, or with the till
    // locked, the role of the business member counts instead.
    void whoMayGrantGracePeriods_data() {
        QTest::addColumn<QString>("operatorRole");  // "" none logged in
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("memberRole");  // "" no member
        QTest::addColumn<QStringList>("memberPermissions");
        QTest::addColumn<bool>("allowed");
        const QStringList none;
        const QStringList grant{"can_grant_grace_period"};
        QTest::newRow("manager member") << "" << false << "manager" << none << true;
        QTest::newRow("Manager member") << "" << false << "Manager" << none << true;  // role slugs ignore case
        // The role is enough by itself, as the row above shows; holding the permission as well
        // must not change the answer.
        QTest::newRow("Manager member with the right") << "" << false << "Manager" << grant << true;
        QTest::newRow("sales member") << "" << false << "sales" << none << false;
        QTest::newRow("no member") << "" << false << "" << none << false;
        // The member's manager role does not help while a sales operator is logged in. The last
        // row differs in the lock alone, and there the same member is allowed.
        QTest::newRow("sales operator, manager member") << "sales" << false << "manager" << none << false;
        QTest::newRow("manager operator") << "manager" << false << "sales" << none << true;
        QTest::newRow("locked till, manager member") << "sales" << true << "manager" << none << true;
    }
    // The session is local and the entity is renewed by init(), so "no operator" and "no member"
    // come about simply by skipping the blocks below.
    void whoMayGrantGracePeriods() {
        QFETCH(QString, operatorRole);
        QFETCH(bool, locked);
        QFETCH(QString, memberRole);
        QFETCH(QStringList, memberPermissions);
        QFETCH(bool, allowed);
        PosSessionProvider session;
        if (!operatorRole.isEmpty()) {
            PosOperator op;
            op.roleSlug = operatorRole;
            session.loginWithOperator(op);
            // The lock follows the login, so the session still knows an operator while it is
            // locked; that is the case the last row is about.
            if (locked) session.lock();
        }
        if (!memberRole.isEmpty()) {
            Json permissions = Json::array();
            // Builds the permissions in the shape fromJson() reads. The slug is what varies; id
            // and name are fillers.
            for (const QString& p : memberPermissions) permissions.push_back({{"id", 1}, {"slug", p.toStdString()}, {"name", "x"}});
            const Json member = {{"id", 1}, {"role", {{"slug", memberRole.toStdString()}}}, {"permissions", permissions}};
            entity_->editBusinessUserModel(std::make_shared<const BusinessUser>(*BusinessUser::fromJson(member)), false);
        }
        QCOMPARE(CustomerCardService::canGrantGracePeriod(&session, entity_.get()), allowed);
    }

private:
    // These three are created anew by init() for each row and released by cleanup() in a chosen
    // order, not in the order of declaration.
    std::unique_ptr<testsupport::TempEnvironment> env_;
    std::unique_ptr<testsupport::FakeBackend> backend_;
    std::unique_ptr<EntityManagement> entity_;
    QStringList toasts_;
};

TAVU_TEST_GUILESS_MAIN(TestScanServices)
}  // namespace test_scan_services

#include "test_scan_services.moc"
