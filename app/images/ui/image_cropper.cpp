/*
 * Lets the user drag a frame over a picture and writes the framed part to a new JPEG. crop_ is
 * kept in picture pixels, so it survives a resize; toWidget() and toImage() convert for painting
 * and for the mouse, both based on imageBox(). After construction, changes by mouse, by ratio or
 * by setCropRect() end in constrain() and a repaint. ImageCropPage puts the toolbar and the ratio
 * buttons around it and pops itself with the written path, or with none when cancelled or when
 * writing fails.
 */
#include "image_cropper.h"

#include "constants/app_constants.h"
#include "services_and_utils/support/app_paths.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/app_theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace app {

namespace image_cropper_detail {

// Side of the drawn corner squares in widget pixels; the area that reacts to the mouse is twice as
// wide.
constexpr double kHandle = 14;

// Width divided by height, with 0 meaning that the frame's shape is free. An unreadable picture
// has height 0, so `original` gives 0 for it instead of dividing.
double ratioValue(ImageCropper::Ratio r, const QSize& picture) {
    switch (r) {
    case ImageCropper::Ratio::free: return 0;
    case ImageCropper::Ratio::original: return picture.height() > 0 ? double(picture.width()) / picture.height() : 0;
    case ImageCropper::Ratio::square: return 1;
    case ImageCropper::Ratio::r3x2: return 3.0 / 2;
    case ImageCropper::Ratio::r4x3: return 4.0 / 3;
    case ImageCropper::Ratio::r16x9: return 16.0 / 9;
    }
    return 0;
}

}  // namespace image_cropper_detail

ImageCropper::ImageCropper(const QString& path, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imageCropper"));
    QImageReader reader(path);
    // Applies the orientation stored in the file, so the frame is drawn over, and cut from, the
    // picture as the user sees it.
    reader.setAutoTransform(true);
    image_ = reader.read();
    crop_ = QRectF(image_.rect());
    setMinimumSize(200, 200);
    setMouseTracking(true);
}

void ImageCropper::setCropRect(const QRectF& rect) {
    crop_ = rect;
    constrain();
    update();
}

void ImageCropper::setRatio(Ratio ratio) {
    ratio_ = ratio;
    const double r = image_cropper_detail::ratioValue(ratio, image_.size());
    if (r > 0) {
        // The largest frame of that ratio around the present centre.
        const QPointF c = crop_.center();
        // One side is cut and the other kept: a 400x300 frame becomes 300x300 for 1:1, and 400x225
        // for 16:9.
        double w = crop_.width(), h = crop_.height();
        if (w / h > r) w = h * r;
        else h = w / r;
        crop_ = QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
    }
    constrain();
    update();
}

// The order counts. A corner dragged past its opposite gives a negative size, so the frame is
// normalized first. Then the size is limited, and the ratio is restored by shrinking one side,
// which cannot make the frame outgrow the picture again. The position comes last because its range
// depends on the final size.
void ImageCropper::constrain() {
    const QRectF bounds(image_.rect());
    if (bounds.isEmpty()) return;
    crop_ = crop_.normalized();
    crop_.setWidth(std::clamp(crop_.width(), 8.0, bounds.width()));
    crop_.setHeight(std::clamp(crop_.height(), 8.0, bounds.height()));
    const double r = image_cropper_detail::ratioValue(ratio_, image_.size());
    if (r > 0) {
        if (crop_.width() / crop_.height() > r) crop_.setWidth(crop_.height() * r);
        else crop_.setHeight(crop_.width() / r);
    }
    crop_.moveLeft(std::clamp(crop_.left(), bounds.left(), bounds.right() - crop_.width() + 1));
    crop_.moveTop(std::clamp(crop_.top(), bounds.top(), bounds.bottom() - crop_.height() + 1));
}

std::optional<QString> ImageCropper::writeCrop() const {
    if (image_.isNull()) return std::nullopt;
    const QImage part = image_.copy(cropRect());
    // The random part keeps two crops within the same millisecond from sharing a file name.
    const QString path = AppPaths::tempDir() + QStringLiteral("/cropped_") +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('_') +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".jpg");
    if (!part.save(path, "JPEG", 90)) return std::nullopt;
    return path;
}

// The picture's place in the widget: scaled to fit inside a margin of 16 and centred. An 800x400
// picture in a 432x332 widget has 400x300 to fill, so it is shown at 400x200 from (16, 66).
QRectF ImageCropper::imageBox() const {
    if (image_.isNull()) return {};
    const QRectF area = QRectF(rect()).adjusted(16, 16, -16, -16);
    const QSizeF s = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatio);
    return {area.center() - QPointF(s.width() / 2, s.height() / 2), s};
}

// Scales first, then shifts. With the picture above k is 400 / 800 = 0.5, so a frame at (100, 100)
// sized 200x200 is painted at (66, 116) sized 100x100.
QRectF ImageCropper::toWidget(const QRectF& r) const {
    const QRectF box = imageBox();
    const double k = image_.width() > 0 ? box.width() / image_.width() : 0;
    return {box.topLeft() + r.topLeft() * k, r.size() * k};
}

// The inverse shifts first, then scales. There k is 2, so (66, 116) leads back to (100, 100).
// Points outside the picture are not limited here.
QPointF ImageCropper::toImage(QPointF p) const {
    const QRectF box = imageBox();
    const double k = box.width() > 0 ? image_.width() / box.width() : 0;
    return (p - box.topLeft()) * k;
}

