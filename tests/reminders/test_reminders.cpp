// The reminder records and their countdown on a fixed clock (in Kampala's
// time, UTC+3), and the reminder screens and dashboard card against a fake
// back end.
#include "auth/auth_world.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "pagination/ui/paginate_laravel.h"
#include "pos_mode/models/pos_operator.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "reminders/reminder.h"
#include "reminders/ui/add_edit_reminder_view.h"
#include "reminders/ui/reminder_details_view.h"
#include "reminders/ui/reminder_pages.h"
#include "sales_leads/ui/sales_leads_pages.h"
#include "reminders/ui/reminders_dashboard_widget.h"
#include "reminders/ui/reminders_view.h"
#include "reminders/ui/single_reminder_card.h"
#include "sales_leads/models/sales_lead.h"
#include "sales_leads/ui/lead_details_view.h"
#include "services_and_utils/support/record_reader.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/ui/page_stack.h"
#include "support/fake_connectivity.h"
#include "widgets/elided_label.h"
#include "support/sample_records.h"
#include "support/toast_recorder.h"
#include "support/zone_scope.h"
#include "support/qtest_kit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>

namespace test_reminders {

using namespace app;
using testsupport::AuthWorld;
using testsupport::CannedResponse;
using testsupport::Json;
using testsupport::RecordedRequest;
using testsupport::ToastRecorder;
using testsupport::waitUntil;

namespace {

// Reads a record that the test expects to be valid. A refused one is logged and replaced by an
// empty reminder, so the test fails on its comparisons instead of on an empty optional. Tests of
// refusal call fromJson themselves.
Reminder reminder(const Json& j) {
    QString why;
    auto r = Reminder::fromJson(j, &why);
    if (!r) qWarning().noquote() << why;
    return r.value_or(Reminder{});
}

// Writes an instant the way the back end does: 23:00 in Kampala becomes 20:00:00.000Z of the same
// day.
std::string utc(const QDateTime& t) { return t.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzz").toStdString() + "Z"; }

// The due time is relative to the real clock, since the screen tests run without a fixed one. A
// negative number of seconds gives a reminder already past its time.
Json sample(int id, const char* title, const char* status, qint64 secondsFromNow, const char* type = "custom") {
    return {{"id", id}, {"business_id", 7}, {"title", title}, {"type", type}, {"status", status},
            {"reminder_date_time", utc(QDateTime::currentDateTime().addSecs(secondsFromNow))},
            {"is_auto_generated", false}, {"created_at", "2026-12-01T08:00:00Z"},
            {"created_by", {{"id", 42}, {"name", "Ann Nakato"}}}};
}

// The reminder part of the back end. Its handlers read the fields below when a request comes, so a
// test changes the next answer just by assigning to them. They hold this pointer, so the object
// must stay where it was built while requests are served.
struct Fake {
    explicit Fake(testsupport::FakeBackend& b) {
        b.on("POST", "reminders/list", [this](const RecordedRequest& r) {
            Json data = Json::array();
            for (const Json& m : all)
                if (!r.json.contains("status") || m["status"] == r.json["status"]) data.push_back(m);
            return CannedResponse::json({{"data", data}, {"meta", {{"current_page", 1}, {"last_page", 1}}}});
        });
        b.on("POST", "reminders/upcoming", [this](const RecordedRequest&) {
            CannedResponse c = upcoming;
            return c;
        });
        // The three writing calls share one answer. Its message is "Done" whatever the status,
        // which is why refusals in these tests read "Exception: Done". No call changes the stored
        // records.
        for (const char* path : {"reminders/create", "reminders/update", "reminders/mark_complete"})
            b.on("POST", path, [this](const RecordedRequest&) {
                CannedResponse c = CannedResponse::json({{"message", "Done"}}, status);
                c.delayMs = delay;
                return c;
            });
        // One record for each case the screens tell apart: due in two hours, pending but an hour
        // past, completed, and due in ten days.
        all = {sample(1, "Call Okello about the quote", "pending", 2 * 3600),
               sample(2, "Pay the landlord", "pending", -3600, "payment_due"),
               sample(3, "Renew trading licence", "completed", -8 * 86400, "license_renewal"),
               sample(4, "Monthly stock take", "pending", 10 * 86400, "stock_take")};
        // The first record is given a repeat, a description and a lead, so that one card shows
        // every optional part. It has no interval, which counts as 1.
        all[0]["repeat_period"] = "weekly";
        all[0]["description"] = "Ask whether they want the 50 kg bags";
        all[0]["lead"] = {{"id", 1}, {"name", "Okello Traders"}, {"phone_number", "+256771234567"}, {"is_pending", true}};
        all[3]["is_auto_generated"] = true;
        Json list = Json::array();
        for (const Json& m : all) list.push_back(m);
        // Built once from the records as they are now, and not filtered by status, so the
        // completed one is in it. Changing the records later does not change this answer.
        upcoming = CannedResponse::json({{"data", list}});
    }
    std::vector<Json> all;
    CannedResponse upcoming;
    // HTTP status of the writing calls; the lists are not affected.
    int status = 200;
    // Milliseconds before a writing call is answered. A test raises it to keep a request under way
    // while it presses again.
    int delay = 0;
};

// A whole app on a fake back end. The order of the members matters: the fake registers its
// handlers on the world's back end, and the app is built after both. They are destroyed in
// reverse, so the app goes before the handlers it may call.
struct Screen {
    AuthWorld world;
    Fake fake{world.backend};
    MyApp root;
    ToastRecorder toasts;
    explicit Screen(const QString& role = "manager", const QStringList& perms = {},
                    const QStringList& modules = {"reminders", "sales_and_leads_tracking"}) {
        // Pages have to be registered before anything asks for them by name, as cardRights does
        // with the dashboard card.
        registerSalesLeadsPages();
        registerReminderPages();
        testsupport::FakeConnectivity::instance().set(true, false);
        // The business's modules together with the member's role and permissions decide what the
        // reminder screens allow, so they are set before a test builds one.
        root.holder<EntityManagement>()->editBusinessModel(testsupport::business("shops", true, modules), false);
        root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member(role, perms), false);
        // The tests count card widgets, and a list may leave rows far out of view unbuilt; the
        // height leaves room for the four samples.
        root.resize(900, 1100);
        root.show();
    }
    QWidget* top() const { return root.pageStack()->top(); }
    // Opens a page on top of the first one and waits for it to show. The result of the wait is not
    // checked here, so a page that stays hidden is noticed by the caller's own checks.
    template <typename T>
    T* push(T* page) {
        NavigationService::push(root.pageStack()->at(0), page);
        waitUntil([&] { return page->isVisible(); });
        return page;
    }
    QList<RecordedRequest> sent(const char* path) const { return world.backend.requestsTo(path); }
    // Signs in a till operator who may view reminders but not manage them. While the session lasts
    // the operator's rights count in place of the member's, so the caller should log out at the
    // end.
    void cashierOperator() {
        PosOperator op;
        op.operatorName = "Till";
        op.serverId = 44;
        op.roleSlug = "cashier";
        op.permissions = {"can_make_sale", "can_view_reminders"};
        root.holder<PosSessionProvider>()->loginWithOperator(op);
    }
};

// An hour before midnight, so that a reminder due in two hours already falls on the next date. A
// countdown by calendar days would then differ from one by hours.
const QDateTime kNow(QDate(2026, 12, 16), QTime(23, 0), Qt::LocalTime);

}  // namespace

class TestReminders : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and every data row. Answers and the clock are
    // shared by the whole program, so what one test leaves there would otherwise reach the next;
    // the empty function takes a fixed clock away.
    void init() {
        DialogService::clearAnswers();
        DialogService::clearAsked();
        Reminder::setClock({});
    }
    void countdown_data();
    void countdown();
    void zonedTimesNearLocalMidnight();
    void readingAndWriting();
    void labelsAndRules();

