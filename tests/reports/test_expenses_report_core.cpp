// The expenses report without its screens: the request and how it tells a
// failure from an empty answer, the figures worked out from the expenses,
// the report frame on its own, the PDF and workbook read back, and the
// expenses and payments printouts against golden files.

#include "order/orders_world.h"
#include "reports/pdf_probe.h"

#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "documents/report_figures.h"
#include "reports/expenses_report_export_service.h"
#include "reports/expenses_report_print_service.h"
#include "reports/expenses_report_service.h"
#include "reports/services/report_document_frame.h"
#include "reports/sales_report_service.h"
#include "payments/models/payment_model.h"
#include "reports/user_payments_report_print_service.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace test_expenses_report_core {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using namespace app;

// The value carries no zone of its own: it is local time, so it reads as Kampala's clock when the
// process runs in that zone.
QDateTime kampala(int y, int m, int d, int h = 0, int min = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }

ExpenseCategory category(int64_t id, const QString& name) {
    ExpenseCategory c;
    c.id = id;
    c.name = name;
    return c;
}

// March 2025 from its first second to its last, so an expense late on the 31st still falls inside.
// Ticking nothing means all categories: march() sets includeAllCategories, while march({Fuel})
// clears it and keeps the one category.
ExpensesReportFilter march(QList<ExpenseCategory> ticked = {}) {
    ExpensesReportFilter f;
    f.dateRange = {kampala(2025, 3, 1), kampala(2025, 3, 31, 23, 59, 59)};
    f.selectedCategories = ticked;
    f.includeAllCategories = ticked.isEmpty();
    return f;
}

// The default day is given in UTC. 09:00Z is noon in Kampala, and it stays on 5 March in zones
// from UTC-9 to UTC+14, so the day checks don't hang on a few hours' shift.
Json expenseJson(int n, double amount, QList<std::pair<int, QString>> cats = {}, const QString& day = "2025-03-05T09:00:00Z") {
    // Built as an array from the start, so an expense without categories sends [] and not null.
    Json c = Json::array();
    for (const auto& [id, name] : cats) c.push_back({{"id", id}, {"name", name.toStdString()}});
    return {{"id", n}, {"name", QStringLiteral("Expense %1").arg(n).toStdString()}, {"amount", amount},
            {"expense_categories", c}, {"created_at", day.toStdString()}, {"creator", {{"id", 3}, {"name", "Grace Auma"}}}};
}

// A body that processReportData() refuses comes back as a default-built result and its reason is
// dropped. A test that expects zeros must therefore also check something a default result would
// not have, as figures() does with the 31 days.
ExpensesReportResult resultOf(const Json& body, const ExpensesReportFilter& f = march()) {
    QString why;
    auto r = ExpensesReportService::processReportData(body, f, &why);
    return r.value_or(ExpensesReportResult());
}

// A report of `count` expenses over `categories` categories.
ExpensesReportResult sampleResult(int count, int categories) {
    // Expenses go round the categories in turn: 25 over 11 gives three each to categories 1 to 3
    // and two each to the rest.
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // With no categories the index is -1, which also avoids taking a remainder by zero, and
        // the expense goes out uncategorised.
        const int c = categories > 0 ? i % categories : -1;
        QList<std::pair<int, QString>> cats;
        if (c >= 0) cats.append({c + 1, QStringLiteral("Category %1").arg(c + 1)});
        // Amounts run from 1000.75 to 7000.75 and start again at the eighth expense. The 0.75 is
        // exact in binary, so sums and ties between categories are exact too.
        list.push_back(expenseJson(i + 1, 1000.0 * (i % 7 + 1) + 0.75, cats));
    }
    return resultOf(list);
}

