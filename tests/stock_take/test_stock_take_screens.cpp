// The stock-take screens as a manager and a counter meet them, against a
// fake back end that keeps the stock takes' states.
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "dashboard/ui/manager_view.h"
#include "dashboard/ui/shared/sign_out_confirmation_dialog.h"
#include "widgets/single_image.h"
#include "offline/database/database_helper.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "stock_take/stock_take_service.h"
#include "stock_take/relative_time.h"
#include "stock_take/ui/create_stock_take_dialog.h"
#include "stock_take/ui/stock_take_counting_screen.h"
#include "stock_take/ui/stock_take_detail_view.h"
#include "stock_take/ui/stock_take_pages.h"
#include "stock_take/ui/stock_takes_dashboard_widget.h"
#include "stock_take/ui/single_stock_take.h"
#include "stock_take/ui/stock_takes_list_view.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

namespace test_stock_take_screens {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::ToastRecorder;
using testsupport::waitUntil;

namespace {

// The id 7 ties the tests together: the fake's stock takes carry it as business_id, and the create
// request is expected to send it. The result is null when fromJson gives nothing, and Screen
// passes it on without looking.
std::shared_ptr<const Business> shop() {
    auto b = Business::fromJson(Json{{"id", 7}, {"name", "Mama Nakato Stores"}, {"is_product", true},
                                     {"has_ongoing_stock_takes", false},
                                     {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}},
                                     {"modules", Json::array()}});
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// The back end's stock takes and their moves.
struct Fake {
    explicit Fake(testsupport::FakeBackend& b) : backend(b) {
        // A created stock take is kept in records as a draft, so later list, details and move
        // requests find it under the id handed out here.
        b.on("POST", "stock_takes/create", [this](const RecordedRequest& r) {
            Json st{{"id", next++}, {"business_id", 7}, {"name", r.json["name"]}, {"status", "draft"},
                    {"created_at", "2026-01-05T10:00:00Z"}};
            records.push_back(st);
            return CannedResponse::json(st, 201);
        });
        // Filters by status when the request names one and otherwise returns all records. Page and
        // per_page are ignored, so a caller that asks for five may get six and has to cut the list
        // itself; cardSections relies on that.
        b.on("POST", "stock_takes/list", [this](const RecordedRequest& r) {
            Json data = Json::array();
            for (const Json& st : records)
                if (!r.json.contains("status") || st["status"] == r.json["status"]) data.push_back(st);
            return CannedResponse::json({{"data", data}});
        });
        // The statistics are the same fixed pair for any known id. An id that is not in records
        // gets a 404, which also holds for stock takes that a test's own create handler made up.
        b.on("POST", "stock_takes/details", [this](const RecordedRequest& r) {
            for (const Json& st : records)
                if (st["id"] == r.json["stock_take_id"])
                    return CannedResponse::json({{"stock_take", st}, {"statistics", {{"total_products_tracked", 2}}}});
            return CannedResponse::json({{"message", "Not found"}}, 404);
        });
        // These moves do not look at the current status: completing a draft would succeed here.
        // The order of the workflow is therefore shown by the buttons the screens offer, not by
        // refusals from this fake.
        move("stock_takes/start", "in_progress");
        move("stock_takes/complete", "pending_approval");
        move("stock_takes/cancel", "cancelled");
        // The applied_count of 1 is the number that detailsFollowTheWorkflow later expects in the
        // toast "Applied 1 adjustments to inventory".
        move("stock_take_adjustments/apply", "approved", {{"success", true}, {"applied_count", 1}, {"message", "Applied"}});
        // Two products that differ on purpose-relevant points: the first has a price and a photo,
        // the second neither. Both names begin with "Bar soap", so one search finds both, and the
        // snapshot quantity 12 of the first is the base for the variances in countingScreen.
        b.on("POST", "stock_take_items/get_products_for_sync", CannedResponse::json(
            {{"products", {{{"business_price_id", 4}, {"snapshot_quantity", 12}, {"snapshot_price", 500},
                            {"product_name", "Bar soap 250 g"}, {"barcode", "6009800000066"},
                            {"photos", {"http://127.0.0.1:9/soap.png"}}},
                           {{"business_price_id", 5}, {"snapshot_quantity", 3}, {"product_name", "Bar soap 100 g"},
                            {"barcode", "6009800000073"}}}}}));
        // Echoes each sync_id back as synced, so any upload is accepted in full. Tests of a
        // failing upload replace this handler.
        b.on("POST", "stock_take_items/sync", [](const RecordedRequest& r) {
            Json items = Json::array();
            for (const auto& i : r.json["items"]) items.push_back({{"sync_id", i["sync_id"]}, {"status", "synced"}});
            return CannedResponse::json({{"synced_count", items.size()}, {"items", items}});
        });
    }
    // Registers a path that sets the status of the stock take named in the request. The path and
    // status are kept as plain pointers, which is fine for the string literals passed in. An
    // unknown id changes nothing and still gets the normal answer.
    void move(const char* path, const char* to, Json answer = {{"message", "Done"}}) {
        backend.on("POST", path, [this, to, answer](const RecordedRequest& r) {
            // The record changes as soon as the request is handled; the delay concerns the answer
            // alone. The delay is read here, per request, so a test may set it after the Fake was
            // built.
            for (Json& st : records)
                if (st["id"] == r.json["stock_take_id"]) st["status"] = to;
            CannedResponse c = CannedResponse::json(answer);
            c.delayMs = delay;
            return c;
        });
    }
    testsupport::FakeBackend& backend;
    std::vector<Json> records;
    // Shared by the create handler and Screen::stockTake, so ids from the two never collide. The
    // first one is 100.
    int next = 100;
    // Milliseconds by which answers to the moves are held back; the other handlers do not use it.
    int delay = 0;
};

// One signed-in app per test. The order of the members matters: fake needs world.backend when it
// is built, and since members are destroyed in reverse, the widgets under root go before the fake
// and the back end they talk to.
struct Screen {
    AuthWorld world;
    Fake fake{world.backend};
    MyApp root;
    ToastRecorder toasts;
    // Without arguments the member is a manager with no listed permissions, which is enough for
    // the workflow tests. The business and the member are set before the window is shown, so they
    // are there before a test pushes its first page.
    explicit Screen(const QString& role = "manager", const QStringList& perms = {}) {
        registerStockTakePages();
        testsupport::FakeConnectivity::instance().set(true, false);
        root.holder<EntityManagement>()->editBusinessModel(shop(), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role, perms), false);
        root.resize(900, 1200);
        root.show();
        // A static setting, so it applies to counting screens made later too. One millisecond
        // keeps the tests from waiting for the field to take the focus.
        StockTakeCountingScreen::setFocusDelay(std::chrono::milliseconds(1));
    }
    QWidget* top() const { return root.pageStack()->top(); }
    // Puts a page on the stack and returns it once it is visible, so the caller can go straight on
    // to waiting for its data. The callers hand over a page made with new and do not delete it.
    // The result of the wait is not passed on.
    template <typename T>
    T* push(T* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    // Plants a record directly, without a create request, so it does not show up among the
    // recorded requests. Call it before pushing the page that should load it. The returned value
    // is a copy: after a move the fake's record has the new status and this copy still the old
    // one.
    Json stockTake(const char* status) {
        Json st{{"id", fake.next++}, {"business_id", 7}, {"name", "Monthly count"}, {"status", status},
                {"created_at", "2026-01-05T10:00:00Z"}};
        fake.records.push_back(st);
        return st;
    }
};

// Searches all levels below the widget and gives null when there is no such button, so wait for or
// check a button that may not have been built yet before using it.
QPushButton* button(QWidget* in, const QString& name) { return in->findChild<QPushButton*>(name); }

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the rows
// of the test with the same name. Because Q_OBJECT stands in a .cpp file, the .moc include at the
// end is needed for the class to link.
class TestStockTakeScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Answers are kept statically
    // in DialogService, so one that a test set and never used, as
    // aDoublePressOnStartSendsOneRequest may do, would otherwise answer a question in the next
    // test.
    void init() { DialogService::clearAnswers(); }
    void relativeTimes_data();
    void relativeTimes();
    void cardSections_data();
    void cardSections();
    void cardErrorOffersRetry();
    void listKeepsTheLoadMoreRowForAFullPage();
    void aFailedTabOffersRetry();
    void aBrokenRowKeepsItsPlace();
    void aSlowCreateCannotBeDismissed();
    void detailsFollowTheWorkflow();
    void detailTabsAreKept();
    void rightsOfTheActingPerson_data();
    void rightsOfTheActingPerson();
    void aDoublePressOnStartSendsOneRequest();
    void countingScreen();
    void sessionInfoOpensASheet();
    void fromTheDashboardToASavedCount();
    void waitingCountsAppearInTheSignOutWarning();
};

// Each row gives an age in seconds and the words for it, with at least one row per unit. The row
// of 1000 days shows that years are rounded and not cut off: 1000 / 365 is about 2.7 and reads "3
// years ago".
void TestStockTakeScreens::relativeTimes_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // A negative age puts the stamp ten minutes after now, as happens when two clocks disagree. It
    // must read like a fresh one and not as a negative time.
    QTest::newRow("future") << -600 << "a moment ago";
    QTest::newRow("30 s") << 30 << "a moment ago";
    QTest::newRow("60 s") << 60 << "a minute ago";
    QTest::newRow("5 min") << 300 << "5 minutes ago";
    QTest::newRow("1 h") << 3600 << "about an hour ago";
    QTest::newRow("3 h") << 3 * 3600 << "3 hours ago";
    QTest::newRow("30 h") << 30 * 3600 << "a day ago";
    QTest::newRow("10 d") << 10 * 86400 << "10 days ago";
    QTest::newRow("45 d") << 45 * 86400 << "about a month ago";
    QTest::newRow("120 d") << 120 * 86400 << "4 months ago";
    QTest::newRow("400 d") << 400 * 86400 << "about a year ago";
    QTest::newRow("1000 d") << 1000 * 86400 << "3 years ago";
}

