// The product details page, its batch and bundle tabs, the add-stock form
// and the supplier screens over the fake back end, a seeded local database
// and the interface root.

#include "offline/offline_test_util.h"

#include "business/entity_management.h"
#include "business_price/business_price.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "inventory_batches/inventory_batch_model.h"
#include "inventory_batches/ui/add_inventory_batch_view.h"
#include "inventory_batches/ui/shared/inventory_batch_list_tab.h"
#include "inventory_batches/ui/inventory_batch_pages.h"
#include "services_and_utils/ui/my_app.h"
#include "products/product_model.h"
#include "products/ui/product_bundles_tab.h"
#include "products/ui/product_details_pages.h"
#include "products/ui/product_details_tab.h"
#include "products/ui/product_details_view.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/ui/ui_services.h"
#include "suppliers/ui/add_edit_supplier_view.h"
#include "suppliers/ui/all_suppliers_view.h"
#include "suppliers/ui/select_supplier_view.h"
#include "suppliers/ui/shared/single_supplier.h"
#include "suppliers/ui/supplier_pages.h"
#include "support/amount_table.h"
#include "support/fake_channels.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/temp_environment.h"
#include "support/toast_recorder.h"
#include "widgets/proceed_button.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

namespace test_product_details_screens {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
// Expected request bodies compare against this id although the tests never hand it to the details
// page, so it has to agree with the record testsupport::business() builds. The supplier picker
// test also spells it out as text in its raw query, "business_id=7", so a change here needs a
// change there.
constexpr int64_t kBusiness = 7;

using Toasts = testsupport::ToastRecorder;

// An interface root with a business and a member already set, plus a recorder of the toasts shown.
// Most tests declare the Fixture first and the Screen after it. Locals are destroyed in reverse
// order, so the pages then go away while the fake back end still exists.
struct Screen {
    app::MyApp root;
    Toasts toasts;
    explicit Screen(const QString& type = "shops", const QString& role = "manager", const QStringList& permissions = {}) {
        // Business and member are in place before the root is shown and before a page is opened,
        // because tabs, buttons and request bodies depend on them.
        root.holder<app::EntityManagement>()->editBusinessModel(testsupport::business(type), false);
        root.holder<app::EntityManagement>()->editBusinessUserModel(testsupport::member(role, permissions), false);
        root.resize(900, 1200);
        root.show();
    }
    // Pushes the page from the bottom of the stack and hands the same pointer back with its own
    // type, so a test can call the page directly. The single round of events does not wait for an
    // answer from the back end, so callers follow with QTRY_ checks. The completion receives the
    // value the page closes with.
    template <class T>
    T* open(T* page, app::PageStack::Completion done = {}) {
        app::NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    QWidget* top() { return root.pageStack()->top(); }
    // Several rounds of events let layouts and queued repaints settle before the grab. QVERIFY
    // returns only from this helper, so a picture that cannot be saved marks the test as failed
    // while the calling test carries on.
    void shoot(const QString& name) {
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// A listing of product 5 under price id 9, the id the tests look for in later requests and in the
// local database. Only the two stock flags vary between tests. The quantity of 24 lies above the
// reorder level of 10, so a low stock warning has to come from some other figure.
Json listingJson(bool track, bool batches, int id = 9) {
    return {{"id", id},
            {"business_id", kBusiness},
            {"product_id", 5},
            {"price", 15000},
            {"discounted_price", 12500},
            {"is_discounted", true},
            {"unit", "Pieces"},
            {"quantity", 24},
            {"reorder_level", 10},
            {"track_inventory", track},
            {"use_batch_tracking", batches},
            {"is_admin_approved", true},
            {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
            {"categories", {{{"id", 3}, {"name", "Dairy"}}, {{"id", 4}, {"name", "Yoghurt"}, {"parent_id", 3}}}}};
}

// The id matches the product_id in listingJson(), so the two can be served together as one answer.
// The video test replaces the "video" field and keeps the rest.
Json productJson() {
    return {{"id", 5},
            {"name", "Fresh Milk 1L"},
            {"business_id", kBusiness},
            {"description", "Pasteurised whole milk from Mbarara farms."},
            {"storage_instructions", "Keep refrigerated below 5°C."},
            {"video", "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=3s"},
            {"weight", 1.03},
            {"calories", 640},
            {"allergens", {{{"id", 1}, {"name", "Milk"}}}},
            {"dietary_preferences", {{{"id", 2}, {"name", "Vegetarian"}}}}};
}

// The supplier name is deliberately untidy, in lower case with a double space, and the cost has a
// fraction: the card is expected to show 1500.4 as "1,500". The expiry is turned to UTC before it
// is written, so the text names the same moment in whatever zone the tests run.
Json batchJson(int id, const QDateTime& expiry, double remaining) {
    return {{"id", id},
            {"batch_number", ("B" + std::to_string(id))},
            {"quantity", 50},
            {"quantity_remaining", remaining},
            {"expiry_date", expiry.toUTC().toString(Qt::ISODateWithMs).toStdString()},
            {"cost_price", 1500.4},
            {"supplier", {{"id", 3}, {"name", "kampala  fresh foods"}}}};
}

// Builds a page with consecutive ids: batchesPage(17, 15) holds B17 to B31, expiring 60 to 74 days
// from now. It carries no total and no last page, so the number of rows is all a reader has to
// tell whether more will follow.
Json batchesPage(int first, int count) {
    Json data = Json::array();
    const QDateTime base = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) data.push_back(batchJson(first + i, base.addDays(60 + i), 10));
    return {{"data", data}};
}

// Keys come out in the order they were sent, because Json is the ordered type. The supplier test
// relies on this when it asks for the last key.
QStringList keysOf(const Json& j) {
    QStringList out;
    for (auto it = j.begin(); it != j.end(); ++it) out << QString::fromStdString(it.key());
    return out;
}

// A null bar gives an empty list, so a page without a tab bar can be compared with an empty row of
// expected titles.
QStringList tabTitles(QTabBar* bar) {
    QStringList out;
    if (bar)
        for (int i = 0; i < bar->count(); ++i) out << bar->tabText(i);
    return out;
}

// Relies on every floating button being a QPushButton, since the cast does not check it.
QStringList fabLabels(app::ProductDetailsView* page) {
    QStringList out;
    for (QWidget* w : page->floatingButtons()) out << static_cast<QPushButton*>(w)->text();
    return out;
}

// The whole text has to match, not a part of it. isVisibleTo() asks whether anything between the
// label and the root is hidden, so a label scrolled out of sight still counts, while one on a
// hidden tab does not.
bool showsText(QWidget* root, const QString& text) {
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text() == text && l->isVisibleTo(root)) return true;
    return false;
}

// Qt Test runs each private slot as a test, and runs it once per row where a slot of the same name
// ending in _data exists. The usual path is to register canned answers, build a Screen, open a
// page, wait with QTRY_ checks and then compare both what is shown and what was sent.
class TestProductDetailsScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. A failed check here stops the whole run, since the tests
    // depend on this setup.
    void initTestCase() {
        app::UIServices::setAssetsDir(testsupport::builtAssetsDir());
        // With no animation time, dialogs and other overlays do not add delays that the waits in
        // the tests would have to cover.
        app::ModalOverlay::setAnimationMs(0);
        app::registerProductDetailsPages();
        app::registerInventoryBatchPages();
        app::registerSupplierPages();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }
    // Runs after each test, including one that failed. The prepared answers, the list of dialogs
    // asked and the batch clock are static. Left in place, an answer could reply to the next
    // test's dialog, asked().first() could return an old question, and the fixed date of the badge
    // test would shift later expiry sums.
    void cleanup() {
        app::DialogService::clearAnswers();
        app::DialogService::clearAsked();
        app::InventoryBatchModel::setClock({});
    }

    // Opened with product 5 and price 9, the page asks by product alone. The price id is sent only
    // when there is no product id, as the second page shows.
    void bothIdsSendTheProductIdOnly() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "products/product", CannedResponse::json({{"message", "No such product"}}, 404));
        Screen s;
        auto page = s.open(new app::ProductDetailsView(5, 9));
        QVERIFY(f.backend.waitForRequests(1));
        QCOMPARE(f.backend.requests().first().json, Json({{"business_id", kBusiness}, {"product_id", 5}}));
        // The refusal is shown in the page itself: the server's message together with the page's
        // own heading.
        QTRY_VERIFY(page->hasFailed());
        QVERIFY(showsText(page, "No such product"));
        QVERIFY(showsText(page, "Unable to load product"));
        s.open(new app::ProductDetailsView(std::nullopt, 9));
        QVERIFY(f.backend.waitForRequests(2));
        QCOMPARE(f.backend.requests().last().json, Json({{"business_id", kBusiness}, {"business_price_id", 9}}));
    }

