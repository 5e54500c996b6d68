// The procurement records and their calls: status labels, the eleven
// document kinds read and written by one set of rules, their lines and
// history entries, customers, library files and market categories, and every
// call's method, path and body against the fake back end, also with a till's
// local-network diversion on.

#include "lan/lan_api_interceptor.h"
#include "lan/lan_tills.h"
#include "offline/offline_test_util.h"
#include "procurement/models/market_category.h"
#include "procurement/models/document_status_log.h"
#include "procurement/models/goods_received_note.h"
#include "procurement/models/procurement_call_off.h"
#include "procurement/models/procurement_credit_note.h"
#include "procurement/models/procurement_customer.h"
#include "procurement/models/procurement_delivery_note.h"
#include "procurement/models/procurement_invoice.h"
#include "procurement/models/procurement_proforma_invoice.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/models/procurement_quotation.h"
#include "procurement/models/procurement_rfq.h"
#include "procurement/models/procurement_sales_order.h"
#include "procurement/models/procurement_sales_return.h"
#include "procurement/models/procurement_status.h"
#include "suppliers/supplier_model.h"
#include "support/zone_scope.h"
#include "support/qtest_kit.h"

#include <type_traits>

namespace test_procurement_records {

using namespace app;
using offlinetest::CannedResponse;
using offlinetest::Json;
using testsupport::RecordedRequest;
using testsupport::waitUntil;
using Kind = ProcurementDocType;
using Op = DocumentCalls::Operation;

// What the parse table looks at in a record of any kind.
struct Probe {
    // Stays false when fromJson gave nothing. Then error alone is filled, because probeOf returns
    // before it reaches the other fields.
    bool read = false;
    QString error;
    std::optional<int64_t> id, businessId;
    std::optional<double> grandTotal;
    bool hasGrandTotal = false;  // the kind keeps totals
    std::optional<QDateTime> date;
    int items = -1;    // -1: none
    int library = -1;  // -1: none
    Json written;
};

// The date comes in as a pointer to member, so one body serves record classes whose date fields
// have different names. R needs fromJson with an error text, toJson, id, businessId, items and
// libraryItems.
template <class R>
Probe probeOf(const Json& json, std::optional<QDateTime> R::*date) {
    Probe p;
    QString why;
    const std::optional<R> r = R::fromJson(json, &why);
    if (!r) {
        p.error = why;
        return p;
    }
    p.read = true;
    p.id = r->id;
    p.businessId = r->businessId;
    // With if constexpr the branch is dropped at compile time for a record class without
    // DocumentTotals, so that class need not have a grandTotal member. An ordinary if would not
    // compile for it.
    if constexpr (std::is_base_of_v<DocumentTotals, R>) {
        p.hasGrandTotal = true;
        p.grandTotal = r->grandTotal;
    }
    p.date = (*r).*date;
    // An absent list gives -1 and an empty one 0, so the table can tell "no list" from "a list
    // with nothing in it".
    p.items = r->items ? int(r->items->size()) : -1;
    p.library = r->libraryItems ? int(r->libraryItems->size()) : -1;
    p.written = r->toJson();
    return p;
}

// Each kind with one of its dates and that date's key.
Probe probe(Kind kind, const Json& json) {
    // The member given here and the key returned by dateKey must name the same field. For an
    // invoice that is dueDate and "due_date"; if they differed, the date rows would write one
    // field and read another.
    switch (kind) {
    case Kind::rfq: return probeOf(json, &ProcurementRfq::requestDate);
    case Kind::purchaseOrder: return probeOf(json, &ProcurementPurchaseOrder::orderDate);
    case Kind::grn: return probeOf(json, &GoodsReceivedNote::receivedDate);
    case Kind::quotation: return probeOf(json, &ProcurementQuotation::validUntil);
    case Kind::proformaInvoice: return probeOf(json, &ProcurementProformaInvoice::issueDate);
    case Kind::salesOrder: return probeOf(json, &ProcurementSalesOrder::orderDate);
    case Kind::invoice: return probeOf(json, &ProcurementInvoice::dueDate);
    case Kind::deliveryNote: return probeOf(json, &ProcurementDeliveryNote::issueDate);
    case Kind::callOff: return probeOf(json, &ProcurementCallOff::releaseDate);
    case Kind::creditNote: return probeOf(json, &ProcurementCreditNote::issueDate);
    case Kind::salesReturn: return probeOf(json, &ProcurementSalesReturn::returnDate);
    }
    // Reached for a value outside the listed kinds. The default Probe has read false and an empty
    // error, so it fails both the rows that expect a record and those that expect an error text.
    return {};
}

// Gives the JSON key that replaces "@date" in the parse table, and the key under which
// writeOrderPerKind looks for the written date.
const char* dateKey(Kind kind) {
    switch (kind) {
    case Kind::rfq: return "request_date";
    case Kind::purchaseOrder: return "order_date";
    case Kind::grn: return "received_date";
    case Kind::quotation: return "valid_until";
    case Kind::proformaInvoice: return "issue_date";
    case Kind::salesOrder: return "order_date";
    case Kind::invoice: return "due_date";
    case Kind::deliveryNote: return "issue_date";
    case Kind::callOff: return "release_date";
    case Kind::creditNote: return "issue_date";
    case Kind::salesReturn: return "return_date";
    }
    return "";
}

// The keys come in the object's own iteration order. Callers compare the result as a list, so a
// key written in another place fails a test just as a missing or an extra key does.
QStringList keysOf(const Json& o) {
    QStringList keys;
    for (auto it = o.begin(); it != o.end(); ++it) keys << QString::fromStdString(it.key());
    return keys;
}

// Empty parts are dropped, so doubled or trailing blanks in a list joined from several string
// literals make no empty key.
QStringList words(const char* list) { return QString::fromLatin1(list).split(' ', Qt::SkipEmptyParts); }

// An answer that holds every key of every kind, each of its kind's type.
Json everyKey() {
    // Values are chosen by type: 3 for whole numbers, 12.5 for amounts, a plain day for dates and
    // "t" for texts. writeOrderPerKind compares against 3, 12.5 and that day, so a change here has
    // to be made there too.
    Json o = Json::object();
    for (const char* k : {"id", "business_id", "supplier_id", "rfq_id", "market_category_id", "purchase_order_id",
                          "customer_id", "quotation_id", "proforma_invoice_id", "sales_order_id", "linked_invoice_id",
                          "delivery_note_id", "payment_method_id", "expected_manufacturing_days",
                          "expected_shipping_days", "submitted_by", "approved_by", "assigned_to", "created_by"})
        o[k] = 3;
    // 12.5 has an exact binary form, so the written exchange rate can be compared for equality
    // without a tolerance.
    for (const char* k : {"exchange_rate_to_ugx", "subtotal", "discount_value", "shipping_cost", "tax_total",
                          "grand_total", "amount_paid", "balance_due"})
        o[k] = 12.5;
    // A day without a time, so that the text written back by a document equals the text read.
    for (const char* k : {"request_date", "response_deadline", "expected_arrival", "order_date", "due_date",
                          "received_date", "valid_until", "issue_date", "delivery_date", "invoice_date",
                          "shipping_date", "deadline", "release_date", "return_date", "approved_at", "created_at",
                          "updated_at"})
        o[k] = "2026-03-31";
    for (const char* k : {"reference_number", "status", "currency", "discount_type", "supplier_response_notes",
                          "notes", "rejected_reason", "contract_reference_no", "pfi_reference", "supplier_reference",
                          "ship_to_address", "ship_via", "deliver_to", "origin_country", "incoterm",
                          "received_by_name", "inspected_by", "delivery_note_number", "vehicle_number", "driver_name",
                          "warehouse_location", "customer_note", "payment_terms", "delivery_address",
                          "parent_contract_reference", "call_off_number", "reason"})
        o[k] = "t";
    // The nested parties and the lists below are supplied so that they can be seen to be left out:
    // no key list in writeOrderPerKind_data names supplier, customer, items, library_items,
    // status_logs or payments.
    o["supplier"] = {{"id", 4}, {"name", "Acme"}};
    o["customer"] = {{"id", 5}, {"name", "Kato"}};
    o["items"] = Json::array();
    o["library_items"] = Json::array();
    o["status_logs"] = Json::array({{{"id", 1}, {"event_type", "created"}}});
    o["payments"] = Json::array();
    return o;
}

// Turns a call with a callback into one that returns its answer. The optional stays empty until
// the callback runs, which is what the wait looks at; if it is still empty afterwards, a default
// ApiResponse is returned and the caller's checks judge that.
ApiResponse awaitAnswer(const std::function<void(DocumentCalls::Done)>& call) {
    std::optional<ApiResponse> out;
    call([&](const ApiResponse& r) { out = r; });
    waitUntil([&] { return out.has_value(); });
    return out.value_or(ApiResponse());
}

// The same wait for calls that hand over a value of their own. Where T is itself an optional
// record, the outer optional tells that the callback ran and the inner one whether it brought a
// record, so an answer of "none" ends the wait too. Callers name T themselves, since it can't be
// deduced from a generic lambda.
template <class T>
T awaitValue(const std::function<void(std::function<void(T)>)>& call, T otherwise) {
    std::optional<T> out;
    call([&](T v) { out = std::move(v); });
    waitUntil([&] { return out.has_value(); });
    return out.value_or(std::move(otherwise));
}

// One call of the generic client, as the calls table names it.
void startCall(Kind kind, Op op, DocumentCalls::Done done) {
    // The id behind the "/31" suffixes in callsTable_data.
    constexpr int64_t id = 31;
    // A creation's key lives with the object that waits for its answer.
    static QObject keyOwner;
    // Static like its owner, so both still exist when the answer arrives, which is after startCall
    // has returned.
    static app::ActionKey key;
    // The arguments in each case are the other half of the rows in callsTable_data: "Rush", "Too
    // dear" and the rest turn up there as the expected bodies, so the two have to change together.
    switch (op) {
    case Op::create: return DocumentCalls::create(kind, Json{{"business_id", 7}}, key, std::move(done), &keyOwner);
    case Op::update: return DocumentCalls::update(kind, id, Json{{"notes", "Rush"}}, std::move(done));
    case Op::getById:
        // fetch hands over an AnswerReader instead of an ApiResponse. The wrapper drops it and
        // passes on an empty response, which is enough because callsTable looks at the request
        // that was sent and not at the answer.
        return DocumentCalls::fetch(kind, id, [done = std::move(done)](const app::AnswerReader&) { done(ApiResponse()); });
    case Op::submit: return DocumentCalls::submit(kind, id, std::move(done));
    case Op::approve: return DocumentCalls::approve(kind, id, std::move(done));
    case Op::reject: return DocumentCalls::reject(kind, id, "Too dear", std::move(done));
    case Op::duplicate: return DocumentCalls::duplicate(kind, id, std::move(done));
    // "delivered" is passed for the purchase order as well, whose row expects "completed" in the
    // body. The row therefore also shows that the client puts its own status in place of the
    // caller's for that kind.
    case Op::advanceStatus: return DocumentCalls::advanceStatus(kind, id, "delivered", std::move(done));
    // Takes no kind, since a single kind offers payments. The bodies and keys of payments are
    // checked in recordOperations.
    case Op::recordPayment: return DocumentCalls::recordPayment(id, 250, std::nullopt, std::nullopt, "k", std::move(done));
    }
}

// Qt Test calls the private slots by name: initTestCase once at the start, init before each test
// and each of its data rows, cleanupTestCase once at the end. A slot ending in _data fills the
// table for the slot of the same name without that ending. The tests share one fixture, and with
// it one fake back end and one database.
class TestProcurementRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // Runs before each data row too, so a row can expect exactly one recorded request. A test that
    // makes several calls in a loop has to clear the requests itself between them.
    void init() { f->backend.clearRequests(); }

