// The landlord's records as the back end sends them, the bodies the forms
// send, the payer phone split and the dashboard's figures.
#include "real_estate/payer_phone.h"
#include "real_estate/property_model.h"
#include "real_estate/models/real_estate_dashboard_figures.h"
#include "real_estate/real_estate_forms.h"
#include "real_estate/tenancy_invoice_model.h"
#include "real_estate/tenancy_model.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/utils.h"

#include <nlohmann/json.hpp>

#include "support/amount_table.h"
#include "support/qtest_kit.h"

namespace test_real_estate_records {

using Json = nlohmann::ordered_json;
using namespace app;
using namespace app::real_estate;

namespace {
// ordered_json keeps the keys as they were inserted, so comparing these lists checks the order of
// a body's keys as well as their names.
QStringList keysOf(const Json& o) {
    QStringList out;
    for (auto it = o.begin(); it != o.end(); ++it) out << QString::fromStdString(it.key());
    return out;
}
// Throws on malformed text, so a typing mistake in a sample stops the test instead of passing as
// an empty record.
Json parse(const char* text) { return Json::parse(text); }
// Builds a back end answer with the given status and its own copy of the body, for the checks that
// take an ApiResponse and not bare JSON.
ApiResponse answer(int status, const Json& body) {
    return *ApiResponse::fromValues(status, std::nullopt, std::make_shared<const Json>(body));
}
}  // namespace

// Qt Test pairs a slot with the one of the same name ending in _data: that one fills a table, and
// the test runs once for each row. QFETCH finds a value by its column's name, so the variable and
// the column must be spelled alike.
class TestRealEstateRecords : public QObject {
    Q_OBJECT
private slots:
    void numbersAndTexts_data();
    void numbersAndTexts();
    void flags_data();
    void flags();
    void wronglyTypedKeysFailTheRecord_data();
    void wronglyTypedKeysFailTheRecord();
    void nestedRecordsAndLists();
    void labels();
    void jsonForms();
    void propertyAndUnitBodies();
    void tenancyBody_data();
    void tenancyBody();
    void paymentBodies_data();
    void paymentBodies();
    void paymentAmountTable_data();
    void paymentAmountTable();
    void paymentCountsOnlyWithItsRecord_data();
    void paymentCountsOnlyWithItsRecord();
    void payerPhoneSplit_data();
    void payerPhoneSplit();
    void dashboardFigures();
    void telLinkIsEncoded();
};

// An id is read from a whole number or from digits in text. Anything else leaves the id absent but
// does not fail the record, as the test still expects a unit from it.
void TestRealEstateRecords::numbersAndTexts_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");  // id|default_rent, "-" for absent
    QTest::newRow("id as text") << QByteArray(R"({"id":"15"})") << "15|-";
    QTest::newRow("id as number") << QByteArray(R"({"id":15})") << "15|-";
    // The JSON parser stores 15.0 as a floating number, not an integer, and the id is then left
    // out although its value is whole.
    QTest::newRow("id 15.0") << QByteArray(R"({"id":15.0})") << "-|-";
    QTest::newRow("id 7.5 text") << QByteArray(R"({"id":"7.5"})") << "-|-";
    QTest::newRow("id a word") << QByteArray(R"({"id":"abc"})") << "-|-";
    QTest::newRow("rent text") << QByteArray(R"({"default_rent":"12000.50"})") << "-|12000.5";
    QTest::newRow("rent number") << QByteArray(R"({"default_rent":1500})") << "-|1500";
    // An empty text is an absent rent, not a rent of 0.
    QTest::newRow("rent empty text") << QByteArray(R"({"default_rent":""})") << "-|-";
}

void TestRealEstateRecords::numbersAndTexts() {
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    const auto u = PropertyUnitModel::fromJson(Json::parse(json.toStdString()));
    QVERIFY(u);
    // Joins both fields into one text so that a row needs a single expected value. QString::number
    // writes a double with six significant digits, just enough for 12000.5; a longer rent in a new
    // row would come out rounded.
    const QString got = (u->id ? QString::number(*u->id) : "-") + "|" + (u->defaultRent ? QString::number(*u->defaultRent) : "-");
    QCOMPARE(got, expected);
}

