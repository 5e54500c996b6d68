#pragma once
// A system bus and an Avahi daemon of the test's own, as the printing tests
// start their own cupsd: both run in a network namespace of their own whose
// only interface is loopback, so nothing the daemon announces or asks leaves
// this machine. The test reaches the bus through its socket file, which the
// namespace does not hide, and points the D-Bus system-bus address at it.
// Ending the fixture ends the namespace's every process.

#include "support/state_deadline.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace testsupport {

class OwnAvahi {
public:
    OwnAvahi() = default;
    OwnAvahi(const OwnAvahi&) = delete;
    OwnAvahi& operator=(const OwnAvahi&) = delete;
    ~OwnAvahi() { stop(); }

    // Why it is not running; empty once it runs.
    const QString& reason() const { return reason_; }
    bool running() const { return reason_.isEmpty(); }
    QString busAddress() const { return QStringLiteral("unix:path=") + dir_.filePath(QStringLiteral("bus")); }

    bool start() {
        if (::geteuid() != 0) return fail(QStringLiteral("a network namespace of its own needs root"));
        for (const char* tool : {"unshare", "ip", "dbus-daemon", "avahi-daemon"})
            if (QStandardPaths::findExecutable(QLatin1String(tool), {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}).isEmpty())
                return fail(QStringLiteral("%1 is not installed").arg(QLatin1String(tool)));
        if (!dir_.isValid()) return fail(QStringLiteral("no temporary folder"));
        const QString bus = dir_.filePath(QStringLiteral("bus"));
        write("bus.conf", "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig><type>system</type><listen>unix:path=" + bus.toUtf8() +
                              "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                              "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                              "</policy></busconfig>\n");
        // Loopback only, no wide area: no packet for any other machine.
        write("avahi.conf", "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\nenable-dbus=yes\n"
                            "[wide-area]\nenable-wide-area=no\n[publish]\npublish-hinfo=no\npublish-workstation=no\n");
        // In the namespace: a private /run (the daemon's pid file and socket
        // never meet the machine's own), loopback up and able to multicast,
        // the bus, then the daemon on it. The shell is the namespace's first
        // process: when it ends, the kernel ends the rest.
        write("run.sh", "set -e\n"
                        "mount -t tmpfs tmpfs /run\n"
                        "mkdir -p /run/avahi-daemon\n"
                        "ip link set lo up\n"
                        "ip link set lo multicast on\n"
                        "dbus-daemon --config-file=" + dir_.filePath("bus.conf").toUtf8() + " --nofork --nopidfile &\n"
                        "while [ ! -S " + bus.toUtf8() + " ]; do sleep 0.05; done\n"
                        "export DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + bus.toUtf8() + "\n"
                        "avahi-daemon --no-chroot --no-drop-root --no-rlimits -f " +
                            dir_.filePath("avahi.conf").toUtf8() + "\n");
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("unshare"), {"--net", "--mount", "--pid", "--fork", "--kill-child", "sh",
                                                   dir_.filePath(QStringLiteral("run.sh"))});
        if (!process_.waitForStarted(kStateDeadlineMs)) return fail(QStringLiteral("unshare did not start"));
        // Up when the daemon owns its name on the bus.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kStateDeadlineMs) {
            if (process_.state() != QProcess::Running)
                return fail(QStringLiteral("the namespace could not be made: ") +
                            QString::fromLocal8Bit(process_.readAll()).trimmed());
            if (QFileInfo(bus).exists()) {
                QDBusConnection c = QDBusConnection::connectToBus(busAddress(), QStringLiteral("own-avahi-probe"));
                const bool up = c.isConnected() && c.interface() &&
                                c.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Avahi"));
                QDBusConnection::disconnectFromBus(QStringLiteral("own-avahi-probe"));
                if (up) {
                    reason_.clear();
                    return true;
                }
            }
            QTest::qWait(50);
        }
        stop();
        return fail(QStringLiteral("the Avahi daemon did not come up on its bus"));
    }

    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    bool fail(const QString& why) {
        reason_ = why;
        return false;
    }
    void write(const char* name, const QByteArray& text) {
        QFile f(dir_.filePath(QLatin1String(name)));
        if (f.open(QIODevice::WriteOnly)) f.write(text);
    }

    QTemporaryDir dir_;
    QProcess process_;
    QString reason_ = QStringLiteral("not started");
};

}  // namespace testsupport
