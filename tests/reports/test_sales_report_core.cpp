// The sales report without its screens: the report periods on a fixed clock
// in Kampala, the query the filter becomes, the two back-end calls and how
// they tell a failure from an empty answer, the lenient answer, the
// printout's bytes against golden files through the fake printer, the
// fetch of every order for the file, and the file itself parsed back.

#include "order/orders_world.h"
#include "reports/pdf_probe.h"
#include "reports/report_samples.h"

#include "business_user/business_user.h"
#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "documents/report_figures.h"
#include "services_and_utils/support/date_service.h"
#include "reports/services/report_export_service.h"
#include "reports/services/report_print_road.h"
#include "reports/sales_orders_fetch.h"
#include "reports/services/sales_report_answer.h"
#include "reports/sales_report_print_service.h"
#include "reports/sales_report_service.h"
#include "services_and_utils/support/app_assets.h"
#include "support/sample_records.h"

#include "support/qtest_kit.h"
#include "support/zone_scope.h"

#include <nlohmann/json.hpp>

#include <QScopeGuard>

#include <time.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <optional>

namespace test_sales_report_core {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using namespace app;

// A QDateTime built without a zone is in local time, so these are Kampala times only while the
// process runs in that zone. The default 14:25 is neither midnight nor the last second of a day,
// which lets a test tell a period that keeps the clock's time from one cut to whole days.
QDateTime kampala(int y, int m, int d, int h = 14, int min = 25) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// The widest filter, which the tests then narrow. Its range ends at 14:25 on 5 March, so a query
// that shows just 2026-03-05 proves that the time of day was dropped.
SalesReportFilter everyFilter() {
    SalesReportFilter f;
    for (auto s : allOrderSources()) f.orderSources.insert(s);
    for (auto s : allOrderStatuses()) f.orderStatuses.insert(s);
    f.dateRange = {kampala(2026, 3, 1, 0, 0), kampala(2026, 3, 5)};
    return f;
}

// Builds one page of the order list, numbering its orders from first: (101, 20) gives orders 101
// to 120. With neither total nor lastPage the page has no "meta" key at all, which is how the back
// end without paging keys is played.
Json ordersPage(int first, int count, std::optional<int> total = std::nullopt, std::optional<int> lastPage = std::nullopt) {
    // Starting from an explicit array makes a count of 0 give [] under "data"; a default Json
    // would stay null.
    Json data = Json::array();
    for (int i = 0; i < count; ++i) data.push_back(testsupport::sampleOrder(first + i));
    Json page{{"data", data}};
    if (total || lastPage) {
        page["meta"] = Json::object();
        if (total) page["meta"]["total"] = *total;
        if (lastPage) page["meta"]["last_page"] = *lastPage;
    }
    return page;
}

// QtTest runs the private slots one after another in a single process. The zone, the report clock
// and the DocumentFiles hooks belong to the process and not to this object, so a test that changes
// one has to put it back or the next test inherits it.
class TestSalesReportCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The report's days are the shop's local days: Kampala's, here.
    void initTestCase() { shopZone_.emplace("Africa/Kampala"); }
    void cleanupTestCase() { shopZone_.reset(); }
    // QtTest calls init and cleanup around each test and each data row, also when the row fails.
    // Passing an empty function takes a fixed clock away, so one row's "now" cannot reach the
    // next.
    void init() { SalesReportService::setClock({}); }
    void cleanup() { SalesReportService::setClock({}); }