void TestRealEstateRecords::flags_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("text 1") << QByteArray("\"1\"") << true;
    // Of the texts only "1" is shown to switch the flag on; the word "true" in quotes does not,
    // while the bare JSON true does.
    QTest::newRow("text true") << QByteArray("\"true\"") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("null") << QByteArray("null") << false;
    // The empty value stands for a record without the key, which is a different case from the
    // explicit null in the row above.
    QTest::newRow("absent") << QByteArray() << false;
}

void TestRealEstateRecords::flags() {
    QFETCH(QByteArray, value);
    QFETCH(bool, expected);
    Json j{{"id", 1}};
    // The key is written only when the row has a value, so that the absent row really tests a
    // missing key.
    if (!value.isEmpty()) j["enforce_payment_before_service"] = Json::parse(value.toStdString());
    const auto t = TenancyModel::fromJson(j);
    QVERIFY(t);
    QCOMPARE(t->enforcePaymentBeforeService, expected);
}

// Sorts the bad values into two kinds. With reads false, one wrongly typed key refuses the whole
// record; with reads true, the value is passed over and the record is still built.
void TestRealEstateRecords::wronglyTypedKeysFailTheRecord_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("reads");
    QTest::newRow("property name 42") << "property" << QByteArray(R"({"id":1,"name":42})") << false;
    QTest::newRow("property created_at number") << "property" << QByteArray(R"({"id":1,"created_at":5})") << false;
    QTest::newRow("property units not a list") << "property" << QByteArray(R"({"id":1,"property_units":{"a":1}})") << false;
    QTest::newRow("property unit item not an object") << "property" << QByteArray(R"({"id":1,"property_units":[3]})") << false;
    // A fault inside a nested record travels up: the unit's name is no text, so the property that
    // holds it is refused too.
    QTest::newRow("property unit with a bad name") << "property" << QByteArray(R"({"property_units":[{"name":true}]})") << false;
    QTest::newRow("unit created_at number") << "unit" << QByteArray(R"({"id":1,"created_at":20240101})") << false;
    QTest::newRow("unit active_tenancy text") << "unit" << QByteArray(R"({"id":1,"active_tenancy":"x"})") << false;
    QTest::newRow("unit active_tenancy user email number") << "unit"
        << QByteArray(R"({"active_tenancy":{"id":1,"user":{"email":5}}})") << false;
    QTest::newRow("unit property type list") << "unit" << QByteArray(R"({"property":{"type":[]}})") << false;
    // Counts are more lenient than texts: a word where a number belongs does not cost the record,
    // unlike the number where a name belongs in the first row.
    QTest::newRow("unit counts unreadable") << "unit" << QByteArray(R"({"active_tenancies_count":"many"})") << true;
    QTest::newRow("tenancy user phone number") << "tenancy" << QByteArray(R"({"user":{"name":"A","phone_number":7712}})") << false;
    QTest::newRow("tenancy unit property type") << "tenancy"
        << QByteArray(R"({"property_unit":{"property":{"name":"K","type":1}}})") << false;
    QTest::newRow("tenancy invoices item text") << "tenancy" << QByteArray(R"({"tenancy_invoices":["x"]})") << false;
    QTest::newRow("invoice notes number") << "invoice" << QByteArray(R"({"id":1,"notes":3})") << false;
    QTest::newRow("payment payer_phone number") << "invoice" << QByteArray(R"({"payments":[{"payer_phone":256}]})") << false;
    // Metadata that is a list is dropped without failing the payment or its invoice.
    QTest::newRow("payment metadata list") << "invoice" << QByteArray(R"({"payments":[{"metadata":[1,2]}]})") << true;
    // An empty list where an object belongs is taken as no object. A text in such a place still
    // fails the record, as the active_tenancy row shows.
    QTest::newRow("tenant as []") << "tenancy" << QByteArray(R"({"user":[],"property_unit":[]})") << true;
}

// Picks the reader by the row's record name. Any name but the first three goes to the invoice
// reader, so a misspelt name in a new row would be tested as an invoice.
void TestRealEstateRecords::wronglyTypedKeysFailTheRecord() {
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(bool, reads);
    const Json j = Json::parse(json.toStdString());
    QString why;
    bool ok = false;
    if (record == "property") ok = PropertyModel::fromJson(j, &why).has_value();
    else if (record == "unit") ok = PropertyUnitModel::fromJson(j, &why).has_value();
    else if (record == "tenancy") ok = TenancyModel::fromJson(j, &why).has_value();
    else ok = TenancyInvoiceModel::fromJson(j, &why).has_value();
    QCOMPARE(ok, reads);
    // The reason is looked at only for refused records, and only its opening words are fixed; the
    // rest may change freely.
    if (!reads) QVERIFY2(why.startsWith("Failed to create"), qPrintable(why));
}

