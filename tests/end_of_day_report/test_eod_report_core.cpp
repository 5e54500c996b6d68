// The end-of-day records and service against fixtures and the fake back
// end: key alternatives, lenient numbers, the margin rule, the kinds that
// fail a report and those that do not, the two requests, a failure told
// from a day, and this computer's preferences with a store that refuses.

#include "order/orders_world.h"

#include "end_of_day_report/eod_report_service.h"
#include "stock_transfer/models/stock_transfer.h"

#include "services_and_utils/support/lenient_json.h"
#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>

namespace test_eod_report_core {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using namespace app;

// Takes a body through the same two steps a report needs: unwrapping an outer "data", then
// parsing. The date is fixed so tests can compare it, and why receives the reason when the result
// is empty.
std::optional<EODReportData> read(const Json& body, QString* why = nullptr) {
    return EODReportService::parseEODReportData(EODReportService::unwrapReport(body), QDateTime(QDate(2025, 3, 5), QTime(9, 30)), why);
}

// Two products that spell their keys differently, one with a cost and one without. Together they
// bring in 1000 + 500 = 1500, and the known cost is 400 x 2 = 800; the margin tests rest on these
// figures.
Json marginProducts() {
    return Json::array({{{"product_id", 11}, {"name", "Sugar 1 kg"}, {"total_revenue", 1000}, {"cost_price", 400}, {"quantity_sold", 2}},
                        {{"product_name", "Salt"}, {"revenue", 500}, {"units_sold", 5}}});
}

// Fetches through the service against the fake back end.
EODReportFetch fetch(testsupport::OrdersWorld& w, const CannedResponse& answer, std::optional<int64_t> business = 7) {
    // Called several times on one world by requestsAndFailures, so the answer given last for this
    // path has to be the one served.
    w.backend.on("GET", "reports/end_of_day", answer);
    std::optional<EODReportFetch> got;
    QObject context;
    EODReportService::instance().fetchEODReport(&context, business, QDateTime(QDate(2025, 3, 5), QTime(16, 7)),
                                                [&](const EODReportFetch& f) { got = f; });
    // QVERIFY cannot be used here, as it returns without a value. A timeout therefore hands back a
    // default fetch, and the caller's own check has to notice it.
    if (!testsupport::waitUntil([&] { return got.has_value(); })) return {};
    return *got;
}

// Parsing tests work on JSON literals through read(), while tests that touch requests or stored
// preferences build an OrdersWorld of their own. Slots ending in _data supply the rows for the
// slot of the same name.
class TestEodReportCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this after each test function and each data row, also after a failed check. The
    // fixed clock set in quickSummary therefore cannot leak into the next test.
    void cleanup() { EODReportService::setClock({}); }

    void wrappedAndBareReadAlike() {
        const Json day{{"summary", {{"completed", 40}, {"total_revenue", 1234567.89}, {"completed_by_cash_count", 25},
                                    {"completed_by_cash_amount", 800000}, {"debts_lost_count", 1}}},
                       {"top_products", marginProducts()},
                       {"top_staff", Json::array({{{"user_id", 3}, {"employee_name", "Grace"}, {"orders_processed", 9}}})}};
        auto bare = read(day);
        auto wrapped = read(Json{{"data", day}});
        QVERIFY(bare && wrapped);
        // The same checks run over both results, so a value lost by unwrapping shows up as a
        // difference between the two forms.
        for (const auto* d : {&*bare, &*wrapped}) {
            QCOMPARE(d->summary.completedCount, 40);
            QCOMPARE(d->summary.totalRevenue, 1234567.89);
            QCOMPARE(d->summary.countBy(EODOrderGroup::completed, EODPaymentMethod::cash), 25);
            QCOMPARE(d->summary.amountBy(EODOrderGroup::completed, EODPaymentMethod::cash), 800000.0);
            QCOMPARE(d->summary.debtsLostCount, 1);
            QCOMPARE(d->topProducts.size(), 2);
            QCOMPARE(d->topStaff.front().name, QStringLiteral("Grace"));
            QCOMPARE(d->topStaff.front().orderCount, 9);
            // The report keeps the date it was asked for, time of day included; the date is not
            // taken from the body.
            QCOMPARE(d->selectedDate, QDateTime(QDate(2025, 3, 5), QTime(9, 30)));
        }
        // Totals at the top level when "summary" is missing.
        auto top = read(Json{{"paid_orders", 4}, {"avg_order_value", 2500}});
        QVERIFY(top);
        // The keys also differ from those used above: paid_orders is read as the completed count
        // and avg_order_value as the average. The fallback to the top level and the alternative
        // keys work together.
        QCOMPARE(top->summary.completedCount, 4);
        QCOMPARE(top->summary.averageOrderValue, 2500.0);
    }

