#pragma once
// Colours the shared widgets draw with where their look is fixed; everything
// else follows the palette the theme sets.

#include <QColor>

namespace app::widgets {

inline QColor brandGreen() { return QColor::fromRgba(0xFF00AD30u); }
inline QColor disabledGrey() { return QColor::fromRgba(0xFF9E9E9Eu); }

}  // namespace app::widgets
