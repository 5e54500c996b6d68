#pragma once
// The read and write rules every procurement record shares, driven by one
// table of (JSON key, member) per record. Included by the records' sources
// only: it needs the full JSON header.

#include "procurement/models/procurement_document.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

#include <QList>

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace app::procurement_fields {

using Json = nlohmann::ordered_json;

// A document's date under `key`. A stamp ("created_at", "updated_at"): one
// with a zone becomes UTC, one without is local time. Every other date is a
// day: the local start of the calendar date written, in every zone.
// Unreadable or not a text/number gives none.
std::optional<QDateTime> documentDate(const char* key, const Json& v);
// "yyyy-MM-dd" of the stored value, so a UTC value keeps its UTC day.
std::string dateText(const QDateTime& dt);
// A line flag: JSON true or the number 1 (1.0 too); everything else false.
bool lineFlag(const Json& v);
// The object at `key`, or nullptr for anything else (an empty list sent for
// an empty map included); never a failure.
const Json* objectOrNone(RecordReader& r, const char* key);
std::shared_ptr<const Json> heldObject(RecordReader& r, const char* key);

// A RecordReader that keeps its record at hand, for the one-pass table read.
class FieldReader : public RecordReader {
public:
    explicit FieldReader(const Json& object) : RecordReader(object), object_(object) {}
    const Json& object() const { return object_; }

private:
    const Json& object_;
};

// RecordReader::text's rule for `v`, the value found at `key`: text or
// null; any other kind fails the record.
std::optional<QString> textAt(RecordReader& r, const char* key, const Json& v);

template <class R>
using Member = std::variant<std::optional<int64_t> R::*, std::optional<double> R::*, std::optional<QString> R::*,
                            std::optional<QDateTime> R::*>;

template <class R>
struct Field {
    const char* key;
    Member<R> member;
};

// A record's table, with each key's place in it, so one pass over a
// record's keys finds the value of every field.
template <class R>
class Fields {
public:
    Fields(std::initializer_list<Field<R>> fields) : fields_(fields) {
        first_.reserve(fields_.size());
        for (size_t i = 0; i < fields_.size(); ++i) {
            const auto [at, added] = places_.emplace(std::string_view(fields_[i].key), int(i));
            first_.push_back(added ? int(i) : at->second);
        }
    }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }
    size_t size() const { return fields_.size(); }
    const Field<R>& operator[](size_t i) const { return fields_[i]; }
    // The first field of `key`, or -1.
    int placeOf(std::string_view key) const {
        const auto it = places_.find(key);
        return it == places_.end() ? -1 : it->second;
    }
    // The first field with the same key as field `i` (itself when unique).
    int firstOf(size_t i) const { return first_[i]; }

private:
    std::vector<Field<R>> fields_;
    std::unordered_map<std::string_view, int> places_;
    std::vector<int> first_;
};

// A whole number or a real: the shapes servers send (an integer, digits,
// decimals) read directly, everything else by wholeNumber / realNumber.
std::optional<int64_t> wholeOf(const Json& v);
std::optional<double> realOf(const Json& v);

inline void readInto(RecordReader&, const char*, const Json& v, std::optional<int64_t>& out) { out = wholeOf(v); }
inline void readInto(RecordReader&, const char*, const Json& v, std::optional<double>& out) { out = realOf(v); }
inline void readInto(RecordReader& r, const char* key, const Json& v, std::optional<QString>& out) {
    out = textAt(r, key, v);
}
inline void readInto(RecordReader&, const char* key, const Json& v, std::optional<QDateTime>& out) {
    out = documentDate(key, v);
}

inline void writeFrom(Json& o, const char* key, const std::optional<int64_t>& v) { putIfSet(o, key, v); }
inline void writeFrom(Json& o, const char* key, const std::optional<double>& v) { putIfSet(o, key, v); }
inline void writeFrom(Json& o, const char* key, const std::optional<QString>& v) { putIfSet(o, key, v); }
inline void writeFrom(Json& o, const char* key, const std::optional<QDateTime>& v) {
    if (v) o[key] = dateText(*v);
}

// The values of the table's keys found in one pass over the record, then
// read in table order, so the first failure is the same as key by key.
template <class R>
void readFields(FieldReader& r, R& out, const Fields<R>& fields) {
    static const Json none;
    constexpr size_t kInline = 48;
    const Json* inlineFound[kInline] = {};
    std::vector<const Json*> heap;
    const Json** found = inlineFound;
    if (fields.size() > kInline) {
        heap.assign(fields.size(), nullptr);
        found = heap.data();
    }
    if (const Json& o = r.object(); o.is_object()) {
        for (const auto& [key, value] : o.template get_ref<const Json::object_t&>()) {
            const int at = fields.placeOf(key);
            if (at >= 0 && !found[at]) found[at] = &value;
        }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field<R>& f = fields[i];
        const Json* v = found[fields.firstOf(i)];
        std::visit([&](auto m) { readInto(r, f.key, v ? *v : none, out.*m); }, f.member);
    }
}

