// The tests' one way of waiting: the event loop runs until the state holds,
// and the wait sleeps meanwhile instead of spinning a core.

#include "support/event_wait.h"
#include "support/qtest_kit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace test_event_wait {

class TestEventWait : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aStateAnEventMakesEndsTheWait() {
        bool set = false;
        QTimer::singleShot(20, this, [&] { set = true; });
        QVERIFY(testsupport::waitUntil([&] { return set; }));
    }

    // Another thread changes the state and sends no event here: the wait
    // still looks again soon.
    void aStateAnotherThreadMakesEndsTheWait() {
        std::atomic<bool> set{false};
        std::thread worker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            set = true;
        });
        const bool seen = testsupport::waitUntil([&] { return set.load(); });
        worker.join();
        QVERIFY(seen);
    }

    void aStateThatNeverComesFailsAtTheDeadline() {
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!testsupport::waitUntil([] { return false; }, 100));
        QVERIFY(waited.elapsed() >= 100);
    }

    // A sleeping wait takes far less processor time than it lasts; a
    // spinning one takes all of it whenever it has the core.
    void waitingTakesNoProcessorTime() {
        const std::clock_t before = std::clock();
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!testsupport::waitUntil([] { return false; }, 400));
        const double cpuMs = double(std::clock() - before) * 1000.0 / CLOCKS_PER_SEC;
        QVERIFY2(cpuMs < waited.elapsed() / 2.0, qPrintable(QStringLiteral("%1 ms of processor time in %2 ms").arg(cpuMs).arg(waited.elapsed())));
    }

    void deferredDeletesRunWhenAsked() {
        QPointer<QObject> doomed = new QObject;
        doomed->deleteLater();
        QVERIFY(testsupport::waitUntil([&] { return doomed.isNull(); }, testsupport::kStateDeadlineMs,
                                       testsupport::DeferredDeletes::run));
    }

    // Quiet over several passes: what each pass finds queued runs first, so
    // a chain of queued calls ends before the wait does.
    void quietHoldsOverPassesOfTheLoop() {
        int steps = 0;
        std::function<void()> step = [&] {
            if (++steps < 5) QTimer::singleShot(0, this, step);
        };
        QTimer::singleShot(0, this, step);
        QVERIFY(testsupport::waitUntilQuiet([] { return true; }, 10));
        QCOMPARE(steps, 5);
    }

    void quietWaitsForItsStateFirst() {
        bool idle = false;
        QTimer::singleShot(30, this, [&] { idle = true; });
        QVERIFY(testsupport::waitUntilQuiet([&] { return idle; }, 3));
        QVERIFY(idle);
    }

    void theTryMacrosWaitOnEvents() {
        int value = 0;
        QTimer::singleShot(20, this, [&] { value = 3; });
        QTRY_COMPARE(value, 3);
        QTimer::singleShot(20, this, [&] { value = 4; });
        QTRY_VERIFY(value == 4);
    }
};

TAVU_TEST_GUILESS_MAIN(TestEventWait)
}  // namespace test_event_wait

#include "test_event_wait.moc"
