#pragma once
// The engine's assets folder (images, sounds, fonts), set once at start;
// every reader of a built-in picture, screens and document writers alike,
// finds it here.

#include <QString>

namespace app {

void setAssetsDir(const QString& dir);
QString assetsDir();
// A path inside the assets folder; a leading "assets/" of the name is dropped,
// so "assets/images/uganda.png" and "images/uganda.png" name the same file;
// empty when no folder is set or the name would reach outside it.
QString assetPath(const QString& name);

}  // namespace app
