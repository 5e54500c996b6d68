#pragma once
// A print scheduler of the test's own: cupsd started as the test's user with
// its configuration, spool and logs under a temporary folder, listening on a
// loopback port (CUPS_SERVER points there while it lives), with raw queues
// whose device is a socket in the test. Its socket backend is a small script
// of ours that sends the job to the socket and waits for the printer to
// close, as a network receipt printer's backend does.

#include "support/state_deadline.h"
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace testsupport {

// A receipt printer on a loopback socket that keeps every job's bytes.
class RawPrinterListener {
public:
    RawPrinterListener() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                held_.append(s);
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [s, buffer] { buffer->append(s->readAll()); });
                // The backend closes its side when it has sent everything;
                // closing ours tells it the printer has finished.
                QObject::connect(s, &QTcpSocket::readChannelFinished, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    jobs.append(*buffer);
                    s->disconnectFromHost();
                });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString deviceUri() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port()); }
    int connections() const { return int(held_.size()); }

    QList<QByteArray> jobs;

private:
    QTcpServer server_;
    QList<QTcpSocket*> held_;
};

// A printer that never takes anything: the system completes connections to
// its socket, but nothing is ever read or closed.
class SilentPrinterListener {
public:
    SilentPrinterListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentPrinterListener() {
        if (fd_ >= 0) ::close(fd_);
    }
    QString deviceUri() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port_); }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

class PrivateCupsd {
public:
    struct Queue {
        QString name;
        QString deviceUri;
        bool stopped = false;
    };

    static QString daemonPath() { return QStringLiteral("/usr/sbin/cupsd"); }
    static bool available() { return QFile::exists(daemonPath()) && QFile::exists("/usr/bin/python3"); }

    ~PrivateCupsd() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) process_.kill();
            process_.waitForFinished(2000);
        }
        if (hadServer_) qputenv("CUPS_SERVER", previousServer_);
        else qunsetenv("CUPS_SERVER");
    }

    bool start(const QList<Queue>& queues, QString* error) {
        if (!dir_.isValid()) return *error = "no temporary folder", false;
        const QString root = dir_.path();
        // The scheduler's children run as another user when the test runs
        // as root: they must be able to reach the backend.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
        for (const char* sub : {"etc", "bin/backend", "spool/tmp", "cache", "state", "log"}) QDir().mkpath(root + "/" + sub);
        QFile::link("/usr/lib/cups/daemon", root + "/bin/daemon");
        writeFile(root + "/bin/backend/socket", backendScript(), true);
        QString files;
        for (const auto& [key, sub] : QList<std::pair<QString, QString>>{{"ServerRoot", "etc"}, {"ServerBin", "bin"},
                                                                         {"RequestRoot", "spool"}, {"TempDir", "spool/tmp"},
                                                                         {"CacheDir", "cache"}, {"StateDir", "state"},
                                                                         {"AccessLog", "log/access_log"},
                                                                         {"ErrorLog", "log/error_log"},
                                                                         {"PageLog", "log/page_log"}})
            files += key + " " + root + "/" + sub + "\n";
        files += "DataDir /usr/share/cups\nSandboxing Relaxed\n";
        writeFile(root + "/etc/cups-files.conf", files.toUtf8());
        QString printers;
        for (const Queue& q : queues)
            printers += QStringLiteral("<Printer %1>\nInfo %1\nMakeModel Local Raw Printer\nDeviceURI %2\nState %3\n"
                                       "Accepting Yes\nShared No\n</Printer>\n")
                            .arg(q.name, q.deviceUri, q.stopped ? "Stopped" : "Idle");
        writeFile(root + "/etc/printers.conf", printers.toUtf8());

        // The free port is picked before the scheduler binds it, and another
        // test may take it meanwhile: the scheduler then exits at once, and
        // the next try picks another port.
        for (int attempt = 0; attempt < 5; ++attempt) {
            {
                QTcpServer probe;
                probe.listen(QHostAddress::LocalHost, 0);
                port_ = probe.serverPort();
            }
            writeFile(root + "/etc/cupsd.conf", QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\n"
                                                               "Browsing No\nDefaultAuthType None\nJobRetryLimit 0\n"
                                                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                               "  </Limit>\n</Policy>\n")
                                                    .arg(port_)
                                                    .toUtf8());
            process_.setProcessChannelMode(QProcess::MergedChannels);
            process_.start(daemonPath(), {"-f", "-c", root + "/etc/cupsd.conf", "-s", root + "/etc/cups-files.conf"});
            if (!process_.waitForStarted(testsupport::kStateDeadlineMs)) return *error = "cupsd did not start: " + process_.errorString(), false;
            // Listening comes before the queues are loaded, and meanwhile every
            // request is answered 503: ready is an answer other than that.
            const auto ready = [this] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port_);
                if (!probe.waitForConnected(100)) return false;
                probe.write("GET /printers/ HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
                QByteArray answer;
                while (!answer.contains("\r\n") && probe.waitForReadyRead(1000)) answer += probe.readAll();
                return answer.startsWith("HTTP/1.1 ") && !answer.startsWith("HTTP/1.1 503");
            };
            QDeadlineTimer deadline(testsupport::kStateDeadlineMs);
            while (!deadline.hasExpired()) {
                if (ready()) {
                    hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
                    previousServer_ = qgetenv("CUPS_SERVER");
                    qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(port_).toUtf8());
                    return true;
                }
                if (process_.state() == QProcess::NotRunning) break;  // the port was taken: another try
                QThread::msleep(50);
            }
            if (process_.state() != QProcess::NotRunning) break;  // running, yet never ready
        }
        *error = "cupsd did not listen: " + QString::fromLocal8Bit(process_.readAll()) + log();
        return false;
    }

    QString log() const {
        QFile f(dir_.path() + "/log/error_log");
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    quint16 port() const { return port_; }

private:
    static QByteArray backendScript() {
        return "#!/usr/bin/python3\n"
               "# Sends the job to socket://host:port, then waits for the printer to close.\n"
               "import os, socket, sys\n"
               "if len(sys.argv) == 1:\n"
               "    print('network socket \"Unknown\" \"Raw socket\"')\n"
               "    sys.exit(0)\n"
               "where = os.environ.get('DEVICE_URI', '').split('://', 1)[-1].split('/', 1)[0]\n"
               "host, port = where.rsplit(':', 1)\n"
               "data = open(sys.argv[6], 'rb').read() if len(sys.argv) > 6 else sys.stdin.buffer.read()\n"
               "s = socket.create_connection((host, int(port)))\n"
               "s.sendall(data)\n"
               "s.shutdown(socket.SHUT_WR)\n"
               "while s.recv(4096):\n"
               "    pass\n"
               "sys.exit(0)\n";
    }
    static void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther;
        if (executable) p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        f.setPermissions(p);
    }

    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    bool hadServer_ = false;
    QByteArray previousServer_;
};

}  // namespace testsupport
