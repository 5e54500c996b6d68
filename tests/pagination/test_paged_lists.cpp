/*
 * Drives the paged list widgets against a fake back end and checks both what the user sees and
 * which requests went out. Before each test row a new world is built; the test then registers its
 * answer for orders/list, builds a list from the shared options and shows it. Answers come back
 * through the event loop, so the tests wait on the widget's showing value, its cell count or the
 * cubit's state instead of reading them straight after a call. Many handlers derive row ids from
 * the page number, so a row's name tells which request it came from. The last two tests give a
 * second, simpler paged widget a loader callback in place of the back end.
 */
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/api_list_states.h"
#include "pagination/api_paginate_listeners.h"
#include "pagination/ui/paginate_laravel.h"
#include "pagination/ui/paginated_data_widget.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/ui_services.h"
#include "widgets/back_bar.h"
#include "widgets/desktop_refresh_indicator.h"

#include "services_and_utils/support/text_service.h"
#include "support/qtest_kit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace test_paged_lists {

using namespace app;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;
using Json = nlohmann::ordered_json;

namespace {

// Ids run from `from` to `from + count - 1`: rows(20, 5) gives "Order 20" to "Order 24". Handlers
// that pass page * 10 thus give each page its own range of names.
Json rows(int from, int count) {
    Json list = Json::array();
    for (int i = from; i < from + count; ++i) list.push_back({{"id", i}, {"name", "Order " + std::to_string(i)}});
    return list;
}

// One order row as a list screen draws it.
QWidget* orderRow(const PagedItems& items, int index) {
    const Json& item = items.at(index);
    auto row = new QWidget;
    row->setObjectName("orderRow");
    row->setAutoFillBackground(true);
    // The name label must be added before the price label, because shownName() reads the first
    // label it finds in a row.
    auto l = new QHBoxLayout(row);
    l->setContentsMargins(16, 10, 16, 10);
    auto name = new QLabel(QString::fromStdString(item.value("name", "")), row);
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
    l->addWidget(name, 1);
    // The price comes from the id alone, so screenshots repeat exactly: id 8 gives 10 + 8 % 7 =
    // 11, shown as "UGX 11,000".
    l->addWidget(new QLabel(QString("UGX %1,000").arg(10 + item.value("id", 0) % 7), row));
    return row;
}

// Reads the name out of the widget built for a cell. `cell` counts cells and not items, so in a
// list view with separators item n sits at cell 2n. No cell view, no widget for that cell or no
// label in it gives an empty string, which makes the comparison fail instead of crashing the run.
QString shownName(PaginateLaravel& list, int cell) {
    QWidget* w = list.cellView() ? list.cellView()->cellWidget(cell) : nullptr;
    auto labels = w ? w->findChildren<QLabel*>() : QList<QLabel*>();
    return labels.isEmpty() ? QString() : labels.first()->text();
}

}  // namespace

// Qt Test runs a slot ending in _data first and then its partner once per row, with init() and
// cleanup() around every row. No server state or stored sign-in in world_ is therefore carried
// from one row to the next through this object.
class TestPagedLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void answerShapes_data();
    void answerShapes();
    void pageTwoOfTwoEndsTheList();
    void layoutCells_data();
    void layoutCells();
    void failurePanels_data();
    void failurePanels();
    void silentServerTimesOut();
    void failedLoadMoreKeepsTheRows();
    void loadMoreTwiceSendsOneRequest();
    void stalePageAfterFilterChangeIsDropped();
    void refreshListenerReloads();
    void unauthorizedSignsOutOnceKeepingQueuedWork();
    void screenshots();

    void pagedDataView_data();
    void pagedDataView();
    void pagedDataViewRetriesTheFailedPage();

private:
    // With the defaults a list is a GET of five rows a page, which is the page size most expected
    // cell counts below are worked out from.
    PaginateLaravel::Options options(const QString& path, HttpMethod method = HttpMethod::get, int perPage = 5);
    std::unique_ptr<testsupport::AuthWorld> world_;
};

void TestPagedLists::init() {
    world_ = std::make_unique<testsupport::AuthWorld>();
    // The timeout is a static setting shared by every cubit, so each test starts by putting it
    // back to the default.
    APIPaginationCubit::setTransferTimeout(APIPaginationCubit::kDefaultTransferTimeout);
    // With no animation time, overlays don't add delays that the waits below would have to allow
    // for.
    ModalOverlay::setAnimationMs(0);
    UIServices::setAssetsDir(testsupport::builtAssetsDir());
}

