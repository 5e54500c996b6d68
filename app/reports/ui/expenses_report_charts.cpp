#include "reports/ui/expenses_report_charts.h"

#include "documents/report_figures.h"
#include "reports/ui/sales_report_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace app {

int expensesLabelStep(int days, int room) { return room <= 0 ? 1 : std::max(1, int(std::ceil(double(days) / room))); }

QWidget* makeExpensesTrendChart(const QList<DailyExpenseData>& days, const QString& currency, QWidget* parent) {
    auto set = new QBarSet(QStringLiteral("Expenses"));
    set->setColor(QColor(0xF44336));
    set->setBorderColor(QColor(0xF44336));
    QStringList full;
    const int step = expensesLabelStep(int(days.size()), 8);
    double top = 0;
    for (int i = 0; i < days.size(); ++i) {
        *set << days[i].amount;
        full << ReportFigures::dayMonth(days[i].date);
        top = std::max(top, days[i].amount);
    }
    auto series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    auto chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    auto x = new QBarCategoryAxis;
    x->append(full);
    x->setGridLineVisible(false);
    x->setLabelsVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // The day labels, thinned to fit, under their columns: a bar axis would
    // squeeze each into its column's width.
    auto daysAxis = new QCategoryAxis;
    daysAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    daysAxis->setRange(-0.5, days.size() - 0.5);
    for (int i = 0; i < days.size(); i += step) daysAxis->append(full[i], i);
    daysAxis->setGridLineVisible(false);
    daysAxis->setLineVisible(false);
    chart->addAxis(daysAxis, Qt::AlignBottom);
    auto y = new QValueAxis;
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->setTickCount(5);
    y->applyNiceNumbers();
    y->setLabelsVisible(false);
    y->setGridLineColor(QColor(0xE0E0E0));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    auto compact = new QCategoryAxis;
    compact->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    compact->setRange(y->min(), y->max());
    const int ticks = y->tickCount();
    for (int i = 0; i < ticks; ++i) {
        const double v = y->min() + (y->max() - y->min()) * i / std::max(1, ticks - 1);
        compact->append(compactNumber(v) + QString(i, QChar(0x200B)), v);
    }
    compact->setGridLineVisible(false);
    compact->setLineVisible(false);
    chart->addAxis(compact, Qt::AlignLeft);
    auto view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("expensesTrendChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(220);
    QObject::connect(series, &QBarSeries::hovered, view, [set, full, currency](bool on, int index, QBarSet*) {
        if (!on || index < 0 || index >= full.size()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), full[index] + QStringLiteral(": ") + ReportFigures::money(set->at(index), currency));
    });
    return view;
}

QWidget* makeExpensesCategoryDoughnut(const QList<CategoryExpenseSummary>& categories, const QString& currency, QWidget* parent) {
    static const QRgb palette[] = {0xF44336, 0x2196F3, 0xFF9800, 0x4CAF50, 0x9C27B0, 0x00BCD4, 0xFFC107, 0x795548, 0x607D8B, 0xE91E63};
    auto series = new QPieSeries;
    series->setHoleSize(0.5);
    series->setPieSize(0.7);
    double sum = 0;
    for (const auto& c : categories) sum += std::max(0.0, c.totalAmount);
    for (int i = 0; i < categories.size(); ++i) {
        const auto& c = categories[i];
        auto slice = series->append(c.categoryName, std::max(0.0, c.totalAmount));
        slice->setColor(QColor::fromRgb(palette[i % 10]));
        slice->setLabelVisible(sum > 0 && c.totalAmount / sum >= 0.03);  // slivers would pile their labels up
        slice->setLabelPosition(QPieSlice::LabelOutside);
        slice->setLabelArmLengthFactor(0.12);
        slice->setLabel(ReportFigures::percent(sum > 0 ? c.totalAmount / sum * 100 : 0, 0));
        const QString tip = c.categoryName + QStringLiteral(": ") + ReportFigures::money(c.totalAmount, currency);
        QObject::connect(slice, &QPieSlice::hovered, slice, [tip](bool on) {
            if (on) QToolTip::showText(QCursor::pos(), tip);
            else QToolTip::hideText();
        });
    }
    auto chart = new QChart;
    chart->addSeries(series);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->setAlignment(Qt::AlignRight);
    // The legend names each slice by its category.
    const auto markers = chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < categories.size(); ++i) markers[i]->setLabel(categories[i].categoryName);
    auto view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("expensesCategoryChart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(220);
    return view;
}

}  // namespace app
