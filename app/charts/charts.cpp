/*
 * Passes each chart request to the function table of the chart module, which is loaded on the
 * first request. When there is no table, a label with the reason takes the chart's place, under
 * the same object name and height.
 */
#include "charts/charts.h"

#include "services_and_utils/support/side_module.h"

#include <QDebug>
#include <QLabel>

namespace charts {

namespace {

QString& failure() {
    static QString why;
    return why;
}

const TavuChartsApi* api() {
    // A static local, so loading is tried once; a failure also lasts for the rest of the run.
    static const TavuChartsApi* table = [] {
        auto t = static_cast<const TavuChartsApi*>(
            app::loadSideModule(TAVU_CHARTS_FILE, TAVU_CHARTS_SYMBOL, reinterpret_cast<const void*>(&api), &failure()));
        if (!t) qWarning().noquote() << "Charts are not available:" << failure();
        return t;
    }();
    return table;
}

QWidget* missing(const QString& objectName, int height, QWidget* parent) {
    auto note = new QLabel(QStringLiteral("Charts are not available: ") + failure(), parent);
    note->setObjectName(objectName);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #757575;"));
    if (height > 0) note->setFixedHeight(height);
    return note;
}

}  // namespace

QWidget* pie(const PieChart& plan, QWidget* parent, QObject** series) {
    // Cleared first, so the caller gets null instead of a stale pointer when only the note is
    // shown.
    if (series) *series = nullptr;
    if (const TavuChartsApi* a = api()) return a->pie(plan, parent, series);
    return missing(plan.objectName, plan.fixedHeight, parent);
}

QWidget* columns(const ColumnChart& plan, QWidget* parent) {
    if (const TavuChartsApi* a = api()) return a->columns(plan, parent);
    return missing(plan.objectName, plan.fixedHeight, parent);
}

QWidget* trend(const TrendChart& plan, QWidget* parent) {
    if (const TavuChartsApi* a = api()) return a->trend(plan, parent);
    return missing(plan.objectName, plan.fixedHeight, parent);
}

}  // namespace charts
