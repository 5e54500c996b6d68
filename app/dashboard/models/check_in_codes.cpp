#include "check_in_codes.h"

#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/text_service.h"

#include <nlohmann/json.hpp>

#include <QUrl>

namespace app {
namespace check_in_codes_impl {

using Json = nlohmann::ordered_json;

// "host" or "host:port" of the configured web host, lower case.
QString authorityOf(const QUrl& url) {
    QString a = url.host().toLower();
    if (url.port() != -1) a += QLatin1Char(':') + QString::number(url.port());
    return a;
}

QString normalHost(QString host) {
    host = host.trimmed().toLower();
    const int scheme = host.indexOf(QStringLiteral("://"));
    if (scheme >= 0) host = host.mid(scheme + 3);
    const int slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0) host.truncate(slash);
    return host;
}

CodeId typedId(const QString& text, const char* wanted) {
    CodeId out;
    Json j = Json::parse(text.toStdString(), nullptr, false);
    if (j.is_discarded()) {
        out.failure = QStringLiteral("the code is not valid JSON");
        return out;
    }
    if (!j.is_object()) return out;
    const std::optional<QString> type = lenient::optTextAt(j, "type");
    if (!type || *type != QLatin1String(wanted)) return out;
    const Json& id = lenient::at(j, "id");
    if (id.is_number_integer()) {
        out.id = id.get<int64_t>();
    } else if (id.is_string()) {
        bool ok = false;
        const qlonglong v = QString::fromStdString(id.get<std::string>()).toLongLong(&ok);
        if (ok) out.id = v;
    }
    return out;
}

}  // namespace check_in_codes_impl

using namespace check_in_codes_impl;

CheckInCodeKind CheckInCodes::classify(const QString& text, const QString& webHost) {
    if (text.trimmed().startsWith(QLatin1Char('{'))) return CheckInCodeKind::sessionCode;
    if (memberUserName(text, webHost)) return CheckInCodeKind::memberCard;
    return CheckInCodeKind::unknown;
}

std::optional<QString> CheckInCodes::memberUserName(const QString& raw, const QString& webHost) {
    const QString host = normalHost(webHost);
    const QString text = raw.trimmed();
    if (host.isEmpty() || text.isEmpty()) return std::nullopt;
    const QString link = text.startsWith(QLatin1String("http")) ? text : QStringLiteral("https://") + text;
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    if (authorityOf(url) != host && url.host().toLower() != host) return std::nullopt;
    // Segments as sent, so an encoded "/" inside the name stays inside it.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const int my = segments.indexOf(QStringLiteral("my"));
    if (my < 0 || my + 1 >= segments.size()) return std::nullopt;
    const QString name = QUrl::fromPercentEncoding(segments.at(my + 1).toUtf8());
    if (!TextService::usableInPath(name)) return std::nullopt;
    return name;
}

CodeId CheckInCodes::sessionId(const QString& text) { return typedId(text, "session"); }
CodeId CheckInCodes::orderId(const QString& text) { return typedId(text, "order"); }

std::optional<QString> CheckInCodes::memberPath(const QString& userName) {
    return TextService::userNamePath(QStringLiteral("business_users/by-username/"), userName);
}

std::optional<QString> CheckInCodes::userPath(const QString& userName) {
    return TextService::userNamePath(QStringLiteral("users/by-username/"), userName);
}

}  // namespace app