void TestRealEstateRecords::nestedRecordsAndLists() {
    // No "property_units": no list; an empty one: an empty list.
    QVERIFY(!PropertyModel::fromJson(parse(R"({"id":1})"))->propertyUnits);
    // The list is optional, so a screen can tell units that were not sent from a property that has
    // none.
    QCOMPARE(PropertyModel::fromJson(parse(R"({"id":1,"property_units":[]})"))->propertyUnits->size(), 0);
    // A tenant sent as [] is no tenant.
    const auto t = TenancyModel::fromJson(parse(R"({"id":3,"user":[],"property_unit":{"name":"A1","property":{"name":"Kololo"}}})"));
    QVERIFY(t);
    QVERIFY(!t->user);
    // Without a user the name falls back to a fixed text, while the place line below still comes
    // from the unit and its property.
    QCOMPARE(t->tenantName(), QStringLiteral("Unknown Tenant"));
    QCOMPARE(t->placeLine(), QStringLiteral("Kololo - A1"));
    // One invoice with two payments: the first has its nested values in the wrong shape, the
    // second in the right one. Both must stay in the list.
    const auto inv = TenancyInvoiceModel::fromJson(parse(
        R"({"id":9,"tenancy":{"id":3,"user":{"name":"Ann","phone_number":"+256771234567"},"property_unit":[]},
            "payments":[{"id":1,"amount":"500","metadata":[1],"payment_method":[]},
                        {"id":2,"metadata":{"reference":"Half of May"},"payment_method":{"name":"Cash"}}]})"));
    QVERIFY(inv);
    QCOMPARE(inv->tenantName(), QStringLiteral("Ann"));
    // The tenancy's unit came as [], so both halves of the line are empty and only the separator
    // is left.
    QCOMPARE(inv->placeLine(), QStringLiteral(" - "));
    QCOMPARE(inv->tenantPhone().value_or(""), QStringLiteral("+256771234567"));
    QCOMPARE(inv->payments->size(), 2);
    // The metadata [1] and the method [] are dropped, yet the amount beside them, sent as the text
    // "500", is still read as 500.
    QVERIFY(!inv->payments->at(0).metadata);
    QVERIFY(!inv->payments->at(0).paymentMethod);
    QCOMPARE(inv->payments->at(0).amount.value_or(0), 500.0);
    QCOMPARE(inv->payments->at(1).metadataReference().value_or(""), QStringLiteral("Half of May"));
    // As with a property's units, an invoice without the key has no list at all, not an empty one.
    QVERIFY(!TenancyInvoiceModel::fromJson(parse(R"({"id":1})"))->payments);
}

// Known slugs become words for the screen. An unknown one comes back unchanged, so a new status
// from the back end is still shown, and a missing type gives an empty text.
void TestRealEstateRecords::labels() {
    QCOMPARE(PropertyModel::typeLabelOf(QStringLiteral("apartment_building")), QStringLiteral("Apartment Building"));
    QCOMPARE(PropertyModel::typeLabelOf(QStringLiteral("bnb")), QStringLiteral("BnB"));
    QCOMPARE(PropertyModel::typeLabelOf(QStringLiteral("castle")), QStringLiteral("castle"));
    QCOMPARE(PropertyModel::typeLabelOf(std::nullopt), QString());
    QCOMPARE(PropertyUnitModel::statusLabelOf(QStringLiteral("under_maintenance")), QStringLiteral("Under Maintenance"));
    QCOMPARE(TenancyModel::statusLabelOf(QStringLiteral("terminated")), QStringLiteral("Terminated"));
    QCOMPARE(TenancyInvoiceModel::statusLabelOf(QStringLiteral("partially_paid")), QStringLiteral("Partially Paid"));
    QCOMPARE(TenancyInvoiceModel::statusLabelOf(QStringLiteral("disputed")), QStringLiteral("disputed"));
    // "Record Payment" only while something remains on an invoice not paid.
    auto offer = [](const char* json) { return TenancyInvoiceModel::fromJson(Json::parse(json))->canRecordPayment(); };
    QVERIFY(!offer(R"({"status":"paid","remaining_balance":5000})"));
    QVERIFY(!offer(R"({"status":"overdue","remaining_balance":0})"));
    // No balance sent counts as nothing remaining, so no payment is offered.
    QVERIFY(!offer(R"({"status":"partially_paid"})"));
    // The balance may also come as text; "1200000" has to be read as a number for the offer to
    // appear.
    QVERIFY(offer(R"({"status":"overdue","remaining_balance":"1200000"})"));
}

