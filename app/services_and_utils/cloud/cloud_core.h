#pragma once
// Initialising the cloud platform with the options of this installation.
// The options are settings: the API key and project id have no built-in
// value, the endpoints default to the platform's public hosts.

#include "cloud_reply.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

class QSettings;

namespace app {

struct CloudOptions {
    QString apiKey;
    QString projectId;
    QString authEndpoint = QStringLiteral("https://identitytoolkit.googleapis.com/v1");
    QString tokenEndpoint = QStringLiteral("https://securetoken.googleapis.com/v1");
    QString documentsEndpoint = QStringLiteral("https://firestore.googleapis.com/v1");
    int pollIntervalMs = 2000;  // document and query watches
    int timeoutMs = 30000;      // each cloud request

    // Group "cloud": api_key, project_id, auth_endpoint, token_endpoint,
    // documents_endpoint, poll_interval_ms, timeout_ms; absent keys keep
    // the defaults above.
    static CloudOptions fromSettings(QSettings& settings);
    // The arguments of "initializeApp".
    nlohmann::ordered_json toJson() const;
};

class CloudCore {
public:
    // Replies {"name": "[DEFAULT]", "projectId"}; "invalid-argument" without
    // an API key or project id.
    static void initializeApp(embedding::BinaryMessenger* messenger, const CloudOptions& options, CloudCallback done = {});
    // The same on the application's messenger.
    static void initializeApp(const CloudOptions& options, CloudCallback done = {});
};

}  // namespace app
