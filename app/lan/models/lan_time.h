#pragma once
// Times of the local network: ISO 8601 local time without a zone, with three
// digits of milliseconds ("2026-12-14T09:30:00.000").

#include <QDateTime>
#include <QString>

#include <optional>

namespace app {

QString lanTimeText(const QDateTime& t);
// lanTimeText of now. The zone's offset is looked up once a second: every
// answer of the shop-floor server carries the time.
QString lanNowText();
// ISO 8601 read as local time (a zoned text is moved to local time); nullopt
// when it does not parse.
std::optional<QDateTime> parseLanTime(const QString& text);

}  // namespace app
