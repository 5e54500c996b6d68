#pragma once
// The current-business context of the root that holds a screen, for the
// sign-out that empties it; none when the screen has no root.

class QWidget;

namespace app {

class EntityManagement;

EntityManagement* entitiesOf(const QWidget* context);

}  // namespace app