    void statusTable_data();
    void statusTable();
    void documentKinds();
    void parseTable_data();
    void parseTable();
    void nestedRecordsAndParties();
    void writeOrderPerKind_data();
    void writeOrderPerKind();
    void datesKeepTheirDay();
    void lines();
    void statusLogAuthor();
    void statusTests();
    void overdueAndPayments_data();
    void overdueAndPayments();

    void callsTable_data();
    void callsTable();
    void recordOperations();
    void outcomes();
    void getByIdReadsTheBodyItself();
    void customerAndLibraryCalls();
    void procurementPathsReachTheCloud_data();
    void procurementPathsReachTheCloud();
    void aClientTillSendsProcurementToTheCloud();

    void customers();
    void libraryItems();
    void marketCategoryColours_data();
    void marketCategoryColours();
    void marketCategoryForm();
    void marketCategoryCalls();

private:
    // Made in initTestCase and released in cleanupTestCase, so it isn't there while the class is
    // being constructed.
    std::unique_ptr<offlinetest::Fixture> f;
};

void TestProcurementRecords::initTestCase() {
    f = std::make_unique<offlinetest::Fixture>();
    // A failed check here makes Qt Test skip the remaining tests, so they need not look at the
    // fixture's state again.
    QVERIFY(f->ok);
    // Answers a request that has no canned answer of its own. Tests that look at the request alone
    // can therefore leave the answer out, and the MarketCategory update further down counts as
    // saved thanks to it.
    f->backend.setFallback([](const RecordedRequest&) { return CannedResponse::json({{"id", 90}}); });
}

void TestProcurementRecords::cleanupTestCase() {
    // A failed check leaves procurementPathsReachTheCloud before its last line, with local serving
    // still on. It is switched off here as well, while the fixture still exists.
    testsupport::serveLocally(1, false);
    f.reset();
}

// ------------------------------------------------------------------ statuses

void TestProcurementRecords::statusTable_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("icon");
    // The expected colours are the class's own constants. The table fixes which of them a status
    // gets, not their numeric values.
    const uint grey = ProcurementStatus::kGrey, orange = ProcurementStatus::kOrange, blue = ProcurementStatus::kBlue,
               green = ProcurementStatus::kGreen, red = ProcurementStatus::kRed, teal = ProcurementStatus::kTeal;
    struct Row {
        const char *status, *label;
        uint color;
        const char* icon;
    };
    const Row rows[] = {
        {"draft", "Draft", grey, "edit_note"},
        {"pending_approval", "Pending Approval", orange, "hourglass_empty"},
        {"rejected", "Rejected", red, "cancel"},
        {"sent", "Sent", blue, "send"},
        {"confirmed", "Confirmed", blue, "thumb_up"},
        {"processing", "Processing", orange, "autorenew"},
        {"shipped", "Shipped", grey, "local_shipping"},
        {"delivered", "Delivered", green, "check_circle"},
        {"completed", "Completed", green, "done_all"},
        {"failed", "Failed", red, "error"},
        {"cancelled", "Cancelled", red, "block"},
        {"paid", "Paid", green, "payments"},
        {"accepted", "Accepted", green, "handshake"},
        {"responded", "Responded", green, "reply"},
        {"dispatched", "Dispatched", blue, "local_shipping"},
        {"released", "Released", blue, "publish"},
        {"partially_fulfilled", "Partially Fulfilled", teal, "pie_chart"},
        {"fulfilled", "Fulfilled", green, "check_circle_outline"},
        {"approved", "Approved", teal, "verified"},
        {"applied", "Applied", green, "done"},
        // Unknown strings: built from the string, grey, help_outline.
        {"on_hold", "On Hold", grey, "help_outline"},
        {"ON_hold", "ON Hold", grey, "help_outline"},
        {"a__b", "A  B", grey, "help_outline"},
        {"Draft", "Draft", grey, "help_outline"},
        {"", "", grey, "help_outline"},
    };
    // The empty status begins with the terminating zero, so its row is named "empty" to be
    // recognisable in the results.
    for (const Row& r : rows)
        QTest::newRow(*r.status ? r.status : "empty") << r.status << r.label << r.color << r.icon;
}

void TestProcurementRecords::statusTable() {
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(uint, color);
    QFETCH(QString, icon);
    // For an unknown status each underscore becomes a blank and the first letter of each word is
    // raised, while other letters stay as they came: "ON_hold" gives "ON Hold". Two underscores in
    // a row leave two blanks.
    QCOMPARE(ProcurementStatus::displayName(status), label);
    // rgba() gives the four channels as 0xAARRGGBB, so the alpha is compared along with the
    // colour.
    QCOMPARE(ProcurementStatus::color(status).rgba(), color);
    QCOMPARE(ProcurementStatus::icon(status), icon);
}

// One text per kind, compared as a whole list, fixes the order and number of entries in kAll as
// well as their texts. A kind added, removed or moved fails here first.
void TestProcurementRecords::documentKinds() {
    QStringList seen;
    for (Kind k : procurement_doc_type::kAll)
        seen << QStringLiteral("%1|%2|%3|%4")
                    .arg(procurement_doc_type::resource(k), procurement_doc_type::code(k),
                         procurement_doc_type::label(k), procurement_doc_type::linkKey(k));
    QCOMPARE(seen, (QStringList{
                       "purchase-orders|PO|Purchase Order|purchase_order_id",
                       "rfqs|RFQ|Request for Quotation|rfq_id",
                       "quotations|QT|Quotation|quotation_id",
                       "proforma-invoices|PI|Proforma Invoice|proforma_invoice_id",
                       "sales-orders|SO|Sales Order|sales_order_id",
                       "invoices|INV|Invoice|invoice_id",
                       "delivery-notes|DN|Delivery Note|delivery_note_id",
                       "call-offs|CO|Call-Off|call_off_id",
                       "credit-notes|CN|Credit Note|credit_note_id",
                       "sales-returns|SR|Sales Return|sales_return_id",
                       "goods-received-notes|GRN|Goods Received Note|grn_id",
                   }));
}

// --------------------------------------------------------------- read rules

