// The appointments list, the manager home's card and an appointment's
// details, against a fake back end that keeps the appointments' states.
#include "appointment/appointment_texts.h"
#include "appointment/ui/appointment_card.h"
#include "appointment/ui/appointment_details_view.h"
#include "appointment/ui/appointments_dashboard_widget.h"
#include "appointment/ui/appointments_list_view.h"
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/toast_recorder.h"
#include "widgets/desktop_refresh_indicator.h"
#include "support/qtest_kit.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace test_appointment_screens {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::ToastRecorder;
using testsupport::waitUntil;

namespace {

// The machine's local date as yyyy-MM-dd. Default start times and the `date` filter both begin
// with this form, so the fake can match a day by prefix.
std::string today() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

// Builds one record as the server would send it. `start` must begin with "yyyy-MM-ddT", because
// its first 11 characters are reused for the end: the default 14:05 start ends at 15:35 that day,
// which matches the 90 minutes below. The default argument is worked out anew at each call.
Json appointment(int id, const char* status, const std::string& start = today() + "T14:05:00") {
    // The totals agree with the two services: 100000 + 50000 = 150000 and 60 + 30 = 90 minutes.
    // Odd ids get one customer and even ids the other, so neighbouring cards can be told apart in
    // the screenshots.
    return Json{{"id", id},
                {"business_id", 7},
                {"status", status},
                {"scheduled_start", start},
                {"scheduled_end", start.substr(0, 11) + "15:35:00"},
                {"total_price", 150000},
                {"total_duration_minutes", 90},
                {"customer_notes", "Please use the mild relaxer."},
                {"customer", {{"id", 5}, {"name", id % 2 ? "Grace Auma" : "Sarah Nabirye"}, {"phone_number", "+256 700 111 222"}}},
                {"services", Json::array({{{"id", 31}, {"price", 100000}, {"duration_minutes", 60}, {"product", {{"id", 9}, {"name", "Hair braiding"}}}},
                                          {{"id", 32}, {"price", 50000}, {"duration_minutes", 30}, {"product", {{"id", 10}, {"name", "Manicure"}}}}})},
                {"business", {{"id", 7}, {"name", "Sample Salon"}}}};
}

// Id 7 matches the `business_id` of the records and the staff route of the fake. Each call returns
// a new object with equal content, which lets a test replace the holder's business without
// changing its id.
std::shared_ptr<const Business> salon() {
    auto b = Business::fromJson(Json{{"id", 7}, {"name", "Sample Salon"}, {"is_service", true}});
    return std::make_shared<const Business>(*b);
}

// Answers the routes from its own fields, which the handlers read when a request comes in. A test
// can therefore change records, staff, status or delays at any point after construction. The
// handlers capture `this`, so the object must stay at one address for as long as requests can
// arrive.
struct Fake {
    explicit Fake(testsupport::FakeBackend& b) : backend(b) {
        // Filters by `status` and `date` only. `business_id` is ignored, so a request for business
        // 8 gets the same records as one for business 7.
        b.on("GET", "appointments", [this](const RecordedRequest& r) {
            Json list = Json::array();
            const QString status = r.query.queryItemValue("status", QUrl::FullyDecoded);
            const QString date = r.query.queryItemValue("date", QUrl::FullyDecoded);
            for (const Json& a : records) {
                const QString s = QString::fromStdString(a.value("status", ""));
                // An absent filter lets every record through. "pending,accepted" is split into two
                // whole names, so a status has to equal one of them and not merely occur in the
                // text.
                if (!status.isEmpty() && !status.split(',').contains(s)) continue;
                if (!date.isEmpty() && !QString::fromStdString(a.value("scheduled_start", "")).startsWith(date)) continue;
                list.push_back(a);
            }
            // With a status other than 200 the filtered list is dropped and only an error message
            // goes out.
            CannedResponse c = status_ == 200 ? CannedResponse::json({{"data", list}}) : CannedResponse::json({{"message", "Server Error"}}, status_);
            // Each list request takes the front delay, so the queue follows the order of arrival.
            // Once it is empty, answers come without delay.
            c.delayMs = delays.empty() ? 0 : delays.front();
            if (!delays.empty()) delays.erase(delays.begin());
            return c;
        });
        // Sends a bare array, not one wrapped in "data" as the list route does. It is registered
        // for business 7 only.
        b.on("GET", "business/7/staff-for-services", [this](const RecordedRequest&) { return CannedResponse::json(staff); });
        move("accept", "accepted");
        move("start", "in_progress");
        move("complete", "completed");
        move("reject", "rejected");
        move("cancel", "cancelled");
        move("mark-no-show", "no_show");
    }
    // Registers one action for ids 1 to 12, so a test that presses action buttons must keep its
    // record ids in that range. `to` is captured as a pointer, which holds because the callers
    // pass string literals.
    void move(const char* action, const char* to) {
        for (int id = 1; id <= 12; ++id)
            backend.on("POST", QStringLiteral("appointments/%1/%2").arg(id).arg(action), [this, id, to](const RecordedRequest& r) {
                for (Json& a : records)
                    if (a["id"] == id) {
                        // The stored record changes when the request arrives, before any delay of
                        // the answer, so a list load made in between already sees the new status.
                        a["status"] = to;
                        // Only an accept with a chosen member carries this key. The id is echoed
                        // from the request, while the name is fixed whichever id was sent.
                        if (r.json.contains("assigned_staff_id"))
                            a["assigned_staff"] = {{"id", r.json["assigned_staff_id"]}, {"user", {{"id", 8}, {"name", "Sarah Namuli"}}}};
                        // The answer holds a copy of the changed record. `status_` plays no part
                        // here: it makes list loads fail, not actions.
                        CannedResponse c = CannedResponse::json({{"data", a}});
                        c.delayMs = actionDelay;
                        return c;
                    }
                // Reached when the id has a route but no record, for example id 2 while `records`
                // holds only id 1.
                return CannedResponse::json({{"message", "Not found"}}, 404);
            });
    }
    // Held by reference; the back end belongs to the AuthWorld and has to outlive this object.
    testsupport::FakeBackend& backend;
    std::vector<Json> records;
    // Milliseconds for the coming list requests, one entry each, used up from the front.
    std::vector<int> delays;
    // The outer id (61) is the member's and the nested one (8) is the user's; accepting sends the
    // outer one. The second member has no role, so reading a member must not depend on it.
    Json staff = Json::array({{{"id", 61}, {"user", {{"id", 8}, {"name", "Sarah Namuli"}}}, {"role", {{"id", 3}, {"name", "Stylist"}, {"slug", "stylist"}}}},
                              {{"id", 62}, {"user", {{"id", 9}, {"name", "Peter Okot"}}}}});
    int status_ = 200;
    // Milliseconds that every action answer is held back. A value above 0 leaves a request in
    // flight while the test presses again.
    int actionDelay = 0;
};

// Member order matters: `fake` needs `world.backend` when it is built, and since members are
// destroyed in reverse, the app and its pages go before the fake and the back end they talk to.
struct Screen {
    AuthWorld world;
    Fake fake{world.backend};
    MyApp root;
    ToastRecorder toasts;
    Screen() {
        // The business is chosen before any page is pushed, so the first load of a page already
        // has one.
        root.holder<EntityManagement>()->editBusinessModel(salon(), false);
        root.resize(900, 1200);
        root.show();
    }
    // Opens the page above the bottom page of the stack and waits until it is visible, since the
    // visibility filters in the helpers would find nothing before that. It returns the same
    // pointer in its own type, so a test can create and keep the page in one line.
    template <typename T>
    T* push(T* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    // Every list request so far, whichever page sent it. Tests wait for this count together with
    // `settled`, because a list still showing its previous load also counts as settled.
    QList<RecordedRequest> lists() const { return world.backend.requestsTo("appointments"); }
};

// `findChildren` also returns hidden descendants, so the filter keeps cards that are not on show
// out of the counts.
QList<AppointmentCard*> cards(QWidget* w) {
    QList<AppointmentCard*> out;
    for (auto* c : w->findChildren<AppointmentCard*>())
        if (c->isVisible()) out << c;
    return out;
}

// Error and empty count as settled too, so a test that needs rows must also check the number of
// cards.
bool settled(AppointmentsListView* v) { return v->state() != AppointmentsListView::State::loading; }

// A press, a move by (dx, dy) in two steps and a release, as the pointer
// sends them to the widget under it.
void drag(QWidget* w, int dx, int dy) {
    // All positions are local to `w` and start at its centre. `sendEvent` delivers straight to `w`
    // before it returns, with no hit test, so `w` itself must be the widget that is meant to get
    // the press.
    const QPointF from = w->rect().center();
    auto send = [w](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    // Qt reports the changed button and the held buttons separately: a move changes none but holds
    // the left one, and a release changes the left one and holds none. With dx = -140 and dy = 4
    // the moves end at offsets (-70, 2) and (-140, 4).
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPointF(dx / 2.0, dy / 2.0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPointF(dx, dy), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPointF(dx, dy), Qt::LeftButton, Qt::NoButton);
}

// The touch pad moved by `pixels` (sideways or up), over `w`.
void touchPad(QWidget* w, QPoint pixels) {
    const QPointF at = w->rect().center();
    // The same vector serves as pixel and angle delta, so a handler reading either sees the
    // movement. The event has no scroll phase, so nothing in it marks the start or the end of the
    // gesture.
    QWheelEvent e(at, w->mapToGlobal(at), pixels, pixels, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// Several indicators can share the object name, and the visible one is wanted. Null means none is
// on show, which is what the loading and empty states should give.
QWidget* shownRefresher(QWidget* list) {
    for (auto* r : list->findChildren<DesktopRefreshIndicator*>("appointmentsRefresh"))
        if (r->isVisible()) return r;
    return nullptr;
}

}  // namespace

// Each test builds its own Screen, so records, requests and pages never carry over. The dialog
// service is reached through static calls and is the one thing reset between tests.
class TestAppointmentScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row. An unused answer would
    // otherwise be handed to a later test's dialog, and an old entry in `asked` would end a wait
    // too early.
    void init() {
        DialogService::clearAnswers();
        DialogService::clearAsked();
    }
    void tabsAndChipsAskTheirFilters();
    void swipingStepsBetweenTabs_data();
    void swipingStepsBetweenTabs();
    void pullingTheRowsLoadsAgain();
    void onlyTheNewestLoadIsShown();
    void aFailedLoadOffersRetry();
    void oneUnreadableRecordAmongThree();
    void dashboardCard();
    void dashboardCardWithoutBusinessOrAnswer();
    void actionBarByStatus_data();
    void actionBarByStatus();
    void acceptWithStaff();
    void noStaffForTheService();
    void reasonsAreTrimmedAndRequired();
    void aDoublePressOnStartSendsOneRequest();
    void noShowIsConfirmed();
};

// Walks through the tabs (0 today, 1 upcoming, 2 all) and the status chips, and reads the query of
// each load. Every step adds one list request, so the expected count climbs from 1 to 8.
void TestAppointmentScreens::tabsAndChipsAskTheirFilters() {
    Screen s;
    s.fake.records = {appointment(1, "pending"), appointment(2, "accepted"), appointment(3, "completed", "2025-03-05T09:00:00")};
    auto list = s.push(new AppointmentsListView);
    // Two cards, not three: the completed record lies on a day in March 2025 and the `date` filter
    // leaves it out.
    QVERIFY(waitUntil([&] { return settled(list) && cards(list).size() == 2; }));
    QCOMPARE(s.lists().first().query.queryItemValue("date", QUrl::FullyDecoded), QString::fromStdString(today()));
    QVERIFY(!s.lists().first().query.hasQueryItem("status"));
    QCOMPARE(cards(list).first()->timeText(), QString("Today at 2:05 PM"));
    QTest::qWait(50);
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("appointments_list_today")));
    list->setTab(1);
    QVERIFY(waitUntil([&] { return s.lists().size() == 2 && settled(list); }));
    // Upcoming is defined by status and not by day, hence two statuses and no date.
    QCOMPARE(s.lists().last().query.queryItemValue("status", QUrl::FullyDecoded), QString("pending,accepted"));
    QVERIFY(!s.lists().last().query.hasQueryItem("date"));
    list->setTab(2);
    QVERIFY(waitUntil([&] { return s.lists().size() == 3 && settled(list) && cards(list).size() == 3; }));
    QVERIFY(!s.lists().last().query.hasQueryItem("status"));
    QVERIFY(list->findChild<QWidget*>("statusChips")->isVisible());
    // The fake answers in the order of `records`, so the March record is the last card. A day
    // other than today is written out in full.
    QCOMPARE(cards(list).last()->timeText(), QString("Mar 5, 2025 at 9:00 AM"));
    QTest::qWait(50);
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("appointments_list_all")));
    list->findChild<QPushButton*>("chip_pending")->click();
    QVERIFY(waitUntil([&] { return s.lists().size() == 4 && settled(list); }));
    QCOMPARE(s.lists().last().query.queryItemValue("status", QUrl::FullyDecoded), QString("pending"));
    // Tapping the chosen chip again returns to "All".
    list->findChild<QPushButton*>("chip_pending")->click();
    QVERIFY(waitUntil([&] { return s.lists().size() == 5 && settled(list); }));
    QVERIFY(!s.lists().last().query.hasQueryItem("status"));
    // The chip survives a trip to another tab.
    list->findChild<QPushButton*>("chip_accepted")->click();
    QVERIFY(waitUntil([&] { return s.lists().size() == 6 && settled(list); }));
    list->setTab(0);
    QVERIFY(waitUntil([&] { return s.lists().size() == 7 && settled(list); }));
    // No chip is pressed this time; the "accepted" in the next query can only come from the choice
    // the list has remembered.
    list->setTab(2);
    QVERIFY(waitUntil([&] { return s.lists().size() == 8 && settled(list); }));
    QCOMPARE(s.lists().last().query.queryItemValue("status", QUrl::FullyDecoded), QString("accepted"));
    QCOMPARE(list->chosenStatus(), std::optional<QString>("accepted"));
}

