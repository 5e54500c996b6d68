/*
 * Reads ISO 8601 texts into date-times and turns times into English phrases. Reading goes through
 * parseIso, which keeps a zoned text in UTC; parseToLocal then moves it to local time, while
 * calendarDate uses it only as a check and takes the day from the text itself. The methods that
 * compare with the present, getCoolTime and timeAgo, ask the clock given at construction.
 */
#include "date_service.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace app {

namespace {

// Returns the value as written: local time, or UTC for a text with a zone.
std::optional<QDateTime> parseIso(const QString& input) {
    // Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction and 8 the zone. Separators are
    // optional, so "20250305T0905" matches too, and a zone is accepted only after a time.
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s?(Z|z|[+-]\d\d(?::?\d\d)?)?)?$)"));
    const auto m = re.match(input.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    int ms = 0;
    // Pads, then cuts to milliseconds: "5" becomes 500 and "123456" becomes 123.
    if (!m.captured(7).isEmpty()) ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    // Groups that did not match are empty and read as 0, so a date alone means midnight. An hour
    // of 24 or a second of 60 makes the time invalid.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!time.isValid()) return std::nullopt;
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        QDateTime local(date, time, Qt::LocalTime);
        return local.isValid() ? std::optional(local) : std::nullopt;
    }
    int offsetSecs = 0;
    if (zone != u"Z" && zone != u"z") {
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        // "+05:30" leaves "0530", giving 5 hours and 30 minutes, or 19800 seconds; "+05" has no
        // minutes.
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
        if (minutes > 59) return std::nullopt;
        offsetSecs = sign * (hours * 3600 + minutes * 60);
    }
    QDateTime utc(date, time, Qt::UTC);
    // The offset is subtracted because the text shows zone time: 09:00+03:00 is 06:00 UTC.
    return utc.addSecs(-offsetSecs);
}

QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }

}  // namespace

DateService::DateService(Clock now)
    : now_(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); })) {}

std::optional<QDateTime> DateService::parseToLocal(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    auto v = parseIso(*text);
    if (!v) return std::nullopt;
    return v->toLocalTime();
}

QDateTime DateService::parseToLocalOrNow(const std::optional<QString>& text) {
    // Being static, this has no access to now_; the fallback is the system clock even when an
    // instance was given a fixed one.
    return parseToLocal(text).value_or(QDateTime::currentDateTime());
}

std::optional<QDate> DateService::calendarDate(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    // Only a readable value counts; its day is then the one written, never
    // the day of its instant in this zone.
    if (!parseIso(*text)) return std::nullopt;
    // The day is read from the text again because parseIso has already applied the offset:
    // "2025-03-05T01:00+03:00" is 22:00 UTC on 4 March, yet the result must be 5 March. The text
    // is not trimmed here, so the pattern skips leading space.
    static const QRegularExpression day(QStringLiteral(R"(^\s*([+-]?\d{4,6})-?(\d\d)-?(\d\d))"));
    const auto m = day.match(*text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? std::optional(d) : std::nullopt;
}

std::optional<QDateTime> DateService::calendarDay(const std::optional<QString>& text) {
    const auto d = calendarDate(text);
    if (!d) return std::nullopt;
    return d->startOfDay(Qt::LocalTime);  // a day that starts in a DST gap still has a start
}

std::optional<QDateTime> DateService::convertStringToDateTime(const QString& text) const { return parseIso(text); }

QString DateService::timeIn24Hours(qint64 ms) const {
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString DateService::dateFromMilliseconds(qint64 ms) const {
    // The fixed locale keeps day and month names English whatever the system language.
    return english().toString(QDateTime::fromMSecsSinceEpoch(ms).toLocalTime(), QStringLiteral("ddd MMM d, yyyy"));
}

QString DateService::getCoolTime(qint64 ms) const {
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().date();
    const QDateTime now = now_().toLocalTime();
    // Neighbouring days by 24 hours of elapsed time, not by the calendar.
    const QString at = QStringLiteral(" at ") + timeIn24Hours(ms);
    if (day == now.date()) return QStringLiteral("Today") + at;
    if (day == now.addSecs(-24 * 3600).date()) return QStringLiteral("Yesterday") + at;
    if (day == now.addSecs(24 * 3600).date()) return QStringLiteral("Tomorrow") + at;
    return dateFromMilliseconds(ms) + at;
}

QString DateService::timeAgo(const QDateTime& then) const {
    // A time in the future gives a negative difference, which is raised to 0 and so reads as "a
    // moment ago".
    const double seconds = std::max<qint64>(0, then.msecsTo(now_())) / 1000.0;
    const double minutes = seconds / 60.0, hours = minutes / 60.0, days = hours / 24.0;
    // Rounds to the nearest whole number. The plural branches below start at 1.5 or 2 units, so
    // they never print 1: 90 seconds is 1.5 minutes and reads "2 minutes". Moving a threshold
    // below 1.5 units would break that.
    auto n = [](double v) { return QString::number(qRound64(v)); };
    QString phrase;
    if (seconds < 45) phrase = QStringLiteral("a moment");
    else if (seconds < 90) phrase = QStringLiteral("a minute");
    else if (minutes < 45) phrase = n(minutes) + QStringLiteral(" minutes");
    else if (minutes < 90) phrase = QStringLiteral("about an hour");
    else if (hours < 24) phrase = n(hours) + QStringLiteral(" hours");
    else if (hours < 48) phrase = QStringLiteral("a day");
    else if (days < 30) phrase = n(days) + QStringLiteral(" days");
    else if (days < 60) phrase = QStringLiteral("about a month");
    else if (days < 365) phrase = n(days / 30.0) + QStringLiteral(" months");
    else if (days < 730) phrase = QStringLiteral("about a year");
    else phrase = n(days / 365.0) + QStringLiteral(" years");
    return phrase + QStringLiteral(" ago");
}

}  // namespace app
