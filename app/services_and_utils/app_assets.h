#pragma once
// The engine's assets folder (images, sounds, fonts), set once at start.

#include <QString>

namespace app {

void setAssetsDir(const QString& dir);
QString assetsDir();
// A path inside the assets folder; a leading "assets/" of the name is dropped,
// so "assets/images/uganda.png" and "images/uganda.png" name the same file.
QString assetPath(const QString& name);

}  // namespace app