void TestStockTakeScreens::relativeTimes() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    // Read once and passed in as the reference, so time spent between making the stamp and
    // comparing it cannot push a row over a boundary.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QCOMPARE(relativeTimeAgo(now.addSecs(-seconds), now), text);
    // A stamp in another zone keeps its instant.
    QCOMPARE(relativeTimeAgo(now.addSecs(-seconds).toOffsetFromUtc(3 * 3600), now), text);
}

// Six in progress is one more than the five a section shows, so that row tests the cut. The second
// row has one section without the other, and the last has neither.
void TestStockTakeScreens::cardSections_data() {
    QTest::addColumn<int>("inProgress");
    QTest::addColumn<int>("pending");
    QTest::addColumn<QString>("look");
    QTest::newRow("six in progress") << 6 << 0 << "full";
    QTest::newRow("only pending") << 0 << 2 << "full";
    QTest::newRow("none") << 0 << 0 << "empty";
}

void TestStockTakeScreens::cardSections() {
    QFETCH(int, inProgress);
    QFETCH(int, pending);
    QFETCH(QString, look);
    Screen s;
    for (int i = 0; i < inProgress; ++i) s.stockTake("in_progress");
    for (int i = 0; i < pending; ++i) s.stockTake("pending_approval");
    auto card = s.push(new StockTakesDashboardWidget);
    QVERIFY(waitUntil([&] { return !card->isLoading(); }));
    QCOMPARE(card->look(), look);
    // The fake returns all six records despite per_page, so for the first row this shows that the
    // card itself keeps no more than five: min(6, 5) = 5.
    QCOMPARE(card->inProgress().size(), std::min(inProgress, 5));
    const auto sent = s.world.backend.requestsTo("stock_takes/list");
    // One request for each section and none repeated.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].json["per_page"], Json(5));
    // A section without stock takes is left out altogether, so the widget must be absent and not
    // just hidden.
    QCOMPARE(card->findChild<QWidget*>("inProgressSection") != nullptr, inProgress > 0);
    QCOMPARE(card->findChild<QWidget*>("pendingApprovalSection") != nullptr, pending > 0);
    if (inProgress) {
        // With six in progress the badge reads 5: it counts the rows that are kept, not the
        // records on the server.
        auto badge = card->findChild<QWidget*>("inProgressSection")->findChild<QLabel*>("sectionBadge");
        QCOMPARE(badge->text(), QString("5"));
    }
    // "View All" is there in every look but loading and error.
    QVERIFY(waitUntil([&] { return button(card, "viewAllButton") != nullptr; }));
    // The pending count is part of the file name because two rows share the look "full"; they
    // become full0 and full2 and do not overwrite each other.
    QVERIFY(card->grab().save(testsupport::screenshotPath(QStringLiteral("stock_take_card_") + look + QString::number(pending))));
    button(card, "viewAllButton")->click();
    QVERIFY(waitUntil([&] { return qobject_cast<StockTakesListView*>(s.top()) != nullptr; }));
}

