#pragma once
// Taking a rebuilt section's old widget away: hidden and out of the tree at
// once, so neither a paint nor a findChild meets it again, and deleted once
// the event that rebuilt it is over (it may be the sender of that event).

#include <QWidget>

namespace app::widgets {

inline void retire(QWidget* w) {
    if (!w) return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

}  // namespace app::widgets
