#pragma once
// The answer of one request to the serving till: its status (500 when the
// exchange itself failed), the decoded body and, from status 400 on, the
// reason.

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <optional>

namespace app {

struct LanApiResponse {
    int statusCode = 500;
    std::optional<nlohmann::ordered_json> data;
    std::optional<QString> error;
    // The request never reached the serving till (the connection was
    // refused, or its address does not resolve).
    bool notSent = false;

    // An answer as read off the wire. An empty body is no data whatever the
    // status; a body that is not JSON is a failed answer (500).
    static LanApiResponse parse(int statusCode, const QByteArray& body);
    static LanApiResponse failure(const QString& error);
    static LanApiResponse notSentFailure(const QString& error);

    QString toString() const;
};

}  // namespace app