// Every row is read by all eleven kinds (money rows by the kinds with totals).
void TestProcurementRecords::parseTable_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("expect");  // "field=value" the row checks
    // The answer is a pattern in which "@date" stands for the kind's own date key. The expectation
    // is a list of field=value checks separated by blanks, so "id=42 business=7" makes two checks
    // on one record.
    auto row = [](const char* name, const char* answer, bool read, const char* expect) {
        QTest::newRow(name) << QByteArray(answer) << read << QString::fromLatin1(expect);
    };
    row("id as text", R"({"id": "42", "business_id": 7})", true, "id=42 business=7");
    // A number that cannot be read leaves its field empty, and the record is still read. Whole
    // digits in text are accepted as an id, but "42.0" is not, even though its value is whole.
    row("id as a whole real text", R"({"id": "42.0"})", true, "id=none");
    row("id with a fraction", R"({"id": 42.5})", true, "id=none");
    row("id empty text", R"({"id": ""})", true, "id=none");
    row("total as text", R"({"grand_total": "1500.50"})", true, "total=1500.5");
    row("total as number", R"({"grand_total": 1500.5})", true, "total=1500.5");
    row("total not a number", R"({"grand_total": "n/a"})", true, "total=none");
    // The comma makes the entire text unreadable; the digits before it are not taken as a total of
    // 1.
    row("total with thousands commas", R"({"grand_total": "1,250.50"})", true, "total=none");
    row("date alone", R"({"@date": "2026-03-31"})", true, "date=2026-03-31T00:00:00_local");
    // A document's date is a day: the one written, as its local start.
    row("date and time with a blank", R"({"@date": "2026-03-31 14:05:09"})", true, "date=2026-03-31T00:00:00_local");
    row("date-time with zone", R"({"@date": "2026-03-31T14:05:09.250Z"})", true, "date=2026-03-31T00:00:00_local");
    row("date-time with offset", R"({"@date": "2026-03-31T23:05:09+03:00"})", true, "date=2026-03-31T00:00:00_local");
    // An unreadable date is dropped in the same way as an unreadable number: the field is empty
    // and the document survives.
    row("date unreadable", R"({"@date": "31/03/2026"})", true, "date=none");
    row("no lists", R"({"id": 1})", true, "items=none library=none");
    row("empty lists", R"({"items": [], "library_items": []})", true, "items=0 library=0");
    // A value that is not a list counts as no list, hence "none" and not 0, even when the object
    // is empty.
    row("lists as objects", R"({"items": {}, "library_items": {"a": 1}})", true, "items=none library=none");
    row("lists as text", R"({"items": "none", "library_items": 3})", true, "items=none library=none");
    row("library file", R"({"library_items": [{"id": 3, "name": "Scan", "file_size": "2048"}]})", true, "library=1");
    // Text keys are strict where numbers and dates are lenient: a value of another type fails the
    // whole record, and the error names the key.
    row("text key holding a number", R"({"reference_number": 55})", false, "error=reference_number");
    row("status as a list", R"({"status": ["draft"]})", false, "error=status");
    // Here the list itself is a list but an entry in it can't be read. That fails the document,
    // whereas a value that is no list at all is passed over, as in the rows above.
    row("line that is no object", R"({"items": [3]})", false, "error=items");
    row("history entry that is no object", R"({"status_logs": ["x"]})", false, "error=status_logs");
    row("answer that is a list", R"([])", false, "error=not a JSON object");
}

void TestProcurementRecords::parseTable() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, read);
    QFETCH(QString, expect);
    // A row goes through all the kinds in one run, and the first kind that fails ends it.
    for (Kind kind : procurement_doc_type::kAll) {
        // replace() changes the array in place, so it works on a copy. The pattern keeps its
        // "@date" for the next kind, which has another key.
        const QByteArray text = QByteArray(answer).replace("@date", dateKey(kind));
        const Probe p = probe(kind, Json::parse(text.toStdString()));
        // The row's name doesn't tell which kind failed, so the message carries the kind's label,
        // the expectation and the reader's own error.
        const QString where = procurement_doc_type::label(kind) + ": " + expect + " " + p.error;
        QVERIFY2(p.read == read, qPrintable(where));
        for (const QString& check : expect.split(' ')) {
            // The part before the first "=" is the field, and all that follows it is the value.
            const QString field = check.section('=', 0, 0), value = check.section('=', 1);
            if (field == "error") {
                // The message has to name the offending part, not just report a failure, so the
                // key from the row is looked for inside it.
                QVERIFY2(p.error.startsWith("Failed to create ") && p.error.contains(value), qPrintable(where));
            } else if (field == "id") {
                QVERIFY2((p.id ? QString::number(*p.id) : "none") == value, qPrintable(where));
            } else if (field == "business") {
                // An absent id is not equal to any number, so this comparison fails for a missing
                // business id too.
                QVERIFY2(p.businessId == value.toLongLong(), qPrintable(where));
            } else if (field == "total") {
                // Kinds without totals have no field to look at. The row still shows that they
                // read an answer holding a total without failing.
                if (!p.hasGrandTotal) continue;
                // QString::number writes up to six significant digits and drops trailing zeros, so
                // "1500.50" is read as a number and shown as "1500.5". Expected totals in the
                // table must fit that form.
                QVERIFY2((p.grandTotal ? QString::number(*p.grandTotal) : "none") == value, qPrintable(where));
            } else if (field == "date") {
                // The first 19 characters are the day and the time to the second: 10 for the date,
                // one for the "T" and 8 for the time. That cuts off the "Z" which Qt adds in UTC,
                // and the suffix then says which time the value is held in. A document date of 31
                // March reads "2026-03-31T00:00:00_local".
                const QString got = !p.date ? QStringLiteral("none")
                                            : p.date->toString(Qt::ISODate).left(19) +
                                                  (p.date->timeSpec() == Qt::UTC ? "_utc" : "_local");
                QVERIFY2(got == value, qPrintable(where + " got " + got));
            } else if (field == "items") {
                QVERIFY2((p.items < 0 ? "none" : QString::number(p.items)) == value, qPrintable(where));
            } else if (field == "library") {
                QVERIFY2((p.library < 0 ? "none" : QString::number(p.library)) == value, qPrintable(where));
            }
        }
    }
}

void TestProcurementRecords::nestedRecordsAndParties() {
    // A nested request that is no object gives none and keeps "rfq_id"; an
    // empty list sent for an empty map reads as no object and fails nothing.
    for (const char* rfq : {R"("RFQ-1")", "[]", "17"}) {
        // The supplier and the market category come as empty lists in all three answers, while the
        // request takes the shapes of a text, a list and a number in turn.
        const Json answer = Json::parse(std::string(R"({"id": 9, "rfq_id": 4, "supplier": [], "market_category": [], "rfq": )") +
                                        rfq + "}");
        QString why;
        const auto po = ProcurementPurchaseOrder::fromJson(answer, &why);
        QVERIFY2(po, qPrintable(why));
        QCOMPARE(po->rfqId, std::optional<int64_t>(4));
        QVERIFY(!po->rfq);
        QVERIFY(!po->supplier);
        QVERIFY(!po->marketCategory);
    }
    // Some numbers are sent as text here, the request's id and the line's received quantity, so
    // the lenient reading is shown to hold inside nested records and lines too.
    const Json full = {{"id", 9},
                       {"supplier", {{"id", 4}, {"name", "Acme"}}},
                       {"market_category", {{"id", 2}, {"name", "Medical"}, {"color", "teal"}}},
                       {"rfq", {{"id", "12"}, {"reference_number", "SMPL-RFQ-2026-0001"}, {"items", Json::array()}}},
                       {"items", {{{"id", 1}, {"product_name", "Gloves"}, {"qty_received", "4"}, {"tax_amount", 18}}}}};
    const auto po = ProcurementPurchaseOrder::fromJson(full);
    // Guards the lines below, which reach into all three nested records.
    QVERIFY(po && po->rfq && po->supplier && po->marketCategory);
    QCOMPARE(po->rfq->id, std::optional<int64_t>(12));
    QCOMPARE(po->rfq->referenceNumber, std::optional<QString>("SMPL-RFQ-2026-0001"));
    QCOMPARE(po->rfq->items->size(), 0);
    QCOMPARE(po->supplier->name, QString("Acme"));
    QCOMPARE(po->marketCategory->color, std::optional<QString>("teal"));
    QCOMPARE(po->items->at(0).qtyReceived, std::optional<double>(4));
    // The received quantity is read from the answer but is not among the keys a line writes back.
    QVERIFY(!po->items->at(0).toJson().contains("qty_received"));
    // A nested record that cannot be read fails the whole document.
    QString why;
    QVERIFY(!ProcurementPurchaseOrder::fromJson(Json{{"rfq", {{"status", 3}}}}, &why));
    // The error names both levels, the outer key in quotes and the field inside it that could not
    // be read, so the cause can be found in a nested answer.
    QVERIFY2(why.contains("\"rfq\"") && why.contains("status"), qPrintable(why));

    // The goods received note reads its order and its receiver.
    const auto grn = GoodsReceivedNote::fromJson(
        {{"received_by_name", nullptr}, {"received_by", "Okello"}, {"purchase_order", {{"id", 9}, {"rfq", Json::array()}}}});
    // The order inside the note follows the same rule as a document of its own: its empty list for
    // a request is no failure.
    QVERIFY(grn && grn->purchaseOrder);
    // A null received_by_name gives way to received_by when that holds text.
    QCOMPARE(grn->receivedByName, std::optional<QString>("Okello"));
    // Compared as the entire text: the name goes out under received_by_name whichever key it came
    // from, the nested order is not written, and empty fields are left out instead of being sent
    // as null.
    QCOMPARE(QString::fromStdString(grn->toJson().dump()), QString(R"({"received_by_name":"Okello"})"));
    const auto named = GoodsReceivedNote::fromJson({{"received_by_name", "Amina"}, {"received_by", 12}});
    QVERIFY(named);
    // With both keys present the name key wins, and the number under received_by is no error.
    QCOMPARE(named->receivedByName, std::optional<QString>("Amina"));
    const auto byId = GoodsReceivedNote::fromJson({{"received_by", 12}});
    QVERIFY(byId);
    // A number alone under received_by is not turned into the text "12"; the name stays empty.
    QVERIFY(!byId->receivedByName);

    // The customer: held as it came, its name in text form.
    struct Row {
        Json customer;
        QString name;
    };
    // The quotation accepts a customer of any shape. An object's name is shown as text, so 42
    // becomes "42", while a missing name, a bare text or a list gives an empty name and not a
    // failure.
    for (const Row& r : {Row{{{"name", "Kato Traders"}}, "Kato Traders"}, Row{{{"name", 42}}, "42"},
                         Row{{{"email", "a@b.c"}}, ""}, Row{"Kato", ""}, Row{Json::array(), ""}}) {
        const auto q = ProcurementQuotation::fromJson({{"customer", r.customer}});
        QVERIFY(q);
        QCOMPARE(q->customerName(), r.name);
    }
}

