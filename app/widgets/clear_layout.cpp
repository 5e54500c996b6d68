#include "widgets/clear_layout.h"

#include "widgets/retire_widget.h"

#include <QLayout>
#include <QWidget>

namespace app::widgets {

void clearLayout(QLayout* layout, const LayoutClearing& how) {
    if (!layout) return;
    while (layout->count() > how.keepLast) {
        QLayoutItem* item = layout->takeAt(0);
        if (!item) break;
        if (QWidget* w = item->widget()) {
            if (how.keep.contains(w))
                w->hide();
            else
                retire(w);
        }
        // A nested layout is its own item: emptied here, freed by the one
        // delete below.
        if (QLayout* inner = item->layout()) clearLayout(inner, {0, how.keep});
        delete item;
    }
}

}  // namespace app::widgets
