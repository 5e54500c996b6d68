#include "cloud_core_plugin.h"

#include "plugins/cloud_common/cloud_platform.h"
#include "plugins/common/plugin_support.h"

#include <QUrl>

// Channel "tavu/cloud_core":
//   initializeApp {apiKey, projectId, authEndpoint?, tokenEndpoint?,
//                  documentsEndpoint?, storageEndpoint?, storageBucket?,
//                  pollIntervalMs?, timeoutMs?}
//     -> {name: "[DEFAULT]", projectId}
// The application passes what its settings hold; nothing is built in here
// but the platform's public endpoints.

namespace {
using namespace embedding;

bool isWebUrl(const QString& s) {
    const QUrl u(s, QUrl::StrictMode);
    return u.isValid() && (u.scheme() == "https" || u.scheme() == "http") && !u.host().isEmpty();
}

}  // namespace

void registerCloudCorePlugin(embedding::PluginRegistrar* registrar) {
    auto platform = cloud::CloudPlatform::forMessenger(registrar->messenger());
    MethodChannel(registrar->messenger(), channels::kCloudCore)
        .setMethodCallHandler([platform](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            if (call.method != "initializeApp") return result->notImplemented();
            const auto& args = call.arguments;
            cloud::CloudOptions o;
            o.apiKey = QString::fromStdString(plugins::stringArg(args, "apiKey").value_or(""));
            o.projectId = QString::fromStdString(plugins::stringArg(args, "projectId").value_or(""));
            if (o.apiKey.isEmpty() || o.projectId.isEmpty())
                return result->error("invalid-argument", std::string("The cloud options need an API key and a project id"));
            for (auto [key, field] : {std::pair{"authEndpoint", &o.authEndpoint}, std::pair{"tokenEndpoint", &o.tokenEndpoint},
                                      std::pair{"documentsEndpoint", &o.documentsEndpoint},
                                      std::pair{"storageEndpoint", &o.storageEndpoint}}) {
                if (auto v = plugins::stringArg(args, key); v && !v->empty()) {
                    QString url = QString::fromStdString(*v);
                    while (url.endsWith('/')) url.chop(1);
                    if (!isWebUrl(url))
                        return result->error("invalid-argument", std::string("\"") + key + "\" is not a web address");
                    *field = url;
                }
            }
            o.storageBucket = QString::fromStdString(plugins::stringArg(args, "storageBucket").value_or(""));
            if (auto ms = plugins::numberArg(args, "pollIntervalMs"); ms && *ms > 0) o.pollIntervalMs = int(*ms);
            if (auto ms = plugins::numberArg(args, "timeoutMs"); ms && *ms > 0) o.timeoutMs = int(*ms);
            platform->initialize(o);
            result->success(plugins::makeMap({{"name", "[DEFAULT]"}, {"projectId", o.projectId.toStdString()}}));
        });
}