    void listTabsAndRights_data();
    void listTabsAndRights();
    void aDoublePressOnMarkCompleteSendsOneRequest();
    void formIntervalPeriodAndPreview();
    void refusalToldWith200KeepsTheForm();
    void aZonedReminderSavedUnchangedKeepsItsInstant();
    void detailsSheet();
    void dashboardCard();
    void cardRights_data();
    void cardRights();
};

// "success": false is a refusal whatever the status: its message, the form
// kept, no "created" toast.
void TestReminders::refusalToldWith200KeepsTheForm() {
    Screen s;
    // Takes the place of the answer that Fake registered for the same path.
    s.world.backend.on("POST", "reminders/create",
                       CannedResponse::json({{"success", false}, {"message", "Reminders are full"}}));
    auto form = s.push(new AddEditReminderView(std::nullopt));
    form->titleField()->setText("Pay the landlord");
    form->setDate(QDate::currentDate().addDays(1));
    form->setTime(QTime(9, 0));
    form->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Exception: Reminders are full"); }));
    // Looked at after the error has appeared, when the answer is known to have been handled.
    // Before that the missing toast would prove nothing.
    QVERIFY(!s.toasts.has(ToastKind::Success, "Reminder created successfully"));
    QCOMPARE(s.top(), form);
}

void TestReminders::countdown_data() {
    QTest::addColumn<qint64>("seconds");  // due minus now
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("overdue");
    const qint64 h = 3600, d = 86400;
    // Units are cut, not rounded: 59 seconds are 0 whole minutes, and 23 h 59 min further down are
    // 23 hours.
    QTest::newRow("59 s") << qint64(59) << "pending" << "In 0 minutes" << false;
    QTest::newRow("now") << qint64(0) << "pending" << "In 0 minutes" << false;
    QTest::newRow("1 min, singular word") << 60LL << "pending" << "In 1 minute" << false;
    QTest::newRow("59 min") << 59 * 60LL << "pending" << "In 59 minutes" << false;
    QTest::newRow("1 h, singular word") << h << "pending" << "In 1 hour" << false;
    QTest::newRow("23 h 59 min") << 23 * h + 59 * 60 << "pending" << "In 23 hours" << false;
    // One whole day of 24 hours reads "Tomorrow", up to but not including 48 hours, whatever the
    // calendar says.
    QTest::newRow("24 h") << d << "pending" << "Tomorrow" << false;
    QTest::newRow("47 h") << 47 * h << "pending" << "Tomorrow" << false;
    QTest::newRow("48 h") << 2 * d << "pending" << "In 2 days" << false;
    QTest::newRow("6 days") << 6 * d + h << "pending" << "In 6 days" << false;
    // From 7 to 29 days the text counts whole weeks: 13 days and 23 hours are 13 / 7 = 1 week, and
    // 29 days are 4.
    QTest::newRow("7 days") << 7 * d << "pending" << "In 1 week" << false;
    QTest::newRow("13 days") << 13 * d + 23 * h << "pending" << "In 1 week" << false;
    QTest::newRow("14 days") << 14 * d << "pending" << "In 2 weeks" << false;
    QTest::newRow("29 days") << 29 * d << "pending" << "In 4 weeks" << false;
    // A month is taken as 30 days: 59 days give 1, 60 give 2, and 400 / 30 gives 13. There is no
    // unit for years.
    QTest::newRow("30 days") << 30 * d << "pending" << "In 1 month" << false;
    QTest::newRow("59 days") << 59 * d << "pending" << "In 1 month" << false;
    QTest::newRow("60 days") << 60 * d << "pending" << "In 2 months" << false;
    QTest::newRow("400 days") << 400 * d << "pending" << "In 13 months" << false;
    // Past times count whole days as well. Less than 24 hours late is "today", even when the
    // reminder was due on the previous date, and 25 hours late is 1 day.
    QTest::newRow("pending one minute past") << -60LL << "pending" << "Overdue today" << true;
    QTest::newRow("23 h late") << -23 * h << "pending" << "Overdue today" << true;
    QTest::newRow("25 h late") << -25 * h << "pending" << "Overdue by 1 day" << true;
    // The text depends on the time alone, so a completed or dismissed reminder still reads
    // "Overdue by", while isOverdue says no.
    QTest::newRow("completed 8 days ago") << -8 * d << "completed" << "Overdue by 8 days" << false;
    QTest::newRow("dismissed 3 days ago") << -3 * d << "dismissed" << "Overdue by 3 days" << false;
    // The opposite case: a status of "overdue" is enough for isOverdue, even with the due time
    // ahead.
    QTest::newRow("status overdue in the future") << 5 * d << "overdue" << "In 5 days" << true;
}

