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

// The look of a card's panel over a widget's whole rectangle, for a card
// and for a widget that draws itself as one.
struct CardLook {
    QColor fill;    // invalid: the theme's base colour
    QColor border;  // invalid: the theme's border colour
    qreal borderWidth = 1;
    qreal radius = 0;
    QColor shadow;
    int shadowExtent = 0;
    int shadowDrop = 0;

    // The panel of `widget` within `region` of it, from the pixmap cache
    // when the widget is small enough.
    void draw(QPainter& painter, const QWidget& widget, const QRegion& region) const;
};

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
    QColor fill() const { return look_.fill; }
    QColor border() const { return look_.border; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardLook look_;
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
