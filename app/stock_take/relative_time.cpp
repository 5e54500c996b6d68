/*
 * Turns the gap between two instants into one English phrase, picked by the first threshold the
 * gap stays under.
 */
#include "stock_take/relative_time.h"

#include <cmath>

namespace app {

QString relativeTimeAgo(const QDateTime& when, const QDateTime& now) {
    // Instants compare across zones; a future stamp is "a moment".
    const double s = std::max<qint64>(0, when.secsTo(now));
    const double m = s / 60, h = m / 60, d = h / 24;
    // Halves round away from zero: 90 seconds is 1.5 minutes and gives "2 minutes ago", and 23.6
    // hours gives "24 hours ago".
    auto n = [](double v) { return QString::number(qint64(std::llround(v))); };
    QString phrase;
    if (s < 45) phrase = QStringLiteral("a moment");
    else if (s < 90) phrase = QStringLiteral("a minute");
    else if (m < 45) phrase = n(m) + QStringLiteral(" minutes");
    else if (m < 90) phrase = QStringLiteral("about an hour");
    else if (h < 24) phrase = n(h) + QStringLiteral(" hours");
    else if (h < 48) phrase = QStringLiteral("a day");
    else if (d < 30) phrase = n(d) + QStringLiteral(" days");
    else if (d < 60) phrase = QStringLiteral("about a month");
    else if (d < 365) phrase = n(d / 30) + QStringLiteral(" months");
    else if (d / 365 < 2) phrase = QStringLiteral("about a year");
    else phrase = n(d / 365) + QStringLiteral(" years");
    return phrase + QStringLiteral(" ago");
}

}  // namespace app
