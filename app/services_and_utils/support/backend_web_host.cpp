/*
 * Keeps one process-wide address, trimmed and ending in "/" unless empty, and derives the link
 * host from it on each call.
 */
#include "backend_web_host.h"

namespace app {
namespace {
QString& storedAddress() {
    static QString a;
    return a;
}
}  // namespace

void BackendWebHost::setAddress(const QString& address) {
    QString a = address.trimmed();
    if (!a.isEmpty() && !a.endsWith('/')) a += '/';
    storedAddress() = a;
}

QString BackendWebHost::address() { return storedAddress(); }

QString BackendWebHost::linkHost() {
    QString h = storedAddress();
    const int scheme = h.indexOf(QStringLiteral("://"));
    // Skips the three characters of "://"; an address without a scheme is kept whole.
    if (scheme >= 0) h = h.mid(scheme + 3);
    while (h.endsWith('/')) h.chop(1);
    return h;
}

}  // namespace app
