#pragma once
// A centred wave spinner: five bars rising in turn, brand green unless told.

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace app {

class LoadingWidget : public QWidget {
    Q_OBJECT
public:
    explicit LoadingWidget(QWidget* parent = nullptr);
    explicit LoadingWidget(const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& c) { color_ = c; update(); }
    // Size of the wave in points (20 by default).
    void setWaveSize(int size);
    bool isAnimating() const { return timer_.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor color_;
    int waveSize_ = 20;
    QTimer timer_;
    QElapsedTimer clock_;
};

}  // namespace app
