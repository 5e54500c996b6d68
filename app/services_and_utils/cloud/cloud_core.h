#pragma once
// Initialising the cloud platform with the options of this installation.
// The options are settings: the API key and project id have no built-in
// value, the endpoints default to the platform's public hosts.

#include "cloud_reply.h"
#include "services_and_utils/support/app_settings.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace app {

class CloudCore {
public:
    // Replies {"name": "[DEFAULT]", "projectId"}; "invalid-argument" without
    // an API key or project id.
    static void initializeApp(embedding::BinaryMessenger* messenger, const CloudOptions& options, CloudCallback done = {});
    // The same on the application's messenger.
    static void initializeApp(const CloudOptions& options, CloudCallback done = {});

    // Start-up found options missing (named by their keys in the settings
    // file). The platform then stays uninitialised for the life of the
    // process, and the sign-in state reads "nobody signed in" at once
    // instead of waiting for a platform that never comes.
    static void setMissingOptions(const QStringList& keys);
    static QStringList missingOptions();
    // The notice for the sign-in page: what is missing and where it is set;
    // empty while nothing is missing.
    static QString unavailableNotice();
};

}  // namespace app
