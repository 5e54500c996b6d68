#pragma once
// A private home for one test: HOME and the XDG folders point into a
// temporary directory, so preferences, databases and key files never touch
// the real user's, and are gone when the test ends.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <utility>

namespace testsupport {

// HOME and the XDG folders of a private home at `root`, as NAME and value,
// the folders made: this process's below, a second copy's own.
QList<std::pair<QByteArray, QString>> homeAt(const QString& root);

class TempEnvironment {
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString root() const { return dir_.path(); }
    QString configHome() const { return root() + "/config"; }
    QString dataHome() const { return root() + "/data"; }
    QString cacheHome() const { return root() + "/cache"; }

    // Sets a variable for the life of this object.
    void set(const char* name, const QByteArray& value);

private:
    QTemporaryDir dir_;
    QHash<QByteArray, std::pair<bool, QByteArray>> saved_;
};

// The built program's assets folder (<build>/bin/data/assets).
QString builtAssetsDir();

// Where tests put their pictures: <build>/screenshots/<name>.png.
QString screenshotPath(const QString& name);

}  // namespace testsupport
