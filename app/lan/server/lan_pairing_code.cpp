/*
 * Makes, checks and spends a single pairing code; renew() sets code, expiry and try count
 * together, and both current() and consume() start from valid().
 */
#include "lan/server/lan_pairing_code.h"

#include <QRandomGenerator>

namespace app {

bool LanPairingCode::valid() const { return !code_.isEmpty() && now() < expires_ && wrongTries_ < kWrongTries; }

QString LanPairingCode::current() {
    if (!valid()) renew();
    return code_;
}

QDateTime LanPairingCode::expiresAt() {
    current();
    return expires_;
}

QString LanPairingCode::renew() {
    // The draw runs from 0 to 999999 and is padded to six digits, so 42 becomes 000042.
    code_ = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000u), 6, 10, QLatin1Char('0'));
    expires_ = now().addSecs(kValidSeconds);
    wrongTries_ = 0;
    return code_;
}

bool LanPairingCode::consume(const QString& code) {
    if (!valid()) return false;
    // Same time for every wrong code of the right length.
    const QByteArray a = code.toUtf8(), b = code_.toUtf8();
    // Unequal lengths alone make diff non-zero: 1234567 against 123456 gives 7 ^ 6 = 1.
    unsigned diff = unsigned(a.size() ^ b.size());
    for (qsizetype i = 0; i < b.size(); ++i) diff |= unsigned(uchar(i < a.size() ? a[i] : 0) ^ uchar(b[i]));
    if (diff != 0) {
        ++wrongTries_;
        return false;
    }
    code_.clear();  // one use
    return true;
}

}  // namespace app
