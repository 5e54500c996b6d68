#pragma once
// A private world for sign-in tests: a temporary home, the fake REST back end
// and the fake cloud platform on loopback, the preference store, a database
// file, and one engine's cloud plug-ins on a messenger hub whose native end
// also answers the audio and link-launcher channels. restart() is the
// program started again over the same home.

#include "auth/auth_service.h"
#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "embedding/plugin_registrar.h"
#include "offline/database/database_helper.h"
#include "plugins/cloud_auth/cloud_auth_plugin.h"
#include "plugins/cloud_core/cloud_core_plugin.h"
#include "plugins/cloud_documents/cloud_documents_plugin.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/cloud/cloud_auth.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/support/platform_channels.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/unsettled_payments.h"
#include "support/fake_backend.h"
#include "support/fake_channels.h"
#include "support/fake_cloud.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <memory>
#include <optional>
#include <vector>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// Initialises the cloud platform on the messenger with the fake's endpoints
// (in its own source: the plug-ins' options and the settings share a name).
void initializeFakeCloud(embedding::BinaryMessenger* messenger, const FakeCloud& cloud);

using Json = nlohmann::ordered_json;

// Two businesses of which the signed-in user is the manager, as
// "business/list" answers (offline mode off: no downloads start).
inline Json twoMemberships(int userId = 42) {
    Json list = Json::array();
    for (int id : {7, 8})
        list.push_back({{"id", 40 + id},
                        {"business_id", id},
                        {"user_id", userId},
                        {"name", "Ann Nakato"},
                        {"role", {{"id", 1}, {"name", "Manager"}, {"slug", "manager"}}},
                        {"business", {{"id", id},
                                      {"name", id == 7 ? "Mama Nakato Stores" : "Nakato Kitchen"},
                                      {"description", "Groceries and household goods"},
                                      {"enable_offline_mode", false},
                                      {"main_business_type", {{"id", 1}, {"name", "Shops"}, {"slug", "shops"}}}}}});
    return list;
}

inline Json backendUser(int id, bool active = true) {
    return Json{{"id", id}, {"name", "Ann Nakato"}, {"email", "ann@example.com"}, {"is_active", active}};
}

// The keys of a recorded JSON body, in the order sent.
inline QStringList keysOf(const Json& body) {
    QStringList keys;
    if (body.is_object())
        for (auto it = body.begin(); it != body.end(); ++it) keys << QString::fromStdString(it.key());
    return keys;
}

struct Engine {
    embedding::MessengerHub hub;
    std::vector<std::unique_ptr<embedding::PluginRegistrar>> registrars;
    FakeChannel audio{hub.nativeEnd(), embedding::channels::kAudio};
    FakeChannel links{hub.nativeEnd(), embedding::channels::kLinkLauncher};
    // `withDocuments`: also the document store's plug-in, for screens that
    // read or watch cloud documents.
    explicit Engine(bool withDocuments = false) {
        using Register = void (*)(embedding::PluginRegistrar*);
        std::vector<std::pair<const char*, Register>> plugins{{"cloud_auth", registerCloudAuthPlugin},
                                                              {"cloud_core", registerCloudCorePlugin}};
        if (withDocuments) plugins.push_back({"cloud_documents", registerCloudDocumentsPlugin});
        for (auto [name, reg] : plugins) {
            registrars.push_back(std::make_unique<embedding::PluginRegistrar>(name, hub.nativeEnd(), nullptr, &hub));
            reg(registrars.back().get());
        }
        audio.on("play", FakeAnswer::ok());
        audio.on("stop", FakeAnswer::ok());
        links.on("launch", FakeAnswer::ok(embedding::EncodableValue(true)));
    }
    app::CloudAuth* auth() { return app::CloudAuth::forMessenger(hub.appEnd()); }
};

// Records toasts while alive.
struct ToastLog {
    QList<std::pair<app::ToastKind, QString>> seen;
    app::CommunicationServices::Presenter previous;
    ToastLog() {
        previous = app::CommunicationServices::setPresenter(
            [this](app::ToastKind k, const QString& t) { seen.append({k, t}); });
    }
    ~ToastLog() { app::CommunicationServices::setPresenter(previous); }
    QStringList texts(app::ToastKind kind) const {
        QStringList out;
        for (auto& [k, t] : seen)
            if (k == kind) out << t;
        return out;
    }
};

class AuthWorld {
public:
    TempEnvironment env;
    FakeBackend backend;
    FakeCloud cloud;
    std::unique_ptr<Engine> engine;

    struct Options {
        bool withDocuments = false;  // the cloud document store's plug-in too
    };

    AuthWorld() : AuthWorld(Options{}) {}
    explicit AuthWorld(Options options) : options_(options) {
        backend.start();
        cloud.start();
        env.set("TAVU_API_BASE_URL", backend.baseUrl().toUtf8());
        env.set("TAVU_WEB_HOST", backend.origin().toUtf8());
        app::AppSettings::reload();
        app::PrefsService::init();
        app::DatabaseHelper::instance().openPath(env.dataHome() + "/auth_test.db");
        app::UnsettledPayments::instance().reload();
        // The back end's canned answers that every road may meet.
        backend.on("POST", "users/clear_fcm_token", CannedResponse::json({{"message", "ok"}}));
        backend.on("GET", "business/list", CannedResponse::json(twoMemberships()));
        startEngine();
    }
    ~AuthWorld() {
        app::ApiService::setUnauthenticatedHandler({});
        app::setPlatformMessenger(nullptr);
        engine.reset();
        app::PrefsService::close();
        app::UnsettledPayments::instance().reload();
        app::DatabaseHelper::instance().close();
    }

    void startEngine() {
        engine = std::make_unique<Engine>(options_.withDocuments);
        app::setPlatformMessenger(engine->hub.appEnd());
        initializeFakeCloud(engine->hub.appEnd(), cloud);
    }

    // The program started again over the same home.
    void restart() {
        app::setPlatformMessenger(nullptr);
        engine.reset();
        app::PrefsService::close();
        app::PrefsService::init();
        startEngine();
    }

    // The cloud state now: the signed-in uid, or empty.
    QString cloudUid() {
        std::optional<QString> uid;
        engine->auth()->currentUser([&](const app::CloudReply& r) {
            uid = r.value().is_object() ? QString::fromStdString(r.value().value("uid", "")) : QString();
        });
        waitUntil([&] { return uid.has_value(); });
        return uid.value_or(QString());
    }

    // Signs the cloud platform in with a fresh custom token for `uid`, then
    // stores the back-end sign-in of user `id`: what a finished sign-in leaves.
    bool signInEverywhere(const QString& uid, int id = 42) {
        const QString token = "ct-" + uid;
        cloud.addCustomToken(token, uid);
        std::optional<bool> in;
        engine->auth()->signInWithCustomToken(token, [&](const app::CloudReply& r) { in = r.ok(); });
        if (!waitUntil([&] { return in.has_value(); }) || !*in) return false;
        storeSignedIn(id);
        return true;
    }

    // Stores a signed-in back-end user and token as a sign-in would.
    void storeSignedIn(int id = 42, bool active = true) {
        app::PrefsService::setString(app::AuthService::kTokenKey, "bearer-stored");
        app::PrefsService::setString(app::AuthService::kUserKey,
                                     QString::fromStdString(app::UserModel::fromJson(backendUser(id, active))->toJson().dump()));
    }

    int requestsTo(const QString& apiPath) const { return int(backend.requestsTo(apiPath).size()); }

private:
    Options options_;
};

}  // namespace testsupport
