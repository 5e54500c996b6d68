#include "onboarding/services/version_service.h"

#include "constants/app_constants.h"
#include "services_and_utils/support/app_settings.h"
#include "services_and_utils/support/prefs_service.h"
#include "services_and_utils/support/utils.h"

#include <QUrl>

namespace app {

std::optional<qint64> VersionService::getLatestVersion() {
    return PrefsService::getInt(QStringLiteral("latest_app_version"));
}

bool VersionService::isUpdateMandatory() {
    const auto latest = getLatestVersion();
    return latest && *latest - constants::kVersionNumber > 1;
}

QString VersionService::getUpdateLink() {
    // The link comes from the back end: an installer is fetched only over https.
    if (const auto stored = PrefsService::getString(QStringLiteral("desktop_installer_url"))) {
        const QUrl url(stored->trimmed(), QUrl::StrictMode);
        if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()) return url.toString();
    }
    return AppSettings::current().webHostUrl() + QStringLiteral("download");
}

void VersionService::openUpdateLink() { Utils().launchTheThing(getUpdateLink()); }

}  // namespace app
