// The quotation, proforma invoice and sales order forms over the fake back
// end: the bodies each kind sends, the checks, a quotation handed to a
// proforma invoice, the edits (started from the stored document, emptied
// values as null, an unchanged save sending nothing), the line amounts, the
// new document's detail and a save answered after the form closed.
#include "offline/offline_test_util.h"
#include "support/zone_scope.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "currency/ui/currency_selector_widget.h"
#include "services_and_utils/ui/my_app.h"
#include "procurement/models/procurement_customer.h"
#include "procurement/models/procurement_quotation.h"
#include "procurement/proforma_invoices/proforma_invoice_detail_view.h"
#include "procurement/proforma_invoices/proforma_invoice_form_view.h"
#include "procurement/quotations/quotation_detail_view.h"
#include "procurement/quotations/quotation_form_view.h"
#include "procurement/sales_orders/sales_order_detail_view.h"
#include "procurement/sales_orders/sales_order_form_view.h"
#include "procurement/ui/procurement_pages.h"
#include "procurement/widgets/document_action_buttons.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "procurement/widgets/sales_document_form.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/amount_table.h"
#include "support/fake_channels.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "support/visible_area.h"
#include "widgets/field_needs_value.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace test_sales_document_forms {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using Form = app::SalesDocumentFormView;

// Every "2026-12-16" in the expected bodies below, and the last pickable day 2036-12-16 in
// looks(), follows from this date. Changing it means changing those texts with it.
const QDate kToday(2026, 12, 16);
// The forms take the day from a callable, so the tests don't depend on the machine's clock. Only
// forms built by openKind get it; a form made through PageFactory uses the real date, which
// proformaFromQuotation expects.
std::function<QDate()> today() {
    return [] { return kToday; };
}

// The id 5 is what the expected bodies carry as "business_id". The result is null when the record
// can't be read from the JSON.
std::shared_ptr<const app::Business> supplies() {
    auto b = app::Business::fromJson({{"id", 5}, {"name", "Sample Supplies Ltd"}, {"is_product", true}, {"document_code", "SMPL"},
                                      {"main_business_type", {{"id", 7}, {"name", "Procurement"}, {"slug", "procurement"}}}});
    return b ? std::make_shared<const app::Business>(*b) : nullptr;
}

// One running application per test: the root window, the toasts it shows and the page stack. A
// business and a member are set before any page opens, since the forms put the business id into
// what they send.
struct Screen {
    app::MyApp root;
    testsupport::ToastRecorder toasts;
    Screen() {
        root.holder<app::EntityManagement>()->editBusinessModel(supplies(), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("sales", {}), false);
        root.resize(900, 1100);
        root.show();
    }
    // Pushes the page above the stack's first page and gives back the same pointer with its own
    // type, so callers can use the form's methods directly. The completion gets the value the page
    // closes with: editSalesOrder reads true after a save and an invalid value after an unchanged
    // one. Events run once, so work posted while opening is done before the caller looks.
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root.pageStack()->top(); }
    void shoot(const QString& name) {
        // Several turns of the event loop let layout and repaint requests that trigger each other
        // settle before the picture is taken. A failed QVERIFY here leaves only this helper; the
        // calling test is marked failed but runs on.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// The kind numbers used by all the tables are defined here: 0 quotation, 1 proforma invoice, 2
// sales order. No id means a new document; an id makes the form load the stored one first. A
// listing is passed on only for kinds 0 and 2 and a quotation only for kind 1, so the other
// argument has no effect.
Form* openKind(Screen& s, int kind, std::optional<int64_t> id = std::nullopt, app::SharedBusinessPrice listing = {},
               app::SharedProcurementDocument quotation = {}, app::PageStack::Completion done = {}) {
    if (kind == 0) return s.open(new app::QuotationFormView(id, std::move(listing), nullptr, today()), std::move(done));
    if (kind == 1) return s.open(new app::ProformaInvoiceFormView(id, std::move(quotation), nullptr, today()), std::move(done));
    return s.open(new app::SalesOrderFormView(id, std::move(listing), nullptr, today()), std::move(done));
}

// Must follow the same numbering as openKind. Fake answers are registered and requests counted
// under this name, so a mismatch would leave a test watching the wrong resource.
const char* resourceOf(int kind) { return kind == 0 ? "quotations" : kind == 1 ? "proforma-invoices" : "sales-orders"; }

// Currency and terms are set only when given. That separates the plain "customer" step, which
// brings nothing into the form, from one whose customer fills in "USD" and "Net 15".
app::ProcurementCustomer customer(int64_t id, const char* name, const char* currency = nullptr, const char* terms = nullptr) {
    app::ProcurementCustomer c;
    c.id = id;
    c.name = QString::fromLatin1(name);
    if (currency) c.defaultCurrency = QString::fromLatin1(currency);
    if (terms) c.paymentTerms = QString::fromLatin1(terms);
    return c;
}

// A line as the server stores it, with an "id" and a computed "line_total", for example 50 × 21000
// = 1050000. A new document must not send those two keys back, which proformaFromQuotation checks.
Json line(const char* name, double qty, double price) {
    return {{"id", 900}, {"business_price_id", 300}, {"product_name", name}, {"quantity", qty}, {"unit", "pcs"},
            {"unit_price", price}, {"tax_rate", 0}, {"line_total", qty * price}, {"sort_order", 1},
            {"is_section", false}, {"is_note", false}};
}

// Gives three shapes of quotation: a section with one product line, an empty "items" list, or no
// "items" key at all. With withItems false, emptyItems plays no part. The issue date of 2026-03-05
// is deliberately not the test's today, so a form that copied it would show.
Json quotationJson(bool withItems = true, bool emptyItems = false) {
    Json q{{"id", 3}, {"business_id", 5}, {"reference_number", "SMPL-QT-2026-0003"}, {"status", "approved"},
           {"customer_id", 21}, {"customer", {{"id", 21}, {"name", "Mulago Clinic"}}}, {"currency", "USD"},
           {"exchange_rate_to_ugx", 3700.5}, {"issue_date", "2026-03-05"}, {"valid_until", "2027-01-31"},
           {"customer_note", "Prices hold for thirty days."}, {"notes", "Ask about the gloves"}};
    if (withItems)
        q["items"] = emptyItems ? Json::array()
                                : Json::array({{{"id", 800}, {"description", "Clinic"}, {"sort_order", 0}, {"is_section", true}, {"is_note", false}},
                                               line("Surgical gloves", 50, 21000)});
    return q;
}

// Returned under the shared base type that the forms and page arguments take, though the object is
// always a ProcurementQuotation. This is what makes the static_cast in pickingAQuotation valid. It
// is null when the JSON can't be read.
app::SharedProcurementDocument quotationRecord(const Json& j) {
    auto q = app::ProcurementQuotation::fromJson(j);
    return q ? std::make_shared<const app::ProcurementQuotation>(std::move(*q)) : nullptr;
}

// The two dates differ in form: "order_date" has a time and zone, "delivery_date" is a plain day.
// An edit has to show both as days and still send each untouched one back in its stored text. The
// amounts agree with each other: 3 × 1500 = 4500.
Json storedOrder() {
    return Json::parse(R"({"id":4,"business_id":5,"reference_number":"SMPL-SO-2026-0004","status":"draft",
        "customer_id":21,"customer":{"id":21,"name":"Mulago Clinic"},"currency":"UGX","exchange_rate_to_ugx":1,
        "payment_terms":"Net 30","order_date":"2026-12-01T00:00:00.000000Z","delivery_date":"2026-12-20",
        "notes":"Back gate","customer_note":"Thank you","subtotal":4500,"grand_total":4500,
        "items":[{"id":41,"business_price_id":300,"product_name":"Gloves","quantity":3,"unit":"boxes","unit_price":1500,
                  "tax_rate":0,"line_total":4500,"sort_order":0,"is_section":false,"is_note":false}]})");
}

