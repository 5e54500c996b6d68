#pragma once
// Work that needs no object of the program (decoding bytes) runs on Qt's
// shared pool, and its result comes back to the thread of the objects: the
// answer is handed to `done` there, and only while `receiver` still lives.

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace app::off_thread {

// `work` gets nothing it shares with this thread; `done` runs on the
// thread of QCoreApplication, with `receiver` looked at there only.
template <typename Work, typename Done>
void run(QObject* receiver, Work work, Done done) {
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([work = std::move(work), guard, done = std::move(done)]() mutable {
        auto result = work();
        // The application object outlives the pool's work (it waits for it
        // when it goes).
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, result = std::move(result), done = std::move(done)]() mutable {
                if (guard) done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace app::off_thread
