/*
 * Seals text with a secret key kept in a file under the config directory and opens it again. Both
 * directions load the key through readKey, which creates the file on first use, and wipe their
 * copy after the cipher call. Sealed text is kPrefix followed by Base64 of nonce, tag and
 * ciphertext. Failures come back as nullopt.
 */
#include "secret_box.h"

#include "app_paths.h"

#include <QFile>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

bool readKey(unsigned char* key) {
    if (sodium_init() < 0) return false;
    const QString dir = AppPaths::configDir();
    if (!AppPaths::ensure(dir)) return false;
    const QByteArray path = QFile::encodeName(SecretBox::keyFilePath());

    // Created exclusively and owner-only, so two starts never race to different keys.
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        randombytes_buf(key, crypto_secretbox_KEYBYTES);
        const bool ok = ::write(fd, key, crypto_secretbox_KEYBYTES) == ssize_t(crypto_secretbox_KEYBYTES) &&
                        ::fsync(fd) == 0;
        ::close(fd);
        // A partly written file would block the exclusive create and fail the length check on
        // later calls.
        if (!ok) ::unlink(path.constData());
        return ok;
    }
    fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Any group or other permission bit refuses the key: 0600 passes, 0640 leaves 040 and fails.
    const bool mine = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
    const bool ok = mine && ::read(fd, key, crypto_secretbox_KEYBYTES) == ssize_t(crypto_secretbox_KEYBYTES);
    ::close(fd);
    return ok;
}

}  // namespace

QString SecretBox::keyFilePath() { return AppPaths::configDir() + "/secret.key"; }

std::optional<QString> SecretBox::protect(const QString& plain) {
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!readKey(key)) return std::nullopt;
    const QByteArray msg = plain.toUtf8();
    // 24 bytes of nonce, 16 of tag, then the text: 5 bytes of UTF-8 give 45, or 60 Base64
    // characters.
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size()), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(msg.constData()),
                          msg.size(), nonce, key);
    sodium_memzero(key, sizeof key);
    return QString(kPrefix) + QString::fromLatin1(out.toBase64());
}

std::optional<QString> SecretBox::unprotect(const QString& sealed) {
    if (!isProtected(sealed)) return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(int(strlen(kPrefix))).toLatin1());
    // Empty text still seals to 40 bytes; anything shorter would make the plain length below
    // negative.
    if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return std::nullopt;
    unsigned char key[crypto_secretbox_KEYBYTES];
    // If the key file is gone, this makes a new key, and older sealed text then fails
    // authentication below.
    if (!readKey(key)) return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const auto* cipher = nonce + crypto_secretbox_NONCEBYTES;
    const qsizetype cipherLen = raw.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(int(cipherLen - crypto_secretbox_MACBYTES), '\0');
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher, cipherLen, nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0) return std::nullopt;
    return QString::fromUtf8(plain);
}

}  // namespace app
