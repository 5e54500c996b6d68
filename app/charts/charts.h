#pragma once
// The charts of the reports and overviews, drawn by the chart module (see
// chart_plans.h). Where the module cannot be loaded a chart is a short note
// in its place, so the page around it stays usable.

#include "charts/chart_plans.h"

namespace charts {

// `series` receives the pie's series object (its slices are its children).
QWidget* pie(const PieChart& plan, QWidget* parent, QObject** series = nullptr);
QWidget* columns(const ColumnChart& plan, QWidget* parent);
QWidget* trend(const TrendChart& plan, QWidget* parent);

}  // namespace charts
