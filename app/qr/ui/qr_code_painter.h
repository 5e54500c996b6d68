#pragma once
#include <QColor>
// QR codes as the system draws them: error correction H, the smallest
// version that holds the text, smooth rounded modules in dark slate on a
// near-white panel with a small margin.

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace app {

struct QrMatrix {
    int width = 0;
    std::vector<bool> dark;  // row by row
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < width && dark[size_t(y * width + x)]; }
};

class QrCodePainter {
public:
    static constexpr unsigned kModuleColor = 0xFF2D3748;
    static constexpr unsigned kPanelColor = 0xFFFAFAFA;

    enum class Level { L, M, Q, H };
    // None when the text does not fit in any version.
    static std::optional<QrMatrix> encode(const QString& text, Level level = Level::H);
    // Plain square modules in `color` on white, filling `box` with a quiet
    // zone of two modules.
    static void paintSquare(QPainter& painter, const QRectF& box, const QrMatrix& code, const QColor& color);
    // The panel and the code inside `box`.
    static void paint(QPainter& painter, const QRectF& box, const QrMatrix& code);
};

}  // namespace app
