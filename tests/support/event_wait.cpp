#include "support/event_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

namespace testsupport {
namespace {

// Often enough that a state made by another thread is seen at once as a
// person would, seldom enough that a waiting test costs no measurable CPU.
constexpr int kWakeMs = 5;

// One pass of the event loop: a zero timer fires after what was queued.
void turnEventLoop() {
    bool done = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [&done] { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

bool waitUntil(const std::function<bool()>& pred, int timeoutMs, DeferredDeletes deletes) {
    if (pred()) return true;
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.setInterval(kWakeMs);
    wake.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (deletes == DeferredDeletes::run) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (pred()) return true;
        if (deadline.hasExpired()) return false;
    }
}

bool waitUntil(const std::function<bool()>& pred, int timeoutMs) {
    return waitUntil(pred, timeoutMs, DeferredDeletes::wait);
}

bool waitUntilQuiet(const std::function<bool()>& quiet, int turns, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (int calm = 0; calm < turns;) {
        if (!quiet()) {
            calm = 0;
            if (!waitUntil(quiet, int(deadline.remainingTime()))) return false;
        }
        turnEventLoop();
        calm = quiet() ? calm + 1 : 0;
        if (deadline.hasExpired()) return false;
    }
    return true;
}

bool waitUntilSettled(const QObject* replies, int timeoutMs) {
    const auto noReplyOpen = [replies] {
        const QList<QNetworkReply*> open = replies->findChildren<QNetworkReply*>();
        return std::none_of(open.begin(), open.end(), [](QNetworkReply* r) { return !r->isFinished(); });
    };
    return waitUntilQuiet(noReplyOpen, 3, timeoutMs);
}

}  // namespace testsupport