void TestStockTakeScreens::cardErrorOffersRetry() {
    Screen s;
    // Has to be registered before the card is pushed, since the card loads its lists without being
    // asked.
    s.world.backend.on("POST", "stock_takes/list", CannedResponse::json({{"message", "Server Error"}}, 500));
    auto card = s.push(new StockTakesDashboardWidget);
    QVERIFY(waitUntil([&] { return !card->isLoading(); }));
    QCOMPARE(card->look(), QString("error"));
    QVERIFY(button(card, "retryButton"));
    QVERIFY(card->grab().save(testsupport::screenshotPath("stock_take_card_error")));
}

void TestStockTakeScreens::listKeepsTheLoadMoreRowForAFullPage() {
    Screen s;
    int calls = 0;
    // Serves two pages: twenty stock takes on page 1 and three on any other. Ids run on across
    // pages, so the second page starts at 0 + 1 + (2 - 1) * 20 = 21 and no id appears twice.
    s.world.backend.on("POST", "stock_takes/list", [&](const RecordedRequest& r) {
        ++calls;
        Json data = Json::array();
        const int n = r.json["page"] == Json(1) ? 20 : 3;
        // Taken in turn with i % 5, so the first page holds four of each status and the screenshot
        // shows them all.
        const char* statuses[] = {"draft", "in_progress", "pending_approval", "approved", "cancelled"};
        for (int i = 0; i < n; ++i)
            data.push_back({{"id", i + 1 + (r.json["page"].get<int>() - 1) * 20}, {"name", "Count " + std::to_string(i + 1)},
                            {"status", statuses[i % 5]}, {"total_products", 40}, {"counted_products", 12},
                            {"participant_count", 2}, {"created_at", "2026-01-05T10:00:00Z"}});
        return CannedResponse::json({{"data", data}});
    });
    auto list = s.push(new StockTakesListView);
    // Both conditions are needed: a tab that has not begun to load is not loading either, but it
    // has no items yet.
    QVERIFY(waitUntil([&] { return !list->tab("all").loading && !list->tab("all").items.isEmpty(); }));
    QCOMPARE(list->tab("all").items.size(), 20);
    // A full page of twenty is the sign that more may follow. The answer itself says nothing about
    // further pages.
    QVERIFY(list->tab("all").hasMore);
    QVERIFY(list->body("all")->findChild<QWidget*>("loadMoreRow"));
    QVERIFY(list->grab().save(testsupport::screenshotPath("stock_take_list")));
    // Scrolled to the end, the next page comes and the row goes.
    for (auto* area : list->body("all")->findChildren<QScrollArea*>()) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // Twenty from the first page plus three from the second: the new rows are added to the old
    // ones and do not replace them. A page of three is short, so hasMore turns false.
    QVERIFY(waitUntil([&] { return list->tab("all").items.size() == 23; }));
    QVERIFY(!list->tab("all").hasMore);
    // Gives the event loop time to take the row away; the items are updated before the widgets are
    // certain to have followed.
    QTest::qWait(20);
    QVERIFY(!list->body("all")->findChild<QWidget*>("loadMoreRow"));
}

