// Check-ins at a golf club as the desk meets them: the session record's
// readings and its two requests against a fake back end, the sessions list
// and its rows, the identity step's search, card look-ups and guest checks,
// the fee step's rates and totals, the scan verdict and the session page.
#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "gaming_session/models/gaming_session_model.h"
#include "gaming_session/new_gaming_session/gaming_step1_identity.h"
#include "gaming_session/new_gaming_session/gaming_session_payment_flow.h"
#include "gaming_session/new_gaming_session/gaming_session_payment_flow_page.h"
#include "gaming_session/new_gaming_session/gaming_step2_fees.h"
#include "gaming_session/ui/gaming_session_details_page.h"
#include "gaming_session/ui/gaming_session_pages.h"
#include "gaming_session/ui/gaming_sessions_list_page.h"
#include "gaming_session/ui/scan_result_page.h"
#include "gaming_session/ui/shared/single_gaming_session_widget.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "payments/models/payment_model.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/scanning/unified_scan_service.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "support/zone_scope.h"
#include "support/qtest_kit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <ctime>

namespace test_gaming_sessions {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::waitUntil;

namespace {

// A record the model refuses comes back as an empty optional, while text that is no JSON at all
// makes the parse throw. Callers that dereference the result at once rely on their literal being
// an acceptable record.
std::optional<GamingSessionModel> read(const char* json) { return GamingSessionModel::fromJson(Json::parse(json)); }

// A club with member green fees by weekday, guest and minor rates.
std::shared_ptr<const Business> club(const char* currency = "UGX", bool greenFees = true) {
    // The fee tests count on these figures: with Sunday's green fee of 46000, the range fee of
    // 15000 and the annual fee of 150000 make the 211000 checked in the fee step.
    Json j{{"id", 7}, {"name", "Lakeside Golf Club"},
           {"main_business_type", {{"id", 12}, {"name", "Sports"}, {"slug", "sports"}}},
           {"range_fees", 15000}, {"annual_subscription_fee", 150000}};
    // A null currency leaves the key out altogether instead of writing a null, so the business is
    // read as one that names no currency.
    if (currency) j["currency"] = {{"id", 2}, {"name", currency}, {"code", currency}, {"symbol", currency}};
    if (greenFees) {
        const char* days[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
        // Every weekday gets a rate of its own, from 40000 on Monday up to 45000 on Saturday and
        // 46000 on Sunday, so a look-up that lands on the wrong day gives a different amount and
        // shows.
        for (int i = 0; i < 7; ++i) j[std::string("green_fees_members_") + days[i]] = 40000 + 1000 * i;
        j["green_fees_non_members"] = 80000;
        j["green_fees_minors"] = 20000;
    }
    auto b = Business::fromJson(j);
    // A refused business becomes a null pointer, which Screen takes as "no business chosen" and
    // does not hand to the holder.
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// Gives a null pointer when the model refuses the record, so a slip in a test's literal shows up
// as a missing person and not as a parse error here.
std::shared_ptr<const BusinessUser> person(const Json& j) {
    auto m = BusinessUser::fromJson(j);
    return m ? std::make_shared<const BusinessUser>(*m) : nullptr;
}

// The amounts stay at 50000 whatever the two paid flags say, so a row with green set to false
// still carries a green fee amount. The name and the time stamp become JSON strings and must not
// be null.
Json sessionJson(int id, const char* name, const char* createdAt, bool green = true, bool range = false) {
    return {{"id", id}, {"business_id", 7}, {"user_name", name}, {"is_member", true}, {"is_green_fees_paid", green},
            {"is_range_fees_paid", range}, {"created_at", createdAt}, {"total_amount", 50000}, {"green_fees_amount", 50000}};
}

using testsupport::ZoneScope;

// A signed-in desk with a visible root window. The members are built in the order written and
// destroyed in reverse, so the fake back end in world is there before the root and outlives it,
// and the toast recorder comes after the root, which shows toasts itself.
struct Screen {
    AuthWorld world;
    MyApp root;
    testsupport::ToastRecorder toasts;
    explicit Screen(const QString& role = "manager", const QStringList& perms = {},
                    std::shared_ptr<const Business> business = club()) {
        registerGamingSessionPages();
        // This setting and the connectivity below are shared by the whole process and are not put
        // back by the destructor; they hold for the tests that follow as well.
        ModalOverlay::setAnimationMs(0);
        testsupport::FakeConnectivity::instance().set(true, false);
        world.storeSignedIn();
        if (business) root.holder<EntityManagement>()->editBusinessModel(business, false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role, perms), false);
        root.resize(480, 900);
        root.show();
    }
    // The destructor's body runs before the members go, so the holder can still be reached through
    // root here. Logging out keeps an operator signed in by one test from lingering into the next.
    ~Screen() { root.holder<PosSessionProvider>()->logout(); }
    // Puts a till operator on top of the account that signed in when the Screen was built. The
    // account stays a manager by default, so a right missing in a test with a cashier operator was
    // taken away by the operator.
    void operatorSignsIn(const QString& role, const QStringList& perms) {
        PosOperator op;
        op.operatorName = "Till";
        op.serverId = 44;
        op.roleSlug = role;
        op.permissions = perms;
        root.holder<PosSessionProvider>()->loginWithOperator(op);
    }
    // Pushes from the page at the bottom of the stack and waits for the new one to show. The
    // wait's result is not checked: the page is returned even if it never became visible. With the
    // first page counted, one push makes a stack of 2.
    template <typename T>
    T* push(T* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    // Gives the first visible widget of the type anywhere below the root, or null. Tests poll it
    // in both directions: until it is not null for a page to open, and until it is null for a page
    // to have gone.
    template <typename T>
    T* shown() const {
        for (T* w : root.findChildren<T*>())
            if (w->isVisible()) return w;
        return nullptr;
    }
    // The list is returned by value, a snapshot of the moment: later requests do not show in it,
    // so a test that waits for one has to call this again on each try.
    QList<RecordedRequest> sent(const QString& path) const { return world.backend.requestsTo(path); }
    // QVERIFY returns from the function it stands in, so a picture that cannot be saved marks the
    // test as failed but lets the caller run on. The wait of 700 ms covers the verdict page's
    // animation of 600 ms.
    void shoot(const QString& name) {
        QTest::qWait(700);  // the verdict's disc has finished growing
        QVERIFY(root.grab().save(testsupport::screenshotPath(name)));
    }
};

// Runs scheduled checks on a clock of the test's own.
struct FakeClock {
    // The clock's time in milliseconds. It moves when advanceTo is called, never by itself.
    qint64 now = 0;
    // Waiting checks with the absolute time at which they fall due, in the order they were
    // scheduled, which need not be the order of their times.
    QList<std::pair<qint64, std::function<void()>>> due;
    FakeClock() {
        // The scheduler is static in the step's class and this lambda holds a pointer to the
        // clock, so two clocks at once would replace each other, and the destructor has to take
        // the lambda out again.
        GamingStep1Identity::setScheduler([this](int ms, std::function<void()> action) { due.append({now + ms, std::move(action)}); });
    }
    ~FakeClock() { GamingStep1Identity::setScheduler({}); }
    // Runs what falls due up to and including t, earliest first. With checks at 500 and 700,
    // advanceTo(600) runs the first and leaves the second waiting. The search for the next one
    // starts afresh after every action, because an action may schedule more. Call it with rising
    // times, as the last line sets the clock to t even if that lies behind.
    void advanceTo(qint64 t) {
        for (;;) {
            int next = -1;
            // The strict comparison between due times keeps the earlier entry on a tie, so two
            // checks for the same millisecond run in the order they were scheduled.
            for (int i = 0; i < due.size(); ++i)
                if (due[i].first <= t && (next < 0 || due[i].first < due[next].first)) next = i;
            if (next < 0) break;
            // The entry is taken out before it runs. The action may append to the list, which can
            // move its storage, and an entry left in place would be found due again on the next
            // turn.
            auto action = due.takeAt(next);
            // The clock stands at the action's own due time while it runs, so a check it schedules
            // counts from there and not from t. A follow-up 100 ms after one due at 500 falls at
            // 600 and still runs within advanceTo(1000).
            now = action.first;
            action.second();
        }
        now = t;
    }
};

// Visibility is judged relative to the given widget: a label on a tab that is itself hidden still
// counts, while one hidden inside that tab does not. Tests compare the result as a list, so the
// number and order of the labels matter too. The widget must not be null.
QStringList labelTexts(QWidget* in, const QString& name) {
    QStringList out;
    for (auto* l : in->findChildren<QLabel*>(name))
        if (l->isVisibleTo(in)) out << l->text();
    return out;
}

}  // namespace

// Tests with a _data partner run once per row of its table. Those that need a window build their
// own Screen, so requests, toasts and pages start afresh, and what is left to reset between runs
// is static state.
class TestGamingSessions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row. Queued dialog answers and
    // the two clocks are static, so without the reset an answer or a fixed date left by one test,
    // even one that failed halfway, would steer the next.
    void init() {
        DialogService::clearAnswers();
        DialogService::clearAsked();
        GamingStep2Fees::setClock({});
        ScanResultPage::setClock({});
    }

    // ------------------------------------------------------------- record

    void recordTable_data() {
        QTest::addColumn<QString>("json");
        // A dash stands for a value that is absent and nothing between two bars for one that is
        // present but empty. The two booleans at the fifth place are written as 1 or 0 and have no
        // absent state.
        QTest::addColumn<QString>("expected");  // id|name|phone|image|member|green|creatorId|creatorName
        // The id comes as text and is read as the number 15. The other values are found in the
        // nested user, where name is preferred to user_name.
        QTest::newRow("nested user fallbacks")
            << R"({"id":"15","user":{"name":"Ann","user_name":"no","phone_number":"0772","profile_image":"p.png"}})"
            << "15|Ann|0772|p.png|0|-|-|-";
        // Presence decides here, not content: the empty user_name is kept, and the nested "Ann" is
        // not used in its stead.
        QTest::newRow("present empty user_name wins") << R"({"user_name":"","user":{"name":"Ann"}})" << "-||-|-|0|-|-|-";
        QTest::newRow("TRUE is a member") << R"({"is_member":"TRUE"})" << "-|-|-|-|1|-|-|-";
        QTest::newRow("2 is not") << R"({"is_member":2})" << "-|-|-|-|0|-|-|-";
        QTest::newRow("yes is not") << R"({"is_member":"yes"})" << "-|-|-|-|0|-|-|-";
        // The JSON number 12.0 is a floating one and gives no id, whereas the text "12" in the
        // next row does.
        QTest::newRow("12.0 is no id") << R"({"id":12.0})" << "-|-|-|-|0|-|-|-";
        QTest::newRow("text 12 is 12") << R"({"id":"12"})" << "12|-|-|-|0|-|-|-";
        // Empty text is read as no amount and not as 0, the same as a null.
        QTest::newRow("empty amount") << R"({"green_fees_amount":""})" << "-|-|-|-|0|-|-|-";
        QTest::newRow("null amount") << R"({"green_fees_amount":null})" << "-|-|-|-|0|-|-|-";
        QTest::newRow("text amount") << R"({"green_fees_amount":"1500"})" << "-|-|-|-|0|1500|-|-";
        // A null created_by_id counts as absent, so the reading goes on to created_by.
        QTest::newRow("created_by fallback") << R"({"created_by_id":null,"created_by":7})" << "-|-|-|-|0|-|7|-";
        QTest::newRow("creator object name") << R"({"created_by_user":{"name":"Jane"}})" << "-|-|-|-|0|-|-|Jane";
        // A creator of the wrong kind is passed over and the record is still read. A user of the
        // wrong kind is treated more strictly: it makes the whole record unreadable, as the next
        // test checks.
        QTest::newRow("creator that is no object") << R"({"created_by_user":"Jane"})" << "-|-|-|-|0|-|-|-";
    }
    void recordTable() {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        const auto s = GamingSessionModel::fromJson(Json::parse(json.toStdString()));
        QVERIFY(s);
        auto t = [](const std::optional<QString>& v) { return v ? *v : QString("-"); };
        // QString::number writes a double with six significant digits, so 1500 comes out as
        // written but 1500000 would read 1.5e+06. Large amounts in the table would need another
        // way of writing them.
        auto n = [](const auto& v) { return v ? QString::number(*v) : QString("-"); };
        const QString got = QStringList{n(s->id), t(s->userName), t(s->phoneNumber), t(s->profileImage),
                                        s->isMember ? "1" : "0", n(s->greenFeesAmount), n(s->createdById), t(s->createdByName)}
                                .join('|');
        QCOMPARE(got, expected);
    }

    void recordWritesAllKeysAndItsCode() {
        // These two shapes refuse the whole record: a user that is no object and payments that are
        // no list. An empty list is accepted and stays a list, distinct from payments that are
        // absent.
        QVERIFY(!read(R"({"user":5})"));
        QVERIFY(!read(R"({"payments":{}})"));
        QVERIFY(read(R"({"payments":[]})")->payments->isEmpty());
        const auto s = read(R"({"id":42,"user_name":"Ann","created_by_user":{"name":"Jane"}})");
        const Json j = s->toJson();
        // The keys are compared as an ordered list, so a changed order fails just as a missing key
        // does. The input had three keys, which shows that absent values are written as nulls and
        // not dropped.
        QCOMPARE(testsupport::keysOf(j), (QStringList{"id", "business_id", "user_id", "is_member", "phone_number", "payments", "card_id",
                                                      "user_name", "profile_image", "is_green_fees_paid", "is_annual_sub_paid",
                                                      "is_range_fees_paid", "green_fees_amount", "range_fees_amount",
                                                      "annual_subscription_amount", "total_amount", "created_at", "updated_at",
                                                      "created_by_id", "created_by_name", "pos_operator_id", "pos_operator_name"}));
        QVERIFY(j["payments"].is_null());
        QVERIFY(j["business_id"].is_null());
        // The name given inside the creator object on reading is written back as a flat
        // created_by_name.
        QCOMPARE(j["created_by_name"], Json("Jane"));
        // The code carries the id as text although the record holds a number, and the comparison
        // is of the exact characters, with no spaces between them.
        QCOMPARE(s->getQRCodeData(), QString(R"({"type":"session","id":"42"})"));
        // For the creator an empty name counts as missing and the next one is tried, unlike
        // user_name, where an empty value stands. When no name is left the answer is "Unknown".
        QCOMPARE(read(R"({"pos_operator_name":"","created_by_name":"Jane"})")->effectiveCreatorName(), QString("Jane"));
        QCOMPARE(read("{}")->effectiveCreatorName(), QString("Unknown"));
        // Blank or "T", fractions, and a zone that keeps the instant.
        QCOMPARE(read(R"({"created_at":"2025-03-04 14:05:00"})")->sessionDate(), QDateTime(QDate(2025, 3, 4), QTime(14, 5)));
        QCOMPARE(read(R"({"created_at":"2025-03-04T14:05:00.250"})")->sessionDate(), QDateTime(QDate(2025, 3, 4), QTime(14, 5, 0, 250)));
        // A stamp with a zone is compared in UTC, so the check holds in whatever zone the machine
        // runs. The stamps without a zone are compared with local times for the same reason.
        QCOMPARE(read(R"({"created_at":"2025-03-04T11:05:00Z"})")->sessionDate()->toUTC(),
                 QDateTime(QDate(2025, 3, 4), QTime(11, 5), Qt::UTC));
        // A stamp that cannot be read costs the date and not the record: read still gives a
        // session here, and its date is empty.
        QVERIFY(!read(R"({"created_at":"soon"})")->sessionDate());
    }

    void validateTable_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");  // empty: none
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("today");
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("message");
        // The number 1 is not taken for true, yet the answer counts as a verdict: the session is
        // "not valid", and the failure text stays empty. Without a message from the server the
        // text follows the verdict.
        QTest::newRow("1 is not true") << 200 << R"({"is_valid":1,"is_today":true})" << false << true << false << "Session is not valid";
        QTest::newRow("true") << 200 << R"({"is_valid":true})" << true << false << false << "Session is valid";
        QTest::newRow("with its session") << 200 << R"({"is_valid":true,"is_today":true,"session":{"id":9},"message":"OK"})" << true
                                          << true << true << "OK";
        // A 422 is a refusal by the server and is shown with the server's own words. It is a
        // verdict like any other, in contrast to the 500 below.
        QTest::newRow("422 message") << 422 << R"({"message":"Another club session"})" << false << false << false
                                     << "Another club session";
        // No verdict: a failure to show, never "not valid".
        QTest::newRow("500 without body") << 500 << "" << false << false << false << "Failed to validate session";
        // The status 200 is not enough: an answer that says success is false holds no verdict, and
        // its message does not take the place of the failure text.
        QTest::newRow("success false") << 200 << R"({"success":false,"message":"Down for maintenance"})" << false << false << false
                                       << "Failed to validate session";
        QTest::newRow("body that is no JSON") << 200 << "<html>" << false << false << false << "Failed to validate session";
        // An unusable session spoils the whole answer. Although is_valid is true, valid comes out
        // false and the failure is set, so nobody is let in on a record that could not be read.
        QTest::newRow("session no object") << 200 << R"({"is_valid":true,"session":"9"})" << false << false << false
                                           << "Failed to validate session";
        QTest::newRow("unreadable session") << 200 << R"({"is_valid":true,"session":{"user":3}})" << false << false << false
                                            << "Failed to validate session";
    }
    void validateTable() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, valid);
        QFETCH(bool, today);
        QFETCH(bool, session);
        QFETCH(QString, message);
        AuthWorld world;
        world.backend.on("POST", "gaming_sessions/validate",
                         CannedResponse::raw(body.toUtf8(), status, "application/json"));
        // The optional tells "no answer yet" from an answer that says invalid, since both would
        // look the same in a plain struct whose flags start as false.
        std::optional<GamingSessionValidation> got;
        GamingSessionModel::validateSession(9, 7, [&](GamingSessionValidation v) { got = v; });
        QVERIFY(waitUntil([&] { return got.has_value(); }));
        QCOMPARE(got->valid, valid);
        QCOMPARE(got->isToday, today);
        QCOMPARE(bool(got->session), session);
        QCOMPARE(got->message, message);
        // Ties the separate failure text to the table without a column of its own: it is filled in
        // exactly those rows whose message is the general failure, and empty for every real
        // verdict, good or bad.
        QCOMPARE(!got->failure.isEmpty(), message == QLatin1String("Failed to validate session"));
        const Json sent = world.backend.requestsTo("gaming_sessions/validate").last().json;
        // Both ids travel as numbers here. The member search further down sends its business_id as
        // the text "7", so the two requests must not be made alike.
        QCOMPARE(sent, Json::parse(R"({"type":"session","id":9,"business_id":7})"));
        QCOMPARE(testsupport::keysOf(sent), (QStringList{"type", "id", "business_id"}));
        // The scan dispatch takes the same road and the same verdict.
        std::optional<Json> viaScan;
        UnifiedScanService::serviceEnvironment(nullptr, nullptr, nullptr)
            .validateSession(9, 7, [&](const Json& r, const QString& failure) {
                // The answer is stored before the comparison, because a failing QCOMPARE leaves
                // the lambda at once, and the wait below would then run until its time is up.
                viaScan = r;
                QCOMPARE(failure, got->failure);
            });
        QVERIFY(waitUntil([&] { return viaScan.has_value(); }));
        QCOMPARE((*viaScan)["valid"].get<bool>(), valid);
        QCOMPARE(QString::fromStdString((*viaScan)["message"].get<std::string>()), message);
        // The session under this key is an object just when the direct call had one, so a caller
        // can tell the two cases by the value's type.
        QCOMPARE((*viaScan)["session"].is_object(), session);
    }

    void getByIdReadsTheBareRecord() {
        AuthWorld world;
        // The record is the whole body, with no "data" around it as in the list's answer. The
        // business goes along as a query value, which is checked below.
        world.backend.on("GET", "gaming_sessions/9", CannedResponse::json(sessionJson(9, "Ann", "2025-03-04 14:05:00")));
        std::optional<ReadRecord<GamingSessionModel>> got;
        GamingSessionModel::getById(9, 7, [&](const ReadRecord<GamingSessionModel>& s) { got = s; });
        QVERIFY(waitUntil([&] { return got.has_value(); }));
        QVERIFY(got->ok());
        QCOMPARE(got->record->userName.value_or(""), QString("Ann"));
        QCOMPARE(world.backend.requestsTo("gaming_sessions/9").last().query.queryItemValue("business_id"), QString("7"));
        // Only a 404 is "not found"; a server failure is an error with its reason.
        world.backend.on("GET", "gaming_sessions/10", CannedResponse::json({{"message", "No such session"}}, 404));
        world.backend.on("GET", "gaming_sessions/11", CannedResponse::json({{"message", "Server resting"}}, 500));
        for (int id : {10, 11}) {
            // Without the reset the wait below would be satisfied at once by the previous answer,
            // and the second id would be judged by the first one's result.
            got.reset();
            GamingSessionModel::getById(id, 7, [&](const ReadRecord<GamingSessionModel>& s) { got = s; });
            QVERIFY(waitUntil([&] { return got.has_value(); }));
            QVERIFY(!got->ok());
            QCOMPARE(got->notFound(), id == 10);
            if (id == 11) QCOMPARE(got->error, QString("Server resting"));
        }
    }

    // ------------------------------------------------------------- list

    void listTabsAskByFilter() {
        Screen s;
        // The answer depends on the filter asked for: history gets three rows and the other tabs
        // none, so one handler serves both the filled and the empty state. The second row has a
        // user that is no object, which the model refuses.
        s.world.backend.on("GET", "gaming_sessions", [](const RecordedRequest& r) {
            Json data = Json::array();
            if (r.query.queryItemValue("filter") == "history") {
                data.push_back(sessionJson(1, "Ann", "2025-03-04 14:05:00"));
                data.push_back({{"id", 2}, {"user", 5}});  // unreadable
                data.push_back(sessionJson(3, "Bob", "2025-03-03 09:00:00", false, false));
            }
            // The last page is 1, so there is no second page to fetch. The later count of four
            // requests, all for page 1, rests on that.
            return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", data.size()}}}});
        });
        auto page = s.push(new GamingSessionsListPage(true, false, 0));
        // In the order of the tabs: the index here is the one given to selectTab, so moving a tab
        // means moving its filter as well.
        const char* filters[] = {"all_today", "members_today", "non_members_today", "history"};
        for (int i = 0; i < 4; ++i) {
            // The first turn selects tab 0, which is already open. It must not lead to a second
            // request, or the total of four below would be five.
            page->selectTab(i);
            QVERIFY(waitUntil([&] {
                for (const auto& r : s.sent("gaming_sessions"))
                    if (r.query.queryItemValue("filter") == filters[i]) return true;
                return false;
            }));
        }
        for (const auto& r : s.sent("gaming_sessions")) {
            QCOMPARE(r.query.queryItemValue("business_id"), QString("7"));
            QCOMPARE(r.query.queryItemValue("per_page"), QString("16"));
            QCOMPARE(r.query.queryItemValue("page"), QString("1"));
        }
        QCOMPARE(s.sent("gaming_sessions").size(), 4);
        // Three rows came in, two turn into session widgets and the unreadable one into a label of
        // its own. A bad row is thus shown in its place, neither dropped nor allowed to spoil the
        // rest.
        QVERIFY(waitUntil([&] { return page->tab(3)->findChildren<SingleGamingSessionWidget*>().size() == 2; }));
        QCOMPARE(page->tab(3)->findChildren<QLabel*>("unreadableSession").size(), 1);
        page->selectTab(0);
        QVERIFY(waitUntil([&] { return labelTexts(page->tab(0), "sessionsEmptyHeading") == QStringList{"No sessions today"}; }));
        page->selectTab(3);
        s.shoot("gaming_sessions_list");
        // Back on a tab: its rows stay, nothing is asked again.
        QCOMPARE(s.sent("gaming_sessions").size(), 4);
        QVERIFY(page->newSessionButton());
        QTest::mouseClick(static_cast<QPushButton*>(page->newSessionButton()), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return s.shown<GamingStep1Identity>() != nullptr; }));
    }

    void listTabIndexAndRight_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("operatorRole");
        QTest::addColumn<QStringList>("operatorPerms");
        QTest::addColumn<bool>("newSession");
        // An index outside the four tabs is brought to the nearest end: 7 opens tab 3, and -1
        // opens tab 0.
        QTest::newRow("7 is history") << 7 << 3 << "" << QStringList() << true;
        QTest::newRow("-1 is all today") << -1 << 0 << "" << QStringList() << true;
        // The account behind is a manager, who gets the button in the rows above. Once an operator
        // is signed in, it is the operator's rights that decide.
        QTest::newRow("cashier operator") << 1 << 1 << "cashier" << QStringList{"can_make_sale"} << false;
        QTest::newRow("operator with the right") << 2 << 2 << "cashier" << QStringList{"can_create_sessions"} << true;
        // The role alone grants the right here, with an empty list of permissions, and it is
        // recognised in capitals as well.
        QTest::newRow("sales operator") << 0 << 0 << "SALES" << QStringList() << true;
    }
    void listTabIndexAndRight() {
        QFETCH(int, index);
        QFETCH(int, tab);
        QFETCH(QString, operatorRole);
        QFETCH(QStringList, operatorPerms);
        QFETCH(bool, newSession);
        Screen s;
        s.world.backend.on("GET", "gaming_sessions", CannedResponse::json({{"data", Json::array()}, {"meta", {{"last_page", 1}}}}));
        if (!operatorRole.isEmpty()) s.operatorSignsIn(operatorRole, operatorPerms);
        auto page = s.push(new GamingSessionsListPage(false, true, index));
        QCOMPARE(page->currentTab(), tab);
        QVERIFY(page->tab(tab));
        QCOMPARE(page->newSessionButton() != nullptr, newSession);
    }

    void rowTimes_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        QTest::newRow("as written") << QByteArray("UTC") << "2025-03-04 14:05:00" << "2:05 PM" << "Mar 4";
        QTest::newRow("zoned, Kampala") << QByteArray("Africa/Kampala") << "2025-03-04T11:05:00Z" << "2:05 PM" << "Mar 4";
        // Kampala is three hours ahead of UTC, so 22:30 becomes 1:30 on the next day. The date has
        // to be taken after the shift, or the row would show Mar 4 beside a time that belongs to
        // Mar 5.
        QTest::newRow("zoned past local midnight") << QByteArray("Africa/Kampala") << "2025-03-04T22:30:00Z" << "1:30 AM" << "Mar 5";
        QTest::newRow("unreadable") << QByteArray("UTC") << "later" << "" << "";
    }
    void rowTimes() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, stamp);
        QFETCH(QString, time);
        QFETCH(QString, date);
        ZoneScope tz(zone.constData());
        const QLocale before;
        // A German default locale would give a 24-hour time and German month names to any text
        // that followed it. The expected texts stay English, so the row must format with a locale
        // of its own.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        GamingSessionModel s;
        s.createdAt = stamp;
        const QString gotTime = SingleGamingSessionWidget::timeText(s);
        const QString gotDate = SingleGamingSessionWidget::dateText(s);
        // The locale is restored before the comparisons, because a failing QCOMPARE returns at
        // once and would leave German set for the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(gotTime, time);
        QCOMPARE(gotDate, date);
    }

    // ------------------------------------------------------------- identity

    void searchDebounce_data() {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("searched");
        // The pauses of 200 and 250 ms are too short to let a search out, while the 600 ms in the
        // next row are enough. The delay therefore lies above 250 and at most at 600 ms, and
        // typing starts it anew.
        QTest::newRow("0, 200, 450 ms") << QList<int>{0, 200, 450} << QStringList{"g", "gr", "gra"} << QStringList{"gra"};
        QTest::newRow("0 and 600 ms") << QList<int>{0, 600} << QStringList{"g", "gr"} << QStringList{"g", "gr"};
        QTest::newRow("spaces") << QList<int>{0, 100} << QStringList{" ", "  "} << QStringList{};
        QTest::newRow("trimmed") << QList<int>{0} << QStringList{"  ann "} << QStringList{"ann"};
    }
    void searchDebounce() {
        QFETCH(QList<int>, times);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, searched);
        Screen s;
        s.world.backend.on("POST", "business_users/search", CannedResponse::json(Json::array()));
        // The clock is installed before the step is made, so none of the step's checks go to a
        // real timer. It has no way to cancel a check: an outdated one still runs and has to do
        // nothing by itself.
        FakeClock clock;
        auto step = s.push(new GamingStep1Identity);
        for (int i = 0; i < times.size(); ++i) {
            // The clock moves before the text changes, so a check that falls due up to this moment
            // still sees the earlier text. That is how "g" gets searched in the row with 600 ms.
            clock.advanceTo(times[i]);
            step->searchField()->setText(texts[i]);
        }
        // Far beyond the last keystroke of every row, so whatever is still waiting runs now.
        clock.advanceTo(10000);
        // The searches the clock let through have arrived; a moment more for
        // one that should not have gone to show.
        QVERIFY(waitUntil([&] { return s.sent("business_users/search").size() >= searched.size(); }));
        QTest::qWait(150);
        QStringList got;
        for (const auto& r : s.sent("business_users/search")) {
            got << QString::fromStdString(r.json["query"].get<std::string>());
            QCOMPARE(r.json["business_id"], Json("7"));
        }
        QCOMPARE(got, searched);
        if (!searched.isEmpty()) QVERIFY(waitUntil([&] { return !step->isSearching(); }));
    }

    void searchDropsLateAnswers() {
        Screen s;
        // The older search gets its answer 500 ms late and the newer one at once, so the answers
        // arrive in the opposite order to the questions. The differing names show which of them
        // ended up on the page.
        s.world.backend.on("POST", "business_users/search", [](const RecordedRequest& r) {
            const std::string q = r.json["query"].get<std::string>();
            CannedResponse c = CannedResponse::json(Json::array({{{"id", q == "gr" ? 1 : 2}, {"name", q == "gr" ? "Old" : "Grace"}}}));
            c.delayMs = q == "gr" ? 500 : 0;
            return c;
        });
        FakeClock clock;
        auto step = s.push(new GamingStep1Identity);
        step->searchField()->setText("gr");
        clock.advanceTo(600);
        step->searchField()->setText("grace");
        clock.advanceTo(1200);
        // Both searches have gone out and the step already counts as idle, although the answer to
        // the first may still be on its way: the newest search alone decides whether it is
        // searching.
        QVERIFY(waitUntil([&] { return s.sent("business_users/search").size() == 2 && !step->isSearching(); }));
        QTest::qWait(700);  // the older answer has arrived by now
        QCOMPARE(step->searchResults().size(), 1);
        QCOMPARE(step->searchResults()[0]->name, QString("Grace"));
        s.shoot("gaming_identity_step");
        // A failed search says why and shows no cards.
        s.world.backend.on("POST", "business_users/search", CannedResponse::json({{"message", "Search is down"}}, 503));
        // Called directly, past the delay that typing goes through. The results still hold Grace
        // at this point, so the empty list checked below proves that a failure clears them.
        step->_searchMembers("peter");
        QVERIFY(waitUntil([&] { return step->errorMessage().has_value(); }));
        QCOMPARE(*step->errorMessage(), QString("Search is down"));
        QVERIFY(step->searchResults().isEmpty());
    }

    void cardLookups() {
        Screen s;
        s.world.backend.on("GET", "business_users/by-username/grace", CannedResponse::json({{"id", 61}, {"name", "Grace"}, {"user_id", 6}}));
        auto step = s.push(new GamingStep1Identity);
        // A member card reaches the fee step as a member.
        BackendWebHost::setAddress(s.world.backend.origin() + "/");
        // The next dialog hands back this link as if it had been scanned. It begins with the
        // address set just above, and its last part, grace, is the name asked for at the canned
        // path.
        DialogService::setNextAnswer(s.world.backend.origin() + "/my/grace");
        step->_scanMemberCard();
        QVERIFY(waitUntil([&] { return s.shown<GamingStep2Fees>() != nullptr; }));
        QCOMPARE(labelTexts(s.shown<GamingStep2Fees>(), "memberBadge"), QStringList{"MEMBER"});
        // The fee step is taken off again, and the wait makes sure it is gone, so the checks that
        // follow meet the identity step on top.
        NavigationService::pop(s.shown<GamingStep2Fees>());
        QVERIFY(waitUntil([&] { return s.shown<GamingStep2Fees>() == nullptr; }));
        // Unknown to both: the red box.
        step->_fetchMemberByUsername("nobody");
        QVERIFY(waitUntil([&] { return !step->isScanning() && step->errorMessage().has_value(); }));
        QCOMPARE(*step->errorMessage(), QString("User not found in the system"));
        // The search goes in two stages: a name not found among the members of the business is
        // looked up once among all users before the error is shown.
        QCOMPARE(s.sent("users/by-username/nobody").size(), 1);
        // One encoded segment; names that step elsewhere are never asked.
        step->_fetchMemberByUsername("a/b");
        // The slash goes out as %2F. Left as it is, it would split the name into two path segments
        // and ask a different address.
        QVERIFY(waitUntil([&] { return s.sent("business_users/by-username/a%2Fb").size() == 1 && !step->isScanning(); }));
        // Counts both stages of the look-up, since the member path and the user path both contain
        // "by-username".
        auto lookups = [&] {
            int n = 0;
            for (const auto& r : s.world.backend.requests()) n += r.apiPath.contains("by-username") ? 1 : 0;
            return n;
        };
        const int before = lookups();
        // In a URL the dots would be resolved as steps within the path, and an empty name would
        // leave the path without its last part. These names get the error within the call itself,
        // so nothing is waited for before it is compared.
        for (const char* name : {"..", ".", ""}) {
            step->_fetchMemberByUsername(name);
            QCOMPARE(*step->errorMessage(), QString("User not found in the system"));
        }
        // Gives a request that should not have been sent the time to arrive, as the count right
        // after the calls would miss it.
        QTest::qWait(100);
        QCOMPARE(lookups(), before);
        // A session code here is no member card.
        DialogService::setNextAnswer(QString(R"({"type":"session","id":"42"})"));
        step->_scanMemberCard();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Info, "This is a session QR code. Please scan a member card instead."); }));
    }

    void addMemberSheetFollowsTheActingRight_data() {
        QTest::addColumn<QString>("operatorRole");
        QTest::addColumn<QStringList>("operatorPerms");
        QTest::addColumn<bool>("offered");
        QTest::newRow("the manager") << "" << QStringList() << true;
        QTest::newRow("cashier operator") << "cashier" << QStringList{"can_make_sale"} << false;
        QTest::newRow("operator with the right") << "cashier" << QStringList{"can_create_members"} << true;
    }
    void addMemberSheetFollowsTheActingRight() {
        QFETCH(QString, operatorRole);
        QFETCH(QStringList, operatorPerms);
        QFETCH(bool, offered);
        Screen s;
        // No answer is set up for the member look-up, so Sarah is found among the users only. That
        // is the case in which the sheet offers to add her. Her id of 0 matters further down.
        s.world.backend.on("GET", "users/by-username/sarah", CannedResponse::json({{"id", 0}, {"name", "Sarah"}, {"username", "sarah"}}));
        if (!operatorRole.isEmpty()) s.operatorSignsIn(operatorRole, operatorPerms);
        auto step = s.push(new GamingStep1Identity);
        step->_fetchMemberByUsername("sarah");
        QWidget* sheet = nullptr;
        // The lambda assigns the sheet while it waits, so the pointer used below is the one found
        // by the last, successful try.
        QVERIFY(waitUntil([&] { return (sheet = s.root.findChild<QWidget*>("addMemberSheet")) != nullptr; }));
        auto add = sheet->findChild<QPushButton*>("addMemberButton");
        // Without the right the button is not there at all, not merely disabled, and the remaining
        // button reads "Close", as there is nothing to cancel.
        QCOMPARE(add != nullptr, offered);
        QCOMPARE(sheet->findChild<QPushButton*>("addMemberClose")->text(), offered ? QString("Cancel") : QString("Close"));
        if (!add) return;
        // Id 0 names nobody: the membership payment is never opened for it.
        add->click();
        QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "User not found in the system"); }));
        // The two pages are the first one and the identity step. A membership payment would have
        // made a third.
        QCOMPARE(s.root.pageStack()->count(), 2);
    }

    void guestTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("result");
        // The phone is too short as well, but the name is checked first and one message is shown
        // at a time.
        QTest::newRow("no name first") << " " << "12" << "256" << "Please enter a name";
        QTest::newRow("no phone") << "Ann" << "  " << "256" << "Please enter a phone number";
        QTest::newRow("8 characters") << "Ann" << "77210020" << "256" << "Please enter a valid phone number";
        QTest::newRow("9 digits") << "Ann" << "772100200" << "256" << "+256772100200";
        // The leading 0 is dropped before the country code is put in front, so this gives the same
        // number as the nine digits above. Ten digits without a 0, in the next row, are kept
        // whole.
        QTest::newRow("0 and 9 digits") << "Ann" << "0772100200" << "256" << "+256772100200";
        QTest::newRow("10 without 0") << "Ann" << "7721002001" << "256" << "+2567721002001";
        QTest::newRow("11 characters") << "Ann" << "07721002001" << "256" << "Please enter a valid phone number";
        QTest::newRow("Kenya") << "Ann" << "0712345678" << "254" << "+254712345678";
    }
    void guestTable() {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, result);
        const auto check = GamingStep1Identity::checkGuest(name, phone, code);
        // The check yields either a prepared phone or an error. Joining them lets one column of
        // the table hold both outcomes.
        QCOMPARE(check.phone.value_or(check.error), result);
    }

    void guestReachesTheFeesWithThePreparedPhone() {
        Screen s;
        auto step = s.push(new GamingStep1Identity);
        // The second tab holds the guest form. The member search is on the first.
        step->tabBar()->setCurrentIndex(1);
        step->nameField()->setText("Daniel Otim");
        step->phoneField()->setText("0783111222");
        step->setSelectedCountry(*CountryList::byCountryCode("KE"));
        step->_proceedAsNonMember();
        GamingStep2Fees* fees = nullptr;
        QVERIFY(waitUntil([&] { return (fees = s.shown<GamingStep2Fees>()) != nullptr; }));
        QCOMPARE(labelTexts(fees, "memberBadge"), QStringList{"NON-MEMBER"});
        // The club's rate for non-members, which does not change with the weekday, so this test
        // needs no fixed clock.
        QCOMPARE(fees->greenFeesAmount(), 80000.0);
        QCOMPARE(labelTexts(fees, "personName"), QStringList{"Daniel Otim"});
    }

    // ------------------------------------------------------------- fees

    void greenFeeTable_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("member");
        QTest::addColumn<bool>("minor");
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("subtitle");
        // Sunday is the last of the seven rates, 40000 plus six times 1000. The date is passed in,
        // so the result does not depend on the day the test runs.
        QTest::newRow("member on Sunday") << QDate(2026, 3, 8) << true << false << 46000.0 << "Member rate (Sunday)";
        QTest::newRow("member on Monday") << QDate(2026, 3, 9) << true << false << 40000.0 << "Member rate (Monday)";
        QTest::newRow("guest") << QDate(2026, 3, 8) << false << false << 80000.0 << "Non-member rate";
        // Being a minor is asked first and outweighs membership: 20000 and not the 46000 a member
        // pays on that Sunday.
        QTest::newRow("member and minor") << QDate(2026, 3, 8) << true << true << 20000.0 << "Minor rate";
    }
    void greenFeeTable() {
        QFETCH(QDate, day);
        QFETCH(bool, member);
        QFETCH(bool, minor);
        QFETCH(double, fee);
        QFETCH(QString, subtitle);
        // The club is a temporary here. It lives until the end of the full expression, so the
        // plain pointer is valid for the call but must not be kept beyond it.
        QCOMPARE(GamingStep2Fees::_calculateGreenFees(club().get(), member, minor, day), fee);
        QCOMPARE(GamingStep2Fees::_getGreenFeeDescription(member, minor, day), subtitle);
        // With no rates set the fee is 0 for all the rows, whatever the person or the day; the fee
        // step shows this as "Not set".
        QCOMPARE(GamingStep2Fees::_calculateGreenFees(club("UGX", false).get(), member, minor, day), 0.0);
    }

    void weekdayAtMidnight_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("23:59 Saturday") << QDateTime(QDate(2026, 3, 7), QTime(23, 59)) << "Member rate (Saturday)";
        QTest::newRow("00:01 Sunday") << QDateTime(QDate(2026, 3, 8), QTime(0, 1)) << "Member rate (Sunday)";
    }
    void weekdayAtMidnight() {
        QFETCH(QDateTime, now);
        QFETCH(QString, subtitle);
        Screen s;
        // Set before the step is made, so that it never sees the real date. The two rows lie two
        // minutes apart, and the rate and its description must change together between them.
        GamingStep2Fees::setClock([now] { return now; });
        auto fees = s.push(new GamingStep2Fees(testsupport::member("customer"), true, false));
        QCOMPARE(fees->greenDescription(), subtitle);
        // The choice between two amounts fits just these rows: any day but Sunday is expected to
        // cost Saturday's 45000.
        QCOMPARE(fees->greenFeesAmount(), now.date().dayOfWeek() == 7 ? 46000.0 : 45000.0);
    }

    void feeSelectionAndTotal() {
        Screen s;
        GamingStep2Fees::setClock([] { return QDateTime(QDate(2026, 3, 8), QTime(10, 0)); });
        // The yearly fee is unpaid, so the option for it appears, with the date it ran out as its
        // subtitle. It is not chosen beforehand: the total starts at the green fee alone.
        auto owing = person({{"id", 5}, {"name", "Peter"}, {"fee_status", {{"is_annual_subscription_paid", false},
                                                                         {"annual_subscription_expires", "2026-01-31"}}}});
        auto fees = s.push(new GamingStep2Fees(owing, true, false));
        QCOMPARE(fees->isSelected("green"), true);
        QCOMPARE(fees->total(), 46000.0);
        QVERIFY(fees->continueButton()->isEnabled());
        QVERIFY(fees->findChild<QWidget*>("feeOption_annual"));
        QCOMPARE(labelTexts(fees->findChild<QWidget*>("feeOption_annual"), "feeSubtitle"), QStringList{"Expired: 2026-01-31"});
        fees->setSelected("annual", true);
        fees->setSelected("range", true);
        QCOMPARE(fees->total(), 46000.0 + 15000 + 150000);
        // The labels share one name, so the list holds the three chosen fees in their order and
        // then their sum. It is polled, since the labels need not be redrawn by the time
        // setSelected returns.
        QVERIFY(waitUntil([&] { return labelTexts(fees, "totalAmount") == QStringList({"UGX 46,000", "UGX 15,000", "UGX 150,000", "UGX 211,000"}); }));
        s.shoot("gaming_fee_step");
        // The annual fee alone does not open the payment.
        fees->setSelected("green", false);
        // With green and range both off, the annual fee is the one still chosen. The total is then
        // not 0, so the button cannot simply follow the total.
        fees->setSelected("range", false);
        QVERIFY(!fees->continueButton()->isEnabled());
        // A member paid up sees the notice and no annual option.
        auto paid = s.push(new GamingStep2Fees(person({{"id", 6}, {"name", "Grace"}, {"fee_status", {{"is_annual_subscription_paid", true}}}}),
                                               true, false));
        QVERIFY(paid->findChild<QWidget*>("subscriptionUpToDate"));
        QVERIFY(!paid->findChild<QWidget*>("feeOption_annual"));
    }

    void unsetGreenFeeIsNeverCharged() {
        Screen s("manager", {}, club("UGX", false));
        auto fees = s.push(new GamingStep2Fees(testsupport::member("customer"), false, false, QString("+256772100200")));
        // The green fee is normally chosen from the start. With no rate set it is not, and its box
        // is disabled, so it cannot be added by hand.
        QCOMPARE(fees->isSelected("green"), false);
        QCOMPARE(labelTexts(fees->findChild<QWidget*>("feeOption_green"), "feeAmount"), QStringList{"Not set"});
        QVERIFY(!fees->findChild<QWidget*>("feeOption_green")->findChild<QCheckBox*>()->isEnabled());
        QCOMPARE(fees->total(), 0.0);
        QVERIFY(!fees->continueButton()->isEnabled());
        // The direct call goes past the disabled button: the method itself has to refuse when
        // nothing can be paid, and the stack stays at two pages.
        fees->_proceedToPayment();
        QCOMPARE(s.root.pageStack()->count(), 2);
        // The range fee is set: with it the payment opens, with the guest's phone.
        fees->setSelected("range", true);
        QVERIFY(fees->continueButton()->isEnabled());
        fees->_proceedToPayment();
        QVERIFY(waitUntil([&] { return s.root.pageStack()->count() == 3; }));
        // The cast gives null if some other page is on top, which the next check catches before
        // the flow is read.
        auto payment = qobject_cast<GamingSessionPaymentFlowPage*>(s.root.pageStack()->top());
        QVERIFY(payment);
        // A reference into the payment page's flow. It is read here, before the page is popped,
        // and must not be used after that.
        const GamingPaymentInputs& in = payment->flow()->inputs();
        QVERIFY(in.rangeFeesPaid && !in.greenFeesPaid);
        QCOMPARE(in.totalAmount, in.rangeFeesAmount);
        payment->flow()->shutDown();
        // A payment that ends with true closes this step and the one beneath.
        NavigationService::pop(payment, true);
        // The stack goes from three pages to one: the payment is popped, the fee step closes in
        // answer to its result, and the first page stays.
        QVERIFY(waitUntil([&] { return s.root.pageStack()->count() == 1; }));
    }

    // ------------------------------------------------------------- verdict

    void daysAgoTable_data() {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("days");
        // Twenty minutes past midnight in Kampala, three hours ahead of UTC. 21:30 UTC on the 4th
        // is 0:30 on the 5th there, hence 0 days. 20:30 UTC is 23:30 on the 4th and counts as 1
        // day, though just 50 minutes have passed.
        const QDateTime morning(QDate(2026, 3, 5), QTime(0, 20));
        QTest::newRow("Z just after local midnight") << "2026-03-04T21:30:00Z" << morning << 0;
        QTest::newRow("Z late yesterday, local") << "2026-03-04T20:30:00Z" << morning << 1;
        // About 30 hours lie between the two times, which would be one full day. The result is 2
        // because calendar dates are counted and not hours.
        QTest::newRow("two days") << "2026-03-03 18:00:00" << morning << 2;
        // A date to come gives a negative count, for which daysAgoText has no words, so the page
        // shows no age.
        QTest::newRow("future") << "2026-03-07 09:00:00" << morning << -2;
        QTest::newRow("unreadable") << "soon" << morning << 0;
    }
    void daysAgoTable() {
        QFETCH(QString, createdAt);
        QFETCH(QDateTime, now);
        QFETCH(int, days);
        ZoneScope tz("Africa/Kampala");
        GamingSessionModel s;
        s.createdAt = createdAt;
        QCOMPARE(ScanResultPage::_getDaysAgo(&s, now), days);
        QCOMPARE(ScanResultPage::_getDaysAgo(nullptr, now), 0);
        QCOMPARE(ScanResultPage::daysAgoText(days), days == 1 ? QString("1 DAY AGO") : days > 1 ? QString("%1 DAYS AGO").arg(days) : QString());
    }

    void verdictSoundAndActions_data() {
        QTest::addColumn<int>("setting");  // -1: never set
        QTest::addColumn<int>("sounds");
        QTest::newRow("never set") << -1 << 1;
        QTest::newRow("off") << 0 << 0;
    }
    void verdictSoundAndActions() {
        QFETCH(int, setting);
        QFETCH(int, sounds);
        Screen s;
        // At -1 the setting is left unwritten, which is not the same as writing false: a desk that
        // never touched it hears the sound.
        if (setting >= 0) PrefsService::setBool("play_scan_sound", setting == 1);
        ScanResultPage::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0)); });
        auto session = std::make_shared<const GamingSessionModel>(*read(R"({"id":42,"user_name":"Grace","is_green_fees_paid":true,)"
                                                                      R"("created_at":"2026-03-03 09:00:00"})"));
        int again = 0;
        // Starts at a value no stack can have, so a callback that never ran cannot pass for one
        // that ran at the right depth.
        int depthWhenRun = -1;
        auto page = s.push(new ScanResultPage(ScanResultType::sessionValid, nullptr, session, false, std::nullopt,
                                              [&] { ++again, depthWhenRun = s.root.pageStack()->count(); }));
        QCOMPARE(page->animationDuration(), 600);
        // The count is taken after a short pause, so a second sound that should not play would be
        // counted as well.
        QTest::qWait(50);
        QCOMPARE(s.world.engine->audio.callCount("play"), sounds);
        QCOMPARE(labelTexts(page, "resultTitle"), QStringList{"Session Approved"});
        QCOMPARE(labelTexts(page, "oldSessionDays"), QStringList{"2 DAYS AGO"});
        QCOMPARE(page->findChild<QFrame*>("feeBadgeGreen")->property("paid").toBool(), true);
        QCOMPARE(page->findChild<QFrame*>("feeBadgeRange")->property("paid").toBool(), false);
        if (setting < 0) s.shoot("gaming_verdict_green");
        // The details open over the verdict with the record itself.
        page->findChild<QPushButton*>("viewDetails")->click();
        QVERIFY(waitUntil([&] { return s.shown<GamingSessionDetailsPage>() != nullptr; }));
        QCOMPARE(s.shown<GamingSessionDetailsPage>()->state(), GamingSessionDetailsPage::State::content);
        NavigationService::pop(s.shown<GamingSessionDetailsPage>());
        QVERIFY(waitUntil([&] { return s.shown<GamingSessionDetailsPage>() == nullptr; }));
        page->findChild<QPushButton*>("scanAnother")->click();
        QVERIFY(waitUntil([&] { return again == 1; }));
        // The verdict had already left the stack when the callback ran, so a new scan starts from
        // the first page and verdicts do not pile up.
        QCOMPARE(depthWhenRun, 1);
    }

    void verdictTexts() {
        Screen s;
        auto ann = person({{"id", 5}, {"user_id", 9}, {"name", "Ann"}});
        QCOMPARE(ScanResultPage::_getMessage(ScanResultType::memberSuccess, ann.get(), std::nullopt), QString("Ann is approved for today"));
        QCOMPARE(ScanResultPage::_getMessage(ScanResultType::memberSuccess, nullptr, std::nullopt), QString("Member is approved for today"));
        // A message handed in is shown as it is. The type's own text is the stand-by for when
        // there is none, as on the red page below.
        QCOMPARE(ScanResultPage::_getMessage(ScanResultType::sessionValid, nullptr, QString("Session is valid")), QString("Session is valid"));
        auto red = s.push(new ScanResultPage(ScanResultType::sessionInvalid, nullptr, nullptr, false, std::nullopt, {}));
        QCOMPARE(red->property("verdict").toString(), QString("red"));
        QCOMPARE(labelTexts(red, "resultMessage"), QStringList{"This session is not valid or has unpaid fees"});
        // With neither a member nor a session there are no details to open, so the button is not
        // made.
        QVERIFY(!red->findChild<QPushButton*>("viewDetails"));
        s.shoot("gaming_verdict_red");
        NavigationService::pop(red);
        auto member = s.push(new ScanResultPage(ScanResultType::memberSuccess, ann, nullptr, true, std::nullopt, {}));
        QCOMPARE(member->findChild<QPushButton*>("viewDetails")->text(), QString("View Profile"));
        member->findChild<QPushButton*>("viewDetails")->click();
        // The first page, the verdict and the profile. The red verdict was popped before,
        // otherwise there would be four.
        QVERIFY(waitUntil([&] { return s.root.pageStack()->count() == 3; }));
    }

    // ------------------------------------------------------------- details

    void detailsPage() {
        Screen s("manager", {}, club("KES"));
        // The amounts are set but no green fee is marked as paid, so the title says pending: the
        // flag decides and not the amount. The empty names fall through to "Unknown", while the
        // operator's id is enough for the label "Processed By".
        auto record = std::make_shared<const GamingSessionModel>(*read(
            R"({"id":42,"user_name":"Grace","is_member":true,"is_annual_sub_paid":true,"pos_operator_id":44,"pos_operator_name":"",)"
            R"("created_by_name":"","green_fees_amount":1500000,"range_fees_amount":0,"total_amount":1500000,"created_at":""})"));
        auto page = s.push(new GamingSessionDetailsPage(42, record));
        QCOMPARE(page->state(), GamingSessionDetailsPage::State::content);
        QTest::qWait(50);
        // The page was handed its record and shows it at once. The pause before this gives a
        // needless request time to show up.
        QCOMPARE(s.sent("gaming_sessions/42").size(), 0);
        QCOMPARE(labelTexts(page, "headerTitle"), QStringList{"Fees Pending"});
        QCOMPARE(labelTexts(page, "headerDate"), QStringList{"Unknown date"});
        QCOMPARE(labelTexts(page, "creatorLabel"), QStringList{"Processed By"});
        QCOMPARE(labelTexts(page, "creatorName"), QStringList{"Unknown"});
        // The green fee and the total. The range fee of 0 gets no line of its own.
        QCOMPARE(labelTexts(page, "amount"), (QStringList{"KES 1,500,000", "KES 1,500,000"}));
        s.shoot("gaming_session_details");
        // A failed reload replaces the session with the error (its reason:
        // "not found" is only a 404's); Retry asks again.
        s.world.backend.on("GET", "gaming_sessions/42", CannedResponse::json({{"message", "Gone"}}, 500));
        page->_fetchSession();
        QVERIFY(waitUntil([&] { return page->state() == GamingSessionDetailsPage::State::error; }));
        QCOMPARE(page->errorText(), QString("Gone"));
        s.world.backend.on("GET", "gaming_sessions/42", CannedResponse::json({{"message", "No such session"}}, 404));
        page->findChild<QPushButton*>("retryButton")->click();
        // The state is already an error when Retry is pressed, so that alone would end the wait at
        // once. The count of two makes sure the second request has really gone out.
        QVERIFY(waitUntil([&] { return page->state() == GamingSessionDetailsPage::State::error && s.sent("gaming_sessions/42").size() == 2; }));
        QCOMPARE(page->errorText(), QString("Session not found"));
        // The path is given a new answer for the third try, and this time the green fee is marked
        // as paid, which turns the title to "Session Valid".
        s.world.backend.on("GET", "gaming_sessions/42", CannedResponse::json(sessionJson(42, "Grace", "2025-03-05T14:07:00Z")));
        page->findChild<QPushButton*>("retryButton")->click();
        QVERIFY(waitUntil([&] { return page->state() == GamingSessionDetailsPage::State::content; }));
        QCOMPARE(labelTexts(page, "headerTitle"), QStringList{"Session Valid"});
        // Two failed loads and one good one. Opening the page added none, and neither press of
        // Retry asked twice.
        QCOMPARE(s.sent("gaming_sessions/42").size(), 3);
    }
};

TAVU_TEST_MAIN(TestGamingSessions)
}  // namespace test_gaming_sessions

#include "test_gaming_sessions.moc"
