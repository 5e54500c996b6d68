#include "temp_environment.h"

#include <QDir>

namespace testsupport {

TempEnvironment::TempEnvironment() {
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    QDir().mkpath(cacheHome());
    set("HOME", root().toLocal8Bit());
    set("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    set("XDG_DATA_HOME", dataHome().toLocal8Bit());
    set("XDG_CACHE_HOME", cacheHome().toLocal8Bit());
}

TempEnvironment::~TempEnvironment() {
    for (auto it = saved_.begin(); it != saved_.end(); ++it) {
        if (it->first)
            qputenv(it.key().constData(), it->second);
        else
            qunsetenv(it.key().constData());
    }
}

void TempEnvironment::set(const char* name, const QByteArray& value) {
    if (!saved_.contains(name)) saved_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    qputenv(name, value);
}

QString builtAssetsDir() { return qEnvironmentVariable("TAVU_BUILD_DIR") + "/bin/data/assets"; }

QString screenshotPath(const QString& name) {
    QString build = qEnvironmentVariable("TAVU_BUILD_DIR");
    if (build.isEmpty()) build = QDir::currentPath();
    QDir().mkpath(build + "/screenshots");
    return build + "/screenshots/" + name + ".png";
}

}  // namespace testsupport