void TestProcurementRecords::writeOrderPerKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("keys");
    // The keys stand in the order in which the kind must write them. No list holds id,
    // reference_number, status, the totals or the created and approved fields, although everyKey
    // supplies them: those are read and not sent back.
    auto row = [](Kind k, const char* keys) { QTest::newRow(qPrintable(procurement_doc_type::label(k))) << int(k) << words(keys); };
    row(Kind::rfq, "business_id supplier_id currency request_date response_deadline supplier_response_notes notes assigned_to");
    row(Kind::purchaseOrder,
        "business_id supplier_id rfq_id market_category_id currency exchange_rate_to_ugx contract_reference_no "
        "pfi_reference supplier_reference ship_to_address ship_via expected_manufacturing_days expected_shipping_days "
        "expected_arrival deliver_to order_date due_date origin_country incoterm notes discount_type discount_value "
        "shipping_cost assigned_to");
    row(Kind::grn,
        "business_id purchase_order_id supplier_id received_date received_by_name inspected_by delivery_note_number "
        "vehicle_number driver_name warehouse_location notes assigned_to");
    row(Kind::quotation,
        "business_id customer_id currency exchange_rate_to_ugx valid_until issue_date customer_note notes "
        "discount_type discount_value shipping_cost assigned_to");
    row(Kind::proformaInvoice,
        "business_id customer_id quotation_id currency exchange_rate_to_ugx valid_until payment_terms "
        "payment_method_id issue_date customer_note notes discount_type discount_value shipping_cost assigned_to");
    row(Kind::salesOrder,
        "business_id customer_id proforma_invoice_id currency exchange_rate_to_ugx payment_terms delivery_date "
        "order_date customer_note notes discount_type discount_value shipping_cost assigned_to");
    row(Kind::invoice,
        "business_id customer_id sales_order_id market_category_id currency exchange_rate_to_ugx payment_terms "
        "payment_method_id due_date invoice_date customer_note notes discount_type discount_value shipping_cost "
        "assigned_to");
    row(Kind::deliveryNote,
        "business_id customer_id sales_order_id delivery_address shipping_date issue_date customer_note notes assigned_to");
    row(Kind::callOff,
        "business_id customer_id sales_order_id currency exchange_rate_to_ugx parent_contract_reference "
        "call_off_number deadline release_date customer_note notes discount_type discount_value shipping_cost "
        "assigned_to");
    row(Kind::creditNote,
        "business_id customer_id linked_invoice_id currency exchange_rate_to_ugx reason issue_date customer_note "
        "notes assigned_to");
    row(Kind::salesReturn, "business_id customer_id delivery_note_id reason return_date notes assigned_to");
}

// Read from an answer holding every key of every kind, each kind writes
// exactly its own settable keys, in its order.
void TestProcurementRecords::writeOrderPerKind() {
    QFETCH(int, kind);
    QFETCH(QStringList, keys);
    const Probe p = probe(Kind(kind), everyKey());
    QVERIFY2(p.read, qPrintable(p.error));
    // Compared as lists, so this checks three things at once: no settable key is missing, no other
    // key slips in, and the order holds.
    QCOMPARE(keysOf(p.written), keys);
    QCOMPARE(p.written["business_id"], Json(3));
    // Each kind is checked on the one date that probe and dateKey share. The day written has to
    // equal the day read.
    QCOMPARE(p.written[dateKey(Kind(kind))], Json("2026-03-31"));
    // The rate is looked up only for kinds that write it, as its absence from the others is
    // already covered by the key list.
    if (keys.contains("exchange_rate_to_ugx")) QCOMPARE(p.written["exchange_rate_to_ugx"], Json(12.5));
}

void TestProcurementRecords::datesKeepTheirDay() {
    // Late on the 31st in UTC is already the 1st in Kampala and still the
    // 31st in New York: the day written is the stamp's own in every zone.
    for (const char* zone : {"UTC", "Africa/Kampala", "America/New_York"}) {
        // Local time depends on this zone until the end of the loop pass, so the object has to be
        // made before the first date is read.
        testsupport::ZoneScope inZone(zone);
        // 22:30 UTC is 01:30 on 1 April in Kampala and 18:30 on 31 March in New York. A reader
        // that changed to local time before taking the day would write 1 April in Kampala.
        const auto late = ProcurementInvoice::fromJson({{"due_date", "2026-03-31T22:30:00Z"}, {"invoice_date", "2026-03-31"}});
        QVERIFY(late);
        // The date is held as the start of the local day. Held as midnight UTC it would fall on
        // the evening of 30 March in New York, and this check would fail there.
        QCOMPARE(late->dueDate->toLocalTime().date(), QDate(2026, 3, 31));
        const Json written = late->toJson();
        QCOMPARE(written["due_date"], Json("2026-03-31"));
        QCOMPARE(written["invoice_date"], Json("2026-03-31"));
        // A stamp keeps its instant.
        const auto log = DocumentStatusLog::fromJson({{"created_at", "2026-03-31T22:30:00Z"}});
        QVERIFY(log && log->createdAt);
        // Both sides are compared in UTC, so it doesn't matter in which time the stamp is held, as
        // long as it is the same moment.
        QCOMPARE(log->createdAt->toUTC(), QDateTime(QDate(2026, 3, 31), QTime(22, 30), Qt::UTC));
    }
    const auto badDate = ProcurementQuotation::fromJson({{"valid_until", "31/03/2026"}});
    // An unreadable date is left out of the body; neither the original text nor a null is sent.
    QVERIFY(badDate && !badDate->toJson().contains("valid_until"));
    // The manufacturing lead time is a whole number or nothing.
    const auto po = ProcurementPurchaseOrder::fromJson({{"expected_manufacturing_days", "14"}, {"expected_shipping_days", "14.5"}});
    // Digits in text are accepted as a whole number. "14.5" is neither rounded nor cut: the
    // shipping days stay empty and their key is not written.
    QCOMPARE(po->expectedManufacturingDays, std::optional<int64_t>(14));
    QVERIFY(!po->toJson().contains("expected_shipping_days"));
    // The credit note keeps no discount or shipping, the sales return no customer note.
    const auto credit = ProcurementCreditNote::fromJson(everyKey());
    QVERIFY(credit);
    // everyKey supplies all three, so their absence shows that the credit note doesn't write them,
    // not that there was nothing to write.
    for (const char* k : {"discount_type", "discount_value", "shipping_cost"}) QVERIFY(!credit->toJson().contains(k));
    QVERIFY(!ProcurementSalesReturn::fromJson(everyKey())->toJson().contains("customer_note"));
}

