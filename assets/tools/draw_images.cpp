// Draws the program's icon at every size and the logos. Run by the build:
//   draw_images <icon-dir> <image-dir>

#include <tuple>
#include "assets/tools/pixel_file.h"
#include "app/theming/icons.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <vector>

namespace {

// The same value as app::widgets::brandGreen(), written out a second time: change both together,
// or the pictures and the widgets differ.
const QColor kBrandGreen(0x00, 0xAD, 0x30);

// A receipt on a green tile: the till's paper slip with a few printed lines.
void drawMark(QPainter& p, const QRectF& r, const QColor& tile, const QColor& paper, const QColor& ink) {
    // Measures scale with the width alone, so the rectangle has to be square.
    const double s = r.width();
    QPainterPath tilePath;
    tilePath.addRoundedRect(r, s * 0.22, s * 0.22);
    p.fillPath(tilePath, tile);

    const double w = s * 0.50, h = s * 0.62;
    // Centred across, but 16% from the top and, with a height of 62%, 22% from the bottom.
    const double x = r.left() + (s - w) / 2, y = r.top() + s * 0.16;
    QPainterPath slip;
    slip.moveTo(x, y);
    slip.lineTo(x + w, y);
    slip.lineTo(x + w, y + h);
    const int teeth = 4;
    // Runs along the torn lower edge from right to left. For a mark 100 wide the slip spans 25 to
    // 75 and ends at 78: the first tooth goes from (75, 78) up to (68.75, 72) and back down to
    // (62.5, 78). The last one ends at the left edge, which closeSubpath then draws.
    for (int i = 0; i < teeth; ++i) {
        const double x1 = x + w - (i + 0.5) * w / teeth, x2 = x + w - (i + 1) * w / teeth;
        slip.lineTo(x1, y + h - s * 0.06);
        slip.lineTo(x2, y + h);
    }
    slip.closeSubpath();
    p.fillPath(slip, paper);

    // Of the sizes main draws, this stops the 16-pixel one.
    if (s < 20) return;  // lines would blur into the paper
    QPen pen(ink, std::max(1.0, s * 0.045), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const double lx = x + w * 0.18, rx = x + w * 0.82;
    // Lines at 22%, 42% and 62% of the slip's height, the last cut to 55% of the length like a
    // paragraph's end.
    for (int i = 0; i < 3; ++i) {
        const double ly = y + h * (0.22 + i * 0.2);
        p.drawLine(QPointF(lx, ly), QPointF(i == 2 ? lx + (rx - lx) * 0.55 : rx, ly));
    }
}

// A failure is reported here and returned, so callers can carry on with the other pictures and
// still end with an error.
bool save(const QImage& img, const QString& path) {
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "draw_images: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The same picture also as bare pixels beside it ("<name>.pixels"), for the
// pictures drawn before the first frame.
bool saveWithPixels(const QImage& img, const QString& path) {
    if (!save(img, path)) return false;
    QFile file(path + ".pixels");
    // Nothing of an older, longer file may remain: pixelfile::header accepts exactly 16 + width *
    // height * 4 bytes, 1040 for a 16-pixel icon, and refuses a file with a tail.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(pixelfile::encode(img)) < 0) {
        std::fprintf(stderr, "draw_images: cannot write %s.pixels\n", qPrintable(path));
        return false;
    }
    return true;
}

// The window's icons as an X display's icon property holds them, so that the
// program hands the display these bytes as they are.
bool saveWindowIconProperty(const std::vector<QImage>& icons, const QString& path) {
    QFile file(path);
    // The pictures follow one another in the vector's order with no count in front; a reader finds
    // the next one from the width and height before it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(pixelfile::encodeIconProperty(icons)) < 0) {
        std::fprintf(stderr, "draw_images: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The sign-in page's backdrop: a shop counter at dusk in soft brand tones.
bool drawLobby(const QString& path) {
    // No alpha channel, as JPEG can't store one.
    QImage img(1600, 1000, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 1600, 1000);
    sky.setColorAt(0, QColor(0x00, 0x7A, 0x3D));
    sky.setColorAt(0.55, QColor(0x1E, 0x88, 0xA8));
    sky.setColorAt(1, QColor(0x0D, 0x47, 0x6B));
    p.fillRect(img.rect(), sky);
    // Shelves with goods.
    for (int row = 0; row < 3; ++row) {
        // The shelves lie at 250, 420 and 590, 110 below each row's y.
        const double y = 140 + row * 170;
        p.fillRect(QRectF(120, y + 110, 1360, 14), QColor(255, 255, 255, 60));
        for (int i = 0; i < 16; ++i) {
            // Heights run from 50 to 104, so goods stay clear of the shelf above. They and the
            // hues come from the indexes, not from random numbers, so each build draws the same
            // picture: item 1 of row 0 is 87 high with hue 47.
            const double h = 50 + (i * 37 + row * 23) % 55;
            const QColor c = QColor::fromHsv((i * 47 + row * 90) % 360, 90, 240, 90);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            // The top is the shelf's y less the height, which stands every item on its shelf. The
            // last one ends at 1460, within the shelf's 1480.
            p.drawRoundedRect(QRectF(140 + i * 84, y + 110 - h, 60, h), 8, 8);
        }
    }
    // The counter.
    p.setBrush(QColor(255, 255, 255, 40));
    // Reaches past the left, right and lower edges of the picture, so the rounded corners fall
    // outside and a straight top edge is what shows.
    p.drawRoundedRect(QRectF(-40, 720, 1680, 400), 40, 40);
    // The painter has to let go of the image before it is saved.
    p.end();
    if (!img.save(path, "JPG", 88)) {
        std::fprintf(stderr, "draw_images: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The signed-out notice: a padlock on a green disc.
bool drawLogin(const QString& path) {
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised; without this, the area outside the disc would hold
    // garbage.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBrandGreen);
    p.drawEllipse(QRectF(8, 8, 240, 240));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(74, 116, 108, 84), 14, 14);
    p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // upper half of the ellipse. It ends at y 110, and the two lines below carry the shackle on to
    // 118, just inside the body that starts at 116.
    p.drawArc(QRectF(94, 60, 68, 100), 0, 180 * 16);
    p.drawLine(QPointF(94, 110), QPointF(94, 118));
    p.drawLine(QPointF(162, 110), QPointF(162, 118));
    p.setPen(Qt::NoPen);
    p.setBrush(kBrandGreen);
    // The keyhole is painted in the disc's green over the white body, which makes it look cut out.
    // The circle and the slot overlap from 156 to 162, so no gap shows.
    p.drawEllipse(QRectF(118, 142, 20, 20));
    p.drawRect(QRectF(124, 156, 8, 24));
    p.end();
    return save(img, path);
}

// The printer guide's pictures: a sketch of the window each step talks
// about, with the control to use marked in the brand green.
bool drawPrinterGuideStep(const QString& path, int step, const QString& title, const QStringList& rows, int marked) {
    // `marked` is an index into rows counted from 0, while `step` is the number printed in the
    // badge. An index outside the rows marks none of them.
    QImage img(640, 320, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xF3, 0xF5, 0xF7));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF window(40, 24, 560, 272);
    p.setPen(QPen(QColor(0xC9, 0xCE, 0xD6), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(window, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE4, 0xE8, 0xEE));
    p.drawRoundedRect(QRectF(window.left(), window.top(), window.width(), 40), 10, 10);
    // Covers the lower half of the title bar, squaring off the bottom corners that the rounded
    // rectangle left.
    p.drawRect(QRectF(window.left(), window.top() + 20, window.width(), 20));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor(0xB8, 0xBF, 0xC9));
        p.drawEllipse(QRectF(window.right() - 30 - i * 22, window.top() + 13, 14, 14));
    }
    QFont f = p.font();
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x33, 0x3A, 0x44));
    p.drawText(QRectF(window.left() + 16, window.top(), 420, 40), Qt::AlignVCenter, title);
    f.setBold(false);
    f.setPixelSize(15);
    p.setFont(f);
    for (int i = 0; i < rows.size(); ++i) {
        // Rows start at y 82 and repeat every 42. A fourth ends at 240, exactly where the step
        // badge begins; a fifth would run down beside or under the badge, which is drawn later.
        const QRectF row(window.left() + 24, window.top() + 58 + i * 42, window.width() - 48, 32);
        const bool on = i == marked;
        p.setPen(on ? QPen(kBrandGreen, 2) : QPen(QColor(0xDD, 0xE1, 0xE6), 1));
        p.setBrush(on ? QColor(0x00, 0xAD, 0x30, 0x26) : QColor(0xFA, 0xFB, 0xFC));
        p.drawRoundedRect(row, 6, 6);
        p.setPen(on ? kBrandGreen.darker(130) : QColor(0x55, 0x5E, 0x6A));
        p.drawText(row.adjusted(12, 0, -12, 0), Qt::AlignVCenter, rows[i]);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kBrandGreen);
    p.drawEllipse(QRectF(window.right() - 56, window.bottom() - 56, 40, 40));
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(window.right() - 56, window.bottom() - 56, 40, 40), Qt::AlignCenter, QString::number(step));
    p.end();
    return save(img, path);
}

bool drawPrinterGuide(const QString& dir) {
    // Saving an image doesn't create directories, so this one must exist first.
    QDir().mkpath(dir);
    // Title, rows and the marked row's index from 0. The order of the entries gives the step
    // numbers and the file names, step_1.png to step_8.png, so inserting one renumbers those after
    // it.
    const QList<std::tuple<QString, QStringList, int>> steps{
        {"Terminal", {"$ lpstat -r", "scheduler is running", "$ lpinfo -v"}, 1},
        {"Terminal", {"$ sudo lpinfo -v", "direct usb://80Series2/Printer", "network socket"}, 1},
        {"Printers", {"Add Printer", "No printers yet", "Printer settings"}, 0},
        {"Add Printer", {"Select Device", "Enter device address", "$ sudo lpadmin -p Receipt-Printer -E -v usb://... -m raw"}, 1},
        {"Select Device", {"Devices:", "80Series2 (USB)", "Forward"}, 1},
        {"Choose Driver", {"Makes: Generic", "Models: Raw Queue", "Forward"}, 1},
        {"Describe Printer", {"Printer name:", "Receipt-Printer", "Apply"}, 1},
        {"Printing & Receipts", {"Select Printer", "Receipt Printer", "Test Print"}, 2},
    };
    bool ok = true;
    for (int i = 0; i < steps.size(); ++i) {
        const auto& [title, rows, marked] = steps[i];
        // `&=` still draws the remaining steps after one has failed, which `&&` with the call on
        // its right would not.
        ok &= drawPrinterGuideStep(QStringLiteral("%1/step_%2.png").arg(dir).arg(i + 1), i + 1, title, rows, marked);
    }
    return ok;
}

}  // namespace