    void keysAndNumbers_data() {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<qint64>("completed");
        QTest::addColumn<double>("revenue");
        // Alternative keys are tried in order, and null counts as missing, so "paid" supplies the
        // 3. A value that is present but unreadable ends the search instead: in the next row "x"
        // gives 0, although "paid" still holds 3.
        QTest::newRow("null falls through") << QByteArray(R"({"completed":null,"paid":3})") << qint64(3) << 0.0;
        QTest::newRow("unreadable stops") << QByteArray(R"({"completed":"x","paid":3})") << qint64(0) << 0.0;
        // Reals are cut toward zero for a count, so 2.9 gives 2 and -2.9 gives -2, where rounding
        // down would give -3.
        QTest::newRow("real cut") << QByteArray(R"({"completed":2.9,"revenue":"1500"})") << qint64(2) << 1500.0;
        QTest::newRow("negative cut") << QByteArray(R"({"completed":-2.9})") << qint64(-2) << 0.0;
        // Text is read more strictly than a number. "2.5" is no whole number and gives 0, not 2,
        // and the comma in "1,500" makes the revenue 0.
        QTest::newRow("text real") << QByteArray(R"({"completed":"2.5","total_revenue":"1,500"})") << qint64(0) << 0.0;
        // Whole-number text is accepted for a count, but true is not taken as 1 for an amount.
        QTest::newRow("text whole") << QByteArray(R"({"completed_orders":"12","revenue":true})") << qint64(12) << 0.0;
        // The unreadable-value rule applied to amounts: "abc" under the first key gives 0 and the
        // 99 under the second is not looked at.
        QTest::newRow("first key wins") << QByteArray(R"({"total_revenue":"abc","revenue":99})") << qint64(0) << 0.0;
    }
    void keysAndNumbers() {
        QFETCH(QByteArray, summary);
        QFETCH(qint64, completed);
        QFETCH(double, revenue);
        // The row's text becomes the "summary" object. Unreadable numbers turn into 0 and do not
        // reject the report, so a result is expected for each row.
        auto d = read(Json{{"summary", Json::parse(summary.toStdString())}});
        QVERIFY(d);
        QCOMPARE(d->summary.completedCount, completed);
        QCOMPARE(d->summary.totalRevenue, revenue);
    }

