#pragma once
// A picture tile inside a scrolling list whose picture slides more slowly
// than the tile: at least `extent` long along the scroll axis, the picture
// fitted across the tile and aligned by where the tile's centre is on the
// window (top -0.5, middle 0, bottom +0.5, clamped to -1..1), on the brand
// green. It follows the scroll bar of the scrolling view around it and
// repaints on every step; the placement is worked out again only when the
// tile's centre on the window has moved.

#include "widgets/single_image.h"
#include "services_and_utils/ui/ui_services.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QScrollBar;

namespace app {

class ParallaxImage : public QWidget {
    Q_OBJECT
public:
    ParallaxImage(const ImageSource& image, int extent = 100, QWidget* child = nullptr, QWidget* parent = nullptr);

    // The alignment (-1..1 on each axis) of a tile whose centre is at
    // `centre` in a window of `screen` size.
    static QPointF alignmentFor(QPointF centre, QSizeF screen, Qt::Orientation scrollAxis);

    void setImage(const ImageSource& image);
    void setScrollPosition(QScrollBar* bar);
    void setScreenSize(QSize size);
    Qt::Orientation scrollAxis() const { return axis_; }
    // The alignment of the last paint.
    QPointF alignment() const { return alignment_; }
    int placementsWorkedOut() const { return placements_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void attach();
    void detach();

    ImageSource image_;
    int extent_;
    QPixmap picture_;
    QPointer<QScrollBar> bar_;
    Qt::Orientation axis_ = Qt::Vertical;
    QSize screen_;
    QPointF lastCentre_{-1e9, -1e9};
    QRectF placed_;  // cached placement of the picture
    QPointF alignment_;
    int placements_ = 0;
    bool loaded_ = false;
};

}  // namespace app