    // The "track" column feeds both stock flags of the listing. An empty permission list also
    // means the manager role, as the test body picks "sales" only when permissions are given.
    void pageTabsFollowTheBusiness_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("track");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("fabs");
        QTest::newRow("shop manager") << "shops" << QStringList{} << true
                                      << QStringList{"Details", "Orders", "Batches", "Stock In", "Stock Out", "Bundles"}
                                      << QStringList{"Sell", "Stock In", "Bundles"};
        // A member with only this permission is left without tabs and floating buttons. The sell
        // button beside the price is still expected, because the body ties that one to the
        // business type alone.
        QTest::newRow("restaurant sales, bare") << "restaurants" << QStringList{"can_make_sale"} << false << QStringList{}
                                                << QStringList{};
        QTest::newRow("procurement") << "procurement" << QStringList{} << false
                                     << QStringList{"Details", "Stock In", "Stock Out", "Bundles", "GRNs", "POs", "Quotations", "RFQs"}
                                     << QStringList{"New Document", "Bundles"};
    }
    void pageTabsFollowTheBusiness() {
        QFETCH(QString, type);
        QFETCH(QStringList, permissions);
        QFETCH(bool, track);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, fabs);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "products/product",
                     CannedResponse::json({{"product", productJson()}, {"business_price", listingJson(track, track)}}));
        f.backend.on("GET", "inventory_batches/dashboard",
                     CannedResponse::json({{"total_quantity", 120}, {"active_batches_count", 3}, {"near_expiry_batches_count", 1}}));
        // Bundles arrive here as a bare list. The dashboard test serves the same address with the
        // list wrapped under "data", so both forms are covered.
        f.backend.on("POST", "bundles/list", CannedResponse::json(Json::array()));
        Screen s(type, permissions.isEmpty() ? "manager" : "sales", permissions);
        auto page = s.open(new app::ProductDetailsView(5, std::nullopt));
        // Tabs and buttons depend on the loaded listing, so comparing them before loading ends
        // would test a page that is not complete.
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(tabTitles(page->tabBar()), tabs);
        QCOMPARE(fabLabels(page), fabs);
        // Stock Out can be a tab but is never a floating button, not even for the shop manager,
        // who has both for Stock In.
        QVERIFY(!page->findChild<QPushButton*>("fab_Stock Out"));
        // Only the details tab is built until another is shown.
        for (int i = 1; i < tabs.size(); ++i) QVERIFY(!page->isTabBuilt(i));
        QTRY_VERIFY(showsText(page, "Fresh Milk 1L"));
        QCOMPARE(page->findChild<QPushButton*>("priceSellButton") != nullptr, type != "procurement");
        s.shoot("product_details_" + type);
        // The bare row has no tab to switch to, and without this check the index would be -1 on a
        // bar that may not exist. Switching builds the tab at once, which is why no wait follows.
        if (!tabs.isEmpty()) {
            page->tabBar()->setCurrentIndex(tabs.size() - 1);
            QVERIFY(page->isTabBuilt(tabs.size() - 1));
        }
    }

    // The dashboard reports 0 in stock while the listing still says 24, so the warning has to
    // follow the dashboard's total.
    void batchDashboardWithNoStockWarns() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Json listing = listingJson(false, true);
        // Without a reorder level the page falls back to 0. A total of 0 is not under that level,
        // yet the alert is expected, so an empty stock warns even at a level of zero.
        listing.erase("reorder_level");
        f.backend.on("POST", "products/product", CannedResponse::json({{"product", productJson()}, {"business_price", listing}}));
        // Tomorrow's date whatever the hour: the days to an expiry are calendar days.
        const QDateTime soon(QDate::currentDate().addDays(1), QTime(12, 0), Qt::UTC);
        f.backend.on("GET", "inventory_batches/dashboard",
                     CannedResponse::json({{"total_quantity", 0},
                                           {"active_batches_count", 2},
                                           {"most_used_supplier", {{"id", 3}, {"name", "Kampala Fresh"}}},
                                           {"most_used_supplier_batches_count", 4},
                                           {"upcoming_expiries", {batchJson(1, soon, 24)}}}));
        f.backend.on("POST", "bundles/list", CannedResponse::json({{"data", Json::array()}}));
        Screen s;
        auto page = s.open(new app::ProductDetailsView(5, std::nullopt));
        // The dashboard is a second request that needs the listing id from the product answer, so
        // the end of the first load is not enough to wait for.
        QTRY_VERIFY(page->batchDashboard().has_value());
        QTRY_VERIFY(showsText(page, "Low Stock Alert!"));
        QVERIFY(showsText(page, "Stock is below reorder level of 0 Pieces"));
        QVERIFY(showsText(page, "4 batches supplied"));
        QVERIFY(showsText(page, "Expires in 1 day"));
        const auto req = f.backend.requestsTo("inventory_batches/dashboard").first();
        // The page was opened with product 5 only. The 9 can come only from the listing in the
        // answer.
        QCOMPARE(req.rawQuery, QString("business_price_id=9"));
        s.shoot("product_details_dashboard");
        // The bundles tab reads a list wrapped under "data".
        page->tabBar()->setCurrentIndex(page->tabBar()->count() - 1);
        // The tab is a child of the page only after it has been shown, so the lookup has to follow
        // the change of tab.
        auto bundles = page->findChild<app::ProductBundlesTab*>();
        QVERIFY(bundles);
        QTRY_VERIFY(!bundles->isLoading());
        QVERIFY(bundles->bundles().isEmpty());
        QVERIFY(bundles->findChild<QWidget*>("noBundlesFound"));
        QCOMPARE(f.backend.requestsTo("bundles/list").first().json, Json({{"business_price_id", 9}}));
    }

    // A bundle that cannot be read keeps its place among the bundles, said as such.
    void bundlesKeepAnUnreadableRow() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "products/product",
                     CannedResponse::json({{"product", productJson()}, {"business_price", listingJson(false, true)}}));
        // The second bundle has a list where its name should be, which makes that one row
        // unreadable while the answer as a whole is still valid.
        f.backend.on("POST", "bundles/list",
                     CannedResponse::json(Json::array({{{"id", 1}, {"name", "Crate of 24"}, {"quantity", 24}, {"regular_price", 30000}},
                                                       {{"id", 2}, {"name", Json::array({1})}}})));
        Screen s;
        auto page = s.open(new app::ProductDetailsView(5, std::nullopt));
        QTRY_VERIFY(!page->isLoading() && page->tabBar());
        page->tabBar()->setCurrentIndex(page->tabBar()->count() - 1);
        auto bundles = page->findChild<app::ProductBundlesTab*>();
        QVERIFY(bundles);
        QTRY_VERIFY(!bundles->isLoading());
        // Two rows came in: one is counted as a bundle and one as unreadable. Each has its own
        // widget, so nothing the server sent disappears without a trace.
        QCOMPARE(int(bundles->bundles().size()), 1);
        QCOMPARE(bundles->unreadableCount(), 1);
        QCOMPARE(int(bundles->findChildren<QWidget*>("bundleCard").size()), 1);
        QCOMPARE(int(bundles->findChildren<QWidget*>("unreadableRow").size()), 1);
        // The empty notice must stay away, since it would claim that there are no bundles.
        QVERIFY(!bundles->findChild<QWidget*>("noBundlesFound"));
    }

    void deletingThePrice_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("refused") << 422;
    }
    // The local copy of the price may go only after the server has accepted the deletion. Status
    // 200 must close the page and remove the row, while 422 must leave both as they were.
    void deletingThePrice() {
        QFETCH(int, status);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // The price is put in the local database first. Without this row the check after a 200
        // would pass even if nothing had been deleted.
        app::JsonList rows;
        rows.push_back(listingJson(false, false));
        QVERIFY(f.db().insertBusinessPricesBatch(rows));
        f.backend.on("POST", "products/product",
                     CannedResponse::json({{"product", productJson()}, {"business_price", listingJson(false, false)}}));
        f.backend.on("POST", "business_prices/delete_this_price",
                     CannedResponse::json({{"message", status == 200 ? "Deleted" : "Price is in use"}}, status));
        Screen s;
        auto page = s.open(new app::ProductDetailsView(5, std::nullopt));
        QTRY_VERIFY(!page->isLoading());
        // The answer has to be waiting before the click, because the dialog takes it when it asks.
        app::DialogService::setNextAnswer(true);
        page->findChild<QPushButton*>("priceDeleteButton")->click();
        QTRY_COMPARE(f.backend.requestsTo("business_prices/delete_this_price").size(), 1);
        QCOMPARE(app::DialogService::asked().first().text, QString("Are you sure you want to delete this price?"));
        QCOMPARE(f.backend.requestsTo("business_prices/delete_this_price").first().json,
                 Json({{"price_id", 9}, {"business_id", kBusiness}}));
        QVERIFY(s.toasts.has(app::ToastKind::Info, "Deleting price..."));
        if (status == 200) {
            QTRY_VERIFY(s.toasts.has(app::ToastKind::Success, "Price deleted successfully"));
            // After a deletion the page may already be destroyed, so its pointer is only compared
            // here and not used to reach the page.
            QTRY_VERIFY(s.top() != page);
            QVERIFY(!f.db().getBusinessPrice(9).value.has_value());
        } else {
            // The toast joins the page's own words with the server's message, so the reason for
            // the refusal reaches the user.
            QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "Failed to delete price: Price is in use"));
            QCOMPARE(s.top(), page);
            QVERIFY(f.db().getBusinessPrice(9).value.has_value());
        }
    }

    // A page closed while its request is under way must ignore the answer: no crash and no toast
    // about a page the user has left.
    void answersAfterClosingChangeNothing() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        CannedResponse slow = CannedResponse::json({{"message", "late"}}, 500);
        // The delay leaves time to close the page first. The wait of 250 ms further down outlasts
        // these 150 ms, so the failing answer has arrived before the toasts are checked.
        slow.delayMs = 150;
        f.backend.on("POST", "products/product", slow);
        Screen s;
        // QPointer turns null when the page is destroyed, which lets the test wait for the real
        // deletion and not just for the page to leave the stack.
        QPointer<app::ProductDetailsView> page = s.open(new app::ProductDetailsView(5, std::nullopt));
        // The request must have reached the back end before the page closes, or there would be no
        // late answer to test.
        QVERIFY(f.backend.waitForRequests(1));
        app::NavigationService::pop(page);
        QTRY_VERIFY(!page);
        QTest::qWait(250);
        QVERIFY(s.toasts.seen.isEmpty());
    }

    void videoOpensOnlyOnItsHosts() {
        // The hub joins the app's end to a fake native end, so a launch is recorded instead of
        // opening a browser. The messenger is set for the whole process while the hub is local, so
        // the test clears it again at the end.
        embedding::MessengerHub hub;
        app::setPlatformMessenger(hub.appEnd());
        testsupport::FakeChannel launcher(hub.nativeEnd(), embedding::channels::kLinkLauncher);
        launcher.on("launch", testsupport::FakeAnswer::ok(embedding::EncodableValue(true)));
        Screen s;
        // Opens the details tab on its own with a ready product, so no back end is needed and only
        // the video field differs between calls.
        auto tabFor = [&](const QString& video) {
            Json p = productJson();
            p["video"] = video.toStdString();
            app::ProductDetailsTab::Inputs in;
            in.product = std::make_shared<const app::ProductModel>(*app::ProductModel::fromJson(p));
            return s.open(new app::ProductDetailsTab(in));
        };
        // A local file and a plain http address must both be refused. Only the bare video id that
        // follows may launch, and it is expanded to a full https address. The bare id has no
        // thumbnail, although it can be opened.
        tabFor("file:///x")->openVideo();
        tabFor("http://www.youtube.com/watch?v=dQw4w9WgXcQ")->openVideo();
        auto bare = tabFor("dQw4w9WgXcQ");
        QVERIFY(!bare->videoThumbnail());
        bare->openVideo();
        QVERIFY(testsupport::waitUntil([&] { return launcher.callCount("launch") == 1; }));
        // Calls over the channel arrive later, so a short wait gives a wrongly accepted address
        // time to show up before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(launcher.callCount("launch"), 1);
        QCOMPARE(QString::fromStdString(*launcher.calls()[0].arguments.getIf<std::string>()),
                 QString("https://www.youtube.com/watch?v=dQw4w9WgXcQ"));
        // The video id has to come from the path of the short link, with the query after it
        // dropped, for the thumbnail address to match.
        auto watch = tabFor("https://youtu.be/dQw4w9WgXcQ?si=x");
        QCOMPARE(watch->videoThumbnail().value_or(""), QString("https://i.ytimg.com/vi_webp/dQw4w9WgXcQ/hqdefault.webp"));
        app::setPlatformMessenger(nullptr);
    }

    void batchPaging() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        // Counts the requests for page 2 so that the first can fail and the second succeed. The
        // handler holds it by reference and the test reads it as well.
        int page2Calls = 0;
        f.backend.on("GET", "inventory_batches", [&](const RecordedRequest& r) {
            const QString page = r.query.queryItemValue("page");
            if (page == "1") return CannedResponse::json(batchesPage(1, 16));
            // The counter goes up only when the page is "2", because && stops before it otherwise.
            // The first such request gets the 500. On the second the count is 2, this line is
            // passed over and the next one answers with the rows.
            if (page == "2" && ++page2Calls == 1) return CannedResponse::json({{"message", "Server busy"}}, 500);
            if (page == "2") return CannedResponse::json(batchesPage(17, 15));
            return CannedResponse::json({{"data", Json::array()}});
        });
        Screen s;
        s.root.resize(1920, 1080);
        auto listing = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(listingJson(false, true)));
        auto tab = s.open(new app::InventoryBatchListTab(listing));
        QTRY_COMPARE(tab->batches().size(), 16);
        QCOMPARE(f.backend.requests().first().rawQuery, QString("business_price_id=9&page=1"));
        // The first page brought 16 rows, which the tab takes as a sign that more may follow, so
        // it keeps a spinner row at the end.
        QVERIFY(tab->hasMore());
        QVERIFY(tab->findChild<QWidget*>("batchesSpinnerRow"));
        s.shoot("batch_tab");
        // Reaching the end asks for page 2; its failure leaves a retry row.
        QScrollBar* bar = tab->scrollArea()->verticalScrollBar();
        // Either there is something to scroll, or the tab has already asked for page 2 because the
        // first page did not fill the view. Both lead to the same failed request below.
        QTRY_VERIFY(bar->maximum() > 0 || page2Calls > 0);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(page2Calls, 1);
        QTRY_VERIFY(tab->findChild<QPushButton*>("batchesRetryRow"));
        // The failure keeps the 16 loaded batches, and the tab stays on page 2, so the retry asks
        // for that page again and does not skip it.
        QCOMPARE(tab->batches().size(), 16);
        QCOMPARE(tab->page(), 2);
        tab->findChild<QPushButton*>("batchesRetryRow")->click();
        // 16 rows plus the 15 of page 2 make 31. The shorter page ends the paging, so hasMore()
        // turns false.
        QTRY_COMPARE(tab->batches().size(), 31);
        QCOMPARE(page2Calls, 2);
        QVERIFY(!tab->hasMore());
        // Leaves time for an unwanted request for page 3. The three expected are page 1, the
        // failed page 2 and its retry.
        QTest::qWait(50);
        QCOMPARE(f.backend.requests().size(), 3);
        // The card of the first batch.
        QVERIFY(showsText(tab, "Batch B1"));
        QVERIFY(showsText(tab, "1,500"));
        QVERIFY(showsText(tab, "Kampala Fresh Foods") || showsText(tab, "kampala  fresh foods"));
    }

    void batchPageThatDoesNotFillTheViewLoadsTheNext() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "inventory_batches", [&](const RecordedRequest& r) {
            // Page 2 holds only two rows, B17 and B18, so the list ends at 18.
            return CannedResponse::json(r.query.queryItemValue("page") == "1" ? batchesPage(1, 16) : batchesPage(17, 2));
        });
        Screen s;
        s.root.resize(1920, 1080);
        auto listing = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(listingJson(false, true)));
        auto tab = s.open(new app::InventoryBatchListTab(listing));
        QTRY_COMPARE(tab->batches().size(), 16);
        // A taller view than the first page: the next page comes by itself.
        s.root.resize(1920, 1080 * 4);
        QTRY_COMPARE(tab->batches().size(), 18);
        QCOMPARE(f.backend.requests().last().rawQuery, QString("business_price_id=9&page=2"));
    }

    void batchBadgesAndEmptyPage() {
        const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
        // With the clock fixed at noon on 5 March 2025, the expiry dates below lie at known
        // distances whatever day the test runs. cleanup() puts the real clock back.
        app::InventoryBatchModel::setClock([now] { return now; });
        Screen s;
        // Expired yesterday with nothing remaining, so the card carries both badges, the expiry
        // one first.
        auto expiredOut = app::InventoryBatchModel::fromJson(batchJson(1, now.addDays(-1), 0));
        auto card = s.open(app::InventoryBatchListTab::buildBatchCard(*expiredOut, "Pieces"));
        QStringList badges;
        for (QLabel* l : card->findChildren<QLabel*>("batchBadgeText")) badges << l->text();
        QCOMPARE(badges, (QStringList{"EXPIRED", "OUT OF STOCK"}));
        // Thirty days ahead is 4 April 2025, which still counts as near. With 5 remaining there is
        // no stock badge beside it.
        auto near = app::InventoryBatchModel::fromJson(batchJson(2, now.addDays(30), 5));
        card = s.open(app::InventoryBatchListTab::buildBatchCard(*near, "Pieces"));
        badges.clear();
        for (QLabel* l : card->findChildren<QLabel*>("batchBadgeText")) badges << l->text();
        QCOMPARE(badges, QStringList{"NEAR EXPIRY"});
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "inventory_batches", CannedResponse::json({{"data", Json::array()}}));
        auto listing = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(listingJson(false, true)));
        auto tab = s.open(new app::InventoryBatchListTab(listing));
        QTRY_VERIFY(!tab->isLoading());
        QVERIFY(showsText(tab, "No Batches Yet"));
    }

    // The "blank batch" row is wrong in all three fields, yet only the batch number is named, so
    // that check comes first. Spaces alone count as blank. The other rows are wrong in one field
    // each.
    void addStock_data() {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("expiry");
        QTest::addColumn<QString>("error");
        QTest::newRow("0") << "B1" << "0" << true << "Please enter a valid quantity";
        QTest::newRow("0.0") << "B1" << "0.0" << true << "Please enter a valid quantity";
        QTest::newRow("1.2.3") << "B1" << "1.2.3" << true << "Please enter a valid quantity";
        QTest::newRow("blank batch") << "   " << "" << false << "Please enter a batch number";
        QTest::newRow("no expiry") << "B1" << "3" << false << "Please select an expiry date";
    }
    void addStock() {
        QFETCH(QString, batch);
        QFETCH(QString, quantity);
        QFETCH(bool, expiry);
        QFETCH(QString, error);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        Screen s;
        auto listing = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(listingJson(false, true)));
        auto form = s.open(new app::AddInventoryBatchView(listing, nullptr));
        form->batchNumberField()->setText(batch);
        form->quantityField()->setText(quantity);
        if (expiry) form->setExpiryDate(QDate(2025, 6, 30));
        form->submitBatch();
        // The refusal comes within submitBatch() itself, so no wait is needed for the toast. The
        // short wait after it gives a request sent by mistake time to arrive.
        QVERIFY(s.toasts.has(app::ToastKind::Error, error));
        QTest::qWait(30);
        QVERIFY(f.backend.requests().isEmpty());
    }
    // The batch quantity and cost through the one amount field: refused
    // with the field's sentence under it and nothing sent, or sent as the
    // number read, exactly.
    void addStockTypedNumbers_data() {
        QTest::addColumn<bool>("cost");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("problem");
        // The same kind of amount table runs for both fields. The prefix keeps the row names apart
        // and tells which field failed.
        for (bool cost : {false, true})
            for (const auto& r : testsupport::numberRows(cost ? 2 : 3))
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(cost ? "cost" : "quantity", r.name)))
                    << cost << r.typed << r.sent << r.problem;
    }
    void addStockTypedNumbers() {
        QFETCH(bool, cost);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, problem);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "inventory_batches/create", CannedResponse::json({{"message", "Created"}}, 201));
        Screen s;
        auto listing = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(listingJson(false, true)));
        auto form = s.open(new app::AddInventoryBatchView(listing, nullptr));
        form->batchNumberField()->setText("LOT-7");
        // When the cost is under test the quantity is a valid 5, so a refusal can come only from
        // the cost. When the quantity is under test the cost stays empty, which the form allows.
        form->quantityField()->setText(cost ? QString("5") : typed);
        if (cost) form->costPriceField()->setText(typed);
        form->setExpiryDate(QDate(2025, 6, 30));
        form->submitBatch();
        auto sentence = form->findChild<QLabel*>(cost ? "batchCostFieldSentence" : "batchQuantityFieldSentence");
        QVERIFY(sentence);
        // An empty "sent" column marks a row that must be refused.
        if (sent.isEmpty()) {
            const QString said = testsupport::sentenceFor(problem, cost ? "The cost price" : "The quantity", "");
            // The two fields differ in their toast: a bad cost repeats the exact sentence, while a
            // bad quantity gets a general one. The label under the field gives the exact sentence
            // in both cases.
            QVERIFY(s.toasts.has(app::ToastKind::Error, cost ? said : QString("Please enter a valid quantity")));
            QCOMPARE(sentence->text(), said);
            QVERIFY(!sentence->isHidden());
            QTest::qWait(30);
            QVERIFY(f.backend.requests().isEmpty());
            return;
        }
        QTRY_COMPARE(f.backend.requestsTo("inventory_batches/create").size(), 1);
        // The number is taken from the raw body, because parsing it into a double could hide a
        // rounding. A leading quote would mean it was sent as text, and that fails as well.
        const QString raw = testsupport::rawNumberAt(f.backend.requestsTo("inventory_batches/create").first().body,
                                                     cost ? "cost_price" : "quantity");
        QVERIFY2(!raw.startsWith('"') && testsupport::sameDecimal(raw, sent), qPrintable(raw));
    }

    void addStockSends_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("201 creates") << 201;
        QTest::newRow("422 refused") << 422;
    }
    // Sends a complete form and checks both outcomes: 201 closes it with the result true, and a
    // refusal leaves it open.
    void addStockSends() {
        QFETCH(int, status);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "inventory_batches/create",
                     CannedResponse::json({{"message", status == 201 ? "Created" : "Batch number taken"}}, status));
        Screen s;
        auto listing = std::make_shared<const app::BusinessPrice>(*app::BusinessPrice::fromJson(listingJson(false, true)));
        QVariant result;
        bool closed = false;
        auto product = std::make_shared<const app::ProductModel>(*app::ProductModel::fromJson(productJson()));
        auto form = s.open(new app::AddInventoryBatchView(listing, product), [&](const QVariant& r) {
            result = r;
            closed = true;
        });
        QVERIFY(showsText(form, "Fresh Milk 1L"));
        // The expiry box is marked as missing from the start, before any submit, and the mark goes
        // as soon as a date is set.
        QVERIFY(form->expiryBox()->property("missing").toBool());
        // The spaces around the batch number must not be sent, and ".5" must go out as 0.5.
        form->batchNumberField()->setText(" LOT-7 ");
        form->quantityField()->setText(".5");
        form->setExpiryDate(QDate(2025, 6, 30));
        QVERIFY(!form->expiryBox()->property("missing").toBool());
        if (status == 201) s.shoot("add_stock_form");
        form->submitBatch();
        QTRY_COMPARE(f.backend.requestsTo("inventory_batches/create").size(), 1);
        // Comparing the dumped text fixes the order of the fields and the form of the date as well
        // as the values. It also shows that a cost left empty is not sent at all.
        QCOMPARE(QString::fromStdString(f.backend.requestsTo("inventory_batches/create").first().json.dump()),
                 QString(R"({"business_price_id":9,"batch_number":"LOT-7","quantity":0.5,"expiry_date":"2025-06-30T00:00:00.000"})"));
        if (status == 201) {
            QTRY_VERIFY(closed);
            QCOMPARE(result, QVariant(true));
            QVERIFY(s.toasts.has(app::ToastKind::Success, "Stock batch added successfully"));
        } else {
            QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "Batch number taken"));
            // After a refusal the form keeps what was typed, in the form it was typed, so the user
            // can correct it and submit again.
            QVERIFY(!closed);
            QCOMPARE(form->quantityField()->text(), QString(".5"));
        }
    }

    void supplierEditorSends() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "suppliers/create", CannedResponse::json({{"message", "Created"}}, 201));
        f.backend.on("POST", "suppliers/update", CannedResponse::json({{"message", "Updated"}}));
        Screen s;
        QVariant result;
        auto editor = s.open(new app::AddEditSupplierView, [&](const QVariant& r) { result = r; });
        s.shoot("supplier_editor");
        auto field = [&](app::AddEditSupplierView* v, const char* key) { return static_cast<QLineEdit*>(v->input(key)); };
        // Each save that is refused here stops at one field, so the test corrects them one by one:
        // name, then phone, then email.
        editor->save();
        QCOMPARE(editor->errorLabel("name")->text(), QString("Supplier name is required"));
        field(editor, "name")->setText("Kampala Fresh");
        field(editor, "phone")->setText("77212345");
        editor->save();
        QCOMPARE(editor->errorLabel("phone")->text(), QString("Please enter a valid phone number"));
        // A local number is turned into the international form: the leading 0 gives way to +256,
        // so 0772123456 is sent as +256772123456.
        field(editor, "phone")->setText("0772123456");
        // An ending of one letter is refused, while the same address ending in "com" passes
        // further down.
        field(editor, "email")->setText("a@b.c");
        editor->save();
        QCOMPARE(editor->errorLabel("email")->text(), QString("Please enter a valid email"));
        QVERIFY(f.backend.requests().isEmpty());
        field(editor, "email")->setText("a@b.com");
        editor->save();
        QTRY_COMPARE(f.backend.requestsTo("suppliers/create").size(), 1);
        const Json body = f.backend.requestsTo("suppliers/create").first().json;
        // Fields left empty are still sent, as null, which keeps the count at 13. A new supplier
        // has no id to send.
        QCOMPARE(keysOf(body).size(), 13);
        QVERIFY(!body.contains("id"));
        QCOMPARE(body["phone"], Json("+256772123456"));
        QCOMPARE(body["business_id"], Json(kBusiness));
        QVERIFY(body["contact_person"].is_null() && body["usual_shipping_days"].is_null());
        QTRY_COMPARE(result, QVariant(true));

        // An untouched foreign number is saved as stored.
        const auto uk = app::SupplierModel::fromJson(Json{{"id", 12}, {"name", "London Imports"}, {"phone", "+44 20 7946 0958"}});
        auto edit = s.open(new app::AddEditSupplierView(*uk));
        QCOMPARE(field(edit, "phone")->text(), QString("+44 20 7946 0958"));
        edit->save();
        QTRY_COMPARE(f.backend.requestsTo("suppliers/update").size(), 1);
        const Json update = f.backend.requestsTo("suppliers/update").first().json;
        QCOMPARE(update["phone"], Json("+44 20 7946 0958"));
        // An update adds the id after all the other fields.
        QCOMPARE(keysOf(update).last(), QString("id"));
        QCOMPARE(update["id"], Json(12));
    }

    // The picker has to read both a bare list and a list under "data". The answers are raw bytes,
    // so the rows hold exactly what would arrive.
    void supplierPicker_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("count");
        QTest::newRow("plain list") << QByteArray(R"([{"id":1,"name":"A"},{"id":2,"name":"B"}])") << 2;
        QTest::newRow("data") << QByteArray(R"({"data":[{"id":1,"name":"A"}]})") << 1;
        QTest::newRow("empty data") << QByteArray(R"({"data":[]})") << 0;
    }
    void supplierPicker() {
        QFETCH(QByteArray, answer);
        QFETCH(int, count);
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("GET", "suppliers", CannedResponse::raw(answer, 200, "application/json"));
        Screen s;
        QVariant chosen;
        auto picker = s.open(new app::SelectSupplierView(kBusiness), [&](const QVariant& r) { chosen = r; });
        QTRY_VERIFY(!picker->isLoading());
        QCOMPARE(f.backend.requests().first().rawQuery, QString("business_id=7"));
        QVERIFY(!picker->hasError());
        QCOMPARE(picker->suppliers().size(), count);
        // An empty list is not an error: the page says so and still offers a button to add a
        // supplier.
        if (count == 0) {
            QTRY_VERIFY(showsText(picker, "No Suppliers Found"));
            QVERIFY(picker->findChild<QPushButton*>("newSupplierFab"));
            s.shoot("supplier_picker_empty");
            return;
        }
        if (count == 2) s.shoot("supplier_picker");
        QTRY_VERIFY(!picker->findChildren<app::SingleSupplier*>().isEmpty());
        QTest::mouseClick(picker->findChildren<app::SingleSupplier*>().first(), Qt::LeftButton);
        // The chosen value stays empty until the picker closes, so the wait covers both the click
        // and the closing. What comes back is the whole supplier record and not just its id.
        QTRY_VERIFY(chosen.canConvert<app::SupplierModel>());
        QCOMPARE(chosen.value<app::SupplierModel>().name, QString("A"));
    }

    void supplierListAndDelete() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "suppliers/list",
                     CannedResponse::json({{"data", {{{"id", 1}, {"name", "kampala   fresh foods"}, {"contact_person", "Ann"},
                                                      {"phone", "+256772123456"}, {"email", "ann@kff.co.ug"},
                                                      {"address", "Plot 4, Nakasero Market, Kampala"}},
                                                     {{"id", 2}, {"name", "Jinja Mills"}}}},
                                           {"meta", {{"last_page", 1}, {"total", 2}}}}));
        // The status is 201, yet the card must treat the answer as a refusal and show its message
        // as an error.
        f.backend.on("POST", "suppliers/delete", CannedResponse::json({{"message", "Not yours"}}, 201));
        Screen s;
        auto list = s.open(new app::AllSuppliersView);
        QTRY_COMPARE(list->findChildren<app::SingleSupplier*>().size(), 2);
        const auto req = f.backend.requestsTo("suppliers/list").first();
        QCOMPARE(req.json["business_id"], Json(kBusiness));
        // The page size is sent as text, not as a number.
        QCOMPARE(req.json["per_page"], Json("15"));
        QVERIFY(showsText(list, "Kampala Fresh Foods"));
        s.shoot("supplier_list");
        app::DialogService::setNextAnswer(true);
        auto card = list->findChildren<app::SingleSupplier*>().first();
        card->remove();
        QTRY_VERIFY(s.toasts.has(app::ToastKind::Error, "Not yours"));
        QCOMPARE(f.backend.requestsTo("suppliers/delete").first().json, Json({{"id", 1}, {"business_id", kBusiness}}));
        // The card must be usable again after a failed deletion, so the user can try once more.
        QVERIFY(!card->isBusy());
    }

    // A director sees the empty notice but neither of the two buttons for adding a supplier.
    void supplierListEmptyForADirector() {
        offlinetest::Fixture f;
        QVERIFY(f.ok);
        f.backend.on("POST", "suppliers/list", CannedResponse::json({{"data", Json::array()}, {"meta", {{"last_page", 1}}}}));
        Screen s("shops", "director");
        auto list = s.open(new app::AllSuppliersView);
        QTRY_VERIFY(list->findChild<QWidget*>("noSuppliersYet"));
        QVERIFY(!list->findChild<QPushButton*>("addSupplierFab"));
        QVERIFY(!list->findChild<QPushButton*>("addFirstSupplier"));
        // A second root with the default manager, over the same answers, does show the button.
        // That ties its absence above to the role and not to the empty list.
        Screen m;
        auto managerList = m.open(new app::AllSuppliersView);
        QTRY_VERIFY(managerList->findChild<QPushButton*>("addFirstSupplier"));
        m.shoot("supplier_list_empty");
    }
};

TAVU_TEST_MAIN(TestProductDetailsScreens)
}  // namespace test_product_details_screens

#include "test_product_details_screens.moc"