    void marginCalculatedFromProducts() {
        // No margin_analysis is sent, so the analysis is worked out from the products.
        auto d = read(Json{{"top_products", marginProducts()}});
        QVERIFY(d && d->marginAnalysis);
        const EODMarginAnalysis& m = *d->marginAnalysis;
        QCOMPARE(m.totalRevenue, 1500.0);
        // Unit cost times quantity for the product whose cost is known: 400 x 2. Salt has no cost
        // and adds nothing here, yet its 500 does count in the revenue above.
        QCOMPARE(m.totalCost, 800.0);
        QCOMPARE(m.grossProfit, 700.0);
        // 700 / 1500 is 46.67 percent. The tolerance is needed because the fraction does not end.
        QVERIFY(qAbs(m.marginPercentage - 46.666666) < 1e-4);
        QVERIFY(m.hasCostPriceData);
        // Products without a known cost get no margin entry, so Sugar stands alone: 1000 - 800 =
        // 200, which is 20 percent of its 1000.
        QCOMPARE(m.productMargins.size(), 1);
        QCOMPARE(m.productMargins[0].productName, QStringLiteral("Sugar 1 kg"));
        QCOMPARE(m.productMargins[0].profit, 200.0);
        QCOMPARE(m.productMargins[0].marginPercentage, 20.0);
        // The product's margin is written back onto the top product too. The fallback of -1 makes
        // a missing value fail the comparison instead of passing as some real margin.
        QCOMPARE(d->topProducts[0].marginPercent.value_or(-1), 20.0);
        QVERIFY(!d->topProducts[1].marginPercent);
        QCOMPARE(d->topProducts[1].name, QStringLiteral("Salt"));
        QCOMPARE(d->topProducts[1].quantitySold, 5);

        // A zero cost is known cost; a product without revenue has no margin of its own.
        auto free = read(Json{{"top_products", Json::array({{{"name", "Gift"}, {"cost_price", 0}, {"total_revenue", 0}}})}});
        QVERIFY(free && free->marginAnalysis);
        // With revenue 0 there is nothing to divide by. The product's percentage is left empty,
        // while the overall percentage below is a plain 0.
        QVERIFY(!free->topProducts[0].marginPercent);
        QCOMPARE(free->marginAnalysis->productMargins[0].profit, 0.0);
        QCOMPARE(free->marginAnalysis->marginPercentage, 0.0);

        // No cost data: no analysis.
        auto none = read(Json{{"top_products", Json::array({{{"name", "Salt"}, {"total_revenue", 500}, {"cost_price", nullptr}}})}});
        QVERIFY(none && !none->marginAnalysis);
    }

    void sentMarginUsedAsIs() {
        // The products could give a revenue of 1500, but a margin_analysis that was sent takes
        // precedence even when it holds little more than a flag. Its missing total reads as 0 and
        // is not filled in from the products.
        auto off = read(Json{{"top_products", marginProducts()}, {"margin_analysis", {{"has_cost_price_data", false}}}});
        QVERIFY(off && off->marginAnalysis);
        QCOMPARE(off->marginAnalysis->totalRevenue, 0.0);
        QVERIFY(!off->marginAnalysis->hasCostPriceData);
        QVERIFY(off->marginAnalysis->productMargins.isEmpty());
        // The flag has to be a real boolean, so 1 reads as false. Numbers stay lenient, so the
        // text "32.5" is read as 32.5, and a loss is kept as a negative profit.
        auto one = read(Json{{"margin_analysis", {{"has_cost_price_data", 1}, {"margin_percentage", "32.5"},
                                                  {"product_margins", Json::array({{{"product_name", "Tea"}, {"profit", -50}}})}}}});
        QVERIFY(one && one->marginAnalysis);
        QVERIFY(!one->marginAnalysis->hasCostPriceData);
        QCOMPARE(one->marginAnalysis->marginPercentage, 32.5);
        QCOMPARE(one->marginAnalysis->productMargins[0].profit, -50.0);
    }

