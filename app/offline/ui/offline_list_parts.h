#pragma once
// Pieces the offline list screens share: the list view set up for painted
// cards, and the empty state with an icon, a title and a line.

#include "theming/icons.h"

#include <QListView>

class QLabel;

namespace app {

// A list of uniform painted rows without frame or selection look.
QListView* offlineCardList(QWidget* parent);

struct EmptyState {
    QWidget* widget;
    QLabel* icon;
    QLabel* title;
    QLabel* text;
    void show(icons::Glyph glyph, const QString& title, const QString& text) const;
};
EmptyState offlineEmptyState(QWidget* parent);

}  // namespace app
