#pragma once
// Picture bytes made ready to draw at the size they are shown at: decoded
// (no larger than needed), cropped to fill the box and given its rounded
// corners. `decodeToFillLater` does the work on Qt's shared thread pool, so
// a grid of photos does not stall the screen, and hands the picture back on
// the event loop, only while `context` lives.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class QObject;

namespace app::picture_decoder {

// A null picture when the bytes are no picture. Safe on any thread.
QImage decodeToFill(const QByteArray& bytes, QSize box, qreal radius);

using Done = std::function<void(const QImage& picture)>;
void decodeToFillLater(const QByteArray& bytes, QSize box, qreal radius, QObject* context, Done done);

}  // namespace app::picture_decoder
