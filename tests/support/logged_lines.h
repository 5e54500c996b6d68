#pragma once
// The program's log lines while one of these lives (or until stop()), for
// what a test must find in them or never find. Each line is also passed on
// to the handler before, unless quiet. One at a time: Qt's handler is one
// plain function.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class LoggedLines {
public:
    enum class Echo { passOn, quiet };

    explicit LoggedLines(Echo echo = Echo::passOn) {
        state().lines.clear();
        state().echo = echo;
        state().previous = qInstallMessageHandler(&record);
    }
    ~LoggedLines() { stop(); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    // The handler before is back; the lines so far stay.
    void stop() {
        if (stopped_) return;
        stopped_ = true;
        qInstallMessageHandler(state().previous);
    }
    const QStringList& lines() const { return state().lines; }
    QString joined() const { return state().lines.join('\n'); }

private:
    struct State {
        QStringList lines;
        Echo echo = Echo::passOn;
        QtMessageHandler previous = nullptr;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void record(QtMsgType type, const QMessageLogContext& where, const QString& text) {
        state().lines << text;
        if (state().echo == Echo::passOn && state().previous) state().previous(type, where, text);
    }
    bool stopped_ = false;
};

}  // namespace testsupport