void TestPagedLists::cleanup() {
    // Cleanup also runs after a failed check, so the short timeout set by silentServerTimesOut()
    // can't leak into later tests.
    APIPaginationCubit::setTransferTimeout(APIPaginationCubit::kDefaultTransferTimeout);
    world_.reset();
}

// Builds the options that the PaginateLaravel tests share; each test then changes what it needs
// before constructing the list. The headers are taken at this call, so a test that wants a
// signed-in request has to store the sign-in first.
PaginateLaravel::Options TestPagedLists::options(const QString& path, HttpMethod method, int perPage) {
    PaginateLaravel::Options o;
    o.url = PaginateLaravel::listUrl(path);
    o.httpMethod = method;
    o.perPage = perPage;
    o.headers = PaginateLaravel::apiHeaders();
    o.itemBuilder = orderRow;
    // Manual loading keeps page 2 from being fetched until a test clicks or calls for it, which
    // makes request counts exact. pageTwoOfTwoEndsTheList() switches this to automatic.
    o.loadingBehavior = LoadingBehavior::manual;
    return o;
}

// Six answer shapes run once as GET and once as POST, then nine odd or broken answers run once
// each. For a loaded list `expected` reads like "5 more 35 2": five rows, more to come, total 35,
// last page 2.
void TestPagedLists::answerShapes_data() {
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("keys");  // dataKey "data" and metaKey "meta"
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");  // items/max/total/lastPage, or the panel's message
    const QString five = QString::fromStdString(rows(1, 5).dump());
    const QString three = QString::fromStdString(rows(1, 3).dump());
    for (bool post : {false, true}) {
        const QString m = post ? "POST " : "GET ";
        // No keys are set here, so the figures are read beside "data". Page 1 is below last_page
        // 2, hence "more".
        QTest::newRow(qPrintable(m + "top level")) << post << false
            << QString(R"({"data":%1,"total":7,"last_page":2})").arg(five) << "5 more 7 2";
        QTest::newRow(qPrintable(m + "meta")) << post << true
            << QString(R"({"data":%1,"meta":{"total":35,"last_page":2}})").arg(five) << "5 more 35 2";
        // The first page is also the last one (1 of 1), so the list ends although the page is full
        // with five rows.
        QTest::newRow(qPrintable(m + "meta on its last page")) << post << true
            << QString(R"({"data":%1,"meta":{"total":5,"last_page":1}})").arg(five) << "5 max 5 1";
        // A missing last_page reads as 0 and ends the list, even though the total of 35 is greater
        // than the five rows loaded.
        QTest::newRow(qPrintable(m + "meta without last_page")) << post << true
            << QString(R"({"data":%1,"meta":{"total":35}})").arg(five) << "5 max 35 0";
        // A bare array carries no figures, so total and last page stay 0 and the end is judged by
        // page size: 3 rows against 5 per page means the list is done.
        QTest::newRow(qPrintable(m + "plain list, short")) << post << false << three << "3 max 0 0";
        // Five rows fill a page of five, so there may be more and the list stays open.
        QTest::newRow(qPrintable(m + "plain list, full")) << post << false << five << "5 more 0 0";
    }
    // An object without "data" counts as an empty list and not as a failure.
    QTest::newRow("object without data") << false << false << R"({"total":0})" << "empty";
    // A 200 with no body at all also ends in the empty panel, even with both keys set.
    QTest::newRow("empty body") << true << true << "" << "empty";
    // The keys ask for an object, so a bare array is a failure here, although the same five rows
    // load fine when no keys are set.
    QTest::newRow("data key over a plain list") << false << true << five << "Something went wrong";
    // Figures must be JSON numbers: a total of "7" in quotes fails the whole page, even though its
    // rows are well formed.
    QTest::newRow("total as text") << false << false << QString(R"({"data":%1,"total":"7"})").arg(five)
                                   << "Something went wrong";
    QTest::newRow("meta total as text") << true << true << QString(R"({"data":%1,"meta":{"total":"7"}})").arg(five)
                                        << "Something went wrong";
    QTest::newRow("not JSON") << false << false << "<html>" << "Something went wrong";
    // A refusal in a 200 is a failure with Retry, never an empty list.
    QTest::newRow("success false") << false << false << R"({"success":false,"message":"Refused"})" << "Something went wrong";
    // The text "0" counts as false too, and it wins over the empty data array beside it, which
    // would otherwise show the empty panel.
    QTest::newRow("success false beside data") << true << true << R"({"success":"0","data":[],"meta":{"total":0}})"
                                               << "Something went wrong";
    // Five thousand opening brackets and no closing one: the answer must end in the error panel
    // and not in a crash from deep nesting.
    QTest::newRow("nested too deeply") << false << false << QString("[").repeated(5000) << "Something went wrong";
}

