// data/libtavu_charts.so: the charts, drawn with Qt Charts. Loaded on the
// first chart, so Qt Charts and its OpenGL libraries stay out of the start.

#include "charts/chart_plans.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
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

namespace {

using namespace charts;

// Leaving an item and entering one without a tip both hide the tooltip, so the text of the
// previous item cannot linger.
void showTip(bool on, const QString& tip) {
    if (on && !tip.isEmpty()) QToolTip::showText(QCursor::pos(), tip);
    else QToolTip::hideText();
}

// The chart has no parent here; it gets its owner when viewOf hands it to a QChartView.
QChart* bareChart(bool keepMargins = false) {
    auto chart = new QChart;
    chart->setBackgroundVisible(false);
    if (!keepMargins) chart->setMargins(QMargins(0, 0, 0, 0));
    return chart;
}

// The view takes ownership of the chart, and through it of the series and axes added to it. A
// height of 0 leaves the size to the layout.
QChartView* viewOf(QChart* chart, const QString& objectName, int fixedHeight, QWidget* parent) {
    auto view = new QChartView(chart, parent);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    if (fixedHeight > 0) view->setFixedHeight(fixedHeight);
    return view;
}

// A value axis from 0 to `top` at nice ticks, its labels hidden, and over it
// a category axis that writes the given texts at the same ticks.
QValueAxis* valueAxes(QChart* chart, double top, const std::function<QString(double)>& label, QStringList* texts) {
    auto y = new QValueAxis;
    // With no data, or only zeros, the range becomes 0 to 1, since an axis needs a span above
    // zero.
    y->setRange(0, top > 0 ? top : 1);
    y->setTickCount(5);
    // May change both the range and the tick count, so everything below reads them back from the
    // axis instead of reusing `top` and 5.
    y->applyNiceNumbers();
    y->setLabelsVisible(false);
    y->setGridLineColor(QColor(0xE0E0E0));
    chart->addAxis(y, Qt::AlignLeft);
    auto labels = new QCategoryAxis;
    labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The same range as the value axis, which is what puts each text level with its grid line.
    labels->setRange(y->min(), y->max());
    const int ticks = y->tickCount();
    for (int i = 0; i < ticks; ++i) {
        // Spreads the ticks evenly: from 0 to 100 with 5 ticks, i = 2 gives 50. The max keeps the
        // divisor from being zero.
        const double v = y->min() + (y->max() - y->min()) * i / std::max(1, ticks - 1);
        const QString text = label ? label(v) : QString::number(v);
        *texts << text;
        // Tick i gets i zero-width spaces, so two values formatted to the same text still differ
        // while looking alike. The list in `texts` keeps the plain text.
        labels->append(text + QString(i, QChar(0x200B)), v);  // a category axis needs distinct labels
    }
    labels->setGridLineVisible(false);
    labels->setLineVisible(false);
    chart->addAxis(labels, Qt::AlignLeft);
    // Only the value axis is returned, for the caller to attach its series to; the label axis
    // merely writes text beside it.
    return y;
}

QWidget* pie(const PieChart& plan, QWidget* parent, QObject** seriesOut) {
    auto series = new QPieSeries;
    series->setObjectName(plan.seriesObjectName);
    series->setHoleSize(plan.hole);
    series->setPieSize(plan.size);
    for (const Slice& s : plan.slices) {
        // A negative value becomes an empty slice, because a pie can only show shares of a
        // positive sum.
        QPieSlice* slice = series->append(s.name, std::max(0.0, s.value));
        slice->setColor(s.color);
        if (s.border.isValid()) slice->setBorderColor(s.border);
        if (s.count.isValid()) slice->setProperty("count", s.count);
        slice->setLabel(s.label);
        slice->setLabelVisible(s.labelVisible);
        if (plan.labelsInside) {
            slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        } else {
            slice->setLabelPosition(QPieSlice::LabelOutside);
            slice->setLabelArmLengthFactor(plan.armLength);
        }
        if (plan.labelColor.isValid()) slice->setLabelColor(plan.labelColor);
        if (plan.labelPointSize > 0) {
            // Works on a copy of the slice's font, so the family and weight stay and only the size
            // changes.
            QFont f = slice->labelFont();
            f.setPointSize(plan.labelPointSize);
            slice->setLabelFont(f);
        }
        if (!s.tip.isEmpty())
            QObject::connect(slice, &QPieSlice::hovered, slice, [tip = s.tip](bool on) { showTip(on, tip); });
    }
    QChart* chart = bareChart(plan.keepMargins);
    // The series must be in the chart before the legend is read below, as its markers are created
    // from the chart's series.
    chart->addSeries(series);
    if (plan.animationMs > 0) {
        chart->setAnimationOptions(QChart::SeriesAnimations);
        chart->setAnimationDuration(plan.animationMs);
    }
    if (plan.legend == Legend::Hidden) {
        chart->legend()->hide();
    } else {
        chart->legend()->setAlignment(plan.legend == Legend::Right ? Qt::AlignRight : Qt::AlignBottom);
        chart->legend()->setVisible(true);
        // The legend names the slices, whatever their labels say.
        const auto markers = chart->legend()->markers(series);
        // Markers and slices are matched by position, which holds because the slices were appended
        // in plan order.
        for (int i = 0; i < markers.size() && i < plan.slices.size(); ++i) markers[i]->setLabel(plan.slices[i].name);
    }
    QChartView* view = viewOf(chart, plan.objectName, plan.fixedHeight, parent);
    if (plan.bare) {
        chart->setBackgroundRoundness(0);
        view->setStyleSheet(QStringLiteral("background: transparent;"));
        view->setFrameShape(QFrame::NoFrame);
    }
    // The chart still owns the series, so the caller's pointer is valid only as long as the view
    // lives.
    if (seriesOut) *seriesOut = series;
    return view;
}

QWidget* columns(const ColumnChart& plan, QWidget* parent) {
    auto set = new QBarSet(plan.setName);
    set->setColor(plan.color);
    set->setBorderColor(plan.color);
    // Starting from 0 means that negative values never lower the top of the axis.
    double top = 0;
    for (double v : plan.values) {
        *set << v;
        top = std::max(top, v);
    }
    auto series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    QChart* chart = bareChart();
    chart->addSeries(series);
    chart->legend()->hide();
    if (plan.animationMs > 0) {
        chart->setAnimationOptions(QChart::SeriesAnimations);
        chart->setAnimationDuration(plan.animationMs);
    }
    auto x = new QBarCategoryAxis;
    x->append(plan.categories);
    x->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    // A series can only be attached to an axis once both have been added to the chart.
    series->attachAxis(x);
    if (plan.labelStep > 0) {
        // The labels, thinned, under their columns: a bar axis would squeeze
        // each into its column's width.
        x->setLabelsVisible(false);
        auto thinned = new QCategoryAxis;
        thinned->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Columns are centred on 0, 1, 2 and so on, each one unit wide, so 7 categories span -0.5
        // to 6.5 and the labels line up with them.
        thinned->setRange(-0.5, plan.categories.size() - 0.5);
        // With 10 categories and a step of 3, columns 0, 3, 6 and 9 are labelled.
        for (int i = 0; i < plan.categories.size(); i += plan.labelStep) thinned->append(plan.categories[i], i);
        thinned->setGridLineVisible(false);
        thinned->setLineVisible(false);
        chart->addAxis(thinned, Qt::AlignBottom);
    }
    QStringList texts;
    // Leaves a tenth of free space above the tallest column: 200 asks for 220, before rounding to
    // nice ticks. This call also fills `texts`, so it has to come before the property is set.
    series->attachAxis(valueAxes(chart, top * 1.1, plan.valueLabel, &texts));
    QChartView* view = viewOf(chart, plan.objectName, plan.fixedHeight, parent);
    view->setProperty("valueLabels", texts);
    // The tips are copied into the handler, since `plan` is only a reference and the view outlives
    // this call. A column without a tip of its own shows none.
    QObject::connect(series, &QBarSeries::hovered, view, [tips = plan.tips](bool on, int index, QBarSet*) {
        showTip(on && index >= 0 && index < tips.size(), index >= 0 && index < tips.size() ? tips[index] : QString());
    });
    return view;
}

QWidget* trend(const TrendChart& plan, QWidget* parent) {
    double top = 0;
    for (const QPointF& p : plan.points) top = std::max(top, p.y());
    auto upper = new QLineSeries;
    for (const QPointF& q : plan.line) upper->append(q);
    auto lower = new QLineSeries;
    // The lower edge is a flat line at 0 from the first point's x to the last's; without points
    // both ends fall on 0.
    lower->append(plan.points.isEmpty() ? 0 : plan.points.first().x(), 0);
    lower->append(plan.points.isEmpty() ? 0 : plan.points.last().x(), 0);
    auto area = new QAreaSeries(upper, lower);
    area->setName(QStringLiteral("trend"));
    area->setPen(QPen(plan.color, 3));
    QColor fill = plan.color;
    fill.setAlpha(40);
    area->setBrush(fill);
    // The area has no hover handling; these markers are what the tooltips react to.
    auto markers = new QScatterSeries;
    markers->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    markers->setMarkerSize(9);
    markers->setColor(plan.color);
    markers->setBorderColor(Qt::white);
    for (const QPointF& q : plan.points) markers->append(q);

    QChart* chart = bareChart();
    chart->addSeries(area);
    chart->addSeries(markers);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);

