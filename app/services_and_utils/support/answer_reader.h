#pragma once
// The one road from an answer to what a screen shows: the record, the list,
// or the text to show with Retry. It stands on ApiResponse's verdict, so a
// 200 whose body says "success": false, a 5xx or a body of the wrong shape
// is an error, never an empty record, an empty list or a zero; only a 404
// reads as "not found".

#include "services_and_utils/support/api_response.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class AnswerReader {
public:
    using Json = nlohmann::ordered_json;
    enum class Failure {
        none,
        notFound,    // a 404
        noAnswer,    // refused, cut off or timed out
        refused,     // any other failure status, or "success": false
        unreadable,  // a success whose body is not what was asked for
    };

    // The body's object, or the object under `key` when one is named. An
    // empty list under `key` is an empty object (back ends that write an
    // empty map as []); a whole body of [] is no record (not found).
    static AnswerReader record(const ApiResponse& r, const char* key = nullptr);
    // The same for the answer to a creation, payment or upload (200, 201 or
    // 204 under the verdict); a body without the record fails as
    // unreadable, so a write counts as done only with what it made.
    static AnswerReader createdRecord(const ApiResponse& r, const char* key = nullptr);
    // The object under `key` when the body holds one there that is not
    // null (back ends that wrap their record), else the body's object.
    static AnswerReader recordMaybeUnder(const ApiResponse& r, const char* key);
    // The body's list, or the list under `key` when one is named.
    static AnswerReader list(const ApiResponse& r, const char* key = nullptr);
    // The list under `key` when the body is an object that holds a value
    // there that is not null (back ends that wrap their list), else the
    // body's list.
    static AnswerReader listMaybeUnder(const ApiResponse& r, const char* key);
    // The list under `key` of an object body, where a back end that has
    // nothing leaves the key out: a missing or null `key` is an empty list.
    static AnswerReader listOrNone(const ApiResponse& r, const char* key);
    // What a successful body carries beside its record or list (the paging
    // under "meta", a flag): the value under `key` of an object body; null
    // when the answer failed or its body is no object.
    static const Json& beside(const ApiResponse& r, const char* key);

    bool ok() const { return failure_ == Failure::none; }
    Failure failure() const { return failure_; }
    bool notFound() const { return failure_ == Failure::notFound; }
    // The record or the list read; null when the answer failed.
    const Json& value() const;
    const ApiResponse& answer() const { return answer_; }
    // What to show beside Retry; empty when the answer was read.
    const QString& errorText() const { return error_; }
    // The same with the screen's own words where the answer says none: an
    // unreadable body says so; any other failure shows the back end's
    // message, else `fallback`. Empty when the answer was read.
    QString errorTextOr(const QString& fallback) const;

    // The text of a failed reload after an action that succeeded: the
    // screen keeps what it shows and says the refresh failed.
    // The id of the payment a payment answer confirms, read under
    // "payment", "data" or "data"."payment" (and the body itself when
    // `bodyIsThePayment`); nullopt unless the verdict is a creation. A
    // payment without its id is never done.
    static std::optional<int64_t> paymentId(const ApiResponse& r, bool bodyIsThePayment);

    static QString refreshFailedText(const QString& error);
    // The text a failed answer's body holds under `key` ("error"), when it
    // is non-empty text; the screens that name such a key show it first.
    static std::optional<QString> failureSaid(const ApiResponse& r, const char* key);
    // What a refusal's own body holds under `key` (a code, its details, a
    // flag beside the message): null unless the answer failed (a status
    // outside 2xx, or "success": false) with an object body, so a success's
    // fields are never taken for a refusal's.
    static const Json& refusal(const ApiResponse& r, const char* key);
    static QString unreadableText();
    static QString notFoundText();
    // Calls `each` with every element of a list; nothing for any other value.
    static void forEachRow(const Json& list, const std::function<void(const Json&)>& each);

private:
    AnswerReader(const ApiResponse& r);
    static AnswerReader read(const ApiResponse& r, const char* key, bool creation);
    void fail(Failure why, const QString& fallback);
    // The verdict of the answer; false (and the failure set) when it failed.
    bool judged(bool creation);

    ApiResponse answer_;
    const Json* value_ = nullptr;
    Failure failure_ = Failure::none;
    QString error_;
};

// One row of a list: the record read, or why the row could not be read.
// Unreadable rows stay in the list so a count or a total never silently
// leaves one out.
template <typename T>
struct ReadRow {
    std::optional<T> record;
    QString unreadable;
    bool readable() const { return record.has_value(); }
};

// Each element of `list` read with T::fromJson(element, &why), in order.
template <typename T>
QList<ReadRow<T>> readRows(const nlohmann::ordered_json& list) {
    QList<ReadRow<T>> rows;
    AnswerReader::forEachRow(list, [&rows](const nlohmann::ordered_json& element) {
        ReadRow<T> row;
        QString why;
        row.record = T::fromJson(element, &why);
        if (!row.record) row.unreadable = why.isEmpty() ? QStringLiteral("unreadable") : why;
        rows.append(std::move(row));
    });
    return rows;
}

// A record of the answer read with T::fromJson: the record, or the
// answer's error (a record T cannot read is an unreadable answer).
template <typename T>
struct ReadRecord {
    std::optional<T> record;
    AnswerReader::Failure failure = AnswerReader::Failure::none;
    QString error;
    bool ok() const { return record.has_value(); }
    bool notFound() const { return failure == AnswerReader::Failure::notFound; }
};

// The record of an answer already judged, read with T::fromJson.
template <typename T>
ReadRecord<T> readRecord(const AnswerReader& a) {
    ReadRecord<T> out;
    if (!a.ok()) {
        out.failure = a.failure();
        out.error = a.errorText();
        return out;
    }
    QString why;
    out.record = T::fromJson(a.value(), &why);
    if (!out.record) {
        out.failure = AnswerReader::Failure::unreadable;
        out.error = AnswerReader::unreadableText();
    }
    return out;
}

template <typename T>
ReadRecord<T> readRecord(const ApiResponse& r, const char* key = nullptr) {
    return readRecord<T>(AnswerReader::record(r, key));
}

}  // namespace app