void TestReminders::countdown() {
    QFETCH(qint64, seconds);
    QFETCH(QString, status);
    QFETCH(QString, text);
    QFETCH(bool, overdue);
    // getCountdownText and isOverdue take no time from the caller, so the clock itself has to
    // stand still; otherwise the rows on a boundary, such as exactly 60 seconds, could slip to the
    // next lower value.
    Reminder::setClock([] { return kNow; });
    const Reminder r = reminder({{"status", status.toStdString()}, {"reminder_date_time", utc(kNow.addSecs(seconds))}});
    QCOMPARE(r.getCountdownText(), text);
    QCOMPARE(r.isOverdue(), overdue);
    // The same instant written with another zone counts the same.
    const Reminder local = reminder({{"status", status.toStdString()},
                                     {"reminder_date_time", kNow.addSecs(seconds).toString("yyyy-MM-ddTHH:mm:ss").toStdString()}});
    // Text without a zone is read as local time. Here the present is passed in, so this form does
    // not depend on the clock set above.
    QCOMPARE(local.countdownAt(kNow), text);
}

void TestReminders::zonedTimesNearLocalMidnight() {
    // Has to be in place before the first record is read, as the checks below expect the stored
    // time in Kampala's clock.
    testsupport::ZoneScope kampala("Africa/Kampala");
    // 21:30 UTC is half past midnight of the next day in Kampala.
    const Reminder r = reminder({{"status", "pending"}, {"reminder_date_time", "2026-12-16T21:30:00Z"}});
    QCOMPARE(r.reminderDateTime->date(), QDate(2026, 12, 17));
    QCOMPARE(r.reminderDateTime->time(), QTime(0, 30));
    QCOMPARE(SingleReminderCard::formatDateTime(r), QString("Dec 17, 2026 at 12:30 AM"));
    // From 23:00 to 00:30 is 90 minutes, so one whole hour, although the date is already
    // tomorrow's.
    QCOMPARE(r.countdownAt(kNow), QString("In 1 hour"));
    QVERIFY(!r.isOverdueAt(kNow));
    // Two hours later it is 01:00, half an hour past the due time.
    QVERIFY(r.isOverdueAt(kNow.addSecs(2 * 3600)));
    // Month ends and a leap day: the countdown counts hours, not calendar days.
    const Reminder leap = reminder({{"status", "pending"}, {"reminder_date_time", "2028-02-29T21:30:00Z"}});
    // 21:30 UTC on the leap day is 00:30 on 1 March in Kampala.
    QCOMPARE(leap.reminderDateTime->date(), QDate(2028, 3, 1));
    // One day to 1 February and the 29 days of that month make exactly 30 days, which is the first
    // value that reads as a month.
    QCOMPARE(leap.countdownAt(QDateTime(QDate(2028, 1, 31), QTime(0, 30), Qt::LocalTime)), QString("In 1 month"));
    // 24 and a half hours ahead: one whole day, although two dates lie between the leap day's
    // start and the due time's date only by the clock.
    QCOMPARE(leap.countdownAt(QDateTime(QDate(2028, 2, 29), QTime(0, 0), Qt::LocalTime)), QString("Tomorrow"));
    // Exactly 29 days, one short of a month, so the text still counts weeks: 29 / 7 = 4.
    QCOMPARE(leap.countdownAt(QDateTime(QDate(2028, 2, 1), QTime(0, 30), Qt::LocalTime)), QString("In 4 weeks"));
    // 31 days to 31 January and 30 more make 61, and 61 / 30 = 2.
    QCOMPARE(leap.countdownAt(QDateTime(QDate(2027, 12, 31), QTime(0, 30), Qt::LocalTime)), QString("In 2 months"));
    // A zone other than UTC keeps its instant too.
    const Reminder offset = reminder({{"status", "pending"}, {"reminder_date_time", "2026-12-17T01:30:00+05:00"}});
    // 01:30 at +05:00 is 20:30 UTC, which is 23:30 in Kampala on the day before.
    QCOMPARE(offset.reminderDateTime->time(), QTime(23, 30));
    QCOMPARE(offset.reminderDateTime->date(), QDate(2026, 12, 16));
    // What the form sends is the local clock time without a zone.
    QCOMPARE(Reminder::dateTimeText(*r.reminderDateTime), QString("2026-12-17T00:30:00.000"));
}

