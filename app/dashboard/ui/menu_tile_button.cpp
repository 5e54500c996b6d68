#include "dashboard/ui/menu_tile_button.h"

#include "constants/app_constants.h"
#include "theming/icons.h"
#include "theming/widget_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

QLabel* menuIconBadge(const QString& iconName, QWidget* parent, const QColor& color) {
    const QColor c = color.isValid() ? color : widgets::brandGreen();
    auto badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("menuIconBadge"));
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(icons::pixmap(icons::glyphNamed(iconName), c, 22));
    QColor tint = c;
    tint.setAlpha(30);
    badge->setStyleSheet(QStringLiteral("QLabel#menuIconBadge { background: %1; border-radius: 10px; }")
                             .arg(tint.name(QColor::HexArgb)));
    return badge;
}

MenuTileButton::MenuTileButton(const MenuTile& tile, QWidget* parent) : QAbstractButton(parent), tile_(tile) {
    setObjectName(QStringLiteral("menuTile_") + tile.id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(tile.title);
    setAccessibleName(tile.title);

    auto row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 12, 10);
    row->setSpacing(14);
    row->addWidget(menuIconBadge(tile.icon, this));
    auto column = new QVBoxLayout;
    column->setSpacing(1);
    auto title = new QLabel(tile.title, this);
    title->setObjectName(QStringLiteral("menuTileTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    auto subtitle = new QLabel(tile.subtitle, this);
    subtitle->setObjectName(QStringLiteral("menuTileSubtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    subtitle->setProperty("muted", true);
    column->addWidget(title);
    column->addWidget(subtitle);
    row->addLayout(column, 1);
    auto arrow = new QLabel(this);
    arrow->setPixmap(icons::pixmap(icons::Glyph::Chevron, palette().color(QPalette::Mid).darker(140), 18));
    row->addWidget(arrow);
    for (auto* l : findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize MenuTileButton::sizeHint() const { return layout()->sizeHint(); }
QSize MenuTileButton::minimumSizeHint() const { return layout()->minimumSize(); }

void MenuTileButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor bg = palette().color(QPalette::Base);
    if (underMouse() || isDown()) bg = palette().color(QPalette::AlternateBase);
    p.setPen(QPen(hasFocus() ? widgets::brandGreen() : palette().color(QPalette::Mid), 1));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), constants::kStandardBorderRadius + 4,
                      constants::kStandardBorderRadius + 4);
}

}  // namespace app
