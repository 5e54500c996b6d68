#include "engine_view.h"

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace embedding {

EngineView::EngineView(QWidget* parent) : QWidget(parent) {
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFocusPolicy(Qt::StrongFocus);
}

void EngineView::setContent(QWidget* content) {
    if (content_ == content) return;
    if (content_) {
        layout()->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    if (content_) {
        layout()->addWidget(content_);
        forceRedraw();
    }
}

void EngineView::addNextFrameCallback(std::function<void()> callback) {
    nextFrame_.push_back(std::move(callback));
}

void EngineView::forceRedraw() {
    if (redrawQueued_) return;
    redrawQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        redrawQueued_ = false;
        if (!content_) return;  // a frame needs something to draw
        if (isVisible())
            update();
        else
            renderHidden();
    });
}

// A hidden widget never paints by itself, so the first frame is drawn off
// screen: every page is polished and laid out and has run its paint, and that
// frame lets the host show its window. One pixel of it is kept: the window
// paints itself in full when it is shown, and drawing all of it here as well
// would draw the first frame twice.
void EngineView::renderHidden() {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    render(&image, QPoint(), QRegion(0, 0, 1, 1));
    frameDone();
}

void EngineView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (content_) QTimer::singleShot(0, this, [this] { frameDone(); });
}

void EngineView::frameDone() {
    ++frames_;
    auto callbacks = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& cb : callbacks) cb();
    Q_EMIT frameDrawn();
}

}  // namespace embedding
