// The offline screens over a seeded database and the fake back end: the
// Offline Center, the offline-mode download, the cached products and
// categories, the offline customer picker, the offline banner and the
// no-internet page.

#include "offline_test_util.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "dashboard/ui/shared/sign_out_confirmation_dialog.h"
#include "lan/models/lan_config_service.h"
#include "lan/server/shared/local_api_service.h"
#include "lan/ui/lan_pages.h"
#include "lan/ui/lan_sync_progress_view.h"
#include "lan/sync/cloud_sync_service.h"
#include "services_and_utils/ui/my_app.h"
#include "pos_mode/ui/kiosk_admin_panel_view.h"
#include "offline/offline_categories_model.h"
#include "offline/offline_customers_model.h"
#include "offline/offline_listings_model.h"
#include "offline/offline_service.h"
#include "offline/ui/listing_card_delegate.h"
#include "offline/ui/offline_categories_view.h"
#include "offline/ui/offline_category_products_view.h"
#include "offline/ui/offline_center_view.h"
#include "offline/ui/offline_download_view.h"
#include "offline/ui/offline_pages.h"
#include "offline/ui/offline_products_view.h"
#include "offline/widgets/no_internet_page.h"
#include "offline/widgets/offline_customer_picker_dialog.h"
#include "offline/widgets/offline_indicator.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/picture_bytes.h"
#include "support/temp_environment.h"
#include "widgets/thumbnail.h"
#include "support/qtest_kit.h"

#include <QBuffer>
#include <QImage>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>

namespace test_offline_screens {

using namespace app;
using namespace offlinetest;
using testsupport::waitUntil;

namespace {

// Id shared by the seeded rows, the sample answers and the views built here. A row stored under
// another id, such as the 99 in the center test, belongs to a different business.
constexpr int64_t kBusiness = 7;

// Stands in for the toast presenter while it lives and keeps what it receives. The lambda holds
// this object's address, so an instance must stay where it was built; Screen keeps it behind a
// unique_ptr. Two that overlap must end in reverse order, or the wrong presenter is put back.
struct Toasts {
    QList<std::pair<ToastKind, QString>> seen;
    CommunicationServices::Presenter previous;
    Toasts() {
        // setPresenter hands back the presenter it replaces; the destructor needs that value to
        // restore it.
        previous = CommunicationServices::setPresenter([this](ToastKind k, const QString& t) { seen.append({k, t}); });
    }
    ~Toasts() { CommunicationServices::setPresenter(previous); }
    // Keeps the order in which the toasts came, so comparing with a whole list checks their number
    // and sequence, not just their presence.
    QStringList of(ToastKind kind) const {
        QStringList out;
        for (auto& [k, t] : seen)
            if (k == kind) out << t;
        return out;
    }
};

// The interface root with a business open; toasts recorded once it stands.
struct Screen {
    // Declared before toasts and so destroyed after it: the earlier presenter is back in place
    // before the window goes.
    MyApp root;
    std::unique_ptr<Toasts> toasts;
    // The business and the member's role are set before the window is shown and before a page is
    // opened, so pages find both on their first load. The role decides, for example, whether the
    // center's delete buttons are enabled.
    explicit Screen(const QString& role = "manager") {
        root.holder<EntityManagement>()->editBusinessModel(testsupport::business("shops"), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role), false);
        root.resize(720, 1300);
        root.show();
        toasts = std::make_unique<Toasts>();
    }
    // Pushes the page from the bottom page of the stack and returns the same pointer for the
    // checks. Whatever the page is closed with reaches done. Only pending events are run, so a
    // page that loads data may still be loading on return; callers wait for isLoading() to turn
    // false.
    template <class T>
    T* open(T* page, PageStack::Completion done = {}) {
        NavigationService::push(root.pageStack()->at(0), page, std::move(done));
        QCoreApplication::processEvents();
        return page;
    }
    // QVERIFY returns from the function it stands in. A picture that cannot be saved marks the
    // test as failed, but the calling test goes on.
    void shoot(const QString& name) {
        QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Clicks the middle of a widget as a user would. The widget must not be null: findChild gives null
// for an unknown name, and the parent is read at once.
void tap(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto area = qobject_cast<QScrollArea*>(p)) {
            // A row below the fold has to be scrolled into view first, and the events run so that
            // the new position holds before the click. The walk stops at the nearest scroll area;
            // one further out is not moved.
            area->ensureWidgetVisible(w);
            QCoreApplication::processEvents();
            break;
        }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Collects the texts of the labels with this object name that sit in the root's window. Visibility
// is not looked at, so a hidden label counts too. A default-constructed name matches labels of
// whatever name.
QStringList texts(QWidget* root, const QString& name) {
    QStringList out;
    for (auto* l : root->findChildren<QLabel*>(name))
        if (l->parentWidget() && l->window() == root->window()) out << l->text();
    return out;
}

// Writes an order straight into the pending table, without the local API and so without a
// shop-floor queue item. The returned row id is what updatePendingOrderStatus takes.
int64_t queue(DatabaseHelper& db, const Json& body, int64_t business = kBusiness) {
    // Lives as long as the process, so numbers run on across tests and no two calls share one:
    // N-1, N-2 and so on.
    static int n = 0;
    return db.insertPendingOrder(business, QStringLiteral("N-%1").arg(++n), body, nullptr, nullptr, nullptr, false).value;
}

// Builds a listing as the back end would send it. The product id is kept apart from the listing
// id, so mixing them up shows: listing 12 holds product 5012, named "Item 12".
Json listing(int id, double price, const Json& quantity, const std::string& barcode, const std::string& alt = "") {
    Json product{{"id", 5000 + id}, {"name", "Item " + std::to_string(id)}, {"barcode", barcode}};
    if (!alt.empty()) product["alt_barcode"] = alt;
    Json l{{"id", id}, {"business_id", kBusiness}, {"price", price}, {"product", product}};
    // A null quantity leaves the key out altogether, which differs from a stock of 0.
    if (!quantity.is_null()) l["quantity"] = quantity;
    return l;
}

// Sets an answer for each of the five lists the download asks for. A later answer for the same
// method and path takes the place of the earlier one, so tests call this first and then override
// single lists.
void serveBusiness(testsupport::FakeBackend& backend, int customersDelayMs = 0) {
    // A function rather than a fixed answer, because the reply depends on the page asked for; a
    // request without a page counts as page 1. Two pages of two listings make the 4 cached prices
    // the sync test expects.
    backend.on("POST", "business_prices/list", [](const RecordedRequest& r) {
        return CannedResponse::json(listingsPage(int(r.json.value("page", 1)), 2, 2));
    });
    backend.on("POST", "categories/get_my_categories", CannedResponse::json(Json::array({{{"id", 3}, {"name", "Drinks"}}})));
    backend.on("POST", "payment_methods/list", CannedResponse::json(Json::array({{{"id", 1}, {"slug", "cash"}}})));
    backend.on("POST", "held_receipts/list", CannedResponse::json({{"data", Json::array()}}));
    CannedResponse customers = CannedResponse::json({{"data", {{{"id", 300}, {"name", "Ann"}}}}});
    // Customers are the last list fetched, so a delay here holds the download in its final phase
    // while a test looks at it.
    customers.delayMs = customersDelayMs;
    backend.on("POST", "business_users/list", customers);
}

// The sample back end's answer to a sale.
CannedResponse sampleOrderCreated(int64_t id) {
    // The same order stands under both "order" and "data", so a reader of either key finds the
    // same id.
    const Json order{{"id", id}, {"business_id", kBusiness}, {"status", "pending"}};
    return CannedResponse::json({{"message", "Order created"}, {"order", order}, {"data", order}}, 201);
}

}  // namespace

class TestOfflineScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test.
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        // With no animation time, overlays open and close without adding to what the waits must
        // cover.
        ModalOverlay::setAnimationMs(0);
        registerOfflinePages();
    }
    // Runs before each test. Answers and questions live in static state, so a leftover would
    // answer the next test's dialog or turn up in asked().last(). The two connection flags are
    // internet and local network, in that order; tests start with internet only.
    void init() {
        DialogService::clearAnswers();
        DialogService::clearAsked();
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
    }

