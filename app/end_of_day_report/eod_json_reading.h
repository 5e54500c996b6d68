#pragma once
// The reading rules of the end-of-day answer, shared by its readers (sources
// only: it needs the full JSON header). Where several keys are named, the
// first present and not null one is read, and only that one. Numbers never
// fail; a text of another kind and a list element that is not an object
// raise ReadError, which the public readers turn into nullopt.

#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <cmath>
#include <initializer_list>
#include <optional>

namespace app::eodjson {

using Json = nlohmann::ordered_json;

struct ReadError {
    QString what;
};

inline const Json* present(const Json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    const auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

inline const Json* firstPresent(const Json& o, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (const Json* v = present(o, k)) return v;
    return nullptr;
}

// A real as it is, a whole number converted, a text parsed ("1,500" is 0).
inline double real(const Json& v) {
    const double d = lenient::toDouble(v);
    return std::isfinite(d) ? d : 0.0;
}

// A whole number as it is, a real cut toward zero, a text parsed as a whole
// number ("12.5" is 0).
inline int64_t whole(const Json& v) { return lenient::toInt(v); }

inline int64_t wholeOf(const Json& o, std::initializer_list<const char*> keys) {
    const Json* v = firstPresent(o, keys);
    return v ? whole(*v) : 0;
}

inline double realOf(const Json& o, std::initializer_list<const char*> keys) {
    const Json* v = firstPresent(o, keys);
    return v ? real(*v) : 0.0;
}

inline std::optional<int64_t> optionalWholeOf(const Json& o, const char* key) {
    const Json* v = present(o, key);
    return v ? std::optional<int64_t>(whole(*v)) : std::nullopt;
}

inline std::optional<double> optionalRealOf(const Json& o, const char* key) {
    const Json* v = present(o, key);
    return v ? std::optional<double>(real(*v)) : std::nullopt;
}

inline std::optional<QString> textOf(const Json& o, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (const Json* v = present(o, k)) {
            if (!v->is_string()) throw ReadError{QStringLiteral("\"%1\" is not text").arg(QLatin1String(k))};
            return QString::fromStdString(v->get<std::string>());
        }
    return std::nullopt;
}

// Only a JSON object may stand for a record.
inline void requireObject(const Json& v, const char* what) {
    if (!v.is_object()) throw ReadError{QStringLiteral("%1 is not an object").arg(QLatin1String(what))};
}

// Raises the reader's own failure.
template <typename T>
T orRaise(std::optional<T> value, const QString& why) {
    if (!value) throw ReadError{why};
    return std::move(*value);
}

// A list key holding an array: each element must be an object read by T.
template <typename T>
QList<T> listOf(const Json& o, const char* key) {
    QList<T> out;
    const Json* v = present(o, key);
    if (!v || !v->is_array()) return out;
    for (const Json& e : *v) {
        if (!e.is_object()) throw ReadError{QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1String(key))};
        QString why;
        out.append(orRaise(T::fromJson(e, &why), why));
    }
    return out;
}

template <typename T, typename F>
std::optional<T> guardedRead(const Json& json, QString* error, const char* what, F read) {
    try {
        requireObject(json, what);
        return read();
    } catch (const ReadError& e) {
        if (error) *error = e.what;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

}  // namespace app::eodjson
