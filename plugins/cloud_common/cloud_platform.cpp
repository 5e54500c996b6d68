#include "cloud_platform.h"

#include "cloud_session.h"
#include "embedding/binary_messenger.h"
#include "embedding/json_values.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

namespace cloud {

const Json& HttpAnswer::json() const {
    static const Json kNull;
    return body ? *body : kNull;
}

CloudPlatform::CloudPlatform(QObject* parent)
    : QObject(parent), session_(new CloudSession(this)) {
    setObjectName(QStringLiteral("tavu_cloud_platform"));
}

CloudPlatform* CloudPlatform::forMessenger(embedding::BinaryMessenger* messenger) {
    if (auto p = messenger->findChild<CloudPlatform*>(QStringLiteral("tavu_cloud_platform"), Qt::FindDirectChildrenOnly))
        return p;
    return new CloudPlatform(messenger);
}

void CloudPlatform::initialize(const CloudOptions& options) {
    const bool projectChanged = !initialized_ || options.projectId != options_.projectId;
    options_ = options;
    initialized_ = true;
    if (projectChanged) session_->restore();
    Q_EMIT initialized();
}

void CloudPlatform::send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                         const QByteArray& contentType, const QString& bearer,
                         std::function<void(const HttpAnswer&)> done) {
    sendAuthorized(verb, url, body, contentType, bearer.isEmpty() ? QByteArray() : "Bearer " + bearer.toUtf8(),
                   std::move(done));
}

void CloudPlatform::sendAuthorized(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                   const QByteArray& contentType, const QByteArray& authorization,
                                   std::function<void(const HttpAnswer&)> done) {
    QNetworkRequest request(url);
    request.setTransferTimeout(options_.timeoutMs);
    request.setRawHeader("Accept", "application/json");
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!authorization.isEmpty()) request.setRawHeader("Authorization", authorization);
    if (!network_) network_ = new QNetworkAccessManager(this);
    QNetworkReply* reply = network_->sendCustomRequest(request, verb, body);
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        HttpAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (answer.status == 0) answer.networkError = reply->errorString();
        const QByteArray bytes = reply->readAll();
        if (embedding::jsonNestedDeeperThan(std::string_view(bytes.constData(), size_t(bytes.size())))) {
            // Refused unread, as a failed request whatever its status.
            answer.status = 500;
            answer.body = std::make_shared<Json>(
                Json{{"error", {{"status", "INTERNAL"}, {"message", "answer nested too deeply"}}}});
            return done(answer);
        }
        auto parsed = std::make_shared<Json>(Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false));
        if (parsed->is_discarded()) *parsed = nullptr;
        answer.body = std::move(parsed);
        done(answer);
    });
}

}  // namespace cloud