template <class R>
bool writeField(Json& o, const R& in, const Fields<R>& fields, const char* key) {
    for (const Field<R>& f : fields) {
        if (std::strcmp(f.key, key) != 0) continue;
        std::visit([&](auto m) { writeFrom(o, key, in.*m); }, f.member);
        return true;
    }
    return false;
}

// The keys of `order` that are set, in that order; every key names a field of `fields`.
template <class R>
void writeFields(Json& o, const R& in, const Fields<R>& fields, std::initializer_list<const char*> order) {
    for (const char* key : order) writeField(o, in, fields, key);
}

template <class R>
Json writeRecord(const R& in, const Fields<R>& fields, std::initializer_list<const char*> order) {
    Json o = Json::object();
    writeFields(o, in, fields, order);
    return o;
}

// The header keys a document writes: those a client may set.
template <class R>
const Fields<R>& settableHeader() {
    static const Fields<R> fields{{"business_id", &ProcurementDocument::businessId},
                                  {"assigned_to", &ProcurementDocument::assignedTo}};
    return fields;
}

// A list of records at `key`: none unless it is a JSON array; an element that
// is no object, or that T cannot read, fails the record.
template <class T>
std::optional<QList<T>> recordList(RecordReader& r, const char* key) {
    const Json& v = r.value(key);
    if (!v.is_array()) return std::nullopt;
    QList<T> out;
    out.reserve(qsizetype(v.size()));
    for (const Json& element : v) {
        QString why;
        std::optional<T> record = element.is_object() ? T::fromJson(element, &why) : std::nullopt;
        if (!record) {
            r.fail(nestedFailure(key, element.is_object() ? why : QStringLiteral("an element is not an object")));
            return std::nullopt;
        }
        out.append(std::move(*record));
    }
    return out;
}

// A nested record: none unless the value is an object; an object T cannot read fails the record.
template <class T>
std::shared_ptr<const T> nestedDocument(RecordReader& r, const char* key) {
    const Json* o = objectOrNone(r, key);
    if (!o) return nullptr;
    QString why;
    std::optional<T> record = T::fromJson(*o, &why);
    if (!record) {
        r.fail(nestedFailure(key, why));
        return nullptr;
    }
    return std::make_shared<const T>(std::move(*record));
}

// Ends a read: the record, or nullopt with "Failed to create <name> from JSON: <why>".
template <class R>
std::optional<R> finish(const RecordReader& r, R&& record, const char* name, QString* error) {
    if (r.ok()) return std::move(record);
    if (error) *error = QStringLiteral("Failed to create %1 from JSON: ").arg(QLatin1String(name)) + r.error();
    return std::nullopt;
}

// A document: the header keys, the kind's table, then what `more` reads
// (nested objects and lists).
template <class R, class More>
std::optional<R> readDocument(const Json& json, QString* error, const char* name, const Fields<R>& fields,
                              More&& more) {
    FieldReader r(json);
    R d;
    d.readHeader(r);
    readFields(r, d, fields);
    more(r, d);
    return finish(r, std::move(d), name, error);
}

// A sales document: its table, the embedded customer and its lines.
template <class R, class Line>
std::optional<R> readSalesDocument(const Json& json, QString* error, const char* name, const Fields<R>& fields) {
    return readDocument(json, error, name, fields, [](RecordReader& r, R& d) {
        d.customer = heldObject(r, "customer");
        d.items = recordList<Line>(r, "items");
    });
}

// A document's write form: each key of `order` from the kind's table or
// the settable header, when set.
template <class R>
Json writeDocument(const R& in, const Fields<R>& fields, std::initializer_list<const char*> order) {
    Json o = Json::object();
    for (const char* key : order) {
        if (!writeField(o, in, fields, key)) writeField(o, in, settableHeader<R>(), key);
    }
    return o;
}

// The tail every line writes: "sort_order" always (0 without one), then the
// two flags when the line has them.
void writeLineTail(Json& o, const std::optional<int64_t>& sortOrder);
void writeLineFlags(Json& o, bool isSection, bool isNote);

}  // namespace app::procurement_fields
