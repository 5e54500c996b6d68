#pragma once
// Secrets kept on this computer (the bearer token, terminal access tokens,
// the cloud session's refresh token), sealed with libsodium secretbox under a
// key file created 0600 in $XDG_CONFIG_HOME/tavu, in the "tavu-sb1:" format.
// The plug-ins use it directly; the application through app::SecretBox.

#include <QByteArray>
#include <QString>

#include <optional>

namespace plugins::sealed {

inline constexpr const char* kPrefix = "tavu-sb1:";

// The folder of the key file and of the plug-ins' protected files.
QString configDir();
// nullopt when no key can be had (the caller must then not store the secret).
std::optional<QByteArray> protect(const QByteArray& plain);
// nullopt for a value that is not protected, has another key or was altered.
std::optional<QByteArray> unprotect(const QByteArray& sealed);

// The key file is usable, or absent (made at the first sealing). false, with
// the reason in *error, for a key file that another user may read or that
// is not this user's, is not a regular file, has the wrong size or cannot be
// read: every secret sealed under it would be lost or exposed.
bool checkKeyFile(QString* error);

// Writes `plain` sealed to `path` (owner-only, replaced atomically); false
// when it could not be sealed or written.
bool writeFile(const QString& path, const QByteArray& plain);
// The opened contents, or nullopt when absent or unreadable.
std::optional<QByteArray> readFile(const QString& path);

}  // namespace plugins::sealed
