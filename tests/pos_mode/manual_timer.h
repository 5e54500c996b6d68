#pragma once
// A clock in seconds that a test moves by hand, and the desk session's
// one-shot timer on it.

#include "pos_mode/providers/pos_session_provider.h"

#include <QtGlobal>

#include <chrono>
#include <functional>

namespace testsupport {

struct ManualTime {
    qint64 nowMs = 0;
    qint64 dueMs = -1;
    std::function<void()> fire;
    void advance(qint64 seconds) {
        nowMs += seconds * 1000;
        if (dueMs >= 0 && nowMs >= dueMs) {
            dueMs = -1;
            fire();
        }
    }
};

class ManualTimer : public app::AutoLockTimer {
public:
    explicit ManualTimer(ManualTime& t) : t_(t) {}
    void start(std::chrono::milliseconds interval, std::function<void()> fire) override {
        t_.dueMs = t_.nowMs + interval.count();
        t_.fire = std::move(fire);
    }
    void stop() override { t_.dueMs = -1; }

private:
    ManualTime& t_;
};

}  // namespace testsupport