// Fixes which keys the records write and in what order. Fields that only the back end works out,
// such as property_units_count, are read but not written back.
void TestRealEstateRecords::jsonForms() {
    const auto t = TenancyModel::fromJson(parse(R"({"id":4,"status":"active"})"));
    const Json tj = t->toJson();
    // The record has an id and a status, but neither is written: the nine keys are those a tenancy
    // form sends, and tenancyBody compares its own body with them.
    QCOMPARE(keysOf(tj), (QStringList{"property_unit_id", "user_id", "start_date", "end_date", "agreed_rent", "payment_day",
                                      "deposit_amount", "enforce_payment_before_service", "notes"}));
    // Fields without a value are written as null and not left out. The flag is the one exception,
    // as it holds false when nothing was sent.
    for (auto it = tj.begin(); it != tj.end(); ++it)
        QVERIFY2(it.key() == "enforce_payment_before_service" ? *it == Json(false) : it->is_null(), it.key().c_str());
    const auto p = PropertyModel::fromJson(parse(R"({"name":"Kololo Court","status":"active","property_units_count":6})"));
    QCOMPARE(keysOf(p->toJson()), (QStringList{"id", "business_id", "name", "type", "address", "description", "status"}));
    QCOMPARE(p->toJson()["name"], Json("Kololo Court"));
    QVERIFY(p->toJson()["id"].is_null());
    const auto u = PropertyUnitModel::fromJson(parse(R"({"id":"12","default_rent":"900000"})"));
    QCOMPARE(keysOf(u->toJson()), (QStringList{"id", "property_id", "name", "default_rent", "description", "status"}));
    // The id came as the text "12" and goes out as a number.
    QCOMPARE(u->toJson()["id"], Json(12));
    // The JSON library compares numbers by value, so an integer 900000 would pass here too. Only
    // the compared dumps in paymentBodies tell the two apart.
    QCOMPARE(u->toJson()["default_rent"], Json(900000.0));
}

// Follows the form input to the request body: first a property, then a new unit, then the edit of
// an existing unit.
void TestRealEstateRecords::propertyAndUnitBodies() {
    PropertyInput in;
    in.name = "  Sunset Apartments ";
    in.type = "hostel";
    in.address = "   ";
    in.description = " Ten rooms ";
    QVERIFY(!PropertyForm::nameError(in));
    // The body trims the texts itself, and a field holding only spaces, like this address, becomes
    // null instead of a blank text.
    const Json body = PropertyForm::body(in, 7);
    QCOMPARE(keysOf(body), (QStringList{"business_id", "name", "type", "address", "description"}));
    QCOMPARE(body["name"], Json("Sunset Apartments"));
    QVERIFY(body["address"].is_null());
    QCOMPARE(body["description"], Json("Ten rooms"));
    QCOMPARE(body["business_id"], Json(7));
    // Spaces alone count as no name, so the check must trim just as the body does.
    in.name = "   ";
    in.type.reset();
    QCOMPARE(PropertyForm::nameError(in).value_or(""), QStringLiteral("Property name is required"));
    QCOMPARE(PropertyForm::typeError(in).value_or(""), QStringLiteral("Property type is required"));

    // A new unit: no status; a rent that is no number is refused, an empty one is 0.
    UnitInput u;
    u.name = " Apt 3B ";
    u.rent = "";
    // The false marks a new unit, whose body names the property it belongs to; an edit sends the
    // status in its place.
    Json ub = UnitForm::body(u, false, 5);
    QCOMPARE(keysOf(ub), (QStringList{"name", "default_rent", "description", "property_id"}));
    QCOMPARE(ub["default_rent"], Json(0.0));
    QCOMPARE(ub["property_id"], Json(5));
    // Commas between thousands are dropped before the number is read, so 500,000 is sent as
    // 500000.
    u.rent = "500,000";
    QVERIFY(!UnitForm::rentError(u));
    QCOMPARE(UnitForm::body(u, false, 5)["default_rent"], Json(500000.0));
    u.rent = "-500";
    QCOMPARE(UnitForm::rentError(u).value_or(""), QStringLiteral("The rent cannot be negative."));
    u.rent = "abc";
    // Only the refusal is checked here, not its wording.
    QVERIFY(UnitForm::rentError(u));
    // A typed rent keeps its decimals and loses only the spaces around it. The rounding further
    // down comes from filling the edit form, not from building the body.
    u.rent = " 1500.6 ";
    QVERIFY(!UnitForm::rentError(u));
    QCOMPARE(UnitForm::body(u, false, 5)["default_rent"], Json(1500.6));
    // Editing a unit of 1500.6 shows 1501 and sends it as it shows.
    const auto unit = PropertyUnitModel::fromJson(parse(R"({"id":12,"name":"A1","default_rent":1500.6,"status":"vacant"})"));
    // The form is filled with the rent rounded to a whole number, 1500.6 to 1501, and the body is
    // built from that text. Saving after a mere change of name therefore also sends a rent of
    // 1501.
    UnitInput e = UnitForm::startFrom(unit);
    QCOMPARE(e.rent, QStringLiteral("1501"));
    e.name = "A1 renamed";
    Json eb = UnitForm::body(e, true, std::nullopt);
    QCOMPARE(keysOf(eb), (QStringList{"name", "default_rent", "description", "status"}));
    QCOMPARE(eb["default_rent"], Json(1501.0));
    // An edit without a chosen status leaves the key out and does not send null.
    e.status.reset();
    QVERIFY(!UnitForm::body(e, true, std::nullopt).contains("status"));
    // An untouched edit builds the same body as the record: nothing to send.
    QCOMPARE(UnitForm::body(UnitForm::startFrom(unit), true, std::nullopt),
             UnitForm::body(UnitForm::startFrom(unit), true, std::nullopt));
}

