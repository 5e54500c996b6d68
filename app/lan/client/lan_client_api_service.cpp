#include "lan/client/lan_client_api_service.h"

#include "lan/models/lan_config_service.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/text_service.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace app {
namespace lan_client_api_service {

QNetworkAccessManager* network() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

}  // namespace lan_client_api_service

LanClientApiService::LanClientApiService(LanServerInfo server, std::chrono::milliseconds timeout,
                                         std::optional<int64_t> businessId)
    : server_(std::move(server)), timeout_(timeout), businessId_(businessId) {}

QUrl LanClientApiService::buildUrl(const QString& endpoint, const Query& query) const {
    QString path = endpoint;
    if (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    if (!path.startsWith(QLatin1String("api/v1/"))) path.prepend(QLatin1String("api/v1/"));
    QString text = server_.url() + QLatin1Char('/') + path;
    if (!query.isEmpty()) {
        QStringList pairs;
        for (const auto& [name, value] : query)
            pairs << QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
        text += QLatin1Char('?') + pairs.join(QLatin1Char('&'));
    }
    return QUrl(text, QUrl::StrictMode);
}

LanClientApiService::Headers LanClientApiService::headers() const {
    LanConfigService& configs = LanConfigService::instance();
    std::optional<LanConfig> config = businessId_ ? std::optional<LanConfig>(configs.getConfig(*businessId_))
                                                  : configs.currentConfig();
    const QString device = config && config->deviceId && !config->deviceId->isEmpty() ? *config->deviceId
                                                                                      : QStringLiteral("unknown_device");
    Headers h{{"accept", "application/json"},
              {"content-type", "application/json; charset=UTF-8"},
              {"X-Device-ID", device.toUtf8()}};
    if (config && config->serverPassword && !config->serverPassword->isEmpty())
        h.append({"X-LAN-Auth", config->serverPassword->toUtf8()});
    return h;
}

void LanClientApiService::get(const QString& endpoint, const Query& query, Done done) const {
    send("GET", buildUrl(endpoint, query), std::nullopt, {}, std::move(done));
}

void LanClientApiService::post(const QString& endpoint, const std::optional<Json>& body, Done done,
                               const QString& idempotencyKey) const {
    std::optional<QByteArray> bytes;
    if (body) bytes = QByteArray::fromStdString(body->dump());
    send("POST", buildUrl(endpoint), bytes, idempotencyKey, std::move(done));
}

void LanClientApiService::put(const QString& endpoint, const std::optional<Json>& body, Done done) const {
    std::optional<QByteArray> bytes;
    if (body) bytes = QByteArray::fromStdString(body->dump());
    send("PUT", buildUrl(endpoint), bytes, {}, std::move(done));
}

void LanClientApiService::del(const QString& endpoint, Done done) const {
    send("DELETE", buildUrl(endpoint), std::nullopt, {}, std::move(done));
}

void LanClientApiService::isServerReachable(std::function<void(bool)> done) const {
    get(QStringLiteral("lan/status"), {}, [done](const LanApiResponse& r) {
        if (done) done(ApiResponse::successStatus(r.statusCode));
    });
}

void LanClientApiService::send(const QByteArray& method, const QUrl& url, const std::optional<QByteArray>& body,
                               const QString& idempotencyKey, Done done) const {
    const QString verb = QString::fromLatin1(method);
    qDebug().noquote() << QStringLiteral("LanClientApiService: ") + verb + QLatin1Char(' ') + url.toString();
    auto finish = [done, verb](const LanApiResponse& r) {
        if (r.statusCode == 500 && r.error && !r.data)
            qDebug().noquote() << QStringLiteral("LanClientApiService: ") + verb + QStringLiteral(" error: ") + *r.error;
        if (done) done(r);
    };
    if (!url.isValid()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [finish, e = url.errorString()] {
            finish(LanApiResponse::notSentFailure(QStringLiteral("Not sent: ") + e));
        });
        return;
    }
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers()) request.setRawHeader(name, value);
    if (!idempotencyKey.isEmpty()) request.setRawHeader("Idempotency-Key", idempotencyKey.toUtf8());
    QNetworkAccessManager* nam = lan_client_api_service::network();
    QNetworkReply* reply = body ? nam->sendCustomRequest(request, method, *body) : nam->sendCustomRequest(request, method);

    auto timedOut = std::make_shared<bool>(false);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(timeout_);
    const qint64 ms = timeout_.count();
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timedOut, finish, ms] {
        reply->deleteLater();
        if (*timedOut) {
            finish(LanApiResponse::failure(TextService::noAnswerWithin(ms)));
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            // No connection was made: the serving till received nothing.
            const QNetworkReply::NetworkError e = reply->error();
            if (e == QNetworkReply::ConnectionRefusedError || e == QNetworkReply::HostNotFoundError)
                finish(LanApiResponse::notSentFailure(QStringLiteral("Not sent: the serving till could not be reached (") +
                                                      reply->errorString() + QLatin1Char(')')));
            else
                finish(LanApiResponse::failure(reply->errorString()));
            return;
        }
        finish(LanApiResponse::parse(status.toInt(), reply->readAll()));
    });
}

}  // namespace app
