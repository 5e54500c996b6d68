#pragma once
// The picture of nearly every screen: one image value drawn into its box
// with the given fit. A link shows the built-in logo until its picture has
// arrived (through the disk cache); a null value takes no room.

#include "images/image_value.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace app {

enum class BoxFit { contain, cover, fill, fitWidth, fitHeight };

class SingleImage : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kLogo = "assets/images/korvo_logo.png";

    struct Options {
        ImageValue image;
        std::optional<int> height, width;
        BoxFit fit = BoxFit::cover;
        bool darken = false;
        qreal cornerRadius = 0;  // soft corners of cards and tiles
    };
    explicit SingleImage(Options options, QWidget* parent = nullptr);

    const ImageValue& image() const { return o_.image; }
    // Whether the picture itself is drawn (not the logo in its place).
    bool pictureShown() const { return !picture_.isNull(); }
    bool waitingForNetwork() const { return waiting_; }
    QSize sizeHint() const override;

    // Where a picture of `picture` size lands in `box` with `fit` (centred),
    // and the part of the picture that is seen.
    static void place(const QSizeF& picture, const QRectF& box, BoxFit fit, QRectF* target, QRectF* source);
    // Draws `pm` into `box` with `fit`, darkened by black at 60 % when asked.
    static void paintPicture(QPainter& painter, const QPixmap& pm, const QRectF& box, BoxFit fit, bool darken);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Options o_;
    QPixmap picture_;
    QPixmap logo_;
    bool waiting_ = false;
};

}  // namespace app
