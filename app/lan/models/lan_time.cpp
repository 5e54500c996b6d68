#include "lan/models/lan_time.h"

#include "services_and_utils/date_service.h"

namespace app {

QString lanTimeText(const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); }

std::optional<QDateTime> parseLanTime(const QString& text) { return DateService::parseToLocal(text); }

}  // namespace app
