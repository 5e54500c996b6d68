/*
 * Turns a worked-out expenses report into ESC/POS bytes and hands them on for printing.
 * printReport calls generateReceiptContent with the current time and gives the finished bytes to
 * the print road. The content runs in a fixed order: head, summary, insights, categories,
 * expenses, foot. The last three blocks before the foot are left out, heading included, when the
 * report has nothing for them. No figure is summed here; apart from each category's percentage,
 * the numbers come ready from the report result.
 */
#include "reports/expenses_report_print_service.h"

#include "bluetooth/services/esc_pos_builder.h"
#include "documents/report_figures.h"
#include "reports/services/report_print_road.h"
#include "reports/sales_report_service.h"
#include "services_and_utils/support/app_settings.h"

#include <cmath>

namespace app {

namespace report_receipt {

// Title and business name are bold and the other lines plain. The dates shown are the period asked
// for, so they stand even when no expense falls inside it.
void head(EscPosBuilder& b, const QString& title, const QString& businessName, const QDateTime& start, const QDateTime& end,
          const QDateTime& now) {
    const EscPosStyle centred{EscPosAlign::center, false, false};
    const QString rule(32, QLatin1Char('='));
    b.text(rule, centred);
    b.text(title, {EscPosAlign::center, true, true});
    b.text(rule, centred);
    b.feed(1);
    b.text(businessName, {EscPosAlign::center, true, false});
    b.text(ReportFigures::day(start) + QStringLiteral(" - ") + ReportFigures::day(end), centred);
    b.text(QStringLiteral("Generated: ") + ReportFigures::printStamp(now), centred);
}

// Has to be the last thing added: the cut ends the slip, and text put after it would land on the
// next one.
void foot(EscPosBuilder& b) {
    const EscPosStyle centred{EscPosAlign::center, false, false};
    b.text(QString(32, QLatin1Char('-')), centred);
    b.text(QStringLiteral("Devid Avererud Adurave"), centred);
    b.text(AppSettings::current().webHost(), centred);
    b.text(QString(32, QLatin1Char('=')), centred);
    b.feed(2);
    b.cut();
}

}  // namespace report_receipt

// Built on the first call and kept until the program ends; the private constructor leaves this as
// the way to reach it.
ExpensesReportPrintService& ExpensesReportPrintService::instance() {
    static ExpensesReportPrintService service;
    return service;
}

QByteArray ExpensesReportPrintService::generateReceiptContent(const QString& businessName, const QString& currency,
                                                              const ExpensesReportFilter& filter, const ExpensesReportResult& r,
                                                              const QDateTime& now) {
    EscPosBuilder b;
    const EscPosStyle centred{EscPosAlign::center, false, false};
    const EscPosStyle heading{EscPosAlign::center, true, false};
    const EscPosStyle label{EscPosAlign::left, true, false};
    const EscPosStyle plain{EscPosAlign::left, false, false};
    auto money = [&currency](double v) { return ReportFigures::money(v, currency); };
    // The two cell widths add up to 12 columns: the default 5 leaves 7 for the value, and a `left`
    // of 6 splits the row evenly.
    auto pair = [&b](const QString& l, bool lBold, const QString& v, bool vBold, int left = 5) {
        b.row({EscPosCell{l, left, EscPosAlign::left, lBold}, EscPosCell{v, 12 - left, EscPosAlign::right, vBold}});
    };

    report_receipt::head(b, QStringLiteral("EXPENSES REPORT"), businessName, filter.dateRange.start, filter.dateRange.end, now);
    b.feed(1);
    b.text(QStringLiteral("--- SUMMARY ---"), heading);
    b.feed(1);
    pair(QStringLiteral("Total:"), true, money(r.totalAmount), true);
    pair(QStringLiteral("Count:"), false, QString::number(r.expenseCount), false);
    pair(QStringLiteral("Average:"), false, money(r.averageAmount), false);
    b.feed(1);

    // processReportData sets both values as soon as one expense is kept, so an empty period prints
    // no insights. Each is still tested alone because both are optional.
    if (r.topCategory || r.largestExpense) {
        b.text(QStringLiteral("--- INSIGHTS ---"), heading);
        b.feed(1);
        if (r.topCategory) {
            b.text(QStringLiteral("Top Category:"), label);
            b.text(QStringLiteral("  ") + r.topCategory->categoryName, plain);
            b.text(QStringLiteral("  ") + money(r.topCategory->totalAmount) + QStringLiteral(" (") +
                       QString::number(r.topCategory->expenseCount) + QStringLiteral(" expenses)"),
                   plain);
        }
        if (r.largestExpense) {
            b.text(QStringLiteral("Largest Expense:"), label);
            b.text(QStringLiteral("  ") + r.largestExpense->name.value_or(QStringLiteral("Unknown")), plain);
            b.text(QStringLiteral("  ") + money(r.largestExpense->amount.value_or(0)), plain);
        }
        b.feed(1);
    }

    if (!r.categorySummaries.isEmpty()) {
        b.text(QStringLiteral("--- BY CATEGORY ---"), heading);
        b.feed(1);
        // The summaries arrive sorted by total, so stopping at 15 keeps the largest ones.
        for (int i = 0; i < r.categorySummaries.size() && i < 15; ++i) {
            const auto& c = r.categorySummaries[i];
            // Rounded to whole percent: 50 of 200 gives 25, 1 of 8 gives 13. The test on the total
            // avoids dividing by zero. An expense with two categories counts in full under both,
            // so the shares can add up to more than 100.
            const long long share = r.totalAmount > 0 ? std::llround(c.totalAmount / r.totalAmount * 100) : 0;
            pair(c.categoryName, true, ReportFigures::money(c.totalAmount) + QStringLiteral(" (") + QString::number(share) + QStringLiteral("%)"),
                 false, 6);
        }
        b.feed(1);
    }

    if (!r.expenses.isEmpty()) {
        b.text(QStringLiteral("--- EXPENSES ---"), heading);
        b.feed(1);
        for (int i = 0; i < r.expenses.size() && i < 20; ++i) {
            const Expense& e = r.expenses[i];
            b.text(QString::number(i + 1) + QStringLiteral(". ") + e.name.value_or(QStringLiteral("Unknown")), label);
            const QString cats = e.categoryNames().join(QStringLiteral(", "));
            pair(QStringLiteral("   ") + (cats.isEmpty() ? QStringLiteral("-") : cats), false, ReportFigures::money(e.amount.value_or(0)),
                 false, 6);
        }
        // Exactly 20 expenses print no such line; 23 print "... and 3 more expenses".
        if (r.expenses.size() > 20) {
            b.feed(1);
            b.text(QStringLiteral("... and ") + QString::number(r.expenses.size() - 20) + QStringLiteral(" more expenses"), centred);
            b.text(QStringLiteral("See PDF for full report"), centred);
        }
        b.feed(1);
    }
    report_receipt::foot(b);
    return b.bytes();
}

void ExpensesReportPrintService::printReport(QObject* screen, const QString& businessName, const QString& currency,
                                             const ExpensesReportFilter& filter, const ExpensesReportResult& report,
                                             std::function<void(bool printed)> done) {
    // The receipt is complete before the print road gets it, so the report and filter references
    // are not needed after this call returns.
    const QByteArray bytes = generateReceiptContent(businessName, currency, filter, report, SalesReportService::now());
    ReportPrintRoad::print(screen, bytes, std::move(done));
}

}  // namespace app
