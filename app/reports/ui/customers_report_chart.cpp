/*
 * Describes the split of customers by balance as a doughnut plan of three coloured slices and lets
 * the chart library make the widget.
 */
#include "reports/ui/customers_report_view.h"

#include "charts/charts.h"

namespace app {

QWidget* makeCustomersBalanceDoughnut(int positive, int zero, int negative, QWidget* parent) {
    charts::PieChart plan;
    plan.objectName = QStringLiteral("balanceDistributionChart");
    plan.hole = 0.5;
    plan.size = 0.75;
    plan.labelsInside = true;
    plan.labelColor = Qt::white;
    plan.legend = charts::Legend::Bottom;
    plan.fixedHeight = 200;
    const struct {
        const char* label;
        int count;
        // These values have no alpha byte; fromRgb ignores alpha and gives opaque colours.
        QRgb color;
    } parts[] = {{"Positive", positive, 0x4CAF50}, {"Zero", zero, 0x9E9E9E}, {"Negative", negative, 0xF44336}};
    for (const auto& p : parts) {
        charts::Slice slice;
        slice.name = QLatin1String(p.label);
        slice.value = p.count;
        slice.color = QColor::fromRgb(p.color);
        slice.label = QString::number(p.count);
        // A group of zero stays in the plan, but its 0 is not drawn.
        slice.labelVisible = p.count > 0;
        plan.slices << slice;
    }
    return charts::pie(plan, parent);
}

}  // namespace app
