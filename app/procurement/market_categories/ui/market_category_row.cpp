/*
 * Draws one category as a focusable row with a coloured badge, a name and an optional description,
 * and builds the placeholder for an empty list. Mouse and keyboard both end in the tapped signal,
 * which carries the row's own category_, so the receiver needs no lookup by index.
 */
#include "procurement/market_categories/ui/market_category_row.h"

#include "widgets/elided_label.h"
#include "theming/icons.h"
#include "theming/palette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

MarketCategoryRow::MarketCategoryRow(const MarketCategory& category, QWidget* parent)
    : QFrame(parent), category_(category) {
    // A category without an id gets the name marketCategoryRow_0, so that name need not be unique.
    setObjectName(QStringLiteral("marketCategoryRow_%1").arg(category.id.value_or(0)));
    setCursor(Qt::PointingHandCursor);
    // A plain frame takes no focus by itself; without this keyPressEvent() would not be reached by
    // tabbing or clicking.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    const QColor color = MarketCategory::colorOf(category.color);
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("categoryBadge"));
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    // The glyph keeps the full colour; the disc behind it is the same colour, faint.
    badge->setPixmap(icons::pixmap(icons::Glyph::Label, QColor(color.rgb()), 20));
    // The disc has a fifth of the colour's own opacity: alpha 1.0 gives 0.2 and alpha 0.5 gives
    // 0.1. A radius of 20 on a 40 pixel square makes it a circle.
    badge->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 20px;")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(0.2 * color.alphaF()));
    row->addWidget(badge);
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto name = new QLabel(category.name.value_or(QString()), this);
    name->setObjectName(QStringLiteral("categoryName"));
    QFont f = name->font();
    f.setWeight(QFont::DemiBold);
    name->setFont(f);
    texts->addWidget(name);
    // A missing or empty description adds no label, so the name stands alone without a blank line
    // under it.
    if (category.description && !category.description->isEmpty()) {
        auto description = new ElidedLabel(*category.description, 1, this);
        description->setObjectName(QStringLiteral("categoryDescription"));
        description->setProperty("muted", true);
        texts->addWidget(description);
    }
    row->addLayout(texts, 1);
}

void MarketCategoryRow::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the row, so pressing and then dragging off it cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped(category_);
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

// Return, the keypad's Enter and Space act like a click. Other keys go to the base class, so that
// normal handling such as passing them to the parent still works.
void MarketCategoryRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped(category_);
        return;
    }
    QFrame::keyPressEvent(event);
}

QWidget* marketCategoriesEmptyState(const QString& hint) {
    auto w = new QWidget;
    w->setObjectName(QStringLiteral("marketCategoriesEmpty"));
    auto c = new QVBoxLayout(w);
    // With a stretch of 1 above and 2 below, the content sits a little above the middle: of 300
    // spare pixels, 100 go above and 200 below.
    c->addStretch(1);
    auto icon = new QLabel(w);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(icons::pixmap(icons::Glyph::LabelOff, palette::fromArgb(0xFF9E9E9E), 64));
    c->addWidget(icon);
    auto title = new QLabel(QStringLiteral("No market categories"), w);
    title->setObjectName(QStringLiteral("marketCategoriesEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    c->addWidget(title);
    // Without a hint no label is added, so no empty line is left under the title.
    if (!hint.isEmpty()) {
        auto text = new QLabel(hint, w);
        text->setAlignment(Qt::AlignCenter);
        text->setProperty("muted", true);
        c->addWidget(text);
    }
    c->addStretch(2);
    return w;
}

}  // namespace app
