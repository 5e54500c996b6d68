#pragma once
// One picture of the full-screen viewer and the crop page: fitted whole
// into the page (contain), zoomed from 0.5 to 4 times with the wheel around
// the pointer, and moved by dragging while zoomed in. A link shows the
// built-in logo until its picture has arrived.

#include "images/image_value.h"

#include <QPixmap>
#include <QWidget>

namespace app {

class ZoomableImagePage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 4.0;

    explicit ZoomableImagePage(const ImageValue& image, QWidget* parent = nullptr);

    double scale() const { return scale_; }
    // Clamped to 0.5..4, keeping `focus` (a point of the page) in place.
    void setScale(double scale, QPointF focus = QPointF(-1, -1));
    void resetZoom();
    bool pictureShown() const { return !picture_.isNull(); }
    const QPixmap& picture() const { return picture_; }
    void setPicture(const QPixmap& pm);
    // Where the picture is drawn now.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_, logo_;
    double scale_ = 1.0;
    QPointF offset_;  // of the zoomed picture's centre from the page's centre
    QPointF dragFrom_;
    bool dragging_ = false;
};

}  // namespace app
