/*
 * Derives the user's folders from Qt's standard locations. The getters only compose a path, so a
 * caller runs ensure() on it before writing there.
 */
#include "app_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace app {

QString AppPaths::configDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tavu";
}

QString AppPaths::appSupportDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tavu";
}

QString AppPaths::cacheDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/tavu";
}

QString AppPaths::downloadsDir() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString AppPaths::documentsDir() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/tavu";
}

QString AppPaths::tempDir() { return QDir::tempPath(); }

bool AppPaths::ensure(const QString& dir) {
    if (QDir(dir).exists()) return true;
    if (!QDir().mkpath(dir)) return false;
    // Narrows the new folder to its owner after mkpath. Parents created on the way keep their
    // default permissions, and a folder that already existed is left as it was.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

}  // namespace app
