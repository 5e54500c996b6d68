/*
 * Turns the daily and per-category expense figures into chart plans and hands them to
 * charts::columns and charts::pie, which make the widgets. Dates, amounts and percentages are
 * formatted through ReportFigures.
 */
#include "reports/ui/expenses_report_charts.h"

#include "charts/charts.h"
#include "documents/report_figures.h"
#include "reports/ui/sales_report_chart.h"

#include <algorithm>
#include <cmath>

namespace app {

// Rounding up keeps the labels within the room: 30 days in a room of 8 give 3.75, so every 4th day
// is labelled. No days still give 1, and a room of zero or less skips the division.
int expensesLabelStep(int days, int room) { return room <= 0 ? 1 : std::max(1, int(std::ceil(double(days) / room))); }

QWidget* makeExpensesTrendChart(const QList<DailyExpenseData>& days, const QString& currency, QWidget* parent) {
    charts::ColumnChart plan;
    plan.objectName = QStringLiteral("expensesTrendChart");
    plan.setName = QStringLiteral("Expenses");
    plan.color = QColor(0xF44336);
    for (const auto& d : days) {
        const QString day = ReportFigures::dayMonth(d.date);
        plan.values << d.amount;
        plan.categories << day;
        plan.tips << day + QStringLiteral(": ") + ReportFigures::money(d.amount, currency);
    }
    plan.labelStep = expensesLabelStep(int(days.size()), 8);
    plan.valueLabel = &compactNumber;
    plan.fixedHeight = 220;
    return charts::columns(plan, parent);
}

QWidget* makeExpensesCategoryDoughnut(const QList<CategoryExpenseSummary>& categories, const QString& currency, QWidget* parent) {
    static const QRgb palette[] = {0xF44336, 0x2196F3, 0xFF9800, 0x4CAF50, 0x9C27B0, 0x00BCD4, 0xFFC107, 0x795548, 0x607D8B, 0xE91E63};
    charts::PieChart plan;
    plan.objectName = QStringLiteral("expensesCategoryChart");
    plan.hole = 0.5;
    plan.size = 0.7;
    plan.armLength = 0.12;
    plan.legend = charts::Legend::Right;
    plan.fixedHeight = 220;
    double sum = 0;
    // Negative totals add nothing here, so shares are measured against the positive ones. A sum of
    // 0 hides every label and avoids dividing by zero.
    for (const auto& c : categories) sum += std::max(0.0, c.totalAmount);
    for (int i = 0; i < categories.size(); ++i) {
        const auto& c = categories[i];
        charts::Slice slice;
        slice.name = c.categoryName;
        slice.value = c.totalAmount;
        // The colours start over after ten categories: the eleventh, i = 10, is red like the
        // first.
        slice.color = QColor::fromRgb(palette[i % 10]);
        // Of a sum of 1000, a total of 40 is labelled and one of 20 is not.
        slice.labelVisible = sum > 0 && c.totalAmount / sum >= 0.03;  // slivers would pile their labels up
        slice.label = ReportFigures::percent(sum > 0 ? c.totalAmount / sum * 100 : 0, 0);
        slice.tip = c.categoryName + QStringLiteral(": ") + ReportFigures::money(c.totalAmount, currency);
        plan.slices << slice;
    }
    return charts::pie(plan, parent);
}

}  // namespace app
