// The end-of-day screens as a manager closing the shop meets them, offscreen
// against the fake back end: the report and its strip of days, the cards
// from fixtures, the orders behind a figure, the dashboard card, the
// settings, and the way from the manager's home to each of them.

#include "order/orders_world.h"

#include "business/business.h"
#include "business/entity_management.h"
#include "dashboard/ui/manager_view.h"
#include "end_of_day_report/eod_report_service.h"
#include "end_of_day_report/ui/shared/eod_filtered_orders_view.h"
#include "end_of_day_report/ui/eod_report_dashboard_widget.h"
#include "end_of_day_report/ui/eod_report_pages.h"
#include "end_of_day_report/ui/eod_report_settings_view.h"
#include "end_of_day_report/ui/eod_report_view.h"
#include "end_of_day_report/ui/shared/eod_ui_kit.h"
#include "end_of_day_report/ui/widgets/eod_date_selector.h"
#include "end_of_day_report/ui/widgets/eod_expenses_card.h"
#include "end_of_day_report/ui/widgets/eod_margin_card.h"
#include "end_of_day_report/ui/widgets/eod_pending_orders_card.h"
#include "end_of_day_report/ui/widgets/eod_stock_transfers_card.h"
#include "end_of_day_report/ui/widgets/eod_summary_card.h"
#include "end_of_day_report/ui/widgets/eod_top_products_card.h"
#include "end_of_day_report/ui/widgets/eod_top_staff_card.h"
#include "lan/lan_api_interceptor.h"
#include "lan/lan_tills.h"
#include "services_and_utils/ui/my_app.h"
#include "order/ui/order_details_page.h"
#include "order/ui/order_pages.h"
#include "pagination/ui/paginate_laravel.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_stack.h"
#include "services_and_utils/ui/ui_services.h"
#include "support/fake_connectivity.h"
#include "support/sample_records.h"
#include "widgets/elided_label.h"
#include "widgets/proceed_button.h"

#include "services_and_utils/support/lenient_json.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace test_eod_report_screens {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::waitUntil;
using namespace app;

// The day and time taken for "now" throughout: a Wednesday at 16:07. It gives the expected texts
// their values, such as "2025-03-05" in the requests and "4:07 PM" in the header, and the day
// before it is Tuesday 4 March. Changing it means changing those texts too.
const QDateTime kNow(QDate(2025, 3, 5), QTime(16, 7));

