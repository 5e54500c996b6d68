// The catalogue's screens over the fake back end, a seeded local database
// and the interface root: the listing grid online and offline, the listing
// card, the bundle form and question, the products screen and the pickers.

#include "offline/offline_test_util.h"

#include "bundles/models/bundle_model.h"
#include "bundles/ui/add_edit_bundle_view.h"
#include "bundles/ui/bundle_pages.h"
#include "bundles/ui/shared/bundle_selection_bottom_sheet.h"
#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "business_price/ui/shared/business_prices_model.h"
#include "business_price/ui/all_my_business_prices_view.h"
#include "business_price/ui/catalogue_pages.h"
#include "inventory_batches/ui/inventory_batch_pages.h"
#include "products/ui/product_details_pages.h"
#include "products/ui/product_details_tab.h"
#include "products/product_model.h"
#include "categories/category.h"
#include "categories/ui/shared/add_new_category.h"
#include "business/business.h"
#include "business_price/ui/shared/listing_card_look.h"
#include "widgets/listing_context.h"
#include "business_price/ui/shared/listing_grid_view.h"
#include "business_price/ui/shared/listing_tile_delegate.h"
#include "business_price/ui/select_business_price.h"
#include "business_price/ui/select_multiple_business_prices.h"
#include "business_price/ui/single_business_price.h"
#include "business_price/ui/shared/single_business_prices_page.h"
#include "checkout/models/checkout_items.h"
#include "services_and_utils/ui/my_app.h"
#include "offline/offline_service.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "products/ui/products_list_page.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/amount_table.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace test_catalogue_screens {

namespace catalogue_screens_test {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
// Must equal the id of the business that Screen opens, because tests compare it with the
// business_id found in request bodies. The cache test also seeds its visible rows under this id.
constexpr int64_t kBusiness = 7;

using Toasts = testsupport::ToastRecorder;

// The currency that listing() puts on its rows. Its UGX code differs from the KES given to the
// business in the currency test, so the text of an amount tells which of the two was used.
Json currency() { return {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}; }

// Builds a listing in the shape the back end answers with. The product id is 500 more than the
// listing id, so a mix-up of the two shows in a comparison: listing(9, 3000) has product 509,
// barcode "B9" and, with no name given, "Item 9". Stock, unit, discount and bundles are left out,
// and tests that need them set those keys on the returned object.
Json listing(int id, double price, const std::string& name = "") {
    Json l{{"id", id}, {"business_id", kBusiness}, {"product_id", 500 + id}, {"price", price},
           {"currency", currency()},
           {"product", {{"id", 500 + id}, {"name", name.empty() ? "Item " + std::to_string(id) : name},
                        {"barcode", "B" + std::to_string(id)}}}};
    return l;
}

// Gives null when the listing reader refuses the JSON, so a test with hand-written JSON should
// check the result before using it, as the card test does.
std::shared_ptr<const app::BusinessPrice> record(const Json& j) {
    auto l = app::BusinessPrice::fromJson(j);
    return l ? std::make_shared<const app::BusinessPrice>(*l) : nullptr;
}

// Pages that later features build: what was opened, with its arguments.
struct OpenedPages {
    // In order of opening, so first() is the page a test just caused and last() the most recent
    // one. The arguments are kept because tests check which product id or barcode was passed on.
    QList<std::pair<QString, app::PageArgs>> opened;
    QStringList names{app::pages::kAddNewProductOrBusinessPriceView, app::pages::kMakeASaleView,
                      app::pages::kProductDetailsView, app::pages::kStockInFlowView};
    OpenedPages() {
        for (const QString& n : names)
            app::PageFactory::registerPage(n, [this, n](const app::PageArgs& args) {
                opened.append({n, args});
                auto w = new QWidget;
                w->setObjectName(n);
                return w;
            });
    }
    // Without this the factory would keep functions that point at a destroyed object, and a later
    // test opening one of these pages would write through them.
    ~OpenedPages() {
        for (const QString& n : names) app::PageFactory::unregisterPage(n);
    }
};

// The interface root with a business open.
struct Screen {
    app::MyApp root;
    std::unique_ptr<Toasts> toasts;
    // The business and the member are set before the root is shown and before a test can open a
    // page, so pages find both from the start. The defaults are a manager of a shop with no extra
    // permissions; tests of rights pass their own role, type and permission list.
    explicit Screen(const QString& role = "manager", const QString& type = "shops", const QStringList& permissions = {}) {
        root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business(type), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(role, permissions), false);
        root.resize(900, 1200);
        root.show();
        // Made last, so toasts raised while the root is being set up are not recorded. Several
        // tests compare the number of toasts exactly and rely on starting from zero.
        toasts = std::make_unique<Toasts>();
    }
    // Pushes a page and handles the pending events once, so work the push has queued gets a chance
    // to run before the caller looks at the page. The page comes back with its own type, ready for
    // calls. The completion receives the value the page is closed with, which is how the picker
    // and form tests read their results.
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    app::CheckoutItems* cart() { return root.holder<app::CheckoutItems>(); }
    QWidget* top() { return root.pageStack()->top(); }
    // Layout and painting can queue further events, so one pass may leave the picture half laid
    // out; five passes let such chains settle. A failing QVERIFY returns from this helper alone:
    // the test is marked as failed, but the calling test goes on to its next picture.
    void shoot(const QString& name) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Writes count listings with consecutive ids from firstId straight into the local database. For
// example, seedListings(db, 3) stores ids 1, 2 and 3 at 1000, 2000 and 3000. A failing insert
// returns from this helper and marks the test as failed, while the caller carries on.
void seedListings(app::DatabaseHelper& db, int count, int64_t business = kBusiness, int firstId = 1) {
    app::JsonList rows;
    for (int i = firstId; i < firstId + count; ++i) {
        Json l = listing(i, 1000 * i);
        // listing() has already written kBusiness here, so rows meant for another business need
        // the key overwritten.
        l["business_id"] = business;
        rows.push_back(l);
    }
    QVERIFY(db.insertBusinessPricesBatch(rows));
}

// ordered_json keeps its keys in insertion order, so comparing this list with an expected one
// checks the order of the fields as well as their names.
QStringList keysOf(const Json& j) {
    QStringList out;
    for (auto it = j.begin(); it != j.end(); ++it) out << QString::fromStdString(it.key());
    return out;
}

}  // namespace catalogue_screens_test

