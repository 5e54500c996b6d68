#pragma once
// Constants of the build that many features read.

#include <QString>

namespace app::constants {

inline constexpr int kVersionNumber = 77;
inline const QString kVersionText = QStringLiteral("77");
inline const QString kAppMode = QStringLiteral("business");
inline const QString kAppTitle = QStringLiteral("Devid Avererud Adurave");
inline constexpr unsigned kBrandGreen = 0xFF00AD30;
inline constexpr int kStandardBorderRadius = 8;

// The window title: the title, " Version " and the version text.
inline QString windowTitle() { return kAppTitle + QStringLiteral(" Version ") + kVersionText; }

struct DefaultCountry {
    QString callingCode = QStringLiteral("256");
    QString countryCode = QStringLiteral("UG");
    QString name = QStringLiteral("Uganda");
    QString displayName = QStringLiteral("Uganda");
    QString displayNameNoCountryCode = QStringLiteral("UG");
    int level = 1;
    bool geographic = true;
    QString e164Key;
};
inline DefaultCountry defaultSelectedCountry() { return {}; }

}  // namespace app::constants