    void centerTexts();
    void offlineCenterOverASeededDatabase();
    void syncNowUploadsThenDownloads();
    void shopFloorSalesAreListedAndDeletedOnce();
    void servingTillsCenterRunsTheCloudSync();
    void downloadScreen();
    void downloadRetryStartsAgainAtTheProducts();
    void cachedProductsAndCategories();
    void cachedListingsCarryTheBusinesssCurrency();
    void queuedTotalsCarryTheBusinesssCurrency();
    void customerPicker();
    void indicatorAndNoInternetPage();
};

void TestOfflineScreens::centerTexts() {
    // The fraction is cut, not rounded: 0.999 gives 99%, so 100% does not show before the work is
    // done.
    QCOMPARE(OfflineCenterView::percentText(0.456), QStringLiteral("45%"));
    QCOMPARE(OfflineCenterView::percentText(0.999), QStringLiteral("99%"));
    // The center falls back to "Syncing" for this phase, while the download screen, checked at the
    // end of this test, shows the phase's own name.
    QCOMPARE(OfflineCenterView::phaseLabel("customers"), QStringLiteral("Syncing"));
    QCOMPARE(OfflineCenterView::phaseLabel("payment_methods"), QStringLiteral("Payment Methods"));
    QCOMPARE(OfflineCenterView::amountText({{"grand_total", 1500.5}}), QStringLiteral("1,500.5"));
    QCOMPARE(OfflineCenterView::amountText({{"grand_total", 1234567}}), QStringLiteral("1,234,567"));
    // A missing total gives dashes. It is kept apart from a total that is there but unreadable,
    // which gets a sentence instead.
    QCOMPARE(OfflineCenterView::amountText({{"note", "x"}}), QStringLiteral("--"));
    // Queued totals carry the business's currency; one that is no number says so.
    QCOMPARE(OfflineCenterView::amountText({{"grand_total", 1500.5}}, "KES"), QStringLiteral("1,500.5 KES"));
    QCOMPARE(OfflineCenterView::amountText({{"grand_total", 1234567}}, "KES"), QStringLiteral("1,234,567 KES"));
    // A number stored as text is still read and grouped like a real number.
    QCOMPARE(OfflineCenterView::amountText({{"grand_total", "2500"}}, "KES"), QStringLiteral("2,500 KES"));
    QCOMPARE(OfflineCenterView::amountText({{"grand_total", "lots"}}, "KES"), QStringLiteral("Amount could not be read"));
    QCOMPARE(OfflineCenterView::amountText({{"note", "x"}}, "KES"), QStringLiteral("--"));
    // Text that does not parse as a date comes back unchanged rather than blank.
    QCOMPARE(OfflineCenterView::formatDateTime("yesterday-ish"), QStringLiteral("yesterday-ish"));
    QCOMPARE(OfflineDownloadView::percentText(0.457, false), QStringLiteral("45%"));
    // The second argument says the download is complete, and it wins over the fraction: 0.2 still
    // reads 100%.
    QCOMPARE(OfflineDownloadView::percentText(0.2, true), QStringLiteral("100%"));
    QCOMPARE(OfflineDownloadView::phaseLabel("customers"), QStringLiteral("customers"));
}

