#include "expense_management/ui/expense_overview_charts.h"

#include "expense_management/expense_rules.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

const QColor kBrandGreen(0x00, 0xAD, 0x30);

}  // namespace

QList<QPointF> splinePoints(const QList<QPointF>& p, int steps) {
    if (p.size() < 3 || steps < 2) return p;
    QList<QPointF> out;
    out.reserve((p.size() - 1) * steps + 1);
    for (int i = 0; i + 1 < p.size(); ++i) {
        const QPointF p0 = p[std::max(0, i - 1)], p1 = p[i], p2 = p[i + 1], p3 = p[std::min<int>(p.size() - 1, i + 2)];
        for (int s = 0; s < steps; ++s) {
            const double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
            const QPointF q = 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                                     (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
            out.append(q);
        }
    }
    out.append(p.last());
    return out;
}

QWidget* makeExpenseTrendChart(const QList<ExpenseOverviewStats::TrendPoint>& points, const QString& currency,
                               QWidget* parent) {
    QList<QPointF> raw;
    double top = 0;
    for (int i = 0; i < points.size(); ++i) {
        raw.append(QPointF(i, points[i].total));
        top = std::max(top, points[i].total);
    }
    auto upper = new QLineSeries;
    const QList<QPointF> smooth = splinePoints(raw, 12);
    // The spline may dip below the floor between a high and a zero month.
    for (const QPointF& q : smooth) upper->append(q.x(), std::max(0.0, q.y()));
    auto lower = new QLineSeries;
    lower->append(raw.isEmpty() ? 0 : raw.first().x(), 0);
    lower->append(raw.isEmpty() ? 0 : raw.last().x(), 0);
    auto area = new QAreaSeries(upper, lower);
    area->setName(QStringLiteral("trend"));
    QPen pen(kBrandGreen, 3);
    area->setPen(pen);
    QColor fill = kBrandGreen;
    fill.setAlpha(40);
    area->setBrush(fill);
    auto markers = new QScatterSeries;
    markers->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    markers->setMarkerSize(9);
    markers->setColor(kBrandGreen);
    markers->setBorderColor(Qt::white);
    for (const QPointF& q : raw) markers->append(q);

    auto chart = new QChart;
    chart->addSeries(area);
    chart->addSeries(markers);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setAnimationOptions(QChart::NoAnimation);

    auto x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(-0.3, std::max(0.3, points.size() - 0.7));
    const int step = std::max(1, int(std::ceil(points.size() / 8.0)));
    for (int i = 0; i < points.size(); i += step) x->append(points[i].month + QString(i, QChar(0x200B)), i);
    x->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    area->attachAxis(x);
    markers->attachAxis(x);

    auto y = new QValueAxis;
    y->setRange(0, top > 0 ? top * 1.15 : 1);
    y->setTickCount(5);
    y->applyNiceNumbers();
    y->setLabelsVisible(false);
    y->setGridLineColor(QColor(0xE0E0E0));
    chart->addAxis(y, Qt::AlignLeft);
    area->attachAxis(y);
    markers->attachAxis(y);
    // The value labels abbreviated: a category axis over the value axis.
    auto labels = new QCategoryAxis;
    labels->setObjectName(QStringLiteral("trendValueLabels"));
    labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    labels->setRange(y->min(), y->max());
    const int ticks = y->tickCount();
    for (int i = 0; i < ticks; ++i) {
        const double v = y->min() + (y->max() - y->min()) * i / std::max(1, ticks - 1);
        labels->append(expenses::axisLabel(v) + QString(i, QChar(0x200B)), v);
    }
    labels->setGridLineVisible(false);
    labels->setLineVisible(false);
    chart->addAxis(labels, Qt::AlignLeft);

    auto view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("expenseTrendChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(220);
    view->setProperty("pointCount", int(points.size()));
    QStringList axisTexts;
    for (const QString& l : labels->categoriesLabels()) axisTexts << QString(l).remove(QChar(0x200B));
    view->setProperty("valueLabels", axisTexts);
    QObject::connect(markers, &QScatterSeries::hovered, view, [points, currency](const QPointF& at, bool on) {
        const int i = int(std::lround(at.x()));
        if (!on || i < 0 || i >= points.size()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), points[i].month + QStringLiteral(": ") + currency + QLatin1Char(' ') +
                                               expenses::formatAmount(points[i].total));
    });
    return view;
}

QWidget* makeExpenseCategoryRing(const QList<ExpenseOverviewStats::Category>& categories, QWidget* parent) {
    auto series = new QPieSeries;
    series->setHoleSize(0.45);
    series->setPieSize(0.62);
    QStringList colours;
    for (const auto& c : categories) {
        auto slice = series->append(c.name, std::max(0.0, c.total));
        const QColor colour = expenses::sliceColor(c.color);
        colours << colour.name(QColor::HexArgb);
        slice->setColor(colour);
        slice->setBorderColor(Qt::white);
        if (c.percentage) {
            slice->setLabel(QString::number(*c.percentage, 'f', 1) + QLatin1Char('%'));
            slice->setLabelVisible(true);
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelArmLengthFactor(0.12);
        }
        const QString tip = c.name + (c.percentage ? QStringLiteral(": ") + QString::number(*c.percentage, 'f', 1) +
                                                         QLatin1Char('%')
                                                   : QString());
        QObject::connect(slice, &QPieSlice::hovered, slice, [tip](bool on) {
            if (on) QToolTip::showText(QCursor::pos(), tip);
            else QToolTip::hideText();
        });
    }
    auto chart = new QChart;
    chart->addSeries(series);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The legend names the categories; the slices carry the percentages.
    const auto markers = chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < categories.size(); ++i) markers[i]->setLabel(categories[i].name);
    auto view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("expenseCategoryRing"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(280);
    view->setProperty("sliceCount", int(categories.size()));
    view->setProperty("sliceColors", colours);
    return view;
}

}  // namespace app
