// The purchase order and request for quotation forms over the fake back
// end: the bodies they send, the checks before them, what a supplier or a
// request fills in, an edit starting from the stored document, the answers
// to a save, and the screens that open the forms.
#include "offline/offline_test_util.h"
#include "business_price/business_price.h"
#include "documents/document_files.h"
#include "widgets/listing_context.h"
#include "procurement/dashboard/procurement_dashboard.h"
#include "procurement/grns/grn_detail_view.h"
#include "procurement/grns/grn_form_view.h"
#include "procurement/models/market_category.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/models/procurement_rfq.h"
#include "procurement/purchase_orders/purchase_order_detail_view.h"
#include "procurement/purchase_orders/purchase_order_form_view.h"
#include "procurement/rfqs/rfq_detail_view.h"
#include "procurement/rfqs/rfq_form_view.h"
#include "procurement/ui/procurement_pages.h"
#include "procurement/ui/purchasing_pages.h"
#include "procurement/widgets/document_action_buttons.h"
#include "procurement/widgets/line_item_editor.h"
#include "widgets/amount_field.h"
#include "procurement/widgets/line_items_model.h"
#include "procurement/widgets/purchasing_form_rows.h"
#include "products/product_model.h"
#include "purchasing_fixture.h"
#include "reports/pdf_probe.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/support/page_names.h"
#include "suppliers/supplier_model.h"
#include "suppliers/ui/supplier_pages.h"
#include "support/amount_table.h"
#include "support/visible_area.h"
#include "support/zone_scope.h"
#include "widgets/back_bar.h"
#include "widgets/field_needs_value.h"
#include "widgets/elided_label.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace test_purchasing_forms {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using namespace purchasingtest;

// Sets only the five fields given here and leaves the rest of the model at its defaults. An empty
// optional stands for a supplier who has no such value. That matters in the tests: a supplier
// without a currency leaves the form's currency unchosen, so the next check on save can be
// reached. Tests that need an address or payment terms set them on the result.
app::SupplierModel supplierModel(int64_t id, const QString& name, std::optional<QString> currency = std::nullopt,
                                 std::optional<int64_t> making = std::nullopt, std::optional<int64_t> shipping = std::nullopt) {
    app::SupplierModel s;
    s.id = id;
    s.name = name;
    s.defaultCurrency = currency;
    s.usualManufacturingDays = making;
    s.usualShippingDays = shipping;
    return s;
}

// The picker pages answer at once with what the test gives them.
void answerSupplier(const app::SupplierModel& s) {
    // Registering replaces the page behind this name for the whole process, and a second call
    // replaces the first: rfqFormSaves() picks two different suppliers that way. The supplier is
    // captured by value, so the caller's object may be gone by the time the page is built. The
    // arguments are recorded in opened() first, so a test can check what the form passed to the
    // picker.
    app::PageFactory::registerPage(app::pages::kSelectSupplierView,
                                   [s](const app::PageArgs& args) {
                                       opened().append({app::pages::kSelectSupplierView, args});
                                       return new Closer(QVariant::fromValue(s));
                                   });
}
// Unlike the supplier and request pickers, this one leaves no entry in opened(), so a test cannot
// look there for the category page.
void answerCategory(int64_t id, const QString& name) {
    app::MarketCategory c;
    c.id = id;
    c.name = name;
    app::PageFactory::registerPage(app::pages::kSelectMarketCategoryView,
                                   [c](const app::PageArgs&) { return new Closer(QVariant::fromValue(c)); });
}
void answerRfq(const Json& j) {
    auto r = app::ProcurementRfq::fromJson(j);
    // QVERIFY returns from this helper only. A request that does not parse marks the test as
    // failed, but the caller still goes on to its next line.
    QVERIFY(r);
    const app::SharedRfq shared = std::make_shared<const app::ProcurementRfq>(*r);
    app::PageFactory::registerPage(app::pages::kSelectRfqView, [shared](const app::PageArgs& args) {
        opened().append({app::pages::kSelectRfqView, args});
        return new Closer(QVariant::fromValue(shared));
    });
}
// Without a unit or a cost price the listing shows what the order form falls back on.
// orderCreateAnswers() leaves the unit out and expects "pcs", and gives both a cost of 650 and a
// price of 800 and expects 650.
app::SharedBusinessPrice listing(int64_t id, const QString& name, std::optional<QString> unit, double price,
                                 std::optional<double> cost = std::nullopt) {
    auto l = std::make_shared<app::BusinessPrice>();
    l->id = id;
    l->price = price;
    l->costPrice = cost;
    l->unit = unit;
    auto p = std::make_shared<app::ProductModel>();
    p->name = name;
    l->product = p;
    return l;
}
void answerListing(const app::SharedBusinessPrice& l) {
    app::PageFactory::registerPage(app::pages::kSelectBusinessPrice, [l](const app::PageArgs&) { return new Closer(QVariant::fromValue(l)); });
}

// The local calendar day in the same text form the bodies carry, so it can be compared with a date
// button's text or put straight into an expected body.
QString today() { return QDate::currentDate().toString("yyyy-MM-dd"); }
// The keys come out in the order they were written, because ordered_json keeps insertion order.
// With the default nlohmann::json they would be sorted by name and a check on the order of the
// body's fields would prove nothing.
QStringList keysOf(const Json& j) {
    QStringList out;
    for (const auto& [k, v] : j.items()) out << QString::fromStdString(k);
    return out;
}
// Writes the value out and reads it back, so that a body built in code and one read from text have
// both been through the same text form before they are compared.
Json parsed(const Json& j) { return Json::parse(j.dump()); }

// Sends a real mouse press and release to the middle of the widget. It takes any QWidget, so the
// save button needs no click() of its own.
void press(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }

// Waits for a picker page to close and hand its value back.
void settle() {
    // An event handled in one round may post another, as a closing page does when it hands on its
    // value, so several rounds run. The wait then keeps handling events for 20 ms, which lets
    // short timers fire too.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QTest::qWait(20);
}

// An order that does not parse gives a null pointer here instead of a failed check, so the test
// that uses it has to notice.
app::SharedPurchaseOrder storedOrder(const Json& j) {
    auto p = app::ProcurementPurchaseOrder::fromJson(j);
    return p ? std::make_shared<const app::ProcurementPurchaseOrder>(*p) : nullptr;
}
app::SharedRfq storedRfq(const Json& j) {
    auto r = app::ProcurementRfq::fromJson(j);
    return r ? std::make_shared<const app::ProcurementRfq>(*r) : nullptr;
}

