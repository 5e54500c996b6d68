/*
 * Builds one category's card once, in the constructor, as a single row: picture or placeholder, a
 * column of texts, then a trailing widget. The category is copied into the card, so a later change
 * to the caller's object does not reach the labels. After construction the only behaviour left is
 * the mouse release, which runs the stored callback.
 */
#include "categories/ui/single_category.h"

#include "widgets/single_image.h"
#include "theming/icons.h"
#include "theming/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

SingleCategory::SingleCategory(const Category& category, std::function<void()> onTap, QWidget* trailing,
                               QWidget* parent)
    : QFrame(parent), category_(category), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("singleCategory"));
    setCursor(Qt::PointingHandCursor);
    // The id selector keeps the border and background on the card itself; a bare rule would also
    // reach the labels inside it.
    setStyleSheet(QStringLiteral("#singleCategory { background: palette(base); border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    const QString picture = category.thumbnail();
    if (!picture.isEmpty()) {
        SingleImage::Options so;
        so.image = picture;
        so.width = 60;
        so.height = 60;
        row->addWidget(new SingleImage(so, this));
    } else {
        auto square = new QLabel(this);
        square->setObjectName(QStringLiteral("categoryPlaceholder"));
        square->setFixedSize(60, 60);
        square->setAlignment(Qt::AlignCenter);
        square->setStyleSheet(QStringLiteral("background: #E0E0E0; border-radius: 8px;"));
        square->setPixmap(icons::pixmap(icons::Glyph::Category, palette::fromArgb(0xFF757575), 28));
        row->addWidget(square);
    }
    auto texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto name = new QLabel(category.name, this);
    name->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    texts->addWidget(name);
    if (category.description) {
        auto d = new QLabel(*category.description, this);
        d->setWordWrap(true);
        // Room for two wrapped lines plus 2 pixels, so a line spacing of 16 gives 34; longer text
        // is cut off.
        d->setMaximumHeight(d->fontMetrics().lineSpacing() * 2 + 2);
        d->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        texts->addWidget(d);
    }
    auto counts = new QHBoxLayout;
    auto bag = new QLabel(this);
    bag->setPixmap(icons::pixmap(icons::Glyph::ShoppingBag, palette::fromArgb(0xFF757575), 14));
    counts->addWidget(bag);
    auto count = new QLabel(QString::number(category.totalListingCount) + QStringLiteral(" products"), this);
    count->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
    counts->addWidget(count);
    if (category.hasChildren()) {
        auto kids = new QLabel(QStringLiteral("↳ ") + QString::number(category.children.size()) + QStringLiteral(" subcategories"), this);
        kids->setObjectName(QStringLiteral("subcategoryBadge"));
        kids->setStyleSheet(QStringLiteral("background: #FF9800; color: white; border-radius: 6px; padding: 0 6px; font-size: 11px;"));
        counts->addWidget(kids);
    }
    if (category.theme) {
        auto theme = new QLabel(category.theme->toUpper(), this);
        theme->setObjectName(QStringLiteral("themeBadge"));
        theme->setStyleSheet(QStringLiteral("background: #E8F5E9; color: #1B5E20; border-radius: 6px; padding: 0 6px; font-size: 11px;"));
        counts->addWidget(theme);
    }
    // Takes up the spare width, so the counts and badges stay packed to the left.
    counts->addStretch(1);
    texts->addLayout(counts);
    row->addLayout(texts, 1);
    if (trailing) {
        // Reparenting makes the card the owner of the caller's widget, which is then deleted with
        // the card.
        trailing->setParent(this);
        row->addWidget(trailing);
    } else {
        // Without a trailing widget an empty outlined box fills the place; it is a plain frame and
        // reacts to nothing.
        auto square = new QFrame(this);
        square->setFixedSize(20, 20);
        square->setStyleSheet(QStringLiteral("border: 1px solid #BDBDBD; border-radius: 4px;"));
        row->addWidget(square);
    }
}

void SingleCategory::mouseReleaseEvent(QMouseEvent* e) {
    // Acts on release, not press, so dragging off the card before letting go cancels the tap. An
    // empty callback is allowed and does nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
    QFrame::mouseReleaseEvent(e);
}

}  // namespace app
