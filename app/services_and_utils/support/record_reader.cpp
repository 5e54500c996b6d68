/*
 * Converts between JSON and typed values, and reads records key by key through RecordReader. Its
 * strict readers record a wrong type with fail and return an empty result instead of throwing, so
 * a caller can read all its fields first but must check the error before relying on them. The
 * lenient readers hand the value to the lenient helpers and record nothing. Dates pass through a
 * memo kept per thread, which needs no lock.
 */
#include "record_reader.h"

#include "lenient_json.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QRegularExpression>

#include <chrono>
#include <cstdlib>
#include <string>

namespace app {

// Works on the value's text, which must be a whole decimal number that fits 64 bits: " 12 " gives
// 12, while "1.5", an empty text or an overflow gives nothing.
std::optional<int64_t> wholeNumber(const Json& v) {
    if (v.is_null()) return std::nullopt;
    const std::optional<QString> t = lenient::optText(v);
    if (!t) return std::nullopt;
    bool ok = false;
    const qlonglong n = t->trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::optional<double> realNumber(const Json& v) { return lenient::optDouble(v); }

QString textForm(const Json& v) {
    if (v.is_null()) return QStringLiteral("null");
    if (const auto t = lenient::optText(v)) return *t;
    return QString::fromStdString(v.dump());
}

namespace {

std::optional<QDateTime> readIsoDateTime(const QString& text, bool toLocal) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Accepts a space between date and time: "2024-05-01 10:20:30" is parsed as
    // "2024-05-01T10:20:30". Index 10 is the place just after a ten-character date.
    if (t.size() > 10 && t.at(10) == ' ') t[10] = 'T';
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        // When the whole text does not parse but its date does, the result is midnight at the
        // start of that day.
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid()) return std::nullopt;
        dt = QDateTime(d, QTime(0, 0));
    }
    if (toLocal) dt = dt.toLocalTime();
    return dt;
}

// Every local reading asks the C library for the zone, which looks at
// /etc/localtime each time; a page of records repeats the same few dates, so a
// text's reading is kept for a second (a change of the system's zone is
// followed from the next second on, a change of TZ at once).
struct DateMemo {
    // Index 1 holds readings converted to local time, index 0 those left as parsed; the same text
    // can differ between them.
    QHash<QString, std::optional<QDateTime>> readings[2];
    std::chrono::steady_clock::time_point since;
    // Empty when TZ is unset, otherwise "=" plus its value, so that an unset TZ and one set to an
    // empty text stay distinct.
    std::string zone;
};

}  // namespace

std::optional<QDateTime> isoDateTime(const QString& text, bool toLocal) {
    thread_local DateMemo memo;
    const auto now = std::chrono::steady_clock::now();
    const char* tz = std::getenv("TZ");
    auto& readings = memo.readings[toLocal ? 1 : 0];
    const bool sameZone = tz ? memo.zone.size() > 0 && memo.zone.compare(1, std::string::npos, tz) == 0 : memo.zone.empty();
    // Both tables are dropped together because they share one start time and zone. The age counts
    // from the last clearing, not the last hit, so steady use cannot keep an old reading alive.
    // The limit of 512 texts bounds the memory of each table.
    if (!sameZone || now - memo.since > std::chrono::seconds(1) || readings.size() >= 512) {
        memo.readings[0].clear();
        memo.readings[1].clear();
        memo.since = now;
        memo.zone = tz ? std::string("=") + tz : std::string();
    }
    if (const auto hit = readings.constFind(text); hit != readings.constEnd()) return *hit;
    std::optional<QDateTime> dt = readIsoDateTime(text, toLocal);
    // Failed readings are stored too, so a bad text that repeats is not parsed again.
    readings.insert(text, dt);
    return dt;
}

QString isoText(const QDateTime& dt) {
    QString s = dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // UTC gets "Z" and a fixed offset gets its sign and hours, but local time gets no suffix and
    // so reads back as local.
    if (dt.timeSpec() == Qt::UTC) s += 'Z';
    else if (dt.timeSpec() == Qt::OffsetFromUTC) {
        const int off = dt.offsetFromUtc();
        // The sign is split off first so that the division works on a positive number: -12600
        // seconds gives 3 hours and 30 minutes, written "-03:30".
        const int a = off < 0 ? -off : off;
        s += QStringLiteral("%1%2:%3").arg(off < 0 ? '-' : '+').arg(a / 3600, 2, 10, QChar('0')).arg((a % 3600) / 60, 2, 10, QChar('0'));
    }
    return s;
}

