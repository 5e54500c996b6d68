// The notifications list, a notification's details and the bell of the top
// bars, signed in to the fake cloud with the fake back end behind them.
#include "auth/auth_world.h"
#include "auth/ui/only_when_logged_in.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "widgets/single_image.h"
#include "lan/models/lan_config_service.h"
#include "services_and_utils/ui/my_app.h"
#include "notifications/notification_count_watch.h"
#include "notifications/ui/notification_details_view.h"
#include "notifications/ui/notification_pages.h"
#include "notifications/ui/notifications_button.h"
#include "notifications/ui/notifications_view.h"
#include "notifications/ui/single_notification.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "widgets/back_bar.h"
#include "widgets/circular_spinner.h"
#include "support/qtest_kit.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>
#include <QToolButton>

namespace test_notification_screens {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::ToastRecorder;
using testsupport::waitUntil;

namespace {

// Everything follows from i: the id, the title, the type and the age. With i = 3 the type is
// success, 4 gives info and 5 gives warning, and each record is i hours old, so higher ids are
// older. Keys in extra replace these values or add attachments.
Json notification(int i, bool read, Json extra = Json::object()) {
    Json n{{"id", i},
           {"is_read", read},
           {"title", "Order #A-" + std::to_string(i) + " was paid"},
           {"message", "Grace Auma paid for her order at the counter. Tap to see what was bought."},
           {"notification_type", i % 3 == 0 ? "success" : i % 3 == 1 ? "info" : "warning"},
           {"created_at", QDateTime::currentDateTimeUtc().addSecs(-3600 * i).toString(Qt::ISODate).toStdString()}};
    for (auto& [k, v] : extra.items()) n[k] = v;
    return n;
}

// Carries no currency, so the amount on the card depends on the business alone. The three lines
// hold nothing but ids, which is enough for the "3 items" text.
const Json kOrder{{"id", 17}, {"order_number", "A-17"}, {"status", "cancelled"}, {"grand_total", 45000},
                  {"order_products", Json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}})}};
// The status is in upper case on purpose of the lookup: paymentStatus has to find it in that form,
// as the test of the card tables does.
const Json kPayment{{"id", 88}, {"amount", 45000}, {"status", "FAILED"}, {"payment_reference", "MM-99812"},
                    {"payer_name", "Grace Auma"}, {"payment_method", {{"id", 1}, {"name", "Mobile Money"}, {"slug", "mobile_money"}}},
                    {"created_at", "2026-01-05T10:00:00Z"}};
const Json kProduct{{"id", 203}, {"name", "Bar soap 250 g"}, {"description", "Mild soap for the whole family."}};
const Json kTransfer{{"id", 3}, {"reference_number", "ST-0003"}, {"sender_name", "Main store"}, {"recipient_name", "Ntinda branch"},
                     {"status", "pending"}, {"stock_transfer_products", Json::array({Json::object()})}};
const Json kBusiness{{"id", 7}, {"name", "Mama Nakato Stores"}, {"address", "Plot 4, Kampala Road"}, {"phone_number", "+256700000001"}};

// The back end's notification list, filtered and paged as the real one.
struct Fake {
    // The handlers capture this, so a Fake must stay where it was built for as long as the backend
    // answers requests. They look at items and markStatus when a request comes in, which is why
    // tests may change both between two requests.
    explicit Fake(testsupport::FakeBackend& b) {
        b.on("POST", "notifications/list", [this](const RecordedRequest& r) {
            const std::string filter = r.json.value("filter", std::string("all"));
            Json all = Json::array();
            // For "read" the left side of the comparison is true and keeps records that are read;
            // for "unread" it is false and keeps the others. A record without is_read counts as
            // unread.
            for (const Json& n : items)
                if (filter == "all" || (filter == "read") == n.value("is_read", false)) all.push_back(n);
            // The page and its size are expected as text. A number in either place would make
            // value() throw a type error, so these lines also hold the client to that form.
            const int page = std::stoi(r.json.value("page", std::string("1")));
            const int per = std::stoi(r.json.value("per_page", std::string("15")));
            Json data = Json::array();
            // Pages count from 1. With 16 records and 15 to a page, page 2 starts at index 15 and
            // yields one record; a page past the end yields an empty list.
            for (int i = (page - 1) * per; i < int(all.size()) && i < page * per; ++i) data.push_back(all[i]);
            // Rounds up: 16 records give (16 + 14) / 15 = 2 pages. An empty list would give 0,
            // which is raised to 1. The totals count what the filter left, not all items.
            const int last = std::max(1, int((all.size() + per - 1) / per));
            return CannedResponse::json({{"data", data}, {"meta", {{"total", all.size()}, {"last_page", last}, {"current_page", page}}}});
        });
        b.on("POST", "notifications/mark_as_seen", [this](const RecordedRequest& r) {
            // A refusal returns before any record is touched, so a later reload still shows them
            // unread. The tests look for this message in the error toast.
            if (markStatus != 200) return CannedResponse::json({{"message", "No"}}, markStatus);
            // Records hold a number as id but the request names it as text, hence the conversion
            // before comparing.
            for (Json& n : items)
                if (std::to_string(n.value("id", 0)) == r.json.value("notification_id", std::string())) n["is_read"] = true;
            return CannedResponse::json({{"message", "Marked"}});
        });
        b.on("POST", "notifications/mark_all_as_read", [this](const RecordedRequest&) {
            if (markStatus != 200) return CannedResponse::json({{"message", "Unprocessable"}}, markStatus);
            for (Json& n : items) n["is_read"] = true;
            return CannedResponse::json({{"message", "Done"}});
        });
    }
    std::vector<Json> items;
    // Applies to both mark requests but not to the list, which goes on loading while marks are
    // refused.
    int markStatus = 200;
};

