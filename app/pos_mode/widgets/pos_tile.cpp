/*
 * Paints a whole tile by hand, without child widgets, and turns a left click into a call of the
 * stored action. The data arrives once in the constructor and only the two sizes change later,
 * through setSizes(), which asks for a repaint. A tap needs both mouse handlers: the press sets
 * pressed_ and the release uses it up.
 */
#include "pos_tile.h"

#include "theming/widget_colors.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace app {

PosTile::PosTile(Data data, QWidget* parent) : QWidget(parent), data_(std::move(data)) {
    setObjectName(QStringLiteral("posTile"));
    setAccessibleName(data_.title);
    setCursor(isActive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

QColor PosTile::color() const { return data_.color.value_or(widgets::brandGreen()); }

void PosTile::setSizes(qreal iconSize, qreal fontSize) {
    // Equal sizes ask for no repaint. The size hints do not depend on these values, so update() is
    // enough when they change.
    if (iconSize == iconSize_ && fontSize == fontSize_) return;
    iconSize_ = iconSize;
    fontSize_ = fontSize;
    update();
}

void PosTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before the first drawing call, so that tint, icon, title and badge all fade.
    if (!isActive()) p.setOpacity(0.5);
    const QColor c = color();
    QColor tint = c;
    tint.setAlphaF(0.10);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(shape, tint);

    QFont font = this->font();
    // Qt rejects a pixel size of 0 or less; 0.6 is cut to 0 by int() and raised to 1 here.
    font.setPixelSize(qMax(1, int(fontSize_)));
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const qreal gap = 0.75 * fontSize_;
    const qreal textWidth = qMax<qreal>(10, width() - 16);

    // At most two lines; the second ends with an ellipsis when the title runs on.
    QStringList lines;
    QTextLayout layout(data_.title, font);
    layout.beginLayout();
    for (int n = 0; n < 2; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(textWidth);
        const QString part = data_.title.mid(line.textStart(), line.textLength());
        // The elision gets all the text from the second line's start: the part that fits would
        // need no cut and show no ellipsis.
        if (n == 1 && line.textStart() + line.textLength() < data_.title.size())
            lines << metrics.elidedText(data_.title.mid(line.textStart()), Qt::ElideRight, textWidth);
        else
            lines << part.trimmed();
    }
    layout.endLayout();

    const qreal textHeight = metrics.lineSpacing() * lines.size();
    const qreal total = iconSize_ + gap + textHeight;
    // Centres icon, gap and text as one block: icon 48, gap 12 and two lines of 20 make 120, so a
    // tile 200 high starts at 40.
    qreal y = (height() - total) / 2;
    const int side = int(iconSize_);
    p.drawPixmap(QRectF((width() - side) / 2.0, y, side, side).toRect(), icons::pixmap(data_.icon, c, side));
    y += iconSize_ + gap;
    p.setFont(font);
    p.setPen(c);
    for (const QString& line : lines) {
        p.drawText(QRectF(8, y, textWidth, metrics.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += metrics.lineSpacing();
    }

    if (data_.badge && !data_.badge->isEmpty()) {
        QFont small = this->font();
        small.setBold(true);
        small.setPixelSize(12);
        const QFontMetricsF m(small);
        // The right edge stays 8 from the tile's edge: at width 200 and text width 20 the box runs
        // from 156 to 192.
        const QRectF box(width() - 8 - m.horizontalAdvance(*data_.badge) - 16, 8,
                         m.horizontalAdvance(*data_.badge) + 16, m.height() + 6);
        QPainterPath badge;
        badge.addRoundedRect(box, 12, 12);
        p.fillPath(badge, widgets::errorRed());
        p.setFont(small);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, *data_.badge);
    }
}

void PosTile::mousePressEvent(QMouseEvent* event) {
    // Pressing another button during a left press clears the flag, which cancels the tap.
    pressed_ = event->button() == Qt::LeftButton;
}

void PosTile::mouseReleaseEvent(QMouseEvent* event) {
    const bool tap = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the action runs, so the flag is never left set by what the action does.
    pressed_ = false;
    if (tap && isActive()) data_.onTap();
}

}  // namespace app
