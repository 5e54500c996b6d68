// The payment and payment-method records, the card rules and formatters, the
// saved cards and the card configuration's cache, and how the payment
// screens read a payment.

#include "services_and_utils/support/api_response.h"
#include "payments/payments_world.h"
#include "currency/currency_model.h"
#include "business/business.h"

#include "bank_cards/bank_card_config_service.h"
#include "bank_cards/card_validation.h"
#include "bank_cards/saved_bank_card.h"
#include "business_user/business_user.h"
#include "order/models/order_model.h"
#include "payments/models/payment_display.h"
#include "payments/models/payment_method.h"
#include "payments/models/payment_model.h"

#include "support/fake_channels.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

namespace test_payment_records {

using Json = nlohmann::ordered_json;

// An answer as the REST client hands it over.
app::ApiResponse answerOf(int status, const Json& body) {
    // The response gets its own copy of the body, held as shared const data, so the caller's Json
    // can be changed or dropped afterwards. fromValues is dereferenced without a check, so call
    // this helper with a status and body that are expected to form a response.
    return *app::ApiResponse::fromValues(status, std::nullopt, std::make_shared<const Json>(body));
}
using app::CardBrand;
using app::CardValidation;

namespace {

// An empty optional means the whole record was refused, which differs from a record that was read
// with one field missing. Check it before dereferencing, unless the test is certain that the input
// can be read.
std::optional<app::PaymentModel> payment(const Json& j) { return app::PaymentModel::fromJson(j); }

// Compared as a QStringList, so both the order and the exact spelling count, "recepient" included.
// The comparison means something because Json is ordered_json, which keeps keys in the order they
// were inserted; plain nlohmann::json would sort them.
const QStringList kLedgerKeys = {
    "id", "order_id", "order", "payment_method_id", "payment_method", "amount", "status", "is_admin_sender",
    "is_admin_recepient", "is_admin_initiated", "sender_user_id", "sender_user", "sender_business_id", "sender_business",
    "recepient_user_id", "recepient_user", "recepient_business_id", "recepient_business", "is_deposit", "is_deduction",
    "has_handled_funds_transfer_stuff", "is_entity_wallet_payment", "show_user", "notes", "reason", "currency_id",
    "currency", "reason_for_failure", "paid_amount", "payment_reference", "payment_processor", "payer_phone",
    "payer_name", "payer_email", "is_commission_payment", "korvo_network_payment_id", "korvo_network_source",
    "created_by", "creator", "creator_business_user", "created_at", "pos_operator_id", "pos_operator_name",
    "provisional_id", "provisional_order_id", "provisional_business_user_id", "is_synced", "synced_at"};

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Since Q_OBJECT stands in a .cpp, the generated .moc has to be included at
// the end of the file. A new test must be declared here as a slot to be run.
class TestPaymentRecords : public QObject {
    Q_OBJECT
private slots:
    void paymentFieldsReadLeniently_data();
    void paymentFieldsReadLeniently();
    void paymentWritesItsFortyEightKeysInOrder();
    void nestedRecordsAndEmptyLists();
    void methodKeepsItsIdAndPhotoLink();
    void methodListsAndFailures();
    void orderKeepsItsNestedPayments();
    void cardNumbersAndBrands_data();
    void cardNumbersAndBrands();
    void expiryRunsThroughTheLastDayOfItsMonth();
    void fieldFormatters_data();
    void fieldFormatters();
    void savedCardsReadAndName();
    void configurationIsCachedOnlyWithAKey();
    void paymentKindsAndAmounts();
};

// A row has one of three kinds of outcome: a value, "none" when the record is read but the field
// is dropped, and "unreadable" when one bad field refuses the whole payment.
void TestPaymentRecords::paymentFieldsReadLeniently_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Ids are kept as text, so the number 12 and the text "12" give the same id.
    QTest::newRow("id number") << QByteArray(R"({"id": 12})") << "id" << "12";
    QTest::newRow("id text") << QByteArray(R"({"id": "12"})") << "id" << "12";
    QTest::newRow("id null") << QByteArray(R"({"id": null})") << "id" << "none";
    // The text is parsed to the number 1500.5. The trailing zero goes because the test prints with
    // the 'g' format.
    QTest::newRow("amount text") << QByteArray(R"({"amount": "1500.50"})") << "amount" << "1500.5";
    QTest::newRow("amount number") << QByteArray(R"({"amount": 1500})") << "amount" << "1500";
    QTest::newRow("amount letters") << QByteArray(R"({"amount": "abc"})") << "amount" << "none";
    // A number where text is expected refuses the whole payment, while the letters in the amount
    // row above cost that one field.
    QTest::newRow("status number") << QByteArray(R"({"status": 3})") << "status" << "unreadable";
    // The flag accepts the word "true" in capitals and the number 1. Other values such as 2 or
    // "yes" count as false instead of failing the record.
    QTest::newRow("deposit TRUE") << QByteArray(R"({"is_deposit": "TRUE"})") << "is_deposit" << "true";
    QTest::newRow("deposit 1") << QByteArray(R"({"is_deposit": 1})") << "is_deposit" << "true";
    QTest::newRow("deposit 2") << QByteArray(R"({"is_deposit": 2})") << "is_deposit" << "false";
    QTest::newRow("deposit yes") << QByteArray(R"({"is_deposit": "yes"})") << "is_deposit" << "false";
    // This flag leans the other way from is_deposit: missing, null, 0 and the text "false" all
    // read as synced, and it takes the JSON boolean false to mark a payment unsynced. Sharing one
    // flag reader between the two fields would break these rows.
    QTest::newRow("synced missing") << QByteArray(R"({})") << "is_synced" << "true";
    QTest::newRow("synced null") << QByteArray(R"({"is_synced": null})") << "is_synced" << "true";
    QTest::newRow("synced text false") << QByteArray(R"({"is_synced": "false"})") << "is_synced" << "true";
    QTest::newRow("synced 0") << QByteArray(R"({"is_synced": 0})") << "is_synced" << "true";
    QTest::newRow("synced false") << QByteArray(R"({"is_synced": false})") << "is_synced" << "false";
    QTest::newRow("date") << QByteArray(R"({"created_at": "2024-05-01T10:00:00"})") << "created_at" << "2024-05-01 10:00";
    // Text that is not a date loses the date and keeps the payment; the number in the next row
    // refuses the payment.
    QTest::newRow("date words") << QByteArray(R"({"created_at": "yesterday"})") << "created_at" << "none";
    QTest::newRow("date number") << QByteArray(R"({"created_at": 5})") << "created_at" << "unreadable";
    QTest::newRow("operator text") << QByteArray(R"({"pos_operator_id": "7"})") << "pos_operator_id" << "7";
    QTest::newRow("operator words") << QByteArray(R"({"pos_operator_id": "seven"})") << "pos_operator_id" << "none";
}

void TestPaymentRecords::paymentFieldsReadLeniently() {
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const auto p = payment(Json::parse(json.toStdString()));
    QString got;
    // This branch must stay first, because the ones after it dereference p. A field name that
    // matches no branch leaves got empty, which fails the comparison, as no row expects empty
    // text.
    if (!p) got = "unreadable";
    else if (field == "id") got = p->id.value_or("none");
    else if (field == "amount") got = p->amount ? QString::number(*p->amount, 'g', 12) : "none";
    else if (field == "status") got = p->status.value_or("none");
    else if (field == "is_deposit") got = p->isDeposit ? "true" : "false";
    else if (field == "is_synced") got = p->isSynced ? "true" : "false";
    else if (field == "created_at") got = p->createdAt ? p->createdAt->toString("yyyy-MM-dd HH:mm") : "none";
    else if (field == "pos_operator_id") got = p->posOperatorId ? QString::number(*p->posOperatorId) : "none";
    QCOMPARE(got, expected);
}

void TestPaymentRecords::paymentWritesItsFortyEightKeysInOrder() {
    // With just an id given, the other values checked below are the defaults of a payment.
    const auto p = payment({{"id", 1}});
    QVERIFY(p);
    const Json j = p->toJson();
    QCOMPARE(int(j.size()), 48);
    QCOMPARE(testsupport::PaymentsWorld::keys(j), kLedgerKeys);
    // The id went in as the number 1 and is written as text. The key check above has to come
    // first: j is const, and nlohmann's const operator[] must not be given a missing key.
    QCOMPARE(j["id"], Json("1"));
    QCOMPARE(j["is_deposit"], Json(false));
    QCOMPARE(j["is_synced"], Json(true));
    // Unset values are written as null and not left out, which keeps the key count at 48 for a
    // nearly empty payment.
    QVERIFY(j["amount"].is_null() && j["order"].is_null() && j["created_at"].is_null());
    // Unsynced stays unsynced as a JSON boolean through a write and a read.
    const auto unsynced = payment({{"id", 2}, {"is_synced", false}, {"amount", 5}});
    const Json written = unsynced->toJson();
    // The type matters as much as the value: written as 0 or "false", the flag would read back as
    // synced.
    QCOMPARE(written["is_synced"], Json(false));
    // The amount was given as the integer 5 but is written as a floating-point number, so whole
    // amounts leave in the same JSON type as fractional ones.
    QVERIFY(written["amount"].is_number_float());
    QVERIFY(!payment(written)->isSynced);
}

void TestPaymentRecords::nestedRecordsAndEmptyLists() {
    // Back ends that write an empty object as [].
    auto p = payment({{"id", 3}, {"order", Json::array()}, {"currency", Json::array()}, {"creator", Json::array()}});
    QVERIFY(p);
    // An empty array in place of a nested record counts as no record, and the payment itself
    // survives.
    QVERIFY(!p->order && !p->currency && !p->creator);
    // The leniency stops at the empty array. An array with an element in it, or plain text as in
    // the next line, refuses the whole payment.
    QVERIFY(!payment({{"order", Json::array({1})}}));
    QVERIFY(!payment({{"order", "ORD-1"}}));
    // Each inner brace list is made of pairs that start with a string, which nlohmann turns into
    // an object. Where an array is meant, the tests say Json::array so that the shape is not left
    // to that rule.
    p = payment({{"order", {{"id", 9}, {"order_number", "ORD-9"}}},
                 {"payment_method", {{"id", 4}, {"name", "Bank card"}, {"slug", "bank_card"}}},
                 {"creator_business_user", {{"id", 5}, {"business_id", 7}, {"user_id", 8}, {"name", "Ann"}}}});
    QVERIFY(p);
    QCOMPARE(p->order->orderNumber, std::optional<QString>("ORD-9"));
    // Writing and reading again shows that nested records go out in full and in a form the reader
    // accepts, not just as ids beside them.
    const auto back = payment(p->toJson());
    QVERIFY(back);
    QCOMPARE(back->paymentMethod->id, std::optional<QString>("4"));  // the method keeps its id
    // This payment has no slug of its own; methodSlug() takes it from the nested payment method.
    QCOMPARE(back->methodSlug(), QString("bank_card"));
    QCOMPARE(back->order->id, std::optional<int64_t>(9));
    QCOMPARE(back->creatorBusinessUser->id, std::optional<int64_t>(5));
}

void TestPaymentRecords::methodKeepsItsIdAndPhotoLink() {
    testsupport::PaymentsWorld w;
    // The input mixes types on purpose: a number for the id, the text "1" for one flag and a real
    // boolean for the other. The checks below expect "12" and two true flags.
    auto m = app::PaymentMethod::fromJson({{"id", 12}, {"name", "Cash"}, {"slug", "cash"}, {"is_active", "1"},
                                           {"photo", "methods/cash.png"}, {"can_pay_for_orders", true}});
    QVERIFY(m);
    QCOMPARE(m->id, std::optional<QString>("12"));
    // A relative photo path is turned into a full link while reading, so users of the method do
    // not add the storage prefix themselves.
    QCOMPARE(m->photo, std::optional<QString>("https://korvo.example/storage/methods/cash.png"));
    const Json map = m->toMap();
    QCOMPARE(testsupport::PaymentsWorld::keys(map),
             (QStringList{"id", "name", "description", "slug", "instruction", "is_active", "photo", "can_pay_for_premium",
                          "can_pay_for_orders", "is_enabled_for_manual_user_entry"}));
    // toMap() writes the full link, so reading its output must not add the prefix a second time.
    // That is what makes repeated writes and reads stable.
    const auto back = app::PaymentMethod::fromJson(map);
    QCOMPARE(back->id, std::optional<QString>("12"));
    QCOMPARE(back->photo, m->photo);  // a link stays a link
    QVERIFY(back->isActive && back->canPayForOrders);
    // No id reads as none, never as the text "null".
    QVERIFY(!app::PaymentMethod::fromJson({{"name", "Cash"}})->id);
    // A name of the wrong type refuses the method as a whole, whereas a missing id above leaves a
    // readable method without one.
    QVERIFY(!app::PaymentMethod::fromJson({{"name", 3}}));
}

void TestPaymentRecords::methodListsAndFailures() {
    const Json list = Json::array({{{"id", 1}, {"slug", "cash"}}, {{"id", 2}, {"slug", "bank_card"}}});
    auto bare = app::PaymentMethod::readList(answerOf(200, list));
    // The list may arrive bare or under "data", and both shapes must give the same methods.
    const Json wrapped{{"data", list}};
    auto data = app::PaymentMethod::readList(answerOf(200, wrapped));
    QVERIFY(bare.ok() && data.ok());
    QCOMPARE(bare.methods->size(), 2);
    QCOMPARE(data.methods->at(1).slug, std::optional<QString>("bank_card"));
    const Json noList{{"data", "x"}};
    QVERIFY(!app::PaymentMethod::readList(answerOf(200, noList)).ok());
    const Json badElement = Json::array({1});
    // One element that is not a method fails the whole list; the reader does not skip it and
    // return a shorter one.
    QVERIFY(!app::PaymentMethod::readList(answerOf(200, badElement)).ok());
    const Json empty = Json::array();
    // An empty list is a success with no methods, so callers must test ok() and not the size to
    // find a failure.
    QVERIFY(app::PaymentMethod::readList(answerOf(200, empty)).ok());

    // Against the fake: a list, then the fake gone, which is a failure.
    testsupport::PaymentsWorld w;
    // The handler has to be registered before the call below, which asks for this path.
    w.backend.on("POST", "payment_methods/list", testsupport::CannedResponse::json(wrapped));
    // The optional separates "not answered yet" from "answered with a failure". The callback
    // writes to it by reference, so the test has to wait for the answer before got goes out of
    // scope.
    std::optional<app::PaymentMethod::ListResult> got;
    app::PaymentMethod::getPaymentMethods([&](const app::PaymentMethod::ListResult& r) { got = r; });
    QVERIFY(testsupport::waitUntil([&] { return got.has_value(); }));
    QVERIFY(got->ok());
    QCOMPARE(got->methods->size(), 2);
    // The list is requested by POST with nothing to send, and the body that goes out is the JSON
    // text null, not an empty body.
    QCOMPARE(w.backend.requestsTo("payment_methods/list").front().body, QByteArray("null"));
    // The back end gone: nothing listens there any more.
    w.env.set("TAVU_API_BASE_URL", "http://127.0.0.1:1/api/v1/");
    // The address is changed first, then the settings are reloaded, and only then is the next
    // request made, so that it goes to the dead port.
    app::AppSettings::reload();
    // Without this reset the wait below would end at once on the first answer, and the old success
    // would be checked in place of the new failure.
    got.reset();
    app::PaymentMethod::getPaymentMethods([&](const app::PaymentMethod::ListResult& r) { got = r; });
    QVERIFY(testsupport::waitUntil([&] { return got.has_value(); }));
    QVERIFY(!got->ok());
    // A failed connection must still call back, with a text that can be shown.
    QVERIFY(!got->error.isEmpty());
}

void TestPaymentRecords::orderKeepsItsNestedPayments() {
    const auto o = app::OrderModel::fromJson(
        {{"id", 1}, {"payments", Json::array({{{"id", 7}, {"amount", "100"}, {"status", "successful"},
                                               {"payment_method", {{"slug", "mobile_money"}}}}})}});
    QVERIFY(o);
    // The size is checked before front(), which must not be called on an empty list. QCOMPARE
    // leaves the test when it fails.
    QCOMPARE(o->payments.size(), 1);
    QCOMPARE(o->payments.front().id, std::optional<QString>("7"));
    // A nested method that has a slug but neither id nor name is still readable, and the slug is
    // reachable through the payment.
    QCOMPARE(o->payments.front().methodSlug(), QString("mobile_money"));
}

// Validity and brand are separate answers. The brand comes from the leading digits and is given
// for short or wrong numbers too, so it can be shown while the user is still typing.
void TestPaymentRecords::cardNumbersAndBrands_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("brand");
    QTest::newRow("visa") << "4111111111111111" << true << int(CardBrand::visa);
    QTest::newRow("visa spaced") << "4111 1111-1111 1111" << true << int(CardBrand::visa);
    // The last digit breaks the Luhn sum. For the valid number the doubled digits give 8 + 7 × 2 =
    // 22 and the others 8, in total 30, a multiple of ten; a final 2 makes it 31.
    QTest::newRow("visa one digit off") << "4111111111111112" << false << int(CardBrand::visa);
    QTest::newRow("12 digits") << "411111111111" << false << int(CardBrand::visa);
    // Nineteen digits are accepted, so a check for exactly sixteen would be wrong. The Luhn sum
    // here is 4 + 9 × 2 + 8 + 0 = 30.
    QTest::newRow("19 digits") << "4111111111111111110" << true << int(CardBrand::visa);
    QTest::newRow("20 digits") << "41111111111111111113" << false << int(CardBrand::visa);
    // A letter makes the number invalid, while the spaces and hyphen in the second row are
    // ignored. The field formatter differs: it drops letters.
    QTest::newRow("letters") << "4111a11111111111" << false << int(CardBrand::visa);
    // The next three rows pin the edges of a range: 2221 and 2720 are its first and last prefixes,
    // and 2721 falls outside and has no brand.
    QTest::newRow("2221") << "2221000000000009" << true << int(CardBrand::mastercard);
    QTest::newRow("2720") << "2720990000000007" << true << int(CardBrand::mastercard);
    QTest::newRow("2721") << "2721" << false << int(CardBrand::unknown);
    QTest::newRow("51") << "5105105105105100" << true << int(CardBrand::mastercard);
    QTest::newRow("amex") << "378282246310005" << true << int(CardBrand::amex);
    QTest::newRow("6011") << "6011111111111117" << true << int(CardBrand::discover);
    QTest::newRow("65") << "65" << false << int(CardBrand::discover);
    QTest::newRow("644") << "644" << false << int(CardBrand::discover);
    // This range needs six digits to decide: 622126 is inside and 622125, one below, is unknown.
    QTest::newRow("622126") << "622126" << false << int(CardBrand::discover);
    QTest::newRow("622125") << "622125" << false << int(CardBrand::unknown);
    QTest::newRow("506") << "506" << false << int(CardBrand::verve);
    QTest::newRow("507") << "5078" << false << int(CardBrand::verve);
    QTest::newRow("empty") << "" << false << int(CardBrand::unknown);
}

