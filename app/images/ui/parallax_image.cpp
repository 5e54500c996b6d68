/*
 * Draws a picture that shifts within its tile as the tile moves across the window. Showing the
 * tile attaches it to the nearest scrolling view, whose bar then triggers repaints, and
 * paintEvent() places the picture again only if the tile's centre has moved. lastCentre_ therefore
 * works as a cache key: a new picture or tile size resets it to a point far outside any window,
 * which forces a new placement.
 */
#include "parallax_image.h"

#include "theming/app_theme.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace app {

ParallaxImage::ParallaxImage(const ImageSource& image, int extent, QWidget* child, QWidget* parent)
    : QWidget(parent), extent_(extent) {
    setObjectName(QStringLiteral("parallaxImage"));
    // Qt does not clear the background of an opaque widget, so paintEvent() has to fill the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (child) {
        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }
    setImage(image);
}

// On a screen 800 high, a centre at y = 400 gives 0 and one at y = 600 gives 0.25. The axis that
// does not scroll stays at 0, the middle.
QPointF ParallaxImage::alignmentFor(QPointF centre, QSizeF screen, Qt::Orientation scrollAxis) {
    if (screen.isEmpty()) return {};
    if (scrollAxis == Qt::Vertical) return {0, std::clamp(centre.y() / screen.height() - 0.5, -1.0, 1.0)};
    return {std::clamp(centre.x() / screen.width() - 0.5, -1.0, 1.0), 0};
}

void ParallaxImage::setImage(const ImageSource& image) {
    // loaded_ lets the first call through even when the image equals the default value of image_.
    if (image.kind == image_.kind && image.location == image_.location && loaded_) return;
    image_ = image;
    loaded_ = true;
    picture_ = QPixmap();
    placed_ = {};
    lastCentre_ = {-1e9, -1e9};
    // The picture may arrive after the tile is gone, so the callback holds a guarded pointer.
    QPointer<ParallaxImage> self(this);
    image.fetch(this, [self](const QPixmap& pm) {
        if (!self) return;
        self->picture_ = pm;
        self->lastCentre_ = {-1e9, -1e9};  // placed again with its real size
        self->update();
    });
    update();
}

void ParallaxImage::setScrollPosition(QScrollBar* bar) {
    if (bar == bar_) return;
    if (bar_) disconnect(bar_, nullptr, this, nullptr);
    bar_ = bar;
    if (bar_) {
        // The axis is kept when the bar is taken away, so a detached tile does not change its size
        // hint.
        axis_ = bar_->orientation();
        connect(bar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }
    // The size hints swap with the axis, so the layout has to ask for them again.
    updateGeometry();
    update();
}

void ParallaxImage::setScreenSize(QSize size) {
    if (size == screen_) return;
    screen_ = size;
    update();
}

// extent_ is the length along the scroll axis; the 200 across it is only a preference, as the
// minimum there is 0.
QSize ParallaxImage::sizeHint() const { return axis_ == Qt::Vertical ? QSize(200, extent_) : QSize(extent_, 200); }
QSize ParallaxImage::minimumSizeHint() const { return axis_ == Qt::Vertical ? QSize(0, extent_) : QSize(extent_, 0); }

void ParallaxImage::attach() {
    // The nearest scrolling view around the tile: its bar along the axis.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto area = qobject_cast<QAbstractScrollArea*>(w)) {
            QScrollBar* v = area->verticalScrollBar();
            QScrollBar* h = area->horizontalScrollBar();
            // The horizontal bar is used only if it can scroll and the vertical one cannot; if
            // both or neither can, the vertical one is used.
            const bool horizontal = h && h->maximum() > 0 && (!v || v->maximum() == 0);
            setScrollPosition(horizontal ? h : v);
            break;
        }
    if (window()) setScreenSize(window()->size());
}

void ParallaxImage::detach() {
    setScrollPosition(nullptr);
    update();
}

void ParallaxImage::showEvent(QShowEvent*) { attach(); }
void ParallaxImage::hideEvent(QHideEvent*) { detach(); }

void ParallaxImage::resizeEvent(QResizeEvent*) {
    // A resize can leave the centre where it was, yet the picture must be scaled anew.
    lastCentre_ = {-1e9, -1e9};
    if (window()) setScreenSize(window()->size());
}

void ParallaxImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppTheme::brandGreen());
    const QPointF centre = window() ? QPointF(mapTo(window(), rect().center())) : QPointF(rect().center());
    if (centre != lastCentre_) {
        // Only a move of the tile on the window places the picture again.
        lastCentre_ = centre;
        alignment_ = alignmentFor(centre, QSizeF(screen_.isEmpty() ? size() : screen_), axis_);
        placed_ = {};
        if (!picture_.isNull()) {
            const QSizeF pm = picture_.deviceIndependentSize();
            // The picture fills the tile across the scroll axis and keeps its proportions: 1000 x
            // 800 in a tile 500 wide is shown as 500 x 400.
            const QSizeF shown = axis_ == Qt::Vertical
                                     ? QSizeF(width(), pm.width() > 0 ? pm.height() * width() / pm.width() : 0)
                                     : QSizeF(pm.height() > 0 ? pm.width() * height() / pm.height() : 0, height());
            const double x = (width() - shown.width()) * (alignment_.x() + 1) / 2;
            // In a tile 200 high, that picture 400 high leaves -200 to share out: alignment 0
            // gives y = -100, and 0.25 gives y = -125.
            const double y = (height() - shown.height()) * (alignment_.y() + 1) / 2;
            placed_ = QRectF(QPointF(x, y), shown);
        }
        ++placements_;
    }
    // Until a picture has arrived placed_ is empty and only the green fill shows.
    if (!placed_.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(placed_, picture_, QRectF(picture_.rect()));
    }
}

}  // namespace app