// Builds the business through the same JSON reading the app uses, so a test can switch a setting
// by its key. Returns null, with the reason in the log, if the JSON is refused.
std::shared_ptr<const Business> shop(const Json& extra = Json::object()) {
    Json j{{"id", 7}, {"name", "Mama Nakato Stores"}, {"currency", {{"id", 1}, {"name", "Uganda Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}}};
    j["main_business_type"] = {{"id", 1}, {"name", "shops"}, {"slug", "shops"}};
    // Keys in extra are set at the top level after the basic ones. A key already there is replaced
    // whole, not merged, so an extra "currency" would have to bring all its fields.
    for (const auto& [k, v] : extra.items()) j[k] = v;
    QString why;
    auto b = Business::fromJson(j, &why);
    if (!b) qWarning().noquote() << "test shop not read:" << why;
    return b ? std::make_shared<const Business>(*b) : nullptr;
}

// The store cannot write: its file's place is taken by a folder (the tests
// may run as root, whom a read-only file does not stop).
void blockPreferenceFile(bool blocked) {
    const QString path = PrefsService::filePath();
    if (blocked) {
        // The file has to go first, as mkpath cannot make a folder where a file stands. What was
        // stored in it is lost.
        QFile::remove(path);
        QDir().mkpath(path);
    } else {
        // Takes away only the empty folder. The earlier file does not come back, so the next write
        // starts a new one.
        QDir().rmdir(path);
    }
}

// The app's window with a business and a signed-in member, ready for a test to push pages on. Each
// Office has its own MyApp, so a test can open a second one with other settings. The world is
// passed as a pointer and has to outlive the toasts captured through it.
struct Office {
    MyApp root;
    Office(testsupport::OrdersWorld* w, std::shared_ptr<const BusinessUser> m = testsupport::member("manager"),
           std::shared_ptr<const Business> b = shop(), QSize size = {760, 1100}) {
        // Business and member are set before the window is shown and before a page is pushed, so
        // that a page finds its currency, payment methods and rights when it is built.
        root.holder<EntityManagement>()->editBusinessModel(std::move(b), false);
        root.holder<EntityManagement>()->editBusinessUserModel(std::move(m), false);
        if (w) w->captureToasts();
        root.resize(size);
        root.show();
        QCoreApplication::processEvents();
    }
    QWidget* top() { return root.pageStack()->top(); }
    template <typename T>
    T* open(T* page) {
        // Pushes from the bottom page of the stack, so it works whatever is on top. The pushed
        // page is handed back as its own type, which lets a test build, open and keep it in one
        // line.
        NavigationService::push(root.pageStack()->at(0), page);
        QCoreApplication::processEvents();
        return page;
    }
    void shoot(const QString& name, QWidget* what = nullptr) {
        // Gives layout, painting and short animations time to settle before the picture is taken.
        // Without a widget the whole window is grabbed. A QVERIFY that fails in here marks the
        // test as failed but returns only from this helper.
        QTest::qWait(80);
        QVERIFY((what ? what : static_cast<QWidget*>(&root))->grab().save(testsupport::screenshotPath(name)));
    }
};

void click(QWidget* w) {
    // A null widget, for instance a row that was not found, fails the test here instead of
    // crashing in mouseClick. Only this helper is left, though: the calling test goes on with its
    // next line.
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
}

// A full day: every section has something.
Json fullDay() {
    // The figures agree with one another: cash 118,730 and mobile money 72,770 make the revenue of
    // 191,500, which over 40 orders is 4,787.5 each. Fuel 145,000 and Utilities 70,000 make the
    // expenses of 215,000, and the two pending orders of 5,000 and 3,500 make 8,500. Change one
    // and its partners have to follow.
    Json products = Json::array();
    const char* names[] = {"Orange soda 300 ml", "Mineral water 500 ml", "Salted crisps 50 g", "Butter biscuits 200 g", "Mango juice 1 l"};
    // Prices and costs give each product a different margin: the soda has (2000 - 1300) / 2000 =
    // 35%, the biscuits only 50 / 1500, about 3.3%. The day has no "margin_analysis" of its own,
    // yet the margin card is expected for it.
    const double prices[] = {2000, 1000, 2500, 1500, 3500}, costs[] = {1300, 600, 1700, 1450, 2600};
    const int sold[] = {26, 31, 14, 12, 7};
    for (int i = 0; i < 5; ++i)
        products.push_back({{"product_id", 200 + i}, {"name", names[i]}, {"quantity_sold", sold[i]},
                            {"total_revenue", sold[i] * prices[i]}, {"cost_price", costs[i]}});
    // Some records are left thin on purpose of the reading: one staff member has no id and an
    // empty picture, one expense no category, one pending order no customer, and one custom order
    // is named by "custom_order_name", the other by "name".
    return {{"summary", {{"completed", 40}, {"total_revenue", 191500}, {"average_order_value", 4787.5},
                         {"new_pending_today_count", 2}, {"new_pending_today_amount", 8500},
                         {"debts_collected_count", 1}, {"debts_collected_amount", 12000},
                         {"debts_lost_count", 1}, {"debts_lost_amount", 3000},
                         {"completed_by_cash_count", 25}, {"completed_by_cash_amount", 118730},
                         {"completed_by_mobile_money_count", 15}, {"completed_by_mobile_money_amount", 72770},
                         {"new_pending_by_cash_count", 2}, {"new_pending_by_cash_amount", 8500},
                         {"debts_collected_by_cash_count", 1}, {"debts_collected_by_cash_amount", 12000}}},
            {"top_products", products},
            {"top_staff", Json::array({{{"user_id", 42}, {"name", "Sam Owner"}, {"total_sales", 191500}, {"order_count", 40}},
                                       {{"name", "Grace Auma"}, {"profile_pic", ""}, {"total_sales", 0}}})},
            {"expenses", {{"total", 215000},
                          {"top_expenses", Json::array({{{"id", 990}, {"name", "Generator fuel"}, {"amount", 85000}, {"category_name", "Fuel"}},
                                                        {{"id", 992}, {"name", "Water bill"}, {"amount", 70000}}})},
                          {"category_breakdown", {{"Fuel", 145000}, {"Utilities", 70000}}}}},
            {"stock_transfers", {{"incoming_count", 1}, {"incoming_value", 96000},
                                 {"recent", Json::array({{{"id", 41}, {"reference_number", "ST-2025-0041"}, {"status", "approved"},
                                                          {"stock_transfer_products", Json::array({{{"id", 1}}, {{"id", 2}}})}}})}}},
            {"pending_orders", Json::array({{{"id", 7100}, {"grand_total", 5000}, {"order_users", Json::array({{{"id", 1}, {"contact_name", "Grace Nakato"}}})}},
                                            {{"id", 7101}, {"grand_total", 3500}}})},
            {"custom_orders", {{"active_count", 2}, {"total_payments_today", 40000},
                               {"recent_activity", Json::array({{{"custom_order_name", "Wedding cake"}, {"type", "payment"}, {"amount", 40000}},
                                                                {{"name", "Curtains"}, {"type", "note"}, {"description", "Fabric chosen"}}})}}}};
}

// A day told apart by its number of completed orders alone, so a test can see which answer is on
// the screen. All other sections are absent.
Json dayWithCount(int completed) { return {{"summary", {{"completed", completed}}}}; }

EODReportView* waitForReport(EODReportView* v) {
    // Ends on a report and on an error alike, and the result of the wait is dropped, so a caller
    // who needs one of them must check showing() itself. Called while an older report is still up,
    // it returns at once; wait for the new request first.
    waitUntil([&] { return v->showing() != EODReportView::Showing::loading; });
    return v;
}

// Searches the whole tree below the widget, not only its direct children, by exact object name. An
// empty list means there are none, so front() needs a row that is known to exist.
QList<QWidget*> rows(QWidget* in, const QString& name) {
    QList<QWidget*> out;
    for (QWidget* w : in->findChildren<QWidget*>(name)) out << w;
    return out;
}

// The payment rows share one object name and differ only in their "category" and "method"
// properties, hence the search by both. Null means the card has no such row, which several tests
// check for.
QWidget* paymentRow(QWidget* in, const QString& category, const QString& method) {
    for (QWidget* w : rows(in, QStringLiteral("paymentRow")))
        if (w->property("category").toString() == category && w->property("method").toString() == method) return w;
    return nullptr;
}

// Finds the first widget below whose "eodPart" property has this name; the object name plays no
// role here. Null if the part was not built.
QWidget* part(QWidget* in, const QString& name) {
    for (QWidget* w : in->findChildren<QWidget*>())
        if (w->property("eodPart").toString() == name) return w;
    return nullptr;
}

QString labelText(QWidget* in, const QString& name) {
    auto l = in ? in->findChild<QLabel*>(name) : nullptr;
    return l ? l->text() : QStringLiteral("<none>");
}

class TestEodReportScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests. Both sets of pages have to be registered before a screen
    // navigates to one by its name; a page that nobody registered opens as a PlaceholderPage,
    // which the expense row's test relies on.
    void initTestCase() {
        UIServices::setAssetsDir(testsupport::builtAssetsDir());
        registerOrderPages();
        registerEndOfDayReportPages();
    }
    // Qt Test calls this before every test function and every data row, so the service's clock
    // stands at kNow before a screen asks what day it is.
    void init() { EODReportService::setClock([] { return kNow; }); }
    void cleanup() {
        // Runs after a failed test too. An empty function takes the fixed clock away, and an
        // answer that no dialog has used is dropped, so neither reaches the next test.
        EODReportService::setClock({});
        DialogService::clearAnswers();
    }

    void reportOpensOnTodayAndFollowsTheDays() {
        testsupport::OrdersWorld w;
        // The answer depends on the day asked for: the full day for today, three completed orders
        // for any other. The count of 3 further down therefore proves that the second day's answer
        // was taken over.
        w.backend.on("GET", "reports/end_of_day", [](const testsupport::RecordedRequest& r) {
            return CannedResponse::json({{"data", r.query.queryItemValue("date") == "2025-03-05" ? fullDay() : dayWithCount(3)}});
        });
        Office o(&w);
        auto v = waitForReport(o.open(new EODReportView));
        QCOMPARE(v->showing(), EODReportView::Showing::report);
        auto asked = w.backend.requestsTo("reports/end_of_day");
        // Opening the page costs exactly one request; the strip of days must not cause another.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].query.queryItemValue("date"), QStringLiteral("2025-03-05"));
        QCOMPARE(asked[0].query.queryItemValue("business_id"), QStringLiteral("7"));
        QCOMPARE(v->headerDayLine(), QStringLiteral("Today, 5 March 2025, 4:07 PM"));
        QCOMPARE(v->dateSelector()->tiles().size(), 30);
        // Index 0 is today, as the strip runs from the newest day backwards. While today is the
        // chosen day its tile looks "selected", not "today".
        QCOMPARE(v->dateSelector()->tiles()[0]->look(), EODDayTile::Look::selected);
        QVERIFY(!v->dateSelector()->calendarHighlighted());
        QCOMPARE(v->dateSelector()->calendarLabel(), QStringLiteral("Pick"));
        // Compares the parts and their order from top to bottom. The full day has something for
        // every section, so a card that is dropped or moved shows up here.
        QCOMPARE(v->shownParts(), (QStringList{"customizeBanner", "eodHeader", "eodSummaryCard", "eodMarginCard", "eodTopStaffCard",
                                               "eodTopProductsCard", "eodExpensesCard", "eodStockTransfersCard",
                                               "eodPendingOrdersCard", "eodCustomOrdersCard"}));
        o.shoot("eod_report_wide");
        v->bodyScroll()->verticalScrollBar()->setValue(v->bodyScroll()->verticalScrollBar()->maximum());
        o.shoot("eod_report_wide_end");
        o.root.resize(420, 900);
        // The resize is followed by a new layout, and the scroll position is only set once that
        // has had its time.
        QTest::qWait(50);
        v->bodyScroll()->verticalScrollBar()->setValue(0);
        o.shoot("eod_report_narrow");

        click(v->dateSelector()->tiles()[1]);
        // The wait for the second request comes before waitForReport, which would otherwise be
        // content with the first day's report if that were still showing.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("reports/end_of_day").size() == 2; }));
        waitForReport(v);
        QCOMPARE(w.backend.requestsTo("reports/end_of_day")[1].query.queryItemValue("date"), QStringLiteral("2025-03-04"));
        // A day picked from the strip is a date at the start of the day, so the header says
        // midnight, while today carries the time of the clock.
        QCOMPARE(v->headerDayLine(), QStringLiteral("Tuesday, 4 March 2025, 12:00 AM midnight"));
        QCOMPARE(v->report()->summary.completedCount, 3);
        QCOMPARE(v->dateSelector()->tiles()[1]->look(), EODDayTile::Look::selected);
        // With another day chosen, today's tile falls back to its own look and so stays
        // recognisable in the strip.
        QCOMPARE(v->dateSelector()->tiles()[0]->look(), EODDayTile::Look::today);
    }

    // Two loads overlap and the older one answers last. The page has to drop the late answer, or
    // the header would name 4 March above the figures of 5 March.
    void onlyTheLastLoadIsShown() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/end_of_day", [](const testsupport::RecordedRequest& r) {
            const bool today = r.query.queryItemValue("date") == "2025-03-05";
            CannedResponse a = CannedResponse::json({{"data", dayWithCount(today ? 11 : 22)}});
            // Today's answer, with 11 orders, takes 700 ms; the day before, with 22, answers at
            // once and so overtakes it.
            a.delayMs = today ? 700 : 0;
            return a;
        });
        Office o(&w);
        auto v = o.open(new EODReportView);
        // The first request must have reached the back end before the second day is chosen,
        // otherwise the two loads might not overlap at all.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("reports/end_of_day").size() == 1; }));
        v->_onDateSelected(kNow.addDays(-1));
        QVERIFY(waitUntil([&] { return v->showing() == EODReportView::Showing::report; }));
        QCOMPARE(v->report()->summary.completedCount, 22);
        QTest::qWait(900);  // the slow first answer has come and gone
        QCOMPARE(v->report()->summary.completedCount, 22);
        QCOMPARE(v->selectedDate().date(), QDate(2025, 3, 4));
    }

    // A refusal, also one told with status 200, is the error and its
    // refresh, never a day of zeros.
    void failureShowsTheNetworkError_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"Server Error"})");
        // The body carries a summary of zero orders beside "success": false. A reader that looks
        // only at the status or only at "data" would show an empty day here.
        QTest::newRow("200 success false")
            << 200 << QByteArray(R"({"success":false,"message":"Reports are closed","data":{"summary":{"completed":0}}})");
    }
    void failureShowsTheNetworkError() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/end_of_day", CannedResponse::raw(body, status, "application/json"));
        Office o(&w);
        auto v = waitForReport(o.open(new EODReportView));
        QCOMPARE(v->showing(), EODReportView::Showing::error);
        QVERIFY(v->errorRefreshButton());
        QVERIFY(v->findChild<QLabel*>() != nullptr);
        // The message is looked for among all labels by its text, as the test knows no object name
        // for it.
        bool said = false;
        for (QLabel* l : v->findChildren<QLabel*>()) said = said || l->text() == QStringLiteral("Network error. Check your internet and try again");
        QVERIFY(said);
        QVERIFY(!v->banner());
        if (status == 500) o.shoot("eod_report_error");
        // A new answer registered for the same method and path takes the place of the refusal, so
        // the refresh meets a working back end. This one has no "data" around it: the report is
        // read from a bare body as well.
        w.backend.on("GET", "reports/end_of_day", CannedResponse::json(dayWithCount(1)));
        click(v->errorRefreshButton());
        QVERIFY(waitUntil([&] { return v->showing() == EODReportView::Showing::report; }));
        // One request for the opening and one for the refresh, so the page does not retry by
        // itself.
        QCOMPARE(w.backend.requestsTo("reports/end_of_day").size(), 2);
    }

    // Shows which cards vanish on a day without figures and which stay: the summary and the
    // expenses are there even when empty. The second half hides a card through the settings.
    void zeroDayAndSwitches() {
        testsupport::OrdersWorld w;
        Json zeros = Json::object();
        zeros["margin_analysis"] = {{"has_cost_price_data", false}};
        // One recent transfer is listed, but both counts are 0, and the card is still expected to
        // be missing. The counts decide, not the list.
        zeros["stock_transfers"] = {{"incoming_count", 0}, {"outgoing_count", 0}, {"recent", Json::array({{{"id", 1}}})}};
        zeros["custom_orders"] = {{"active_count", 0}};
        w.backend.on("GET", "reports/end_of_day", CannedResponse::json(zeros));
        Office o(&w);
        auto v = waitForReport(o.open(new EODReportView));
        QCOMPARE(v->shownParts(), (QStringList{"customizeBanner", "eodHeader", "eodSummaryCard", "eodExpensesCard"}));
        QCOMPARE(labelText(v, "noExpenses"), QStringLiteral("No expenses recorded"));
        // Switched off in the settings: the cards go without a new request.
        EODReportPreferences off;
        off.showSummary = false;
        // Empty until the callback has come, then the outcome, so waiting for a value cannot be
        // confused with a save that reported false. Whether the switch was really stored shows in
        // the list of parts below.
        std::optional<bool> saved;
        EODReportService::savePreferences(off, [&](bool ok, const QString&) { saved = ok; });
        QVERIFY(waitUntil([&] { return saved.has_value(); }));
        v->reloadPreferences();
        QCOMPARE(v->shownParts(), (QStringList{"customizeBanner", "eodHeader", "eodExpensesCard"}));
        // Still the one request from the opening: changed settings are applied to the report
        // already held.
        QCOMPARE(w.backend.requestsTo("reports/end_of_day").size(), 1);
    }

    // The first day that can be chosen lies just outside the strip. It is reached through the
    // calendar only, which then shows the choice in place of a tile.
    void earliestDayHighlightsTheCalendar() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/end_of_day", CannedResponse::json(dayWithCount(0)));
        Office o(&w);
        auto v = waitForReport(o.open(new EODReportView));
        const QDate earliest = EODDateSelector::earliestDay(kNow);
        // Thirty days before 5 March, with 28 days in February: 5 days back is 28 February, 25
        // more is 3 February. The strip's 30 tiles include today and so end on 4 February.
        QCOMPARE(earliest, QDate(2025, 2, 3));
        // The answer has to be laid ready before the click, as it stands in for the manager
        // picking a date in the dialog.
        DialogService::setNextAnswer(earliest);
        click(v->dateSelector()->calendarTile());
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("reports/end_of_day").size() == 2; }));
        waitForReport(v);
        QCOMPARE(w.backend.requestsTo("reports/end_of_day")[1].query.queryItemValue("date"), QStringLiteral("2025-02-03"));
        QVERIFY(v->dateSelector()->calendarHighlighted());
        QCOMPARE(v->dateSelector()->calendarLabel(), QStringLiteral("3 Feb"));
        // The chosen day has no tile, so none may look selected; the calendar tile carries the
        // highlight and the label "3 Feb".
        for (EODDayTile* t : v->dateSelector()->tiles()) QVERIFY(t->look() != EODDayTile::Look::selected);
        QCOMPARE(v->headerDayLine(), QStringLiteral("Monday, 3 February 2025, 12:00 AM midnight"));
        // A day outside the offered range is refused.
        DialogService::setNextAnswer(earliest.addDays(-1));
        v->dateSelector()->openPicker();
        // Nothing is expected to happen, so there is no event to wait for. The pause gives a wrong
        // request time to arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(w.backend.requestsTo("reports/end_of_day").size(), 2);
    }

    // Each row names a figure and the exact request its orders are asked for with. Collected debts
    // add "debts_collected_on" and new unpaid orders add "created_on" to the date; an unknown
    // category falls back to the status "all". Without a business the id is sent as null, not left
    // out.
    void ordersBehindAFigure_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("business");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("debts with cash") << "debts_collected" << "cash" << true
            << QByteArray(R"({"business_id":"7","status":"completed","payment_method":"cash","date":"2025-03-05","debts_collected_on":"2025-03-05","app_mode":"business"})");
        QTest::newRow("new pending") << "new_pending" << "mobile_money" << true
            << QByteArray(R"({"business_id":"7","status":"not_yet_paid","payment_method":"mobile_money","date":"2025-03-05","created_on":"2025-03-05","app_mode":"business"})");
        QTest::newRow("completed") << "completed" << "bank_card" << true
            << QByteArray(R"({"business_id":"7","status":"completed","payment_method":"bank_card","date":"2025-03-05","app_mode":"business"})");
        QTest::newRow("unknown") << "refunds" << "cash" << true
            << QByteArray(R"({"business_id":"7","status":"all","payment_method":"cash","date":"2025-03-05","app_mode":"business"})");
        QTest::newRow("no business") << "completed" << "cash" << false
            << QByteArray(R"({"business_id":null,"status":"completed","payment_method":"cash","date":"2025-03-05","app_mode":"business"})");
    }
    // Opens the list directly with a figure's category and method and compares what it sends with
    // the row's body. The answer is an empty last page, enough for the list to finish loading.
    void ordersBehindAFigure() {
        QFETCH(QString, category);
        QFETCH(QString, method);
        QFETCH(bool, business);
        QFETCH(QByteArray, body);
        testsupport::OrdersWorld w;
        w.backend.on("POST", "orders/list", CannedResponse::json({{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 0}}}}));
        Office o(&w, testsupport::member("manager"), business ? shop() : nullptr);
        // The third argument is the name shown for the method. It stays "Cash" in every row and so
        // also proves that the request uses the method's key, not its label.
        o.open(new EODFilteredOrdersView(kNow, method, QStringLiteral("Cash"), category));
        QVERIFY(waitUntil([&] { return !w.backend.requestsTo("orders/list").isEmpty(); }));
        Json sent = w.backend.requestsTo("orders/list")[0].json;
        // Paging is checked apart from the filter, and leniently, so it does not matter whether
        // the numbers are sent as numbers or as text.
        QCOMPARE(lenient::toInt(sent.value("page", Json())), 1);
        QCOMPARE(lenient::toInt(sent.value("per_page", Json())), 10);
        // Taken out so that the rest can be compared as text. The ordered JSON keeps the sequence
        // of the remaining keys, which makes their order part of the check: the expected bodies
        // must list them as they are sent.
        sent.erase("page");
        sent.erase("per_page");
        QCOMPARE(QString::fromStdString(sent.dump()), QString::fromLatin1(body));
    }

    // Thirteen orders come in two pages, ten and then three, and the second is fetched only when
    // the button at the end of the list is pressed.
    void ordersPageByPageFromTheCloud() {
        testsupport::OrdersWorld w;
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        // Undoes the local serving in its destructor, because a failing check returns from the
        // middle of the test and later tests would otherwise inherit the setting.
        struct Serving {
            Serving() { testsupport::serveLocally(7, true); }
            ~Serving() { testsupport::serveLocally(7, false); }
        } serving;
        w.backend.on("POST", "orders/list", [](const testsupport::RecordedRequest& r) {
            const int page = int(lenient::toInt(r.json.value("page", Json())));
            Json data = Json::array();
            // Ids are built from page and position, 5100 to 5109 on the first page and 5200 to
            // 5202 on the second. No order repeats, so the list cannot reach 13 cells if the first
            // page is merely served again.
            for (int i = 0; i < (page == 1 ? 10 : 3); ++i)
                data.push_back({{"id", 5000 + page * 100 + i}, {"order_number", "SS-" + std::to_string(page * 100 + i)},
                                {"status", "completed"}, {"grand_total", 2500}, {"created_at", "2025-03-05T10:00:00Z"}});
            return CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", 2}, {"per_page", 10}, {"total", 13}}}});
        });
        Office o(&w);
        auto v = o.open(new EODFilteredOrdersView(kNow, QStringLiteral("cash"), QStringLiteral("Cash"), QStringLiteral("completed")));
        QVERIFY(waitUntil([&] { return v->list()->showing() == PaginateLaravel::Showing::items; }));
        QCOMPARE(labelText(v, "ordersSubtitle"), QStringLiteral("5 Mar 2025  \u2022  Cash"));
        o.shoot("eod_orders_behind_cash");
        // The button sits in a cell of its own after the orders, so the last cell is the one to
        // look in. The count is read after the first page has arrived.
        const int cells = v->list()->cellCount();
        QWidget* trailing = v->list()->cellView()->cellWidget(cells - 1);
        QVERIFY(trailing);
        auto more = trailing->findChild<QPushButton*>(QStringLiteral("loadMoreButton"));
        QVERIFY(more);
        QCOMPARE(more->text(), QStringLiteral("Load More"));
        click(more);
        // Only the press may cause the second request, and that one has to ask for page 2.
        QVERIFY(waitUntil([&] { return w.backend.requestsTo("orders/list").size() == 2; }));
        QCOMPARE(lenient::toInt(w.backend.requestsTo("orders/list")[1].json.value("page", Json())), 2);
        // At least 13 rather than exactly 13, since the list may keep a trailing cell after the
        // orders.
        QVERIFY(waitUntil([&] { return v->list()->cellCount() >= 13; }));
    }

    // The right to view orders is checked on every way from a figure to its orders: the payment
    // row, the tile, a pending order and the "View All" button. Each refusal is one toast, and no
    // page opens.
    void ordersNeedTheRight() {
        testsupport::OrdersWorld w;
        const QString refused = QStringLiteral("You don't have permission to view orders");
        Office o(&w, testsupport::member("cashier"));
        EODSummaryStats s;
        s.completedCount = 3;
        s.completedByCashCount = 3;
        s.completedByCashAmount = 4500;
        auto card = new EODSummaryCard(s, QStringLiteral("UGX"), kNow);
        o.open(card);
        // Counted after the card itself was pushed, so that equality below means the clicks opened
        // nothing.
        const int pages = o.root.pageStack()->count();
        click(paymentRow(card, "completed", "cash"));
        click(card->findChild<QWidget*>(QStringLiteral("completedOrdersTile")));
        QCOMPARE(w.toastTexts(ToastKind::Error), (QStringList{refused, refused}));
        QCOMPARE(o.root.pageStack()->count(), pages);
        QList<OrderModel> orders;
        // The result of fromJson is dereferenced unchecked, so the record has to be one it
        // accepts. Six orders are needed, as the button for all of them does not exist with five.
        for (int i = 0; i < 6; ++i) orders << *OrderModel::fromJson(Json{{"id", 700 + i}, {"grand_total", 1000}});
        auto pending = new EODPendingOrdersCard(orders, QStringLiteral("UGX"));
        o.open(pending);
        click(rows(pending, "pendingOrderRow").front());
        click(pending->viewAllButton());
        // The two refusals from the summary card and two more from the pending card, collected in
        // the same world.
        QCOMPARE(w.toastTexts(ToastKind::Error).size(), 4);
        QCOMPARE(w.backend.requestsTo("orders/list").size(), 0);

        // A manager passes, and a row without orders does nothing.
        testsupport::OrdersWorld w2;
        Office m(&w2);
        auto open = new EODSummaryCard(s, QStringLiteral("UGX"), kNow);
        m.open(open);
        // The stats have three orders paid in cash and none with mobile money. The manager's right
        // is given, so only the missing orders keep this row from opening a page.
        click(paymentRow(open, "completed", "mobile_money"));
        QCOMPARE(m.root.pageStack()->top(), open);
        click(paymentRow(open, "completed", "cash"));
        QVERIFY(qobject_cast<EODFilteredOrdersView*>(m.top()));
        QVERIFY(w2.toastTexts(ToastKind::Error).isEmpty());
    }

    // One set of figures is shown under two shops. The first shows amounts, enabled methods and
    // debt sections; the second shows that the shop's settings outweigh the figures.
    void summaryFromFixtures() {
        testsupport::OrdersWorld w;
        Office o(&w);
        EODSummaryStats s;
        // Amounts lose their fraction without rounding: 1234567.89 reads 1,234,567, and -1500.5
        // below reads -1,500, cut towards zero and not down to -1,501.
        s.totalRevenue = 1234567.89;
        s.averageOrderValue = -1500.5;
        s.completedCount = 2;
        s.completedByCashCount = 2;
        s.completedByCashAmount = -1500.5;
        // Only the counts of the unpaid and the collected orders are set, not their amounts; the
        // count is enough for the section to appear.
        s.newPendingTodayCount = 1;
        s.debtsCollectedCount = 2;
        s.debtsLostCount = 1;
        s.debtsLostAmount = 2500;
        auto card = o.open(new EODSummaryCard(s, QStringLiteral("UGX"), kNow));
        QCOMPARE(labelText(card->findChild<QWidget*>(QStringLiteral("totalRevenueTile")), "statValue"), QStringLiteral("1,234,567"));
        QCOMPARE(labelText(paymentRow(card, "completed", "cash"), "rowAmount"), QStringLiteral("-1,500 UGX"));
        QVERIFY(!card->findChild<QLabel*>(QStringLiteral("averageOrderValue")));  // only above 0
        // A method the shop accepts has its row even with no orders, while wallets are off by
        // default and have none.
        QVERIFY(paymentRow(card, "completed", "bank_card"));
        QVERIFY(!paymentRow(card, "completed", "entity_wallet"));
        // A row without orders carries the "noChevron" label, the visible side of its doing
        // nothing when clicked.
        QVERIFY(paymentRow(card, "completed", "mobile_money")->findChild<QLabel*>(QStringLiteral("noChevron")));
        QVERIFY(card->findChild<QWidget*>(QStringLiteral("newUnpaidSection")));
        QVERIFY(card->findChild<QWidget*>(QStringLiteral("debtsClearedSection")));
        // One order is written in the singular, "1 order", while orderWord(2) gives the plural.
        QCOMPARE(labelText(card, "lostRevenueCount"), QStringLiteral("1 order"));
        QCOMPARE(labelText(card, "lostRevenueAmount"), QStringLiteral("2,500 UGX"));
        QCOMPARE(EODSummaryCard::orderWord(2), QStringLiteral("Orders"));

        // Payment before service: no debt sections, whatever their counts.
        testsupport::OrdersWorld w2;
        Office strict(&w2, testsupport::member("manager"),
                      shop({{"enforce_payment_before_service", true}, {"is_cash_enabled", false}, {"enable_entity_wallets", true}}));
        // The same stats as before, so every section that is gone is gone because of the shop.
        auto c2 = strict.open(new EODSummaryCard(s, QStringLiteral("UGX"), kNow));
        QVERIFY(!c2->findChild<QWidget*>(QStringLiteral("newUnpaidSection")));
        QVERIFY(!c2->findChild<QWidget*>(QStringLiteral("debtsClearedSection")));
        QVERIFY(!c2->findChild<QLabel*>(QStringLiteral("lostRevenueCount")));
        // Two orders were paid in cash, yet the row is missing because cash is switched off; the
        // wallet row is there with no orders at all.
        QVERIFY(!paymentRow(c2, "completed", "cash"));
        QVERIFY(paymentRow(c2, "completed", "entity_wallet"));
    }

    // The rows sit on the edges of the scale. The bar is held between 0 and 1 while the text keeps
    // the true figure, so -12.5 has an empty bar and 140 a full one.
    void marginAndProductsFromFixtures_data() {
        QTest::addColumn<double>("margin");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("negative") << -12.5 << 0.0 << "-12.5%" << "#f44336";
        QTest::newRow("over") << 140.0 << 1.0 << "140.0%" << "#4caf50";
        // The colour follows the exact margin, not the text: 29.96 reads "30.0%" but is still
        // orange.
        QTest::newRow("orange") << 29.96 << 0.2996 << "30.0%" << "#ff9800";
        QTest::newRow("fifteen") << 15.0 << 0.15 << "15.0%" << "#ff9800";
        // Reads "15.0%" like the row above, yet it is red, because 14.99 lies below the limit of
        // 15 and 15.0 itself belongs to orange.
        QTest::newRow("just below") << 14.99 << 0.1499 << "15.0%" << "#f44336";
    }
    void marginAndProductsFromFixtures() {
        QFETCH(double, margin);
        QFETCH(double, fill);
        QFETCH(QString, text);
        QFETCH(QString, color);
        EODMarginGauge g(margin);
        // Compared with a fixed tolerance, as Qt's fuzzy comparison of doubles is relative and
        // does not suit an expected value of 0.
        QVERIFY(qAbs(g.fillFraction() - fill) < 1e-9);
        QCOMPARE(g.percentText(), text);
        QCOMPARE(g.color().name(), color);
        EODTopProduct p;
        p.name = QStringLiteral("Sugar");
        p.marginPercent = margin;
        EODTopProductsCard card({p}, QStringLiteral("UGX"));
        auto chip = card.findChild<QLabel*>(QStringLiteral("marginChip"));
        QVERIFY(chip);
        // The product's chip has to choose the same colour as the gauge for the same margin, so
        // the two cards cannot disagree.
        QCOMPARE(chip->property("marginColor").toString(), color);
        // The chip rounds to whole percents where the gauge keeps one decimal.
        if (margin == 29.96) QCOMPARE(chip->text(), QStringLiteral("30%"));
    }

    // Goes through the remaining cards one after another, each built from records made by hand,
    // mainly for their limits: how many rows they list, and what they show when a field is
    // missing.
    void cardsFromFixtures() {
        testsupport::OrdersWorld w;
        Office o(&w);
        // Ranks, and six product margins list five.
        EODMarginAnalysis m;
        m.marginPercentage = 32;
        m.totalRevenue = 1500;
        // Cut towards zero like the other amounts, so the label reads -700 and not -701.
        m.grossProfit = -700.9;
        for (int i = 0; i < 6; ++i) m.productMargins << EODProductMargin{QStringLiteral("P%1").arg(i), i == 0 ? -5.0 : 10.0, 20};
        auto margin = o.open(new EODMarginCard(m, QStringLiteral("UGX")));
        QCOMPARE(rows(margin, "productMarginRow").size(), 5);
        QCOMPARE(labelText(margin, "grossProfit"), QStringLiteral("-700 UGX"));
        QCOMPARE(EODTopProductsCard::_getRankColor(1).name(), QStringLiteral("#ffa000"));
        // From the fourth place on all ranks share one colour.
        QCOMPARE(EODTopProductsCard::_getRankColor(4), EODTopProductsCard::_getRankColor(9));

        // Seven categories: seven slices, the seventh red again; a legend of five.
        EODExpensesSummary e;
        for (int i = 0; i < 7; ++i) e.categoryBreakdown << qMakePair(QStringLiteral("C%1").arg(i), 1000.0 * (i + 1));
        // Twelve expenses against a limit of five, the second argument of the card below, so the
        // rows counted are the limit's work and not the list's length.
        for (int i = 0; i < 12; ++i) e.topExpenses << EODExpenseItem{std::optional<int64_t>(i), QStringLiteral("E%1").arg(i), 10.0, std::nullopt};
        auto expenses = o.open(new EODExpensesCard(e, 5, QStringLiteral("UGX")));
        QCOMPARE(expenses->sliceCount(), 7);
        // The palette has six colours and starts again, so slice 6 takes the colour of slice 0.
        // All seven categories stay in the chart although the legend stops at five.
        QCOMPARE(expenses->sliceColors()[6], expenses->sliceColors()[0]);
        QCOMPARE(expenses->sliceColors()[0], QColor(0xEF, 0x53, 0x50));
        QCOMPARE(rows(expenses, "legendRow").size(), 5);
        QCOMPARE(rows(expenses, "expenseRow").size(), 5);
        QVERIFY(!expenses->findChild<QLabel*>(QStringLiteral("noExpenses")));
        o.shoot("eod_expenses_card", expenses);
        // A row opens the expense as a bare record.
        click(rows(expenses, "expenseRow").front());
        // The details page is not registered in these tests, so a placeholder opens in its stead
        // and tells by pageName() which page was asked for.
        auto placeholder = qobject_cast<PlaceholderPage*>(o.top());
        QVERIFY(placeholder);
        QCOMPARE(placeholder->pageName(), QStringLiteral("ExpenseDetailsView"));
        EODExpenseItem item{std::optional<int64_t>(4), QStringLiteral("Fuel"), 2000, QStringLiteral("Transport")};
        // The expense page expects a list of categories, while the report knows one name at most.
        // That name is wrapped as a list of one; the id is kept and the amount is written as a
        // decimal, 2000.0.
        QCOMPARE(QString::fromStdString(EODExpensesCard::expenseJson(EODExpensesCard::bareExpense(item)).dump()),
                 QStringLiteral(R"({"id":4,"name":"Fuel","amount":2000.0,"expense_categories":[{"name":"Transport"}]})"));
        // Without a category name there is no list at all, rather than a list holding an empty
        // name.
        QVERIFY(!EODExpensesCard::bareExpense(EODExpenseItem{}).expenseCategories);
        // Removes the placeholder, so the pages opened next do not pile up on it.
        NavigationService::pop(o.top());

        // Five pending orders have no button; six have "View All (6)".
        QList<OrderModel> orders;
        // These orders have an id and nothing else. That is why the total below is "0 UGX" and why
        // no customer is shown.
        for (int i = 0; i < 6; ++i) orders << *OrderModel::fromJson(Json{{"id", 700 + i}});
        EODPendingOrdersCard five(orders.mid(0, 5), QStringLiteral("UGX"));
        QVERIFY(!five.viewAllButton());
        QCOMPARE(rows(&five, "pendingOrderRow").size(), 5);
        EODPendingOrdersCard six(orders, QStringLiteral("UGX"));
        QCOMPARE(six.viewAllButton()->text(), QStringLiteral("View All (6)"));
        // Six orders still list five rows; the button's text counts all of them.
        QCOMPARE(rows(&six, "pendingOrderRow").size(), 5);
        QCOMPARE(labelText(&six, "pendingTotal"), QStringLiteral("0 UGX"));
        QVERIFY(!six.findChild<QWidget*>(QStringLiteral("pendingCustomer")));  // walk-in

        // Transfers: three rows of four, reference or id, status colours.
        EODStockTransfersSummary t;
        t.incomingCount = 1;
        // Four transfers against a limit of three rows. The draft comes first because the test
        // looks at the first row for its status and colour.
        for (const char* s : {"draft", "approved", "pending", "rejected"}) {
            StockTransfer st;
            st.id = 9;
            st.status = QString::fromLatin1(s);
            t.recent << st;
        }
        EODStockTransfersCard transfers(t, QStringLiteral("UGX"));
        QCOMPARE(rows(&transfers, "transferRow").size(), 3);
        auto first = rows(&transfers, "transferRow").front();
        QCOMPARE(labelText(first, "transferStatus"), QStringLiteral("DRAFT"));
        QCOMPARE(first->findChild<QLabel*>(QStringLiteral("transferStatus"))->property("statusColor").toString(), QStringLiteral("#9e9e9e"));
        // The transfer has only an id and a status, and such a bare one gets the outgoing arrow;
        // with no products given, the line for its items is left out.
        QVERIFY(first->findChild<QLabel*>(QStringLiteral("arrowOut")));
        QVERIFY(!first->findChild<QWidget*>(QStringLiteral("transferItems")));

        // Staff: one chip without wallets, three with them.
        EODTopStaff st;
        st.name = QStringLiteral("Grace");
        // A null picture, so the avatar has to do without one and say so in its "picture"
        // property.
        st.profilePic = QString();
        EODTopStaffCard plain({st}, QStringLiteral("UGX"));
        QCOMPARE(rows(&plain, "chipValue").size(), 1);
        QCOMPARE(plain.findChild<QLabel*>(QStringLiteral("staffAvatar"))->property("picture").toBool(), false);
        testsupport::OrdersWorld w3;
        // The same staff record under a shop with wallets; only the setting accounts for the two
        // extra chips.
        Office wallets(&w3, testsupport::member("manager"), shop({{"enable_entity_wallets", true}}));
        auto withWallets = wallets.open(new EODTopStaffCard({st}, QStringLiteral("UGX")));
        QCOMPARE(rows(withWallets, "chipValue").size(), 3);
    }

    // Each row gives the comparison with yesterday as the server might send it, and the line,
    // amount and colour expected for it.
    void dashboardCard_data() {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("color");
        QTest::newRow("ahead") << QByteArray(R"({"difference":1800,"is_ahead":true})") << "Ahead of yesterday! 🎉" << "+1,800 UGX" << "#4caf50";
        QTest::newRow("behind") << QByteArray(R"({"difference":-2500,"is_ahead":false})") << "Behind yesterday" << "-2,500 UGX" << "#f44336";
        // A number sent as text is still read as 1,800, but "true" as text does not count as true.
        // The day is therefore taken as behind: red and without the plus sign.
        QTest::newRow("text true") << QByteArray(R"({"difference":"1800","is_ahead":"true"})") << "Behind yesterday" << "1,800 UGX" << "#f44336";
        QTest::newRow("no difference") << QByteArray(R"({"difference":0,"is_ahead":true})") << "<none>" << "<none>" << "";
    }
    void dashboardCard() {
        QFETCH(QByteArray, summary);
        QFETCH(QString, line);
        QFETCH(QString, amount);
        QFETCH(QString, color);
        testsupport::OrdersWorld w;
        Json s = Json::parse(summary.toStdString());
        s["total_revenue"] = 1234567.89;
        // Text where a number is expected, to see that the cash card still shows 1,500.
        s["cash_revenue"] = "1500";
        // The best seller has no name and no revenue but a quantity: the name falls back to "N/A"
        // while the pill still says x7.
        s["best_selling_product"] = {{"total_revenue", 0}, {"quantity_sold", 7}};
        w.backend.on("GET", "reports/end_of_day/summary", CannedResponse::json({{"data", s}}));
        Office o(&w);
        auto card = o.open(new EODReportDashboardWidget);
        QVERIFY(waitUntil([&] { return card->showing() == EODReportDashboardWidget::Showing::content; }));
        QCOMPARE(labelText(part(card, "comparison"), "comparisonLine"), line);
        QCOMPARE(labelText(part(card, "comparison"), "comparisonAmount"), amount);
        // Guarded because the part is null in the row without a difference, and asking a null
        // widget for its property would crash.
        if (!color.isEmpty()) QCOMPARE(part(card, "comparison")->property("color").toString(), color);
        QCOMPARE(labelText(part(card, "totalRevenueRow"), "statValue"), QStringLiteral("1,234,567 UGX"));
        QCOMPARE(labelText(part(card, "paymentCard_cash"), "paymentFigure"), QStringLiteral("1,500"));
        QCOMPARE(labelText(card, "bestSellerPill"), QStringLiteral("x7"));
        QCOMPARE(card->findChild<ElidedLabel*>(QStringLiteral("bestSellerName"))->text(), QStringLiteral("N/A"));
        // Cash, mobile money and bank card: two on the first row, the bank card alone on the left.
        auto cash = part(card, "paymentCard_cash"), mobile = part(card, "paymentCard_mobile_money"), bank = part(card, "paymentCard_bank");
        QVERIFY(cash && mobile && bank && !part(card, "paymentCard_entity_wallet") && !part(card, "paymentCard_external_payment"));
        // Laid out once the card's content is shown.
        QTRY_VERIFY(bank->y() > cash->y());
        QCOMPARE(cash->y(), mobile->y());
        // The third card starts a new row under the first one and keeps its width instead of
        // stretching across both columns.
        QCOMPARE(bank->x(), cash->x());
        QCOMPARE(bank->width(), cash->width());
        QVERIFY(!part(card, "walletDepositsRow"));
        const auto asked = w.backend.requestsTo("reports/end_of_day/summary");
        // The card asks once for its summary, and for the day of the fixed clock.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].query.queryItemValue("date"), QStringLiteral("2025-03-05"));
        // All rows would write to the same picture, so only one of them does.
        if (QTest::currentDataTag() == QByteArray("ahead")) o.shoot("eod_dashboard_card", card);
    }

    // The card on the home page has an error state of its own, with a refresh button and without a
    // toast. After a refresh it shows its content under a shop that takes wallets alone.
    void dashboardCardFailsAndRefreshes() {
        testsupport::OrdersWorld w;
        w.backend.on("GET", "reports/end_of_day/summary", CannedResponse::json({{"message", "down"}}, 503));
        Office o(&w, testsupport::member("manager"),
                 shop({{"is_cash_enabled", false}, {"is_mobile_money_enabled", false}, {"is_bank_enabled", false}, {"enable_entity_wallets", true}}));
        auto card = o.open(new EODReportDashboardWidget);
        QVERIFY(waitUntil([&] { return card->showing() == EODReportDashboardWidget::Showing::error; }));
        QVERIFY(card->findChild<QWidget*>(QStringLiteral("eodCardErrorState")));
        QVERIFY(!card->findChild<QWidget*>(QStringLiteral("eodCardBanner")));
        // The manager did not ask for this load, and the card already shows the failure, so no
        // toast may come on top.
        QVERIFY(w.toasts.isEmpty());
        // Replaces the refusal for the refresh. The figures come without "data" around them, which
        // the card has to accept too.
        w.backend.on("GET", "reports/end_of_day/summary", CannedResponse::json({{"entity_wallet_revenue", 500}, {"entity_wallet_deposits", 20000}}));
        click(card->findChild<QPushButton*>(QStringLiteral("eodCardErrorRefresh")));
        QVERIFY(waitUntil([&] { return card->showing() == EODReportDashboardWidget::Showing::content; }));
        QCOMPARE(w.backend.requestsTo("reports/end_of_day/summary").size(), 2);
        // Wallets alone: the wallets card and both wallet rows.
        QVERIFY(part(card, "paymentCard_entity_wallet"));
        QVERIFY(!part(card, "paymentCard_cash"));
        QCOMPARE(labelText(part(card, "walletDepositsRow"), "statValue"), QStringLiteral("20,000 UGX"));
        QVERIFY(part(card, "walletReductionsRow"));
        // Time for a repeated load to show itself, so that the unchanged count of two requests
        // means something.
        QTest::qWait(200);
        QCOMPARE(w.backend.requestsTo("reports/end_of_day/summary").size(), 2);  // never by itself
    }

    // Follows the working copy through three visits: left without saving, saved, and a save that
    // the store refuses. Only the second may change what is stored.
    void settingsResetSaveAndRefusal() {
        testsupport::OrdersWorld w;
        // Written before the screen opens, since its working copy starts from the stored settings.
        // "showSummary" is missing here and counts as on.
        PrefsService::setString(EODReportService::kPreferencesKey, QStringLiteral(R"({"showCustomOrders":false,"topExpensesCount":3})"));
        Office o(&w);
        auto s = o.open(new EODReportSettingsView);
        QCOMPARE(s->workingCopy().topExpensesCount, 3);
        QVERIFY(s->toggle("showSummary")->isChecked());
        // Custom orders are switched off in the store but have no switch on the screen. That value
        // has to survive a save untouched, which is checked further down.
        QVERIFY(!s->toggle("showCustomOrders"));  // no switch of its own
        click(s->toggle("showSummary"));
        QVERIFY(waitUntil([&] { return !s->workingCopy().showSummary; }));
        QVERIFY(!s->toggle("showSummary")->isChecked());
        o.shoot("eod_settings");
        std::optional<QVariant> result;
        NavigationService::pop(s);  // leave first: nothing stored
        QCOMPARE(EODReportService::loadPreferences().showSummary, true);

        auto s2 = new EODReportSettingsView;
        // Pushed by hand instead of through open(), because the test needs the result that the
        // page hands back when it closes.
        NavigationService::push(o.root.pageStack()->at(0), s2, [&](const QVariant& r) { result = r; });
        QCoreApplication::processEvents();
        click(s2->toggle("showSummary"));
        QVERIFY(waitUntil([&] { return !s2->workingCopy().showSummary; }));
        QTest::mouseClick(s2->saveButton(), Qt::LeftButton, {}, s2->saveButton()->rect().center());
        // The result arrives only when the page is closed after the save, so having one also shows
        // that the screen has left. True tells the caller that the settings were stored.
        QVERIFY(waitUntil([&] { return result.has_value(); }));
        QCOMPARE(result->toBool(), true);
        QCOMPARE(w.toastTexts(ToastKind::Success), QStringList{QStringLiteral("Settings saved")});
        const EODReportPreferences stored = EODReportService::loadPreferences();
        QVERIFY(!stored.showSummary && !stored.showCustomOrders);
        QCOMPARE(stored.topExpensesCount, 3);

        // Reset and save: all on, counts 5, 5 and 10; a refused write keeps the screen.
        auto s3 = o.open(new EODReportSettingsView);
        click(s3->resetButton());
        // The reset puts the working copy back to the defaults, including the custom orders that
        // no switch can reach.
        QVERIFY(s3->workingCopy() == EODReportPreferences());
        // Writes still waiting have to reach the file before its place is blocked; otherwise the
        // failure below might belong to an older write.
        QVERIFY(PrefsService::flush());
        blockPreferenceFile(true);
        QTest::mouseClick(s3->saveButton(), Qt::LeftButton, {}, s3->saveButton()->rect().center());
        QVERIFY(waitUntil([&] { return !w.toastTexts(ToastKind::Error).isEmpty(); }));
        QVERIFY(w.toastTexts(ToastKind::Error).front().startsWith(QStringLiteral("Settings not saved: ")));
        QCOMPARE(o.top(), s3);
        // Still only the toast of the earlier save: a refused write must not be announced as a
        // success as well.
        QCOMPARE(w.toastTexts(ToastKind::Success).size(), 1);
        blockPreferenceFile(false);
    }

    // Walks the whole way with real clicks: the card on the home page, the report, the orders
    // behind cash, back home, and from the card's banner to the settings.
    void reachableFromTheManagersHome() {
        testsupport::OrdersWorld w;
        QVERIFY(testsupport::FakeConnectivity::instance().set(true, false));
        w.backend.on("GET", "reports/end_of_day/summary", CannedResponse::json({{"cash_revenue", 118730}, {"total_revenue", 191500}}));
        w.backend.on("GET", "reports/end_of_day", CannedResponse::json({{"data", fullDay()}}));
        w.backend.on("POST", "orders/list", CannedResponse::json({{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}}}}));
        Office o(&w, testsupport::member("manager"), shop(), {900, 1000});
        QWidget* home = o.open(new ManagerView(ManagerMode::shop, true));
        EODReportDashboardWidget* card = nullptr;
        // The card is searched for again on each round, since the home page may build it only
        // after it has been opened.
        QVERIFY(waitUntil([&] {
            card = o.root.findChild<EODReportDashboardWidget*>();
            return card && card->showing() == EODReportDashboardWidget::Showing::content;
        }));
        // The real card has to replace the placeholder of that title, not stand beside it.
        for (QLabel* l : o.root.findChildren<QLabel*>(QStringLiteral("placeholderCard")))
            QVERIFY(l->text() != QStringLiteral("End of Day Report"));
        click(card->findChild<QWidget*>(QStringLiteral("viewFullReport")));
        auto report = qobject_cast<EODReportView*>(o.top());
        QVERIFY(report);
        waitForReport(report);
        click(paymentRow(report, "completed", "cash"));
        QVERIFY(qobject_cast<EODFilteredOrdersView*>(o.top()));
        QVERIFY(waitUntil([&] { return !w.backend.requestsTo("orders/list").isEmpty(); }));
        // Two pops lead home, the first from the orders to the report and the second from the
        // report to the manager's page.
        NavigationService::pop(o.top());
        QCoreApplication::processEvents();
        NavigationService::pop(o.top());
        // Back home, the card may load again: its banner is there once it
        // shows its figures.
        QWidget* banner = nullptr;
        // The banner is looked up anew on each round, because a reload may rebuild the card's
        // content and leave an older pointer dangling. The card itself has to be the same object
        // as before the trip.
        QVERIFY(waitUntil([&] {
            banner = card->findChild<QWidget*>(QStringLiteral("eodCardBanner"));
            return o.top() == home && o.root.findChild<EODReportDashboardWidget*>() == card &&
                   card->showing() == EODReportDashboardWidget::Showing::content && banner && banner->isVisible();
        }));
        click(banner);
        QVERIFY(qobject_cast<EODReportSettingsView*>(o.top()));
    }

    // Not a timed test: the figures are written for the report.
    void benchmarkBigDay() {
        // Skipped unless the variable is set, as it only prints figures and checks none of them.
        if (!qEnvironmentVariableIsSet("TAVU_BENCH")) QSKIP("set TAVU_BENCH to measure");
        testsupport::OrdersWorld w;
        Json big = fullDay();
        big["top_products"] = Json::array();
        for (int i = 0; i < 200; ++i)
            big["top_products"].push_back({{"product_id", i}, {"name", "Product " + std::to_string(i)}, {"quantity_sold", 3},
                                           {"total_revenue", 4500 + i}, {"cost_price", 900}});
        big["top_staff"] = Json::array();
        for (int i = 0; i < 50; ++i) big["top_staff"].push_back({{"user_id", i}, {"name", "Staff " + std::to_string(i)}, {"total_sales", 1000 * i}});
        big["expenses"]["top_expenses"] = Json::array();
        for (int i = 0; i < 100; ++i) big["expenses"]["top_expenses"].push_back({{"id", i}, {"name", "Expense " + std::to_string(i)}, {"amount", 100 * i}});
        EODReportPreferences many;
        // Raises the limit to the length of the expense list, so that all 100 rows are built.
        many.topExpensesCount = 100;
        PrefsService::setString(EODReportService::kPreferencesKey, QString::fromStdString(many.toJson().dump()));
        // The empty day runs after the big one as the base to compare with: the cost of the page
        // itself, without long lists.
        for (const auto& [name, day] : {std::pair<const char*, Json>{"big", big}, {"empty", Json::object()}}) {
            w.backend.on("GET", "reports/end_of_day", CannedResponse::json(day));
            Office o(&w);
            QElapsedTimer t;
            // Started after the window is up, so the figure covers building the page, the request
            // and the painting, but not the app's start.
            t.start();
            auto v = waitForReport(o.open(new EODReportView));
            // Grabbing renders the page at once, which puts the layout and painting into the
            // measured time instead of leaving them to a later event.
            v->grab();
            const qint64 paint = t.elapsed();
            v->bodyScroll()->verticalScrollBar()->setValue(v->bodyScroll()->verticalScrollBar()->maximum());
            v->grab();
            qInfo().noquote() << QStringLiteral("%1 day: first paint %2 ms (request included), scroll to end %3 ms, widgets %4")
                                     .arg(QLatin1String(name)).arg(paint).arg(t.elapsed() - paint).arg(v->findChildren<QWidget*>().size());
            // Read only where the system offers this file, as Linux does. VmRSS is the memory held
            // now and VmHWM the peak of the whole process, so the peak printed for the empty day
            // still includes the big one.
            QFile status(QStringLiteral("/proc/self/status"));
            if (status.open(QIODevice::ReadOnly))
                for (const QByteArray& l : status.readAll().split('\n'))
                    if (l.startsWith("VmRSS") || l.startsWith("VmHWM")) qInfo().noquote() << l;
        }
    }
};

TAVU_TEST_MAIN(TestEodReportScreens)
}  // namespace test_eod_report_screens

#include "test_eod_report_screens.moc"