// The unit is set after parsing, so a test can pass none and see the form's fallback, or pass
// "boxes". The id 300 is also that of the line in storedOrder, so only the line count and the name
// tell whether an edit added the listing.
app::SharedBusinessPrice listing(std::optional<QString> unit) {
    auto l = app::BusinessPrice::fromJson({{"id", 300}, {"price", 21000}, {"product", {{"id", 9}, {"name", "Surgical gloves"}}}});
    if (!l) return nullptr;
    l->unit = std::move(unit);
    return std::make_shared<const app::BusinessPrice>(*l);
}

// Steps a row of the bodies table runs on a new form, in order.
void run(Form* f, const QStringList& steps) {
    // A step is either a fixed word such as "customer" or a key with a value after "=". The
    // branches include the "=" in what they match, so "note=" and "notes=" can't be taken for each
    // other. A new sort of step needs its own branch here.
    for (const QString& step : steps) {
        // Takes everything after the first "=", spaces included, so "rate=   " reaches the field
        // as three blanks and the form has to do the trimming. A step without "=" gives an empty
        // text.
        const QString arg = step.section('=', 1);
        if (step == "customer") f->takeCustomer(customer(21, "Mulago Clinic"));
        else if (step == "customer:USD,Net 15") f->takeCustomer(customer(22, "Acacia Offices", "USD", "Net 15"));
        else if (step.startsWith("currency=")) f->setCurrency(arg);
        else if (step.startsWith("rate=")) f->exchangeRateField()->setText(arg);
        else if (step.startsWith("terms=")) f->paymentTermsField()->setText(arg);
        else if (step.startsWith("notes=")) f->notesField()->setPlainText(arg);
        else if (step.startsWith("note=")) f->customerNoteField()->setPlainText(arg);
        else if (step.startsWith("date:")) {
            // The answer is queued before the picker is asked for; pickDate then takes it in place
            // of a person's choice.
            app::DialogService::setNextAnswer(QDate::fromString(arg, Qt::ISODate));
            // From "date:valid_until=2027-01-31" the part before "=" is "date:valid_until", and
            // dropping the five characters of "date:" leaves the key "valid_until".
            const QString key = step.section('=', 0, 0).mid(5);
            f->pickDate(key);
            QTRY_COMPARE(f->dateButton(key)->text(), arg);  // the answer comes on the event loop
        } else if (step.startsWith("line=")) {
            // Each added product has the same listing id, unit and price, which is why the
            // expected lines all show 300, "pcs" and 1500.0. The quantity of 1 comes from the
            // model itself.
            f->lines()->model()->addProduct(300, arg, QStringLiteral("pcs"), 1500.0);
        } else if (step.startsWith("section=")) {
            f->lines()->model()->addSection(arg);
        } else if (step.startsWith("remove=")) {
            // The position counts from 0 over sections and products together, in the order shown.
            f->lines()->model()->remove(arg.toInt());
        }
        // Lets the form react to one step, for instance by rebuilding its line cards, before the
        // next step acts on it.
        QCoreApplication::processEvents();
    }
}