void TestOfflineScreens::queuedTotalsCarryTheBusinesssCurrency() {
    // Declared before the Screen, so it is destroyed after it: the pages go before the database
    // and back end they read from. The other tests keep the same order.
    Fixture f;
    QVERIFY(f.ok);
    queue(f.db(), {{"grand_total", 1500.5}});
    f.db().insertHeldReceipt(kBusiness, 41, false, {{"grand_total", 250}}, std::nullopt);
    Screen s;
    Json b{{"id", kBusiness}, {"name", "Mama Nakato Stores"}, {"is_product", true},
           {"currency", {{"id", 3}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}}},
           {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}}, {"modules", Json::array()}};
    // Replaces the business the Screen constructor opened. It is done before the center is
    // created, so the first load already formats amounts with KES.
    s.root.holder<EntityManagement>()->editBusinessModel(std::make_shared<const Business>(*Business::fromJson(b)), false);
    auto* center = s.open(new OfflineCenterView);
    QVERIFY(waitUntil([&] { return !center->isLoading(); }));
    // The held receipt's 250 is not in this list: only queued orders use the "orderAmount" label.
    QCOMPARE(texts(center, "orderAmount"), QStringList{"1,500.5 KES"});
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("offline_center_queued_currency")));
    // The receipt's amount is looked for among the center's labels of whatever name; on failure
    // the message prints those texts.
    QVERIFY2(texts(center, {}).contains("250 KES"), qPrintable(texts(center, {}).join(" | ")));
}

// Seeds one case of each kind, checks the counts and rows they give, then changes the connection
// and finally deletes an order. The steps build on each other: the last count of 2 depends on the
// 3 seen at the start.
void TestOfflineScreens::offlineCenterOverASeededDatabase() {
    Fixture f;
    QVERIFY(f.ok);
    DatabaseHelper& db = f.db();
    queue(db, {{"grand_total", 1500.5}});
    queue(db, {{"note", "no total"}});
    const int64_t failed = queue(db, {{"grand_total", 900}});
    // Takes the order out of the pending count and stores the reason. This one update is the
    // single attempt that the failure text reports.
    db.updatePendingOrderStatus(failed, "failed", QStringLiteral("Product no longer sold"));
    // Another business's order is listed too.
    queue(db, {{"grand_total", 10}}, 99);
    db.insertHeldReceipt(kBusiness, 41, false, {{"grand_total", 250}}, std::nullopt);
    // Three stock cases: some, none, and not stated. Each still counts as a cached product.
    db.insertBusinessPricesBatch({listing(1, 100, 3, "B1"), listing(2, 200, 0, "B2"), listing(3, 300, nullptr, "B3")});
    db.insertOrUpdateCatalog(3, kBusiness, {{"id", 3}, {"name", "Drinks"}});
    db.insertOrUpdateCatalog(4, kBusiness, {{"id", 4}, {"name", "Food"}});

    Screen s("manager");
    auto* center = s.open(new OfflineCenterView);
    QVERIFY(waitUntil([&] { return !center->isLoading(); }));
    // Three pending: the order with a total, the one without, and business 99's. The fourth order
    // is counted as failed, not pending.
    QCOMPARE(center->syncStatus()->pendingOrders, 3);
    QCOMPARE(center->syncStatus()->failedOrders, 1);
    QCOMPARE(center->syncStatus()->unsyncedReceipts, 1);
    QCOMPARE(center->findChild<QLabel*>("statusCount_PendingOrders")->text(), QStringLiteral("3"));
    QCOMPARE(center->findChild<QLabel*>("statusCount_FailedOrders")->text(), QStringLiteral("1"));
    const QStringList amounts = texts(center, "orderAmount");
    // Pending and failed orders share one list, 3 + 1 rows. The held receipt is not among them.
    QCOMPARE(amounts.size(), 4);
    QVERIFY(amounts.contains("1,500.5"));
    QVERIFY(amounts.contains("--"));
    // Queued rows carry the time they were queued, shown relative to now.
    const QStringList times = texts(center, "orderTime");
    QCOMPARE(times.size(), 4);
    for (const QString& t : times) QVERIFY2(t.endsWith(" ago"), qPrintable(t));
    QCOMPARE(texts(center, "failureText"), QStringList{"Failed: Product no longer sold (Attempts: 1)"});
    // Three cached listings, whatever their stock, and two categories.
    QCOMPARE(texts(center, "statValue"), (QStringList{"3", "2"}));
    QCOMPARE(center->findChild<QLabel*>("connectionTitle")->text(), QStringLiteral("Online"));
    for (auto* del : center->findChildren<QPushButton*>("deleteOrderButton")) QVERIFY(del->isEnabled());
    s.shoot("offline_center_online");

    // The connection card follows the connection without a reload.
    QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
    QVERIFY(waitUntil([&] { return center->findChild<QLabel*>("connectionTitle")->text() == "Offline"; }));
    s.shoot("offline_center_offline");
    // The local network alone reads as online, yet uploads need the internet.
    QVERIFY(testsupport::FakeConnectivity::instance().set(false, true));
    QVERIFY(waitUntil([&] { return center->findChild<QLabel*>("connectionTitle")->text() == "Online"; }));
    // The tap is refused on the spot, so the warning and the idle state are checked without
    // waiting.
    tap(center->findChild<QPushButton*>("syncNowButton"));
    QCOMPARE(s.toasts->of(ToastKind::Warning), QStringList{"No internet connection"});
    QVERIFY(!center->isSyncing());
    QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));

    // A manager deletes after the question.
    DialogService::setNextAnswer(true);
    // The first button belongs to a pending order rather than the failed one, which is why the
    // pending count falls from 3 to 2.
    tap(center->findChildren<QPushButton*>("deleteOrderButton").first());
    QVERIFY(waitUntil([&] { return s.toasts->of(ToastKind::Success).contains("Order deleted"); }));
    QCOMPARE(DialogService::asked().last().title, QStringLiteral("Delete Pending Order?"));
    // The toast alone does not mean the list is fresh, so the reload is waited for together with
    // the new count.
    QVERIFY(waitUntil([&] { return !center->isLoading() && center->syncStatus()->pendingOrders == 2; }));
}