    // The preset travels as an int and presets() casts it back. Two kinds of period are expected:
    // one still running ends at now itself, and one that is over ends at 23:59:59 of its last day,
    // with no milliseconds.
    void presets_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        const QDateTime monday = kampala(2026, 3, 2);
        QTest::newRow("Monday: this week starts today") << monday << int(DateRangePreset::thisWeek) << kampala(2026, 3, 2, 0, 0) << monday;
        QTest::newRow("Monday: last week") << monday << int(DateRangePreset::lastWeek) << kampala(2026, 2, 23, 0, 0)
                                           << QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59));
        const QDateTime sunday = kampala(2026, 3, 8);
        // The week starts on Monday, so Sunday is its seventh day: from 8 March the start is 8 - 6
        // = 2 March. A week counted from Sunday would start on 8 March instead.
        QTest::newRow("Sunday: six days back") << sunday << int(DateRangePreset::thisWeek) << kampala(2026, 3, 2, 0, 0) << sunday;
        const QDateTime newYear = kampala(2026, 1, 1);
        // One month back from January has to change the year as well: month 1 of 2026 becomes
        // month 12 of 2025, and the end is that month's own last day, the 31st.
        QTest::newRow("1 January: last month is December") << newYear << int(DateRangePreset::lastMonth) << kampala(2025, 12, 1, 0, 0)
                                                           << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
        QTest::newRow("1 January: this year") << newYear << int(DateRangePreset::thisYear) << kampala(2026, 1, 1, 0, 0) << newYear;
        const QDateTime march = kampala(2026, 3, 1);
        QTest::newRow("1 March: yesterday is 28 February") << march << int(DateRangePreset::yesterday) << kampala(2026, 2, 28, 0, 0)
                                                           << QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59));
        // This preset is a plain step of 30 days, not a run of whole days. February 2026 has 28
        // days, so 1 March less 28 is 1 February and two more give 30 January, still at 14:25.
        QTest::newRow("1 March: last 30 days keeps the time") << march << int(DateRangePreset::last30Days) << kampala(2026, 1, 30) << march;
        QTest::newRow("today") << march << int(DateRangePreset::today) << kampala(2026, 3, 1, 0, 0) << march;
    }
    void presets() {
        QFETCH(QDateTime, now);
        QFETCH(int, preset);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        // The expected times were built as local times, so the row means nothing in another zone.
        // This stops it with a clear message if the zone set in initTestCase is not in force.
        QCOMPARE(qEnvironmentVariable("TZ"), QStringLiteral("Africa/Kampala"));
        // The service keeps this function until cleanup() clears it, which is after the local now
        // is gone, so now is captured by value.
        SalesReportService::setClock([now] { return now; });
        const auto range = SalesReportService::getDateRangeFromPreset(DateRangePreset(preset));
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
    }

    // On and after the days the clocks change, presets are still whole
    // calendar days of the local clock.
    void presetsAcrossAClockChange_data() {
        // The rows carry bare dates because the data function runs while the zone is still
        // Kampala. The test turns them into local times after it has switched to London.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<QDate>("lastDay");  // null: until now, at now's clock time
        // London's 29 March 2026 lasts 23 hours. Taking 24 hours from midnight on 30 March would
        // land at 23:00 on 28 March, so this row fails for a preset that counts in hours instead
        // of calendar days.
        QTest::newRow("after spring forward: yesterday") << QDate(2026, 3, 30) << int(DateRangePreset::yesterday)
                                                        << QDate(2026, 3, 29) << QDate(2026, 3, 29);
        QTest::newRow("after spring forward: last week") << QDate(2026, 3, 30) << int(DateRangePreset::lastWeek)
                                                        << QDate(2026, 3, 23) << QDate(2026, 3, 29);
        // 25 October 2026 lasts 25 hours in London. Here 24 hours back from midnight on the 26th
        // would give 01:00 on the 25th, an hour late.
        QTest::newRow("after fall back: yesterday") << QDate(2026, 10, 26) << int(DateRangePreset::yesterday)
                                                   << QDate(2026, 10, 25) << QDate(2026, 10, 25);
        QTest::newRow("after fall back: this week from Tuesday") << QDate(2026, 10, 27) << int(DateRangePreset::thisWeek)
                                                                << QDate(2026, 10, 26) << QDate();
        // 30 March less 29 days is 1 March, and one more is 28 February. The start is 10:00 winter
        // time and the end 10:00 summer time, so the real span is an hour short of 30 times 24.
        QTest::newRow("after spring forward: last 30 days") << QDate(2026, 3, 30) << int(DateRangePreset::last30Days)
                                                           << QDate(2026, 2, 28) << QDate();
    }
    void presetsAcrossAClockChange() {
        QFETCH(QDate, today);
        QFETCH(int, preset);
        QFETCH(QDate, firstDay);
        QFETCH(QDate, lastDay);
        const QByteArray zone = qgetenv("TZ");
        // QCOMPARE leaves the function at the first mismatch, so the old zone is put back by a
        // guard and not by lines at the end. Without it, a failed row would leave London in force
        // for the tests that follow.
        const auto restore = qScopeGuard([zone] {
            qputenv("TZ", zone);
            tzset();
        });
        qputenv("TZ", "Europe/London");
        // The C library remembers the zone it has read. tzset makes it read TZ again, and it must
        // come before the first local time is built below.
        tzset();
        const QDateTime now(today, QTime(10, 0));
        SalesReportService::setClock([now] { return now; });
        const auto range = SalesReportService::getDateRangeFromPreset(DateRangePreset(preset));
        // Of the presets in this table, last30Days alone keeps now's clock time at its start; the
        // others begin at midnight.
        const bool sinceMidnight = preset != int(DateRangePreset::last30Days);
        QCOMPARE(range.start, QDateTime(firstDay, sinceMidnight ? QTime(0, 0) : QTime(10, 0)));
        // Two QDateTimes compare as moments in time. The clock reading is checked by itself so
        // that an hour's slip over the change shows up as a wrong time of day.
        QCOMPARE(range.start.time(), sinceMidnight ? QTime(0, 0) : QTime(10, 0));
        QCOMPARE(range.end, lastDay.isValid() ? QDateTime(lastDay, QTime(23, 59, 59)) : now);
        QCOMPARE(range.end.time(), lastDay.isValid() ? QTime(23, 59, 59) : QTime(10, 0));
    }

    // The same filter is turned into the report's query string and into the order list's body, and
    // the two differ on purpose. The statuses are left complete here, so no order_status is
    // expected in either.
    void queryAndSummaries() {
        SalesReportFilter f = everyFilter();
        f.orderSources = {OrderSource::cash, OrderSource::bank};
        f.orderTotalMin = 5000;
        f.orderTotalMax = 2500.5;
        f.sortOrder = ReportSortBy::orderTotal;
        f.staffMember = testsupport::member("sales");
        // The comma between the sources is escaped as %2C, a whole amount keeps one decimal (5000
        // becomes 5000.0), and the staff member appears as a user id. The minimum is above the
        // maximum here, and both still go out as they were set.
        QCOMPARE(SalesReportService::encodeQuery(f.toQueryParams(7)),
                 QStringLiteral("business_id=7&start_date=2026-03-01&end_date=2026-03-05&order_source=cash%2Cbank"
                                "&created_by_user_id=42&min_order_total=5000.0&max_order_total=2500.5&sort_by=order_total"));
        // The order list gets a fixed status of "all" and an app_mode. It gets no sort_by,
        // although this filter asks for a sort by total. Amounts are sent as text, as in the query
        // string.
        const Json orders = f.toOrdersQuery(7);
        QCOMPARE(orders["status"], Json("all"));
        QCOMPARE(orders["app_mode"], Json("business"));
        QCOMPARE(orders["min_order_total"], Json("5000.0"));
        QVERIFY(!orders.contains("sort_by"));
        QVERIFY(!orders.contains("order_status"));
        // Everything chosen, sorted by date: neither list, no sort.
        const QString all = SalesReportService::encodeQuery(everyFilter().toQueryParams(7));
        QCOMPARE(all, QStringLiteral("business_id=7&start_date=2026-03-01&end_date=2026-03-05"));
        QCOMPARE(SalesReportService::getOrderSourcesSummary(f.orderSources), QStringLiteral("2 sources"));
        QCOMPARE(SalesReportService::getOrderSourcesSummary(everyFilter().orderSources), QStringLiteral("All Orders"));
        // The summary already says "All Statuses" for the first eight of the list. Below that, one
        // status is shown by its name and two as a count.
        OrderedSet<OrderStatusFilter> eight;
        for (auto s : allOrderStatuses().mid(0, 8)) eight.insert(s);
        QCOMPARE(SalesReportService::getOrderStatusesSummary(eight), QStringLiteral("All Statuses"));
        QCOMPARE(SalesReportService::getOrderStatusesSummary({OrderStatusFilter::completed}), QStringLiteral("Completed Orders"));
        QCOMPARE(SalesReportService::getOrderStatusesSummary({OrderStatusFilter::completed, OrderStatusFilter::failed}),
                 QStringLiteral("2 statuses"));
    }

    void fetchesTellFailureFromEmpty() {
        testsupport::OrdersWorld w;
        // Turns the callback into a return value. Waiting inside the helper keeps out, which the
        // callback captures by reference, alive until the answer has come.
        auto fetch = [&](std::optional<int64_t> business) {
            std::optional<SalesReportFetch> out;
            SalesReportService::fetchSalesReport(nullptr, business, everyFilter(), [&](const SalesReportFetch& r) { out = r; });
            testsupport::waitUntil([&] { return out.has_value(); });
            return *out;
        };
        // No business: nothing asked, no report.
        auto r = fetch(std::nullopt);
        // This is the third outcome beside a failure and a report: both are absent. A caller has
        // to check for it before it reads the report.
        QVERIFY(!r.failed && !r.report);
        QCOMPARE(w.backend.requests().size(), 0);

        w.backend.on("GET", "reports/sales/detailed", CannedResponse::json({{"message", "Server Error"}}, 500));
        r = fetch(7);
        QVERIFY(r.failed);
        QCOMPARE(w.backend.requestsTo("reports/sales/detailed").first().rawQuery,
                 QStringLiteral("business_id=7&start_date=2026-03-01&end_date=2026-03-05"));
        // Every shape of the answer: only an object (or an empty map written
        // as []) under "data" is a report; anything else is not read.
        const QString unreadable = "The server's answer could not be read";
        // Each row pairs a status and a raw body with what the user would get. Of the success
        // codes tried, 200 alone is read: 201 fails even with a good body. A 200 that carries
        // success false counts as a failure and shows the server's own message.
        const struct {
            int status;
            QByteArray body;
            QString outcome;  // "report N" (N keys), else the error shown
        } shapes[] = {
            {200, R"({"data":{"summary":{"total_orders":2}}})", "report 1"},
            {200, R"({"data":[]})", "report 0"},
            {200, R"({"data":{}})", "report 0"},
            {200, R"({})", unreadable},
            {200, R"({"message":"ok"})", unreadable},
            {200, R"({"data":null})", unreadable},
            {200, R"({"data":[{"summary":{}}]})", unreadable},
            {200, R"({"data":7})", unreadable},
            {200, "[]", unreadable},
            {200, R"([{"data":{}}])", unreadable},
            {200, "", unreadable},
            {200, "<html>", unreadable},
            {201, R"({"data":{}})", "Request failed with status 201"},
            {204, "", "Request failed with status 204"},
            {200, R"({"success":false,"message":"No report"})", "No report"},
        };
        for (const auto& shape : shapes) {
            // Setting the route again replaces the answer from the row before. The body goes out
            // as raw bytes because some rows, such as the empty one and <html>, are not JSON and
            // could not be built as a Json value.
            w.backend.on("GET", "reports/sales/detailed", CannedResponse::raw(shape.body, shape.status, "application/json"));
            r = fetch(7);
            // Folds the three outcomes into one text. "nothing" matches no row of the table, so an
            // answer that is silently taken as no report fails the check.
            const QString got = r.failed ? r.error
                                : r.report ? QStringLiteral("report %1").arg(r.report->size())
                                           : QStringLiteral("nothing");
            QVERIFY2(got == shape.outcome, qPrintable(QString::fromUtf8(shape.body) + " -> " + got));
        }

        auto employees = [&] {
            std::optional<EmployeesFetch> out;
            SalesReportService::fetchEmployees(nullptr, 7, [&](const EmployeesFetch& e) { out = e; });
            testsupport::waitUntil([&] { return out.has_value(); });
            return *out;
        };
        w.backend.on("POST", "business_users/list", CannedResponse::json({{"message", "Down"}}, 503));
        QVERIFY(employees().failed);
        // Only a list under "data" is the staff; any other success is an
        // error to show, never an empty staff.
        const Json meta = {{"current_page", 1}, {"last_page", 1}, {"total", 0}};
        // The staff list is stricter than the report about an empty answer: the report takes []
        // for an empty map, but here {} is not taken for an empty list, even with a good "meta"
        // beside it.
        const struct {
            Json body;
            QString outcome;  // "N people", else the error shown
        } staff[] = {
            {{{"data", Json::array()}, {"meta", meta}}, "0 people"},
            {{{"data", Json::object()}, {"meta", meta}}, unreadable},
            {{{"data", nullptr}}, unreadable},
            {{{"meta", meta}}, unreadable},
            {Json::array(), unreadable},
        };
        for (const auto& answer : staff) {
            w.backend.on("POST", "business_users/list", CannedResponse::json(answer.body));
            const auto got = employees();
            const QString outcome = got.failed ? got.error : QStringLiteral("%1 people").arg(got.employees.size());
            QVERIFY2(outcome == answer.outcome, answer.body.dump().c_str());
        }
        // This answer has no "meta" and is still read, so paging keys are not required for a list
        // of staff.
        w.backend.on("POST", "business_users/list",
                     CannedResponse::json({{"data", Json::array({{{"id", 5}, {"user_id", 105}, {"name", "Peter Okello"}}})}}));
        const auto e = employees();
        QVERIFY(!e.failed);
        QCOMPARE(e.employees.size(), 1);
        // The route has been called several times by now, so the last request is the one to look
        // at. The business id goes as text ("7") while per_page goes as a number.
        const auto body = w.backend.requestsTo("business_users/list").last().json;
        QCOMPARE(body, (Json{{"business_id", "7"}, {"employee_mode", true}, {"per_page", 100}}));
    }

    void answerReadsLeniently() {
        // An empty object is a valid answer: the totals read as zero and there is nothing to show
        // as an insight.
        auto a = SalesReportAnswer::fromJson(Json::object());
        QCOMPARE(a.summary.totalSales, 0.0);
        QVERIFY(!a.hasInsights());
        // One value of each doubtful kind: a number as text is read, a fraction in a count is cut
        // (12.9 gives 12, not 13), an empty array where an object belongs means no best performer,
        // and a product without a name is kept as "Unknown".
        a = SalesReportAnswer::fromJson({{"summary", {{"total_sales", "2500.75"}, {"total_orders", 12.9}}},
                                         {"best_performer", Json::array()},
                                         {"most_bought_product", {{"quantity_sold", "4"}}},
                                         {"daily_sales", Json::array({{{"date", "not a date"}, {"total", 5}}})}});
        QCOMPARE(a.summary.totalSales, 2500.75);
        QCOMPARE(a.summary.totalOrders, int64_t(12));
        QVERIFY(!a.bestPerformer);
        QVERIFY(a.mostBoughtProduct);
        QCOMPARE(a.mostBoughtProduct->productName, QStringLiteral("Unknown"));
        // A day whose date does not read is never drawn as today: it is counted.
        QVERIFY(a.dailySales.isEmpty());
        QCOMPARE(a.unreadableDays, 1);
    }

    // One broken row in each list of the sample's answer: it keeps its place
    // and says so; the rows around it read as before.
    void brokenRowsKeepTheirPlace() {
        Json answer = testsupport::salesAnswer();
        const int days = int(answer["daily_sales"].size());
        const int products = int(answer["top_products"].size());
        const int staff = int(answer["sales_by_employee"].size());
        // The lines below write to fixed places in these lists. On a list that is too short, the
        // [] of a Json array would add rows filled with null instead of failing, and the counts
        // would no longer fit.
        QVERIFY(days >= 2 && products >= 2 && staff >= 1);
        // Two different kinds of broken day: a bare text where an object belongs, and an object
        // whose date is a number. Both must be counted, which gives the 2 below.
        answer["daily_sales"][1] = "2026-03-04";
        answer["daily_sales"][0]["date"] = 20260303;
        answer["top_products"][1] = Json::array({"Sugar", 3});
        answer["sales_by_employee"][0] = nullptr;
        const auto a = SalesReportAnswer::fromJson(answer);
        QCOMPARE(a.unreadableDays, 2);
        // Days without a readable date leave the list and live on in the counter, so two are gone.
        // Products and staff keep their length, since their rows can stand in place without a
        // date.
        QCOMPARE(int(a.dailySales.size()), days - 2);
        QCOMPARE(int(a.topProducts.size()), products);
        QVERIFY(a.topProducts[0].readable());
        QVERIFY(!a.topProducts[1].readable());
        QCOMPARE(a.topProducts[1].productName, SalesReportAnswer::unreadableRowText());
        QCOMPARE(int(a.salesByEmployee.size()), staff);
        QVERIFY(!a.salesByEmployee[0].readable());
        // The printout numbers its products, so the broken second row must appear as number 2.
        // Leaving it out would move the products after it up a rank.
        const QByteArray printed = SalesReportPrintService::generateReceiptContent(a, everyFilter(), "Shop", "UGX", std::nullopt,
                                                                                   kampala(2026, 3, 5));
        QVERIFY(printed.contains("2. This row could not be read"));
    }

    void printoutBytes_data() {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("people");
        QTest::newRow("empty answer") << "sales_report_empty" << false << false;
        QTest::newRow("twelve products, ten printed") << "sales_report_full" << true << false;
        QTest::newRow("a customer and a sales person") << "sales_report_people" << true << true;
    }
    void printoutBytes() {
        QFETCH(QString, golden);
        QFETCH(bool, full);
        QFETCH(bool, people);
        testsupport::OrdersWorld w;
        // printReport refuses to send anything while no printer is chosen, as printRoad() shows,
        // so one is chosen before the call.
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        // printReport is given no time, so the clock is fixed here to keep the printed bytes the
        // same on every run.
        SalesReportService::setClock([] { return kampala(2026, 3, 5, 17, 45); });
        SalesReportFilter f = everyFilter();
        if (people) f.staffMember = testsupport::member("sales");
        const auto answer = SalesReportAnswer::fromJson(full ? testsupport::salesAnswer() : Json::object());
        std::optional<bool> printed;
        QObject screen;
        SalesReportPrintService::instance().printReport(&screen, "Mama Nakato Stores", "UGX",
                                                        people ? std::optional<QString>("Grace Auma") : std::nullopt, f, answer,
                                                        [&](bool ok) { printed = ok; });
        QVERIFY(testsupport::waitUntil([&] { return printed.has_value(); }));
        QVERIFY(*printed);
        // Checked before first() is used: one press gives exactly one print job.
        QCOMPARE(w.printed.size(), 1);
        QString why;
        QVERIFY2(testsupport::matchesGolden(golden, w.printed.first(), &why), qPrintable(why));
        // Latin-1 maps each byte to one character, so the printer's control bytes survive the
        // conversion and cannot upset the searches below.
        const QString text = QString::fromLatin1(w.printed.first());
        // Works both ways: the tenth product must be there for the full answer and absent for the
        // empty one. The sample has twelve products, and the next check shows that the list stops
        // after ten.
        QCOMPARE(text.contains("10. Matchbox x15"), full);
        QVERIFY(!text.contains("11. "));
        if (full) QVERIFY(text.contains("1,500,000 UGX"));
        if (people) QVERIFY(text.indexOf("Customer: Grace Auma") < text.indexOf("Sales Person: Ann Nakato"));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Printed successfully"));
    }

    void printRoad() {
        testsupport::OrdersWorld w;
        const auto answer = SalesReportAnswer::fromJson(Json::object());
        // Prints once and waits for the result. Unless a screen is given, each call brings its own
        // object, so separate calls are never taken for two presses on one screen. If no result
        // arrives, that counts as not printed.
        auto print = [&](const QString& business, QObject* screen = nullptr) {
            std::optional<bool> result;
            QObject own;
            SalesReportPrintService::instance().printReport(screen ? screen : &own, business, "UGX", std::nullopt, everyFilter(), answer,
                                                            [&](bool ok) { result = ok; });
            testsupport::waitUntil([&] { return result.has_value(); });
            return result.value_or(false);
        };
        // No printer chosen on this device: nothing is sent.
        QVERIFY(!print("Shop"));
        QVERIFY(w.toastTexts(ToastKind::Error).contains("Please select a printer"));
        QVERIFY(w.printed.isEmpty());
        // A character outside Latin-1 prints "?"; a printer command in a name is dropped.
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "Gone printer");
        // The device remembers "Gone printer", which is not in this list, so the service has to
        // fall back to another one.
        w.setPrinters({{"XP-80C", true}, {"Other", true}});
        // The ESC byte followed by @ is the ESC/POS command that resets a printer. The control
        // byte is removed and the harmless @ stays, so the line reads "?aali @Shop" with the
        // letter outside Latin-1 replaced.
        QVERIFY(print(QString::fromUtf8("Ŋaali \x1b@Shop")));
        QCOMPARE(w.printed.size(), 1);
        QVERIFY(w.printed.first().contains("?aali @Shop"));
        QVERIFY(!w.printed.first().contains("\x1b@Shop"));
        // The remembered printer is not listed: the first listed one prints.
        QString openedName;
        // Walks the recorded USB calls and keeps the name from the last "connect". One print has
        // gone through so far, so that is the printer it used.
        for (const auto& call : w.usb.calls())
            if (call.method == "connect")
                if (auto name = embedding::mapLookup(call.arguments, "name"))
                    if (auto text = name->getIf<std::string>()) openedName = QString::fromStdString(*text);
        QCOMPARE(openedName, QStringLiteral("XP-80C"));
        // A second press while the first prints is refused.
        QObject screen;
        std::optional<bool> first, second;
        SalesReportPrintService::instance().printReport(&screen, "Shop", "UGX", std::nullopt, everyFilter(), answer, [&](bool ok) { first = ok; });
        // Both calls are made without returning to the event loop, so the first is still running
        // when the second arrives. The refused call must still report back, with false, or its
        // caller would wait for ever.
        SalesReportPrintService::instance().printReport(&screen, "Shop", "UGX", std::nullopt, everyFilter(), answer, [&](bool ok) { second = ok; });
        QVERIFY(testsupport::waitUntil([&] { return first.has_value() && second.has_value(); }));
        QVERIFY(*first);
        QVERIFY(!*second);
        // One job from the print above and one from the first press; the refused press added none.
        QCOMPARE(w.printed.size(), 2);
        // No printer listed.
        w.setPrinters({});
        QVERIFY(!print("Shop"));
        QVERIFY(w.toastTexts(ToastKind::Error).contains("Printing failed"));
    }

    void fetchEveryOrder_data() {
        // The backend text picks how the fake server behaves in fetchEveryOrder(). The numbers are
        // the requests it should see and the orders that should be kept.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("orders");
        QTest::addColumn<bool>("failed");
        QTest::newRow("meta: 120 in three pages") << "meta" << 3 << 120 << false;
        // Without paging keys the page size is the one clue. A full page of 50 may have more
        // behind it; the 49 of the second page fall short and end the fetch at 50 + 49 = 99.
        QTest::newRow("no paging keys: 50 asks again, 49 ends") << "bare" << 2 << 99 << false;
        // The second page brings the same fifty orders again, so the fetch stops and keeps them
        // once. Without this stop a server that ignores the page number would be asked for ever.
        QTest::newRow("ignores page: stops at the repeat") << "ignoresPage" << 2 << 50 << false;
        // The server claims 99 pages but a total of 120. After two pages there are 100 orders,
        // still under 120, so a third is asked for; 150 passes the total and the fetch stops. The
        // surplus orders are kept.
        QTest::newRow("total guard") << "lyingLastPage" << 3 << 150 << false;
        // A failed fetch keeps nothing: a part never passes for the whole.
        QTest::newRow("second page fails") << "failsSecond" << 2 << 0 << true;
    }
    void fetchEveryOrder() {
        QFETCH(QString, backend);
        QFETCH(int, requests);
        QFETCH(int, orders);
        QFETCH(bool, failed);
        testsupport::OrdersWorld w;
        w.backend.on("POST", "orders/list", [backend](const testsupport::RecordedRequest& r) {
            const int page = r.query.queryItemValue("page").toInt();
            // Page 3 starts at (3 - 1) * 50 + 1 = 101 and holds 20 orders, which makes 120 over
            // three pages.
            if (backend == "meta") return CannedResponse::json(ordersPage((page - 1) * 50 + 1, page < 3 ? 50 : 20, 120, 3));
            if (backend == "bare") return CannedResponse::json(ordersPage((page - 1) * 50 + 1, page < 2 ? 50 : 49));
            if (backend == "ignoresPage") return CannedResponse::json(ordersPage(1, 50));
            if (backend == "lyingLastPage") return CannedResponse::json(ordersPage((page - 1) * 50 + 1, 50, 120, 99));
            // Just the failsSecond row gets this far: its page 2 fails, and the line below serves
            // its first page as a normal one of three.
            if (page == 2) return CannedResponse::json({{"message", "Server Error"}}, 500);
            return CannedResponse::json(ordersPage((page - 1) * 50 + 1, 50, 120, 3));
        });
        SalesOrdersFetch fetch(everyFilter().toOrdersQuery(7));
        QList<std::pair<int, std::optional<int64_t>>> progress;
        connect(&fetch, &SalesOrdersFetch::progress, this, [&](int c, std::optional<int64_t> t) { progress.append({c, t}); });
        std::optional<SalesOrdersFetch::Result> result;
        connect(&fetch, &SalesOrdersFetch::finished, this, [&](const SalesOrdersFetch::Result& r) { result = r; });
        // Started after both signals are connected, so neither the first progress nor the result
        // can be missed.
        fetch.start();
        QVERIFY(testsupport::waitUntil([&] { return result.has_value(); }));
        QCOMPARE(result->failed, failed);
        QCOMPARE(int(w.backend.requestsTo("orders/list").size()), requests);
        QCOMPARE(int(result->orders.size()), orders);
        const auto sent = w.backend.requestsTo("orders/list");
        // The pages must be asked for in order from 1, with no gap or repeat. The page number
        // travels in the query string, while the page size and the filter travel in the body of
        // each request.
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent[i].rawQuery, QStringLiteral("page=%1").arg(i + 1));
            QCOMPARE(sent[i].json["per_page"], Json(50));
            QCOMPARE(sent[i].json["status"], Json("all"));
        }
        if (backend == "meta") QCOMPARE(progress.first(), (std::pair<int, std::optional<int64_t>>(50, 120)));
    }

    void cancelDropsTheAnswer() {
        testsupport::OrdersWorld w;
        w.backend.on("POST", "orders/list", [](const testsupport::RecordedRequest& r) {
            auto c = CannedResponse::json(ordersPage(1, 50, 120, 3));
            // Page 2 is held back for 300 ms, so that cancel() is called while its request is
            // still on the way.
            if (r.query.queryItemValue("page") == "2") c.delayMs = 300;
            return c;
        });
        SalesOrdersFetch fetch(everyFilter().toOrdersQuery(7));
        std::optional<SalesOrdersFetch::Result> result;
        connect(&fetch, &SalesOrdersFetch::finished, this, [&](const SalesOrdersFetch::Result& r) { result = r; });
        fetch.start();
        QVERIFY(w.backend.waitForRequests(2));
        fetch.cancel();
        // Checked without waiting: finished must have been sent by the time cancel() returns. The
        // fifty orders of page 1 are not handed over, so a cancelled fetch cannot be mistaken for
        // a complete one.
        QVERIFY(result && result->cancelled && result->orders.isEmpty());
        // 400 ms is longer than the 300 ms delay, so the late page 2 has had time to arrive. It
        // must not lead to a request for page 3.
        QTest::qWait(400);
        QCOMPARE(int(w.backend.requestsTo("orders/list").size()), 2);
    }

    void salesPdf() {
        testsupport::TempEnvironment env;
        QStringList opened;
        DocumentFiles::setFolderLookup([&] { return env.root() + "/Downloads"; }, {});
        // Stands in for the system's viewer: it notes the link and reports success, so nothing
        // opens on the screen and the number of openings can be checked.
        DocumentFiles::setOpener([&](const QString& link) {
            opened << link;
            return true;
        });
        // Set before loadLogo(), which finds its picture through this folder. The null check below
        // catches a wrong folder before the PDF is made.
        setAssetsDir(testsupport::builtAssetsDir());
        ReportExportService::Input in;
        in.currency = QStringLiteral("UGX");
        in.businessName = "Mama Nakato Stores";
        in.report = SalesReportAnswer::fromJson(testsupport::salesAnswer());
        in.filter = everyFilter();
        in.customerName = "Grace Auma";
        in.now = kampala(2026, 3, 5, 17, 45);
        in.logo = ReportExportService::loadLogo();
        QVERIFY(!in.logo.isNull());
        for (int i = 1; i <= 120; ++i) {
            QString why;
            // Order 7 gets 60 product lines and the others 3, so the export meets one order far
            // taller than the rest. The text "Item 60 of order 7" is looked for later to show that
            // its last line was not lost.
            auto o = OrderModel::fromJson(testsupport::sampleOrder(i, i == 7 ? 60 : 3), &why);
            QVERIFY2(o, qPrintable(why));
            in.orders << *o;
        }
        QString path;
        QVERIFY(ReportExportService::exportToPdf(in, &path));
        // The name is built from in.now, 5 March 2026 at 17:45:00, and not from the real time.
        QCOMPARE(path, env.root() + "/Downloads/sales_report_20260305_174500.pdf");
        QCOMPARE(opened.size(), 1);
        testsupport::PdfProbe pdf(path);
        const QString text = pdf.rawText();
        QVERIFY(text.contains("Orders List (120 orders)"));
        QVERIFY(text.contains("GRANDTOTAL"));
        QVERIFY(text.contains("Customer: Grace Auma"));
        // The header names its period in days, as the filter does.
        QVERIFY(pdf.text(1).contains("Records of 01 Mar 2026 - 05 Mar 2026"));
        QVERIFY(!pdf.text(1).contains(":00.000"));
        // The document fonts have no trophy or star: they are drawn as shapes
        // before the labels, in their own colours, never as text boxes.
        QVERIFY(text.contains("Best Performer:") && text.contains("Top Product:"));
        QVERIFY(!text.contains(QString::fromUtf8("\U0001F3C6")) && !text.contains(QString::fromUtf8("\u2B50")));
        QVERIFY(text.contains("1,500,000 UGX"));
        QVERIFY(text.contains("Item 60 of order 7 at UGX 4,000 each"));
        // The 120 orders' 12500.6 each, added first and cut once.
        QVERIFY(text.contains("1,500,072"));
        QVERIFY2(!pdf.text(1).contains("Page 1"), "no page numbers by default");
        QVERIFY(pdf.text(3).contains("Amt (UGX)"));
        QVERIFY(pdf.text(pdf.pages()).contains("Generated on 05 Mar 2025") || pdf.text(pdf.pages()).contains("Generated on 05 Mar 2026"));
        // The closing line belongs to the last page; an earlier page must not show it.
        QVERIFY(!pdf.text(3).contains("Generated on"));
        // The last four characters, the file ending, are taken off here because render() adds its
        // own; the full path is used again below to load the picture.
        QVERIFY(pdf.render(3, testsupport::screenshotPath("sales_report_pdf_page3").chopped(4)));
        QVERIFY(pdf.render(1, testsupport::screenshotPath("sales_report_pdf_page1").chopped(4)));
        {
            const QImage page(testsupport::screenshotPath("sales_report_pdf_page1"));
            QVERIFY(!page.isNull());
            // Counts the pixels close to a colour, where the differences in red, green and blue
            // must add up to less than 12. For (255, 193, 7) a pixel of (250, 190, 10) differs by
            // 5 + 3 + 3 = 11 and counts; edges blended further into the page do not.
            auto inkOf = [&](const QColor& c) {
                int n = 0;
                for (int y = 0; y < page.height(); ++y)
                    for (int x = 0; x < page.width(); ++x) {
                        const QColor p = page.pixelColor(x, y);
                        n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 12;
                    }
                return n;
            };
            // The two golds lie 2 + 23 + 46 = 71 apart, far more than the tolerance, so no pixel
            // can count for both shapes. The low limits ask for a sign of each shape, not for its
            // exact size.
            QVERIFY2(inkOf(QColor(255, 193, 7)) >= 8, "the trophy");
            QVERIFY2(inkOf(QColor(253, 216, 53)) >= 4, "the star");
        }
        QVERIFY(pdf.render(2, testsupport::screenshotPath("sales_report_pdf_page2").chopped(4)));
        // No folder to write into: false, nothing opened.
        DocumentFiles::setFolderLookup([&] { return QStringLiteral("/proc/tavu-no-such/Downloads"); }, {});
        QVERIFY(!ReportExportService::exportToPdf(in));
        QCOMPARE(opened.size(), 1);
        // The hooks refer to env and opened, which end with this function, so they are cleared
        // before it returns.
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
    }
    // The file of 10,000 orders (one customer, three lines each): the whole
    // export five times (min / median / max), its peak memory, the file
    // size, the same export with page numbers (two passes), and a bare
    // QPainter::drawText loop into a QPdfWriter drawing the same texts.
    //   TAVU_BENCH_REPORTS=1 build/tests/tavu_tests test_sales_report_core benchExportOfTenThousandOrders
    void benchExportOfTenThousandOrders() {
        if (!qEnvironmentVariableIsSet("TAVU_BENCH_REPORTS")) QSKIP("set TAVU_BENCH_REPORTS=1 to run the benchmark");
        testsupport::TempEnvironment env;
        DocumentFiles::setFolderLookup([&] { return env.root() + "/Downloads"; }, {});
        DocumentFiles::setOpener([](const QString&) { return true; });
        setAssetsDir(testsupport::builtAssetsDir());
        ReportExportService::Input in;
        in.currency = QStringLiteral("UGX");
        in.businessName = "Bench Stores";
        in.report = SalesReportAnswer::fromJson(testsupport::salesAnswer());
        in.filter = everyFilter();
        in.now = kampala(2026, 3, 5, 17, 45);
        in.logo = ReportExportService::loadLogo();
        for (int i = 1; i <= 10000; ++i) {
            // The sample's customers are replaced by a single one, so that each order takes the
            // same space and the bare loop below can draw the same customer lines.
            Json o = testsupport::sampleOrder(i, 3);
            o["order_users"] = Json::array({{{"id", 1}, {"total", 12500.6}, {"contact_name", "Grace Auma"},
                                             {"contact_phone_number", "+256700123456"}}});
            in.orders << *OrderModel::fromJson(o);
        }
        // Reads the process's highest resident memory from Linux. A line such as "VmHWM:   204800
        // kB" loses its six leading characters and is cut at the space, giving 204800. Without
        // such a line the answer is 0.
        auto peakKb = [] {
            QFile status("/proc/self/status");
            status.open(QIODevice::ReadOnly);
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
            return 0LL;
        };
        // Writing 5 to this Linux file sets the recorded peak back to the memory in use now. If
        // the file cannot be opened the old peak stays, and the figure printed later then includes
        // what came before.
        auto resetPeak = [] {
            QFile refs("/proc/self/clear_refs");
            if (refs.open(QIODevice::WriteOnly)) refs.write("5");
        };
        // Times five exports with or without page numbers. Sorting puts the median of the five at
        // index 2. The size handed back is that of the last run.
        auto run = [&](bool numbers, qint64* bytes) {
            QList<qint64> ms;
            for (int r = 0; r < 5; ++r) {
                in.pageNumbers = numbers;
                QElapsedTimer t;
                t.start();
                QString path;
                QVERIFY(ReportExportService::exportToPdf(in, &path));
                ms << t.elapsed();
                *bytes = QFileInfo(path).size();
            }
            std::sort(ms.begin(), ms.end());
            qInfo().noquote() << QStringLiteral("export %1: min %2 ms, median %3 ms, max %4 ms, file %5 bytes")
                                     .arg(numbers ? "with page numbers (two passes)" : "without page numbers (one pass)")
                                     .arg(ms.first()).arg(ms[2]).arg(ms.last()).arg(*bytes);
        };
        // The order matters: read the old peak, reset it, read the starting level, then export
        // once. The timed runs come afterwards, so their memory is not part of the printed figure.
        const qint64 before = peakKb();
        resetPeak();
        const qint64 base = peakKb();
        qint64 size = 0;
        in.pageNumbers = false;
        QVERIFY(ReportExportService::exportToPdf(in));
        qInfo().noquote() << QStringLiteral("peak memory: %1 MB for the process during one export (%2 MB before it, %3 MB earlier peak)")
                                 .arg(peakKb() / 1024).arg(base / 1024).arg(before / 1024);
        run(false, &size);
        run(true, &size);
        // The bare loop: the same texts, drawText into a QPdfWriter.
        QList<qint64> ms;
        qint64 bareSize = 0;
        for (int r = 0; r < 5; ++r) {
            QElapsedTimer t;
            t.start();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            {
                // The writer and painter live in their own block because the end of the PDF is
                // written when they finish. The time and the size are taken after the block and so
                // include it. The painter is declared second and therefore ends first, while its
                // writer still exists.
                QPdfWriter writer(&buffer);
                // At 72 dots per inch one unit is one point, so the numbers below are points on an
                // A4 page.
                writer.setResolution(72);
                writer.setPageSize(QPageSize(QPageSize::A4));
                QPainter p(&writer);
                QFont f = DocumentPdfLayout::regular(7);
                p.setFont(f);
                qreal y = 0;
                for (int i = 0; i < in.orders.size(); ++i) {
                    const OrderModel& o = in.orders[i];
                    // Rows are 74 apart. The ninth starts at 592 and fits, since 592 + 60 = 652;
                    // the tenth would start at 666, and 726 is over 722. That gives nine orders a
                    // page, or 1,112 pages for 10,000 orders.
                    if (y + 60 > 722) {
                        writer.newPage();
                        y = 0;
                    }
                    p.drawText(QRectF(5, y + 5, 20, 15), QString::number(i + 1));
                    // The date is parsed and formatted again for each order, so the bare loop pays
                    // for that work as well as for the drawing.
                    p.drawText(QRectF(35, y + 5, 160, 12), ReportFigures::orderStamp(*DateService::parseToLocal(o.createdAt)));
                    p.drawText(QRectF(35, y + 17, 160, 10), QStringLiteral("Sale ID: ") + *o.orderNumber);
                    p.drawText(QRectF(35, y + 33, 160, 10), QStringLiteral("Name: Grace Auma"));
                    p.drawText(QRectF(35, y + 43, 160, 10), QStringLiteral("+256700123456"));
                    p.drawText(QRectF(35, y + 53, 160, 10), QStringLiteral("Amount paid: UGX 12,500"));
                    for (int k = 0; k < o.orderProducts.size(); ++k)
                        p.drawText(QRectF(205, y + 5 + 14 * k, 170, 22), *o.orderProducts[k].productName());
                    p.drawText(QRectF(445, y + 5, 60, 15), QStringLiteral("12,500"));
                    y += 74;
                }
            }
            ms << t.elapsed();
            bareSize = bytes.size();
        }
        std::sort(ms.begin(), ms.end());
        qInfo().noquote() << QStringLiteral("bare drawText loop: min %1 ms, median %2 ms, max %3 ms, %4 bytes")
                                 .arg(ms.first()).arg(ms[2]).arg(ms.last()).arg(bareSize);
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
    }

private:
    // Optional so that the zone is held from initTestCase to cleanupTestCase, and not for as long
    // as the test object exists.
    std::optional<testsupport::ZoneScope> shopZone_;
};

TAVU_TEST_MAIN(TestSalesReportCore)
}  // namespace test_sales_report_core

#include "test_sales_report_core.moc"
