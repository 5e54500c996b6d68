#pragma once
// The sample back end as a program of its own, with its state and request
// log in a temporary folder, so a drive can stop it (SIGSTOP) as a server
// that hangs and continue it (SIGCONT).

#include "support/event_wait.h"
#include "support/state_deadline.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

namespace testsupport {

// A back end that is stopped (SIGSTOP) must not share the test's process
// group: when that group is or becomes orphaned (how the test was started
// decides it) the kernel sends the stopped group SIGHUP and SIGCONT, which
// ends the back end in the middle of the drive. In a group of its own whose
// parent is the test, it is never orphaned while the test runs.
inline void startInItsOwnProcessGroup(QProcess& process) {
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

// A signal to the program alone: a process that has ended has no id (0), and
// kill(0, ...) would signal the test's own process group.
inline void signalProcess(const QProcess& process, int sig) {
    if (const pid_t pid = pid_t(process.processId()); pid > 0) ::kill(pid, sig);
}

struct SampleProgram {
    using Json = nlohmann::ordered_json;
    QTemporaryDir dir;
    QProcess process;
    QStringList env;  // NAME=value lines pointing the program at it
    QStringList arguments;  // more of the program's options ("--card-outcome", "never")
    ~SampleProgram() {
        if (process.state() == QProcess::NotRunning) return;
        signal(SIGCONT);
        process.kill();
        process.waitForFinished(10000);
    }
    // Stopped for good, its unread requests with it, and started again from
    // its state file; false when it could not take its old ports back.
    bool restart() {
        const QStringList before = env;
        signal(SIGCONT);
        process.kill();
        process.waitForFinished(kStateDeadlineMs);
        QFile::remove(dir.filePath("env"));
        return start() && env == before;
    }
    bool start() {
        const QString program = qEnvironmentVariable("TAVU_BUILD_DIR") + "/bin/tavu_sample_backend";
        if (!QFile::exists(program)) return false;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        startInItsOwnProcessGroup(process);
        process.start(program, QStringList{"--env-file", dir.filePath("env"), "--state", dir.filePath("state.json"),
                                           "--log", dir.filePath("requests.log")} + arguments);
        if (!process.waitForStarted(kStateDeadlineMs)) return false;
        if (!testsupport::waitUntil([&] { return QFile(dir.filePath("env")).size() > 0; }, kStateDeadlineMs, testsupport::DeferredDeletes::run)) return false;
        QFile f(dir.filePath("env"));
        if (!f.open(QIODevice::ReadOnly)) return false;
        env = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        return !env.isEmpty();
    }
    void signal(int sig) { signalProcess(process, sig); }
    // The value of one of its NAME=value lines.
    QString envValue(const QString& name) const {
        for (const QString& line : env)
            if (line.startsWith(name + QLatin1Char('='))) return line.mid(name.size() + 1);
        return {};
    }
    // The program's state as the kernel reports it: stopped ('T') once a
    // SIGSTOP has taken effect, so nothing it is sent after is answered.
    bool isStopped() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.size() > close + 2 && line[close + 2] == 'T';
    }
    // Stopped, and true once the stop has taken effect.
    bool stop() {
        signal(SIGSTOP);
        return testsupport::waitUntil([&] { return isStopped(); }, kStateDeadlineMs, testsupport::DeferredDeletes::run);
    }
    Json state() const {
        QFile f(dir.filePath("state.json"));
        if (!f.open(QIODevice::ReadOnly)) return Json();
        return Json::parse(f.readAll().toStdString(), nullptr, false);
    }
    // The orders the back end holds with this note.
    QList<Json> ordersNoted(const std::string& note) const {
        QList<Json> out;
        const Json st = state();
        if (st.is_object() && st.contains("orders") && st["orders"].is_array())
            for (const Json& o : st["orders"])
                if (o.value("note", Json()) == note) out << o;
        return out;
    }
    // How often the back end's own log names this text (a route, or a
    // request line with its answer's status).
    int requestsTo(const QString& route) const {
        QFile f(dir.filePath("requests.log"));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return int(QString::fromUtf8(f.readAll()).count(route));
    }
};

}  // namespace testsupport
