#pragma once
// Names under which features register their pages and shared widgets with the
// page factory. Callers open other features' screens by these names only.

namespace app::pages {

inline constexpr const char* kSplashScreenView = "SplashScreenView";
inline constexpr const char* kLoginPage = "LoginPage";
inline constexpr const char* kContactUsPage = "ContactUsPage";
inline constexpr const char* kModeSelectionView = "ModeSelectionView";
inline constexpr const char* kAllMyBusinessesView = "AllMyBusinessesView";
// Shared widgets of other features shown inside bars.
inline constexpr const char* kNotificationsButton = "NotificationsButton";
inline constexpr const char* kSearchButton = "SearchButton";

}  // namespace app::pages