void TestReminders::readingAndWriting() {
    // An id may come as a number or as text made of digits. Text with anything else in it, or a
    // number with a fraction part such as 7.0, leaves the id empty.
    QCOMPARE(reminder({{"id", "12"}}).id, std::optional<int64_t>(12));
    QCOMPARE(reminder({{"id", "12a"}}).id, std::nullopt);
    QCOMPARE(reminder({{"id", 7.0}}).id, std::nullopt);
    // The flag is also read from text, in any case; 0 and a missing key both mean false.
    QVERIFY(reminder({{"is_auto_generated", "TRUE"}}).isAutoGenerated);
    QVERIFY(!reminder({{"is_auto_generated", 0}}).isAutoGenerated);
    QVERIFY(!reminder(Json::object()).isAutoGenerated);
    // Without a due time there is nothing to count: the text is empty, and a pending reminder is
    // not overdue. The status "overdue" needs no time, as the check two lines on shows.
    QCOMPARE(reminder(Json::object()).getCountdownText(), QString());
    QVERIFY(!reminder({{"status", "pending"}}).isOverdue());
    QVERIFY(reminder({{"status", "overdue"}}).isOverdue());
    // A repeat without a stored interval counts as every single period.
    QCOMPARE(reminder({{"repeat_period", "weekly"}}).interval(), 1);
    // A creator or lead that is no object fails the whole record.
    QVERIFY(!Reminder::fromJson({{"id", 1}, {"created_by", "Ann"}}));
    QVERIFY(!Reminder::fromJson({{"id", 1}, {"lead", 5}}));
    const Reminder withLead = reminder({{"id", 1}, {"lead", {{"id", "3"}, {"name", "Okello"}}}});
    QCOMPARE(withLead.lead->id, std::optional<int64_t>(3));
    const Reminder plain = reminder({{"id", 1}, {"business_id", 7}, {"title", "Pay rent"}, {"type", "payment_due"},
                                     {"status", "pending"}, {"is_auto_generated", true}, {"lead", {{"id", 3}}}});
    // The lead and the automatic flag are read but not written back, and fields without a value
    // are left out. The whole text is compared, so the order of the keys counts too.
    QCOMPARE(plain.toJson().dump(), std::string(R"({"id":1,"business_id":7,"title":"Pay rent","type":"payment_due","status":"pending"})"));

    Reminder::Values v;
    v.title = "Pay rent";
    v.reminderDateTime = QDateTime(QDate(2026, 12, 31), QTime(9, 0), Qt::LocalTime);
    v.type = "payment_due";
    v.repeatPeriod = "monthly";
    v.repeatInterval = 2;
    // The description was not set, so its key is missing rather than null. The interval goes along
    // because a period is set.
    QCOMPARE(Reminder::createBody(7, v).dump(),
             std::string(R"({"business_id":7,"title":"Pay rent","reminder_date_time":"2026-12-31T09:00:00.000","type":"payment_due","repeat_period":"monthly","repeat_interval":2})"));
    v.description = "Kampala shop";
    // The interval of 2 stays in the values, yet neither repeat key is sent: without a period the
    // interval means nothing, and this record held no repeat to clear.
    v.repeatPeriod.reset();
    QCOMPARE(Reminder::updateBody(reminder({{"id", 5}}), 7, v).dump(),
             std::string(R"({"id":5,"business_id":7,"title":"Pay rent","description":"Kampala shop","reminder_date_time":"2026-12-31T09:00:00.000","type":"payment_due"})"));
    // An edit that empties the stored description or turns the repeat off
    // clears them; what the record never held is not sent.
    const Reminder held = reminder({{"id", 5}, {"title", "Pay rent"}, {"description", "Kampala shop"},
                                    {"repeat_period", "monthly"}, {"repeat_interval", 2}});
    v.description.reset();
    const Json cleared = Reminder::updateBody(held, 7, v);
    QVERIFY(cleared.contains("description") && cleared["description"].is_null());
    QVERIFY(cleared.contains("repeat_period") && cleared["repeat_period"].is_null());
    QVERIFY(cleared.contains("repeat_interval") && cleared["repeat_interval"].is_null());
    // The same values against a record that holds just an id. The keys are left out here, where
    // the record above got null.
    const Json bare = Reminder::updateBody(reminder({{"id", 5}}), 7, v);
    QVERIFY(!bare.contains("description") && !bare.contains("repeat_period") && !bare.contains("repeat_interval"));

    // A stamp with a zone is written as the same instant, with its offset.
    const Reminder zoned = reminder({{"id", 1}, {"reminder_date_time", "2026-12-20T06:30:45.250Z"}});
    const QString written = QString::fromStdString(zoned.toJson()["reminder_date_time"].get<std::string>());
    const QDateTime back = QDateTime::fromString(written, Qt::ISODateWithMs);
    // Qt reads text without a zone as local time, so any other time spec shows that the offset was
    // written.
    QVERIFY2(back.timeSpec() != Qt::LocalTime, qPrintable(written));
    // Compared in milliseconds since the epoch, so the 250 ms must survive as well.
    QCOMPARE(back.toMSecsSinceEpoch(), QDateTime::fromString("2026-12-20T06:30:45.250Z", Qt::ISODateWithMs).toMSecsSinceEpoch());
}

void TestReminders::labelsAndRules() {
    // "stock_take" is missing here although it has a label of its own. That is why the form has no
    // selection for such a reminder.
    QCOMPARE(ReminderType::getManualTypes(), QStringList({"custom", "customer_birthday", "payment_due", "license_renewal"}));
    QCOMPARE(ReminderType::label(QString("stock_take")), QString("Stock Take"));
    // An unknown type gets the label of a custom one, and an unknown period below reads as "None",
    // so a value new to the app still shows something.
    QCOMPARE(ReminderType::label(QString("surprise")), QString("Custom Reminder"));
    QCOMPARE(ReminderType::color(std::nullopt), 0xFF2196F3u);
    QCOMPARE(ReminderType::color(QString("customer_birthday")), 0xFFE91E63u);
    QCOMPARE(RepeatPeriod::getAllPeriods().size(), 5);
    QCOMPARE(RepeatPeriod::label(QString("fortnightly")), QString("None"));
    QCOMPARE(RepeatPeriod::label(QString("yearly")), QString("Yearly"));
    // The word follows the count: singular for 1, plural for 2.
    QCOMPARE(RepeatPeriod::unitWord(QString("daily"), 1), QString("day"));
    QCOMPARE(RepeatPeriod::unitWord(QString("daily"), 2), QString("days"));
    struct Case {
        // Both are JSON values so that a case can hold null; "daily" with a null interval reads
        // "Every day".
        Json period, interval;
        const char* text;
    };
    // An interval of 1 drops the number. A period the app does not know still tells that the
    // reminder repeats, without saying how often.
    for (const Case& c : {Case{"weekly", 1, "Every week"}, Case{"monthly", 3, "Every 3 months"}, Case{"daily", nullptr, "Every day"},
                          Case{"yearly", 2, "Every 2 years"}, Case{"hourly", 1, "Repeating"}})
        QCOMPARE(reminder({{"repeat_period", c.period}, {"repeat_interval", c.interval}}).repeatDescription(), QString(c.text));
    Reminder::setClock([] { return kNow; });
    struct Chip {
        const char* status;
        qint64 seconds;
        const char* text;
        unsigned bg;
    };
    // The time decides just for a pending reminder: one minute past turns it to "Overdue", while a
    // completed one a day old stays "Completed". A status of "overdue" wins over a time still
    // ahead, and an unknown status is shown as pending.
    for (const Chip& c : {Chip{"pending", -60, "Overdue", 0xFFFFCDD2}, Chip{"overdue", 3600, "Overdue", 0xFFFFCDD2},
                          Chip{"completed", -86400, "Completed", 0xFFC8E6C9}, Chip{"dismissed", 60, "Dismissed", 0xFFEEEEEE},
                          Chip{"pending", 60, "Pending", 0xFFBBDEFB}, Chip{"odd", 60, "Pending", 0xFFBBDEFB}}) {
        const ReminderChip chip = reminder({{"status", c.status}, {"reminder_date_time", utc(kNow.addSecs(c.seconds))}}).statusChip();
        QCOMPARE(chip.text, QString(c.text));
        QCOMPARE(chip.background, c.bg);
    }
}

