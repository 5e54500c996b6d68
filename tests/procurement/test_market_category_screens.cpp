// The market category list, form and picker over the fake back end and the
// interface root, the page names that open them, and the status badge.
#include "offline/offline_test_util.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "procurement/market_categories/ui/add_edit_market_category_view.h"
#include "procurement/market_categories/ui/market_categories_list_view.h"
#include "procurement/market_categories/ui/market_category_row.h"
#include "procurement/market_categories/ui/select_market_category_view.h"
#include "procurement/widgets/document_status_badge.h"
#include "procurement/ui/procurement_pages.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/back_bar.h"
#include "widgets/elided_label.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace test_market_category_screens {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
// Drives the market category list, form and picker through clicks and setters, and checks the
// request bodies, toasts, page stack and visible texts that result. A test that needs the server
// first scripts answers on the fixture's back end, then builds a Screen, opens a page on its stack
// and waits with QTRY macros, because answers arrive through the event loop. The fixture is
// declared before the Screen, so the widgets are destroyed while the back end still exists. The
// page name and badge tests need neither and build their widgets directly.
constexpr int64_t kBusiness = 7;

// A whole interface root with a procurement business and a manager member already set, so that
// pages open as they would in a running session. Each test makes its own, which keeps toasts and
// the page stack from carrying over.
struct Screen {
    app::MyApp root;
    testsupport::ToastRecorder toasts;
    Screen() {
        root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business("procurement"), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member("manager", {}), false);
        root.resize(900, 1000);
        root.show();
    }
    // Pushes the page from the bottom page of the stack and hands it back with its own type, so
    // tests can call its methods. One round of events runs, which doesn't promise that a load has
    // been answered; callers still wait for that. `done` receives the result the page closes with.
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    // Returns a plain QWidget pointer, which is why comparisons cast the expected page: QCOMPARE
    // wants both sides of one type.
    QWidget* top() { return root.pageStack()->top(); }
    // Several event rounds let layout and repaint requests that trigger further ones settle before
    // the picture is taken. A failing QVERIFY here is recorded but leaves only this helper, so the
    // calling test runs on.
    void shoot(const QString& name) {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Matches a label's whole text, not a part of it. isVisibleTo ignores whether the root itself is
// on screen but rules out labels in a hidden part of the page, so an error or empty state that
// exists but is hidden doesn't count.
bool showsText(QWidget* root, const QString& text) {
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text() == text && l->isVisibleTo(root)) return true;
    return false;
}

// Only for pages that have a BackBar; the pointer is used without a check.
QString title(QWidget* page) { return page->findChild<app::BackBar*>()->titleLabel()->text(); }

// The names of the visible category rows, with an empty string for a category without a name. An
// entry shown as unreadable is not a MarketCategoryRow and so is absent here.
QStringList names(QWidget* root) {
    QStringList out;
    for (auto row : root->findChildren<app::MarketCategoryRow*>())
        if (row->isVisibleTo(root)) out << row->category().name.value_or(QString());
    return out;
}

// The four differ on purpose: the first has a long description, the next two lack the key, and the
// last has a null description and a colour that isn't hex. Tests pick them by index, so kFour[3]
// is the category with id 4; keep the order.
const Json kFour = Json::array({{{"id", 1}, {"business_id", kBusiness}, {"name", "Construction"},
                                 {"description", "Cement, steel, roofing sheets, site tools and protective wear for crews"},
                                 {"color", "#795548"}},
                                {{"id", 2}, {"business_id", kBusiness}, {"name", "Food & beverage"}, {"color", "#4CAF50"}},
                                {{"id", 3}, {"business_id", kBusiness}, {"name", "Office supplies"}, {"color", "#2196F3"}},
                                {{"id", 4}, {"business_id", kBusiness}, {"name", "Medical"}, {"description", nullptr},
                                 {"color", "teal"}}});

// Wraps the rows as the first and last page, so a list has no further page to ask for.
Json page(const Json& data) { return {{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}}; }

class TestMarketCategoryScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this before each test function and each data row, so an answer queued for a
    // dialog in one row can't answer a dialog in the next.
    void init() { app::DialogService::clearAnswers(); }

    // The paged list: its body, the rows as a buyer sees them, a row opening
    // the form on that category and the list starting over after a save.
    void listShowsCategoriesAndReloadsAfterASave() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json withBroken = kFour;
        withBroken.push_back("not a category");  // keeps its place, in red
        f.backend.on("POST", "market-categories/list", CannedResponse::json(page(withBroken)));
        f.backend.on("PUT", "market-categories/4", CannedResponse::json({{"data", kFour[3]}}));
        Screen s;
        auto list = s.open(new app::MarketCategoriesListView(kBusiness));
        QTRY_COMPARE(names(list), QStringList({"Construction", "Food & beverage", "Office supplies", "Medical"}));
        // With the four names above, this accounts for all five entries sent: a bad entry is
        // neither dropped nor fails the whole list.
        QCOMPARE(list->findChildren<QWidget*>("unreadableRow").size(), 1);
        const auto asked = f.backend.requestsTo("market-categories/list").first().json;
        QCOMPARE(asked["business_id"], Json(kBusiness));
        // Removing the quotes lets the page size be sent as the number 50 or the text "50".
        QCOMPARE(QString::fromStdString(asked["per_page"].dump()).remove('"'), QString("50"));
        QCOMPARE(title(list), QString("Market Categories"));
        QCOMPARE(list->findChild<QPushButton*>("addMarketCategory")->text().trimmed(), QString("Add Category"));
        // A null description counts the same as a missing one, so only category 1 gets this label.
        auto description = list->findChild<app::ElidedLabel*>("categoryDescription");
        QVERIFY(description);
        QCOMPARE(list->findChildren<app::ElidedLabel*>("categoryDescription").size(), 1);  // the others have none
        s.shoot("market_categories_list");

        // "teal" is no colour the form can read: blue, no ring, the text kept.
        app::MarketCategoryRow* medical = nullptr;
        for (auto row : list->findChildren<app::MarketCategoryRow*>())
            if (row->category().id == 4) medical = row;
        QVERIFY(medical);
        QTest::mouseClick(medical, Qt::LeftButton);
        // Read once without waiting: the click itself has to put the form on the stack.
        auto form = qobject_cast<app::AddEditMarketCategoryView*>(s.top());
        QVERIFY(form);
        QCOMPARE(title(form), QString("Edit Category"));
        QCOMPARE(form->findChild<QLineEdit*>("marketCategoryName")->text(), QString("Medical"));
        // -1 means that no swatch matches the stored colour.
        QCOMPARE(form->draft().selectedSwatch(), -1);
        for (auto swatch : form->findChildren<QPushButton*>(QRegularExpression("^swatch_")))
            QVERIFY(!swatch->property("ringed").toBool());
        form->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Updated"));
        // The description was null and stays untouched, so it is left out of the body; compare the
        // null sent when a stored text is emptied.
        QCOMPARE(f.backend.requestsTo("market-categories/4").first().json,
                 Json({{"business_id", kBusiness}, {"name", "Medical"}, {"color", "teal"}}));
        QTRY_COMPARE(s.top(), static_cast<QWidget*>(list));
        // One request from opening the list and one from the reload after the form closed.
        QTRY_COMPARE(f.backend.requestsTo("market-categories/list").size(), 2);
    }

    // An empty answer in both shapes shows the empty state in the picker;
    // the list shows it for an empty page.
    void emptyAnswersShowNoMarketCategories_data() {
        // The raw bytes of the answer. All three rows must end in the empty state, including an
        // object with no "data" key, which is not treated as an error.
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("bare list") << QByteArray("[]");
        QTest::newRow("data list") << QByteArray(R"({"data":[]})");
        QTest::newRow("no data") << QByteArray(R"({"message":"ok"})");
    }
    void emptyAnswersShowNoMarketCategories() {
        QFETCH(QByteArray, answer);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "market-categories/all", CannedResponse::raw(answer, 200, "application/json"));
        f.backend.on("POST", "market-categories/list", CannedResponse::json(page(Json::array())));
        Screen s;
        auto picker = s.open(new app::SelectMarketCategoryView(kBusiness));
        // Wait for the load to end first: the error text is also empty before any answer, so the
        // next check would prove nothing.
        QTRY_VERIFY(!picker->isLoading());
        QVERIFY(picker->errorText().isEmpty());
        QTRY_VERIFY(showsText(picker, "No market categories"));
        QVERIFY(showsText(picker, "Add categories in Settings first"));
        QCOMPARE(f.backend.requestsTo("market-categories/all").first().json, Json({{"business_id", kBusiness}}));
        auto list = s.open(new app::MarketCategoriesListView(kBusiness));
        QTRY_VERIFY(showsText(list, "No market categories"));
    }

    // Adding: a blank name stops the save; the sent body is trimmed, leaves
    // out a blank description and carries the tapped swatch; a press while
    // saving sends nothing more; a refusal keeps the form open.
    void addFormChecksTrimsAndSavesOnce() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "market-categories",
                     CannedResponse::json({{"message", "The name has already been taken."}}, 422));
        Screen s;
        QVariant closed;
        auto form = s.open(new app::AddEditMarketCategoryView(kBusiness), [&](const QVariant& r) { closed = r; });
        QCOMPARE(title(form), QString("Add Category"));
        QCOMPARE(form->findChild<app::ProceedButton*>("saveMarketCategory")->label(), QString("Add Category"));
        QVERIFY(!form->findChild<QPushButton*>("deleteMarketCategory"));
        // The index is that of the swatch_N button names, so 5 stands for swatch_5.
        QCOMPARE(form->draft().selectedSwatch(), 5);  // blue for a new category
        form->setName("   ");
        form->save();
        QVERIFY(showsText(form, "Required"));
        // Gives a wrongly sent request time to reach the back end; without the wait the count of 0
        // would hold even if one were on its way.
        QTest::qWait(50);
        QCOMPARE(f.backend.requestsTo("market-categories").size(), 0);

        form->setName("  Textiles  ");
        form->setDescription("   ");
        form->findChild<QPushButton*>("swatch_6")->click();
        QVERIFY(form->findChild<QPushButton*>("swatch_6")->property("ringed").toBool());
        QVERIFY(!form->findChild<QPushButton*>("swatch_5")->property("ringed").toBool());
        s.shoot("market_category_form_add");
        // The test runs no events between the two calls, so the second meets a form whose request
        // is still unanswered.
        form->save();
        form->save();  // a second press while the first is out
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "The name has already been taken."));
        QCOMPARE(f.backend.requestsTo("market-categories").size(), 1);
        // "  Textiles  " arrives as "Textiles", the description of three spaces gives no key at
        // all, and swatch_6 gives "#009688".
        QCOMPARE(f.backend.requestsTo("market-categories").first().json,
                 Json({{"business_id", kBusiness}, {"name", "Textiles"}, {"color", "#009688"}}));
        QCOMPARE(s.top(), static_cast<QWidget*>(form));
        // After a refusal the form must be free again, or the retry below would be ignored like
        // the second press.
        QVERIFY(!form->isBusy());

        // Takes the place of the 422 answer for the same path, so the same form, still filled in,
        // now succeeds.
        f.backend.on("POST", "market-categories", CannedResponse::json({{"data", {{"id", 9}}}}, 201));
        form->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Created"));
        // The form closes with true. Until then the variant is invalid and unequal to it, so the
        // wait can't pass early.
        QTRY_COMPARE(closed, QVariant(true));
    }

    // Editing: the stored values fill the form; an emptied description goes
    // as null and an untapped colour as its stored text, even one the form
    // cannot show.
    void editSendsStoredColourAndNullDescription() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The failure keeps the form open; this test is about the body that was sent, which is
        // recorded whatever the answer.
        f.backend.on("PUT", "market-categories/3", CannedResponse::json({{"message", "Server error"}}, 500));
        Screen s;
        auto stored = app::MarketCategory::fromJson({{"id", 3}, {"name", "Food"}, {"description", "Fresh"}, {"color", "#F00"}});
        auto form = s.open(new app::AddEditMarketCategoryView(kBusiness, *stored));
        QCOMPARE(form->findChild<QPlainTextEdit*>("marketCategoryDescription")->toPlainText(), QString("Fresh"));
        // The short form "#F00" matches no swatch, yet the save below must return it unchanged.
        QCOMPARE(form->draft().selectedSwatch(), -1);
        QVERIFY(form->findChild<QPushButton*>("deleteMarketCategory"));
        QCOMPARE(form->findChild<app::ProceedButton*>("saveMarketCategory")->label(), QString("Update"));
        form->setDescription("");
        form->save();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "Server error"));
        // The stored "Fresh" was emptied, so null is sent to clear it; leaving the key out is kept
        // for a description that was never there.
        QCOMPARE(f.backend.requestsTo("market-categories/3").first().json,
                 Json({{"business_id", kBusiness}, {"name", "Food"}, {"description", nullptr}, {"color", "#F00"}}));

        // A stored swatch colour rings its swatch.
        auto teal = app::MarketCategory::fromJson({{"id", 8}, {"name", "Medical"}, {"color", "#009688"}});
        auto tealForm = s.open(new app::AddEditMarketCategoryView(kBusiness, *teal));
        QVERIFY(tealForm->findChild<QPushButton*>("swatch_6")->property("ringed").toBool());
        s.shoot("market_category_form_edit");
    }

    // Deleting asks first; 204 closes with true, 404 keeps the form, and
    // "Cancel" sends nothing.
    void deleteAsksAndReports_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("closes");
        // An empty toast marks the row where no request may go out; its status is then never used.
        QTest::newRow("204") << QVariant(true) << 204 << "Deleted" << true;
        QTest::newRow("200") << QVariant(true) << 200 << "Deleted" << true;
        QTest::newRow("404") << QVariant(true) << 404 << "Error deleting" << false;
        QTest::newRow("cancel") << QVariant(false) << 204 << "" << false;
    }
    void deleteAsksAndReports() {
        QFETCH(QVariant, answer);
        QFETCH(int, status);
        QFETCH(QString, toast);
        QFETCH(bool, closes);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The body is empty for each status, so the 404 row's "Error deleting" can't be a message
        // from the server.
        f.backend.on("DELETE", "market-categories/2", CannedResponse::raw(QByteArray(), status, "application/json"));
        Screen s;
        QVariant closed;
        auto stored = app::MarketCategory::fromJson(kFour[1]);
        auto form = s.open(new app::AddEditMarketCategoryView(kBusiness, *stored), [&](const QVariant& r) { closed = r; });
        // Forgets earlier questions, so the count of 1 below belongs to this click. The answer has
        // to be queued before the click, as nobody is there to press a button.
        app::DialogService::clearAsked();
        app::DialogService::setNextAnswer(answer);
        form->findChild<QPushButton*>("deleteMarketCategory")->click();
        QTRY_COMPARE(app::DialogService::asked().size(), 1);
        QCOMPARE(app::DialogService::asked().first().title, QString("Delete Category"));
        if (toast.isEmpty()) {
            // Time for a request that shouldn't be sent to show up before the count is taken.
            QTest::qWait(100);
            QCOMPARE(f.backend.requestsTo("market-categories/2").size(), 0);
            QCOMPARE(s.top(), static_cast<QWidget*>(form));
            return;
        }
        QTRY_VERIFY(s.toasts.has(toast));
        // Editing uses the same path with PUT, so the method is checked as well.
        QCOMPARE(f.backend.requestsTo("market-categories/2").first().method, QString("DELETE"));
        if (closes) QTRY_COMPARE(closed, QVariant(true));
        else QCOMPARE(s.top(), static_cast<QWidget*>(form));
    }

    // The picker: a refusal shows its message and "Retry", which loads
    // again; a tapped row closes the picker with that category.
    void pickerRetriesAndReturnsTheChoice() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "market-categories/all", CannedResponse::json({{"message", "Business not found"}}, 404));
        Screen s;
        QVariant chosen;
        auto picker = s.open(new app::SelectMarketCategoryView(kBusiness), [&](const QVariant& r) { chosen = r; });
        QTRY_COMPARE(picker->errorText(), QString("Business not found"));
        QTRY_VERIFY(showsText(picker, "Business not found"));
        auto retry = picker->findChild<QPushButton*>("marketCategoriesRetry");
        QVERIFY(retry);
        QCOMPARE(retry->text(), QString("Retry"));
        // The retry is answered with a bare array, without the "data" and "meta" wrapping that the
        // paged list gets.
        f.backend.on("POST", "market-categories/all", CannedResponse::json(kFour));
        retry->click();
        QTRY_COMPARE(names(picker).size(), 4);
        QVERIFY(picker->errorText().isEmpty());
        QCOMPARE(title(picker), QString("Select Market Category"));
        QCOMPARE(picker->findChild<QPushButton*>("addNewMarketCategory")->text().trimmed(), QString("Add New"));
        s.shoot("market_category_picker");
        app::MarketCategoryRow* office = nullptr;
        for (auto row : picker->findChildren<app::MarketCategoryRow*>())
            if (row->category().id == 3) office = row;
        QVERIFY(office);
        QTest::mouseClick(office, Qt::LeftButton);
        // An invalid variant doesn't convert, so this waits until the picker has closed with a
        // category rather than with nothing.
        QTRY_VERIFY(chosen.canConvert<app::MarketCategory>());
        QCOMPARE(chosen.value<app::MarketCategory>().name, std::optional<QString>("Office supplies"));
    }

    // The page names open the three screens for the business they are given.
    void pageNamesOpenTheScreens() {
        app::registerProcurementPages();
        // 9 rather than kBusiness, so the check shows that the id came from the arguments.
        const app::PageArgs args{{"businessId", qlonglong(9)}};
        // These pages are never pushed on a stack that would own them, so the test deletes them
        // itself.
        std::unique_ptr<QWidget> list(app::PageFactory::create(app::pages::kMarketCategoriesListView, args));
        auto view = qobject_cast<app::MarketCategoriesListView*>(list.get());
        QVERIFY(view);
        QCOMPARE(view->businessId(), int64_t(9));
        // The category travels as JSON text; given with the business, it makes the form open for
        // editing instead of adding.
        std::unique_ptr<QWidget> form(app::PageFactory::create(
            app::pages::kAddEditMarketCategoryView, {{"businessId", qlonglong(9)}, {"json", QString(kFour[0].dump().c_str())}}));
        auto edit = qobject_cast<app::AddEditMarketCategoryView*>(form.get());
        QVERIFY(edit);
        QVERIFY(edit->draft().isEditing());
        std::unique_ptr<QWidget> picker(app::PageFactory::create(app::pages::kSelectMarketCategoryView, args));
        QVERIFY(qobject_cast<app::SelectMarketCategoryView*>(picker.get()));
    }

    // The badge: the label in the status colour, faint fill and border.
    void statusBadgeShowsLabelInItsColour_data() {
        // Three of the five statuses share the grey "#9e9e9e", among them the empty one, which
        // gives an empty label. Underscores become spaces and each word gets a capital: "on_hold"
        // reads "On Hold".
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("color");
        QTest::newRow("shipped") << "shipped" << "Shipped" << "#9e9e9e";
        QTest::newRow("empty") << "" << "" << "#9e9e9e";
        QTest::newRow("pending") << "pending_approval" << "Pending Approval" << "#ff9800";
        QTest::newRow("approved") << "approved" << "Approved" << "#009688";
        QTest::newRow("on hold") << "on_hold" << "On Hold" << "#9e9e9e";
    }
    void statusBadgeShowsLabelInItsColour() {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, color);
        app::DocumentStatusBadge badge(status, 11);
        QCOMPARE(badge.text(), label);
        // The search is case-sensitive, so the style sheet has to write its hex colours in lower
        // case.
        QVERIFY2(badge.styleSheet().contains("color: " + color), qPrintable(badge.styleSheet()));
        QVERIFY(badge.styleSheet().contains("border-radius: 6px"));
        // Holds only while the size is set in points; a font sized in pixels reports -1 here.
        QCOMPARE(badge.font().pointSizeF(), 11.0);
        QCOMPARE(badge.font().weight(), QFont::DemiBold);
    }
};

// Widgets need a QApplication, so this is not the guiless main that the line model's test uses.
TAVU_TEST_MAIN(TestMarketCategoryScreens)
}  // namespace test_market_category_screens

#include "test_market_category_screens.moc"
