#include "reports/ui/expenses_report_charts.h"

#include "charts/charts.h"
#include "documents/report_figures.h"
#include "reports/ui/sales_report_chart.h"

#include <algorithm>
#include <cmath>

namespace app {

int expensesLabelStep(int days, int room) { return room <= 0 ? 1 : std::max(1, int(std::ceil(double(days) / room))); }

QWidget* makeExpensesTrendChart(const QList<DailyExpenseData>& days, const QString& currency, QWidget* parent) {
    charts::ColumnSpec spec;
    spec.objectName = QStringLiteral("expensesTrendChart");
    spec.setName = QStringLiteral("Expenses");
    spec.color = QColor(0xF44336);
    for (const auto& d : days) {
        const QString day = ReportFigures::dayMonth(d.date);
        spec.values << d.amount;
        spec.categories << day;
        spec.tips << day + QStringLiteral(": ") + ReportFigures::money(d.amount, currency);
    }
    spec.labelStep = expensesLabelStep(int(days.size()), 8);
    spec.valueLabel = &compactNumber;
    spec.fixedHeight = 220;
    return charts::columns(spec, parent);
}

QWidget* makeExpensesCategoryDoughnut(const QList<CategoryExpenseSummary>& categories, const QString& currency, QWidget* parent) {
    static const QRgb palette[] = {0xF44336, 0x2196F3, 0xFF9800, 0x4CAF50, 0x9C27B0, 0x00BCD4, 0xFFC107, 0x795548, 0x607D8B, 0xE91E63};
    charts::PieSpec spec;
    spec.objectName = QStringLiteral("expensesCategoryChart");
    spec.hole = 0.5;
    spec.size = 0.7;
    spec.armLength = 0.12;
    spec.legend = charts::Legend::Right;
    spec.fixedHeight = 220;
    double sum = 0;
    for (const auto& c : categories) sum += std::max(0.0, c.totalAmount);
    for (int i = 0; i < categories.size(); ++i) {
        const auto& c = categories[i];
        charts::Slice slice;
        slice.name = c.categoryName;
        slice.value = c.totalAmount;
        slice.color = QColor::fromRgb(palette[i % 10]);
        slice.labelVisible = sum > 0 && c.totalAmount / sum >= 0.03;  // slivers would pile their labels up
        slice.label = ReportFigures::percent(sum > 0 ? c.totalAmount / sum * 100 : 0, 0);
        slice.tip = c.categoryName + QStringLiteral(": ") + ReportFigures::money(c.totalAmount, currency);
        spec.slices << slice;
    }
    return charts::pie(spec, parent);
}

}  // namespace app