Json jsonOf(const QString& v) { return Json(v.toStdString()); }
// An empty optional becomes JSON null here, whereas putIfSet leaves the key out of the object
// altogether.
Json jsonOf(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); }
Json jsonOf(const std::optional<int64_t>& v) { return v ? Json(*v) : Json(); }
Json jsonOf(const std::optional<double>& v) { return v ? Json(*v) : Json(); }
Json jsonOf(const std::optional<bool>& v) { return v ? Json(*v) : Json(); }

void putIfSet(Json& o, const char* key, const std::optional<QString>& v) { if (v) o[key] = v->toStdString(); }
void putIfSet(Json& o, const char* key, const std::optional<int64_t>& v) { if (v) o[key] = *v; }
void putIfSet(Json& o, const char* key, const std::optional<double>& v) { if (v) o[key] = *v; }
void putIfSet(Json& o, const char* key, const std::optional<bool>& v) { if (v) o[key] = *v; }

RecordReader::RecordReader(const Json& object) : object_(object) {
    // Construction still completes after this failure, so the error must be checked here too.
    if (!object.is_object()) fail(QStringLiteral("the value is not a JSON object"));
}

const Json& RecordReader::value(const char* key) const { return lenient::at(object_, key); }

bool RecordReader::has(const char* key) const { return !value(key).is_null(); }

std::optional<QString> RecordReader::text(const char* key) {
    const Json& v = value(key);
    if (v.is_null()) return std::nullopt;
    // No conversion is tried: a number under this key is a failure, while null is simply no text.
    if (!v.is_string()) {
        fail(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
        return std::nullopt;
    }
    return QString::fromStdString(v.get<std::string>());
}

QString RecordReader::requiredText(const char* key) {
    const Json& v = value(key);
    // Null fails this test as well, which is what makes the field required; an empty string
    // passes.
    if (!v.is_string()) {
        fail(QStringLiteral("\"%1\" is missing or not text").arg(QLatin1String(key)));
        return {};
    }
    return QString::fromStdString(v.get<std::string>());
}

bool RecordReader::flag(const char* key) const { return lenient::toBool(value(key)); }

bool RecordReader::flagOr(const char* key, bool dflt) const {
    const Json& v = value(key);
    return v.is_null() ? dflt : lenient::toBool(v);
}

std::optional<bool> RecordReader::optFlag(const char* key) const { return lenient::optBool(value(key)); }

const Json* RecordReader::object(const char* key) {
    const Json& v = value(key);
    // Some back ends write an empty map as []: no record, not a broken one.
    if (v.is_null() || (v.is_array() && v.empty())) return nullptr;
    if (!v.is_object()) {
        fail(QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key)));
        return nullptr;
    }
    return &v;
}

const Json* RecordReader::list(const char* key) {
    const Json& v = value(key);
    if (v.is_null()) return nullptr;
    if (!v.is_array()) {
        fail(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
        return nullptr;
    }
    return &v;
}

// False means there was no list, either null or a wrong type, and only the latter records an
// error. An empty list gives true, as does a walk that each ends early by returning false.
bool RecordReader::forEachElement(const char* key, const std::function<bool(const Json&)>& each) {
    const Json* l = list(key);
    if (!l) return false;
    for (const auto& element : *l) {
        if (!each(element)) break;
    }
    return true;
}

// Puts the key behind an existing "Failed to create" head so that the head stays in front. With
// key "items", "Failed to create Order from JSON: bad" becomes "Failed to create Order from JSON:
// "items": bad". Applied again at an outer level, it puts the outer key before the inner one.
QString nestedFailure(const char* key, const QString& why) {
    static const QRegularExpression head(QStringLiteral("^Failed to create \\w+ from JSON: "));
    const QString where = QStringLiteral("\"%1\": ").arg(QLatin1String(key));
    const QRegularExpressionMatch m = head.match(why);
    if (!m.hasMatch()) return where + why;
    return m.captured(0) + where + why.mid(m.capturedLength());
}

void RecordReader::fail(const QString& why) {
    // The first failure wins, so later ones do not hide where the reading first went wrong.
    if (error_.isEmpty()) error_ = why;
}

}  // namespace app
