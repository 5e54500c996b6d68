#pragma once
// Small building blocks shared by the product details page, the batch list,
// the add-stock form and the supplier screens: labels in a given style,
// tinted cards, chips and badges, and an icon beside a text.

#include "theming/palette.h"
#include "widgets/card.h"
#include "theming/icons.h"

#include <QColor>
#include <QLabel>
#include <QString>

#include <optional>

class QBoxLayout;
class QPushButton;

namespace app::look {

inline constexpr unsigned kGreen = palette::argb::kBrandGreen;
inline constexpr unsigned kOk = palette::argb::kGreen;
inline constexpr unsigned kRed = palette::argb::kRed;
inline constexpr unsigned kOrange = palette::argb::kOrange;
inline constexpr unsigned kGrey = palette::argb::kGrey;
inline constexpr unsigned kTextGrey = palette::argb::kMutedText;
inline constexpr unsigned kBlue = palette::argb::kBlue;
inline constexpr unsigned kPurple = palette::argb::kPurple;
inline constexpr unsigned kTeal = palette::argb::kTeal;

QColor argb(unsigned value);
QColor withAlpha(const QColor& c, qreal alpha);
QString css(const QColor& c);  // "rgba(r,g,b,a)"

// A label with point size, weight (400, 600, 700) and colour (invalid: the theme's).
QLabel* text(const QString& s, int points = 11, int weight = 400, const QColor& color = QColor(), QWidget* parent = nullptr);
QLabel* iconLabel(icons::Glyph glyph, const QColor& color, int size = 20, QWidget* parent = nullptr);
// A card filled with `color` at `fillAlpha` and bordered with it at `borderAlpha`.
Card* tintedCard(const QColor& color, qreal fillAlpha = 0.1, qreal borderAlpha = 0.5, QWidget* parent = nullptr);
// A card with the theme's fill and a thin grey border.
Card* plainCard(QWidget* parent = nullptr);
// An icon and a text in a row.
QWidget* iconRow(icons::Glyph glyph, const QColor& iconColor, QLabel* label, QWidget* parent = nullptr);
// A rounded chip: its colour at `fillAlpha`, a border in it, an icon and bold text.
QWidget* chip(icons::Glyph glyph, const QString& text, const QColor& color, const QColor& textColor,
              qreal fillAlpha = 0.2, QWidget* parent = nullptr);
// A button filled with a colour and white text.
QPushButton* filledButton(const QString& text, icons::Glyph glyph, const QColor& color, QWidget* parent = nullptr);
QPushButton* outlinedButton(const QString& text, icons::Glyph glyph, const QColor& color, QWidget* parent = nullptr);
// A product's square picture, or the grey package glyph on a tinted square
// when it has none.
QWidget* productThumb(const std::optional<QString>& photo, int side, qreal radius, int glyphSize,
                      QWidget* parent = nullptr);
// Children laid out left to right, wrapping (spacing both ways).
QWidget* wrap(const QList<QWidget*>& items, int spacing = 8, QWidget* parent = nullptr);

}  // namespace app::look
