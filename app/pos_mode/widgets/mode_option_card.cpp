/*
 * Builds a card from its Options and shows its selection by border, check mark and shadow. The
 * constructor lays out the parts once; restyle() applies what depends on the selection or the
 * palette, at the end of construction and on each setSelected(). A tap only calls onTap and does
 * not select the card, so the owner has to call setSelected() itself.
 */
#include "mode_option_card.h"

#include "theming/app_theme.h"
#include "theming/icons.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

// The options are moved into o_, so the body must read o_ and not the emptied parameter.
ModeOptionCard::ModeOptionCard(Options options, QWidget* parent) : QFrame(parent), o_(std::move(options)) {
    setObjectName(QStringLiteral("modeOptionCard"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(150);
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 16);
    auto top = new QHBoxLayout;
    check_ = new QLabel(QStringLiteral("✓"), this);
    check_->setObjectName(QStringLiteral("modeCheck"));
    check_->setFixedSize(24, 24);
    check_->setAlignment(Qt::AlignCenter);
    // The radius is half the fixed size of 24, which makes the label a circle.
    check_->setStyleSheet(QStringLiteral("background:#00AD30;color:white;border-radius:12px;font-weight:bold;"));
    top->addWidget(check_);
    top->addStretch();
    auto badge = new QLabel(o_.badge, this);
    badge->setObjectName(QStringLiteral("modeBadge"));
    badge->setStyleSheet(QStringLiteral("background:#E6F7EA;color:#00AD30;border-radius:9px;padding:2px 8px;font-size:11px;"));
    // Cards in one grid row share a height: the pill keeps its own size.
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top->addWidget(badge, 0, Qt::AlignTop);
    outer->addLayout(top);

    auto row = new QHBoxLayout;
    auto icon = new QLabel(this);
    icon->setFixedSize(56, 56);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background:rgba(0,173,48,30);border-radius:12px;"));
    icon->setPixmap(icons::pixmap(o_.icon, AppTheme::brandGreen(), 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto texts = new QVBoxLayout;
    auto title = new QLabel(o_.title, this);
    title->setStyleSheet(QStringLiteral("font-size:18pt;font-weight:bold;"));
    auto subtitle = new QLabel(o_.subtitle, this);
    subtitle->setStyleSheet(QStringLiteral("font-size:14pt;"));
    auto description = new QLabel(o_.description, this);
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("font-size:13pt;color:grey;"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    outer->addLayout(row);
    outer->addStretch();
    // Has to follow the creation of check_, which restyle() uses.
    restyle();
}

void ModeOptionCard::setSelected(bool selected) {
    o_.selected = selected;
    restyle();
}

void ModeOptionCard::restyle() {
    // Lightness runs from 0 to 255; a window colour in the lower half counts as dark.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    // The id selector keeps background and border off the labels inside. Unselected cards have a
    // transparent border of the same 2px, so the content does not shift when the selection
    // changes.
    setStyleSheet(QStringLiteral("#modeOptionCard{background:%1;border-radius:16px;border:2px solid %2;}")
                      .arg(dark ? QStringLiteral("#333333") : QStringLiteral("white"),
                           o_.selected ? QStringLiteral("#00AD30") : QStringLiteral("transparent")));
    check_->setVisible(o_.selected);
    auto shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(o_.selected ? 24 : 10);
    shadow->setColor(o_.selected ? QColor(0, 173, 48, 90) : QColor(0, 0, 0, 30));
    // The widget takes ownership of the effect and deletes the previous one, so repeated calls do
    // not pile up shadows.
    setGraphicsEffect(shadow);
}

// Releasing outside the card cancels the tap, and an empty onTap is skipped. The base handler
// still runs after onTap, so the callback must not delete the card directly; deleteLater() is
// fine.
void ModeOptionCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && o_.onTap) o_.onTap();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace app
