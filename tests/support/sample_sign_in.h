#pragma once
// The sample account signed in on the sample back end through its own routes,
// for drives that build the application root themselves instead of starting
// the program: the token and the user stored where the program reads them, and a business
// on the account's list (the first unless named) with the account's
// membership of it; and a root of the interface with that business open.

#include "auth/auth_world.h"
#include "business/business.h"
#include "business/entity_management.h"
#include "business_user/business_user.h"
#include "services_and_utils/ui/my_app.h"
#include "sample_backend.h"
#include "services_and_utils/support/backend_web_host.h"
#include "services_and_utils/ui/modal_overlay.h"
#include "support/fake_channels.h"
#include "support/fake_connectivity.h"
#include "support/toast_recorder.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>
#include <optional>

namespace testsupport {

struct SampleMembership {
    std::shared_ptr<const app::Business> business;
    std::shared_ptr<const app::BusinessUser> member;
};

inline std::optional<SampleMembership> signInOnSampleBackend(AuthWorld& world, demo::SampleBackend& sample,
                                                             int businessId = 0) {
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
        waitUntil([&] { return reply->isFinished(); });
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
    // The user too, as a finished sign-in stores it: without it the program
    // takes the account for signed out.
    if (in.contains("user") && in["user"].is_object()) {
        const auto user = app::UserModel::fromJson(in["user"]);
        if (!user) return std::nullopt;
        app::PrefsService::setString(app::AuthService::kUserKey, QString::fromStdString(user->toJson().dump()));
    }
    const Json list = call("GET", "business/list", {}, token);
    if (!list.is_array() || list.empty()) return std::nullopt;
    size_t at = 0;
    while (businessId != 0 && at < list.size() && list[at]["business"].value("id", 0) != businessId) ++at;
    if (at == list.size()) return std::nullopt;
    auto business = app::Business::fromJson(list[at]["business"]);
    auto member = app::BusinessUser::fromJson(list[at]);
    if (!business || !member) return std::nullopt;
    return SampleMembership{std::make_shared<const app::Business>(*business),
                            std::make_shared<const app::BusinessUser>(*member)};
}

// The sample account signed in against the sample back end, a root of the
// interface shown with the business open (the first of the account's list
// unless named) over a plain first page, and the toasts it shows. Pages are
// registered by the test.
struct SampleShopRoot {
    AuthWorld world;
    demo::SampleBackend sample;
    std::unique_ptr<app::MyApp> root;
    // Made after the root: the root sets its own toast presenter.
    std::unique_ptr<ToastRecorder> toasts;
    bool ok = false;
    explicit SampleShopRoot(int businessId = 0, QSize size = QSize(1000, 1100)) {
        if (!sample.start()) return;
        const auto signedIn = signInOnSampleBackend(world, sample, businessId);
        if (!signedIn) return;
        app::ModalOverlay::setAnimationMs(0);
        FakeConnectivity::instance().set(true, false);
        // A plain first page, as a test root has: the splash would hand over
        // to the business list on its own timer and take the pages pushed
        // over it with it.
        auto first = new QWidget;
        first->setObjectName(QStringLiteral("sampleRootFirstPage"));
        root = std::make_unique<app::MyApp>(first);
        root->holder<app::EntityManagement>()->editBusinessModel(signedIn->business, false);
        root->holder<app::EntityManagement>()->editBusinessUserModel(signedIn->member, false);
        root->resize(size);
        root->show();
        toasts = std::make_unique<ToastRecorder>();
        ok = true;
    }
    QWidget* shown(const QString& name) const {
        for (QWidget* w : root->findChildren<QWidget*>(name))
            if (w->isVisible()) return w;
        return nullptr;
    }
    template <typename T>
    T* shown() const {
        for (T* w : root->findChildren<T*>())
            if (w->isVisible()) return w;
        return nullptr;
    }
    void shoot(const QString& name) { QVERIFY(root->grab().save(screenshotPath(name))); }
};

}  // namespace testsupport
