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
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
    std::function<void()> fire_;
};

}  // namespace pos_session_provider

PosSessionProvider::PosSessionProvider(QObject* parent, std::unique_ptr<AutoLockTimer> timer)
    : QObject(parent),
      timer_(timer ? std::move(timer) : std::make_unique<pos_session_provider::QtAutoLockTimer>()) {}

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
    timer_->stop();
    timer_->start(kAutoLockTime, [this] { onAutoLockTimeout(); });
}

void PosSessionProvider::onAutoLockTimeout() {
    if (!isLocked_ && currentOperator_) lock();
}

}  // namespace app
