#pragma once
// "5 minutes ago": the elapsed time from an instant to now in fixed English
// phrases, whatever the application's language or the zone of the stamp.

#include <QDateTime>
#include <QString>

namespace app {

QString relativeTimeAgo(const QDateTime& when, const QDateTime& now = QDateTime::currentDateTimeUtc());

}  // namespace app
