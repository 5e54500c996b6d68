#pragma once
// Who works at a desk terminal right now: the operator signed in with a PIN
// and whether the session is locked. One instance lives at the root. The
// acting operator is the current one only while the session is unlocked.
// The session locks itself when nothing was done for the auto-lock time;
// the desk screens report every press with recordActivity so the operator
// who actually works stays credited.

#include "pos_mode/models/pos_operator.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace app {

// A one-shot timer; tests drive their own.
class AutoLockTimer {
public:
    virtual ~AutoLockTimer() = default;
    virtual void start(std::chrono::milliseconds interval, std::function<void()> fire) = 0;
    virtual void stop() = 0;
};

class PosSessionProvider : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kAutoLockTime{600};
    using TimerFactory = std::function<std::unique_ptr<AutoLockTimer>()>;

    // Without a timer the factory's is used, else a QTimer.
    explicit PosSessionProvider(QObject* parent = nullptr, std::unique_ptr<AutoLockTimer> timer = {});
    // The timer of sessions made without one, such as the root's; empty for a QTimer.
    static void setTimerFactory(TimerFactory factory);
    ~PosSessionProvider() override;

    const std::optional<PosOperator>& currentOperator() const { return currentOperator_; }
    bool isLocked() const { return isLocked_; }
    bool isLoggedIn() const { return currentOperator_.has_value(); }

    // The operator acts: unlocked, the auto-lock time starts anew.
    void loginWithOperator(const PosOperator& op);
    // Restarts the auto-lock time of an unlocked session; nothing otherwise.
    void recordActivity();
    // Locked; the operator stays.
    void lock();
    // The same operator acts again (the lock screen took its PIN).
    void unlock();
    // No operator, locked.
    void logout();

Q_SIGNALS:
    void changed();

private:
    void startAutoLockTimer();
    void onAutoLockTimeout();

    std::optional<PosOperator> currentOperator_;
    bool isLocked_ = true;
    std::unique_ptr<AutoLockTimer> timer_;
};

}  // namespace app
