#include "startup_checks.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/support/app_paths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

// The nearest folder of `dir` that exists: what a failed mkpath ran into.
QString nearestExisting(const QString& dir) {
    QFileInfo info(dir);
    while (!info.exists() && !info.isRoot()) info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

// A file can be made in the folder: permissions, a read-only mount and a
// full quota all show here, where a look at the mode bits would not.
bool canCreateIn(const QString& dir, QString* why) {
    QByteArray probe = QFile::encodeName(dir + "/.tavu-write-check-XXXXXX");
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

// The one-copy lock: an advisory lock the kernel drops when the process ends,
// however it ends, so a lock left by a crash is never mistaken for a running
// copy. The file holds the holder's process id for the message a second
// start shows. Nothing is synced to disk: after a power cut no process holds
// the lock, whatever the file says.
class InstanceLock {
public:
    enum Result { Taken, HeldElsewhere, NotWritable, Failed };

    explicit InstanceLock(QString path) : path_(std::move(path)) {}
    ~InstanceLock() {
        if (fd_ < 0) return;
        // Removed while still locked: a start that opened the old file now
        // finds, once it holds that lock, that the name no longer leads to it.
        ::unlink(QFile::encodeName(path_).constData());
        ::close(fd_);
    }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    const QString& fileName() const { return path_; }
    bool isLocked() const { return fd_ >= 0; }

    Result tryLock() {
        const QByteArray name = QFile::encodeName(path_);
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) return errno == EACCES || errno == EROFS || errno == EPERM ? NotWritable : Failed;
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int why = errno;
                holderPid_ = readPid(fd);
                ::close(fd);
                return why == EWOULDBLOCK ? HeldElsewhere : Failed;
            }
            // The copy that held it may have removed the file between the
            // open and the lock: then this lock guards nothing; start again.
            struct stat held {}, named {};
            if (::fstat(fd, &held) != 0 || ::stat(name.constData(), &named) != 0 || held.st_ino != named.st_ino ||
                held.st_dev != named.st_dev) {
                ::close(fd);
                continue;
            }
            const QByteArray info = QByteArray::number(qint64(::getpid())) + '\n' +
                                    QCoreApplication::applicationName().toUtf8() + '\n';
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, info.constData(), size_t(info.size()), 0) != info.size()) {
                ::close(fd);
                return NotWritable;
            }
            fd_ = fd;
            return Taken;
        }
        return Failed;
    }

    qint64 holderPid() const { return holderPid_; }

private:
    static qint64 readPid(int fd) {
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        if (n <= 0) return 0;
        return QByteArray(buf, int(n)).split('\n').value(0).trimmed().toLongLong();
    }

    QString path_;
    int fd_ = -1;
    qint64 holderPid_ = 0;
};

std::unique_ptr<InstanceLock>& heldLock() {
    static std::unique_ptr<InstanceLock> lock;
    return lock;
}

std::function<void()>& raiseHandler() {
    static std::function<void()> handler;
    return handler;
}

QPointer<QLocalServer>& raiseServer() {
    static QPointer<QLocalServer> server;
    return server;
}

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";

// Only the lock's holder gets here, so a socket file left by a copy that
// died is its own to replace.
void listenForLaterStarts() {
    delete raiseServer().data();
    auto* server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = StartupChecks::raiseSocketPath();
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        qWarning().noquote() << "tavu: later starts cannot reach this window:" << server->errorString();
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (!socket->canReadLine()) return;
                if (socket->readLine(64) != kRaise) return socket->disconnectFromServer();
                qDebug().noquote() << "tavu: another start asked for this window";
                if (raiseHandler()) raiseHandler()();
                socket->write(kRaised);
                socket->disconnectFromServer();
            });
        }
    });
    raiseServer() = server;
}

}  // namespace

bool StartupChecks::checkWritableFolders(QString* error) {
    const QString dbFolder = QFileInfo(DatabaseHelper::defaultPath()).absolutePath();
    for (const QString& dir : {AppPaths::configDir(), AppPaths::appSupportDir(), dbFolder}) {
        if (!AppPaths::ensure(dir)) {
            *error = QStringLiteral("The folder %1 cannot be made: %2 cannot be written.")
                         .arg(dir, nearestExisting(dir));
            return false;
        }
        QString why;
        if (!canCreateIn(dir, &why)) {
            *error = QStringLiteral("The folder %1 cannot be written (%2).").arg(dir, why);
            return false;
        }
    }
    return true;
}

QString StartupChecks::lockFilePath() { return AppPaths::appSupportDir() + "/tavu.lock"; }

bool StartupChecks::claimSingleInstance(QString* error) {
    const QString path = lockFilePath();
    auto& lock = heldLock();
    if (lock && lock->fileName() == path && lock->isLocked()) return true;
    lock.reset();
    if (!AppPaths::ensure(AppPaths::appSupportDir())) {
        *error = QStringLiteral("The folder %1 cannot be made.").arg(AppPaths::appSupportDir());
        return false;
    }
    auto next = std::make_unique<InstanceLock>(path);
    switch (next->tryLock()) {
    case InstanceLock::Taken:
        lock = std::move(next);
        if (QCoreApplication::instance()) listenForLaterStarts();
        return true;
    case InstanceLock::HeldElsewhere:
        *error = QStringLiteral(
                     "The program is already running for this user (process %1). Only one copy can use this "
                     "computer's sales and settings at a time: use the window that is open, or close it and start "
                     "again.\nLock file: %2")
                     .arg(next->holderPid())
                     .arg(path);
        return false;
    case InstanceLock::NotWritable:
        *error = QStringLiteral("The lock file %1 cannot be written.").arg(path);
        return false;
    case InstanceLock::Failed:
        break;
    }
    *error = QStringLiteral("The lock file %1 cannot be used.").arg(path);
    return false;
}

void StartupChecks::releaseSingleInstance() {
    delete raiseServer().data();
    heldLock().reset();
}

void StartupChecks::setRaiseHandler(std::function<void()> handler) { raiseHandler() = std::move(handler); }

QString StartupChecks::raiseSocketPath() { return AppPaths::appSupportDir() + "/tavu.sock"; }

void StartupChecks::askRunningCopyToRaise(std::function<void(bool)> done, int timeoutMs) {
    auto* socket = new QLocalSocket(QCoreApplication::instance());
    auto answered = std::make_shared<bool>(false);
    auto finish = [socket, done, answered](bool raised) {
        if (*answered) return;
        *answered = true;
        socket->abort();
        socket->deleteLater();
        done(raised);
    };
    QObject::connect(socket, &QLocalSocket::connected, socket, [socket] { socket->write(kRaise); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, finish] {
        if (socket->canReadLine()) finish(socket->readLine(64) == kRaised);
    });
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket, [socket, finish](QLocalSocket::LocalSocketError) {
        // The copy closes right after its answer; the answer may still wait here.
        finish(socket->canReadLine() && socket->readLine(64) == kRaised);
    });
    QTimer::singleShot(timeoutMs, socket, [finish] { finish(false); });
    socket->connectToServer(raiseSocketPath());
}

}  // namespace app
