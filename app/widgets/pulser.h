#pragma once
// Shows its child and, every period, fades it in or out over that period,
// for as long as it is shown.

#include <QTimer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace app {

class Pulser : public QWidget {
    Q_OBJECT
public:
    Pulser(QWidget* child, int durationMs, QWidget* parent = nullptr);
    bool isTargetVisible() const { return visible_; }
    qreal opacity() const;
    bool isPulsing() const { return timer_.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void flip();

    QGraphicsOpacityEffect* effect_;
    QVariantAnimation* fade_;
    QTimer timer_;
    bool visible_ = true;
};

}  // namespace app
