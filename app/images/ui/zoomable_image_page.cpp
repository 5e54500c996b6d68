/*
 * Shows one picture fitted to the page and keeps its zoom as two values, scale_ and offset_, from
 * which pictureRect() works out the drawn rectangle anew at each paint. The wheel goes through
 * setScale(), which clamps and moves the offset, while dragging changes the offset directly. Mouse
 * events it has no use for are ignored, so the parent can take them.
 */
#include "zoomable_image_page.h"

#include "widgets/single_image.h"
#include "services_and_utils/ui/ui_services.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

namespace app {

ZoomableImagePage::ZoomableImagePage(const ImageValue& image, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("zoomableImagePage"));
    const ImageSource source = UIServices::getImageProvider(image);
    if (source.kind == ImageSource::Kind::Network)
        logo_ = ImageSource{ImageSource::Kind::Asset, QString::fromLatin1(SingleImage::kLogo)}.load();
    QPointer<ZoomableImagePage> self(this);
    source.fetch(this, [self](const QPixmap& pm) {
        if (self) self->setPicture(pm);
    });
}

void ZoomableImagePage::setPicture(const QPixmap& pm) {
    picture_ = pm;
    update();
}

QRectF ZoomableImagePage::pictureRect() const {
    const QPixmap& pm = picture_.isNull() ? logo_ : picture_;
    if (pm.isNull()) return {};
    // A 400 by 200 picture in an 800 by 600 page fits as 800 by 400, and at scale 2 is drawn as
    // 1600 by 800.
    const QSizeF fitted = QSizeF(pm.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * scale_;
    const QPointF centre = QRectF(rect()).center() + offset_;
    return {centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted};
}

void ZoomableImagePage::setScale(double scale, QPointF focus) {
    const double next = std::clamp(scale, kMinScale, kMaxScale);
    // The default focus has a negative x, which stands for the page's centre.
    if (focus.x() < 0) focus = QRectF(rect()).center();
    // The point under the focus stays under it.
    const QPointF centre = QRectF(rect()).center();
    // Needs the old scale_, so it runs before the assignment below. From scale 1 to 2, unmoved,
    // with the focus 100 right of the centre: 100 - 100 * 2 moves the picture 100 to the left.
    offset_ = focus - centre - (focus - centre - offset_) * (next / scale_);
    scale_ = next;
    // At fitted size or smaller the picture is centred again, whatever the focus.
    if (scale_ <= 1.0) offset_ = {};
    update();
}

void ZoomableImagePage::resetZoom() {
    scale_ = 1.0;
    offset_ = {};
    update();
}

void ZoomableImagePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap& pm = picture_.isNull() ? logo_ : picture_;
    if (!pm.isNull()) p.drawPixmap(pictureRect(), pm, QRectF(pm.rect()));
}

void ZoomableImagePage::wheelEvent(QWheelEvent* event) {
    // An ordinary wheel notch is 120 units, so one notch zooms by 1.2; finer wheels give fractions
    // of a step.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return event->ignore();
    setScale(scale_ * std::pow(1.2, steps), event->position());
    event->accept();
}

void ZoomableImagePage::mousePressEvent(QMouseEvent* event) {
    // Only a zoomed picture is dragged; otherwise the page view swipes.
    if (scale_ <= 1.0) return event->ignore();
    dragging_ = true;
    dragFrom_ = event->position();
}

void ZoomableImagePage::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return event->ignore();
    offset_ += event->position() - dragFrom_;
    // Each move adds only the distance since the last event, so the start point has to follow.
    dragFrom_ = event->position();
    update();
}

void ZoomableImagePage::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return event->ignore();
    dragging_ = false;
}

}  // namespace app
