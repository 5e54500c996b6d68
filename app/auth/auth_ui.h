#pragma once
// The current-business context of the root that holds a screen, for the
// sign-out that empties it; none when the screen has no root.

class QWidget;

namespace app {

class EntityManagement;

EntityManagement* entitiesOf(const QWidget* context);

// Registers the splash screen, the sign-in page and the business list with
// the page factory. Start-up calls it once, before the root is created.
void registerOnboardingAndAuthPages();

}  // namespace app
