#include "app_assets.h"

#include <QDir>
#include <QFileInfo>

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
    if (dirRef().isEmpty()) return {};
    QString rel = name;
    if (rel.startsWith(QLatin1String("assets/"))) rel = rel.mid(7);
    const QString root = QDir::cleanPath(QFileInfo(dirRef()).absoluteFilePath());
    const QString file = QDir::cleanPath(root + QLatin1Char('/') + rel);
    // Stored references come from outside: never let one reach past the assets.
    if (!file.startsWith(root + QLatin1Char('/'))) return {};
    return file;
}

}  // namespace app
