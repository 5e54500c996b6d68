#pragma once
// The crop step: the picture with a rectangular frame that is moved by
// dragging inside it and sized by its corners, optionally held to the
// picture's own ratio, square, 3:2, 4:3 or 16:9. "Crop" writes the framed
// part as a JPEG (quality 90) into the temporary folder and closes with its
// path; "Cancel" closes with none.

#include <QImage>
#include <QWidget>

#include <optional>

class QButtonGroup;

namespace app {

class ImageCropper : public QWidget {
    Q_OBJECT
public:
    enum class Ratio { free, original, square, r3x2, r4x3, r16x9 };

    explicit ImageCropper(const QString& path, QWidget* parent = nullptr);

    bool hasPicture() const { return !image_.isNull(); }
    // The frame in the picture's pixels.
    QRect cropRect() const { return crop_.toRect(); }
    void setCropRect(const QRectF& rect);
    void setRatio(Ratio ratio);
    Ratio ratio() const { return ratio_; }
    // Writes the framed part; the new file's path, or none on failure.
    std::optional<QString> writeCrop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF imageBox() const;  // where the picture is drawn
    QRectF toWidget(const QRectF& r) const;
    QPointF toImage(QPointF p) const;
    void constrain();

    QImage image_;
    QRectF crop_;
    Ratio ratio_ = Ratio::free;
    enum class Drag { none, move, topLeft, topRight, bottomLeft, bottomRight } drag_ = Drag::none;
    QPointF dragFrom_;
    QRectF cropFrom_;
    QWidget* canvas_ = nullptr;
    friend class ImageCropPage;
};

// The cropper as a page: the toolbar (the program's title on the brand
// green, Cancel and Crop), the ratio choices and the canvas.
class ImageCropPage : public QWidget {
    Q_OBJECT
public:
    explicit ImageCropPage(const QString& path, QWidget* parent = nullptr);
    ImageCropper* cropper() const { return cropper_; }

private:
    ImageCropper* cropper_;
};

}  // namespace app
