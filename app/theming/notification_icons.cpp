/*
 * Paints each picture with QPainter from coordinates given as fractions of the requested size, so
 * one set of numbers serves every size. The caller gets a transparent pixmap with the picture in a
 * single colour.
 */
#include "theming/notification_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace app::notificationicons {

namespace {

// The outline is symmetric about x = 0.5 and ends at 0.76 of the height, which leaves room for the
// clapper that pixmap() draws below it.
QPainterPath bellPath(qreal s) {
    QPainterPath p;
    p.moveTo(0.5 * s, 0.12 * s);
    p.cubicTo(0.30 * s, 0.12 * s, 0.24 * s, 0.30 * s, 0.24 * s, 0.46 * s);
    p.lineTo(0.24 * s, 0.64 * s);
    p.lineTo(0.14 * s, 0.76 * s);
    p.lineTo(0.86 * s, 0.76 * s);
    p.lineTo(0.76 * s, 0.64 * s);
    p.lineTo(0.76 * s, 0.46 * s);
    p.cubicTo(0.76 * s, 0.30 * s, 0.70 * s, 0.12 * s, 0.5 * s, 0.12 * s);
    p.closeSubpath();
    return p;
}

}  // namespace

QPixmap pixmap(Kind kind, const QColor& color, int size) {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // Size 24 at a ratio of 1.5 gives 36 by 36 device pixels. The ratio is set on the pixmap
    // before the painter opens it, so the drawing below still works in 0 to 24.
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // At size 24 the line is 1.92 wide; below 18.75 the floor of 1.5 takes over, so small icons
    // keep a visible stroke.
    QPen pen(color, qMax<qreal>(1.5, s * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    switch (kind) {
    case Kind::bell:
    case Kind::bellActive:
    case Kind::bellEmpty: {
        const QPainterPath bell = bellPath(s);
        if (kind == Kind::bellEmpty) {
            p.setBrush(Qt::NoBrush);
        } else {
            p.setBrush(color);
        }
        p.drawPath(bell);
        p.setBrush(color);
        p.drawEllipse(QPointF(0.5 * s, 0.84 * s), 0.07 * s, 0.06 * s);
        if (kind == Kind::bellActive) {
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // This one runs from 100 to 180 degrees and the next from 0 to 80, mirrored waves
            // beside the bell.
            p.drawArc(QRectF(0.02 * s, 0.16 * s, 0.22 * s, 0.34 * s), 100 * 16, 80 * 16);
            p.drawArc(QRectF(0.76 * s, 0.16 * s, 0.22 * s, 0.34 * s), -(0) * 16, 80 * 16);
        }
        break;
    }
    case Kind::doneAll:
        p.drawPolyline(QPolygonF({QPointF(0.04 * s, 0.54 * s), QPointF(0.26 * s, 0.76 * s), QPointF(0.62 * s, 0.30 * s)}));
        p.drawPolyline(QPolygonF({QPointF(0.38 * s, 0.70 * s), QPointF(0.44 * s, 0.76 * s), QPointF(0.96 * s, 0.30 * s)}));
        break;
    case Kind::link: {
        p.setBrush(Qt::NoBrush);
        p.save();
        p.translate(0.5 * s, 0.5 * s);
        // The two links lie along the x axis and overlap by 0.04 around the centre; the turn makes
        // the chain rise to the right.
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-0.46 * s, -0.14 * s, 0.48 * s, 0.28 * s), 0.14 * s, 0.14 * s);
        p.drawRoundedRect(QRectF(-0.02 * s, -0.14 * s, 0.48 * s, 0.28 * s), 0.14 * s, 0.14 * s);
        p.restore();
        break;
    }
    case Kind::calendar:
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.14 * s, 0.2 * s, 0.72 * s, 0.66 * s), 0.08 * s, 0.08 * s);
        p.drawLine(QPointF(0.14 * s, 0.38 * s), QPointF(0.86 * s, 0.38 * s));
        p.drawLine(QPointF(0.34 * s, 0.12 * s), QPointF(0.34 * s, 0.26 * s));
        p.drawLine(QPointF(0.66 * s, 0.12 * s), QPointF(0.66 * s, 0.26 * s));
        // Without the pen the day squares keep their 0.1 size, with columns at 0.26, 0.44 and
        // 0.62.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF((0.26 + 0.18 * col) * s, (0.48 + 0.18 * row) * s, 0.1 * s, 0.1 * s));
        break;
    }
    return pm;
}

}  // namespace app::notificationicons