// Members are built from top to bottom and destroyed in reverse. The world has to come first,
// because fake registers its handlers on the world's backend, and the widgets under root are gone
// before that backend is.
struct Screen {
    AuthWorld world{AuthWorld::Options{.withDocuments = true}};
    Fake fake{world.backend};
    MyApp root;
    ToastRecorder toasts;
    explicit Screen(bool signIn = true) {
        registerNotificationPages();
        // A short period lets the tests see several polls within one wait. The setting is static
        // and outlives this object, so the destructor puts the default back.
        NotificationCountWatch::setPollInterval(std::chrono::milliseconds(40));
        if (signIn) {
            // The result goes through a variable because Q_ASSERT drops its argument in builds
            // without assertions; a sign-in written inside it would then not happen.
            bool ok = world.signInEverywhere("uid-42", 42);
            Q_ASSERT(ok);
        }
        // The acting person is a manager unless a test replaces the member afterwards, as
        // orderCardFollowsTheActingPerson does.
        root.holder<EntityManagement>()->editBusinessModel(testsupport::business("shops"), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member("manager"), false);
        root.resize(900, 1100);
        // Shown before any page is pushed: a widget is only visible when its ancestors are, and
        // push waits for that.
        root.show();
    }
    ~Screen() { NotificationCountWatch::setPollInterval(NotificationCountWatch::kDefaultPollInterval); }
    // Returns the page it was given with its own type, so that a test can build, push and keep it
    // in one line. The page is visible by then in the normal case, but its data may still be on
    // the way, so callers wait for that separately.
    template <typename T>
    T* push(T* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    QList<RecordedRequest> lists() const { return world.backend.requestsTo("notifications/list"); }
    // Counts reads of the count document by its path, whether a poll or an explicit refresh caused
    // them. The number only has meaning as a difference between two moments.
    int countReads() const {
        int n = 0;
        for (const RecordedRequest& r : world.cloud.documentRequests())
            if (r.path.contains("notifications_count")) ++n;
        return n;
    }
    // A null value writes a document without the count field, which is another case than no
    // document at all. A number is wrapped as a typed value with its digits as text: 250 becomes
    // {"count": {"integerValue": "250"}}. The document belongs to user 42, the one Screen signs
    // in.
    void setCount(const Json& value) {
        world.cloud.putDocument("notifications_count/42", value.is_null() ? Json::object() : Json{{"count", {{"integerValue", value.dump()}}}});
    }
};

// The list may not exist yet, may exist without showing items, or may show items before its rows
// are found, so all three are checked. Tests wait on this before they touch a row.
bool listShowsRows(NotificationsView* v) {
    return v->list() && v->list()->showing() == PaginateLaravel::Showing::items &&
           !v->findChildren<SingleNotification*>().isEmpty();
}

// findChildren also returns rows that are hidden, and those would spoil counts such as the three
// rows per filter.
QList<SingleNotification*> rows(QWidget* v) {
    QList<SingleNotification*> out;
    for (auto* r : v->findChildren<SingleNotification*>())
        if (r->isVisible()) out << r;
    return out;
}

std::optional<NewNotification> note(const Json& j) { return NewNotification::fromMap(j); }

}  // namespace

class TestNotificationScreens : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each data row, so a dialog answer prepared
    // for one can't reach the next.
    void init() { DialogService::clearAnswers(); }
    void filtersAskTheirOwnPages();
    void emptyListsPerFilter();
    void sixteenGiveFifteenAndLoadMore();
    void markAllRefusedKeepsTheList();
    void markingOneRowAndComingBack();
    void signedOutShowsTheNotice();
    void detailsWithAllFiveCards();
    void orderCardFollowsTheActingPerson_data();
    void orderCardFollowsTheActingPerson();
    void detailsMarkFailureKeepsUnread();
    void aLocalPathIsNeverAPicture();
    void bellBadges_data();
    void bellBadges();
    void badgeComesBackAfterAFailedPoll();
    void bellVisibilityByDesk_data();
    void bellVisibilityByDesk();
    void twentyBellsShareOneWatch();
    void pollPeriodIsInjected_data();
    void pollPeriodIsInjected();
    void bellSignedOutAsksToSignIn();
};

