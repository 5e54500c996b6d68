/*
 * Draws the interface's line icons in code, as strokes on a unit square scaled to the wanted size,
 * so colour and size are free and no image files are read. A request enters through icon() or
 * pixmap(), which looks in a shared cache first and on a miss sets up a transparent pixmap and a
 * round-capped pen, then runs draw(). The shapes are spread over three chained switches: draw()
 * hands what it does not know to drawMore(), and that to drawKitTwo(). The shapes count on the pen
 * in the wanted colour and an empty brush, so code that fills or changes the font saves and
 * restores the painter around it. glyphNamed() turns stored names into glyphs, and drawnOr() lets
 * a caller paint its own picture with a glyph as the fallback.
 */
#include "icons.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace app::icons {

namespace {

void speaker(QPainter& p, double s) {
    QPainterPath body;
    body.moveTo(0.12 * s, 0.38 * s);
    body.lineTo(0.30 * s, 0.38 * s);
    body.lineTo(0.52 * s, 0.18 * s);
    body.lineTo(0.52 * s, 0.82 * s);
    body.lineTo(0.30 * s, 0.62 * s);
    body.lineTo(0.12 * s, 0.62 * s);
    body.closeSubpath();
    p.save();
    // The fill takes the pen's colour, so one colour set in pixmap() governs outline and filling
    // alike. The save and restore around it matter because the strokes that follow expect no
    // brush.
    p.setBrush(p.pen().color());
    p.drawPath(body);
    p.restore();
}

// The bolt shared by the four flash glyphs. Unfilled, it relies on the brush being empty already,
// as pixmap() leaves it. The shape starts at the origin, so a caller that passes a smaller s
// shrinks it towards the top left corner.
void flashBolt(QPainter& p, double s, bool filled) {
    QPainterPath b;
    b.moveTo(0.56 * s, 0.08 * s);
    b.lineTo(0.24 * s, 0.54 * s);
    b.lineTo(0.48 * s, 0.54 * s);
    b.lineTo(0.40 * s, 0.92 * s);
    b.lineTo(0.74 * s, 0.42 * s);
    b.lineTo(0.50 * s, 0.42 * s);
    b.closeSubpath();
    p.save();
    if (filled) p.setBrush(p.pen().color());
    p.drawPath(b);
    p.restore();
}

// One corner square of a QR code: a frame with a filled core. x and y are already scaled positions
// while s is the size of the whole icon, not of the square. The core sits centred, since 0.09 +
// 0.08 + 0.09 gives the frame's 0.26.
void qrFinder(QPainter& p, double x, double y, double s) {
    p.drawRect(QRectF(x, y, 0.26 * s, 0.26 * s));
    p.save();
    p.setBrush(p.pen().color());
    p.drawRect(QRectF(x + 0.09 * s, y + 0.09 * s, 0.08 * s, 0.08 * s));
    p.restore();
}

// The last switch of the chain, reached from drawMore(). Coordinates are fractions of s with y
// growing downwards, and the three lambdas do the scaling; radii passed straight to the painter
// must be multiplied by s by hand.
void drawKitTwo(QPainter& p, Glyph g, qreal s) {
    auto pt = [s](double x, double y) { return QPointF(x * s, y * s); };
    auto rect = [s](double x, double y, double w, double h) { return QRectF(x * s, y * s, w * s, h * s); };
    auto line = [&](double x1, double y1, double x2, double y2) { p.drawLine(pt(x1, y1), pt(x2, y2)); };
    switch (g) {
    case Glyph::Currency:  // two arrows turning into each other
        // QPainter::drawArc counts in sixteenths of a degree, anticlockwise from three o'clock.
        // The two arcs cover 30 to 180 and 210 to 360 degrees, which leaves a gap of 30 degrees
        // before each arrowhead. The upper arc starts at about (0.81, 0.32), where the first head
        // has its corner.
        p.drawArc(rect(0.14, 0.14, 0.72, 0.72), 30 * 16, 150 * 16);
        p.drawArc(rect(0.14, 0.14, 0.72, 0.72), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({pt(0.70, 0.14), pt(0.82, 0.32), pt(0.62, 0.36)}));
        p.drawPolyline(QPolygonF({pt(0.30, 0.86), pt(0.18, 0.68), pt(0.38, 0.64)}));
        break;
    case Glyph::Ruler:
        p.drawRoundedRect(rect(0.06, 0.32, 0.88, 0.36), 0.04 * s, 0.04 * s);
        // The second and fourth marks are longer, ending at 0.52 instead of 0.44. Comparing
        // doubles with == works here because x holds the very same literals as the list.
        for (double x : {0.22, 0.38, 0.54, 0.70}) line(x, 0.32, x, x == 0.38 || x == 0.70 ? 0.52 : 0.44);
        break;
    case Glyph::Phone: {
        QPainterPath h;
        h.moveTo(pt(0.22, 0.12));
        h.lineTo(pt(0.36, 0.12));
        h.lineTo(pt(0.42, 0.30));
        h.lineTo(pt(0.32, 0.38));
        h.cubicTo(pt(0.40, 0.54), pt(0.46, 0.60), pt(0.62, 0.68));
        h.lineTo(pt(0.70, 0.58));
        h.lineTo(pt(0.88, 0.64));
        h.lineTo(pt(0.88, 0.78));
        h.cubicTo(pt(0.88, 0.86), pt(0.80, 0.90), pt(0.72, 0.88));
        h.cubicTo(pt(0.40, 0.80), pt(0.20, 0.60), pt(0.12, 0.28));
        // The last curve ends on the starting point (0.22, 0.12), which is what closes the
        // handset's outline; if the first point moves, this one must move with it.
        h.cubicTo(pt(0.10, 0.20), pt(0.14, 0.12), pt(0.22, 0.12));
        p.drawPath(h);
        break;
    }
    case Glyph::Chat: {
        QPainterPath b;
        b.addEllipse(rect(0.12, 0.12, 0.76, 0.70));
        p.drawPath(b);
        p.drawPolyline(QPolygonF({pt(0.26, 0.72), pt(0.14, 0.90), pt(0.40, 0.80)}));
        break;
    }
    case Glyph::Share:
        p.drawEllipse(pt(0.74, 0.20), 0.10 * s, 0.10 * s);
        p.drawEllipse(pt(0.26, 0.50), 0.10 * s, 0.10 * s);
        p.drawEllipse(pt(0.74, 0.80), 0.10 * s, 0.10 * s);
        // The links start just outside the dots: (0.35, 0.45) is about 0.103 from the centre
        // (0.26, 0.50), whose circle has a radius of 0.10. So no line shows inside the hollow
        // circles.
        line(0.35, 0.45, 0.65, 0.25);
        line(0.35, 0.55, 0.65, 0.75);
        break;
    case Glyph::Filter:
        // drawPolyline does not join its ends, so the first point is repeated as the last to close
        // the funnel. The other closed shapes drawn as polylines do the same.
        p.drawPolyline(QPolygonF({pt(0.12, 0.18), pt(0.88, 0.18), pt(0.58, 0.52), pt(0.58, 0.84), pt(0.42, 0.76),
                                  pt(0.42, 0.52), pt(0.12, 0.18)}));
        break;
    case Glyph::History:
        // A negative span runs clockwise: from 150 degrees over the top, the right and the bottom
        // to 210. The 60 degrees left open on the left side make room for the arrowhead drawn
        // next.
        p.drawArc(rect(0.14, 0.14, 0.72, 0.72), 150 * 16, -300 * 16);
        p.drawPolyline(QPolygonF({pt(0.10, 0.30), pt(0.18, 0.44), pt(0.32, 0.36)}));
        p.drawPolyline(QPolygonF({pt(0.5, 0.32), pt(0.5, 0.52), pt(0.64, 0.60)}));
        break;
    case Glyph::Payments:
        p.drawRoundedRect(rect(0.08, 0.26, 0.70, 0.44), 0.04 * s, 0.04 * s);
        p.drawEllipse(pt(0.43, 0.48), 0.09 * s, 0.09 * s);
        p.drawPolyline(QPolygonF({pt(0.20, 0.80), pt(0.90, 0.80), pt(0.90, 0.40)}));
        break;
    case Glyph::SearchOff:
        p.drawEllipse(rect(0.14, 0.14, 0.50, 0.50));
        // The handle starts on the rim: the lens has its centre at 0.39 and a radius of 0.25,
        // which puts its lower right edge at about 0.567 on both axes.
        line(0.56, 0.56, 0.86, 0.86);
        line(0.28, 0.28, 0.50, 0.50);
        line(0.50, 0.28, 0.28, 0.50);
        break;
    case Glyph::Document:
        // Outline and folded corner in one stroke: the pen goes round the page back to (0.62,
        // 0.08), then down and across to draw the fold.
        p.drawPolyline(QPolygonF({pt(0.62, 0.08), pt(0.20, 0.08), pt(0.20, 0.92), pt(0.80, 0.92), pt(0.80, 0.26),
                                  pt(0.62, 0.08), pt(0.62, 0.26), pt(0.80, 0.26)}));
        line(0.32, 0.50, 0.68, 0.50);
        line(0.32, 0.66, 0.68, 0.66);
        break;
    case Glyph::MapPin: {
        QPainterPath pin;
        pin.moveTo(pt(0.5, 0.92));
        pin.cubicTo(pt(0.30, 0.64), pt(0.18, 0.50), pt(0.18, 0.38));
        // QPainterPath::arcTo takes whole degrees, unlike drawArc with its sixteenths, so there is
        // no factor of 16 here. The arc goes clockwise over the top from (0.18, 0.38), where the
        // first curve ended, to (0.82, 0.38), where the next begins. A start elsewhere would add a
        // straight joining line.
        pin.arcTo(rect(0.18, 0.06, 0.64, 0.64), 180, -180);
        pin.cubicTo(pt(0.82, 0.50), pt(0.70, 0.64), pt(0.5, 0.92));
        p.drawPath(pin);
        p.drawEllipse(pt(0.5, 0.38), 0.10 * s, 0.10 * s);
        break;
    }
    case Glyph::Globe:
        p.drawEllipse(rect(0.10, 0.10, 0.80, 0.80));
        p.drawEllipse(rect(0.32, 0.10, 0.36, 0.80));
        line(0.10, 0.5, 0.90, 0.5);
        // The two parallels are pieces of ellipses whose boxes reach outside the icon, but the
        // drawn parts stay inside. The upper one has its centre at y 0.15 and a half height of
        // 0.25, so between 200 and 340 degrees it runs from about 0.24 down to 0.40. The lower one
        // mirrors it.
        p.drawArc(rect(0.16, -0.10, 0.68, 0.50), 200 * 16, 140 * 16);
        p.drawArc(rect(0.16, 0.60, 0.68, 0.50), 20 * 16, 140 * 16);
        break;
    case Glyph::Label:
    case Glyph::LabelOff:
        // a tag pointing right
        p.drawPolygon(QPolygonF({pt(0.12, 0.26), pt(0.64, 0.26), pt(0.90, 0.5), pt(0.64, 0.74), pt(0.12, 0.74)}));
        if (g == Glyph::LabelOff) line(0.10, 0.12, 0.88, 0.88);
        break;
    case Glyph::Send:
        p.drawPolygon(QPolygonF({pt(0.10, 0.14), pt(0.90, 0.5), pt(0.10, 0.86), pt(0.22, 0.5)}));
        line(0.22, 0.5, 0.56, 0.5);
        break;
    case Glyph::DoneAll:
        p.drawPolyline(QPolygonF({pt(0.06, 0.54), pt(0.24, 0.72), pt(0.58, 0.32)}));
        p.drawPolyline(QPolygonF({pt(0.42, 0.72), pt(0.94, 0.30)}));
        // The short stroke of the second tick begins at the long stroke of the first, so the rear
        // tick seems to pass behind the front one.
        line(0.34, 0.62, 0.42, 0.72);
        break;
    case Glyph::Reply:
        p.drawPolyline(QPolygonF({pt(0.40, 0.22), pt(0.12, 0.48), pt(0.40, 0.74)}));
        {
            // The braces around this path keep it local to the case; C++ does not allow a jump to
            // a later case label past an initialised variable in the same scope.
            QPainterPath tail;
            tail.moveTo(pt(0.12, 0.48));
            tail.cubicTo(pt(0.50, 0.48), pt(0.86, 0.50), pt(0.88, 0.82));
            p.drawPath(tail);
        }
        break;
    case Glyph::PieChart:
        p.drawEllipse(rect(0.10, 0.10, 0.80, 0.80));
        line(0.5, 0.10, 0.5, 0.5);
        // The slice ends on the rim: (0.88, 0.62) lies about 0.398 from the centre, against the
        // circle's radius of 0.40.
        line(0.5, 0.5, 0.88, 0.62);
        break;
    case Glyph::ThumbUp:
        p.drawRect(rect(0.10, 0.44, 0.16, 0.44));
        p.drawPolyline(QPolygonF({pt(0.26, 0.46), pt(0.46, 0.12), pt(0.54, 0.16), pt(0.50, 0.40), pt(0.86, 0.40),
                                  pt(0.80, 0.86), pt(0.26, 0.86)}));
        break;
    case Glyph::Verified:
        p.drawPolygon(QPolygonF({pt(0.5, 0.08), pt(0.84, 0.22), pt(0.80, 0.60), pt(0.5, 0.92), pt(0.20, 0.60),
                                 pt(0.16, 0.22)}));
        p.drawPolyline(QPolygonF({pt(0.34, 0.50), pt(0.46, 0.62), pt(0.68, 0.38)}));
        break;
    case Glyph::Copy:
        p.drawRoundedRect(rect(0.34, 0.30, 0.52, 0.60), 0.06 * s, 0.06 * s);
        p.drawPolyline(QPolygonF({pt(0.24, 0.72), pt(0.14, 0.72), pt(0.14, 0.10), pt(0.64, 0.10), pt(0.64, 0.20)}));
        break;
    case Glyph::File:
        p.drawPolyline(QPolygonF({pt(0.60, 0.08), pt(0.20, 0.08), pt(0.20, 0.92), pt(0.80, 0.92), pt(0.80, 0.28),
                                  pt(0.60, 0.08), pt(0.60, 0.28), pt(0.80, 0.28)}));
        break;
    case Glyph::Pdf: {
        p.drawPolyline(QPolygonF({pt(0.60, 0.08), pt(0.20, 0.08), pt(0.20, 0.92), pt(0.80, 0.92), pt(0.80, 0.28),
                                  pt(0.60, 0.08), pt(0.60, 0.28), pt(0.80, 0.28)}));
        // The font set for the letters must not stay on the painter, hence the save and restore.
        p.save();
        QFont f = p.font();
        // The letters grow with the icon but stay at 6 pixels or more. At s = 24 the product is
        // 5.76, cut to 5 and raised to 6; at s = 48 it is 11.52, cut to 11.
        f.setPixelSize(std::max(6, int(0.24 * s)));
        f.setBold(true);
        p.setFont(f);
        p.drawText(rect(0.10, 0.46, 0.80, 0.34), Qt::AlignCenter, QStringLiteral("PDF"));
        p.restore();
        break;
    }
    case Glyph::Table:
        p.drawRoundedRect(rect(0.12, 0.16, 0.76, 0.68), 0.05 * s, 0.05 * s);
        line(0.12, 0.38, 0.88, 0.38);
        line(0.12, 0.61, 0.88, 0.61);
        line(0.38, 0.16, 0.38, 0.84);
        // This divider starts below the heading line at 0.38, so the heading row has two cells and
        // the rows under it three.
        line(0.63, 0.38, 0.63, 0.84);
        break;
    // The end of the chain: a glyph without a case in the three switches draws nothing, and its
    // pixmap stays fully transparent. A new enum value therefore needs a case in one of them.
    default:
        break;
    }
}

// The second switch, for glyphs that draw() passes on. The first switch in the chain with a case
// for a glyph decides its shape, so look through draw() before adding or changing one here.
void drawMore(QPainter& p, Glyph g, qreal s) {
    auto pt = [s](double x, double y) { return QPointF(x * s, y * s); };
    auto rect = [s](double x, double y, double w, double h) { return QRectF(x * s, y * s, w * s, h * s); };
    auto line = [&](double x1, double y1, double x2, double y2) { p.drawLine(pt(x1, y1), pt(x2, y2)); };
    switch (g) {
    case Glyph::Wifi:
    case Glyph::WifiOff:
        // Three quarter arcs from 45 to 135 degrees, which is the top part of each circle. Their
        // tops lie at 0.22, 0.38 and 0.54, an even step of 0.16.
        p.drawArc(rect(0.08, 0.22, 0.84, 0.84), 45 * 16, 90 * 16);
        p.drawArc(rect(0.22, 0.38, 0.56, 0.56), 45 * 16, 90 * 16);
        p.drawArc(rect(0.36, 0.54, 0.28, 0.28), 45 * 16, 90 * 16);
        // A single point is drawn as a dot as wide as the pen, and it is round because of the
        // pen's round caps. Dots made this way follow the stroke width rather than s.
        p.drawPoint(pt(0.5, 0.80));
        if (g == Glyph::WifiOff) line(0.14, 0.14, 0.86, 0.86);
        break;
    case Glyph::Sync:
    case Glyph::Transfer:
        // Same construction as Currency with a smaller radius of 0.32, so the arrowheads are moved
        // in to match: the arc starts at about (0.78, 0.34), the corner of the first head.
        p.drawArc(rect(0.18, 0.18, 0.64, 0.64), 30 * 16, 150 * 16);
        p.drawArc(rect(0.18, 0.18, 0.64, 0.64), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({pt(0.70, 0.16), pt(0.78, 0.34), pt(0.60, 0.36)}));
        p.drawPolyline(QPolygonF({pt(0.30, 0.84), pt(0.22, 0.66), pt(0.40, 0.64)}));
        break;
    case Glyph::Cart:
        // Handle, basket and rim in one stroke that ends on the basket's left side. AddToCart in
        // draw() repeats these points, so a change to the cart has to be made in both to keep the
        // two alike.
        p.drawPolyline(QPolygonF({pt(0.08, 0.18), pt(0.22, 0.18), pt(0.32, 0.66), pt(0.80, 0.66), pt(0.88, 0.30),
                                  pt(0.27, 0.30)}));
        p.drawEllipse(pt(0.38, 0.82), s * 0.05, s * 0.05);
        p.drawEllipse(pt(0.74, 0.82), s * 0.05, s * 0.05);
        break;
    case Glyph::Receipt:
        p.drawPolyline(QPolygonF({pt(0.22, 0.90), pt(0.22, 0.10), pt(0.78, 0.10), pt(0.78, 0.90), pt(0.64, 0.82),
                                  pt(0.50, 0.90), pt(0.36, 0.82), pt(0.22, 0.90)}));
        line(0.34, 0.32, 0.66, 0.32);
        line(0.34, 0.48, 0.66, 0.48);
        line(0.34, 0.64, 0.54, 0.64);
        break;
    case Glyph::Print:
        p.drawRect(rect(0.28, 0.12, 0.44, 0.22));
        p.drawRoundedRect(rect(0.10, 0.34, 0.80, 0.36), 0.05 * s, 0.05 * s);
        p.drawRect(rect(0.28, 0.58, 0.44, 0.30));
        break;
    case Glyph::Usb:
        line(0.5, 0.10, 0.5, 0.78);
        p.drawEllipse(pt(0.5, 0.84), s * 0.07, s * 0.07);
        p.drawPolyline(QPolygonF({pt(0.5, 0.62), pt(0.28, 0.46), pt(0.28, 0.34)}));
        p.drawPolyline(QPolygonF({pt(0.5, 0.52), pt(0.72, 0.38), pt(0.72, 0.28)}));
        p.drawPolyline(QPolygonF({pt(0.40, 0.22), pt(0.5, 0.08), pt(0.60, 0.22)}));
        break;
    case Glyph::Palette:
        p.drawEllipse(rect(0.10, 0.10, 0.80, 0.80));
        p.drawPoint(pt(0.34, 0.36));
        p.drawPoint(pt(0.52, 0.26));
        p.drawPoint(pt(0.68, 0.40));
        p.drawEllipse(pt(0.40, 0.64), s * 0.08, s * 0.08);
        break;
    case Glyph::Search:
        p.drawEllipse(rect(0.14, 0.14, 0.50, 0.50));
        line(0.56, 0.56, 0.86, 0.86);
        break;
    case Glyph::Chevron:
        p.drawPolyline(QPolygonF({pt(0.38, 0.22), pt(0.66, 0.5), pt(0.38, 0.78)}));
        break;
    case Glyph::Logout:
    case Glyph::Login:
        p.drawPolyline(QPolygonF({pt(0.46, 0.14), pt(0.16, 0.14), pt(0.16, 0.86), pt(0.46, 0.86)}));
        line(0.34, 0.5, 0.88, 0.5);
        // Door and shaft are common to both; the end with the head gives the direction. Logout has
        // it at the outer end, x = 0.88, and Login at the end within the door, x = 0.34.
        if (g == Glyph::Logout) p.drawPolyline(QPolygonF({pt(0.70, 0.32), pt(0.88, 0.5), pt(0.70, 0.68)}));
        else p.drawPolyline(QPolygonF({pt(0.52, 0.32), pt(0.34, 0.5), pt(0.52, 0.68)}));
        break;
    case Glyph::Business:
    case Glyph::AddBusiness:
        p.drawRect(rect(0.14, 0.30, 0.44, 0.58));
        p.drawPolyline(QPolygonF({pt(0.58, 0.44), pt(0.86, 0.44), pt(0.86, 0.88), pt(0.10, 0.88)}));
        line(0.26, 0.44, 0.30, 0.44);
        line(0.42, 0.44, 0.46, 0.44);
        line(0.26, 0.60, 0.30, 0.60);
        line(0.42, 0.60, 0.46, 0.60);
        // The plus sign takes the free corner above the low wing, centred on (0.72, 0.18), and the
        // roof is left out; the plain Business glyph gets the roof instead.
        if (g == Glyph::AddBusiness) {
            line(0.72, 0.06, 0.72, 0.30);
            line(0.60, 0.18, 0.84, 0.18);
        } else {
            p.drawPolyline(QPolygonF({pt(0.14, 0.30), pt(0.36, 0.12), pt(0.58, 0.30)}));
        }
        break;
    case Glyph::Box:
        p.drawPolygon(QPolygonF({pt(0.5, 0.10), pt(0.88, 0.28), pt(0.88, 0.72), pt(0.5, 0.90), pt(0.12, 0.72),
                                 pt(0.12, 0.28)}));
        // The three inner edges meet at (0.5, 0.46), which makes the hexagon read as a closed box
        // seen from above. Package in draw() uses the same points.
        p.drawPolyline(QPolygonF({pt(0.12, 0.28), pt(0.5, 0.46), pt(0.88, 0.28)}));
        line(0.5, 0.46, 0.5, 0.90);
        break;
    case Glyph::Category:
        p.drawRoundedRect(rect(0.12, 0.12, 0.32, 0.32), 0.04 * s, 0.04 * s);
        p.drawRoundedRect(rect(0.56, 0.12, 0.32, 0.32), 0.04 * s, 0.04 * s);
        p.drawRoundedRect(rect(0.12, 0.56, 0.32, 0.32), 0.04 * s, 0.04 * s);
        p.drawEllipse(rect(0.56, 0.56, 0.32, 0.32));
        break;
    case Glyph::Card:
        p.drawRoundedRect(rect(0.08, 0.22, 0.84, 0.56), 0.06 * s, 0.06 * s);
        line(0.08, 0.38, 0.92, 0.38);
        line(0.20, 0.62, 0.40, 0.62);
        break;
    case Glyph::Hourglass:
        line(0.22, 0.10, 0.78, 0.10);
        line(0.22, 0.90, 0.78, 0.90);
        p.drawPolyline(QPolygonF({pt(0.28, 0.10), pt(0.28, 0.26), pt(0.72, 0.74), pt(0.72, 0.90)}));
        p.drawPolyline(QPolygonF({pt(0.72, 0.10), pt(0.72, 0.26), pt(0.28, 0.74), pt(0.28, 0.90)}));
        break;
    case Glyph::People:
        p.drawEllipse(pt(0.36, 0.32), s * 0.13, s * 0.13);
        // Shoulders are the upper half of an ellipse. Its box reaches down to 1.06, outside the
        // icon, but the half from 0 to 180 degrees stops at its middle, y = 0.80.
        p.drawArc(rect(0.10, 0.54, 0.52, 0.52), 0, 180 * 16);
        p.drawEllipse(pt(0.68, 0.36), s * 0.11, s * 0.11);
        // Only 120 degrees, so the rear person's shoulder stops at x = 0.62, where the front
        // person's shoulders end, and looks hidden behind them.
        p.drawArc(rect(0.52, 0.56, 0.40, 0.44), 0, 120 * 16);
        break;
    case Glyph::Wallet:
    case Glyph::WalletEmpty:
        p.drawRoundedRect(rect(0.10, 0.24, 0.80, 0.60), 0.08 * s, 0.08 * s);
        p.drawRoundedRect(rect(0.56, 0.44, 0.34, 0.20), 0.04 * s, 0.04 * s);
        // The clasp's dot is the only difference between the two wallets.
        if (g == Glyph::Wallet) p.drawPoint(pt(0.66, 0.54));
        line(0.18, 0.24, 0.66, 0.12);
        break;
    case Glyph::Blocked:
        p.drawEllipse(rect(0.12, 0.12, 0.76, 0.76));
        line(0.25, 0.75, 0.75, 0.25);
        break;
    case Glyph::Barcode:
        for (double x : {0.14, 0.24, 0.30, 0.42, 0.52, 0.58, 0.70, 0.78, 0.86}) line(x, 0.20, x, 0.80);
        break;
    case Glyph::Delete:
        line(0.16, 0.24, 0.84, 0.24);
        p.drawPolyline(QPolygonF({pt(0.38, 0.24), pt(0.40, 0.12), pt(0.60, 0.12), pt(0.62, 0.24)}));
        p.drawPolyline(QPolygonF({pt(0.24, 0.24), pt(0.30, 0.88), pt(0.70, 0.88), pt(0.76, 0.24)}));
        line(0.42, 0.40, 0.42, 0.74);
        line(0.58, 0.40, 0.58, 0.74);
        break;
    case Glyph::CloudUpload: {
        QPainterPath cloud;
        cloud.moveTo(pt(0.26, 0.78));
        // The cloud is one path of three clockwise arcs, in whole degrees. arcTo joins each arc to
        // the point before it with a straight line: here from (0.26, 0.78) to the bottom of the
        // left circle at (0.22, 0.78).
        cloud.arcTo(rect(0.06, 0.46, 0.32, 0.32), 270, -180);
        cloud.arcTo(rect(0.24, 0.20, 0.46, 0.46), 170, -150);
        cloud.arcTo(rect(0.62, 0.42, 0.32, 0.36), 90, -180);
        // The right arc ends at (0.78, 0.78) and the path began at the same height, so closing it
        // draws the flat base.
        cloud.closeSubpath();
        p.drawPath(cloud);
        line(0.5, 0.70, 0.5, 0.44);
        p.drawPolyline(QPolygonF({pt(0.40, 0.54), pt(0.5, 0.44), pt(0.60, 0.54)}));
        break;
    }
    case Glyph::Language:
        p.drawEllipse(rect(0.10, 0.10, 0.80, 0.80));
        p.drawEllipse(rect(0.32, 0.10, 0.36, 0.80));
        line(0.10, 0.5, 0.90, 0.5);
        break;
    case Glyph::Help:
        p.drawEllipse(rect(0.10, 0.10, 0.80, 0.80));
        p.drawArc(rect(0.36, 0.26, 0.28, 0.26), -90 * 16, 270 * 16);
        line(0.5, 0.52, 0.5, 0.60);
        p.drawPoint(pt(0.5, 0.72));
        break;
    case Glyph::DarkMode: {
        QPainterPath moon;
        moon.addEllipse(rect(0.14, 0.14, 0.72, 0.72));
        QPainterPath bite;
        bite.addEllipse(rect(0.36, 0.04, 0.62, 0.62));
        // The crescent is computed as one shape and then stroked. Drawing both circles would also
        // show the part of the second that lies outside the moon.
        p.drawPath(moon.subtracted(bite));
        break;
    }
    case Glyph::LightMode:
        p.drawEllipse(rect(0.32, 0.32, 0.36, 0.36));
        for (int i = 0; i < 8; ++i) {
            // Eight rays, 45 degrees apart, from 0.28 to 0.40 off the centre; the disc's radius is
            // 0.18, so a gap of 0.10 stays around it. For i = 0 the ray runs from (0.78, 0.5) to
            // (0.90, 0.5).
            const double a = i * 3.14159265 / 4;
            line(0.5 + 0.28 * std::cos(a), 0.5 + 0.28 * std::sin(a), 0.5 + 0.40 * std::cos(a), 0.5 + 0.40 * std::sin(a));
        }
        break;
    case Glyph::Chart:
        line(0.12, 0.88, 0.88, 0.88);
        p.drawRect(rect(0.18, 0.54, 0.14, 0.34));
        p.drawRect(rect(0.43, 0.30, 0.14, 0.58));
        p.drawRect(rect(0.68, 0.14, 0.14, 0.74));
        break;
    case Glyph::Truck:
        p.drawRect(rect(0.06, 0.26, 0.54, 0.42));
        p.drawPolyline(QPolygonF({pt(0.60, 0.38), pt(0.78, 0.38), pt(0.92, 0.54), pt(0.92, 0.68), pt(0.60, 0.68)}));
        p.drawEllipse(pt(0.24, 0.76), s * 0.08, s * 0.08);
        p.drawEllipse(pt(0.74, 0.76), s * 0.08, s * 0.08);
        break;
    case Glyph::Extension:
        p.drawRoundedRect(rect(0.14, 0.30, 0.56, 0.56), 0.05 * s, 0.05 * s);
        p.drawEllipse(pt(0.42, 0.22), s * 0.09, s * 0.09);
        p.drawEllipse(pt(0.78, 0.58), s * 0.09, s * 0.09);
        break;
    case Glyph::Shield:
        p.drawPolygon(QPolygonF({pt(0.5, 0.08), pt(0.84, 0.22), pt(0.80, 0.58), pt(0.5, 0.92), pt(0.20, 0.58),
                                 pt(0.16, 0.22)}));
        p.drawPolyline(QPolygonF({pt(0.36, 0.50), pt(0.46, 0.60), pt(0.66, 0.38)}));
        break;
    case Glyph::TextSize:
        p.drawPolyline(QPolygonF({pt(0.10, 0.84), pt(0.34, 0.16), pt(0.58, 0.84)}));
        line(0.20, 0.58, 0.48, 0.58);
        p.drawPolyline(QPolygonF({pt(0.60, 0.84), pt(0.74, 0.46), pt(0.88, 0.84)}));
        break;
    case Glyph::Plus:
        line(0.5, 0.20, 0.5, 0.80);
        line(0.20, 0.5, 0.80, 0.5);
        break;
    case Glyph::Edit: {
        QPainterPath pen;
        pen.moveTo(pt(0.18, 0.82));
        pen.lineTo(pt(0.22, 0.64));
        pen.lineTo(pt(0.66, 0.20));
        pen.lineTo(pt(0.80, 0.34));
        pen.lineTo(pt(0.36, 0.78));
        pen.closeSubpath();
        p.drawPath(pen);
        line(0.58, 0.28, 0.72, 0.42);
        break;
    }
    case Glyph::ArrowUp:
        line(0.5, 0.82, 0.5, 0.20);
        line(0.26, 0.44, 0.5, 0.20);
        line(0.74, 0.44, 0.5, 0.20);
        break;
    case Glyph::ArrowDown:
        line(0.5, 0.18, 0.5, 0.80);
        line(0.26, 0.56, 0.5, 0.80);
        line(0.74, 0.56, 0.5, 0.80);
        break;
    case Glyph::Sort:
        line(0.16, 0.28, 0.84, 0.28);
        line(0.16, 0.50, 0.62, 0.50);
        line(0.16, 0.72, 0.40, 0.72);
        break;
    case Glyph::ListView:
        for (double y : {0.26, 0.50, 0.74}) {
            // The box is 0.08 high, so starting it 0.04 above y centres the bullet on its line.
            p.drawEllipse(rect(0.14, y - 0.04, 0.08, 0.08));
            line(0.32, y, 0.86, y);
        }
        break;
    case Glyph::GridView:
        p.drawRect(rect(0.16, 0.16, 0.28, 0.28));
        p.drawRect(rect(0.56, 0.16, 0.28, 0.28));
        p.drawRect(rect(0.16, 0.56, 0.28, 0.28));
        p.drawRect(rect(0.56, 0.56, 0.28, 0.28));
        break;
    case Glyph::ShoppingBag:
        p.drawRoundedRect(rect(0.18, 0.34, 0.64, 0.52), 0.06 * s, 0.06 * s);
        // The handle's box spans y 0.14 to 0.54, and its upper half ends at the middle, 0.34,
        // which is the top edge of the bag.
        p.drawArc(rect(0.34, 0.14, 0.32, 0.40), 0, 180 * 16);
        break;
    case Glyph::Report:
        p.drawRoundedRect(rect(0.22, 0.12, 0.56, 0.76), 0.06 * s, 0.06 * s);
        line(0.34, 0.70, 0.34, 0.58);
        line(0.50, 0.70, 0.50, 0.44);
        line(0.66, 0.70, 0.66, 0.52);
        break;
    case Glyph::Image:
        p.drawRoundedRect(rect(0.14, 0.20, 0.72, 0.60), 0.06 * s, 0.06 * s);
        p.drawEllipse(rect(0.28, 0.32, 0.12, 0.12));
        line(0.20, 0.72, 0.42, 0.50);
        line(0.42, 0.50, 0.56, 0.62);
        line(0.56, 0.62, 0.66, 0.54);
        line(0.66, 0.54, 0.80, 0.70);
        break;
    case Glyph::PointOfSale:
        p.drawRoundedRect(rect(0.16, 0.46, 0.68, 0.38), 0.05 * s, 0.05 * s);
        p.drawRect(rect(0.28, 0.16, 0.44, 0.22));
        line(0.50, 0.38, 0.50, 0.46);
        line(0.30, 0.64, 0.70, 0.64);
        break;
    case Glyph::Minus:
        line(0.20, 0.5, 0.80, 0.5);
        break;
    case Glyph::Warehouse:
        p.drawPolyline(QPolygonF({pt(0.08, 0.88), pt(0.08, 0.34), pt(0.5, 0.12), pt(0.92, 0.34), pt(0.92, 0.88)}));
        p.drawRect(rect(0.28, 0.52, 0.44, 0.36));
        line(0.28, 0.64, 0.72, 0.64);
        line(0.28, 0.76, 0.72, 0.76);
        break;
    case Glyph::Alarm:
        p.drawEllipse(rect(0.16, 0.20, 0.68, 0.68));
        p.drawPolyline(QPolygonF({pt(0.5, 0.36), pt(0.5, 0.56), pt(0.64, 0.64)}));
        line(0.12, 0.20, 0.24, 0.10);
        line(0.88, 0.20, 0.76, 0.10);
        break;
    case Glyph::Folder:
        p.drawPolyline(QPolygonF({pt(0.08, 0.82), pt(0.08, 0.18), pt(0.38, 0.18), pt(0.46, 0.28), pt(0.92, 0.28),
                                  pt(0.92, 0.82), pt(0.08, 0.82)}));
        break;
    case Glyph::Settings: {
        // A gear: eight teeth around a ring with a hole.
        QPolygonF teeth;
        // Sixteen steps of 22.5 degrees, even ones at the tooth radius 0.40 and odd ones at 0.31.
        // A step adds two points at the same radius, its start and its end; the next step starts
        // at that same angle with the other radius, which draws the tooth's side. Step 0 ends at
        // about (0.87, 0.65) and step 1 starts at about (0.79, 0.62).
        for (int i = 0; i < 16; ++i) {
            const double a = i * 3.14159265358979 / 8.0;
            const double r = (i % 2 == 0) ? 0.40 : 0.31;
            const double a2 = a + 3.14159265358979 / 8.0;
            teeth << pt(0.5 + r * std::cos(a), 0.5 + r * std::sin(a)) << pt(0.5 + r * std::cos(a2), 0.5 + r * std::sin(a2));
        }
        // The last step ends at (0.81, 0.5) and the first began at (0.90, 0.5), so returning to
        // the first point also draws the one tooth side still missing.
        teeth << teeth.first();
        p.drawPolyline(teeth);
        p.drawEllipse(pt(0.5, 0.5), s * 0.12, s * 0.12);
        break;
    }
    case Glyph::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Begins at -90 degrees, which points up because y grows downwards, and moves on by 36
            // degrees, changing between tip and notch. Ten points give five tips.
            const double a = -3.14159265358979 / 2 + i * 3.14159265358979 / 5.0;
            const double r = (i % 2 == 0) ? 0.44 : 0.19;
            // The centre is at 0.54 instead of 0.5 because a five-pointed star reaches further up
            // than down. The top tip lands at y = 0.10 and the lower two at about 0.90, so the
            // star looks centred.
            star << pt(0.5 + r * std::cos(a), 0.54 + r * std::sin(a));
        }
        p.save();
        p.setBrush(p.pen().color());
        p.drawPolygon(star);
        p.restore();
        break;
    }
    case Glyph::Trophy: {
        // A cup with two handles on a stem and a base.
        QPainterPath cup;
        cup.moveTo(pt(0.28, 0.14));
        cup.lineTo(pt(0.72, 0.14));
        cup.lineTo(pt(0.70, 0.40));
        cup.cubicTo(pt(0.68, 0.54), pt(0.60, 0.60), pt(0.50, 0.60));
        cup.cubicTo(pt(0.40, 0.60), pt(0.32, 0.54), pt(0.30, 0.40));
        cup.closeSubpath();
        p.save();
        p.setBrush(p.pen().color());
        p.drawPath(cup);
        p.restore();
        // The handles are half circles open towards the cup. Both start at the top, and the
        // opposite signs of the spans turn one to the left and the other to the right.
        p.drawArc(rect(0.10, 0.18, 0.22, 0.22), 90 * 16, 180 * 16);
        p.drawArc(rect(0.68, 0.18, 0.22, 0.22), 90 * 16, -180 * 16);
        line(0.50, 0.60, 0.50, 0.76);
        line(0.32, 0.86, 0.68, 0.86);
        line(0.38, 0.76, 0.62, 0.76);
        break;
    }
    case Glyph::Leaf: {
        QPainterPath leaf;
        leaf.moveTo(pt(0.20, 0.80));
        leaf.cubicTo(pt(0.14, 0.40), pt(0.44, 0.16), pt(0.86, 0.14));
        leaf.cubicTo(pt(0.86, 0.56), pt(0.60, 0.86), pt(0.20, 0.80));
        p.drawPath(leaf);
        // The vein starts outside the blade at (0.14, 0.88), so the same line also serves as the
        // stalk.
        line(0.14, 0.88, 0.62, 0.40);
        break;
    }
    case Glyph::Golf: {
        // A flag on its pin over the hole, a ball beside it.
        line(0.38, 0.10, 0.38, 0.84);
        p.save();
        p.setBrush(p.pen().color());
        p.drawPolygon(QPolygonF({pt(0.38, 0.10), pt(0.78, 0.25), pt(0.38, 0.40)}));
        p.drawEllipse(pt(0.80, 0.80), s * 0.06, s * 0.06);
        // The brush is put back before the hole is drawn, so flag and ball are filled while the
        // hole stays an outline.
        p.restore();
        p.drawEllipse(rect(0.16, 0.80, 0.44, 0.10));
        break;
    }
    case Glyph::Menu:
        for (double y : {0.28, 0.50, 0.72}) line(0.16, y, 0.84, y);
        break;
    case Glyph::SubItem:
        p.drawPolyline(QPolygonF({pt(0.28, 0.16), pt(0.28, 0.64), pt(0.80, 0.64)}));
        p.drawPolyline(QPolygonF({pt(0.62, 0.46), pt(0.80, 0.64), pt(0.62, 0.82)}));
        break;
    case Glyph::Megaphone:
        p.drawPolygon(QPolygonF({pt(0.14, 0.40), pt(0.30, 0.40), pt(0.76, 0.16), pt(0.76, 0.80), pt(0.30, 0.58),
                                 pt(0.14, 0.58)}));
        p.drawPolyline(QPolygonF({pt(0.26, 0.58), pt(0.34, 0.86), pt(0.44, 0.86), pt(0.40, 0.62)}));
        line(0.86, 0.40, 0.86, 0.56);
        break;
    default:
        drawKitTwo(p, g, s);
        break;
    }
}