    void kindsThatFailOrPass_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reads");
        // A section that should be an object may also arrive as an empty list, which passes. Text,
        // a number or a list with entries in its place fails the whole report, not just that
        // section.
        QTest::newRow("summary text") << QByteArray(R"({"summary":"x"})") << false;
        QTest::newRow("summary empty list") << QByteArray(R"({"summary":[],"completed":2})") << true;
        QTest::newRow("expenses empty list") << QByteArray(R"({"expenses":[]})") << true;
        QTest::newRow("expenses text") << QByteArray(R"({"expenses":"none"})") << false;
        QTest::newRow("expenses full list") << QByteArray(R"({"expenses":[1]})") << false;
        QTest::newRow("transfers empty list") << QByteArray(R"({"stock_transfers":[]})") << true;
        QTest::newRow("margin empty list") << QByteArray(R"({"margin_analysis":[]})") << true;
        QTest::newRow("margin number") << QByteArray(R"({"margin_analysis":3})") << false;
        // Text fields are strict, unlike numbers: a name, picture, category or status of another
        // kind rejects the report, however deep in a list it sits.
        QTest::newRow("name a number") << QByteArray(R"({"top_products":[{"name":5}]})") << false;
        QTest::newRow("picture a number") << QByteArray(R"({"top_staff":[{"profile_pic":5}]})") << false;
        QTest::newRow("category a list") << QByteArray(R"({"expenses":{"top_expenses":[{"category":[]}]}})") << false;
        // The entries of a list have to be objects; one stray number or text among them is enough
        // to reject the report.
        QTest::newRow("element not object") << QByteArray(R"({"top_staff":[3]})") << false;
        QTest::newRow("pending not object") << QByteArray(R"({"pending_orders":["a"]})") << false;
        QTest::newRow("transfer status number") << QByteArray(R"({"stock_transfers":{"recent":[{"status":4}]}})") << false;
        // An object where a list is expected passes, the reverse of the empty list accepted for an
        // object.
        QTest::newRow("list key an object") << QByteArray(R"({"top_products":{"a":1}})") << true;
        QTest::newRow("custom orders a list") << QByteArray(R"({"custom_orders":[]})") << true;
        // Even a list or an object in place of a number is let through, in line with the lenient
        // reading tested in keysAndNumbers.
        QTest::newRow("numbers never fail") << QByteArray(R"({"summary":{"completed":[1],"revenue":{"a":1}}})") << true;
    }
    void kindsThatFailOrPass() {
        QFETCH(QByteArray, body);
        QFETCH(bool, reads);
        QString why;
        auto d = read(Json::parse(body.toStdString()), &why);
        QCOMPARE(d.has_value(), reads);
        // A refusal has to come with a reason; for a report that reads, the text is not checked.
        if (!reads) QVERIFY(!why.isEmpty());
    }

    void sectionsRead() {
        // Parsed into ordered_json, which keeps keys as written. The category checks below depend
        // on it: the plain json type would sort the keys and put Fuel before Rent.
        const Json body = Json::parse(R"({
            "expenses": {"total_expenses": "3500", "top_expenses": [{"id": 4, "description": "Fuel for van", "amount": 2000, "category": "Fuel"}],
                         "category_breakdown": {"Rent": 1500, "Fuel": "2000"}},
            "stock_transfers": {"incoming_count": 1, "outgoing_value": 700, "recent": [
                {"id": "15", "status": "approved", "stock_transfer_products": [{"id": 1}, {"id": 2}]}, {"id": 16}]},
            "custom_orders": {"active_count": 0, "recent_activity": []},
            "pending_orders": [{"id": 501, "grand_total": 4500}]
        })");
        auto d = read(body);
        QVERIFY(d);
        QCOMPARE(d->expenses.total, 3500.0);
        // The description is read as the expense's name, and "category" ends up in categoryName.
        QCOMPARE(d->expenses.topExpenses[0].name, QStringLiteral("Fuel for van"));
        QCOMPARE(d->expenses.topExpenses[0].categoryName.value_or(QString()), QStringLiteral("Fuel"));
        QCOMPARE(d->expenses.categoryBreakdown.size(), 2);
        QCOMPARE(d->expenses.categoryBreakdown[0].first, QStringLiteral("Rent"));
        QCOMPARE(d->expenses.categoryBreakdown[1].second, 2000.0);
        QCOMPARE(d->stockTransfers.incomingCount, 1);
        QCOMPARE(d->stockTransfers.outgoingValue, 700.0);
        QCOMPARE(d->stockTransfers.recent.size(), 2);
        // The id arrives as the text "15" and is read as a number.
        QCOMPARE(d->stockTransfers.recent[0].id.value_or(0), 15);
        QCOMPARE(d->stockTransfers.recent[0].stockTransferProducts->size(), 2);
        // A transfer sent without a product list keeps an empty optional, which a caller can tell
        // apart from a list with no products in it.
        QVERIFY(!d->stockTransfers.recent[1].stockTransferProducts);
        // The section was sent, so the record exists, but its counts are zero and its activity
        // list is empty. Presence and hasData() are therefore two separate questions.
        QVERIFY(d->customOrders && !d->customOrders->hasData());
        QCOMPARE(d->pendingOrders.size(), 1);
        QCOMPARE(d->pendingOrders[0].grandTotal.value_or(0), 4500.0);
        EODCustomOrdersSummary c;
        // A single amount just above zero is enough to count as data, even with the other fields
        // left at their defaults.
        c.expensesToday = 0.01;
        QVERIFY(c.hasData());
    }

    void requestsAndFailures() {
        testsupport::OrdersWorld w;
        // The day as the back end writes it, and the request that asked for it.
        auto ok = fetch(w, CannedResponse::json({{"data", {{"summary", {{"completed", 3}}}}}}));
        QVERIFY(ok.ok());
        QCOMPARE(ok.report->summary.completedCount, 3);
        const auto asked = w.backend.requestsTo("reports/end_of_day");
        QCOMPARE(asked.size(), 1);
        // The 7 is the default business of fetch(). The date below goes out as a plain day, with
        // the 16:07 that fetch() passes dropped.
        QCOMPARE(asked[0].query.queryItemValue("business_id"), QStringLiteral("7"));
        QCOMPARE(asked[0].query.queryItemValue("date"), QStringLiteral("2025-03-05"));
        // An array body is a day of zeros; a 500 and a null body are no day.
        auto zeros = fetch(w, CannedResponse::json(Json::array({1, 2})));
        // The entries 1 and 2 are ignored and do not fail the report, though stray entries inside
        // a section's list would.
        QVERIFY(zeros.ok());
        QCOMPARE(zeros.report->summary.completedCount, 0);
        QVERIFY(zeros.report->topProducts.isEmpty());
        // The body alone would read well, so the status code decides here.
        QVERIFY(!fetch(w, CannedResponse::json({{"summary", {{"completed", 3}}}}, 500)).ok());
        QVERIFY(!fetch(w, CannedResponse::raw("null", 200, "application/json")).ok());
        // A body that parsing refuses reaches the caller as a failed fetch, not as a day of zeros.
        QVERIFY(!fetch(w, CannedResponse::json({{"summary", "x"}})).ok());
        // No business: nothing is asked.
        w.backend.clearRequests();
        // Earlier requests were cleared first, so the check for an empty list below speaks for
        // this call alone.
        QVERIFY(!fetch(w, CannedResponse::json(Json::object()), std::nullopt).ok());
        QVERIFY(w.backend.requestsTo("reports/end_of_day").isEmpty());
    }

    void quickSummary_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("cash");
        // The quick summary is stricter about the outer shape than the full report. An array body
        // fails here, whereas fetchEODReport takes it as a day of zeros, and a "data" that is not
        // an object fails too.
        QTest::newRow("wrapped") << QByteArray(R"({"data":{"cash_revenue":1200}})") << 200 << true << 1200.0;
        QTest::newRow("bare") << QByteArray(R"({"cash_revenue":"900"})") << 200 << true << 900.0;
        QTest::newRow("data a text") << QByteArray(R"({"data":"x"})") << 200 << false << 0.0;
        QTest::newRow("array body") << QByteArray(R"([1])") << 200 << false << 0.0;
        QTest::newRow("server error") << QByteArray(R"({"cash_revenue":1})") << 500 << false << 0.0;
    }
    void quickSummary() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, ok);
        QFETCH(double, cash);
        testsupport::OrdersWorld w;
        // fetchQuickSummary is given no date and takes the day from this clock. Ten minutes before
        // midnight is a telling time: in a zone behind UTC, a conversion to UTC would send
        // 2025-03-06.
        EODReportService::setClock([] { return QDateTime(QDate(2025, 3, 5), QTime(23, 50)); });
        w.backend.on("GET", "reports/end_of_day/summary", CannedResponse::raw(body, status, "application/json"));
        std::optional<EODSummaryFetch> got;
        QObject context;
        EODReportService::instance().fetchQuickSummary(&context, 7, [&](const EODSummaryFetch& f) { got = f; });
        QVERIFY(testsupport::waitUntil([&] { return got.has_value(); }));
        QCOMPARE(got->ok(), ok);
        // The summary is handed over as JSON with its values unconverted, so the reader applies
        // the lenient conversion: the text "900" gives 900. It is opened after a success and left
        // alone otherwise.
        if (ok) QCOMPARE(lenient::toDouble((*got->summary)["cash_revenue"]), cash);
        // Exactly one request is expected in each row, so a failure is not followed by a second
        // try.
        const auto asked = w.backend.requestsTo("reports/end_of_day/summary");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].query.queryItemValue("date"), QStringLiteral("2025-03-05"));
    }

    void preferencesReadAndWritten_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<qint64>("expenses");
        QTest::addColumn<bool>("customOrders");
        QTest::newRow("nothing") << QString() << true << qint64(10) << true;
        QTest::newRow("summary off") << R"({"showSummary":false})" << false << qint64(10) << true;
        // One value of the wrong kind discards the stored record as a whole. The count of 3 beside
        // it is valid, yet 10 comes back.
        QTest::newRow("text for a flag") << R"({"showSummary":"false","topExpensesCount":3})" << true << qint64(10) << true;
        QTest::newRow("three") << R"({"topExpensesCount":3,"showCustomOrders":false})" << true << qint64(3) << false;
        // 3.0 is a real, not a whole number, and is refused for a count. The valid
        // showCustomOrders goes with it and returns to true, unlike in the row above, where both
        // stored values are kept.
        QTest::newRow("three point zero") << R"({"topExpensesCount":3.0,"showCustomOrders":false})" << true << qint64(10) << true;
        // Counts are not limited to a range on loading: -2 comes back as -2, so code that uses the
        // count has to cope with it.
        QTest::newRow("negative") << R"({"topExpensesCount":-2})" << true << qint64(-2) << true;
        QTest::newRow("not json") << "{showSummary" << true << qint64(10) << true;
        QTest::newRow("a list") << "[false]" << true << qint64(10) << true;
        // Nulls lead to the defaults, as missing keys do.
        QTest::newRow("nulls") << R"({"showSummary":null,"topExpensesCount":null})" << true << qint64(10) << true;
    }
    void preferencesReadAndWritten() {
        QFETCH(QString, stored);
        QFETCH(bool, summary);
        QFETCH(qint64, expenses);
        QFETCH(bool, customOrders);
        testsupport::OrdersWorld w;
        // An empty column means that nothing is written, so this row reads a key that is absent
        // and relies on no text being left from an earlier row.
        if (!stored.isEmpty()) PrefsService::setString(EODReportService::kPreferencesKey, stored);
        const EODReportPreferences p = EODReportService::loadPreferences();
        QCOMPARE(p.showSummary, summary);
        QCOMPARE(p.topExpensesCount, expenses);
        QCOMPARE(p.showCustomOrders, customOrders);
        // No row stores these three, so they show that fields absent from the stored text keep
        // their defaults.
        QVERIFY(p.showTopProducts && p.showMarginAnalysis);
        QCOMPARE(p.topProductsCount, 5);
    }

    void preferencesStoredExactly() {
        testsupport::OrdersWorld w;
        std::optional<bool> saved;
        // The outcome arrives through the callback, so the optional tells "not finished yet" from
        // "finished and refused".
        EODReportService::savePreferences(EODReportPreferences(), [&](bool ok, const QString&) { saved = ok; });
        QVERIFY(testsupport::waitUntil([&] { return saved.has_value(); }));
        QVERIFY(*saved);
        // Compared as text, so the key names, their order and the lack of spaces are all fixed.
        // Adding or reordering a preference changes the stored form and has to be matched here.
        QCOMPARE(PrefsService::getString(EODReportService::kPreferencesKey).value_or(QString()),
                 QStringLiteral(R"({"showSummary":true,"showTopProducts":true,"showTopStaff":true,"showExpenses":true,)"
                                R"("showStockTransfers":true,"showPendingOrders":true,"showMarginAnalysis":true,)"
                                R"("showCustomOrders":true,"topProductsCount":5,"topStaffCount":5,"topExpensesCount":10})"));
        EODReportPreferences odd;
        // Values that differ from the defaults, among them a count of 0, which has to come back as
        // 0 and not be taken for unset.
        odd.showCustomOrders = false;
        odd.showPendingOrders = false;
        odd.topStaffCount = 0;
        // Without the reset, the result of the first save would end the next wait at once.
        saved.reset();
        EODReportService::savePreferences(odd, [&](bool ok, const QString&) { saved = ok; });
        QVERIFY(testsupport::waitUntil([&] { return saved.has_value(); }));
        QVERIFY(EODReportService::loadPreferences() == odd);
    }

    void refusedWriteIsReported() {
        testsupport::OrdersWorld w;
        // Something has to be stored and flushed first, so that a file exists for the removal
        // below to succeed.
        PrefsService::setString(EODReportService::kPreferencesKey, QStringLiteral("{}"));
        QVERIFY(PrefsService::flush());
        // A folder in the file's place: the write fails even for root.
        QVERIFY(QFile::remove(PrefsService::filePath()));
        QVERIFY(QDir().mkpath(PrefsService::filePath()));
        std::optional<std::pair<bool, QString>> saved;
        // Both the flag and the message are kept, since a refused write has to say why as well as
        // fail.
        EODReportService::savePreferences(EODReportPreferences(), [&](bool ok, const QString& e) { saved = {ok, e}; });
        QVERIFY(testsupport::waitUntil([&] { return saved.has_value(); }));
        QVERIFY(!saved->first);
        QVERIFY(!saved->second.isEmpty());
        // Takes the folder away again, so the path is free for an ordinary file.
        QDir().rmdir(PrefsService::filePath());
    }

    void stockTransferRecord() {
        QString why;
        // Mixes the forms a transfer may take: an id as text, flags as 1 and "0", and a second
        // product with few fields.
        auto t = StockTransfer::fromJson(Json::parse(R"({"id":"15","recipient_id":4,"status":"Pending","stock_transfer_products":
            [{"uses_batch_tracking":1,"quantity":"2.5","stock_transfer_batches":[{"batch_number":"B1"}]},{"uses_batch_tracking":"0"}]})"), &why);
        QVERIFY2(t, qPrintable(why));
        QCOMPARE(t->id.value_or(0), 15);
        QCOMPARE(t->recipientId.value_or(0), 4);
        QCOMPARE(t->statusLabel(), QStringLiteral("Pending"));
        QCOMPARE(t->statusColor(), QColor(0x9E, 0x9E, 0x9E));
        QCOMPARE(t->stockTransferProducts->size(), 2);
        // Each fallback is the opposite of the expected value, so a flag that was not read at all
        // fails the check. The number 1 counts as true here, though the report's
        // has_cost_price_data does not accept it.
        QCOMPARE(t->stockTransferProducts->at(0).usesBatchTracking.value_or(false), true);
        QCOMPARE(t->stockTransferProducts->at(1).usesBatchTracking.value_or(true), false);
        // The entry carries no product details, so the name falls back to a fixed text.
        QCOMPARE(t->stockTransferProducts->at(0).productName(), QStringLiteral("Unknown Product"));
        // "15.0" is not whole-number text. The id stays empty, but the record itself still reads,
        // which is why the result can be opened here.
        QVERIFY(!StockTransfer::fromJson(Json::parse(R"({"id":"15.0"})"))->id);
        // A number in a text field rejects the record, and so does a bad entry two lists down, as
        // the batch 3 in the next check shows. Failures in nested records travel up to the
        // transfer.
        QVERIFY(!StockTransfer::fromJson(Json::parse(R"({"reference_number":12})")));
        QVERIFY(!StockTransfer::fromJson(Json::parse(R"({"stock_transfer_products":[{"stock_transfer_batches":[3]}]})")));
    }
};

TAVU_TEST_MAIN(TestEodReportCore)
}  // namespace test_eod_report_core

#include "test_eod_report_core.moc"