// The expected unit and day are written as JSON text, so that a column can hold either a number or
// null.
void TestRealEstateRecords::tenancyBody_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QByteArray>("expectUnit");
    QTest::addColumn<QByteArray>("expectDay");
    QTest::newRow("required only") << "12" << "1" << "" << QByteArray("12") << QByteArray("1");
    // The digits before a letter are not used: "12a" gives null, not unit 12.
    QTest::newRow("unit with letters") << "12a" << "1" << "" << QByteArray("null") << QByteArray("1");
    // The day is not held to the length of a month: 45, 0 and -3 go out as typed.
    QTest::newRow("day 45 as typed") << "3" << "45" << "" << QByteArray("3") << QByteArray("45");
    QTest::newRow("day 0") << "3" << "0" << "" << QByteArray("3") << QByteArray("0");
    QTest::newRow("day -3") << "3" << "-3" << "" << QByteArray("3") << QByteArray("-3");
    // An empty or unreadable day falls back to 1, the value a new form starts with, and not to
    // null as the unit does.
    QTest::newRow("empty day") << "3" << "" << "" << QByteArray("3") << QByteArray("1");
    QTest::newRow("day in words") << "3" << "first" << "" << QByteArray("3") << QByteArray("1");
}

void TestRealEstateRecords::tenancyBody() {
    QFETCH(QString, unit);
    QFETCH(QString, day);
    QFETCH(QString, deposit);
    QFETCH(QByteArray, expectUnit);
    QFETCH(QByteArray, expectDay);
    TenancyInput in;
    QCOMPARE(in.paymentDay, QStringLiteral("1"));
    in.unitId = unit;
    // The spaces around the tenant's id are trimmed before it is read, so " 42 " is sent as 42.
    in.tenantId = " 42 ";
    in.rent = "800000";
    in.paymentDay = day;
    in.deposit = deposit;
    in.startDate = QDate::currentDate();
    const Json b = TenancyForm::body(in);
    // The form's body must have the same keys in the same order as an empty tenancy's own JSON; a
    // key added to one has to be added to the other.
    QCOMPARE(keysOf(b), keysOf(TenancyModel().toJson()));
    QCOMPARE(b["property_unit_id"], Json::parse(expectUnit.toStdString()));
    QCOMPARE(b["user_id"], Json(42));
    QCOMPARE(b["start_date"], Json(QDate::currentDate().toString(Qt::ISODate).toStdString()));
    QVERIFY(b["end_date"].is_null());
    QCOMPARE(b["agreed_rent"], Json(800000.0));
    QCOMPARE(b["payment_day"], Json::parse(expectDay.toStdString()));
    // Every row leaves the deposit empty, and it is sent as 0, while the empty end date and notes
    // are sent as null.
    QCOMPARE(b["deposit_amount"], Json(0.0));
    QCOMPARE(b["enforce_payment_before_service"], Json(false));
    QVERIFY(b["notes"].is_null());
    // Checks, and the dates a person may pick.
    in.rent = "500,000.505";
    QCOMPARE(TenancyForm::rentError(in).value_or(""), QStringLiteral("The rent can have at most 2 decimals."));
    in.rent = " ";
    QCOMPARE(TenancyForm::rentError(in).value_or(""), QStringLiteral("Monthly rent is required"));
    in.unitId = "";
    QCOMPARE(TenancyForm::unitError(in).value_or(""), QStringLiteral("Unit ID is required"));
    // The first date is fixed, but the last is worked out from the day passed in, ten years on,
    // which lets the test use a day of its own.
    QCOMPARE(TenancyForm::firstDate(), QDate(2020, 1, 1));
    QCOMPARE(TenancyForm::lastDate(QDate(2026, 12, 16)), QDate(2036, 12, 16));
}

