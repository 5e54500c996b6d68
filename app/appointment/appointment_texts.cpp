/*
 * Turns appointment times, amounts and statuses into the English texts, actions and colours the
 * screens show. Formatting uses one fixed US English locale, so it does not follow the device's
 * language, and start and end are converted to local time before a day or hour is taken. The only
 * shared state is the clock behind now(), replaced through setClock; statuses are matched as
 * exact, case-sensitive strings.
 */
#include "appointment/appointment_texts.h"

#include "appointment/appointment_model.h"

#include <QLocale>

namespace app::appointmenttexts {

namespace {
Clock& clockRef() {
    static Clock clock;
    return clock;
}
QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
QString hm(const QDateTime& t) { return english().toString(t.time(), QStringLiteral("h:mm AP")); }
}  // namespace

// An empty clock tests false, so setClock({}) brings back the device's time.
QDateTime now() { return clockRef() ? clockRef()() : QDateTime::currentDateTime(); }

void setClock(Clock clock) { clockRef() = std::move(clock); }

QString cardTime(const std::optional<QDateTime>& start, const QDateTime& current) {
    if (!start || !start->isValid()) return QStringLiteral("Not scheduled");
    const QDateTime local = start->toLocalTime();
    const QDateTime today = current.toLocalTime();
    // Both sides must be local before the dates are compared: at UTC+2 a start of 23:30 UTC on 4
    // March reads "Today at 1:30 AM" on 5 March.
    if (local.date() == today.date()) return QStringLiteral("Today at ") + hm(local);
    return english().toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(" at ") + hm(local);
}

QString scheduleDate(const std::optional<QDateTime>& start) {
    if (!start || !start->isValid()) return QStringLiteral("Not scheduled");
    return english().toString(start->toLocalTime().date(), QStringLiteral("dddd, MMMM d, yyyy"));
}

QString scheduleTime(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
    if (!start || !start->isValid()) return QStringLiteral("No time");
    QString text = hm(start->toLocalTime());
    // Only times are shown, so an end on a later day looks like one on the same day.
    if (end && end->isValid()) text += QStringLiteral(" - ") + hm(end->toLocalTime());
    return text;
}

QString amount(const QString& symbol, double value) {
    QLocale l = english();
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    // Rounds to a whole number first: 1499.6 becomes "1,500".
    return symbol + QLatin1Char(' ') + l.toString(qint64(qRound64(value)));
}

QString pendingBanner(int pending) {
    return QString::number(pending) + QStringLiteral(" appointment") + (pending >= 2 ? QStringLiteral("s") : QString()) +
           QStringLiteral(" waiting for confirmation");
}

ActionBar actionsFor(const std::optional<QString>& status) {
    const QString s = status.value_or(QString());
    if (s == QLatin1String("pending")) return {true, QStringLiteral("Reject"), QStringLiteral("Accept & Assign Staff")};
    if (s == QLatin1String("accepted")) return {true, QStringLiteral("No Show"), QStringLiteral("Start Appointment")};
    if (s == QLatin1String("in_progress")) return {false, QString(), QStringLiteral("Complete")};
    // Any other status, or none, gets an empty bar, for which shown() is false.
    return {};
}

BadgeLook badgeFor(const std::optional<QString>& status) {
    const QString label = AppointmentModel::statusDisplayText(status);
    const QString s = status.value_or(QString());
    if (s == QLatin1String("pending")) return {label, 0xFFFFE0B2, 0xFFEF6C00};
    if (s == QLatin1String("accepted")) return {label, 0xFFBBDEFB, 0xFF1565C0};
    // The alpha of 0x33 is 51 of 255, a 20% tint that lets the card show through; the other
    // backgrounds are opaque.
    if (s == QLatin1String("in_progress")) return {label, 0x3300AD30, 0xFF00AD30};
    if (s == QLatin1String("completed")) return {label, 0xFFC8E6C9, 0xFF2E7D32};
    if (s == QLatin1String("rejected")) return {label, 0xFFFFCDD2, 0xFFC62828};
    if (s == QLatin1String("no_show")) return {label, 0xFFFFEBEE, 0xFFE53935};
    return {label, 0xFFEEEEEE, 0xFF616161};
}

}  // namespace app::appointmenttexts
