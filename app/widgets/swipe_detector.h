#pragma once
// Notices a sideways swipe over content: a drag with the left button held
// that goes mostly sideways, or the touch pad (or a tilting wheel) moved
// sideways. One gesture is one step; the release that ends a drag is kept
// from the widget under it, so a swipe that starts on a card does not also
// open it.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace app {

class SwipeDetector : public QObject {
    Q_OBJECT
public:
    // Watches the content and everything inside it, also what it gains later.
    explicit SwipeDetector(QWidget* content, QObject* parent = nullptr);

    // How far a drag must go sideways (pixels) and how far the touch pad
    // (pixels, or wheel units: 120 is one notch).
    void setDragDistance(int pixels) { dragDistance_ = pixels; }
    void setWheelDistance(int units) { wheelDistance_ = units; }

Q_SIGNALS:
    // +1: towards the next page (moved leftwards); -1: towards the previous.
    void swiped(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* w);
    bool handleWheel(QEvent* event);

    QPointer<QWidget> content_;
    int dragDistance_ = 80;
    int wheelDistance_ = 120;
    QPointF pressAt_;
    bool pressed_ = false;
    bool dragging_ = false;  // far enough sideways to be a swipe, not a tap
    int wheel_ = 0;
    bool wheelFired_ = false;
    QTimer wheelIdle_;
};

}  // namespace app
