/*
 * Holds the answer to one request and judges it. The factories fix its state: fromValues() for a
 * decoded body, undecoded() for raw bytes, and failure(), on which the special failures build by
 * adding a flag. The verdicts then combine the status with the body's "success", and
 * messageToShow() looks for its text in the body, then the flag, then the error. Copies share one
 * constant body, so they are cheap and cannot change each other's data.
 */
#include "api_response.h"

#include "lenient_json.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace app {
namespace {

const ApiResponse::Json& nullJson() {
    static const ApiResponse::Json n;
    return n;
}

// Texts go out as they are, since dump() would put quotes round them. The replace handler stands
// in for bytes that are not valid UTF-8, on which dump() throws by default.
QString elementText(const ApiResponse::Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace

ApiResponse::ApiResponse() = default;

std::optional<ApiResponse> ApiResponse::fromValues(int statusCode, std::optional<QString> error,
                                                   const Json* bodyFromTheThingie) {
    return fromValues(statusCode, std::move(error),
                      bodyFromTheThingie ? std::make_shared<const Json>(*bodyFromTheThingie) : nullptr);
}

std::optional<ApiResponse> ApiResponse::fromValues(int statusCode, std::optional<QString> error,
                                                   std::shared_ptr<const Json> body) {
    ApiResponse r;
    r.statusCode_ = statusCode;
    r.error_ = std::move(error);
    // A JSON null counts as no body, so hasData() is false for it.
    if (body && !body->is_null()) {
        if (body->is_object()) {
            auto it = body->find("message");
            if (it != body->end() && !it->is_null()) {
                // {"message": 5} costs the whole answer, not just its message, so callers must
                // handle nullopt.
                if (!it->is_string()) return std::nullopt;
                r.message_ = QString::fromStdString(it->get<std::string>());
            }
        }
        r.data_ = std::move(body);
    }
    return r;
}

std::optional<ApiResponse> ApiResponse::fromValues(int statusCode, std::optional<QString> error) {
    // nullptr picks the raw pointer overload, which passes on an empty shared_ptr.
    return fromValues(statusCode, std::move(error), nullptr);
}

ApiResponse ApiResponse::failure(const QString& error) {
    ApiResponse r;
    r.statusCode_ = 500;
    r.error_ = error;
    return r;
}

// With no decoded body there is no "success" to read, so the verdicts rest on the status alone.
ApiResponse ApiResponse::undecoded(int statusCode, std::shared_ptr<const QByteArray> body) {
    ApiResponse r;
    r.statusCode_ = statusCode;
    r.raw_ = std::move(body);
    return r;
}

ApiResponse ApiResponse::unanswered(const QString& error) {
    ApiResponse r = failure(error);
    r.noAnswer_ = true;
    return r;
}

ApiResponse ApiResponse::notSent(const QString& error) {
    // Built on unanswered(), so gotNoAnswer() is true here as well.
    ApiResponse r = unanswered(error);
    r.notSent_ = true;
    return r;
}

const ApiResponse::Json& ApiResponse::data() const { return data_ ? *data_ : nullJson(); }

bool ApiResponse::hasData() const { return data_ != nullptr; }

std::optional<QString> ApiResponse::validationErrors() const {
    if (!data_ || !data_->is_object()) return std::nullopt;
    auto errors = data_->find("errors");
    if (errors == data_->end() || !errors->is_object()) return std::nullopt;
    QStringList lines;
    // {"name": ["Required"], "qty": "Too low", "tax": 3} gives the lines "Required" and "Too low":
    // field names are dropped, and a value that is neither list nor text is passed over.
    for (const auto& [field, value] : errors->items()) {
        if (value.is_array()) {
            for (const auto& element : value) lines << elementText(element);
        } else if (value.is_string()) {
            lines << elementText(value);
        }
    }
    if (lines.isEmpty()) return std::nullopt;
    return lines.join('\n');
}

std::optional<QString> ApiResponse::detailedMessage() const {
    if (auto v = validationErrors()) return v;
    return message_;
}

bool ApiResponse::saysSuccessFalse() const {
    if (!data_ || !data_->is_object()) return false;
    const std::optional<bool> success = lenient::optBoolAt(*data_, "success");
    // Without a flag that reads as a boolean, the status decides.
    return success.has_value() && !*success;
}

bool ApiResponse::succeeded() const { return statusCode_ == 200 && !saysSuccessFalse(); }

// 204 is how some back ends confirm a creation or an upload with no body;
// reading it as a failure would send a committed sale again.
bool ApiResponse::created() const {
    return (statusCode_ == 200 || statusCode_ == 201 || statusCode_ == 204) && !saysSuccessFalse();
}

bool ApiResponse::deleted() const { return (statusCode_ == 200 || statusCode_ == 204) && !saysSuccessFalse(); }

ApiResponse ApiResponse::unreadableBody(const QString& why) {
    ApiResponse r = failure(why);
    r.unreadable_ = true;
    return r;
}

QString ApiResponse::unreadableText() { return QStringLiteral("The server's answer could not be read"); }

QString ApiResponse::messageToShow(const QString& fallback) const {
    if (auto m = detailedMessage(); m && !m->trimmed().isEmpty()) return *m;
    // Must come before error_, which holds the decoder's words for such an answer.
    if (unreadable_) return unreadableText();
    if (error_ && !error_->trimmed().isEmpty()) return *error_;
    return fallback;
}

}  // namespace app