// Entry to the three switches. The caller must have set the pen and an empty brush, and s must be
// the side of the icon in the painter's own units; positions run from 0 to s.
void draw(QPainter& p, Glyph g, qreal s) {
    switch (g) {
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
        // The arc covers 60 to 340 degrees and leaves 80 degrees open at the right. It starts at
        // about (0.65, 0.24), beside the arrowhead's corner at (0.70, 0.25).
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
    case Glyph::ErrorCircle:
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        p.drawLine(QPointF(s * 0.36, s * 0.36), QPointF(s * 0.64, s * 0.64));
        p.drawLine(QPointF(s * 0.64, s * 0.36), QPointF(s * 0.36, s * 0.64));
        break;
    case Glyph::SuccessCircle:
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        p.drawPolyline(QPolygonF({QPointF(s * 0.30, s * 0.52), QPointF(s * 0.44, s * 0.66), QPointF(s * 0.70, s * 0.38)}));
        break;
    case Glyph::Warning: {
        QPainterPath tri;
        tri.moveTo(s * 0.5, s * 0.10);
        tri.lineTo(s * 0.92, s * 0.86);
        tri.lineTo(s * 0.08, s * 0.86);
        tri.closeSubpath();
        p.drawPath(tri);
        p.drawLine(QPointF(s * 0.5, s * 0.38), QPointF(s * 0.5, s * 0.60));
        p.drawPoint(QPointF(s * 0.5, s * 0.74));
        break;
    }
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
    case Glyph::Speaker:
        speaker(p, s);
        // The waves span 50 degrees to either side of three o'clock. The boxes start left of the
        // waves, over the body, but only their right edges at 0.64 and 0.84 are reached by the
        // strokes.
        p.drawArc(QRectF(0.40 * s, 0.34 * s, 0.24 * s, 0.32 * s), -50 * 16, 100 * 16);
        p.drawArc(QRectF(0.38 * s, 0.20 * s, 0.46 * s, 0.60 * s), -50 * 16, 100 * 16);
        break;
    case Glyph::SpeakerMuted:
        speaker(p, s);
        p.drawLine(QPointF(0.64 * s, 0.38 * s), QPointF(0.88 * s, 0.62 * s));
        p.drawLine(QPointF(0.88 * s, 0.38 * s), QPointF(0.64 * s, 0.62 * s));
        break;
    case Glyph::SystemUpdate:
        p.drawRoundedRect(QRectF(0.26 * s, 0.08 * s, 0.48 * s, 0.84 * s), 0.08 * s, 0.08 * s);
        p.drawLine(QPointF(0.5 * s, 0.28 * s), QPointF(0.5 * s, 0.62 * s));
        p.drawLine(QPointF(0.38 * s, 0.50 * s), QPointF(0.5 * s, 0.62 * s));
        p.drawLine(QPointF(0.62 * s, 0.50 * s), QPointF(0.5 * s, 0.62 * s));
        p.drawLine(QPointF(0.44 * s, 0.80 * s), QPointF(0.56 * s, 0.80 * s));
        break;
    case Glyph::Download:
        p.drawLine(QPointF(0.5 * s, 0.14 * s), QPointF(0.5 * s, 0.64 * s));
        p.drawLine(QPointF(0.30 * s, 0.44 * s), QPointF(0.5 * s, 0.64 * s));
        p.drawLine(QPointF(0.70 * s, 0.44 * s), QPointF(0.5 * s, 0.64 * s));
        p.drawLine(QPointF(0.18 * s, 0.84 * s), QPointF(0.82 * s, 0.84 * s));
        break;
    case Glyph::Desktop:
        p.drawRoundedRect(QRectF(0.10 * s, 0.16 * s, 0.80 * s, 0.52 * s), 0.05 * s, 0.05 * s);
        p.drawLine(QPointF(0.5 * s, 0.68 * s), QPointF(0.5 * s, 0.82 * s));
        p.drawLine(QPointF(0.32 * s, 0.84 * s), QPointF(0.68 * s, 0.84 * s));
        break;
    case Glyph::Eye:
    case Glyph::EyeOff: {
        QPainterPath eye;
        eye.moveTo(0.08 * s, 0.5 * s);
        // A quadratic curve goes only half the way to its control point here: with the corners at
        // 0.5 and the control at 0.08, the upper lid peaks at y = 0.29, and the lower one at 0.71.
        eye.quadTo(0.5 * s, 0.08 * s, 0.92 * s, 0.5 * s);
        eye.quadTo(0.5 * s, 0.92 * s, 0.08 * s, 0.5 * s);
        p.drawPath(eye);
        p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.13 * s, 0.13 * s);
        if (g == Glyph::EyeOff) p.drawLine(QPointF(0.16 * s, 0.84 * s), QPointF(0.84 * s, 0.16 * s));
        break;
    }
    case Glyph::Lock:
        p.drawRoundedRect(QRectF(0.20 * s, 0.44 * s, 0.60 * s, 0.44 * s), 0.06 * s, 0.06 * s);
        p.drawArc(QRectF(0.32 * s, 0.14 * s, 0.36 * s, 0.50 * s), 0, 180 * 16);
        // The bow's arc ends at its box's middle, y = 0.39, while the body starts at 0.44. These
        // two short lines close that distance on both sides.
        p.drawLine(QPointF(0.32 * s, 0.39 * s), QPointF(0.32 * s, 0.44 * s));
        p.drawLine(QPointF(0.68 * s, 0.39 * s), QPointF(0.68 * s, 0.44 * s));
        break;
    case Glyph::Person:
        p.drawEllipse(QPointF(0.5 * s, 0.32 * s), 0.16 * s, 0.16 * s);
        p.drawArc(QRectF(0.18 * s, 0.56 * s, 0.64 * s, 0.60 * s), 0, 180 * 16);
        break;
    case Glyph::Mail:
        p.drawRoundedRect(QRectF(0.10 * s, 0.22 * s, 0.80 * s, 0.56 * s), 0.05 * s, 0.05 * s);
        p.drawLine(QPointF(0.12 * s, 0.26 * s), QPointF(0.5 * s, 0.54 * s));
        p.drawLine(QPointF(0.88 * s, 0.26 * s), QPointF(0.5 * s, 0.54 * s));
        break;
    case Glyph::NetworkOff:
        p.drawArc(QRectF(0.08 * s, 0.20 * s, 0.84 * s, 0.84 * s), 45 * 16, 90 * 16);
        p.drawArc(QRectF(0.22 * s, 0.36 * s, 0.56 * s, 0.56 * s), 45 * 16, 90 * 16);
        p.drawEllipse(QPointF(0.5 * s, 0.76 * s), 0.04 * s, 0.04 * s);
        p.drawLine(QPointF(0.14 * s, 0.14 * s), QPointF(0.86 * s, 0.86 * s));
        break;
    case Glyph::Clock:
        p.drawEllipse(QRectF(0.10 * s, 0.10 * s, 0.80 * s, 0.80 * s));
        p.drawPolyline(QPolygonF({QPointF(0.5 * s, 0.26 * s), QPointF(0.5 * s, 0.52 * s), QPointF(0.68 * s, 0.62 * s)}));
        break;
    case Glyph::ErrorOutline:
        p.drawEllipse(QRectF(0.10 * s, 0.10 * s, 0.80 * s, 0.80 * s));
        p.drawLine(QPointF(0.5 * s, 0.28 * s), QPointF(0.5 * s, 0.56 * s));
        p.drawPoint(QPointF(0.5 * s, 0.70 * s));
        break;
    case Glyph::QrScanner:
        // The corners are kept as unscaled fractions so that the comparison with 0.5 can tell
        // which way is inwards. For (0.90, 0.10), dx is -0.18 and dy 0.18, giving the bracket
        // (0.90, 0.28), (0.90, 0.10), (0.72, 0.10).
        for (const auto& c : {QPointF(0.10, 0.10), QPointF(0.90, 0.10), QPointF(0.90, 0.90), QPointF(0.10, 0.90)}) {
            const double dx = c.x() < 0.5 ? 0.18 : -0.18, dy = c.y() < 0.5 ? 0.18 : -0.18;
            p.drawPolyline(QPolygonF({QPointF(c.x() * s, (c.y() + dy) * s), QPointF(c.x() * s, c.y() * s),
                                      QPointF((c.x() + dx) * s, c.y() * s)}));
        }
        p.drawLine(QPointF(0.22 * s, 0.5 * s), QPointF(0.78 * s, 0.5 * s));
        break;
    case Glyph::QrCode:
        // Three corner squares within a margin of 0.10: the far ones start at 0.64 and end at 0.64
        // + 0.26 = 0.90. The fourth corner gets loose strokes.
        qrFinder(p, 0.10 * s, 0.10 * s, s);
        qrFinder(p, 0.64 * s, 0.10 * s, s);
        qrFinder(p, 0.10 * s, 0.64 * s, s);
        p.drawLine(QPointF(0.64 * s, 0.66 * s), QPointF(0.90 * s, 0.66 * s));
        p.drawLine(QPointF(0.66 * s, 0.78 * s), QPointF(0.66 * s, 0.90 * s));
        p.drawLine(QPointF(0.80 * s, 0.80 * s), QPointF(0.90 * s, 0.90 * s));
        break;
    case Glyph::Check:
        p.drawPolyline(QPolygonF({QPointF(s * 0.20, s * 0.52), QPointF(s * 0.40, s * 0.72), QPointF(s * 0.80, s * 0.30)}));
        break;
    case Glyph::Help:
        p.drawEllipse(QRectF(0.10 * s, 0.10 * s, 0.80 * s, 0.80 * s));
        p.drawArc(QRectF(0.36 * s, 0.26 * s, 0.28 * s, 0.24 * s), -60 * 16, 240 * 16);
        p.drawLine(QPointF(0.5 * s, 0.50 * s), QPointF(0.5 * s, 0.58 * s));
        p.drawPoint(QPointF(0.5 * s, 0.72 * s));
        break;
    case Glyph::Feedback:
        p.drawRoundedRect(QRectF(0.10 * s, 0.12 * s, 0.80 * s, 0.58 * s), 0.08 * s, 0.08 * s);
        p.drawPolyline(QPolygonF({QPointF(0.26 * s, 0.70 * s), QPointF(0.20 * s, 0.90 * s), QPointF(0.44 * s, 0.70 * s)}));
        p.drawLine(QPointF(0.5 * s, 0.24 * s), QPointF(0.5 * s, 0.46 * s));
        p.drawPoint(QPointF(0.5 * s, 0.58 * s));
        break;
    case Glyph::Package:
        p.drawPolygon(QPolygonF({QPointF(0.5 * s, 0.10 * s), QPointF(0.88 * s, 0.28 * s), QPointF(0.88 * s, 0.72 * s),
                                 QPointF(0.5 * s, 0.90 * s), QPointF(0.12 * s, 0.72 * s), QPointF(0.12 * s, 0.28 * s)}));
        p.drawPolyline(QPolygonF({QPointF(0.12 * s, 0.28 * s), QPointF(0.5 * s, 0.46 * s), QPointF(0.88 * s, 0.28 * s)}));
        p.drawLine(QPointF(0.5 * s, 0.46 * s), QPointF(0.5 * s, 0.90 * s));
        break;
    case Glyph::FlashAuto:
        // Drawn at four fifths of the size, the bolt ends at about x = 0.59 and y = 0.74 and
        // slants away from the lower right corner, where the letter goes.
        flashBolt(p, s * 0.8, true);
        p.drawText(QRectF(0.56 * s, 0.52 * s, 0.44 * s, 0.46 * s), Qt::AlignCenter, QStringLiteral("A"));
        break;
    case Glyph::FlashOff:
        flashBolt(p, s, false);
        p.drawLine(QPointF(0.14 * s, 0.14 * s), QPointF(0.86 * s, 0.86 * s));
        break;
    case Glyph::FlashOn:
        flashBolt(p, s, true);
        break;
    case Glyph::FlashNone:
        flashBolt(p, s, false);
        p.drawEllipse(QRectF(0.06 * s, 0.06 * s, 0.88 * s, 0.88 * s));
        p.drawLine(QPointF(0.20 * s, 0.20 * s), QPointF(0.80 * s, 0.80 * s));
        break;
    case Glyph::PhotoLibrary:
        p.drawRoundedRect(QRectF(0.26 * s, 0.10 * s, 0.64 * s, 0.64 * s), 0.06 * s, 0.06 * s);
        // Just the left and bottom edges of the photo behind, as the front one covers the rest.
        p.drawPolyline(QPolygonF({QPointF(0.10 * s, 0.30 * s), QPointF(0.10 * s, 0.90 * s), QPointF(0.70 * s, 0.90 * s)}));
        p.drawPolyline(QPolygonF({QPointF(0.32 * s, 0.64 * s), QPointF(0.50 * s, 0.44 * s), QPointF(0.62 * s, 0.56 * s),
                                  QPointF(0.70 * s, 0.48 * s), QPointF(0.84 * s, 0.64 * s)}));
        p.drawEllipse(QPointF(0.72 * s, 0.26 * s), 0.05 * s, 0.05 * s);
        break;
    default:
        drawMore(p, g, s);
        break;
    }
}

}  // namespace