// A negative `dx` moves left, towards the next tab, and a positive one right, towards the
// previous. Rows with equal `from` and `to` expect no change: at either end of the tabs, or when
// the movement is only 40 pixels.
void TestAppointmentScreens::swipingStepsBetweenTabs_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("how");  // "drag" (over a card) or "pad"
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("to");
    QTest::newRow("drag left: Today to Upcoming") << 0 << "drag" << -140 << 1;
    QTest::newRow("drag right: All to Upcoming") << 2 << "drag" << 140 << 1;
    QTest::newRow("drag right on the first tab") << 0 << "drag" << 140 << 0;
    QTest::newRow("drag left on the last tab") << 2 << "drag" << -140 << 2;
    QTest::newRow("a short drag") << 0 << "drag" << -40 << 0;
    QTest::newRow("touch pad left: Upcoming to All") << 1 << "pad" << -120 << 2;
    QTest::newRow("touch pad right: Upcoming to Today") << 1 << "pad" << 120 << 0;
    QTest::newRow("a little touch pad") << 1 << "pad" << -40 << 1;
}

void TestAppointmentScreens::swipingStepsBetweenTabs() {
    QFETCH(int, from);
    QFETCH(QString, how);
    QFETCH(int, dx);
    QFETCH(int, to);
    Screen s;
    s.fake.records = {appointment(1, "pending"), appointment(2, "accepted"), appointment(3, "completed", "2025-03-05T09:00:00")};
    auto list = s.push(new AppointmentsListView);
    QVERIFY(waitUntil([&] { return settled(list) && !cards(list).isEmpty(); }));
    // The list opens on tab 0, so only the other starting tabs need a second load before the
    // gesture.
    if (from != 0) {
        list->setTab(from);
        QVERIFY(waitUntil([&] { return s.lists().size() == 2 && settled(list) && !cards(list).isEmpty(); }));
    }
    // The baseline for the check after the gesture: one more request if the tab changed, none if
    // it stayed.
    const int asked = int(s.lists().size());
    AppointmentCard* card = cards(list).first();
    // The drag also drifts 4 pixels down, as a hand would, and must still count as sideways.
    if (how == "drag") drag(card, dx, 4);
    else touchPad(card, QPoint(dx, 0));
    if (to != from) {
        QVERIFY(waitUntil([&] { return int(s.lists().size()) == asked + 1 && settled(list); }));
        // The new tab loads with its own filter.
        const QString status = s.lists().last().query.queryItemValue("status", QUrl::FullyDecoded);
        // Tab 0 sends a date and no status, tab 1 the two statuses and no date, tab 2 neither.
        QCOMPARE(status, to == 1 ? QString("pending,accepted") : QString());
        QCOMPARE(s.lists().last().query.hasQueryItem("date"), to == 0);
    } else {
        // There is no event to wait for when nothing should happen, so a fixed pause gives an
        // unwanted request time to show up.
        QTest::qWait(100);
        QCOMPARE(int(s.lists().size()), asked);
    }
    QCOMPARE(list->currentTab(), to);
    QCOMPARE(s.root.pageStack()->top(), list);  // a drag is no tap: nothing opened
    // A plain tap still opens the card.
    QTest::qWait(350);  // the touch-pad gesture has ended
    // The cards are looked up again and `card` is not reused, since a change of tab has loaded new
    // rows.
    QVERIFY(waitUntil([&] { return settled(list) && !cards(list).isEmpty(); }));
    QTest::mouseClick(cards(list).first(), Qt::LeftButton, {}, QPoint(30, 20));
    QVERIFY(waitUntil([&] { return qobject_cast<AppointmentDetailsView*>(s.root.pageStack()->top()) != nullptr; }));
}

