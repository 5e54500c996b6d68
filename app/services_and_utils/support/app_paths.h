#pragma once
// The folders of the application for this user. They follow the XDG
// variables, so tests point them into a temporary home.

#include <QString>

namespace app {

struct AppPaths {
    // Settings, the preference store and the key file: $XDG_CONFIG_HOME/tavu
    static QString configDir();
    // The application-support folder (databases live in "databases" under it):
    // $XDG_DATA_HOME/tavu
    static QString appSupportDir();
    // Downloads, else the documents folder of the application.
    // Things that can be fetched again (downloaded pictures): $XDG_CACHE_HOME/tavu
    static QString cacheDir();
    static QString downloadsDir();
    static QString documentsDir();
    static QString tempDir();
    // Creates the folder (owner-only) when it is missing; false on failure.
    static bool ensure(const QString& dir);
};

}  // namespace app
