#pragma once
// Which "Host" values this serving till answers: its own addresses (loopback
// included), "localhost" and its host names. A request naming any other host
// (a web page that rebound a name to this till, say) is refused.

#include <QDateTime>
#include <QSet>
#include <QString>

namespace app {

class LanHostGuard {
public:
    bool isAllowed(const QByteArray& hostHeader);
    // The host part of a Host value: "[::1]:8080" -> "::1", "till:8080" -> "till".
    static QString hostPart(const QString& value);

private:
    bool check(const QByteArray& hostHeader);
    void refresh();

    QSet<QString> names_;
    QSet<QString> addresses_;
    QSet<QByteArray> allowedValues_;  // Host values already found good
    QDateTime refreshedAt_;
};

}  // namespace app
