#include "card.h"

#include "constants/app_constants.h"

#include <QPainter>

#include <algorithm>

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

void Card::setShadow(const QColor& color, int extent, int drop) {
    shadow_ = color;
    shadowExtent_ = std::max(0, extent);
    shadowDrop_ = std::clamp(drop, 0, shadowExtent_);
    update();
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF panel = QRectF(rect());
    if (shadow_.isValid() && shadowExtent_ > 0) {
        const int e = shadowExtent_, d = shadowDrop_;
        panel.adjust(e, e - d, -e, -e - d);
        // Stacked rings, each adding a share of the colour: darkest at the
        // panel's edge, fading outwards like a blur.
        p.setPen(Qt::NoPen);
        QColor c = shadow_;
        c.setAlphaF(shadow_.alphaF() / e);
        p.setBrush(c);
        for (int i = e; i >= 1; --i) {
            const QRectF ring = panel.translated(0, d).adjusted(-i, -i, i, i);
            p.drawRoundedRect(ring, radius_ + i, radius_ + i);
        }
    }
    const qreal half = borderWidth_ / 2;
    const QRectF r = panel.adjusted(half, half, -half, -half);
    p.setPen(QPen(border_.isValid() ? border_ : palette().color(QPalette::Mid), borderWidth_));
    p.setBrush(fill_.isValid() ? fill_ : palette().color(QPalette::Base));
    p.drawRoundedRect(r, radius_, radius_);
}

}  // namespace app
