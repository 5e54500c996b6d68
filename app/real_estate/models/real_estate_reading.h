#pragma once
// The reading rules the real-estate records share: text keys must hold text
// (or null), whole numbers and reals never fail, a flag is true only for
// true, 1 and "1", and a nested object sent as [] is no object. Money and
// dates are shown the same way on every landlord screen.

#include "services_and_utils/support/record_reader.h"

#include <QColor>
#include <QString>

#include <optional>

namespace app::real_estate {

// true, 1 and "1" only; "true", 0, null and anything else false.
bool strictFlag(const Json& v);
// The record when `r` read it whole; else none, with "Failed to create
// <name> from JSON: " and the reason in `error`.
template <typename T>
std::optional<T> finishRecord(RecordReader& r, T record, const char* name, QString* error) {
    if (r.ok()) return record;
    if (error) *error = QStringLiteral("Failed to create %1 from JSON: ").arg(QLatin1String(name)) + r.error();
    return std::nullopt;
}
// Reads a text key only to check its type (kept nowhere).
void checkText(RecordReader& r, const char* key);

// An amount as a whole number with commas ("1,500,000"); absent is "0".
QString wholeMoney(const std::optional<double>& amount);
// A "yyyy-MM-dd" or ISO date-time text as "MMM dd, yyyy", the day written;
// with `withTime` a stamp with " HH:mm", in local time. The text unchanged
// when it is no date.
QString shownDate(const QString& text, bool withTime = false);

enum class Tone { green, orange, red, grey };
QColor toneColor(Tone tone);

}  // namespace app::real_estate
