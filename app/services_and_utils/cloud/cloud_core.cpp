#include "cloud_core.h"

#include "embedding/channels.h"
#include "services_and_utils/platform_channels.h"

#include <QSettings>

#include <nlohmann/json.hpp>

namespace app {

CloudOptions CloudOptions::fromSettings(QSettings& settings) {
    CloudOptions o;
    settings.beginGroup("cloud");
    auto text = [&](const char* key, QString& field) {
        const QString v = settings.value(key).toString().trimmed();
        if (!v.isEmpty()) field = v;
    };
    auto number = [&](const char* key, int& field) {
        bool ok = false;
        const int v = settings.value(key).toString().toInt(&ok);
        if (ok && v > 0) field = v;
    };
    text("api_key", o.apiKey);
    text("project_id", o.projectId);
    text("auth_endpoint", o.authEndpoint);
    text("token_endpoint", o.tokenEndpoint);
    text("documents_endpoint", o.documentsEndpoint);
    number("poll_interval_ms", o.pollIntervalMs);
    number("timeout_ms", o.timeoutMs);
    settings.endGroup();
    return o;
}

nlohmann::ordered_json CloudOptions::toJson() const {
    return {{"apiKey", apiKey.toStdString()},
            {"projectId", projectId.toStdString()},
            {"authEndpoint", authEndpoint.toStdString()},
            {"tokenEndpoint", tokenEndpoint.toStdString()},
            {"documentsEndpoint", documentsEndpoint.toStdString()},
            {"pollIntervalMs", pollIntervalMs},
            {"timeoutMs", timeoutMs}};
}

void CloudCore::initializeApp(embedding::BinaryMessenger* messenger, const CloudOptions& options, CloudCallback done) {
    invokeCloudMethod(messenger, embedding::channels::kCloudCore, "initializeApp", options.toJson(), std::move(done));
}

void CloudCore::initializeApp(const CloudOptions& options, CloudCallback done) {
    initializeApp(platformMessenger(), options, std::move(done));
}

}  // namespace app