void ImageCropper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (image_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(imageBox(), image_);
    const QRectF frame = toWidget(crop_);
    // Outside the frame: the brand green at half strength.
    QPainterPath outside;
    outside.addRect(imageBox());
    outside.addRect(frame);
    // The frame lies inside both rectangles, and an even count is left unfilled, so the tint
    // covers just the surroundings.
    outside.setFillRule(Qt::OddEvenFill);
    QColor dim = AppTheme::brandGreen();
    dim.setAlphaF(0.5);
    p.fillPath(outside, dim);
    p.setPen(QPen(AppTheme::brandGreen(), 2));
    p.drawRect(frame);
    p.setPen(QPen(AppTheme::brandGreen(), 1));
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(frame.left() + frame.width() * i / 3, frame.top()),
                   QPointF(frame.left() + frame.width() * i / 3, frame.bottom()));
        p.drawLine(QPointF(frame.left(), frame.top() + frame.height() * i / 3),
                   QPointF(frame.right(), frame.top() + frame.height() * i / 3));
    }
    p.setBrush(AppTheme::brandGreen());
    const double h = image_cropper_detail::kHandle;
    for (QPointF c : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight()})
        p.drawRect(QRectF(c - QPointF(h / 2, h / 2), QSizeF(h, h)));
}

void ImageCropper::mousePressEvent(QMouseEvent* event) {
    const QRectF frame = toWidget(crop_);
    const QPointF at = event->position();
    const double h = image_cropper_detail::kHandle;
    auto near = [&](QPointF c) { return QRectF(c - QPointF(h, h), QSizeF(2 * h, 2 * h)).contains(at); };
    // Corners are tested before the inside, since their 28x28 zones reach into the frame and would
    // otherwise start a move. On a tiny frame with overlapping zones the top left wins.
    if (near(frame.topLeft())) drag_ = Drag::topLeft;
    else if (near(frame.topRight())) drag_ = Drag::topRight;
    else if (near(frame.bottomLeft())) drag_ = Drag::bottomLeft;
    else if (near(frame.bottomRight())) drag_ = Drag::bottomRight;
    else if (frame.contains(at)) drag_ = Drag::move;
    else drag_ = Drag::none;
    dragFrom_ = toImage(at);
    cropFrom_ = crop_;
}

void ImageCropper::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is on, so moves arrive with no button held as well.
    if (drag_ == Drag::none) return;
    const QPointF d = toImage(event->position()) - dragFrom_;
    // Each move starts again from the frame at the press and adds the whole distance. Adding small
    // steps to crop_ would let the limits in constrain() build up, and the frame would drift from
    // the pointer.
    QRectF r = cropFrom_;
    switch (drag_) {
    case Drag::move: r.translate(d); break;
    case Drag::topLeft: r.setTopLeft(r.topLeft() + d); break;
    case Drag::topRight: r.setTopRight(r.topRight() + d); break;
    case Drag::bottomLeft: r.setBottomLeft(r.bottomLeft() + d); break;
    case Drag::bottomRight: r.setBottomRight(r.bottomRight() + d); break;
    case Drag::none: break;
    }
    crop_ = r;
    constrain();
    update();
}

void ImageCropper::mouseReleaseEvent(QMouseEvent*) { drag_ = Drag::none; }

ImageCropPage::ImageCropPage(const QString& path, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imageCropPage"));
    setAutoFillBackground(true);
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("cropToolbar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    // The rules go by the toolbar's object name, so they reach its labels and buttons but not the
    // ratio buttons below.
    bar->setStyleSheet(QStringLiteral("#cropToolbar{background:%1;} #cropToolbar QLabel, #cropToolbar QPushButton"
                                      "{color:white;font-weight:bold;background:transparent;border:none;padding:6px 10px;}")
                           .arg(AppTheme::brandGreen().name()));
    auto row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    auto cancel = new QPushButton(QStringLiteral("\u2715  Cancel"), bar);
    cancel->setObjectName(QStringLiteral("cropCancelButton"));
    row->addWidget(cancel);
    auto title = new QLabel(constants::kAppTitle, bar);
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    auto crop = new QPushButton(QStringLiteral("\u2713  Crop"), bar);
    crop->setObjectName(QStringLiteral("cropApplyButton"));
    row->addWidget(crop);
    column->addWidget(bar);
    cropper_ = new ImageCropper(path, this);
    column->addWidget(cropper_, 1);
    auto ratios = new QHBoxLayout;
    ratios->setContentsMargins(12, 8, 12, 12);
    ratios->addStretch(1);
    const std::pair<const char*, ImageCropper::Ratio> kChoices[] = {
        {"Free", ImageCropper::Ratio::free},   {"Original", ImageCropper::Ratio::original},
        {"Square", ImageCropper::Ratio::square}, {"3:2", ImageCropper::Ratio::r3x2},
        {"4:3", ImageCropper::Ratio::r4x3},    {"16:9", ImageCropper::Ratio::r16x9}};
    for (const auto& [label, ratio] : kChoices) {
        auto b = new QPushButton(QString::fromLatin1(label), this);
        b->setObjectName(QStringLiteral("cropRatioButton"));
        b->setCursor(Qt::PointingHandCursor);
        // The ratio is copied into the handler, which runs long after the loop variable is gone.
        connect(b, &QPushButton::clicked, this, [this, r = ratio] { cropper_->setRatio(r); });
        ratios->addWidget(b);
    }
    ratios->addStretch(1);
    column->addLayout(ratios);
    connect(cancel, &QPushButton::clicked, this, [this] { NavigationService::pop(this); });
    connect(crop, &QPushButton::clicked, this, [this] {
        const auto written = cropper_->writeCrop();
        // A crop that cannot be written leaves the picture as it was.
        NavigationService::pop(this, written ? QVariant(*written) : QVariant());
    });
}

}  // namespace app
