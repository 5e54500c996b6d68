/*
 * Holds the value rules behind the table-driven reads: how one JSON value becomes a text, a whole
 * number, a real, a date or a flag. readFields picks a rule by the member's type through readInto.
 * Of these rules textAt alone can fail the record; the others answer an unreadable value with none
 * or false.
 */
#include "procurement/models/procurement_fields.h"

#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/lenient_json.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace app::procurement_fields {

namespace {
// "-"? digits, with "." and digits after them when `decimals`: the texts the
// back end writes numbers as. Qt's readers give the same value for them.
bool plainNumberText(const std::string& s, bool decimals) {
    size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    const size_t digitsFrom = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // "" and "-" end here, having no digit.
    if (i == digitsFrom) return false;
    if (i == s.size()) return true;
    if (!decimals || s[i] != '.') return false;
    const size_t fractionFrom = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // A point needs a digit after it: "-12.5" passes, "12." does not. Forms such as "1e3" or "+5"
    // are refused too and left to the general readers.
    return i > fractionFrom && i == s.size();
}
}  // namespace

std::optional<QString> textAt(RecordReader& r, const char* key, const Json& v) {
    if (v.is_null()) return std::nullopt;
    // A number is not turned into text: 5 under a text key fails the whole record, while null is
    // simply no value.
    if (!v.is_string()) {
        r.fail(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
        return std::nullopt;
    }
    return QString::fromStdString(v.get_ref<const std::string&>());
}

std::optional<int64_t> wholeOf(const Json& v) {
    // Must come before the integer test, which is also true for unsigned numbers. Without the
    // range check 9223372036854775808, one above the largest int64_t, would turn negative.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return int64_t(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float() || v.is_boolean()) return std::nullopt;  // their text forms are no whole numbers
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // 18 characters hold at most 18 digits and int64_t takes any such number, so from_chars
        // cannot overflow and its result needs no check.
        if (s.size() <= 18 && plainNumberText(s, false)) {
            int64_t n = 0;
            std::from_chars(s.data(), s.data() + s.size(), n);
            return n;
        }
    }
    return wholeNumber(v);
}

std::optional<double> realOf(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // At most 40 characters keep the value well inside the range of a double, so from_chars
        // has no range error to report.
        if (s.size() <= 40 && plainNumberText(s, true)) {
            double d = 0;
            std::from_chars(s.data(), s.data() + s.size(), d);
            return d;
        }
    }
    return realNumber(v);
}

std::optional<QDateTime> documentDate(const char* key, const Json& v) {
    if (v.is_null()) return std::nullopt;
    const std::optional<QString> text = lenient::optText(v);
    if (!text) return std::nullopt;
    // The key's ending chooses the rule: "created_at" keeps its time of day, "due_date" becomes a
    // calendar day.
    if (!std::string_view(key).ends_with("_at")) return DateService::calendarDay(text);
    std::optional<QDateTime> dt = isoDateTime(*text, false);
    // A stated zone is an instant: kept in UTC, so its day is the UTC day.
    if (dt && dt->timeSpec() != Qt::LocalTime) dt = dt->toUTC();
    return dt;
}

std::string dateText(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

bool lineFlag(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() == 1.0;
    return false;
}

const Json* objectOrNone(RecordReader& r, const char* key) {
    const Json& v = r.value(key);
    return v.is_object() ? &v : nullptr;
}

// Copies the object, so the record that holds it does not depend on the lifetime of the JSON being
// read.
std::shared_ptr<const Json> heldObject(RecordReader& r, const char* key) {
    const Json* o = objectOrNone(r, key);
    return o ? std::make_shared<const Json>(*o) : nullptr;
}

void writeLineTail(Json& o, const std::optional<int64_t>& sortOrder) { o["sort_order"] = sortOrder.value_or(0); }

void writeLineFlags(Json& o, bool isSection, bool isNote) {
    o["is_section"] = isSection;
    o["is_note"] = isNote;
}

}  // namespace app::procurement_fields