void TestNotificationScreens::filtersAskTheirOwnPages() {
    Screen s;
    // Records 1 to 3 are unread and 4 to 6 read, so each of the two narrower filters leaves three
    // rows.
    for (int i = 1; i <= 6; ++i) s.fake.items.push_back(notification(i, i > 3));
    auto view = s.push(new NotificationsView);
    QVERIFY(waitUntil([&] { return listShowsRows(view); }));
    const Json first = s.lists().first().json;
    QCOMPARE(first.value("filter", ""), std::string("all"));
    QCOMPARE(first.value("page", ""), std::string("1"));
    QCOMPARE(first.value("per_page", ""), std::string("15"));
    QCOMPARE(s.lists().first().header("authorization"), QByteArray("Bearer bearer-stored"));
    QCOMPARE(view->findChild<QLabel*>("headerTitle")->text(), QString("All Notifications"));
    QTest::qWait(50);
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("notifications_all")));
    QStringList labels;
    for (QAction* a : view->filterMenu()->actions()) labels << a->text();
    QCOMPARE(labels, QStringList({"All Notifications", "Unread Only", "Read Only"}));
    // "read" comes last because the subtitle check after the loop expects that filter to be the
    // current one.
    for (const char* f : {"unread", "read"}) {
        // Forgets the earlier requests, so that first() below is the one this filter sent. It must
        // ask for page 1 again, whatever was loaded before.
        s.world.backend.clearRequests();
        view->filterMenu()->findChild<QAction*>(QStringLiteral("filter_") + f)->trigger();
        // The request arrives before its rows are drawn, so the wait covers the rows and the
        // list's name as well as the request.
        QVERIFY(waitUntil([&] { return !s.lists().isEmpty() && listShowsRows(view) &&
                                       view->list()->objectName().endsWith(f); }));
        QCOMPARE(s.lists().first().json.value("filter", ""), std::string(f));
        QCOMPARE(s.lists().first().json.value("page", ""), std::string("1"));
        QCOMPARE(rows(view).size(), 3);
        for (auto* r : rows(view)) QCOMPARE(r->isRead(), QString(f) == "read");
        QTest::qWait(50);
        QVERIFY(s.root.grab().save(testsupport::screenshotPath(QStringLiteral("notifications_") + f)));
    }
    QCOMPARE(view->findChild<QLabel*>("headerSubtitle")->text(), QString("Previously viewed notifications"));
}

// The fake holds no records, so each filter comes back empty and only the wording and the icon
// differ.
void TestNotificationScreens::emptyListsPerFilter() {
    Screen s;
    auto view = s.push(new NotificationsView);
    struct Row {
        const char* filter;
        const char* line;
        const char* second;
        const char* glyph;
    };
    for (const Row& r : {Row{"all", "No notifications yet", "New items will appear here", "emptyBell"},
                         Row{"unread", "No results found", "You are all caught up", "tickedCircleOutline"},
                         Row{"read", "No results found", "No results found", "history"}}) {
        view->setFilter(r.filter);
        QVERIFY(waitUntil([&] { return view->list() && view->list()->showing() == PaginateLaravel::Showing::empty; }));
        QCOMPARE(view->list()->findChild<QLabel*>("emptyLine")->text(), QString(r.line));
        QCOMPARE(view->list()->findChild<QLabel*>("emptySecondLine")->text(), QString(r.second));
        QCOMPARE(view->list()->findChild<QLabel*>("emptyIcon")->property("glyph").toString(), QString(r.glyph));
        // An empty list is shown without its header.
        QVERIFY(!view->list()->findChild<QWidget*>("notificationsHeader"));
    }
}

void TestNotificationScreens::sixteenGiveFifteenAndLoadMore() {
    Screen s;
    // One more than a page of 15, the smallest number that calls for a second page.
    for (int i = 1; i <= 16; ++i) s.fake.items.push_back(notification(i, false));
    auto view = s.push(new NotificationsView);
    QVERIFY(waitUntil([&] { return listShowsRows(view); }));
    QPushButton* more = nullptr;
    // The assignment inside the condition keeps the button that ended the wait for the click
    // below.
    QVERIFY(waitUntil([&] { return (more = view->findChild<QPushButton*>("loadMoreButton")) != nullptr; }));
    // Without a cubit this compares 0 with 15, a plain test failure instead of a null access.
    QCOMPARE(view->list()->cubit() ? int(std::get<APIPaginationLoaded>(view->list()->cubit()->state()).data.size()) : 0, 15);
    more->click();
    QVERIFY(waitUntil([&] {
        // While page 2 loads the state may be of another kind. get_if then returns null and the
        // wait goes on, where std::get would throw.
        const auto* loaded = std::get_if<APIPaginationLoaded>(&view->list()->cubit()->state());
        // The second page brings one record and is added to the first: 15 + 1 = 16. It is also the
        // last page, which sets hasReachedMax.
        return loaded && loaded->data.size() == 16 && loaded->hasReachedMax;
    }));
    QCOMPARE(s.lists().last().json.value("page", ""), std::string("2"));
    // The button may be removed or merely hidden; either will do.
    QVERIFY(waitUntil([&] { return !view->findChild<QPushButton*>("loadMoreButton") ||
                                   !view->findChild<QPushButton*>("loadMoreButton")->isVisible(); }));
}

