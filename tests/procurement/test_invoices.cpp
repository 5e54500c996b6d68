// Delivery notes and invoices over the fake back end: the forms' bodies for
// new and edited documents (stored values kept, cleared links as null, an
// unchanged edit sending nothing), the sales-order sheet, the local-network
// diversion of the form's requests, the delivery note's lines and step,
// the invoice's overdue badge, payments and the payment dialog's one key.
#include "offline/offline_test_util.h"
#include "support/event_wait.h"
#include "support/zone_scope.h"
#include "business/entity_management.h"
#include "lan/lan_tills.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "business/business.h"
#include "business_price/business_price.h"
#include "widgets/listing_context.h"
#include "procurement/dashboard/procurement_dashboard.h"
#include "procurement/delivery_notes/delivery_note_detail_view.h"
#include "procurement/delivery_notes/delivery_note_form_view.h"
#include "procurement/invoices/invoices_list_view.h"
#include "procurement/invoices/procurement_invoice_detail_view.h"
#include "procurement/invoices/procurement_invoice_form_view.h"
#include "procurement/invoices/record_invoice_payment_dialog.h"
#include "procurement/invoices/stored_form_body.h"
#include "procurement/models/procurement_status.h"
#include "procurement/widgets/document_status_badge.h"
#include "procurement/ui/procurement_pages.h"
#include "procurement/widgets/document_action_buttons.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "procurement/widgets/procurement_document_card.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/amount_table.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QUuid>

namespace test_invoices {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;

// The clock the forms and the fixed-time invoice details are given in place of the real date.
// Expected texts spell the same day out ("2026-12-16") and the rows of overdue_data lie one day
// either side of it, so moving this date means moving those too.
const QDate kToday(2026, 12, 16);

// A running app window for one test, signed in as a member of a procurement business; the role
// decides which actions the pages offer. Business and member are set before show(), so pages
// opened later find them. Tests declare it after their Fixture, so it is destroyed first and its
// pages never outlive the fake back end they talk to.
struct Screen {
    app::MyApp root;
    testsupport::ToastRecorder toasts;
    explicit Screen(const QString& role = QStringLiteral("manager")) {
        root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("procurement"), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(role, {}), false);
        root.resize(900, 1100);
        root.show();
    }
    // Pushes the page on the app's own page stack, as navigation does, and runs pending events
    // once so that its first requests can leave. The caller gets its own pointer back with the
    // concrete type kept; the page may be deleted once it has been left, so after that only the
    // address may be compared. The completion receives what the page returns when it closes.
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root.pageStack()->top(); }
    // Several event rounds and a short wait let layouts and late repaints finish before the window
    // is grabbed. QVERIFY returns from this helper alone: a picture that cannot be saved fails the
    // test, but the caller runs on.
    void shoot(const QString& name) {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        QTest::qWait(50);
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// The paged answer a list endpoint gives. The total counts the rows handed in, not all that exist,
// so a handler that cuts its rows to a page says through the last page number that there are more.
Json page(const Json& rows, int current = 1, int last = 1) {
    return {{"data", rows}, {"meta", {{"current_page", current}, {"last_page", last}, {"total", rows.size()}}}};
}

// A stored delivery note: a section, a line partly delivered from a lot, a
// note; no address, an issue date stored as a stamp.
Json storedNote() {
    // Quantities are texts here ("10.00", "9.50"), so the tests can see where a number is read
    // from text and where the stored text is shown as it is. The line ids and the batch id are
    // present so that deliveryNoteEdit can check that they stay out of the body.
    return Json::parse(R"({"id":4,"business_id":7,"reference_number":"SMPL-DN-2026-0004","status":"draft",
        "customer_id":21,"customer":{"id":21,"name":"Acacia Offices"},"issue_date":"2026-12-10T00:00:00.000000Z",
        "shipping_date":null,"delivery_address":null,"notes":"Back gate","customer_note":"Thank you",
        "items":[{"id":501,"description":"Pallet 1","is_section":true,"is_note":false,"sort_order":0},
                 {"id":502,"business_price_id":300,"product_name":"A4 paper ream","quantity":"10.00","unit":"pcs",
                  "qty_delivered":"9.50","lot_serial_number":"L-7","inventory_batch_id":40,"sort_order":1,
                  "is_section":false,"is_note":false},
                 {"id":503,"description":"Fragile","is_section":false,"is_note":true,"sort_order":2}]})");
}

// The status is a parameter because it decides the badge and the payment button. Payment method 99
// is none of those offerMethods offers, the two payments carry their amount under different keys
// ("amount" as text, "paid_amount" as a number), and the single line adds up: 2 x 750.25 = 1500.5.
Json storedInvoice(const char* status = "sent") {
    Json j = Json::parse(R"({"id":5,"business_id":7,"reference_number":"SMPL-INV-2026-0005","customer_id":21,
        "customer":{"id":21,"name":"Acacia Offices"},"sales_order_id":12,"market_category_id":3,"payment_method_id":99,
        "currency":"USD","exchange_rate_to_ugx":"3700.00","payment_terms":"Net 30","invoice_date":"2026-12-01",
        "due_date":"2026-12-31T00:00:00.000000Z","notes":"Internal","subtotal":1500.5,"tax_total":0,
        "grand_total":1500.5,"amount_paid":0,"balance_due":1500.5,
        "items":[{"id":701,"business_price_id":300,"product_name":"A4 paper ream","quantity":2,"unit":"reams",
                  "unit_price":750.25,"tax_rate":0,"line_total":1500.5,"sort_order":0,"is_section":false,"is_note":false}],
        "payments":[{"id":1,"amount":"250.00","notes":"n","payment_reference":"r","created_at":"2025-03-01T10:00:00Z"},
                    {"id":2,"paid_amount":100,"notes":null,"created_at":"2025-03-02T09:00:00Z"}]})");
    j["status"] = status;
    return j;
}

// A page key as the paged list sends it (a number or its text).
int numberAt(const Json& j, const char* key, int fallback) {
    // Gives the fallback for a body that is no object, an absent key, and a value that is neither
    // number nor text, such as null. Text goes through atoi, so "50" gives 50, while text without
    // a leading number gives 0 and not the fallback.
    if (!j.is_object() || !j.contains(key)) return fallback;
    const Json& v = j[key];
    if (v.is_number()) return v.get<int>();
    if (v.is_string()) return std::atoi(v.get<std::string>().c_str());
    return fallback;
}

// The requests of one method to one path.
QList<RecordedRequest> sent(const testsupport::FakeBackend& backend, const QString& method, const QString& path) {
    // Reading and saving a document share one path and differ only in method, so a plain count for
    // the path would mix the form's GET with its PUT. The result holds copies in the order the
    // back end lists them.
    QList<RecordedRequest> out;
    for (const auto& r : backend.requestsTo(path))
        if (r.method == method) out << r;
    return out;
}

// The JSON type keeps keys in the order they were written, so comparing this list checks three
// things at once: no key is absent, none is extra, and the form writes them in the expected order.
// The expected lists are therefore not alphabetical.
QStringList keysOf(const Json& body) {
    QStringList keys;
    for (const auto& [k, v] : body.items()) keys << QString::fromStdString(k);
    return keys;
}

// The payment methods the cloud offers.
void offerMethods(testsupport::FakeBackend& backend) {
    // Each Fixture brings a new back end, so every test whose invoice form should find cloud
    // methods calls this before opening the form, which asks for the list by itself.
    backend.on("POST", "payment_methods/list",
               CannedResponse::json({{"data", Json::array({Json{{"id", 1}, {"name", "Cash"}},
                                                           Json{{"id", 2}, {"name", "Bank transfer"}}})}}));
}

