#include "secret_box.h"

#include "plugins/common/sealed_text.h"

// One sealing for the application and the plug-ins: the same key file and
// format, so either side reads what the other sealed.
namespace app {

QString SecretBox::keyFilePath() { return plugins::sealed::configDir() + "/secret.key"; }

bool SecretBox::checkKeyFile(QString* error) { return plugins::sealed::checkKeyFile(error); }

std::optional<QString> SecretBox::protect(const QString& plain) {
    auto sealed = plugins::sealed::protect(plain.toUtf8());
    if (!sealed) return std::nullopt;
    return QString::fromLatin1(*sealed);
}

std::optional<QString> SecretBox::unprotect(const QString& sealed) {
    if (!isProtected(sealed)) return std::nullopt;
    auto plain = plugins::sealed::unprotect(sealed.toLatin1());
    if (!plain) return std::nullopt;
    return QString::fromUtf8(*plain);
}

}  // namespace app