// Each test makes its own fake back end and then its own Screen. Keep that order: local objects
// are destroyed in reverse, so the pages go away while the back end they talk to still exists.
class TestSalesDocumentForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Needed once before any test: PageFactory::create finds the forms by page name, and so a page
    // that isn't registered can't be made from its name.
    void initTestCase() { app::registerProcurementPages(); }
    // The queued answers and the record of what was asked belong to the DialogService class, not
    // to a test. Without this, an answer one test left unused would be handed to the next test's
    // first dialog.
    void init() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // One table for the three kinds: what a new form sends (keys in the
    // kind's order, compared as parsed values) or the check that stops it.
    void newBodies_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("body");   // "" when nothing is sent
        QTest::addColumn<QString>("error");  // the toast, "" for none
        // Whatever wasn't filled in is left out of a new document's body, not sent as null. The
        // issue date is there because a new form starts with today.
        QTest::newRow("quotation: minimal") << 0 << QStringList{"customer"}
                                            << R"({"business_id":5,"customer_id":21,"issue_date":"2026-12-16"})" << "";
        // Blanks alone count as not filled in, so a quotation, where the rate is optional, drops
        // the key. The same blanks stop a proforma invoice, where the rate is required.
        QTest::newRow("quotation: blank rate, blank notes") << 0 << QStringList{"customer", "rate=   ", "notes=  "}
                                                            << R"({"business_id":5,"customer_id":21,"issue_date":"2026-12-16"})" << "";
        QTest::newRow("quotation: no customer") << 0 << QStringList{"rate=3700"} << "" << "Please select a customer";
        QTest::newRow("quotation: 3.7.0") << 0 << QStringList{"customer", "rate=3.7.0"} << "" << "Enter a valid exchange rate";
        // Shows what is trimmed and what the customer brings: " 3700.5 " is sent as the number
        // 3700.5 and " Inside " as "Inside", and the currency comes from the customer. The
        // customer's "Net 15" is absent from the body, since a quotation has no payment terms
        // field. A section sends only its description, position and flags, while a product line
        // sends its amounts too.
        QTest::newRow("quotation: everything")
            << 0
            << QStringList{"customer:USD,Net 15", "rate= 3700.5 ", "date:valid_until=2027-01-31", "notes= Inside ",
                           "note= Thanks ", "section=Clinic", "line=Gloves"}
            << R"({"business_id":5,"customer_id":22,"currency":"USD","exchange_rate_to_ugx":3700.5,"issue_date":"2026-12-16",)"
               R"("valid_until":"2027-01-31","notes":"Inside","customer_note":"Thanks","items":[)"
               R"({"description":"Clinic","sort_order":0,"is_section":true,"is_note":false},)"
               R"({"business_price_id":300,"product_name":"Gloves","description":"","quantity":1,"unit":"pcs",)"
               R"("unit_price":1500.0,"tax_rate":0,"sort_order":1,"is_section":false,"is_note":false}]})"
            << "";
        // Positions are numbered from the list as it stands at the save. Sections A, B, C have 0,
        // 1, 2; removing index 1 leaves A and C, and D goes to the end, so C moves from 2 to 1 and
        // D gets 2. A number kept from when a line was added would leave a gap or repeat one.
        QTest::newRow("quotation: middle of three removed, one added")
            << 0 << QStringList{"customer", "section=A", "section=B", "section=C", "remove=1", "section=D"}
            << R"({"business_id":5,"customer_id":21,"issue_date":"2026-12-16","items":[)"
               R"({"description":"A","sort_order":0,"is_section":true,"is_note":false},)"
               R"({"description":"C","sort_order":1,"is_section":true,"is_note":false},)"
               R"({"description":"D","sort_order":2,"is_section":true,"is_note":false}]})"
            << "";
        // The proforma rows from here each fill in one thing more than the row before, so each
        // shows the next check in turn.
        QTest::newRow("proforma: no customer") << 1 << QStringList{} << "" << "Please select a customer";
        // Both the currency and the rate are missing, but only the currency is reported, because
        // it is checked first.
        QTest::newRow("proforma: no currency, no rate") << 1 << QStringList{"customer"} << "" << "Please select a currency";
        QTest::newRow("proforma: blank rate") << 1 << QStringList{"customer", "currency=UGX", "rate=  "} << ""
                                              << "Please enter an exchange rate";
        QTest::newRow("proforma: no terms") << 1 << QStringList{"customer", "currency=UGX", "rate=1"} << ""
                                            << "Please enter payment terms";
        // The issue date isn't asked for, as a new form already has today in it. The missing case
        // is reached only in proformaChecks, which works without a screen.
        QTest::newRow("proforma: no valid until") << 1 << QStringList{"customer", "currency=UGX", "rate=1", "terms=Net 30"} << ""
                                                  << "Please select a valid until date";
        // Everything required is present here, so the refusal can only come from the text not
        // being a number.
        QTest::newRow("proforma: 3.7.0") << 1
                                         << QStringList{"customer", "currency=UGX", "rate=3.7.0", "terms=Net 30",
                                                        "date:valid_until=2027-01-31"}
                                         << "" << "Enter a valid exchange rate";
        QTest::newRow("proforma: complete")
            << 1 << QStringList{"customer", "currency=UGX", "rate=1", "terms= Net 30 ", "date:valid_until=2027-01-31"}
            << R"({"business_id":5,"customer_id":21,"currency":"UGX","exchange_rate_to_ugx":1.0,"payment_terms":"Net 30",)"
               R"("issue_date":"2026-12-16","valid_until":"2027-01-31"})"
            << "";
        // A sales order requires nothing, not even a customer; only the business and today's order
        // date are sent.
        QTest::newRow("sales order: nothing at all") << 2 << QStringList{} << R"({"business_id":5,"order_date":"2026-12-16"})" << "";
        // Unlike the quotation, this kind has a payment terms field, so the customer's "Net 15" is
        // sent along with the currency. No rate is filled in by choosing a USD customer, and so
        // none is sent.
        QTest::newRow("sales order: customer's currency and terms")
            << 2 << QStringList{"customer:USD,Net 15", "date:delivery_date=2027-02-01", "line=Gloves"}
            << R"({"business_id":5,"customer_id":22,"currency":"USD","payment_terms":"Net 15","order_date":"2026-12-16",)"
               R"("delivery_date":"2027-02-01","items":[{"business_price_id":300,"product_name":"Gloves","description":"",)"
               R"("quantity":1,"unit":"pcs","unit_price":1500.0,"tax_rate":0,"sort_order":0,"is_section":false,"is_note":false}]})"
            << "";
        QTest::newRow("sales order: blank rate") << 2 << QStringList{"rate=  "} << R"({"business_id":5,"order_date":"2026-12-16"})" << "";
        QTest::newRow("sales order: 3.7.0") << 2 << QStringList{"rate=3.7.0"} << "" << "Enter a valid exchange rate";
    }
    void newBodies() {
        QFETCH(int, kind);
        QFETCH(QStringList, steps);
        QFETCH(QString, body);
        QFETCH(QString, error);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        const QString res = QLatin1String(resourceOf(kind));
        // The answer has no id, so this test only looks at the request and the message. Opening
        // the new document is covered by answers() and proformaFromQuotation().
        f.backend.on("POST", res, CannedResponse::json({{"message", "Created"}}));
        Screen s;
        auto form = openKind(s, kind);
        run(form, steps);
        form->save();
        if (!error.isEmpty()) {
            // Read directly after save() with no waiting: the checks run inside the call, before
            // anything goes to the back end.
            QVERIFY2(s.toasts.has(app::ToastKind::Error, error), qPrintable(s.toasts.texts().join(" | ")));
            QCOMPARE(int(s.toasts.seen.size()), 1);  // the first failing check only
            QVERIFY(!form->isSaving());
            // Requests leave on the event loop, so a count taken at once would be zero even if one
            // had been started. The short wait gives a wrongly sent request time to arrive.
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo(res).size(), 0);
            return;
        }
        QTRY_COMPARE(f.backend.requestsTo(res).size(), 1);
        const Json sent = f.backend.requestsTo(res).first().json;
        const Json expected = Json::parse(body.toStdString());
        QVERIFY2(sent == expected, sent.dump().c_str());
        // The order of the top-level keys is checked by name as well, so the lists must match the
        // kind's order exactly. Keys inside the lines are not part of these two lists.
        QStringList keys, wanted;
        for (const auto& [k, v] : sent.items()) keys << QString::fromStdString(k);
        for (const auto& [k, v] : expected.items()) wanted << QString::fromStdString(k);
        QCOMPARE(keys, wanted);
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Created"));
    }

    // Every typed rate through the one amount field on each kind: refused
    // with its sentence under the field and nothing sent, or sent exactly,
    // never as null.
    void typedRates_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("problem");
        const char* kinds[] = {"quotation", "proforma", "sales order"};
        // Every number row is run for every kind, with the kind's name in front to keep the row
        // names distinct. The names in kinds[] must stand in openKind's order.
        for (int kind = 0; kind < 3; ++kind)
            for (const auto& r : testsupport::numberRows(6))
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(kinds[kind], r.name))) << kind << r.typed << r.sent << r.problem;
    }
    void typedRates() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        const QString res = QLatin1String(resourceOf(kind));
        f.backend.on("POST", res, CannedResponse::json({{"message", "Created"}}));
        Screen s;
        auto form = openKind(s, kind);
        // The fewest steps that leave the rate as the only thing that can be refused. A quotation
        // needs a customer, a proforma invoice needs all its required fields, and a sales order
        // needs nothing. A missing step would bring up another check's message first. The array is
        // indexed by kind.
        const QStringList before[] = {{"customer"}, {"customer", "currency=UGX", "terms=Net 30", "date:valid_until=2027-01-31"}, {}};
        run(form, before[kind]);
        form->exchangeRateField()->setText(typed);
        form->save();
        auto sentence = form->findChild<QLabel*>("exchangeRateSentence");
        QVERIFY(sentence);
        // An empty "sent" marks a row whose rate must be refused. The same fault is then told
        // twice: a general toast, and under the field the sentence for that particular problem.
        if (sent.isEmpty()) {
            QVERIFY(s.toasts.has(app::ToastKind::Error, "Enter a valid exchange rate"));
            QCOMPARE(sentence->text(), testsupport::sentenceFor(problem, "The exchange rate", ""));
            QVERIFY(!sentence->isHidden());
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo(res).size(), 0);
            return;
        }
        QTRY_COMPARE(f.backend.requestsTo(res).size(), 1);
        // The number is read from the text of the body, not from parsed JSON. Parsing into a
        // double could round a long decimal and hide a digit lost on the way out.
        const QString raw = testsupport::rawNumberAt(f.backend.requestsTo(res).first().body, "exchange_rate_to_ugx");
        QVERIFY2(testsupport::sameDecimal(raw, sent), qPrintable(raw));
    }

    // A stored rate the field cannot take (more decimals than it reads)
    // goes back exactly as stored while the field is left as shown.
    void untouchedRateGoesAsStored() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json stored = storedOrder();
        // With nine decimals, the rate can't pass through the field unchanged. The save must
        // therefore send the stored value, not what the field shows.
        stored["exchange_rate_to_ugx"] = 3700.123456789;
        stored["notes"] = "Back gate";
        f.backend.on("GET", "sales-orders/4", CannedResponse::json(stored));
        f.backend.on("PUT", "sales-orders/4", CannedResponse::json({{"message", "Updated"}}));
        Screen s;
        auto form = openKind(s, 2, 4, listing("boxes"));
        QTRY_COMPARE(form->showing(), Form::Showing::form);
        // Some other field has to change, because a save without changes sends nothing and there
        // would be no request to look at.
        form->notesField()->setPlainText("Front gate");
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("sales-orders/4").size(), 2);  // the read, then the save
        QCOMPARE(f.backend.requestsTo("sales-orders/4").last().method, QString("PUT"));
        QCOMPARE(f.backend.requestsTo("sales-orders/4").last().json["exchange_rate_to_ugx"], Json(3700.123456789));
    }

    // The titles, buttons and labels of each kind.
    void looks_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("noDate");
        QTest::addColumn<bool>("terms");
        QTest::addColumn<QString>("sectionHint");
        QTest::newRow("quotation") << 0 << "New Quotation" << "Add Product" << "Select date" << false << "e.g. Office Supplies";
        QTest::newRow("proforma") << 1 << "New Proforma Invoice" << "Product" << "Select" << true << "";
        QTest::newRow("sales order") << 2 << "New Sales Order" << "Add Product" << "Select date" << true << "e.g. Equipment";
    }
    void looks() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, product);
        QFETCH(QString, noDate);
        QFETCH(bool, terms);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        auto form = openKind(s, kind);
        QCOMPARE(form->titleText(), title);
        QCOMPARE(form->saveButton()->label(), QString("Save Draft"));
        QCOMPARE(form->lines()->productButton()->text(), product);
        QCOMPARE(form->linesHeading()->text(), QString("Line Items (0)"));
        QCOMPARE(form->customerText()->text(), QString("Select Customer"));
        // The getter gives null for a kind without the field. That holds for quotations, so code
        // working on all kinds has to test the pointer first.
        QCOMPARE(bool(form->paymentTermsField()), terms);
        QCOMPARE(bool(form->quotationBox()), kind == 1);
        // The second date goes by another name on a sales order, which is delivered by a day, not
        // valid until one. The first date differs likewise, "order_date" against "issue_date".
        const QString second = kind == 2 ? "delivery_date" : "valid_until";
        QCOMPARE(form->dateButton(second)->text(), noDate);
        QCOMPARE(form->dateButton(kind == 2 ? "order_date" : "issue_date")->text(), QString("2026-12-16"));
        // The pickers run to ten years after today; a later day is not taken.
        QCOMPARE(form->lastDate(), QDate(2036, 12, 16));
        // One day past the limit of 2036-12-16. The button must still show its "no date" text
        // afterwards; the wait gives the answer, which comes on the event loop, time to be turned
        // down.
        app::DialogService::setNextAnswer(QDate(2036, 12, 17));
        form->pickDate(second);
        QTest::qWait(20);
        QCOMPARE(form->dateButton(second)->text(), noDate);
        if (kind == 1) {
            QCOMPARE(form->quotationText()->text(), QString("Select Quotation"));
            QVERIFY(form->unlinkButton()->isHidden());
        }
        // The section dialog's example is the kind's own.
        QFETCH(QString, sectionHint);
        form->lines()->addSection();
        QLineEdit* field = nullptr;
        // The dialog isn't there as soon as addSection() returns. Only a visible "lineText" field
        // counts, so a hidden one of the same name elsewhere in the window isn't picked.
        QVERIFY(testsupport::waitUntil([&] {
            for (auto e : s.root.findChildren<QLineEdit*>("lineText"))
                if (e->isVisible()) field = e;
            return field != nullptr;
        }));
        QCOMPARE(field->placeholderText(), sectionHint);
        // Closes the dialog without adding a section, so that it isn't still open when the window
        // is destroyed.
        QTest::keyClick(field, Qt::Key_Escape);
    }

    // "Sub: " of a line rounds quantity × price to a whole number.
    void subTotals_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("sub");
        QTest::newRow("3 × 1500") << "3" << "1500" << "Sub: 4,500";
        // 2.5 × 999.99 = 2499.975, shown as 2,500. Cutting off the decimals would give 2,499
        // instead.
        QTest::newRow("2.5 × 999.99") << "2.5" << "999.99" << "Sub: 2,500";
        QTest::newRow("1 × 0") << "1" << "0" << "Sub: 0";
    }
    void subTotals() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, sub);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        auto form = openKind(s, 2);
        auto model = form->lines()->model();
        // The price of 1.0 is only a start value; the row's own quantity and price replace it
        // below.
        model->addProduct(300, QStringLiteral("Gloves"), std::nullopt, 1.0);
        // The setters answer with something that counts as false when they accept the text, hence
        // the negation.
        QVERIFY(!model->setQuantityText(0, quantity));
        QVERIFY(!model->setPriceText(0, price));
        QCoreApplication::processEvents();
        QTRY_COMPARE(form->lines()->card(0)->findChild<QLabel*>("lineSub")->text(), sub);
    }

    // A new quotation or sales order from a product's page starts with that
    // listing as its one line; an edit ignores the listing.
    void startFromListing_data() {
        // Only these two kinds are listed because a proforma invoice starts from a quotation and
        // takes no listing.
        QTest::addColumn<int>("kind");
        QTest::newRow("quotation") << 0;
        QTest::newRow("sales order") << 2;
    }
    void startFromListing() {
        QFETCH(int, kind);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "sales-orders/4", CannedResponse::json(storedOrder()));
        Screen s;
        const app::PageArgs args{{"businessPrice", QVariant::fromValue(listing(std::nullopt))}};
        // Made by page name and arguments, as another page would open it, so the "businessPrice"
        // key and the type held in the QVariant are tested too. The argument has to hold exactly
        // the shared pointer type that listing() returns.
        auto form = qobject_cast<Form*>(app::PageFactory::create(kind == 0 ? app::pages::kQuotationFormView : app::pages::kSalesOrderFormView, args));
        QVERIFY(form);
        s.open(form);
        QCOMPARE(form->linesHeading()->text(), QString("Line Items (1)"));
        const Json l = form->lines()->model()->lines()[0];
        QCOMPARE(l["quantity"], Json(1));
        // The listing was given no unit, so this is the form's fallback.
        QCOMPARE(l["unit"], Json("pcs"));
        QCOMPARE(l["unit_price"], Json(21000.0));
        QCOMPARE(l["sort_order"], Json(0));
        QCOMPARE(l["product_name"], Json("Surgical gloves"));
        QCOMPARE(form->lines()->card(0)->findChild<QLabel*>("lineUnit")->text(), QString("Unit: pcs"));
        QCOMPARE(form->lines()->card(0)->findChild<QPushButton*>("linePrice")->text(), QString("21,000"));
        // The edit below uses the stored sales order, so the quotation row ends here.
        if (kind != 2) return;
        auto edit = qobject_cast<Form*>(app::PageFactory::create(app::pages::kSalesOrderFormView,
                                                                 {{"id", 4}, {"businessPrice", QVariant::fromValue(listing("boxes"))}}));
        s.open(edit);
        QTRY_COMPARE(edit->showing(), Form::Showing::form);
        // One line means the listing was ignored: had it been added, there would be two. The name
        // "Gloves" then shows that the stored line wasn't replaced by "Surgical gloves" either.
        QCOMPARE(edit->lines()->model()->count(), 1);
        QCOMPARE(edit->lines()->model()->productName(0), QString("Gloves"));
    }

    // An edited sales order starts from the stored one; saved unchanged it
    // sends nothing; emptying the notes sends "notes": null and the rest as
    // stored (the untouched dates and rate as they came); emptying the
    // lines sends "items": [].
    void editSalesOrder() {
        // Its times are shown in the shop's zone.
        testsupport::ZoneScope kampala("Africa/Kampala");
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "sales-orders/4", CannedResponse::json(storedOrder()));
        f.backend.on("PUT", "sales-orders/4", CannedResponse::json({{"message", "Updated"}}));
        Screen s;
        // A valid start value tells three outcomes apart: still "unset" if the completion was
        // never called, invalid if the form closed without changes, and true after a save.
        QVariant result = QStringLiteral("unset");
        auto done = [&result](const QVariant& r) { result = r; };
        auto form = openKind(s, 2, 4, listing("boxes"), {}, done);
        QCOMPARE(form->titleText(), QString("Edit Sales Order"));
        QCOMPARE(form->saveButton()->label(), QString("Update"));
        QTRY_COMPARE(form->showing(), Form::Showing::form);
        QCOMPARE(form->customerText()->text(), QString("Mulago Clinic"));
        QCOMPARE(form->currencyField()->text(), QString("UGX"));
        QCOMPARE(form->exchangeRateField()->text(), QString("1"));
        QCOMPARE(form->paymentTermsField()->text(), QString("Net 30"));
        QCOMPARE(form->dateButton("order_date")->text(), QString("2026-12-01"));
        QCOMPARE(form->dateButton("delivery_date")->text(), QString("2026-12-20"));
        QCOMPARE(form->linesHeading()->text(), QString("Line Items (1)"));
        // A customer picked now fills nothing already set.
        form->takeCustomer(customer(22, "Acacia Offices", "USD", "Net 15"));
        QCOMPARE(form->currencyField()->text(), QString("UGX"));
        QCOMPARE(form->paymentTermsField()->text(), QString("Net 30"));
        // Puts the stored customer back, so that the form again equals the stored order. With
        // customer 22 left in place the save would be a real change.
        form->takeCustomer(customer(21, "Mulago Clinic"));
        form->save();
        // The unchanged save still closes the form; it just has nothing to send.
        QTRY_VERIFY(s.top() != form);
        QVERIFY(!result.isValid());
        QCOMPARE(f.backend.requestsTo("sales-orders/4").size(), 1);  // the load alone

        // The fake back end answers every read with the same stored order, whatever was saved
        // before. Each round therefore starts from the original document, which is why "notes" is
        // "Back gate" again in the third.
        form = openKind(s, 2, 4, {}, {}, done);
        QTRY_COMPARE(form->showing(), Form::Showing::form);
        form->notesField()->clear();
        form->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Updated"));
        QCOMPARE(result, QVariant(true));
        auto puts = f.backend.requestsTo("sales-orders/4");
        QCOMPARE(puts.last().method, QString("PUT"));
        // No "items" key here, because the lines weren't touched. The order date goes back with
        // its time part although the form shows only the day; building it again from the shown day
        // would change the stored text.
        QCOMPARE(puts.last().json, Json::parse(R"({"business_id":5,"customer_id":21,"currency":"UGX","exchange_rate_to_ugx":1,
            "payment_terms":"Net 30","order_date":"2026-12-01T00:00:00.000000Z","delivery_date":"2026-12-20","notes":null,
            "customer_note":"Thank you"})"));

        form = openKind(s, 2, 4, {}, {}, done);
        QTRY_COMPARE(form->showing(), Form::Showing::form);
        form->lines()->model()->remove(0);
        form->save();
        // Reads and saves are counted together: one read in the first round, then a read and a
        // save in each of the next two, 1 + 2 + 2 = 5.
        QTRY_COMPARE(f.backend.requestsTo("sales-orders/4").size(), 5);
        puts = f.backend.requestsTo("sales-orders/4");
        // An empty list is a change and has to be sent as such. Leaving the key out, as in the
        // round before, is how untouched lines are treated.
        QCOMPARE(puts.last().json["items"], Json::array());
        QCOMPARE(puts.last().json["notes"], Json("Back gate"));
    }

    // A proforma invoice from an approved quotation shows what it takes and
    // asks for payment terms first; saved, it links the quotation and opens
    // the new proforma invoice.
    void proformaFromQuotation() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The id comes as the text "9", not as a number, and must still lead to
        // "proforma-invoices/9" when the new document is opened.
        f.backend.on("POST", "proforma-invoices", CannedResponse::json({{"message", "Created"}, {"id", "9"}}, 201));
        f.backend.on("GET", "proforma-invoices/9", CannedResponse::json({{"id", 9}, {"status", "draft"}, {"reference_number", "SMPL-PFI-2026-0009"}}));
        Screen s;
        const app::PageArgs args{{"title", "New Proforma Invoice"}, {"quotation", QVariant::fromValue(quotationRecord(quotationJson()))}};
        auto form = qobject_cast<Form*>(app::PageFactory::create(app::pages::kProformaInvoiceFormView, args));
        QVERIFY(form);
        s.open(form);
        QCOMPARE(form->quotationText()->text(), QString("SMPL-QT-2026-0003"));
        QVERIFY(!form->unlinkButton()->isHidden());
        QCOMPARE(form->customerText()->text(), QString("Mulago Clinic"));
        QCOMPARE(form->currencyField()->text(), QString("USD"));
        QCOMPARE(form->exchangeRateField()->text(), QString("3700.5"));
        QCOMPARE(form->notesField()->toPlainText(), QString("Ask about the gloves"));
        QCOMPARE(form->customerNoteField()->toPlainText(), QString("Prices hold for thirty days."));
        // Opened as a page: today is the local date.
        QCOMPARE(form->dateButton("issue_date")->text(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(form->dateButton("valid_until")->text(), QString("2027-01-31"));
        // The quotation carries no payment terms, so this is the one required field left empty,
        // and the first save is refused over it.
        QCOMPARE(form->paymentTermsField()->text(), QString());
        QCOMPARE(form->linesHeading()->text(), QString("Line Items (2)"));
        // Card 0 is the "Clinic" section, so card 1 is the product: 50 × 21000 = 1,050,000.
        QCOMPARE(form->lines()->card(1)->findChild<QLabel*>("lineSub")->text(), QString("Sub: 1,050,000"));
        s.shoot("proforma_invoice_form");
        form->save();
        QVERIFY(s.toasts.has(app::ToastKind::Error, "Please enter payment terms"));
        QTest::qWait(50);
        QCOMPARE(f.backend.requestsTo("proforma-invoices").size(), 0);
        // A customer with terms fills the empty field but never typed terms.
        form->takeCustomer(customer(21, "Mulago Clinic", "UGX", "Net 30"));
        QCOMPARE(form->paymentTermsField()->text(), QString("Net 30"));
        QCOMPARE(form->currencyField()->text(), QString("USD"));
        form->paymentTermsField()->setText("Half now");
        form->takeCustomer(customer(21, "Mulago Clinic", "UGX", "Net 30"));
        QCOMPARE(form->paymentTermsField()->text(), QString("Half now"));
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("proforma-invoices").size(), 1);
        const Json sent = f.backend.requestsTo("proforma-invoices").first().json;
        QStringList keys;
        for (const auto& [k, v] : sent.items()) keys << QString::fromStdString(k);
        QCOMPARE(keys, QStringList({"business_id", "customer_id", "quotation_id", "currency", "exchange_rate_to_ugx", "payment_terms",
                                    "issue_date", "valid_until", "notes", "customer_note", "items"}));
        QCOMPARE(sent["quotation_id"], Json(3));
        QCOMPARE(int(sent["items"].size()), 2);
        // The lines are copied for a new document, so the quotation's line id and its computed
        // total must not go along. The position is kept: the product stays at 1, behind its
        // section.
        QVERIFY(!sent["items"][1].contains("id") && !sent["items"][1].contains("line_total"));
        QCOMPARE(sent["items"][1]["sort_order"], Json(1));
        // 201 is success: the new proforma's detail opens.
        QTRY_VERIFY(qobject_cast<app::ProformaInvoiceDetailView*>(s.top()));
        QVERIFY(s.toasts.has(app::ToastKind::Success, "Created"));
    }

    // Picking a quotation: the lines follow its line list only when it has
    // one; no customer on it leaves the form without one; unlinking keeps
    // everything else and sends no "quotation_id".
    void pickingAQuotation_data() {
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<bool>("emptyItems");
        QTest::addColumn<int>("lines");
        // The form starts with one line, "Toner". A quotation's two entries replace it, an empty
        // list removes it, and a missing list leaves it in place, hence 2, 0 and 1.
        QTest::newRow("a line list") << true << false << 2;
        QTest::newRow("an empty list") << true << true << 0;
        QTest::newRow("no list") << false << false << 1;
    }
    void pickingAQuotation() {
        QFETCH(bool, withItems);
        QFETCH(bool, emptyItems);
        QFETCH(int, lines);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "proforma-invoices", CannedResponse::json({{"message", "Created"}}));
        Screen s;
        auto form = openKind(s, 1);
        run(form, {"customer", "terms=Net 7", "line=Toner"});
        Json q = quotationJson(withItems, emptyItems);
        // Without a currency on the quotation, the test can see that the form keeps its own, which
        // is still empty at this point.
        q.erase("currency");
        auto record = quotationRecord(q);
        QVERIFY(record);
        // The cast is valid because quotationRecord always builds this type behind the base
        // pointer; the record is checked for null just before.
        form->takeQuotation(static_cast<const app::ProcurementQuotation&>(*record));
        QCoreApplication::processEvents();
        QCOMPARE(form->lines()->model()->count(), lines);
        QCOMPARE(form->linesHeading()->text(), QString("Line Items (%1)").arg(lines));
        QCOMPARE(form->paymentTermsField()->text(), QString("Net 7"));
        // The issue date stays today and isn't taken from the quotation, whose own is 2026-03-05.
        QCOMPARE(form->dateButton("issue_date")->text(), QString("2026-12-16"));
        QCOMPARE(form->currencyField()->text(), QString());  // the quotation has none: the form keeps its own
        // Neither the customer nor the quotation gave a currency, and the save would be refused
        // without one. The rate and the valid until date did come from the quotation and stay
        // after the unlinking.
        form->setCurrency("UGX");
        form->unlinkQuotation();
        QCOMPARE(form->quotationText()->text(), QString("Select Quotation"));
        QCOMPARE(form->customerText()->text(), QString("Mulago Clinic"));
        QCOMPARE(form->lines()->model()->count(), lines);
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("proforma-invoices").size(), 1);
        QVERIFY(!f.backend.requestsTo("proforma-invoices").first().json.contains("quotation_id"));

        // A quotation without a customer leaves the form without one.
        q.erase("customer_id");
        q.erase("customer");
        auto nobody = quotationRecord(q);
        form = openKind(s, 1);
        form->takeQuotation(static_cast<const app::ProcurementQuotation&>(*nobody));
        QCOMPARE(form->customerText()->text(), QString("Select Customer"));
        form->save();
        QVERIFY(s.toasts.has(app::ToastKind::Error, "Please select a customer"));
    }

    // The six checks in their order, on the form's values alone.
    void proformaChecks_data() {
        QTest::addColumn<int>("filled");  // how many of the six are met
        QTest::addColumn<QString>("error");
        const char* errors[] = {"Please select a customer", "Please select a currency", "Please enter an exchange rate",
                                "Please enter payment terms", "Please select an issue date",
                                "Please select a valid until date"};
        // With i of the requirements met, the one at index i is the first to fail. Row 3, for
        // example, has customer, currency and rate, and must ask for the payment terms.
        for (int i = 0; i < 6; ++i) QTest::newRow(errors[i]) << i << errors[i];
        QTest::newRow("all met") << 6 << "";
    }
    void proformaChecks() {
        QFETCH(int, filled);
        QFETCH(QString, error);
        // The rules are tested without any window, on a form object for a new document and a plain
        // set of values. This reaches the missing issue date, which a new form on screen fills in
        // by itself.
        const app::SalesDocumentForm form(app::SalesDocumentForm::proformaInvoice(), std::nullopt);
        app::SalesDocumentForm::Values v;
        auto& h = v.header;
        if (filled > 0) h.customerId = 21;
        if (filled > 1) h.currency = "UGX";
        if (filled > 2) h.exchangeRate = "1";
        // Blanks stand for the unmet case, so this also shows that terms made only of spaces count
        // as missing.
        h.texts.insert("payment_terms", filled > 3 ? "Net 30" : "   ");
        if (filled > 4) h.dates.insert("issue_date", kToday);
        // The same day as the issue date, so a proforma invoice valid only on its day of issue
        // passes.
        if (filled > 5) h.dates.insert("valid_until", kToday);
        QCOMPARE(form.check(v).value_or(QString()), error);
    }

    // On the screen, a proforma saved without payment terms says so and
    // brings the field into view, marked and focused, from wherever the
    // person had scrolled to.
    void proformaRefusalShowsTheField() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        // A low window together with the four lines added below makes the form longer than the
        // screen, so there is something to scroll.
        s.root.resize(1280, 720);
        Form* form = openKind(s, 1);
        run(form, {"customer", "currency=UGX", "rate=1", "terms=", "date:issue_date=2026-12-16",
                   "date:valid_until=2026-12-31", "line=Gloves", "line=Masks", "line=Gowns", "line=Caps"});
        form->paymentTermsField()->clear();
        testsupport::scrollAll(form, true);
        QCoreApplication::processEvents();
        // Confirms that the field really is out of view before the save. Otherwise the later check
        // would pass without the form having scrolled at all.
        QVERIFY(!testsupport::insideVisibleArea(form->paymentTermsField()));
        // A real click on the button, not a call to save(), because the click itself may move the
        // focus and the field must have it in the end.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton, {}, form->saveButton()->rect().center());
        QCoreApplication::processEvents();
        QCOMPARE(s.toasts.seen.last().second, QString("Please enter payment terms"));
        QTRY_VERIFY(testsupport::insideVisibleArea(form->paymentTermsField()));
        QVERIFY(app::FieldNeedsValue::isMarked(form->paymentTermsField()));
        QVERIFY(form->paymentTermsField()->hasFocus());
        QCOMPARE(f.backend.requestsTo("proforma-invoices").size(), 0);
        s.shoot("refused_save_proforma");
    }

    // An edited proforma linked to a quotation shows "Select Quotation" with
    // the clear mark and sends its "quotation_id" again; unlinked, null.
    void editLinkedProforma() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The document has a "quotation_id" but no quotation with it, so the form knows the link
        // and has no reference number to show. The rate is stored as the text "1.00", which the
        // first save must send back as text.
        f.backend.on("GET", "proforma-invoices/2", CannedResponse::json(Json::parse(R"({"id":2,"status":"draft","quotation_id":3,
            "customer_id":21,"customer":{"id":21,"name":"Mulago Clinic"},"currency":"UGX","exchange_rate_to_ugx":"1.00",
            "payment_terms":"Net 30","issue_date":"2026-12-01","valid_until":"2026-12-31","items":[]})")));
        f.backend.on("PUT", "proforma-invoices/2", CannedResponse::json({{"message", "Updated"}}));
        Screen s;
        auto form = openKind(s, 1, 2);
        QCOMPARE(form->titleText(), QString("Edit Proforma Invoice"));
        QTRY_COMPARE(form->showing(), Form::Showing::form);
        QCOMPARE(form->quotationText()->text(), QString("Select Quotation"));
        QVERIFY(!form->unlinkButton()->isHidden());
        form->paymentTermsField()->setText("Net 45");
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("proforma-invoices/2").size(), 2);
        // Only the terms were changed. The link is sent again, and "items" is missing since the
        // lines were left alone.
        QCOMPARE(f.backend.requestsTo("proforma-invoices/2").last().json,
                 Json::parse(R"({"business_id":5,"customer_id":21,"quotation_id":3,"currency":"UGX","exchange_rate_to_ugx":"1.00",
                     "payment_terms":"Net 45","issue_date":"2026-12-01","valid_until":"2026-12-31"})"));
        form = openKind(s, 1, 2);
        QTRY_COMPARE(form->showing(), Form::Showing::form);
        form->unlinkQuotation();
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("proforma-invoices/2").size(), 4);
        // The key is sent with null, which says the link was removed. On a new document an
        // unlinked quotation simply has no key, as pickingAQuotation checks.
        QCOMPARE(f.backend.requestsTo("proforma-invoices/2").last().json["quotation_id"], Json(nullptr));
        // Unlinking sends the line list along even though no line was changed; here it is empty,
        // as stored. The save before, with the link kept, left it out.
        QCOMPARE(f.backend.requestsTo("proforma-invoices/2").last().json["items"], Json::array());
    }

    // A create answered with 201 and an id opens the kind's detail; a
    // refusal keeps the form with its input; an answer that comes after the
    // form was closed shows nothing and opens nothing.
    void answers_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("quotation") << 0;
        QTest::newRow("sales order") << 2;
    }
    void answers() {
        QFETCH(int, kind);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        const QString res = QLatin1String(resourceOf(kind));
        int posts = 0;
        // The first request is refused with 422; each later one succeeds after 300 ms. The delay
        // keeps a save under way long enough to call save() again, or to close the form, before
        // the answer comes.
        f.backend.on("POST", res, [&posts](const testsupport::RecordedRequest&) {
            ++posts;
            if (posts == 1) return CannedResponse::json({{"message", "The customer is closed"}}, 422);
            auto c = CannedResponse::json({{"message", "Created"}, {"id", 42}}, 201);
            c.delayMs = 300;
            return c;
        });
        f.backend.on("GET", res + "/42", CannedResponse::json({{"id", 42}, {"status", "draft"}, {"reference_number", "NEW-42"}}));
        Screen s;
        auto form = openKind(s, kind);
        run(form, {"customer", "section=Clinic"});
        form->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "The customer is closed"));
        QCOMPARE(s.top(), static_cast<QWidget*>(form));
        // The refused save must lose nothing: the section is still there, and the button is free
        // again for another try.
        QCOMPARE(form->lines()->model()->count(), 1);
        QVERIFY(!form->saveButton()->isBusy());

        form->save();
        form->save();  // the button is busy: one request
        QVERIFY(form->saveButton()->isBusy());
        QTRY_VERIFY(qobject_cast<app::GenericProcurementDetailView*>(s.top()));
        // The refused request and one accepted one. A third would mean that the second save() call
        // had gone through while the first was still running.
        QCOMPARE(posts, 2);
        auto detail = qobject_cast<app::GenericProcurementDetailView*>(s.top());
        QVERIFY(kind == 0 ? bool(qobject_cast<app::QuotationDetailView*>(detail)) : bool(qobject_cast<app::SalesOrderDetailView*>(detail)));
        QTRY_COMPARE(detail->showing(), app::GenericProcurementDetailView::Showing::document);
        QCOMPARE(detail->record()->id, std::optional<int64_t>(42));

        // Closed while the answer is on its way.
        app::NavigationService::pop(detail);
        form = openKind(s, kind);
        run(form, {"customer"});
        // Taken before the save, so any toast the late answer caused would raise the number.
        const int toasts = int(s.toasts.seen.size());
        form->save();
        QVERIFY(form->isSaving());
        // From here on the form is closed and must not be used again; only the stack and the
        // toasts are looked at.
        app::NavigationService::pop(form);
        QTRY_COMPARE(posts, 3);
        // Twice the 300 ms delay, so the answer has certainly come back before the checks.
        QTest::qWait(600);
        QCOMPARE(int(s.toasts.seen.size()), toasts);
        // The stack is back at its first page. This also shows that the first form was taken off
        // when its detail opened: had it stayed beneath, it would be on top now.
        QCOMPARE(s.top(), s.root.pageStack()->at(0));
    }

    // The details' "Edit" opens the kind's form on the stored document, and
    // a quotation's "Create Proforma Invoice" the proforma form from it.
    void reachedFromTheDetails() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Two quotations are needed: a draft with id 1 for "Edit", and the approved one with id 3
        // for "Create Proforma Invoice".
        Json draft = quotationJson();
        draft["status"] = "draft";
        draft["id"] = 1;
        f.backend.on("GET", "quotations/1", CannedResponse::json(draft));
        f.backend.on("GET", "quotations/3", CannedResponse::json(quotationJson()));
        f.backend.on("GET", "quotations/1/timeline", CannedResponse::json({{"data", Json::array()}}));
        f.backend.on("GET", "quotations/3/timeline", CannedResponse::json({{"data", Json::array()}}));
        Screen s;
        auto detail = s.open(new app::QuotationDetailView(1));
        // The buttons at the foot are there only after the document has loaded, so the test waits
        // for them before pressing one.
        QTRY_VERIFY(detail->foot());
        detail->foot()->press("Edit");
        QTRY_VERIFY(qobject_cast<app::QuotationFormView*>(s.top()));
        auto form = qobject_cast<Form*>(s.top());
        QCOMPARE(form->titleText(), QString("Edit Quotation"));
        QTRY_COMPARE(form->showing(), Form::Showing::form);
        QCOMPARE(form->customerText()->text(), QString("Mulago Clinic"));
        QCOMPARE(form->lines()->model()->count(), 2);
        // An edit shows the stored day, not today, which is only the start value of a new
        // document.
        QCOMPARE(form->dateButton("issue_date")->text(), QString("2026-03-05"));
        s.shoot("quotation_form_edit");
        app::NavigationService::pop(form);

        auto approved = s.open(new app::QuotationDetailView(3));
        QTRY_COMPARE(approved->showing(), app::GenericProcurementDetailView::Showing::document);
        approved->createProformaInvoice();
        QTRY_VERIFY(qobject_cast<app::ProformaInvoiceFormView*>(s.top()));
        // The reference number shows that the quotation itself was handed over, since a form
        // knowing only its id would say "Select Quotation".
        QCOMPARE(qobject_cast<Form*>(s.top())->quotationText()->text(), QString("SMPL-QT-2026-0003"));
    }

    // The three forms as a clerk fills them in.
    void screenshots() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        auto q = openKind(s, 0);
        run(q, {"customer:USD,Net 15", "rate=3700", "date:valid_until=2027-01-15", "section=Clinic supplies", "line=Surgical gloves",
                "line=Face masks", "notes=Call before delivery", "note=Prices hold for thirty days."});
        // Index 0 is the section, so 1 is "Surgical gloves" and 2 is "Face masks". The sales order
        // below has no section, and its products start at 0.
        q->lines()->model()->setQuantityText(1, "50");
        q->lines()->model()->setPriceText(2, "12500");
        s.shoot("quotation_form");
        app::NavigationService::pop(q);
        auto so = openKind(s, 2);
        run(so, {"customer:USD,Net 15", "date:delivery_date=2027-01-05", "line=Cement 50kg", "line=Steel bar 12mm"});
        so->lines()->model()->setQuantityText(0, "120");
        so->lines()->model()->setPriceText(1, "42000");
        s.shoot("sales_order_form");
    }
};

// The test class sits in a .cpp file and uses Q_OBJECT, so the generated .moc file has to be
// included after it. Without that, the class's meta-object code would be missing at link time.
TAVU_TEST_MAIN(TestSalesDocumentForms)
}  // namespace test_sales_document_forms

#include "test_sales_document_forms.moc"
