#pragma once
// The reading rules the real-estate records share: text keys must hold text
// (or null), whole numbers and reals never fail, a flag is true only for
// true, 1 and "1", and a nested object sent as [] is no object. Money and
// dates are shown the same way on every landlord screen.

#include "services_and_utils/record_reader.h"

#include <QColor>
#include <QString>

#include <optional>

namespace app::real_estate {

// true, 1 and "1" only; "true", 0, null and anything else false.
bool strictFlag(const Json& v);
// Reads a text key only to check its type (kept nowhere).
void checkText(RecordReader& r, const char* key);

// An amount as a whole number with commas ("1,500,000"); absent is "0".
QString wholeMoney(const std::optional<double>& amount);
// A "yyyy-MM-dd" or ISO date-time text as "MMM dd, yyyy" (with " HH:mm"
// when `withTime`), a stamp with a zone in local time; the text unchanged
// when it is no date.
QString shownDate(const QString& text, bool withTime = false);

enum class Tone { green, orange, red, grey };
QColor toneColor(Tone tone);

}  // namespace app::real_estate
