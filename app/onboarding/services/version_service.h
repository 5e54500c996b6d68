#pragma once
// Whether this build is too old to go on: the account refresh stores the
// newest version the back end knows of and, with it, where the installer is.

#include <QString>

#include <optional>

namespace app {

class VersionService {
public:
    // The stored "latest_app_version".
    static std::optional<qint64> getLatestVersion();
    // A stored latest version more than one ahead of this build (77 + 2 and on).
    static bool isUpdateMandatory();
    // The stored installer link when it is an https link, else the download
    // page of the back end's web host.
    static QString getUpdateLink();
    // Hands the update link to the system; not waited for.
    static void openUpdateLink();
};

}  // namespace app
