#pragma once
// Lenient readers for values from the back end and from cached rows: ids and
// amounts may come as numbers or numeric text, booleans as true/false, 1/0 or
// "true"/"1". Every JSON read of the application goes through these.

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace lenient {

using Json = nlohmann::ordered_json;

// A boolean as it is; an integer: true only for 1; a text: "true" or "1"
// (any case); anything else false.
bool toBool(const Json& v);
// An integer as it is; a real cut toward zero; a text parsed as an integer
// (0 when it is not one, so "12.5" gives 0); anything else 0.
int64_t toInt(const Json& v);
// A number as it is; a text parsed as a number; anything else 0.
double toDouble(const Json& v);
// A text as it is; a number as its text; null and anything else "".
QString toText(const Json& v);

// Null, absent or unreadable: nullopt.
std::optional<int64_t> optInt(const Json& v);
std::optional<double> optDouble(const Json& v);
std::optional<QString> optText(const Json& v);
std::optional<bool> optBool(const Json& v);

// The same, looking up `key` in an object (absent, or not an object: as null).
const Json& at(const Json& object, const char* key);
inline bool boolAt(const Json& o, const char* k) { return toBool(at(o, k)); }
inline int64_t intAt(const Json& o, const char* k) { return toInt(at(o, k)); }
inline double doubleAt(const Json& o, const char* k) { return toDouble(at(o, k)); }
inline QString textAt(const Json& o, const char* k) { return toText(at(o, k)); }
inline std::optional<int64_t> optIntAt(const Json& o, const char* k) { return optInt(at(o, k)); }
inline std::optional<double> optDoubleAt(const Json& o, const char* k) { return optDouble(at(o, k)); }
inline std::optional<QString> optTextAt(const Json& o, const char* k) { return optText(at(o, k)); }
inline std::optional<bool> optBoolAt(const Json& o, const char* k) { return optBool(at(o, k)); }

}  // namespace lenient

// The few fields the back end always sends with one exact kind, where text
// must not pass for a number or a flag: the country flags ("1" as text is
// false) and the paging figures of list answers ("35" as text is an error).
namespace strict {

using Json = nlohmann::ordered_json;

// true only for the JSON true and the integer 1.
bool isTrue(const Json& v);

// A JSON integer (a real with no fraction does not count).
struct Integer {
    std::optional<int64_t> value;  // absent when the value is null or missing
    bool wrongKind = false;        // present but not an integer
};
Integer integer(const Json& v);

}  // namespace strict
