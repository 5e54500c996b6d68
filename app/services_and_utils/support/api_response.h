#pragma once
// The result of every REST request, from the cloud or the local network.
// Failures on the way are answers too: status 500 with the failure's text.

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace app {

class ApiResponse {
public:
    using Json = nlohmann::ordered_json;

    ApiResponse();  // status 0, nothing else

    // The four fields from a status, an error and a decoded body. nullopt when
    // the body is an object whose "message" is neither a text nor null.
    static std::optional<ApiResponse> fromValues(int statusCode, std::optional<QString> error,
                                                 const Json* bodyFromTheThingie);
    // The same, keeping the decoded body itself (no copy is made).
    static std::optional<ApiResponse> fromValues(int statusCode, std::optional<QString> error,
                                                 std::shared_ptr<const Json> body);
    static std::optional<ApiResponse> fromValues(int statusCode, std::optional<QString> error);
    // Status 500 with the failure's text and no body.
    static ApiResponse failure(const QString& error);
    // The same for a request that heard no answer at all (refused, cut off,
    // timed out), which a selling screen may carry on offline.
    static ApiResponse unanswered(const QString& error);
    bool gotNoAnswer() const { return noAnswer_; }
    // The same for a request that never left: nothing took the connection
    // (refused, no such host), so nothing was received and nothing made.
    static ApiResponse notSent(const QString& error);
    bool wasNotSent() const { return notSent_; }
    // Answered on the shop floor (this serving till's own local API or the
    // serving till over the local network), in the shop floor's shapes.
    bool fromShopFloor() const { return shopFloor_; }
    ApiResponse& markFromShopFloor() {
        shopFloor_ = true;
        return *this;
    }
    // Status 500 for an answer whose body could not be decoded: error()
    // keeps the decoder's words for the log; a screen shows unreadableText().
    static ApiResponse unreadableBody(const QString& why);
    bool bodyUnreadable() const { return unreadable_; }
    static QString unreadableText();
    // An answer handed over undecoded: data() is null, rawBody() the bytes.
    static ApiResponse undecoded(int statusCode, std::shared_ptr<const QByteArray> body);

    // The decoded body; a null value when there is none.
    const Json& data() const;
    bool hasData() const;
    // The body's bytes (UTF-8) when the request asked to keep them; nullptr
    // otherwise. Such an answer carries no decoded body.
    const QByteArray* rawBody() const { return raw_.get(); }
    int statusCode() const { return statusCode_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<QString>& message() const { return message_; }

    // The texts of an "errors" object of the body, in order, one per line.
    std::optional<QString> validationErrors() const;
    // validationErrors when there are any, else message.
    std::optional<QString> detailedMessage() const;

    // The one verdict of an answer; no caller compares status codes with
    // 2xx itself. A read succeeds on 200; a call that creates, pays or
    // uploads on 200, 201 or 204; a delete on 200 or 204. A body whose
    // "success" is false is a failure whatever the status.
    bool succeeded() const;
    bool created() const;
    bool deleted() const;
    bool saysSuccessFalse() const;
    // A status in the success range (2xx), whatever a body says: for what
    // hears a status with no answer's verdict (pictures, the local
    // network's pairing and ping) and for telling a 2xx refusal apart.
    static bool successStatus(int statusCode) { return statusCode >= 200 && statusCode < 300; }
    // The text a screen shows for this answer when it failed: its
    // validation errors or message, else the failure's own text (for a
    // body that could not be decoded, plain words, never the decoder's),
    // else `fallback`.
    QString messageToShow(const QString& fallback) const;

private:
    std::shared_ptr<const Json> data_;  // null pointer: no body
    std::shared_ptr<const QByteArray> raw_;
    int statusCode_ = 0;
    std::optional<QString> error_;
    std::optional<QString> message_;
    bool noAnswer_ = false;
    bool notSent_ = false;
    bool unreadable_ = false;
    bool shopFloor_ = false;
};

}  // namespace app