// Reloading keeps the current tab's filter, whether it is started by a pull or by the button.
void TestAppointmentScreens::pullingTheRowsLoadsAgain() {
    Screen s;
    s.fake.records = {appointment(1, "pending"), appointment(2, "accepted")};
    auto list = s.push(new AppointmentsListView);
    QVERIFY(waitUntil([&] { return settled(list) && cards(list).size() == 2; }));
    QWidget* refresher = shownRefresher(list);
    QVERIFY(refresher);
    auto* cells = list->findChild<QAbstractScrollArea*>("appointmentsScroll");
    QVERIFY(cells);
    // Wheel events over a scroll area go to its viewport, so that is where the pull is sent. A
    // positive y at the top asks for more than there is to scroll.
    touchPad(cells->viewport(), QPoint(0, 120));  // pulled down at the top
    QVERIFY(waitUntil([&] { return s.lists().size() == 2 && settled(list) && cards(list).size() == 2; }));
    QCOMPARE(s.lists().last().query.queryItemValue("date", QUrl::FullyDecoded), QString::fromStdString(today()));
    QTest::qWait(50);
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("appointments_list_refresh")));
    // The refresh bar's button does the same.
    shownRefresher(list)->findChild<QPushButton*>("refreshButton")->click();
    QVERIFY(waitUntil([&] { return s.lists().size() == 3 && settled(list); }));
    // The empty and the loading views have nothing to pull.
    s.fake.records.clear();
    // The 300 ms hold the list in its loading state long enough to look at it; an immediate answer
    // could pass before the check.
    s.fake.delays = {300};
    list->_loadAppointments();
    QVERIFY(waitUntil([&] { return list->state() == AppointmentsListView::State::loading; }));
    QTest::qWait(20);
    QVERIFY(!shownRefresher(list));
    QVERIFY(waitUntil([&] { return list->state() == AppointmentsListView::State::empty; }));
    QTest::qWait(20);
    QVERIFY(!shownRefresher(list));
}