// A serving till with two shop-floor sales and one of its own: each is one
// row and one count; deleting a shop-floor sale removes its queue item too,
// and the cloud sync pushes only what is left.
void TestOfflineScreens::shopFloorSalesAreListedAndDeletedOnce() {
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(5);
    DatabaseHelper& db = f.db();
    LocalApiService local(kBusiness, db);
    // Created through the local API under another till's name, a sale gets a row in pending_orders
    // and an item in lan_sync_queue. The answer carries the id of each: local_id and
    // provisional_id.
    const auto a = local.createOrder(Json{{"note", "floor a"}, {"business_id", kBusiness}, {"grand_total", 10}},
                                     {"lan_client", QString("till-2"), std::nullopt});
    const auto b = local.createOrder(Json{{"note", "floor b"}, {"business_id", kBusiness}, {"grand_total", 20}},
                                     {"lan_client", QString("till-2"), std::nullopt});
    QVERIFY(a.ok() && b.ok());
    // The till's own sale is written to the table directly and gets no queue item, hence 3 orders
    // but 2 queue items.
    queue(db, {{"note", "own"}, {"grand_total", 30}});
    auto count = [&](const char* table) { return dbtest::count(db.database().value, table); };
    QCOMPARE(count("pending_orders"), 3);
    QCOMPARE(count("lan_sync_queue"), 2);

    Screen s("manager");
    auto* center = s.open(new OfflineCenterView);
    QVERIFY(waitUntil([&] { return !center->isLoading(); }));
    // Three rows, not five: a sale that also waits in the queue is not listed a second time.
    QCOMPARE(center->findChildren<QPushButton*>("deleteOrderButton").size(), 3);
    auto* kiosk = s.open(new KioskAdminPanelView(kBusiness));
    QCOMPARE(kiosk->pendingOrders(), 3);
    // Asks the sign-out question and answers no, so the session stays open, then returns the
    // wording. The number in it must match the count shown in the kiosk panel.
    auto warning = [&] {
        DialogService::setNextAnswer(false);
        SignOutConfirmationDialog::showSignOutConfirmation(kiosk);
        QCoreApplication::processEvents();
        return DialogService::asked().last().text;
    };
    QCOMPARE(warning(), SignOutConfirmationDialog::ordersWarning(3));
    NavigationService::pop(kiosk);
    QCoreApplication::processEvents();

    // Delete the first shop-floor sale.
    const QString floorA = QString::fromStdString(a.value["data"]["provisional_id"].get<std::string>());
    const int64_t rowA = a.value["data"]["local_id"].get<int64_t>();
    // The cards are looked up only once no load is running, so the button found belongs to the
    // current list.
    QVERIFY(waitUntil([&] { return !center->isLoading(); }));
    QPushButton* del = nullptr;
    // Finds the card by its row id instead of its position, so the test does not depend on how the
    // list is sorted.
    for (auto* card : center->findChildren<QWidget*>("pendingOrderCard"))
        if (card->property("localId").toLongLong() == rowA) del = card->findChild<QPushButton*>("deleteOrderButton");
    QVERIFY(del);
    DialogService::setNextAnswer(true);
    tap(del);
    QVERIFY(waitUntil([&] { return s.toasts->of(ToastKind::Success).contains("Order deleted"); }));
    QCOMPARE(count("pending_orders"), 2);
    QCOMPARE(count("lan_sync_queue"), 1);
    // A count of 1 would also hold if the other sale's queue item had gone. Looking for this
    // provisional id proves the right one was removed.
    QCOMPARE(dbtest::scalar(db.database().value, "SELECT COUNT(*) FROM lan_sync_queue WHERE provisional_id = '" +
                                                     floorA.toStdString() + "'"),
             QStringLiteral("0"));
    QVERIFY(waitUntil([&] { return !center->isLoading(); }));
    QCOMPARE(center->findChildren<QPushButton*>("deleteOrderButton").size(), 2);
    auto* again = s.open(new KioskAdminPanelView(kBusiness));
    QCOMPARE(again->pendingOrders(), 2);
    QCOMPARE(warning(), SignOutConfirmationDialog::ordersWarning(2));

    // The cloud sync pushes the one shop-floor sale that is left.
    f.backend.on("POST", "orders/create", sampleOrderCreated(70));
    CloudSyncService sync(kBusiness, db);
    std::optional<LanSyncResult> pushed;
    sync.syncToCloud({}, [&](const LanSyncResult& r) { pushed = r; });
    QVERIFY(waitUntil([&] { return pushed.has_value(); }));
    QStringList notes;
    // Sales are told apart by their note. The exact list shows that the deleted sale was not sent,
    // and that the till's own sale, having no queue item, was left alone.
    for (const auto& r : f.backend.requestsTo("orders/create")) notes << QString::fromStdString(r.json.value("note", ""));
    QCOMPARE(notes, QStringList{"floor b"});
    // The center heard the run end.
    QVERIFY(waitUntil([&] { return !center->isLoading() && center->findChildren<QPushButton*>("deleteOrderButton").size() == 1; }));
    Fixture::signOut();
}

void TestOfflineScreens::syncNowUploadsThenDownloads() {
    Fixture f;
    QVERIFY(f.ok);
    // The account matters here: queued sales belong to whoever was signed in, and only that
    // account's sales go up.
    Fixture::signIn(5);
    queue(f.db(), {{"grand_total", 100}, {"note", "a"}});
    // Queued under another account: it waits, and the screen says so.
    f.db().insertPendingOrder(kBusiness, "N-other", {{"grand_total", 70}}, nullptr, nullptr, nullptr, false, 77);
    f.db().insertHeldReceipt(kBusiness, 41, false, {{"grand_total", 250}}, std::nullopt);
    f.backend.on("POST", "orders/create", CannedResponse::json({{"id", 1}}, 201));
    f.backend.on("POST", "held_receipts/create", CannedResponse::json({{"id", 2}}, 201));
    serveBusiness(f.backend);
    {
        // The inner scope ends this screen before the next one is built, so the toast presenter is
        // restored in the right order and only one window is open at a time.
        Screen cashier("sales");
        auto* center = cashier.open(new OfflineCenterView);
        QVERIFY(waitUntil([&] { return !center->isLoading(); }));
        // Dropping a never-uploaded sale is a manager's decision.
        for (auto* del : center->findChildren<QPushButton*>("deleteOrderButton")) QVERIFY(!del->isEnabled());
    }
    Screen s("manager");
    auto* center = s.open(new OfflineCenterView);
    QVERIFY(waitUntil([&] { return !center->isLoading(); }));
    tap(center->findChild<QPushButton*>("syncNowButton"));
    // Checked straight after the tap: the state changes within the click, before a request has
    // been answered.
    QVERIFY(center->isSyncing());
    QVERIFY(waitUntil([&] { return !center->isSyncing(); }));
    // Two items, because the signed-in account's order and the held receipt go up while the other
    // account's order stays. The upload toast has to come before the download one.
    QCOMPARE(s.toasts->of(ToastKind::Success), (QStringList{"Uploaded 2 items successfully", "Data downloaded successfully"}));
    QCOMPARE(f.db().getBusinessPricesCount(kBusiness).value, 4);
    // What remains is the order of account 77.
    QCOMPARE(center->syncStatus()->pendingOrders, 1);
    QCOMPARE(center->findChild<QLabel*>("otherAccountsText")->text(), OfflineCenterView::otherAccountsText(1, 0));
    s.shoot("offline_center_other_account");
}