void TestStockTakeScreens::aFailedTabOffersRetry() {
    Screen s;
    s.world.backend.on("POST", "stock_takes/list", CannedResponse::json({{"message", "Server Error"}}, 500));
    auto list = s.push(new StockTakesListView);
    // The error is kept per tab, so the tab can show it with a retry button in its own body,
    // besides the toast with the server's message.
    QVERIFY(waitUntil([&] { return list->tab("all").error.has_value(); }));
    QVERIFY(s.toasts.has(ToastKind::Error, "Server Error"));
    auto retry = list->body("all")->findChild<QPushButton*>("retryButton");
    QVERIFY(retry);
    // A failed load must not look like an empty list, or the user would believe there are no stock
    // takes.
    QVERIFY(!list->body("all")->findChild<QWidget*>("emptyState"));
    // The good answer must be in place before the click, as the retry sends its request with
    // whatever handler is then registered. An empty list is a success, so the error gives way to
    // the empty state.
    s.world.backend.on("POST", "stock_takes/list", CannedResponse::json({{"data", Json::array()}}));
    retry->click();
    QVERIFY(waitUntil([&] { return list->body("all")->findChild<QWidget*>("emptyState") != nullptr; }));
}

// One stock take that does not read stays in its place and says so; the
// others show as before, in the list and on the dashboard card.
void TestStockTakeScreens::aBrokenRowKeepsItsPlace() {
    Screen s;
    s.world.backend.on("POST", "stock_takes/list", [](const RecordedRequest&) {
        Json data = Json::array();
        for (int i = 1; i <= 3; ++i)
            data.push_back({{"id", i}, {"business_id", 7}, {"name", "Count " + std::to_string(i)}, {"status", "in_progress"},
                            {"created_at", "2026-01-05T10:00:00Z"}});
        // The name of the second stock take becomes an array where text is expected, so this one
        // record cannot be read while the first and third stay as they were.
        data[1]["name"] = Json::array({"Count", 2});
        return CannedResponse::json({{"data", data}});
    });
    auto list = s.push(new StockTakesListView);
    QVERIFY(waitUntil([&] { return !list->tab("all").loading && !list->tab("all").items.isEmpty(); }));
    // The unreadable record still counts as an item: three in all, shown as one placeholder and
    // two normal rows. The tab as a whole reports no error.
    QCOMPARE(list->tab("all").items.size(), 3);
    QVERIFY(!list->tab("all").error);
    QCOMPARE(list->body("all")->findChildren<QWidget*>("unreadableStockTake").size(), 1);
    QCOMPARE(list->body("all")->findChildren<SingleStockTake*>().size(), 2);
    QVERIFY(list->grab().save(testsupport::screenshotPath("stock_take_list_broken_row")));
    NavigationService::pop(list);

    auto card = s.push(new StockTakesDashboardWidget);
    QVERIFY(waitUntil([&] { return !card->isLoading(); }));
    QCOMPARE(card->look(), QString("full"));
    // The same answer for both sections: one unreadable row in each.
    QCOMPARE(card->findChildren<QWidget*>("unreadableRow").size(), 2);
    // The unreadable row is counted in the section too, so its size matches what the server sent.
    QCOMPARE(card->inProgress().size(), 3);
}

void TestStockTakeScreens::aSlowCreateCannotBeDismissed() {
    Screen s;
    auto list = s.push(new StockTakesListView);
    QVERIFY(waitUntil([&] { return !list->tab("all").loading; }));
    // The 300 ms hold the dialog in its submitting state long enough to try closing it. This
    // handler replaces the fake's and adds nothing to records, so the test goes no further than
    // the opening of the details page.
    s.world.backend.on("POST", "stock_takes/create", [](const RecordedRequest&) {
        CannedResponse c = CannedResponse::json({{"id", 55}, {"name", "Shelf count"}, {"status", "draft"}}, 201);
        c.delayMs = 300;
        return c;
    });
    list->createStockTake();
    CreateStockTakeDialog* dialog = nullptr;
    QVERIFY(waitUntil([&] { return (dialog = s.root.findChild<CreateStockTakeDialog*>()) != nullptr; }));
    // First press with an empty name: the error appears and nothing is sent. The last check of the
    // test confirms that, since the first recorded create request already carries the name.
    button(dialog, "createButton")->click();
    QVERIFY(dialog->findChild<QLabel*>("nameError")->isVisibleTo(dialog));  // blanks are no name
    dialog->nameField()->setText("  Shelf count ");
    button(dialog, "createButton")->click();
    QVERIFY(dialog->isSubmitting());
    // The overlay around the dialog is what handles clicks outside and Escape, so the lock during
    // submission is checked there.
    auto overlay = qobject_cast<ModalOverlay*>(dialog->parentWidget());
    QVERIFY(overlay);
    QVERIFY(!overlay->isDismissible());
    // The point (2, 2) lies in the overlay's corner, away from the dialog. Neither this click nor
    // Escape may close the dialog, and the details page must still open when the answer arrives.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::keyClick(overlay, Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return qobject_cast<StockTakeDetailView*>(s.top()) != nullptr; }));
    QVERIFY(s.toasts.has(ToastKind::Success, "Stock take created successfully"));
    QVERIFY(!s.toasts.has(ToastKind::Error, "Error creating stock take"));
    // Compares the whole body, so an extra field would fail as well. The keys come out in
    // alphabetical order, and the spaces typed around the name are gone.
    QCOMPARE(s.world.backend.requestsTo("stock_takes/create").first().json.dump(), std::string(R"({"business_id":7,"name":"Shelf count"})"));
}

