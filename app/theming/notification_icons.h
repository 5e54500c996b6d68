#pragma once
// The few pictures of the notification and appointment screens that the
// shared icon set lacks: bells, a double tick, a link and a calendar.

#include <QColor>
#include <QPixmap>

namespace app::notificationicons {

enum class Kind { bell, bellActive, bellEmpty, doneAll, link, calendar };

QPixmap pixmap(Kind kind, const QColor& color, int size);

}  // namespace app::notificationicons
