#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace app::icons {

QIcon icon(Glyph glyph, const QColor& color, int size) {
    const qreal dpr = 2.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(color, s / 11.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case Glyph::Back:
        p.drawLine(QPointF(s * 0.22, s * 0.5), QPointF(s * 0.80, s * 0.5));
        p.drawPolyline(QPolygonF({QPointF(s * 0.48, s * 0.22), QPointF(s * 0.20, s * 0.5), QPointF(s * 0.48, s * 0.78)}));
        break;
    case Glyph::Close:
        p.drawLine(QPointF(s * 0.28, s * 0.28), QPointF(s * 0.72, s * 0.72));
        p.drawLine(QPointF(s * 0.72, s * 0.28), QPointF(s * 0.28, s * 0.72));
        break;
    case Glyph::Refresh: {
        QRectF box(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
        p.drawArc(box, 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(s * 0.58, s * 0.12);
        head.lineTo(s * 0.70, s * 0.25);
        head.lineTo(s * 0.54, s * 0.32);
        p.drawPath(head);
        break;
    }
    }
    return QIcon(pm);
}

}  // namespace app::icons