void TestNotificationScreens::markAllRefusedKeepsTheList() {
    Screen s;
    for (int i = 1; i <= 3; ++i) s.fake.items.push_back(notification(i, false));
    auto view = s.push(new NotificationsView);
    QVERIFY(waitUntil([&] { return listShowsRows(view); }));
    const int before = int(s.lists().size());
    // Set only once the list is there. The count of list requests taken just before is the mark
    // against which a reload would show.
    s.fake.markStatus = 422;
    view->markAllButton()->click();
    // The flag is up as soon as click() returns. Without this check the wait on the next line
    // could pass before the request had even begun.
    QVERIFY(view->isMarkingAll());
    QVERIFY(waitUntil([&] { return !view->isMarkingAll(); }));
    QVERIFY(s.toasts.has(ToastKind::Error, "Unprocessable"));  // the back end's words
    // Leaves time for a reload that must not come; an immediate comparison would pass even if one
    // were about to start.
    QTest::qWait(100);
    QCOMPARE(int(s.lists().size()), before);  // no reload
    // Accepted, the list reloads from page 1 and the count is read at once,
    // without waiting for the next poll.
    s.fake.markStatus = 200;
    // With an hour between polls, a further read of the count can only come from the mark itself.
    NotificationCountWatch::setPollInterval(std::chrono::hours(1));
    // The count is only watched while some bell is attached, so the view gets one for this part of
    // the test.
    auto bell = new NotificationsButton(view);
    QVERIFY(waitUntil([&] { return bell->form() == "live"; }));
    QVERIFY(waitUntil([&] { return NotificationCountWatch::instance().count().has_value(); }));
    // Lets the reads of the new bell settle before they are counted, or a late one would look like
    // the effect of the mark.
    QTest::qWait(60);
    const int reads = s.countReads();
    view->markAllButton()->click();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "All notifications marked as read"); }));
    QVERIFY(waitUntil([&] { return int(s.lists().size()) > before && s.lists().last().json.value("page", "") == "1"; }));
    QVERIFY(waitUntil([&] { return s.countReads() == reads + 1; }));
    QTest::qWait(100);
    QCOMPARE(s.countReads(), reads + 1);  // one read, the hour-long poll not yet due
    delete bell;
}

void TestNotificationScreens::markingOneRowAndComingBack() {
    Screen s;
    for (int i = 1; i <= 3; ++i) s.fake.items.push_back(notification(i, false));
    auto view = s.push(new NotificationsView);
    QVERIFY(waitUntil([&] { return listShowsRows(view); }));
    // The fake keeps its records in the order they were added, so the first row is number 1, the
    // id expected in the request below.
    SingleNotification* row = rows(view).first();
    QVERIFY(row->findChild<QLabel*>("newPill"));
    const int before = int(s.lists().size());
    row->markButton()->click();
    // While the mark runs the row shows it in place: the button disabled
    // with "Marking..." beside a spinner.
    QVERIFY(row->isMarking());
    QCOMPARE(row->markButton()->text(), QString("Marking..."));
    QVERIFY(row->markButton()->isVisible() && !row->markButton()->isEnabled());
    QVERIFY(row->findChild<CircularSpinner*>() && row->findChild<CircularSpinner*>()->isVisible());
    QVERIFY(row->grab().save(testsupport::screenshotPath("notification_row_marking")));
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Success"); }));
    // The id is a number in the record but goes out as text.
    QCOMPARE(s.world.backend.requestsTo("notifications/mark_as_seen").first().json, Json({{"notification_id", "1"}}));
    // An accepted mark reloads the list and its rows are built anew, so the pointer in row must
    // not be used from here on; the checks fetch the rows again.
    QVERIFY(waitUntil([&] { return int(s.lists().size()) > before && listShowsRows(view); }));
    QVERIFY(waitUntil([&] { return !rows(view).isEmpty() && rows(view).first()->isRead(); }));
    QVERIFY(!rows(view).first()->findChild<QLabel*>("newPill"));
    QVERIFY(!rows(view).first()->markButton());
    // Opening one and coming back reloads from page 1.
    const int reloads = int(s.lists().size());
    rows(view).at(1)->open();
    NotificationDetailsView* details = nullptr;
    // The cast gives null for any other page on top, so the wait ends only when the details page
    // is there.
    QVERIFY(waitUntil([&] { return (details = qobject_cast<NotificationDetailsView*>(s.root.pageStack()->top())) != nullptr; }));
    NavigationService::pop(details);
    QVERIFY(waitUntil([&] { return int(s.lists().size()) > reloads; }));
    QCOMPARE(s.lists().last().json.value("page", ""), std::string("1"));
    // A refused mark keeps the row unread.
    s.fake.markStatus = 500;
    // The reload after coming back has to finish first, or the row picked next could be replaced
    // before it is clicked.
    QVERIFY(waitUntil([&] { return listShowsRows(view) && rows(view).size() == 3; }));
    SingleNotification* unread = rows(view).last();
    unread->markButton()->click();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "No"); }));
    // The same row object is asked again, because a refusal doesn't rebuild the list. Its button
    // is enabled once more, so the mark can be tried again.
    QVERIFY(!unread->isRead());
    QVERIFY(unread->markButton() && unread->markButton()->isEnabled());
}

void TestNotificationScreens::signedOutShowsTheNotice() {
    Screen s(false);
    auto view = s.push(new NotificationsView);
    QVERIFY(waitUntil([&] { return view->guard()->showing() == OnlyWhenLoggedIn::Showing::signedOut; }));
    bool found = false;
    // The notice has no name to look it up by here, so all labels are searched for its sentence.
    for (auto* l : view->findChildren<QLabel*>())
        found = found || l->text().contains("The rest of this page is only accessible when signed in.");
    QVERIFY(found);
    QVERIFY(view->markAllButton()->isVisibleTo(view));  // the bar's actions stay
    // Signed out, the page doesn't send a list request at all.
    QVERIFY(s.lists().isEmpty());
}

