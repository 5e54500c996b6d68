// The inventory alerts: the record's readings, the manager home's card over
// a fake back end (counts, failures, a late answer, no business) and the
// two-tab list with its cards and its director's limits.
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "dashboard/ui/dashboard_kit.h"
#include "dashboard/ui/manager_view.h"
#include "dashboard/ui/shared/request_watcher.h"
#include "inventory_alerts/inventory_alert.h"
#include "inventory_alerts/ui/inventory_alerts_dashboard_widget.h"
#include "inventory_alerts/ui/inventory_alerts_list_view.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "warehouse/ui/warehouse_pages.h"
#include "inventory_alerts/ui/inventory_alert_pages.h"
#include "services_and_utils/support/lenient_json.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>

namespace test_inventory_alerts {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::waitUntil;

namespace {

// The World handler is registered under this string and requestsTo looks requests up by it, so
// both sides have to use this one constant for the request counts to mean anything.
const char* kSummary = "manager_stats/inventory_alerts_summary";

// Id 7 reappears as the business_id that cardShowsCountsAndPill expects in the query. A null
// result means the JSON was not accepted as a business.
std::shared_ptr<const Business> trackingShop() {
    auto b = Business::fromJson(Json{{"id", 7}, {"name", "Mama Nakato Stores"}, {"is_product", true},
                                     {"has_advanced_stock_tracking", true},
                                     {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}},
                                     {"modules", Json::array()}});
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// The back end handlers capture this and read summary, status, delay and alerts when a request
// arrives. A test can therefore change the fields between requests, but a World must stay where it
// was built. The member world is declared before root, so the fake back end outlives the widgets
// that talk to it.
struct World {
    AuthWorld world;
    MyApp root;
    testsupport::ToastRecorder toasts;
    // One count is a number and the other is text, so the card test covers both forms the back end
    // may send.
    Json summary = {{"low_stock_count", 3}, {"expiring_soon_count", "2"}};
    int status = 200;
    int delay = 0;
    std::vector<Json> alerts;
    // Pages are registered and the business and user models are set before anything is pushed,
    // because a page may read them as soon as it opens. With business false the business model is
    // left unset, while the user still gets the given role.
    explicit World(const QString& role = "manager", bool business = true) {
        registerWarehousePages();
        registerInventoryAlertPages();
        ModalOverlay::setAnimationMs(0);
        testsupport::FakeConnectivity::instance().set(true, false);
        if (business) root.holder<EntityManagement>()->editBusinessModel(trackingShop(), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role), false);
        world.backend.on("GET", kSummary, [this](const RecordedRequest&) {
            CannedResponse c = CannedResponse::json(summary, status);
            c.delayMs = delay;
            return c;
        });
        // Serves alerts in slices of 15 and reports the totals the list pages by. The filter is
        // ignored here, so both tabs receive the same records; tests check the filter on the
        // recorded request instead.
        world.backend.on("POST", "inventory_alerts/list", [this](const RecordedRequest& r) {
            // A request without a page counts as page 1, and the number may also arrive as text.
            const int page = int(lenient::toInt(r.json.contains("page") ? r.json["page"] : Json(1)));
            Json data = Json::array();
            // With 16 alerts, page 2 starts at index 15 and yields one record; a page past the end
            // yields an empty array.
            for (int i = (page - 1) * 15; i < int(alerts.size()) && i < page * 15; ++i) data.push_back(alerts[i]);
            // The last page is a division rounded up: 16 alerts give (16 + 14) / 15 = 2, 15 give 1
            // and none give 0.
            return CannedResponse::json({{"data", data}, {"meta", {{"total", alerts.size()}, {"last_page", (alerts.size() + 14) / 15}}}});
        });
        root.resize(900, 1100);
        // The root has to be shown, since a child widget does not count as visible under a hidden
        // window and push waits for visibility.
        root.show();
    }
    // Pushes from the bottom page of the stack and lets the event loop run until the new page is
    // visible. It hands back the same pointer with its own type, so tests can reach the page's
    // methods without a cast.
    template <typename T>
    T* push(T* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    // QVERIFY leaves only this helper when saving fails; the test is marked as failed but its
    // remaining lines still run.
    void shoot(const QString& name) { QVERIFY(root.grab().save(testsupport::screenshotPath(name))); }
};

// A missing tile gives a null string, which differs from "0", so a comparison fails with a message
// instead of crashing on a null pointer.
QString tileCount(QWidget* card, const char* tile) {
    QWidget* t = card->findChild<QWidget*>(tile);
    return t ? t->findChild<QLabel*>("tileCount")->text() : QString();
}

// The offsets keep the three ids apart: i = 1 gives id 1, product 201 and price 301, so a mix-up
// between them would show.
Json lowStock(int i) {
    return Json{{"id", i}, {"product_id", 200 + i}, {"business_price_id", 300 + i}, {"product_name", "Soap " + std::to_string(i)},
                {"current_quantity", 3.4}, {"reorder_level", 10}, {"unit_name", "kg"}, {"alert_type", "low_stock"}};
}

}  // namespace

// Qt Test runs the private slots one by one and feeds a slot from its partner ending in _data. The
// class is declared in a .cpp file, which is why the .moc file has to be included at the end.
class TestInventoryAlerts : public QObject {
    Q_OBJECT
private slots:
    // Checks how a record is read from JSON: which defaults apply, which odd values are dropped,
    // and how the photo and date are turned into text.
    void alertReadings() {
        const QString before = BackendWebHost::address();
        BackendWebHost::setAddress("https://host.example/");
        // The address is global state. A failed QCOMPARE returns early, and the guard puts the old
        // address back even then, so later tests are not affected.
        const auto restore = qScopeGuard([before] { BackendWebHost::setAddress(before); });
        // There is no alert_type here, so the type falls back to low stock. The address ends in a
        // slash and the photo path has none in front, and the joined result must hold exactly one
        // between them.
        InventoryAlert a = InventoryAlert::fromJson(Json{{"photo", "products/a.png"}, {"current_quantity", "12.50"},
                                                         {"expiry_date", "2026-03-05"}, {"product_id", "7"}});
        QCOMPARE(a.alertType, InventoryAlertType::lowStock);
        QCOMPARE(a.photo.value_or(QString()), QString("https://host.example/storage/products/a.png"));
        QCOMPARE(a.currentQuantity.value_or(-1), 12.5);
        // The date reads day, month, year without leading zeros: 2026-03-05 becomes 5/3/2026.
        QCOMPARE(a.formattedExpiryDate(), QString("5/3/2026"));
        QCOMPARE(a.productId.value_or(0), int64_t(7));
        a = InventoryAlert::fromJson(Json{{"alert_type", "EXPIRED"}, {"photo", "http://cdn.example/b.png"},
                                          {"current_quantity", "n/a"}, {"product_name", 12}});
        // Type names are matched with their case, so "EXPIRED" is unknown and falls back to low
        // stock.
        QCOMPARE(a.alertType, InventoryAlertType::lowStock);
        QCOMPARE(a.photo.value_or(QString()), QString("http://cdn.example/b.png"));
        // Text that is no number leaves the quantity empty rather than 0, and a numeric product
        // name is not turned into text.
        QVERIFY(!a.currentQuantity);
        QVERIFY(!a.productName);
        QCOMPARE(a.formattedExpiryDate(), QString());
        QCOMPARE(InventoryAlert::fromJson(Json{{"alert_type", "expired"}}).alertType, InventoryAlertType::expired);
        QCOMPARE(InventoryAlert::fromJson(Json{{"alert_type", "expiring_soon"}}).alertType, InventoryAlertType::expiringSoon);
    }