void TestReminders::listTabsAndRights_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("perms");
    QTest::addColumn<bool>("cashierOperator");
    QTest::addColumn<bool>("manage");
    QTest::newRow("manager") << "manager" << QStringList() << false << true;
    // For a director the permission does not help: the list may be seen but not managed.
    QTest::newRow("director with the right") << "director" << QStringList{"can_manage_reminders"} << false << false;
    // The desk belongs to a manager, but the operator's rights are the ones that count, and they
    // include viewing without managing.
    QTest::newRow("cashier operator on a manager's desk") << "manager" << QStringList() << true << false;
    // Any other role manages through its permissions.
    QTest::newRow("member with both rights") << "sales" << QStringList{"can_view_reminders", "can_manage_reminders"} << false << true;
}

void TestReminders::listTabsAndRights() {
    QFETCH(QString, role);
    QFETCH(QStringList, perms);
    QFETCH(bool, cashierOperator);
    QFETCH(bool, manage);
    Screen s(role, perms);
    if (cashierOperator) s.cashierOperator();
    // A failed check returns from the function at once, and the guard still logs out then. It is
    // declared after the screen, so it runs while the app is alive.
    const auto guard = qScopeGuard([&s] { s.root.holder<PosSessionProvider>()->logout(); });
    auto view = s.push(new RemindersView);
    QVERIFY(view->isAllowed());
    QCOMPARE(view->mayManage(), manage);
    // Without the right the button is not created at all, rather than disabled.
    QCOMPARE(view->addButton() != nullptr, manage);
    QVERIFY(waitUntil([&] { return !view->tab("upcoming")->findChildren<SingleReminderCard*>().isEmpty(); }));
    // The tabs ask for their lists together, so their requests may come in
    // any order: each is found by what it asks for.
    auto askedFor = [&s](const Json& status) {
        QList<RecordedRequest> out;
        // A request without a status yields null here, so asking for null finds those of the "All"
        // tab.
        for (const auto& r : s.sent("reminders/list"))
            if (r.json.value("status", Json()) == status) out << r;
        return out;
    };
    const auto upcoming = askedFor(Json("pending"));
    QCOMPARE(upcoming.size(), 1);
    // The list request sends its numbers as text, unlike the marking call, whose body has real
    // numbers.
    QCOMPARE(upcoming[0].json["business_id"], Json("7"));
    QCOMPARE(upcoming[0].json["per_page"], Json("15"));
    int buttons = 0;
    for (auto* card : view->tab("upcoming")->findChildren<SingleReminderCard*>()) buttons += card->markCompleteButton() != nullptr;
    // Three of the samples are pending, the late one included, and each has its button if the user
    // may manage.
    QCOMPARE(buttons, manage ? 3 : 0);
    view->showTab("all");
    QVERIFY(waitUntil([&] { return view->tab("all")->findChildren<SingleReminderCard*>().size() == 4; }));
    QCOMPARE(askedFor(Json()).size(), 1);  // "All" names no status
    if (role == "manager" && !cashierOperator) {
        QVERIFY(view->grab().save(testsupport::screenshotPath("reminders_list")));
        for (auto* card : view->tab("all")->findChildren<SingleReminderCard*>()) {
            const Reminder& r = card->reminder();
            // A custom reminder carries no badge; the other types do.
            QCOMPARE(card->findChild<QLabel*>("typeBadge") != nullptr, r.type != "custom");
            // Its stored status is "pending"; the chip says "Overdue" because it was due an hour
            // ago.
            if (r.id == 2) QCOMPARE(card->findChild<QLabel*>("statusChip")->text(), QString("Overdue"));
            if (r.id == 3) QVERIFY(!card->markCompleteButton());
            if (r.id == 1) {
                // The first two characters, ahead of the word, are skipped.
                QCOMPARE(card->findChild<QLabel*>("repeatChip")->text().mid(2), QString("Weekly"));
                QVERIFY(card->leadRow());
            }
        }
        // An empty Completed tab offers no add; an empty Upcoming one does.
        s.fake.all.clear();
        // The handler looks at the records when the request comes, so emptying them is enough for
        // this refresh to bring an empty list.
        view->tab("upcoming")->doRefresh();
        QVERIFY(waitUntil([&] { return view->tab("upcoming")->findChild<QWidget*>("remindersEmpty_upcoming") != nullptr; }));
        QVERIFY(view->tab("upcoming")->findChild<QPushButton*>("emptyAddButton"));
        view->showTab("completed");
        view->tab("completed")->doRefresh();
        QVERIFY(waitUntil([&] { return view->tab("completed")->findChild<QWidget*>("remindersEmpty_completed") != nullptr; }));
        QVERIFY(!view->tab("completed")->findChild<QPushButton*>("emptyAddButton"));
    }
}

void TestReminders::aDoublePressOnMarkCompleteSendsOneRequest() {
    Screen s;
    auto view = s.push(new RemindersView);
    QVERIFY(waitUntil([&] { return view->tab("upcoming")->findChildren<SingleReminderCard*>().size() == 3; }));
    // The card is looked up by its id and not by its place, as the order in which children are
    // found is no promise about the list. The pointer is good until the tab reloads.
    SingleReminderCard* card = nullptr;
    for (auto* c : view->tab("upcoming")->findChildren<SingleReminderCard*>())
        if (c->reminder().id == 1) card = c;
    // Keeps the first request unanswered while the second press is made.
    s.fake.delay = 300;
    // Drops the requests that loaded the tabs, so that a list request seen later can only be a
    // reload.
    s.world.backend.clearRequests();
    card->markCompleteButton()->click();
    // Called directly, since a click on a disabled button does nothing. The guard against a second
    // request must therefore sit in markComplete as well.
    view->tab("upcoming")->markComplete(card->reminder());
    QVERIFY(!card->markCompleteButton()->isEnabled());
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Reminder marked as complete"); }));
    QCOMPARE(s.sent("reminders/mark_complete").size(), 1);
    QCOMPARE(s.sent("reminders/mark_complete")[0].json.dump(), std::string(R"({"id":1,"business_id":7})"));
    QVERIFY(waitUntil([&] { return !s.sent("reminders/list").isEmpty(); }));  // the tab reloads
    // A refusal shows "Exception: " and the back end's words.
    s.fake.delay = 0;
    s.fake.status = 422;
    // The reload replaces the cards, so they are fetched again. There are still three, because the
    // fake leaves the record pending.
    QVERIFY(waitUntil([&] { return view->tab("upcoming")->findChildren<SingleReminderCard*>().size() == 3; }));
    view->tab("upcoming")->markComplete(view->tab("upcoming")->findChildren<SingleReminderCard*>().first()->reminder());
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Exception: Done"); }));
}

