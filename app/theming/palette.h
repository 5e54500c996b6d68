#pragma once
// The colours the screens share, and the two helpers that tint them and
// write them into a style sheet.

#include <QColor>
#include <QString>

namespace app::palette {

inline const QColor kGreen{0x4C, 0xAF, 0x50};
inline const QColor kOrange{0xFF, 0x98, 0x00};
inline const QColor kRed{0xF4, 0x43, 0x36};
inline const QColor kGrey{0x9E, 0x9E, 0x9E};
inline const QColor kMutedText{0x75, 0x75, 0x75};
inline const QColor kFaintIcon{0xBD, 0xBD, 0xBD};

inline QColor withAlpha(const QColor& c, qreal alpha) {
    QColor out = c;
    out.setAlphaF(alpha);
    return out;
}

// "rgba(r,g,b,a)", a from 0 to 255.
inline QString css(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

}  // namespace app::palette
