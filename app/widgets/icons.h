#pragma once
// The few line icons the shared widgets draw themselves, in one style.

#include <QColor>
#include <QIcon>

namespace app::icons {

enum class Glyph { Back, Close, Refresh, Info, PersonAdd, AddToCart };

QIcon icon(Glyph glyph, const QColor& color, int size = 24);

}  // namespace app::icons
