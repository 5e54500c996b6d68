// The procurement customers: the form's phone rules and body without a
// window, then the picker and the form over the fake back end.
#include "offline/offline_test_util.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/api_pagination_cubit.h"
#include "pagination/ui/paginate_laravel.h"
#include "procurement/customers/add_edit_procurement_customer_view.h"
#include "procurement/customers/procurement_customer_detail_view.h"
#include "procurement/customers/procurement_customer_form.h"
#include "procurement/customers/procurement_customer_picker_view.h"
#include "procurement/ui/procurement_pages.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace test_procurement_customers {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using app::ProcurementCustomerForm;

// The window the screen tests run in, with a business and a manager already set. Tests create it
// after the back-end fixture, so it is destroyed first and its pages are gone before the fake back
// end is. It also records toasts, which is how the tests read the outcome of a save.
struct Screen {
    app::MyApp root;
    testsupport::ToastRecorder toasts;
    Screen() {
        // The business and the member are put in before the window is shown and before a test
        // opens a page, so a page finds both from its first moment.
        root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("procurement"), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager", {}), false);
        root.resize(900, 1000);
        root.show();
    }
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        // Pushes from the page at the bottom of the stack, whatever is on top. The completion
        // receives the result the page closes with, which is how the tests see a picked customer
        // or a finished save. It is moved, so it must not be used here afterwards.
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        // Runs the events already queued, no more. Answers from the fake back end may still be on
        // their way when this returns, so callers wait for loaded content with QTRY checks.
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root.pageStack()->top(); }
    void shoot(const QString& name) {
        // One round of events can queue another, as a layout that leads to a repaint does, so
        // several are run before the window is grabbed.
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        // QVERIFY leaves only the function it stands in. If the picture cannot be saved the test
        // is marked as failed, but its remaining steps still run.
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Reads a record as the app would. The result is dereferenced without a check, so the JSON given
// must be one that fromJson accepts.
app::ProcurementCustomer customer(const Json& j) { return *app::ProcurementCustomer::fromJson(j); }

// Ids run from `from` up to but not including `from + count`: rows(21, 5) gives Customer 21 to
// Customer 25. A count of 0 gives an empty array, not null.
Json rows(int from, int count) {
    Json data = Json::array();
    for (int i = from; i < from + count; ++i)
        data.push_back({{"id", i}, {"business_id", 7}, {"name", QStringLiteral("Customer %1").arg(i).toStdString()}});
    return data;
}

// Wraps rows in the list answer's shape. per_page stays 20 whatever the number of rows, and `page`
// against `last` says whether more is to come: page 1 of 2 lets the picker test go on to page 2.
Json pageOf(const Json& data, int page, int last) {
    return {{"data", data}, {"meta", {{"current_page", page}, {"last_page", last}, {"per_page", 20}}}};
}

// Collects the row titles in the order findChildren returns them, which the picker's comparisons
// depend on.
QStringList titles(QWidget* root) {
    QStringList out;
    // isVisibleTo ignores scrolling and clipping, so a row below the visible part of the list
    // still counts. Only rows hidden on purpose are left out.
    for (QLabel* l : root->findChildren<QLabel*>("customerTitle"))
        if (l->isVisibleTo(root)) out << l->text();
    return out;
}

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. As the class is declared in a .cpp file, moc's output
// has to be included at the end, after the class.
class TestProcurementCustomers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A typed phone with its country: the number sent, or the toast that
    // stops the save.
    void typedPhones_data() {
        // In these rows either `sent` or `error` is filled, never both. The test uses an empty
        // `error` to mean that the number is accepted.
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("error");
        // The leading 0 is dropped before the dialling code goes on, so 0712345678 and 712345678
        // both end up as +256712345678.
        QTest::newRow("ten digits with 0") << "UG" << "0712345678" << "+256712345678" << "";
        QTest::newRow("nine digits") << "UG" << "712345678" << "+256712345678" << "";
        // The blanks around the number are removed first. Counted with them, " 0722000111 " would
        // have 12 characters and be refused.
        QTest::newRow("Kenya") << "KE" << " 0722000111 " << "+254722000111" << "";
        // The accepted lengths are 9 and 10 characters. This row is one short, the next is one too
        // long, and the last has 13 because it repeats the dialling code that the country already
        // gives.
        QTest::newRow("8 characters") << "UG" << "71234567" << "" << "Please enter a valid phone number";
        QTest::newRow("11 characters") << "UG" << "07123456789" << "" << "Please enter a valid phone number";
        QTest::newRow("international form") << "UG" << "+256712345678" << "" << "Please enter a valid phone number";
    }
    void typedPhones() {
        QFETCH(QString, country);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, error);
        // `start` stays as the form was when opened. Both phoneError and body take it, so that a
        // typed number can be told from one left alone.
        const auto start = ProcurementCustomerForm::startFrom(std::nullopt);
        auto f = start;
        f.texts["name"] = "Acacia Offices";
        f.texts["phone_number"] = typed;
        // The lookup is dereferenced, so a country code used in the rows must exist in
        // CountryList.
        f.phoneCountry = *app::CountryList::byCountryCode(country);
        // No error becomes an empty string here, which lets one comparison serve the accepted and
        // the refused rows.
        QCOMPARE(f.phoneError(start).value_or(QString()), error);
        // A refused number has no body to look at, because the form would stop before building
        // one.
        if (!error.isEmpty()) return;
        // 7 is the business, and the missing record marks this as a new customer.
        const Json body = f.body(7, start, std::nullopt);
        QCOMPARE(body["phone_number"], Json(sent.toStdString()));
        // The second number was never typed, so its key must be absent altogether and not sent as
        // null or as a bare dialling code.
        QVERIFY(!body.contains("phone_number_2"));
    }

    // A stored number split for display by its longest dialling prefix; an
    // untouched stored number goes back as stored whatever its length.
    void storedPhones_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("field");
        // The dialling code goes to the country choice and the rest to the field. Joined again,
        // 256 and 712345678 give the stored number.
        QTest::newRow("Uganda") << "+256712345678" << "UG" << "712345678";
        // Jamaica is recognised by 1876, which must be tried before the plain 1 of the United
        // States. Only the 1 is taken off, though, so the field keeps 876 in front: 8765550123.
        QTest::newRow("Jamaica before +1") << "+18765550123" << "JM" << "8765550123";
        QTest::newRow("United States") << "+12125550123" << "US" << "2125550123";
        // The code is 257, which leaves 79123456. That is only eight digits, so this row also
        // covers a stored number shorter than the form would accept if typed.
        QTest::newRow("Burundi, not +25") << "+25779123456" << "BI" << "79123456";
        // Without a plus there is no dialling code to find. The number stays whole, its 0
        // included, and the country falls back to Uganda.
        QTest::newRow("no plus: whole") << "0712345678" << "UG" << "0712345678";
        // Twelve digits remain after 256, more than the form accepts when typed. The row shows
        // that the length is not held against a number nobody touched.
        QTest::newRow("twelve digits") << "+256712345678901" << "UG" << "712345678901";
    }
    void storedPhones() {
        QFETCH(QString, stored);
        QFETCH(QString, country);
        QFETCH(QString, field);
        const auto c = customer({{"id", 3}, {"name", "Blue Mountain Traders"}, {"phone_number", stored.toStdString()}});
        const auto start = ProcurementCustomerForm::startFrom(c);
        QCOMPARE(start.phoneCountry.countryCode, country);
        QCOMPARE(start.text("phone_number"), field);
        auto now = start;
        // Compared with its own start nothing has changed, so even the rows with 8 and 12 digits
        // pass.
        QVERIFY(!now.phoneError(start));
        // The stored text comes back from the record `c`, not from joining country and field. For
        // the row without a plus, joining would have turned 0712345678 into +256712345678.
        QCOMPARE(now.body(7, start, c)["phone_number"], Json(stored.toStdString()));
        // Changing the country is a change: the number is then checked.
        now.phoneCountry = *app::CountryList::byCountryCode("KE");
        // Only the 8 and 12 digit rows are asserted. The others have 9 or 10 digits, a length that
        // is accepted with Kenya as well, so changing the country alone gives no error to expect.
        if (field.size() != 9 && field.size() != 10) QVERIFY(now.phoneError(start));
    }

    // An edit starts from the record: emptied fields go as null, untouched
    // ones as they are, and the order is the back end's.
    void editBody() {
        // The record leaves out the phones and the tax number on purpose, so the body can show the
        // difference between a field that was emptied and one that was never filled.
        const auto c = customer({{"id", 4}, {"business_id", 7}, {"name", "Lakeside Builders"}, {"type", "business"},
                                 {"contact_person", "Grace Atim"}, {"email", "info@lakeside.co.ug"},
                                 {"default_currency", "UGX"}, {"notes", "Pays on delivery"}});
        const auto start = ProcurementCustomerForm::startFrom(c);
        QVERIFY(start.sameAs(start));
        auto now = start;
        // Blanks alone count as empty. As the record had a contact person, the emptied field is
        // sent as null so that the back end clears it.
        now.texts["contact_person"] = "  ";
        now.currency.reset();
        now.texts["tax_id"] = " 1000234567 ";
        QVERIFY(!now.sameAs(start));
        // The whole body is compared as text. ordered_json keeps keys in the order they were
        // added, so this checks order, nulls and the absence of extra keys at once. The phones,
        // neither stored nor typed, do not appear, and the tax number loses its blanks.
        QCOMPARE(QString::fromStdString(now.body(7, start, c).dump()),
                 QString(R"({"business_id":7,"name":"Lakeside Builders","type":"business","email":"info@lakeside.co.ug",)"
                         R"("contact_person":null,"tax_id":"1000234567","default_currency":null,"notes":"Pays on delivery"})"));
        // A new customer never sends nulls.
        const auto fresh = ProcurementCustomerForm::startFrom(std::nullopt);
        auto typed = fresh;
        typed.texts["name"] = " Mulago Clinic ";
        // No country is chosen for this number, so the default one, Uganda, supplies the +256 in
        // the expected body.
        typed.texts["phone_number_2"] = "772000111";
        // With no record there is nothing to clear, so empty fields are left out instead of sent
        // as null. business_id is the one key written as null, because no business was passed in.
        QCOMPARE(QString::fromStdString(typed.body(std::nullopt, fresh, std::nullopt).dump()),
                 QString(R"({"business_id":null,"name":"Mulago Clinic","type":"business","phone_number_2":"+256772000111"})"));
        // The name is judged after trimming: " Mulago Clinic " passes, while three blanks are the
        // same as no name.
        QCOMPARE(typed.nameError(), std::nullopt);
        typed.texts["name"] = "   ";
        QCOMPARE(typed.nameError().value_or(QString()), QString("Name is required"));
    }

    // The picker: rows as a buyer sees them, a trimmed search restarting the
    // list, an older answer dropped, more pages, and a tap choosing.
    void picker() {
        offlinetest::Fixture f;
        // Without a working fixture the later requests would have nothing to answer them, so the
        // test stops here.
        QVERIFY(f.ok);
        // The answer depends on the search text and the page, so one route serves the plain list,
        // the slow search and the quick one.
        f.backend.on("POST", "procurement-customers/list", [](const testsupport::RecordedRequest& r) {
            const std::string search = r.json.value("search", std::string());
            // The string default matters: value() throws if the key is present with another type,
            // so a page sent as a number would not pass unnoticed.
            const int page = QString::fromStdString(r.json.value("page", std::string("1"))).toInt();  // sent as text
            if (search == "slow") {
                // Held back for 400 ms so that this answer arrives after the one to the later
                // search. Its only row, Customer 500, would be easy to spot in the list.
                auto c = CannedResponse::json(pageOf(rows(500, 1), 1, 1));
                c.delayMs = 400;
                return c;
            }
            // Three rows with less and less in them: a full one, one with an empty name but a
            // contact person, and one with nothing but an id.
            if (search == "acme")
                return CannedResponse::json(pageOf(Json::array({{{"id", 9}, {"name", "Acme Ltd"}, {"phone_number", "+256772000111"}},
                                                                {{"id", 10}, {"name", ""}, {"contact_person", "Tom"}},
                                                                {{"id", 11}}}), 1, 1));
            // Page 1 gives ids 1 to 20. Page 2 starts at (2 - 1) * 20 + 1 = 21 and gives five
            // rows, up to 25, and is the last.
            return CannedResponse::json(pageOf(rows((page - 1) * 20 + 1, page == 1 ? 20 : 5), page, 2));
        });
        Screen s;
        std::optional<app::ProcurementCustomer> picked;
        // The page's result is a QVariant, and the picker's own chosen() turns it back into a
        // customer.
        auto picker = s.open(new app::ProcurementCustomerPickerView(7), [&picked](const QVariant& r) {
            picked = app::ProcurementCustomerPickerView::chosen(r);
        });
        // The first page's twenty rows (on a slow machine the list may have
        // asked for the next page by the time they are counted).
        QTRY_VERIFY(titles(picker).size() >= 20);
        QCOMPARE(titles(picker).first(), QString("Customer 1"));
        QCOMPARE(titles(picker).at(19), QString("Customer 20"));
        QCOMPARE(f.backend.requestsTo("procurement-customers/list").first().json["business_id"], Json(7));
        // The list builds its rows as they scroll into view: page 2 is asked for.
        picker->list()->cubit()->fetchItems(true);
        // The count must be exactly two whether page 2 was asked for by the list itself or by the
        // call above, so a page may not be requested twice.
        QTRY_COMPARE(f.backend.requestsTo("procurement-customers/list").size(), 2);
        QCOMPARE(f.backend.requestsTo("procurement-customers/list").last().json["page"], Json("2"));

        // No events run between this search and the next, so the second one starts while the first
        // is still unanswered.
        picker->search("slow");
        picker->searchField()->setText("  acme ");
        // Setting the text does not search by itself here; the Return key submits it. The search
        // text is kept without its blanks.
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        QCOMPARE(picker->searchText(), QString("acme"));
        // A name that is empty and a name that is missing are shown the same way.
        QTRY_COMPARE(titles(picker), QStringList({"Acme Ltd", "Unnamed", "Unnamed"}));
        // The wait has to be longer than the 400 ms delay. Without it the next comparison would
        // pass simply because the old answer had not come yet.
        QTest::qWait(500);  // the slow answer to "slow" arrives and is dropped
        QCOMPARE(titles(picker), QStringList({"Acme Ltd", "Unnamed", "Unnamed"}));
        const auto sent = f.backend.requestsTo("procurement-customers/list").last().json;
        QCOMPARE(sent["search"], Json("acme"));
        QCOMPARE(sent["per_page"], Json(20));
        QStringList avatars, subtitles;
        for (auto l : picker->findChildren<QLabel*>("customerAvatar")) avatars << l->text();
        for (auto l : picker->findChildren<QLabel*>("customerSubtitle")) subtitles << l->text();
        // The avatar shows the first letter of the name, or a question mark when there is none.
        QCOMPARE(avatars, QStringList({"A", "?", "?"}));
        // The phone is shown, or the contact person when there is no phone. findChildren returns
        // hidden labels too, so two entries for three rows mean that the third row has no subtitle
        // label at all.
        QCOMPARE(subtitles, QStringList({"+256772000111", "Tom"}));
        s.shoot("procurement_customer_picker");

        // The title's parent is the row that takes the click, so the tap is sent there and not to
        // the label.
        QWidget* row = picker->findChildren<QLabel*>("customerTitle").first()->parentWidget();
        QTest::mouseClick(row, Qt::LeftButton);
        // The value arrives through the completion given to open(), so it is there only once the
        // picker has closed with a result.
        QTRY_VERIFY(picked.has_value());
        QCOMPARE(picked->id, std::optional<int64_t>(9));
        QCOMPARE(picked->name, std::optional<QString>("Acme Ltd"));
    }

    // "Add New" opens the empty form; a 201 save says "Customer added",
    // closes with true and the picker loads again. A failed save keeps every
    // entry; a double press sends one request.
    void addFromPicker() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "procurement-customers/list", CannedResponse::json(pageOf(rows(1, 2), 1, 1)));
        int posts = 0;
        // The first save is refused and later ones succeed. The success is delayed by 100 ms so
        // that a second press falls while the request is still running.
        f.backend.on("POST", "procurement-customers", [&posts](const testsupport::RecordedRequest&) {
            if (++posts == 1) return CannedResponse::json({{"message", "The email has already been taken."}}, 422);
            auto c = CannedResponse::json({{"data", {{"id", 30}, {"name", "Kampala Paper Mills"}}}}, 201);
            c.delayMs = 100;
            return c;
        });
        Screen s;
        auto picker = s.open(new app::ProcurementCustomerPickerView(7));
        QTRY_COMPARE(titles(picker).size(), 2);
        picker->addNew();
        // Read directly after addNew() with no events in between, so the form has to be on the
        // stack by the time that call returns.
        auto form = qobject_cast<app::AddEditProcurementCustomerView*>(s.top());
        QVERIFY(form);
        QVERIFY(!form->isEditing());
        QCOMPARE(form->saveButton()->label(), QString("Add Customer"));
        QCOMPARE(form->countryButton(1)->text(), app::CountryList::flagEmoji("UG") + " + 256");
        // An empty name stops the save and is reported at the field itself, unlike the phone
        // errors, which come as toasts.
        form->save();
        QVERIFY(form->nameError()->isVisibleTo(form));
        QCOMPARE(form->nameError()->text(), QString("Name is required"));
        form->setText("name", "Kampala Paper Mills");
        form->setText("phone_number", "0712345678");
        // Four characters are too few. The toast ends in "2" to tell the user which of the two
        // numbers is meant.
        form->setText("phone_number_2", "7123");
        form->save();
        QVERIFY(s.toasts.has(app::ToastKind::Error, "Please enter a valid phone number 2"));
        // Neither refused save may have reached the back end. The list requests do not disturb the
        // count, because their path is a different one.
        QCOMPARE(f.backend.requestsTo("procurement-customers").size(), 0);
        // An emptied optional number is no longer checked, and its key is missing from the body
        // compared below.
        form->setText("phone_number_2", "");
        form->setText("billing_address", "Plot 12, Jinja Road\nKampala");
        s.shoot("procurement_customer_form");
        form->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "The email has already been taken."));
        // The form is still open after the refusal and holds what was typed, so the user can
        // correct it and save again.
        QCOMPARE(static_cast<QLineEdit*>(form->input("name"))->text(), QString("Kampala Paper Mills"));
        form->save();
        form->save();
        // The second press came while the first was being sent. The total of two posts is the
        // refused one plus one accepted, so that press added none.
        QVERIFY(form->isBusy());
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Customer added"));
        QCOMPARE(posts, 2);
        const auto body = f.backend.requestsTo("procurement-customers").last().json;
        // In the raw literal \n is a backslash and an n, which is how JSON writes the line break
        // typed into the address.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QString(R"({"business_id":7,"name":"Kampala Paper Mills","type":"business","phone_number":"+256712345678",)"
                         R"("billing_address":"Plot 12, Jinja Road\nKampala"})"));
        QTRY_COMPARE(s.top(), static_cast<QWidget*>(picker));
        // The first request filled the picker when it opened; the second is the reload after the
        // new customer was saved.
        QTRY_COMPARE(f.backend.requestsTo("procurement-customers/list").size(), 2);
    }

    // Editing through the page name: every field from the record, the stored
    // phones split, an emptied contact person sent as null, an untouched
    // stored phone unchanged; a save that changes nothing sends nothing.
    void editExisting() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("PUT", "procurement-customers/21", CannedResponse::json({{"message", "Updated"}}));
        // Has to come before the factory is asked for a page, because that is where the page names
        // get their builders.
        app::registerProcurementPages();
        Screen s;
        // Both phones are hard cases: a Jamaican number that shares the 1 with other countries,
        // and one with twelve digits after its dialling code.
        const Json stored{{"id", 21}, {"business_id", 7}, {"name", "Acacia Offices"}, {"type", "business"},
                          {"contact_person", "Peter Okello"}, {"phone_number", "+18765550123"},
                          {"phone_number_2", "+256712345678901"}, {"swift_code", "SBICUGKX"}};
        QVariant result;
        // The record travels as JSON text under "json", so the form has to read it back before it
        // can fill its fields.
        auto page = app::PageFactory::create(app::pages::kAddEditProcurementCustomerView,
                                             {{"json", QString::fromStdString(stored.dump())}});
        auto form = s.open(qobject_cast<app::AddEditProcurementCustomerView*>(page), [&result](const QVariant& r) { result = r; });
        QVERIFY(form);
        QCOMPARE(form->saveButton()->label(), QString("Update Customer"));
        // The flag is Jamaica's, but the code shown is 1, because 876 stays in the number field.
        QCOMPARE(form->countryButton(1)->text(), app::CountryList::flagEmoji("JM") + " + 1");
        QCOMPARE(static_cast<QLineEdit*>(form->input("phone_number"))->text(), QString("8765550123"));
        QCOMPARE(static_cast<QLineEdit*>(form->input("swift_code"))->text(), QString("SBICUGKX"));
        form->save();  // nothing changed
        // The page closes as if it had been left: no result is passed on and no request is made.
        QTRY_VERIFY(s.top() != form);
        QVERIFY(!result.isValid());
        QCOMPARE(f.backend.requestsTo("procurement-customers/21").size(), 0);

        // The first page is closed, so a new one is built from the same record.
        form = s.open(qobject_cast<app::AddEditProcurementCustomerView*>(app::PageFactory::create(
                          app::pages::kAddEditProcurementCustomerView, {{"json", QString::fromStdString(stored.dump())}})),
                      [&result](const QVariant& r) { result = r; });
        form->setText("contact_person", "");
        form->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Customer updated"));
        QTRY_COMPARE(result, QVariant(true));
        // Only the contact person changed, yet the other stored fields are sent too. The
        // twelve-digit second phone passes because it was left alone. The order is that of the
        // body, not of the record: phone_number_2 comes last.
        QCOMPARE(QString::fromStdString(f.backend.requestsTo("procurement-customers/21").last().json.dump()),
                 QString(R"({"business_id":7,"name":"Acacia Offices","type":"business","phone_number":"+18765550123",)"
                         R"("contact_person":null,"swift_code":"SBICUGKX","phone_number_2":"+256712345678901"})"));
    }

    // The details tab: sections only when filled, the placeholder address
    // hidden beside a real one, a raw type shown as it is.
    void detailSections() {
        using Rows = QList<QPair<QString, QString>>;
        // Hides the function of the same name above for the rest of this test. A section is a pair
        // of its title and its rows.
        auto titles = [](const QList<app::ProcurementCustomerDetailView::Section>& s) {
            QStringList out;
            for (const auto& [t, rows] : s) out << t;
            return out;
        };
        const auto bare = customer({{"id", 24}, {"name", "Grace Nambi"}, {"type", "person"}});
        auto s = app::ProcurementCustomerDetailView::sectionsOf(bare, "customers.invalid");
        // The Contact section is there even with nothing in it, as the empty rows below confirm,
        // while Bank Details is left out until it has a row.
        QCOMPARE(titles(s), QStringList({"Basic Information", "Contact"}));
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(s[0].second, (Rows{{"Name", "Grace Nambi"}, {"Type", "Person"}}));
        QVERIFY(s[1].second.isEmpty());
        const auto swift = customer({{"id", 23}, {"name", "Lakeside"}, {"type", "wholesaler"}, {"swift_code", "NCBJJMKX"},
                                     {"email", "x-23@customers.invalid"}, {"email_2", "orders@lakeside.ug"}});
        s = app::ProcurementCustomerDetailView::sectionsOf(swift, "customers.invalid");
        QCOMPARE(titles(s), QStringList({"Basic Information", "Contact", "Bank Details"}));
        // "person" had a word of its own to be shown as, but this type has none, so the stored
        // text appears unchanged.
        QCOMPARE(s[0].second.at(1), (QPair<QString, QString>("Type", "wholesaler")));
        // The first address ends in the placeholder domain passed as the second argument and is
        // left out. The real one keeps its label "Email 2" and does not move up.
        QCOMPARE(s[1].second, (Rows{{"Email 2", "orders@lakeside.ug"}}));
        QCOMPARE(s[2].second, (Rows{{"SWIFT Code", "NCBJJMKX"}}));
    }

    // Both shapes of the load's body, a failure as "Customer not found", the
    // two document tabs filtered by the customer, and the pencil reloading
    // after a save.
    void detailScreen() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        app::registerProcurementPages();
        const Json full{{"id", 21}, {"business_id", 7}, {"name", "Acacia Offices"}, {"type", "business"},
                        {"contact_person", "Peter Okello"}, {"phone_number", "+256772123456"},
                        {"phone_number_2", "+256414567890"}, {"billing_address", "Plot 14, Kampala Road"},
                        {"default_currency", "UGX"}, {"payment_terms", "Net 30"}, {"bank_name", "Stanbic Bank Uganda"},
                        {"account_number", "9030012345678"}, {"notes", "Deliveries to the back gate."}};
        int loads = 0;
        // The first load gives the plain name and later ones add "Ltd", so a changed title can
        // only come from a second load.
        f.backend.on("GET", "procurement-customers/21", [&](const testsupport::RecordedRequest&) {
            Json c = full;
            if (++loads > 1) c["name"] = "Acacia Offices Ltd";
            return CannedResponse::json({{"data", c}});
        });
        // This customer comes bare, while customer 21 comes inside "data". The page has to read
        // both.
        f.backend.on("GET", "procurement-customers/22", CannedResponse::json({{"id", 22}, {"name", "Mulago Clinic"}}));
        f.backend.on("GET", "procurement-customers/23", CannedResponse::json({{"message", "Not found"}}, 404));
        f.backend.on("PUT", "procurement-customers/21", CannedResponse::json({{"message", "Updated"}}));
        const Json docs{{"data", Json::array({{{"id", 1}, {"reference_number", "SMPL-QT-2026-0001"}, {"status", "sent"},
                                               {"customer", {{"name", "Acacia Offices"}}}, {"grand_total", 1000}}})},
                        {"meta", {{"current_page", 1}, {"last_page", 1}}}};
        f.backend.on("POST", "quotations/list", CannedResponse::json(docs));
        f.backend.on("POST", "proforma-invoices/list", CannedResponse::json(docs));
        Screen s;
        auto plain = s.open(new app::ProcurementCustomerDetailView(22));
        QTRY_VERIFY(plain->showing() == app::ProcurementCustomerDetailView::Showing::customer);
        QCOMPARE(plain->titleText(), QString("Mulago Clinic"));
        auto missing = s.open(new app::ProcurementCustomerDetailView(23));
        QTRY_VERIFY(missing->showing() == app::ProcurementCustomerDetailView::Showing::notFound);
        QVERIFY(missing->findChild<QLabel*>("customerNotFound")->isVisibleTo(missing));
        // Any other failure is no missing customer: why, and Retry.
        f.backend.on("GET", "procurement-customers/24", CannedResponse::json({{"message", "Database down"}}, 500));
        // A 500 is kept apart from a 404: the back end's own message is shown, and the "not found"
        // label stays hidden.
        auto down = s.open(new app::ProcurementCustomerDetailView(24));
        QTRY_VERIFY(down->showing() == app::ProcurementCustomerDetailView::Showing::failed);
        QCOMPARE(down->findChild<QLabel*>("loadError")->text(), QString("Database down"));
        QVERIFY(!down->findChild<QLabel*>("customerNotFound")->isVisibleTo(down));
        // Registering the route again changes its answer, so the same page can fail first and
        // succeed on Retry.
        f.backend.on("GET", "procurement-customers/24", CannedResponse::json({{"id", 24}, {"name", "Gulu Depot"}}));
        down->findChild<QPushButton*>("loadRetry")->click();
        QTRY_VERIFY(down->showing() == app::ProcurementCustomerDetailView::Showing::customer);
        QCOMPARE(down->titleText(), QString("Gulu Depot"));

        auto detail = s.open(new app::ProcurementCustomerDetailView(21));
        QTRY_VERIFY(detail->showing() == app::ProcurementCustomerDetailView::Showing::customer);
        QCOMPARE(detail->titleText(), QString("Acacia Offices"));
        s.shoot("procurement_customer_detail");
        // A list is asked for when its tab is first shown, and once.
        QTest::qWait(100);
        // The wait above gives an early request time to show up. Both lists must still be unasked
        // while only the details tab has been seen.
        QVERIFY(f.backend.requestsTo("proforma-invoices/list").isEmpty());
        QVERIFY(f.backend.requestsTo("quotations/list").isEmpty());
        detail->selectTab(1);
        QTRY_COMPARE(f.backend.requestsTo("proforma-invoices/list").size(), 1);
        // The customer is sent as the number 21, not as text, and the same holds for the
        // quotations below.
        QCOMPARE(f.backend.requestsTo("proforma-invoices/list").last().json["customer_id"], Json(21));
        QTRY_VERIFY(!detail->findChildren<QWidget*>("procurementDocumentCard").isEmpty());
        detail->selectTab(2);
        QTRY_VERIFY(!f.backend.requestsTo("quotations/list").isEmpty());
        QCOMPARE(f.backend.requestsTo("quotations/list").first().json["customer_id"], Json(21));
        // Both tabs have been shown before, so going back to them must not ask again. The short
        // wait lets a stray request arrive before the counts are checked.
        detail->selectTab(1);
        detail->selectTab(2);
        QTest::qWait(100);
        QCOMPARE(f.backend.requestsTo("proforma-invoices/list").size(), 1);
        QCOMPARE(f.backend.requestsTo("quotations/list").size(), 1);
        detail->edit();
        auto form = qobject_cast<app::AddEditProcurementCustomerView*>(s.top());
        QVERIFY(form);
        // A field from the far end of the record shows that the form was given the loaded customer
        // and not just the id and name.
        QCOMPARE(static_cast<QLineEdit*>(form->input("account_number"))->text(), QString("9030012345678"));
        form->setText("notes", "");
        form->save();
        QTRY_COMPARE(s.top(), static_cast<QWidget*>(detail));
        // The save, then the reload it causes.
        QList<testsupport::RecordedRequest> puts;
        // Loads and saves share one path, so the PUT is picked out by its method before counting.
        for (const auto& r : f.backend.requestsTo("procurement-customers/21"))
            if (r.method == QLatin1String("PUT")) puts << r;
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].json["notes"], Json(nullptr));
        // "Ltd" is in the answer only from the second load on, so this title proves that the page
        // was loaded again and not patched from the form.
        QTRY_COMPARE(detail->titleText(), QString("Acacia Offices Ltd"));
        QCOMPARE(detail->tabs()->currentIndex(), 2);  // the reload keeps the tab
    }
};

TAVU_TEST_MAIN(TestProcurementCustomers)
}  // namespace test_procurement_customers

#include "test_procurement_customers.moc"
