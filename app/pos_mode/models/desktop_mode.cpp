/*
 * Maps the desk mode to its stored name and back, and to a separate text for diagnostics; a new
 * mode needs an entry in all three functions.
 */
#include "desktop_mode.h"

namespace app {

QString desktopModeName(DesktopMode mode) {
    switch (mode) {
    case DesktopMode::standard: return QStringLiteral("standard");
    case DesktopMode::pos: return QStringLiteral("pos");
    case DesktopMode::kiosk: return QStringLiteral("kiosk");
    case DesktopMode::lan: return QStringLiteral("lan");
    // Shares the final return, so a value outside the enumerators is also stored as
    // "not_configured".
    case DesktopMode::notConfigured: break;
    }
    return QStringLiteral("not_configured");
}

DesktopMode desktopModeFromName(const QString& name) {
    if (name == QLatin1String("standard")) return DesktopMode::standard;
    if (name == QLatin1String("pos")) return DesktopMode::pos;
    if (name == QLatin1String("kiosk")) return DesktopMode::kiosk;
    if (name == QLatin1String("lan")) return DesktopMode::lan;
    // "not_configured" has no test of its own; it lands here, which keeps the round trip intact.
    return DesktopMode::notConfigured;
}

QString desktopModeDebugText(DesktopMode mode) {
    switch (mode) {
    case DesktopMode::notConfigured: return QStringLiteral("DesktopMode.notConfigured");
    case DesktopMode::standard: return QStringLiteral("DesktopMode.standard");
    case DesktopMode::pos: return QStringLiteral("DesktopMode.pos");
    case DesktopMode::kiosk: return QStringLiteral("DesktopMode.kiosk");
    case DesktopMode::lan: return QStringLiteral("DesktopMode.lan");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

}  // namespace app
