#pragma once
// Protection of secrets kept on this computer (the bearer token, terminal
// access tokens): sealed with a key that only this operating-system user can
// read (a key file created 0600 in the configuration folder).
//
// A protected value is the text "tavu-sb1:" followed by base64 of nonce and
// sealed bytes, so a reader can tell it from a plain value.

#include <QByteArray>
#include <QString>

#include <optional>

namespace app {

class SecretBox {
public:
    static constexpr const char* kPrefix = "tavu-sb1:";

    // nullopt when no key can be had (the caller must then not store the secret).
    static std::optional<QString> protect(const QString& plain);
    // nullopt for a value that is not protected, was sealed with another key,
    // or was tampered with.
    static std::optional<QString> unprotect(const QString& sealed);
    static bool isProtected(const QString& value) { return value.startsWith(kPrefix); }

    // The key file's path (for tests and for the error window).
    static QString keyFilePath();
    // The key file is usable or absent; false with the reason otherwise.
    static bool checkKeyFile(QString* error);
};

}  // namespace app
