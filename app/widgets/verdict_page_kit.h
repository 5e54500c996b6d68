#pragma once
// The pieces of a full-screen scan verdict: the gradient page with its close
// button, the transparent scrolling middle, white texts, the white disc that
// grows with an animation, and the row of buttons at the foot.

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>

class QIcon;
class QLabel;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;
class QWidget;

namespace app::verdict_page {

struct Frame {
    QVBoxLayout* column = nullptr;  // the page: close button, middle, buttons
    QScrollArea* scroll = nullptr;
    QWidget* middle = nullptr;
    QVBoxLayout* mid = nullptr;  // the middle's column, a stretch already at its top
};

// Paints `page` from `top` to `bottom` and lays out its close button and
// middle; finish() puts the middle in place once it is filled.
Frame build(QWidget* page, const QColor& top, const QColor& bottom, std::function<void()> onClose);
void finish(const Frame& frame);

QLabel* text(const QString& text, QWidget* parent, double points, bool bold, double opacity = 1.0, const char* name = nullptr);

// A white disc of `size` pixels (radius `radius`) with `glyph` in its
// middle, drawn at the animation's current scale.
QLabel* disc(QWidget* parent, QVariantAnimation* animation, const QPixmap& glyph, int size, int radius);

QPushButton* button(QWidget* page, QVBoxLayout* column, const char* name, const QString& text, const QIcon& icon,
                    const QString& style, int minHeight, std::function<void()> action);

}  // namespace app::verdict_page
