#include "app_assets.h"

namespace app {
namespace {
QString& dirRef() {
    static QString d;
    return d;
}
}  // namespace

void setAssetsDir(const QString& dir) { dirRef() = dir; }
QString assetsDir() { return dirRef(); }

QString assetPath(const QString& name) {
    QString n = name;
    if (n.startsWith(QLatin1String("assets/"))) n.remove(0, 7);
    return dirRef() + QLatin1Char('/') + n;
}

}  // namespace app