void TestPaymentRecords::cardNumbersAndBrands() {
    QFETCH(QString, number);
    QFETCH(bool, valid);
    // The brand travels as an int, so the enum needs no registration with Qt's meta-type system to
    // be used in a test column.
    QFETCH(int, brand);
    QCOMPARE(CardValidation::isValidCardNumber(number), valid);
    QCOMPARE(int(CardValidation::detectCardBrand(number)), brand);
}

void TestPaymentRecords::expiryRunsThroughTheLastDayOfItsMonth() {
    // The current time is passed in, so the result does not depend on the day the test runs.
    // February 2026 has 28 days, which makes these two moments the last minute of the month and
    // the first of the next.
    const QDateTime lastDay(QDate(2026, 2, 28), QTime(23, 59));
    const QDateTime firstOfNext(QDate(2026, 3, 1), QTime(0, 0));
    QVERIFY(CardValidation::isValidExpiry("02", "26", lastDay));
    // A month without its leading zero and a four-digit year are accepted as well.
    QVERIFY(CardValidation::isValidExpiry("2", "2026", QDateTime(QDate(2026, 2, 1), QTime(8, 0))));
    QVERIFY(!CardValidation::isValidExpiry("02", "26", firstOfNext));
    // The year 30 lies ahead of the given time, so it is the month alone that makes this and the
    // next line fail.
    QVERIFY(!CardValidation::isValidExpiry("13", "30", lastDay));
    QVERIFY(!CardValidation::isValidExpiry("00", "30", lastDay));
    QVERIFY(!CardValidation::isValidExpiry("ab", "30", lastDay));
    QVERIFY(CardValidation::isValidCvv("123") && CardValidation::isValidCvv("1234"));
    QVERIFY(!CardValidation::isValidCvv("12") && !CardValidation::isValidCvv("12a"));
    // The whole form: errors and completeness.
    CardValidation::Errors e;
    // One Errors object serves all three calls, so validate() has to clear what an earlier call
    // left in it. The last check depends on this: its number error must be empty although the
    // second call set one.
    auto d = CardValidation::validate("4111 1111 1111 1111", "02/26", "123", &e, lastDay);
    QVERIFY(d.isValid);
    QCOMPARE(d.expiryMonth, QString("02"));
    QCOMPARE(d.expiryYear, QString("26"));
    // The form check does not decide about saving the card; the flag comes back false.
    QVERIFY(!d.saveCard);
    // All three fields are wrong at once, and each must report its own error; the check does not
    // stop at the first.
    d = CardValidation::validate("4111 1111 1111 1112", "13/30", "12", &e, lastDay);
    QVERIFY(!d.isValid);
    QCOMPARE(e.number, QString("Invalid card number"));
    QCOMPARE(e.expiry, QString("Invalid or expired"));
    QCOMPARE(e.cvv, QString("Invalid CVV"));
    d = CardValidation::validate("4111 1111 1111", "12", "123", &e, lastDay);  // short: no error, not valid
    // Twelve digits are treated as unfinished typing, so the user sees no error yet, but the form
    // stays invalid. An expiry without a year yields no month either.
    QVERIFY(!d.isValid && e.number.isEmpty() && d.expiryMonth.isEmpty());
}

