#pragma once
// Pieces the offline list screens share: the list view set up for painted
// cards, and the empty state with an icon, a title and a line.

#include "theming/icons.h"

#include <QList>
#include <QListView>
#include <QString>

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

// Stored rows read as records. A row that does not read is counted in
// *unreadable, and the screen says how many: a stored record that cannot be
// shown is not passed over as if it were not there.
template <typename T, typename Rows>
QList<T> readStoredRows(const Rows& rows, int* unreadable) {
    QList<T> out;
    out.reserve(qsizetype(rows.size()));
    *unreadable = 0;
    for (const auto& row : rows) {
        if (auto record = T::fromJson(row)) out.append(std::move(*record));
        else ++*unreadable;
    }
    return out;
}
// What a count line adds for the rows that did not read: nothing, or
// " (N could not be read)".
QString unreadableNote(int unreadable);

}  // namespace app