// A phone showing the customer app: its home with the "Show QR" tab marked,
// or the code it shows. Pictures of the wizard's QR instructions.
bool drawPhoneScreen(const QString& path, bool showsCode) {
    QImage img(360, 400, QImage::Format_RGB32);
    img.fill(QColor(0xF3, 0xF6, 0xF4));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(100, 20, 160, 360);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x21, 0x21, 0x21));
    p.drawRoundedRect(body, 22, 22);
    // The screen spans 108 to 252 across and 34 to 366 down; the parts below are placed from it.
    const QRectF screen = body.adjusted(8, 14, -8, -14);
    p.setBrush(Qt::white);
    p.drawRoundedRect(screen, 14, 14);
    p.setBrush(kBrandGreen);
    p.drawRect(QRectF(screen.left(), screen.top() + 8, screen.width(), 34));
    if (showsCode) {
        const QRectF code(screen.center().x() - 55, screen.center().y() - 55, 110, 110);
        p.setBrush(QColor(0x2D, 0x37, 0x48));
        const double m = code.width() / 11;
        // A fixed pattern of 11 by 11 cells that only resembles a code and carries no data. Cell
        // (3, 0) gives 21, divisible by 3, and is filled; (4, 3) gives 49 and stays empty. Three
        // corners get solid 3 by 3 blocks whatever the sum says.
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x)
                if (((x * 7 + y * 3 + x * y) % 3 == 0) || (x < 3 && y < 3) || (x > 7 && y < 3) || (x < 3 && y > 7))
                    p.drawRect(QRectF(code.left() + x * m, code.top() + y * m, m, m));
    } else {
        p.setBrush(QColor(0xE8, 0xF5, 0xE9));
        for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(screen.left() + 10, screen.top() + 56 + i * 60, screen.width() - 20, 48), 8, 8);
        const QRectF tab(screen.center().x() - 24, screen.bottom() - 50, 48, 40);
        p.setBrush(kBrandGreen);
        p.drawRoundedRect(tab, 10, 10);
        p.setPen(QPen(QColor(0xFB, 0x8C, 0x00), 4));
        p.setBrush(Qt::NoBrush);
        // The ring lies 10 outside the tab and ends at 366, level with the screen's lower edge.
        p.drawEllipse(tab.adjusted(-10, -10, 10, 10));
    }
    p.end();
    if (!img.save(path, "JPG", 88)) {
        std::fprintf(stderr, "draw_images: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform when constructed. It replaces
    // whatever the environment says, so the build needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after QGuiApplication has taken its own options out of argv. Wrong usage ends with
    // 2, a picture that failed with 1.
    if (argc < 3) {
        std::fprintf(stderr, "usage: draw_images <icon-dir> <image-dir>\n");
        return 2;
    }
    const QString iconDir = QString::fromLocal8Bit(argv[1]);
    const QString imageDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(iconDir);
    QDir().mkpath(imageDir);

    bool ok = true;
    std::vector<QImage> windowIcons;
    // Each size is drawn afresh rather than scaled from a larger one, so drawMark can leave the
    // lines out of the smallest.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        drawMark(p, QRectF(0, 0, size, size), kBrandGreen, Qt::white, kBrandGreen);
        p.end();
        ok &= saveWithPixels(img, QStringLiteral("%1/app_icon_%2.png").arg(iconDir).arg(size));
        // The 256 icon gets its files but stays out of the property. The six kept sizes, 16 to
        // 128, come to 24640 pixels plus 12 words of sizes, 98608 bytes.
        if (size <= pixelfile::kLargestWindowIcon) windowIcons.push_back(img);
    }
    ok &= saveWindowIconProperty(windowIcons, iconDir + "/app_icon.netwm");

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
        // The pixel file beside each logo is 16 + 512 * 512 * 4 = 1048592 bytes.
        ok &= saveWithPixels(img, imageDir + (light ? "/korvo_logo_light.png" : "/korvo_logo.png"));
    }
    // The splash's mute button, white at 40 pixels, as the program draws it
    // for screens of up to twice the pixels.
    for (bool on : {true, false}) {
        const QPixmap glyph = app::icons::pixmap(on ? app::icons::Glyph::Speaker : app::icons::Glyph::SpeakerMuted,
                                                 Qt::white, pixelfile::kSplashSoundIconSize);
        QFile file(imageDir + (on ? "/splash_sound_on.pixels" : "/splash_sound_off.pixels"));
        // A pixel file stores no device pixel ratio, so a pixmap at another scale would be taken
        // for the wrong size later. At 40 and a scale of 2 the picture is 80 pixels wide; a
        // different ratio counts as a failure and the file is not opened.
        if (glyph.devicePixelRatio() != pixelfile::kSplashSoundIconScale || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(pixelfile::encode(glyph.toImage())) < 0) {
            std::fprintf(stderr, "draw_images: cannot write %s\n", qPrintable(file.fileName()));
            ok = false;
        }
    }
    ok &= drawLobby(imageDir + "/lobby.jpg");
    ok &= drawLogin(imageDir + "/login.png");
    ok &= drawPrinterGuide(imageDir + "/printer_guide");
    ok &= drawPhoneScreen(imageDir + "/korvo_show_qr_home.jpeg", false);
    ok &= drawPhoneScreen(imageDir + "/korvo_qr_code_display.jpeg", true);
    return ok ? 0 : 1;
}