// A tab is made once: coming back to it shows the same page with what it
// loaded, and asks for nothing again.
void TestStockTakeScreens::detailTabsAreKept() {
    Screen s;
    auto st = StockTake::fromJson(s.stockTake("in_progress"));
    auto view = s.push(new StockTakeDetailView(*st));
    QVERIFY(waitUntil([&] { return !view->isLoading() && !view->isBusy(); }));
    auto tabs = view->findChild<QTabBar*>("detailTabs");
    QVERIFY(tabs);
    // Index 0 is the tab the view opens with and is not tested; the empty entries keep the other
    // positions equal to the tab numbers.
    const QStringList lists = {"", "stock_take_items/list", "stock_take_adjustments/list", "stock_take_participants/list"};
    const QStringList names = {"", "stockTakeItemsTab", "stockTakeAdjustmentsTab", "stockTakeParticipantsTab"};
    // The adjustments tab reads its counts beside its page: both once.
    const QList<int> reads = {0, 1, 2, 1};
    for (int tab : {1, 2, 3}) {
        tabs->setCurrentIndex(tab);
        QWidget* page = nullptr;
        QVERIFY(waitUntil([&] { return (page = view->findChild<QWidget*>(names[tab])) && page->isVisible(); }));
        // A QPointer turns null when its widget is deleted. If the tab were rebuilt on return, the
        // check below would fail cleanly where a plain pointer would dangle.
        const QPointer<QWidget> first(page);
        QVERIFY(waitUntil([&] { return s.world.backend.requestsTo(lists[tab]).size() == reads[tab]; }));
        tabs->setCurrentIndex(0);
        QVERIFY(!first->isVisible());
        tabs->setCurrentIndex(tab);
        QVERIFY(first && first->isVisible());
        // Rules out a second page made beside the first one, which the visible check alone would
        // not notice.
        QCOMPARE(view->findChildren<QWidget*>(names[tab]).size(), 1);
        // Lets a request caused by coming back to the tab go out before the requests are counted
        // again.
        QCoreApplication::processEvents();
        QCOMPARE(s.world.backend.requestsTo(lists[tab]).size(), reads[tab]);
    }
}

// Takes one stock take from draft to approved in a single view and checks at every stage which
// buttons are offered and in what order. The steps depend on each other, as each starts from the
// status the last one left.
void TestStockTakeScreens::detailsFollowTheWorkflow() {
    Screen s;
    auto st = StockTake::fromJson(s.stockTake("draft"));
    auto view = s.push(new StockTakeDetailView(*st));
    // Waits for loading and for a running action alike. It is called again after each change of
    // status, because the status can be new while the view is still busy and its buttons are not
    // yet final.
    auto settle = [&] { return waitUntil([&] { return !view->isLoading() && !view->isBusy(); }); };
    QVERIFY(settle());
    QCOMPARE(view->actionButtons(), QStringList({"Start Stock Take", "Cancel"}));
    QCOMPARE(view->bannerTitle(), QString("Ready to Start"));
    QVERIFY(view->grab().save(testsupport::screenshotPath("stock_take_details_draft")));
    // The answer to the confirmation must be set before the action that asks for it. It serves one
    // question, so it is set again for each step.
    DialogService::setNextAnswer(true);
    view->startStockTake();
    QVERIFY(waitUntil([&] { return view->stockTake().isInProgress(); }));
    QVERIFY(settle());
    QCOMPARE(view->actionButtons(), QStringList({"Count Items", "Complete Counting", "Cancel"}));
    QCOMPARE(view->floatingButtons(), QStringList({"Add Participant", "Start Counting"}));
    QVERIFY(view->grab().save(testsupport::screenshotPath("stock_take_details_in_progress")));
    DialogService::setNextAnswer(true);
    view->completeStockTake();
    QVERIFY(waitUntil([&] { return view->stockTake().isPendingApproval(); }));
    QVERIFY(settle());
    QCOMPARE(view->actionButtons(), QStringList({"Finalize Stock Take", "View Report", "Cancel"}));
    QVERIFY(view->floatingButtons().isEmpty());
    QVERIFY(view->grab().save(testsupport::screenshotPath("stock_take_details_pending_approval")));
    DialogService::setNextAnswer(true);
    view->applyAdjustments();
    QVERIFY(waitUntil([&] { return view->stockTake().isApproved(); }));
    QVERIFY(settle());
    QVERIFY(s.toasts.has(ToastKind::Success, "Applied 1 adjustments to inventory"));
    QCOMPARE(view->actionButtons(), QStringList({"View Report"}));
    QCOMPARE(view->bannerTitle(), QString("Stock Take Complete"));
    QVERIFY(view->grab().save(testsupport::screenshotPath("stock_take_details_approved")));
    // A cancelled one offers nothing.
    auto cancelled = StockTake::fromJson(s.stockTake("cancelled"));
    // Pushed on top of the first view, which stays on the stack. Cancelled is an end state, so
    // there are neither actions nor a banner.
    auto other = s.push(new StockTakeDetailView(*cancelled));
    QVERIFY(waitUntil([&] { return !other->isLoading(); }));
    QVERIFY(other->actionButtons().isEmpty());
    QVERIFY(other->bannerTitle().isEmpty());
    QVERIFY(other->grab().save(testsupport::screenshotPath("stock_take_details_cancelled")));
}

// Both rows must be refused in the same way. The second proves that the rights come from the
// person acting and not from the account the terminal is signed in with.
void TestStockTakeScreens::rightsOfTheActingPerson_data() {
    QTest::addColumn<QString>("memberRole");
    QTest::addColumn<bool>("cashierOperator");
    QTest::newRow("cashier member") << "cashier" << false;
    // A shared desk: the terminal's account is a manager, a cashier acts.
    QTest::newRow("cashier operator on a manager's desk") << "manager" << true;
}