void TestAppointmentScreens::onlyTheNewestLoadIsShown() {
    Screen s;
    s.fake.records = {appointment(1, "pending"), appointment(2, "accepted"), appointment(3, "completed", "2025-03-05T09:00:00")};
    s.fake.delays = {0, 600, 0};  // the first tab's load, then a slow one, then a quick one
    auto list = s.push(new AppointmentsListView);
    QVERIFY(waitUntil([&] { return settled(list); }));
    // The second request is held for 600 ms and the third is answered at once, so the answers
    // arrive in the reverse order of the requests.
    list->setTab(2);  // slow: all three
    list->setTab(1);  // quick: the two upcoming
    // The card count alone would not do, because the first tab also shows two cards. The third
    // request has to be out as well.
    QVERIFY(waitUntil([&] { return s.lists().size() == 3 && settled(list) && cards(list).size() == 2; }));
    // 800 ms outlasts the 600 ms delay. If the late answer were taken, three cards would be shown
    // instead of two.
    QTest::qWait(800);  // the slow answer arrives and is dropped
    QCOMPARE(list->shown().size(), 2);
    QCOMPARE(cards(list).size(), 2);
}

void TestAppointmentScreens::aFailedLoadOffersRetry() {
    Screen s;
    s.fake.records = {appointment(1, "pending")};
    // Set before the page is pushed, because the list loads as soon as it opens.
    s.fake.status_ = 500;
    auto list = s.push(new AppointmentsListView);
    QVERIFY(waitUntil([&] { return list->state() == AppointmentsListView::State::error; }));
    QVERIFY(!list->findChild<QWidget*>("appointmentsEmpty"));  // a failure is not "No appointments found"
    s.fake.status_ = 200;
    list->findChild<QPushButton*>("retryButton")->click();
    QVERIFY(waitUntil([&] { return settled(list) && cards(list).size() == 1; }));
}