// A draft order as stored, with every header field set.
Json fullOrder() {
    // Starts from the shared draft, whose id is 2 as the update path in the edit test shows, and
    // overwrites or adds fields. The edit test compares many of these values literally, so a
    // change here has to be made there too.
    Json o = order("draft");
    o["exchange_rate_to_ugx"] = 3700.5;
    o["origin_country"] = "Kenya";
    o["ship_via"] = "Road";
    o["deliver_to"] = "Main store";
    o["notes"] = "Net 30";
    o["contract_reference_no"] = "C-1";
    o["supplier_reference"] = "S-9";
    o["pfi_reference"] = "PFI-4";
    o["ship_to_address"] = "Port Bell Road";
    // The two lead times differ on purpose of comparison: the edit test expects 20 in the shipping
    // field, so a form that swapped them would show 10.
    o["expected_manufacturing_days"] = 10;
    o["expected_shipping_days"] = 20;
    // A stamp with a zone: 21:30 UTC is the next morning in Kampala.
    o["order_date"] = "2026-12-10T21:30:00Z";
    // The arrival agrees with the lead times above: 10 + 20 = 30 days after 2026-12-10 is
    // 2027-01-09. Counted from the 11th, the local day of the stamp, it would be 2027-01-10.
    o["due_date"] = "2027-01-09";
    o["expected_arrival"] = "2027-01-09";
    o["market_category_id"] = 2;
    o["market_category"] = {{"id", 2}, {"name", "Food & beverage"}};
    o["items"] = Json::array({poLine(1, "Maize flour", 100, 1500), poLine(2, "Rice", 20, 2000)});
    return o;
}

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test builds its own fixture and screen, so requests and toasts do not carry
// over between rows. What does carry over is process-wide: the page registrations, the opened()
// list and the dialog answers, which init() and cleanup() reset.
class TestPurchasingForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { app::registerProcurementPages(); }
    // Runs before every row, not just every test. An answer left over from a failed row would be
    // given to the next dialog, and an old entry in opened() would break the tests that read its
    // first entry or its size.
    void init() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
        opened().clear();
        app::registerPurchasingPages();
    }
    // Qt Test calls this after a failed row as well, so the pages a test has swapped for its own
    // answers are registered again before the next one starts.
    void cleanup() {
        app::registerSupplierPages();
        app::registerProcurementPages();
    }

    // A new order: today's date, empty due and arrival dates, its title
    // and button, the eleven incoterms.
    void newOrderStartsBlank() {
        // Declared before the Screen, so it is destroyed after it: the widgets go first while the
        // fake back end and its database are still there. The tests below keep this order.
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        auto form = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView, {});
        // No document was passed, and that is what makes the form a new order rather than an edit.
        QVERIFY(form && !form->editing());
        QCOMPARE(form->orderDate(), std::optional<QDate>(QDate::currentDate()));
        QCOMPARE(qobject_cast<QPushButton*>(form->field("order_date"))->text(), today());
        QCOMPARE(qobject_cast<QPushButton*>(form->field("due_date"))->text(), QString("Select date"));
        QCOMPARE(qobject_cast<QPushButton*>(form->field("expected_arrival"))->text(), QString("Select date"));
        QCOMPARE(form->findChild<app::BackBar*>()->titleLabel()->text(), QString("New Purchase Order"));
        QCOMPARE(form->saveButton()->label(), QString("Save Draft"));
        QCOMPARE(form->supplierRow()->shownText(), QString("Select Supplier"));
        // The list holds the codes alone, with no blank entry at the top. That nothing is chosen
        // yet shows only in the save being refused, which orderChecksInOrder() covers.
        auto incoterm = qobject_cast<QComboBox*>(form->field("incoterm"));
        QStringList codes;
        for (int i = 0; i < incoterm->count(); ++i) codes << incoterm->itemText(i);
        QCOMPARE(codes, (QStringList{"EXW", "FCA", "CPT", "CIP", "DAP", "DPU", "DDP", "FAS", "FOB", "CFR", "CIF"}));
        QCOMPARE(form->lines()->heading()->text(), QString("Line Items (0)"));
        QVERIFY(form->linkRfqButton());
    }

    // A purchase-order line's price and quantity go through the one amount
    // field: "-500" or "1e309" is refused with its sentence under the field
    // and changes nothing; "1,500.50" is taken as 1500.5.
    void orderLineTakesTypedAmountsAsShown() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        s.root.resize(1100, 1300);
        auto form = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView, {});
        auto lines = form->lines();
        lines->model()->addProduct(300, QStringLiteral("Mineral water 500 ml"), QStringLiteral("Bottles"), 700.0);
        QCoreApplication::processEvents();
        lines->editPrice(0);
        QWidget* dialog = nullptr;
        // The assignment sits inside the condition, so each retry searches again and the pointer
        // is set in the round that finds the dialog.
        QTRY_VERIFY((dialog = s.root.findChild<QWidget*>("editPriceDialog")) != nullptr);
        auto field = dialog->findChild<app::AmountField*>("lineValue");
        QVERIFY(field);
        field->setText("-500");
        // The button is found by its text and the lambda is called on the spot. The cast on the
        // last return is needed because both returns must have the same type for the lambda's
        // return type to be deduced; a bare nullptr would not compile.
        auto confirm = [&] {
            for (auto* b : dialog->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("Confirm")) return b;
            return static_cast<QPushButton*>(nullptr);
        }();
        QVERIFY(confirm);
        confirm->click();
        // The label under a field is named after the field with "Sentence" added, here and in the
        // order form. isVisibleTo() asks whether it would show if the dialog did, so the result
        // does not depend on the window itself being on screen.
        auto sentence = dialog->findChild<QLabel*>("lineValueSentence");
        QVERIFY(sentence && sentence->isVisibleTo(dialog));
        QCOMPARE(sentence->text(), QString("The unit price cannot be negative."));
        s.shoot("purchase_order_line_refuses_negative");
        // A refused value leaves the model as it was and the dialog open. The next step types into
        // the same field and presses the same button.
        QCOMPARE(lines->model()->line(0)["unit_price"], Json(700.0));
        field->setText("1,500.50");
        confirm->click();
        QTRY_VERIFY(!s.root.findChild<QWidget*>("editPriceDialog"));
        QCOMPARE(lines->model()->line(0)["unit_price"], Json(1500.5));
        s.shoot("purchase_order_line");
        // The quantity: whole or with decimals, never a sign or an exponent.
        const QList<std::pair<QString, QString>> refused{{"-500", "The quantity cannot be negative."},
                                                         {"1e309", "Enter the quantity as a number, such as 1500 or 1,500.50."},
                                                         {"0", "Invalid quantity"},
                                                         {"12345678901234567890", "The quantity cannot be more than 1,000,000,000,000."}};
        // setQuantityText() gives back the sentence when it refuses and nothing when it accepts.
        // An accepted text turns into an empty string here, which matches none of the expected
        // sentences, so a wrong acceptance fails as well as a wrong sentence.
        for (const auto& [typed, why] : refused) QCOMPARE(lines->model()->setQuantityText(0, typed).value_or(QString()), why);
        // No sentence back means the text was taken; the comma is read as a thousands separator,
        // so the quantity becomes 1500 and not 1.5.
        QVERIFY(!lines->model()->setQuantityText(0, "1,500"));
        QCOMPARE(lines->model()->line(0)["quantity"], Json(1500));
    }

    // The four checks stop the saves in their order; the fifth save goes.
    void orderChecksInOrder() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "purchase-orders", CannedResponse::json({{"message", "Created"}}));
        // This supplier has no default currency. With one, choosing the supplier would fill the
        // form's currency and the second check could never be seen.
        answerSupplier(supplierModel(11, "Jinja Mills"));
        answerCategory(2, "Food & beverage");
        Screen s;
        auto form = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView, {});
        QStringList errors;
        // Adds the newest toast only when the press produced one. A press that says nothing leaves
        // the list one entry short, so the comparison below catches a missing message as well as
        // messages in the wrong order.
        auto pressSave = [&] {
            const int before = s.toasts.seen.size();
            press(form->saveButton());
            settle();
            if (s.toasts.seen.size() > before) errors << s.toasts.seen.last().second;
        };
        pressSave();
        form->supplierRow()->click();
        settle();
        // The picker is told which business to list suppliers for. It is the fixture's business,
        // the same 5 the saved bodies carry as business_id.
        QCOMPARE(opened().first().args.value("businessId").toLongLong(), 5);
        pressSave();
        form->setCurrency("UGX");
        pressSave();
        form->setIncoterm("DAP");
        pressSave();
        QCOMPARE(errors, (QStringList{"Please select a supplier", "Please select a currency", "Please select an incoterm",
                                      "Please select a market category"}));
        // Four refused saves must not have reached the back end; the request counted at the end is
        // therefore the fifth save's own.
        QCOMPARE(f.backend.requestsTo("purchase-orders").size(), 0);
        form->findChild<QPushButton*>("categoryBox")->click();
        settle();
        QCOMPARE(form->categoryBox()->shownText(), QString("Food & beverage"));
        // The button that clears the category is shown once a category is set, as it is on an edit
        // that starts with one.
        QVERIFY(form->findChild<QPushButton*>("clearCategory")->isVisibleTo(form));
        press(form->saveButton());
        QTRY_COMPARE(f.backend.requestsTo("purchase-orders").size(), 1);
    }

    // A save refused for a field that needs a value says why, and brings
    // that field into view, marked and focused, wherever the person had
    // scrolled to: the order's incoterm, a received line's batch number.
    void refusedSaveShowsTheField_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("message");
        QTest::newRow("purchase order without an incoterm") << "order" << "Please select an incoterm";
        // The empty message makes the test skip the toast check for this row; the scrolling, the
        // mark and the focus are still checked.
        QTest::newRow("goods received note without a batch number") << "grn" << "";
    }
    void refusedSaveShowsTheField() {
        QFETCH(QString, form);
        QFETCH(QString, message);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        answerSupplier(supplierModel(11, "Jinja Mills"));
        Screen s;
        // The window is kept low so that neither form fits in it. Otherwise the field could not be
        // scrolled out of view and the test would show nothing.
        s.root.resize(1280, 720);
        QWidget* page = nullptr;
        QWidget* field = nullptr;
        QWidget* save = nullptr;
        if (form == "order") {
            auto po = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView, {});
            // The supplier and the currency are filled in because their checks come before the
            // incoterm's. Without them the save would stop at an earlier field.
            po->supplierRow()->click();
            settle();
            po->setCurrency("UGX");
            page = po;
            field = po->field("incoterm");
            save = po->saveButton();
        } else {
            Json o = order("sent");
            // Twelve lines make the received note much taller than the window, so the tenth line
            // can be out of view when the save is pressed.
            o["items"] = Json::array();
            for (int i = 1; i <= 12; ++i) o["items"].push_back(poLine(i, "Maize flour", 10, 1500));
            auto p = app::ProcurementPurchaseOrder::fromJson(o);
            QVERIFY(p);
            auto grn = s.open<app::GrnFormView>(
                app::pages::kGrnFormView,
                {{"purchaseOrder", QVariant::fromValue(app::SharedPurchaseOrder(std::make_shared<const app::ProcurementPurchaseOrder>(*p)))}});
            // Every line gets a storage value and every line but index 9 a batch number, so that
            // one empty field is the only batch number the save can stop at.
            for (int i = 0; i < 12; ++i) {
                // Typed, as a person does: the line takes its values from typing.
                QTest::keyClicks(grn->controls(i).storage, "A1");
                if (i != 9) QTest::keyClicks(grn->controls(i).batch, "B-" + QString::number(i));
            }
            page = grn;
            field = grn->controls(9).batch;
            save = grn->saveButton();
        }
        settle();
        testsupport::scrollAll(page, form == "order");
        settle();
        // Makes sure the field really is out of view before the save. If it were already visible,
        // the check after the save would pass without the form having scrolled at all.
        QVERIFY(!testsupport::insideVisibleArea(field));
        press(save);
        settle();
        if (!message.isEmpty()) QCOMPARE(s.toasts.seen.last().second, message);
        // The field may come into view a little after the press, so this check retries; the mark
        // and the focus are read once it has.
        QTRY_VERIFY(testsupport::insideVisibleArea(field));
        QVERIFY(app::FieldNeedsValue::isMarked(field));
        QVERIFY(field->hasFocus());
        s.shoot("refused_save_" + form);
        // The refusal has to happen in the form: nothing may have been sent to either document's
        // path.
        QCOMPARE(f.backend.requestsTo(form == "order" ? "purchase-orders" : "goods-received-notes").size(), 0);
        // The mark goes with the person's first change.
        if (auto* line = qobject_cast<QLineEdit*>(field)) QTest::keyClicks(line, "B-9");
        else qobject_cast<QComboBox*>(field)->setCurrentIndex(1);
        QVERIFY(!app::FieldNeedsValue::isMarked(field));
    }

    // What a save sends, by the exchange rate typed: none, a number, or
    // text that is no number (refused: it would clear a stored rate).
    void orderBodies_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("days");
        // Each row holds the whole body, because the test compares everything sent. A key too many
        // fails just as a missing one does.
        QTest::addColumn<QByteArray>("expected");  // empty: refused
        const QString d = today();
        // Fields left empty on a new order are left out of the body, not sent as null, and with no
        // lines there is no items key at all. An edit behaves differently: there an emptied field
        // is sent as null and removed lines as an empty list.
        QTest::newRow("minimal") << "" << ""
                                 << QStringLiteral(R"({"business_id":5,"supplier_id":11,"currency":"UGX","incoterm":"DAP",)"
                                                   R"("market_category_id":2,"order_date":"%1"})").arg(d).toUtf8();
        // The blanks around the number are typed too and must not stop it from being read. The
        // rate comes right after the currency in the body, and the test checks that position.
        QTest::newRow("rate") << " 3700.5 " << ""
                              << QStringLiteral(R"({"business_id":5,"supplier_id":11,"currency":"UGX","exchange_rate_to_ugx":3700.5,)"
                                                R"("incoterm":"DAP","market_category_id":2,"order_date":"%1"})").arg(d).toUtf8();
        QTest::newRow("rate abc") << "abc" << "" << QByteArray();
        QTest::newRow("rate 3.7.0") << "3.7.0" << "" << QByteArray();
        // One lead time typed by hand is sent alone: the expected body has no expected_arrival,
        // since no supplier with lead times was applied after it.
        QTest::newRow("lead days") << "" << "7"
                                   << QStringLiteral(R"({"business_id":5,"supplier_id":11,"currency":"UGX","incoterm":"DAP",)"
                                                     R"("expected_manufacturing_days":7,"market_category_id":2,"order_date":"%1"})").arg(d).toUtf8();
    }
    void orderBodies() {
        QFETCH(QString, rate);
        QFETCH(QString, days);
        QFETCH(QByteArray, expected);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "purchase-orders", CannedResponse::json({{"message", "Created"}}));
        Screen s;
        auto form = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView, {});
        // Applies the supplier, and below it the category, directly rather than through the picker
        // pages, so this test needs no page replaced.
        form->applySupplier(supplierModel(11, "Jinja Mills"));
        form->setCurrency("UGX");
        form->setIncoterm("DAP");
        app::MarketCategory c;
        c.id = 2;
        form->applyMarketCategory(c);
        QTest::keyClicks(qobject_cast<QLineEdit*>(form->field("exchange_rate_to_ugx")), rate);
        QTest::keyClicks(qobject_cast<QLineEdit*>(form->field("expected_manufacturing_days")), days);
        press(form->saveButton());
        // In a refused row the toast is waited for first, then another 50 ms pass, so that a
        // request sent by mistake would have time to arrive before the count is read.
        if (expected.isEmpty()) {
            QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "Enter a valid exchange rate"));
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo("purchase-orders").size(), 0);
            QCOMPARE(s.top(), form);  // everything typed stays
            return;
        }
        QTRY_COMPARE(f.backend.requestsTo("purchase-orders").size(), 1);
        const Json sent = f.backend.requestsTo("purchase-orders").first().json;
        const Json want = Json::parse(expected.constData());
        // The values are compared first and the key order separately, so a failure tells a wrong
        // value from fields sent in another order.
        QCOMPARE(parsed(sent), parsed(want));
        QCOMPARE(keysOf(sent), keysOf(want));  // in the order of the form's table
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Created"));
    }

    // Every typed number of the order through the one amount field, the
    // rate and the lead days: refused with its sentence and nothing sent,
    // or sent exactly; a days text that does not read never becomes 0 or null.
    void typedOrderNumbers_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("problem");
        // The shared table gives the typed text and either the number to be sent or the problem to
        // be shown. An empty "sent" marks a refused row. The same table serves both fields, so
        // they are held to the same rules for reading a number.
        for (const auto& r : testsupport::numberRows(6))
            QTest::newRow(qPrintable(QStringLiteral("rate: %1").arg(r.name)))
                << "exchange_rate_to_ugx" << "The exchange rate" << r.typed << r.sent << r.problem;
        for (const auto& r : testsupport::numberRows(0))
            QTest::newRow(qPrintable(QStringLiteral("days: %1").arg(r.name)))
                << "expected_manufacturing_days" << "The manufacturing days" << r.typed << r.sent << r.problem;
        // A row only the days have: they count whole days, so 2.5 is refused, not rounded to 2 or
        // 3.
        QTest::newRow("days: a fraction") << "expected_manufacturing_days" << "The manufacturing days" << "2.5" << ""
                                          << "The amount must be a whole number.";
    }
    void typedOrderNumbers() {
        QFETCH(QString, key);
        QFETCH(QString, what);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "purchase-orders", CannedResponse::json({{"message", "Created"}}));
        Screen s;
        auto form = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView, {});
        form->applySupplier(supplierModel(11, "Jinja Mills"));
        form->setCurrency("UGX");
        form->setIncoterm("DAP");
        app::MarketCategory c;
        c.id = 2;
        form->applyMarketCategory(c);
        // setText() puts the text in whole, whereas key presses can be held back by a validator,
        // so the save itself has to judge it. The temporary byte array behind constData() lives
        // until the end of this statement, long enough for the call to field().
        qobject_cast<QLineEdit*>(form->field(key.toLatin1().constData()))->setText(typed);
        press(form->saveButton());
        // The label must exist whether or not the value is refused; only its text and whether it
        // is hidden depend on the outcome.
        auto sentence = form->findChild<QLabel*>(key + "Sentence");
        QVERIFY(sentence);
        if (sent.isEmpty()) {
            const QString said = testsupport::sentenceFor(problem, what, "");
            // The toasts differ by field. A bad rate gives one fixed message while the exact
            // reason stands under the field; bad days give that same reason in both places.
            QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, key.startsWith("exchange") ? QString("Enter a valid exchange rate") : said));
            QCOMPARE(sentence->text(), said);
            QVERIFY(!sentence->isHidden());
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo("purchase-orders").size(), 0);
            return;
        }
        QTRY_COMPARE(f.backend.requestsTo("purchase-orders").size(), 1);
        // The number is taken from the text of the body, not from parsed JSON. Parsing into a
        // double could round both sides alike and hide a digit lost on the way.
        const QString raw = testsupport::rawNumberAt(f.backend.requestsTo("purchase-orders").first().body, key);
        QVERIFY2(testsupport::sameDecimal(raw, sent), qPrintable(raw));
    }

    // A supplier fills only empty fields, then the arrival follows the lead
    // times from the order date; a currency already chosen stays.
    void supplierFillsEmptyFields_data() {
        QTest::addColumn<QString>("typed");  // into "Manufacturing Days" first
        QTest::addColumn<QVariant>("making");
        QTest::addColumn<QVariant>("shipping");
        QTest::addColumn<int>("arrival");  // days after the order date; -1: none set
        QTest::newRow("10 + 20 on empty fields") << "" << QVariant(10) << QVariant(20) << 30;
        // The 5 typed first stays and only the empty shipping field is filled, so the arrival is 5
        // + 20 = 25 days after the order date, not 30.
        QTest::newRow("5 typed first") << "5" << QVariant(10) << QVariant(20) << 25;
        QTest::newRow("no lead times") << "" << QVariant() << QVariant() << -1;
        // A total of zero days sets no arrival; it does not put the arrival on the order date
        // itself.
        QTest::newRow("0 typed, none given") << "0" << QVariant() << QVariant() << -1;
    }
    void supplierFillsEmptyFields() {
        QFETCH(QString, typed);
        QFETCH(QVariant, making);
        QFETCH(QVariant, shipping);
        QFETCH(int, arrival);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        auto form = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView, {});
        auto manufacturing = qobject_cast<QLineEdit*>(form->field("expected_manufacturing_days"));
        // For the rows with an empty text this sends no keys, so the field stays untouched and is
        // open to the supplier's value.
        QTest::keyClicks(manufacturing, typed);
        QTest::keyClicks(qobject_cast<QLineEdit*>(form->field("deliver_to")), "Gate 2");
        // Chosen before the supplier, whose own currency is USD. The body must still say KES at
        // the end.
        form->setCurrency("KES");
        auto supplier = supplierModel(11, "Jinja Mills", QString("USD"),
                                      making.isValid() ? std::optional<int64_t>(making.toInt()) : std::nullopt,
                                      shipping.isValid() ? std::optional<int64_t>(shipping.toInt()) : std::nullopt);
        supplier.shippingAddress = "Port Bell Road";
        supplier.paymentTerms = "Net 30";
        answerSupplier(supplier);
        form->supplierRow()->click();
        settle();
        QCOMPARE(form->supplierRow()->shownText(), QString("Jinja Mills"));
        // The field shows the supplier's days only when nothing was typed and the supplier has
        // some; in every other row it shows exactly what was typed.
        QCOMPARE(manufacturing->text(), typed.isEmpty() && making.isValid() ? making.toString() : typed);
        QCOMPARE(qobject_cast<QLineEdit*>(form->field("deliver_to"))->text(), QString("Gate 2"));
        QCOMPARE(qobject_cast<QPlainTextEdit*>(form->field("notes"))->toPlainText(), QString("Net 30"));
        // Counted from today because the form is new and its order date was not changed.
        const auto expect = arrival < 0 ? std::nullopt : std::optional<QDate>(QDate::currentDate().addDays(arrival));
        QCOMPARE(form->expectedArrival(), expect);
        // Reads the body the form would send without saving it. A missing key gives JSON null
        // here, which fails the comparison instead of throwing.
        QCOMPARE(form->body()->value("currency", Json()), Json("KES"));
        QCOMPARE(form->body()->value("supplier_id", Json()), Json(11));
    }

    // A request picked on the form: its link, supplier and currency always;
    // its lines only onto an order without lines.
    void requestPickedOnTheForm_data() {
        QTest::addColumn<bool>("hasLines");
        QTest::newRow("empty form") << false;
        QTest::newRow("a line already") << true;
    }
    void requestPickedOnTheForm() {
        QFETCH(bool, hasLines);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json r = rfq("sent");
        // Three currencies are in play so the result shows which one wins: UGX on the form, KES as
        // the supplier's default, USD on the request. The request's is expected, replacing even a
        // currency already chosen.
        r["currency"] = "USD";
        r["supplier"] = {{"id", 11}, {"name", "Jinja Mills"}, {"default_currency", "KES"}};
        // The three kinds of line the order has to take over: a section heading, a product with
        // its quantity and unit, and a plain line with only a description.
        r["items"] = Json::array({{{"description", "Drinks"}, {"is_section", true}, {"is_note", false}, {"sort_order", 0}},
                                  {{"business_price_id", 301}, {"product_name", "Orange soda"}, {"quantity", 120}, {"unit", "Bottles"},
                                   {"sort_order", 1}, {"is_section", false}, {"is_note", false}},
                                  {{"description", "Cold chain"}, {"sort_order", 2}, {"is_section", false}, {"is_note", false}}});
        f.backend.on("GET", "rfqs/1", CannedResponse::json(r));
        answerRfq(r);
        answerListing(listing(400, "Cement", QString("bags"), 34000));
        Screen s;
        auto form = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView, {});
        form->setCurrency("UGX");
        // The line is added through the product button, so the order already holds one when the
        // request is picked. None of the request's three lines may then be added to it.
        if (hasLines) {
            form->lines()->productButton()->click();
            settle();
            QCOMPARE(form->lines()->model()->count(), 1);
        }
        form->linkRfqButton()->click();
        settle();
        QCOMPARE(opened().last().args.value("supplierId"), QVariant());  // no supplier yet: none sent
        QCOMPARE(form->rfqId(), std::optional<int64_t>(1));
        QVERIFY(form->findChild<QWidget*>("linkedRfq"));
        const Json b = *form->body();
        QCOMPARE(b["rfq_id"], Json(1));
        QCOMPARE(b["supplier_id"], Json(11));
        QCOMPARE(b["currency"], Json("USD"));
        const Json items = b.value("items", Json::array());
        if (hasLines) {
            QCOMPARE(items.size(), size_t(1));
            QCOMPARE(items[0]["product_name"], Json("Cement"));
        } else {
            QCOMPARE(items.size(), size_t(3));
            QCOMPARE(items[0]["is_section"], Json(true));
            // A request carries no prices, so the order line starts with a price and a tax rate of
            // 0 for the buyer to fill in. The library compares numbers by value, so a quantity of
            // 120 equals the 120.0 written here.
            QCOMPARE(items[1], Json({{"business_price_id", 301}, {"product_name", "Orange soda"}, {"description", ""},
                                     {"quantity", 120.0}, {"unit", "Bottles"}, {"unit_price", 0.0}, {"tax_rate", 0.0},
                                     {"sort_order", 1}, {"is_section", false}, {"is_note", false}}));
            QCOMPARE(items[2]["product_name"], Json("Cold chain"));  // a line without a name takes its description
            QCOMPARE(form->lines()->heading()->text(), QString("Line Items (3)"));
        }
        // "Remove" drops the link only.
        form->findChild<QPushButton*>("removeRfq")->click();
        settle();
        QVERIFY(!form->rfqId());
        QVERIFY(!form->body()->contains("rfq_id"));
        // Removing the link does not undo what the request brought: the supplier stays, and the
        // button to link a request is back.
        QCOMPARE((*form->body())["supplier_id"], Json(11));
        QVERIFY(form->linkRfqButton());
    }

    // An edit starts from the stored order; an unchanged save sends nothing;
    // removing every line sends "items": []; an emptied field goes as null
    // and an untouched date as the order holds it.
    // The stored order was placed at 00:30 on the 11th in Kampala, the shop's
    // zone here, where the form shows that day.
    void orderEditStartsFromTheOrder() {
        // Kampala is three hours ahead of UTC, so the stored 21:30 on the 10th is 00:30 on the
        // 11th there. The form must show, and send back, the 10th as written; one that converted
        // the stamp to local time would give the 11th and fail the date checks below. Declared
        // first so that the zone holds until everything else is gone.
        testsupport::ZoneScope kampala("Africa/Kampala");
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("PUT", "purchase-orders/2", CannedResponse::json({{"message", "Updated"}}));
        f.backend.on("GET", "rfqs/1", CannedResponse::json(rfq("sent")));
        const Json stored = fullOrder();
        Screen s;
        // Starts with a marker text so that two cases can be told apart: a form that closed
        // without a result sets this to an empty variant, and a callback that never ran leaves
        // "none".
        QVariant result = QStringLiteral("none");
        // Pushes the page by hand because the test needs the callback that receives the page's
        // result. Each call builds a new form from the same stored order, so the second edit does
        // not inherit anything from the first.
        auto edit = [&] {
            QWidget* w = app::PageFactory::create(app::pages::kPurchaseOrderFormView,
                                                  {{"document", QVariant::fromValue(storedOrder(stored))}});
            app::NavigationService::push(s.root.pageStack()->at(0), w, [&result](const QVariant& r) { result = r; });
            QCoreApplication::processEvents();
            return qobject_cast<app::PurchaseOrderFormView*>(w);
        };
        auto form = edit();
        QVERIFY(form && form->editing());
        QCOMPARE(form->saveButton()->label(), QString("Update"));
        QCOMPARE(form->supplierRow()->shownText(), QString("Jinja Mills"));
        QCOMPARE(qobject_cast<QLineEdit*>(form->field("exchange_rate_to_ugx"))->text(), QString("3700.5"));
        QCOMPARE(qobject_cast<QComboBox*>(form->field("incoterm"))->currentText(), QString("DAP"));
        QCOMPARE(qobject_cast<QLineEdit*>(form->field("expected_shipping_days"))->text(), QString("20"));
        QCOMPARE(qobject_cast<QPushButton*>(form->field("order_date"))->text(), QString("2026-12-10"));  // the day written, in every zone
        QCOMPARE(form->categoryBox()->shownText(), QString("Food & beverage"));
        QVERIFY(form->findChild<QPushButton*>("clearCategory")->isVisibleTo(form));
        QCOMPARE(form->lines()->model()->count(), 2);
        press(form->saveButton());
        // Only the addresses are compared, so this holds even if the closed form has already been
        // deleted; it must not be used after this point.
        QTRY_VERIFY(s.top() != form);
        QCOMPARE(result, QVariant());  // closed without a result
        QCOMPARE(f.backend.requestsTo("purchase-orders/2").size(), 0);

        form = edit();
        form->lines()->model()->remove(0);
        // The same index again: after the first removal the second line has moved up to 0.
        form->lines()->model()->remove(0);
        qobject_cast<QLineEdit*>(form->field("ship_via"))->clear();
        press(form->saveButton());
        QTRY_COMPARE(f.backend.requestsTo("purchase-orders/2").size(), 1);
        const Json body = f.backend.requestsTo("purchase-orders/2").first().json;
        // The list must be present and empty. Leaving the key out would tell the back end nothing
        // about the lines, so the stored ones could not be known to be removed.
        QCOMPARE(body["items"], Json::array());
        QVERIFY(body.contains("ship_via") && body["ship_via"].is_null());
        QCOMPARE(body["order_date"], Json("2026-12-10"));  // untouched: the order's own day
        QCOMPARE(body["expected_arrival"], Json("2027-01-09"));
        QCOMPARE(body["exchange_rate_to_ugx"], Json(3700.5));
        QCOMPARE(body["notes"], Json("Net 30"));
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Updated"));
        // A result of true tells the page that opened the form that something was saved, unlike
        // the empty result of the unchanged save above.
        QTRY_COMPARE(result, QVariant(true));
    }

    // A create's answer: 200 and 201 are success (the new order's page opens
    // for an id that reads as one); anything else keeps the form.
    void orderCreateAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("detail");  // the id opened; 0 none
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("toast");
        QTest::newRow("200 with id") << 200 << QByteArray(R"({"id":7})") << 7 << true << "Created";
        // An id given as text is still read as a number. The toast is "Created" although the
        // answer's message says "ok", so a successful create does not depend on the wording of the
        // answer.
        QTest::newRow("201 with id as text") << 201 << QByteArray(R"({"message":"ok","id":"8"})") << 8 << true << "Created";
        QTest::newRow("200 without id") << 200 << QByteArray(R"({"message":"ok"})") << 0 << true << "Created";
        // The order was saved, so the form closes with its success toast even though "x7" is no id
        // and no order page can be opened.
        QTest::newRow("200 unreadable id") << 200 << QByteArray(R"({"id":"x7"})") << 0 << true << "Created";
        // A refusal shows the back end's own message; the next row, which has none, shows a fixed
        // text instead.
        QTest::newRow("422") << 422 << QByteArray(R"({"message":"The supplier is inactive."})") << 0 << false
                             << "The supplier is inactive.";
        QTest::newRow("500 without message") << 500 << QByteArray(R"({})") << 0 << false << "Error saving document";
    }
    void orderCreateAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, detail);
        QFETCH(bool, closes);
        QFETCH(QString, toast);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Puts a recording page in place of the real order page, so opened() shows whether it was
        // opened and with which id.
        recordPage(app::pages::kPurchaseOrderDetailView);
        CannedResponse slow = CannedResponse::raw(answer, status, "application/json");
        // The answer is held back for 150 ms, so the second press below lands while the first save
        // is still waiting.
        slow.delayMs = 150;
        f.backend.on("POST", "purchase-orders", slow);
        Screen s;
        auto form = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView,
                                                      {{"businessPrice", QVariant::fromValue(listing(300, "Mineral water", std::nullopt, 800, 650))}});
        const Json line = form->lines()->model()->lines()[0];
        QCOMPARE(line["unit"], Json("pcs"));
        QCOMPARE(line["unit_price"], Json(650.0));  // the cost price before the price
        // The form has no currency yet, so the supplier's UGX fills it and no separate call is
        // needed to get past the currency check.
        form->applySupplier(supplierModel(11, "Jinja Mills", QString("UGX")));
        form->setIncoterm("EXW");
        app::MarketCategory c;
        c.id = 2;
        form->applyMarketCategory(c);
        press(form->saveButton());
        press(form->saveButton());  // busy: the same press again sends nothing
        QTRY_VERIFY(s.toasts.has(toast));
        QTest::qWait(50);
        // Counted after the extra wait, so that a second request would have had time to arrive.
        QCOMPARE(f.backend.requestsTo("purchase-orders").size(), 1);
        QCOMPARE(s.top() != form, closes);
        // Nothing else adds to opened() here, since the supplier and category were applied
        // directly. The size is therefore exactly the number of order pages opened.
        QCOMPARE(opened().size(), detail ? 1 : 0);
        if (detail) QCOMPARE(opened().first().args.value("id").toLongLong(), detail);
        // After a refusal the button has to be usable again, or the person could not correct the
        // form and save once more.
        if (!closes) QVERIFY(!form->saveButton()->isBusy());
    }

    // The request form: a supplier first; its currency only when none is
    // chosen; a listing's line; the new request's page after a create.
    void rfqFormSaves() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        recordPage(app::pages::kRfqDetailView);
        f.backend.on("POST", "rfqs", CannedResponse::json({{"message", "Created"}, {"id", 12}}, 201));
        Screen s;
        auto form = s.open<app::RfqFormView>(app::pages::kRfqFormView,
                                            {{"businessPrice", QVariant::fromValue(listing(300, "Mineral water", QString("Bottles"), 800))}});
        QVERIFY(form && !form->editing());
        QCOMPARE(form->saveButton()->label(), QString("Save Draft"));
        press(form->saveButton());
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "Please select a supplier"));
        QCOMPARE(f.backend.requestsTo("rfqs").size(), 0);
        answerSupplier(supplierModel(11, "Jinja Mills", QString("USD")));
        form->supplierRow()->click();
        settle();
        // The second supplier uses KES, but the first pick has already set USD on the empty form.
        // The body below must hold supplier 12 with currency USD.
        answerSupplier(supplierModel(12, "Mombasa Traders", QString("KES")));
        form->supplierRow()->click();
        settle();
        QCOMPARE(form->supplierRow()->shownText(), QString("Mombasa Traders"));
        // The answer is stored before the click and is handed to the date dialog that the button
        // opens. The argument true of dateField() stands for the response deadline, false for the
        // request date.
        app::DialogService::setNextAnswer(QDate::currentDate().addDays(7));
        form->dateField(true)->button()->click();
        settle();
        QTest::keyClicks(form->notesField(), "  Quote delivered prices  ");
        // The blanks around the section name and the notes are cut off: the expected body has
        // "Drinks" and "Quote delivered prices" without them.
        form->lines()->model()->addSection("  Drinks ");
        press(form->saveButton());
        QTRY_COMPARE(f.backend.requestsTo("rfqs").size(), 1);
        const Json sent = f.backend.requestsTo("rfqs").first().json;
        // The listing's line starts with a quantity of 1 and carries no price, though the listing
        // has one of 800: a request asks for prices. The lines are numbered by position, 0 for the
        // product and 1 for the section.
        const Json want{{"business_id", 5},
                        {"supplier_id", 12},
                        {"currency", "USD"},
                        {"request_date", today().toStdString()},
                        {"response_deadline", QDate::currentDate().addDays(7).toString("yyyy-MM-dd").toStdString()},
                        {"notes", "Quote delivered prices"},
                        {"items", Json::array({{{"business_price_id", 300}, {"product_name", "Mineral water"}, {"description", ""},
                                                {"quantity", 1}, {"unit", "Bottles"}, {"sort_order", 0}, {"is_section", false},
                                                {"is_note", false}},
                                               {{"description", "Drinks"}, {"sort_order", 1}, {"is_section", true}, {"is_note", false}}})}};
        QCOMPARE(parsed(sent), parsed(want));
        QCOMPARE(keysOf(sent), keysOf(want));
        // opened() also holds the two supplier picks, so the request's page is looked for by name
        // instead of by the size of the list.
        QTRY_VERIFY(std::any_of(opened().cbegin(), opened().cend(), [](const Opened& o) { return o.page == app::pages::kRfqDetailView; }));
        QCOMPARE(opened().last().args.value("id").toLongLong(), 12);
        QVERIFY(s.toasts.has(app::ToastKind::Success, "Created"));
    }

    // A request's edit: pre-filled; unchanged sends nothing; cleared notes
    // go as null; the lines only when they changed.
    void rfqEditStartsFromTheRequest() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("PUT", "rfqs/1", CannedResponse::json({{"message", "Updated"}}));
        Json stored = rfq("draft");
        stored["notes"] = "Quote delivered prices";
        stored["response_deadline"] = "2026-12-20";
        Screen s;
        // Opens a new form from the same stored request each time, so the second half of the test
        // starts again from unchanged fields.
        auto open = [&] {
            return s.open<app::RfqFormView>(app::pages::kRfqFormView, {{"document", QVariant::fromValue(storedRfq(stored))}});
        };
        auto form = open();
        QVERIFY(form && form->editing());
        QCOMPARE(form->saveButton()->label(), QString("Update"));
        QCOMPARE(form->supplierRow()->shownText(), QString("Jinja Mills"));
        QCOMPARE(form->dateField(false)->day(), std::optional<QDate>(QDate(2026, 12, 1)));
        QCOMPARE(form->dateField(true)->button()->text(), QString("2026-12-20"));
        QCOMPARE(form->lines()->model()->count(), 1);
        press(form->saveButton());
        QTRY_VERIFY(s.top() != form);
        QCOMPARE(f.backend.requestsTo("rfqs/1").size(), 0);

        form = open();
        form->notesField()->clear();
        press(form->saveButton());
        QTRY_COMPARE(f.backend.requestsTo("rfqs/1").size(), 1);
        const Json body = f.backend.requestsTo("rfqs/1").first().json;
        QVERIFY(body.contains("notes") && body["notes"].is_null());
        // The lines were not touched and so are left out of the body, which leaves the stored ones
        // alone. Notes that were emptied are sent as null, since leaving the key out would not
        // clear them.
        QVERIFY(!body.contains("items"));
        QCOMPARE(body["request_date"], Json("2026-12-01"));
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Updated"));
    }

    // The pages that open the forms hand them what they start from.
    void formsOpenFromTheirScreens() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json sent = rfq("sent");
        // The product has no unit and no price. The order made from it must fill in "pcs" and 0.
        sent["items"] = Json::array({{{"business_price_id", 301}, {"product_name", "Orange soda"}, {"quantity", 120},
                                      {"is_section", false}, {"is_note", false}}});
        f.backend.on("GET", "rfqs/1", CannedResponse::json(sent));
        // The shared draft has id 1 like the sent request, so a copy with id 3 is made on the spot
        // and both can be served at once.
        f.backend.on("GET", "rfqs/3", CannedResponse::json([] { Json d = rfq("draft"); d["id"] = 3; return d; }()));
        f.backend.on("GET", "purchase-orders/2", CannedResponse::json(order("draft")));
        Screen s;
        // A sent request's "Create Purchase Order".
        auto request = s.open<app::RfqDetailView>(app::pages::kRfqDetailView, {{"id", 1}});
        // The button exists only after the request has loaded, hence the retry.
        QTRY_VERIFY(buttonNamed(request, "createPurchaseOrder"));
        buttonNamed(request, "createPurchaseOrder")->click();
        auto po = qobject_cast<app::PurchaseOrderFormView*>(s.top());
        QVERIFY(po && !po->editing());
        QCOMPARE(po->rfqId(), std::optional<int64_t>(1));
        QCOMPARE(po->supplierRow()->shownText(), QString("Jinja Mills"));
        const Json line = po->lines()->model()->lines()[0];
        QCOMPARE(line["quantity"], Json(120.0));
        QCOMPARE(line["unit"], Json("pcs"));
        QCOMPARE(line["unit_price"], Json(0.0));
        QCOMPARE(line["tax_rate"], Json(0.0));
        QTRY_VERIFY(po->findChild<QWidget*>("linkedRfq"));
        // Closes the order form so that the steps below start from the request's page again.
        app::NavigationService::pop(po);
        // A draft request's and a draft order's "Edit".
        auto draft = s.open<app::RfqDetailView>(app::pages::kRfqDetailView, {{"id", 3}});
        // The bar with the buttons is there only once the document has loaded, so it is waited for
        // before anything is pressed on it.
        QTRY_VERIFY(draft->foot());
        draft->foot()->press("Edit");
        QTRY_VERIFY(qobject_cast<app::RfqFormView*>(s.top()));
        // Being in edit mode shows that the stored document was handed over and not just a blank
        // form opened.
        QVERIFY(qobject_cast<app::RfqFormView*>(s.top())->editing());
        auto orderView = s.open<app::PurchaseOrderDetailView>(app::pages::kPurchaseOrderDetailView, {{"id", 2}});
        QTRY_VERIFY(orderView->foot());
        orderView->foot()->press("Edit");
        QTRY_VERIFY(qobject_cast<app::PurchaseOrderFormView*>(s.top()));
        QVERIFY(qobject_cast<app::PurchaseOrderFormView*>(s.top())->editing());
    }

    // Each detail screen's download writes its document into Downloads and
    // hands it to the opener; the file read back holds the document.
    void detailDownloadsWriteTheDocument_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");  // in this order
        QTest::newRow("order") << "po" << "Download PO Document" << "SMPL-PO-2026-0002.pdf"
                               << QStringList{"Purchase Order", "SAMPLE SUPPLIES LTD", "SMPL-PO-2026-0002", "Jinja Mills",
                                              "Maize flour", "Rice", "Sugar", "Grand Total", "UGX 215,000"};
        QTest::newRow("request") << "rfq" << "Download RFQ Document" << "SMPL-RFQ-2026-0001.pdf"
                                 << QStringList{"SMPL-RFQ-2026-0001", "Jinja Mills", "Items", "Maize flour", "Internal Notes",
                                                "Quote delivered prices"};
        QTest::newRow("received note") << "grn" << "Download GRN Document" << "SMPL-GRN-2026-0001.pdf"
                                       << QStringList{"SMPL-GRN-2026-0001", "Maize flour", "Rejection Details",
                                                      QString::fromUtf8("Maize flour: 4 rejected \u2014 Damaged")};
    }
    void detailDownloadsWriteTheDocument() {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json o = order("sent");
        // The totals below match these lines: 100 x 1,500 + 20 x 2,000 + 25 x 1,000 = 150,000 +
        // 40,000 + 25,000 = 215,000, the grand total looked for in the file.
        o["items"] = Json::array({poLine(1, "Maize flour", 100, 1500), poLine(2, "Rice", 20, 2000), poLine(3, "Sugar", 25, 1000)});
        o["subtotal"] = 215000;
        o["grand_total"] = 215000;
        Json r = rfq("sent");
        r["notes"] = "Quote delivered prices";
        f.backend.on("GET", "purchase-orders/2", CannedResponse::json(o));
        f.backend.on("GET", "rfqs/1", CannedResponse::json(r));
        f.backend.on("GET", "goods-received-notes/1", CannedResponse::json(grn("approved")));
        // The files go into the fixture's own folder, so a run does not write to the real
        // Downloads folder and the folder can be expected to hold this one file.
        const QString downloads = f.database.env.root() + "/Downloads";
        QStringList launched;
        app::DocumentFiles::setFolderLookup([downloads] { return downloads; }, [] { return QString(); });
        app::DocumentFiles::setOpener([&launched](const QString& link) {
            launched << link;
            return true;
        });
        // Both hooks are process-wide and the opener refers to the local list of links, so they
        // must be reset before this function's variables go. The guard does it on every way out,
        // including the early return of a failed check, and it is destroyed before the list
        // because it was declared after it.
        const auto restore = qScopeGuard([] {
            app::DocumentFiles::setFolderLookup({}, {});
            app::DocumentFiles::setOpener({});
        });
        Screen s("buyer");
        const char* page = kind == "po" ? app::pages::kPurchaseOrderDetailView
                           : kind == "rfq" ? app::pages::kRfqDetailView
                                           : app::pages::kGrnDetailView;
        // The three screens share this base type, so one test body serves them all. The stored
        // order has id 2, the request and the received note id 1.
        auto view = s.open<app::GenericProcurementDetailView>(page, {{"id", kind == "po" ? 2 : 1}});
        QTRY_VERIFY(buttonNamed(view, "downloadDocument"));
        QPushButton* download = buttonNamed(view, "downloadDocument");
        QCOMPARE(download->text(), button);
        download->click();
        QVERIFY(!download->isEnabled());  // one export at a time
        // The button is disabled, so this click must do nothing. The single link and the single
        // file checked below show that it started no second export.
        download->click();
        QTRY_COMPARE(launched.size(), 1);
        QTRY_VERIFY(download->isEnabled());
        const QString path = downloads + "/" + file;
        // The opener gets a file URL and not a bare path, so the expected value is built the same
        // way.
        QCOMPARE(launched.first(), QUrl::fromLocalFile(path).toString());
        QCOMPARE(QDir(downloads).entryList(QDir::Files), QStringList{file});
        const testsupport::PdfProbe pdf(path);
        QVERIFY(pdf.info().contains("595 x 842"));
        // The font joins "fi" and "fl"; the reader gives them back as one glyph.
        const QString text = pdf.rawText().replace(QChar(0xFB01), "fi").replace(QChar(0xFB02), "fl");
        // Each search starts one character after the start of the last match, so the texts have to
        // appear in the order of the list; a text that stands only before the previous one counts
        // as missing.
        qsizetype at = 0;
        for (const QString& t : texts) {
            const qsizetype found = text.indexOf(t, at);
            QVERIFY2(found >= 0, qPrintable(t + " not after position " + QString::number(at) + " in:\n" + text));
            at = found + 1;
        }
        QVERIFY(!s.toasts.has(app::ToastKind::Error, "Failed to generate PDF"));
        if (kind == "po") pdf.render(1, testsupport::screenshotPath("purchasing_po_download").chopped(4));
    }

    // The two forms as a buyer fills them in, for a look.
    void screenshots() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json r = rfq("sent");
        r["items"] = Json::array({{{"description", "Drinks"}, {"is_section", true}, {"is_note", false}},
                                  {{"business_price_id", 300}, {"product_name", "Mineral water 500 ml"}, {"quantity", 200},
                                   {"unit", "Bottles"}, {"is_section", false}, {"is_note", false}},
                                  {{"business_price_id", 301}, {"product_name", "Orange soda 300 ml"}, {"quantity", 120},
                                   {"unit", "Bottles"}, {"is_section", false}, {"is_note", false}},
                                  {{"description", "Deliver to the back gate"}, {"is_section", false}, {"is_note", true}}});
        f.backend.on("GET", "rfqs/1", CannedResponse::json(r));
        Screen s("buyer");
        s.root.resize(1100, 1500);
        // Passing the request as an argument starts the order with its lines, the way the
        // request's own page opens this form.
        auto form = s.open<app::PurchaseOrderFormView>(app::pages::kPurchaseOrderFormView,
                                                      {{"rfq", QVariant::fromValue(storedRfq(r))}});
        auto mills = supplierModel(11, "Jinja Mills", QString("UGX"), 10, 20);
        mills.shippingAddress = "Sample Supplies Ltd, Plot 8 Port Bell Road, Kampala";
        mills.paymentTerms = "Net 30";
        form->applySupplier(mills);
        form->setIncoterm("DAP");
        app::MarketCategory c;
        c.id = 2;
        c.name = "Food & beverage";
        form->applyMarketCategory(c);
        // Index 1 is the first product, because the section "Drinks" takes index 0.
        form->lines()->model()->setPriceText(1, "750");
        QTRY_VERIFY(form->findChild<QWidget*>("linkedRfq"));
        s.shoot("purchasing_po_form");
        app::NavigationService::pop(form);
        auto request = s.open<app::RfqFormView>(app::pages::kRfqFormView, {{"document", QVariant::fromValue(storedRfq(r))}});
        request->setDate(true, QDate::currentDate().addDays(14));
        s.shoot("purchasing_rfq_form");
    }

    // The dashboard's "Create" sheet opens both blank forms.
    void createSheetOpensTheForms_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("form");
        // The second value is the object name of the form that has to end up on top.
        QTest::newRow("order") << "Purchase Order" << "purchaseOrderFormView";
        QTest::newRow("request") << "Request for Quotation" << "rfqFormView";
    }
    void createSheetOpensTheForms() {
        QFETCH(QString, label);
        QFETCH(QString, form);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // An answer for the count of pending tasks, so that a dashboard asking for it gets one.
        f.backend.on("GET", "tasks/count-pending", CannedResponse::json({{"count", 0}}));
        Screen s;
        auto dashboard = new app::ProcurementDashboard(false);
        app::NavigationService::push(s.root.pageStack()->at(0), dashboard);
        QCoreApplication::processEvents();
        dashboard->openCreateChoice();
        QWidget* option = nullptr;
        // Both choices have the same object name, so the right one is found by its label. The
        // search runs again on each retry until the sheet has built its options.
        QTRY_VERIFY([&] {
            for (QWidget* o : s.root.findChildren<QWidget*>("createOption"))
                if (o->property("label").toString() == label) option = o;
            return option != nullptr;
        }());
        // The options can exist before the sheet has come to rest, so the click waits a little
        // longer.
        QTest::qWait(400);
        QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
        QTRY_COMPARE(s.top()->objectName(), form);
    }
};

// The test class with Q_OBJECT is defined in this .cpp, so the moc include below has to stay after
// it; without it the class's meta-object code would be missing and the program would not link.
TAVU_TEST_MAIN(TestPurchasingForms)
}  // namespace test_purchasing_forms

#include "test_purchasing_forms.moc"
