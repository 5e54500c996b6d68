/*
 * Turns the report's daily totals into a plan for the shared column chart and shortens large
 * amounts for its value labels. The plan's values, categories and tips are parallel lists, filled
 * together once per day.
 */
#include "reports/ui/sales_report_chart.h"

#include "services_and_utils/money_text.h"

#include "charts/charts.h"
#include "documents/report_figures.h"

#include <cmath>

namespace app {

QString compactNumber(double value) {
    // The magnitude picks the unit while the sign stays with the value: -1500 gives "-1.5K". Below
    // 1000 the fraction is cut, not rounded, so 999.9 gives "999".
    const double a = std::fabs(value);
    auto scaled = [&](double unit, const char* suffix) {
        QString t = QString::number(value / unit, 'f', 1);
        if (t.endsWith(QLatin1String(".0"))) t.chop(2);
        return t + QLatin1String(suffix);
    };
    if (a >= 1e9) return scaled(1e9, "B");
    if (a >= 1e6) return scaled(1e6, "M");
    if (a >= 1e3) return scaled(1e3, "K");
    return QString::number(qint64(std::trunc(value)));
}

QWidget* makeSalesReportChart(const QList<SalesReportAnswer::DailySale>& days, const QString& currency, QWidget* parent) {
    charts::ColumnChart plan;
    plan.objectName = QStringLiteral("dailySalesChart");
    plan.setName = MoneyText::titled(QStringLiteral("Order Total"), currency);
    plan.color = QColor(0x00AD30);
    for (const auto& d : days) {
        const QString day = ReportFigures::dayMonth(d.date);
        plan.values << d.total;
        plan.categories << day;
        plan.tips << day + QStringLiteral(": ") + ReportFigures::money(d.total, currency);
    }
    plan.valueLabel = &compactNumber;
    plan.animationMs = 1500;
    plan.fixedHeight = 220;
    return charts::columns(plan, parent);
}

}  // namespace app