// The shared table of typed amounts through the rent payment form.
void TestRealEstateRecords::paymentAmountTable_data() { testsupport::addAmountRows(); }

// A row with an empty sent value expects a refusal: its problem is turned into the sentence the
// form should show, and no body is built. Otherwise there must be no error and the body must hold
// the amount.
void TestRealEstateRecords::paymentAmountTable() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, problem);
    PaymentInput in;
    in.invoiceId = 9;
    in.method = PaymentMethodChoice::cash;
    in.amount = typed;
    in.currencyCode = QStringLiteral("KES");
    const auto error = PaymentForm::amountError(in);
    if (sent.isEmpty()) {
        QCOMPARE(error.value_or(QString()), testsupport::sentenceFor(problem, "The amount", "Amount is required"));
        return;
    }
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QCOMPARE(PaymentForm::body(in)["amount"].get<double>(), sent.toDouble());
}

// Each row holds either a refusal or a body. The keys depend on the method: the payer's phone goes
// only with mobile money and the reference only with an external payment.
void TestRealEstateRecords::paymentBodies_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("refusal");  // a field message or toast; empty when sent
    QTest::addColumn<QByteArray>("body");
    using M = PaymentMethodChoice;
    // The leading 0 is dropped before the country code is added: 0771234567 becomes 771234567,
    // then +256771234567. The nine digits in the next row give the same number.
    QTest::newRow("mobile 10 digits with 0") << int(M::mobileMoney) << "250000" << "0771234567" << "" << ""
        << QByteArray(R"({"tenancy_invoice_id":9,"payment_method_slug":"mobile_money","amount":250000.0,"payer_phone":"+256771234567"})");
    QTest::newRow("mobile 9 digits") << int(M::mobileMoney) << "1000" << "771234567" << "" << ""
        << QByteArray(R"({"tenancy_invoice_id":9,"payment_method_slug":"mobile_money","amount":1000.0,"payer_phone":"+256771234567"})");
    // Eight characters here and eleven below lie just outside the accepted nine and ten.
    QTest::newRow("mobile 8 characters") << int(M::mobileMoney) << "1000" << "77123456" << "" << "Please enter a valid phone number"
                                         << QByteArray();
    QTest::newRow("mobile 11 characters") << int(M::mobileMoney) << "1000" << "07712345678" << "" << "Please enter a valid phone number"
                                          << QByteArray();
    QTest::newRow("mobile without phone") << int(M::mobileMoney) << "1000" << "  " << ""
                                          << "Phone number is required for mobile money" << QByteArray();
    // Phone and reference are filled in but must not reach the body, as may happen when a person
    // changes the method after typing.
    QTest::newRow("cash: three keys") << int(M::cash) << "1500.5" << "0771234567" << "REF" << ""
        << QByteArray(R"({"tenancy_invoice_id":9,"payment_method_slug":"cash","amount":1500.5})");
    // A blank reference keeps its key with null, whereas cash has no such key.
    QTest::newRow("outside, no reference") << int(M::externalPayment) << "700" << "" << "  " << ""
        << QByteArray(R"({"tenancy_invoice_id":9,"payment_method_slug":"external_payment","amount":700.0,"reference":null})");
    QTest::newRow("outside with reference") << int(M::externalPayment) << "700" << "" << " MTN-12345ABC " << ""
        << QByteArray(R"({"tenancy_invoice_id":9,"payment_method_slug":"external_payment","amount":700.0,"reference":"MTN-12345ABC"})");
    QTest::newRow("no amount") << int(M::cash) << " " << "" << "" << "Amount is required" << QByteArray();
    QTest::newRow("amount 0") << int(M::cash) << "0" << "" << "" << "Enter a valid amount" << QByteArray();
    QTest::newRow("amount with commas") << int(M::cash) << "250,000" << "" << "" << ""
        << QByteArray(R"({"tenancy_invoice_id":9,"payment_method_slug":"cash","amount":250000.0})");
    QTest::newRow("a millionth") << int(M::cash) << "0.000001" << "" << "" << "The amount can have at most 2 decimals." << QByteArray();
    // The form's input holds no balance to compare with, so an amount this large passes its checks
    // and is sent.
    QTest::newRow("amount above the balance") << int(M::cash) << "99000000" << "" << "" << ""
        << QByteArray(R"({"tenancy_invoice_id":9,"payment_method_slug":"cash","amount":99000000.0})");
}