// A serving till's own sale waits in the shop floor's queue: the center says
// it goes up with the cloud sync, offers that screen, and Sync Now runs it.
void TestOfflineScreens::servingTillsCenterRunsTheCloudSync() {
    Fixture f;
    QVERIFY(f.ok);
    Fixture::signIn(5);
    LanConfig config = LanConfig::defaults(kBusiness);
    // The server role is what sends this till's own sales through the shop floor's queue. It is
    // saved before the sale is made and before the center opens.
    config.role = LanRole::server;
    QVERIFY(LanConfigService::instance().saveConfig(config));
    // A default origin marks the sale as the till's own, in contrast to the "lan_client" sales of
    // the previous scenario.
    QVERIFY(LocalApiService(kBusiness, f.db())
                .createOrder(Json{{"note", "own"}, {"business_id", kBusiness}, {"grand_total", 40}}, LanCreationOrigin{})
                .ok());
    f.backend.on("POST", "orders/create", sampleOrderCreated(71));
    serveBusiness(f.backend);
    // The method is part of the match, so this GET answer stands beside the POST one that
    // serveBusiness set for the same path.
    f.backend.on("GET", "payment_methods/list", CannedResponse::json({{"success", true}, {"data", Json::array()}}));
    // Must follow serveBusiness, whose answer for this method and path it replaces.
    f.backend.on("POST", "business_users/list",
                 CannedResponse::json({{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}}}}));
    Screen s("manager");
    auto* center = s.open(new OfflineCenterView);
    QVERIFY(waitUntil([&] { return !center->isLoading(); }));
    QCOMPARE(center->findChild<QLabel*>("shopFloorText")->text(), OfflineCenterView::shopFloorText(1));
    QVERIFY(center->findChild<QPushButton*>("openCloudSyncButton"));
    s.shoot("offline_center_serving_till");
    tap(center->findChild<QPushButton*>("syncNowButton"));
    QVERIFY(waitUntil([&] { return !center->isSyncing(); }));
    // Exactly one request: the sale sits in the pending table and in the queue, yet it must not be
    // sent twice.
    QCOMPARE(f.backend.requestsTo("orders/create").size(), 1);
    QVERIFY(s.toasts->of(ToastKind::Success).contains("Uploaded 1 items successfully"));
    // The end of the sync and the end of the reload are separate moments; the labels are read
    // after the second.
    QVERIFY(waitUntil([&] { return !center->isLoading(); }));
    QCOMPARE(center->findChild<QLabel*>("shopFloorText")->text(), OfflineCenterView::shopFloorText(0));
    QCOMPARE(center->syncStatus()->pendingOrders, 0);
    // Through the cloud sync screen: back from it, the center counts again.
    QVERIFY(LocalApiService(kBusiness, f.db())
                .createOrder(Json{{"note", "own 2"}, {"business_id", kBusiness}, {"grand_total", 40}}, LanCreationOrigin{})
                .ok());
    // A new order id, so the second sale is not taken for the first, which was answered with 71.
    f.backend.on("POST", "orders/create", sampleOrderCreated(72));
    // The sale was made outside the center, so a load is requested explicitly before its text is
    // read.
    center->loadData();
    QVERIFY(waitUntil([&] { return !center->isLoading(); }));
    QCOMPARE(center->findChild<QLabel*>("shopFloorText")->text(), OfflineCenterView::shopFloorText(1));
    // initTestCase registers only the offline pages. The cloud sync screen belongs to the LAN
    // pages, which must be registered before the button opens it.
    registerLanPages();
    tap(center->findChild<QPushButton*>("openCloudSyncButton"));
    LanSyncProgressView* progress = nullptr;
    // Takes whatever page is on top and keeps waiting until it is the progress screen; the pointer
    // is set by the condition itself.
    QVERIFY(waitUntil([&] { return (progress = qobject_cast<LanSyncProgressView*>(s.root.pageStack()->top())) != nullptr; }));
    // Nothing is pressed here: opening the screen is enough to start the run.
    QVERIFY(waitUntil([&] { return progress->isComplete(); }));
    // Requests add up over the test: one from Sync Now and one from this run.
    QCOMPARE(f.backend.requestsTo("orders/create").size(), 2);
    NavigationService::pop(progress);
    QVERIFY(waitUntil([&] { return s.root.pageStack()->top() == center && !center->isLoading(); }));
    QCOMPARE(center->findChild<QLabel*>("shopFloorText")->text(), OfflineCenterView::shopFloorText(0));
    // The configuration service is one instance for the process, so the role is put back for
    // whatever runs next.
    config.role = LanRole::none;
    QVERIFY(LanConfigService::instance().saveConfig(config));
    Fixture::signOut();
}