void TestAppointmentScreens::oneUnreadableRecordAmongThree() {
    Screen s;
    Json bad = appointment(2, "pending");
    // A number where text is expected makes this one record unreadable. The list should put a
    // placeholder in its place and keep the other two.
    bad["customer_notes"] = 12;
    s.fake.records = {appointment(1, "pending"), bad, appointment(3, "accepted")};
    auto list = s.push(new AppointmentsListView);
    QVERIFY(waitUntil([&] { return settled(list) && cards(list).size() == 2; }));
    int unreadable = 0;
    // Each visible placeholder adds 1 and each hidden one 0.
    for (auto* w : list->findChildren<QWidget*>("unreadableAppointment")) unreadable += w->isVisible();
    QCOMPARE(unreadable, 1);
}

void TestAppointmentScreens::dashboardCard() {
    Screen s;
    s.fake.records = {appointment(1, "pending"), appointment(2, "pending"), appointment(3, "in_progress"), appointment(4, "completed")};
    auto page = new QWidget;
    auto l = new QVBoxLayout(page);
    auto card = new AppointmentsDashboardWidget(page);
    l->addWidget(card);
    l->addStretch(1);
    s.push(page);
    QVERIFY(waitUntil([&] { return card->state() == AppointmentsDashboardWidget::State::shown; }));
    // The three numbers come from a single request: 4 records today, of which 2 are pending and 1
    // is in progress. The card does the counting itself.
    QCOMPARE(card->todayCount(), 4);
    QCOMPARE(card->pendingCount(), 2);
    QCOMPARE(card->inProgressCount(), 1);
    QCOMPARE(card->findChild<QLabel*>("pendingBannerText")->text(), QString("2 appointments waiting for confirmation"));
    QVERIFY(card->findChild<QWidget*>("statCard_Pending")->property("redDot").toBool());
    QVERIFY(!card->findChild<QWidget*>("statCard_Today")->property("redDot").toBool());
    QCOMPARE(s.lists().size(), 1);
    QCOMPARE(s.lists().first().query.queryItemValue("date", QUrl::FullyDecoded), QString::fromStdString(today()));
    QTest::qWait(50);
    QVERIFY(card->grab().save(testsupport::screenshotPath("appointments_dashboard_card")));
    // Other changes of the holder ask nothing; a change of business asks again.
    s.root.holder<EntityManagement>()->editBusinessModel(salon(), true);
    QTest::qWait(100);
    QCOMPARE(s.lists().size(), 1);
    auto other = Business::fromJson(Json{{"id", 8}, {"name", "Second Salon"}, {"is_service", true}});
    s.root.holder<EntityManagement>()->editBusinessModel(std::make_shared<const Business>(*other), true);
    QVERIFY(waitUntil([&] { return s.lists().size() == 2; }));
    QCOMPARE(s.lists().last().query.queryItemValue("business_id", QUrl::FullyDecoded), QString("8"));
    s.root.holder<EntityManagement>()->editBusinessModel(salon(), true);
    QVERIFY(waitUntil([&] { return card->state() == AppointmentsDashboardWidget::State::shown && card->pendingCount() == 2; }));
    card->findChild<QPushButton*>("reviewAppointments")->click();
    AppointmentsListView* list = nullptr;
    // The lambda also stores the page it finds, so `list` is set once the wait succeeds.
    QVERIFY(waitUntil([&] { return (list = qobject_cast<AppointmentsListView*>(s.root.pageStack()->top())) != nullptr; }));
    QCOMPARE(list->currentTab(), 0);
}