void TestPagedLists::answerShapes() {
    QFETCH(bool, post);
    QFETCH(bool, keys);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    world_->backend.on(post ? "POST" : "GET", "orders/list", CannedResponse::raw(answer.toUtf8(), 200, "application/json"));
    // The path already carries a query, so the checks below can tell a replaced query (GET) from
    // one left alone (POST).
    auto o = options("orders/list?stale=1&page=9", post ? HttpMethod::post : HttpMethod::get);
    // business_id is a number for POST and a text for GET. The body must keep the number unquoted,
    // as the exact comparison below shows, while in a query both would read the same.
    o.setExtraParams(Json{{"business_id", post ? Json(7) : Json("7")}, {"status", "paid"}});
    if (keys) {
        o.dataKey = "data";
        o.metaKey = "meta";
    }
    PaginateLaravel list(o);
    list.resize(400, 600);
    list.show();
    // Waits for the loader to go and not for one given panel, because rows may end in items, empty
    // or error.
    QTRY_VERIFY(list.showing() != PaginateLaravel::Showing::initialLoader);

    // value(0) returns a default record when no request arrived, so the header check fails cleanly
    // instead of reading past the end of the list.
    const RecordedRequest r = world_->backend.requestsTo("orders/list").value(0);
    // Nothing was signed in for this test, and the missing token goes out as the word "null".
    QCOMPARE(r.header("authorization"), QByteArray("Bearer null"));
    if (post) {
        // The page figures as texts, then the filters, in order.
        QCOMPARE(QString::fromUtf8(r.body), QString(R"({"page":"1","per_page":"5","business_id":7,"status":"paid"})"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(r.rawQuery, QString("stale=1&page=9"));  // a POST list keeps its URL as given
    } else {
        // The URL's own query is replaced.
        QCOMPARE(r.rawQuery, QString("page=1&per_page=5&business_id=7&status=paid"));
        // For GET the filters travel in the query alone.
        QVERIFY(r.body.isEmpty());
    }

    const APIPaginationState& state = list.cubit()->state();
    if (const auto* loaded = std::get_if<APIPaginationLoaded>(&state)) {
        // An empty list is still a loaded state; what sets it apart is the panel on screen, so
        // this case is checked there and not by its figures.
        if (expected == "empty") {
            QCOMPARE(list.showing(), PaginateLaravel::Showing::empty);
            QCOMPARE(list.findChild<APINoDataFound*>()->text(), QString("No data found"));
            return;
        }
        // Packs the state into the same short text as the data rows. A row that expected an error
        // message but loaded anyway fails here, since the texts can't match.
        QCOMPARE(QString("%1 %2 %3 %4").arg(loaded->data.size()).arg(loaded->hasReachedMax ? "max" : "more")
                     .arg(loaded->total).arg(loaded->lastPage), expected);
        // A list that ended asks for nothing more.
        if (loaded->hasReachedMax) {
            // Gives an unwanted second request time to reach the server before the count is
            // checked.
            QTest::qWait(50);
            QCOMPARE(world_->backend.requestsTo("orders/list").size(), 1);
        }
        return;
    }
    // Any state other than loaded must show the error panel, and `expected` is then its message.
    QCOMPARE(list.showing(), PaginateLaravel::Showing::error);
    QCOMPARE(list.findChild<APIErrorDisplay*>()->message(), expected);
}

void TestPagedLists::pageTwoOfTwoEndsTheList() {
    // Page 1 answers ids 10 to 14 and page 2 ids 20 to 24, while the figures say two pages in all.
    world_->backend.on("GET", "orders/list", [](const RecordedRequest& r) {
        const int page = r.query.queryItemValue("page").toInt();
        return CannedResponse::json({{"data", rows(page * 10, 5)}, {"meta", {{"total", 10}, {"last_page", 2}}}});
    });
    auto o = options("orders/list");
    o.dataKey = "data";
    o.metaKey = "meta";
    // Loading must be automatic here, as the test never clicks; the window is tall enough for the
    // trailing cell to come into view.
    o.loadingBehavior = LoadingBehavior::automatic;
    PaginateLaravel list(o);
    list.resize(400, 600);
    list.show();
    // The trailing cell comes into view and asks for page 2 by itself.
    QTRY_COMPARE(world_->backend.requestsTo("orders/list").size(), 2);
    // The request count reaches 2 before the second answer has been handled, so the test also
    // waits for ten rows. get_if comes first because std::get throws while the state is of another
    // kind.
    QTRY_VERIFY(std::get_if<APIPaginationLoaded>(&list.cubit()->state()) &&
                std::get<APIPaginationLoaded>(list.cubit()->state()).data.size() == 10);
    const auto& loaded = std::get<APIPaginationLoaded>(list.cubit()->state());
    QCOMPARE(world_->backend.requestsTo("orders/list")[1].query.queryItemValue("page"), QString("2"));
    QVERIFY(loaded.hasReachedMax);
    QCOMPARE(loaded.page, 2);
    QCOMPARE(list.cellCount(), 19);  // 10 items, 9 separators, no trailing cell
    // The list has ended, so a short wait must not bring a request for page 3.
    QTest::qWait(50);
    QCOMPARE(world_->backend.requestsTo("orders/list").size(), 2);
    // Cell 18 is item 9, since every second cell is a separator; that is the last row of page 2,
    // id 24.
    QCOMPARE(shownName(list, 18), QString("Order 24"));
}

void TestPagedLists::layoutCells_data() {
    // The builder type travels as an int, so the enum needs no registration with Qt's meta types.
    QTest::addColumn<int>("builder");
    QTest::addColumn<int>("cells");
    QTest::newRow("list") << int(APIPaginateBuilderType::listView) << 11;  // 5 items, 5 separators, the trailing cell
    // No separators here or in the page view: five items and the trailing cell.
    QTest::newRow("grid") << int(APIPaginateBuilderType::gridView) << 6;
    QTest::newRow("pages") << int(APIPaginateBuilderType::pageView) << 6;
    // Zero stands for a layout without counted cells; layoutCells() then checks the row widgets
    // themselves.
    QTest::newRow("stack") << int(APIPaginateBuilderType::stackView) << 0;
}

void TestPagedLists::layoutCells() {
    QFETCH(int, builder);
    QFETCH(int, cells);
    // Three pages are promised, so the list isn't at its end and the trailing cell must be
    // present.
    world_->backend.on("GET", "orders/list", CannedResponse::json({{"data", rows(1, 5)}, {"total", 12}, {"last_page", 3}}));
    auto o = options("orders/list");
    o.builderType = APIPaginateBuilderType(builder);
    o.gridDelegate.crossAxisCount = 3;
    PaginateLaravel list(o);
    list.resize(420, 600);
    list.show();
    QTRY_COMPARE(list.showing(), PaginateLaravel::Showing::items);
    QCOMPARE(list.cellCount(), cells);
    if (cells) {
        // Manual loading: the last cell is "Load More".
        QVERIFY(qobject_cast<APILoadMoreButton*>(list.cellView()->cellWidget(cells - 1)) ||
                o.builderType == APIPaginateBuilderType::pageView);
    } else {
        QCOMPARE(list.findChildren<QWidget*>("orderRow").size(), 5);  // all at once, over each other
        // First and last row share one geometry, which shows that they are stacked and not laid
        // out one below the other.
        QCOMPARE(list.findChildren<QWidget*>("orderRow").first()->geometry(),
                 list.findChildren<QWidget*>("orderRow").last()->geometry());
    }
    // The trailing cell may be in view by now, but under manual loading that alone must not fetch
    // page 2.
    QTest::qWait(30);
    QCOMPARE(world_->backend.requestsTo("orders/list").size(), 1);
}

// Each kind of failure has its own wording; 503 gets the general text, unlike 500. Status 0 isn't
// an HTTP status but marks the row where no server answers.
void TestPagedLists::failurePanels_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("500") << 500 << "Server is temporarily unavailable";
    QTest::newRow("503") << 503 << "Something went wrong";
    QTest::newRow("404") << 404 << "Service not found";
    QTest::newRow("nobody listening") << 0 << "No internet connection";
}

void TestPagedLists::failurePanels() {
    QFETCH(int, status);
    QFETCH(QString, message);
    // For the status 0 row this registers a harmless 200, since std::max(0, 200) is 200. It isn't
    // reached, because that row's URL is replaced just below.
    world_->backend.on("GET", "orders/list", CannedResponse::json({{"message", "no"}}, std::max(status, 200)));
    auto o = options("orders/list");
    // Points at a local port where no server is expected, so connecting fails and no HTTP status
    // comes back.
    if (status == 0) o.url = "http://127.0.0.1:9/api/v1/orders/list";
    PaginateLaravel list(o);
    list.show();
    QTRY_VERIFY(list.showing() == PaginateLaravel::Showing::error);
    auto panel = list.findChild<APIErrorDisplay*>();
    QCOMPARE(panel->message(), message);
    QCOMPARE(panel->retryButton()->text(), QString("Try Again"));
    QVERIFY(list.findChild<QLabel*>("errorHint"));
    // Try Again starts from page 1 with the first-page loader.
    const int before = int(world_->backend.requestsTo("orders/list").size());
    QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
    // Read straight after the click, before the new answer: the panel must give way to the loader
    // at once.
    QCOMPARE(list.showing(), PaginateLaravel::Showing::initialLoader);
    // The unreachable row sends nothing to the fake back end, so its requests can't be counted
    // there.
    if (status) {
        QTRY_COMPARE(int(world_->backend.requestsTo("orders/list").size()), before + 1);
        QCOMPARE(world_->backend.requestsTo("orders/list").last().query.queryItemValue("page"), QString("1"));
    }
    // The cause hasn't gone away, so the retry ends in the same panel instead of hanging on the
    // loader.
    QTRY_VERIFY(list.showing() == PaginateLaravel::Showing::error);
}

void TestPagedLists::silentServerTimesOut() {
    // Must be set before the list starts to load; 150 ms keeps the wait short.
    APIPaginationCubit::setTransferTimeout(std::chrono::milliseconds(150));
    CannedResponse silent;
    // The request is taken but gets no answer, so the client's own timeout has to end it.
    silent.neverAnswer = true;
    world_->backend.on("GET", "orders/list", silent);
    PaginateLaravel list(options("orders/list"));
    list.show();
    QTRY_COMPARE(list.showing(), PaginateLaravel::Showing::error);
    QCOMPARE(list.findChild<APIErrorDisplay*>()->message(), QString("Request timed out"));
    QCOMPARE(list.findChild<APIErrorDisplay*>()->kind(), APIErrorDisplay::Kind::timedOut);
    // The REST client's own words for an unanswered request read the same way.
    QCOMPARE(int(APIErrorDisplay::describe(app::TextService::noAnswerWithin(60000)).kind), int(APIErrorDisplay::Kind::timedOut));
}

void TestPagedLists::failedLoadMoreKeepsTheRows() {
    // Declared outside the handler and captured by reference, so the count lasts from one request
    // to the next.
    int failures = 1;
    world_->backend.on("GET", "orders/list", [&](const RecordedRequest& r) {
        const int page = r.query.queryItemValue("page").toInt();
        // The counter drops for page 2 alone, because && stops early for other pages. The first
        // request for page 2 finds 1 and fails; the second finds 0 and gets its rows.
        if (page == 2 && failures-- > 0) return CannedResponse::json({{"message", "down"}}, 500);
        return CannedResponse::json({{"data", rows(page * 10, 5)}, {"total", 15}, {"last_page", 3}});
    });
    PaginateLaravel list(options("orders/list"));
    list.resize(400, 700);
    list.show();
    // Five items, five separators and the trailing cell make 11, so "Load More" sits at index 10.
    QTRY_COMPARE(list.cellCount(), 11);
    QTest::mouseClick(qobject_cast<APILoadMoreButton*>(list.cellView()->cellWidget(10))->button(), Qt::LeftButton);
    // The rows stay; the end of the list offers the same page again.
    QTRY_VERIFY(list.cellView()->cellWidget(10) && qobject_cast<APIErrorDisplay*>(list.cellView()->cellWidget(10)));
    QCOMPARE(list.showing(), PaginateLaravel::Showing::items);
    QCOMPARE(shownName(list, 0), QString("Order 10"));
    auto retry = qobject_cast<APIErrorDisplay*>(list.cellView()->cellWidget(10));
    QCOMPARE(retry->message(), QString("Server is temporarily unavailable"));
    QTest::mouseClick(retry->retryButton(), Qt::LeftButton);
    // Ten items, ten separators and a trailing cell, since page 3 is still to come.
    QTRY_COMPARE(list.cellCount(), 21);
    const auto requests = world_->backend.requestsTo("orders/list");
    // Page 1, the failed page 2 and its retry: the failure must neither skip ahead to page 3 nor
    // start over at page 1.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests[2].query.queryItemValue("page"), QString("2"));
    QCOMPARE(std::get<APIPaginationLoaded>(list.cubit()->state()).page, 2);
}

void TestPagedLists::loadMoreTwiceSendsOneRequest() {
    world_->backend.on("GET", "orders/list", [](const RecordedRequest& r) {
        const int page = r.query.queryItemValue("page").toInt();
        CannedResponse c = CannedResponse::json({{"data", rows(page * 10, 5)}, {"total", 20}, {"last_page", 4}});
        // The delay on page 2 keeps its request open while the second click and the direct call
        // below are made.
        c.delayMs = page == 2 ? 200 : 0;
        return c;
    });
    PaginateLaravel list(options("orders/list"));
    list.resize(400, 700);
    list.show();
    QTRY_COMPARE(list.cellCount(), 11);
    auto more = qobject_cast<APILoadMoreButton*>(list.cellView()->cellWidget(10));
    QVERIFY(more);
    QCOMPARE(more->button()->text(), QString("Load More"));
    QTest::mouseClick(more->button(), Qt::LeftButton);
    // The button has to lock during the click itself; waiting for the answer would leave time for
    // a second click.
    QVERIFY(more->isBusy() && !more->button()->isEnabled());
    QTest::mouseClick(more->button(), Qt::LeftButton);
    // This call bypasses the locked button, so the cubit itself must refuse a fetch while one is
    // running.
    list.cubit()->fetchItems(true);  // a second road to the same page changes nothing either
    QTRY_COMPARE(list.cellCount(), 21);
    QTest::qWait(50);
    // One request for page 1 and one for page 2, in spite of three attempts to load more.
    QCOMPARE(world_->backend.requestsTo("orders/list").size(), 2);
}

void TestPagedLists::stalePageAfterFilterChangeIsDropped() {
    world_->backend.on("GET", "orders/list", [](const RecordedRequest& r) {
        const bool old = r.query.queryItemValue("status") == "pending";
        CannedResponse c = CannedResponse::json({{"data", rows(old ? 100 : 200, 3)}});
        // The old filter answers 300 ms late and the new one at once, so the answers arrive in the
        // opposite order to the requests.
        c.delayMs = old ? 300 : 0;
        return c;
    });
    auto o = options("orders/list");
    o.setExtraParams(Json{{"status", "pending"}});
    PaginateLaravel list(o);
    list.resize(400, 600);
    list.show();
    // The first request must have reached the server before the filter changes; otherwise there
    // might be no late answer to drop.
    QVERIFY(world_->backend.waitForRequests(1));
    list.setExtraParams(Json{{"status", "paid"}});
    QTRY_COMPARE(list.showing(), PaginateLaravel::Showing::items);
    QCOMPARE(shownName(list, 0), QString("Order 200"));
    // 450 ms is longer than the old answer's 300 ms delay, so a page wrongly accepted would show
    // by now.
    QTest::qWait(450);  // the old answer has come and gone
    QCOMPARE(shownName(list, 0), QString("Order 200"));
    // Checks the state as well as the screen, since a stale page could sit in the cubit without
    // being drawn yet.
    QCOMPARE(std::get<APIPaginationLoaded>(list.cubit()->state()).data.at(0)["id"], Json(200));
}

void TestPagedLists::refreshListenerReloads() {
    int served = 0;
    world_->backend.on("GET", "orders/list", [&](const RecordedRequest&) {
        // The counter goes up before use, so the first load shows Order 100 and the reload Order
        // 200.
        return CannedResponse::json(rows(++served * 100, 3));
    });
    // Both listeners are declared before the indicator and so are destroyed after it. The list is
    // given their addresses, so they must outlive it.
    APIPaginateRefreshChangeListener refresh;
    APIPaginateFilterChangeListener filter;
    auto o = options("orders/list");
    o.listeners = {&refresh, &filter};
    auto list = new PaginateLaravel(o);
    DesktopRefreshIndicator indicator(list, [&](std::function<void()> done) {
        // The indicator doesn't touch the list itself: setting the flag notifies the list through
        // its listener, and done() then tells the indicator it may stop.
        refresh.setRefreshed(true);
        done();
    });
    indicator.resize(400, 600);
    indicator.show();
    QTRY_COMPARE(list->showing(), PaginateLaravel::Showing::items);
    // A widget inside a row can look up a listener by type, starting from itself, and gets the
    // very object passed in the options.
    QCOMPARE(PaginateLaravel::findListener<APIPaginateFilterChangeListener>(list->cellView()->cellWidget(0)), &filter);
    filter.setFilterTerm("milk");  // leaves the list as it is
    QTest::qWait(30);
    QCOMPARE(served, 1);
    QTest::mouseClick(indicator.button(), Qt::LeftButton);
    QCOMPARE(list->showing(), PaginateLaravel::Showing::initialLoader);
    QTRY_COMPARE(list->showing(), PaginateLaravel::Showing::items);
    QCOMPARE(served, 2);
    QCOMPARE(shownName(*list, 0), QString("Order 200"));
}

void TestPagedLists::unauthorizedSignsOutOnceKeepingQueuedWork() {
    // Has to come before options(), which takes the headers, and it gives the sign-out a token to
    // remove.
    world_->storeSignedIn();
    auto& db = DatabaseHelper::instance();
    QVERIFY(db.insertPendingOrder(3, "L-1", Json{{"total", 1200}}, nullptr, nullptr, nullptr, false).ok());
    world_->backend.on("GET", "orders/list", [](const RecordedRequest& r) {
        const int page = r.query.queryItemValue("page").toInt();
        // The refusal comes at page 3, so it meets a list that already has rows on screen and not
        // a first load.
        if (page == 3) return CannedResponse::json({{"message", "Unauthenticated."}}, 401);
        return CannedResponse::json({{"data", rows(page * 10, 5)}, {"total", 20}, {"last_page", 4}});
    });
    auto page = new QWidget;
    auto column = new QVBoxLayout(page);
    auto list = new PaginateLaravel(options("orders/list"));
    column->addWidget(list);
    MyApp root(page);
    root.resize(500, 800);
    root.show();
    auto shop = std::make_shared<const Business>(*Business::fromJson(Json{{"id", 3}}));
    // Sets a current business, so that its absence after the sign-out proves something.
    root.holder<EntityManagement>()->editBusinessModel(shop, false);

    QTRY_COMPARE(list->cellCount(), 11);
    // Calls the cubit directly instead of clicking "Load More"; the true argument asks for the
    // next page.
    list->cubit()->fetchItems(true);
    QTRY_COMPARE(list->cellCount(), 21);
    QCOMPARE(list->cubit()->page(), 2);
    list->cubit()->fetchItems(true);
    // A 401 on a later page replaces the rows with the signing-out view, unlike the 500 in
    // failedLoadMoreKeepsTheRows(), which leaves them in place.
    QTRY_COMPARE(list->showing(), PaginateLaravel::Showing::signingOut);
    QVERIFY(list->findChild<APIInitialLoader*>());
    // Waits for both: the token to be gone and the sign-out to have finished.
    QTRY_VERIFY(!AuthService::getAuthBearerToken() && !AuthService::isSigningOut());
    // Leaves time for a second sign-out to show up in the count below.
    QTest::qWait(50);
    // One sign-out: one goodbye to the back end, the context emptied, the
    // queued order kept for the next sign-in.
    QCOMPARE(world_->requestsTo("users/clear_fcm_token"), 1);
    QVERIFY(!root.holder<EntityManagement>()->getCurrentBusiness());
    QCOMPARE(int(db.getPendingOrders().value.size()), 1);
}

// Saves one picture for each state of the list. The status filter is sent with the request and
// tells the handler which answer to give.
void TestPagedLists::screenshots() {
    world_->backend.on("GET", "orders/list", [](const RecordedRequest& r) {
        const QString status = r.query.queryItemValue("status");
        CannedResponse c;
        if (status == "failing") c = CannedResponse::json({{"message", "down"}}, 500);
        else if (status == "none") c = CannedResponse::json({{"data", Json::array()}, {"total", 0}, {"last_page", 1}});
        else c = CannedResponse::json({{"data", rows(1, 8)}, {"total", 40}, {"last_page", 5}});
        // Keeps the "slow" list on its first-page loader, which is the state to be pictured.
        c.neverAnswer = status == "slow";
        return c;
    });
    for (const QString status : {"slow", "failing", "none", "all"}) {
        auto page = new QWidget;
        page->setAutoFillBackground(true);
        auto column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        BackBar::Options bar;
        bar.title = "Orders";
        column->addWidget(new BackBar(bar));
        auto o = options("orders/list");
        o.perPage = 8;
        o.emptyText = "No orders yet";
        o.setExtraParams(Json{{"status", status.toStdString()}});
        auto list = new PaginateLaravel(o);
        column->addWidget(new DesktopRefreshIndicator(list, [](std::function<void()> done) { done(); }), 1);
        MyApp root(page);
        root.resize(480, 640);
        root.show();
        // The slow list never leaves its loader, so waiting for that would time out; a fixed pause
        // is used instead.
        if (status == "slow")
            QTest::qWait(200);
        else
            QTRY_VERIFY(list->showing() != PaginateLaravel::Showing::initialLoader);
        // Lets pending layout and paint events run before the window is grabbed.
        QCoreApplication::processEvents();
        QVERIFY(root.grab().save(testsupport::screenshotPath("paged_list_" + status)));
    }
}

void TestPagedLists::pagedDataView_data() {
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("trailing");
    // A full page is 15 rows, so 14 end the list and there is no trailing cell. This widget adds
    // no separators: 15 items give 16 cells. For the empty row, `trailing` holds the text of the
    // empty panel.
    QTest::newRow("14 items") << 14 << 14 << "";
    QTest::newRow("15 items") << 15 << 16 << "Load More";
    QTest::newRow("no items") << 0 << 0 << "No items found";
}

void TestPagedLists::pagedDataView() {
    QFETCH(int, firstPage);
    QFETCH(int, cells);
    QFETCH(QString, trailing);
    // Declared before the view, whose loader writes to it by reference.
    QList<int> asked;
    PaginatedDataWidget<QString> view(
        [&](int page, auto done) {
            asked << page;
            QList<QString> items;
            for (int i = 0; i < (page == 1 ? firstPage : 3); ++i) items << QString("Type %1.%2").arg(page).arg(i);
            // Answers from the event loop and not inside the call, so the spinner can still be
            // seen after construction. `done` and `items` are captured by value because the loader
            // has returned by then.
            QTimer::singleShot(0, [done, items] { done({items, std::nullopt}); });
        },
        [](const QString& s) { return new QLabel(s); });
    QCOMPARE(view.showing(), PaginatedDataWidgetBase::Showing::spinner);
    view.resize(400, 2000);  // everything on screen: no scrolling asks for more
    view.show();
    QTRY_VERIFY(!view.isLoading());
    QCOMPARE(view.cellCount(), cells);
    if (firstPage == 0) {
        QCOMPARE(view.showing(), PaginatedDataWidgetBase::Showing::empty);
        QCOMPARE(view.findChild<QLabel*>("noItemsFound")->text(), trailing);
    } else if (!trailing.isEmpty()) {
        auto more = view.cellView()->cellWidget(cells - 1)->findChild<QPushButton*>("loadMoreButton");
        QCOMPARE(more->text(), trailing);
        QTest::mouseClick(more, Qt::LeftButton);
        QTRY_COMPARE(view.itemCount(), firstPage + 3);
        QCOMPARE(view.cellCount(), firstPage + 3);  // 3 < 15: no more
    }
    // Just the row with a full first page may ask for page 2; a short or empty first page must end
    // the loading.
    QCOMPARE(asked, trailing == "Load More" ? QList<int>({1, 2}) : QList<int>({1}));
}

void TestPagedLists::pagedDataViewRetriesTheFailedPage() {
    QList<int> asked;
    bool fail = true;
    PaginatedDataWidget<int> view(
        [&](int page, auto done) {
            asked << page;
            QList<int> items;
            // Page 1 gives 100 to 114 and page 2 gives 200 to 214, a full page each time, so the
            // list never reaches its end.
            for (int i = 0; i < 15; ++i) items << page * 100 + i;
            const bool failing = page == 2 && fail;
            // Cleared when page 2 is first asked for, so the retry succeeds.
            if (failing) fail = false;
            QTimer::singleShot(0, [done, items, failing] {
                done(failing ? PaginatedDataWidget<int>::PageResult{{}, QString("offline")}
                             : PaginatedDataWidget<int>::PageResult{items, std::nullopt});
            });
        },
        [](int v) { return new QLabel(QString::number(v)); });
    // Low enough that fifteen rows don't fit, which is why the test has to scroll to see the end
    // of the list.
    view.resize(400, 300);
    view.show();
    QTRY_COMPARE(view.itemCount(), 15);
    view.loadData();
    QTRY_VERIFY(view.hasError());
    // The items stay; the end of the list says so and offers a retry.
    QCOMPARE(view.showing(), PaginatedDataWidgetBase::Showing::items);
    // Cell 15 follows items 0 to 14, and its widget may not exist until it is scrolled into view;
    // hence the jump and then the wait.
    view.cellView()->jumpTo(view.cellView()->maxScrollExtent());
    QTRY_VERIFY(view.cellView()->cellWidget(15));
    auto retry = view.cellView()->cellWidget(15)->findChild<QPushButton*>("retryButton");
    QVERIFY(retry);
    QCOMPARE(view.cellView()->cellWidget(15)->findChild<QLabel*>("errorLoadingData")->text(), QString("Error loading data"));
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(view.itemCount(), 30);
    // Page 2 is asked for again after its failure. Just the first three entries are compared, so a
    // later request for page 3 wouldn't matter.
    QCOMPARE(asked.mid(0, 3), QList<int>({1, 2, 2}));

    // A failing first page shows only the panel.
    PaginatedDataWidget<int> broken([](int, auto done) { done({{}, QString("offline")}); }, [](int) { return new QWidget; });
    // This loader calls done() inside the load call, without a turn of the event loop, and the
    // panel must still appear.
    broken.show();
    QTRY_COMPARE(broken.showing(), PaginatedDataWidgetBase::Showing::error);
    QVERIFY(broken.findChild<QPushButton*>("retryButton"));
}

TAVU_TEST_MAIN(TestPagedLists)
}  // namespace test_paged_lists

#include "test_paged_lists.moc"