void TestOfflineScreens::downloadScreen() {
    Fixture f;
    QVERIFY(f.ok);
    // The 400 ms on the last list leave time to see the customers phase, take the picture and
    // answer the question before the download completes.
    serveBusiness(f.backend, 400);
    Screen s;
    // Empty until the screen closes, which keeps "not closed yet" apart from a result of false.
    std::optional<QVariant> result;
    auto* view = s.open(new OfflineDownloadView(kBusiness, 41, QStringLiteral("Mama Nakato Stores")),
                        [&](const QVariant& r) { result = r; });
    QVERIFY(waitUntil([&] { return view->phase() == "customers"; }));
    QCOMPARE(view->findChild<QLabel*>("phaseLabel")->text(), QStringLiteral("customers"));
    QCOMPARE(view->findChild<QLabel*>("downloadHeading")->text(), QStringLiteral("Downloading Data..."));
    s.shoot("offline_download_running");
    // The back key asks; "Continue Download" keeps it going.
    DialogService::setNextAnswer(false);
    QTest::keyClick(view, Qt::Key_Escape);
    // No answers left means the question was really asked and took the one queued above.
    QVERIFY(waitUntil([&] { return DialogService::pendingAnswers() == 0; }));
    QCOMPARE(DialogService::asked().last().title, QStringLiteral("Cancel Download?"));
    QVERIFY(waitUntil([&] { return view->isComplete(); }));
    // Completing does not close the screen; the result comes only with the Done button.
    QVERIFY(!result);
    QCOMPARE(view->findChild<QLabel*>("downloadHeading")->text(), QStringLiteral("Offline Mode Ready!"));
    QCOMPARE(view->findChild<QLabel*>("downloadPercent")->text(), QStringLiteral("100%"));
    // Every phase ran, in its order.
    QStringList paths;
    for (const auto& r : f.backend.requests()) paths << r.apiPath;
    // The product list is asked for page by page, so its path repeats. Removing duplicates keeps
    // first occurrences, which leaves the order in which the phases began.
    paths.removeDuplicates();
    QCOMPARE(paths, (QStringList{"business_prices/list", "categories/get_my_categories", "payment_methods/list",
                                 "held_receipts/list", "business_users/list"}));
    tap(view->findChild<QPushButton*>("downloadDone"));
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    QCOMPARE(*result, QVariant(true));

    // Cancelled after the question: the screen answers false.
    result.reset();
    auto* second = s.open(new OfflineDownloadView(kBusiness, 41, std::nullopt), [&](const QVariant& r) { result = r; });
    // Without a business name the label is not created at all, rather than created and hidden.
    QVERIFY(!second->findChild<QLabel*>("downloadBusinessName"));
    // True confirms the cancelling, where false above kept the download going.
    DialogService::setNextAnswer(true);
    tap(second->findChild<QPushButton*>("downloadCancelDownload"));
    QVERIFY(waitUntil([&] { return result.has_value(); }));
    QCOMPARE(*result, QVariant(false));
}

void TestOfflineScreens::downloadRetryStartsAgainAtTheProducts() {
    Fixture f;
    QVERIFY(f.ok);
    serveBusiness(f.backend);
    // Overrides only the product list. It is the first phase, so the download stops there with the
    // error for products.
    f.backend.on("POST", "business_prices/list", CannedResponse::json({{"message", "down"}}, 500));
    Screen s;
    auto* view = s.open(new OfflineDownloadView(kBusiness, 41, std::nullopt));
    QVERIFY(waitUntil([&] { return view->hasFailed(); }));
    QCOMPARE(view->findChild<QLabel*>("downloadHeading")->text(), QStringLiteral("Download Failed"));
    QCOMPARE(view->findChild<QLabel*>("downloadErrorText")->text(), QStringLiteral("Failed to download products"));
    QVERIFY(!view->findChild<QPushButton*>("downloadRetry")->isHidden());
    s.shoot("offline_download_failed");

    serveBusiness(f.backend);
    // Forgets the failed run's requests, so first() below is the first request of the retry.
    f.backend.clearRequests();
    tap(view->findChild<QPushButton*>("downloadRetry"));
    // The error goes away within the click, before the new run has an answer.
    QVERIFY(view->findChild<QWidget*>("downloadError")->isHidden());
    QVERIFY(view->isDownloading());
    QVERIFY(waitUntil([&] { return view->isComplete(); }));
    QCOMPARE(f.backend.requests().first().apiPath, QStringLiteral("business_prices/list"));
    // The retry begins at page 1 of the products instead of resuming somewhere.
    QCOMPARE(f.backend.requests().first().json["page"], Json(1));
}