    const int n = int(plan.points.size());
    auto x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Leaves 0.3 of a step free at either end so that the end markers are not clipped: 7 points
    // give -0.3 to 6.3. The max keeps the range open when there are no points.
    x->setRange(-0.3, std::max(0.3, n - 0.7));
    // For 30 points 30 / 8 rounds up to 4, labelling 0, 4, up to 28, eight in all; up to 8 points
    // are all labelled.
    const int step = std::max(1, int(std::ceil(n / 8.0)));
    for (int i = 0; i < n && i < plan.categories.size(); i += step) x->append(plan.categories[i] + QString(i, QChar(0x200B)), i);
    x->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    area->attachAxis(x);
    markers->attachAxis(x);
    QStringList texts;
    // The top comes from the real points, not the smoothed line, so 200 with a headroom of 1.15
    // asks for 230.
    QValueAxis* y = valueAxes(chart, top * plan.headroom, plan.valueLabel, &texts);
    area->attachAxis(y);
    markers->attachAxis(y);

    QChartView* view = viewOf(chart, plan.objectName, plan.fixedHeight, parent);
    view->setProperty("valueLabels", texts);
    QObject::connect(markers, &QScatterSeries::hovered, view, [tips = plan.tips](const QPointF& at, bool on) {
        // Points sit at x = 0, 1, 2, so rounding the hovered x gives back the index of its tip.
        const int i = int(std::lround(at.x()));
        const bool in = i >= 0 && i < tips.size();
        showTip(on && in, in ? tips[i] : QString());
    });
    return view;
}

// The entries follow the member order of TavuChartsApi. The table is static, so its address stays
// valid while the module is loaded.
const TavuChartsApi kApi{&pie, &columns, &trend};

}  // namespace

// C linkage keeps the name unmangled, so it matches the string TAVU_CHARTS_SYMBOL that the loader
// looks up; renaming one means renaming both.
extern "C" __attribute__((visibility("default"))) const TavuChartsApi* tavu_charts_api() { return &kApi; }