// Output and errors are joined into one text, so that a script's traceback shows up in the message
// of the check that fails. If python3 does not start, the text is empty and the callers'
// contains() checks fail.
QString python(const QString& script, const QStringList& args) {
    QProcess p;
    p.start("python3", QStringList{script} + args);
    p.waitForFinished(testsupport::kProcessDeadlineMs);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// TAVU_SOURCE_DIR must name the root of the source tree, since the script is run from there and
// not from the build folder.
QString readWorkbook(const QString& path) {
    return python(qEnvironmentVariable("TAVU_SOURCE_DIR") + "/tests/reports/read_workbook.py", {path});
}

// The clock, the folder lookup and the opener are static, shared by all slots in the process.
// init() and cleanup() set and clear them around each slot and each data row, so one test's fake
// folder or time doesn't reach the next.
class TestExpensesReportCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { SalesReportService::setClock([] { return kampala(2025, 3, 31, 17, 45); }); }
    // Qt Test calls this after a failed slot as well, so the lambdas that captured a slot's local
    // folder or list by reference do not stay installed.
    void cleanup() {
        SalesReportService::setClock({});
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
    }

    // The order counts here: the check for "no request at all" has to come first, and each later
    // block replaces the canned answer before it asks again.
    void requestAndFailures() {
        testsupport::OrdersWorld w;
        // Turns the callback into a plain return value: the callback fills `out`, and the wait
        // ends once it holds something.
        auto fetch = [&](std::optional<int64_t> business, const ExpensesReportFilter& f) {
            std::optional<ExpensesReportFetch> out;
            ExpensesReportService::fetchExpensesReport(nullptr, business, f, [&](const ExpensesReportFetch& r) { out = r; });
            testsupport::waitUntil([&] { return out.has_value(); });
            return *out;
        };
        // Without a business there is nothing to ask for, so the fetch gives no result and the
        // back end sees no request.
        QVERIFY(!fetch(std::nullopt, march()).result);
        QCOMPARE(w.backend.requests().size(), 0);
        // Both keys are present and "data" is empty, so code that looked at "data" first would
        // count 0 expenses and not 1.
        w.backend.on("GET", "reports/expenses",
                     CannedResponse::json({{"expenses", Json::array({expenseJson(1, 100)})}, {"data", Json::array()}}));
        auto r = fetch(12, march({category(4, "Fuel"), category(9, "Rent")}));
        // The whole query is compared, order included. The times of the range are dropped to plain
        // days, and the two ids share one parameter, joined by a comma that is sent as %2C.
        QCOMPARE(w.backend.requestsTo("reports/expenses").first().rawQuery,
                 QStringLiteral("business_id=12&start_date=2025-03-01&end_date=2025-03-31&category_ids=4%2C9"));
        QVERIFY(!r.failed && r.result);
        QCOMPARE(r.result->expenseCount, 1);  // read from "expenses"
        // A second on() for the same route takes over from the first, as the count of 2 below
        // shows.
        w.backend.on("GET", "reports/expenses", CannedResponse::json(Json::array({expenseJson(1, 100), expenseJson(2, 50)})));
        r = fetch(12, march());
        QCOMPARE(r.result->expenseCount, 2);  // a bare list as it is
        QVERIFY(!w.backend.requestsTo("reports/expenses").last().rawQuery.contains("category_ids"));
        // One amount that is not a number: no report.
        w.backend.on("GET", "reports/expenses",
                     CannedResponse::json({{"data", Json::array({expenseJson(1, 100), {{"name", "Odd"}, {"amount", "lots"}}})}}));
        // The first row is sound, yet it does not come back on its own: one unreadable amount
        // refuses the whole body, where skipping it would give a total of 100 that looks complete.
        r = fetch(12, march());
        QVERIFY(r.failed && !r.result);
        w.backend.on("GET", "reports/expenses", CannedResponse::json({{"message", "Server Error"}}, 500));
        QVERIFY(fetch(12, march()).failed);

        // The same wait as fetch(), for the category list.
        auto categories = [&] {
            std::optional<ExpenseCategoriesFetch> out;
            ExpensesReportService::fetchCategories(nullptr, 12, [&](const ExpenseCategoriesFetch& c) { out = c; });
            testsupport::waitUntil([&] { return out.has_value(); });
            return *out;
        };
        w.backend.on("POST", "expense_categories/all", CannedResponse::json({{"message", "Down"}}, 503));
        QVERIFY(categories().failed);  // a failure, not an empty list
        // The id arrives as the text "4" and must still read as the number 4, or the ticked
        // category could not be matched with those on the expenses.
        w.backend.on("POST", "expense_categories/all", CannedResponse::json({{"data", Json::array({{{"id", "4"}, {"name", "Fuel"}}})}}));
        const auto c = categories();
        QVERIFY(!c.failed);
        QCOMPARE(c.categories.size(), 1);
        QCOMPARE(c.categories.first().id, std::optional<int64_t>(4));
        // Compares the whole body, so an extra field in the request would fail too.
        QCOMPARE(w.backend.requestsTo("expense_categories/all").last().json, (Json{{"business_id", 12}}));
        // The other half of the 503 case: a list with nothing in it is an answer, not a failure.
        w.backend.on("POST", "expense_categories/all", CannedResponse::json(Json::array()));
        QVERIFY(!categories().failed);
    }

    void figures() {
        // Category 5 only is dropped; the uncategorised one stays.
        Json list = Json::array({expenseJson(1, 500, {{4, "Fuel"}}), expenseJson(2, 300, {{5, "Rent"}}), expenseJson(3, 500),
                                 expenseJson(4, 100, {{4, "Fuel"}, {9, ""}}, "2025-02-28T10:00:00Z")});
        // Takes the key away altogether, so expense 4 belongs to Fuel and to a category 9 that has
        // no name at all, not merely a blank one.
        list[3]["expense_categories"][1].erase("name");
        auto r = resultOf(list, march({category(4, "Fuel"), category(9, "Misc")}));
        // Categories 4 and 9 are ticked, so expense 2 (Rent, 300) goes out and 500 + 500 + 100 =
        // 1100 is left.
        QCOMPARE(r.expenseCount, 3);
        QCOMPARE(r.totalAmount, 1100.0);
        // Compared unrounded: the average keeps its full fraction, and rounding is left to the
        // code that shows it.
        QCOMPARE(r.averageAmount, 1100.0 / 3);
        QCOMPARE(r.largestExpense->id, std::optional<int64_t>(3));  // the later of two 500s
        QCOMPARE(r.categorySummaries.size(), 2);
        QCOMPARE(r.categorySummaries[0].categoryName, QStringLiteral("Fuel"));
        // An expense in two categories counts in full in both: Fuel gets 500 from expense 1 and
        // the whole 100 of expense 4, not half of it.
        QCOMPARE(r.categorySummaries[0].totalAmount, 600.0);
        // The filter calls category 9 "Misc", but that name is not borrowed for the nameless entry
        // on expense 4, which joins expense 3 here.
        QCOMPARE(r.categorySummaries[1].categoryName, QStringLiteral("Uncategorized"));
        QCOMPARE(r.categorySummaries[1].expenseCount, 2);  // no category, and a nameless one
        QCOMPARE(r.topCategory->categoryName, QStringLiteral("Fuel"));
        // There is an entry for each day of the range, also for days without expenses, so index n
        // is the day n + 1 of March.
        QCOMPARE(r.dailyExpenses.size(), 31);
        QCOMPARE(r.dailyExpenses[4].amount, 1000.0);  // 5 March; 28 February falls in no day
        QCOMPARE(r.dailyExpenses[4].date, kampala(2025, 3, 5));
        double series = 0;
        for (const auto& d : r.dailyExpenses) series += d.amount;
        // The series is 100 short of the total of 1100. That is expense 4 of 28 February, which
        // counts in the totals because days are not filtered here, but has no day in March to land
        // on.
        QCOMPARE(series, 1000.0);

        ExpensesReportFilter backwards = march();
        std::swap(backwards.dateRange.start, backwards.dateRange.end);
        // A range whose start lies after its end has no days, so the series is empty.
        QVERIFY(resultOf(Json::array(), backwards).dailyExpenses.isEmpty());
        const auto empty = resultOf(Json::object());
        QCOMPARE(empty.expenseCount, 0);
        // The average of no expenses is 0, not the NaN that 0 / 0 would give.
        QCOMPARE(empty.averageAmount, 0.0);
        QVERIFY(!empty.topCategory && !empty.largestExpense);
        // This shows that the empty object was really read: a refusal would have reached us as a
        // default-built result, without the days of March.
        QCOMPARE(empty.dailyExpenses.size(), 31);
        // Only "data": read from it; an empty list where a creator belongs is none.
        Json data{{"data", Json::array({expenseJson(1, 10)})}};
        // The creator becomes an empty list where an object is expected; the expense must still be
        // read and counted.
        data["data"][0]["creator"] = Json::array();
        QCOMPARE(resultOf(data).expenseCount, 1);
    }

    // Pins the border between names and a number: two categories are spelled out, three are only
    // counted.
    void categoryNames() {
        QCOMPARE(march().getCategoryNames(), QStringLiteral("All Categories"));
        ExpensesReportFilter none = march();
        none.includeAllCategories = false;  // nothing ticked covers all, and says so
        QCOMPARE(none.getCategoryNames(), QStringLiteral("All Categories"));
        QCOMPARE(march({category(1, "Fuel"), category(2, "Rent")}).getCategoryNames(), QStringLiteral("Fuel, Rent"));
        QCOMPARE(march({category(1, "A"), category(2, "B"), category(3, "C")}).getCategoryNames(), QStringLiteral("3 categories selected"));
    }

    void frameOnItsOwn() {
        const QDateTime now = kampala(2025, 3, 31, 17, 45);
        const ReportFrameMember m = ReportFrameMember::payments();
        QString why;
        // 702 + 20 ends exactly at height - 60: it stays; the next one starts page 3.
        const auto bytes = ReportDocumentFrame::render(
            [](ReportDocumentFrame& f, QString*) {
                f.drawBand("Shop", "line three");
                f.beginRuledTable("Table", {{"No.", 30}, {"Name", 200}});
                // The table has two columns but the row passes one cell. The number column is
                // filled from the index, which starts at 0, so index 34 below prints as 35.
                for (int k = 0; k < 33; ++k) f.ruledRow(k, {{QStringLiteral("row %1").arg(k + 1), {}}});
                // The 33 rows have already run on to page 2, and this moves the pen there. A row
                // is 20 high and the frame 782, so the next one ends at 702 + 20 = 722 = 782 - 60,
                // right on the limit.
                f.doc().setY(702);
                f.ruledRow(33, {{"stays", {}}});
                f.ruledRow(34, {{"next page", {}}});
                return true;
            },
            m, QImage(), now, &why);
        QVERIFY2(bytes, qPrintable(why));
        testsupport::PdfProbe pdf(*bytes);
        // One row more than fits must open exactly one more page, with the header band drawn again
        // and the numbering carried on.
        QCOMPARE(pdf.pages(), 3);
        QVERIFY(pdf.text(2).contains("stays"));
        const QString third = pdf.text(3);
        QVERIFY(third.contains("next page"));
        QVERIFY(third.contains("No."));   // the header band again
        QVERIFY(third.contains("35"));    // numbering goes on
        QVERIFY(third.contains("Generated on 31 Mar 2025, 17:45"));

        // A long cell wraps and nothing is cut.
        const QString longName = QStringLiteral("A very long expense name that runs over the width of its column and keeps going");
        const auto wrapped = ReportDocumentFrame::render(
            [&](ReportDocumentFrame& f, QString*) {
                f.beginRuledTable("T", {{"No.", 30}, {"Name", 150}});
                f.ruledRow(0, {{longName, {}}});
                return true;
            },
            m, QImage(), now, &why);
        // The wrapped lines come back with breaks between them. simplified() turns these into
        // single spaces, so the phrase is found wherever the break fell, and a cell cut short
        // would lack it.
        QVERIFY(testsupport::PdfProbe(*wrapped).rawText().simplified().contains("column and keeps going"));

        // The customers member draws its logo at the bottom right.
        QImage logo(40, 20, QImage::Format_RGB32);
        // A plain blue logo can be recognised from a single pixel on the rendered page.
        logo.fill(QColor(0, 0, 255));
        for (const bool customers : {true, false}) {
            const auto page = ReportDocumentFrame::render([](ReportDocumentFrame&, QString*) { return true; },
                                                          customers ? ReportFrameMember::customers() : ReportFrameMember::expenses(),
                                                          logo, now, &why);
            testsupport::PdfProbe probe(*page);
            QTemporaryDir dir;
            // The path goes in without a suffix, and the picture is read back below with ".png"
            // added.
            QVERIFY(probe.render(1, dir.path() + "/p"));
            QImage png(dir.path() + "/p.png");
            QVERIFY(!png.isNull());
            // Pixels per point, as an A4 page is 595 points wide. It keeps the two probe points
            // right at any render resolution.
            const double s = png.width() / 595.0;
            // Margin 30 plus frame width 535, less 30, gives x = 535 points, and y = 30 + 782 - 17
            // = 795. Both points lie inside the bottom corners, where the logo is expected.
            const QPoint right(int((30 + 535 - 30) * s), int((30 + 782 - 17) * s));
            const QPoint left(int((30 + 20) * s), int((30 + 782 - 17) * s));
            // White paper is also above 200 in blue, so low red is what tells the logo from an
            // empty corner. Both corners are checked for both members: a logo drawn on both sides
            // would fail.
            QCOMPARE(QColor(png.pixel(right)).blue() > 200 && QColor(png.pixel(right)).red() < 80, customers);
            QCOMPARE(QColor(png.pixel(left)).blue() > 200 && QColor(png.pixel(left)).red() < 80, !customers);
        }

        // No Downloads folder: the documents folder; the opener gets its link.
        QTemporaryDir docs;
        DocumentFiles::setFolderLookup([] { return QString(); }, [&docs] { return docs.path(); });
        QStringList opened;
        DocumentFiles::setOpener([&opened](const QString& link) {
            opened << link;
            return true;
        });
        QString saved;
        QVERIFY(ReportDocumentFrame::exportPdf([](ReportDocumentFrame&, QString*) { return true; }, ReportFrameMember::customerInformation(),
                                               QImage(), now, &saved, "Grace / Auma"));
        QCOMPARE(QFileInfo(saved).dir().path(), docs.path());
        // The slash in the name would otherwise split the path into folders. Together with the
        // spaces around it, it becomes one underscore, and the stamp comes from `now` to the
        // second.
        QCOMPARE(QFileInfo(saved).fileName(), QStringLiteral("customer_info_Grace_Auma_20250331_174500.pdf"));
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().endsWith(QFileInfo(saved).fileName()));
    }

    void pdfReadBack() {
        ExpensesReportExportService::Input in;
        in.currency = QStringLiteral("UGX");
        in.filter = march();
        in.now = kampala(2025, 3, 31, 17, 45);
        in.businessName = "Mama Nakato Stores";
        QString why;
        // 33 rows a full list page, 36 after it: 80 rows take three pages after the summary.
        in.result = sampleResult(80, 11);
        auto bytes = ExpensesReportExportService::buildPdf(in, &why);
        QVERIFY2(bytes, qPrintable(why));
        testsupport::PdfProbe pdf(*bytes);
        // One summary page and three list pages: 33 + 36 = 69 rows fill the first two, and the
        // last 11 stand on the third.
        QCOMPARE(pdf.pages(), 4);
        const QString text = pdf.rawText();
        QCOMPARE(text.count("TOTAL"), 3);
        QCOMPARE(text.count("Generated on"), 2);  // the summary page and the last list page
        QVERIFY(!pdf.text(2).contains("Generated on"));
        QVERIFY(pdf.text(4).contains("Generated on"));
        const QString total = ReportFigures::money(in.result.totalAmount);
        // Each list page closes with the total of the whole report, not of its own rows, so the
        // same figure appears on all three of them.
        QCOMPARE(text.count(total), 4);  // each TOTAL row and the summary card
        const QString summary = pdf.text(1);
        // Two-digit names are used on purpose: a search for "Category 1" would also match
        // "Category 10".
        QVERIFY(summary.contains("Category 10"));
        // Categories 4 to 11 have seven expenses each and tie at 28,005.25, so it is the order
        // among equal totals that leaves out the eleventh.
        QVERIFY(!summary.contains("Category 11"));  // ten categories in the PDF
        QVERIFY(summary.contains("Period: 01 Mar 2025 - 31 Mar 2025"));
        QVERIFY(!summary.contains(".000"));  // a period in days, never in raw stamps
        QVERIFY(summary.contains(ReportFigures::money(in.result.totalAmount, "UGX")));
        // The last four characters, the suffix, are cut off because render() adds its own.
        pdf.render(2, testsupport::screenshotPath("expenses_report_pdf_list").chopped(4));
        pdf.render(1, testsupport::screenshotPath("expenses_report_pdf_summary").chopped(4));

        in.result = resultOf(Json::array());
        bytes = ExpensesReportExportService::buildPdf(in, &why);
        testsupport::PdfProbe one(*bytes);
        // Without expenses there is no list page, and the summary leaves out the sections that
        // would have nothing to show.
        QCOMPARE(one.pages(), 1);
        QVERIFY(!one.rawText().contains("Expenses by Category"));
        QVERIFY(!one.rawText().contains("Insights"));
    }

    void workbookReadBack() {
        QTemporaryDir dir;
        DocumentFiles::setFolderLookup([&dir] { return dir.path(); }, {});
        QStringList opened;
        DocumentFiles::setOpener([&opened](const QString& l) {
            opened << l;
            return true;
        });
        ExpensesReportExportService::Input in;
        in.currency = QStringLiteral("UGX");
        in.filter = march();
        in.now = kampala(2025, 3, 31, 17, 45);
        in.result = sampleResult(25, 11);
        QString path;
        QVERIFY(ExpensesReportExportService::exportToExcel(in, &path));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("expenses_report_20250331_174500.xlsx"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
        const QString out = readWorkbook(path);
        QVERIFY2(out.contains("SHEETS Summary|Expenses|By Category"), qPrintable(out));
        QVERIFY(out.contains("FFF44336"));
        QVERIFY(out.contains("Period: 01 Mar 2025 - 31 Mar 2025"));
        // The sheet goes on to the eleventh category, where the PDF stops at ten.
        QVERIFY(out.contains("Category 11"));
        QVERIFY(out.contains("Expense 25"));
        QVERIFY(out.contains("Grace Auma"));
        QVERIFY(out.contains("SHEET xl/worksheets/sheet2.xml 26"));  // header and every expense
        QVERIFY(out.contains("SHEET xl/worksheets/sheet3.xml 12"));  // header and all eleven categories
        QCOMPARE(opened.size(), 1);

        // An empty report: "Summary" alone.
        in.result = resultOf(Json::array());
        // The file name carries the time to the second, so one second more gives this export a
        // name of its own, beside the first workbook.
        in.now = in.now.addSecs(1);
        QVERIFY(ExpensesReportExportService::exportToExcel(in, &path));
        // The line break straight after "Summary" proves that no further sheet is named, since a
        // second one would follow a "|".
        QVERIFY(readWorkbook(path).contains("SHEETS Summary\n"));

        // A folder that cannot be written: false, and no file at all.
        QTemporaryDir locked;
        // A plain file stands where a folder would be needed. No folder can be made beneath it,
        // even for a root user whom permission bits would not stop.
        QFile blocker(locked.path() + "/not-a-folder");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DocumentFiles::setFolderLookup([&locked] { return locked.path() + "/not-a-folder/Downloads"; }, {});
        in.now = in.now.addSecs(1);
        // Earlier exports in this slot have already filled the list, so it must be emptied before
        // the last check can mean anything.
        opened.clear();
        QVERIFY(!ExpensesReportExportService::exportToExcel(in, &path));
        QCOMPARE(QDir(locked.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"not-a-folder"});
        QVERIFY(opened.isEmpty());
    }

    // The rows stand on both sides of the printout's limits: 20 expenses just fit, 25 leave five
    // over, and 16 categories are one more than the 15 printed. The empty report has neither.
    void expensesPrintout_data() {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<int>("expenses");
        QTest::addColumn<int>("categories");
        QTest::newRow("twenty expenses") << "expenses_report_20" << 20 << 4;
        QTest::newRow("twenty-five expenses") << "expenses_report_25" << 25 << 16;
        QTest::newRow("empty") << "expenses_report_empty" << 0 << 0;
    }
    void expensesPrintout() {
        QFETCH(QString, golden);
        QFETCH(int, expenses);
        QFETCH(int, categories);
        testsupport::OrdersWorld w;
        // A printer must be chosen first; without one the print services answer false and send
        // nothing, as paymentsPrintout() checks for its own.
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        const auto result = sampleResult(expenses, categories);
        std::optional<bool> printed;
        QObject screen;
        ExpensesReportPrintService::instance().printReport(&screen, "Mama Nakato Stores", "UGX", march(), result,
                                                           [&](bool ok) { printed = ok; });
        QVERIFY(testsupport::waitUntil([&] { return printed.has_value(); }));
        QVERIFY(*printed);
        QCOMPARE(w.printed.size(), 1);
        QString why;
        QVERIFY2(testsupport::matchesGolden(golden, w.printed.first(), &why), qPrintable(why));
        const QString text = QString::fromLatin1(w.printed.first());
        QCOMPARE(text.contains("... and 5 more expenses"), expenses == 25);
        QCOMPARE(text.contains("See PDF for full report"), expenses == 25);
        QCOMPARE(text.contains("20. Expense 20"), expenses >= 20);
        QVERIFY(!text.contains("21. Expense"));
        // Keeps the text between the two headings, so that the expense lines can't add to the
        // counts. In the empty report the first heading is missing and the section is empty, which
        // fits the expected 0.
        const QString byCategory = text.section("--- BY CATEGORY ---", 1).section("--- EXPENSES ---", 0, 0);
        QCOMPARE(byCategory.count(" UGX"), 0);
        // Counts one share per category line: 4 for four categories, 15 for sixteen.
        QCOMPARE(byCategory.count("%)"), std::min(categories, 15));
        QVERIFY(w.toastTexts(ToastKind::Success).contains("Printed successfully"));
    }

    void paymentsPrintout() {
        testsupport::OrdersWorld w;
        UserPaymentsPrintInput in;
        in.currency = QStringLiteral("UGX");
        // The first letter lies outside Latin-1 and reaches the paper as "?".
        in.businessName = QString::fromUtf8("Ŋaali Stores");
        in.dateRange = march().dateRange;
        in.depositsTotal = 999.99;
        // A balance of 0 is still a balance and gets its line; the last check resets it to unset,
        // and the line goes.
        in.walletBalance = 0;
        in.customerName = "Grace Auma";
        // The note is 21 characters long, one over the limit: it is cut to 18 and two dots. The
        // name is cut to "Alexandria..", 12 characters with its dots.
        Json deposit{{"created_at", "2025-03-05T09:00:00Z"}, {"amount", 999.99}, {"is_deposit", true},
                     {"notes", "Twenty-one characters"}, {"creator_business_user", {{"name", "Alexandria Smith"}}}};
        // Exactly 20 characters, so the note stays whole. It comes from "reason" here and from
        // "notes" above, and the person's name sits under another key as well.
        Json plain{{"created_at", "2025-03-06T09:00:00Z"}, {"amount", 1000}, {"reason", "Exactly twenty chars"},
                   {"pos_operator_name", "Ann"}};
        // The amount is a text and there is no date; the line must still be read, and it prints
        // its order number.
        Json order{{"amount", "2500"}, {"order_id", 77}, {"creator", {{"name", "Peter Okello"}}}};
        in.payments = {PaymentPrintLine::fromJson(deposit), PaymentPrintLine::fromJson(plain), PaymentPrintLine::fromJson(order)};
        // The payment record reads the same.
        QString unread;
        const auto record = PaymentModel::fromJson(deposit, &unread);
        QVERIFY2(record, qPrintable(unread));
        // A line can be made from raw JSON or from a payment record. Both ways must agree, or the
        // same payment would print differently depending on where it came from.
        const PaymentPrintLine fromRecord = PaymentPrintLine::fromPayment(*record);
        QCOMPARE(fromRecord.creator, in.payments[0].creator);
        QCOMPARE(fromRecord.note, in.payments[0].note);
        QCOMPARE(fromRecord.createdAt, in.payments[0].createdAt);
        QCOMPARE(fromRecord.kind(), QStringLiteral("Deposit"));
        std::optional<bool> printed;
        QObject screen;
        // No printer chosen: nothing is sent.
        UserPaymentsReportPrintService::instance().printReport(&screen, in, [&](bool ok) { printed = ok; });
        // The callback comes even when nothing is printed, with false, so a waiting screen gets
        // its answer.
        QVERIFY(testsupport::waitUntil([&] { return printed.has_value(); }));
        QVERIFY(!*printed);
        QVERIFY(w.toastTexts(ToastKind::Error).contains("Please select a printer"));
        QVERIFY(w.printed.isEmpty());
        PrefsService::setString(UsbPrintService::kSelectedPrinterKey, "XP-80C");
        // Clears the first answer; otherwise the next wait would end at once on the old false.
        printed.reset();
        UserPaymentsReportPrintService::instance().printReport(&screen, in, [&](bool ok) { printed = ok; });
        QVERIFY(testsupport::waitUntil([&] { return printed.has_value(); }));
        QVERIFY(*printed);
        QString why;
        QVERIFY2(testsupport::matchesGolden("payments_report", w.printed.first(), &why), qPrintable(why));
        const QString text = QString::fromLatin1(w.printed.first());
        QVERIFY(text.contains("?aali Stores"));
        QVERIFY(text.contains("Twenty-one charact.. | By: Alexandria.."));
        QVERIFY(text.contains("Exactly twenty chars | By: Ann"));
        QVERIFY(text.contains("   Order #77"));
        // Decimals are cut off, not rounded: 999.99 prints as 999 and not as 1000.
        QVERIFY(text.contains("999 UGX"));
        QVERIFY(!text.contains("999.99"));
        QVERIFY(text.contains("Wallet Bal:"));
        QVERIFY(!text.contains("Deductions:"));
        QVERIFY(text.contains("PAYMENTS (3)"));
        in.walletBalance.reset();
        // Builds the receipt bytes directly, so this check needs no printer.
        QVERIFY(!QString::fromLatin1(UserPaymentsReportPrintService::generateReceiptContent(in, kampala(2025, 3, 31))).contains("Wallet Bal:"));
    }
    // The PDF and the workbook of 10,000 expenses, five runs each (min /
    // median / max) with the process's peak memory, beside a bare drawText
    // loop into a QPdfWriter and libxlsxwriter writing the same cells with
    // no widths.
    //   TAVU_BENCH_REPORTS=1 build/tests/tavu_tests test_expenses_report_core benchTenThousandExpenses
    void benchTenThousandExpenses() {
        if (!qEnvironmentVariableIsSet("TAVU_BENCH_REPORTS")) QSKIP("set TAVU_BENCH_REPORTS=1 to run the benchmark");
        QTemporaryDir dir;
        DocumentFiles::setFolderLookup([&dir] { return dir.path(); }, {});
        DocumentFiles::setOpener([](const QString&) { return true; });
        ExpensesReportExportService::Input in;
        in.currency = QStringLiteral("UGX");
        in.filter = march();
        in.result = sampleResult(10000, 12);
        // VmHWM is the highest resident memory the process has reached, in kB, as Linux reports
        // it. Without such a line the answer is 0.
        auto peakKb = [] {
            QFile status("/proc/self/status");
            status.open(QIODevice::ReadOnly);
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
            return 0LL;
        };
        // On Linux, writing 5 to clear_refs sets the peak back to the present size, so a
        // measurement does not inherit the peak of the one before.
        auto resetPeak = [] {
            QFile refs("/proc/self/clear_refs");
            if (refs.open(QIODevice::WriteOnly)) refs.write("5");
        };
        // The base is read right after the reset and so shows the memory in use before the work.
        // The peak covers all five runs, and ms[2] is the median once the five times are sorted.
        auto timed = [&](const QString& what, const std::function<void()>& work) {
            resetPeak();
            const qint64 base = peakKb();
            QList<qint64> ms;
            for (int r = 0; r < 5; ++r) {
                QElapsedTimer t;
                t.start();
                work();
                ms << t.elapsed();
            }
            std::sort(ms.begin(), ms.end());
            qInfo().noquote() << QStringLiteral("%1: min %2 ms, median %3 ms, max %4 ms; peak %5 MB (%6 MB before)")
                                     .arg(what).arg(ms.first()).arg(ms[2]).arg(ms.last()).arg(peakKb() / 1024).arg(base / 1024);
        };
        // Shared by the PDF and workbook runs: the PDFs are stamped 0 to 4 seconds after 17:45 and
        // the workbooks 5 to 9, so each export gets a name of its own.
        int n = 0;
        timed("PDF of 10,000 expenses", [&] {
            in.now = kampala(2025, 3, 31, 17, 45).addSecs(n++);
            QVERIFY(ExpensesReportExportService::exportToPdf(in));
        });
        timed("bare drawText loop, same texts", [&] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            // At 72 dots per inch one unit is one point.
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QPageSize::A4));
            // Declared after the writer and the buffer, so it is destroyed before them and the
            // painting ends while both still exist.
            QPainter p(&writer);
            p.setFont(DocumentPdfLayout::regular(8));
            qreal y = 0;
            for (int k = 0; k < in.result.expenses.size(); ++k) {
                const Expense& e = in.result.expenses[k];
                // Rows start at 0, 20 and so on up to 720, which makes 37 to a page before a new
                // one begins.
                if (y > 720) {
                    writer.newPage();
                    y = 0;
                }
                p.drawText(QRectF(5, y, 20, 12), QString::number(k + 1));
                p.drawText(QRectF(35, y, 140, 12), ExpensesReportExportService::expenseName(e));
                p.drawText(QRectF(185, y, 90, 12), ExpensesReportExportService::expenseCategories(e));
                p.drawText(QRectF(285, y, 90, 12), ExpensesReportExportService::expenseDate(e));
                p.drawText(QRectF(385, y, 90, 12), ReportFigures::money(e.amount.value_or(0)));
                y += 20;
            }
        });
        timed("workbook of 10,000 expenses", [&] {
            in.now = kampala(2025, 3, 31, 17, 45).addSecs(n++);
            QVERIFY(ExpensesReportExportService::exportToExcel(in));
        });
        timed("bare libxlsxwriter, same cells, no widths", [&] {
            QString why;
            ExpensesReportExportService::Input bare = in;
            // The final false leaves out the column widths, so the gap to the run above includes
            // what working them out costs.
            QVERIFY(ExpensesReportExportService::writeWorkbook(bare, dir.path() + "/bare.xlsx", &why, false));
        });
        // The lookup refers to `dir`, which is destroyed when this function returns.
        DocumentFiles::setFolderLookup({}, {});
        DocumentFiles::setOpener({});
    }
};

TAVU_TEST_MAIN(TestExpensesReportCore)
}  // namespace test_expenses_report_core

#include "test_expenses_report_core.moc"
