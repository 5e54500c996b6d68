#include "lan/models/lan_time.h"

#include "services_and_utils/support/date_service.h"

namespace app {

QString lanTimeText(const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); }

QString lanNowText() {
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    thread_local qint64 second = -1;
    thread_local qint64 offsetMs = 0;
    if (ms / 1000 != second) {
        second = ms / 1000;
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(second * 1000).offsetFromUtc()) * 1000;
    }
    return QDateTime::fromMSecsSinceEpoch(ms + offsetMs, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> parseLanTime(const QString& text) { return DateService::parseToLocal(text); }

}  // namespace app