void TestNotificationScreens::detailsWithAllFiveCards() {
    Screen s;
    QVariantMap opened;
    QString openedName;
    // Registers a plain widget under the name of each page that a card can open, which records the
    // name and the arguments it was opened with. The lambda takes name by value because the loop
    // variable moves on, and the other two by reference.
    for (const char* name : {pages::kOrderDetailsPage, pages::kProductDetailsView, pages::kPaymentDetailsPage, pages::kStockTransferDetailView})
        PageFactory::registerPage(name, [&opened, &openedName, name](const PageArgs& a) {
            opened = a;
            openedName = QString::fromLatin1(name);
            return new QWidget;
        });
    // Runs before opened and openedName are destroyed, since it is declared after them; a page
    // left registered would write to variables that are gone.
    auto guard = qScopeGuard([] {
        for (const char* name : {pages::kOrderDetailsPage, pages::kProductDetailsView, pages::kPaymentDetailsPage, pages::kStockTransferDetailView})
            PageFactory::unregisterPage(name);
    });
    // The type is one without an entry in the pill table, so this also shows the fallback to the
    // bell's colour with the type as text.
    auto n = note(notification(5, false, {{"notification_type", "order_update"}, {"link", "https://shop.example.com/orders/A-17"},
                                          {"order", kOrder}, {"product", kProduct}, {"payment", kPayment},
                                          {"stock_transfer", kTransfer}, {"business", kBusiness}}));
    QVERIFY(n);
    auto view = s.push(new NotificationDetailsView(*n));
    QStringList order;
    // Only direct children are taken, in the order they were added, and other widgets between them
    // are skipped by name. This fixes the order of the cards, not just their presence.
    for (auto* w : view->findChild<QWidget*>("attachedItems")->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->objectName().isEmpty() && w->objectName().endsWith("Card")) order << w->objectName();
    QCOMPARE(order, QStringList({"orderCard", "productCard", "paymentCard", "stockTransferCard", "businessCard"}));
    QVERIFY(view->findChild<QLabel*>("unreadPill"));
    QCOMPARE(view->findChild<QWidget*>("typePill")->property("pillText").toString(), QString("ORDER_UPDATE"));
    QCOMPARE(view->findChild<QWidget*>("typePill")->property("pillColor").toString(), QString("#ff00ad30"));
    QCOMPARE(view->findChild<QLabel*>("orderStatus")->text(), QString("CANCELLED"));
    QCOMPARE(view->findChild<QLabel*>("orderStatus")->property("pillColor").toString(), QString("#ff95a5a6"));
    QCOMPARE(view->findChild<QLabel*>("orderItems")->text(), QString("3 items"));
    // Neither the order nor the business in use supplies a currency, so the amount stands alone.
    // The KES row of orderCardFollowsTheActingPerson shows the other case.
    QCOMPARE(view->findChild<QLabel*>("orderAmount")->text(), QString("45,000.00"));
    QCOMPARE(view->findChild<QWidget*>("paymentStatus")->property("pillText").toString(), QString("FAILED"));
    QCOMPARE(view->findChild<QWidget*>("paymentStatus")->property("pillColor").toString(), QString("#fff44336"));
    QCOMPARE(view->findChild<QLabel*>("transferProducts")->text(), QString("1 product"));
    QCOMPARE(view->findChild<QLabel*>("transferStatus")->text(), QString("Pending"));
    QVERIFY(!view->findChild<QWidget*>("businessPicture"));  // no picture by link
    auto scroll = view->findChild<QWidget*>("detailsScroll");
    QVERIFY(scroll);
    // Makes the window tall enough for the five cards in one picture, then goes back to the usual
    // size for the rest of the test.
    s.root.resize(900, 2000);
    QTest::qWait(100);
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("notification_details_five_cards")));
    s.root.resize(900, 1100);
    // Transfer and payment are handed over as the JSON they came in, so the page that opens can
    // read all their fields without asking again.
    view->openStockTransfer();
    QCOMPARE(openedName, QString("StockTransferDetailView"));
    QCOMPARE(Json::parse(opened.value("json").toString().toStdString())["reference_number"], Json("ST-0003"));
    NavigationService::pop(s.root.pageStack()->top());
    // The next card opens from this page, so it has to be back on top first.
    QVERIFY(waitUntil([&] { return s.root.pageStack()->top() == view; }));
    view->openPayment();
    QCOMPARE(openedName, QString("PaymentDetailsPage"));
    QCOMPARE(Json::parse(opened.value("json").toString().toStdString())["payment_reference"], Json("MM-99812"));
    NavigationService::pop(s.root.pageStack()->top());
    QVERIFY(waitUntil([&] { return s.root.pageStack()->top() == view; }));
    view->openProduct();
    QCOMPARE(openedName, QString("ProductDetailsView"));
    // A product is handed over by its id alone, unlike the two before it.
    QCOMPARE(opened.value("productId").toLongLong(), 203);
    NavigationService::pop(s.root.pageStack()->top());
    QVERIFY(waitUntil([&] { return s.root.pageStack()->top() == view; }));
    // One order line reads "1 item"; none, no line.
    Json one = kOrder;
    one["order_products"] = Json::array({{{"id", 1}}});
    auto single = s.push(new NotificationDetailsView(*note(notification(6, true, {{"order", one}}))));
    QCOMPARE(single->findChild<QLabel*>("orderItems")->text(), QString("1 item"));
    QVERIFY(!single->markButton());  // read: no button
    Json lineless = kOrder;
    lineless["order_products"] = Json::array();
    auto none = s.push(new NotificationDetailsView(*note(notification(7, true, {{"order", lineless}}))));
    QVERIFY(!none->findChild<QLabel*>("orderItems"));
}

