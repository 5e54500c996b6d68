#pragma once
// Date-time texts of the back end read as local time, and friendly date and
// time texts (always English). Stateless apart from the injectable clock.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace app {

class DateService {
public:
    using Clock = std::function<QDateTime()>;
    // The clock gives "now" in local time; tests fix it.
    explicit DateService(Clock now = {});

    // ISO 8601 (date alone, or date and time joined by "T" or a space,
    // optional fraction, optional "Z" or offset). A text with a zone is an
    // instant shown in local time; one without is local time. Null, empty or
    // unreadable: nullopt.
    static std::optional<QDateTime> parseToLocal(const std::optional<QString>& text);
    static QDateTime parseToLocalOrNow(const std::optional<QString>& text);
    // A value that means a day (an expiry, a due date, "valid until"): the
    // calendar date the text writes, whatever the zone, so
    // "2025-03-05T00:00:00.000000Z" is 5 March west of UTC too. Null, empty
    // or unreadable: nullopt.
    static std::optional<QDate> calendarDate(const std::optional<QString>& text);
    // The same day as local midnight, for records that hold a day as a time.
    static std::optional<QDateTime> calendarDay(const std::optional<QString>& text);
    // The same reading without the move to local time: a zoned text stays UTC.
    std::optional<QDateTime> convertStringToDateTime(const QString& text) const;

    // "Today at 09:05", "Yesterday at 18:40", "Tomorrow at 07:00", else
    // "Mon Jan 5, 2026 at 14:05".
    QString getCoolTime(qint64 millisecondsSinceEpoch) const;
    // "HH:mm" in local time.
    QString timeIn24Hours(qint64 millisecondsSinceEpoch) const;
    // "Mon Jan 5, 2026" in local time.
    QString dateFromMilliseconds(qint64 millisecondsSinceEpoch) const;
    // The time from `then` to now as an English phrase and " ago": "a moment
    // ago", "44 minutes ago", "about a month ago", "3 years ago". A time in
    // the future reads as a moment ago.
    QString timeAgo(const QDateTime& then) const;

private:
    Clock now_;
};

}  // namespace app
