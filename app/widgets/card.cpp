#include "card.h"

#include "constants/app_constants.h"

#include <QPainter>

namespace app {

Card::Card(QWidget* parent) : QFrame(parent), radius_(constants::kStandardBorderRadius + 4) {
    setObjectName(QStringLiteral("card"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void Card::setFill(const QColor& fill) {
    fill_ = fill;
    update();
}

void Card::setBorder(const QColor& border, qreal width) {
    border_ = border;
    borderWidth_ = width;
    update();
}

void Card::setRadius(qreal radius) {
    radius_ = radius;
    update();
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = borderWidth_ / 2;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setPen(QPen(border_.isValid() ? border_ : palette().color(QPalette::Mid), borderWidth_));
    p.setBrush(fill_.isValid() ? fill_ : palette().color(QPalette::Base));
    p.drawRoundedRect(r, radius_, radius_);
}

}  // namespace app
