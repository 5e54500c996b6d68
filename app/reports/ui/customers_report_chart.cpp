#include "reports/ui/customers_report_view.h"

#include "charts/charts.h"

namespace app {

QWidget* makeCustomersBalanceDoughnut(int positive, int zero, int negative, QWidget* parent) {
    charts::PieSpec spec;
    spec.objectName = QStringLiteral("balanceDistributionChart");
    spec.hole = 0.5;
    spec.size = 0.75;
    spec.labelsInside = true;
    spec.labelColor = Qt::white;
    spec.legend = charts::Legend::Bottom;
    spec.fixedHeight = 200;
    const struct {
        const char* label;
        int count;
        QRgb color;
    } parts[] = {{"Positive", positive, 0x4CAF50}, {"Zero", zero, 0x9E9E9E}, {"Negative", negative, 0xF44336}};
    for (const auto& p : parts) {
        charts::Slice slice;
        slice.name = QLatin1String(p.label);
        slice.value = p.count;
        slice.color = QColor::fromRgb(p.color);
        slice.label = QString::number(p.count);
        slice.labelVisible = p.count > 0;
        spec.slices << slice;
    }
    return charts::pie(spec, parent);
}

}  // namespace app
