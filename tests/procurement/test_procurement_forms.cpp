// The generic document form and the call-off, credit-note and sales-return
// screens over the fake back end: the bodies sent for new and edited
// documents, the checks, the date range, the opening of the new document,
// and the three detail screens' overviews, lines and workflow words.
#include "offline/offline_test_util.h"
#include "support/zone_scope.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "procurement/call_offs/call_off_views.h"
#include "procurement/credit_notes/credit_note_views.h"
#include "procurement/customers/add_edit_procurement_customer_view.h"
#include "procurement/customers/procurement_customer_picker_view.h"
#include "procurement/models/procurement_call_off.h"
#include "procurement/models/procurement_credit_note.h"
#include "procurement/models/procurement_sales_return.h"
#include "procurement/sales_returns/sales_return_views.h"
#include "procurement/ui/procurement_pages.h"
#include "procurement/widgets/document_overview.h"
#include "procurement/widgets/document_totals_footer.h"
#include "procurement/widgets/line_item_editor.h"
#include "procurement/widgets/line_items_model.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/amount_table.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <functional>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace test_procurement_forms {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

// The same kind of test window as the other screen tests use: business and manager set, toasts
// recorded. Tests create it after the back-end fixture, so the pages are destroyed while the fake
// back end still exists.
struct Screen {
    app::MyApp root;
    testsupport::ToastRecorder toasts;
    Screen() {
        root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("procurement"), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager", {}), false);
        root.resize(900, 1100);
        root.show();
    }
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        // The completion runs when the page closes and receives its result. The tests use it to
        // tell a save, which gives true, from a page closed without changes, which gives an
        // invalid QVariant.
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root.pageStack()->top(); }
    // The picture is of the whole window, so the page in question must be on top. The widget
    // passed in does not change what is grabbed.
    void shoot(QWidget* w, const QString& name) {
        // Several rounds, because handling one event can queue further layout or paint events that
        // the picture needs.
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
        Q_UNUSED(w);
    }
};

// The forms are given this day as their clock, so the limits of the date picker and the day it
// opens on do not depend on when the tests run.
const QDate kToday(2026, 12, 16);

// A stored call-off as the back end sends it.
Json storedCallOff() {
    // The values are chosen for their form: the rate is text with two decimals, one date is a full
    // UTC timestamp and the other a plain day. The product line adds up, 40 * 28000 = 1120000, and
    // the section before it has no amounts. The edit test checks that these forms survive a save.
    return Json::parse(R"({"id":4,"business_id":7,"reference_number":"SMPL-CO-2026-0004","status":"draft",
        "customer_id":21,"customer":{"id":21,"name":"Acacia Offices"},"currency":"UGX","exchange_rate_to_ugx":"3700.00",
        "notes":"Deliver to the back gate","customer_note":"Thank you","release_date":"2026-12-20T00:00:00.000000Z",
        "deadline":"2027-01-15","parent_contract_reference":"CT-88","call_off_number":"CO-7",
        "subtotal":1120000,"tax_total":0,"grand_total":1120000,"discount_type":"percentage","discount_value":0,"shipping_cost":0,
        "items":[{"id":401,"description":"Paper","is_section":true,"is_note":false,"sort_order":0},
                 {"id":402,"business_price_id":300,"product_name":"A4 paper ream","quantity":40,"unit":"reams",
                  "unit_price":28000,"tax_rate":0,"line_total":1120000,"sort_order":1,"is_section":false,"is_note":false}]})");
}

// Bodies are compared as complete text, so an extra key, a missing one or a different order makes
// a test fail.
QString bodyText(const testsupport::RecordedRequest& r) { return QString::fromStdString(r.json.dump()); }

class TestProcurementForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function, and again for each data row. Dialog answers
    // and the record of what was asked are kept in DialogService itself, so a leftover answer
    // would otherwise reply to a dialog in the next test.
    void init() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // New documents: an untouched call-off sends the business alone; one
    // with a release date adds it; a 201 answer opens the new document's
    // detail; a double press sends one request.
    void newCallOff() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        app::registerProcurementPages();
        int posts = 0;
        // The id is sent as text, "42" and then "43", and the form still has to open the right
        // document. The 150 ms delay keeps the first save running while the second press comes.
        f.backend.on("POST", "call-offs", [&posts](const testsupport::RecordedRequest&) {
            auto c = CannedResponse::json({{"message", "Created"}, {"id", posts == 0 ? "42" : "43"}}, 201);
            c.delayMs = 150;
            ++posts;
            return c;
        });
        f.backend.on("GET", "call-offs/42", CannedResponse::json({{"id", 42}, {"status", "draft"}, {"reference_number", "CO-42"}}));
        f.backend.on("GET", "call-offs/43", CannedResponse::json({{"id", 43}, {"status", "draft"}, {"reference_number", "CO-43"}}));
        Screen s;
        QVariant result;
        // No document id means a new document. The last argument is the clock, fixed to kToday.
        auto form = s.open(new app::CallOffFormView(std::nullopt, nullptr, [] { return kToday; }),
                           [&result](const QVariant& r) { result = r; });
        QCOMPARE(form->titleText(), QString("New Call-Off"));
        QCOMPARE(form->saveButton()->label(), QString("Save Draft"));
        QVERIFY(form->currencyRow());
        form->save();
        // Pressed again while the first save is unanswered. The form reports that it is saving and
        // the button shows as busy.
        form->save();
        QVERIFY(form->isSaving());
        QVERIFY(form->saveButton()->isBusy());
        QTRY_COMPARE(posts, 1);
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Created"));
        // Nothing was entered, so nothing but the business is sent. The form does have a currency
        // row, but a currency left alone does not become a key.
        QCOMPARE(bodyText(f.backend.requestsTo("call-offs").first()), QString(R"({"business_id":7})"));
        // The opener is told of the save even though the screen goes on to the new document
        // instead of back.
        QCOMPARE(result, QVariant(true));
        // The new document's page is now on top in place of the form, found by the id in the
        // answer.
        auto detail = qobject_cast<app::CallOffDetailView*>(s.top());
        QVERIFY(detail);
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        // The id arrived as text in the save's answer, and the loaded record holds it as a number.
        QCOMPARE(detail->record()->id, std::optional<int64_t>(42));

        // A release date only, picked within the range.
        app::NavigationService::pop(detail);
        form = s.open(new app::CallOffFormView(std::nullopt, nullptr, [] { return kToday; }));
        // The answer has to be queued before the dialog is asked for, since pickDate takes it in
        // place of a user's choice.
        app::DialogService::setNextAnswer(QDate(2027, 2, 1));
        form->pickDate("release_date");
        QTRY_COMPARE(form->dateButton("release_date")->text(), QString("2027-02-01"));
        // Picking one date leaves the other unset, and the unset one is absent from the body
        // below.
        QCOMPARE(form->dateButton("deadline")->text(), QString("Select"));
        form->save();
        QTRY_COMPARE(posts, 2);
        // The picked day is sent as a plain date with no time, and it is the only key added to the
        // business.
        QCOMPARE(bodyText(f.backend.requestsTo("call-offs").last()), QString(R"({"business_id":7,"release_date":"2027-02-01"})"));
    }

    // The currency selector labels itself: a form shows "Currency" once,
    // and no second label of its own above or beside it.
    void currencyLabelledOnce() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        app::registerProcurementPages();
        Screen s;
        // Looks for the word anywhere in a label's text, so a second label such as "Currency:"
        // would be caught too. Hidden labels do not count.
        auto labelsOf = [](QWidget* form) {
            QStringList out;
            for (QLabel* l : form->findChildren<QLabel*>())
                if (l->isVisibleTo(form) && l->text().contains(QLatin1String("Currency"))) out << l->text();
            return out;
        };
        // The three forms are different classes. Storing the builders as functions that return a
        // QWidget pointer lets one loop open them all.
        const std::function<QWidget*()> makers[] = {
            [] { return new app::CallOffFormView(std::nullopt, nullptr, [] { return kToday; }); },
            [] { return new app::CreditNoteFormView(std::nullopt, nullptr, [] { return kToday; }); },
            [] { return new app::AddEditProcurementCustomerView(std::nullopt); },
        };
        // Matches the builders above by position, and a null entry means no picture for that form.
        // A new form needs an entry here and a higher loop bound.
        const char* const shots[] = {"procurement_form_currency_row", nullptr, "procurement_customer_form_currency"};
        for (int i = 0; i < 3; ++i) {
            QWidget* form = s.open(makers[i]());
            QCoreApplication::processEvents();
            QCOMPARE(labelsOf(form), QStringList{"Currency"});
            // Finds the selector's own label by its object name. Together with the single match
            // above, this shows that the one label left is that one and not a label added by the
            // form.
            auto own = form->findChild<QLabel*>("currencyLabel");
            QVERIFY(own && own->isVisibleTo(form));
            if (shots[i]) s.shoot(form, shots[i]);
            // Closes the form so that the next one opens on the same stack as this one did.
            app::NavigationService::pop(form);
        }
    }

    // The date picker runs from 1 January 2020 to ten years after today;
    // a date outside it is not taken.
    void dateRange() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        auto form = s.open(new app::CreditNoteFormView(std::nullopt, nullptr, [] { return kToday; }));
        QCOMPARE(form->firstDate(), QDate(2020, 1, 1));
        // Ten years after the fixed today, 16 December 2026.
        QCOMPARE(form->lastDate(), QDate(2036, 12, 16));
        // One day past the end. The answer is ignored and the button keeps saying "Select".
        app::DialogService::setNextAnswer(QDate(2036, 12, 17));
        form->pickDate("issue_date");
        // The button already says "Select", so without this wait the check would pass before the
        // answer had been handled.
        QTest::qWait(20);
        QCOMPARE(form->dateButton("issue_date")->text(), QString("Select"));
        // The last day itself is still inside the range.
        app::DialogService::setNextAnswer(QDate(2036, 12, 16));
        form->pickDate("issue_date");
        QTRY_COMPARE(form->dateButton("issue_date")->text(), QString("2036-12-16"));
        // The first entry belongs to the first of the two pickers, opened while no date had been
        // set.
        QCOMPARE(app::DialogService::asked().first().text, QString("2026-12-16"));  // opens on today
    }

    // Texts trimmed, the rate read as a number; "3.7.0" is refused before
    // anything is sent; a sales return has no currency whatever is typed.
    void bodiesAndChecks() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // A 200 answer with no id also counts as a successful save; there is just no new document
        // to open.
        f.backend.on("POST", "call-offs", CannedResponse::json({{"message", "Created"}}, 200));
        f.backend.on("POST", "sales-returns", CannedResponse::json({{"message", "No"}}, 422));
        Screen s;
        auto form = s.open(new app::CallOffFormView(std::nullopt, nullptr, [] { return kToday; }));
        form->setCustomer(21, "Acacia Offices");
        static_cast<QLineEdit*>(form->fieldInput("call_off_number"))->setText("  CO-9 ");
        // Two decimal points make this no number. The save must stop at the check and not send a
        // part of it, such as 3.7.
        form->exchangeRateField()->setText("3.7.0");
        form->save();
        QVERIFY(s.toasts.has(app::ToastKind::Error, "Enter a valid exchange rate"));
        QTest::qWait(50);
        QCOMPARE(f.backend.requestsTo("call-offs").size(), 0);
        // A refused check must leave the form ready, or the save further down would be taken for a
        // double press and ignored.
        QVERIFY(!form->isSaving());
        form->exchangeRateField()->setText(" 3700.5 ");
        form->notesField()->setPlainText("  Internal  ");
        // The section goes in first, so it is item 0 and the product is item 1, the one whose
        // price is checked below.
        form->lines()->model()->addSection("Paper");
        form->lines()->model()->addProduct(300, QStringLiteral("A4 paper ream"), QStringLiteral("reams"), 28000.0);
        form->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Created"));
        QCOMPARE(f.backend.requestsTo("call-offs").size(), 1);
        const Json body = f.backend.requestsTo("call-offs").first().json;
        QStringList keys;
        for (const auto& [k, v] : body.items()) keys << QString::fromStdString(k);
        // The keys come in the body's fixed order, not in the order the fields were filled: the
        // call-off number was typed early and is sent last. Currency, customer note and dates were
        // left alone and are missing.
        QCOMPARE(keys, QStringList({"business_id", "customer_id", "exchange_rate_to_ugx", "notes", "items", "call_off_number"}));
        // A typed rate goes out as a number. A stored rate that nobody touched goes back as the
        // text it came in, as the edit test shows.
        QCOMPARE(body["exchange_rate_to_ugx"], Json(3700.5));
        QCOMPARE(body["notes"], Json("Internal"));
        QCOMPARE(body["call_off_number"], Json("CO-9"));
        QCOMPARE(body["items"][1]["unit_price"], Json(28000.0));

        auto ret = s.open(new app::SalesReturnFormView(std::nullopt, nullptr, [] { return kToday; }));
        // This form has neither the currency row nor the rate field, so both pointers are null and
        // code shared by the forms has to allow for that.
        QVERIFY(!ret->currencyRow());
        QVERIFY(!ret->exchangeRateField());
        QCOMPARE(ret->titleText(), QString("New Sales Return"));
        // The price is passed to the model like that of any product, but a sales return must not
        // send it, which the check of the first item below confirms.
        ret->lines()->model()->addProduct(301, QStringLiteral("Toner"), std::nullopt, 185000.0);
        ret->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "No"));
        const Json sent = f.backend.requestsTo("sales-returns").first().json;
        QVERIFY(!sent.contains("currency") && !sent.contains("exchange_rate_to_ugx"));
        QVERIFY(!sent["items"][0].contains("unit_price") && !sent["items"][0].contains("tax_rate"));
        QCOMPARE(s.top(), static_cast<QWidget*>(ret));  // a refusal keeps the form open
    }

    // Every typed rate of a call-off and a credit note through the one
    // amount field: refused with its sentence, or sent exactly, never null.
    void typedRates_data() {
        // An empty `sent` marks a value that has to be refused, and `problem` then says which
        // sentence goes with it.
        QTest::addColumn<bool>("creditNote");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("problem");
        // Runs the shared table of typed amounts once for each of the two forms. The form's name
        // is put in front of the row's name so that a failure shows which one it was.
        for (bool creditNote : {false, true})
            for (const auto& r : testsupport::numberRows(6))
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(creditNote ? "credit note" : "call-off", r.name)))
                    << creditNote << r.typed << r.sent << r.problem;
    }
    void typedRates() {
        QFETCH(bool, creditNote);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        const QString res = creditNote ? "credit-notes" : "call-offs";
        f.backend.on("POST", res, CannedResponse::json({{"message", "Created"}}, 200));
        Screen s;
        // The two forms are different classes, so one branch is cast to their common base and the
        // other then converts to it. From here on the test needs only what the base offers.
        app::GenericProcurementFormView* form =
            creditNote ? static_cast<app::GenericProcurementFormView*>(s.open(new app::CreditNoteFormView(std::nullopt, nullptr, [] { return kToday; })))
                       : s.open(new app::CallOffFormView(std::nullopt, nullptr, [] { return kToday; }));
        form->exchangeRateField()->setText(typed);
        form->save();
        // The sentence label must exist in both outcomes, so it is looked up before the rows part
        // ways.
        auto sentence = form->findChild<QLabel*>("exchangeRateSentence");
        QVERIFY(sentence);
        // A refusal shows in two places: a general toast, and the exact reason in the label by the
        // field, which must not be hidden. The wait then gives a wrongly sent request time to
        // arrive before the count of 0 is checked.
        if (sent.isEmpty()) {
            QVERIFY(s.toasts.has(app::ToastKind::Error, "Enter a valid exchange rate"));
            QCOMPARE(sentence->text(), testsupport::sentenceFor(problem, "The exchange rate", ""));
            QVERIFY(!sentence->isHidden());
            QTest::qWait(50);
            QCOMPARE(f.backend.requestsTo(res).size(), 0);
            return;
        }
        QTRY_COMPARE(f.backend.requestsTo(res).size(), 1);
        // Takes the number as written in the request's text. Read through a parsed double, a lost
        // digit could be rounded away before the comparison sees it.
        const QString raw = testsupport::rawNumberAt(f.backend.requestsTo(res).first().body, "exchange_rate_to_ugx");
        // Compared as a decimal value, with the text that was sent printed if the two differ.
        QVERIFY2(testsupport::sameDecimal(raw, sent), qPrintable(raw));
    }

    // An edit loads the stored document and starts from it; an unchanged
    // save sends nothing; emptying the notes sends null and keeps the rest,
    // the untouched dates and rate as stored.
    void editCallOff() {
        // Its times are shown in the shop's zone.
        testsupport::ZoneScope kampala("Africa/Kampala");
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // One path serves the load and the save, told apart by their method.
        f.backend.on("GET", "call-offs/4", CannedResponse::json(storedCallOff()));
        f.backend.on("PUT", "call-offs/4", CannedResponse::json({{"message", "Updated"}}));
        Screen s;
        // Starts with a value that is neither empty nor true. When it is invalid later, the
        // completion must have run with no result; a variable that started out empty could not
        // show that.
        QVariant result = QStringLiteral("unset");
        // An id makes this an edit. The fields are filled only after the document has loaded,
        // hence the wait for the form to show.
        auto form = s.open(new app::CallOffFormView(4, nullptr, [] { return kToday; }),
                           [&result](const QVariant& r) { result = r; });
        QCOMPARE(form->titleText(), QString("Edit Call-Off"));
        QCOMPARE(form->saveButton()->label(), QString("Update"));
        QTRY_VERIFY(form->showing() == app::GenericProcurementFormView::Showing::form);
        QCOMPARE(form->customerBox()->findChild<QLabel*>("customerName")->text(), QString("Acacia Offices"));
        // Shown as the stored text, with both decimals, and not as a number turned back into text.
        QCOMPARE(form->exchangeRateField()->text(), QString("3700.00"));
        QCOMPARE(form->notesField()->toPlainText(), QString("Deliver to the back gate"));
        // Midnight UTC is 03:00 in Kampala, so the timestamp falls on 20 December there too. In a
        // zone behind UTC it would be the evening of the 19th, which is why the zone is set for
        // this test.
        QCOMPARE(form->dateButton("release_date")->text(), QString("2026-12-20"));
        QCOMPARE(form->dateButton("deadline")->text(), QString("2027-01-15"));
        QCOMPARE(static_cast<QLineEdit*>(form->fieldInput("parent_contract_reference"))->text(), QString("CT-88"));
        // Sections count as lines, so one section and one product make two.
        QCOMPARE(form->lines()->model()->count(), 2);
        QCOMPARE(form->lines()->heading()->text(), QString("Items (2)"));
        // 40 reams at 28,000 each.
        QCOMPARE(form->lines()->model()->subText(1), QString("Sub: 1,120,000"));
        form->save();
        // With nothing changed the form closes without a PUT, and the only request on record is
        // the load.
        QTRY_VERIFY(s.top() != form);
        QVERIFY(!result.isValid());
        QCOMPARE(f.backend.requestsTo("call-offs/4").size(), 1);  // the load alone

        form = s.open(new app::CallOffFormView(4, nullptr, [] { return kToday; }), [&result](const QVariant& r) { result = r; });
        QTRY_VERIFY(form->showing() == app::GenericProcurementFormView::Showing::form);
        // One field is emptied and the rest is left as loaded, so the body shows what happens to
        // values nobody touched.
        form->notesField()->clear();
        form->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Updated"));
        QCOMPARE(result, QVariant(true));
        const auto puts = f.backend.requestsTo("call-offs/4");
        QCOMPARE(puts.last().method, QString("PUT"));
        // The untouched values go back in the form they were stored in: the rate as text and the
        // release date with its time, although the form showed only a day. Only the notes are
        // null. The lines were not changed and are not sent.
        QCOMPARE(bodyText(puts.last()),
                 QString(R"({"business_id":7,"customer_id":21,"currency":"UGX","exchange_rate_to_ugx":"3700.00","notes":null,)"
                         R"("customer_note":"Thank you","release_date":"2026-12-20T00:00:00.000000Z","deadline":"2027-01-15",)"
                         R"("parent_contract_reference":"CT-88","call_off_number":"CO-7"})"));
    }

    // The lines in the form: a change redraws its own card and the heading.
    void linesInTheForm() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        auto form = s.open(new app::CallOffFormView(std::nullopt, nullptr, [] { return kToday; }));
        auto lines = form->lines();
        // Each round adds a section, a product and a note, so the products stand at 1, 4 and 7,
        // priced 1000, 2000 and 3000.
        for (int i = 0; i < 3; ++i) {
            lines->model()->addSection(QStringLiteral("Section %1").arg(i + 1));
            lines->model()->addProduct(300 + i, QStringLiteral("Product %1").arg(i + 1), QStringLiteral("pcs"), 1000.0 * (i + 1));
            lines->model()->addNote(QStringLiteral("Note %1").arg(i + 1));
        }
        QCOMPARE(lines->heading()->text(), QString("Items (9)"));
        // The two widgets are remembered to show which cards get rebuilt.
        QWidget* other = lines->card(0);
        QWidget* before = lines->card(1);
        lines->model()->increase(1);
        QCoreApplication::processEvents();
        // Only the address is compared here. The old card may already be gone, so it must not be
        // used for anything else.
        QVERIFY(lines->card(1) != before);
        QCOMPARE(lines->card(0), other);
        // A product starts with a quantity of 1, so one increase gives 2, and 2 * 1000 is the
        // 2,000 in the line below.
        QCOMPARE(lines->card(1)->findChild<QPushButton*>("lineQuantity")->text(), QString("2"));
        QCOMPARE(lines->card(1)->findChild<QLabel*>("lineSub")->text(), QString("Sub: 2,000"));

        // Minus at 1 asks; "Remove" deletes the line, a refusal keeps it.
        app::DialogService::setNextAnswer(false);
        // Index 4 is the second product, still at quantity 1, so taking one away would leave
        // nothing and the user is asked first. With "no" as the answer the line stays.
        lines->minus(4);
        QTRY_COMPARE(app::DialogService::asked().size(), 1);
        QCOMPARE(app::DialogService::asked().first().text, QString("Remove this item from the list?"));
        QCOMPARE(lines->model()->count(), 9);
        app::DialogService::setNextAnswer(true);
        lines->minus(4);
        // Only the product goes. Its section and its note stay, which leaves eight lines, eight
        // cards and a heading that agrees.
        QTRY_COMPARE(lines->model()->count(), 8);
        QCOMPARE(lines->cardCount(), 8);
        QCOMPARE(lines->heading()->text(), QString("Items (8)"));
        // The dialogs: a refused quantity keeps the line, a price of 0 is taken.
        app::DialogService::setNextAnswer(QStringLiteral("0"));
        // A quantity of 0 is refused with a toast. Removing a line goes through the question above
        // and not through this dialog.
        lines->editQuantity(1);
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "Invalid quantity"));
        app::DialogService::setNextAnswer(QStringLiteral("1234.5678"));
        lines->editPrice(1);
        // The price keeps its four decimals and gains only the thousands separator.
        QTRY_COMPARE(lines->card(1)->findChild<QPushButton*>("linePrice")->text(), QString("1,234.5678"));
        app::DialogService::setNextAnswer(QStringLiteral("Deliver in two lots"));
        lines->addNote();
        QTRY_COMPARE(lines->model()->count(), 9);
        // The text comes from the dialog, and the note is added at the end: eight lines were left,
        // so it gets index 8.
        QCOMPARE(lines->card(8)->findChild<QLabel*>("lineTitle")->text(), QString("Deliver in two lots"));
        s.shoot(form, "generic_procurement_form");
    }

    // The three kinds' workflow words and targets.
    void advanceTable_data() {
        // `kind` chooses the screen in the test: 0 is the call-off, 1 the credit note and 2 the
        // sales return.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("title");
        QTest::newRow("call-off") << 0 << "Mark Fulfilled" << "fulfilled" << "Call-Off";
        QTest::newRow("credit note") << 1 << "Mark Applied" << "applied" << "Credit Note";
        QTest::newRow("sales return") << 2 << "Mark Completed" << "completed" << "Sales Return";
    }
    void advanceTable() {
        QFETCH(int, kind);
        QFETCH(QString, label);
        QFETCH(QString, target);
        QFETCH(QString, title);
        // The settings are built from a document id alone, with no window and no back end, so the
        // table can be checked directly.
        const auto c = kind == 0 ? app::CallOffDetailView::configFor(1)
                     : kind == 1 ? app::CreditNoteDetailView::configFor(1)
                                 : app::SalesReturnDetailView::configFor(1);
        QCOMPARE(c.advanceLabel.value_or(QString()), label);
        QCOMPARE(c.advanceTarget.value_or(QString()), target);
        QCOMPARE(c.title, title);
        // An action left unset would mean that a kind of document lacks that step, so all of them
        // are asked for, together with the builder of its edit form.
        QVERIFY(c.advance && c.submit && c.approve && c.reject && c.duplicate && c.formBuilder);
    }

    // A credit note's footer never shows discount or shipping, whatever the
    // document holds; a call-off's overview keeps the table's rows.
    void overviews() {
        // The note has a discount of 10 percent and a shipping cost of 500, so the footer has
        // something to leave out. With zeros the check below would prove little.
        auto note = app::ProcurementCreditNote::fromJson(Json::parse(R"({"id":2,"reference_number":"CN-2","status":"draft",
            "customer":{"name":"Mulago Clinic"},"issue_date":"2026-12-01","reason":"Damaged boxes","currency":"UGX",
            "subtotal":1000,"discount_value":10,"discount_type":"percentage","shipping_cost":500,"tax_total":0,"grand_total":1000})"));
        QVERIFY(note);
        // The overview is made without a parent, so the test owns it and has to delete it. The
        // pointer does that even when a check returns early.
        std::unique_ptr<QWidget> w(app::CreditNoteDetailView::overviewOf(*note));
        auto o = qobject_cast<app::DocumentOverview*>(w.get());
        QVERIFY(o && o->footer());
        for (const auto& [label, value] : o->footer()->rows())
            QVERIFY2(!label.startsWith("Discount") && !label.startsWith("Shipping"), qPrintable(label));
        QVERIFY(!o->customerLink());  // a name without an id is plain text
        // The customer and the date follow the reference and the status, which take rows 0 and 1.
        QCOMPARE(o->shownRows().at(2), (QPair<QString, QString>("Customer", "Mulago Clinic")));
        QCOMPARE(o->shownRows().at(3), (QPair<QString, QString>("Issue Date", "2026-12-01")));

        auto call = app::ProcurementCallOff::fromJson(storedCallOff());
        QVERIFY(call);
        std::unique_ptr<QWidget> c(app::CallOffDetailView::overviewOf(*call));
        auto co = qobject_cast<app::DocumentOverview*>(c.get());
        QStringList labels;
        for (const auto& [label, value] : co->shownRows()) labels << label;
        // The order is part of the check. The stored notes are not among these rows, and the
        // currency comes last.
        QCOMPARE(labels, QStringList({"Reference", "Status", "Customer", "Release Date", "Deadline", "Contract Ref",
                                      "Call-Off #", "Currency"}));
        // Here the customer has an id to open, unlike the credit note's, so the name becomes a
        // link.
        QVERIFY(co->customerLink());
    }

    // A sales return's returned lines, and its detail as a buyer sees it.
    void salesReturnDetail() {
        // Covers the text of a returned line without a window. A whole quantity loses its
        // decimals, so 2.0 gives "2", while 2.5 gives "2.50". A missing condition reads "N/A", and
        // a reason goes on a line of its own, which is left out when there is none.
        app::SalesReturnItem a;
        a.quantityReturned = 2.0;
        a.unit = QStringLiteral("pcs");
        QCOMPARE(app::SalesReturnDetailView::returnedText(a), QString("Returned: 2 pcs  \u2022  Condition: N/A"));
        a.quantityReturned = 2.5;
        a.condition = QStringLiteral("damaged");
        a.reason = QStringLiteral("Crushed in transit");
        QCOMPARE(app::SalesReturnDetailView::returnedText(a),
                 QString("Returned: 2.50 pcs  \u2022  Condition: damaged\nCrushed in transit"));

        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The two items differ on purpose: the first has a product id and a condition but no
        // reason, the second a reason but neither of the others.
        f.backend.on("GET", "sales-returns/3", CannedResponse::json(Json::parse(R"({"id":3,"reference_number":"SMPL-SR-2026-0001",
            "status":"pending_approval","customer_id":21,"customer":{"id":21,"name":"Acacia Offices"},"return_date":"2026-12-10",
            "reason":"Wrong size delivered","items":[{"id":1,"business_price_id":300,"product_name":"A4 paper ream","quantity_returned":2,
            "unit":"reams","condition":"good"},{"id":2,"product_name":"Desk organiser","quantity_returned":1,"unit":"pcs",
            "reason":"Cracked lid"}]})")));
        f.backend.on("GET", "sales-returns/3/timeline", CannedResponse::json({{"data", Json::array()}}));
        Screen s;
        auto detail = s.open(new app::SalesReturnDetailView(3));
        QTRY_VERIFY(detail->showing() == app::GenericProcurementDetailView::Showing::document);
        s.shoot(detail, "sales_return_detail");
        // Tab 1 holds the returned items. The labels are read at once, without waiting, because
        // the document has already been loaded.
        detail->selectTab(1);
        QStringList texts;
        for (auto l : detail->findChildren<QLabel*>("returnedText")) texts << l->text();
        QCOMPARE(texts, QStringList({"Returned: 2 reams  \u2022  Condition: good",
                                     "Returned: 1 pcs  \u2022  Condition: N/A\nCracked lid"}));
        // There are two items but one link: the first carries business_price_id 300 and the second
        // has no such id to open.
        QCOMPARE(detail->findChildren<QLabel*>("viewDetails").size(), 1);
        s.shoot(detail, "sales_return_detail_items");
    }
};

TAVU_TEST_MAIN(TestProcurementForms)
}  // namespace test_procurement_forms

#include "test_procurement_forms.moc"