void TestAppointmentScreens::dashboardCardWithoutBusinessOrAnswer() {
    Screen s;
    s.fake.status_ = 500;
    auto card = new AppointmentsDashboardWidget;
    s.push(card);
    QVERIFY(waitUntil([&] { return card->state() == AppointmentsDashboardWidget::State::error; }));
    QVERIFY(card->findChild<QWidget*>("appointmentsCardError"));
    s.fake.status_ = 200;
    s.fake.records = {appointment(1, "accepted")};
    card->findChild<QWidget*>("appointmentsCardError")->findChild<QPushButton*>()->click();
    QVERIFY(waitUntil([&] { return card->state() == AppointmentsDashboardWidget::State::shown; }));
    // The only record is accepted, so there is nothing to confirm and the banner must be absent.
    QVERIFY(!card->findChild<QWidget*>("pendingBanner"));
    // Without a business the card has nothing to ask for; it hides itself and shows no error.
    s.root.holder<EntityManagement>()->editBusinessModel(nullptr, true);
    QVERIFY(waitUntil([&] { return card->state() == AppointmentsDashboardWidget::State::none; }));
    QVERIFY(!card->isVisible());
}

// An empty text means that the button does not exist. Only pending and accepted appointments can
// be cancelled, and the last four statuses offer no action at all.
void TestAppointmentScreens::actionBarByStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("main");
    QTest::newRow("pending") << "pending" << true << "Reject" << "Accept & Assign Staff";
    QTest::newRow("accepted") << "accepted" << true << "No Show" << "Start Appointment";
    QTest::newRow("in progress") << "in_progress" << false << "" << "Complete";
    QTest::newRow("completed") << "completed" << false << "" << "";
    QTest::newRow("rejected") << "rejected" << false << "" << "";
    QTest::newRow("cancelled") << "cancelled" << false << "" << "";
    QTest::newRow("no show") << "no_show" << false << "" << "";
}

