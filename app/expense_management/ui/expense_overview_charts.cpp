/*
 * Turns the overview's figures into chart plans and hands them to the charts helpers, which return
 * the finished widgets. The trend keeps the real monthly points for its tips and adds a denser
 * smooth line from splinePoints. The ring asks spacedRingLabels which percentages have room before
 * it builds its slices. Both record what they drew as widget properties.
 */
#include "expense_management/ui/expense_overview_charts.h"
#include "services_and_utils/money_text.h"

#include "charts/charts.h"
#include "expense_management/expense_rules.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

const QColor kBrandGreen(0x00, 0xAD, 0x30);

}  // namespace

QList<QPointF> splinePoints(const QList<QPointF>& p, int steps) {
    // Two points give a straight line anyway, and fewer than two steps would add nothing between
    // them.
    if (p.size() < 3 || steps < 2) return p;
    QList<QPointF> out;
    out.reserve((p.size() - 1) * steps + 1);
    for (int i = 0; i + 1 < p.size(); ++i) {
        // The first and last points stand in for the missing neighbours at the ends, so every
        // stretch has four points.
        const QPointF p0 = p[std::max(0, i - 1)], p1 = p[i], p2 = p[i + 1], p3 = p[std::min<int>(p.size() - 1, i + 2)];
        for (int s = 0; s < steps; ++s) {
            const double t = double(s) / steps, t2 = t * t, t3 = t2 * t;
            // At t = 0 this yields p1 exactly, so the curve meets each given point. It can
            // overshoot: totals 100, 0, 0 give -6.25 halfway between the two zeros, which the
            // trend chart raises to 0.
            const QPointF q = 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                                     (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
            out.append(q);
        }
    }
    // t never reaches 1 in the loop, so the final point is added here; 6 points at 12 steps make 5
    // * 12 + 1 = 61.
    out.append(p.last());
    return out;
}

QWidget* makeExpenseTrendChart(const QList<ExpenseOverviewStats::TrendPoint>& points, const QString& currency,
                               QWidget* parent) {
    charts::TrendChart plan;
    plan.objectName = QStringLiteral("expenseTrendChart");
    plan.color = kBrandGreen;
    for (int i = 0; i < points.size(); ++i) {
        // The x value is the position in the list, so points, categories and tips must stay in
        // step.
        plan.points << QPointF(i, points[i].total);
        plan.categories << points[i].month;
        plan.tips << points[i].month + QStringLiteral(": ") + MoneyText::of(points[i].total, currency);
    }
    // The spline may dip below the floor between a high and a zero month.
    for (const QPointF& q : splinePoints(plan.points, 12)) plan.line << QPointF(q.x(), std::max(0.0, q.y()));
    plan.valueLabel = &expenses::axisLabel;
    plan.headroom = 1.15;
    plan.fixedHeight = 220;
    QWidget* view = charts::trend(plan, parent);
    view->setProperty("pointCount", int(points.size()));
    return view;
}

QList<bool> spacedRingLabels(const QList<double>& values, const QList<bool>& labelled, double minGap) {
    QList<bool> keep(values.size(), false);
    double sum = 0;
    // Negative values count as zero, here and in the shares; with nothing positive no label is
    // kept and the division below is never reached.
    for (double v : values) sum += std::max(0.0, v);
    if (sum <= 0) return keep;
    QList<double> middle;
    double start = 0;
    for (double v : values) {
        const double share = std::max(0.0, v) / sum;
        // Measured in turns from the ring's start and in the original order, since sorting only
        // ranks the slices. Values 90, 5, 5 have their middles at 0.45, 0.925 and 0.975.
        middle << start + share / 2;
        start += share;
    }
    QList<int> order;
    for (int i = 0; i < values.size(); ++i) order << i;
    // The stable sort lets the earlier of two equal slices win: with 90, 5, 5 and a gap of 1/15,
    // the last is dropped, being 0.05 from the one before.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] > values[b]; });
    QList<int> kept;
    for (int i : order) {
        // labelled.value(i) gives false past the end, so a shorter list simply means no label.
        if (values[i] <= 0 || !labelled.value(i)) continue;
        bool clear = true;
        for (int k : kept) {
            // Values 4, 92, 4 put the small middles at 0.02 and 0.98: 0.96 apart one way but 0.04
            // across the start, so only the first keeps its label.
            const double apart = std::fabs(middle[i] - middle[k]);
            if (std::min(apart, 1 - apart) < minGap) clear = false;  // around the ring both ways
        }
        if (!clear) continue;
        keep[i] = true;
        kept << i;
    }
    return keep;
}

QWidget* makeExpenseCategoryRing(const QList<ExpenseOverviewStats::Category>& categories, QWidget* parent) {
    charts::PieChart plan;
    plan.objectName = QStringLiteral("expenseCategoryRing");
    plan.hole = 0.45;
    plan.size = 0.62;
    plan.armLength = 0.12;
    plan.legend = charts::Legend::Bottom;  // the categories; the slices carry the percentages
    plan.fixedHeight = 280;
    QStringList colours, labelled;
    QList<double> values;
    QList<bool> withLabel;
    for (const auto& c : categories) {
        values << c.total;
        withLabel << c.percentage.has_value();
    }
    // A label about 40 points wide on arms of a ring about 200 across: the
    // middles of two labelled slices stay a fifteenth of a turn apart.
    const QList<bool> labelFits = spacedRingLabels(values, withLabel, 1.0 / 15);
    for (int i = 0; i < categories.size(); ++i) {
        const auto& c = categories[i];
        charts::Slice slice;
        slice.name = c.name;
        slice.value = c.total;
        slice.color = expenses::sliceColor(c.color);
        slice.border = Qt::white;
        colours << slice.color.name(QColor::HexArgb);
        if (c.percentage) {
            // The text is set even when the label is hidden, because the tip below uses it.
            slice.label = QString::number(*c.percentage, 'f', 1) + QLatin1Char('%');
            slice.labelVisible = labelFits[i];
            if (slice.labelVisible) labelled << slice.label;
        }
        slice.tip = c.name + (c.percentage ? QStringLiteral(": ") + slice.label : QString());
        plan.slices << slice;
    }
    QWidget* view = charts::pie(plan, parent);
    view->setProperty("sliceCount", int(categories.size()));
    view->setProperty("sliceColors", colours);
    view->setProperty("labelledSlices", labelled);
    return view;
}

}  // namespace app
