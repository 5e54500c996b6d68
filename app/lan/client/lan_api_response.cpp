#include "lan/client/lan_api_response.h"

namespace app {

LanApiResponse LanApiResponse::parse(int statusCode, const QByteArray& body) {
    LanApiResponse r;
    r.statusCode = statusCode;
    if (!body.trimmed().isEmpty()) {
        try {
            r.data = nlohmann::ordered_json::parse(body.toStdString());
        } catch (const std::exception& e) {
            return failure(QStringLiteral("Failed to parse response: ") + QString::fromUtf8(e.what()));
        }
    }
    if (statusCode < 400) return r;
    r.error = QStringLiteral("Request failed");
    if (r.data && r.data->is_object()) {
        auto it = r.data->find("error");
        if (it != r.data->end() && it->is_string()) r.error = QString::fromStdString(it->get<std::string>());
    }
    return r;
}

LanApiResponse LanApiResponse::failure(const QString& error) {
    LanApiResponse r;
    r.statusCode = 500;
    r.error = error;
    return r;
}

LanApiResponse LanApiResponse::notSentFailure(const QString& error) {
    LanApiResponse r = failure(error);
    r.notSent = true;
    return r;
}

QString LanApiResponse::toString() const {
    return QStringLiteral("LanApiResponse(statusCode: %1, error: %2)")
        .arg(statusCode)
        .arg(error.value_or(QStringLiteral("null")));
}

}  // namespace app
