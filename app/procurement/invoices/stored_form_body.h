#pragma once
// The body of a sales form that may edit a stored document (the delivery
// note and the invoice): a create sends only what is set; an edit sends what
// the form holds, a value the person emptied (or a link cleared) as null,
// and an untouched date or rate exactly as stored. The form compares the
// body with the one it opened with, so an edit that changes nothing sends
// nothing. Keys go in the order they are added.

#include <nlohmann/json.hpp>

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace app {

class StoredFormBody {
public:
    using Json = nlohmann::ordered_json;

    // `stored`: the document being edited, or null for a create.
    explicit StoredFormBody(const Json* stored) : stored_(stored) {}

    void put(const char* key, Json value) { b_[key] = std::move(value); }
    void id(const char* key, std::optional<int64_t> now);
    // Trimmed; an empty text is left out (null on an edit that had one).
    void text(const char* key, const QString& now);
    void date(const char* key, const std::optional<QDate>& now);
    // The rate as typed: a real; untouched, the stored value; emptied, null.
    void rate(const char* key, const QString& typed);
    Json take() { return std::move(b_); }

    // A stored date or stamp as the local day it names.
    static std::optional<QDate> storedDay(const Json& document, const char* key);
    // A stored rate as the field shows it ("3700.0", "3.5"); "" without one.
    static QString rateText(const Json& value);
    // A typed rate through the one amount reading; none when it does not read.
    static std::optional<double> rateOf(const QString& typed);

private:
    bool storedHas(const char* key) const;

    const Json* stored_;
    Json b_ = Json::object();
};

}  // namespace app