void TestAppointmentScreens::actionBarByStatus() {
    QFETCH(QString, status);
    QFETCH(bool, cancel);
    QFETCH(QString, secondary);
    QFETCH(QString, main);
    Screen s;
    // The temporary byte array lives until the end of this statement, and the record has copied
    // the text by then.
    auto a = AppointmentModel::fromJson(appointment(1, status.toLatin1().constData()));
    auto view = s.push(new AppointmentDetailsView(*a));
    QCOMPARE(view->cancelButton() != nullptr, cancel);
    QCOMPARE(view->secondaryButton() ? view->secondaryButton()->text() : QString(), secondary);
    QCOMPARE(view->mainButton() ? view->mainButton()->text() : QString(), main);
    // Each status that offers an action has a main button, so an empty `main` also means that the
    // whole bar is hidden.
    QCOMPARE(view->actionBar()->isVisible(), !main.isEmpty());
    if (status == "accepted" || status == "pending") {
        QTest::qWait(50);
        QVERIFY(s.root.grab().save(testsupport::screenshotPath(status == "pending" ? "appointment_details_pending"
                                                                                  : "appointment_details_confirmed")));
    }
}

void TestAppointmentScreens::acceptWithStaff() {
    Screen s;
    s.fake.records = {appointment(1, "pending")};
    auto view = s.push(new AppointmentDetailsView(*AppointmentModel::fromJson(s.fake.records[0])));
    QTest::qWait(50);
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("appointment_details_pending")));
    // Closing the sheet without a choice sends nothing.
    DialogService::setNextAnswer(QVariant());
    view->mainButton()->click();
    // The staff request goes out before the sheet opens, so once the sheet has been asked for,
    // that request is already recorded and `first()` below has an entry.
    QVERIFY(waitUntil([&] { return !DialogService::asked().isEmpty(); }));
    QTest::qWait(50);
    QVERIFY(s.world.backend.requestsTo("appointments/1/accept").isEmpty());
    const auto staffAsk = s.world.backend.requestsTo("business/7/staff-for-services").first();
    // One `service_ids[]` per service, with the ids of the service lines (31 and 32) and not those
    // of their products (9 and 10).
    QCOMPARE(QUrl::fromPercentEncoding(staffAsk.rawQuery.toUtf8()), QString("service_ids[]=31&service_ids[]=32"));
    // The sheet's answer is the id of the chosen member, passed as a 64-bit number.
    DialogService::setNextAnswer(qlonglong(61));
    view->mainButton()->click();
    // The status and the end of loading are awaited together, so the checks below see the page at
    // rest.
    QVERIFY(waitUntil([&] { return view->appointment().status == QStringLiteral("accepted") && !view->isLoading(); }));
    QCOMPARE(s.world.backend.requestsTo("appointments/1/accept").first().json, Json({{"assigned_staff_id", 61}}));
    QVERIFY(s.toasts.has(ToastKind::Success, "Appointment accepted"));
    // Several labels can carry this name, so any visible one with the right text will do. The
    // status "accepted" is shown to the user as "Confirmed".
    QVERIFY(waitUntil([&] {
        for (auto* l : view->findChildren<QLabel*>("statusLabel"))
            if (l->isVisible() && l->text() == QLatin1String("Confirmed")) return true;
        return false;
    }));
    QCOMPARE(view->mainButton()->text(), QString("Start Appointment"));
    QVERIFY(view->findChild<QWidget*>("staffCard"));
    // The sheet itself: one row per member, a tap closes it with the member.
    StaffSelectionSheet sheet(QList<BusinessUser>{*BusinessUser::fromJson(s.fake.staff[0]), *BusinessUser::fromJson(s.fake.staff[1])});
    QCOMPARE(sheet.findChildren<QWidget*>("staffRow").size(), 2);
}

void TestAppointmentScreens::noStaffForTheService() {
    Screen s;
    s.fake.records = {appointment(1, "pending")};
    // With an empty staff list the page reports an error and opens no sheet, as there would be
    // nothing to choose.
    s.fake.staff = Json::array();
    auto view = s.push(new AppointmentDetailsView(*AppointmentModel::fromJson(s.fake.records[0])));
    view->mainButton()->click();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "No staff available for this service"); }));
    QVERIFY(DialogService::asked().isEmpty());
    // Without services, nothing at all.
    Json bare = appointment(2, "pending");
    bare["services"] = Json::array();
    auto plain = s.push(new AppointmentDetailsView(*AppointmentModel::fromJson(bare)));
    // The first page has already asked for staff once, so the second is measured against this
    // count and not against zero.
    const int asked = int(s.world.backend.requestsTo("business/7/staff-for-services").size());
    plain->mainButton()->click();
    QTest::qWait(100);
    QCOMPARE(int(s.world.backend.requestsTo("business/7/staff-for-services").size()), asked);
    QVERIFY(plain->findChild<QLabel*>() != nullptr);
}