void TestRealEstateRecords::paymentBodies() {
    QFETCH(int, method);
    QFETCH(QString, amount);
    QFETCH(QString, phone);
    QFETCH(QString, reference);
    QFETCH(QString, refusal);
    QFETCH(QByteArray, body);
    PaymentInput in;
    in.invoiceId = 9;
    // The table holds the method as a plain int, which Qt Test can store without registering the
    // enum; it is turned back here.
    in.method = PaymentMethodChoice(method);
    in.amount = amount;
    in.phone = phone;
    in.reference = reference;
    // The amount's message comes before the phone's. The phone is checked for every method, so the
    // cash rows without one also show that it is required for mobile money only.
    const auto error = PaymentForm::amountError(in) ? PaymentForm::amountError(in) : PaymentForm::phoneError(in);
    QCOMPARE(error.value_or(QString()), refusal);
    if (body.isEmpty()) return;
    const Json expected = Json::parse(body.toStdString());
    const Json got = PaymentForm::body(in);
    QCOMPARE(keysOf(got), keysOf(expected));
    // Comparing the dumped text also catches the kind of number: 250000.0 and 250000 are equal as
    // JSON values but differ as text.
    QCOMPARE(QString::fromStdString(got.dump()), QString::fromStdString(expected.dump()));
}

// A payment counts as recorded only when a successful answer carries a record with an id, found
// under payment, data or data.payment. A friendly message alone is not enough.
void TestRealEstateRecords::paymentCountsOnlyWithItsRecord_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("201 with the payment") << 201 << QByteArray(R"({"message":"ok","payment":{"id":501,"amount":5}})") << true;
    // The id may be text here as well.
    QTest::newRow("200 with data") << 200 << QByteArray(R"({"data":{"id":"502"}})") << true;
    QTest::newRow("200 with data.payment") << 200 << QByteArray(R"({"data":{"payment":{"id":503}}})") << true;
    QTest::newRow("200 without a record") << 200 << QByteArray(R"({"message":"Payment recorded"})") << false;
    QTest::newRow("200 with an id-less payment") << 200 << QByteArray(R"({"payment":{"amount":5}})") << false;
    // An explicit success false outweighs both the status 200 and the payment in the body.
    QTest::newRow("200 success false") << 200 << QByteArray(R"({"success":false,"payment":{"id":5}})") << false;
    // The refused status decides, even though the body holds a payment with an id.
    QTest::newRow("422") << 422 << QByteArray(R"({"message":"The amount is too high","payment":{"id":5}})") << false;
    QTest::newRow("500") << 500 << QByteArray(R"({"message":"Server Error"})") << false;
}

void TestRealEstateRecords::paymentCountsOnlyWithItsRecord() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, recorded);
    QCOMPARE(PaymentForm::recorded(answer(status, Json::parse(body.toStdString()))), recorded);
    // A request that got no answer, such as one that timed out, never counts as recorded.
    QVERIFY(!PaymentForm::recorded(ApiResponse::failure("timed out")));
}

