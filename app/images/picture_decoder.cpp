#include "images/picture_decoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThreadPool>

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
        if (scaled.width() < full.width()) reader.setScaledSize(scaled);
    }
    const QImage picture = reader.read();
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
    const QSizeF shown = QSizeF(picture.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(target.center().x() - shown.width() / 2, target.center().y() - shown.height() / 2, shown.width(),
                       shown.height()),
                picture);
    p.end();
    return out;
}

void decodeToFillLater(const QByteArray& bytes, QSize box, qreal radius, QObject* context, Done done) {
    QPointer<QObject> receiver(context);
    QThreadPool::globalInstance()->start([bytes, box, radius, receiver, done = std::move(done)]() mutable {
        QImage picture = decodeToFill(bytes, box, radius);
        // The application object outlives the pool's work (it waits for it
        // when it goes); the receiver is looked at on its own thread only.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, picture = std::move(picture), done = std::move(done)] {
                if (receiver && done) done(picture);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace app::picture_decoder
