/*
 * Implements the callbacks of Avahi's poll table with Qt objects. A watch owns two socket
 * notifiers, one per direction, and a time-out owns one timer; Avahi creates, updates and frees
 * them through the table that qtAvahiPoll() returns. When a notifier or timer fires, the stored
 * callback runs with the stored userdata. A callback may free its own watch or time-out, so the Qt
 * objects are destroyed with deleteLater().
 */
#include "avahi_qt_poll.h"

#include <QDateTime>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/time.h>

// The structures Avahi keeps opaque; ours.
struct AvahiWatch {
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    int fd = -1;
    AvahiWatchEvent wanted = AvahiWatchEvent(0);
    AvahiWatchEvent last = AvahiWatchEvent(0);
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
};

struct AvahiTimeout {
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
    QTimer* timer = nullptr;
};

namespace avahi_qt_poll {

void fire(AvahiWatch* w, AvahiWatchEvent event) {
    // Stored before the call so that watchGetEvents() gives the current event from inside the
    // callback.
    w->last = event;
    w->callback(w, w->fd, event, w->userdata);
    // The callback may have freed or updated the watch; nothing after this.
}

void applyEvents(AvahiWatch* w) {
    if (w->read) w->read->setEnabled(w->wanted & AVAHI_WATCH_IN);
    if (w->write) w->write->setEnabled(w->wanted & AVAHI_WATCH_OUT);
}

AvahiWatch* watchNew(const AvahiPoll*, int fd, AvahiWatchEvent event, AvahiWatchCallback callback, void* userdata) {
    auto* w = new AvahiWatch;
    w->callback = callback;
    w->userdata = userdata;
    w->fd = fd;
    w->wanted = event;
    w->read = new QSocketNotifier(fd, QSocketNotifier::Read);
    w->write = new QSocketNotifier(fd, QSocketNotifier::Write);
    QObject::connect(w->read, &QSocketNotifier::activated, w->read, [w] { fire(w, AVAHI_WATCH_IN); });
    QObject::connect(w->write, &QSocketNotifier::activated, w->write, [w] { fire(w, AVAHI_WATCH_OUT); });
    // A new QSocketNotifier starts enabled, so without this the watch would report directions
    // Avahi did not ask for.
    applyEvents(w);
    return w;
}

void watchUpdate(AvahiWatch* w, AvahiWatchEvent event) {
    w->wanted = event;
    applyEvents(w);
}

AvahiWatchEvent watchGetEvents(AvahiWatch* w) { return w->last; }

void watchFree(AvahiWatch* w) {
    // Freed from inside its own callback at times: the notifiers go later.
    w->read->setEnabled(false);
    w->write->setEnabled(false);
    w->read->deleteLater();
    w->write->deleteLater();
    delete w;
}

// Null means no deadline and gives -1; a deadline already past gives 0, so the two stay distinct.
// With tv at 10 s 200000 us and now at 9 s 900000 us, the sum is 1000 - 700 = 300 ms.
int msecsUntil(const struct timeval* tv) {
    if (!tv) return -1;
    struct timeval now;
    gettimeofday(&now, nullptr);
    const qint64 ms = qint64(tv->tv_sec - now.tv_sec) * 1000 + (tv->tv_usec - now.tv_usec) / 1000;
    return int(qMax<qint64>(0, ms));
}

void timeoutUpdate(AvahiTimeout* t, const struct timeval* tv) {
    const int ms = msecsUntil(tv);
    if (ms < 0) {
        t->timer->stop();
        return;
    }
    // Starting a running timer restarts it, so an update replaces the earlier deadline.
    t->timer->start(ms);
}

AvahiTimeout* timeoutNew(const AvahiPoll*, const struct timeval* tv, AvahiTimeoutCallback callback, void* userdata) {
    auto* t = new AvahiTimeout;
    t->callback = callback;
    t->userdata = userdata;
    t->timer = new QTimer;
    t->timer->setSingleShot(true);
    QObject::connect(t->timer, &QTimer::timeout, t->timer, [t] { t->callback(t, t->userdata); });
    timeoutUpdate(t, tv);
    return t;
}

void timeoutFree(AvahiTimeout* t) {
    t->timer->stop();
    t->timer->deleteLater();
    delete t;
}

}  // namespace avahi_qt_poll

namespace plugins {

const AvahiPoll* qtAvahiPoll() {
    // The order must match AvahiPoll's members. The null first entry is its userdata, which the
    // functions here do not use.
    static const AvahiPoll poll = {
        nullptr,
        avahi_qt_poll::watchNew,
        avahi_qt_poll::watchUpdate,
        avahi_qt_poll::watchGetEvents,
        avahi_qt_poll::watchFree,
        avahi_qt_poll::timeoutNew,
        avahi_qt_poll::timeoutUpdate,
        avahi_qt_poll::timeoutFree,
    };
    return &poll;
}

}  // namespace plugins
