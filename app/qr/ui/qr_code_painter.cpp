/*
 * Turns text into a square grid of dark and light modules and draws that grid in two styles.
 * encode() gets the library's two functions from encoder(), which loads them once, and copies the
 * result into a QrMatrix that owns its data. paint() and paintSquare() work from such a matrix
 * alone, so drawing does not need the library.
 */
#include "qr_code_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <QDebug>

#include <qrencode.h>

#include <dlfcn.h>

namespace app {

namespace {

// libqrencode is opened on the first code to draw, not at the program's start.
struct Encoder {
    decltype(&QRcode_encodeData) encode = nullptr;
    decltype(&QRcode_free) free = nullptr;
};

const Encoder& encoder() {
    // The static runs this once per process, so a failed load is remembered and warned about once.
    // The library handle is not closed, which keeps the two function pointers valid.
    static const Encoder e = [] {
        Encoder found;
        void* lib = ::dlopen("libqrencode.so.4", RTLD_NOW | RTLD_LOCAL);
        if (lib) {
            found.encode = reinterpret_cast<decltype(&QRcode_encodeData)>(::dlsym(lib, "QRcode_encodeData"));
            found.free = reinterpret_cast<decltype(&QRcode_free)>(::dlsym(lib, "QRcode_free"));
        }
        // Both functions or neither: a code that could be made but not freed would leak, so
        // callers need to test only one pointer.
        if (!found.encode || !found.free) {
            found = {};
            qWarning().noquote() << "Codes cannot be drawn: libqrencode.so.4 could not be opened";
        }
        return found;
    }();
    return e;
}

}  // namespace

std::optional<QrMatrix> QrCodePainter::encode(const QString& text, Level level) {
    const QRecLevel ec = level == Level::L ? QR_ECLEVEL_L : level == Level::M ? QR_ECLEVEL_M
                         : level == Level::Q ? QR_ECLEVEL_Q : QR_ECLEVEL_H;
    const QByteArray utf8 = text.toUtf8();
    const Encoder& qr = encoder();
    // A missing library gives the same empty result as text that is too long.
    if (!qr.encode) return std::nullopt;
    // Version 0 lets the library pick the smallest size that fits. The length is in UTF-8 bytes,
    // not characters, so "é" counts as two.
    QRcode* code = qr.encode(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0, ec);
    if (!code) return std::nullopt;
    QrMatrix m;
    m.width = code->width;
    m.dark.resize(size_t(code->width * code->width));
    // Bit 0 of each library byte tells dark from light; the other bits describe the module's role
    // and are masked off.
    for (int i = 0; i < code->width * code->width; ++i) m.dark[size_t(i)] = code->data[i] & 1;
    qr.free(code);
    return m;
}

void QrCodePainter::paintSquare(QPainter& painter, const QRectF& box, const QrMatrix& code, const QColor& color) {
    painter.save();
    painter.fillRect(box, Qt::white);
    if (code.width > 0) {
        // Two modules of margin on each side add 4 to the width: 21 modules in a box of 250 give a
        // module of 10 and an origin 20 in from the edge.
        const double module = std::min(box.width(), box.height()) / (code.width + 4);
        const QPointF origin(box.center().x() - module * code.width / 2, box.center().y() - module * code.width / 2);
        for (int y = 0; y < code.width; ++y)
            for (int x = 0; x < code.width; ++x)
                if (code.at(x, y))
                    painter.fillRect(QRectF(origin.x() + x * module, origin.y() + y * module, module + 0.01, module + 0.01), color);
    }
    painter.restore();
}

void QrCodePainter::paint(QPainter& painter, const QRectF& box, const QrMatrix& code) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kPanelColor));
    painter.drawRoundedRect(box, 6, 6);
    // The panel is already drawn for an empty matrix; restore() still has to run here to match the
    // save() above.
    if (code.width <= 0) return painter.restore();
    // A margin of two modules keeps the code readable on the white card.
    const double module = std::min(box.width(), box.height()) / (code.width + 4);
    const QPointF origin(box.center().x() - module * code.width / 2, box.center().y() - module * code.width / 2);
    const double r = module * 0.45;
    QPainterPath path;
    // The joining rectangles overlap the rounded cells. With the default odd-even rule those
    // overlaps would turn into holes.
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < code.width; ++y)
        for (int x = 0; x < code.width; ++x) {
            if (!code.at(x, y)) continue;
            const QRectF cell(origin.x() + x * module, origin.y() + y * module, module, module);
            path.addRoundedRect(cell, r, r);
            // Neighbours melt together, so runs of modules read as one
            // smooth shape.
            if (code.at(x + 1, y)) path.addRect(cell.adjusted(module / 2, 0, module / 2, 0));
            // Each joining rectangle is the cell moved by half a module, so it spans the centres
            // of both neighbours. Past the last row or column at() returns false, so nothing
            // sticks out of the grid.
            if (code.at(x, y + 1)) path.addRect(cell.adjusted(0, module / 2, 0, module / 2));
        }
    painter.fillPath(path, QColor::fromRgba(kModuleColor));
    painter.restore();
}

}  // namespace app
