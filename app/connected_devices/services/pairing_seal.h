#pragma once
// The approval of a pairing travels through a shared cloud document, so the
// terminal account's credentials are sealed to a key pair that the terminal
// makes for one request and keeps in memory only.

#include <QByteArray>
#include <QString>

#include <optional>

namespace app {

class PairingKeyPair {
public:
    PairingKeyPair();  // a fresh pair
    ~PairingKeyPair();
    PairingKeyPair(const PairingKeyPair&) = delete;
    PairingKeyPair& operator=(const PairingKeyPair&) = delete;

    // Base64 of the public key, as the pairing code carries it.
    QString publicKeyText() const;
    // The plain text of a sealed, base64 value; none when it does not open.
    std::optional<QByteArray> open(const QString& sealedText) const;

private:
    QByteArray publicKey_, secretKey_;
};

// Base64 of the text sealed to a base64 public key; none for a key that is
// not one.
std::optional<QString> sealForPairing(const QByteArray& plain, const QString& publicKeyText);

}  // namespace app