void TestReminders::formIntervalPeriodAndPreview() {
    Screen s;
    auto form = s.push(new AddEditReminderView(std::nullopt));
    // A new reminder starts with the date 24 hours from now, and at nine in the morning.
    QCOMPARE(form->date(), QDateTime::currentDateTime().addSecs(86400).date());
    QCOMPARE(form->time(), QTime(9, 0));
    QCOMPARE(form->type(), QString("custom"));
    // isVisibleTo asks whether the widget would show if the form did, so the answer does not
    // depend on the window's state.
    QVERIFY(!form->intervalRow()->isVisibleTo(form));
    // With an empty title the press shows the error under the field.
    form->saveButton()->click();
    QVERIFY(form->titleError()->isVisibleTo(form));
    form->setPeriod(QString("weekly"));
    QVERIFY(form->intervalRow()->isVisibleTo(form));
    QCOMPARE(form->findChild<QLabel*>("unitWord")->text(), QString("week"));
    form->intervalField()->setText("3");
    QCOMPARE(form->interval(), 3);
    auto repeat = form->findChild<QLabel*>("previewRepeat");
    QVERIFY(repeat && repeat->isVisibleTo(form));
    // None of these is a usable interval. The form keeps the last good number, 3, but hides the
    // preview.
    for (const char* bad : {"0", "-1", "x", ""}) {
        form->intervalField()->setText(bad);
        QCOMPARE(form->interval(), 3);
        // Never "every 3 weeks" beside a number the field refuses.
        QVERIFY2(!repeat->isVisibleTo(form), bad);
    }
    // The word still follows the 3 that was kept.
    QCOMPARE(form->findChild<QLabel*>("unitWord")->text(), QString("weeks"));
    form->setType("payment_due");
    form->titleField()->setText("  Pay the landlord ");
    // Blanks alone count as no description, so the key is missing from the request checked below.
    form->descriptionField()->setPlainText("   ");
    form->setDate(QDate::currentDate());
    form->setTime(QTime(0, 1));  // already past today: still accepted
    // The interval field is still empty from the last round of the loop, so choosing another type
    // must not bring the preview back.
    QVERIFY(!repeat->isVisibleTo(form));
    // The field left empty is said under it, not saved as the last number that read.
    form->saveButton()->click();
    auto sentence = form->findChild<QLabel*>("intervalFieldSentence");
    QVERIFY(sentence && sentence->isVisibleTo(form));
    QCOMPARE(sentence->text(), QString("Enter the interval."));
    // Gives a request sent by mistake time to reach the back end; without the wait the check after
    // it could pass too early.
    QTest::qWait(30);
    QVERIFY(s.sent("reminders/create").isEmpty());
    // Exponent notation is refused even though it names a number. The sentence changes with the
    // text, without another press on save.
    form->intervalField()->setText("1e3");
    QCOMPARE(sentence->text(), QString("Enter the interval as a number, such as 1500 or 1,500."));
    form->intervalField()->setText("3");
    QVERIFY(!sentence->isVisibleTo(form));
    QVERIFY(repeat->isVisibleTo(form));
    QCOMPARE(repeat->text(), QString("\u21BB Repeats every 3 weeks"));
    QVERIFY(form->grab().save(testsupport::screenshotPath("reminders_form_preview")));
    form->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.sent("reminders/create").size() == 1; }));
    Json b = s.sent("reminders/create")[0].json;
    QCOMPARE(b["title"], Json("Pay the landlord"));
    QVERIFY(!b.contains("description"));
    QCOMPARE(b["type"], Json("payment_due"));
    QCOMPARE(b["repeat_period"], Json("weekly"));
    QCOMPARE(b["repeat_interval"], Json(3));
    // The chosen minute is sent as local time with zero seconds and no zone.
    QCOMPARE(b["reminder_date_time"], Json(QDate::currentDate().toString("yyyy-MM-dd").toStdString() + "T00:01:00.000"));
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Reminder created successfully"); }));

    // Clearing the period drops both keys.
    auto second = s.push(new AddEditReminderView(std::nullopt));
    second->titleField()->setText("Birthday card for Grace");
    second->setPeriod(QString("monthly"));
    second->intervalField()->setText("2");
    // The interval of 2 typed before must go together with the period.
    second->setPeriod(std::nullopt);
    QVERIFY(!second->intervalRow()->isVisibleTo(second));
    // The picker offers today to five years ahead.
    DialogService::setNextAnswer(QDate::currentDate().addDays(1900));
    second->selectDate();
    QTest::qWait(30);
    QCOMPARE(second->date(), QDateTime::currentDateTime().addSecs(86400).date());
    s.fake.status = 500;
    second->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Error, "Exception: Done"); }));
    // Index 1 is this form's request; index 0 belongs to the first form.
    b = s.sent("reminders/create")[1].json;
    QVERIFY(!b.contains("repeat_period") && !b.contains("repeat_interval"));
    // After a failure the button works again, so the user can retry without typing everything
    // anew.
    QVERIFY(second->saveButton()->isEnabled());
}