    void counts_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("expiring");
        QTest::newRow("number and text") << R"({"low_stock_count":3,"expiring_soon_count":"2"})" << 3 << 2;
        QTest::newRow("one missing") << R"({"low_stock_count":0})" << 0 << 0;
        // A fractional count is not rounded or cut to 2 but read as 0, the same as text that is no
        // number.
        QTest::newRow("a half") << R"({"low_stock_count":2.5,"expiring_soon_count":"x"})" << 0 << 0;
    }
    void counts() {
        QFETCH(QString, json);
        QFETCH(int, low);
        QFETCH(int, expiring);
        const auto c = InventoryAlertCounts::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(int(c.lowStock), low);
        QCOMPARE(int(c.expiringSoon), expiring);
    }

    // The stock column holds the quantity and the reorder level joined by a bar. It is left empty
    // for types other than low stock, and the test then skips that comparison.
    void roundingAndBadges_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("stock");
        QTest::newRow("low 3.4 kg") << R"({"alert_type":"low_stock","current_quantity":3.4,"reorder_level":10,"unit_name":"kg"})"
                                    << "Low Stock" << "#ff9800" << "3 kg|10 kg";
        // Halves round up here, 2.5 to 3 and 9.5 to 10. Without a unit the joining space remains,
        // hence the blanks in the expected text.
        QTest::newRow("half up") << R"({"current_quantity":2.5,"reorder_level":"9.5"})" << "Low Stock" << "#ff9800" << "3 |10 ";
        // A negative half moves away from zero, -2.5 to -3, and a missing reorder level reads as
        // 0.
        QTest::newRow("negative half away") << R"({"current_quantity":-2.5})" << "Low Stock" << "#ff9800" << "-3 |0 ";
        QTest::newRow("nothing") << R"({})" << "Low Stock" << "#ff9800" << "0 |0 ";
        // The badge keeps the plural for a single day, and the next row shows that a missing day
        // count reads as 0.
        QTest::newRow("one day") << R"({"alert_type":"expiring_soon","days_until_expiry":1})" << "1 days" << "#f57c00" << "";
        QTest::newRow("no days") << R"({"alert_type":"expiring_soon"})" << "0 days" << "#f57c00" << "";
        QTest::newRow("expired") << R"({"alert_type":"expired","days_until_expiry":-1})" << "Expired" << "#d32f2f" << "";
    }
    void roundingAndBadges() {
        QFETCH(QString, json);
        QFETCH(QString, badge);
        QFETCH(QString, colour);
        QFETCH(QString, stock);
        const InventoryAlert a = InventoryAlert::fromJson(Json::parse(json.toStdString()));
        QCOMPARE(InventoryAlertsListView::badgeText(a), badge);
        QCOMPARE(InventoryAlert::colourOf(a.alertType).name(), colour);
        if (!stock.isEmpty())
            QCOMPARE(InventoryAlert::wholeNumber(a.currentQuantity) + " " + a.unitName.value_or("") + "|" +
                         InventoryAlert::wholeNumber(a.reorderLevel) + " " + a.unitName.value_or(""),
                     stock);
        // The card has no parent widget, so the unique_ptr frees it, also when a check returns
        // early.
        std::unique_ptr<QWidget> card(InventoryAlertsListView::alertCard(a, true, {}, {}));
        QCOMPARE(card->findChild<QWidget*>("alertBadge")->property("badgeText").toString(), badge);
        const bool low = a.alertType == InventoryAlertType::lowStock;
        QCOMPARE(card->findChild<QLabel*>("alertInStock") != nullptr, low);
        // No row carries a batch number or an expiry date, so these labels must be absent even on
        // expired and expiring cards.
        QVERIFY(!card->findChild<QLabel*>("alertBatch"));
        QVERIFY(!card->findChild<QLabel*>("alertExpires"));
    }

    void cardShowsCountsAndPill() {
        World w;
        auto card = w.push(new InventoryAlertsDashboardWidget);
        QVERIFY(waitUntil([&] { return card->watcher()->state() == RequestWatcher::State::shown; }));
        QCOMPARE(w.world.backend.requestsTo(kSummary)[0].query.queryItemValue("business_id"), QString("7"));
        QCOMPARE(tileCount(card, "lowStockTile"), QString("3"));
        QCOMPARE(tileCount(card, "expiringSoonTile"), QString("2"));
        // The pill shows the sum of both tiles, 3 + 2 = 5.
        QCOMPARE(card->findChild<QLabel*>("inventoryAlertsPill")->text(), QString("5"));
        QVERIFY(card->findChild<QWidget*>("lowStockTile")->property("active").toBool());
        // No alerts: grey tiles, no pill.
        w.summary = {{"low_stock_count", 0}};
        card->refresh();
        // This wait only proves something if refresh leaves the shown state at once; otherwise it
        // would pass on the previous answer.
        QVERIFY(waitUntil([&] { return card->watcher()->state() == RequestWatcher::State::shown; }));
        // The replaced state goes on the event loop's next pass, as in the program.
        QTest::qWait(1);
        QVERIFY(!card->findChild<QLabel*>("inventoryAlertsPill"));
        QVERIFY(!card->findChild<QWidget*>("lowStockTile")->property("active").toBool());
        QVERIFY(!card->findChild<QWidget*>("expiringSoonTile")->property("active").toBool());
        QCOMPARE(tileCount(card, "lowStockTile"), QString("0"));
        QCOMPARE(tileCount(card, "expiringSoonTile"), QString("0"));
    }

    void aFailureShowsTheErrorAndRefreshAsksAgain() {
        World w;
        // Status and body are set before the push because opening the card sends the first
        // request.
        w.status = 404;
        w.summary = {{"message", "Not found"}};
        auto card = w.push(new InventoryAlertsDashboardWidget);
        QVERIFY(waitUntil([&] { return card->watcher()->state() == RequestWatcher::State::failed; }));
        auto error = card->findChild<DashboardErrorWidget*>();
        QVERIFY(error);
        w.status = 200;
        w.summary = {{"low_stock_count", 1}, {"expiring_soon_count", 0}};
        error->retryButton()->click();
        // Checked without running the event loop in between, so the retry must switch to loading
        // within the click itself.
        QCOMPARE(card->watcher()->state(), RequestWatcher::State::loading);
        QVERIFY(waitUntil([&] { return card->watcher()->state() == RequestWatcher::State::shown; }));
        // One failed request and one retry make two; a higher number would mean the card also asks
        // again by itself.
        QCOMPARE(int(w.world.backend.requestsTo(kSummary).size()), 2);
        // A body that is not an object is the error state too.
        w.summary = Json::array();
        card->refresh();
        QVERIFY(waitUntil([&] { return card->watcher()->state() == RequestWatcher::State::failed; }));
    }

    // Two requests overlap and the older one is answered last. The card must keep the numbers of
    // the newer request.
    void aLateOldAnswerIsNotShown() {
        World w;
        w.delay = 500;
        w.summary = {{"low_stock_count", 9}, {"expiring_soon_count", 9}};
        auto card = w.push(new InventoryAlertsDashboardWidget);
        // The first request has to reach the back end before delay and summary change, or it would
        // be answered at once with the new numbers.
        QVERIFY(w.world.backend.waitForRequests(1));
        w.delay = 0;
        w.summary = {{"low_stock_count", 1}, {"expiring_soon_count", 1}};
        card->refresh();
        QVERIFY(waitUntil([&] { return card->watcher()->state() == RequestWatcher::State::shown; }));
        // 700 ms outlasts the 500 ms delay, so the old answer has had time to arrive. Had it been
        // applied, the tile would read 9 and the pill 18.
        QTest::qWait(700);
        QCOMPARE(tileCount(card, "lowStockTile"), QString("1"));
        QCOMPARE(card->findChild<QLabel*>("inventoryAlertsPill")->text(), QString("2"));
    }

    void noBusinessSendsNothing() {
        World w("manager", false);
        auto card = w.push(new InventoryAlertsDashboardWidget);
        QVERIFY(waitUntil([&] { return card->showsNoBusiness(); }));
        // Gives a stray request time to show up before the count is compared with zero.
        QTest::qWait(100);
        QCOMPARE(int(w.world.backend.requestsTo(kSummary).size()), 0);
        QVERIFY(card->findChild<DashboardErrorWidget*>());
    }

    void cardOnTheManagerHomeOpensTheList() {
        World w;
        auto home = w.push(new ManagerView(ManagerMode::shop, true));
        QVERIFY(waitUntil([&] { return home->findChild<InventoryAlertsDashboardWidget*>() != nullptr; }));
        auto card = home->findChild<InventoryAlertsDashboardWidget*>();
        QVERIFY(waitUntil([&] { return card->watcher()->state() == RequestWatcher::State::shown; }));
        QTest::qWait(100);
        w.shoot("inventory_alerts_card_manager_home");
        card->findChild<QPushButton*>("viewAllAlertsButton")->click();
        QVERIFY(waitUntil([&] { return w.root.findChild<InventoryAlertsListView*>() != nullptr; }));
        QCOMPARE(w.root.findChild<InventoryAlertsListView*>()->tabBar()->currentIndex(), 0);
    }

    void initialTab_data() {
        QTest::addColumn<QVariant>("filter");
        QTest::addColumn<int>("tab");
        QTest::newRow("expiring_soon") << QVariant("expiring_soon") << 1;
        QTest::newRow("low_stock") << QVariant("low_stock") << 0;
        // The filter is matched with its case, so an upper-case name opens the first tab, as does
        // a missing filter.
        QTest::newRow("other") << QVariant("EXPIRING_SOON") << 0;
        QTest::newRow("none") << QVariant() << 0;
    }
    void initialTab() {
        QFETCH(QVariant, filter);
        QFETCH(int, tab);
        World w;
        PageArgs args;
        if (filter.isValid()) args.insert("filter", filter);
        // The page is created by name, as navigation would do it. This works only after the World
        // constructor has registered the pages, so the World must come first.
        auto page = qobject_cast<InventoryAlertsListView*>(PageFactory::create(InventoryAlertsListView::kPageName, args));
        QVERIFY(page);
        w.push(page);
        QCOMPARE(page->tabBar()->currentIndex(), tab);
    }

    void listPagesAndCards() {
        World w;
        // 16 records are one more than a page holds, which is what makes a second page and the
        // button for it exist.
        for (int i = 0; i < 16; ++i) w.alerts.push_back(lowStock(i));
        // Replaces one record with an expired one, so the first page mixes a stock card with a
        // card that has a batch and an expiry date.
        w.alerts[1] = Json{{"id", 1}, {"product_id", 201}, {"product_name", "Juice"}, {"alert_type", "expired"},
                           {"batch_number", "LOT-7"}, {"expiry_date", "2026-03-05"}, {"days_until_expiry", -2}};
        auto page = w.push(new InventoryAlertsListView);
        QVERIFY(waitUntil([&] { return page->findChildren<QWidget*>("inventoryAlertCard").size() >= 2; }));
        const Json first = w.world.backend.requestsTo("inventory_alerts/list")[0].json;
        // String lists compare in order, so this fixes the sequence of the keys as well as their
        // names.
        QCOMPARE(testsupport::keysOf(first), (QStringList{"page", "per_page", "business_id", "filter"}));
        QCOMPARE(first["filter"], Json("low_stock"));
        QCOMPARE(lenient::toInt(first["per_page"]), int64_t(15));
        QVERIFY(page->stockInButton());
        QTest::qWait(100);
        w.shoot("inventory_alerts_list");
        auto more = page->list(0)->findChild<QPushButton*>("loadMoreButton");
        // The button is looked up again on every try, because it may be missing or still hidden
        // when the first cards appear.
        QVERIFY(waitUntil([&] { more = page->list(0)->findChild<QPushButton*>("loadMoreButton"); return more && more->isVisible(); }));
        more->click();
        QVERIFY(waitUntil([&] { return w.world.backend.requestsTo("inventory_alerts/list").size() >= 2; }));
        // A second request alone could come from the other tab, so this looks for page 2 with the
        // low stock filter.
        QVERIFY(waitUntil([&] {
            for (const auto& r : w.world.backend.requestsTo("inventory_alerts/list"))
                if (lenient::toInt(r.json["page"]) == 2 && r.json["filter"] == "low_stock") return true;
            return false;
        }));
        // The second tab asks with its own filter.
        page->tabBar()->setCurrentIndex(1);
        QVERIFY(waitUntil([&] {
            for (const auto& r : w.world.backend.requestsTo("inventory_alerts/list"))
                if (r.json["filter"] == "expiring_soon") return true;
            return false;
        }));
        // A tap opens the product; Stock In opens the stock-in page.
        page->openProduct(InventoryAlert::fromJson(w.alerts[0]));
        // Three pages are the bottom page, the list and the opened product.
        QVERIFY(waitUntil([&] { return w.root.pageStack()->count() == 3; }));
        auto product = qobject_cast<PlaceholderPage*>(w.root.pageStack()->top());
        // The name is compared only when the top page is a placeholder; for another page type the
        // stack count is the whole check.
        if (product) QCOMPARE(product->pageName(), QString(pages::kProductDetailsView));
    }

    // The limit is checked at three points: the page's button, the button on a card, and the
    // method behind them when it is called directly.
    void aDirectorHasNoStockIn() {
        World w("director");
        w.alerts.push_back(lowStock(1));
        auto page = w.push(new InventoryAlertsListView);
        // A card must be present first, or the missing card button would prove nothing.
        QVERIFY(waitUntil([&] { return page->list(0)->findChildren<QWidget*>("inventoryAlertCard").size() == 1; }));
        QVERIFY(!page->stockInButton());
        QVERIFY(!page->findChild<QPushButton*>("alertStockIn"));
        page->openStockIn();
        QTest::qWait(30);
        // Still the bottom page and the list, so the direct call opened nothing.
        QCOMPARE(w.root.pageStack()->count(), 2);
    }
};

TAVU_TEST_MAIN(TestInventoryAlerts)
}  // namespace test_inventory_alerts

#include "test_inventory_alerts.moc"