void TestStockTakeScreens::rightsOfTheActingPerson() {
    QFETCH(QString, memberRole);
    QFETCH(bool, cashierOperator);
    Screen s(memberRole, memberRole == "manager" ? QStringList{} : QStringList{"can_make_sale"});
    auto* session = s.root.holder<PosSessionProvider>();
    if (cashierOperator) {
        // The operator gets the same single permission as the cashier member in the other row, so
        // the two rows differ only in where the cashier's rights come from.
        PosOperator op;
        op.operatorName = "Till";
        op.serverId = 44;
        op.roleSlug = "cashier";
        op.permissions = {"can_make_sale"};
        session->loginWithOperator(op);
    }
    // A failed QVERIFY returns from the function at once, and this still logs the operator out.
    // Declared after the screen, the guard runs before the screen and its session provider are
    // destroyed.
    const auto guard = qScopeGuard([session] { session->logout(); });
    auto st = StockTake::fromJson(s.stockTake("pending_approval"));
    auto view = s.push(new StockTakeDetailView(*st));
    QVERIFY(waitUntil([&] { return !view->isLoading(); }));
    // Empties the record of questions, so the check below speaks of the three refused actions
    // alone.
    DialogService::clearAsked();
    view->applyAdjustments();
    // Checked without waiting: the refusal comes within the call itself, before any question is
    // asked or request sent.
    QVERIFY(s.toasts.has(ToastKind::Error, "You don't have permission to apply adjustments"));
    view->cancelStockTake();
    QVERIFY(s.toasts.has(ToastKind::Error, "You don't have permission to cancel stock takes"));
    view->addParticipant();
    QVERIFY(s.toasts.has(ToastKind::Error, "You don't have permission to manage participants"));
    QVERIFY(DialogService::asked().isEmpty());
    QCOMPARE(s.top(), static_cast<QWidget*>(view));
    // Gives a request that was sent by mistake time to reach the back end before the check that
    // none did.
    QTest::qWait(50);
    for (const char* route : {"stock_take_adjustments/apply", "stock_takes/cancel", "stock_take_participants/add"})
        QVERIFY2(s.world.backend.requestsTo(route).isEmpty(), route);
    QCOMPARE(view->stockTake().status, st->status);
    // Once the operator has gone, the manager's own rights count again.
    if (cashierOperator) {
        session->logout();
        // The answer is no, so nothing is cancelled. That the question is asked at all is enough
        // to show that the manager's rights are back.
        DialogService::setNextAnswer(false);
        view->cancelStockTake();
        QVERIFY(!DialogService::asked().isEmpty());
        QCOMPARE(DialogService::asked().last().title, QString("Cancel Stock Take"));
    }
}

void TestStockTakeScreens::aDoublePressOnStartSendsOneRequest() {
    Screen s;
    // Keeps the first start request unanswered for 300 ms, so the second press falls while it is
    // still running.
    s.fake.delay = 300;
    auto st = StockTake::fromJson(s.stockTake("draft"));
    auto view = s.push(new StockTakeDetailView(*st));
    QVERIFY(waitUntil([&] { return !view->isLoading(); }));
    DialogService::setNextAnswer(true);
    view->startStockTake();
    QVERIFY(waitUntil([&] { return view->isBusy(); }));
    auto start = button(view, "action_start");
    QVERIFY(start && !start->isEnabled());
    // Calls the action directly, past the disabled button, with a yes at hand. If the view did not
    // turn away the second call by itself, it would be confirmed and a second request would be
    // counted.
    DialogService::setNextAnswer(true);
    view->startStockTake();
    QVERIFY(waitUntil([&] { return view->stockTake().isInProgress(); }));
    QCOMPARE(s.world.backend.requestsTo("stock_takes/start").size(), 1);
}

void TestStockTakeScreens::sessionInfoOpensASheet() {
    Screen s;
    auto st = StockTake::fromJson(s.stockTake("in_progress"));
    auto screen = s.push(new StockTakeCountingScreen(*st));
    QVERIFY(waitUntil([&] { return !screen->isLoading(); }));
    screen->showSessionInfo();
    QWidget* sheet = nullptr;
    // The sheet is looked up again on each try, as it may not exist at first and may exist before
    // it is visible.
    QVERIFY(waitUntil([&] { sheet = s.root.findChild<QWidget*>("sessionSheet"); return sheet && sheet->isVisible(); }));
    QStringList values;
    for (auto* v : sheet->findChildren<QLabel*>("sessionValue")) values << v->text();
    // The labels are compared in the order they were added to the sheet. The last value, 2, is the
    // number of products the fake handed out for counting.
    QCOMPARE(values, QStringList({"Monthly count", "in_progress", "0", "0", "2"}));
    QTest::qWait(400);  // the sheet rises into place
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("stock_take_session_sheet")));
    // Closing may hide the sheet or delete it, and the wait accepts either; a plain pointer could
    // not be asked after a deletion.
    QPointer<QWidget> open(sheet);
    QTest::mouseClick(sheet->findChild<QPushButton*>("sessionClose"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !open || !open->isVisible(); }));
    // The sheet lies over the page and is not a page itself, so the counting screen is on top of
    // the stack throughout.
    QCOMPARE(s.top(), static_cast<QWidget*>(screen));
}