// Returns the glyph as a square of size logical pixels. size must be above 0, since an empty
// pixmap cannot be painted on. The cache is a plain static without a lock, so calls belong on the
// GUI thread, where QPixmap is meant to be used.
QPixmap pixmap(Glyph glyph, const QColor& color, int size) {
    // At least two device pixels per logical one, so strokes stay fine on ordinary screens too; a
    // screen with a ratio of 3 gets 3. Without an application object or a screen the ratio is 2.
    const qreal dpr = qGuiApp && qGuiApp->primaryScreen() ? std::max<qreal>(2.0, qGuiApp->primaryScreen()->devicePixelRatio()) : 2.0;
    // Rows built at each scan ask for the same few glyphs again and again;
    // drawing the paths costs more than the lookup. Pixmaps are shared copies.
    // Emptied with the application, before the pixmaps' own back end goes.
    static QHash<QString, QPixmap>* cache = nullptr;
    if (!cache) {
        cache = new QHash<QString, QPixmap>;
        // The pointer is set back to null as well as deleted, so that an application object
        // created later in the same process builds a new cache and registers this routine again.
        qAddPostRoutine([] {
            delete cache;
            cache = nullptr;
        });
    }
    QHash<QString, QPixmap>& drawn = *cache;
    // Everything that changes the picture has to be in the key, or a wrong pixmap would be handed
    // out. The separators keep the numbers apart, and rgba() includes the opacity. Glyph number 3
    // in the brand green at size 24 and ratio 2 gives "3/ff00ad30/24/2".
    const QString key = QString::number(int(glyph)) + QLatin1Char('/') + QString::number(color.rgba(), 16) + QLatin1Char('/') +
                        QString::number(size) + QLatin1Char('/') + QString::number(dpr);
    if (const auto it = drawn.constFind(key); it != drawn.constEnd()) return *it;
    // A simple bound on memory: the check comes before the insert, so the cache can hold 513
    // entries, and the next miss then empties it whole. Pixmaps already handed out stay valid,
    // because they share their data by reference count.
    if (drawn.size() > 512) drawn.clear();
    QPixmap pm(QSize(size, size) * dpr);
    // From here on the painter works in logical units, so draw() gets size and not the number of
    // device pixels. Without this line the drawing would fill only part of the pixmap.
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the icon but stays at 1.5 or more: size 16 would give 1.45 and is
    // raised, size 24 gives about 2.18.
    p.setPen(QPen(color, std::max(1.5, size / 11.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p, glyph, size);
    // Painting must be finished before the pixmap is copied into the cache and returned, so that
    // the copies can share its data.
    p.end();
    drawn.insert(key, pm);
    return pm;
}

// Holds the one pixmap from the cache. QIcon scales a pixmap down but does not enlarge it, so size
// should be the largest at which the icon is shown.
QIcon icon(Glyph glyph, const QColor& color, int size) { return QIcon(pixmap(glyph, color, size)); }

// Looks up an exact, case-sensitive name. Several names may share one glyph, as "truck" and
// "local_shipping" do, so the way back from glyph to name is not unique.
Glyph glyphNamed(const QString& name) {
    // Built once, at the first call, and only read afterwards.
    static const QHash<QString, Glyph> names{
        {"person", Glyph::Person},       {"people", Glyph::People},         {"business", Glyph::Business},
        {"box", Glyph::Box},             {"category", Glyph::Category},     {"truck", Glyph::Truck},
        {"warehouse", Glyph::Warehouse}, {"wallet", Glyph::Wallet},         {"transfer", Glyph::Transfer},
        {"chart", Glyph::Chart},         {"devices", Glyph::Desktop},       {"extension", Glyph::Extension},
        {"policy", Glyph::Shield},       {"info", Glyph::Info},             {"person_tie", Glyph::Person},
        {"alarm", Glyph::Alarm},         {"folder_star", Glyph::Folder},    {"sync", Glyph::Sync},
        {"wifi_off", Glyph::WifiOff},    {"language", Glyph::Language},     {"help", Glyph::Help},
        {"settings", Glyph::Business},   {"print", Glyph::Print},           {"usb", Glyph::Usb},
        {"palette", Glyph::Palette},     {"text_size", Glyph::TextSize},    {"scan", Glyph::Barcode},
        {"logout", Glyph::Logout},       {"cart", Glyph::Cart},             {"receipt", Glyph::Receipt},
        // the status icons of procurement documents
        {"edit_note", Glyph::Edit},      {"hourglass_empty", Glyph::Hourglass}, {"cancel", Glyph::ErrorCircle},
        {"send", Glyph::Send},           {"thumb_up", Glyph::ThumbUp},      {"autorenew", Glyph::Sync},
        {"local_shipping", Glyph::Truck}, {"check_circle", Glyph::SuccessCircle}, {"done_all", Glyph::DoneAll},
        {"error", Glyph::ErrorCircle},   {"block", Glyph::Blocked},         {"payments", Glyph::Payments},
        {"handshake", Glyph::People},    {"reply", Glyph::Reply},           {"publish", Glyph::CloudUpload},
        {"pie_chart", Glyph::PieChart},  {"check_circle_outline", Glyph::SuccessCircle}, {"verified", Glyph::Verified},
        {"done", Glyph::Check},          {"help_outline", Glyph::Help},     {"label", Glyph::Label},
        {"label_off", Glyph::LabelOff},
    };
    // An unknown or empty name gives Info, which is also the glyph for "info", so a caller cannot
    // tell from the result whether the name was found.
    return names.value(name, Glyph::Info);
}

// Lets the caller paint the picture and falls back to a glyph when it reports false. The function
// must be set, since calling an empty std::function throws std::bad_function_call. The caller's
// picture is not cached, so it is painted anew at each call.
QPixmap drawnOr(const std::function<bool(QPainter&, qreal size)>& draw, Glyph fallback, const QColor& color, int size) {
    const qreal dpr = 2.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    bool own = false;
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // A slightly thinner pen than in pixmap(): size 24 gives 2.0 here, and the lower limit of
        // 1.5 applies up to size 18. The callback may change pen and brush freely, as the painter
        // is used for nothing else.
        p.setPen(QPen(color, std::max(1.5, size / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // Here draw is the parameter, which hides the function of the same name above. It works in
        // logical units from 0 to size.
        own = draw(p, size);
    }
    // The block above has ended the painter by now, so pm is complete. On false, whatever the
    // callback had already painted is thrown away with pm, and the fallback comes from the cache
    // with the screen's own ratio.
    return own ? pm : pixmap(fallback, color, size);
}

}  // namespace app::icons