void TestProcurementRecords::lines() {
    // Flags: JSON true or the number 1 only.
    struct Flag {
        Json value;
        bool set;
    };
    // Text does not set a flag, not even "1" or "true", although numbers sent as text are accepted
    // elsewhere in the same line.
    for (const Flag& fl : {Flag{true, true}, Flag{1, true}, Flag{1.0, true}, Flag{"1", false}, Flag{"true", false},
                           Flag{0, false}, Flag{false, false}, Flag{nullptr, false}}) {
        // One object carries both flags, so four line types can read it. Each is checked on one
        // flag, the request line on is_note and the other three on is_section.
        const Json line = {{"is_section", fl.value}, {"is_note", fl.value}};
        QCOMPARE(FinancialLineItem::fromJson(line)->isSection, fl.set);
        QCOMPARE(RfqItem::fromJson(line)->isNote, fl.set);
        QCOMPARE(GrnItem::fromJson(line)->isSection, fl.set);
        QCOMPARE(DeliveryNoteItem::fromJson(line)->isSection, fl.set);
    }
    // Quantity and price come as text on purpose; they are written back as numbers below.
    const auto line = FinancialLineItem::fromJson({{"id", 5}, {"quantity", "2.5"}, {"unit_price", "100"},
                                                   {"tax_rate", 18}, {"tax_amount", 18}, {"line_total", 118}});
    QCOMPARE(line->lineTotal, std::optional<double>(118));
    // The id, the tax amount and the line total are read but not written. Quantities and prices go
    // out as reals, so "100" becomes 100.0. The sort order and the two flags are written even
    // though they did not come, as 0 and false.
    QCOMPARE(QString::fromStdString(line->toJson().dump()),
             QString(R"({"quantity":2.5,"unit_price":100.0,"tax_rate":18.0,"sort_order":0,"is_section":false,"is_note":false})"));
    // An unreadable quantity is dropped and the line survives, whereas a product name that is a
    // number fails the line, as in the documents themselves.
    QVERIFY(!FinancialLineItem::fromJson({{"quantity", "two"}})->toJson().contains("quantity"));
    QVERIFY(!FinancialLineItem::fromJson({{"product_name", 12}}));

    // The goods received line keeps its expiry as the text that came.
    for (const char* expiry : {"2026-12-31", "end of 2026", "31/12/2026"}) {
        const auto grnLine = GrnItem::fromJson({{"id", 2}, {"expiry_date", expiry}, {"received_quantity", "3"}});
        QCOMPARE(grnLine->toJson()["expiry_date"], Json(expiry));
        QVERIFY(!grnLine->toJson().contains("id"));
    }
    const auto delivered = DeliveryNoteItem::fromJson({{"id", 4}, {"inventory_batch_id", 8}, {"qty_delivered", 3}, {"is_note", 1}});
    // A flag that came as the number 1 goes out as true. The batch id that came with the line is
    // not sent back.
    QCOMPARE(QString::fromStdString(delivered->toJson().dump()),
             QString(R"({"qty_delivered":3.0,"sort_order":0,"is_section":false,"is_note":true})"));
    const auto back = SalesReturnItem::fromJson({{"id", 4}, {"quantity_returned", "2"}, {"condition", "damaged"}, {"sort_order", 3}});
    // The returned line has no section or note flags to write, unlike the other lines in this
    // test, but it does write its sort order.
    QCOMPARE(QString::fromStdString(back->toJson().dump()), QString(R"({"quantity_returned":2.0,"condition":"damaged","sort_order":3})"));
    const auto rfqLine = RfqItem::fromJson({{"product_name", "Cement"}, {"quantity", 40}, {"sort_order", "2"}});
    // A sort order sent as text is read as a whole number and written without a fraction, while
    // the quantity is written as a real.
    QCOMPARE(QString::fromStdString(rfqLine->toJson().dump()),
             QString(R"({"product_name":"Cement","quantity":40.0,"sort_order":2,"is_section":false,"is_note":false})"));
}

void TestProcurementRecords::statusLogAuthor() {
    struct Row {
        Json creator;
        QString name;
    };
    // The author is the creator's name in text form. "System" stands in when there is no creator,
    // when the name is missing or null, and when the creator is a bare text and not an object.
    for (const Row& r : {Row{{{"name", "Amina"}}, "Amina"}, Row{nullptr, "System"}, Row{{{"id", 3}}, "System"},
                         Row{{{"name", nullptr}}, "System"}, Row{{{"name", 42}}, "42"}, Row{"Amina", "System"}}) {
        const auto log = DocumentStatusLog::fromJson(
            {{"id", 1}, {"event_type", "status_changed"}, {"from_status", "draft"}, {"to_status", "pending_approval"},
             {"creator", r.creator}, {"created_at", "2026-03-31T08:00:00Z"}});
        QVERIFY(log);
        QCOMPARE(log->createdByName(), r.name);
        QCOMPARE(log->toStatus, std::optional<QString>("pending_approval"));
    }
    // A history entry is as strict about its text keys as the documents are.
    QVERIFY(!DocumentStatusLog::fromJson({{"from_status", 3}}));
}

void TestProcurementRecords::statusTests() {
    const auto draft = ProcurementQuotation::fromJson({{"status", "draft"}});
    QVERIFY(draft->isDraft() && draft->canBeEdited() && !draft->isSent());
    QCOMPARE(draft->displayStatus(), QString("Draft"));
    // The tests on the status compare exact text, so "Draft" is not the draft status and the order
    // can't be edited. Its label still reads "Draft", since an unknown status is shown from its
    // own letters.
    const auto capital = ProcurementSalesOrder::fromJson({{"status", "Draft"}});
    QVERIFY(!capital->isDraft() && !capital->canBeEdited());
    QCOMPARE(capital->displayStatus(), QString("Draft"));
    const auto none = ProcurementInvoice::fromJson(Json::object());
    // With no status at all, each test answers false and the label is empty, so no status is
    // assumed for such an invoice.
    QVERIFY(!none->isDraft() && !none->isPendingApproval() && !none->isRejected() && !none->isSent() && !none->isPaid());
    QCOMPARE(none->displayStatus(), QString());
    QVERIFY(ProcurementRfq::fromJson({{"status", "responded"}})->isResponded());
    QVERIFY(ProcurementPurchaseOrder::fromJson({{"status", "completed"}})->isCompleted());
    QVERIFY(GoodsReceivedNote::fromJson({{"status", "approved"}})->isApproved());
    QVERIFY(ProcurementQuotation::fromJson({{"status", "accepted"}})->isAccepted());
    // A rejected document may be edited again, just like a draft.
    QVERIFY(ProcurementRfq::fromJson({{"status", "rejected"}})->canBeEdited());
}

void TestProcurementRecords::overdueAndPayments_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("overdue");
    // The clock: 16 December 2026, 10:00 local time.
    QTest::newRow("due yesterday") << QByteArray(R"({"status": "sent", "due_date": "2026-12-15"})") << true;
    // The due date is held as the start of the day, which is already ten hours past on this clock.
    // The invoice counts as overdue only once that whole day is over.
    QTest::newRow("due today, until the day ends") << QByteArray(R"({"status": "sent", "due_date": "2026-12-16"})") << false;
    QTest::newRow("due tomorrow") << QByteArray(R"({"status": "sent", "due_date": "2026-12-17"})") << false;
    // The date is the same as in the overdue row, so the status alone makes the difference here
    // and in the cancelled row.
    QTest::newRow("paid") << QByteArray(R"({"status": "paid", "due_date": "2026-12-15"})") << false;
    QTest::newRow("cancelled") << QByteArray(R"({"status": "cancelled", "due_date": "2026-12-15"})") << false;
    QTest::newRow("no due date") << QByteArray(R"({"status": "sent"})") << false;
    QTest::newRow("unreadable due date") << QByteArray(R"({"status": "sent", "due_date": "soon"})") << false;
}

void TestProcurementRecords::overdueAndPayments() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, overdue);
    // The clock is passed in, so the result does not depend on the day on which the test runs.
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
    const auto invoice = ProcurementInvoice::fromJson(Json::parse(answer.toStdString()));
    QVERIFY(invoice);
    QCOMPARE(invoice->isOverdue(now), overdue);

    // This part doesn't use the row's data. The three payments hold paid_amount alone, both
    // amounts, and neither.
    const auto paid = ProcurementInvoice::fromJson(
        {{"payments", {{{"paid_amount", 500}}, {{"amount", "250.5"}, {"paid_amount", 500}}, {{"notes", 3}}}}});
    QCOMPARE(paid->payments->size(), 3);
    QCOMPARE(ProcurementInvoice::paymentAmount(paid->payments->at(0)), 500.0);
    // amount wins over paid_amount when both are there, and it may come as text.
    QCOMPARE(ProcurementInvoice::paymentAmount(paid->payments->at(1)), 250.5);
    // A payment without an amount counts as 0 instead of failing.
    QCOMPARE(ProcurementInvoice::paymentAmount(paid->payments->at(2)), 0.0);
    // An object where a list is expected is passed over, as with the other lists, and the invoice
    // is still read.
    const auto objectPayments = ProcurementInvoice::fromJson({{"payments", {{"amount", 5}}}});
    QVERIFY(objectPayments && !objectPayments->payments);
}

// --------------------------------------------------------------------- calls

void TestProcurementRecords::callsTable_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    // The suffix follows the kind's resource path, so the submit row of a quotation expects
    // "quotations/31/submit". An empty body text means that no body is sent at all, which differs
    // from "null", a body holding the JSON null.
    struct Call {
        Op op;
        const char *name, *method, *suffix, *body;
    };
    const Call calls[] = {
        {Op::create, "create", "POST", "", R"({"business_id":7})"},
        {Op::update, "update", "PUT", "/31", R"({"notes":"Rush"})"},
        {Op::getById, "getById", "GET", "/31", ""},
        {Op::submit, "submit", "POST", "/31/submit", "null"},
        {Op::approve, "approve", "POST", "/31/approve", "null"},
        {Op::reject, "reject", "POST", "/31/reject", R"({"reason":"Too dear"})"},
        {Op::duplicate, "duplicate", "POST", "/31/duplicate", "null"},
        {Op::advanceStatus, "advanceStatus", "POST", "/31/status", R"({"status":"delivered"})"},
    };
    for (Kind k : procurement_doc_type::kAll) {
        for (const Call& c : calls) {
            // Rows exist only for what a kind offers, so a change in offers changes the number of
            // rows without failing one. The counts in recordOperations catch that for status steps
            // and payments.
            if (!DocumentCalls::offers(k, c.op)) continue;
            // The purchase order's one step is always "completed".
            const char* body = c.op == Op::advanceStatus && k == Kind::purchaseOrder ? R"({"status":"completed"})" : c.body;
            QTest::addRow("%s %s", qPrintable(procurement_doc_type::code(k)), c.name)
                << int(k) << int(c.op) << c.method << procurement_doc_type::resource(k) + c.suffix << QByteArray(body);
        }
    }
}