void TestReminders::aZonedReminderSavedUnchangedKeepsItsInstant() {

    // Its times are shown in the shop's zone.

    testsupport::ZoneScope kampala("Africa/Kampala");
    Screen s;
    // The due time from sample is overwritten on the next line, so the 0 has no effect.
    Json stored = sample(8, "Visit Jinja Mills", "pending", 0, "stock_take");
    stored["reminder_date_time"] = "2026-12-20T06:30:45.250Z";
    stored["repeat_period"] = "weekly";
    auto form = s.push(new AddEditReminderView(reminder(stored)));
    QCOMPARE(form->date(), QDate(2026, 12, 20));
    QCOMPARE(form->time(), QTime(9, 30));          // 06:30 UTC is 09:30 in Kampala
    QCOMPARE(form->typeBox()->currentIndex(), -1);  // not a manual type: no selection
    QCOMPARE(form->interval(), 1);
    // Nothing changed: nothing is sent and the form closes.
    form->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.top() != form; }));
    QVERIFY(s.sent("reminders/update").isEmpty());
    // Another field changed: the untouched time goes back as the stored instant.
    auto renamed = s.push(new AddEditReminderView(reminder(stored)));
    renamed->titleField()->setText("Visit Jinja Mills again");
    renamed->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.sent("reminders/update").size() == 1; }));
    const Json b = s.sent("reminders/update")[0].json;
    // The box shows no selection, yet the stored type is sent back and not replaced by a manual
    // one.
    QCOMPARE(b["type"], Json("stock_take"));
    QCOMPARE(b["repeat_interval"], Json(1));
    const auto sent = isoDateTime(QString::fromStdString(b["reminder_date_time"].get<std::string>()), true);
    QCOMPARE(sent->toMSecsSinceEpoch(), QDateTime::fromString("2026-12-20T06:30:45.250Z", Qt::ISODateWithMs).toMSecsSinceEpoch());
    // 06:30:45.250 UTC as Kampala's clock. The form shows just hours and minutes, but the seconds
    // and milliseconds come back from the stored value.
    QCOMPARE(b["reminder_date_time"], Json("2026-12-20T09:30:45.250"));
    // A changed time is the new local clock time with zero seconds.
    auto again = s.push(new AddEditReminderView(reminder(stored)));
    // The date is untouched. Only the time changes, and that is enough to drop the stored seconds.
    again->setTime(QTime(10, 0));
    again->saveButton()->click();
    QVERIFY(waitUntil([&] { return s.sent("reminders/update").size() == 2; }));
    QCOMPARE(s.sent("reminders/update")[1].json["reminder_date_time"], Json("2026-12-20T10:00:00.000"));
}

void TestReminders::detailsSheet() {
    Screen s;
    // A card's lead row opens the lead.
    auto card = s.push(new SingleReminderCard(reminder(s.fake.all[0]), [] {}));
    // Lets the card be laid out, so that the click below lands on its lead row.
    QTest::qWait(50);
    QTest::mouseClick(card->leadRow(), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(waitUntil([&] { return qobject_cast<LeadDetailsView*>(s.top()) != nullptr; }));
    // The lead carried by the reminder is the one the new page shows.
    QCOMPARE(qobject_cast<LeadDetailsView*>(s.top())->lead().name, std::optional<QString>("Okello Traders"));
    NavigationService::pop(s.top());
    // An automatic reminder can be completed but not edited.
    Json autoOne = s.fake.all[3];
    ReminderDetailsView autoView(reminder(autoOne));
    QVERIFY(autoView.findChild<QLabel*>("autoGeneratedBadge"));
    QVERIFY(!autoView.editButton());
    QVERIFY(autoView.completeButton());
    // With the stored status "overdue" there is no complete button. The reminder two steps on
    // shows the same chip but is stored as pending, and it has the button: the status decides, not
    // the chip.
    Json overdueStatus = s.fake.all[0];
    overdueStatus["status"] = "overdue";
    ReminderDetailsView overdueView(reminder(overdueStatus));
    QVERIFY(!overdueView.completeButton());
    QCOMPARE(overdueView.findChild<QLabel*>("statusChip")->text(), QString("Overdue"));
    ReminderDetailsView pastDue(reminder(s.fake.all[1]));
    QVERIFY(pastDue.completeButton());
    QCOMPARE(pastDue.findChild<QLabel*>("statusChip")->text(), QString("Overdue"));
    ReminderDetailsView completed(reminder(s.fake.all[2]));
    // A completed reminder's countdown has a colour of its own. name() gives it as "#009688", the
    // form expected in the style sheet.
    QVERIFY(completed.findChild<QLabel*>("detailsCountdown")->styleSheet().contains(QColor::fromRgba(0xFF009688).name()));
    // A record with nothing but an id gives no rows, though the two cards that frame them are
    // still there.
    ReminderDetailsView bare(reminder({{"id", 30}}));
    QCOMPARE(bare.findChildren<QWidget*>("detailRow").size(), 0);
    QVERIFY(bare.findChild<QWidget*>("dateCard") && bare.findChild<QWidget*>("detailsCard"));

    // In a sheet: completion closes it with true and the opener reloads.
    auto view = s.push(new RemindersView);
    QVERIFY(waitUntil([&] { return view->tab("upcoming")->findChildren<SingleReminderCard*>().size() == 3; }));
    // From here on a list request can only come from the reload after completion.
    s.world.backend.clearRequests();
    SingleReminderCard* first = nullptr;
    for (auto* c : view->tab("upcoming")->findChildren<SingleReminderCard*>())
        if (c->reminder().id == 1) first = c;
    view->tab("upcoming")->navigateToDetails(first->reminder());
    ReminderDetailsView* sheet = nullptr;
    // The sheet is found under the root window, not as the top page. The pointer is assigned
    // inside the condition, so it is set once the wait has succeeded.
    QVERIFY(waitUntil([&] { return (sheet = s.root.findChild<ReminderDetailsView*>()) != nullptr && sheet->isVisible(); }));
    QTest::qWait(100);
    QCOMPARE(sheet->findChild<QLabel*>("repeatText")->text(), QString("Every week"));
    QVERIFY(sheet->leadCard());
    QVERIFY(sheet->editButton());
    QVERIFY(s.root.grab().save(testsupport::screenshotPath("reminders_details_sheet")));
    s.fake.delay = 200;
    sheet->completeButton()->click();
    QVERIFY(sheet->isBusy());
    // A second call while the first is unanswered. The busy state must swallow it, as the count of
    // one request shows.
    sheet->markComplete();
    QVERIFY(waitUntil([&] { return s.toasts.has(ToastKind::Success, "Reminder marked as complete"); }));
    QCOMPARE(s.sent("reminders/mark_complete").size(), 1);
    QVERIFY(waitUntil([&] { return !s.sent("reminders/list").isEmpty(); }));

    // A director sees neither edit nor complete.
    s.root.holder<EntityManagement>()->editBusinessUserModel(testsupport::member("director", {"can_manage_reminders"}), false);
    ReminderDetailsView directorView(reminder(s.fake.all[0]));
    QVERIFY(!directorView.editButton());
    QVERIFY(!directorView.completeButton());
}

void TestReminders::dashboardCard() {
    Screen s;
    auto card = s.push(new RemindersDashboardWidget);
    // The request starts with the card, so it is loading before any event has been handled.
    QCOMPARE(card->look(), QString("loading"));
    QVERIFY(waitUntil([&] { return card->look() == "list"; }));
    QCOMPARE(s.sent("reminders/upcoming")[0].json.dump(), std::string(R"({"business_id":7,"limit":5})"));
    // The card shows what the answer holds, so the completed reminder has a tile too.
    QCOMPARE(card->findChildren<QWidget*>("reminderTile").size(), 4);
    // Two of the four are past their time, but the completed one gets no badge.
    QCOMPARE(card->findChildren<QLabel*>("overdueBadge").size(), 1);
    QVERIFY(card->grab().save(testsupport::screenshotPath("reminders_card")));
    // More than five are all shown; a title-less one is "Untitled".
    Json seven = Json::array();
    for (int i = 0; i < 7; ++i) seven.push_back(sample(100 + i, "Chase invoice", "pending", (i + 1) * 86400));
    seven[6].erase("title");
    s.fake.upcoming = CannedResponse::json({{"data", seven}});
    card->refresh();
    // The old tiles give way at once, before the answer is there.
    QCOMPARE(card->look(), QString("loading"));
    // The number is checked as well as the look, to be sure that this is the new list and not the
    // one before.
    QVERIFY(waitUntil([&] { return card->look() == "list" && card->reminders().size() == 7; }));
    QCOMPARE(card->findChildren<QWidget*>("reminderTile").size(), 7);
    bool untitled = false;
    for (auto* l : card->findChildren<ElidedLabel*>("tileTitle")) untitled |= l->text() == "Untitled";
    QVERIFY(untitled);
    // No "data", or an empty list: the empty box, which opens the list.
    s.fake.upcoming = CannedResponse::json({{"message", "ok"}});
    card->refresh();
    QVERIFY(waitUntil([&] { return card->look() == "empty"; }));
    QCOMPARE(card->findChild<QLabel*>("emptyTitle")->text(), QString("No upcoming reminders"));
    QVERIFY(card->grab().save(testsupport::screenshotPath("reminders_card_empty")));
    // A body that is no object, or a "data" that is no list, is a failure,
    // never "No upcoming reminders".
    for (const Json& body : {Json::array(), Json{{"data", {{"id", 1}}}}, Json("ok")}) {
        s.fake.upcoming = CannedResponse::json(body);
        card->refresh();
        QVERIFY2(waitUntil([&] { return card->look() == "error"; }), body.dump().c_str());
        QVERIFY(!card->findChild<QLabel*>("emptyTitle"));
    }
    // A 500 is a failure, never "No upcoming reminders".
    s.fake.upcoming = CannedResponse::json({{"message", "Server Error"}}, 500);
    card->refresh();
    QVERIFY(waitUntil([&] { return card->look() == "error"; }));
    QCOMPARE(card->findChild<QLabel*>("errorText")->text(), QString("Failed to load reminders"));
    QVERIFY(!card->findChild<QLabel*>("emptyTitle"));
    QVERIFY(s.toasts.seen.isEmpty() || !s.toasts.has("Server Error"));
    QVERIFY(card->grab().save(testsupport::screenshotPath("reminders_card_error")));
    s.fake.upcoming = CannedResponse::json({{"data", Json::array()}});
    // The retry button starts the same loading as refresh, and the answer set just before is the
    // one it gets.
    card->findChild<QPushButton*>("retryButton")->click();
    QCOMPARE(card->look(), QString("loading"));
    QVERIFY(waitUntil([&] { return card->look() == "empty"; }));
    QTest::mouseClick(card->findChild<QWidget*>("remindersEmpty"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return qobject_cast<RemindersView*>(s.top()) != nullptr; }));
}

