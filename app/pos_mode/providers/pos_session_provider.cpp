/*
 * Tracks the acting till operator and locks the session after a stretch without activity. Signing
 * in, unlocking and activity restart one timer; its timeout, locking and signing out stop the
 * operator from acting. Changes of state are announced with changed(), while mere activity is not.
 */
#include "pos_session_provider.h"

#include <QTimer>

namespace app {
namespace pos_session_provider {

class QtAutoLockTimer : public AutoLockTimer {
public:
    QtAutoLockTimer() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (fire_) fire_();
        });
    }
    void start(std::chrono::milliseconds interval, std::function<void()> fire) override {
        fire_ = std::move(fire);
        timer_.start(interval);
    }
    // Keeps fire_ in place: lock() gets here from inside the running callback, and clearing it
    // would destroy the function being executed.
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
    std::function<void()> fire_;
};

PosSessionProvider::TimerFactory& timerFactory() {
    static PosSessionProvider::TimerFactory factory;
    return factory;
}

std::unique_ptr<AutoLockTimer> defaultTimer() {
    // A factory that returns null falls through to the QTimer, so timer_ is set in either case.
    if (auto& make = timerFactory())
        if (auto t = make()) return t;
    return std::make_unique<QtAutoLockTimer>();
}

}  // namespace pos_session_provider

PosSessionProvider::PosSessionProvider(QObject* parent, std::unique_ptr<AutoLockTimer> timer)
    : QObject(parent), timer_(timer ? std::move(timer) : pos_session_provider::defaultTimer()) {}

void PosSessionProvider::setTimerFactory(TimerFactory factory) { pos_session_provider::timerFactory() = std::move(factory); }

// The pending callback holds this object's address, so it must not fire afterwards.
PosSessionProvider::~PosSessionProvider() { timer_->stop(); }

void PosSessionProvider::loginWithOperator(const PosOperator& op) {
    currentOperator_ = op;
    isLocked_ = false;
    startAutoLockTimer();
    Q_EMIT changed();
}

void PosSessionProvider::recordActivity() {
    if (isLocked_ || !currentOperator_) return;
    startAutoLockTimer();
}

void PosSessionProvider::lock() {
    isLocked_ = true;
    timer_->stop();
    Q_EMIT changed();
}

void PosSessionProvider::unlock() {
    if (!currentOperator_) return;
    isLocked_ = false;
    startAutoLockTimer();
    Q_EMIT changed();
}

void PosSessionProvider::logout() {
    currentOperator_.reset();
    isLocked_ = true;
    timer_->stop();
    Q_EMIT changed();
}

void PosSessionProvider::startAutoLockTimer() {
    // Each restart counts the full time anew: activity at 590 seconds moves the lock to 1190.
    timer_->stop();
    timer_->start(kAutoLockTime, [this] { onAutoLockTimeout(); });
}

void PosSessionProvider::onAutoLockTimeout() {
    if (!isLocked_ && currentOperator_) lock();
}

}  // namespace app
