// The category screens over the fake back end: the editor's body in its
// three uses, the edit that cannot load its listings, the category page's
// tabs and the sequential adding of listings, and the category list.

#include "offline/offline_test_util.h"

#include "bundles/ui/bundle_pages.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_price/ui/catalogue_pages.h"
#include "business_price/ui/price_form_pages.h"
#include "categories/category_forms.h"
#include "categories/ui/shared/add_new_category.h"
#include "categories/ui/all_my_categories_view.h"
#include "categories/ui/category_edit_flow.h"
#include "categories/ui/category_pages.h"
#include "categories/ui/category_products_view.h"
#include "categories/ui/detailed_category_view.h"
#include "inventory_batches/ui/inventory_batch_pages.h"
#include "products/ui/product_details_pages.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace test_category_screens {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
// The expected bodies in editorBodies_data spell this id out as 7, so those literals and this
// constant have to change together.
constexpr int64_t kBusiness = 7;

using Toasts = testsupport::ToastRecorder;

// The result of fromJson is dereferenced directly, so pass only JSON that reads as a category.
app::Category category(const Json& j) { return *app::Category::fromJson(j); }

// The record most tests here start from. Its id 30 comes back as category_id when it is edited and
// as parent_id when it is the parent, its image link comes back in provided_images, and its two
// children are what give the category page a SUBCATEGORIES tab.
Json lunch() {
    return {{"id", 30}, {"name", "Lunch"}, {"description", "Served from noon"}, {"total_business_prices_count", 6},
            {"theme", "warm"}, {"provided_images", Json::array({"https://cdn.example/lunch.jpg"})},
            {"children", Json::array({{{"id", 31}, {"name", "Mains"}}, {{"id", 32}, {"name", "Sides"}}})}};
}

// Listing id and product id differ on purpose of the checks: listing(2, "Katogo") has id 2,
// product id 502 and price 3000. A body that carried product ids in place of listing ids would
// therefore not match.
std::shared_ptr<const app::BusinessPrice> listing(int id, const std::string& name) {
    auto l = app::BusinessPrice::fromJson({{"id", id}, {"price", 1500 * id}, {"currency", {{"code", "UGX"}, {"name", "Shilling"}, {"symbol", "USh"}}},
                                           {"product", {{"id", 500 + id}, {"name", name}}}});
    return std::make_shared<const app::BusinessPrice>(*l);
}