void TestProcurementRecords::callsTable() {
    QFETCH(int, kind);
    QFETCH(int, op);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    // The answer is awaited but not looked at. The wait is needed because the request is recorded
    // while the event loop runs.
    awaitAnswer([&](DocumentCalls::Done done) { startCall(Kind(kind), Op(op), std::move(done)); });
    QCOMPARE(f->backend.requests().size(), 1);
    const RecordedRequest& r = f->backend.requests().first();
    QCOMPARE(r.method, method);
    QCOMPARE(r.apiPath, path);
    // Bodies are compared as parsed JSON, so spacing has no influence. An empty expectation asks
    // for no bytes at all.
    if (body.isEmpty()) QVERIFY(r.body.isEmpty());
    else QCOMPARE(r.json, Json::parse(body.toStdString()));
    QCOMPARE(r.header("authorization").startsWith("Bearer"), true);
}

void TestProcurementRecords::recordOperations() {
    // The only kinds with a step of their own, and the one with payments.
    int advancing = 0, paying = 0;
    for (Kind k : procurement_doc_type::kAll) {
        // offers gives a bool, which adds 1 for each kind that has the operation.
        advancing += DocumentCalls::offers(k, Op::advanceStatus);
        paying += DocumentCalls::offers(k, Op::recordPayment);
    }
    QCOMPARE(advancing, 6);
    QCOMPARE(paying, 1);

    struct Row {
        std::function<void(DocumentCalls::Done)> call;
        QString path;
        Json body;
    };
    // The first two rows show the request's own form of duplicate: without a supplier the body is
    // null, and with one it holds that supplier's id. The purchase order's advanceStatus takes no
    // status, while the sales order's takes the one to move to.
    const Row rows[] = {
        {[](auto d) { ProcurementRfq::duplicate(8, std::nullopt, std::move(d)); }, "rfqs/8/duplicate", nullptr},
        {[](auto d) { ProcurementRfq::duplicate(8, 15, std::move(d)); }, "rfqs/8/duplicate", {{"supplier_id", 15}}},
        {[](auto d) { ProcurementPurchaseOrder::advanceStatus(8, std::move(d)); }, "purchase-orders/8/status",
         {{"status", "completed"}}},
        {[](auto d) { ProcurementSalesOrder::advanceStatus(8, "processing", std::move(d)); }, "sales-orders/8/status",
         {{"status", "processing"}}},
        {[](auto d) { ProcurementCreditNote::reject(8, "Wrong invoice", std::move(d)); }, "credit-notes/8/reject",
         {{"reason", "Wrong invoice"}}},
        {[](auto d) { ProcurementInvoice::recordPayment(8, 250, std::nullopt, std::nullopt, "pay-1", std::move(d)); },
         "invoices/8/record-payment", {{"amount", 250.0}}},
        {[](auto d) { ProcurementInvoice::recordPayment(8, 99.5, "Cash at desk", "R-7", "pay-2", std::move(d)); },
         "invoices/8/record-payment", {{"amount", 99.5}, {"notes", "Cash at desk"}, {"payment_reference", "R-7"}}},
        {[](auto d) {
             static QObject keyOwner;
             // The key and its owner are static because the lambda ends before the answer comes.
             static app::ActionKey key;
             GoodsReceivedNote::create(Json{{"purchase_order_id", 9}}, key, std::move(d), &keyOwner);
         }, "goods-received-notes",
         {{"purchase_order_id", 9}}},
    };
    for (const Row& row : rows) {
        // init ran once for the whole test, so the requests are cleared for each row to keep the
        // count at one.
        f->backend.clearRequests();
        awaitAnswer(row.call);
        QCOMPARE(f->backend.requests().size(), 1);
        const RecordedRequest& r = f->backend.requests().first();
        QCOMPARE(r.apiPath, row.path);
        QCOMPARE(r.json, row.body);
        // A recorded payment's body dumps its amount as a real, and carries the caller's key.
        if (row.path.endsWith("record-payment")) {
            // JSON equality treats 250 and 250.0 as the same number, so the comparison above can't
            // tell them apart. The raw text can: 250.0 is dumped as "250.0".
            QVERIFY(r.body.contains(row.body["amount"].dump().c_str()));
            QVERIFY(r.header("Idempotency-Key").startsWith("pay-"));
        }
    }
    // The same key for a resend: the fake answers it from memory, nothing new is recorded.
    f->backend.on("POST", "invoices/9/record-payment", CannedResponse::json({{"id", 70}}, 201));
    for (int i = 0; i < 2; ++i)
        QVERIFY(awaitAnswer([](auto d) {
            ProcurementInvoice::recordPayment(9, 250, std::nullopt, std::nullopt, "pay-9", std::move(d));
        }).created());
    // Both calls reported success, yet one record was made. That is what a repeated payment with
    // the same key has to come to.
    QCOMPARE(f->backend.recordsMade("invoices/9/record-payment"), 1);
}

void TestProcurementRecords::outcomes() {
    // success is what created() must say and text what failureText must give. The text is checked
    // for successful answers too, where it falls back to "Error" because the body holds no
    // message.
    struct Row {
        int status;
        QByteArray body;
        bool success;
        QString text;
    };
    // A 2xx status is not enough for success: a body with "success" false turns 200 and 201 into
    // failures, and its message, if there is one, becomes the text.
    const Row rows[] = {
        {200, R"({"id": 4})", true, "Error"},
        {201, R"({"id": 4})", true, "Error"},
        {200, R"({"success": false, "message": "Only a manager approves"})", false, "Only a manager approves"},
        {201, R"({"success": false})", false, "Error"},
        // An empty 2xx is no failure.
        {204, "", true, "Error"},
        {422, R"({"message": "The reason is required"})", false, "The reason is required"},
        {500, "", false, "Error"},
    };
    for (const Row& row : rows) {
        // The same route gets a new answer on each pass, so the rows rely on the latest one taking
        // the place of the one before.
        f->backend.on("POST", "quotations/5/submit", CannedResponse::raw(row.body, row.status, "application/json"));
        const ApiResponse r = awaitAnswer([](auto d) { ProcurementQuotation::submit(5, std::move(d)); });
        QCOMPARE(r.statusCode(), row.status);
        QCOMPARE(r.created(), row.success);
        QCOMPARE(DocumentCalls::failureText(r), row.text);
    }
}

void TestProcurementRecords::getByIdReadsTheBodyItself() {
    struct Row {
        int status;
        QByteArray body;
        bool found;
        std::optional<int64_t> id;
    };
    // The body itself is the record. An answer wrapped in "data" is still an object, so it reads
    // as an order with no known fields and no id, and it counts as found. A list fails, a status
    // that is a number fails, and so does 201, though its body would be readable.
    const Row rows[] = {
        {200, R"({"id": 31, "reference_number": "SMPL-SO-2026-0004", "status": "confirmed"})", true, 31},
        {200, R"({"data": {"id": 31}})", true, std::nullopt},
        {200, R"([{"id": 31}])", false, std::nullopt},
        {200, R"({"id": 31, "status": 5})", false, std::nullopt},
        {201, R"({"id": 31})", false, std::nullopt},
        {404, R"({"message": "Not found"})", false, std::nullopt},
        {500, "", false, std::nullopt},
    };
    for (const Row& row : rows) {
        f->backend.on("GET", "sales-orders/31", CannedResponse::raw(row.body, row.status, "application/json"));
        // The record type is named because the lambda's parameter is generic. An empty optional
        // means both that the call brought no order and that no answer came.
        const auto order = awaitValue<std::optional<ProcurementSalesOrder>>(
            [](auto d) { ProcurementSalesOrder::getById(31, std::move(d)); }, std::nullopt);
        QCOMPARE(order.has_value(), row.found);
        if (order) QCOMPARE(order->id, row.id);
    }
}

