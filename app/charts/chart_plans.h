#pragma once
// What a chart shows, in plain values: the screens fill these in and the
// chart module (data/libtavu_charts.so, the one part of the program that
// uses Qt Charts) draws them. Texts come already formatted, so the module
// needs nothing of the application but these records.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QObject;
class QWidget;

namespace charts {

struct Slice {
    QString name;  // the legend's text
    double value = 0;
    QColor color;
    QColor border;  // invalid: the chart's own
    QString label;  // shown beside the slice when labelVisible
    bool labelVisible = false;
    QString tip;     // shown while the pointer is on the slice; empty: none
    QVariant count;  // kept on the slice as its "count" property when valid
};

enum class Legend { Hidden, Bottom, Right };

struct PieChart {
    QString objectName;        // the chart view's
    QString seriesObjectName;  // the series'
    QList<Slice> slices;
    double hole = 0;  // 0: a full pie
    double size = 0.7;
    bool labelsInside = false;  // horizontal, inside the slice; else outside on an arm
    double armLength = 0.15;
    QColor labelColor;      // invalid: the chart's own
    int labelPointSize = 0;  // 0: the chart's own
    Legend legend = Legend::Hidden;
    int animationMs = 0;      // 0: no animation
    bool keepMargins = false;  // the chart's own margins instead of none
    bool bare = false;         // no frame, no corner rounding, transparent
    int fixedHeight = 0;       // 0: as the layout gives
};

// One column per category, its value axis labelled at its ticks.
struct ColumnChart {
    QString objectName;
    QString setName;
    QColor color;
    QList<double> values;
    QStringList categories;
    QStringList tips;   // per column, shown while the pointer is on it
    int labelStep = 0;  // 0: every category under its column; n: every n-th, unsqueezed
    std::function<QString(double)> valueLabel;
    int animationMs = 0;
    int fixedHeight = 0;
};

// A smooth filled line with a round marker on each point.
struct TrendChart {
    QString objectName;
    QColor color;
    QList<QPointF> points;  // x = 0, 1, 2, ...
    QList<QPointF> line;    // the smoothed line through them, never below 0
    QStringList categories;  // per point; every n-th shown so about eight fit
    QStringList tips;        // per point
    std::function<QString(double)> valueLabel;
    double headroom = 1.15;  // the value axis reaches this times the top point
    int fixedHeight = 0;
};

}  // namespace charts

extern "C" {

struct TavuChartsApi {
    // Each returns the chart's view as a child of `parent`. The view carries
    // the texts of its value axis as its "valueLabels" property.
    QWidget* (*pie)(const charts::PieChart& plan, QWidget* parent, QObject** series);
    QWidget* (*columns)(const charts::ColumnChart& plan, QWidget* parent);
    QWidget* (*trend)(const charts::TrendChart& plan, QWidget* parent);
};

const TavuChartsApi* tavu_charts_api();
}

#define TAVU_CHARTS_SYMBOL "tavu_charts_api"
#define TAVU_CHARTS_FILE "libtavu_charts.so"