void TestOfflineScreens::cachedProductsAndCategories() {
    Fixture f;
    QVERIFY(f.ok);
    JsonList rows;
    // Prices run from 1001 to 3000 and stock cycles through 0 to 6. The count is large enough for
    // a picture of a long list and for the search sums below.
    for (int id = 1; id <= 2000; ++id) rows.push_back(listing(id, 1000 + id, id % 7, "B" + std::to_string(id)));
    rows.push_back(listing(3000, 1234.6, 0, "X90210", "ZZ999"));
    // A stored row that no longer reads as a listing is counted, not passed over.
    Json broken = listing(3001, 10, 0, "B3001");
    // Only the product is malformed, text where an object belongs. The row is still stored, so the
    // fault shows up on reading: 2001 usable listings and 1 that could not be read.
    broken["product"] = "not a product";
    rows.push_back(broken);
    QVERIFY(f.db().insertBusinessPricesBatch(rows));
    // The stored record claims 12 products while just two are linked below. The category list
    // shows the record's number, the category's own page the linked rows.
    f.db().insertOrUpdateCatalog(3, kBusiness, {{"id", 3}, {"name", "Drinks"}, {"description", "Cold and hot"},
                                                {"total_business_prices_count", 12}});
    f.db().insertCatalogueBusinessPricesBatch(3, {1, 2});

    Screen s;
    auto* products = s.open(new OfflineProductsView);
    QVERIFY(waitUntil([&] { return !products->isLoading(); }));
    QCOMPARE(products->countText(), QStringLiteral("2001 products available offline (1 could not be read)"));
    s.shoot("offline_products");
    OfflineListingsModel* model = products->model();
    // The filter works as the text changes, so the row count can be read at once without waiting.
    auto search = [&](const QString& q) {
        products->searchField()->setText(q);
        return model->rowCount();
    };
    QCOMPARE(search("ITEM 12"), 111);  // 12, 120-129, 1200-1299
    // While a search is on, the text counts the matches and leaves out the note about unreadable
    // rows.
    QCOMPARE(products->countText(), QStringLiteral("111 products available offline"));
    // Barcodes match in part as well: B19, B190 to B199 and B1900 to B1999 make 1 + 10 + 100 =
    // 111.
    QCOMPARE(search("B19"), 111);
    QCOMPARE(search(" item"), 0);  // not trimmed
    QCOMPARE(search("ZZ999"), 0);  // the alternative barcode is not searched
    QCOMPARE(products->findChild<QLabel*>("emptyTitle")->text(), QStringLiteral("No Results Found"));
    // Part of the barcode X90210 in the other letter case is enough for a match.
    QCOMPARE(search("x902"), 1);
    const QModelIndex special = model->index(0);
    QCOMPARE(special.data(OfflineListingsModel::PriceTextRole).toString(), QStringLiteral("1,235"));  // the cached listing names no currency
    QCOMPARE(special.data(OfflineListingsModel::QuantityRole).toLongLong(), 0);
    QCOMPARE(ListingCardDelegate::stockColor(0), QColor(0xE5, 0x39, 0x35));
    // Clearing the field brings back the readable rows; the unreadable one never becomes a row.
    QCOMPARE(search(""), 2001);

    // A photo given by a link: the placeholder first, the picture once it arrived.
    QByteArray png = testsupport::pngOf(8, 8, Qt::red);
    f.backend.on("GET", "/img/sugar.png", CannedResponse::raw(png, 200, "image/png"));
    const QString link = f.backend.origin() + "/img/sugar.png";
    // The first call finds nothing stored, returns a null picture and sets off the fetch. Later
    // calls with the same link return the picture once it is there.
    QVERIFY(loadRecordPicture(link, products->list()->viewport()).isNull());
    QVERIFY(waitUntil([&] { return !loadRecordPicture(link).isNull(); }));
    QCOMPARE(loadRecordPicture(link).size(), QSize(8, 8));

    auto* categories = s.open(new OfflineCategoriesView);
    QVERIFY(waitUntil([&] { return !categories->isLoading(); }));
    QCOMPARE(categories->countText(), QStringLiteral("1 categories available offline"));
    QCOMPARE(categories->model()->index(0).data(OfflineCategoriesModel::CountTextRole).toString(),
             QStringLiteral("12 products"));
    s.shoot("offline_categories");
    categories->viewCategoryProducts(categories->model()->categoryAt(0));
    // Checked without waiting: the page is on top, with its rows filled, when viewCategoryProducts
    // returns.
    auto* inCategory = qobject_cast<OfflineCategoryProductsView*>(s.root.pageStack()->top());
    QVERIFY(inCategory);
    QCOMPARE(inCategory->model()->rowCount(), 2);
    QCOMPARE(inCategory->findChild<QLabel*>("categoryProductsCount")->text(), QStringLiteral("2 products in this category"));
}

// A cached listing without a currency of its own shows its business's, in
// the product list and in a category's list; one with its own keeps it.
void TestOfflineScreens::cachedListingsCarryTheBusinesssCurrency() {
    Fixture f;
    QVERIFY(f.ok);
    Json own = listing(2, 2500, 3, "B2");
    // A currency that differs from the business's, so a listing wrongly given the business's
    // currency would show KES.
    own["currency"] = {{"id", 4}, {"name", "Tanzanian Shilling"}, {"code", "TZS"}, {"symbol", "TSh"}};
    QVERIFY(f.db().insertBusinessPricesBatch({listing(1, 1234.6, 3, "B1"), own}));
    f.db().insertOrUpdateCatalog(3, kBusiness, {{"id", 3}, {"name", "Drinks"}, {"total_business_prices_count", 2}});
    f.db().insertCatalogueBusinessPricesBatch(3, {1, 2});
    Screen s;
    Json b{{"id", kBusiness}, {"name", "Mama Nakato Stores"}, {"is_product", true},
           {"currency", {{"id", 3}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}}},
           {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}}, {"modules", Json::array()}};
    // Set before the product page opens, since the price texts take their fallback currency from
    // the open business.
    s.root.holder<EntityManagement>()->editBusinessModel(std::make_shared<const Business>(*Business::fromJson(b)), false);
    // Sorted, so the comparison does not depend on the order in which a page lists its products.
    auto prices = [](OfflineListingsModel* m) {
        QStringList out;
        for (int i = 0; i < m->rowCount(); ++i) out << m->index(i).data(OfflineListingsModel::PriceTextRole).toString();
        out.sort();
        return out;
    };
    auto* products = s.open(new OfflineProductsView);
    QVERIFY(waitUntil([&] { return !products->isLoading(); }));
    // Prices are rounded to whole units, 1234.6 to 1,235, with the code in front; the center's
    // queued totals keep the fraction and put the code behind.
    QCOMPARE(prices(products->model()), (QStringList{"KES 1,235", "TZS 2,500"}));
    s.shoot("offline_products_business_currency");
    auto* categories = s.open(new OfflineCategoriesView);
    QVERIFY(waitUntil([&] { return !categories->isLoading(); }));
    categories->viewCategoryProducts(categories->model()->categoryAt(0));
    auto* inCategory = qobject_cast<OfflineCategoryProductsView*>(s.root.pageStack()->top());
    QVERIFY(inCategory);
    QCOMPARE(prices(inCategory->model()), (QStringList{"KES 1,235", "TZS 2,500"}));
}

