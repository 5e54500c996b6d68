/*
 * Lays the pages out in one row and shows the part of it given by a fractional position, so
 * swipes, arrow keys and animations all come down to changing that number and placing again.
 * current_ is the page chosen and position_ the place drawn; the two differ during a swipe or a
 * running animation. A press stops the animation, a move shifts position_, and the release either
 * reports a tap or animates to the page it settles on.
 */
#include "image_page_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace app {

ImagePageView::ImagePageView(QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("imagePageView"));
    setFocusPolicy(Qt::StrongFocus);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        position_ = v.toDouble();
        place();
    });
}

void ImagePageView::setPages(const std::vector<QWidget*>& pages, int current) {
    // The old pages are deleted here, so the new list must not contain one of them.
    for (QWidget* p : pages_) p->deleteLater();
    pages_ = pages;
    for (QWidget* p : pages_) {
        p->setParent(this);
        p->show();
    }
    // The empty case is split off because std::clamp needs an upper bound that is not below the
    // lower one. No currentChanged is sent from here.
    current_ = pages_.empty() ? 0 : std::clamp(current, 0, int(pages_.size()) - 1);
    position_ = current_;
    place();
}

QWidget* ImagePageView::page(int index) const {
    return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)] : nullptr;
}

// With a width of 400 and position_ 1.25, page 1 lies at x = -100 and page 2 at x = 300.
void ImagePageView::place() {
    for (size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setGeometry(int(std::lround((double(i) - position_) * width())), 0, width(), height());
}

void ImagePageView::setCurrent(int index) {
    if (index == current_) return;
    current_ = index;
    Q_EMIT currentChanged(index);
}

void ImagePageView::jumpTo(int index) {
    if (pages_.empty()) return;
    animation_->stop();
    index = std::clamp(index, 0, int(pages_.size()) - 1);
    position_ = index;
    place();
    setCurrent(index);
}

void ImagePageView::animateTo(int index, int durationMs) {
    if (pages_.empty()) return;
    index = std::clamp(index, 0, int(pages_.size()) - 1);
    animation_->stop();
    animation_->setDuration(durationMs);
    // Starting from the drawn position lets a swipe that was let go part way carry on without a
    // jump.
    animation_->setStartValue(position_);
    animation_->setEndValue(double(index));
    // Listeners hear of the new page as the slide begins, not when it ends.
    setCurrent(index);
    animation_->start();
}

QImage ImagePageView::capture(qreal dpr) const {
    // The image has size() * dpr pixels, but with its ratio set the painter still works in widget
    // coordinates. Without a page the result is plain black.
    QImage image(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    if (QWidget* p = currentPage()) {
        QPainter painter(&image);
        p->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return image;
}

void ImagePageView::resizeEvent(QResizeEvent*) { place(); }

void ImagePageView::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    swiping_ = false;
    pressAt_ = event->position();
    animation_->stop();
}

void ImagePageView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || width() <= 0) return;
    const double dx = event->position().x() - pressAt_.x();
    // Once past 8 pixels the gesture stays a swipe, even if the pointer comes back.
    if (std::abs(dx) > 8) swiping_ = true;
    if (!swiping_) return;
    // Dragging 100 left on page 1 of a 400 wide view gives 1 + 0.25 = 1.25. The clamp stops the
    // row at its first and last page.
    position_ = std::clamp(current_ - dx / width(), 0.0, double(std::max(0, count() - 1)));
    place();
}

void ImagePageView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return;
    pressed_ = false;
    if (!swiping_) {
        Q_EMIT tapped();
        return;
    }
    const double moved = position_ - current_;
    int target = current_;
    // More than a fifth of a page turns it; less slides back. A target past either end is clamped
    // in animateTo, which the arrow keys rely on too.
    if (moved > 0.2) target = current_ + 1;
    else if (moved < -0.2) target = current_ - 1;
    animateTo(target);
    event->accept();
}

void ImagePageView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Right) return animateTo(current_ + 1);
    if (event->key() == Qt::Key_Left) return animateTo(current_ - 1);
    QWidget::keyPressEvent(event);
}

}  // namespace app