void TestProcurementRecords::customerAndLibraryCalls() {
    const Json customer = {{"id", "7"}, {"name", "Kato Traders"}, {"type", "business"}, {"business_id", 3}};
    // Three routes give the same customer: wrapped in "data", bare, and bare with status 201.
    f->backend.on("GET", "procurement-customers/7", CannedResponse::json({{"data", customer}}));
    f->backend.on("GET", "procurement-customers/8", CannedResponse::json(customer));
    f->backend.on("GET", "procurement-customers/9", CannedResponse::json(customer, 201));
    auto customerOf = [](int64_t id) {
        return awaitValue<std::optional<ProcurementCustomer>>(
            [id](auto d) { ProcurementCustomer::getById(id, std::move(d)); }, std::nullopt);
    };
    const auto wrapped = customerOf(7), bare = customerOf(8);
    QVERIFY(wrapped && bare);
    // Unlike the documents, a customer is read from either form, and both must write the same
    // body.
    QCOMPARE(wrapped->toJson(), bare->toJson());
    QCOMPARE(wrapped->id, std::optional<int64_t>(7));
    // Reading a customer asks for status 200, just as reading a document does; a readable body
    // with 201 gives none.
    QVERIFY(!customerOf(9));

    // The three reads above were recorded too. Without clearing them, the positions 0 and 1 below
    // would point at those.
    f->backend.clearRequests();
    QObject keyOwner;
    app::ActionKey key;
    // The key and its owner can be locals here, since awaitAnswer waits for the answer before they
    // go out of scope.
    awaitAnswer([&](auto d) { ProcurementCustomer::create(customer, key, std::move(d), &keyOwner); });
    awaitAnswer([&](auto d) { ProcurementCustomer::update(7, Json{{"name", "Kato"}}, std::move(d)); });
    QCOMPARE(f->backend.requests().at(0).method + " " + f->backend.requests().at(0).apiPath, QString("POST procurement-customers"));
    QCOMPARE(f->backend.requests().at(1).method + " " + f->backend.requests().at(1).apiPath, QString("PUT procurement-customers/7"));

    f->backend.on("DELETE", "library-items/4", CannedResponse::raw("", 204));
    f->backend.on("DELETE", "library-items/5", CannedResponse::json({{"message", "Not found"}}, 404));
    f->backend.on("DELETE", "library-items/6", CannedResponse::json({{"deleted", true}}));
    auto removed = [](int64_t id) {
        // The inner callback keeps its own copy of d, as the lambda's parameter is gone by the
        // time the answer comes.
        return awaitValue<bool>([id](auto d) { ProcurementLibraryItem::remove(id, [d](const ApiResponse& r) { d(r.deleted()); }); }, false);
    };
    // A deletion succeeds with an empty 204 and with a 200 that has a body; the 404 counts as not
    // deleted.
    QVERIFY(removed(4));
    QVERIFY(!removed(5));
    QVERIFY(removed(6));
    // The name stands outside "data" and not within it, so reading "Scan" shows that a library
    // file is taken from the body itself and is not unwrapped as a customer is.
    f->backend.on("GET", "library-items/4", CannedResponse::json({{"data", {{"id", 4}}}, {"id", 4}, {"name", "Scan"}}));
    const auto item = awaitValue<std::optional<ProcurementLibraryItem>>(
        [](auto d) { ProcurementLibraryItem::getById(4, std::move(d)); }, std::nullopt);
    QVERIFY(item);
    QCOMPARE(item->name, std::optional<QString>("Scan"));
}

void TestProcurementRecords::procurementPathsReachTheCloud_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    // Each kind is tried with a path below a record, the list path and the path of a single
    // record.
    for (Kind k : procurement_doc_type::kAll) {
        const QString res = procurement_doc_type::resource(k);
        QTest::addRow("%s", qPrintable(res)) << "POST" << res + "/12/submit";
        QTest::addRow("%s list", qPrintable(res)) << "POST" << res + "/list";
        QTest::addRow("%s one", qPrintable(res)) << "GET" << res + "/12";
    }
    QTest::newRow("market categories list") << "POST" << "market-categories/list";
    QTest::newRow("market categories all") << "POST" << "market-categories/all";
    QTest::newRow("market category edit") << "PUT" << "market-categories/3";
    QTest::newRow("market category delete") << "DELETE" << "market-categories/3";
    QTest::newRow("customer") << "GET" << "procurement-customers/7";
    QTest::newRow("library file") << "DELETE" << "library-items/14";
}

// Neither a till's own local API nor a serving till serves these paths, so a
// serving till sends them to the cloud.
void TestProcurementRecords::procurementPathsReachTheCloud() {
    QFETCH(QString, method);
    QFETCH(QString, path);
    // These two checks ask the routing rules directly; the rest of the test shows that a real
    // request follows them.
    QVERIFY(!LanApiInterceptor::servedLocally(method, path));
    QVERIFY(!LanApiInterceptor::servedByServer(method, path));
    testsupport::serveLocally(1, true);
    // Makes sure that the serving mode is really on. Otherwise the request would reach the fake
    // back end anyway and prove nothing.
    QCOMPARE(LanApiInterceptor::instance().mode(), LanApiMode::lanServer);
    f->backend.clearRequests();
    const ApiResponse r = awaitAnswer([&](DocumentCalls::Done d) {
        ApiService api;
        // The method comes from the row as text and picks the matching call. The bodies are
        // fillers, since the path and the arrival are what is checked.
        if (method == "GET") api.get(path, std::move(d));
        else if (method == "PUT") api.put(path, Json{{"name", "x"}}, std::move(d));
        else if (method == "DELETE") api.del(path, std::move(d));
        else api.post(path, Json{{"business_id", 1}}, std::move(d));
    });
    // The 200 comes from the fallback answer, and the count below shows that the request reached
    // the fake cloud once and was not answered on the till.
    QCOMPARE(r.statusCode(), 200);
    QCOMPARE(f->backend.requestsTo(path).size(), 1);
    // Ends the serving mode so that the next row and the later tests start without it.
    testsupport::serveLocally(1, false);
}

// A paired client till with its serving till reachable still sends every
// procurement call to the cloud.
void TestProcurementRecords::aClientTillSendsProcurementToTheCloud() {
    // Has to outlive the four calls below, as it stands for the pairing they run under.
    testsupport::PairedClientTill till(f->db(), 1, QStringLiteral("till-4"));
    QVERIFY(till.connect());

    // Cleared after the pairing, so that the counts below hold nothing from before the calls.
    f->backend.clearRequests();
    // The four calls cover a document action, a status step, an edit and a list, with two of them
    // from the market categories, which have a client of their own.
    awaitAnswer([](auto d) { ProcurementPurchaseOrder::submit(12, std::move(d)); });
    awaitAnswer([](auto d) { ProcurementSalesOrder::advanceStatus(12, "processing", std::move(d)); });
    awaitAnswer([](auto d) { MarketCategory::update(3, Json{{"name", "Food"}}, std::move(d)); });
    awaitAnswer([](auto d) { MarketCategory::all(1, std::move(d)); });
    QCOMPARE(f->backend.requestsTo("purchase-orders/12/submit").size(), 1);
    QCOMPARE(f->backend.requestsTo("sales-orders/12/status").size(), 1);
    QCOMPARE(f->backend.requestsTo("market-categories/3").size(), 1);
    QCOMPARE(f->backend.requestsTo("market-categories/all").size(), 1);
}

// ------------------------------------------------- customers, files, categories

void TestProcurementRecords::customers() {
    struct Row {
        Json type;
        QString shown;
        bool person, business;
    };
    // Types are compared by exact text. "Business" looks the same as the label but is not the
    // known type, so isBusiness is false, and "supplier" is shown as it came. A missing type reads
    // "Unknown".
    for (const Row& r : {Row{"business", "Business", false, true}, Row{"person", "Person", true, false},
                         Row{"supplier", "supplier", false, false}, Row{nullptr, "Unknown", false, false},
                         Row{"Business", "Business", false, false}}) {
        const auto c = ProcurementCustomer::fromJson({{"id", 7}, {"type", r.type}});
        QCOMPARE(c->displayType(), r.shown);
        QCOMPARE(c->isPerson(), r.person);
        QCOMPARE(c->isBusiness(), r.business);
    }
    const auto c = ProcurementCustomer::fromJson({{"contact_person", "Amina"}, {"id", 7}, {"name", "Kato"}, {"business_id", "3"},
                                                  {"email_2", nullptr}, {"created_by", 4}, {"created_at", "2026-01-01"}});
    // The input begins with contact_person, yet the output starts with the id: the order is the
    // record's own and not the answer's. The null address, the creator and the creation date are
    // not written.
    QCOMPARE(keysOf(c->toJson()), words("id business_id name contact_person"));
    // A phone number is a text key, so a number there fails the customer, even though ids may come
    // as either.
    QVERIFY(!ProcurementCustomer::fromJson({{"phone_number", 256700000000}}));
}

void TestProcurementRecords::libraryItems() {
    struct Size {
        Json bytes;
        QString shown;
    };
    // Sizes step by 1024. Below that the bytes are shown whole; above it there is one decimal, so
    // 1536 / 1024 gives "1.5KB" and 1024 * 1024 gives "1.0MB". No size gives an empty text, and a
    // size sent as text is read as a number.
    for (const Size& s : {Size{512, "512B"}, Size{1023, "1023B"}, Size{1024, "1.0KB"}, Size{1536, "1.5KB"},
                          Size{1048576, "1.0MB"}, Size{2097152, "2.0MB"}, Size{nullptr, ""}, Size{"2048", "2.0KB"}}) {
        QCOMPARE(ProcurementLibraryItem::fromJson({{"file_size", s.bytes}})->fileSizeDisplay(), s.shown);
    }
    struct Type {
        Json type;
        bool pdf, image, document;
    };
    // The file type is compared without regard to case. A type outside the three groups, such as
    // "xlsx", answers false to all of them, and so does a missing one.
    for (const Type& t : {Type{"PNG", false, true, false}, Type{"pdf", true, false, false}, Type{"Docx", false, false, true},
                          Type{"xlsx", false, false, false}, Type{nullptr, false, false, false}}) {
        const auto item = ProcurementLibraryItem::fromJson({{"file_type", t.type}});
        QCOMPARE(item->isPdf(), t.pdf);
        QCOMPARE(item->isImage(), t.image);
        QCOMPARE(item->isDocument(), t.document);
    }
    const auto linked = ProcurementLibraryItem::fromJson(
        {{"id", 4}, {"invoice_id", 9}, {"purchase_order_id", "3"}, {"grn_id", 1}, {"purchase_order", {{"id", 3}}},
         {"grn", {{"id", 1}}}, {"created_at", "2026-01-01T10:00:00Z"}, {"name", "Scan"}});
    // The file carries three links and the answer names the invoice first, yet the purchase order
    // is chosen. The choice follows a fixed order of kinds, not the order of the keys.
    QCOMPARE(linked->linkedDocument(), std::make_optional(std::make_pair(QString("purchase_order_id"), int64_t(3))));
    // The links are written back in the record's own order. The nested documents and the creation
    // date are not.
    QCOMPARE(keysOf(linked->toJson()), words("id name purchase_order_id invoice_id grn_id"));
    // The sales return comes before the goods received note in the fixed order, so it wins here.
    QCOMPARE(ProcurementLibraryItem::fromJson({{"sales_return_id", 2}, {"grn_id", 1}})->linkedDocument()->first,
             QString("sales_return_id"));
    QVERIFY(!ProcurementLibraryItem::fromJson({{"id", 1}})->linkedDocument());
}

