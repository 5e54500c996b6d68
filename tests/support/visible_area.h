#pragma once
// What a person can see of a window: whether a widget lies inside the
// window and inside the shown part of every scroll area around it, and the
// checks of a page walk (no control out of reach, no floating button over
// text).

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

namespace testsupport {

inline QRect rectIn(const QWidget* w, const QWidget* ancestor) {
    return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size());
}

// Inside the window and inside the shown part of each scroll area around it.
inline bool insideVisibleArea(const QWidget* w) {
    if (!w || !w->isVisible()) return false;
    const QWidget* window = w->window();
    if (!window->rect().contains(rectIn(w, window))) return false;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            if (area->viewport()->isAncestorOf(w) && !area->viewport()->rect().contains(rectIn(w, area->viewport())))
                return false;
    return true;
}

// Controls a person cannot reach: shown, but (partly) outside the window, or
// cut by the edge of a region that does not scroll. A control inside a scroll
// area is reachable by scrolling as long as the area itself is in the window.
inline QStringList controlsOutOfReach(const QWidget* window) {
    QStringList out;
    const QRect bounds = window->rect();
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
        const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w);
        if (!control) continue;
        const QWidget* scroller = nullptr;
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(w)) {
                scroller = area;
                break;
            }
        const QRect r = rectIn(scroller ? scroller : w, window);
        // A control inside a scroll area: its area must be in the window.
        if (!bounds.contains(r))
            out << QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                       .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return out;
}

// Floating buttons (their object names given) that cover a shown label's
// text which is not their own.
inline QStringList floatingOverText(const QWidget* window, const QStringList& floatingNames) {
    QStringList out;
    for (const QWidget* f : window->findChildren<QWidget*>()) {
        if (!f->isVisible() || !floatingNames.contains(f->objectName())) continue;
        const QRect fr = rectIn(f, window);
        for (const QLabel* l : window->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().trimmed().isEmpty() || f->isAncestorOf(l)) continue;
            if (!insideVisibleArea(l)) continue;
            if (fr.intersects(rectIn(l, window))) out << f->objectName() + QStringLiteral(" covers \"") + l->text() + u'"';
        }
    }
    return out;
}

// Scrolls every scroll area inside `w` to its end (or its start).
inline void scrollAll(QWidget* w, bool toEnd) {
    for (QAbstractScrollArea* area : w->findChildren<QAbstractScrollArea*>())
        if (auto* bar = area->verticalScrollBar()) bar->setValue(toEnd ? bar->maximum() : bar->minimum());
}

}  // namespace testsupport
