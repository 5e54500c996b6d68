#include "sealed_text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <sodium.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plugins::sealed {
namespace {

bool ensureDir(const QString& dir) {
    if (QDir(dir).exists()) return true;
    if (!QDir().mkpath(dir)) return false;
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// Same rules as the application's key: created exclusively and owner-only;
// a key file that others may read is not trusted.
bool readKey(unsigned char* key) {
    if (sodium_init() < 0) return false;
    if (!ensureDir(configDir())) return false;
    const QByteArray path = QFile::encodeName(configDir() + "/secret.key");
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        randombytes_buf(key, crypto_secretbox_KEYBYTES);
        const bool ok = ::write(fd, key, crypto_secretbox_KEYBYTES) == ssize_t(crypto_secretbox_KEYBYTES) &&
                        ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) ::unlink(path.constData());
        return ok;
    }
    fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool mine = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
    const bool ok = mine && ::read(fd, key, crypto_secretbox_KEYBYTES) == ssize_t(crypto_secretbox_KEYBYTES);
    ::close(fd);
    return ok;
}

}  // namespace

QString configDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tavu";
}

std::optional<QByteArray> protect(const QByteArray& plain) {
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!readKey(key)) return std::nullopt;
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size()), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()), plain.size(), nonce, key);
    sodium_memzero(key, sizeof key);
    return QByteArray(kPrefix) + out.toBase64();
}

std::optional<QByteArray> unprotect(const QByteArray& sealed) {
    if (!sealed.startsWith(kPrefix)) return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(int(std::strlen(kPrefix))));
    if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return std::nullopt;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!readKey(key)) return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const auto* cipher = nonce + crypto_secretbox_NONCEBYTES;
    const qsizetype cipherLen = raw.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(int(cipherLen - crypto_secretbox_MACBYTES), '\0');
    const int rc =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher, cipherLen, nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0) return std::nullopt;
    return plain;
}

bool writeFile(const QString& path, const QByteArray& plain) {
    const auto sealedBytes = protect(plain);
    if (!sealedBytes) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (f.write(*sealedBytes) != sealedBytes->size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

std::optional<QByteArray> readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return unprotect(f.readAll().trimmed());
}

}  // namespace plugins::sealed