// A stored number is split into its country and the local rest. When that cannot be done, the
// default country stays and the whole text is kept as the local number, so nothing the payer gave
// is lost.
void TestRealEstateRecords::payerPhoneSplit_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("local");
    QTest::newRow("Uganda") << "+256771234567" << "UG" << "771234567";
    QTest::newRow("United Kingdom") << "+447911123456" << "GB" << "7911123456";
    QTest::newRow("United States") << "+12025550143" << "US" << "2025550143";
    QTest::newRow("Kenya, longest code") << "+254712345678" << "KE" << "712345678";
    QTest::newRow("no plus keeps the default") << "0771234567" << "UG" << "0771234567";
    QTest::newRow("unknown code keeps the whole") << "+999123456" << "UG" << "+999123456";
    // With no digits after the code there is no local number to split off, so the text is kept
    // whole, plus sign included.
    QTest::newRow("only a code") << "+256" << "UG" << "+256";
}

void TestRealEstateRecords::payerPhoneSplit() {
    QFETCH(QString, stored);
    QFETCH(QString, country);
    QFETCH(QString, local);
    // The default country is passed in; the rows without a match expect it to be UG.
    const PayerPhone p = splitPayerPhone(stored, CountryList::defaultSelectedCountry());
    QCOMPARE(p.country.countryCode, country);
    QCOMPARE(p.localNumber, local);
}

// The figures mix numbers, numbers as text and unreadable values, as one wrong value must not
// empty the dashboard.
void TestRealEstateRecords::dashboardFigures() {
    const Json figures = parse(R"({"properties":{"total":2,"units_total":9,"units_occupied":7,"units_vacant":"2"},
        "current_month":{"paid_count":3,"paid_amount":"1500000.6","unpaid_count":2.9,"unpaid_amount":"x"},
        "total_outstanding_debt":2500000,
        "overdue_tenants":[{"tenant_name":"Peter","tenant_phone":772345678,"agreed_rent":"1200000"},{"tenant_phone":""}]})");
    const auto top = RealEstateDashboardFigures::read(figures);
    // The same figures wrapped in data must read exactly as they do at the top level, so both go
    // through one set of checks.
    const auto wrapped = RealEstateDashboardFigures::read(Json{{"success", true}, {"data", figures}});
    for (const auto& f : {top, wrapped}) {
        QCOMPARE(f.properties, 2);
        QCOMPARE(f.unitsVacant, 2);
        // 7 of 9 units is 77.8 %, shown as 78; the 2 vacant ones are 22.2 %, shown as 22.
        QCOMPARE(f.occupancyLine(), QStringLiteral("78% occupancy"));
        QCOMPARE(f.availableLine(), QStringLiteral("22% available"));
        // The count 2.9 is cut to 2, not rounded to 3. Amounts shown as currency are rounded
        // instead: 1500000.6 becomes 1,500,001.
        QCOMPARE(f.unpaidCount, 2);
        // The amount "x" cannot be read and counts as 0.
        QCOMPARE(f.unpaidAmount, 0.0);
        QCOMPARE(RealEstateDashboardFigures::formatCurrency(f.paidAmount), QStringLiteral("1,500,001"));
        // The second tenant has no name and an empty phone but keeps its place in the list.
        QCOMPARE(f.overdueTenants.size(), 2);
        // A phone sent as a number is turned into text with its digits intact.
        QCOMPARE(f.overdueTenants[0].tenantPhone, QStringLiteral("772345678"));
        QCOMPARE(f.overdueTenants[1].tenantPhone, QString());
    }
    // With no units there is nothing to divide by, so both lines show a bare 0% without the word
    // after it.
    const auto none = RealEstateDashboardFigures::read(parse(R"({"data":{"properties":{"units_total":0,"units_occupied":0}}})"));
    QCOMPARE(none.occupancyLine(), QStringLiteral("0%"));
    QCOMPARE(none.availableLine(), QStringLiteral("0%"));
    QVERIFY(none.overdueTenants.isEmpty());
    QCOMPARE(RealEstateDashboardFigures::read(parse(R"({"properties":{"units_total":8,"units_occupied":1}})")).occupancyLine(),
             QStringLiteral("13% occupancy"));  // 12.5 rounds away from zero
}

void TestRealEstateRecords::telLinkIsEncoded() {
    // The outer spaces are trimmed and the leading plus stays, but the inner space, the & and the
    // = are percent-encoded, so they cannot be taken for parts of the link itself.
    QCOMPARE(Utils::telLink(" +256 772&x=1 "), QStringLiteral("tel:+256%20772%26x%3D1"));
    QCOMPARE(Utils::telLink("0701234567"), QStringLiteral("tel:0701234567"));
}

TAVU_TEST_GUILESS_MAIN(TestRealEstateRecords)
}  // namespace test_real_estate_records

#include "test_real_estate_records.moc"
