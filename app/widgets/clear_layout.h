#pragma once
// Emptying a layout that a screen rebuilds: every widget in it, at any depth,
// is retired (hidden and out of the tree at once, deleted once the event
// under way is over: it may be the sender of the event that rebuilds its
// section); every nested layout is emptied the same way and freed once;
// spacers are freed. The layout itself stays, ready for new items.

#include <QList>

class QLayout;
class QWidget;

namespace app::widgets {

struct LayoutClearing {
    // Items at the end that stay where they are (a closing stretch, a
    // "load more" row).
    int keepLast = 0;
    // Widgets that leave the layout but live on, hidden under their parent,
    // for the caller to place again.
    QList<QWidget*> keep{};
};

void clearLayout(QLayout* layout, const LayoutClearing& how = {});

}  // namespace app::widgets
