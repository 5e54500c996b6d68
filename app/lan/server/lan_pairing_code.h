#pragma once
// The one-time code a till presents to register with this serving till: six
// digits shown on the server screen, valid for ten minutes, used once. Five
// wrong tries spend the code, so it cannot be guessed in its lifetime.

#include <QDateTime>
#include <QString>

#include <functional>

namespace app {

class LanPairingCode {
public:
    static constexpr int kValidSeconds = 600;
    static constexpr int kWrongTries = 5;

    // The code in force, made afresh when there is none (expired, used or
    // spent by wrong tries).
    QString current();
    QDateTime expiresAt();
    // Replaces the code in force.
    QString renew();
    // true once for the code in force; a wrong code counts a try.
    bool consume(const QString& code);

    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }
    bool valid() const;

    QString code_;
    QDateTime expires_;
    int wrongTries_ = 0;
    std::function<QDateTime()> clock_;
};

}  // namespace app
