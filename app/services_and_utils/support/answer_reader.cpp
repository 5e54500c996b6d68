/*
 * Turns an answer into one object or list of its body, or into a failure with a text to show. The
 * factories put the answer through judged() first and look at the body's shape only once the
 * verdict is good, so a refusal's body never passes for a record. The value is a pointer into the
 * body, not a copy; it stays valid because a reader keeps its own ApiResponse, which shares that
 * body. The static helpers such as beside() and refusal() build no reader and look straight into
 * the answer given.
 */
#include "services_and_utils/support/answer_reader.h"

#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {
namespace {

// Static, because value_ may still point here after read() has returned; a local object would
// leave it dangling.
const AnswerReader::Json& emptyObject() {
    static const AnswerReader::Json o = AnswerReader::Json::object();
    return o;
}

const AnswerReader::Json& nullValue() {
    static const AnswerReader::Json n;
    return n;
}

const AnswerReader::Json& emptyList() {
    static const AnswerReader::Json l = AnswerReader::Json::array();
    return l;
}

}  // namespace

AnswerReader::AnswerReader(const ApiResponse& r) : answer_(r) {}

// Drops the value too, since createdRecord() can fail a reader that read() had passed. An
// unreadable body came with a success, so its own message may well say that all went well; the
// fallback is used instead.
void AnswerReader::fail(Failure why, const QString& fallback) {
    failure_ = why;
    value_ = nullptr;
    error_ = why == Failure::unreadable ? fallback : answer_.messageToShow(fallback);
}

AnswerReader AnswerReader::record(const ApiResponse& r, const char* key) { return read(r, key, false); }

AnswerReader AnswerReader::createdRecord(const ApiResponse& r, const char* key) {
    AnswerReader a = read(r, key, true);
    // Catches what read() lets through: a 201 with {}, or with [] under the key, which read()
    // turns into an empty object. A 204 without a body has failed there already, as null is no
    // object.
    if (a.ok() && a.value_->empty()) a.fail(Failure::unreadable, unreadableText());
    return a;
}

bool AnswerReader::judged(bool creation) {
    // Asked first: a 404 fails both verdicts below too and would be reported as refused.
    if (answer_.statusCode() == 404) {
        fail(Failure::notFound, notFoundText());
        return false;
    }
    if (creation ? !answer_.created() : !answer_.succeeded()) {
        // The status cannot tell these apart: an unanswered request carries 500, just as a
        // server's own failure may.
        if (answer_.gotNoAnswer()) fail(Failure::noAnswer, QStringLiteral("Request timed out"));
        else fail(Failure::refused, QStringLiteral("Request failed with status %1").arg(answer_.statusCode()));
        return false;
    }
    return true;
}

AnswerReader AnswerReader::read(const ApiResponse& r, const char* key, bool creation) {
    AnswerReader a(r);
    if (!a.judged(creation)) return a;
    const Json* v = &r.data();
    // A whole body of [] is no object: the record asked for is not there
    // (for a write, what it made is not there: unreadable).
    if (!key && v->is_array() && v->empty()) {
        if (creation) a.fail(Failure::unreadable, unreadableText());
        else a.fail(Failure::notFound, notFoundText());
        return a;
    }
    // A key is looked up in an object only; any other body does not hold it.
    if (key) v = v->is_object() ? &lenient::at(*v, key) : &nullValue();
    // {"lines": []} asked for by "lines" becomes {}; a list with elements stays a list and fails
    // the next test.
    if (key && v->is_array() && v->empty()) v = &emptyObject();
    if (!v->is_object()) {
        a.fail(Failure::unreadable, unreadableText());
        return a;
    }
    a.value_ = v;
    return a;
}

AnswerReader AnswerReader::recordMaybeUnder(const ApiResponse& r, const char* key) {
    const Json& body = r.data();
    // Only null leads to the whole body: {"data": 7} counts as wrapped and fails as unreadable,
    // rather than passing the wrapper off as the record.
    const bool wrapped = body.is_object() && !lenient::at(body, key).is_null();
    return read(r, wrapped ? key : nullptr, false);
}