void TestPaymentRecords::fieldFormatters_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number 17 digits") << "number" << "41111111111111112" << "4111 1111 1111 1111 2";
    QTest::newRow("number 19 digits") << "number" << "4111111111111111110" << "4111 1111 1111 1111 110";
    // Twenty digits are typed and the last, a 9, is cut off, which leaves nineteen in groups of
    // four and a rest of three.
    QTest::newRow("number more") << "number" << "41111111111111111109" << "4111 1111 1111 1111 110";
    // Characters other than digits are dropped before grouping, and no space is left hanging after
    // the last full group.
    QTest::newRow("number pasted") << "number" << "4111-1111 abc" << "4111 1111";
    QTest::newRow("number empty") << "number" << "" << "";
    // After two digits no slash is added yet; it appears with the third.
    QTest::newRow("expiry 2") << "expiry" << "12" << "12";
    QTest::newRow("expiry 4") << "expiry" << "1230" << "12/30";
    // The formatter must accept its own output: the slash is taken out and put back, not doubled.
    QTest::newRow("expiry 3") << "expiry" << "12/3" << "12/3";
    // The digits are 12305, cut to four, so the result is 12/30.
    QTest::newRow("expiry 5") << "expiry" << "12/305" << "12/30";
    // Letters go first and the cut to three comes after: 12a34 becomes 1234 and then 123. Cutting
    // first would leave just 12.
    QTest::newRow("cvv") << "cvv" << "12a34" << "123";
}

