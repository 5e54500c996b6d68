#pragma once
// A rounded panel that groups a few rows: the theme's base colour and a thin
// border, or a tinted fill with a coloured border for notices.

#include <QColor>
#include <QFrame>
#include <QPixmap>

#include <functional>

class QImage;
class QPainter;
class QRegion;

namespace app {

class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
    // An invalid colour means the theme's own.
    void setFill(const QColor& fill);
    void setBorder(const QColor& border, qreal width = 1);
    void setRadius(qreal radius);
    // A soft shadow painted in a band of `extent` pixels inside the card's
    // own rectangle (the panel shrinks by it), `drop` of it below: the look
    // of a drop-shadow effect without rendering the card off screen and
    // blurring it on every paint, which cost a list of cards its frame.
    void setShadow(const QColor& color, int extent = 3, int drop = 1);
    QColor fill() const { return fill_; }
    QColor border() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The panel within `region` of the card, for a card that draws more on it.
    void drawPanel(QPainter& painter, const QRegion& region) const;

private:
    void paintPanel(QPainter& painter) const;
    QColor fill_;
    QColor border_;
    qreal borderWidth_ = 1;
    qreal radius_;
    QColor shadow_;
    int shadowExtent_ = 0;
    int shadowDrop_ = 0;
};

// A panel of that size drawn once by `paint` and kept in the pixmap cache
// under `key`: lists and grids of equal panels draw one picture many times.
QPixmap cachedPanel(const QString& key, QSize size, qreal dpr, const std::function<void(QPainter&)>& paint);

// Draws a picture made for the widget's whole rectangle (at the painter's
// origin) within the part `region` of it that is being painted, one
// rectangle of the region at a time: over a clip of several rectangles the
// raster engine blends an image through its thread pool, waking threads for
// every draw, where a single rectangle takes its plain copy.
void drawWithin(QPainter& painter, const QRegion& region, const QPixmap& picture);
void drawWithin(QPainter& painter, const QRegion& region, const QImage& picture);

}  // namespace app