void TestStockTakeScreens::countingScreen() {
    Screen s;
    auto st = StockTake::fromJson(s.stockTake("in_progress"));
    auto screen = s.push(new StockTakeCountingScreen(*st));
    QVERIFY(waitUntil([&] { return !screen->isLoading(); }));
    QCOMPARE(screen->session()->productsDownloaded(), 2);
    // One letter does not start a search, two do. "Ba" matches both products, since both names
    // begin with "Bar soap".
    screen->searchField()->setText("B");
    QCOMPARE(screen->resultsList()->findChildren<QWidget*>("searchResult").size(), 0);
    screen->searchField()->setText("Ba");
    QCOMPARE(screen->resultsList()->findChildren<QWidget*>("searchResult").size(), 2);
    // The one with a photo shows it through the image widget, the other the grey box.
    QCOMPARE(screen->resultsList()->findChildren<SingleImage*>("productPhoto").size(), 1);
    QCOMPARE(screen->resultsList()->findChildren<QLabel*>("productPhoto").size(), 1);
    QTest::qWait(50);  // the new result rows show on the next pass of the event loop
    QVERIFY(screen->grab().save(testsupport::screenshotPath("stock_take_counting_search")));
    // The barcode of the first product selects it directly, and the quantity field starts with its
    // snapshot quantity of 12.
    screen->handleBarcodeScanned("6009800000066");
    QVERIFY(waitUntil([&] { return screen->selected().has_value(); }));
    QCOMPARE(screen->quantityField()->text(), QString("12"));
    QTest::qWait(20);  // the cleared result rows go on the next pass of the event loop
    QCOMPARE(screen->findChildren<SingleImage*>("productPhoto").size(), 1);
    // The variance is the count minus the snapshot: 10 - 12 = -2 is shown in red, and 15 - 12
    // below gives +3 in green with its sign written out.
    screen->quantityField()->setText("10");
    QVERIFY(screen->varianceLabel()->isVisibleTo(screen));
    QCOMPARE(screen->varianceLabel()->text(), QString("Variance: -2"));
    QVERIFY(screen->varianceLabel()->styleSheet().contains("#f44336"));
    screen->quantityField()->setText("15");
    QCOMPARE(screen->varianceLabel()->text(), QString("Variance: +3"));
    QVERIFY(screen->varianceLabel()->styleSheet().contains("#4caf50"));
    QVERIFY(screen->grab().save(testsupport::screenshotPath("stock_take_counting_quantity")));
    // The program draws "&" as written: the button's text is the one shown.
    QStringList buttons;
    for (auto b : screen->findChildren<QPushButton*>())
        if (b->isVisibleTo(screen)) buttons << b->text();
    QVERIFY2(buttons.contains("Save & Scan"), qPrintable(buttons.join(" | ")));
    QVERIFY2(!buttons.join(" ").contains("&&"), qPrintable(buttons.join(" | ")));
    // A count equal to the snapshot has no variance, so the label is hidden and does not read 0.
    screen->quantityField()->setText("12");
    QVERIFY(!screen->varianceLabel()->isVisibleTo(screen));
    // Input that must be refused with a message. "1e3" is a number to many parsers, yet a count
    // may not be typed that way; "2.5" is a proper number but not a whole one.
    for (const auto& [typed, toast] : {std::pair<QString, QString>{"", "Please enter a quantity"},
                                      {".", "Enter the count as a number, such as 1500 or 1,500."},
                                      {"1e3", "Enter the count as a number, such as 1500 or 1,500."},
                                      {"2.5", "The count must be a whole number."}}) {
        screen->quantityField()->setText(typed);
        screen->saveCount();
        QVERIFY(s.toasts.has(ToastKind::Error, toast));
    }
    // A customer card is no product.
    BackendWebHost::setAddress("https://korvo.example");
    // A text answer stands for what the scanner read: here a link under the host address set just
    // above, which marks it as a customer's card.
    DialogService::setNextAnswer(QStringLiteral("https://korvo.example/my/ann-nakato"));
    screen->scanBarcode();
    QVERIFY(waitUntil([&] { return !s.toasts.seen.isEmpty() && s.toasts.seen.last().first == ToastKind::Warning; }));
    // The warning leaves the product chosen earlier in place, so a wrong scan does not lose the
    // user's work.
    QVERIFY(screen->selected().has_value());
    // A failed "Save & Scan" does not open the scanner.
    DialogService::clearAsked();
    // An empty quantity makes the save fail, and scanning is to follow a successful save only.
    screen->quantityField()->setText("");
    screen->saveAndScan();
    QTest::qWait(30);
    QVERIFY(DialogService::asked().isEmpty());
    // The back end down: the count is kept and waits.
    s.world.backend.on("POST", "stock_take_items/sync", CannedResponse::json({{"message", "Server Error"}}, 500));
    screen->quantityField()->setText("10");
    // Left empty until the callback runs, so a save that never reports back can be told from one
    // that reports failure.
    std::optional<bool> saved;
    screen->saveCount([&](bool ok) { saved = ok; });
    QVERIFY(waitUntil([&] { return saved.has_value(); }));
    // A count that is stored locally is a success for the user even though its upload failed. It
    // stays in the number of pending counts, and the upload button appears so it can be sent
    // later.
    QVERIFY(*saved);
    QVERIFY(s.toasts.has(ToastKind::Success, "Item counted"));
    // The cast is needed because QCOMPARE wants the same type on both sides.
    QCOMPARE(screen->session()->pendingSyncCount(), int64_t(1));
    QVERIFY(screen->uploadButton()->isVisibleTo(screen));
    s.world.backend.stop();
    s.world.backend.on("POST", "stock_take_items/sync", CannedResponse::json({{"message", "Server Error"}}, 503));
    screen->syncPendingItems();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Could not reach the server; 1 counts still waiting"); }));
    // A sync that got nothing through must not also be announced as a success with a count of
    // zero.
    QVERIFY(!s.toasts.has(ToastKind::Success, "Synced 0 items"));
}

