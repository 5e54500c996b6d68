#pragma once
// How this computer is used. Stored by its snake_case name.

#include <QString>

namespace app {

enum class DesktopMode { notConfigured, standard, pos, kiosk, lan };

// "not_configured", "standard", "pos", "kiosk", "lan".
QString desktopModeName(DesktopMode mode);
// Exactly "standard", "pos", "kiosk" or "lan"; anything else (another case
// included) is notConfigured.
DesktopMode desktopModeFromName(const QString& name);
// "DesktopMode.pos", as diagnostic lines write it.
QString desktopModeDebugText(DesktopMode mode);

}  // namespace app