void TestOfflineScreens::customerPicker() {
    Fixture f;
    QVERIFY(f.ok);
    f.database.env.set("TAVU_PLACEHOLDER_EMAIL_DOMAIN", "noemail.tavu.example");
    // The settings have to be read again after the variable is set, or the placeholder domain
    // stays unknown and the third customer's address would be shown.
    AppSettings::reload();
    // The user id is the membership id plus 1000, so handing back the wrong one of the two would
    // be noticed.
    auto member = [](int id, const std::string& name, const std::string& phone, const std::string& email, double balance,
                     bool blocked) {
        return Json{{"id", id},
                    {"business_id", kBusiness},
                    {"user", {{"id", id + 1000}, {"name", name}, {"phone_number", phone}, {"email", email}}},
                    {"wallet", {{"balance", balance}, {"is_blocked", blocked}}}};
    };
    f.db().insertOrUpdateBusinessUser(301, kBusiness, member(301, "Ann Nakato", "0772123456", "ann@example.com", 1234.6, false));
    f.db().insertOrUpdateBusinessUser(302, kBusiness, member(302, "Bob Okello", "0701999888", "bob@example.com", 5000, true));
    f.db().insertOrUpdateBusinessUser(303, kBusiness,
                                      member(303, "Cara Achieng", "", "cara@noemail.tavu.example", -50, false));

    Screen s;
    // Two levels: the outer one says the dialog has answered, the inner one whether a customer was
    // chosen.
    std::optional<std::optional<BusinessUser>> chosen;
    OfflineCustomerPickerDialog::show(s.root.pageStack()->at(0), kBusiness, [&](const auto& m) { chosen = m; });
    OfflineCustomerPickerDialog* dialog = nullptr;
    QVERIFY(waitUntil([&] { return (dialog = s.root.findChild<OfflineCustomerPickerDialog*>()) && !dialog->isLoading(); }));
    OfflineCustomersModel* model = dialog->model();
    QCOMPARE(model->rowCount(), 3);
    auto wallet = [&](int row) { return model->index(row).data(OfflineCustomersModel::WalletTextRole).toString(); };
    // Wallet balances are rounded to whole units without grouping: 1234.6 reads 1235.
    QCOMPARE(wallet(0), QStringLiteral("1235"));
    // The word takes the place of the balance of 5000.
    QCOMPARE(wallet(1), QStringLiteral("Blocked"));
    QCOMPARE(wallet(2), QStringLiteral("-50"));
    // An address at the placeholder domain is shown as empty, as it is no real address of the
    // customer.
    QCOMPARE(model->index(2).data(OfflineCustomersModel::EmailRole).toString(), QString());
    QCOMPARE(model->index(0).data(OfflineCustomersModel::EmailRole).toString(), QStringLiteral("ann@example.com"));
    s.shoot("offline_customer_picker");

    // Typed key by key, unlike setText below. Only one of the three phone numbers contains these
    // digits.
    QTest::keyClicks(dialog->searchField(), "0772");
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0).data(OfflineCustomersModel::NameRole).toString(), QStringLiteral("Ann Nakato"));
    dialog->searchField()->setText("zzz");
    QVERIFY(!dialog->findChild<QWidget*>("pickerNoResults")->isHidden());
    dialog->searchField()->setText("0772");
    // The row's position is taken after the filter has run, and it is in viewport coordinates, so
    // the click goes to the viewport and not to the list.
    const QRect row = dialog->list()->visualRect(model->index(0));
    QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(waitUntil([&] { return chosen.has_value(); }));
    QVERIFY(chosen->has_value());
    // The membership id, not the user id 1301.
    QCOMPARE((*chosen)->id, std::optional<int64_t>(301));

    // Closed without a choice: none.
    chosen.reset();
    OfflineCustomerPickerDialog::show(s.root.pageStack()->at(0), kBusiness, [&](const auto& m) { chosen = m; });
    // The new dialog, not the closed one still waiting for its deletion.
    QVERIFY(waitUntil([&] {
        // Cleared on each try, so the pointer to the first dialog cannot satisfy the wait.
        dialog = nullptr;
        for (auto d : s.root.findChildren<OfflineCustomerPickerDialog*>())
            if (d->isVisible()) dialog = d;
        return dialog != nullptr;
    }));
    tap(dialog->findChild<QWidget*>("pickerClose"));
    QVERIFY(waitUntil([&] { return chosen.has_value(); }));
    // The callback did run, and it brought no customer.
    QVERIFY(!chosen->has_value());
}

void TestOfflineScreens::indicatorAndNoInternetPage() {
    Fixture f;
    QVERIFY(f.ok);
    // A failed order is seeded so that the banner's count can be shown to leave it out.
    const int64_t failed = queue(f.db(), {{"grand_total", 10}});
    f.db().updatePendingOrderStatus(failed, "failed", QStringLiteral("refused"));
    Screen s;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* indicator = new OfflineIndicator(page);
    column->addWidget(indicator);
    column->addWidget(new NoInternetPage(QStringLiteral("Golf Dashboard (Cloud features not available in LAN mode)"), page));
    s.open(page);
    QVERIFY(!indicator->isOfflineShown());
    // Hidden, the banner takes no room in the layout.
    QCOMPARE(indicator->height(), 0);

    QVERIFY(testsupport::FakeConnectivity::instance().set(false, false));
    // No waiting: the banner follows the connection change before set() returns.
    QVERIFY(indicator->isOfflineShown());
    QCOMPARE(indicator->pendingCount(), std::optional<int>(0));  // failed orders do not count
    // With nothing pending the banner shows without its chip.
    QVERIFY(indicator->findChild<QLabel*>("offlineIndicatorChip")->isHidden());
    // Saved through the service and not straight into the table as queue() does; the banner's
    // count must rise from 0 to 1 without being reloaded.
    QVERIFY(OfflineService::instance().savePendingOrder(kBusiness, {{"grand_total", 5}}, "N-2", nullptr, nullptr, nullptr, false));
    QCOMPARE(indicator->pendingCount(), std::optional<int>(1));
    QCOMPARE(indicator->findChild<QLabel*>("offlineIndicatorChip")->text(), QStringLiteral("1 pending"));
    // The feature name is put into the sentence as given, brackets included.
    QCOMPARE(page->findChild<QLabel*>("noInternetLine")->text(),
             QStringLiteral("Please connect to the internet to see Golf Dashboard (Cloud features not available in LAN mode)."));
    s.shoot("offline_indicator");

    // A reachable serving till is enough: the banner goes.
    QVERIFY(testsupport::FakeConnectivity::instance().set(false, true));
    QVERIFY(!indicator->isOfflineShown());
}

TAVU_TEST_MAIN(TestOfflineScreens)
}  // namespace test_offline_screens

#include "test_offline_screens.moc"