// A slot whose name ends in _data supplies the rows for the slot of the same name, which Qt Test
// then runs once per row. Tests build their own screen, and their own back end and database where
// they need them. What they share is process-wide: the registered pages, the fake connectivity and
// the prepared dialog answers, so a test that changes these relies on cleanup() to put them back.
class TestCatalogueScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. The page builders have to be registered here because pages
    // are opened by name during the tests, and the connection has to start as online, since tests
    // of the online path do not set it themselves.
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        // With no animation time, an overlay does not hold a test up or get caught half way in a
        // screenshot.
        app::ModalOverlay::setAnimationMs(0);
        app::BackendWebHost::setAddress("https://korvo.example");
        app::registerCataloguePages();
        app::registerBundlePages();
        app::registerProductDetailsPages();
        app::registerInventoryBatchPages();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
    // Runs after each data row too, and also when a test has failed. An answer left in the queue
    // would otherwise reply to the next test's question, and old entries in the asked list would
    // be what asked().first() returns there. The large cache test ends offline, so the connection
    // has to be restored here.
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }

    // Opens the page with a sort and a refresh listener, checks the body of the request it sends,
    // and then changes the sort to see a second request. The answer is registered before the page
    // opens, since the page asks as soon as it is shown.
    void onlineGridAsksForTheBusinessListings() {
        using namespace catalogue_screens_test;
        // Declared before the screen, so it is destroyed after it: the pages go first, while the
        // fake back end and the database still exist.
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "business_prices/list", CannedResponse::json({{"data", {listing(1, 1500), listing(2, 2500)}},
                                                                           {"meta", {{"last_page", 1}, {"total", 2}}}}));
        Screen s;
        app::APIPaginateRefreshChangeListener refresh;
        app::SingleBusinessPricesPage::Settings settings;
        settings.refreshNotifier = &refresh;
        settings.managementMode = true;
        settings.sortBy = QStringLiteral("price");
        settings.sortDirection = QStringLiteral("desc");
        auto page = s.open(new app::SingleBusinessPricesPage(settings));
        QVERIFY(f.backend.waitForRequests(1));
        const auto& req = f.backend.requests().first();
        QCOMPARE(req.apiPath, QString("business_prices/list"));
        // Filters that are not set are still part of the body, with null as their value. The two
        // checks further down depend on this: a body without category_id would fail here, before
        // its value is looked at.
        QCOMPARE(keysOf(req.json), (QStringList{"page", "per_page", "business_id", "category_id", "product_id", "sort_by",
                                               "sort_direction"}));
        QCOMPARE(req.json["business_id"], Json(kBusiness));
        QVERIFY(req.json["category_id"].is_null() && req.json["product_id"].is_null());
        // Paging values travel as JSON strings, and a string never equals a number in this
        // comparison, so Json(20) would not match. The page number is compared in the same way
        // below.
        QCOMPARE(req.json["per_page"], Json("20"));
        // The token itself depends on the fixture, so just the scheme and its space, seven
        // characters, are compared.
        QCOMPARE(req.header("authorization").left(7), QByteArray("Bearer "));
        // The request reaching the back end does not mean that its answer has been read, so the
        // row count is polled instead of compared once.
        QTRY_COMPARE(page->model()->rowCount(), 2);
        QCOMPARE(page->showing(), app::SingleBusinessPricesPage::Showing::items);
        // A new direction reloads from page 1.
        page->setSort(QStringLiteral("price"), QStringLiteral("asc"));
        // The count covers the requests since the fixture was made: the first load is one and this
        // reload is two. The answer says last_page is 1, so the list has no reason to add a
        // request of its own for a further page.
        QVERIFY(f.backend.waitForRequests(2));
        QCOMPARE(f.backend.requests().last().json["sort_direction"], Json("asc"));
        QCOMPARE(f.backend.requests().last().json["page"], Json("1"));
    }

    // A row the listing reader refuses keeps its place, drawn as unreadable
    // and answering no tap, in the grid and in the list.
    void unreadableListingKeepsItsPlace_data() {
        QTest::addColumn<bool>("grid");
        QTest::newRow("list") << false;
        QTest::newRow("grid") << true;
    }
    void unreadableListingKeepsItsPlace() {
        using namespace catalogue_screens_test;
        QFETCH(bool, grid);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The middle row has a number where the product object belongs, which makes the reader
        // refuse it. It stands between two good rows so that a dropped row would show twice: in
        // the count of three, and in listing 2 moving from row 2 to row 1.
        f.backend.on("POST", "business_prices/list",
                     CannedResponse::json({{"data", {listing(1, 1500), Json{{"id", 9}, {"product", 5}}, listing(2, 2500)}},
                                           {"meta", {{"last_page", 1}, {"total", 3}}}}));
        Screen s;
        app::APIPaginateRefreshChangeListener refresh;
        app::SingleBusinessPricesPage::Settings settings;
        settings.refreshNotifier = &refresh;
        settings.managementMode = true;
        settings.grid = grid;
        auto page = s.open(new app::SingleBusinessPricesPage(settings));
        QTRY_COMPARE(page->model()->rowCount(), 3);
        QCOMPARE(page->showing(), app::SingleBusinessPricesPage::Showing::items);
        QVERIFY(!page->model()->isUnreadable(0) && page->model()->isUnreadable(1) && !page->model()->isUnreadable(2));
        // The model supplies a text for the refused row through this role, so the row has
        // something to show in place of a listing.
        QVERIFY(!page->model()->index(1).data(app::BusinessPricesModel::UnreadableRole).toString().isEmpty());
        QCOMPARE(page->model()->listingAt(2).id, std::optional<int64_t>(2));
        QVERIFY(!page->view()->grab().isNull());  // the unreadable row paints
        // The page on top is remembered, the refused row is tapped and the events are handled
        // before comparing. Without handling them, a page pushed by a queued call would go
        // unnoticed.
        QWidget* before = s.top();
        page->trigger(1, app::ListingAction::tap);
        QCoreApplication::processEvents();
        QCOMPARE(s.top(), before);
    }

    // Opens three pages from one settings object, changing the category in between, and then lets
    // the connection return. With no connection the rows have to come from the local database,
    // filtered by the open business and, where one is set, by the category.
    void offlineGridReadsTheCacheOnly() {
        using namespace catalogue_screens_test;
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        seedListings(f.db(), 3);
        seedListings(f.db(), 1, 99, 50);  // another business's listing stays out
        // Links category 40 to listings 1 and 3 but not 2. The page for that category should
        // therefore hold two rows, with listing 3 at row 1, while category 41 has no links and
        // should show the empty state.
        QVERIFY(f.db().insertCatalogueBusinessPricesBatch(40, {1, 3}));
        // Set before a page opens, so that the page starts from the cache and does not send a
        // first request.
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
        Screen s;
        app::APIPaginateRefreshChangeListener refresh;
        app::SingleBusinessPricesPage::Settings settings;
        settings.refreshNotifier = &refresh;
        settings.managementMode = true;
        settings.sortBy = QStringLiteral("name");
        auto all = s.open(new app::SingleBusinessPricesPage(settings));
        QVERIFY(all->isOffline());
        // Compared without waiting: the cached rows have to be in the model by the time open()
        // returns.
        QCOMPARE(all->model()->rowCount(), 3);
        settings.categoryId = 40;
        auto category = s.open(new app::SingleBusinessPricesPage(settings));
        QCOMPARE(category->model()->rowCount(), 2);
        QCOMPARE(*category->model()->listingAt(1).id, int64_t(3));
        settings.categoryId = 41;
        auto none = s.open(new app::SingleBusinessPricesPage(settings));
        QCOMPARE(none->showing(), app::SingleBusinessPricesPage::Showing::empty);
        // Gives a request that would be sent late the time to reach the back end. Checking at once
        // could pass although a page was about to ask.
        QTest::qWait(50);
        QVERIFY(f.backend.requests().isEmpty());
        // The internet returns: the list asks the back end.
        f.backend.on("POST", "business_prices/list", CannedResponse::json({{"data", Json::array()}, {"meta", {{"last_page", 1}}}}));
        // The answer has to be registered before this line, because a page asks as soon as it
        // learns of the connection. Three pages are open at this point, so the test waits for a
        // request and does not compare a total.
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        QTRY_VERIFY(!all->isOffline());
        QVERIFY(f.backend.waitForRequests(1));
    }

    // A large cache is read a window at a time as the list is scrolled, in
    // the cache's order, to the last listing and no further.
    void offlineGridReadsLargeCachesByWindow() {
        using namespace catalogue_screens_test;
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // With windows of 200 rows, 450 listings make two full windows and a last one of 50, so
        // the expected counts are 200, 400 and 450.
        seedListings(f.db(), 450);
        QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
        Screen s;
        app::APIPaginateRefreshChangeListener refresh;
        app::SingleBusinessPricesPage::Settings settings;
        settings.refreshNotifier = &refresh;
        settings.managementMode = true;
        auto all = s.open(new app::SingleBusinessPricesPage(settings));
        QVERIFY(all->isOffline());
        // Leaves time for a second window to load by itself; the count must still be 200, as
        // nothing has been scrolled yet.
        QTest::qWait(50);
        QCOMPARE(all->model()->rowCount(), 200);
        QScrollBar* bar = all->view()->verticalScrollBar();
        // The scroll bar's maximum grows with the rows, so it is read again in each round. Going
        // to the end of 200 rows brings the next 200, and going to the end of 400 brings the
        // remaining 50.
        for (int rows : {400, 450}) {
            bar->setValue(bar->maximum());
            QTRY_COMPARE(all->model()->rowCount(), rows);
        }
        // A further scroll at the true end must add nothing. The wait is needed because there is
        // no change to poll for.
        bar->setValue(bar->maximum());
        QTest::qWait(50);
        QCOMPARE(all->model()->rowCount(), 450);
        // Rows 199 and 200 lie on either side of the join between two windows and should hold
        // listings 200 and 201. A window read with an overlap or a gap would break the rule that
        // the id is the row plus one.
        for (int row : {0, 199, 200, 449}) QCOMPARE(*all->model()->listingAt(row).id, int64_t(row + 1));
        // Reloading drops the windows read so far and starts from the first one, so the count
        // falls from 450 back to 200 without any wait.
        all->reload();
        QCOMPARE(all->model()->rowCount(), 200);
    }

    // The rows cross the two places a listing can be removed from, its own card and a tile in the
    // grid, with an accepted and a refused answer. The last row refuses with no message, to reach
    // the fallback sentence.
    void deleteRemovesTheCachedCopy_data() {
        QTest::addColumn<bool>("fromCard");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");  // the answer's
        QTest::newRow("tile, accepted") << false << 200 << "x";
        QTest::newRow("tile, refused") << false << 500 << "This price is on an open order";
        QTest::newRow("card, accepted") << true << 200 << "x";
        QTest::newRow("card, refused") << true << 500 << "This price is on an open order";
        QTest::newRow("card, refused in silence") << true << 500 << "";
    }
    // Both ways lead to the same request and the same consequences, so the checks after the branch
    // are shared. In the card branch the listing is number 2, and in the grid branch row 1 is that
    // same listing.
    void deleteRemovesTheCachedCopy() {
        using namespace catalogue_screens_test;
        QFETCH(bool, fromCard);
        QFETCH(int, status);
        QFETCH(QString, message);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        seedListings(f.db(), 2);
        f.backend.on("POST", "business_prices/list", CannedResponse::json({{"data", {listing(1, 1000), listing(2, 2000)}},
                                                                           {"meta", {{"last_page", 1}}}}));
        // An empty message column becomes an empty JSON object, not a message key holding an empty
        // string.
        f.backend.on("POST", "business_prices/delete_this_price",
                     CannedResponse::json(message.isEmpty() ? Json::object() : Json{{"message", message.toStdString()}}, status));
        Screen s;
        int refreshed = 0;
        // The answer is queued before the deletion is triggered, because the question is answered
        // from this queue when it is asked.
        app::DialogService::setNextAnswer(true);  // "Do It"
        if (fromCard) {
            app::SingleBusinessPrice::Options o;
            o.businessPrice = record(listing(2, 2000));
            o.onRefresh = [&] { ++refreshed; };
            auto card = s.open(new app::SingleBusinessPrice(o));
            card->trigger(app::ListingAction::remove);
            QTRY_COMPARE(f.backend.requestsTo("business_prices/delete_this_price").size(), 1);
            QTRY_VERIFY(s.toasts->seen.size() == 1);
            // After an accepted deletion the card stays in its deleting state, while a refusal
            // releases it. The toast is awaited first, as a sign that the answer has been handled.
            QCOMPARE(card->isDeleting(), status == 200);
        } else {
            app::APIPaginateRefreshChangeListener refresh;
            app::SingleBusinessPricesPage::Settings settings;
            settings.refreshNotifier = &refresh;
            settings.refreshCallback = [&] { ++refreshed; };
            settings.managementMode = true;
            settings.grid = true;
            auto page = s.open(new app::SingleBusinessPricesPage(settings));
            QTRY_COMPARE(page->model()->rowCount(), 2);
            page->trigger(1, app::ListingAction::remove);
            QTRY_COMPARE(f.backend.requestsTo("business_prices/delete_this_price").size(), 1);
            QTRY_VERIFY(s.toasts->seen.size() == 1);
        }
        const auto body = f.backend.requestsTo("business_prices/delete_this_price").first().json;
        // Comparing ordered_json objects takes the order of the keys into account, so price_id has
        // to come before business_id here.
        QCOMPARE(body, Json({{"price_id", 2}, {"business_id", kBusiness}}));
        QCOMPARE(app::DialogService::asked().first().text, QString("Are you sure you want to remove this product?"));
        // The local copy may go only after the back end has accepted the deletion; otherwise a
        // refused one would vanish from the offline list. Listing 1 has to survive in either case.
        const bool gone = !f.db().getBusinessPrice(2).value.has_value();
        QCOMPARE(gone, status == 200);
        QVERIFY(f.db().getBusinessPrice(1).value.has_value());
        QCOMPARE(refreshed, status == 200 ? 1 : 0);
        // An accepted deletion shows a fixed sentence and ignores the answer's own message, which
        // is why those rows send "x". A refusal shows the message it came with, or the fixed error
        // sentence when there is none.
        QVERIFY(s.toasts->has(status == 200 ? app::ToastKind::Success : app::ToastKind::Error,
                              status == 200        ? QString("Successfully deleted this price")
                              : message.isEmpty() ? QString("Error deleting this price")
                                                  : message));
    }

    // Works on the model alone, without a screen. The point is that a change in the cart repaints
    // a row only when its mark flips, so the number of signals is compared after each step.
    void cartChangeMarksOnlyChangedRows() {
        using namespace catalogue_screens_test;
        app::BusinessPricesModel model;
        QList<app::BusinessPrice> rows;
        for (int i = 1; i <= 5; ++i) rows << *app::BusinessPrice::fromJson(listing(i, 100));
        model.setListings(rows);
        app::CheckoutItems cart;
        model.followCart(&cart);
        // Created after the rows are set and the cart is attached, so signals from that setup are
        // not counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The cart is addressed by the listing's id, not by its product id of 503. Listing 3 is at
        // row 2 because the ids start at 1.
        cart.addProduct("3", record(listing(3, 100)));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
        QVERIFY(model.isInCart(2) && !model.isInCart(1));
        cart.addProduct("3", record(listing(3, 100)));  // one more unit: no mark changes
        QCOMPARE(changed.size(), 1);
        cart.addProduct("3", record(listing(3, 100)), nullptr, 250.0);  // another price, still listing 3
        QCOMPARE(changed.size(), 1);
        // Listing 3 has by now been added at 100 and at 250. This single call clears both, so the
        // mark goes and exactly one more signal is sent.
        cart.removeByProductId("3");
        QCOMPARE(changed.size(), 2);
        QVERIFY(!model.isInCart(2));
    }

    // A listing's amounts carry its own currency, else the business's, else
    // none, on its card, its tile, the product page and a category's rows.
    void listingAmountsCarryTheListingsElseTheBusinesssCurrency_data() {
        QTest::addColumn<bool>("listingCurrency");
        QTest::addColumn<bool>("businessCurrency");
        // Holds the space before the code as well, so an amount with no currency is expected to
        // end right after its digits, with no trailing space.
        QTest::addColumn<QString>("code");
        QTest::newRow("the listing's own") << true << true << " UGX";
        QTest::newRow("the business's") << false << true << " KES";
        QTest::newRow("neither") << false << false << "";
    }
    // Shows one discounted listing on a card, a product details tab and a category editor, and
    // expects the same currency code on them. A discount is set so that the old price and the
    // current one can both be checked.
    void listingAmountsCarryTheListingsElseTheBusinesssCurrency() {
        using catalogue_screens_test::Json;
        QFETCH(bool, listingCurrency);
        QFETCH(bool, businessCurrency);
        QFETCH(QString, code);
        catalogue_screens_test::Screen s;
        // The business is built by hand because its currency has to be absent in one row. It
        // replaces the one that Screen opened, and does so before a page is built.
        Json b{{"id", 7}, {"name", "Mama Nakato Stores"}, {"is_product", true},
               {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}}, {"modules", Json::array()}};
        if (businessCurrency) b["currency"] = {{"id", 3}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}};
        s.root.holder<app::EntityManagement>()->editBusinessModel(std::make_shared<const app::Business>(*app::Business::fromJson(b)), false);
        Json l = catalogue_screens_test::listing(4, 2000, "Sugar");
        l["is_discounted"] = true;
        l["discounted_price"] = 1500;
        // listing() puts a currency on its rows, so the cases without one have to remove it.
        if (!listingCurrency) l.erase("currency");
        app::SingleBusinessPrice::Options o;
        o.businessPrice = catalogue_screens_test::record(l);
        auto card = s.open(new app::SingleBusinessPrice(o));
        const QStringList texts = app::ListingCardLook::cardTexts(card->look());
        // The texts start with the product's name, so the two after it are taken: the old price,
        // then the discounted one.
        QCOMPARE(texts.mid(1, 2), (QStringList{"2,000.0" + code, "1,500.0" + code}));
        app::ProductDetailsTab::Inputs in;
        in.product = std::make_shared<const app::ProductModel>(*app::ProductModel::fromJson(l["product"]));
        in.listing = o.businessPrice;
        // The tab is handed the business's code by its caller. In the first row it receives KES
        // while the listing carries UGX, and UGX has to win.
        in.currencyCode = businessCurrency ? QStringLiteral("KES") : QString();
        auto details = s.open(new app::ProductDetailsTab(in));
        QCOMPARE(details->findChild<QLabel*>("oldPrice")->text(), "2,000.0" + code);
        QCOMPARE(details->findChild<QLabel*>("priceText")->text(), "1,500.0" + code);
        app::AddNewCategory::Options c;
        c.category = *app::Category::fromJson(Json{{"id", 30}, {"name", "Sweets"}});
        c.showProducts = true;
        c.listings = {o.businessPrice};
        auto editor = s.open(new app::AddNewCategory(c));
        QStringList prices;
        // The editor has other labels as well, so its prices are picked out by how they begin.
        // Comparing the whole list also proves that the amount appears exactly once.
        for (auto* label : editor->findChildren<QLabel*>())
            if (label->text().startsWith("2,000.0")) prices << label->text();
        QCOMPARE(prices, QStringList{"2,000.0" + code});
        // A last sweep over the labels of the three pages. USD must not appear as a made-up
        // default, and UGX must not appear once the listing has lost its currency.
        for (QWidget* w : {static_cast<QWidget*>(card), static_cast<QWidget*>(details), static_cast<QWidget*>(editor)})
            for (auto* label : w->findChildren<QLabel*>())
                QVERIFY2(!label->text().contains("USD") && (listingCurrency || !label->text().contains("UGX")), qPrintable(label->text()));
    }

    // Each row gives a listing, a member and a business type, with the texts and buttons the card
    // should show for them. The listing travels as dumped JSON text, which fits a QString column,
    // and is parsed again in the test.
    void cardShowsStateAndRights_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("buttons");  // the bar's buttons; "none" without a bar
        auto row = [](const char* name, const catalogue_screens_test::Json& j, const char* role, const char* type,
                      QStringList perms, QStringList texts, const char* buttons) {
            QTest::newRow(name) << QString::fromStdString(j.dump()) << role << type << perms << texts << buttons;
        };
        using catalogue_screens_test::Json;
        // The name is in lower case with two spaces in it, while the rows expect "Sugar Brown", so
        // the tidying of names is checked along with everything else.
        const Json base{{"id", 4}, {"price", 1500}, {"product", {{"name", "sugar  brown"}}}};
        // Adds keys to a copy of the base and replaces those already there. The row for a sale
        // uses this to turn the price of 1500 into 2000.
        auto with = [&](Json extra) {
            Json j = base;
            for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
            return j;
        };
        row("out of stock", with({{"track_inventory", true}, {"quantity", 0}}), "manager", "shops", {},
            {"Sugar Brown", "1,500.0", "Out of Stock"}, "Sell,Stock In,Edit,Delete");
        // This quantity and the 10 in the next row lie on either side of the change in wording:
        // 9.5 is still "left", while 10 is "in stock".
        row("few left", with({{"track_inventory", true}, {"quantity", 9.5}}), "manager", "shops", {},
            {"Sugar Brown", "1,500.0", "9.5 left"}, "Sell,Stock In,Edit,Delete");
        row("in stock", with({{"track_inventory", true}, {"quantity", 10}}), "manager", "shops", {},
            {"Sugar Brown", "1,500.0", "10.0 in stock"}, "Sell,Stock In,Edit,Delete");
        // Tracked stock with no known quantity gives no stock text at all, not "Out of Stock", and
        // the Stock In button stays.
        row("no quantity", with({{"track_inventory", true}}), "manager", "shops", {}, {"Sugar Brown", "1,500.0"},
            "Sell,Stock In,Edit,Delete");
        // Batch tracking takes precedence over the quantity: 0 does not read as out of stock here.
        // It also brings the Stock In button without track_inventory being set.
        row("batches", with({{"use_batch_tracking", true}, {"quantity", 0}}), "manager", "shops", {},
            {"Sugar Brown", "1,500.0", "Advanced Stock"}, "Sell,Stock In,Edit,Delete");
        // Approved and rejected are both set, and the approval is what the card shows. Stock is
        // not tracked, so there is no stock text and no Stock In button.
        row("on sale", with({{"price", 2000}, {"discounted_price", 1500}, {"is_discounted", true}, {"currency", catalogue_screens_test::currency()},
                             {"unit", "Kg"}, {"is_admin_approved", true}, {"is_admin_rejected", true}}),
            "manager", "shops", {}, {"Sugar Brown", "2,000.0 UGX", "1,500.0 UGX", "SALE", "per Kg", "Accessible in Customer App"},
            "Sell,Edit,Delete");
        row("director", with({{"bundles", Json::array({{{"id", 1}}, {{"id", 2}}})}}), "director", "shops", {},
            {"Sugar Brown", "1,500.0", "2 bundles"}, "none");
        row("sales member", base, "sales", "shops", {}, {"Sugar Brown", "1,500.0"}, "Sell,Edit,Delete");
        row("cashier with the right", base, "cashier", "shops", {"can_make_sale"}, {"Sugar Brown", "1,500.0"}, "Sell,Edit,Delete");
        // Without the can_make_sale permission a cashier loses Sell but keeps Edit and Delete; the
        // sales member above needs no permission for it.
        row("cashier without it", base, "cashier", "shops", {}, {"Sugar Brown", "1,500.0"}, "Edit,Delete");
        // Here the type of business removes Sell, even for a manager.
        row("procurement", base, "manager", "procurement", {}, {"Sugar Brown", "1,500.0"}, "Edit,Delete");
        row("restaurant", with({{"bundles", Json::array({{{"id", 1}}})}, {"is_admin_review_pending", true}}), "manager",
            "restaurants", {}, {"Sugar Brown", "1,500.0", "Pending Review"}, "Sell,Edit,Delete");
    }
    void cardShowsStateAndRights() {
        QFETCH(QString, json);
        QFETCH(QString, role);
        QFETCH(QString, type);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, texts);
        QFETCH(QString, buttons);
        catalogue_screens_test::Screen s(role, type, permissions);
        app::SingleBusinessPrice::Options o;
        o.businessPrice = catalogue_screens_test::record(catalogue_screens_test::Json::parse(json.toStdString()));
        QVERIFY(o.businessPrice);
        auto card = s.open(new app::SingleBusinessPrice(o));
        const app::ListingLook look = card->look();
        QCOMPARE(app::ListingCardLook::cardTexts(look), texts);
        QStringList shown;
        // Asks the layout code for the buttons it would place in a card of 600 by 400, so no
        // painting or clicking is needed. An empty result means that the card has no bar, and it
        // is compared as "none".
        for (const auto& [a, r] : app::ListingCardLook::cardButtons(QRect(0, 0, 600, 400), look, card->font()))
            shown << app::ListingCardLook::actionLabel(a);
        QCOMPARE(shown.isEmpty() ? QString("none") : shown.join(','), buttons);
        // In selling view: no review chip and no bar.
        o.isManagementView = false;
        auto selling = s.open(new app::SingleBusinessPrice(o));
        QVERIFY(!selling->look().actionBar);
        for (const QString& t : app::ListingCardLook::cardTexts(selling->look()))
            QVERIFY(t != "Accessible in Customer App" && t != "Pending Review");
    }

    // The answer column stands for what the question returns: an invalid value when dismissed, the
    // word "individual", or the position of a bundle in the listing's list. The key joins the
    // listing's id and the price charged, so "9_30000_b1" is listing 9 at the bundle's discounted
    // 30000, not its regular 32000, with bundle id 1.
    void sellAsksForTheBundle_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("key");
        QTest::newRow("dismissed") << QVariant() << 0 << "";
        QTest::newRow("individual item") << QVariant(QStringLiteral("individual")) << 1 << "9_3000";
        QTest::newRow("bundle") << QVariant(0) << 1 << "9_30000_b1";  // a bundle line names its bundle
    }
    void sellAsksForTheBundle() {
        using namespace catalogue_screens_test;
        QFETCH(QVariant, answer);
        QFETCH(int, lines);
        QFETCH(QString, key);
        OpenedPages pages;
        Screen s;
        Json j = listing(9, 3000);
        j["bundles"] = Json::array({{{"id", 1}, {"name", "Tray of 30"}, {"quantity", 30}, {"regular_price", 32000},
                                     {"discounted_price", 30000}}});
        app::SingleBusinessPrice::Options o;
        o.businessPrice = record(j);
        auto card = s.open(new app::SingleBusinessPrice(o));
        app::DialogService::setNextAnswer(answer);
        card->trigger(app::ListingAction::sell);
        // The queue falls to zero when the question has taken its answer, and what follows from
        // that answer may still be pending. The short wait after it covers this, and in the
        // dismissed case gives an unwanted cart line time to appear.
        QTRY_COMPARE(app::DialogService::pendingAnswers(), 0);
        QTest::qWait(20);
        QCOMPARE(int(s.cart()->products().size()), lines);
        if (lines) {
            QCOMPARE(s.cart()->products().first().cartKey, key);
            QCOMPARE(pages.opened.last().first, QString(app::pages::kMakeASaleView));
        } else {
            QVERIFY(pages.opened.isEmpty());
        }
    }

    void bundleSaves_data() {
        QTest::addColumn<QString>("stored");  // empty: creating
        QTest::addColumn<QString>("edits");   // field=value;...
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // Read only for rows that expect a request. Rows with an empty body return early in the
        // test, so their value here has no effect.
        QTest::addColumn<bool>("closed");
        const QString bundle = R"({"id":5,"business_price_id":9,"name":"Tray","quantity":30,"unit":"eggs","regular_price":1499.5,"discounted_price":1200})";
        QTest::newRow("untouched edit sends nothing") << bundle << "" << 200 << "" << false;
        // The retyped values mean the same as the stored ones: "Tray " after trimming, and
        // "1,499.5" without its grouping comma. The form has to compare meanings and not text, or
        // it would send an update that changes nothing.
        QTest::newRow("unchanged after retyping") << bundle << "name=Tray ;quantity=30;regularPrice=1,499.5" << 200 << "" << false;
        // An update carries the bundle's id and the changed fields, nothing else.
        QTest::newRow("name only") << bundle << "name=Big tray" << 200 << R"({"bundle_id":5,"name":"Big tray"})" << true;
        // Emptying the discount sends an explicit null, which keeps "remove it" apart from "not
        // touched", where the key is absent.
        QTest::newRow("discount emptied") << bundle << "discountedPrice=" << 200 << R"({"bundle_id":5,"discounted_price":null})" << true;
        QTest::newRow("update refused") << bundle << "unit=trays" << 422 << R"({"bundle_id":5,"unit":"trays"})" << false;
        // For an update 201 counts as a refusal, while the two creating rows below expect success
        // from both 201 and 200.
        QTest::newRow("update 201 is no success") << bundle << "unit=trays" << 201 << R"({"bundle_id":5,"unit":"trays"})" << false;
        // A new bundle sends its unit even when that is empty, but leaves out a discount that was
        // not typed. The spaces around the name are trimmed.
        QTest::newRow("create 201") << "" << "name= Tray ;quantity=30;regularPrice=14000" << 201
                                   << R"({"business_price_id":9,"name":"Tray","quantity":30.0,"unit":"","regular_price":14000.0})" << true;
        QTest::newRow("create with discount") << "" << "name=Tray;quantity=2.5;regularPrice=14,000;discountedPrice=12,000" << 200
                                   << R"({"business_price_id":9,"name":"Tray","quantity":2.5,"unit":"","regular_price":14000.0,"discounted_price":12000.0})" << true;
        QTest::newRow("edit keeps an untouched discount") << bundle << "regularPrice=1,600" << 200
                                   << R"({"bundle_id":5,"regular_price":1600.0})" << true;
        QTest::newRow("discount typed grouped") << bundle << "discountedPrice=1,250" << 200
                                   << R"({"bundle_id":5,"discounted_price":1250.0})" << true;
    }
    // Fills the form from the edits, saves, and then follows one of three endings: nothing sent,
    // accepted and closed, or refused and still open.
    void bundleSaves() {
        using namespace catalogue_screens_test;
        QFETCH(QString, stored);
        QFETCH(QString, edits);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, closed);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        const QString path = stored.isEmpty() ? "bundles/create" : "bundles/update";
        // The same message is given with each status. It must surface as an error toast for
        // refused saves, whereas accepted ones show the form's own sentence.
        f.backend.on("POST", path, CannedResponse::json({{"message", "Refused"}}, status));
        Screen s;
        std::optional<app::BundleModel> bundle;
        if (!stored.isEmpty()) bundle = app::BundleModel::fromJson(Json::parse(stored.toStdString()));
        // A marker that the form does not return. It keeps "still open" apart from "closed without
        // a result", which sets an invalid QVariant.
        QVariant result = QStringLiteral("open");
        auto form = s.open(new app::AddEditBundleView(9, bundle), [&](const QVariant& r) { result = r; });
        if (bundle) QCOMPARE(form->field("regularPrice")->text(), QString("1499.5"));
        // Splits "name=Tray;quantity=2.5" into fields and values. For "discountedPrice=" the value
        // is an empty string, which clears that field.
        for (const QString& edit : edits.split(';', Qt::SkipEmptyParts)) {
            const auto parts = edit.split('=');
            form->field(parts[0])->setText(parts.value(1));
        }
        form->save();
        if (body.isEmpty()) {
            // Nothing changed: nothing is sent, and the form closes without a result.
            QTRY_COMPARE(result, QVariant());
            QTest::qWait(50);
            QVERIFY(f.backend.requests().isEmpty());
            QVERIFY(s.toasts->seen.isEmpty());
            return;
        }
        // Checked right after save() returns, before events are handled, so the form has to mark
        // itself busy before the answer arrives.
        QVERIFY(form->isBusy());
        QVERIFY(f.backend.waitForRequests(1));
        QCOMPARE(f.backend.requests().first().apiPath, path);
        QCOMPARE(f.backend.requests().first().json, Json::parse(body.toStdString()));
        if (closed) {
            QTRY_COMPARE(result, QVariant(true));
            QVERIFY(s.toasts->has(app::ToastKind::Success, stored.isEmpty() ? "Bundle created successfully" : "Bundle updated successfully"));
        } else {
            QTRY_VERIFY(s.toasts->has(app::ToastKind::Error, "Refused"));
            QVERIFY(!form->isBusy());
            QCOMPARE(result, QVariant(QStringLiteral("open")));
        }
    }

    // Every typed number of the bundle form through the one amount field:
    // refused with its sentence under the field and nothing sent, or sent
    // exactly; a stored price the field shows goes back untouched.
    void bundleTypedNumbers_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("problem");
        // The last column is the number of decimals the field accepts, three for a quantity and
        // two for a price. numberRows() receives it, so the typed samples suit the field.
        const struct { const char* field; const char* key; const char* what; int decimals; } fields[] = {
            {"quantity", "quantity", "The quantity", 3},
            {"regularPrice", "regular_price", "The regular price", 2},
            {"discountedPrice", "discounted_price", "The discounted price", 2}};
        // Pairs each field with each sample. The field's name goes into the row's name, which
        // keeps the names distinct and shows which field failed.
        for (const auto& f : fields)
            for (const auto& r : testsupport::numberRows(f.decimals))
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(f.field, r.name)))
                    << f.field << f.key << f.what << r.typed << r.sent << r.problem;
    }
    void bundleTypedNumbers() {
        using namespace catalogue_screens_test;
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, what);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "bundles/create", CannedResponse::json({{"message", "Saved"}}, 201));
        Screen s;
        auto form = s.open(new app::AddEditBundleView(9, std::nullopt));
        // The form is first filled with valid values, then the field under test is overwritten. A
        // refusal can therefore only come from that field.
        form->field("name")->setText("Tray");
        form->field("quantity")->setText("30");
        form->field("regularPrice")->setText("14000");
        form->field(field)->setText(typed);
        form->save();
        // An empty sent column means that the number is to be refused: no request goes out, the
        // form is not left busy, and the sentence is under the field in question.
        if (sent.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(f.backend.requests().isEmpty());
            QVERIFY(!form->isBusy());
            QVERIFY(!form->errorLabel(field)->isHidden());
            QCOMPARE(form->errorLabel(field)->text(), testsupport::sentenceFor(problem, what, ""));
            return;
        }
        QVERIFY(f.backend.waitForRequests(1));
        // The digits are taken from the body's text, since parsing it into a double could already
        // have changed them. They are compared as decimals, so the way the number is written does
        // not matter.
        const QString raw = testsupport::rawNumberAt(f.backend.requests().first().body, key);
        QVERIFY2(testsupport::sameDecimal(raw, sent), qPrintable(raw));
    }

    // A stored price with more decimals than the field reads still saves
    // while it is left as shown.
    void bundleUntouchedOddPriceSaves() {
        using namespace catalogue_screens_test;
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "bundles/update", CannedResponse::json({{"message", "Saved"}}));
        Screen s;
        // These prices have three and four decimals, while the form's price fields accept two.
        // Only the name is changed, so neither price should be checked as typed input or appear in
        // the update.
        const auto bundle = app::BundleModel::fromJson(Json::parse(
            R"({"id":5,"business_price_id":9,"name":"Tray","quantity":30,"regular_price":1499.125,"discounted_price":1200.0625})"));
        auto form = s.open(new app::AddEditBundleView(9, bundle));
        form->field("name")->setText("Big tray");
        form->save();
        QVERIFY(f.backend.waitForRequests(1));
        QCOMPARE(f.backend.requests().first().json, Json::parse(R"({"bundle_id":5,"name":"Big tray"})"));
    }

    // Leaves the name empty and types letters for the quantity. Both faults have to be shown at
    // once, so the checks do not stop at the first. The unit is empty too but is optional, so its
    // error stays hidden.
    void bundleFormChecksItsFields() {
        catalogue_screens_test::Screen s;
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        auto form = s.open(new app::AddEditBundleView(9, std::nullopt));
        form->field("quantity")->setText("abc");
        form->save();
        QTest::qWait(20);
        QVERIFY(f.backend.requests().isEmpty());
        QVERIFY(!form->errorLabel("name")->isHidden());
        // The sentence under an empty name is simply the name of the field.
        QCOMPARE(form->errorLabel("name")->text(), QString("Bundle Name"));
        QVERIFY(!form->errorLabel("quantity")->isHidden());
        QVERIFY(form->errorLabel("unit")->isHidden());
    }

    // Opens a second screen over the first to see what carries over: the choice of list or grid
    // and the number of columns do, the sort does not.
    void productsScreenRemembersItsView() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "business_prices/list", catalogue_screens_test::CannedResponse::json(
                                                         {{"data", catalogue_screens_test::Json::array()}, {"meta", {{"last_page", 1}}}}));
        catalogue_screens_test::Screen s;
        auto first = s.open(new app::AllMyBusinessPricesView);
        QVERIFY(!first->useGrid());
        QCOMPARE(first->gridColumns(), 4);
        QVERIFY(!first->columnButtons().first()->isVisible());
        first->setUseGrid(true);
        // The buttons begin at two columns, so a button's index is its column count less two:
        // index 2 is four columns, and index 4, checked on the second screen, is six.
        QVERIFY(first->columnButtons()[2]->property("active").toBool());  // 4 columns
        first->setGridColumns(6);
        auto second = s.open(new app::AllMyBusinessPricesView);
        QVERIFY(second->useGrid());
        QCOMPARE(second->gridColumns(), 6);
        QCOMPARE(second->listings()->view()->columns(), 6);
        QVERIFY(second->columnButtons()[4]->property("active").toBool());
        // The sort starts afresh on every screen: "Price" keeps "desc".
        QCOMPARE(second->sortKey(), QString("created_at"));
        QCOMPARE(second->directionButton()->text(), QString("Newest"));
        // Each of the two screens loads its list on opening. Waiting for both makes the next
        // request, the third, the one caused by the change of sort.
        QVERIFY(f.backend.waitForRequests(2));
        second->setSortKey("price");
        QVERIFY(f.backend.waitForRequests(3));
        QCOMPARE(f.backend.requests().last().json["sort_by"], catalogue_screens_test::Json("price"));
        // Changing the key leaves the direction alone. "desc" carries over from the creation date,
        // and just its label changes, from "Newest" to "Highest".
        QCOMPARE(f.backend.requests().last().json["sort_direction"], catalogue_screens_test::Json("desc"));
        QCOMPARE(second->directionButton()->text(), QString("Highest"));
        second->toggleDirection();
        second->toggleDirection();
        QCOMPARE(second->sortDirection(), QString("desc"));
    }

    // For a director the accessors of the barcode and add buttons return null, so code that uses
    // them has to check first.
    void productsScreenDirectorSeesOnlyTheReport() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        catalogue_screens_test::Screen s("director");
        auto screen = s.open(new app::AllMyBusinessPricesView);
        QVERIFY(!screen->barcodeButton() && !screen->addButton() && screen->stockReportButton());
    }

    // The two roles agree when the barcode is known and part when it is not. A manager goes
    // straight to the form with the barcode filled in, while a sales member is asked for a
    // suggestion in a dialog.
    void productsScreenLooksUpBarcodes_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("opened");  // "form:<productId>", "form:barcode", "dialog"
        // The listing's id of 3 differs from its product id of 77, and the form is expected to
        // open for 77.
        const QString listingBody = R"({"business_price":{"id":3,"product_id":77,"price":5}})";
        const QString productBody = R"({"product":{"id":88,"name":"Salt"}})";
        for (const char* role : {"manager", "sales"}) {
            const QString r = QLatin1String(role);
            QTest::newRow(qPrintable(r + " listing")) << r << 200 << listingBody << "Product found!" << "form:77";
            QTest::newRow(qPrintable(r + " product only")) << r << 200 << productBody << "Product found! Please set your price." << "form:88";
            const bool manager = r == "manager";
            QTest::newRow(qPrintable(r + " 404")) << r << 404 << R"({"message":"No"})"
                                                  << (manager ? "Product not found. Let's add it!" : "")
                                                  << (manager ? "form:barcode" : "dialog");
            // A failing back end is treated as an unknown barcode, so the expectations repeat
            // those of the 404 row.
            QTest::newRow(qPrintable(r + " 500")) << r << 500 << R"({"message":"Boom"})"
                                                  << (manager ? "Product not found. Let's add it!" : "")
                                                  << (manager ? "form:barcode" : "dialog");
        }
    }
    // Runs a lookup from the scanned code to the page it opens, then closes that page and expects
    // the list to load again.
    void productsScreenLooksUpBarcodes() {
        using namespace catalogue_screens_test;
        QFETCH(QString, role);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, toast);
        QFETCH(QString, opened);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "business_prices/list", CannedResponse::json({{"data", Json::array()}, {"meta", {{"last_page", 1}}}}));
        f.backend.on("POST", "products/identify_barcode", CannedResponse::raw(body.toUtf8(), status, "application/json"));
        OpenedPages pages;
        Screen s(role);
        auto screen = s.open(new app::AllMyBusinessPricesView);
        // The first load has to be over before the lookup starts. Otherwise it could arrive after
        // the requests are cleared below and be mistaken for the reload.
        QVERIFY(f.backend.waitForRequests(1));
        app::DialogService::setNextAnswer(false);  // the product-name dialog, when asked
        screen->lookUp("6001234");
        QVERIFY(screen->isIdentifying());
        QVERIFY(s.toasts->has(app::ToastKind::Info, "Identifying product..."));
        QTRY_VERIFY(!screen->isIdentifying());
        const auto req = f.backend.requestsTo("products/identify_barcode").first().json;
        QCOMPARE(req, Json({{"barcode", "6001234"}, {"business_id", kBusiness}}));
        // Only the plain "Product found!" is a success; the longer sentences ask the user to do
        // something and come as warnings.
        if (!toast.isEmpty()) QVERIFY2(s.toasts->has(toast == "Product found!" ? app::ToastKind::Success : app::ToastKind::Warning, toast),
                                       qPrintable(toast));
        if (opened == "dialog") {
            QTRY_VERIFY(!app::DialogService::asked().isEmpty());
            QCOMPARE(app::DialogService::asked().first().kind, QString("suggestion"));
            QVERIFY(pages.opened.isEmpty());
            return;
        }
        QTRY_COMPARE(pages.opened.size(), 1);
        QCOMPARE(pages.opened.first().first, QString(app::pages::kAddNewProductOrBusinessPriceView));
        const app::PageArgs args = pages.opened.first().second;
        // The prefix "form:" has five characters, so mid(5) turns "form:77" into the product id
        // 77.
        if (opened == "form:barcode") QCOMPARE(args.value("barcode").toString(), QString("6001234"));
        else QCOMPARE(args.value("productId").toLongLong(), opened.mid(5).toLongLong());
        // The list reloads when the form closes, whatever it answered.
        f.backend.clearRequests();
        // Closes the form with true in the barcode rows and with false in the others, so the
        // reload is seen for both answers.
        app::NavigationService::pop(s.top(), opened == "form:barcode");
        QVERIFY(f.backend.waitForRequests(1));
        QCOMPARE(f.backend.requests().first().apiPath, QString("business_prices/list"));
    }

    // A scan can hold JSON that names another kind of thing, here an order. The screen has to
    // answer with one toast and start no lookup.
    void productsScreenRefusesOtherCodes() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        catalogue_screens_test::Screen s;
        auto screen = s.open(new app::AllMyBusinessPricesView);
        screen->lookUp(R"({"type":"order","id":4})");
        QVERIFY(!screen->isIdentifying());
        QCOMPARE(s.toasts->seen.size(), 1);
        QVERIFY(s.toasts->seen.first().second.startsWith("This is a "));
    }

    void multiplePickerCountsThisVisit() {
        using namespace catalogue_screens_test;
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "business_prices/list", CannedResponse::json({{"data", {listing(1, 10), listing(2, 20)}},
                                                                           {"meta", {{"last_page", 1}}}}));
        Screen s;
        Json noId = listing(0, 5);
        noId.erase("id");
        QVariant result = QStringLiteral("open");
        // The picker is handed three listings, one of them without an id. That one cannot be told
        // apart from others, so it is dropped and two remain selected.
        auto picker = s.open(new app::SelectMultipleBusinessPrices({record(listing(10, 1)), record(noId), record(listing(11, 1))}),
                             [&](const QVariant& r) { result = r; });
        QCOMPARE(picker->countText(), QString("2 selected"));
        QCOMPARE(picker->chips().size(), 2);
        QCOMPARE(picker->clearButton()->text(), QString("Clear (2)"));
        QCOMPARE(picker->confirmButton()->text(), QString("Done"));
        picker->toggle(record(listing(1, 10)));
        // The labels fit the number selected less the three listings handed in. After this pick
        // that is 3 - 3 = 0, which keeps "Done"; after the next it is 4 - 3 = 1, which gives "Add
        // 1 product".
        QCOMPARE(picker->confirmButton()->text(), QString("Done"));
        picker->toggle(record(listing(2, 20)));
        QCOMPARE(picker->confirmButton()->text(), QString("Add 1 product"));
        picker->toggle(record(noId));  // never chosen
        QCOMPARE(picker->countText(), QString("4 selected"));
        picker->toggle(record(listing(1, 10)));  // chosen again: taken out
        QCOMPARE(picker->countText(), QString("3 selected"));
        picker->clearSelection();
        QVERIFY(picker->band()->isHidden());
        picker->confirm();
        // The type is checked as well as the emptiness, because toList() on an invalid QVariant is
        // empty too. Confirming with nothing selected has to answer with an empty list, not with
        // no answer.
        QTRY_VERIFY(result.typeId() == QMetaType::QVariantList);
        QVERIFY(result.toList().isEmpty());
    }

    // With nothing handed in, the label counts the whole selection, and its noun changes between
    // one product and two.
    void multiplePickerLabelsForAFreshVisit() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        catalogue_screens_test::Screen s;
        QVariant result;
        auto picker = s.open(new app::SelectMultipleBusinessPrices(QList<app::SharedBusinessPrice>()), [&](const QVariant& r) { result = r; });
        picker->toggle(catalogue_screens_test::record(catalogue_screens_test::listing(1, 10)));
        QCOMPARE(picker->confirmLabel(), QString("Add 1 product"));
        picker->toggle(catalogue_screens_test::record(catalogue_screens_test::listing(2, 10)));
        QCOMPARE(picker->confirmLabel(), QString("Add 2 products"));
        picker->confirm();
        QTRY_COMPARE(result.toList().size(), 2);
        // The result keeps the order in which the listings were picked.
        QCOMPARE(*result.toList()[0].value<app::SharedBusinessPrice>()->id, int64_t(1));
    }

    // The row's tick box chooses as the row does: a click on either closes
    // the picker with that listing.
    void singlePickerClosesWithTheTappedListing_data() {
        QTest::addColumn<app::ListingAction>("action");
        QTest::newRow("the row") << app::ListingAction::tap;
        QTest::newRow("its tick box") << app::ListingAction::tick;
    }
    void singlePickerClosesWithTheTappedListing() {
        using namespace catalogue_screens_test;
        QFETCH(app::ListingAction, action);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "business_prices/list", CannedResponse::json({{"data", {listing(1, 10), listing(2, 20)}},
                                                                           {"meta", {{"last_page", 1}}}}));
        Screen s;
        QVariant result;
        auto picker = s.open(new app::SelectBusinessPrice, [&](const QVariant& r) { result = r; });
        QTRY_COMPARE(picker->listings()->model()->rowCount(), 2);
        // The picker shows the listings as a plain list in selling view, without the management
        // actions.
        QVERIFY(!picker->listings()->settings().managementMode && !picker->listings()->settings().grid);
        picker->listings()->trigger(1, action);
        QTRY_VERIFY(result.isValid());
        QCOMPARE(*result.value<app::SharedBusinessPrice>()->id, int64_t(2));
    }

    // The manager's miss comes with status 200 and no product in the body, so a miss has to be
    // recognised by what the answer holds and not just by its status.
    void catalogueListScanSplitsByRole_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("found") << "sales" << 200 << R"({"product":{"id":12,"name":"Tea"}})" << "form:12";
        QTest::newRow("manager miss") << "manager" << 200 << R"({"message":"none"})" << "form:barcode";
        QTest::newRow("sales miss") << "sales" << 404 << R"({"message":"none"})" << "dialog";
    }
    void catalogueListScanSplitsByRole() {
        using namespace catalogue_screens_test;
        QFETCH(QString, role);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "products/list", CannedResponse::json({{"data", Json::array()}, {"meta", {{"last_page", 1}}}}));
        CannedResponse slow = CannedResponse::raw(body.toUtf8(), status, "application/json");
        // Holds the answer back so that the busy state and the veil can still be seen after
        // identify() returns.
        slow.delayMs = 100;
        f.backend.on("POST", "products/identify_barcode", slow);
        OpenedPages pages;
        Screen s(role);
        QVariant result;
        auto page = s.open(new app::ProductsListPage, [&](const QVariant& r) { result = r; });
        app::DialogService::setNextAnswer(false);
        page->identify("999");
        QVERIFY(page->isBusy() && page->veil()->isVisible());
        QTRY_VERIFY(!page->isBusy());
        if (expected == "dialog") {
            QTRY_VERIFY(!app::DialogService::asked().isEmpty());
            QCOMPARE(app::DialogService::asked().first().kind, QString("suggestion"));
        } else {
            QTRY_COMPARE(pages.opened.size(), 1);
            if (expected == "form:barcode") QCOMPARE(pages.opened.first().second.value("barcode").toString(), QString("999"));
            else QCOMPARE(pages.opened.first().second.value("productId").toLongLong(), 12);
            // Closes the form, after which the products list has to be on top again. The dialog
            // case needs no such step, as no page was opened.
            app::NavigationService::pop(s.top());
        }
        QTRY_COMPARE(s.top(), static_cast<QWidget*>(page));
        // Leaving always answers true.
        auto back = page->findChild<QToolButton*>();
        QVERIFY(back);
        app::NavigationService::pop(page, true);
        QTRY_COMPARE(result, QVariant(true));
    }

    // Saves pictures of the main screens with sample rows that bring out the different states of a
    // card. It waits for the rows before a list is pictured, so that no image shows a loading
    // state.
    void screenshots() {
        using namespace catalogue_screens_test;
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json rows = Json::array();
        const char* names[] = {"Mineral water 500 ml", "Orange soda 300 ml", "Mango juice 1 l", "Salted crisps 50 g",
                               "Butter biscuits 200 g", "Bar soap 250 g", "Dish washing liquid", "Brown sugar 1 kg"};
        for (int i = 0; i < 8; ++i) {
            // The fourth row costs 4000.5, to show how an amount with a fraction is drawn beside
            // the whole ones.
            Json l = listing(i + 1, 1000.0 * (i + 1) + (i == 3 ? 0.5 : 0), names[i]);
            l["unit"] = i % 2 ? "Pieces" : "Bottles";
            l["track_inventory"] = true;
            // The quantities run 0, 4, 8, 12 and so on up to 28, so the picture has an item out of
            // stock, some with few left and some well in stock.
            l["quantity"] = i * 4;
            if (i == 1) { l["is_discounted"] = true; l["discounted_price"] = 1500; }
            if (i == 2) l["is_admin_approved"] = true;
            if (i == 4) l["is_admin_review_pending"] = true;
            if (i == 5) l["use_batch_tracking"] = true;
            // One bundle has a unit and a discount and the other has neither, so the bundle sheet
            // shows both forms.
            if (i == 0) l["bundles"] = Json::array({{{"id", 1}, {"name", "Crate of 24"}, {"quantity", 24}, {"unit", "bottles"},
                                                     {"regular_price", 22000}, {"discounted_price", 20000}},
                                                    {{"id", 2}, {"name", "Half crate"}, {"quantity", 12},
                                                     {"regular_price", 11500}}});
            rows.push_back(l);
        }
        f.backend.on("POST", "business_prices/list", CannedResponse::json({{"data", rows}, {"meta", {{"last_page", 2}}}}));
        Screen s;
        auto screen = s.open(new app::AllMyBusinessPricesView);
        QTRY_COMPARE(screen->listings()->model()->rowCount(), 8);
        s.shoot("catalogue_products_list");
        screen->setUseGrid(true);
        screen->setGridColumns(4);
        s.shoot("catalogue_products_grid4");

        // Puts the second listing in the cart before its card is built, so the card can show its
        // mark. It stays there for the later pictures.
        s.cart()->addProduct("2", record(rows[1]));
        app::SingleBusinessPrice::Options o;
        o.businessPrice = record(rows[1]);
        auto cards = new QWidget;
        cards->setAutoFillBackground(true);
        auto column = new QVBoxLayout(cards);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(new app::SingleBusinessPrice(o, cards));
        o.businessPrice = record(rows[0]);
        column->addWidget(new app::SingleBusinessPrice(o, cards));
        o.businessPrice = record(rows[1]);
        o.isManagementView = false;
        o.isSelected = true;
        column->addWidget(new app::SingleBusinessPrice(o, cards));
        column->addStretch(1);
        s.open(cards);
        s.shoot("catalogue_cards");

        // The sheet is shown for the listing with two bundles. The choice is ignored because only
        // the picture is wanted, and the sheet is then popped as the top page so that it does not
        // cover the next ones.
        app::BundleSelectionBottomSheet::show(cards, *record(rows[0]), [](const app::BundleChoice&) {});
        s.shoot("catalogue_bundle_sheet");
        app::NavigationService::pop(s.top());
        QCoreApplication::processEvents();
        s.open(new app::AddEditBundleView(1, app::BundleModel::fromJson(rows[0]["bundles"][0])));
        s.shoot("catalogue_bundle_form");
        // Opens with the first and third listings already chosen, so the picture includes the band
        // of selected items.
        auto multi = s.open(new app::SelectMultipleBusinessPrices({record(rows[0]), record(rows[2])}));
        QTRY_VERIFY(multi->list()->showing() == app::PaginateLaravel::Showing::items);
        s.shoot("catalogue_pick_several");
        auto single = s.open(new app::SelectBusinessPrice);
        QTRY_COMPARE(single->listings()->model()->rowCount(), 8);
        s.shoot("catalogue_pick_one");
    }
};

TAVU_TEST_MAIN(TestCatalogueScreens)
}  // namespace test_catalogue_screens

#include "test_catalogue_screens.moc"
