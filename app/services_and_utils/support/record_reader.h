#pragma once
// Reads one server record field by field. Numbers and flags are read
// leniently (lenient_json.h); a field of the wrong shape (a number where text
// belongs, a nested record that is no object) is remembered as the record's
// first error, so `fromJson` can give up as a whole and report why.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace app {

using Json = nlohmann::ordered_json;

// A whole number read from the value's text form: 17 and "17" give 17;
// 17.0, "17.5", "", true and null give nullopt.
std::optional<int64_t> wholeNumber(const Json& v);
// A real read from a number or numeric text; anything else nullopt.
std::optional<double> realNumber(const Json& v);
// The value's text form as the back end's own code would print it: texts as
// they are, numbers and booleans as written, null as "null", lists and
// objects as compact JSON.
QString textForm(const Json& v);

// An ISO 8601 date, or date and time joined by "T" or a space, with optional
// fractions and "Z"/offset. With `toLocal`, a text with a zone is turned into
// local time and one without is taken as local time. nullopt when unreadable.
std::optional<QDateTime> isoDateTime(const QString& text, bool toLocal);
// "yyyy-MM-ddTHH:mm:ss.zzz", with "Z" or the offset when the time has a zone.
QString isoText(const QDateTime& dt);

// Writers: null for an absent value.
Json jsonOf(const QString& v);
Json jsonOf(const std::optional<QString>& v);
Json jsonOf(const std::optional<int64_t>& v);
Json jsonOf(const std::optional<double>& v);
Json jsonOf(const std::optional<bool>& v);
// Sets `key` only when the value is present.
void putIfSet(Json& object, const char* key, const std::optional<QString>& v);
void putIfSet(Json& object, const char* key, const std::optional<int64_t>& v);
void putIfSet(Json& object, const char* key, const std::optional<double>& v);
void putIfSet(Json& object, const char* key, const std::optional<bool>& v);

class RecordReader {
public:
    explicit RecordReader(const Json& object);

    const Json& value(const char* key) const;
    bool has(const char* key) const;  // present and not null

    // Text or null; any other kind is an error.
    std::optional<QString> text(const char* key);
    // Present text; missing, null or another kind is an error.
    QString requiredText(const char* key);
    std::optional<int64_t> whole(const char* key) const { return wholeNumber(value(key)); }
    std::optional<double> real(const char* key) const { return realNumber(value(key)); }
    // true/false, 1, "true"/"1" in any case; everything else false.
    bool flag(const char* key) const;
    // `dflt` when missing or null, else as flag().
    bool flagOr(const char* key, bool dflt) const;
    // nullopt when missing or null, else as flag().
    std::optional<bool> optFlag(const char* key) const;
    // nullptr when missing or null; an error when not an object / not a list.
    const Json* object(const char* key);
    const Json* list(const char* key);
    // Calls `each` with every element of the list at `key` until it answers
    // false; false when the list is missing or null. Kept out of line so
    // callers need not parse the full JSON header.
    bool forEachElement(const char* key, const std::function<bool(const Json&)>& each);

    void fail(const QString& why);
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

private:
    const Json& object_;
    QString error_;
};

// The failure of a nested record under `key`: the key goes after a leading
// "Failed to create <Record> from JSON: ", so the text still begins with it
// ("Failed to create Module from JSON: "modules": "rating" is not a number").
QString nestedFailure(const char* key, const QString& why);

// A nested record read with T::fromJson: nullptr when missing or null; a
// value that is no object, or that T cannot read, fails `r`.
template <typename T>
std::shared_ptr<const T> nestedRecord(RecordReader& r, const char* key) {
    const Json* o = r.object(key);
    if (!o || !r.ok()) return nullptr;
    QString why;
    auto record = T::fromJson(*o, &why);
    if (!record) {
        r.fail(nestedFailure(key, why));
        return nullptr;
    }
    return std::make_shared<const T>(std::move(*record));
}

// A record nested in a record of a lower layer, which cannot include T: T's
// own file installs its reader and writer when the library loads
// (`const bool set = installNestedCodec<T>();`), and the lower record reads
// and writes it through `nestedThroughCodec` and `writeThroughCodec`.
template <typename T>
struct NestedCodec {
    using Reader = std::shared_ptr<const T> (*)(const Json& json, QString* error);
    using Writer = Json (*)(const T& record);
    Reader read = nullptr;
    Writer write = nullptr;
    static NestedCodec& held() {
        static NestedCodec codec;
        return codec;
    }
};

template <typename T>
bool installNestedCodec() {
    NestedCodec<T>::held() = {
        [](const Json& json, QString* error) -> std::shared_ptr<const T> {
            auto record = T::fromJson(json, error);
            return record ? std::make_shared<const T>(std::move(*record)) : nullptr;
        },
        [](const T& record) -> Json { return record.toJson(); }};
    return true;
}

// As nestedRecord, through the installed reader; with none installed the
// record cannot be read, which fails `r` too.
template <typename T>
std::shared_ptr<const T> nestedThroughCodec(RecordReader& r, const char* key) {
    const Json* o = r.object(key);
    if (!o || !r.ok()) return nullptr;
    const auto read = NestedCodec<T>::held().read;
    QString why = QStringLiteral("no reader for this record");
    auto record = read ? read(*o, &why) : nullptr;
    if (!record) r.fail(nestedFailure(key, why));
    return record;
}

// The nested record written back; null when absent.
template <typename T>
Json writeThroughCodec(const std::shared_ptr<const T>& record) {
    const auto write = NestedCodec<T>::held().write;
    return record && write ? write(*record) : Json();
}

// Each element of a list read with T::fromJson; the first unreadable one
// fails `r`. Empty when missing or null.
template <typename T, typename List>
bool nestedRecordList(RecordReader& r, const char* key, List& out) {
    return r.forEachElement(key, [&](const Json& element) {
        QString why;
        auto record = T::fromJson(element, &why);
        if (!record) {
            r.fail(nestedFailure(key, why));
            return false;
        }
        out.append(std::move(*record));
        return true;
    });
}

}  // namespace app
