/*
 * Decides whether a Host value names this machine by comparing its host part with the local names
 * and interface addresses. isAllowed first looks among raw values already accepted, then runs
 * check, which refreshes the lists on first use and when an unknown host arrives five seconds or
 * more after the last refresh. A refresh also empties the accepted values, so they are checked
 * anew.
 */
#include "lan/server/lan_host_guard.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace app {

QString LanHostGuard::hostPart(const QString& value) {
    const QString v = value.trimmed();
    if (v.startsWith(QLatin1Char('['))) {
        const auto end = v.indexOf(QLatin1Char(']'));
        return end < 0 ? QString() : v.mid(1, end - 1);
    }
    // One colon separates a port; several mean a bare IPv6 address such as "fe80::1", kept whole.
    if (v.count(QLatin1Char(':')) == 1) return v.left(v.indexOf(QLatin1Char(':')));
    return v;
}

void LanHostGuard::refresh() {
    names_.clear();
    addresses_.clear();
    allowedValues_.clear();
    names_.insert(QStringLiteral("localhost"));
    const QString host = QHostInfo::localHostName().toLower();
    if (!host.isEmpty()) {
        names_.insert(host);
        names_.insert(host + QStringLiteral(".local"));
        const QString domain = QHostInfo::localDomainName().toLower();
        if (!domain.isEmpty()) names_.insert(host + QLatin1Char('.') + domain);
    }
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        QHostAddress plain(a);
        // "fe80::1%eth0" is stored as "fe80::1", to match a Host without the interface.
        plain.setScopeId(QString());
        addresses_.insert(plain.toString().toLower());
    }
    refreshedAt_ = QDateTime::currentDateTimeUtc();
}

bool LanHostGuard::isAllowed(const QByteArray& hostHeader) {
    if (allowedValues_.contains(hostHeader)) return true;
    if (!check(hostHeader)) return false;
    // Beyond 64 values, good ones are still allowed but checked each time.
    if (allowedValues_.size() < 64) allowedValues_.insert(hostHeader);
    return true;
}

bool LanHostGuard::check(const QByteArray& hostHeader) {
    QString host = hostPart(QString::fromLatin1(hostHeader)).toLower();
    if (host.endsWith(QLatin1Char('.'))) host.chop(1);
    if (host.isEmpty()) return false;
    QHostAddress address;
    const bool isAddress = address.setAddress(host);
    auto known = [&] {
        if (!isAddress) return names_.contains(host);
        if (address.isLoopback()) return true;
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        return addresses_.contains((isV4 ? QHostAddress(v4) : address).toString().toLower());
    };
    if (refreshedAt_.isNull()) refresh();
    if (known()) return true;
    // Addresses change (a new lease); look again, but not on every refusal.
    if (refreshedAt_.secsTo(QDateTime::currentDateTimeUtc()) < 5) return false;
    refresh();
    return known();
}

}  // namespace app