// The right to see an order belongs to whoever acts at the moment. The manager in the last row may
// open it, but the same manager with a cashier operator logged in may not: the operator's rights
// count then.
void TestNotificationScreens::orderCardFollowsTheActingPerson_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("cashierOperator");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("opens");
    QTest::newRow("director member") << "director" << false << "" << true;
    QTest::newRow("manager, cashier operator without the right") << "manager" << true << "" << false;
    QTest::newRow("sales member") << "sales" << false << "" << false;
    QTest::newRow("KES business") << "manager" << false << "KES" << true;
}

void TestNotificationScreens::orderCardFollowsTheActingPerson() {
    QFETCH(QString, role);
    QFETCH(bool, cashierOperator);
    QFETCH(QString, currency);
    QFETCH(bool, opens);
    Screen s;
    s.root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role), false);
    // Rows without a currency keep the business that Screen set up, and their amount has no code
    // in front.
    if (!currency.isEmpty()) {
        auto b = Business::fromJson(Json{{"id", 7}, {"name", "Nairobi Deli"},
                                         {"currency", {{"id", 3}, {"code", "KES"}, {"name", "Kenyan Shilling"}, {"symbol", "KSh"}}}});
        s.root.holder<EntityManagement>()->editBusinessModel(std::make_shared<const Business>(*b), false);
    }
    auto* session = s.root.holder<PosSessionProvider>();
    if (cashierOperator) {
        PosOperator op;
        op.operatorName = "Till";
        op.serverId = 44;
        op.roleSlug = "cashier";
        // This operator may sell and nothing else, so the right to view orders is missing.
        op.permissions = {"can_make_sale"};
        session->loginWithOperator(op);
    }
    // Logs out on each way out of the test, including a failed check. It is declared after s, so
    // it runs while root and the session still exist.
    const auto logout = qScopeGuard([session] { session->logout(); });
    QString openedId;
    PageFactory::registerPage(pages::kOrderDetailsPage, [&openedId](const PageArgs& a) {
        openedId = a.value("orderId").toString();
        return new QWidget;
    });
    auto guard = qScopeGuard([] { PageFactory::unregisterPage(pages::kOrderDetailsPage); });
    auto view = s.push(new NotificationDetailsView(*note(notification(5, false, {{"order", kOrder}}))));
    QCOMPARE(view->findChild<QLabel*>("orderAmount")->text(),
             (currency.isEmpty() ? QString() : currency + " ") + "45,000.00");
    // A real mouse click on the card instead of a call to a method, so the path from the click to
    // the permission check is covered too.
    QTest::mouseClick(view->findChild<QWidget*>("orderCard"), Qt::LeftButton, {}, QPoint(20, 20));
    // The card either opens the order or shows the error toast, never both; with a refusal the
    // page isn't built and openedId stays empty.
    QCOMPARE(openedId, opens ? QString("17") : QString());
    QCOMPARE(s.toasts.has(ToastKind::Error, "You don't have permission to view order details"), !opens);
}

void TestNotificationScreens::detailsMarkFailureKeepsUnread() {
    Screen s;
    s.fake.markStatus = 500;
    auto view = s.push(new NotificationDetailsView(*note(notification(9, false))));
    view->markButton()->click();
    // The mark is under way as soon as click() returns, which the direct call below depends on.
    QVERIFY(view->isMarking());
    QCOMPARE(view->markButton()->text(), QString("Marking..."));
    // Called directly, so that the method itself has to refuse the second run and not just its
    // button.
    view->_markAsRead();  // a second press while it runs sends nothing
    QVERIFY(waitUntil([&] { return !view->isMarking(); }));
    QCOMPARE(s.world.backend.requestsTo("notifications/mark_as_seen").size(), 1);
    QVERIFY(s.toasts.has(ToastKind::Error, "No"));
    QVERIFY(view->findChild<QLabel*>("unreadPill"));
    s.fake.markStatus = 200;
    // The failure left the button in place, and a second try on the same page goes through.
    view->markButton()->click();
    QVERIFY(waitUntil([&] { return view->isRead(); }));
    // The pill may go a little later than the flag changes, hence a wait of its own.
    QVERIFY(waitUntil([&] { return !view->findChild<QLabel*>("unreadPill"); }));
    QVERIFY(!view->markButton());
    QVERIFY(s.toasts.has(ToastKind::Success, "Success"));
}

void TestNotificationScreens::aLocalPathIsNeverAPicture() {
    Screen s;
    // The file really exists and can be opened, so the absence of a picture can't be put down to a
    // file that failed to load.
    QTemporaryFile secret;
    QVERIFY(secret.open());
    secret.write("private");
    secret.flush();
    const std::string local = QUrl::fromLocalFile(secret.fileName()).toString().toStdString();
    // The local address is given twice, as the photo of the notification and as a photo of the
    // product, since each has its own place on the page.
    auto view = s.push(new NotificationDetailsView(*note(notification(3, true, {{"photo", local},
                                                                                 {"product", {{"id", 1}, {"name", "Soap"}, {"photos", {local}}}}}))));
    QVERIFY(!view->findChild<SingleImage*>());
    QTest::qWait(50);
    // A web link is shown, fetched through the image cache.
    auto web = s.push(new NotificationDetailsView(*note(notification(4, true, {{"photo", s.world.backend.origin().toStdString() + "/p.png"}}))));
    auto picture = web->findChild<SingleImage*>("notificationPhoto");
    QVERIFY(picture);
    // The widget holds the link as text, which sets it apart from the other kinds of image the
    // variant can hold.
    QVERIFY(std::holds_alternative<QString>(picture->image()));
}

