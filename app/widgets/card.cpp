#include "card.h"

#include "constants/app_constants.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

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

namespace {
// Cards up to this many device pixels keep their drawn panel in the shared
// pixmap cache: a grid of equal tiles draws one panel many times over, and
// stroking a soft rounded border costs about half a millisecond a card.
constexpr qint64 kCachedPixels = 200 * 1000;

QString colorKey(const QColor& c) { return QString::number(c.isValid() ? c.rgba() : 0u, 16); }
}  // namespace

void Card::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    drawPanel(p, event->region());
}

void Card::drawPanel(QPainter& p, const QRegion& region) const {
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > kCachedPixels) return paintPanel(p);
    const QColor fill = fill_.isValid() ? fill_ : palette().color(QPalette::Base);
    const QColor border = border_.isValid() ? border_ : palette().color(QPalette::Mid);
    const QString key = QStringLiteral("tavu-card:%1x%2@%3:%4:%5:%6:%7:%8:%9")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(dpr)
                            .arg(radius_)
                            .arg(borderWidth_)
                            .arg(colorKey(fill), colorKey(border), colorKey(shadow_))
                            .arg(shadowExtent_ * 100 + shadowDrop_);
    drawWithin(p, region, cachedPanel(key, size(), dpr, [this](QPainter& pp) { paintPanel(pp); }));
}

QPixmap cachedPanel(const QString& key, QSize size, qreal dpr, const std::function<void(QPainter&)>& paint) {
    QPixmap panel;
    if (QPixmapCache::find(key, &panel)) return panel;
    panel = QPixmap(size * dpr);
    panel.setDevicePixelRatio(dpr);
    panel.fill(Qt::transparent);
    QPainter pp(&panel);
    paint(pp);
    pp.end();
    QPixmapCache::insert(key, panel);
    return panel;
}

void Card::paintPanel(QPainter& p) const {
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

namespace {
// `whole` draws the picture as it is; `part` a piece of it at its place.
template <typename Picture, typename Whole, typename Part>
void drawEachRect(QPainter& p, const QRegion& region, const Picture& picture, Whole whole, Part part) {
    if (region.rectCount() <= 1) return whole();
    const QRectF all(QPointF(0, 0), picture.deviceIndependentSize());
    const qreal dpr = picture.devicePixelRatio();
    p.save();
    for (const QRect& r : region) {
        const QRectF target = QRectF(r) & all;
        if (target.isEmpty()) continue;
        p.setClipRect(r);
        part(target, QRectF(target.topLeft() * dpr, target.size() * dpr));
    }
    p.restore();
}
}  // namespace

void drawWithin(QPainter& p, const QRegion& region, const QPixmap& picture) {
    drawEachRect(
        p, region, picture, [&] { p.drawPixmap(QPointF(0, 0), picture); },
        [&](const QRectF& target, const QRectF& source) { p.drawPixmap(target, picture, source); });
}

void drawWithin(QPainter& p, const QRegion& region, const QImage& picture) {
    drawEachRect(
        p, region, picture, [&] { p.drawImage(QPointF(0, 0), picture); },
        [&](const QRectF& target, const QRectF& source) { p.drawImage(target, picture, source); });
}

}  // namespace app
