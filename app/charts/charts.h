#pragma once
// The charts of the reports and overviews, drawn by the chart module (see
// chart_specs.h). Where the module cannot be loaded a chart is a short note
// in its place, so the page around it stays usable.

#include "charts/chart_specs.h"

namespace charts {

// `series` receives the pie's series object (its slices are its children).
QWidget* pie(const PieSpec& spec, QWidget* parent, QObject** series = nullptr);
QWidget* columns(const ColumnSpec& spec, QWidget* parent);
QWidget* trend(const TrendSpec& spec, QWidget* parent);

}  // namespace charts
