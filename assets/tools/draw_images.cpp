// Draws the program's icon at every size and the logos. Run by the build:
//   draw_images <icon-dir> <image-dir>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor kBrandGreen(0x00, 0xAD, 0x30);

// A receipt on a green tile: the till's paper slip with a few printed lines.
void drawMark(QPainter& p, const QRectF& r, const QColor& tile, const QColor& paper, const QColor& ink) {
    const double s = r.width();
    QPainterPath tilePath;
    tilePath.addRoundedRect(r, s * 0.22, s * 0.22);
    p.fillPath(tilePath, tile);

    const double w = s * 0.50, h = s * 0.62;
    const double x = r.left() + (s - w) / 2, y = r.top() + s * 0.16;
    QPainterPath slip;
    slip.moveTo(x, y);
    slip.lineTo(x + w, y);
    slip.lineTo(x + w, y + h);
    const int teeth = 4;
    for (int i = 0; i < teeth; ++i) {
        const double x1 = x + w - (i + 0.5) * w / teeth, x2 = x + w - (i + 1) * w / teeth;
        slip.lineTo(x1, y + h - s * 0.06);
        slip.lineTo(x2, y + h);
    }
    slip.closeSubpath();
    p.fillPath(slip, paper);

    if (s < 20) return;  // lines would blur into the paper
    QPen pen(ink, std::max(1.0, s * 0.045), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const double lx = x + w * 0.18, rx = x + w * 0.82;
    for (int i = 0; i < 3; ++i) {
        const double ly = y + h * (0.22 + i * 0.2);
        p.drawLine(QPointF(lx, ly), QPointF(i == 2 ? lx + (rx - lx) * 0.55 : rx, ly));
    }
}

bool save(const QImage& img, const QString& path) {
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "draw_images: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: draw_images <icon-dir> <image-dir>\n");
        return 2;
    }
    const QString iconDir = QString::fromLocal8Bit(argv[1]);
    const QString imageDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(iconDir);
    QDir().mkpath(imageDir);

    bool ok = true;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        drawMark(p, QRectF(0, 0, size, size), kBrandGreen, Qt::white, kBrandGreen);
        p.end();
        ok &= save(img, QStringLiteral("%1/app_icon_%2.png").arg(iconDir).arg(size));
    }

    // Logos: the mark on the brand green, and a light variant for dark backgrounds.
    for (bool light : {false, true}) {
        QImage img(512, 512, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        if (light)
            drawMark(p, QRectF(0, 0, 512, 512), Qt::white, kBrandGreen, Qt::white);
        else
            drawMark(p, QRectF(0, 0, 512, 512), kBrandGreen, Qt::white, kBrandGreen);
        p.end();
        ok &= save(img, imageDir + (light ? "/korvo_logo_light.png" : "/korvo_logo.png"));
    }
    return ok ? 0 : 1;
}
