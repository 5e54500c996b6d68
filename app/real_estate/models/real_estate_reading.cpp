/*
 * Holds the small conversions that landlord records and screens share: strict flags, type checks,
 * and the wording of money, dates and colours.
 */
#include "real_estate/models/real_estate_reading.h"

#include "services_and_utils/money_text.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <cmath>

namespace app::real_estate {

bool strictFlag(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Unsigned values count as integers here too; 1.0 is caught by the next test, while " 1" and
    // "true" fail the exact text comparison further down.
    if (v.is_number_integer()) return v.get<int64_t>() == 1;
    if (v.is_number_float()) return v.get<double>() == 1.0;
    if (v.is_string()) return v.get<std::string>() == "1";
    return false;
}

// The value is dropped, but a wrong type stays recorded in the reader, where the caller finds it
// through ok().
void checkText(RecordReader& r, const char* key) { (void)r.text(key); }

QString wholeMoney(const std::optional<double>& amount) {
    return MoneyText::figure(amount);
}

QString shownDate(const QString& text, bool withTime) {
    // A stamp with a time is shown in local time; a day as the date written.
    if (!withTime) {
        const auto day = DateService::calendarDate(text);
        // The C locale keeps month names in English whatever the system's language.
        return day ? QLocale::c().toString(*day, QStringLiteral("MMM dd, yyyy")) : text;
    }
    const auto dt = isoDateTime(text, true);
    if (!dt) return text;
    return QLocale::c().toString(*dt, QStringLiteral("MMM dd, yyyy HH:mm"));
}

QColor toneColor(Tone tone) {
    switch (tone) {
    case Tone::green: return QColor(0x4C, 0xAF, 0x50);
    case Tone::orange: return QColor(0xFF, 0x98, 0x00);
    case Tone::red: return QColor(0xF4, 0x43, 0x36);
    case Tone::grey: return QColor(0x9E, 0x9E, 0x9E);
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new tone has no case.
    return QColor(0x9E, 0x9E, 0x9E);
}

}  // namespace app::real_estate
