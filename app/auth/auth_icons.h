#pragma once
// Line icons of the sign-in, splash and update screens, drawn in one style.

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace app::authicons {

enum class Glyph { Speaker, SpeakerMuted, SystemUpdate, Download, Desktop, Eye, EyeOff, Lock, Person, Mail, Close };

QPixmap pixmap(Glyph glyph, const QColor& color, int size);
QIcon icon(Glyph glyph, const QColor& color, int size = 24);

}  // namespace app::authicons