void TestPaymentRecords::fieldFormatters() {
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The unbraced if and else chain works because QCOMPARE expands to a single statement. A kind
    // other than "number" and "expiry" falls through to the security code formatter, with a limit
    // of three digits.
    if (kind == "number") QCOMPARE(CardValidation::formatNumber(typed), shown);
    else if (kind == "expiry") QCOMPARE(CardValidation::formatExpiry(typed), shown);
    else QCOMPARE(CardValidation::formatCvv(typed, 3), shown);
}

void TestPaymentRecords::savedCardsReadAndName() {
    // The first card mixes text and numbers as a back end might send them; the second has just an
    // id and a flag, to show the fallbacks.
    const Json cards = Json::array({{{"id", "31"}, {"card_brand", "Visa"}, {"card_last_four", 4242}, {"card_exp_month", 7},
                                     {"card_exp_year", "28"}, {"is_default", "1"}},
                                    {{"id", 32}, {"is_default", "true"}}});
    const auto bare = app::SavedBankCard::readList(answerOf(200, cards));
    const Json wrapped{{"data", cards}};
    const auto data = app::SavedBankCard::readList(answerOf(200, wrapped));
    QCOMPARE(bare.size(), 2);
    QCOMPARE(data.size(), 2);
    QCOMPARE(bare[0].id, std::optional<int64_t>(31));
    QCOMPARE(bare[0].displayName(), QString("Visa \u2022\u2022\u2022\u2022 4242"));
    // The month arrives as the number 7 and is padded to two digits.
    QCOMPARE(bare[0].formattedExpiry(), QString("07/28"));
    QVERIFY(bare[0].isDefault);
    QVERIFY(!bare[1].isDefault);  // "true" as text is not default
    QCOMPARE(bare[1].displayName(), QString("Card \u2022\u2022\u2022\u2022 ****"));
    QCOMPARE(bare[1].formattedExpiry(), QString("--/--"));
    const Json noData{{"cards", cards}};
    // The list is looked up under "data" and no other key; here the cards are present but under
    // another name.
    QVERIFY(app::SavedBankCard::readList(answerOf(200, noData)).isEmpty());
    // The status counts before the body: a 500 gives no cards even though the body is a good list.
    // The result is a plain list, so a caller cannot tell a failure from a user without cards.
    QVERIFY(app::SavedBankCard::readList(answerOf(500, cards)).isEmpty());
    QCOMPARE(testsupport::PaymentsWorld::keys(bare[0].toJson()).size(), 12);
    // Nothing of a full number or security code is kept.
    QVERIFY(!testsupport::PaymentsWorld::keys(bare[0].toJson()).contains("card_number"));
}