// One running app window for one test. The business and the member are set before the window is
// shown, so pages opened later find both in place. The recorder is declared after root and is
// therefore destroyed before it.
struct Screen {
    app::MyApp root;
    std::unique_ptr<Toasts> toasts;
    explicit Screen(const QString& role = "manager", const QString& type = "restaurants") {
        root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business(type), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(role), false);
        root.resize(900, 1200);
        root.show();
        toasts = std::make_unique<Toasts>();
    }
    // Pushes the page from the bottom page of the stack, lets pending events run once and returns
    // the same pointer typed as it came, so a test can create and keep a page in one expression.
    // The completion receives the value the page closes with.
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root.pageStack()->top(); }
    // Several rounds of events let layout and painting that post further events finish before the
    // grab. QVERIFY returns only from this helper, so when saving fails the test is marked failed
    // but its caller runs on.
    void shoot(const QString& name) {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Qt Test calls initTestCase once, then each test once per data row with cleanup after every run.
// Back end, window and recorder are locals of the tests that need them, so only the static
// settings of the app carry over between rows.
class TestCategoryScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        // With animations at zero length an overlay need not be waited for before a check or a
        // screenshot.
        app::ModalOverlay::setAnimationMs(0);
        app::BackendWebHost::setAddress("https://korvo.example");
        app::registerCataloguePages();
        app::registerBundlePages();
        app::registerProductDetailsPages();
        app::registerInventoryBatchPages();
        app::registerPriceFormPages();
        app::registerCategoryPages();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
    // The queued answers and the record of asked questions are static, so they outlive a test.
    // Without this an answer queued in deleteAnswers and not used up could answer a dialog in a
    // later row.
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
    }

    // The expected text lists its keys in the order they must be sent, because the test compares
    // the printed JSON as well as the values.
    void editorBodies_data() {
        QTest::addColumn<QString>("use");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("top level") << "create" << 200
            << R"({"name":"Lunch","description":"","category_id":null,"products":[],"provided_images":[],"business_id":7})";
        // The same body answered with 201, since the editor has to take both codes as a successful
        // save.
        QTest::newRow("top level, 201") << "create" << 201
            << R"({"name":"Lunch","description":"","category_id":null,"products":[],"provided_images":[],"business_id":7})";
        // A new subcategory names its parent in parent_id while category_id stays null. Only an
        // edit fills category_id.
        QTest::newRow("subcategory") << "sub" << 200
            << R"({"name":"Lunch","description":"","category_id":null,"parent_id":30,"products":[],"provided_images":[],"business_id":7})";
        // The edit sends the ids of the held listings as strings, "1" and "2", while category_id
        // and business_id are numbers.
        QTest::newRow("edit") << "edit" << 200
            << R"({"name":"Lunch","description":"Served from noon","category_id":30,"products":["1","2"],"provided_images":["https://cdn.example/lunch.jpg"],"business_id":7})";
    }
    void editorBodies() {
        QFETCH(QString, use);
        QFETCH(int, status);
        QFETCH(QString, expected);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "categories/create", CannedResponse::json({{"message", "ok"}}, status));
        Screen s;
        // The options pick the use: none set makes a top level category, parent makes a
        // subcategory, and category with its listings makes an edit.
        app::AddNewCategory::Options o;
        if (use == "sub") o.parent = category(lunch());
        if (use == "edit") {
            o.category = category(lunch());
            o.showProducts = true;
            o.listings = {listing(1, "Rolex"), listing(2, "Katogo")};
        }
        QVariant result;
        auto editor = s.open(new app::AddNewCategory(o), [&](const QVariant& r) { result = r; });
        // The blanks around the name must be gone from the body, which expects "Lunch". In the
        // edit the field is left alone, so the name sent is the one filled in from the record.
        if (use != "edit") editor->nameField()->setText("  Lunch  ");
        if (use == "edit") s.shoot("category_editor");
        editor->save();
        QVERIFY(f.backend.waitForRequests(1));
        const Json sent = f.backend.requestsTo("categories/create").first().json;
        QCOMPARE(sent, Json::parse(expected.toStdString()));
        // Comparing the text catches what equal values can hide: 30 and 30.0 are equal as JSON
        // numbers but print differently.
        QCOMPARE(QString::fromStdString(sent.dump()), QString::fromStdString(Json::parse(expected.toStdString()).dump()));
        // The editor closes with true after a successful save, which is how the page that opened
        // it learns of the change.
        QTRY_COMPARE(result, QVariant(true));
        QVERIFY(s.toasts->has(app::ToastKind::Success, "Success"));
    }

    // Two kinds of refusal in one editor: a blank name stopped by the form's own check, then a
    // name the back end turns down with 422. The second needs polling because its answer arrives
    // later.
    void editorRefusals() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "categories/create", CannedResponse::json({{"message", "The name is taken"}}, 422));
        Screen s;
        auto editor = s.open(new app::AddNewCategory({}));
        editor->nameField()->setText("   ");
        editor->save();
        QVERIFY(s.toasts->has(app::ToastKind::Error, "Please provide a name for this category"));
        editor->nameField()->setText("Drinks");
        editor->save();
        QTRY_VERIFY(s.toasts->has(app::ToastKind::Error, "The name is taken"));
        // After a refusal the editor must be usable again with the typed name still there, so that
        // the user can correct it and save once more.
        QVERIFY(!editor->isBusy());
        QCOMPARE(editor->nameField()->text(), QString("Drinks"));
        // A listing already held is not added twice.
        editor->addListings({listing(1, "Rolex"), listing(1, "Rolex"), listing(2, "Katogo")});
        // Three listings go in and two stay. Each call of listing() builds a new object, so the
        // repeated Rolex can't be recognised by its pointer, only by what it holds.
        QCOMPARE(editor->products().size(), 2);
    }

    // The flow fetches the category's listings before it opens an editor. If that fetch fails no
    // editor may appear, since saving one with an empty product list would send a body without the
    // products the category has.
    void editWithoutListingsOpensNoEditor() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "business_prices/category_prices", CannedResponse::json({{"message", "Server error"}}, 500));
        Screen s;
        auto list = s.open(new app::AllMyCategoriesView);
        // Drops whatever the list page asked for while opening, so the requests looked at below
        // come from the edit.
        f.backend.clearRequests();
        app::CategoryEditFlow::edit(list, category(lunch()), [] {});
        QTRY_VERIFY(!f.backend.requestsTo("business_prices/category_prices").isEmpty());
        QCOMPARE(f.backend.requestsTo("business_prices/category_prices").first().json,
                 Json({{"business_id", kBusiness}, {"category_id", 30}}));
        // What the back end said, not a guess.
        QTRY_VERIFY(s.toasts->has(app::ToastKind::Error, "Could not load the products of this category: Server error"));
        // An absence can't be polled for, so this gives an editor opened late a moment to show up
        // before the checks that there is none.
        QTest::qWait(30);
        QVERIFY(!s.root.findChild<app::AddNewCategory*>());
        QCOMPARE(f.backend.requestsTo("categories/create").size(), 0);
    }

    // The good case of the same flow. The two listings have only an id and a price, with no
    // product, and must still be read and handed to the editor.
    void editLoadsTheListings() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "business_prices/category_prices",
                     CannedResponse::json(Json::array({{{"id", 4}, {"price", 100}}, {{"id", 9}, {"price", 200}}})));
        Screen s;
        auto list = s.open(new app::AllMyCategoriesView);
        app::CategoryEditFlow::edit(list, category(lunch()), [] {});
        // The editor is pushed only after the listings have arrived, so the top page is polled
        // until it is one.
        QTRY_VERIFY(qobject_cast<app::AddNewCategory*>(s.top()));
        auto editor = qobject_cast<app::AddNewCategory*>(s.top());
        QCOMPARE(editor->products().size(), 2);
        QCOMPARE(editor->title(), QString("Edit Lunch"));
    }

    void categoryPageTabs() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        Json plain = lunch();
        // The two pages differ only in their children, so the extra tab can come from nothing
        // else.
        plain["children"] = Json::array();
        auto without = s.open(new app::DetailedCategoryView(category(plain)));
        QCOMPARE(without->tabTitles(), (QStringList{"PRODUCTS", "IMAGES", "ABOUT"}));
        auto with = s.open(new app::DetailedCategoryView(category(lunch())));
        QCOMPARE(with->tabTitles(), (QStringList{"PRODUCTS", "SUBCATEGORIES", "IMAGES", "ABOUT"}));
        // With subcategories present, index 1 is SUBCATEGORIES and index 3 is ABOUT. In the page
        // without them every tab after PRODUCTS sits one place earlier.
        with->tabs()->setCurrentIndex(1);
        s.shoot("category_page_subcategories");
        with->tabs()->setCurrentIndex(3);
        s.shoot("category_page_about");
    }

    // Three listings, the second refused: three requests, each after the
    // previous answer, and the warning.
    void addingListingsOneAfterAnother() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Declared before the handler that captures them by reference, as is the list of arrival
        // times, so both exist whenever a request comes in.
        QElapsedTimer clock;
        clock.start();
        QList<qint64> arrivals;
        // The handler notes the arrival at once but its answer is held back for 80 ms. Requests
        // sent together would arrive almost at the same time, while requests that wait for each
        // other are spread out by the delay.
        f.backend.on("POST", "categories/add_this_business_price", [&](const testsupport::RecordedRequest& r) {
            arrivals << clock.elapsed();
            // Only listing 2 is refused, in the middle, to show that a refusal does not stop the
            // third from being sent.
            const bool refused = r.json["price_id"] == Json(2);
            CannedResponse c = CannedResponse::json({{"message", refused ? "Katogo is already on this menu" : "ok"}}, refused ? 422 : 200);
            c.delayMs = 80;
            return c;
        });
        Screen s;
        auto page = s.open(new app::DetailedCategoryView(category(lunch())));
        page->productsView()->addListings({listing(1, "Rolex"), listing(2, "Katogo"), listing(3, "Chapati")});
        QVERIFY(s.toasts->has(app::ToastKind::Info, "Adding 3 products..."));
        // Asked straight after the call, while the first answer is still held back, so the
        // progress display must already be up.
        QVERIFY(page->productsView()->progress()->isVisibleTo(page));
        // The summary counts both outcomes and puts the back end's reason for the refusal on its
        // own line.
        QTRY_VERIFY(s.toasts->has(app::ToastKind::Warning, "Added 2 products, 1 failed\nKatogo is already on this menu"));
        const auto posts = f.backend.requestsTo("categories/add_this_business_price");
        QCOMPARE(posts.size(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(posts[i].json, Json({{"category_id", 30}, {"price_id", i + 1}}));
        QCOMPARE(arrivals.size(), 3);
        // The bound is 70 ms and not the full 80, which leaves some slack for timers that fire
        // early or are rounded.
        QVERIFY2(arrivals[1] - arrivals[0] >= 70 && arrivals[2] - arrivals[1] >= 70, "a request went before its predecessor's answer");
        QVERIFY(!page->productsView()->progress()->isVisibleTo(page));
    }

    // One row for each shape of the sentence: everything added, nothing added and a mixture. A
    // count of one takes the singular "product".
    void addSummaries_data() {
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << 0 << "Successfully added 1 product to this menu";
        QTest::newRow("none") << 0 << 2 << "Failed to add products to this menu. Please try again";
        QTest::newRow("one of two") << 1 << 1 << "Added 1 product, 1 failed";
    }
    void addSummaries() {
        QFETCH(int, added);
        QFETCH(int, failed);
        QFETCH(QString, text);
        QCOMPARE(app::CategoryForms::addSummary(added, failed), text);
        // For a single listing the question names it. This check does not depend on the row and
        // simply runs with each.
        QCOMPARE(app::CategoryForms::addConfirmText(1, "Rolex"), QString("Are you sure you want to add Rolex to this menu?"));
    }

    // A delete answered "success": false did not happen.
    void deleteAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("200") << 200 << R"({"message":"Deleted"})" << true;
        // The status alone does not decide: a 200 whose body says success is false counts as a
        // failure.
        QTest::newRow("200 success false") << 200 << R"({"success":false,"message":"Category has products"})" << false;
        QTest::newRow("422") << 422 << R"({"message":"No"})" << false;
    }
    void deleteAnswers() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, deleted);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "categories/list", CannedResponse::json({{"data", Json::array({lunch()})}, {"meta", {{"last_page", 1}, {"total", 1}}}}));
        f.backend.on("POST", "categories/delete_this_category", CannedResponse::json(Json::parse(body.toStdString()), status));
        Screen s;
        auto list = s.open(new app::AllMyCategoriesView);
        // The answer to the confirmation is queued before the deletion is started, because the
        // question is asked during it.
        app::DialogService::setNextAnswer(true);
        list->deleteCategory(*app::Category::fromJson(lunch()));
        QTRY_COMPARE(f.backend.requestsTo("categories/delete_this_category").size(), 1);
        // Either outcome ends in a message, so waiting for any message and then looking at the
        // kind of the last one serves all rows.
        QTRY_VERIFY(!s.toasts->seen.isEmpty());
        QCOMPARE(s.toasts->seen.last().first, deleted ? app::ToastKind::Success : app::ToastKind::Error);
    }

    void categoryListForManagersAndDirectors_data() {
        QTest::addColumn<QString>("role");
        QTest::newRow("manager") << "manager";
        QTest::newRow("director") << "director";
    }
    // Both roles see the same rows, but the add button and the edit controls are there for a
    // manager and absent for a director.
    void categoryListForManagersAndDirectors() {
        QFETCH(QString, role);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The third entry, 41, is a bare number and not an object. It must show up as one
        // unreadable row without costing the two good ones.
        f.backend.on("POST", "categories/list", CannedResponse::json({{"data", Json::array({lunch(), {{"id", 40}, {"name", "Breakfast"}}, 41})},
                                                                      {"meta", {{"last_page", 1}, {"total", 3}}}}));
        Screen s(role);
        auto list = s.open(new app::AllMyCategoriesView);
        QVERIFY(f.backend.waitForRequests(1));
        const auto& req = f.backend.requests().first();
        QCOMPARE(req.json["business_id"], Json(kBusiness));
        // The page size is sent as the string "10", while business_id is a number.
        QCOMPARE(req.json["per_page"], Json("10"));
        QTRY_COMPARE(list->list()->showing(), app::PaginateLaravel::Showing::items);
        // The list can report that it shows items before its row widgets are all built, so they
        // get a moment before being counted.
        QTest::qWait(20);
        const bool director = role == "director";
        // The expected value is the role itself: for a director the button must be missing and no
        // edit control found, for a manager the reverse.
        QCOMPARE(list->findChild<QPushButton*>("addCategoryFab") == nullptr, director);
        QCOMPARE(list->findChildren<QWidget*>("editCategory").isEmpty(), director);
        QCOMPARE(list->findChildren<QWidget*>("unreadableRow").size(), 1);  // the row that is no record
        if (!director) s.shoot("category_list");
    }
};

TAVU_TEST_MAIN(TestCategoryScreens)

}  // namespace test_category_screens

#include "test_category_screens.moc"
