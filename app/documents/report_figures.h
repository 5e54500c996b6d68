#pragma once
// Numbers and dates as every report screen, printout and file writes them:
// money in whole units ("#,###", cut toward zero, "0" for zero or none),
// plain counts, percentages with their decimals and the English date
// patterns. Writers print the figures of the result the screen shows; they
// never add them up another way.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class ReportFigures {
public:
    // 1234567.9 gives "1,234,567", -1234.5 "-1,234", none or 0 "0".
    static QString money(std::optional<double> value);
    // The amount, a blank and the currency code: "1,234,500 KES"; the
    // amount alone without a code (both through MoneyText).
    static QString money(std::optional<double> value, const QString& currency);
    static QString count(int64_t value);
    // 42.4 with no decimals gives "42%", with one "42.4%".
    static QString percent(double value, int decimals);
    // A percentage discount or tax: the amount it takes off or adds, beside
    // its rate: "1,500 (10%)".
    static QString amountWithRate(double amount, double ratePercent, int decimals = 0);

    // Lenient reading of a report answer's values.
    static int64_t parseInt(const nlohmann::ordered_json& value);
    static double parseDouble(const nlohmann::ordered_json& value);

    // English dates with the patterns the reports name (local time).
    static QString format(const QDateTime& time, const QString& pattern);
    static QString day(const QDateTime& t) { return format(t, QStringLiteral("dd MMM yyyy")); }           // 05 Mar 2025
    static QString dayMonth(const QDateTime& t) { return format(t, QStringLiteral("dd MMM")); }           // 05 Mar
    static QString isoDay(const QDateTime& t) { return format(t, QStringLiteral("yyyy-MM-dd")); }         // 2025-03-05
    static QString fileStamp(const QDateTime& t) { return format(t, QStringLiteral("yyyyMMdd_HHmmss")); }  // 20250305_140700
    static QString footerStamp(const QDateTime& t) { return format(t, QStringLiteral("dd MMM yyyy, HH:mm")); }
    static QString printStamp(const QDateTime& t) { return format(t, QStringLiteral("dd MMM yyyy, hh:mm AP")); }
    static QString orderStamp(const QDateTime& t) { return format(t, QStringLiteral("ddd MMM d, yyyy  hh:mm AP")); }
    // A period as the report screens write it: "01 Mar 2025 - 31 Mar 2025".
    static QString dayRange(const QDateTime& from, const QDateTime& to) { return day(from) + QStringLiteral(" - ") + day(to); }
    static QString instant(const QDateTime& t) { return format(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }
};

}  // namespace app