// Walks the whole way through the user's own steps and the fake's own handlers: the created stock
// take lands in records, is found by the details page, is started there and then counted. Nothing
// is planted beforehand, so the card begins empty.
void TestStockTakeScreens::fromTheDashboardToASavedCount() {
    Screen s;
    // The manager's view shows these figures beside the card, and Fake has no handlers for them.
    s.world.backend.on("GET", "manager_stats/products_and_categories", CannedResponse::json({{"products", 12}, {"categories", 3}}));
    s.world.backend.on("GET", "manager_stats/customers_and_employees", CannedResponse::json({{"customers", 40}, {"employees", 2}}));
    auto view = new ManagerView(ManagerMode::shop, true);
    NavigationService::push(s.root.pageStack()->at(0), view);
    StockTakesDashboardWidget* card = nullptr;
    QVERIFY(waitUntil([&] { return (card = view->findChild<StockTakesDashboardWidget*>()) && !card->isLoading(); }));
    QCOMPARE(card->look(), QString("empty"));
    button(card, "viewAllButton")->click();
    StockTakesListView* list = nullptr;
    QVERIFY(waitUntil([&] { return (list = qobject_cast<StockTakesListView*>(s.top())) != nullptr; }));
    list->createStockTake();
    CreateStockTakeDialog* dialog = nullptr;
    QVERIFY(waitUntil([&] { return (dialog = s.root.findChild<CreateStockTakeDialog*>()) != nullptr; }));
    dialog->nameField()->setText("Shelf count");
    button(dialog, "createButton")->click();
    StockTakeDetailView* details = nullptr;
    // Waits for loading to end as well as for the page, since the start action belongs to a stock
    // take whose details have been read.
    QVERIFY(waitUntil([&] { return (details = qobject_cast<StockTakeDetailView*>(s.top())) && !details->isLoading(); }));
    DialogService::setNextAnswer(true);
    details->startStockTake();
    QVERIFY(waitUntil([&] { return details->stockTake().isInProgress() && !details->isLoading(); }));
    button(details, "startCountingFab")->click();
    StockTakeCountingScreen* counting = nullptr;
    QVERIFY(waitUntil([&] { return (counting = qobject_cast<StockTakeCountingScreen*>(s.top())) && !counting->isLoading(); }));
    // The word stands inside both names, not at their beginning, so this also shows that the
    // search looks within a name.
    counting->searchField()->setText("soap");
    auto results = counting->resultsList()->findChildren<QWidget*>("searchResult");
    QVERIFY(!results.isEmpty());
    // Clicks the row as a user would, close to its top left corner. The checks below hold for
    // either product, so the order of the results does not matter.
    QTest::mouseClick(results.first(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(counting->selected().has_value());
    counting->quantityField()->setText("11");
    button(counting, "saveCountButton")->click();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Item counted"); }));
    // One saved count leads to exactly one upload, made by the save itself without a press on the
    // upload button.
    QCOMPARE(s.world.backend.requestsTo("stock_take_items/sync").size(), 1);
    QCOMPARE(counting->session()->itemsCountedThisSession(), 1);
}

// Puts a count straight into the local store, with no counting screen involved. The expected
// number 1 relies on the store starting empty here, although countingScreen ends with a count
// still waiting.
void TestStockTakeScreens::waitingCountsAppearInTheSignOutWarning() {
    Screen s;
    StockTakeItemInput in;
    in.syncId = "w-1";
    in.stockTakeId = 5;
    in.countedById = 41;
    in.countedQuantity = 2;
    QVERIFY(DatabaseHelper::instance().insertStockTakeItem(in).ok());
    DialogService::clearAsked();
    // The user declines the warning, so the callback that would go on to sign out must not run.
    DialogService::setNextAnswer(false);
    bool confirmed = false;
    SignOutConfirmationDialog::warnBeforeSignOut(s.root.pageStack()->at(0), [&] { confirmed = true; });
    QVERIFY(waitUntil([&] { return !DialogService::asked().isEmpty(); }));
    QVERIFY(DialogService::asked().last().text.contains("1 stock-take counts have not been uploaded yet"));
    // Leaves time for a callback that comes late, which a check made at once would miss.
    QTest::qWait(20);
    QVERIFY(!confirmed);
    // The dialog reads the number of waiting counts from the same store. It is never shown here,
    // hence isVisibleTo, which tells whether the label would be visible if the dialog were.
    SignOutConfirmationDialog dialog(0, 0);
    QCOMPARE(dialog.waitingStockTakeCounts(), 1);
    QVERIFY(dialog.findChild<QLabel*>("stockTakeCountsWarning")->isVisibleTo(&dialog));
    // Signing out empties the store: Enter keeps the user signed in.
    QCOMPARE(ModalOverlay::defaultButton(&dialog), dialog.findChild<QPushButton*>("signOutCancel"));
}

TAVU_TEST_MAIN(TestStockTakeScreens)
}  // namespace test_stock_take_screens

#include "test_stock_take_screens.moc"