AnswerReader AnswerReader::list(const ApiResponse& r, const char* key) {
    AnswerReader a(r);
    if (!a.judged(false)) return a;
    const Json* v = &r.data();
    if (key) v = v->is_object() ? &lenient::at(*v, key) : &nullValue();
    // Null is no list, so a success that lacks its list fails here; listOrNone() takes that case
    // as empty.
    if (!v->is_array()) {
        a.fail(Failure::unreadable, unreadableText());
        return a;
    }
    a.value_ = v;
    return a;
}

AnswerReader AnswerReader::listMaybeUnder(const ApiResponse& r, const char* key) {
    const Json& body = r.data();
    const bool wrapped = body.is_object() && !lenient::at(body, key).is_null();
    return list(r, wrapped ? key : nullptr);
}

AnswerReader AnswerReader::listOrNone(const ApiResponse& r, const char* key) {
    AnswerReader a(r);
    if (!a.judged(false)) return a;
    if (!r.data().is_object()) {
        a.fail(Failure::unreadable, unreadableText());
        return a;
    }
    const Json& v = lenient::at(r.data(), key);  // rules: allow body-field-by-lenient-hand - the reader itself
    if (v.is_null()) {
        a.value_ = &emptyList();
        return a;
    }
    if (!v.is_array()) {
        a.fail(Failure::unreadable, unreadableText());
        return a;
    }
    a.value_ = &v;
    return a;
}

const AnswerReader::Json& AnswerReader::beside(const ApiResponse& r, const char* key) {
    if (!r.succeeded() || !r.data().is_object()) return nullValue();
    return lenient::at(r.data(), key);  // rules: allow body-field-by-lenient-hand - the reader itself
}

const AnswerReader::Json& AnswerReader::value() const { return value_ ? *value_ : nullValue(); }

std::optional<int64_t> AnswerReader::paymentId(const ApiResponse& r, bool bodyIsThePayment) {
    if (!r.created() || !r.data().is_object()) return std::nullopt;
    auto idOf = [](const Json& o) -> std::optional<int64_t> {
        if (!o.is_object()) return std::nullopt;
        return wholeNumber(lenient::at(o, "id"));
    };
    const Json& body = r.data();
    // The nested places go before the body: {"id": 9, "payment": {"id": 4}} gives 4 even when
    // bodyIsThePayment is true.
    for (const char* key : {"payment", "data"}) {
        const Json& inner = lenient::at(body, key);
        if (auto id = idOf(inner)) return id;
        if (auto id = inner.is_object() ? idOf(lenient::at(inner, "payment")) : std::nullopt) return id;
    }
    return bodyIsThePayment ? idOf(body) : std::nullopt;
}

QString AnswerReader::refreshFailedText(const QString& error) {
    return QStringLiteral("The refresh failed: %1").arg(error);
}

std::optional<QString> AnswerReader::failureSaid(const ApiResponse& r, const char* key) {
    if (!r.data().is_object()) return std::nullopt;
    const Json& said = lenient::at(r.data(), key);  // rules: allow body-field-by-lenient-hand - the reader itself
    if (!said.is_string()) return std::nullopt;
    const QString text = QString::fromStdString(said.get<std::string>());
    if (text.isEmpty()) return std::nullopt;
    return text;
}

const AnswerReader::Json& AnswerReader::refusal(const ApiResponse& r, const char* key) {
    // Not the opposite of succeeded(): a 201 fails that verdict yet is no refusal, so its fields
    // are not given out here.
    const bool refused = !ApiResponse::successStatus(r.statusCode()) || r.saysSuccessFalse();
    if (!refused || !r.data().is_object()) return nullValue();
    return lenient::at(r.data(), key);  // rules: allow body-field-by-lenient-hand - the reader itself
}

QString AnswerReader::errorTextOr(const QString& fallback) const {
    if (ok()) return QString();
    // The answer is asked again because error_ was already filled with a stock text: for a 503
    // without words of its own, errorText() says "Request failed with status 503", while this
    // gives the caller's fallback.
    return failure_ == Failure::unreadable ? error_ : answer_.messageToShow(fallback);
}

QString AnswerReader::unreadableText() { return ApiResponse::unreadableText(); }

QString AnswerReader::notFoundText() { return QStringLiteral("Not found"); }

void AnswerReader::forEachRow(const Json& list, const std::function<void(const Json&)>& each) {
    // nlohmann would also loop over an object's values, or once over a lone number or text; this
    // keeps those from passing as rows.
    if (!list.is_array()) return;
    for (const auto& element : list) each(element);
}

}  // namespace app