void TestAppointmentScreens::reasonsAreTrimmedAndRequired() {
    // The dialog: a blank reason cannot be submitted.
    ReasonDialog dialog(QStringLiteral("Rejection Reason"));
    QCOMPARE(dialog.field()->placeholderText(), QString("Enter reason..."));
    dialog.field()->setPlainText("   \n ");
    // An empty optional means that the reason was refused; an accepted reason comes back trimmed
    // at both ends, with its inner spaces kept.
    QVERIFY(!dialog.submit());
    dialog.field()->setPlainText("  Fully booked today \n");
    QCOMPARE(dialog.submit(), std::optional<QString>("Fully booked today"));

    Screen s;
    s.fake.records = {appointment(1, "pending")};
    auto view = s.push(new AppointmentDetailsView(*AppointmentModel::fromJson(s.fake.records[0])));
    // A prepared answer takes the place of the dialog, so the dialog's own check does not run. The
    // page has to refuse a blank reason by itself, and further down it has to trim one.
    DialogService::setNextAnswer(QString("   "));
    view->secondaryButton()->click();
    QVERIFY(waitUntil([&] { return !DialogService::asked().isEmpty(); }));
    QCOMPARE(DialogService::asked().last().title, QString("Rejection Reason"));
    QTest::qWait(50);
    QVERIFY(s.world.backend.requestsTo("appointments/1/reject").isEmpty());
    DialogService::setNextAnswer(QString("  Fully booked today "));
    view->secondaryButton()->click();
    QVERIFY(waitUntil([&] { return !s.world.backend.requestsTo("appointments/1/reject").isEmpty(); }));
    QCOMPARE(s.world.backend.requestsTo("appointments/1/reject").first().json, Json({{"rejection_reason", "Fully booked today"}}));
    // `view` is only compared as an address from here on, because a page that has been closed may
    // already be deleted.
    QVERIFY(waitUntil([&] { return s.root.pageStack()->top() != view; }));  // closed on success
    QVERIFY(s.toasts.has(ToastKind::Success, "Appointment rejected"));
}

void TestAppointmentScreens::aDoublePressOnStartSendsOneRequest() {
    Screen s;
    s.fake.records = {appointment(1, "accepted")};
    // Keeps the first start request open while the second click and the direct call arrive.
    s.fake.actionDelay = 300;
    auto view = s.push(new AppointmentDetailsView(*AppointmentModel::fromJson(s.fake.records[0])));
    QPushButton* start = view->mainButton();
    start->click();
    start->click();
    // Goes past the button, so a disabled button alone would not be enough: the method itself must
    // refuse to run while a request is open.
    view->_startAppointment();
    QVERIFY(waitUntil([&] { return view->appointment().status == QStringLiteral("in_progress") && !view->isLoading(); }));
    QCOMPARE(s.world.backend.requestsTo("appointments/1/start").size(), 1);
    // The button is fetched again and `start` is left alone, since the action bar now belongs to
    // another status.
    QCOMPARE(view->mainButton()->text(), QString("Complete"));
    QVERIFY(!view->cancelButton());
    view->mainButton()->click();
    QVERIFY(waitUntil([&] { return view->appointment().status == QStringLiteral("completed"); }));
    // A completed appointment has no further step, so the bar disappears. It is awaited
    // separately, as it may be hidden a moment after the status changes.
    QVERIFY(waitUntil([&] { return !view->actionBar()->isVisible(); }));
}

void TestAppointmentScreens::noShowIsConfirmed() {
    Screen s;
    s.fake.records = {appointment(1, "accepted")};
    auto view = s.push(new AppointmentDetailsView(*AppointmentModel::fromJson(s.fake.records[0])));
    // False is a refusal in the confirmation dialog, and no request may follow it. The second
    // press answers true and sends exactly one.
    DialogService::setNextAnswer(false);
    view->secondaryButton()->click();
    QVERIFY(waitUntil([&] { return !DialogService::asked().isEmpty(); }));
    QCOMPARE(DialogService::asked().last().title, QString("Mark as No Show?"));
    QTest::qWait(50);
    QVERIFY(s.world.backend.requestsTo("appointments/1/mark-no-show").isEmpty());
    DialogService::setNextAnswer(true);
    view->secondaryButton()->click();
    QVERIFY(waitUntil([&] { return s.world.backend.requestsTo("appointments/1/mark-no-show").size() == 1; }));
    // As with a rejection, success closes the details page.
    QVERIFY(waitUntil([&] { return s.root.pageStack()->top() != view; }));
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included below, after
// the class. Without it the test slots have no meta-object code and the program does not link.
TAVU_TEST_MAIN(TestAppointmentScreens)
}  // namespace test_appointment_screens

#include "test_appointment_screens.moc"
