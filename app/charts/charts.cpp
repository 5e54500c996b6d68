#include "charts/charts.h"

#include "services_and_utils/side_module.h"

#include <QDebug>
#include <QLabel>

namespace charts {

namespace {

QString& failure() {
    static QString why;
    return why;
}

const TavuChartsApi* api() {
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

QWidget* pie(const PieSpec& spec, QWidget* parent, QObject** series) {
    if (series) *series = nullptr;
    if (const TavuChartsApi* a = api()) return a->pie(spec, parent, series);
    return missing(spec.objectName, spec.fixedHeight, parent);
}

QWidget* columns(const ColumnSpec& spec, QWidget* parent) {
    if (const TavuChartsApi* a = api()) return a->columns(spec, parent);
    return missing(spec.objectName, spec.fixedHeight, parent);
}

QWidget* trend(const TrendSpec& spec, QWidget* parent) {
    if (const TavuChartsApi* a = api()) return a->trend(spec, parent);
    return missing(spec.objectName, spec.fixedHeight, parent);
}

}  // namespace charts
