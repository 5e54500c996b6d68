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
    case Glyph::Info:
        p.drawEllipse(QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72));
        p.drawLine(QPointF(s * 0.5, s * 0.46), QPointF(s * 0.5, s * 0.68));
        p.drawPoint(QPointF(s * 0.5, s * 0.33));
        break;
    case Glyph::PersonAdd:
        p.drawEllipse(QRectF(s * 0.20, s * 0.16, s * 0.28, s * 0.28));
        p.drawArc(QRectF(s * 0.08, s * 0.52, s * 0.52, s * 0.50), 0, 180 * 16);
        p.drawLine(QPointF(s * 0.62, s * 0.42), QPointF(s * 0.90, s * 0.42));
        p.drawLine(QPointF(s * 0.76, s * 0.28), QPointF(s * 0.76, s * 0.56));
        break;
    case Glyph::AddToCart:
        p.drawPolyline(QPolygonF({QPointF(s * 0.08, s * 0.18), QPointF(s * 0.22, s * 0.18), QPointF(s * 0.32, s * 0.66),
                                  QPointF(s * 0.80, s * 0.66), QPointF(s * 0.88, s * 0.30), QPointF(s * 0.27, s * 0.30)}));
        p.drawEllipse(QPointF(s * 0.38, s * 0.82), s * 0.05, s * 0.05);
        p.drawEllipse(QPointF(s * 0.74, s * 0.82), s * 0.05, s * 0.05);
        p.drawLine(QPointF(s * 0.56, s * 0.36), QPointF(s * 0.56, s * 0.58));
        p.drawLine(QPointF(s * 0.45, s * 0.47), QPointF(s * 0.67, s * 0.47));
        break;
    }
    return QIcon(pm);
}

}  // namespace app::icons