// Three different states of the document mean no badge: it doesn't exist, it has no count, or the
// count is 0. Large counts are shown in full, without a limit such as 99+.
void TestNotificationScreens::bellBadges_data() {
    QTest::addColumn<QByteArray>("count");  // "absent": no document
    QTest::addColumn<QString>("badge");
    QTest::newRow("no document") << QByteArray("absent") << "";
    QTest::newRow("no field") << QByteArray("null") << "";
    QTest::newRow("0") << QByteArray("0") << "";
    QTest::newRow("1") << QByteArray("1") << "1";
    QTest::newRow("250") << QByteArray("250") << "250";
}

void TestNotificationScreens::bellBadges() {
    QFETCH(QByteArray, count);
    QFETCH(QString, badge);
    Screen s;
    if (count != "absent") s.setCount(Json::parse(count.toStdString()));
    auto page = new QWidget;
    auto l = new QVBoxLayout(page);
    BackBar::Options o;
    o.title = "Orders";
    o.showNotifications = true;
    auto bar = new BackBar(o, page);
    l->addWidget(bar);
    l->addStretch(1);
    s.push(page);
    // The bar gives out its bell under a more general type, so the test has to cast it.
    auto bell = qobject_cast<NotificationsButton*>(bar->notificationsButton());
    QVERIFY(bell);
    QVERIFY(waitUntil([&] { return bell->form() == "live"; }));
    // The count has a value once the first read is done, also when there is no document. Without
    // this wait the rows that expect no badge would pass before anything was read.
    QVERIFY(waitUntil([&] { return NotificationCountWatch::instance().count().has_value(); }));
    QTest::qWait(60);
    QCOMPARE(bell->badge() ? QString::number(*bell->badge()) : QString(), badge);
    if (badge == "250") {
        QTest::qWait(600);  // the badge has slid in
        QVERIFY(bar->grab().save(testsupport::screenshotPath("bell_with_badge")));
        // The count follows the document; 0 takes the badge away.
        s.setCount(Json(0));
        // Nothing asks for a refresh here; the short poll of Screen picks the change up.
        QVERIFY(waitUntil([&] { return !bell->badge(); }));
    }
    // A tap opens the notifications.
    bell->face()->tap();
    QVERIFY(waitUntil([&] { return qobject_cast<NotificationsView*>(s.root.pageStack()->top()) != nullptr; }));
}

// A poll that fails shows the plain bell; the next good one shows the count
// again, also when the document still holds what it held before.
void TestNotificationScreens::badgeComesBackAfterAFailedPoll() {
    Screen s;
    s.setCount(Json(7));
    auto bell = new NotificationsButton;
    s.push(bell);
    QVERIFY(waitUntil([&] { return bell->badge() == std::optional<qint64>(7); }));
    const int before = s.countReads();
    s.world.cloud.setDocumentsUnavailable(true);
    // The number of reads must have risen, so that the missing badge comes from the failed poll
    // and not from some earlier state.
    QVERIFY(waitUntil([&] { return s.countReads() > before && !bell->badge(); }));
    // The failure takes away the number only; the bell itself stays in place and live.
    QCOMPARE(bell->form(), QString("live"));
    s.world.cloud.setDocumentsUnavailable(false);
    QVERIFY(waitUntil([&] { return bell->badge() == std::optional<qint64>(7); }));
    // And a later change still shows.
    s.setCount(Json(8));
    QVERIFY(waitUntil([&] { return bell->badge() == std::optional<qint64>(8); }));
}

// Two rows hide the bell: the pos mode, and the lan mode for a client. In lan mode the role
// decides, so a server or a desk without a role keeps its bell.
void TestNotificationScreens::bellVisibilityByDesk_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lanRole");  // -1: none configured
    QTest::addColumn<bool>("shown");
    QTest::newRow("not configured") << int(DesktopMode::notConfigured) << -1 << true;
    QTest::newRow("standard") << int(DesktopMode::standard) << -1 << true;
    QTest::newRow("kiosk") << int(DesktopMode::kiosk) << -1 << true;
    QTest::newRow("pos") << int(DesktopMode::pos) << -1 << false;
    QTest::newRow("lan client") << int(DesktopMode::lan) << int(LanRole::client) << false;
    QTest::newRow("lan server") << int(DesktopMode::lan) << int(LanRole::server) << true;
    QTest::newRow("lan, role none") << int(DesktopMode::lan) << int(LanRole::none) << true;
}

void TestNotificationScreens::bellVisibilityByDesk() {
    QFETCH(int, mode);
    QFETCH(int, lanRole);
    QFETCH(bool, shown);
    Screen s;
    QVERIFY(DesktopModeService::instance().setMode(DesktopMode(mode)).ok());
    // The role is stored per business, here number 7. Rows with -1 leave it unset.
    if (lanRole >= 0) QVERIFY(LanConfigService::instance().setRole(7, LanRole(lanRole)));
    // Both services are single instances that outlive the test, so mode and role would carry over
    // into later tests if they weren't put back.
    auto restore = qScopeGuard([] {
        DesktopModeService::instance().reset();
        LanConfigService::instance().setRole(7, LanRole::none);
    });
    auto bell = new NotificationsButton;
    s.push(bell);
    // The bell settles its visibility some time after it is built; until decided() is true,
    // hidden() says nothing.
    QVERIFY(waitUntil([&] { return bell->decided(); }));
    QCOMPARE(bell->hidden(), !shown);
    QCOMPARE(bell->form() != "none", shown);
    // A hidden bell also has an empty size hint, so it takes no room in a bar's layout.
    QCOMPARE(bell->sizeHint().isEmpty(), !shown);
    // The static rule has to give the same answer as the widget, with no role passed as nullopt.
    QCOMPARE(NotificationsButton::hiddenFor(DesktopMode(mode), lanRole >= 0 ? std::optional<LanRole>(LanRole(lanRole)) : std::nullopt), !shown);
}

