#include "widgets/avatar.h"

#include "theming/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace app {

QPixmap circleAvatar(const QPixmap& image, const QString& fallbackText, int diameter) {
    const qreal dpr = 2.0;
    QPixmap out(QSize(diameter, diameter) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, diameter, diameter));
    if (!image.isNull()) {
        p.setClipPath(circle);
        const QPixmap scaled = image.scaled(QSize(diameter, diameter) * dpr, Qt::KeepAspectRatioByExpanding,
                                            Qt::SmoothTransformation);
        const QRectF source((scaled.width() - diameter * dpr) / 2, (scaled.height() - diameter * dpr) / 2,
                            diameter * dpr, diameter * dpr);
        p.drawPixmap(QRectF(0, 0, diameter, diameter), scaled, source);
    } else {
        QColor tint = AppTheme::brandGreen();
        tint.setAlphaF(0.16);
        p.fillPath(circle, tint);
        p.setPen(AppTheme::brandGreen().darker(120));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(diameter * 2 / 5);
        p.setFont(f);
        p.drawText(QRectF(0, 0, diameter, diameter), Qt::AlignCenter, fallbackText);
    }
    return out;
}

QString initialOf(const QString& name) {
    const QString t = name.trimmed();
    return t.isEmpty() ? QStringLiteral("?") : t.left(1).toUpper();
}

}  // namespace app