void TestPaymentRecords::configurationIsCachedOnlyWithAKey() {
    testsupport::PaymentsWorld w;
    auto& config = app::BankCardConfigService::instance();
    // The service is one shared instance, so anything cached earlier in the process would change
    // the request counts below.
    config.reset();
    QDateTime now(QDate(2026, 5, 1), QTime(10, 0));
    // The clock reads now by reference, so assigning to now moves the service's time without
    // waiting. It must be taken out again before now goes out of scope.
    config.setClock([&] { return now; });
    Json answer{{"encryption_key", "k-1"}, {"public_key", "p"}, {"commission_percentage", "2.5"}};
    // The handler also holds answer by reference and builds its reply at each request, so a later
    // assignment to answer changes what the back end sends.
    w.backend.on("GET", "bank-cards/config", [&](const testsupport::RecordedRequest&) { return testsupport::CannedResponse::json(answer); });
    // Turns the asynchronous fetch into a plain result. False covers both a reported failure and
    // no answer in time.
    auto fetch = [&] {
        std::optional<bool> got;
        config.fetchConfig([&](bool ok) { got = ok; });
        testsupport::waitUntil([&] { return got.has_value(); });
        return got.value_or(false);
    };
    QVERIFY(fetch());
    QCOMPARE(config.commissionPercentage(), std::optional<double>(2.5));
    now = now.addSecs(299);
    QVERIFY(fetch());
    // At 299 seconds the configuration is still served from the cache, so the second fetch
    // succeeded without a second request.
    QCOMPARE(int(w.backend.requestsTo("bank-cards/config").size()), 1);
    now = now.addSecs(2);  // 301 s after the load
    QVERIFY(fetch());
    QCOMPARE(int(w.backend.requestsTo("bank-cards/config").size()), 2);
    // Without a key nothing is cached; a missing fee is 3 %, letters too.
    config.reset();
    // The counting starts again at zero here, so the 2 expected below belongs to the two failed
    // fetches alone.
    w.backend.clearRequests();
    answer = Json{{"commission_percentage", "abc"}};
    QVERIFY(!fetch());
    // The fee has a usable value even after a failed fetch, so success has to be judged by the
    // callback and not by the presence of a fee.
    QCOMPARE(config.commissionPercentage(), std::optional<double>(3.0));
    QVERIFY(!fetch());
    // Both fetches reached the back end although the clock did not move: a failure is not
    // remembered, and the next call tries again.
    QCOMPARE(int(w.backend.requestsTo("bank-cards/config").size()), 2);
    answer = Json{{"encryption_key", "k-2"}};
    QVERIFY(fetch());
    QCOMPARE(config.commissionPercentage(), std::optional<double>(3.0));
    // The clock is detached while now still exists, and the reset then keeps this test's key and
    // fee from reaching other users of the instance.
    config.setClock({});
    config.reset();
}

