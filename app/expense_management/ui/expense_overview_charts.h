#pragma once
// The overview's two charts: the monthly trend as a smooth green area with
// round markers and K/M value labels, and the category ring with outside
// labels.

#include "expense_management/expense_overview.h"

#include <QList>
#include <QPointF>

class QWidget;

namespace app {

QWidget* makeExpenseTrendChart(const QList<ExpenseOverviewStats::TrendPoint>& points, const QString& currency,
                               QWidget* parent);
QWidget* makeExpenseCategoryRing(const QList<ExpenseOverviewStats::Category>& categories, QWidget* parent);

// Which slices of a ring (`values`, in order) keep their label outside it,
// of those that have one (`labelled`): the larger first, each only when the
// middle of its slice lies at least `minGap` of a full turn from every label
// kept, so no two labels stand on one another. A slice's name and figure
// stay in the legend and its tip.
QList<bool> spacedRingLabels(const QList<double>& values, const QList<bool>& labelled, double minGap);

// The line through the points, densified along a Catmull-Rom spline
// (`steps` pieces between two points); it passes through every point.
QList<QPointF> splinePoints(const QList<QPointF>& points, int steps);

}  // namespace app
