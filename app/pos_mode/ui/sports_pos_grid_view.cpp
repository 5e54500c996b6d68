/*
 * Sets up the till grid for a sports business and formats a date in fixed English.
 */
#include "sports_pos_grid_view.h"

#include <QDate>

namespace app {

SportsPosGridView::SportsPosGridView(int64_t businessId, PosOperator op, QWidget* parent)
    : PosMainGridView(businessId, std::move(op), true, parent) {
    setObjectName(QStringLiteral("sportsPosGridView"));
}

QString SportsPosGridView::dateText(const QDate& date) {
    static const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An invalid date has weekday 0, which would read days[-1].
    if (!date.isValid()) return {};
    // Qt counts weekdays (Monday first) and months from 1: Monday 14 December reads days[0] and
    // months[11].
    return QString::fromLatin1(days[date.dayOfWeek() - 1]) + QStringLiteral(", ") + QString::number(date.day()) +
           QLatin1Char(' ') + QString::fromLatin1(months[date.month() - 1]);
}

}  // namespace app