void TestNotificationScreens::twentyBellsShareOneWatch() {
    Screen s;
    s.setCount(Json(3));
    // An hour between polls: every read seen here is the watch's first.
    NotificationCountWatch::setPollInterval(std::chrono::hours(1));
    NotificationCountWatch& watch = NotificationCountWatch::instance();
    // The watch is one shared instance and counts its starts over the whole run, so only the
    // difference from here is compared.
    const int started = watch.watchesStarted();
    const int readsBefore = s.countReads();
    QList<NotificationsButton*> bells;
    for (int i = 0; i < 20; ++i) {
        auto page = new QWidget;
        auto l = new QVBoxLayout(page);
        bells << new NotificationsButton(page);
        l->addWidget(bells.last());
        // Each page covers the one before it. The covered bells stay attached, which is why the
        // count below is 20 and not 1.
        s.push(page);
    }
    QVERIFY(waitUntil([&] {
        for (auto* b : bells)
            if (b->badge() != std::optional<qint64>(3)) return false;
        return true;
    }));
    QCOMPARE(watch.attachedCount(), 20);
    QCOMPARE(watch.watchesStarted(), started + 1);
    QCOMPARE(watch.watchedUser(), QString("42"));
    QTest::qWait(100);
    QCOMPARE(s.countReads() - readsBefore, 1);  // twenty bells, one read
    // A mark reads once more at once, for all of them.
    watch.refreshNow();
    QVERIFY(waitUntil([&] { return s.countReads() - readsBefore == 2; }));
    s.setCount(Json(0));
    // The poll is an hour away, so the new value can only reach the bells through this call. It is
    // the third read after the first one and the refresh before it.
    watch.refreshNow();
    QVERIFY(waitUntil([&] {
        for (auto* b : bells)
            if (b->badge()) return false;
        return true;
    }));
    QCOMPARE(s.countReads() - readsBefore, 3);
    // Signed out, the guards drop the live bells and the watch ends.
    s.world.engine->auth()->signOut();
    QVERIFY(waitUntil([&] { return watch.attachedCount() == 0; }));
    QCOMPARE(watch.watchedUser(), QString());
    QCOMPARE(watch.runningInterval(), 0);
    // Another user signs in: the bells follow that user's document.
    s.world.cloud.putDocument("notifications_count/43", Json{{"count", {{"integerValue", "8"}}}});
    QVERIFY(s.world.signInEverywhere("uid-43", 43));
    // Each guard is told to redraw after the new sign-in, so that it builds its live bell again
    // and the watch starts for user 43.
    for (auto* b : bells) qobject_cast<OnlyWhenLoggedIn*>(b->findChild<OnlyWhenLoggedIn*>())->redraw();
    QVERIFY(waitUntil([&] { return watch.watchedUser() == "43" && bells.first()->badge() == std::optional<qint64>(8); }));
}

// An injected 0 stands for the default, so the first row expects 20000 ms to run.
void TestNotificationScreens::pollPeriodIsInjected_data() {
    QTest::addColumn<int>("injectedMs");
    QTest::addColumn<int>("runningMs");
    QTest::newRow("default") << 0 << 20000;
    QTest::newRow("tests") << 25 << 25;
    QTest::newRow("a minute") << 60000 << 60000;
}

void TestNotificationScreens::pollPeriodIsInjected() {
    QFETCH(int, injectedMs);
    QFETCH(int, runningMs);
    Screen s;
    // Set after Screen, whose constructor puts its own short period, and before the bell, so the
    // watch starts with the value under test. Screen's destructor restores the default.
    NotificationCountWatch::setPollInterval(std::chrono::milliseconds(injectedMs));
    auto bell = new NotificationsButton;
    s.push(bell);
    // Without a running watch the interval reads 0, so the bell has to be live first.
    QVERIFY(waitUntil([&] { return bell->form() == "live"; }));
    QCOMPARE(NotificationCountWatch::instance().runningInterval(), runningMs);
    // The getter reports the period in effect: after injecting 0 it gives the default, not the 0.
    QCOMPARE(int(NotificationCountWatch::pollInterval().count()), runningMs);
}

void TestNotificationScreens::bellSignedOutAsksToSignIn() {
    Screen s(false);
    auto bell = new NotificationsButton;
    s.push(bell);
    QVERIFY(waitUntil([&] { return bell->form() == "pleaseLogin"; }));
    // Taken after the bell's own page was pushed, so a page opened by the tap would raise it by
    // one.
    const int pages = s.root.pageStack()->count();
    bell->face()->tap();
    QVERIFY(s.toasts.has(ToastKind::Info, "Please login"));
    // Gives a page that must not open the time to appear before the count is compared.
    QTest::qWait(50);
    QCOMPARE(s.root.pageStack()->count(), pages);
}

TAVU_TEST_MAIN(TestNotificationScreens)
}  // namespace test_notification_screens

#include "test_notification_screens.moc"