void TestProcurementRecords::marketCategoryColours_data() {
    // Lists and form are checked apart because they fall back to different colours, grey in lists
    // and blue in the form. The swatch is an index into kSwatches, with -1 when the colour matches
    // none.
    QTest::addColumn<QString>("stored");  // "-" for no colour
    QTest::addColumn<uint>("inLists");
    QTest::addColumn<uint>("inForm");
    QTest::addColumn<int>("swatch");
    QTest::newRow("green") << "#4CAF50" << 0xFF4CAF50u << 0xFF4CAF50u << 7;
    QTest::newRow("teal") << "#009688" << 0xFF009688u << 0xFF009688u << 6;
    QTest::newRow("three digits") << "#F00" << 0xFFFF0000u << 0xFFFF0000u << -1;
    QTest::newRow("eight digits keep their alpha") << "#80FF0000" << 0x80FF0000u << 0x80FF0000u << -1;
    // An unreadable colour shows the form's blue but selects no swatch, whereas a category without
    // a colour selects swatch 5. The form thus keeps "nothing stored" apart from "something stored
    // that it cannot show".
    QTest::newRow("five digits") << "#12345" << 0xFF9E9E9Eu << 0xFF2196F3u << -1;
    QTest::newRow("a colour name") << "teal" << 0xFF9E9E9Eu << 0xFF2196F3u << -1;
    QTest::newRow("no colour") << "-" << 0xFF9E9E9Eu << 0xFF2196F3u << 5;
}

void TestProcurementRecords::marketCategoryColours() {
    QFETCH(QString, stored);
    QFETCH(uint, inLists);
    QFETCH(uint, inForm);
    QFETCH(int, swatch);
    Json answer = {{"id", 3}, {"business_id", 1}, {"name", "Medical"}};
    // For "-" the key is left out entirely, so the category has no colour instead of an empty one.
    if (stored != "-") answer["color"] = stored.toStdString();
    const auto category = MarketCategory::fromJson(answer);
    QVERIFY(category);
    QCOMPARE(MarketCategory::colorOf(category->color).rgba(), inLists);
    const MarketCategoryDraft draft(*category);
    QCOMPARE(draft.currentColor(), inForm);
    QCOMPARE(draft.selectedSwatch(), swatch);
    // Saved without a tap, the stored text goes back as it came.
    const Json body = draft.body(1);
    // Even a text the form can't show, such as "teal" or "#12345", is sent back unchanged, so
    // saving another field does not alter the colour. Only a category without a colour gets the
    // default.
    QCOMPARE(body["color"], stored == "-" ? Json("#2196F3") : Json(stored.toStdString()));
    MarketCategoryDraft tapped(*category);
    // A tap replaces the stored text, whatever it was, with the swatch's own colour, and that
    // swatch becomes the selected one.
    tapped.pickColor(MarketCategory::kSwatches[6]);
    QCOMPARE(tapped.body(1)["color"], Json("#009688"));
    QCOMPARE(tapped.selectedSwatch(), 6);
}

void TestProcurementRecords::marketCategoryForm() {
    MarketCategoryDraft adding;
    // A new draft has an empty name, which is reported and can't be saved as it is.
    QCOMPARE(adding.nameError(), std::optional<QString>("Required"));
    adding.name = "  Textiles  ";
    adding.description = "   ";
    QVERIFY(!adding.nameError());
    // The name is trimmed. A description of blanks counts as empty and its key is left out, since
    // there is no older text to remove.
    QCOMPARE(adding.body(1), Json({{"business_id", 1}, {"name", "Textiles"}, {"color", "#2196F3"}}));
    adding.description = " Cloth and yarn ";
    adding.pickColor(MarketCategory::kSwatches[9]);
    QCOMPARE(adding.body(1), Json({{"business_id", 1}, {"name", "Textiles"}, {"description", "Cloth and yarn"}, {"color", "#795548"}}));

    const auto stored = MarketCategory::fromJson({{"id", 3}, {"name", "Food"}, {"description", "Fresh"}, {"color", "#F00"}});
    MarketCategoryDraft editing(*stored);
    QCOMPARE(editing.name, QString("Food"));
    QCOMPARE(editing.description, QString("Fresh"));
    editing.description.clear();
    // Clearing a description that was stored sends an explicit null, so the server is told to
    // remove it. Leaving the key out would not say that the text was taken away.
    QCOMPARE(editing.body(1), Json({{"business_id", 1}, {"name", "Food"}, {"description", nullptr}, {"color", "#F00"}}));
    // A category that had no description sends none when it stays blank.
    MarketCategoryDraft plain(*MarketCategory::fromJson({{"id", 4}, {"name", "Office"}, {"color", "#2196F3"}}));
    QVERIFY(!plain.body(1).contains("description"));
    // The answer held no business id, so none is written; empty fields are left out here as well.
    QCOMPARE(keysOf(stored->toJson()), words("id name description color"));
    QVERIFY(!MarketCategory::fromJson({{"name", 5}}));
}

void TestProcurementRecords::marketCategoryCalls() {
    f->backend.on("DELETE", "market-categories/3", CannedResponse::raw("", 204));
    f->backend.on("DELETE", "market-categories/4", CannedResponse::json({{"message", "In use"}}, 409));
    auto removed = [](int64_t id) {
        return awaitValue<bool>([id](auto d) { MarketCategory::remove(id, [d](const ApiResponse& r) { d(r.deleted()); }); }, false);
    };
    QVERIFY(removed(3));
    // A category that is still in use answers 409, which counts as not deleted.
    QVERIFY(!removed(4));

    f->backend.on("POST", "market-categories", CannedResponse::json({{"id", 9}}, 201));
    f->backend.clearRequests();
    // The lambda runs at once, so the name can be set while the draft itself stays const. Both
    // calls below then send the same body.
    const MarketCategoryDraft draft = [] {
        MarketCategoryDraft d;
        d.name = "Textiles";
        return d;
    }();
    QObject form;
    app::ActionKey key;
    QVERIFY(MarketCategory::saved(awaitAnswer([&](auto d) { MarketCategory::create(draft.body(1), key, std::move(d), &form); })));
    // The creation sends a key of its own making, though the test gave it nothing but an unused
    // ActionKey.
    QVERIFY(!f->backend.requests().first().header("Idempotency-Key").isEmpty());
    QCOMPARE(f->backend.requests().size(), 1);
    QCOMPARE(f->backend.requests().first().json, draft.body(1));
    // No answer is set for this PUT, so it gets the fallback. A plain success counts as saved,
    // just as the 201 of the creation does.
    QVERIFY(MarketCategory::saved(awaitAnswer([&](auto d) { MarketCategory::update(9, draft.body(1), std::move(d)); })));
    QCOMPARE(f->backend.requests().last().method, QString("PUT"));
    QCOMPARE(f->backend.requests().last().apiPath, QString("market-categories/9"));

    struct Row {
        int status;
        QByteArray body;
        int count;  // -1: an error
        QString error;
    };
    // The list may be bare or under "data", and an object with no list counts as an empty one. One
    // entry that can't be read fails the entire list. A failed status gives the server's message,
    // or "Failed to load" when there is none.
    const Row rows[] = {
        {200, "[]", 0, ""},
        {200, R"({"data": []})", 0, ""},
        {200, R"({"success": true})", 0, ""},
        {200, R"({"data": [{"id": 1, "name": "Construction", "color": "#795548"}, {"id": 2, "name": "Medical"}]})", 2, ""},
        {200, R"([{"id": 1, "name": 7}])", -1, "Failed to create MarketCategory from JSON"},
        {500, R"({"message": "Server error"})", -1, "Server error"},
        {404, "", -1, "Failed to load"},
    };
    for (const Row& row : rows) {
        f->backend.on("POST", "market-categories/all", CannedResponse::raw(row.body, row.status, "application/json"));
        const ApiResponse r = awaitAnswer([](auto d) { MarketCategory::all(1, std::move(d)); });
        QString error;
        const auto list = MarketCategory::readAll(r, &error);
        // -1 marks an error, so an empty list and a failed load stay distinct: the first gives 0
        // with no error.
        QCOMPARE(list ? int(list->size()) : -1, row.count);
        // Just the beginning is compared, which leaves room for the reader to add the cause after
        // it.
        if (row.count < 0) QVERIFY2(error.startsWith(row.error), qPrintable(error));
    }
    // The business passed to all() travels in the body, not in the path.
    QCOMPARE(f->backend.requests().last().json, Json({{"business_id", 1}}));
}

TAVU_TEST_GUILESS_MAIN(TestProcurementRecords)

}  // namespace test_procurement_records

#include "test_procurement_records.moc"