void TestPaymentRecords::paymentKindsAndAmounts() {
    using D = app::PaymentDisplay;
    // An order id outranks the deduction flag, and an order payment carries no sign.
    auto p = *payment({{"order_id", 4}, {"is_deduction", true}, {"amount", 1500}});
    QCOMPARE(D::rowKind(p), D::Kind::orderPayment);
    QCOMPARE(D::sign(D::rowKind(p)), QString());
    p = *payment({{"is_deduction", true}, {"is_deposit", true}});
    // With both flags set, deduction wins over deposit, so the order in which rowKind tests them
    // matters.
    QCOMPARE(D::rowKind(p), D::Kind::deduction);
    QCOMPARE(D::formatAmount(p), QString("Amount could not be read"));  // never a zero
    QCOMPARE(D::signedAmount(p, nullptr), QString("Amount could not be read"));
    p = *payment({{"is_deposit", true}, {"amount", 1500}, {"currency", {{"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}});
    QCOMPARE(D::sign(D::rowKind(p)) + D::formatAmount(p), QString("+ USh 1,500.00"));
    p = *payment({{"amount", 2500000}});
    QCOMPARE(D::formatAmount(p), QString("2,500,000.00"));  // no currency: no made-up code
    app::Business kes;
    // The business supplies a currency when the payment has none of its own; the payment in the
    // deposit case above brought its own.
    kes.currency = std::make_shared<app::CurrencyModel>(*app::CurrencyModel::fromJson({{"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}}));
    QCOMPARE(D::formatAmount(p, &kes), QString("KSh 2,500,000.00"));
    // A report writes its rows as its totals: whole, cut, the code after.
    p = *payment({{"amount", 2500000.9}});
    // 2500000.9 is cut to 2,500,000; rounding would give 2,500,001. The report form puts the code
    // KES after the amount, where the normal form puts the symbol KSh in front.
    QCOMPARE(D::formatAmount(p, &kes, D::AmountForm::report), QString("2,500,000 KES"));
    QCOMPARE(D::formatAmount(p, nullptr, D::AmountForm::report), QString("2,500,000"));
    // A row without a status reads as pending, while the page below calls a payment with no fields
    // "Unknown".
    QCOMPARE(D::rowStatusText(p), QString("PENDING"));
    QCOMPARE(D::title(p), QString("Payment"));
    p = *payment({{"status", "completed"}, {"reason", ""}});
    QCOMPARE(D::rowStatusTone(p), D::Tone::green);  // completed is paid
    // A missing reason gives the title "Payment", but an empty reason is used as it stands and
    // gives an empty title.
    QCOMPARE(D::title(p), QString());
    // The page reads more words; an "order" alone makes an order payment there.
    QCOMPARE(D::pageCase(*payment({{"status", "cancelled"}})).label, QString("Failed"));
    QCOMPARE(D::pageCase(*payment({{"status", "processing"}})).label, QString("Pending"));
    // Status words are matched without regard to capitals.
    QCOMPARE(D::pageCase(*payment({{"status", "SUCCESSFUL"}})).label, QString("Payment Successful"));
    QCOMPARE(D::pageCase(*payment({{"status", "reversed"}})).label, QString("Failed"));  // a reversed payment failed
    QCOMPARE(D::pageCase(*payment(Json::object())).label, QString("Unknown"));
    QCOMPARE(D::pageCase(*payment({{"order", {{"id", 3}}}})).label, QString("Order Payment"));
    // The list row goes by order_id, which is absent here, so the same payment is plain in a list
    // and an order payment on its page.
    QCOMPARE(D::rowKind(*payment({{"order", {{"id", 3}}}})), D::Kind::plain);
    // The other side of a row.
    QCOMPARE(D::counterpartText(*payment({{"payer_name", ""}, {"payment_reference", "R-1"}})), QString("R-1"));
    // The sender's name gets the prefix "From:". In the line above, an empty payer name counts as
    // absent, so the text moves on to the payment reference.
    QCOMPARE(D::counterpartText(*payment({{"sender_user", {{"id", 4}, {"name", "Bo"}}}})), QString("From: Bo"));
}

TAVU_TEST_GUILESS_MAIN(TestPaymentRecords)
}  // namespace test_payment_records

#include "test_payment_records.moc"
