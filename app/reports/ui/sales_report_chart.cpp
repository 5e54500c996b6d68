#include "reports/ui/sales_report_chart.h"

#include "documents/report_figures.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QToolTip>
#include <QValueAxis>

#include <cmath>

namespace app {

QString compactNumber(double value) {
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
    auto set = new QBarSet(QStringLiteral("Order Total (") + currency + QLatin1Char(')'));
    set->setColor(QColor(0x00AD30));
    set->setBorderColor(QColor(0x00AD30));
    QStringList labels;
    double top = 0;
    for (const auto& d : days) {
        *set << d.total;
        labels << ReportFigures::dayMonth(d.date);
        top = std::max(top, d.total);
    }
    auto series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    auto chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(1500);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    auto x = new QBarCategoryAxis;
    x->append(labels);
    x->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto y = new QValueAxis;
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->setTickCount(5);
    y->applyNiceNumbers();
    y->setLabelsVisible(false);
    y->setGridLineColor(QColor(0xE0E0E0));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // Compact labels (1.2K) at the value axis's own ticks.
    auto compact = new QCategoryAxis;
    compact->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    compact->setRange(y->min(), y->max());
    const int ticks = y->tickCount();
    for (int i = 0; i < ticks; ++i) {
        const double v = y->min() + (y->max() - y->min()) * i / std::max(1, ticks - 1);
        compact->append(compactNumber(v) + QString(i, QChar(0x200B)), v);  // labels must differ
    }
    compact->setGridLineVisible(false);
    compact->setLineVisible(false);
    chart->addAxis(compact, Qt::AlignLeft);
    auto view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("dailySalesChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(220);
    view->setMaximumHeight(220);
    QObject::connect(series, &QBarSeries::hovered, view, [set, labels, currency](bool on, int index, QBarSet*) {
        if (!on || index < 0 || index >= labels.size()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), labels[index] + QStringLiteral(": ") + ReportFigures::money(set->at(index), currency));
    });
    return view;
}

}  // namespace app