void TestReminders::cardRights_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("perms");
    QTest::addColumn<bool>("module");
    QTest::addColumn<bool>("cashierOperator");
    QTest::addColumn<bool>("shown");
    // Without the reminders module even a manager sees nothing.
    QTest::newRow("no module") << "manager" << QStringList() << false << false << false;
    QTest::newRow("manager") << "manager" << QStringList() << true << false << true;
    // A director may view without any permission, though managing is refused in listTabsAndRights.
    QTest::newRow("director") << "director" << QStringList() << true << false << true;
    QTest::newRow("cashier without the right") << "cashier" << QStringList{"can_make_sale"} << true << false << false;
    QTest::newRow("cashier with the right") << "cashier" << QStringList{"can_view_reminders"} << true << false << true;
    // The operator's missing right hides the card although the member is a manager.
    QTest::newRow("cashier operator on a manager's desk") << "manager" << QStringList() << true << true << false;
}

void TestReminders::cardRights() {
    QFETCH(QString, role);
    QFETCH(QStringList, perms);
    QFETCH(bool, module);
    QFETCH(bool, cashierOperator);
    QFETCH(bool, shown);
    Screen s(role, perms, module ? QStringList{"reminders"} : QStringList{});
    if (cashierOperator) {
        // Set up here and not through cashierOperator, because this operator must lack the right
        // to view.
        PosOperator op;
        op.operatorName = "Till";
        op.serverId = 44;
        op.roleSlug = "cashier";
        op.permissions = {"can_make_sale"};
        s.root.holder<PosSessionProvider>()->loginWithOperator(op);
    }
    const auto guard = qScopeGuard([&s] { s.root.holder<PosSessionProvider>()->logout(); });
    // Gives null for a user who may not see the card, so the dashboard can leave it out.
    QWidget* card = PageFactory::createOptional("RemindersDashboardWidget");
    QCOMPARE(card != nullptr, shown);
    // The card was not given a parent, so the test frees it; deleting null does nothing.
    delete card;
    auto view = s.push(new RemindersView);
    // The full page applies the same rule as the card. It can still be opened without the right,
    // and then shows a notice in place of the list.
    QCOMPARE(view->isAllowed(), shown);
    QCOMPARE(view->findChild<QWidget*>("noAccess") != nullptr, !shown);
}

TAVU_TEST_MAIN(TestReminders)
}  // namespace test_reminders

#include "test_reminders.moc"
