#include "lenient_json.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <cmath>
#include <limits>

namespace lenient {
namespace {

// at() returns a reference, so the null it hands out must outlive the call.
const Json& nullJson() {
    static const Json n;
    return n;
}

// Hexadecimal after "0x" or "0X", with an optional sign; nullopt when the
// text is not that or does not fit in 64 bits.
std::optional<int64_t> parseHex(const QString& t) {
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QString body = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? t.mid(1) : t;
    if (body.size() < 3 || body[0] != QLatin1Char('0') || (body[1] != QLatin1Char('x') && body[1] != QLatin1Char('X')))
        return std::nullopt;
    const QString digits = body.mid(2);
    // Checking each character here keeps a second sign or an inner space from reaching
    // toULongLong.
    for (const QChar c : digits)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) return std::nullopt;
    bool ok = false;
    const qulonglong u = digits.toULongLong(&ok, 16);
    if (!ok) return std::nullopt;
    // The negative range reaches one further than the positive: "-0x8000000000000000" is the
    // smallest int64_t, while the same digits without the sign do not fit and give nullopt.
    const qulonglong limit = negative ? qulonglong(std::numeric_limits<int64_t>::max()) + 1 : qulonglong(std::numeric_limits<int64_t>::max());
    if (u > limit) return std::nullopt;
    // The smallest value is returned directly, since its magnitude has no positive int64_t to
    // negate.
    if (negative) return u == limit ? std::numeric_limits<int64_t>::min() : -int64_t(u);
    return int64_t(u);
}

// Base 10 ("010" is 10, "0b1" is not a number), or hexadecimal after "0x".
std::optional<int64_t> parseInt(const std::string& s) {
    const QString t = QString::fromStdString(s).trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (ok) return v;
    return parseHex(t);
}

std::optional<double> parseDouble(const std::string& s) {
    const QString t = QString::fromStdString(s).trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

int64_t truncate(double d) {
    if (!std::isfinite(d)) return 0;
    // As a double the largest int64_t rounds up to 2^63, so the test needs >=: casting 2^63 itself
    // would be undefined behaviour.
    if (d >= double(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
    if (d <= double(std::numeric_limits<int64_t>::min())) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);  // toward zero
}

}  // namespace

const Json& at(const Json& object, const char* key) {
    if (!object.is_object()) return nullJson();
    auto it = object.find(key);
    return it == object.end() ? nullJson() : *it;
}

bool toBool(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int64_t>() == 1;
    if (v.is_string()) {
        const QString s = QString::fromStdString(v.get<std::string>()).toLower();
        return s == "true" || s == "1";
    }
    return false;
}

std::optional<bool> optBool(const Json& v) {
    if (v.is_null()) return std::nullopt;
    return toBool(v);
}

int64_t toInt(const Json& v) { return optInt(v).value_or(0); }

std::optional<int64_t> optInt(const Json& v) {
    // Tested first because is_number_integer() is also true for unsigned values; one above the
    // int64_t range is held at the maximum instead of wrapping to a negative.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        return u > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) return truncate(v.get<double>());
    if (v.is_string()) return parseInt(v.get<std::string>());
    return std::nullopt;
}

double toDouble(const Json& v) { return optDouble(v).value_or(0.0); }

std::optional<double> optDouble(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return parseDouble(v.get<std::string>());
    return std::nullopt;
}

QString toText(const Json& v) { return optText(v).value_or(QString()); }

std::optional<QString> optText(const Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    // dump() writes the digits of the stored number, so unsigned values beyond int64_t keep their
    // full text.
    if (v.is_number_integer() || v.is_number_unsigned()) return QString::fromStdString(v.dump());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A whole real keeps its ".0", so 5.0 gives "5.0" and stays distinct from the integer 5.
        // The 1e15 bound keeps the cast to qint64 exact; larger values take the shortest form
        // below.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d)) + ".0";
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    if (v.is_boolean()) return QString(v.get<bool>() ? "true" : "false");
    return std::nullopt;
}

}  // namespace lenient

namespace strict {

bool isTrue(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int64_t>() == 1;
    return false;
}

Integer integer(const Json& v) {
    Integer i;
    // Null is not an error: value stays absent and wrongKind false, which is also the result for a
    // missing key looked up with at().
    if (v.is_null()) return i;
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        // Too large for int64_t counts as the wrong kind here, where optInt would clamp it.
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) i.wrongKind = true;
        else i.value = int64_t(u);
    } else if (v.is_number_integer()) {
        i.value = v.get<int64_t>();
    } else {
        i.wrongKind = true;
    }
    return i;
}

}  // namespace strict
