#include "widgets/floating_header.h"

#include "pagination/scroll_controller.h"

#include <QResizeEvent>

#include <algorithm>

namespace app {

FloatingHeader::FloatingHeader(QWidget* bar, QWidget* parent) : QWidget(parent), bar_(bar) {
    bar_->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setShown(fullHeight());
}

int FloatingHeader::fullHeight() const { return std::max(0, bar_->sizeHint().height()); }

void FloatingHeader::follow(ScrollController* scroll) {
    last_.insert(scroll, scroll->pixels());
    connect(scroll, &ScrollController::positionChanged, this, [this, scroll] { moved(scroll); });
    connect(scroll, &QObject::destroyed, this, [this, scroll] { last_.remove(scroll); });
}

void FloatingHeader::reveal() {
    for (auto it = last_.begin(); it != last_.end(); ++it) it.value() = it.key()->pixels();
    setShown(fullHeight());
}

void FloatingHeader::moved(ScrollController* scroll) {
    const int now = scroll->pixels();
    const int delta = now - last_.value(scroll, now);
    last_[scroll] = now;
    // At the top of the list the bar is always whole. At its end a step back
    // is the list taking up the room the bar gave, not a scroll.
    if (now <= 0) return setShown(fullHeight());
    if (delta < 0 && now >= scroll->maxScrollExtent()) return;
    setShown(height_ - delta);
}

void FloatingHeader::setShown(int height) {
    height = std::clamp(height, 0, fullHeight());
    if (height == height_) return;
    height_ = height;
    setFixedHeight(height_);
    place();
}

void FloatingHeader::place() {
    // The bar slides up under the top edge instead of being squeezed.
    const int full = fullHeight();
    bar_->setGeometry(0, height_ - full, width(), full);
}

void FloatingHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

}  // namespace app
