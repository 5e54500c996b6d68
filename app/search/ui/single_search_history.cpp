/*
 * Lays out one history row and splits its clicks in two: the cross runs the delete handler through
 * its own signal, and a left click on the rest of the row runs the tap handler from
 * mouseReleaseEvent(). The row changes no history itself; both effects belong to the handlers, and
 * either may be empty.
 */
#include "single_search_history.h"

#include "widgets/dividers.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

SingleSearchHistory::SingleSearchHistory(SearchHistory history, std::function<void()> onTap,
                                         std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), history_(std::move(history)), onTap_(std::move(onTap)), delete_(new QToolButton(this)) {
    setObjectName(QStringLiteral("singleSearchHistory"));
    setCursor(Qt::PointingHandCursor);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto row = new QHBoxLayout;
    row->setContentsMargins(8, 6, 4, 6);
    row->setSpacing(5);
    auto clock = new QLabel(this);
    clock->setPixmap(icons::pixmap(icons::Glyph::Clock, QColor(0x75, 0x75, 0x75), 18));
    row->addWidget(clock);
    auto term = new QLabel(history_.text, this);
    term->setObjectName(QStringLiteral("searchHistoryTerm"));
    // Shows the term exactly as typed: with automatic format detection, a term like "<b>tea</b>"
    // would appear as bold text.
    term->setTextFormat(Qt::PlainText);
    row->addWidget(term, 1);
    delete_->setObjectName(QStringLiteral("searchHistoryDelete"));
    delete_->setAccessibleName(QStringLiteral("Remove"));
    delete_->setAutoRaise(true);
    delete_->setIcon(icons::icon(icons::Glyph::Close, QColor(0x75, 0x75, 0x75), 18));
    // The button accepts its own left clicks, so deleting a term does not also reach
    // mouseReleaseEvent() and search for it.
    connect(delete_, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] {
        if (onDelete) onDelete();
    });
    row->addWidget(delete_);
    column->addLayout(row);
    column->addWidget(new CustomDivider(this));
}

void SingleSearchHistory::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // A press dragged off the row and released outside it does not count as a tap. The handler
    // runs last, so no member is touched after it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

}  // namespace app
