/*
 * Turns encoded picture bytes into an image that fills a box, by a reduced decode followed by one
 * centred, clipped draw. The later variant runs the same function through off_thread::run and
 * passes its result to the callback.
 */
#include "images/picture_decoder.h"

#include "services_and_utils/support/off_thread.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace app::picture_decoder {

QImage decodeToFill(const QByteArray& bytes, QSize box, qreal radius) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const bool boxed = box.width() > 0 && box.height() > 0;
    if (full.isValid() && boxed) {
        const QSize scaled = full.scaled(box, Qt::KeepAspectRatioByExpanding);
        // Only shrinking is left to the reader: 4000x2000 for a 200x200 box is decoded at 400x200,
        // while a smaller picture is read as it is and enlarged by the painter.
        if (scaled.width() < full.width()) reader.setScaledSize(scaled);
    }
    const QImage picture = reader.read();
    // Without a box the whole picture goes back and the radius is ignored.
    if (picture.isNull() || !boxed) return picture;
    // Cropped to the box and rounded once here, so drawing is a plain copy.
    QImage out(box, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(QPointF(0, 0), QSizeF(box));
    if (radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, radius, radius);
        p.setClipPath(clip);
    }
    // The overflow is cut evenly: 400x200 in a 200x200 box is drawn from x = 100 - 200 = -100,
    // losing 100 on each side.
    const QSizeF shown = QSizeF(picture.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(target.center().x() - shown.width() / 2, target.center().y() - shown.height() / 2, shown.width(),
                       shown.height()),
                picture);
    p.end();
    return out;
}

void decodeToFillLater(const QByteArray& bytes, QSize box, qreal radius, QObject* context, Done done) {
    off_thread::run(
        context, [bytes, box, radius] { return decodeToFill(bytes, box, radius); },
        [done = std::move(done)](QImage picture) {
            if (done) done(picture);
        });
}

}  // namespace app::picture_decoder
