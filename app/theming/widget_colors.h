#pragma once
// Colours the shared widgets draw with where their look is fixed; everything
// else follows the palette the theme sets.

#include <QColor>

namespace app::widgets {

inline QColor brandGreen() { return QColor::fromRgba(0xFF00AD30u); }
inline QColor disabledGrey() { return QColor::fromRgba(0xFF9E9E9Eu); }
// Notices: offline and warnings in orange, failures in red, waiting work in amber.
inline QColor warningOrange() { return QColor::fromRgba(0xFFFF9800u); }
inline QColor errorRed() { return QColor::fromRgba(0xFFE53935u); }
inline QColor amber() { return QColor::fromRgba(0xFFFFB300u); }

}  // namespace app::widgets
