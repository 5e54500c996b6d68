#pragma once
// The sample account signed in on the sample back end through its own routes,
// for drives that build the application root themselves instead of starting
// the program: the token stored where the program reads it, and the first
// business on the account's list with the account's membership of it.

#include "auth/auth_world.h"
#include "business/business.h"
#include "business_user/business_user.h"
#include "sample_backend.h"
#include "services_and_utils/support/backend_web_host.h"
#include "support/fake_channels.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>
#include <optional>

namespace testsupport {

struct SampleMembership {
    std::shared_ptr<const app::Business> business;
    std::shared_ptr<const app::BusinessUser> member;
};

inline std::optional<SampleMembership> signInOnSampleBackend(AuthWorld& world, demo::SampleBackend& sample) {
    world.env.set("TAVU_API_BASE_URL", sample.rest().baseUrl().toUtf8());
    world.env.set("TAVU_WEB_HOST", (sample.restOrigin() + "/").toUtf8());
    app::AppSettings::reload();
    app::BackendWebHost::setAddress(sample.restOrigin() + "/");
    QNetworkAccessManager net;
    auto call = [&](const QByteArray& verb, const QString& route, const QByteArray& body, const QByteArray& bearer) {
        QNetworkRequest request(QUrl(sample.rest().baseUrl() + route));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Accept", "application/json");
        if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer);
        QNetworkReply* reply = net.sendCustomRequest(request, verb, body);
        waitUntil([&] { return reply->isFinished(); }, 5000);
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return Json::parse(answer.toStdString(), nullptr, false);
    };
    const Json in = call("POST", "auth/login",
                         QByteArray(R"({"email":")") + demo::SampleBackend::kEmail + R"(","password":")" +
                             demo::SampleBackend::kPassword + R"("})",
                         {});
    const QByteArray token = QByteArray::fromStdString(in.value("token", std::string()));
    if (token.isEmpty()) return std::nullopt;
    app::PrefsService::setString(app::AuthService::kTokenKey, QString::fromUtf8(token));
    const Json list = call("GET", "business/list", {}, token);
    if (!list.is_array() || list.empty()) return std::nullopt;
    auto business = app::Business::fromJson(list[0]["business"]);
    auto member = app::BusinessUser::fromJson(list[0]);
    if (!business || !member) return std::nullopt;
    return SampleMembership{std::make_shared<const app::Business>(*business),
                            std::make_shared<const app::BusinessUser>(*member)};
}

}  // namespace testsupport
