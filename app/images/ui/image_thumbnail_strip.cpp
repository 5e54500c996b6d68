/*
 * Keeps a centred row of square cells that setImages() rebuilds and setCurrent() restyles. A tap
 * or a press on the X changes nothing here: it only emits a signal with the cell's index, and the
 * owner responds by calling setCurrent() or setImages().
 */
#include "image_thumbnail_strip.h"

#include "widgets/single_image.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace app {

namespace image_thumbnail_strip_detail {

// One square: the picture filling it, framed while current.
class Cell : public QWidget {
public:
    Cell(const ImageValue& image, int size, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("stripThumbnail"));
        setFixedSize(size, size);
        auto layout = new QHBoxLayout(this);
        layout->setContentsMargins(3, 3, 3, 3);
        SingleImage::Options o;
        o.image = image;
        // The margins of 3 on each side leave room for the frame: a cell of 80 holds a picture of
        // 74.
        o.width = size - 6;
        o.height = size - 6;
        o.fit = BoxFit::cover;
        layout->addWidget(new SingleImage(o, this));
        setCursor(Qt::PointingHandCursor);
    }
    void setCurrent(bool current) {
        // The selector names this object, so the frame is not passed on to the child widgets.
        setStyleSheet(current ? QStringLiteral("#stripThumbnail{border:3px solid white;border-radius:6px;}")
                              : QStringLiteral("#stripThumbnail{border:3px solid transparent;}"));
        // A QWidget subclass needs this attribute for the style sheet's border to be drawn.
        setAttribute(Qt::WA_StyledBackground, true);
        if (current) {
            // The widget owns its effect and deletes the one before, so repeated calls do not pile
            // up; null removes the glow.
            auto glow = new QGraphicsDropShadowEffect(this);
            glow->setColor(QColor(255, 255, 255, 120));
            glow->setBlurRadius(12);
            glow->setOffset(0, 0);
            setGraphicsEffect(glow);
        } else {
            setGraphicsEffect(nullptr);
        }
        setProperty("current", current);
    }
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release arrives at the cell that was pressed even if the pointer has left it, so
        // sliding off before letting go cancels the tap.
        if (rect().contains(e->position().toPoint()) && onTap) onTap();
    }
};

}  // namespace image_thumbnail_strip_detail

ImageThumbnailStrip::ImageThumbnailStrip(bool removable, QWidget* parent) : QWidget(parent), removable_(removable) {
    setObjectName(QStringLiteral("imageThumbnailStrip"));
    setFixedHeight(kHeight + 16);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(8, 8, 8, 8);
    row_->setSpacing(8);
    // Equal stretches at both ends centre the cells, which are inserted between them.
    row_->addStretch(1);
    row_->addStretch(1);
}

int ImageThumbnailStrip::count() const { return int(cells_.size()); }
// An index out of range gives null.
QWidget* ImageThumbnailStrip::thumbnail(int index) const { return cells_.value(index); }

void ImageThumbnailStrip::setImages(const QList<ImageValue>& images, int current) {
    namespace d = image_thumbnail_strip_detail;
    // Deletion is deferred because this may be called from a handler of chosen or removeRequested,
    // while the old cell is still handling its event.
    for (QWidget* c : cells_) c->deleteLater();
    cells_.clear();
    for (int i = 0; i < images.size(); ++i) {
        auto cell = new d::Cell(images[i], kHeight, this);
        // The index is fixed when the cell is built, so after a removal setImages() has to run
        // again to renumber the cells.
        cell->onTap = [this, i] { Q_EMIT chosen(i); };
        if (removable_) {
            auto x = new QToolButton(cell);
            x->setObjectName(QStringLiteral("stripRemoveButton"));
            x->setText(QStringLiteral("\u2715"));
            x->setAccessibleName(QStringLiteral("Remove"));
            x->setFixedSize(20, 20);
            // The button lies outside the layout and is placed by hand: x = 58 plus its width of
            // 20 ends 2 short of the edge at 80.
            x->move(kHeight - 22, 2);
            x->setStyleSheet(QStringLiteral("QToolButton{background:rgba(0,0,0,160);color:white;border:none;"
                                            "border-radius:10px;font-size:10px;}"));
            connect(x, &QToolButton::clicked, this, [this, i] { Q_EMIT removeRequested(i); });
        }
        // Inserting before the last item, the end stretch, keeps the order of the pictures. Old
        // cells that still await deletion do not disturb this.
        row_->insertWidget(row_->count() - 1, cell);
        cells_ << cell;
    }
    current_ = -1;
    setCurrent(current);
}

void ImageThumbnailStrip::setCurrent(int index) {
    current_ = index;
    // The cast holds because setImages() puts nothing but Cell objects into cells_. An index that
    // matches no cell, such as -1, leaves them all unframed.
    for (int i = 0; i < cells_.size(); ++i) static_cast<image_thumbnail_strip_detail::Cell*>(cells_[i])->setCurrent(i == index);
}

}  // namespace app
