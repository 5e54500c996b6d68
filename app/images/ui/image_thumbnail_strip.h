#pragma once
// The strip of square thumbnails, 80 high, along the bottom of the viewer
// and of the crop page: the current one framed in white (width 3) with a
// light glow; a tap chooses a picture; on the crop page each carries a small
// X that removes its picture.

#include "images/image_value.h"

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace app {

class ImageThumbnailStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 80;

    explicit ImageThumbnailStrip(bool removable, QWidget* parent = nullptr);
    void setImages(const QList<ImageValue>& images, int current);
    void setCurrent(int index);
    int current() const { return current_; }
    int count() const;
    QWidget* thumbnail(int index) const;

Q_SIGNALS:
    void chosen(int index);
    void removeRequested(int index);

private:
    bool removable_;
    QHBoxLayout* row_;
    QList<QWidget*> cells_;
    int current_ = 0;
};

}  // namespace app