template <class View>
bool waitForm(View* v) {
    // Waits until an edit form has read its stored document and shows its fields; touching them
    // earlier would work on a form that is not filled yet. Returns false when the deadline passes,
    // so callers wrap it in QVERIFY. Forms for new documents are used without it.
    return testsupport::waitUntil([v] { return v->showing() == app::SalesFormFrame::Showing::form; }, testsupport::kStateDeadlineMs, testsupport::DeferredDeletes::run);
}

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Tests build their own Fixture and Screen, so little is carried over; what
// is shared by the whole process, such as queued dialog answers and the request time-out, has to
// be reset by hand.
class TestInvoices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. The pages must be registered before anything opens them by
    // name, as invoiceFromAProductPage does through the page factory.
    void initTestCase() { app::registerProcurementPages(); }
    // Runs before each test and each data row. Queued answers and the list of asked questions are
    // static, so an answer left unused by one row would otherwise reply to a question in the next,
    // and asked().first() could be an old question.
    void init() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // ------------------------------------------------------- delivery notes

    // An edit starts from the stored note: an unchanged save sends nothing;
    // plus and minus on the product keep the section a section and send
    // the delivered quantity and lot back as stored (never the batch or the
    // line ids); blanks in the empty address send no key; the emptied notes
    // go as null; the untouched issue date goes back as stored.
    void deliveryNoteEdit() {
        // Its times are shown in the shop's zone.
        testsupport::ZoneScope kampala("Africa/Kampala");
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // GET and PUT answer on the same path, so a count for the path alone includes the reads;
        // the checks on the save filter by method.
        f.backend.on("GET", "delivery-notes/4", CannedResponse::json(storedNote()));
        f.backend.on("PUT", "delivery-notes/4", CannedResponse::json({{"message", "Updated"}}));
        Screen s;
        auto form = s.open(new app::DeliveryNoteFormView(4, nullptr, [] { return kToday; }));
        QCOMPARE(form->titleText(), QString("Edit Delivery Note"));
        QVERIFY(waitForm(form));
        QCOMPARE(form->customerText(), QString("Acacia Offices"));
        QCOMPARE(form->issueDateButton()->text(), QString("2026-12-10"));
        QCOMPARE(form->shippingDateButton()->text(), QString("Select"));
        // A delivery note's editor offers products only. Sections and notes that are already
        // stored still live in the model and must survive the edit, which the second half of this
        // test checks.
        QVERIFY(!form->lines()->sectionButton()->isVisibleTo(form) && !form->lines()->noteButton()->isVisibleTo(form));
        QCOMPARE(form->lines()->productButton()->text(), QString("Add Product"));
        QCOMPARE(form->saveButton()->label(), QString("Update"));
        // Saving without a change still closes the form, as if saved. The request count that
        // follows proves it did so without a PUT: the one request is the read that filled the
        // form.
        form->save();
        QTRY_VERIFY(s.top() != form);
        QCOMPARE(f.backend.requestsTo("delivery-notes/4").size(), 1);  // the read only

        form = s.open(new app::DeliveryNoteFormView(4, nullptr, [] { return kToday; }));
        QVERIFY(waitForm(form));
        app::LineItemsModel* m = form->lines()->model();
        QVERIFY(m->kindOf(0) == app::LineItemsModel::Kind::section);
        // The stored quantity is 10, so these two steps make it 12. Changing one line is also what
        // brings the items key into the body; invoiceEdit leaves its lines alone and sends no
        // items.
        m->increase(1);
        m->increase(1);
        // Not a mere question: when it answers false it has also taken one off. The body below
        // shows it, with 10 + 1 + 1 - 1 = 11. Dropping this call or repeating it changes the
        // expected quantity.
        QVERIFY(!m->decreaseNeedsRemoval(1));
        QVERIFY(m->kindOf(0) == app::LineItemsModel::Kind::section);
        QVERIFY(m->kindOf(2) == app::LineItemsModel::Kind::note);
        // Nothing was stored for the address, and blanks count as empty, so nothing has changed
        // and the key stays out. The notes cleared next did hold a text, so their key must go as
        // null to say that the text is gone.
        form->addressField()->setPlainText("   ");
        form->internalNotesField()->clear();
        form->save();
        form->save();  // one request per press
        QTRY_COMPARE(sent(f.backend, "PUT", "delivery-notes/4").size(), 1);
        // The comparison above passes as soon as the first PUT arrives. This wait gives a wrongly
        // sent second one time to show up before the count is taken again.
        QTest::qWait(100);
        QCOMPARE(sent(f.backend, "PUT", "delivery-notes/4").size(), 1);
        const Json body = sent(f.backend, "PUT", "delivery-notes/4").first().json;
        // Once something has changed, the body carries the filled fields too, not just the
        // difference: customer, date and customer note are here although untouched. Shipping date
        // and address were empty and still are, so they are absent.
        QCOMPARE(keysOf(body), QStringList({"business_id", "customer_id", "issue_date", "notes", "customer_note", "items"}));
        // The button shows just the day, 2026-12-10, yet the body carries the whole stored stamp.
        // Rebuilding the value from the day shown would alter a field nobody touched.
        QCOMPARE(body["issue_date"], Json("2026-12-10T00:00:00.000000Z"));
        QVERIFY(body["notes"].is_null());
        const Json& items = body["items"];
        QCOMPARE(items.size(), size_t(3));
        QCOMPARE(items[0]["is_section"], Json(true));
        QVERIFY(!items[0].contains("quantity") && !items[0].contains("id"));
        // Stored texts leave as numbers: "10.00" became 11.0 through the steps above, and "9.50"
        // goes as 9.5.
        QCOMPARE(items[1]["quantity"], Json(11.0));
        QCOMPARE(items[1]["qty_delivered"], Json(9.5));
        QCOMPARE(items[1]["lot_serial_number"], Json("L-7"));
        QVERIFY(!items[1].contains("inventory_batch_id") && !items[1].contains("id"));
        QCOMPARE(items[2]["is_note"], Json(true));
        QVERIFY(!items[2].contains("quantity"));
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Updated"));
    }

    // A new note: today as issue date, "Select" for the shipping date; a
    // picked customer's shipping address fills an empty address field and
    // never a typed one; a 201 answer is success and opens the new note.
    void deliveryNoteNew() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The new id comes as the text "31" and the status is 201; the form has to accept both and
        // go on to read delivery-notes/31, which the next answer serves.
        f.backend.on("POST", "delivery-notes", CannedResponse::json({{"message", "Created"}, {"id", "31"}}, 201));
        f.backend.on("GET", "delivery-notes/31", CannedResponse::json({{"id", 31}, {"status", "draft"}, {"reference_number", "DN-31"}}));
        Screen s;
        QVariant result;
        auto form = s.open(new app::DeliveryNoteFormView(std::nullopt, nullptr, [] { return kToday; }),
                           [&result](const QVariant& r) { result = r; });
        QCOMPARE(form->titleText(), QString("New Delivery Note"));
        QCOMPARE(form->saveButton()->label(), QString("Save Draft"));
        QCOMPARE(form->issueDateButton()->text(), QString("2026-12-16"));
        QCOMPARE(form->shippingDateButton()->text(), QString("Select"));
        QCOMPARE(form->customerText(), QString("Select Customer"));
        // takeCustomer hands over a customer record as a pick would. The first address lands in an
        // empty field. The second customer finds the field filled, and that it was filled by the
        // first customer and not typed makes no difference: it stays.
        form->takeCustomer({{"id", 22}, {"name", "Mulago Clinic"}, {"shipping_address", "Stores block B"}});
        QCOMPARE(form->addressField()->toPlainText(), QString("Stores block B"));
        form->takeCustomer({{"id", 23}, {"name", "Lakeside"}, {"shipping_address", "Munyonyo"}});
        QCOMPARE(form->addressField()->toPlainText(), QString("Stores block B"));
        // Emptying the field again leaves the address out of the body. takeCustomer fills in a
        // customer's details and does not set the document's customer, so the body below has no
        // customer_id either; setCustomer does that, as salesOrderSheet shows.
        form->addressField()->clear();
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("delivery-notes").size(), 1);
        QCOMPARE(QString::fromStdString(f.backend.requestsTo("delivery-notes").first().json.dump()),
                 QString(R"({"business_id":7,"issue_date":"2026-12-16"})"));
        // The completion gets true, which is how the page below learns that something was saved.
        // By then the form has given way to the detail of the new note, which is why top() is cast
        // to the detail view next.
        QTRY_COMPARE(result, QVariant(true));
        auto detail = qobject_cast<app::DeliveryNoteDetailView*>(s.top());
        QVERIFY(detail);
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
    }

    // The lines as the detail reads them, and "Mark Delivered" by status.
    void deliveryNoteDetail_data() {
        // The second column says whether the "Mark Delivered" button is present. Confirmed and
        // delivered notes have it; a draft and a note waiting for approval do not.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("advances");
        QTest::newRow("confirmed") << "confirmed" << true;
        QTest::newRow("delivered") << "delivered" << true;
        QTest::newRow("pending approval") << "pending_approval" << false;
        QTest::newRow("draft") << "draft" << false;
    }
    void deliveryNoteDetail() {
        QFETCH(QString, status);
        QFETCH(bool, advances);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json note = storedNote();
        note["status"] = status.toStdString();
        // A fourth line with no delivered quantity, no lot and no listing id, to check the
        // shortest form of the line text: the delivered part falls back to 0 and the batch part is
        // left out.
        note["items"].push_back(Json{{"product_name", "Stapler"}, {"quantity", 5}, {"unit", "pcs"}, {"is_section", false}});
        f.backend.on("GET", "delivery-notes/4", CannedResponse::json(note));
        f.backend.on("POST", "delivery-notes/4/status", CannedResponse::json({{"message", "Done"}}));
        Screen s;
        auto detail = s.open(new app::DeliveryNoteDetailView(4));
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        auto table = detail->findChild<app::DeliveryNoteItemsTable*>();
        QVERIFY(table);
        QCOMPARE(table->rows().size(), 4);
        QVERIFY(table->rows()[0].kind == app::LineRowText::Kind::section);
        // The ordered quantity loses its empty decimals ("10.00" becomes 10), while the delivered
        // quantity is shown as stored, 9.50. The lot's serial number appears under the word
        // "Batch".
        QCOMPARE(table->rows()[1].second, QString("Qty: 10 pcs  \u2022  Delivered: 9.50  \u2022  Batch: L-7"));
        QCOMPARE(table->rows()[1].listingId, std::optional<int64_t>(300));
        QCOMPARE(table->rows()[3].second, QString("Qty: 5 pcs  \u2022  Delivered: 0"));
        auto mark = detail->findChild<QPushButton*>("action_Mark Delivered");
        QCOMPARE(mark != nullptr, advances);
        // With no button there is nothing to press, so these rows end here, after the check that
        // the button is absent.
        if (!advances) return;
        QVERIFY(detail->findChild<QPushButton*>("action_Duplicate"));
        // The answer is queued before the click because the click is what raises the confirmation;
        // a yes must be waiting for the status request to go out.
        app::DialogService::setNextAnswer(true);
        mark->click();
        QTRY_COMPARE(f.backend.requestsTo("delivery-notes/4/status").size(), 1);
        QCOMPARE(f.backend.requestsTo("delivery-notes/4/status").first().json, Json({{"status", "delivered"}}));
        QCOMPARE(app::DialogService::asked().first().text, QString("Are you sure you want to mark delivered this document?"));
        // Pictures are taken for one status only, so that the rows do not write over each other's
        // files.
        if (status != "delivered") return;
        s.shoot("delivery_note_detail");
        detail->selectTab(1);
        s.shoot("delivery_note_items");
    }

    // ------------------------------------------------------------- invoices

    // A new invoice: today's date and nothing else goes unless chosen; a
    // product page's listing is its first line; a rate that is not a
    // number is refused before anything is sent.
    void invoiceNew() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offerMethods(f.backend);
        f.backend.on("POST", "invoices", CannedResponse::json({{"message", "Created"}}, 200));
        Screen s;
        auto form = s.open(new app::ProcurementInvoiceFormView(std::nullopt, nullptr, nullptr, [] { return kToday; }));
        QCOMPARE(form->titleText(), QString("New Invoice"));
        QCOMPARE(form->invoiceDateButton()->text(), QString("2026-12-16"));
        QCOMPARE(form->dueDateButton()->text(), QString("Select date"));
        QTRY_VERIFY(form->paymentMethodsLoaded());
        QCOMPARE(form->paymentMethodBox()->count(), 2);
        // No method is chosen for the user: the list is filled but its index stays at -1. That is
        // why payment_method_id is absent from the body below.
        QCOMPARE(form->paymentMethodBox()->currentIndex(), -1);
        QCOMPARE(form->lines()->heading()->text(), QString("Line Items (0)"));
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("invoices").size(), 1);
        // Comparing the whole text shows that unset fields are left out and not sent as null or
        // empty, and that a form without lines sends no items key.
        QCOMPARE(QString::fromStdString(f.backend.requestsTo("invoices").first().json.dump()),
                 QString(R"({"business_id":7,"invoice_date":"2026-12-16"})"));

        // The customer brings its currency and terms into empty fields only.
        form = s.open(new app::ProcurementInvoiceFormView(std::nullopt, nullptr, nullptr, [] { return kToday; }));
        QTRY_VERIFY(form->paymentMethodsLoaded());
        // Currency and terms behave like the delivery note's address: the first customer fills the
        // empty fields, and the second, with KES and "Net 60", changes neither.
        form->takeCustomer({{"id", 22}, {"default_currency", "USD"}, {"payment_terms", "Net 15"}});
        QCOMPARE(form->currency(), QString("USD"));
        QCOMPARE(form->paymentTermsField()->text(), QString("Net 15"));
        form->takeCustomer({{"id", 23}, {"default_currency", "KES"}, {"payment_terms", "Net 60"}});
        QCOMPARE(form->currency(), QString("USD"));
        QCOMPARE(form->paymentTermsField()->text(), QString("Net 15"));
        // The refusal comes at once, before any request, so a plain QVERIFY can look for the
        // toast. The count of 2 further down confirms it: one request from the first form, none
        // from this press, one from the corrected save.
        form->exchangeRateField()->setText("abc");
        form->save();
        QVERIFY(s.toasts.has(app::ToastKind::Error, "Enter a valid exchange rate"));
        form->exchangeRateField()->setText(" 3700 ");
        form->paymentMethodBox()->setCurrentIndex(1);
        // QComboBox emits activated only when a user picks an entry, not when code sets the index.
        // The test emits it by hand, so the form takes this as a choice. Index 1 is "Bank
        // transfer", whose id 2 is expected in the body.
        Q_EMIT form->paymentMethodBox()->activated(1);
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("invoices").size(), 2);
        const Json body = f.backend.requestsTo("invoices").last().json;
        QCOMPARE(keysOf(body), QStringList({"business_id", "payment_method_id", "currency", "exchange_rate_to_ugx",
                                            "payment_terms", "invoice_date"}));
        // The rate was typed with blanks around it and goes out as the number 3700, not as text.
        // In invoiceEdit an untouched rate goes back as the text it was stored as.
        QCOMPARE(body["exchange_rate_to_ugx"], Json(3700.0));
        QCOMPARE(body["payment_method_id"], Json(2));
    }

    // The product page's "Invoice" opens the form with that listing as its
    // one line; an edit ignores a listing given with it.
    void invoiceFromAProductPage() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offerMethods(f.backend);
        f.backend.on("GET", "invoices/5", CannedResponse::json(storedInvoice("draft")));
        auto listing = app::BusinessPrice::fromJson(Json::parse(
            R"({"id":300,"price":28000,"unit":"reams","product":{"id":200,"name":"A4 paper ream"}})"));
        QVERIFY(listing);
        const auto shared = std::make_shared<const app::BusinessPrice>(*listing);
        Screen s;
        // Opened through the page factory with named arguments, as the product page does it, so
        // the wiring of "businessPrice" is tested as well. The cast gives null, and the test
        // fails, if the name leads to another page.
        auto form = qobject_cast<app::ProcurementInvoiceFormView*>(s.open(app::PageFactory::create(
            app::pages::kProcurementInvoiceFormView, {{"businessPrice", QVariant::fromValue<app::SharedBusinessPrice>(shared)}})));
        QVERIFY(form);
        QCOMPARE(form->lines()->model()->count(), 1);
        const Json line = form->lines()->model()->lines()[0];
        // The listing supplies id, unit and price; the rest is set by the form: quantity 1, no
        // tax, and first place in the order.
        QCOMPARE(line["business_price_id"], Json(300));
        QCOMPARE(line["quantity"], Json(1));
        QCOMPARE(line["unit"], Json("reams"));
        QCOMPARE(line["unit_price"], Json(28000.0));
        QCOMPARE(line["tax_rate"], Json(0));
        QCOMPARE(line["sort_order"], Json(0));
        // Both the stored invoice and the listing would give exactly one line, so the count alone
        // proves nothing. The unit price tells them apart: 750.25 is the stored line, 28000 would
        // be the listing.
        auto edit = qobject_cast<app::ProcurementInvoiceFormView*>(s.open(app::PageFactory::create(
            app::pages::kProcurementInvoiceFormView,
            {{"id", 5}, {"businessPrice", QVariant::fromValue<app::SharedBusinessPrice>(shared)}})));
        QVERIFY(edit);
        QVERIFY(waitForm(edit));
        QCOMPARE(edit->lines()->model()->count(), 1);
        QCOMPARE(edit->lines()->model()->line(0)["unit_price"], Json(750.25));
    }

    // The sales-order sheet is one plain sheet of the business's first 50
    // orders, a row each with its reference and customer; linking one
    // copies nothing else; the clear button removes the link. No orders
    // say so; a list that does not load opens no sheet and says why.
    void salesOrderSheet() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offerMethods(f.backend);
        // One number steers the fake list, and the handler reads it by reference, so the test can
        // change it between picks: 120 orders, 0 for none, and a negative value for a failing
        // server.
        int available = 120;
        f.backend.on("POST", "sales-orders/list", [&available](const RecordedRequest& r) {
            if (available < 0) return CannedResponse::json({{"message", "Server Error"}}, 500);
            // The lower bound of 1 keeps the page division below from dividing by zero. If the
            // form sent no page size, the handler would fall back to 20 and the check for 50 rows
            // would fail.
            const int per = std::max(1, numberAt(r.json, "per_page", 20));
            Json rows = Json::array();
            for (int i = 1; i <= std::min(available, per); ++i) {
                const std::string ref = QStringLiteral("SMPL-SO-2026-%1").arg(i, 4, 10, QLatin1Char('0')).toStdString();
                // Order 7 has no reference, so its row has to fall back to "SO #7". The others are
                // padded to four digits: order 42 is SMPL-SO-2026-0042.
                rows.push_back(Json{{"id", i}, {"reference_number", i == 7 ? Json(nullptr) : Json(ref)}, {"status", "confirmed"},
                                    {"grand_total", 1000 * i}, {"currency", "KES"}, {"customer_id", 22},
                                    {"customer", {{"id", 22}, {"name", "Mulago Clinic"}}}});
            }
            // Rounds the page count up: 120 orders at 50 a page give (120 + 49) / 50 = 3. With no
            // orders the division gives 0, which is raised to 1 so that there is still a first
            // page.
            return CannedResponse::json(page(rows, 1, std::max(1, (available + per - 1) / per)));
        });
        f.backend.on("POST", "invoices", CannedResponse::json({{"message", "Created"}}, 200));
        Screen s;
        auto form = s.open(new app::ProcurementInvoiceFormView(std::nullopt, nullptr, nullptr, [] { return kToday; }));
        // Customer and section are set before the order is linked, so that a value copied from the
        // order would show. The orders belong to Mulago Clinic and are in KES; after linking, the
        // customer must still be Acacia Offices, the currency empty and the section the only line.
        form->setCustomer(21, "Acacia Offices");
        form->lines()->model()->addSection("Paper");
        QTest::mouseClick(form->salesOrderBox().box, Qt::LeftButton);
        app::SelectSalesOrderView* sheet = nullptr;
        // Loading comes before the sheet, so the sheet has to be waited for. On failure the
        // message lists the toasts and the number of list requests, which tells a refused load
        // from one that was never asked for.
        QVERIFY2(testsupport::waitUntil([&] { return (sheet = s.root.findChild<app::SelectSalesOrderView*>()) != nullptr; }),
                 qPrintable(s.toasts.texts().join(" | ") + QString::number(f.backend.requestsTo("sales-orders/list").size())));
        QCOMPARE(f.backend.requestsTo("sales-orders/list").size(), 1);
        QCOMPARE(f.backend.requestsTo("sales-orders/list").first().json, (Json{{"business_id", 7}, {"per_page", 50}}));
        const auto rows = sheet->findChildren<QPushButton*>("salesOrderRow");
        QCOMPARE(rows.size(), 50);
        auto textOf = [](QWidget* row, const char* name) { return row->findChild<QLabel*>(name)->text(); };
        QCOMPARE(textOf(rows.at(0), "salesOrderReference"), QString("SMPL-SO-2026-0001"));
        QCOMPARE(textOf(rows.at(0), "salesOrderCustomer"), QString("Mulago Clinic"));
        QCOMPARE(textOf(rows.at(6), "salesOrderReference"), QString("SO #7"));
        s.shoot("invoice_sales_order_sheet");
        // Rows count from 0 and order ids from 1, so row 41 is order 42. It is scrolled into view
        // first, because the click that follows is a real mouse click at a point inside the row.
        QPushButton* card = rows.at(41);
        card->ensurePolished();
        sheet->findChild<QScrollArea*>()->ensureWidgetVisible(card);
        QTRY_VERIFY(card->isVisible());
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_COMPARE(form->salesOrderId(), std::optional<int64_t>(42));
        QCOMPARE(form->salesOrderBox().text->text(), QString("SMPL-SO-2026-0042"));
        QVERIFY(form->salesOrderBox().clear->isVisibleTo(form));
        QCOMPARE(form->customerText(), QString("Acacia Offices"));
        QCOMPARE(form->currency(), QString());
        QCOMPARE(form->lines()->model()->count(), 1);
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("invoices").size(), 1);
        const Json body = f.backend.requestsTo("invoices").first().json;
        // The link itself adds one key, sales_order_id. Customer and items are here because the
        // test set them; no currency came along.
        QCOMPARE(keysOf(body), QStringList({"business_id", "customer_id", "sales_order_id", "invoice_date", "items"}));
        QCOMPARE(body["sales_order_id"], Json(42));

        // No orders: the sheet says so.
        form = s.open(new app::ProcurementInvoiceFormView(std::nullopt, nullptr, nullptr, [] { return kToday; }));
        available = 0;
        form->pickSalesOrder();
        QVERIFY(testsupport::waitUntil([&] {
            // The sheet from the first pick may still exist while it waits to be deleted, so the
            // newest one cannot be had by type alone. Each try starts from null and takes the
            // sheet that carries the "no orders" label.
            sheet = nullptr;
            for (auto* shown : s.root.findChildren<app::SelectSalesOrderView*>())
                if (shown->findChild<QLabel*>("noSalesOrders")) sheet = shown;
            return sheet != nullptr;
        }, 5000, testsupport::DeferredDeletes::run));
        QCOMPARE(sheet->findChildren<QPushButton*>("salesOrderRow").size(), 0);
        QCOMPARE(sheet->findChild<QLabel*>("noSalesOrders")->text(), QString("No sales orders found"));
        // Closes the empty sheet without a choice and waits until no sheet is left at all. The
        // failed load below checks that no sheet exists, and one left over from here would spoil
        // that.
        app::NavigationService::pop(sheet, QVariant());
        QVERIFY(testsupport::waitUntil([&] { return !s.root.findChild<app::SelectSalesOrderView*>(); }, 5000,
                                       testsupport::DeferredDeletes::run));
        QCOMPARE(form->salesOrderId(), std::nullopt);
        // A failed load: no sheet, the reason said, the link as it was.
        available = -1;
        // The list has been asked for before in this test, so the failed pick is counted from here
        // and not from zero.
        const int asked = int(f.backend.requestsTo("sales-orders/list").size());
        form->pickSalesOrder();
        QTRY_COMPARE(int(f.backend.requestsTo("sales-orders/list").size()), asked + 1);
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "Could not load the sales orders: Server Error"));
        QVERIFY(!s.root.findChild<app::SelectSalesOrderView*>());
        QCOMPARE(form->salesOrderId(), std::nullopt);
        form = s.open(new app::ProcurementInvoiceFormView(std::nullopt, nullptr, nullptr, [] { return kToday; }));
        // Links an order directly, without the sheet, then clears it. On a new invoice nothing is
        // stored, so the key is simply absent; invoiceEdit clears a stored link and must send
        // null.
        form->linkSalesOrder(75, "SMPL-SO-2026-0075");
        form->salesOrderBox().clear->click();
        QCOMPARE(form->salesOrderBox().text->text(), QString("Link to Sales Order (optional)"));
        form->save();
        QTRY_COMPARE(f.backend.requestsTo("invoices").size(), 2);
        QVERIFY(!f.backend.requestsTo("invoices").last().json.contains("sales_order_id"));
    }

    // An edit starts from the stored invoice: unchanged, nothing is sent;
    // clearing the sales order and the category sends null for both, while
    // the stored payment method (not offered) and the untouched rate and
    // dates go back as stored.
    // Every typed rate through the one amount field: refused with its
    // sentence under the field, or sent exactly, never as null.
    void invoiceTypedRates_data() { testsupport::addNumberRows(6); }
    void invoiceTypedRates() {
        QFETCH(QString, typed);
        // An empty value in this column marks a rate that must be refused, and the third column
        // then names the problem. The local name hides the helper function sent(), so requests are
        // counted through the back end directly.
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offerMethods(f.backend);
        f.backend.on("POST", "invoices", CannedResponse::json({{"message", "Created"}}, 200));
        Screen s;
        auto form = s.open(new app::ProcurementInvoiceFormView(std::nullopt, nullptr, nullptr, [] { return kToday; }));
        QTRY_VERIFY(form->paymentMethodsLoaded());
        form->exchangeRateField()->setText(typed);
        form->save();
        auto sentence = form->findChild<QLabel*>("exchangeRateSentence");
        QVERIFY(sentence);
        // A refused rate is reported twice: the toast says the same thing for each of them, while
        // the label under the field says what is wrong with this one. The short wait gives a
        // wrongly sent request time to arrive before zero is checked.
        if (sent.isEmpty()) {
            QVERIFY(s.toasts.has(app::ToastKind::Error, "Enter a valid exchange rate"));
            QCOMPARE(sentence->text(), testsupport::sentenceFor(problem, "The exchange rate", ""));
            QVERIFY(!sentence->isHidden());
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo("invoices").size(), 0);
            return;
        }
        QTRY_COMPARE(f.backend.requestsTo("invoices").size(), 1);
        // Looks at the digits in the raw body, not at the parsed JSON. Parsing turns the number
        // into a double, which could hide a rounding that already happened when the form wrote it.
        const QString raw = testsupport::rawNumberAt(f.backend.requestsTo("invoices").first().body, "exchange_rate_to_ugx");
        QVERIFY2(testsupport::sameDecimal(raw, sent), qPrintable(raw));
    }

    void invoiceEdit() {
        // Its times are shown in the shop's zone.
        testsupport::ZoneScope kampala("Africa/Kampala");
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offerMethods(f.backend);
        f.backend.on("GET", "invoices/5", CannedResponse::json(storedInvoice("draft")));
        f.backend.on("PUT", "invoices/5", CannedResponse::json({{"message", "Updated"}}));
        Screen s;
        auto form = s.open(new app::ProcurementInvoiceFormView(5, nullptr, nullptr, [] { return kToday; }));
        QCOMPARE(form->titleText(), QString("Edit Invoice"));
        QVERIFY(waitForm(form));
        QTRY_VERIFY(form->paymentMethodsLoaded());
        // The stored method is not on offer, so the box gains an entry of its own for it. With
        // only the offered methods the box could not show the stored one, and saving would risk
        // dropping or replacing it.
        QCOMPARE(form->paymentMethodBox()->currentText(), QString("Current method (#99)"));
        // The field shows the rate as a number, "3700.0", while "3700.00" is stored. The two texts
        // differ without the user having typed anything, so comparing them as text would wrongly
        // count as a change; the save below must send nothing.
        QCOMPARE(form->exchangeRateField()->text(), QString("3700.0"));
        QCOMPARE(form->dueDateButton()->text(), QString("2026-12-31"));
        QVERIFY(form->salesOrderBox().clear->isVisibleTo(form));
        QCOMPARE(form->lines()->heading()->text(), QString("Line Items (1)"));
        form->save();
        QTRY_VERIFY(s.top() != form);
        QCOMPARE(f.backend.requestsTo("invoices/5").size(), 1);  // the read only

        form = s.open(new app::ProcurementInvoiceFormView(5, nullptr, nullptr, [] { return kToday; }));
        QVERIFY(waitForm(form));
        form->salesOrderBox().clear->click();
        form->categoryBox().clear->click();
        form->save();
        // Three requests on this path in all: the first form's read, the second form's read, and
        // the PUT. The first form's save added none.
        QTRY_COMPARE(f.backend.requestsTo("invoices/5").size(), 3);
        const Json body = f.backend.requestsTo("invoices/5").last().json;
        QCOMPARE(f.backend.requestsTo("invoices/5").last().method, QString("PUT"));
        // The line items were not touched, so there is no items key, while the other stored fields
        // go along. The two cleared links keep their keys, since leaving them out would not say
        // that they were removed.
        QCOMPARE(keysOf(body), QStringList({"business_id", "customer_id", "sales_order_id", "market_category_id",
                                            "payment_method_id", "currency", "exchange_rate_to_ugx", "payment_terms",
                                            "invoice_date", "due_date", "notes"}));
        QVERIFY(body["sales_order_id"].is_null());
        QVERIFY(body["market_category_id"].is_null());
        QCOMPARE(body["payment_method_id"], Json(99));
        // Stored as text and sent back as the same text. A number here would mean that the form
        // had taken its own display of the rate for an edit.
        QCOMPARE(body["exchange_rate_to_ugx"], Json("3700.00"));
        QCOMPARE(body["due_date"], Json("2026-12-31T00:00:00.000000Z"));
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Updated"));
    }

    // A serving till answers the payment methods from its own records;
    // the sales orders (and the invoice itself) still reach the cloud.
    void servingTillDiversion() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The till's own record has an id and a name the cloud does not offer, so the box shows
        // where its entries came from.
        QVERIFY(f.db().insertPaymentMethodsBatch({Json{{"id", 3}, {"name", "Till cash"}}}).ok());
        offerMethods(f.backend);
        f.backend.on("POST", "sales-orders/list", CannedResponse::json(page(Json::array())));
        // Business 7 is the one Screen signs in to. Serving has to be on before the form opens,
        // because the form asks for the payment methods as it starts.
        QVERIFY(testsupport::serveLocally(7, true));
        Screen s;
        auto form = s.open(new app::ProcurementInvoiceFormView(std::nullopt, nullptr, nullptr, [] { return kToday; }));
        QTRY_VERIFY(form->paymentMethodsLoaded());
        form->pickSalesOrder();
        QTRY_COMPARE(f.backend.requestsTo("sales-orders/list").size(), 1);
        // Zero requests prove the diversion only together with the one entry checked next: the
        // list was answered, and not by the cloud.
        QCOMPARE(f.backend.requestsTo("payment_methods/list").size(), 0);
        QCOMPARE(form->paymentMethodBox()->count(), 1);
        QCOMPARE(form->paymentMethodBox()->itemText(0), QString("Till cash"));
        testsupport::serveLocally(7, false);
    }

    // The overdue rule with a fixed clock: from the first moment after the
    // due day, never once paid or cancelled, never without a due date.
    void overdue_data() {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("due yesterday, sent") << "2026-12-15" << "sent" << true;
        QTest::newRow("due today, sent") << "2026-12-16" << "sent" << false;
        QTest::newRow("due tomorrow") << "2026-12-17" << "sent" << false;
        QTest::newRow("paid") << "2026-12-15" << "paid" << false;
        QTest::newRow("cancelled") << "2026-12-15" << "cancelled" << false;
        QTest::newRow("no due date") << "" << "sent" << false;
    }
    void overdue() {
        QFETCH(QString, due);
        QFETCH(QString, status);
        QFETCH(bool, overdue);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json inv = storedInvoice(status.toUtf8().constData());
        // The row without a due date removes the key altogether, so the invoice is read as one
        // that never had it, not as one with an empty text.
        if (due.isEmpty()) inv.erase("due_date");
        else inv["due_date"] = due.toStdString();
        f.backend.on("GET", "invoices/5", CannedResponse::json(inv));
        Screen s;
        // Late morning on the fixed day: an invoice due the same day must not count as overdue
        // yet, although its day began hours ago.
        const QDateTime now(kToday, QTime(11, 30));
        auto detail = s.open(new app::ProcurementInvoiceDetailView(5, nullptr, [now] { return now; }));
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        // The rule is checked on the model and again through the badges on screen, both with the
        // same moment, so a view that used another clock would be caught.
        QCOMPARE(detail->invoice()->isOverdue(now), overdue);
        QStringList badges;
        for (auto b : detail->findChildren<app::DocumentStatusBadge*>())
            if (b->isVisibleTo(detail)) badges << b->text();
        // "Overdue" stands beside the status badge and before it; it does not replace it. Badges
        // that exist but are hidden are left out of the list.
        QCOMPARE(badges, overdue ? QStringList({"Overdue", app::ProcurementStatus::displayName(status)})
                                 : QStringList({app::ProcurementStatus::displayName(status)}));
        QCOMPARE(detail->findChild<QPushButton*>("recordPayment") != nullptr, status == "sent");
    }

    // A due day written as UTC midnight is that day in every zone: shown as
    // written, and not overdue through the whole of it.
    void dueTodayInEveryZone_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
    }
    void dueTodayInEveryZone() {
        QFETCH(QByteArray, zone);
        // Set before any local time is made below, since a QDateTime built from a date and a time
        // means local time. UTC midnight on 16 December is 19:00 on the 15th in New York and 09:00
        // on the 16th in Tokyo, so treating the stamp as a moment would give the wrong day in one
        // and a deadline in mid-morning in the other.
        testsupport::ZoneScope inZone(zone.constData());
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json inv = storedInvoice("sent");
        inv["due_date"] = kToday.toString(Qt::ISODate).toStdString() + "T00:00:00.000000Z";
        f.backend.on("GET", "invoices/5", CannedResponse::json(inv));
        Screen s;
        // Just after midnight, morning, and the last minute of the due day: none is overdue. One
        // minute into the next day is, so the limit is the shop's own midnight.
        for (const QTime at : {QTime(0, 30), QTime(9, 0), QTime(23, 59)}) {
            const QDateTime now(kToday, at);
            QVERIFY2(!app::ProcurementInvoice::fromJson(inv)->isOverdue(now), qPrintable(at.toString()));
        }
        QVERIFY(app::ProcurementInvoice::fromJson(inv)->isOverdue(QDateTime(kToday.addDays(1), QTime(0, 1))));
        const QDateTime now(kToday, QTime(9, 0));
        auto detail = s.open(new app::ProcurementInvoiceDetailView(5, nullptr, [now] { return now; }));
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        auto due = detail->findChild<QLabel*>("overview:Due Date");
        QVERIFY(due);
        QCOMPARE(due->text(), kToday.toString(Qt::ISODate));
        // The edit form starts from the same day.
        QCOMPARE(app::StoredFormBody::storedDay(inv, "due_date"), std::optional<QDate>(kToday));
    }

    // The money texts of the screen and the payment cards.
    void moneyTexts() {
        using D = app::RecordInvoicePaymentDialog;
        // fmtNum drops the decimals of a whole amount and otherwise writes two: 1500 and 1500.50,
        // with 0 for no amount. sentText keeps two decimals even for 250, because it shows exactly
        // what will be recorded.
        QCOMPARE(D::fmtNum(std::nullopt), QString("0"));
        QCOMPARE(D::fmtNum(1500.0), QString("1500"));
        QCOMPARE(D::fmtNum(1500.5), QString("1500.50"));
        QCOMPARE(D::sentText(250, std::nullopt), QString("250.00"));  // no currency: no made-up code
        // The dialog is a temporary that lives until the end of the statement, so its label must
        // be read within the same expression. With no balance and no currency the text falls back
        // to a bare 0.
        QCOMPARE(D(5, 1500.5, QString("USD"), {}).balanceLabel()->text(), QString("Balance due: USD 1500.50"));
        QCOMPARE(D(5, std::nullopt, std::nullopt, {}).balanceLabel()->text(), QString("Balance due: 0"));
        using V = app::ProcurementInvoiceDetailView;
        // The parts that exist are joined with a bullet and the time stamp is cut to its day. A
        // null note or an absent reference leaves no empty part and no stray bullet, as the next
        // case shows.
        QCOMPARE(V::paymentSubtitle(Json::parse(R"({"notes":"n","payment_reference":"r","created_at":"2025-03-01T10:00:00Z"})")),
                 QString("n \u2022 Ref: r \u2022 2025-03-01"));
        QCOMPARE(V::paymentSubtitle(Json::parse(R"({"notes":null,"created_at":"2025-03-01T10:00:00Z"})")), QString("2025-03-01"));
        // With no "amount" key the title falls back to "paid_amount", here given as text. With
        // neither key it shows 0, after the currency if there is one.
        QCOMPARE(V::paymentTitle(Json::parse(R"({"paid_amount":"250.5"})"), std::nullopt), QString("250.50"));
        QCOMPARE(V::paymentTitle(Json::object(), QString("USD")), QString("USD 0"));
    }

    // What the dialog sends: " 250 " is 250 with the key header; an amount
    // that does not read, or is not above 0, sends nothing.
    void paymentEntries_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("sent");  // the body, or "" for none
        // The expected body also shows that blanks around the amount, notes and reference are
        // trimmed, and that empty notes and reference send no key.
        QTest::newRow("250 between blanks") << " 250 " << "" << "" << R"({"amount":250.0})";
        QTest::newRow("with notes and reference") << "99.5" << " cash " << " R-1 " << R"({"amount":99.5,"notes":"cash","payment_reference":"R-1"})";
        QTest::newRow("thousands comma") << "2,000" << "" << "" << R"({"amount":2000.0})";
        QTest::newRow("zero") << "0" << "" << "" << "";
        QTest::newRow("negative") << "-5" << "" << "" << "";
        // "1e3" would pass for 1000 with an ordinary number reader, and "2.505" has more decimals
        // than an amount may have. Both are refused, not turned into a figure the user did not
        // type.
        QTest::newRow("exponent") << "1e3" << "" << "" << "";
        QTest::newRow("three decimals") << "2.505" << "" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void paymentEntries() {
        QFETCH(QString, typed);
        QFETCH(QString, notes);
        QFETCH(QString, reference);
        QFETCH(QString, sent);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json inv = storedInvoice();
        // Without a currency the dialog shows no code: the preview reads "Will record 250.00". The
        // refusal rules below are asked for with no currency for the same reason.
        inv.erase("currency");
        f.backend.on("GET", "invoices/5", CannedResponse::json(inv));
        f.backend.on("POST", "invoices/5/record-payment",
                     CannedResponse::json({{"message", "Payment recorded"}, {"payment", {{"id", 77}, {"amount", 250}}}}, 201));
        Screen s;
        auto detail = s.open(new app::ProcurementInvoiceDetailView(5));
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        detail->recordPayment();
        auto dialog = detail->paymentDialog();
        QVERIFY(dialog);
        dialog->amountField()->setText(typed);
        dialog->notesField()->setText(notes);
        dialog->referenceField()->setText(reference);
        dialog->record();
        if (sent.isEmpty()) {
            // The field's own sentence, under it and in the toast.
            const QString why = readAmount(typed, app::RecordInvoicePaymentDialog::amountRules(std::nullopt)).problem;
            QVERIFY(!why.isEmpty());
            QVERIFY(s.toasts.has(app::ToastKind::Error, why));
            // Gives a wrongly sent payment time to arrive. The dialog then has to be still open
            // with the text untouched, so the user can correct the entry.
            QTest::qWait(100);
            QCOMPARE(f.backend.requestsTo("invoices/5/record-payment").size(), 0);
            QVERIFY(detail->paymentDialog());  // still open with what was typed
            QCOMPARE(dialog->amountField()->text(), typed);
            return;
        }
        // The preview shows how the typed text was read, before the money is recorded: " 250 "
        // becomes 250.00.
        if (typed == " 250 ") QCOMPARE(dialog->amountToSend()->text(), QString("Will record 250.00"));
        QTRY_COMPARE(f.backend.requestsTo("invoices/5/record-payment").size(), 1);
        const auto r = f.backend.requestsTo("invoices/5/record-payment").first();
        QCOMPARE(r.json, Json::parse(sent.toStdString()));
        // The header has to be present and be a real UUID: fromString gives a null id for text
        // that is not one. This key is what lets a resend count as the same payment in the tests
        // below.
        QVERIFY(!r.header("Idempotency-Key").isEmpty());
        QVERIFY(!QUuid::fromString(QString::fromLatin1(r.header("Idempotency-Key"))).isNull());
    }

    // The answers: a 201 with the payment is recorded and reloads; a 200
    // without one says it failed and reloads; a lost answer (a time-out, a
    // dropped connection) keeps the dialog and its key, so the resend is
    // the same payment; a double press sends once.
    void paymentAnswers_data() {
        // The last column counts the payment requests that reach the back end, the resend
        // included. It is not the number of payments: each of these rows ends with one record.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("requests");
        QTest::newRow("201 with the payment") << "created" << "Payment recorded" << 1;
        QTest::newRow("200 without a record") << "bare" << "Payment not confirmed: the answer did not name a recorded payment. Check the invoice's payments." << 1;
        QTest::newRow("time-out, then resend") << "timeout" << "Payment recorded" << 2;
        QTest::newRow("dropped, then resend") << "drop" << "Payment recorded" << 2;
        QTest::newRow("double press") << "double" << "Payment recorded" << 1;
    }
    void paymentAnswers() {
        QFETCH(QString, mode);
        QFETCH(QString, toast);
        QFETCH(int, requests);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        int reads = 0;
        f.backend.on("GET", "invoices/5", [&reads](const RecordedRequest&) {
            Json inv = storedInvoice();
            // The first read shows 1500.5 due and later reads 1250.5, which is the 250 paid. A
            // detail that was not reloaded would still show the old balance.
            if (reads++ > 0) inv["balance_due"] = 1250.5;
            return CannedResponse::json(inv);
        });
        const QString path = "invoices/5/record-payment";
        f.backend.on("POST", path, [mode](const RecordedRequest&) {
            if (mode == "bare") return CannedResponse::json({{"message", "OK"}}, 200);
            auto c = CannedResponse::json({{"message", "Payment recorded"}, {"payment", {{"id", 77}, {"amount", 250.0}}}}, 201);
            // The lost send took its short wait when it left; the reads after
            // it get the usual time.
            if (mode == "timeout") app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
            if (mode == "timeout") c.neverAnswer = true;
            if (mode == "drop") c.dropConnection = true;
            if (mode == "double") c.delayMs = 200;
            return c;
        });
        Screen s;
        auto detail = s.open(new app::ProcurementInvoiceDetailView(5));
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        detail->recordPayment();
        // A QPointer turns null when the dialog is deleted, so the test can wait for the dialog to
        // close and can ask whether it is still there without touching freed memory.
        QPointer<app::RecordInvoicePaymentDialog> dialog = detail->paymentDialog();
        QVERIFY(dialog);
        dialog->amountField()->setText("250");
        // Shortened just before the send, so that only the lost request waits 300 ms and the
        // invoice read above had the usual time. The time-out is shared by the whole process,
        // which is why the test sets it again later.
        if (mode == "timeout") app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
        dialog->record();
        // Both the button and the page behind the dialog are busy while the answer is awaited. The
        // second press in the "double" row falls in this time, stretched to 200 ms by the handler,
        // and must not send.
        QVERIFY(dialog->recordButton()->isBusy());
        QVERIFY(detail->isBusy());
        if (mode == "double") dialog->record();
        // Two reads as a rule: one when the page opened and one after the answer.
        int expectedReads = 2;
        if (mode == "drop") QTRY_VERIFY(!dialog || !dialog->isSending());
        // The network layer may resend a request cut off on a reused
        // connection by itself: with the same key, so the payment is the one.
        const bool resentByTheNetwork = mode == "drop" && !dialog;
        if ((mode == "timeout" || mode == "drop") && !resentByTheNetwork) {
            QTRY_VERIFY(!dialog || !dialog->isSending());
            // The back end has recorded the payment although the app never heard of it. This is
            // the case the kept key is for: a resend under a new key would record a second
            // payment.
            QCOMPARE(f.backend.recordsMade(path), 1);
            QVERIFY(dialog);  // kept open, with its key, for the resend
            QVERIFY(!dialog->actionKey().current().isEmpty());
            QTRY_COMPARE(reads, 2);  // the balance shown is the back end's meanwhile too
            app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
            dialog->record();
            // A third read: on opening, after the lost answer, and after the resend was answered.
            expectedReads = 3;
        }
        QTRY_VERIFY(s.toasts.has(toast));
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(reads, expectedReads);  // reloaded after the answer
        QTRY_COMPARE(detail->invoice()->balanceDue, std::optional<double>(1250.5));
        const auto sentRequests = f.backend.requestsTo(path);
        QCOMPARE(int(sentRequests.size()), requests);
        // Requests and records are counted apart. In the resend rows two requests carry one key
        // and make one payment, and the set of keys below must therefore hold a single value.
        QCOMPARE(f.backend.recordsMade(path), 1);
        QSet<QByteArray> keys;
        for (const auto& r : sentRequests) keys.insert(r.header("Idempotency-Key"));
        QCOMPARE(keys.size(), 1);
        QVERIFY(!detail->isBusy());
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(5000));
    }

    // An amount corrected after a lost answer: the earlier payment may have
    // been recorded, so the dialog asks first. "Check invoice" closes it and
    // reads the invoice again, sending nothing; "Send as a new payment" goes
    // out under a new key.
    void correctedAfterLostAnswer_data() {
        QTest::addColumn<bool>("sendNew");
        QTest::newRow("check the invoice") << false;
        QTest::newRow("send as a new payment") << true;
    }
    void correctedAfterLostAnswer() {
        QFETCH(bool, sendNew);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        int reads = 0;
        f.backend.on("GET", "invoices/5", [&reads](const RecordedRequest&) {
            ++reads;
            return CannedResponse::json(storedInvoice());
        });
        const QString path = "invoices/5/record-payment";
        f.backend.on("POST", path, [&f, path](const RecordedRequest&) {
            auto c = CannedResponse::json({{"payment", {{"id", 70 + int(f.backend.requestsTo(path).size())}}}}, 201);
            // The request is already counted when the handler runs, so a count of 1 means the
            // first send. That one is never answered; later ones are, with ids 71, 72 and so on.
            c.neverAnswer = f.backend.requestsTo(path).size() == 1;
            // The lost send took its short wait when it left; what follows
            // gets the usual time.
            app::ApiService::setRequestTimeout(app::ApiService::kDefaultRequestTimeout);
            return c;
        });
        Screen s;
        auto detail = s.open(new app::ProcurementInvoiceDetailView(5));
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        detail->recordPayment();
        QPointer<app::RecordInvoicePaymentDialog> dialog = detail->paymentDialog();
        dialog->amountField()->setText("250");
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(300));
        dialog->record();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isSending(), 5000);
        // The key is noted while the first payment is still unconfirmed. The dialog must keep it
        // until then, since it identifies the payment that may already exist.
        const QString first = dialog->actionKey().current();
        QVERIFY(!first.isEmpty());
        QTRY_COMPARE(reads, 2);
        dialog->amountField()->setText("300");
        app::DialogService::clearAsked();
        // The queued answer stands for the two buttons: yes is "Send as a new payment", no is
        // "Check invoice". It has to be set before record(), which asks within the call; that is
        // why the question can be checked straight afterwards.
        app::DialogService::setNextAnswer(sendNew);
        dialog->record();
        QCOMPARE(app::DialogService::asked().size(), 1);
        QCOMPARE(app::DialogService::asked().first().title, QString("Earlier payment not confirmed"));
        if (!sendNew) {
            QTRY_VERIFY(!dialog);
            // Opening, the lost answer and the check make three reads, and the payment path still
            // has its single request.
            QTRY_COMPARE(reads, 3);
            QCOMPARE(f.backend.requestsTo(path).size(), 1);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(s.toasts.has("Payment recorded"), 5000);
            const auto sent = f.backend.requestsTo(path);
            QCOMPARE(sent.size(), 2);
            // The second payment is a separate one: it has the corrected amount and its own key.
            // Under the first key it would pass for a repeat of the 250.
            QCOMPARE(sent[1].json, Json({{"amount", 300.0}}));
            QVERIFY(sent[1].header("Idempotency-Key") != first.toLatin1());
        }
        app::ApiService::setRequestTimeout(std::chrono::milliseconds(5000));
    }

    // A payment whose answer was lost, the dialog left and opened again for
    // the same invoice: the same payment resends under its key (one record);
    // another amount asks first ("Check invoice" sends nothing, a new
    // payment exactly one more record).
    void reopenedAfterLostAnswer_data() {
        QTest::addColumn<QString>("then");  // "same", "another, no", "another, yes"
        for (const char* then : {"same", "another, no", "another, yes"}) QTest::newRow(then) << QString(then);
    }
    void reopenedAfterLostAnswer() {
        QFETCH(QString, then);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "invoices/5", CannedResponse::json(storedInvoice()));
        const QString path = "invoices/5/record-payment";
        int calls = 0;
        f.backend.on("POST", path, [&calls](const RecordedRequest&) {
            auto c = CannedResponse::json({{"payment", {{"id", 70 + calls}}}}, 201);
            // The counter goes up as the answer is built, so only the first call loses its
            // connection. The id above is taken before that step: 70 for the first payment, 71 for
            // a second.
            c.dropConnection = ++calls == 1;  // made, but its answer never comes back
            return c;
        });
        Screen s;
        auto detail = s.open(new app::ProcurementInvoiceDetailView(5));
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        detail->recordPayment();
        QPointer<app::RecordInvoicePaymentDialog> dialog = detail->paymentDialog();
        dialog->amountField()->setText("250");
        dialog->record();
        // Waits for both sides: the request has arrived and the dialog has finished with it. The
        // dialog may have closed by itself, so the pointer is tested before it is used.
        QTRY_VERIFY_WITH_TIMEOUT(f.backend.requestsTo(path).size() == 1 && (!dialog || !dialog->isSending()), 5000);
        QCOMPARE(f.backend.recordsMade(path), 1);
        // Leaves the dialog without a result, as a user who gives up would. Waiting for the
        // pointer to turn null makes sure that the next dialog is a new object, so whatever it
        // knows of the earlier payment was kept outside the dialog.
        if (dialog) app::NavigationService::pop(dialog, false);
        QTRY_VERIFY(!dialog);
        app::DialogService::clearAsked();
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        detail->recordPayment();
        dialog = detail->paymentDialog();
        QVERIFY(dialog);
        // The same amount counts as the same payment, and 300 in place of 250 as another one. Only
        // in the second case is an answer queued, because only then is the question expected.
        dialog->amountField()->setText(then == "same" ? "250" : "300");
        const bool yes = then == "another, yes";
        if (then != "same") app::DialogService::setNextAnswer(yes);
        dialog->record();
        if (then == "same") {
            QTRY_VERIFY_WITH_TIMEOUT(s.toasts.has("Payment recorded"), 5000);
            for (const auto& q : app::DialogService::asked()) QVERIFY(q.title != QString("Earlier payment not confirmed"));
            const auto sent = f.backend.requestsTo(path);
            QCOMPARE(sent.size(), 2);
            // The key outlived the closed dialog. With equal keys the second request confirms the
            // payment already made, so the record count stays at 1 and no question is asked.
            QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
            QCOMPARE(f.backend.recordsMade(path), 1);
            return;
        }
        QTRY_VERIFY(!app::DialogService::asked().isEmpty());
        QCOMPARE(app::DialogService::asked().first().title, QString("Earlier payment not confirmed"));
        if (!yes) {
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo(path).size(), 1);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(s.toasts.has("Payment recorded"), 5000);
        const auto sent = f.backend.requestsTo(path);
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent[1].header("Idempotency-Key") != sent[0].header("Idempotency-Key"));
        // A confirmed new payment has a key of its own and does make a second record, beside the
        // first one whose answer was lost.
        QCOMPARE(f.backend.recordsMade(path), 2);
    }

    // An invoice the reader cannot read keeps its place in the list as an
    // unreadable row.
    void unreadableInvoiceKeepsItsPlace() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // A bare number where a line object belongs makes this invoice unreadable, though its id
        // and reference are fine.
        const Json bad{{"id", 9}, {"reference_number", "SMPL-INV-9"}, {"items", Json::array({5})}};
        f.backend.on("POST", "invoices/list", CannedResponse::json(page(Json::array({storedInvoice(), bad}))));
        Screen s;
        auto list = s.open(new app::InvoicesListView);
        // Two invoices came, so one card and one unreadable row account for both. Dropping the bad
        // one would leave the user with a list that is silently too short.
        QTRY_COMPARE(list->findChildren<QWidget*>("unreadableRow").size(), 1);
        QCOMPARE(list->findChildren<app::ProcurementDocumentCard*>().size(), 1);
    }

    // The invoice as a clerk sees it: five tabs, two payments, the dialog.
    void invoiceScreens() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json inv = storedInvoice();
        inv["due_date"] = "2026-12-01";
        f.backend.on("GET", "invoices/5", CannedResponse::json(inv));
        Screen s;
        auto detail = s.open(new app::ProcurementInvoiceDetailView(5));
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        QStringList tabs;
        for (int i = 0; i < detail->tabs()->count(); ++i) tabs << detail->tabs()->tabText(i);
        QCOMPARE(tabs, QStringList({"Overview", "Items", "Payments", "Timeline", "Attachments"}));
        s.shoot("invoice_detail_overview");
        // Tab 2 is "Payments" in the order checked above. The titles take the currency from the
        // invoice and the amount from either key: "250.00" under "amount" and 100 under
        // "paid_amount".
        detail->selectTab(2);
        const auto titles = detail->findChildren<QLabel*>("paymentTitle");
        QCOMPARE(titles.size(), 2);
        QCOMPARE(titles[0]->text(), QString("USD 250"));
        QCOMPARE(titles[1]->text(), QString("USD 100"));
        s.shoot("invoice_detail_payments");
        detail->recordPayment();
        QVERIFY(detail->paymentDialog());
        detail->paymentDialog()->amountField()->setText("250");
        s.shoot("invoice_payment_dialog");
    }

    // A director sees the tabs but no action area at all.
    void directorReadsOnly() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "invoices/5", CannedResponse::json(storedInvoice()));
        // The same sent invoice shows the payment button to the default manager role in the
        // overdue test, so its absence here comes from the role and not from the status.
        Screen d(QStringLiteral("director"));
        auto read = d.open(new app::ProcurementInvoiceDetailView(5));
        QTRY_VERIFY(read->showing() == app::GenericProcurementDetailView::Showing::document);
        QVERIFY(!read->findChild<QPushButton*>("recordPayment"));
        QVERIFY(!read->foot());
    }

    // The dashboard's "Create" sheet opens the two forms.
    void createSheetOpensTheForms_data() {
        // The first column is the label of the option in the sheet, the second the object name of
        // the page it has to open.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("form");
        QTest::newRow("delivery note") << "Delivery Note" << "deliveryNoteFormView";
        QTest::newRow("invoice") << "Invoice" << "procurementInvoiceFormView";
    }
    void createSheetOpensTheForms() {
        QFETCH(QString, option);
        QFETCH(QString, form);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        offerMethods(f.backend);
        Json j{{"id", 5}, {"name", "Sample Supplies Ltd"}, {"document_code", "SMPL"},
               {"main_business_type", {{"id", 7}, {"name", "Procurement"}, {"slug", "procurement"}}}};
        Screen s;
        // Replaces the business that Screen set with one read from JSON, before the dashboard
        // opens and reads it.
        s.root.holder<app::EntityManagement>()->editBusinessModel(std::make_shared<const app::Business>(*app::Business::fromJson(j)), false);
        auto d = s.open(new app::ProcurementDashboard(false));
        d->openCreateChoice();
        QWidget* row = nullptr;
        // The lambda runs again on each try, since the options appear only once the sheet is
        // built. It finds the row by its label property and leaves it in the pointer for the click
        // below.
        QTRY_VERIFY([&] {
            for (QWidget* o : s.root.findChildren<QWidget*>("createOption"))
                if (o->property("label").toString() == option) row = o;
            return row != nullptr;
        }());
        // Lets the sheet come to rest first, so that the click meets the row where its rectangle
        // says it is.
        QTest::qWait(400);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QTRY_COMPARE(s.top()->objectName(), form);
        // The sheet closes while the form opens. Looking again after a pause shows that the form
        // stays on top and is not taken away together with the sheet.
        QTest::qWait(300);
        QCOMPARE(s.top()->objectName(), form);
    }

    // The delivery note form as the clerk fills it.
    void deliveryNoteFormScreen() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "delivery-notes/4", CannedResponse::json(storedNote()));
        Screen s;
        auto form = s.open(new app::DeliveryNoteFormView(4, nullptr, [] { return kToday; }));
        QVERIFY(waitForm(form));
        s.shoot("delivery_note_form");
    }
};

TAVU_TEST_MAIN(TestInvoices)
}  // namespace test_invoices

#include "test_invoices.moc"
