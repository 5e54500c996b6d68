#include "reports/ui/customers_report_view.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>

namespace app {

QWidget* makeCustomersBalanceDoughnut(int positive, int zero, int negative, QWidget* parent) {
    auto series = new QPieSeries;
    series->setHoleSize(0.5);
    series->setPieSize(0.75);
    const struct {
        const char* label;
        int count;
        QRgb color;
    } parts[] = {{"Positive", positive, 0x4CAF50}, {"Zero", zero, 0x9E9E9E}, {"Negative", negative, 0xF44336}};
    for (const auto& p : parts) {
        auto slice = series->append(QLatin1String(p.label), p.count);
        slice->setColor(QColor::fromRgb(p.color));
        slice->setLabel(QString::number(p.count));
        slice->setLabelVisible(p.count > 0);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setLabelColor(Qt::white);
    }
    auto chart = new QChart;
    chart->addSeries(series);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->setAlignment(Qt::AlignBottom);
    const auto markers = chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < 3; ++i) markers[i]->setLabel(QLatin1String(parts[i].label));
    auto view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("balanceDistributionChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(200);
    return view;
}

}  // namespace app
